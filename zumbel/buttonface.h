#pragma once
// The painted face of the image button: banded gradient or solid background,
// the two one-pixel frames, corners rounded with single pixels, and the
// caption with its effect. It also lays out the caption and works out where
// the button's image goes. Colours here are RGB values with red in the low
// byte (0x00BBGGRR); the colour properties of the button are OLE colours and
// go through TranslateColor first.

#include "zumbel/zumbelexport.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <array>
#include <cstdint>

namespace zumbel {

using OleColor = std::uint32_t;
using RgbColor = std::uint32_t;

// OLE colour to RGB: a value with the top bit set names a system colour by its
// low byte (the classic Windows defaults); a value that cannot be translated
// gives black.
ZUMBEL_EXPORT RgbColor TranslateColor(OleColor colour);
// Adds the amount to each channel; a channel never wraps (stops at 0 or 255).
ZUMBEL_EXPORT RgbColor ShiftColor(RgbColor colour, int amount);
// Conversions between our RGB values and Qt's.
ZUMBEL_EXPORT QRgb toQRgb(RgbColor colour);
ZUMBEL_EXPORT RgbColor fromQRgb(QRgb colour);

// A rectangle as left, top, right, bottom, right and bottom excluded.
struct FaceRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const FaceRect&) const = default;
};

class ZUMBEL_EXPORT ButtonFace {
public:
    // What the face is painted from: the button's properties and look flags.
    int FaceWidth = 0;
    int FaceHeight = 0;
    bool Enabled = true;
    bool HoverLook = false;
    bool PressedLook = false;
    bool HasFocus = false;
    OleColor BackColor = 0x80000005;
    OleColor ForeColor = 0x80000012;
    OleColor BorderColor = 0x80000005;
    OleColor SolidClickBackgroundColor = 0x80000005;
    RgbColor GradientHiLiteTopColor = 0xFDF6EA;
    RgbColor GradientHiliteBottomColor = 0xFDE6BE;
    RgbColor GradientClickTopColor = 0xFCF4E5;
    RgbColor GradientClickBottomColor = 0xEDCE93;
    bool GradientBackground = true;
    bool GradientClickActionColorChange = true;
    bool ShowFocusRect = true;
    int CaptionEffect = 0;
    QString Caption;
    QFont Font;
    int PicturePosition = 0;
    int MouseDownOffset = 1;
    // Size of the last image that decoded (0 x 0 before any).
    int ImageWidth = 0;
    int ImageHeight = 0;

    // Worked out by LayoutCaption / PlaceImage.
    FaceRect CaptionRect;
    FaceRect PressedCaptionRect;
    int ImageLeft = 0;
    int ImageTop = 0;

    // Worked out by PrepareColors.
    RgbColor CaptionColor = 0;
    RgbColor PressedCaptionColor = 0;
    RgbColor BackRGB = 0;
    RgbColor ClickRGB = 0;
    RgbColor BorderRGB = 0;
    RgbColor GradientTop = 0;
    RgbColor GradientBottom = 0;
    RgbColor OuterFrameColor = 0;
    std::array<RgbColor, 16> CornerColors {};

    void PrepareColors();
    void LayoutCaption();
    void PlaceImage();
    // Paints the current look on the surface, which must be FaceWidth x
    // FaceHeight and already cleared to the background colour.
    void PaintFace(QImage& surface) const;

    // Where the image goes for the current look (moved while pressed).
    int imageX() const { return ImageLeft + (PressedLook ? MouseDownOffset : 0); }
    int imageY() const { return ImageTop + (PressedLook ? MouseDownOffset : 0); }

    static void PaintPixel(QImage& surface, int x, int y, RgbColor colour);
    static void PaintRect(QImage& surface, int left, int top, int width, int height, RgbColor colour, bool frameOnly);

private:
    void paintGradient(QImage& surface, RgbColor top, RgbColor bottom) const;
    void paintCorners(QImage& surface, const std::array<RgbColor, 16>& colours) const;
    void paintOutermostCorners(QImage& surface, RgbColor colour) const;
    void drawText(QImage& surface, const FaceRect& r, RgbColor colour) const;
    void DrawCaptionEffect(QImage& surface, const FaceRect& r) const;
    enum class CaptionLook { Normal, Pressed, Disabled };
    void DrawCaption(QImage& surface, CaptionLook look) const;
};

} // namespace zumbel
