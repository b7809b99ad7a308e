/*
 * Converts between twips and pixels; the rectangle and size forms pass each number through the
 * scalar ones, so rounding is settled there.
 */
#include "platform/twips.h"

#include <cmath>

namespace vq {

int twipsToPixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

QRect twipsToPixels(const QRect& twips)
{
    // Uses width and height, not right() and bottom(), which QRect places one unit short of the
    // edge.
    return rectFromTwips(twips.left(), twips.top(), twips.width(), twips.height());
}

QRect rectFromTwips(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

int pixelsToTwips(double pixels) { return static_cast<int>(std::lround(pixels * kTwipsPerPixel)); }

QSize pixelsToTwips(const QSize& pixels)
{
    return QSize(pixelsToTwips(pixels.width()), pixelsToTwips(pixels.height()));
}

} // namespace vq
