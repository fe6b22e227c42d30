#include <Cp850.h>

#include <gtest/gtest.h>

TEST(Cp850, GermanLettersAndSignsOneCharacterPerByte)
{
    // Umlauts and sharp s, a box-drawing character, NUL and the last byte; ASCII unchanged.
    const QByteArray bytes("A\x81\x84\x94\x8E\x99\x9A\xE1\xC4\x9C", 10);
    EXPECT_EQ(Cp850::Decode(bytes), QString::fromUtf8("AüäöÄÖÜß─£"));
    EXPECT_EQ(Cp850::Decode(QByteArray("x\0y\xFF", 4)), QStringView(u"x\u0000y\u00A0", 4).toString());
    EXPECT_EQ(Cp850::Decode(QByteArray("\xD5\x9F")), QStringView(u"\u0131\u0192").toString());
}
