// Parking the ticket on screen, reopening a parked ticket from the list under
// the terminal lock, and bringing a parked ticket to the table on screen
// (moving it, or merging its lines into the ticket on screen).
#include "tests/pos/empresa_registro.h"

#include "core/estado.h"
#include "core/formato.h"
#include "platform/error.h"

#include <random>

using namespace vq;
using namespace vq::test;

namespace {

class TicketAplazados : public TicketRegistro {
protected:
    // A new ticket on screen with one line, ready to park.
    std::unique_ptr<pos::TicketPantalla> con_linea(const QString& terminal = QStringLiteral("3"))
    {
        auto t = pantalla(1, terminal);
        t->nuevo_ticket(false);
        pon_linea(*t, 1, QStringLiteral("CAFE"), QStringLiteral("1"), QStringLiteral("1,10"));
        t->gridArticulos.Row = 1;
        t->gridArticulos.Col = 0;
        dialogos.al_elegir_camarero = [this] { seguidos << QStringLiteral("camarero"); };
        dialogos.al_elegir_mesa = [this] { seguidos << QStringLiteral("comedor"); };
        return t;
    }
    QString marca(int numero) const { return cabecera(numero)["flag"].toString(); }

    QStringList seguidos;
};

} // namespace

// ---------------------------------------------------------------- parking

TEST_F(TicketAplazados, AplazarSegunLosAjustes)
{
    struct Caso {
        const char* sinMensajes;
        const char* sinNuevo;
        bool irSala;
        bool seguirTrasAplazar;
        bool seguirTrasComanda;
        const char* verifica;
        int mensajes;
        bool nuevoEnPantalla;
        QStringList seguidos;
    };
    const Caso casos[] = {
        { "", "", true, true, true, "Si", 2, true, { "camarero", "comedor" } },
        { "Si", "", false, true, true, "Si", 0, true, { "camarero" } }, // btnBarra: never the map
        // The parked ticket stays with its total: the map parks it once more.
        { "", "Si", true, true, true, "No", 4, false, { "comedor" } },
        { "Si", "Si", true, false, true, "Si", 0, false, {} }, // during a receipt print
        { "Si", "", true, true, false, "Si", 0, true, {} }, // during a kitchen-order print
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1/%2/%3/%4/%5").arg(c.sinMensajes, c.sinNuevo).arg(c.irSala).arg(c.seguirTrasAplazar).arg(c.seguirTrasComanda).toStdString());
        base->execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
        base->execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
        ajuste(QStringLiteral("NoMostrarMensajesAplazados"), QString::fromUtf8(c.sinMensajes));
        ajuste(QStringLiteral("NoAñadirAplazados"), QString::fromUtf8(c.sinNuevo));
        auto t = con_linea();
        t->OpcionVerificaCamarero = QString::fromUtf8(c.verifica);
        t->OpcionMostrarSala = QStringLiteral("Si");
        t->SeguirTrasAplazar = c.seguirTrasAplazar;
        t->SeguirTrasComanda = c.seguirTrasComanda;
        entorno.windows().clear();
        seguidos.clear();

        c.irSala ? t->btnAplazarTicket_Click() : t->btnBarra_Click();

        const QStringList m = textos();
        ASSERT_EQ(m.size(), c.mensajes) << m.join(u'|').toStdString();
        if (c.mensajes >= 2)
            EXPECT_EQ(m.mid(0, 2), (QStringList { "¿Aplazar el ticket?", "Ticket número 100001 aplazado" }));
        EXPECT_TRUE(cabecera(100001)["Aplazado"].toBool());
        EXPECT_EQ(marca(100001), u"0");
        EXPECT_EQ(lineas(100001), QStringList { "1|CAFE|1|1,1" });
        EXPECT_EQ(t->TicketNuevo, c.nuevoEnPantalla);
        EXPECT_EQ(t->bdCampo[0], c.nuevoEnPantalla ? u"100002" : u"100001");
        EXPECT_EQ(seguidos, c.seguidos);
    }
}

// Two terminals begin a new ticket at once and both show the same number:
// the second to park is stored under the next one, and its box names that.
TEST_F(TicketAplazados, ElAvisoNombraElNumeroGuardado)
{
    auto a = con_linea(QStringLiteral("3"));
    auto b = con_linea(QStringLiteral("5"));
    ASSERT_EQ(a->bdCampo[0], b->bdCampo[0]);
    a->aplazar_ticket(false);
    entorno.windows().clear();
    b->aplazar_ticket(false);
    EXPECT_TRUE(textos().contains(QStringLiteral("Ticket número 100002 aplazado"))) << textos().join(u'|').toStdString();
    EXPECT_FALSE(textos().contains(QStringLiteral("Ticket número 100001 aplazado")));
    EXPECT_EQ(lineas(100002), QStringList { "1|CAFE|1|1,1" });
}

TEST_F(TicketAplazados, TicketVacioYRespuestaNo)
{
    auto t = con_linea();
    t->OpcionVerificaCamarero = QStringLiteral("Si");
    // The first line current on an empty cell counts as an empty ticket:
    // nothing is asked, stored or followed.
    t->gridArticulos.Col = 3;
    t->aplazar_ticket(true);
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_TRUE(seguidos.isEmpty());
    EXPECT_TRUE(numeros().isEmpty());

    // No: nothing stored, the state kept, the follow-ups still run.
    t->gridArticulos.Col = 0;
    entorno.windows().answerMessage(MsgResult::No);
    t->aplazar_ticket(false);
    EXPECT_TRUE(numeros().isEmpty());
    EXPECT_EQ(t->PanelTicket[4], u"Abierto");
    EXPECT_TRUE(t->TicketNuevo);
    EXPECT_EQ(seguidos, QStringList { "camarero" });
}

// A park the save refuses stops there: no notice as if it were stored, no
// new ticket over the unsaved one, no sign-in or map.
TEST_F(TicketAplazados, AplazamientoRechazadoSeDetiene)
{
    ticket_bd(100001, { { "Aplazado", true }, { "Mesa", 7 } }, { lin("CAFE", 1, 1.1) });
    ticket_bd(100002, {}, { lin("AGUA", 1, 1) }); // charged
    estado().UsuarioActual = QStringLiteral("LUIS"); // without "C63"
    auto t = con_linea();
    t->OpcionVerificaCamarero = QStringLiteral("Si");
    t->PrimeraVez = false;
    muestra(*t, 100001);
    pon_linea(*t, 2, QStringLiteral("AGUA"), QStringLiteral("2"), QStringLiteral("1"));
    t->gridArticulos.Row = 2;
    t->pon_estado(pos::TicketPantalla::EstadoTicket::Abierto);
    entorno.windows().clear();
    t->aplazar_ticket(true);
    EXPECT_FALSE(textos().join(u'|').contains(QStringLiteral("aplazado"))) << textos().join(u'|').toStdString();
    EXPECT_EQ(t->bdCampo[0], u"100001");
    EXPECT_TRUE(t->TicketModificado);
    EXPECT_EQ(t->gridArticulos.TextMatrix(2, 0), u"AGUA") << "the unsaved line stays on screen";
    EXPECT_EQ(t->PanelTicket[4], u"Abierto");
    EXPECT_EQ(lineas(100001), QStringList { "1|CAFE|1|1,1" });
    EXPECT_TRUE(seguidos.isEmpty());

    // A charged ticket cannot change: the stored one comes back, no new one.
    estado().UsuarioActual = QStringLiteral("JEFE");
    muestra(*t, 100002);
    pon_linea(*t, 2, QStringLiteral("CAFE"), QStringLiteral("2"), QStringLiteral("1"));
    t->gridArticulos.Row = 2;
    entorno.windows().clear();
    t->aplazar_ticket(false);
    EXPECT_TRUE(textos().contains(QStringLiteral("Imposible modificar un ticket ya facturado.")));
    EXPECT_FALSE(textos().join(u'|').contains(QStringLiteral("aplazado")));
    EXPECT_EQ(t->bdCampo[0], u"100002");
    EXPECT_FALSE(t->TicketNuevo);
    EXPECT_EQ(lineas(100002), QStringList { "1|AGUA|1|1" });
}

// ---------------------------------------------------------------- the parked list

TEST_F(TicketAplazados, ReabrirDesdeLaListaConDosTerminales)
{
    fila(QStringLiteral("Terminales"), { { "idTerminales", 5 }, { "Descripcion", "Terraza" } });
    ticket_bd(100001, { { "Aplazado", true } }, { lin("CAFE", 1, 1.1) });
    ticket_bd(100002, { { "Aplazado", true }, { "flag", "5" } }, { lin("AGUA", 1, 1) });
    ticket_bd(100003, { { "Aplazado", true }, { "flag", "3" } }, { lin("BOCA", 1, 1) });
    ticket_bd(200001, { { "Aplazado", true }, { "Mesa", 7 } }, { lin("CAFE", 2, 1.1) });
    struct Caso {
        const char* terminal;
        std::optional<QString> eleccion;
        int mostrado; // 0: the screen keeps its ticket
        const char* marcaTras; // of the chosen ticket
        const char* mensaje; // part of the one message shown, if any
    };
    const Caso casos[] = {
        { "3", QStringLiteral("100001"), 100001, "3", nullptr },
        { "3", QStringLiteral("100002"), 0, "5", "Terraza" },
        { "3", QStringLiteral("100003"), 100003, "3", nullptr }, // its own lock
        { "3", QStringLiteral("200001"), 200001, "3", nullptr }, // another till
        // No terminal of its own: a free ticket is neither shown nor held.
        { "0", QStringLiteral("100001"), 0, "0", "no tiene número de terminal" },
        { "0", QStringLiteral("100002"), 0, "5", "Terraza" },
        { "3", QStringLiteral("5,5"), 0, nullptr, nullptr },
        { "3", std::nullopt, 0, nullptr, nullptr },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.terminal, c.eleccion.value_or(QStringLiteral("-"))).toStdString());
        base->execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [flag] = '0' WHERE [Numero] IN (100001, 200001)"));
        base->execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [flag] = '3' WHERE [Numero] = 100003"));
        auto t = con_linea(QString::fromUtf8(c.terminal));
        t->TicketModificado = true;
        dialogos.pedidos.clear();
        dialogos.aplazados = { c.eleccion };
        entorno.windows().clear();

        t->ver_aplazados();

        EXPECT_EQ(dialogos.pedidos, QStringList { "aplazados 100 1" });
        EXPECT_EQ(textos().size(), c.mensaje ? 1 : 0);
        if (c.mensaje && !textos().isEmpty())
            EXPECT_TRUE(textos().first().contains(QString::fromUtf8(c.mensaje))) << textos().first().toStdString();
        if (c.marcaTras)
            EXPECT_EQ(marca(c.eleccion->toInt()), QString::fromUtf8(c.marcaTras));
        if (c.mostrado) {
            EXPECT_EQ(t->bdCampo[0], QString::number(c.mostrado));
            EXPECT_FALSE(t->TicketNuevo);
            EXPECT_TRUE(t->TicketModificado) << "a reopened parked ticket counts as changed";
            EXPECT_EQ(t->comMesa, c.mostrado == 200001 ? u"7 - MESA 7" : u"8 - MESA 8");
        } else {
            // The screen keeps its new, changed ticket, which a later save
            // stores parked; the screen still tells it is not stored.
            EXPECT_EQ(t->gridArticulos.TextMatrix(1, 0), u"CAFE");
            EXPECT_TRUE(t->TicketNuevo);
            EXPECT_TRUE(t->TicketModificado);
            EXPECT_TRUE(t->guarda_aplazado());
            EXPECT_EQ(t->PanelTicket[4], u"Abierto");
        }
    }
    EXPECT_EQ(numeros(), (QStringList { "100001", "100002", "100003", "200001" })) << "opening stores nothing";
}

TEST_F(TicketAplazados, VerAplazadosAparcaAntesSiHayTotal)
{
    ajuste(QStringLiteral("NoMostrarMensajesAplazados"), QStringLiteral("Si"));
    auto t = con_linea();
    t->etiImportes[8] = QStringLiteral("1,10");
    t->btnVerAplazados_Click();
    EXPECT_TRUE(cabecera(100001)["Aplazado"].toBool());
    EXPECT_EQ(dialogos.pedidos.last(), u"aplazados 100 1");
}

// ---------------------------------------------------------------- moving and merging

TEST_F(TicketAplazados, MoverAUnaMesaSinAplazados)
{
    ticket_bd(100002, { { "Aplazado", true }, { "Mesa", 8 }, { "Personas", 6 } }, { lin("AGUA", 1, 1) });
    // A parked ticket already invoiced does not occupy the table.
    ticket_bd(100003, { { "Aplazado", true }, { "Facturado", true }, { "Mesa", 7 } }, { lin("CAFE", 1, 1) });
    auto t = con_linea();
    t->comMesa = QStringLiteral("7 - MESA 7");
    dialogos.aplazados = { QStringLiteral("100002") };

    t->btnAnadir_Click();

    EXPECT_EQ(dialogos.pedidos.last(), u"aplazados 101 1");
    EXPECT_EQ(cabecera(100002)["Mesa"].toInt(), 7);
    EXPECT_EQ(cabecera(100002)["Personas"].toInt(), 6);
    EXPECT_EQ(cabecera(100003)["Mesa"].toInt(), 7);
    EXPECT_EQ(t->bdCampo[0], u"100002") << "the moved ticket is on screen";
    EXPECT_EQ(referencias_de(*t).first(), u"AGUA");
    EXPECT_EQ(lineas(100002), QStringList { "1|AGUA|1|1" });
}

// A ticket of the other currency moved to the table takes the lines rung
// on the new ticket with their prices converted once into its currency.
TEST_F(TicketAplazados, MoverUnTicketDeLaOtraMonedaConvierteLasLineasTraidas)
{
    estado().MonedaPrincipal = 2;
    estado().RelacionMonedas = 166.386;
    estado().DecimalesPesetas = 0;
    estado().DecimalesEuros = 2;
    ticket_bd(100002, { { "Aplazado", true }, { "Mesa", 8 }, { "Moneda", 1 } }, { lin("AGUA", 1, 100) });
    auto t = con_linea(); // CAFE at 1,10 euros
    t->comMesa = QStringLiteral("7 - MESA 7");
    dialogos.aplazados = { QStringLiteral("100002") };

    t->btnAnadir_Click();

    ASSERT_EQ(t->bdCampo[0], u"100002");
    ASSERT_EQ(referencias_de(*t).mid(0, 2), (QStringList { "AGUA", "CAFE" }));
    EXPECT_EQ(t->gridArticulos.TextMatrix(2, 6), u"183");
    EXPECT_EQ(t->gridArticulos.TextMatrix(2, 8), u"183");
}

// The merged lines follow the highest line number of the ticket on screen,
// in reverse order, even with gaps in its numbering.
TEST_F(TicketAplazados, IncluirTrasLaUltimaLineaConHuecos)
{
    QVariantMap quinta = lin("AGUA", 1, 1);
    quinta.insert(QStringLiteral("Linea"), 5);
    ticket_bd(100001, { { "Aplazado", true }, { "Mesa", 7 }, { "flag", "3" } }, { lin("CAFE", 1, 1.1), quinta });
    ticket_bd(100002, { { "Aplazado", true }, { "Mesa", 8 } },
        { lin("BOCA", 1, 1), lin("MIN", 2, 1), lin("STK", 3, 4) });
    auto t = con_linea();
    t->PrimeraVez = false;
    muestra(*t, 100001);
    t->comMesa = QStringLiteral("7 - MESA 7");
    dialogos.aplazados = { QStringLiteral("100002") };

    t->cambiar_mesa();

    EXPECT_EQ(lineas(100001),
        (QStringList { "1|CAFE|1|1,1", "5|AGUA|1|1", "6|STK|3|4", "7|MIN|2|1", "8|BOCA|1|1" }));
    EXPECT_TRUE(cabecera(100002).isEmpty());
    EXPECT_TRUE(lineas(100002).isEmpty());
    EXPECT_EQ(t->bdCampo[0], u"100001");
    EXPECT_EQ(referencias_de(*t).mid(0, 5), (QStringList { "CAFE", "AGUA", "STK", "MIN", "BOCA" }));
}

// A ticket of the other currency brings its prices converted once into the
// currency of the ticket on screen, to its decimals, either way, and charges
// there what it charged, converted once: a line at its rate makes up what
// the converted prices leave (831 pesetas are 4,99 €, its lines 5,00 €;
// 3,32 € are 552 pesetas, its lines 553).
TEST_F(TicketAplazados, IncluirUnTicketDeLaOtraMonedaConvierteSusPrecios)
{
    struct Caso {
        int pantalla, incluido;
        double precios[2];
        const char* esperadas[2];
        const char* ajuste; // the line added, or "" for none
    };
    const Caso casos[] = {
        { 2, 1, { 499, 166 }, { "3|MIN|2|1", "4|BOCA|1|3" }, "5||1|-0,01" },
        { 1, 2, { 3.30, 0.01 }, { "3|MIN|2|2", "4|BOCA|1|549" }, "5||1|-1" },
        { 2, 2, { 3.30, 0.01 }, { "3|MIN|2|0,01", "4|BOCA|1|3,3" }, "" },
    };
    estado().MonedaPrincipal = 2;
    estado().RelacionMonedas = 166.386;
    estado().DecimalesPesetas = 0;
    estado().DecimalesEuros = 2;
    int numero = 100000;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pantalla * 10 + c.incluido);
        const int m = ++numero;
        const int n = ++numero;
        ticket_bd(m, { { "Aplazado", true }, { "Mesa", 7 }, { "flag", "3" }, { "Moneda", c.pantalla } },
            { lin("CAFE", 1, 1), lin("AGUA", 1, 1) });
        ticket_bd(n, { { "Aplazado", true }, { "Mesa", 8 }, { "Moneda", c.incluido } },
            { lin("BOCA", 1, c.precios[0]), lin("MIN", 2, c.precios[1]) });
        auto t = con_linea();
        muestra(*t, m);
        t->comMesa = QStringLiteral("7 - MESA 7");
        dialogos.aplazados = { QString::number(n) };

        t->cambiar_mesa();

        QStringList esperadas { "1|CAFE|1|1", "2|AGUA|1|1", c.esperadas[0], c.esperadas[1] };
        if (*c.ajuste)
            esperadas << QString::fromUtf8(c.ajuste);
        EXPECT_EQ(lineas(m), esperadas);
        EXPECT_TRUE(cabecera(n).isEmpty());
        base->execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta] WHERE Mesa=7"));
    }
}

// The lines of an included ticket keep charging what they charged on their
// own: 3,00 less 10 % charged 2,70. Into a ticket of no discount they come
// with a line of -0,30 at their rate; into one of 5 % the line makes up the
// difference (-0,16: 2,84 less 5 % is 2,70); into one of the same 10 %
// nothing is added. Either way the ticket charges 2,70 more than before.
TEST_F(TicketAplazados, IncluirUnTicketConDescuentoCobraLoQueCobraba)
{
    struct Caso {
        double pantalla, incluido;
        const char* ajuste; // the line added, or "" for none
        const char* total;
    };
    const Caso casos[] = {
        { 0, 10, "4||1|-0,3", "4,70" },
        { 5, 10, "4||1|-0,16", "4,60" },
        { 10, 10, "", "4,50" },
        { 10, 0, "4||1|0,33", "4,80" },
    };
    int numero = 100000;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pantalla * 100 + c.incluido);
        const int m = ++numero;
        const int n = ++numero;
        ticket_bd(m, { { "Aplazado", true }, { "Mesa", 7 }, { "flag", "3" }, { "Descuento PP", c.pantalla } },
            { lin("CAFE", 1, 1), lin("AGUA", 1, 1) });
        ticket_bd(n, { { "Aplazado", true }, { "Mesa", 8 }, { "Descuento PP", c.incluido } }, { lin("BOCA", 1, 3) });
        auto t = con_linea();
        muestra(*t, m);
        t->comMesa = QStringLiteral("7 - MESA 7");
        dialogos.aplazados = { QString::number(n) };

        t->cambiar_mesa();

        QStringList esperadas { "1|CAFE|1|1", "2|AGUA|1|1", "3|BOCA|1|3" };
        if (*c.ajuste)
            esperadas << QString::fromUtf8(c.ajuste);
        EXPECT_EQ(lineas(m), esperadas);
        EXPECT_TRUE(cabecera(n).isEmpty());
        EXPECT_EQ(t->etiImportes[8], QString::fromUtf8(c.total));
        base->execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta] WHERE Mesa=7"));
    }
}

// Generated tickets of either currency, with line and ticket discounts,
// included into a ticket without discount of either currency: the ticket on
// screen charges, on top of what it charged, exactly what the included one
// charged, converted once (worked out here in whole units of each currency).
TEST_F(TicketAplazados, IncluirTicketsGeneradosCobraLoQueCobrabanConvertidoUnaVez)
{
    estado().MonedaPrincipal = 2;
    estado().RelacionMonedas = 166.386;
    estado().DecimalesPesetas = 0;
    estado().DecimalesEuros = 2;
    std::mt19937 azar(1331);
    const auto al = [&azar](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
    // n / d rounded half away from zero, in whole numbers.
    const auto redondea = [](int64_t n, int64_t d) { return (2 * n + (n < 0 ? -d : d)) / (2 * d); };
    int numero = 100000;
    for (int caso = 0; caso < 60; ++caso) {
        SCOPED_TRACE(caso);
        const int pantalla = al(1, 2), incluido = al(1, 2);
        const int64_t unidad = incluido == 1 ? 1 : 100; // units of the included ticket's currency
        const int descuento = 5 * al(0, 3);
        QList<QVariantMap> traidas;
        int64_t suma = 0; // in units of the included currency
        for (int i = al(1, 3); i > 0; --i) {
            const int cantidad = al(1, 4);
            const int64_t precio = incluido == 1 ? al(50, 900) : al(30, 900); // pesetas, or cents
            const int dto_linea = 10 * al(0, 1);
            QVariantMap l = lin("BOCA", cantidad, double(precio) / double(unidad), al(0, 1) ? 21 : 10);
            l.insert(QStringLiteral("Descuento"), dto_linea);
            traidas.push_back(l);
            suma += redondea(cantidad * precio * (100 - dto_linea), 100);
        }
        int64_t cobrado = suma - redondea(suma * descuento, 100);
        // Into the screen's currency, once: pesetas to cents, cents to pesetas.
        if (pantalla != incluido)
            cobrado = incluido == 1 ? redondea(cobrado * 1000000, 1663860) : redondea(cobrado * 1663860, 1000000);
        const int64_t unidad_pantalla = pantalla == 1 ? 1 : 100;

        const int m = ++numero;
        const int n = ++numero;
        ticket_bd(m, { { "Aplazado", true }, { "Mesa", 7 }, { "flag", "3" }, { "Moneda", pantalla } },
            { lin("CAFE", 1, pantalla == 1 ? 100 : 1) });
        ticket_bd(n, { { "Aplazado", true }, { "Mesa", 8 }, { "Moneda", incluido }, { "Descuento PP", descuento } }, traidas);
        auto t = con_linea();
        muestra(*t, m);
        const Currency antes = Currency::fromDouble(texto_a_double(t->etiImportes[8]));
        t->comMesa = QStringLiteral("7 - MESA 7");
        dialogos.aplazados = { QString::number(n) };

        t->cambiar_mesa();

        ASSERT_TRUE(cabecera(n).isEmpty());
        const Currency despues = Currency::fromDouble(texto_a_double(t->etiImportes[8]));
        EXPECT_EQ(despues - antes, Currency::fromDouble(double(cobrado) / double(unidad_pantalla)))
            << "pantalla " << pantalla << " incluido " << incluido << " dto " << descuento;
        base->execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta] WHERE Mesa=7"));
        base->execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
    }
}

TEST_F(TicketAplazados, IncluirQueFallaAMitadNoDejaNada)
{
    ticket_bd(100001, { { "Aplazado", true }, { "Mesa", 7 }, { "flag", "3" } }, { lin("CAFE", 1, 1.1) });
    ticket_bd(100002, { { "Aplazado", true }, { "Mesa", 8 } }, { lin("BOCA", 1, 1), lin("MIN", 2, 1) });
    auto t = con_linea();
    muestra(*t, 100001);
    t->comMesa = QStringLiteral("7 - MESA 7");
    t->tras_linea_incluida = [](int linea) {
        if (linea == 3)
            throw VqError(err::DatabaseLocked, QStringLiteral("disco lleno"));
    };
    dialogos.aplazados = { QStringLiteral("100002") };

    t->cambiar_mesa();

    EXPECT_TRUE(textos().last().contains(QStringLiteral("disco lleno")));
    EXPECT_EQ(lineas(100001), QStringList { "1|CAFE|1|1,1" });
    EXPECT_EQ(lineas(100002), (QStringList { "1|BOCA|1|1", "2|MIN|2|1" }));
    EXPECT_FALSE(cabecera(100002).isEmpty());
}

TEST_F(TicketAplazados, IncluirRechazado)
{
    fila(QStringLiteral("Terminales"), { { "idTerminales", 5 }, { "Descripcion", "Terraza" } });
    ticket_bd(100001, { { "Aplazado", true }, { "Mesa", 7 } }, { lin("CAFE", 1, 1.1) });
    ticket_bd(100002, { { "Aplazado", true }, { "Mesa", 8 }, { "flag", "5" } }, { lin("BOCA", 1, 1) });
    ticket_bd(100003, { { "Aplazado", true }, { "Mesa", 8 }, { "flag", "3" } }, { lin("MIN", 1, 1) });
    ticket_bd(100004, { { "Aplazado", true }, { "Mesa", 8 } }, { lin("STK", 1, 4) });
    const QStringList antes1 = lineas(100001);
    struct Caso {
        const char* terminal;
        bool nuevo; // a new ticket on screen instead of 100001
        const char* elegido;
        const char* mensaje;
    };
    const Caso casos[] = {
        { "3", false, "100002", "Terraza" }, // held by another terminal
        { "3", false, "100003", "en uso" }, // held by this very terminal
        { "3", true, "100004", "Guarde el ticket" }, // into a ticket not stored
        { "0", false, "100001", "en sí mismo" }, // into itself
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.elegido);
        auto t = con_linea(QString::fromUtf8(c.terminal));
        if (!c.nuevo)
            muestra(*t, 100001);
        t->comMesa = QStringLiteral("7 - MESA 7");
        dialogos.aplazados = { QString::fromUtf8(c.elegido) };
        entorno.windows().clear();
        t->cambiar_mesa();
        ASSERT_EQ(textos().size(), 1);
        EXPECT_TRUE(textos().first().contains(QString::fromUtf8(c.mensaje))) << textos().first().toStdString();
        EXPECT_EQ(lineas(100001), antes1);
        EXPECT_FALSE(cabecera(QString::fromUtf8(c.elegido).toInt()).isEmpty());
        EXPECT_EQ(cabecera(QString::fromUtf8(c.elegido).toInt())["Mesa"].toInt(), c.elegido == QByteArray("100001") ? 7 : 8);
    }
}

// The ticket on screen is an invoice's: another ticket's lines never join
// it, and both stay as they were.
TEST_F(TicketAplazados, IncluirEnUnTicketDeUnaFacturaSeRechaza)
{
    ticket_bd(100001, { { "Aplazado", true }, { "Mesa", 7 }, { "VentaEnFactura", 5 } }, { lin("CAFE", 1, 4.95) });
    ticket_bd(100002, { { "Aplazado", true }, { "Mesa", 8 } }, { lin("BOCA", 1, 4.95) });
    auto t = con_linea();
    muestra(*t, 100001);
    t->comMesa = QStringLiteral("7 - MESA 7");
    dialogos.aplazados = { QStringLiteral("100002") };
    entorno.windows().clear();
    t->cambiar_mesa();
    EXPECT_EQ(textos(),
        QStringList { QStringLiteral("El ticket nº 100001 es la venta de la factura nº 5 y no se puede cambiar. Elimine "
                                     "antes la factura desde Facturas de Venta.") });
    EXPECT_EQ(lineas(100001), QStringList { "1|CAFE|1|4,95" });
    EXPECT_EQ(lineas(100002), QStringList { "1|BOCA|1|4,95" });
    EXPECT_EQ(cabecera(100002)["Mesa"].toInt(), 8);
}

// The chosen ticket was charged after the list showed it, or the ticket on
// screen that would take its lines is held by another terminal: nothing is
// moved or merged, so a charged sale never vanishes into another ticket.
TEST_F(TicketAplazados, MoverOIncluirRechazaUnTicketCobradoOEnUso)
{
    fila(QStringLiteral("Terminales"), { { "idTerminales", 5 }, { "Descripcion", "Terraza" } });
    struct Caso {
        const char* nombre;
        bool pantallaAplazada; // parked ticket 100001 of table 7 on screen (else a new ticket)
        const char* marcaPantalla;
        bool elegidoCobrado;
        const char* mensaje;
    };
    const Caso casos[] = {
        { "mover un cobrado", false, "0", true, "Tickets ya Cobrado no se puede modificar" },
        { "incluir un cobrado", true, "0", true, "Tickets ya Cobrado no se puede modificar" },
        { "incluir en uno en uso", true, "5", false, "Terraza" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        base->execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
        base->execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
        if (c.pantallaAplazada)
            ticket_bd(100001, { { "Aplazado", true }, { "Mesa", 7 }, { "flag", c.marcaPantalla } }, { lin("CAFE", 1, 1.1) });
        ticket_bd(100002, { { "Aplazado", !c.elegidoCobrado }, { "Mesa", 8 } }, { lin("BOCA", 1, 1) });
        auto t = con_linea();
        if (c.pantallaAplazada)
            muestra(*t, 100001);
        t->comMesa = QStringLiteral("7 - MESA 7");
        dialogos.aplazados = { QStringLiteral("100002") };
        entorno.windows().clear();
        t->cambiar_mesa();
        ASSERT_FALSE(textos().isEmpty());
        EXPECT_TRUE(textos().first().contains(QString::fromUtf8(c.mensaje))) << textos().first().toStdString();
        EXPECT_EQ(cabecera(100002)["Mesa"].toInt(), 8);
        EXPECT_EQ(cabecera(100002)["Aplazado"].toBool(), !c.elegidoCobrado);
        EXPECT_EQ(lineas(100002), QStringList { "1|BOCA|1|1" });
        if (c.pantallaAplazada)
            EXPECT_EQ(lineas(100001), QStringList { "1|CAFE|1|1,1" });
    }
}

// A merge deletes the ticket it brings: a parked ticket whose sale is an
// invoice (invoiced by hand while parked, or any mark naming its invoice)
// is refused in words that name the invoice, and both tickets stay whole.
TEST_F(TicketAplazados, IncluirNoBorraElTicketDeUnaFactura)
{
    const std::pair<const char*, int> marcas[] = { { "FacturaTicket", 7 }, { "VentaEnFactura", 8 } };
    for (const auto& [marca, factura] : marcas) {
        SCOPED_TRACE(marca);
        base->execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
        base->execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
        ticket_bd(100001, { { "Aplazado", true }, { "Mesa", 7 } }, { lin("CAFE", 1, 1.1) });
        ticket_bd(100002, { { "Aplazado", true }, { "Mesa", 8 }, { QString::fromLatin1(marca), factura } },
            { lin("BOCA", 1, 1) });
        const double stock_boca = stock("BOCA");
        auto t = con_linea();
        t->PrimeraVez = false;
        muestra(*t, 100001);
        t->comMesa = QStringLiteral("7 - MESA 7");
        dialogos.aplazados = { QStringLiteral("100002") };
        entorno.windows().clear();
        t->cambiar_mesa();
        EXPECT_EQ(textos(),
            QStringList { QStringLiteral("El ticket nº 100002 es la venta de la factura nº %1 y no se puede incluir en "
                                         "otro ticket. Elimine antes la factura desde Facturas de Venta.")
                              .arg(factura) });
        EXPECT_EQ(lineas(100002), QStringList { "1|BOCA|1|1" });
        EXPECT_EQ(cabecera(100002)["Mesa"].toInt(), 8);
        EXPECT_EQ(lineas(100001), QStringList { "1|CAFE|1|1,1" });
        EXPECT_EQ(stock("BOCA"), stock_boca);
    }
}

// ---------------------------------------------------------------- the ticket's table

TEST_F(TicketAplazados, MesaDesdeElTeclado)
{
    fila(QStringLiteral("Terminales"), { { "idTerminales", 5 }, { "Descripcion", "Terraza" } });
    fila(QStringLiteral("Mesas"), { { "Codigo", 12 }, { "Nombre", "MESA 12" } });
    const auto hora = [](int h) { return QDateTime(QDate(1899, 12, 30), QTime(h, 0)); };
    // Table 8: the newest is the latest time of the latest day.
    ticket_bd(100001, { { "Aplazado", true }, { "Hora", hora(13) } }, { lin("CAFE", 1, 1.1) });
    ticket_bd(100002, { { "Aplazado", true }, { "Hora", hora(14) } }, { lin("AGUA", 1, 1) });
    ticket_bd(100003, { { "Aplazado", true }, { "Hora", hora(23) }, { "Fecha", QDate(2026, 11, 30) } }, { lin("BOCA", 1, 1) });
    ticket_bd(100004, { { "Aplazado", true }, { "Mesa", 7 }, { "flag", "5" } }, { lin("MIN", 1, 1) });
    struct Caso {
        const char* tecleado;
        int mostrado; // 0: a new ticket
        const char* mesa;
        const char* mensaje;
    };
    const Caso casos[] = {
        { "8", 100002, "8 - MESA 8", nullptr },
        { "12", 0, "12 - MESA 12", nullptr },
        { "1", 0, "", "La mesa: 1 No existe" },
        { "5,5", 0, "", "La mesa: 5,5 No existe" },
        { "7", 0, "", "Este ticket ya se encuentra en uso en \r\n\r\nTerraza\r\n\r\nCierre el ticket para poder abrirlo aquí" },
        { "", -1, "", "Seleccione una Mesa" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tecleado);
        auto t = con_linea();
        t->comMesaItems << QStringLiteral("12 - MESA 12");
        t->comMesa.clear();
        t->etiNumero = QString::fromUtf8(c.tecleado);
        entorno.windows().clear();

        t->btnMesa_Click();

        EXPECT_EQ(textos(), c.mensaje ? QStringList { QString::fromUtf8(c.mensaje) } : QStringList {});
        EXPECT_TRUE(t->etiNumero.isEmpty());
        EXPECT_EQ(t->comMesa, QString::fromUtf8(c.mesa));
        if (c.mostrado > 0) {
            EXPECT_EQ(t->bdCampo[0], QString::number(c.mostrado));
            EXPECT_EQ(marca(c.mostrado), u"3");
            base->execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [flag] = '0' WHERE [Numero] = ?"), { c.mostrado });
        } else if (c.mostrado == 0) {
            EXPECT_TRUE(t->TicketNuevo);
        } else {
            EXPECT_EQ(t->gridArticulos.TextMatrix(1, 0), u"CAFE") << "the screen is left as it was";
        }
    }
    EXPECT_EQ(numeros().size(), 4) << "nothing stored on the way";
}

TEST_F(TicketAplazados, MesaElegidaFijaElNivelDePrecio)
{
    fila(QStringLiteral("Mesas"), { { "Codigo", 9 }, { "Nombre", "MESA 9" }, { "Precios", "Precios Mesa" }, { "Salon", 2 } });
    fila(QStringLiteral("Mesas"), { { "Codigo", 0 }, { "Nombre", "BARRA" }, { "alias", "Ventana" } });
    struct Caso {
        const char* item;
        int nivel;
        const char* boton;
        const char* informacion;
        const char* salon;
    };
    const Caso casos[] = {
        { "7 - MESA 7", 3, "PVP Terraza", "Mesa: MESA 7", "Salón: 0" },
        { "9 - MESA 9", 2, "PVP Mesa", "Mesa: MESA 9", "Salón: 2" },
        { "8 - MESA 8", 1, "PVP Barra", "Mesa: MESA 8", "Salón: 0" },
        { "0 - BARRA", 1, "PVP Barra", " Ventana", "Salón: 0" },
        { "99 - NINGUNA", 1, "PVP Barra", "Mesa: ", "Salón: " },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.item);
        auto t = con_linea();
        t->NivelPrecio = 5;
        t->PanelTicket[5] = QStringLiteral("Personas: 3");
        t->comMesa = QString::fromUtf8(c.item);
        const bool casillaNumero = t->bdCampo0Habilitado;
        t->comMesa_Click();
        EXPECT_EQ(t->NivelPrecio, c.nivel);
        EXPECT_TRUE(t->NivelPrecioFijado);
        EXPECT_EQ(t->btnPreciosCaption, QString::fromUtf8(c.boton));
        EXPECT_EQ(t->etiImportes[20], QString::fromUtf8(c.informacion));
        EXPECT_EQ(t->PanelTicket[9], QString::fromUtf8(c.salon));
        EXPECT_EQ(t->PanelTicket[8], QStringLiteral("Mesa: ") + QString::number(extrae_codigo_texto(t->comMesa)));
        EXPECT_EQ(t->PanelTicket[5], u"Personas: 3");
        EXPECT_FALSE(t->TicketModificado) << "a new ticket is not marked changed";
        EXPECT_EQ(t->bdCampo0Habilitado, casillaNumero);
    }

    // A stored, unchanged ticket becomes changed.
    ticket_bd(100001, { { "Aplazado", true } }, { lin("CAFE", 1, 1.1) });
    auto t = pantalla();
    muestra(*t, 100001);
    ASSERT_FALSE(t->TicketModificado);
    t->PanelTicket[5] = QStringLiteral("Personas: ");
    t->comMesa = QStringLiteral("7 - MESA 7");
    t->comMesa_Click();
    EXPECT_TRUE(t->TicketModificado);
    EXPECT_FALSE(t->bdCampo0Habilitado);
    EXPECT_TRUE(t->btnTerminarHabilitado);
    EXPECT_EQ(t->PanelTicket[5], u"Personas: 0");
}

// ---------------------------------------------------------------- command buttons

TEST_F(TicketAplazados, ReservasYDividir)
{
    auto vacio = pantalla();
    vacio->nuevo_ticket(false);
    entorno.windows().clear();
    vacio->btnReservas_Click();
    EXPECT_TRUE(textos().isEmpty()) << "an empty ticket is not parked on the way";
    EXPECT_EQ(dialogos.pedidos, QStringList { "reservas" });

    auto t = con_linea();
    entorno.windows().clear();
    entorno.windows().answerMessage(MsgResult::No);
    t->btnReservas_Click();
    EXPECT_EQ(textos(), QStringList { "¿Aplazar el ticket?" });
    EXPECT_EQ(dialogos.pedidos.last(), u"reservas") << "opened after a No too";

    entorno.windows().clear();
    t->btnDividir_Click();
    EXPECT_EQ(textos(), QStringList { "Solo se pueden dividir tickets aplazados." });

    ticket_bd(100005, { { "Aplazado", true } }, { lin("CAFE", 1, 1.1), lin("AGUA", 1, 1) });
    t->PrimeraVez = false;
    ASSERT_TRUE(t->abre_ticket_reservado(100005));
    dialogos.al_dividir = [&](const QString&) {
        base->execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta] WHERE [Numero] = 100005 AND [Linea] = 2"));
    };
    t->btnDividir_Click();
    EXPECT_EQ(dialogos.pedidos.last(), u"dividir 100005");
    EXPECT_EQ(referencias_de(*t), QStringList { "CAFE" }) << "shown again as the split left it";
}

TEST_F(TicketAplazados, NuevoGuardaElAplazadoYCancelarNo)
{
    ticket_bd(100001, { { "Aplazado", true } }, { lin("CAFE", 1, 1.1) });
    estado().UsuarioActual = QStringLiteral("JEFE");
    auto t = pantalla();
    t->PrimeraVez = false;
    ASSERT_TRUE(t->abre_ticket_reservado(100001));
    pon_linea(*t, 2, QStringLiteral("AGUA"), QStringLiteral("1"), QStringLiteral("1"));
    t->btnCancelar_Click();
    EXPECT_EQ(lineas(100001), QStringList { "1|CAFE|1|1,1" });

    ASSERT_TRUE(t->abre_ticket_reservado(100001));
    pon_linea(*t, 2, QStringLiteral("AGUA"), QStringLiteral("1"), QStringLiteral("1"));
    carpeta.añade_usuario(QStringLiteral("SINNUEVO"), {}, {}, { "C63" });
    estado().UsuarioActual = QStringLiteral("SINNUEVO");
    t->btnNuevo_Click();
    EXPECT_EQ(lineas(100001), (QStringList { "1|CAFE|1|1,1", "2|AGUA|1|1" })) << "stored before the right refuses";
    EXPECT_FALSE(t->TicketNuevo);
}

// "Buscar" shows the ticket found in place of the one on screen: a new
// ticket with a line is stored first, parked under its own number, and a
// reopened parked ticket's line rung since is stored on it.
TEST_F(TicketAplazados, BuscarGuardaAntesElTicketEnPantalla)
{
    ticket_bd(100001, { { "Aplazado", true } }, { lin("BOCA", 1, 1) });
    auto t = con_linea();
    const int nuevo = t->bdCampo[0].toInt();
    ASSERT_NE(nuevo, 100001);
    buscador.respuesta = QStringLiteral("100001");
    t->buscar_ticket();
    EXPECT_EQ(t->bdCampo[0], u"100001");
    EXPECT_EQ(lineas(nuevo), QStringList { "1|CAFE|1|1,1" });
    EXPECT_TRUE(cabecera(nuevo)["Aplazado"].toBool());

    pon_linea(*t, 2, QStringLiteral("AGUA"), QStringLiteral("1"), QStringLiteral("1"));
    buscador.respuesta = QString::number(nuevo);
    t->buscar_ticket();
    EXPECT_EQ(t->bdCampo[0], QString::number(nuevo));
    EXPECT_EQ(lineas(100001), (QStringList { "1|BOCA|1|1", "2|AGUA|1|1" }));
    EXPECT_EQ(numeros().size(), 2) << "nothing stored twice";
}

TEST_F(TicketAplazados, MesaDesdeElComedor)
{
    fila(QStringLiteral("Terminales"), { { "idTerminales", 5 }, { "Descripcion", "Terraza" } });
    ticket_bd(100001, { { "Aplazado", true }, { "Fecha", QDate(2026, 11, 30) } }, { lin("CAFE", 1, 1.1) });
    ticket_bd(100002, { { "Aplazado", true } }, { lin("AGUA", 1, 1) }); // the later date
    ticket_bd(100003, { { "Aplazado", true }, { "Mesa", 7 }, { "flag", "5" } }, { lin("MIN", 1, 1) });
    struct Caso {
        std::optional<QString> tocada;
        int mostrado; // 0: a new ticket; -1: the screen keeps its own
        const char* mesa;
        const char* marca; // of the parked ticket afterwards
        bool enUso;
    };
    const Caso casos[] = {
        { QStringLiteral("8"), 100002, "8 - MESA 8", "3", false },
        { QStringLiteral("8"), 100002, "8 - MESA 8", "3", false }, // its own mark: no message
        { QStringLiteral("7"), 0, "", "5", true },
        { QStringLiteral("12"), 0, "", nullptr, false }, // not in the list
        { std::nullopt, -1, "", nullptr, false },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tocada.value_or(QStringLiteral("-")).toStdString());
        auto t = con_linea();
        t->comMesa.clear();
        t->FrmCambioVisible = true;
        dialogos.mesas = { c.tocada };
        entorno.windows().clear();
        t->btnMuestraSala_Click();
        EXPECT_FALSE(t->FrmCambioVisible);
        EXPECT_EQ(textos().size(), c.enUso ? 1 : 0);
        EXPECT_EQ(t->comMesa, QString::fromUtf8(c.mesa));
        if (c.mostrado > 0)
            EXPECT_EQ(t->bdCampo[0], QString::number(c.mostrado));
        else if (c.mostrado == 0)
            EXPECT_TRUE(t->TicketNuevo);
        else
            EXPECT_EQ(t->gridArticulos.TextMatrix(1, 0), u"CAFE");
        if (c.marca)
            EXPECT_EQ(marca(c.mostrado > 0 ? c.mostrado : 100003), QString::fromUtf8(c.marca));
    }
    EXPECT_EQ(marca(100001), u"0");

    // "Sala" parks a ticket with a total first; the command-bar button does not.
    ajuste(QStringLiteral("NoMostrarMensajesAplazados"), QStringLiteral("Si"));
    auto t = con_linea();
    dialogos.mesas = { std::nullopt, std::nullopt };
    t->btnMuestraSala_Click();
    EXPECT_EQ(numeros().size(), 3);
    t->btnComedor_Click();
    EXPECT_EQ(numeros().size(), 4);
}
