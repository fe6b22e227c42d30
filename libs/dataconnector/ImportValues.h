#pragma once

#include "vyxdataconnector_export.h"

#include <Currency.h>

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>

namespace VyxDataConnector::ImportValues {

// The one reader of numbers in import and supplier files (the CSV imports and the BNN article
// file), which write their decimals either way. A value with a comma reads the comma as the
// decimal sign and points as digit grouping ("1.234,50"). A value without a comma reads a single
// point followed by one, two or four and more digits as the decimal sign ("2.89", "1.5"); a
// single point followed by exactly three digits ("1.234") is grouping only where the column's
// values write their decimals with a comma and none with a point, and is ambiguous elsewhere;
// several points are grouping ("1.234.567"). Blanks around and one sign, before or after the
// digits, are allowed; grouping must come in threes. Anything else (an exponent, a second
// comma, a point after the comma) is no number.
class VYXDATACONNECTOR_EXPORT NumberColumn
{
public:
    // Learns how one value of the column writes its decimals; every value of the column is
    // learned before the first is read.
    void learn(QStringView value);
    bool decimalComma() const { return m_comma; }
    bool decimalPoint() const { return m_point; }

private:
    bool m_comma = false;
    bool m_point = false;
};

struct NumberReading
{
    enum class Result { Number, Empty, Ambiguous, NotANumber };
    Result result = Result::Empty;
    QString text;   // Number: the value with a decimal comma and no grouping ("1234,5", "-1,00")
    double value = 0;
    bool isNumber() const { return result == Result::Number; }
};

// The value as the column's other values say it is meant; without a column a point before
// exactly three digits stays ambiguous.
VYXDATACONNECTOR_EXPORT NumberReading ReadNumber(QStringView value, const NumberColumn &column = {});
// Why a value is refused as a number of the field named alias: "'<value>' ist keine Zahl
// (<alias>)" or "'<value>' ist keine eindeutige Zahl (<alias>)".
VYXDATACONNECTOR_EXPORT QString NotANumber(const NumberReading &reading, const QString &value, const QString &alias);

// A number text as ReadNumber reads it, with a decimal comma and no grouping. Nothing when the
// text is no number, or ambiguous (the empty text included).
VYXDATACONNECTOR_EXPORT std::optional<QString> NumberText(const QString &value, const NumberColumn &column = {});
// The number the text stands for, read as NumberText reads it.
VYXDATACONNECTOR_EXPORT std::optional<double> Number(const QString &value);
// The amount the text stands for, read as NumberText reads it, rounded half-even to four
// decimals (as CCur).
VYXDATACONNECTOR_EXPORT std::optional<Currency> Amount(const QString &value);

// Blanks (the space character only) removed at both ends.
VYXDATACONNECTOR_EXPORT QString Trimmed(const QString &text);
// The first n characters, never between the halves of a surrogate pair.
VYXDATACONNECTOR_EXPORT QString Cut(const QString &text, int n);

// An optional sign followed by decimal digits only, inside 32 bits; else nothing.
VYXDATACONNECTOR_EXPORT std::optional<qint32> WholeKey(const QString &trimmed);
// A date under German rules ("31.12.1980"), else nothing.
VYXDATACONNECTOR_EXPORT std::optional<QDate> Date(const QString &text);

// "'<value>' ist keine Zahl (<alias>)" and "'<value>' ist als <alias> nicht zulässig".
VYXDATACONNECTOR_EXPORT QString NotANumber(const QString &value, const QString &alias);
VYXDATACONNECTOR_EXPORT QString NotAllowed(const QString &value, const QString &alias);

} // namespace VyxDataConnector::ImportValues
