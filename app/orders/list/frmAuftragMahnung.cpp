// The dunning letter of the selected open item through the template "Mahnung.lst": its
// catalogue, its designer and the letter printed, previewed or mailed at one of three levels.
#include "frmAuftrag.h"

#include "common/BelegInhalt.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "output/FirmenKopf.h"
#include "output/PrintJobProcedure.h"
#include "reports/PrintoutOutput.h"
#include "reports/frmSendMail.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <PrintConstants.h>
#include <Recordset.h>
#include <ReportEngine.h>
#include <SystemInfo.h>
#include <TransactionGuard.h>

#include <QDate>
#include <QDateTime>

#include <functional>
#include <optional>

using print::Constants::TypeNumber;
using print::Constants::TypeText;

namespace {

const QString Systemmeldung = QStringLiteral("Systemmeldung...");

// titel and text become the variables BelegTitle and MahnText of the page; schlussText is printed
// as the last line of the letter, kind "5".
struct MahnTexte
{
    QString titel;
    QString text;
    QString schlussText;
};

// The texts of a level; none when the level has no row.
std::optional<MahnTexte> mahnTexte(qint32 stufe)
{
    ado::Recordset rs;
    rs.setCursorLocation(ado::adUseClient);
    rs.Open(QStringLiteral("SELECT * FROM tbMahnTexte WHERE ID=?;"), gConnection, ado::adOpenStatic,
            ado::adLockReadOnly, {ado::Variant(stufe)});
    // A missing level is a normal outcome here, not an error: callers get an empty optional and
    // decide themselves whether to tell the user.
    if (rs.Eof()) {
        rs.Close();
        return std::nullopt;
    }
    const auto text = [&rs](const char *column) {
        return mdlDezuzorurodu50::TextOf(mdlDezuzorurodu50::GetFieldValue(rs.Fields(QString::fromLatin1(column))));
    };
    MahnTexte texte{text("Titel"), text("MahnText"), text("MahnSchlussText")};
    rs.Close();
    return texte;
}

// The letter needs the texts of its level and, for the print catalogue, those of level 1; a new
// company has none. Says which level lacks its text and where the texts are kept.
bool mahnTexteVorhanden(qint32 stufe)
{
    // Level 1 comes first and the first gap ends the loop, so one message appears at most. For
    // level 3 the rows 1 and 3 are checked, not 2; for level 1 the same row is simply read twice.
    for (const qint32 s : {qint32(1), stufe}) {
        if (mahnTexte(s))
            continue;
        platform::ui::MsgBox(QStringLiteral("Für die %1. Mahnstufe ist kein Mahntext hinterlegt.\r\n\r\nSie können die "
                                            "Mahntexte in der Auftragsverwaltung unter Extras -> \"Mahntexte verwalten\" "
                                            "anlegen.")
                                 .arg(s),
                             platform::ui::vbOKOnly | platform::ui::vbInformation, Systemmeldung);
        return false;
    }
    return true;
}

QString rateText(double satz)
{
    // The rate is a percentage already, so 19 is printed as 19 with one decimal and a percent
    // sign, not multiplied by 100.
    return GermanFormat::Format(satz, u"0.0") + u'%';
}

QString dayText(const QDate &day)
{
    return day.toString(QStringLiteral("dd.MM.yyyy"));
}

using Spalte = std::function<ado::Variant(const char *column)>;

QString text(const Spalte &v, const char *column)
{
    return mdlDezuzorurodu50::TextOf(v(column));
}

QString number(const Spalte &v, const char *column)
{
    const ado::Variant value = v(column);
    // A null or empty amount counts as 0, so a number field of the template does not receive an
    // empty text.
    return GermanFormat::CStr(value.isNull() || value.isEmpty() ? 0.0 : value.toDouble());
}

QString dateText(const Spalte &v, const char *column)
{
    const ado::Variant value = v(column);
    return value.isNull() || value.isEmpty() || text(v, column).isEmpty() ? QString()
                                                                         : dayText(value.toDateTime().date());
}

QString timeText(const Spalte &v, const char *column)
{
    const ado::Variant value = v(column);
    // The same guard as in dateText, but here the day is dropped and the time of day kept.
    return value.isNull() || value.isEmpty() || text(v, column).isEmpty()
               ? QString()
               : value.toDateTime().time().toString(QStringLiteral("HH:mm:ss"));
}

Spalte spaltenVon(const ado::Recordset &rs)
{
    // The reader refers to the recordset and fetches at the moment of the call. SetMahnung relies
    // on this: after a Requery the same reader delivers the newly stored values.
    return [&rs](const char *column) { return mdlDezuzorurodu50::GetFieldValue(rs.Fields(QString::fromLatin1(column))); };
}

// The letter's variables after the company block, in their order: the customer's, then the
// document's and the level's. From the open item when v is given, else the samples.
void declareBrief(print::ReportEngine &engine, const Spalte &v, const MahnTexte &texte)
{
    const auto var = [&engine](const char *name, const QString &value) {
        engine.declareVariable(QString::fromLatin1(name), value, TypeText);
    };
    const QString heute = dayText(QDate::currentDate());
    // Chooses between column and sample for one variable; v is tested before it is called, as an
    // empty std::function throws.
    const auto of = [&v](const char *column, const char *sample) {
        return v ? text(v, column) : QString::fromUtf8(sample);
    };
    var("Kundendaten.KundenNr", of("KundenNr", "12345"));
    var("Kundendaten.Anrede", of("Anrede", "Herr"));
    var("Kundendaten.Name", of("Name", "Mustermann"));
    var("Kundendaten.Vorname", of("Vorname", "Max"));
    var("Kundendaten.Firma", of("Firma", "Musterfirma"));
    var("Kundendaten.Zusatz", of("Zusatz", "Zusatz zur Firma"));
    var("Kundendaten.AnsprechPartner", of("AnsprechPartner", "Ansprechpartner der Firma"));
    var("Kundendaten.Strasse", of("Strasse", "Musterstrasse"));
    var("Kundendaten.PLZ", of("PLZ", "12345"));
    var("Kundendaten.Ort", of("Ort", "Musterort"));
    var("Kundendaten.Land", of("Land", "Deutschland"));
    var("Kundendaten.EMail", of("EMail", "max@mustermann.de"));
    var("Kundendaten.UstID", of("UstID", "DE123456789"));
    var("Kundendaten.Preisgruppe", of("PreisGruppe", "1"));
    var("RechnungNr", of("BelegNr", "12345"));
    // The title and the letter text come from the level's row even when the rest are samples, so
    // the designer shows the real texts of level 1.
    var("BelegTitle", texte.titel);
    var("ProjektNr", of("ProjektNr", "12345"));
    var("Datum", v ? dateText(v, "Datum") : heute);
    var("Zeit", v ? timeText(v, "Zeit") : QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    var("Lieferdatum", v ? dateText(v, "LieferDatum") : heute);
    var("ZahlbarBis", v ? dateText(v, "ZahlungBis") : heute);
    // The sample uses the name of the user logged in; gUser may be null, and the name is then left
    // empty.
    var("Mitarbeiter", v ? text(v, "PersonalName")
                         : (gUser ? mdlDezuzorurodu50::TextOf(gUser->Fields(QStringLiteral("LoginName")).Value()) : QString()));
    // The letter names the station stored with the invoice, while the sample takes the computer it
    // runs on.
    var("Station", v ? text(v, "Maschine") : platform::win::ComputerName());
    var("MahnText", texte.text);
}

// An article line's fields (line kind "1"): from the line when v is given, else the samples.
void declareArtikel(print::ReportEngine &engine, const Spalte &v)
{
    const auto field = [&engine](const char *name, const QString &value, int type = TypeText) {
        engine.declareField(QString::fromLatin1(name), value, type);
    };
    const auto of = [&v](const char *column, const char *sample) {
        return v ? text(v, column) : QString::fromUtf8(sample);
    };
    const auto num = [&v](const char *column) { return v ? number(v, column) : QStringLiteral("0"); };
    // The kind is declared with the values, so the template can tell an article line from the
    // totals that follow it.
    field("ZeilenDef", QStringLiteral("1"));
    field("Artikeldaten.Position", of("Pos", "1"));
    field("Artikeldaten.EAN", of("EAN", "10203040"));
    field("Artikeldaten.WarenGruppe", of("WarenGruppe", "Warengruppe"));
    field("Artikeldaten.Bezeichnung", of("Bezeichnung", "Bezeichnung"));
    field("Artikeldaten.Langtext", of("LangText", "Langtext"));
    QString seriennummer = QStringLiteral("Serien Nr");
    // A blank serial number leaves the field empty, without a stray line. Otherwise the value gets
    // its own line: "A17" becomes a line break followed by "SN A17". Trimming serves the test
    // alone; the stored text is printed unchanged.
    if (v) {
        const QString sn = text(v, "SerienNummer");
        seriennummer = sn.trimmed().isEmpty() ? QString() : QStringLiteral("\r\nSN ") + sn;
    }
    field("Artikeldaten.Seriennummer", seriennummer);
    field("Artikeldaten.Zusatz1", of("Zusatz1", "Zusatz 1"));
    field("Artikeldaten.Zusatz2", of("Zusatz2", "Zusatz 2"));
    field("Artikeldaten.Zusatz3", of("Zusatz3", "Zusatz 3"));
    field("Artikeldaten.BuchungsKonto", of("Konto", "Konto"));
    // The sample quantity is 1, so num with its sample of 0 does not fit here; quantity and rates
    // are declared as text, the prices as numbers.
    field("Artikeldaten.Menge", v ? number(v, "Menge") : QStringLiteral("1"));
    field("Artikeldaten.Einheit", of("Einheit", "Einheit"));
    field("Artikeldaten.Steuersatz", rateText(v ? v("SteuerSatz").toDouble() : gFullSteuerSatz));
    field("Artikeldaten.EinzelPreis", num("EinzelPreis"), TypeNumber);
    field("Artikeldaten.EinzelPreisBrutto", num("EinzelPreisBrutto"), TypeNumber);
    field("Artikeldaten.GesamtPreis", num("GesamtPreis"), TypeNumber);
    field("Artikeldaten.GesamtPreisBrutto", num("GesamtPreisBrutto"), TypeNumber);
    field("Artikeldaten.Rabatt", rateText(v ? v("Rabatt").toDouble() : 0.0));
    field("Artikeldaten.Originalpreis", num("OriginalPreis"), TypeNumber);
}

void declareZeilenDef(print::ReportEngine &engine, const char *kind)
{
    // The kind shares one field name across the line types, so each declaration replaces the one
    // before it.
    engine.declareField(QStringLiteral("ZeilenDef"), QString::fromLatin1(kind), TypeText);
}

// A summary line of one field: net total "2", gross total "4", closing text "5".
void declareSumme(print::ReportEngine &engine, const char *kind, const char *name, const QString &value, int type)
{
    declareZeilenDef(engine, kind);
    engine.declareField(QString::fromLatin1(name), value, type);
}

// A VAT line's fields (line kind "3"); ust is the document's total VAT.
void declareSteuer(print::ReportEngine &engine, const QString &satz, const QString &brutto, const QString &netto,
                   const QString &steuer, const QString &ust)
{
    declareZeilenDef(engine, "3");
    engine.declareField(QStringLiteral("Steuerdaten.Steuersatz"), satz, TypeText);
    engine.declareField(QStringLiteral("Steuerdaten.GesamtBrutto"), brutto, TypeNumber);
    engine.declareField(QStringLiteral("Steuerdaten.GesamtNetto"), netto, TypeNumber);
    engine.declareField(QStringLiteral("Steuerdaten.GesamtUst"), steuer, TypeNumber);
    // This is the total of the whole invoice and is repeated unchanged on each rate's line; the
    // amount of the single rate is in Steuerdaten.GesamtUst.
    engine.declareField(QStringLiteral("Ust"), ust, TypeNumber);
}

QString mahnVorlage()
{
    return gFormularPath + QStringLiteral("Mahnung.lst");
}

} // namespace

bool frmAuftrag::DefineFieldList_Mahnung()
{
    try {
        // The texts are read before the engine is cleared, so a missing level 1 leaves the
        // existing declarations untouched.
        const std::optional<MahnTexte> texte = mahnTexte(1);
        if (!texte)
            return false;
        print::ReportEngine &engine = m_main.mainLabel();
        engine.clearVariables();
        engine.clearFields();
        DeclareCompanyBlock(engine, FirmenKopf::Values(false), true);
        declareBrief(engine, {}, *texte);
        engine.declareVariable(QStringLiteral("Lieferart"), QStringLiteral("UPS Standard"), TypeText);

        // One sample of each line kind follows, because a field has to be declared once before the
        // template can offer it. A new field of the run belongs in this catalogue too; both sides
        // share the declare functions for that reason.
        declareArtikel(engine, {});
        const QString zero = QStringLiteral("0");
        declareSumme(engine, "2", "Netto", zero, TypeNumber);
        declareSteuer(engine, rateText(gFullSteuerSatz) + QStringLiteral(" auf"), zero, zero, zero, zero);
        declareSumme(engine, "4", "Brutto", zero, TypeNumber);
        declareSumme(engine, "5", "MahnSchlussText", texte->schlussText, TypeText);
        return true;
    } catch (const platform::Error &) {
        // The failure is passed on without a message; SetMahnung reports it with
        // ShowPrintVariablesFailure.
        return false;
    }
}

void frmAuftrag::PageSetup_Mahnung()
{
    try {
        // DefineFieldList_Mahnung fails silently without the texts of level 1, so the user is told
        // here, before the designer opens.
        if (!mahnTexteVorhanden(1))
            return;
        DesignTemplate(m_main.mainLabel(), this, print::Constants::ProjectList, mahnVorlage(),
                       [this] { return DefineFieldList_Mahnung(); });
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmAuftrag.PageSetup_Mahnung"));
    }
}

void frmAuftrag::SetMahnung(qint32 nOutputKind, bool bCopy)
{
    // The order matters: the invoice is fixed and checked, the level derived, the texts and the
    // catalogue prepared, the mail dialog shown, and just then the job is built and run. The
    // invoice is compared with the database at the start, before the job, in the recheck and once
    // more inside the transaction that stores the level, since time passes in the dialogs between
    // these points.
    try {
        if (!hasCurrent(RS_OP))
            return;
        // The invoice chosen, read again by its key: the letter goes out only while it is still
        // open, and from its stored data whatever row the list shows meanwhile.
        const mdlDezuzorurodu50::BelegStand gewaehlt = Gewaehlt(RS_OP);
        // The stored state is read anew on each call and compared with the one chosen. An empty
        // text means unchanged; otherwise it is the message for the user.
        const auto geaendert = [&gewaehlt] {
            return mdlDezuzorurodu50::BelegGeaendert(gewaehlt, mdlDezuzorurodu50::LeseBelegStand(gewaehlt.buchungID));
        };
        // True means stop: the reason has been shown and the caller returns. An empty reason shows
        // nothing and lets the caller go on.
        const auto keineMahnung = [](const QString &text) {
            if (text.isEmpty())
                return false;
            platform::ui::MsgBox(text + QStringLiteral("\r\n\r\nEs wird keine Mahnung erstellt."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation, Systemmeldung);
            return true;
        };
        if (keineMahnung(geaendert()))
            return;
        ado::Recordset beleg;
        beleg.setCursorLocation(ado::adUseClient);
        beleg.Open(QStringLiteral("SELECT * FROM tbBuchung WHERE BuchungID=?;"), gConnection, ado::adOpenStatic,
                   ado::adLockReadOnly, {ado::Variant(gewaehlt.buchungID)});
        // The row may be gone by now; there is nothing to dun and the method ends without a
        // message.
        if (beleg.Eof())
            return;
        // row stays bound to beleg for the whole method, so the letter, the totals and the
        // recipient test in the recheck read the same record.
        const Spalte row = spaltenVon(beleg);
        if (text(row, "BelegTyp") != QLatin1String("RG")) {
            platform::ui::MsgBox(QStringLiteral("Sie können nur Mahnungen für den Auftragstyp Rechnungen erstellen."),
                                 platform::ui::vbInformation, Systemmeldung);
            return;
        }
        const qint32 mahnStufe = row("MahnStufe").toInt();
        // A copy repeats the level reached, and at level 0 there is no letter to repeat.
        if (bCopy && mahnStufe == 0) {
            platform::ui::MsgBox(QStringLiteral("Sie können keine Kopie drucken, da noch keine Mahnung erstellt wurde."),
                                 platform::ui::vbInformation, Systemmeldung);
            return;
        }
        // Whatever is not 0, 1 or 2 counts as the last level, so a stored 3 and an unexpected
        // higher value are treated alike.
        const bool letzteStufe = mahnStufe != 0 && mahnStufe != 1 && mahnStufe != 2;
        // A new letter goes one level up, a copy stays: stored 1 gives 2, or 1 as a copy; stored 2
        // gives 3. From the last level on it is 3 in both cases.
        const qint32 stufe = letzteStufe ? 3 : bCopy ? mahnStufe : mahnStufe + 1;
        // A preview does not set the level at any stage, so the notice would tell the user nothing
        // there.
        if (letzteStufe && nOutputKind != PrintoutKind::Preview)
            platform::ui::MsgBox(QStringLiteral("Sie haben bereits die 3. Mahnung erstellt. Die Mahnstufe und das "
                                                "Mahndatum werden nicht gesetzt."),
                                 platform::ui::vbInformation, Systemmeldung);

        // The level as stored now, and why a letter of the level chosen is not to be made: the
        // invoice reached that level elsewhere meanwhile (its letter went out there). A copy, and
        // a letter past the last level, go out at any level.
        const auto gespeicherteStufe = [&gewaehlt] {
            // The level is queried separately because row still holds the value from when beleg
            // was last read. Null counts as 0, the level before the first letter.
            const ado::Variant gespeichert =
                gConnection->Execute(QStringLiteral("SELECT MahnStufe FROM tbBuchung WHERE BuchungID=?;"),
                                     {ado::Variant(gewaehlt.buchungID)})
                    ->Fields(0)
                    .Value();
            return gespeichert.isNull() || gespeichert.isEmpty() ? 0 : gespeichert.toInt();
        };
        const auto inzwischenStufe = [&gewaehlt](qint32 stufeJetzt) {
            return mdlDezuzorurodu50::BelegName(gewaehlt) + QStringLiteral(" hat inzwischen die Mahnstufe ")
                   + QString::number(stufeJetzt) + QLatin1Char('.');
        };
        const auto stufeUeberholt = [&] {
            // These two cases do not raise the level, so a change made elsewhere does not make the
            // letter outdated.
            if (bCopy || letzteStufe)
                return QString();
            const qint32 stufeJetzt = gespeicherteStufe();
            // A difference in either direction counts. With level 1 read at the start and 2 stored
            // now, the second letter has been recorded already and this one is refused.
            return stufeJetzt == mahnStufe ? QString() : inzwischenStufe(stufeJetzt);
        };
        const auto geaendertOderUeberholt = [&] {
            // The state of the invoice comes first and its message wins; the level is queried only
            // when that state is unchanged.
            const QString text = geaendert();
            return text.isEmpty() ? stufeUeberholt() : text;
        };

        // Asked before the catalogue is built, so that a missing text gives the message naming the
        // level and not the general one about print variables.
        if (!mahnTexteVorhanden(stufe))
            return;
        if (!DefineFieldList_Mahnung()) {
            ShowPrintVariablesFailure();
            return;
        }
        const std::optional<MahnTexte> texte = mahnTexte(stufe);
        // The range test relies on the numeric order of the PrintoutKind values, with Print lowest
        // and Mail highest; a kind added outside that range ends here without output.
        if (!texte || nOutputKind < PrintoutKind::Print || nOutputKind > PrintoutKind::Mail)
            return;

        // Number and key are taken as values now, so the file name, the subject and the queries
        // below do not depend on a later Requery.
        const QString belegNr = text(row, "BelegNr");
        const ado::Variant buchungID = row("BuchungID");
        print::ReportEngine &engine = m_main.mainLabel();
        // The invoice's address the mail dialog proposed.
        QString vorgeschlagen;
        PrintJobRequest request;
        request.templatePath = mahnVorlage();
        request.window = this;
        // The catalogue has just been declared; the run overwrites its values.
        request.catalogue = [] { return true; };
        request.reportStartFailure = true;
        // A plain print has no branch of its own and leaves request.start at its default.
        if (nOutputKind == PrintoutKind::Preview) {
            request.start = PrintStart::Preview;
        } else if (nOutputKind == PrintoutKind::Mail) {
            const QString subject =
                QString::number(stufe) + QStringLiteral(". Mahnung zur Rechnung ") + belegNr;
            vorgeschlagen = text(row, "EMail");
            // gSendMail is a global shared with the dialog: filled with the proposal before the
            // call and read back after it. bOK starts as false, so closing the dialog without
            // confirming counts as cancelling.
            gSendMail = SendMailRecord{false, QStringLiteral("Mahnung versenden..."), vorgeschlagen, subject, QString()};
            if (!ShowSendMailDialog(&m_main) || !gSendMail.bOK)
                return;
            platform::ui::DoEvents();
            request.start = PrintStart::PdfMail;
            // Level 2 of invoice 4711 gives "Mahnung2_RG4711.PDF".
            request.pdfFile = QStringLiteral("Mahnung") + QString::number(stufe) + QStringLiteral("_RG") + belegNr
                              + QStringLiteral(".PDF");
            request.pdfFolder = gPDFPath;
            request.mailTo = gSendMail.MailTo;
            request.mailSubject = gSendMail.Subject;
            request.mailBody = gSendMail.Body;
        }

        // The delivery kind of the dunned invoice instead of the catalogue's sample.
        ado::Recordset lieferart;
        lieferart.Open(QStringLiteral("SELECT LieferArt FROM tbBuchung WHERE BuchungID=?;"), gConnection,
                       ado::adOpenStatic, ado::adLockReadOnly, {buchungID});
        // An invoice that is no longer found gives an empty delivery kind instead of an error.
        const QString lieferArt =
            lieferart.Eof() ? QString()
                            : mdlDezuzorurodu50::TextOf(mdlDezuzorurodu50::GetFieldValue(lieferart.Fields(QStringLiteral("LieferArt"))));
        lieferart.Close();

        // This runs during the job, not here. It captures by reference, so row, texte and
        // lieferArt must stay alive and unchanged in place until RunPrintJob has returned.
        request.declarePage = [&] {
            CompanyBlock::Values company = FirmenKopf::Values(false);
            DeclareCompanyBlock(engine, company, true, CompanyBlock::Order::LandAfterName2);
            // Declares the same names as the catalogue, now with a filled reader and the texts of
            // the level being sent.
            declareBrief(engine, row, *texte);
            engine.declareVariable(QStringLiteral("Lieferart"), lieferArt, TypeText);
        };

        ado::Recordset zeilen;
        zeilen.setCursorLocation(ado::adUseClient);
        zeilen.Open(QStringLiteral("SELECT * FROM tbBuchungDetail WHERE BuchungID=? ORDER BY Pos ASC;"), gConnection,
                    ado::adOpenStatic, ado::adLockReadOnly, {buchungID});
        ado::Recordset steuer;
        steuer.setCursorLocation(ado::adUseClient);
        // One record per rate, with sums over its lines: 119 gross on 100 net and 238 on 200, both
        // at 19, give 357, 300 and 57. Lines with rate 0 are left out, so an invoice made up of
        // them has no VAT line.
        steuer.Open(QStringLiteral("SELECT SteuerSatz, SUM(GesamtPreisBrutto) AS GesamtBrutto, SUM(GesamtPreis) AS GesamtNetto, "
                                   "SUM(GesamtPreisBrutto-GesamtPreis) AS GesamtSteuer FROM tbBuchungDetail "
                                   "WHERE (BuchungID=?) AND (SteuerSatz>0) GROUP BY SteuerSatz ORDER BY SteuerSatz ASC;"),
                    gConnection, ado::adOpenStatic, ado::adLockReadOnly, {buchungID});
        // teil remembers between calls which part of the letter comes next; the parts follow in
        // the order of the enumerators, and Artikel and Steuer repeat once per record.
        enum class Teil { Artikel, Netto, Steuer, Brutto, Schluss, Ende } teil = Teil::Artikel;
        // Each call that returns true has declared exactly one line, and false ends the letter.
        request.nextLine = [&]() -> bool {
            switch (teil) {
            case Teil::Artikel:
                if (!zeilen.Eof()) {
                    declareArtikel(engine, spaltenVon(zeilen));
                    zeilen.MoveNext();
                    return true;
                }
                // This call has not declared a line yet, so it goes straight on to the net total.
                // An invoice without articles starts with that line.
                teil = Teil::Netto;
                [[fallthrough]];
            case Teil::Netto:
                // The totals are those stored on the invoice, not sums of the lines read above.
                declareSumme(engine, "2", "Netto", number(row, "Netto"), TypeNumber);
                teil = Teil::Steuer;
                return true;
            case Teil::Steuer:
                // teil stays at Steuer while records remain, so the next call comes back to this
                // case.
                if (!steuer.Eof()) {
                    const Spalte s = spaltenVon(steuer);
                    declareSteuer(engine, rateText(s("SteuerSatz").toDouble()), number(s, "GesamtBrutto"),
                                  number(s, "GesamtNetto"), number(s, "GesamtSteuer"), number(row, "Ust"));
                    steuer.MoveNext();
                    return true;
                }
                // teil need not be set here, because the gross total below moves it on to Schluss
                // in the same call.
                [[fallthrough]];
            case Teil::Brutto:
                declareSumme(engine, "4", "Brutto", number(row, "Brutto"), TypeNumber);
                teil = Teil::Schluss;
                return true;
            case Teil::Schluss:
                declareSumme(engine, "5", "MahnSchlussText", texte->schlussText, TypeText);
                teil = Teil::Ende;
                return true;
            // Further calls after the closing text end up here and return false without touching
            // the engine.
            case Teil::Ende:
                break;
            }
            return false;
        };

        // Paid, cancelled or dunned at this level elsewhere while the mail was written: no job.
        // Read again once the output is chosen, right before the letter is made: so changed while
        // the output dialog was open, no letter; otherwise it shows the invoice as stored.
        if (keineMahnung(geaendertOderUeberholt()))
            return;
        request.recheck = [&] {
            // False from this callback means no letter; the reason has been shown by then.
            if (keineMahnung(geaendertOderUeberholt()))
                return false;
            // The three queries run again with the same key, which also puts the lines and the VAT
            // records back on their first row. The readers refer to these recordsets, so no
            // closure has to be rebuilt.
            beleg.Requery();
            zeilen.Requery();
            steuer.Requery();
            if (beleg.Eof())
                return false;
            // The letter and its recipient from the same invoice: a mail to the address the
            // dialog proposed goes out only while the invoice still has it.
            if (nOutputKind == PrintoutKind::Mail && gSendMail.MailTo.trimmed() == vorgeschlagen.trimmed()
                && text(row, "EMail").trimmed() != vorgeschlagen.trimmed())
                return !keineMahnung(mdlDezuzorurodu50::AnderswoGeaendert(gewaehlt));
            return true;
        };
        // The callbacks in request refer to locals of this method, so the job has to be finished
        // with them when this call returns.
        const PrintJobResult result = RunPrintJob(engine, request);
        // Only a letter that went out is recorded; a preview never.
        if (!result.delivered || result.destination == print::Constants::DestinationPreview
            || nOutputKind == PrintoutKind::Preview || letzteStufe || bCopy)
            return;
        if (platform::ui::MsgBox(mdlDezuzorurodu50::BelegName(gewaehlt)
                                     + QStringLiteral(": Möchten Sie jetzt das Mahndatum und die Mahnstufe setzen?"),
                                 platform::ui::vbYesNo | platform::ui::vbQuestion, QStringLiteral("Mahnstufe setzen..."))
            != platform::ui::vbYes)
            return;
        // The level is set on the invoice chosen, by its key, while it is still open, and only
        // above the level stored: another station may have dunned it further meanwhile.
        QString text;
        {
            // The guard has a block of its own so that it ends before the message box below; the
            // transaction is not held open while the user reads.
            ado::TransactionGuard transaction(*gConnection);
            // The question above may have stood open for a while, so state and level are both read
            // again inside the transaction that writes them.
            text = geaendert();
            if (text.isEmpty()) {
                const qint32 stufeJetzt = gespeicherteStufe();
                // For a letter of level 2, a stored 1 is raised to 2; a stored 2 or 3 is kept and
                // reported. Writing without this test could lower the level and replace the date
                // of the later letter.
                if (stufeJetzt >= stufe)
                    text = inzwischenStufe(stufeJetzt);
            }
            if (text.isEmpty()) {
                // Level and date are written in one statement, so they stay a pair; the commit
                // follows only after it has succeeded.
                gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET MahnStufe=?, MahnDatum=? WHERE BuchungID=?;"),
                                     {ado::Variant(stufe), ado::Variant(QDate::currentDate()), ado::Variant(gewaehlt.buchungID)});
                transaction.commit();
            }
        }
        // The letter is out at this point; a text here means just that level and date were left as
        // stored, and why.
        if (!text.isEmpty())
            platform::ui::MsgBox(text + QStringLiteral("\r\n\r\nDie Mahnstufe wird nicht gesetzt."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation, Systemmeldung);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmAuftrag.SetMahnung"));
    }
}
