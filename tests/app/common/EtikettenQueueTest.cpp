/*
 * Checks that AddToArtikelPrintContainer puts a copy of an article's data into
 * tbArtikelPrintContainer as a row of the calling station. One article is queued by packs and by
 * single units, and is then changed to show that queued rows do not follow it.
 */
#include "FirmaFixture.h"

#include "common/EtikettenQueue.h"
#include "common/Globals.h"

#include <CSystem.h>
#include <Connection.h>
#include <Field.h>
#include <Recordset.h>

using namespace mdlDezuzorurodu50;

namespace {

class EtikettenQueueTest : public firmatest::FirmaTest
{
protected:
    // Rows are narrowed to this computer's name, which keeps the KASSE2 row of the test out of the
    // result.
    std::shared_ptr<ado::Recordset> queue()
    {
        return gConnection->Execute(QStringLiteral("SELECT * FROM tbArtikelPrintContainer WHERE Maschine=?;"),
                                    {gSystem->ComputerName()});
    }
};

TEST_F(EtikettenQueueTest, QueuesASnapshotOfTheArticlePerCall)
{
    // LangText and EKPreis are Null on purpose, to show what the queue stores for an empty text
    // and an empty number. IsSNAngabe is not set at all and is expected as False.
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, PLU, Bezeichnung, LangText, VEMenge, EKPreis, "
                                        "VKPreis1, IsLager, IstBestand) VALUES "
                                        "('4000000000017', '17', 'Apfelsaft', NULL, 6, NULL, 1.99, -1, 12.5);"));
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelPrintContainer (Maschine, Anzahl, EAN) "
                                        "VALUES ('KASSE2', 1, '4000000000017');"));

    // With true the count is taken in packs and multiplied by VEMenge, 3 * 6 = 18; with false it
    // stays 3. An unknown EAN returns false and adds no row, hence two rows after three calls.
    EXPECT_TRUE(AddToArtikelPrintContainer(QStringLiteral("4000000000017"), 3, true));
    EXPECT_TRUE(AddToArtikelPrintContainer(QStringLiteral("4000000000017"), 3, false));
    EXPECT_FALSE(AddToArtikelPrintContainer(QStringLiteral("4999999999999"), 1, false));

    const auto rows = queue();
    // The reads below need both rows, so a wrong count ends the test here.
    ASSERT_EQ(rows->RecordCount(), 2) << "every call adds a row";
    EXPECT_EQ(rows->Fields("Anzahl").Value().toInt(), 18) << "one copy per sale unit of 3 packs of 6";
    EXPECT_EQ(rows->Fields("EAN").Value().toString(), QStringLiteral("4000000000017"));
    EXPECT_EQ(rows->Fields("PLU").Value().toString(), QStringLiteral("17"));
    EXPECT_EQ(rows->Fields("Bezeichnung").Value().toString(), QStringLiteral("Apfelsaft"));
    EXPECT_EQ(rows->Fields("LangText").Value(), ado::Variant(QString())) << "empty text stays text";
    EXPECT_EQ(rows->Fields("EKPreis").Value().toDouble(), 0.0) << "an empty number is queued as 0";
    EXPECT_EQ(rows->Fields("VKPreis1").Value().toDouble(), 1.99);
    EXPECT_EQ(rows->Fields("VEMenge").Value().toDouble(), 6.0);
    EXPECT_EQ(rows->Fields("IstBestand").Value().toDouble(), 12.5);
    EXPECT_TRUE(rows->Fields("IsLager").Value().toBool());
    EXPECT_FALSE(rows->Fields("IsSNAngabe").Value().toBool());
    rows->MoveNext();
    EXPECT_EQ(rows->Fields("Anzahl").Value().toInt(), 3);

    // A later change of the article does not reach the queue; other stations' rows stay.
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET Bezeichnung='Orangensaft';"));
    // The KASSE2 row was inserted without a Bezeichnung, so the two hits are the rows queued
    // above.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbArtikelPrintContainer WHERE Bezeichnung='Apfelsaft';")).toInt(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbArtikelPrintContainer WHERE Maschine='KASSE2';")).toInt(), 1);

    // Packs without a packing quantity give no copies.
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET VEMenge=NULL;"));
    EXPECT_TRUE(AddToArtikelPrintContainer(QStringLiteral("4000000000017"), 3, true));
    // The minimum runs over all stations. The earlier rows hold 1, 18 and 3, so a 0 can come only
    // from the new row; the call still reports success.
    EXPECT_EQ(value(QStringLiteral("SELECT MIN(Anzahl) FROM tbArtikelPrintContainer;")).toInt(), 0);
}

} // namespace
