/*
 * Prints an order document, or writes it as a PDF and mails it, by feeding one tbBuchung row and
 * its tbBuchungDetail rows to the report engine. PrintAuftrag catches run-time errors around
 * printAuftrag, which has the template chosen, declares the vocabulary, asks for the mail data if
 * needed and gives RunPrintJob a request made of callbacks. The recheck callback reads the row
 * again and builds the Lines object; the page and line callbacks work on these two, so recheck
 * must have succeeded before they run. DefineFieldList_Auftrag declares sample values through the
 * same helpers. The dialogs return their results in the globals gAuftragPrintTemplate and
 * gSendMail.
 */
#include "AuftragPrint.h"

#include "AuftragPrintTemplate.h"
#include "FirmenKopf.h"
#include "MainLabel.h"
#include "PrintJobProcedure.h"
#include "PrintValues_p.h"
#include "ReceiptValues_p.h"
#include "common/AuftragStatus.h"
#include "common/AuftragSummen.h"
#include "common/BelegInhalt.h"
#include "common/BelegNummern.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "reports/frmSendMail.h"

#include <AdoConstants.h>
#include <Connection.h>
#include <Currency.h>
#include <DialogSeam.h>
#include <Field.h>
#include <Recordset.h>

#include <QCoreApplication>
#include <QList>

#include <optional>

using namespace PrintValues;
using print::ReportEngine;
using ReceiptValues::DateText;
using ReceiptValues::TimeText;
using ReceiptValues::value;

namespace {

// What differs between the five kinds of order documents.
struct Kind
{
    const char *key;        // Config.ini [LASTFORMULAR] and the template folder
    const char *title;      // "BelegTitle"
    const char *number;     // the variable of the document's number
    const char *pdfPrefix;  // the PDF file's name before the number
    const char *mailTitle;
    const char *subject;    // the mail's subject before the number
};

// The order is tied to the document-type index: kindOf maps index 1 to entry 0, and kindVariables
// recognises the invoice by the address of entry 0. Moving an entry would give documents the
// title, number variable and template of another kind.
constexpr Kind Kinds[] = {
    {"Rechnung", "Rechnung", "RechnungNr", "RE_", "Rechnung per e-Mail versenden...", "Rechnung Nr. "},
    {"Angebot", "Angebot", "AngebotNr", "Angebot_", "Angebot per e-Mail versenden...", "Angebot Nr. "},
    {"Lieferschein", "Lieferschein", "LieferscheinNr", "Lieferschein_", "Lieferschein per e-Mail versenden...",
     "Lieferschein Nr. "},
    {"Bestellung", "Bestellung", "BestellNr", "Bestellung_", "Bestellung per e-Mail versenden...", "Bestell Nr. "},
    {"Gutschrift", "Gutschrift", "GutschriftNr", "Gutschrift_", "Gutschrift per e-Mail versenden...",
     "Gutschrift Nr. "},
};

// The kind of a document-type index 1 to 5; none for any other (a register receipt).
const Kind *kindOf(int index)
{
    // The range is tested before the subtraction, so 0 or 6 gives a null pointer instead of an
    // address outside the table, while 5 gives Kinds[4], the credit note. The pointer refers to
    // static storage and stays valid in callbacks that keep it.
    return index >= 1 && index <= 5 ? &Kinds[index - 1] : nullptr;
}

// A column as the engine gets it: Null as the empty text or 0, numbers in their plain form.
QString column(const ado::Recordset &rs, const char *name)
{
    return ReceiptValues::text(rs, name);
}

// ---- The catalogue and the print declare the same names ------------------------------------

struct Customer
{
    // Filled by position from the brace lists in declarePage and DefineFieldList_Auftrag. Since
    // all members are strings, moving or inserting one here without changing both lists puts
    // values under the wrong names, and the compiler does not notice.
    QString nummer, anrede, name, vorname, firma, zusatz, ansprechPartner, strasse, plz, ort, land, email, ustID,
        preisgruppe;
};

void customerVariables(ReportEngine &e, const Customer &c)
{
    // Catalogue and print both come through here, so a renamed variable changes in both at once,
    // but a stored template that uses the old name no longer finds it.
    Variable(e, "Kundendaten.KundenNr", c.nummer);
    Variable(e, "Kundendaten.Anrede", c.anrede);
    Variable(e, "Kundendaten.Name", c.name);
    Variable(e, "Kundendaten.Vorname", c.vorname);
    Variable(e, "Kundendaten.Firma", c.firma);
    Variable(e, "Kundendaten.Zusatz", c.zusatz);
    Variable(e, "Kundendaten.AnsprechPartner", c.ansprechPartner);
    Variable(e, "Kundendaten.Strasse", c.strasse);
    Variable(e, "Kundendaten.PLZ", c.plz);
    Variable(e, "Kundendaten.Ort", c.ort);
    Variable(e, "Kundendaten.Land", c.land);
    Variable(e, "Kundendaten.EMail", c.email);
    Variable(e, "Kundendaten.UstID", c.ustID);
    Variable(e, "Kundendaten.Preisgruppe", c.preisgruppe);
}

// The kind's number and title; the invoice also names the delivery note it was made from
// (empty when it was made from none).
void kindVariables(ReportEngine &e, const Kind *kind, const QString &number, const QString &lieferscheinNr)
{
    // Without a kind neither a number nor a title is declared, so callers can pass the result of
    // kindOf on without testing it.
    if (!kind)
        return;
    Variable(e, kind->number, number);
    Variable(e, "BelegTitle", QString::fromLatin1(kind->title));
    // Comparing addresses is enough, because the kind pointers come from kindOf and point into the
    // table itself.
    if (kind == &Kinds[0])
        Variable(e, "LieferscheinNr", lieferscheinNr);
}

struct Document
{
    // Filled by position as Customer is. The two dates, the time and the cancellation mark arrive
    // here as finished text, already formatted by the caller.
    QString projektNr, datum, zeit, lieferdatum, zahlbarBis, mitarbeiter, station, beschreibung, lieferart, storniert,
        bezugsBeleg;
};

void documentVariables(ReportEngine &e, const Document &d)
{
    Variable(e, "ProjektNr", d.projektNr);
    Variable(e, "Datum", d.datum);
    Variable(e, "Zeit", d.zeit);
    Variable(e, "Lieferdatum", d.lieferdatum);
    Variable(e, "ZahlbarBis", d.zahlbarBis);
    Variable(e, "Mitarbeiter", d.mitarbeiter);
    Variable(e, "Station", d.station);
    Variable(e, "Auftragsbeschreibung", d.beschreibung);
    Variable(e, "Lieferart", d.lieferart);
    Variable(e, "Storniert", d.storniert);
    Variable(e, "BezugsBeleg", d.bezugsBeleg);
}

struct Article
{
    // Twenty strings, filled by position in Lines::article and in the catalogue's sample line; the
    // four prices with net and gross side by side are the easiest to swap unnoticed.
    QString position, ean, warenGruppe, bezeichnung, langtext, seriennummer, zusatz1, zusatz2, zusatz3, konto, menge,
        einheit, steuersatz, einzelPreis, einzelPreisBrutto, gesamtPreis, gesamtPreisBrutto, originalpreis, ekNetto,
        rabatt;
};

// Line "1"; the print declares the discount last, the catalogue after the gross line total.
void articleLine(ReportEngine &e, const Article &a, bool discountLast)
{
    ZeilenDef(e, "1");
    Text(e, "Artikeldaten.Position", a.position);
    Text(e, "Artikeldaten.EAN", a.ean);
    Text(e, "Artikeldaten.WarenGruppe", a.warenGruppe);
    Text(e, "Artikeldaten.Bezeichnung", a.bezeichnung);
    Text(e, "Artikeldaten.Langtext", a.langtext);
    Text(e, "Artikeldaten.Seriennummer", a.seriennummer);
    Text(e, "Artikeldaten.Zusatz1", a.zusatz1);
    Text(e, "Artikeldaten.Zusatz2", a.zusatz2);
    Text(e, "Artikeldaten.Zusatz3", a.zusatz3);
    Text(e, "Artikeldaten.BuchungsKonto", a.konto);
    Text(e, "Artikeldaten.Menge", a.menge);
    Text(e, "Artikeldaten.Einheit", a.einheit);
    Text(e, "Artikeldaten.Steuersatz", a.steuersatz);
    Number(e, "Artikeldaten.EinzelPreis", a.einzelPreis);
    Number(e, "Artikeldaten.EinzelPreisBrutto", a.einzelPreisBrutto);
    Number(e, "Artikeldaten.GesamtPreis", a.gesamtPreis);
    Number(e, "Artikeldaten.GesamtPreisBrutto", a.gesamtPreisBrutto);
    // This test and the one at the end exclude each other, so the discount is declared exactly
    // once per line and only its place changes.
    if (!discountLast)
        Text(e, "Artikeldaten.Rabatt", a.rabatt);
    Number(e, "Artikeldaten.Originalpreis", a.originalpreis);
    Number(e, "Artikeldaten.EKNetto", a.ekNetto);
    if (discountLast)
        Text(e, "Artikeldaten.Rabatt", a.rabatt);
}

void netLine(ReportEngine &e, const QString &netto)
{
    ZeilenDef(e, "2");
    Number(e, "Netto", netto);
}

void vatLine(ReportEngine &e, const QString &satz, const QString &brutto, const QString &netto, const QString &steuer,
             const QString &ust)
{
    ZeilenDef(e, "3");
    Text(e, "Steuerdaten.Steuersatz", satz);
    Number(e, "Steuerdaten.GesamtBrutto", brutto);
    Number(e, "Steuerdaten.GesamtNetto", netto);
    Number(e, "Steuerdaten.GesamtUst", steuer);
    // Ust is the VAT of the whole document, taken from its head and repeated on each rate's line;
    // GesamtUst above is the VAT of this rate alone.
    Number(e, "Ust", ust);
}

void grossLine(ReportEngine &e, const QString &brutto)
{
    ZeilenDef(e, "4");
    Number(e, "Brutto", brutto);
}

void closingLine(ReportEngine &e, const QString &bedingung, const QString &schlusstext, const QString &lieferart)
{
    ZeilenDef(e, "5");
    Text(e, "Zahlungsbedingung", bedingung);
    Text(e, "SchlussText", schlusstext);
    Text(e, "Lieferart", lieferart);
}

// ---- The document's own values --------------------------------------------------------------

void declarePage(ReportEngine &e, const ado::Recordset &doc, const Kind *kind)
{
    DeclareCompanyBlock(e, FirmenKopf::Values(gOverLoadCDataAuftrag), true);
    customerVariables(e, {column(doc, "KundenNr"), column(doc, "Anrede"), column(doc, "Name"), column(doc, "Vorname"),
                          column(doc, "Firma"), column(doc, "Zusatz"), column(doc, "AnsprechPartner"),
                          column(doc, "Strasse"), column(doc, "PLZ"), column(doc, "Ort"), column(doc, "Land"),
                          column(doc, "EMail"), column(doc, "UstID"), column(doc, "PreisGruppe")});
    // The source type serves two variables. With type "LS" and number 4711 an invoice gets
    // LieferscheinNr "4711" and BezugsBeleg "LS 4711"; with another type LieferscheinNr is empty
    // and BezugsBeleg is still filled; with no type both are empty.
    const QString sourceTyp = column(doc, "SourceBelegTyp");
    // Only a delivery note is named as one: an invoice from an offer or an order has none.
    kindVariables(e, kind, column(doc, "BelegNr"),
                  sourceTyp.trimmed().toUpper() == QLatin1String("LS") ? column(doc, "SourceBelegNr") : QString());
    documentVariables(e, {column(doc, "ProjektNr"), DateText(value(doc, "Datum")), TimeText(value(doc, "Zeit")),
                          DateText(value(doc, "LieferDatum")), DateText(value(doc, "ZahlungBis")),
                          column(doc, "PersonalName"), column(doc, "Maschine"), column(doc, "Beschreibung"),
                          column(doc, "LieferArt"), value(doc, "IsStorniert").toBool() ? QStringLiteral("X") : QString(),
                          sourceTyp.isEmpty() ? QString()
                                              : sourceTyp + QLatin1Char(' ') + column(doc, "SourceBelegNr")});
}

QString seriennummer(const ado::Recordset &line)
{
    const QString serial = column(line, "SerienNummer");
    if (!gAddLFToAuftragSerienNumber)
        return serial;
    // The line break and the "SN " label let the number follow other text in the same cell. A
    // serial of blanks alone gives the empty text, so that no label stands without a number.
    return serial.trimmed().isEmpty() ? QString() : QStringLiteral("\r\nSN ") + serial;
}

// The table lines: the document's lines by position, its net total, one VAT total per rate,
// its gross total and its closing texts.
class Lines
{
public:
    // Keeps references to the engine and the head row, so both must outlive this object.
    // printAuftrag declares the row before the optional that holds the object, which is why the
    // object is destroyed first.
    Lines(ReportEngine &engine, const ado::Recordset &doc) : m_engine(engine), m_doc(doc)
    {
        // Kept as a member because openVat queries the same document again later, after the
        // constructor has finished.
        m_buchungID = value(doc, "BuchungID");
        m_source.Open(QStringLiteral("SELECT * FROM tbBuchungDetail WHERE BuchungID=? ORDER BY Pos ASC;"), gConnection,
                      ado::adOpenStatic, ado::adLockBatchOptimistic, {m_buchungID});
    }

    bool next()
    {
        ReportEngine &e = m_engine;
        switch (m_stage) {
        case Stage::Articles:
            if (!m_source.Eof()) {
                articleLine(e, article(m_source), true);
                // Moves on only after the row's values have been handed over, since article reads
                // the current row.
                m_source.MoveNext();
                return true;
            }
            m_source.Close();
            // The stage must change before the call below, or that call would come back to the
            // closed recordset. The recursion goes one level deep, because the net stage returns a
            // line at once; a document without articles therefore starts with its net total.
            m_stage = Stage::Net;
            return next();
        case Stage::Net:
            netLine(e, column(m_doc, "Netto"));
            m_stage = Stage::Vat;
            // Filled here so that the list is ready when the next call enters the VAT stage.
            openVat();
            return true;
        case Stage::Vat:
            // The list is not changed after openVat, so the reference taken below stays valid
            // while the index already points to the next rate.
            if (m_vatIndex < m_vat.size()) {
                const mdlDezuzorurodu50::UstSatzBetrag &b = m_vat[m_vatIndex++];
                const auto betrag = [](Currency c) { return mdlDezuzorurodu50::TextOf(ado::Variant(c)); };
                vatLine(e, Rate(b.Satz), betrag(b.Brutto), betrag(b.Netto), betrag(b.Ust), column(m_doc, "Ust"));
                return true;
            }
            // The gross total has no stage of its own: it is given by the call that finds the VAT
            // list used up. With an empty list that is the call right after the net total.
            grossLine(e, column(m_doc, "Brutto"));
            m_stage = Stage::Closing;
            return true;
        case Stage::Closing:
            closingLine(e, column(m_doc, "ZahlungsBedingung"), column(m_doc, "SchlussText"), column(m_doc, "LieferArt"));
            m_stage = Stage::Done;
            return true;
        case Stage::Done:
            // The stage stays at Done, so further calls keep returning false.
            break;
        }
        return false;
    }

private:
    enum class Stage { Articles, Net, Vat, Closing, Done };

    static Article article(const ado::Recordset &l)
    {
        // The order must be that of Article's members, not that of the table's columns: EKPreis,
        // for instance, lands in ekNetto. Tax rate and discount are converted to numbers first
        // because Rate formats them; the other columns go over as plain text.
        return {column(l, "Pos"),          column(l, "EAN"),          column(l, "WarenGruppe"),
                column(l, "Bezeichnung"),  column(l, "LangText"),     seriennummer(l),
                column(l, "Zusatz1"),      column(l, "Zusatz2"),      column(l, "Zusatz3"),
                column(l, "Konto"),        column(l, "Menge"),        column(l, "Einheit"),
                Rate(value(l, "SteuerSatz").toDouble()), column(l, "EinzelPreis"), column(l, "EinzelPreisBrutto"),
                column(l, "GesamtPreis"),  column(l, "GesamtPreisBrutto"), column(l, "OriginalPreis"),
                column(l, "EKPreis"),      Rate(value(l, "Rabatt").toDouble())};
    }

    // The VAT lines: the document's totals per rate to the cent, as the order editor stores
    // them in the head (net + VAT = gross on every line and in the sums).
    void openVat()
    {
        m_vat.clear();
        m_vatIndex = 0;
        // Only the value 1 in VKBrutto sets the flag; another value or a missing company record
        // leaves it false.
        const bool brutto =
            gFirmenDaten && mdlDezuzorurodu50::GetFieldValue(gFirmenDaten->Fields(QStringLiteral("VKBrutto"))).toDouble() == 1;
        mdlDezuzorurodu50::AuftragSummen summen(brutto);
        // The columns are read by position below, so their order in the SELECT has to stay rate,
        // net total, gross total.
        const auto rows = gConnection->Execute(
            QStringLiteral("SELECT SteuerSatz, GesamtPreis, GesamtPreisBrutto FROM tbBuchungDetail WHERE BuchungID=?;"),
            {m_buchungID});
        for (; !rows->Eof(); rows->MoveNext()) {
            const auto zahl = [&rows](int i) {
                const ado::Variant v = rows->Fields(i).Value();
                // A Null or empty column counts as 0, so a line without prices adds nothing to the
                // sums and one without a rate is added under rate 0.
                return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble();
            };
            summen.Add(zahl(0), zahl(1), zahl(2));
        }
        // Leaving out rate 0 affects the VAT lines only. With articles at 19 and at 0 percent and
        // the switch off, one VAT line is printed, while the net and gross totals from the head
        // still include both.
        for (const mdlDezuzorurodu50::UstSatzBetrag &b : summen.Saetze()) {
            if (gPrintNullTaxAtAuftrag || b.Satz > 0)
                m_vat.append(b);
        }
    }

    ReportEngine &m_engine;
    const ado::Recordset &m_doc;
    ado::Variant m_buchungID;
    ado::Recordset m_source;
    QList<mdlDezuzorurodu50::UstSatzBetrag> m_vat;
    qsizetype m_vatIndex = 0;
    Stage m_stage = Stage::Articles;
};

// The mail dialog over the main window with the kind's texts, addressed to an; true when the
// user sent.
bool askMail(const Kind *kind, const QString &number, const QString &an)
{
    // The whole record is replaced before the dialog opens, so that neither texts nor the
    // confirmation of an earlier mail carry over. Without a kind the title and the subject are
    // empty, and the number is left out too.
    gSendMail = SendMailRecord{false, kind ? QString::fromUtf8(kind->mailTitle) : QString(), an,
                               kind ? QString::fromUtf8(kind->subject) + number : QString(), QString()};
    // Both must agree: the dialog has to return true and the record has to be confirmed.
    return ShowSendMailDialog(MainWindow()) && gSendMail.bOK;
}

// The document's address as stored now; the caller's row when it is gone (the check before the
// output then says so).
QString gespeicherteAdresse(const ado::Recordset &doc)
{
    ado::Recordset stored;
    stored.Open(QStringLiteral("SELECT EMail FROM tbBuchung WHERE BuchungID=?;"), gConnection, ado::adOpenStatic,
                ado::adLockReadOnly, {value(doc, "BuchungID")});
    return column(stored.Eof() ? doc : stored, "EMail");
}

// Runs in a fixed order: template, catalogue, output-specific questions, job, printed mark. A
// return on the way leaves the document unmarked, and errors are left to PrintAuftrag.
void printAuftrag(ReportEngine &engine, qint32 nPrintType, ado::Recordset &doc)
{
    // A document without a kind is no document: its Null stops the print.
    const int index = mdlDezuzorurodu50::GetBelegTypIndex(doc.Fields(QStringLiteral("BelegTyp")).Value().toString());
    const Kind *kind = kindOf(index);
    const QString configFile = gFirmenPath + QStringLiteral("Config.ini");
    const QString section = QStringLiteral("LASTFORMULAR");
    const QString preset = kind ? gSystem->ReadProfileString(section, QString::fromLatin1(kind->key), configFile)
                                : QString();

    // The record is input and output of the dialog: index and preset go in, and Result, FileName
    // and Path are read afterwards. Starting with false makes a dialog that closes without
    // confirming count as cancelled.
    gAuftragPrintTemplate = AuftragPrintTemplateRecord{false, index, preset, QString()};
    InstalledAuftragPrintTemplateDialog()(MainWindow());
    if (!gAuftragPrintTemplate.Result)
        return;
    // Stored as soon as the template is chosen, so the next print is preset with it even if this
    // output is cancelled later.
    if (kind)
        gSystem->WriteProfileString(section, QString::fromLatin1(kind->key), gAuftragPrintTemplate.FileName, configFile);

    // Has to come before the job, because the request's catalogue callback only reports success.
    // The function gives no message of its own, so the failure is shown here.
    if (!DefineFieldList_Auftrag(index)) {
        ShowPrintVariablesFailure();
        return;
    }
    const QString number = doc.Fields(QStringLiteral("BelegNr")).Value().toString();
    // The document's address the mail dialog proposed.
    QString vorgeschlagen;

    PrintJobRequest request;
    request.projectType = print::Constants::ProjectList;
    // The two parts are joined without a separator, so Path has to end with one.
    request.templatePath = gAuftragPrintTemplate.Path + gAuftragPrintTemplate.FileName;
    request.window = MainWindow();
    // Declared above, before a mail dialog.
    request.catalogue = [] { return true; };
    // Invoice 4711 becomes "RE_4711.pdf"; a document without a kind gives no file name.
    request.pdfFile = kind ? QString::fromLatin1(kind->pdfPrefix) + number + QStringLiteral(".pdf") : QString();
    request.pdfFolder = gPDFPath;
    request.reportStartFailure = true;
    switch (nPrintType) {
    case AuftragPrintType::Print:
        request.start = PrintStart::WithChoice;
        break;
    case AuftragPrintType::Preview:
        request.start = PrintStart::Preview;
        break;
    case AuftragPrintType::Mail:
        // Addressed as the document stands once the template is chosen: another station may
        // have changed it while the template dialog was open.
        vorgeschlagen = gespeicherteAdresse(doc);
        // Leaving here means that the job never starts, so a cancelled mail leaves no PDF behind.
        if (!askMail(kind, number, vorgeschlagen))
            return;
        // The dialog leaves the screen before the export begins.
        QCoreApplication::processEvents();
        request.start = PrintStart::PdfMail;
        // Recipient, subject and text come from the record and not from the proposal, since the
        // user may have changed them in the dialog.
        request.mailTo = gSendMail.MailTo;
        request.mailSubject = gSendMail.Subject;
        request.mailBody = gSendMail.Body;
        break;
    case AuftragPrintType::Pdf:
        request.start = PrintStart::PdfFile;
        break;
    default:
        // Another print type ends before the job; the template choice has already been stored by
        // then.
        return;
    }

    // Read again by its key once the output is chosen: a document deleted or cancelled while
    // a dialog was open goes out no more; otherwise head and lines as stored now.
    const mdlDezuzorurodu50::BelegStand gewaehlt =
        mdlDezuzorurodu50::BelegStandAus([&doc](const QString &name) { return mdlDezuzorurodu50::GetFieldValue(doc.Fields(name)); });
    // Row and lines live outside the recheck callback because the page and line callbacks use them
    // after it has returned. The callbacks hold references to these locals, so they must not be
    // called once this function has ended.
    ado::Recordset aktuell;
    std::optional<Lines> lines;
    request.recheck = [&] {
        const mdlDezuzorurodu50::BelegStand jetzt = mdlDezuzorurodu50::LeseBelegStand(gewaehlt.buchungID);
        // A document that was already cancelled when it was chosen may still be printed, with its
        // "X"; only a cancellation that happened since then stops the output.
        if (!jetzt.vorhanden || (jetzt.storniert && !gewaehlt.storniert)) {
            platform::ui::MsgBox(mdlDezuzorurodu50::BelegGeaendert(gewaehlt, jetzt)
                                     + QStringLiteral("\r\n\r\nDer Auftrag wird nicht ausgegeben."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
            return false;
        }
        // Must be set before Open, since ADO does not let the cursor location of an open recordset
        // be changed.
        aktuell.setCursorLocation(ado::adUseClient);
        aktuell.Open(QStringLiteral("SELECT * FROM tbBuchung WHERE BuchungID=?;"), gConnection, ado::adOpenStatic,
                     ado::adLockReadOnly, {ado::Variant(gewaehlt.buchungID)});
        // Covers a document deleted between the state check and this read; this case ends without
        // a message.
        if (aktuell.Eof())
            return false;
        // The letter and its recipient from the same document: a mail sent to the address the
        // dialog proposed goes out only while the document still has it.
        if (nPrintType == AuftragPrintType::Mail && gSendMail.MailTo.trimmed() == vorgeschlagen.trimmed()
            && column(aktuell, "EMail").trimmed() != vorgeschlagen.trimmed()) {
            // Reached only if the user kept the proposed address and the stored one has changed
            // since. A recipient typed in by hand is not compared, because it did not come from
            // the document.
            platform::ui::MsgBox(mdlDezuzorurodu50::AnderswoGeaendert(jetzt)
                                     + QStringLiteral("\r\n\r\nDer Auftrag wird nicht ausgegeben."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
            aktuell.Close();
            return false;
        }
        // Comes last because the constructor reads the key from the freshly opened row and opens
        // the detail rows with it.
        lines.emplace(engine, aktuell);
        return true;
    };
    request.declarePage = [&engine, &aktuell, kind] { declarePage(engine, aktuell, kind); };
    // Reads the optional without a test, so it relies on recheck having returned true before the
    // first line is requested.
    request.nextLine = [&lines] { return lines->next(); };
    const PrintJobResult result = RunPrintJob(engine, request);

    // A document printed or saved as PDF from its preview went out as one from the output
    // dialog does.
    const bool putOut = (nPrintType == AuftragPrintType::Print && result.delivered) || result.putOutFromPreview;
    // Tests the caller's row, so a document that was already marked is not written again. The mark
    // goes straight to the table and leaves the caller's recordset as it is.
    if (putOut && !value(doc, "IsGedruckt").toBool()) {
        gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET IsGedruckt=-1 WHERE BuchungID=?;"),
                             {value(doc, "BuchungID")});
        QCoreApplication::processEvents();
    }
}

} // namespace

void PrintAuftrag(qint32 nPrintType, ado::Recordset &SourceRecordSet)
{
    // Stays null until MainLabel has returned, so that an error raised there does not lead to
    // ending a job on an engine that was never obtained.
    ReportEngine *engine = nullptr;
    try {
        engine = &MainLabel();
        printAuftrag(*engine, nPrintType, SourceRecordSet);
    } catch (const platform::Error &e) {
        // Drops an edit still pending on the caller's row, so that half-entered values are not
        // written by a later move or update.
        if (SourceRecordSet.EditMode() != ado::adEditNone)
            SourceRecordSet.CancelUpdate();
        if (engine) {
            // The job is aborted first and then ended, so that the shared engine is not left
            // inside a job when the next print begins.
            engine->abortJob();
            engine->endJob(0);
        }
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmMDIMain.PrintAuftrag"));
    }
}

bool DefineFieldList_Auftrag(qint32 nBelegTyp)
{
    try {
        ReportEngine &e = MainLabel();
        // The engine is shared between prints, so names from an earlier kind have to go first;
        // otherwise RechnungNr would still be offered to an offer's template.
        e.clearDeclarations();
        DeclareCompanyBlock(e, FirmenKopf::Values(gOverLoadCDataAuftrag), true);
        customerVariables(e, {QStringLiteral("12345"), QStringLiteral("Herr"), QStringLiteral("Mustermann"),
                              QStringLiteral("Max"), QStringLiteral("Musterfirma"), QStringLiteral("Zusatz zur Firma"),
                              QStringLiteral("Ansprechpartner der Firma"), QStringLiteral("Musterstrasse"),
                              QStringLiteral("12345"), QStringLiteral("Musterort"), QStringLiteral("Deutschland"),
                              QStringLiteral("max.mustermann@musterfirma.de"), QStringLiteral("DE123456789"),
                              QStringLiteral("1")});
        // The second sample, the delivery note's number, is used for the invoice only.
        kindVariables(e, kindOf(nBelegTyp), QStringLiteral("12345"), QStringLiteral("123"));
        // Taken once, so that the sample date and time belong to the same moment even around
        // midnight.
        const QDateTime now = QDateTime::currentDateTime();
        const QString today = GermanFormat::formatDate(now.date());
        documentVariables(e, {QStringLiteral("12345"), today, GermanFormat::formatTime(now.time()), today, today,
                              LoginName(), Station(), QStringLiteral("Hier wird die Auftragsbeschreibung eingefügt."),
                              QStringLiteral("UPS Standard"), QString(), QString()});
        const QString zero = QStringLiteral("0");
        articleLine(e,
                    {QStringLiteral("1"), QStringLiteral("10203040"), QStringLiteral("Warengruppe"),
                     QStringLiteral("Bezeichnung"), QStringLiteral("Langtext"), QStringLiteral("Serien Nr"),
                     QStringLiteral("Zusatz 1"), QStringLiteral("Zusatz 2"), QStringLiteral("Zusatz 3"),
                     QStringLiteral("Konto"), QStringLiteral("1"), QStringLiteral("Einheit"), Rate(gFullSteuerSatz), zero,
                     zero, zero, zero, zero, zero, QStringLiteral("0,0%")},
                    false);
        netLine(e, zero);
        // The sample rate gets the suffix "% auf", whereas the printed VAT lines use Rate's
        // default.
        vatLine(e, Rate(gFullSteuerSatz, "% auf"), zero, zero, zero, zero);
        grossLine(e, zero);
        closingLine(e, QStringLiteral("Bitte überweisen Sie den Betrag auf unser Konto"),
                    QStringLiteral("Hier wird der Schlusstext eingefügt"), QStringLiteral("Lieferart"));
        return true;
    } catch (const std::exception &) {
        // Catches standard exceptions as well as the platform's own and turns them into false;
        // showing a message is left to the caller.
        return false;
    }
}
