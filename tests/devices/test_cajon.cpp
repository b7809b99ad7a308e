/*
 * Opens the cash drawer along its different routes and checks what reaches the far end: a program,
 * a printer queue, printed text, a serial port or a port written as a file. The tests write the
 * till's settings into a fresh TestEnvironment, install a fake or a pty where the route needs one,
 * and call abre_cajon(), which takes no arguments and finds its route in those settings. They then
 * compare the return value, the recorded bytes and the message boxes, which pile up in the
 * environment until cleared.
 */
#include "devices/cajon.h"
#include "devices/impresoras.h"
#include "devices/puertos.h"
#include "tests/devices/ajustestpv.h"
#include "tests/devices/parpty.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

using namespace vq;

namespace {
const QString kErrorCajon
    = QStringLiteral("Error de cajón, por favor, revise la configuración de su cajón portamonedas.");
// Reads the setting back from the store, because abre_cajon() may rewrite it to follow the printer
// it used.
QString conexion_cajon(test::TestEnvironment& env)
{
    return env.settingsStore().get(QStringLiteral("OpcionesTPV"), QStringLiteral("ConexionCajon"));
}
} // namespace

// The path has a blank in it, so splitting at blanks would give a program "C:/Cajon/abre" and an
// argument "cajon.sh". What must come out is one program with the whole path, its backslashes
// turned to slashes, and no arguments.
TEST(Cajon, ProgramaSinShell)
{
    test::TestEnvironment env;
    test::pon_tpv(env, QStringLiteral("ConexionCajon"), QStringLiteral("[Programa]. C:\\Cajon\\abre cajon.sh"));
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
    auto& f = test::instala_impresoras_falsas(
        { QStringLiteral("Oficina"), QStringLiteral("Tickets"), QStringLiteral("Tickets Barra") });
    test::pon_tpv(env, QStringLiteral("UsarCodigosControlCajon"), QStringLiteral("Si"));
    // Decimal codes separated by commas: 27, 112 and 48 become the bytes 0x1b, 0x70 and 0x30.
    test::pon_tpv(env, QStringLiteral("Texto"), QStringLiteral("27,112,48"));

    // Installed: exactly the sequence, the setting unchanged.
    test::pon_tpv(env, QStringLiteral("ConexionCajon"), QStringLiteral("[Windows]. Tickets"));
    EXPECT_TRUE(abre_cajon());
    ASSERT_EQ(f.documentos.size(), 1);
    EXPECT_EQ(f.documentos[0].impresora, u"Tickets");
    EXPECT_EQ(f.documentos[0].datos, QByteArray("\x1b\x70\x30"));
    EXPECT_EQ(conexion_cajon(env), u"[Windows]. Tickets");

    // Found by its unique name: used, and the connection follows it.
    test::pon_tpv(env, QStringLiteral("CajonNombreUnico"), QStringLiteral("Barra"));
    // The connection still names Tickets, which is installed, yet the unique name wins: "Barra" is
    // found inside "Tickets Barra".
    EXPECT_TRUE(abre_cajon());
    EXPECT_EQ(f.documentos.last().impresora, u"Tickets Barra");
    EXPECT_EQ(conexion_cajon(env), u"[Windows]. Tickets Barra");

    // Another copy of the same printer, taken when the listed one does not
    // open: followed.
    test::pon_tpv(env, QStringLiteral("CajonNombreUnico"), QString());
    // f refers to the fake already installed, so queues added here are seen by the next opening.
    // The unique name had to be cleared first, or "Barra" would lead to Tickets Barra again.
    f.instaladas << ImpresoraInstalada { QStringLiteral("Caja (Copia 1)"), {} }
                 << ImpresoraInstalada { QStringLiteral("Caja (Copia 2)"), {} };
    f.no_abren = QStringList { QStringLiteral("Caja (Copia 1)") };
    test::pon_tpv(env, QStringLiteral("ConexionCajon"), QStringLiteral("[Windows]. Caja (Copia 1)"));
    EXPECT_TRUE(abre_cajon());
    EXPECT_EQ(f.documentos.last().impresora, u"Caja (Copia 2)");
    EXPECT_EQ(conexion_cajon(env), u"[Windows]. Caja (Copia 2)");
    EXPECT_TRUE(env.windows().messages().isEmpty());
}

// A drawer on a queue the system does not list (its printer removed): the
// drawer's box says which, and its sequence goes to no other printer, raw
// or as printed text; the setting stays as it was.
TEST(Cajon, UnaColaQueNoEstaNoImprimeEnOtra)
{
    test::TestEnvironment env;
    auto& f = test::instala_impresoras_falsas({ QStringLiteral("Recibos") });
    auto& objeto = test::instala_objeto_falso();
    // Gives a wrong fallback somewhere to go: Recibos is installed and is the current printer, so
    // anything sent to it would show in the checks below.
    selecciona_impresora(QStringLiteral("Recibos"));
    test::pon_tpv(env, QStringLiteral("Texto"), QStringLiteral("27,112,0,25,250"));
    test::pon_tpv(env, QStringLiteral("ConexionCajon"), QStringLiteral("[Windows]. PDF"));
    // "Si" sends raw bytes and "No" prints the text, two routes with separate recorders: f for the
    // raw documents, objeto for the printed ones. The missing queue has to stop both.
    for (const char* codigos : { "Si", "No" }) {
        SCOPED_TRACE(codigos);
        env.windows().clear();
        test::pon_tpv(env, QStringLiteral("UsarCodigosControlCajon"), QString::fromLatin1(codigos));
        EXPECT_FALSE(abre_cajon());
        EXPECT_EQ(env.windows().messages(),
            QStringList { kErrorCajon + QStringLiteral("\nLa impresora «PDF» no está entre las impresoras del sistema.") });
        EXPECT_TRUE(f.documentos.isEmpty());
        EXPECT_TRUE(f.intentos.isEmpty());
        EXPECT_TRUE(objeto.documentos.isEmpty());
        EXPECT_EQ(conexion_cajon(env), u"[Windows]. PDF");
        EXPECT_EQ(nombre_impresora_actual(), u"Recibos");
    }
}

// UsarCodigosControlCajon is not set here, and Texto is then not turned into bytes: one document
// is printed whose single line reads "27,112,48".
TEST(Cajon, ImpresoraSinCodigosImprimeElTexto)
{
    test::TestEnvironment env;
    test::instala_impresoras_falsas({ QStringLiteral("Tickets") });
    auto& objeto = test::instala_objeto_falso();
    test::pon_tpv(env, QStringLiteral("ConexionCajon"), QStringLiteral("[Windows]. Tickets"));
    test::pon_tpv(env, QStringLiteral("Texto"), QStringLiteral("27,112,48"));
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
    // The drawer's port is set as "COM 3" with a blank, while the key that gives its device path
    // is PuertoCOM3 without one.
    env.settingsStore().save(QStringLiteral("Dispositivos"), QStringLiteral("PuertoCOM3"), pty.extremo_dispositivo());
    test::pon_tpv(env, QStringLiteral("PuertoCajon"), QStringLiteral("COM 3"));
    test::pon_tpv(env, QStringLiteral("Texto"), QStringLiteral("27,112,0,60,240"));
    test::pon_tpv(env, QStringLiteral("VelocidadPuerto"), QStringLiteral("19200"));
    EXPECT_TRUE(abre_cajon());
    // The length has to be given because the third byte is zero: without it the expected array
    // would stop after 0x1b 0x70. The five codes must arrive as five bytes, with nothing added.
    EXPECT_EQ(pty.lee(), QByteArray("\x1b\x70\x00\x3c\xf0", 5));
    EXPECT_FALSE(comTicket().abierto());
    EXPECT_TRUE(env.windows().messages().isEmpty());
}

TEST(Cajon, PuertoSerieFalsoEnElOrdenDeSiempre)
{
    test::TestEnvironment env;
    auto p = std::make_unique<PuertoSerieFalso>();
    // Taken before the move: the unique_ptr goes to instala_puerto, but the object stays where it
    // is, so the reference can still read its steps and set its flags.
    auto& puerto = *p;
    instala_puerto(PuertoTpv::Ticket, std::move(p));
    test::pon_tpv(env, QStringLiteral("PuertoCajon"), QStringLiteral("COM 9"));
    test::pon_tpv(env, QStringLiteral("Texto"), QStringLiteral("27,112,48"));
    EXPECT_TRUE(abre_cajon());
    // With no VelocidadPuerto set, the port opens at 9600, and "COM 9" loses its blank. The order
    // is part of the check: the port is emptied before the write and closed after it.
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
    test::instala_impresoras_falsas({ QStringLiteral("Tickets") });
    const QString lpt = env.path(QStringLiteral("lp0"));
    env.settingsStore().save(QStringLiteral("Dispositivos"), QStringLiteral("PuertoLPT1"), lpt);
    test::pon_tpv(env, QStringLiteral("PuertoCajon"), QStringLiteral("Impresora"));
    test::pon_tpv(env, QStringLiteral("Texto"), QStringLiteral("27,112,48"));
    EXPECT_TRUE(abre_cajon());
    QFile f(lpt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Unlike the serial route, a port written as a file gets a line end after the sequence: 0x1b
    // 0x70 0x30, then CR LF.
    EXPECT_EQ(f.readAll(), QByteArray("\x1b\x70\x30\r\n"));

    // An empty port name cannot be opened: the drawer's box.
    test::pon_tpv(env, QStringLiteral("PuertoCajon"), QString());
    EXPECT_FALSE(abre_cajon());
    EXPECT_EQ(env.windows().messages(), QStringList { kErrorCajon });
    env.windows().clear();

    // No page printer installed: a port is written as a port all the same,
    // the parallel one and a device path typed in (here a pty's end).
    test::instala_impresoras_falsas({});
    test::pon_tpv(env, QStringLiteral("PuertoCajon"), QStringLiteral("LPT1"));
    QFile::remove(lpt);
    EXPECT_TRUE(abre_cajon());
    // This handle is still open on the file just removed, so it has to be closed and opened again
    // by name to read the new one.
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\x1b\x70\x30\r\n"));
    test::ParPty pty;
    ASSERT_TRUE(pty.listo());
    test::pon_tpv(env, QStringLiteral("PuertoCajon"), pty.extremo_dispositivo());
    EXPECT_TRUE(abre_cajon());
    EXPECT_EQ(pty.lee(), QByteArray("\x1b\x70\x30\r\n"));
    EXPECT_TRUE(env.windows().messages().isEmpty()) << env.windows().messages().join(u'|').toStdString();
}

TEST(Cajon, ImpresoraDeRed)
{
    test::TestEnvironment env;
    test::ImpresoraRed red;
    // The printer's second field is the address of the listener red, which therefore has to exist
    // first.
    instala_impresoras(
        std::make_unique<ImpresorasFijas>(QList<ImpresoraInstalada> { { QStringLiteral("Tickets"), red.uri() } }));
    test::pon_tpv(env, QStringLiteral("ConexionCajon"), QStringLiteral("[Windows]. Tickets"));
    test::pon_tpv(env, QStringLiteral("UsarCodigosControlCajon"), QStringLiteral("Si"));
    test::pon_tpv(env, QStringLiteral("Texto"), QStringLiteral("27,112,0,60,240"));
    EXPECT_TRUE(abre_cajon());
    EXPECT_EQ(red.datos(), QByteArray("\x1b\x70\x00\x3c\xf0", 5));
}

TEST(Cajon, UnPuertoQueNoTomaLosBytesEsUnError)
{
    test::TestEnvironment env;
    test::instala_impresoras_falsas({ QStringLiteral("Tickets") });
    test::pon_tpv(env, QStringLiteral("Texto"), QStringLiteral("27,112,48"));
    // A device that refuses every write.
    test::pon_tpv(env, QStringLiteral("PuertoCajon"), QStringLiteral("/dev/full"));
    // On Linux /dev/full opens normally and fails on writing for lack of space, so the error has
    // to come from the write and not from the opening.
    EXPECT_FALSE(abre_cajon());
    EXPECT_EQ(env.windows().messages(), QStringList { kErrorCajon });
    env.windows().clear();

    auto p = std::make_unique<PuertoSerieFalso>();
    p->acepta_escrituras = false;
    auto& puerto = *p;
    instala_puerto(PuertoTpv::Ticket, std::move(p));
    test::pon_tpv(env, QStringLiteral("PuertoCajon"), QStringLiteral("COM 1"));
    EXPECT_FALSE(abre_cajon());
    EXPECT_EQ(env.windows().messages(), QStringList { kErrorCajon });
    EXPECT_FALSE(puerto.abierto());
}

// The drawer's printer is found by the one printer-name match of every
// printing route: the printer of exactly that name, else the longest whose
// name begins it, whatever the order the system lists them in.
TEST(Cajon, LaImpresoraDeSuNombreEntero)
{
    test::TestEnvironment env;
    test::pon_tpv(env, QStringLiteral("UsarCodigosControlCajon"), QStringLiteral("Si"));
    test::pon_tpv(env, QStringLiteral("Texto"), QStringLiteral("27,112,48"));
    struct Caso {
        QStringList instaladas;
        const char *conexion, *elegida;
    };
    // In the first two rows Caja is listed first and also begins the wanted name, so taking the
    // first match would fail. "Caja Barra (Copia 1)" is not installed, and the longer of its two
    // beginnings wins. In the third row the exact name Caja is chosen though Caja Barra comes
    // first.
    const Caso casos[] = {
        { { "Caja", "Caja Barra" }, "[Windows]. Caja Barra", "Caja Barra" },
        { { "Caja", "Caja Barra" }, "[Windows]. Caja Barra (Copia 1)", "Caja Barra" },
        { { "Caja Barra", "Caja" }, "[Windows]. Caja", "Caja" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.conexion);
        auto& f = test::instala_impresoras_falsas(c.instaladas);
        test::pon_tpv(env, QStringLiteral("ConexionCajon"), QString::fromUtf8(c.conexion));
        EXPECT_TRUE(abre_cajon());
        ASSERT_EQ(f.documentos.size(), 1);
        EXPECT_EQ(f.documentos[0].impresora, QString::fromUtf8(c.elegida));
        EXPECT_EQ(f.documentos[0].datos, QByteArray("\x1b\x70\x30"));
    }
    EXPECT_TRUE(env.windows().messages().isEmpty());
}
