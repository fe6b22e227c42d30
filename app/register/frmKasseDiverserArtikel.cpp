#include "frmKasseDiverserArtikel.h"

#include "KasseSteuerSaetze.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "common/TouchInput.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <DialogSeam.h>
#include <Error.h>
#include <GermanFormat.h>
#include <WizardPane.h>

#include <QEvent>

namespace {

using mdlDezuzorurodu50::KelvaneDialog;
using mdlDezuzorurodu50::Internal::PassOver;
using platform::ui::CaptionEdit;

const QString MessageTitle = QStringLiteral("Systemmeldung...");

// A number of the field: its value, or 0 for an empty field; text that is no number throws.
double numberOf(const CaptionEdit *field)
{
    const QString text = field->text().trimmed();
    if (text.isEmpty())
        return 0;
    const std::optional<double> value = GermanFormat::parseDouble(QString(text).remove(QLatin1Char('%')).remove(QChar(0x20AC)));
    if (!value)
        throw platform::Error(13, QStringLiteral("frmKasseDiverserArtikel"), QStringLiteral("Typen unverträglich"));
    return *value;
}

} // namespace

frmKasseDiverserArtikel::frmKasseDiverserArtikel(QWidget *owner)
    : QDialog(owner)
{
    using platform::ui::Button;
    setObjectName(QStringLiteral("frmKasseDiverserArtikel"));
    setWindowTitle(QStringLiteral("Diverses"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Diversen Artikel buchen..."),
        QStringLiteral("Geben Sie die gewünschte Bezeichnung, einen Betrag sowie den Steuersatz des Artikels ein und "
                       "klicken Sie auf Buchen."));
    m_wizPane = frame.pane;
    m_sevBezeichnung = DialogLook::AddField(frame, QStringLiteral("sevBezeichnung"), QStringLiteral("Bezeichnung"));
    m_sevBezeichnung->setMaxLength(100);
    m_sevLangText = DialogLook::AddField(frame, QStringLiteral("sevLangText"), QStringLiteral("Langtext"));
    m_sevLangText->setMultiLine(true);
    m_sevBetrag = DialogLook::AddField(frame, QStringLiteral("sevBetrag"), QStringLiteral("Betrag"));
    m_sevBetrag->setFormat(CaptionEdit::FormatCurrency);
    m_sevBetrag->setAlignment(1);
    m_sevBetrag->setMaxLength(15);
    m_sevBetrag->setShowButton(true);
    m_sevSteuerSatz = DialogLook::AddField(frame, QStringLiteral("sevSteuerSatz"), QStringLiteral("Steuersatz"));
    m_sevSteuerSatz->setFormat(CaptionEdit::FormatPercent);
    m_sevSteuerSatz->setDecimals(1);
    m_sevSteuerSatz->setAlignment(1);
    m_sevSteuerSatz->setMaxLength(4);
    DialogLook::AlignCaptions({m_sevBezeichnung, m_sevLangText, m_sevBetrag, m_sevSteuerSatz});
    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("B&uchen"), false);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;
    m_cmdKelvane = DialogLook::AddKelvaneButton(this);

    connect(m_cmdOK, &Button::clicked, this, &frmKasseDiverserArtikel::cmdOK_Click);
    connect(m_cmdCancel, &Button::clicked, this, &frmKasseDiverserArtikel::cmdCancel_Click);
    connect(m_cmdKelvane, &Button::clicked, this, &frmKasseDiverserArtikel::cmdKelvane_Click);
    for (CaptionEdit *field : {m_sevBezeichnung, m_sevLangText, m_sevBetrag, m_sevSteuerSatz}) {
        connect(field, &CaptionEdit::GotFocus, this, [this, field] { mdlDezuzorurodu50::ShowKelvaneButton(m_cmdKelvane, field); });
        connect(field, &CaptionEdit::InputRequest, this, [this, field] {
            m_cmdKelvane->setTag(field->objectName());
            cmdKelvane_Click();
        });
    }
    for (Button *button : {m_cmdOK, m_cmdCancel})
        connect(button, &Button::GotFocus, this, [this] { mdlDezuzorurodu50::HideKelvaneButton(m_cmdKelvane, this); });

    InitGUI();
    DialogLook::FinishFrame(this, owner, QSize(6600, 4300), false);
    m_sevBezeichnung->SetFocus();
}

frmKasseDiverserArtikel::~frmKasseDiverserArtikel() = default;

void frmKasseDiverserArtikel::InitGUI()
{
    DialogLook::ApplyColors(m_wizPane, {m_sevBezeichnung, m_sevLangText, m_sevBetrag, m_sevSteuerSatz},
                            {m_cmdOK, m_cmdCancel, m_cmdKelvane});
    KasseSteuerSaetze::Einrichten(m_sevSteuerSatz);
    PassOver([this] { m_sevBezeichnung->setText(gKasseDiverserArtikel.Bezeichnung); });
    PassOver([this] { m_sevLangText->setText(gKasseDiverserArtikel.LangText); });
    PassOver([this] { m_sevBetrag->setValue(gKasseDiverserArtikel.Betrag); });
    PassOver([this] {
        const QString rate = GermanFormat::formatNumber(gKasseDiverserArtikel.SteuerSatz, 1);
        if (m_sevSteuerSatz->listStyle() == CaptionEdit::ListPickOnly) {
            const int index = m_sevSteuerSatz->FindItem(GermanFormat::CStr(gKasseDiverserArtikel.SteuerSatz));
            if (index >= 0)
                m_sevSteuerSatz->setListIndex(index);
        } else {
            m_sevSteuerSatz->setText(rate);
        }
    });
    m_cmdKelvane->hide();
}

bool frmKasseDiverserArtikel::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return handled;
}

void frmKasseDiverserArtikel::Form_Activate()
{
    DialogLook::PointerToButton(m_cmdOK);
}

void frmKasseDiverserArtikel::cmdOK_Click()
{
    try {
        if (m_sevBezeichnung->text().trimmed().isEmpty()) {
            platform::ui::MsgBox(QStringLiteral("Sie müssen eine Bezeichnung für diesen Artikel eingeben."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation, MessageTitle);
            m_sevBezeichnung->SetFocus();
            return;
        }
        const double betrag = numberOf(m_sevBetrag);
        if (betrag <= 0) {
            platform::ui::MsgBox(QStringLiteral("Sie müssen ein gültigen Betrag für diesen Artikel eingeben."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation, MessageTitle);
            m_sevBetrag->SetFocus();
            return;
        }
        const double satz = numberOf(m_sevSteuerSatz);
        if (satz < 0) {
            platform::ui::MsgBox(QStringLiteral("Sie müssen ein gültigen Steuersatz für diesen Artikel eingeben."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation, MessageTitle);
            m_sevSteuerSatz->SetFocus();
            return;
        }
        gKasseDiverserArtikel.Betrag = Currency::fromDouble(betrag, RoundingMode::HalfEven);
        gKasseDiverserArtikel.Bezeichnung = m_sevBezeichnung->text();
        gKasseDiverserArtikel.LangText = m_sevLangText->text();
        gKasseDiverserArtikel.SteuerSatz = satz;
        gKasseDiverserArtikel.bOK = true;
        done(QDialog::Accepted);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasseDiverserArtikel.cmdOK_Click"));
    }
}

void frmKasseDiverserArtikel::cmdCancel_Click()
{
    gKasseDiverserArtikel.bOK = false;
    done(QDialog::Rejected);
}

void frmKasseDiverserArtikel::cmdKelvane_Click()
{
    PassOver([this] {
        const QString tag = m_cmdKelvane->tag();
        if (tag == m_sevBezeichnung->objectName())
            mdlDezuzorurodu50::ShowKelvaneDialog(m_sevBezeichnung, KelvaneDialog::Text);
        else if (tag == m_sevLangText->objectName())
            mdlDezuzorurodu50::ShowKelvaneDialog(m_sevLangText, KelvaneDialog::TextEx);
        else if (tag == m_sevBetrag->objectName())
            mdlDezuzorurodu50::ShowKelvaneDialog(m_sevBetrag, KelvaneDialog::Numeric, true);
        else if (tag == m_sevSteuerSatz->objectName())
            mdlDezuzorurodu50::ShowKelvaneDialog(m_sevSteuerSatz, KelvaneDialog::Numeric, true);
    });
}

void frmKasseDiverserArtikel::reject()
{
    // "A&bbrechen" has no cancel key: Esc does nothing.
}
