/*
 * Parses a search text such as "Preis >= 1,5" into a FindCriteria and tests single values against
 * it. Parsing settles field, operator and literal once, and reads the literal as a number where
 * possible. Matching then tries the kinds of comparison in a fixed order: pattern, number, date
 * and last text in German order. The comparisons other than LIKE end in the same small template,
 * whatever the type.
 */
#include "FindCriteria_p.h"

#include <GermanFormat.h>

#include <QCollator>
#include <QLocale>
#include <QRegularExpression>

namespace platform::ui::Internal {

namespace {

std::optional<double> numberOf(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Criteria are written with a decimal point as well as with the German comma.
    bool ok = false;
    // The reading with a decimal point comes first and wins, so "1.5" is one and a half and does
    // not reach the German parser.
    const double plain = QLocale::c().toDouble(trimmed, &ok);
    if (ok)
        return plain;
    return GermanFormat::parseDouble(trimmed);
}

template<class T>
bool compareWith(FindCriteria::Op op, const T &a, const T &b)
{
    // Built from == and < alone, so one template serves numbers, dates and the sign of a text
    // comparison. Like has no meaning here; Matches handles it before it gets this far.
    switch (op) {
    case FindCriteria::Equal:
        return a == b;
    case FindCriteria::NotEqual:
        return !(a == b);
    case FindCriteria::Less:
        return a < b;
    case FindCriteria::Greater:
        return b < a;
    case FindCriteria::LessEqual:
        return !(b < a);
    case FindCriteria::GreaterEqual:
        return !(a < b);
    case FindCriteria::Like:
        return false;
    }
    return false;
}

QRegularExpression likePattern(const QString &pattern)
{
    QString regex;
    for (const QChar ch : pattern) {
        if (ch == QLatin1Char('%') || ch == QLatin1Char('*'))
            regex += QLatin1String(".*");
        else if (ch == QLatin1Char('_') || ch == QLatin1Char('?'))
            regex += QLatin1Char('.');
        else
            regex += QRegularExpression::escape(QString(ch));
    }
    // The anchors make the pattern cover the whole text: "Mei%" finds "Meier" but not "Herr
    // Meier". A wildcard also runs across line breaks.
    return QRegularExpression(QRegularExpression::anchoredPattern(regex),
                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
}

} // namespace

int CompareText(const QString &a, const QString &b)
{
    // Created once and shared by later calls, as setting up a collator is costly next to a
    // comparison.
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::German, QLocale::Germany));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(a, b);
}

std::optional<FindCriteria> ParseFindCriteria(const QString &criteria)
{
    // The two-character operators stand before < and >, or ">=" would be read as ">" with the
    // value "= 5". A field name with spaces needs brackets: "[Kunden Nr] >= 5" gives the field
    // "Kunden Nr".
    static const QRegularExpression shape(
        QStringLiteral(R"(^\s*(\[[^\]]+\]|[^\s<>=]+)\s*(<>|<=|>=|=|<|>|\bLIKE\b)\s*(.*?)\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = shape.match(criteria);
    if (!match.hasMatch())
        return std::nullopt;
    FindCriteria result;
    result.field = match.captured(1);
    if (result.field.startsWith(QLatin1Char('[')))
        result.field = result.field.mid(1, result.field.size() - 2);
    const QString op = match.captured(2).toUpper();
    static const std::pair<const char *, FindCriteria::Op> ops[] = {
        {"=", FindCriteria::Equal},         {"<>", FindCriteria::NotEqual}, {"<", FindCriteria::Less},
        {">", FindCriteria::Greater},       {"<=", FindCriteria::LessEqual}, {">=", FindCriteria::GreaterEqual},
        {"LIKE", FindCriteria::Like},
    };
    for (const auto &[name, value] : ops) {
        if (op == QLatin1String(name))
            result.op = value;
    }
    const QString value = match.captured(3);
    if (value.size() >= 2 && value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\''))) {
        const QString inner = value.mid(1, value.size() - 2);
        // Inside the literal a quote stands only doubled.
        if (inner.count(QLatin1Char('\'')) != inner.count(QLatin1String("''")) * 2)
            return std::nullopt;
        result.text = QString(inner).replace(QLatin1String("''"), QLatin1String("'"));
        result.quoted = true;
    } else {
        if (value.isEmpty() || value.contains(QLatin1Char('\'')))
            return std::nullopt;
        result.text = value;
        // Text without quotes must read as a number, so "Name = Abc" is no criterion.
        if (!numberOf(value))
            return std::nullopt;
    }
    // Quoted literals get a number too: '12' matches a stored 12 as well as the text "12,0".
    result.number = numberOf(result.text);
    return result;
}

bool Matches(const FindCriteria &criteria, const ado::Variant &value)
{
    // This comes before the operator is looked at, so an empty value does not match <> either.
    if (value.isNull() || value.isEmpty())
        return false;
    if (criteria.op == FindCriteria::Like)
        return likePattern(criteria.text).match(value.toString()).hasMatch();

    if (criteria.number) {
        std::optional<double> number;
        if (value.isNumber())
            number = value.toDouble();
        else if (value.type() == ado::VarType::String)
            number = numberOf(value.toString());
        if (number)
            return compareWith(criteria.op, *number, *criteria.number);
        // A bare number cannot match a value that is not numeric. A quoted one goes on to the date
        // and text comparisons below.
        if (!criteria.quoted)
            return false;
    }
    if (value.type() == ado::VarType::Date) {
        if (const std::optional<QDateTime> when = GermanFormat::parseDateTime(criteria.text))
            return compareWith(criteria.op, value.toDateTime(), *when);
    }
    const int order = CompareText(value.toString(), criteria.text);
    // The order is negative, zero or positive, so comparing it with 0 applies the operator: "Adam"
    // < "Berta" gives a negative order, and Less holds.
    return compareWith(criteria.op, order, 0);
}

} // namespace platform::ui::Internal
