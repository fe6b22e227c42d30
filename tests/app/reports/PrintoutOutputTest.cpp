/*
 * Runs RunPrintoutOutput against an engine that records its calls as text, and compares the
 * recorded sequences for printing, previewing and mailing with written-out lists. The requests
 * come from report(), which ties numbered records, a catalogue callback and fixed company values
 * together; a test may then change single members before the run. Answers of the engine and of
 * dialogs are scripted beforehand, because the run is over before anything is checked. The last
 * test takes the real engine with a template file on disk and counts the windows and pages that
 * come out.
 */
#include "common/Globals.h"
#include "reports/PrintoutOutput.h"

#include <Engine.h>
#include <PrintConstants.h>
#include <PrintTestSupport.h>
#include <RecordingEngine.h>
#include <ScriptedDialogs.h>
#include <ScriptedEngineDialogs.h>
#include <TemplateFiles.h>
#include <TestEnvironment.h>

#include <gtest/gtest.h>

using namespace print::Constants;

namespace {

const QString Path = QStringLiteral("/firma/Formulare/Berichte/Umsatz.lst");

// A result set of numbered records, each declaring the field "Nr".
class NumberedRecords final : public PrintoutRecords
{
public:
    // The position stands at 0, before the first record, until moveFirst sets it to 1. With a
    // count of 0 that already is the end, since 1 > 0.
    explicit NumberedRecords(int count) : m_count(count) {}
    void moveFirst() override { m_position = 1; }
    bool atEnd() const override { return m_position > m_count; }
    long long position() const override { return m_position; }
    long long count() const override { return m_count; }
    void moveNext() override { ++m_position; }
    void defineFields(print::ReportEngine &engine) override
    {
        // The value is taken from the position at the moment of the call, so a recorded "Nr" tells
        // at which record the fields were declared.
        engine.declareField(QStringLiteral("Nr"), QString::number(m_position), TypeNumber);
        engine.declareField(QStringLiteral("Text"), QStringLiteral("Zeile %1").arg(m_position), TypeText);
    }

private:
    int m_count;
    long long m_position = 0;
};

// The request holds a pointer to the records and its catalogue callback a reference to the engine,
// so both must outlive it.
PrintoutRequest report(print::ReportEngine &engine, int kind, NumberedRecords &records)
{
    PrintoutRequest r;
    r.outputKind = kind;
    r.templatePath = Path;
    r.gridCaption = QStringLiteral("Umsatz März");
    // Returning true lets the run go on; a test replaces this callback to make the catalogue fail.
    r.catalogue = [&engine] {
        engine.clearDeclarations();
        return true;
    };
    // Each company value carries its own index, so a value declared under the wrong name shows up:
    // the telephone has to arrive as W6.
    for (int i = 0; i < CompanyBlock::Size; ++i)
        r.company[i] = QStringLiteral("W%1").arg(i);
    r.companyLabels = true;
    r.records = &records;
    r.mailTitle = QStringLiteral("Bericht senden...");
    r.pdfBaseName = QStringLiteral("Umsatz");
    r.pdfFolder = QStringLiteral("/firma/PDF/");
    r.presetRecipient = QStringLiteral("chef@laden.de");
    r.errorName = QStringLiteral("frmBerichte.PrintResult");
    return r;
}

// Renders the call just as the recording engine writes it, so the expected lists can be compared
// as plain text.
QString progress(int position, int count, int percent)
{
    return QStringLiteral("setProgressText(Datensatz %1 von %2 wird gedruckt. Bitte haben Sie einen Moment Geduld., %3)")
        .arg(position)
        .arg(count)
        .arg(percent);
}

} // namespace

TEST(PrintoutOutput, OutputKindsAndTheirCallSequences)
{
    // The part shared by the three output kinds, for two records: the page is begun once, then
    // each record reports its progress before its line, 1 of 2 as 50 percent and 2 of 2 as 100.
    const QStringList records = {"getJobOption(13)", "printPage()", progress(1, 2, 50), "printLine()",
                                 progress(2, 2, 100), "printLine()", "endJob(0)"};
    struct Case
    {
        const char *name;
        int kind;
        int destination;
        QStringList expected;
    };
    // The body "Grüße" is set by the mail dialog below, so finding it here proves that the options
    // are written after the dialog has closed.
    const QStringList mailStart = {
        QStringLiteral("startJob(2, %1, 2048)").arg(Path), "setExportOption(1, PDF, Export.File, Umsatz.PDF)",
        "setExportOption(1, PDF, Export.Path, /firma/PDF/)", "setExportOption(1, PDF, Export.Mail.Provider, MSMAPI)",
        "setExportOption(1, PDF, Export.Mail.ShowDialog, 0)", "setExportOption(1, PDF, Export.Mail.To, chef@laden.de)",
        "setExportOption(1, PDF, Export.Mail.Subject, Umsatz März)",
        "setExportOption(1, PDF, Export.Mail.Body, Grüße)", "setExportOption(1, PDF, Export.SendAsMail, 1)",
        "setExportOption(1, PDF, Export.Quiet, 1)", "setJobOptionText(2, PDF)"};
    // The preview is shown and deleted after endJob, while the mail has no output box at all. The
    // last row has a kind that is none of the three and expects an empty call list.
    const Case cases[] = {
        {"print", PrintoutKind::Print, 1,
         QStringList{QStringLiteral("startJobWithBox(2, %1, 768, 2, -, )").arg(Path),
                     "chooseOutput(-, Wählen Sie eine Ausgabe für den Druck aus.)"} + records},
        {"preview", PrintoutKind::Preview, 2,
         QStringList{QStringLiteral("startJobWithBox(2, %1, 512, 2, -, )").arg(Path)} + records
             + QStringList{QStringLiteral("showPreview(%1, , -)").arg(Path), QStringLiteral("deletePreview(%1, )").arg(Path)}},
        {"mail", PrintoutKind::Mail, 3, mailStart + records},
        {"another kind", 3, 1, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        vyxtest::RecordingEngine engine;
        engine.destination = c.destination;
        NumberedRecords rows(2);
        PrintoutRequest request = report(engine, c.kind, rows);
        QString offeredTitle;
        QString offeredTo;
        // Stands in for the mail dialog: it first keeps what the run had put into gSendMail, then
        // fills in the body and confirms, as a user would.
        request.mailDialog = [&] {
            offeredTitle = gSendMail.Title;
            offeredTo = gSendMail.MailTo;
            gSendMail.Body = QStringLiteral("Grüße");
            gSendMail.bOK = true;
            return true;
        };
        RunPrintoutOutput(engine, request);
        EXPECT_EQ(engine.jobCalls(), c.expected);
        if (c.kind == PrintoutKind::Mail) {
            EXPECT_EQ(offeredTitle, QStringLiteral("Bericht senden..."));
            EXPECT_EQ(offeredTo, QStringLiteral("chef@laden.de"));
        }
        // "Nr" with the value 2 can come only from the second record, so the fields are declared
        // anew while the records are printed.
        if (!c.expected.isEmpty()) {
            const QStringList declared = engine.declarations();
            EXPECT_TRUE(declared.contains("declareVariable(Firmendaten.Telefon, Tel. W6, 0x10000000)"));
            EXPECT_TRUE(declared.contains("declareVariable(Firmendaten.Firmenname1, W0, 0x10000000)"));
            EXPECT_TRUE(declared.contains("declareVariable(Titel, Umsatz März, 0x10000000)"));
            EXPECT_TRUE(declared.contains("declareField(Nr, 2, 0x08000000)"));
        }
    }
}

// Three ways to stop early, each at a different depth: before the job starts, after it has
// started, and before the engine is touched.
TEST(PrintoutOutput, CancelledMailDialogAndFailedStartsEndQuietly)
{
    {
        vyxtest::RecordingEngine engine;
        NumberedRecords rows(2);
        PrintoutRequest request = report(engine, PrintoutKind::Mail, rows);
        request.mailDialog = [] { return false; };
        RunPrintoutOutput(engine, request);
        EXPECT_TRUE(engine.jobCalls().isEmpty());
    }
    {
        vyxtest::RecordingEngine engine;
        // The job is already open when the output choice is cancelled, so it must be aborted and
        // still ended. The first two calls, the start and the choice itself, are skipped in the
        // comparison.
        engine.script(QStringLiteral("chooseOutput"), {Cancelled});
        NumberedRecords rows(2);
        RunPrintoutOutput(engine, report(engine, PrintoutKind::Print, rows));
        EXPECT_EQ(engine.jobCalls().mid(2), (QStringList{"abortJob()", "endJob(0)"}));
    }
    {
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                              QStringLiteral("Das System konnte die für den Druck nötigen Variablen nicht erstellen."),
                              platform::ui::vbOK);
        vyxtest::RecordingEngine engine;
        NumberedRecords rows(2);
        PrintoutRequest request = report(engine, PrintoutKind::Preview, rows);
        // The whole call list stays empty, declarations included, so a failing catalogue has to be
        // noticed before the company values are declared.
        request.catalogue = [] { return false; };
        RunPrintoutOutput(engine, request);
        EXPECT_TRUE(engine.calls.isEmpty());
    }
}

TEST(PrintoutOutput, ProgressAndPageBreaksPerRecord)
{
    vyxtest::RecordingEngine engine;
    // The third line does not fit its page: the engine answers PageFull, a new page is begun and
    // the same line is printed again. Eight records therefore need nine printLine calls.
    engine.script(QStringLiteral("printLine"), {0, 0, PageFull, 0});
    NumberedRecords rows(8);
    RunPrintoutOutput(engine, report(engine, PrintoutKind::Print, rows));
    const QStringList calls = engine.jobCalls();
    // The four calls skipped are the start, the output choice, the job option and the first page.
    // Halves round to the even number: 1 of 8 is 12.5 and gives 12, while 3 of 8 is 37.5 and gives
    // 38.
    EXPECT_EQ(calls.mid(4, 6), (QStringList{progress(1, 8, 12), "printLine()", progress(2, 8, 25), "printLine()",
                                            progress(3, 8, 38), "printLine()"}));
    EXPECT_EQ(calls.mid(10, 2), (QStringList{"printPage()", "printLine()"}));
    EXPECT_EQ(calls.count("printLine()"), 9);
    EXPECT_EQ(calls.last(), "endJob(0)");
}

TEST(PrintoutOutput, AnEmptyResultPreviewsItsPageOnTheRealEngine)
{
    vyxtest::TestEnvironment env;
    vyxtest::ScriptedEngineDialogs windows;
    const QString path = env.path(QStringLiteral("Formulare/Kassenabschlussliste.lst"));
    ASSERT_TRUE(print::SaveTemplateFile(path, vyxtest::SmallListTemplate()));
    print::Engine engine;
    // One engine serves both runs, so the second also shows that the first left it usable.
    for (int count : {0, 5}) {
        NumberedRecords rows(count);
        PrintoutRequest request = report(engine, PrintoutKind::Preview, rows);
        request.templatePath = path;
        request.moveFirstBeforeOutput = true;
        RunPrintoutOutput(engine, request);
    }
    // The empty result still gets its preview. The page count belongs to the later run with five
    // records, and the five progress entries all come from that run, as no record means no
    // progress.
    EXPECT_EQ(windows.previews, 2);
    EXPECT_EQ(windows.lastPreviewPages, 2);
    EXPECT_EQ(windows.boxesOpened, 2);
    EXPECT_EQ(windows.boxesOpen, 0);
    EXPECT_EQ(windows.progress.size(), 5);
}
