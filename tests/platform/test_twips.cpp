#include "platform/twips.h"

#include <gtest/gtest.h>

using namespace vq;

TEST(Twips, RoundToTheNearestPixelHalvesAwayFromZero)
{
    const struct {
        double twips;
        int pixels;
    } cases[] = {
        { 0, 0 }, { 7, 0 }, { 8, 1 }, { 15, 1 }, { 22, 1 }, { 23, 2 }, { 1440, 96 }, // an inch
        { -7, 0 }, { -8, -1 }, { -1485, -99 }, // a template placed left of the window
        { 7.5, 1 }, { 37.5, 3 }, { -37.5, -3 }, // 2.5 pixels go to 3, not to the even 2
    };
    for (const auto& c : cases)
        EXPECT_EQ(twipsToPixels(c.twips), c.pixels) << c.twips;

    // Each part of a rectangle on its own: the width does not follow from the right edge.
    EXPECT_EQ(rectFromTwips(8, 7, 22, 23), QRect(1, 0, 1, 2));
    EXPECT_EQ(twipsToPixels(QRect(-1485, 2160, 1545, 465)), QRect(-99, 144, 103, 31));
}

TEST(Twips, PixelsBackToTwipsComeBackToTheSamePixels)
{
    EXPECT_EQ(pixelsToTwips(96), 1440);
    EXPECT_EQ(pixelsToTwips(0.5), 8);
    EXPECT_EQ(pixelsToTwips(-0.5), -8);
    EXPECT_EQ(pixelsToTwips(10.2), 153);
    EXPECT_EQ(pixelsToTwips(QSize(40, 20)), QSize(600, 300));
    for (int pixels = -50; pixels <= 50; ++pixels)
        EXPECT_EQ(twipsToPixels(pixelsToTwips(pixels + 0.4)), pixels) << pixels;
}
