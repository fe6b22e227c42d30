// A company folder that the accounts of one shop share through their group (root:shop, 2770):
// its databases opened by one account and by another, each in a process of its own running
// as that account (real, effective and saved ids). A lock file is told held or stale by its
// lock alone: what a killed account's program left never keeps the others out, and a live
// holder keeps out every other program, naming itself.
#include "AdoTestSupport.h"

#include <Connection.h>
#include <DatabaseFile.h>
#include <Error.h>
#include <Field.h>
#include <Folders.h>
#include <Recordset.h>
#include <SharedLocks.h>

#include "FileOwnership.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char ModeVariable[] = "VYX_ADO_SHARED_MODE";
constexpr char FolderVariable[] = "VYX_ADO_SHARED_FOLDER";
constexpr char UidVariable[] = "VYX_ADO_SHARED_UID";
constexpr char GidVariable[] = "VYX_ADO_SHARED_GID";

// Two cashier accounts of the group "shop"; ids no account of the machine has.
constexpr uid_t Kasse1 = 64101;
constexpr uid_t Kasse2 = 64102;
constexpr gid_t Shop = 64100;
// An account of the machine outside the shop, in a group of its own.
constexpr uid_t Fremd = 64200;
constexpr gid_t FremdGroup = 64201;

// The company's databases as a register holds them open: settings, order file, main
// database and the stock-taking database in its folder.
const QStringList &databases()
{
    static const QStringList names{QStringLiteral("Settings.mdb"), QStringLiteral("Order.mdb"),
                                   QStringLiteral("dbVyxKasse50.mdb"), QStringLiteral("Inventur/dbVyxInventur.mdb")};
    return names;
}

void say(const QByteArray &line)
{
    std::fputs((line + '\n').constData(), stdout);
    std::fflush(stdout);
}

// The account's part, in a process of its own: "make" creates the databases, "hold" opens them
// all, books a row in each and waits to be killed, "book" opens them, books and ends, "probe"
// tells for each whether it is in use, by whom, and what its compaction says.
TEST(SharedLockChild, Run)
{
    const QString mode = qEnvironmentVariable(ModeVariable);
    if (mode.isEmpty())
        GTEST_SKIP() << "only runs as an account's process of SharedLockTest";
    const gid_t gid = gid_t(qEnvironmentVariableIntValue(GidVariable));
    const uid_t uid = uid_t(qEnvironmentVariableIntValue(UidVariable));
    ASSERT_EQ(::setgroups(1, &gid), 0);
    ASSERT_EQ(::setresgid(gid, gid, gid), 0);
    ASSERT_EQ(::setresuid(uid, uid, uid), 0);
    ::umask(022);
    const QString folder = qEnvironmentVariable(FolderVariable) + QLatin1Char('/');
    std::vector<std::shared_ptr<ado::Connection>> open;
    for (const QString &name : databases()) {
        const QString path = folder + name;
        try {
            if (mode == u"make") {
                ASSERT_TRUE(platform::file::MakeFolder(QFileInfo(path).absolutePath()));
                ado::createDatabase(path, QStringLiteral("CREATE TABLE tbBuchung (BuchungID COUNTER PRIMARY KEY, "
                                                         "Text VARCHAR(50));"));
            } else if (mode == u"probe") {
                QString compaction = QStringLiteral("-");
                try {
                    ado::compactDatabaseFile(path);
                } catch (const platform::Error &e) {
                    compaction = e.description();
                }
                say(QStringLiteral("PROBE %1 %2 [%3] %4")
                        .arg(name)
                        .arg(ado::isInUse(path) ? 1 : 0)
                        .arg(ado::lockHolders(path), compaction)
                        .toUtf8());
            } else {
                auto connection = adotest::openJet(path);
                connection->Execute(QStringLiteral("INSERT INTO tbBuchung (Text) VALUES (?)"), {mode + QString::number(uid)});
                open.push_back(connection);
            }
        } catch (const platform::Error &e) {
            say("FAILED " + name.toUtf8() + ": " + e.description().toUtf8());
            break;
        }
    }
    if (mode == u"hold" && open.size() == std::size_t(databases().size())) {
        say("READY");
        vyxtest::WaitForInputToClose();
    }
    say("DONE");
}

class SharedLockTest : public vyxtest::TempFolderTest
{
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to act as the shop's accounts";
        folder = env.path(QStringLiteral("Laden"));
        ASSERT_TRUE(QDir().mkpath(folder));
        passable = std::make_unique<vyxtest::PassableFolders>(folder);
        ASSERT_TRUE(vyxtest::setOwnership(folder, {0, Shop, 02770}));
    }

    void TearDown() override
    {
        for (QProcess *process : {&holder, &other}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(10000);
            }
        }
    }

    // The account's process; with within, started by that command line (a process space of its
    // own).
    void start(QProcess &process, const char *mode, uid_t uid, const QStringList &within = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(ModeVariable), QString::fromLatin1(mode));
        environment.insert(QString::fromLatin1(FolderVariable), folder);
        environment.insert(QString::fromLatin1(UidVariable), QString::number(uid));
        environment.insert(QString::fromLatin1(GidVariable), QString::number(Shop));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        const QStringList child{QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=SharedLockChild.Run")};
        const QStringList command = within + child;
        process.start(command.first(), command.mid(1));
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    // The lines the process wrote once it wrote marker (or ended).
    static QByteArray waitFor(QProcess &process, const QByteArray &marker)
    {
        QByteArray output;
        QElapsedTimer waited;
        waited.start();
        while (!output.contains(marker) && process.state() != QProcess::NotRunning && waited.elapsed() < 60000) {
            process.waitForReadyRead(1000);
            output += process.readAllStandardOutput();
        }
        process.waitForReadyRead(100);
        return output + process.readAllStandardOutput();
    }

    // The account's run to its end; its output.
    QByteArray run(const char *mode, uid_t uid, const QStringList &within = {})
    {
        QProcess process;
        start(process, mode, uid, within);
        process.waitForFinished(60000);
        const QByteArray output = process.readAllStandardOutput();
        EXPECT_TRUE(output.contains("DONE")) << mode << ": " << output.toStdString()
                                             << process.readAllStandardError().toStdString();
        return output;
    }

    int rows(const QString &name)
    {
        auto connection = adotest::openJet(folder + QLatin1Char('/') + name);
        return connection->Execute(QStringLiteral("SELECT COUNT(*) FROM tbBuchung"))->Fields(0).Value().toInt();
    }

    QString folder;
    std::unique_ptr<vyxtest::PassableFolders> passable;
    QProcess holder;
    QProcess other;
};

TEST_F(SharedLockTest, WhatAKilledAccountLeftLocksNoOtherAccountOut)
{
    run("make", Kasse2);
    start(holder, "hold", Kasse2);
    ASSERT_TRUE(waitFor(holder, "READY").contains("READY"));
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(10000));

    // What the killed program left: its lock files, the group's to use. One of them as an
    // older build made them, for its owner alone to write.
    for (const QString &name : databases()) {
        const QString lock = ado::lockFilePath(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(QFileInfo::exists(lock)) << lock.toStdString();
        EXPECT_EQ(vyxtest::ownershipOf(lock), (vyxtest::FileOwnership{Kasse2, Shop, 0660})) << lock.toStdString();
    }
    const QString older = ado::lockFilePath(folder + QStringLiteral("/Settings.mdb"));
    ASSERT_EQ(::chmod(QFile::encodeName(older).constData(), 0644), 0);

    const QByteArray booked = run("book", Kasse1);
    EXPECT_FALSE(booked.contains("FAILED")) << booked.toStdString();
    for (const QString &name : databases()) {
        EXPECT_EQ(rows(name), 2) << name.toStdString();
        EXPECT_FALSE(QFileInfo::exists(ado::lockFilePath(folder + QLatin1Char('/') + name)))
            << "the last holder removes the lock file it took over";
    }
    // The older build's file was not the group's to write: it was replaced by one that is.
    const QByteArray again = run("book", Kasse2);
    EXPECT_FALSE(again.contains("FAILED")) << again.toStdString();
}

TEST_F(SharedLockTest, ALiveHolderKeepsOutEveryOtherProgramAndIsNamed)
{
    run("make", Kasse1);
    start(holder, "hold", Kasse1);
    ASSERT_TRUE(waitFor(holder, "READY").contains("READY"));

    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    const QString holderName = QString::number(Kasse1) + QStringLiteral(" auf ") + QString::fromLocal8Bit(host);
    // The other account's program is refused at its first database, the holder named.
    const QByteArray refused = run("book", Kasse2);
    EXPECT_TRUE(refused.contains(QStringLiteral("FAILED Settings.mdb: Die Datenbank '%1/Settings.mdb' ist bereits "
                                                "geöffnet (von %2).")
                                     .arg(folder, holderName)
                                     .toUtf8()))
        << refused.toStdString();
    const QString probed = QString::fromUtf8(run("probe", Kasse2));
    for (const QString &name : databases()) {
        const QString path = folder + QLatin1Char('/') + name;
        EXPECT_TRUE(probed.contains(QStringLiteral("PROBE %1 1 [%2] Die Datenbank '%3' ist geöffnet und kann nicht "
                                                   "komprimiert werden. Sie ist geöffnet von %2.")
                                        .arg(name, holderName, path)))
            << probed.toStdString();
    }

    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(10000));
    const QString after = QString::fromUtf8(run("probe", Kasse2));
    for (const QString &name : databases())
        EXPECT_TRUE(after.contains(QStringLiteral("PROBE %1 0 [] -").arg(name))) << after.toStdString();
    for (const QString &name : databases())
        EXPECT_EQ(rows(name), 1) << "only the holder's row: " << name.toStdString();
    // The killed holder keeps nobody out.
    const QByteArray booked = run("book", Kasse2);
    EXPECT_FALSE(booked.contains("FAILED")) << booked.toStdString();
    for (const QString &name : databases())
        EXPECT_EQ(rows(name), 2) << name.toStdString();
}

// The other account removes the holder's lock files (the group may; people do after "bereits
// geöffnet"): its program is still refused at every database, its compaction replaces nothing,
// and only the holder's rows are there, each database file the one the holder opened.
TEST_F(SharedLockTest, RemovedLockFilesLetNoOtherProgramInAndNoCompactionReplacesTheHoldersFile)
{
    run("make", Kasse1);
    start(holder, "hold", Kasse1);
    ASSERT_TRUE(waitFor(holder, "READY").contains("READY"));
    QList<ino_t> inodes;
    for (const QString &name : databases()) {
        const QString path = folder + QLatin1Char('/') + name;
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        inodes << info.st_ino;
        ASSERT_TRUE(QFile::remove(ado::lockFilePath(path)));
    }
    const QByteArray refused = run("book", Kasse2);
    EXPECT_TRUE(refused.contains(QStringLiteral("FAILED Settings.mdb: Die Datenbank '%1/Settings.mdb' ist bereits von "
                                                "einem anderen Programm geöffnet.")
                                     .arg(folder)
                                     .toUtf8()))
        << refused.toStdString();
    const QString probed = QString::fromUtf8(run("probe", Kasse2));
    for (qsizetype i = 0; i < databases().size(); ++i) {
        const QString &name = databases()[i];
        const QString path = folder + QLatin1Char('/') + name;
        EXPECT_TRUE(probed.contains(QStringLiteral("PROBE %1 1 [] Die Datenbank '%2' ist geöffnet und kann nicht "
                                                   "komprimiert werden.")
                                        .arg(name, path)))
            << probed.toStdString();
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        EXPECT_EQ(info.st_ino, inodes[i]) << name.toStdString();
    }
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(10000));
    for (const QString &name : databases())
        EXPECT_EQ(rows(name), 1) << "only the holder's row: " << name.toStdString();
}

TEST_F(SharedLockTest, ALockFileNobodyHoldsIsReplacedWhateverItsModeWhereTheFolderAllows)
{
    // Only the kernel's list of every holder tells that nobody holds a file this account may not
    // read (in a container's process space it counts as in use, as the test below shows).
    if (!platform::file::LockListShowsEveryHolder())
        GTEST_SKIP() << "this process space does not see every holder's lock (a container)";
    run("make", Kasse1);
    const QString lock = ado::lockFilePath(folder + QStringLiteral("/Order.mdb"));
    const auto leaveUnreadable = [&] {
        QFile file(lock);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kassen-pc\t64101\t1\n");
        file.close();
        ASSERT_TRUE(vyxtest::setOwnership(lock, {Kasse1, Shop, 0}));
    };
    // Left by a holder that died, made unreadable by its account: nobody holds it.
    leaveUnreadable();
    const QByteArray booked = run("book", Kasse2);
    EXPECT_FALSE(booked.contains("FAILED")) << booked.toStdString();
    EXPECT_EQ(rows(QStringLiteral("Order.mdb")), 1);
    EXPECT_FALSE(QFileInfo::exists(lock)) << "replaced, and removed by its last holder";

    // A folder that lets nobody remove another account's file (sticky): the message says so.
    ASSERT_TRUE(vyxtest::setOwnership(folder, {0, Shop, 03770}));
    leaveUnreadable();
    const QByteArray refused = run("book", Kasse2);
    EXPECT_TRUE(refused.contains(QStringLiteral("FAILED Order.mdb: Die Sperrdatei '%1' kann nicht angelegt werden: sie "
                                                "gehört einem anderen Benutzer und darf nicht gelesen werden und kann in "
                                                "diesem Ordner nicht ersetzt werden")
                                     .arg(lock)
                                     .toUtf8()))
        << refused.toStdString();
    EXPECT_FALSE(refused.contains("bereits geöffnet")) << refused.toStdString();
    ASSERT_TRUE(vyxtest::setOwnership(folder, {0, Shop, 02770}));
    ASSERT_TRUE(QFile::remove(lock));

    // A live holder's lock file made unreadable is still in use: the lock decides.
    start(holder, "hold", Kasse1);
    ASSERT_TRUE(waitFor(holder, "READY").contains("READY"));
    const QString first = ado::lockFilePath(folder + QStringLiteral("/Settings.mdb"));
    ASSERT_EQ(::chmod(QFile::encodeName(first).constData(), 0), 0);
    const QByteArray held = run("book", Kasse2);
    EXPECT_TRUE(held.contains("FAILED Settings.mdb: Die Datenbank") && held.contains("bereits")) << held.toStdString();
    EXPECT_TRUE(QFileInfo::exists(first)) << "a held lock file stays";
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(10000));
    EXPECT_EQ(rows(QStringLiteral("Settings.mdb")), 3) << "two bookings, and the holder's row";
}

TEST_F(SharedLockTest, NoFileIsWrittenThroughALinkPlantedUnderALockFileName)
{
    run("make", Kasse1);
    // Another account's files, which a member of the group links to.
    const QString secret = env.path(QStringLiteral("privat.txt"));
    const QString other = env.path(QStringLiteral("privat2.txt"));
    for (const QString &path : {secret, other}) {
        env.writeFile(QDir(env.root()).relativeFilePath(path), "geheim");
        ASSERT_TRUE(vyxtest::setOwnership(path, {Kasse2, Shop, 0600}));
    }
    const QString inventory = ado::lockFilePath(folder + QStringLiteral("/Inventur/dbVyxInventur.mdb"));
    const QString order = ado::lockFilePath(folder + QStringLiteral("/Order.mdb"));
    ASSERT_EQ(::symlink(QFile::encodeName(secret).constData(), QFile::encodeName(inventory).constData()), 0);
    ASSERT_EQ(::lchown(QFile::encodeName(inventory).constData(), Kasse1, Shop), 0);
    ASSERT_EQ(::link(QFile::encodeName(other).constData(), QFile::encodeName(order).constData()), 0);

    const QByteArray booked = run("book", Kasse2);
    EXPECT_FALSE(booked.contains("FAILED")) << booked.toStdString();
    for (const QString &path : {secret, other}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "geheim") << path.toStdString();
    }
    EXPECT_EQ(rows(QStringLiteral("Inventur/dbVyxInventur.mdb")), 1);
    EXPECT_EQ(rows(QStringLiteral("Order.mdb")), 1);
    for (const QString &path : {inventory, order})
        EXPECT_FALSE(QFileInfo::exists(path) || QFileInfo(path).isSymLink()) << path.toStdString();

    // A write-ahead log that is a link is named as what it is.
    const QString wal = folder + QStringLiteral("/Settings.mdb-wal");
    ASSERT_EQ(::symlink(QFile::encodeName(secret).constData(), QFile::encodeName(wal).constData()), 0);
    const QByteArray refused = run("book", Kasse2);
    EXPECT_TRUE(refused.contains(QStringLiteral("FAILED Settings.mdb: Die Datei '%1' ist eine Verknüpfung (auf '%2')")
                                     .arg(wal, secret)
                                     .toUtf8()))
        << refused.toStdString();
}

// A lock file a live holder has that gains a second name (a copy with links, a member of the
// group): it is still the holder's. The next program asks the lock before it touches the file
// and is refused; it books nothing beside the holder, and the file keeps both names.
TEST_F(SharedLockTest, AHeldLockFileWithASecondNameStaysTheHolders)
{
    run("make", Kasse1);
    start(holder, "hold", Kasse1);
    ASSERT_TRUE(waitFor(holder, "READY").contains("READY"));
    const QString lock = ado::lockFilePath(folder + QStringLiteral("/Settings.mdb"));
    const QString second = folder + QStringLiteral("/Kopie.ldb");
    ASSERT_EQ(::link(QFile::encodeName(lock).constData(), QFile::encodeName(second).constData()), 0);

    const QByteArray refused = run("book", Kasse2);
    EXPECT_TRUE(refused.contains("FAILED Settings.mdb: Die Datenbank") && refused.contains("bereits geöffnet"))
        << refused.toStdString();
    struct stat named {};
    ASSERT_EQ(::stat(QFile::encodeName(lock).constData(), &named), 0);
    EXPECT_EQ(named.st_nlink, nlink_t(2)) << "the holder's file, both names kept";

    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(10000));
    EXPECT_EQ(rows(QStringLiteral("Settings.mdb")), 1) << "the holder's row alone";
    // Nobody holds it now: the file with two names is no lock file of ours, and is replaced.
    const QByteArray booked = run("book", Kasse2);
    EXPECT_FALSE(booked.contains("FAILED")) << booked.toStdString();
    EXPECT_EQ(rows(QStringLiteral("Settings.mdb")), 2);
    EXPECT_TRUE(QFileInfo::exists(second)) << "the other name is left alone";
}

// A database, its log or the log's index that is a second name of another file (a hard link
// to another database, or to an account's own file) is refused as a link is, naming it: the
// other file is never written into.
TEST_F(SharedLockTest, ADatabaseFileWithASecondNameIsRefusedAndTheOtherFileStays)
{
    run("make", Kasse1);
    // Another company's database, on the same disk.
    const QString order = env.path(QStringLiteral("Andere/Order.mdb"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(order).absolutePath()));
    ASSERT_TRUE(QFile::copy(folder + QStringLiteral("/Order.mdb"), order));
    const QString shm = folder + QStringLiteral("/dbVyxKasse50.mdb-shm");
    const QString own = folder + QStringLiteral("/kasse2.txt");
    const QString wal = folder + QStringLiteral("/Settings.mdb-wal");
    env.writeFile(QDir(env.root()).relativeFilePath(own), "eigenes");
    ASSERT_TRUE(vyxtest::setOwnership(own, {Kasse2, Shop, 0660}));
    QFile orderFile(order);
    ASSERT_TRUE(orderFile.open(QIODevice::ReadOnly));
    const QByteArray orderBytes = orderFile.readAll();
    orderFile.close();
    const struct
    {
        QString planted;
        QString other;
        const char *database;
    } cases[] = {{shm, order, "dbVyxKasse50.mdb"}, {wal, own, "Settings.mdb"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.planted.toStdString());
        ASSERT_EQ(::link(QFile::encodeName(c.other).constData(), QFile::encodeName(c.planted).constData()), 0);
        const QByteArray refused = run("book", Kasse1);
        EXPECT_TRUE(refused.contains(QStringLiteral("FAILED %1: Die Datei '%2' hat 2 Namen").arg(c.database, c.planted).toUtf8()))
            << refused.toStdString();
        ASSERT_EQ(::unlink(QFile::encodeName(c.planted).constData()), 0);
    }
    QFile ownFile(own);
    ASSERT_TRUE(ownFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(ownFile.readAll(), "eigenes");
    ASSERT_TRUE(orderFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(orderFile.readAll(), orderBytes) << "nothing written into it";
    orderFile.close();
    // The first run booked the databases before the refused one.
    EXPECT_EQ(rows(QStringLiteral("Settings.mdb")), 1);
    EXPECT_EQ(rows(QStringLiteral("Order.mdb")), 1);
    EXPECT_EQ(rows(QStringLiteral("dbVyxKasse50.mdb")), 0);
}

// What a member of the group puts under a lock file's name that is no file: a FIFO that the
// account may read and not write keeps no program waiting and is replaced; an empty folder is
// removed; a folder with something in it stays and is named in German with what to do.
TEST_F(SharedLockTest, WhatIsNoFileUnderALockFileNameIsReplacedAtOnceOrNamed)
{
    run("make", Kasse1);
    const QString order = ado::lockFilePath(folder + QStringLiteral("/Order.mdb"));
    const QString main = ado::lockFilePath(folder + QStringLiteral("/dbVyxKasse50.mdb"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(order).constData(), 0644), 0);
    ASSERT_TRUE(QDir().mkdir(main));
    ASSERT_TRUE(vyxtest::setOwnership(main, {Kasse2, Shop, 02770}));
    // Who holds it, asked of a FIFO: answered at once, by nobody (a child that waited would meet
    // the alarm).
    const pid_t asking = ::fork();
    ASSERT_GE(asking, 0);
    if (asking == 0) {
        ::alarm(30);
        ::_exit(ado::lockHolders(folder + QStringLiteral("/Order.mdb")).isEmpty() ? 0 : 1);
    }
    int asked = 0;
    ASSERT_EQ(::waitpid(asking, &asked, 0), asking);
    EXPECT_TRUE(WIFEXITED(asked) && WEXITSTATUS(asked) == 0) << asked;

    const QByteArray booked = run("book", Kasse1);
    EXPECT_FALSE(booked.contains("FAILED")) << booked.toStdString();
    EXPECT_EQ(rows(QStringLiteral("Order.mdb")), 1);
    EXPECT_EQ(rows(QStringLiteral("dbVyxKasse50.mdb")), 1);
    for (const QString &path : {order, main}) {
        struct stat named {};
        EXPECT_NE(::lstat(QFile::encodeName(path).constData(), &named), 0) << path.toStdString();
    }

    ASSERT_TRUE(QDir().mkdir(main));
    env.writeFile(QDir(env.root()).relativeFilePath(main + QStringLiteral("/Notiz.txt")), "Notiz");
    ASSERT_TRUE(vyxtest::setOwnership(main, {Kasse2, Shop, 02770}));
    const QByteArray refused = run("book", Kasse1);
    EXPECT_TRUE(refused.contains(QStringLiteral("FAILED dbVyxKasse50.mdb: Die Sperrdatei '%1' kann nicht angelegt werden: "
                                                "an ihrer Stelle steht ein Ordner, der nicht entfernt werden kann (Der "
                                                "Ordner ist nicht leer (Directory not empty)); bitte verschieben oder "
                                                "entfernen Sie den Ordner '%1'.")
                                     .arg(main)
                                     .toUtf8()))
        << refused.toStdString();
    EXPECT_FALSE(refused.contains("Is a directory")) << refused.toStdString();
    QFile note(main + QStringLiteral("/Notiz.txt"));
    ASSERT_TRUE(note.open(QIODevice::ReadOnly));
    EXPECT_EQ(note.readAll(), "Notiz");
}

// A program in a process space of its own (as sandboxes run programs) sees in the kernel's lock
// list none of the locks of the others, but the lock on the database file itself keeps it out
// as any other: another account's lock file it may not read is never taken from its holder.
// Neither that program nor one of the holder's own space opens the databases beside the holder.
TEST_F(SharedLockTest, InAProcessSpaceOfItsOwnAnUnreadableLockFileCountsAsInUse)
{
    const QStringList space{QStringLiteral("unshare"), QStringLiteral("--pid"), QStringLiteral("--fork"),
                            QStringLiteral("--mount-proc")};
    {
        QProcess probe;
        probe.start(space.first(), space.mid(1) + QStringList{QStringLiteral("true")});
        if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
            GTEST_SKIP() << "this machine gives no process space of its own (unshare --pid --fork --mount-proc)";
    }
    run("make", Kasse2);
    start(holder, "hold", Kasse2);
    ASSERT_TRUE(waitFor(holder, "READY").contains("READY"));
    // Its lock files as an older build made them: its owner's alone.
    QStringList locks;
    for (const QString &name : databases()) {
        locks << ado::lockFilePath(folder + QLatin1Char('/') + name);
        ASSERT_EQ(::chmod(QFile::encodeName(locks.last()).constData(), 0600), 0);
    }

    const QByteArray sandboxed = run("book", Kasse1, space);
    EXPECT_TRUE(sandboxed.contains("FAILED Settings.mdb: Die Datenbank") && sandboxed.contains("bereits"))
        << sandboxed.toStdString();
    const QByteArray beside = run("book", Kasse1);
    EXPECT_TRUE(beside.contains("FAILED Settings.mdb: Die Datenbank") && beside.contains("bereits"))
        << beside.toStdString();
    for (const QString &lock : std::as_const(locks))
        EXPECT_TRUE(QFileInfo::exists(lock)) << lock.toStdString();

    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(10000));
    for (const QString &name : databases())
        EXPECT_EQ(rows(name), 1) << "the holder's row alone: " << name.toStdString();
}

} // namespace

namespace {

// Runs work in a process of its own as the account (real, effective and saved ids); once it said
// it runs (wrote a byte to ready) its pid, and it goes on until its end of stop is closed.
struct Account
{
    pid_t pid = -1;
    int stop = -1;
};

Account startAs(uid_t uid, gid_t gid, const std::function<bool(int ready)> &work)
{
    int ready[2];
    int stop[2];
    if (::pipe(ready) != 0 || ::pipe(stop) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(120);
        ::close(ready[0]);
        ::close(stop[1]);
        if (::setgroups(1, &gid) != 0 || ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0)
            ::_exit(90);
        ::umask(022);
        if (!work(ready[1]))
            ::_exit(1);
        char ignored;
        while (::read(stop[0], &ignored, 1) > 0) {
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(stop[0]);
    char said = 0;
    const bool running = child > 0 && ::read(ready[0], &said, 1) == 1;
    ::close(ready[0]);
    return running ? Account{child, stop[1]} : Account{};
}

// Ends what startAs started; how it ended (waitpid's status).
int stopAccount(Account &account)
{
    ::close(account.stop);
    int status = -1;
    ::waitpid(account.pid, &status, 0);
    account = {};
    return status;
}

// An older company folder as a test's environment holds it, the databases kasse1's and open to
// others (0664), each with the bookings' table; the folder's owner and mode are the test's.
QString olderCompanyFolder(const vyxtest::TestEnvironment &env, const QStringList &names)
{
    const QString folder = env.path(QStringLiteral("Laden"));
    QDir().mkpath(folder);
    for (const QString &name : names) {
        const QString path = folder + QLatin1Char('/') + name;
        ado::createDatabase(path, QStringLiteral("CREATE TABLE tbBuchung (BuchungID COUNTER PRIMARY KEY, Text VARCHAR(50));"));
        EXPECT_TRUE(vyxtest::setOwnership(path, {Kasse1, Shop, 0664}));
    }
    return folder;
}

} // namespace

// An older company folder open to others (2775, databases 0664): an account outside the shop
// that watches the folder and opens every log and index as it is made gets none of them, the
// database's own start closes the database to others before SQLite makes them; the group keeps
// its rights.
TEST(CompanionFiles, AreClosedToOthersFromTheirFirstInstant)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as the shop's accounts";
    const vyxtest::TestEnvironment env;
    const QStringList names{QStringLiteral("dbVyxKasse50.mdb"), QStringLiteral("Order.mdb")};
    const QString folder = olderCompanyFolder(env, names);
    const vyxtest::PassableFolders passable(folder);
    ASSERT_TRUE(vyxtest::setOwnership(folder, {Kasse1, Shop, 02775}));

    // The outsider: watches the folder, opens whatever log or index appears, and tells how many
    // it got once told to stop.
    int ready[2];
    int stop[2];
    int told[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(stop), 0);
    ASSERT_EQ(::pipe(told), 0);
    const pid_t outsider = ::fork();
    ASSERT_GE(outsider, 0);
    if (outsider == 0) {
        ::alarm(120);
        ::close(ready[0]);
        ::close(stop[1]);
        ::close(told[0]);
        if (::setgroups(1, &FremdGroup) != 0 || ::setresgid(FremdGroup, FremdGroup, FremdGroup) != 0
            || ::setresuid(Fremd, Fremd, Fremd) != 0)
            ::_exit(90);
        const int watch = ::inotify_init1(IN_CLOEXEC);
        if (watch < 0 || ::inotify_add_watch(watch, QFile::encodeName(folder).constData(), IN_CREATE | IN_MOVED_TO) < 0)
            ::_exit(91);
        if (::write(ready[1], "1", 1) != 1)
            ::_exit(92);
        int got = 0;
        std::vector<int> kept;
        for (;;) {
            struct pollfd waits[2] = {{watch, POLLIN, 0}, {stop[0], POLLIN, 0}};
            if (::poll(waits, 2, -1) < 0)
                continue;
            if (waits[0].revents & POLLIN) {
                alignas(struct inotify_event) char buffer[4096];
                const ssize_t length = ::read(watch, buffer, sizeof buffer);
                for (ssize_t at = 0; at < length;) {
                    const auto *event = reinterpret_cast<const struct inotify_event *>(buffer + at);
                    const QByteArray name = event->len ? QByteArray(event->name) : QByteArray();
                    if (name.endsWith("-wal") || name.endsWith("-shm")) {
                        const int fd = ::open((QFile::encodeName(folder) + '/' + name).constData(), O_RDONLY | O_CLOEXEC);
                        if (fd >= 0) {
                            ++got;
                            kept.push_back(fd);
                        }
                    }
                    at += ssize_t(sizeof(struct inotify_event)) + event->len;
                }
            } else if (waits[1].revents) {
                break;
            }
        }
        const QByteArray count = QByteArray::number(got);
        ::_exit(::write(told[1], count.constData(), size_t(count.size())) == count.size() ? 0 : 93);
    }
    ::close(ready[1]);
    ::close(stop[0]);
    ::close(told[1]);
    char said = 0;
    ASSERT_EQ(::read(ready[0], &said, 1), 1);

    const pid_t kasse1 = ::fork();
    ASSERT_GE(kasse1, 0);
    if (kasse1 == 0) {
        if (::setgroups(1, &Shop) != 0 || ::setresgid(Shop, Shop, Shop) != 0 || ::setresuid(Kasse1, Kasse1, Kasse1) != 0)
            ::_exit(90);
        ::umask(022);
        try {
            std::vector<std::shared_ptr<ado::Connection>> open;
            for (const QString &name : names) {
                auto connection = adotest::openJet(folder + QLatin1Char('/') + name);
                connection->Execute(QStringLiteral("INSERT INTO tbBuchung (Text) VALUES ('Kasse1')"));
                open.push_back(connection);
            }
        } catch (const platform::Error &e) {
            std::fprintf(stderr, "%s\n", e.description().toUtf8().constData());
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(kasse1, &status, 0), kasse1);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ::close(stop[1]);
    QByteArray count(16, '\0');
    const ssize_t length = ::read(told[0], count.data(), size_t(count.size()));
    ASSERT_EQ(::waitpid(outsider, &status, 0), outsider);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_GT(length, 0);
    count.truncate(length);
    EXPECT_EQ(count, QByteArray("0")) << "logs and indexes the outsider opened as they were made";
    for (const QString &name : names)
        EXPECT_EQ(vyxtest::ownershipOf(folder + QLatin1Char('/') + name), (vyxtest::FileOwnership{Kasse1, Shop, 0660}))
            << name.toStdString();
}


// In an older company folder open to others (2775, databases 0664), an account outside the shop
// opens the main database for reading and takes a shared lock on the program's lock byte: the
// shop's accounts open it all the same, one program at a time as ever (the second is refused,
// named), and the file counts as free for a backup once no program of the shop has it.
TEST(OutsidersLock, KeepsNoAccountOfTheShopOut)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as the shop's accounts";
    const vyxtest::TestEnvironment env;
    const QString folder = olderCompanyFolder(env, {QStringLiteral("dbVyxKasse50.mdb")});
    const vyxtest::PassableFolders passable(folder);
    const QString path = folder + QStringLiteral("/dbVyxKasse50.mdb");
    ASSERT_TRUE(vyxtest::setOwnership(folder, {0, Shop, 02775}));

    Account outsider = startAs(Fremd, FremdGroup, [&](int ready) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        struct flock range {};
        range.l_type = F_RDLCK;
        range.l_whence = SEEK_SET;
        range.l_start = 0x7fff0000;
        range.l_len = 1;
        return fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &range) == 0 && ::write(ready, "1", 1) == 1;
    });
    ASSERT_GT(outsider.pid, 0);
    const auto book = [&](uid_t uid) {
        return startAs(uid, Shop, [&, uid](int ready) {
            try {
                // Kept open until the account's process is told to stop.
                static std::shared_ptr<ado::Connection> connection;
                connection = adotest::openJet(path);
                connection->Execute(QStringLiteral("INSERT INTO tbBuchung (Text) VALUES (?)"), {QString::number(uid)});
                return ::write(ready, "1", 1) == 1;
            } catch (const platform::Error &e) {
                const QByteArray said = "FAILED " + e.description().toUtf8();
                return ::write(ready, said.constData(), size_t(said.size())) == said.size();
            }
        });
    };
    Account first = book(Kasse1);
    ASSERT_GT(first.pid, 0);
    // A second program while the first has it: refused as ever, by the lock file, which names it.
    int said[2];
    ASSERT_EQ(::pipe(said), 0);
    Account second = startAs(Kasse2, Shop, [&](int ready) {
        ::close(said[0]);
        QByteArray answer = "OPENED";
        try {
            adotest::openJet(path);
        } catch (const platform::Error &e) {
            answer = e.description().toUtf8();
        }
        return ::write(said[1], answer.constData(), size_t(answer.size())) == answer.size() && ::write(ready, "1", 1) == 1;
    });
    ::close(said[1]);
    ASSERT_GT(second.pid, 0);
    QByteArray answer(1024, '\0');
    answer.truncate(qMax<ssize_t>(0, ::read(said[0], answer.data(), size_t(answer.size()))));
    ::close(said[0]);
    EXPECT_TRUE(answer.contains(QStringLiteral("ist bereits geöffnet (von ").toUtf8())) << answer.toStdString();
    EXPECT_TRUE(answer.contains(QByteArray::number(Kasse1))) << answer.toStdString();
    EXPECT_EQ(stopAccount(second), 0);
    EXPECT_EQ(stopAccount(first), 0);

    // The first one closed: the other account opens it and books, and a backup may pack it.
    Account other = book(Kasse2);
    ASSERT_GT(other.pid, 0);
    EXPECT_EQ(stopAccount(other), 0);
    EXPECT_FALSE(ado::isInUse(path)) << "the outsider's lock is no program's";
    EXPECT_EQ(adotest::openJet(path)->Execute(QStringLiteral("SELECT COUNT(*) FROM tbBuchung"))->Fields(0).Value().toInt(), 2);
    EXPECT_EQ(stopAccount(outsider), 0);
}
