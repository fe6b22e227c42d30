#include "StartupFixture.h"

#include "common/Globals.h"
#include "startup/CompanyDatabases.h"
#include "startup/TableRepairs.h"

#include <Connection.h>
#include <Recordset.h>

#include <gtest/gtest.h>

using namespace mdlDezuzorurodu50;
using startuptest::firstValue;

namespace {

class TableRepairsTest : public startuptest::StartupTest
{
protected:
    void openOld()
    {
        gFirmenPath = gBasePath + "Alt/";
        gDatabasePath = gFirmenPath;
        createDatabase(gFirmenPath + "dbVyxKasse50.mdb", fixture("old_main.sql"));
        createDatabase(gFirmenPath + "Order.mdb", fixture("old_order.sql"));
        gOrderConnection = OpenCompanyDatabase(gFirmenPath, "Order.mdb");
        ASSERT_TRUE(OpenMainDatabase());
    }
};

TEST_F(TableRepairsTest, ParkedSalesOfTheOldLayoutMakeWayForTheGroupColumns)
{
    openOld();
    ASSERT_TRUE(ModifiedBestellungTemp());
    EXPECT_EQ(firstValue(*gOrderConnection, "SELECT COUNT(*) FROM tbBestellungTemp;"), "0");
    gOrderConnection->Execute("INSERT INTO tbBestellungTemp (EAN, GroupID, PersonalName) VALUES ('1', 3, 'Anna');");
    ASSERT_TRUE(ModifiedBestellungTemp());
    EXPECT_EQ(firstValue(*gOrderConnection, "SELECT PersonalName FROM tbBestellungTemp WHERE GroupID=3;"), "Anna")
        << "a second start sends nothing";
}

TEST_F(TableRepairsTest, TheOriginOfReturnLinesIsAddedToTheSaleAndItsParkedCopies)
{
    openOld();
    ASSERT_TRUE(ModifiedBestellungTemp());
    gOrderConnection->Execute("INSERT INTO tbBestellung (EAN) VALUES ('1');");
    ASSERT_TRUE(AddRetourDetailColumns());
    EXPECT_EQ(firstValue(*gOrderConnection, "SELECT COUNT(*) FROM tbBestellung WHERE RetourDetailID IS NULL;"), "1")
        << "the open sale stays";
    gOrderConnection->Execute("INSERT INTO tbBestellungTemp (EAN, GroupID, RetourDetailID) VALUES ('1', 3, 17);");
    ASSERT_TRUE(AddRetourDetailColumns());
    EXPECT_EQ(firstValue(*gOrderConnection, "SELECT RetourDetailID FROM tbBestellungTemp WHERE GroupID=3;"), "17")
        << "a second start sends nothing";
}

TEST_F(TableRepairsTest, TheOldCompanyTableIsCarriedOverUnderItsNewName)
{
    openOld();
    gConnection->Execute("ALTER TABLE tbFirmenDaten RENAME TO tbFirma;");
    ASSERT_FALSE(ExistsFirmenDaten());
    ASSERT_TRUE(ConvertFirmaTable());
    EXPECT_TRUE(ExistsFirmenDaten());
    EXPECT_FALSE(TableExists(*gConnection, "TBFIRMA"));
    EXPECT_EQ(firstValue(*gConnection, "SELECT Firma1 FROM tbFirmenDaten;"), "Altbestand GmbH");

    gConnection->Execute("DROP TABLE tbFirmenDaten;");
    EXPECT_FALSE(ConvertFirmaTable()) << "neither table: the start ends";
}

TEST_F(TableRepairsTest, RSVKActiveAndTheProtocolTable)
{
    openOld();
    ASSERT_TRUE(AddRSVKActiveColumn());
    EXPECT_EQ(firstValue(*gConnection, "SELECT RSVKActive FROM tbFirmenDaten;"), "-1");
    gConnection->Execute("UPDATE tbFirmenDaten SET RSVKActive=0;");
    ASSERT_TRUE(AddRSVKActiveColumn());
    EXPECT_EQ(firstValue(*gConnection, "SELECT RSVKActive FROM tbFirmenDaten;"), "0");

    ASSERT_FALSE(ExistsProtokoll());
    ASSERT_TRUE(CreateProtokollTable());
    ASSERT_TRUE(ExistsProtokoll());
    gConnection->Execute("INSERT INTO tbProtokoll (Maschine, PersonalName, Modul, Aktion, Description) "
                         "VALUES ('kasse1', 'Anna', 'Test', 'Start', '');");
    EXPECT_EQ(firstValue(*gConnection, "SELECT PersonalNr FROM tbProtokoll;"), "0");
    EXPECT_NE(firstValue(*gConnection, "SELECT Datum FROM tbProtokoll;"), "<null>") << "the date comes from the default";
}

TEST_F(TableRepairsTest, DatevAccountsTakeTheRatesOfTheirFirstStart)
{
    makeCompanyFromTemplates("Laden");
    openCompanyDatabases();
    gFullSteuerSatz = 19;
    gHalfSteuerSatz = 7;
    AddDatevKonten();
    EXPECT_EQ(firstValue(*gConnection, "SELECT COUNT(*) FROM tbDatevKonten;"), "17");
    EXPECT_EQ(firstValue(*gConnection, "SELECT Bezeichnung FROM tbDatevKonten WHERE KontoID=1;"),
              "Umsätze voller Steuersatz 19,0% BAR");
    EXPECT_EQ(firstValue(*gConnection, "SELECT Bezeichnung FROM tbDatevKonten WHERE KontoID=2;"),
              "Umsätze halber Steuersatz 7,0% BAR");
    EXPECT_EQ(firstValue(*gConnection, "SELECT ErtragKonto FROM tbDatevKonten WHERE KontoID=8;"), "8300");
    EXPECT_EQ(firstValue(*gConnection, "SELECT SachKonto FROM tbDatevKonten WHERE KontoID=17;"), "");

    gFullSteuerSatz = 20;
    gConnection->Execute("DELETE FROM tbDatevKonten WHERE KontoID=4;");
    AddDatevKonten();
    EXPECT_EQ(firstValue(*gConnection, "SELECT Bezeichnung FROM tbDatevKonten WHERE KontoID=1;"),
              "Umsätze voller Steuersatz 19,0% BAR");
    EXPECT_EQ(firstValue(*gConnection, "SELECT Bezeichnung FROM tbDatevKonten WHERE KontoID=4;"),
              "Umsätze voller Steuersatz 20,0% KARTE");
}

TEST_F(TableRepairsTest, RegisterBookingsCountFromTheFirstOfJanuary2017)
{
    openOld();
    // The fixture holds a cash receipt of 30.12.2016 and a card receipt of 02.01.2017.
    gConnection->Execute("INSERT INTO tbBuchung (BelegNr, BelegTyp, Datum, Maschine, ZahlArt) "
                         "VALUES (43, 'BN', '2017-02-15', 'kasse1', 'EINLAGE');");
    gConnection->Execute("INSERT INTO tbBuchung (BelegNr, BelegTyp, Datum, Maschine, ZahlArt) "
                         "VALUES (44, 'BN', '2017-02-15', 'kasse2', 'BAR');");
    gConnection->Execute("INSERT INTO tbBuchung (BelegNr, BelegTyp, Datum, Maschine, ZahlArt) "
                         "VALUES (45, 'BN', '2017-03-01', 'O''Brien', 'BAR');");
    EXPECT_EQ(GetRKSVBuchungenCount("kasse1"), 2);
    EXPECT_EQ(GetRKSVBuchungenCount("kasse2"), 1);
    EXPECT_EQ(GetRKSVBuchungenCount("O'Brien"), 1);
    EXPECT_EQ(GetRKSVBuchungenCount("kasse9"), 0);
}

} // namespace
