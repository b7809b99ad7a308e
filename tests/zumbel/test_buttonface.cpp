// The painted face of the image button, checked pixel by pixel.
#include "zumbel/buttonface.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

using namespace zumbel;

namespace {

// Paints button faces into QImages and reads single pixels back to check them. The drawing tests
// fill in a ButtonFace through face() or captionFace(), set its look flags and pass it to paint(),
// which runs layout, colour preparation and painting in the order the face needs. Expected colours
// come from tables of gradient bands and corner pixels, or from ShiftColor applied to the
// background. The layout tests stop after LayoutCaption and compare its rectangles with
// QFontMetrics. Where glyph pixels depend on the font, inkBounds and countColour measure the ink
// instead.
constexpr RgbColor Base = 0xA0B4C8; // red 200, green 180, blue 160

// QImage::pixel answers 0xAARRGGBB, while the constants here are 0xBBGGRR, so the value has to go
// through fromQRgb before it can be compared.
RgbColor at(const QImage& img, int x, int y) { return fromQRgb(img.pixel(x, y)); }

// Composes a face the way the button does: layout, a surface cleared to the
// background colour, colours, then the face.
QImage paint(ButtonFace& f)
{
    // Layout comes first because it fixes the caption rectangle and the image position that the
    // painting then uses.
    f.LayoutCaption();
    QImage surface(f.FaceWidth, f.FaceHeight, QImage::Format_RGB32);
    // The fill stays visible wherever the face paints nothing, such as column 38 of a 40-pixel
    // gradient face, so it must hold the translated background colour and not be left
    // uninitialised.
    surface.fill(toQRgb(TranslateColor(f.BackColor)));
    f.PrepareColors();
    f.PaintFace(surface);
    return surface;
}

// Sets only size, background and border. The tests lean on the defaults of the other fields: an
// enabled face with a gradient, no hover, no focus and not pressed.
ButtonFace face(int w, int h)
{
    ButtonFace f;
    f.FaceWidth = w;
    f.FaceHeight = h;
    f.BackColor = Base;
    f.BorderColor = 0x102030;
    return f;
}

// One horizontal stripe of the gradient: the row it starts on, how far its colour is darkened, and
// whether it starts from the bottom colour instead of the top one. The shifts in the table equal
// top * 50 / height, rounded: row 4 of 30 gives 6.67, so 7, and row 25 gives 41.67, so 42.
struct Band {
    int top;
    int shift;
    bool lower;
};

// The bands of a 30-pixel face: step 2, heights enough to reach the next band.
const std::vector<Band> Bands30 { { 2, 3, false }, { 4, 7, false }, { 6, 10, false }, { 8, 13, false },
    { 10, 17, false }, { 12, 20, false }, { 14, 23, false }, { 15, 25, true }, { 17, 28, true }, { 19, 32, true },
    { 21, 35, true }, { 23, 38, true }, { 25, 42, true }, { 27, 45, true } };

// Finds the colour of row y as the last band that starts at or above it, since a later band covers
// the rest of an earlier one. For y 16 that is the band at 15, so the bottom colour darkened by
// 25.
RgbColor bandColour(const std::vector<Band>& bands, int y, RgbColor top, RgbColor bottom)
{
    // Stays null if y lies above the first band, so callers must start at row 2 or lower down the
    // face. The bands must also be in ascending order of top.
    const Band* band = nullptr;
    for (const Band& b : bands) {
        if (b.top <= y)
            band = &b;
    }
    return ShiftColor(band->lower ? bottom : top, -band->shift);
}

} // namespace

// A carry between channels would show at once here: 0x10FF80 plus 40 keeps green at FF and gives
// 38 and A8 beside it, with nothing spilling from green into blue.
TEST(ColourArithmetic, ShiftClampsEachChannelWithoutWrapping)
{
    struct Case {
        RgbColor in;
        int amount;
        RgbColor out;
    };
    const Case cases[] = {
        { 0x10FF80, 40, 0x38FFA8 }, // green at 255 stays, the others move
        { 0x10FF80, -40, 0x00D758 }, // blue at 16 stops at 0
        { 0xFFFFFF, 40, 0xFFFFFF },
        { 0x000000, -1, 0x000000 },
        { 0x123456, 0, 0x123456 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShiftColor(c.in, c.amount), c.out) << std::hex << c.in << " " << std::dec << c.amount;
}

// A value with the top bit set is an index into the system colours, while a plain value passes
// through. Whatever fits neither form turns black instead of failing.
TEST(ColourArithmetic, TranslatesOleColours)
{
    EXPECT_EQ(TranslateColor(0x00123456), 0x123456u);
    EXPECT_EQ(TranslateColor(0x80000005), 0xFFFFFFu); // window background
    EXPECT_EQ(TranslateColor(0x80000012), 0x000000u); // button text
    EXPECT_EQ(TranslateColor(0x8000000F), 0xF0F0F0u); // button face
    EXPECT_EQ(TranslateColor(0x80000040), 0u); // no such system colour: black
    EXPECT_EQ(TranslateColor(0x01000005), 0u); // not a colour at all: black
}

TEST(FaceGradient, ThirtyPixelFaceHasTheBandsRowByRow)
{
    ButtonFace f = face(40, 30);
    const QImage img = paint(f);
    const RgbColor top = Base;
    // In the normal look the lower half starts 16 darker than the background, here 0x90A4B8,
    // before the shift of each band is taken off.
    const RgbColor bottom = ShiftColor(Base, -16);
    // Row 28 still belongs to the gradient: the last band runs down to the outer frame, with no
    // inner frame at the bottom.
    for (int y = 2; y <= 28; ++y) {
        for (int x : { 3, 20, 36 }) // clear of the corner pixels
            EXPECT_EQ(at(img, x, y), bandColour(Bands30, y, top, bottom)) << "x " << x << " y " << y;
    }
    // The gradient stops two columns short of each side: the column next to
    // the right frame keeps the background.
    EXPECT_EQ(at(img, 38, 15), Base);
    // Inner frame in the background colour (top and left), outer frame grey.
    EXPECT_EQ(at(img, 20, 1), Base);
    EXPECT_EQ(at(img, 1, 15), Base);
    EXPECT_EQ(at(img, 20, 0), 0x707070u);
    EXPECT_EQ(at(img, 20, 29), 0x707070u);
    EXPECT_EQ(at(img, 0, 15), 0x707070u);
    EXPECT_EQ(at(img, 39, 15), 0x707070u);
}

// Both click colours are used as given. The bottom one does not get the extra 16 that the normal
// look takes off its background.
TEST(FaceGradient, PressedLookUsesTheClickColoursAndItsFrames)
{
    ButtonFace f = face(40, 30);
    f.PressedLook = true;
    f.GradientClickTopColor = 0x204060;
    f.GradientClickBottomColor = 0x6080A0;
    const QImage img = paint(f);
    for (int y = 2; y <= 28; ++y)
        EXPECT_EQ(at(img, 20, y), bandColour(Bands30, y, 0x204060, 0x6080A0)) << "y " << y;
    EXPECT_EQ(at(img, 20, 1), 0xBAB09Eu);
    EXPECT_EQ(at(img, 1, 15), 0xBAB09Eu);
    EXPECT_EQ(at(img, 20, 0), 0x8B622Cu);
    EXPECT_EQ(at(img, 39, 15), 0x8B622Cu);
    // The border colour is darkened by 43 with clamping: blue 16 and green 32 stop at 0 and red 48
    // becomes 5, so the corner is 0x000005.
    EXPECT_EQ(at(img, 0, 0), ShiftColor(0x102030, -43));
    EXPECT_EQ(at(img, 39, 29), ShiftColor(0x102030, -43));
}

TEST(FaceGradient, SmallFacesPaintWithoutFailing)
{
    // Six rows: s is 0.5, the step becomes 1; upper bands at 2 and 3, the
    // lower band at 3 runs to the bottom.
    ButtonFace f = face(10, 6);
    const QImage img = paint(f);
    const RgbColor bottom = ShiftColor(Base, -16);
    // The same rule as in the 30-row table gives these shifts: 2 * 50 / 6 is 16.67, so 17, and 3 *
    // 50 / 6 is 25.
    EXPECT_EQ(at(img, 5, 2), ShiftColor(Base, -17));
    EXPECT_EQ(at(img, 5, 3), ShiftColor(bottom, -25));
    EXPECT_EQ(at(img, 5, 4), ShiftColor(bottom, -25));
    // Heights too small for frames and bands must still get through painting. At height 0 the
    // surface is a null QImage, so the painter has to accept that as well.
    for (int h = 0; h <= 5; ++h) {
        ButtonFace tiny = face(8, h);
        const QImage t = paint(tiny);
        EXPECT_EQ(t.height(), h);
    }
}

TEST(FaceBackground, SolidFillsUseBackAndClickColours)
{
    ButtonFace f = face(30, 20);
    f.GradientBackground = false;
    f.SolidClickBackgroundColor = 0x3366CC;
    QImage img = paint(f);
    EXPECT_EQ(at(img, 15, 10), Base);
    // Column 28 is the one next to the right frame. A solid fill reaches it, whereas the gradient
    // leaves it in the background colour.
    EXPECT_EQ(at(img, 28, 10), Base);
    f.PressedLook = true;
    img = paint(f);
    EXPECT_EQ(at(img, 15, 10), 0x3366CCu);
    EXPECT_EQ(at(img, 28, 10), 0x3366CCu);
}

// Each look has 16 colours: entries 0 to 7 for the top corners and 8 to 15 for the bottom ones,
// both in the order of pos. Left and right mirror each other. Entry 4 belongs to position (2, 1),
// so it is expected at (2, 1) and (37, 1), while entry 12 is expected at (2, 28) and (37, 28).
TEST(FaceCorners, EachLookPaintsItsCornerSet)
{
    const int W = 40;
    const int H = 30;
    const int pos[8][2] = { { 1, 0 }, { 2, 0 }, { 0, 1 }, { 1, 1 }, { 2, 1 }, { 0, 2 }, { 1, 2 }, { 2, 2 } };
    struct Look {
        const char* name;
        bool hover, focus, pressed;
        std::array<RgbColor, 16> colours;
        RgbColor outermost;
    };
    // The normal look derives its inner pixels from the background and so follows BackColor; the
    // other three use fixed colours. The hover row also has focus set, which shows that hover
    // takes precedence at the corners too.
    const Look looks[] = {
        { "normal", false, false, false,
            { 0x939393, 0x777777, 0x898A8A, 0x919191, ShiftColor(Base, -23), 0x757575, ShiftColor(Base, -21),
                ShiftColor(Base, -5), 0x888888, 0x757575, 0x8A8A8A, 0x8F8F8F, ShiftColor(Base, -27), 0x757575,
                ShiftColor(Base, -29), ShiftColor(Base, -19) },
            0x102030 },
        { "hover", true, true, false,
            { 0xB89669, 0xB38342, 0xB18C5A, 0xC39D69, 0xF3EBDF, 0xB2803E, 0xF4EDE1, 0xFEFBF7, 0xB18C59, 0xB2803E,
                0xB28D5C, 0xC39B64, 0xF3E7D4, 0xB2813E, 0xF2E6D3, 0xFBF0DC },
            0x102030 },
        { "focus", false, true, false,
            { 0xDCC6A8, 0xBC9158, 0xDBC4A6, 0xC2933C, 0xF2CA3F, 0xBB9055, 0xF2CB3F, 0xFADE6A, 0xDAC3A3, 0xBA8E53,
                0xDBC4A6, 0xC19139, 0xEBC437, 0xBB9055, 0xEBC338, 0xEDCE59 },
            0x102030 },
        { "pressed", false, false, true,
            { 0x725A3A, 0x86602E, 0x725734, 0x8A683A, 0xAB9D86, 0x865F2C, 0xAB9D86, 0xD5CBBA, 0x95774D, 0x8C642E,
                0x8E7049, 0x8A642F, 0xD3AC63, 0x88612D, 0xB59255, 0xDCB56D },
            ShiftColor(0x102030, -43) },
    };
    for (const Look& look : looks) {
        ButtonFace f = face(W, H);
        f.HoverLook = look.hover;
        f.HasFocus = look.focus;
        f.PressedLook = look.pressed;
        const QImage img = paint(f);
        for (int i = 0; i < 8; ++i) {
            const int x = pos[i][0];
            const int y = pos[i][1];
            EXPECT_EQ(at(img, x, y), look.colours[i]) << look.name << " top-left c" << i;
            EXPECT_EQ(at(img, W - 1 - x, y), look.colours[i]) << look.name << " top-right c" << i;
            EXPECT_EQ(at(img, x, H - 1 - y), look.colours[8 + i]) << look.name << " bottom-left c" << 8 + i;
            EXPECT_EQ(at(img, W - 1 - x, H - 1 - y), look.colours[8 + i]) << look.name << " bottom-right c" << 8 + i;
        }
        // The element type is deduced from the first entry, which is why only that one names
        // std::pair.
        for (auto [x, y] : { std::pair { 0, 0 }, { W - 1, 0 }, { 0, H - 1 }, { W - 1, H - 1 } })
            EXPECT_EQ(at(img, x, y), look.outermost) << look.name << " outermost";
    }
}

// One face goes through three looks by flags alone. Each call of paint() prepares the colours
// again, so nothing of the earlier look may remain.
TEST(FaceFrames, HoverWinsOverFocusAndFocusNeedsShowFocusRect)
{
    ButtonFace f = face(40, 30);
    f.HasFocus = true;
    QImage img = paint(f);
    // Focus shows in the inner frame. The outer frame has the same colour for focus and hover, so
    // row 0 alone cannot tell the two apart.
    EXPECT_EQ(at(img, 20, 1), 0xFCD743u);
    EXPECT_EQ(at(img, 20, 0), 0xB17F3Cu);

    f.HoverLook = true;
    img = paint(f);
    EXPECT_EQ(at(img, 20, 1), Base);
    EXPECT_EQ(at(img, 20, 0), 0xB17F3Cu);
    // The hover gradient takes the highlight colours as they stand.
    EXPECT_EQ(at(img, 20, 2), ShiftColor(0xFDF6EA, -3));
    // The bottom highlight colour also goes without the extra 16 of the normal look: row 27 is
    // exactly 45 darker than the given colour.
    EXPECT_EQ(at(img, 20, 27), ShiftColor(0xFDE6BE, -45));

    f.HoverLook = false;
    // HasFocus is still true here, so the grey frame below comes from ShowFocusRect alone.
    f.ShowFocusRect = false;
    img = paint(f);
    EXPECT_EQ(at(img, 20, 1), Base);
    EXPECT_EQ(at(img, 20, 0), 0x707070u);
}

TEST(FaceFrames, PressedWithoutColourChangeKeepsTheNormalLook)
{
    ButtonFace normal = face(40, 30);
    normal.Caption = QStringLiteral("Ok");
    const QImage expected = paint(normal);
    ButtonFace f = face(40, 30);
    f.Caption = QStringLiteral("Ok");
    f.PressedLook = true;
    f.GradientClickActionColorChange = false;
    // Whole images are compared, caption included, so a press must leave every pixel alone when
    // the colour change is switched off.
    EXPECT_EQ(paint(f), expected);
    // ... but the image still moves by the offset.
    f.MouseDownOffset = 3;
    // imageX() and imageY() add the offset when they are called, so the new MouseDownOffset counts
    // without another layout.
    EXPECT_EQ(f.imageX(), f.ImageLeft + 3);
    EXPECT_EQ(f.imageY(), f.ImageTop + 3);
}

TEST(FaceDisabled, BackgroundFrameAndTwentyCornerPixels)
{
    const int W = 40;
    const int H = 30;
    ButtonFace f = face(W, H);
    f.Enabled = false;
    const QImage img = paint(f);
    EXPECT_EQ(at(img, 20, 15), Base); // no gradient
    EXPECT_EQ(at(img, 20, 2), Base);
    EXPECT_EQ(at(img, 20, 0), 0xB5B2ADu);
    EXPECT_EQ(at(img, 0, 15), 0xB5B2ADu);
    EXPECT_EQ(at(img, 20, 1), Base); // no inner frame
    EXPECT_EQ(at(img, 0, 0), 0x102030u);
    EXPECT_EQ(at(img, W - 1, H - 1), 0x102030u);
    // Five positions in each of four corners. They are mirrored as in the other looks, but the top
    // and bottom sets differ in places.
    const int pos[5][2] = { { 1, 0 }, { 2, 0 }, { 0, 1 }, { 1, 1 }, { 0, 2 } };
    const RgbColor top[5] = { 0xC4C1BD, 0xB7B4AF, 0xBDBAB6, 0xC6C3C0, 0xB6B3AE };
    const RgbColor bottom[5] = { 0xBDBAB5, 0xB6B3AE, 0xBEBBB6, 0xC6C3C0, 0xB6B3AE };
    for (int i = 0; i < 5; ++i) {
        const int x = pos[i][0];
        const int y = pos[i][1];
        EXPECT_EQ(at(img, x, y), top[i]) << i;
        EXPECT_EQ(at(img, W - 1 - x, y), top[i]) << i;
        EXPECT_EQ(at(img, x, H - 1 - y), bottom[i]) << i;
        EXPECT_EQ(at(img, W - 1 - x, H - 1 - y), bottom[i]) << i;
    }
    // The inner corner positions of the other looks stay background.
    EXPECT_EQ(at(img, 2, 1), Base);
    EXPECT_EQ(at(img, 2, 2), Base);
}

TEST(CaptionLayout, CentresTheMeasuredCaptionBesideOrBelowTheImage)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    const QImage device(1, 1, QImage::Format_RGB32);
    // Measuring against an image device gives the same resolution as the painted surface; screen
    // metrics could differ and shift the expected rectangles.
    const QFontMetrics metrics(font, &device);
    const int W = 120;
    const int H = 50;
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;

    ButtonFace f = face(W, H);
    f.Font = font;
    f.Caption = QStringLiteral("Cobrar");
    f.ImageWidth = 16;
    f.ImageHeight = 12;
    f.MouseDownOffset = 2;
    f.LayoutCaption();
    // Beside the image the text starts at 18, the image width plus 2, and may use the 100 columns
    // up to 2 short of the right edge. The huge height keeps the measurement from being cut off.
    QRect m = metrics.boundingRect(QRect(18, 1, W - 2 - 18, 1 << 20), flags, f.Caption);
    // The left margin counts as part of the centred block. A caption 50 wide gives dx = (120 - 68)
    // / 2 = 26, so it runs from 44 to 94 and the image starts at 44 - 16 - 3 = 25.
    int dx = (W - (18 + m.width())) / 2;
    int dy = (H - (1 + m.height())) / 2;
    EXPECT_EQ(f.CaptionRect, (FaceRect { 18 + dx, 1 + dy, 18 + m.width() + dx, 1 + m.height() + dy }));
    EXPECT_EQ(f.PressedCaptionRect,
        (FaceRect {
            f.CaptionRect.left + 2, f.CaptionRect.top + 2, f.CaptionRect.right + 2, f.CaptionRect.bottom + 2 }));
    EXPECT_EQ(f.ImageLeft, f.CaptionRect.left - 16 - 3);
    EXPECT_EQ(f.ImageTop, (H - 12) / 2);

    f.PicturePosition = 1;
    f.LayoutCaption();
    // With position 1 the image sits above the text, so the text starts at 13, the image height
    // plus 1, and has the full width less 2 on each side.
    m = metrics.boundingRect(QRect(2, 13, W - 4, 1 << 20), flags, f.Caption);
    dx = (W - (2 + m.width())) / 2;
    dy = (H - (13 + m.height())) / 2;
    EXPECT_EQ(f.CaptionRect, (FaceRect { 2 + dx, 13 + dy, 2 + m.width() + dx, 13 + m.height() + dy }));
    EXPECT_EQ(f.ImageLeft, (W - 16) / 2);
    EXPECT_EQ(f.ImageTop, f.CaptionRect.top - 12 - 2);

    // A caption of blanks centres the image both ways, whatever the position.
    f.Caption = QStringLiteral("   ");
    f.LayoutCaption();
    // PicturePosition is still 1. ImageLeft stays at 52, but ImageTop no longer depends on the
    // caption and becomes 19.
    EXPECT_EQ(f.ImageLeft, (W - 16) / 2);
    EXPECT_EQ(f.ImageTop, (H - 12) / 2);
}

TEST(CaptionLayout, LongCaptionWrapsWithinTheFace)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    ButtonFace f = face(100, 60);
    f.Font = font;
    f.Caption = QStringLiteral("Abrir cajón portamonedas");
    f.LayoutCaption();
    const QImage device(1, 1, QImage::Format_RGB32);
    // More than one line height proves that the caption wrapped. The limit of 96 is the face width
    // less 2 columns on each side.
    EXPECT_GT(f.CaptionRect.bottom - f.CaptionRect.top, QFontMetrics(font, &device).height());
    EXPECT_LE(f.CaptionRect.right - f.CaptionRect.left, 96);
    EXPECT_GE(f.CaptionRect.left, 2);
}

namespace {

// Pixels of the face, inside its frames and corners, that differ from the background.
QRect inkBounds(const QImage& img, RgbColor background)
{
    // Starts as a null rectangle, and uniting that with the first pixel gives just that pixel.
    // Without ink the result stays empty, which callers must check before relying on it.
    QRect bounds;
    for (int y = 3; y < img.height() - 3; ++y) {
        for (int x = 3; x < img.width() - 3; ++x) {
            if (at(img, x, y) != background)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// Scans the whole image, frames and corners included, so it only suits colours that these do not
// use.
int countColour(const QImage& img, RgbColor colour)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x)
            n += at(img, x, y) == colour;
    }
    return n;
}

// The plain background lets inkBounds treat every other colour as ink. It needs a solid fill,
// since the bands of a gradient would all count.
ButtonFace captionFace()
{
    ButtonFace f = face(160, 60);
    f.GradientBackground = false;
    f.BackColor = 0x808080;
    f.ForeColor = 0x0000FF;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(24);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias); // exact colours on every inked pixel
    f.Font = font;
    f.Caption = QStringLiteral("MESA");
    return f;
}

} // namespace

TEST(CaptionDrawing, CaptionInkStaysInItsRectangleAndMovesWhenPressed)
{
    ButtonFace f = captionFace();
    QImage img = paint(f);
    const QRect r(f.CaptionRect.left, f.CaptionRect.top, f.CaptionRect.right - f.CaptionRect.left,
        f.CaptionRect.bottom - f.CaptionRect.top);
    const QRect ink = inkBounds(img, 0x808080);
    ASSERT_FALSE(ink.isEmpty());
    // One pixel of tolerance on each side, because glyph ink may reach slightly past the measured
    // box.
    EXPECT_TRUE(r.adjusted(-1, -1, 1, 1).contains(ink)) << "ink outside the caption rectangle";
    EXPECT_GT(countColour(img, 0x0000FF), 20);

    f.PressedLook = true;
    // The click background must equal the normal one, or the pressed fill itself would be taken
    // for ink.
    f.SolidClickBackgroundColor = 0x808080;
    f.MouseDownOffset = 3;
    img = paint(f);
    EXPECT_EQ(inkBounds(img, 0x808080), ink.translated(3, 3));

    f.Enabled = false;
    f.PressedLook = false;
    img = paint(f);
    // A disabled face ignores ForeColor altogether and draws the caption in a fixed grey.
    EXPECT_EQ(countColour(img, 0x0000FF), 0);
    EXPECT_GT(countColour(img, 0x6D6D6D), 20); // grey text
}

TEST(CaptionDrawing, EffectsAddLightAndDarkCopies)
{
    const RgbColor light = ShiftColor(0x808080, 40);
    const RgbColor dark = ShiftColor(0x808080, -40);
    struct Case {
        int effect;
        bool light;
        bool dark;
    };
    // The copies are 0xA8A8A8 and 0x585858. Effect 0 expects neither, which also shows that frame
    // and corners do not contain these colours.
    const Case cases[]
        = { { 0, false, false }, { 1, true, true }, { 2, true, true }, { 3, false, true }, { 7, false, true } };
    for (const Case& c : cases) {
        ButtonFace f = captionFace();
        f.CaptionEffect = c.effect;
        const QImage img = paint(f);
        EXPECT_EQ(countColour(img, light) > 0, c.light) << "effect " << c.effect;
        EXPECT_EQ(countColour(img, dark) > 0, c.dark) << "effect " << c.effect;
    }
    // Embossed: the dark copy below right; engraved: the light one there.
    auto darkBelowRight = [&](int effect) {
        ButtonFace f = captionFace();
        f.CaptionEffect = effect;
        const QImage img = paint(f);
        int sumDark = 0, sumLight = 0, nDark = 0, nLight = 0;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                if (at(img, x, y) == dark) {
                    sumDark += x + y;
                    ++nDark;
                } else if (at(img, x, y) == light) {
                    sumLight += x + y;
                    ++nLight;
                }
            }
        }
        // Compares the mean of x + y for both colours; the larger mean lies further down and
        // right. It needs pixels of both colours, so it is meant for effects 1 and 2 only.
        return double(sumDark) / nDark > double(sumLight) / nLight;
    };
    EXPECT_TRUE(darkBelowRight(1));
    EXPECT_FALSE(darkBelowRight(2));
}
