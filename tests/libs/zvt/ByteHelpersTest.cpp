/*
 * Checks the byte helpers of the ZVT code against small tables of hex texts, which bytes() turns
 * into byte arrays. Failing calls are compared by error number: 6 where a value does not fit its
 * type, 9 where a position or length lies outside the data.
 */
#include <ByteHelpers.h>
#include <TickSource.h>

#include <Error.h>
#include <ErrorNumber.h>

#include "ZvtBytes.h"

#include <gtest/gtest.h>

#include <functional>

using namespace VyxZVTBase::Internal;

using zvttest::bytes;

namespace {

// Turns an amount text into the scaled integer behind Currency, so amounts are compared exactly.
qint64 raw(const char *amount)
{
    return Currency::fromDouble(QByteArray(amount).toDouble(), RoundingMode::Exact).raw();
}

} // namespace

TEST(ByteHelpers, DleIsDoubledAndUndone)
{
    // Each 10h byte is doubled, and the counter grows by the number of bytes added.
    struct Case
    {
        const char *plain;
        const char *doubled;
        qint16 added;
    };
    const Case cases[] = {
        {"121034", "12101034", 1},
        {"1010", "10101010", 2},
        {"06010704000000001010", "060107040000000010101010", 2},
        {"", "", 0},
    };
    for (const Case &c : cases) {
        QByteArray command = bytes(c.plain);
        // Starts at 5 rather than 0 to show that the count is added to the value passed in.
        qint16 counter = 5;
        DoubleDLE(command, counter);
        EXPECT_EQ(command, bytes(c.doubled)) << c.plain;
        EXPECT_EQ(counter, 5 + c.added) << c.plain;
        EXPECT_EQ(UndoubleDLE(command), bytes(c.plain)) << c.plain;
    }
    // A single DLE stays; of three in a row the middle one goes.
    EXPECT_EQ(UndoubleDLE(bytes("10")), bytes("10"));
    EXPECT_EQ(UndoubleDLE(bytes("101010")), bytes("1010"));
}

// The size counts bytes, not digits: two bytes padded to 6 get four zero bytes in front. Longer
// data is left uncut.
TEST(ByteHelpers, PadLeftFillsWithZerosInFront)
{
    QByteArray amount = bytes("2500");
    PadLeft(amount, 6);
    EXPECT_EQ(amount, bytes("000000002500"));
    QByteArray longer = bytes("0102030405060708");
    PadLeft(longer, 6);
    EXPECT_EQ(longer, bytes("0102030405060708"));
    QByteArray empty;
    PadLeft(empty, 2);
    EXPECT_EQ(empty, bytes("0000"));
}

TEST(ByteHelpers, BcdTextsAndAmounts)
{
    // A nibble above 9 is written as its decimal number, so 1F reads "1" and "15", giving "115".
    // The last two digits are cents, hence 1.15.
    struct Case
    {
        const char *bytes;
        const char *text;
        const char *amount;
    };
    const Case cases[] = {
        {"0978", "0978", "9.78"},
        {"1F", "115", "1.15"},
        {"123F", "12315", "123.15"},
        {"000000002500", "000000002500", "25"},
        {"000000012345", "000000012345", "123.45"},
        {"", "", "0"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(BCDToString(bytes(c.bytes)), QString::fromLatin1(c.text)) << c.bytes;
        EXPECT_EQ(BCDToAmount(bytes(c.bytes)).raw(), raw(c.amount)) << c.bytes;
    }
    // Nibbles above 9 may spell more cents than an amount holds.
    EXPECT_EQ(vyxtest::ErrorNumberOf([] { BCDToAmount(bytes("FFFFFFFFFFFF")); }), 6);
}

TEST(ByteHelpers, DigitTextsBecomePackedBcd)
{
    struct Case
    {
        const char *text;
        const char *bytes;
    };
    // An odd number of digits gets a zero in front. A character that is no digit counts as 0 and
    // keeps its place: "1A3" becomes 103 and then 0103.
    const Case cases[] = {{"2500", "2500"}, {"98765", "098765"}, {"7", "07"}, {"1A3", "0103"}, {"", ""},
                          {"0978", "0978"}};
    for (const Case &c : cases)
        EXPECT_EQ(StringToBCD(QString::fromLatin1(c.text)), bytes(c.bytes)) << c.text;
}

TEST(ByteHelpers, TimesCarryIntoTheNextUnit)
{
    // Day zero of OLE dates, on which a time without a date lies.
    const QDate zeroDay(1899, 12, 30);
    struct Case
    {
        const char *bytes;
        QDateTime expected;
    };
    // Units may exceed their range: hour 25 is 1:00 on the next day, and 60 seconds after 23:59 is
    // the next midnight.
    const Case cases[] = {
        {"123456", QDateTime(zeroDay, QTime(12, 34, 56))},
        {"250000", QDateTime(zeroDay.addDays(1), QTime(1, 0))},
        {"235960", QDateTime(zeroDay.addDays(1), QTime(0, 0))},
        {"", QDateTime(zeroDay, QTime(0, 0))},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BCDToTime(bytes(c.bytes)), c.expected) << c.bytes;
}

// The terminal sends month and day only: the year is the one that puts the day nearest to
// the day it is read.
TEST(ByteHelpers, DatesTakeTheYearNearestToToday)
{
    struct Case
    {
        const char *bytes;
        QDate today;
        QDate expected;
    };
    // On 1 January 2027 the text 1231 means the day before, as the coming 31 December is 364 days
    // away. In 2026 February has 28 days, so the 30th lands on 2 March.
    const Case cases[] = {
        {"1231", QDate(2027, 1, 1), QDate(2026, 12, 31)},
        {"0101", QDate(2026, 12, 31), QDate(2027, 1, 1)},
        {"0615", QDate(2026, 3, 10), QDate(2026, 6, 15)},
        {"0230", QDate(2026, 3, 10), QDate(2026, 3, 2)}, // 30 February carries into March
        {"0229", QDate(2028, 2, 20), QDate(2028, 2, 29)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BCDToDate(bytes(c.bytes), c.today), QDateTime(c.expected, QTime(0, 0))) << c.bytes;
}

TEST(ByteHelpers, BytesToNumberReadsBigEndian)
{
    EXPECT_EQ(BytesToNumber(bytes("0100")).raw(), 256 * Currency::Scale);
    EXPECT_EQ(BytesToNumber(bytes("")).raw(), 0);
    // 03h times 256 plus 46h is 768 + 70 = 838.
    EXPECT_EQ(BytesToNumber(bytes("0346")).raw(), 838 * Currency::Scale);
    EXPECT_EQ(vyxtest::ErrorNumberOf([] { BytesToNumber(bytes("FFFFFFFFFFFFFFFF")); }), 6);
}

TEST(ByteHelpers, CutBytesAndVariableFields)
{
    const QByteArray ten = bytes("00010203040506070809");
    // A length of -1 takes the rest and 0 takes nothing. With the last argument true the result
    // ends before the first zero byte.
    EXPECT_EQ(CutBytes(ten, 3, -1, false), bytes("03040506070809"));
    EXPECT_EQ(CutBytes(ten, 2, 2, false), bytes("0203"));
    EXPECT_EQ(CutBytes(ten, 4, 0, false), QByteArray());
    EXPECT_EQ(CutBytes(bytes("410042"), 0, -1, true), bytes("41"));
    EXPECT_EQ(CutBytes(bytes("0041"), 0, -1, true), QByteArray());
    EXPECT_EQ(CutBytes(bytes("4142"), 0, -1, true), bytes("4142"));
    // With ten bytes, start 10 is already outside, and 8 + 3 passes the end.
    EXPECT_EQ(vyxtest::ErrorNumberOf([&] { CutBytes(ten, 10, 1, false); }), 9);
    EXPECT_EQ(vyxtest::ErrorNumberOf([&] { CutBytes(ten, -1, 1, false); }), 9);
    EXPECT_EQ(vyxtest::ErrorNumberOf([&] { CutBytes(ten, 8, 3, false); }), 9);

    // The second argument is the number of length digits, held in the low nibbles: F0 F3 announces
    // 3 bytes. Too few digits or too little data is an error.
    EXPECT_EQ(ReadLLVar(0, 2, bytes("F0F3414243")), bytes("414243"));
    EXPECT_EQ(ReadLLVar(1, 3, bytes("22F0F1F2") + QByteArray(12, 'x')), QByteArray(12, 'x'));
    EXPECT_EQ(ReadLLVar(0, 2, bytes("F0F0")), QByteArray());
    EXPECT_EQ(vyxtest::ErrorNumberOf([] { ReadLLVar(0, 2, bytes("F0F541")); }), 9);
    EXPECT_EQ(vyxtest::ErrorNumberOf([] { ReadLLVar(0, 3, bytes("F0F0")); }), 9);
}

TEST(ByteHelpers, KeyboardDigits)
{
    // Reading stops at 3Ah, so the 9 behind it is dropped. Ending with 3Bh discards what was
    // typed, and without an end mark the digits so far count.
    EXPECT_EQ(DigitBytesToString(bytes("3132333A39"), 0), "123");
    EXPECT_EQ(DigitBytesToString(bytes("353B36"), 0), "");
    EXPECT_EQ(DigitBytesToString(bytes("3132"), 0), "12");
    EXPECT_EQ(DigitBytesToString(bytes("99373A"), 1), "7");
}

TEST(ByteHelpers, ValueListsBecomeBytesOrOverflow)
{
    EXPECT_EQ(VariantsToBytes({0, 16, 255}), bytes("0010FF"));
    EXPECT_EQ(vyxtest::ErrorNumberOf([] { VariantsToBytes({1, 256}); }), 6);
    EXPECT_EQ(vyxtest::ErrorNumberOf([] { VariantsToBytes({-1}); }), 6);
}

TEST(ByteHelpers, DataBeginAfterTheExtendedLength)
{
    // One length byte puts the data at index 3; FFh there means two more length bytes follow,
    // giving 5. The result can lie beyond a short input.
    EXPECT_EQ(DataStart(bytes("040F05")), 3);
    EXPECT_EQ(DataStart(bytes("040FFF0500")), 5);
    EXPECT_EQ(DataStart(bytes("80")), 3);
}

// The ticks are measured modulo 2^32, so a clock passing 80000000h or wrapping past
// FFFFFFFFh still gives the true time since the reset.
TEST(ByteHelpers, ElapsedTicksSurviveTheWrap)
{
    quint32 now = 0;
    VyxZVTBase::SetTickSource([&] { return now; });
    // The first start passes 80000000h. The second wraps: FFFFFF00h + 1F4h leaves F4h, and the
    // difference modulo 2^32 is again 1F4h.
    for (const quint32 start : {0x7FFFFF00u, 0xFFFFFF00u, 0u}) {
        now = start;
        ElapsedTicks(true);
        now += 0x1F4;
        EXPECT_EQ(ElapsedTicks(false), 0x1F4u) << start;
        now += 1000;
        // Reading with false does not reset the start, so the second value includes the first.
        EXPECT_EQ(ElapsedTicks(false), 0x1F4u + 1000) << start;
    }
    // The source refers to the local variable and must be taken out before the test returns.
    VyxZVTBase::SetTickSource({});
}
