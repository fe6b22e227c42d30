#include "AdoTestSupport.h"

#include <Connection.h>
#include <DatabaseFile.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>

#include <TestEnvironment.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>

// Two processes on one database file. The test program starts itself again as the other
// process: ChildProcess.Run does the child's part when the environment asks for it.

namespace {

constexpr char ModeVariable[] = "VYX_ADO_CHILD";
constexpr char DatabaseVariable[] = "VYX_ADO_CHILD_DB";
constexpr char SharedVariable[] = "VYX_ADO_CHILD_SHARED";

void tellParent()
{
    std::fputs("READY\n", stdout);
    std::fflush(stdout);
}

TEST(ChildProcess, Run)
{
    const QString mode = qEnvironmentVariable(ModeVariable);
    if (mode.isEmpty())
        GTEST_SKIP() << "only runs as the second process of ProcessTest";
    if (qEnvironmentVariableIsSet(SharedVariable))
        ado::Internal::ShareDatabaseFilesForTesting(true);
    if (mode == u"compact") {
        // The start's compaction: it says once it holds the database, and copies when the
        // parent says "GO".
        ado::Internal::SetCompactionProbeForTesting([](const QString &) {
            std::fputs("COMPACTING\n", stdout);
            std::fflush(stdout);
            char line[16] = {};
            if (!std::fgets(line, sizeof line, stdin) || std::strncmp(line, "GO", 2) != 0)
                std::abort();
        });
        ado::compactDatabaseFile(qEnvironmentVariable(DatabaseVariable));
        std::fputs("COMPACTED\n", stdout);
        std::fflush(stdout);
        return;
    }
    auto conn = adotest::openJet(qEnvironmentVariable(DatabaseVariable));
    if (mode == u"insert") {
        // 10,000 inserts in one transaction, killed before the commit.
        conn->BeginTrans();
        for (int i = 0; i < 10000; ++i) {
            conn->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, Text) VALUES (?, ?)"),
                          {i, QStringLiteral("Zeile %1").arg(i)});
            if (i == 5000)
                tellParent();
        }
        QThread::sleep(60);
    } else if (mode == u"hold") {
        // Holds its write transaction until the parent says "COMMIT" on the standard input.
        conn->BeginTrans();
        conn->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, Text) VALUES (1, 'Kind')"));
        tellParent();
        char line[16] = {};
        if (!std::fgets(line, sizeof line, stdin) || std::strncmp(line, "COMMIT", 6) != 0) {
            conn->RollbackTrans();
            FAIL() << "the parent never said COMMIT";
        }
        conn->CommitTrans();
    }
}

class ProcessTest : public vyxtest::TempFolderTest
{
protected:
    void SetUp() override
    {
        path = env.path(QStringLiteral("dbVyxKasse50.mdb"));
        adotest::makeDatabase(path, "PRAGMA journal_mode=WAL; "
                                    "CREATE TABLE tbBuchung (BuchungID INTEGER PRIMARY KEY AUTOINCREMENT, "
                                    "BelegNr LONG, Text VARCHAR(50));");
    }

    void TearDown() override
    {
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            child.waitForFinished(5000);
        }
        ado::Internal::ShareDatabaseFilesForTesting(false);
    }

    // shared: the child and this process stand in for two stations of a server database.
    void startChild(const char *mode, bool shared = false, const QByteArray &ready = "READY")
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (shared) {
            environment.insert(QString::fromLatin1(SharedVariable), QStringLiteral("1"));
            ado::Internal::ShareDatabaseFilesForTesting(true);
        }
        environment.insert(QString::fromLatin1(ModeVariable), QString::fromLatin1(mode));
        environment.insert(QString::fromLatin1(DatabaseVariable), path);
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ChildProcess.Run")});
        ASSERT_TRUE(child.waitForStarted(10000));
        QByteArray output;
        QElapsedTimer waited;
        waited.start();
        while (!output.contains(ready) && waited.elapsed() < 120000) {
            child.waitForReadyRead(1000);
            output += child.readAllStandardOutput();
            ASSERT_NE(child.state(), QProcess::NotRunning) << output.toStdString()
                                                           << child.readAllStandardError().toStdString();
        }
        ASSERT_TRUE(output.contains(ready)) << output.toStdString();
    }

    static QString rawScalar(const QString &file, const char *sql)
    {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        QString result;
        if (sqlite3_step(stmt) == SQLITE_ROW)
            result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return result;
    }

    QString path;
    QProcess child;
};

TEST_F(ProcessTest, KilledWriterLeavesAnIntactDatabaseWithoutItsRowsAndAStaleLock)
{
    startChild("insert");
    EXPECT_TRUE(ado::isInUse(path));
    child.kill();
    ASSERT_TRUE(child.waitForFinished(10000));

    EXPECT_TRUE(QFileInfo::exists(ado::lockFilePath(path))) << "a killed process cannot remove its lock file";
    EXPECT_FALSE(ado::isInUse(path)) << "but nobody holds it any more";
    EXPECT_EQ(rawScalar(path, "PRAGMA integrity_check"), QStringLiteral("ok"));
    EXPECT_EQ(rawScalar(path, "SELECT COUNT(*) FROM tbBuchung"), QStringLiteral("0"));
    auto conn = adotest::openJet(path);
    conn->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr) VALUES (1)"));
    EXPECT_EQ(conn->Execute(QStringLiteral("SELECT COUNT(*) FROM tbBuchung"))->Fields(0).Value().toInt(), 1);
}

TEST_F(ProcessTest, ASecondProgramIsRefusedNamingTheHolderAndTouchesNothingOfIt)
{
    startChild("hold");
    try {
        adotest::openJet(path);
        ADD_FAILURE() << "a second program opened the database";
    } catch (const platform::Error &e) {
        EXPECT_EQ(e.number(), 3045);
        EXPECT_EQ(e.description(),
                  QStringLiteral("Die Datenbank '%1' ist bereits geöffnet (von %2).").arg(path, ado::lockHolders(path)));
        EXPECT_FALSE(ado::lockHolders(path).isEmpty());
    }
    EXPECT_TRUE(ado::isInUse(path));
    // The holder's transaction is its own to end.
    child.write("COMMIT\n");
    ASSERT_TRUE(child.waitForBytesWritten(60000));
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(ado::lockFilePath(path)));
    auto conn = adotest::openJet(path);
    EXPECT_EQ(conn->Execute(QStringLiteral("SELECT Text FROM tbBuchung"))->Fields(0).Value().toString(), "Kind");
}

// A lock file grown by a megabyte of holders' lines that no program wrote (a member of the group
// appended them): the refusal reads no more than a lock file holds and names the holder with at
// most twenty in all.
TEST_F(ProcessTest, ARefusalNamesAtMostTwentyHoldersOfAGrownLockFile)
{
    startChild("hold");
    const QString holder = ado::lockHolders(path);
    ASSERT_FALSE(holder.isEmpty());
    {
        QFile lock(ado::lockFilePath(path));
        ASSERT_TRUE(lock.open(QIODevice::Append));
        QByteArray lines;
        for (int i = 0; lines.size() < 1024 * 1024; ++i)
            lines += "fremd-pc-" + QByteArray::number(i) + "\tkasse" + QByteArray::number(i) + "\t" + QByteArray::number(i) + '\n';
        ASSERT_EQ(lock.write(lines), lines.size());
    }
    QString named;
    try {
        adotest::openJet(path);
        ADD_FAILURE() << "a second program opened the database";
    } catch (const platform::Error &e) {
        EXPECT_EQ(e.number(), 3045);
        named = e.description();
    }
    const QString prefix = QStringLiteral("Die Datenbank '%1' ist bereits geöffnet (von %2, ").arg(path, holder);
    EXPECT_TRUE(named.startsWith(prefix)) << named.toStdString();
    EXPECT_TRUE(named.endsWith(QStringLiteral(" und weitere)."))) << named.toStdString();
    EXPECT_EQ(named.count(QStringLiteral(" auf ")), 20) << named.toStdString();
    child.write("COMMIT\n");
    ASSERT_TRUE(child.waitForBytesWritten(60000));
    ASSERT_TRUE(child.waitForFinished(60000));
}

// Two stations of a server database, stood in for by two processes on one file.
TEST_F(ProcessTest, SecondWriterWaitsInsteadOfFailing)
{
    startChild("hold", true);
    auto conn = adotest::openJet(path);
    // A reader is never blocked by the writer.
    EXPECT_EQ(conn->Execute(QStringLiteral("SELECT COUNT(*) FROM tbBuchung"))->Fields(0).Value().toInt(), 0);

    // The second writer on a thread of its own, with its own connection.
    std::promise<void> started;
    std::future<void> startedSeen = started.get_future();
    std::future<QString> inserted = std::async(std::launch::async, [this, &started] {
        try {
            auto second = adotest::openJet(path);
            started.set_value();
            second->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, Text) VALUES (2, 'Eltern')"));
            return QString();
        } catch (const platform::Error &e) {
            return e.description();
        }
    });
    ASSERT_EQ(startedSeen.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    // It cannot finish while the other process holds its transaction: it waits, and does not fail.
    EXPECT_EQ(inserted.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout)
        << "the insert ended while the other writer held its transaction";
    child.write("COMMIT\n");
    ASSERT_TRUE(child.waitForBytesWritten(60000));
    EXPECT_EQ(inserted.get().toStdString(), "") << "the insert failed instead of waiting";
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_EQ(conn->Execute(QStringLiteral("SELECT COUNT(*) FROM tbBuchung"))->Fields(0).Value().toInt(), 2);
}

// The start's compaction of a large database in one process, a program in another opening
// it and booking row after row from the moment the compaction says it holds the file: every
// row is refused or in the compacted database, and the database is whole.
TEST_F(ProcessTest, AProgramOpeningADatabaseWhileItIsCompactedIsRefusedOrBooksIntoTheNewFile)
{
    {
        auto conn = adotest::openJet(path);
        conn->BeginTrans();
        const QString text(400, QLatin1Char('x'));
        for (int i = 0; i < 20000; ++i)
            conn->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, Text) VALUES (?, ?)"), {i, text.left(50)});
        conn->CommitTrans();
        conn->Execute(QStringLiteral("DELETE FROM tbBuchung WHERE BelegNr % 2 = 0"));
        conn->Close();
    }
    startChild("compact", false, "COMPACTING");

    // Refused while the compaction holds it, naming nobody it does not know.
    const auto book = [this](int number) {
        try {
            auto conn = adotest::openJet(path);
            conn->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, Text) VALUES (?, 'Zweites Programm')"), {number});
            return true;
        } catch (const platform::Error &e) {
            EXPECT_TRUE(e.number() == 3045) << e.description().toStdString();
            return false;
        }
    };
    EXPECT_FALSE(book(-1));
    child.write("GO\n");
    ASSERT_TRUE(child.waitForBytesWritten(60000));
    QList<int> booked;
    int refused = 1;
    for (int number = 1000000; child.state() != QProcess::NotRunning || booked.isEmpty(); ++number) {
        if (book(number))
            booked << number;
        else
            ++refused;
        child.waitForFinished(0);
    }
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_TRUE(child.readAllStandardOutput().contains("COMPACTED"));

    EXPECT_EQ(rawScalar(path, "PRAGMA integrity_check"), QStringLiteral("ok"));
    EXPECT_EQ(rawScalar(path, "SELECT COUNT(*) FROM tbBuchung WHERE BelegNr < 1000000"), QStringLiteral("10000"));
    EXPECT_EQ(rawScalar(path, "SELECT COUNT(*) FROM tbBuchung WHERE BelegNr >= 1000000"), QString::number(booked.size()))
        << "every row the second program was told booked is there";
    EXPECT_EQ(rawScalar(path, "SELECT COUNT(*) FROM tbBuchung WHERE BelegNr = -1"), QStringLiteral("0"));
    EXPECT_GE(refused, 1);
}

} // namespace
