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

// The import reads a number as the German grammar does (points read as commas first): texts
// of digits with a comma take a shorter road, which must give the very same double, and every
// other text the grammar's own answer.
TEST(ImportValuesTest, NumbersReadAsTheGermanGrammarReadsThem)
{
    const char *const texts[] = {
        "0", "-0", "1", "19", "1,5", "0,1", "0,3", "2,14", "11,90", "-12,34", "007,50", "99999,9999",
        "123456789012345", "1234567890123456", "12345678901234,5", "0,000000000000001", "0,0000000000000001",
        "9007199254740993", "1,", ",5", "1,2,3", " 1", "1 ", "+1", "1-", "1e3", "1.000,50", "1,000.50", "1.5", "",
        "-", "abc", "1,5%"};
    for (const char *literal : texts) {
        const QString text = QString::fromLatin1(literal);
        QString general = text;
        if (general.contains(u'.') && general.contains(u',')) {
            if (general.lastIndexOf(u'.') > general.lastIndexOf(u','))
                general.remove(u',').replace(u'.', u',');
            else
                general.remove(u'.');
        } else {
            general.replace(u'.', u',');
        }
        const std::optional<double> expected = GermanFormat::parseDouble(general);
        const std::optional<double> read = Number(text);
        ASSERT_EQ(read.has_value(), expected.has_value()) << literal;
        if (expected) {
            EXPECT_TRUE(sameBits(*read, *expected)) << literal << ": " << *read << " != " << *expected;
        }
        const std::optional<QString> numberText = NumberText(text);
        ASSERT_EQ(numberText.has_value(), expected.has_value()) << literal;
        if (expected) {
            EXPECT_EQ(numberText->toStdString(), general.toStdString()) << literal;
        }
    }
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
