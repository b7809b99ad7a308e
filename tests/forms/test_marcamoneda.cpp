// The marker beside an amount in the other currency: the picture of the
// currency the amount is in, or its name when it has none.
#include "forms/imagenes.h"
#include "platform/settings.h"
#include "tests/support/testenv.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace vq;

TEST(MarcaMoneda, EachCurrencyItsOwnPictureOrItsName)
{
    test::TestEnvironment env;
    const QPixmap peseta = imagen_nombre_moneda(QStringLiteral("Pesetas"));
    ASSERT_FALSE(peseta.isNull());
    for (int i = 1; i <= 8; ++i)
        EXPECT_NE(peseta.toImage(), imagen_moneda(i).toImage()) << i;
    struct Caso {
        const char* nombre1; // "TextoMonedaPrincipal": currency 1
        const char* imagen2; // "ImagenMonedaSecundaria": currency 2's picture
        int moneda;
        QPixmap esperada;
        const char* texto; // the caption instead of a picture
    };
    const Caso casos[] = {
        { "", "", 2, imagen_moneda(1), "" },
        { "", "2", 2, imagen_moneda(2), "" },
        // Currency 1 never takes currency 2's picture.
        { "", "2", 1, peseta, "" },
        { " pesetas", "1", 1, peseta, "" },
        { "Dólares", "1", 1, imagen_moneda(2), "" },
        { "Soles", "2", 1, imagen_moneda(8), "" },
        { "Lempiras", "2", 1, QPixmap(), "Lempiras" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.nombre1) + "/" + c.imagen2 + "/" + std::to_string(c.moneda));
        settings().save(QStringLiteral("Opciones"), QStringLiteral("TextoMonedaPrincipal"), QString::fromUtf8(c.nombre1));
        settings().save(QStringLiteral("Opciones"), QStringLiteral("ImagenMonedaSecundaria"), QString::fromUtf8(c.imagen2));
        QLabel marca(QStringLiteral("antes"));
        pon_marca_moneda(&marca, c.moneda);
        EXPECT_EQ(marca.text(), QString::fromUtf8(c.texto));
        EXPECT_EQ(marca.pixmap().isNull(), c.esperada.isNull());
        EXPECT_EQ(marca.pixmap().toImage(), c.esperada.toImage());
    }
}
