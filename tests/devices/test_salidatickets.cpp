/*
 * Exercises the ways a ticket leaves the till: raw jobs on a local or network printer, and a port
 * written as a file. Stored settings are first turned into control bytes, serial parameters and
 * device paths. A raw job is then opened, written and closed in that order, with the open job and
 * its handle kept in program-wide state, so those tests build a fresh environment and install
 * their printers before opening. Depending on the route, a failure shows as a false result, a
 * VqError, a message box or a stored printer failure.
 */
#include "core/estado.h"
#include "devices/impresoras.h"
#include "devices/salidatickets.h"
#include "platform/error.h"
#include "tests/devices/ajustestpv.h"
#include "tests/devices/parpty.h"
#include "tests/support/testenv.h"
#include "tests/support/worklog.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

using namespace vq;

namespace {
// Builds the expected bytes from numbers, since a text literal would end at a 0 byte. Values above
// 127 keep their bit pattern in the cast, so 0x81 stays that byte.
QByteArray bytes_salida(std::initializer_list<int> v)
{
    QByteArray r;
    for (int b : v)
        r.append(static_cast<char>(b));
    return r;
}
} // namespace

TEST(SalidaTickets, SecuenciasDeControlABytes)
{
    test::TestEnvironment env;
    // Numbers a little outside a byte (300, -5) are dropped, while pieces that give no usable
    // number (abc, 40000, an empty piece) become a 0 byte. So "27,64," ends in an extra 0, yet a
    // wholly empty text gives no bytes.
    const struct {
        const char* texto;
        QByteArray bytes;
    } casos[] = {
        { "27,64", bytes_salida({ 27, 64 }) },
        { "27,33,01", bytes_salida({ 27, 33, 1 }) },
        { " 27 , 64 ", bytes_salida({ 27, 64 }) },
        { "27,64,", bytes_salida({ 27, 64, 0 }) },
        { "27,,64", bytes_salida({ 27, 0, 64 }) },
        { "", QByteArray() },
        { "27,300,64", bytes_salida({ 27, 64 }) },
        { "27,-5,64", bytes_salida({ 27, 64 }) },
        { "27,40000,64", bytes_salida({ 27, 0, 64 }) },
        { "27,abc,64", bytes_salida({ 27, 0, 64 }) },
        { "300", QByteArray() },
        // Never through a code page: 129 is the byte 0x81 itself.
        { "27,33,129", bytes_salida({ 27, 33, 0x81 }) },
        { "27,112,0,60,240", bytes_salida({ 27, 112, 0, 60, 240 }) },
    };
    for (const auto& c : casos)
        EXPECT_EQ(convierte_codigos_control(QString::fromUtf8(c.texto)), c.bytes) << c.texto;

    // Bad input is read, never shown.
    EXPECT_TRUE(env.windows().messages().isEmpty());
    // A setting never stored gives no bytes, so a printer without a cut sequence is sent none.
    EXPECT_TRUE(dime_codigos_control(QStringLiteral("TicketCortePapel")).isEmpty());
    test::pon_tpv(env, QStringLiteral("TicketCortePapel"), QStringLiteral("29,86,1"));
    EXPECT_EQ(dime_codigos_control(QStringLiteral("TicketCortePapel")), bytes_salida({ 29, 86, 1 }));
}

TEST(SalidaTickets, AjustesDelPuertoSerie)
{
    test::TestEnvironment env;
    // Each part has its own default, so storing only the parity changes 9600,N,8,1 to 9600,E,8,1
    // and leaves the rest. The prefix keeps one device's settings away from another's.
    EXPECT_EQ(dime_parametros_puerto(QStringLiteral("Ticket")), u"9600,N,8,1");
    test::pon_tpv(env, QStringLiteral("TicketParidadPuerto"), QStringLiteral("E"));
    EXPECT_EQ(dime_parametros_puerto(QStringLiteral("Ticket")), u"9600,E,8,1");
    test::pon_tpv(env, QStringLiteral("VisorVelocidadPuerto"), QStringLiteral("19200"));
    test::pon_tpv(env, QStringLiteral("VisorParidadPuerto"), QStringLiteral("O"));
    test::pon_tpv(env, QStringLiteral("VisorDatosPuerto"), QStringLiteral("7"));
    test::pon_tpv(env, QStringLiteral("VisorParadaPuerto"), QStringLiteral("2"));
    EXPECT_EQ(dime_parametros_puerto(QStringLiteral("Visor")), u"19200,O,7,2");
    // The empty prefix is the drawer's, apart from the others.
    EXPECT_EQ(dime_parametros_puerto(QString()), u"9600,N,8,1");
}

TEST(SalidaTickets, TextosDeConexionYDePuerto)
{
    test::TestEnvironment env;
    // The text must begin with the whole "[Windows]" in that exact case; a printer name after it
    // is not required.
    const struct {
        const char* texto;
        bool windows;
    } conexiones[] = {
        { "[Windows]. Tickets", true },
        { "[Windows]", true },
        { "[windows]. Tickets", false },
        { "[Window", false },
        { "", false },
        { "[Programa]. /usr/bin/cajon", false },
    };
    for (const auto& c : conexiones)
        EXPECT_EQ(es_conexion_windows(QString::fromUtf8(c.texto)), c.windows) << c.texto;

    // The form is COM in any case, one blank and one digit. "COM 10" gives no number at all,
    // rather than being taken for port 1.
    EXPECT_EQ(numero_puerto_serie(QStringLiteral("COM 1")), 1);
    EXPECT_EQ(numero_puerto_serie(QStringLiteral("Com 1")), 1);
    EXPECT_EQ(numero_puerto_serie(QStringLiteral("com 9")), 9);
    // The second argument is the highest port accepted, so 9 is refused when the limit is 8.
    EXPECT_FALSE(numero_puerto_serie(QStringLiteral("COM 9"), 8));
    EXPECT_FALSE(numero_puerto_serie(QStringLiteral("COM1")));
    EXPECT_FALSE(numero_puerto_serie(QStringLiteral("COM 10")));
    EXPECT_FALSE(numero_puerto_serie(QStringLiteral("LPT1")));

    // Parallel ports count from 1 in the settings and from 0 in the device names, so LPT2 is
    // /dev/lp1. "Impresora" means LPT1, and therefore also follows the PuertoLPT1 setting stored
    // further down.
    EXPECT_EQ(ruta_puerto(QStringLiteral("Impresora")), u"/dev/lp0");
    EXPECT_EQ(ruta_puerto(QStringLiteral("lpt2")), u"/dev/lp1");
    // A serial port this terminal maps to no device is no path at all,
    // never the machine's first serial device.
    EXPECT_EQ(ruta_puerto(QStringLiteral("COM 3")), QString());
    EXPECT_EQ(ruta_puerto(QStringLiteral("/dev/usb/lp0")), u"/dev/usb/lp0");
    env.settingsStore().save(
        QStringLiteral("Dispositivos"), QStringLiteral("PuertoLPT1"), QStringLiteral("/dev/usb/lp3"));
    env.settingsStore().save(
        QStringLiteral("Dispositivos"), QStringLiteral("PuertoCOM3"), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(ruta_puerto(QStringLiteral("Impresora")), u"/dev/usb/lp3");
    EXPECT_EQ(ruta_puerto(QStringLiteral("COM 3")), u"/dev/ttyUSB0");
}

// A ready port reads 0x98 and gives an empty mask. Each further check changes one bit of it: paper
// out (0x20) reports when set, the other three when cleared, so 0x98 without 0x10 is 0x88 and
// gives 0x0800.
TEST(SalidaTickets, EstadoDelPuertoParalelo)
{
    // Status byte as the lp driver gives it: busy and fault are active low.
    const int listo = 0x80 | 0x10 | 0x08;
    EXPECT_EQ(mascara_estado_lp(listo), 0u);
    EXPECT_EQ(mascara_estado_lp(listo | 0x20), 0x1000u);
    EXPECT_EQ(mascara_estado_lp(listo & ~0x10), 0x0800u);
    EXPECT_EQ(mascara_estado_lp(listo & ~0x80), 0x0200u);
    EXPECT_EQ(mascara_estado_lp(listo & ~0x08), 0x0010u);
}

TEST(SalidaTickets, ComprobacionDelPuertoDeTickets)
{
    test::TestEnvironment env;
    QStringList rutas;
    EstadoPuertoImpresora respuesta;
    instala_lector_estado_puerto([&](const QString& ruta) {
        rutas << ruta;
        return respuesta;
    });
    const QString caption = QStringLiteral("Impresora de tickets");

    // COM 1 to COM 8 pass without a test, whatever the case.
    for (const char* p : { "COM 5", "Com 8" }) {
        test::pon_tpv(env, QStringLiteral("TicketPuerto"), QString::fromUtf8(p));
        EXPECT_TRUE(comprueba_impresora_tickets()) << p;
    }
    // No path was asked about, so these ports passed by their name alone.
    EXPECT_TRUE(rutas.isEmpty());

    // "COM 9" is tested as a name; the empty text too.
    respuesta = { true, 3, true, 0 };
    test::pon_tpv(env, QStringLiteral("TicketPuerto"), QStringLiteral("COM 9"));
    EXPECT_TRUE(comprueba_impresora_tickets());
    test::pon_tpv(env, QStringLiteral("TicketPuerto"), QString());
    respuesta = { false, -1, false, 0 };
    EXPECT_FALSE(comprueba_impresora_tickets());
    EXPECT_EQ(env.windows().messages(),
        QStringList { QStringLiteral(
            "La impresora de tickets no tiene puerto. Elíjalo en Utilidades > Configuración, Configurar Impresoras.") });
    // Messages pile up in the environment and the next check compares the whole list, so the
    // earlier box is cleared first.
    env.windows().clear();

    // "Impresora" is LPT1; two faults, two boxes, in the order of the bits.
    test::pon_tpv(env, QStringLiteral("TicketPuerto"), QStringLiteral("Impresora"));
    respuesta = { true, 3, true, 0x1000 | 0x0800 };
    // The checks on "COM 9" and the empty port may have left paths here; only the one for
    // "Impresora" should be seen.
    rutas.clear();
    EXPECT_FALSE(comprueba_impresora_tickets());
    EXPECT_EQ(rutas, QStringList { QStringLiteral("/dev/lp0") });
    EXPECT_EQ(env.windows().messages(),
        (QStringList { QStringLiteral("LPT1. Dispositivo no seleccionado"), QStringLiteral("LPT1. Sin papel") }));
    for (const auto& s : env.windows().shown()) {
        EXPECT_EQ(s.title, caption);
        EXPECT_EQ(s.icon, MsgIcon::Exclamation);
    }
    env.windows().clear();

    // Only the third field differs from the answer that passed for "COM 9". That alone fails the
    // check, with a message of its own instead of one for each fault bit.
    respuesta = { true, 3, false, 0 };
    EXPECT_FALSE(comprueba_impresora_tickets());
    EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("LPT1. Error en ClearCommError") });
}

TEST(SalidaTickets, PuertoDeTicketsComoFicheroSinEstado)
{
    // A plain file stands for a printer port: opened, nothing to report.
    test::TestEnvironment env;
    test::pon_tpv(env, QStringLiteral("TicketPuerto"), env.path(QStringLiteral("impresora.prn")));
    EXPECT_TRUE(comprueba_impresora_tickets());
    EXPECT_TRUE(env.windows().messages().isEmpty());
    test::pon_tpv(env, QStringLiteral("TicketPuerto"), QStringLiteral("/dev/no-existe-lp9"));
    EXPECT_FALSE(comprueba_impresora_tickets());
    // Checking a device that does not exist must not create it. An ordinary file left under that
    // name would take later tickets as if it were the printer.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/dev/no-existe-lp9")));
}

TEST(SalidaTickets, ImpresorasInstaladas)
{
    test::TestEnvironment env;
    test::instala_impresoras_falsas({});
    EXPECT_FALSE(hay_impresoras_instaladas());
    // hay_impresoras_instaladas only answers; the box comes from this separate call, so a caller
    // can ask without disturbing anyone.
    avisa_sin_impresoras();
    ASSERT_EQ(env.windows().shown().size(), 1);
    EXPECT_EQ(env.windows().shown()[0].text, u"No existe ninguna impresora instalada en este equipo.");
    EXPECT_EQ(env.windows().shown()[0].icon, MsgIcon::Information);
    test::instala_impresoras_falsas({ QStringLiteral("Tickets") });
    EXPECT_TRUE(hay_impresoras_instaladas());
}

// When the chosen printer does not open, another copy with the same base name takes the job. Here
// "Tickets (Copia 1)" is refused, "Oficina" has another base name, and "Tickets (Copia 2)" opens.
TEST(SalidaTickets, OtraCopiaDeLaMismaImpresora)
{
    test::TestEnvironment env;
    auto& f = test::instala_impresoras_falsas({ QStringLiteral("Tickets"), QStringLiteral("Tickets (Copia 1)"),
        QStringLiteral("Oficina"), QStringLiteral("Tickets (Copia 2)") });
    f.no_abren = QStringList { QStringLiteral("Tickets (Copia 1)") };
    selecciona_impresora(QStringLiteral("Tickets (Copia 1)"));
    EXPECT_EQ(nombre_base_impresora(QStringLiteral("Tickets (Copia 1)")), u"Tickets");

    ASSERT_TRUE(abre_impresora_raw(false));
    // The base name alone occurs inside the names tried and is passed over.
    EXPECT_EQ(f.intentos, (QStringList { QStringLiteral("Tickets (Copia 1)"), QStringLiteral("Tickets (Copia 2)") }));
    EXPECT_EQ(nombre_impresora_actual(), u"Tickets (Copia 2)");
    // The program's current printer has changed along with the job, and this flag tells the caller
    // that the paper comes out somewhere else.
    EXPECT_TRUE(trabajo_raw_en_sustituta());
    EXPECT_NE(estado().ManejadorImpresora, 0);
    EXPECT_TRUE(escribe_impresora_raw(QByteArray("abc")));
    EXPECT_TRUE(cierra_impresora_raw());
    ASSERT_EQ(f.documentos.size(), 1);
    EXPECT_EQ(f.documentos[0].impresora, u"Tickets (Copia 2)");
    EXPECT_EQ(f.documentos[0].nombre, kAppTitle);
    EXPECT_EQ(f.documentos[0].datos, "abc");
}

TEST(SalidaTickets, SinSustitutaNingunaOtraImpresoraRecibeLosBytes)
{
    test::TestEnvironment env;
    auto& f = test::instala_impresoras_falsas({ QStringLiteral("Oficina"), QStringLiteral("Cocina") });
    // In "(a) Tickets" the bracket comes first, so no base name stands before it. Such a name must
    // not be taken as matching Oficina or Cocina.
    for (const char* actual : { "Tickets", "(a) Tickets" }) {
        f.intentos.clear();
        env.windows().clear();
        selecciona_impresora(QString::fromUtf8(actual));
        EXPECT_FALSE(abre_impresora_raw(false));
        EXPECT_EQ(f.intentos, QStringList { QString::fromUtf8(actual) });
        EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("Controlador de Impresora no reconocido.") });
        EXPECT_EQ(estado().ManejadorImpresora, 0);
        // With no job open, writing and closing just answer false, so a caller that missed the
        // failed opening sends nothing to a printer.
        EXPECT_FALSE(escribe_impresora_raw(QByteArray("x")));
        EXPECT_FALSE(cierra_impresora_raw());
    }
    EXPECT_TRUE(f.documentos.isEmpty());
}

// Raw bytes and printer-object text cannot share a document, so each change ends the current one
// and starts another. "uno", the line and "dos" therefore give three documents: raw, text, raw.
TEST(SalidaTickets, CambiosEntreBytesYLineasDeLaImpresora)
{
    test::TestEnvironment env;
    auto& f = test::instala_impresoras_falsas({ QStringLiteral("Tickets") });
    auto& objeto = test::instala_objeto_falso();
    selecciona_impresora(QStringLiteral("Tickets"));

    ASSERT_TRUE(abre_impresora_raw(false));
    EXPECT_TRUE(escribe_impresora_raw(QByteArray("uno")));
    EXPECT_TRUE(escribe_impresora_raw(QStringLiteral("línea"), true));
    EXPECT_TRUE(escribe_impresora_raw(QByteArray("dos")));
    EXPECT_TRUE(cierra_impresora_raw());
    ASSERT_EQ(f.documentos.size(), 3);
    EXPECT_EQ(f.documentos[0].tipo, TipoDatosTrabajo::Raw);
    EXPECT_EQ(f.documentos[0].datos, "uno");
    EXPECT_EQ(f.documentos[1].tipo, TipoDatosTrabajo::Texto);
    // The text document carries no bytes, because the line went to the printer object, where it
    // waits among pendientes.
    EXPECT_TRUE(f.documentos[1].datos.isEmpty());
    EXPECT_EQ(f.documentos[2].tipo, TipoDatosTrabajo::Raw);
    EXPECT_EQ(f.documentos[2].datos, "dos");
    ASSERT_EQ(objeto.pendientes.size(), 1);
    EXPECT_EQ(objeto.pendientes[0].texto, u"línea");
    for (const auto& d : f.documentos)
        EXPECT_TRUE(d.terminado);

    // A job that ended on the printer object: the next one's first raw
    // write gives one more empty raw document.
    f.documentos.clear();
    // What the last write used is remembered after the job closes, so this second part depends on
    // the order of its jobs.
    ASSERT_TRUE(abre_impresora_raw(false));
    EXPECT_TRUE(escribe_impresora_raw(QStringLiteral("x"), true));
    EXPECT_TRUE(cierra_impresora_raw());
    // Drops the documents of the job that ended on the object, so that the count below covers the
    // last job alone.
    f.documentos.clear();
    ASSERT_TRUE(abre_impresora_raw(false));
    EXPECT_TRUE(escribe_impresora_raw(QByteArray("y")));
    EXPECT_TRUE(cierra_impresora_raw());
    ASSERT_EQ(f.documentos.size(), 2);
    EXPECT_TRUE(f.documentos[0].datos.isEmpty());
    EXPECT_EQ(f.documentos[1].datos, "y");
}

TEST(SalidaTickets, ElTrabajoDiceSiLaImpresoraLoTomoTodoYNuncaQuedaHuerfano)
{
    test::TestEnvironment env;
    auto& f = test::instala_impresoras_falsas({ QStringLiteral("Tickets") });
    selecciona_impresora(QStringLiteral("Tickets"));

    // A lost byte marks the whole job: "def" is taken in full afterwards, yet the close still
    // answers false. Callers can therefore rely on the close alone to know whether the ticket went
    // out whole.
    f.pierde_bytes = true;
    ASSERT_TRUE(abre_impresora_raw(false));
    EXPECT_FALSE(escribe_impresora_raw(QByteArray("abc")));
    f.pierde_bytes = false;
    EXPECT_TRUE(escribe_impresora_raw(QByteArray("def")));
    EXPECT_FALSE(cierra_impresora_raw()); // a byte was lost on the way

    // A second opening ends the first job before it starts its own.
    ASSERT_TRUE(abre_impresora_raw(false));
    escribe_impresora_raw(QByteArray("primero"));
    ASSERT_TRUE(abre_impresora_raw(false));
    // Document 0 is the job that lost bytes, 1 is "primero", ended by the second opening, and 2 is
    // the job now open.
    ASSERT_EQ(f.documentos.size(), 3);
    EXPECT_TRUE(f.documentos[1].terminado);
    EXPECT_FALSE(f.documentos[2].terminado);

    // And an error in the middle of a printout still ends its job.
    try {
        // The guard opens nothing itself. It ends the job left open above when the exception
        // unwinds the block, which is how a printout that throws leaves no job behind.
        GuardaTrabajoRaw guarda;
        throw std::runtime_error("fallo");
    } catch (const std::exception&) {
    }
    EXPECT_FALSE(hay_trabajo_raw_abierto());
    EXPECT_TRUE(f.documentos[2].terminado);
}

TEST(SalidaTickets, TrabajoRawPorLaRedLlegaByteAByte)
{
    test::TestEnvironment env;
    test::ImpresoraRed red;
    instala_impresoras(
        std::make_unique<ImpresorasFijas>(QList<ImpresoraInstalada> { { QStringLiteral("Barra"), red.uri() } }));
    selecciona_impresora(QStringLiteral("Barra"));
    ASSERT_TRUE(abre_impresora_raw(false));
    // Control bytes travel as they are, so 129 arrives as 0x81, while the text after them is
    // turned into Windows-1252: é is 0xE9 and € is 0x80.
    EXPECT_TRUE(escribe_impresora_raw(convierte_codigos_control(QStringLiteral("27,33,129"))));
    EXPECT_TRUE(escribe_impresora_raw(QStringLiteral("Café 1,50 €") + QString::fromLatin1(kFinLineaTicket)));
    EXPECT_TRUE(cierra_impresora_raw());
    // The expected literal is cut after \x81 because C, a and f are hex digits too, and the escape
    // would otherwise swallow them.
    EXPECT_EQ(red.datos(),
        QByteArray("\x1b\x21\x81"
                   "Caf\xe9 1,50 \x80\n\r"));
}

TEST(SalidaTickets, ImpresoraDeRedQueNoContesta)
{
    test::TestEnvironment env;
    int puerto = 0;
    // Listening and closing at once gives a port number that was free a moment ago, so the
    // connection is refused instead of reaching some other program.
    const int s = test::escucha_loopback(puerto);
    ::close(s); // nobody listens there now
    instala_impresoras(std::make_unique<ImpresorasFijas>(QList<ImpresoraInstalada> {
        { QStringLiteral("Barra"), QStringLiteral("socket://127.0.0.1:%1").arg(puerto) } }));
    selecciona_impresora(QStringLiteral("Barra"));
    // The connection is tried at the opening, so a dead network printer fails before any byte is
    // written, with the same message as a local one.
    EXPECT_FALSE(abre_impresora_raw(false));
    EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("Controlador de Impresora no reconocido.") });
}

namespace {
// A file that cannot be opened reads as empty, so this alone cannot tell an absent file from an
// empty one.
QByteArray contenido(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// Sets how many milliseconds the output waits for a port; the slow-port tests use 300 to finish
// quickly.
void espera_puerto(test::TestEnvironment& env, int ms)
{
    env.settingsStore().save(
        QStringLiteral("Dispositivos"), QStringLiteral("EsperaPuertoImpresion"), QString::number(ms));
}
} // namespace

TEST(SalidaTickets, PuertoComoFicheroGuardaTodoElTrabajo)
{
    test::TestEnvironment env;
    const QString ruta = env.path(QStringLiteral("tickets.prn"));
    {
        // With no TrabajoPuertoFichero alive, this piece is a job of its own and its close ends
        // it. The next job must add to its text, not replace it.
        SalidaPuertoFichero f(ruta);
        f.escribe(QByteArray("ANTERIOR"));
        EXPECT_TRUE(f.cierra());
    }
    {
        // One job: each piece opens the port on its own, the job's one file
        // takes them all, after what the file already held.
        TrabajoPuertoFichero trabajo;
        {
            SalidaPuertoFichero f(ruta);
            f.escribe(QByteArray("BAR PEPE"));
            EXPECT_TRUE(f.cierra());
        }
        // Moved away, the file still gets the rest of the job: it was opened once.
        ASSERT_TRUE(QFile::rename(ruta, ruta + QStringLiteral(".1")));
        {
            // The path no longer exists, but the open job still holds the file, so this piece
            // follows it to its new name.
            SalidaPuertoFichero f(ruta);
            f.escribe(QStringLiteral("GRACIAS"));
            EXPECT_TRUE(f.cierra());
        }
        EXPECT_TRUE(trabajo.cierra());
    }
    // Every piece gets its own line end, whether given as bytes or as text, and "ANTERIOR" is
    // still in front.
    EXPECT_EQ(contenido(ruta + QStringLiteral(".1")), QByteArray("ANTERIOR\r\nBAR PEPE\r\nGRACIAS\r\n"));
    // Had the second piece opened the port again, a new file would now stand at the old path.
    EXPECT_FALSE(QFileInfo::exists(ruta));

    // A path that cannot be a port: its cause, and LOG.
    test::WorkingFolderLog log(env.folder());
    for (const QString& mal : { QString(), env.path(QStringLiteral("no/hay/impresora.prn")) }) {
        SCOPED_TRACE(mal.toStdString());
        olvida_fallo_impresora();
        // The constructor itself throws, and the cause is also stored, so code that swallows the
        // exception can still report it.
        EXPECT_THROW(SalidaPuertoFichero f(mal), VqError);
        EXPECT_FALSE(ultimo_fallo_impresora().isEmpty());
        EXPECT_TRUE(ultimo_fallo_impresora().contains(mal));
    }
    EXPECT_TRUE(log.text().contains(QStringLiteral("no/hay/impresora.prn")));
}

TEST(SalidaTickets, PuertoQueNoContestaNoBloqueaLaCaja)
{
    test::TestEnvironment env;
    test::WorkingFolderLog log(env.folder());
    espera_puerto(env, 300);
    // Nobody reads the port for 3 s: an output that waited for a reader
    // would neither fail nor come back before then.
    test::FifoLento puerto(3000);
    QElapsedTimer reloj;
    reloj.start();
    QString causa;
    // The failure may come from the opening or from a write. If nothing throws, causa stays empty
    // and the check on its beginning fails.
    try {
        SalidaPuertoFichero f(puerto.ruta());
        f.escribe(QByteArray("GRACIAS"));
        f.cierra();
    } catch (const VqError& e) {
        causa = e.descripcion();
    }
    // 2500 ms lies well above the 300 ms wait and below the 3000 ms after which the reader
    // appears, so only an output that gave up by itself passes.
    EXPECT_LT(reloj.elapsed(), 2500);
    EXPECT_TRUE(causa.startsWith(kImpresoraTicketsNoConectada)) << causa.toStdString();
    EXPECT_TRUE(causa.contains(puerto.ruta()));
    // toma_fallo_impresora hands over the stored failure and clears it, so the same fault is not
    // told twice; ultimo_fallo_impresora only looks.
    EXPECT_TRUE(toma_fallo_impresora().startsWith(causa));
    EXPECT_TRUE(ultimo_fallo_impresora().isEmpty());
    EXPECT_TRUE(log.text().contains(puerto.ruta()));
    // Nothing reaches the port later either: a ticket reported as failed must not print once the
    // printer wakes up.
    EXPECT_TRUE(puerto.datos().isEmpty());
}

TEST(SalidaTickets, PuertoQueDejaDeTomarBytes)
{
    test::TestEnvironment env;
    espera_puerto(env, 300);
    {
        // A reader that takes nothing for 3 s: the pipe fills and the output
        // gives up in time, then waits no more on that port.
        test::FifoLento puerto(3000, true);
        SalidaPuertoFichero f(puerto.ruta());
        // A short write fits in the pipe's own buffer, so it succeeds although nobody is reading
        // yet.
        EXPECT_TRUE(f.escribe(QByteArray("BAR PEPE")));
        QElapsedTimer reloj;
        reloj.start();
        // 1 << 20 is 1048576 bytes, more than a pipe holds by default, so the write has to wait
        // and then give up.
        EXPECT_FALSE(f.escribe(QByteArray(1 << 20, 'x')));
        EXPECT_LT(reloj.elapsed(), 2500);
        reloj.restart();
        EXPECT_FALSE(f.escribe(QByteArray("GRACIAS")));
        // Under 100 ms, so the 300 ms wait was not repeated. Otherwise a ticket of 40 lines would
        // hold the till for 12 seconds.
        EXPECT_LT(reloj.elapsed(), 100);
        EXPECT_FALSE(f.cierra());
        EXPECT_TRUE(ultimo_fallo_impresora().startsWith(kImpresoraTicketsNoConectada));
    }
    {
        // The reader goes away in the middle: a failed piece, and the
        // program goes on.
        const QString ruta = env.path(QStringLiteral("se-va"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(ruta).constData(), 0600), 0);
        // The reading end is opened first and without blocking: a plain open would wait for a
        // writer, and this same thread is the writer.
        const int lector = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(lector, 0);
        // The block above left its own failure stored; forgetting it makes the last check speak of
        // this port only.
        olvida_fallo_impresora();
        SalidaPuertoFichero f(ruta);
        EXPECT_TRUE(f.escribe(QByteArray("BAR PEPE")));
        ::close(lector);
        // Writing to a pipe without a reader raises SIGPIPE, which by default ends the process.
        // Getting a plain false here shows that the output copes with it.
        EXPECT_FALSE(f.escribe(QByteArray("GRACIAS")));
        EXPECT_FALSE(f.cierra());
        EXPECT_TRUE(ultimo_fallo_impresora().contains(ruta));
    }
}
