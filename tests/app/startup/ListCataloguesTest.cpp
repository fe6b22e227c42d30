#include "StartupFixture.h"

#include "common/Globals.h"
#include "startup/CompanyDatabases.h"
#include "startup/ListCatalogues.h"
#include "startup/TableRepairs.h"

#include <Connection.h>
#include <Error.h>
#include <Recordset.h>

#include <gtest/gtest.h>

using namespace mdlDezuzorurodu50;
using startuptest::firstValue;

namespace {

class ListCataloguesTest : public startuptest::StartupTest
{
protected:
    ListCataloguesTest()
    {
        makeCompanyFromTemplates("Laden");
        gSettingsConnection = OpenCompanyDatabase(gFirmenPath, "Settings.mdb");
    }
    QString count(const QString &table, const QString &where = QString())
    {
        return firstValue(*gSettingsConnection, "SELECT COUNT(*) FROM " + table + (where.isEmpty() ? "" : " WHERE " + where) + ";");
    }
    // FieldName, Alias, Pos, Visible, LockEdit, Button, Align, Width, Description, Sort, Intern, Typ
    QString row(const QString &table, const QString &fieldName)
    {
        ado::Recordset rs;
        rs.Open("SELECT * FROM " + table + " WHERE FieldName=?;", gSettingsConnection, ado::adOpenStatic,
                ado::adLockReadOnly, {ado::Variant(fieldName)});
        if (rs.Eof())
            return "<none>";
        QStringList values;
        for (const ado::Field &field : rs.Fields())
            values.append(field.Value().isNull() ? "<null>" : field.Value().toString());
        return values.join('|');
    }
};

TEST_F(ListCataloguesTest, TseRowsAreAddedWhereMissingAndMD5HashGoes)
{
    const QStringList catalogues = {"tbFieldsKasseBuchung", "tbFieldsAuftragBuchung", "tbFieldsKundenAuftrag", "tbFieldsJornal"};
    for (const QString &table : catalogues) {
        gSettingsConnection->Execute("INSERT INTO " + table + " (FieldName, Alias) VALUES ('MD5Hash', 'MD5');");
    }
    // A catalogue left half-made: the first TSE row without the other eight.
    gSettingsConnection->Execute("INSERT INTO tbFieldsJornal (FieldName, Alias, Pos) VALUES ('TSE_SerienNummer', 'eigene', 4);");

    AddTSEListFields();
    for (const QString &table : catalogues) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(count(table, "FieldName LIKE 'TSE_%'"), "9");
        EXPECT_EQ(count(table, "FieldName='MD5Hash'"), table == "tbFieldsJornal" ? "1" : "0");
    }
    EXPECT_EQ(row("tbFieldsKasseBuchung", "TSE_SerienNummer"), "TSE_SerienNummer|TSE_Seriennummer|-1|Falsch|Wahr|Falsch|0|1000||0|Wahr|1");
    EXPECT_EQ(row("tbFieldsJornal", "TSE_SerienNummer"), "TSE_SerienNummer|eigene|4|Falsch|Falsch|Falsch|0|0|<null>|0|Falsch|0")
        << "a row that is there stays as the user left it";

    const QString before = count("tbFieldsAuftragBuchung");
    AddTSEListFields();
    EXPECT_EQ(count("tbFieldsAuftragBuchung"), before) << "a second start adds nothing";

    gSettingsConnection->Execute("DROP TABLE tbFieldsJornal;");
    EXPECT_THROW(AddTSEListFields(), platform::Error) << "a missing catalogue ends the start";
}

TEST_F(ListCataloguesTest, ArticleRowsFollowTheSchemaVersion)
{
    AddWiegeWareListField("tbFieldsArtikel");
    AddWiegeWareListField("tbFieldsArtikelKasse");
    AddWiegeWareListField("tbFieldsArtikel");
    EXPECT_EQ(count("tbFieldsArtikel", "FieldName='IsWiegeWare'"), "1");
    EXPECT_EQ(row("tbFieldsArtikelKasse", "IsWiegeWare"), "IsWiegeWare|Wiegeware|-1|Falsch|Wahr|Falsch|0|1200||0|Wahr|1");

    AddScanCodesListFields();
    AddCleanUpListFields();
    for (const char *table : {"tbFieldsArtikel", "tbFieldsArtikelKasse"}) {
        EXPECT_EQ(row(table, "ScanCodes"), "ScanCodes|Scan Codes|-1|Falsch|Wahr|Falsch|0|1000||0|Wahr|1") << table;
        EXPECT_EQ(row(table, "CleanUp"), "CleanUp|CleanUp|-1|Falsch|Wahr|Falsch|0|1000||0|Wahr|1") << table;
    }

    // Without the article window's catalogue the register's still gets the weighed-goods row.
    gSettingsConnection->Execute("DROP TABLE tbFieldsArtikel;");
    gSettingsConnection->Execute("DELETE FROM tbFieldsArtikelKasse WHERE FieldName='IsWiegeWare' OR FieldName='ScanCodes';");
    AddScanCodesListFields();
    AddWiegeWareListField("tbFieldsArtikel");
    AddWiegeWareListField("tbFieldsArtikelKasse");
    EXPECT_EQ(count("tbFieldsArtikelKasse", "FieldName='ScanCodes'"), "0");
    EXPECT_EQ(count("tbFieldsArtikelKasse", "FieldName='IsWiegeWare'"), "1");
}

// The sale's catalogue carries the origin of a return line, so that parking keeps it; an older
// Settings.mdb gets the row at the next start, once.
TEST_F(ListCataloguesTest, TheSaleCatalogueCarriesTheOriginOfReturnLines)
{
    const QString shipped = row("tbFieldsBestellung", "RetourDetailID");
    EXPECT_EQ(shipped, "RetourDetailID|Rückgabe von|-1|Falsch|Wahr|Falsch|0|1000||0|Wahr|1");
    gSettingsConnection->Execute("DELETE FROM tbFieldsBestellung WHERE FieldName='RetourDetailID';");
    AddRetourDetailListField();
    AddRetourDetailListField();
    EXPECT_EQ(count("tbFieldsBestellung", "FieldName='RetourDetailID'"), "1");
    EXPECT_EQ(row("tbFieldsBestellung", "RetourDetailID"), shipped);
}

TEST_F(ListCataloguesTest, StockTakingCataloguesAreMadeOrCompleted)
{
    gSettingsConnection->Execute("DROP TABLE tbFieldsInventur;");
    gSettingsConnection->Execute("DROP TABLE tbFieldsInventurEasy;");
    ASSERT_FALSE(ExistsInventurFields());
    ASSERT_TRUE(CreateInventurFieldTables());
    ASSERT_TRUE(ExistsInventurFields());
    EXPECT_EQ(count("tbFieldsInventur"), "23");
    EXPECT_EQ(row("tbFieldsInventurEasy", "VKPreis1"), "VKPreis1|VK Preis|10|Wahr|Wahr|Falsch|0|1000||0|Falsch|1");
    EXPECT_EQ(row("tbFieldsInventurEasy", "VKPreis2"), "VKPreis2|VK Preis 2|-1|Falsch|Wahr|Falsch|0|1000||0|Wahr|1");
    EXPECT_EQ(row("tbFieldsInventur", "VKPreis2"), "VKPreis2|VK Preis 2|-1|Falsch|Wahr|Falsch|0|1000||0|Falsch|1");

    // The shown columns in the list's order: Zusatz 1 and 2 share place 3.
    ado::Recordset shown;
    shown.Open("SELECT Alias FROM tbFieldsInventur WHERE Visible<>0 ORDER BY Pos;", gSettingsConnection,
               ado::adOpenStatic, ado::adLockReadOnly);
    QStringList aliases;
    for (; !shown.Eof(); shown.MoveNext())
        aliases.append(shown.Fields(0).Value().toString());
    EXPECT_EQ(aliases, (QStringList{"EAN Code", "Artikelname", "Zusatz 1", "Zusatz 2", "Zusatz 3", "Menge", "Einheit",
                                    "VE Menge", "VE Einheit", "EK Preis", "VK Preis 1", "akt. Bestand", "Gezählt"}));

    // Half made: the second catalogue lost, the first with a user's change and a row missing.
    gSettingsConnection->Execute("DROP TABLE tbFieldsInventurEasy;");
    gSettingsConnection->Execute("UPDATE tbFieldsInventur SET Width=3000 WHERE FieldName='Bezeichnung';");
    gSettingsConnection->Execute("DELETE FROM tbFieldsInventur WHERE FieldName='Zeit';");
    ASSERT_FALSE(ExistsInventurFields());
    ASSERT_TRUE(CreateInventurFieldTables());
    EXPECT_EQ(count("tbFieldsInventur"), "23");
    EXPECT_EQ(count("tbFieldsInventurEasy"), "23");
    EXPECT_EQ(firstValue(*gSettingsConnection, "SELECT Width FROM tbFieldsInventur WHERE FieldName='Bezeichnung';"), "3000");
    EXPECT_TRUE(TableExists(*gSettingsConnection, "TBFIELDSINVENTUR"));
}

} // namespace
