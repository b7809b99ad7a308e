// The one choice of a POS printer's way out, and the one printer-name match
// of a "[Windows]" connection, that every printing route takes.
#include "devices/destino.h"
#include "devices/impresoras.h"
#include "tests/devices/ajustestpv.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

using namespace vq;
using namespace vq::test;

// Every row stores four settings for printer n and checks the whole Destino that elige_destino
// makes of them. A stored connection decides first, and the control-code setting then picks
// between Cola ("Si") and Pagina ("No"); the port counts only when the connection is empty.
TEST(Destino, CadaAjusteDaSuSalida)
{
    TestEnvironment env;
    instala_impresoras_falsas({ QStringLiteral("Caja"), QStringLiteral("Caja larga") });
    struct Caso {
        int n;
        const char *conexion, *codigos, *modelo, *puerto;
        FormaDestino forma;
        // The port as the result gives it may differ from the stored text: "Impresora" comes back
        // as "LPT1", and a row with a connection gives none even with "COM 1" stored.
        const char *cola, *puerto_leido, *descripcion;
    };
    const Caso casos[] = {
        { 1, "[Windows]. Caja larga", "Si", "", "COM 1", FormaDestino::Cola, "Caja larga", "", "Caja larga en " },
        { 1, "[Windows]. Caja larga 2", "No", "", "", FormaDestino::Pagina, "Caja larga", "", "Caja larga en " },
        { 2, "[Windows]. Oficina", "Si", "", "", FormaDestino::Cola, "", "", "Oficina (no instalada)" },
        // Without a connection the printer is on its port, whatever model a
        // charge stored (the printers window shows the port).
        { 2, "", "", "[Windows]. Caja", "LPT1", FormaDestino::Fichero, "", "LPT1", "Puerto LPT1" },
        { 1, "", "No", "[Windows]. Caja", "COM 1", FormaDestino::Serie, "", "COM 1", "Puerto COM 1" },
        { 3, "", "Si", "Epson", "Com 2", FormaDestino::Serie, "", "Com 2", "Puerto Com 2" },
        { 1, "", "", "", "Impresora", FormaDestino::Fichero, "", "LPT1", "Puerto LPT1" },
        { 5, "", "", "", "/dev/usb/lp0", FormaDestino::Fichero, "", "/dev/usb/lp0", "Puerto /dev/usb/lp0" },
        { 1, "", "", "", "", FormaDestino::Fichero, "", "", "Puerto sin escribir" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.n) + " " + c.conexion + "|" + c.modelo + "|" + c.puerto);
        // All four keys are written for every row, empty values too, because the rows share one
        // environment and printer 1 comes back several times: a setting left over from an earlier
        // row would change the result.
        const ClavesImpresoraTicket k = ClavesImpresoraTicket::de(c.n);
        pon_tpv(env, k.conexion, QString::fromUtf8(c.conexion));
        pon_tpv(env, k.codigos_control, QString::fromUtf8(c.codigos));
        pon_tpv(env, k.modelo, QString::fromUtf8(c.modelo));
        pon_tpv(env, k.puerto, QString::fromUtf8(c.puerto));
        const Destino d = elige_destino(c.n);
        EXPECT_EQ(d.forma, c.forma);
        EXPECT_EQ(d.cola, QString::fromUtf8(c.cola));
        EXPECT_EQ(d.puerto, QString::fromUtf8(c.puerto_leido));
        EXPECT_TRUE(d.descripcion().startsWith(QString::fromUtf8(c.descripcion))) << d.descripcion().toStdString();
    }
    // A bar order goes out through printer 1's connection with printer 2's
    // keys.
    pon_tpv(env, QStringLiteral("ConexionTicket1"), QStringLiteral("[Windows]. Caja"));
    pon_tpv(env, QStringLiteral("UsarCodigosControlTicket1"), QStringLiteral("Si"));
    // The rows left printer 2 with no connection and port LPT1, which gave Fichero. Getting Cola
    // here shows that the second argument names the printer whose connection is read.
    const Destino barra = elige_destino(2, 1);
    EXPECT_EQ(barra.forma, FormaDestino::Cola);
    EXPECT_EQ(barra.cola, QStringLiteral("Caja"));
    EXPECT_EQ(barra.claves.corte, QStringLiteral("Ticket2CortePapel"));
}

TEST(Destino, UnaSolaCoincidenciaDeNombre)
{
    TestEnvironment env;
    struct Caso {
        QStringList instaladas;
        const char *nombre, *elegida;
    };
    // An installed name must begin the wanted one, not the reverse: "Cajas" finds "Caja", but
    // "Caj" finds nothing. Lists in both orders show that the place in the list does not matter.
    const Caso casos[] = {
        { { "Caja", "Caja Barra" }, "Caja Barra", "Caja Barra" }, // the exact name
        { { "Caja Barra", "Caja" }, "Caja", "Caja" },
        { { "Caja", "Caja Barra" }, "Caja Barra 2", "Caja Barra" }, // else the longest that begins it
        { { "Caja Barra", "Caja" }, "Caja Barra 2", "Caja Barra" },
        { { "Caja", "Barra" }, "Oficina", "" },
        { { "Caja" }, "Cajas", "Caja" },
        { { "Caja" }, "Caj", "" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        instala_impresoras_falsas(c.instaladas);
        EXPECT_EQ(impresora_de_conexion(QString::fromUtf8(c.nombre)), QString::fromUtf8(c.elegida));
    }
}
