/*
 * Checks how GetDatevKonten picks the account row for one receipt line and turns its amount into
 * side and turnover. The fixture hands each test a company whose tbDatevKonten is seeded, with
 * DatevKonto 1600 and DatevActive set to true. The tests edit the tables by SQL through
 * gConnection and then call lookup() again. Edits of tbDatevKonten show in the next lookup, while
 * edits of tbFirmenDaten go through setCompany(), which also refreshes gFirmenDaten.
 */
#include "FirmaFixture.h"

#include "common/DatevKonten.h"
#include "common/Globals.h"

#include <Connection.h>
#include <Recordset.h>

#include <ostream>

using namespace mdlDezuzorurodu50;

namespace mdlDezuzorurodu50 {
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in this namespace
// and not move into the anonymous one below. It supplies the text for failed comparisons and for
// the trace in the table test.
void PrintTo(const DatevKontenResult &r, std::ostream *os)
{
    *os << '{' << r.KontoNr.toStdString() << ' ' << r.BelegNr.toStdString() << ' ' << r.BelegTyp.toStdString() << ' '
        << r.DebitorNr.toStdString() << ' ' << r.SH.toStdString() << ' ' << r.Umsatz.toDouble() << ' '
        << r.SachKonto.toStdString() << ' ' << r.GegenKonto.toStdString() << ' ' << r.KostenStelle.toStdString() << ' '
        << r.ErloesKonto.toStdString() << ' ' << r.IsActiv << '}';
}
} // namespace mdlDezuzorurodu50

namespace {

Currency euro(double amount)
{
    return Currency::fromDouble(amount, RoundingMode::Exact);
}

class DatevKontenTest : public firmatest::FirmaTest
{
protected:
    // Receipt number and debtor are fixed here because the tests vary only what chooses the row,
    // the side or the amount. The first test expects both values back as BelegNr and DebitorNr.
    DatevKontenResult lookup(long belegTyp, const char *ean, double steuerSatz, double betrag,
                             const char *zahlArt = "BAR")
    {
        return GetDatevKonten(belegTyp, QStringLiteral("4711"), QStringLiteral("10023"), QLatin1String(ean), steuerSatz,
                              euro(betrag), QLatin1String(zahlArt));
    }
    // The assignment is pasted into the SET clause as it stands, so it may name several columns
    // separated by commas. The UPDATE does not go through the open recordset; Requery runs its
    // query again so that gFirmenDaten shows the new values.
    void setCompany(const QString &assignment)
    {
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET %1;").arg(assignment));
        gFirmenDaten->Requery();
    }
};

TEST_F(DatevKontenTest, ACashLineAtTheFullRateWithTheSeededRows)
{
    // Fields that are not assigned keep their defaults and take part as such. KontoNr is the
    // DatevKonto of the company row, not a column of the account row.
    DatevKontenResult expected;
    expected.KontoNr = QStringLiteral("1600");
    expected.BelegNr = QStringLiteral("4711");
    expected.BelegTyp = QStringLiteral("BN");
    expected.DebitorNr = QStringLiteral("10023");
    expected.SH = QStringLiteral("H");
    expected.Umsatz = euro(11.9);
    expected.ErloesKonto = QStringLiteral("8400");
    expected.IsActiv = true;
    EXPECT_EQ(lookup(0, "4000000000017", 19, 11.90), expected) << "seeded rows have empty Sach, Gegen and Kostenstelle";
}

TEST_F(DatevKontenTest, RulesChooseTheAccountRow)
{
    // Each row names itself in SachKonto; "0" stays where no row was read.
    gConnection->Execute(QStringLiteral("UPDATE tbDatevKonten SET SachKonto='S' & KontoID;"));
    // Kind, EAN, rate and payment select the row; the sign of the amount sets the side, and for
    // vouchers the row as well. WGS17 at 20 gives S14 and H, at -20 it gives S13 and S, with a
    // turnover of 20 both times.
    const struct
    {
        long belegTyp;
        const char *ean;
        double steuerSatz;
        double betrag;
        const char *zahlArt;
        const char *row;
        const char *sh;
        double umsatz;
    } cases[] = {
        {0, "4000000000017", 19, 11.90, "BAR", "S1", "H", 11.9},
        {0, "4000000000017", 7, 2.50, "BAR", "S2", "H", 2.5},
        {0, "4000000000017", 16, 2.50, "BAR", "S3", "H", 2.5},     // a rate neither configured
        {0, "4000000000017", 19, 11.90, "KARTE", "S4", "H", 11.9},
        {0, "4000000000017", 19, 11.90, "bar", "S4", "H", 11.9},   // only "BAR" itself is cash
        {0, "4000000000017", 7, 1, "KARTE", "S5", "H", 1},
        {0, "4000000000017", 0, 1, "KARTE", "S6", "H", 1},
        {0, "4000000000017", 19, -5, "BAR", "S1", "S", 5},         // goods taken back
        {1, "4000000000017", 19, 100, "UEBERWEISUNG", "S7", "H", 100},
        {1, "4000000000017", 7, 10, "BAR", "S8", "H", 10},
        {1, "4000000000017", 16, 10, "BAR", "S9", "H", 10},
        {5, "4000000000017", 19, -10, "BAR", "S10", "S", 10},      // credit notes have rows of their own
        {5, "4000000000017", 7, -10, "BAR", "S11", "S", 10},
        {5, "4000000000017", 16, 10, "BAR", "S12", "H", 10},
        {0, "WGS17", 19, 20, "BAR", "S14", "H", 20},               // voucher sold
        {0, "WGS17", 19, -20, "BAR", "S13", "S", 20},              // voucher redeemed
        {0, "wgs17", 19, 20, "BAR", "S14", "H", 20},
        {0, "401-Einlage", 0, 50, "EINLAGE", "S15", "H", 50},
        {0, "401-Entnahme", 0, 50, "ENTNAHME", "S16", "S", 50},    // debit even when positive
        {0, "401-EntnahmeBank", 0, 50, "ENTNAHME", "S17", "S", 50},
        {0, "4000000000017", 19, 1.2345, "BAR", "S1", "H", 1.235}, // halves away from zero
        {0, "4000000000017", 19, -1.2345, "BAR", "S1", "S", 1.235},
        {7, "4000000000017", 19, 1, "BAR", "0", "H", 1},           // no kind, no row
    };
    for (const auto &c : cases) {
        const DatevKontenResult r = lookup(c.belegTyp, c.ean, c.steuerSatz, c.betrag, c.zahlArt);
        SCOPED_TRACE(testing::PrintToString(r));
        // This holds for kind 7 as well: a result for which no row was read still counts as
        // active.
        EXPECT_TRUE(r.IsActiv);
        EXPECT_EQ(r.SachKonto, QLatin1String(c.row)) << c.ean << ' ' << c.betrag;
        EXPECT_EQ(r.SH, QLatin1String(c.sh));
        EXPECT_EQ(r.Umsatz, euro(c.umsatz));
    }

    // Without its row a withdrawal keeps the sign of its amount and the accounts stay "0".
    gConnection->Execute(QStringLiteral("DELETE FROM tbDatevKonten WHERE KontoID=16;"));
    // With row 16 present the same positive 50 was booked as S. Now it comes back as H, so the
    // debit side of a withdrawal depends on the row being found.
    const DatevKontenResult ohneZeile = lookup(0, "401-ENTNAHME", 0, 50, "ENTNAHME");
    EXPECT_EQ(ohneZeile.SH, QStringLiteral("H"));
    EXPECT_EQ(ohneZeile.ErloesKonto, QStringLiteral("0"));
    EXPECT_EQ(ohneZeile.KostenStelle, QStringLiteral("0"));
}

TEST_F(DatevKontenTest, LinesWithoutDatevData)
{
    const DatevKontenResult empty;
    for (const long kind : {2L, 3L, 4L})
        EXPECT_EQ(lookup(kind, "4000000000017", 19, 10), empty) << "offers, delivery notes and orders: " << kind;
    EXPECT_EQ(lookup(0, "zws", 19, 10), empty);

    // A single Null account column voids the whole result, but only for lines that select this
    // row: the 7 % line uses row 2 and still gets its data.
    gConnection->Execute(QStringLiteral("UPDATE tbDatevKonten SET GegenKonto=NULL WHERE KontoID=1;"));
    EXPECT_EQ(lookup(0, "4000000000017", 19, 10), empty) << "an empty account column";
    EXPECT_NE(lookup(0, "4000000000017", 7, 10), empty);

    // Row 1 stays unusable from here on, so the remaining checks use the 7 % line; otherwise they
    // would come out empty whatever the company row says.
    setCompany(QStringLiteral("DatevKonto=NULL"));
    EXPECT_EQ(lookup(0, "4000000000017", 7, 10), empty);

    // DatevKonto is restored together with the change, so that DatevActive alone decides the next
    // two results.
    setCompany(QStringLiteral("DatevKonto=1600, DatevActive=NULL"));
    EXPECT_NE(lookup(0, "4000000000017", 7, 10), empty) << "only a stored False switches DATEV off";
    setCompany(QStringLiteral("DatevActive=0"));
    EXPECT_EQ(lookup(0, "4000000000017", 7, 10), empty);
}

} // namespace
