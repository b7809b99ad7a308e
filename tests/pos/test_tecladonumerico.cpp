// The numeric keypad's keys and results, without its window.
#include "pos/dialogos/tecladonumerico.h"
#include "core/estado.h"

#include <gtest/gtest.h>

using namespace vq;
using namespace vq::pos;

namespace {

// Key sequences on a display: digits, ',' the decimal key, '<' delete, 'C' clear.
void teclea(TecladoNumerico& t, const QString& teclas)
{
    // A character outside the set falls through every branch and presses nothing, so a typo in a
    // case's keys shows up only as a wrong display.
    for (QChar c : teclas) {
        if (c.isDigit())
            t.digito(c.digitValue());
        else if (c == u',')
            t.decimal();
        else if (c == u'<')
            t.borra();
        else if (c == u'C')
            t.limpia();
    }
}

// Shared by two tests that use inicio differently: one passes it to the constructor, the other to
// muestra(). The strings are read as UTF-8.
struct CasoTeclas {
    const char* inicio;
    const char* teclas;
    const char* display;
};

class Teclas : public ::testing::TestWithParam<CasoTeclas> { };

TEST_P(Teclas, DejanElDisplay)
{
    const CasoTeclas& c = GetParam();
    // Text given to the constructor is edited as if it had been typed: "12,50" and then 3 gives
    // "12,503". The same figure given through muestra() would be replaced and leave "3".
    TecladoNumerico t(QString::fromUtf8(c.inicio));
    teclea(t, QString::fromUtf8(c.teclas));
    EXPECT_EQ(t.texto(), QString::fromUtf8(c.display)) << c.inicio << " + " << c.teclas;
}

// A lone "0" gives way to a digit but stays in front of the comma: 7 gives "7", ",5" gives "0,5".
// The 19-digit case shows that the display holds text, with no rounding or cut at that length.
INSTANTIATE_TEST_SUITE_P(Keypad, Teclas,
    ::testing::Values(CasoTeclas { "0", ",5", "0,5" }, // the decimal key types the comma
        CasoTeclas { "0", ",,", "0," }, // a second separator is refused
        CasoTeclas { "12,50", ",", "12,50" }, CasoTeclas { "12,50", "3", "12,503" }, // no limit after the comma
        CasoTeclas { "0", "0", "0" }, CasoTeclas { "0", "7", "7" }, CasoTeclas { "7", "0", "70" },
        CasoTeclas { "5", "<", "0" }, // one character deleted gives "0"
        CasoTeclas { "0,", "<", "0" }, CasoTeclas { "125", "<", "12" }, CasoTeclas { "", "<", "0" },
        CasoTeclas { "", "4", "4" }, CasoTeclas { "", ",", "," }, // an empty display takes the keys as they come
        CasoTeclas { "1234", "C", "0" }, CasoTeclas { "0", "1234567890123456789", "1234567890123456789" }));

// A figure the keypad opens on (the field's value, the discount in force):
// the first digit or decimal key replaces it; delete edits it; "C" clears.
TEST(TecladoNumericoMostrado, LaPrimeraTeclaReemplazaLaCifraMostrada)
{
    // Delete also ends the replacement: "12,50" with "<3" becomes "12,5" and then takes the 3 at
    // its end, "12,53". The last case presses nothing, so the shown figure must come back
    // unchanged.
    const CasoTeclas casos[] = {
        { "0,00", "5", "5" },
        { "0,00", "15", "15" },
        { "0,00", ",5", "0,5" },
        { "12,50", "3", "3" },
        { "12,50", "<", "12,5" },
        { "12,50", "<3", "12,53" },
        { "12,50", "C5", "5" },
        { "150,50", "", "150,50" },
    };
    for (const CasoTeclas& c : casos) {
        // A new keypad for each case, because whether the next key replaces the figure is state
        // that earlier keys change.
        TecladoNumerico t;
        t.muestra(QString::fromUtf8(c.inicio));
        teclea(t, QString::fromUtf8(c.teclas));
        EXPECT_EQ(t.texto(), QString::fromUtf8(c.display)) << c.inicio << " + " << c.teclas;
    }
}

struct CasoResultado {
    const char* modelo;
    const char* display;
    const char* resultado;
};

class Resultados : public ::testing::TestWithParam<CasoResultado> {
protected:
    // The formatter takes its decimals from the shared estado(), so every case sets them first and
    // does not depend on what an earlier test left there. MonedaPrincipal 2 selects
    // DecimalesEuros: in mode 2, "0,5" becomes "0,50".
    void SetUp() override
    {
        estado().MonedaPrincipal = 2;
        estado().DecimalesEuros = 2;
        estado().DecimalesPesetas = 0;
        estado().DecimalesCantidades = 2;
        estado().DecimalesDescuento = 1;
    }
};

TEST_P(Resultados, SeFormateanPorModo)
{
    const CasoResultado& c = GetParam();
    const auto r = resultado_teclado_numerico(QString::fromUtf8(c.modelo), QString::fromUtf8(c.display));
    // Must stop the test here, since the next check dereferences the optional and an empty one has
    // no value to read.
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, QString::fromUtf8(c.resultado)) << "mode " << c.modelo << " display " << c.display;
}

// Modes 20 and 22 round to the single discount decimal ("33,35" gives "33,4"), while 21 and 23
// keep two ("9,995" carries up to "10,00"). Mode 99 neither groups thousands nor pads: "12,50"
// loses its final zero and "0," its comma.
INSTANTIATE_TEST_SUITE_P(Keypad, Resultados,
    ::testing::Values(CasoResultado { "2", "0,5", "0,50" }, CasoResultado { "1", "1234,5", "1.234,50" },
        CasoResultado { "99", "1234,5", "1234,5" }, CasoResultado { "99", "12,50", "12,5" },
        CasoResultado { "99", "0,", "0" }, CasoResultado { "3", "1234567,891", "1.234.567,89" },
        CasoResultado { "21", "0,005", "0,01" }, // halves away from zero
        CasoResultado { "23", "9,995", "10,00" }, CasoResultado { "20", "10,00", "10,0" },
        CasoResultado { "22", "33,35", "33,4" }, CasoResultado { "2", "", "0,00" }, // empty display reads 0
        CasoResultado { "1", "abc", "0,00" }, // letters read 0, nothing is reported
        CasoResultado { "2", "1.234,5", "1.234,50" }, // a pre-filled formatted text keeps its value
        // Exact digits: a single-precision number would turn these into 16777216 and 0,1000000015.
        CasoResultado { "99", "16777217", "16777217" }, CasoResultado { "99", "0,1", "0,1" },
        CasoResultado { "1", "99999999,99", "99.999.999,99" },
        CasoResultado { "2", "123456789012", "123.456.789.012,00" }));

TEST(TecladoNumerico, ElMonedaPrincipalEligeLosDecimales)
{
    // This test does not use the fixture, so it sets what it needs itself. Currency 1 takes
    // DecimalesPesetas: with 0 decimals, 1500,6 rounds to 1501 and is grouped as "1.501".
    estado().MonedaPrincipal = 1;
    estado().DecimalesPesetas = 0;
    EXPECT_EQ(resultado_teclado_numerico(QStringLiteral("2"), QStringLiteral("1500,6")), QStringLiteral("1.501"));
}

TEST(TecladoNumerico, UnModoFueraDeLaTablaNoDaResultado)
{
    // An unknown or empty mode gives no value at all, which a caller can tell from unreadable
    // input in a known mode, where the result is "0,00".
    EXPECT_FALSE(resultado_teclado_numerico(QStringLiteral("7"), QStringLiteral("5")).has_value());
    EXPECT_FALSE(resultado_teclado_numerico(QString(), QStringLiteral("5")).has_value());
}

TEST(TecladoNumerico, TitulosYDesplazamientos)
{
    EXPECT_EQ(titulo_teclado_numerico(QStringLiteral("1"), QStringLiteral("A1")), QStringLiteral("Cantidad. A1"));
    EXPECT_EQ(titulo_teclado_numerico(QStringLiteral("2"), QStringLiteral("A1")), QStringLiteral("Precio. A1"));
    EXPECT_EQ(titulo_teclado_numerico(QStringLiteral("3"), QStringLiteral("A1")), QStringLiteral("Entrega A1"));
    EXPECT_EQ(
        titulo_teclado_numerico(QStringLiteral("20"), QStringLiteral("A1")), QStringLiteral("Porcentaje Descuento"));
    // Modes 21 to 23 have fixed titles, as do 20 and 99, which ignore the "A1" they are given.
    // Modes 1 to 3 append it.
    EXPECT_EQ(titulo_teclado_numerico(QStringLiteral("21"), {}), QStringLiteral("Importe Descuento"));
    EXPECT_EQ(titulo_teclado_numerico(QStringLiteral("22"), {}), QStringLiteral("Porcentaje Propina"));
    EXPECT_EQ(titulo_teclado_numerico(QStringLiteral("23"), {}), QStringLiteral("Importe Propina"));
    EXPECT_EQ(titulo_teclado_numerico(QStringLiteral("99"), QStringLiteral("A1")), QStringLiteral("Cantidad"));
    EXPECT_EQ(desplazamiento_vertical_teclado(QStringLiteral("2")), 1200);
    EXPECT_EQ(desplazamiento_vertical_teclado(QStringLiteral("20")), 2200);
}

} // namespace
