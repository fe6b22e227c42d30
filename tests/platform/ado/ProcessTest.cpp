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
    }

    void startChild(const char *mode)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(ModeVariable), QString::fromLatin1(mode));
        environment.insert(QString::fromLatin1(DatabaseVariable), path);
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ChildProcess.Run")});
        ASSERT_TRUE(child.waitForStarted(10000));
        QByteArray output;
        QElapsedTimer waited;
        waited.start();
        while (!output.contains("READY") && waited.elapsed() < 120000) {
            child.waitForReadyRead(1000);
            output += child.readAllStandardOutput();
            ASSERT_NE(child.state(), QProcess::NotRunning) << output.toStdString()
                                                           << child.readAllStandardError().toStdString();
        }
        ASSERT_TRUE(output.contains("READY")) << output.toStdString();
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

TEST_F(ProcessTest, SecondWriterWaitsInsteadOfFailing)
{
    startChild("hold");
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

} // namespace
