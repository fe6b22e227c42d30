#include "ImportValues.h"

#include <GermanFormat.h>

namespace VyxDataConnector::ImportValues {

namespace {

// A text of the form [-]digits[,digits] with at most 15 digits, the most common number of an
// import file, read without the general grammar: its digits as a whole number and a power of ten
// are both exact doubles, so their quotient is the correctly rounded value, the one the general
// reading gives too. Nothing for any other text.
std::optional<double> plainNumber(QStringView text)
{
    static constexpr double Powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == u'-';
    if (negative)
        ++i;
    quint64 digits = 0;
    int whole = 0;
    int decimals = 0;
    bool comma = false;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            digits = digits * 10 + quint64(c - u'0');
            ++(comma ? decimals : whole);
        } else if (c == u',' && !comma) {
            comma = true;
        } else {
            return std::nullopt;
        }
    }
    if (whole == 0 || (comma && decimals == 0) || whole + decimals > 15)
        return std::nullopt;
    const double value = double(digits) / Powers[decimals];
    return negative ? -value : value;
}

// The shapes a number of a file can have; see NumberColumn.
enum class Shape {
    None,           // no number
    Empty,          // blanks only
    Whole,          // digits, or digits grouped by several points
    Decimal,        // a decimal comma, or a single point that can only be a decimal point
    PointOrGroup,   // a single point before exactly three digits: "1.234"
};

struct Parsed
{
    Shape shape = Shape::None;
    bool negative = false;
    bool comma = false;     // Decimal: the decimal sign is a comma
    QStringView whole;      // digits, grouping points included
    QStringView fraction;   // digits after the decimal sign (PointOrGroup: the three digits)
};

// The blanks a number may stand between: the space, the tab, and the non-breaking spaces that
// spreadsheets put between an amount and its currency.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\u00A0' || c == u'\u202F';
}

QStringView trimmedBlanks(QStringView s)
{
    while (!s.isEmpty() && isBlank(s.front()))
        s = s.sliced(1);
    while (!s.isEmpty() && isBlank(s.back()))
        s.chop(1);
    return s;
}

// Takes the unit the column may write off the value, blanks between included: a currency
// before or after the amount, a percent sign after the number.
QStringView withoutUnit(QStringView s, Unit unit)
{
    if (unit == Unit::Currency) {
        for (const QStringView symbol : {QStringView(u"\u20AC"), QStringView(u"EUR")}) {
            if (s.endsWith(symbol, Qt::CaseInsensitive))
                return trimmedBlanks(s.chopped(symbol.size()));
            if (s.startsWith(symbol, Qt::CaseInsensitive))
                return trimmedBlanks(s.sliced(symbol.size()));
        }
    } else if (unit == Unit::Percent && s.endsWith(u'%')) {
        return trimmedBlanks(s.chopped(1));
    }
    return s;
}

bool isDigits(QStringView text)
{
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Digits grouped in threes by points: 1 to 3 digits, then groups of exactly 3.
bool isGrouped(QStringView text)
{
    const qsizetype first = text.indexOf(u'.');
    if (first < 1 || first > 3 || !isDigits(text.left(first)))
        return false;
    qsizetype at = first;
    while (at < text.size()) {
        // text[at] is a point followed by exactly three digits.
        if (at + 4 > text.size() || !isDigits(text.sliced(at + 1, 3)))
            return false;
        at += 4;
        if (at < text.size() && text[at] != u'.')
            return false;
    }
    return true;
}

Parsed parse(QStringView text, Unit unit)
{
    Parsed p;
    QStringView s = trimmedBlanks(text);
    if (s.isEmpty()) {
        p.shape = Shape::Empty;
        return p;
    }
    s = withoutUnit(s, unit);
    // "12,-" (and "12,--") is the German way of writing 12,00, not a sign after a bare comma.
    bool zeroDecimals = false;
    if (s.endsWith(u",-") || s.endsWith(u",--")) {
        s.chop(s.endsWith(u",--") ? 2 : 1);
        zeroDecimals = true;
    }
    if (s.isEmpty())
        return p;
    // One sign, before the number or after it ("1,00-", as some programs write a negative).
    if (s.front() == u'-' || s.front() == u'+') {
        p.negative = s.front() == u'-';
        s = s.sliced(1);
    } else if (!zeroDecimals && (s.back() == u'-' || s.back() == u'+')) {
        p.negative = s.back() == u'-';
        s.chop(1);
    }
    const qsizetype comma = s.indexOf(u',');
    if (comma >= 0) {
        const QStringView whole = s.left(comma);
        QStringView fraction = s.sliced(comma + 1);
        if (zeroDecimals) {
            if (whole.isEmpty() || !fraction.isEmpty())
                return p;
            fraction = u"00";
        }
        const bool wholeOk = whole.contains(u'.') ? isGrouped(whole) : isDigits(whole);
        if (!wholeOk || !isDigits(fraction) || (whole.isEmpty() && fraction.isEmpty()))
            return p;
        p.shape = Shape::Decimal;
        p.comma = true;
        p.whole = whole;
        p.fraction = fraction;
        return p;
    }
    if (zeroDecimals)
        return p;
    const qsizetype point = s.indexOf(u'.');
    if (point < 0) {
        if (s.isEmpty() || !isDigits(s))
            return p;
        p.shape = Shape::Whole;
        p.whole = s;
        return p;
    }
    if (s.indexOf(u'.', point + 1) >= 0) {
        if (!isGrouped(s))
            return p;
        p.shape = Shape::Whole;
        p.whole = s;
        return p;
    }
    const QStringView whole = s.left(point);
    const QStringView fraction = s.sliced(point + 1);
    if (fraction.isEmpty() || !isDigits(whole) || !isDigits(fraction))
        return p;
    p.whole = whole;
    p.fraction = fraction;
    // Grouping needs one to three digits before the point, the first of them not a zero.
    const bool mayGroup = whole.size() >= 1 && whole.size() <= 3 && whole.front() != u'0';
    p.shape = fraction.size() == 3 && mayGroup ? Shape::PointOrGroup : Shape::Decimal;
    return p;
}

} // namespace

void NumberColumn::learn(QStringView value)
{
    // A value of any column may carry its unit; what counts here is its decimal sign.
    Parsed p = parse(value, Unit::Currency);
    if (p.shape == Shape::None)
        p = parse(value, Unit::Percent);
    if (p.shape != Shape::Decimal || p.fraction.isEmpty())
        return;
    (p.comma ? m_comma : m_point) = true;
}

void NumberColumns::learn(std::size_t column, QStringView value)
{
    if (column >= m_columns.size())
        return;
    NumberColumn &c = m_columns[column];
    c.learn(value);
    m_file.m_comma = m_file.m_comma || c.m_comma;
    m_file.m_point = m_file.m_point || c.m_point;
}

NumberColumn NumberColumns::operator[](std::size_t column) const
{
    if (column < m_columns.size() && (m_columns[column].m_comma || m_columns[column].m_point))
        return m_columns[column];
    return m_file;
}

NumberReading ReadNumber(QStringView value, const NumberColumn &column, Unit unit)
{
    NumberReading r;
    const Parsed p = parse(value, unit);
    QString digits;
    switch (p.shape) {
    case Shape::Empty:
        return r;
    case Shape::None:
        r.result = NumberReading::Result::NotANumber;
        return r;
    case Shape::PointOrGroup:
        if (column.decimalComma() == column.decimalPoint()) {
            r.result = NumberReading::Result::Ambiguous;
            return r;
        }
        digits = p.whole.toString() + (column.decimalPoint() ? QStringLiteral(",") : QString()) + p.fraction.toString();
        break;
    case Shape::Whole:
        digits = p.whole.toString().remove(u'.');
        break;
    case Shape::Decimal:
        digits = p.whole.isEmpty() ? QStringLiteral("0") : p.whole.toString().remove(u'.');
        if (!p.fraction.isEmpty())
            digits += u',' + p.fraction.toString();
        break;
    }
    const QString text = p.negative ? u'-' + digits : digits;
    const std::optional<double> v = GermanFormat::parseDouble(text);
    if (!v) {
        r.result = NumberReading::Result::NotANumber;
        return r;
    }
    r.result = NumberReading::Result::Number;
    r.text = text;
    r.value = *v;
    return r;
}

std::optional<QString> NumberText(const QString &value, const NumberColumn &column, Unit unit)
{
    if (plainNumber(value))
        return value;
    NumberReading r = ReadNumber(value, column, unit);
    if (!r.isNumber())
        return std::nullopt;
    return std::move(r.text);
}

std::optional<double> Number(const QString &value)
{
    if (const std::optional<double> plain = plainNumber(value))
        return plain;
    const NumberReading r = ReadNumber(value);
    return r.isNumber() ? std::optional<double>(r.value) : std::nullopt;
}

std::optional<Currency> Amount(const QString &value)
{
    const std::optional<QString> text = NumberText(value);
    return text ? GermanFormat::CCur(*text) : std::nullopt;
}

QString Trimmed(const QString &text)
{
    if (text.isEmpty() || (text.front() != u' ' && text.back() != u' '))
        return text;
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start] == u' ')
        ++start;
    while (end > start && text[end - 1] == u' ')
        --end;
    return text.mid(start, end - start);
}

QString Cut(const QString &text, int n)
{
    if (text.size() <= n)
        return text;
    int end = n;
    if (end > 0 && text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

std::optional<qint32> WholeKey(const QString &trimmed)
{
    if (trimmed.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    if (trimmed[0] == u'+' || trimmed[0] == u'-')
        ++i;
    if (i == trimmed.size())
        return std::nullopt;
    for (qsizetype j = i; j < trimmed.size(); ++j) {
        if (trimmed[j] < u'0' || trimmed[j] > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qlonglong value = trimmed.toLongLong(&ok);
    if (!ok || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(value);
}

std::optional<QDate> Date(const QString &text)
{
    if (Trimmed(text).isEmpty())
        return std::nullopt;
    return GermanFormat::parseDate(text);
}

QString NotANumber(const QString &value, const QString &alias)
{
    return QStringLiteral("'%1' ist keine Zahl (%2)").arg(value, alias);
}

std::optional<bool> Flag(const QString &text)
{
    const QString t = text.trimmed().toLower();
    for (const char16_t *yes : {u"ja", u"j", u"wahr", u"x", u"1"}) {
        if (t == yes)
            return true;
    }
    for (const char16_t *no : {u"nein", u"n", u"falsch", u"0"}) {
        if (t == no)
            return false;
    }
    return std::nullopt;
}

QString FlagText(const QString &value, const QString &whenEmpty)
{
    if (GermanFormat::IsNumeric(value))
        return value;
    if (Trimmed(value).isEmpty())
        return whenEmpty;
    if (const std::optional<bool> flag = Flag(value))
        return *flag ? QStringLiteral("1") : QStringLiteral("0");
    return value;
}

QString NotADate(const QString &value, const QString &alias)
{
    return QStringLiteral("'%1' ist kein Datum (%2)").arg(value, alias);
}

QString NotANumber(const NumberReading &reading, const QString &value, const QString &alias)
{
    if (reading.result == NumberReading::Result::Ambiguous)
        return QStringLiteral("'%1' ist keine eindeutige Zahl (%2)").arg(value, alias);
    return NotANumber(value, alias);
}

QString NotAllowed(const QString &value, const QString &alias)
{
    return QStringLiteral("'%1' ist als %2 nicht zulässig").arg(value, alias);
}

} // namespace VyxDataConnector::ImportValues
