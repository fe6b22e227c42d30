/*
 * Exercises ado::Connection on SQLite files that carry the program's .mdb names: opening and its
 * errors, the lock file, statements, transactions, scripts, counters and date literals. The
 * fixture builds a file with three articles, and the tests open it through a Jet connection
 * string. Failures are checked twice, as a thrown platform::Error and as an entry in the
 * connection's Errors list. Row counts are the usual proof of what was kept, so the expected
 * numbers follow from those three articles and the statements run before.
 */
#include "AdoTestSupport.h"

#include <AdoConstants.h>
#include <Connection.h>
#include <DatabaseFile.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <SqlDate.h>
#include <TransactionGuard.h>

#include <TestEnvironment.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace adotest;

namespace {

class ConnectionTest : public vyxtest::TempFolderTest
{
protected:
    void SetUp() override
    {
        path = env.path(QStringLiteral("dbVyxKasse50.mdb"));
        makeDatabase(path, ArtikelSchema);
    }

    // Takes the first column of the first row. The statement has to return a row: Execute gives a
    // null recordset for one that returns none, such as an UPDATE.
    qint64 count(ado::Connection &conn, const QString &sql)
    {
        return conn.Execute(sql)->Fields(0).Value().toLongLong();
    }

    QString path;
};

TEST_F(ConnectionTest, OpenFailsWithoutCreatingAndDescribesWhy)
{
    // 35 characters repeated 200 times make 7000 bytes, far more than the 100-byte SQLite header,
    // so the file is refused for its content and not for being short.
    env.writeFile(QStringLiteral("kaputt.mdb"), QByteArray("Dies ist keine Datenbank, nur Text.").repeated(200));
    struct Case
    {
        QString file;
        long number;
    };
    const Case cases[] = {
        {env.path(QStringLiteral("fehlt.mdb")), ado::ErrorNumber::FileNotFound},
        {env.path(QStringLiteral("keinOrdner/dbVyxKasse50.mdb")), ado::ErrorNumber::FileNotFound},
        {env.path(QStringLiteral("kaputt.mdb")), ado::ErrorNumber::UnrecognizedFormat},
    };
    for (const Case &c : cases) {
        ado::Connection conn;
        conn.setConnectionString(jetConnectionString(c.file));
        EXPECT_THROW(conn.Open(), platform::Error) << c.file.toStdString();
        EXPECT_EQ(conn.State(), ado::adStateClosed);
        // Exactly one entry per failed Open: the report would otherwise show the same failure
        // twice or none at all.
        ASSERT_EQ(conn.Errors().Count(), 1);
        EXPECT_EQ(conn.Errors().Item(0).Number, c.number) << c.file.toStdString();
        EXPECT_FALSE(conn.Errors().Item(0).Description.isEmpty());
        conn.Errors().Clear();
        EXPECT_EQ(conn.Errors().Count(), 0);
        // SQLite can create a missing file on opening, and an empty one would later pass for a
        // valid database without tables. The text file exists too, but its size is not 0.
        EXPECT_FALSE(QFileInfo::exists(c.file) && QFileInfo(c.file).size() == 0) << "an empty file was created";
        EXPECT_FALSE(QFileInfo::exists(ado::lockFilePath(c.file)));
    }
    // The unopened object stays usable.
    ado::Connection conn(jetConnectionString(env.path(QStringLiteral("fehlt.mdb"))));
    EXPECT_THROW(conn.Open(), platform::Error);
    // A string passed to Open takes the place of the one from the constructor, which named the
    // missing file.
    conn.Open(jetConnectionString(path));
    EXPECT_EQ(conn.State(), ado::adStateOpen);
}

TEST_F(ConnectionTest, DamagedFileFailsWithAClearEntry)
{
    const QString damaged = env.path(QStringLiteral("Order.mdb"));
    // The page size has to be set before the first table is created. With 1024 bytes per page the
    // schema page ends at offset 1024, and the 500 rows fill several pages behind it.
    makeDatabase(damaged, "PRAGMA page_size=1024; CREATE TABLE tbBestellung (ID INTEGER PRIMARY KEY, Text VARCHAR(50));"
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                          "INSERT INTO tbBestellung SELECT i, 'Zeile ' || i FROM n;");
    {
        // The pages behind the schema page are overwritten: the file still opens, its rows do not read.
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(1024);
        // Eight pages, 2 to 9, are overwritten. The table's root page is the first of them, so a
        // scan of the table meets the damage at once.
        file.write(QByteArray(8 * 1024, '\xA5'));
    }
    auto conn = openJet(damaged);
    EXPECT_THROW(conn->Execute(QStringLiteral("SELECT * FROM tbBestellung")), platform::Error);
    ASSERT_GE(conn->Errors().Count(), 1);
    EXPECT_EQ(conn->Errors().Item(0).Number, ado::ErrorNumber::DatabaseCorrupt);
    EXPECT_TRUE(conn->Errors().Item(0).Description.contains(QStringLiteral("beschädigt")));
}

TEST_F(ConnectionTest, FolderWithoutWritePermissionFailsAtOpen)
{
    // Permission bits do not hold root back, so the open would succeed there.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes everywhere";
    const QString folder = env.path(QStringLiteral("nurlesen"));
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/Order.mdb");
    makeDatabase(file, "CREATE TABLE t (x LONG);");
    // Only the folder loses its write permission, after the database was made in it; the file
    // keeps its own. The error therefore comes from the folder, and already at Open rather than at
    // the first write.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    ado::Connection conn(jetConnectionString(file));
    EXPECT_THROW(conn.Open(), platform::Error);
    EXPECT_EQ(conn.Errors().Item(0).Number, ado::ErrorNumber::CannotOpenFile);
    // Without write permission the folder's content could not be deleted when the temporary folder
    // is cleaned up.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(ConnectionTest, AcceptsTheProgramsConnectionStringForms)
{
    QString windowsStyle = path;
    windowsStyle.replace(u'/', u'\\');
    const QString forms[] = {
        jetConnectionString(path),
        // compaction form: a blank after "Data Source="
        QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source= %1;Jet OLEDB:Database Password=").arg(path),
        QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1").arg(windowsStyle),
    };
    for (const QString &form : forms) {
        ado::Connection conn(form);
        conn.Open();
        EXPECT_EQ(conn.backend(), ado::Connection::Backend::Sqlite);
        // All three forms lead to the same path: the blank behind the equals sign is dropped and
        // backslashes become slashes.
        EXPECT_EQ(conn.databasePath(), path);
        conn.Close();
    }
    // A string without a data source is refused as an invalid argument, not as a missing file.
    ado::Connection none(QStringLiteral("Irgendwas=1"));
    EXPECT_THROW(none.Open(), platform::Error);
    EXPECT_EQ(none.Errors().Item(0).Number, ado::ErrorNumber::InvalidArgument);
}

// The .ldb file stands for the set of open connections: closing the first leaves it in place,
// closing the last removes it. A holder that deleted it on its own Close would make the database
// look free while the other still works on it.
TEST_F(ConnectionTest, LockFileLivesWhileAnyConnectionIsOpenAndOnlyTheDatabaseRemains)
{
    const QString ldb = env.path(QStringLiteral("dbVyxKasse50.ldb"));
    EXPECT_EQ(ado::lockFilePath(path), ldb);
    {
        auto first = openJet(path);
        auto second = openJet(path);
        // A write makes SQLite use files of its own beside the database. The listing at the end,
        // with its wildcard behind the base name, would show any that stayed.
        first->Execute(QStringLiteral("UPDATE tbArtikel SET Bestand = 1"));
        EXPECT_TRUE(QFileInfo::exists(ldb));
        EXPECT_TRUE(ado::isInUse(path));
        first->Close();
        EXPECT_TRUE(QFileInfo::exists(ldb)) << "the second holder still has it open";
        EXPECT_TRUE(ado::isInUse(path));
        second->Close();
    }
    EXPECT_FALSE(QFileInfo::exists(ldb));
    EXPECT_FALSE(ado::isInUse(path));
    const QStringList left = QDir(env.root()).entryList({QStringLiteral("dbVyxKasse50*")}, QDir::Files);
    EXPECT_EQ(left, QStringList{QStringLiteral("dbVyxKasse50.mdb")});
}

TEST_F(ConnectionTest, CheckpointMakesACopyOfTheOpenFileComplete)
{
    auto conn = openJet(path);
    conn->Execute(QStringLiteral("DELETE FROM tbArtikel WHERE EAN = '4001'"));
    // QFile::copy takes the .mdb file alone, so the deletion has to be in that file before
    // copying. The connection stays open throughout; the copy then holds 3 - 1 = 2 articles.
    conn->checkpoint();
    const QString copy = env.path(QStringLiteral("Kopie.mdb"));
    ASSERT_TRUE(QFile::copy(path, copy));
    auto copied = openJet(copy);
    EXPECT_EQ(count(*copied, QStringLiteral("SELECT COUNT(*) FROM tbArtikel")), 2);
}

TEST_F(ConnectionTest, StaleLockFileCountsAsNoLock)
{
    env.writeFile(QStringLiteral("dbVyxKasse50.ldb"), QByteArray());
    // The question has a side effect: a lock file that nobody holds is removed while answering it.
    EXPECT_FALSE(ado::isInUse(path));
    EXPECT_FALSE(QFileInfo::exists(env.path(QStringLiteral("dbVyxKasse50.ldb"))));
}

TEST_F(ConnectionTest, ExecuteRunsStatementsAsTheProgramWritesThem)
{
    auto conn = openJet(path);
    qint64 affected = -1;
    // A statement without rows returns null, and the affected count comes back through the
    // pointer. The trailing semicolon and blanks are accepted; two articles are in the group Obst.
    EXPECT_EQ(conn->Execute(QStringLiteral("UPDATE tbArtikel SET Bestand = 7  WHERE  WarenGruppe = 'Obst';  "), {},
                            &affected),
              nullptr);
    EXPECT_EQ(affected, 2);
    // Values are bound to the question marks in order. The 7 matches because the UPDATE above has
    // just set it.
    conn->Execute(QStringLiteral("DELETE FROM tbArtikel WHERE EAN = ? AND Bestand = ?"), {"4001", 7}, &affected);
    EXPECT_EQ(affected, 1);
    const auto rs = conn->Execute(QStringLiteral("SELECT COUNT(*) AS Anzahl FROM tbArtikel"));
    ASSERT_NE(rs, nullptr);
    // Field names are found regardless of case: the column is called Anzahl.
    EXPECT_EQ(rs->Fields(QStringLiteral("anzahl")).Value().toInt(), 2);
    EXPECT_EQ(rs->LockType(), ado::adLockReadOnly);
    EXPECT_THROW(rs->Fields(0).setValue(5), platform::Error);

    EXPECT_THROW(conn->Execute(QStringLiteral("SELECT * FROM tbGibtEsNicht")), platform::Error);
    EXPECT_EQ(conn->Errors().Item(0).Number, ado::ErrorNumber::SqlError);
    // A placeholder without a value is an invalid argument, not an SQL error. Item(0) shows this
    // failure and no longer the one before it.
    EXPECT_THROW(conn->Execute(QStringLiteral("DELETE FROM tbArtikel WHERE EAN = ?"), {}), platform::Error);
    EXPECT_EQ(conn->Errors().Item(0).Number, ado::ErrorNumber::InvalidArgument);
}

// tbArtikel uses AUTOINCREMENT, for which SQLite keeps the table sqlite_sequence. It must not
// appear in the list, as callers expect only tables of the program.
TEST_F(ConnectionTest, OpenSchemaListsUserTables)
{
    auto conn = openJet(path);
    conn->Execute(QStringLiteral("CREATE TABLE tbProtokoll (ID LONG)"));
    const auto rs = conn->OpenSchema(ado::adSchemaTables);
    QStringList names;
    for (; !rs->Eof(); rs->MoveNext()) {
        EXPECT_EQ(rs->Fields(QStringLiteral("TABLE_TYPE")).Value().toString(), QStringLiteral("TABLE"));
        names.append(rs->Fields(QStringLiteral("TABLE_NAME")).Value().toString().toUpper());
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("TBARTIKEL"), QStringLiteral("TBPROTOKOLL")}));
}

TEST_F(ConnectionTest, TransactionsCommitRollBackAndNest)
{
    auto conn = openJet(path);
    conn->BeginTrans();
    conn->Execute(QStringLiteral("DELETE FROM tbArtikel"));
    conn->RollbackTrans();
    EXPECT_EQ(count(*conn, QStringLiteral("SELECT COUNT(*) FROM tbArtikel")), 3);

    // BeginTrans returns the depth it has reached. The inner rollback brings back only article
    // 4002, and the outer commit keeps the deletion of 4001, which leaves 3 - 1 = 2. A further
    // CommitTrans finds no open transaction and throws.
    EXPECT_EQ(conn->BeginTrans(), 1);
    conn->Execute(QStringLiteral("DELETE FROM tbArtikel WHERE EAN = '4001'"));
    EXPECT_EQ(conn->BeginTrans(), 2);
    conn->Execute(QStringLiteral("DELETE FROM tbArtikel WHERE EAN = '4002'"));
    conn->RollbackTrans();
    conn->CommitTrans();
    EXPECT_EQ(count(*conn, QStringLiteral("SELECT COUNT(*) FROM tbArtikel")), 2);
    EXPECT_THROW(conn->CommitTrans(), platform::Error);

    {
        ado::TransactionGuard guard(*conn);
        conn->Execute(QStringLiteral("DELETE FROM tbArtikel"));
    }   // not committed: rolled back
    EXPECT_EQ(count(*conn, QStringLiteral("SELECT COUNT(*) FROM tbArtikel")), 2);
    {
        ado::TransactionGuard guard(*conn);
        conn->Execute(QStringLiteral("DELETE FROM tbArtikel WHERE EAN = '4002'"));
        // Without this call the guard's destructor would roll back, as in the block above; with it
        // one article is left.
        guard.commit();
    }
    EXPECT_EQ(count(*conn, QStringLiteral("SELECT COUNT(*) FROM tbArtikel")), 1);
    EXPECT_EQ(conn->transactionLevel(), 0);

    // Closing with an open transaction rolls it back.
    conn->BeginTrans();
    conn->Execute(QStringLiteral("DELETE FROM tbArtikel"));
    conn->Close();
    // Open without an argument uses the connection string set earlier.
    conn->Open();
    EXPECT_EQ(count(*conn, QStringLiteral("SELECT COUNT(*) FROM tbArtikel")), 1);
}

TEST_F(ConnectionTest, ExecuteScriptLandsWholeOrNotAtAll)
{
    auto conn = openJet(path);
    // Semicolons inside a comment or a string do not end a statement, and a doubled quote does not
    // end the string. Splitting at each semicolon would tear all three statements here.
    conn->executeScript(QStringLiteral("CREATE TABLE tbA (ID LONG, Name VARCHAR(20)); -- Kommentar; mit Semikolon\n"
                                       "INSERT INTO tbA VALUES (1, 'a;b');\n"
                                       "INSERT INTO tbA VALUES (2, 'it''s');"));
    EXPECT_EQ(count(*conn, QStringLiteral("SELECT COUNT(*) FROM tbA")), 2);
    EXPECT_THROW(conn->executeScript(QStringLiteral("INSERT INTO tbA VALUES (3, 'x'); INSERT INTO tbFehlt VALUES (1)")),
                 platform::Error);
    // The row with ID 3 was inserted before the second statement failed on the missing table; it
    // is taken back with the rest, so the count stays 2.
    EXPECT_EQ(count(*conn, QStringLiteral("SELECT COUNT(*) FROM tbA")), 2);

    // A trigger's body, CASE expressions and a WHEN clause with one of its own included, is
    // one statement with the trigger; what follows it is the next.
    conn->executeScript(QStringLiteral(
        "CREATE TABLE tbLog (Text VARCHAR(20));\n"
        "CREATE TRIGGER trA AFTER INSERT ON tbA WHEN CASE WHEN new.ID > 0 THEN 1 ELSE 0 END BEGIN\n"
        "    INSERT INTO tbLog VALUES (CASE WHEN new.ID > 5 THEN 'gross' ELSE 'klein' END);\n"
        "    INSERT INTO tbLog VALUES ('zweite; Zeile');\n"
        "END;\n"
        "INSERT INTO tbA VALUES (7, 'c');"));
    // The insert of ID 7 passes the WHEN clause (7 > 0) and fires the trigger once. Its body
    // writes two rows, the first with 'gross' because 7 > 5.
    EXPECT_EQ(count(*conn, QStringLiteral("SELECT COUNT(*) FROM tbLog")), 2);
    EXPECT_EQ(count(*conn, QStringLiteral("SELECT COUNT(*) FROM tbLog WHERE Text = 'gross'")), 1);
}

TEST_F(ConnectionTest, IncrementCounterDrawsEachNumberOnce)
{
    auto conn = openJet(path);
    conn->Execute(QStringLiteral("CREATE TABLE tbFirmenDaten (ID LONG, NK_BN LONG)"));
    conn->Execute(QStringLiteral("INSERT INTO tbFirmenDaten VALUES (1, NULL)"));
    auto other = openJet(path);
    // The call returns the value before the step and stores the sum; Null counts as 0. The draws
    // give 0, 1 and 2 and store 1, 2 and then 2 + 5 = 7. The second connection continues the same
    // series, so no number is handed out twice.
    EXPECT_EQ(conn->incrementCounter(QStringLiteral("tbFirmenDaten"), QStringLiteral("NK_BN"), QStringLiteral("ID = ?"), {1}), 0);
    EXPECT_EQ(other->incrementCounter(QStringLiteral("tbFirmenDaten"), QStringLiteral("NK_BN"), QStringLiteral("ID = ?"), {1}), 1);
    EXPECT_EQ(conn->incrementCounter(QStringLiteral("tbFirmenDaten"), QStringLiteral("NK_BN"), QStringLiteral("ID = 1"), {}, 5), 2);
    EXPECT_EQ(count(*conn, QStringLiteral("SELECT NK_BN FROM tbFirmenDaten")), 7);
    // No row matches, so there is no number to give, and returning 0 would look like a valid draw.
    EXPECT_THROW(conn->incrementCounter(QStringLiteral("tbFirmenDaten"), QStringLiteral("NK_BN"), QStringLiteral("ID = 2")),
                 platform::Error);
    // Table and column names cannot be bound as parameters, so a name that is more than an
    // identifier is refused.
    EXPECT_THROW(conn->incrementCounter(QStringLiteral("tbFirmenDaten; DROP TABLE tbArtikel"), QStringLiteral("NK_BN"),
                                        QString()),
                 platform::Error);
    // The failed draws must not leave a transaction open either, or later statements on this
    // connection would run inside it.
    EXPECT_EQ(conn->transactionLevel(), 0);
}

TEST_F(ConnectionTest, DateLiteralsForTheConnectedDatabase)
{
    auto conn = openJet(path);
    EXPECT_EQ(ado::SqlDate(*conn, QDate(2024, 3, 2)), QStringLiteral("'2024-03-02'"));
    // Midnight is written as the date alone, in the form in which the table stores its dates.
    // SQLite compares these as text, and '2024-03-02 00:00:00' would not equal '2024-03-02'.
    EXPECT_EQ(ado::SqlDateTime(*conn, QDateTime(QDate(2024, 3, 2), QTime(0, 0))), QStringLiteral("'2024-03-02'"));
    EXPECT_EQ(ado::SqlDateTime(*conn, QDateTime(QDate(2024, 3, 2), QTime(9, 5))), QStringLiteral("'2024-03-02 09:05:00'"));
    EXPECT_EQ(ado::SqlTime(*conn, QTime(9, 5, 7)), QStringLiteral("'09:05:07'"));
    const auto rs = conn->Execute(QStringLiteral("SELECT EAN FROM tbArtikel WHERE ErfDatum BETWEEN %1 AND %2")
                                      .arg(ado::SqlDate(*conn, QDate(2024, 3, 2)), ado::SqlDate(*conn, QDate(2024, 3, 31))));
    // Only article 4002 lies in the range: 4001 is dated one day earlier, and the Null date of
    // 4003 matches no BETWEEN.
    EXPECT_EQ(rs->RecordCount(), 1);
}

TEST(ConnectionString, EscapesValuesThatWouldBreakTheString)
{
    EXPECT_EQ(ado::Connection::escapeValue(QStringLiteral("plain")), QStringLiteral("plain"));
    // The value is put in braces so that its semicolon does not end the entry, and a closing brace
    // inside is doubled so that it does not end the value.
    EXPECT_EQ(ado::Connection::escapeValue(QStringLiteral("a;b}c")), QStringLiteral("{a;b}}c}"));
    // A leading blank needs the braces as well, since blanks in front of a plain value are dropped
    // when the string is read.
    EXPECT_EQ(ado::Connection::escapeValue(QStringLiteral(" x")), QStringLiteral("{ x}"));
}

} // namespace
