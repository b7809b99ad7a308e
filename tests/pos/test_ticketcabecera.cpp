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
        ticket.gridArticulos.setTextMatrix(1, 0, QStringLiteral("CAFE"));
        ticket.gridArticulos.setTextMatrix(1, 1, QStringLiteral("CAFE"));
        ticket.gridArticulos.setTextMatrix(1, 5, QStringLiteral("1"));
        ticket.gridArticulos.setTextMatrix(1, 6, QStringLiteral("40"));
        ticket.gridArticulos.setTextMatrix(1, 7, descuento);
        ticket.gridArticulos.setTextMatrix(1, 9, QStringLiteral("10"));
        ticket.calcula_totales();
    }
};

} // namespace

TEST_F(TicketCabecera, PorcentajeEImporteVanALaPar)
{
    struct Caso {
        const char* nombre;
        bool lineas;
        const char* descuentoLinea;
        int caja;
        const char* tecleado;
        const char* porcentaje; // the partner box 20 or 22 afterwards
        const char* importe; // the box 21 or 23 afterwards
    };
    const Caso casos[] = {
        { "porcentaje de descuento", true, "", 20, "5", "5,00", "2,00" },
        { "importe de descuento", true, "", 21, "3", "7,50", "3,00" },
        { "importe sobre descuentos de linea", true, "25", 21, "3", "10,00", "3,00" },
        { "importe sin base", false, "", 21, "3", "", "0,00" },
        { "texto que no es numero", true, "", 20, "abc", "0,00", "0,00" },
        { "importe de propina", true, "", 23, "2", "5,00", "2,00" },
        { "porcentaje de propina", true, "", 22, "10", "10,00", "4,00" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ticket.bdCampo = {};
        ticket.gridArticulos.vaciaFila(1);
        if (c.lineas)
            linea_de_40(QString::fromUtf8(c.descuentoLinea));
        else
            ticket.calcula_totales();
        ticket.bdCampo[size_t(c.caja)] = QString::fromUtf8(c.tecleado);
        ticket.bdCampo_LostFocus(c.caja);
        const int porcentaje = c.caja % 2 == 0 ? c.caja : c.caja - 1;
        EXPECT_EQ(ticket.bdCampo[size_t(porcentaje)], QString::fromUtf8(c.porcentaje));
        EXPECT_EQ(ticket.bdCampo[size_t(porcentaje + 1)], QString::fromUtf8(c.importe));
    }
}

TEST_F(TicketCabecera, TecladoSobreLaCasillaElegida)
{
    linea_de_40();
    ticket.btnDestacado_Click();
    EXPECT_EQ(entorno.windows().messages(), QStringList { "Debe seleccionar casilla escribible" });
    EXPECT_TRUE(dialogos.pedidos.isEmpty());

    ticket.bdCampo[21] = QStringLiteral("0,00");
    dialogos.numeros = { QStringLiteral("4,00"), std::nullopt };
    ticket.bdCampo_Click(21);
    EXPECT_EQ(dialogos.pedidos, QStringList { "teclado numerico 21 0,00" });
    EXPECT_EQ(ticket.bdCampo[20], u"10,00");
    EXPECT_EQ(ticket.bdCampo[21], u"4,00");
    ticket.btnDestacado_Click(); // cancelled: nothing changes
    EXPECT_EQ(dialogos.pedidos.last(), u"teclado numerico 21 4,00");
    EXPECT_EQ(ticket.bdCampo[21], u"4,00");

    ticket.bdCampo_Click(0); // the number box has no keypad
    EXPECT_EQ(dialogos.pedidos.size(), 2);
}

TEST_F(TicketCabecera, CambiosMarcanElTicket)
{
    int repintados = 0;
    ticket.CambiarBotonTerminar = [&](bool) { ++repintados; };
    // A new ticket: a box marks nothing; the on-account box always marks.
    ticket.TicketNuevo = true;
    ticket.pon_bdCampo(0, QStringLiteral("100007"));
    EXPECT_EQ(ticket.PanelTicket[1], u"Tickets: 100007");
    EXPECT_FALSE(ticket.TicketModificado);
    EXPECT_TRUE(ticket.bdCampo0Habilitado);
    ticket.chkCuenta_Click();
    EXPECT_TRUE(ticket.TicketModificado);
    EXPECT_EQ(repintados, 1);

    // A loaded ticket: the first change marks it once.
    ticket.TicketNuevo = false;
    ticket.TicketModificado = false;
    ticket.bdCampo0Habilitado = true;
    ticket.pon_bdCampo(20, QStringLiteral("5"));
    ticket.pon_bdCampo(22, QStringLiteral("5"));
    EXPECT_TRUE(ticket.TicketModificado);
    EXPECT_FALSE(ticket.bdCampo0Habilitado);
    EXPECT_TRUE(ticket.btnTerminarHabilitado);
    EXPECT_TRUE(ticket.btnCancelarHabilitado);
    EXPECT_EQ(repintados, 2);
}

TEST_F(TicketCabecera, ComensalesYAliasDeLaMesa)
{
    ticket.etiImportes[20] = QStringLiteral("Mesa: MESA 7");
    ticket.PanelTicket[5] = QStringLiteral("Personas: 2");
    ticket.btnPersonas_Click();
    EXPECT_EQ(ticket.PanelTicket[5], u"Personas: 2");
    ticket.etiNumero = QStringLiteral("4");
    ticket.btnPersonas_Click();
    EXPECT_EQ(ticket.PanelTicket[5], u"Personas: 4");
    EXPECT_EQ(ticket.etiImportes[20], u"Personas: 4");
    EXPECT_TRUE(ticket.etiNumero.isEmpty());
    EXPECT_FALSE(ticket.TicketModificado) << "the diners mark nothing";

    fila(QStringLiteral("Mesas"), { { "Codigo", 7 }, { "Nombre", "MESA 7" } });
    const auto alias = [&] {
        return base->openCursor(QStringLiteral("SELECT [alias] FROM [Mesas] WHERE [Codigo] = 7"))->text(0);
    };
    struct Caso {
        std::optional<QString> tecleado;
        const char* alias;
        const char* linea;
    };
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
    ticket.etiImportes_Click(8);
    EXPECT_TRUE(dialogos.pedidos.isEmpty());
}
