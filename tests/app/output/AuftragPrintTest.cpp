/*
 * Checks how a stored document becomes a print, a preview, a mail or a PDF through PrintAuftrag.
 * The fixture replaces the template dialog by a hook that notes what was offered and answers at
 * once, while the mail dialog is the real one, answered by a handler registered beforehand. Some
 * tests install a recording engine and read the calls made to it; others let the real engine write
 * PDF files and read their text back. Changes made through a second connection while a dialog is
 * open show which state of the document goes out. Scripted answers and handlers must be in place
 * before PrintAuftrag is called, since the dialogs open inside that call.
 */
#include "ModalDriver.h"
#include "PrintFixture.h"
#include "ScriptedDialogs.h"

#include "common/Globals.h"
#include "output/AuftragPrint.h"
#include "output/AuftragPrintTemplate.h"
#include "shell/frmMDIMain.h"

#include <CSystem.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <Engine.h>
#include <LoopbackSmtpServer.h>
#include <PrintConstants.h>
#include <Recordset.h>

#include <QFile>
#include <QFileInfo>

#include <functional>

using namespace outputtest;
using namespace print::Constants;

namespace {

// What the tests expect for one kind of document. The folder serves several purposes: it is the
// folder and base name of the template, the key of the remembered template and the title on the
// page. The texts for file, mail and subject are written out for document number 4711.
struct Kind
{
    const char *typ;
    int index;
    const char *folder;
    const char *number;
    const char *pdf;
    const char *mailTitle;
    const char *subject;
};

// Sorted by index without gaps, since the fixture finds a kind as Kinds[index - 1]: kind 3 is the
// third row, the delivery note. The names do not follow one pattern, such as "RE_" for the invoice
// file or "Bestell Nr." in the subject of BS, so they are spelled out.
const Kind Kinds[] = {
    {"RG", 1, "Rechnung", "RechnungNr", "RE_4711.pdf", "Rechnung per e-Mail versenden...", "Rechnung Nr. 4711"},
    {"AG", 2, "Angebot", "AngebotNr", "Angebot_4711.pdf", "Angebot per e-Mail versenden...", "Angebot Nr. 4711"},
    {"LS", 3, "Lieferschein", "LieferscheinNr", "Lieferschein_4711.pdf", "Lieferschein per e-Mail versenden...",
     "Lieferschein Nr. 4711"},
    {"BS", 4, "Bestellung", "BestellNr", "Bestellung_4711.pdf", "Bestellung per e-Mail versenden...",
     "Bestell Nr. 4711"},
    {"GS", 5, "Gutschrift", "GutschriftNr", "Gutschrift_4711.pdf", "Gutschrift per e-Mail versenden...",
     "Gutschrift Nr. 4711"},
};

// Adds a scripted template dialog and helpers for the document row, the remembered template and
// the mail dialog to the print fixture. The members offered, whileChoosing, cancelTemplate and
// chosen control the hook and may be changed between two prints of one test.
class AuftragPrintTest : public PrintTest
{
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        // The order editor's template dialog: records what it was offered and takes the
        // kind's default template (or the one the test names), unless told to cancel.
        SetAuftragPrintTemplateDialog([this](QWidget *) {
            // Noted before any decision, so cancelled choices are recorded too. For an invoice
            // last printed with Zuletzt.lst the entry is "1 Zuletzt.lst".
            offered << QStringLiteral("%1 %2").arg(gAuftragPrintTemplate.BelegTyp).arg(gAuftragPrintTemplate.FileName);
            if (whileChoosing)
                whileChoosing();
            // Returning without setting Result is how the hook cancels; path and file name keep
            // what the caller put there.
            if (cancelTemplate)
                return;
            const int i = gAuftragPrintTemplate.BelegTyp;
            // The range check keeps the lookup inside the table; for any other number a folder of
            // its own is used.
            const QString folder = i >= 1 && i <= 5 ? QString::fromLatin1(Kinds[i - 1].folder) : QStringLiteral("Sonstige");
            gAuftragPrintTemplate.Path = gFormularPath + folder + QLatin1Char('/');
            gAuftragPrintTemplate.FileName = chosen.isEmpty() ? folder + QStringLiteral(".lst") : chosen;
            // Set last, once path and file name are complete: with this the caller takes the
            // choice as made.
            gAuftragPrintTemplate.Result = true;
        });
    }

    void TearDown() override
    {
        // The hook is global and its lambda holds this fixture's address, so it has to be removed
        // before the fixture is destroyed.
        SetAuftragPrintTemplateDialog({});
        PrintTest::TearDown();
    }

    std::shared_ptr<ado::Recordset> open(qint64 id)
    {
        // A static cursor keeps the row as it was read. Tests use that to hand PrintAuftrag a row
        // that has since been changed or deleted in the table.
        auto rs = std::make_shared<ado::Recordset>();
        rs->Open(QStringLiteral("SELECT * FROM tbBuchung WHERE BuchungID=?;"), gConnection, ado::adOpenStatic,
                 ado::adLockOptimistic, {id});
        return rs;
    }

    QString lastFormular(const char *key)
    {
        // Reads the template remembered for a kind from the company's Config.ini, where the key is
        // the kind's folder name. The tests expect an empty text when nothing was remembered.
        return gSystem->ReadProfileString(QStringLiteral("LASTFORMULAR"), QString::fromLatin1(key),
                                          gFirmenPath + QStringLiteral("Config.ini"));
    }

    bool gedruckt(qint64 id)
    {
        return value(QStringLiteral("SELECT IsGedruckt FROM tbBuchung WHERE BuchungID=?;"), {id}).toBool();
    }

    // The mail dialog, answered: what it was given, then sent (or cancelled).
    void answerMail(SendMailRecord *given, bool send)
    {
        // The handler runs later, inside PrintAuftrag, and copies gSendMail as the dialog opens,
        // so given shows what was proposed before anyone could edit it. The record given points to
        // must live until then.
        vyxtest::whenModalOpens([given, send](QWidget *dialog) {
            *given = gSendMail;
            vyxtest::click(dialog, send ? QStringLiteral("cmdSend") : QStringLiteral("cmdCancel"));
        });
    }

    // Mail goes to the loopback server without TLS.
    static void mailUeber(const vyxtest::LoopbackSmtpServer &server) { firmatest::MailUeber(server.port()); }

    QStringList offered;
    // Runs while the template dialog is open.
    std::function<void()> whileChoosing;
    // Lets the hook return without a choice until a test sets it back.
    bool cancelTemplate = false;
    // The file name the hook takes; empty means the kind's default, such as "Rechnung.lst".
    QString chosen;
};

std::vector<Line> threeRates()
{
    // Line totals in cents, one per tax rate: 119,00 at 19 %, 42,80 at 7 % and 4,50 at 0 %,
    // together 166,30. The serial numbers differ on purpose as well: a real one, a single blank
    // and none.
    return {makeLine(QStringLiteral("1"), QStringLiteral("Schrank"), 1, QStringLiteral("Stück"), 19, 11900,
                     QStringLiteral("A1")),
            makeLine(QStringLiteral("2"), QStringLiteral("Fachbuch"), 2, QStringLiteral("Stück"), 7, 4280,
                     QStringLiteral(" ")),
            makeLine(QStringLiteral("3"), QStringLiteral("Porto"), 1, QString(), 0, 450)};
}

} // namespace

TEST_F(AuftragPrintTest, FiveKindsFourPrintKindsAndAnother)
{
    vyxtest::RecordingEngine &engine = recording();
    for (const Kind &k : Kinds) {
        const qint64 id = document(QString::fromLatin1(k.typ), 4711, threeRates());
        // The four known print types and 7, which is none of them.
        for (const qint32 printType : {0, 1, 2, 3, 7}) {
            SCOPED_TRACE(std::string(k.typ) + " " + std::to_string(printType));
            // Written anew for each round, because each run remembers the template it took and
            // would otherwise offer that one the next time.
            gSystem->WriteProfileString(QStringLiteral("LASTFORMULAR"), QString::fromLatin1(k.folder),
                                        QStringLiteral("Zuletzt.lst"), gFirmenPath + QStringLiteral("Config.ini"));
            // Takes back the mark set by the print round, so that each round starts with an
            // unprinted document.
            gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET IsGedruckt=0;"));
            offered.clear();
            engine.calls.clear();
            SendMailRecord mail;
            // Registered for the mail round alone; in the others no mail dialog opens and the
            // handler would be left waiting.
            if (printType == AuftragPrintType::Mail)
                answerMail(&mail, true);
            PrintAuftrag(printType, *open(id));

            EXPECT_EQ(offered, QStringList{QStringLiteral("%1 Zuletzt.lst").arg(k.index)});
            // The choice replaces the remembered name, also for the unknown print type, so it is
            // stored before the type is looked at.
            EXPECT_EQ(lastFormular(k.folder), QString::fromLatin1(k.folder) + QStringLiteral(".lst"));
            const QString path = gFormularPath + QString::fromLatin1(k.folder) + QLatin1Char('/') + k.folder + ".lst";
            const QStringList jobs = engine.jobCalls();
            const QString pdfFile = QStringLiteral("setExportOption(1, PDF, Export.File, %1)").arg(k.pdf);
            switch (printType) {
            case AuftragPrintType::Print:
                // Order matters here: the job is started with the template before the user is
                // asked for the output.
                EXPECT_EQ(jobs.mid(0, 2), (QStringList{QStringLiteral("startJob(2, %1, 768)").arg(path),
                                                       "chooseOutput(frmMDIMain, Wählen Sie eine Ausgabe für den Druck aus.)"}));
                break;
            case AuftragPrintType::Preview:
                EXPECT_EQ(jobs.value(0), QStringLiteral("startJob(2, %1, 512)").arg(path));
                break;
            case AuftragPrintType::Mail:
                EXPECT_EQ(mail.Title, QString::fromUtf8(k.mailTitle));
                EXPECT_EQ(mail.Subject, QString::fromUtf8(k.subject));
                EXPECT_EQ(mail.MailTo, QStringLiteral("erika@musterbau.de"));
                // A mail is a PDF job with further options: the same start and file name as the
                // PDF case below, plus recipient, subject and the order to send.
                ExpectAll(jobs.join(QLatin1Char('\n')),
                          {QStringLiteral("startJob(2, %1, 2048)").arg(path), pdfFile,
                           "setExportOption(1, PDF, Export.Path, " + gPDFPath + ")",
                           "setExportOption(1, PDF, Export.Mail.To, erika@musterbau.de)",
                           QStringLiteral("setExportOption(1, PDF, Export.Mail.Subject, %1)").arg(k.subject),
                           "setExportOption(1, PDF, Export.SendAsMail, 1)"});
                break;
            case AuftragPrintType::Pdf:
                // The export options have to follow the start of the job directly. The check below
                // makes sure no mail option slips into a plain PDF export.
                EXPECT_EQ(jobs.mid(0, 3), (QStringList{QStringLiteral("startJob(2, %1, 2048)").arg(path), pdfFile,
                                                       "setExportOption(1, PDF, Export.Path, " + gPDFPath + ")"}));
                EXPECT_FALSE(jobs.join(QLatin1Char('\n')).contains(QStringLiteral("Mail")));
                break;
            default:
                EXPECT_TRUE(jobs.isEmpty()) << "another kind ends after the catalogue";
                EXPECT_EQ(engine.calls.count(QStringLiteral("clearVariables()")), 1);
                // Goes on with the next print type, since the checks after the switch expect a job
                // and its data. Here the catalogue was declared once, with no job following it.
                continue;
            }
            // Each job that was started is also the one that gets closed, and closing it is the
            // last thing done with the engine.
            EXPECT_EQ(jobs.last(), QStringLiteral("endJob(0)"));
            EXPECT_EQ(Declared(engine, QString::fromLatin1(k.number)), QStringLiteral("4711"));
            EXPECT_EQ(Declared(engine, QStringLiteral("BelegTitle")), QString::fromLatin1(k.folder));
            EXPECT_EQ(gedruckt(id), printType == AuftragPrintType::Print) << "only a print marks the document";
        }
    }
}

TEST_F(AuftragPrintTest, ThePrintedMarkFollowsADeliveredJob)
{
    vyxtest::RecordingEngine &engine = recording();
    struct Case
    {
        const char *name;
        // The results the recording engine gives, by the name of the call; calls not named here
        // get the engine's normal answer. An empty script is thus a print without trouble.
        QHash<QString, QList<int>> script;
        bool marked;
    };
    // The mark needs both: an output that was chosen and a job that ended well. A printer failing
    // at endJob leaves the document unmarked even though all its lines went through before.
    const Case cases[] = {
        {"printed", {}, true},
        {"the preview chosen in the output dialog", {{"getJobOption", {DestinationPreview}}}, true},
        {"the output dialog cancelled", {{"chooseOutput", {Cancelled}}}, false},
        {"the printer refused the job at its end", {{"endJob", {NoPrinter}}}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 id = document(QStringLiteral("RG"), 4711, threeRates());
        engine.results = c.script;
        engine.calls.clear();
        PrintAuftrag(AuftragPrintType::Print, *open(id));
        EXPECT_EQ(gedruckt(id), c.marked);
    }
    // From the preview: saved as PDF or printed there, the invoice went out and may be paid at
    // the register; only looked at, it did not.
    for (const auto &[name, shown, marked] : {std::tuple{"the preview only looked at", Ok, false},
                                               {"the preview saved as PDF or printed", PutOut, true}}) {
        SCOPED_TRACE(name);
        const qint64 id = document(QStringLiteral("RG"), 4711, threeRates());
        // The job's destination is the preview in both rounds; the result of showPreview alone
        // makes the difference.
        engine.results = {{"getJobOption", {DestinationPreview}}, {"showPreview", {shown}}};
        engine.calls.clear();
        PrintAuftrag(AuftragPrintType::Preview, *open(id));
        EXPECT_EQ(gedruckt(id), marked);
    }
    // A document printed before: no update at all.
    const qint64 id = document(QStringLiteral("RG"), 4712, threeRates());
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET IsGedruckt=-1 WHERE BuchungID=?;"), {id});
    // The recordset is read while the mark is set, then the mark is removed in the table. If the
    // print wrote its mark, it would show as set again; it stays off because the row handed over
    // counts.
    const auto rs = open(id);
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET IsGedruckt=0 WHERE BuchungID=?;"), {id});
    engine.results.clear();
    PrintAuftrag(AuftragPrintType::Print, *rs);
    EXPECT_FALSE(gedruckt(id)) << "the row as the caller read it was printed already";
}

TEST_F(AuftragPrintTest, PageAndLinesOfAnInvoice)
{
    vyxtest::RecordingEngine &engine = recording();
    const qint64 id = document(QStringLiteral("RG"), 4711, threeRates());
    // Gives the invoice a delivery note as its source and cancels it, so that the variables for
    // both are filled in the long check further down.
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET SourceBelegTyp='LS', SourceBelegNr=17, IsStorniert=-1 "
                                        "WHERE BuchungID=?;"),
                         {id});
    struct Case
    {
        bool nullTax;
        bool lineBreak;
        QStringList rates;
        QStringList serials;
    };
    // The first switch adds a VAT line for the rate 0. The second puts a serial number on a line
    // of its own behind "SN" and turns the blank one into an empty text, so that no bare "SN" is
    // printed.
    const Case cases[] = {
        {false, false, {"7,0%", "19,0%"}, {"A1", " ", ""}},
        {true, true, {"0,0%", "7,0%", "19,0%"}, {"\r\nSN A1", "", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nullTax);
        gPrintNullTaxAtAuftrag = c.nullTax;
        gAddLFToAuftragSerienNumber = c.lineBreak;
        engine.calls.clear();
        PrintAuftrag(AuftragPrintType::Preview, *open(id));
        QStringList kinds;
        // The second argument of these calls is the kind of line printed, so the list shows the
        // order of the page.
        for (const QString &call : engine.calls.filter(QStringLiteral("declareField(ZeilenDef")))
            kinds << call.section(QLatin1Char(','), 1, 1).trimmed();
        // Three article lines of kind 1, one line of kind 2, a line of kind 3 for each rate shown,
        // then 4 and 5. With two rates this gives 1 1 1 2 3 3 4 5, with the rate 0 there is one
        // more 3.
        QStringList expected{"1", "1", "1", "2"};
        for (int i = 0; i < c.rates.size(); ++i)
            expected << "3";
        expected << "4" << "5";
        EXPECT_EQ(kinds.mid(5), expected) << "after the catalogue's five";
        QStringList rates;
        // The first entry belongs to the catalogue and is skipped. Splitting at comma and blank
        // keeps a value such as "7,0%" whole, since its comma has no blank behind it.
        for (const QString &call : engine.calls.filter(QStringLiteral("declareField(Steuerdaten.Steuersatz")).mid(1))
            rates << call.section(QStringLiteral(", "), 1, 1);
        EXPECT_EQ(rates, c.rates);
        QStringList serials;
        // Cuts by position, because the serial number may itself be a blank:
        // "declareField(Artikeldaten.Seriennummer, " is 40 characters long, and the value ends
        // before ", 0x". Nothing is trimmed, so " " and "" stay different.
        for (const QString &call : engine.calls.filter(QStringLiteral("declareField(Artikeldaten.Seriennummer")).mid(1))
            serials << call.mid(40).section(QStringLiteral(", 0x"), 0, 0);
        EXPECT_EQ(serials, c.serials);
        EXPECT_EQ(engine.calls.filter(QStringLiteral("declareField(Ust, ")).mid(1).size(), c.rates.size());
    }
    // Reads the calls of the second round, as the list is cleared at the start of each. Values
    // arrive in German notation without trailing zeros, so the total of 166,30 appears as 166,3.
    ExpectAll(engine.calls.join(QLatin1Char('\n')),
              {"declareVariable(LieferscheinNr, 17, 0x10000000)", "declareVariable(BezugsBeleg, LS 17, 0x10000000)",
               "declareVariable(Storniert, X, 0x10000000)", "declareVariable(Kundendaten.KundenNr, 1042, 0x10000000)",
               "declareVariable(Kundendaten.Firma, Musterbau GmbH, 0x10000000)",
               "declareVariable(Datum, 05.03.2027, 0x10000000)", "declareVariable(Zeit, 09:30:00, 0x10000000)",
               "declareVariable(ZahlbarBis, 19.03.2027, 0x10000000)",
               "declareVariable(Lieferdatum, 04.03.2027, 0x10000000)",
               "declareVariable(Mitarbeiter, kasse7, 0x10000000)", "declareVariable(Station, KASSE1, 0x10000000)",
               "declareField(Artikeldaten.Menge, 2, 0x10000000)", "declareField(Artikeldaten.Position, 3, 0x10000000)",
               "declareField(Steuerdaten.GesamtBrutto, 42,8, 0x08000000)", "declareField(Brutto, 166,3, 0x08000000)",
               "declareField(Zahlungsbedingung, Zahlbar innerhalb von 14 Tagen ohne Abzug., 0x10000000)",
               "declareField(Lieferart, Abholung, 0x10000000)", "declareVariable(Lieferart, Abholung, 0x10000000)"});

    // A document without a source and not cancelled.
    const qint64 plain = document(QStringLiteral("AG"), 12, {});
    // Cleared so that the lines and variables found below come from the offer and not from the
    // invoice before.
    engine.calls.clear();
    PrintAuftrag(AuftragPrintType::Preview, *open(plain));
    EXPECT_EQ(Declared(engine, QStringLiteral("BezugsBeleg")), QString());
    EXPECT_EQ(Declared(engine, QStringLiteral("Storniert")), QString());
    QStringList kinds;
    for (const QString &call : engine.calls.filter(QStringLiteral("declareField(ZeilenDef")))
        kinds << call.section(QLatin1Char(','), 1, 1).trimmed();
    EXPECT_EQ(kinds.mid(5), (QStringList{"2", "4", "5"})) << "no lines, no VAT line";

    // An invoice carried forward from an offer names the offer, never a delivery note.
    const qint64 ausAngebot = document(QStringLiteral("RG"), 4714, {});
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET SourceBelegTyp='AG', SourceBelegNr=1 WHERE BuchungID=?;"),
                         {ausAngebot});
    engine.calls.clear();
    PrintAuftrag(AuftragPrintType::Preview, *open(ausAngebot));
    // Both variables come from the same source fields: BezugsBeleg names any source with its kind,
    // LieferscheinNr is filled when that kind is LS, as the 17 above shows.
    EXPECT_EQ(Declared(engine, QStringLiteral("LieferscheinNr")), QString());
    EXPECT_EQ(Declared(engine, QStringLiteral("BezugsBeleg")), QStringLiteral("AG 1"));
}

TEST_F(AuftragPrintTest, VatLinesAreTheTotalsPerRateToTheCent)
{
    vyxtest::RecordingEngine &engine = recording();
    gPrintNullTaxAtAuftrag = false;
    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET VKBrutto=0;"));
    // gFirmenDaten is an open recordset with the company row as it was read, so the changed
    // setting is seen only after a new read.
    gFirmenDaten->Requery();
    // Three lines of 0,335 net at 19 %: 1,005 net unrounded, 1,01 to the cent.
    const Line line = makeLine(QStringLiteral("1"), QStringLiteral("Schraube"), 1, QStringLiteral("Stück"), 19, 40);
    const qint64 id = document(QStringLiteral("RG"), 4713, {line, line, line});
    // makeLine takes whole cents, so the fractions of a cent are written directly into the table.
    gConnection->Execute(QStringLiteral("UPDATE tbBuchungDetail SET GesamtPreis=0.335, GesamtPreisBrutto=0.39865 WHERE "
                                        "BuchungID=?;"),
                         {id});
    PrintAuftrag(AuftragPrintType::Preview, *open(id));
    // The last value declared for a field, which passes over the catalogue's own entry. The comma
    // in the filter keeps fields out whose names merely begin the same way.
    const auto zuletzt = [&engine](const char *field) {
        const QStringList calls = engine.calls.filter(QStringLiteral("declareField(%1, ").arg(QString::fromLatin1(field)));
        return calls.isEmpty() ? QString() : calls.last().section(QStringLiteral(", "), 1, 1);
    };
    // The sum is rounded, not the single line: 3 x 0,335 = 1,005 gives 1,01, while lines rounded
    // first would give 3 x 0,34 = 1,02. The gross sum 3 x 0,39865 = 1,19595 gives 1,20, shown as
    // 1,2, and agrees with 1,01 + 0,19.
    EXPECT_EQ(zuletzt("Steuerdaten.GesamtNetto"), QStringLiteral("1,01"));
    EXPECT_EQ(zuletzt("Steuerdaten.GesamtUst"), QStringLiteral("0,19"));
    EXPECT_EQ(zuletzt("Steuerdaten.GesamtBrutto"), QStringLiteral("1,2"));
}

TEST_F(AuftragPrintTest, TheTemplateChoiceAndTheDialogsThatEndQuietly)
{
    vyxtest::RecordingEngine &engine = recording();
    const qint64 invoice = document(QStringLiteral("RG"), 4711, threeRates());
    const qint64 offer = document(QStringLiteral("AG"), 88, threeRates());
    gSystem->WriteProfileString(QStringLiteral("LASTFORMULAR"), QStringLiteral("Angebot"), QStringLiteral("A.lst"),
                                gFirmenPath + QStringLiteral("Config.ini"));

    // Cancelled template dialog: nothing written, nothing declared.
    cancelTemplate = true;
    PrintAuftrag(AuftragPrintType::Print, *open(invoice));
    // No template had been remembered for invoices, and a cancelled choice must not store one.
    EXPECT_EQ(lastFormular("Rechnung"), QString());
    EXPECT_TRUE(engine.calls.isEmpty());
    cancelTemplate = false;

    // A template taken for an invoice is offered for the next invoice, not for an offer.
    chosen = QStringLiteral("Spezial.lst");
    PrintAuftrag(AuftragPrintType::Preview, *open(invoice));
    chosen.clear();
    offered.clear();
    PrintAuftrag(AuftragPrintType::Preview, *open(invoice));
    PrintAuftrag(AuftragPrintType::Preview, *open(offer));
    // The names are remembered per kind: the invoice gets its Spezial.lst back, the offer still
    // has the A.lst written at the start of the test.
    EXPECT_EQ(offered, (QStringList{"1 Spezial.lst", "2 A.lst"}));

    // A mail cancelled in the mail dialog: the template is remembered, no job runs.
    chosen = QStringLiteral("Mail.lst");
    engine.calls.clear();
    SendMailRecord given;
    answerMail(&given, false);
    PrintAuftrag(AuftragPrintType::Mail, *open(invoice));
    // The template is remembered as soon as it is chosen, so the name stays even though the mail
    // is dropped afterwards.
    EXPECT_EQ(lastFormular("Rechnung"), QStringLiteral("Mail.lst"));
    EXPECT_TRUE(engine.jobCalls().isEmpty());
    EXPECT_FALSE(engine.calls.isEmpty()) << "the catalogue was declared";

    // A document without a kind stops with the error report, and no job stays open.
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET BelegTyp=NULL WHERE BuchungID=?;"), {invoice});
    dialogs.expectMessage(QStringLiteral("frmMDIMain.PrintAuftrag"), platform::ui::vbOK);
    engine.calls.clear();
    PrintAuftrag(AuftragPrintType::Print, *open(invoice));
    // The error path aborts and ends without a startJob before it, so it cleans up whether or not
    // a job was running.
    EXPECT_EQ(engine.jobCalls(), (QStringList{"abortJob()", "endJob(0)"}));

    // Without a dialog of its own the order editor's template dialog opens; cancelled there,
    // nothing is printed.
    SetAuftragPrintTemplateDialog({});
    QString opened;
    // With the hook removed, the real dialog opens modally and has to be answered, or the call
    // would not return.
    vyxtest::whenModalOpens([&opened](QWidget *dialog) {
        opened = dialog->objectName();
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    engine.calls.clear();
    PrintAuftrag(AuftragPrintType::Print, *open(offer));
    EXPECT_EQ(opened, QStringLiteral("frmAuftragPrintTemplate"));
    // The folder for offers was set before the dialog opened, so the dialog starts among the
    // templates of the right kind.
    EXPECT_EQ(gAuftragPrintTemplate.Path, gFormularPath + QStringLiteral("Angebot/"));
    EXPECT_TRUE(engine.calls.isEmpty());
}

TEST_F(AuftragPrintTest, AnInvoiceAsPdfAndByMail)
{
    const qint64 id = document(QStringLiteral("RG"), 4711, threeRates());
    // No recording engine is installed in this test, so the real one writes the file that is read
    // back below.
    PrintAuftrag(AuftragPrintType::Pdf, *open(id));
    const QString pdf = gPDFPath + QStringLiteral("RE_4711.pdf");
    ASSERT_TRUE(QFileInfo::exists(pdf));
    // A PDF may hold ligatures as single characters, such as one sign for "fi". The normalisation
    // resolves them into plain letters, without which words could be missed.
    const QString text = vyxtest::PdfPages(pdf).join(QString()).normalized(QString::NormalizationForm_KC);
    ExpectAll(text, {"Feinkost Sonnenschein", "Rechnung Nr. 4711", "Musterbau GmbH", "Frau Erika Musterfrau",
                     "Hauptstr. 1", "12345 Musterort", "05.03.2027", "19.03.2027", "Schrank", "Serien-Nr.: A1",
                     "Fachbuch", "zzgl. 7,0% USt", "zzgl. 19,0% USt", "Gesamtbetrag EUR", "166,30",
                     "Zahlbar innerhalb von 14 Tagen ohne Abzug.", "Vielen Dank für Ihren Auftrag.",
                     "IBAN DE02520503530001234567", "USt-IdNr. DE123456789", "Seite 1 von 1"});
    EXPECT_FALSE(text.contains(QStringLiteral("Fax.")));
    // The footer's bank numbers each stand on one line with their labels, a grouped IBAN too.
    ExpectAll(text, {"IBAN DE02520503530001234567 BIC HELADEF1KAS"});
    // The grouped number has blanks where a line could be broken, so it could fall apart in the
    // footer. The requery brings the changed row into gFirmenDaten before the second export, which
    // overwrites the first file.
    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET IBAN='DE02 5205 0353 0001 2345 67', BIC='HELADEF1KAS';"));
    gFirmenDaten->Requery();
    PrintAuftrag(AuftragPrintType::Pdf, *open(id));
    const QString grouped = vyxtest::PdfPages(pdf).join(QString()).normalized(QString::NormalizationForm_KC);
    const QStringList footer = grouped.split(QLatin1Char('\n'));
    // Searches line by line: the number has to stand whole with its label on one line, while IBAN
    // and BIC may be on different lines.
    EXPECT_TRUE(std::any_of(footer.cbegin(), footer.cend(), [](const QString &line) {
        return line.contains(QStringLiteral("IBAN DE02 5205 0353 0001 2345 67"));
    })) << grouped.toStdString();
    EXPECT_TRUE(std::any_of(footer.cbegin(), footer.cend(), [](const QString &line) {
        return line.contains(QStringLiteral("BIC HELADEF1KAS"));
    })) << grouped.toStdString();
    // Writing a PDF, even twice, leaves the document unprinted.
    EXPECT_FALSE(gedruckt(id));

    vyxtest::LoopbackSmtpServer server({vyxtest::LoopbackSmtpServer::Tls::None, QString(), false, {}, {}});
    mailUeber(server);
    SendMailRecord given;
    answerMail(&given, true);
    PrintAuftrag(AuftragPrintType::Mail, *open(id));
    // Stops the test when nothing was delivered, since front() on an empty list is undefined.
    ASSERT_EQ(server.deliveries().size(), 1u);
    const vyxtest::LoopbackSmtpServer::Delivery delivery = server.deliveries().front();
    EXPECT_EQ(delivery.recipients, QStringList{"erika@musterbau.de"});
    const vyxtest::ReceivedMail mail = vyxtest::ParseReceivedMail(delivery.data);
    EXPECT_EQ(mail.header(QStringLiteral("Subject")), QStringLiteral("Rechnung Nr. 4711"));
    ASSERT_EQ(mail.attachments.size(), 1);
    EXPECT_EQ(mail.attachments.front().first, QStringLiteral("RE_4711.pdf"));
    // Looks at the content as well as the name: the attachment begins with the signature of a PDF
    // file.
    EXPECT_TRUE(mail.attachments.front().second.startsWith("%PDF"));
}

// The document is read again once its dialogs are answered: the other station cancels it while
// the template is chosen, or while its mail is written: nothing goes out, the message names it;
// it deletes it: the same; it changes a line: the PDF shows the line as stored.
TEST_F(AuftragPrintTest, ADocumentChangedWhileItsDialogsAreOpenGoesOutAsStoredOrNotAtAll)
{
    ado::Connection other;
    // A second connection to the same database file plays the other station, so its changes are
    // real commits that the first connection has not asked for.
    other.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + gConnection->databasePath());
    const QString pdf = gPDFPath + QStringLiteral("RE_4711.pdf");
    const QString nichtAusgegeben = QStringLiteral("\r\n\r\nDer Auftrag wird nicht ausgegeben.");
    vyxtest::ScriptedDialogs dialogs;

    qint64 id = document(QStringLiteral("RG"), 4711, threeRates());
    // Takes effect between the opening of the recordset and the output: the caller's row says not
    // cancelled, the table says cancelled.
    whileChoosing = [&] { other.Execute(QStringLiteral("UPDATE tbBuchung SET IsStorniert=-1 WHERE BuchungID=?;"), {id}); };
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Rechnung Nr. 4711 wurde inzwischen storniert.") + nichtAusgegeben,
                          platform::ui::vbOK);
    PrintAuftrag(AuftragPrintType::Pdf, *open(id));
    EXPECT_FALSE(QFileInfo::exists(pdf));
    // Cancelled before it was chosen: printed as it stands.
    whileChoosing = {};
    // The same invoice, now read as cancelled. It has not changed since it was read, so the PDF is
    // made: what stops the output is the change, not the state. The file is removed so that it
    // cannot be taken for a later one.
    PrintAuftrag(AuftragPrintType::Pdf, *open(id));
    EXPECT_TRUE(QFile::remove(pdf));

    vyxtest::LoopbackSmtpServer server({vyxtest::LoopbackSmtpServer::Tls::None, QString(), false, {}, {}});
    mailUeber(server);
    id = document(QStringLiteral("RG"), 4712, threeRates());
    // Read before the other station deletes the document, because afterwards no row could be
    // opened.
    const auto gewaehlt = open(id);
    vyxtest::whenModalOpens([&](QWidget *dialog) {
        // The lines go before their document, and both before the click on send, so the document
        // is missing when the mail is about to be made.
        other.Execute(QStringLiteral("DELETE FROM tbBuchungDetail WHERE BuchungID=?;"), {id});
        other.Execute(QStringLiteral("DELETE FROM tbBuchung WHERE BuchungID=?;"), {id});
        vyxtest::click(dialog, QStringLiteral("cmdSend"));
    });
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Rechnung Nr. 4712 ist nicht mehr vorhanden.") + nichtAusgegeben,
                          platform::ui::vbOK);
    PrintAuftrag(AuftragPrintType::Mail, *gewaehlt);
    EXPECT_TRUE(server.deliveries().empty());

    id = document(QStringLiteral("RG"), 4713, threeRates());
    whileChoosing = [&] {
        // A changed line does not stop the output as a cancellation does; the lines are read after
        // the choice, so the new text is printed.
        other.Execute(QStringLiteral("UPDATE tbBuchungDetail SET Bezeichnung='Kleiderschrank' WHERE BuchungID=? AND Pos=1;"), {id});
    };
    PrintAuftrag(AuftragPrintType::Pdf, *open(id));
    const QString file = gPDFPath + QStringLiteral("RE_4713.pdf");
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(vyxtest::PdfPages(file).join(QString()).contains(QStringLiteral("Kleiderschrank")));
    EXPECT_EQ(dialogs.pending(), 0u);
    whileChoosing = {};
    other.Close();
}

// "Auftrag per eMail" on offer 1: the other station gives it another address and name while the
// template is chosen: the mail dialog proposes the new address, the mail goes there and its PDF
// names the new name. It changes the address while the mail is written: nothing goes out and the
// message names the offer; an address the user typed in the dialog goes out as typed.
TEST_F(AuftragPrintTest, TheMailGoesToTheDocumentAsItStandsWhenTheMailIsMade)
{
    ado::Connection other;
    other.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + gConnection->databasePath());
    vyxtest::LoopbackSmtpServer server({vyxtest::LoopbackSmtpServer::Tls::None, QString(), false, {}, {}});
    mailUeber(server);
    vyxtest::ScriptedDialogs dialogs;
    const qint64 id = document(QStringLiteral("AG"), 1, threeRates());
    // Read once and used for all three mails below. It keeps the first address and name
    // throughout, so anything newer has to come from a fresh read inside PrintAuftrag.
    const auto angebot = open(id);
    const QString pdf = gPDFPath + QStringLiteral("Angebot_1.pdf");

    whileChoosing = [&] {
        other.Execute(QStringLiteral("UPDATE tbBuchung SET EMail='einkauf@neubau.de', Firma='Neubau AG' WHERE BuchungID=?;"),
                      {id});
    };
    SendMailRecord given;
    answerMail(&given, true);
    PrintAuftrag(AuftragPrintType::Mail, *angebot);
    whileChoosing = {};
    // The change happens during the choice of the template, before the mail dialog opens, so the
    // dialog can still propose the new address and no message is needed.
    EXPECT_EQ(given.MailTo, QStringLiteral("einkauf@neubau.de"));
    ASSERT_EQ(server.deliveries().size(), 1u);
    EXPECT_EQ(server.deliveries().front().recipients, QStringList{"einkauf@neubau.de"});
    const QString text = vyxtest::PdfPages(pdf).join(QString());
    EXPECT_TRUE(text.contains(QStringLiteral("Neubau AG"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Musterbau GmbH"))) << text.toStdString();
    // Removed so that the later check for the file shows whether the refused mail has written one.
    ASSERT_TRUE(QFile::remove(pdf));

    vyxtest::whenModalOpens([&](QWidget *dialog) {
        other.Execute(QStringLiteral("UPDATE tbBuchung SET EMail='buero@neubau.de' WHERE BuchungID=?;"), {id});
        vyxtest::click(dialog, QStringLiteral("cmdSend"));
    });
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Angebot Nr. 1 wurde inzwischen an einem anderen Arbeitsplatz geändert.\r\n\r\n"
                                         "Der Auftrag wird nicht ausgegeben."),
                          platform::ui::vbOK);
    PrintAuftrag(AuftragPrintType::Mail, *angebot);
    // Still the one delivery from the first mail, and no PDF: the refusal comes before the file is
    // made.
    EXPECT_EQ(server.deliveries().size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(pdf));

    vyxtest::whenModalOpens([&](QWidget *dialog) {
        // The typed address differs from the proposal, so it counts as the user's own choice, and
        // the change of the stored address right after it raises no message.
        vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevTo"))->setText(QStringLiteral("chef@neubau.de"));
        other.Execute(QStringLiteral("UPDATE tbBuchung SET EMail='zentrale@neubau.de' WHERE BuchungID=?;"), {id});
        vyxtest::click(dialog, QStringLiteral("cmdSend"));
    });
    PrintAuftrag(AuftragPrintType::Mail, *angebot);
    ASSERT_EQ(server.deliveries().size(), 2u);
    EXPECT_EQ(server.deliveries().back().recipients, QStringList{"chef@neubau.de"});
    EXPECT_EQ(dialogs.pending(), 0u);
    other.Close();
}

TEST_F(AuftragPrintTest, EveryKindsDefaultTemplateReadsBackFromItsPdf)
{
    for (const Kind &k : Kinds) {
        SCOPED_TRACE(k.typ);
        const qint64 id = document(QString::fromLatin1(k.typ), 4711, threeRates());
        PrintAuftrag(AuftragPrintType::Pdf, *open(id));
        const QString pdf = gPDFPath + QString::fromLatin1(k.pdf);
        ASSERT_TRUE(QFileInfo::exists(pdf));
        const QString text = vyxtest::PdfPages(pdf).join(QString()).normalized(QString::NormalizationForm_KC);
        // The title on the page is built from the folder name, so BS reads "Bestellung Nr. 4711"
        // here although its mail subject is worded differently.
        ExpectAll(text, {QStringLiteral("%1 Nr. 4711").arg(QString::fromLatin1(k.folder)), "Musterbau GmbH", "Schrank",
                         "Fachbuch", "Porto", "Seite 1 von 1"});
        // The delivery note goes without prices.
        const bool priced = QByteArray(k.typ) != "LS";
        // Compares in both directions: the four priced kinds must show the total of 119,00 + 42,80
        // + 4,50 = 166,30, and the delivery note must show neither the label nor the amount.
        EXPECT_EQ(text.contains(QStringLiteral("Gesamtbetrag EUR")), priced);
        EXPECT_EQ(text.contains(QStringLiteral("166,30")), priced);
    }
}
