#include "ImportValues.h"

#include <GermanFormat.h>

namespace VyxDataConnector::ImportValues {

namespace {

// The text with its decimal separator as a comma and its grouping removed.
QString commaDecimal(const QString &value)
{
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

} // namespace

std::optional<QString> NumberText(const QString &value)
{
    QString text = commaDecimal(value);
    if (!GermanFormat::parseDouble(text))
        return std::nullopt;
    return text;
}

std::optional<double> Number(const QString &value)
{
    return GermanFormat::parseDouble(commaDecimal(value));
}

QString Trimmed(const QString &text)
{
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
