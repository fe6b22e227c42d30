/*
 * Converts day/time values to and from their stored text, and recognises text and Yes/No column
 * types by their declared names. Both directions pass through a StoredDate: writers fill one from
 * Qt values for storedDateText to spell out, while ParseStoredDate narrows the text to bytes, has
 * parseStoredDate fill the fields, then turns them back with dayOf and timeOf. hasDate and hasTime
 * tell an absent half from one that is merely zero. The type tests look up the declaration's first
 * word, upper-cased, in fixed lists.
 */
#include "JetValues.h"

#include "JetInternal.h"

#include <QList>

#include <cstdio>
#include <string>

namespace ado::jet {

namespace Internal {

namespace {

// Reads exactly count characters without a length check, so callers compare n first. On failure
// value keeps the digits read so far.
bool digits(const char *s, int count, int &value)
{
    value = 0;
    for (int i = 0; i < count; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        value = value * 10 + (s[i] - '0');
    }
    return true;
}

// The length test comes first so that s[2] to s[4] exist. A false result can leave out partly
// filled, even with hasTime set, as "24:00" does.
bool parseTimePart(const char *s, size_t n, StoredDate &out)
{
    // HH:MM[:SS[.fff]]
    if (n < 5 || s[2] != ':' || !digits(s, 2, out.hour) || !digits(s + 3, 2, out.minute))
        return false;
    out.second = 0;
    size_t used = 5;
    if (n >= 8 && s[5] == ':') {
        if (!digits(s + 6, 2, out.second))
            return false;
        used = 8;
        if (n > 8 && s[8] == '.') {
            used = 9;
            while (used < n && s[used] >= '0' && s[used] <= '9')
                ++used;
        }
    }
    // Whatever was not consumed refuses the text: "12:30:" has n = 6 but used stays 5.
    if (used != n)
        return false;
    out.hasTime = true;
    return out.hour < 24 && out.minute < 60 && out.second < 60;
}

} // namespace

bool parseStoredDate(const char *s, size_t n, StoredDate &out)
{
    out = StoredDate();
    // A time has no dashes at 4 and 7, so "12:30:15.123" falls through to parseTimePart despite
    // its 12 characters.
    if (n >= 10 && s[4] == '-' && s[7] == '-') {
        if (!digits(s, 4, out.year) || !digits(s + 5, 2, out.month) || !digits(s + 8, 2, out.day))
            return false;
        if (!QDate::isValid(out.year, out.month, out.day))
            return false;
        out.hasDate = true;
        if (n == 10)
            return true;
        if (s[10] != ' ' && s[10] != 'T')
            return false;
        // n is at least 11 here, so n - 11 cannot wrap; "2024-03-05T14:30" leaves 5 characters,
        // and a bare trailing separator leaves 0, which is refused.
        return parseTimePart(s + 11, n - 11, out);
    }
    return parseTimePart(s, n, out);
}

namespace {

// Two digits of 0..99 at p.
char *twoDigits(char *p, int value)
{
    p[0] = char('0' + value / 10);
    p[1] = char('0' + value % 10);
    return p + 2;
}

char *timeText(char *p, const StoredDate &v)
{
    p = twoDigits(p, v.hour);
    *p++ = ':';
    p = twoDigits(p, v.minute);
    *p++ = ':';
    return twoDigits(p, v.second);
}

} // namespace

// Written by hand rather than with snprintf: every date a recordset writes or binds passes here.
std::string storedDateText(const StoredDate &v)
{
    const bool midnight = v.hour == 0 && v.minute == 0 && v.second == 0;
    const bool timeOnly = !v.hasDate || (v.year == 1899 && v.month == 12 && v.day == 30);
    char buf[24];
    char *p = buf;
    // Tested before midnight matters: day 0 with a valid time of 00:00:00 gives "00:00:00", while
    // day 0 without a time goes on to "1899-12-30".
    if (timeOnly && v.hasTime)
        return std::string(buf, timeText(p, v));
    if (v.year < 0 || v.year > 9999) {
        // Beyond four digits (QDate allows it): the plain number, as %04d gives it.
        const int n = std::snprintf(buf, sizeof buf, "%04d", v.year);
        p = buf + (n > 0 ? n : 0);
    } else {
        p = twoDigits(p, v.year / 100);
        p = twoDigits(p, v.year % 100);
    }
    *p++ = '-';
    p = twoDigits(p, v.month);
    *p++ = '-';
    p = twoDigits(p, v.day);
    if (!midnight && v.hasTime) {
        *p++ = ' ';
        p = timeText(p, v);
    }
    return std::string(buf, p);
}

StoredDate fromDateTime(const QDateTime &value)
{
    StoredDate v;
    const QDate d = value.date();
    const QTime t = value.time();
    v.hasDate = d.isValid();
    v.year = d.year();
    v.month = d.month();
    v.day = d.day();
    v.hasTime = t.isValid();
    // An invalid QTime returns -1 for its parts, which twoDigits cannot write.
    if (v.hasTime) {
        v.hour = t.hour();
        v.minute = t.minute();
        v.second = t.second();
    }
    return v;
}

QDate dayOf(const StoredDate &v)
{
    return v.hasDate ? QDate(v.year, v.month, v.day) : QDate(1899, 12, 30);
}

QTime timeOf(const StoredDate &v)
{
    // hasTime is not consulted; for a day alone the fields are those the reset in parseStoredDate
    // left.
    return QTime(v.hour, v.minute, v.second);
}

} // namespace Internal

std::string StoredDateAscii(QDate day, QTime time)
{
    if (!day.isValid() && !time.isValid())
        return std::string();
    Internal::StoredDate v;
    v.hasDate = day.isValid();
    if (v.hasDate)
        day.getDate(&v.year, &v.month, &v.day);
    v.hasTime = time.isValid();
    if (v.hasTime) {
        v.hour = time.hour();
        v.minute = time.minute();
        v.second = time.second();
    }
    return Internal::storedDateText(v);
}

QString StoredDateText(QDate day, QTime time)
{
    return QString::fromLatin1(StoredDateAscii(day, time));
}

QString StoredDateText(const QDateTime &value)
{
    if (!value.isValid())
        return QString();
    return StoredDateText(value.date(), value.time());
}

QString StoredDateText(QDate day)
{
    // The invalid QTime keeps hasTime false, so even 1899-12-30 is written as a day.
    return StoredDateText(day, QTime());
}

bool ParseStoredDate(QStringView text, QDate &day, QTime &time)
{
    char latin[40];
    // At most 39 characters fit. No terminator is added, since the parser goes by the length
    // alone.
    if (text.size() >= qsizetype(sizeof latin))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Refused before narrowing, which would turn U+0130 into 0x30, the digit '0'.
        if (c >= 0x80)
            return false;
        latin[i] = char(c);
    }
    Internal::StoredDate v;
    if (!Internal::parseStoredDate(latin, size_t(text.size()), v))
        return false;
    // Reached only on success, so refused text leaves the caller's day and time untouched.
    day = Internal::dayOf(v);
    time = Internal::timeOf(v);
    return true;
}

std::optional<QDateTime> ParseStoredDate(QStringView text)
{
    QDate day;
    QTime time;
    if (!ParseStoredDate(text, day, time))
        return std::nullopt;
    return QDateTime(day, time);
}

namespace {

// The type name without its size: "VARCHAR(50)" -> "VARCHAR", "double precision" -> "DOUBLE".
QString baseTypeName(QStringView declaredType)
{
    QStringView s = declaredType.trimmed();
    qsizetype end = 0;
    // Digits count as part of the name, which LOGICAL1 needs. A declaration starting with another
    // character yields an empty name, found in neither list.
    while (end < s.size() && (s[end].isLetterOrNumber() || s[end] == QLatin1Char('_')))
        ++end;
    return s.left(end).toString().toUpper();
}

} // namespace

bool IsTextType(QStringView declaredType)
{
    // Only the first word is compared, so "NATIONAL CHARACTER VARYING(20)" matches through
    // NATIONAL.
    static const QList<QString> names = {
        QStringLiteral("TEXT"),     QStringLiteral("VARCHAR"),   QStringLiteral("CHAR"),
        QStringLiteral("NVARCHAR"), QStringLiteral("NCHAR"),     QStringLiteral("NTEXT"),
        QStringLiteral("MEMO"),     QStringLiteral("LONGTEXT"),  QStringLiteral("LONGCHAR"),
        QStringLiteral("NOTE"),     QStringLiteral("CHARACTER"), QStringLiteral("STRING"),
        QStringLiteral("ALPHANUMERIC"), QStringLiteral("CLOB"),  QStringLiteral("VARYING"),
        QStringLiteral("NATIONAL"),
    };
    return names.contains(baseTypeName(declaredType));
}

bool IsBooleanType(QStringView declaredType)
{
    static const QList<QString> names = {
        QStringLiteral("BIT"), QStringLiteral("YESNO"), QStringLiteral("LOGICAL"),
        QStringLiteral("LOGICAL1"), QStringLiteral("BOOLEAN"),
    };
    return names.contains(baseTypeName(declaredType));
}

} // namespace ado::jet
