// The filters of the figure tabs and the sums of their documents tab, as the
// tills and tables windows show them.
#include "core/estado.h"
#include "forms/filtroscifras.h"

#include <gtest/gtest.h>

using namespace vq;

namespace {

// The tests change currency settings in the global state, so each one starts by copying it and
// ends by putting it back.
class SumasCifras : public ::testing::Test {
protected:
    void SetUp() override { guardado = estado(); }
    void TearDown() override { estado() = guardado; }
    EstadoGlobal guardado;
};

} // namespace

TEST_F(SumasCifras, CaptionsOverEveryKindOrOne)
{
    EXPECT_EQ(rotulos_sumas(true), QStringList({ "Saldo:", "Saldo Seleccionados:" }));
    EXPECT_EQ(rotulos_sumas(false), QStringList({ "Suma:", "Suma Seleccionados:" }));
}

TEST_F(SumasCifras, ASumInBothCurrenciesExactly)
{
    struct Caso {
        const char* nombre;
        int principal;
        double relacion;
        double suma;
        const char* texto;
        const char* otra;
    };
    // With 2 as main currency the sum is multiplied by the rate: 12.5 x 166.386 = 2079.825, shown
    // without decimals as 2.080. With 1 it is divided: 1000 / 166.386 = 6.01. A rate of 0 gives an
    // empty text in both directions, never a division.
    const Caso casos[] = {
        { "euros to pesetas", 2, 166.386, 12.5, "12,50", "2.080" },
        { "pesetas to euros", 1, 166.386, 1000, "1.000", "6,01" },
        { "a negative balance", 2, 166.386, -4.1, "-4,10", "-682" },
        { "no rate: no other amount", 2, 0, 12.5, "12,50", "" },
        { "no rate from pesetas", 1, 0, 1000, "1.000", "" },
    };
    // The decimals belong to the currency, not to its role as main or other, so they hold for all
    // the cases.
    estado().DecimalesEuros = 2;
    estado().DecimalesPesetas = 0;
    for (const Caso& c : casos) {
        estado().MonedaPrincipal = c.principal;
        estado().RelacionMonedas = c.relacion;
        const Currency suma = Currency::fromDouble(c.suma);
        EXPECT_EQ(texto_suma(suma), QString::fromUtf8(c.texto)) << c.nombre;
        EXPECT_EQ(texto_suma_otra_moneda(suma), QString::fromUtf8(c.otra)) << c.nombre;
    }
}

TEST_F(SumasCifras, EachFilterChangeNamesTheTabItMakesStale)
{
    FiltrosCifras f;
    // The result tells the caller which tab to refill: date 0 affects the documents, date 1 the
    // statistics, and ticking date 2 affects none.
    EXPECT_EQ(f.marca_fecha(1, true), PestañaCifras::Estadisticas);
    EXPECT_EQ(f.marca_fecha(0, true), PestañaCifras::Documentos);
    EXPECT_EQ(f.marca_fecha(2, true), PestañaCifras::Ninguna);
    EXPECT_EQ(f.marca_incluir(1, true), PestañaCifras::Acumulados);
    EXPECT_EQ(f.cambia_fecha(3, QStringLiteral("31-12-2024")), PestañaCifras::Estadisticas);
    EXPECT_EQ(f.cambia_fecha(0, QStringLiteral("01-12-2024")), PestañaCifras::Documentos);
    // The calls also store what they were given, besides naming a tab.
    EXPECT_TRUE(f.chkFecha[0] && f.chkFecha[1] && f.chkIncluir[1]);
    EXPECT_EQ(f.texFecha[3], QStringLiteral("31-12-2024"));
}
