/*
 * Books scanner lines into a stock-taking database and compares the stored rows. The fixture seeds
 * tbArtikel, each task is bound to one stock-taking number, read() feeds it
 * "EAN;Anzahl;Datum;Zeit" lines, and BookItems() stores them. A code that is an article of the
 * task's own stock-taking raises its count in tbArtikel; another code is summed in tbReadData.
 * Only a record that fails to reach either table counts as an error and is filed. Writes go
 * through gInventurConnection, while the checks read the database file by its path.
 */
#include "BookingFixture.h"

#include <InventurTask.h>

#include "common/Globals.h"
#include "startup/CompanyDatabases.h"

#include <Connection.h>

#include <gtest/gtest.h>

using namespace VyxMDEDaten;

namespace {

constexpr qint32 Id = 5;

class InventurBookingTest : public mdetest::BookingTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, and openInventur() must run before the inserts because they
        // go through gInventurConnection.
        BookingTest::SetUp();
        openInventur();
        // Stock-taking 5 holds A (count 4) and N (no count yet); B is an article of stock-taking 6 only.
        for (const auto &[id, ean, ist] : {std::tuple{Id, "A", ado::Variant(4.0)}, std::tuple{Id, "N", ado::Variant::null()},
                                           std::tuple{6, "B", ado::Variant(1.0)}})
            gInventurConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (InventurID, EAN, IstBestand, IsGezaehlt) "
                                                        "VALUES (?, ?, ?, 0);"),
                                         {id, QString::fromLatin1(ean), ist});
    }
    std::shared_ptr<InventurTask> task(qint32 id = Id) const
    {
        auto counting = std::make_shared<InventurTask>();
        counting->setADOConnection(gInventurConnection);
        counting->setInventurID(id);
        return counting;
    }
    QStringList rows(const QString &sql) const
    {
        // shell() gets the file's path rather than the open connection, so the checkpoint has to
        // come first for the latest writes to be found there.
        gInventurConnection->checkpoint();
        return shell(sql, gInventurPath + QLatin1String(mdlDezuzorurodu50::DatabaseFiles::Inventur));
    }
};

TEST_F(InventurBookingTest, CountsAddUpOnTheArticleOrOnTheCodesReadData)
{
    const auto counting = task();
    // A goes from 4 to 4+5+3 = 12 and N from empty to 2.5, its quantity written with a decimal
    // comma. X is no article, so 2+1 = 3 lands in tbReadData, and so does B, which belongs to
    // stock-taking 6.
    read(*counting, {QStringLiteral("A;5;01.02.2009;08:00:00"), QStringLiteral("X;2;01.02.2009;08:01:00"),
                     QStringLiteral("A;3;02.02.2009;09:30:00"), QStringLiteral("N;2,5;;"), QStringLiteral("B;1;;"),
                     QStringLiteral("X;1;03.02.2009;10:00:00")});
    counting->BookItems();
    EXPECT_EQ(counting->ErrorCount(), 0);
    // A sorts before N, so first() is the row of A; its date and time come from the second A
    // record.
    EXPECT_EQ(rows(QStringLiteral("SELECT EAN, IstBestand, IsGezaehlt <> 0, strftime('%d.%m.%Y', Datum), "
                                  "strftime('%H:%M:%S', Zeit) FROM tbArtikel WHERE InventurID=5 ORDER BY EAN;"))
                  .first(),
              QStringLiteral("A|12.0|1|02.02.2009|09:30:00"));
    // An empty count counts from 0.
    EXPECT_EQ(rows(QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN='N';")), QStringList{"2.5"});
    // The article B of stock-taking 6 keeps its count of 1 and stays uncounted, which shows that
    // the lookup is limited to the task's own number.
    EXPECT_EQ(rows(QStringLiteral("SELECT IstBestand, IsGezaehlt FROM tbArtikel WHERE EAN='B';")), QStringList{"1.0|0"});
    // The date and time are those of the last record booked.
    EXPECT_EQ(rows(QStringLiteral("SELECT InventurID, EAN, Anzahl, strftime('%d.%m.%Y', Datum), strftime('%H:%M:%S', Zeit) "
                                  "FROM tbReadData WHERE EAN='X';")),
              QStringList{"5|X|3.0|03.02.2009|10:00:00"});
    EXPECT_EQ(rows(QStringLiteral("SELECT InventurID, Anzahl FROM tbReadData WHERE EAN='B';")), QStringList{"5|1.0"});

    // A later fetch adds to the row; another stock-taking gets its own; a row whose sum is empty
    // counts from 0; a quantity of 0 still marks the article counted.
    gInventurConnection->Execute(QStringLiteral("INSERT INTO tbReadData (InventurID, EAN, Anzahl) VALUES (5, 'L', NULL);"));
    const auto later = task();
    // X grows from 3 to 3+4 = 7, L from NULL to 1, and N stays at 2.5+0 = 2.5 but must now be
    // marked as counted.
    read(*later, {QStringLiteral("X;4;;"), QStringLiteral("L;1;;"), QStringLiteral("N;0;;")});
    later->BookItems();
    const auto other = task(7);
    read(*other, {QStringLiteral("X;1;;")});
    other->BookItems();
    EXPECT_EQ(rows(QStringLiteral("SELECT InventurID, EAN, Anzahl FROM tbReadData WHERE EAN IN ('X', 'L') "
                                  "ORDER BY InventurID, EAN;")),
              QStringList({"5|L|1.0", "5|X|7.0", "7|X|1.0"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT IstBestand, IsGezaehlt <> 0 FROM tbArtikel WHERE EAN='N';")), QStringList{"2.5|1"});
}

TEST_F(InventurBookingTest, AFailedBookingIsFiledAndReported)
{
    // With tbReadData gone, only codes that are no article fail: X cannot be stored, while A still
    // goes from 4 to 5 in tbArtikel.
    gInventurConnection->Execute(QStringLiteral("ALTER TABLE tbReadData RENAME TO tbReadDataAlt;"));
    const auto counting = task();
    read(*counting, {QStringLiteral("A;1;;"), QStringLiteral("X;2,5;24.12.2008;14:05:30")});
    counting->BookItems();
    EXPECT_EQ(rows(QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN='A' AND InventurID=5;")), QStringList{"5.0"});
    EXPECT_EQ(counting->ErrorCount(), 1);
    const std::vector<QStringList> filed = errorRows(QStringLiteral("Inventur"));
    // One failed record gives two rows, because a leading row comes before the records. The
    // quantity is filed as it was read, "2,5" with its comma.
    ASSERT_EQ(filed.size(), 2u);
    EXPECT_EQ(filed[1], QStringList({"X", "2,5", "24.12.2008", "14:05:30"}));
    EXPECT_TRUE(counting->ClosingMessage().startsWith(
        QStringLiteral("1 Artikel konnten nicht in Ihren Stammdaten gefunden werden.\r\n\r\nDiese wurden in die Datei '")
        + errorFile(QStringLiteral("Inventur"))));
}

} // namespace
