#pragma once

#include <charconv>
#include <cmath>
#include <string>

namespace platform::Internal {

// A finite double as decimal digits: value = 0.d1d2d3... * 10^pointPos, so the first
// `pointPos` digits are the whole part. `digits` has no leading or trailing zeros and is empty
// for zero. significantDigits 0 asks for the shortest digits that read back as the same double.
struct DecimalDigits
{
    bool negative = false;
    std::string digits;
    int pointPos = 0;
};

inline DecimalDigits decimalDigits(double value, int significantDigits)
{
    DecimalDigits d;
    if (value == 0.0 || !std::isfinite(value))
        return d;
    char buf[64];
    const auto res = significantDigits > 0
                         ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific,
                                         significantDigits - 1)
                         : std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const char *p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p < res.ptr && *p != 'e'; ++p) {
        if (*p != '.')
            d.digits.push_back(*p);
    }
    int exp10 = 0;
    if (p < res.ptr) { // "e+05" / "e-300"; the buffer is not terminated, so parse within it
        ++p;
        const bool negativeExp = p < res.ptr && *p == '-';
        if (p < res.ptr && (*p == '+' || *p == '-'))
            ++p;
        std::from_chars(p, res.ptr, exp10);
        if (negativeExp)
            exp10 = -exp10;
    }
    d.pointPos = exp10 + 1;
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

} // namespace platform::Internal
