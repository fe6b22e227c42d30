/*
 * Checks how a stock movement changes tbArtikel, writes its protocol row and is carried over into
 * an open stock-taking. UpdateLagerBestand is at the centre: it converts the sold quantity into
 * packing units, and stock and protocol must succeed or fail together, alone as well as inside a
 * caller's transaction. Further tests kill a station in mid-movement, hold mirrored changes back
 * until a booking commits, and cover the neighbouring protocol, supplier price and promotion
 * routines. Nearly all of them rely on the signed-in user gUser, which some tests take away on
 * purpose.
 */
#include "FirmaFixture.h"
#include "StationProcess.h"

#include "common/Globals.h"
#include "common/InventurSpiegel.h"
#include "common/LagerBewegung.h"
#include "common/Protokolle.h"

#include <CSystem.h>
#include <Connection.h>
#include <Currency.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <array>
#include <cmath>

using namespace mdlDezuzorurodu50;
using ado::Variant;

namespace {

// The article most tests use, and the default of stock().
const QString Ean = QStringLiteral("4000000000017");

// Short readers for the state a movement leaves behind: the stock, the number of rows and the
// latest protocol row.
class LagerBewegungTest : public firmatest::FirmaTest
{
protected:
    double stock(const QString &ean = Ean)
    {
        // An article without a row fails the test through value(), so it cannot pass as a stock of
        // 0.
        return value(QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN=?;"), {ean}).toDouble();
    }
    long rows(const char *table)
    {
        // A table name cannot be bound as a parameter and is put into the text; pass literals.
        return long(value(QStringLiteral("SELECT COUNT(*) FROM %1;").arg(QLatin1String(table))).toLongLong());
    }
    // The newest row of a protocol table.
    std::shared_ptr<ado::Recordset> newest(const char *table)
    {
        // Sorted by descending ID, so the recordset stands on the latest row. It is at Eof if the
        // table is empty.
        return gConnection->Execute(QStringLiteral("SELECT * FROM %1 ORDER BY ID DESC;").arg(QLatin1String(table)));
    }
};

// Runs one movement per case and compares the stock with every column of the protocol row it
// wrote.
TEST_F(LagerBewegungTest, MovesStockAndWritesItsProtocolRow)
{
    const struct
    {
        double veMenge;
        double before;
        double menge;
        // True adds to the stock, false takes from it.
        bool zugang;
        // True means menge already counts stock units. Otherwise it is divided by veMenge: 3
        // pieces from packs of 10 move 0.3, so 5 becomes 4.7.
        bool einzelMenge;
        // Empty or blank text is replaced by Lagerzugang or Lagerabgang, according to the
        // direction.
        const char *aktion;
        double after;
        const char *protokollAktion;
        double protokollMenge; // the stock's movement, in stock units
    } cases[] = {
        {10, 5, 3, false, false, "", 4.7, "Lagerabgang", 0.3},
        {10, 4.7, 2, true, true, "", 6.7, "Lagerzugang", 2},          // goods receipt counts stock units
        {3, 1, 1, false, false, "", 0.6667, "Lagerabgang", 0.3333},   // rounded to 4 decimals
        {1, 1, 3, false, false, "   ", -2, "Lagerabgang", 3},          // stock may become negative
        {6, 0, 12, true, false, "  Retoure", 2, "  Retoure", 2},       // the caller's text, blanks kept
        {0, 2, 1, true, true, "", 3, "Lagerzugang", 1},                // no division asked, VEMenge unused
        {100, 20, 350, false, false, "", 16.5, "Lagerabgang", 3.5},   // 350 g of packs of 100 g
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.after);
        // The article is made anew for each case, while the protocol rows stay; the count after
        // the loop relies on that.
        gConnection->Execute(QStringLiteral("DELETE FROM tbArtikel;"));
        addArtikel(Ean, c.veMenge, c.before);
        EXPECT_TRUE(UpdateLagerBestand(QStringLiteral("Kasse"), Ean, c.menge, c.zugang, c.einzelMenge,
                                       QString::fromLatin1(c.aktion)));
        EXPECT_DOUBLE_EQ(stock(), c.after);

        const auto row = newest("tbArtikelLagerProtokoll");
        ASSERT_FALSE(row->Eof());
        EXPECT_EQ(row->Fields("Aktion").Value().toString(), QLatin1String(c.protokollAktion));
        EXPECT_DOUBLE_EQ(row->Fields("Menge").Value().toDouble(), c.protokollMenge) << "the stock's movement";
        // Menge carries no sign: it is the size of the step between the old and the new stock in
        // both directions.
        EXPECT_DOUBLE_EQ(std::abs(row->Fields("NewBestand").Value().toDouble() - row->Fields("OldBestand").Value().toDouble()),
                         c.protokollMenge);
        EXPECT_EQ(row->Fields("OldBestand").Value().toDouble(), c.before);
        EXPECT_EQ(row->Fields("NewBestand").Value().toDouble(), c.after);
        EXPECT_EQ(row->Fields("Modul").Value().toString(), QStringLiteral("Kasse"));
        EXPECT_EQ(row->Fields("EAN").Value().toString(), Ean);
        EXPECT_EQ(row->Fields("Einheit").Value().toString(), QStringLiteral("Stück"));
        EXPECT_EQ(row->Fields("Maschine").Value().toString(), gSystem->ComputerName());
        EXPECT_EQ(row->Fields("PersonalNr").Value().toLongLong(), firmatest::PersonalNr);
        EXPECT_EQ(row->Fields("PersonalName").Value().toString(), QLatin1String(firmatest::LoginName));
        EXPECT_FALSE(row->Fields("Datum").Value().isNull()) << "the column default dates the row";
    }
    EXPECT_EQ(rows("tbArtikelLagerProtokoll"), long(std::size(cases)));

    // Sold by the gram and kept in packs: the row counts packs.
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET Einheit='g', VEEinheit='Pack' WHERE EAN=?;"), {Ean});
    // The article is still that of the last case, with 100 g to the pack, so 50 g move 0.5 packs.
    EXPECT_TRUE(UpdateLagerBestand(QStringLiteral("Kasse"), Ean, 50, false, false, QString()));
    EXPECT_EQ(newest("tbArtikelLagerProtokoll")->Fields("Einheit").Value().toString(), QStringLiteral("Pack"));
    EXPECT_DOUBLE_EQ(newest("tbArtikelLagerProtokoll")->Fields("Menge").Value().toDouble(), 0.5);
}

// Such articles are answered with false, without an exception, a stock change or a protocol row.
TEST_F(LagerBewegungTest, ArticlesWithoutStockOrPackingQuantityAreSkippedQuietly)
{
    addArtikel(QStringLiteral("VE0"), 0, 5);
    addArtikel(QStringLiteral("VELEER"), std::nullopt, 5);
    addArtikel(QStringLiteral("OHNEBESTAND"), 1, std::nullopt);
    // VE0 and VELEER give no quantity to divide by, OHNEBESTAND has no stock to move, and
    // UNBEKANNT has no row at all.
    for (const char *ean : {"VE0", "VELEER", "OHNEBESTAND", "UNBEKANNT"})
        EXPECT_FALSE(UpdateLagerBestand(QStringLiteral("Kasse"), QLatin1String(ean), 1, false, false, QString())) << ean;
    EXPECT_EQ(stock(QStringLiteral("VE0")), 5);
    EXPECT_EQ(stock(QStringLiteral("VELEER")), 5);
    EXPECT_EQ(rows("tbArtikelLagerProtokoll"), 0);

    // A quote in the EAN and an article without a unit text move like any other.
    const QString quoted = QStringLiteral("O'Neil-1");
    addArtikel(quoted, 1, 1, QString());
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET Einheit=NULL WHERE EAN=?;"), {quoted});
    EXPECT_TRUE(UpdateLagerBestand(QStringLiteral("Kasse"), quoted, 1, true, false, QString()));
    EXPECT_EQ(stock(quoted), 2);
    EXPECT_EQ(newest("tbArtikelLagerProtokoll")->Fields("EAN").Value().toString(), quoted);
    // A Null unit in the article reads back as empty text in the protocol and does not stop the
    // movement.
    EXPECT_EQ(newest("tbArtikelLagerProtokoll")->Fields("Einheit").Value().toString(), QString());
}

// Covers a failure outside any transaction, a caller's rollback, and a failure inside a
// transaction that the caller still commits.
TEST_F(LagerBewegungTest, StockAndProtocolLandTogetherOrNotAtAll)
{
    addArtikel(Ean, 1, 10);

    // Without a signed-in user the protocol row cannot be written: the stock stays as it was
    // and the caller learns of it.
    const auto user = gUser;
    // The copy in user keeps the object alive, so the same user can be signed in again for the
    // steps below.
    gUser.reset();
    // An exception, not false: false stands for an article that is skipped, and a caller must be
    // able to tell the two apart.
    EXPECT_THROW(UpdateLagerBestand(QStringLiteral("Kasse"), Ean, 1, false, false, QString()), platform::Error);
    EXPECT_EQ(stock(), 10);
    EXPECT_EQ(rows("tbArtikelLagerProtokoll"), 0);
    gUser = user;

    // Inside a booking the movement joins the booking's transaction: a failed booking takes
    // movement and protocol back with it.
    {
        // Never committed, so the end of the block rolls everything back. The stock goes from 10
        // to 6 inside and is 10 again afterwards.
        ado::TransactionGuard booking(*gConnection);
        gConnection->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, BelegTyp) VALUES (1, 'BN');"));
        EXPECT_TRUE(UpdateLagerBestand(QStringLiteral("Kasse"), Ean, 4, false, false, QString()));
        EXPECT_EQ(stock(), 6) << "the booking sees its own movement";
    }
    EXPECT_EQ(stock(), 10);
    EXPECT_EQ(rows("tbArtikelLagerProtokoll"), 0);
    EXPECT_EQ(rows("tbBuchung"), 0);

    // A failing movement inside a booking leaves the booking's earlier rows to the caller.
    {
        ado::TransactionGuard booking(*gConnection);
        gConnection->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, BelegTyp) VALUES (1, 'BN');"));
        gUser.reset();
        // The failing movement may undo its own writes only. If it rolled back the whole
        // transaction, the tbBuchung row checked below would be gone and the caller's commit would
        // store nothing.
        EXPECT_THROW(UpdateLagerBestand(QStringLiteral("Kasse"), Ean, 4, false, false, QString()), platform::Error);
        gUser = user;
        EXPECT_EQ(stock(), 10);
        EXPECT_EQ(rows("tbBuchung"), 1);
        booking.commit();
    }
    EXPECT_EQ(rows("tbBuchung"), 1);
}

// A station is killed once between the two writes of a movement and once inside an open booking.
// In both cases the unfinished work must disappear.
TEST_F(LagerBewegungTest, AKilledStationLeavesStockAndProtocolConsistent)
{
    addArtikel(Ean, 1, 100);
    for (const char *mode : {"stock-halfway", "stock-in-booking"}) {
        SCOPED_TRACE(mode);
        firmatest::StationProcess station;
        // stock-halfway: two movements land, the third is stopped between its two writes.
        station.start(QLatin1String(mode), 3);
        // The kill waits for the word the station says on reaching the intended point; killing
        // earlier would test nothing.
        ASSERT_TRUE(station.waitFor(mode == QLatin1String("stock-halfway") ? "HALFWAY" : "MOVED"))
            << station.output().toStdString();
        station.kill();
    }
    // 100 less the two finished movements of the first station. Its third movement and all of the
    // second station's are gone.
    EXPECT_EQ(stock(), 98);
    const auto protocol = gConnection->Execute(
        QStringLiteral("SELECT OldBestand, NewBestand FROM tbArtikelLagerProtokoll ORDER BY ID;"));
    double expected = 100;
    long count = 0;
    // The rows must form a chain, 100 to 99 and 99 to 98: each begins where the one before it
    // ended.
    for (; !protocol->Eof(); protocol->MoveNext(), ++count) {
        EXPECT_EQ(protocol->Fields(0).Value().toDouble(), expected);
        expected = protocol->Fields(1).Value().toDouble();
    }
    EXPECT_EQ(count, 2);
    EXPECT_EQ(expected, stock()) << "the last protocol row ends where the stock stands";
    EXPECT_EQ(rows("tbBuchung"), 0) << "the interrupted booking left nothing";

    // The database goes on working for this station.
    EXPECT_TRUE(UpdateLagerBestand(QStringLiteral("Kasse"), Ean, 1, false, false, QString()));
    // A lock left behind by a killed station would make this movement fail.
    EXPECT_EQ(stock(), 97);
}

// One movement meets eight stock-taking rows that differ in one respect each, which shows which
// rows follow it and by how much.
TEST_F(LagerBewegungTest, MovementsAreMirroredIntoTheOpenStockTakingInTheCountedUnit)
{
    openInventur();
    addArtikel(Ean, 6, 10);
    addArtikel(QStringLiteral("ANDERER"), 1, 1);
    addArtikel(QStringLiteral("OHNEVE"), std::nullopt, 4);
    ado::Connection &inventur = *gInventurConnection;
    inventur.Execute(QStringLiteral("INSERT INTO tbInventur (InventurID, Bezeichnung, IsFinish) VALUES "
                                    "(1, 'laufend', 0), (2, 'abgeschlossen', -1);"));
    const struct
    {
        int id;
        int inventurID;
        const char *ean;
        // A row not yet counted follows with its SollBestand alone; there is no count to correct.
        bool gezaehlt;
        // Decides whose packing quantity converts the count. With 2 the row's own VEMenge holds
        // (12 in row 5); with 0 or 1 the article's does, so row 7 uses 6 although it stores 3.
        int geaendert;
        double veMenge;
        // True for a row whose count has already been carried into the stock. It no longer follows
        // any movement.
        bool abgeglichen;
    } rows[] = {
        {1, 1, "4000000000017", true, 0, 6, false},
        {2, 1, "4000000000017", false, 0, 6, false},
        {3, 2, "4000000000017", true, 0, 6, false},
        {4, 1, "ANDERER", true, 0, 1, false},
        {5, 1, "4000000000017", true, 2, 12, false}, // packing quantity edited in the stock-taking
        {6, 1, "4000000000017", true, 0, 6, true},   // applied by a finish already
        {7, 1, "4000000000017", true, 1, 3, false},  // only a checked price: the article's VEMenge
        {8, 1, "OHNEVE", true, 0, 0, false},
    };
    // Every row starts with SollBestand 5 and IstBestand 3, so a row left alone still shows 5 and
    // 3.
    for (const auto &r : rows)
        inventur.Execute(QStringLiteral("INSERT INTO tbArtikel (ID, InventurID, EAN, SollBestand, IstBestand, "
                                        "IsGezaehlt, Geaendert, VEMenge, IsAbgeglichen) "
                                        "VALUES (?, ?, ?, 5, 3, ?, ?, ?, ?);"),
                         {r.id, r.inventurID, QString::fromLatin1(r.ean), r.gezaehlt, r.geaendert, r.veMenge,
                          r.abgeglichen});

    // Each entry is the row's ID, then the expected SollBestand, then the expected IstBestand.
    // Rows not listed are not checked in that step.
    const auto expect = [&](const char *step, std::initializer_list<std::array<double, 3>> expected) {
        SCOPED_TRACE(step);
        for (const auto &e : expected) {
            SCOPED_TRACE(e[0]);
            EXPECT_DOUBLE_EQ(
                value(inventur, QStringLiteral("SELECT SollBestand FROM tbArtikel WHERE ID=?;"), {e[0]}).toDouble(), e[1]);
            EXPECT_DOUBLE_EQ(
                value(inventur, QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE ID=?;"), {e[0]}).toDouble(), e[2]);
        }
    };
    // A sale of 6 pieces moves one packing unit of stock and lowers the count by 6.
    EXPECT_TRUE(UpdateLagerBestand(QStringLiteral("Kasse"), Ean, 6, false, false, QString()));
    // SollBestand takes over the new stock, 10 - 1 = 9, whatever it held before; it is not lowered
    // from 5 to 4. The count moves in pieces: 3 - 6 = -3, and in row 5 with packs of 12, 3 - 12 =
    // -9. Rows 3, 4 and 6 (finished stock-taking, other article, already applied) stay.
    expect("sale", {{1, 9, -3}, {2, 9, 3}, {3, 5, 3}, {4, 5, 3}, {5, 9, -9}, {6, 5, 3}, {7, 9, -3}});

    // A goods receipt of 2 packing units raises it by 12.
    EXPECT_TRUE(UpdateLagerBestand(QStringLiteral("Wareneingang"), Ean, 2, true, true, QString()));
    // The stock rises from 9 to 11. The counts rise by 2 packs of 6, -3 + 12 = 9, and in row 5 by
    // 2 packs of 12, -9 + 24 = 15.
    expect("receipt", {{1, 11, 9}, {2, 11, 3}, {3, 5, 3}, {5, 11, 15}, {6, 5, 3}, {7, 11, 9}});

    // Without a packing quantity the count moves by the stock quantity.
    EXPECT_TRUE(UpdateLagerBestand(QStringLiteral("Wareneingang"), QStringLiteral("OHNEVE"), 2, true, true, QString()));
    // Stock 4 + 2 = 6 and count 3 + 2 = 5. The missing packing quantity does not stop this
    // movement, because its quantity is already in stock units.
    expect("no packing quantity", {{8, 6, 5}});

    // Without the stock-taking database the movement stands alone.
    gInventurConnection->Close();
    // The pointer is cleared as well as the connection closed; an empty gInventurConnection stands
    // for no stock-taking database.
    gInventurConnection.reset();
    EXPECT_TRUE(UpdateLagerBestand(QStringLiteral("Kasse"), Ean, 6, false, false, QString()));
    // 6 pieces are one pack, so 11 becomes 10.
    EXPECT_DOUBLE_EQ(stock(), 10);
}

// The stock-taking is a second database, which a rollback of the main one does not undo. Its
// changes therefore have to wait until the booking is certain.
TEST_F(LagerBewegungTest, ABookingsMirrorsWaitForItsCommitAndLandTogether)
{
    openInventur();
    addArtikel(Ean, 1, 10);
    ado::Connection &inventur = *gInventurConnection;
    inventur.Execute(QStringLiteral("INSERT INTO tbInventur (InventurID, Bezeichnung, IsFinish) VALUES (1, 'laufend', 0);"));
    inventur.Execute(QStringLiteral("INSERT INTO tbArtikel (ID, InventurID, EAN, VEMenge, SollBestand, IstBestand, IsGezaehlt) "
                                    "VALUES (1, 1, ?, 1, 10, 3, -1);"),
                     {Ean});
    const auto counted = [&] { return value(inventur, QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE ID=1;")).toDouble(); };
    {
        // Created before the booking's guard, so it outlives the guard: at the end of the block
        // the booking is settled first. While it exists, movements on the main database do not
        // reach the count.
        InventurSpiegel hold;
        ado::TransactionGuard booking(*gConnection);
        EXPECT_TRUE(UpdateLagerBestand(QStringLiteral("Kasse"), Ean, 1, false, false, QString()));
        EXPECT_TRUE(UpdateLagerBestand(QStringLiteral("Kasse"), Ean, 1, false, false, QString()));
        EXPECT_EQ(counted(), 3) << "not before the booking's commit";
        booking.commit();
        // Called after the booking's commit. Both held movements are applied now, taking the count
        // from 3 to 1.
        hold.Commit();
    }
    EXPECT_EQ(counted(), 1);
    // No transaction may stay open on the stock-taking connection after the mirrors are written.
    EXPECT_EQ(inventur.transactionLevel(), 0);
    {
        InventurSpiegel hold;
        ado::TransactionGuard booking(*gConnection);
        // Neither commit follows, so the guard rolls the movement back and hold ends without
        // passing it on.
        EXPECT_TRUE(UpdateLagerBestand(QStringLiteral("Kasse"), Ean, 1, false, false, QString()));
    }
    EXPECT_EQ(counted(), 1) << "a booking rolled back mirrors nothing";
}

// Texts longer than their column are cut instead of making the INSERT fail, and without a user the
// protocol routines decline to write.
TEST_F(LagerBewegungTest, ProtocolRowsCarryStationAndUserAndTextsAreCutToTheirColumns)
{
    const QString lang = QString(300, u'x');
    EXPECT_TRUE(AddProtokoll(QString(120, u'M'), lang, QStringLiteral("Die Stammdaten der Firma wurden verändert")));
    auto row = newest("tbProtokoll");
    EXPECT_EQ(row->Fields("Modul").Value().toString().size(), 100);
    EXPECT_EQ(row->Fields("Aktion").Value().toString(), QString(255, u'x'));
    EXPECT_EQ(row->Fields("Description").Value().toString(), QStringLiteral("Die Stammdaten der Firma wurden verändert"));
    EXPECT_EQ(row->Fields("PersonalName").Value().toString(), QLatin1String(firmatest::LoginName));
    // The row is dated by the time of writing, so a few seconds of difference are allowed.
    EXPECT_LE(qAbs(row->Fields("Datum").Value().toDateTime().secsTo(QDateTime::currentDateTime())), 5);

    // An own-consumption text over 50 characters no longer loses the stock movement.
    addArtikel(Ean, 1, 3);
    const QString buchungsText = QStringLiteral("Eigenbedarf: Kaffee für die Besprechung mit dem Steuerberater");
    // Keeps the case meaningful: if the text were shortened to 50 characters or fewer, the cut
    // checked below would no longer be exercised.
    ASSERT_GT(buchungsText.size(), 50);
    EXPECT_TRUE(UpdateLagerBestand(QStringLiteral("Kasse"), Ean, 1, false, false, buchungsText));
    EXPECT_EQ(newest("tbArtikelLagerProtokoll")->Fields("Aktion").Value().toString(), buchungsText.left(50));

    // The prices come in pairs, the old one before the new one. A raw Currency value counts
    // ten-thousandths: 12500 is 1.25, and 5 is 0.0005, the smallest steps that must survive
    // storing.
    EXPECT_TRUE(AddPreisProtokoll(QStringLiteral("Artikelverwaltung"), QStringLiteral("O'Neil-1"),
                                  Currency::fromRaw(10000), Currency::fromRaw(12500), Currency::fromRaw(19900),
                                  Currency::fromRaw(21900), {}, Currency::fromRaw(5), {}, {}, 19));
    row = newest("tbArtikelPreisProtokoll");
    EXPECT_EQ(row->Fields("EAN").Value().toString(), QStringLiteral("O'Neil-1"));
    EXPECT_EQ(row->Fields("EKPreis_Old").Value().toDouble(), 1.0);
    EXPECT_EQ(row->Fields("EKPreis").Value().toDouble(), 1.25);
    EXPECT_EQ(row->Fields("VKPreis1").Value().toDouble(), 2.19);
    EXPECT_EQ(row->Fields("VKPreis2").Value().toDouble(), 0.0005);
    EXPECT_EQ(row->Fields("SteuerSatz").Value().toDouble(), 19.0);
    EXPECT_EQ(row->Fields("Maschine").Value().toString(), gSystem->ComputerName());

    // Before anyone signed in nothing is written, and the caller is told.
    const long protokollRows = rows("tbProtokoll");
    // The row count is taken beforehand because this test has already written a row to
    // tbProtokoll.
    gUser.reset();
    EXPECT_FALSE(AddProtokoll(QStringLiteral("Firmendaten"), QStringLiteral("Datensatzänderung"), QString()));
    // These routines answer with false where UpdateLagerBestand throws, so a caller that ignores
    // the result does not notice the lost row.
    EXPECT_FALSE(AddLagerProtokoll(QStringLiteral("Inventur"), QStringLiteral("Inventur"), Ean, 1, QString(), 0, 1));
    EXPECT_EQ(rows("tbProtokoll"), protokollRows);
}

// Covers the supplier count, the purchase price kept per supplier, and the quantity and turnover
// counters of a promotion line.
TEST_F(LagerBewegungTest, SupplierPricesAndPromotionCounters)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelLieferanten (LieferantNr, EAN, EKPreis) VALUES "
                                        "(1, ?, 1.5), (2, ?, 1.5);"),
                         {Ean, Ean});
    EXPECT_EQ(GetLieferantenCount(Ean), 2);
    EXPECT_EQ(GetLieferantenCount(QStringLiteral("KEINER")), 0);
    // The article has two suppliers at 1.50. The new price of 1.75 reaches exactly one of them,
    // and the other keeps its own.
    EXPECT_TRUE(SetLieferantEKPreis(Ean, Currency::fromRaw(17500)));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbArtikelLieferanten WHERE EKPreis=1.75;")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbArtikelLieferanten WHERE EKPreis=1.5;")).toInt(), 1);
    // An article without suppliers has nothing to update, which counts as success.
    EXPECT_TRUE(SetLieferantEKPreis(QStringLiteral("KEINER"), Currency::fromRaw(1)));

    // Every case moves a quantity of 2 and a turnover of 5.98. Adding gives 3 + 2 = 5 and 10 +
    // 5.98 = 15.98, taking away gives 1 and 4.02. A Null counter starts at the added amount, but
    // taking away from it gives 0 and not a negative value.
    const struct
    {
        std::optional<double> menge;
        std::optional<double> erloes;
        // True for a sale, false for taking one back out of the counters.
        bool add;
        double newMenge;
        double newErloes;
    } cases[] = {
        {std::nullopt, std::nullopt, true, 2, 5.98},
        {3, 10, true, 5, 15.98},
        {std::nullopt, std::nullopt, false, 0, 0},
        {3, 10, false, 1, 4.02},
        {3, std::nullopt, true, 5, 5.98},   // judged separately
    };
    for (const auto &c : cases) {
        gConnection->Execute(QStringLiteral("DELETE FROM tbPreisAktionDetail;"));
        gConnection->Execute(QStringLiteral("INSERT INTO tbPreisAktionDetail (ID, AktionID, EAN, Menge, Erloes) "
                                            "VALUES (42, 1, ?, ?, ?);"),
                             {Ean, c.menge ? Variant(*c.menge) : Variant::null(),
                              c.erloes ? Variant(*c.erloes) : Variant::null()});
        EXPECT_TRUE(SetPreisAktionUmsatz(42, Ean, 2, Currency::fromRaw(59800), c.add));
        EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Menge FROM tbPreisAktionDetail;")).toDouble(), c.newMenge);
        EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Erloes FROM tbPreisAktionDetail;")).toDouble(), c.newErloes);
    }
    // Line ID and EAN must both match. One call has a wrong EAN, the next a wrong ID; both return
    // true and leave the 5 of the last case standing.
    EXPECT_TRUE(SetPreisAktionUmsatz(42, QStringLiteral("ANDERER"), 2, Currency::fromRaw(59800), true));
    EXPECT_TRUE(SetPreisAktionUmsatz(43, Ean, 2, Currency::fromRaw(59800), true));
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Menge FROM tbPreisAktionDetail;")).toDouble(), 5)
        << "another article or promotion line changes nothing";
}

} // namespace
