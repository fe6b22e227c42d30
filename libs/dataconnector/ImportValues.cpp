#include "ImportValues.h"

#include "ImportData.h"

#include <GermanFormat.h>

#include <algorithm>
#include <cmath>

namespace VyxDataConnector::ImportValues {

namespace {

// A text of the form [-]digits[,digits] with at most 15 digits, the most common number of an
// import file, read without the general grammar: its digits as a whole number and a power of ten
// are both exact doubles, so their quotient is the correctly rounded value, the one the general
// reading gives too. Nothing for any other text.
std::optional<double> plainNumber(QStringView text, int *wholeDigits = nullptr, int *decimalDigits = nullptr)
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
    if (wholeDigits)
        *wholeDigits = whole;
    if (decimalDigits)
        *decimalDigits = decimals;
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
    CommaOrGroup,   // a single comma before exactly three digits, no point: "1,234"
};

struct Parsed
{
    Shape shape = Shape::None;
    bool negative = false;
    bool comma = false;     // Decimal: the decimal sign is a comma
    QStringView whole;      // digits, grouping points included
    QStringView fraction;   // digits after the decimal sign (PointOrGroup, CommaOrGroup: the three digits)
};

// The most digits before the decimal sign a number of an import file may have: up to them a
// double holds every whole number exactly (beyond, "12345678901234567" would be ...568).
constexpr qsizetype MaxWholeDigits = 15;

// Grouping needs one to three digits before the sign, the first of them not a zero.
bool mayGroup(QStringView whole)
{
    return whole.size() >= 1 && whole.size() <= 3 && whole.front() != u'0';
}

// A blank of a cell: the space, and the no-break spaces spreadsheets write (between an amount
// and its currency, or alone in a cell left empty).
bool isCellBlank(QChar c)
{
    return c == u' ' || c == u'\u00A0' || c == u'\u202F';
}

// The blanks a number may stand between: those of a cell and the tab.
bool isBlank(QChar c)
{
    return isCellBlank(c) || c == u'\t';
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
        p.shape = !zeroDecimals && fraction.size() == 3 && !whole.contains(u'.') && mayGroup(whole)
                      ? Shape::CommaOrGroup
                      : Shape::Decimal;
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
    p.shape = fraction.size() == 3 && mayGroup(whole) ? Shape::PointOrGroup : Shape::Decimal;
    return p;
}

} // namespace

void NumberColumn::learn(QStringView value)
{
    // The plain forms most values have (digits, a sign before them, one "," or "."), without
    // the general reading: a sign after digits is the decimal sign unless three digits follow
    // that may be a group.
    const qsizetype first = value.startsWith(u'-') ? 1 : 0;
    qsizetype sign = -1;
    bool plain = first < value.size();
    for (qsizetype i = first; plain && i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u',' || c == u'.')
            plain = sign < 0 && (sign = i, true);
        else
            plain = c >= u'0' && c <= u'9';
    }
    if (plain) {
        if (sign < 0 || sign + 1 == value.size()) {
            m_otherForm = true;
            return;
        }
        // "8,000" or "1.500": a decimal sign or a group; the column's form may tell.
        if (value.size() - sign - 1 == 3 && mayGroup(value.sliced(first, sign - first))) {
            (value[sign] == u',' ? m_threeAfterComma : m_threeAfterPoint) = true;
            return;
        }
        m_otherForm = true;
        (value[sign] == u',' ? m_comma : m_point) = true;
        return;
    }
    // A value of any column may carry its unit; what counts here is its decimal sign.
    Parsed p = parse(value, Unit::Currency);
    if (p.shape == Shape::None)
        p = parse(value, Unit::Percent);
    if (p.shape != Shape::None && p.shape != Shape::Empty)
        m_otherForm = true;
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
    NumberColumn c = m_file;
    if (column < m_columns.size()) {
        const NumberColumn &own = m_columns[column];
        if (own.m_comma || own.m_point) {
            c = own;
        } else if (!own.m_otherForm && own.m_threeAfterComma && !own.m_threeAfterPoint && m_file.m_comma) {
            // Every value writes three digits after a comma ("8,000" in a field written with
            // three decimals) in a file that writes decimal commas: the comma is the field's
            // decimal sign, though some other field of the file writes a decimal point. (A point
            // before three digits stays as the file reads it: "1.000" is a German thousand.)
            c = NumberColumn();
            c.m_comma = true;
        }
    }
    c.m_ofFile = true;
    return c;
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
    case Shape::CommaOrGroup:
        // The mirror of "1.234": grouping where the column writes decimal points and no decimal
        // comma; a decimal comma where it writes decimal commas and no point, and in a value
        // that is no file's (a preview cell, written the German way).
        if (column.ofFile() && column.decimalComma() == column.decimalPoint()) {
            r.result = NumberReading::Result::Ambiguous;
            return r;
        }
        digits = p.whole.toString() + (column.ofFile() && column.decimalPoint() ? QString() : QStringLiteral(",")) +
                 p.fraction.toString();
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
    const qsizetype comma = digits.indexOf(u',');
    if ((comma < 0 ? digits.size() : comma) > MaxWholeDigits) {
        r.result = NumberReading::Result::TooLarge;
        return r;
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
    // The plain form is read at once, except "1,234" in a file's column that may not write
    // decimal commas.
    int whole = 0;
    int decimals = 0;
    if (plainNumber(value, &whole, &decimals) &&
        !(decimals == 3 && column.ofFile() && !(column.decimalComma() && !column.decimalPoint()) &&
          mayGroup(QStringView(value).mid(value.startsWith(u'-') ? 1 : 0, whole))))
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

std::optional<double> CompanyRate(QStringView value, const std::vector<double> &rates)
{
    const NumberReading r = ReadNumber(value, {}, Unit::Percent);
    if (!r.isNumber())
        return std::nullopt;
    for (const double rate : rates) {
        if (rate > 0 && std::llround(rate * 100.0) == std::llround(r.value * 100.0))
            return rate;
    }
    return std::nullopt;
}

bool IsCompanyRate(QStringView value, const std::vector<double> &rates)
{
    const NumberReading r = ReadNumber(value, {}, Unit::Percent);
    return (r.isNumber() && r.value == 0) || CompanyRate(value, rates).has_value();
}

QString NotACompanyRate(const QString &value, const QString &alias)
{
    return QStringLiteral("'%1' ist kein Steuersatz der Firma (%2)").arg(value, alias);
}

std::optional<QString> UnreadableNumber(const QString &value, const NumberColumn &column, Unit unit,
                                        const QString &alias)
{
    const NumberReading r = ReadNumber(value, column, unit);
    if (r.result != NumberReading::Result::Ambiguous && r.result != NumberReading::Result::TooLarge)
        return std::nullopt;
    return NotANumber(r, value, alias);
}

bool FitsMoney(const QString &numberText)
{
    // Up to 14 whole digits always fit (the money type holds 922 337 203 685 477); only longer
    // ones need the exact test.
    const qsizetype comma = numberText.indexOf(u',');
    const qsizetype whole = (comma < 0 ? numberText.size() : comma) - (numberText.startsWith(u'-') ? 1 : 0);
    if (whole <= 14)
        return true;
    return GermanFormat::CCur(numberText).has_value();
}

QString VatCodeRefused(const QString &value, const QString &where)
{
    if (value.trimmed().isEmpty())
        return QStringLiteral("MwSt-Kennzeichen fehlt (%1)").arg(where);
    return QStringLiteral("'%1' ist kein MwSt-Kennzeichen und kein Steuersatz der Firma (%2)").arg(value, where);
}

QString Trimmed(const QString &text)
{
    if (text.isEmpty() || (!isCellBlank(text.front()) && !isCellBlank(text.back())))
        return text;
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isCellBlank(text[start]))
        ++start;
    while (end > start && isCellBlank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

bool IsBlank(QStringView text)
{
    return std::all_of(text.begin(), text.end(), isCellBlank);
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

QString CodeText(const QString &value)
{
    const QString code = Trimmed(value);
    return code.startsWith(u'\'') ? Trimmed(code.sliced(1)) : code;
}

bool IsScientific(QStringView code)
{
    code = code.trimmed();
    qsizetype e = code.indexOf(u'E', 0, Qt::CaseInsensitive);
    if (e <= 0 || e + 1 >= code.size())
        return false;
    QStringView mantissa = code.left(e);
    QStringView exponent = code.sliced(e + 1);
    if (exponent.front() == u'+' || exponent.front() == u'-')
        exponent = exponent.sliced(1);
    if (exponent.isEmpty() || !isDigits(exponent))
        return false;
    qsizetype sign = mantissa.indexOf(u',');
    if (sign < 0)
        sign = mantissa.indexOf(u'.');
    if (sign < 0)
        return isDigits(mantissa);
    return sign > 0 && isDigits(mantissa.left(sign)) && isDigits(mantissa.sliced(sign + 1)) &&
           mantissa.size() > sign + 1;
}

QString StoredAsNumber(const QString &value, const QString &alias)
{
    return QStringLiteral("%1 '%2' ist als Zahl gespeichert: die Spalte als Text exportieren").arg(alias, value);
}

QString FitCode(const QString &text, int n, const QString &alias)
{
    const QString code = CodeText(text);
    if (code.size() > n)
        throw RowRefused(QStringLiteral("'%1' ist länger als %2 Zeichen (%3)").arg(code).arg(n).arg(alias));
    return code;
}

std::optional<qint32> WholeKey(const QString &text)
{
    QString key = CodeText(text);
    if (key.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    if (key[0] == u'+' || key[0] == u'-')
        ++i;
    if (i == key.size())
        return std::nullopt;
    if (key.contains(u'.')) {
        if (!isGrouped(QStringView(key).sliced(i)))
            return std::nullopt;
        key.remove(u'.');
    }
    for (qsizetype j = i; j < key.size(); ++j) {
        if (key[j] < u'0' || key[j] > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qlonglong value = key.toLongLong(&ok);
    if (!ok || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(value);
}

namespace {

// The date part of a value, without a time of day after it ("01.05.1980 00:00:00", "1.5.1980
// 14:30"); the value itself when it has none. Nothing for a time of day that is none.
std::optional<QStringView> datePart(QStringView value)
{
    value = value.trimmed();
    const qsizetype blank = value.indexOf(u' ');
    if (blank < 0)
        return value;
    if (!GermanFormat::parseTime(value.sliced(blank + 1)))
        return std::nullopt;
    return value.left(blank);
}

} // namespace

std::optional<QDate> Date(const QString &text)
{
    if (Trimmed(text).isEmpty())
        return std::nullopt;
    const std::optional<QStringView> date = datePart(text);
    return date ? GermanFormat::parseDate(*date) : std::nullopt;
}

std::optional<QDate> Birthday(const QString &text, QDate today)
{
    const std::optional<QStringView> date = datePart(text);
    if (!date)
        return std::nullopt;
    // Day, month and year, each given.
    QList<QStringView> parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= date->size(); ++i) {
        if (i == date->size() || (*date)[i] == u'.' || (*date)[i] == u'/' || (*date)[i] == u'-') {
            parts << date->sliced(start, i - start);
            start = i + 1;
        }
    }
    if (parts.size() != 3 || parts[0].isEmpty() || parts[2].isEmpty())
        return std::nullopt;
    std::optional<QDate> day = GermanFormat::parseDate(*date, today);
    if (!day)
        return std::nullopt;
    // A two-digit year is the last that does not put the day on or after today.
    if (parts[0].size() != 4 && parts[2].size() == 2) {
        const int yy = day->year() % 100;
        QDate recent(2000 + yy, day->month(), day->day());
        if (!recent.isValid() || recent >= today)
            recent = QDate(1900 + yy, day->month(), day->day());
        if (!recent.isValid())
            return std::nullopt;
        day = recent;
    }
    return day;
}

std::optional<qint32> WholeNumber(const QString &text, qint32 min, qint32 max)
{
    const NumberReading r = ReadNumber(text);
    if (!r.isNumber() || r.value != std::trunc(r.value) || r.value < min || r.value > max)
        return std::nullopt;
    return qint32(r.value);
}

QString NotANumber(const QString &value, const QString &alias)
{
    return QStringLiteral("'%1' ist keine Zahl (%2)").arg(value, alias);
}

std::optional<bool> Flag(const QString &text)
{
    const QString t = text.trimmed().toLower();
    for (const char16_t *yes : {u"ja", u"j", u"wahr", u"true", u"x", u"1"}) {
        if (t == yes)
            return true;
    }
    for (const char16_t *no : {u"nein", u"n", u"falsch", u"false", u"0"}) {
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
    if (reading.result == NumberReading::Result::TooLarge)
        return TooLarge(value, alias);
    if (reading.result == NumberReading::Result::Ambiguous)
        return QStringLiteral("'%1' ist keine eindeutige Zahl (%2)").arg(value, alias);
    return NotANumber(value, alias);
}

QString NotAllowed(const QString &value, const QString &alias)
{
    return QStringLiteral("'%1' ist als %2 nicht zulässig").arg(value, alias);
}

QString TooLarge(const QString &value, const QString &alias)
{
    return QStringLiteral("'%1' ist zu groß (%2)").arg(value, alias);
}

QString BelowZero(const QString &value, const QString &alias)
{
    return QStringLiteral("'%1' ist kleiner als 0 (%2)").arg(value, alias);
}

QString NegativePrice(const QString &value, const QString &alias)
{
    return BelowZero(value, alias) +
           QStringLiteral(": ein Verkaufspreis ist nie negativ, Leergut wird mit positivem Preis als negative "
                          "Buchung angelegt");
}

QString NotAboveZero(const QString &value, const QString &alias)
{
    return QStringLiteral("'%1' ist nicht größer als 0 (%2)").arg(value, alias);
}

} // namespace VyxDataConnector::ImportValues
