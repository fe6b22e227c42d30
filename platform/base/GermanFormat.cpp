/*
 * Turns numbers, currency amounts, dates and times into German text and reads such text back.
 * Numeric output mostly takes one path: a double is reduced to decimal digits, rounded as a digit
 * string and joined with comma and points, so binary fractions cannot disturb the rounding. Strict
 * number parsing goes through parseGerman, which rewrites the input for std::from_chars, while Val
 * has its own lenient reader. The Format functions try an empty pattern and the named formats
 * first and only then read the pattern as placeholders. Parsers report bad input as nullopt,
 * except Val, which yields 0. The one piece of state is a per-thread cache of date patterns.
 */
#include "GermanFormat.h"

#include "DecimalDigits_p.h"

#include <QHash>

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace GermanFormat {

namespace {

const QChar DecimalComma = QLatin1Char(',');
const QChar ThousandsPoint = QLatin1Char('.');

// Doubles are taken at 15 significant digits, the precision the old runtime printed them
// with, so that 1.0049999999999999 (meant 1,005) rounds as 1,005.
using Digits = platform::Internal::DecimalDigits;

// The result's pointPos says how many digits stand before the decimal point: 12.345 is "12345"
// with pointPos 2, and 0.05 is "5" with pointPos -1.
Digits toDigits(double value)
{
    return platform::Internal::decimalDigits(value, 15);
}

// Whole part and exactly `decimals` fraction digits, rounded half away from zero.
struct Rounded
{
    // Stays false when every remaining digit is zero, so "-0,00" cannot be printed.
    bool negative = false;
    std::string whole; // at least "0"
    std::string fraction;
};

// Works on the digit string alone: cut it at the last wanted place, add one there if the next
// digit is 5 or more, then split at the point. 12.345 with 2 decimals keeps "1234", sees the 5,
// becomes "1235" and ends as "12" and "35". decimals must not be negative, because it is used as a
// string length.
Rounded roundDigits(const Digits &d, int decimals)
{
    Rounded r;
    const int keep = d.pointPos + decimals; // digits of d.digits that survive
    std::string kept;
    if (keep > 0) {
        kept = d.digits.substr(0, size_t(std::min<int>(keep, int(d.digits.size()))));
        // There may be fewer digits than places asked for; the missing ones are zeros, and the
        // split below counts on kept being exactly keep long.
        kept.resize(size_t(keep), '0');
    }
    // With keep at 0 nothing survives, yet the first digit can still round up: 0.5 with no
    // decimals becomes 1. With keep below 0 the value is under a tenth of the last place and
    // always rounds to zero.
    const bool roundUp = keep >= 0 && size_t(keep) < d.digits.size() && d.digits[size_t(keep)] >= '5';
    int pointPos = d.pointPos;
    if (roundUp) {
        int i = int(kept.size()) - 1;
        // Carry the one leftwards through the nines. 9.99 with 1 decimal keeps "99", which turns
        // into "00".
        while (i >= 0 && kept[size_t(i)] == '9') {
            kept[size_t(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++kept[size_t(i)];
        } else {
            // The carry ran off the front (or kept was empty), so the number gains a leading digit
            // and the point moves with it: "00" becomes "100" with pointPos 2, which reads 10,0.
            kept.insert(kept.begin(), '1');
            ++pointPos;
        }
    }
    // kept holds the digits from the first significant one down to 10^-decimals.
    const int wholeDigits = pointPos;
    if (wholeDigits > 0) {
        r.whole = kept.substr(0, size_t(std::min<int>(wholeDigits, int(kept.size()))));
        r.fraction = kept.size() > size_t(wholeDigits) ? kept.substr(size_t(wholeDigits)) : std::string();
    } else {
        r.whole = "0";
        // The zeros between the point and the first significant digit are not in kept and have to
        // be put back: 0.05 with 2 decimals has wholeDigits -1 and kept "5", giving "05".
        r.fraction = std::string(size_t(-wholeDigits), '0') + kept;
    }
    if (r.whole.empty())
        r.whole = "0";
    // Also cuts: a very small value can bring more leading zeros than there are decimals.
    r.fraction.resize(size_t(decimals), '0');
    const bool allZero = r.whole.find_first_not_of('0') == std::string::npos
                         && r.fraction.find_first_not_of('0') == std::string::npos;
    r.negative = d.negative && !allZero;
    return r;
}

// Expects bare digits without a sign. A point goes in wherever the number of digits still to come
// is a multiple of three, so "1234567" gets one before index 1 and one before index 4: 1.234.567.
// An empty string stays empty, which formatNumberSection relies on.
QString groupThousands(const std::string &whole)
{
    QString out;
    const int n = int(whole.size());
    out.reserve(n + n / 3);
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += ThousandsPoint;
        out += QLatin1Char(whole[size_t(i)]);
    }
    return out;
}

// The comma appears only together with fraction digits, so a number rounded to 0 decimals ends in
// its whole part.
QString joinNumber(const Rounded &r, bool thousands)
{
    QString out;
    if (r.negative)
        out += QLatin1Char('-');
    out += thousands ? groupThousands(r.whole) : QString::fromLatin1(r.whole.data(), qsizetype(r.whole.size()));
    if (!r.fraction.empty()) {
        out += DecimalComma;
        out += QString::fromLatin1(r.fraction.data(), qsizetype(r.fraction.size()));
    }
    return out;
}

// The no-break space counts as blank too, as it can stand next to numbers in formatted text.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0x00A0) || c == QLatin1Char('\r')
           || c == QLatin1Char('\n');
}

// Returns a view into the same characters, valid only as long as the caller's text lives.
QStringView trimmed(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

// Accepts ASCII digits only, unlike QChar::isDigit. The parsers cast accepted characters to char,
// which would mangle digits of other scripts.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

std::optional<double> parseRadix(QStringView s, int radix)
{
    if (s.isEmpty())
        return std::nullopt;
    quint64 v = 0;
    for (QChar c : s) {
        // QChar::isDigit also admits digits of other scripts, but their code minus '0' is far
        // above either radix, so the range test below turns them away.
        const int digit = c.isDigit() ? c.unicode() - '0'
                          : (radix == 16 && c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))
                              ? c.toLower().unicode() - 'a' + 10
                              : -1;
        if (digit < 0 || digit >= radix)
            return std::nullopt;
        // For "FF" this goes 15, then 15 * 16 + 15 = 255. The limit is checked after each digit,
        // so v never gets near the end of 64 bits however long the input is.
        v = v * quint64(radix) + quint64(digit);
        if (v > 0xFFFFFFFFULL)
            return std::nullopt;
    }
    return double(v);
}

// The German number grammar of the old runtime. Thousands points are accepted anywhere in
// the whole part after its first digit, as the runtime accepted them ("1.5" reads 15).
std::optional<double> parseGerman(QStringView text)
{
    QStringView s = trimmed(text);
    if (s.isEmpty())
        return std::nullopt;
    // A bare "&H" is too short for this branch and falls through to the decimal reader, which
    // finds no digit and rejects it, as it does any other letter after the ampersand.
    if (s.size() > 2 && s[0] == QLatin1Char('&')) {
        const QChar kind = s[1].toUpper();
        if (kind == QLatin1Char('H'))
            return parseRadix(s.mid(2), 16);
        if (kind == QLatin1Char('O'))
            return parseRadix(s.mid(2), 8);
    }
    bool negative = false;
    // The sign may stand in front or behind, so "12-" reads as -12, but not both: after a leading
    // sign a trailing one is left in place and fails below as an unexpected character. Trimming
    // again allows blanks between sign and digits.
    if (s[0] == QLatin1Char('+') || s[0] == QLatin1Char('-')) {
        negative = s[0] == QLatin1Char('-');
        s = trimmed(s.mid(1));
    } else {
        const QChar last = s[s.size() - 1];
        if (last == QLatin1Char('+') || last == QLatin1Char('-')) {
            negative = last == QLatin1Char('-');
            s = trimmed(s.left(s.size() - 1));
        }
    }
    std::string norm;
    norm.reserve(size_t(s.size()) + 2);
    // Only a minus is passed on, because std::from_chars does not accept a leading plus.
    if (negative)
        norm.push_back('-');
    qsizetype i = 0;
    int digits = 0;
    // Points are dropped rather than copied, so "1.234,5" reaches norm as "1234.5". A point before
    // the first digit ends the loop and makes the text invalid.
    while (i < s.size() && (isDigit(s[i]) || (s[i] == ThousandsPoint && digits > 0))) {
        if (s[i] != ThousandsPoint) {
            norm.push_back(char(s[i].unicode()));
            ++digits;
        }
        ++i;
    }
    if (i < s.size() && s[i] == DecimalComma) {
        norm.push_back('.');
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            norm.push_back(char(s[i].unicode()));
            ++digits;
            ++i;
        }
    }
    // digits counts both sides of the comma, so ",5" and "5," are numbers while "," alone is not.
    if (digits == 0)
        return std::nullopt;
    if (i < s.size()) {
        const QChar e = s[i].toUpper();
        // D is accepted as an exponent letter beside E, in either case; both are written as 'e'
        // for std::from_chars. Any other character after the number makes the whole text invalid.
        if (e != QLatin1Char('E') && e != QLatin1Char('D'))
            return std::nullopt;
        norm.push_back('e');
        ++i;
        if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
            norm.push_back(char(s[i].unicode()));
            ++i;
        }
        int expDigits = 0;
        while (i < s.size() && isDigit(s[i])) {
            norm.push_back(char(s[i].unicode()));
            ++expDigits;
            ++i;
        }
        // An exponent needs at least one digit, and nothing may follow it.
        if (expDigits == 0 || i < s.size())
            return std::nullopt;
    }
    double value = 0;
    const auto res = std::from_chars(norm.data(), norm.data() + norm.size(), value);
    // Text of the right form can still be too large for a double, such as "1e999"; that is also
    // reported as no number.
    if (res.ec != std::errc() || res.ptr != norm.data() + norm.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

// --- Numbers -------------------------------------------------------------------------------

QString formatNumber(double value, int decimals, bool thousands)
{
    // NaN and the infinities have no decimal digits to round, so they take the fixed texts of
    // CStr.
    if (!std::isfinite(value))
        return CStr(value);
    // The number of decimals is forced into 0 to 15, so a negative argument acts like 0.
    return joinNumber(roundDigits(toDigits(value), qBound(0, decimals, 15)), thousands);
}

QString formatInteger(qint64 value, bool thousands)
{
    if (!thousands)
        return QString::number(value);
    // The smallest qint64 has no positive counterpart, so negating it directly would overflow.
    // Adding 1 first gives 9223372036854775807 after negation, and the missing 1 is added back in
    // unsigned arithmetic.
    const std::string digits = std::to_string(value < 0 ? -(value + 1) + quint64(1) : quint64(value));
    return (value < 0 ? QStringLiteral("-") : QString()) + groupThousands(digits);
}

// Works on the raw integer throughout and never goes through double, so large amounts keep their
// last digits. Halves round away from zero here, whereas CCur rounds half to even when it reads
// text.
QString formatCurrency(Currency value, int decimals, bool thousands)
{
    decimals = qBound(0, decimals, 4);
    const Currency rounded = value.roundedTo(decimals, RoundingMode::HalfAwayFromZero);
    const qint64 raw = rounded.raw();
    // The same detour as in formatInteger, so that the smallest raw value can be negated.
    const quint64 magnitude = raw < 0 ? quint64(-(raw + 1)) + 1 : quint64(raw);
    Rounded r;
    r.negative = raw < 0;
    r.whole = std::to_string(magnitude / quint64(Currency::Scale));
    std::string fraction = std::to_string(magnitude % quint64(Currency::Scale));
    // The remainder loses its leading zeros as text. With a scale of 10000, raw 10050 leaves 50,
    // which must become "0050" to print 1,0050 and not 1,50.
    fraction.insert(0, 4 - fraction.size(), '0');
    // A plain cut is enough, because the amount was already rounded to this many places.
    r.fraction = fraction.substr(0, size_t(decimals));
    return joinNumber(r, thousands);
}

std::optional<double> parseDouble(QStringView text)
{
    return parseGerman(text);
}

std::optional<qint64> parseInteger(QStringView text)
{
    const std::optional<double> v = parseGerman(text);
    // "2,0" is accepted and "2,5" is not. The lower bound is included and the upper one excluded
    // because -2^63 fits in qint64 and 2^63 does not; the largest qint64 itself has no exact
    // double to compare with.
    if (!v || std::trunc(*v) != *v || *v < -9223372036854775808.0 || *v >= 9223372036854775808.0)
        return std::nullopt;
    return qint64(*v);
}

std::optional<Currency> parseCurrency(QStringView text)
{
    return CCur(text);
}

// --- The old runtime's conversions ---------------------------------------------------------

QString CStr(double value)
{
    if (std::isnan(value))
        return QStringLiteral("n. def.");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-1,#INF") : QStringLiteral("1,#INF");
    // Catches negative zero as well, which std::to_chars would write as "-0".
    if (value == 0.0)
        return QStringLiteral("0");
    char buf[64];
    // General format with 15 digits drops trailing zeros and hides binary noise, so 0.1 + 0.2
    // gives 0,3. It changes to an exponent for very large or small values: 1e20 comes out as
    // 1E+20. The longest such text is well below the buffer size.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    QString out;
    out.reserve(int(res.ptr - buf));
    for (const char *p = buf; p < res.ptr; ++p) {
        switch (*p) {
        case '.':
            out += DecimalComma;
            break;
        case 'e':
            out += QLatin1Char('E');
            break;
        default:
            out += QLatin1Char(*p);
        }
    }
    return out;
}

QString CStr(qint64 value)
{
    return QString::number(value);
}

QString CStr(Currency value)
{
    QString s = formatCurrency(value, 4, false);
    // Four decimals guarantee a comma, and the comma stops this loop before it can eat zeros of
    // the whole part: "100,0000" shrinks to "100," and then to "100".
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(DecimalComma))
        s.chop(1);
    return s;
}

QString CStr(bool value)
{
    return value ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
}

std::optional<double> CDbl(QStringView text)
{
    return parseGerman(text);
}

std::optional<Currency> CCur(QStringView text)
{
    const std::optional<double> v = parseGerman(text);
    // Checked before the conversion: an amount of this size times a scale of 10000 comes close to
    // the end of a 64-bit integer.
    if (!v || std::fabs(*v) >= 922337203685477.0)
        return std::nullopt;
    return Currency::fromDouble(*v, RoundingMode::HalfEven);
}

std::optional<qint32> CLng(QStringView text)
{
    const std::optional<double> v = parseGerman(text);
    if (!v)
        return std::nullopt;
    const double r = std::nearbyint(*v); // the default rounding mode is half-even
    // The range is tested after rounding, so "2147483647,4" still fits while "2147483647,5" rounds
    // up and is refused. Halves go to the even neighbour: "2,5" gives 2 and "3,5" gives 4.
    if (r < -2147483648.0 || r > 2147483647.0)
        return std::nullopt;
    return qint32(r);
}

// True exactly when CDbl returns a value, so "&H10", "12-" and "1.5" all count as numeric.
bool IsNumeric(QStringView text)
{
    return parseGerman(text).has_value();
}

// Reads as much of the start of the text as forms a number and ignores the rest. Unlike
// parseGerman, it takes the point as the decimal sign and stops at a comma: "1.5" gives 1.5 and
// "1,5" gives 1. Text without a number at its start gives 0.
double Val(QStringView text)
{
    std::string norm;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t') || text[i] == QLatin1Char('\n')
                         || text[i] == QLatin1Char('\r')))
            ++i;
    };
    skipBlanks();
    if (i + 1 < n && text[i] == QLatin1Char('&')) {
        const QChar kind = text[i + 1].toUpper();
        const int radix = kind == QLatin1Char('H') ? 16 : kind == QLatin1Char('O') ? 8 : 0;
        if (radix != 0) {
            qsizetype j = i + 2;
            while (j < n && (isDigit(text[j]) || (radix == 16 && QStringLiteral("abcdefABCDEF").contains(text[j]))))
                ++j;
            // parseRadix refuses an empty run of digits and values above 32 bits; both end as 0
            // here.
            return parseRadix(text.mid(i + 2, j - i - 2), radix).value_or(0.0);
        }
    }
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        if (text[i] == QLatin1Char('-'))
            norm.push_back('-');
        ++i;
    }
    bool point = false;
    int digits = 0;
    // Blanks between digits are skipped, so "1 234.5 kg" gives 1234.5. A second point ends the
    // number.
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (isDigit(c)) {
            norm.push_back(char(c.unicode()));
            ++digits;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
            norm.push_back('.');
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            continue;
        } else {
            break;
        }
    }
    if (digits == 0)
        return 0.0;
    // The exponent is gathered separately and added only once it has a digit. In "12 Euro" the E
    // follows the skipped blank, but no digit comes after it, so the result stays 12.
    if (i < n && (text[i].toUpper() == QLatin1Char('E') || text[i].toUpper() == QLatin1Char('D'))) {
        std::string exp = "e";
        qsizetype j = i + 1;
        if (j < n && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+')))
            exp.push_back(char(text[j++].unicode()));
        bool any = false;
        while (j < n && isDigit(text[j])) {
            exp.push_back(char(text[j++].unicode()));
            any = true;
        }
        if (any)
            norm += exp;
    }
    double value = 0;
    const auto res = std::from_chars(norm.data(), norm.data() + norm.size(), value);
    // A number too large for a double gives 0, not infinity.
    if (res.ec != std::errc())
        return 0.0;
    return value;
}

// --- Format: numbers -----------------------------------------------------------------------

namespace {

// Splits a pattern at ';' outside quotes and escapes.
QList<QStringView> sections(QStringView pattern)
{
    QList<QStringView> out;
    qsizetype start = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (!quoted && c == QLatin1Char('\\')) {
            ++i;
        } else if (!quoted && c == QLatin1Char(';')) {
            out.append(pattern.mid(start, i - start));
            start = i + 1;
        }
    }
    // The last section is added even when empty, so the list has at least one entry and Format may
    // use parts[0] unchecked. "0;" yields an empty second section, which Format treats as not
    // given.
    out.append(pattern.mid(start));
    return out;
}

struct NumberToken
{
    enum Kind { Literal, IntDigit, FracDigit, Point } kind;
    QChar placeholder; // '0' or '#'
    QString text;      // for literals
};

// Works in three steps: split the section into tokens while counting placeholders, scale and round
// the value to those counts, then walk the tokens and fill in the digits. Rounding has to wait for
// the whole section, since its end decides the decimals. withSign is false for sections chosen for
// negative or zero values, which carry their own sign or brackets.
QString formatNumberSection(double value, QStringView section, bool withSign)
{
    QList<NumberToken> tokens;
    bool afterPoint = false;
    bool thousands = false;
    bool percent = false;
    bool scientific = false;
    bool expPlus = false;
    int expZeros = 0;
    int intZeros = 0;
    int fracZeros = 0;
    int fracTotal = 0;
    int lastDigitIndex = -1;
    QString expSuffix;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (scientific) {
            expSuffix += c; // the rest after E+/E- is exponent digits or literal
            if (c == QLatin1Char('0'))
                ++expZeros;
            continue;
        }
        if (c == QLatin1Char('"')) {
            const qsizetype end = section.indexOf(QLatin1Char('"'), i + 1);
            // A quote that is never closed runs to the end of the section.
            const qsizetype stop = end < 0 ? section.size() : end;
            tokens.append({NumberToken::Literal, QChar(), section.mid(i + 1, stop - i - 1).toString()});
            i = stop;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < section.size())
                tokens.append({NumberToken::Literal, QChar(), QString(section[++i])});
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (afterPoint) {
                tokens.append({NumberToken::FracDigit, c, QString()});
                ++fracTotal;
                // Records the position of the last 0, not the number of zeros: in "0.0#0" all
                // three decimals are compulsory, in "0.0#" only the first.
                if (c == QLatin1Char('0'))
                    fracZeros = fracTotal;
            } else {
                tokens.append({NumberToken::IntDigit, c, QString()});
                if (c == QLatin1Char('0'))
                    ++intZeros;
            }
            lastDigitIndex = int(tokens.size()) - 1;
        } else if (c == QLatin1Char('.') && !afterPoint) {
            afterPoint = true;
            tokens.append({NumberToken::Point, QChar(), QString()});
        } else if (c == QLatin1Char(',') && !afterPoint) {
            // One comma anywhere before the point turns on grouping for the whole number, and the
            // comma itself is not printed.
            thousands = true;
        } else if (c == QLatin1Char('%')) {
            percent = true;
            // An E without a sign after it is not an exponent and is handled as a literal.
            tokens.append({NumberToken::Literal, QChar(), QStringLiteral("%")});
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < section.size()
                   && (section[i + 1] == QLatin1Char('+') || section[i + 1] == QLatin1Char('-'))) {
            scientific = true;
            expPlus = section[i + 1] == QLatin1Char('+');
            ++i;
        } else {
            tokens.append({NumberToken::Literal, QChar(), QString(c)});
        }
    }
    Q_UNUSED(lastDigitIndex);
    // Comes before any rounding, so 0.256 with "0%" becomes 25.6 and prints 26%.
    if (percent)
        value *= 100.0;

    int exponent = 0;
    // Zero has no logarithm; it keeps exponent 0 and prints 0,00E+00 for "0.00E+00".
    if (scientific && value != 0.0) {
        const int intPlaces = std::max(1, int(std::count_if(tokens.cbegin(), tokens.cend(), [](const NumberToken &t) {
                                              return t.kind == NumberToken::IntDigit;
                                          })));
        // Picks the exponent that leaves as many whole digits as there are placeholders. 12345 has
        // a floored logarithm of 4: "0.00E+00" gives 1,23E+04, while "00.0E+0" uses exponent 3 and
        // gives 12,3E+3.
        exponent = int(std::floor(std::log10(std::fabs(value)))) - (intPlaces - 1);
        value /= std::pow(10.0, exponent);
        // Rounding may carry to one more whole digit.
        const Rounded probe = roundDigits(toDigits(value), fracTotal);
        // 9.996 with two decimals would round to 10,00; shifting once more gives 1,00 and an
        // exponent one higher.
        if (int(probe.whole.size()) > intPlaces) {
            ++exponent;
            value /= 10.0;
        }
    }

    Rounded r = roundDigits(toDigits(value), fracTotal);
    // Whole digits: leading zeros only as far as the pattern asks for them.
    std::string whole = r.whole == "0" ? std::string() : r.whole;
    if (int(whole.size()) < intZeros)
        whole.insert(0, size_t(intZeros - int(whole.size())), '0');
    std::string fraction = r.fraction;
    // Decimals from # placeholders vanish when they are trailing zeros: 1.5 with "0.0##" has
    // fraction "500", of which "5" remains.
    while (int(fraction.size()) > fracZeros && fraction.back() == '0')
        fraction.pop_back();

    const int intPlaceholders = int(std::count_if(tokens.cbegin(), tokens.cend(), [](const NumberToken &t) {
        return t.kind == NumberToken::IntDigit;
    }));
    QString out;
    if (withSign && r.negative)
        out += QLatin1Char('-');
    int intSeen = 0;
    int fracSeen = 0;
    const QString groupedWhole = thousands ? groupThousands(whole) : QString::fromLatin1(whole.data(), qsizetype(whole.size()));
    // Digits are filled right to left into the whole-part placeholders; the first one takes
    // every digit the pattern has no room for. Grouped output goes in one piece.
    const int extra = int(whole.size()) - intPlaceholders;
    bool pointDone = false;
    for (const NumberToken &t : std::as_const(tokens)) {
        switch (t.kind) {
        case NumberToken::Literal:
            out += t.text;
            break;
        case NumberToken::IntDigit:
            if (thousands) {
                if (intSeen == 0)
                    out += groupedWhole;
            } else {
                // Pattern "00-00" with 12345 has extra 1: the first placeholder writes "12", the
                // next ones take index 2, 3 and 4, giving 123-45. With too few digits extra is
                // negative, and placeholders whose pos is below 0 print nothing.
                const int pos = intSeen + extra; // index in whole of this placeholder's digit
                if (intSeen == 0 && extra > 0)
                    out += QString::fromLatin1(whole.data(), extra + 1);
                else if (pos >= 0)
                    out += QLatin1Char(whole[size_t(pos)]);
            }
            ++intSeen;
            break;
        case NumberToken::Point:
            // The comma is written even if no decimals are left, so 2 with "0.##" prints "2,".
            out += DecimalComma;
            pointDone = true;
            break;
        case NumberToken::FracDigit:
            if (fracSeen < int(fraction.size()))
                out += QLatin1Char(fraction[size_t(fracSeen)]);
            ++fracSeen;
            break;
        }
    }
    Q_UNUSED(pointDone);
    if (intPlaceholders == 0 && !whole.empty()) {
        // A pattern with only fraction placeholders still shows the whole part in front.
        const qsizetype at = out.indexOf(DecimalComma);
        out.insert(at < 0 ? out.size() : at, groupedWhole);
    }
    if (scientific) {
        QString exp = QString::number(std::abs(exponent));
        while (exp.size() < expZeros)
            exp.prepend(QLatin1Char('0'));
        out += QLatin1Char('E');
        // A minus is always shown, a plus only for a pattern with E+.
        if (exponent < 0)
            out += QLatin1Char('-');
        else if (expPlus)
            out += QLatin1Char('+');
        out += exp;
        // Literal characters after the exponent digits.
        for (QChar c : std::as_const(expSuffix)) {
            if (c != QLatin1Char('0') && c != QLatin1Char('#'))
                out += c;
        }
    }
    return out;
}

// Names match in any letter case. nullopt means the pattern is not a name, and Format goes on to
// read it as placeholders.
std::optional<QString> namedNumberFormat(double value, QStringView pattern)
{
    const QString name = pattern.toString().toLower();
    if (name == QLatin1String("general number"))
        return CStr(value);
    if (name == QLatin1String("currency"))
        return formatNumber(value, 2, true) + QStringLiteral(" €");
    if (name == QLatin1String("fixed"))
        return formatNumber(value, 2, false);
    if (name == QLatin1String("standard"))
        return formatNumber(value, 2, true);
    if (name == QLatin1String("percent"))
        return formatNumber(value * 100.0, 2, false) + QStringLiteral("%");
    // Uses a pattern of its own, because formatNumber has no exponent form.
    if (name == QLatin1String("scientific"))
        return formatNumberSection(value, u"0.00E+00", true);
    if (name == QLatin1String("yes/no"))
        return value != 0.0 ? QStringLiteral("Ja") : QStringLiteral("Nein");
    if (name == QLatin1String("true/false"))
        return value != 0.0 ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
    if (name == QLatin1String("on/off"))
        return value != 0.0 ? QStringLiteral("Ein") : QStringLiteral("Aus");
    return std::nullopt;
}

} // namespace

QString Format(double value, QStringView pattern)
{
    if (pattern.isEmpty())
        return CStr(value);
    if (std::optional<QString> named = namedNumberFormat(value, pattern))
        return *named;
    const QList<QStringView> parts = sections(pattern);
    // The section receives the magnitude and must show the sign itself: -5 with "0.00;(0.00)"
    // prints (5,00). If the section is missing or empty, the first one is used with a minus.
    if (value < 0 && parts.size() >= 2 && !parts[1].isEmpty())
        return formatNumberSection(-value, parts[1], false);
    if (value == 0.0 && parts.size() >= 3 && !parts[2].isEmpty())
        return formatNumberSection(value, parts[2], false);
    return formatNumberSection(value, parts[0], true);
}

QString Format(Currency value, QStringView pattern)
{
    // An empty pattern keeps the exact currency text; any other pattern works on the double value.
    if (pattern.isEmpty())
        return CStr(value);
    return Format(value.toDouble(), pattern);
}

// --- Format: dates -------------------------------------------------------------------------

namespace {

// These tables are indexed with QDate's numbers minus 1, where Monday is 1 and January is 1.
const char *const DayShort[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
const char *const DayLong[] = {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
const char *const MonthShort[] = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
// "März" is not ASCII, so this table must be read with QString::fromUtf8; QLatin1String, which
// serves for the other tables, would garble it.
const char *const MonthLong[] = {"Januar", "Februar", "März", "April", "Mai", "Juni",
                                 "Juli", "August", "September", "Oktober", "November", "Dezember"};

QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

struct DateToken
{
    QChar letter;   // d, m, y, h, n, s, w, q or 0 for a literal
    int count = 0;
    QString text;   // literal
};

// Splits the pattern into runs of one letter and literals, then goes over the runs again to decide
// which m means minutes. Pattern letters count even inside words, so text like "Uhr" has to be
// quoted, or its h prints the hour.
QList<DateToken> tokenizeDate(QStringView pattern)
{
    QList<DateToken> tokens;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        const QChar lower = c.toLower();
        if (c == QLatin1Char('"')) {
            const qsizetype end = pattern.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            tokens.append({QChar(), 0, pattern.mid(i + 1, stop - i - 1).toString()});
            i = stop;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < pattern.size())
                tokens.append({QChar(), 0, QString(pattern[++i])});
        } else if (QStringView(u"dmyhnswq").contains(lower)) {
            int count = 1;
            while (i + 1 < pattern.size() && pattern[i + 1].toLower() == lower) {
                ++count;
                ++i;
            }
            tokens.append({lower, count, QString()});
        } else if (c == QLatin1Char('/')) {
            // The slash stands for the date separator, which is a point in German; an escaped or
            // quoted slash stays a slash.
            tokens.append({QChar(), 0, QStringLiteral(".")});
        } else {
            tokens.append({QChar(), 0, QString(c)});
        }
    }
    // m after an hour or before a second means minutes.
    QChar previous;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        DateToken &t = tokens[i];
        if (t.letter.isNull())
            continue;
        // Only m and mm can be minutes, as mmm and longer are month names. Literals are skipped on
        // both sides, and just the nearest letter run counts: in "hh:mm" the h before decides, in
        // "mm:ss" the s after, and in "dd.mm.yyyy" neither applies.
        if (t.letter == QLatin1Char('m') && t.count <= 2) {
            bool minute = previous == QLatin1Char('h');
            for (qsizetype j = i + 1; !minute && j < tokens.size(); ++j) {
                if (tokens[j].letter.isNull())
                    continue;
                minute = tokens[j].letter == QLatin1Char('s');
                break;
            }
            if (minute)
                t.letter = QLatin1Char('n');
        }
        previous = t.letter;
    }
    return tokens;
}

// A pattern's tokens, read once: the same few patterns come again row after row.
QList<DateToken> dateTokens(QStringView pattern)
{
    // Each thread has its own cache, so no lock is needed.
    static thread_local QHash<QString, QList<DateToken>> read;
    const QString key = pattern.toString();
    auto it = read.constFind(key);
    if (it == read.constEnd()) {
        // Emptying the cache at 256 patterns bounds its memory when patterns are built at run
        // time; a dropped pattern is merely read again.
        if (read.size() >= 256)
            read.clear();
        it = read.insert(key, tokenizeDate(pattern));
    }
    // Returned by value, which is cheap as QList shares its data, and the caller's list survives a
    // later clear.
    return *it;
}

// The date must be valid, or dayOfWeek() and month() would give 0 and index before the start of
// the name tables. Format sees to that before calling.
QString formatDateTokens(const QDate &date, const QTime &time, QStringView pattern)
{
    QString out;
    const QList<DateToken> tokens = dateTokens(pattern);
    for (const DateToken &t : tokens) {
        switch (t.letter.unicode()) {
        case 0:
            out += t.text;
            break;
        case 'd':
            // One to four letters go from the bare day number to the full weekday name; five give
            // the short date and more give the long one. The long date is a named format, so that
            // call to Format does not come back here.
            if (t.count == 1)
                out += QString::number(date.day());
            else if (t.count == 2)
                out += twoDigits(date.day());
            else if (t.count == 3)
                out += QLatin1String(DayShort[date.dayOfWeek() - 1]);
            else if (t.count == 4)
                out += QLatin1String(DayLong[date.dayOfWeek() - 1]);
            else if (t.count == 5)
                out += formatDate(date);
            else
                out += Format(date, u"Long Date");
            break;
        case 'm':
            if (t.count == 1)
                out += QString::number(date.month());
            else if (t.count == 2)
                out += twoDigits(date.month());
            else if (t.count == 3)
                out += QLatin1String(MonthShort[date.month() - 1]);
            else
                out += QString::fromUtf8(MonthLong[date.month() - 1]);
            break;
        case 'y':
            // A single y is the day of the year, not a short year.
            if (t.count == 1)
                out += QString::number(date.dayOfYear());
            else if (t.count <= 3)
                out += twoDigits(date.year() % 100);
            else
                out += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            break;
        case 'h':
            out += t.count == 1 ? QString::number(time.hour()) : twoDigits(time.hour());
            break;
        case 'n':
            out += t.count == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            break;
        case 's':
            out += t.count == 1 ? QString::number(time.second()) : twoDigits(time.second());
            break;
        case 'w':
            // QDate counts Monday as 1 and Sunday as 7; the remainder makes Sunday 1, Monday 2 and
            // Saturday 7. Two or more letters give the ISO week, so the first days of January can
            // belong to week 52 or 53.
            out += t.count == 1 ? QString::number(date.dayOfWeek() % 7 + 1) : QString::number(date.weekNumber());
            break;
        case 'q':
            out += QString::number((date.month() - 1) / 3 + 1);
            break;
        }
    }
    return out;
}

std::optional<QString> namedDateFormat(const QDate &date, const QTime &time, QStringView pattern)
{
    const QString name = pattern.toString().toLower();
    if (name == QLatin1String("short date"))
        return formatDate(date);
    if (name == QLatin1String("long date"))
        return QStringLiteral("%1, %2. %3 %4")
            .arg(QLatin1String(DayLong[date.dayOfWeek() - 1]))
            .arg(date.day())
            .arg(QString::fromUtf8(MonthLong[date.month() - 1]))
            .arg(date.year());
    if (name == QLatin1String("short time"))
        return QStringLiteral("%1:%2").arg(twoDigits(time.hour()), twoDigits(time.minute()));
    if (name == QLatin1String("long time") || name == QLatin1String("medium time"))
        return formatTime(time);
    if (name == QLatin1String("general date")) {
        // Tested before midnight, so a pure time of 0:00 prints as 00:00:00 and not as the
        // placeholder day.
        if (date == TimeOnlyDay())
            return formatTime(time);
        if (time == QTime(0, 0))
            return formatDate(date);
        return formatDate(date) + QLatin1Char(' ') + formatTime(time);
    }
    return std::nullopt;
}

} // namespace

QString Format(QDate day, QTime time, QStringView pattern)
{
    // A missing time counts as midnight, while a missing day below makes the whole result empty.
    if (!time.isValid())
        time = QTime(0, 0);
    if (!day.isValid())
        return QString();
    if (pattern.isEmpty())
        pattern = u"General Date";
    if (std::optional<QString> named = namedDateFormat(day, time, pattern))
        return *named;
    return formatDateTokens(day, time, pattern);
}

QString Format(const QDateTime &value, QStringView pattern)
{
    return Format(value.date(), value.time(), pattern);
}

QString Format(QDate value, QStringView pattern)
{
    // Midnight makes "General Date" print the date alone.
    return Format(value, QTime(0, 0), pattern);
}

QString Format(QTime value, QStringView pattern)
{
    // The day marks the value as a pure time, so "General Date" leaves the date out.
    return Format(TimeOnlyDay(), value, pattern);
}

// --- Dates and times -----------------------------------------------------------------------

QString formatDate(QDate value)
{
    if (!value.isValid())
        return QString();
    return QStringLiteral("%1.%2.%3").arg(twoDigits(value.day()), twoDigits(value.month()))
        .arg(value.year(), 4, 10, QLatin1Char('0'));
}

QString formatTime(QTime value)
{
    if (!value.isValid())
        return QString();
    return QStringLiteral("%1:%2:%3").arg(twoDigits(value.hour()), twoDigits(value.minute()), twoDigits(value.second()));
}

// Prints the time even at midnight, where "General Date" would drop it.
QString formatDateTime(const QDateTime &value)
{
    if (!value.isValid())
        return QString();
    return formatDate(value.date()) + QLatin1Char(' ') + formatTime(value.time());
}

namespace {

// Splits into runs of digits; separators must all be among `separators`.
bool splitNumbers(QStringView s, QStringView separators, QList<QStringView> &parts, bool &trailingSeparator)
{
    parts.clear();
    trailingSeparator = false;
    qsizetype start = -1;
    // Runs one step past the end, so the last number is closed by the same code as the others.
    for (qsizetype i = 0; i <= s.size(); ++i) {
        const bool end = i == s.size();
        if (!end && isDigit(s[i])) {
            if (start < 0)
                start = i;
            continue;
        }
        if (start < 0)
            return false; // separator without a number before it
        parts.append(s.mid(start, i - start));
        start = -1;
        if (end)
            break;
        if (!separators.contains(s[i]))
            return false;
        if (i + 1 == s.size()) {
            trailingSeparator = true;
            break;
        }
    }
    return true;
}

// Years of one or two digits fall between 1930 and 2029: 29 gives 2029 and 30 gives 1930. Longer
// ones are taken as written.
int windowYear(QStringView digits)
{
    const int y = digits.toInt();
    if (digits.size() <= 2)
        return y < 30 ? 2000 + y : 1900 + y;
    return y;
}

} // namespace

// today supplies only the year when the text has none, so "29.2." is valid or not depending on
// that year. The separators may be point, slash or hyphen without changing the order: "3/4" is the
// third of April.
std::optional<QDate> parseDate(QStringView text, QDate today)
{
    const QStringView s = trimmed(text);
    QList<QStringView> parts;
    bool trailing = false;
    if (!splitNumbers(s, u"./-", parts, trailing) || parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    // A closing separator makes sense only after day and month, not after a year.
    if (trailing && parts.size() == 3)
        return std::nullopt;
    QDate d;
    if (parts.size() == 3 && parts[0].size() == 4) {
        d = QDate(parts[0].toInt(), parts[1].toInt(), parts[2].toInt()); // ISO order
    } else {
        if (parts[0].size() > 2 || parts[1].size() > 2)
            return std::nullopt;
        const int year = parts.size() == 3 ? windowYear(parts[2]) : today.year();
        // Only years of one, two or four digits are accepted.
        if (parts.size() == 3 && (parts[2].size() == 3 || parts[2].size() > 4))
            return std::nullopt;
        d = QDate(year, parts[1].toInt(), parts[0].toInt());
    }
    // QDate refuses days that do not exist, such as 31.2.
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// Minutes and seconds may be left out and count as 0, and single digits are fine: "14" is 14:00:00
// and "7:5" is 07:05:00. Values out of range, such as "24:00", fail in the validity test.
std::optional<QTime> parseTime(QStringView text)
{
    const QStringView s = trimmed(text);
    QList<QStringView> parts;
    bool trailing = false;
    if (!splitNumbers(s, u":", parts, trailing) || trailing || parts.isEmpty() || parts.size() > 3)
        return std::nullopt;
    for (QStringView p : parts) {
        if (p.size() > 2)
            return std::nullopt;
    }
    const QTime t(parts[0].toInt(), parts.size() > 1 ? parts[1].toInt() : 0, parts.size() > 2 ? parts[2].toInt() : 0);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

// Accepts a date, a time, or a date followed by a time. A pure time is stored on TimeOnlyDay() and
// a pure date at midnight, the same marks that "General Date" uses to leave out the other half.
std::optional<QDateTime> parseDateTime(QStringView text, QDate today)
{
    const QStringView s = trimmed(text);
    const qsizetype blank = s.indexOf(QLatin1Char(' '));
    if (blank < 0) {
        if (s.contains(QLatin1Char(':'))) {
            if (const std::optional<QTime> t = parseTime(s))
                return QDateTime(TimeOnlyDay(), *t);
            return std::nullopt;
        }
        if (const std::optional<QDate> d = parseDate(s, today))
            return QDateTime(*d, QTime(0, 0));
        return std::nullopt;
    }
    // Splitting at the first blank is enough, as parseTime trims any further ones. Both halves
    // must be valid; a good date with a bad time is rejected as a whole.
    const std::optional<QDate> d = parseDate(s.left(blank), today);
    const std::optional<QTime> t = parseTime(s.mid(blank + 1));
    if (!d || !t)
        return std::nullopt;
    return QDateTime(*d, *t);
}

} // namespace GermanFormat
