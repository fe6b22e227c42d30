/*
 * Does exact decimal arithmetic on signed 64-bit counts of ten-thousandths. Doubles first pass
 * through toDecimal, which yields an integer mantissa and a power of ten, so no binary fraction
 * enters the calculation. Conversion, rounding, multiplication by a double and both divisions then
 * meet in scaledQuotient, which works on unsigned 128-bit magnitudes and applies rounding, sign
 * and range check last. Sums and whole-number products use checked 64-bit operations instead. A
 * result out of range throws rather than wraps.
 */
#include "Currency.h"

#include "DecimalDigits_p.h"
#include "Error.h"

#include <cmath>
#include <limits>

namespace {

using u128 = unsigned __int128;

constexpr long ErrInvalidArgument = 5;
constexpr long ErrOverflow = 6;
constexpr long ErrDivisionByZero = 11;

[[noreturn]] void throwOverflow()
{
    throw platform::Error(ErrOverflow, QStringLiteral("Currency"), QStringLiteral("Überlauf"));
}

[[noreturn]] void throwDigitsLost()
{
    throw platform::Error(ErrInvalidArgument, QStringLiteral("Currency"),
                          QStringLiteral("Der Betrag hat mehr Nachkommastellen als erlaubt."));
}

// A finite double as mantissa * 10^exponent, using the shortest decimal digits that read back
// as the same double. That decimal form is what a user or a file meant by the value.
struct Decimal
{
    u128 mantissa = 0;
    int exponent = 0;
    bool negative = false;
};

// 12.5 gives digits "125" and pointPos 2, hence mantissa 125 and exponent 2 - 3 = -1. Shortest
// digits number at most 17, which keeps the mantissa below 1e17. Zero has no digits and leaves the
// mantissa 0.
Decimal toDecimal(double value)
{
    // decimalDigits returns no digits for NaN or infinity, so without this test they would pass
    // for zero.
    if (!std::isfinite(value))
        throwOverflow();
    const platform::Internal::DecimalDigits digits = platform::Internal::decimalDigits(value, 0);
    Decimal d;
    d.negative = digits.negative;
    for (char c : digits.digits)
        d.mantissa = d.mantissa * 10 + u128(c - '0');
    d.exponent = digits.pointPos - int(digits.digits.size());
    return d;
}

constexpr u128 MaxMagnitude = u128(std::numeric_limits<qint64>::max()) + 1; // |INT64_MIN|
constexpr u128 DenominatorLimit = u128(10000000000000000000ULL) * 1000000000000000000ULL; // 1e37

// round(numerator * 10^pow10 / denominator) with the sign applied, as an int64 count.
// Callers keep numerator below 1e36 and 0 < denominator below 1e17.
qint64 scaledQuotient(u128 numerator, int pow10, u128 denominator, bool negative, RoundingMode mode)
{
    // A negative power moves into the denominator: 1.23445 arrives from fromDouble as 123445 with
    // pow10 -1 and becomes 123445 / 10, quotient 12344, remainder 5.
    while (pow10 < 0 && denominator <= DenominatorLimit / 10) {
        denominator *= 10;
        ++pow10;
    }
    u128 q = 0;
    u128 r = 0;
    if (pow10 < 0) {
        // The true denominator is now above 1e37 and the numerator below 1e36, so the
        // quotient is below one tenth: zero, with a remainder unless the numerator is zero.
        r = numerator;
        denominator = 0; // marks "remainder below half"
    } else {
        q = numerator / denominator;
        r = numerator % denominator;
        if (q > MaxMagnitude)
            throwOverflow();
        // Long division, one further decimal digit per step. Checking q each time stops it before
        // q * 10 could outgrow 128 bits, however large pow10 is.
        for (int i = 0; i < pow10; ++i) {
            q = q * 10 + (r * 10) / denominator;
            r = (r * 10) % denominator;
            if (q > MaxMagnitude)
                throwOverflow();
        }
    }
    if (r != 0) {
        // The marker 0 has to be tested first, because denominator - r would wrap. For 123445 / 10
        // the remainder 5 equals 10 - 5, an exact half: HalfAwayFromZero gives 12345, HalfEven
        // keeps the even 12344.
        const bool belowHalf = denominator == 0 || r < denominator - r;
        const bool exactHalf = denominator != 0 && r == denominator - r;
        switch (mode) {
        case RoundingMode::Exact:
            throwDigitsLost();
        case RoundingMode::Truncate:
            break;
        case RoundingMode::HalfAwayFromZero:
            if (!belowHalf)
                ++q;
            break;
        case RoundingMode::HalfEven:
            if (!belowHalf && (!exactHalf || (q & 1) != 0))
                ++q;
            break;
        }
    }
    // Rounding may have raised q past the limit, so the range is checked again. The negative side
    // reaches one further, to 2^63, whose negation is returned directly since qint64(q) cannot
    // hold it.
    if (negative) {
        if (q > MaxMagnitude)
            throwOverflow();
        return q == MaxMagnitude ? std::numeric_limits<qint64>::min() : -qint64(q);
    }
    if (q >= MaxMagnitude)
        throwOverflow();
    return qint64(q);
}

// Widens before negating, so that INT64_MIN yields 2^63 instead of overflowing.
u128 magnitude(qint64 v)
{
    return v < 0 ? u128(0) - u128(__int128(v)) : u128(v);
}

} // namespace

Currency Currency::fromWhole(qint64 units)
{
    qint64 raw = 0;
    if (__builtin_mul_overflow(units, Scale, &raw))
        throwOverflow();
    return Currency(raw);
}

Currency Currency::fromDouble(double value, RoundingMode mode)
{
    const Decimal d = toDecimal(value);
    if (d.mantissa == 0)
        return Currency();
    // The 4 turns units into ten-thousandths. With a mantissa of at least 1, such an exponent is
    // far beyond int64.
    if (d.exponent + 4 > 40)
        throwOverflow();
    return Currency(scaledQuotient(d.mantissa, d.exponent + 4, 1, d.negative, mode));
}

Currency Currency::roundedTo(int decimals, RoundingMode mode) const
{
    decimals = qBound(0, decimals, 4);
    qint64 unit = 1;
    for (int i = decimals; i < 4; ++i)
        unit *= 10;
    // Counts whole steps of the target precision, then scales back: 1.2345 to two decimals is
    // 12345 / 100, 123 steps, raw 12300. Rounding up near the int64 limit can make the
    // multiplication overflow.
    const qint64 units = scaledQuotient(magnitude(m_raw), 0, u128(unit), m_raw < 0, mode);
    qint64 raw = 0;
    if (__builtin_mul_overflow(units, unit, &raw))
        throwOverflow();
    return Currency(raw);
}

Currency Currency::operator-() const
{
    if (m_raw == std::numeric_limits<qint64>::min())
        throwOverflow();
    return Currency(-m_raw);
}

// The sum is formed before the assignment, so an overflow leaves this amount unchanged.
Currency &Currency::operator+=(Currency other)
{
    *this = *this + other;
    return *this;
}

Currency &Currency::operator-=(Currency other)
{
    *this = *this - other;
    return *this;
}

Currency operator+(Currency a, Currency b)
{
    qint64 raw = 0;
    if (__builtin_add_overflow(a.raw(), b.raw(), &raw))
        throwOverflow();
    return Currency::fromRaw(raw);
}

Currency operator-(Currency a, Currency b)
{
    qint64 raw = 0;
    if (__builtin_sub_overflow(a.raw(), b.raw(), &raw))
        throwOverflow();
    return Currency::fromRaw(raw);
}

Currency operator*(Currency a, qint64 factor)
{
    qint64 raw = 0;
    if (__builtin_mul_overflow(a.raw(), factor, &raw))
        throwOverflow();
    return Currency::fromRaw(raw);
}

Currency operator*(qint64 factor, Currency a)
{
    return a * factor;
}

// The factor carries no scale of its own, so the product stays in ten-thousandths: 10.00 times
// 0.19 is 100000 * 19 / 100 = 19000. The magnitude is at most 2^63 and the mantissa below 1e17,
// which keeps the product under 1e36.
Currency multiply(Currency a, double factor, RoundingMode mode)
{
    const Decimal d = toDecimal(factor);
    if (d.mantissa == 0 || a.raw() == 0)
        return Currency();
    if (d.exponent > 40)
        throwOverflow();
    const bool negative = (a.raw() < 0) != d.negative;
    return Currency::fromRaw(scaledQuotient(magnitude(a.raw()) * d.mantissa, d.exponent, 1, negative, mode));
}

Currency divide(Currency a, qint64 divisor, RoundingMode mode)
{
    if (divisor == 0)
        throw platform::Error(ErrDivisionByZero, QStringLiteral("Currency"), QStringLiteral("Division durch Null"));
    const bool negative = (a.raw() < 0) != (divisor < 0);
    return Currency::fromRaw(scaledQuotient(magnitude(a.raw()), 0, magnitude(divisor), negative, mode));
}

// Dividing 10.00 by 2.5 (mantissa 25, exponent -1) computes 100000 * 10 / 25 = 40000, that is
// 4.00. The zero divisor is tested before the zero amount, so 0 / 0 throws too.
Currency divide(Currency a, double divisor, RoundingMode mode)
{
    const Decimal d = toDecimal(divisor);
    if (d.mantissa == 0)
        throw platform::Error(ErrDivisionByZero, QStringLiteral("Currency"), QStringLiteral("Division durch Null"));
    if (a.raw() == 0)
        return Currency();
    const bool negative = (a.raw() < 0) != d.negative;
    // a / (m * 10^e) == a * 10^-e / m
    if (-d.exponent > 400)
        throwOverflow();
    return Currency::fromRaw(scaledQuotient(magnitude(a.raw()), -d.exponent, d.mantissa, negative, mode));
}
