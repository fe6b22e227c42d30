/*
 * Checks fixed-point money arithmetic by its raw integer, which counts ten-thousandths of a unit,
 * so raw 12350 is 1.2350. Rounding, conversion from double, multiplication and division are driven
 * by tables that name input, mode and expected raw result. Comparing raw values keeps every check
 * of a table exact. Where a result would leave the 64-bit range, or Exact would have to drop
 * digits, the tests expect platform::Error instead of a wrapped or rounded amount.
 */
#include <Currency.h>
#include <Error.h>

#include <gtest/gtest.h>

#include <limits>

namespace {

// The ends of the raw range. Int64 reaches one further down than up, so negating MinRaw has no
// result; the arithmetic tests rely on that.
constexpr qint64 MaxRaw = std::numeric_limits<qint64>::max();
constexpr qint64 MinRaw = std::numeric_limits<qint64>::min();

} // namespace

TEST(Currency, RoundsToDecimalsInEveryMode)
{
    // Rounding to 2 decimals works in steps of 100 raw, to 0 decimals in steps of 10000. Raw 12350
    // is 123.5 steps and 12250 is 122.5, so HalfEven goes to 124 and 122, while 12251 is past the
    // half and goes up. In the last row the remainder of MinRaw is -8, as C++ gives it the sign of
    // the dividend; subtracting it moves toward zero and stays in range.
    struct Case { qint64 raw; int decimals; RoundingMode mode; qint64 expected; };
    const Case cases[] = {
        { 12350, 2, RoundingMode::HalfAwayFromZero,  12400},   // 1,2350 -> 1,24
        {-12350, 2, RoundingMode::HalfAwayFromZero, -12400},
        { 12349, 2, RoundingMode::HalfAwayFromZero,  12300},
        { 12250, 2, RoundingMode::HalfEven,          12200},   // 1,2250 -> 1,22
        { 12350, 2, RoundingMode::HalfEven,          12400},
        {-12250, 2, RoundingMode::HalfEven,         -12200},
        { 12251, 2, RoundingMode::HalfEven,          12300},
        { 12399, 2, RoundingMode::Truncate,          12300},
        {-12399, 2, RoundingMode::Truncate,         -12300},
        { 15000, 0, RoundingMode::HalfEven,          20000},   // 1,5 -> 2
        { 25000, 0, RoundingMode::HalfEven,          20000},   // 2,5 -> 2
        {-25000, 0, RoundingMode::HalfAwayFromZero, -30000},
        { 12345, 4, RoundingMode::Exact,             12345},
        { 12300, 2, RoundingMode::Exact,             12300},
        { 12345, 9, RoundingMode::Exact,             12345},   // decimals beyond 4 keep the value
        {MaxRaw, 4, RoundingMode::Truncate,         MaxRaw},
        {MinRaw, 2, RoundingMode::Truncate,         MinRaw - MinRaw % 100},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Currency::fromRaw(c.raw).roundedTo(c.decimals, c.mode).raw(), c.expected)
            << c.raw << " to " << c.decimals;
    // Two decimals would drop the final 45, which Exact refuses, whereas 12300 above loses
    // nothing.
    EXPECT_THROW(Currency::fromRaw(12345).roundedTo(2, RoundingMode::Exact), platform::Error);
    // Rounding up at the top of the range leaves int64.
    EXPECT_THROW(Currency::fromRaw(MaxRaw).roundedTo(0, RoundingMode::HalfAwayFromZero), platform::Error);
}

TEST(Currency, FromDoubleTakesTheShortestDecimalForm)
{
    // The double is rounded as its shortest decimal text, not its binary value. So 1.00005 is
    // exactly 10000.5 raw, a real half: away from zero gives 10001, half-even 10000. Likewise
    // 1.00015 is 10001.5 and goes to the even 10002.
    struct Case { double value; RoundingMode mode; qint64 expected; };
    const Case cases[] = {
        {0.1,             RoundingMode::Exact,             1000},
        {-7.5,            RoundingMode::Exact,           -75000},
        {1.00005,         RoundingMode::HalfAwayFromZero, 10001},  // binary 1.00004999... still a half
        {-1.00005,        RoundingMode::HalfAwayFromZero,-10001},
        {1.00005,         RoundingMode::HalfEven,         10000},
        {1.00015,         RoundingMode::HalfEven,         10002},
        {1.00009,         RoundingMode::Truncate,         10000},
        {-1.00009,        RoundingMode::Truncate,        -10000},
        {1e-300,          RoundingMode::HalfAwayFromZero,     0},
        {0.0,             RoundingMode::Exact,                0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Currency::fromDouble(c.value, c.mode).raw(), c.expected) << c.value;
    // The fifth decimal cannot be held, so Exact has no answer.
    EXPECT_THROW(Currency::fromDouble(1.00005, RoundingMode::Exact), platform::Error);
    EXPECT_THROW(Currency::fromDouble(1e300, RoundingMode::HalfEven), platform::Error);
    // NaN and infinity stand for no amount and must not turn into some integer.
    EXPECT_THROW(Currency::fromDouble(std::numeric_limits<double>::quiet_NaN(), RoundingMode::HalfEven),
                 platform::Error);
    EXPECT_THROW(Currency::fromDouble(-std::numeric_limits<double>::infinity(), RoundingMode::HalfEven),
                 platform::Error);
    EXPECT_DOUBLE_EQ(Currency::fromRaw(-12345).toDouble(), -1.2345);
}

TEST(Currency, ArithmeticThrowsInsteadOfWrapping)
{
    const Currency max = Currency::fromRaw(MaxRaw);
    const Currency min = Currency::fromRaw(MinRaw);
    // The smallest step, 0.0001, not one whole unit.
    const Currency one = Currency::fromRaw(1);
    EXPECT_EQ((Currency::fromRaw(15000) + Currency::fromRaw(-25000)).raw(), -10000);
    EXPECT_EQ((Currency::fromRaw(15000) - Currency::fromRaw(25000)).raw(), -10000);
    EXPECT_EQ((Currency::fromRaw(-12345) * 3).raw(), -37035);
    EXPECT_EQ((3 * Currency::fromRaw(12345)).raw(), 37035);
    EXPECT_EQ(Currency::fromWhole(-19).raw(), -190000);
    // Evaluated from the left, this stays in range; adding first would throw.
    EXPECT_EQ((max - one + one), max);
    EXPECT_THROW(max + one, platform::Error);
    EXPECT_THROW(min - one, platform::Error);
    // The result would be 2^63, one more than MaxRaw; multiplying by -1 below meets the same
    // limit.
    EXPECT_THROW(-min, platform::Error);
    EXPECT_THROW(max * 2, platform::Error);
    EXPECT_THROW(min * -1, platform::Error);
    // A whole number is scaled by 10000, so this argument ends up about ten times too large.
    EXPECT_THROW(Currency::fromWhole(MaxRaw / 1000), platform::Error);
    // A default amount is zero, so 0 + 5 - 7 leaves -2.
    Currency sum;
    sum += Currency::fromRaw(5);
    sum -= Currency::fromRaw(7);
    EXPECT_EQ(sum.raw(), -2);
    EXPECT_TRUE(Currency::fromRaw(-1) < Currency());
    EXPECT_TRUE(Currency::fromRaw(10000) == Currency::fromWhole(1));
}

TEST(Currency, MultipliesAndDividesWithNamedRounding)
{
    // The product is rounded once, to a whole raw value: 12345 * 0.5 is 6172.5, giving 6173 away
    // from zero and 6172 half-even. The factors 1e-30 and 1e-320 check that a tiny factor ends in
    // zero and not in an error.
    struct Case { qint64 raw; double factor; RoundingMode mode; qint64 expected; };
    const Case products[] = {
        { 19900,  3.0,   RoundingMode::Exact,             59700},  // 1,99 * 3
        { 10000,  0.7,   RoundingMode::Exact,              7000},  // 0.7 is 7/10, not 0.69999...
        { 12345,  0.5,   RoundingMode::HalfAwayFromZero,   6173},  // 0,61725 -> 0,6173
        { 12345,  0.5,   RoundingMode::HalfEven,           6172},
        {-12345,  0.5,   RoundingMode::HalfAwayFromZero,  -6173},
        { 12345, -0.5,   RoundingMode::Truncate,          -6172},
        { 10000,  1e-30, RoundingMode::HalfAwayFromZero,      0},
        { MaxRaw, 1e-320, RoundingMode::HalfAwayFromZero,     0},
    };
    for (const Case &c : products)
        EXPECT_EQ(multiply(Currency::fromRaw(c.raw), c.factor, c.mode).raw(), c.expected) << c.raw << "*" << c.factor;
    EXPECT_THROW(multiply(Currency::fromRaw(MaxRaw), 1.5, RoundingMode::HalfEven), platform::Error);
    EXPECT_THROW(multiply(Currency::fromRaw(12345), 0.5, RoundingMode::Exact), platform::Error);

    // Raw 5 / 2 is 2.5 and goes to 2, raw 7 / 2 is 3.5 and goes to 4, both even. The Exact row
    // with 1.19 only works if the divisor counts as 119/100; its binary value would leave a
    // remainder.
    const Case quotients[] = {
        { 100000, 3.0,  RoundingMode::HalfAwayFromZero,  33333},   // 10 / 3
        {-200000, 3.0,  RoundingMode::HalfAwayFromZero, -66667},
        {      5, 2.0,  RoundingMode::HalfEven,              2},
        {      7, 2.0,  RoundingMode::HalfEven,              4},
        { 119000, 1.19, RoundingMode::Exact,            100000},   // gross to net at 19 %
        {  10000, 1e-4, RoundingMode::Exact,         100000000},
    };
    for (const Case &c : quotients) {
        EXPECT_EQ(divide(Currency::fromRaw(c.raw), c.factor, c.mode).raw(), c.expected) << c.raw << "/" << c.factor;
        // The integer overload has to agree wherever the divisor is whole. 1.19 and 1e-4 would be
        // cut to 1 and 0, so they are left out.
        if (c.factor == double(qint64(c.factor))) {
            EXPECT_EQ(divide(Currency::fromRaw(c.raw), qint64(c.factor), c.mode).raw(), c.expected);
        }
    }
    EXPECT_THROW(divide(Currency::fromRaw(1), qint64(0), RoundingMode::HalfEven), platform::Error);
    EXPECT_THROW(divide(Currency::fromRaw(1), 0.0, RoundingMode::HalfEven), platform::Error);
    EXPECT_THROW(divide(Currency::fromRaw(MaxRaw), 1e-300, RoundingMode::HalfEven), platform::Error);
    // The quotient would be 2^63, which a plain int64 division cannot represent.
    EXPECT_THROW(divide(Currency::fromRaw(MinRaw), qint64(-1), RoundingMode::HalfEven), platform::Error);
}
