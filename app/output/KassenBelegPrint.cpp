/*
 * Sends a posted sale out as till receipt, A4 form or digital receipt, and declares the same
 * fields with sample values for the template designer. PrintKassenBeleg first has the device
 * library's receipt object filled from the booking row, then putOut picks the channel, and the row
 * is marked printed only after that channel reports success. For the A4 form, printForm gives the
 * print job a catalogue, the page variables and a list of line steps that read the filled receipt.
 * The line functions serve real and sample values alike, so each line's field names stand in one
 * place. Form and catalogue share the one engine of MainLabel().
 */
#include "KassenBelegPrint.h"

#include "DigitalReceipt.h"
#include "FirmenKopf.h"
#include "KassenBelegContent.h"
#include "MainLabel.h"
#include "PrintJobProcedure.h"
#include "PrintValues_p.h"
#include "ReceiptValues_p.h"
#include "common/ErrorReport.h"
#include "partners/customerdialogs/frmPrintKundenDaten.h"
#include "startup/DEPAT.h"

#include <AdoConstants.h>
#include <CApplication.h>
#include <CPrinter.h>
#include <content/CArtikel.h>
#include <content/CSteuer.h>
#include <content/Kassenbon.h>

#include <QImage>

#include <functional>
#include <vector>

using namespace PrintValues;
using print::ReportEngine;
using VyxOposDllExt::Kassenbon;

namespace {

// Raises run-time error 91 with the name of the absent object. Because it never returns, a caller
// may dereference the pointer directly after its null check.
[[noreturn]] void notSet(const char *what)
{
    throw platform::Error(91, QStringLiteral("frmMDIMain"),
                          QStringLiteral("Objektvariable nicht festgelegt (%1).").arg(QString::fromLatin1(what)));
}

// The receipt template of the fiscal mode.
QString receiptTemplate()
{
    // The Austrian mode is tested first: with both flags set the result is "Quittung_AT.lst",
    // although receiptLines still adds the TSE line, since that depends on gTSEActive alone.
    return gFormularPath + (gRKSVActive  ? QStringLiteral("Quittung_AT.lst")
                            : gTSEActive ? QStringLiteral("QuittungTSE.lst")
                                         : QStringLiteral("Quittung.lst"));
}

// ---- Lines, with the receipt's values or the catalogue's samples --------------------------

struct Totals
{
    // Holds finished display strings, not amounts. Callers fill it by position and all members are
    // strings, so swapping two members here would compile and silently print, say, the net amount
    // as the gross one.
    QString brutto, netto, ust, gegeben, rueckgeld, zahlart;
};

// Line kind "0". The kind is named before its fields, as in the other line functions; amounts go
// through Number, the payment type through Text.
void totalsLine(ReportEngine &e, const Totals &t)
{
    ZeilenDef(e, "0");
    Number(e, "Brutto", t.brutto);
    Number(e, "Netto", t.netto);
    Number(e, "Ust", t.ust);
    Number(e, "Gegeben", t.gegeben);
    Number(e, "Rueckgeld", t.rueckgeld);
    Text(e, "Zahlart", t.zahlart);
}

// Line kind "3". The info text comes from the receipt, the closing text from the printer's
// configuration.
void closingLine(ReportEngine &e, const QString &schlusstext, const QString &infotext)
{
    ZeilenDef(e, "3");
    Text(e, "Schlusstext", schlusstext);
    Text(e, "Infotext", infotext);
}

// Filled by position from ten strings; the transaction number and the signature counter must
// already be converted to text.
struct Tse
{
    QString serialNumber, signatur, clientID, timeFormat, hashAlgorithmus, publicKey, start, stop, transaction, count;
};

void tseLine(ReportEngine &e, const Tse &t)
{
    ZeilenDef(e, "4");
    Text(e, "TSE.SerialNumber", t.serialNumber);
    Text(e, "TSE.Signatur", t.signatur);
    Text(e, "TSE.ClientID", t.clientID);
    Text(e, "TSE.TimeFormat", t.timeFormat);
    Text(e, "TSE.HashAlgorithmus", t.hashAlgorithmus);
    Text(e, "TSE.PublicKey", t.publicKey);
    Text(e, "TSE.StartDateTime", t.start);
    Text(e, "TSE.StopDateTime", t.stop);
    Text(e, "TSE.TransactionNumber", t.transaction);
    Text(e, "TSE.SignaturCount", t.count);
}

// The order of these members is the order of the initialiser lists in receiptLines and in the
// catalogue, so a new member needs a value at the same position in both.
struct Artikel
{
    QString ean, warenGruppe, bezeichnung, zusatz1, zusatz2, zusatz3, langtext, menge, einheit, steuersatz;
    QString einzelPreis, einzelPreisBrutto, gesamtPreis, gesamtPreisBrutto, rabatt, originalpreis;
};

// Line kind "1", one call for each article. Quantity, tax rate and discount are passed as text
// because the callers have already formatted them, for example "0,0%"; the prices go through
// Number.
void articleLine(ReportEngine &e, const Artikel &a)
{
    ZeilenDef(e, "1");
    Text(e, "Artikeldaten.EAN", a.ean);
    Text(e, "Artikeldaten.WarenGruppe", a.warenGruppe);
    Text(e, "Artikeldaten.Bezeichnung", a.bezeichnung);
    Text(e, "Artikeldaten.Zusatz1", a.zusatz1);
    Text(e, "Artikeldaten.Zusatz2", a.zusatz2);
    Text(e, "Artikeldaten.Zusatz3", a.zusatz3);
    Text(e, "Artikeldaten.Langtext", a.langtext);
    Text(e, "Artikeldaten.Menge", a.menge);
    Text(e, "Artikeldaten.Einheit", a.einheit);
    Text(e, "Artikeldaten.Steuersatz", a.steuersatz);
    Number(e, "Artikeldaten.EinzelPreis", a.einzelPreis);
    Number(e, "Artikeldaten.EinzelPreisBrutto", a.einzelPreisBrutto);
    Number(e, "Artikeldaten.GesamtPreis", a.gesamtPreis);
    Number(e, "Artikeldaten.GesamtPreisBrutto", a.gesamtPreisBrutto);
    Text(e, "Artikeldaten.Rabatt", a.rabatt);
    Number(e, "Artikeldaten.Originalpreis", a.originalpreis);
}

// Line kind "2", one call for each tax rate. Gross comes before net and tax in the parameters, and
// the compiler cannot notice a swap because all four are strings.
void taxLine(ReportEngine &e, const QString &satz, const QString &brutto, const QString &netto, const QString &ust)
{
    ZeilenDef(e, "2");
    Text(e, "Steuerdaten.Steuersatz", satz);
    Number(e, "Steuerdaten.GesamtBrutto", brutto);
    Number(e, "Steuerdaten.GesamtNetto", netto);
    Number(e, "Steuerdaten.GesamtUst", ust);
}

// Filled by position like the line structs; the number is text here, so the receipt's numeric
// customer number is converted first.
struct Kunde
{
    QString nummer, anrede, name, firma, strasse, plz, ort;
};

// The customer's and the receipt's page variables.
void receiptVariables(ReportEngine &e, const Kunde &k, const QString &belegNr, const QString &title, const QString &datum,
                      const QString &mitarbeiter, const QString &station)
{
    // These are variables of the page, not of a line kind, so they are declared once for a
    // receipt, however many articles it has.
    Variable(e, "Kundendaten.KundenNr", k.nummer);
    Variable(e, "Kundendaten.Anrede", k.anrede);
    Variable(e, "Kundendaten.Name", k.name);
    Variable(e, "Kundendaten.Firma", k.firma);
    Variable(e, "Kundendaten.Strasse", k.strasse);
    Variable(e, "Kundendaten.PLZ", k.plz);
    Variable(e, "Kundendaten.Ort", k.ort);
    Variable(e, "BelegNr", belegNr);
    Variable(e, "BelegTitle", title);
    Variable(e, "Datum", datum);
    Variable(e, "Mitarbeiter", mitarbeiter);
    Variable(e, "Station", station);
}

// ---- The receipt's own values ---------------------------------------------------------------

void declarePage(ReportEngine &e, const Kassenbon &bon)
{
    // The register ID is handed over only in the Austrian mode; otherwise the empty optional tells
    // the company block that there is none.
    DeclareCompanyBlock(e, FirmenKopf::Values(bon), false, CompanyBlock::Order::LandAfterName2,
                        gRKSVActive ? std::optional<QString>(bon.RSVK_KassenID()) : std::nullopt);
    receiptVariables(e,
                     {GermanFormat::CStr(bon.KD_Nummer()), bon.KD_Anrede(), bon.KD_Name(), bon.KD_Firma(),
                      bon.KD_Strasse(), bon.KD_PLZ(), bon.KD_Ort()},
                     bon.BelegNr(), bon.Title(), bon.Datum(), bon.PersonalName(), bon.Station());
    // The page goes by gRKSVActive while the catalogue asks Opos().RSVK_Active(). These three
    // names are therefore declared in both passes only while the two agree.
    if (gRKSVActive) {
        Variable(e, "RSVK_BelegNr", bon.RSVK_BelegNr());
        Variable(e, "RSVK_Hinweis", bon.RSVK_Hinweis());
        e.declarePicture(QStringLiteral("RSVK_QRCodePicture"), bon.RSVK_QRCodePicture());
    }
}

// The article's name; a serial number follows on a line of its own.
QString bezeichnung(const VyxOposDllExt::CArtikel &a)
{
    // A serial number made only of blanks counts as none. "Bohrer" with the serial " 77 " becomes
    // "Bohrer", a carriage return and "Serien-Nr. 77".
    const QString serial = a.SerienNummer().trimmed();
    return serial.isEmpty() ? a.Artikelname() : a.Artikelname() + QLatin1Char('\r') + QStringLiteral("Serien-Nr. ") + serial;
}

std::vector<std::function<void()>> receiptLines(ReportEngine &e, const VyxOposDllExt::CPrinter &printer,
                                                const std::shared_ptr<Kassenbon> &bon)
{
    // Builds the steps in print order: totals, articles, tax rates, closing text, TSE data.
    // Nothing is declared yet; that happens when a step runs. A receipt with two articles and one
    // tax rate gives 1 + 2 + 1 + 1 = 5 steps, or 6 in the TSE mode.
    std::vector<std::function<void()>> lines;
    // The steps run after this function has returned, so each captures the shared receipt pointer
    // by value. The engine is captured by reference and must outlive the list, which the main
    // window's engine does during a job.
    lines.emplace_back([&e, bon] {
        totalsLine(e, {Amount(bon->GesamtBrutto()), Amount(bon->GesamtNetto()), Amount(bon->GesamtSteuer()),
                       Amount(bon->Gegeben()), Amount(bon->RueckGeld()), bon->ZahlArt()});
    });
    // The receipt's collections count from 1, so the loop includes ArtikelCount(); an empty
    // receipt adds no step. The item is fetched now and kept in the step, so the step does not
    // depend on the loop variable.
    for (qint32 i = 1; i <= bon->ArtikelCount(); ++i) {
        lines.emplace_back([&e, a = bon->ArtikelItem(i)] {
            articleLine(e, {a->EAN(), a->WarenGruppe(), bezeichnung(*a), a->Zusatz1(), a->Zusatz2(), a->Zusatz3(),
                            a->LangText(), GermanFormat::CStr(a->Anzahl()), a->Einheit(), Rate(a->SteuerSatz()),
                            Amount(a->EinzelPreis()), Amount(a->EinzelPreisBrutto()), Amount(a->GesamtPreis()),
                            Amount(a->GesamtPreisBrutto()), Rate(a->Rabatt()), Amount(a->OriginalPreis())});
        });
    }
    for (qint32 i = 1; i <= bon->SteuerSatzCount(); ++i) {
        lines.emplace_back([&e, s = bon->SteuerSatzItem(i)] {
            taxLine(e, s->SteuerText(), Amount(s->GesamtBrutto()), Amount(s->GesamtNetto()), Amount(s->GesamtSteuer()));
        });
    }
    // Joined once while the list is built, whereas InfoText() is read when the step runs. The
    // blank is put in even if one of the two texts is empty.
    const QString schlusstext = printer.SchlussText1() + QLatin1Char(' ') + printer.SchlussText2();
    lines.emplace_back([&e, bon, schlusstext] { closingLine(e, schlusstext, bon->InfoText()); });
    if (gTSEActive) {
        lines.emplace_back([&e, bon] {
            tseLine(e, {bon->TSE_SerialNumber(), bon->TSE_Signatur(), bon->TSE_ClientID(), bon->TSE_TimeFormat(),
                        bon->TSE_HashAlgorithmus(), bon->TSE_PublicKey(), bon->TSE_StartDateTime(),
                        bon->TSE_StopDateTime(), GermanFormat::CStr(bon->TSE_TransactionNumber()),
                        GermanFormat::CStr(bon->TSE_SignaturCount())});
        });
    }
    return lines;
}

// The customer's address before a form of a cash or card sale that names no customer: asked,
// stored in the receipt's row and put into the receipt. False when the user cancelled.
bool askCustomer(ado::Recordset &row, Kassenbon &bon)
{
    // Upper case makes the comparison independent of how the payment type is written: "Bar" and
    // "BAR" both match.
    const QString zahlArt = bon.ZahlArt().toUpper();
    const QString name = bon.KD_Name().trimmed();
    // The dialog appears only if every condition holds: the option is on, payment is cash or card,
    // the customer number is 0, the name is empty or the placeholder "Standardkunde", and there is
    // no company. One named customer detail is enough to skip it, and the form then prints with
    // the receipt unchanged.
    if (!gAskKundenDaten || (zahlArt != QLatin1String("BAR") && zahlArt != QLatin1String("KARTE"))
        || bon.KD_Nummer() != 0 || (!name.isEmpty() && name.toUpper() != QLatin1String("STANDARDKUNDE"))
        || !bon.KD_Firma().trimmed().isEmpty())
        return true;

    using ReceiptValues::text;
    // The dialog exchanges its data through this global, so it must be filled before the call. The
    // Name column is not offered as a starting value, and what the dialog leaves in Name replaces
    // the column below.
    gPrintKundenDaten = PrintKundenDatenRecord{false,          text(row, "Anrede"), QString(),
                                               text(row, "Vorname"), text(row, "Firma"), text(row, "Strasse"),
                                               text(row, "PLZ"),     text(row, "Ort")};
    // Cancelling returns before any column is touched, so the row has no pending edit and the form
    // is not printed.
    if (!ShowPrintKundenDaten(MainWindow()))
        return false;
    // The pointers refer to members of the global record, so the loop reads what the user entered
    // and not the starting values.
    const std::pair<const char *, const QString *> columns[] = {
        {"Anrede", &gPrintKundenDaten.Anrede}, {"Vorname", &gPrintKundenDaten.Vorname},
        {"Name", &gPrintKundenDaten.Name},     {"Firma", &gPrintKundenDaten.Firma},
        {"Strasse", &gPrintKundenDaten.Strasse}, {"PLZ", &gPrintKundenDaten.PLZ},
        {"Ort", &gPrintKundenDaten.Ort}};
    for (const auto &[column, value] : columns)
        row.Fields(QString::fromLatin1(column)).setValue(*value);
    // Saved before the form is printed; the address therefore stays in the row even if the print
    // job is not delivered afterwards.
    row.Update();

    // The receipt was filled before the dialog, so it still carries the old address. Reading back
    // from the saved row makes the form show exactly what is stored.
    bon.setKD_Anrede(text(row, "Anrede"));
    const QString vorname = text(row, "Vorname");
    // First and last name share one field on the receipt: "Max" and "Muster" give "Max Muster",
    // and without a first name the last name stands alone with no leading blank.
    bon.setKD_Name(vorname.trimmed().isEmpty() ? text(row, "Name") : vorname + QLatin1Char(' ') + text(row, "Name"));
    bon.setKD_Firma(text(row, "Firma"));
    bon.setKD_PLZ(text(row, "PLZ"));
    bon.setKD_Ort(text(row, "Ort"));
    bon.setKD_Strasse(text(row, "Strasse"));
    return true;
}

// The A4 form: the customer's address where it is asked, then one direct job. True when the
// job was delivered.
bool printForm(ado::Recordset &row, VyxOposDllExt::CPrinter &printer)
{
    const std::shared_ptr<Kassenbon> bon = printer.Kassenbon();
    // Must run before the job is built and started, because the page variables and lines read the
    // customer from the same receipt object.
    if (!askCustomer(row, *bon))
        return false;
    ReportEngine &engine = MainLabel();
    PrintJobRequest request;
    request.start = PrintStart::Direct;
    request.projectType = print::Constants::ProjectList;
    request.templatePath = receiptTemplate();
    request.window = MainWindow();
    // The catalogue declares samples under the names the real page and line values use. It is the
    // same function the designer gets, so template and print know the same vocabulary.
    request.catalogue = DefineFieldList_KassenBeleg;
    request.declarePage = [&engine, bon] { declarePage(engine, *bon); };
    request.nextLine = LineSteps(receiptLines(engine, printer, bon));
    request.reportStartFailure = true;
    // The result is the job's delivered flag, which decides in PrintKassenBeleg whether the row is
    // marked as printed.
    return RunPrintJob(engine, request).delivered;
}

// The output of the chosen kind; true when the receipt went out.
bool putOut(ado::Recordset &row, qint32 nType)
{
    VyxOposDllExt::CPrinter &printer = *Opos().Printer();
    // Each branch answers whether the receipt really went out, since the caller marks the row on
    // true. An unknown kind falls to the default and leaves the row unmarked.
    switch (nType) {
    case VyxOposDllExt::pdrBON:
        // Under the default "Formulardruck A4" the form goes out, and no receipt printer is needed.
        if (gTSEDefaultBelegFormular)
            return printForm(row, printer);
        // Tested only on this path: the A4 form and the digital receipt work without an active
        // receipt printer.
        if (!printer.IsActive()) {
            ShowNoReceiptPrinter();
            return false;
        }
        return printer.PrintKassenBon();
    case VyxOposDllExt::pdrFormular:
        return printForm(row, printer);
    case VyxOposDllExt::pdrDigitalReceipt:
        return SendDigitalReceipt();
    default:
        return false;
    }
}

} // namespace

bool PrintKassenBeleg(ado::Recordset &xRS_Buchung, qint32 nType, bool bJornal)
{
    // Leaves before the receipt object is filled, so choosing no output changes nothing.
    if (nType == VyxOposDllExt::pdrNone)
        return false;
    try {
        // Must come before putOut, which reads the printer's shared receipt object; without it the
        // values of the previous receipt could be printed.
        if (!FillOposObject_KassenBeleg(xRS_Buchung, bJornal))
            return false;
        if (!putOut(xRS_Buchung, nType))
            return false;
        // Written only at the first successful output. A reprint finds the flag set and does not
        // touch the row again.
        if (!ReceiptValues::value(xRS_Buchung, "IsGedruckt").toBool()) {
            xRS_Buchung.Fields(QStringLiteral("IsGedruckt")).setValue(true);
            xRS_Buchung.Update();
        }
        return true;
    } catch (const platform::Error &e) {
        // An error between setting a field and Update() leaves the row in edit mode. The edit is
        // dropped so that the caller's recordset does not save a half-made change later.
        if (xRS_Buchung.EditMode() != ado::adEditNone)
            xRS_Buchung.CancelUpdate();
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmMDIMain.PrintKassenBeleg"));
        return false;
    }
}

void PageSetup_KassenBeleg()
{
    try {
        // Takes the template by the same rule as printing, so the designer opens the file that the
        // current fiscal mode prints with.
        DesignTemplate(MainLabel(), MainWindow(), print::Constants::ProjectList, receiptTemplate(),
                       DefineFieldList_KassenBeleg);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmMDIMain.PageSetup_KassenBeleg"));
    }
}

bool DefineFieldList_KassenBeleg()
{
    try {
        ReportEngine &e = MainLabel();
        // The engine is shared by the document prints, so names declared for another document have
        // to go first or they would mix with this vocabulary.
        e.clearDeclarations();
        e.setEngineSwitch(true);
        // Read once, so that the register ID and the RKSV variables below follow the same answer.
        const bool rksv = Opos().RSVK_Active();
        std::optional<QString> kassenID;
        if (rksv) {
            if (!gDEPAT)
                notSet("gDEPAT");
            kassenID = gDEPAT->KassenID();
        }
        DeclareCompanyBlock(e, FirmenKopf::Values(gOverLoadCDataKassenbon), true, CompanyBlock::Order::Block, kassenID);
        const QString station = Station();
        receiptVariables(e,
                         {QStringLiteral("12345"), QStringLiteral("Herr"), QStringLiteral("Max Mustermann"),
                          QStringLiteral("Musterfirma"), QStringLiteral("Musterstrasse"), QStringLiteral("12345"),
                          QStringLiteral("Musterort")},
                         QStringLiteral("12345"), QStringLiteral("Kassenbeleg"), NowText(), LoginName(), station);
        if (gTSEActive) {
            // Called separately for start and stop, so the two sample times are equal or differ by
            // the moment between the calls.
            const auto now = [] { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); };
            const QString start = now();
            const QString dash = QStringLiteral("-");
            tseLine(e, {dash, dash, station, QStringLiteral("unixTime"), dash, dash, start, now(), QStringLiteral("0"),
                        QStringLiteral("0")});
        }
        if (rksv) {
            const QString file = gAppPath + QStringLiteral("qrcode_default.bmp");
            const QImage picture(file);
            // QImage reports an unreadable or absent file as a null image and does not throw, so
            // the check has to be made here. The error ends the catalogue before the line kinds
            // "0" to "3" are declared.
            if (picture.isNull())
                throw platform::Error(481, QStringLiteral("frmMDIMain"), QStringLiteral("Ungültiges Bild: '%1'.").arg(file));
            Variable(e, "RSVK_BelegNr", QStringLiteral("12345"));
            Variable(e, "RSVK_Hinweis", QStringLiteral("Sicherheitseinrichtung ausgefallen"));
            e.declarePicture(QStringLiteral("RSVK_QRCodePicture"), picture);
        }
        const QString zero = QStringLiteral("0");
        // The catalogue only makes the fields known, so its order need not follow the print order
        // of receiptLines. The TSE line "4" has already been declared above.
        totalsLine(e, {zero, zero, zero, zero, zero, QStringLiteral("BAR")});
        closingLine(e, QStringLiteral("Dieser Text wird ersetzt durch den Schlusstext in der Gerätesteuerung (Drucker)"),
                    QStringLiteral("Dieses Feld enthält Informationen zur Stornierung des Beleges."));
        articleLine(e, {QStringLiteral("10203040"), QStringLiteral("Warengruppe"), QStringLiteral("Bezeichnung"),
                        QStringLiteral("Zusatz 1"), QStringLiteral("Zusatz 2"), QStringLiteral("Zusatz 3"),
                        QStringLiteral("Langtext"), QStringLiteral("1"), QStringLiteral("Einheit"), Rate(gFullSteuerSatz),
                        zero, zero, zero, zero, QStringLiteral("0,0%"), zero});
        taxLine(e, Rate(gFullSteuerSatz, "% auf"), zero, zero, zero);
        return true;
    } catch (const std::exception &) {
        // An absent register unit or QR picture ends here as a plain false; the reason is not
        // passed on.
        return false;
    }
}
