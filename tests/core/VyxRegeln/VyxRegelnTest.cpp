/*
 * Checks the pricing rules in VyxRegeln in two groups. The Betraege tests call the pure arithmetic
 * directly: rounding to cents, net and gross totals of a line, and division. The
 * RegelnDatabaseTest tests first write articles or promotions into a fresh database, then let
 * FindPreisAktion and FindPfandZeile read them back through the same connection. Failures are
 * expected as platform::Error, in places with a definite number, while a rule that finds nothing
 * gives an empty result.
 */
#include "TestEnvironment.h"

#include <Betraege.h>
#include <Connection.h>
#include <DatabaseFile.h>
#include <Error.h>
#include <PfandZeile.h>
#include <PreisAktion.h>

#include <QDateTime>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

TEST(Betraege, LineTotalsRoundToTheCentHalfAwayFromZero)
{
    struct Case
    {
        double amount;
        double total;
    };
    // 7.5 / 1.19 is about 6.3025 and gives 6.3, while -0.004 rounds to zero and so tests the sign
    // of zero below.
    const Case cases[] = {
        {1.485, 1.49}, {-1.485, -1.49}, {1.484, 1.48}, {-1.484, -1.48}, {7.5 / 1.19, 6.3},
        {35.7, 35.7},  {-0.004, 0},     {0.005, 0.01}, {-0.005, -0.01}, {0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_DOUBLE_EQ(VyxRegeln::LineTotal(c.amount), c.total);
        // EXPECT_DOUBLE_EQ takes -0.0 and 0.0 as equal, so a negative zero, as from -0.004, has to
        // be caught by its sign bit.
        EXPECT_FALSE(std::signbit(VyxRegeln::LineTotal(c.amount)) && c.total == 0);
    }
    EXPECT_DOUBLE_EQ(VyxRegeln::RoundValue(-1.485, 2), -1.49);
    // Infinity and NaN have no cent value; the call must throw error 6 instead of passing them on.
    // The catch is written out because EXPECT_THROW checks the type but not the number.
    for (const double bad : {std::numeric_limits<double>::infinity(), std::nan("")}) {
        try {
            VyxRegeln::LineTotal(bad);
            ADD_FAILURE() << "no failure";
        } catch (const platform::Error &e) {
            EXPECT_EQ(e.number(), 6);
        }
    }
}

// Half cents of weighed and counted articles, discounts and VAT rates, through each way a
// line's totals are formed: every half goes away from zero on its decimal value.
TEST(Betraege, HalfCentsOfLinesRoundOnTheirDecimalValue)
{
    enum class Weg { Brutto, Netto, Menge };
    struct Case
    {
        const char *name;
        Weg weg;
        double preis;
        double menge;
        // The quantity the price refers to: 2.49 per 100 at a quantity of 350 is 2.49 * 350 / 100
        // = 8.715.
        double basis;
        double satz;
        double bisher; // SummenFuerMenge: the gross total before the change
        double netto;
        double brutto;
    };
    // Net and gross are each rounded from the unrounded amount, not from one another. 24.90 *
    // 0.350 = 8.715 gives 8.72 gross, and 8.715 / 1.07 = 8.1449 gives 8.14 net; dividing the
    // rounded 8.72 would give 8.15. The other way round, 2.5 * 1.01 = 2.525 gives 2.53 net, and
    // 2.525 * 1.07 = 2.70175 gives 2.70 gross, where 2.53 * 1.07 would give 2.71.
    const Case cases[] = {
        {"cheese by weight", Weg::Brutto, 24.90, 0.350, 1, 7, 0, 8.14, 8.72},
        {"cheese by weight returned", Weg::Brutto, 24.90, -0.350, 1, 7, 0, -8.14, -8.72},
        {"cheese per 100 g", Weg::Brutto, 2.49, 350, 100, 7, 0, 8.14, 8.72},
        {"five coffees at 10 % off", Weg::Netto, 8.99 / 1.07 * 0.9, 5, 1, 7, 0, 37.81, 40.46},
        {"a net price half a cent", Weg::Netto, 0.125, 3, 1, 19, 0, 0.38, 0.45},
        {"reduced rate", Weg::Netto, 2.5, 1.01, 1, 7, 0, 2.53, 2.70},
        {"price group net 4,415", Weg::Netto, 4.415, 1, 1, 0, 0, 4.42, 4.42},
        {"a return raised keeps refunding", Weg::Menge, -10, -1, 1, 19, -30, -8.40, -10},
        {"a return of a positive price", Weg::Menge, 10, -2, 1, 19, -30, -16.81, -20},
        {"a sale raised", Weg::Menge, 11.9, 2, 1, 19, 11.9, 20, 23.8},
        {"a zero line takes the quantity's sign", Weg::Menge, 0.001, -1, 1, 0, 0, 0, 0},
        {"half a cent of a return", Weg::Menge, -24.90, -0.350, 1, 7, -17.43, -8.14, -8.72},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Only SummenFuerMenge takes bisher, because price times quantity does not settle the sign
        // there: -10 * -1 is +10, yet with -30 before the change the line stays a refund of -10.
        // In the cases with a nonzero bisher, the result carries its sign.
        const VyxRegeln::ZeilenSummen s =
            c.weg == Weg::Brutto  ? VyxRegeln::SummenAusBrutto(c.preis, c.menge, c.basis, c.satz)
            : c.weg == Weg::Netto ? VyxRegeln::SummenAusNetto(c.preis, c.menge, c.basis, c.satz)
                                  : VyxRegeln::SummenFuerMenge(c.preis, c.menge, c.basis, c.satz, c.bisher);
        EXPECT_DOUBLE_EQ(s.GesamtPreis, c.netto);
        EXPECT_DOUBLE_EQ(s.GesamtPreisBrutto, c.brutto);
        // The line of 0.001 at quantity -1 comes to -0.001, which must end as plain zero; the
        // comparisons above would accept a negative zero.
        EXPECT_FALSE(std::signbit(s.GesamtPreis) && c.netto == 0);
    }
}

TEST(Betraege, DivisionByZeroIsAFailure)
{
    EXPECT_DOUBLE_EQ(VyxRegeln::Divide(7.5, 1.19), 7.5 / 1.19);
    struct Case
    {
        double dividend;
        long error;
    };
    // A nonzero dividend over zero gives error 11 whatever its sign, but 0 / 0 gives 6, the number
    // LineTotal also raises for NaN and infinity.
    for (const Case &c : {Case{1, 11}, Case{-1, 11}, Case{0, 6}}) {
        try {
            VyxRegeln::Divide(c.dividend, 0);
            ADD_FAILURE() << "no failure for " << c.dividend;
        } catch (const platform::Error &e) {
            EXPECT_EQ(e.number(), c.error);
        }
    }
}

// Gives each test its own new database with the article and promotion tables, so rows of one test
// do not reach another.
class RegelnDatabaseTest : public vyxtest::TempFolderTest
{
protected:
    void SetUp() override
    {
        const QString path = env.path(QStringLiteral("regeln.mdb"));
        // The nullable price columns matter: the tests store null in AktionsPreis and in several
        // Pfand columns to fix how the rules read it. The detail ID counts up from 1 by 1, so rows
        // are numbered in the order they are inserted.
        ado::createDatabase(path, QStringLiteral(
            "CREATE TABLE tbArtikel (EAN VARCHAR(30) NOT NULL PRIMARY KEY, IsPfand BIT DEFAULT 0, "
            "PfandBezeichnung VARCHAR(30), PfandSteuerSatz DOUBLE, PfandVKPreis DOUBLE NULL, PfandKonto VARCHAR(30));"
            "CREATE TABLE tbPreisAktion (AktionID LONG NOT NULL PRIMARY KEY, Name VARCHAR(100), Beginn DATETIME, "
            "Ende DATETIME);"
            "CREATE TABLE tbPreisAktionDetail (ID AUTOINCREMENT(1, 1) PRIMARY KEY, AktionID LONG, EAN VARCHAR(30), "
            "AktionsPreis DOUBLE NULL, Erloes DOUBLE NULL, Menge DOUBLE NULL);"));
        db = std::make_shared<ado::Connection>();
        db->Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path);
    }

    // Writes one promotion with a single detail row. The order of the calls decides the detail ID,
    // on which the choice between competing promotions rests. The price is a Variant so that null
    // can be stored.
    void aktion(int id, const QDateTime &beginn, const QDateTime &ende, const char *ean, const ado::Variant &preis)
    {
        db->Execute(QStringLiteral("INSERT INTO tbPreisAktion (AktionID, Beginn, Ende) VALUES (?, ?, ?);"),
                    {id, beginn, ende});
        db->Execute(QStringLiteral("INSERT INTO tbPreisAktionDetail (AktionID, EAN, AktionsPreis) VALUES (?, ?, ?);"),
                    {id, QString::fromLatin1(ean), preis});
    }

    std::shared_ptr<ado::Connection> db;
};

TEST_F(RegelnDatabaseTest, APromotionRunsOnWholeDays)
{
    // Each promotion probes one edge of this day. A ends at 08:00 and B starts at 23:00, and both
    // still count for the whole day; C starts at the next midnight and D ends one second before
    // this day, so neither does.
    const QDate day(2030, 6, 15);
    const QDateTime morning(day, QTime(8, 0));
    aktion(1, QDateTime(day.addDays(-2), QTime(0, 0)), morning, "A", 3.5);
    aktion(2, QDateTime(day, QTime(23, 0)), QDateTime(day.addDays(1), QTime(0, 0)), "B", ado::Variant::null());
    aktion(3, QDateTime(day.addDays(1), QTime(0, 0)), QDateTime(day.addDays(5), QTime(0, 0)), "C", 1);
    aktion(4, QDateTime(day.addDays(-5), QTime(0, 0)), QDateTime(day.addDays(-1), QTime(23, 59, 59)), "D", 1);
    // Two running promotions of one EAN: the lower detail row.
    aktion(5, QDateTime(day, QTime(0, 0)), QDateTime(day, QTime(0, 0)), "E", 2);
    aktion(6, QDateTime(day.addDays(-1), QTime(0, 0)), QDateTime(day, QTime(0, 0)), "E", 1);

    const auto a = VyxRegeln::FindPreisAktion(*db, QStringLiteral("A"), day);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->ID, 1);
    EXPECT_DOUBLE_EQ(a->AktionsPreis, 3.5);
    // Stored as "B" and asked for as "b": the EAN is matched without regard to case. Its null
    // price reads as 0, and the promotion still counts as found.
    const auto b = VyxRegeln::FindPreisAktion(*db, QStringLiteral("b"), day);
    ASSERT_TRUE(b);
    EXPECT_DOUBLE_EQ(b->AktionsPreis, 0);
    EXPECT_FALSE(VyxRegeln::FindPreisAktion(*db, QStringLiteral("C"), day));
    EXPECT_FALSE(VyxRegeln::FindPreisAktion(*db, QStringLiteral("D"), day));
    // Promotion 6 starts earlier and is cheaper, 1 against 2, but 5 was inserted first and has the
    // lower detail ID, so neither price nor start date decides.
    EXPECT_EQ(VyxRegeln::FindPreisAktion(*db, QStringLiteral("E"), day)->ID, 5);
    // A ended at 08:00 on the day before, so it is gone from the next date on.
    EXPECT_FALSE(VyxRegeln::FindPreisAktion(*db, QStringLiteral("A"), day.addDays(1)));
}

TEST_F(RegelnDatabaseTest, DepositLines)
{
    // F is a full deposit article, N is not marked as one, Z has a deposit price of 0, and L
    // leaves text, rate and account null. In Jet, True is stored as -1.
    db->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, IsPfand, PfandBezeichnung, PfandSteuerSatz, PfandVKPreis, "
                               "PfandKonto) VALUES ('F', -1, 'Pfand 0,25', 19, 0.25, '1590'), "
                               "('N', 0, 'x', 19, 0.25, 'x'), ('Z', -1, 'x', 19, 0, 'x'), ('L', -1, NULL, NULL, 0.25, NULL);"));
    const auto six = VyxRegeln::FindPfandZeile(*db, QStringLiteral("F"), 6, 1);
    ASSERT_TRUE(six);
    EXPECT_EQ(six->Bezeichnung, QStringLiteral("Pfand 0,25"));
    EXPECT_EQ(six->Konto, QStringLiteral("1590"));
    // The unit price is rounded before it is multiplied: 0.25 * 1.19 = 0.2975 becomes 0.30, and 6
    // * 0.30 = 1.80. Multiplying first would give 1.785 and so 1.79. The net total comes from the
    // rounded gross, 1.80 / 1.19 = 1.5126, so 1.51.
    EXPECT_DOUBLE_EQ(six->EinzelPreisBrutto, 0.3);
    EXPECT_DOUBLE_EQ(six->GesamtPreisBrutto, 1.8);
    EXPECT_DOUBLE_EQ(six->GesamtPreis, 1.51);
    // The net unit price is the rounded net total divided by the quantity and is itself left
    // unrounded.
    EXPECT_DOUBLE_EQ(six->EinzelPreis, 1.51 / 6);
    // A returned quantity mirrors the sale: the same amounts with the sign turned.
    const auto back = VyxRegeln::FindPfandZeile(*db, QStringLiteral("F"), -6, 1);
    EXPECT_DOUBLE_EQ(back->GesamtPreisBrutto, -1.8);
    EXPECT_DOUBLE_EQ(back->GesamtPreis, -1.51);
    // Per base quantity: 500 of 1000.
    EXPECT_DOUBLE_EQ(VyxRegeln::FindPfandZeile(*db, QStringLiteral("F"), 500, 1000)->GesamtPreisBrutto, 0.15);
    // Null values read as empty and 0.
    const auto leer = VyxRegeln::FindPfandZeile(*db, QStringLiteral("L"), 1, 1);
    EXPECT_EQ(leer->Bezeichnung, QString());
    EXPECT_DOUBLE_EQ(leer->GesamtPreisBrutto, 0.25);
    // Not marked as deposit, priced at 0, or unknown as an article: all three give no line rather
    // than an error.
    for (const char *none : {"N", "Z", "fehlt"})
        EXPECT_FALSE(VyxRegeln::FindPfandZeile(*db, QString::fromLatin1(none), 1, 1)) << none;
    // A quantity of 0 forms no unit price.
    EXPECT_THROW(VyxRegeln::FindPfandZeile(*db, QStringLiteral("F"), 0, 1), platform::Error);
    EXPECT_THROW(VyxRegeln::FindPfandZeile(*db, QStringLiteral("F"), 1, 0), platform::Error);
}

} // namespace
