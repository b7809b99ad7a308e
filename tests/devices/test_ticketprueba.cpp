/*
 * Prints the test receipt by its different routes and compares what arrives with what is expected:
 * a serial port, a port opened as a file, a raw job to a printer and the printer object. The byte
 * tests save the control sequences as settings, print, and build the expected bytes from the same
 * ticket lines, with the line ends and blanks of each route. The other tests cover fonts, page
 * count and failures, where the result is false and the messages are checked.
 */
#include "devices/impresoras.h"
#include "devices/puertos.h"
#include "devices/salidatickets.h"
#include "devices/ticketprueba.h"
#include "tests/devices/ajustestpv.h"
#include "tests/devices/parpty.h"
#include "tests/support/testenv.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vq;

namespace {
const QByteArray kNL("\n\r", 2);

// These are the bytes that pon_secuencias saves as decimal lists, so the two must change together:
// "27,33,129" there is 1b 21 81 here. The lengths are written out because three sequences end in a
// zero byte, which a plain C string would drop.
struct SecuenciasPrueba {
    QByteArray inicio = QByteArray("\x1b\x40", 2);
    QByteArray grande = QByteArray("\x1b\x21\x81", 3);
    QByteArray quita_grande = QByteArray("\x1b\x21\x00", 3);
    QByteArray subrayado = QByteArray("\x1b\x2d\x01", 3);
    QByteArray quita_subrayado = QByteArray("\x1b\x2d\x00", 3);
    QByteArray color = QByteArray("\x1b\x72\x01", 3);
    QByteArray quita_color = QByteArray("\x1b\x72\x00", 3);
    QByteArray corte = QByteArray("\x1d\x56\x01", 3);
    QByteArray fin; // left empty: contributes nothing (a bare line on a port file)
};

void pon_secuencias(test::TestEnvironment& env)
{
    const std::pair<const char*, const char*> claves[] = {
        { "TicketInicioDatos", "27,64" },
        { "TicketActivaGrande", "27,33,129" },
        { "TicketQuitaGrande", "27,33,0" },
        { "TicketActivaSubrayado", "27,45,1" },
        { "TicketQuitaSubrayado", "27,45,0" },
        { "TicketActivaColor", "27,114,1" },
        { "TicketQuitaColor", "27,114,0" },
        { "TicketCortePapel", "29,86,1" },
    };
    for (const auto& [k, v] : claves)
        env.settingsStore().save(QStringLiteral("OpcionesTPV"), QString::fromUtf8(k), QString::fromUtf8(v));
}

// The time of the receipt is the moment it printed.
QByteArray sin_hora(QByteArray b)
{
    // The printed and the expected ticket are made at different moments, so a second can pass
    // between them: "Hora: 9:05:07" and "Hora: 9:05:08" both become "Hora: H". Latin-1 gives each
    // byte value its own character, so the 129 in a sequence survives the round trip.
    static const QRegularExpression hora(QStringLiteral("Hora: \\d{1,2}:\\d\\d:\\d\\d"));
    return QString::fromLatin1(b).replace(hora, QStringLiteral("Hora: H")).toLatin1();
}

QList<QByteArray> lineas(int columnas, const char* nombre)
{
    // The text comes from lineas_ticket_prueba itself, so the byte tests check sequences, order,
    // line ends and blanks, not the wording.
    QList<QByteArray> l;
    for (const QString& t : lineas_ticket_prueba(columnas, QString::fromUtf8(nombre)))
        l << t.toLatin1();
    return l;
}

// The raw job: every line ends in LF CR, the name of the settings.
QByteArray esperado_raw(const SecuenciasPrueba& s, int columnas, const char* nombre)
{
    const auto l = lineas(columnas, nombre);
    // A sequence that turns a style on stands before its text; the one that turns it off comes
    // after the line end.
    QByteArray r = s.inicio + l[0] + kNL + s.grande + l[1] + kNL + s.quita_grande;
    for (int i = 2; i <= 10; ++i)
        r += l[i] + kNL;
    // Entries 11 and 13 of the list are not used: the first goes out as a single space, the second
    // as a bare line end.
    r += " " + kNL + s.grande + l[12] + kNL + s.quita_grande + kNL;
    r += s.subrayado + l[14] + kNL + l[15] + kNL + s.quita_subrayado;
    r += s.color + l[16] + kNL + s.quita_color;
    // Seventeen blank lines and then the cut; the serial route sends the same seventeen but cuts
    // after the second.
    for (int i = 0; i < 17; ++i)
        r += " " + kNL;
    return r + s.corte + s.fin;
}

// The serial port: "Morvel" always, bare line ends for the blank lines, the
// cut before the last fifteen feeds.
QByteArray esperado_serie(const SecuenciasPrueba& s, int columnas)
{
    const auto l = lineas(columnas, "Morvel");
    QByteArray r = s.inicio + l[0] + kNL + s.grande + "Morvel" + kNL + s.quita_grande;
    for (int i = 2; i <= 10; ++i)
        r += l[i] + kNL;
    r += kNL + s.grande + l[12] + kNL + s.quita_grande + kNL;
    r += s.subrayado + l[14] + kNL + l[15] + kNL + s.quita_subrayado;
    r += s.color + l[16] + kNL + s.quita_color + " " + kNL + " " + kNL + s.corte;
    for (int i = 0; i < 15; ++i)
        r += " " + kNL;
    return r + s.fin;
}

// The port file: each piece, sequences included, followed by CR LF.
QByteArray esperado_fichero(const SecuenciasPrueba& s, int columnas)
{
    const auto l = lineas(columnas, "Morvel");
    QList<QByteArray> piezas { l[0], s.grande, "Morvel", s.quita_grande };
    for (int i = 2; i <= 10; ++i)
        piezas << l[i];
    // An empty piece still gets its CR LF and so makes a blank line. A sequence takes a line of
    // its own too: 1b 21 81 goes out as 1b 21 81 0d 0a.
    piezas << "" << s.grande << l[12] << s.quita_grande << "" << s.subrayado << l[14] << l[15] << s.quita_subrayado
           << s.color << l[16] << s.quita_color << " "
           << " " << s.corte;
    for (int i = 0; i < 15; ++i)
        piezas << " ";
    QByteArray r;
    for (const auto& p : piezas)
        r += p + "\r\n";
    return r;
}
} // namespace

TEST(TicketPrueba, PuertoSerieByteAByte)
{
    test::TestEnvironment env;
    test::ParPty pty;
    ASSERT_TRUE(pty.listo());
    // COM2 is mapped to the device end of a pseudo terminal, so the port code opens a real device
    // and the test reads the bytes at the other end.
    env.settingsStore().save(QStringLiteral("Dispositivos"), QStringLiteral("PuertoCOM2"), pty.extremo_dispositivo());
    pon_secuencias(env);
    // The mixed case and the space are part of the check: "Com 2" has to reach the PuertoCOM2
    // entry.
    test::pon_tpv(env, QStringLiteral("TicketPuerto"), QStringLiteral("Com 2"));
    test::pon_tpv(env, QStringLiteral("RetardoPuertoImpresion"), QStringLiteral("0"));
    test::pon_tpv(env, QStringLiteral("TicketNumeroColumnas"), QStringLiteral("32"));
    // The serial receipt must ignore this saved name: esperado_serie holds a fixed one.
    env.settingsStore().save(
        QStringLiteral("Instalación"), QStringLiteral("NombrePrograma"), QStringLiteral("Venquor"));

    EXPECT_TRUE(imprime_ticket_prueba());
    EXPECT_EQ(sin_hora(pty.lee()), sin_hora(esperado_serie(SecuenciasPrueba {}, 32)));
    EXPECT_TRUE(env.windows().messages().isEmpty());
}

TEST(TicketPrueba, PuertoComoFicheroConSusFinesDeLinea)
{
    test::TestEnvironment env;
    const QString lpt = env.path(QStringLiteral("lp0"));
    // An ordinary file takes the place of the port; "Impresora" as the ticket port leads to this
    // PuertoLPT1 entry.
    env.settingsStore().save(QStringLiteral("Dispositivos"), QStringLiteral("PuertoLPT1"), lpt);
    pon_secuencias(env);
    test::pon_tpv(env, QStringLiteral("TicketPuerto"), QStringLiteral("Impresora"));
    test::pon_tpv(env, QStringLiteral("RetardoPuertoImpresion"), QStringLiteral("0"));
    // Zero is taken as it stands, not replaced by a default, so the first line is empty and the
    // output opens with its CR LF.
    test::pon_tpv(env, QStringLiteral("TicketNumeroColumnas"), QStringLiteral("0"));

    EXPECT_TRUE(imprime_ticket_prueba());
    QFile f(lpt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray datos = f.readAll();
    EXPECT_TRUE(datos.startsWith("\r\n")); // a rule of no characters
    EXPECT_EQ(sin_hora(datos), sin_hora(esperado_fichero(SecuenciasPrueba {}, 0)));
}

TEST(TicketPrueba, TrabajoRawEnUnaImpresoraDeRed)
{
    test::TestEnvironment env;
    test::ImpresoraRed red;
    // Oficina is the current printer, but only Barra has the address of red, so bytes arriving
    // there show that the job followed ConexionTicket1.
    instala_impresoras(std::make_unique<ImpresorasFijas>(
        QList<ImpresoraInstalada> { { QStringLiteral("Oficina"), QStringLiteral("ipp://localhost/printers/oficina") },
            { QStringLiteral("Barra"), red.uri() } }));
    selecciona_impresora(QStringLiteral("Oficina"));
    pon_secuencias(env);
    test::pon_tpv(env, QStringLiteral("ConexionTicket1"), QStringLiteral("[Windows]. Barra"));
    test::pon_tpv(env, QStringLiteral("UsarCodigosControlTicket1"), QStringLiteral("Si"));
    env.settingsStore().save(
        QStringLiteral("Instalación"), QStringLiteral("NombrePrograma"), QStringLiteral("Venquor"));

    EXPECT_TRUE(imprime_ticket_prueba());
    // No column count is saved, so the ticket is built for 40 columns. Unlike the serial route,
    // this one prints the saved program name.
    EXPECT_EQ(sin_hora(red.datos()), sin_hora(esperado_raw(SecuenciasPrueba {}, 40, "Venquor")));
    EXPECT_EQ(red.conexiones(), 1);
    // Printing leaves Barra as the current printer; nothing goes back to Oficina.
    EXPECT_EQ(nombre_impresora_actual(), u"Barra");
}

TEST(TicketPrueba, ObjetoImpresoraEnCourierYLaFuenteVuelve)
{
    test::TestEnvironment env;
    test::instala_impresoras_falsas({ QStringLiteral("Oficina") });
    auto& o = test::instala_objeto_falso();
    o.FontName = QStringLiteral("Arial");
    o.FontSize = 11.6;
    o.FontUnderline = true;
    test::pon_tpv(env, QStringLiteral("ConexionTicket1"), QStringLiteral("[Windows]. Oficina"));

    EXPECT_TRUE(imprime_ticket_prueba());
    ASSERT_EQ(o.documentos.size(), 1);
    const auto& l = o.documentos[0].lineas;
    ASSERT_EQ(l.size(), 33);
    EXPECT_EQ(o.documentos[0].impresora, u"Oficina");
    EXPECT_EQ(l[1].texto, u"Morvel");
    EXPECT_TRUE(l[1].negrita);
    EXPECT_EQ(l[12].texto, u"       Total: 23,31");
    EXPECT_TRUE(l[12].negrita);
    EXPECT_TRUE(l[14].subrayado && l[15].subrayado);
    EXPECT_EQ(l[17].texto, u"** TICKET DE PRUEBA **");
    // Underline was already on before the ticket began, so printing has to switch it off for this
    // line.
    EXPECT_FALSE(l[17].subrayado);
    for (const auto& x : l) {
        EXPECT_EQ(x.fuente, u"Courier New");
        EXPECT_EQ(x.tamaño, 8);
    }
    EXPECT_EQ(o.FontName, u"Arial");
    // 11.6 comes back as 12: the size is restored as a whole number.
    EXPECT_EQ(o.FontSize, 12);
    EXPECT_TRUE(o.FontUnderline);
}

TEST(TicketPrueba, ObjetoImpresoraRealEnPdf)
{
    test::TestEnvironment env;
    const QString pdf = env.path(QStringLiteral("prueba.pdf"));
    test::instala_impresoras_falsas({ QStringLiteral("Oficina") });
    instala_objeto_impresora(std::make_unique<ObjetoImpresoraQt>(pdf));
    test::pon_tpv(env, QStringLiteral("ConexionTicket1"), QStringLiteral("[Windows]. Oficina"));

    EXPECT_TRUE(imprime_ticket_prueba());
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray datos = f.readAll();
    EXPECT_TRUE(datos.startsWith("%PDF"));
    // Counts page objects and not the /Pages node that holds them, so 1 means the whole ticket
    // fitted on one page.
    EXPECT_EQ(QString::fromLatin1(datos).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b(?!s)"))), 1);
}

TEST(TicketPrueba, FallosAntesDeImprimir)
{
    // The steps share one environment and their settings pile up; only the messages are cleared,
    // so that each count starts from none.
    test::TestEnvironment env;
    test::instala_impresoras_falsas();

    // Nothing configured: a port file of no name cannot be opened.
    EXPECT_FALSE(imprime_ticket_prueba());
    ASSERT_EQ(env.windows().messages().size(), 1);
    EXPECT_TRUE(env.windows().messages()[0].startsWith(u"Se ha producido el error nº 75."));
    env.windows().clear();

    // Port check on and no printer installed: the no-printer message.
    const QString fichero = env.path(QStringLiteral("ticket.prn"));
    test::pon_tpv(env, QStringLiteral("ActivarControlPuerto"), QStringLiteral("Si"));
    test::pon_tpv(env, QStringLiteral("TicketPuerto"), fichero);
    EXPECT_FALSE(imprime_ticket_prueba());
    EXPECT_EQ(env.windows().messages(),
        QStringList { QStringLiteral("No existe ninguna impresora instalada en este equipo.") });
    // QFileInfo gives size 0 for a file that does not exist, so this holds whether it was never
    // created or was left empty.
    EXPECT_FALSE(QFileInfo(fichero).size() > 0);
    env.windows().clear();

    // A port out of paper: its box, then the not-connected message.
    instala_lector_estado_puerto([](const QString&) { return EstadoPuertoImpresora { true, 3, true, 0x1000 }; });
    test::pon_tpv(env, QStringLiteral("TicketPuerto"), QStringLiteral("LPT1"));
    EXPECT_FALSE(imprime_ticket_prueba());
    EXPECT_EQ(env.windows().messages(),
        (QStringList { QStringLiteral("LPT1. Sin papel"),
            QStringLiteral("Impresora de tickets no conectada o fuera de línea.") }));
    env.windows().clear();

    // A queue the system does not list: said, the test printed nowhere.
    auto& impresoras = test::instala_impresoras_falsas({ QStringLiteral("Oficina") });
    auto& objeto = test::instala_objeto_falso();
    selecciona_impresora(QStringLiteral("Oficina"));
    // ConexionTicket1 goes before TicketPuerto: LPT1 and the port check are still set from the
    // steps above, yet the single message is about the queue.
    test::pon_tpv(env, QStringLiteral("ConexionTicket1"), QStringLiteral("[Windows]. Caja"));
    EXPECT_FALSE(imprime_ticket_prueba());
    ASSERT_EQ(env.windows().messages().size(), 1);
    EXPECT_TRUE(env.windows().messages()[0].contains(
        QStringLiteral("La impresora «Caja» no está entre las impresoras del sistema.")));
    // Both ways out are watched, the raw job and the printer object: Oficina, the current printer,
    // must not receive the ticket instead.
    EXPECT_TRUE(impresoras.documentos.isEmpty());
    EXPECT_TRUE(objeto.documentos.isEmpty());
}

TEST(TicketPrueba, PuertoSerieQueNoExiste)
{
    test::TestEnvironment env;
    // COM4 is mapped to a path with nothing at it, so opening fails. The error is 8002 here,
    // against 75 for a port file.
    env.settingsStore().save(
        QStringLiteral("Dispositivos"), QStringLiteral("PuertoCOM4"), env.path(QStringLiteral("no-hay")));
    test::pon_tpv(env, QStringLiteral("TicketPuerto"), QStringLiteral("COM 4"));
    EXPECT_FALSE(imprime_ticket_prueba());
    ASSERT_EQ(env.windows().messages().size(), 1);
    EXPECT_TRUE(env.windows().messages()[0].startsWith(u"Se ha producido el error nº 8002."));
}

TEST(TicketPrueba, UnaImpresoraQueNoTomaTodoElTicket)
{
    test::TestEnvironment env;
    auto p = std::make_unique<PuertoSerieFalso>();
    p->acepta_escrituras = false;
    // The reference is taken before the move, since p is empty afterwards; it lasts as long as the
    // installed port does.
    auto& puerto = *p;
    instala_puerto(PuertoTpv::Impresora, std::move(p));
    test::pon_tpv(env, QStringLiteral("TicketPuerto"), QStringLiteral("COM 1"));
    test::pon_tpv(env, QStringLiteral("RetardoPuertoImpresion"), QStringLiteral("0"));
    EXPECT_FALSE(imprime_ticket_prueba());
    ASSERT_EQ(env.windows().messages().size(), 1);
    EXPECT_TRUE(env.windows().messages()[0].startsWith(u"Se ha producido el error nº 75."));
    // The port has to be closed on the failed write too.
    EXPECT_FALSE(puerto.abierto());

    // The raw job: its bytes lost on the way, told to the caller only.
    auto& impresoras = test::instala_impresoras_falsas({ QStringLiteral("Barra") });
    impresoras.pierde_bytes = true;
    env.windows().clear();
    test::pon_tpv(env, QStringLiteral("ConexionTicket1"), QStringLiteral("[Windows]. Barra"));
    test::pon_tpv(env, QStringLiteral("UsarCodigosControlTicket1"), QStringLiteral("Si"));
    // False again, but with no message, so a caller that wants the user told must look at the
    // result.
    EXPECT_FALSE(imprime_ticket_prueba());
    EXPECT_TRUE(env.windows().messages().isEmpty());
}
