/*
 * Checks how Variant takes on a type, converts, compares and crosses over to QVariant. The
 * expected conversions follow German settings: a decimal comma, a day-first date and Wahr for
 * true. Failing conversions go through errorNumberOf, which turns the raised error into its number
 * for comparison. The tests share no state, so they can run in any order.
 */
#include "AdoTestSupport.h"

#include <Error.h>
#include <Errors.h>
#include <Variant.h>

#include <gtest/gtest.h>

#include <functional>

using adotest::errorNumberOf;
using ado::Variant;
using ado::VarType;

namespace {

TEST(Variant, KindsOfConstructedValues)
{
    struct Case
    {
        Variant value;
        VarType type;
    };
    // Two rows are easy to miss: a short widens to Long, so it shares a type with int, and an
    // invalid QDate becomes Null and not Empty or a Date.
    const Case cases[] = {
        {Variant(), VarType::Empty},
        {Variant::null(), VarType::Null},
        {Variant(true), VarType::Boolean},
        {Variant(17), VarType::Long},
        {Variant(qint64(17)), VarType::LongLong},
        {Variant(short(3)), VarType::Long},
        {Variant(2.5), VarType::Double},
        {Variant(Currency::fromRaw(12345)), VarType::Currency},
        {Variant(QDate(2027, 3, 5)), VarType::Date},
        {Variant("Text"), VarType::String},   // a literal must not turn into a Boolean
        {Variant(QDate()), VarType::Null},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.value.type(), c.type) << int(c.type);
}

TEST(Variant, ConvertsLikeTheOldRuntimeUnderGermanSettings)
{
    EXPECT_EQ(Variant("11,90").toDouble(), 11.9);
    EXPECT_EQ(Variant(" 1.234,5 ").toDouble(), 1234.5);
    EXPECT_EQ(Variant(2.5).toInt(), 2);    // half to even, as CLng
    EXPECT_EQ(Variant(3.5).toInt(), 4);
    EXPECT_EQ(Variant(-2.5).toInt(), -2);
    EXPECT_EQ(Variant(true).toInt(), -1);
    EXPECT_EQ(Variant(7.5).toString(), QStringLiteral("7,5"));
    EXPECT_EQ(Variant(19.0).toString(), QStringLiteral("19"));
    EXPECT_EQ(Variant(true).toString(), QStringLiteral("Wahr"));
    EXPECT_EQ(Variant(Currency::fromRaw(75000)).toString(), QStringLiteral("7,5"));
    EXPECT_EQ(Variant(QDate(2027, 3, 5)).toString(), QStringLiteral("05.03.2027"));
    EXPECT_EQ(Variant(QTime(14, 5, 9)).toString(), QStringLiteral("14:05:09"));
    EXPECT_EQ(Variant(QDateTime(QDate(2027, 3, 5), QTime(14, 5, 9))).toString(),
              QStringLiteral("05.03.2027 14:05:09"));
    EXPECT_EQ(Variant("05.03.2027").toDate(), QDate(2027, 3, 5));
    EXPECT_EQ(Variant("2027-03-05 14:05:09").toDateTime(), QDateTime(QDate(2027, 3, 5), QTime(14, 5, 9)));
    EXPECT_EQ(Variant("Wahr").toBool(), true);
    EXPECT_EQ(Variant("0").toBool(), false);
    // Currency counts in ten-thousandths: 1,23456 is 12345.6 of them and rounds to 12346, while
    // 2.0 below gives 20000.
    EXPECT_EQ(Variant("1,23456").toCurrency().raw(), 12346);   // four decimals, half to even
    EXPECT_EQ(Variant(2.0).toCurrency().raw(), 20000);
    EXPECT_EQ(Variant().toInt(), 0);
    EXPECT_EQ(Variant().toString(), QString());
    // The old runtime's date serial.
    EXPECT_EQ(Variant(QDate(1900, 1, 1)).toDouble(), 2.0);
    // Day 0 is 30 December 1899, so 2 is 1 January 1900, and the fraction .5 is half a day, which
    // gives noon.
    EXPECT_EQ(Variant(2.5).toDateTime(), QDateTime(QDate(1900, 1, 1), QTime(12, 0)));
}

TEST(Variant, FailuresCarryTheirNumbers)
{
    struct Case
    {
        const char *what;
        std::function<void()> call;
        long number;
    };
    // Each call is wrapped in a function because it must raise its error inside errorNumberOf, not
    // while the table is built. The value 1 << 40 fits LongLong but not the 32 bits of toInt, and
    // 300 lies above the Byte limit of 255.
    const Case cases[] = {
        {"Null toInt", [] { (void)Variant::null().toInt(); }, ado::ErrorNumber::InvalidUseOfNull},
        {"Null toString", [] { (void)Variant::null().toString(); }, ado::ErrorNumber::InvalidUseOfNull},
        {"Null toDate", [] { (void)Variant::null().toDateTime(); }, ado::ErrorNumber::InvalidUseOfNull},
        {"Null toBool", [] { (void)Variant::null().toBool(); }, ado::ErrorNumber::InvalidUseOfNull},
        {"text to number", [] { (void)Variant("abc").toDouble(); }, ado::ErrorNumber::TypeMismatch},
        {"text to date", [] { (void)Variant("32.13.2020").toDateTime(); }, ado::ErrorNumber::TypeMismatch},
        {"text to Boolean", [] { (void)Variant("vielleicht").toBool(); }, ado::ErrorNumber::TypeMismatch},
        {"beyond 32 bits", [] { (void)Variant(qint64(1) << 40).toInt(); }, ado::ErrorNumber::Overflow},
        {"Byte range", [] { (void)Variant::whole(300, VarType::Byte); }, ado::ErrorNumber::Overflow},
    };
    for (const Case &c : cases)
        EXPECT_EQ(errorNumberOf(c.call), c.number) << c.what;
}

TEST(Variant, EqualityComparesNumbersByValueAndKeepsNullApart)
{
    EXPECT_EQ(Variant(3), Variant(3.0));
    // Raw 30000 is 3.0000, so the numeric type plays no part in equality.
    EXPECT_EQ(Variant(3), Variant(Currency::fromRaw(30000)));
    EXPECT_EQ(Variant::null(), Variant::null());
    EXPECT_FALSE(Variant::null() == Variant(""));
    EXPECT_FALSE(Variant::null() == Variant(0));
    EXPECT_FALSE(Variant("3") == Variant(3));
    EXPECT_FALSE(Variant() == Variant::null());
}

TEST(Variant, QVariantRoundTrip)
{
    // Null and an invalid QVariant stand for each other in both directions.
    EXPECT_FALSE(Variant::null().toQVariant().isValid());
    EXPECT_TRUE(Variant::fromQVariant(QVariant()).isNull());
    EXPECT_EQ(Variant::fromQVariant(QVariant(QDate(2027, 3, 5))), Variant(QDate(2027, 3, 5)));
    EXPECT_EQ(Variant(QTime(8, 30)).toQVariant(), QVariant(QTime(8, 30)));
    EXPECT_EQ(Variant::fromQVariant(QVariant(QStringLiteral("x"))).type(), VarType::String);
}

} // namespace
