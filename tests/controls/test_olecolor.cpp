// Stored colours (OLE colours) as every window paints them: plain RGB values
// with red in the low byte, and system colours resolved through the palette;
// and the caption colour that stays legible on its face.
#include "controls/olecolor.h"
#include "platform/ui/olecolor.h"
#include "platform/ui/qtwindowservices.h"
#include "tests/support/impresionqt.h"

#include <gtest/gtest.h>
#include <QGuiApplication>

using namespace vq;


namespace {

QPalette paleta_prueba()
{
    QPalette p;
    p.setColor(QPalette::Button, QColor(212, 208, 200));
    p.setColor(QPalette::ButtonText, QColor(1, 2, 3));
    p.setColor(QPalette::Base, QColor(250, 251, 252));
    p.setColor(QPalette::Text, QColor(4, 5, 6));
    p.setColor(QPalette::Highlight, QColor(10, 36, 106));
    p.setColor(QPalette::HighlightedText, QColor(249, 248, 247));
    p.setColor(QPalette::Window, QColor(200, 201, 202));
    p.setColor(QPalette::WindowText, QColor(7, 8, 9));
    p.setColor(QPalette::Dark, QColor(128, 129, 130));
    return p;
}

} // namespace

TEST(ColorOle, PlainAndSystemColoursToRgb)
{
    const QPalette p = paleta_prueba();
    struct Caso {
        uint32_t ole;
        QColor rgb;
    };
    const Caso casos[] = {
        { 0x000000FFu, QColor(255, 0, 0) },
        { 0x0000FF00u, QColor(0, 255, 0) },
        { 0x00FF0000u, QColor(0, 0, 255) },
        { 0x00804020u, QColor(0x20, 0x40, 0x80) },
        { 16744448u, QColor(0, 128, 255) },
        { 16777215u, QColor(255, 255, 255) },
        { 0u, QColor(0, 0, 0) },
        // System colours: the low byte names the classic index.
        { 0x8000000Fu, QColor(212, 208, 200) }, // button face
        { uint32_t(int32_t(-2147483633)), QColor(212, 208, 200) }, // as a Long column keeps it
        { 0x80000012u, QColor(1, 2, 3) }, // button text
        { 0x80000005u, QColor(250, 251, 252) }, // window
        { 0x80000008u, QColor(4, 5, 6) }, // window text
        { 0x8000000Du, QColor(10, 36, 106) }, // highlight
        { 0x8000000Eu, QColor(249, 248, 247) }, // highlight text
        { 0x80000010u, QColor(128, 129, 130) }, // button shadow
        { 0x80000007u, QColor(7, 8, 9) }, // menu text
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ole);
        EXPECT_EQ(colorFromOle(c.ole, p), c.rgb);
        EXPECT_EQ(controls::fromOleColor(c.ole, p), c.rgb);
    }
    // A system colour is never taken for the RGB of its low bytes (15, 0, 0:
    // black), the fault that painted the buttons black.
    EXPECT_NE(colorFromOle(0x8000000Fu, p), QColor(15, 0, 0));
    // Without a palette: the application's; the colour dialog's preset too.
    EXPECT_EQ(colorFromOle(0x8000000Fu), QGuiApplication::palette().color(QPalette::Active, QPalette::Button));
    EXPECT_EQ(QtWindowServices::toQColor(0x8000000Fu), colorFromOle(0x8000000Fu));
    EXPECT_EQ(oleFromColor(QColor(0x20, 0x40, 0x80)), 0x00804020u);
}

TEST(ColorOle, CaptionStaysLegibleOnItsFace)
{
    struct Caso {
        QColor cara;
        QColor pedido;
        QColor resultado;
    };
    const QColor negro(Qt::black);
    const QColor blanco(Qt::white);
    const Caso casos[] = {
        { negro, negro, blanco }, // black on black
        { blanco, blanco, negro },
        { QColor(212, 208, 200), negro, negro }, // the button face and its text
        { QColor(212, 208, 200), QColor(200, 200, 200), negro },
        { negro, QColor(20, 20, 20), blanco },
        { QColor(0, 0, 128), QColor(0, 0, 120), blanco },
        // The designed looks keep their white captions, pale faces included.
        { QColor(169, 18, 23), blanco, blanco },
        { QColor(137, 201, 203), blanco, blanco },
        { QColor(243, 165, 31), blanco, blanco },
        { QColor(255, 255, 0), QColor(0, 0, 255), QColor(0, 0, 255) },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.cara.name() + u' ' + c.pedido.name()).toStdString());
        EXPECT_EQ(captionColorOn(c.cara, c.pedido), c.resultado);
    }
}
