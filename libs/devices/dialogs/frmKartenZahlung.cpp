/*
 * Lets the cashier record by hand which card was used, with one button and one function key per
 * row of the Cards table. The constructor builds the widgets with placeholder texts;
 * SetApplication then fills in title, colours, amount and instructions, so it belongs before the
 * dialog is shown. A key press is turned into a click on the matching button, so mouse and
 * keyboard both end in choose(). That method and cmdCancel_Click write the outcome to the
 * application's terminal object first and close the dialog afterwards.
 */
#include "frmKartenZahlung.h"

#include "CTerminal.h"
#include "VyxOposDllExtConstants.h"

#include <Button.h>
#include <CColor.h>
#include <GermanFormat.h>
#include <KeyPreview.h>
#include <OleColor.h>
#include <TabStrip.h>
#include <Windows.h>
#include <WizardPane.h>

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QVBoxLayout>

#include <functional>

Q_LOGGING_CATEGORY(lcKartenZahlung, "vyx.devices.manualcard")

namespace VyxOposDllExt {

namespace {

struct Card
{
    // Becomes the button's object name.
    const char *name;
    const char *caption;
    // Compared directly with the keyCode that Form_KeyUp receives, so these are Windows virtual
    // key codes and not Qt::Key values.
    int key; // F2 .. F8
    // The name stored at the terminal object, kept apart from the caption: the button reads "EC
    // Karte (F2)", the stored name is "EC-Karte".
    const char *kartenName;
};

// The row order counts: the constructor appends one button per row to m_cards, and Form_KeyUp uses
// a row's index to find its button.
const Card Cards[] = {
    {"cmdEC", "EC Karte (F2)", 113, "EC-Karte"},
    {"cmdVisa", "VISA (F3)", 114, "VISA"},
    {"cmdMaestro", "Maestro (F4)", 115, "Maestro"},
    {"cmdAmerican", "American Express (F5)", 116, "American Express"},
    {"cmdMasterCard", "MasterCard (F6)", 117, "MasterCard"},
    {"cmdDiners", "Diners (F7)", 118, "Diners"},
    {"cmdSonstige", "Sonstige Kreditkarte (F8)", 119, "Sonstige"},
};

// Runs one set-up step and logs a std::exception instead of passing it on, so a failing colour or
// amount does not keep the later steps from running. Other exception types still get through.
void passOver(const std::function<void()> &step)
{
    try {
        step();
    } catch (const std::exception &e) {
        qCWarning(lcKartenZahlung) << "set-up step skipped:" << e.what();
    }
}

QLabel *label(const QString &text, const char *name, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// Changes only the WindowText role on a copy of the label's palette; its other colours stay as
// they were.
void textColour(QLabel *label, platform::ui::OleColor color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, platform::ui::ColorFromOle(color));
    label->setPalette(palette);
}

} // namespace

frmKartenZahlung::frmKartenZahlung()
{
    setObjectName(QStringLiteral("frmKartenZahlung"));
    setWindowTitle(QStringLiteral("Kartenzahlung"));
    m_pane = new VyxWizardControls::WizardPane(this);
    m_pane->setObjectName(QStringLiteral("wizPane"));
    m_pane->setShowHeader(true);
    m_pane->setHeaderTitle(QStringLiteral("Kartenzahlung..."));
    m_pane->setHeaderDescription(QStringLiteral("Fragen Sie nach unseren günstigen Verträgen für die Annahme von EC- und "
                                                "Kreditkarten direkt an Ihrer Kasse."));
    m_pane->setHeaderPicture(VyxWizardControls::WizardPane::SymbolPicture(VyxWizardControls::pInfo));

    auto *cards = new QVBoxLayout;
    for (const Card &card : Cards) {
        auto *button = new platform::ui::Button(QString::fromUtf8(card.caption), m_pane);
        button->setObjectName(QString::fromLatin1(card.name));
        button->setMinimumSize(190, 34);
        const QString kartenName = QString::fromUtf8(card.kartenName);
        // The name is captured by value because the local string is gone once the loop moves on,
        // long before a click.
        connect(button, &QPushButton::clicked, this, [this, kartenName] { choose(kartenName); });
        cards->addWidget(button);
        m_cards << button;
    }

    m_register = new platform::ui::TabStrip(m_pane);
    m_register->setObjectName(QStringLiteral("sevRegister"));
    QWidget *page = m_register->AddTab(QStringLiteral("Info"), QStringLiteral("Zahlungs&information"))->page();
    m_betrag = label(QStringLiteral("Betrag: 0,00"), "lblBetrag", page);
    QFont big = m_betrag->font();
    big.setPointSize(24);
    big.setBold(true);
    m_betrag->setFont(big);
    m_betrag->setAlignment(Qt::AlignCenter);
    auto *rule = new QFrame(page);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    auto *image = label(QString(), "Image1", page);
    image->setPixmap(VyxWizardControls::WizardPane::SymbolPicture(VyxWizardControls::pInfo));
    image->setAlignment(Qt::AlignTop);
    m_info = label(QString(), "lblInfo", page);
    m_info->setWordWrap(true);
    auto *pageLayout = new QGridLayout(page);
    pageLayout->addWidget(m_betrag, 0, 0, 1, 2);
    pageLayout->addWidget(rule, 1, 0, 1, 2);
    pageLayout->addWidget(image, 2, 0);
    pageLayout->addWidget(m_info, 2, 1);
    pageLayout->setColumnStretch(1, 1);
    pageLayout->setRowStretch(2, 1);

    // The inner layouts are created without a parent; paneLayout takes ownership when they are
    // added to it below.
    auto *middle = new QHBoxLayout;
    middle->addLayout(cards);
    middle->addWidget(m_register, 1);

    auto *bottomRule = new QFrame(m_pane);
    bottomRule->setFrameShape(QFrame::HLine);
    bottomRule->setFrameShadow(QFrame::Sunken);
    m_cancel = new platform::ui::Button(QStringLiteral("A&bbrechen"), m_pane);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(m_cancel, &QPushButton::clicked, this, &frmKartenZahlung::cmdCancel_Click);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(m_cancel);

    auto *paneLayout = new QVBoxLayout(m_pane);
    paneLayout->addLayout(middle, 1);
    paneLayout->addWidget(bottomRule);
    paneLayout->addLayout(bottom);

    auto *formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->addWidget(m_pane);
    resize(640, 440);
    platform::ui::PrepareModalDialog(this, nullptr);
    // Closing by the title bar would end in reject(), which does nothing here, so those buttons
    // are removed and the card buttons and cancel remain as ways out.
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowFlag(Qt::WindowSystemMenuHint, false);

    auto *preview = new platform::ui::KeyPreview(this);
    connect(preview, &platform::ui::KeyPreview::KeyUp, this, &frmKartenZahlung::Form_KeyUp);
}

frmKartenZahlung::~frmKartenZahlung() = default;

// Every step copes with a missing application, colour object or terminal by leaving the
// constructor's values in place.
void frmKartenZahlung::SetApplication(CApplication *application)
{
    m_application = application;
    passOver([this] { setWindowTitle(QString::fromUtf8(Constants::ProductName)); });
    const std::shared_ptr<VyxUtils::CColor> color = m_application ? m_application->Color() : nullptr;
    passOver([&] {
        if (!color)
            return;
        m_pane->setBackColor(color->PanelBackColor());
        m_pane->setHeaderBackColor(color->TitleBackColor());
        m_pane->setForeColor(color->ForeColor());
    });
    passOver([&] {
        if (!color)
            return;
        m_register->setBackColor(color->PanelBackColor());
        m_register->setBackColor2(color->PanelBackColor());
        m_register->setForeColor(color->ButtonForeColor());
    });
    passOver([&] {
        if (!color)
            return;
        // Works on a copy, so that adding the cancel button does not put it into m_cards, which
        // must hold card buttons only.
        QList<platform::ui::Button *> buttons = m_cards;
        buttons << m_cancel;
        for (platform::ui::Button *button : std::as_const(buttons)) {
            button->setBackColor(color->PanelBackColor());
            button->setBorderColor(color->TitleBackColor());
            button->setForeColor(color->ButtonForeColor());
        }
    });
    passOver([&] {
        if (color)
            textColour(m_betrag, color->ButtonForeColor());
        // Independent of the colours: the amount is shown even without a colour object. With no
        // terminal the label keeps "Betrag: 0,00".
        const std::shared_ptr<CTerminal> terminal = m_application ? m_application->Terminal() : nullptr;
        if (terminal)
            m_betrag->setText(GermanFormat::Format(terminal->Betrag(), u"Currency"));
    });
    passOver([&] {
        if (color)
            textColour(m_info, color->ButtonForeColor());
        m_info->setText(QStringLiteral("Geben Sie den Betrag in Ihr EC-Terminal ein und warten Sie bis die Buchung "
                                       "bestätigt wurde.\n\nWählen Sie die gewünschte Kreditkarte aus, die Zahlung "
                                       "wird als Kartenzahlung verbucht."));
    });
}

CApplication *frmKartenZahlung::Application() const
{
    return m_application;
}

void frmKartenZahlung::choose(const QString &kartenName)
{
    if (const std::shared_ptr<CTerminal> terminal = m_application ? m_application->Terminal() : nullptr) {
        terminal->setKartenName(kartenName);
        // Clears any receipt number left in the object, since none is entered in this dialog.
        terminal->setBelegNr(QString());
        terminal->setTerminalResult(true);
    }
    // Reached without a terminal too; the dialog then closes as accepted with nothing recorded.
    accept();
}

void frmKartenZahlung::cmdCancel_Click()
{
    if (const std::shared_ptr<CTerminal> terminal = m_application ? m_application->Terminal() : nullptr) {
        terminal->setKartenName(QString());
        terminal->setBelegNr(QString());
        terminal->setTerminalResult(false);
    }
    // done() is called directly because the overridden reject() is empty and would leave the
    // dialog open.
    done(QDialog::Rejected);
}

void frmKartenZahlung::Form_KeyUp(int &keyCode, int &shift)
{
    // Key 115 (F4), for example, matches index 2 and clicks the Maestro button. An unlisted key
    // leaves both arguments untouched.
    for (int i = 0; i < int(std::size(Cards)); ++i) {
        if (keyCode == Cards[i].key) {
            m_cards.at(i)->click();
            // Both are references, so the zeros reach the sender and the key no longer counts as
            // pressed there.
            keyCode = 0;
            shift = 0;
            return;
        }
    }
}

} // namespace VyxOposDllExt
