/*
 * Opens the engine's output dialog, preview, progress box and designer and works them through
 * their named controls. A modal window blocks the call that opens it, so a test first hands
 * whenModalOpens a function that plays the user and closes the window, and only then makes that
 * call. What the function captures is checked after the call has returned. The preview shows a job
 * that has already ended, whereas the output dialog and the progress box belong to a running one.
 */
#include <Engine.h>
#include <PrintConstants.h>
#include <PrintTestSupport.h>
#include <TemplateFiles.h>

#include <ModalDriver.h>
#include <ScriptedDialogs.h>
#include <TestEnvironment.h>
#include <WholeWidgets.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QComboBox>
#include <QScrollArea>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTreeWidget>

using namespace print;
using namespace print::Constants;

// The engine's own Qt windows, driven by their controls.
class EngineWindowsTest : public vyxtest::TempFolderTest
{
protected:
    // Writes the small list template into the test's folder and gives its path. Each call writes
    // the file anew, so a test that needs the path twice keeps it in a variable.
    QString list()
    {
        const QString path = env.path(QStringLiteral("Formulare/Liste.lst"));
        EXPECT_TRUE(SaveTemplateFile(path, vyxtest::SmallListTemplate()));
        return path;
    }

    // Finds a window that is open without blocking the test. Hidden ones are passed over, so a
    // null result also serves as proof that a window has closed.
    static QWidget *topLevel(const QString &name)
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == name && w->isVisible())
                return w;
        }
        return nullptr;
    }

    vyxtest::ScriptedDialogs messages;
    // env belongs to the base class and is therefore ready when this initialiser runs.
    vyxtest::PrinterSink sink{env.path(QStringLiteral("Drucker"))};
};

TEST_F(EngineWindowsTest, OutputDialogOffersPrinterPreviewAndFile)
{
    Engine engine;
    ASSERT_EQ(engine.startJob(ProjectList, list(), ModePrinter), Ok);
    vyxtest::whenModalOpens([](QWidget *dialog) {
        EXPECT_EQ(vyxtest::control<QLabel>(dialog, QStringLiteral("lblPrompt"))->text(),
                  QStringLiteral("Wählen Sie eine Ausgabe für den Druck aus."));
        // Checked before the next click changes it: a job started with ModePrinter has the printer
        // preselected.
        EXPECT_TRUE(vyxtest::control<QRadioButton>(dialog, QStringLiteral("optDrucker"))->isChecked());
        vyxtest::control<QRadioButton>(dialog, QStringLiteral("optVorschau"))->click();
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    EXPECT_EQ(engine.chooseOutput(nullptr, QStringLiteral("Wählen Sie eine Ausgabe für den Druck aus.")), Ok);
    // The choice made in the dialog arrives in the job as its destination option.
    EXPECT_EQ(engine.getJobOption(OptionDestination), DestinationPreview);

    // The same job can be asked again. This time the user cancels, and the test ends the job
    // itself with abortJob.
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdAbbrechen")); });
    EXPECT_EQ(engine.chooseOutput(nullptr, QString()), Cancelled);
    engine.abortJob();
}

// On a machine without a printer the output dialog still opens: the printer shows as not set
// up and cannot be chosen, the preview is preset, and a PDF file is written where it says.
TEST_F(EngineWindowsTest, OutputDialogWithoutPrinterOffersPreviewAndFile)
{
    const QString pdf = env.path(QStringLiteral("Liste.pdf"));
    {
        // The block limits the life of none and the engine; after it the test makes the sink the
        // printer backend again.
        vyxtest::NoPrinters none(env.path(QStringLiteral("leer")));
        Engine engine;
        ASSERT_EQ(engine.startJob(ProjectList, list(), ModePrinterOrPreview), Ok);
        // Has to come before chooseOutput, which does not return until the dialog has been
        // answered.
        vyxtest::ChooseOutputWithoutPrinter(pdf);
        ASSERT_EQ(engine.chooseOutput(nullptr, QStringLiteral("Wählen Sie eine Ausgabe für den Druck aus.")), Ok);
        EXPECT_EQ(engine.getJobOption(OptionDestination), DestinationFile);
        engine.declareVariable(QStringLiteral("Titel"), QStringLiteral("Ohne Drucker"), TypeText);
        engine.printPage();
        EXPECT_EQ(engine.endJob(0), Ok) << engine.lastError().toStdString();
        // The list went to the file alone; no print job was made.
        EXPECT_TRUE(none.jobs().isEmpty());
    }
    print::SetPrinterBackend(&sink.backend());
    // value(0) yields an empty entry when the file has no pages, so the check fails instead of
    // reading out of range.
    EXPECT_TRUE(vyxtest::PdfPages(pdf).value(0).contains(QStringLiteral("Titel: Ohne Drucker")));
}

// A fresh account has no documents folder yet: the output dialog proposes the PDF file there,
// and the file is written where it proposed, the folder made.
TEST_F(EngineWindowsTest, ThePdfGoesIntoTheDocumentsFolderOfAFreshAccount)
{
    const QString home = env.path(QStringLiteral("neu"));
    // Only the home folder is made, not Documents below it, so the finished file at the end shows
    // that the engine created the folder.
    ASSERT_TRUE(QDir().mkpath(home));
    qputenv("HOME", home.toUtf8());
    // Cleared so that the proposal follows from HOME alone. XDG_CONFIG_HOME, for example, could
    // lead to a user-dirs.dirs file that names another folder.
    for (const char *name : {"VYX_DOCUMENTS", "XDG_DOCUMENTS_DIR", "XDG_CONFIG_HOME"})
        qunsetenv(name);
    const QString pdf = home + QStringLiteral("/Documents/Liste.pdf");

    Engine engine;
    ASSERT_EQ(engine.startJob(ProjectList, list(), ModePrinter), Ok);
    QString proposed;
    vyxtest::whenModalOpens([&proposed](QWidget *dialog) {
        vyxtest::control<QRadioButton>(dialog, QStringLiteral("optPDF"))->click();
        // Read while the dialog is open and after the PDF option was chosen; the field is out of
        // reach once chooseOutput returns.
        proposed = vyxtest::control<QLineEdit>(dialog, QStringLiteral("txtPDFDatei"))->text();
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    ASSERT_EQ(engine.chooseOutput(nullptr, QStringLiteral("Wählen Sie eine Ausgabe für den Druck aus.")), Ok);
    // The field may show the platform's own separators, so they are normalised before comparing.
    EXPECT_EQ(QDir::fromNativeSeparators(proposed), pdf);
    engine.declareVariable(QStringLiteral("Titel"), QStringLiteral("Erste Liste"), TypeText);
    engine.printPage();
    ASSERT_EQ(engine.endJob(0), Ok) << engine.lastError().toStdString();
    EXPECT_TRUE(vyxtest::PdfPages(pdf).value(0).contains(QStringLiteral("Titel: Erste Liste")));
}

TEST_F(EngineWindowsTest, PreviewPagesThroughTheJob)
{
    const QString path = list();
    Engine engine;
    ASSERT_EQ(engine.startJob(ProjectList, path, ModePreview), Ok);
    // Two pages, so that the preview has one to turn to and counts "von 2".
    engine.printPage();
    engine.printPage();
    ASSERT_EQ(engine.endJob(0), Ok);
    QString before;
    QString after;
    vyxtest::whenModalOpens([&](QWidget *dialog) {
        // The label texts are copied out and compared after showPreview returns. Had the window
        // never opened, both would be empty and the comparisons would fail.
        before = vyxtest::control<QLabel>(dialog, QStringLiteral("lblSeite"))->text();
        vyxtest::click(dialog, QStringLiteral("cmdNaechsteSeite"));
        after = vyxtest::control<QLabel>(dialog, QStringLiteral("lblSeite"))->text();
        vyxtest::click(dialog, QStringLiteral("cmdSchliessen"));
    });
    EXPECT_EQ(engine.showPreview(path, QString(), nullptr), Ok);
    EXPECT_EQ(before, QStringLiteral("Seite 1 von 2"));
    EXPECT_EQ(after, QStringLiteral("Seite 2 von 2"));
    engine.deletePreview(path, QString());
}

// "Ganze Seite" (the preview's first zoom) shows the whole page as large as the window lets
// it: it fills the room in one direction and stays inside it in both, at the window's size,
// after a resize and after another zoom was chosen and left.
TEST_F(EngineWindowsTest, TheWholePageFillsThePreview)
{
    const QString path = list();
    Engine engine;
    ASSERT_EQ(engine.startJob(ProjectList, path, ModePreview), Ok);
    engine.printPage();
    ASSERT_EQ(engine.endJob(0), Ok);
    // Notes each check that ran. Without the count at the end, the test would pass even if the
    // window never opened.
    std::vector<std::string> checked;
    vyxtest::whenModalOpens([&](QWidget *dialog) {
        auto *scroll = vyxtest::control<QScrollArea>(dialog, QStringLiteral("scrSeite"));
        auto *zoom = vyxtest::control<QComboBox>(dialog, QStringLiteral("cboZoom"));
        const auto expectFilled = [&](const std::string &when) {
            // A resize or a new zoom may take effect through posted events, so these are handled
            // before anything is measured.
            QCoreApplication::processEvents();
            checked.push_back(when);
            EXPECT_EQ(zoom->currentText(), QStringLiteral("Ganze Seite")) << when;
            const QSize room = scroll->viewport()->size();
            const QSize page = scroll->widget()->size();
            // The page must not exceed the viewport in either direction, or it would no longer be
            // whole.
            EXPECT_LE(page.width(), room.width()) << when;
            EXPECT_LE(page.height(), room.height()) << when;
            // One direction has to be filled up to 8 pixels. In a room of 600 x 800 a page of 560
            // x 795 passes, since 795 reaches 792, while 560 x 780 misses both 592 and 792.
            EXPECT_TRUE(page.width() >= room.width() - 8 || page.height() >= room.height() - 8)
                << when << ": page " << page.width() << "x" << page.height() << " in " << room.width() << "x"
                << room.height();
        };
        expectFilled("opened");
        dialog->resize(dialog->width() / 2, dialog->height() / 2);
        expectFilled("smaller");
        // The detour is needed: choosing the entry that is already current changes nothing in a
        // combo box, so the page would not be fitted again.
        zoom->setCurrentText(QStringLiteral("75 %"));
        zoom->setCurrentText(QStringLiteral("Ganze Seite"));
        expectFilled("chosen again");
        vyxtest::click(dialog, QStringLiteral("cmdSchliessen"));
    });
    EXPECT_EQ(engine.showPreview(path, QString(), nullptr), Ok);
    EXPECT_EQ(checked.size(), 3u);
    engine.deletePreview(path, QString());
}

// The preview (designed 900 x 1000) and the designer (1280 x 860) open within a smaller screen,
// their frames included, with every button of theirs inside the window and in reach and
// their texts whole at that size and at their least.
TEST_F(EngineWindowsTest, PreviewAndDesignerOpenWithinTheScreen)
{
    const QString path = list();
    std::vector<std::string> checked;
    // Shared by both windows. An ASSERT in here leaves only this lambda, so the click that closes
    // the window still follows and the test does not hang.
    const auto expectOnScreen = [&](QWidget *dialog, const std::string &what) {
        QCoreApplication::processEvents();
        checked.push_back(what);
        const QRect screen = dialog->screen()->availableGeometry();
        // On a screen of 1000 pixels or more the preview would fit at its designed height, and the
        // test would prove nothing.
        ASSERT_LT(screen.height(), 1000) << "the test's screen is smaller than the windows' designs";
        // Unlike geometry(), this includes the title bar and borders, which also have to fit on
        // the screen.
        const QRect frame = dialog->frameGeometry();
        EXPECT_TRUE(screen.contains(frame)) << what << " " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                            << frame.height() << " on " << screen.x() << "," << screen.y() << " "
                                            << screen.width() << "x" << screen.height();
        for (const QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
            // Buttons hidden within the window have no position that matters.
            if (!button->isVisibleTo(dialog))
                continue;
            // A button's own position is relative to its direct parent, so it is converted to the
            // window's coordinates before the comparison.
            const QRect at(button->mapTo(dialog, QPoint(0, 0)), button->size());
            EXPECT_TRUE(dialog->rect().contains(at)) << what << ": " << button->objectName().toStdString();
        }
        vyxtest::ExpectTextsWholeAtSizeAndLeast(dialog, dialog->size(), what);
    };
    Engine engine;
    ASSERT_EQ(engine.startJob(ProjectList, path, ModePreview), Ok);
    engine.printPage();
    ASSERT_EQ(engine.endJob(0), Ok);
    vyxtest::whenModalOpens([&](QWidget *dialog) {
        expectOnScreen(dialog, "preview");
        vyxtest::click(dialog, QStringLiteral("cmdSchliessen"));
    });
    EXPECT_EQ(engine.showPreview(path, QString(), nullptr), Ok);
    engine.deletePreview(path, QString());
    // Set up anew for the designer, after the preview has been closed and deleted.
    vyxtest::whenModalOpens([&](QWidget *dialog) {
        expectOnScreen(dialog, "designer");
        vyxtest::click(dialog, QStringLiteral("cmdSchliessen"));
    });
    EXPECT_EQ(engine.openDesigner(nullptr, QStringLiteral("Design"), ProjectList, path), Ok);
    // Shows that both windows were really examined, and in this order.
    EXPECT_EQ(checked, (std::vector<std::string>{"preview", "designer"}));
}

TEST_F(EngineWindowsTest, ProgressBoxShowsTheTextAndCancels)
{
    Engine engine;
    // The box does not block: the call returns with the box open, so the test finds it among the
    // top-level windows and prints while it is showing.
    ASSERT_EQ(engine.startJobWithBox(ProjectList, list(), ModePrinter, BoxKindPercent, nullptr, QString()), Ok);
    QWidget *box = topLevel(QStringLiteral("dlgDruckFortschritt"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Drucken..."));
    engine.printPage();
    engine.setProgressText(QStringLiteral("Datensatz 1 von 2 wird gedruckt. Bitte haben Sie einen Moment Geduld."), 50);
    EXPECT_EQ(vyxtest::control<QLabel>(box, QStringLiteral("lblText"))->text(),
              QStringLiteral("Datensatz 1 von 2 wird gedruckt. Bitte haben Sie einen Moment Geduld."));
    // The click itself ends nothing here. The cancellation is reported by the next printing call
    // and again by endJob, after which the box is gone and the printer has received no job.
    vyxtest::click(box, QStringLiteral("cmdAbbrechen"));
    EXPECT_EQ(engine.printLine(), Cancelled);
    EXPECT_EQ(engine.endJob(0), Cancelled);
    EXPECT_FALSE(topLevel(QStringLiteral("dlgDruckFortschritt")));
    EXPECT_TRUE(sink.jobs().isEmpty());
}

TEST_F(EngineWindowsTest, DesignerCreatesAMissingTemplateOnSave)
{
    // The test creates neither this file nor the Kunden folder; saving in the designer has to
    // produce the file.
    const QString path = env.path(QStringLiteral("Formulare/Kunden/Neu.crd"));
    Engine engine;
    // The dot groups names in the designer's tree: this variable is listed as "Name", while
    // "KundenBarcode" without a dot appears in full.
    engine.declareVariable(QStringLiteral("Kundendaten.Name"), QStringLiteral("Anna Berg"), TypeText);
    engine.declareVariable(QStringLiteral("KundenBarcode"), QStringLiteral("KD7"), TypeBarcode);
    QStringList shown;
    vyxtest::whenModalOpens([&](QWidget *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Design - Neu.crd"));
        auto *tree = vyxtest::control<QTreeWidget>(dialog, QStringLiteral("trvVariablen"));
        // Walks the tree at all levels and notes each entry as name=value, from columns 0 and 2.
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            shown.append((*it)->text(0) + QLatin1Char('=') + (*it)->text(2));
        vyxtest::click(dialog, QStringLiteral("cmdNeuText"));
        auto *text = vyxtest::control<QPlainTextEdit>(dialog, QStringLiteral("txtText"));
        text->setPlainText(QStringLiteral("Kunde: "));
        // setPlainText leaves the cursor at the start, so without this step the variable would
        // land before "Kunde: ".
        text->moveCursor(QTextCursor::End);
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            // The visible text is only the last part of the name, so the entry is found by the
            // full name kept in its user data. Emitting the signal stands for a double click and
            // needs no mouse position.
            if ((*it)->data(0, Qt::UserRole).toString() == QLatin1String("Kundendaten.Name"))
                emit tree->itemDoubleClicked(*it, 0);
        }
        vyxtest::click(dialog, QStringLiteral("cmdSpeichern"));
        vyxtest::click(dialog, QStringLiteral("cmdSchliessen"));
    });
    EXPECT_EQ(engine.openDesigner(nullptr, QStringLiteral("Design"), ProjectCard, path), Ok);
    EXPECT_TRUE(shown.contains(QStringLiteral("Name=Anna Berg")));
    EXPECT_TRUE(shown.contains(QStringLiteral("KundenBarcode=KD7")));
    const LoadedTemplate saved = LoadTemplateFile(path);
    ASSERT_TRUE(saved.tpl) << saved.error.toStdString();
    EXPECT_EQ(saved.tpl->kind, TemplateKind::Card);
    // Ends the test when the count is wrong, before objects[0] is read below.
    ASSERT_EQ(saved.tpl->objects.size(), 1);
    // The template stores the placeholder, not the sample value "Anna Berg" that the tree
    // displayed.
    EXPECT_EQ(saved.tpl->objects[0].text, QStringLiteral("Kunde: {Kundendaten.Name}"));
}

TEST_F(EngineWindowsTest, DesignerAsksBeforeDroppingChanges)
{
    const QString path = list();
    // Reads the file in a lambda called on the spot, so it is closed again before the designer
    // opens it.
    const QByteArray before = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    Engine engine;
    vyxtest::whenModalOpens([&](QWidget *dialog) {
        vyxtest::click(dialog, QStringLiteral("cmdNeuRahmen"));
        // One object comes from the template, the other is the frame just added, so there is an
        // unsaved change when the window closes.
        EXPECT_EQ(vyxtest::control<QListWidget>(dialog, QStringLiteral("lstObjekte"))->count(), 2);
        vyxtest::click(dialog, QStringLiteral("cmdSchliessen"));
    });
    // The answer has to be ready before openDesigner, because the question comes up while the
    // designer is closing.
    messages.expectMessage(QStringLiteral("Sollen die Änderungen gespeichert werden?"), platform::ui::vbNo);
    engine.openDesigner(nullptr, QStringLiteral("Design"), ProjectList, path);
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    // Answering no leaves the file as it was, byte for byte, and no backup beside it.
    EXPECT_EQ(f.readAll(), before);
    EXPECT_FALSE(QFile::exists(BackupPathFor(path)));
}
