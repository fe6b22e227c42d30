#include <GermanFormat.h>
#include <ImportValues.h>

#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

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
// exactly three digits is grouping only where the column's other values write decimal commas
// (and none a decimal point), and is refused as ambiguous elsewhere, never read as another
// amount. The short road for plain texts gives the very same double as the general reading.
TEST(ImportValuesTest, NumbersReadAsTheFileMeansThem)
{
    using R = NumberReading::Result;
    NumberColumn none;
    NumberColumn comma;
    for (const char *v : {"2,34", "1.234", "7"})
        comma.learn(QString::fromLatin1(v));
    NumberColumn point;
    for (const char *v : {"2.89", "7"})
        point.learn(QString::fromLatin1(v));
    NumberColumn mixed;
    for (const char *v : {"2.89", "2,34"})
        mixed.learn(QString::fromLatin1(v));
    ASSERT_TRUE(comma.decimalComma() && !comma.decimalPoint());
    ASSERT_TRUE(point.decimalPoint() && !point.decimalComma());

    struct Case
    {
        const char *value;
        const NumberColumn *column;
        R result;
        const char *text;   // Number: the text with a decimal comma and no grouping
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
        {"1.234", &point, R::Ambiguous, ""},
        {"1.234", &mixed, R::Ambiguous, ""},
        {"0.125", &comma, R::Number, "0,125"},
        {"1234.567", &comma, R::Number, "1234,567"},
        {"-1,00", &none, R::Number, "-1,00"},
        {"1,00-", &none, R::Number, "-1,00"},
        {"+7", &none, R::Number, "7"},
        {" 19 ", &none, R::Number, "19"},
        {",5", &none, R::Number, "0,5"},
        {"1,", &none, R::Number, "1"},
        {"007,50", &none, R::Number, "007,50"},
        {"9007199254740993", &none, R::Number, "9007199254740993"},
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
        const QString value = QString::fromLatin1(c.value);
        const NumberReading r = ReadNumber(value, *c.column);
        EXPECT_EQ(r.result, c.result);
        if (c.result != R::Number)
            continue;
        EXPECT_EQ(r.text.toStdString(), c.text);
        EXPECT_TRUE(sameBits(r.value, *GermanFormat::parseDouble(r.text)));
        if (c.column == &none) {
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
