#include "ImportValues.h"

#include <GermanFormat.h>

namespace VyxDataConnector::ImportValues {

namespace {

// The text with its decimal separator as a comma and its grouping removed.
QString commaDecimal(const QString &value)
{
    if (!value.contains(u'.'))
        return value;
    QString text = value;
    const qsizetype point = text.lastIndexOf(u'.');
    const qsizetype comma = text.lastIndexOf(u',');
    if (point >= 0 && comma >= 0) {
        if (point > comma) {
            text.remove(u',');
            text.replace(u'.', u',');
        } else {
            text.remove(u'.');
        }
    } else {
        text.replace(u'.', u',');
    }
    return text;
}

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

} // namespace

std::optional<QString> NumberText(const QString &value)
{
    if (plainNumber(value))
        return value;
    QString text = commaDecimal(value);
    if (!GermanFormat::parseDouble(text))
        return std::nullopt;
    return text;
}

std::optional<double> Number(const QString &value)
{
    if (const std::optional<double> plain = plainNumber(value))
        return plain;
    return GermanFormat::parseDouble(commaDecimal(value));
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

QString NotAllowed(const QString &value, const QString &alias)
{
    return QStringLiteral("'%1' ist als %2 nicht zulässig").arg(value, alias);
}

} // namespace VyxDataConnector::ImportValues
