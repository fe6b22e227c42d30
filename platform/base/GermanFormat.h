#pragma once

#include "platform_base_export.h"

#include "Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>

#include <optional>

// Every conversion between text and numbers, money and dates in German (Germany) conventions:
// decimal comma, thousands point, "dd.mm.yyyy", whatever the machine's locale. Pure functions.
// Formats that a file or a peer fixes (DATEV, GoBD, RKSV, ZVT) have formatters of their own.
//
// The VB-named functions (CStr, CDbl, CCur, CLng, IsNumeric, Val, Format) judge text as the old
// runtime did under German regional settings, because stored data and the callers' checks
// depend on exactly that judgement. Where a parse can fail the result is an optional.
namespace GermanFormat {

// The day the old runtime gave a time-only value (day 0 of its date serials).
inline QDate TimeOnlyDay() { return QDate(1899, 12, 30); }

// --- Numbers -------------------------------------------------------------------------------

// Fixed decimals, rounded half away from zero on the value's shortest decimal form (2,675 -> 2,68).
// decimals is clamped to 0..15.
PLATFORM_BASE_EXPORT QString formatNumber(double value, int decimals, bool thousands = false);
PLATFORM_BASE_EXPORT QString formatInteger(qint64 value, bool thousands = false);
// Rounds half away from zero to `decimals` (0..4): "1.234,50" with thousands, "1234,50" without.
PLATFORM_BASE_EXPORT QString formatCurrency(Currency value, int decimals = 2, bool thousands = true);

// German number text: blanks around, a sign before or after, thousands points in the whole part,
// one decimal comma, an exponent ("1,5E3"), or &H/&O prefixed hex/octal.
PLATFORM_BASE_EXPORT std::optional<double> parseDouble(QStringView text);
// As parseDouble, and the value must be whole and fit 64 bits ("1.234" -> 1234, "12,0" -> 12).
PLATFORM_BASE_EXPORT std::optional<qint64> parseInteger(QStringView text);
// As parseDouble, rounded to four decimals half-even (as CCur).
PLATFORM_BASE_EXPORT std::optional<Currency> parseCurrency(QStringView text);

// --- The old runtime's conversions ---------------------------------------------------------

// Shortest text, up to 15 significant digits, decimal comma, no thousands points:
// 19 -> "19", 7.5 -> "7,5", 1e16 -> "1E+16", 0.00001 -> "1E-05".
PLATFORM_BASE_EXPORT QString CStr(double value);
PLATFORM_BASE_EXPORT QString CStr(qint64 value);
inline QString CStr(int value) { return CStr(qint64(value)); }
// Up to four decimals, trailing zeros dropped: 7,5000 -> "7,5".
PLATFORM_BASE_EXPORT QString CStr(Currency value);
// "Wahr" / "Falsch".
PLATFORM_BASE_EXPORT QString CStr(bool value);

PLATFORM_BASE_EXPORT std::optional<double> CDbl(QStringView text);
// Rounded half-even to four decimals; nullopt when not numeric or out of range.
PLATFORM_BASE_EXPORT std::optional<Currency> CCur(QStringView text);
// Rounded half-even to a whole number in the 32-bit range; nullopt otherwise.
PLATFORM_BASE_EXPORT std::optional<qint32> CLng(QStringView text);
PLATFORM_BASE_EXPORT bool IsNumeric(QStringView text);
// The number at the start of the text with a decimal POINT whatever the regional settings
// (blanks inside are skipped, parsing stops at the first other character; no number gives 0).
PLATFORM_BASE_EXPORT double Val(QStringView text);

// The old runtime's Format with a custom or named pattern. Numbers: "0.00", "#,##0.00",
// "0.0%", sections split by ";" (positive;negative;zero), "Standard", "Fixed", "Percent",
// "Currency"; '.' is the decimal comma and ',' the thousands point in the output. Dates:
// d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss (m after h or before s means minutes),
// '/' is the date separator ".", quoted text and \x are literal; "Short Date", "Long Date",
// "Short Time", "Long Time", "General Date". An empty pattern gives CStr.
PLATFORM_BASE_EXPORT QString Format(double value, QStringView pattern);
PLATFORM_BASE_EXPORT QString Format(Currency value, QStringView pattern);
PLATFORM_BASE_EXPORT QString Format(const QDateTime &value, QStringView pattern);
// Without a QDateTime, which consults the time zone on every construction.
PLATFORM_BASE_EXPORT QString Format(QDate day, QTime time, QStringView pattern);
PLATFORM_BASE_EXPORT QString Format(QDate value, QStringView pattern);
PLATFORM_BASE_EXPORT QString Format(QTime value, QStringView pattern);

// --- Dates and times -----------------------------------------------------------------------

PLATFORM_BASE_EXPORT QString formatDate(QDate value);             // "05.03.2027"
PLATFORM_BASE_EXPORT QString formatTime(QTime value);             // "14:05:09"
PLATFORM_BASE_EXPORT QString formatDateTime(const QDateTime &value); // "05.03.2027 14:05:09"

// What a user types for a day: "5.3.2027", "05.03.27", "5.3." or "5.3" (this year, from
// `today`), with ".", "/" or "-" between the parts, or ISO "2027-03-05". Two-digit years
// 00..29 are 2000..2029, 30..99 are 1930..1999.
PLATFORM_BASE_EXPORT std::optional<QDate> parseDate(QStringView text, QDate today = QDate::currentDate());
// "14:05", "14:05:09", "14".
PLATFORM_BASE_EXPORT std::optional<QTime> parseTime(QStringView text);
// A day, a time, or a day followed by a time; a time alone lies on TimeOnlyDay().
PLATFORM_BASE_EXPORT std::optional<QDateTime> parseDateTime(QStringView text, QDate today = QDate::currentDate());

} // namespace GermanFormat
