/*
 * Pins down how numbers, money, dates and times are turned into German text and read back from it.
 * Tables pair each input with the exact text or value expected, and an empty optional means that
 * the text is refused. The conversions differ on purpose in strictness: some round, some refuse a
 * fraction, and Val takes whatever number the text starts with. Dates without a year are completed
 * from a day passed in, so results do not depend on the clock.
 */
#include <GermanFormat.h>

#include <gtest/gtest.h>

#include <optional>

using namespace GermanFormat;

namespace {

// Gives UTF-8 bytes, which compare with the literals in the tables and print readably when a check
// fails.
std::string str(const QString &s)
{
    return s.toStdString();
}

} // namespace

TEST(GermanFormat, CStrGivesTheShortestGermanText)
{
    // Up to 15 significant digits are kept. 123456789012345 has just 15 and stays plain; one digit
    // more is rounded and written with an exponent. On the small side 0.0001 is still plain and
    // 0.00001 becomes 1E-05, with at least two exponent digits.
    struct Case { double value; const char *expected; };
    const Case cases[] = {
        {19.0, "19"},
        {7.5, "7,5"},
        {-0.25, "-0,25"},
        {0.1 + 0.2, "0,3"},              // 15 significant digits hide the binary tail
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1,23456789012346E+15"},
        {1e16, "1E+16"},
        {0.0001, "0,0001"},
        {0.00001, "1E-05"},
        {0.0, "0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(str(CStr(c.value)), c.expected) << c.value;
    EXPECT_EQ(str(CStr(qint64(-4711))), "-4711");
    // Money drops its trailing zeros: raw 75000 is 7.5000 and reads "7,5".
    EXPECT_EQ(str(CStr(Currency::fromRaw(75000))), "7,5");
    EXPECT_EQ(str(CStr(Currency::fromRaw(-12345))), "-1,2345");
    EXPECT_EQ(str(CStr(Currency::fromRaw(190000))), "19");
    EXPECT_EQ(str(CStr(true)), "Wahr");
}

TEST(GermanFormat, NumberTextIsJudgedAsUnderGermanSettings)
{
    // Points are dropped and the comma is the decimal sign, so "-1.234,56" is -1234.56 and "1.5"
    // is 15. A sign may stand before or after the number, but not on both sides. A number may
    // start with a comma but not with a point. &H reads hexadecimal and &O octal, so "&O17" is 8 +
    // 7 = 15. "1e999" is too large for a double and is refused, not read as infinity.
    struct Case { const char *text; std::optional<double> expected; };
    const Case cases[] = {
        {"7,5", 7.5},
        {" 12 ", 12.0},
        {"-1.234,56", -1234.56},
        {"+5", 5.0},
        {"- 5", -5.0},
        {"5-", -5.0},                    // trailing sign
        {"1.5", 15.0},                   // the point groups thousands, wherever it stands
        {"1.234.567", 1234567.0},
        {",5", 0.5},
        {"5,", 5.0},
        {"1,5E3", 1500.0},
        {"2e-2", 0.02},
        {"&HFF", 255.0},
        {"&O17", 15.0},
        {"4006381333931", 4006381333931.0},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"1,2,3", std::nullopt},
        {"12a", std::nullopt},
        {"401-Pfand", std::nullopt},
        {".5", std::nullopt},
        {"-", std::nullopt},
        {"1e", std::nullopt},
        {"+5-", std::nullopt},
        {"1e999", std::nullopt},
        {"&HXY", std::nullopt},
    };
    for (const Case &c : cases) {
        // Three functions must give one verdict on each text: CDbl yields the value, IsNumeric
        // says whether there is one, and parseDouble matches CDbl.
        const std::optional<double> v = CDbl(QString::fromUtf8(c.text));
        EXPECT_EQ(v, c.expected) << '"' << c.text << '"';
        EXPECT_EQ(IsNumeric(QString::fromUtf8(c.text)), c.expected.has_value()) << '"' << c.text << '"';
        EXPECT_EQ(parseDouble(QString::fromUtf8(c.text)), c.expected);
    }
}

TEST(GermanFormat, WholeNumberAndMoneyConversionsRound)
{
    // Halves go to the even neighbour: 2,5 to 2 but 3,5 to 4. 2147483648 is one past the largest
    // qint32 and gives no value instead of wrapping.
    struct LongCase { const char *text; std::optional<qint32> expected; };
    const LongCase longs[] = {
        {"2,5", 2}, {"3,5", 4}, {"-2,5", -2}, {"2,51", 3},           // half-even as CLng
        {"2.147.483.647", 2147483647}, {"2147483648", std::nullopt}, {"x", std::nullopt},
    };
    for (const LongCase &c : longs)
        EXPECT_EQ(CLng(QString::fromUtf8(c.text)), c.expected) << c.text;

    // Money rounds half-even at the fourth decimal: "1,23455" is 12345.5 raw and becomes 12346,
    // "1,23445" is 12344.5 and becomes 12344.
    struct CurCase { const char *text; std::optional<qint64> raw; };
    const CurCase currencies[] = {
        {"1,23455", 12346}, {"1,23445", 12344}, {"-7,5", -75000}, {"1.234,5", 12345000},
        {"922337203685477", std::nullopt}, {"zehn", std::nullopt},
    };
    for (const CurCase &c : currencies) {
        const std::optional<Currency> v = CCur(QString::fromUtf8(c.text));
        // Stops the test on a mismatch, so that c.raw surely holds a value when it is dereferenced
        // below.
        ASSERT_EQ(v.has_value(), c.raw.has_value()) << c.text;
        if (v) {
            EXPECT_EQ(v->raw(), *c.raw) << c.text;
        }
    }
    EXPECT_EQ(parseCurrency(u"19,99")->raw(), 199900);

    // Unlike CLng, parseInteger does not round: "12,0" is whole and passes, "12,5" is refused.
    struct IntCase { const char *text; std::optional<qint64> expected; };
    const IntCase ints[] = {
        {"1.234", 1234}, {"12,0", 12}, {"-7", -7}, {"12,5", std::nullopt}, {"", std::nullopt},
    };
    for (const IntCase &c : ints)
        EXPECT_EQ(parseInteger(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(GermanFormat, ValReadsADecimalPointAndStopsAtTheFirstOtherCharacter)
{
    // Val has no failure result: a text that does not start with a number gives 0. Here the point
    // is the decimal sign, so "7,5" stops at the comma and yields 7, the opposite of CDbl. Spaces
    // between digits are skipped, which makes " 1 2 3" 123.
    struct Case { const char *text; double expected; };
    const Case cases[] = {
        {"7,5", 7.0}, {"1.5", 1.5}, {" 1 2 3", 123.0}, {"12abc", 12.0}, {"abc", 0.0},
        {"-3.5e2x", -350.0}, {"&H10", 16.0}, {"", 0.0}, {"1.2.3", 1.2},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(GermanFormat, FormatsNumbersAndMoney)
{
    // Rounding uses the decimal form: 2.675 lies slightly below the half in binary, yet gives
    // 2,68. 1.0049999999999999 is the same double as 1.005 and so gives 1,01. 999.995 carries into
    // a fourth digit before the comma, with no point because grouping is off.
    struct Case { double value; int decimals; bool thousands; const char *expected; };
    const Case cases[] = {
        {2.675, 2, false, "2,68"},                 // half away on the decimal form
        {-2.675, 2, false, "-2,68"},
        {1.0049999999999999, 2, false, "1,01"},
        {-1234.5, 2, true, "-1.234,50"},
        {-0.004, 2, false, "0,00"},               // no "-0,00"
        {999.995, 2, false, "1000,00"},
        {1234567.0, 0, true, "1.234.567"},
        {0.5, 0, false, "1"},
        {123.0, 3, false, "123,000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(str(formatNumber(c.value, c.decimals, c.thousands)), c.expected) << c.value;

    EXPECT_EQ(str(formatInteger(-1234567, true)), "-1.234.567");
    EXPECT_EQ(str(formatInteger(999, true)), "999");
    // By default money has two decimals and grouping: raw 12345678 is 1234.5678 and is rounded for
    // display only.
    EXPECT_EQ(str(formatCurrency(Currency::fromRaw(12345678))), "1.234,57");
    EXPECT_EQ(str(formatCurrency(Currency::fromRaw(12345678), 4, false)), "1234,5678");
    // -0.0005 rounds to zero and loses its minus sign, as in the table above.
    EXPECT_EQ(str(formatCurrency(Currency::fromRaw(-5))), "0,00");
    EXPECT_EQ(str(formatCurrency(Currency::fromRaw(-15000), 0)), "-2");
}

TEST(GermanFormat, FormatsNumbersWithTheOldPatterns)
{
    // Patterns are written with a point for decimals and a comma for grouping, while the output
    // uses the German signs. "0" forces a digit and "#" does not, hence ",50" and "5,". Semicolons
    // separate the forms for positive, negative and zero values; the negative form supplies its
    // own marks, so -3 appears as "(3,00)" without a minus. "%" multiplies by 100, and quoted text
    // is copied.
    struct Case { double value; const char *pattern; const char *expected; };
    const Case cases[] = {
        {1.5, "0.00", "1,50"},
        {-1.5, "0.00", "-1,50"},
        {12.3456, "0.0000", "12,3456"},
        {7.0, "0.0", "7,0"},
        {1234.5, "#,##0.00", "1.234,50"},
        {0.5, "#.00", ",50"},
        {5.0, "#.##", "5,"},
        {42.0, "000", "042"},
        {12345.0, "0", "12345"},
        {0.19, "0.0%", "19,0%"},
        {-3.0, "0.00;(0.00)", "(3,00)"},
        {0.0, "0.00;-0.00;\"null\"", "null"},
        {2.5, "0.00 \"€\"", "2,50 €"},
        {1234.5, "Standard", "1.234,50"},
        {1234.5, "Currency", "1.234,50 €"},
        {1500.0, "0.00E+00", "1,50E+03"},
        {19.0, "", "19"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(str(Format(c.value, QString::fromUtf8(c.pattern))), c.expected) << c.pattern;
    EXPECT_EQ(str(Format(Currency::fromRaw(12345), u"0.00")), "1,23");
}

TEST(GermanFormat, FormatsDatesWithTheOldPatterns)
{
    // Day, month, minute and second have one digit, so padded and unpadded patterns give different
    // text.
    const QDateTime at(QDate(2027, 3, 5), QTime(14, 7, 9));
    // Upper and lower case mean the same. "m" is the month unless it follows an hour, while "n" is
    // the minute, so "yyyymmdd_hhnnss" needs no such context.
    struct Case { const char *pattern; const char *expected; };
    const Case cases[] = {
        {"dd.mm.yyyy", "05.03.2027"},
        {"hh:mm:ss", "14:07:09"},
        {"HH:MM", "14:07"},                         // m after h is minutes
        {"HH:MM:SS", "14:07:09"},
        {"YYYYMMDD", "20270305"},
        {"HHMMSS", "140709"},
        {"yyyy-mm-dd", "2027-03-05"},
        {"yyyymmdd_hhnnss", "20270305_140709"},
        {"d.m.yy", "5.3.27"},
        {"dd/mm/yyyy", "05.03.2027"},               // '/' is the date separator
        {"dddd, d. mmmm yyyy", "Freitag, 5. März 2027"},
        {"ddd mmm", "Fr Mrz"},
        {"\"Tag\" d", "Tag 5"},
        {"General Date", "05.03.2027 14:07:09"},
        {"Short Date", "05.03.2027"},
        {"Short Time", "14:07"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(str(Format(at, QString::fromUtf8(c.pattern))), c.expected) << c.pattern;
    EXPECT_EQ(str(Format(QTime(8, 5, 0), u"hh:mm")), "08:05");
    // General Date shows just the part the value has: a time without a day, a date without
    // midnight.
    EXPECT_EQ(str(Format(QTime(8, 5, 0), u"General Date")), "08:05:00");
    EXPECT_EQ(str(Format(QDate(2027, 3, 5), u"General Date")), "05.03.2027");
    EXPECT_EQ(str(formatDateTime(at)), "05.03.2027 14:07:09");
}

TEST(GermanFormat, ParsesWhatUsersTypeForDatesAndTimes)
{
    // A fixed day, from which "5.3." takes its year 2026.
    const QDate today(2026, 7, 1);
    // An invalid QDate marks a text that must be refused. Two-digit years are split between
    // centuries: 27 is 2027, but 30 is 1930. Three-digit years, a day missing from the calendar
    // such as 29.02.2027, and a point after a full date are refused.
    struct Case { const char *text; QDate expected; };
    const Case dates[] = {
        {"5.3.2027", QDate(2027, 3, 5)},
        {" 05.03.27 ", QDate(2027, 3, 5)},
        {"5.3.30", QDate(1930, 3, 5)},
        {"5.3.", QDate(2026, 3, 5)},
        {"5.3", QDate(2026, 3, 5)},
        {"5/3/2027", QDate(2027, 3, 5)},
        {"5-3-2027", QDate(2027, 3, 5)},
        {"2027-03-05", QDate(2027, 3, 5)},
        {"29.02.2028", QDate(2028, 2, 29)},
        {"29.02.2027", QDate()},
        {"5.3.2027.", QDate()},
        {"123.3.2027", QDate()},
        {"5.3.027", QDate()},
        {"5", QDate()},
        {"abc", QDate()},
        {"", QDate()},
    };
    for (const Case &c : dates) {
        // A refused text becomes the invalid date, so one comparison serves both outcomes.
        const std::optional<QDate> d = parseDate(QString::fromUtf8(c.text), today);
        EXPECT_EQ(d.value_or(QDate()), c.expected) << c.text;
    }

    EXPECT_EQ(parseTime(u"14:05"), QTime(14, 5));
    EXPECT_EQ(parseTime(u"14:05:09"), QTime(14, 5, 9));
    // Hours and minutes out of range are refused, not carried over, and so is a trailing colon.
    EXPECT_EQ(parseTime(u"25:00"), std::nullopt);
    EXPECT_EQ(parseTime(u"14:60"), std::nullopt);
    EXPECT_EQ(parseTime(u"14:05:"), std::nullopt);

    EXPECT_EQ(parseDateTime(u"05.03.2027 14:05:09", today), QDateTime(QDate(2027, 3, 5), QTime(14, 5, 9)));
    // A time alone is placed on the day TimeOnlyDay() returns, not on today; a date alone gets
    // midnight.
    EXPECT_EQ(parseDateTime(u"14:05", today), QDateTime(TimeOnlyDay(), QTime(14, 5)));
    EXPECT_EQ(parseDateTime(u"05.03.2027", today), QDateTime(QDate(2027, 3, 5), QTime(0, 0)));
    // Anything left over after the date makes the whole text invalid.
    EXPECT_EQ(parseDateTime(u"05.03.2027 x", today), std::nullopt);
}
