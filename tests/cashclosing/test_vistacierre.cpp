// The closing view of a till over a company file: ticket rows and figures,
// the six movement sections, the opening balance, the Total and the checks
// that decide whether the till may be closed, and a stored closing.
#include "cashclosing/vistacierre.h"
#include "core/formato.h"
#include "platform/db/database.h"
#include "platform/error.h"
#include "tests/cashclosing/casos_dos_monedas.h"
#include "tests/cashclosing/empresa_cierre.h"

#include <gtest/gtest.h>

using namespace vq;
using namespace vq::caja;

namespace {

Currency importe_de(const char* t) { return Currency::fromDouble(QString::fromLatin1(t).toDouble()); }

// Fixture of the view tests: they write tickets and movements to the company file, call vista()
// and compare the rows, labels and figures it returns. The opening balance of till 1 is 100, which
// the expected totals include.
class VistaCierreCaja : public test::EmpresaCierre {
protected:
    // The till is set to 1 whatever the caller put in e, so a row that must be left out is given
    // till 2. e is a copy, and the caller's own input keeps its values.
    VistaCierre vista(EntradaVistaCierre e = {})
    {
        e.caja = 1;
        return muestra_cierre_caja(e);
    }
    // Columns used below: 0 the kind of row, 1 the form of payment, 2 the number, 3 the date, 4
    // the amount, 5 the description and 7 to 11 the tax bases.
    static QStringList celdas(const FilaCierre& f, std::initializer_list<int> columnas)
    {
        QStringList l;
        for (int i : columnas)
            l << f.celdas[size_t(i)];
        return l;
    }
};

TEST_F(VistaCierreCaja, CasosDeTicket)
{
    struct Caso {
        const char* nombre;
        double precio;
        QVariantMap cabecera;
        std::vector<QStringList> filas; // Forma de Pago, Importe
        const char* efectivo;
        const char* tarjeta;
        const char* pendientes;
        int num_efectivo;
        int num_tarjeta;
    };
    const QString E = QStringLiteral("Entrega");
    const QString F = QStringLiteral("Forma de Pago");
    const QString F1 = QStringLiteral("FormaPago1");
    const QString F2 = QStringLiteral("FormaPago2");
    const QString E2 = QStringLiteral("Entrega2");
    const QString F3 = QStringLiteral("FormaPago3");
    const QString E3 = QStringLiteral("Entrega3");
    // Of 20 handed over for 12.50 only 12.50 counts, the rest being change, but with Cuenta set
    // the whole 20 does. Efectivo is compared with its capital, so "efectivo" adds to the cards.
    // With three forms the cash is what the other two leave: 50 - 10 - 15 = 25. Null fields give a
    // row with no form and 0,00, which still counts as one card payment.
    const std::vector<Caso> casos = {
        { "cambio devuelto", 12.5, { { E, 20 } }, { { "Efectivo", "12,50" } }, "12.5", "0", "0", 1, 0 },
        { "a cuenta", 12.5, { { E, 20 }, { QStringLiteral("Cuenta"), true } }, { { "Efectivo", "20,00" } }, "20", "0",
            "0", 1, 0 },
        { "minusculas es tarjeta", 12.5, { { F, QStringLiteral("efectivo") } }, { { "efectivo", "12,50" } }, "0",
            "12.5", "0", 0, 1 },
        { "facturado", 12.5, { { F, QStringLiteral("Facturado") }, { E, 0 } }, { { "Pendiente", "12,50" } }, "0", "0",
            "12.5", 0, 0 },
        { "dos formas", 50,
            { { F1, QStringLiteral("Efectivo") }, { F2, QStringLiteral("Visa") }, { E, 30 }, { E2, 20 } },
            { { "Efectivo", "30,00" }, { "Visa", "20,00" } }, "30", "20", "0", 1, 1 },
        { "dos en efectivo", 50,
            { { F1, QStringLiteral("Efectivo") }, { F2, QStringLiteral("Efectivo") }, { E, 30 }, { E2, 20 } },
            { { "Efectivo", "30,00" }, { "Efectivo", "20,00" } }, "50", "0", "0", 2, 0 },
        { "tres formas", 50,
            { { F1, QStringLiteral("Efectivo") }, { F2, QStringLiteral("Visa") }, { E2, 10 },
                { F3, QStringLiteral("Amex") }, { E3, 15 } },
            { { "Efectivo", "25,00" }, { "Visa", "10,00" }, { "Amex", "15,00" } }, "25", "25", "0", 1, 2 },
        { "nulos", 8, { { F, QVariant() }, { E, QVariant() }, { QStringLiteral("Personas"), QVariant() } },
            { { "", "0,00" } }, "0", "0", "0", 0, 1 },
    };
    int numero = 100001;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // Header and lines are both emptied so that the view holds this case's ticket alone. The
        // number goes up each time, so a row left from the case before would show.
        base_empresa_abierta().execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
        base_empresa_abierta().execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
        ticket(++numero, k.precio, k.cabecera);
        const VistaCierre v = vista();
        ASSERT_EQ(v.filas.size(), k.filas.size());
        // A ticket paid in several forms gives one row per form, and each repeats the ticket's
        // kind, number and date.
        for (size_t i = 0; i < k.filas.size(); ++i) {
            EXPECT_EQ(celdas(v.filas[i], { 1, 4 }), k.filas[i]);
            EXPECT_EQ(v.filas[i].celdas[0], kFilaTicket);
            EXPECT_EQ(v.filas[i].celdas[2], QString::number(numero));
            EXPECT_EQ(v.filas[i].celdas[3], QStringLiteral("10-03-2024"));
        }
        const FigurasCierre& f = v.figuras;
        EXPECT_EQ(f.suma_efectivo, importe_de(k.efectivo));
        EXPECT_EQ(f.suma_tarjeta, importe_de(k.tarjeta));
        EXPECT_EQ(f.suma_pendientes, importe_de(k.pendientes));
        // The counts are of payments, not of tickets: the case "dos en efectivo" has one ticket
        // and counts 2.
        EXPECT_EQ(f.num_efectivo, k.num_efectivo);
        EXPECT_EQ(f.num_tarjeta, k.num_tarjeta);
    }
}

// A ticket kept in the other currency counts in the main one: what was
// handed over is converted before it meets the total and the sums.
TEST_F(VistaCierreCaja, TicketsDeLaOtraMoneda)
{
    int numero = 100001;
    for (const test::CasoDosMonedas& k : test::casos_dos_monedas()) {
        SCOPED_TRACE(k.nombre);
        base_empresa_abierta().execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
        base_empresa_abierta().execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
        test::pon_moneda_principal(k);
        QVariantMap cabecera = k.cabecera;
        cabecera.insert(QStringLiteral("Moneda"), k.moneda);
        ticket(++numero, k.precio, cabecera);
        const VistaCierre v = vista();
        ASSERT_EQ(v.filas.size(), k.filas.size());
        for (size_t i = 0; i < k.filas.size(); ++i)
            EXPECT_EQ(celdas(v.filas[i], { 1, 4 }), k.filas[i]);
        EXPECT_EQ(v.figuras.suma_efectivo, importe_de(k.efectivo));
        EXPECT_EQ(v.figuras.suma_tarjeta, importe_de(k.tarjeta));
        EXPECT_EQ(v.etiNombre.at(15),
            formatea_valor(QVariant::fromValue(importe_de(k.efectivo) + importe_de(k.tarjeta)), k.principal));
    }
}

// The Total and the sums are the sums of the rows shown, in the main
// currency's decimals, whatever the document-total decimals are (2 here, also
// under pesetas): two tickets of 1,50 euros in cash are 249,58 pesetas each,
// shown as 250, so the cash is 500 and not 499 and the Total (with 100 in the
// drawer at the start) 600; two of 250 pesetas are 1,5025 euros each, shown
// as 1,50, so 3,00 and not 3,01.
TEST_F(VistaCierreCaja, ElTotalEsLaSumaDeSusFilas)
{
    struct Caso {
        const char* nombre;
        int principal, moneda;
        double precio;
        const char* fila;
        const char* efectivo;
        const char* total;
    };
    const Caso casos[] = {
        { "euros en pesetas", 1, 2, 1.5, "250", "500", "600" },
        { "pesetas en euros", 2, 1, 250, "1,50", "3,00", "103,00" },
        { "solo pesetas", 1, 1, 250, "250", "500", "600" },
        { "solo euros", 2, 2, 1.5, "1,50", "3,00", "103,00" },
    };
    estado().DecimalesTotal = 2;
    int numero = 100001;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        base_empresa_abierta().execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
        base_empresa_abierta().execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
        estado().MonedaPrincipal = int16_t(k.principal);
        // One in cash and one by card: the Total takes the card sum out again.
        ticket(++numero, k.precio, { { "Moneda", k.moneda } });
        ticket(++numero, k.precio, { { "Moneda", k.moneda }, { "Forma de Pago", QStringLiteral("Visa") } });
        ticket(++numero, k.precio, { { "Moneda", k.moneda } });
        const VistaCierre v = vista();
        ASSERT_EQ(v.filas.size(), 3u);
        for (const FilaCierre& f : v.filas)
            EXPECT_EQ(f.celdas[4], QString::fromLatin1(k.fila));
        // Label 2 is the cash and label 11 the Total. The Visa ticket has its row but adds to
        // neither: under pesetas, 250 + 250 = 500 and 100 + 500 = 600.
        EXPECT_EQ(v.etiNombre.at(2), QString::fromLatin1(k.efectivo));
        EXPECT_EQ(v.etiNombre.at(11), QString::fromLatin1(k.total));
        EXPECT_EQ(formatea_valor(QVariant::fromValue(v.figuras.total), k.principal), QString::fromLatin1(k.total));
        // Compared as Currency, so a fraction hidden by the formatting would fail here: two
        // tickets of 1.5025 would add up to 3.005 and not 3.
        EXPECT_EQ(v.figuras.total, v.figuras.saldo_inicial + v.figuras.suma_efectivo);
    }
}

TEST_F(VistaCierreCaja, DescripcionesYBases)
{
    ticket(100001, 11, { { QStringLiteral("Forma de Pago"), QStringLiteral("Facturado") }, { QStringLiteral("Aplazado"), true } });
    // The last argument is the tax rate, here 4 %. The tickets without one are at 10 %, as the
    // base of the third shows (22 / 1.10 = 20).
    ticket(100002, 12.5, { { QStringLiteral("Personas"), 4 } }, 4);
    ticket(100003, 22, { { QStringLiteral("FormaPago1"), QStringLiteral("Efectivo") },
                           { QStringLiteral("FormaPago2"), QStringLiteral("Visa") }, { QStringLiteral("Entrega2"), 11 },
                           { QStringLiteral("Camarero"), 99 } });
    const VistaCierre v = vista();
    ASSERT_EQ(v.filas.size(), 4u);
    // The pending mark first, then the parked mark; unknown waiters leave the name empty.
    EXPECT_EQ(v.filas[0].celdas[5], QStringLiteral("PENDIENTE. APLAZADO. Hora: 13:05:09. Personas: 2. Camarero: Ana"));
    EXPECT_EQ(v.filas[1].celdas[5], QStringLiteral("Hora: 13:05:09. Personas: 4. Camarero: Ana"));
    EXPECT_EQ(v.filas[2].celdas[5], QStringLiteral("Hora: 13:05:09. Personas: 2. Camarero: "));
    // Only the first row of a split ticket carries the description.
    EXPECT_EQ(v.filas[3].celdas[5], QString());
    // One method: the closing's bases as plain numbers (12.5 / 1.04); in parts: money text on every row.
    EXPECT_EQ(celdas(v.filas[1], { 7, 8, 9, 10, 11 }),
        QStringList({ "0", "12,02", "0", "0", "0" }));
    // Both rows carry the base of the whole ticket, 22 / 1.10 = 20,00, and not that of the 11 paid
    // in each form.
    EXPECT_EQ(celdas(v.filas[2], { 7, 8, 9, 10, 11 }), QStringList({ "0,00", "0,00", "20,00", "0,00", "0,00" }));
    EXPECT_EQ(celdas(v.filas[3], { 7, 8, 9, 10, 11 }), celdas(v.filas[2], { 7, 8, 9, 10, 11 }));
    EXPECT_EQ(v.etiNombre.at(12), QStringLiteral("6")); // the parked ticket's diners wait for its closing
}

TEST_F(VistaCierreCaja, EtiquetasDeTicketsYNumerosDeUnaCorridaAnterior)
{
    // The tickets are added out of order, and the list of numbers must come back ascending. 100003
    // is by card and lies between the cash tickets 100002 and 100004, so each form needs its own
    // range of numbers.
    ticket(100004, 3);
    ticket(100002, 2);
    ticket(100003, 5, { { QStringLiteral("Forma de Pago"), QStringLiteral("Visa") } });
    const VistaCierre v = vista();
    EXPECT_EQ(v.etiNombre.at(2), QStringLiteral("5,00"));
    EXPECT_EQ(v.etiNombre.at(3), QStringLiteral("5,00"));
    EXPECT_EQ(v.etiNombre.at(15), QStringLiteral("10,00"));
    EXPECT_EQ(v.etiCampo.at(2), QStringLiteral("2 F Simp Efectivo:"));
    EXPECT_EQ(v.etiCampo.at(3), QStringLiteral("1 F Simp Tarjeta:"));
    EXPECT_EQ(v.etiNombre.at(80), QStringLiteral("2"));
    EXPECT_EQ(v.etiNombre.at(82), QStringLiteral("100002"));
    EXPECT_EQ(v.etiNombre.at(83), QStringLiteral("100004"));
    EXPECT_EQ(v.etiNombre.at(84), QStringLiteral("100003"));
    EXPECT_EQ(v.figuras.tickets, (std::vector<int32_t> { 100002, 100003, 100004 }));

    // Without card tickets the card range is cleared, not left from before.
    base_empresa_abierta().execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta] WHERE [Numero]=100003"));
    const VistaCierre w = vista();
    // at() throws for a label that is not in the map, so the card labels must be present and
    // empty. A label left out of the map would keep its earlier text.
    EXPECT_EQ(w.etiNombre.at(84), QString());
    EXPECT_EQ(w.etiNombre.at(85), QString());
    EXPECT_FALSE(w.figuras.ticket_inicial_tarjeta);
}

TEST_F(VistaCierreCaja, PeriodoAbiertoEsLoQueElCierreSella)
{
    // Dated a year before the shift and never closed: it is counted now,
    // as the storing of the closing will stamp it.
    ticket(100001, 4, { { QStringLiteral("Fecha"), QDate(2023, 3, 10) } });
    // The ticket with Facturado set and the one of till 2 give no row at all. The parked one gives
    // a row but goes to its own list and sum.
    ticket(100002, 6, { { QStringLiteral("Facturado"), true } });
    ticket(100003, 7, { { QStringLiteral("Caja"), 2 } });
    ticket(100004, 9, { { QStringLiteral("Aplazado"), true }, { QStringLiteral("Personas"), 5 } });
    const VistaCierre v = vista();
    ASSERT_EQ(v.filas.size(), 2u);
    const FigurasCierre& f = v.figuras;
    EXPECT_EQ(f.tickets, std::vector<int32_t> { 100001 });
    EXPECT_EQ(f.tickets_aplazados, std::vector<int32_t> { 100004 });
    EXPECT_EQ(f.suma_efectivo, importe_de("4"));
    EXPECT_EQ(f.num_efectivo, 1);
    // 2 and not 7: the five diners of the parked ticket are left out, just as its number is left
    // out of the cash range.
    EXPECT_EQ(f.personas, 2);
    EXPECT_EQ(f.ticket_final_efectivo, 100001);
    EXPECT_EQ(f.suma_aplazados, importe_de("9"));
    EXPECT_TRUE(f.hay_aplazados);
    EXPECT_EQ(v.etiNombre.at(13), QStringLiteral("9,00"));
    EXPECT_TRUE(v.filas[1].celdas[5].startsWith(QStringLiteral("APLAZADO. ")));
    EXPECT_EQ(v.filas[1].celdas[4], QStringLiteral("9,00")); // listed with its amount
}

TEST_F(VistaCierreCaja, SinTicketsSeRehusa)
{
    // An income alone is not enough: without a ticket the view stops before it reads the
    // movements, so these 50 add to nothing.
    movimiento_caja(QStringLiteral("Ingresos"), QStringLiteral("Numero Ingreso"), 1, 50);
    const VistaCierre v = vista();
    EXPECT_TRUE(v.filas.empty());
    ASSERT_EQ(v.mensajes.size(), 1u);
    EXPECT_EQ(v.mensajes[0].texto, QStringLiteral("No existe ningún ticket pendiente.\nImposible hacer cierre de caja."));
    EXPECT_EQ(v.mensajes[0].icono, MsgIcon::Information);
    EXPECT_TRUE(v.mensajes[0].titulo_ventana);
    EXPECT_FALSE(v.cierre_habilitado);
    EXPECT_FALSE(v.impresion_habilitada);
    EXPECT_EQ(v.etiNombre.at(2), QStringLiteral("0,00"));
    EXPECT_EQ(v.etiCampo.at(2), QStringLiteral("0 F Simp Efectivo:"));
    EXPECT_FALSE(v.etiNombre.count(5)); // the movement labels keep what they showed
    EXPECT_FALSE(v.figuras.movimientos_leidos);
}

TEST_F(VistaCierreCaja, SeisSeccionesDeMovimientos)
{
    // One open ticket is needed, or the view would be refused before it reached the movements.
    ticket(100001, 10);
    carpeta.añade_fila(QStringLiteral("Clientes"), { { QStringLiteral("Codigo"), 8 }, { QStringLiteral("Razon Social"), QStringLiteral("Bodegas Sur") } });
    carpeta.añade_fila(QStringLiteral("Proveedores"), { { QStringLiteral("Codigo"), 4 }, { QStringLiteral("Razon Social"), QStringLiteral("Hielos") } });
    const QString pagado = QStringLiteral("Pagado");
    const QString V = QStringLiteral("Vencimiento");
    const QDate dia(2024, 3, 11);
    // Receipt 2 is written before receipt 1, yet the rows are expected in order of number.
    movimiento_caja(QStringLiteral("Recibos de Clientes"), QStringLiteral("Numero Recibo"), 2, 30,
        { { QStringLiteral("Estado"), pagado }, { QStringLiteral("Cliente"), 8 }, { V, dia } });
    // Client 9 does not exist, which the description has to say, and 5.555 rounds to 5,56.
    movimiento_caja(QStringLiteral("Recibos de Clientes"), QStringLiteral("Numero Recibo"), 1, 5.555,
        { { QStringLiteral("Estado"), pagado }, { QStringLiteral("Cliente"), 9 }, { V, dia } });
    // Receipts 3, 4 and 5 must be left out: one is not paid, one belongs to till 2 and one is
    // already stamped with closing 3. Their 99 would stand out in the sum.
    movimiento_caja(QStringLiteral("Recibos de Clientes"), QStringLiteral("Numero Recibo"), 3, 99,
        { { QStringLiteral("Estado"), QStringLiteral("Pendiente") }, { QStringLiteral("Cliente"), 8 } });
    movimiento_caja(QStringLiteral("Recibos de Clientes"), QStringLiteral("Numero Recibo"), 4, 99,
        { { QStringLiteral("Estado"), pagado }, { QStringLiteral("Caja"), 2 } });
    movimiento_caja(QStringLiteral("Recibos de Clientes"), QStringLiteral("Numero Recibo"), 5, 99,
        { { QStringLiteral("Estado"), pagado }, { QStringLiteral("Historico"), 3 } });
    // A receipt kept in pesetas counts in euros: 100 pesetas (whole) are 0,60.
    movimiento_caja(QStringLiteral("Recibos de Clientes"), QStringLiteral("Numero Recibo"), 6, 100.4,
        { { QStringLiteral("Estado"), pagado }, { QStringLiteral("Cliente"), 8 }, { QStringLiteral("Moneda"), 1 } });
    movimiento_caja(QStringLiteral("Ingresos"), QStringLiteral("Numero Ingreso"), 1, 20,
        { { QStringLiteral("Causante"), QStringLiteral("Fondo") }, { QStringLiteral("Fecha"), dia } });
    movimiento_caja(QStringLiteral("Pagos a Proveedores"), QStringLiteral("Numero Pago"), 1, 12, { { QStringLiteral("Estado"), pagado }, { QStringLiteral("Proveedor"), 4 } });
    movimiento_caja(QStringLiteral("Pagos a Representantes"), QStringLiteral("Numero Pago"), 1, 3, { { QStringLiteral("Estado"), pagado } });
    for (int i = 1; i <= 3; ++i)
        movimiento_caja(QStringLiteral("Pagos a Camareros"), QStringLiteral("Numero Pago"), i, 1, { { QStringLiteral("Estado"), pagado }, { QStringLiteral("Camarero"), 3 } });
    movimiento_caja(QStringLiteral("Gastos"), QStringLiteral("Numero Gasto"), 1, 7.5);

    const VistaCierre v = vista();
    // The receipts add up to 5.56 + 30 + 0.60 = 36.16, each rounded before it is added. The
    // captions count rows, so three payments to the same waiter read "3 Pagos Dep.:".
    const std::vector<std::pair<int, QStringList>> etiquetas = {
        { 4, { "36,16", "3 Recibos Clientes:" } },
        { 5, { "20,00", "1 Ingresos:" } },
        { 6, { "12,00", "1 Pagos Prov.:" } },
        { 7, { "3,00", "1 Pagos Repr.:" } },
        { 8, { "3,00", "3 Pagos Dep.:" } },
        { 9, { "7,50", "1 Gastos:" } },
    };
    for (const auto& [i, textos] : etiquetas)
        EXPECT_EQ(QStringList({ v.etiNombre.at(i), v.etiCampo.at(i) }), textos) << i;
    // One ticket, three receipts, an income, a payment to a supplier, one to a representative,
    // three to waiters and an expense make 11, in that order.
    ASSERT_EQ(v.filas.size(), 11u);
    EXPECT_EQ(celdas(v.filas[1], { 0, 1, 2, 3, 4, 5 }),
        QStringList({ "Recibo de Cliente", "", "1", "11-03-2024", "5,56", "Cliente: 9 -  ¡¡ NO EXISTE !! " }));
    EXPECT_EQ(v.filas[2].celdas[5], QStringLiteral("Cliente: 8 - Bodegas Sur"));
    EXPECT_EQ(v.filas[3].celdas[4], QStringLiteral("0,60"));
    EXPECT_EQ(celdas(v.filas[4], { 0, 5 }), QStringList({ "Ingreso", "Causante: Fondo" }));
    EXPECT_EQ(celdas(v.filas[5], { 0, 5 }), QStringList({ "Pago a Proveedor", "Prov.: 4 - Hielos" }));
    EXPECT_EQ(v.filas[6].celdas[0], QStringLiteral("Pago a Representante"));
    EXPECT_EQ(celdas(v.filas[7], { 0, 5 }), QStringList({ "Pago a Camarero", "Cam.: 3 - Ana" }));
    EXPECT_EQ(v.filas[10].celdas[0], QStringLiteral("Gasto"));
    EXPECT_EQ(v.figuras.movimientos[0], (std::vector<int32_t> { 1, 2, 6 }));
    // 100 opening + 10 cash + 36.16 + 20 - 12 - 3 - 3 - 7.50
    EXPECT_EQ(v.figuras.total, importe_de("140.66"));
    EXPECT_EQ(v.etiNombre.at(10), QStringLiteral("100,00"));
    EXPECT_EQ(v.etiNombre.at(11), QStringLiteral("140,66"));
    EXPECT_TRUE(v.cierre_habilitado);
    EXPECT_TRUE(v.impresion_habilitada);
}

// With two currencies a label such as "10,00 (1.664 Pesetas)" no longer reads as a number, so the
// Total has to come from the figures: 100 + 10 in cash + 20 by card, less the 20 again, gives 110.
TEST_F(VistaCierreCaja, ElTotalRestaLaTarjetaTambienEnDosMonedas)
{
    estado().MonedaDual = true;
    ticket(100001, 10);
    ticket(100002, 20, { { QStringLiteral("Forma de Pago"), QStringLiteral("Visa") } });
    EntradaVistaCierre e;
    e.dual = true;
    const VistaCierre v = vista(e);
    // 10 x 166.386 = 1663.86, shown as 1.664 whole pesetas; label 15, cash and card together,
    // stays in one currency.
    EXPECT_EQ(v.etiNombre.at(2), QStringLiteral("10,00 (1.664 Pesetas)"));
    EXPECT_EQ(v.etiNombre.at(15), QStringLiteral("30,00"));
    // The figures a closing stores are numbers, whatever the labels show.
    EXPECT_EQ(v.figuras.suma_efectivo, importe_de("10"));
    EXPECT_EQ(v.figuras.total, importe_de("110"));
    EXPECT_EQ(v.filas[1].celdas[4], QStringLiteral("20,00 (3.328 Pesetas)"));
}

TEST_F(VistaCierreCaja, MatrizDeComprobaciones)
{
    // JEFE holds the right C151, which shows the sums even when MostrarDatosCierre is "No"; CAJA
    // does not. A user who sees the sums is not asked for a count.
    carpeta.añade_usuario(QStringLiteral("JEFE"), QStringLiteral("Jefe"), {}, { QStringLiteral("C151") });
    carpeta.añade_usuario(QStringLiteral("CAJA"), QStringLiteral("Caja"));
    // The opening 100 and this 50.50 make 150.50, the amount the count must match.
    ticket(100001, 50.5);
    const QString kCuadre = QStringLiteral("Dinero en caja distinto al contabilizado revisar cierre o caja!!!");
    const QString kAplazados = QStringLiteral("Imposible Cerrar Caja con Tickets Aplazados");
    struct Caso {
        const char* mostrar;
        const char* usuario;
        const char* obliga;
        const char* impedir;
        bool aplazado;
        const char* contado;
        bool habilitado;
        QString mensaje;
        bool total_visible;
    };
    // The count is asked for when the sums are hidden and ObligaCuadreCaja is "Si", and it has to
    // be the text "150,50"; "150,5" is refused. It is tested before the parked tickets, so a wrong
    // count gives only its own message. ImpedirCierresAplazados works with "Si" but not with "si".
    // The Total becomes visible in one case alone: the count was asked for, it matched, and no
    // parked ticket stopped the closing.
    const Caso casos[] = {
        { "", "CAJA", "Si", "Si", false, "", true, {}, false }, // never set: visible, no count asked
        { "No", "JEFE", "Si", "", false, "1", true, {}, false }, // the right shows the sums
        { "No", "CAJA", "Si", "", false, "150,5", false, kCuadre, false },
        { "No", "CAJA", "Si", "", false, "Introduzca importe caja", false, kCuadre, false },
        { "No", "CAJA", "Si", "", false, "150,50", true, {}, true },
        { "No", "CAJA", "Si", "Si", true, "150,50", false, kAplazados, false },
        { "No", "CAJA", "Si", "Si", true, "1", false, kCuadre, false }, // the parked test is not made
        { "No", "CAJA", "", "", false, "1", true, {}, false },
        { "No", "CAJA", "", "Si", true, "", false, kAplazados, false },
        { "", "CAJA", "", "Si", true, "", false, kAplazados, false },
        { "", "CAJA", "", "si", true, "", true, {}, false },
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.mostrar) + "/" + k.usuario + "/" + k.obliga + "/" + k.impedir + "/" + k.contado);
        settings().save(QStringLiteral("OpcionesTPV"), QStringLiteral("MostrarDatosCierre"), QString::fromLatin1(k.mostrar));
        settings().save(QStringLiteral("OpcionesTPV"), QStringLiteral("ObligaCuadreCaja"), QString::fromLatin1(k.obliga));
        settings().save(QStringLiteral("OpcionesTPV"), QStringLiteral("ImpedirCierresAplazados"), QString::fromLatin1(k.impedir));
        estado().UsuarioActual = QString::fromLatin1(k.usuario);
        // Ticket 100001 stays for all the cases; only the parked one is removed and added again.
        // Its 1 euro is not in the Total, so the right count is 150,50 with or without it.
        base_empresa_abierta().execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta] WHERE [Numero]=100002"));
        base_empresa_abierta().execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta] WHERE [Numero]=100002"));
        if (k.aplazado)
            ticket(100002, 1, { { QStringLiteral("Aplazado"), true } });
        EntradaVistaCierre e;
        e.importe_caja = QString::fromUtf8(k.contado);
        const VistaCierre v = vista(e);
        EXPECT_EQ(v.cierre_habilitado, k.habilitado);
        ASSERT_EQ(v.mensajes.size(), k.mensaje.isEmpty() ? 0u : 1u);
        if (!k.mensaje.isEmpty()) {
            EXPECT_EQ(v.mensajes[0].texto, k.mensaje);
            EXPECT_EQ(v.mensajes[0].icono, MsgIcon::None);
            EXPECT_FALSE(v.mensajes[0].titulo_ventana);
        }
        EXPECT_EQ(v.total_visible, k.total_visible);

        // "Mostrar Cierres Facturados" ticked: no check, both buttons off.
        e.facturado = true;
        e.franja_fecha = true;
        e.fecha1 = QStringLiteral("01-03-2024");
        e.fecha2 = QStringLiteral("10-03-2024");
        // This view reuses the settings and the count of the case, so a refusal made above must be
        // gone.
        const VistaCierre f = vista(e);
        EXPECT_FALSE(f.cierre_habilitado);
        EXPECT_TRUE(f.mensajes.empty());
        EXPECT_EQ(f.txtFecha, QStringLiteral("01-03-2024 / 10-03-2024"));
    }
}

TEST_F(VistaCierreCaja, CierreGuardado)
{
    // The stored Total, 123.456789, is far from the 58.50 that the rows of closing 7 give, so the
    // label tells whether the view recomputed it or took it from the record.
    carpeta.añade_fila(QStringLiteral("Histórico Cierres Caja"),
        { { QStringLiteral("Numero"), 7 }, { QStringLiteral("Caja"), 1 }, { QStringLiteral("Fecha"), QDate(2024, 3, 9) },
            { QStringLiteral("Suma Ingresos"), 1234567.5 }, { QStringLiteral("Saldo Inicial Caja"), 50.5 },
            { QStringLiteral("Total"), 123.456789 }, { QStringLiteral("Importe caja"), QVariant() },
            { QStringLiteral("Camarero"), QStringLiteral("Ana") } });
    carpeta.añade_fila(QStringLiteral("Histórico Cierres Caja"),
        { { QStringLiteral("Numero"), 8 }, { QStringLiteral("Caja"), 5 }, { QStringLiteral("Total"), 3 } });
    // Historico ties a row to its closing. The ticket of 99 and the expense of 40 are not given
    // one and must stay out.
    ticket(100001, 10, { { QStringLiteral("Historico"), 7 }, { QStringLiteral("Facturado"), true } });
    ticket(100002, 99); // open: not part of closing 7
    movimiento_caja(QStringLiteral("Gastos"), QStringLiteral("Numero Gasto"), 1, 2, { { QStringLiteral("Historico"), 7 } });
    movimiento_caja(QStringLiteral("Gastos"), QStringLiteral("Numero Gasto"), 2, 40);

    EntradaVistaCierre e;
    e.cierre_consultado = 7;
    const VistaCierre v = vista(e);
    ASSERT_EQ(v.filas.size(), 2u);
    EXPECT_EQ(v.filas[0].numero, 100001);
    EXPECT_EQ(v.etiNombre.at(0), QStringLiteral("1 - Barra"));
    // The opening balance comes from the record as it stands, "50,5", while the sums counted from
    // rows are formatted as money, "2,00".
    EXPECT_EQ(v.etiNombre.at(10), QStringLiteral("50,5"));
    EXPECT_EQ(v.etiNombre.at(9), QStringLiteral("2,00"));
    EXPECT_EQ(v.etiNombre.at(11), QStringLiteral("58,50")); // 50.5 + 10 - 2, recomputed
    EXPECT_EQ(v.txtImporteCaja, QString());
    EXPECT_EQ(v.txtCamarero, QStringLiteral("Ana"));
    EXPECT_EQ(v.txtFecha, QStringLiteral("09/03/2024"));
    EXPECT_FALSE(v.cierre_habilitado);

    // Without tickets stamped: the refusal, the stored figures as the classic single shows them.
    e.cierre_consultado = 8;
    const VistaCierre w = vista(e);
    // Till 5, stored in the closing, wins over the 1 that vista() puts in the input.
    EXPECT_EQ(w.etiNombre.at(0), QStringLiteral("5 -  ¡¡ NO EXISTE !! "));
    EXPECT_EQ(w.mensajes.size(), 1u);
    EXPECT_EQ(w.etiNombre.at(11), QStringLiteral("3"));
    EXPECT_EQ(w.txtFecha, QString());
    // Once its ticket is deleted below, closing 7 falls back on the record, shown with seven
    // significant digits: 1234567.5 becomes 1234568 and 123.456789 becomes 123,4568.
    e.cierre_consultado = 7;
    base_empresa_abierta().execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
    const VistaCierre x = vista(e);
    EXPECT_EQ(x.etiNombre.at(5), QStringLiteral("1234568"));
    EXPECT_EQ(x.etiNombre.at(11), QStringLiteral("123,4568"));

    e.cierre_consultado = 9;
    // A closing that is not stored is an error, and not an empty view with a message.
    EXPECT_THROW(vista(e), VqError);
}

TEST(AnchosCierre, LaColumnaSoloCrece)
{
    // The shorter row is passed after the longer one: a column keeps the largest width met so far,
    // so the later row must not narrow it.
    FilaCierre corta;
    corta.celdas[0] = QStringLiteral("ab");
    FilaCierre larga;
    larga.celdas[0] = QString(40, u'x');
    larga.celdas[7] = QString(80, u'y'); // the tax cells never widen
    // One twip per character.
    const auto anchos
        = anchos_columnas_cierre({ larga, corta }, [](const QString& t) { return double(t.size()) * 567.0 / 10; });
    // The measure gives 56.7 for each character, and 283.5 is added as a margin: 40 x 56.7 + 283.5
    // = 2551.5.
    EXPECT_DOUBLE_EQ(*anchos[0], 40 * 56.7 + 283.5);
    // Neither row has text in column 1, so the 13 characters of its caption set the width: 737.1 +
    // 283.5 = 1020.6.
    EXPECT_DOUBLE_EQ(*anchos[1], 13 * 56.7 + 283.5);
    // Column 7 keeps the width of its 11-character caption, and column 8 gets no width at all.
    EXPECT_DOUBLE_EQ(*anchos[7], 11 * 56.7 + 283.5);
    EXPECT_FALSE(anchos[8]);
    // A caption measuring 2 cm gives 1417.5 twips.
    EXPECT_DOUBLE_EQ(*anchos_columnas_cierre({}, [](const QString&) { return 2 * 567.0; })[3], 1417.5);
}

// The same company file, for the step before the view: comprueba_cierre_duplicado, which works out
// the till, date, printer and currency text that the form starts with.
class PreparacionCierreCaja : public test::EmpresaCierre { };

TEST_F(PreparacionCierreCaja, CajaFechaImpresorasYDosMonedas)
{
    const QDate hoy(2024, 3, 10);
    // The day comes in as an argument, so the date text does not depend on the clock. Without
    // printers the chosen index is -1 and the properties are disabled. The text for two currencies
    // is filled in even while it is not visible.
    PreparacionCierre p = comprueba_cierre_duplicado(1, {}, {}, hoy);
    EXPECT_EQ(p.caja, QStringLiteral("1 - Barra"));
    EXPECT_EQ(p.fecha, QStringLiteral("10-03-2024"));
    EXPECT_EQ(p.impresora_elegida, -1);
    EXPECT_FALSE(p.propiedades_habilitado);
    EXPECT_FALSE(p.dual_visible);
    // The main currency first, as the amounts show it.
    EXPECT_EQ(p.dual_texto, QStringLiteral("Importes en Euros y Pesetas"));
    EXPECT_EQ(comprueba_cierre_duplicado(4, {}, {}, hoy).caja, QStringLiteral("4 -  ¡¡ NO EXISTE !! "));

    // "B" is found at 1. "A" is there twice and the last one wins, index 2 and not 0. A name that
    // is not in the list falls back on the first printer, 0, and the properties are enabled.
    const QStringList impresoras { "A", "B", "A" };
    EXPECT_EQ(comprueba_cierre_duplicado(1, impresoras, "B", hoy).impresora_elegida, 1);
    EXPECT_EQ(comprueba_cierre_duplicado(1, impresoras, "A", hoy).impresora_elegida, 2);
    EXPECT_EQ(comprueba_cierre_duplicado(1, impresoras, "Z", hoy).impresora_elegida, 0);
    EXPECT_TRUE(comprueba_cierre_duplicado(1, impresoras, "Z", hoy).propiedades_habilitado);

    // With pesetas as the main currency the two names change places in the text, and with
    // MonedaDual set the choice, hidden at the start of the test, becomes visible.
    estado().MonedaPrincipal = 1;
    estado().MonedaDual = true;
    settings().save(QStringLiteral("Opciones"), QStringLiteral("TextoMonedaPrincipal"), QStringLiteral("Pesetas"));
    p = comprueba_cierre_duplicado(1, {}, {}, hoy);
    EXPECT_TRUE(p.dual_visible);
    EXPECT_EQ(p.dual_texto, QStringLiteral("Importes en Pesetas y Euros"));

    // The company file closed elsewhere is opened again from the program folder.
    estado().BaseDatosEmpresa.reset();
    EXPECT_EQ(comprueba_cierre_duplicado(1, {}, {}, hoy).caja, QStringLiteral("1 - Barra"));
}

} // namespace
