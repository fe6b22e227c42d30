#include "AdoTestSupport.h"

#include <Connection.h>
#include <DatabaseFile.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>

#include <AtomicFile_p.h>

#include <FileOwnership.h>
#include <SharedLocks.h>
#include <FullDisk.h>
#include <TestEnvironment.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace adotest;

namespace {

class DatabaseFileTest : public vyxtest::TempFolderTest
{
protected:
    QStringList filesIn(const QString &folder) const
    {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }
};

TEST_F(DatabaseFileTest, CreateDatabaseRunsTheScriptAndRefusesExistingFiles)
{
    const QString path = env.path(QStringLiteral("Settings.mdb"));
    ado::createDatabase(path, QStringLiteral("CREATE TABLE tbFieldsInventur (FieldName VARCHAR(50) NOT NULL, Pos LONG);\n"
                                             "INSERT INTO tbFieldsInventur VALUES ('EAN', 1);"));
    EXPECT_EQ(filesIn(env.root()), QStringList{QStringLiteral("Settings.mdb")});
    {
        auto conn = openJet(path);
        EXPECT_EQ(conn->Execute(QStringLiteral("SELECT COUNT(*) FROM tbFieldsInventur"))->Fields(0).Value().toInt(), 1);
    }
    EXPECT_THROW(ado::createDatabase(path, QStringLiteral("CREATE TABLE x (ID LONG)")), platform::Error);

    // A failing script leaves nothing behind.
    const QString broken = env.path(QStringLiteral("Order.mdb"));
    EXPECT_THROW(ado::createDatabase(broken, QStringLiteral("CREATE TABLE a (ID LONG); INSERT INTO fehlt VALUES (1);")),
                 platform::Error);
    EXPECT_FALSE(QFileInfo::exists(broken));
    EXPECT_EQ(filesIn(env.root()), QStringList{QStringLiteral("Settings.mdb")});
}

TEST_F(DatabaseFileTest, CompactionWritesANewFileAndReplacesInPlace)
{
    const QString source = env.path(QStringLiteral("OrderTemp.mdb"));
    const QString target = env.path(QStringLiteral("Order.mdb"));
    makeDatabase(source, ArtikelSchema);
    makeDatabase(source, "CREATE TABLE tbBallast (x MEMO); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                         "WHERE i < 2000) INSERT INTO tbBallast SELECT hex(randomblob(200)) FROM n; DELETE FROM tbBallast;");
    const qint64 before = QFileInfo(source).size();
    ado::compactDatabase(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source= %1;Jet OLEDB:Database Password=x").arg(source),
                         QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source= %1;Jet OLEDB:Database Password=x").arg(target));
    EXPECT_LT(QFileInfo(target).size(), before);
    {
        auto conn = openJet(target);
        EXPECT_EQ(conn->Execute(QStringLiteral("SELECT COUNT(*) FROM tbArtikel"))->Fields(0).Value().toInt(), 3);
    }
    // The destination must not exist.
    EXPECT_THROW(ado::compactDatabase(jetConnectionString(source), jetConnectionString(target)), platform::Error);

    ado::compactDatabaseFile(source);
    EXPECT_LT(QFileInfo(source).size(), before);
    {
        auto conn = openJet(source);
        EXPECT_THROW(ado::compactDatabaseFile(source), platform::Error);   // in use
    }
    EXPECT_EQ(filesIn(env.root()), (QStringList{QStringLiteral("Order.mdb"), QStringLiteral("OrderTemp.mdb")}));
}

// The compaction at every start leaves the database as shared as it was: its permissions, its
// group and (as root, where a start under sudo compacts the shop user's database) its owner.
TEST_F(DatabaseFileTest, CompactionKeepsPermissionsGroupAndOwner)
{
    const uid_t me = ::geteuid();
    const gid_t myGroup = ::getegid();
    const vyxtest::FileOwnership cases[] = {
        {me, myGroup, 0600},
        {me, myGroup, 0640},
        {65534, 100, 0660}, // the shop user's, shared with the group "users"
    };
    const QString path = env.path(QStringLiteral("dbVyxKasse50.mdb"));
    makeDatabase(path, ArtikelSchema);
    for (const vyxtest::FileOwnership &before : cases) {
        if ((before.uid != me || before.gid != myGroup) && me != 0)
            continue;
        SCOPED_TRACE(testing::PrintToString(before));
        ASSERT_TRUE(vyxtest::setOwnership(path, before));
        ado::compactDatabaseFile(path);
        EXPECT_EQ(vyxtest::ownershipOf(path), before);
        EXPECT_EQ(openJet(path)->Execute(QStringLiteral("SELECT COUNT(*) FROM tbArtikel"))->Fields(0).Value().toInt(), 3);
        EXPECT_EQ(filesIn(env.root()), QStringList{QStringLiteral("dbVyxKasse50.mdb")});
    }
}

// The compacted copy is the whole database too: under a permissive umask it is readable by
// its owner alone from its first byte until it replaces the database with the database's own
// permissions, and a copy left by a killed compaction is no obstacle.
TEST_F(DatabaseFileTest, TheCompactedCopyIsPrivateUntilItReplacesTheDatabase)
{
    const QString path = env.path(QStringLiteral("dbVyxKasse50.mdb"));
    makeDatabase(path, ArtikelSchema);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0660), 0);
    QFile leftover(path + QStringLiteral(".compact"));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly) && leftover.write("half a copy") > 0);
    leftover.close();
    std::vector<mode_t> seen;
    platform::file::Internal::ObserveTemporaryForTesting([&seen](const QString &copy) {
        struct stat st{};
        seen.push_back(::stat(QFile::encodeName(copy).constData(), &st) == 0 ? st.st_mode & 07777 : 07777);
    });
    const mode_t umaskBefore = ::umask(0);
    ado::compactDatabaseFile(path);
    ::umask(umaskBefore);
    platform::file::Internal::ObserveTemporaryForTesting({});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen.front() & 077, 0u) << std::oct << seen.front();
    struct stat after{};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0660u) << std::oct << (after.st_mode & 07777);
    EXPECT_EQ(openJet(path)->Execute(QStringLiteral("SELECT COUNT(*) FROM tbArtikel"))->Fields(0).Value().toInt(), 3);
    EXPECT_EQ(filesIn(env.root()), QStringList{QStringLiteral("dbVyxKasse50.mdb")});
}

// A compacted copy that does not reach the disk never replaces the database: SQLite leaves
// its copy unflushed, and a crash after the rename would leave half a database. The database
// stays byte for byte and no copy is left behind.
TEST_F(DatabaseFileTest, ACompactionThatCannotReachTheDiskKeepsTheDatabase)
{
    const QString source = env.path(QStringLiteral("Order.mdb"));
    makeDatabase(source, ArtikelSchema);
    const auto bytes = [&source] {
        QFile file(source);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    };
    openJet(source)->Close(); // the first open turns the journal mode to WAL in the file's header
    const QByteArray before = bytes();
    platform::file::Internal::FailNextForTesting(platform::file::Internal::Step::Flush, EIO);
    EXPECT_THROW(ado::compactDatabaseFile(source), platform::Error);
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(filesIn(env.root()), QStringList{QStringLiteral("Order.mdb")});
}

// A database on a full disk: the register's DEP opened there says that the disk is full, not
// "disk I/O error", and names the file; so does a write that finds no room.
TEST_F(DatabaseFileTest, AFullDiskIsNamedAsSuchWhenADatabaseOpensOrWrites)
{
    vyxtest::FullDisk disk;
    const QString dep = disk.path(QStringLiteral("dbDEP_K1.mdb"));
    const QString main = disk.path(QStringLiteral("dbVyxKasse50.mdb"));
    makeDatabase(dep, ArtikelSchema);
    makeDatabase(main, ArtikelSchema);
    openJet(dep)->Close(); // in WAL mode, as the program leaves its databases
    auto open = openJet(main);
    const QString full = QStringLiteral("Datenträger voll: ");
    disk.fill();

    QString opening;
    try {
        openJet(dep);
    } catch (const platform::Error &e) {
        opening = e.description();
    }
    QString writing;
    try {
        for (int i = 0; i < 2000; ++i)
            open->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, Bezeichnung) VALUES (?, ?)"),
                          {QString::number(i), QString(200, u'x')});
    } catch (const platform::Error &e) {
        writing = e.description();
    }
    disk.release();
    EXPECT_TRUE(opening.startsWith(QStringLiteral("Die Datei '%1' kann nicht geöffnet werden: %2%1 (").arg(dep, full)))
        << opening.toStdString() << " (made full by " << disk.how().toStdString() << ")";
    EXPECT_TRUE(writing.startsWith(QStringLiteral("Die Datenbank kann nicht geschrieben werden: %1%2 (").arg(full, main)))
        << writing.toStdString();
    EXPECT_FALSE(opening.contains(QStringLiteral("disk I/O error")));
}

// On a share whose locks stay on this machine no lock keeps another station out: a database
// there is neither opened nor held, and the reason says why.
TEST_F(DatabaseFileTest, ADatabaseOnAShareWhoseLocksStayLocalIsRefusedWithTheReason)
{
    const QString path = env.path(QStringLiteral("Laden/Order.mdb"));
    ASSERT_TRUE(QDir().mkpath(env.path(QStringLiteral("Laden"))));
    ado::createDatabase(path, QStringLiteral("CREATE TABLE tbBuchung (ID LONG);"));
    const QString share = QFileInfo(path).absolutePath();
    platform::file::Internal::JudgeLocksForTesting([share](const QString &folder) -> std::optional<bool> {
        return QDir::cleanPath(folder) == QDir::cleanPath(share) ? std::optional<bool>(false) : std::nullopt;
    });
    const auto judged = qScopeGuard([] { platform::file::Internal::JudgeLocksForTesting({}); });
    try {
        openJet(path);
        ADD_FAILURE() << "opened";
    } catch (const platform::Error &e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("gelten nur auf diesem Rechner"))) << e.what();
    }
    ado::ClosedHold hold;
    QString inUse;
    QString reason;
    EXPECT_FALSE(hold.hold({path}, &inUse, &reason));
    EXPECT_TRUE(inUse.isEmpty());
    EXPECT_TRUE(reason.contains(QStringLiteral("gelten nur auf diesem Rechner"))) << reason.toStdString();
    EXPECT_FALSE(QFileInfo::exists(ado::lockFilePath(path)));
}

} // namespace
