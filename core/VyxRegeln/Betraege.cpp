/*
 * Computes the net and gross totals of a line from unit price, quantity, base quantity and tax
 * rate. The Summen functions multiply and divide in plain doubles, with Divide turning a zero
 * divisor into an error, and round once at the end through LineTotal and RoundValue.
 * SummenFuerMenge builds on SummenAusBrutto and sets the sign afterwards. Nothing is shared
 * between calls but the constant error source.
 */
#include "Betraege.h"

#include <Error.h>

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace VyxRegeln {

namespace {

const QString Source = QStringLiteral("VyxRegeln");

[[noreturn]] void overflow()
{
    throw platform::Error(6, Source, QStringLiteral("Überlauf"));
}

} // namespace

double RoundValue(double value, qint16 decimals)
{
    if (!std::isfinite(value))
        overflow();
    if (value == 0)
        return 0;
    // The magnitude's 15 significant digits d1..d15 and the power of ten of d1.
    constexpr int Digits = 15;
    char text[64];
    // The precision counts digits after the point, so 14 yields 15 significant ones: 8.715 becomes
    // "8.71500000000000e+00".
    const auto written = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific, Digits - 1);
    if (written.ec != std::errc())
        overflow();
    std::string_view form(text, std::size_t(written.ptr - text));
    const std::size_t e = form.find('e');
    int exponent = 0;
    // from_chars accepts a minus but no plus, so a plus is skipped.
    std::from_chars(form.data() + e + 1 + (form[e + 1] == '+' ? 1 : 0), form.data() + form.size(), exponent);
    std::string digits;
    digits.reserve(Digits);
    for (const char c : form.substr(0, e)) {
        if (c != '.')
            digits.push_back(c);
    }
    // The digits before the place rounded to; the first one left out decides, half away from zero.
    const int kept = exponent + 1 + decimals;
    std::string result;
    int scale = -int(decimals);
    if (kept >= Digits) {
        result = digits;
        scale = exponent - (Digits - 1);
    } else if (kept < 0) {
        return 0;
    } else {
        result = digits.substr(0, std::size_t(kept));
        if (digits[std::size_t(kept)] >= '5') {
            // Carries through nines: 9.995 keeps "999", turns it into "000" and gains a leading 1,
            // so "1000e-2" is 10. With no digit kept, 0.006 becomes "1e-2".
            int i = kept - 1;
            for (; i >= 0 && result[std::size_t(i)] == '9'; --i)
                result[std::size_t(i)] = '0';
            if (i >= 0)
                ++result[std::size_t(i)];
            else
                result.insert(result.begin(), '1');
        }
        if (result.empty())
            return 0;
    }
    // Parsing decimal text gives the double nearest the rounded amount, without the error a
    // multiplication by a power of ten could add.
    result += 'e' + std::to_string(scale);
    double magnitude = 0;
    const auto read = std::from_chars(result.data(), result.data() + result.size(), magnitude);
    if (read.ec != std::errc() || !std::isfinite(magnitude))
        overflow();
    if (magnitude == 0)
        return 0;
    return value < 0 ? -magnitude : magnitude;
}

double LineTotal(double amount)
{
    return RoundValue(amount, 2);
}

double Divide(double dividend, double divisor)
{
    // Tested before dividing, since floating-point division would yield infinity or NaN without
    // failing.
    if (divisor == 0) {
        if (dividend == 0)
            overflow();
        throw platform::Error(11, Source, QStringLiteral("Division durch Null"));
    }
    const double result = dividend / divisor;
    if (!std::isfinite(result))
        overflow();
    return result;
}

ZeilenSummen SummenAusBrutto(double einzelPreisBrutto, double menge, double basisMenge, double steuerSatz)
{
    const double brutto = einzelPreisBrutto * Divide(menge, basisMenge);
    // The net total uses the unrounded gross: 14.85 per 100, quantity 1, 19 % gives 0.1485, so
    // 0.15 gross and 0.12 net; from 0.15 the net would be 0.13.
    return {LineTotal(Divide(brutto, steuerSatz / 100 + 1)), LineTotal(brutto)};
}

ZeilenSummen SummenAusNetto(double einzelPreis, double menge, double basisMenge, double steuerSatz)
{
    const double netto = Divide(menge, basisMenge) * einzelPreis;
    return {LineTotal(netto), LineTotal((1 + steuerSatz / 100) * netto)};
}

ZeilenSummen SummenFuerMenge(double einzelPreisBrutto, double menge, double basisMenge, double steuerSatz,
                             double bisherBrutto)
{
    ZeilenSummen summen =
        SummenAusBrutto(std::fabs(einzelPreisBrutto), std::fabs(menge), std::fabs(basisMenge), steuerSatz);
    // A line at -11.90 raised to quantity 2 at 11.90 becomes -23.80.
    const bool erstattet = bisherBrutto != 0 ? bisherBrutto < 0 : menge < 0;
    if (erstattet) {
        // -0 is stored as 0.
        summen.GesamtPreis = summen.GesamtPreis == 0 ? 0 : -summen.GesamtPreis;
        summen.GesamtPreisBrutto = summen.GesamtPreisBrutto == 0 ? 0 : -summen.GesamtPreisBrutto;
    }
    return summen;
}

} // namespace VyxRegeln
