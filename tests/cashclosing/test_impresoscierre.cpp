// The closing printouts on receipt printer 1: the closing ticket X and Z, the
// daily and complete summaries and the cash journal, on the printer object,
// the spooler, a port written as a file and a serial port; the frame's
// printer choice, its faults and its release of the device.
#include "cashclosing/frmcierrecaja.h"
#include "cashclosing/impresoscierre.h"
#include "cashclosing/registro.h"
#include "core/estado.h"
#include "devices/impresoras.h"
#include "devices/pintorbytes.h"
#include "devices/puertos.h"
#include "devices/salidatickets.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "tests/cashclosing/empresa_impresion.h"
#include "tests/devices/ajustestpv.h"
#include "tests/devices/parpty.h"

#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTreeView>
#include <gtest/gtest.h>

#include "tests/support/impresionqt.h"

using namespace vq;
using namespace vq::caja;

namespace {

// Forty columns is the width of the rules on the file, serial and spooler routes. The printer
// object route draws its rules 27 characters wide, so tests on that route build their own r27
// instead of using these.
const QString kEstrellas(40, u'*');
const QString kGuiones(40, u'-');
const QByteArray kSubraya("\x1b\x2d\x01", 3);
// The explicit length matters here: the sequence ends in a zero byte, and building the array from
// the bare literal would stop before it and leave two bytes.
const QByteArray kQuitaSubraya("\x1b\x2d\x00", 3);
// The start and end sequences enclose the data sent to a serial port and the raw job sent to a
// network printer. The file route writes neither, so its byte comparison begins directly with the
// row of stars.
const QByteArray kInicio("\x1b\x40", 2);
const QByteArray kFin("\x1b\x70", 2);

// Builds one row of the closing view as the grid would show it: type, payment form, number, amount
// and description. Cell 3 stays empty. Amounts are display text such as "20,00 (3.328 dolar.)", so
// the printing code has to read them back from that form.
FilaCierre fila(const char* tipo, const char* forma, const char* numero, const char* importe, const char* desc = "")
{
    FilaCierre f;
    f.celdas[0] = QString::fromUtf8(tipo);
    f.celdas[1] = QString::fromUtf8(forma);
    f.celdas[2] = QString::fromUtf8(numero);
    f.celdas[4] = QString::fromUtf8(importe);
    f.celdas[5] = QString::fromUtf8(desc);
    return f;
}

// Lists compared line by line, readable when they differ.
std::string txt(const QStringList& l) { return l.join(u'\n').toStdString(); }

// The printed time differs on every run, so it is stripped before comparing; the expected date
// line therefore ends in "H".
QString sin_hora(QString t) { return test::sin_hora_impreso(std::move(t)); }

// Fixture for the printouts that work from a view built by hand, without opening the closing
// window. The two views below carry captions and sums as finished text, so a printed sum can be
// traced to its label and not to stored tickets. The exception is the tax table, which needs
// tickets stored by the test.
class ImpresosCierre : public test::EmpresaImpresionCierre {
protected:
    // A view with every kind of row: cash, parked cash, card shown in two
    // currencies, pending, a ticket paid in two parts, a receipt and an expense.
    static ImagenCierre imagen_completa()
    {
        // The sums given further down agree with these rows. Cash is 12,50 + 30,00 = 42,50 because
        // the parked 8,00 stays out of it; card is 20,00 + 20,00 = 40,00; the till total is 100,00
        // + 42,50 + 30,00 - 4,50 = 168,00, with no card money in it.
        ImagenCierre im;
        im.filas = {
            fila("Ticket de Venta", "Efectivo", "1001", "12,50", "Hora: 13:05:09. Personas: 2. Camarero: Ana"),
            fila("Ticket de Venta", "Efectivo", "1002", "8,00", "APLAZADO. Hora: 13:10:00"),
            fila("Ticket de Venta", "Visa", "1003", "20,00 (3.328 dolar.)", "Hora: 13:20:00"),
            fila("Ticket de Venta", "Pendiente", "1004", "5,00", "PENDIENTE. Hora: 13:30:00"),
            fila("Ticket de Venta", "Efectivo", "1005", "30,00", "Hora: 14:00:00"),
            fila("Ticket de Venta", "Visa", "1005", "20,00"),
            fila("Recibo de Cliente", "", "7", "30,00", "Cliente: 1 - Luis"),
            fila("Gasto", "", "3", "4,50", "Causante: hielo"),
        };
        // Captions and values are two maps whose keys agree up to 12 and then drift apart by two:
        // caption 15, the parked sum, goes with value 13, and caption 16, the pending sum, with
        // value 14. The tips follow the same shift, with caption 18 and value 16.
        im.etiCampo = { { 0, QStringLiteral("Caja:") }, { 1, QStringLiteral("Fecha:") },
            { 2, QStringLiteral("3 F Simp Efectivo:") }, { 3, QStringLiteral("2 F Simp Tarjeta:") },
            { 4, QStringLiteral("1 Recibos Clientes:") }, { 5, QStringLiteral("0 Ingresos:") },
            { 6, QStringLiteral("0 Pagos Prov.:") }, { 7, QStringLiteral("0 Pagos Repr.:") },
            { 8, QStringLiteral("0 Pagos Dep.:") }, { 9, QStringLiteral("1 Gastos:") },
            { 10, QStringLiteral("Saldo Inicial Caja:") }, { 11, QStringLiteral("Total:") },
            { 12, QStringLiteral("Total Personas:") }, { 15, QStringLiteral("Suma Aplazados:") },
            { 16, QStringLiteral("Suma Pendientes:") } };
        im.etiNombre = { { 0, QStringLiteral("1 - Barra") }, { 1, QStringLiteral("10-03-2024") },
            { 2, QStringLiteral("42,50") }, { 3, QStringLiteral("40,00 (6.655 dolar.)") },
            { 4, QStringLiteral("30,00") }, { 5, QStringLiteral("0,00") }, { 6, QStringLiteral("0,00") },
            { 7, QStringLiteral("0,00") }, { 8, QStringLiteral("0,00") }, { 9, QStringLiteral("4,50") },
            { 10, QStringLiteral("100,00") }, { 11, QStringLiteral("168,00") }, { 12, QStringLiteral("9") },
            { 13, QStringLiteral("8,00") }, { 14, QStringLiteral("5,00") } };
        return im;
    }
    static ImagenCierre imagen_vacia()
    {
        // Only the rows are removed; captions and sums keep their values. When a printout of this
        // view lacks its sums, that is because there are no rows, not because the sums are blank.
        ImagenCierre im = imagen_completa();
        im.filas.clear();
        return im;
    }

};

// The company header, title, till and date lines of the port routes.
QList<QByteArray> cabecera_puerto(const char* titulo)
{
    // These nine lines are followed by one more before the body on the X ticket, which is why the
    // port and spooler tests skip ten lines. The title sits at index 6, between the codes that
    // switch underlining on and off, with the till at 7 and the date at 8.
    return { kEstrellas.toLatin1(), "Bar Prueba SL", "Calle Mayor 1", "08001  Barcelona", "Barcelona",
        kEstrellas.toLatin1(), QByteArray(13, ' ') + kSubraya + titulo + kQuitaSubraya, "Caja: 1 - Barra",
        "Fecha: 10-03-2024 H" };
}

// The closing ticket's sums on the file and serial routes, up to "Total:".
QList<QByteArray> totales_ticket_puerto()
{
    // The card sum is absent on purpose: on these routes the closing ticket lists what makes up
    // the till total. Amounts end at column 33, so "3 F Simp Efectivo:" (18 characters) is
    // followed by ten spaces and "42,50". The parked sum is printed before "Total:", whereas the
    // complete summary puts it after.
    return { kGuiones.toLatin1(), "Totales:", "3 F Simp Efectivo:          42,50",
        "1 Recibos Clientes:         30,00", "0 Ingresos:                  0,00", "0 Pagos Prov.:               0,00",
        "0 Pagos Repr.:               0,00", "0 Pagos Dep.:                0,00", "1 Gastos:                    4,50",
        "Saldo Inicial Caja:        100,00", "Suma Aplazados:              8,00", "Total:                     168,00" };
}

// The printout's box: the general message and the cause found.
QString aviso(const QString& causa) { return kErrorImpresoraCierre + QStringLiteral("\r\n") + causa; }

// Puts the terminator after the last line too. The routes differ in its order: the file route ends
// lines with "\r\n", the serial one with "\n\r".
QByteArray con_fin(const QList<QByteArray>& lineas, const QByteArray& fin)
{
    QByteArray r;
    for (const QByteArray& l : lineas)
        r += l + fin;
    return r;
}

// Compares the entire file, so an extra byte, a missing feed line or a changed terminator fails
// the test. The second argument, false, asks for the movement lines; true would print the sums
// without them.
TEST_F(ImpresosCierre, TicketXCompletoEnFicheroByteAByte)
{
    ruta(Fichero);
    ASSERT_TRUE(imprime_ticket_cierre(imagen_completa(), false, QStringLiteral("X")));
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The parked ticket 1002 is marked with a star and the second currency of ticket 1003 is
    // dropped from its amount. Ticket 1005 takes two lines because it was paid in two parts. The
    // twelve lines of one space at the end feed the paper.
    const QList<QByteArray> lineas = cabecera_puerto("Cierre de Caja X")
        + QList<QByteArray> { " ", "Documento      Numero     Importe", kGuiones.toLatin1(),
              " Ticket Efec     1001       12,50", "*Ticket Efec     1002        8,00",
              " Ticket Tarj     1003       20,00", " Ticket Pend     1004        5,00",
              " Ticket Efec     1005       30,00", " Ticket Tarj     1005       20,00",
              "Recibo              7       30,00", "Gasto               3        4,50" }
        + totales_ticket_puerto()
        + QList<QByteArray> { "Suma Pendientes:             5,00", kGuiones.toLatin1() } + QList<QByteArray>(12, " ");
    // Latin-1 maps each byte to one character and back, so the text can go through the time filter
    // without changing any other byte.
    EXPECT_EQ(sin_hora(QString::fromLatin1(f.readAll())).toLatin1(), con_fin(lineas, "\r\n"));
    EXPECT_TRUE(env.windows().messages().isEmpty());
    EXPECT_FALSE(env.windows().busy());
}

// The wait before each movement line comes once the lines before it have
// reached the printer, so a slow one drains them meanwhile; the whole ticket
// reaches it.
TEST_F(ImpresosCierre, CadaPausaLlegaTrasLasLineasQueLaPreceden)
{
    // The port is handed over to the installer, while the reference stays behind to read what has
    // been written. It remains usable because the installed port keeps the object alive.
    auto puerto = std::make_unique<PuertoSerieFalso>();
    auto& p = *puerto;
    instala_puerto(PuertoTpv::Impresora, std::move(puerto));
    tpv("TicketPuerto", "COM 2");
    QList<QByteArray> vistos;
    // The hook takes the place of the real wait and copies the bytes written so far at each pause.
    // If lines were held back until the end of the ticket, these copies would lack the line that
    // comes before the pause.
    instala_pausa_impresion([&](int32_t) { vistos << p.escrito; });
    ASSERT_TRUE(imprime_ticket_cierre(imagen_completa(), false, QStringLiteral("X"), std::nullopt, 5));
    // The hook refers to local variables of this test, so it is removed before they go out of
    // scope.
    instala_pausa_impresion({});
    // Eight rows give eight pauses, and each entry is the line that must already be on the port at
    // that moment. The first is the rule under the column headings and the last is the receipt,
    // printed before the expense. The expense has no pause after it, so it is checked separately
    // below.
    const QList<QByteArray> antes = { kGuiones.toLatin1(), " Ticket Efec     1001       12,50",
        "*Ticket Efec     1002        8,00", " Ticket Tarj     1003       20,00", " Ticket Pend     1004        5,00",
        " Ticket Efec     1005       30,00", " Ticket Tarj     1005       20,00", "Recibo              7       30,00" };
    ASSERT_EQ(vistos.size(), antes.size());
    for (qsizetype i = 0; i < antes.size(); ++i)
        EXPECT_TRUE(vistos[i].endsWith(antes[i] + "\n\r")) << i << ": " << vistos[i].right(40).toStdString();
    EXPECT_TRUE(p.escrito.contains("Gasto               3        4,50\n\r"));
    // The literal is given its length and repeated 13 times to cover the feed at the end of the
    // ticket; the end sequence must come after the feed, not before it.
    EXPECT_TRUE(p.escrito.endsWith(QByteArray("\n\r", 2).repeated(13) + kFin));
}

// The tips the cash and card sums hold print on their own line, on the
// closing ticket and on the summaries; a closing without tips prints none.
TEST_F(ImpresosCierre, LasPropinasEnUnaLineaPropia)
{
    // The view gets a tip caption and value at keys 18 and 16, the same two-key shift as the
    // parked and pending sums.
    ImagenCierre im = imagen_completa();
    im.etiCampo[18] = QStringLiteral("Propinas:");
    im.etiNombre[16] = QStringLiteral("3,05");
    const QString propinas = QStringLiteral("Propinas:                    3,05");
    ruta(Fichero);
    for (const bool resumen : { false, true }) {
        SCOPED_TRACE(resumen);
        // The file route appends, as a printer port would, so the file is removed before each
        // printout. Otherwise the search by line would find the first ticket again.
        QFile::remove(fichero);
        ASSERT_TRUE(imprime_ticket_cierre(im, resumen, QStringLiteral("X")));
        const QStringList l = lineas(Fichero);
        const qsizetype i = l.indexOf(QStringLiteral("3 F Simp Efectivo:          42,50"));
        ASSERT_GE(i, 0);
        // On the closing ticket the tips come directly after the cash sum, both with movement
        // lines and without them. On the daily summary checked below they come after the joint
        // total of cash and card.
        EXPECT_EQ(l.value(i + 1), propinas);
    }
    QFile::remove(fichero);
    ASSERT_TRUE(imprime_resumen_cierre(im, true, false));
    QStringList l = lineas(Fichero);
    const qsizetype i = l.indexOf(QStringLiteral("Total F Simpli:             82,50"));
    ASSERT_GE(i, 0);
    EXPECT_EQ(l.value(i + 1), propinas);

    // The caption is still in the view; a value of zero is enough to leave the line out.
    im.etiNombre[16] = QStringLiteral("0,00");
    QFile::remove(fichero);
    ASSERT_TRUE(imprime_ticket_cierre(im, false, QStringLiteral("X")));
    l = lineas(Fichero);
    EXPECT_FALSE(l.join(u'\n').contains(QStringLiteral("Propinas")));
}

// A ticket Z belongs to a stored closing, so it needs that closing's number. Without one the call
// returns false and sends nothing; with 57 the number is printed under the date.
TEST_F(ImpresosCierre, TicketZDeUnCierreGuardadoEnPuertoSerie)
{
    // A pseudo-terminal plays the serial device. The setting saved below maps COM 3 to its device
    // path, so the real serial code opens, writes and closes it.
    test::ParPty pty;
    ASSERT_TRUE(pty.listo());
    env.settingsStore().save(QStringLiteral("Dispositivos"), QStringLiteral("PuertoCOM3"), pty.extremo_dispositivo());
    tpv("TicketPuerto", "COM 3");
    ImagenCierre im = imagen_completa();
    // With the pending sum hidden, the ticket ends at the rule after "Total:". The parked sum
    // still prints, since this flag does not govern it.
    im.pendientes_visibles = false;

    // Storing reported nothing stored: no ticket Z.
    EXPECT_FALSE(imprime_ticket_cierre(im, true, QStringLiteral("Z"), std::nullopt));
    // Read before the valid ticket is printed, so that bytes from the refused one could not be
    // mistaken for part of the next.
    EXPECT_TRUE(pty.lee(100).isEmpty());

    ASSERT_TRUE(imprime_ticket_cierre(im, true, QStringLiteral("Z"), 57));
    // The serial feed is 13 empty lines, unlike the file route, which ends with twelve lines
    // holding a space.
    const QList<QByteArray> lineas = cabecera_puerto("Cierre de Caja Z")
        + QList<QByteArray> { "Numero de Cierre :57", " " } + totales_ticket_puerto()
        + QList<QByteArray> { kGuiones.toLatin1() } + QList<QByteArray>(13, "");
    // The start sequence has no line terminator after it: the first star follows directly. The
    // same holds for the end sequence, which closes the data.
    EXPECT_EQ(sin_hora(QString::fromLatin1(pty.lee())).toLatin1(),
        kInicio + con_fin(lineas, QByteArray("\n\r", 2)) + kFin);
    // The port must be free again once the ticket is out, so that another user of the device can
    // open it.
    EXPECT_FALSE(comImpresora().abierto());
}

// On the spooler the closing ticket without movement lines leaves out both the parked and the
// pending sums, although the view holds values for them.
TEST_F(ImpresosCierre, TicketEnSpoolerSinAplazadosNiPendientes)
{
    ruta(Spooler);
    ASSERT_TRUE(imprime_ticket_cierre(imagen_completa(), true, QStringLiteral("X")));
    const QStringList l = lineas(Spooler);
    EXPECT_EQ(l.value(6), u"      ---        Cierre de Caja X");
    QStringList esperado;
    // The expected text is taken from the port routes' sums minus the parked line, so a change to
    // those sums carries over to this check.
    for (const QByteArray& b : totales_ticket_puerto())
        if (!b.startsWith("Suma Aplazados"))
            esperado << QString::fromLatin1(b);
    esperado << kGuiones;
    EXPECT_EQ(txt(cuerpo(l, 10, 11)), txt(esperado));
    // The feed is eleven lines for the closing ticket on this route, against twelve for the
    // summaries, so the count of trailing lines to skip cannot be shared between them.
    EXPECT_EQ(l.mid(l.size() - 11), QStringList(11, QStringLiteral(" ")));
    // Its lines went raw, in one job; nothing on the printer object.
    EXPECT_EQ(impresoras->documentos.size(), 1);
    EXPECT_TRUE(objeto->documentos.isEmpty());
    EXPECT_FALSE(hay_trabajo_raw_abierto());
}

// The table takes its figures from the stored tickets, looked up by the numbers in the rows, and
// not from the amounts shown. That is why the stored 1001 is 11,00 here while its row says 12,50,
// and 1004 is 10,40 against a row of 5,00.
TEST_F(ImpresosCierre, TicketEnImpresoraConDesgloseDeImpuestos)
{
    // Four rates, in the order the tickets bring them (1002 brings 0 before
    // 21); ticket 1005 is paid in two parts and its taxes count once.
    ticket(1001, 11, {}, 10);
    ticket(1003, 12.1, {}, 21);
    ticket(1004, 10.4, {}, 4);
    ticket(1005, 50, {}, 10);
    // This ticket has two rates. Its 10,00 at 21 % splits into 8,26 and 1,74, which joins the
    // 10,00 and 2,10 of ticket 1003 to give 18,26 and 3,84. At 10 %, tickets 1001 and 1005 give
    // 10,00 + 45,45 = 55,45 and 1,00 + 4,55 = 5,55; counting 1005 twice would raise both.
    documento(QStringLiteral("Tickets de Venta"), 1002, test::m({ { "Caja", 1 } }),
        { { QStringLiteral("A"), 1, 8, 0, 0 }, { QStringLiteral("B"), 1, 10, 0, 21 } });
    ruta(Impresora);
    // A font unlike the one used for printing is set first, so the checks at the end can tell that
    // it was put back.
    objeto->FontName = QStringLiteral("Arial");
    objeto->FontSize = 11;
    objeto->FontUnderline = true;
    tpv("cierre58", "1");

    ASSERT_TRUE(imprime_ticket_cierre(imagen_completa(), false, QStringLiteral("X")));
    ASSERT_EQ(objeto->documentos.size(), 1);
    EXPECT_EQ(objeto->documentos[0].impresora, u"Caja");
    const QStringList l = lineas(Impresora);
    // This route prints the tax number in the header and the others do not, so its header has
    // eleven lines instead of ten and every later index moves by one.
    const QStringList cabecera { QString(27, u'*'), QStringLiteral("Bar Prueba SL"), QStringLiteral("Calle Mayor 1"),
        QStringLiteral("NIF/CIF: B12345678"), QStringLiteral("08001  Barcelona"), QStringLiteral("Barcelona"),
        QString(27, u'*'), QStringLiteral("   Cierre de Caja X"), QStringLiteral("Caja: 1 - Barra"),
        QStringLiteral("Fecha: 10-03-2024 H"), QStringLiteral(" ") };
    EXPECT_EQ(txt(l.mid(0, 11)), txt(cabecera));
    const QString r27(27, u'-');
    // Captions are cut to 14 characters and values are right-aligned in 12, so "3 F Simp Efect"
    // plus seven spaces and "42,50" makes 26. The card sum keeps its second currency, is wider
    // than 12 and so follows its caption with no space. Parked, card and pending sums stand below
    // the till total because they are not part of it.
    const QStringList esperado { QStringLiteral("Documento Numero   Importe"), r27,
        QStringLiteral(" FS. Efe    1001      12,50"), QStringLiteral("*FS. Efe    1002       8,00"),
        QStringLiteral(" Fs. Tar    1003      20,00"), QStringLiteral(" Fs. Pen    1004       5,00"),
        QStringLiteral(" FS. Efe    1005      30,00"), QStringLiteral(" Fs. Tar    1005      20,00"),
        QStringLiteral("Recibo           7      30,00"), QStringLiteral("Gasto          3       4,50"), r27,
        QStringLiteral("Total Caja:"), QStringLiteral("3 F Simp Efect       42,50"),
        QStringLiteral("1 Recibos Clie       30,00"), QStringLiteral("0 Ingresos:           0,00"),
        QStringLiteral("0 Pagos Prov.:        0,00"), QStringLiteral("0 Pagos Repr.:        0,00"),
        QStringLiteral("0 Pagos Dep.:         0,00"), QStringLiteral("1 Gastos:             4,50"),
        QStringLiteral("Saldo Inicial       100,00"), QStringLiteral("Total:              168,00"), r27,
        QStringLiteral("Suma Aplazados        8,00"), QStringLiteral("2 F Simp Tarje40,00 (6.655 dolar.)"),
        QStringLiteral("Suma Pendiente        5,00"), r27, QStringLiteral("Impuestos:"),
        QStringLiteral("Por        Base       IVA  "), QStringLiteral(" 10       55,45      5,55"),
        QStringLiteral(" 0        8,00      0,00"), QStringLiteral(" 21       18,26      3,84"),
        QStringLiteral(" 4       10,00      0,40"), r27 };
    EXPECT_EQ(txt(cuerpo(l, 11, 12)), txt(esperado));
    EXPECT_EQ(l.size(), 11 + esperado.size() + 12);
    for (const auto& x : objeto->documentos[0].lineas) {
        // The columns are lined up with spaces, which holds only with a fixed-width font, so every
        // line is checked for it and not just the first.
        EXPECT_TRUE(x.negrita);
        EXPECT_EQ(x.fuente, u"Courier New");
        EXPECT_EQ(x.tamaño, 8);
    }
    // The font of the printer object comes back.
    EXPECT_EQ(objeto->FontName, u"Arial");
    EXPECT_EQ(objeto->FontSize, 11);
    EXPECT_TRUE(objeto->FontUnderline);
    EXPECT_FALSE(objeto->FontBold);
}

// The tax table adds the bases and taxes of a ticket kept in the other
// currency in the main one: 1.830 pesetas at 10 % are a base of 1.664
// pesetas (the ticket's own whole pesetas) and a tax of 166, 10,00 and 1,00
// euros; 11 euros are a base of 10, 1.663,86 pesetas, and a tax of 1.
TEST_F(ImpresosCierre, LosImpuestosDeUnTicketDeLaOtraMonedaEnLaPrincipal)
{
    // The code of the main currency (1 for pesetas, 2 for euros) and the one tax line expected
    // with it.
    struct Caso {
        int principal;
        const char* linea;
    };
    // The rate is pesetas per euro, and pesetas are set to no decimals, which is what rounds the
    // peseta ticket's base to 1.664.
    estado().RelacionMonedas = 166.386;
    estado().DecimalesPesetas = 0;
    ticket(1001, 11, { { "Moneda", 2 } }, 10);
    ticket(1002, 1830, { { "Moneda", 1 } }, 10);
    ImagenCierre im = imagen_vacia();
    // Both rows show 11,00, so a table built from the rows could not produce the differing results
    // expected below.
    im.filas = { fila("Ticket de Venta", "Efectivo", "1001", "11,00"), fila("Ticket de Venta", "Efectivo", "1002", "11,00") };
    // In pesetas the bases add up to 1.664 + 1.663,86 = 3.327,86, printed as 3.328, and the taxes
    // to 166 + 166,39 = 332,39, printed as 332. Rounding therefore comes after adding. In euros
    // each ticket contributes 10,00 and 1,00.
    for (const Caso& k : { Caso { 2, " 10       20,00      2,00" }, Caso { 1, " 10       3.328       332" } }) {
        SCOPED_TRACE(k.principal);
        estado().MonedaPrincipal = int16_t(k.principal);
        ruta(Impresora);
        ASSERT_TRUE(imprime_ticket_cierre(im, false, QStringLiteral("X")));
        const QStringList l = lineas(Impresora);
        EXPECT_TRUE(l.contains(QString::fromLatin1(k.linea))) << txt(l);
    }
}

TEST_F(ImpresosCierre, VistaVaciaImprimeMarcoYCabecerasSolo)
{
    // One printout on one route: the call that makes it, the body expected between header and
    // feed, and the number of feed lines at the end.
    struct Caso {
        const char* nombre;
        Ruta ruta;
        std::function<bool(const ImagenCierre&)> imprime;
        QStringList cuerpo;
        int avance;
    };
    const QString r27(27, u'-');
    // With no rows the sums disappear on every route, even though the view still holds them. What
    // remains depends on the printout: column headings and a rule where movements are listed, the
    // headings of the tax table on the printer object's ticket, and nothing at all on the
    // summaries.
    const std::vector<Caso> casos = {
        { "ticket X fichero", Fichero, [](const ImagenCierre& i) { return imprime_ticket_cierre(i, false, QStringLiteral("X")); },
            { QStringLiteral("Documento      Numero     Importe"), kGuiones }, 12 },
        { "ticket X resumen impresora", Impresora,
            [](const ImagenCierre& i) { return imprime_ticket_cierre(i, true, QStringLiteral("X")); },
            { QStringLiteral("Impuestos:"), QStringLiteral("Por        Base       IVA  "), r27 }, 12 },
        { "ticket X spooler", Spooler, [](const ImagenCierre& i) { return imprime_ticket_cierre(i, false, QStringLiteral("X")); },
            { QStringLiteral("Documento      Numero     Importe"), kGuiones }, 11 },
        { "resumen diario", Fichero, [](const ImagenCierre& i) { return imprime_resumen_cierre(i, true, false); }, {}, 12 },
        { "resumen completo impresora", Impresora,
            [](const ImagenCierre& i) { return imprime_resumen_cierre(i, true, true); }, {}, 12 },
        { "diario de caja", Impresora, [](const ImagenCierre& i) { return imprime_diario_caja(i, false, false); },
            { QStringLiteral("Documento  Numero   Importe"), r27 }, 12 },
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        ruta(k.ruta);
        QFile::remove(fichero);
        ASSERT_TRUE(k.imprime(imagen_vacia()));
        const QStringList l = lineas(k.ruta);
        // Eleven header lines on the printer object because of the tax number, ten elsewhere.
        const int cabecera = k.ruta == Impresora ? 11 : 10;
        EXPECT_EQ(txt(cuerpo(l, cabecera, k.avance)), txt(k.cuerpo));
        // Stops the case when the printout is too short, so the check of the feed below cannot
        // pass on header lines.
        ASSERT_GE(l.size(), cabecera + k.avance);
        EXPECT_EQ(l.mid(l.size() - k.avance), QStringList(k.avance, QStringLiteral(" ")));
    }
}

TEST_F(ImpresosCierre, ResumenesPorRuta)
{
    // The field tras_fecha is the line that follows the date: empty on the file and printer object
    // routes, one space on the spooler.
    struct Caso {
        const char* nombre;
        Ruta ruta;
        bool completo;
        QString titulo;
        QString tras_fecha;
        QStringList cuerpo;
    };
    const QString r27(27, u'-');
    // The joint line is the sum of the cash and card lines, 42,50 + 40,00 = 82,50. The persons
    // line is a count, so it prints "9" without decimals. Later cases and the journal test rely on
    // the order of this list.
    const QStringList completo_fichero { kGuiones, QStringLiteral("Totales:"),
        QStringLiteral("3 F Simp Efectivo:          42,50"), QStringLiteral("2 F Simp Tarjeta:           40,00"),
        QStringLiteral("Total F Simpli:             82,50"), QStringLiteral("1 Recibos Clientes:         30,00"),
        QStringLiteral("0 Ingresos:                  0,00"), QStringLiteral("0 Pagos Prov.:               0,00"),
        QStringLiteral("0 Pagos Repr.:               0,00"), QStringLiteral("0 Pagos Dep.:                0,00"),
        QStringLiteral("1 Gastos:                    4,50"), QStringLiteral("Saldo Inicial Caja:        100,00"),
        QStringLiteral("Total:                     168,00"), QStringLiteral("Suma Aplazados:              8,00"),
        QStringLiteral("Total Personas:                 9"), QStringLiteral("Suma Pendientes:             5,00"),
        kGuiones };
    // The complete summary on the spooler reuses the file route's lines by index and leaves out 13
    // and 15, the parked and pending sums. It also cuts the cash and card captions to 14
    // characters while the captions after them stay whole. Inserting a line in the list above
    // shifts these indexes.
    const std::vector<Caso> casos = {
        { "diario fichero", Fichero, false,
            QString::fromLatin1(QByteArray(13, ' ') + kSubraya + "Diario de Caja" + kQuitaSubraya), QString(),
            { kGuiones, QStringLiteral("Totales:"), QStringLiteral("3 F Simp Efectivo:          42,50"),
                QStringLiteral("2 F Simp Tarjeta:           40,00"), QStringLiteral("Total F Simpli:             82,50"),
                kGuiones } },
        { "completo fichero", Fichero, true,
            QString::fromLatin1(QByteArray(11, ' ') + kSubraya + "Resumen Completo" + kQuitaSubraya), QString(),
            completo_fichero },
        { "diario impresora", Impresora, false, QStringLiteral("      Diario de Caja"), QString(),
            { r27, QStringLiteral("Totales:"), QStringLiteral("3 F Simp Efect       42,50"),
                QStringLiteral("2 F Simp Tarje       40,00"), QStringLiteral("T. F Simp:           82,50"), r27 } },
        { "completo spooler", Spooler, true, QStringLiteral("            Resumen Completo"), QStringLiteral(" "),
            { kGuiones, QStringLiteral("Totales:"), QStringLiteral("3 F Simp Efect              42,50"),
                QStringLiteral("2 F Simp Tarje              40,00"),
                QStringLiteral("Total F Simpli:             82,50"), completo_fichero[5], completo_fichero[6],
                completo_fichero[7], completo_fichero[8], completo_fichero[9], completo_fichero[10],
                completo_fichero[11], completo_fichero[12], completo_fichero[14], kGuiones } },
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        ruta(k.ruta);
        QFile::remove(fichero);
        ASSERT_TRUE(imprime_resumen_cierre(imagen_completa(), true, k.completo));
        const QStringList l = lineas(k.ruta);
        // The title moves down one line on the printer object because of the tax number. Till and
        // date follow it, then the line checked as tras_fecha, so the body starts four lines after
        // the title on every route.
        const int titulo = k.ruta == Impresora ? 7 : 6;
        EXPECT_EQ(l.value(titulo), k.titulo);
        EXPECT_EQ(l.value(titulo + 3), k.tras_fecha);
        EXPECT_EQ(txt(cuerpo(l, titulo + 4, 12)), txt(k.cuerpo));
    }
    // The spooler's printout, closing rule and all, is one raw job.
    ruta(Spooler);
    // The cases above have already left jobs on this fake, so it is emptied to make the count of
    // one refer to the next printout.
    impresoras->documentos.clear();
    ASSERT_TRUE(imprime_resumen_cierre(imagen_completa(), true, false));
    ASSERT_EQ(impresoras->documentos.size(), 1);
    // The closing rule and the first feed line must be adjacent in the same data; a rule sent as a
    // job of its own would break this match.
    EXPECT_TRUE(impresoras->documentos[0].datos.contains(kGuiones.toLatin1() + QByteArray("\n\r \n\r", 4)));
    EXPECT_TRUE(objeto->documentos.isEmpty());
    EXPECT_EQ(lineas(Spooler).last(), u" ");
}

TEST_F(ImpresosCierre, ReglaCrudaDelSpoolerEnUnaImpresoraDeRed)
{
    // The network printer receives a real job over its address, so this checks the bytes as they
    // leave the spooler and not what a fake was handed. The printer object is replaced as well, to
    // show that it stays unused.
    test::ImpresoraRed red;
    objeto = &test::instala_objeto_falso();
    instala_impresoras(std::make_unique<ImpresorasFijas>(QList<ImpresoraInstalada> { { QStringLiteral("Barra"), red.uri() } }));
    tpv("ConexionTicket1", "[Windows]. Barra");
    tpv("UsarCodigosControlTicket1", "Si");

    ASSERT_TRUE(imprime_diario_caja(imagen_completa(), false, false));
    // One job with every line, the rule among them, inside the start and
    // end of data.
    const QByteArray datos = red.datos(1);
    // The literal is 17 bytes: two terminators of two bytes around the 13 characters of the
    // company name. The start sequence comes directly before the stars.
    EXPECT_TRUE(datos.startsWith(kInicio + kEstrellas.toLatin1() + QByteArray("\n\rBar Prueba SL\n\r", 17)))
        << datos.left(80).toStdString();
    EXPECT_TRUE(datos.endsWith(kFin)) << datos.right(20).toStdString();
    EXPECT_TRUE(datos.contains(kGuiones.toLatin1() + QByteArray("\n\r", 2)));
    EXPECT_TRUE(objeto->documentos.isEmpty());
    EXPECT_FALSE(hay_trabajo_raw_abierto());
}

// The cash journal lists each ticket row by the class it counts in: a
// pending row is neither cash nor card, a parked one is marked as counted by
// a later closing.
TEST_F(ImpresosCierre, DiarioDeCaja)
{
    // The journal takes only the ticket rows, so the receipt and the expense of the view are
    // missing from the expected lines. The starred 8,00 is listed but not added: cash stays at
    // 42,50 and the joint total at 82,50.
    ruta(Impresora);
    ImagenCierre im = imagen_completa();
    ASSERT_TRUE(imprime_diario_caja(im, false, false));
    const QString r27(27, u'-');
    // Captions are cut shorter here than on the closing ticket, to ten characters: "3 F Simp E".
    const QStringList esperado { QStringLiteral("Documento  Numero   Importe"), r27,
        QStringLiteral("FS. Efe.     1001     12,50"), QStringLiteral("*FS. Efe.    1002      8,00"),
        QStringLiteral("FS. Tar.     1003     20,00"), QStringLiteral("FS. Pen.     1004      5,00"),
        QStringLiteral("FS. Efe.     1005     30,00"), QStringLiteral("FS. Tar.     1005     20,00"), r27,
        QStringLiteral("Totales:"), QStringLiteral("3 F Simp E           42,50"),
        QStringLiteral("2 F Simp T           40,00"), QStringLiteral("Total F Sim:         82,50"), r27 };
    EXPECT_EQ(txt(cuerpo(lineas(Impresora), 11, 12)), txt(esperado));

    // Complete, on the file route: whole captions, persons as shown.
    ruta(Fichero);
    // With both flags set the movement lines go and the title changes to that of the complete
    // summary.
    ASSERT_TRUE(imprime_diario_caja(im, true, true));
    const QStringList l = lineas(Fichero);
    EXPECT_EQ(l.value(6), QString::fromLatin1(QByteArray(11, ' ') + kSubraya + "Resumen Completo" + kQuitaSubraya));
    const QStringList c = cuerpo(l, 10, 12);
    // Fifteen lines, two fewer than the complete summary prints on this route, with the persons
    // line at index 13 instead of 14.
    ASSERT_EQ(c.size(), 15);
    EXPECT_EQ(c[0], kGuiones);
    EXPECT_EQ(c[2], u"3 F Simp Efectivo:          42,50");
    EXPECT_EQ(c[4], u"Total F Simpli:             82,50");
    EXPECT_EQ(c[13], u"Total Personas:                 9");
}

TEST_F(ImpresosCierre, SumaExactaYValoresMasAnchosQueSuColumna)
{
    ruta(Impresora);
    ImagenCierre im = imagen_completa();
    // The sums are read back from their text, so the thousands dots must be skipped, the comma
    // taken as the decimal mark and the amount in brackets ignored: 1.234.567,89 + 0,01 =
    // 1.234.567,90. The last digits would be lost in a single-precision sum.
    im.etiNombre[2] = QStringLiteral("1.234.567,89");
    im.etiNombre[3] = QStringLiteral("0,01 (2 dolar.)");
    im.filas = { fila("Ticket de Venta", "Efectivo", "1001", "123.456.789,00"),
        fila("Ingreso", "", "12345", "1,00") };
    ASSERT_TRUE(imprime_resumen_cierre(im, true, false));
    EXPECT_EQ(lineas(Impresora).value(15), u"T. F Simp:    1.234.567,90");

    // A value wider than its column prints whole and the ticket goes on to its end.
    ASSERT_TRUE(imprime_ticket_cierre(im, false, QStringLiteral("X")));
    const QStringList l = lineas(Impresora);
    // The amount is pushed right instead of being cut, with one space left between it and the
    // number.
    EXPECT_EQ(l.value(13), u" FS. Efe    1001 123.456.789,00");
    EXPECT_EQ(l.value(14), u"Ingreso     12345       1,00");
    // Twelve characters fill the value column exactly, so the value touches the caption and the
    // line is still 26 wide.
    EXPECT_EQ(l.value(17), u"3 F Simp Efect1.234.567,89");
    EXPECT_EQ(l.last(), u" ");
    EXPECT_TRUE(env.windows().messages().isEmpty());

    // A sum that is no number is a fault of the printout.
    im.etiNombre[3] = QStringLiteral("abc");
    EXPECT_FALSE(imprime_resumen_cierre(im, true, false));
    ASSERT_EQ(env.windows().messages().size(), 1);
    EXPECT_TRUE(env.windows().messages()[0].startsWith(kErrorImpresoraCierre + QStringLiteral("\r\n")));
}

TEST_F(ImpresosCierre, TiposDeFila)
{
    // One row type with its label on the wide and narrow layouts, and the width in which its
    // number is right-aligned after the narrow label. A ticket takes 8 + 8 and an expense 9 + 7,
    // so both numbers end at column 16; a receipt takes 12 + 6 and ends at 18.
    struct Caso {
        const char* tipo;
        const char* forma;
        const char* desc;
        const char* ancho;
        const char* estrecho;
        int columna;
    };
    // The star needs a cash row whose description contains the parked mark, in either case and not
    // necessarily at its start; a card row with the mark gets none. The payment form is compared
    // exactly, so "efectivo" in lower case counts as card, as does an empty form. An unknown type
    // gives an empty label and a width of 4.
    const Caso casos[] = {
        { "Ticket de Venta", "Efectivo", "", " Ticket Efec", " FS. Efe", 8 },
        { "Ticket de Venta", "Efectivo", "PENDIENTE. aplazado. x", "*Ticket Efec", "*FS. Efe", 8 },
        { "Ticket de Venta", "Visa", "APLAZADO. ", " Ticket Tarj", " Fs. Tar", 8 },
        { "Ticket de Venta", "Tarjeta", "", " Ticket Tarj", " Fs. Tar", 8 },
        { "Ticket de Venta", "efectivo", "", " Ticket Tarj", " Fs. Tar", 8 },
        { "Ticket de Venta", "Pendiente", "", " Ticket Pend", " Fs. Pen", 8 },
        { "Ticket de Venta", "", "", " Ticket Tarj", " Fs. Tar", 8 },
        { "Recibo de Cliente", "", "", "Recibo      ", "Recibo      ", 6 },
        { "Ingreso", "", "", "Ingreso     ", "Ingreso     ", 4 },
        { "Pago a Proveedor", "", "", "Pago Prov.  ", "P. Prov. ", 7 },
        { "Pago a Representante", "", "", "Pago Repr.  ", "P. Repr. ", 7 },
        { "Pago a Camarero", "", "", "Pago Cam.   ", "P. Cam.  ", 7 },
        { "Gasto", "", "", "Gasto       ", "Gasto    ", 7 },
        { "Otro", "", "", "", "", 4 },
    };
    for (const Caso& k : casos) {
        const FilaCierre f = fila(k.tipo, k.forma, "1", "1", k.desc);
        EXPECT_EQ(texto_tipo_ticket_cierre(f, true), QString::fromUtf8(k.ancho)) << k.tipo << k.forma;
        EXPECT_EQ(texto_tipo_ticket_cierre(f, false), QString::fromUtf8(k.estrecho)) << k.tipo << k.forma;
        EXPECT_EQ(columna_numero_ticket_cierre(f), k.columna) << k.tipo;
    }
}

TEST_F(ImpresosCierre, EleccionDeLaImpresoraWindows)
{
    // The connection setting, the installed printers in the order the system lists them, and the
    // printer that must be current afterwards.
    struct Caso {
        const char* conexion;
        QStringList instaladas;
        const char* elegida;
    };
    const QString caja = QStringLiteral("Caja");
    const QString barra = QStringLiteral("Caja Barra");
    // For "Caja Barra 2" both "Caja" and "Caja Barra" are beginnings of the name, and the longer
    // wins whichever is listed first. Each pair swaps the list order to prove it does not decide.
    // "Epson" lacks the "[Windows]. " prefix, so it names no system printer and the current one is
    // kept.
    const Caso casos[] = {
        { "[Windows]. Caja Barra", { caja, barra }, "Caja Barra" },
        { "[Windows]. Caja Barra", { barra, caja }, "Caja Barra" }, // the exact name wins
        { "[Windows]. Caja Barra 2", { caja, barra }, "Caja Barra" }, // else the longest that begins it
        { "[Windows]. Caja Barra 2", { barra, caja }, "Caja Barra" },
        { "Epson", { caja, barra }, "Previa" },
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.conexion);
        objeto = &test::instala_objeto_falso();
        test::instala_impresoras_falsas(k.instaladas + QStringList { QStringLiteral("Previa") });
        // Makes another printer current first, so that choosing the expected one is a visible
        // change, and keeping it in the last case is visible too.
        selecciona_impresora(QStringLiteral("Previa"));
        tpv("ConexionTicket1", k.conexion);
        ASSERT_TRUE(imprime_resumen_cierre(imagen_vacia(), true, false));
        EXPECT_EQ(nombre_impresora_actual(), QString::fromUtf8(k.elegida));
    }
    // Not listed (the spooler not answering, a queue renamed): said, nothing
    // printed, and never on the printer that happens to be current.
    objeto = &test::instala_objeto_falso();
    test::instala_impresoras_falsas({ caja, barra, QStringLiteral("Previa") });
    selecciona_impresora(QStringLiteral("Previa"));
    tpv("ConexionTicket1", "[Windows]. Oficina");
    EXPECT_FALSE(imprime_resumen_cierre(imagen_vacia(), true, false));
    EXPECT_EQ(env.windows().messages(),
        QStringList { aviso(QStringLiteral("La impresora «Oficina» no está entre las impresoras del sistema.")) });
    EXPECT_TRUE(objeto->documentos.isEmpty());
    // Messages pile up between steps and the checks compare the whole list, so it is emptied
    // before the next fault.
    env.windows().clear();
    // Too short to name a printer: the printer message, nothing printed.
    objeto = &test::instala_objeto_falso();
    tpv("ConexionTicket1", "[Windows]");
    EXPECT_FALSE(imprime_resumen_cierre(imagen_vacia(), true, false));
    EXPECT_EQ(env.windows().messages(),
        QStringList { aviso(QStringLiteral("Llamada a procedimiento o argumento no válidos")) });
    EXPECT_TRUE(objeto->documentos.isEmpty());
}

// Goes through the faults one by one. For each, the call returns false, the user is told the
// cause, and the device, the busy state or the font is left as it was before printing.
TEST_F(ImpresosCierre, FallosDelDispositivoLiberanYAvisan)
{
    // The port check fails: its own box, then the printout's; nothing printed.
    instala_lector_estado_puerto([](const QString&) { return EstadoPuertoImpresora {}; });
    tpv("TicketPuerto", "Impresora");
    EXPECT_FALSE(imprime_ticket_cierre(imagen_completa(), false, QStringLiteral("X")));
    // The order is part of the check: first the box of the port check with its own text, then the
    // general one.
    EXPECT_EQ(env.windows().messages(),
        (QStringList { QStringLiteral("LPT1. Error de apertura del puerto -1"), kImpresoraNoConectada }));
    env.windows().clear();

    // A serial port that does not take the bytes: the message, the port closed.
    auto puerto = std::make_unique<PuertoSerieFalso>();
    auto& p = *puerto;
    instala_puerto(PuertoTpv::Impresora, std::move(puerto));
    // The port opens normally but takes no bytes, so the fault appears while writing, when there
    // is already an open port to close.
    p.acepta_escrituras = false;
    tpv("TicketPuerto", "COM 2");
    EXPECT_FALSE(imprime_resumen_cierre(imagen_completa(), true, true));
    EXPECT_EQ(env.windows().messages(),
        QStringList { aviso(QStringLiteral("El puerto COM 2 no ha recibido todo el impreso.")) });
    EXPECT_FALSE(p.abierto());
    // The first step recorded is the opening, with the serial settings the printer uses: 9600
    // baud, no parity, 8 data bits and 1 stop bit.
    EXPECT_EQ(p.pasos.first(), u"abre COM2 9600,N,8,1");
    env.windows().clear();

    // A port that cannot be opened as a file.
    tpv("TicketPuerto", env.path(QStringLiteral("no/existe/lp")));
    // This reader reports the port as open and its state as read, so the check before printing
    // passes and the failure comes from opening the path, whose directory does not exist.
    instala_lector_estado_puerto([](const QString&) {
        EstadoPuertoImpresora e;
        e.abierto = e.estado_leido = true;
        return e;
    });
    EXPECT_FALSE(imprime_diario_caja(imagen_completa(), false, false));
    ASSERT_EQ(env.windows().messages().size(), 1);
    // Only the beginning is compared, so the message may go on after the path.
    EXPECT_TRUE(env.windows().messages()[0].startsWith(
        aviso(QStringLiteral("No se puede abrir el puerto ") + env.path(QStringLiteral("no/existe/lp")))));
    EXPECT_FALSE(env.windows().busy());
    env.windows().clear();

    // The spooler job the printer does not take, and a printer object that refuses its document.
    ruta(Spooler);
    // The fake spooler drops bytes, so the job is accepted but comes out incomplete; that must
    // count as a failed printout and leave no raw job open.
    impresoras->pierde_bytes = true;
    EXPECT_FALSE(imprime_resumen_cierre(imagen_completa(), true, false));
    EXPECT_EQ(
        env.windows().messages(), QStringList { aviso(QStringLiteral("La impresora no ha recibido todo el impreso")) });
    EXPECT_FALSE(hay_trabajo_raw_abierto());
    env.windows().clear();
    ruta(Impresora);
    objeto->rechaza_trabajos = true;
    objeto->FontName = QStringLiteral("Arial");
    EXPECT_FALSE(imprime_ticket_cierre(imagen_completa(), true, QStringLiteral("X")));
    EXPECT_EQ(env.windows().messages(),
        QStringList { aviso(QStringLiteral("La impresora Caja no ha aceptado el trabajo.")) });
    // The font is restored on the failing path too. A refused document must not leave the printing
    // font, or pending lines, on the shared printer object for the next printout.
    EXPECT_EQ(objeto->FontName, u"Arial");
    EXPECT_TRUE(objeto->pendientes.isEmpty());
}

// A port written as a file keeps every printout whole, one after the other;
// one that does not answer is told in time, naming the port.
TEST_F(ImpresosCierre, PuertoComoFicheroGuardaCadaImpreso)
{
    ruta(Fichero);
    ASSERT_TRUE(imprime_ticket_cierre(imagen_completa(), false, QStringLiteral("X")));
    const QStringList uno = lineas(Fichero);
    ASSERT_TRUE(imprime_ticket_cierre(imagen_completa(), false, QStringLiteral("X")));
    // The second printout is added after the first and does not overwrite it, as on a real port,
    // where what has been sent cannot be taken back.
    EXPECT_EQ(txt(lineas(Fichero)), txt(uno + uno));

    // The wait allowed is set far below the delay given to the slow FIFO, so the printout gives up
    // before the other end answers.
    env.settingsStore().save(
        QStringLiteral("Dispositivos"), QStringLiteral("EsperaPuertoImpresion"), QStringLiteral("300"));
    test::FifoLento puerto(3000);
    tpv("TicketPuerto", puerto.ruta());
    EXPECT_FALSE(imprime_ticket_cierre(imagen_completa(), false, QStringLiteral("X")));
    ASSERT_EQ(env.windows().messages().size(), 1);
    EXPECT_TRUE(env.windows().messages()[0].startsWith(aviso(kImpresoraNoConectada)));
    // The general message alone would not tell which device failed, so the port's path must appear
    // in it.
    EXPECT_TRUE(env.windows().messages()[0].contains(puerto.ruta()));
}

TEST_F(ImpresosCierre, UnaImpresionALaVez)
{
    ruta(Fichero);
    // Starts as true so that finding it false afterwards proves two things: the body ran and the
    // inner call was refused.
    bool segunda = true;
    const ImagenCierre im = imagen_completa();
    // The frame is used directly, without one of the printout functions, so that the body can try
    // a second printout while the first is still in progress.
    MarcoImpresionCierre marco(im);
    PiezasImpresionCierre piezas;
    ASSERT_TRUE(marco.imprime(piezas, [&](MarcoImpresionCierre& m) {
        EXPECT_TRUE(MarcoImpresionCierre::en_curso());
        segunda = imprime_resumen_cierre(m.imagen(), true, false);
        m.linea(QStringLiteral("cuerpo"));
    }));
    EXPECT_FALSE(segunda);
    EXPECT_FALSE(MarcoImpresionCierre::en_curso());
    // The refused summary wrote nothing into the first one's output, and the outer body continues
    // with its own line right after the ten header lines.
    EXPECT_EQ(lineas(Fichero).count(QStringLiteral("Totales:")), 0);
    EXPECT_EQ(lineas(Fichero).value(10), u"cuerpo");
}

TEST_F(ImpresosCierre, ObjetoImpresoraRealEnPdf)
{
    const QString pdf = env.path(QStringLiteral("cierre.pdf"));
    // The real printer object draws into a PDF here, which exercises the drawing code the fake
    // replaces. The list of installed printers stays fake, so the name in the setting can be found
    // on a machine without that printer.
    instala_objeto_impresora(std::make_unique<ObjetoImpresoraQt>(pdf));
    test::instala_impresoras_falsas({ QStringLiteral("Caja") });
    tpv("ConexionTicket1", "[Windows]. Caja");
    ASSERT_TRUE(imprime_ticket_cierre(imagen_completa(), false, QStringLiteral("X")));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The contents are not compared, just that a PDF file was produced.
    EXPECT_TRUE(f.readAll().startsWith("%PDF"));
}

// The closing ticket X and the complete summary print the sums the rows make: the
// parked tickets' 8,80 and 8,71 (a 1,40 tip) are 17,51, a pending ticket
// with a tip prints the 10,00 it owes on its row and in its sum.
TEST_F(ImpresosCierre, LasSumasImpresasSonLasDeSusFilas)
{
    ticket(100001, 8.80, { { QStringLiteral("Aplazado"), true } });
    // The amount handed over includes the tip: 7,31 + 1,40 = 8,71, and that is what the parked row
    // prints.
    ticket(100002, 7.31,
        { { QStringLiteral("Aplazado"), true }, { QStringLiteral("Importe Propina"), 1.40 }, { QStringLiteral("Entrega"), 8.71 } });
    // This ticket also has a tip, with 11 handed over for a total of 10, but its row is pending
    // and prints the 10,00 without the tip.
    ticket(100003, 10,
        { { QStringLiteral("Forma de Pago"), QStringLiteral("Facturado") }, { QStringLiteral("Importe Propina"), 1 },
            { QStringLiteral("Entrega"), 11 } });
    // The form is created by its class name, so the module has to be registered first. The till is
    // then passed as a window input before the form is shown, and the view is filled last; the
    // buttons print that view.
    registra_modulo();
    std::unique_ptr<frmCierreCaja> f(qobject_cast<frmCierreCaja*>(crea_formulario(QStringLiteral("frmCierreCaja"))));
    pon_entrada(f.get(), EntradaVentana::CajaActual, 1);
    f->show();
    f->muestra_cierre_caja();
    ruta(Fichero);

    f->btnCierre_Click(3);
    QStringList l = lineas(Fichero);
    EXPECT_TRUE(l.contains(QStringLiteral("*Ticket Efec   100002        8,71"))) << txt(l);
    EXPECT_TRUE(l.contains(QStringLiteral(" Ticket Pend   100003       10,00"))) << txt(l);
    EXPECT_TRUE(l.contains(QStringLiteral("Suma Aplazados:             17,51"))) << txt(l);
    EXPECT_TRUE(l.contains(QStringLiteral("Suma Pendientes:            10,00"))) << txt(l);

    // Without this the search would also see the closing ticket printed before, which has the same
    // parked sum line, and the check on the summary would prove nothing.
    QFile::remove(fichero);
    f->btnCierre_Click(10);
    l = lineas(Fichero);
    EXPECT_TRUE(l.contains(QStringLiteral("Suma Aplazados:             17,51"))) << txt(l);
    EXPECT_TRUE(env.windows().messages().isEmpty());
}

TEST_F(ImpresosCierre, LaVentanaImprimeSuVista)
{
    ticket(100001, 12.5);
    ticket(100002, 7, { { QStringLiteral("Forma de Pago"), QStringLiteral("Visa") } });
    registra_modulo();
    std::unique_ptr<frmCierreCaja> f(qobject_cast<frmCierreCaja*>(crea_formulario(QStringLiteral("frmCierreCaja"))));
    pon_entrada(f.get(), EntradaVentana::CajaActual, 1);
    f->show();
    f->muestra_cierre_caja();
    ruta(Fichero);

    // This button prints the cash journal from the view on screen: the till, the date box and the
    // rows. The cash and card tickets add up to 12,50 + 7,00 = 19,50.
    f->btnCierre_Click(4);
    const QStringList l = lineas(Fichero);
    EXPECT_EQ(l.value(7), u"Caja: 1 - Barra");
    // The time follows the date on this line, so only its beginning is compared.
    EXPECT_TRUE(l.value(8).startsWith(QStringLiteral("Fecha: ") + f->txtFecha->text()));
    EXPECT_EQ(l.value(12), u"Ticket Efec.   100001       12,50");
    EXPECT_EQ(l.value(13), u"Ticket Tarj.   100002        7,00");
    EXPECT_EQ(l.value(16), u"1 F Simp Efectivo:          12,50");
    EXPECT_EQ(l.value(18), u"Total F Simpli:             19,50");

    // The other printing buttons are checked for output alone. Removing the file before each click
    // ties its existence to that button and not to an earlier one.
    for (int boton : { 3, 6, 7, 10 }) {
        SCOPED_TRACE(boton);
        QFile::remove(fichero);
        f->btnCierre_Click(boton);
        EXPECT_TRUE(QFile::exists(fichero));
    }
    EXPECT_TRUE(env.windows().messages().isEmpty());
}

} // namespace
