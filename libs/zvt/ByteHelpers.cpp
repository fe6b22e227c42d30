/*
 * Converts between the byte layouts of ZVT messages and text, numbers, amounts and dates, and
 * measures elapsed time in milliseconds. The conversions keep no state; bad input either counts as
 * zero or raises a platform::Error, number 6 for overflow and 9 for a range outside the bytes.
 * Most BCD readers go through BCDToString and then pick digits by position. The tick functions
 * share one replaceable source and one base value for the whole process.
 */
#include "ByteHelpers.h"

#include "TickSource.h"

#include <Error.h>
#include <GermanFormat.h>

#include <chrono>
#include <cstdlib>
#include <limits>

namespace VyxZVTBase {

namespace {

TickSource &tickSource()
{
    // Created at the first call, so it is ready even when another static object asks for it during
    // start-up.
    static TickSource source;
    return source;
}

quint32 &tickBase()
{
    static quint32 base = 0;
    return base;
}

quint32 monotonicTicks()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    // Cut to 32 bits, the count starts again at 0 after about 49.7 days. ElapsedTicks copes with
    // that.
    return quint32(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

} // namespace

void SetTickSource(TickSource source)
{
    // An empty source brings back the steady clock, see TickNow.
    tickSource() = std::move(source);
}

namespace Internal {

namespace {

constexpr char Dle = 0x10;
constexpr const char *Source = "VyxZVTBase";

[[noreturn]] void overflow()
{
    ThrowOverflow();
}

[[noreturn]] void outOfRange()
{
    ThrowOutOfRange(QStringLiteral("Index außerhalb des gültigen Bereichs"));
}

// A piece of a digit text as a number; an empty or non-numeric piece counts 0.
int pieceValue(const QString &text, int from)
{
    bool ok = false;
    const int value = text.mid(from, 2).toInt(&ok);
    return ok ? value : 0;
}

// The day that month and day (which may lie beyond their ranges) name in year, carried
// into the next larger unit as the old date routines carried them.
QDate dateSerial(int year, int month, int day)
{
    // February 30 in 2023 is 1 February plus 29 days, so 2 March. Month 0 gives December of the
    // year before.
    return QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
}

// A decimal digit text as a number; throws beyond limit.
qint64 digitsValue(const QString &digits, qint64 limit)
{
    qint64 value = 0;
    for (const QChar c : digits) {
        const int digit = c.unicode() - '0';
        // Tested before multiplying, so value itself never overflows. With limit 127 and value 12,
        // digit 7 passes (120 / 10 = 12), digit 8 throws (119 / 10 = 11).
        if (value > (limit - digit) / 10)
            overflow();
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

void ThrowOverflow()
{
    throw platform::Error(6, QString::fromLatin1(Source), QStringLiteral("Überlauf"));
}

void ThrowOutOfRange(const QString &description)
{
    throw platform::Error(9, QString::fromLatin1(Source), description);
}

void ThrowNoMessage()
{
    throw platform::Error(13, QString::fromLatin1(Source), QStringLiteral("Es liegt keine Nachricht des Terminals vor."));
}

// Turns 10h 03h 10h into 10h 10h 03h 10h 10h and adds 2 to counter, which is not reset first. A
// second call would double again.
void DoubleDLE(QByteArray &bytes, qint16 &counter)
{
    QByteArray doubled;
    doubled.reserve(bytes.size() * 2);
    for (const char byte : std::as_const(bytes)) {
        doubled += byte;
        if (byte == Dle) {
            doubled += Dle;
            ++counter;
        }
    }
    bytes = doubled;
}

QByteArray UndoubleDLE(const QByteArray &bytes)
{
    QByteArray result;
    result.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        result += bytes[i];
        // Skips the second byte of a pair, so three in a row become two. A single 10h, also at the
        // very end, is kept.
        if (bytes[i] == Dle && i + 1 < bytes.size() && bytes[i + 1] == Dle)
            ++i;
    }
    return result;
}

void PadLeft(QByteArray &bytes, int n)
{
    // Bytes that are already n long or longer stay whole; nothing is cut.
    if (bytes.size() < n)
        bytes.prepend(QByteArray(n - bytes.size(), '\0'));
}

QByteArray VariantsToBytes(const QVariantList &values)
{
    QByteArray result;
    result.reserve(values.size());
    for (const QVariant &value : values) {
        bool ok = false;
        const qlonglong number = value.toLongLong(&ok);
        // Text that is no number, 256 or -1 all end in the overflow error instead of being cut to
        // a byte.
        if (!ok || number < 0 || number > 255)
            overflow();
        result += char(number);
    }
    return result;
}

QString BCDToString(const QByteArray &bytes)
{
    QString text;
    for (const char byte : bytes) {
        // High nibble first, leading zeros kept: 01h 23h gives "0123". Decimal nibbles give two
        // characters per byte, which the date and time readers count on.
        text += QString::number(quint8(byte) >> 4);
        text += QString::number(quint8(byte) & 0x0F);
    }
    return text;
}

Currency BCDToAmount(const QByteArray &bytes)
{
    const QString digits = BCDToString(bytes);
    if (digits.isEmpty())
        return Currency();
    // The limit leaves room for the factor 100 below. 12h 34h is 1234 cents and becomes the raw
    // value 123400.
    const qint64 cents = digitsValue(digits, std::numeric_limits<qint64>::max() / 100);
    return Currency::fromRaw(cents * 100);
}

QDateTime BCDToTime(const QByteArray &bytes)
{
    const QString digits = BCDToString(bytes);
    // 12h 34h 56h gives 43200 + 2040 + 56 = 45296 seconds. Missing bytes count 0, and 24 hours or
    // more run on into the next day.
    const qint64 seconds = qint64(pieceValue(digits, 0)) * 3600 + pieceValue(digits, 2) * 60 + pieceValue(digits, 4);
    return QDateTime(GermanFormat::TimeOnlyDay(), QTime(0, 0)).addSecs(seconds);
}

QDateTime BCDToDate(const QByteArray &bytes, const QDate &today)
{
    const QString digits = BCDToString(bytes);
    const int month = pieceValue(digits, 0);
    const int day = pieceValue(digits, 2);
    // The terminal sends no year. A receipt of 31 December read on 1 January belongs to the
    // year before, one of 1 January read on 31 December to the year after.
    QDate best = dateSerial(today.year(), month, day);
    for (const int year : {today.year() - 1, today.year() + 1}) {
        const QDate candidate = dateSerial(year, month, day);
        // Strictly nearer, so on a tie the current year stays.
        if (std::abs(candidate.daysTo(today)) < std::abs(best.daysTo(today)))
            best = candidate;
    }
    return QDateTime(best, QTime(0, 0));
}

Currency BytesToNumber(const QByteArray &bytes)
{
    // Leaves room for the scaling in Currency. The high byte comes first: 01h 02h is 258, and no
    // bytes give 0.
    constexpr qint64 limit = std::numeric_limits<qint64>::max() / Currency::Scale;
    qint64 value = 0;
    for (const char byte : bytes) {
        if (value > (limit - quint8(byte)) / 256)
            overflow();
        value = value * 256 + quint8(byte);
    }
    return Currency::fromWhole(value);
}

QByteArray StringToBCD(const QString &text)
{
    // An odd number of digits gets a leading zero, so "123" becomes 01h 23h. Any other character
    // counts as 0.
    const QString padded = text.size() % 2 ? QLatin1Char('0') + text : text;
    auto nibble = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : 0; };
    QByteArray result;
    for (qsizetype i = 0; i < padded.size(); i += 2)
        result += char(nibble(padded[i]) << 4 | nibble(padded[i + 1]));
    return result;
}

QByteArray CutBytes(const QByteArray &values, int start, int count, bool cut)
{
    // This and the next test come before the range check on purpose: zero bytes may be asked for
    // at any start, and "the rest" (-1) may start right behind the last byte.
    if (count == 0)
        return QByteArray();
    if (count == -1 && start == values.size())
        return QByteArray();
    if (start < 0 || start >= values.size() || count < -1)
        outOfRange();
    if (count == -1)
        count = int(values.size()) - start;
    // Added in the wider type, so a huge count cannot wrap around and pass.
    if (qsizetype(start) + count > values.size())
        outOfRange();
    QByteArray result = values.mid(start, count);
    if (cut) {
        // The cut comes last, so count must fit the bytes even if a zero byte shortens the result.
        const qsizetype zero = result.indexOf('\0');
        if (zero >= 0)
            result.truncate(zero);
    }
    return result;
}

int LLVarLength(int start, int lengthBytes, const QByteArray &values)
{
    if (start < 0 || qsizetype(start) + lengthBytes > values.size())
        outOfRange();
    int length = 0;
    // Only the low nibble is the digit: F1h F9h means 19. Whether the value itself fits is left to
    // the caller; NextStatusBmp reports that case in its own way.
    for (int i = 0; i < lengthBytes; ++i)
        length = length * 10 + (quint8(values[start + i]) & 0x0F);
    return length;
}

QByteArray ReadLLVar(int start, int lengthBytes, const QByteArray &values)
{
    const int length = LLVarLength(start, lengthBytes, values);
    const qsizetype from = qsizetype(start) + lengthBytes;
    // A value announced longer than the bytes at hand raises error 9 rather than coming back
    // shortened.
    if (from + length > values.size())
        outOfRange();
    return values.mid(from, length);
}

QString DigitBytesToString(const QByteArray &values, int start)
{
    QString text;
    for (qsizetype i = qMax(start, 0); i < values.size(); ++i) {
        const quint8 byte = quint8(values[i]);
        if (byte == 0x3A)
            return text;
        // 3Bh withdraws the entry, so digits already read are dropped: 31h 32h 3Ah gives "12", 31h
        // 3Bh gives an empty text.
        if (byte == 0x3B)
            return QString();
        text += QString::number(byte ^ 0x30);
    }
    return text;
}

quint32 TickNow()
{
    const TickSource &source = tickSource();
    return source ? source() : monotonicTicks();
}

quint32 ElapsedTicks(bool reset)
{
    const quint32 now = TickNow();
    // Unsigned subtraction stays right across the wrap: from FFFFFFF0h to 10h it gives 32. All
    // callers share the one base, so a reset by one restarts the count for the others.
    const quint32 elapsed = now - tickBase();
    if (reset)
        tickBase() = now;
    return elapsed;
}

int DataStart(const QByteArray &message)
{
    // FFh as third byte announces two more length bytes, so the data starts at 5 instead of 3. For
    // a shorter message the result may lie behind its end.
    return message.size() > 2 && quint8(message[2]) == 0xFF ? 5 : 3;
}

} // namespace Internal

} // namespace VyxZVTBase
