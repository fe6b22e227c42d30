/*
 * Checks how CPrinter prints and designs templates through a forms object and its print engine.
 * Most tests put a recording engine under the form, script its return codes and compare the calls
 * it logged with an expected sequence. The document's own part is a callback that receives the
 * running job, while PrintTemplate opens and ends the job around it and decides the result. The
 * last test uses the form's own engine instead and reads the text back from the PDF that reaches a
 * printer sink.
 */
#include <CPrinter.h>
#include <frmObjects.h>
#include <templates/TemplatePrintJob.h>

#include <PrintConstants.h>
#include <PrintTestSupport.h>
#include <RecordingEngine.h>
#include <TemplateFiles.h>
#include <TestEnvironment.h>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace VyxOposDllExt;
using print::Constants::PageFull;

namespace {

const QString Path = QStringLiteral("/firma/Formulare/KassenbonTSE_WinPrinter.lst");

struct Library
{
    Library()
    {
        // The raw pointer has to be taken before the move, which leaves the unique_ptr null;
        // afterwards the form owns the engine and the tests only look at it.
        auto recording = std::make_unique<vyxtest::RecordingEngine>();
        engine = recording.get();
        form = std::make_unique<frmObjects>(std::move(recording));
        printer.setObjectsForm(form.get());
        printer.setWinPrinter(QStringLiteral("Bondrucker"));
    }
    vyxtest::RecordingEngine *engine = nullptr;
    std::unique_ptr<frmObjects> form;
    // Declared after the form, so it is destroyed first and does not outlive the form whose raw
    // pointer it was given.
    CPrinter printer;
};

// A receipt's own part: variables again, the page part, two lines.
bool receiptPart(TemplatePrintJob &job)
{
    job.engine().declareVariable(QStringLiteral("Kassenbon.BelegNr"), QStringLiteral("17"), print::Constants::TypeText);
    // The result is ignored on purpose: in the row with the refused page part both lines are still
    // attempted, and the job must fail all the same.
    job.printPage();
    for (const char *kind : {"1", "2"}) {
        job.engine().declareField(QStringLiteral("ZeilenDef"), QString::fromLatin1(kind), print::Constants::TypeText);
        if (!job.printLine())
            return true; // the frame decides; the part itself did nothing wrong
    }
    return true;
}

} // namespace

TEST(TemplatePrintJob, CallSequencesOfTheLibraryFrame)
{
    const QString start = QStringLiteral("startJob(2, %1, 256)").arg(Path);
    const QString printerCall = QStringLiteral("setTemplatePrinter(2, %1, Bondrucker)").arg(Path);
    struct Case
    {
        const char *name;
        // Return codes by call name, used up in order; a call without an entry succeeds, as the
        // rows with an empty script expect.
        QHash<QString, QList<int>> script;
        int destination;
        bool result;
        QStringList calls;
    };
    // With printLine scripted as 0, PageFull, 0, the first line fits, the second reports a full
    // page, the page part is printed again and the same line then succeeds: three printLine calls
    // for two lines. With PageFull twice the repeated line fails too, so printLine returns false
    // and the job is aborted although receiptPart returns true. Even a refused start is followed
    // by abortJob and endJob.
    const Case cases[] = {
        {"the start is refused", {{QStringLiteral("startJob"), {-1}}}, 1, false,
         {printerCall, start, "abortJob()", "endJob(0)"}},
        {"printed on the printer", {}, 1, true,
         {printerCall, start, "getJobOption(13)", "printPage()", "printLine()", "printLine()", "endJob(0)"}},
        {"shown as preview, its files deleted", {}, 2, true,
         {printerCall, start, "getJobOption(13)", "printPage()", "printLine()", "printLine()", "endJob(0)",
          QStringLiteral("showPreview(%1, , frmObjects)").arg(Path), QStringLiteral("deletePreview(%1, )").arg(Path)}},
        {"a full page: page part and the same line once more", {{QStringLiteral("printLine"), {0, PageFull, 0}}}, 1, true,
         {printerCall, start, "getJobOption(13)", "printPage()", "printLine()", "printLine()", "printPage()",
          "printLine()", "endJob(0)"}},
        {"a line that fits on no page aborts the job", {{QStringLiteral("printLine"), {PageFull, PageFull}}}, 1, false,
         {printerCall, start, "getJobOption(13)", "printPage()", "printLine()", "printPage()", "printLine()",
          "abortJob()", "endJob(0)"}},
        {"a refused page part sends nothing out", {{QStringLiteral("printPage"), {-3}}}, 1, false,
         {printerCall, start, "getJobOption(13)", "printPage()", "printLine()", "printLine()", "abortJob()",
          "endJob(0)"}},
        {"a failed end is a failed print", {{QStringLiteral("endJob"), {-4}}}, 1, false,
         {printerCall, start, "getJobOption(13)", "printPage()", "printLine()", "printLine()", "endJob(0)"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new library for each row, so that no logged calls or unused return codes carry over.
        Library lib;
        lib.engine->results = c.script;
        lib.engine->destination = c.destination;
        EXPECT_EQ(lib.printer.PrintTemplate(2, Path, receiptPart), c.result);
        EXPECT_EQ(lib.engine->jobCalls(), c.calls);
    }
}

TEST(TemplatePrintJob, AFailingDocumentPartEndsTheJobWithoutOutput)
{
    // Returning false and throwing must look the same from outside: the exception stays inside
    // PrintTemplate, which still aborts and ends the job.
    for (bool throws : {false, true}) {
        Library lib;
        const bool printed = lib.printer.PrintTemplate(3, Path, [throws](TemplatePrintJob &job) -> bool {
            job.printPage();
            if (throws)
                throw std::runtime_error("Bild fehlt");
            return false;
        });
        EXPECT_FALSE(printed);
        // mid(3) skips the printer call, the start and the option query. The extra parentheses
        // keep the macro from splitting the list at its commas, which braces do not prevent.
        EXPECT_EQ(lib.engine->jobCalls().mid(3), (QStringList{"printPage()", "abortJob()", "endJob(0)"}));
    }
}

TEST(TemplatePrintJob, DesignerOpensOverTheHiddenForm)
{
    Library lib;
    lib.printer.DesignTemplate(3, QStringLiteral("/firma/Formulare/Gutschein_WinPrinter.crd"));
    EXPECT_EQ(lib.engine->calls,
              QStringList{"openDesigner(frmObjects, Design, 3, /firma/Formulare/Gutschein_WinPrinter.crd)"});
    EXPECT_FALSE(lib.form->isVisible());

    // Without a forms object there is no engine to print with, and the call reports failure.
    CPrinter unattached;
    EXPECT_FALSE(unattached.PrintTemplate(2, Path, receiptPart));
}

TEST(TemplatePrintJob, PrintsThroughTheLibrarysOwnEngineToItsPrinter)
{
    vyxtest::TestEnvironment env;
    vyxtest::PrinterSink sink(env.path(QStringLiteral("Drucker")));
    print::Template card = print::NewTemplate(print::TemplateKind::Card);
    print::TemplateObject text;
    text.text = QStringLiteral("Gutschein {Gutschein.Nummer}");
    card.objects = {text};
    const QString path = env.path(QStringLiteral("Formulare/Gutschein_WinPrinter.crd"));
    ASSERT_TRUE(print::SaveTemplateFile(path, card));

    frmObjects form;
    CPrinter printer;
    printer.setObjectsForm(&form);
    printer.setWinPrinter(QStringLiteral("etiketten"));
    const bool printed = printer.PrintTemplate(3, path, [](TemplatePrintJob &job) {
        job.engine().declareVariable(QStringLiteral("Gutschein.Nummer"), QStringLiteral("WGS17"), print::Constants::TypeText);
        return job.printPage();
    });
    EXPECT_TRUE(printed);
    // Fatal, because first() below needs a non-empty list.
    ASSERT_EQ(sink.jobs().size(), 1);
    // The name was set as "etiketten"; the job carries the spelling "Etiketten".
    EXPECT_EQ(sink.jobs().first().request.printer, QStringLiteral("Etiketten"));
    EXPECT_TRUE(vyxtest::PdfPages(sink.jobs().first().file).join(QString()).contains(QStringLiteral("Gutschein WGS17")));

    EXPECT_FALSE(printer.PrintTemplate(3, env.path(QStringLiteral("Formulare/Fehlt.crd")),
                                       [](TemplatePrintJob &job) { return job.printPage(); }));
    // Still one job: the missing template file sent nothing to the printer.
    EXPECT_EQ(sink.jobs().size(), 1);
}
