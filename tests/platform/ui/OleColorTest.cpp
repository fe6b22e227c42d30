/*
 * Checks the conversion between QColor and OLE colour numbers, both for plain colour values and
 * for system colour indexes, which are looked up in the application palette.
 */
#include <OleColor.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

using namespace platform::ui;

TEST(OleColor, PlainValuesAreBlueGreenRed)
{
    // Red sits in the lowest byte: 0x00D5BCB2 splits into red B2, green BC and blue D5. Each row
    // is converted both ways.
    struct Case
    {
        OleColor ole;
        QColor color;
    };
    const Case cases[] = {
        {0x000000FFu, QColor(255, 0, 0)},
        {0x00FF0000u, QColor(0, 0, 255)},
        {0x00D5BCB2u, QColor(0xB2, 0xBC, 0xD5)},
        {0x00FFFFFFu, QColor(255, 255, 255)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ColorFromOle(c.ole), c.color) << std::hex << c.ole;
        EXPECT_EQ(OleFromColor(c.color), c.ole) << std::hex << c.ole;
    }
    EXPECT_EQ(Rgb(0xB2, 0xBC, 0xD5), 0x00D5BCB2u);
}

TEST(OleColor, SystemIndexesFollowThePalette)
{
    const QPalette palette = QApplication::palette();
    EXPECT_EQ(ColorFromOle(Constants::ColorWindow), palette.color(QPalette::Base));
    EXPECT_EQ(ColorFromOle(Constants::ColorButtonFace), palette.color(QPalette::Button));
    EXPECT_EQ(ColorFromOle(Constants::Color3DHighlight), palette.color(QPalette::Light));
    // A caller holding the colour as a signed 32-bit Long passes the same bits.
    const qint32 signedWindow = qint32(0x80000005u);
    // The cast from negative signed to unsigned keeps the bit pattern, so the value is still
    // recognised as system colour 5, the window background.
    EXPECT_EQ(ColorFromOle(OleColor(signedWindow)), palette.color(QPalette::Base));
}

TEST(OleColor, ValuesThatNameNoColourAreInvalid)
{
    EXPECT_FALSE(ColorFromOle(0x80000063u).isValid()); // no such system colour
    EXPECT_FALSE(ColorFromOle(0x01000000u).isValid()); // bits above the blue byte
    // An invalid colour becomes 0, which is also the number for black, so the way back cannot
    // restore the invalid state.
    EXPECT_EQ(OleFromColor(QColor()), 0u);
}
