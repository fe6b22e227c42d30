// One program at a time on a company: a second program, started beside the first by the same
// account with its own runtime folder, is refused when it opens the company and names the
// holder; the first's sale stays as it keyed it, and a killed holder keeps nobody out. A backup
// holds the company's databases while it packs them.
#include "StartupRun.h"

#include "common/Globals.h"
#include "startup/CompanyArchives.h"
#include "startup/CompanyDatabases.h"
#include "startup/ProgramEnd.h"
#include "startup/ProgramMain.h"
#include "startup/StartupSupport.h"
#include "startup/frmBackup.h"

#include <CColor.h>
#include <CSystem.h>
#include <Connection.h>
#include <DatabaseFile.h>
#include <DialogSeam.h>
#include <Field.h>
#include <Recordset.h>
#include <Error.h>
#include <ZipArchive.h>
#include <SpecialFolders.h>

#include "ModalDriver.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <functional>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace startuptest;
using platform::ui::vbOK;

namespace {

constexpr char ModeVariable[] = "VYX_HELD_MODE";
constexpr char EnvironmentVariable[] = "VYX_HELD_ENVIRONMENT";
constexpr char FileVariable[] = "VYX_HELD_FILE";

const QString SystemTitle = QStringLiteral("Systemmeldung...");

// The folders of the test's environment, which the child's own test main would replace.
const char *const CarriedVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME",
                                        "XDG_DOCUMENTS_DIR", "TMPDIR", platform::win::EnvironmentNames::CommonAppData,
                                        platform::win::EnvironmentNames::Documents,
                                        platform::win::EnvironmentNames::CommonProgramFiles,
                                        platform::win::EnvironmentNames::AppPath};

void say(const QByteArray &line)
{
    std::fputs((line + '\n').constData(), stdout);
    std::fflush(stdout);
}

// The child's answer to every message: its default button, the message told on the output.
class TellingDialogs final : public platform::ui::DialogProvider
{
public:
    platform::ui::DialogAnswer exec(const platform::ui::DialogRequest &request) override
    {
        say("MESSAGE " + request.text.simplified().toUtf8());
        platform::ui::DialogAnswer answer;
        answer.button = platform::ui::DefaultAnswerOf(request.style);
        return answer;
    }
};

// The other program, in a process of its own: "program" starts the program on the default
// company as a real start does, keys a line of a sale and holds the company until it is
// killed; "file" holds one database file of the company open.
TEST(CompanyHeldChild, Run)
{
    const QString mode = qEnvironmentVariable(ModeVariable);
    if (mode.isEmpty())
        GTEST_SKIP() << "only runs as the other program of CompanyHeldTest";
    for (const QString &line : qEnvironmentVariable(EnvironmentVariable).split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype equals = line.indexOf(u'=');
        qputenv(line.left(equals).toUtf8().constData(), line.mid(equals + 1).toUtf8());
    }
    // A runtime folder of its own, as a second program of the account has: the instance
    // lock does not keep it out.
    const QString runtime = qEnvironmentVariable("TMPDIR") + QStringLiteral("/runtime-") + QString::number(::getpid());
    ASSERT_TRUE(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());

    gSystem = std::make_shared<VyxUtils::CSystem>();
    gColor = std::make_shared<VyxUtils::CColor>();
    mdlDezuzorurodu50::SetPausesEnabled(false);
    TellingDialogs dialogs;
    platform::ui::SetDialogProvider(&dialogs);
    mdlDezuzorurodu50::SetProgramEndHandler([] {});
    std::shared_ptr<ado::Connection> held;
    if (mode == u"race") {
        // Starts when the test says so, at the same instant as the other.
        say("WAITING");
        if (std::fgetc(stdin) == EOF)
            return;
    }
    if (mode == u"program" || mode == u"race") {
        if (!mdlDezuzorurodu50::Main()) {
            say("REFUSED");
            return;
        }
        gOrderConnection->Execute(QStringLiteral("INSERT INTO tbBestellung (EAN, Bezeichnung, Menge, GesamtPreisBrutto) "
                                                 "VALUES ('4711', 'Kaffee', 1, 7)"));
    } else if (mode == u"write") {
        // Opens the database, changes its first and its last row in one transaction and ends.
        const QFileInfo file(qEnvironmentVariable(FileVariable));
        try {
            auto connection = mdlDezuzorurodu50::OpenCompanyDatabase(file.absolutePath() + u'/', file.fileName());
            connection->BeginTrans();
            connection->Execute(QStringLiteral("UPDATE tbProbe SET Wert='neu' WHERE ID IN (1, 20000);"));
            connection->CommitTrans();
            connection->Close();
            say("CHANGED");
        } catch (const platform::Error &e) {
            say("REFUSED " + QByteArray::number(qint64(e.number())) + ' ' + e.description().toUtf8());
        }
    } else {
        const QFileInfo file(qEnvironmentVariable(FileVariable));
        held = mdlDezuzorurodu50::OpenCompanyDatabase(file.absolutePath() + u'/', file.fileName());
    }
    say("READY");
    vyxtest::WaitForInputToClose();
}

class CompanyHeldTest : public StartupRun
{
protected:
    ~CompanyHeldTest() override
    {
        stop();
        gSQLServerActive = false;
    }

    void SetUp() override
    {
        makeStartedCompany(QStringLiteral("LADENAT"), 1);
        const QString firmenIni = gBasePath + QStringLiteral("Firmen.ini");
        gSystem->WriteProfileString("GLOBAL", "DefaultFirma", "LADENAT", firmenIni);
        gSystem->WriteProfileString("GLOBAL", "ShowDlg", "0", firmenIni);
    }

    // A child process of the other program's part, started.
    static bool launch(QProcess &process, const char *mode, const QString &file = QString())
    {
        QStringList carried;
        for (const char *name : CarriedVariables) {
            if (qEnvironmentVariableIsSet(name))
                carried << QString::fromLatin1(name) + u'=' + qEnvironmentVariable(name);
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(ModeVariable), QString::fromLatin1(mode));
        environment.insert(QString::fromLatin1(EnvironmentVariable), carried.join(u'\n'));
        environment.insert(QString::fromLatin1(FileVariable), file);
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=CompanyHeldChild.Run")});
        return process.waitForStarted(10000);
    }

    // What the process wrote until it wrote one of markers (or ended, or a minute passed).
    static QByteArray readUntil(QProcess &process, QByteArray output, const QList<QByteArray> &markers)
    {
        QElapsedTimer waited;
        waited.start();
        const auto seen = [&] {
            return std::any_of(markers.cbegin(), markers.cend(), [&](const QByteArray &m) { return output.contains(m); });
        };
        while (!seen() && process.state() != QProcess::NotRunning && waited.elapsed() < 60000) {
            process.waitForReadyRead(500);
            output += process.readAllStandardOutput();
        }
        return output + process.readAllStandardOutput();
    }

    // The other program, once it holds what mode asks; false when it ended before.
    bool startOther(const char *mode, const QString &file = QString())
    {
        if (!launch(other, mode, file))
            return false;
        output = readUntil(other, output, {"READY\n"});
        return output.contains("READY\n");
    }

    // Ends the other program at once, as a kill does.
    void stop()
    {
        if (other.state() != QProcess::NotRunning) {
            other.kill();
            other.waitForFinished(10000);
        }
    }

    static QString holderName()
    {
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        const struct passwd *entry = ::getpwuid(::geteuid());
        return QString::fromLocal8Bit(entry ? entry->pw_name : "") + QStringLiteral(" auf ")
               + QString::fromLocal8Bit(host);
    }

    QProcess other;
    QByteArray output;
};

} // namespace

TEST_F(CompanyHeldTest, ASecondProgramIsRefusedNamingTheHolderAndOpensOnceTheHolderIsKilled)
{
    ASSERT_TRUE(startOther("program")) << output.toStdString();

    // Every start of this program: the company given as the default, and chosen in the
    // company selection.
    for (const char *showDialog : {"0", "1"}) {
        gSystem->WriteProfileString("GLOBAL", "ShowDlg", showDialog, gBasePath + QStringLiteral("Firmen.ini"));
        if (QByteArray(showDialog) == "1")
            vyxtest::whenModalOpens([](QWidget *selection) { vyxtest::click(selection, QStringLiteral("cmdOK")); });
        dialogs.expectMessage(SystemTitle,
                              QStringLiteral("Die Firma 'LADENAT' ist bereits geöffnet (von %1).").arg(holderName()), vbOK);
        EXPECT_FALSE(runMain()) << showDialog;
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_FALSE(gSettingsConnection || gOrderConnection || gConnection) << "nothing of the company was opened";
        endRun();
    }

    // The holder's sale stands as it keyed it, and its databases are still its own.
    {
        ado::Connection reader(mdlDezuzorurodu50::JetConnectionString(gFirmenPath, QStringLiteral("Order.mdb"))
                               + QStringLiteral(";Mode=Read"));
        reader.Open();
        const auto lines = reader.Execute(QStringLiteral("SELECT COUNT(*), SUM(GesamtPreisBrutto) FROM tbBestellung"));
        EXPECT_EQ(lines->Fields(0).Value().toInt(), 1);
        EXPECT_EQ(lines->Fields(1).Value().toInt(), 7);
    }
    for (const QString &database : {gFirmenPath + QStringLiteral("Settings.mdb"), gFirmenPath + QStringLiteral("Order.mdb"),
                                    gDatabasePath + QStringLiteral("dbVyxKasse50.mdb")})
        EXPECT_EQ(ado::lockHolders(database), holderName()) << database.toStdString();

    // Killed, it keeps nobody out: the next start opens the company at once.
    stop();
    gSystem->WriteProfileString("GLOBAL", "ShowDlg", "0", gBasePath + QStringLiteral("Firmen.ini"));
    EXPECT_TRUE(runMain());
    EXPECT_EQ(dialogs.pending(), 0u);
    endRun();
}

// The holder's lock files removed (as people do after "bereits geöffnet", and as any member of
// the group may), with both compactions on: the next start is still refused, compacts nothing
// and replaces no database under the holder; the holder's sale stands, every database whole.
TEST_F(CompanyHeldTest, ARemovedLockFileLetsNoSecondProgramInAndNoDatabaseIsReplacedUnderTheHolder)
{
    const QString config = gFirmenPath + QStringLiteral("Config.ini");
    gSystem->WriteProfileString("GLOBAL", "CompressOrderDB", "1", config);
    gSystem->WriteProfileString("GLOBAL", "CompressGlobalDB", "1", config);
    gInventurPath = gDatabasePath + QStringLiteral("Inventur/");
    ASSERT_TRUE(QDir().mkpath(gInventurPath));
    ASSERT_TRUE(QFileInfo::exists(gInventurPath + QStringLiteral("dbVyxInventur.mdb")) || mdlDezuzorurodu50::CreateInventurDB());
    ASSERT_TRUE(startOther("program")) << output.toStdString();
    const QStringList databases{gFirmenPath + QStringLiteral("Settings.mdb"), gFirmenPath + QStringLiteral("Order.mdb"),
                                gDatabasePath + QStringLiteral("dbVyxKasse50.mdb")};
    const auto inodeOf = [](const QString &path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    QList<ino_t> before;
    for (const QString &database : databases) {
        before << inodeOf(database);
        QFile::remove(ado::lockFilePath(database));
    }
    QFile::remove(ado::lockFilePath(gInventurPath + QStringLiteral("dbVyxInventur.mdb")));

    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        EXPECT_TRUE(ado::isInUse(databases.last()));
        dialogs.expectMessage(SystemTitle, QStringLiteral("Die Firma 'LADENAT' ist bereits geöffnet."), vbOK);
        EXPECT_FALSE(runMain());
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_FALSE(gSettingsConnection || gOrderConnection || gConnection) << "nothing of the company was opened";
        endRun();
    }
    for (qsizetype i = 0; i < databases.size(); ++i) {
        EXPECT_EQ(inodeOf(databases[i]), before[i]) << "not replaced: " << databases[i].toStdString();
        EXPECT_EQ(sqliteShell(databases[i], QStringLiteral("PRAGMA integrity_check;"), true), QStringList{"ok"})
            << databases[i].toStdString();
    }
    // The holder's sale, keyed before, stands alone; it still books into the file it holds.
    EXPECT_EQ(sqliteShell(databases[1], QStringLiteral("SELECT COUNT(*), SUM(GesamtPreisBrutto) FROM tbBestellung;"), false),
              QStringList{"1|7.0"});

    stop();
    EXPECT_TRUE(runMain()) << "the holder gone, the company opens";
    endRun();
}

// A data archive unpacked file by file over the databases (a folder nothing can be made beside)
// while another program holds the main database, its lock file removed: refused naming the
// database, and the holder's file is not replaced.
TEST_F(CompanyHeldTest, AnArchiveUnpackedFileByFileReplacesNoDatabaseAnotherProgramHasOpen)
{
    const QString main = gDatabasePath + QStringLiteral("dbVyxKasse50.mdb");
    const QString archive = gBasePath + QStringLiteral("Sicherung.zip");
    ASSERT_TRUE(CompanyArchives::WriteDataArchive(archive, gDatabasePath, {}, gFirmenPath));
    ASSERT_TRUE(startOther("file", main)) << output.toStdString();
    ASSERT_TRUE(QFile::remove(ado::lockFilePath(main)));
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(main).constData(), &before), 0);
    const platform::zip::ZipStatus status =
        CompanyArchives::UnpackInto(archive, gDatabasePath, {}, QStringLiteral("dbVyxKasse50.mdb"));
    EXPECT_FALSE(status);
    EXPECT_TRUE(status.message.contains(QStringLiteral("noch geöffnet"))) << status.message.toStdString();
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(main).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

// On SQL Server the main database is the server's: stations share it. The station's own files
// are one program's.
TEST_F(CompanyHeldTest, OnSqlServerOnlyTheStationsOwnFilesKeepASecondProgramOut)
{
    struct Case
    {
        QString file;
        bool sqlServer;
        bool refused;
    };
    const Case cases[] = {
        {gDatabasePath + QStringLiteral("dbVyxKasse50.mdb"), false, true},
        {gDatabasePath + QStringLiteral("dbVyxKasse50.mdb"), true, false},
        {gFirmenPath + QStringLiteral("Order.mdb"), true, true},
        {gFirmenPath + QStringLiteral("Settings.mdb"), true, true},
    };
    for (const Case &c : cases) {
        output.clear();
        ASSERT_TRUE(startOther("file", c.file)) << output.toStdString();
        gSQLServerActive = c.sqlServer;
        EXPECT_EQ(mdlDezuzorurodu50::CompanyHeldMessage(QStringLiteral("LADENAT")),
                  c.refused ? QStringLiteral("Die Firma 'LADENAT' ist bereits geöffnet (von %1).").arg(holderName())
                            : QString())
            << c.file.toStdString() << " " << c.sqlServer;
        stop();
        EXPECT_EQ(mdlDezuzorurodu50::CompanyHeldMessage(QStringLiteral("LADENAT")), QString());
    }
}

// A second program that opens the main database while a backup packs it is refused, naming the
// backup's program; the archive holds the database as it was when the backup began, and once
// the backup is written the other program opens it again.
TEST_F(CompanyHeldTest, ABackupHoldsTheDatabasesWhileItPacksThem)
{
    const QString main = gDatabasePath + QStringLiteral("dbVyxKasse50.mdb");
    {
        auto connection = mdlDezuzorurodu50::OpenCompanyDatabase(gDatabasePath, QStringLiteral("dbVyxKasse50.mdb"));
        connection->Execute(QStringLiteral("CREATE TABLE tbProbe (ID LONG PRIMARY KEY, Wert TEXT(20), Fuell MEMO);"));
        connection->BeginTrans();
        for (int id = 1; id <= 20000; ++id)
            connection->Execute(QStringLiteral("INSERT INTO tbProbe (ID, Wert, Fuell) VALUES (?, 'alt', ?);"),
                                {id, QUuid::createUuid().toString() + QUuid::createUuid().toString()});
        connection->CommitTrans();
        connection->Close();
    }
    const QString archive = gBasePath + QStringLiteral("Sicherung.zip");
    QByteArray said;
    const auto progress = [&](int percent) {
        if (percent < 40 || !said.isEmpty())
            return;
        output.clear();
        EXPECT_TRUE(startOther("write", main)) << output.toStdString();
        said = output;
        other.closeWriteChannel();
        other.waitForFinished(30000);
    };
    ASSERT_TRUE(CompanyArchives::WriteDataArchive(archive, gDatabasePath, progress, gFirmenPath));
    ASSERT_FALSE(said.isEmpty()) << "the other program ran while the archive was packed";
    EXPECT_TRUE(said.contains("\nREFUSED 3045 ")) << said.toStdString();
    EXPECT_TRUE(said.contains(holderName().toUtf8())) << said.toStdString();

    const QString back = gBasePath + QStringLiteral("Zurueck/");
    ASSERT_TRUE(platform::zip::Extract(archive, back, QStringLiteral("*"), CompanyArchives::ArchiveOptions({})));
    {
        auto restored = mdlDezuzorurodu50::OpenCompanyDatabase(back, QStringLiteral("dbVyxKasse50.mdb"));
        EXPECT_EQ(firstValue(*restored, "SELECT COUNT(*) FROM tbProbe WHERE Wert='alt'"), "20000");
        restored->Close();
    }
    EXPECT_FALSE(ado::isInUse(main)) << "the hold ends with the backup";

    output.clear();
    ASSERT_TRUE(startOther("write", main)) << output.toStdString();
    other.closeWriteChannel();
    other.waitForFinished(30000);
    EXPECT_TRUE(output.contains("CHANGED")) << output.toStdString();
}

// The start race: another program takes a database of the company after this start looked. The
// refused start lets go of everything before it tells the user, names the holder and writes
// nothing (the selection's "start with this dialog" stays as it was in Firmen.ini).
TEST_F(CompanyHeldTest, AStartRefusedMidwayLetsGoOfEverythingFirstNamesTheHolderAndWritesNothing)
{
    gInventurPath = gDatabasePath + QStringLiteral("Inventur/");
    const QString inventory = gInventurPath + QStringLiteral("dbVyxInventur.mdb");
    ASSERT_TRUE(QDir().mkpath(gInventurPath));
    ASSERT_TRUE(QFileInfo::exists(inventory) || mdlDezuzorurodu50::CreateInventurDB());
    ASSERT_TRUE(startOther("file", inventory)) << output.toStdString();
    const QString firmenIni = gBasePath + QStringLiteral("Firmen.ini");
    gSystem->WriteProfileString("GLOBAL", "ShowDlg", "1", firmenIni);
    vyxtest::whenModalOpens([](QWidget *selection) {
        vyxtest::control<QCheckBox>(selection, "chkShowDlg")->setChecked(false);
        vyxtest::click(selection, QStringLiteral("cmdOK"));
    });
    dialogs.expectMessage(SystemTitle, QStringLiteral("Die Firma 'LADENAT' ist bereits geöffnet (von %1).").arg(holderName()),
                          vbOK);
    // What the program still held when it told the user.
    QStringList heldAtMessage;
    struct AtMessage final : platform::ui::DialogProvider
    {
        platform::ui::DialogProvider *next = nullptr;
        std::function<void()> seen;
        platform::ui::DialogAnswer exec(const platform::ui::DialogRequest &request) override
        {
            if (request.kind == platform::ui::DialogRequest::Kind::Message)
                seen();
            return next->exec(request);
        }
    } probe;
    probe.next = &dialogs;
    probe.seen = [&] {
        for (const QString &database : {gFirmenPath + QStringLiteral("Settings.mdb"), gFirmenPath + QStringLiteral("Order.mdb"),
                                        gDatabasePath + QStringLiteral("dbVyxKasse50.mdb")}) {
            if (ado::isInUse(database))
                heldAtMessage << database;
        }
        if (gSettingsConnection || gOrderConnection || gConnection || gInventurConnection)
            heldAtMessage << QStringLiteral("eine Verbindung");
    };
    platform::ui::SetDialogProvider(&probe);
    const bool started = runMain();
    platform::ui::SetDialogProvider(&dialogs);
    EXPECT_FALSE(started);
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(heldAtMessage, QStringList()) << "let go of before the message";
    EXPECT_EQ(gSystem->ReadProfileString("GLOBAL", "ShowDlg", firmenIni), QStringLiteral("1")) << "nothing written";
    endRun();
}

// Everything below folder, each path with its size and its mode: what a refused start would
// have made, changed or narrowed shows here.
static QStringList filesWithSizesBelow(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        found << QStringLiteral("%1 %2 %3").arg(path.mid(folder.size())).arg(it.fileInfo().size()).arg(int(it.fileInfo().permissions()));
    }
    found.sort();
    return found;
}

// The company held by another program, its backup folder on a stick that is not plugged in and
// templates gone from its database folder: the refused start writes nothing of the company
// (the backup folder stays as set, no template comes back, no folder is made), and a backup
// into the absent folder is named, not made in the data root.
TEST_F(CompanyHeldTest, ARefusedStartWritesNothingAndAnAbsentBackupFolderIsNamedAtTheBackup)
{
    const QString config = gFirmenPath + QStringLiteral("Config.ini");
    const QString stick = env.path(QStringLiteral("Stick/Laden_Backup/"));
    ASSERT_TRUE(startOther("program")) << output.toStdString();
    // Meanwhile: the stick taken out, templates removed.
    gSystem->WriteProfileString("PATH", "Backup", stick, config);
    ASSERT_TRUE(QFile::remove(gDatabasePath + QStringLiteral("Formulare/Mahnung.lst")));
    ASSERT_TRUE(QDir(gDatabasePath + QStringLiteral("Formulare/Rechnung")).removeRecursively());
    const QStringList companyBefore = filesWithSizesBelow(gFirmenPath);
    const QStringList databasesBefore = filesWithSizesBelow(gDatabasePath);
    QFile configFile(config);
    ASSERT_TRUE(configFile.open(QIODevice::ReadOnly));
    const QByteArray configBefore = configFile.readAll();
    configFile.close();

    dialogs.expectMessage(SystemTitle, QStringLiteral("Die Firma 'LADENAT' ist bereits geöffnet (von %1).").arg(holderName()),
                          vbOK);
    EXPECT_FALSE(runMain());
    EXPECT_EQ(dialogs.pending(), 0u);
    endRun();
    ASSERT_TRUE(configFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(configFile.readAll(), configBefore) << "the backup folder stays as set";
    configFile.close();
    EXPECT_EQ(filesWithSizesBelow(gFirmenPath), companyBefore);
    EXPECT_EQ(filesWithSizesBelow(gDatabasePath), databasesBefore);

    // The holder gone, the start opens the company: the templates come back, the backup folder
    // stays as set, and a backup into it is refused naming it; no archive is written anywhere.
    stop();
    EXPECT_TRUE(runMain());
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(QFileInfo::exists(gDatabasePath + QStringLiteral("Formulare/Mahnung.lst")));
    EXPECT_EQ(gBackupPath, stick);
    dialogs.expectMessage(QStringLiteral("Sicherung..."),
                          QStringLiteral("Das Backup Verzeichnis '%1' ist nicht vorhanden.").arg(stick), vbOK);
    {
        frmBackup backup;
        backup.cmdOK_Click();
    }
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(programEnds, 0) << "the dialog stays for another folder";
    endRun();
    EXPECT_EQ(gSystem->ReadProfileString("PATH", "Backup", config), stick);
    EXPECT_FALSE(QFileInfo::exists(env.path(QStringLiteral("Stick")))) << "the stick's folder is not made on the disk";
    QStringList archives;
    QDirIterator it(env.root(), {QStringLiteral("Backup_*.zip"), QStringLiteral("Konfig_*.zip")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        archives << it.next();
    EXPECT_EQ(archives, QStringList());
}

// Two programs of the account started at the same instant with both compactions on: one opens
// the company, the other is refused naming it, every round.
TEST_F(CompanyHeldTest, OfTwoStartsAtTheSameInstantWithCompactionOneOpensTheCompanyAndTheOtherNamesIt)
{
    gSystem->WriteProfileString("GLOBAL", "CompressOrderDB", "1", gFirmenPath + QStringLiteral("Config.ini"));
    gSystem->WriteProfileString("GLOBAL", "CompressGlobalDB", "1", gFirmenPath + QStringLiteral("Config.ini"));
    const QByteArray refusal =
        QStringLiteral("MESSAGE Die Firma 'LADENAT' ist bereits geöffnet (von %1).").arg(holderName()).toUtf8();
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        QProcess first;
        QProcess second;
        ASSERT_TRUE(launch(first, "race") && launch(second, "race"));
        QByteArray said[2] = {readUntil(first, {}, {"WAITING"}), readUntil(second, {}, {"WAITING"})};
        ASSERT_TRUE(said[0].contains("WAITING") && said[1].contains("WAITING"));
        first.write("\n");
        second.write("\n");
        first.waitForBytesWritten(1000);
        second.waitForBytesWritten(1000);
        said[0] = readUntil(first, said[0], {"READY\n", "REFUSED\n"});
        said[1] = readUntil(second, said[1], {"READY\n", "REFUSED\n"});
        const int ready = int(said[0].contains("READY\n")) + int(said[1].contains("READY\n"));
        EXPECT_EQ(ready, 1) << said[0].toStdString() << "\n---\n" << said[1].toStdString();
        for (const QByteArray &output : said) {
            if (output.contains("REFUSED\n")) {
                EXPECT_TRUE(output.contains(refusal)) << output.toStdString();
            }
        }
        for (QProcess *process : {&first, &second}) {
            process->kill();
            process->waitForFinished(10000);
        }
    }
}

