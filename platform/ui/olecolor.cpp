#include "platform/ui/olecolor.h"

#include <QGuiApplication>
#include <cmath>

namespace vq {

namespace {

    // The palette role that stands for each classic system colour index.
    QPalette::ColorRole roleOfSystemColor(int index)
    {
        switch (index) {
        case 0: // scroll bar
        case 10: // active border
        case 11: // inactive border
        case 15: // button face
        case 30: // menu bar
            return QPalette::Button;
        case 1: // desktop
        case 4: // menu
            return QPalette::Window;
        case 2: // active caption
        case 13: // highlight
        case 26: // hot light
        case 29: // menu highlight
            return QPalette::Highlight;
        case 3: // inactive caption
            return QPalette::Mid;
        case 5: // window
            return QPalette::Base;
        case 6: // window frame
        case 21: // 3D dark shadow
            return QPalette::Shadow;
        case 7: // menu text
        case 19: // inactive caption text
            return QPalette::WindowText;
        case 8: // window text
            return QPalette::Text;
        case 9: // caption text
        case 14: // highlight text
            return QPalette::HighlightedText;
        case 12: // application workspace
        case 16: // button shadow
            return QPalette::Dark;
        case 17: // grey text
            return QPalette::PlaceholderText;
        case 18: // button text
            return QPalette::ButtonText;
        case 20: // 3D highlight
            return QPalette::Light;
        case 22: // 3D light
            return QPalette::Midlight;
        case 23: // tooltip text
            return QPalette::ToolTipText;
        case 24: // tooltip background
            return QPalette::ToolTipBase;
        default:
            return QPalette::Window;
        }
    }

    // Relative luminance of an sRGB colour (0 black, 1 white).
    double luminance(const QColor& c)
    {
        const auto lineal = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lineal(c.red()) + 0.7152 * lineal(c.green()) + 0.0722 * lineal(c.blue());
    }

    double contrast(const QColor& a, const QColor& b)
    {
        const double la = luminance(a);
        const double lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    }

    // Below this ratio a caption melts into its face. Low on purpose: the
    // designed looks (white on the pale command colours) stay as designed;
    // only captions that can hardly be told from their face change.
    constexpr double kMinimumCaptionContrast = 1.5;

} // namespace

QColor colorFromOle(uint32_t ole, const QPalette& palette)
{
    if (ole & 0x80000000u) {
        QColor s = palette.color(QPalette::Active, roleOfSystemColor(int(ole & 0xFFu)));
        s.setAlpha(255);
        return s;
    }
    return QColor(int(ole & 0xFFu), int((ole >> 8) & 0xFFu), int((ole >> 16) & 0xFFu));
}

QColor colorFromOle(uint32_t ole) { return colorFromOle(ole, QGuiApplication::palette()); }

uint32_t oleFromColor(const QColor& c)
{
    return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

QColor captionColorOn(const QColor& face, const QColor& wanted)
{
    if (wanted.isValid() && contrast(face, wanted) >= kMinimumCaptionContrast)
        return wanted;
    return contrast(face, Qt::black) >= contrast(face, Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace vq
