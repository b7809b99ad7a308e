// The pictures of the touch dialogs' buttons, and the caption where one is
// missing.
#include "platform/ui/iconos.h"
#include "pos/dialogotactil.h"
#include "pos/frmcantidadprecio.h"
#include "pos/frmteclado.h"
#include "tests/support/testenv.h"

#include <QIcon>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::pos;

TEST(ImagenesTactiles, EveryButtonPictureResolves)
{
    ASSERT_TRUE(installIconTheme());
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
    for (QWidget* w : { static_cast<QWidget*>(&cantidad), static_cast<QWidget*>(&teclado) }) {
        auto* borrar = w->findChild<QPushButton*>(QStringLiteral("btnBorrar"));
        ASSERT_TRUE(borrar);
        EXPECT_FALSE(borrar->icon().isNull());
        EXPECT_TRUE(borrar->text().isEmpty());
    }

    QIcon::setThemeName(QStringLiteral("no-such-theme"));
    QIcon::setFallbackThemeName(QStringLiteral("no-such-theme"));
    QPushButton sinRotulo;
    pon_imagen_tactil(&sinRotulo, ImagenTactil::Salir, QStringLiteral("Salir"));
    EXPECT_TRUE(sinRotulo.icon().isNull());
    EXPECT_EQ(sinRotulo.text(), QStringLiteral("Salir"));
    QPushButton conRotulo(QStringLiteral("&Aceptar"));
    pon_imagen_tactil(&conRotulo, ImagenTactil::Aceptar, QStringLiteral("otro"));
    EXPECT_EQ(conRotulo.text(), QStringLiteral("&Aceptar"));
    // The system's own pictures need no theme.
    QPushButton tecla;
    pon_imagen_tactil(&tecla, ImagenTactil::Borrar, QStringLiteral("Borrar"));
    EXPECT_FALSE(tecla.icon().isNull());
    EXPECT_TRUE(tecla.text().isEmpty());
    ASSERT_TRUE(installIconTheme());
}
