// The pictures of the touch dialogs' buttons, and the caption where one is
// missing.
#include "platform/ui/iconos.h"
#include "pos/dialogos/dialogotactil.h"
#include "pos/dialogos/frmcantidadprecio.h"
#include "pos/dialogos/frmteclado.h"
#include "controls/briskobutton.h"
#include "tests/support/testenv.h"

#include <QIcon>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::pos;

TEST(ImagenesTactiles, EveryButtonPictureResolves)
{
    ASSERT_TRUE(installIconTheme());
    // A picture that fails to load does not stop the loop, because the checks inside are EXPECTs;
    // the trace adds the picture's name to each failure.
    for (ImagenTactil imagen : kImagenesTactiles) {
        const QString nombre = nombre_imagen_tactil(imagen);
        SCOPED_TRACE(nombre.toStdString());
        EXPECT_FALSE(nombre.isEmpty());
        EXPECT_FALSE(pixmap_tactil(imagen).isNull());
    }
}

TEST(ImagenesTactiles, TheDeleteKeysShowTheirPictureAndAMissingPictureLeavesACaption)
{
    test::TestEnvironment env;
    ASSERT_TRUE(installIconTheme());
    frmCantidadPrecio cantidad;
    frmTeclado teclado;
    // The casts give both list entries one type, without which the list's element type could not
    // be deduced.
    for (QWidget* w : { static_cast<QWidget*>(&cantidad), static_cast<QWidget*>(&teclado) }) {
        auto* borrar = w->findChild<QPushButton*>(QStringLiteral("btnBorrar"));
        ASSERT_TRUE(borrar);
        EXPECT_FALSE(borrar->icon().isNull());
        EXPECT_TRUE(borrar->text().isEmpty());
    }

    // The theme names are global to the process, and the fallback is changed too, since QIcon
    // would otherwise still find pictures there. Only EXPECTs follow until the theme is installed
    // again, so a failed check cannot skip that step.
    QIcon::setThemeName(QStringLiteral("no-such-theme"));
    QIcon::setFallbackThemeName(QStringLiteral("no-such-theme"));
    QPushButton sinRotulo;
    pon_imagen_tactil(&sinRotulo, ImagenTactil::Salir, QStringLiteral("Salir"));
    EXPECT_TRUE(sinRotulo.icon().isNull());
    EXPECT_EQ(sinRotulo.text(), QStringLiteral("Salir"));
    QPushButton conRotulo(QStringLiteral("&Aceptar"));
    // A caption already on the button wins: "otro" is not used, even though no picture can be
    // found.
    pon_imagen_tactil(&conRotulo, ImagenTactil::Aceptar, QStringLiteral("otro"));
    EXPECT_EQ(conRotulo.text(), QStringLiteral("&Aceptar"));
    // The system's own pictures need no theme.
    QPushButton tecla;
    pon_imagen_tactil(&tecla, ImagenTactil::Borrar, QStringLiteral("Borrar"));
    EXPECT_FALSE(tecla.icon().isNull());
    EXPECT_TRUE(tecla.text().isEmpty());
    // Puts the real theme back for tests that run later in the same process.
    ASSERT_TRUE(installIconTheme());
}

TEST(ImagenesTactiles, TheCaptionOfANarrowButtonIsNeverCut)
{
    test::TestEnvironment env;
    ASSERT_TRUE(installIconTheme());
    QWidget padre;
    // Wide enough: picture and caption side by side.
    auto* ancho = new QPushButton(QStringLiteral("&Cancelar"), &padre);
    ancho->setGeometry(0, 0, 300, 60);
    pon_imagen_tactil(ancho, ImagenTactil::Cancelar, QString());
    EXPECT_FALSE(ancho->icon().isNull());
    EXPECT_EQ(ancho->iconSize(), QSize(32, 32));
    // The keyboard's keys: the caption keeps its room, the picture goes.
    frmTeclado teclado;
    for (auto* b : { teclado.btnCancelar(), teclado.btnAceptar() }) {
        SCOPED_TRACE(b->text().toStdString());
        // The ampersand only marks the shortcut letter and is not drawn, so "&Cancelar" is
        // measured as "Cancelar".
        const int rotulo = b->fontMetrics().horizontalAdvance(QString(b->text()).remove(QLatin1Char('&')));
        // A key without a picture needs no room for one. With a picture 32 wide, the caption may
        // take at most the button's width less 52 (32 + 4 + 16).
        const int dibujo = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        EXPECT_LE(rotulo + dibujo + 16, b->width());
        // An empty caption would pass the width check trivially.
        EXPECT_FALSE(b->text().isEmpty());
    }
    // A flat button puts its caption under the picture instead.
    auto* plano = boton_plano(&padre, QStringLiteral("btnAceptar"), QStringLiteral("&Aceptar"), QRect(0, 0, 80, 56),
        ImagenTactil::Aceptar);
    EXPECT_EQ(plano->PicturePosition(), int(controls::BriskoButton::PictureAbove));
    auto* holgado = boton_plano(&padre, QStringLiteral("btnSalir"), QStringLiteral("&Salir"), QRect(0, 0, 300, 56),
        ImagenTactil::Salir);
    // At the same height of 56, a width of 300 keeps the picture at the left, where 80 moved it
    // above.
    EXPECT_EQ(holgado->PicturePosition(), int(controls::BriskoButton::PictureLeft));
}
