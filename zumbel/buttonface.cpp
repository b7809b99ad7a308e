/*
 * Paints the face of a button, pixel by pixel, into a QImage. PrepareColors turns the colour
 * settings into the plain colours of the current look, and LayoutCaption measures the caption and
 * places it together with the picture; both leave their results in fields. PaintFace only reads
 * those fields, so the first must run again after a change of colours or hover state, and the
 * second after a change of size, caption, font or picture. PaintFace then picks the disabled,
 * pressed or ordinary look and paints from the inside out: background, frames, corners, caption.
 * The picture is given a position but is not drawn here.
 */
#include "zumbel/buttonface.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

namespace zumbel {

namespace {

    // Classic Windows defaults of the system colours 0 to 30, as red, green, blue.
    constexpr std::array<std::array<int, 3>, 31> SystemColours { {
        { 200, 200, 200 }, // 0 scroll bar
        { 0, 0, 0 }, // 1 desktop
        { 153, 180, 209 }, // 2 active caption
        { 191, 205, 219 }, // 3 inactive caption
        { 240, 240, 240 }, // 4 menu
        { 255, 255, 255 }, // 5 window background
        { 100, 100, 100 }, // 6 window frame
        { 0, 0, 0 }, // 7 menu text
        { 0, 0, 0 }, // 8 window text
        { 0, 0, 0 }, // 9 caption text
        { 180, 180, 180 }, // 10 active border
        { 244, 247, 252 }, // 11 inactive border
        { 171, 171, 171 }, // 12 application workspace
        { 0, 120, 215 }, // 13 highlight
        { 255, 255, 255 }, // 14 highlight text
        { 240, 240, 240 }, // 15 button face
        { 160, 160, 160 }, // 16 button shadow
        { 109, 109, 109 }, // 17 grey text
        { 0, 0, 0 }, // 18 button text
        { 0, 0, 0 }, // 19 inactive caption text
        { 255, 255, 255 }, // 20 button highlight
        { 105, 105, 105 }, // 21 3D dark shadow
        { 227, 227, 227 }, // 22 3D light
        { 0, 0, 0 }, // 23 tooltip text
        { 255, 255, 225 }, // 24 tooltip background
        { 0, 0, 0 }, // 25 (none)
        { 0, 102, 204 }, // 26 hot light
        { 185, 209, 234 }, // 27 active caption gradient
        { 215, 228, 242 }, // 28 inactive caption gradient
        { 51, 153, 255 }, // 29 menu highlight
        { 240, 240, 240 }, // 30 menu bar
    } };

    // The high byte 0x80 marks a system colour and the rest is its index: 0x11 is 17, grey text.
    constexpr RgbColor GreyTextSystemColour = 0x80000011;

    // In this table and the two after it, the first eight entries are the positions of a top
    // corner and the last eight those of a bottom corner. Left and right share them, as
    // paintCorners mirrors each position.
    constexpr std::array<RgbColor, 16> HoverCorners { 0xB89669, 0xB38342, 0xB18C5A, 0xC39D69, 0xF3EBDF, 0xB2803E,
        0xF4EDE1, 0xFEFBF7, 0xB18C59, 0xB2803E, 0xB28D5C, 0xC39B64, 0xF3E7D4, 0xB2813E, 0xF2E6D3, 0xFBF0DC };
    constexpr std::array<RgbColor, 16> FocusCorners { 0xDCC6A8, 0xBC9158, 0xDBC4A6, 0xC2933C, 0xF2CA3F, 0xBB9055,
        0xF2CB3F, 0xFADE6A, 0xDAC3A3, 0xBA8E53, 0xDBC4A6, 0xC19139, 0xEBC437, 0xBB9055, 0xEBC338, 0xEDCE59 };
    constexpr std::array<RgbColor, 16> PressedCorners { 0x725A3A, 0x86602E, 0x725734, 0x8A683A, 0xAB9D86, 0x865F2C,
        0xAB9D86, 0xD5CBBA, 0x95774D, 0x8C642E, 0x8E7049, 0x8A642F, 0xD3AC63, 0x88612D, 0xB59255, 0xDCB56D };

    // Corner positions: c0..c7 from the top edge, c8..c15 from the bottom edge
    // (y given as the distance from the bottom row).
    constexpr std::array<std::array<int, 2>, 8> TopCorner { { { 1, 0 }, { 2, 0 }, { 0, 1 }, { 1, 1 }, { 2, 1 },
        { 0, 2 }, { 1, 2 }, { 2, 2 } } };

    // The disabled look's five positions per corner (indices into the table above).
    constexpr std::array<int, 5> DisabledPositions { 0, 1, 2, 3, 5 };
    // Entry n belongs to TopCorner[DisabledPositions[n]]: the last one, n = 4, is position 5, the
    // pixel at (0, 2).
    constexpr std::array<RgbColor, 5> DisabledTop { 0xC4C1BD, 0xB7B4AF, 0xBDBAB6, 0xC6C3C0, 0xB6B3AE };
    constexpr std::array<RgbColor, 5> DisabledBottom { 0xBDBAB5, 0xB6B3AE, 0xBEBBB6, 0xC6C3C0, 0xB6B3AE };

    // Word wrap and mnemonics are also set where LayoutCaption measures; if the two differed, the
    // text would not fit the rectangle computed for it.
    constexpr int TextFlags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;

    // Rounding to the nearest integer, ties to even.
    int roundEven(double v) { return int(std::nearbyint(v)); }

    // Every face is drawn on images of the same resolution, so text is
    // measured on one of them.
    const QImage& measuringDevice()
    {
        static const QImage device(1, 1, QImage::Format_RGB32);
        return device;
    }

    // Removes only the space character, so tabs and line breaks stay, unlike with
    // QString::trimmed. A text of nothing but spaces comes out empty, which PlaceImage takes as no
    // caption.
    QString trimBlanks(const QString& s)
    {
        qsizetype from = 0;
        qsizetype to = s.size();
        while (from < to && s[from] == u' ')
            ++from;
        while (to > from && s[to - 1] == u' ')
            --to;
        return s.mid(from, to - from);
    }

} // namespace

// The high byte tells the kind of colour: 0x00 is already plain, 0x02 loses that byte, and 0x80 is
// looked up in SystemColours. For example, 0x8000000D is entry 13, { 0, 120, 215 }, and gives
// 0xD77800, with red in the lowest byte. Any other kind, or an index of 31 or more, gives black.
RgbColor TranslateColor(OleColor colour)
{
    const std::uint32_t kind = colour >> 24;
    if (kind == 0x00)
        return colour;
    if (kind == 0x02) // palette-relative RGB: no palette, plain RGB
        return colour & 0xFFFFFF;
    if (kind == 0x80) {
        const std::uint32_t index = colour & 0xFFFFFF;
        if (index < SystemColours.size()) {
            const auto& c = SystemColours[index];
            return RgbColor(c[0]) | (RgbColor(c[1]) << 8) | (RgbColor(c[2]) << 16);
        }
    }
    return 0;
}

// Adds the same amount to red, green and blue. Each is held within 0 to 255 before they are
// joined, or an overflow would carry into the next channel: a red of 240 shifted by 40 stops at
// 255 and leaves green alone. Only the limit on the side of the shift can be passed, so only that
// one is tested.
RgbColor ShiftColor(RgbColor colour, int amount)
{
    int red = int(colour % 256) + amount;
    int green = int((colour / 256) % 256) + amount;
    int blue = int((colour / 65536) % 256) + amount;
    if (amount > 0) {
        red = std::min(red, 255);
        green = std::min(green, 255);
        blue = std::min(blue, 255);
    } else if (amount < 0) {
        red = std::max(red, 0);
        green = std::max(green, 0);
        blue = std::max(blue, 0);
    }
    return RgbColor(red) + RgbColor(green) * 256 + RgbColor(blue) * 65536;
}

// RgbColor has red in the lowest byte and QRgb has blue there, so the channels are taken apart and
// joined again; qRgb makes the result opaque.
QRgb toQRgb(RgbColor colour) { return qRgb(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)); }

RgbColor fromQRgb(QRgb colour)
{
    // The reverse of toQRgb; the alpha is dropped.
    return RgbColor(qRed(colour)) | (RgbColor(qGreen(colour)) << 8) | (RgbColor(qBlue(colour)) << 16);
}

void ButtonFace::PaintPixel(QImage& surface, int x, int y, RgbColor colour)
{
    // Points off the image are ignored, so the corner patterns can be painted on a face smaller
    // than they are.
    if (x < 0 || y < 0 || x >= surface.width() || y >= surface.height())
        return;
    // Writes the row as 32-bit pixels, so the surface must have a 32-bit format such as
    // Format_RGB32.
    reinterpret_cast<QRgb*>(surface.scanLine(y))[x] = toQRgb(colour);
}

void ButtonFace::PaintRect(QImage& surface, int left, int top, int width, int height, RgbColor colour, bool frameOnly)
{
    // right and bottom are the first column and row outside: left 2 and width 4 paint columns 2 to
    // 5. A zero or negative size paints nothing, which covers faces too small for their inner
    // areas.
    const int right = left + width;
    const int bottom = top + height;
    if (right <= left || bottom <= top)
        return;
    const QRgb c = toQRgb(colour);
    // Paints columns x0 up to but not including x1, cut to the image, so callers may pass
    // rectangles that go past its edges.
    auto hline = [&](int y, int x0, int x1) {
        if (y < 0 || y >= surface.height())
            return;
        x0 = std::max(x0, 0);
        x1 = std::min(x1, surface.width());
        QRgb* line = reinterpret_cast<QRgb*>(surface.scanLine(y));
        for (int x = x0; x < x1; ++x)
            line[x] = c;
    };
    if (!frameOnly) {
        for (int y = std::max(top, 0); y < std::min(bottom, surface.height()); ++y)
            hline(y, left, right);
        return;
    }
    hline(top, left, right);
    hline(bottom - 1, left, right);
    // The sides go through PaintPixel, which does the clipping; the corner pixels are painted
    // twice in the same colour.
    for (int y = top; y < bottom; ++y) {
        PaintPixel(surface, left, y, colour);
        PaintPixel(surface, right - 1, y, colour);
    }
}

void ButtonFace::PrepareColors()
{
    // The settings may be system colours; they are resolved here once, and the painting methods
    // work with plain values.
    CaptionColor = TranslateColor(ForeColor);
    PressedCaptionColor = CaptionColor;
    BorderRGB = TranslateColor(BorderColor);
    BackRGB = TranslateColor(BackColor);
    ClickRGB = TranslateColor(SolidClickBackgroundColor);
    if (HoverLook) {
        GradientTop = GradientHiLiteTopColor;
        GradientBottom = GradientHiliteBottomColor;
        OuterFrameColor = 0xB17F3C;
        CornerColors = HoverCorners;
    } else {
        GradientTop = BackRGB;
        // The ordinary gradient ends 16 levels darker than the background: a grey of 240 goes down
        // to 224.
        GradientBottom = ShiftColor(BackRGB, -16);
        OuterFrameColor = 0x707070;
        // Some corner shades are derived from the background so that the rounding blends into any
        // face colour; the others are fixed greys. The order is that of TopCorner, top eight
        // first.
        CornerColors = { 0x939393, 0x777777, 0x898A8A, 0x919191, ShiftColor(BackRGB, -23), 0x757575,
            ShiftColor(BackRGB, -21), ShiftColor(BackRGB, -5), 0x888888, 0x757575, 0x8A8A8A, 0x8F8F8F,
            ShiftColor(BackRGB, -27), 0x757575, ShiftColor(BackRGB, -29), ShiftColor(BackRGB, -19) };
    }
}

void ButtonFace::LayoutCaption()
{
    const int W = FaceWidth;
    const int H = FaceHeight;
    FaceRect r;
    if (PicturePosition == 1) {
        // Keeps room for the picture above the caption; the other branch keeps it on the left. The
        // four values are left, top, right and bottom.
        r = { 2, ImageHeight + 1, W - 2, H - 2 };
    } else {
        // Any position other than above the caption lays out as on its left.
        r = { ImageWidth + 2, 1, W - 2, H - 2 };
    }
    const QFontMetrics metrics(Font, &measuringDevice());
    // The width sets where lines wrap, while the height is made so large that it sets no limit.
    // The max keeps the width from going negative on a face narrower than its picture.
    const QRect measured = metrics.boundingRect(QRect(r.left, r.top, std::max(0, r.right - r.left), 1 << 20),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic, Caption);
    r.right = r.left + measured.width();
    r.bottom = r.top + measured.height();
    // The rectangle still starts after the picture's room, so centring it centres picture and
    // caption together. With W = 100, a picture 16 wide on the left and a text 40 wide, it runs
    // from 18 to 58, dx is 21 and the caption ends up at 39 to 79.
    const int dx = (W - r.right) / 2;
    const int dy = (H - r.bottom) / 2;
    CaptionRect = { r.left + dx, r.top + dy, r.right + dx, r.bottom + dy };
    // The pressed caption is the same rectangle moved right and down by MouseDownOffset, with no
    // new measuring.
    PressedCaptionRect = { CaptionRect.left + MouseDownOffset, CaptionRect.top + MouseDownOffset,
        CaptionRect.right + MouseDownOffset, CaptionRect.bottom + MouseDownOffset };
    // Must come last, because the picture is placed from the finished CaptionRect.
    PlaceImage();
}

void ButtonFace::PlaceImage()
{
    const int W = FaceWidth;
    const int H = FaceHeight;
    // With no visible caption the picture is centred on the whole face, whatever PicturePosition
    // says.
    if (trimBlanks(Caption).isEmpty()) {
        ImageLeft = (W - ImageWidth) / 2;
        ImageTop = (H - ImageHeight) / 2;
    } else if (PicturePosition == 1) {
        ImageLeft = (W - ImageWidth) / 2;
        ImageTop = CaptionRect.top - ImageHeight - 2;
    } else {
        // Leaves 3 pixels between picture and text; the picture above the caption leaves 2. In the
        // example of LayoutCaption, the caption at 39 and a width of 16 put the picture at 20.
        ImageLeft = CaptionRect.left - ImageWidth - 3;
        ImageTop = (H - ImageHeight) / 2;
    }
}

void ButtonFace::paintGradient(QImage& surface, RgbColor top, RgbColor bottom) const
{
    const int W = FaceWidth;
    const int H = FaceHeight;
    // The shade darkens by 25 levels over half the height, in bands about a sixth of that half
    // high. With H = 48, half is 24, a band is 4 rows, and the band at y = 22 is 23 levels darker
    // than top.
    const float half = float(H) / 2.0f;
    const float k = 25.0f / half;
    const float s = half / 6.0f;
    // At least 1, or the loops would never advance on a low face: H = 6 gives s = 0.5, which
    // rounds to 0.
    const int step = std::max(1, roundEven(s));
    const int halfRounded = roundEven(half);
    // Each band reaches below the start of the next one, which paints over the excess, so the
    // bands must go from top to bottom. What the last ones spill into the bottom row is covered by
    // the frame PaintFace draws later.
    for (int y = 2; y <= halfRounded; y += step)
        PaintRect(surface, 2, y, W - 4, roundEven(double(s) + y), ShiftColor(top, -roundEven(double(k) * y)), false);
    // The lower half starts from the other colour, but its shift still grows with y from the top
    // of the face: with H = 48 it begins 25 levels darker than bottom.
    for (int y = halfRounded; y <= H - 3; y += step)
        PaintRect(surface, 2, y, W - 4, roundEven(double(s) + y), ShiftColor(bottom, -roundEven(double(k) * y)), false);
}

void ButtonFace::paintCorners(QImage& surface, const std::array<RgbColor, 16>& colours) const
{
    const int W = FaceWidth;
    const int H = FaceHeight;
    // Each position is measured inwards from its own corner: on a face 100 wide, (2, 0) paints
    // column 2 on the left and column 97 on the right. The bottom corners mirror the rows in the
    // same way and take the second eight colours.
    for (int i = 0; i < 8; ++i)
        PaintPixel(surface, TopCorner[i][0], TopCorner[i][1], colours[i]);
    for (int i = 0; i < 8; ++i)
        PaintPixel(surface, W - 1 - TopCorner[i][0], TopCorner[i][1], colours[i]);
    for (int i = 0; i < 8; ++i)
        PaintPixel(surface, TopCorner[i][0], H - 1 - TopCorner[i][1], colours[8 + i]);
    for (int i = 0; i < 8; ++i)
        PaintPixel(surface, W - 1 - TopCorner[i][0], H - 1 - TopCorner[i][1], colours[8 + i]);
}

void ButtonFace::paintOutermostCorners(QImage& surface, RgbColor colour) const
{
    const int W = FaceWidth;
    const int H = FaceHeight;
    // The four extreme pixels are not in TopCorner; callers give them a shade of the border
    // colour, which cuts the point off the square frame.
    PaintPixel(surface, 0, 0, colour);
    PaintPixel(surface, W - 1, 0, colour);
    PaintPixel(surface, 0, H - 1, colour);
    PaintPixel(surface, W - 1, H - 1, colour);
}

void ButtonFace::drawText(QImage& surface, const FaceRect& r, RgbColor colour) const
{
    if (Caption.isEmpty())
        return;
    // The painter ends with this call, so the image is free again for the direct pixel writes of
    // the other methods.
    QPainter painter(&surface);
    painter.setFont(Font);
    painter.setPen(QColor::fromRgb(toQRgb(colour)));
    painter.drawText(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), TextFlags, Caption);
}

void ButtonFace::DrawCaptionEffect(QImage& surface, const FaceRect& r) const
{
    if (CaptionEffect <= 0)
        return;
    const bool engraved = CaptionEffect == 2;
    // Draws shifted copies of the text under the real one. Effect 1 puts a darker copy below right
    // and a lighter one above left, which looks raised; effect 2 swaps the shades and looks
    // engraved; from 3 on only the dark copy below right remains, as a shadow.
    drawText(
        surface, { r.left + 1, r.top + 1, r.right + 1, r.bottom + 1 }, ShiftColor(GradientTop, engraved ? 40 : -40));
    if (CaptionEffect < 3)
        drawText(surface, { r.left - 1, r.top - 1, r.right - 1, r.bottom - 1 },
            ShiftColor(GradientTop, engraved ? -40 : 40));
}

void ButtonFace::DrawCaption(QImage& surface, CaptionLook look) const
{
    switch (look) {
    case CaptionLook::Normal:
        // The effect goes first, since the caption has to lie over its shifted copies. The
        // disabled look has no effect, only grey text at the unpressed place.
        DrawCaptionEffect(surface, CaptionRect);
        drawText(surface, CaptionRect, CaptionColor);
        break;
    case CaptionLook::Pressed:
        DrawCaptionEffect(surface, PressedCaptionRect);
        drawText(surface, PressedCaptionRect, PressedCaptionColor);
        break;
    case CaptionLook::Disabled:
        drawText(surface, CaptionRect, TranslateColor(GreyTextSystemColour));
        break;
    }
}

void ButtonFace::PaintFace(QImage& surface) const
{
    const int W = FaceWidth;
    const int H = FaceHeight;
    if (surface.isNull())
        return;

    // Disabled comes before everything else, so pressed, hover and focus make no difference to it.
    if (!Enabled) {
        surface.fill(toQRgb(BackRGB));
        PaintRect(surface, 0, 0, W, H, 0xB5B2AD, true);
        paintOutermostCorners(surface, BorderRGB);
        // These positions lie on the frame or just inside it, so they are painted after it;
        // otherwise the frame would wipe out the rounding.
        for (int n = 0; n < 5; ++n) {
            const int x = TopCorner[DisabledPositions[n]][0];
            const int y = TopCorner[DisabledPositions[n]][1];
            PaintPixel(surface, x, y, DisabledTop[n]);
            PaintPixel(surface, W - 1 - x, y, DisabledTop[n]);
        }
        for (int n = 0; n < 5; ++n) {
            const int x = TopCorner[DisabledPositions[n]][0];
            const int y = H - 1 - TopCorner[DisabledPositions[n]][1];
            PaintPixel(surface, x, y, DisabledBottom[n]);
            PaintPixel(surface, W - 1 - x, y, DisabledBottom[n]);
        }
        DrawCaption(surface, CaptionLook::Disabled);
        return;
    }

    // Without GradientClickActionColorChange a pressed button falls through to the ordinary look,
    // and its caption does not move.
    if (PressedLook && GradientClickActionColorChange) {
        if (GradientBackground)
            paintGradient(surface, GradientClickTopColor, GradientClickBottomColor);
        else
            PaintRect(surface, 1, 1, W - 2, H - 2, ClickRGB, false);
        // This inner frame starts at (1, 1) and reaches the last column and row, where the outer
        // frame then covers it. What remains visible is its top and left line, so the two must
        // stay in this order.
        PaintRect(surface, 1, 1, W - 1, H - 1, 0xBAB09E, true);
        PaintRect(surface, 0, 0, W, H, 0x8B622C, true);
        paintOutermostCorners(surface, ShiftColor(BorderRGB, -43));
        paintCorners(surface, PressedCorners);
        DrawCaption(surface, CaptionLook::Pressed);
        return;
    }

    if (GradientBackground)
        paintGradient(surface, GradientTop, GradientBottom);
    else
        PaintRect(surface, 1, 1, W - 2, H - 2, BackRGB, false);
    const bool focusLook = HasFocus && ShowFocusRect;
    // Hover wins over focus, and the focus look also needs ShowFocusRect.
    if (HoverLook) {
        PaintRect(surface, 1, 1, W - 1, H - 1, BackRGB, true);
        PaintRect(surface, 0, 0, W, H, OuterFrameColor, true);
    } else if (focusLook) {
        PaintRect(surface, 1, 1, W - 1, H - 1, 0xFCD743, true);
        PaintRect(surface, 0, 0, W, H, 0xB17F3C, true);
    } else {
        PaintRect(surface, 1, 1, W - 1, H - 1, BackRGB, true);
        PaintRect(surface, 0, 0, W, H, OuterFrameColor, true);
    }
    paintOutermostCorners(surface, BorderRGB);
    // CornerColors already holds the hover or the plain set, as PrepareColors chose it; only focus
    // without hover replaces it here.
    paintCorners(surface, HoverLook ? CornerColors : (focusLook ? FocusCorners : CornerColors));
    DrawCaption(surface, CaptionLook::Normal);
}

} // namespace zumbel
