#pragma once
// Twips (1440 to the inch) to pixels and back. Windows and controls are
// designed in twips and laid out at 96 dots per inch, 15 twips to the pixel,
// whatever the screen reports: Qt scales logical pixels on dense screens, so
// a window keeps its designed layout everywhere, and a measure taken in
// pixels and given in twips comes back to the same pixels.
// Each conversion rounds to the nearest whole unit, halves away from zero:
// 7 twips are 0 pixels, 8 twips are 1, -8 twips are -1, 7.5 twips are 1.
// A rectangle converts its left, top, width and height each on its own.

#include <QRect>
#include <QSize>

namespace vq {

constexpr int kTwipsPerPixel = 15;

int twipsToPixels(double twips);
QRect twipsToPixels(const QRect& twips);
QRect rectFromTwips(int left, int top, int width, int height);

int pixelsToTwips(double pixels);
QSize pixelsToTwips(const QSize& pixels);

} // namespace vq
