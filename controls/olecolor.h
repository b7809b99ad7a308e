#pragma once
// Colours as the forms and the company file keep them: OLE colour values
// 0x00BBGGRR, or, with the high bit set, a system colour whose low byte is the
// classic system colour index (button face, highlight ...). The conversion is
// the program's one (platform/ui/olecolor.h): system colours are resolved
// through a palette, so they follow the desktop's colours.

#include "platform/ui/olecolor.h"

#include <QColor>
#include <QPalette>
#include <cstdint>

namespace vq::controls {

using OleColor = uint32_t;

namespace syscolor {
    constexpr OleColor Window = 0x80000005;
    constexpr OleColor WindowText = 0x80000008;
    constexpr OleColor Highlight = 0x8000000D;
    constexpr OleColor HighlightText = 0x8000000E;
    constexpr OleColor ButtonFace = 0x8000000F;
    constexpr OleColor ButtonShadow = 0x80000010;
    constexpr OleColor GrayText = 0x80000011;
    constexpr OleColor ButtonText = 0x80000012;
    constexpr OleColor Highlight3D = 0x80000014;
    constexpr OleColor DarkShadow3D = 0x80000015;
    constexpr OleColor Light3D = 0x80000016;
} // namespace syscolor

constexpr bool isSystemColor(OleColor c) { return (c & 0x80000000u) != 0; }
constexpr OleColor rgbColor(int r, int g, int b)
{
    return static_cast<OleColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
// An opaque QColor as an OLE colour value.
inline OleColor toOleColor(const QColor& c) { return oleFromColor(c); }
// The colour an OLE value names; system colours come from the palette's
// active group.
inline QColor fromOleColor(OleColor c, const QPalette& palette) { return colorFromOle(c, palette); }

} // namespace vq::controls
