/*
 * Makes companies from the shipped template archives, runs the start-up's database upkeep on them
 * and checks the outcome from two sides: through the program's own connections while the databases
 * are open, and through plain SQLite or the sqlite3 shell once they are closed. The steps share
 * their state through globals such as gConnection, gSettingsConnection, gFirmenDaten and the path
 * globals, so their order matters. A company is made first, then firstStart opens and upgrades it,
 * and before a test reads the company files directly it closes gFirmenDaten and calls
 * CloseDatabases.
 */
#include "StartupFixture.h"

#include "common/Globals.h"
#include "startup/CompanyDatabases.h"
#include <InstallationSettings.h>
#include "startup/ListCatalogues.h"
#include "startup/ProgramSettings.h"
#include "startup/SchemaUpgrade.h"
#include "startup/TableRepairs.h"

#include <Connection.h>
#include <JetDialect.h>
#include <Error.h>
#include <Recordset.h>
#include <ZipArchive.h>

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <sqlite3.h>

using namespace mdlDezuzorurodu50;
using startuptest::firstValue;
using startuptest::sqliteShell;
using vyxtest::columnValues;

namespace {

// Every row SQLite's own checks give for a database file ("ok" alone for a sound file). The
// text columns sort with the program's collation, which the check needs to know.
QStringList sqliteCheck(const QString &path, const char *pragma)
{
    sqlite3 *db = nullptr;
    QStringList rows;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite hands back a handle even when opening fails, so it is closed on this path too;
        // closing a null handle does nothing.
        sqlite3_close(db);
        // The failure is returned as a row, so a comparison with "ok" or with an empty list fails
        // and prints the path.
        return {"cannot open " + path};
    }
    // SQLite keeps collations per connection, so this fresh handle needs them before the first
    // statement reads the schema.
    ado::jet::InstallSqliteExtensions(db);
    sqlite3_stmt *statement = nullptr;
    // After an error the statement stays null: the message becomes the sole row, the loop is
    // skipped and finalizing null has no effect.
    if (sqlite3_prepare_v2(db, pragma, -1, &statement, nullptr) != SQLITE_OK)
        rows.append(QString::fromUtf8(sqlite3_errmsg(db)));
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        QStringList columns;
        for (int i = 0; i < sqlite3_column_count(statement); ++i)
            columns.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, i))));
        rows.append(columns.join(' '));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// The first twelve digits are weighted 1, 3, 1, 3 and so on, and the last digit fills the sum up
// to a multiple of ten. For 4271849000018 the sum is 4+6+7+3+8+12+9+0+0+0+0+3 = 52, which needs 8,
// the thirteenth digit.
bool validEan13(const QString &ean)
{
    if (ean.size() != 13)
        return false;
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += ean.at(i).digitValue() * (i % 2 ? 3 : 1);
    // The outer remainder turns 10 into 0 when the sum is already a multiple of ten.
    return (10 - sum % 10) % 10 == ean.at(12).digitValue();
}

class CompanyTemplatesTest : public startuptest::StartupTest
{
protected:
    // The start-up's order of upkeep on a company just made from the templates, as far as it
    // belongs to the databases.
    void firstStart()
    {
        openCompanyDatabases();
        AddTSEListFields();
        // The ASSERT macros return without a value, so this helper has to stay void. A failure
        // here ends the helper, not the test that called it.
        ASSERT_TRUE(ModifiedBestellungTemp());
        ASSERT_TRUE(ExistsFirmenDaten());
        ASSERT_TRUE(AddRSVKActiveColumn());
        openCompanyRow(true);
        ASSERT_TRUE(RunSchemaUpgrade());
        if (!ExistsProtokoll()) {
            ASSERT_TRUE(CreateProtokollTable());
        }
        AddWiegeWareListField("tbFieldsArtikel");
        AddWiegeWareListField("tbFieldsArtikelKasse");
        AddDatevKonten();
        // The version is read after RunSchemaUpgrade, so these gates see the upgraded number.
        // Version 11 would get the scan code fields but not the clean-up fields; from 12 on both
        // are added.
        if (GetSPVersion() > 10) {
            AddScanCodesListFields();
        }
        if (GetSPVersion() > 11) {
            AddCleanUpListFields();
        }
    }
};

TEST_F(CompanyTemplatesTest, TheArchivesHoldWhatACompanyNeeds)
{
    const struct
    {
        const char *archive;
        QStringList entries;
    } archives[] = {
        {"DefDB.zip", {"dbVyxKasse50.mdb"}},
        {"DefConfig.zip", {"Config.ini", "OposConfig.ini", "Order.mdb", "Settings.mdb"}},
    };
    for (const auto &a : archives) {
        const QString path = gAppPath + a.archive;
        EXPECT_TRUE(platform::zip::CheckArchive(path, InstallationSettings::ArchivePassword()).ok()) << a.archive;
        // A wrong password has to fail as well; otherwise the check above would also pass for an
        // archive that is not encrypted.
        EXPECT_FALSE(platform::zip::CheckArchive(path, "falsch").ok()) << a.archive;
        const auto entries = platform::zip::ListEntries(path);
        ASSERT_TRUE(entries.has_value()) << a.archive;
        QStringList names;
        for (const auto &entry : *entries)
            names.append(entry.name);
        // The order inside an archive does not count, so the names are sorted, and the expected
        // lists above must be kept in that sorted order. An extra entry fails the comparison just
        // as a missing one does.
        names.sort();
        EXPECT_EQ(names, a.entries) << a.archive;
    }
}

TEST_F(CompanyTemplatesTest, ANewCompanyStartsUpgradesAndPassesSQLitesChecks)
{
    makeCompanyFromTemplates("Sonnenschein");
    firstStart();
    EXPECT_EQ(GetSPVersion(), SchemaVersion::Current);
    EXPECT_EQ(firstValue(*gConnection, "SELECT COUNT(*) FROM tbDatevKonten;"), "17");
    EXPECT_EQ(firstValue(*gConnection, "SELECT COUNT(*) FROM tbPersonal;"), "0")
        << "the administrator is created at the first start, not shipped";
    EXPECT_EQ(firstValue(*gConnection, "SELECT AuftragSimply FROM tbRechte WHERE Bezeichnung='Administratoren';"), "Falsch");
    // The group name is written in small letters here and with a capital above; both queries must
    // find the row.
    EXPECT_EQ(firstValue(*gConnection, "SELECT Artikel FROM tbRechte WHERE Bezeichnung='administratoren';"), "Wahr");
    EXPECT_EQ(firstValue(*gSettingsConnection, "SELECT COUNT(*) FROM tbFieldsKasseBuchung WHERE FieldName LIKE 'TSE_%';"), "9");

    // Unique keys refuse a second row with the same key, in any letter case.
    gConnection->Execute("INSERT INTO tbZahlArten (ZahlArt) VALUES ('Überweisung');");
    // The two spellings differ in Ü as well as in plain letters. SQLite's built-in NOCASE folds
    // ASCII letters alone, so this refusal depends on the program's collation.
    EXPECT_THROW(gConnection->Execute("INSERT INTO tbZahlArten (ZahlArt) VALUES ('ÜBERWEISUNG');"), platform::Error);
    gConnection->Execute("INSERT INTO tbKunden (KundenNr, Name) VALUES (1, 'A');");
    EXPECT_THROW(gConnection->Execute("INSERT INTO tbKunden (KundenNr, Name) VALUES (1, 'B');"), platform::Error);

    // The recordset goes before the connections it was opened on.
    gFirmenDaten->Close();
    gFirmenDaten.reset();
    CloseDatabases();
    for (const QString &file : {gDatabasePath + "dbVyxKasse50.mdb", gFirmenPath + "Order.mdb", gFirmenPath + "Settings.mdb",
                                gAppPath + "dbInventurTemplate.mdb", gAppPath + "dbDEPTemplate.mdb"}) {
        // This comes before sqliteCheck, which opens the file itself and could change what lies
        // beside it.
        EXPECT_FALSE(QFileInfo::exists(file + "-wal")) << "a closed database is one file: " << file.toStdString();
        EXPECT_EQ(sqliteCheck(file, "PRAGMA integrity_check;"), QStringList{"ok"}) << file.toStdString();
        EXPECT_EQ(sqliteCheck(file, "PRAGMA foreign_key_check;"), QStringList{}) << file.toStdString();
    }
}

TEST_F(CompanyTemplatesTest, TheDemoShopHasArticlesWithPicturesCustomersAndSuppliers)
{
    makeCompanyFromTemplates("Demo", true);
    firstStart();
    ado::Recordset articles;
    articles.Open("SELECT EAN, FileName, VKPreis1, SteuerSatz FROM tbArtikel;", gConnection, ado::adOpenStatic,
                  ado::adLockReadOnly);
    EXPECT_EQ(articles.RecordCount(), 50);
    for (; !articles.Eof(); articles.MoveNext()) {
        const QString ean = articles.Fields("EAN").Value().toString();
        EXPECT_TRUE(validEan13(ean)) << ean.toStdString();
        // An empty FileName would leave the path of the directory, which does not load as an
        // image, so a missing name fails too.
        const QString picture = gDatabasePath + "PictureArtikel/" + articles.Fields("FileName").Value().toString();
        EXPECT_FALSE(QImage(picture).isNull()) << picture.toStdString();
        EXPECT_GT(articles.Fields("VKPreis1").Value().toDouble(), 0.0);
    }
    EXPECT_GE(firstValue(*gConnection, "SELECT COUNT(*) FROM tbKunden;").toInt(), 5);
    EXPECT_GE(firstValue(*gConnection, "SELECT COUNT(*) FROM tbLieferanten;").toInt(), 3);
    EXPECT_EQ(firstValue(*gConnection, "SELECT COUNT(*) FROM tbArtikelLieferanten;"), "50");
    EXPECT_EQ(firstValue(*gConnection, "SELECT COUNT(*) FROM tbPersonal;"), "0");
    EXPECT_EQ(firstValue(*gConnection, "SELECT ScanCodes FROM tbArtikel WHERE EAN='4271849000018';"), "");
}

TEST_F(CompanyTemplatesTest, TheSqliteShellReadsACompanyDatabaseWithTheShippedExtension)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty()) << "the setup installs sqlite3";
    ASSERT_TRUE(QFileInfo::exists(gAppPath + "VyxJetSqlite.so"));
    makeCompanyFromTemplates("Demo", true);
    firstStart();
    // Names whose order and matching depend on the collation: small and capital letters,
    // umlauts among their base letters, ß against ss.
    int ean = 0;
    // The EANs run from 2000000000001 to 2000000000005. They merely keep the rows apart and carry
    // no valid check digit.
    for (const char *name : {"äpfel Elstar", "Apfelsaft naturtrüb", "zwiebeln rot", "ÖL zum Braten", "Olive grün"})
        gConnection->Execute("INSERT INTO tbArtikel (EAN, Bezeichnung, WarenGruppe) VALUES (?, ?, 'SÜSSWAREN');",
                             {QString::number(2000000000000LL + ++ean), QString::fromUtf8(name)});
    // Queries that return several rows end their sort with the EAN or use it alone, so the order
    // is fixed and both routes can be compared row by row. The last one looks for süßwaren where
    // SÜSSWAREN was stored.
    const QStringList queries = {
        "SELECT COUNT(*) FROM tbArtikel;",
        "SELECT Bezeichnung FROM tbArtikel ORDER BY Bezeichnung, EAN;",
        "SELECT Bezeichnung FROM tbArtikel WHERE Bezeichnung LIKE '%Ä%' ORDER BY EAN;",
        "SELECT Bezeichnung FROM tbArtikel WHERE Bezeichnung LIKE 'ö%' OR Bezeichnung LIKE '%GRÜN%' ORDER BY EAN;",
        "SELECT COUNT(*) FROM tbArtikel WHERE WarenGruppe = 'süßwaren';",
    };
    // The answers are collected while the program has the database open and compared after it is
    // closed.
    QList<QStringList> throughTheProgram;
    for (const QString &query : queries)
        throughTheProgram << columnValues(*gConnection, query);
    // The 50 demo articles and the five added above.
    EXPECT_EQ(throughTheProgram[0], QStringList{"55"});
    EXPECT_EQ(throughTheProgram[1].mid(0, 2), QStringList({"äpfel Elstar", "Apfelsaft naturtrüb"}))
        << "the a's first, whatever their case or umlaut";
    // A lower bound, because the demo articles are searched as well.
    EXPECT_GE(throughTheProgram[2].size(), 3);
    gFirmenDaten->Close();
    gFirmenDaten.reset();
    CloseDatabases();

    const QString database = gDatabasePath + "dbVyxKasse50.mdb";
    EXPECT_EQ(sqliteShell(database, "PRAGMA integrity_check;", true), QStringList{"ok"});
    for (qsizetype i = 0; i < queries.size(); ++i)
        EXPECT_EQ(sqliteShell(database, queries[i], true), throughTheProgram[i]) << queries[i].toStdString();

    // Without it the shell cannot use the file at all: the collation is part of its schema.
    for (const QString &query : {QString("PRAGMA integrity_check;"), queries[0]}) {
        const QStringList without = sqliteShell(database, query, false);
        // Without this stop, last() below would be called on an empty list.
        ASSERT_FALSE(without.isEmpty()) << query.toStdString();
        EXPECT_TRUE(without.last().contains("no such collation sequence: JETNOCASE")) << without.join('\n').toStdString();
    }
}

} // namespace
