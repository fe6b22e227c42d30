#pragma once

#include "vyxdataconnector_export.h"

#include <Currency.h>

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace VyxDataConnector::ImportValues {

// The one reader of numbers in import and supplier files (the CSV imports and the BNN article
// file), which write their decimals either way. A value with a comma reads the comma as the
// decimal sign and points as digit grouping ("1.234,50"); "12,-" is 12,00. A value without a
// comma reads a single point followed by one, two or four and more digits as the decimal sign
// ("2.89", "1.5"); a single point followed by exactly three digits ("1.234") is read as its
// column writes its decimals: grouping where they are commas and none a point, the decimal
// sign where they are points and none a comma, ambiguous elsewhere (see NumberColumns for a
// column whose values show no decimal sign); several points are grouping ("1.234.567"). The
// mirror holds for a single comma before exactly three digits ("1,234") in a file's column:
// grouping where the decimals are points and none a comma, ambiguous where the column (and
// the file) show both or neither; a value of no file (a preview cell) reads it as 1,234. A
// value of more than 15 digits before the decimal sign is refused (TooLarge): up to 15 a double
// holds every whole number exactly. (The money type holds less: see FitsMoney.)
// Blanks around and one sign, before or after the digits, are allowed; grouping must come in
// threes. Anything else (an exponent, a second comma, a point after the comma) is no number.
class VYXDATACONNECTOR_EXPORT NumberColumn
{
public:
    // Learns how one value of the column writes its decimals; every value of the column is
    // learned before the first is read, so that no reading depends on the order of the rows.
    void learn(QStringView value);
    bool decimalComma() const { return m_comma; }
    bool decimalPoint() const { return m_point; }
    // Whether the column is a file's (from NumberColumns): there "1,234" is read as the column
    // writes its decimals too; a column of no file is a preview cell's, written the German way.
    bool ofFile() const { return m_ofFile; }

private:
    friend class NumberColumns;
    bool m_comma = false;
    bool m_point = false;
    bool m_ofFile = false;
    // The forms of the values that show no decimal sign for certain: one sign before exactly
    // three digits ("8,000", "1.500"), and any other number ("12", "2,5").
    bool m_threeAfterComma = false;
    bool m_threeAfterPoint = false;
    bool m_otherForm = false;
};

// The number columns of one file, by column number. Each learns from its own values; in a file
// that writes decimal commas, a column whose values all write a comma before exactly three digits
// ("8,000", "12,500", as a field with three decimals is written) reads the comma as its decimal
// sign, whatever the file's other columns write besides; a column whose values show no decimal
// sign at all otherwise ("100", "1.234", "12") is read as the file's other number columns write
// their decimals: a file with decimal commas and no decimal points groups
// with points ("1.234" is 1234), one with decimal points and no decimal commas reads the point
// as the decimal sign; where the file shows both or neither, "1.234" stays ambiguous.
class VYXDATACONNECTOR_EXPORT NumberColumns
{
public:
    explicit NumberColumns(std::size_t count = 0) : m_columns(count) {}
    void learn(std::size_t column, QStringView value);
    // The column as its values, or where they tell nothing, the file's say it writes its
    // decimals; a column outside the file's reads as the file does.
    NumberColumn operator[](std::size_t column) const;

private:
    std::vector<NumberColumn> m_columns;
    NumberColumn m_file;   // what all columns together show
};

// What may stand beside the numbers of a column: a currency in price columns, before or after
// the amount ("2,00 €", "800,00 €" with a non-breaking space, "€ 3,49", "EUR 3,49"), or a
// percent sign after the number in percent columns ("10%", "12,50 %").
enum class Unit { None, Currency, Percent };

struct NumberReading
{
    enum class Result { Number, Empty, Ambiguous, NotANumber, TooLarge };
    Result result = Result::Empty;
    QString text;   // Number: the value with a decimal comma and no grouping ("1234,5", "-1,00")
    double value = 0;
    bool isNumber() const { return result == Result::Number; }
};

// The value as the column's other values say it is meant, with the unit the column may write;
// without a column a point before exactly three digits stays ambiguous.
VYXDATACONNECTOR_EXPORT NumberReading ReadNumber(QStringView value, const NumberColumn &column = {},
                                                 Unit unit = Unit::None);
// Why a value is refused as a number of the field named alias: "'<value>' ist keine Zahl
// (<alias>)", "'<value>' ist keine eindeutige Zahl (<alias>)" or "'<value>' ist zu groß
// (<alias>)".
VYXDATACONNECTOR_EXPORT QString NotANumber(const NumberReading &reading, const QString &value, const QString &alias);

// A number text as ReadNumber reads it, with a decimal comma and no grouping. Nothing when the
// text is no number, or ambiguous (the empty text included).
VYXDATACONNECTOR_EXPORT std::optional<QString> NumberText(const QString &value, const NumberColumn &column = {},
                                                          Unit unit = Unit::None);
// The number the text stands for, read as NumberText reads it.
VYXDATACONNECTOR_EXPORT std::optional<double> Number(const QString &value);
// The amount the text stands for, read as NumberText reads it, rounded half-even to four
// decimals (as CCur).
VYXDATACONNECTOR_EXPORT std::optional<Currency> Amount(const QString &value);

// A VAT rate written where a file has a code ("7%", "19", "7,0 %"): the rate it stands for when
// that is one of rates (compared at two decimals; rates of 0 or below are none), else nothing.
VYXDATACONNECTOR_EXPORT std::optional<double> CompanyRate(QStringView value, const std::vector<double> &rates);
// Whether a rate written in a rate column ("7", "19 %", "7,0") is one the company has: one of
// rates (as CompanyRate compares them), or 0 (goods without VAT).
VYXDATACONNECTOR_EXPORT bool IsCompanyRate(QStringView value, const std::vector<double> &rates);
// "'<value>' ist kein Steuersatz der Firma (<alias>)".
VYXDATACONNECTOR_EXPORT QString NotACompanyRate(const QString &value, const QString &alias);
// Why a file value that NumberText cannot read is refused where the writer could read it
// otherwise (ambiguous, or beyond 15 whole digits): the reason, quoting the value; nothing for
// a value that is no number at all (the writer refuses it) or one that reads.
VYXDATACONNECTOR_EXPORT std::optional<QString> UnreadableNumber(const QString &value, const NumberColumn &column,
                                                                Unit unit, const QString &alias);
// Whether a number text (NumberText's form) fits the money type (about ±922 337 203 685 477).
VYXDATACONNECTOR_EXPORT bool FitsMoney(const QString &numberText);

// Why a record's VAT code is refused, the field named by where ("Feld 34"): "MwSt-Kennzeichen
// fehlt (<where>)" for a blank one, else "'<value>' ist kein MwSt-Kennzeichen und kein Steuersatz
// der Firma (<where>)".
VYXDATACONNECTOR_EXPORT QString VatCodeRefused(const QString &value, const QString &where);

// Blanks (the space and the no-break spaces, U+00A0 and U+202F) removed at both ends.
VYXDATACONNECTOR_EXPORT QString Trimmed(const QString &text);
// Whether a cell holds nothing but blanks (as Trimmed takes them): no value, which leaves a
// stored one as it is.
VYXDATACONNECTOR_EXPORT bool IsBlank(QStringView text);
// The first n characters, never between the halves of a surrogate pair.
VYXDATACONNECTOR_EXPORT QString Cut(const QString &text, int n);
// A code or key (EAN, order number, unit, account, phone number, customer number) as a
// spreadsheet exports it: trimmed, without the apostrophe before it that marks a text cell
// ("'4006010000012", "'0049 30 1234"). Every import reads its codes and keys through it.
VYXDATACONNECTOR_EXPORT QString CodeText(const QString &value);
// Whether a code is written as a number in scientific form ("4,00601E+12", "4.00601e+012"), as
// a spreadsheet writes a code column it holds as numbers: its digits are lost.
VYXDATACONNECTOR_EXPORT bool IsScientific(QStringView code);
// "<alias> '<value>' ist als Zahl gespeichert: die Spalte als Text exportieren"
VYXDATACONNECTOR_EXPORT QString StoredAsNumber(const QString &value, const QString &alias);

// A key, number or code for a field of n characters, read as CodeText reads it: the code when
// it fits; else throws
// RowRefused with "'<text>' ist länger als <n> Zeichen (<alias>)" (never shortened: shortened,
// it would name another thing).
VYXDATACONNECTOR_EXPORT QString FitCode(const QString &text, int n, const QString &alias);

// A whole-number key as a spreadsheet leaves it (CodeText: " 17", "'1006"): an optional sign
// followed by decimal digits, which may be grouped in threes by points as a number cell shows
// them ("1.007" is 1007: a key has no decimals), inside 32 bits; else nothing.
VYXDATACONNECTOR_EXPORT std::optional<qint32> WholeKey(const QString &trimmed);
// A date under German rules ("31.12.1980"), also with the time of day a spreadsheet writes
// after it ("01.05.1980 00:00:00"), which is left aside; else nothing.
VYXDATACONNECTOR_EXPORT std::optional<QDate> Date(const QString &text);
// A birthday: a date as Date reads it, with its year ("5.3." is none); a two-digit year is the
// last one that puts the day before today ("19.12.26" is 1926 on 19.12.2026).
VYXDATACONNECTOR_EXPORT std::optional<QDate> Birthday(const QString &text, QDate today = QDate::currentDate());
// A whole number from min to max as the number reader reads it ("14", " 30 "); "14,5", "30.5",
// a text and a number outside give nothing.
VYXDATACONNECTOR_EXPORT std::optional<qint32> WholeNumber(const QString &text, qint32 min, qint32 max);
// A yes or no as spreadsheets write it, blanks around and letter case aside: "ja", "j",
// "wahr", "true", "x" and "1" are yes; "nein", "n", "falsch", "false" and "0" are no; else
// nothing.
VYXDATACONNECTOR_EXPORT std::optional<bool> Flag(const QString &text);
// A flag's file value as the imports' previews show it: a number as it stands, a yes or no
// (Flag) as "1" or "0", whenEmpty for an empty or blank value, and any other text as it stands,
// which the import refuses with its field and value.
VYXDATACONNECTOR_EXPORT QString FlagText(const QString &value, const QString &whenEmpty);

// "'<value>' ist keine Zahl (<alias>)", "'<value>' ist kein Datum (<alias>)" and
// "'<value>' ist als <alias> nicht zulässig".
VYXDATACONNECTOR_EXPORT QString NotANumber(const QString &value, const QString &alias);
VYXDATACONNECTOR_EXPORT QString NotADate(const QString &value, const QString &alias);
VYXDATACONNECTOR_EXPORT QString NotAllowed(const QString &value, const QString &alias);
// "'<value>' ist zu groß (<alias>)": a number beyond what its field holds.
VYXDATACONNECTOR_EXPORT QString TooLarge(const QString &value, const QString &alias);
// Why a sale price below 0 is refused: the register takes a price's sign for the direction of
// the sale, and an article that pays money out (empties, a deposit refund) is one booked
// negatively with a price above 0. "'<value>' ist kleiner als 0 (<alias>): ..."
VYXDATACONNECTOR_EXPORT QString NegativePrice(const QString &value, const QString &alias);
// Why a purchase price below 0 is refused: "'<value>' ist kleiner als 0 (<alias>)".
VYXDATACONNECTOR_EXPORT QString BelowZero(const QString &value, const QString &alias);
// Why a quantity of 0 or below is refused (a pack holds something): "'<value>' ist nicht
// größer als 0 (<alias>)".
VYXDATACONNECTOR_EXPORT QString NotAboveZero(const QString &value, const QString &alias);

} // namespace VyxDataConnector::ImportValues
