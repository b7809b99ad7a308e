// The ticket's header values on the screen: the discount and tip boxes with
// their percentage and amount in step, the keypad over the box clicked last,
// the changed mark, the diners and the table's alias.
#include "tests/pos/empresa_ticket.h"

#include "platform/db/cursor.h"

using namespace vq;
using namespace vq::test;
using pos::TicketPantalla;

namespace {

class TicketCabecera : public EmpresaTicket {
protected:
    // One line of 40 (tax 10 % included), with a line discount % when given.
    void linea_de_40(const QString& descuento = {})
    {
        // Row 0 of the grid is not a line, so the first article goes in row 1. Column 5 is the
        // quantity, 6 the price, 7 the line's discount and 9 its tax rate.
        ticket.gridArticulos.setTextMatrix(1, 0, QStringLiteral("CAFE"));
        ticket.gridArticulos.setTextMatrix(1, 1, QStringLiteral("CAFE"));
        ticket.gridArticulos.setTextMatrix(1, 5, QStringLiteral("1"));
        ticket.gridArticulos.setTextMatrix(1, 6, QStringLiteral("40"));
        // Written even when empty, so a discount left by the case before does not survive into
        // this one.
        ticket.gridArticulos.setTextMatrix(1, 7, descuento);
        ticket.gridArticulos.setTextMatrix(1, 9, QStringLiteral("10"));
        // Writing cells does not by itself give the boxes a base. The totals are worked out here
        // so that percentages and amounts typed afterwards have the 40 to work from.
        ticket.calcula_totales();
    }
};

} // namespace

TEST_F(TicketCabecera, PorcentajeEImporteVanALaPar)
{
    // One figure typed into one box, and what both boxes of its pair must read afterwards,
    // whichever of the two was typed.
    struct Caso {
        const char* nombre;
        bool lineas;
        const char* descuentoLinea;
        int caja;
        const char* tecleado;
        const char* porcentaje; // the partner box 20 or 22 afterwards
        const char* importe; // the box 21 or 23 afterwards
    };
    // On a base of 40, 5 % gives 2,00 and an amount of 3 gives 3 / 40 = 7,50 %. A line discount of
    // 25 % lowers the base to 30, so the same 3 becomes 10,00 %. With no line there is nothing to
    // divide by: the percentage stays empty and the amount goes back to 0,00.
    const Caso casos[] = {
        { "porcentaje de descuento", true, "", 20, "5", "5,00", "2,00" },
        { "importe de descuento", true, "", 21, "3", "7,50", "3,00" },
        { "importe sobre descuentos de linea", true, "25", 21, "3", "10,00", "3,00" },
        { "importe sin base", false, "", 21, "3", "", "0,00" },
        // Refused in words: the box keeps the figure it held (none).
        { "texto que no es numero", true, "", 20, "abc", "", "0,00" },
        { "importe de propina", true, "", 23, "2", "5,00", "2,00" },
        { "porcentaje de propina", true, "", 22, "10", "10,00", "4,00" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The ticket is shared by the cases, so boxes and line are emptied first. Otherwise
        // "importe sin base" would still find the 40 of an earlier case.
        ticket.bdCampo = {};
        ticket.gridArticulos.vaciaFila(1);
        if (c.lineas)
            linea_de_40(QString::fromUtf8(c.descuentoLinea));
        else
            ticket.calcula_totales();
        // Assigning the text does not recalculate anything; leaving the box does, so
        // bdCampo_LostFocus has to follow with the same index.
        ticket.bdCampo[size_t(c.caja)] = QString::fromUtf8(c.tecleado);
        ticket.bdCampo_LostFocus(c.caja);
        // Percentages sit in the even boxes and their amounts in the next odd one: 21 leads back
        // to 20, 23 to 22, while 20 and 22 stand for themselves.
        const int porcentaje = c.caja % 2 == 0 ? c.caja : c.caja - 1;
        EXPECT_EQ(ticket.bdCampo[size_t(porcentaje)], QString::fromUtf8(c.porcentaje));
        EXPECT_EQ(ticket.bdCampo[size_t(porcentaje + 1)], QString::fromUtf8(c.importe));
    }
}

TEST_F(TicketCabecera, TecladoSobreLaCasillaElegida)
{
    linea_de_40();
    // No box has been clicked yet, so the button has no target: it must say so and must not open
    // the keypad.
    ticket.btnDestacado_Click();
    EXPECT_EQ(entorno.windows().messages(), QStringList { "Debe seleccionar casilla escribible" });
    EXPECT_TRUE(dialogos.pedidos.isEmpty());

    ticket.bdCampo[21] = QStringLiteral("0,00");
    // Answers are taken in order: 4,00 for the click on the box, then a cancel for the button
    // pressed after it.
    dialogos.numeros = { QStringLiteral("4,00"), std::nullopt };
    // The click opens the keypad with the box's index and present text, and also makes 21 the box
    // that btnDestacado_Click will reopen. The 4,00 entered is 10 % of 40, so box 20 follows.
    ticket.bdCampo_Click(21);
    EXPECT_EQ(dialogos.pedidos, QStringList { "teclado numerico 21 0,00" });
    EXPECT_EQ(ticket.bdCampo[20], u"10,00");
    EXPECT_EQ(ticket.bdCampo[21], u"4,00");
    ticket.btnDestacado_Click(); // cancelled: nothing changes
    // The second request carries 4,00, which shows that the button went back to box 21 and offered
    // its new figure, not the one it had at the first click.
    EXPECT_EQ(dialogos.pedidos.last(), u"teclado numerico 21 4,00");
    EXPECT_EQ(ticket.bdCampo[21], u"4,00");

    ticket.bdCampo_Click(0); // the number box has no keypad
    // Still the two earlier requests: the click on box 0 asked for nothing.
    EXPECT_EQ(dialogos.pedidos.size(), 2);
}

TEST_F(TicketCabecera, CambiosMarcanElTicket)
{
    // Counts the calls to the callback, so the test can tell a ticket marked once from one marked
    // again at each change.
    int repintados = 0;
    ticket.CambiarBotonTerminar = [&](bool) { ++repintados; };
    // A new ticket: a box marks nothing; the on-account box always marks.
    ticket.TicketNuevo = true;
    // Setting the number box also rewrites the panel's ticket text, without marking the ticket or
    // locking the box.
    ticket.pon_bdCampo(0, QStringLiteral("100007"));
    EXPECT_EQ(ticket.PanelTicket[1], u"Tickets: 100007");
    EXPECT_FALSE(ticket.TicketModificado);
    EXPECT_TRUE(ticket.bdCampo0Habilitado);
    ticket.chkCuenta_Click();
    EXPECT_TRUE(ticket.TicketModificado);
    EXPECT_EQ(repintados, 1);

    // A loaded ticket: the first change marks it once.
    ticket.TicketNuevo = false;
    // The on-account click above left the mark set. It is taken off by hand, since an already
    // marked ticket would not show the first change.
    ticket.TicketModificado = false;
    ticket.bdCampo0Habilitado = true;
    ticket.pon_bdCampo(20, QStringLiteral("5"));
    ticket.pon_bdCampo(22, QStringLiteral("5"));
    EXPECT_TRUE(ticket.TicketModificado);
    EXPECT_FALSE(ticket.bdCampo0Habilitado);
    EXPECT_TRUE(ticket.btnTerminarHabilitado);
    EXPECT_TRUE(ticket.btnCancelarHabilitado);
    // One call from the on-account box plus one from the two changes just made: the second change
    // found the ticket already marked and did not repaint.
    EXPECT_EQ(repintados, 2);
}

TEST_F(TicketCabecera, ComensalesYAliasDeLaMesa)
{
    ticket.etiImportes[20] = QStringLiteral("Mesa: MESA 7");
    ticket.PanelTicket[5] = QStringLiteral("Personas: 2");
    // The keypad is empty here, so the diners stay at 2; an empty entry is not read as zero.
    ticket.btnPersonas_Click();
    EXPECT_EQ(ticket.PanelTicket[5], u"Personas: 2");
    ticket.etiNumero = QStringLiteral("4");
    ticket.btnPersonas_Click();
    EXPECT_EQ(ticket.PanelTicket[5], u"Personas: 4");
    // The count also replaces the table's text in label 20, the same label that shows the alias
    // further down.
    EXPECT_EQ(ticket.etiImportes[20], u"Personas: 4");
    EXPECT_TRUE(ticket.etiNumero.isEmpty());
    EXPECT_FALSE(ticket.TicketModificado) << "the diners mark nothing";
    // A count the ticket could never store is refused with words.
    ticket.etiNumero = QStringLiteral("930000000000000");
    ticket.btnPersonas_Click();
    EXPECT_EQ(ticket.PanelTicket[5], u"Personas: 4");
    // The keypad is emptied on refusal too, so the refused figure cannot be picked up by the next
    // key.
    EXPECT_TRUE(ticket.etiNumero.isEmpty());
    ASSERT_FALSE(entorno.windows().messages().isEmpty());
    EXPECT_TRUE(entorno.windows().messages().last().contains(QStringLiteral("no cabe"))) << "refused with words";

    fila(QStringLiteral("Mesas"), { { "Codigo", 7 }, { "Nombre", "MESA 7" } });
    // Reads the alias from the table itself, so the loop checks what was stored apart from what
    // label 20 shows.
    const auto alias = [&] {
        return base->openCursor(QStringLiteral("SELECT [alias] FROM [Mesas] WHERE [Codigo] = 7"))->text(0);
    };
    // For tecleado, nullopt is a cancelled dialog and an empty string is an accepted empty answer;
    // the two must lead to different results.
    struct Caso {
        std::optional<QString> tecleado;
        const char* alias;
        const char* linea;
    };
    // The order matters: the cancelled case expects the alias saved by the one before it. The
    // quote and the dashes must come back unchanged, as plain text. Once the alias is cleared, the
    // label falls back to the table's name, MESA 7.
    const Caso casos[] = {
        { QStringLiteral("Ventana ' --"), "Ventana ' --", "Ventana ' --" },
        { std::nullopt, "Ventana ' --", "Ventana ' --" }, // cancelled: kept
        { QString(), "", "MESA 7" }, // accepted empty: cleared
    };
    for (const Caso& c : casos) {
        dialogos.textos = { c.tecleado };
        ticket.etiImportes_Click(20);
        EXPECT_EQ(alias(), QString::fromUtf8(c.alias));
        EXPECT_EQ(ticket.etiImportes[20], QString::fromUtf8(c.linea));
    }
    dialogos.pedidos.clear();
    // Label 8 holds the ticket's total, so a click on it must not ask for an alias.
    ticket.etiImportes_Click(8);
    EXPECT_TRUE(dialogos.pedidos.isEmpty());
}

// ---------------------------------------------------------------- customer, balance, refund

TEST_F(TicketCabecera, CambiarCliente)
{
    fila(QStringLiteral("Clientes"), { { "Codigo", 40000 }, { "Razon Social", "GRANDE" }, { "Domicilio", "C/ Sol" },
                                         { "Tarifa", 3 }, { "Tabla Descuento", 2 }, { "Descuento PP", 10 }, { "Propina", 5 } });
    // Stores a ticket header that belongs to customer 1. The aplazado flag is what sets apart the
    // two headers used below.
    const auto cabecera = [&](int numero, bool aplazado) {
        fila(QStringLiteral("Cabecera Tickets de Venta"),
            { { "Numero", numero }, { "Cliente", 1 }, { "Aplazado", aplazado }, { "flag", "0" } });
    };
    const auto cliente_de = [&](int numero) {
        return base->openCursor(QStringLiteral("SELECT [Cliente] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"), { numero })
            ->text(0);
    };
    // The change of customer must reach the stored header of the deferred ticket and leave the
    // charged one with customer 1.
    cabecera(100001, true);
    cabecera(100002, false); // charged
    linea_de_40();
    // Starting values that differ from the customer's own (level 3, note "C/ Sol"), so a change of
    // either can be seen.
    ticket.NivelPrecio = 2;
    ticket.NotasTicket = QStringLiteral("sin hielo");
    ticket.PanelTicket[6] = QStringLiteral("Cliente: 40000");

    // Unlike the alias dialog, here an empty answer counts as a cancel, just as nullopt does.
    dialogos.clientes = { std::nullopt, QString() };
    ticket.cambiar_cliente();
    ticket.cambiar_cliente();
    EXPECT_EQ(dialogos.pedidos, (QStringList { "cliente 40000", "cliente 40000" })) << "a code above 32767 reaches the dialog";
    EXPECT_EQ(ticket.NotasTicket, u"sin hielo") << "cancelled: nothing changes";

    struct Caso {
        int numero;
        const char* guardado;
    };
    for (const Caso c : { Caso { 100001, "40000" }, Caso { 100002, "1" } }) {
        // The number in the panel text picks the header that cambiar_cliente updates, so changing
        // it is enough to aim at the other ticket.
        ticket.PanelTicket[1] = QStringLiteral("Tickets: %1").arg(c.numero);
        dialogos.clientes = { QStringLiteral("40000") };
        ticket.cambiar_cliente();
        EXPECT_EQ(cliente_de(c.numero), QString::fromUtf8(c.guardado));
    }
    EXPECT_EQ(ticket.ClienteActual, 40000);
    EXPECT_EQ(ticket.PanelTicket[6], u"Cliente: 40000");
    EXPECT_EQ(ticket.NotasTicket, u"C/ Sol");
    EXPECT_TRUE(ticket.etiCliente.startsWith(QStringLiteral("Código: 40000\nRazón Social: GRANDE\nDomicilio: C/ Sol\n")));
    // The customer was stored without these two values; their labels are still written, with
    // nothing after them.
    EXPECT_TRUE(ticket.etiCliente.endsWith(QStringLiteral("\nNIF: \nObservaciones: ")));
    EXPECT_EQ(ticket.NivelPrecio, 3);
    EXPECT_EQ(ticket.TablaDescuentoCliente, 2);
    // The customer's 10 % on the line of 40 gives 4,00 in the amount box, with no need to leave a
    // box or ask for the totals.
    EXPECT_EQ(ticket.bdCampo[20], u"10,00");
    EXPECT_EQ(ticket.bdCampo[21], u"4,00") << "the discount applies at once";
    EXPECT_EQ(ticket.bdCampo[22], u"5,00");

    // A customer that no longer exists: empty values, the level kept.
    dialogos.clientes = { QStringLiteral("777") };
    ticket.cambiar_cliente();
    EXPECT_EQ(ticket.NivelPrecio, 3);
    // The 10,00 came from customer 40000, so it goes when that customer does, and the notes are
    // emptied with it.
    EXPECT_EQ(ticket.bdCampo[20], u"0,00");
    EXPECT_TRUE(ticket.NotasTicket.isEmpty());

    // The ordinary tariff (1) leaves the table's level, as when the ticket
    // reads its customer: a table ticket keeps ringing table prices.
    fila(QStringLiteral("Clientes"), { { "Codigo", 41 }, { "Razon Social", "ORDINARIO" }, { "Tarifa", 1 } });
    ticket.NivelPrecio = 2;
    dialogos.clientes = { QStringLiteral("41") };
    ticket.cambiar_cliente();
    EXPECT_EQ(ticket.ClienteActual, 41);
    EXPECT_EQ(ticket.NivelPrecio, 2);
}

TEST_F(TicketCabecera, SaldoDeFidelizacion)
{
    ajuste(QStringLiteral("fidelizacion"), QStringLiteral("5"));
    struct Caso {
        double saldo;
        const char* total;
        const char* precioLinea;
        const char* resto;
    };
    // The line takes the smaller of balance and total. A balance of 12 against 30 is spent whole;
    // 50 against 30 gives 30 and leaves 20. The 0.1 checks that a fraction is written as 0,1, with
    // neither padding nor binary noise.
    for (const Caso c : { Caso { 12, "30", "12", "0" }, Caso { 50, "30", "30", "20" }, Caso { 0.1, "30", "0,1", "0" } }) {
        SCOPED_TRACE(c.saldo);
        // Customer 20 is stored again with each case's balance, so the previous row has to go
        // first.
        base->execute(QStringLiteral("DELETE FROM [Clientes] WHERE [Codigo] = 20"));
        fila(QStringLiteral("Clientes"), { { "Codigo", 20 }, { "Razon Social", "FIEL" }, { "fidelizacion", c.saldo } });
        // A new ticket for each case, because SaldoAplicado stays set once the balance is used and
        // would refuse the next one.
        TicketPantalla t;
        t.configura_rejilla();
        t.PanelTicket[6] = QStringLiteral("Cliente: 20");
        // The button's Tag carries the balance left to spend, as text with a decimal comma.
        t.btnCalculadora.Tag = QString::number(c.saldo).replace(u'.', u',');
        t.gridArticulos.setTextMatrix(1, 0, QStringLiteral("CAFE"));
        t.gridArticulos.setTextMatrix(1, 1, QStringLiteral("CAFE"));
        t.gridArticulos.setTextMatrix(1, 5, QStringLiteral("1"));
        t.gridArticulos.setTextMatrix(1, 6, QString::fromUtf8(c.total));
        t.gridArticulos.setTextMatrix(1, 9, QStringLiteral("10"));
        t.calcula_totales();
        t.AplicarSaldo();
        // Row 0, the article, the balance line and a fresh empty line make four.
        ASSERT_EQ(t.gridArticulos.Rows(), 4);
        EXPECT_EQ(t.gridArticulos.TextMatrix(2, 0), u"Fide");
        // The price is kept positive and the quantity is -1, which is what makes the line a
        // deduction.
        EXPECT_EQ(t.gridArticulos.TextMatrix(2, 5), u"-1");
        EXPECT_EQ(t.gridArticulos.TextMatrix(2, 6), QString::fromUtf8(c.precioLinea));
        EXPECT_EQ(t.gridArticulos.TextMatrix(2, 9), u"21");
        EXPECT_EQ(t.btnCalculadora.Tag, QString::fromUtf8(c.resto));
        EXPECT_TRUE(t.gridArticulos.TextMatrix(3, 0).isEmpty());
        // The cursor is left on the empty line, ready for the next article and not on top of the
        // deduction.
        EXPECT_EQ(t.gridArticulos.Row, 3);
        EXPECT_TRUE(t.SaldoAplicado);
        // A second use must be refused with a message and add no line; the row count after it
        // proves that.
        t.AplicarSaldo();
        EXPECT_EQ(entorno.windows().messages().last(), u"Ya has usado el descuento");
        EXPECT_EQ(t.gridArticulos.Rows(), 4);
    }
    // A ticket of the other currency: the balance, kept in the main one, is
    // compared and written in the ticket's, and spends what the line took.
    // 5,00 € are 832 pesetas; 500 pesetas are 3,01 €.
    estado().RelacionMonedas = 166.386;
    // With no decimals, 5 × 166.386 = 831.93 is rounded to 832.
    estado().DecimalesPesetas = 0;
    estado().MonedaPrincipal = 2;
    // A total of 1000 has room for the whole balance, so 832 is taken and 0 is left. A total of
    // 500 takes just 500, which is 500 / 166.386 = 3,01 in the main currency, leaving 5 - 3,01 =
    // 1,99.
    for (const Caso c : { Caso { 5, "1000", "832", "0" }, Caso { 5, "500", "500", "1,99" } }) {
        SCOPED_TRACE(c.total);
        TicketPantalla t;
        t.configura_rejilla();
        t.MonedaTicket = 1;
        t.PanelTicket[6] = QStringLiteral("Cliente: 20");
        // The customer's row is still there from the loop above, so its balance is updated and not
        // inserted again.
        base->execute(QStringLiteral("UPDATE [Clientes] SET [fidelizacion] = ? WHERE [Codigo] = 20"), { c.saldo });
        t.btnCalculadora.Tag = QStringLiteral("5");
        t.gridArticulos.setTextMatrix(1, 0, QStringLiteral("CAFE"));
        t.gridArticulos.setTextMatrix(1, 1, QStringLiteral("CAFE"));
        t.gridArticulos.setTextMatrix(1, 5, QStringLiteral("1"));
        t.gridArticulos.setTextMatrix(1, 6, QString::fromUtf8(c.total));
        t.gridArticulos.setTextMatrix(1, 9, QStringLiteral("10"));
        t.calcula_totales();
        t.AplicarSaldo();
        ASSERT_EQ(t.gridArticulos.Rows(), 4);
        EXPECT_EQ(t.gridArticulos.TextMatrix(2, 6), QString::fromUtf8(c.precioLinea));
        EXPECT_EQ(t.btnCalculadora.Tag, QString::fromUtf8(c.resto));
    }

    // An empty ticket or a closed one takes nothing.
    for (bool cerrado : { false, true }) {
        TicketPantalla t;
        t.configura_rejilla();
        t.PanelTicket[6] = QStringLiteral("Cliente: 20");
        if (cerrado) {
            t.pon_estado(pos::TicketPantalla::EstadoTicket::Cerrado);
            t.gridArticulos.setTextMatrix(1, 0, QStringLiteral("CAFE"));
        }
        t.AplicarSaldo();
        // Row 0 and the single starting line: no balance line was added in either pass.
        EXPECT_EQ(t.gridArticulos.Rows(), 2);
        EXPECT_FALSE(t.SaldoAplicado);
    }
}

TEST_F(TicketCabecera, Abono)
{
    fila(QStringLiteral("Camareros"), { { "Codigo", 3 }, { "Nombre", "LUIS" }, { "Abono", true } });
    fila(QStringLiteral("Camareros"), { { "Codigo", 4 }, { "Nombre", "ANA" }, { "Abono", false } });
    // Covers a whole quantity, a fraction, one already negative, a zero and, last, a quantity on a
    // line without an article code.
    const QStringList antes { "2", "0,5", "-1", "0", "7" };
    for (int i = 0; i < antes.size(); ++i) {
        // The row has to exist before its cells are written; i + 2 rows leave i + 1 as the last
        // one.
        ticket.gridArticulos.setRows(i + 2);
        ticket.gridArticulos.setTextMatrix(i + 1, 0, i == 4 ? QString() : QStringLiteral("CAFE"));
        ticket.gridArticulos.setTextMatrix(i + 1, 5, antes[i]);
        ticket.gridArticulos.setTextMatrix(i + 1, 6, QStringLiteral("1"));
    }
    const auto cantidades = [&] {
        QStringList r;
        for (int i = 1; i < ticket.gridArticulos.Rows(); ++i)
            r << ticket.gridArticulos.TextMatrix(i, 5);
        return r;
    };
    // The cursor is put away from the first and last lines, so the checks below notice if going
    // through the lines moves it.
    ticket.gridArticulos.Row = 2;
    ticket.gridArticulos.Col = 6;
    ticket.btnAbono_Click();
    // Signs are turned and the text rewritten with two decimals. Zero must not become -0,00, and
    // the 7 stays as typed because its line has no code.
    EXPECT_EQ(cantidades(), (QStringList { "-2,00", "-0,50", "1,00", "0,00", "7" }));
    EXPECT_EQ(ticket.gridArticulos.Row, 2);
    EXPECT_EQ(ticket.gridArticulos.Col, 6);
    ticket.abono_linea();
    // Turning the sign twice gives back the starting quantities, so a refund made by mistake is
    // undone by repeating it.
    EXPECT_EQ(cantidades(), (QStringList { "2,00", "0,50", "-1,00", "0,00", "7" }));

    // Without the right nothing happens; a closed ticket says why.
    ticket.comCamarero = QStringLiteral("4 - ANA");
    // Setting the text alone does not change the waiter; the click handler has to run for ANA's
    // lack of permission to count.
    ticket.comCamarero_Click();
    ticket.abono_linea();
    EXPECT_EQ(cantidades().first(), u"2,00");
    // Back to the waiter who has the right, so that the next refusal can come only from the closed
    // ticket.
    ticket.comCamarero = QStringLiteral("3 - LUIS");
    ticket.comCamarero_Click();
    ticket.pon_estado(pos::TicketPantalla::EstadoTicket::Cerrado);
    ticket.abono_linea();
    EXPECT_EQ(cantidades().first(), u"2,00");
    // The list is compared whole: one message for each refusal, in order, and none from the two
    // refunds that worked.
    EXPECT_EQ(entorno.windows().messages(), (QStringList { "El camarero ANA no tiene permiso para hacer abonos.",
                                                "Imposible hacer abono a un ticket cerrado." }));
}

// The customer's own discount and tip replace the ticket's and show at once;
// a customer without one leaves what the person typed, and takes away only
// the figure the customer before put there.
TEST_F(TicketCabecera, ElDescuentoDelClienteOElTecleado)
{
    fila(QStringLiteral("Clientes"), { { "Codigo", 50 }, { "Razon Social", "CON DESCUENTO" }, { "Descuento PP", 10 },
                                         { "Propina", 5 } });
    fila(QStringLiteral("Clientes"), { { "Codigo", 51 }, { "Razon Social", "SIN DESCUENTO" }, { "Descuento PP", 0 } });
    struct Caso {
        const char* nombre;
        QStringList pasos; // a customer's code, or "dto N" / "propina N" typed
        const char* descuento; // box 20
        const char* importe; // box 21
        const char* propina; // box 22
    };
    // Amounts are worked on the line of 40: 15 % is 6,00 and 10 % is 4,00. In the last case the
    // typed 15 replaces the customer's 10 and from then on counts as typed, so customer 51 leaves
    // it; the tip of 5 was never typed over and drops to 0,00.
    const Caso casos[] = {
        { "tecleado y cliente sin descuento", { "dto 15", "propina 2", "51" }, "15,00", "6,00", "2,00" },
        { "tecleado y cliente con descuento", { "dto 15", "propina 2", "50" }, "10,00", "4,00", "5,00" },
        { "cliente con descuento y luego sin", { "50", "51" }, "0,00", "0,00", "0,00" },
        // The tip was the customer's, and goes with it.
        { "cliente con descuento, tecleado y luego sin", { "50", "dto 15", "51" }, "15,00", "6,00", "0,00" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TicketPantalla t;
        // This ticket is not the fixture's, so it must be given the scripted dialogs before
        // cambiar_cliente asks for a customer.
        t.dialogos = &dialogos;
        t.configura_rejilla();
        t.bdCampo[0] = QStringLiteral("100001");
        t.PanelTicket[6] = QStringLiteral("Cliente: 1");
        t.gridArticulos.setTextMatrix(1, 0, QStringLiteral("CAFE"));
        t.gridArticulos.setTextMatrix(1, 1, QStringLiteral("CAFE"));
        t.gridArticulos.setTextMatrix(1, 5, QStringLiteral("1"));
        t.gridArticulos.setTextMatrix(1, 6, QStringLiteral("40"));
        t.gridArticulos.setTextMatrix(1, 9, QStringLiteral("10"));
        t.calcula_totales();
        for (const QString& paso : c.pasos) {
            if (paso.startsWith(u"dto ") || paso.startsWith(u"propina ")) {
                const int caja = paso.startsWith(u"dto ") ? 20 : 22;
                // Takes what follows the first space: "dto 15" gives 15 for box 20, "propina 2"
                // gives 2 for box 22.
                t.bdCampo[size_t(caja)] = paso.section(u' ', 1);
                t.bdCampo_LostFocus(caja);
            } else {
                dialogos.clientes = { paso };
                t.cambiar_cliente();
            }
        }
        EXPECT_EQ(t.bdCampo[20].toStdString(), c.descuento);
        EXPECT_EQ(t.bdCampo[21].toStdString(), c.importe);
        EXPECT_EQ(t.bdCampo[22].toStdString(), c.propina);
    }
}

// A figure the ticket cannot hold, typed wherever a figure goes on it, is
// refused with words: the ticket keeps the figures it had, none wrapped.
TEST_F(TicketCabecera, UnaCifraQueNoCabeSeRechaza)
{
    ajuste(QStringLiteral("chkAtivarDescuentoLineal"), QStringLiteral("Si"));
    ajuste(QStringLiteral("chkNoModificarPrecio"), QStringLiteral("No"));
    const QString enorme = QStringLiteral("930000000000000");
    struct Caso {
        const char* nombre;
        // The whole way of entering the figure, as a function on the ticket, so that one loop can
        // check boxes, keys, cells and articles alike.
        std::function<void(TicketPantalla&)> teclea;
    };
    const auto en_caja = [this, enorme](int caja) {
        return [this, enorme, caja](TicketPantalla& t) {
            // Replaces the answers with a single one, so nothing queued by an earlier case is used
            // here.
            dialogos.numeros = { enorme };
            t.bdCampo_Click(caja);
        };
    };
    const auto en_teclado = [enorme](void (TicketPantalla::*tecla)(), const QString& signo = {}) {
        return [enorme, tecla, signo](TicketPantalla& t) {
            t.pon_celda(1, 0);
            t.etiNumero = signo + enorme;
            (t.*tecla)();
        };
    };
    // An article touched on the panel: one priced past what the ticket
    // holds, or a weighed one with the scale's reading on the keypad.
    const auto articulo_tocado = [enorme](const char* referencia, bool peso) {
        return [enorme, referencia, peso](TicketPantalla& t) {
            // With peso the figure goes in on the keypad as the weight; without it the keypad is
            // left alone and the figure too large is the article's own price.
            if (peso)
                t.etiNumero = enorme;
            t.pulsar_articulo(QString::fromLatin1(referencia));
        };
    };
    ajuste(QStringLiteral("ActivarBalanza"), QStringLiteral("Si"));
    articulo({ { "Referencia", "CARO" }, { "Descripcion", "CARO" }, { "Descripcion Corta", "CARO" },
        { "PVP 1", 900000000000000.0 }, { "Tipo Impuesto", 2 }, { "Stock", 100 } });
    const auto en_celda = [enorme](int columna) {
        return [enorme, columna](TicketPantalla& t) {
            // Typed into the cell's box, then the grid takes the focus back.
            t.pon_celda(1, columna);
            // The text, the visible box and the focus on it must all be in place before
            // da_foco_rejilla, since that call is what tries to carry the text into the cell.
            t.txtEdit.Text = enorme;
            t.txtEdit.Visible = true;
            t.foco = pos::FocoTicket::Edicion;
            t.da_foco_rejilla();
        };
    };
    const Caso casos[] = {
        { "% Dto", en_caja(20) },
        { "Importe Dto", en_caja(21) },
        { "% Propina", en_caja(22) },
        { "Imp. Propina", en_caja(23) },
        { "descuento de la línea con la tecla DTO", en_teclado(&TicketPantalla::btnLimpiar_Click) },
        { "cantidad con su tecla", en_teclado(&TicketPantalla::btnArtCantidad_Click) },
        { "precio con su tecla", en_teclado(&TicketPantalla::btnArtPrecio_Click) },
        { "descuento en la rejilla", en_celda(7) },
        { "cantidad en la rejilla", en_celda(5) },
        { "precio en la rejilla", en_celda(6) },
        { "IVA en la rejilla", en_celda(9) },
        { "artículo de precio enorme", articulo_tocado("CARO", false) },
        { "peso enorme de la balanza", articulo_tocado("PESO", true) },
        { "cantidad negativa con su tecla", en_teclado(&TicketPantalla::btnArtCantidad_Click, QStringLiteral("-")) },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ticket.bdCampo = {};
        ticket.bdCampo[0] = QStringLiteral("100001");
        linea_de_40();
        // A valid 5 % is entered first, giving 40 - 2 = 38,00. The refusal then has a real figure
        // to preserve, not just empty boxes.
        ticket.bdCampo[20] = QStringLiteral("5");
        ticket.bdCampo_LostFocus(20);
        ASSERT_EQ(ticket.etiImportes[8].toStdString(), "38,00");
        // Cleared after the setup, so the count below covers only the figure under test.
        entorno.windows().clear();
        c.teclea(ticket);
        // Totals are worked out again on purpose: a refused figure that had stayed in a box or
        // cell would now show in the total or raise a second message.
        ticket.calcula_totales();
        const QStringList m = entorno.windows().messages();
        // Fatal if it fails, because the next check reads m[0], which must exist.
        ASSERT_EQ(m.size(), 1) << m.join(u'|').toStdString();
        EXPECT_TRUE(m[0].contains(QStringLiteral("no cabe en el ticket"))) << m[0].toStdString();
        EXPECT_EQ(ticket.etiImportes[8].toStdString(), "38,00");
        EXPECT_EQ(ticket.bdCampo[20].toStdString(), "5,00");
        EXPECT_EQ(TicketPantalla::valor_texto(ticket.bdCampo[22]), 0.0);
        // Compared as numbers, so it does not matter whether the cell reads 1 or 1,00, or is empty
        // where 0 is expected.
        EXPECT_EQ(TicketPantalla::valor_texto(ticket.gridArticulos.TextMatrix(1, 5)), 1.0);
        EXPECT_EQ(TicketPantalla::valor_texto(ticket.gridArticulos.TextMatrix(1, 6)), 40.0);
        EXPECT_EQ(TicketPantalla::valor_texto(ticket.gridArticulos.TextMatrix(1, 7)), 0.0);
        EXPECT_EQ(TicketPantalla::valor_texto(ticket.gridArticulos.TextMatrix(1, 9)), 10.0);
        EXPECT_EQ(ticket.gridArticulos.Rows(), 2) << "no line added";
    }
}

// A figure the ticket could hold but no line or ticket can have (a negative
// tax rate, a discount past the whole price, fewer than no diners) is refused
// with words wherever it is typed: the ticket keeps what it had.
TEST_F(TicketCabecera, UnaCifraFueraDeSuMedidaSeRechaza)
{
    ajuste(QStringLiteral("chkAtivarDescuentoLineal"), QStringLiteral("Si"));
    struct Caso {
        const char* nombre;
        int columna; // the grid's cell typed into; 0: a keypad key
        const char* tecleado;
        // Null means the figure is typed into the cell given by columna; otherwise it goes on the
        // keypad and this key is pressed.
        void (TicketPantalla::*tecla)();
        const char* regla; // part of what the screen says
    };
    // These figures fit in the ticket but make no sense there: 150 % off a line of 40 would leave
    // it at -20. The line discount is tried through both the cell and the DTO key, and both must
    // state the same rule.
    const Caso casos[] = {
        { "IVA negativo", 9, "-99,99", nullptr, "el IVA de una línea va de 0 a 100" },
        { "IVA de más de 100", 9, "150", nullptr, "el IVA de una línea va de 0 a 100" },
        { "descuento de más de 100", 7, "150", nullptr, "el descuento de una línea va de 0 a 100" },
        { "descuento negativo", 7, "-10", nullptr, "el descuento de una línea va de 0 a 100" },
        { "descuento de más de 100 con la tecla DTO", 0, "150", &TicketPantalla::btnLimpiar_Click,
            "el descuento de una línea va de 0 a 100" },
        { "personas negativas", 0, "-5", &TicketPantalla::btnPersonas_Click, "no pueden ser menos de 0" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ticket.bdCampo = {};
        ticket.bdCampo[0] = QStringLiteral("100001");
        // A known count to keep; without it the refused -5 would have nothing to be compared with.
        ticket.PanelTicket[5] = QStringLiteral("Personas: 2");
        linea_de_40();
        ASSERT_EQ(ticket.etiImportes[8].toStdString(), "40,00");
        entorno.windows().clear();
        ticket.pon_celda(1, c.columna);
        if (c.tecla) {
            ticket.etiNumero = QString::fromUtf8(c.tecleado);
            (ticket.*c.tecla)();
        } else {
            ticket.txtEdit.Text = QString::fromUtf8(c.tecleado);
            ticket.txtEdit.Visible = true;
            ticket.foco = pos::FocoTicket::Edicion;
            ticket.da_foco_rejilla();
        }
        ticket.calcula_totales();
        const QStringList m = entorno.windows().messages();
        ASSERT_EQ(m.size(), 1) << m.join(u'|').toStdString();
        EXPECT_TRUE(m[0].contains(QString::fromUtf8(c.regla))) << m[0].toStdString();
        // The message must quote the figure as it was typed, sign and comma included, besides
        // stating the rule.
        EXPECT_TRUE(m[0].contains(QString::fromUtf8(c.tecleado))) << m[0].toStdString();
        EXPECT_EQ(ticket.etiImportes[8].toStdString(), "40,00");
        // The tax contained in 40 at 10 %: 40 - 40 / 1,10 = 3,64. A changed rate would show here
        // even though the total, with tax included, stayed at 40,00.
        EXPECT_EQ(ticket.etiImportes[6].toStdString(), "3,64");
        EXPECT_EQ(TicketPantalla::valor_texto(ticket.gridArticulos.TextMatrix(1, 7)), 0.0);
        EXPECT_EQ(TicketPantalla::valor_texto(ticket.gridArticulos.TextMatrix(1, 9)), 10.0);
        EXPECT_EQ(ticket.PanelTicket[5].toStdString(), "Personas: 2");
    }
}
