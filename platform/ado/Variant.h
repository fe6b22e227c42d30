#pragma once

#include "platform_ado_export.h"

#include "Currency.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <concepts>
#include <variant>
#include <vector>

namespace ado {

// The kinds of value a field or parameter holds; the numbers are those of the old runtime's
// VarType, which callers compare.
enum class VarType : int {
    Empty = 0,
    Null = 1,
    Integer = 2,    // 16-bit whole number
    Long = 3,       // 32-bit whole number
    Double = 5,
    Currency = 6,
    Date = 7,
    String = 8,
    Boolean = 11,
    Byte = 17,
    LongLong = 20,  // 64-bit whole number
};

// A day and a time of day without time zone, as the database keeps them. Cheaper than a
// QDateTime in local time, which consults the time zone on every construction.
struct LocalDateTime
{
    QDate date;
    QTime time;
    friend bool operator==(const LocalDateTime &, const LocalDateTime &) = default;
    // Ordered by day, then time.
    friend bool operator<(const LocalDateTime &a, const LocalDateTime &b)
    {
        return a.date != b.date ? a.date < b.date : a.time < b.time;
    }
};

// A field value or a parameter: Empty, Null, Boolean, whole numbers, Double, Currency, Date or
// Text, converted as the old runtime did under German regional settings.
//
// Null is distinct from "" and 0. The typed getters throw platform::Error 94 ("invalid use of
// Null") on Null; callers that want 0 or "" for Null test isNull() first. Empty reads as 0, ""
// or False. Text converts to numbers and dates by German rules ("11,90" is 11.9, "05.03.2027"
// a day) and throws 13 (type mismatch) when it is not one; a whole number outside the target's
// range throws 6 (overflow).
//
// Dates: a date-time value without time zone. A time alone lies on 30.12.1899, the old
// runtime's day 0; a day alone has the time 00:00:00.
class PLATFORM_ADO_EXPORT Variant
{
public:
    Variant() noexcept = default;   // Empty
    static Variant null();

    Variant(bool value);
    // Whole numbers up to 32 bits are Long, 64-bit ones LongLong.
    template <std::integral T>
        requires(!std::same_as<T, bool> && !(std::unsigned_integral<T> && sizeof(T) == 8))
    Variant(T value)
        : Variant(qint64(value), (sizeof(T) < 4 || (sizeof(T) == 4 && std::signed_integral<T>))
                                     ? VarType::Long
                                     : VarType::LongLong)
    {
    }
    Variant(double value);
    Variant(Currency value);
    Variant(const QDateTime &value);
    Variant(const LocalDateTime &value);
    Variant(QDate day);              // the day at midnight
    Variant(QTime time);             // the time on 30.12.1899
    Variant(const QString &value);
    Variant(QString &&value);
    Variant(const char *utf8);       // text; keeps string literals from becoming Boolean
    Variant(QStringView value);

    // A whole number of the given kind (Integer, Long, LongLong or Byte); throws 6 when the value
    // does not fit the kind.
    static Variant whole(qint64 value, VarType kind);

    VarType type() const noexcept { return m_type; }
    bool isEmpty() const noexcept { return m_type == VarType::Empty; }
    bool isNull() const noexcept { return m_type == VarType::Null; }
    // Holds a number (whole, Double, Currency or Boolean) rather than text or a date.
    bool isNumber() const noexcept;

    bool toBool() const;
    qint32 toInt() const;            // rounds half to even as CLng; throws 6 outside 32 bits
    qint64 toLongLong() const;       // rounds half to even; throws 6 outside 64 bits
    double toDouble() const;
    Currency toCurrency() const;     // rounds half to even to four decimals, as CCur
    QDateTime toDateTime() const;      // in local time
    LocalDateTime toLocalDateTime() const;
    QDate toDate() const;
    QTime toTime() const;
    // As CStr: 19 -> "19", 7.5 -> "7,5", True -> "Wahr", a day "05.03.2027", a time
    // "14:05:09", both "05.03.2027 14:05:09".
    QString toString() const;

    // For Qt views: Empty and Null become an invalid QVariant, Currency a double, Date a
    // QDateTime (a QTime for time-only values, a QDate for midnight values).
    QVariant toQVariant() const;
    static Variant fromQVariant(const QVariant &value);

    // Same kind of value and equal: numbers compare by value across their kinds (3 == 3.0 ==
    // Currency 3), text exactly, Null equals Null, Empty equals Empty. Nothing else is equal.
    friend PLATFORM_ADO_EXPORT bool operator==(const Variant &a, const Variant &b);

private:
    Variant(qint64 value, VarType kind) noexcept;

    VarType m_type = VarType::Empty;
    std::variant<std::monostate, bool, qint64, double, Currency, LocalDateTime, QString> m_value;
};

// Positional parameters for "?" placeholders, in order.
using ParameterList = std::vector<Variant>;

} // namespace ado
