/*
 * Drives the backup and restore dialogs against a company made for the test and checks the
 * archives, databases, settings and messages they leave. The fixture's helpers run a backup, fill
 * a restore dialog's list or pack an archive by hand, and the tests combine them into round trips,
 * refusals and failures. Message boxes are answered from a queue in dialogs, so each expectation
 * has to be queued before the click that raises the box. Dialogs and tests share their state
 * through globals such as gBackupPath, gDatabasePath and gRestoreOK, and programEnds counts how
 * often the program was told to end. A database connection still open counts as a live lock, so
 * the helpers close theirs before a dialog runs.
 */
#include "StartupRun.h"

#include "common/Globals.h"
#include "startup/CompanyArchives.h"
#include "startup/CompanyDatabases.h"
#include <InstallationSettings.h>
#include "startup/ProgramMain.h"
#include "startup/frmBackup.h"
#include "startup/frmRestore.h"

#include <CSystem.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <Controls.h>
#include <DataGrid.h>
#include <DatabaseFile.h>
#include <ProgressBar.h>
#include <ZipArchive.h>

#include "ModalDriver.h"
#include "WholeWidgets.h"
#include "WriterInTheMiddle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace startuptest;
using platform::ui::vbNo;
using platform::ui::vbOK;
using platform::ui::vbYes;

namespace {

// The backup and the restore dialog use the same caption, so one constant serves the expected
// messages of both.
const QString Title = QStringLiteral("Sicherung...");

// gtest builds a new fixture for each test, so the company and the backup folder are set up again
// every time.
class BackupRestoreTest : public StartupRun
{
protected:
    BackupRestoreTest()
    {
        makeStartedCompany(QStringLiteral("LADEN"));
        // The slash at the end matters: archive names are appended to gBackupPath without a
        // separator.
        gBackupPath = gBasePath + QStringLiteral("LADEN_Backup/");
        QDir().mkpath(gBackupPath);
        // The stored path has to agree with the global from the start; the typing test reads it
        // back and expects it unchanged until the field is left.
        gSystem->WriteProfileString("PATH", "Backup", gBackupPath, gFirmenPath + "Config.ini");
    }

    // A query on the closed main database, opened for it alone.
    QString mainValue(const QString &sql) const
    {
        auto connection = mdlDezuzorurodu50::OpenCompanyDatabase(gDatabasePath, QStringLiteral("dbVyxKasse50.mdb"));
        const QString value = firstValue(*connection, sql);
        // Closed before returning, or the next backup or restore would be refused because the
        // database is still open.
        connection->Close();
        return value;
    }
    // Changes the closed main database through a connection of its own, so that no lock is left
    // when a dialog runs next.
    void execMain(const QString &sql) const
    {
        auto connection = mdlDezuzorurodu50::OpenCompanyDatabase(gDatabasePath, QStringLiteral("dbVyxKasse50.mdb"));
        connection->Execute(sql);
        connection->Close();
    }
    void expectWritten() { dialogs.expectMessage(Title, "Die Datensicherung wurde erfolgreich erstellt.", vbOK); }
    // Sorted by name, so with both kinds present the data archive "Backup_..." is at 0 and the
    // settings archive "Konfig_..." at 1. Without QDir::Hidden the dot files of unfinished
    // archives are left out.
    QStringList archives() const { return QDir(gBackupPath).entryList({"*.zip"}, QDir::Files, QDir::Name); }

    // A backup that writes its archives tells so, with their files, before the program ends.
    void backup(bool data, bool system, bool written = true)
    {
        // With written false the caller has already queued the refusal it expects, and no success
        // message may wait behind it.
        if (written)
            expectWritten();
        frmBackup dialog;
        // Both boxes are set, since a new dialog starts with the data box ticked and the system
        // box not.
        vyxtest::control<QCheckBox>(&dialog, "chkDataFiles")->setChecked(data);
        vyxtest::control<QCheckBox>(&dialog, "chkSystemFiles")->setChecked(system);
        // Calling the slot directly runs the whole backup before this returns, so callers can
        // check programEnds and the folder at once.
        dialog.cmdOK_Click();
    }
    // The restore dialog with its list filled for the option (0 data, 1 system).
    std::unique_ptr<frmRestore> restoreDialog(int option = 0)
    {
        auto dialog = std::make_unique<frmRestore>();
        if (option == 1) {
            // The option buttons share the name optBackup and are told apart by their index; 1 is
            // the system button.
            auto *system = qobject_cast<QRadioButton *>(platform::ui::FindControl(dialog.get(), "optBackup", 1));
            system->setChecked(true);
        }
        // The timer's handler fills the list. It is called by hand instead of waiting for the
        // timer, and after the option is set, because the option decides which archives are
        // listed.
        dialog->mainTimer_Timer();
        return dialog;
    }
    // The archives offered for a restore; with refused, those listed as not to be restored, each
    // with its reason.
    static QStringList listed(const frmRestore &dialog, QStringList *refused = nullptr)
    {
        QStringList names;
        const auto *grid = vyxtest::control<platform::ui::DataGrid>(&dialog, "sevBackupFiles");
        // Grid rows count from 1 up to and including rowCount(), unlike the Qt lists the result
        // goes into.
        for (int row = 1; row <= grid->rowCount(); ++row) {
            // An empty Fault cell marks an archive that can be restored. Otherwise the cell holds
            // the reason, and the entry reads like "Backup_kaputt.zip: reason". A caller that
            // passes no list gets the good archives and no hint of the others.
            const QString fault = grid->CellText(row, "Fault");
            if (fault.isEmpty())
                names << grid->CellText(row, "FileName");
            else if (refused)
                *refused << grid->CellText(row, "FileName") + ": " + fault;
        }
        return names;
    }
    // An archive of its own in the backup folder, made from files of a scratch folder.
    void archiveOf(const QString &name, const QMap<QString, QByteArray> &files, const QString &password)
    {
        // Each archive gets a scratch folder of its own name, because the mask "*" would otherwise
        // pack the files of an earlier archive as well. A key such as "Daten/dbVyxKasse50.mdb"
        // puts the file one folder down.
        const QString folder = env.path("scratch/" + name);
        for (auto it = files.begin(); it != files.end(); ++it)
            env.writeFile("scratch/" + name + "/" + it.key(), it.value());
        platform::zip::ZipOptions options;
        options.password = password;
        // A failing ASSERT_TRUE leaves this helper, not the calling test, and requires that the
        // helper returns void.
        ASSERT_TRUE(platform::zip::CompressFolder(gBackupPath + name, folder, "*", true, options));
    }
};

} // namespace

// A round trip: known values are set, backed up, overwritten and then brought back by two
// restores, one for the data and one for the settings.
TEST_F(BackupRestoreTest, ABackupRestoredGivesBackTheSameDataAndSettings)
{
    execMain("UPDATE tbFirmenDaten SET Ort='Kassel-Mitte';");
    gSystem->WriteProfileString("GLOBAL", "FarbSchema", "3", gFirmenPath + "Config.ini");
    backup(true, true);
    EXPECT_EQ(programEnds, 1) << "a backup is the last thing a run does";
    const QStringList written = archives();
    ASSERT_EQ(written.size(), 2);
    // The last message shown is the success message; it has to name each archive with its full
    // path in the platform's notation.
    for (const QString &name : written)
        EXPECT_TRUE(dialogs.requests().back().text.contains(QDir::toNativeSeparators(gBackupPath + name))) << name.toStdString();
    EXPECT_TRUE(written[0].startsWith("Backup_"));
    EXPECT_EQ(written[1], "Konfig_LADEN_" + gSystem->ComputerName() + ".zip") << "the settings archive names its company";
    const auto entries = platform::zip::ListEntries(gBackupPath + written[0]);
    ASSERT_TRUE(entries);
    // The lock file belongs to a running session and the log to one state of the database, so
    // neither may travel in an archive.
    for (const auto &entry : *entries)
        EXPECT_FALSE(entry.name.endsWith(".ldb") || entry.name.endsWith("-wal")) << entry.name.toStdString();

    // Afterwards the data change, and a stale journal of the old database lies beside it.
    execMain("UPDATE tbFirmenDaten SET Ort='Irgendwo';");
    // The table held one row when the backup ran, so the count of 1 after the restore shows that
    // the row came from the archive.
    execMain("DELETE FROM tbPersonal;");
    // Written after the last execMain, because opening the database would let SQLite deal with
    // this file before the restore does. writeFile takes paths relative to the environment's root,
    // hence the conversion.
    env.writeFile(QDir(env.root()).relativeFilePath(gDatabasePath + "dbVyxKasse50.mdb-wal"), "kein Protokoll");
    env.writeFile(QDir(env.root()).relativeFilePath(gDatabasePath + "Bilder/neu.jpg"), "Bild");
    gSystem->WriteProfileString("GLOBAL", "FarbSchema", "1", gFirmenPath + "Config.ini");

    // Cleared first, so that a true afterwards is the work of this restore.
    gRestoreOK = false;
    auto data = restoreDialog();
    ASSERT_EQ(listed(*data), QStringList{written[0]});
    dialogs.expectMessage(Title, "Ihre Daten wurden ordnungsgemäß wiederhergestellt.", vbOK);
    data->cmdOK_Click();
    EXPECT_TRUE(gRestoreOK);
    EXPECT_EQ(data->result(), QDialog::Accepted) << "closed after the restore";
    // Checked before mainValue opens the database, since SQLite may create a log of the same name
    // on opening.
    EXPECT_FALSE(QFileInfo::exists(gDatabasePath + "dbVyxKasse50.mdb-wal"));
    EXPECT_EQ(mainValue("SELECT Ort FROM tbFirmenDaten"), "Kassel-Mitte");
    EXPECT_EQ(mainValue("SELECT COUNT(*) FROM tbPersonal"), "1");
    EXPECT_EQ(mainValue("PRAGMA integrity_check"), "ok");
    EXPECT_TRUE(QFileInfo(gDatabasePath + "Bilder/neu.jpg").isFile()) << "a file the archive does not hold stays";
    // The names begin with a dot, so without QDir::Hidden the list would be empty even if a work
    // file had stayed behind.
    EXPECT_TRUE(QDir(gBasePath).entryList({".Wiederherstellung_*"}, QDir::Files | QDir::Hidden).isEmpty());

    auto system = restoreDialog(1);
    ASSERT_EQ(listed(*system), QStringList{written[1]});
    dialogs.expectMessage(Title, "Ihre Systemeinstellungen wurden ordnungsgemäß wiederhergestellt.", vbOK);
    system->cmdOK_Click();
    // FarbSchema was set to 1 after the backup, so a 3 here comes from the settings archive.
    EXPECT_EQ(config("GLOBAL", "FarbSchema"), "3");
}

// A lock counts while somebody holds it. Open connections of this same process serve as the
// holders, and a bare lock file stands for a program that was killed.
TEST_F(BackupRestoreTest, OnlyALiveLockStopsABackupOrARestore)
{
    struct Case
    {
        // The database to hold open, and with data whether the backup asks for the data archive
        // (true) or the system archive (false).
        QString database;
        bool data;
        const char *message;
    };
    const Case cases[] = {
        {gDatabasePath + "dbVyxKasse50.mdb", true, "Ihre Daten können nicht gesichert werden, da die Datenbank noch geöffnet ist."},
        {gFirmenPath + "Order.mdb", false, "da die Datenbank 'Order.mdb' noch geöffnet ist."},
        {gFirmenPath + "Settings.mdb", false, "da die Datenbank 'Settings.mdb' noch geöffnet ist."},
    };
    for (const Case &c : cases) {
        const QFileInfo file(c.database);
        auto live = mdlDezuzorurodu50::OpenCompanyDatabase(file.absolutePath() + '/', file.fileName());
        dialogs.expectMessage(Title, QString::fromUtf8(c.message), vbOK);
        // Exactly one box is ticked: data true gives backup(true, false), data false gives
        // backup(false, true). The refusal is queued above, so no success message is expected.
        backup(c.data, !c.data, false);
        live->Close();
    }
    EXPECT_TRUE(archives().isEmpty());
    // A refused backup must not end the program, or the user could not close the other station and
    // try again.
    EXPECT_EQ(programEnds, 0);

    // A killed program leaves its lock file without a holder: that is no use.
    env.writeFile(QDir(env.root()).relativeFilePath(gDatabasePath + "dbVyxKasse50.ldb"), "");
    backup(true, false);
    EXPECT_EQ(archives().size(), 1);
    EXPECT_EQ(programEnds, 1);

    // Held to the end of the test, so both restore attempts below run into it.
    auto live = mdlDezuzorurodu50::OpenCompanyDatabase(gDatabasePath, "dbVyxKasse50.mdb");
    gRestoreOK = false;
    auto dialog = restoreDialog();
    dialogs.expectMessage(Title, "Ihre Daten können nicht wiederhergestellt werden, da die Datenbank noch geöffnet ist.", vbOK);
    dialog->cmdOK_Click();
    EXPECT_FALSE(gRestoreOK);

    // Refused naming who holds the company, for a backup and for a restore.
    const QString holders = ado::lockHolders(gDatabasePath + "dbVyxKasse50.mdb");
    // With no holder the text expected next would shrink to "Geöffnet von: ." and say nothing
    // about who holds the database.
    ASSERT_FALSE(holders.isEmpty());
    // An expectation needs only a part of the message, so this second click on the same dialog
    // checks the line about the holders, while the first one checked the refusal itself.
    dialogs.expectMessage(Title, "Geöffnet von: " + holders + ".", vbOK);
    dialog->cmdOK_Click();
    auto order = mdlDezuzorurodu50::OpenCompanyDatabase(gFirmenPath, "Order.mdb");
    dialogs.expectMessage(Title, "Geöffnet von: " + ado::lockHolders(gFirmenPath + "Order.mdb") + ".", vbOK);
    backup(false, true, false);
    order->Close();
    // Nothing left in the queue means that each expected message really appeared.
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(BackupRestoreTest, TheBackupDialogsOwnRules)
{
    frmBackup dialog;
    EXPECT_EQ(vyxtest::control<QLabel>(&dialog, "lblLastBackup")->text(), "Ihre letzte Datensicherung - NICHT VORHANDEN");
    EXPECT_TRUE(vyxtest::control<QCheckBox>(&dialog, "chkDataFiles")->isChecked());
    EXPECT_FALSE(vyxtest::control<QCheckBox>(&dialog, "chkSystemFiles")->isChecked());
    EXPECT_TRUE(vyxtest::control<platform::ui::ProgressBar>(&dialog, "mainProgressBar")->isHidden());
    dialog.show();
    // The layout is settled only when the events of showing are handled; the texts are measured
    // after that.
    QApplication::processEvents();
    vyxtest::ExpectTextsWholeAtSizeAndLeast(&dialog, dialog.size(), "backup");

    // Nothing chosen.
    vyxtest::control<QCheckBox>(&dialog, "chkDataFiles")->setChecked(false);
    dialogs.expectMessage(Title, "Sie müssen mindestens eine Sicherungsoption auswählen.", vbOK);
    dialog.cmdOK_Click();

    // A folder chosen with the button is taken at once, and kept.
    auto *folder = vyxtest::control<platform::ui::CaptionEdit>(&dialog, "sevBackupFolder");
    QDir().mkpath(env.path("Stick"));
    // Queues the answer of the folder picker that ClickButton opens.
    dialogs.expectFolder(env.path("Stick"));
    folder->ClickButton();
    EXPECT_EQ(folder->text(), env.path("Stick"));
    // The field shows the folder as picked, while the global and Config.ini get a slash added:
    // "Stick" becomes "Stick/".
    EXPECT_EQ(gBackupPath, env.path("Stick/"));
    EXPECT_EQ(config("PATH", "Backup"), env.path("Stick/"));

    // Two system backups of one computer: one archive, with this run's copies.
    backup(false, true);
    gSystem->WriteProfileString("GLOBAL", "FarbSchema", "4", gFirmenPath + "Config.ini");
    backup(false, true);
    // The name is built from company and computer and has no part that changes between runs, so
    // the second archive takes the place of the first.
    EXPECT_EQ(archives(), QStringList{"Konfig_LADEN_" + gSystem->ComputerName() + ".zip"});
    const QString restored = env.path("zurueck");
    ASSERT_TRUE(CompanyArchives::UnpackInto(gBackupPath + archives()[0], restored, {}));
    // FarbSchema became 4 between the two backups, so reading 4 proves that the archive holds the
    // second run's Config.ini.
    EXPECT_EQ(gSystem->ReadProfileString("GLOBAL", "FarbSchema", restored + "/Config.ini"), "4");
}

// The folder typed key by key, as a user types it: the text stays as typed, and the folder is
// made and stored when the field is left or the backup starts; one that cannot be a folder is
// refused with the reason, and the folder set before stays.
TEST_F(BackupRestoreTest, AFolderTypedKeyByKeyIsKeptAndTakenWhenTheEntryIsDone)
{
    frmBackup dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.activateWindow();
    // Qt delivers focus changes to the active window, and the test depends on the field noticing
    // that it is left.
    ASSERT_TRUE(QTest::qWaitFor([&dialog] { return dialog.isActiveWindow(); }));
    auto *folder = vyxtest::control<platform::ui::CaptionEdit>(&dialog, "sevBackupFolder");
    auto *elsewhere = vyxtest::control<QCheckBox>(&dialog, "chkSystemFiles");
    const QString before = gBackupPath;
    const auto type = [folder](const QString &text) {
        folder->SetFocus();
        auto *edit = qobject_cast<QLineEdit *>(folder->editorWidget());
        // With the old text selected, the first key replaces it; otherwise the new path would be
        // typed into the old one.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    };

    const QString typed = env.path("srv/kasse/sicherung/");
    type(typed);
    EXPECT_EQ(folder->text(), typed);
    EXPECT_EQ(config("PATH", "Backup"), before) << "nothing is stored while typing";
    // Moving the focus to another control ends the entry; only then is the folder made and stored.
    elsewhere->setFocus();
    EXPECT_EQ(folder->text(), typed);
    EXPECT_EQ(gBackupPath, typed);
    EXPECT_EQ(config("PATH", "Backup"), typed);
    EXPECT_TRUE(QFileInfo(typed).isDir());
    EXPECT_EQ(vyxtest::control<QLabel>(&dialog, "lblLastBackup")->text(), "Ihre letzte Datensicherung - NICHT VORHANDEN");

    // A file stands where a folder should be: refused, whoever runs the program.
    const QString bad = gFirmenPath + "Config.ini/sicherung/";
    type(bad);
    // Queued after the typing, because the refusal comes on leaving the field and not with a
    // keystroke.
    dialogs.expectMessage(Title, "Das Backup Verzeichnis '" + bad + "' kann nicht verwendet werden.", vbOK);
    elsewhere->setFocus();
    EXPECT_EQ(dialogs.pending(), 0u);
    // The style holds buttons and icon in one number; the mask leaves the icon's part for the
    // comparison.
    EXPECT_EQ(dialogs.requests().back().style & platform::ui::Constants::IconMask, platform::ui::vbExclamation);
    // The refused text is gone from the field too: field, global and Config.ini agree on the last
    // good folder.
    EXPECT_EQ(folder->text(), typed);
    EXPECT_EQ(gBackupPath, typed);
    EXPECT_EQ(config("PATH", "Backup"), typed);

    // Typed and started at once: the backup goes into the typed folder.
    const QString stick = env.path("stick/backup");
    type(stick);
    expectWritten();
    // The focus is still in the field, so the click itself has to take over the typed text before
    // it writes anything. The data box is ticked by default, which is why a "Backup_" archive is
    // expected.
    dialog.cmdOK_Click();
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(config("PATH", "Backup"), stick + "/");
    EXPECT_EQ(QDir(stick).entryList({"Backup_*.zip"}, QDir::Files).size(), 1);
}

// A backup killed in the middle of its archive leaves the hidden temporary file; the next
// backup removes it, but not the file of a backup that is still writing (another station's).
TEST_F(BackupRestoreTest, TheNextBackupRemovesWhatAKilledOneLeft)
{
    // Lists the dot files of the backup folder by name; gBackupPath is a global, so nothing needs
    // to be captured.
    const auto hidden = [] { return QDir(gBackupPath).entryList({".*"}, QDir::Files | QDir::Hidden, QDir::Name); };
    vyxtest::WriterInTheMiddle killed(gBackupPath + "Backup_101010_01022026.zip");
    ASSERT_TRUE(killed.writing()) << killed.output().toStdString();
    killed.kill();
    ASSERT_EQ(hidden().size(), 1);
    // Noted while it is the sole hidden file, so that it can be told from the second writer's file
    // later.
    const QString leftover = hidden().first();
    // This writer stays alive during the backup below, which makes its unfinished file one that
    // must be spared.
    vyxtest::WriterInTheMiddle running(gBackupPath + "Konfig_KASSE2.zip");
    ASSERT_TRUE(running.writing()) << running.output().toStdString();
    ASSERT_EQ(hidden().size(), 2);

    backup(true, false);
    EXPECT_EQ(programEnds, 1);
    EXPECT_FALSE(hidden().contains(leftover));
    EXPECT_EQ(hidden().size(), 1);
    // An unfinished archive is named with a dot, the archive's name, another dot and a further
    // part, so the prefix tells whose file it is.
    EXPECT_TRUE(hidden().first().startsWith(".Konfig_KASSE2.zip."));
    // Neither writer finished its archive, so the one found here is the backup's own.
    EXPECT_EQ(archives().size(), 1);
}

TEST_F(BackupRestoreTest, AFailedDataArchiveKeepsTheDialogOpenAndWritesNoSystemArchive)
{
    gBackupPath = gFirmenPath + "Config.ini/"; // a file where a folder should be
    frmBackup dialog;
    // The data box is already ticked, so this asks for both archives; a single message is queued,
    // that of the failed data archive.
    vyxtest::control<QCheckBox>(&dialog, "chkSystemFiles")->setChecked(true);
    dialogs.expectMessage(Title, "Beim Sichern Ihrer Daten ist ein Fehler aufgetreten!", vbOK);
    dialog.cmdOK_Click();
    EXPECT_EQ(programEnds, 0);
    // The controls must be usable again after the failure, so that the user can choose differently
    // in the same dialog.
    EXPECT_TRUE(vyxtest::control<QWidget>(&dialog, "cmdOK")->isEnabled());
    EXPECT_TRUE(vyxtest::control<QWidget>(&dialog, "chkSystemFiles")->isEnabled());

    // Leaving through "Programm beenden" ends the program without a backup.
    vyxtest::click(&dialog, "cmdCancel");
    // The failed attempt left the count at 0, so this end comes from the cancel button.
    EXPECT_EQ(programEnds, 1);
}

TEST_F(BackupRestoreTest, TheRestoreListsOnlyArchivesOfItsKind)
{
    QFile database(gDatabasePath + "dbVyxKasse50.mdb");
    ASSERT_TRUE(database.open(QIODevice::ReadOnly));
    // Real database bytes, so that an archive is refused for the one thing that differs in it and
    // not for its content.
    const QByteArray mainDatabase = database.readAll();
    const QString password = InstallationSettings::ArchivePassword();
    // The lower-case name is accepted, so the prefix is matched without regard to case. Of the
    // others, one has the database a folder too deep, one a foreign password and one is no archive
    // at all. "Sicherung.zip" is sound inside but lacks the prefix, so it appears neither among
    // the offered nor among the refused.
    archiveOf("backup_klein.zip", {{"dbVyxKasse50.mdb", mainDatabase}}, password);
    archiveOf("Backup_tief.zip", {{"Daten/dbVyxKasse50.mdb", mainDatabase}}, password);
    archiveOf("Backup_fremd.zip", {{"dbVyxKasse50.mdb", mainDatabase}}, "anderes Kennwort");
    archiveOf("Sicherung.zip", {{"dbVyxKasse50.mdb", mainDatabase}}, password);
    // Settings.mdb is just the letter x, yet the archive is offered below: listing does not depend
    // on a readable database in it.
    archiveOf("Konfig_KASSE7.zip", {{"Settings.mdb", "x"}, {"Config.ini", "[GLOBAL]\n"}}, password);
    env.writeFile(QDir(env.root()).relativeFilePath(gBackupPath + "Backup_kaputt.zip"), "kein Archiv");

    QStringList refused;
    auto data = restoreDialog(0);
    EXPECT_EQ(listed(*data, &refused), QStringList{"backup_klein.zip"});
    EXPECT_EQ(listed(*restoreDialog(1)), QStringList{"Konfig_KASSE7.zip"});
    // A backup that cannot be restored is listed as such, with the reason, and not restored.
    ASSERT_EQ(refused.size(), 3) << refused.join('\n').toStdString();
    EXPECT_TRUE(refused[0].startsWith("Backup_fremd.zip: ") && refused[0].contains("Kennwort")) << refused[0].toStdString();
    EXPECT_TRUE(refused[1].startsWith("Backup_kaputt.zip: ") && refused[1].contains("beschädigt")) << refused[1].toStdString();
    EXPECT_TRUE(refused[2].startsWith("Backup_tief.zip: ") && refused[2].contains("enthält keine Datenbank"))
        << refused[2].toStdString();
    auto *grid = vyxtest::control<platform::ui::DataGrid>(data.get(), "sevBackupFiles");
    // Row 3 is one of the refused archives; it can be selected, but OK must answer with the
    // message instead of restoring.
    grid->setRow(3);
    dialogs.expectMessage(Title, "Diese Sicherung kann nicht wiederhergestellt werden.", vbOK);
    data->cmdOK_Click();
    EXPECT_EQ(dialogs.pending(), 0u);

    auto dialog = restoreDialog();
    // Setting a folder that does not exist refreshes the list without the timer. OK is then
    // disabled, while cancel stays as the way out.
    vyxtest::control<platform::ui::CaptionEdit>(dialog.get(), "sevBackupFolder")->setText(env.path("fehlt"));
    EXPECT_TRUE(listed(*dialog).isEmpty());
    EXPECT_FALSE(vyxtest::control<QWidget>(dialog.get(), "cmdOK")->isEnabled());
    EXPECT_TRUE(vyxtest::control<QWidget>(dialog.get(), "cmdCancel")->isEnabled());
    EXPECT_EQ(gBackupPath, gBasePath + "LADEN_Backup/") << "the restore's folder is not stored";
}

TEST_F(BackupRestoreTest, SettingsFromAnotherComputerAreRestoredOnlyWhenConfirmed)
{
    QFile settings(gFirmenPath + "Settings.mdb");
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    // The file name says "Kasse7" and the message below "KASSE7": the computer is read from the
    // archive's name and shown in capitals, as the packed Config.ini does not mention it.
    archiveOf("Konfig_Kasse7.zip", {{"Settings.mdb", settings.readAll()}, {"Config.ini", "[GLOBAL]\r\nFarbSchema=5\r\n"}},
              InstallationSettings::ArchivePassword());

    gRestoreOK = false;
    auto dialog = restoreDialog(1);
    // Answered with No, which has to stop the restore before anything is unpacked.
    dialogs.expectMessage(Title, "Diese Systemeinstellungen wurden von dem Computer 'KASSE7' gesichert.", vbNo);
    dialog->cmdOK_Click();
    EXPECT_NE(config("GLOBAL", "FarbSchema"), "5");
    EXPECT_FALSE(gRestoreOK) << "nothing unpacked";

    // The same question again, matched by another part of its text and answered with Yes; the
    // success message follows it in the queue.
    dialogs.expectMessage(Title, "Möchten Sie diese dennoch auf diesen Computer verwenden?", vbYes)
        .expectMessage(Title, "Ihre Systemeinstellungen wurden ordnungsgemäß wiederhergestellt.", vbOK);
    dialog->cmdOK_Click();
    EXPECT_EQ(config("GLOBAL", "FarbSchema"), "5");
    EXPECT_TRUE(gRestoreOK);
}

TEST_F(BackupRestoreTest, ADamagedArchiveLeavesTheDataAsTheyWere)
{
    execMain("UPDATE tbFirmenDaten SET Ort='Kassel-Mitte';");
    archiveOf("Backup_101010_01012027.zip",
              {{"dbVyxKasse50.mdb", QByteArray("SQLite format 3") + QByteArray(4096, '\x7f')}, {"Formulare/neu.lst", "{}"}},
              InstallationSettings::ArchivePassword());
    auto dialog = restoreDialog();
    ASSERT_EQ(listed(*dialog).size(), 1);
    dialogs.expectMessage(Title, "beschädigt", vbOK);
    dialog->cmdOK_Click();
    EXPECT_EQ(mainValue("SELECT Ort FROM tbFirmenDaten"), "Kassel-Mitte");
    // This file was sound in the archive; its absence shows that a restore takes over everything
    // or nothing.
    EXPECT_FALSE(QFileInfo::exists(gDatabasePath + "Formulare/neu.lst"));
    // Work folders begin with a dot, so QDir::Hidden is needed to find them, and AllEntries covers
    // folders as well as files.
    EXPECT_TRUE(QDir(gDatabasePath).entryList({".entpacken-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QDir(gDatabasePath + "..").entryList({".entpacken-*", ".vorher-*"}, QDir::AllEntries | QDir::Hidden).isEmpty())
        << "nor beside the database folder";

    // The dialog stays for another choice; leaving it ends the start.
    vyxtest::click(dialog.get(), "cmdCancel");
    EXPECT_FALSE(gRestoreOK);
}

TEST_F(BackupRestoreTest, ARestoreChosenAtStartRunsBeforeTheDatabasesOpen)
{
    const QString databaseFolder = gDatabasePath;
    // The archive is made while Config.ini names a foreign database folder, and the right one is
    // put back afterwards. Archive and running program thus disagree on this one value, which the
    // last check relies on.
    gSystem->WriteProfileString("PATH", "Database", "/woanders/", gFirmenPath + "Config.ini");
    backup(false, true);
    gSystem->WriteProfileString("PATH", "Database", databaseFolder, gFirmenPath + "Config.ini");
    gSystem->WriteProfileString("GLOBAL", "DefaultFirma", "LADEN", gBasePath + "Firmen.ini");
    // Makes the company selection appear at start, since the restore is reached through its
    // button.
    gSystem->WriteProfileString("GLOBAL", "ShowDlg", "1", gBasePath + "Firmen.ini");

    // Both handlers must be registered before the dialog they serve opens: a modal dialog blocks
    // its caller, so runMain() and the click on cmdRestore return only after it has closed.
    vyxtest::whenModalOpens([](QWidget *selection) {
        vyxtest::whenModalOpens([](QWidget *restore) {
            auto *system = qobject_cast<QRadioButton *>(platform::ui::FindControl(restore, "optBackup", 1));
            system->click();
            vyxtest::click(restore, "cmdOK");
        });
        vyxtest::click(selection, "cmdRestore");
    });
    dialogs.expectMessage(Title, "Ihre Systemeinstellungen wurden ordnungsgemäß wiederhergestellt.", vbOK);
    ASSERT_TRUE(runMain());
    EXPECT_EQ(config("PATH", "Database"), databaseFolder) << "the database folder of this run stays in force";
}

TEST_F(BackupRestoreTest, WhatAKilledProgramLeftInTheLogGoesIntoTheBackup)
{
    // A copy of the database taken while a program had committed rows only in its log, as a
    // killed program leaves the files.
    const QString folder = env.path("Daten/");
    QDir().mkpath(folder);
    {
        // The copy is made while the connection is open, because SQLite moves the log into the
        // database and deletes it when the last connection closes.
        auto open = mdlDezuzorurodu50::OpenCompanyDatabase(gDatabasePath, "dbVyxKasse50.mdb");
        open->Execute("UPDATE tbFirmenDaten SET Ort='Nur im Protokoll';");
        for (const char *suffix : {"", "-wal", "-shm"})
            ASSERT_TRUE(QFile::copy(gDatabasePath + "dbVyxKasse50.mdb" + suffix, folder + "dbVyxKasse50.mdb" + suffix));
        open->Close();
    }
    // Guards the premise: with an empty log the row would already be in the main file and the test
    // would prove nothing.
    ASSERT_TRUE(QFileInfo(folder + "dbVyxKasse50.mdb-wal").size() > 0);

    const QString archive = env.path("Sicherung.zip");
    ASSERT_TRUE(CompanyArchives::WriteDataArchive(archive, folder, {}));
    const QString back = env.path("Zurueck/");
    ASSERT_TRUE(CompanyArchives::UnpackInto(archive, back, {}));
    // The row must have been merged into the database itself. Checked before the opening below,
    // which may create a log again.
    EXPECT_FALSE(QFileInfo::exists(back + "dbVyxKasse50.mdb-wal"));
    auto restored = mdlDezuzorurodu50::OpenCompanyDatabase(back, "dbVyxKasse50.mdb");
    EXPECT_EQ(firstValue(*restored, "SELECT Ort FROM tbFirmenDaten"), "Nur im Protokoll");
    restored->Close();
}
