/*
 * Checks reading in one consistent state: ForwardReader walks a result row by row,
 * ReadSnapshotGuard holds its connection to one state of the data, and TransactionGuard writes
 * within that snapshot. Each test has two connections to the same file, conn for the reads under
 * test and other for a second station's view. The tests count rows on both sides to tell what is
 * visible to whom. A snapshot has to begin outside a transaction and can end only once
 * transactions opened inside it are finished.
 */
#include "AdoTestSupport.h"

#include <AdoConstants.h>
#include <Connection.h>
#include <Error.h>
#include <Field.h>
#include <ForwardReader.h>
#include <ReadSnapshotGuard.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <TestEnvironment.h>

#include <QFileInfo>

#include <gtest/gtest.h>

using adotest::errorNumberOf;
using ado::Variant;

namespace {

const QString &sqliteOdbcDriver()
{
    static const QString path = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so");
    return path;
}

// The article table of the other tests, read through the forward reader and kept in one
// state by the read snapshot, on the embedded database and over ODBC.
class ReadSnapshotTest : public vyxtest::TempFolderTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        path = env.path(QStringLiteral("dbVyxKasse50.mdb"));
        adotest::makeDatabase(path, adotest::ArtikelSchema);
        if (GetParam()) {
            if (!QFileInfo::exists(sqliteOdbcDriver()))
                GTEST_SKIP() << "SQLite ODBC driver not installed";
            conn = std::make_shared<ado::Connection>();
            conn->Open(QStringLiteral("Driver=%1;Database=%2;").arg(sqliteOdbcDriver(), path));
        } else {
            conn = adotest::openJet(path);
        }
        // This one is embedded in both runs, so in the Odbc run the two connections reach the same
        // file through different backends. After a skip it stays null.
        other = adotest::openJet(path);
    }

    qint64 count(ado::Connection &connection)
    {
        return connection.Execute(QStringLiteral("SELECT COUNT(*) FROM tbArtikel"))->Fields(0).Value().toLongLong();
    }

    // Bound parameters carry the values, so the EAN needs no quoting. Each caller passes a new EAN
    // and then expects the count to rise by one.
    void insertOn(ado::Connection &connection, const QString &ean)
    {
        connection.Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, Bezeichnung) VALUES (?, ?)"),
                           {ean, QStringLiteral("neu")});
    }

    QString path;
    std::shared_ptr<ado::Connection> conn;
    std::shared_ptr<ado::Connection> other;
};

TEST_P(ReadSnapshotTest, ForwardReaderGivesTheRecordsetsValuesRowByRow)
{
    // The alias replaces the column's name: Nummer is column 0 and EAN is no longer found, giving
    // -1. IsGesperrt is the sixth column, hence index 5, and the lookup ignores case.
    const QString sql = QStringLiteral("SELECT EAN AS Nummer, Bezeichnung, VKPreis, EKPreis, Bestand, IsGesperrt, "
                                       "ErfDatum FROM tbArtikel WHERE VKPreis > ? ORDER BY EAN");
    ado::Recordset expected;
    // A static recordset over the same statement and parameter serves as the reference, moved in
    // step with the reader.
    expected.Open(sql, conn, ado::adOpenStatic, ado::adLockReadOnly, {Variant(1.0)});
    ado::ForwardReader reader(conn, sql, {Variant(1.0)});
    ASSERT_EQ(reader.columnCount(), expected.Fields().Count());
    EXPECT_EQ(reader.name(0), QStringLiteral("Nummer"));
    EXPECT_EQ(reader.indexOf(u"isgesperrt"), 5);
    EXPECT_EQ(reader.indexOf(u"EAN"), -1);
    long rows = 0;
    while (!reader.Eof()) {
        ASSERT_FALSE(expected.Eof());
        // Positions count from 1, so the counter is raised before the comparison. Past the last
        // row the position is -3.
        EXPECT_EQ(reader.AbsolutePosition(), ++rows);
        for (int c = 0; c < reader.columnCount(); ++c)
            EXPECT_EQ(reader.value(c), expected.Fields(c).Value()) << reader.name(c).toStdString();
        // Other statements of the connection run while the reader stands on a row.
        EXPECT_EQ(count(*conn), 3);
        reader.MoveNext();
        expected.MoveNext();
    }
    EXPECT_TRUE(expected.Eof());
    // The table has three articles, as the count inside the loop shows, and two of them cost more
    // than 1.0.
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(reader.AbsolutePosition(), -3);
    EXPECT_EQ(errorNumberOf([&] { reader.MoveNext(); }), ado::ErrorNumber::NoCurrentRecord);
    EXPECT_EQ(errorNumberOf([&] { reader.value(0); }), ado::ErrorNumber::NoCurrentRecord);
    // A statement that cannot run fails in the constructor already, before a row is asked for.
    EXPECT_NE(errorNumberOf([&] { ado::ForwardReader(conn, QStringLiteral("SELECT * FROM tbFehlt")); }), 0);
}

TEST_P(ReadSnapshotTest, ReadsInsideTheSnapshotMissWhatOthersCommitMeanwhile)
{
    {
        ado::ReadSnapshotGuard snapshot(*conn);
        // The reader is opened before the insert and read to its end after it, so its three rows
        // prove the snapshot holds across a walk already begun.
        ado::ForwardReader reader(conn, QStringLiteral("SELECT EAN FROM tbArtikel ORDER BY EAN"));
        // Another station books while the first rows are read; it is not kept waiting.
        insertOn(*other, QStringLiteral("4004"));
        EXPECT_EQ(count(*other), 4);
        EXPECT_EQ(count(*conn), 3);
        long rows = 0;
        for (; !reader.Eof(); reader.MoveNext())
            ++rows;
        EXPECT_EQ(rows, 3);
        EXPECT_EQ(count(*conn), 3);
        // An explicit end() lets an error reach the caller here. The destructor still runs at the
        // closing brace and has to cope with a snapshot already ended.
        snapshot.end();
    }
    // Once the snapshot is over, the same connection sees the other's insert: 3 + 1 = 4.
    EXPECT_EQ(count(*conn), 4);
}

TEST_P(ReadSnapshotTest, AWriteOnTheSameConnectionMeanwhileIsKept)
{
    {
        ado::ReadSnapshotGuard snapshot(*conn);
        {
            // A transaction may be opened inside the snapshot on the same connection. Its commit
            // must outlast the snapshot, which other confirms below.
            ado::TransactionGuard booking(*conn);
            insertOn(*conn, QStringLiteral("4005"));
            booking.commit();
        }
        {
            // Without commit() the guard's destructor rolls the insert back, so 4006 vanishes
            // while 4005 stays: 3 + 1 = 4.
            ado::TransactionGuard cancelled(*conn);
            insertOn(*conn, QStringLiteral("4006"));
        }
        EXPECT_EQ(count(*conn), 4);
        // Left by the destructor, which commits as end() does.
    }
    EXPECT_EQ(conn->transactionLevel(), 0);
    EXPECT_EQ(count(*other), 4);
    EXPECT_EQ(other->Execute(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE EAN = '4006'"))
                  ->Fields(0)
                  .Value()
                  .toLongLong(),
              0);
}

TEST_P(ReadSnapshotTest, RefusesToBeginInsideAnOpenTransaction)
{
    conn->BeginTrans();
    // The constructor throws, so no destructor runs for this guard. Level 1 afterwards shows the
    // refusal left the outer transaction alone.
    EXPECT_EQ(errorNumberOf([&] { ado::ReadSnapshotGuard snapshot(*conn); }), ado::ErrorNumber::OperationNotAllowed);
    EXPECT_EQ(conn->transactionLevel(), 1);
    conn->RollbackTrans();

    // A transaction still open inside the snapshot keeps it from ending.
    ado::ReadSnapshotGuard snapshot(*conn);
    conn->BeginTrans();
    // A refused end() leaves the snapshot in force, so the second call succeeds once the inner
    // transaction is committed.
    EXPECT_EQ(errorNumberOf([&] { snapshot.end(); }), ado::ErrorNumber::OperationNotAllowed);
    conn->CommitTrans();
    snapshot.end();
    EXPECT_EQ(conn->transactionLevel(), 0);
}

TEST_P(ReadSnapshotTest, AReaderFailsOnceItsConnectionIsClosed)
{
    ado::ForwardReader reader(conn, QStringLiteral("SELECT EAN FROM tbArtikel ORDER BY EAN"));
    ASSERT_FALSE(reader.Eof());
    conn->Close();
    if (GetParam()) {
        // Over ODBC the rows were fetched before the first one was handed out.
        reader.MoveNext();
        // The reader stood on 4001 when the connection closed, so one step leads to 4002.
        EXPECT_EQ(reader.value(0), Variant("4002"));
    } else {
        EXPECT_EQ(errorNumberOf([&] { reader.MoveNext(); }), ado::ErrorNumber::ObjectClosed);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ReadSnapshotTest, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Odbc" : "Sqlite"; });

} // namespace
