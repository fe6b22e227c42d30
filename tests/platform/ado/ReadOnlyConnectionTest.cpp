/*
 * Runs two tests against a connection opened with Mode=Read, once on the embedded database and
 * once through the SQLite ODBC driver. SetUp builds a fresh file and opens the connection on it.
 * The first test tries writes by statement and by recordset and compares hashes of the file; the
 * second has a separate embedded connection insert while the read-only one is inside a
 * transaction. The bool test parameter picks the backend, true meaning ODBC.
 */
#include "AdoTestSupport.h"

#include <AdoConstants.h>
#include <Connection.h>
#include <Errors.h>
#include <Field.h>
#include <Recordset.h>

#include <TestEnvironment.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using adotest::errorNumberOf;

namespace {

const QString &sqliteOdbcDriver()
{
    static const QString path = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so");
    return path;
}

// A file that cannot be opened gives an empty array, which no real digest equals, as SHA-256
// yields 32 bytes even for an empty file.
QByteArray hashOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// A connection opened with "Mode=Read", on the embedded database and over ODBC.
class ReadOnlyConnectionTest : public vyxtest::TempFolderTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        path = env.path(QStringLiteral("dbVyxKasse50.mdb"));
        // Table and rows must be in place before conn opens, since it could not create them
        // itself.
        adotest::makeDatabase(path, adotest::ArtikelSchema);
        conn = std::make_shared<ado::Connection>();
        if (GetParam()) {
            // GTEST_SKIP returns from SetUp with conn built but not open, and the test body does
            // not run.
            if (!QFileInfo::exists(sqliteOdbcDriver()))
                GTEST_SKIP() << "SQLite ODBC driver not installed";
            conn->Open(QStringLiteral("Driver=%1;Database=%2;Mode=Read;").arg(sqliteOdbcDriver(), path));
        } else {
            conn->Open(adotest::jetConnectionString(path) + QStringLiteral(";Mode=Read"));
        }
    }

    qint64 count(ado::Connection &connection)
    {
        return connection.Execute(QStringLiteral("SELECT COUNT(*) FROM tbArtikel"))->Fields(0).Value().toLongLong();
    }

    QString path;
    std::shared_ptr<ado::Connection> conn;
};

TEST_P(ReadOnlyConnectionTest, RefusesEveryWriteAndLeavesTheFileAsItWas)
{
    EXPECT_TRUE(conn->isReadOnly());
    const QByteArray before = hashOf(path);
    const qint64 rows = count(*conn);
    for (const char *sql : {"INSERT INTO tbArtikel (EAN, Bezeichnung) VALUES ('4000000000024', 'neu')",
                            "DELETE FROM tbArtikel", "UPDATE tbArtikel SET Bezeichnung='x'",
                            "CREATE TABLE tbNeu (ID LONG)", "ALTER TABLE tbArtikel ADD Neu LONG",
                            "DROP TABLE tbArtikel"}) {
        SCOPED_TRACE(sql);
        // Data and schema statements must fail with the same number on both backends, so callers
        // need just one check.
        EXPECT_EQ(errorNumberOf([&] { conn->Execute(QString::fromLatin1(sql)); }), ado::ErrorNumber::ReadOnlyDatabase);
    }
    // A recordset opened for changes on it cannot store one either.
    ado::Recordset articles;
    articles.Open(QStringLiteral("SELECT * FROM tbArtikel"), conn, ado::adOpenDynamic, ado::adLockOptimistic);
    // The assignment itself is accepted. The refusal comes from Update, which leaves the edit
    // pending until CancelUpdate drops it.
    articles.Fields(QStringLiteral("Bezeichnung")) = QStringLiteral("geändert");
    EXPECT_EQ(errorNumberOf([&] { articles.Update(); }), ado::ErrorNumber::ReadOnlyDatabase);
    articles.CancelUpdate();
    EXPECT_EQ(count(*conn), rows);
    // Closing comes before the second hash, so a write made while closing would show too.
    conn->Close();
    EXPECT_EQ(hashOf(path), before);
    // Cutting three characters keeps the dot, so dbVyxKasse50.mdb becomes dbVyxKasse50.ldb, the
    // name of Jet's lock file.
    EXPECT_FALSE(QFileInfo::exists(path.chopped(3) + QStringLiteral("ldb")));
}

TEST_P(ReadOnlyConnectionTest, ItsTransactionReadsOneStateWhileAnotherConnectionWrites)
{
    auto writer = adotest::openJet(path);
    const qint64 rows = count(*conn);
    conn->BeginTrans();
    // Reading before the insert fixes the transaction's state, whether it is taken at BeginTrans
    // or at the first SELECT.
    EXPECT_EQ(count(*conn), rows);
    writer->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, Bezeichnung) VALUES ('4000000000024', 'neu')"));
    EXPECT_EQ(count(*writer), rows + 1);
    EXPECT_EQ(count(*conn), rows);
    conn->CommitTrans();
    EXPECT_EQ(count(*conn), rows + 1);
}

INSTANTIATE_TEST_SUITE_P(SqliteAndOdbc, ReadOnlyConnectionTest, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Odbc" : "Sqlite"; });

} // namespace
