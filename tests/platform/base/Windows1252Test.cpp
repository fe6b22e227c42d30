#include <Windows1252.h>

#include <gtest/gtest.h>

TEST(Windows1252, BytesAndCharactersBothWays)
{
    struct Case
    {
        const char *bytes;
        char16_t character;
    };
    const Case cases[] = {
        {"A", u'A'},
        {"\xFC", u'ü'},       // Latin-1 half
        {"\xA0", 0x00A0},
        {"\x80", 0x20AC},     // euro sign
        {"\x8A", 0x0160},
        {"\x9F", 0x0178},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.character));
        EXPECT_EQ(Windows1252::Decode(QByteArray(c.bytes)), QString(QChar(c.character)));
        EXPECT_EQ(Windows1252::Encode(QString(QChar(c.character))), QByteArray(c.bytes));
        EXPECT_EQ(Windows1252::EncodeExactly(QString(QChar(c.character))), QByteArray(c.bytes));
    }
}

TEST(Windows1252, WhatTheCodePageLacks)
{
    // The five undefined bytes read as U+FFFD; the control characters of their numbers are
    // written back as those bytes, as Windows does.
    for (const unsigned char byte : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        SCOPED_TRACE(int(byte));
        EXPECT_EQ(Windows1252::Decode(QByteArray(1, char(byte))), QString(QChar(0xFFFD)));
        EXPECT_EQ(Windows1252::Encode(QString(QChar(byte))), QByteArray(1, char(byte)));
        // No reader gets the character back from that byte.
        EXPECT_EQ(Windows1252::EncodeExactly(QString(QChar(byte))), std::nullopt);
    }
    EXPECT_EQ(Windows1252::Encode(u"\u0080\uFFFD\u20AD\u4E2D"), QByteArray("????"));
    EXPECT_EQ(Windows1252::Encode(u"M\u00FCller \u20AC"), QByteArray("M\xFCller \x80"));
    // A text with one character the code page lacks has no exact form; a "?" of its own does.
    EXPECT_EQ(Windows1252::EncodeExactly(u"\u0141ukasz \u017Bak"), std::nullopt);
    EXPECT_EQ(Windows1252::EncodeExactly(u"Wer? \u017D\u00FC"), QByteArray("Wer? \x8E\xFC"));
}
