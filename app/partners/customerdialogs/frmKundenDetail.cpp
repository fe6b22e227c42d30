/*
 * Edits one customer in the recordset that the caller hands over in gKundenDetail.
 * ShowKundenDetail creates the dialog, Form_Load fills lists and fields, and the dialog is shown
 * only if that succeeded. Both save buttons go through SaveKunde, which finishes its checks before
 * it touches the row; cmdOK_Click then closes, while cmdNew_Click clears the fields for another
 * customer. The flags bNew, bCopy and bFromList steer loading and saving, and bOK and KundenNr
 * carry the answer back.
 */
#include "frmKundenDetail.h"

#include "common/DialogRoutines.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "common/PictureFile.h"
#include "common/TouchInput.h"
#include "shell/frmMDIMain.h"

#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <CommonDialog.h>
#include <Connection.h>
#include <Controls.h>
#include <DialogSeam.h>
#include <Error.h>
#include <FeldBreiten.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>
#include <TabStrip.h>
#include <Variant.h>
#include <Windows.h>
#include <WizardPane.h>

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace FeldBreiten = VyxRegeln::FeldBreiten;

// Request and answer in one record: RS_Kunde, bNew, bCopy and bFromList are read here, bLoaded,
// bOK and KundenNr are written. cmdNew_Click also changes bNew and bCopy, so a caller has to set
// them again before each call.
KundenDetailRecord gKundenDetail;

namespace {

using mdlDezuzorurodu50::Internal::PassOver;
using platform::ui::Button;
using platform::ui::CaptionEdit;

const QString MessageTitle = QStringLiteral("Systemmeldung...");
const QString Source = QStringLiteral("frmKundenDetail");
// Added to both refusals that concern the number itself, the missing one and the one already
// taken.
const QString NummerHinweis =
    QStringLiteral("Klicken Sie auf die Schaltfläche neben der Kunden-Nr. um die nächste freie Nummer zu ermitteln.");
// Limits typing in the customer number, BLZ and Konto Nr; SaveKunde still tests the customer
// number's text itself.
const QString Digits = QStringLiteral("0123456789");
// The highest number SaveKunde accepts. It lies below 2147483647, which is what makes the cast to
// qint32 there lossless.
constexpr qint64 HoechsteKundenNr = 999999999;

CaptionEdit *field(QWidget *parent, const char *name, const QString &caption, int maxLength)
{
    return StammblattFrame::AddField(parent, QString::fromLatin1(name), caption, maxLength);
}

// The value of a digits-only number text, leading zeros ignored; nothing beyond 18 digits
// (such a number lies above every limit anyway, see tooLong).
std::optional<qint64> numberValue(const QString &digits)
{
    // Zeros are stripped before the length is judged, so "007" gives 7 and a long run of zeros
    // before a 5 still gives 5. If nothing is left, "000" gives 0 and a blank text gives no value.
    QString value = digits.trimmed();
    while (value.startsWith(QLatin1Char('0')))
        value.remove(0, 1);
    if (value.isEmpty())
        return digits.trimmed().isEmpty() ? std::nullopt : std::optional<qint64>(0);
    // Any 18 digits fit a qint64, whose largest value has 19, so the conversion below cannot
    // overflow.
    if (value.size() > 18)
        return std::nullopt;
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

// QChar::isDigit also accepts the digits of other scripts; the bound of 128 keeps this to 0 to 9.
// A blank text is not a number.
bool isDigits(const QString &text)
{
    const QString trimmed = text.trimmed();
    return !trimmed.isEmpty()
           && std::all_of(trimmed.cbegin(), trimmed.cend(), [](QChar c) { return c.isDigit() && c.unicode() < 128; });
}

// A number field's text as the column takes it; an empty or unreadable text is refused as
// a type mismatch, as the old runtime refused assigning it.
double numberOf(const CaptionEdit *edit)
{
    const std::optional<double> number = GermanFormat::parseDouble(edit->text());
    if (!number)
        throw platform::Error(13, Source, QStringLiteral("Typen unverträglich"));
    return *number;
}

} // namespace

// The widgets belong to their Qt parents; this struct only points to them. A new text field has to
// be entered in several lists: allFields for colouring and clearing, textColumns for loading and
// saving, and one of the two touch lists for its keyboard.
struct frmKundenDetail::Fields
{
    CaptionEdit *kundenNr = nullptr;
    CaptionEdit *anrede = nullptr;
    CaptionEdit *name = nullptr;
    CaptionEdit *vorname = nullptr;
    CaptionEdit *firma = nullptr;
    CaptionEdit *zusatz = nullptr;
    CaptionEdit *ansprechPartner = nullptr;
    CaptionEdit *strasse = nullptr;
    CaptionEdit *plz = nullptr;
    CaptionEdit *ort = nullptr;
    CaptionEdit *land = nullptr;
    CaptionEdit *geburtstag = nullptr;
    CaptionEdit *freiFeld1 = nullptr;
    CaptionEdit *freiFeld2 = nullptr;
    CaptionEdit *freiFeld3 = nullptr;
    CaptionEdit *fileName = nullptr;
    QCheckBox *gesperrt = nullptr;
    CaptionEdit *telefon1 = nullptr;
    CaptionEdit *telefon2 = nullptr;
    CaptionEdit *telefon3 = nullptr;
    CaptionEdit *telefax = nullptr;
    CaptionEdit *email = nullptr;
    CaptionEdit *internet = nullptr;
    CaptionEdit *bankName = nullptr;
    CaptionEdit *blz = nullptr;
    CaptionEdit *kontoNr = nullptr;
    CaptionEdit *iban = nullptr;
    CaptionEdit *bic = nullptr;
    CaptionEdit *ustID = nullptr;
    CaptionEdit *zahlArt = nullptr;
    CaptionEdit *preisGruppe = nullptr;
    CaptionEdit *rabatt = nullptr;
    CaptionEdit *zahlZiel = nullptr;
    QCheckBox *steuerBar = nullptr;
    QLabel *steuerFrei = nullptr;

    // The six fields that take the numeric keypad, then the 22 of the text keyboard.
    QList<CaptionEdit *> numericFields() const { return {kundenNr, plz, blz, kontoNr, rabatt, zahlZiel}; }
    // Geburtstag, Kundenbild, Zahlart and Preisgruppe are in neither touch list, so the touch
    // button does not serve them.
    QList<CaptionEdit *> textFields() const
    {
        return {anrede,   name,     vorname,  firma,    zusatz, ansprechPartner, strasse,  ort,
                land,     freiFeld1, freiFeld2, freiFeld3, telefon1, telefon2, telefon3, telefax,
                email,    internet, bankName, iban,     bic,    ustID};
    }
    QList<CaptionEdit *> touchFields() const { return numericFields() + textFields(); }
    // The 32 input fields in the table's order.
    QList<CaptionEdit *> allFields() const
    {
        return {kundenNr,  anrede,    name,     vorname,  firma,    zusatz,   ansprechPartner, strasse,
                plz,       ort,       land,     geburtstag, freiFeld1, freiFeld2, freiFeld3,     fileName,
                telefon1,  telefon2,  telefon3, telefax,  email,    internet, bankName,        blz,
                kontoNr,   iban,      bic,      ustID,    zahlArt,  zahlZiel, rabatt,          preisGruppe};
    }
    // The text fields that load and save one text column of the same name.
    std::vector<std::pair<CaptionEdit *, const char *>> textColumns() const
    {
        // The six fields missing here (number, birthday, payment kind, payment term, discount,
        // price group) need a conversion or a list lookup and are handled one by one in
        // LoadKundenDaten and SaveKunde. The column names must match the table's.
        return {{anrede, "Anrede"},     {name, "Name"},         {vorname, "Vorname"},
                {firma, "Firma"},       {zusatz, "Zusatz"},     {ansprechPartner, "AnsprechPartner"},
                {strasse, "Strasse"},   {plz, "PLZ"},           {ort, "Ort"},
                {land, "Land"},         {freiFeld1, "FreiFeld1"}, {freiFeld2, "FreiFeld2"},
                {freiFeld3, "FreiFeld3"}, {fileName, "FileName"}, {telefon1, "Telefon1"},
                {telefon2, "Telefon2"}, {telefon3, "Telefon3"}, {telefax, "Telefax"},
                {email, "EMail"},       {internet, "Internet"}, {bankName, "BankName"},
                {blz, "BLZ"},           {kontoNr, "KontoNr"},   {iban, "IBAN"},
                {bic, "BIC"},           {ustID, "UstID"}};
    }
};

// bLoaded and bOK go in by reference, so ShowModal sees what Form_Load and the buttons write
// later. The last argument is a copy made before the load: when loading fails, the caller gets bOK
// as it stood at the call.
bool ShowKundenDetail(QWidget *owner, const std::function<void(bool)> &listChanged)
{
    return StammblattFrame::ShowModal<frmKundenDetail>(owner, &frmKundenDetail::KundenListChanged, listChanged,
                                                       gKundenDetail.bLoaded, gKundenDetail.bOK, gKundenDetail.bOK);
}

// Only builds and wires the controls; the lists and the customer's data come with Form_Load.
// Fields are created in the order the user walks through them, because Qt's default tab order
// follows creation.
frmKundenDetail::frmKundenDetail(QWidget *owner)
    : StammblattFrame(owner, {QStringLiteral("frmKundenDetail"), QStringLiteral("Kundenstammblatt..."),
                              QStringLiteral("Kundendaten bearbeiten..."),
                              QStringLiteral("Geben Sie die Daten für diesen Kunden ein. Klicken Sie auf den Button neben "
                                             "der Kunden-Nr. um automatisch die nächste freie Kundennummer zu ermitteln.")})
    , m_f(std::make_unique<Fields>())
{
    Fields &f = *m_f;

    QWidget *p = m_pane;
    // The field takes up to 30 digits, far more than a storable number has, so SaveKunde has to
    // judge the value.
    f.kundenNr = field(p, "sevKundenNr", QStringLiteral("Kunden-Nr."), 30);
    f.kundenNr->setAllowedChars(Digits);
    f.kundenNr->setAlignment(2);
    f.kundenNr->setShowButton(true);
    f.anrede = field(p, "sevAnrede", QStringLiteral("Anrede"), 30);
    OfferValues(f.anrede);
    f.name = field(p, "sevName", QStringLiteral("Name"), 50);
    f.vorname = field(p, "sevVorname", QStringLiteral("Vorname"), 50);
    f.firma = field(p, "sevFirma", QStringLiteral("Firma"), 100);
    f.zusatz = field(p, "sevZusatz", QStringLiteral("Zusatz"), 100);
    f.ansprechPartner = field(p, "sevAnsprechPartner", QStringLiteral("Ansprech Partner"), 100);
    f.strasse = field(p, "sevStrasse", QStringLiteral("Strasse"), 100);
    f.plz = field(p, "sevPLZ", QStringLiteral("PLZ"), 10);
    f.ort = field(p, "sevOrt", QStringLiteral("Ort"), 100);
    f.land = field(p, "sevLand", QStringLiteral("Land"), 100);
    OfferValues(f.land);
    f.geburtstag = field(p, "sevGeburtstag", QStringLiteral("Geburtstag"), 10);
    f.geburtstag->setFormat(CaptionEdit::FormatDate);
    f.geburtstag->setShowButton(true);
    f.freiFeld1 = field(p, "sevFreiFeld1", QStringLiteral("Freifeld 1"), 50);
    f.freiFeld2 = field(p, "sevFreiFeld2", QStringLiteral("Freifeld 2"), 50);
    f.freiFeld3 = field(p, "sevFreiFeld3", QStringLiteral("Freifeld 3"), 50);
    f.fileName = field(p, "sevFileName", QStringLiteral("Kundenbild"), 0);
    f.fileName->setFormat(CaptionEdit::FormatFile);
    f.fileName->setShowButton(true);
    f.gesperrt = new QCheckBox(QStringLiteral("Dieser Kunde ist gesperrt"), p);
    f.gesperrt->setObjectName(QStringLiteral("chkIsGesperrt"));

    QVBoxLayout *page = AddPage();
    // The grid is filled by columns: rows 0 to 8 on the left, then rows 0 to 7 on the right.
    auto *main = new QGridLayout;
    main->addWidget(f.kundenNr, 0, 0);
    main->addWidget(f.anrede, 1, 0);
    main->addWidget(f.name, 2, 0);
    main->addWidget(f.vorname, 3, 0);
    main->addWidget(f.firma, 4, 0);
    main->addWidget(f.zusatz, 5, 0);
    main->addWidget(f.ansprechPartner, 6, 0);
    main->addWidget(f.strasse, 7, 0);
    main->addWidget(f.plz, 8, 0);
    main->addWidget(f.ort, 0, 1);
    main->addWidget(f.land, 1, 1);
    main->addWidget(f.geburtstag, 2, 1);
    main->addWidget(f.freiFeld1, 3, 1);
    main->addWidget(f.freiFeld2, 4, 1);
    main->addWidget(f.freiFeld3, 5, 1);
    main->addWidget(f.fileName, 6, 1);
    main->addWidget(f.gesperrt, 7, 1);
    page->addLayout(main);
    auto *line = new QFrame(p);
    line->setObjectName(QStringLiteral("fraLine"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    page->addWidget(line);

    m_register = new platform::ui::TabStrip(p);
    m_register->setObjectName(QStringLiteral("sevRegister"));
    // The keys "Comm" and "Finanz" are compared as text in sevRegister_SelectChanged, and InitForm
    // selects a tab by key, so they change only together.
    QWidget *comm = m_register->AddTab(QStringLiteral("Comm"), QStringLiteral("&Kommunikation"))->page();
    QWidget *finanz = m_register->AddTab(QStringLiteral("Finanz"), QStringLiteral("&Finanzdaten"))->page();
    auto *commLayout = new QGridLayout(comm);
    f.telefon1 = field(comm, "sevTelefon1", QStringLiteral("Telefon 1"), FeldBreiten::Telefon);
    f.telefon2 = field(comm, "sevTelefon2", QStringLiteral("Telefon 2"), FeldBreiten::Telefon);
    f.telefon3 = field(comm, "sevTelefon3", QStringLiteral("Telefon 3"), FeldBreiten::Telefon);
    f.telefax = field(comm, "sevTelefax", QStringLiteral("Telefax"), FeldBreiten::Telefon);
    f.email = field(comm, "sevEMail", QStringLiteral("e-Mail"), 255);
    f.internet = field(comm, "sevInternet", QStringLiteral("Internet"), 255);
    commLayout->addWidget(f.telefon1, 0, 0);
    commLayout->addWidget(f.telefon2, 1, 0);
    commLayout->addWidget(f.telefon3, 2, 0);
    commLayout->addWidget(f.telefax, 0, 1);
    commLayout->addWidget(f.email, 1, 1);
    commLayout->addWidget(f.internet, 2, 1);
    // The empty row 3 takes the spare height and keeps the fields together at the top.
    commLayout->setRowStretch(3, 1);

    auto *finanzLayout = new QGridLayout(finanz);
    f.bankName = field(finanz, "sevBankName", QStringLiteral("Bank"), 100);
    f.blz = field(finanz, "sevBLZ", QStringLiteral("BLZ"), 20);
    f.blz->setAllowedChars(Digits);
    f.kontoNr = field(finanz, "sevKontoNr", QStringLiteral("Konto Nr"), 20);
    f.kontoNr->setAllowedChars(Digits);
    f.iban = field(finanz, "sevIBAN", QStringLiteral("IBAN"), FeldBreiten::IBAN);
    f.bic = field(finanz, "sevBIC", QStringLiteral("BIC"), 30);
    f.ustID = field(finanz, "sevUstID", QStringLiteral("Ust-ID"), 20);
    f.zahlArt = field(finanz, "sevZahlArt", QStringLiteral("Zahlart"), 50);
    // Pick-only is more than looks here: setNewDefaults recognises by this style the two lists it
    // must not blank.
    f.zahlArt->setListStyle(CaptionEdit::ListPickOnly);
    f.zahlArt->setShowButton(true);
    f.preisGruppe = field(finanz, "sevPreisGruppe", QStringLiteral("Preisgruppe"), 0);
    f.preisGruppe->setListStyle(CaptionEdit::ListPickOnly);
    f.preisGruppe->setShowButton(true);
    f.rabatt = field(finanz, "sevRabatt", QStringLiteral("Rabatt"), 4);
    f.rabatt->setFormat(CaptionEdit::FormatNumber);
    f.rabatt->setDecimals(1);
    f.rabatt->setAlignment(1);
    f.zahlZiel = field(finanz, "sevZahlZiel", QStringLiteral("Zahlungsziel"), 3);
    f.zahlZiel->setFormat(CaptionEdit::FormatNumber);
    f.zahlZiel->setDecimals(0);
    f.zahlZiel->setAlignment(1);
    f.steuerBar = new QCheckBox(finanz);
    f.steuerBar->setObjectName(QStringLiteral("chkIsSteuerBar"));
    f.steuerFrei = new QLabel(QStringLiteral("Steuerbare Beträge (Rechnungen werden mit Ust berechnet)"), finanz);
    f.steuerFrei->setObjectName(QStringLiteral("lblIsSteuerFrei"));
    f.steuerFrei->setBuddy(f.steuerBar);
    finanzLayout->addWidget(f.bankName, 0, 0);
    finanzLayout->addWidget(f.blz, 1, 0);
    finanzLayout->addWidget(f.kontoNr, 2, 0);
    finanzLayout->addWidget(f.iban, 3, 0);
    finanzLayout->addWidget(f.bic, 4, 0);
    finanzLayout->addWidget(f.ustID, 0, 1);
    finanzLayout->addWidget(f.zahlArt, 1, 1);
    finanzLayout->addWidget(f.preisGruppe, 2, 1);
    finanzLayout->addWidget(f.rabatt, 3, 1);
    finanzLayout->addWidget(f.zahlZiel, 4, 1);
    auto *steuer = new QHBoxLayout;
    steuer->addWidget(f.steuerBar);
    steuer->addWidget(f.steuerFrei, 1);
    finanzLayout->addLayout(steuer, 5, 0, 1, 2);
    finanzLayout->setRowStretch(6, 1);
    page->addWidget(m_register, 1);

    // Must come before the connections below, since the button pointers are null until then.
    AddButtons(true);

    connect(m_ok, &Button::clicked, this, &frmKundenDetail::cmdOK_Click);
    connect(m_new, &Button::clicked, this, &frmKundenDetail::cmdNew_Click);
    connect(m_cancel, &Button::clicked, this, &frmKundenDetail::cmdCancel_Click);
    connect(m_kelvane, &Button::clicked, this, &frmKundenDetail::cmdKelvane_Click);
    // The signal's bool reference is dropped here; only the file button's handler sets it.
    connect(f.kundenNr, &CaptionEdit::ButtonClick, this, [this](bool &) { sevKundenNr_ButtonClick(); });
    connect(f.fileName, &CaptionEdit::ButtonClick, this, &frmKundenDetail::sevFileName_ButtonClick);
    connect(m_register, &platform::ui::TabStrip::SelectChanged, this, &frmKundenDetail::sevRegister_SelectChanged);
    // The same handler serves the click and the callback, so both find the field through
    // KelvaneField.
    mdlDezuzorurodu50::FollowFocusWithKelvane(this, m_kelvane, f.touchFields(), [this] { cmdKelvane_Click(); });

    platform::ui::PrepareModalDialog(this, owner);
}

// Placed where Fields is complete, as unique_ptr needs that to delete it.
frmKundenDetail::~frmKundenDetail() = default;

// bLoaded is cleared first, so a value left from an earlier call cannot open the dialog. A failure
// inside LoadKundenDaten is already reported there and only returns false; the handler here
// reports what InitForm throws.
void frmKundenDetail::Form_Load()
{
    gKundenDetail.bLoaded = false;
    try {
        // Has to precede the load: it fills the price group list from which LoadKundenDaten and
        // setNewDefaults pick an entry.
        InitForm();
        if (LoadKundenDaten())
            gKundenDetail.bLoaded = true;
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKundenDetail_Load"));
    }
}

void frmKundenDetail::InitForm()
{
    Fields &f = *m_f;
    const platform::ui::WindowUpdateLock lock(this);
    // The local copy keeps the colour object alive for the whole method. Without one the controls
    // keep their standard colours and the rest of the set-up still runs.
    const std::shared_ptr<VyxUtils::CColor> color = gColor;
    if (color) {
        ColourFrame(f.allFields());
        for (QWidget *check : {static_cast<QWidget *>(f.gesperrt), static_cast<QWidget *>(f.steuerBar)}) {
            // Each control has its own guard, so a failure at one check box does not leave the
            // next one uncoloured.
            PassOver([&] {
                platform::ui::SetBackColor(check, color->PanelBackColor());
                platform::ui::SetForeColor(check, color->ButtonForeColor());
            });
        }
        PassOver([&] { platform::ui::SetForeColor(f.steuerFrei, color->ButtonForeColor()); });
    }
    m_kelvane->hide();
    // Saving and going on to the next customer is offered only to a caller that works from a list.
    m_new->setVisible(gKundenDetail.bFromList);
    // Both %1 take the same number, so the second entry reads "Preisgruppe 2 - VK 2". The entry's
    // position stands for the group: index 0 is group 1, which loading and saving rely on.
    PassOver([&] {
        f.preisGruppe->ClearList();
        for (int gruppe = 1; gruppe <= 3; ++gruppe)
            f.preisGruppe->AddItem(QStringLiteral("Preisgruppe %1 - VK %1").arg(gruppe));
    });
    m_register->setSelectedItem(QStringLiteral("Finanz"));
}

namespace {

// Empties the list and appends the first column of every row of sql; a failure ends the
// filling silently with what was appended so far.
void fillList(CaptionEdit *box, const QString &sql)
{
    PassOver([&] {
        // Emptied before the query runs, so a query that fails leaves an empty list and not the
        // old one.
        box->ClearList();
        ado::Recordset rs;
        rs.setCursorLocation(ado::adUseClient);
        rs.Open(sql, gConnection, ado::adOpenStatic, ado::adLockBatchOptimistic);
        while (!rs.Eof()) {
            box->AddItem(mdlDezuzorurodu50::TextOf(rs.Fields(0).Value()));
            rs.MoveNext();
        }
        rs.Close();
    });
}

} // namespace

// GROUP BY offers each salutation once. The condition drops empty texts and Null as well, since a
// comparison with Null is not true in SQL.
void frmKundenDetail::LoadAnreden()
{
    fillList(m_f->anrede,
             QStringLiteral("SELECT Anrede FROM tbKunden WHERE (Anrede<>'') GROUP BY Anrede ORDER BY Anrede ASC;"));
}

void frmKundenDetail::LoadLaender()
{
    fillList(m_f->land, QStringLiteral("SELECT Land FROM tbKunden WHERE (Land<>'') GROUP BY Land ORDER BY Land ASC;"));
}

// Payment kinds come from their own table, not from values used by customers, because this field
// allows picking only.
void frmKundenDetail::LoadZahlArten()
{
    fillList(m_f->zahlArt, QStringLiteral("SELECT ZahlArt FROM tbZahlArten ORDER BY ZahlArt ASC;"));
}

// Fills the lists and then the fields, in one of three ways: as a copy of the current row, as a
// blank new customer or as the current row for editing. An error is reported here and answered
// with false, which keeps the dialog from being shown.
bool frmKundenDetail::LoadKundenDaten()
{
    Fields &f = *m_f;
    try {
        LoadAnreden();
        LoadLaender();
        // Has to run before the fields are filled, because the customer's payment kind is looked
        // up in this list.
        LoadZahlArten();
        const std::shared_ptr<ado::Recordset> &rs = gKundenDetail.RS_Kunde;
        // Required for a new customer too, as SaveKunde adds its row to this recordset.
        if (!rs)
            throw platform::Error(91, Source, QStringLiteral("Objektvariable nicht festgelegt"));
        const auto value = [&rs](const char *column) {
            return mdlDezuzorurodu50::GetFieldValue(rs->Fields(QString::fromLatin1(column)));
        };
        // Rows 2 to 34 from the current row.
        const auto fillFromRow = [&] {
            for (const auto &[text, column] : f.textColumns())
                text->setText(mdlDezuzorurodu50::TextOf(value(column)));
            const ado::Variant geburtstag = value("Geburtstag");
            // Null, empty and blank values all show as an empty field; only a real value reaches
            // setValue.
            if (geburtstag.isNull() || geburtstag.isEmpty() || geburtstag.toString().trimmed().isEmpty())
                f.geburtstag->setText(QString());
            else
                f.geburtstag->setValue(geburtstag);
            // Any number other than 0 ticks the box, so a true stored as -1 counts the same as 1.
            f.gesperrt->setChecked(value("IsGesperrt").toDouble() != 0);
            f.steuerBar->setChecked(value("IsSteuerBar").toDouble() != 0);
            const int zahlArt = f.zahlArt->FindItem(mdlDezuzorurodu50::TextOf(value("ZahlArt")));
            // A payment kind that the list does not hold shows the first entry, and an empty list
            // shows none.
            f.zahlArt->setListIndex(zahlArt >= 0 ? zahlArt : (f.zahlArt->ListCount() > 0 ? 0 : -1));
            f.zahlZiel->setValue(value("ZahlZiel"));
            f.rabatt->setValue(value("Rabatt"));
            const int gruppe = value("PreisGruppe").toInt();
            // Group 1 to 3 becomes index 0 to 2. Any other number, such as 0 or 4, selects
            // nothing.
            f.preisGruppe->setListIndex(gruppe >= 1 && gruppe <= f.preisGruppe->ListCount() ? gruppe - 1 : -1);
        };

        // Tested before bNew, so with both flags set the fields are filled from the row and not
        // with the defaults. Only the number is left blank, for the copy needs its own.
        if (gKundenDetail.bCopy) {
            f.kundenNr->setEnabled(true);
            f.kundenNr->setText(QString());
            fillFromRow();
        } else if (gKundenDetail.bNew) {
            f.kundenNr->setEnabled(true);
            setNewDefaults();
        } else {
            // The number of an existing customer is shown but cannot be changed here.
            f.kundenNr->setEnabled(false);
            f.kundenNr->setText(mdlDezuzorurodu50::TextOf(value("KundenNr")));
            fillFromRow();
        }
        return true;
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKundenDetail.LoadKundenDaten"));
        return false;
    }
}

// Serves both the first opening for a new customer and the next one after cmdNew_Click. It expects
// the price group and payment lists to be filled already.
void frmKundenDetail::setNewDefaults()
{
    Fields &f = *m_f;
    for (CaptionEdit *text : f.allFields()) {
        // The pick-only lists are skipped, as they get their choice by index further down.
        if (text->listStyle() != CaptionEdit::ListPickOnly)
            text->setText(QString());
    }
    f.gesperrt->setChecked(false);
    f.steuerBar->setChecked(true);
    // The first payment kind, none with an empty list; also after "Speichern && Neu".
    f.zahlArt->setListIndex(f.zahlArt->ListCount() > 0 ? 0 : -1);
    // The payment term and the discount must hold a number, since numberOf refuses an empty text;
    // with 14 here and 0 below, an untouched form passes.
    f.zahlZiel->setValue(14);
    f.preisGruppe->setListIndex(0);
    f.rabatt->setValue(0);
}

// Checks the input, then writes the row. Each refused check shows its message, sets the focus and
// returns false before the recordset is touched. An error, whether in a check or while writing,
// ends in SaveFailed, which drops a pending edit, so that the next attempt starts from a recordset
// not in edit.
bool frmKundenDetail::SaveKunde()
{
    Fields &f = *m_f;
    // Copied outside the try block so that the handler below can still reach the recordset.
    const std::shared_ptr<ado::Recordset> rs = gKundenDetail.RS_Kunde;
    try {
        if (!rs)
            throw platform::Error(91, Source, QStringLiteral("Objektvariable nicht festgelegt"));
        const auto refuse = &StammblattFrame::Refuse;
        const QString nummer = f.kundenNr->text().trimmed();
        // Digits only; a value beyond 18 digits is far above the limit (nullopt).
        const std::optional<qint64> wert = isDigits(nummer) ? numberValue(nummer) : std::optional<qint64>(0);
        const bool zuLang = isDigits(nummer) && !wert;
        // A text that is not all digits was given the value 0 above, so "12a" and "000" are
        // refused here like an empty field. A number too long to convert has no value and passes
        // on to the length check.
        if (nummer.isEmpty() || (wert && *wert == 0))
            return refuse(f.kundenNr, QStringLiteral("Sie müssen eine Kunden-Nr. vergeben.\r\n\r\n") + NummerHinweis);
        // An untaxed customer without a Ust-ID is a question, not a refusal: Yes returns to the
        // field without saving, any other answer goes on.
        if (!f.steuerBar->isChecked() && f.ustID->text().trimmed().isEmpty()) {
            const int answer = platform::ui::MsgBox(
                QStringLiteral("Sie haben keine gültige Ust-Id-Nr für den Kunden angegeben. Möchten Sie diese jetzt "
                               "angeben?"),
                platform::ui::vbYesNo | platform::ui::vbQuestion, MessageTitle);
            if (answer == platform::ui::vbYes) {
                f.ustID->SetFocus();
                return false;
            }
        }
        // Asked for a new customer only, since an existing one would find its own row. The number
        // is bound as a value, so "007" is looked up as 7.
        if (gKundenDetail.bNew && wert) {
            const auto count = gConnection->Execute(
                QStringLiteral("SELECT COUNT(*) AS Anzahl FROM tbKunden WHERE KundenNr=?;"), {*wert});
            const bool vergeben = count && !count->Eof() && count->Fields(0).Value().toLongLong() > 0;
            // Closed before the answer is used, so the refusal's message does not keep the count
            // query open.
            if (count)
                count->Close();
            if (vergeben) {
                return refuse(f.kundenNr,
                              QStringLiteral("Diese Kunden-Nr. ist bereits einem anderen Kunden zugeordnet.\r\n\r\n")
                                  + NummerHinweis);
            }
        }
        // Either of the two is enough; only when both are blank is the save refused.
        if (f.name->text().trimmed().isEmpty() && f.firma->text().trimmed().isEmpty())
            return refuse(f.name, QStringLiteral("Sie müssen einen Namen oder eine Firma für diesen Kunden vergeben."));
        // Catches both forms of too large: a number of more than 18 digits, which has no value,
        // and one above the limit. 999999999 passes, 1000000000 does not.
        if (zuLang || (wert && *wert > HoechsteKundenNr))
            return refuse(f.kundenNr, QStringLiteral("Die von Ihnen eingegebene Kundennummer ist zu lang."));

        // The row is added only after the last check, so a refusal leaves no empty row pending.
        // Without bNew the writes go to the recordset's current row.
        if (gKundenDetail.bNew)
            rs->AddNew();
        const auto write = [&rs](const char *column, const ado::Variant &value) {
            rs->Fields(QString::fromLatin1(column)) = value;
        };
        // Here the value is known to be present and between 1 and the limit, so neither the
        // dereference nor the cast can go wrong.
        write("KundenNr", qint32(*wert));
        for (const auto &[text, column] : f.textColumns())
            write(column, text->text().trimmed());
        const ado::Variant geburtstag = f.geburtstag->value();
        // A blank birthday is stored as Null, which loading shows as an empty field again.
        if (f.geburtstag->text().trimmed().isEmpty() || geburtstag.isNull())
            write("Geburtstag", ado::Variant::null());
        else
            write("Geburtstag", geburtstag);
        write("IsGesperrt", f.gesperrt->isChecked() ? 1 : 0);
        write("IsSteuerBar", f.steuerBar->isChecked() ? 1 : 0);
        // Without a selection the index is -1, and the list is not asked for an entry.
        write("ZahlArt", f.zahlArt->listIndex() >= 0 ? f.zahlArt->List(f.zahlArt->listIndex()).trimmed() : QStringLiteral(""));
        // An empty field throws here, after AddNew may have run; the handler below then cancels
        // the row. The discount works the same way.
        write("ZahlZiel", numberOf(f.zahlZiel));
        write("Rabatt", numberOf(f.rabatt));
        // The reverse of loading: index 0 is stored as group 1, and no selection, index -1, as 0.
        write("PreisGruppe", f.preisGruppe->listIndex() + 1);
        rs->Update();
        return true;
    } catch (const platform::Error &e) {
        SaveFailed(rs, e, QStringLiteral("frmKundenDetail.SaveKunde"));
        return false;
    }
}

// A refused or failed save returns early and leaves the dialog open with its input.
void frmKundenDetail::cmdOK_Click()
{
    try {
        if (!SaveKunde())
            return;
        if (gKundenDetail.bFromList) {
            // The rows are read again before the signal goes out, because the listener counts on
            // finding them fresh. The signal carries false here and true from cmdNew_Click.
            gKundenDetail.RS_Kunde->Requery();
            emit KundenListChanged(false);
        }
        // Taken from the field and not from the recordset, whose current row need not be the saved
        // one after Requery. "007" gives 7.
        gKundenDetail.KundenNr = GermanFormat::CLng(m_f->kundenNr->text()).value_or(0);
        gKundenDetail.bOK = true;
        accept();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKundenDetail.cmdOK_Click"));
    }
}

// Saves as OK does, but keeps the dialog open and turns it to a new customer. bOK is not set here,
// so the caller's answer still depends on how the dialog is closed later.
void frmKundenDetail::cmdNew_Click()
{
    Fields &f = *m_f;
    try {
        if (!SaveKunde())
            return;
        if (gKundenDetail.bFromList) {
            gKundenDetail.RS_Kunde->Requery();
            emit KundenListChanged(true);
        }
        // Read again so that a salutation or country first used in the customer just saved is
        // offered for the next one.
        LoadAnreden();
        LoadLaender();
        // From here on a save adds a row, even if the dialog was opened to edit or copy one.
        gKundenDetail.bCopy = false;
        gKundenDetail.bNew = true;
        // The field is disabled while an existing customer is edited, and a disabled widget cannot
        // take the focus, so it is enabled first.
        f.kundenNr->setEnabled(true);
        f.kundenNr->SetFocus();
        setNewDefaults();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKundenDetail.cmdNew_Click"));
    }
}

// Gives up only the input on screen; customers already saved through cmdNew_Click stay in the
// table.
void frmKundenDetail::cmdCancel_Click()
{
    gKundenDetail.bOK = false;
    reject();
}

// Looks up the touch field that belongs to the button and opens the numeric keypad for the fields
// in numericFields, the text keyboard for the others. Without touch input, or without a matching
// field, nothing happens.
void frmKundenDetail::cmdKelvane_Click()
{
    using mdlDezuzorurodu50::KelvaneDialog;
    PassOver([this] {
        if (!gKelvane)
            return;
        CaptionEdit *text = mdlDezuzorurodu50::KelvaneField(m_kelvane, m_f->touchFields());
        if (text) {
            mdlDezuzorurodu50::ShowKelvaneDialog(text, m_f->numericFields().contains(text) ? KelvaneDialog::Numeric
                                                                                           : KelvaneDialog::Text);
        }
    });
}

// Only fills in a proposal. The number is not reserved, so SaveKunde still tests whether it is
// taken.
void frmKundenDetail::sevKundenNr_ButtonClick()
{
    try {
        m_f->kundenNr->setText(
            QString::number(mdlDezuzorurodu50::NextFreeNumber(QStringLiteral("tbKunden"), QStringLiteral("KundenNr"))));
        m_f->kundenNr->SetFocus();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKundenDetail.sevKundenNr_ButtonClick"));
    }
}

void frmKundenDetail::sevFileName_ButtonClick(bool &handled)
{
    // Set before the file dialog opens, so it holds on every way out, cancelling included.
    handled = true;
    try {
        // There may be no main window; the helper then gets a null dialog pointer.
        frmMDIMain *main = frmMDIMain::instance();
        m_f->fileName->setText(
            mdlDezuzorurodu50::ChoosePictureIntoFolder(main ? &main->mainDlg() : nullptr, gPictureKundenPath));
    } catch (const platform::Error &e) {
        // Cancelling the file dialog arrives as an error. It is no failure, so it passes without a
        // message, and the field keeps its text because setText was never reached.
        if (e.number() == platform::ui::CommonDialog::CancelErrorNumber)
            return;
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKundenDetail.sevFileName_ButtonClick"));
    }
}

// Puts the focus on the first field of the tab that was opened. A null tab or another key leaves
// the focus where it is, and an error here is passed over, as a missed focus is no reason to
// disturb the user.
void frmKundenDetail::sevRegister_SelectChanged(platform::ui::TabStripTab *tab)
{
    PassOver([&] {
        if (!tab)
            return;
        if (tab->key() == QLatin1String("Comm"))
            m_f->telefon1->SetFocus();
        else if (tab->key() == QLatin1String("Finanz"))
            m_f->bankName->SetFocus();
    });
}
