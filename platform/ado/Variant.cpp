/*
 * Converts a tagged value to and from the C++, Qt and text types that callers use. Constructors
 * set m_type together with the matching alternative of m_value, and the getters switch on the one
 * and fetch the other with std::get, so the two must stay in step. Dates pass through a day
 * serial, computed by the free functions in Internal, whenever they turn into numbers or numbers
 * turn into dates. In the typed getters, Null, unreadable text and values out of range end in a
 * platform::Error, raised by small helpers that do not return.
 */
#include "Variant.h"

#include "Error.h"
#include "Errors.h"
#include "GermanFormat.h"
#include "JetValues.h"
#include "VariantText.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace ado {

namespace {

const QString &source()
{
    static const QString s = QStringLiteral("Variant");
    return s;
}

[[noreturn]] void throwNull()
{
    throw platform::Error(ErrorNumber::InvalidUseOfNull, source(), QStringLiteral("Unzulässige Verwendung von Null"));
}

[[noreturn]] void throwMismatch()
{
    throw platform::Error(ErrorNumber::TypeMismatch, source(), QStringLiteral("Typen unverträglich"));
}

[[noreturn]] void throwOverflow()
{
    throw platform::Error(ErrorNumber::Overflow, source(), QStringLiteral("Überlauf"));
}

// Half to even, as the old runtime's CLng and CInt rounded.
qint64 roundToWhole(double value)
{
    // The upper bound is 2^63, one more than qint64 can hold, hence >=; the lower bound -2^63
    // still fits, hence <. Outside this range, or for NaN, the cast below would be undefined.
    if (!std::isfinite(value) || value >= 9223372036854775808.0 || value < -9223372036854775808.0)
        throwOverflow();
    // nearbyint follows the thread's current rounding mode, which is to nearest even by default:
    // 2.5 gives 2 and 3.5 gives 4.
    return qint64(std::nearbyint(value));
}

const QDate &dayZero()
{
    static const QDate day = GermanFormat::TimeOnlyDay();
    return day;
}

} // namespace

namespace Internal {

// Splits the serial into a day count and a share of the day. For -1.25, floor gives -2 and 0.75;
// the negative branch turns that into -1 and 0.25, which is 29.12.1899 06:00.
LocalDateTime dateFromSerial(double serial)
{
    // The limit also keeps the casts to whole days and milliseconds below within range.
    if (!std::isfinite(serial) || std::fabs(serial) > 3.0e6)
        throwOverflow();
    double whole = std::floor(serial);
    double fraction = serial - whole;
    // Negative serials count the days backwards but the time forwards, as the old runtime did.
    if (serial < 0 && fraction > 0) {
        whole = std::ceil(serial);
        fraction = whole - serial;
    }
    qint64 msecs = qint64(std::llround(fraction * 86400000.0));
    // Rounding can fill up a whole day, which QTime cannot express. The carry moves away from
    // zero: 1.9999999999 becomes day 2 at midnight, -1.9999999999 becomes day -2 at midnight.
    if (msecs >= 86400000) {
        msecs -= 86400000;
        whole += serial < 0 ? -1 : 1;
    }
    return LocalDateTime{dayZero().addDays(qint64(whole)), QTime::fromMSecsSinceStartOfDay(int(msecs))};
}

// Mirrors dateFromSerial: before day 0 the time is subtracted, so 29.12.1899 06:00 is -1.25. A
// serial between -1 and 0 does not come back: -0.25 reads as 06:00 on day 0, which is 0.25.
double serialFromDate(const LocalDateTime &value)
{
    const qint64 days = dayZero().daysTo(value.date);
    const double fraction = value.time.msecsSinceStartOfDay() / 86400000.0;
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

QString dateText(const LocalDateTime &value)
{
    // Tested before midnight, so midnight on day 0 is written as a time and not as a day.
    if (value.date == dayZero())
        return GermanFormat::formatTime(value.time);
    if (value.time.msecsSinceStartOfDay() == 0)
        return GermanFormat::formatDate(value.date);
    return GermanFormat::formatDate(value.date) + u' ' + GermanFormat::formatTime(value.time);
}

std::optional<LocalDateTime> parseDateText(QStringView text)
{
    // Stored forms get the first try on the text as given; surrounding blanks are removed only for
    // the German reading.
    if (auto stored = parseStoredDate(text))
        return stored;
    if (const auto parsed = GermanFormat::parseDateTime(text.trimmed()))
        return LocalDateTime{parsed->date(), parsed->time()};
    return std::nullopt;
}

std::optional<LocalDateTime> parseStoredDate(QStringView text)
{
    LocalDateTime value;
    // The parser fills both halves through its arguments; they are handed on only when it reports
    // success.
    if (!jet::ParseStoredDate(text, value.date, value.time))
        return std::nullopt;
    return value;
}

QString storedDateText(const LocalDateTime &value)
{
    return jet::StoredDateText(value.date, value.time);
}

} // namespace Internal

Variant Variant::null()
{
    // Starts out Empty, so m_value holds monostate; only the tag changes.
    Variant v;
    v.m_type = VarType::Null;
    return v;
}

Variant::Variant(bool value) : m_type(VarType::Boolean), m_value(value) {}

// Checks nothing. The public template picks a kind wide enough for its type, and whole() tests the
// range first. The kind must be one whose getters read a qint64.
Variant::Variant(qint64 value, VarType kind) noexcept : m_type(kind), m_value(value) {}

Variant::Variant(double value) : m_type(VarType::Double), m_value(value) {}

Variant::Variant(Currency value) : m_type(VarType::Currency), m_value(value) {}

Variant::Variant(const QDateTime &value)
    : Variant(value.isValid() ? LocalDateTime{value.date(), value.time()} : LocalDateTime{})
{
}

Variant::Variant(const LocalDateTime &value)
{
    // One invalid half is enough for Null, so a stored Date has a valid day and a valid time. The
    // QDate and QTime constructors rely on this too.
    if (value.date.isValid() && value.time.isValid()) {
        m_type = VarType::Date;
        m_value = value;
    } else {
        m_type = VarType::Null;
    }
}

Variant::Variant(QDate day) : Variant(LocalDateTime{day, QTime(0, 0)}) {}

Variant::Variant(QTime time) : Variant(LocalDateTime{dayZero(), time}) {}

Variant::Variant(const QString &value) : m_type(VarType::String), m_value(value) {}

Variant::Variant(QString &&value) : m_type(VarType::String), m_value(std::move(value)) {}

Variant::Variant(const char *utf8) : m_type(VarType::String), m_value(QString::fromUtf8(utf8)) {}

Variant::Variant(QStringView value) : m_type(VarType::String), m_value(value.toString()) {}

// Tests the range before calling the unchecked private constructor: 255 fits a Byte, 256 throws.
// LongLong needs no test because the argument already is 64 bits wide.
Variant Variant::whole(qint64 value, VarType kind)
{
    switch (kind) {
    case VarType::Byte:
        if (value < 0 || value > 255)
            throwOverflow();
        break;
    case VarType::Integer:
        if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
            throwOverflow();
        break;
    case VarType::Long:
        if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
            throwOverflow();
        break;
    case VarType::LongLong:
        break;
    // Kinds such as Double or Boolean keep another alternative in m_value, so tagging a qint64
    // with them would make std::get throw later.
    default:
        throw platform::Error(ErrorNumber::InvalidArgument, source(),
                              QStringLiteral("Kein ganzzahliger Typ: %1").arg(int(kind)));
    }
    return Variant(value, kind);
}

// Decides which pairs operator== compares by value. Boolean counts as a number; Empty does not,
// although it reads as 0.
bool Variant::isNumber() const noexcept
{
    switch (m_type) {
    case VarType::Integer:
    case VarType::Long:
    case VarType::LongLong:
    case VarType::Byte:
    case VarType::Double:
    case VarType::Currency:
    case VarType::Boolean:
        return true;
    default:
        return false;
    }
}

bool Variant::toBool() const
{
    switch (m_type) {
    case VarType::Empty:
        return false;
    case VarType::Null:
        // Does not return, so there is no fall-through into the next case; the same holds for the
        // other getters.
        throwNull();
    case VarType::Boolean:
        return std::get<bool>(m_value);
    case VarType::Integer:
    case VarType::Long:
    case VarType::LongLong:
    case VarType::Byte:
        return std::get<qint64>(m_value) != 0;
    case VarType::Double:
        return std::get<double>(m_value) != 0.0;
    case VarType::Currency:
        return !std::get<Currency>(m_value).isZero();
    case VarType::Date:
        // Only midnight on day 0 has the serial 0 and reads as False.
        return Internal::serialFromDate(std::get<LocalDateTime>(m_value)) != 0.0;
    case VarType::String: {
        // The words are tried in German and English before the number, so "wahr" is True, "0" is
        // False and other unreadable text is a type mismatch.
        const QString text = std::get<QString>(m_value).trimmed();
        if (text.compare(u"Wahr", Qt::CaseInsensitive) == 0 || text.compare(u"True", Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(u"Falsch", Qt::CaseInsensitive) == 0 || text.compare(u"False", Qt::CaseInsensitive) == 0)
            return false;
        if (const auto number = GermanFormat::CDbl(text))
            return *number != 0.0;
        throwMismatch();
    }
    }
    throwMismatch();
}

qint64 Variant::toLongLong() const
{
    switch (m_type) {
    case VarType::Empty:
        return 0;
    case VarType::Null:
        throwNull();
    case VarType::Boolean:
        return std::get<bool>(m_value) ? -1 : 0;
    case VarType::Integer:
    case VarType::Long:
    case VarType::LongLong:
    case VarType::Byte:
        return std::get<qint64>(m_value);
    case VarType::Double:
        return roundToWhole(std::get<double>(m_value));
    case VarType::Currency: {
        // Rounding comes first because the division truncates: 2.75 has to give 3, not 2.
        // Afterwards the raw value is a multiple of Scale and divides evenly.
        const Currency whole = std::get<Currency>(m_value).roundedTo(0, RoundingMode::HalfEven);
        return whole.raw() / Currency::Scale;
    }
    case VarType::Date:
        // The time of day takes part in the rounding: 31.12.1899 12:00 is 1.5 and gives 2.
        return roundToWhole(Internal::serialFromDate(std::get<LocalDateTime>(m_value)));
    case VarType::String: {
        // Settles whether the text is a number at all. Its double cannot carry every digit:
        // "9007199254740993" would become 9007199254740992.
        const auto number = GermanFormat::CDbl(std::get<QString>(m_value));
        if (!number)
            throwMismatch();
        // Whole numbers beyond 2^53 keep their digits when the text was a plain integer.
        if (const auto exact = GermanFormat::parseInteger(std::get<QString>(m_value)))
            return *exact;
        return roundToWhole(*number);
    }
    }
    throwMismatch();
}

qint32 Variant::toInt() const
{
    // Rounding happens before the range test, so 2147483647.5 first becomes 2147483648 and then
    // overflows.
    const qint64 value = toLongLong();
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        throwOverflow();
    return qint32(value);
}

double Variant::toDouble() const
{
    switch (m_type) {
    case VarType::Empty:
        return 0.0;
    case VarType::Null:
        throwNull();
    case VarType::Boolean:
        return std::get<bool>(m_value) ? -1.0 : 0.0;
    case VarType::Integer:
    case VarType::Long:
    case VarType::LongLong:
    case VarType::Byte:
        return double(std::get<qint64>(m_value));
    case VarType::Double:
        return std::get<double>(m_value);
    case VarType::Currency:
        return std::get<Currency>(m_value).toDouble();
    case VarType::Date:
        return Internal::serialFromDate(std::get<LocalDateTime>(m_value));
    case VarType::String:
        if (const auto number = GermanFormat::CDbl(std::get<QString>(m_value)))
            return *number;
        throwMismatch();
    }
    throwMismatch();
}

Currency Variant::toCurrency() const
{
    switch (m_type) {
    case VarType::Empty:
        return Currency();
    case VarType::Null:
        throwNull();
    case VarType::Boolean:
        return Currency::fromWhole(std::get<bool>(m_value) ? -1 : 0);
    case VarType::Integer:
    case VarType::Long:
    case VarType::LongLong:
    case VarType::Byte:
        return Currency::fromWhole(std::get<qint64>(m_value));
    case VarType::Double:
        return Currency::fromDouble(std::get<double>(m_value), RoundingMode::HalfEven);
    case VarType::Currency:
        return std::get<Currency>(m_value);
    case VarType::Date:
        // Four decimals of a day are steps of 8.64 seconds, so the time of day is kept only
        // roughly.
        return Currency::fromDouble(Internal::serialFromDate(std::get<LocalDateTime>(m_value)), RoundingMode::HalfEven);
    case VarType::String:
        if (const auto money = GermanFormat::CCur(std::get<QString>(m_value)))
            return *money;
        throwMismatch();
    }
    throwMismatch();
}

QDateTime Variant::toDateTime() const
{
    const LocalDateTime value = toLocalDateTime();
    // This constructor reads the parts as local time, so a clock time skipped by a daylight saving
    // change has no exact counterpart. toLocalDateTime() avoids that step.
    return QDateTime(value.date, value.time);
}

LocalDateTime Variant::toLocalDateTime() const
{
    switch (m_type) {
    case VarType::Empty:
        // The same moment that serial 0 stands for, in line with Empty reading as 0.
        return LocalDateTime{dayZero(), QTime(0, 0)};
    case VarType::Null:
        throwNull();
    case VarType::Date:
        return std::get<LocalDateTime>(m_value);
    case VarType::String:
        if (const auto value = Internal::parseDateText(std::get<QString>(m_value)))
            return *value;
        throwMismatch();
    default:
        // Numbers, Boolean included, are taken as serials: True is -1 and gives 29.12.1899. Values
        // beyond the serial limit throw an overflow.
        return Internal::dateFromSerial(toDouble());
    }
}

QDate Variant::toDate() const
{
    // A time-only value yields day 0 here, not an invalid QDate.
    return toLocalDateTime().date;
}

QTime Variant::toTime() const
{
    return toLocalDateTime().time;
}

QString Variant::toString() const
{
    switch (m_type) {
    case VarType::Empty:
        return QString();
    case VarType::Null:
        throwNull();
    case VarType::Boolean:
        return GermanFormat::CStr(std::get<bool>(m_value));
    case VarType::Integer:
    case VarType::Long:
    case VarType::LongLong:
    case VarType::Byte:
        return GermanFormat::CStr(std::get<qint64>(m_value));
    case VarType::Double:
        return GermanFormat::CStr(std::get<double>(m_value));
    case VarType::Currency:
        return GermanFormat::CStr(std::get<Currency>(m_value));
    case VarType::Date:
        return Internal::dateText(std::get<LocalDateTime>(m_value));
    case VarType::String:
        return std::get<QString>(m_value);
    }
    return QString();
}

// Unlike the typed getters it does not throw on Null, so views can pass any field through it.
QVariant Variant::toQVariant() const
{
    switch (m_type) {
    case VarType::Empty:
    case VarType::Null:
        return QVariant();
    case VarType::Boolean:
        return QVariant(std::get<bool>(m_value));
    case VarType::Integer:
    case VarType::Long:
    case VarType::Byte:
        // These kinds were held to at most 32 bits when the value was made, so the cast to int
        // loses nothing.
        return QVariant(int(std::get<qint64>(m_value)));
    case VarType::LongLong:
        return QVariant(std::get<qint64>(m_value));
    case VarType::Double:
        return QVariant(std::get<double>(m_value));
    case VarType::Currency:
        return QVariant(std::get<Currency>(m_value).toDouble());
    case VarType::Date: {
        const LocalDateTime &value = std::get<LocalDateTime>(m_value);
        // Same order of tests as in dateText: midnight on day 0 becomes a QTime, not a QDate.
        if (value.date == dayZero())
            return QVariant(value.time);
        if (value.time.msecsSinceStartOfDay() == 0)
            return QVariant(value.date);
        return QVariant(QDateTime(value.date, value.time));
    }
    case VarType::String:
        return QVariant(std::get<QString>(m_value));
    }
    return QVariant();
}

// Does not restore the kind that toQVariant() started from: Empty comes back as Null, Integer and
// Byte as Long, Currency as Double.
Variant Variant::fromQVariant(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return null();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return Variant(value.toBool());
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Char:
    case QMetaType::SChar:
        return Variant(value.toInt());
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
        // An unsigned 32-bit value can exceed Long, so it is widened: 4294967295 stays itself.
        return Variant(value.toLongLong());
    case QMetaType::ULongLong:
    case QMetaType::ULong: {
        const qulonglong v = value.toULongLong();
        // A value above 2^63 - 1 would turn negative in the cast below, so it is refused.
        if (v > qulonglong(std::numeric_limits<qint64>::max()))
            throwOverflow();
        return Variant(qint64(v));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return Variant(value.toDouble());
    case QMetaType::QDate:
        return Variant(value.toDate());
    case QMetaType::QTime:
        return Variant(value.toTime());
    case QMetaType::QDateTime:
        return Variant(value.toDateTime());
    case QMetaType::QByteArray:
        return Variant(QString::fromUtf8(value.toByteArray()));
    default:
        break;
    }
    // QString has no case above and arrives here, along with other types that Qt can turn into
    // text.
    if (value.canConvert<QString>())
        return Variant(value.toString());
    throwMismatch();
}

bool operator==(const Variant &a, const Variant &b)
{
    if (a.isNumber() && b.isNumber()) {
        // Everything numeric except Double is compared without floating point, so 9007199254740993
        // and 9007199254740992 as LongLong stay different. One Double on either side moves the
        // comparison to doubles.
        const bool exactA = a.m_type != VarType::Double;
        const bool exactB = b.m_type != VarType::Double;
        if (a.m_type == VarType::Currency || b.m_type == VarType::Currency) {
            if (exactA && exactB)
                return a.toCurrency() == b.toCurrency();
        } else if (exactA && exactB) {
            return a.toLongLong() == b.toLongLong();
        }
        return a.toDouble() == b.toDouble();
    }
    // Past this point both sides share a kind that is not a number, so Empty differs from Null,
    // from 0 and from "".
    if (a.m_type != b.m_type)
        return false;
    switch (a.m_type) {
    case VarType::Empty:
    case VarType::Null:
        return true;
    case VarType::Date:
        return std::get<LocalDateTime>(a.m_value) == std::get<LocalDateTime>(b.m_value);
    case VarType::String:
        return std::get<QString>(a.m_value) == std::get<QString>(b.m_value);
    default:
        return false;
    }
}

} // namespace ado
