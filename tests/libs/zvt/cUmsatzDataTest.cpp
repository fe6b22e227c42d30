/*
 * Checks how end-of-day totals are read from a 06 0F message: helpers build the message from hex
 * text, TransferData walks its fields, and the getters are compared with the numbers put in. The
 * helpers nest: block gives one card's bytes, sevenBlocks joins them, bmp60 puts tag and length in
 * front, and message adds the APDU header. Card n carries n as its count and n * 1000 cents, so a
 * block that lands in the wrong card object shows up in both values.
 */
#include <cUmsatzCardData.h>
#include <cUmsatzData.h>

#include <Error.h>

#include "ZvtBytes.h"

#include <gtest/gtest.h>

using VyxZVTBase::cUmsatzCardData;
using VyxZVTBase::cUmsatzData;

using zvttest::bytes;

namespace {

// A card block: the count, then the turnover in cents as twelve BCD digits.
QByteArray block(int count, const char *cents)
{
    // Seven bytes in all, as two BCD digits share a byte: block(3, "3000") gives 03 00 00 00 00 30
    // 00.
    return QByteArray(1, char(count)) + bytes(QByteArray(cents).rightJustified(12, '0'));
}

// BMP 60 around value, with its three length bytes.
QByteArray bmp60(const QByteArray &value)
{
    // The length is decimal, one digit per byte with F in the high half: 53 bytes become "053" and
    // travel as F0 F5 F3. The value has to stay below 1000 bytes, because rightJustified pads but
    // does not shorten.
    const QByteArray length = QByteArray::number(qlonglong(value.size())).rightJustified(3, '0');
    QByteArray field("\x60", 1);
    for (const char digit : length)
        field += char(0xF0 | (digit - '0'));
    return field + value;
}

QByteArray message(const QByteArray &fields)
{
    return QByteArray("\x06\x0F", 2) + char(fields.size() > 254 ? 0xFF : fields.size()) + fields;
}

qint64 cents(const cUmsatzCardData &card)
{
    // raw() counts in hundredths of a cent: 28000 cents read back as 2800000.
    return card.Betrag().raw() / 100;
}

// The seven card blocks of the standard, each with its own count and turnover.
QByteArray sevenBlocks()
{
    QByteArray blocks;
    for (int card = 1; card <= 7; ++card)
        blocks += block(card, QByteArray::number(card * 1000).constData());
    return blocks;
}

} // namespace

TEST(UmsatzData, AllSevenCardKindsOfAFullBmp60)
{
    // Receipt numbers 1 and 42 take two BCD bytes each; with seven blocks of seven bytes that
    // makes 4 + 49 = 53.
    const QByteArray value = bytes("0001 0042") + sevenBlocks();
    ASSERT_EQ(value.size(), 53);
    cUmsatzData data;
    data.TransferData(message(bytes("04 000000028000 49 0978") + bmp60(value)));
    EXPECT_EQ(data.Gesamt().raw(), 28000 * 100);
    EXPECT_EQ(data.WKZ(), "0978");
    EXPECT_EQ(data.BelegVon(), 1);
    EXPECT_EQ(data.BelegBis(), 42);
    const std::shared_ptr<cUmsatzCardData> cards[] = {data.ECCard(), data.JCB(),  data.MasterCard(), data.Amexco(),
                                                      data.Visa(),   data.Diners(), data.Others()};
    for (int card = 0; card < 7; ++card) {
        EXPECT_EQ(cards[card]->Count(), card + 1) << card;
        EXPECT_EQ(cents(*cards[card]), (card + 1) * 1000) << card;
    }
}

TEST(UmsatzData, ShortBmp60FillsWhatItHolds)
{
    struct Case
    {
        int valueLength;
        int filledCards;
    };
    // A card is filled only when its whole block is there. Block n ends at byte 4 + 7n, so 17
    // bytes still hold one card, 18 hold two and 46 hold six. The receipt numbers are read in each
    // case.
    for (const Case c : {Case {4, 0}, Case {11, 1}, Case {17, 1}, Case {18, 2}, Case {46, 6}}) {
        cUmsatzData data;
        data.TransferData(message(bmp60((bytes("0001 0002") + sevenBlocks()).left(c.valueLength))));
        EXPECT_EQ(data.BelegBis(), 2) << c.valueLength;
        EXPECT_EQ(data.ECCard()->Count(), c.filledCards >= 1 ? 1 : 0) << c.valueLength;
        EXPECT_EQ(data.JCB()->Count(), c.filledCards >= 2 ? 2 : 0) << c.valueLength;
        EXPECT_EQ(data.Diners()->Count(), c.filledCards >= 6 ? 6 : 0) << c.valueLength;
        EXPECT_EQ(data.Others()->Count(), 0) << c.valueLength;
    }
}

TEST(UmsatzData, TheWalkGoesOnBehindBmp60AndStopsAtOtherTags)
{
    cUmsatzData behind;
    behind.TransferData(message(bmp60(bytes("0001 0002")) + bytes("04 000000001500")));
    EXPECT_EQ(behind.Gesamt().raw(), 1500 * 100);

    // Tag 27 ends the walk, so the amount and the BMP 60 behind it stay unread and the totals keep
    // their zeros.
    cUmsatzData resultFirst;
    resultFirst.TransferData(message(bytes("27 00 04 000000001500") + bmp60(bytes("0001 0002"))));
    EXPECT_EQ(resultFirst.Gesamt().raw(), 0);
    EXPECT_EQ(resultFirst.BelegBis(), 0);

    cUmsatzData none;
    none.TransferData(message(bytes("04 000000001500")));
    EXPECT_EQ(none.ECCard()->Count(), 0);
    EXPECT_EQ(none.BelegVon(), 0);
}

TEST(UmsatzData, ACardBlock)
{
    cUmsatzCardData card;
    card.TransferData(bytes("03 000000015000"));
    EXPECT_EQ(card.Count(), 3);
    EXPECT_EQ(card.Betrag().raw(), 15000 * 100);
}

TEST(UmsatzData, TheExtendedLengthIsSkipped)
{
    const QByteArray fields = bytes("04 000000001500") + bmp60(bytes("0001 0002") + sevenBlocks());
    cUmsatzData data;
    // After FF the length follows in two bytes, low byte first. The fields are 7 + 4 + 53 = 64
    // bytes, so 40 00 is written; read as fields, these two bytes would end the walk before the
    // amount.
    data.TransferData(QByteArray("\x06\x0F\xFF", 3) + char(fields.size() & 0xFF) + char(fields.size() >> 8) + fields);
    EXPECT_EQ(data.Gesamt().raw(), 1500 * 100);
    EXPECT_EQ(data.Visa()->Count(), 5);
}

TEST(UmsatzData, ACardObjectSetByTheCallerIsFilled)
{
    cUmsatzData data;
    // The object passed in is filled in place, not replaced, so the caller's pointer sees the
    // count. A card object set to null has its block passed over.
    auto mine = std::make_shared<cUmsatzCardData>();
    data.setVisa(mine);
    data.TransferData(message(bmp60(bytes("0001 0002") + sevenBlocks())));
    EXPECT_EQ(mine->Count(), 5);
    data.setDiners(nullptr);
    EXPECT_NO_THROW(data.TransferData(message(bmp60(bytes("0001 0002") + sevenBlocks()))));
}

TEST(UmsatzData, WhatCannotBeReadFails)
{
    cUmsatzData data;
    EXPECT_THROW(data.TransferData(std::nullopt), platform::Error);
    EXPECT_THROW(data.TransferData(message(bytes("04 000000001500") + bmp60(bytes("0001")))), platform::Error);
    // Nothing is rolled back on failure: the amount stood in front of the BMP 60 that was too
    // short for both receipt numbers, and it stays.
    EXPECT_EQ(data.Gesamt().raw(), 1500 * 100);
    EXPECT_THROW(data.TransferData(message(bytes("60 F0F5 0001"))), platform::Error);
    EXPECT_THROW(data.TransferData(message(bytes("04 0000"))), platform::Error);
}
