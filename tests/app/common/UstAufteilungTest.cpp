#include "common/UstAufteilung.h"

#include <gtest/gtest.h>

using namespace mdlDezuzorurodu50;

namespace {

Currency eur(const char *text)
{
    return Currency::fromDouble(QByteArray(text).toDouble(), RoundingMode::Exact);
}

TEST(UstAufteilung, NetPerRateToTheCentHalvesAwayFromZero)
{
    const struct
    {
        const char *brutto;
        double satz;
        const char *netto;
    } cases[] = {
        {"0.03", 20.0, "0.03"},   {"-0.03", 20.0, "-0.03"}, // 0,025 on the half cent
        {"1.01", 19.0, "0.85"},   {"8.33", 19.0, "7.00"},   {"7.49", 7.0, "7.00"},
        {"-9.99", 19.0, "-8.39"}, {"9.99", 19.0, "8.39"},   {"12.34", 0.0, "12.34"},
        {"0.00", 19.0, "0.00"},   {"1.07", 7.0, "1.00"},    {"0.01", 19.0, "0.01"},
        {"100000000.00", 19.0, "84033613.45"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(UstAufteilung::NettoAusBrutto(eur(c.brutto), c.satz), eur(c.netto)) << c.brutto << " @ " << c.satz;
    }
}

TEST(UstAufteilung, SplitsEachRateOnceAndSumsTheRates)
{
    UstAufteilung beleg;
    // 7 × 1,19 at 19 % beside 7 × 1,07 at 7 %, a line of 1,005 rounded to 1,01 at 19 %, a 0 % line.
    beleg.Add(19.0, eur("8.33"));
    beleg.Add(7.0, eur("7.49"));
    beleg.Add(19.0, eur("1.01"));
    beleg.Add(0.0, eur("2.00"));
    const QList<UstSatzBetrag> saetze = beleg.Saetze();
    ASSERT_EQ(saetze.size(), 3);
    EXPECT_EQ(saetze[0].Satz, 0.0);
    EXPECT_EQ(saetze[1].Satz, 7.0);
    EXPECT_EQ(saetze[2].Satz, 19.0);
    EXPECT_EQ(saetze[2].Brutto, eur("9.34"));
    EXPECT_EQ(saetze[2].Netto, eur("7.85")); // 9,34 / 1,19 = 7,8487 — not 7,00 + 0,85
    EXPECT_EQ(saetze[2].Ust, eur("1.49"));
    EXPECT_EQ(beleg.Brutto(), eur("18.83"));
    EXPECT_EQ(beleg.Netto(), eur("16.85"));
    EXPECT_EQ(beleg.Ust(), eur("1.98"));
    EXPECT_EQ(beleg.Netto() + beleg.Ust(), beleg.Brutto());
}

TEST(UstAufteilung, PeriodSumsTheReceiptsFigures)
{
    // Two receipts of 0,03 at 20 %: each splits to 0,03 net, the period holds 0,06 net, where a
    // split of the period's 0,06 would give 0,05.
    UstAufteilung a;
    a.Add(20.0, eur("0.03"));
    UstAufteilung b;
    b.Add(20.0, eur("0.03"));
    UstAufteilung periode;
    periode.AddBeleg(a);
    periode.AddBeleg(b);
    ASSERT_EQ(periode.Saetze().size(), 1);
    EXPECT_EQ(periode.Netto(), eur("0.06"));
    EXPECT_EQ(periode.Ust(), eur("0.00"));
    EXPECT_EQ(periode.Brutto(), eur("0.06"));
    // A return mirrors its sale.
    UstAufteilung retoure;
    retoure.Add(20.0, eur("-0.03"));
    periode.AddBeleg(retoure);
    EXPECT_EQ(periode.Netto(), eur("0.03"));
}

TEST(UstAufteilung, AReturnOfASoldLineKeepsItsOwnNetInTheRatesSplit)
{
    // The last three of 5 × 6,78 (33,92, net 28,50) after two single pieces at 5,70 net: 20,36
    // refunds 17,10, where its split gives 17,11. Beside it a sale of 9,99 at the same rate and
    // one at 7 %; a part that refunds its share (6,78 at 5,70) moves nothing.
    UstAufteilung beleg;
    beleg.Add(19.0, eur("-20.36"));
    beleg.EigenesNetto(19.0, eur("-20.36"), eur("-17.10"));
    beleg.Add(19.0, eur("-6.78"));
    beleg.EigenesNetto(19.0, eur("-6.78"), eur("-5.70"));
    beleg.Add(19.0, eur("9.99"));
    beleg.Add(7.0, eur("7.49"));
    const QList<UstSatzBetrag> saetze = beleg.Saetze();
    ASSERT_EQ(saetze.size(), 2);
    EXPECT_EQ(saetze[0].Netto, eur("7.00"));
    EXPECT_EQ(saetze[1].Brutto, eur("-17.15"));
    EXPECT_EQ(saetze[1].Netto, eur("-14.40")); // the split of -17,15 (-14,41) moved by the last part's cent
    EXPECT_EQ(saetze[1].Ust, eur("-2.75"));

    // A period takes the receipt's figures as they are.
    UstAufteilung periode;
    periode.AddBeleg(beleg);
    EXPECT_EQ(periode.Netto(), beleg.Netto());
    EXPECT_EQ(periode.Ust(), beleg.Ust());
}

} // namespace
