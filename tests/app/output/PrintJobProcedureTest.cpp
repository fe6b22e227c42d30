/*
 * Runs the print procedure on a recording engine, which logs each call as text, and compares the
 * log with the expected sequence. invoice() builds a request whose callbacks declare data on that
 * engine and count the lines down; the engine's destination, results and error are set before the
 * run to steer it. jobCalls() is compared where declarations do not matter, calls where they do.
 * One test uses the main window's own engine instead, to see that a preview leaves no files.
 */
#include "output/PrintJobProcedure.h"
#include "shell/frmMDIMain.h"

#include <Engine.h>
#include <PrintConstants.h>
#include <PrintTestSupport.h>
#include <RecordingEngine.h>
#include <ScriptedDialogs.h>
#include <ScriptedEngineDialogs.h>
#include <TemplateFiles.h>
#include <TestEnvironment.h>

#include <gtest/gtest.h>

#include <QDirIterator>

using namespace print::Constants;

namespace {

const QString Path = QStringLiteral("/firma/Formulare/Rechnung/Rechnung.lst");
const QString Prompt = QStringLiteral("Wählen Sie eine Ausgabe für den Druck aus.");

// An order document with two lines.
PrintJobRequest invoice(print::ReportEngine &engine, PrintStart start, int *linesLeft)
{
    // The callbacks keep a reference to the engine and the pointer to the counter, so both must
    // outlive the request. A run uses the counter up; a second run with the same one would print
    // no lines.
    PrintJobRequest r;
    r.start = start;
    r.templatePath = Path;
    // Old declarations are cleared first, then the variable gets the placeholder 0; the real
    // number follows in declarePage. Returning true lets the job go on, false stops it before it
    // is started.
    r.catalogue = [&engine] {
        engine.clearDeclarations();
        engine.declareVariable(QStringLiteral("Belegdaten.BelegNr"), QStringLiteral("0"), TypeText);
        return true;
    };
    r.declarePage = [&engine] {
        engine.declareVariable(QStringLiteral("Belegdaten.BelegNr"), QStringLiteral("4711"), TypeText);
    };
    // Asked again until it returns false. The value is taken before the decrement: with 2 left it
    // declares "2", then "1", then finds 0 and declares nothing more.
    r.nextLine = [&engine, linesLeft] {
        if (*linesLeft == 0)
            return false;
        engine.declareField(QStringLiteral("ZeilenDef"), QString::number((*linesLeft)--), TypeText);
        return true;
    };
    // The PDF and mail data are set for every kind of start, so the cases without export also show
    // that the data alone causes no export calls.
    r.pdfFile = QStringLiteral("RE_4711.pdf");
    r.pdfFolder = QStringLiteral("/firma/PDF/");
    r.mailTo = QStringLiteral("kunde@example.at");
    r.mailSubject = QStringLiteral("Rechnung 4711");
    r.mailBody = QStringLiteral("Anbei.");
    return r;
}

// The calls a PDF start makes before the page part, in order. The mail options go between the
// target path and the quiet option, so they are set before the PDF output is selected last.
QStringList exportCalls(bool mail)
{
    QStringList c{QStringLiteral("startJob(2, %1, 2048)").arg(Path),
                  "setExportOption(1, PDF, Export.File, RE_4711.pdf)", "setExportOption(1, PDF, Export.Path, /firma/PDF/)"};
    if (mail) {
        c << "setExportOption(1, PDF, Export.Mail.Provider, MSMAPI)" << "setExportOption(1, PDF, Export.Mail.ShowDialog, 0)"
          << "setExportOption(1, PDF, Export.Mail.To, kunde@example.at)"
          << "setExportOption(1, PDF, Export.Mail.Subject, Rechnung 4711)"
          << "setExportOption(1, PDF, Export.Mail.Body, Anbei.)" << "setExportOption(1, PDF, Export.SendAsMail, 1)";
    }
    c << "setExportOption(1, PDF, Export.Quiet, 1)" << "setJobOptionText(2, PDF)";
    return c;
}

// What follows a successful start for a request with two lines that fit on one page. Another line
// count needs another list.
const QStringList PrintedBody = {"getJobOption(13)", "printPage()", "printLine()", "printLine()", "endJob(0)"};

} // namespace

TEST(PrintJobProcedure, TheFiveStartsAndWhatFollows)
{
    struct Case
    {
        const char *name;
        PrintStart start;
        QStringList startCalls;
        int destination;
    };
    const Case cases[] = {
        {"print with choice", PrintStart::WithChoice,
         {QStringLiteral("startJob(2, %1, 768)").arg(Path), "chooseOutput(-, " + Prompt + ")"}, 1},
        {"direct print", PrintStart::Direct, {QStringLiteral("startJob(2, %1, 256)").arg(Path)}, 1},
        {"preview", PrintStart::Preview, {QStringLiteral("startJob(2, %1, 512)").arg(Path)}, 2},
        {"PDF file", PrintStart::PdfFile, exportCalls(false), 3},
        {"PDF by mail", PrintStart::PdfMail, exportCalls(true), 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        vyxtest::RecordingEngine engine;
        engine.destination = c.destination;
        int lines = 2;
        const PrintJobResult result = RunPrintJob(engine, invoice(engine, c.start, &lines));
        QStringList expected = c.startCalls + PrintedBody;
        // The preview is shown after the job has ended and deleted after that; the other
        // destinations add no calls after endJob(0).
        if (c.destination == DestinationPreview)
            expected << QStringLiteral("showPreview(%1, , -)").arg(Path) << QStringLiteral("deletePreview(%1, )").arg(Path);
        EXPECT_EQ(engine.jobCalls(), expected);
        EXPECT_TRUE(result.delivered);
        EXPECT_EQ(result.destination, c.destination);
        // The page variables are declared again with this print's values before the page part.
        const qsizetype pageDeclaration = engine.calls.indexOf("declareVariable(Belegdaten.BelegNr, 4711, 0x10000000)");
        // indexOf gives -1 for a missing call, so this comparison also fails if the page variables
        // were not declared again at all. The full log is searched because jobCalls() leaves
        // declarations out.
        EXPECT_GT(pageDeclaration, engine.calls.indexOf("getJobOption(13)"));
        EXPECT_LT(pageDeclaration, engine.calls.indexOf("printPage()"));
    }
}

TEST(PrintJobProcedure, FailedChecksEndTheJobAndSayOnlyWhatTheUserMustKnow)
{
    struct Case
    {
        const char *name;
        PrintStart start;
        QHash<QString, QList<int>> script;
        const char *message; // nullptr: none
        QStringList tail;
    };
    // The script holds the engine's answers by function name. PageFull twice means that the line
    // is refused, a new page is started and the same line is refused again; then the job is
    // aborted. In the template case the message follows the code of the start, not the dialog's
    // NoJob.
    const Case cases[] = {
        {"the output dialog is cancelled", PrintStart::WithChoice, {{"chooseOutput", {Cancelled}}}, nullptr,
         {"abortJob()", "endJob(0)"}},
        {"the template is missing", PrintStart::WithChoice,
         {{"startJob", {TemplateMissing}}, {"chooseOutput", {NoJob}}},
         "Das System konnte die Druckvorlage '/firma/Formulare/Rechnung/Rechnung.lst' nicht finden.",
         {"abortJob()", "endJob(0)"}},
        {"the PDF cannot be set up", PrintStart::PdfFile, {{"setJobOptionText", {ExportFailed}}}, nullptr,
         {"setJobOptionText(2, PDF)", "abortJob()", "endJob(0)"}},
        {"a line that fits on no page", PrintStart::Direct, {{"printLine", {PageFull, PageFull}}},
         "Der Druck wurde abgebrochen, weil eine Zeile auf keiner Seite Platz fand.",
         {"printPage()", "printLine()", "printPage()", "printLine()", "abortJob()", "endJob(0)"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        vyxtest::ScriptedDialogs dialogs;
        if (c.message)
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QString::fromUtf8(c.message), platform::ui::vbOK);
        vyxtest::RecordingEngine engine;
        engine.results = c.script;
        int lines = 2;
        const PrintJobResult result = RunPrintJob(engine, invoice(engine, c.start, &lines));
        EXPECT_FALSE(result.delivered);
        // Compares just the end of the log, as many calls as the tail has. After a failure both
        // abortJob() and endJob(0) are due, in this order.
        EXPECT_EQ(engine.jobCalls().mid(engine.jobCalls().size() - c.tail.size()), c.tail);
        EXPECT_FALSE(engine.jobCalls().contains("showPreview(" + Path + ", , -)"));
    }

    vyxtest::ScriptedDialogs dialogs;
    // Two messages are expected because RunPrintJob and DesignTemplate each report the failed
    // catalogue.
    for (int i = 0; i < 2; ++i) {
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                              QStringLiteral("Das System konnte die für den Druck nötigen Variablen nicht erstellen."),
                              platform::ui::vbOK);
    }
    vyxtest::RecordingEngine engine;
    int lines = 2;
    PrintJobRequest request = invoice(engine, PrintStart::Direct, &lines);
    request.catalogue = [] { return false; };
    EXPECT_FALSE(RunPrintJob(engine, request).started);
    EXPECT_TRUE(engine.jobCalls().isEmpty());
    EXPECT_FALSE(DesignTemplate(engine, nullptr, ProjectList, Path, request.catalogue));
    // One engine served both calls, so an empty log shows that neither a job nor the designer was
    // opened.
    EXPECT_TRUE(engine.calls.isEmpty());
}

TEST(PrintJobProcedure, DesigningTakesTheCatalogueThenTheDesigner)
{
    vyxtest::RecordingEngine engine;
    int lines = 0;
    const PrintJobRequest request = invoice(engine, PrintStart::Direct, &lines);
    // Of the request just the catalogue is handed over, so the designer sees the placeholder 0 and
    // not the 4711 of declarePage.
    EXPECT_TRUE(DesignTemplate(engine, nullptr, ProjectCard, QStringLiteral("/firma/Formulare/Gutschein.crd"),
                               request.catalogue));
    EXPECT_EQ(engine.calls, (QStringList{"clearVariables()", "clearFields()",
                                         "declareVariable(Belegdaten.BelegNr, 0, 0x10000000)",
                                         "openDesigner(-, Design, 3, /firma/Formulare/Gutschein.crd)"}));
}

TEST(PrintJobProcedure, APreviewOnTheMainWindowsEngineShowsOnceAndLeavesNoFiles)
{
    // Locals are destroyed in reverse order, so the main window and its engine go first, while the
    // scripted windows and the test environment still exist.
    vyxtest::TestEnvironment env;
    vyxtest::ScriptedEngineDialogs windows;
    const QString path = env.path(QStringLiteral("Formulare/Kassenabschluss.lst"));
    ASSERT_TRUE(print::SaveTemplateFile(path, vyxtest::SmallListTemplate()));
    frmMDIMain main;
    print::ReportEngine &engine = main.mainLabel();
    int left = 7;
    PrintJobRequest request;
    request.start = PrintStart::Preview;
    request.templatePath = path;
    request.window = &main;
    request.catalogue = [&] {
        engine.clearDeclarations();
        return true;
    };
    request.nextLine = [&] {
        if (left == 0)
            return false;
        engine.declareField(QStringLiteral("Text"), QStringLiteral("Zeile %1").arg(left--), TypeText);
        return true;
    };
    const PrintJobResult result = RunPrintJob(engine, request);
    EXPECT_TRUE(result.delivered);
    EXPECT_EQ(windows.previews, 1);
    EXPECT_EQ(windows.lastPreviewPages, 3); // 3 + 3 + 1 lines, then the footer fits
    // temporaryFolder() is reached through the concrete engine class, hence the cast; a failed
    // reference cast throws.
    const QString folder = dynamic_cast<print::Engine &>(engine).temporaryFolder();
    // Searches subfolders too but counts files alone; an empty folder left behind is accepted.
    EXPECT_FALSE(QDirIterator(folder, QDir::Files, QDirIterator::Subdirectories).hasNext());
}

TEST(PrintJobProcedure, AStartRefusedForAnotherReasonSaysWhyWhenAsked)
{
    struct Case
    {
        const char *name;
        PrintStart start;
        QHash<QString, QList<int>> script;
        const char *message; // nullptr: none
    };
    // The expected text is a fixed sentence, an empty line and the engine's own error text. A
    // cancelled dialog stays silent although an error text is set, and a missing template keeps
    // its own message, of which just the opening is given here.
    const Case cases[] = {
        {"no printer", PrintStart::Direct, {{"startJob", {NoPrinter}}},
         "Das System konnte den Druck nicht ausführen.\r\n\r\nDrucker 'Büro' fehlt."},
        {"the start fails before the output dialog", PrintStart::WithChoice,
         {{"startJob", {NoPrinter}}, {"chooseOutput", {NoJob}}},
         "Das System konnte den Druck nicht ausführen.\r\n\r\nDrucker 'Büro' fehlt."},
        {"the PDF cannot be set up", PrintStart::PdfFile, {{"setJobOptionText", {ExportFailed}}},
         "Das System konnte den Druck nicht ausführen.\r\n\r\nDrucker 'Büro' fehlt."},
        {"the user cancelled", PrintStart::WithChoice, {{"chooseOutput", {Cancelled}}}, nullptr},
        {"the template is missing", PrintStart::Direct, {{"startJob", {TemplateMissing}}},
         "Das System konnte die Druckvorlage"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        vyxtest::ScriptedDialogs dialogs;
        if (c.message)
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QString::fromUtf8(c.message), platform::ui::vbOK);
        vyxtest::RecordingEngine engine;
        engine.error = QStringLiteral("Drucker 'Büro' fehlt.");
        engine.results = c.script;
        int lines = 2;
        PrintJobRequest request = invoice(engine, c.start, &lines);
        // This switch makes the difference to the failure test above, where the same failed PDF
        // setup showed no message.
        request.reportStartFailure = true;
        EXPECT_FALSE(RunPrintJob(engine, request).started);
        EXPECT_EQ(engine.jobCalls().mid(engine.jobCalls().size() - 2), (QStringList{"abortJob()", "endJob(0)"}));
        // c.message is checked first because the cancelled case has no request for back() to
        // return. The names are wrapped in QLatin1String since == on two char pointers would
        // compare addresses, not text.
        if (c.message && QLatin1String(c.name) != QLatin1String("the template is missing")) {
            EXPECT_EQ(dialogs.requests().back().style, platform::ui::vbOKOnly | platform::ui::vbCritical);
        }
    }
}
