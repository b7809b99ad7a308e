/*
 * Checks how the items of a receipt become lines of text and how those lines reach a printer.
 * Items are placed by line and column in a buffer, each line collects the attributes of its items,
 * and on emission it is wrapped in the control sequences set for its printer. The printer's number
 * picks the setting keys, and the connection, the codes answer and the stored port pick the way
 * out: serial port, file, raw Windows job or drawn page. Emission empties the lines it sends, so
 * the tests build a new buffer before each one. The last test covers the lookup of a format
 * section's last line.
 */
#include "devices/impresoras.h"
#include "devices/puertos.h"
#include "devices/salidatickets.h"
#include "printing/lineasticket.h"
#include "tests/devices/ajustestpv.h"
#include "tests/documents/empresa_documentos.h"
#include "tests/support/testenv.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::impresion;
using namespace vq::test;

namespace {

// The default size of 8 is under the one that counts as big, so a line of such items gets no
// big-letter sequence. Lines and columns count from 1.
ElementoLinea el(double v, double h, const char* alineacion = "", double tamaño = 8)
{
    ElementoLinea e;
    e.vertical = v;
    e.horizontal = h;
    e.alineacion = QString::fromUtf8(alineacion);
    e.tamaño = tamaño;
    return e;
}

} // namespace

TEST(LineasTicket, Colocacion)
{
    struct Pieza {
        ElementoLinea e;
        QString texto;
    };
    // The text `que` is printed when a case fails, as the cases share one expectation.
    struct Caso {
        const char* que;
        QList<Pieza> piezas;
        QString linea1;
    };
    const Caso casos[] = {
        { "dos a la izquierda", { { el(1, 1), "AAAAA" }, { el(1, 10), "BBBBB" } }, "AAAAA    BBBBB" },
        { "la columna ya cubierta", { { el(1, 1), "AAAAAAAAAAAA" }, { el(1, 10), "BBBBB" } }, "AAAAAAAAAAAA" },
        { "a la derecha en una línea vacía", { { el(1, 40, "Derecha"), "123,45" } }, QString(34, u' ') + "123,45" },
        // A figure is never cut nor left out: the text before it gives way,
        // a figure before it moves left whole, and with no room before its
        // column it follows the line.
        { "a la derecha sin sitio", { { el(1, 1), QString(38, u'x') }, { el(1, 40, "Derecha"), "123,45" } },
            QString(33, u'x') + " 123,45" },
        { "cifra contra cifra",
            { { el(1, 1), "Hamburguesa con queso" }, { el(1, 32, "Derecha"), "9.999,99" },
                { el(1, 40, "Derecha"), "99.999,99" } },
            "Hamburguesa con queso 9.999,99 99.999,99" },
        { "cifra junto a cifra", { { el(1, 32, "Derecha"), "1.485,00" }, { el(1, 40, "Derecha"), "1.485,00" } },
            QString(23, u' ') + "1.485,00 1.485,00" },
        { "cifra mas larga que su columna", { { el(1, 4, "Derecha"), "12.345,67" } }, "12.345,67" },
        { "sin sitio delante", { { el(1, 4, "Derecha"), "12.345,67" }, { el(1, 9, "Derecha"), "1,00" } },
            "12.345,67 1,00" },
        { "derecha en minúsculas es izquierda", { { el(1, 3, "derecha"), "AB" } }, "  AB" },
        { "columna 1 sin blanco delante", { { el(1, 1), "Hola" } }, "Hola" },
        { "columna por debajo de 1", { { el(1, 0), "Hola" } }, "" },
        { "línea redondeada al par", { { el(1.5, 1), "A" }, { el(0.5, 1), "B" } }, "" },
    };
    for (const Caso& k : casos) {
        // A new buffer for each case, since text already on a line changes where the next item
        // goes.
        BufferLineasTicket b(2);
        for (const Pieza& p : k.piezas)
            b.coloca(p.e, p.texto);
        EXPECT_EQ(b.linea(1).texto, k.linea1) << k.que;
    }
    BufferLineasTicket b(1);
    b.coloca(el(2.5, 1), "A"); // 2.5 goes to line 2
    EXPECT_EQ(b.linea(2).texto, QStringLiteral("A"));
}

TEST(LineasTicket, AtributosYEnvoltura)
{
    BufferLineasTicket b(2);
    ElementoLinea a = el(1, 1, "", 12);
    a.subrayado = true;
    ElementoLinea c = el(1, 30, "", 8);
    c.color = QStringLiteral("Rojo");
    c.fuente = QStringLiteral("Arial");
    // These 36 letters cover columns 1 to 36, so the item at column 30 finds its place taken and
    // its text is dropped. Its font, size and colour still count for the line.
    b.coloca(a, "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"); // reaches past column 30
    b.coloca(c, "no cabe");
    const LineaTicket& l = b.linea(1);
    EXPECT_EQ(l.fuente, QStringLiteral("Arial"));
    EXPECT_EQ(l.tamaño, 8); // the last item's size: not big
    // Underline stays once an item has set it, though the later item is not underlined; font and
    // size are those of the last item.
    EXPECT_TRUE(l.subrayado);
    EXPECT_TRUE(l.color);

    const SecuenciasLinea s { "G", "g", "U", "u", "C", "c" };
    // The sequences nest: the one opened first, colour, is closed last.
    EXPECT_EQ(envuelve_linea(l, s), "CU" + QByteArray(36, 'A') + "uc");
    LineaTicket grande;
    // Size 11 is big and 10, tried below, is not. The ñ goes out as the single byte F1, not as its
    // two UTF-8 bytes.
    grande.tamaño = 11;
    grande.texto = QStringLiteral("Año");
    EXPECT_EQ(envuelve_linea(grande, s), QByteArray("GA\xf1og"));
    grande.tamaño = 10;
    grande.texto.clear();
    grande.subrayado = true;
    EXPECT_EQ(envuelve_linea(grande, s), QByteArray("Uu")); // an empty line is wrapped too
}

TEST(LineasTicket, ClavesYFormaDeCadaImpresora)
{
    TestEnvironment env;
    // The keys of printer 1 carry no number, and those of printer 3 do not put it in one fixed
    // place: "PuertoTicket3" but "Impresora3Modelo".
    const auto c1 = ClavesImpresoraTicket::de(1), c3 = ClavesImpresoraTicket::de(3);
    EXPECT_EQ(c1.puerto, QStringLiteral("TicketPuerto"));
    EXPECT_EQ(c1.activa_subrayado, QStringLiteral("TicketActivaSubrayado"));
    EXPECT_EQ(c3.puerto, QStringLiteral("PuertoTicket3"));
    EXPECT_EQ(c3.modelo, QStringLiteral("Impresora3Modelo"));
    EXPECT_EQ(c3.quita_color, QStringLiteral("Ticket3QuitaColor"));
    EXPECT_EQ(c3.prefijo, QStringLiteral("Ticket3"));

    struct Caso {
        int n;
        const char* conexion;
        const char* codigos;
        const char* modelo;
        const char* puerto;
        FormaEmision forma;
    };
    // The first two cases differ only in the codes answer: with "Si" the Windows printer gets raw
    // codes, with "No" a drawn page. With no connection given the port decides: "COM 8" is still
    // serial, while "COM 9", a plain name and an empty port go to a file.
    const Caso casos[] = {
        { 1, "[Windows]. Barra", "Si", "", "", FormaEmision::ColaCodigos },
        { 1, "[Windows]. Barra", "No", "", "", FormaEmision::Objeto },
        // A "[Windows]" model a charge stored is no way out: the port is.
        { 2, "", "", "[Windows]. Cocina", "COM 1", FormaEmision::Serie },
        { 2, "", "", "", "COM 8", FormaEmision::Serie },
        { 2, "", "", "", "COM 9", FormaEmision::Fichero },
        { 3, "", "", "", "Impresora", FormaEmision::Fichero },
        { 3, "", "", "", "", FormaEmision::Fichero },
    };
    for (const Caso& k : casos) {
        const auto c = ClavesImpresoraTicket::de(k.n);
        // Both settings are written in each case, empty ones too, or the values of the case before
        // would remain for the same printer.
        pon_tpv(env, c.modelo, QString::fromUtf8(k.modelo));
        pon_tpv(env, c.puerto, QString::fromUtf8(k.puerto));
        EXPECT_EQ(elige_forma_emision(k.n, QString::fromUtf8(k.conexion), QString::fromUtf8(k.codigos)), k.forma)
            << k.n << k.puerto;
    }
}

namespace {

// Line 1 plain, line 2 underlined, and a line 3 that is never reached.
BufferLineasTicket dos_lineas()
{
    BufferLineasTicket b(3);
    // Placed first although it is the lowest line: the order of placing does not set the order of
    // printing.
    b.coloca(el(3, 1), QStringLiteral("no sale"));
    b.coloca(el(1, 1), QStringLiteral("Mesa 4"));
    ElementoLinea s = el(2, 1);
    s.subrayado = true;
    b.coloca(s, QStringLiteral("Caña"));
    return b;
}

void secuencias(TestEnvironment& env, const QString& t)
{
    // The sequences are stored as decimal byte values: "27,64" is sent as 1B 40, that is, ESC and
    // "@".
    pon_tpv(env, t + QStringLiteral("InicioDatos"), QStringLiteral("27,64"));
    pon_tpv(env, t + QStringLiteral("FinDatos"), QStringLiteral("29"));
    pon_tpv(env, t + QStringLiteral("ActivaSubrayado"), QStringLiteral("27,45,1"));
    pon_tpv(env, t + QStringLiteral("QuitaSubrayado"), QStringLiteral("27,45,0"));
}

} // namespace

TEST(LineasTicket, EmisionPorPuertoSerieYFichero)
{
    TestEnvironment env;
    auto p = std::make_unique<PuertoSerieFalso>();
    // Taken before the pointer is moved into the installed port, so that the test can still read
    // what was written; moving a unique_ptr leaves the object where it is.
    auto& puerto = *p;
    instala_puerto(PuertoTpv::Impresora, std::move(p));
    secuencias(env, QStringLiteral("Ticket3"));
    pon_tpv(env, QStringLiteral("PuertoTicket3"), QStringLiteral("COM 3"));
    pon_tpv(env, QStringLiteral("RetardoPuertoImpresion"), QStringLiteral("0"));

    BufferLineasTicket b = dos_lineas();
    EXPECT_TRUE(emite_buffer(b, 3, {}, {}, { QStringLiteral("N.1") }));
    EXPECT_EQ(puerto.escrito, QByteArray("\x1b@N.1\n\rMesa 4\n\r\x1b-\x01" "Ca\xf1" "a\x1b-\x00\n\r\x1d", 28));
    EXPECT_EQ(puerto.pasos.first(), QStringLiteral("abre COM3 9600,N,8,1"));
    EXPECT_FALSE(puerto.abierto());
    EXPECT_TRUE(b.linea(1).texto.isEmpty());
    EXPECT_EQ(b.linea(3).texto, QStringLiteral("no sale"));

    // A port file: CR LF after each line, no start or end of data.
    const QString fichero = env.path(QStringLiteral("ticket.prn"));
    pon_tpv(env, QStringLiteral("PuertoTicket3"), fichero);
    b = dos_lineas();
    EXPECT_TRUE(emite_buffer(b, 3, {}, {}));
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Mesa 4\r\n\x1b-\x01" "Ca\xf1" "a\x1b-\x00\r\n", 20));

    // A printer that loses bytes is told to the caller.
    puerto.acepta_escrituras = false;
    pon_tpv(env, QStringLiteral("PuertoTicket3"), QStringLiteral("COM 3"));
    b = dos_lineas();
    EXPECT_FALSE(emite_buffer(b, 3, {}, {}));
    // The port is closed after a failed emission too.
    EXPECT_FALSE(puerto.abierto());
}

TEST(LineasTicket, EmisionPorWindows)
{
    TestEnvironment env;
    auto& impresoras = instala_impresoras_falsas({ QStringLiteral("Barra") });
    auto& objeto = instala_objeto_falso();
    // Printer 1 has the bare prefix "Ticket", where printer 3 has "Ticket3".
    secuencias(env, QStringLiteral("Ticket"));
    selecciona_impresora(QStringLiteral("Barra"));

    // With control codes: the sequences and the lines all raw, in the one
    // job; nothing drawn on the printer object.
    ASSERT_TRUE(abre_impresora_raw(false));
    BufferLineasTicket b = dos_lineas();
    EXPECT_TRUE(emite_buffer(b, 1, QStringLiteral("[Windows]. Barra"), QStringLiteral("Si")));
    EXPECT_TRUE(cierra_impresora_raw());
    ASSERT_EQ(impresoras.documentos.size(), 1);
    // The bytes of the serial port's test less the five of "N.1" and its line end: 28 - 5 = 23.
    EXPECT_EQ(impresoras.documentos[0].datos,
        QByteArray("\x1b@Mesa 4\n\r\x1b-\x01" "Ca\xf1" "a\x1b-\x00\n\r\x1d", 23));
    EXPECT_TRUE(objeto.pendientes.isEmpty());

    // Without: a page printer, each line by character cells in its
    // fixed-pitch font, no sequence at all.
    b = dos_lineas();
    EXPECT_TRUE(emite_buffer(b, 1, QStringLiteral("[Windows]. Barra"), QStringLiteral("No"), { "N.1" }));
    // Each word is a box of its own: "N.1", "Mesa", "4" and "Caña".
    ASSERT_EQ(objeto.cajas.size(), 4);
    EXPECT_EQ(objeto.cajas[0].texto, QStringLiteral("N.1"));
    EXPECT_EQ(objeto.cajas[1].texto, QStringLiteral("Mesa"));
    EXPECT_EQ(objeto.cajas[2].texto, QStringLiteral("4"));
    // The "4" stands in column 6 of "Mesa 4", so its box starts five cells in, a cell being as
    // wide as a "0".
    EXPECT_NEAR(objeto.cajas[2].caja.left(),
        5 * objeto.mide_ancho(objeto.cajas[2].fuente, QStringLiteral("0")), 1e-6);
    EXPECT_FALSE(objeto.cajas[1].fuente.subrayado);
    EXPECT_EQ(objeto.cajas[3].texto, QStringLiteral("Caña"));
    EXPECT_TRUE(objeto.cajas[3].fuente.subrayado);
    EXPECT_EQ(objeto.cajas[3].fuente.nombre, QStringLiteral("Courier New"));
}

namespace {
// Gives the test a suite name of its own over the shared fixture.
class UltimaLineaFormato : public EmpresaDocumentos { };
} // namespace

TEST_F(UltimaLineaFormato, LaMasAltaDeLaSeccion)
{
    int n = 0;
    // The row of format 8 at 12 must not count for format 7, nor the foot's 9 for its header.
    for (const auto& [codigo, ubicacion, vertical] : std::vector<std::tuple<int, QString, double>> {
             { 7, "Cabecera", 3 }, { 7, "Cabecera", 6.4 }, { 7, "Pie", 9 }, { 8, "Cabecera", 12 } })
        carpeta.añade_fila(QStringLiteral("Campos Impresion Documentos"),
            m({ { "Codigo", codigo }, { "Linea", ++n }, { "Ubicacion", ubicacion }, { "Vertical", vertical } }));
    // The highest of 3 and 6.4, given as a whole line.
    EXPECT_EQ(dime_ultima_linea_formato(7, QStringLiteral("Cabecera")), 6);
    EXPECT_EQ(dime_ultima_linea_formato(7, QStringLiteral("Pie")), 9);
    EXPECT_EQ(dime_ultima_linea_formato(7, QStringLiteral("Detalle")), 1); // no items
    // The quotes are part of the section's name, which matches no row and so gives 1, as for a
    // section without items. Read as a condition it would hold for the rows above and give a
    // higher line.
    EXPECT_EQ(dime_ultima_linea_formato(7, QStringLiteral("Pie' OR 'x'='x")), 1);
}
