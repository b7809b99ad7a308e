#include "core/estado.h"
#include "devices/impresoras.h"
#include "devices/puertos.h"
#include "devices/visor.h"
#include "tests/devices/ajustestpv.h"
#include "tests/devices/parpty.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

using namespace vq;

namespace {
// The two-line BPM display of the options window's presets.
void pon_visor_bpm(test::TestEnvironment& env, const QString& lineas = QStringLiteral("2"),
    const QString& ancho = QStringLiteral("20"))
{
    const std::pair<const char*, const char*> claves[] = {
        { "VisorInicioDatos", "4,1" },
        { "VisorFinDatos", "23" },
        { "VisorBorrado", "67,49,88" },
        { "VisorJuegoCaracteres", "73,55" },
        { "VisorPosicionar1", "80,49" },
        { "VisorPosicionar2", "80,69" },
    };
    for (const auto& [k, v] : claves)
        test::pon_tpv(env, QString::fromUtf8(k), QString::fromUtf8(v));
    test::pon_tpv(env, QStringLiteral("VisorNumLineas"), lineas);
    test::pon_tpv(env, QStringLiteral("VisorCaracteresLinea"), ancho);
}
const QByteArray kJuego("\x04\x01\x49\x37\x17");
const QByteArray kBorrado("\x04\x01\x43\x31\x58\x17");
const QByteArray kLinea1("\x04\x01\x50\x31\x17");
const QByteArray kLinea2("\x04\x01\x50\x45\x17");
} // namespace

TEST(Visor, TextoAjustadoAlAncho)
{
    const struct {
        const char* texto;
        int ancho;
        const char* sale;
    } casos[] = {
        { "Caña", 20, "Caña                " },
        { "1234567890123456789", 20, "1234567890123456789" },
        { "12345678901234567890", 20, "12345678901234567890" },
        { "123456789012345678", 20, "123456789012345678  " },
        { "1234567890123456789012345", 20, "12345678901234567890" },
        { "", 20, "                    " },
        { "Caña", 0, "" },
    };
    for (const auto& c : casos)
        EXPECT_EQ(ajusta_texto_visor(QString::fromUtf8(c.texto), c.ancho), QString::fromUtf8(c.sale)) << c.texto;
}

TEST(Visor, PuertoSerieByteAByte)
{
    test::TestEnvironment env;
    test::ParPty pty;
    ASSERT_TRUE(pty.listo());
    env.settingsStore().save(QStringLiteral("Dispositivos"), QStringLiteral("PuertoCOM1"), pty.extremo_dispositivo());
    pon_visor_bpm(env);
    test::pon_tpv(env, QStringLiteral("PuertoVisor"), QStringLiteral("COM 1"));

    inicializa_visor();
    EXPECT_EQ(pty.lee(), kJuego + kBorrado);
    muestra_linea_visor(QStringLiteral("Caña"), 1);
    muestra_linea_visor(QStringLiteral("1,50"), 2);
    EXPECT_EQ(pty.lee(),
        kLinea1
            + QByteArray("Ca\xf1"
                         "a                ")
            + kLinea2 + QByteArray("1,50                "));

    // A one-line display puts line 2 where line 1 goes.
    test::pon_tpv(env, QStringLiteral("VisorNumLineas"), QStringLiteral("1"));
    muestra_linea_visor(QStringLiteral("TOTAL"), 2);
    EXPECT_EQ(pty.lee(), kLinea1 + QByteArray("TOTAL               "));

    // The test on sixteen characters: both texts cut, no positioning.
    test::pon_tpv(env, QStringLiteral("VisorNumLineas"), QStringLiteral("2"));
    test::pon_tpv(env, QStringLiteral("VisorCaracteresLinea"), QStringLiteral("16"));
    EXPECT_TRUE(prueba_visor());
    EXPECT_EQ(pty.lee(), kJuego + kBorrado + "Texto Prueba Lin" + "Texto Prueba Lin");
    EXPECT_FALSE(comVisor().abierto());
    EXPECT_TRUE(env.windows().messages().isEmpty());
}

TEST(Visor, NumeroDePuertoYAjustes)
{
    test::TestEnvironment env;
    auto p = std::make_unique<PuertoSerieFalso>();
    auto& puerto = *p;
    instala_puerto(PuertoTpv::Visor, std::move(p));
    test::pon_tpv(env, QStringLiteral("VisorVelocidadPuerto"), QStringLiteral("2400"));

    const std::pair<const char*, const char*> casos[] = {
        // A device path typed in the page is opened as it is.
        { "/dev/ttyUSB0", "abre /dev/ttyUSB0 2400,N,8,1" },
        { "COM 9", "abre COM9 2400,N,8,1" },
        { "LPT1", "abre COM2 2400,N,8,1" },
        { "", "abre COM2 2400,N,8,1" },
    };
    for (const auto& [texto, abre] : casos) {
        puerto.pasos.clear();
        test::pon_tpv(env, QStringLiteral("PuertoVisor"), QString::fromUtf8(texto));
        inicializa_visor();
        ASSERT_FALSE(puerto.pasos.isEmpty());
        EXPECT_EQ(puerto.pasos[0], QString::fromUtf8(abre)) << texto;
    }

    // Writing a line keeps the port and settings the initialisation left;
    // with every sequence empty the command is empty and the text follows.
    puerto.pasos.clear();
    puerto.escrituras.clear();
    muestra_linea_visor(QStringLiteral("Hola"), 1);
    EXPECT_EQ(puerto.pasos,
        (QStringList { QStringLiteral("abre COM2 2400,N,8,1"), QStringLiteral("vacia"), QStringLiteral("escribe"),
            QStringLiteral("cierra"), QStringLiteral("abre COM2 2400,N,8,1"), QStringLiteral("vacia"),
            QStringLiteral("escribe"), QStringLiteral("cierra") }));
    EXPECT_EQ(puerto.escrituras, (QList<QByteArray> { QByteArray(), QByteArray() }));
}

TEST(Visor, UnVisorAusenteNoDiceNadaSalvoEnLaPrueba)
{
    test::TestEnvironment env;
    estado().CapturaErrores = true;
    auto p = std::make_unique<PuertoSerieFalso>();
    p->falla_al_abrir = true;
    instala_puerto(PuertoTpv::Visor, std::move(p));
    pon_visor_bpm(env);
    inicializa_visor();
    muestra_linea_visor(QStringLiteral("Gracias"), 1);
    EXPECT_TRUE(env.windows().messages().isEmpty());

    EXPECT_FALSE(prueba_visor());
    EXPECT_EQ(env.windows().messages().size(), 1);
}

TEST(Visor, TrasUnaImpresoraDeRedCadaEnvioEsUnTrabajo)
{
    test::TestEnvironment env;
    test::ImpresoraRed red;
    instala_impresoras(
        std::make_unique<ImpresorasFijas>(QList<ImpresoraInstalada> { { QStringLiteral("Visor"), red.uri() } }));
    pon_visor_bpm(env);
    test::pon_tpv(env, QStringLiteral("ConexionVisor"), QStringLiteral("[Windows]. Visor (USB)"));
    test::pon_tpv(env, QStringLiteral("UsarCodigosControlVisor"), QStringLiteral("Si"));
    test::pon_tpv(env, QStringLiteral("chkInvertirLinVisor"), QStringLiteral("Si"));

    // The raw way of the test swaps the two texts.
    EXPECT_TRUE(prueba_visor());
    EXPECT_EQ(red.datos(4), kJuego + kBorrado + "Texto Prueba Linea 2" + "Texto Prueba Linea 1");
    EXPECT_EQ(red.conexiones(), 4);
    EXPECT_EQ(nombre_impresora_actual(), u"Visor");
}

// A record's text with a control character in it (an article's description
// an import brought with ESC, CR or NUL): on the display each one goes as a
// blank; only the settings' own sequences go out raw. On the serial port
// and by a printer taking raw jobs alike.
TEST(Visor, LosCaracteresDeControlDeUnTextoSalenComoBlancos)
{
    test::TestEnvironment env;
    test::ParPty pty;
    ASSERT_TRUE(pty.listo());
    env.settingsStore().save(QStringLiteral("Dispositivos"), QStringLiteral("PuertoCOM1"), pty.extremo_dispositivo());
    pon_visor_bpm(env);
    test::pon_tpv(env, QStringLiteral("PuertoVisor"), QStringLiteral("COM 1"));
    inicializa_visor();
    EXPECT_EQ(pty.lee(), kJuego + kBorrado);
    QList<char16_t> controles;
    for (char16_t c = 0; c < 0x20; ++c)
        controles << c;
    controles << char16_t(0x7f);
    for (const char16_t c : controles) {
        muestra_linea_visor(QStringLiteral("AAA") + QChar(c) + QStringLiteral("ZZZ"), 2);
        EXPECT_EQ(pty.lee(), kLinea2 + QByteArray("AAA ZZZ             ")) << int(c);
    }

    test::ImpresoraRed red;
    instala_impresoras(
        std::make_unique<ImpresorasFijas>(QList<ImpresoraInstalada> { { QStringLiteral("Visor"), red.uri() } }));
    test::pon_tpv(env, QStringLiteral("ConexionVisor"), QStringLiteral("[Windows]. Visor (USB)"));
    test::pon_tpv(env, QStringLiteral("UsarCodigosControlVisor"), QStringLiteral("Si"));
    muestra_linea_visor(QStringLiteral("AAA") + QChar(0x1b) + QStringLiteral("p") + QChar(0) + QChar(0x19)
            + QChar(0xfa) + QStringLiteral("ZZZ"),
        1);
    EXPECT_EQ(red.datos(2), kLinea1 + QByteArray("AAA p  \xfaZZZ         "));
}

// A display behind a queue the system does not list (its printer removed):
// nothing goes to any other printer, raw or as printed text. The till is
// told once when it initialises the display, not at every line; the test
// button tells it every time.
TEST(Visor, UnaColaQueNoEstaNoImprimeEnOtra)
{
    test::TestEnvironment env;
    auto& f = test::instala_impresoras_falsas({ QStringLiteral("Recibos") });
    auto& objeto = test::instala_objeto_falso();
    selecciona_impresora(QStringLiteral("Recibos"));
    pon_visor_bpm(env);
    test::pon_tpv(env, QStringLiteral("ConexionVisor"), QStringLiteral("[Windows]. PDF"));
    const QString aviso = QStringLiteral("No se ha podido comunicar con el visor. Revise su configuración.\n"
                                         "La impresora «PDF» no está entre las impresoras del sistema.");
    for (const char* codigos : { "Si", "No" }) {
        SCOPED_TRACE(codigos);
        env.windows().clear();
        test::pon_tpv(env, QStringLiteral("UsarCodigosControlVisor"), QString::fromLatin1(codigos));
        inicializa_visor();
        for (const char* texto : { "Caña de cerveza", "1,50", "TOTAL:", "4,40" })
            muestra_linea_visor(QString::fromUtf8(texto), 1);
        EXPECT_EQ(env.windows().messages(), QStringList { aviso });
        EXPECT_FALSE(prueba_visor());
        EXPECT_EQ(env.windows().messages(), (QStringList { aviso, aviso }));
        EXPECT_TRUE(f.documentos.isEmpty());
        EXPECT_TRUE(f.intentos.isEmpty());
        EXPECT_TRUE(objeto.documentos.isEmpty());
        EXPECT_EQ(nombre_impresora_actual(), u"Recibos");
    }

    // Its printer back: the lines reach it, and a later loss is told again.
    env.windows().clear();
    test::pon_tpv(env, QStringLiteral("UsarCodigosControlVisor"), QStringLiteral("Si"));
    f.instaladas << ImpresoraInstalada { QStringLiteral("PDF"), {} };
    muestra_linea_visor(QStringLiteral("Gracias"), 1);
    EXPECT_EQ(f.documentos.size(), 2);
    f.instaladas.removeLast();
    muestra_linea_visor(QStringLiteral("Gracias"), 1);
    EXPECT_EQ(env.windows().messages(), QStringList { aviso });
    EXPECT_EQ(f.documentos.size(), 2);
}

// The display's printer is found by the one printer-name match of every
// printing route: the printer of exactly that name, else the longest whose
// name begins it, whatever the order the system lists them in.
TEST(Visor, LaImpresoraDeSuNombreEntero)
{
    test::TestEnvironment env;
    pon_visor_bpm(env);
    test::pon_tpv(env, QStringLiteral("UsarCodigosControlVisor"), QStringLiteral("Si"));
    struct Caso {
        QStringList instaladas;
        const char *conexion, *elegida;
    };
    const Caso casos[] = {
        { { "Caja", "Caja Barra" }, "[Windows]. Caja Barra", "Caja Barra" },
        { { "Caja", "Caja Barra" }, "[Windows]. Caja Barra (USB)", "Caja Barra" },
        { { "Caja Barra", "Caja" }, "[Windows]. Caja", "Caja" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.conexion);
        auto& f = test::instala_impresoras_falsas(c.instaladas);
        test::pon_tpv(env, QStringLiteral("ConexionVisor"), QString::fromUtf8(c.conexion));
        muestra_linea_visor(QStringLiteral("Hola"), 1);
        ASSERT_EQ(f.documentos.size(), 2);
        for (const auto& d : f.documentos)
            EXPECT_EQ(d.impresora, QString::fromUtf8(c.elegida));
    }
    EXPECT_TRUE(env.windows().messages().isEmpty());
}
