#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>

#include <optional>
#include <string>

// How values of Jet's types live in an SQLite file, shared by the dialect and the data-access
// layer so that both write and read the same forms.
namespace ado::jet {

// The one text form a date/time value is stored in: "YYYY-MM-DD" for a value at midnight,
// "HH:MM:SS" for a time-only value (the old runtime's day 0, 1899-12-30), "YYYY-MM-DD HH:MM:SS"
// otherwise. Text comparison of these forms then orders and bounds (BETWEEN) as Jet did.
// The day/time forms do not touch the time zone (a local QDateTime consults it on every
// construction), for callers that convert every date of many rows.
QString StoredDateText(QDate day, QTime time); // an invalid day with a valid time: time-only
// The same text as ASCII bytes, for callers that store it as bytes.
std::string StoredDateAscii(QDate day, QTime time);
QString StoredDateText(const QDateTime &value);
QString StoredDateText(QDate day);

// Reads a stored date/time text: the three forms above, also with a 'T' between day and time
// and with fractional seconds (dropped). A time alone lies on 1899-12-30, a day alone at
// midnight. False / nullopt for other text.
bool ParseStoredDate(QStringView text, QDate &day, QTime &time);
std::optional<QDateTime> ParseStoredDate(QStringView text);

// True for the declared column types that hold text (TEXT(n), VARCHAR(n), CHAR, MEMO,
// LONGTEXT, VARCHAR(MAX), ...): those compare with the German case-insensitive collation.
bool IsTextType(QStringView declaredType);
// True for Jet's Yes/No types (BIT, YESNO, LOGICAL, BOOLEAN): they hold -1 and 0.
bool IsBooleanType(QStringView declaredType);

// The name of the collation that compares text as Jet did.
inline constexpr const char *TextCollation = "JETNOCASE";

} // namespace ado::jet
