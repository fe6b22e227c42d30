/*
 * Lets the user set one article's promotion price, by typing it or by taking a percentage off its
 * sale price 1. Data comes in and goes out through the global gPreisAktionArtikel, which the
 * caller must fill before constructing the dialog, because the constructor already runs Form_Load.
 * The record holds net prices; if the company works with gross prices, Form_Load and cmdCalc_Click
 * multiply by the tax factor for display and cmdOK_Click divides by it again. So that rounding on
 * screen does not reach the result, the unrounded figure is remembered beside the displayed text.
 */
#include "frmPreisAktionArtikel.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "common/TouchInput.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <Variant.h>
#include <Windows.h>
#include <WizardPane.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

PreisAktionArtikelRecord gPreisAktionArtikel;

namespace {

using mdlDezuzorurodu50::Internal::PassOver;
using platform::ui::CaptionEdit;

const QString MessageTitle = QStringLiteral("Systemmeldung...");

void message(const QString &text)
{
    platform::ui::MsgBox(text, platform::ui::vbOKOnly | platform::ui::vbInformation, MessageTitle);
}


// Shared by the purchase, sale and promotion price. The two decimals apply to the display; the
// prices behind it can have more, which is why showAktionspreis keeps the full figure.
CaptionEdit *priceField(const QString &name, const QString &caption, QWidget *parent)
{
    auto *field = new CaptionEdit(parent);
    field->setObjectName(name);
    field->setCaption(caption);
    field->setFormat(CaptionEdit::FormatNumber);
    field->setDecimals(2);
    field->setAlignment(1);
    field->setMaxLength(15);
    return field;
}

// A number field's value; an empty or unreadable text throws, as the clicks report it.
double number(const CaptionEdit *field)
{
    const ado::Variant value = field->value();
    if (value.isNull() || value.isEmpty())
        throw platform::Error(13, QStringLiteral("VyxGroupTessaro"), QStringLiteral("Typen unverträglich"));
    return value.toDouble();
}

} // namespace

frmPreisAktionArtikel::frmPreisAktionArtikel(QWidget *owner)
    : QDialog(owner)
{
    using platform::ui::Button;
    setObjectName(QStringLiteral("frmPreisAktionArtikel"));
    setWindowTitle(QStringLiteral("Preisaktion"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Aktionspreisartikel erstellen..."),
        QStringLiteral("Geben Sie den Prozentsatz um wieviel der Verkauftpreis gesenkt werden soll. Alternativ können "
                       "Sie den Aktionspreis auch manuell eingeben."));
    m_wizPane = frame.pane;
    m_sevName = DialogLook::AddField(frame, QStringLiteral("sevName"), QStringLiteral("Artikelname"));
    m_sevName->setEnabled(false);
    m_sevEKPreis = priceField(QStringLiteral("sevEKPreis"), QStringLiteral("Durchschn. EK"), m_wizPane);
    m_sevVKPreis = priceField(QStringLiteral("sevVKPreis"), QStringLiteral("VK Preis 1"), m_wizPane);
    // Both prices are for information only. cmdCalc_Click takes the sale price from the record and
    // not from this field, so its rounded text never enters a calculation.
    m_sevEKPreis->setEnabled(false);
    m_sevVKPreis->setEnabled(false);
    auto *prices = new QHBoxLayout;
    prices->addWidget(m_sevEKPreis);
    prices->addWidget(m_sevVKPreis);
    frame.fields->addLayout(prices);

    m_sevProzent = new CaptionEdit(m_wizPane);
    m_sevProzent->setObjectName(QStringLiteral("sevProzent"));
    m_sevProzent->setCaption(QStringLiteral("Originalpreise um"));
    m_sevProzent->setFormat(CaptionEdit::FormatPercent);
    m_sevProzent->setDecimals(1);
    m_sevProzent->setAlignment(1);
    m_sevProzent->setMaxLength(4);
    m_cmdCalc = new Button(m_wizPane);
    m_cmdCalc->setObjectName(QStringLiteral("cmdCalc"));
    m_cmdCalc->setText(QStringLiteral("&Reduzieren"));
    m_cmdCalc->setAutoDefault(false);
    m_sevAktionspreis = priceField(QStringLiteral("sevAktionspreis"), QStringLiteral("Aktionspreis"), m_wizPane);
    m_sevAktionspreis->setShowButton(true);
    auto *reduce = new QHBoxLayout;
    reduce->addWidget(m_sevProzent);
    reduce->addWidget(m_cmdCalc);
    reduce->addWidget(m_sevAktionspreis);
    frame.fields->addLayout(reduce);
    // One field per row is enough: these three are the leftmost of their rows.
    DialogLook::AlignCaptions({m_sevName, m_sevEKPreis, m_sevProzent});

    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("&Speichern"), true);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;
    // Enter saves nothing.
    m_cmdOK->setDefault(false);
    m_cmdOK->setAutoDefault(false);
    m_cmdKelvane = DialogLook::AddKelvaneButton(this);

    connect(m_cmdCalc, &Button::clicked, this, &frmPreisAktionArtikel::cmdCalc_Click);
    connect(m_cmdOK, &Button::clicked, this, &frmPreisAktionArtikel::cmdOK_Click);
    connect(m_cmdCancel, &Button::clicked, this, &frmPreisAktionArtikel::cmdCancel_Click);
    connect(m_cmdKelvane, &Button::clicked, this, &frmPreisAktionArtikel::cmdKelvane_Click);
    mdlDezuzorurodu50::FollowFocusWithKelvane(this, m_cmdKelvane, {m_sevProzent, m_sevAktionspreis},
                                              [this] { cmdKelvane_Click(); });

    // Needs every control created above, as it sets colours and values on all of them.
    Form_Load();
    DialogLook::FinishFrame(this, owner, QSize(7440, 4200), true);
    m_sevProzent->SetFocus();
}

frmPreisAktionArtikel::~frmPreisAktionArtikel() = default;

void frmPreisAktionArtikel::Form_Load()
{
    const platform::ui::Hourglass wait;
    DialogLook::ApplyColors(m_wizPane, {m_sevName, m_sevEKPreis, m_sevVKPreis, m_sevProzent, m_sevAktionspreis},
                            {m_cmdCalc, m_cmdOK, m_cmdCancel, m_cmdKelvane});
    m_cmdKelvane->hide();
    // If the company data is missing or cannot be read, m_brutto keeps its False and the dialog
    // works with net prices.
    PassOver([this] {
        m_brutto = gFirmenDaten && !gFirmenDaten->Eof()
                   && mdlDezuzorurodu50::GetFieldValue(gFirmenDaten->Fields(QStringLiteral("VKBrutto"))).toInt() == 1;
    });
    // A tax rate of 19 gives 1.19. m_faktor is set even when prices are net, so its users have to
    // ask m_brutto first, as the next line does.
    m_faktor = 1 + gPreisAktionArtikel.SteuerSatz / 100;
    const double faktor = m_brutto ? m_faktor : 1;
    m_sevName->setText(gPreisAktionArtikel.Bezeichnung);
    m_sevProzent->setValue(0.0);
    // The purchase price is shown net in either case; only the sale and promotion prices take the
    // factor. With 19 percent and gross prices, a net sale price of 10.00 appears as 11.90.
    m_sevEKPreis->setValue(gPreisAktionArtikel.EKPreis.toDouble());
    m_sevVKPreis->setValue(gPreisAktionArtikel.VKPreis1.toDouble() * faktor);
    showAktionspreis(gPreisAktionArtikel.Aktionspreis.toDouble() * faktor);
}

void frmPreisAktionArtikel::showAktionspreis(double value)
{
    // The value must be set before the text is read: the pair has to hold the text as the field
    // formatted it, or aktionspreis() would never find it unchanged.
    m_sevAktionspreis->setValue(value);
    m_exact = std::make_pair(value, m_sevAktionspreis->text());
}

// Example with 19 percent tax: 10 percent off net 4.99 is 4.491, gross 5.34429, shown as 5.34.
// Untouched, the field yields 5.34429 and the save gets back to 4.491; reading the text would give
// 5.34 / 1.19, about 4.4874. Once the text differs, the typed number counts.
double frmPreisAktionArtikel::aktionspreis() const
{
    if (m_exact && m_exact->second == m_sevAktionspreis->text())
        return m_exact->first;
    return number(m_sevAktionspreis);
}

void frmPreisAktionArtikel::cmdCalc_Click()
{
    try {
        const double prozent = number(m_sevProzent);
        if (prozent <= 0) {
            message(QStringLiteral("Bitte geben Sie ein positiven Prozentsatz ein."));
            m_sevProzent->SetFocus();
            return;
        }
        // Every click starts from the record's sale price, not from the promotion price in the
        // field, so repeated clicks do not add up. For 20.00 and 15 percent: 20 - 20 / 100 * 15 =
        // 17.00. More than 100 percent gives a negative price, which cmdOK_Click turns down.
        const double vk = gPreisAktionArtikel.VKPreis1.toDouble();
        const double reduziert = vk - vk / 100 * prozent;
        showAktionspreis(m_brutto ? reduziert * m_faktor : reduziert);
        m_sevAktionspreis->SetFocus();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmPreisAktionArtikel.cmdCalc_Click"));
    }
}

void frmPreisAktionArtikel::cmdOK_Click()
{
    // Cleared first, so every early return below leaves bOK False; it becomes True only after the
    // price has been stored.
    gPreisAktionArtikel.bOK = false;
    try {
        const double preis = aktionspreis();
        if (preis < 0) {
            message(QStringLiteral("Sie müssen für den Aktionspreis ein positiven Wert eingeben."));
            m_sevAktionspreis->SetFocus();
            return;
        }
        // The record expects the net price, so a gross one is divided by the factor before it is
        // rounded to Currency: 9.99 gross at 19 percent is 8.39495..., stored as 8.3950.
        gPreisAktionArtikel.Aktionspreis =
            Currency::fromDouble(m_brutto ? preis / m_faktor : preis, RoundingMode::HalfEven);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmPreisAktionArtikel.cmdOK_Click"));
        // The dialog stays open after the error has been shown, so the user can correct the price.
        return;
    }
    gPreisAktionArtikel.bOK = true;
    done(QDialog::Accepted);
}

// Leaves the record alone; its Aktionspreis is still the start price, and the caller has to go by
// bOK.
void frmPreisAktionArtikel::cmdCancel_Click()
{
    done(QDialog::Rejected);
}

void frmPreisAktionArtikel::reject()
{
    // Esc and the close box.
    cmdCancel_Click();
}

// The button's tag tells which field the input is for; it is compared with the object names given
// in the constructor, so renaming a field there keeps working. Any other tag does nothing.
void frmPreisAktionArtikel::cmdKelvane_Click()
{
    PassOver([this] {
        const QString tag = m_cmdKelvane->tag();
        if (tag == m_sevProzent->objectName())
            mdlDezuzorurodu50::ShowKelvaneDialog(m_sevProzent, mdlDezuzorurodu50::KelvaneDialog::Numeric, false);
        else if (tag == m_sevAktionspreis->objectName())
            mdlDezuzorurodu50::ShowKelvaneDialog(m_sevAktionspreis, mdlDezuzorurodu50::KelvaneDialog::Numeric, true);
    });
}
