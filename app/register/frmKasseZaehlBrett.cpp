/*
 * Adds up counted coins and notes and hands the total back in gZaehlBrett. Every change in a count
 * field runs CalcSumme, which recomputes m_sevSumme from all fields. cmdOK_Click takes the result
 * from that field, cmdCancel_Click clears it. The table Stueckelungen drives the layout, the tab
 * order and the sum, with the same index for a row and its entry in m_fields.
 */
#include "frmKasseZaehlBrett.h"

#include "common/DialogLook.h"
#include "common/PassOver_p.h"
#include "common/TouchInput.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <GermanFormat.h>
#include <Variant.h>
#include <WizardPane.h>

#include <QGridLayout>
#include <QKeyEvent>

// Carries the result past the end of the dialog: Summe is meaningful together with bOK.
ZaehlBrettRecord gZaehlBrett;

namespace {

using mdlDezuzorurodu50::Internal::PassOver;
using platform::ui::CaptionEdit;

// The denominations in the order the total is summed and the focus moves: the cents as
// floating-point values, the euros as whole numbers.
struct Stueckelung
{
    const char *name;
    const char *caption;
    double wert;
};
// The name becomes the object name by which cmdKelvane_Click finds the field, so names must be
// unique.
constexpr std::array<Stueckelung, frmKasseZaehlBrett::Count> Stueckelungen{{
    {"sev1Cent", "1 Cent", 0.01},
    {"sev2Cent", "2 Cent", 0.02},
    {"sev5Cent", "5 Cent", 0.05},
    {"sev10Cent", "10 Cent", 0.10},
    {"sev20Cent", "20 Cent", 0.20},
    {"sev50Cent", "50 Cent", 0.50},
    {"sev1Euro", "1 Euro", 1},
    {"sev2Euro", "2 Euro", 2},
    {"sev5Euro", "5 Euro", 5},
    {"sev10Euro", "10 Euro", 10},
    {"sev20Euro", "20 Euro", 20},
    {"sev50Euro", "50 Euro", 50},
    {"sev100Euro", "100 Euro", 100},
    {"sev200Euro", "200 Euro", 200},
    {"sev500Euro", "500 Euro", 500},
}};
// Number of entries in the left column, which holds the cents. It has to change with the table if
// coins are added there.
constexpr int LeftRows = 6;

} // namespace

frmKasseZaehlBrett::frmKasseZaehlBrett(QWidget *owner)
    : QDialog(owner)
{
    using platform::ui::Button;
    setObjectName(QStringLiteral("frmKasseZaehlBrett"));
    setWindowTitle(QStringLiteral("Zählbrett"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Kassenbestand zählen..."),
        QStringLiteral("Geben Sie die Anzahl der jeweiligen Geldstücke und Scheine ein und klicken Sie auf Übernehmen."));
    m_wizPane = frame.pane;
    auto *grid = new QGridLayout;
    frame.fields->addLayout(grid);
    for (int i = 0; i < Count; ++i) {
        auto *field = new CaptionEdit(frame.pane);
        field->setObjectName(QString::fromLatin1(Stueckelungen[i].name));
        field->setCaption(QString::fromLatin1(Stueckelungen[i].caption));
        field->setFormat(CaptionEdit::FormatInteger);
        field->setAlignment(1);
        field->setMaxLength(5);
        field->setText(QStringLiteral("0"));
        // Entry 6, "1 Euro", starts the right column at row 0, and entry 14, "500 Euro", ends it
        // at row 8.
        grid->addWidget(field, i < LeftRows ? i : i - LeftRows, i < LeftRows ? 0 : 1);
        m_fields[i] = field;
    }
    m_sevSumme = new CaptionEdit(frame.pane);
    m_sevSumme->setObjectName(QStringLiteral("sevSumme"));
    m_sevSumme->setCaption(QStringLiteral("Gesamtsumme"));
    m_sevSumme->setFormat(CaptionEdit::FormatCurrency);
    m_sevSumme->setAlignment(1);
    m_sevSumme->setMaxLength(12);
    m_sevSumme->setLocked(true);
    m_sevSumme->setFocusPolicy(Qt::NoFocus);
    // Set by hand because the Change signals are connected further down, so the zeros put into the
    // fields have not run CalcSumme.
    m_sevSumme->setValue(Currency());
    // The right column is the longer one; with fifteen entries the sum stands in row 9, below it
    // and across both columns.
    grid->addWidget(m_sevSumme, Count - LeftRows, 0, 1, 2);
    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("Über&nehmen"), false);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;
    m_cmdKelvane = DialogLook::AddKelvaneButton(this);

    // Links each field to the one before it. After the loop previous is the last field, from which
    // the tab order goes on to the two buttons.
    QWidget *previous = nullptr;
    for (CaptionEdit *field : m_fields) {
        if (previous)
            setTabOrder(previous, field);
        previous = field;
        connect(field, &CaptionEdit::Change, this, &frmKasseZaehlBrett::CalcSumme);
        connect(field, &CaptionEdit::GotFocus, this, [this, field] { mdlDezuzorurodu50::ShowKelvaneButton(m_cmdKelvane, field); });
        connect(field, &CaptionEdit::InputRequest, this, [this, field] {
            // The handler finds its field by the button's tag, so the tag must be set before the
            // call.
            m_cmdKelvane->setTag(field->objectName());
            cmdKelvane_Click();
        });
    }
    setTabOrder(previous, m_cmdOK);
    setTabOrder(m_cmdOK, m_cmdCancel);
    connect(m_cmdOK, &Button::clicked, this, &frmKasseZaehlBrett::cmdOK_Click);
    connect(m_cmdCancel, &Button::clicked, this, &frmKasseZaehlBrett::cmdCancel_Click);
    connect(m_cmdKelvane, &Button::clicked, this, &frmKasseZaehlBrett::cmdKelvane_Click);
    for (Button *button : {m_cmdOK, m_cmdCancel})
        connect(button, &Button::GotFocus, this, [this] { mdlDezuzorurodu50::HideKelvaneButton(m_cmdKelvane, this); });

    InitGUI();
    DialogLook::FinishFrame(this, owner, QSize(6500, 6900), true);
    // Comes last, when the focus handlers are connected and InitGUI has hidden the extra button,
    // so that this focus can bring it up for the first field.
    m_fields[0]->SetFocus();
}

frmKasseZaehlBrett::~frmKasseZaehlBrett() = default;

void frmKasseZaehlBrett::InitGUI()
{
    DialogLook::ApplyColors(m_wizPane, {}, {m_cmdOK, m_cmdCancel, m_cmdKelvane});
    for (CaptionEdit *field : m_fields)
        DialogLook::ApplyColors(nullptr, {field}, {});
    DialogLook::ApplyColors(nullptr, {m_sevSumme}, {});
    m_cmdKelvane->hide();
}

// Starts from zero each time instead of applying a difference, so the sum cannot drift however
// often a count is changed.
void frmKasseZaehlBrett::CalcSumme()
{
    // Each step is taken to the currency's four places, so the total is exact to the cent.
    Currency summe;
    for (int i = 0; i < Count; ++i) {
        // A text that is no number, such as an emptied field, adds nothing and does not stop the
        // sum.
        const std::optional<double> anzahl = GermanFormat::CDbl(m_fields[i]->text().trimmed());
        if (!anzahl)
            continue;
        // Three 10 Cent coins give 0.30000000000000004 as a double, which the conversion turns
        // into 0.3000 before the next denomination is added.
        summe = Currency::fromDouble(summe.toDouble() + Stueckelungen[i].wert * *anzahl, RoundingMode::HalfEven);
    }
    PassOver([this, summe] { m_sevSumme->setValue(summe); });
}

void frmKasseZaehlBrett::cmdOK_Click()
{
    // bOK is set after the sum, so an exception in the conversion leaves it untouched. done
    // follows outside this step, which is why bOK and not the dialog result vouches for Summe.
    PassOver([this] {
        const ado::Variant value = m_sevSumme->value();
        gZaehlBrett.Summe = value.isNull() || value.isEmpty() ? Currency() : value.toCurrency();
        gZaehlBrett.bOK = true;
    });
    done(QDialog::Accepted);
}

void frmKasseZaehlBrett::cmdCancel_Click()
{
    gZaehlBrett.Summe = Currency();
    gZaehlBrett.bOK = false;
    done(QDialog::Rejected);
}

// Opens the numeric input for the field named in the button's tag; a tag that matches no field
// does nothing.
void frmKasseZaehlBrett::cmdKelvane_Click()
{
    PassOver([this] {
        const QString tag = m_cmdKelvane->tag();
        for (CaptionEdit *field : m_fields) {
            if (field->objectName() == tag) {
                mdlDezuzorurodu50::ShowKelvaneDialog(field, mdlDezuzorurodu50::KelvaneDialog::Numeric);
                return;
            }
        }
    });
}

void frmKasseZaehlBrett::keyPressEvent(QKeyEvent *event)
{
    // No cancel key: Esc leaves the board open (the close box still cancels).
    if (event->key() == Qt::Key_Escape) {
        // QDialog's own handler turns Esc into reject, so the key must be caught before the base
        // call. Accepting it keeps it from travelling on to the parent widget.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
