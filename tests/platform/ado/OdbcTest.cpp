/*
 * Exercises the ado connection and recordset classes through a real ODBC driver on a throwaway
 * SQLite file. The fixture creates the file with one seeded row, points the static SQL Server
 * driver setting at the SQLite library and opens one connection that its tests query directly or
 * through recordsets. Because that setting outlives a single test, the old value is saved before
 * it is changed and put back afterwards. The exact counts, identities and defaults expected in the
 * tests follow from the seeded row.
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

using adotest::errorNumberOf;
using ado::Variant;

namespace {

// The ODBC path runs against the SQLite ODBC driver, named by its library path so that no
// odbcinst.ini outside the test is read or touched.
const QString &sqliteDriver()
{
    static const QString path = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so");
    return path;
}

class OdbcTest : public vyxtest::TempFolderTest
{
protected:
    // The order matters: the file has to exist before the connection opens it, and the driver
    // setting has to be replaced before Open resolves {SQL Server}. The password contains a
    // semicolon and a closing brace, which delimit values in a connection string, so it has to
    // pass through escapeValue.
    void SetUp() override
    {
        if (!QFileInfo::exists(sqliteDriver()))
            GTEST_SKIP() << "SQLite ODBC driver not installed";
        path = env.path(QStringLiteral("server.db"));
        // The seeded row gets ID 1 and takes Gesendet 0 and Anzahl 3 from the column defaults;
        // changing any of these breaks expectations further down.
        adotest::makeDatabase(path, R"(
            CREATE TABLE tbError (ID INTEGER PRIMARY KEY AUTOINCREMENT, Datum DATETIME,
                                  Meldung VARCHAR(50), Betrag DOUBLE, Gesendet BIT DEFAULT 0, Anzahl INTEGER DEFAULT 3);
            INSERT INTO tbError (Datum, Meldung, Betrag) VALUES ('2027-03-05 14:30:00', 'erste', 1.5);
        )");
        previousDriver = ado::Connection::sqlServerDriver();
        ado::Connection::setSqlServerDriver(sqliteDriver());
        conn = std::make_shared<ado::Connection>();
        // The program's SQL Server form; {SQL Server} stands for the configured driver.
        conn->Open(QStringLiteral("Driver={SQL Server};Server=localhost;Database=%1;Uid=kasse;Pwd=%2;")
                       .arg(path, ado::Connection::escapeValue(QStringLiteral("ge;heim}"))));
    }

    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp skipped. The name is then still empty, as the
        // setting was never touched, and nothing is restored.
        if (!previousDriver.isEmpty())
            ado::Connection::setSqlServerDriver(previousDriver);
    }

    // Optimistic locking is what lets another writer change a row after it was read, so that a
    // conflict only shows at Update.
    std::shared_ptr<ado::Recordset> open(const QString &sql)
    {
        auto rs = std::make_shared<ado::Recordset>();
        rs->Open(sql, conn, ado::adOpenDynamic, ado::adLockOptimistic);
        return rs;
    }

    QString path;
    QString previousDriver;
    std::shared_ptr<ado::Connection> conn;
};

TEST_F(OdbcTest, PassesSqlThroughAndReadsTypedValues)
{
    EXPECT_EQ(conn->backend(), ado::Connection::Backend::Odbc);
    // The connection string says {SQL Server}, yet the driver that answers is SQLite's.
    EXPECT_FALSE(conn->isSqlServer());
    // SQLite's own concatenation: the text reached the driver untranslated.
    EXPECT_EQ(conn->Execute(QStringLiteral("SELECT 'a' || 'b' AS x"))->Fields(0).Value(), Variant("ab"));
    auto rs = open(QStringLiteral("SELECT * FROM tbError"));
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields(QStringLiteral("ID")).Value(), Variant(1));
    EXPECT_EQ(rs->Fields(QStringLiteral("Datum")).Value(), Variant(QDateTime(QDate(2027, 3, 5), QTime(14, 30))));
    EXPECT_EQ(rs->Fields(QStringLiteral("Meldung")).Value(), Variant("erste"));
    EXPECT_EQ(rs->Fields(QStringLiteral("Betrag")).Value(), Variant(1.5));
    EXPECT_EQ(rs->Fields(QStringLiteral("Gesendet")).Value(), Variant(false));

    // Typed parameters.
    qint64 affected = 0;
    conn->Execute(QStringLiteral("INSERT INTO tbError (Datum, Meldung, Betrag, Gesendet) VALUES (?, ?, ?, ?)"),
                  {QDateTime(QDate(2027, 3, 6), QTime(8, 0)), "Größe ändern", 2.75, true}, &affected);
    EXPECT_EQ(affected, 1);
    // The new row at 08:00 on 6 March is later than the bare day 6 March, while the seeded row of
    // 5 March is not. 2.75 is exact in binary, so comparing it for equality is sound.
    auto found = conn->Execute(QStringLiteral("SELECT Meldung, Betrag, Gesendet FROM tbError WHERE Datum > ? AND Betrag = ?"),
                               {QDate(2027, 3, 6), 2.75});
    ASSERT_EQ(found->RecordCount(), 1);
    EXPECT_EQ(found->Fields(0).Value(), Variant("Größe ändern"));
    EXPECT_EQ(found->Fields(2).Value(), Variant(true));
    // A comparison with NULL is never true in SQL, so no row counts, but binding a null must still
    // succeed.
    auto none = conn->Execute(QStringLiteral("SELECT COUNT(*) FROM tbError WHERE Meldung = ?"), {Variant::null()});
    EXPECT_EQ(none->Fields(0).Value().toInt(), 0);
}

TEST_F(OdbcTest, NewRowReadsBackItsIdentityAndDefaults)
{
    // No row has ID 0, so the recordset starts empty and afterwards holds just the added row, even
    // though that row does not match the WHERE clause.
    auto rs = open(QStringLiteral("SELECT * FROM tbError WHERE ID = 0"));
    rs->AddNew();
    rs->Fields(QStringLiteral("Meldung")) = "zweite";
    // Text with a decimal comma has to arrive in the DOUBLE column as 12.5.
    rs->Fields(QStringLiteral("Betrag")) = "12,5";
    rs->Fields(QStringLiteral("Datum")) = QDate(2027, 4, 1);
    rs->Update();
    EXPECT_EQ(rs->Fields(QStringLiteral("ID")).Value(), Variant(2));
    EXPECT_EQ(rs->Fields(QStringLiteral("Anzahl")).Value(), Variant(3));
    EXPECT_EQ(rs->Fields(QStringLiteral("Betrag")).Value(), Variant(12.5));
    EXPECT_EQ(rs->RecordCount(), 1);

    // A second edit without reopening has to reach the row just inserted, which the separate query
    // by ID 2 confirms.
    rs->Fields(QStringLiteral("Meldung")) = "geändert";
    rs->Update();
    EXPECT_EQ(conn->Execute(QStringLiteral("SELECT Meldung FROM tbError WHERE ID = 2"))->Fields(0).Value(),
              Variant("geändert"));
}

TEST_F(OdbcTest, OptimisticConflictAndDelete)
{
    auto rs = open(QStringLiteral("SELECT ID, Meldung, Betrag FROM tbError"));
    conn->Execute(QStringLiteral("UPDATE tbError SET Meldung = 'fremd' WHERE ID = 1"));
    rs->Fields(QStringLiteral("Meldung")) = "meins";
    // The recordset read 'erste', but the row now says 'fremd', so Update must report the conflict
    // rather than overwrite it.
    EXPECT_EQ(errorNumberOf([&] { rs->Update(); }), ado::ErrorNumber::RowChanged);
    // The pending 'meins' is dropped first; Delete then has to succeed although the stored text is
    // still the other writer's.
    rs->CancelUpdate();
    rs->Delete();
    EXPECT_EQ(rs->RecordCount(), 0);
    EXPECT_EQ(conn->Execute(QStringLiteral("SELECT COUNT(*) FROM tbError"))->Fields(0).Value().toInt(), 0);
}

TEST_F(OdbcTest, SchemaAndTransactions)
{
    const auto tables = conn->OpenSchema(ado::adSchemaTables);
    QStringList names;
    for (; !tables->Eof(); tables->MoveNext())
        names.append(tables->Fields(QStringLiteral("TABLE_NAME")).Value().toString());
    EXPECT_TRUE(names.contains(QStringLiteral("tbError")));

    conn->BeginTrans();
    conn->Execute(QStringLiteral("DELETE FROM tbError"));
    conn->RollbackTrans();
    EXPECT_EQ(conn->Execute(QStringLiteral("SELECT COUNT(*) FROM tbError"))->Fields(0).Value().toInt(), 1);
    // The counter's value before the increment is returned: 3 comes back and 4 is stored.
    EXPECT_EQ(conn->incrementCounter(QStringLiteral("tbError"), QStringLiteral("Anzahl"), QStringLiteral("ID = ?"), {1}), 3);
    EXPECT_EQ(conn->Execute(QStringLiteral("SELECT Anzahl FROM tbError"))->Fields(0).Value().toInt(), 4);
}

TEST(OdbcConnection, FailuresLeaveAClearEntry)
{
    const QString previous = ado::Connection::sqlServerDriver();
    // With no library at this path, Open fails while loading the driver, so neither a server nor
    // the SQLite driver is needed here.
    ado::Connection::setSqlServerDriver(QStringLiteral("/nicht/vorhanden/libtreiber.so"));
    ado::Connection trusted(QStringLiteral("Driver={SQL Server};Server=127.0.0.1;Database=db;Trusted_Connection=Yes;"));
    EXPECT_THROW(trusted.Open(), platform::Error);
    ASSERT_GE(trusted.Errors().Count(), 2);
    EXPECT_TRUE(trusted.Errors().Item(0).Description.contains(QStringLiteral("Trusted_Connection")));
    EXPECT_EQ(trusted.State(), ado::adStateClosed);

    ado::Connection login(QStringLiteral("Driver={SQL Server};Server=127.0.0.1;Database=db;Uid=u;Pwd=p;"));
    EXPECT_THROW(login.Open(), platform::Error);
    ASSERT_GE(login.Errors().Count(), 1);
    EXPECT_FALSE(login.Errors().Item(0).Description.contains(QStringLiteral("Trusted_Connection")));
    // The error text must not repeat the password from the connection string.
    EXPECT_FALSE(login.Errors().Item(0).Description.contains(QStringLiteral("Pwd=p")));
    ado::Connection::setSqlServerDriver(previous);
}

} // namespace

namespace {

TEST_F(OdbcTest, ADayAloneIsBoundAsADayAndMeetsTheStoredDays)
{
    conn->Execute(QStringLiteral("INSERT INTO tbError (Datum, Meldung) VALUES ('2027-03-06', 'Tag')"));
    // Counts over a half-open range. SQLite compares these dates as text, where '2027-03-06' sorts
    // before '2027-03-06 00:00:00'. Days bound with a midnight time would therefore miss the
    // stored day in the first range and count it in the second, giving 0 and 2 instead of 1 and 1.
    const auto count = [&](const Variant &from, const Variant &to) {
        return conn
            ->Execute(QStringLiteral("SELECT COUNT(*) FROM tbError WHERE Datum >= ? AND Datum < ?"), {from, to})
            ->Fields(0)
            .Value()
            .toLongLong();
    };
    // The stored day "2027-03-06" lies in [06.03., 07.03.), the stored time of 05.03. in
    // [05.03., 06.03.), as on the embedded database.
    EXPECT_EQ(count(Variant(QDate(2027, 3, 6)), Variant(QDate(2027, 3, 7))), 1);
    EXPECT_EQ(count(Variant(QDate(2027, 3, 5)), Variant(QDate(2027, 3, 6))), 1);
}

} // namespace
