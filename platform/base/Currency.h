#pragma once

#include "platform_base_export.h"

#include <QtGlobal>

#include <compare>

// How a value that does not fit the target precision is brought to it.
enum class RoundingMode {
    HalfAwayFromZero, // 1,245 -> 1,25 and -1,245 -> -1,25 (the commercial rule)
    HalfEven,         // 1,245 -> 1,24, 1,255 -> 1,26 (banker's rounding, as the old runtime's CCur)
    Truncate,         // towards zero
    Exact             // the value must already fit; throws platform::Error when digits would be lost
};

// Money: a signed 64-bit count of ten-thousandths (1,2345 EUR == 12345). There is no implicit
// way in from double; every conversion names its rounding. Arithmetic throws platform::Error
// (number 6, "overflow") when the result leaves the int64 range instead of wrapping.
class PLATFORM_BASE_EXPORT Currency
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(qint64 tenThousandths) noexcept { return Currency(tenThousandths); }
    // Whole currency units; throws on overflow.
    static Currency fromWhole(qint64 units);
    // The double is taken at its shortest decimal form (0.1 is 1/10, not the binary neighbour),
    // then rounded to four decimals with the given mode. Throws on NaN, infinity and overflow.
    static Currency fromDouble(double value, RoundingMode mode);

    constexpr qint64 raw() const noexcept { return m_raw; }
    // The nearest double; exact for every amount below 2^53 ten-thousandths.
    double toDouble() const noexcept { return double(m_raw) / double(Scale); }
    constexpr bool isZero() const noexcept { return m_raw == 0; }

    // Rounds to 0..4 decimals (out-of-range decimals are clamped); the result keeps the scale.
    Currency roundedTo(int decimals, RoundingMode mode) const;

    Currency operator-() const;
    Currency &operator+=(Currency other);
    Currency &operator-=(Currency other);

    friend constexpr auto operator<=>(const Currency &, const Currency &) = default;

private:
    constexpr explicit Currency(qint64 raw) noexcept : m_raw(raw) {}
    qint64 m_raw = 0;
};

PLATFORM_BASE_EXPORT Currency operator+(Currency a, Currency b);
PLATFORM_BASE_EXPORT Currency operator-(Currency a, Currency b);
// By whole numbers: exact, throws on overflow.
PLATFORM_BASE_EXPORT Currency operator*(Currency a, qint64 factor);
PLATFORM_BASE_EXPORT Currency operator*(qint64 factor, Currency a);

// By a double (a quantity, a percentage factor): the factor is taken at its shortest decimal
// form and the exact product is rounded to four decimals with the given mode.
PLATFORM_BASE_EXPORT Currency multiply(Currency a, double factor, RoundingMode mode);
// Division rounds the exact quotient to four decimals with the given mode. Division by zero
// throws (number 11).
PLATFORM_BASE_EXPORT Currency divide(Currency a, qint64 divisor, RoundingMode mode);
PLATFORM_BASE_EXPORT Currency divide(Currency a, double divisor, RoundingMode mode);
