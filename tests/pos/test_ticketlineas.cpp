// Pricing a ticket line on the ticket screen: price levels, tariffs and tax
// kinds of the customer, offers, the discount table, scale barcodes and
// weights, accumulation into an earlier line, combined lines, the customer
// display and the screen's totals.
#include "tests/pos/empresa_ticket.h"

#include "platform/settings.h"

using namespace vq;
using namespace vq::test;
using pos::TicketPantalla;

namespace {

// Reduces the recorded windows to those of one kind, in the order shown. A title, when there is
// one, is appended after " @ ", so one expected string checks both the text and the title; a
// window without a title gives its bare text.
QStringList mensajes_de(ScriptedWindowServices& w, const QString& tipo)
{
    QStringList r;
    for (const auto& s : w.shown())
        if (s.kind == tipo)
            r << s.text + (s.title.isEmpty() ? QString() : QStringLiteral(" @ ") + s.title);
    return r;
}

} // namespace

using TicketLineas = EmpresaTicket;

TEST_F(TicketLineas, PrecioPorNivelTarifaEImpuestosDelCliente)
{
    // One row per way of choosing the price. panel6 is the customer caption of the panel, the code
    // after the label and nothing after it when there is no customer; nivel and fijado are the
    // price level and whether it is fixed. The last four are texts expected in columns 6, 9, 13
    // and 7.
    struct Caso {
        const char* nombre;
        const char* panel6;
        int nivel;
        bool fijado;
        const char* codigo;
        const char* precio;
        const char* iva;
        const char* recargo;
        const char* descuento;
    };
    // CAFE shows the arithmetic: the exempt customer pays 1,00, and 10 % on that gives the usual
    // 1,10. Level 2 gives 1,32 and level 3 gives 1,65. Levels 0 and 10 fall back to PVP 1 instead
    // of failing. For customer 12 a fixed level replaces the tariff but leaves the customer's 5,00
    // discount in place. The unknown tax kind of BOCA is charged at 16.
    const Caso casos[] = {
        { "sin cliente, PVP 1 con IVA", "Cliente: ", 1, false, "CAFE", "1,10", "10", "", "0,00" },
        { "nivel 0 toma PVP 1", "Cliente: ", 0, false, "CAFE", "1,10", "10", "", "0,00" },
        { "nivel 10 toma PVP 1", "Cliente: ", 10, false, "CAFE", "1,10", "10", "", "0,00" },
        { "nivel 3 fijado", "Cliente: ", 3, true, "CAFE", "1,65", "10", "", "0,00" },
        { "tarifa 3 del cliente y su tabla de descuento", "Cliente: 12", 1, false, "CAFE", "1,65", "10", "", "5,00" },
        { "nivel fijado gana a la tarifa", "Cliente: 12", 2, true, "CAFE", "1,32", "10", "", "5,00" },
        { "cliente exento", "Cliente: 10", 1, false, "CAFE", "1,00", "0", "", "0,00" },
        { "cliente con recargo", "Cliente: 11", 1, false, "CAFE", "1,12", "10", "1,4", "0,00" },
        { "tipo de impuesto que no existe", "Cliente: ", 1, false, "BOCA", "1,16", "16", "", "0,00" },
        { "articulo fuera del ticket final", "Cliente: ", 1, false, "NOIMP", "0,00", "0", "", "0,00" },
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        TicketPantalla t;
        // The grid has to be set up before the first article is rung. Each case uses a screen of
        // its own, so no line, level or customer carries over from the case before.
        t.configura_rejilla();
        t.PanelTicket[6] = QString::fromUtf8(k.panel6);
        t.NivelPrecio = int16_t(k.nivel);
        t.NivelPrecioFijado = k.fijado;
        t.pulsar_articulo(QString::fromUtf8(k.codigo));
        const pos::RejillaTexto& g = t.gridArticulos;
        // Row 0 holds the headings, so two rows mean exactly one article line.
        EXPECT_EQ(g.Rows(), 2);
        EXPECT_EQ(g.TextMatrix(1, 0), QString::fromUtf8(k.codigo));
        EXPECT_EQ(g.TextMatrix(1, 5), QStringLiteral("1,00"));
        EXPECT_EQ(g.TextMatrix(1, 6), QString::fromUtf8(k.precio));
        EXPECT_EQ(g.TextMatrix(1, 9), QString::fromUtf8(k.iva));
        EXPECT_EQ(g.TextMatrix(1, 13), QString::fromUtf8(k.recargo));
        EXPECT_EQ(g.TextMatrix(1, 7), QString::fromUtf8(k.descuento));
        EXPECT_EQ(g.TextMatrix(1, 10), QStringLiteral("0"));
    }
}

// A discount table pair that Tabla Descuentos does not define (C01 here)
// gives no discount: the line keeps its full price.
TEST_F(TicketLineas, ColumnaDeDescuentoQueNoExisteNoDescuenta)
{
    ticket.pulsar_articulo(QStringLiteral("CAFE"));
    ticket.calcula_totales();
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(1, 7), QStringLiteral("0,00"));
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(1, 8), QStringLiteral("1,10"));
    EXPECT_TRUE(entorno.windows().messages().isEmpty());
}

TEST_F(TicketLineas, MarcasDeCocinaYArticuloSinEstablecer)
{
    // Keeps each press on its own line, so rows 1 and 2 below are CAFE and AGUA.
    ajuste(QStringLiteral("NoAcumularCantidades"), QStringLiteral("Si"));
    ticket.pulsar_articulo(QStringLiteral("CAFE")); // no kitchen printer
    ticket.pulsar_articulo(QStringLiteral("AGUA")); // printer 1
    const pos::RejillaTexto& g = ticket.gridArticulos;
    // An article with no kitchen printer enters with its whole quantity, 1,00, in column 12 and
    // "Si" in column 11, which leaves nothing to send. One with a printer enters with "No" and 0.
    EXPECT_EQ(g.TextMatrix(1, 11), QStringLiteral("Si"));
    EXPECT_EQ(g.TextMatrix(1, 12), QStringLiteral("1,00"));
    EXPECT_EQ(g.TextMatrix(2, 11), QStringLiteral("No"));
    EXPECT_EQ(g.TextMatrix(2, 12), QStringLiteral("0"));
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("0,30"));
    // After a ring the cursor rests on the line just added, in the reference column.
    EXPECT_EQ(g.Row, 2);
    EXPECT_EQ(g.Col, 0);
}

TEST_F(TicketLineas, CodigoVacioOArticuloQueNoExiste)
{
    // An empty code is refused even while an article is being inserted, and the refusal also wipes
    // what was left in column 3 of the row, here "XL".
    ticket.gridArticulos.setTextMatrix(1, 3, QStringLiteral("XL"));
    ticket.InsertandoArticulo = true;
    EXPECT_FALSE(ticket.insertar_articulo(QString(), false));
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(1, 3), QString());

    ticket.gridArticulos.setTextMatrix(1, 0, QStringLiteral("CAFE"));
    // With InsertandoArticulo off, a code that does exist is refused too: the call returns false
    // and the description stays blank.
    ticket.InsertandoArticulo = false;
    EXPECT_FALSE(ticket.insertar_articulo(QStringLiteral("CAFE"), false));
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(1, 1), QString());

    // An unknown code typed through the normal path leaves no half-filled row: both reference and
    // description end empty, and the user gets one message and one beep.
    ticket.pulsar_articulo(QStringLiteral("ZZZ"));
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(1, 0), QString());
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(1, 1), QString());
    EXPECT_EQ(mensajes_de(entorno.windows(), QStringLiteral("message")),
        QStringList { QStringLiteral("Este Artículo no existe. @ Ticket") });
    EXPECT_EQ(mensajes_de(entorno.windows(), QStringLiteral("beep")).size(), 1);
}

TEST_F(TicketLineas, AvisoDeStockInferiorAlMinimo)
{
    ticket.pulsar_articulo(QStringLiteral("STK"));
    // The stock warning informs but does not block: the line is priced although the message was
    // shown.
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(1, 6), QStringLiteral("4,00")); // added all the same
    EXPECT_EQ(mensajes_de(entorno.windows(), QStringLiteral("message")),
        QStringList { QStringLiteral("Stock inferior al mínimo. @ Artículo STK - VINO") });

    // The warning can be switched off per article. The window record has to be cleared before the
    // second ring, otherwise the first warning would still be found in it.
    base->execute(QStringLiteral("UPDATE [Articulos] SET [No Avisar Stock] = True WHERE [Referencia] = 'STK'"));
    entorno.windows().clear();
    ticket.pulsar_articulo(QStringLiteral("STK"));
    EXPECT_TRUE(mensajes_de(entorno.windows(), QStringLiteral("message")).isEmpty());
}

TEST_F(TicketLineas, OfertaPorCantidadAlAcumularYAlTeclear)
{
    // Set to "No" wherever this suite expects a repeated article to join an existing line.
    ajuste(QStringLiteral("NoEliminarLineas"), QStringLiteral("No"));
    // Prices of the one OFER line after each ring. The offer starts at three units, so the third
    // ring reprices the whole line from 3,00 to 2,00. The fourth still joins it, although a single
    // new unit would cost 3,00: a price given by the offer does not count as a figure of the
    // line's own.
    const char* esperados[] = { "3,00", "3,00", "2,00", "2,00" };
    for (const char* p : esperados) {
        ticket.pulsar_articulo(QStringLiteral("OFER"));
        EXPECT_EQ(ticket.gridArticulos.TextMatrix(1, 6), QString::fromUtf8(p));
    }
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(1, 5), QStringLiteral("4,00"));
    EXPECT_EQ(ticket.gridArticulos.Rows(), 2);

    // A typed quantity from Cantidad 1 up gets the offer from the list price.
    ticket.gridArticulos.setTextMatrix(1, 6, QStringLiteral("3,00"));
    // The quantity goes in as if typed in column 5 of the line. The price was put back to 3,00
    // just before, so finding 2,00 afterwards proves that this path applies the offer itself and
    // does not merely keep an earlier result. The cursor must stay on the quantity cell.
    ticket.pon_celda(1, 5);
    ticket.busca_stock(QStringLiteral("5"));
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(1, 6), QStringLiteral("2,00"));
    EXPECT_EQ(ticket.gridArticulos.Col, 5);
}

TEST_F(TicketLineas, ValidezDeLaOferta)
{
    // desde and hasta are days counted from the ticket's date, and dia is the weekday of the
    // offer, 0 for any day. validez chooses which of the two tests decides.
    struct Caso {
        const char* nombre;
        bool validez;
        int desde;
        int hasta;
        int dia;
        const char* precio;
    };
    // With validez on, the dates decide, both ends included, and the weekday is ignored: day 4
    // still gives 2,50. With it off, the weekday decides and the dates are ignored: a range that
    // ended eight days ago still gives 2,50 when dia is 0. The row "solo miercoles (hoy)" relies
    // on the fixture's date being a Wednesday.
    const Caso casos[] = {
        { "desde hoy", true, 0, 5, 0, "2,50" },
        { "hasta hoy", true, -5, 0, 0, "2,50" },
        { "empieza manana", true, 1, 5, 0, "3,00" },
        { "fechas sin mirar el dia", true, -1, 1, 4, "2,50" },
        { "solo miercoles (hoy)", false, 0, 0, 3, "2,50" },
        { "solo jueves", false, 0, 0, 4, "3,00" },
        { "todos los dias", false, -9, -8, 0, "2,50" },
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // Both quantity thresholds are set to 0 so that a single unit already qualifies; with the
        // thresholds of the previous test one unit would stay at 3,00 whatever the dates said.
        base->execute(QStringLiteral("UPDATE [Ofertas] SET [Validez] = ?, [Desde] = ?, [Hasta] = ?, [Dia Semana] = ?, "
                                     "[Importe] = 2.5, [Cantidad 1] = 0, [Cantidad 2] = 0 WHERE [Codigo] = 7"),
            { k.validez, ticket.fechaHoy.addDays(k.desde).startOfDay(), ticket.fechaHoy.addDays(k.hasta).startOfDay(),
                k.dia });
        TicketPantalla t;
        t.configura_rejilla();
        // The offsets above were counted from the fixture's date, so the new screen must work on
        // that same day.
        t.fechaHoy = ticket.fechaHoy;
        t.pulsar_articulo(QStringLiteral("OFER"));
        EXPECT_EQ(t.gridArticulos.TextMatrix(1, 6), QString::fromUtf8(k.precio));
    }
}

// An article without an offer takes the offer row of code 0 when there is
// one; the offer's discount comes off before the taxes.
TEST_F(TicketLineas, OfertaDeCodigoCeroYDescuentoDeOferta)
{
    fila(
        QStringLiteral("Ofertas"), { { "Codigo", 0 }, { "Validez", false }, { "Dia Semana", 0 }, { "Descuento", 50 } });
    ticket.pulsar_articulo(QStringLiteral("CAFE"));
    // CAFE is 1,00 before tax: half of it is 0,50, and 10 % on top gives 0,55.
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(1, 6), QStringLiteral("0,55"));
}

TEST_F(TicketLineas, CodigosDeBarrasDeBalanza)
{
    // The list price of 30 is there to be ignored: every price expected below comes out of the
    // barcode.
    articulo({ { "Referencia", "2001" }, { "Descripcion", "JAMON" }, { "Descripcion Corta", "JAMON" },
        { "PVP 1", 30.0 }, { "Tipo Impuesto", 4 } });
    ajuste(QStringLiteral("ActivarBascula"), QStringLiteral("Si"));
    // Layout of the scale code, with positions counted from 1. In 2001000123400, 13 characters
    // long, the four from position 1 are the id 2001, and the five from position 7 are 01234, the
    // amount. Id3Bascula registers that id; the match needs one of these settings to name it.
    ajuste(QStringLiteral("Longitud1Bascula"), QStringLiteral("13"));
    ajuste(QStringLiteral("Digito2Bascula"), QStringLiteral("1"));
    ajuste(QStringLiteral("Longitud2Bascula"), QStringLiteral("4"));
    ajuste(QStringLiteral("Digito3Bascula"), QStringLiteral("7"));
    ajuste(QStringLiteral("Longitud3Bascula"), QStringLiteral("5"));
    ajuste(QStringLiteral("Id3Bascula"), QStringLiteral("2001"));
    struct Caso {
        const char* decimales;
        const char* codigo;
        const char* precio;
    };
    // DecimalesBascula places the decimal point in 01234: 0 gives 1.234,00, 2 gives 12,34, and 3
    // gives 1,234, shown as 1,23. An amount of zeros gives a price of 0,00 and does not fall back
    // to the article's list price.
    const Caso casos[] = {
        { "0", "2001000123400", "1.234,00" },
        { "2", "2001000123400", "12,34" },
        { "3", "2001000123400", "1,23" },
        { "2", "2001000000000", "0,00" },
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.decimales);
        ajuste(QStringLiteral("DecimalesBascula"), QString::fromUtf8(k.decimales));
        TicketPantalla t;
        t.configura_rejilla();
        t.pulsar_articulo(QString::fromUtf8(k.codigo));
        EXPECT_EQ(t.gridArticulos.TextMatrix(1, 1), QStringLiteral("JAMON"));
        EXPECT_EQ(t.gridArticulos.TextMatrix(1, 6), QString::fromUtf8(k.precio));
        // The edit box ends with the id taken out of the barcode, the code under which the article
        // was found.
        EXPECT_EQ(t.txtEdit.Text, QStringLiteral("2001"));
        // The reference cell keeps what was scanned.
        EXPECT_EQ(t.gridArticulos.TextMatrix(1, 0), QString::fromUtf8(k.codigo));
    }
    // An id that no setting names is looked up as a plain code.
    TicketPantalla t;
    t.configura_rejilla();
    t.pulsar_articulo(QStringLiteral("9999000123400"));
    EXPECT_EQ(t.gridArticulos.TextMatrix(1, 1), QString());
    EXPECT_TRUE(entorno.windows().messages().contains(QStringLiteral("Este Artículo no existe.")));
}

TEST_F(TicketLineas, AcumulacionEnUnaLineaAnterior)
{
    ajuste(QStringLiteral("NoEliminarLineas"), QStringLiteral("No"));
    ticket.pulsar_articulo(QStringLiteral("CAFE"));
    ticket.pulsar_articulo(QStringLiteral("AGUA"));
    ticket.pulsar_articulo(QStringLiteral("CAFE"));
    // The second CAFE reaches back over the AGUA line to row 1, so the earlier line need not be
    // the last one.
    EXPECT_EQ(referencias(), (QStringList { QStringLiteral("CAFE"), QStringLiteral("AGUA") }));
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(1, 5), QStringLiteral("2,00"));
    // The dropped prepared row is no deleted line.
    EXPECT_TRUE(log_usuarios().isEmpty());
    EXPECT_TRUE(fichero_log(QStringLiteral("LOGELI")).isEmpty());

    // A minimum sale quantity is what is added; letter case counts in the search.
    ticket.pulsar_articulo(QStringLiteral("MIN"));
    // Two rings make 4,00, so each one adds the article's minimum of 2 and not 1.
    ticket.pulsar_articulo(QStringLiteral("MIN"));
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(3, 5), QStringLiteral("4,00"));
    // The article is found in spite of the lower case, as its description shows, but the search
    // through the grid compares exactly. "cafe" therefore does not join the "CAFE" line and opens
    // a fourth one.
    ticket.pulsar_articulo(QStringLiteral("cafe"));
    EXPECT_EQ(referencias().size(), 4);
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(4, 1), QStringLiteral("CAFE"));

    // A row prepared in the middle never accumulates.
    ticket.pon_celda(1, 0);
    // With the cursor on the first row the new line goes in between existing ones. AGUA is already
    // on the ticket at the same price, and the list still grows to five lines.
    ticket.pulsar_articulo(QStringLiteral("AGUA"));
    EXPECT_EQ(referencias(),
        (QStringList { QStringLiteral("CAFE"), QStringLiteral("AGUA"), QStringLiteral("AGUA"), QStringLiteral("MIN"),
            QStringLiteral("cafe") }));
}

// An article rung again joins an earlier line only at the price and discount
// a new line would get; a line at figures of its own (a split's share of a
// price, a price or discount typed, another tariff) keeps them, and the
// article goes on a line of its own. A combination never joins a plain line
// of its second article.
TEST_F(TicketLineas, SoloSeAcumulaAlPrecioYDescuentoDeUnaLineaNueva)
{
    ajuste(QStringLiteral("NoEliminarLineas"), QStringLiteral("No"));
    // antes changes the screen after the first CAFE has been rung, and segundo is then rung on top
    // of it. When the figures still agree one line of 2,00 results; otherwise there are two, and
    // the first must keep its own figures.
    struct Caso {
        const char* nombre;
        std::function<void(TicketPantalla&)> antes; // on the first CAFE line
        const char* segundo; // what is rung next
        QStringList lineas; // reference|quantity|price|discount of each row
    };
    const Caso casos[] = {
        { "mismo precio y descuento", [](TicketPantalla&) {}, "CAFE", { "CAFE|2,00|1,10|0,00" } },
        { "precio de una división", [](TicketPantalla& t) { t.gridArticulos.setTextMatrix(1, 6, QStringLiteral("0,73")); },
            "CAFE", { "CAFE|1,00|0,73|0,00", "CAFE|1,00|1,10|0,00" } },
        { "precio tecleado",
            [](TicketPantalla& t) {
                // The price button works on the line under the cursor and takes the number waiting
                // in etiNumero, so both must be set before the click.
                t.pon_celda(1, 0);
                t.etiNumero = QStringLiteral("0,9");
                t.btnArtPrecio_Click();
            },
            "CAFE", { "CAFE|1,00|0,90|0,00", "CAFE|1,00|1,10|0,00" } },
        { "descuento tecleado",
            [](TicketPantalla& t) {
                // With a number waiting in etiNumero, this button writes it as the discount of the
                // current line. The cell keeps the text as typed, hence "10" in the expected row
                // where a computed discount reads "0,00".
                t.pon_celda(1, 0);
                t.etiNumero = QStringLiteral("10");
                t.btnLimpiar_Click();
            },
            "CAFE", { "CAFE|1,00|1,10|10", "CAFE|1,00|1,10|0,00" } },
        { "otra tarifa",
            [](TicketPantalla& t) {
                // Changing the level affects what is rung from here on: the new line costs 1,32
                // while the existing one stays at 1,10 and is not joined.
                t.NivelPrecio = 2;
                t.NivelPrecioFijado = true;
            },
            "CAFE", { "CAFE|1,00|1,10|0,00", "CAFE|1,00|1,32|0,00" } },
        { "combinado sobre una línea del segundo artículo",
            [](TicketPantalla& t) {
                // BOCA is rung before combining is switched on, so it enters as a plain line.
                // NuevaLineaCombinada off then makes the next CAFE complete that line instead of
                // opening another. The result takes CAFE's 10 % tax, 1,10 instead of BOCA's own
                // 1,16, and the plain CAFE line stays at 1,00 unit.
                t.pulsar_articulo(QStringLiteral("BOCA"));
                t.ModoCombinado = t.PermitirCombinar = true;
                t.NuevaLineaCombinada = false;
            },
            "CAFE", { "CAFE|1,00|1,10|0,00", "BOCA+CAFE|1,00|1,10|0,00" } },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Line discounts are enabled and price changes are not barred, for the cases that type one
        // or the other through the buttons.
        ajuste(QStringLiteral("chkAtivarDescuentoLineal"), QStringLiteral("Si"));
        ajuste(QStringLiteral("chkNoModificarPrecio"), QStringLiteral("No"));
        TicketPantalla t;
        t.configura_rejilla();
        t.PanelTicket[6] = QStringLiteral("Cliente: ");
        // In this family a combination costs the first article's price alone, which is why
        // BOCA+CAFE is expected at 1,10.
        t.FamiliaActual = 6;
        t.pulsar_articulo(QStringLiteral("CAFE"));
        c.antes(t);
        t.pulsar_articulo(QString::fromUtf8(c.segundo));
        QStringList lineas;
        for (int r = 1; r < t.gridArticulos.Rows(); ++r)
            lineas << QStringList { t.gridArticulos.TextMatrix(r, 0), t.gridArticulos.TextMatrix(r, 5),
                t.gridArticulos.TextMatrix(r, 6), t.gridArticulos.TextMatrix(r, 7) }
                          .join(u'|');
        EXPECT_EQ(lineas.join(u' ').toStdString(), c.lineas.join(u' ').toStdString());
    }
}

TEST_F(TicketLineas, SinAcumularCadaPulsacionEsUnaLinea)
{
    ajuste(QStringLiteral("NoAcumularCantidades"), QStringLiteral("Si"));
    for (int i = 0; i < 3; ++i)
        ticket.pulsar_articulo(QStringLiteral("CAFE"));
    EXPECT_EQ(referencias(), QStringList(3, QStringLiteral("CAFE")));
}

TEST_F(TicketLineas, ArticuloDeBalanzaTomaElPeso)
{
    // Weights need three decimals in the quantity column; the sum is expected as 0,750.
    estado().DecimalesCantTicket = 3;
    ajuste(QStringLiteral("ActivarBalanza"), QStringLiteral("Si"));
    ajuste(QStringLiteral("NoEliminarLineas"), QStringLiteral("No"));
    // The weight is taken from etiNumero at the moment the article is rung, so it has to be set
    // before each PESO.
    ticket.etiNumero = QStringLiteral("0,250");
    ticket.pulsar_articulo(QStringLiteral("PESO"));
    ticket.pulsar_articulo(QStringLiteral("CAFE"));
    ticket.etiNumero = QStringLiteral("0,5");
    ticket.pulsar_articulo(QStringLiteral("PESO"));
    EXPECT_EQ(referencias(), (QStringList { QStringLiteral("PESO"), QStringLiteral("CAFE") }));
    // The second weight joins the first line across the CAFE between them: 0,250 + 0,5 = 0,750,
    // and at 10,00 per unit the amount is 7,50.
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(1, 5), QStringLiteral("0,750"));
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(1, 8), QStringLiteral("7,50"));
}

TEST_F(TicketLineas, LineasCombinadas)
{
    struct Caso {
        int familia;
        const char* precio;
    };
    // CAFE and AGUA are 1,00 each before tax. Family 5 adds both prices, 2,00 plus AGUA's 21 % =
    // 2,42; family 6 charges one, 1,00 plus 21 % = 1,21.
    for (const Caso& k : { Caso { 5, "2,42" }, Caso { 6, "1,21" } }) {
        SCOPED_TRACE(k.familia);
        TicketPantalla t;
        t.configura_rejilla();
        t.FamiliaActual = k.familia;
        // Starting with NuevaLineaCombinada on, rings alternate between opening a line and
        // completing it. Four rings make two lines, and the last CAFE completes BOCA instead of
        // joining the CAFE already on the ticket.
        t.ModoCombinado = t.PermitirCombinar = t.NuevaLineaCombinada = true;
        for (const char* c : { "CAFE", "AGUA", "BOCA", "CAFE" })
            t.pulsar_articulo(QString::fromUtf8(c));
        const pos::RejillaTexto& g = t.gridArticulos;
        ASSERT_EQ(g.Rows(), 3);
        EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("CAFE+AGUA"));
        EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("CAFE+AGUA"));
        EXPECT_EQ(g.TextMatrix(2, 0), QStringLiteral("BOCA+CAFE"));
        // The first article's price at the level with the second's, then the second's taxes.
        EXPECT_EQ(g.TextMatrix(1, 6), QString::fromUtf8(k.precio));
        EXPECT_EQ(g.TextMatrix(1, 9), QStringLiteral("21"));
    }
}

// A line whose description was lengthened, completed as a combination, stays
// within what the line table stores.
TEST_F(TicketLineas, DescripcionCombinadaLargaSeCorta)
{
    ticket.ModoCombinado = ticket.PermitirCombinar = ticket.NuevaLineaCombinada = true;
    ticket.FamiliaActual = 6;
    ticket.pulsar_articulo(QStringLiteral("CAFE"));
    ticket.gridArticulos.setTextMatrix(1, 1, QString(50, u'D'));
    ticket.pulsar_articulo(QStringLiteral("LARGO"));
    const QString larga = ticket.gridArticulos.TextMatrix(1, 1);
    EXPECT_EQ(larga.size(), pos::kLargoDescripcionLinea);
    // The first description is cut to 40 characters before joining, then the whole to 60: 40 D,
    // the plus sign and 19 of the L. Cutting only at the end would leave 50 D and 9 L. The
    // reference in column 0 keeps both codes whole.
    EXPECT_EQ(larga, (QString(40, u'D') + QStringLiteral("+") + QString(25, u'L')).left(60));
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(1, 0), QStringLiteral("CAFE+LARGO"));
}

// A header amount (the discount) holds the decimals of the ticket's
// currency, the one it is kept in (not its caption): 2 for a ticket in
// currency 2; none in currency 1, where "0,55" is refused and the box keeps
// its figure (never rounded to another amount).
TEST_F(TicketLineas, LosImportesDeLaCabeceraConLosDecimalesDeSuMoneda)
{
    estado().DecimalesPesetas = 0;
    estado().RelacionMonedas = 166.386;
    for (const auto& [moneda, esperado] : { std::pair { 2, "0,55" }, { 1, "0" } }) {
        SCOPED_TRACE(moneda);
        TicketPantalla t;
        t.configura_rejilla();
        t.MonedaTicket = moneda;
        // The caption names the other currency: it decides nothing.
        t.etiNombre1 = moneda == 1 ? t.NombreMonedaSecundaria : t.NombreMonedaPrincipal;
        t.pulsar_articulo(QStringLiteral("CAFE"));
        // Drops whatever ringing the article may have shown, so that the messages checked below
        // come from leaving the discount box.
        entorno.windows().clear();
        // Typing alone does not validate: the figure is accepted or refused when the box loses the
        // focus. The refusal message must appear in currency 1 and must not appear in currency 2.
        t.pon_bdCampo(21, QStringLiteral("0,55"));
        t.bdCampo_LostFocus(21);
        EXPECT_EQ(t.bdCampo[21].toStdString(), std::string(esperado));
        EXPECT_EQ(entorno.windows().messages().join(u'|').contains(QStringLiteral("va sin decimales")), moneda == 1)
            << entorno.windows().messages().join(u'|').toStdString();
    }
}

TEST_F(TicketLineas, LineaDelVisor)
{
    // dual shows both currencies, secundaria keeps the ticket in currency 1, and invertir swaps
    // the two display lines. In lineas the number before the colon is the display line written.
    struct Caso {
        const char* nombre;
        bool dual;
        bool secundaria;
        bool invertir;
        QStringList lineas;
    };
    const Caso casos[] = {
        // Each figure named by its currency's text: with nothing set, the
        // names a first start writes (currency 1 the peseta, 2 the euro).
        // The main currency is the euro; a ticket kept in pesetas takes the
        // price in pesetas, at RelacionMonedas (2) units of currency 1 to one
        // of currency 2.
        { "moneda principal", false, false, false, { "1:CAFE SOLO", "2:PVP: 1,10 Euros" } },
        { "invertido", false, false, true, { "1:PVP: 1,10 Euros", "2:CAFE SOLO" } },
        { "en la otra moneda", false, true, false, { "1:CAFE SOLO", "2:PVP: 2 Pesetas" } },
        { "dual", true, false, false, { "1:CAFE SOLO", "2:1,10 Euros (2 Pesetas)" } },
        { "dual en la otra moneda", true, true, false, { "1:CAFE SOLO", "2:2 Pesetas (1,00 Euros)" } },
    };
    // At 2 to 1, the price of 1,10 becomes 2,20, shown as 2 Pesetas because that currency has no
    // decimals. A ticket kept in pesetas converts back from that rounded 2, so its dual line says
    // 1,00 Euros and not 1,10.
    estado().RelacionMonedas = 2;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        estado().MonedaDual = k.dual;
        ajuste(QStringLiteral("chkInvertirLinVisor"), k.invertir ? QStringLiteral("Si") : QStringLiteral("No"));
        // Declared before the screen that keeps a pointer to it, so it is destroyed after the
        // screen.
        VisorFalso v;
        TicketPantalla t;
        t.configura_rejilla();
        t.visor = &v;
        t.VisorActivo = true;
        t.MonedaTicket = k.secundaria ? 1 : 0;
        t.pulsar_articulo(QStringLiteral("CAFE"));
        EXPECT_EQ(v.lineas, k.lineas) << v.lineas.join(u'|').toStdString();
    }
}

TEST_F(TicketLineas, TotalesEnPantalla)
{
    ticket.gridArticulos.setTextMatrix(1, 5, QStringLiteral("1"));
    ticket.gridArticulos.setTextMatrix(1, 6, QStringLiteral("100"));
    ticket.gridArticulos.setTextMatrix(1, 9, QStringLiteral("10"));
    // bdCampo 20 is the header discount as a percentage; calcula_totales writes the resulting
    // amount in bdCampo 21.
    ticket.bdCampo[20] = QStringLiteral("10");
    // Runs twice over the same lines: recalculating must give the same figures, without taking the
    // discount off again or adding a second tax row.
    for (int vez = 0; vez < 2; ++vez) {
        ticket.calcula_totales();
        EXPECT_EQ(ticket.gridArticulos.TextMatrix(1, 8), QStringLiteral("100,00"));
        const QStringList etiquetas { ticket.etiImportes[1], ticket.etiImportes[2], ticket.bdCampo[21],
            ticket.etiImportes[4], ticket.etiImportes[5], ticket.etiImportes[6], ticket.etiImportes[8],
            ticket.etiImportes[3], ticket.etiImportes[9] };
        // Prices include tax, so the 10 % discount takes 100,00 to 90,00, and the tax is then
        // extracted: 90 / 1,10 = 81,82 of base and 8,18 of tax, which add up to 90,00 again.
        EXPECT_EQ(
            etiquetas, (QStringList { "100,00", "0,00", "10,00", "90,00", "81,82", "8,18", "90,00", "90,00", "0,00" }));
        EXPECT_EQ(ticket.gridBases.Rows(), 2);
        EXPECT_EQ(ticket.gridBases.TextMatrix(1, 0), QStringLiteral("81,82"));
        EXPECT_EQ(ticket.gridBases.TextMatrix(1, 1), QStringLiteral("10"));
        EXPECT_EQ(ticket.gridBases.TextMatrix(1, 2), QStringLiteral("8,18"));
        EXPECT_EQ(ticket.gridBases.TextMatrix(1, 3), QString());
    }
    // A blank ticket: one tax row of 0.
    TicketPantalla vacio;
    vacio.configura_rejilla();
    vacio.calcula_totales();
    EXPECT_EQ(vacio.gridArticulos.TextMatrix(1, 8), QStringLiteral("0,00"));
    EXPECT_EQ(vacio.gridBases.TextMatrix(1, 1), QStringLiteral("0"));
    EXPECT_EQ(vacio.etiImportes[8], QStringLiteral("0,00"));
}

TEST_F(TicketLineas, CambioYBotonDeCobro)
{
    struct Caso {
        const char* total;
        const char* entregado;
        bool cuenta;
        const char* cambio;
    };
    // Change is 20 - 12,50 = 7,50. It is never negative: handing over 10 gives "0", and so does a
    // sale with chkCuenta set, whatever was handed over.
    for (const Caso& k : { Caso { "12,50", "20", false, "7,50" }, Caso { "12,50", "10", false, "0" },
             Caso { "12,50", "20", true, "0" } }) {
        ticket.etiImportes[8] = QString::fromUtf8(k.total);
        ticket.etiImportes[3] = QString::fromUtf8(k.entregado);
        ticket.chkCuenta = k.cuenta;
        ticket.calcula_cambio();
        EXPECT_EQ(ticket.etiImportes[9], QString::fromUtf8(k.cambio)) << k.entregado << k.cuenta;
    }
    // The callback is told whether the cursor is on the last line. With four rows the last is row
    // 3, so only that one reports true; it is called on each refresh, even when the answer has not
    // changed.
    QList<bool> repintados;
    ticket.CambiarBotonTerminar = [&](bool b) { repintados << b; };
    ticket.gridArticulos.setRows(4);
    for (int fila : { 1, 2, 3 }) {
        ticket.gridArticulos.Row = fila;
        ticket.refresca_boton_terminar();
    }
    EXPECT_EQ(repintados, (QList<bool> { false, false, true }));
}

TEST_F(TicketLineas, ConfiguracionDeLasRejillas)
{
    struct Caso {
        const char* nombre;
        QMap<QString, QString> ajustes;
        int ancho0;
        int ancho7;
        int ancho11;
        const char* cabecera0;
        const char* cabecera7;
        const char* cabeceraIva;
    };
    // A width of 2 stands for a column that is not shown, and its heading is a blank. A stored
    // width counts only when the option for its column is on: 900 is ignored with discounts off.
    // For the reference column a width as small as 5 is replaced by 700, while 1200 is used as it
    // is.
    const Caso casos[] = {
        { "sin ajustes", {}, 2, 2, 2, " ", " ", "%IVA" },
        { "referencias con ancho 5", { { "MostrarReferenciaArticulos", "Si" }, { "AnchoCol0Ticket", "5" } }, 700, 2, 2,
            "Ref.", " ", "%IVA" },
        { "referencias con ancho 1200", { { "MostrarReferenciaArticulos", "Si" }, { "AnchoCol0Ticket", "1200" } }, 1200,
            2, 2, "Ref.", " ", "%IVA" },
        { "descuentos de linea", { { "chkAtivarDescuentoLineal", "Si" }, { "AnchoCol7Ticket", "900" } }, 2, 900, 2, " ",
            "DTO", "%IVA" },
        { "descuentos apagados", { { "chkAtivarDescuentoLineal", "No" }, { "AnchoCol7Ticket", "900" } }, 2, 2, 2, " ",
            " ", "%IVA" },
        { "ajuste oculto y otro impuesto", { { "oculto", "1" }, { "TextoImpuesto1", "IGIC" } }, 2, 2, 400, " ", " ",
            "%IGIC" },
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // Each case writes every key, and those it does not name are saved empty. The settings
        // store outlives the loop's screens, so without this a width or option from one case would
        // leak into the next. The two groups of keys live in different sections.
        for (const QString& clave : { "MostrarReferenciaArticulos", "chkAtivarDescuentoLineal" })
            entorno.settingsStore().save(QStringLiteral("OpcionesTPV"), clave, k.ajustes.value(clave));
        for (const QString& clave : { "AnchoCol0Ticket", "AnchoCol7Ticket", "oculto", "TextoImpuesto1" })
            entorno.settingsStore().save(QStringLiteral("Opciones"), clave, k.ajustes.value(clave));
        TicketPantalla t;
        t.configura_rejilla();
        const pos::RejillaTexto& g = t.gridArticulos;
        EXPECT_EQ(g.anchos[0], k.ancho0);
        EXPECT_EQ(g.anchos[7], k.ancho7);
        EXPECT_EQ(g.anchos[11], k.ancho11);
        // Columns 11 and 12 open and close together, both governed by the "oculto" setting.
        EXPECT_EQ(g.anchos[12], k.ancho11);
        EXPECT_EQ(g.anchos[1], 3300);
        EXPECT_EQ(g.anchos[2], 2);
        EXPECT_EQ(g.TextMatrix(0, 0), QString::fromUtf8(k.cabecera0));
        EXPECT_EQ(g.TextMatrix(0, 7), QString::fromUtf8(k.cabecera7));
        const QStringList cabeceras { g.TextMatrix(0, 1), g.TextMatrix(0, 4), g.TextMatrix(0, 5), g.TextMatrix(0, 6),
            g.TextMatrix(0, 8), g.TextMatrix(0, 11) };
        EXPECT_EQ(cabeceras, (QStringList { "Descripción", "Detalle", "Cant.", "Precio", "Importe", "Impreso2" }));
        EXPECT_EQ(t.gridBases.TextMatrix(0, 1), QString::fromUtf8(k.cabeceraIva));
        EXPECT_EQ(t.gridBases.TextMatrix(0, 3), QStringLiteral("%RE"));
        // The reference is aligned left and the quantity right; column 13 is left at the default
        // alignment.
        EXPECT_EQ(g.alineaciones[0], pos::AlineacionCelda::IzquierdaCentro);
        EXPECT_EQ(g.alineaciones[5], pos::AlineacionCelda::DerechaCentro);
        EXPECT_EQ(g.alineaciones[13], pos::AlineacionCelda::Defecto);
    }
}
