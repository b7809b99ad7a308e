#include "devices/cajon.h"
#include "devices/impresoras.h"
#include "devices/puertos.h"
#include "tests/devices/parpty.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

using namespace vq;

namespace {
const QString kErrorCajon = QStringLiteral("Error de cajón, por favor, revise la configuración de su cajón portamonedas.");
void pon_cajon(test::TestEnvironment& env, const QString& clave, const QString& valor)
{
    env.settingsStore().save(QStringLiteral("OpcionesTPV"), clave, valor);
}
QString conexion_cajon(test::TestEnvironment& env)
{
    return env.settingsStore().get(QStringLiteral("OpcionesTPV"), QStringLiteral("ConexionCajon"));
}
ImpresorasFalsas& instala_impresoras_cajon(QStringList nombres)
{
    auto f = std::make_unique<ImpresorasFalsas>(std::move(nombres));
    auto& r = *f;
    instala_impresoras(std::move(f));
    return r;
}
} // namespace

TEST(Cajon, ProgramaSinShell)
{
    test::TestEnvironment env;
    pon_cajon(env, QStringLiteral("ConexionCajon"), QStringLiteral("[Programa]. C:\\Cajon\\abre cajon.sh"));
    EXPECT_TRUE(abre_cajon());
    ASSERT_EQ(env.windows().shown().size(), 1);
    EXPECT_EQ(env.windows().shown()[0].kind, u"program");
    EXPECT_EQ(env.windows().shown()[0].text, u"C:/Cajon/abre cajon.sh");
    EXPECT_TRUE(env.windows().shown()[0].arguments.isEmpty());
    // A program that cannot start shows nothing, and says so to the caller.
    env.windows().clear();
    env.windows().setStartSucceeds(false);
    EXPECT_FALSE(abre_cajon());
    EXPECT_TRUE(env.windows().messages().isEmpty());
}

TEST(Cajon, ImpresoraDeWindowsConCodigos)
{
    test::TestEnvironment env;
    auto& f = instala_impresoras_cajon({ QStringLiteral("Oficina"), QStringLiteral("Tickets"), QStringLiteral("Tickets Barra") });
    pon_cajon(env, QStringLiteral("UsarCodigosControlCajon"), QStringLiteral("Si"));
    pon_cajon(env, QStringLiteral("Texto"), QStringLiteral("27,112,48"));

    // Installed: exactly the sequence, the setting unchanged.
    pon_cajon(env, QStringLiteral("ConexionCajon"), QStringLiteral("[Windows]. Tickets"));
    EXPECT_TRUE(abre_cajon());
    ASSERT_EQ(f.documentos.size(), 1);
    EXPECT_EQ(f.documentos[0].impresora, u"Tickets");
    EXPECT_EQ(f.documentos[0].datos, QByteArray("\x1b\x70\x30"));
    EXPECT_EQ(conexion_cajon(env), u"[Windows]. Tickets");

    // Found by its unique name: used, and the connection follows it.
    pon_cajon(env, QStringLiteral("CajonNombreUnico"), QStringLiteral("Barra"));
    EXPECT_TRUE(abre_cajon());
    EXPECT_EQ(f.documentos.last().impresora, u"Tickets Barra");
    EXPECT_EQ(conexion_cajon(env), u"[Windows]. Tickets Barra");

    // Not installed: the current printer gets the bytes, but the stored
    // connection is not turned to it.
    pon_cajon(env, QStringLiteral("CajonNombreUnico"), QString());
    pon_cajon(env, QStringLiteral("ConexionCajon"), QStringLiteral("[Windows]. Caja"));
    selecciona_impresora(QStringLiteral("Oficina"));
    abre_cajon();
    EXPECT_EQ(conexion_cajon(env), u"[Windows]. Caja");

    // Another copy of the same printer, found by the fallback: followed.
    f.instaladas << ImpresoraInstalada { QStringLiteral("Caja (Copia 2)"), {} };
    pon_cajon(env, QStringLiteral("ConexionCajon"), QStringLiteral("[Windows]. Caja (Copia 1)"));
    selecciona_impresora(QStringLiteral("Caja (Copia 1)"));
    EXPECT_TRUE(abre_cajon());
    EXPECT_EQ(f.documentos.last().impresora, u"Caja (Copia 2)");
    EXPECT_EQ(conexion_cajon(env), u"[Windows]. Caja (Copia 2)");
    EXPECT_TRUE(env.windows().messages().isEmpty());
}

TEST(Cajon, ImpresoraSinCodigosImprimeElTexto)
{
    test::TestEnvironment env;
    instala_impresoras_cajon({ QStringLiteral("Tickets") });
    auto o = std::make_unique<ObjetoImpresoraFalso>();
    auto& objeto = *o;
    instala_objeto_impresora(std::move(o));
    pon_cajon(env, QStringLiteral("ConexionCajon"), QStringLiteral("[Windows]. Tickets"));
    pon_cajon(env, QStringLiteral("Texto"), QStringLiteral("27,112,48"));
    EXPECT_TRUE(abre_cajon());
    ASSERT_EQ(objeto.documentos.size(), 1);
    ASSERT_EQ(objeto.documentos[0].lineas.size(), 1);
    EXPECT_EQ(objeto.documentos[0].lineas[0].texto, u"27,112,48");
}

TEST(Cajon, PuertoSerieByteAByte)
{
    test::TestEnvironment env;
    test::ParPty pty;
    ASSERT_TRUE(pty.listo());
    env.settingsStore().save(QStringLiteral("Dispositivos"), QStringLiteral("PuertoCOM3"), pty.extremo_dispositivo());
    pon_cajon(env, QStringLiteral("PuertoCajon"), QStringLiteral("COM 3"));
    pon_cajon(env, QStringLiteral("Texto"), QStringLiteral("27,112,0,60,240"));
    pon_cajon(env, QStringLiteral("VelocidadPuerto"), QStringLiteral("19200"));
    EXPECT_TRUE(abre_cajon());
    EXPECT_EQ(pty.lee(), QByteArray("\x1b\x70\x00\x3c\xf0", 5));
    EXPECT_FALSE(comTicket().abierto());
    EXPECT_TRUE(env.windows().messages().isEmpty());
}

TEST(Cajon, PuertoSerieFalsoEnElOrdenDeSiempre)
{
    test::TestEnvironment env;
    auto p = std::make_unique<PuertoSerieFalso>();
    auto& puerto = *p;
    instala_puerto(PuertoTpv::Ticket, std::move(p));
    pon_cajon(env, QStringLiteral("PuertoCajon"), QStringLiteral("COM 9"));
    pon_cajon(env, QStringLiteral("Texto"), QStringLiteral("27,112,48"));
    EXPECT_TRUE(abre_cajon());
    EXPECT_EQ(puerto.pasos,
        (QStringList { QStringLiteral("abre COM9 9600,N,8,1"), QStringLiteral("vacia"), QStringLiteral("escribe"),
            QStringLiteral("cierra") }));

    // A port in use: the drawer's box, and the port is left closed.
    puerto.falla_al_abrir = true;
    EXPECT_FALSE(abre_cajon());
    EXPECT_EQ(env.windows().messages(), QStringList { kErrorCajon });
    EXPECT_FALSE(puerto.abierto());
}

TEST(Cajon, PuertoComoFichero)
{
    test::TestEnvironment env;
    instala_impresoras_cajon({ QStringLiteral("Tickets") });
    const QString lpt = env.path(QStringLiteral("lp0"));
    env.settingsStore().save(QStringLiteral("Dispositivos"), QStringLiteral("PuertoLPT1"), lpt);
    pon_cajon(env, QStringLiteral("PuertoCajon"), QStringLiteral("Impresora"));
    pon_cajon(env, QStringLiteral("Texto"), QStringLiteral("27,112,48"));
    EXPECT_TRUE(abre_cajon());
    QFile f(lpt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\x1b\x70\x30\r\n"));

    // An empty port name cannot be opened: the drawer's box.
    pon_cajon(env, QStringLiteral("PuertoCajon"), QString());
    EXPECT_FALSE(abre_cajon());
    EXPECT_EQ(env.windows().messages(), QStringList { kErrorCajon });
    env.windows().clear();

    // No printer installed: nothing is written.
    instala_impresoras_cajon({});
    pon_cajon(env, QStringLiteral("PuertoCajon"), QStringLiteral("LPT1"));
    QFile::remove(lpt);
    EXPECT_FALSE(abre_cajon());
    EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("No existe ninguna impresora instalada en este equipo.") });
    EXPECT_FALSE(QFileInfo::exists(lpt));
}

TEST(Cajon, ImpresoraDeRed)
{
    test::TestEnvironment env;
    test::ImpresoraRed red;
    instala_impresoras(std::make_unique<ImpresorasFijas>(QList<ImpresoraInstalada> {
        { QStringLiteral("Tickets"), red.uri() } }));
    pon_cajon(env, QStringLiteral("ConexionCajon"), QStringLiteral("[Windows]. Tickets"));
    pon_cajon(env, QStringLiteral("UsarCodigosControlCajon"), QStringLiteral("Si"));
    pon_cajon(env, QStringLiteral("Texto"), QStringLiteral("27,112,0,60,240"));
    EXPECT_TRUE(abre_cajon());
    EXPECT_EQ(red.datos(), QByteArray("\x1b\x70\x00\x3c\xf0", 5));
}
