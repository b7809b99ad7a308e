// Colour names of the print formats and amounts in one or two currencies.
#include "documents/textosimporte.h"
#include "core/estado.h"
#include "platform/settings.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

using namespace vq;
using namespace vq::documentos;

namespace {

// Checks the colour numbers given for print format names, and the text of an amount alone or with
// its value in the second currency in brackets. The currency test changes the shared estado() and
// the settings step by step, so each expectation rests on the assignments above it and their order
// matters.
TEST(TextosImporte, ColoresDeLaPaleta)
{
    // Names match exactly, case and trailing space included, and an unknown name gives 0, the same
    // as "Negro". Red is the lowest byte, so "Azul" is 128 * 65536.
    const std::vector<std::pair<const char*, int32_t>> casos = {
        { "Negro", 0 },
        { "", 0 },
        { "Rojo", 128 },
        { "Azul", 128 * 65536 },
        { "Blanco", 192 + 192 * 256 + 192 * 65536 },
        { "Blanco brillante", 0xFFFFFF },
        { "Azul Claro", 255 * 65536 },
        { "Azul claro", 0 },
        { "Verde Claro", 0 },
        { "Verde claro", 255 * 256 },
        { "azul", 0 },
        { "Azul ", 0 },
    };
    for (const auto& [nombre, valor] : casos)
        EXPECT_EQ(dime_color_qb(QString::fromUtf8(nombre)), valor) << nombre;
}

TEST(TextosImporte, ImporteEnUnaODosMonedas)
{
    test::TestEnvironment env;
    auto& e = estado();
    e.DecimalesEuros = 2;
    e.DecimalesPesetas = 0;
    e.RelacionMonedas = 166.386;
    // 2 makes euros the main currency and 1 pesetas. From euros the amount is multiplied by the
    // rate: 10 x 166.386 = 1663.86, shown as 1.664 without decimals.
    e.MonedaPrincipal = 2;
    EXPECT_EQ(formatea_importe_dos_monedas(10.0), QStringLiteral("10,00"));
    e.MonedaDual = true;
    // The converted figure is named by the currency it is in: euros as the
    // main currency give pesetas in brackets, and the other way round.
    EXPECT_EQ(formatea_importe_dos_monedas(10.0), QStringLiteral("10,00 (1.664 Pesetas)"));
    // A null amount leaves both figures blank but keeps the brackets and the currency name.
    EXPECT_EQ(formatea_importe_dos_monedas(QVariant()), QStringLiteral(" ( Pesetas)"));
    settings().save(QStringLiteral("Opciones"), QStringLiteral("TextoMonedaPrincipal"), QStringLiteral("PTS"));
    EXPECT_EQ(formatea_importe_dos_monedas(10.0), QStringLiteral("10,00 (1.664 PTS)"));
    e.MonedaPrincipal = 1;
    EXPECT_EQ(formatea_importe_dos_monedas(1000.0), QStringLiteral("1.000 (6,01 Euros)"));
    EXPECT_EQ(formatea_importe_dos_monedas(QVariant()), QStringLiteral(" ( Euros)"));
    settings().save(QStringLiteral("Opciones"), QStringLiteral("TextoMonedaSecundaria"), QStringLiteral("EUR"));
    EXPECT_EQ(formatea_importe_dos_monedas(1000.0), QStringLiteral("1.000 (6,01 EUR)"));
    // With pesetas as the main currency the amount is divided by the rate, so zero raises an
    // error; CapturaErrores turns that into an empty text.
    e.RelacionMonedas = 0;
    EXPECT_THROW(formatea_importe_dos_monedas(1000.0), std::exception);
    e.CapturaErrores = true;
    EXPECT_EQ(formatea_importe_dos_monedas(1000.0), QString());
}

} // namespace
