/*
 * Adds order lines to the totals in net or gross mode and compares net, VAT and gross with amounts
 * given in whole cents. Each case also checks that the sums per rate agree with one another and
 * with the overall gross.
 */
#include "common/AuftragSummen.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using mdlDezuzorurodu50::AuftragSummen;

struct Zeile
{
    double satz;
    double betrag; // the mode's line total
};

struct Fall
{
    const char *name;
    bool brutto;
    std::vector<Zeile> zeilen;
    qint64 netto, ust, gesamt; // cents
};

// The raw value counts ten-thousandths: 101 cents become 10100, which is 1.01.
Currency cents(qint64 c)
{
    return Currency::fromRaw(c * 100);
}

TEST(AuftragSummenTest, TotalsAreToTheCentAndAddUp)
{
    // Lines are summed before rounding: 3 x 0.335 is 1.005 and gives 1.01, where rounded lines
    // would give 1.02. In gross mode the VAT comes out of that 1.01: 1.01 * 19 / 119 rounds to
    // 0.16 and leaves 0.85 net.
    const Fall faelle[] = {
        {"3 x 0,335 net at 19 %", false, {{19, 0.335}, {19, 0.335}, {19, 0.335}}, 101, 19, 120},
        {"3 x 0,335 gross at 19 %", true, {{19, 0.335}, {19, 0.335}, {19, 0.335}}, 85, 16, 101},
        {"10 x 0,333 net at 7 %", false, std::vector<Zeile>(10, Zeile{7, 0.333}), 333, 23, 356},
        {"100 at 19 % and 50 at 7 % net", false, {{19, 100}, {7, 50}}, 15000, 2250, 17250},
        {"100 at 19 % and 50 at 7 % gross", true, {{19, 119}, {7, 53.5}}, 15000, 2250, 17250},
        {"credit note", false, {{19, -100}, {19, -0.005}}, -10001, -1900, -11901},
        {"half a cent of VAT per rate", false, {{10, 0.25}, {10, 0}}, 25, 3, 28},
        {"a negative half cent rounds away from zero", false, {{10, -0.25}}, -25, -3, -28},
        {"no lines", true, {}, 0, 0, 0},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        AuftragSummen s(f.brutto);
        for (const Zeile &z : f.zeilen)
            s.Add(z.satz, f.brutto ? 0.0 : z.betrag, f.brutto ? z.betrag : 0.0);
        EXPECT_EQ(s.Netto(), cents(f.netto));
        EXPECT_EQ(s.Ust(), cents(f.ust));
        EXPECT_EQ(s.Brutto(), cents(f.gesamt));
        Currency summe;
        for (const auto &satz : s.Saetze()) {
            EXPECT_EQ(satz.Netto + satz.Ust, satz.Brutto);
            summe += satz.Brutto;
        }
        EXPECT_EQ(summe, s.Brutto());
    }
}

} // namespace
