#include <GermanFormat.h>
#include <ImportValues.h>

#include <QString>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

using namespace VyxDataConnector::ImportValues;

// The same double, to the bit (the sign of a zero included).
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

// The one number reader of the CSV and BNN imports, over the spellings both meet: a comma is
// the decimal sign; without a comma a point before one or two digits is one too; a point before
// exactly three digits is grouping where the column's other values write decimal commas (and
// none a decimal point), the decimal sign where they write decimal points (and none a comma),
// and is refused as ambiguous elsewhere, never read as another amount. "12,-" is 12,00; price
// columns read a currency beside the amount, percent columns a percent sign after the number.
// The short road for plain texts gives the very same double as the general reading.
TEST(ImportValuesTest, NumbersReadAsTheFileMeansThem)
{
    using R = NumberReading::Result;
    auto learned = [](std::initializer_list<const char *> values) {
        NumberColumn column;
        for (const char *v : values)
            column.learn(QString::fromUtf8(v));
        return column;
    };
    const NumberColumn none;
    const NumberColumn comma = learned({"2,34", "1.234", "7"});
    const NumberColumn point = learned({"2.89", "7"});
    const NumberColumn mixed = learned({"2.89", "2,34"});
    // Columns that write their decimals with points, some of them before three digits.
    const NumberColumn weights = learned({"0.750", "1.500", "2.250", "12.99"});
    const NumberColumn quantities = learned({"1", "0.5", "1.250"});
    // The units a column's values carry do not hide their decimal sign.
    const NumberColumn euros = learned({"2,00 \u20AC", "1.500"});
    ASSERT_TRUE(comma.decimalComma() && !comma.decimalPoint());
    ASSERT_TRUE(point.decimalPoint() && !point.decimalComma());
    ASSERT_TRUE(weights.decimalPoint() && !weights.decimalComma());
    ASSERT_TRUE(quantities.decimalPoint() && !quantities.decimalComma());
    ASSERT_TRUE(euros.decimalComma() && !euros.decimalPoint());
    constexpr Unit none_ = Unit::None;
    constexpr Unit price = Unit::Currency;
    constexpr Unit percent = Unit::Percent;

    struct Case
    {
        const char *value;
        const NumberColumn *column;
        R result;
        const char *text;   // Number: the text with a decimal comma and no grouping
        Unit unit = Unit::None;
    };
    const Case cases[] = {
        {"2.89", &none, R::Number, "2,89"},
        {"2,89", &none, R::Number, "2,89"},
        {"12.90", &comma, R::Number, "12,90"},
        {"1.5", &none, R::Number, "1,5"},
        {"1.2345", &none, R::Number, "1,2345"},
        {"1.234,50", &none, R::Number, "1234,50"},
        {"1.234.567", &none, R::Number, "1234567"},
        {"1.234.567,8", &none, R::Number, "1234567,8"},
        {"1.234", &comma, R::Number, "1234"},
        {"-1.234", &comma, R::Number, "-1234"},
        {"1.234", &none, R::Ambiguous, ""},
        {"1.234", &point, R::Number, "1,234"},
        {"1.500", &weights, R::Number, "1,500"},
        {"2.250", &weights, R::Number, "2,250"},
        {"0.750", &weights, R::Number, "0,750"},
        {"1.250", &quantities, R::Number, "1,250"},
        {"1.500", &euros, R::Number, "1500"},
        {"1.234", &mixed, R::Ambiguous, ""},
        {"0.125", &comma, R::Number, "0,125"},
        {"1234.567", &comma, R::Number, "1234,567"},
        {"-1,00", &none, R::Number, "-1,00"},
        {"1,00-", &none, R::Number, "-1,00"},
        {"1,50-", &none, R::Number, "-1,50"},
        {"12,-", &none, R::Number, "12,00"},
        {"12,--", &none, R::Number, "12,00"},
        {"-12,-", &none, R::Number, "-12,00"},
        {"1.234,-", &none, R::Number, "1234,00"},
        {",-", &none, R::NotANumber, ""},
        {"12,-5", &none, R::NotANumber, ""},
        {"12.-", &none, R::NotANumber, ""},
        {"2,00 \u20AC", &none, R::Number, "2,00", price},
        {"800,00\u00A0\u20AC", &none, R::Number, "800,00", price},
        {"1.234,50\u00A0\u20AC", &none, R::Number, "1234,50", price},
        {"\u20AC 3,49", &none, R::Number, "3,49", price},
        {"\u20AC3,49", &none, R::Number, "3,49", price},
        {"EUR 3,49", &none, R::Number, "3,49", price},
        {"3,49 EUR", &none, R::Number, "3,49", price},
        {"-2,50 \u20AC", &none, R::Number, "-2,50", price},
        {"12,- \u20AC", &none, R::Number, "12,00", price},
        {"2.89 \u20AC", &none, R::Number, "2,89", price},
        {"1.500 \u20AC", &weights, R::Number, "1,500", price},
        {"1.234 \u20AC", &none, R::Ambiguous, "", price},
        {"\u20AC", &none, R::NotANumber, "", price},
        {"\u20AC 3,49 \u20AC", &none, R::NotANumber, "", price},
        {"2,00 \u20AC", &none, R::NotANumber, "", none_},
        {"2,00 \u20AC", &none, R::NotANumber, "", percent},
        {"10%", &none, R::Number, "10", percent},
        {"12,50 %", &none, R::Number, "12,50", percent},
        {"7.5\u00A0%", &none, R::Number, "7,5", percent},
        {"%", &none, R::NotANumber, "", percent},
        {"% 10", &none, R::NotANumber, "", percent},
        {"10%", &none, R::NotANumber, "", price},
        {"10%", &none, R::NotANumber, "", none_},
        {"+7", &none, R::Number, "7"},
        {" 19 ", &none, R::Number, "19"},
        {",5", &none, R::Number, "0,5"},
        {"1,", &none, R::Number, "1"},
        {"007,50", &none, R::Number, "007,50"},
        {"123456789012345", &none, R::Number, "123456789012345"},
        {"-999999999999999,99", &none, R::Number, "-999999999999999,99"},
        // A preview cell is written the German way: its "1,234" is 1,234.
        {"1,234", &none, R::Number, "1,234"},
        // More than 15 digits before the decimal sign, where a double no longer holds every
        // whole number ("9007199254740993" would read as ...992).
        {"1000000000000000", &none, R::TooLarge, ""},
        {"9007199254740993", &none, R::TooLarge, ""},
        {"12345678901234567", &none, R::TooLarge, ""},
        {"1.000.000.000.000.000", &none, R::TooLarge, ""},
        {"123456789012345678", &none, R::TooLarge, ""},
        {"123456789012345678901234567890", &none, R::TooLarge, ""},
        {"99999999999999999999,00", &none, R::TooLarge, "", price},
        {"", &none, R::Empty, ""},
        {"   ", &none, R::Empty, ""},
        {"abc", &none, R::NotANumber, ""},
        {"-", &none, R::NotANumber, ""},
        {"1,000.50", &none, R::NotANumber, ""},
        {"12.34,5", &none, R::NotANumber, ""},
        {"1.2.3", &none, R::NotANumber, ""},
        {"1,2,3", &none, R::NotANumber, ""},
        {"1.", &none, R::NotANumber, ""},
        {"1e3", &none, R::NotANumber, ""},
        {"1,5%", &none, R::NotANumber, ""},
        {"-1-", &none, R::NotANumber, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        const QString value = QString::fromUtf8(c.value);
        const NumberReading r = ReadNumber(value, *c.column, c.unit);
        EXPECT_EQ(r.result, c.result);
        if (c.result != R::Number)
            continue;
        EXPECT_EQ(r.text.toStdString(), c.text);
        EXPECT_TRUE(sameBits(r.value, *GermanFormat::parseDouble(r.text)));
        if (c.column == &none && c.unit == Unit::None) {
            ASSERT_TRUE(Number(value).has_value());
            EXPECT_TRUE(sameBits(*Number(value), r.value));
            ASSERT_TRUE(NumberText(value).has_value());
            EXPECT_TRUE(sameBits(*GermanFormat::parseDouble(*NumberText(value)), r.value));
        }
    }
    EXPECT_FALSE(NumberText(QStringLiteral("1.234")).has_value());
    EXPECT_EQ(NumberText(QStringLiteral("1.234"), comma), QStringLiteral("1234"));
    // The reasons a record is refused with.
    EXPECT_EQ(NotANumber(ReadNumber(u"1.234"), QStringLiteral("1.234"), QStringLiteral("EK Preis")),
              QStringLiteral("'1.234' ist keine eindeutige Zahl (EK Preis)"));
    EXPECT_EQ(NotANumber(ReadNumber(u"abc"), QStringLiteral("abc"), QStringLiteral("EK Preis")),
              QStringLiteral("'abc' ist keine Zahl (EK Preis)"));
    const QString thirty = QStringLiteral("123456789012345678901234567890");
    EXPECT_EQ(NotANumber(ReadNumber(thirty), thirty, QStringLiteral("Menge")),
              QString::fromUtf8("'%1' ist zu groß (Menge)").arg(thirty));
}

// "1,234" in a file's column is the mirror of "1.234": grouping where the column (or, showing
// nothing itself, the file) writes decimal points and no decimal comma, 1,234 where it writes
// decimal commas and no point, ambiguous where it shows both or neither. The value itself
// teaches nothing, so no reading depends on the order of the rows.
TEST(ImportValuesTest, ACommaBeforeThreeDigitsIsTheMirrorOfThePoint)
{
    using R = NumberReading::Result;
    struct File
    {
        const char *what;
        std::vector<std::array<const char *, 2>> rows;   // a price column and a stock column
        R price;            // "1,234" in the price column
        const char *priceText;
        R stock;            // "1,234" in the stock column, which shows no decimals
        const char *stockText;
    };
    const File files[] = {
        {"decimal points", {{"2.99", "100"}, {"12.50", "12"}}, R::Number, "1234", R::Number, "1234"},
        {"decimal commas", {{"2,99", "100"}, {"12,50", "12"}}, R::Number, "1,234", R::Number, "1,234"},
        {"both", {{"2,99", "100"}, {"12.50", "12"}}, R::Ambiguous, "", R::Ambiguous, ""},
        {"neither", {{"3", "100"}, {"12", "12"}}, R::Ambiguous, "", R::Ambiguous, ""},
    };
    for (const File &f : files) {
        SCOPED_TRACE(f.what);
        NumberColumns columns(2);
        for (const auto &row : f.rows) {
            columns.learn(0, QString::fromUtf8(row[0]));
            columns.learn(1, QString::fromUtf8(row[1]));
        }
        columns.learn(0, u"1,234");
        columns.learn(1, u"1,234");
        const NumberReading price = ReadNumber(u"1,234", columns[0], Unit::Currency);
        EXPECT_EQ(price.result, f.price);
        EXPECT_EQ(price.text.toStdString(), f.priceText);
        const NumberReading stock = ReadNumber(u"1,234", columns[1]);
        EXPECT_EQ(stock.result, f.stock);
        EXPECT_EQ(stock.text.toStdString(), f.stockText);
        // The plain form's short road reads it the same way.
        EXPECT_EQ(NumberText(QStringLiteral("1,234"), columns[1]),
                  f.stock == R::Number ? std::optional<QString>(QString::fromUtf8(f.stockText)) : std::nullopt);
    }
    // Not three digits, or a zero before the comma: always the decimal comma.
    NumberColumns points(1);
    points.learn(0, u"2.99");
    EXPECT_EQ(ReadNumber(u"1,23", points[0]).text, QStringLiteral("1,23"));
    EXPECT_EQ(ReadNumber(u"0,250", points[0]).text, QStringLiteral("0,250"));
    EXPECT_EQ(ReadNumber(u"1234,567", points[0]).text, QStringLiteral("1234,567"));
}

// A column whose values show no decimal sign reads "1.234" as the file's other number columns
// write their decimals; only where the file shows both signs, or none, is it ambiguous. A column
// that shows its own sign keeps it, and no reading depends on the order of the rows.
TEST(ImportValuesTest, AColumnWithoutDecimalsReadsAsItsFileWritesThem)
{
    using R = NumberReading::Result;
    // Columns: 0 a price, 1 a stock without decimals, 2 a weight.
    struct File
    {
        const char *what;
        std::vector<std::array<const char *, 3>> rows;
        R result;          // of "1.234" in the stock column
        const char *text;
    };
    const File files[] = {
        {"decimal commas", {{"1.234,50", "100", "0,5"}, {"2,99 \u20AC", "12", "1"}}, R::Number, "1234"},
        {"decimal points", {{"2.89", "100", "0.5"}, {"12.50", "12", "1"}}, R::Number, "1,234"},
        {"both", {{"2,99", "100", "0.5"}, {"1,50", "12", "1"}}, R::Ambiguous, ""},
        {"neither", {{"3", "100", "1"}, {"12", "12", "2"}}, R::Ambiguous, ""},
        {"grouping alone tells nothing", {{"1.234.567", "100", "1"}, {"12", "12", "2"}}, R::Ambiguous, ""},
    };
    for (const File &f : files) {
        SCOPED_TRACE(f.what);
        NumberColumns forward(3);
        NumberColumns backward(3);
        for (std::size_t i = 0; i < f.rows.size(); ++i) {
            for (std::size_t c = 0; c < 3; ++c) {
                forward.learn(c, QString::fromUtf8(f.rows[i][c]));
                backward.learn(c, QString::fromUtf8(f.rows[f.rows.size() - 1 - i][c]));
            }
        }
        forward.learn(1, u"1.234");
        backward.learn(1, u"1.234");
        for (const NumberColumns *columns : {&forward, &backward}) {
            const NumberReading r = ReadNumber(u"1.234", (*columns)[1]);
            EXPECT_EQ(r.result, f.result);
            EXPECT_EQ(r.text.toStdString(), f.text);
            EXPECT_EQ(ReadNumber(u"1.234", (*columns)[7]).result, f.result) << "a column the file lacks";
        }
    }
    // A column that shows its own decimal sign is read by it, whatever the file's other columns do.
    NumberColumns file(2);
    for (const auto &[column, v] : {std::pair{0, "2,99"}, {0, "1.234,50"}, {1, "0.750"}, {1, "1.500"}})
        file.learn(std::size_t(column), QString::fromLatin1(v));
    EXPECT_EQ(ReadNumber(u"1.500", file[0]).text, QStringLiteral("1500"));
    EXPECT_EQ(ReadNumber(u"1.500", file[1]).text, QStringLiteral("1,500"));

    // In a file of both signs, a column that writes every value with three decimals after a comma
    // ("8,000") reads them so; one whose values all have a point before three digits ("1.000", a
    // German thousand or a decimal) stays ambiguous, as does one that also writes "12".
    NumberColumns both(4);
    for (const auto &[column, v] : {std::pair{0, "2,99"}, {0, "2.49"}, {1, "8,000"}, {1, "12,500"}, {2, "1.000"},
                                    {2, "2.500"}, {3, "8,000"}, {3, "12"}})
        both.learn(std::size_t(column), QString::fromLatin1(v));
    EXPECT_EQ(ReadNumber(u"8,000", both[1]).text, QStringLiteral("8,000"));
    EXPECT_EQ(ReadNumber(u"1.000", both[2]).result, R::Ambiguous);
    EXPECT_EQ(ReadNumber(u"8,000", both[3]).result, R::Ambiguous);
}

TEST(ImportValuesTest, FlagsAndDatesAsSpreadsheetsWriteThem)
{
    for (const char *yes : {"ja", "Ja", "JA", "j", "J", " j ", "wahr", "WAHR", "x", "X", "1", "TRUE", "True"})
        EXPECT_EQ(Flag(QString::fromLatin1(yes)), std::optional<bool>(true)) << yes;
    for (const char *no : {"nein", "Nein", "n", "N", "falsch", "FALSCH", "0", "FALSE", "false"})
        EXPECT_EQ(Flag(QString::fromLatin1(no)), std::optional<bool>(false)) << no;
    for (const char *neither : {"", "jein", "2", "-1", "ok", "y"})
        EXPECT_EQ(Flag(QString::fromLatin1(neither)), std::nullopt) << neither;
    EXPECT_EQ(NotADate(QStringLiteral("32.13.1999"), QStringLiteral("Geburtstag")),
              QStringLiteral("'32.13.1999' ist kein Datum (Geburtstag)"));

    // Dates with the time of day a spreadsheet writes after them; birthdays need their year,
    // and a two-digit year never puts one in the future.
    const QDate today(2026, 12, 19);
    struct Case
    {
        const char *text;
        QDate date;       // Date
        QDate birthday;   // Birthday on 19.12.2026
    };
    const Case cases[] = {
        {"01.05.1980", QDate(1980, 5, 1), QDate(1980, 5, 1)},
        {"01.05.1980 00:00:00", QDate(1980, 5, 1), QDate(1980, 5, 1)},
        {"1.5.1980 14:30", QDate(1980, 5, 1), QDate(1980, 5, 1)},
        {"01.05.1980 25:00", QDate(), QDate()},
        {"01.05.1980 abends", QDate(), QDate()},
        {"5.3.", QDate(today.year(), 3, 5), QDate()},
        {"5.3", QDate(today.year(), 3, 5), QDate()},
        {"19.12.26", QDate(2026, 12, 19), QDate(1926, 12, 19)},
        {"18.12.26", QDate(2026, 12, 18), QDate(2026, 12, 18)},
        {"01.05.80", QDate(1980, 5, 1), QDate(1980, 5, 1)},
        {"01.05.27", QDate(2027, 5, 1), QDate(1927, 5, 1)},
        {"29.02.00", QDate(2000, 2, 29), QDate(2000, 2, 29)},
        {"1980-05-01", QDate(1980, 5, 1), QDate(1980, 5, 1)},
        {"", QDate(), QDate()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(Date(text).value_or(QDate()), c.date);
        EXPECT_EQ(Birthday(text, today).value_or(QDate()), c.birthday);
    }
    // Whole numbers through the one number reader.
    for (const auto &[text, value] : {std::pair{"14", 14}, {" 30 ", 30}, {"1.000", -1}, {"14,5", -1}, {"30.5", -1},
                                      {"14,0", 14}, {"x", -1}, {"40000", -1}})
        EXPECT_EQ(WholeNumber(QString::fromLatin1(text), -32768, 32767).value_or(-1), value) << text;
}

TEST(ImportValuesTest, PlainNumbersTakeTheShortRoadToTheSameDouble)
{
    // Prices and quantities as files carry them, with two to four decimals.
    for (int cents = -20000; cents <= 200000; cents += 7) {
        for (const int decimals : {2, 3, 4}) {
            const QString text = QString::number(std::abs(cents) / 100) + u',' +
                                 QStringLiteral("%1").arg(std::abs(cents) % 100, 2, 10, QLatin1Char('0')) +
                                 QString(decimals - 2, u'7');
            const QString signedText = cents < 0 ? u'-' + text : text;
            const std::optional<double> read = Number(signedText);
            const std::optional<double> expected = GermanFormat::parseDouble(signedText);
            ASSERT_TRUE(read && expected) << signedText.toStdString();
            ASSERT_TRUE(sameBits(*read, *expected)) << signedText.toStdString();
        }
    }
}
