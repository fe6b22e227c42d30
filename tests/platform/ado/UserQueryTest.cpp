/*
 * Opens report statements through OpenUserQuery and checks that writing ones are refused, reading
 * ones give a read-only recordset, and the connection can still write afterwards. Each test runs
 * once per path on a newly built database, which SetUp opens either directly or through the ODBC
 * driver. Tests mostly go through run(), which turns a thrown error into a value, and then through
 * expectUnchanged(), which compares the database with counts taken earlier.
 */
#include "AdoTestSupport.h"

#include <AdoConstants.h>
#include <Connection.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>

#include <TestEnvironment.h>

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const QString OdbcDriver = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so");
// Compared word for word. It is the whole message on the SQLite path; the ODBC path may add a
// second line naming the word.
const QString Refused = QStringLiteral("Ein Bericht darf die Datenbank nicht verändern.");

enum class Path { Sqlite, Odbc };

// A user's statement on both ways to the database: the SQLite file the program opens itself and
// the ODBC path, where the text reaches the server unchanged.
class UserQueryTest : public vyxtest::TempFolderTest, public ::testing::WithParamInterface<Path>
{
protected:
    void SetUp() override
    {
        path = env.path(QStringLiteral("daten.db"));
        adotest::makeDatabase(path, adotest::ArtikelSchema);
        if (GetParam() == Path::Sqlite) {
            conn = adotest::openJet(path);
            // Returns before the driver setting is touched, so previousDriver stays empty and
            // TearDown leaves the setting alone.
            return;
        }
        if (!QFileInfo::exists(OdbcDriver))
            GTEST_SKIP() << "SQLite ODBC driver not installed";
        previousDriver = ado::Connection::sqlServerDriver();
        ado::Connection::setSqlServerDriver(OdbcDriver);
        conn = std::make_shared<ado::Connection>();
        conn->Open(QStringLiteral("Driver={SQL Server};Server=localhost;Database=%1;Uid=kasse;Pwd=x;").arg(path));
    }

    void TearDown() override
    {
        // TearDown also runs when SetUp skipped the test; the name is empty then and there is
        // nothing to put back.
        if (!previousDriver.isEmpty())
            ado::Connection::setSqlServerDriver(previousDriver);
    }

    long scalar(const QString &sql) { return conn->Execute(sql)->Fields(0).Value().toInt(); }
    long articles() { return scalar(QStringLiteral("SELECT COUNT(*) FROM tbArtikel")); }
    // Counts every schema entry, indexes included, so a table created by SELECT INTO would show.
    // It works on both paths because the ODBC driver opens an SQLite file as well.
    long tables() { return scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")); }

    // The error the run gives; an empty description when it runs.
    platform::Error run(const QString &sql, ado::Recordset &rs)
    {
        try {
            rs.OpenUserQuery(sql, conn);
        } catch (const platform::Error &e) {
            return e;
        }
        return platform::Error(0, QString(), QString());
    }

    void expectUnchanged(long articlesBefore, long tablesBefore)
    {
        EXPECT_EQ(articles(), articlesBefore);
        EXPECT_EQ(tables(), tablesBefore);
        EXPECT_EQ(conn->Execute(QStringLiteral("PRAGMA integrity_check"))->Fields(0).Value().toString(),
                  QStringLiteral("ok"));
        // The connection writes again afterwards.
        qint64 changed = 0;
        // Sets each value to itself: the data stays as it was, yet SQLite counts every row as
        // changed. With 3 articles, changed must be 3, which shows that no read-only state was
        // left on the connection.
        conn->Execute(QStringLiteral("UPDATE tbArtikel SET Bestand = Bestand"), {}, &changed);
        EXPECT_EQ(changed, articlesBefore);
    }

    QString path;
    QString previousDriver;
    std::shared_ptr<ado::Connection> conn;
};

TEST_P(UserQueryTest, StatementsThatWouldWriteAreRefusedBeforeTheyRun)
{
    struct Case
    {
        const char *sql;
        // Null where the ODBC path gives the refusal without naming a word.
        const char *word;   // the second line on the ODBC path
    };
    // Besides plain writes, the cases hide the write behind a first SELECT, a comment or a WITH
    // clause. SELECT INTO starts like a reading statement, and on the ODBC path the message names
    // its INTO.
    const Case cases[] = {
        {"DELETE FROM tbArtikel", nullptr},
        {"UPDATE tbArtikel SET Bestand = 0", nullptr},
        {"SELECT 1; DELETE FROM tbArtikel", nullptr},
        {"SELECT 1;\n-- Ende\nDELETE FROM tbArtikel;", nullptr},
        {"SELECT * INTO tbKopie FROM tbArtikel", "INTO"},
        {"  /* vorne */ INSERT INTO tbArtikel (EAN) VALUES ('9')", nullptr},
        {"WITH a AS (SELECT 1) DELETE FROM tbArtikel", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        // Counted anew for each case, so a case that did change something does not make the
        // following ones fail too.
        const long before = articles();
        const long tablesBefore = tables();
        ado::Recordset rs;
        const platform::Error e = run(QString::fromUtf8(c.sql), rs);
        EXPECT_EQ(e.number(), ado::ErrorNumber::ReadOnlyDatabase);
        QString expected = Refused;
        if (GetParam() == Path::Odbc && c.word)
            expected += QStringLiteral("\nDas Wort '%1' ist in einem Bericht nicht erlaubt.").arg(QString::fromUtf8(c.word));
        EXPECT_EQ(e.description(), expected);
        EXPECT_EQ(rs.State(), ado::adStateClosed);
        expectUnchanged(before, tablesBefore);
    }
}

TEST_P(UserQueryTest, ReadingStatementsRunReadOnly)
{
    // Writing words are harmless as a string, a bracketed or quoted name, or inside a comment, and
    // a closing semicolon followed by spaces does not count as a second statement.
    const char *const cases[] = {
        "select Bezeichnung from tbArtikel",
        "SELECT 'Delete' AS Wort, Bezeichnung FROM tbArtikel",
        "SELECT Bestand AS [Update] FROM tbArtikel",
        "SELECT Bestand AS \"Set\" FROM tbArtikel",
        "/* DELETE FROM tbArtikel */ SELECT Bezeichnung FROM tbArtikel -- drop table\n",
        "SELECT Bezeichnung FROM tbArtikel;  ",
    };
    const long count = articles();
    for (const char *sql : cases) {
        SCOPED_TRACE(sql);
        ado::Recordset rs;
        const platform::Error e = run(QString::fromUtf8(sql), rs);
        // ASSERT, because the checks below need an open recordset.
        ASSERT_EQ(e.description(), QString());
        EXPECT_EQ(rs.RecordCount(), count);
        EXPECT_EQ(rs.LockType(), ado::adLockReadOnly);
        // Assignment and Update() share the lambda, so the error may come from either of them.
        EXPECT_EQ(ado::ErrorNumber::NotUpdatable, adotest::errorNumberOf([&] {
                      rs.Fields(0) = "x";
                      rs.Update();
                  }));
        // Drops the refused edit before Requery() runs the statement again.
        rs.CancelUpdate();
        rs.Requery();
        EXPECT_EQ(rs.RecordCount(), count);
    }
    expectUnchanged(count, tables());
}

TEST_P(UserQueryTest, AFailingStatementLeavesTheConnectionWriting)
{
    ado::Recordset rs;
    const platform::Error e = run(QStringLiteral("SELECT Gibtsnicht FROM tbArtikel"), rs);
    EXPECT_NE(e.number(), 0);
    // The user must see the real error, here an unknown column, and not the refusal text.
    EXPECT_NE(e.description(), Refused);
    expectUnchanged(3, tables());
}

TEST_P(UserQueryTest, TheCallersTransactionKeepsItsWork)
{
    conn->BeginTrans();
    conn->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, VKPreis) VALUES ('42', 1)"));
    ado::Recordset rs;
    rs.OpenUserQuery(QStringLiteral("SELECT EAN FROM tbArtikel"), conn);
    // The 3 articles of the new database plus the uncommitted one: the query runs inside the
    // caller's transaction, and the commit afterwards still keeps the row.
    EXPECT_EQ(rs.RecordCount(), 4);
    conn->CommitTrans();
    EXPECT_EQ(articles(), 4);
}

TEST_P(UserQueryTest, WordsThatCouldWriteOnTheServerAreRefusedOnTheOdbcPath)
{
    if (GetParam() != Path::Odbc)
        GTEST_SKIP() << "the word list guards the text sent unchanged";
    struct Case
    {
        const char *sql;
        const char *word;
    };
    // SQL Server accepts a further statement without a semicolon, so the words are refused
    // wherever they stand bare. Case does not matter: "exec" is reported as EXEC. The bare alias
    // update is refused here, while [Update] in brackets passes in the test above.
    const Case cases[] = {
        {"SELECT Bezeichnung FROM tbArtikel WAITFOR DELAY '00:00:05'", "WAITFOR"},
        {"select * from openrowset('x', 'y')", "OPENROWSET"},
        {"SELECT 1 AS a exec sp_who", "EXEC"},
        {"SELECT Bestand AS update FROM tbArtikel", "UPDATE"},
        {"SELECT Bezeichnung FROM tbArtikel\nSet Nocount On", "SET"},
        {"SELECT 1 AS Truncate", "TRUNCATE"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        ado::Recordset rs;
        const platform::Error e = run(QString::fromUtf8(c.sql), rs);
        EXPECT_EQ(e.description(),
                  Refused + QStringLiteral("\nDas Wort '%1' ist in einem Bericht nicht erlaubt.").arg(QString::fromUtf8(c.word)));
    }
}

TEST_P(UserQueryTest, NoStatementLoadsCodeOnTheProgramsConnection)
{
    if (GetParam() != Path::Sqlite)
        GTEST_SKIP() << "the driver's own connection";
    ado::Recordset rs;
    // The call sits inside a plain SELECT. Any error will do here, not just the refusal text, as
    // long as the recordset stays closed.
    const platform::Error e = run(QStringLiteral("SELECT load_extension('%1')").arg(env.path(QStringLiteral("x.so"))), rs);
    EXPECT_NE(e.number(), 0);
    EXPECT_EQ(rs.State(), ado::adStateClosed);
    expectUnchanged(3, tables());
}

// The generator ends the test names in /Sqlite or /Odbc instead of an index, so a failure shows
// its path.
INSTANTIATE_TEST_SUITE_P(Paths, UserQueryTest, ::testing::Values(Path::Sqlite, Path::Odbc),
                         [](const auto &info) { return info.param == Path::Sqlite ? "Sqlite" : "Odbc"; });

} // namespace
