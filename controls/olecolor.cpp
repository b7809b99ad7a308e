#include "controls/olecolor.h"

namespace vq::controls {

namespace {

    // The palette role that stands for each classic system colour index.
    QPalette::ColorRole roleOf(int index)
    {
        switch (index) {
        case 0: // scroll bar
        case 10: // active border
        case 11: // inactive border
        case 15: // button face
            return QPalette::Button;
        case 1: // desktop
        case 4: // menu
            return QPalette::Window;
        case 2: // active caption
        case 13: // highlight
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

} // namespace

OleColor toOleColor(const QColor& c) { return rgbColor(c.red(), c.green(), c.blue()); }

QColor fromOleColor(OleColor c, const QPalette& palette)
{
    if (isSystemColor(c)) {
        QColor s = palette.color(QPalette::Active, roleOf(static_cast<int>(c & 0xFF)));
        s.setAlpha(255);
        return s;
    }
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

} // namespace vq::controls
