/*
 * Pins the conversion between pixels and twips at 96 dpi: 1440 twips to the inch / 96 = 15 per
 * pixel.
 */
#include <Twips.h>

#include <gtest/gtest.h>

using namespace platform::ui;

TEST(Twips, FifteenPerPixelAtTheOffscreenResolution)
{
    ASSERT_DOUBLE_EQ(LogicalDpiX(), 96.0);
    EXPECT_DOUBLE_EQ(TwipsPerPixelX(), 15.0);
    EXPECT_DOUBLE_EQ(TwipsPerPixelY(), 15.0);
    EXPECT_EQ(PixelsToTwipsX(140), 2100);
    EXPECT_EQ(TwipsToPixelsX(2100), 140);
    // Widths that are no whole pixel round to the nearest.
    EXPECT_EQ(TwipsToPixelsX(1007), 67);
    // 1313 / 15 = 87.53 goes up to 88, while 1007 / 15 = 67.13 goes down.
    EXPECT_EQ(TwipsToPixelsY(1313), 88);
    EXPECT_EQ(PixelsToTwips(QSize(10, 20)), QSize(150, 300));
    EXPECT_EQ(ScreenSizeTwips().width() % 15, 0);
}
