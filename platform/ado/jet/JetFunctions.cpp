/*
 * Gives an SQLite connection the scalar functions, aggregates, LIKE and text ordering that
 * translated Jet statements call. RegisterJetFunctions walks a table tying SQL names and argument
 * counts to handlers, which SQLite then calls with sqlite3_value arguments while a statement runs.
 * A typical handler settles Null first, converts its arguments through toDate, toNumber or
 * jetText, computes, and sets one result or error on the context. Dates travel as StoredDate, or
 * as Moment where intervals are added or counted, and leave as stored text. Scratch state lives in
 * thread-local variables, or in memory SQLite holds for an aggregate or a constant pattern.
 */
#include "JetDialect.h"

#include "JetInternal.h"
#include "JetValues.h"

#include <Currency.h>
#include <GermanFormat.h>

#include "SqliteApi.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <memory>
#include <string>

// The Jet functions as SQLite functions. Every function takes Null to Null (as Jet's
// functions do in a query) unless Jet defined otherwise; conversions follow German regional
// settings. Errors abort the statement with the old runtime's message.
namespace ado::jet {

namespace {

using Internal::StoredDate;

const char *const TypeMismatch = "Typen unverträglich";
const char *const InvalidNull = "Unzulässige Verwendung von Null";
const char *const Overflow = "Überlauf";
const char *const DivisionByZero = "Division durch Null";
const char *const InvalidArgument = "Ungültiger Prozeduraufruf oder ungültiges Argument";

// Setting the error does not leave the calling handler: it has to return at once, since a result
// set afterwards would take the place of the error. Hence the pattern "return resultError(...)"
// throughout.
void resultError(sqlite3_context *ctx, const char *message)
{
    sqlite3_result_error(ctx, message, -1);
}

void resultText(sqlite3_context *ctx, const QString &text)
{
    // The UTF-8 bytes die with this function, so SQLITE_TRANSIENT is needed to make SQLite take
    // its own copy before the call returns.
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void resultText(sqlite3_context *ctx, const std::string &text)
{
    sqlite3_result_text(ctx, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

bool isNull(sqlite3_value *v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

std::string_view textView(sqlite3_value *v)
{
    // The text must be fetched before its byte count: sqlite3_value_text may convert the value to
    // UTF-8, and only then does sqlite3_value_bytes give the matching length. The view points into
    // memory owned by the value, so it must not outlive the handler's call. Because the conversion
    // can alter a number in place, handlers ask for the value's type first.
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return std::string_view(p ? p : "", size_t(sqlite3_value_bytes(v)));
}

QString qText(sqlite3_value *v)
{
    const std::string_view s = textView(v);
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// An OLE date serial (days since 1899-12-30, the fraction the time of day).
StoredDate fromSerial(double serial)
{
    // The whole part counts days and the rest is rounded to the nearest second. Serial 2.25 gives
    // day 2, which is 1900-01-01, and 0.25 * 86400 = 21600 seconds, which is 06:00:00.
    const double days = std::floor(serial);
    qint64 seconds = qint64(std::llround((serial - days) * 86400.0));
    qint64 whole = qint64(days);
    // Rounding can reach a full day: 0.999999 * 86400 is 86399.91, which rounds to 86400. Without
    // the carry the hour would come out as 24.
    if (seconds >= 86400) {
        seconds -= 86400;
        ++whole;
    }
    const QDate day = QDate(1899, 12, 30).addDays(whole);
    StoredDate d;
    d.year = day.year();
    d.month = day.month();
    d.day = day.day();
    // Day 0 means "no date", so 0.5 is the bare time 12:00:00 while 1.5 is 1899-12-31 with
    // 12:00:00. A whole serial such as 2.0 has no time, but serial 0 keeps its midnight so that at
    // least one of the two flags is set.
    d.hasDate = whole != 0;
    d.hour = int(seconds / 3600);
    d.minute = int(seconds / 60 % 60);
    d.second = int(seconds % 60);
    d.hasTime = seconds != 0 || whole == 0;
    return d;
}

// A value as a date: stored text, German date text, or a date serial number.
bool toDate(sqlite3_value *v, StoredDate &out)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        out = fromSerial(sqlite3_value_double(v));
        return true;
    case SQLITE_TEXT: {
        const std::string_view s = textView(v);
        // The stored form is tried first, as it needs no conversion to QString; only text that
        // fails here goes through the German parser.
        if (Internal::parseStoredDate(s.data(), s.size(), out))
            return true;
        if (const std::optional<QDateTime> dt = GermanFormat::parseDateTime(qText(v))) {
            out = Internal::fromDateTime(*dt);
            // The parser marks text holding just a time with a special day, which must not surface
            // as a real date. Midnight beside a real date counts as no time given; midnight alone
            // stays a time.
            out.hasDate = dt->date() != GermanFormat::TimeOnlyDay();
            out.hasTime = dt->time() != QTime(0, 0) || !out.hasDate;
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

// A value as a number: numbers as they are, text judged with German separators.
bool toNumber(sqlite3_value *v, double &out)
{
    // False covers Null and blobs as well as unreadable text, so a caller that wants Null for Null
    // has to test for it beforehand.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        out = sqlite3_value_double(v);
        return true;
    case SQLITE_TEXT:
        if (const std::optional<double> d = GermanFormat::CDbl(qText(v))) {
            out = *d;
            return true;
        }
        return false;
    default:
        return false;
    }
}

void appendGermanDate(const StoredDate &d, std::string &out)
{
    // The longest form, date and time with a four-digit year, takes 19 characters and the
    // terminator, so 24 bytes are enough.
    char buf[24];
    int n = 0;
    if (d.hasDate && d.hasTime)
        n = std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d:%02d", d.day, d.month, d.year, d.hour, d.minute,
                          d.second);
    else if (d.hasDate)
        n = std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d.day, d.month, d.year);
    else
        n = std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", d.hour, d.minute, d.second);
    out.append(buf, size_t(n));
}

// Whether a stored text is a date as the database keeps dates, which Jet shows as a date.
bool storedDate(std::string_view s, StoredDate &d)
{
    // The length test comes first because it is cheap and turns most ordinary text away before the
    // parser runs.
    return (s.size() == 8 || s.size() == 10 || s.size() == 19) && Internal::parseStoredDate(s.data(), s.size(), d);
}

// Jet's text of a value (what `&` and CStr give): numbers in German form (7.5 -> "7,5",
// 19.0 -> "19"), stored dates as "dd.mm.yyyy" / "hh:mm:ss", text as it is.
void appendJetText(sqlite3_value *v, std::string &out)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: {
        // A 64-bit integer needs at most 20 characters with its sign, so to_chars cannot run out
        // of room and its error code is not looked at.
        char buf[24];
        const auto res = std::to_chars(buf, buf + sizeof buf, sqlite3_value_int64(v));
        out.append(buf, res.ptr);
        break;
    }
    case SQLITE_FLOAT:
        out += GermanFormat::CStr(sqlite3_value_double(v)).toStdString();
        break;
    case SQLITE_TEXT: {
        const std::string_view s = textView(v);
        StoredDate d;
        // SQLite has no date type, so the look of the text decides. A text column that happens to
        // hold something in the stored date form is shown as a German date too.
        if (storedDate(s, d))
            appendGermanDate(d, out);
        else
            out.append(s);
        break;
    }
    case SQLITE_BLOB:
        out.append(static_cast<const char *>(sqlite3_value_blob(v)), size_t(sqlite3_value_bytes(v)));
        break;
    default:
        break;
    }
}

std::string jetText(sqlite3_value *v)
{
    std::string s;
    appendJetText(v, s);
    return s;
}

// UTF-8 helpers counting characters, not bytes.
size_t advanceChars(std::string_view s, size_t from, qint64 count)
{
    // Each step passes one lead byte and the continuation bytes (10xxxxxx) after it, so the
    // returned offset never splits a character of valid UTF-8. A count beyond the end stops at
    // s.size(), which is why callers need no upper bound check.
    size_t i = from;
    while (count > 0 && i < s.size()) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
            ++i;
        --count;
    }
    return i;
}

qint64 countChars(std::string_view s)
{
    // Every byte that is not a continuation byte starts a character: "Größe" has 7 bytes, two of
    // them continuations, and counts as 5.
    qint64 n = 0;
    for (char c : s) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    }
    return n;
}

// --- Current date and time, as stored text ---------------------------------------------

struct Clock
{
    std::time_t second = -1;
    StoredDate now;
};

const StoredDate &currentMoment()
{
    // The conversion to local time is done once per second and thread; further calls within that
    // second reuse it. The returned reference points at this shared object, whose contents change
    // with a later call on the same thread.
    thread_local Clock clock;
    const std::time_t t = std::time(nullptr);
    if (t != clock.second) {
        std::tm local{};
        localtime_r(&t, &local);
        clock.second = t;
        clock.now.year = local.tm_year + 1900;
        clock.now.month = local.tm_mon + 1;
        clock.now.day = local.tm_mday;
        clock.now.hour = local.tm_hour;
        clock.now.minute = local.tm_min;
        clock.now.second = local.tm_sec;
        clock.now.hasDate = true;
        clock.now.hasTime = true;
    }
    return clock.now;
}

void fnDate(sqlite3_context *ctx, int, sqlite3_value **)
{
    // A copy, because clearing hasTime on the shared clock would strip the time from later calls
    // of fnNow within the same second.
    StoredDate d = currentMoment();
    d.hasTime = false;
    resultText(ctx, Internal::storedDateText(d));
}

void fnNow(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultText(ctx, Internal::storedDateText(currentMoment()));
}

void fnTime(sqlite3_context *ctx, int, sqlite3_value **)
{
    StoredDate d = currentMoment();
    d.hasDate = false;
    resultText(ctx, Internal::storedDateText(d));
}

// --- Text -------------------------------------------------------------------------------

void fnConcat(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // Reused from call to call so that its memory need not be allocated for each row. That works
    // because resultText has SQLite copy the bytes before the next call clears them.
    thread_local std::string buffer;
    buffer.clear();
    // Null operands count as empty text, but a result of nothing except Nulls is Null: 'a' & Null
    // gives "a", Null & Null gives Null, and Null & '' gives an empty text. Testing the buffer for
    // emptiness could not tell the last two apart.
    bool any = false;
    for (int i = 0; i < argc; ++i) {
        if (isNull(argv[i]))
            continue;
        any = true;
        appendJetText(argv[i], buffer);
    }
    if (!any)
        sqlite3_result_null(ctx);
    else
        resultText(ctx, buffer);
}

void fnCStr(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    resultText(ctx, jetText(argv[0]));
}

// jet_trim(x, mode): 0 both sides, 1 left, 2 right; blanks only, as Jet's Trim.
void fnTrim(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    const std::string s = jetText(argv[0]);
    const int mode = sqlite3_value_int(argv[1]);
    size_t b = 0;
    size_t e = s.size();
    // Each side is skipped only for the mode that names the other, so mode 0 runs both loops. For
    // text of blanks alone the first loop moves b up to e, the second has nothing left to do, and
    // the result is an empty text, not Null.
    if (mode != 2) {
        while (b < e && s[b] == ' ')
            ++b;
    }
    if (mode != 1) {
        while (e > b && s[e - 1] == ' ')
            --e;
    }
    sqlite3_result_text(ctx, s.data() + b, int(e - b), SQLITE_TRANSIENT);
}

// Reads a count or position for the text functions and for fnRound. On false the error is already
// set and the caller only has to return. Null is an error here, unlike Null in the text argument.
bool lengthArgument(sqlite3_context *ctx, sqlite3_value *v, qint64 &out)
{
    if (isNull(v)) {
        resultError(ctx, InvalidNull);
        return false;
    }
    double d = 0;
    if (!toNumber(v, d)) {
        resultError(ctx, TypeMismatch);
        return false;
    }
    // Halves go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4. The sign is tested
    // after rounding, which lets -0.4 pass as 0.
    out = qint64(std::nearbyint(d));
    if (out < 0) {
        resultError(ctx, InvalidArgument);
        return false;
    }
    return true;
}

void fnLeft(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // The length is checked before the text, so a bad length raises its error even when the text
    // is Null. fnRight and fnMid keep the same order.
    qint64 n = 0;
    if (!lengthArgument(ctx, argv[1], n))
        return;
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    const std::string s = jetText(argv[0]);
    sqlite3_result_text(ctx, s.data(), int(advanceChars(s, 0, n)), SQLITE_TRANSIENT);
}

void fnRight(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    qint64 n = 0;
    if (!lengthArgument(ctx, argv[1], n))
        return;
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    const std::string s = jetText(argv[0]);
    // The start is found from the front, because characters differ in byte length. For the last 2
    // characters of "Größe", total is 5, three characters are skipped, from is byte 4 and the
    // result is "ße". Asking for more than there are clamps the skip to 0 and returns the whole
    // text.
    const qint64 total = countChars(s);
    const size_t from = advanceChars(s, 0, std::max<qint64>(0, total - n));
    sqlite3_result_text(ctx, s.data() + from, int(s.size() - from), SQLITE_TRANSIENT);
}

void fnMid(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    qint64 start = 0;
    if (!lengthArgument(ctx, argv[1], start))
        return;
    if (start < 1)
        return resultError(ctx, InvalidArgument);
    // -1 stands for "no length given, take the rest". It cannot clash with a real argument, since
    // lengthArgument rejects negative numbers.
    qint64 length = -1;
    if (argc > 2 && !lengthArgument(ctx, argv[2], length))
        return;
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    const std::string s = jetText(argv[0]);
    // Positions count from 1. For "Größe" with start 3 and length 2, from is byte 2 and to is byte
    // 6, giving "öß". A start past the end leaves both at the end and gives an empty text.
    const size_t from = advanceChars(s, 0, start - 1);
    const size_t to = length < 0 ? s.size() : advanceChars(s, from, length);
    sqlite3_result_text(ctx, s.data() + from, int(to - from), SQLITE_TRANSIENT);
}

// Upper and lower case letter by letter (whole code points, lower case as LIKE folds), so that
// ß stays one letter as the old runtime kept it. The search structures store texts lower-cased
// by this function and are looked up by what LIKE matches: the two must fold alike.
void fnCase(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    const bool upper = sqlite3_value_int(argv[1]) != 0;
    // A text of ASCII characters alone, no stored date (most of what the search structures are
    // fed, a call per column and per scan-code piece), changes case byte by byte, as the general
    // way changes those characters, without its conversions.
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        const std::string_view s = textView(argv[0]);
        StoredDate d;
        // A stored date has to be kept out of this path: jetText would turn it into its German
        // form, and copying its bytes would return the stored form instead. Empty text passes both
        // tests.
        if (std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })
            && !storedDate(s, d)) {
            // The extra byte keeps the request above zero for empty text, as sqlite3_malloc64
            // returns null for a size of 0 and that would be reported as lack of memory. SQLite
            // takes over the buffer and releases it with sqlite3_free.
            char *changed = static_cast<char *>(sqlite3_malloc64(s.size() + 1));
            if (!changed)
                return sqlite3_result_error_nomem(ctx);
            // Upper and lower case of A to Z lie 32 apart in ASCII. Only the 26 letters from this
            // start are shifted; digits and punctuation are copied as they are.
            const char from = upper ? 'a' : 'A';
            const int shift = upper ? -32 : 32;
            for (std::size_t i = 0; i < s.size(); ++i)
                changed[i] = s[i] >= from && s[i] <= from + 25 ? char(s[i] + shift) : s[i];
            return sqlite3_result_text64(ctx, changed, s.size(), sqlite3_free, SQLITE_UTF8);
        }
        // Letters beyond ASCII (an umlaut in a name) change code point by code point in UTF-8,
        // to the same text as the general way gives (a code point never takes more than 4 bytes).
        if (!storedDate(s, d)) {
            char *changed = static_cast<char *>(sqlite3_malloc64(s.size() * 4 + 1));
            if (!changed)
                return sqlite3_result_error_nomem(ctx);
            const qsizetype n = Internal::changeCaseUtf8(s, upper, changed);
            if (n >= 0)
                return sqlite3_result_text64(ctx, changed, sqlite3_uint64(n), sqlite3_free, SQLITE_UTF8);
            // A negative count means no result was produced. The buffer still belongs to this
            // function then and is released before the general way below takes over.
            sqlite3_free(changed);
        }
    }
    resultText(ctx, Internal::changeCase(QString::fromStdString(jetText(argv[0])), upper));
}

void fnLen(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, countChars(jetText(argv[0])));
}

// jet_instr(start, haystack, needle), text compared case-insensitively; 0 when not found.
void fnInStr(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    qint64 start = 0;
    if (!lengthArgument(ctx, argv[0], start))
        return;
    if (start < 1)
        return resultError(ctx, InvalidArgument);
    if (isNull(argv[1]) || isNull(argv[2]))
        return sqlite3_result_null(ctx);
    const QString haystack = QString::fromStdString(jetText(argv[1]));
    const QString needle = QString::fromStdString(jetText(argv[2]));
    // Beyond the position just after the last character nothing can be found, so the answer is 0
    // before the search is asked.
    if (start > haystack.size() + 1)
        return sqlite3_result_int(ctx, 0);
    // The SQL side counts positions from 1 and QString from 0, hence the -1 going in and the +1
    // coming out. A miss is -1 and becomes 0.
    const qsizetype at = haystack.indexOf(needle, start - 1, Qt::CaseInsensitive);
    sqlite3_result_int64(ctx, at < 0 ? 0 : at + 1);
}

// --- Dates ------------------------------------------------------------------------------

// jet_datepart(code, value): 'y' year, 'm' month, 'd' day, 'h' hour, 'n' minute, 's' second,
// 'w' weekday (Sunday 1).
void fnDatePart(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[1]))
        return sqlite3_result_null(ctx);
    StoredDate d;
    if (!toDate(argv[1], d))
        return resultError(ctx, TypeMismatch);
    const std::string_view code = textView(argv[0]);
    // An empty code, or a Null one, which textView reads as empty, ends in the default branch as
    // an invalid argument.
    switch (code.empty() ? 0 : code[0]) {
    case 'y':
        return sqlite3_result_int(ctx, d.year);
    case 'm':
        return sqlite3_result_int(ctx, d.month);
    case 'd':
        return sqlite3_result_int(ctx, d.day);
    case 'h':
        return sqlite3_result_int(ctx, d.hour);
    case 'n':
        return sqlite3_result_int(ctx, d.minute);
    case 's':
        return sqlite3_result_int(ctx, d.second);
    case 'w':
        // Qt numbers the days Monday 1 to Sunday 7. The remainder turns Sunday into 0, and adding
        // 1 makes it 1, with Monday 2 and Saturday 7.
        return sqlite3_result_int(ctx, QDate(d.year, d.month, d.day).dayOfWeek() % 7 + 1);
    default:
        return resultError(ctx, InvalidArgument);
    }
}

void fnCDate(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    StoredDate d;
    if (!toDate(argv[0], d))
        return resultError(ctx, TypeMismatch);
    resultText(ctx, Internal::storedDateText(d));
}

void fnIsDate(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    StoredDate d;
    const int type = sqlite3_value_type(argv[0]);
    // The type test is needed because toDate accepts any number as a serial; here numbers, blobs
    // and Null all answer 0. True is -1, as in the other functions that answer yes or no.
    sqlite3_result_int(ctx, type == SQLITE_TEXT && toDate(argv[0], d) ? -1 : 0);
}

// Declared ahead because the date functions use it too. It treats Null as a type mismatch, so
// callers that should give Null test for it before calling.
bool numberArgument(sqlite3_context *ctx, sqlite3_value *v, double &out);

// A date as day and seconds since its midnight, for the interval arithmetic.
struct Moment
{
    QDate day;
    qint64 seconds = 0;

    // One running count of seconds across days, so that hours, minutes and seconds can be added or
    // compared over midnight without special cases.
    qint64 absolute() const { return day.toJulianDay() * 86400 + seconds; }
    static Moment fromAbsolute(qint64 abs)
    {
        // Rounds the day down for negative counts too, so that seconds stays within 0 to 86399.
        // For abs = -1, days is -1 and seconds is -1 + 86400 = 86399, the last second of the day
        // before.
        const qint64 days = abs >= 0 ? abs / 86400 : -((-abs + 86399) / 86400);
        return {QDate::fromJulianDay(days), abs - days * 86400};
    }
};

bool momentArgument(sqlite3_context *ctx, sqlite3_value *v, Moment &out)
{
    StoredDate d;
    if (!toDate(v, d)) {
        resultError(ctx, TypeMismatch);
        return false;
    }
    // A bare time is placed on day 0 of the date serials, so it can take part in interval
    // arithmetic with other times and with full dates.
    out.day = d.hasDate ? QDate(d.year, d.month, d.day) : QDate(1899, 12, 30);
    out.seconds = d.hour * 3600 + d.minute * 60 + d.second;
    return true;
}

void resultMoment(sqlite3_context *ctx, const Moment &m)
{
    // The arithmetic before this point does not check its range, so the result is judged here in
    // one place: an invalid day or a year outside 100 to 9999 becomes an overflow error.
    if (!m.day.isValid() || m.day.year() < 100 || m.day.year() > 9999)
        return resultError(ctx, Overflow);
    StoredDate d;
    d.year = m.day.year();
    d.month = m.day.month();
    d.day = m.day.day();
    d.hasDate = true;
    d.hour = int(m.seconds / 3600);
    d.minute = int(m.seconds / 60 % 60);
    d.second = int(m.seconds % 60);
    // A result at midnight is stored as a date alone, so adding a day to a plain date gives a
    // plain date again.
    d.hasTime = m.seconds != 0;
    resultText(ctx, Internal::storedDateText(d));
}

QString intervalOf(sqlite3_value *v)
{
    return qText(v).trimmed().toLower();
}

// The week starts on Sunday, as the old runtime's default.
QDate weekStart(QDate day)
{
    // Qt's Sunday is 7, whose remainder 0 leaves the day as it is; Monday goes back one day and
    // Saturday six.
    return day.addDays(-(day.dayOfWeek() % 7));
}

qint64 floorDiv(qint64 a, qint64 b)
{
    // C++ division cuts towards zero, which would merge the intervals on both sides of zero. This
    // rounds down instead: -1 over 3600 gives -1, not 0. The divisor must be positive.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// DateAdd(interval, number, date)
void fnDateAdd(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[1]) || isNull(argv[2]))
        return sqlite3_result_null(ctx);
    double number = 0;
    Moment m;
    if (!numberArgument(ctx, argv[1], number) || !momentArgument(ctx, argv[2], m))
        return;
    // Fractions are dropped towards zero, so 1.9 adds 1 and -1.9 takes 1 away. The month-based
    // intervals keep the day where they can; QDate falls back to the last day of a shorter month,
    // so 31 January 2024 plus one month is 29 February.
    const qint64 n = qint64(std::trunc(number));
    const QString interval = intervalOf(argv[0]);
    if (interval == QLatin1String("yyyy"))
        m.day = m.day.addYears(int(n));
    else if (interval == QLatin1String("q"))
        m.day = m.day.addMonths(int(n * 3));
    else if (interval == QLatin1String("m"))
        m.day = m.day.addMonths(int(n));
    else if (interval == QLatin1String("y") || interval == QLatin1String("d") || interval == QLatin1String("w"))
        m.day = m.day.addDays(n);
    else if (interval == QLatin1String("ww"))
        m.day = m.day.addDays(n * 7);
    else if (interval == QLatin1String("h"))
        m = Moment::fromAbsolute(m.absolute() + n * 3600);
    else if (interval == QLatin1String("n"))
        m = Moment::fromAbsolute(m.absolute() + n * 60);
    else if (interval == QLatin1String("s"))
        m = Moment::fromAbsolute(m.absolute() + n);
    else
        return resultError(ctx, InvalidArgument);
    resultMoment(ctx, m);
}

// DateDiff(interval, date1, date2): the boundaries of the interval crossed from date1 to date2.
void fnDateDiff(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[1]) || isNull(argv[2]))
        return sqlite3_result_null(ctx);
    Moment a;
    Moment b;
    if (!momentArgument(ctx, argv[1], a) || !momentArgument(ctx, argv[2], b))
        return;
    const QString interval = intervalOf(argv[0]);
    // Most intervals number the period each date lies in and subtract, so 31.12.2023 to 01.01.2024
    // is one year and 10:59 to 11:00 one hour. "w" and "ww" differ: from Saturday 6 January 2024
    // to Sunday 7 January, "w" counts full spans of seven days (1 / 7 = 0), while "ww" compares
    // the Sundays that start the two weeks (7 / 7 = 1). The result is negative when date2 is the
    // earlier one.
    qint64 diff = 0;
    if (interval == QLatin1String("yyyy"))
        diff = b.day.year() - a.day.year();
    else if (interval == QLatin1String("q"))
        diff = (b.day.year() * 4 + (b.day.month() - 1) / 3) - (a.day.year() * 4 + (a.day.month() - 1) / 3);
    else if (interval == QLatin1String("m"))
        diff = (b.day.year() * 12 + b.day.month()) - (a.day.year() * 12 + a.day.month());
    else if (interval == QLatin1String("y") || interval == QLatin1String("d"))
        diff = a.day.daysTo(b.day);
    else if (interval == QLatin1String("w"))
        diff = a.day.daysTo(b.day) / 7;
    else if (interval == QLatin1String("ww"))
        diff = weekStart(a.day).daysTo(weekStart(b.day)) / 7;
    else if (interval == QLatin1String("h"))
        diff = floorDiv(b.absolute(), 3600) - floorDiv(a.absolute(), 3600);
    else if (interval == QLatin1String("n"))
        diff = floorDiv(b.absolute(), 60) - floorDiv(a.absolute(), 60);
    else if (interval == QLatin1String("s"))
        diff = b.absolute() - a.absolute();
    else
        return resultError(ctx, InvalidArgument);
    sqlite3_result_int64(ctx, diff);
}

// DatePart(interval, date)
void fnDatePartInterval(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[1]))
        return sqlite3_result_null(ctx);
    Moment m;
    if (!momentArgument(ctx, argv[1], m))
        return;
    const QString interval = intervalOf(argv[0]);
    const QDate &d = m.day;
    if (interval == QLatin1String("yyyy"))
        return sqlite3_result_int(ctx, d.year());
    if (interval == QLatin1String("q"))
        return sqlite3_result_int(ctx, (d.month() - 1) / 3 + 1);
    if (interval == QLatin1String("m"))
        return sqlite3_result_int(ctx, d.month());
    if (interval == QLatin1String("y"))
        return sqlite3_result_int(ctx, d.dayOfYear());
    if (interval == QLatin1String("d"))
        return sqlite3_result_int(ctx, d.day());
    if (interval == QLatin1String("w"))
        return sqlite3_result_int(ctx, d.dayOfWeek() % 7 + 1);
    // Week 1 is the week holding 1 January, however short its part in the year. In 2024 that week
    // starts on Sunday 31 December 2023, so 6 January is 6 / 7 + 1 = 1 and 7 January is 7 / 7 + 1
    // = 2.
    if (interval == QLatin1String("ww"))
        return sqlite3_result_int64(ctx, weekStart(QDate(d.year(), 1, 1)).daysTo(d) / 7 + 1);
    if (interval == QLatin1String("h"))
        return sqlite3_result_int64(ctx, m.seconds / 3600);
    if (interval == QLatin1String("n"))
        return sqlite3_result_int64(ctx, m.seconds / 60 % 60);
    if (interval == QLatin1String("s"))
        return sqlite3_result_int64(ctx, m.seconds % 60);
    resultError(ctx, InvalidArgument);
}

// DateSerial(year, month, day) and TimeSerial(hour, minute, second): parts out of range carry
// over (month 13 is January of the next year, day 0 the last day of the month before).
void fnSerial(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double parts[3];
    for (int i = 0; i < 3; ++i) {
        if (isNull(argv[i]))
            return sqlite3_result_null(ctx);
        if (!numberArgument(ctx, argv[i], parts[i]))
            return;
    }
    // The fourth argument chooses between the two functions: non-zero reads the parts as hour,
    // minute and second, zero as year, month and day.
    const bool time = sqlite3_value_int(argv[3]) != 0;
    if (time) {
        const qint64 seconds = qint64(parts[0]) * 3600 + qint64(parts[1]) * 60 + qint64(parts[2]);
        const Moment m = Moment::fromAbsolute(QDate(1899, 12, 30).toJulianDay() * 86400 + seconds);
        // A sum that stays within day 0 is a pure time and is written without a date, midnight
        // included. Other sums carry into the date: 25 hours are 90000 seconds, which gives
        // 1899-12-31 with 01:00:00.
        if (m.day == QDate(1899, 12, 30)) {
            StoredDate d;
            d.hour = int(m.seconds / 3600);
            d.minute = int(m.seconds / 60 % 60);
            d.second = int(m.seconds % 60);
            d.hasTime = true;
            return resultText(ctx, Internal::storedDateText(d));
        }
        return resultMoment(ctx, m);
    }
    int year = int(parts[0]);
    // Two-digit years are split at 30: 29 means 2029, 30 means 1930.
    if (year >= 0 && year < 100)
        year += year < 30 ? 2000 : 1900;
    const QDate first(year, 1, 1);
    // Starting from 1 January and adding offsets makes the carry fall out by itself. For 2024, 3,
    // 0 two months lead to 1 March and adding -1 day gives 29 February. The months have to come
    // before the days, as the length of the month reached decides where the days end up.
    resultMoment(ctx, {first.addMonths(int(parts[1]) - 1).addDays(qint64(parts[2]) - 1), 0});
}

void fnTimeValue(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    StoredDate d;
    if (!toDate(argv[0], d))
        return resultError(ctx, TypeMismatch);
    d.hasDate = false;
    d.hasTime = true;
    resultText(ctx, Internal::storedDateText(d));
}

bool isDatePattern(QStringView pattern)
{
    static const char *const named[] = {"general date", "long date", "medium date", "short date",
                                        "long time",    "medium time", "short time"};
    const QString lower = pattern.toString().toLower();
    for (const char *n : named) {
        if (lower == QLatin1String(n))
            return true;
    }
    // Letters inside double quotes or after a backslash are literal text and do not count, so a
    // quoted word alone does not make a date pattern.
    bool quoted = false;
    bool dateLetter = false;
    for (qsizetype i = 0; i < lower.size(); ++i) {
        const QChar c = lower[i];
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == QLatin1Char('\\')) {
            ++i;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('%')) {
            // A digit placeholder outside quotes settles the matter at once, whatever letters came
            // before it.
            return false;
        } else if (QStringView(u"dmyhnsqw").contains(c)) {
            dateLetter = true;
        }
    }
    return dateLetter;
}

// Format(value[, pattern]) with the old runtime's patterns.
void fnFormat(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    const QString pattern = argc > 1 && !isNull(argv[1]) ? qText(argv[1]) : QString();
    const int type = sqlite3_value_type(argv[0]);
    StoredDate d;
    if (type == SQLITE_TEXT) {
        const std::string_view s = textView(argv[0]);
        // The readings are tried in a fixed order: stored date, then number, then German date
        // text. Text that fits none of them comes back unchanged, whatever the pattern.
        if (Internal::parseStoredDate(s.data(), s.size(), d)) {
            if (pattern.isEmpty())
                return resultText(ctx, jetText(argv[0]));
            return resultText(ctx, GermanFormat::Format(Internal::dayOf(d), Internal::timeOf(d), pattern));
        }
        if (const std::optional<double> n = GermanFormat::CDbl(qText(argv[0])))
            return resultText(ctx, GermanFormat::Format(*n, pattern));
        if (const std::optional<QDateTime> dt = GermanFormat::parseDateTime(qText(argv[0])))
            return resultText(ctx, GermanFormat::Format(*dt, pattern));
        return resultText(ctx, qText(argv[0]));
    }
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        const double v = sqlite3_value_double(argv[0]);
        // A number carries no sign of being a date, so the pattern decides: with "dd.mm.yyyy" the
        // value 2 is read as a serial and formatted as 1900-01-01, whereas "0.00" formats the
        // number itself.
        if (!pattern.isEmpty() && isDatePattern(pattern)) {
            const StoredDate d = fromSerial(v);
            return resultText(ctx, GermanFormat::Format(Internal::dayOf(d), Internal::timeOf(d), pattern));
        }
        if (pattern.isEmpty())
            return resultText(ctx, jetText(argv[0]));
        return resultText(ctx, GermanFormat::Format(v, pattern));
    }
    resultText(ctx, jetText(argv[0]));
}

// --- Numbers ----------------------------------------------------------------------------

bool numberArgument(sqlite3_context *ctx, sqlite3_value *v, double &out)
{
    if (!toNumber(v, out)) {
        resultError(ctx, TypeMismatch);
        return false;
    }
    return true;
}

// The argument of a function that gives Null for Null: false when the result is already set
// (Null, or the error for an argument that is no number).
bool numberOrNull(sqlite3_context *ctx, sqlite3_value *v, double &out)
{
    if (isNull(v)) {
        sqlite3_result_null(ctx);
        return false;
    }
    return numberArgument(ctx, v, out);
}

// The same for the two operands of an operator: Null when either is Null, before either is
// converted.
bool numbersOrNull(sqlite3_context *ctx, sqlite3_value **argv, double &a, double &b)
{
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return false;
    }
    return numberArgument(ctx, argv[0], a) && numberArgument(ctx, argv[1], b);
}

void resultNumber(sqlite3_context *ctx, double v)
{
    // Whole results become SQLite integers, others stay floating point. The bound lies below 2^53
    // (about 9.007e15), up to which a double holds every whole number exactly, so the cast loses
    // nothing.
    if (std::fabs(v) < 9.0e15 && v == std::trunc(v))
        sqlite3_result_int64(ctx, qint64(v));
    else
        sqlite3_result_double(ctx, v);
}

void fnCDbl(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double v = 0;
    // Sets a floating-point result even for whole values, unlike resultNumber, so the converted
    // value keeps the type asked for.
    if (numberOrNull(ctx, argv[0], v))
        sqlite3_result_double(ctx, v);
}

// CCur: rounded half-even to four decimals, as the old runtime's currency conversion.
void fnCCur(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double v = 0;
    if (!numberOrNull(ctx, argv[0], v))
        return;
    // SQLite calls this handler from C code, through which an exception must not travel; it is
    // caught here and reported as an ordinary statement error.
    try {
        sqlite3_result_double(ctx, Currency::fromDouble(v, RoundingMode::HalfEven).toDouble());
    } catch (const std::exception &) {
        resultError(ctx, Overflow);
    }
}

// CLng (32 bits) and CInt (16 bits): rounded half-even, range checked.
void fnCLng(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double v = 0;
    if (!numberOrNull(ctx, argv[0], v))
        return;
    // The second argument gives the width, 16 for the small type and otherwise 32 bits. The range
    // is tested after rounding and before the cast: 32767.4 becomes 32767 and passes, 32767.5
    // rounds to the even 32768 and overflows.
    const double limit = sqlite3_value_int(argv[1]) == 16 ? 32768.0 : 2147483648.0;
    const double r = std::nearbyint(v);
    if (r < -limit || r >= limit)
        return resultError(ctx, Overflow);
    sqlite3_result_int64(ctx, qint64(r));
}

void fnCBool(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    double v = 0;
    // The words have to be recognised before the numeric conversion, which would report them as a
    // type mismatch. Other text falls through and counts by its number, where any value but zero
    // is true.
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        const QString t = qText(argv[0]).trimmed().toLower();
        if (t == QLatin1String("wahr") || t == QLatin1String("true"))
            return sqlite3_result_int(ctx, -1);
        if (t == QLatin1String("falsch") || t == QLatin1String("false"))
            return sqlite3_result_int(ctx, 0);
    }
    if (numberArgument(ctx, argv[0], v))
        sqlite3_result_int(ctx, v != 0.0 ? -1 : 0);
}

void fnIsNumeric(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_result_int(ctx, -1);
    case SQLITE_TEXT: {
        const std::string_view s = textView(argv[0]);
        // Plain digits, a common case, are answered without converting to QString. Empty text must
        // not pass as digits, hence the start value.
        bool digitsOnly = !s.empty();
        for (char c : s) {
            if (c < '0' || c > '9') {
                digitsOnly = false;
                break;
            }
        }
        if (digitsOnly)
            return sqlite3_result_int(ctx, -1);
        return sqlite3_result_int(ctx, GermanFormat::IsNumeric(qText(argv[0])) ? -1 : 0);
    }
    default:
        return sqlite3_result_int(ctx, 0);
    }
}

void fnVal(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    const int type = sqlite3_value_type(argv[0]);
    // Numbers go back as they came, type included; only the remaining values are read as text.
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        return sqlite3_result_value(ctx, argv[0]);
    resultNumber(ctx, GermanFormat::Val(qText(argv[0])));
}

// jet_int(x, mode): 0 Int (next lower whole number), 1 Fix (towards zero), 2 Sgn.
void fnWhole(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    // Whole numbers are already their own Int and Fix. Answering them here keeps all 64 bits,
    // which the way through double would lose above 2^53.
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        const qint64 v = sqlite3_value_int64(argv[0]);
        return sqlite3_result_int64(ctx, sqlite3_value_int(argv[1]) == 2 ? (v > 0) - (v < 0) : v);
    }
    double v = 0;
    if (!numberArgument(ctx, argv[0], v))
        return;
    // For -7.5, mode 0 gives -8, mode 1 gives -7 and the default branch, used for the sign, gives
    // -1.
    switch (sqlite3_value_int(argv[1])) {
    case 0:
        return resultNumber(ctx, std::floor(v));
    case 1:
        return resultNumber(ctx, std::trunc(v));
    default:
        return sqlite3_result_int(ctx, (v > 0) - (v < 0));
    }
}

// Round(x[, n]) rounds halves to even, as Jet's Round.
void fnRound(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    double v = 0;
    if (!numberOrNull(ctx, argv[0], v))
        return;
    qint64 decimals = 0;
    if (argc > 1 && !lengthArgument(ctx, argv[1], decimals))
        return;
    // The places argument has been through lengthArgument, so a negative or Null count has already
    // ended in an error. Without places the result can become an integer; with places it stays
    // floating point.
    if (decimals == 0)
        return resultNumber(ctx, std::nearbyint(v));
    // The value is scaled up, rounded and scaled back: 0.125 to 2 places becomes 12.5, then 12,
    // then 0.12. More than 15 places are treated as 15, which keeps the scale within what a double
    // can hold exactly.
    const double scale = std::pow(10.0, double(std::min<qint64>(decimals, 15)));
    sqlite3_result_double(ctx, std::nearbyint(v * scale) / scale);
}

// a \ b: both rounded to whole numbers, the quotient truncated.
void fnIntDiv(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double a = 0;
    double b = 0;
    if (!numbersOrNull(ctx, argv, a, b))
        return;
    const double divisor = std::nearbyint(b);
    if (divisor == 0.0)
        return resultError(ctx, DivisionByZero);
    resultNumber(ctx, std::trunc(std::nearbyint(a) / divisor));
}

void fnPow(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double a = 0;
    double b = 0;
    if (!numbersOrNull(ctx, argv, a, b))
        return;
    resultNumber(ctx, std::pow(a, b));
}

// Jet's +: numbers add, two texts join, a text that reads as a number adds to a number;
// Null gives Null.
void fnAdd(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    const int ta = sqlite3_value_type(argv[0]);
    const int tb = sqlite3_value_type(argv[1]);
    const bool textA = ta == SQLITE_TEXT || ta == SQLITE_BLOB;
    const bool textB = tb == SQLITE_TEXT || tb == SQLITE_BLOB;
    // Two texts are joined even if both read as numbers: '3' + '4' is "34", while '3' + 4 goes on
    // to the addition and gives 7. The bytes are joined as stored, without the German date form
    // that fnConcat applies.
    if (textA && textB) {
        std::string joined(textView(argv[0]));
        joined += textView(argv[1]);
        return resultText(ctx, joined);
    }
    if (ta == SQLITE_INTEGER && tb == SQLITE_INTEGER) {
        qint64 sum = 0;
        // Integers are added exactly while the sum fits in 64 bits. On overflow control falls
        // through and the sum is formed in floating point instead.
        if (!__builtin_add_overflow(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]), &sum))
            return sqlite3_result_int64(ctx, sum);
    }
    double a = 0;
    double b = 0;
    if (!numberArgument(ctx, argv[0], a) || !numberArgument(ctx, argv[1], b))
        return;
    resultNumber(ctx, a + b);
}

// --- Aggregates First and Last ----------------------------------------------------------

struct Kept
{
    // A copy owned by the aggregate, since the argument itself is valid only during the step call;
    // keptFinal releases it.
    sqlite3_value *value;
    // Needed beside the pointer because SQLite hands out this memory zeroed and runs no
    // constructor: false means that no row has come yet. The struct must therefore stay a plain
    // type for which all zero bytes are a valid start.
    bool seen;
};

void firstStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *kept = static_cast<Kept *>(sqlite3_aggregate_context(ctx, sizeof(Kept)));
    // The first row counts even if its value is Null; later rows do not replace it. The context
    // pointer is null when memory runs out, and the row is then passed over.
    if (kept && !kept->seen) {
        kept->value = sqlite3_value_dup(argv[0]);
        kept->seen = true;
    }
}

void lastStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *kept = static_cast<Kept *>(sqlite3_aggregate_context(ctx, sizeof(Kept)));
    if (kept) {
        // Releases the copy from the row before; on the first row the pointer is null, which
        // sqlite3_value_free accepts. Without this each row would leave a copy behind.
        sqlite3_value_free(kept->value);
        kept->value = sqlite3_value_dup(argv[0]);
        kept->seen = true;
    }
}

void keptFinal(sqlite3_context *ctx)
{
    // Size 0 asks for the existing memory without creating any, so a group without rows yields
    // null here and the result is Null.
    auto *kept = static_cast<Kept *>(sqlite3_aggregate_context(ctx, 0));
    if (kept && kept->value) {
        // sqlite3_result_value takes its own copy, so the kept one can be freed right after, and
        // must not be freed before.
        sqlite3_result_value(ctx, kept->value);
        sqlite3_value_free(kept->value);
    } else {
        sqlite3_result_null(ctx);
    }
}

// --- LIKE and the collation -------------------------------------------------------------

// Numbers are matched in their German text form, as Jet converted them.
std::string_view likeOperand(sqlite3_value *v, std::string &storage)
{
    // Only floating-point values need the detour, for their decimal comma; integers read the same
    // either way. The returned view may point into storage, so the caller's string has to live as
    // long as the view is used.
    if (sqlite3_value_type(v) == SQLITE_FLOAT) {
        storage = jetText(v);
        return storage;
    }
    return textView(v);
}

void fnLike(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // SQLite turns "X LIKE Y" into like(Y, X): argument 0 is the pattern and argument 1 the text.
    // An ESCAPE clause adds the third argument.
    if (isNull(argv[0]) || isNull(argv[1]) || (argc > 2 && isNull(argv[2])))
        return sqlite3_result_null(ctx);
    char32_t escape = 0;
    if (argc > 2) {
        const QString e = qText(argv[2]);
        // The size counts UTF-16 units, so an empty escape, a longer one and a single character
        // beyond U+FFFF are all refused.
        if (e.size() != 1)
            return resultError(ctx, "ESCAPE expression must be a single character");
        escape = e[0].unicode();
    }
    std::string textStorage;
    const std::string_view text = likeOperand(argv[1], textStorage);
    // A constant pattern is read once per statement and kept by SQLite beside it.
    if (const auto *kept = static_cast<const Internal::LikePattern *>(sqlite3_get_auxdata(ctx, 0))) {
        const bool match = Internal::likeMatch(*kept, reinterpret_cast<const unsigned char *>(text.data()),
                                               int(text.size()));
        return sqlite3_result_int(ctx, match ? 1 : 0);
    }
    std::string patternStorage;
    const std::string_view pattern = likeOperand(argv[0], patternStorage);
    auto compiled = std::make_unique<Internal::LikePattern>(Internal::compileLike(
        reinterpret_cast<const unsigned char *>(pattern.data()), int(pattern.size()), escape));
    // The match has to come before the pattern is handed over: sqlite3_set_auxdata may destroy it
    // at once, for example when the pattern is not constant, so compiled must not be used after
    // that call.
    const bool match = Internal::likeMatch(*compiled, reinterpret_cast<const unsigned char *>(text.data()),
                                           int(text.size()));
    sqlite3_result_int(ctx, match ? 1 : 0);
    sqlite3_set_auxdata(ctx, 0, compiled.release(),
                        [](void *p) { std::unique_ptr<Internal::LikePattern>(static_cast<Internal::LikePattern *>(p)); });
}

int collate(void *, int na, const void *a, int nb, const void *b)
{
    // The lengths are in bytes and the texts need not end in a zero byte. Indexes under this
    // collation are stored in the order this comparison gives, so a change to it would leave
    // existing ones out of order until they are rebuilt.
    return Internal::compareNoCase(static_cast<const unsigned char *>(a), na, static_cast<const unsigned char *>(b), nb);
}

using ScalarFn = void (*)(sqlite3_context *, int, sqlite3_value **);

struct Registration
{
    const char *name;
    // The exact number of arguments SQLite accepts for this entry, or -1 for any number.
    int args;
    ScalarFn fn;
    // Promises SQLite the same result for the same arguments, which lets it reuse results and
    // allows the function in an index. The three functions that read the clock must not claim
    // this.
    bool deterministic;
};

// A function with an optional argument has one entry per argument count, both with the same
// handler, which looks at argc. Other counts are refused by SQLite before a handler runs, so the
// handlers index argv without checking. The "like" entries replace SQLite's own function and
// thereby the LIKE operator on this connection.
const Registration Functions[] = {
    {"jet_date", 0, fnDate, false},
    {"jet_now", 0, fnNow, false},
    {"jet_time", 0, fnTime, false},
    {"jet_concat", -1, fnConcat, true},
    {"jet_cstr", 1, fnCStr, true},
    {"jet_trim", 2, fnTrim, true},
    {"jet_left", 2, fnLeft, true},
    {"jet_right", 2, fnRight, true},
    {"jet_mid", 2, fnMid, true},
    {"jet_mid", 3, fnMid, true},
    {"jet_case", 2, fnCase, true},
    {"jet_len", 1, fnLen, true},
    {"jet_instr", 3, fnInStr, true},
    {"jet_datepart", 2, fnDatePart, true},
    {"jet_cdate", 1, fnCDate, true},
    {"jet_isdate", 1, fnIsDate, true},
    {"jet_format", 1, fnFormat, true},
    {"jet_format", 2, fnFormat, true},
    {"jet_cdbl", 1, fnCDbl, true},
    {"jet_ccur", 1, fnCCur, true},
    {"jet_clng", 2, fnCLng, true},
    {"jet_cbool", 1, fnCBool, true},
    {"jet_isnumeric", 1, fnIsNumeric, true},
    {"jet_val", 1, fnVal, true},
    {"jet_whole", 2, fnWhole, true},
    {"jet_round", 1, fnRound, true},
    {"jet_round", 2, fnRound, true},
    {"jet_intdiv", 2, fnIntDiv, true},
    {"jet_pow", 2, fnPow, true},
    {"jet_add", 2, fnAdd, true},
    {"jet_dateadd", 3, fnDateAdd, true},
    {"jet_datediff", 3, fnDateDiff, true},
    {"jet_dateinterval", 2, fnDatePartInterval, true},
    {"jet_serial", 4, fnSerial, true},
    {"jet_timevalue", 1, fnTimeValue, true},
    {"like", 2, fnLike, true},
    {"like", 3, fnLike, true},
};

} // namespace

int RegisterJetFunctions(sqlite3 *db)
{
    // rc carries the first failure through to the end: each later step runs only while it is
    // SQLITE_OK, so the caller gets the code of the step that failed. What was registered before
    // that stays in place.
    int rc = sqlite3_create_collation_v2(db, TextCollation, SQLITE_UTF8, nullptr, collate, nullptr);
    for (const Registration &r : Functions) {
        const int flags = SQLITE_UTF8 | (r.deterministic ? SQLITE_DETERMINISTIC : 0);
        if (rc == SQLITE_OK)
            rc = sqlite3_create_function_v2(db, r.name, r.args, flags, nullptr, r.fn, nullptr, nullptr, nullptr);
    }
    // Passing step and final functions in place of a plain one makes this an aggregate. First and
    // Last differ only in their step and share keptFinal.
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "jet_first", 1, SQLITE_UTF8, nullptr, nullptr, firstStep, keptFinal,
                                        nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "jet_last", 1, SQLITE_UTF8, nullptr, nullptr, lastStep, keptFinal,
                                        nullptr);
    if (rc == SQLITE_OK)
        rc = Internal::RegisterTextPieces(db);
    return rc;
}

#ifndef VYX_JET_LOADABLE_EXTENSION
// Left out when building the loadable extension, which registers functions but does not change the
// settings of the connection it is loaded into. A null connection is ignored.
void InstallSqliteExtensions(sqlite3 *db)
{
    if (!db)
        return;
    // Jet's "text" is a string; SQLite must never read a double-quoted word as one, so that a
    // misspelt identifier fails instead of turning into text.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    RegisterJetFunctions(db);
}
#endif

} // namespace ado::jet
