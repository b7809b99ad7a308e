/*
 * Checks the change to the second printer and the way back, and the two questions around it:
 * whether it is switched on and whether a ticket has lines for it. Each test builds its own
 * environment, writes settings or table rows and then calls the device functions. The current
 * printer has to be saved before the change, since the return goes by the index kept in the shared
 * state.
 */
#include "core/estado.h"
#include "devices/impresoras.h"
#include "devices/segundaimpresora.h"
#include "tests/devices/ajustestpv.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

using namespace vq;

namespace {
} // namespace

TEST(SegundaImpresora, CambioYVuelta)
{
    test::TestEnvironment env;
    test::instala_impresoras_falsas(
        { QStringLiteral("Oficina"), QStringLiteral("Tickets"), QStringLiteral("Tickets Barra") });
    selecciona_impresora(QStringLiteral("Oficina"));
    // Saved once for all six cases, so going back must not use up the saved printer.
    guarda_impresora_actual();

    // The first installed name that begins the stored one, shorter or not.
    const std::pair<const char*, const char*> casos[] = {
        { "[Windows]. Tickets Barra", "Tickets" },
        { "[Windows]. Tickets (Copia 1)", "Tickets" },
        { "[Windows]. Cocina", "Oficina" },
        { "", "Oficina" },
        { "COM 1", "Oficina" },
        { "[Windows]", "Oficina" },
    };
    // After its prefix, "[Windows]. Tickets Barra" begins with "Tickets", which is listed before
    // "Tickets Barra", so the shorter name wins. "Cocina", an empty setting and a bare "[Windows]"
    // match nothing and leave Oficina selected.
    for (const auto& [conexion, elegida] : casos) {
        test::pon_tpv(env, QStringLiteral("Impresora2Modelo"), QString::fromUtf8(conexion));
        selecciona_impresora2();
        EXPECT_EQ(nombre_impresora_actual(), QString::fromUtf8(elegida)) << conexion;
        restaura_impresora();
        EXPECT_EQ(nombre_impresora_actual(), u"Oficina");
    }
    EXPECT_TRUE(env.windows().messages().isEmpty());
}

TEST(SegundaImpresora, SinImpresorasInstaladas)
{
    test::TestEnvironment env;
    test::instala_impresoras_falsas();
    // A marker value: with no printers installed, guarda_impresora_actual must leave it alone.
    // That call and selecciona_impresora2 give two messages between them.
    estado().IndiceImpresoraGuardada = 3;
    test::pon_tpv(env, QStringLiteral("Impresora2Modelo"), QStringLiteral("[Windows]. Tickets"));
    guarda_impresora_actual();
    selecciona_impresora2();
    EXPECT_EQ(estado().IndiceImpresoraGuardada, 3);
    EXPECT_EQ(env.windows().messages().size(), 2);
    restaura_impresora(); // beyond the list: nothing changes
}

TEST(SegundaImpresora, Activa)
{
    test::TestEnvironment env;
    EXPECT_FALSE(dime_impresora2_activa());
    test::pon_tpv(env, QStringLiteral("Impresora2Activar"), QStringLiteral("si"));
    // The comparison respects case: "si" does not switch the printer on, "Si" does.
    EXPECT_FALSE(dime_impresora2_activa());
    test::pon_tpv(env, QStringLiteral("Impresora2Activar"), QStringLiteral("Si"));
    EXPECT_TRUE(dime_impresora2_activa());
}

TEST(SegundaImpresora, LineasParaLaSegunda)
{
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
    carpeta.añade_filas(QStringLiteral("Articulos"),
        { { { "Referencia", QStringLiteral("CAFE") }, { "No Segunda Impresora", true } },
            { { "Referencia", QStringLiteral("AGUA") }, { "No Segunda Impresora", true } },
            { { "Referencia", QStringLiteral("TAPA") }, { "No Segunda Impresora", false } } });
    auto linea = [](int numero, int n, const char* articulo) {
        return QVariantMap { { "Numero", numero }, { "Linea", n }, { "Articulo", QString::fromUtf8(articulo) } };
    };
    // One line is enough: ticket 100002 has CAFE kept off and TAPA not, so it counts. NOESTA has
    // no row in Articulos, so no flag keeps it off.
    carpeta.añade_filas(QStringLiteral("Lineas Tickets de Venta"),
        { linea(100001, 1, "CAFE"), linea(100001, 2, "AGUA"), linea(100002, 1, "CAFE"), linea(100002, 2, "TAPA"),
            linea(100003, 1, "NOESTA") });
    carpeta.abre();

    EXPECT_FALSE(hay_lineas_segunda_impresora(100001)); // every article kept off
    EXPECT_TRUE(hay_lineas_segunda_impresora(100002));
    EXPECT_TRUE(hay_lineas_segunda_impresora(100003)); // an article not on file
    EXPECT_FALSE(hay_lineas_segunda_impresora(100009)); // no lines
    EXPECT_TRUE(env.windows().messages().isEmpty());
}
