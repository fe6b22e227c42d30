/*
 * Checks how the company databases are opened, closed and compacted, and how the stock-taking
 * database is created and brought to the current layout. The functions under test work on global
 * connections and paths, so a test opens through the globals, looks at them and ends with
 * CloseDatabases(), while the fixture's helpers use short connections of their own. The
 * stock-taking tests have to set gInventurPath and make its folder before the first call. An open
 * connection is a live lock, which decides whether a compaction touches a file or leaves it alone.
 */
#include "StartupFixture.h"

#include "common/Globals.h"
#include "output/Kassiervorgang.h"
#include "startup/CompanyDatabases.h"
#include <InstallationSettings.h>

#include <Connection.h>
#include <DatabaseFile.h>
#include <Error.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace mdlDezuzorurodu50;
using startuptest::firstValue;

namespace {

class CompanyDatabasesTest : public startuptest::StartupTest
{
protected:
    // The name is part of the database folder's path; the damaged-database test writes to
    // "Firmen/Laden/" literally.
    CompanyDatabasesTest() { makeCompanyFromTemplates("Laden"); }

    // A marker row, so that a compacted file can be told from a fresh one.
    void mark(const QString &folder, const QString &file)
    {
        auto connection = OpenCompanyDatabase(folder, file);
        // The two files have different tables, so the file name picks the statement: Order.mdb
        // gets an order line, any other file a payment type.
        connection->Execute(file == "Order.mdb" ? "INSERT INTO tbBestellung (EAN) VALUES ('marke');"
                                                : "INSERT INTO tbZahlArten (ZahlArt) VALUES ('marke');");
        connection->Close();
    }
    QString marker(const QString &folder, const QString &file)
    {
        auto connection = OpenCompanyDatabase(folder, file);
        // Reads a single value, so the mark has to be the first row the query returns.
        const QString value = firstValue(*connection, file == "Order.mdb" ? "SELECT EAN FROM tbBestellung;"
                                                                          : "SELECT ZahlArt FROM tbZahlArten;");
        connection->Close();
        return value;
    }
};

TEST_F(CompanyDatabasesTest, TheConnectionStringCarriesTheInstallationsPassword)
{
    // Folder and file are joined without a separator, so the folder must bring its own slash.
    EXPECT_EQ(JetConnectionString("/daten/", "Order.mdb"),
              "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/daten/Order.mdb;Jet OLEDB:Database Password=pxom-830295");
    env.writeFile("commonappdata/Vyx Group/Vyx Group Tessaro 6.0/Installation.ini",
                  "[INSTALLATION]\nDatabasePassword=anders\n");
    // The file written since the first call takes effect at once, so the password is looked up
    // anew and not kept from before.
    EXPECT_TRUE(JetConnectionString("/d/", "x.mdb").endsWith("Password=anders"));
}

TEST_F(CompanyDatabasesTest, OpeningAndClosingTheCompanyDatabases)
{
    ASSERT_TRUE(OpenMainDatabase());
    EXPECT_TRUE(ado::isInUse(gDatabasePath + "dbVyxKasse50.mdb"));
    // OpenMainDatabase fills gConnection alone; the other two globals are set here so that
    // CloseDatabases has something to release.
    gSettingsConnection = OpenCompanyDatabase(gFirmenPath, "Settings.mdb");
    gOrderConnection = OpenCompanyDatabase(gFirmenPath, "Order.mdb");

    CloseDatabases();
    EXPECT_FALSE(gConnection || gSettingsConnection || gOrderConnection || gInventurConnection);
    // The lock file must go with the last connection, or it would be left lying like that of a
    // killed program.
    EXPECT_FALSE(QFile::exists(gDatabasePath + "dbVyxKasse50.ldb"));
    EXPECT_FALSE(QFile::exists(gFirmenPath + "Order.ldb"));
    CloseDatabases(); // closing again, and with stock-taking off, is harmless

    QFile::remove(gDatabasePath + "dbVyxKasse50.mdb");
    EXPECT_FALSE(OpenMainDatabase());
    ASSERT_TRUE(gConnection) << "the unopened connection stays for its error collection";
    EXPECT_GT(gConnection->Errors().Count(), 0);
    EXPECT_FALSE(QFile::exists(gDatabasePath + "dbVyxKasse50.mdb")) << "opening never creates a database";
}

TEST_F(CompanyDatabasesTest, OrderMdbLeavesItsCommitsToTheSystemExceptThePostingMarker)
{
    // SQLite's values are 1 for NORMAL and 2 for FULL. The setting belongs to the connection and
    // is not stored in the file, so it has to be asked on the global connections themselves.
    const auto mode = [](ado::Connection &connection) { return firstValue(connection, "PRAGMA synchronous;"); };
    ASSERT_TRUE(OpenMainDatabase());
    gSettingsConnection = OpenCompanyDatabase(gFirmenPath, "Settings.mdb");
    gOrderConnection = OpenCompanyDatabase(gFirmenPath, "Order.mdb");
    EXPECT_EQ(mode(*gConnection), "2") << "every commit of the main database waits for the disk";
    EXPECT_EQ(mode(*gSettingsConnection), "2");
    EXPECT_EQ(mode(*gOrderConnection), "1");
    // The marker's own commit waits for the disk; the lines after it go on as before.
    Kassiervorgang::Write(41, 7, "KASSE1");
    EXPECT_EQ(firstValue(*gOrderConnection, "SELECT BelegNr FROM tbKassiervorgang;"), "7");
    // Back at 1 after the write, so the stricter setting was in force for the marker alone and
    // does not slow the lines that follow.
    EXPECT_EQ(mode(*gOrderConnection), "1");
    CloseDatabases();
}

TEST_F(CompanyDatabasesTest, TheStockTakingDatabaseComesFromItsTemplate)
{
    gInventurPath = gDatabasePath + "Inventur/";
    QDir().mkpath(gInventurPath);
    // Opening reports the missing file and does not make one; creating is a separate step.
    EXPECT_FALSE(OpenInventurDB());
    ASSERT_TRUE(CreateInventurDB());
    ASSERT_TRUE(OpenInventurDB());
    EXPECT_EQ(firstValue(*gInventurConnection, "SELECT COUNT(*) FROM tbInventur;"), "0");
    EXPECT_FALSE(CreateInventurDB()) << "an existing stock-taking database is never replaced";
}

TEST_F(CompanyDatabasesTest, AStockTakingDatabaseOfAnEarlierBuildIsBroughtToTheLayoutOnOpening)
{
    gInventurPath = gDatabasePath + "Inventur/";
    QDir().mkpath(gInventurPath);
    const QString file = gInventurPath + "dbVyxInventur.mdb";
    // Lacks AbgleichOption, IsAbgeglichen, Geaendert and the index, all of which the checks below
    // look for. The rows show what happens to existing data.
    const QString earlier = "CREATE TABLE tbInventur (InventurID AUTOINCREMENT(1, 1) PRIMARY KEY, "
                            "Bezeichnung VARCHAR(100), Datum DATETIME, IsFinish BIT DEFAULT 0);"
                            "CREATE TABLE tbArtikel (ID AUTOINCREMENT(1, 1) PRIMARY KEY, InventurID LONG, "
                            "EAN VARCHAR(30), WarenGruppe VARCHAR(50), IstBestand DOUBLE, IsGezaehlt BIT DEFAULT 0);"
                            "CREATE TABLE tbReadData (ID AUTOINCREMENT(1, 1) PRIMARY KEY, InventurID LONG, "
                            "EAN VARCHAR(30), Anzahl DOUBLE, Datum DATETIME, Zeit DATETIME);"
                            "INSERT INTO tbInventur (Bezeichnung, IsFinish) VALUES ('Alt', 0);"
                            "INSERT INTO tbArtikel (InventurID, EAN, IstBestand, IsGezaehlt) VALUES (1, 'A', 4, -1);";
    ado::createDatabase(file, earlier);

    ASSERT_TRUE(OpenInventurDB());
    ado::Connection &c = *gInventurConnection;
    // An old stock-taking has no value for the new column; it stays NULL instead of getting an
    // invented choice.
    EXPECT_EQ(firstValue(c, "SELECT IIF(AbgleichOption IS NULL, 'leer', 'gesetzt') FROM tbInventur;"), "leer");
    // Expected "0|0|4": both new columns start at 0 and the stock of 4 is kept.
    EXPECT_EQ(firstValue(c, "SELECT IsAbgeglichen & '|' & Geaendert & '|' & IstBestand FROM tbArtikel;"), "0|0|4");
    EXPECT_EQ(firstValue(c, "SELECT COUNT(*) FROM sqlite_master WHERE name='ixArtikelInventurGruppe';"), "1");
    CloseDatabases();
    ASSERT_TRUE(OpenInventurDB()) << "a second opening finds nothing left to do";
    CloseDatabases();

    // A layout that cannot be completed leaves the file as it was and the database closed.
    QFile::remove(file);
    // With tbArtikel and tbReadData missing, the upgrade has nothing to add its columns to and
    // must fail.
    ado::createDatabase(file, "CREATE TABLE tbInventur (InventurID AUTOINCREMENT(1, 1) PRIMARY KEY, "
                              "Bezeichnung VARCHAR(100), Datum DATETIME, IsFinish BIT DEFAULT 0);");
    EXPECT_FALSE(OpenInventurDB());
    EXPECT_FALSE(gInventurConnection);
    auto check = OpenCompanyDatabase(gInventurPath, "dbVyxInventur.mdb");
    // The column is unknown, so a step that had already succeeded on tbInventur did not stay in
    // the file.
    EXPECT_THROW(check->Execute("SELECT AbgleichOption FROM tbInventur;"), platform::Error);
    check->Close();
}

TEST_F(CompanyDatabasesTest, CompactionWithAndWithoutALiveLock)
{
    mark(gFirmenPath, "Order.mdb");
    mark(gDatabasePath, "dbVyxKasse50.mdb");

    // Another user holds the main database: it stays as it is; Order.mdb is compacted.
    auto other = OpenCompanyDatabase(gDatabasePath, "dbVyxKasse50.mdb");
    // Taken while the other user is connected; an equal time afterwards shows that the file was
    // not rewritten.
    const QDateTime mainBefore = QFileInfo(gDatabasePath + "dbVyxKasse50.mdb").lastModified();
    CompactGlobalDB();
    CompactOrderDB();
    EXPECT_EQ(QFileInfo(gDatabasePath + "dbVyxKasse50.mdb").lastModified(), mainBefore);
    EXPECT_EQ(marker(gFirmenPath, "Order.mdb"), "marke");
    other->Close();

    // Order.mdb in use: skipped by its own lock file, not by the main database's.
    auto order = OpenCompanyDatabase(gFirmenPath, "Order.mdb");
    CompactOrderDB();
    // Read through the connection that was open all along, so it still works on the file that
    // compaction was asked to replace.
    EXPECT_EQ(firstValue(*order, "SELECT EAN FROM tbBestellung;"), "marke");
    order->Close();

    // Nobody holds the main database any more, so this time it is compacted, and the marker row
    // has to survive.
    CompactGlobalDB();
    EXPECT_EQ(marker(gDatabasePath, "dbVyxKasse50.mdb"), "marke");
    EXPECT_FALSE(QFile::exists(gFirmenPath + "dbVyxKasse50Temp.mdb"));
}

TEST_F(CompanyDatabasesTest, ALeftoverCopyOfAnInterruptedCompactionBecomesTheDatabaseAgain)
{
    mark(gFirmenPath, "Order.mdb");
    // The state after a compaction that stopped between removing the old file and renaming the new
    // one: just the copy "OrderTemp.mdb" is there.
    QFile::rename(gFirmenPath + "Order.mdb", gFirmenPath + "OrderTemp.mdb");
    CompactOrderDB();
    EXPECT_TRUE(QFile::exists(gFirmenPath + "Order.mdb"));
    EXPECT_EQ(marker(gFirmenPath, "Order.mdb"), "marke");

    // A damaged database is not replaced by anything: it stays for the user to see.
    env.writeFile("commonappdata/Vyx Group/Vyx Group Tessaro 6.0/Firmen/Laden/dbVyxKasse50.mdb", "kein SQLite");
    CompactGlobalDB();
    QFile file(gDatabasePath + "dbVyxKasse50.mdb");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared byte for byte: a failed compaction must neither empty the file nor put a new
    // database in its place.
    EXPECT_EQ(file.readAll(), "kein SQLite");
}

} // namespace
