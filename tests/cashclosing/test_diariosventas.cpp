// The sales journals of the closing window (by article, its Z variant, by
// family, by waiter) on the port written as a file, a serial port, the
// printer object and the spooler; the ticket dump through a recording layout
// printer.
#include "cashclosing/diariosventas.h"
#include "cashclosing/frmcierrecaja.h"
#include "cashclosing/registro.h"
#include "core/estado.h"
#include "devices/impresoras.h"
#include "devices/puertos.h"
#include "devices/salidatickets.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "tests/cashclosing/empresa_impresion.h"
#include "tests/devices/ajustestpv.h"
#include "tests/devices/parpty.h"

#include <QFile>
#include <QRegularExpression>
#include <QLineEdit>
#include <QProgressBar>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

using namespace vq;
using namespace vq::caja;

namespace {

// Prints the closing window's journals and compares them line by line, or byte by byte on the
// serial port, with text built by the helpers below. DiariosVentas stores a small set of tickets;
// its tests choose a route with ruta() or tpv(), print for a period and read the result back with
// lineas(). Most expected sums go back to those tickets, so changing one changes many tests.
// VolcadoTickets covers the ticket dump, where a recording function takes the place of the layout
// printer and notes each call.
const QByteArray kDvSubraya("\x1b\x2d\x01", 3);
// The length is given because the last byte is zero, and a constructor that looks for the end of
// the string would stop before it.
const QByteArray kDvQuitaSubraya("\x1b\x2d\x00", 3);
// First bytes expected on the serial port, before any line. The pair below comes after the last
// line.
const QByteArray kDvInicio("\x1b\x40", 2);
const QByteArray kDvFin("\x1b\x70", 2);


// Joins the rows into one text, so that a failed comparison shows the journal as it would read on
// paper.
std::string texto_lineas(const QStringList& l) { return l.join(u'\n').toStdString(); }

// A receipt-layout line: label in 18, units in 6, amount in 9.
QString ancha(const QString& rotulo, const char* unidades, const char* importe)
{
    // Makes a row 18 + 1 + 6 + 9 = 34 wide, which is why totals under it are asked for at column
    // 34. A longer label is not cut and would push the figures to the right.
    return rotulo.leftJustified(18) + u' ' + QString::fromLatin1(unidades).rightJustified(6)
        + QString::fromLatin1(importe).rightJustified(9);
}
// A receipt-layout waiter line: name in 25, a blank, amount in 9.
QByteArray camarero(const char* nombre, const char* importe)
{
    // 25 + 1 + 9 makes 35 columns, one more than an article row, so the waiters' total ends at
    // column 35.
    return QByteArray(nombre).leftJustified(25, ' ') + ' ' + QByteArray(importe).rightJustified(9, ' ');
}
// The label takes 6 columns and the amount is set to the right in the rest, so that it ends at
// columna: 34 for article and family rows, 35 for waiters and 26 on the narrow printer.
QString total(const char* importe, int columna)
{
    return QStringLiteral("Total:") + QString::fromLatin1(importe).rightJustified(columna - 6);
}

// Base data for the journals: families, articles and tickets in the open period, in a stored
// closing and outside both. imagen holds the window's texts for the heading, and periodo says
// which tickets to take.
class DiariosVentas : public test::EmpresaImpresionCierre {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the helpers called after it write to what it sets
        // up.
        EmpresaImpresionCierre::SetUp();
        // Family 1 takes combined articles, and family 3 has none, to see whether a family without
        // sales is printed.
        familia(1, "Combos", true);
        familia(2, "Bebidas", false);
        familia(3, "Vacia", false);
        articulo("A1", "Cafe", 1);
        articulo("A2", "Cana", 2);
        articulo("A3", "Agua", 2);
        articulo("B1", "Bocadillo", 2);
        // The open period of till 1: waiter 3, waiter 7 (no record) and none.
        ticket_lineas(1, test::m({ { "Camarero", 3 } }),
            { { "A1", "Café \"solo\"", 0.5, 2, 0 }, { "A2", "Caña d'or", 1.5, 3, 0 }, { "A3", "Agua", 2.5, 1, 0 } });
        // Ticket 1 comes to 1,00 + 4,50 + 2,50 = 8,00, ticket 2 to 4,00 + 4,50 (5,00 less 10 %) =
        // 8,50 and ticket 3 to 1,00 + 4,00 = 5,00. These are the waiters' three sums and the 21,50
        // of the open period.
        ticket_lineas(2, test::m({ { "Camarero", 7 } }), { { "A2", "Caña grande", 1, 4, 0 }, { "A1+A7", "Combo", 1, 5, 10 } });
        ticket_lineas(3, test::m({ { "Camarero", QVariant() } }), { { "A4", "Vino", 1, 1, 0 }, { "B1+A7", "Combo B", 2, 2, 0 } });
        // Parked, invoiced, another till, and a stored closing 4.
        ticket_lineas(4, test::m({ { "Aplazado", true } }), { { "A3", "Agua", 3, 1, 0 } });
        // The tickets left out hold 3,00, 10,00 and 7,00 of water, so a total that is off tells
        // which of them got in.
        ticket_lineas(5, test::m({ { "Facturado", true }, { "Historico", 5 } }), { { "A3", "Agua", 10, 1, 0 } });
        ticket_lineas(6, test::m({ { "Caja", 2 } }), { { "A3", "Agua", 7, 1, 0 } });
        // Closing 4 has this ticket alone, worth 2,00. The tests that print a stored closing rely
        // on it.
        ticket_lineas(7, test::m({ { "Facturado", true }, { "Historico", 4 } }), { { "A1", "Café \"solo\"", 1, 2, 0 } });
        imagen.etiCampo = { { 0, QStringLiteral("Caja:") }, { 1, QStringLiteral("Fecha:") } };
        imagen.etiNombre = { { 0, QStringLiteral("1 - Barra") }, { 1, QStringLiteral("10-03-2024") } };
        periodo.caja = 1;
    }

    void familia(int codigo, const char* nombre, bool combinados)
    {
        carpeta.añade_fila(QStringLiteral("Familias"),
            test::m({ { "Codigo", codigo }, { "Nombre", QString::fromUtf8(nombre) }, { "Combinados", combinados } }));
    }
    void articulo(const char* ref, const char* corta, int fam)
    {
        // The short text is stored in both descriptions. The ticket lines carry another one, so a
        // printed row shows whether its name came from the article or from the line.
        carpeta.añade_fila(QStringLiteral("Articulos"),
            test::m({ { "Referencia", QString::fromUtf8(ref) }, { "Descripcion", QString::fromUtf8(corta) },
                { "Descripcion Corta", QString::fromUtf8(corta) }, { "Familia", fam } }));
    }
    struct LineaDiario {
        const char* articulo;
        const char* descripcion;
        double cantidad, precio, descuento;
    };
    // Stores a ticket's header and its lines. cab is a copy, so the defaults added here don't
    // reach the caller.
    void ticket_lineas(int numero, QVariantMap cab, const std::vector<LineaDiario>& lineas)
    {
        const std::pair<const char*, QVariant> defecto[] = { { "Caja", 1 }, { "Camarero", 3 }, { "Historico", -1 },
            { "Facturado", false }, { "Aplazado", false }, { "Forma de Pago", QStringLiteral("Efectivo") } };
        // A default goes in where the key is missing, not where its value is null. That is how a
        // test gets a ticket without a waiter: the key Camarero is given with an empty QVariant
        // and the default 3 is not applied.
        for (const auto& [c, v] : defecto)
            if (!cab.contains(QString::fromUtf8(c)))
                cab.insert(QString::fromUtf8(c), v);
        // The header is stored without lines, because the lines are added below with descriptions
        // and discounts of their own.
        documento(QStringLiteral("Tickets de Venta"), numero, cab, {});
        QList<QVariantMap> filas;
        int n = 0;
        for (const LineaDiario& l : lineas)
            filas << test::m({ { "Numero", numero }, { "Linea", ++n }, { "Articulo", QString::fromUtf8(l.articulo) },
                { "Descripcion", QString::fromUtf8(l.descripcion) }, { "Cantidad", l.cantidad },
                { "Precio", l.precio }, { "Descuento", l.descuento }, { "IVA", 10 } });
        carpeta.añade_filas(QStringLiteral("Lineas Tickets de Venta"), filas);
    }

    ImagenCierre imagen;
    PeriodoDiario periodo;
};

TEST(UnidadesDiario, RedondeoConLosDecimalesDeCantidadYLuegoAlPar)
{
    // This test doesn't use the fixture, so it needs an environment of its own before it touches
    // estado().
    test::TestEnvironment env;
    estado().DecimalesCantidades = 2;
    // Pairs of quantity and printed units. Halves go to the even neighbour, so 2,5 gives 2, 3,5
    // gives 4 and -1,5 gives -2. The quantity is first rounded to its two decimals, which makes
    // 2,4951 a 2,50 and so 2, and 0,004 a 0.
    const std::pair<double, int64_t> casos[] = { { 2.5, 2 }, { 3.5, 4 }, { 0.5, 0 }, { 0.6, 1 }, { 1.5, 2 },
        { 2.495, 2 }, { 2.4951, 2 }, { -1.5, -2 }, { 0.004, 0 }, { 1000000, 1000000 } };
    for (const auto& [suma, esperado] : casos)
        EXPECT_EQ(unidades_diario(suma), esperado) << suma;
    // Shown with one decimal, 2,45 reads 2,5 and gives 2; 3,45 reads 3,5 and gives 4.
    estado().DecimalesCantidades = 1;
    EXPECT_EQ(unidades_diario(2.45), 2);
    EXPECT_EQ(unidades_diario(3.45), 4);
}

TEST_F(DiariosVentas, PorArticuloEnFicheroCadaLineaUnaVez)
{
    ruta(Fichero);
    ASSERT_TRUE(imprime_diario_ventas(imagen, periodo));
    const QStringList l = lineas(Fichero);
    ASSERT_GE(l.size(), 12);
    // Compared as Latin-1 bytes, since the title line has the underline codes around its words.
    EXPECT_EQ(l.value(6).toLatin1(), QByteArray(12, ' ') + kDvSubraya + "Diario de Ventas" + kDvQuitaSubraya);
    EXPECT_EQ(l.value(9), QString());
    EXPECT_EQ(l.value(10), u"Articulo            Cant.   Importe");
    // A1 (0,5 units) prints nothing but counts; A2 under two descriptions
    // gives two rows with their own sums; A4 is not on file and shows the
    // line's description; parked, invoiced and other tills' tickets stay out.
    const QStringList esperado { QString(40, u'-'), ancha(QStringLiteral("Combo"), "1", "4,50"),
        ancha(QStringLiteral("Cana"), "2", "4,50"), ancha(QStringLiteral("Cana"), "1", "4,00"),
        ancha(QStringLiteral("Agua"), "2", "2,50"), ancha(QStringLiteral("Vino"), "1", "1,00"),
        ancha(QStringLiteral("Combo B"), "2", "4,00"), total("21,50", 34), QString(40, u'-') };
    // The helper gets the first line of the body and the number of lines to leave off the end,
    // here the twelve checked next. Units are rounded and amounts are not: 1,5 Cana reads 2 units
    // but 4,50, and 2,5 Agua reads 2 units but 2,50.
    EXPECT_EQ(texto_lineas(cuerpo(l, 11, 12)), texto_lineas(esperado));
    EXPECT_EQ(l.mid(l.size() - 12), QStringList(12, QStringLiteral(" ")));
    EXPECT_TRUE(env.windows().messages().isEmpty());
}

// A ticket kept in pesetas adds its lines in euros, the main currency, to the
// same rows: 1.664 pesetas of water are 10,00.
TEST_F(DiariosVentas, UnTicketEnPesetasSumaEnEuros)
{
    // 1664 / 166,386 is 10,00 once rounded. Water goes from 2,5 to 3,5 units, printed as 4, and
    // from 2,50 to 12,50.
    ticket_lineas(8, test::m({ { "Moneda", 1 }, { "Camarero", QVariant() } }), { { "A3", "Agua", 1, 1664, 0 } });
    ruta(Fichero);
    ASSERT_TRUE(imprime_diario_ventas(imagen, periodo));
    const QStringList l = lineas(Fichero);
    ASSERT_GE(l.size(), 12);
    // Inside the body, row 4 is the water and row 7 the total. Row 0 is the rule.
    EXPECT_EQ(texto_lineas(cuerpo(l, 11, 12).mid(4, 1) + cuerpo(l, 11, 12).mid(7, 1)),
        texto_lineas({ ancha(QStringLiteral("Agua"), "4", "12,50"), total("31,50", 34) }));
    // Its family takes the same 10,00.
    ruta(Fichero);
    ASSERT_TRUE(imprime_ventas_familias(imagen, periodo));
    // The units agree with rounding article by article and then adding: A2 sells 1,5 + 1 = 2,5, so
    // 2, and A3 sells 3,5, so 4, which makes 6. The amount is 11,00 + 10,00.
    EXPECT_TRUE(lineas(Fichero).contains(ancha(QStringLiteral("Bebidas"), "6", "21,00")))
        << texto_lineas(lineas(Fichero));
}

// Each journal's total is the sum of the rows it prints, each in the main
// currency's decimals: two sales of 250 pesetas are 1,5025 euros each, 1,50
// on their rows, so 3,00 (not 3,01); two of 1,50 euros are 249,58 pesetas,
// 250 on their rows, so 500 (not 499).
TEST_F(DiariosVentas, LosTotalesSonLaSumaDeSusFilas)
{
    familia(4, "Comidas", false);
    articulo("C1", "Pan", 4);
    // Main currency, currency of the tickets (1 pesetas, 2 euros), price of each sale, and the row
    // and total expected in the main currency.
    struct Caso {
        int principal, moneda;
        double precio;
        const char* fila;
        const char* total;
    };
    estado().RelacionMonedas = 166.386;
    estado().DecimalesPesetas = 0;
    // Reads closing 9, which the fixture does not use, so its own tickets stay out of these sums.
    periodo.cierre_consultado = 9;
    int numero = 20;
    for (const Caso& k : { Caso { 2, 1, 250, "1,50", "3,00" }, Caso { 1, 2, 1.5, "250", "500" },
             Caso { 2, 2, 1.5, "1,50", "3,00" } }) {
        SCOPED_TRACE(k.principal * 10 + k.moneda);
        // Moves the tickets of the round before to closing 8, so that closing 9 holds the two
        // sales of this round. In the first round it finds none.
        base_empresa_abierta().execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [Historico]=8 "
                                                      "WHERE [Historico]=9"));
        estado().MonedaPrincipal = int16_t(k.principal);
        const auto cab = [&](QVariant camarero) {
            return test::m({ { "Moneda", k.moneda }, { "Historico", 9 }, { "Facturado", true }, { "Camarero", camarero } });
        };
        // The two sales differ in article, family and waiter, so each of the three journals gives
        // them separate rows and has to add up two rounded amounts.
        ticket_lineas(++numero, cab(3), { { "A2", "Cana", 1, k.precio, 0 } });
        ticket_lineas(++numero, cab(QVariant()), { { "C1", "Pan", 1, k.precio, 0 } });
        const QString fila = QString::fromLatin1(k.fila);
        ruta(Fichero);
        ASSERT_TRUE(imprime_diario_ventas(imagen, periodo));
        QStringList l = lineas(Fichero);
        EXPECT_TRUE(l.contains(ancha(QStringLiteral("Cana"), "1", k.fila))) << texto_lineas(l);
        EXPECT_TRUE(l.contains(ancha(QStringLiteral("Pan"), "1", k.fila))) << texto_lineas(l);
        EXPECT_TRUE(l.contains(total(k.total, 34))) << texto_lineas(l);
        ruta(Fichero);
        ASSERT_TRUE(imprime_ventas_familias(imagen, periodo));
        l = lineas(Fichero);
        EXPECT_TRUE(l.contains(ancha(QStringLiteral("Bebidas"), "1", k.fila))) << texto_lineas(l);
        EXPECT_TRUE(l.contains(ancha(QStringLiteral("Comidas"), "1", k.fila))) << texto_lineas(l);
        EXPECT_TRUE(l.contains(total(k.total, 34))) << texto_lineas(l);
        ruta(Fichero);
        ASSERT_TRUE(imprime_ventas_camareros(imagen, periodo));
        l = lineas(Fichero);
        // Counts the lines that end in the row's amount after a blank, one for each waiter group.
        // The total line isn't counted, as it ends in another amount.
        EXPECT_EQ(l.filter(QRegularExpression(u' ' + QRegularExpression::escape(fila) + u'$'))
                      .size(),
            2)
            << texto_lineas(l);
        EXPECT_TRUE(l.contains(total(k.total, 35))) << texto_lineas(l);
    }
}

TEST_F(DiariosVentas, PorArticuloSiguePeriodoDeLaVentanaEnCadaRuta)
{
    periodo.cierre_consultado = 4;
    struct Caso {
        Ruta ruta;
        int desde;
        QStringList cuerpo;
    };
    // One sale in three layouts. The file shows the article's short text, and the spooler the text
    // of the ticket line. The printer works in 27 columns, cuts that text to nine characters and
    // starts its body one line later.
    const Caso casos[] = {
        { Fichero, 11, { QString(40, u'-'), ancha(QStringLiteral("Cafe"), "1", "2,00"), total("2,00", 34), QString(40, u'-') } },
        { Spooler, 11, { QString(40, u'-'), ancha(QStringLiteral("Café \"solo\""), "1", "2,00"), total("2,00", 34), QString(40, u'-') } },
        { Impresora, 12,
            { QString(27, u'-'), QStringLiteral("Café \"sol  ") + QStringLiteral("   1") + QStringLiteral("       2,00"),
                total("2,00", 26), QString(27, u'-') } },
    };
    for (const Caso& c : casos) {
        ruta(c.ruta);
        ASSERT_TRUE(imprime_diario_ventas(imagen, periodo)) << c.ruta;
        const QStringList l = lineas(c.ruta);
        EXPECT_EQ(texto_lineas(cuerpo(l, c.desde, 12)), texto_lineas(c.cuerpo)) << c.ruta;
    }
    const QStringList impresora = lineas(Impresora);
    EXPECT_EQ(impresora.value(7), u"  Diario de Ventas");
    EXPECT_EQ(impresora.value(11), u"Articulo   Cant.   Importe");
}

TEST_F(DiariosVentas, VarianteZPeriodoAbiertoConAplazadosEnCuarentaColumnas)
{
    periodo.cierre_consultado = 4; // ignored
    ruta(Impresora);
    ASSERT_TRUE(imprime_diario_ventas_z(imagen, periodo));
    const QStringList l = lineas(Impresora);
    EXPECT_EQ(l.value(0), QString(40, u'*'));
    EXPECT_EQ(l.value(3), u"NIF/CIF: B12345678");
    EXPECT_EQ(l.value(7), u"            Diario de Ventas z");
    EXPECT_EQ(l.value(11), u"Articulo            Cant.   Importe");
    // The parked ticket counts here: water is 2,5 + 3 = 5,5 units, printed as 6, and 5,50 in
    // money, so the total is 21,50 + 3,00 = 24,50. Names are those of the ticket lines, and the 40
    // columns hold on the printer too.
    const QStringList esperado { QString(40, u'-'), ancha(QStringLiteral("Combo"), "1", "4,50"),
        ancha(QStringLiteral("Caña d'or"), "2", "4,50"), ancha(QStringLiteral("Caña grande"), "1", "4,00"),
        ancha(QStringLiteral("Agua"), "6", "5,50"), ancha(QStringLiteral("Vino"), "1", "1,00"),
        ancha(QStringLiteral("Combo B"), "2", "4,00"), total("24,50", 34), QString(40, u'-') };
    EXPECT_EQ(texto_lineas(cuerpo(l, 12, 12)), texto_lineas(esperado));
    // The journal changes the printer object's font while it prints, so the one set before has to
    // be back for whoever prints next.
    EXPECT_EQ(objeto->FontName, QStringLiteral("Arial")) << "font put back";
}

TEST_F(DiariosVentas, PorFamiliaEnFicheroYEnImpresora)
{
    ruta(Fichero);
    ASSERT_TRUE(imprime_ventas_familias(imagen, periodo));
    QStringList l = lineas(Fichero);
    // The file's total is 15,50 and not 21,50: the plain A1 (1,00), A4, which is not on file
    // (1,00), and B1+A7 (4,00) belong to none of the families printed.
    EXPECT_EQ(l.value(6).toLatin1(), QByteArray(10, ' ') + kDvSubraya + "Ventas por Familias" + kDvQuitaSubraya);
    EXPECT_EQ(l.value(10), u"Familia             Cant.   Importe");
    // Combos counts A1+A7 (its base, with the discount), not its plain A1;
    // B1+A7's base is in an ordinary family: counted nowhere here.
    EXPECT_EQ(texto_lineas(cuerpo(l, 12, 12)),
        texto_lineas({ ancha(QStringLiteral("Combos"), "1", "4,50"), ancha(QStringLiteral("Bebidas"), "4", "11,00"),
            ancha(QStringLiteral("Vacia"), "0", "0,00"), total("15,50", 34), QString(40, u'-') }));

    // The printer: zero families left out, one line for every combined line.
    ruta(Impresora);
    ASSERT_TRUE(imprime_ventas_familias(imagen, periodo));
    l = lineas(Impresora);
    EXPECT_EQ(l.value(7), u"   Ventas por Familias");
    EXPECT_EQ(l.value(11), u"Familia    Cant.   Importe");
    // The combined line takes A1+A7 and B1+A7 together, 1 + 2 = 3,00 units and 4,50 + 4,00 = 8,50.
    // With the 11,00 of Bebidas that is 19,50, which is 4,00 more than in the file.
    EXPECT_EQ(texto_lineas(cuerpo(l, 13, 12)),
        texto_lineas({ QStringLiteral("Bebidas    ") + QStringLiteral("   4") + QStringLiteral("      11,00"),
            QStringLiteral("Combinado  ") + QStringLiteral("3,00") + QStringLiteral("       8,50"), total("19,50", 26),
            QString(27, u'-') }));
}

TEST_F(DiariosVentas, PorCamareroEnPuertoSerieByteAByte)
{
    test::ParPty pty;
    ASSERT_TRUE(pty.listo());
    // Points COM 3 at the device end of a pseudo-terminal pair, so the test reads from the other
    // end the bytes a printer would get.
    env.settingsStore().save(QStringLiteral("Dispositivos"), QStringLiteral("PuertoCOM3"), pty.extremo_dispositivo());
    tpv("ConexionTicket1", "");
    tpv("TicketPuerto", "COM 3");
    ASSERT_TRUE(imprime_ventas_camareros(imagen, periodo));
    QList<QByteArray> esperado { QByteArray(40, '*'), "Bar Prueba SL", "Calle Mayor 1", "08001  Barcelona", "Barcelona",
        QByteArray(40, '*'), QByteArray(12, ' ') + kDvSubraya + "Ventas por Camareros" + kDvQuitaSubraya,
        "Caja: 1 - Barra", "Fecha: 10-03-2024 H", "", "Camarero                    Importe", QByteArray(40, '-'),
        // Waiter 3 sold 4,5 units (4), 7 has no record, the tickets without a waiter last.
        camarero("3 - Ana", "8,00"), camarero("7", "8,50"), camarero("", "5,00"),
        total("21,50", 35).toLatin1(), QByteArray(40, '-') };
    // Fourteen empty lines feed the paper after the journal. Each still has its line ending in the
    // byte stream.
    esperado += QList<QByteArray>(14, "");
    QByteArray bytes = kDvInicio;
    // Every line ends in line feed and then carriage return, in that order, the last ones too.
    for (const QByteArray& b : esperado)
        bytes += b + QByteArray("\n\r", 2);
    bytes += kDvFin;
    // The printed hour changes with each run and is taken out before comparing, which is why the
    // expected date line ends at H. Latin-1 keeps one character to a byte both ways.
    EXPECT_EQ(test::sin_hora_impreso(QString::fromLatin1(pty.lee())).toLatin1(), bytes);
}

TEST_F(DiariosVentas, PorCamareroCierreGuardadoSinAplazados)
{
    // A parked ticket inside closing 4, 2 x 1,00 for waiter 7. With sin_aplazados his row
    // disappears and the total falls from 4,00 to 2,00.
    ticket_lineas(8, test::m({ { "Facturado", true }, { "Historico", 4 }, { "Aplazado", true }, { "Camarero", 7 } }),
        { { "A3", "Agua", 2, 1, 0 } });
    periodo.cierre_consultado = 4;
    ruta(Spooler);
    struct Caso {
        bool sin_aplazados;
        QStringList cuerpo;
    };
    const Caso casos[] = {
        { false, { camarero("3 - Ana", "2,00"), camarero("7", "2,00"), total("4,00", 35) } },
        { true, { camarero("3 - Ana", "2,00"), total("2,00", 35) } },
    };
    for (const Caso& c : casos) {
        periodo.sin_aplazados = c.sin_aplazados;
        ASSERT_TRUE(imprime_ventas_camareros(imagen, periodo));
        const QStringList l = lineas(Spooler);
        EXPECT_EQ(l.value(6), u"             Ventas por Camareros");
        // 15 lines are left off the end: the 14 blank ones checked next and the rule above them.
        EXPECT_EQ(texto_lineas(cuerpo(l, 12, 15)), texto_lineas(c.cuerpo)) << c.sin_aplazados;
        EXPECT_EQ(l.mid(l.size() - 14), QStringList(14, QStringLiteral(" ")));
    }
}

// A waiter's sales are what the waiter's tickets charged for their lines:
// 3 x 12,00 less 10 % is 32,40, and 119,10 less 5 % is 113,14, not each
// line less its share.
TEST_F(DiariosVentas, PorCamareroLoQueCobraronSusTickets)
{
    ticket_lineas(20, test::m({ { "Facturado", true }, { "Historico", 6 }, { "Camarero", 3 }, { "Descuento PP", 10 } }),
        { { "A1", "Cafe", 3, 12, 0 } });
    // The lines add up to 51,00 + 68,10 = 119,10. Its 5 % is 5,955, taken as 5,96, which leaves
    // 113,14.
    ticket_lineas(21, test::m({ { "Facturado", true }, { "Historico", 6 }, { "Camarero", 7 }, { "Descuento PP", 5 } }),
        { { "A1", "Cafe", 2, 25.50, 0 }, { "A2", "Cana", 1, 68.10, 0 } });
    periodo.cierre_consultado = 6;
    ruta(Spooler);
    ASSERT_TRUE(imprime_ventas_camareros(imagen, periodo));
    const QStringList l = lineas(Spooler);
    EXPECT_EQ(texto_lineas(cuerpo(l, 12, 15)),
        texto_lineas({ camarero("3 - Ana", "32,40"), camarero("7", "113,14"), total("145,54", 35) }));
}

TEST_F(DiariosVentas, FalloDeLecturaParaConElMensajeYLiberaLaSalida)
{
    ruta(Fichero);
    // Without the table the journal's read fails after the route has been chosen, so the error
    // path runs with a real output.
    base_empresa_abierta().execute(QStringLiteral("DROP TABLE [Familias]"));
    std::vector<int> progreso;
    periodo.progreso = [&](int p) { progreso.push_back(p); };
    EXPECT_FALSE(imprime_ventas_familias(imagen, periodo));
    // Only the start is compared, since the detail of the failure follows it.
    EXPECT_TRUE(env.windows().messages().value(0).startsWith(
        QStringLiteral("Error de impresora. Por favor, revise la configuración de impresora.\r\n")));
    // The printing flag has to be down again after a failure, as it is after a normal end.
    EXPECT_FALSE(MarcoImpresionCierre::en_curso());
    // The file was released: the next journal opens it again.
    env.windows().clear();
    // The waiters' journal can do without the dropped table, so it shows that printing works
    // again.
    EXPECT_TRUE(imprime_ventas_camareros(imagen, periodo));
    EXPECT_FALSE(progreso.empty());
    // The last progress value reported is -1. The list was not cleared, so this comes from the
    // second journal, the one that ended well.
    EXPECT_EQ(progreso.back(), -1);
}

TEST_F(DiariosVentas, ObjetoImpresoraRealEnPdf)
{
    const QString pdf = env.path(QStringLiteral("diario.pdf"));
    // Puts the real printer object in place of the test's, with a PDF file as its paper. The
    // till's connection below names a printer from the made-up list, so no device is needed.
    instala_objeto_impresora(std::make_unique<ObjetoImpresoraQt>(pdf));
    test::instala_impresoras_falsas({ QStringLiteral("Caja") });
    tpv("ConexionTicket1", "[Windows]. Caja");
    ASSERT_TRUE(imprime_ventas_familias(imagen, periodo));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A PDF file begins with these four characters. The test proves that a document was written,
    // not what it says.
    EXPECT_TRUE(f.readAll().startsWith("%PDF"));
}

TEST_F(DiariosVentas, LosBotonesDeLaVentanaImprimenSuPeriodo)
{
    // Registers the module's windows, so that the next line can create one by name.
    registra_modulo();
    std::unique_ptr<frmCierreCaja> f(qobject_cast<frmCierreCaja*>(crea_formulario(QStringLiteral("frmCierreCaja"))));
    pon_entrada(f.get(), EntradaVentana::CajaActual, 1);
    f->show();
    f->muestra_cierre_caja();
    ruta(Fichero);

    const std::pair<int, const char*> botones[] = { { 5, "Diario de Ventas" }, { 9, "Ventas por Familias" },
        { 11, "Ventas por Camareros" } };
    for (const auto& [boton, titulo] : botones) {
        SCOPED_TRACE(boton);
        // Removes the file of the button before, so that the lines read come from this one.
        QFile::remove(fichero);
        f->btnCierre_Click(boton);
        const QStringList l = lineas(Fichero);
        EXPECT_TRUE(l.value(6).contains(QString::fromLatin1(titulo)));
        EXPECT_EQ(l.value(7), u"Caja: 1 - Barra");
        EXPECT_TRUE(l.value(8).startsWith(QStringLiteral("Fecha: ") + f->txtFecha->text()));
        // The family journal totals 15,50 and the other two 21,50. The waiters' total ends one
        // column further to the right.
        EXPECT_TRUE(l.contains(total(boton == 9 ? "15,50" : "21,50", boton == 11 ? 35 : 34)));
        // The progress bar is hidden again once the journal is done.
        EXPECT_FALSE(f->pbListados->isVisibleTo(f.get()));
    }

    // The dump takes the tickets the list shows, parked ones included.
    std::vector<int32_t> impresos;
    // The dump needs a layout for sales tickets. With none on file it prints nothing and says
    // nothing, and the list below would be empty.
    carpeta.añade_fila(QStringLiteral("Formatos Impresion Documentos"),
        test::m({ { "Codigo", 2 }, { "Descripcion", QStringLiteral("Ticket") }, { "Fichero", QStringLiteral("Tickets de Venta") } }));
    // Stands in for the layout printer: it notes the ticket number and returns true, meaning
    // printed.
    instala_impresion_documento_formato([&](int32_t, int32_t n, int, int, int, int) {
        impresos.push_back(n);
        return true;
    });
    f->btnCierre_Click(8);
    // Tickets 5 and 7 belong to stored closings and 6 to till 2, so the list does not have them.
    EXPECT_EQ(impresos, (std::vector<int32_t> { 1, 2, 3, 4 }));
    EXPECT_TRUE(env.windows().messages().isEmpty());
}

// ---- ticket dump -----------------------------------------------------------

struct LlamadaFormato {
    int32_t formato, numero;
    // 0 lets the paper be cut after the ticket, and -1 holds the cut back.
    int sin_corte;
};

// Calls the dump with a made-up list of rows and records what it asks of the layout printer.
// Nothing is printed, so the order of tickets, the cuts and the layout chosen can be checked
// directly.
class VolcadoTickets : public test::EmpresaCierre {
protected:
    void SetUp() override
    {
        EmpresaCierre::SetUp();
        // Layout 7 is stored before 5, so taking the first one found would not pass for taking the
        // lowest code. Layout 9 belongs to invoices and must not be picked for tickets.
        formato(7, "Tickets de Venta");
        formato(5, "Tickets de Venta");
        formato(9, "Facturas de Venta");
        instala_impresion_documento_formato([this](int32_t f, int32_t n, int salta, int segunda, int corte, int cab) {
            EXPECT_EQ(salta, 0);
            EXPECT_EQ(segunda, 0);
            EXPECT_EQ(cab, 0);
            llamadas.push_back({ f, n, corte });
            // Reports a failure for the ticket number in falla. Its initial -1 matches no ticket,
            // so all of them succeed unless a test sets it.
            return n != falla;
        });
    }
    void formato(int codigo, const char* fichero)
    {
        carpeta.añade_fila(QStringLiteral("Formatos Impresion Documentos"),
            test::m({ { "Codigo", codigo }, { "Descripcion", QStringLiteral("F%1").arg(codigo) },
                { "Fichero", QString::fromUtf8(fichero) } }));
    }
    // Makes rows for tickets 100, 101 and so on, with an expense row at the end. The dump has to
    // pass over that row, and it must not count as the last ticket when the cuts are decided.
    static ImagenCierre lista(int tickets)
    {
        ImagenCierre im;
        for (int i = 0; i < tickets; ++i) {
            FilaCierre f;
            f.celdas[0] = kFilaTicket;
            f.celdas[2] = QString::number(100 + i);
            im.filas.push_back(f);
        }
        FilaCierre gasto;
        gasto.celdas[0] = QStringLiteral("Gasto");
        gasto.celdas[2] = QStringLiteral("3");
        im.filas.push_back(gasto);
        return im;
    }
    std::vector<LlamadaFormato> llamadas;
    int32_t falla = -1;
};

TEST_F(VolcadoTickets, CorteTrasElPrimeroYElUltimo)
{
    // Number of tickets and the cut value of each call. With one ticket, first and last are the
    // same, so there is one cut. With five, the three in the middle have -1.
    const std::pair<int, std::vector<int>> casos[] = { { 0, {} }, { 1, { 0 } }, { 2, { 0, 0 } },
        { 5, { 0, -1, -1, -1, 0 } } };
    for (const auto& [tickets, cortes] : casos) {
        llamadas.clear();
        imprime_volcado_tickets(lista(tickets));
        ASSERT_EQ(llamadas.size(), cortes.size()) << tickets;
        for (size_t i = 0; i < cortes.size(); ++i) {
            // The tickets go out in the order of the list.
            EXPECT_EQ(llamadas[i].numero, 100 + int(i));
            EXPECT_EQ(llamadas[i].sin_corte, cortes[i]) << tickets << " " << i;
            EXPECT_EQ(llamadas[i].formato, 5);
        }
    }
    EXPECT_TRUE(env.windows().messages().isEmpty());
}

// A sale stored as its invoice at the limit has the invoice for its paper:
// the dump leaves its ticket out, cuts after the first and the last ticket
// it prints, and says once which tickets it left out. A ticket invoiced by
// hand afterwards prints as any other.
TEST_F(VolcadoTickets, LasVentasGuardadasComoFacturaNoSeVuelcan)
{
    const QString cabecera = QStringLiteral("Cabecera Tickets de Venta");
    // Ticket 102 has an invoice number but not the mark for the limit, so it prints. Tickets 101
    // and 104 have the mark, with the invoice number in VentaEnFactura as well. Tickets 100 and
    // 103 have no header stored and print too.
    for (const auto& [numero, limite, factura] : { std::tuple { 101, true, 7 }, std::tuple { 102, false, 8 },
             std::tuple { 104, true, 9 } })
        carpeta.añade_fila(cabecera,
            test::m({ { "Numero", numero }, { "FacturaEnLimite", limite }, { "VentaEnFactura", limite ? factura : 0 },
                { "FacturaTicket", factura } }));
    imprime_volcado_tickets(lista(5));
    std::vector<std::pair<int32_t, int>> hechas;
    for (const LlamadaFormato& l : llamadas)
        hechas.push_back({ l.numero, l.sin_corte });
    // Ticket 104 ends the list but is left out, so the last cut passes to 103. Deciding it by the
    // place in the list would leave the paper uncut.
    EXPECT_EQ(hechas, (std::vector<std::pair<int32_t, int>> { { 100, 0 }, { 102, -1 }, { 103, 0 } }));
    EXPECT_EQ(env.windows().messages(),
        QStringList { QStringLiteral("Los tickets nº 101, 104 se guardaron como las facturas nº 7, 9: no se imprimen sus "
                                     "tickets. Imprima las facturas desde Facturas de Venta.") });

    llamadas.clear();
    env.windows().clear();
    // With 100 and 101, one ticket remains and is cut, and the message takes its singular form.
    imprime_volcado_tickets(lista(2));
    ASSERT_EQ(llamadas.size(), 1u);
    EXPECT_EQ(llamadas[0].numero, 100);
    EXPECT_EQ(llamadas[0].sin_corte, 0);
    EXPECT_EQ(env.windows().messages(),
        QStringList { QStringLiteral("El ticket nº 101 se guardó como la factura nº 7: no se imprime su ticket. Imprima "
                                     "la factura desde Facturas de Venta.") });
}

TEST_F(VolcadoTickets, FormatoDeLaImpresoraOElDeMenorCodigo)
{
    // The till's setting starts with the layout's code, so 7 - Tickets grandes gives 7. An empty
    // setting, a layout for invoices, a code not on file and a text without a code all fall back
    // to 5, the lowest for tickets.
    const std::pair<const char*, int32_t> casos[] = { { "", 5 }, { "7 - Tickets grandes", 7 },
        { "9 - Facturas", 5 }, { "12 - Borrado", 5 }, { "sin guion", 5 } };
    for (const auto& [ajuste, esperado] : casos) {
        test::pon_tpv(env, QStringLiteral("FormatoImpresora1"), QString::fromUtf8(ajuste));
        llamadas.clear();
        imprime_volcado_tickets(lista(1));
        ASSERT_EQ(llamadas.size(), 1u) << ajuste;
        EXPECT_EQ(llamadas[0].formato, esperado) << ajuste;
    }
}

TEST_F(VolcadoTickets, SinFormatoNadaYTicketNoImpresoParaElVolcado)
{
    // The second of three tickets fails: 100 and 101 are asked for, 102 is not, and one message is
    // shown.
    falla = 101;
    imprime_volcado_tickets(lista(3));
    ASSERT_EQ(llamadas.size(), 2u);
    ASSERT_EQ(env.windows().messages().size(), 1);
    EXPECT_TRUE(env.windows().messages()[0].startsWith(u"Se ha producido el error"));

    llamadas.clear();
    env.windows().clear();
    // With no layouts left the dump ends before the first ticket, without a message.
    base_empresa_abierta().execute(QStringLiteral("DELETE FROM [Formatos Impresion Documentos]"));
    imprime_volcado_tickets(lista(3));
    EXPECT_TRUE(llamadas.empty());
    EXPECT_TRUE(env.windows().messages().isEmpty());
}

} // namespace
