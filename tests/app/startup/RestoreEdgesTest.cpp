// A restore at the edges of what a shop's folders may be: the layouts the company selection and
// the wizard allow, a kill while the next start puts a restore right, folders that are network
// shares or hold one.
#include "StartupRun.h"

#include "common/Globals.h"
#include "startup/CompanyArchives.h"
#include "startup/CompanyFolders.h"
#include "startup/frmFirmenAssistent.h"
#include "startup/frmRestore.h"
#include "startup/frmSelectFirma.h"

#include <AtomicFile.h>
#include <CSystem.h>
#include <CaptionEdit.h>
#include <Controls.h>
#include <DataGrid.h>
#include <DatabaseFile.h>
#include <FolderSwap.h>
#include <InstallationSettings.h>
#include <SharedLocks.h>
#include <ZipArchive.h>

#include "FileOwnership.h"
#include "ModalDriver.h"
#include "ZipSurgery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

#include <csignal>
#include <cstdio>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace startuptest;
using platform::ui::vbOK;

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every staging folder, journal and mark a restore makes, below folder.
QStringList stagingBelow(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, {QStringLiteral(".entpacken-*"), QStringLiteral(".vorher-*"), QStringLiteral(".Wiederherstellung_*"),
                             QStringLiteral(".wiederhergestellt-*")},
                    QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

// Everything below folder, relative to it.
QStringList everythingBelow(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next().mid(folder.size());
    found.sort();
    return found;
}

class RestoreEdgesTest : public StartupRun
{
protected:
    ~RestoreEdgesTest() override
    {
        CompanyArchives::Internal::ReachStepForTesting({});
        CompanyArchives::Internal::ExchangeFoldersForTesting(true);
        platform::file::Internal::LockLikeNfsForTesting(false);
    }

    // A company LADEN made from the templates (databases in "Firmen/LADEN/"), its data and
    // settings archived on the stick.
    void makeCompanyWithBackups()
    {
        QDir().mkpath(gBasePath + "Firmen");
        QDir().mkpath(stick());
        ASSERT_TRUE(CompanyArchives::RestoreCompany(gAppPath + "DefDB.zip", database(), company(), {}));
        gSystem->WriteProfileString("GLOBAL", "FarbSchema", "7", company() + "Config.ini");
        ASSERT_TRUE(CompanyArchives::WriteDataArchive(dataArchive(), database(), {}, company()));
        ASSERT_TRUE(CompanyArchives::AddSystemFiles(settingsArchive(), company(), "*.ini;*.mdb", {}));
        gSystem->WriteProfileString("GLOBAL", "FarbSchema", "3", company() + "Config.ini");
    }
    // The shop's data root shared by its group ("Geteilt/", with "Firmen/"), the folders that lead
    // to it passable for the accounts, the company's data archive in it, and a restore of it as a
    // new company by the first cashier, killed once it unpacked: its journal.
    QString restoreOfKasse1KilledWhileUnpacking()
    {
        makeCompanyWithBackups();
        const QString root = sharedRoot();
        const QString archive = root + "Backup_101010_01032027.zip";
        QDir().mkpath(root + "Firmen");
        passable = std::make_unique<vyxtest::PassableFolders>(root);
        const bool ready = vyxtest::setOwnership(root, {0, ShopAccounts::Shop, 02770})
                           && vyxtest::setOwnership(root + "Firmen", {0, ShopAccounts::Shop, 02770})
                           && QFile::copy(dataArchive(), archive)
                           && vyxtest::setOwnership(archive, {0, ShopAccounts::Shop, 0640});
        EXPECT_TRUE(ready);
        const int killed = asAccount(ShopAccounts::Kasse1, [&] {
            CompanyArchives::Internal::ReachStepForTesting([](const QString &reached) {
                if (reached == QLatin1String("entpackt"))
                    ::raise(SIGKILL);
            });
            CompanyArchives::RestoreCompany(archive, root + "Firmen/LADEN/", root + "LADEN/", {});
        });
        EXPECT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGKILL) << killed;
        const QStringList journals = QDir(root).entryList({".Wiederherstellung_LADEN-*.ini"}, QDir::Files | QDir::Hidden);
        return journals.size() == 1 ? root + journals.first() : QString();
    }
    QString sharedRoot() const { return env.path("Geteilt/"); }
    QString stick() const { return env.path("Stick/"); }
    std::unique_ptr<vyxtest::PassableFolders> passable;
    QString company() const { return gBasePath + "LADEN/"; }
    QString database() const { return gBasePath + "Firmen/LADEN/"; }
    QString dataArchive() const { return stick() + "Backup_101010_01032027.zip"; }
    QString settingsArchive() const { return stick() + "Konfig_PC.zip"; }

    void expectWhole(const QString &company, const QString &database) const
    {
        EXPECT_TRUE(mdlDezuzorurodu50::IsCompleteCompany(company));
        EXPECT_EQ(gSystem->ReadProfileString("PATH", "Database", company + "Config.ini"), database);
        EXPECT_TRUE(QFileInfo(database + "dbVyxKasse50.mdb").isFile());
        EXPECT_FALSE(QFileInfo::exists(database + ".Firmenordner"));
        EXPECT_TRUE(stagingBelow(env.root()).isEmpty()) << stagingBelow(env.root()).join(' ').toStdString();
    }
};

} // namespace

// Each layout the company selection and the wizard allow, made new, killed before its last step,
// restored from its own backup and given its settings back: whole every time, and nothing waits
// on a lock of its own. A company folder inside its database folder is refused before anything
// is written.
TEST_F(RestoreEdgesTest, EveryLayoutOfTheSelectionIsMadeAndRestoredWhole)
{
    const QString stick = env.path("Stick/");
    QDir().mkpath(stick);
    QDir().mkpath(gBasePath + "Firmen");
    const struct
    {
        const char *name;
        const char *database; // below the data root
        bool companyFolderThere; // an empty company folder holding the database folder's parents
    } layouts[] = {
        {"BESIDE", "Firmen/BESIDE/", false},
        {"EINS", "EINS/", false},
        {"INNEN", "INNEN/Daten/INNEN/", false},
        {"DARIN", "DARIN/Daten/", true},
    };
    for (const auto &layout : layouts) {
        SCOPED_TRACE(layout.name);
        const QString company = gBasePath + layout.name + "/";
        const QString database = gBasePath + layout.database;
        if (layout.companyFolderThere)
            QDir().mkpath(database);
        const QStringList before = everythingBelow(gBasePath);

        ASSERT_TRUE(killedAt(QStringLiteral("bereit"), [&] {
            CompanyArchives::RestoreCompany(gAppPath + "DefDB.zip", database, company, {});
        }));
        ASSERT_EQ(CompanyArchives::FinishInterruptedRestores(gBasePath).size(), 1);
        EXPECT_EQ(everythingBelow(gBasePath), before) << "killed before its last step: as it was";

        const platform::zip::ZipStatus made = CompanyArchives::RestoreCompany(gAppPath + "DefDB.zip", database, company, {});
        ASSERT_TRUE(made) << made.message.toStdString();
        expectWhole(company, database);

        // Its own backup over it, the data and the settings.
        gSystem->WriteProfileString("GLOBAL", "FarbSchema", "7", company + "Config.ini");
        const QString data = stick + "Backup_" + layout.name + ".zip";
        ASSERT_TRUE(CompanyArchives::WriteDataArchive(data, database, {}, company));
        const QString settings = stick + "Konfig_" + layout.name + ".zip";
        ASSERT_TRUE(CompanyArchives::AddSystemFiles(settings, company, "*.ini;*.mdb", {}));
        gSystem->WriteProfileString("GLOBAL", "FarbSchema", "3", company + "Config.ini");
        for (const auto &[archive, what] : {std::pair{data, CompanyArchives::Restore::Databases},
                                            std::pair{settings, CompanyArchives::Restore::Settings}}) {
            const platform::zip::ZipStatus restored = CompanyArchives::RestoreCompany(archive, database, company, {}, what);
            ASSERT_TRUE(restored) << restored.message.toStdString();
            expectWhole(company, database);
        }
        EXPECT_EQ(gSystem->ReadProfileString("GLOBAL", "FarbSchema", company + "Config.ini"), "7");

        // Connected again to the databases it holds, its settings from the template.
        const platform::zip::ZipStatus connected =
            CompanyArchives::RestoreCompany(QString(), database, company, {}, CompanyArchives::Restore::Connection);
        ASSERT_TRUE(connected) << connected.message.toStdString();
        expectWhole(company, database);

        // The whole company from the backup, as a new one.
        QDir(company).removeRecursively();
        QDir(database).removeRecursively();
        const platform::zip::ZipStatus back = CompanyArchives::RestoreCompany(data, database, company, {});
        ASSERT_TRUE(back) << back.message.toStdString();
        expectWhole(company, database);
        EXPECT_EQ(gSystem->ReadProfileString("GLOBAL", "FarbSchema", company + "Config.ini"), "7");
    }

    // The company folder inside the database folder.
    const QStringList before = everythingBelow(env.root());
    const platform::zip::ZipStatus refused =
        CompanyArchives::RestoreCompany(gAppPath + "DefDB.zip", gBasePath, gBasePath + "AUSSEN/", {});
    EXPECT_FALSE(refused);
    EXPECT_TRUE(refused.message.contains("liegt im Datenbankordner")) << refused.message.toStdString();
    EXPECT_EQ(everythingBelow(env.root()), before);
}

// The company selection with the data root as its database path: the company folder holds its
// databases, made whole, never waiting for itself.
TEST_F(RestoreEdgesTest, TheSelectionMakesACompanyWhoseFolderHoldsItsDatabases)
{
    QDir().mkpath(gBasePath);
    frmSelectFirma dialog;
    vyxtest::control<platform::ui::CaptionEdit>(&dialog, "sevName")->setText("EINS");
    auto *path = vyxtest::control<platform::ui::CaptionEdit>(&dialog, "sevDBPath");
    path->setLocked(false);
    path->setText(gBasePath);
    dialog.cmdNew_Click();
    EXPECT_EQ(dialogs.pending(), 0u);
    expectWhole(gBasePath + "EINS/", gBasePath + "EINS/");
}

// On an NFS share an exclusive lock needs a descriptor open for writing, and folders cannot be
// exchanged in one step: a data restore killed between its two renames is put back by the next
// start, restores run through, and what a killed writer left is removed.
TEST_F(RestoreEdgesTest, OnAShareLikeNfsARestoreRunsOrIsPutRightAfterAKill)
{
    makeCompanyWithBackups();
    platform::file::Internal::LockLikeNfsForTesting(true);
    CompanyArchives::Internal::ExchangeFoldersForTesting(false);

    for (const auto &[archive, what, step] :
         {std::tuple{dataArchive(), CompanyArchives::Restore::Databases, "Datenbanken beiseite"},
          std::tuple{settingsArchive(), CompanyArchives::Restore::Settings, "Firmenordner beiseite"}}) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(killedAt(QString::fromUtf8(step), [&] {
            CompanyArchives::RestoreCompany(archive, database(), company(), {}, what);
        }));
        const QStringList said = CompanyArchives::FinishInterruptedRestores(gBasePath);
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said[0].contains("wie vor der Wiederherstellung")) << said[0].toStdString();
        expectWhole(company(), database());
        EXPECT_EQ(gSystem->ReadProfileString("GLOBAL", "FarbSchema", company() + "Config.ini"), "3");

        const platform::zip::ZipStatus restored = CompanyArchives::RestoreCompany(archive, database(), company(), {}, what);
        ASSERT_TRUE(restored) << restored.message.toStdString();
        expectWhole(company(), database());
    }
    EXPECT_EQ(gSystem->ReadProfileString("GLOBAL", "FarbSchema", company() + "Config.ini"), "7");

    // A file routine's temporary that a killed writer left, and one whose writer is at work.
    env.writeFile(QDir(env.root()).relativeFilePath(stick() + ".Backup_111111_01032027.zip.k3x9a.vyx-temp"), "PK");
    platform::file::AtomicFile running(stick() + "Backup_121212_01032027.zip");
    ASSERT_TRUE(running.open(QIODevice::WriteOnly));
    EXPECT_EQ(CompanyArchives::RemoveBackupLeftovers(stick()), QStringList{".Backup_111111_01032027.zip.k3x9a.vyx-temp"});
}

// From the last look at the databases to the exchange of the folders the databases are held
// closed: no program can open the company in between.
TEST_F(RestoreEdgesTest, TheDatabasesAreHeldClosedUntilTheFoldersAreExchanged)
{
    makeCompanyWithBackups();
    QStringList heldAt;
    const QString parent = gBasePath + "Firmen/";
    CompanyArchives::Internal::ReachStepForTesting([&](const QString &step) {
        // Once exchanged, the folder as it was lies in the staging folder.
        QStringList where{database()};
        for (const QString &stage : QDir(parent).entryList({".entpacken-LADEN-*"}, QDir::Dirs | QDir::Hidden))
            where << parent + stage + "/";
        for (const QString &folder : std::as_const(where)) {
            if (ado::isInUse(folder + "dbVyxKasse50.mdb"))
                heldAt << step + (folder == database() ? "" : " (vorher)");
        }
    });
    ASSERT_TRUE(CompanyArchives::RestoreCompany(dataArchive(), database(), company(), {}, CompanyArchives::Restore::Databases));
    EXPECT_EQ(heldAt, (QStringList{"gesperrt", "Datenbanken (vorher)"}));
    EXPECT_FALSE(ado::isInUse(database() + "dbVyxKasse50.mdb"));
    EXPECT_TRUE(QDir(database()).entryList({"*.ldb"}, QDir::Files | QDir::Hidden).isEmpty());
}

// A company folder that is a share mounted as the folder: its settings are restored file by
// file; an empty one takes a whole company staged inside it, and a kill leaves it empty again.
TEST_F(RestoreEdgesTest, ACompanyFolderThatIsAMountPointIsRestoredInsideIt)
{
    makeCompanyWithBackups();
    const QString mounted = gBasePath + "NETZ/";
    const Mount share(mounted);
    if (!share.mounted())
        GTEST_SKIP() << "needs the right to mount a tmpfs";
    const QString netDatabase = gBasePath + "Firmen/NETZ/";
    ASSERT_TRUE(killedAt(QStringLiteral("bereit"), [&] { CompanyArchives::RestoreCompany(dataArchive(), netDatabase, mounted, {}); }));
    ASSERT_EQ(CompanyArchives::FinishInterruptedRestores(gBasePath).size(), 1);
    EXPECT_TRUE(QDir(mounted).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_FALSE(QFileInfo::exists(netDatabase));

    const platform::zip::ZipStatus made = CompanyArchives::RestoreCompany(dataArchive(), netDatabase, mounted, {});
    ASSERT_TRUE(made) << made.message.toStdString();
    expectWhole(mounted, netDatabase);

    gSystem->WriteProfileString("GLOBAL", "FarbSchema", "3", mounted + "Config.ini");
    const platform::zip::ZipStatus settings =
        CompanyArchives::RestoreCompany(settingsArchive(), netDatabase, mounted, {}, CompanyArchives::Restore::Settings);
    ASSERT_TRUE(settings) << settings.message.toStdString();
    EXPECT_EQ(gSystem->ReadProfileString("GLOBAL", "FarbSchema", mounted + "Config.ini"), "7");
    expectWhole(mounted, netDatabase);
}

// A share mounted inside the database folder ("Bilder") or the company folder is never emptied:
// a restore over that folder is refused before anything is written, with the reason, and what
// the share holds stays.
TEST_F(RestoreEdgesTest, AFolderThatHoldsAMountIsRefusedAndTheShareKeepsItsFiles)
{
    makeCompanyWithBackups();
    for (const auto &[what, archive, folder] :
         {std::tuple{CompanyArchives::Restore::Databases, dataArchive(), database()},
          std::tuple{CompanyArchives::Restore::Settings, settingsArchive(), company()}}) {
        SCOPED_TRACE(folder.toStdString());
        const Mount share(folder + "Bilder");
        if (!share.mounted())
            GTEST_SKIP() << "needs the right to mount a tmpfs";
        env.writeFile(QDir(env.root()).relativeFilePath(folder + "Bilder/neu.jpg"), "Bild");
        const QStringList before = everythingBelow(env.root());
        const platform::zip::ZipStatus refused = CompanyArchives::RestoreCompany(archive, database(), company(), {}, what);
        EXPECT_FALSE(refused);
        EXPECT_TRUE(refused.message.contains("ein anderes Laufwerk eingehängt")) << refused.message.toStdString();
        EXPECT_EQ(everythingBelow(env.root()), before);
        EXPECT_EQ(bytesOf(folder + "Bilder/neu.jpg"), "Bild");
    }
}

// What an archive holds is checked for every kind of restore: its main database found in any
// letter case (as the list finds it) and restored under its own name, a company folder entry
// that is a plain file or holds a sub-folder refused with the reason before anything is written.
TEST_F(RestoreEdgesTest, AnArchivesContentIsCheckedForEveryKindOfRestore)
{
    makeCompanyWithBackups();
    QFile main(database() + "dbVyxKasse50.mdb");
    ASSERT_TRUE(main.open(QIODevice::ReadOnly));
    const QByteArray mainBytes = main.readAll();
    main.close();
    const auto archiveOf = [&](const QString &name, const QList<std::pair<QString, QByteArray>> &files) {
        const QString folder = env.path("Quelle/" + name);
        for (const auto &[file, bytes] : files)
            env.writeFile(QDir(env.root()).relativeFilePath(folder + "/" + file), bytes);
        platform::zip::ZipOptions options;
        options.password = InstallationSettings::ArchivePassword();
        options.includeHidden = true;
        const QString archive = stick() + name + ".zip";
        EXPECT_TRUE(platform::zip::CompressFolder(archive, folder, "*", true, options));
        return archive;
    };
    using CompanyArchives::Restore;

    const QString upper = archiveOf("Backup_gross", {{"DBVYXKASSE50.MDB", mainBytes}});
    for (const Restore what : {Restore::Databases, Restore::Company}) {
        const QString target = what == Restore::Company ? gBasePath + "Firmen/NEU/" : database();
        const QString companyFolder = what == Restore::Company ? gBasePath + "NEU/" : company();
        const platform::zip::ZipStatus restored = CompanyArchives::RestoreCompany(upper, target, companyFolder, {}, what);
        ASSERT_TRUE(restored) << restored.message.toStdString();
        EXPECT_EQ(QDir(target).entryList({"*.mdb"}, QDir::Files).filter("kasse50", Qt::CaseInsensitive),
                  QStringList{"dbVyxKasse50.mdb"});
        expectWhole(companyFolder, target);
    }

    const struct
    {
        const char *name;
        QList<std::pair<QString, QByteArray>> files;
        const char *reason;
    } refused[] = {
        {"Backup_datei", {{"dbVyxKasse50.mdb", mainBytes}, {".Firmenordner", "kein Ordner"}}, "ist eine Datei und kein Ordner"},
        {"Backup_unterordner", {{"dbVyxKasse50.mdb", mainBytes}, {".Firmenordner/Config.ini", "[GLOBAL]\n"},
                                {".Firmenordner/Bilder/logo.png", "png"}}, "den Unterordner 'Bilder'"},
        {"Backup_ohne", {{"Order.mdb", mainBytes}}, "enthält keine Datenbank 'dbVyxKasse50.mdb'"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        const QString archive = archiveOf(QString::fromLatin1(c.name), c.files);
        for (const Restore what : {Restore::Databases, Restore::Company}) {
            const QString target = what == Restore::Company ? gBasePath + "Firmen/ZWEI/" : database();
            const QString companyFolder = what == Restore::Company ? gBasePath + "ZWEI/" : company();
            const QStringList before = everythingBelow(gBasePath);
            const platform::zip::ZipStatus status = CompanyArchives::RestoreCompany(archive, target, companyFolder, {}, what);
            EXPECT_FALSE(status);
            EXPECT_TRUE(status.message.contains(QString::fromUtf8(c.reason))) << status.message.toStdString();
            EXPECT_EQ(everythingBelow(gBasePath), before);
        }
    }

    // A database that inflates to more than it declares: named in the list, refused by every
    // restore, nothing of it left anywhere.
    const QString understated = archiveOf("Backup_zuwenig", {{"dbVyxKasse50.mdb", mainBytes}});
    ASSERT_TRUE(vyxtest::DeclareEntrySize(understated, "dbVyxKasse50.mdb", 1000));
    QList<std::pair<QFileInfo, QString>> listedRefused;
    CompanyArchives::FindArchives(stick(), "BACKUP_", "DBVYXKASSE50.MDB", {}, &listedRefused);
    QString listedReason;
    for (const auto &[file, reason] : listedRefused)
        if (file.fileName() == "Backup_zuwenig.zip")
            listedReason = reason;
    EXPECT_TRUE(listedReason.contains("gibt 1000 Bytes an")) << listedReason.toStdString();
    for (const Restore what : {Restore::Databases, Restore::Company}) {
        const QString target = what == Restore::Company ? gBasePath + "Firmen/DREI/" : database();
        const QString companyFolder = what == Restore::Company ? gBasePath + "DREI/" : company();
        const QStringList before = everythingBelow(gBasePath);
        const platform::zip::ZipStatus status = CompanyArchives::RestoreCompany(understated, target, companyFolder, {}, what);
        EXPECT_EQ(status.code, platform::zip::ZipErrorDamaged) << status.message.toStdString();
        EXPECT_EQ(everythingBelow(gBasePath), before);
    }
}

// The start in a fresh data root that holds only the installation's key put back, with what
// writes of the INI files and of a restore's journal killed midway left: the wizard takes the
// companies' folder it offers, and the temporaries are gone.
TEST_F(RestoreEdgesTest, TheStartTakesADataRootWithOnlyTheKeyAndRemovesWhatKilledWritesLeft)
{
    const QString root = dataRoot();
    QDir().mkpath(root + "LADEN");
    env.writeFile(QDir(env.root()).relativeFilePath(root + "Installation.key"), "Schlüssel");
    const QStringList leftovers{root + ".Firmen.ini.k3x9a.vyx-temp", root + "LADEN/.Config.ini.k3x9a.vyx-temp",
                                root + "..Wiederherstellung_LADEN-k3x9a.ini.k3x9a.vyx-temp"};
    for (const QString &file : leftovers)
        env.writeFile(QDir(env.root()).relativeFilePath(file), "halb");
    QString offered;
    vyxtest::whenModalOpens([&offered](QWidget *wizard) {
        offered = vyxtest::control<platform::ui::CaptionEdit>(wizard, "sevDBFolder")->text();
        vyxtest::click(wizard, QStringLiteral("cmdCancel"));
    });
    EXPECT_FALSE(runMain());
    EXPECT_EQ(offered, root + "Firmen/");
    EXPECT_TRUE(QFileInfo(offered).isDir()) << "the wizard takes the folder it offers";
    for (const QString &file : leftovers)
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    endRun();
}

// The names the archive list of window shows, after the last letters of the stick's folder were
// typed into its backup folder field at once: every key waits in the queue when the first change
// lists, and the list's progress lets the typing go on.
static QStringList listedWhileTyped(QWidget *window, const QString &stick)
{
    auto *folder = vyxtest::control<platform::ui::CaptionEdit>(window, "sevBackupFolder");
    folder->setText(stick.chopped(1));
    auto *edit = qobject_cast<QLineEdit *>(folder->editorWidget());
    if (!edit)
        return {QStringLiteral("<no editor>")};
    edit->setFocus();
    edit->end(false);
    // The last letters typed at once: every key waits in the queue when the first change lists.
    for (const QChar c : QStringLiteral("/.")) {
        QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, QString(c)));
        QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c)));
    }
    QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier));
    QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Backspace, Qt::NoModifier));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(folder->text(), stick);
    const auto *grid = vyxtest::control<platform::ui::DataGrid>(window, "sevBackupFiles");
    QStringList names;
    for (int row = 1; row <= grid->rowCount(); ++row)
        names << grid->CellText(row, "FileName");
    return names;
}

// The backup folder typed into the wizard or the sign-in's restore while the list is filled:
// each archive is listed once.
TEST_F(RestoreEdgesTest, EachArchiveIsListedOnceWhileTheFolderIsTyped)
{
    makeCompanyWithBackups();
    {
        frmFirmenAssistent wizard;
        qobject_cast<QRadioButton *>(platform::ui::FindControl(&wizard, "optAuswahl", 2))->click();
        vyxtest::click(&wizard, "cmdNext");
        EXPECT_EQ(listedWhileTyped(&wizard, stick()), QStringList{QFileInfo(dataArchive()).fileName()});
    }
    gFirmenPath = company();
    gDatabasePath = database();
    gBackupPath = env.path("Leer/");
    frmRestore dialog;
    dialog.mainTimer_Timer();
    EXPECT_EQ(listedWhileTyped(&dialog, stick()), QStringList{QFileInfo(dataArchive()).fileName()});
}

// A restore journal in the data root that the program did not write (damaged, or planted by an
// account of the group) moves and deletes nothing at the start: it stays, named.
TEST_F(RestoreEdgesTest, ARestoreJournalThatIsNotTheProgramsOwnIsLeftAloneAndNamed)
{
    makeCompanyWithBackups();
    const QString outside = env.path(QStringLiteral("Fremd"));
    env.writeFile(QStringLiteral("Fremd/Kasse.mdb"), "Kasse");
    const QByteArray before = bytesOf(database() + "dbVyxKasse50.mdb");
    const auto journal = [](const QString &firma, const QString &tausch) {
        return (QStringLiteral("[Eintrag]\nArt=Firma\nFirma=%1\n[Tausch]\n").arg(firma) + tausch).toUtf8();
    };
    const QString suffix = QStringLiteral("k3x9a");
    const QString company = QDir::cleanPath(this->company());
    const QString database = QDir::cleanPath(this->database());
    const struct
    {
        const char *name;
        QByteArray text;
    } planted[] = {
        // A folder outside the company's, staged inside itself: put back, it would be emptied.
        {".Wiederherstellung_LADEN-k3x9a.ini",
         journal("LADEN", QStringLiteral("Kennung=.wiederhergestellt-%1\nOrdner=1\nOrdner1=%2\nOrdner1Staging=%2/.entpacken-%1\n"
                                         "Ordner1Vorher=%3/.vorher-Fremd-%1\nOrdner1Vorhanden=1\nOrdner1Einzeln=1\n")
                              .arg(suffix, outside, env.root()))},
        // Done, with "staging" and "before" folders that are the company's databases.
        {".Wiederherstellung_LADEN-b7q2m.ini",
         journal("LADEN", QStringLiteral("Kennung=.wiederhergestellt-b7q2m\nAbgeschlossen=1\nOrdner=1\nOrdner1=%1\n"
                                         "Ordner1Staging=%2\nOrdner1Vorher=%2\nOrdner1Vorhanden=1\nOrdner1Einzeln=0\n")
                              .arg(company, database))},
        {".Wiederherstellung_LADEN-z1.ini", journal("LADEN", QStringLiteral("Kennung=.wiederhergestellt-z1\nOrdner=2000000000\n"))},
        {".Wiederherstellung_-x2.ini", journal(QString(), QStringLiteral("Kennung=.wiederhergestellt-x2\nOrdner=1\nOrdner1=%1\n"
                                                                         "Ordner1Staging=%2/.entpacken-LADEN-x2\nOrdner1Vorher=%2/"
                                                                         ".vorher-LADEN-x2\nOrdner1Vorhanden=0\nOrdner1Einzeln=0\n")
                                                          .arg(company, QFileInfo(company).absolutePath()))},
    };
    for (const auto &journalFile : planted)
        env.writeFile(QDir(env.root()).relativeFilePath(gBasePath + QLatin1String(journalFile.name)), journalFile.text);

    const QStringList said = CompanyArchives::FinishInterruptedRestores(gBasePath);
    ASSERT_EQ(said.size(), int(std::size(planted)));
    for (const auto &journalFile : planted) {
        const QString path = gBasePath + QLatin1String(journalFile.name);
        EXPECT_TRUE(QFileInfo::exists(path)) << journalFile.name;
        EXPECT_EQ(std::count_if(said.cbegin(), said.cend(),
                                [&](const QString &sentence) {
                                    return sentence.startsWith(QStringLiteral("Die Datei '%1' beschreibt keine "
                                                                              "Wiederherstellung dieses Programms")
                                                                   .arg(QDir::toNativeSeparators(path)));
                                }),
                  1)
            << journalFile.name << "\n" << said.join(u'\n').toStdString();
    }
    EXPECT_EQ(bytesOf(outside + "/Kasse.mdb"), "Kasse");
    EXPECT_EQ(bytesOf(this->database() + "dbVyxKasse50.mdb"), before);
    EXPECT_TRUE(mdlDezuzorurodu50::IsCompleteCompany(this->company()));
}

namespace {

// The text of a restore journal as the program writes it for one folder, with every name
// derived from the journal's own suffix as the program derives it: only where it lies and what
// it names can tell it from one of the program's own.
QByteArray journalFor(const QString &company, const QString &suffix, const QString &folder, bool inside)
{
    const QFileInfo info(folder);
    const QString stage = inside ? folder + "/.entpacken-" + suffix
                                 : info.absolutePath() + "/.entpacken-" + info.fileName() + '-' + suffix;
    return QStringLiteral("[Eintrag]\nArt=Firma\nFirma=%1\n[Tausch]\nKennung=.wiederhergestellt-%2\nOrdner=1\n"
                          "Ordner1=%3\nOrdner1Staging=%4\nOrdner1Vorher=%5/.vorher-%6-%2\nOrdner1Vorhanden=1\n"
                          "Ordner1Einzeln=%7\n")
        .arg(company, suffix, folder, stage, info.absolutePath(), info.fileName(), inside ? "1" : "0")
        .toUtf8();
}

} // namespace

// A member of the shop's group plants in the data root journals that name folders outside it
// (sticky folders as the system's temporary folder is, where the other cashier keeps his own
// files), or the company's folders behind a link, and makes there the staging folders the
// journals name. The other cashier's starts move and delete nothing, however often they run:
// each journal stays, named.
TEST_F(RestoreEdgesTest, JournalsOfAGroupMemberNamingFoldersElsewhereOrBehindALinkDeleteNothing)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as the shop's accounts";
    using namespace ShopAccounts;
    const QString root = env.path("Geteilt");
    ASSERT_TRUE(QDir().mkpath(root));
    const vyxtest::PassableFolders passable(root);
    ASSERT_TRUE(vyxtest::setOwnership(root, {0, Shop, 02770}));
    // Each journal names a folder of its own: the temporary folder staged inside itself; the same
    // reached through a link in the data root; the company's database folder where the program
    // makes it, "Firmen" being a link to a temporary folder that holds a sticky "Laden".
    const struct
    {
        const char *suffix;
        QString sticky;  // where the first cashier keeps his files
        QString named;   // what the journal names
        QString link;    // planted in the data root, to linked
        QString linked;
    } planted[] = {
        {"abc12", env.path("TempA"), env.path("TempA"), QString(), QString()},
        {"lnk34", env.path("Tmp/TempB"), root + "/lnk/TempB", root + "/lnk", env.path("Tmp")},
        {"fir56", env.path("TempC/Laden"), root + "/Firmen/Laden", root + "/Firmen", env.path("TempC")},
    };
    QStringList own;
    for (const auto &c : planted) {
        ASSERT_TRUE(QDir().mkpath(c.sticky));
        for (QString folder = c.sticky; folder.startsWith(env.path("T")); folder = QFileInfo(folder).absolutePath())
            ASSERT_TRUE(vyxtest::setOwnership(folder, {0, 0, 01777}));
        own << c.sticky + "/k1-beleg.txt" << c.sticky + "/k1privat/notiz.txt";
    }
    ASSERT_EQ(asAccount(Kasse1, [&] {
        ::umask(077);
        for (const QString &file : std::as_const(own)) {
            QDir().mkpath(QFileInfo(file).absolutePath());
            platform::file::WriteFileAtomically(file, QFileInfo(file).fileName().toUtf8());
        }
    }), 0);
    for (const QString &file : std::as_const(own))
        ASSERT_EQ(bytesOf(file), QFileInfo(file).fileName().toUtf8());
    ASSERT_EQ(asAccount(Kasse2, [&] {
        for (const auto &c : planted) {
            if (!c.link.isEmpty())
                QFile::link(c.linked, c.link);
            const QString suffix = QString::fromLatin1(c.suffix);
            platform::file::WriteFileAtomically(root + "/.Wiederherstellung_Laden-" + suffix + ".ini",
                                                journalFor("Laden", suffix, c.named, true));
            QDir().mkdir(c.named + "/.entpacken-" + suffix);
        }
    }), 0);
    std::vector<QStringList> before;
    for (const auto &c : planted) {
        ASSERT_TRUE(QFileInfo(c.sticky + "/.entpacken-" + c.suffix).isDir()) << c.suffix;
        before.push_back(everythingBelow(c.sticky));
    }

    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        const int started = asAccount(Kasse1, [&] {
            const QStringList said = CompanyArchives::FinishInterruptedRestores(root);
            for (const QString &sentence : said)
                std::fprintf(stderr, "%s\n", sentence.toUtf8().constData());
            const bool allRefused = std::all_of(said.cbegin(), said.cend(), [](const QString &sentence) {
                return sentence.contains("beschreibt keine Wiederherstellung dieses Programms");
            });
            ::_exit(said.size() == int(std::size(planted)) && allRefused ? 0 : 1);
        });
        EXPECT_TRUE(WIFEXITED(started) && WEXITSTATUS(started) == 0) << started;
        for (const QString &file : std::as_const(own))
            EXPECT_EQ(bytesOf(file), QFileInfo(file).fileName().toUtf8()) << file.toStdString();
        for (std::size_t i = 0; i < std::size(planted); ++i) {
            EXPECT_EQ(everythingBelow(planted[i].sticky), before[i]) << planted[i].suffix;
            EXPECT_TRUE(QFileInfo::exists(root + "/.Wiederherstellung_Laden-" + planted[i].suffix + ".ini"))
                << planted[i].suffix;
        }
    }
}

// A restore of one cashier killed while it unpacked, whose putting right by the other cashier's
// start fails midway (a folder in the staging folder that the account may not empty): the
// message names what could not go and that the journal stays, never that nothing was deleted
// (what went before the failed step went). Once the folder may go, the next start puts it right.
TEST_F(RestoreEdgesTest, APuttingRightThatFailsMidwayKeepsTheJournalAndSaysSo)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as the shop's accounts";
    using namespace ShopAccounts;
    const QString root = sharedRoot();
    const QString journal = restoreOfKasse1KilledWhileUnpacking();
    ASSERT_FALSE(journal.isEmpty());
    const QString company = root + "LADEN/";
    const QStringList stages = QDir(root + "Firmen").entryList({".entpacken-LADEN-*"}, QDir::Dirs | QDir::Hidden);
    ASSERT_EQ(stages.size(), 1);
    const QString stage = root + "Firmen/" + stages.first();
    // A folder of root's in the stage, which the other cashier may not empty.
    ASSERT_TRUE(QDir().mkpath(stage + "/gesperrt"));
    env.writeFile(QDir(env.root()).relativeFilePath(stage + "/gesperrt/datei"), "x");
    ASSERT_TRUE(vyxtest::setOwnership(stage + "/gesperrt", {0, 0, 0755}));

    const auto startOfKasse2 = [&](const QString &expected) {
        return asAccount(Kasse2, [&] {
            const QStringList said = CompanyArchives::FinishInterruptedRestores(root);
            std::fprintf(stderr, "%s\n", said.join('\n').toUtf8().constData());
            ::_exit(said.size() == 1 && said.first() == expected ? 0 : 1);
        });
    };
    const int failed = startOfKasse2(
        QStringLiteral("Die Wiederherstellung der Firma 'LADEN' wurde nicht abgeschlossen und kann nicht rückgängig "
                       "gemacht werden: '%1' kann nicht verschoben oder entfernt werden. Die Datei '%2' bleibt, und der "
                       "nächste Start versucht es erneut.")
            .arg(stage, journal));
    EXPECT_TRUE(WIFEXITED(failed) && WEXITSTATUS(failed) == 0) << failed;
    EXPECT_TRUE(QFileInfo::exists(journal));
    EXPECT_FALSE(QFileInfo::exists(company)) << "no company listed";
    EXPECT_EQ(bytesOf(stage + "/gesperrt/datei"), "x");

    ASSERT_TRUE(vyxtest::setOwnership(stage + "/gesperrt", {Kasse1, Shop, 02770}));
    const int putRight = startOfKasse2(
        "Die Wiederherstellung der Firma 'LADEN' wurde nicht abgeschlossen und ist rückgängig gemacht: es wurde keine "
        "Firma angelegt.");
    EXPECT_TRUE(WIFEXITED(putRight) && WEXITSTATUS(putRight) == 0) << putRight;
    EXPECT_TRUE(stagingBelow(root).isEmpty()) << stagingBelow(root).join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(company));
}

// The lock beside a restore journal that is a FIFO another account made, which the starting
// cashier may read but not write: the start does not wait on it. It is no lock of any restore,
// goes, and the restore it stands beside is put right.
TEST_F(RestoreEdgesTest, AFifoUnderAJournalsLockKeepsNoStartWaiting)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as the shop's accounts";
    using namespace ShopAccounts;
    const QString root = sharedRoot();
    const QString journal = restoreOfKasse1KilledWhileUnpacking();
    ASSERT_FALSE(journal.isEmpty());
    const QByteArray lock = QFile::encodeName(journal + ".lock");
    ::unlink(lock.constData());
    ASSERT_EQ(::mkfifo(lock.constData(), 0644), 0);

    // A start that waited for good would meet the alarm.
    const int started = asAccount(Kasse2, [&] {
        ::alarm(60);
        const QStringList said = CompanyArchives::FinishInterruptedRestores(root);
        ::_exit(said.size() == 1 && said.first().contains("ist rückgängig gemacht") ? 0 : 1);
    });
    EXPECT_TRUE(WIFEXITED(started) && WEXITSTATUS(started) == 0) << started;
    struct stat named {};
    EXPECT_NE(::lstat(lock.constData(), &named), 0) << "the FIFO went";
    EXPECT_TRUE(stagingBelow(root).isEmpty()) << stagingBelow(root).join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(root + "LADEN"));
}
