/*
 * Takes print jobs through their states, from start over output choice, pages and lines to end,
 * abort and preview, and checks what each call returns and what is left afterwards. The fixture's
 * fake windows answer dialogs and count boxes and previews, its sink collects the jobs that
 * reached a printer, and its environment supplies the folders. A job is normally started,
 * optionally redirected by the output dialog, filled and ended; preview pages then stay in the
 * engine's temporary folder until they are deleted or the engine goes.
 */
#include "EngineFixture.h"

#include <QDirIterator>

#include <sys/stat.h>

using namespace print;
using namespace print::Constants;

class JobStatesTest : public EngineTest
{
protected:
    // Saves under the same name on each call, so repeated calls within a test give the same
    // template path.
    QString list() { return saveTemplate(QStringLiteral("Liste.lst"), vyxtest::SmallListTemplate()); }

    // Declares the fields before printing, since a line is printed from the values declared at
    // that moment. Being static, it also serves the callbacks that receive their engine as a
    // parameter.
    static void oneLine(Engine &e, const QString &text)
    {
        e.declareField(QStringLiteral("Text"), text, TypeText);
        e.declareField(QStringLiteral("Betrag"), QStringLiteral("1"), TypeNumber);
        e.printLine();
    }

    // Searches subfolders too and sorts the result, because the iterator promises no order and two
    // listings are compared with each other.
    QStringList filesUnder(const QString &folder) const
    {
        QStringList files;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next());
        files.sort();
        return files;
    }
};

TEST_F(JobStatesTest, AFailedStartRefusesEveryJobCallWithoutAWindow)
{
    Engine engine;
    const QString missing = env.path(QStringLiteral("Formulare/Fehlt.lst"));
    EXPECT_EQ(engine.startJob(ProjectList, missing, ModePrinter), TemplateMissing);
    EXPECT_TRUE(engine.lastError().contains(QStringLiteral("Fehlt.lst")));
    // With no job running, the calls that would use one return an error instead of Ok, so a caller
    // that ignored the failed start still gets no output.
    EXPECT_NE(engine.chooseOutput(nullptr, QStringLiteral("Wählen Sie eine Ausgabe für den Druck aus.")), Ok);
    EXPECT_NE(engine.setJobOptionText(2, QStringLiteral("PDF")), Ok);
    EXPECT_NE(engine.getJobOption(OptionDestination), DestinationPreview);
    EXPECT_NE(engine.printPage(), Ok);
    EXPECT_NE(engine.printLine(), Ok);
    // Abort and end succeed even without a job and when repeated, so callers can run their cleanup
    // unconditionally.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(engine.abortJob(), Ok);
        EXPECT_EQ(engine.endJob(0), Ok);
    }
    EXPECT_EQ(windows.outputDialogs, 0);

    const QString path = list();
    // The template exists this time, so the refusal comes from the arguments alone: first an
    // unknown project, then an unknown mode.
    EXPECT_EQ(engine.startJob(7, path, ModePrinter), BadArgument);
    EXPECT_EQ(engine.startJob(ProjectList, path, 4), BadArgument);
    EXPECT_EQ(engine.startJob(ProjectList, path, ModePrinter), Ok);
    EXPECT_EQ(engine.setJobOptionText(2, QStringLiteral("PDF")), BadArgument); // not an export start
    engine.abortJob();
    EXPECT_TRUE(sink.jobs().isEmpty());
}

TEST_F(JobStatesTest, WithoutPrintersOnlyPrinterJobsFailToStart)
{
    // A backend with an empty printer list and no default. It lives only in this test, so the
    // fixture's backend has to be installed again before the function returns; the checks in
    // between are EXPECTs, which do not leave early.
    print::FileSinkPrinterBackend none(env.path(QStringLiteral("leer")), {}, QString());
    print::SetPrinterBackend(&none);
    Engine engine;
    // The same template fails in plain printer mode but starts below in the mode that also allows
    // a preview.
    EXPECT_EQ(engine.startJob(ProjectList, list(), ModePrinter), NoPrinter);
    EXPECT_EQ(engine.setTemplatePrinter(ProjectList, list(), QStringLiteral("Büro")), NoPrinter);
    // A job for the output dialog starts and goes to the preview unless the dialog says else.
    EXPECT_EQ(engine.startJob(ProjectList, list(), ModePrinterOrPreview), Ok);
    EXPECT_EQ(engine.getJobOption(OptionDestination), DestinationPreview);
    engine.abortJob();
    print::SetPrinterBackend(&sink.backend());
}

TEST_F(JobStatesTest, AStaleJobIsAbortedByTheNextStart)
{
    Engine engine;
    const QString path = list();
    ASSERT_EQ(engine.startJobWithBox(ProjectList, path, ModePrinter, BoxKindPercent, nullptr, QString()), Ok);
    // This first job gets a page and a line but is neither ended nor aborted, so its progress box
    // is still open at the next start.
    engine.printPage();
    oneLine(engine, QStringLiteral("verwaist"));
    EXPECT_EQ(windows.boxesOpen, 1);

    ASSERT_EQ(engine.startJobWithBox(ProjectList, path, ModePrinter, BoxKindPercent, nullptr, QString()), Ok);
    // One box open but two opened in total: the second start closed the box of the stale job
    // before showing its own.
    EXPECT_EQ(windows.boxesOpen, 1);
    EXPECT_EQ(windows.boxesOpened, 2);
    EXPECT_EQ(windows.boxTitles.last(), QStringLiteral("Drucken..."));
    engine.printPage();
    oneLine(engine, QStringLiteral("richtig"));
    EXPECT_EQ(engine.endJob(0), Ok);
    EXPECT_EQ(windows.boxesOpen, 0);
    ASSERT_EQ(sink.jobs().size(), 1);
    // Only one job arrived, and its text holds the second line alone, so nothing of the stale job
    // was carried over.
    const QString text = vyxtest::PdfPages(sink.jobs().first().file).join(QString());
    EXPECT_TRUE(text.contains(QStringLiteral("richtig")));
    EXPECT_FALSE(text.contains(QStringLiteral("verwaist")));
}

TEST_F(JobStatesTest, CancellingDeliversNothingAndShowsNoPreview)
{
    const QString path = list();
    {
        Engine engine;
        // The cancel takes effect with the progress update below: the page printed before it still
        // returns Ok, the line, the page and the end after it return Cancelled.
        windows.cancelBoxAfter = 1;
        ASSERT_EQ(engine.startJobWithBox(ProjectList, path, ModePreview, BoxKindPercent, nullptr, QString()), Ok);
        EXPECT_EQ(engine.printPage(), Ok);
        engine.setProgressText(QStringLiteral("Datensatz 1 von 2 wird gedruckt. Bitte haben Sie einen Moment Geduld."), 50);
        EXPECT_EQ(engine.printLine(), Cancelled);
        EXPECT_EQ(engine.printPage(), Cancelled);
        EXPECT_EQ(engine.endJob(0), Cancelled);
        EXPECT_EQ(windows.boxesOpen, 0);
        // After a cancelled job there are no pages to look at. The call still returns Ok, so the
        // preview counter is what proves that no window came up.
        EXPECT_EQ(engine.showPreview(path, QString(), nullptr), Ok);
        EXPECT_EQ(windows.previews, 0);
        // Switches the automatic cancel off again before the second job.
        windows.cancelBoxAfter = -1;
    }
    {
        Engine engine;
        ASSERT_EQ(engine.startJob(ProjectList, path, ModePrinter), Ok);
        // The answer must be queued before the dialog is asked for. Here the cancel comes from the
        // output dialog, before a page was printed, and the caller then aborts and ends the job.
        windows.expectOutputCancelled();
        EXPECT_EQ(engine.chooseOutput(nullptr, QStringLiteral("Wählen Sie eine Ausgabe für den Druck aus.")), Cancelled);
        engine.abortJob();
        engine.endJob(0);
    }
    EXPECT_TRUE(sink.jobs().isEmpty());
}

TEST_F(JobStatesTest, TheOutputDialogDecidesAndPreviewsLeaveNoFilesBehind)
{
    const QString path = list();
    // Taken after the template was saved, so the comparison at the end shows files that printing
    // or previewing added beside it.
    const QStringList templateFolder = filesUnder(env.path(QStringLiteral("Formulare")));
    Engine engine;
    ASSERT_EQ(engine.startJob(ProjectList, path, ModePrinter), Ok);
    EXPECT_EQ(engine.getJobOption(OptionDestination), DestinationPrinter);
    // The callback changes the choice offered by the dialog. The job started for the printer, and
    // the destination read back afterwards must be the preview.
    windows.expectOutput([](OutputChoice &c) { c.destination = DestinationPreview; });
    EXPECT_EQ(engine.chooseOutput(nullptr, QStringLiteral("Wählen Sie eine Ausgabe für den Druck aus.")), Ok);
    EXPECT_EQ(windows.lastOffered.printers, (QStringList{"Büro", "Etiketten"}));
    EXPECT_TRUE(windows.lastOffered.previewAllowed);
    EXPECT_EQ(engine.getJobOption(OptionDestination), DestinationPreview);
    engine.printPage();
    oneLine(engine, QStringLiteral("Vorschauzeile"));
    EXPECT_EQ(engine.endJob(0), Ok);
    // Redirected to the preview, the job must not reach the printer as well.
    EXPECT_TRUE(sink.jobs().isEmpty());

    // Ending the job keeps its pages on disk, because the preview is opened from them later.
    EXPECT_FALSE(filesUnder(engine.temporaryFolder()).isEmpty());
    // The preview is found although the path is written in other case, "LISTE.lst" for
    // "Liste.lst".
    EXPECT_EQ(engine.showPreview(QString(path).replace(QStringLiteral("Liste"), QStringLiteral("LISTE")), QString(), nullptr), Ok);
    EXPECT_EQ(windows.previews, 1);
    EXPECT_EQ(windows.lastPreviewPages, 1);
    EXPECT_EQ(engine.deletePreview(path, QString()), Ok);
    // Deleting a second time is not an error; there is simply nothing left to remove.
    EXPECT_EQ(engine.deletePreview(path, QString()), Ok);
    EXPECT_TRUE(filesUnder(engine.temporaryFolder()).isEmpty());
    // With the pages deleted no further window opens, so the counter stays at 1.
    engine.showPreview(path, QString(), nullptr);
    EXPECT_EQ(windows.previews, 1);
    EXPECT_EQ(filesUnder(env.path(QStringLiteral("Formulare"))), templateFolder);
}

// The preview tells its caller whether the pages left it: saved as PDF or printed from it, they
// went out as from the output dialog; looked at, or a save or print cancelled, they did not.
TEST_F(JobStatesTest, ThePreviewSaysWhetherItsPagesWerePrintedOrSavedAsPdf)
{
    const QString path = list();
    const QString pdf = env.path(QStringLiteral("Vorschau.pdf"));
    struct Case
    {
        const char *name;
        // Plays the user inside the open preview. An empty function stands for someone who only
        // looks and closes it.
        std::function<void(const PreviewActions &)> user;
        int expected;
    };
    const Case cases[] = {
        {"looked at", {}, Ok},
        {"saved as PDF",
         [&](const PreviewActions &a) {
             // The file dialog's answer is queued first, since saving asks for it at once. A
             // nullopt, as in the next case, means the dialog was cancelled.
             messages.expectSaveFile(pdf);
             a.saveAsPdf(nullptr);
         },
         PutOut},
        {"the save cancelled",
         [&](const PreviewActions &a) {
             messages.expectSaveFile(std::nullopt);
             a.saveAsPdf(nullptr);
         },
         Ok},
        {"printed",
         [&](const PreviewActions &a) {
             windows.expectOutput([](OutputChoice &) {});
             a.print(nullptr);
         },
         PutOut},
        {"the print cancelled",
         [&](const PreviewActions &a) {
             windows.expectOutputCancelled();
             a.print(nullptr);
         },
         Ok},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine and a newly printed preview for each case, so the result of one cannot
        // carry over into the next.
        Engine engine;
        ASSERT_EQ(engine.startJob(ProjectList, path, ModePreview), Ok);
        engine.printPage();
        oneLine(engine, QStringLiteral("Vorschauzeile"));
        ASSERT_EQ(engine.endJob(0), Ok);
        // Set only around the call that shows the preview and cleared afterwards, so that no
        // action of this case runs in a later window.
        windows.inPreview = c.user;
        EXPECT_EQ(engine.showPreview(path, QString(), nullptr), c.expected);
        windows.inPreview = {};
    }
    EXPECT_TRUE(QFileInfo::exists(pdf));
    // Five previews but one printer job: saving, looking and both cancels send nothing to the
    // printer.
    EXPECT_EQ(sink.jobs().size(), 1);
}

TEST_F(JobStatesTest, TemporaryFoldersGoWithTheEngineAndLeftoversAtTheNextStart)
{
    const QString root = EngineTemporaryRoot();
    const QString leftover = QDir(root).filePath(QStringLiteral("999999999-1"));
    // Made before an engine exists, so its disappearance right after construction shows that the
    // start clears leftovers.
    QDir().mkpath(leftover);
    // Declared outside the block because the folder is checked again once the engine is destroyed.
    QString folder;
    {
        Engine engine;
        EXPECT_FALSE(QDir(leftover).exists());
        folder = engine.temporaryFolder();
        ASSERT_EQ(engine.startJob(ProjectList, list(), ModePreview), Ok);
        engine.printPage();
        engine.endJob(0);
        EXPECT_TRUE(QDir(folder).exists());
    }
    EXPECT_FALSE(QDir(folder).exists());
}

// The pages of a job hold the shop's data: their folders are the user's alone, also one an
// older version left open, and so are the pages and an exported PDF, whatever the umask.
TEST_F(JobStatesTest, TemporaryPagesAndExportsAreTheUsersAlone)
{
    // With this umask new files would normally get 0644 and new folders 0755, so the stricter
    // modes below can only come from the engine. The umask belongs to the whole process and is put
    // back at the end.
    const mode_t before = ::umask(022);
    const auto modeOf = [](const QString &path) {
        // The mask drops the file type and keeps the permission bits. A failed stat gives 0, which
        // matches none of the expected modes, so a path that does not exist fails the check.
        struct stat status{};
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? mode_t(status.st_mode & 07777) : mode_t(0);
    };
    const QString root = EngineTemporaryRoot();
    ASSERT_TRUE(QDir().mkpath(root));
    // Opens the existing root to others. The engine must narrow it to 0700, not merely create new
    // folders with the right mode.
    ASSERT_EQ(::chmod(QFile::encodeName(root).constData(), 0755), 0);
    {
        Engine engine;
        ASSERT_EQ(engine.startJob(ProjectList, list(), ModePreview), Ok);
        oneLine(engine, QStringLiteral("Kundin Adler"));
        engine.printPage();
        // Listed before the job ends, so the pages must be private already while they are being
        // produced.
        const QStringList pages = filesUnder(engine.temporaryFolder());
        ASSERT_FALSE(pages.isEmpty());
        for (const QString &file : pages)
            EXPECT_EQ(modeOf(file), 0600u) << file.toStdString();
        EXPECT_EQ(modeOf(engine.temporaryFolder()), 0700u);
        EXPECT_EQ(modeOf(root), 0700u);
        engine.endJob(0);

        // The export is checked with its folder as well: 0600 for the PDF and 0700 for the
        // directory around it.
        const QString pdf = exportPdf(engine, ProjectList, list(), [](Engine &e) { oneLine(e, QStringLiteral("Adler")); });
        EXPECT_EQ(modeOf(pdf), 0600u) << pdf.toStdString();
        EXPECT_EQ(modeOf(QFileInfo(pdf).absolutePath()), 0700u);
    }
    ::umask(before);
}

TEST_F(JobStatesTest, PrintersFollowTheTemplateAndTheStation)
{
    const QString path = list();
    {
        Engine engine;
        ASSERT_EQ(engine.startJob(ProjectList, path, ModePrinter), Ok);
        // Chooses a printer and copy count for this job; the next engine starts without a dialog
        // and must still use the chosen printer.
        windows.expectOutput([](OutputChoice &c) {
            c.printer = QStringLiteral("Etiketten");
            c.copies = 2;
        });
        ASSERT_EQ(engine.chooseOutput(nullptr, QString()), Ok);
        engine.printPage();
        ASSERT_EQ(engine.endJob(0), Ok);
    }
    {
        Engine engine;   // a later run: the station remembers the template's printer
        ASSERT_EQ(engine.startJob(ProjectList, path, ModePrinter), Ok);
        engine.printPage();
        ASSERT_EQ(engine.endJob(0), Ok);

        // The printer is named in other case but the job must go to "Büro", the name as the
        // backend spells it.
        EXPECT_EQ(engine.setTemplatePrinter(ProjectList, path, QStringLiteral("BÜRO")), Ok);
        ASSERT_EQ(engine.startJob(ProjectList, path, ModePrinter), Ok);
        engine.printPage();
        ASSERT_EQ(engine.endJob(0), Ok);

        // An unknown printer name is accepted without an error, and the job that follows goes to
        // "Büro" rather than failing.
        EXPECT_EQ(engine.setTemplatePrinter(ProjectList, path, QStringLiteral("Gibt es nicht")), Ok);
        ASSERT_EQ(engine.startJob(ProjectList, path, ModePrinter), Ok);
        engine.printPage();
        ASSERT_EQ(engine.endJob(0), Ok);
    }
    // One job per endJob above, in order: dialog choice, remembered printer, printer set by name,
    // and the job after the unknown name.
    ASSERT_EQ(sink.jobs().size(), 4);
    EXPECT_EQ(sink.jobs()[0].request.printer, QStringLiteral("Etiketten"));
    EXPECT_EQ(sink.jobs()[0].request.copies, 2);
    EXPECT_EQ(sink.jobs()[1].request.printer, QStringLiteral("Etiketten"));
    EXPECT_EQ(sink.jobs()[2].request.printer, QStringLiteral("Büro"));
    EXPECT_EQ(sink.jobs()[3].request.printer, QStringLiteral("Büro"));
}

TEST_F(JobStatesTest, LabelsFillSheetsAndZeroCopiesPrintNothing)
{
    Template label = NewTemplate(TemplateKind::Label);
    // Two columns by two rows give four labels to a sheet, so five labels need two sheets.
    label.page.labelColumns = 2;
    label.page.labelRows = 2;
    TemplateObject name;
    name.text = QStringLiteral("{Artikel}");
    label.objects = {name};
    const QString path = saveTemplate(QStringLiteral("Artikel/Preis.lbl"), label);
    Engine engine;
    ASSERT_EQ(engine.startJob(ProjectLabel, path, ModePrinter), Ok);
    // Ended without a single printPage, as with zero copies: the job succeeds and no empty sheet
    // is sent.
    EXPECT_EQ(engine.endJob(0), Ok);
    EXPECT_TRUE(sink.jobs().isEmpty());

    ASSERT_EQ(engine.startJob(ProjectLabel, path, ModePrinter), Ok);
    for (int copy = 1; copy <= 5; ++copy) {
        // For labels each printPage fills one label, not one sheet, with the value declared just
        // before it.
        engine.declareVariable(QStringLiteral("Artikel"), QStringLiteral("Etikett %1").arg(copy), TypeText);
        engine.printPage();
    }
    EXPECT_EQ(engine.endJob(0), Ok);
    ASSERT_EQ(sink.jobs().size(), 1);
    EXPECT_EQ(sink.jobs().first().pages, 2);
    const QStringList pages = vyxtest::PdfPages(sink.jobs().first().file);
    ASSERT_EQ(pages.size(), 2);
    // The fourth label still fits on the first sheet, and the fifth opens the second.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Etikett 4")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Etikett 5")));
}
