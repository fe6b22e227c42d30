/*
 * Exercises CommonDialog on two levels. The first tests answer from a ScriptedDialogs queue and
 * inspect the requests it recorded; the QtFileDialogs tests drive the real Qt dialogs in a
 * temporary folder. ShowSave() blocks until its dialog is closed, so each step of the user is
 * registered with whenModalOpens() beforehand, and a step registers its successor before it closes
 * its own window. The results are then read from the CommonDialog, which keeps path, filter index
 * and colour from one use to the next.
 */
#include <CommonDialog.h>
#include <DialogSeam.h>
#include <Error.h>
#include <FileFailure.h>

#include "ModalDriver.h"
#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <cstring>

using namespace platform::ui;
using vyxtest::ScriptedDialogs;

namespace {

// Pairs of description and pattern, separated by bars. Filter indexes count the pairs from 1: 1 is
// xls, 2 xml, 3 txt, 4 csv. The double blanks in the last two descriptions matter, because the
// real dialog shows them as one blank and the asked filter must still be found.
const QString ExportFilter = QStringLiteral(
    "Microsoft Excel Arbeitsmappe (*.xls)|*.xls|XML Daten (*.xml)|*.xml|Text  (Tabstopp-getrennt) (*.txt)|*.txt|"
    "CSV  (Trennzeichen-getrennt) (*.csv)|*.csv");

} // namespace

TEST(CommonDialog, CancelThrows32755OnlyWithCancelError)
{
    ScriptedDialogs dialogs;
    // Each nullopt stands for a user who cancels. The answers are queued for one save, one open
    // and one colour dialog, the order in which they are shown below.
    dialogs.expectSaveFile(std::nullopt).expectOpenFile(std::nullopt).expectColor(std::nullopt);
    CommonDialog dialog;
    dialog.setFileName(QStringLiteral("unbenannt"));
    dialog.setCancelError(true);
    try {
        dialog.ShowSave();
        // Reached only if ShowSave() returns; without this line a missing error would let the test
        // pass.
        ADD_FAILURE() << "no error";
    } catch (const platform::Error &e) {
        EXPECT_EQ(e.number(), 32755);
    }
    dialog.setCancelError(false);
    EXPECT_FALSE(dialog.ShowOpen());
    // Neither of the two cancelled file dialogs may touch the name set before.
    EXPECT_EQ(dialog.fileName(), QStringLiteral("unbenannt"));
    EXPECT_FALSE(dialog.ShowColor());
}

TEST(CommonDialog, ChoiceGivesPathTitleAndFilterAndIsKeptForTheNextUse)
{
    ScriptedDialogs dialogs;
    // The 4 is the filter the user switches to in the first dialog. The second answer names no
    // filter, so the index must still be 4 afterwards.
    dialogs.expectSaveFile(QStringLiteral("/daten/export/Kunden.csv"), 4)
        .expectSaveFile(QStringLiteral("/daten/export/Kunden2.csv"));
    CommonDialog dialog;
    dialog.setCancelError(true);
    dialog.setDialogTitle(QStringLiteral("Speichern"));
    dialog.setFlags(3688454);
    dialog.setFilter(ExportFilter);
    dialog.setFilterIndex(1);
    dialog.setFileName(QStringLiteral("unbenannt"));
    ASSERT_TRUE(dialog.ShowSave());
    EXPECT_EQ(dialog.fileName(), QStringLiteral("/daten/export/Kunden.csv"));
    EXPECT_EQ(dialog.fileTitle(), QStringLiteral("Kunden.csv"));
    EXPECT_EQ(dialog.filterIndex(), 4);
    const platform::ui::DialogRequest &first = dialogs.requests()[0];
    EXPECT_EQ(first.title, QStringLiteral("Speichern"));
    EXPECT_EQ(first.filter, ExportFilter);
    EXPECT_EQ(first.defaultText, QStringLiteral("unbenannt"));
    EXPECT_EQ(first.defaultExtension, QString());
    EXPECT_TRUE(first.overwritePrompt); // 3688454 carries 0x2
    EXPECT_FALSE(first.fileMustExist);

    // A later use that sets nothing starts from what this one left.
    ASSERT_TRUE(dialog.ShowSave());
    const platform::ui::DialogRequest &second = dialogs.requests()[1];
    // The path of the first answer is split for the next request: "/daten/export/Kunden.csv" gives
    // the folder "/daten/export" to start in and "Kunden.csv" as the proposed name.
    EXPECT_EQ(second.initialPath, QStringLiteral("/daten/export"));
    EXPECT_EQ(second.defaultText, QStringLiteral("Kunden.csv"));
    EXPECT_EQ(second.filterIndex, 4);
    EXPECT_EQ(dialog.filterIndex(), 4); // the user kept the filter
}

TEST(CommonDialog, ColourChoice)
{
    ScriptedDialogs dialogs;
    dialogs.expectColor(0x000000FFu);
    CommonDialog dialog;
    dialog.setDialogTitle(QStringLiteral("Textfarbe wählen"));
    dialog.setColor(0x00FF0000u);
    dialog.setFlags(CommonDialog::ColorFullOpen | CommonDialog::ColorRgbInit);
    ASSERT_TRUE(dialog.ShowColor());
    EXPECT_EQ(dialog.color(), 0x000000FFu);
    // The colour set before the call travels in the request as the starting colour, while color()
    // already holds the user's choice.
    EXPECT_EQ(dialogs.requests()[0].color, 0x00FF0000u);
    EXPECT_TRUE(dialogs.requests()[0].fullOpen);
}

// Provides env, the temporary folder in which these tests place and save files.
class QtFileDialogs : public vyxtest::TempFolderTest
{
};

TEST_F(QtFileDialogs, ReplacingAFileIsAskedInGermanWithNoAsDefault)
{
    const QString existing = env.path(QStringLiteral("Liste.txt"));
    env.writeFile(QStringLiteral("Liste.txt"), "alt");
    QString question;
    QString defaultButton;
    // Picks a file kind and the existing file, then closes the chooser as its save button would.
    // nameFilters() counts from 0, so value(2) is the txt kind, which CommonDialog reports as
    // filter index 3.
    auto chooseExisting = [existing](QWidget *modal) {
        auto *files = qobject_cast<QFileDialog *>(modal);
        ASSERT_TRUE(files);
        files->selectNameFilter(files->nameFilters().value(2));
        files->selectFile(existing);
        // QFileDialog declares accept() as protected, whereas in QDialog it is a public slot; the
        // call through the base class still runs the override.
        static_cast<QDialog *>(files)->accept();
    };
    // The nesting follows the windows in time: chooser, question, chooser again, question again.
    // Capturing locals by reference works because ShowSave() does not return before the last
    // window has closed.
    vyxtest::whenModalOpens([&](QWidget *modal) {
        // First answer No: the chooser comes back; then Yes.
        vyxtest::whenModalOpens([&](QWidget *box) {
            auto *message = qobject_cast<QMessageBox *>(box);
            ASSERT_TRUE(message);
            question = message->text();
            defaultButton = message->defaultButton()->text();
            // Registered before the click on No below, since that click is what brings the chooser
            // back.
            vyxtest::whenModalOpens([&](QWidget *again) {
                vyxtest::whenModalOpens([](QWidget *box2) {
                    auto *message2 = qobject_cast<QMessageBox *>(box2);
                    ASSERT_TRUE(message2);
                    for (QAbstractButton *button : message2->buttons()) {
                        // The ampersand marks the shortcut letter and is part of the button's
                        // text, so the comparison needs it.
                        if (button->text() == QStringLiteral("&Ja"))
                            button->click();
                    }
                });
                chooseExisting(again);
            });
            // The default button is No, so pressing it leaves the file alone and returns to the
            // chooser.
            message->defaultButton()->click();
        });
        // Comes last because accepting the chooser raises the question, whose handler must be
        // waiting by then.
        chooseExisting(modal);
    });
    CommonDialog dialog;
    dialog.setFilter(ExportFilter);
    dialog.setFlags(3688454);
    dialog.setInitDir(env.root());
    dialog.setFileName(QStringLiteral("unbenannt"));
    ASSERT_TRUE(dialog.ShowSave());
    EXPECT_EQ(dialog.fileName(), existing);
    EXPECT_EQ(dialog.filterIndex(), 3);
    EXPECT_EQ(question, QStringLiteral("Liste.txt ist bereits vorhanden.\nMöchten Sie die Datei ersetzen?"));
    EXPECT_EQ(defaultButton, QStringLiteral("&Nein"));
}

// The real dialog, as the list exports open it: the kind asked for is the kind shown (the
// filters' double blanks notwithstanding), and a name typed without extension is saved with
// the extension of the kind chosen, also when the user picks another kind in the dialog. Its
// buttons speak German.
TEST_F(QtFileDialogs, TheAskedKindIsShownAndItsExtensionAddedToABareName)
{
    struct Case
    {
        int asked;       // filter index the export asks for
        int keysDown;    // the user moves down the kind list by as many entries (up if < 0)
        const char *typed;
        const char *shown;
        const char *saved;
        int answered;
    };
    // In the third row the user starts at csv (4) and goes up two entries to xml, so "Kunden"
    // becomes "Kunden.xml" and the index 2. "Kunden.dat" keeps its own extension although txt is
    // chosen. A name ending in a dot is kept as typed too: the user has asked for no extension.
    const Case cases[] = {
        {4, 0, "Kunden", "CSV (Trennzeichen-getrennt) (*.csv)", "Kunden.csv", 4},
        {1, 0, "Kunden", "Microsoft Excel Arbeitsmappe (*.xls)", "Kunden.xls", 1},
        {4, -2, "Kunden", "CSV (Trennzeichen-getrennt) (*.csv)", "Kunden.xml", 2},
        {3, 0, "Kunden.dat", "Text (Tabstopp-getrennt) (*.txt)", "Kunden.dat", 3},
        {4, 0, "Kunden.", "CSV (Trennzeichen-getrennt) (*.csv)", "Kunden.", 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " asked as " + std::to_string(c.asked));
        QString shown;
        QStringList buttons;
        vyxtest::whenModalOpens([&](QWidget *modal) {
            auto *files = qobject_cast<QFileDialog *>(modal);
            ASSERT_TRUE(files);
            // Read before the keys below move the list, so it holds the kind the dialog opened
            // with.
            shown = files->selectedNameFilter();
            if (auto *box = vyxtest::control<QDialogButtonBox>(files, QStringLiteral("buttonBox"))) {
                for (QAbstractButton *button : box->buttons())
                    buttons << button->text();
            }
            if (auto *kinds = vyxtest::control<QComboBox>(files, QStringLiteral("fileTypeCombo"))) {
                // Key presses take the user's way through the combo box and make it emit
                // activated(), which setCurrentIndex() would not do.
                for (int i = 0; i < std::abs(c.keysDown); ++i)
                    QTest::keyClick(kinds, c.keysDown > 0 ? Qt::Key_Down : Qt::Key_Up);
            }
            vyxtest::saveInFileDialog(files, QString::fromLatin1(c.typed));
        });
        CommonDialog dialog;
        dialog.setFilter(ExportFilter);
        dialog.setFlags(3688454);
        dialog.setInitDir(env.root());
        dialog.setFileName(QStringLiteral("unbenannt"));
        dialog.setFilterIndex(c.asked);
        ASSERT_TRUE(dialog.ShowSave());
        EXPECT_EQ(shown, QString::fromUtf8(c.shown));
        EXPECT_EQ(buttons, QStringList({"Speichern", "Abbrechen"}));
        EXPECT_EQ(dialog.fileName(), env.path(QString::fromLatin1(c.saved)));
        EXPECT_EQ(dialog.filterIndex(), c.answered);
    }
}

TEST_F(QtFileDialogs, AFolderOfTheTypedNameInTheProgramsWorkingFolderDoesNotStopTheExtension)
{
    // The program may have been started in a folder that holds a "Kunden" folder; the name is
    // typed in another folder, where there is none.
    const QString started = env.path(QStringLiteral("Start"));
    // This folder has exactly the typed name. A check of the bare name against the working folder
    // would find it and take "Kunden" for an existing folder instead of a file still lacking its
    // extension.
    ASSERT_TRUE(QDir().mkpath(started + QStringLiteral("/Kunden")));
    const QString target = env.path(QStringLiteral("Ziel"));
    ASSERT_TRUE(QDir().mkpath(target));
    // The working folder belongs to the whole process, so it is remembered here for the tests that
    // run later.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(started));
    vyxtest::whenModalOpens([](QWidget *modal) {
        auto *files = qobject_cast<QFileDialog *>(modal);
        ASSERT_TRUE(files);
        vyxtest::saveInFileDialog(files, QStringLiteral("Kunden"));
    });
    CommonDialog dialog;
    dialog.setFilter(ExportFilter);
    dialog.setFlags(3688454);
    dialog.setInitDir(target);
    dialog.setFileName(QStringLiteral("unbenannt"));
    dialog.setFilterIndex(4);
    // The result is stored rather than asserted at once: a failing ASSERT leaves the test and
    // would skip the line that puts the working folder back.
    const bool saved = dialog.ShowSave();
    QDir::setCurrent(before);
    ASSERT_TRUE(saved);
    EXPECT_EQ(dialog.fileName(), target + QStringLiteral("/Kunden.csv"));
}

// A save dialog makes the folder typed with the name; a folder that cannot be made (a file
// stands in its place) is told with the system's reason, and the dialog asks again.
TEST_F(QtFileDialogs, ATypedFolderIsMadeOrTheReasonToldWhyNot)
{
    env.writeFile(QStringLiteral("Datei.txt"), "kein Ordner");
    ScriptedDialogs dialogs;
    // From here on only message boxes are answered from the script; the file dialogs are the real
    // ones.
    dialogs.useRealFileDialogs();
    // "Datei.txt/Kunden" asks for a folder where a file stands. The system's reason for that is
    // ENOTDIR, and the message must name the path that blocks the way, not the full name typed.
    dialogs.expectMessage(QStringLiteral("Speichern unter"),
                          QStringLiteral("Der Ordner '%1' konnte nicht angelegt werden.\r\n\r\n%2")
                              .arg(env.path(QStringLiteral("Datei.txt")), platform::file::SystemReason(ENOTDIR)),
                          vbOK);
    vyxtest::whenModalOpens([](QWidget *modal) {
        // Put in whole: typed key by key, the completer would offer the file "Datei.txt".
        vyxtest::control<QLineEdit>(modal, QStringLiteral("fileNameEdit"))->setText(QStringLiteral("Datei.txt/Kunden"));
        // Clicks the dialog's own save button, so the typed text goes through the same checks as a
        // user's input.
        for (QAbstractButton *button : vyxtest::control<QDialogButtonBox>(modal, QStringLiteral("buttonBox"))->buttons()) {
            if (button->text() == QStringLiteral("Speichern"))
                button->click();
        }
        // The same dialog again, once it has closed.
        vyxtest::whenModalOpens([](QWidget *again) { vyxtest::saveInFileDialog(again, QStringLiteral("Neu/Unter/Kunden")); });
    });
    CommonDialog dialog;
    dialog.setFilter(ExportFilter);
    dialog.setFlags(3688454); // the list export's flags, "path must exist" among them
    dialog.setInitDir(env.root());
    dialog.setFileName(QStringLiteral("unbenannt"));
    dialog.setFilterIndex(4);
    ASSERT_TRUE(dialog.ShowSave());
    // Both missing levels, "Neu" and "Unter", are made, and the extension of filter 4 is still
    // added to the bare name.
    EXPECT_EQ(dialog.fileName(), env.path(QStringLiteral("Neu/Unter/Kunden.csv")));
    EXPECT_TRUE(QFileInfo(env.path(QStringLiteral("Neu/Unter"))).isDir());
    // Nothing left in the queue means the expected message really was shown.
    EXPECT_EQ(dialogs.pending(), 0u);
    ASSERT_FALSE(dialogs.requests().empty());
    // The style combines buttons and icon in one number; the mask leaves only the icon part for
    // the comparison.
    EXPECT_EQ(dialogs.requests().back().style & Constants::IconMask, vbExclamation);
}
