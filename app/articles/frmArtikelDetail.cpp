/*
 * Edits one article of tbArtikel in a modal dialog, whether new, existing or copied. The caller
 * describes the job in the shared record gArtikelDetail (RS, Mode, bCopy, EAN), and the dialog
 * appears only if loading it succeeded. Loading remembers the shown text of number fields beside
 * the stored value, so that saving can write an untouched field back exactly as stored, without
 * rounding or gross and net conversion. Saving checks the entries, then writes article, supplier
 * price and protocol rows in one transaction; the article window is brought up to date after that.
 */
#include "frmArtikelDetail.h"

#include "ArtikelFenster.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/LagerBewegung.h"
#include "common/PassOver_p.h"
#include "common/PictureFile.h"
#include "common/Protokolle.h"
#include "common/TouchInput.h"
#include "common/frmInputBox.h"
#include "shell/frmMDIMain.h"

#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <CommonDialog.h>
#include <Connection.h>
#include <Controls.h>
#include <Currency.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>
#include <TabStrip.h>
#include <TransactionGuard.h>
#include <Windows.h>
#include <WizardPane.h>

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using mdlDezuzorurodu50::Internal::PassOver;
using platform::ui::CaptionEdit;

const QString MessageTitle = QStringLiteral("Systemmeldung...");
const QString Modul = QStringLiteral("Artikelverwaltung");
const QString Source = QStringLiteral("frmArtikelDetail");
const QString Stueck = QStringLiteral("Stück");
const QString StandardWarenGruppe = QStringLiteral("Standard Warengruppe");
const QString NummerHinweis = QStringLiteral(
    "Klicken Sie auf die Schaltfläche neben der EAN / Artikel-Nr. um die nächste freie Nummer zu ermitteln.");
const QString Digits = QStringLiteral("0123456789");

void information(const QString &text)
{
    platform::ui::MsgBox(text, platform::ui::vbOKOnly | platform::ui::vbInformation, MessageTitle);
}

// The object name is more than a label: cmdKelvane_Click finds the field to fill by comparing
// names, so the names must be unique among the fields of textFields().
CaptionEdit *makeField(QWidget *parent, const char *name, const QString &caption, int maxLength)
{
    auto *edit = new CaptionEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setCaption(caption);
    edit->setMaxLength(maxLength);
    return edit;
}

CaptionEdit *numberField(QWidget *parent, const char *name, const QString &caption, int decimals)
{
    CaptionEdit *edit = makeField(parent, name, caption, 12);
    edit->setFormat(CaptionEdit::FormatNumber);
    edit->setDecimals(decimals);
    edit->setAlignment(1);
    return edit;
}

CaptionEdit *currencyField(QWidget *parent, const char *name, const QString &caption)
{
    CaptionEdit *edit = makeField(parent, name, caption, 12);
    edit->setFormat(CaptionEdit::FormatCurrency);
    edit->setAlignment(1);
    // The price fields carry the text box's own button; no action is bound to it.
    edit->setShowButton(true);
    return edit;
}

// The value is a percentage figure that the price calculations divide by 100: 19 stands for a
// factor of 1.19.
CaptionEdit *rateField(QWidget *parent, const char *name)
{
    CaptionEdit *edit = makeField(parent, name, QStringLiteral("Steuersatz"), 5);
    edit->setFormat(CaptionEdit::FormatPercent);
    edit->setAlignment(1);
    return edit;
}

// Restricted to digits but read and saved as text, so an account number keeps its leading zeros.
CaptionEdit *accountField(QWidget *parent, const char *name)
{
    CaptionEdit *edit = makeField(parent, name, QStringLiteral("Buchungskonto"), 30);
    edit->setAllowedChars(Digits);
    edit->setAlignment(1);
    return edit;
}

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// A field's number; an empty field or one without a number counts as 0.
double numberIn(const CaptionEdit *field)
{
    const ado::Variant value = field->value();
    return value.isNull() || value.isEmpty() ? 0.0 : value.toDouble();
}

ado::Variant stored(const ado::Recordset &rs, const char *column)
{
    return rs.Fields(QString::fromLatin1(column)).Value();
}

// A stored value for the field, or the fallback where the column is Null.
ado::Variant orDefault(const ado::Variant &value, const ado::Variant &fallback)
{
    return value.isNull() || value.isEmpty() ? fallback : value;
}

// Any number other than 0 counts as set. The article window's bulk edit writes -1 into IsLager and
// IsRabatt, so a comparison with 1 would miss those rows.
bool isTrue(const ado::Variant &value)
{
    return !value.isNull() && !value.isEmpty() && value.toDouble() != 0.0;
}

// SaveArtikel passes old and new prices alike through this rounding, so its comparison of the two
// does not report a change that exists only in a double's last digits.
Currency money(double value)
{
    return Currency::fromDouble(value, RoundingMode::HalfEven);
}

// The greater of two whole numbers written in digits only, compared by length and then
// character by character once leading zeros are dropped: any length, no loss of digits.
QString withoutLeadingZeros(const QString &digits)
{
    qsizetype first = 0;
    // Stopping one short of the end keeps the last digit: "007" becomes "7" and "000" becomes "0",
    // not an empty text.
    while (first < digits.size() - 1 && digits.at(first) == QLatin1Char('0'))
        ++first;
    return digits.mid(first);
}

// Needs both numbers without leading zeros, otherwise length says nothing about size. "100" beats
// "99" by its length; "123" beats "122" by comparing characters.
bool greaterNumber(const QString &a, const QString &b)
{
    return a.size() != b.size() ? a.size() > b.size() : a > b;
}

// Adds one by hand, from the right, with a carry over each 9: "1299" becomes "1300". When all
// digits are 9 the loop runs out and a 1 is put in front, so "999" becomes "1000".
QString plusOne(QString digits)
{
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits.at(i) != QLatin1Char('9')) {
            digits[i] = QChar(digits.at(i).unicode() + 1);
            return digits;
        }
        digits[i] = QLatin1Char('0');
    }
    return QLatin1Char('1') + digits;
}

} // namespace

// bOK is set by cmdOK_Click and cleared by cmdCancel_Click. If loading fails the dialog is not
// shown and the caller gets bOK back as it was before the call.
bool ShowArtikelDetail(QWidget *owner)
{
    frmArtikelDetail dialog(owner ? owner->window() : nullptr);
    dialog.Form_Load();
    if (!gArtikelDetail.bLoaded)
        return gArtikelDetail.bOK;
    dialog.exec();
    return gArtikelDetail.bOK;
}

// Builds and connects the controls but reads no data; Form_Load does that. The Change handlers are
// connected here, ahead of loading, so filling the fields also sets the unit texts and the stock
// displays.
frmArtikelDetail::frmArtikelDetail(QWidget *parent)
    : QDialog(parent)
{
    using platform::ui::Button;
    setObjectName(QStringLiteral("frmArtikelDetail"));
    setWindowTitle(QStringLiteral("Artikelstammblatt"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_pane = new VyxWizardControls::WizardPane(this);
    m_pane->setObjectName(QStringLiteral("wizPane"));
    m_pane->setHeaderTitle(QStringLiteral("Artikeldaten bearbeiten..."));
    m_pane->setHeaderDescription(QStringLiteral(
        "Geben Sie die erforderliche Daten für den Artikel ein. Sie können festlegen, ob der Artikel als Negativ "
        "Betrag für z.B. Leergut gebucht werden soll. Aktivieren Sie bei Bedarf die Pfandberechnung, um beim "
        "Kassieren automatisch den jeweiligen Pfandwert zu ermitteln."));
    // Stays hidden until InitDialog has set the header's colour; Form_Load shows it then.
    m_pane->setShowHeader(false);
    m_pane->setFocusPolicy(Qt::ClickFocus);
    outer->addWidget(m_pane, 1);
    auto *paneLayout = new QVBoxLayout(m_pane);
    paneLayout->setContentsMargins(8, 8, 8, 8);

    m_tabData = new platform::ui::TabStrip(m_pane);
    m_tabData->setObjectName(QStringLiteral("sevTabArtikelData"));
    QWidget *general = m_tabData->AddTab(QStringLiteral("Artikel"), QStringLiteral("POS Verkaufsdaten"))->page();
    paneLayout->addWidget(m_tabData, 1);

    m_ean = makeField(general, "sevEAN", QStringLiteral("EAN / Art-Nr"), 30);
    m_ean->setAlignment(2);
    m_plu = makeField(general, "sevPLU", QStringLiteral("Set / Buchungs-Nr"), 30);
    m_plu->setAlignment(2);
    m_warenGruppe = makeField(general, "sevWarenGruppe", QStringLiteral("Warengruppe"), 50);
    // The list offers the groups in use, yet a new name can be typed; refreshArtikelWindow deals
    // with a group the tree does not have yet.
    m_warenGruppe->setListStyle(CaptionEdit::ListEditable);
    m_bezeichnung = makeField(general, "sevBezeichnung", QStringLiteral("Bezeichnung"), 100);
    m_langText = makeField(general, "sevLangText", QStringLiteral("Langtext"), 5000);
    m_langText->setMultiLine(true);
    m_zusatz1 = makeField(general, "sevZusatz1", QStringLiteral("Zusatz 1"), 50);
    m_zusatz2 = makeField(general, "sevZusatz2", QStringLiteral("Zusatz 2"), 50);
    m_zusatz3 = makeField(general, "sevZusatz3", QStringLiteral("Zusatz 3"), 50);
    m_menge = numberField(general, "sevMenge", QStringLiteral("Menge"), 2);
    m_einheit = makeField(general, "sevEinheit", QStringLiteral("Einheit"), 20);
    m_einheit->setListStyle(CaptionEdit::ListEditable);
    m_veEinheit = makeField(general, "sevVEEinheit", QStringLiteral("Verpackungseinheit"), 20);
    m_veEinheit->setListStyle(CaptionEdit::ListEditable);
    m_veMenge = numberField(general, "sevVEMenge", QStringLiteral("a (Menge)"), 2);
    m_fileName = makeField(general, "sevFileName", QStringLiteral("Artikelbild"), 255);
    m_fileName->setShowButton(true);
    m_isSNAngabe = checkBox(general, "chkIsSNAngabe", QStringLiteral("Serien- Vertragsnummer beim Kassieren abfragen"));
    m_isPreisAngabe = checkBox(general, "chkIsPreisAngabe", QStringLiteral("Preisangabe beim Kassieren erforderlich"));
    m_isNegativBuchung =
        checkBox(general, "chkIsNegativBuchung", QStringLiteral("Artikel negativ buchen (vom Bon abziehen)"));
    m_isRabatt = checkBox(general, "chkIsRabatt", QStringLiteral("Artikel kann rabattiert werden"));
    m_isLager = checkBox(general, "chkIsLager", QStringLiteral("Lagerhaltung aktivieren"));
    m_isWiegeWare = checkBox(general, "chkIsWiegeWare", QStringLiteral("Wiegeware"));

    auto *generalLayout = new QGridLayout(general);
    generalLayout->addWidget(m_ean, 0, 0);
    generalLayout->addWidget(m_plu, 1, 0);
    generalLayout->addWidget(m_warenGruppe, 2, 0);
    generalLayout->addWidget(m_bezeichnung, 3, 0);
    generalLayout->addWidget(m_langText, 4, 0, 3, 1);
    generalLayout->addWidget(m_zusatz1, 7, 0);
    generalLayout->addWidget(m_zusatz2, 8, 0);
    generalLayout->addWidget(m_zusatz3, 9, 0);
    generalLayout->addWidget(m_menge, 0, 1);
    generalLayout->addWidget(m_einheit, 1, 1);
    generalLayout->addWidget(m_veEinheit, 2, 1);
    generalLayout->addWidget(m_veMenge, 3, 1);
    generalLayout->addWidget(m_fileName, 4, 1);
    generalLayout->addWidget(m_isSNAngabe, 5, 1);
    generalLayout->addWidget(m_isPreisAngabe, 6, 1);
    generalLayout->addWidget(m_isNegativBuchung, 7, 1);
    generalLayout->addWidget(m_isRabatt, 8, 1);
    generalLayout->addWidget(m_isLager, 9, 1);
    generalLayout->addWidget(m_isWiegeWare, 10, 1);

    m_register = new platform::ui::TabStrip(general);
    m_register->setObjectName(QStringLiteral("sevRegister"));
    generalLayout->addWidget(m_register, 11, 0, 1, 2);
    QWidget *preise = m_register->AddTab(QStringLiteral("Preise"), QStringLiteral("Preise && Lager"))->page();
    QWidget *pfand = m_register->AddTab(QStringLiteral("Pfand"), QStringLiteral("Pfandwerte"))->page();
    QWidget *scan = m_register->AddTab(QStringLiteral("ScanCodes"), QStringLiteral("Scan Codes"))->page();

    m_vkPreis1 = currencyField(preise, "sevVKPreis1", QStringLiteral("&VK Preis 1"));
    m_vkPreis2 = currencyField(preise, "sevVKPreis2", QStringLiteral("VK Preis 2"));
    m_vkPreis3 = currencyField(preise, "sevVKPreis3", QStringLiteral("VK Preis 3"));
    m_steuerSatz = rateField(preise, "sevSteuerSatz");
    m_ekPreis = makeField(preise, "sevEKPreis", QStringLiteral("EK Preis Netto je VE"), 12);
    m_ekPreis->setFormat(CaptionEdit::FormatCurrency);
    m_ekPreis->setAlignment(1);
    m_konto = accountField(preise, "sevKonto");
    m_sollBestand = numberField(preise, "sevSollBestand", QStringLiteral("Soll"), 2);
    // Stock is counted in packages, so loose pieces are fractions and need the extra digits. One
    // piece out of a package of 6 is 0.1667, which times 6 shows as 1.00 again in the display
    // beside it.
    m_istBestand = numberField(preise, "sevIstBestand", QStringLiteral("Ist"), 4);
    // sevSoll and sevIst show the stock converted from packages into single units. They are
    // locked, results only, and SaveArtikel does not read them.
    m_soll = numberField(preise, "sevSoll", QString(), 2);
    m_soll->setCaptionVisible(false);
    m_soll->setLocked(true);
    m_ist = numberField(preise, "sevIst", QString(), 2);
    m_ist->setCaptionVisible(false);
    m_ist->setLocked(true);
    m_preisInfo = new QLabel(preise);
    m_preisInfo->setObjectName(QStringLiteral("lblPreisInfo"));
    m_preisInfo->setWordWrap(true);
    auto *preiseLayout = new QGridLayout(preise);
    preiseLayout->addWidget(m_vkPreis1, 0, 0);
    preiseLayout->addWidget(m_vkPreis2, 1, 0);
    preiseLayout->addWidget(m_vkPreis3, 2, 0);
    preiseLayout->addWidget(m_steuerSatz, 3, 0);
    preiseLayout->addWidget(m_ekPreis, 4, 0);
    preiseLayout->addWidget(m_konto, 5, 0);
    preiseLayout->addWidget(m_sollBestand, 0, 1);
    preiseLayout->addWidget(m_soll, 0, 2);
    preiseLayout->addWidget(m_istBestand, 1, 1);
    preiseLayout->addWidget(m_ist, 1, 2);
    preiseLayout->addWidget(m_preisInfo, 2, 1, 4, 2);

    m_isPfand = checkBox(pfand, "chkIsPfand", QStringLiteral("Pfandberechnung aktivieren"));
    m_pfandVKPreis = currencyField(pfand, "sevPfandVKPreis", QStringLiteral("Pfand Preis"));
    m_pfandSteuerSatz = rateField(pfand, "sevPfandSteuerSatz");
    m_pfandBezeichnung = makeField(pfand, "sevPfandBezeichnung", QStringLiteral("Bezeichnung"), 30);
    m_pfandBezeichnung->setListStyle(CaptionEdit::ListEditable);
    m_pfandKonto = accountField(pfand, "sevPfandKonto");
    m_pfandInfo = new QLabel(pfand);
    m_pfandInfo->setObjectName(QStringLiteral("lblPfandInfo"));
    m_pfandInfo->setWordWrap(true);
    auto *pfandLayout = new QGridLayout(pfand);
    pfandLayout->addWidget(m_isPfand, 0, 0);
    pfandLayout->addWidget(m_pfandVKPreis, 1, 0);
    pfandLayout->addWidget(m_pfandSteuerSatz, 2, 0);
    pfandLayout->addWidget(m_pfandBezeichnung, 3, 0);
    pfandLayout->addWidget(m_pfandKonto, 4, 0);
    pfandLayout->addWidget(m_pfandInfo, 0, 1, 5, 1);

    m_scanCodes = new QListWidget(scan);
    m_scanCodes->setObjectName(QStringLiteral("listScanCodes"));
    m_scanCodeAdd = new Button(QStringLiteral("Hinzufügen"), scan);
    m_scanCodeAdd->setObjectName(QStringLiteral("cmdScanCodeAdd"));
    m_scanCodeAdd->setAutoDefault(false);
    m_scanCodeDelete = new Button(QStringLiteral("Löschen"), scan);
    m_scanCodeDelete->setObjectName(QStringLiteral("cmdScanCodeDelete"));
    m_scanCodeDelete->setAutoDefault(false);
    auto *scanLayout = new QGridLayout(scan);
    scanLayout->addWidget(m_scanCodes, 0, 0, 3, 1);
    scanLayout->addWidget(m_scanCodeAdd, 0, 1);
    scanLayout->addWidget(m_scanCodeDelete, 1, 1);

    // No button is the default: Enter in a field never saves.
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 0, 8, 8);
    m_kelvane = DialogLook::AddKelvaneButton(this);
    // The doubled ampersand shows as one character, the single one marks the shortcut letter.
    m_new = new Button(QStringLiteral("Speichern && &Neu"), this);
    m_new->setObjectName(QStringLiteral("cmdNew"));
    m_new->setAutoDefault(false);
    m_ok = new Button(QStringLiteral("&Speichern"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setAutoDefault(false);
    m_cancel = new Button(QStringLiteral("A&bbrechen"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setAutoDefault(false);
    m_cancel->setCancel(true);
    buttons->addStretch(1);
    buttons->addWidget(m_new);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    outer->addLayout(buttons);

    connect(m_ok, &Button::clicked, this, &frmArtikelDetail::cmdOK_Click);
    connect(m_new, &Button::clicked, this, &frmArtikelDetail::cmdNew_Click);
    connect(m_cancel, &Button::clicked, this, &frmArtikelDetail::cmdCancel_Click);
    connect(m_kelvane, &Button::clicked, this, &frmArtikelDetail::cmdKelvane_Click);
    connect(m_scanCodeAdd, &Button::clicked, this, &frmArtikelDetail::cmdScanCodeAdd_Click);
    connect(m_scanCodeDelete, &Button::clicked, this, &frmArtikelDetail::cmdScanCodeDelete_Click);
    connect(m_ean, &CaptionEdit::ButtonClick, this, &frmArtikelDetail::sevEAN_ButtonClick);
    connect(m_ean, &CaptionEdit::KeyPress, this, &frmArtikelDetail::sevEAN_KeyPress);
    connect(m_fileName, &CaptionEdit::ButtonClick, this, &frmArtikelDetail::sevFileName_ButtonClick);
    connect(m_einheit, &CaptionEdit::Change, this, &frmArtikelDetail::sevEinheit_Change);
    connect(m_veEinheit, &CaptionEdit::Change, this, &frmArtikelDetail::sevVEEinheit_Change);
    connect(m_veMenge, &CaptionEdit::Change, this, &frmArtikelDetail::sevVEMenge_Change);
    connect(m_sollBestand, &CaptionEdit::Change, this, &frmArtikelDetail::sevSollBestand_Change);
    connect(m_istBestand, &CaptionEdit::Change, this, &frmArtikelDetail::sevIstBestand_Change);
    for (CaptionEdit *text : textFields()) {
        // The field's name goes into the tag first, because cmdKelvane_Click learns from the tag
        // which field is meant. This path works without the button having been shown for the
        // field.
        connect(text, &CaptionEdit::InputRequest, this, [this, text] {
            m_kelvane->setTag(text->objectName());
            cmdKelvane_Click();
        });
    }
    // The signal reports focus changes of the whole application, so focusMoved has to sort out
    // those of other windows. Naming this as the context ends the connection together with the
    // dialog.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusMoved(now); });

    platform::ui::PrepareModalDialog(this, parent);
}

frmArtikelDetail::~frmArtikelDetail() = default;

// The fields that work with the Kelvane button: focusMoved shows it for them, cmdKelvane_Click
// searches them by name, and InitDialog takes its colours list from here. m_fileName is left out,
// as it hides the button; m_soll and m_ist are left out, as they take no input.
QList<CaptionEdit *> frmArtikelDetail::textFields() const
{
    return {m_ean,      m_plu,        m_warenGruppe, m_bezeichnung, m_langText,    m_zusatz1,
            m_zusatz2,  m_zusatz3,    m_menge,       m_einheit,     m_veEinheit,   m_veMenge,
            m_steuerSatz, m_ekPreis,  m_konto,       m_vkPreis1,    m_vkPreis2,    m_vkPreis3,
            m_sollBestand, m_istBestand, m_pfandBezeichnung, m_pfandSteuerSatz, m_pfandVKPreis,
            m_pfandKonto};
}

// InitDialog colours these boxes and clearForNew unticks them. A box missing here would carry its
// tick from one article into the next after cmdNew_Click.
QList<QCheckBox *> frmArtikelDetail::checkBoxes() const
{
    return {m_isSNAngabe, m_isPreisAngabe, m_isNegativBuchung, m_isRabatt, m_isLager, m_isWiegeWare, m_isPfand};
}

bool frmArtikelDetail::event(QEvent *event)
{
    // The base class handles the event first, and its answer is returned unchanged; the activation
    // work comes on top.
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return handled;
}

void frmArtikelDetail::Form_Activate()
{
    PassOver([this] { update(); });
    DialogLook::PointerToButton(m_ok);
}

void frmArtikelDetail::focusMoved(QWidget *now)
{
    // There is no focus widget while the application itself is inactive. The button then stays as
    // it is, as it does when another window takes the focus.
    if (!now || now->window() != this)
        return;
    PassOver([&] {
        for (CaptionEdit *text : textFields()) {
            // The focus may sit on a widget inside the CaptionEdit, not on the CaptionEdit itself,
            // hence the test for an ancestor.
            if (text == now || text->isAncestorOf(now)) {
                mdlDezuzorurodu50::ShowKelvaneButton(m_kelvane, text);
                return;
            }
        }
        // A control in neither list leaves the button alone. That matters for the Kelvane button
        // itself: it must stay visible, with its tag, when it takes the focus through a click.
        const QList<QWidget *> hiding{m_isLager, m_isNegativBuchung, m_isPfand, m_isPreisAngabe, m_isRabatt,
                                      m_isSNAngabe, m_cancel, m_new, m_ok, m_fileName};
        for (QWidget *control : hiding) {
            if (control == now || control->isAncestorOf(now)) {
                mdlDezuzorurodu50::HideKelvaneButton(m_kelvane, this);
                return;
            }
        }
    });
}

void frmArtikelDetail::cmdKelvane_Click()
{
    using mdlDezuzorurodu50::KelvaneDialog;
    // Without gKelvane both the button and a field's own input request do nothing.
    if (!gKelvane)
        return;
    PassOver([this] {
        const QString name = m_kelvane->tag();
        for (CaptionEdit *text : textFields()) {
            if (text->objectName() != name)
                continue;
            // Decides the kind of input: the long text gets TextEx, amounts and rates get Numeric
            // with true as last argument, the two account numbers Numeric with false, everything
            // else Text. A new number field must be added here or it falls through to Text.
            const QList<CaptionEdit *> numbers{m_menge,       m_veMenge,     m_steuerSatz, m_ekPreis,
                                               m_vkPreis1,    m_vkPreis2,    m_vkPreis3,   m_sollBestand,
                                               m_istBestand,  m_pfandSteuerSatz, m_pfandVKPreis};
            if (text == m_langText)
                mdlDezuzorurodu50::ShowKelvaneDialog(text, KelvaneDialog::TextEx, false);
            else if (numbers.contains(text))
                mdlDezuzorurodu50::ShowKelvaneDialog(text, KelvaneDialog::Numeric, true);
            else if (text == m_konto || text == m_pfandKonto)
                mdlDezuzorurodu50::ShowKelvaneDialog(text, KelvaneDialog::Numeric, false);
            else
                mdlDezuzorurodu50::ShowKelvaneDialog(text, KelvaneDialog::Text, false);
            return;
        }
    });
}

// ---- Load --------------------------------------------------------------------------------

void frmArtikelDetail::Form_Load()
{
    try {
        // Read again so that InitDialog sees the current settings. It takes the gross or net mode
        // from them, which then holds for as long as the dialog lives.
        if (gFirmenDaten)
            gFirmenDaten->Requery();
        // False until the last step below has succeeded, so an early return or an error keeps
        // ShowArtikelDetail from running the dialog.
        gArtikelDetail.bLoaded = false;
        InitDialog();
        m_pane->setShowHeader(true);
        if (!LoadArtikelDaten())
            return;
        // Comes after loading because it counts suppliers by the EAN that loading put into the
        // field.
        setEKPreisField(m_ean->text());
        gArtikelDetail.bLoaded = true;
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelDetail_Load"));
    }
}

void frmArtikelDetail::InitDialog()
{
    const platform::ui::WindowUpdateLock lock(this);
    // Both stay empty when there is no company row or reading fails, and the two settings then
    // default in opposite directions: net prices, and a stock field that can be edited.
    ado::Variant vkBrutto;
    ado::Variant enabledBestand;
    PassOver([&] {
        if (gFirmenDaten && !gFirmenDaten->Eof()) {
            vkBrutto = stored(*gFirmenDaten, "VKBrutto");
            enabledBestand = stored(*gFirmenDaten, "EnabledBestand");
        }
    });
    // Exactly 1 means that sales prices are shown and typed as gross. They are stored net in
    // either case: price() in LoadArtikelDaten and netPrice() do the conversion.
    m_brutto = !vkBrutto.isNull() && !vkBrutto.isEmpty() && vkBrutto.toDouble() == 1.0;
    const QString basis = m_brutto ? QStringLiteral("INFO: Alle VK Preise werden in Brutto gepflegt.")
                                   : QStringLiteral("INFO: Alle VK Preise werden in Netto gepflegt.");
    PassOver([&] {
        m_preisInfo->setText(QStringLiteral("Hinterlegen Sie bis zu 3 verschiedene VK Preise, die Sie dann Ihren "
                                            "Kunden zuweisen können\r\n\r\n\r\n")
                             + basis);
    });
    PassOver([&] {
        m_pfandInfo->setText(
            QStringLiteral("Aktivieren Sie die Pfandberechnung, um bspw. für diesen Artikel automatisch einen Pfandwert "
                           "zu buchen.\r\nIm Feld Bezeichnung legen Sie fest, welcher Text auf dem Kassenbon "
                           "erscheinen soll (z.B. Pfand...)\r\n\r\n")
            + basis);
    });
    if (gColor) {
        PassOver([this] {
            m_pane->setHeaderBackColor(gColor->TitleBackColor());
            m_pane->setForeColor(gColor->ForeColor());
            m_pane->setBackColor(gColor->PanelBackColor());
        });
        // Strips, boxes, fields and buttons are coloured one by one, each in a PassOver of its
        // own, so that a failure at one control does not leave the rest uncoloured.
        for (platform::ui::TabStrip *strip : {m_tabData, m_register}) {
            PassOver([strip] {
                strip->setBackColor(gColor->PanelBackColor());
                strip->setBackColor2(gColor->PanelBackColor());
                strip->setForeColor(gColor->ButtonForeColor());
            });
        }
        for (QCheckBox *box : checkBoxes()) {
            PassOver([box] {
                platform::ui::SetBackColor(box, gColor->PanelBackColor());
                platform::ui::SetForeColor(box, gColor->ButtonForeColor());
            });
        }
        const QList<CaptionEdit *> general{m_ean,     m_plu,     m_warenGruppe, m_bezeichnung, m_langText,
                                           m_zusatz1, m_zusatz2, m_zusatz3,     m_menge,       m_einheit,
                                           m_veEinheit, m_veMenge, m_fileName};
        QList<CaptionEdit *> all = textFields();
        all << m_fileName << m_soll << m_ist;
        for (CaptionEdit *text : all)
            PassOver([&] { gColor->SetSevEingabeColor(text, 3, general.contains(text)); });
        for (platform::ui::Button *button : {m_kelvane, m_ok, m_new, m_cancel, m_scanCodeAdd, m_scanCodeDelete})
            PassOver([button] { button->setBackColor(gColor->PanelBackColor()); });
        PassOver([this] {
            platform::ui::SetBackColor(m_scanCodes, gColor->PanelBackColor());
            platform::ui::SetForeColor(m_scanCodes, gColor->ButtonForeColor());
        });
    }
    m_kelvane->hide();
    // Only a stored 0 locks the stock field. Saving still works then: the field is untouched, so
    // numberOf gives back the stored stock and no stock movement is logged.
    const bool bestandFrei = enabledBestand.isNull() || enabledBestand.isEmpty() || enabledBestand.toDouble() != 0.0;
    m_istBestand->setEnabled(bestandFrei);
    m_istBestand->setDecimals(4);
}

namespace {

// Fills a suggestion list afresh from the first column of sql; a failure ends the filling
// silently with what was added so far. Null and empty values add no entry.
void fillList(CaptionEdit *box, const QString &sql)
{
    // Emptied first, since cmdNew_Click fills the unit and group lists a second time and the
    // entries would otherwise appear twice.
    box->ClearList();
    PassOver([&] {
        const auto rs = gConnection->Execute(sql);
        while (rs && !rs->Eof()) {
            const ado::Variant value = rs->Fields(0).Value();
            if (!value.isNull() && !value.isEmpty() && !value.toString().isEmpty())
                box->AddItem(value.toString());
            rs->MoveNext();
        }
    });
}

} // namespace

void frmArtikelDetail::LoadWarenGruppenListe()
{
    // The group names come from the tree of the article window when the dialog was opened on its
    // behalf and the window can be found. In all other cases they are the groups that articles in
    // the database carry.
    ArtikelFenster *window = gArtikelDetail.bArtikelWindow ? ArtikelFenster::Find() : nullptr;
    if (!window) {
        fillList(m_warenGruppe,
                 QStringLiteral("SELECT WarenGruppe FROM tbArtikel GROUP BY WarenGruppe ORDER BY WarenGruppe ASC;"));
        return;
    }
    m_warenGruppe->ClearList();
    PassOver([&] {
        for (const QString &gruppe : window->WarenGruppenNodes())
            m_warenGruppe->AddItem(gruppe);
    });
}

void frmArtikelDetail::LoadEinheitListe()
{
    fillList(m_einheit, QStringLiteral("SELECT Einheit FROM tbArtikel GROUP BY Einheit ORDER BY Einheit ASC;"));
}

void frmArtikelDetail::LoadVEEinheitListe()
{
    fillList(m_veEinheit, QStringLiteral("SELECT VEEinheit FROM tbArtikel GROUP BY VEEinheit ORDER BY VEEinheit ASC;"));
}

void frmArtikelDetail::LoadPfandBezeichnungListe()
{
    // The condition drops Null as well as empty texts, because a comparison with Null is not true
    // in SQL.
    fillList(m_pfandBezeichnung, QStringLiteral("SELECT PfandBezeichnung FROM tbArtikel WHERE PfandBezeichnung <> '' "
                                                "GROUP BY PfandBezeichnung ORDER BY PfandBezeichnung ASC;"));
}

void frmArtikelDetail::LoadScanCodes()
{
    m_scanCodes->clear();
    PassOver([this] {
        const ado::Variant codes = stored(*gArtikelDetail.RS, "ScanCodes");
        // Splitting an empty text would give one empty entry, not an empty list, so it is caught
        // before.
        if (codes.isNull() || codes.isEmpty() || codes.toString().isEmpty())
            return;
        // One column holds all codes joined by "#": "11111111#22222222" gives two entries.
        // GetScanCodes is the way back and turns an empty list into an empty text.
        m_scanCodes->addItems(codes.toString().split(QLatin1Char('#')));
        // Selecting an entry gives the delete button a row to work on at once.
        m_scanCodes->setCurrentRow(0);
    });
}

QString frmArtikelDetail::GetScanCodes() const
{
    QStringList codes;
    for (int row = 0; row < m_scanCodes->count(); ++row)
        codes << m_scanCodes->item(row)->text();
    return codes.join(QLatin1Char('#'));
}

bool frmArtikelDetail::LoadArtikelDaten()
{
    try {
        LoadWarenGruppenListe();
        LoadEinheitListe();
        LoadVEEinheitListe();
        LoadPfandBezeichnungListe();

        // bCopy goes before Mode when loading. SaveArtikel looks at Mode alone, so a copy has to
        // come with Mode -1 to be added as a row of its own and not written over the article it
        // was copied from.
        const bool copy = gArtikelDetail.bCopy;
        const bool isNew = !copy && gArtikelDetail.Mode == -1;
        const bool edit = !copy && !isNew;
        // The number of an existing article stays fixed: SaveArtikel writes the EAN column for new
        // rows only, and the protocol rows refer to it.
        m_ean->setLocked(edit);
        m_ean->setShowButton(!edit);
        m_loaded.clear();

        // A new article needs nothing from the recordset, so this branch returns before RS is
        // looked at.
        if (isNew) {
            clearForNew();
            return true;
        }

        const std::shared_ptr<ado::Recordset> &rs = gArtikelDetail.RS;
        // Caught at the end of this method, reported there and turned into false.
        if (!rs)
            throw platform::Error(91, Source, QStringLiteral("Objektvariable nicht festgelegt"));
        const auto text = [&rs](CaptionEdit *field, const char *column, const QString &fallback = QString()) {
            field->setText(orDefault(stored(*rs, column), fallback).toString());
        };
        const auto number = [&rs](CaptionEdit *field, const char *column, double fallback) {
            field->setValue(orDefault(stored(*rs, column), fallback).toDouble());
        };
        // Both rates are read before any price, since showing a gross price needs its rate. A
        // missing rate counts as the full rate.
        const double steuerSatz = orDefault(stored(*rs, "SteuerSatz"), gFullSteuerSatz).toDouble();
        const double pfandSteuerSatz = orDefault(stored(*rs, "PfandSteuerSatz"), gFullSteuerSatz).toDouble();
        // Turns the stored net price into what the field shows: net 10.00 at a rate of 19 appears
        // as 11.90 in gross mode and as 10.00 in net mode.
        const auto price = [&](CaptionEdit *field, const char *column, double rate) {
            const double net = orDefault(stored(*rs, column), 0.0).toDouble();
            field->setValue(m_brutto ? net * (1.0 + rate / 100.0) : net);
        };

        // A copy opens without a number and without scan codes, because both identify the original
        // article; the user has to supply a new EAN before saving.
        m_ean->setText(edit ? orDefault(stored(*rs, "EAN"), QString()).toString() : QString());
        if (edit)
            LoadScanCodes();
        else
            m_scanCodes->clear();
        text(m_plu, "PLU");
        text(m_warenGruppe, "WarenGruppe", StandardWarenGruppe);
        text(m_bezeichnung, "Bezeichnung");
        text(m_langText, "LangText");
        text(m_zusatz1, "Zusatz1");
        text(m_zusatz2, "Zusatz2");
        text(m_zusatz3, "Zusatz3");
        text(m_fileName, "FileName");
        text(m_pfandBezeichnung, "PfandBezeichnung");
        // The fallback is 1, not 0, for the two quantities, as SaveArtikel refuses a quantity that
        // is not above 0.
        number(m_menge, "Menge", 1);
        number(m_veMenge, "VEMenge", 1);
        text(m_einheit, "Einheit", Stueck);
        text(m_veEinheit, "VEEinheit", Stueck);
        m_steuerSatz->setValue(steuerSatz);
        m_pfandSteuerSatz->setValue(pfandSteuerSatz);
        number(m_ekPreis, "EKPreis", 0);
        text(m_konto, "Konto", QStringLiteral("0"));
        text(m_pfandKonto, "PfandKonto", QStringLiteral("0"));
        number(m_sollBestand, "SollBestand", 0);
        price(m_vkPreis1, "VKPreis1", steuerSatz);
        price(m_vkPreis2, "VKPreis2", steuerSatz);
        price(m_vkPreis3, "VKPreis3", steuerSatz);
        price(m_pfandVKPreis, "PfandVKPreis", pfandSteuerSatz);
        if (edit)
            number(m_istBestand, "IstBestand", 0);
        else
            m_istBestand->setValue(0.0);
        const auto flag = [&rs](QCheckBox *box, const char *column) { box->setChecked(isTrue(stored(*rs, column))); };
        flag(m_isLager, "IsLager");
        flag(m_isRabatt, "IsRabatt");
        flag(m_isNegativBuchung, "IsNegativBuchung");
        flag(m_isPreisAngabe, "IsPreisAngabe");
        flag(m_isSNAngabe, "IsSNAngabe");
        flag(m_isPfand, "IsPfand");
        flag(m_isWiegeWare, "IsWiegeWare");
        // Has to come last, when every field holds its final text; a text set later would look
        // like an entry by the user.
        remember(rs);
        return true;
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelDetail.LoadArtikelDaten"));
        return false;
    }
}

// Keeps, for each number field, the text shown and the value behind it. Without this, saving an
// unchanged article could alter its prices: net 8.4034 at 19 shows as 10.00 gross, and 10.00 /
// 1.19 would come back as 8.40336.
void frmArtikelDetail::remember(const std::shared_ptr<ado::Recordset> &rs)
{
    m_loaded.clear();
    // These are the fields that saving reads through numberOf or netPrice, or checks with
    // untouched. One that is not listed counts as typed, and its rounded display would be stored.
    const std::pair<CaptionEdit *, const char *> fields[] = {
        {m_menge, "Menge"},           {m_veMenge, "VEMenge"},         {m_steuerSatz, "SteuerSatz"},
        {m_pfandSteuerSatz, "PfandSteuerSatz"}, {m_ekPreis, "EKPreis"}, {m_sollBestand, "SollBestand"},
        {m_istBestand, "IstBestand"}, {m_vkPreis1, "VKPreis1"},       {m_vkPreis2, "VKPreis2"},
        {m_vkPreis3, "VKPreis3"},     {m_pfandVKPreis, "PfandVKPreis"},
    };
    const bool copy = gArtikelDetail.bCopy;
    const QList<const CaptionEdit *> prices{m_vkPreis1, m_vkPreis2, m_vkPreis3, m_pfandVKPreis, m_ekPreis};
    for (const auto &[field, column] : fields) {
        // A copy starts at stock 0: nothing stored stands behind its stock field.
        if (copy && field == m_istBestand)
            continue;
        // A price column may hold Null (no price), written back as such while untouched; other
        // Null columns open with their defaults, which a save stores.
        const ado::Variant value = stored(*rs, column);
        // Example: a Null Menge is shown as 1 and not entered here, so saving stores 1. A Null
        // VKPreis1 is shown as 0 but is entered, so it stays Null until someone changes it.
        if (prices.contains(field) || (!value.isNull() && !value.isEmpty()))
            m_loaded.insert(field, Loaded{field->text(), value});
    }
}

// Compares texts and does not track edits, so an entry changed and then typed back counts as
// untouched. A field without an entry in m_loaded counts as changed, which covers every field of a
// new article.
bool frmArtikelDetail::untouched(const CaptionEdit *field) const
{
    const auto found = m_loaded.constFind(field);
    return found != m_loaded.cend() && found->text == field->text();
}

// The stored number with all its digits if the field was left alone, otherwise what the user
// typed. A target stock of 1.3333 is displayed as 1.33 but still read as 1.3333.
double frmArtikelDetail::numberOf(const CaptionEdit *field) const
{
    if (!untouched(field))
        return numberIn(field);
    const ado::Variant value = m_loaded.value(field).stored;
    return value.isNull() || value.isEmpty() ? 0.0 : value.toDouble();
}

// The price to store, always net. An untouched price goes back as stored, Null included. In gross
// mode the rate must be untouched too, because the gross price is what stays when the rate
// changes: 11.90 is net 10.00 at 19 but about 11.12 at 7.
ado::Variant frmArtikelDetail::netPrice(const CaptionEdit *price, const CaptionEdit *rateField, double rate) const
{
    if (untouched(price) && (!m_brutto || untouched(rateField)))
        return m_loaded.value(price).stored;
    const double value = numberIn(price);
    return m_brutto ? value / (1.0 + rate / 100.0) : value;
}

void frmArtikelDetail::setEKPreisField(const QString &ean)
{
    // From two suppliers on, the purchase price is an average of their prices and not an entry.
    // The field is disabled then, and SaveArtikel takes that as the sign to leave EKPreis alone.
    const bool average = mdlDezuzorurodu50::GetLieferantenCount(ean) >= 2;
    m_ekPreis->setCaption(average ? QStringLiteral("Ø EK Preis Netto je VE") : QStringLiteral("EK Preis Netto je VE"));
    m_ekPreis->setEnabled(!average);
}

// Sets every field to the start values of a new article. It serves the first load as well as "save
// and new", so it must also clear whatever the previous article left behind.
void frmArtikelDetail::clearForNew()
{
    for (CaptionEdit *text : {m_plu, m_bezeichnung, m_langText, m_zusatz1, m_zusatz2, m_zusatz3, m_fileName,
                              m_pfandBezeichnung})
        text->setText(QString());
    m_menge->setValue(1.0);
    m_veMenge->setValue(1.0);
    m_einheit->setText(Stueck);
    m_veEinheit->setText(Stueck);
    m_steuerSatz->setValue(gFullSteuerSatz);
    m_pfandSteuerSatz->setValue(gFullSteuerSatz);
    for (CaptionEdit *number : {m_ekPreis, m_vkPreis1, m_vkPreis2, m_vkPreis3, m_sollBestand, m_istBestand,
                                m_pfandVKPreis})
        number->setValue(0.0);
    m_konto->setText(QStringLiteral("0"));
    m_pfandKonto->setText(QStringLiteral("0"));
    for (QCheckBox *box : checkBoxes())
        box->setChecked(false);
    // A new article keeps stock, the first one of the dialog as every next one.
    m_isLager->setChecked(true);
    m_scanCodes->clear();
    // Otherwise a number typed for the new article that happens to look like the previous one's
    // would be saved with the previous article's hidden digits.
    m_loaded.clear();
    // The caller may propose a number through gArtikelDetail.EAN, and the group selected in the
    // article window's tree is taken over. Without that window the group starts empty.
    m_ean->setText(gArtikelDetail.EAN);
    ArtikelFenster *window = gArtikelDetail.bArtikelWindow ? ArtikelFenster::Find() : nullptr;
    m_warenGruppe->setText(window ? window->SelectedWarenGruppe() : QString());
}

// ---- Packaging and stock displays ----------------------------------------------------------

void frmArtikelDetail::sevEinheit_Change()
{
    // VEMenge tells how many Einheit one package holds, so that unit belongs beside it.
    m_veMenge->setUnitText(m_einheit->text());
}

void frmArtikelDetail::sevVEEinheit_Change()
{
    // Target and actual stock are counted in packages and carry the package's unit. The displays
    // are worked out again because their visibility depends on this unit.
    m_sollBestand->setUnitText(m_veEinheit->text());
    m_istBestand->setUnitText(m_veEinheit->text());
    recalcStock();
}

void frmArtikelDetail::sevVEMenge_Change()
{
    m_soll->setUnitText(m_einheit->text());
    m_ist->setUnitText(m_einheit->text());
    recalcStock();
}

namespace {

// product of two fields into a display; empty while either holds no number.
void showProduct(CaptionEdit *display, const CaptionEdit *a, const CaptionEdit *b)
{
    const ado::Variant x = a->value();
    const ado::Variant y = b->value();
    if (x.isNull() || y.isNull())
        display->setText(QString());
    else
        display->setValue(x.toDouble() * y.toDouble());
}

} // namespace

void frmArtikelDetail::sevSollBestand_Change()
{
    // Changing a stock figure alters its own product alone. Whether the displays are visible does
    // not depend on it, so recalcStock is not needed here or in sevIstBestand_Change.
    m_soll->setUnitText(m_einheit->text());
    showProduct(m_soll, m_veMenge, m_sollBestand);
}

void frmArtikelDetail::sevIstBestand_Change()
{
    m_ist->setUnitText(m_einheit->text());
    showProduct(m_ist, m_veMenge, m_istBestand);
}

// Packages times content: with a VEMenge of 6 and a target stock of 4 the display shows 24.
void frmArtikelDetail::recalcStock()
{
    showProduct(m_soll, m_veMenge, m_sollBestand);
    showProduct(m_ist, m_veMenge, m_istBestand);
    // The displays appear only when they add something. With the same unit and the same quantity
    // on both sides, such as 1 Stück and 1 Stück, they are hidden; a package of 6 Stück against a
    // Menge of 1 shows them.
    const bool shown = m_veEinheit->text() != m_einheit->text() || numberIn(m_veMenge) != numberIn(m_menge);
    m_soll->setVisible(shown);
    m_ist->setVisible(shown);
}

// ---- Article number ---------------------------------------------------------------------------

bool frmArtikelDetail::ArtikelExists(const QString &ean)
{
    // A query that fails also leaves this false. That is acceptable for the early hint in
    // sevEAN_KeyPress, because SaveArtikel counts again and does report its errors.
    bool found = false;
    PassOver([&] {
        const auto rs = gConnection->Execute(QStringLiteral("SELECT EAN FROM tbArtikel WHERE EAN=?;"), {ean});
        found = rs && !rs->Eof();
    });
    return found;
}

void frmArtikelDetail::sevEAN_KeyPress(int &keyAscii)
{
    // 13 is the Enter key. Other keys, and Enter while an existing article is edited, pass through
    // unchecked.
    if (keyAscii != 13 || gArtikelDetail.Mode != -1)
        return;
    PassOver([&] {
        const QString number = m_ean->text().trimmed();
        // Setting the key to 0 swallows Enter for anything but a valid EAN-13 or EAN-8. This does
        // not forbid house numbers such as "1": SaveArtikel does not ask for a check digit.
        if (!mdlDezuzorurodu50::CheckEAN13(number) && !mdlDezuzorurodu50::CheckEAN8(number)) {
            keyAscii = 0;
            return;
        }
        if (ArtikelExists(number)) {
            // The key is cleared before the message opens; the field is then emptied and focused
            // for the next number. A valid EAN not yet in use lets Enter through.
            keyAscii = 0;
            information(QStringLiteral("Dieser Artikel ist bereits im im Artikelstamm angelegt."));
            m_ean->setText(QString());
            m_ean->SetFocus();
        }
    });
}

// Proposes the greatest number in use plus one. From "0042", "99", "A7" and "1e3" the last two are
// passed over, "0042" counts as 42, and the proposal is "100".
void frmArtikelDetail::sevEAN_ButtonClick(bool &handled)
{
    handled = true;
    try {
        // Only EANs made of digits take part, compared as whole numbers of any length: a
        // database's own numeric test would let "1,5" or "1e3" in and lose digits past 15.
        const auto rs = gConnection->Execute(QStringLiteral("SELECT EAN FROM tbArtikel;"));
        QString greatest;
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            const QString text = mdlDezuzorurodu50::TextOf(rs->Fields(0).Value());
            // Tests for 0 to 9 directly, since QChar::isDigit also accepts the digits of other
            // scripts, which greaterNumber and plusOne cannot work with.
            const bool digits = !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
                return c >= QLatin1Char('0') && c <= QLatin1Char('9');
            });
            if (!digits)
                continue;
            const QString ean = withoutLeadingZeros(text);
            if (greatest.isEmpty() || greaterNumber(ean, greatest))
                greatest = ean;
        }
        // Without a number to build on, counting starts at 1. The proposal is not reserved:
        // another workstation can take it first, and SaveArtikel then refuses it.
        m_ean->setText(greatest.isEmpty() ? QStringLiteral("1") : plusOne(greatest));
        m_plu->SetFocus();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelDetail.sevEAN_ButtonClick"));
    }
}

void frmArtikelDetail::sevFileName_ButtonClick(bool &handled)
{
    handled = true;
    try {
        frmMDIMain *main = frmMDIMain::instance();
        m_fileName->setText(
            mdlDezuzorurodu50::ChoosePictureIntoFolder(main ? &main->mainDlg() : nullptr, gPictureArtikelPath));
    } catch (const platform::Error &e) {
        // Cancelling the file dialog arrives as an error with this number. The text was not set in
        // that case, so the former picture name stays, and there is nothing to report.
        if (e.number() == platform::ui::CommonDialog::CancelErrorNumber)
            return;
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelDetail.sevFileName_ButtonClick"));
    }
}

// ---- Scan codes -----------------------------------------------------------------------------

void frmArtikelDetail::cmdScanCodeAdd_Click()
{
    try {
        // Fills the shared input record completely before the dialog opens; with bOK false at the
        // start, closing the box without confirming adds nothing.
        gInputBox.Caption = QStringLiteral("Scan Code");
        gInputBox.Title = QStringLiteral("Neuen Scan Code hinzufügen");
        gInputBox.Description =
            QStringLiteral("Bitte geben Sie den neuen Scan Code ein und bestätigen Sie Ihre Eingabe.");
        gInputBox.FieldCaption = QStringLiteral("Scan Code");
        gInputBox.InputType = 0;
        gInputBox.Value = QString();
        gInputBox.bOK = false;
        frmMDIMain *main = frmMDIMain::instance();
        frmInputBox(main ? static_cast<QWidget *>(main) : this).exec();
        if (!gInputBox.bOK)
            return;
        const QString code = mdlDezuzorurodu50::TextOf(gInputBox.Value);
        // Measured on the text as entered: a code of 7 characters is turned away, one of 8 is
        // accepted.
        if (code.size() < 8) {
            information(QStringLiteral(
                "Sie haben einen ungültigen Scancode eingegeben. Diese muss aus mindestens 8 Zeichen bestehen."));
            return;
        }
        // The list is stored joined by "#": such a code would come back as two.
        if (code.contains(QLatin1Char('#'))) {
            information(QStringLiteral("Ein Scancode darf das Zeichen '#' nicht enthalten."));
            return;
        }
        // The code is in the list but not yet in the database; SaveArtikel stores the whole list,
        // and cancelling the dialog drops it.
        m_scanCodes->addItem(code);
        m_scanCodes->setCurrentRow(m_scanCodes->count() - 1);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelDetail.cmdScanCodeAdd_Click"));
    }
}

void frmArtikelDetail::cmdScanCodeDelete_Click()
{
    PassOver([this] {
        if (platform::ui::MsgBox(QStringLiteral("Möchten Sie den aktuellen Scan Code wirklich löschen?"),
                                 platform::ui::vbYesNo | platform::ui::vbQuestion, MessageTitle)
            != platform::ui::vbYes)
            return;
        const int row = m_scanCodes->currentRow();
        if (row < 0)
            return;
        // takeItem hands the entry over to the caller, so it has to be deleted here.
        delete m_scanCodes->takeItem(row);
        // Goes back to the first entry so that the next deletion has a current row; with the list
        // empty there is none, and the row test above ends the attempt.
        if (m_scanCodes->count() > 0)
            m_scanCodes->setCurrentRow(0);
    });
}

// ---- Save -----------------------------------------------------------------------------------

bool frmArtikelDetail::SaveArtikel()
{
    // Declared ahead of the try block because the catch below needs recordset, mode and number to
    // restore the former state. A return of true means everything is committed, false that the
    // user has been told why not.
    const std::shared_ptr<ado::Recordset> rs = gArtikelDetail.RS;
    const bool isNew = gArtikelDetail.Mode == -1;
    const QString ean = m_ean->text();
    // The row current before the save, to stand on again when the save is taken back.
    QString currentEan;
    try {
        if (!rs)
            throw platform::Error(91, Source, QStringLiteral("Objektvariable nicht festgelegt"));
        // Shows the message, puts the focus on the field and gives the false that SaveArtikel
        // returns. All these checks run before the transaction begins, so no lock is held while a
        // message waits for the user.
        const auto refuse = [](CaptionEdit *field, const QString &message) {
            information(message);
            field->SetFocus();
            return false;
        };
        const QString trimmedEan = ean.trimmed();
        // A number worth zero counts as missing, so "0" and "000" are refused like an empty field.
        // The conversion runs only after the text has proved numeric.
        if (trimmedEan.isEmpty() || (GermanFormat::IsNumeric(trimmedEan) && GermanFormat::CDbl(trimmedEan) == 0.0))
            return refuse(m_ean, QStringLiteral("Sie müssen eine EAN / Artikel-Nr. vergeben.\r\n\r\n") + NummerHinweis);
        if (isNew) {
            // Asked for new articles only; an existing one would always find itself.
            const auto count =
                gConnection->Execute(QStringLiteral("SELECT COUNT(*) AS Anzahl FROM tbArtikel WHERE EAN=?;"), {ean});
            if (count && !count->Eof() && count->Fields(0).Value().toLongLong() > 0) {
                return refuse(m_ean, QStringLiteral("Diese EAN / Artikel-Nr. ist bereits einem anderen Artikel "
                                                    "zugeordnet.\r\n\r\n")
                                         + NummerHinweis);
            }
        }
        if (m_bezeichnung->text().trimmed().isEmpty())
            return refuse(m_bezeichnung, QStringLiteral("Sie müssen eine Bezeichnung für diesen Artikel eingeben."));
        if (m_warenGruppe->text().trimmed().isEmpty())
            return refuse(m_warenGruppe, QStringLiteral("Sie müssen eine Warengruppe für diesen Artikel eingeben."));
        // Written as "not above 0", which covers an empty field, 0 and negative numbers in one
        // test.
        if (!(numberIn(m_menge) > 0))
            return refuse(m_menge, QStringLiteral("Sie müssen eine gültige Menge für diesen Artikel eingeben."));
        if (m_einheit->text().trimmed().isEmpty())
            return refuse(m_einheit, QStringLiteral("Sie müssen eine Einheit für diesen Artikel eingeben."));
        if (!(numberIn(m_veMenge) > 0)) {
            return refuse(m_veMenge,
                          QStringLiteral("Sie müssen eine gültige Menge für die Verpackungseinheit eingeben."));
        }
        if (m_veEinheit->text().trimmed().isEmpty()) {
            return refuse(m_veEinheit,
                          QStringLiteral("Sie müssen eine Verpackungseinheit für diesen Artikel eingeben."));
        }

        const QString scanCodes = GetScanCodes();
        // The old figures must be taken before the first write, because the writes below change
        // the fields of the same recordset. For a new article the stock counts from 0, so one
        // entered with 5 is logged as an addition of 5.
        double oldBestand = 0;
        Currency oldEK, oldVK1, oldVK2, oldVK3;
        if (!rs->Eof() && !rs->Bof())
            currentEan = mdlDezuzorurodu50::TextOf(stored(*rs, "EAN"));
        if (!isNew) {
            const auto old = [&rs](const char *column) {
                return mdlDezuzorurodu50::GetFieldValue(rs->Fields(QString::fromLatin1(column))).toDouble();
            };
            oldBestand = old("IstBestand");
            oldEK = money(old("EKPreis"));
            oldVK1 = money(old("VKPreis1"));
            oldVK2 = money(old("VKPreis2"));
            oldVK3 = money(old("VKPreis3"));
        }
        const double newBestand = numberOf(m_istBestand);

        // The article row, its supplier purchase price and its protocol rows land together.
        ado::TransactionGuard transaction(*gConnection);
        if (isNew) {
            rs->AddNew();
            rs->Fields(QStringLiteral("EAN")) = ean;
        }
        // Fills the columns of the current or newly added row; rs->Update() below sends them to
        // the database together.
        const auto write = [&rs](const char *column, const ado::Variant &value) {
            rs->Fields(QString::fromLatin1(column)) = value;
        };
        // The rate determined here serves three times, for its own column, for the net prices and
        // for the price protocol, so that they agree.
        const double steuerSatz = numberOf(m_steuerSatz);
        const double pfandSteuerSatz = numberOf(m_pfandSteuerSatz);
        write("PLU", m_plu->text().trimmed());
        write("WarenGruppe", m_warenGruppe->text().trimmed().remove(QLatin1Char('\'')));
        write("Bezeichnung", m_bezeichnung->text().trimmed());
        write("LangText", m_langText->text().trimmed());
        write("Zusatz1", m_zusatz1->text().trimmed());
        write("Zusatz2", m_zusatz2->text().trimmed());
        write("Zusatz3", m_zusatz3->text().trimmed());
        write("Menge", numberOf(m_menge));
        write("Einheit", m_einheit->text().trimmed());
        write("VEMenge", numberOf(m_veMenge));
        write("VEEinheit", m_veEinheit->text().trimmed());
        write("FileName", m_fileName->text().trimmed());
        write("SteuerSatz", steuerSatz);
        write("VKPreis1", netPrice(m_vkPreis1, m_steuerSatz, steuerSatz));
        write("VKPreis2", netPrice(m_vkPreis2, m_steuerSatz, steuerSatz));
        write("VKPreis3", netPrice(m_vkPreis3, m_steuerSatz, steuerSatz));
        // A disabled field means an averaged purchase price, and the column is then left out of
        // the save.
        if (m_ekPreis->isEnabled()) {
            // A price left as loaded is written back as stored, and is no new price for the
            // supplier row either.
            const bool ekTyped = !untouched(m_ekPreis);
            write("EKPreis", ekTyped ? ado::Variant(numberIn(m_ekPreis)) : m_loaded.value(m_ekPreis).stored);
            // A price that was typed is passed on to the supplier as well. If that fails, the
            // exception takes the article row back with it.
            if (ekTyped && !mdlDezuzorurodu50::SetLieferantEKPreis(ean, money(numberIn(m_ekPreis))))
                throw platform::Error(3146, Source, QStringLiteral("Der Lieferantenpreis konnte nicht gespeichert werden."));
        }
        write("Konto", m_konto->text());
        write("SollBestand", numberOf(m_sollBestand));
        write("IstBestand", newBestand);
        write("IsPfand", m_isPfand->isChecked());
        write("PfandBezeichnung", m_pfandBezeichnung->text().trimmed());
        write("PfandSteuerSatz", pfandSteuerSatz);
        write("PfandVKPreis", netPrice(m_pfandVKPreis, m_pfandSteuerSatz, pfandSteuerSatz));
        write("PfandKonto", m_pfandKonto->text());
        write("IsLager", m_isLager->isChecked());
        write("IsRabatt", m_isRabatt->isChecked());
        write("IsNegativBuchung", m_isNegativBuchung->isChecked());
        write("IsPreisAngabe", m_isPreisAngabe->isChecked());
        write("IsSNAngabe", m_isSNAngabe->isChecked());
        write("IsWiegeWare", m_isWiegeWare->isChecked());
        write("ScanCodes", scanCodes);
        rs->Update();

        // An untouched stock field returns the stored number itself, so the rounding of the
        // display cannot cause a movement that did not happen.
        if (newBestand != oldBestand) {
            const bool zugang = newBestand > oldBestand;
            // The quantity is always positive and the text carries the direction: from 10 to 7
            // gives "Lagerkorrektur Abgang" with 3, then 10 and 7 as stock before and after.
            if (!mdlDezuzorurodu50::AddLagerProtokoll(
                    Modul, zugang ? QStringLiteral("Lagerkorrektur Zugang") : QStringLiteral("Lagerkorrektur Abgang"),
                    ean, zugang ? newBestand - oldBestand : oldBestand - newBestand, m_einheit->text(), oldBestand,
                    newBestand)) {
                throw platform::Error(3146, Source, QStringLiteral("Das Lagerprotokoll konnte nicht geschrieben werden."));
            }
        }
        // Read from the recordset after Update, so that the protocol names the net prices as
        // written and not the gross figures on the screen.
        const auto now = [&rs](const char *column) {
            return money(mdlDezuzorurodu50::GetFieldValue(rs->Fields(QString::fromLatin1(column))).toDouble());
        };
        const Currency ek = now("EKPreis");
        const Currency vk1 = now("VKPreis1");
        const Currency vk2 = now("VKPreis2");
        const Currency vk3 = now("VKPreis3");
        // One changed price is enough for a protocol row, and the row then carries all four pairs
        // of old and new.
        if (ek != oldEK || vk1 != oldVK1 || vk2 != oldVK2 || vk3 != oldVK3) {
            if (!mdlDezuzorurodu50::AddPreisProtokoll(Modul, ean, oldEK, ek, oldVK1, vk1, oldVK2, vk2, oldVK3, vk3,
                                                      steuerSatz)) {
                throw platform::Error(3146, Source, QStringLiteral("Das Preisprotokoll konnte nicht geschrieben werden."));
            }
        }
        transaction.commit();
        // What was just saved becomes the new reference for untouched and numberOf, so that saving
        // again would not count the same entries as changes.
        remember(rs);
        return true;
    } catch (const platform::Error &e) {
        // Nothing of the save stays: the recordset is read again and stands on the row it stood
        // on before.
        PassOver([&] {
            // The pending edit has to go before the recordset is read again. It has a PassOver of
            // its own so that a failure here does not prevent the reading below. The transaction's
            // guard has already left its scope at this point.
            if (rs && rs->EditMode() != ado::adEditNone)
                rs->CancelUpdate();
        });
        PassOver([&] {
            if (!rs)
                return;
            // The number of a new article is not in the table after a failed save, so the row that
            // was current before is looked up; an edited article is found by its own number.
            const QString back = isNew ? currentEan : ean;
            rs->Requery();
            // An apostrophe inside the number is doubled, since it would otherwise end the quoted
            // text of the search. If the row is gone, the first one becomes current, provided
            // there is one.
            if (!back.isEmpty() && !rs->Find(QStringLiteral("EAN = '%1'").arg(QString(back).replace(
                                       QLatin1Char('\''), QStringLiteral("''"))))) {
                if (rs->RecordCount() > 0)
                    rs->MoveFirst();
            }
        });
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelDetail.SaveArtikel"));
        return false;
    }
}

// ---- Buttons --------------------------------------------------------------------------------

void frmArtikelDetail::refreshArtikelWindow(bool select)
{
    // Brings the article window up to date after a save. With select it moves to the group and to
    // the article, as the dialog is closing; without it the window just shows fresh data while the
    // next article is entered. If the dialog was not opened for that window, nothing happens.
    ArtikelFenster *window = gArtikelDetail.bArtikelWindow ? ArtikelFenster::Find() : nullptr;
    if (!window)
        return;
    // The group as stored: trimmed and without apostrophes.
    const QString gruppe = m_warenGruppe->text().trimmed().remove(QLatin1Char('\''));
    const bool found = window->FindWarenGruppe(gruppe, select);
    if (select) {
        // A group missing from the tree was created by this save, so the tree is asked to refresh
        // before the article is located in it.
        window->LoadWarenGruppen(!found, gruppe);
        window->LocateArtikel(m_ean->text());
    } else if (found) {
        // The rows are read again before the grid is refreshed, so that the grid draws the saved
        // values.
        gArtikelDetail.RS->Requery();
        window->RefreshArtikelGrid();
    } else {
        window->LoadWarenGruppen(true, QString());
    }
}

void frmArtikelDetail::cmdOK_Click()
{
    try {
        // SaveArtikel has already told the user what is wrong. The dialog stays open with all
        // entries.
        if (!SaveArtikel())
            return;
        refreshArtikelWindow(true);
        gArtikelDetail.bOK = true;
        accept();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelDetail.cmdOK_Click"));
    }
}

void frmArtikelDetail::cmdNew_Click()
{
    try {
        if (!SaveArtikel())
            return;
        // Must run before clearForNew, because it takes the group of the saved article from the
        // field that clearForNew overwrites.
        refreshArtikelWindow(false);
        // A unit or group first used by the article just saved is now offered for the next one.
        LoadEinheitListe();
        LoadWarenGruppenListe();
        // From here on the dialog creates articles, even if it was opened to edit or copy one:
        // without Mode -1 the next save would write over the current row.
        gArtikelDetail.Mode = -1;
        gArtikelDetail.bCopy = false;
        m_ean->setEnabled(true);
        // Undoes the lock that editing an existing article puts on the number, and brings back the
        // button that proposes the next one.
        m_ean->setLocked(false);
        m_ean->setShowButton(true);
        // Uses the number that clearForNew is about to put into the field, so the purchase price
        // is not left disabled because the previous article had several suppliers.
        setEKPreisField(gArtikelDetail.EAN);
        clearForNew();
        m_ean->SetFocus();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelDetail.cmdNew_Click"));
    }
}

void frmArtikelDetail::cmdCancel_Click()
{
    // Cancelling drops the entries on screen only; articles already stored through cmdNew_Click
    // remain.
    gArtikelDetail.bOK = false;
    reject();
}
