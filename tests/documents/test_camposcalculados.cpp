// Calculated fields of documents and master records, on a small company with
// a few documents per party.
#include "documents/camposcalculados.h"
#include "documents/documentos.h"
#include "core/formato.h"
#include "platform/error.h"
#include "tests/documents/empresa_documentos.h"

#include <gtest/gtest.h>

using namespace vq;
using namespace vq::documentos;

namespace {

// Kinds are kept without a prefix because documento puts "Cabecera " or "Lineas " in front to get
// the two table names; the checks spell out the full header table instead.
const QString kFV = QStringLiteral("Facturas de Venta");
const QString kNV = QStringLiteral("Notas de Venta");
const QString kTV = QStringLiteral("Tickets de Venta");

using test::m;

// Builds a line with no discount, VAT or surcharge, so its total is plain quantity times price and
// the expected figures can be worked out by hand. Tests about tax or discounts fill LineaPrueba
// themselves.
test::LineaPrueba l(double cantidad, double precio, const char* articulo = "A", double coste = 0)
{
    return { QString::fromUtf8(articulo), cantidad, precio, 0, 0, 0, coste };
}

// Each test gets a fresh fixture, and SetUp sets the currencies again, so a change to estado() or
// to the tables does not reach the next test. Within one test the rows pile up: document numbers
// must differ inside a kind, and receipt numbers inside a table.
class CamposCalculados : public test::EmpresaDocumentos {
protected:
    // Field name and expected text of one record.
    void comprueba(const char* tabla, const QVariant& codigo, std::vector<std::pair<const char*, const char*>> casos)
    {
        // Compares the formatted text, so decimals, the comma and rounding are part of what is
        // checked. An expected "" means the field gives no text at all, which is different from
        // "0,00". EXPECT lets the remaining fields run after a failure, and the table and field
        // names tell which one it was.
        for (const auto& [campo, texto] : casos)
            EXPECT_EQ(dime_campo_calculado(QString::fromUtf8(tabla), codigo, QString::fromUtf8(campo)), QString::fromUtf8(texto))
                << tabla << " " << campo;
    }
    // A treasury row with its state. Any "Estado" already in resto is replaced, and movimiento
    // puts the row in euros unless resto names a "Moneda". The link to the document or party also
    // travels in resto.
    void recibo(const char* tabla, const char* clave, int numero, double importe, const char* estado_, QVariantMap resto)
    {
        resto.insert(QStringLiteral("Estado"), QString::fromUtf8(estado_));
        movimiento(QString::fromUtf8(tabla), QString::fromUtf8(clave), numero, importe, resto);
    }
};

// Goes through the fields worked out from one header: cost, profit, quantity, collected, pending
// and the list of tickets. All the cases share one company, so each block takes numbers the others
// leave free.
TEST_F(CamposCalculados, CamposDeCabeceras)
{
    // Cost 2 x 3 + 1 x 1 = 7; sale 2 x 10 + 1 x 5 = 25; profit 25 - 7 = 18; quantity 2 + 1 = 3.
    documento(QStringLiteral("Presupuestos de Venta"), 1, {}, { l(2, 10, "A", 3), l(1, 5, "B", 1) });
    comprueba("Cabecera Presupuestos de Venta", 1, { { "Coste", "7,00" }, { "Beneficio", "18,00" }, { "Total Cantidad", "3,00" } });
    // With an empty list documento writes the header alone. Sums over no lines must still read
    // "0,00" and not an empty text.
    documento(QStringLiteral("Albaranes de Venta"), 8, {}, {});
    comprueba("Cabecera Albaranes de Venta", 8, { { "Total Cantidad", "0,00" }, { "Coste", "0,00" } });

    // Tickets: change handed back is not collected; a payment on account is.
    documento(kTV, 1, m({ { "Cuenta", false }, { "Entrega", 20 } }), { l(1, 12.40) });
    // On account, the 5 handed over is all that counts and 12,40 - 5 = 7,40 stays pending. Ticket
    // 1 was handed 20 for 12,40, so its collected amount stops at the total.
    documento(kTV, 2, m({ { "Cuenta", true }, { "Entrega", 5 } }), { l(1, 12.40) });
    comprueba("Cabecera Tickets de Venta", 1, { { "Total Cobrado", "12,40" }, { "Pendiente Cobro", "0,00" } });
    comprueba("Cabecera Tickets de Venta", 2, { { "Total Cobrado", "5,00" }, { "Pendiente Cobro", "7,40" } });
    // A ticket number with no header is an error, unlike an unknown field or table, which gives an
    // empty text further down.
    EXPECT_THROW(dime_campo_calculado(QStringLiteral("Cabecera Tickets de Venta"), 9, QStringLiteral("Total Cobrado")), VqError);

    // A ticket kept in the other currency is collected in the main one
    // (166,386 pesetas to the euro; a peseta company's totals whole).
    struct Moneda {
        // Currency 1 is the peseta and 2 the euro; principal is the company's and moneda the
        // ticket's. Price and amount handed over are in the ticket's currency, the expected texts
        // in the company's.
        int principal, moneda;
        double precio, entrega;
        bool cuenta;
        const char *cobrado, *pendiente;
    };
    // Incremented before use, so the cases take tickets 51 to 54, clear of 1 and 2 above and 60
    // below.
    int numero = 50;
    // Peseta company: 5,5 euros are 915,12, so 915; 5 euros are 831,93, so 832 collected and 915 -
    // 832 = 83 pending. Euro company: 1664 pesetas are 10,00; 500 are 3,01, leaving 6,99; 1000 are
    // 6,01, leaving 3,99. The last case is not on account and still counts what was handed over,
    // as it falls short of the total.
    for (const Moneda& k : { Moneda { 1, 2, 5.5, 10, false, "915", "0" }, Moneda { 1, 2, 5.5, 5, true, "832", "83" },
             Moneda { 2, 1, 1664, 500, true, "3,01", "6,99" }, Moneda { 2, 1, 1664, 1000, false, "6,01", "3,99" } }) {
        SCOPED_TRACE(numero);
        // The main currency and its decimals go together and must be set before the fields are
        // asked for, since the totals are converted and rounded by them. Pesetas take no decimals,
        // euros two.
        estado().MonedaPrincipal = int16_t(k.principal);
        estado().DecimalesTotal = k.principal == 1 ? 0 : 2;
        // The "Moneda" given here stays, as documento only fills in euros when the header lacks
        // that column.
        documento(kTV, ++numero, m({ { "Moneda", k.moneda }, { "Cuenta", k.cuenta }, { "Entrega", k.entrega } }),
            { l(1, k.precio) });
        comprueba("Cabecera Tickets de Venta", numero, { { "Total Cobrado", k.cobrado }, { "Pendiente Cobro", k.pendiente } });
    }
    // Back to euros with two decimals: everything below in this test expects texts such as "5,00".
    estado().MonedaPrincipal = 2;
    estado().DecimalesTotal = 2;
    // Costs and settled receipts of a document kept in pesetas, in euros:
    // 1.664 are 10,00, 832 are 5,00.
    documento(kTV, 60, m({ { "Moneda", 1 } }), { l(1, 1664, "A", 832) });
    // The line's cost is in the ticket's currency as its price is, so both are converted: 832
    // pesetas to 5,00 and 1664 to 10,00, which leaves a profit of 5,00.
    comprueba("Cabecera Tickets de Venta", 60, { { "Coste", "5,00" }, { "Beneficio", "5,00" } });
    documento(kFV, 60, m({ { "Moneda", 1 } }), { l(1, 1664, "A", 832) });
    // The receipt carries its own currency. Without "Moneda" 1 movimiento would keep it as 832
    // euros.
    recibo("Recibos de Clientes", "Numero Recibo", 60, 832, "Pagado", m({ { "Factura", 60 }, { "Moneda", 1 } }));
    comprueba("Cabecera Facturas de Venta", 60,
        { { "Coste", "5,00" }, { "Beneficio", "5,00" }, { "Total Cobrado", "5,00" }, { "Pendiente Cobro", "5,00" } });

    // An invoice costs its note's lines and its own; only settled receipts count.
    documento(QStringLiteral("Albaranes de Venta"), 7, {}, { l(2, 10, "A", 4) });
    // The line "ALBARA7" stands for delivery note 7 and brings in its lines. Cost: 2 x 4 from the
    // note, plus 1 x 10 and 2 x 1, gives 20. Total: 2 x 10 from the note, plus 30 and 10, gives
    // 60.
    documento(kFV, 1, {}, { l(0, 0, "ALBARA7"), l(1, 30, "B", 10), l(2, 5, "C", 1) });
    recibo("Recibos de Clientes", "Numero Recibo", 1, 20, "Pagado", m({ { "Factura", 1 } }));
    // A receipt still pending is not money collected: 60 - 20 leaves 40 pending, whatever this row
    // says.
    recibo("Recibos de Clientes", "Numero Recibo", 2, 30, "Pendiente", m({ { "Factura", 1 } }));
    // Rectifying invoice 1's, settled: not the invoice's.
    recibo("Recibos de Clientes", "Numero Recibo", 3, 7, "Pagado", m({ { "Factura", 1 }, { "Rectificativa", true } }));
    // Written out of order on purpose: the field must list the tickets by ascending number, joined
    // by commas.
    for (int t : { 100003, 100001, 100002 })
        carpeta.añade_fila(QStringLiteral("Tickets en Facturas de Venta"), m({ { "Numero Factura", 1 }, { "Numero Ticket", t } }));
    // Profit is 60 - 20 = 40. "Total Cantidad" adds only the invoice's own lines, 0 + 1 + 2 = 3,
    // and leaves out the 2 units of the note, although cost and total do take the note in.
    comprueba("Cabecera Facturas de Venta", 1,
        { { "Coste", "20,00" }, { "Beneficio", "40,00" }, { "Total Cobrado", "20,00" }, { "Pendiente Cobro", "40,00" },
            { "Total Cantidad", "3,00" }, { "Tickets Incluidos", "100001,100002,100003" } });

    documento(QStringLiteral("Facturas de Compra"), 1, {}, { l(1, 100) });
    recibo("Pagos a Proveedores", "Numero Pago", 1, 60, "Pagado", m({ { "Factura", 1 } }));
    recibo("Pagos a Proveedores", "Numero Pago", 2, 9, "Pagado", m({ { "Factura", 1 }, { "Rectificativa", true } }));
    // 100 - 60 leaves 40 to pay; the 9 marked "Rectificativa" belongs to the other invoice series.
    // A purchase invoice has no "Coste" field, hence the empty text.
    comprueba("Cabecera Facturas de Compra", 1, { { "Total Pagado", "60,00" }, { "Pendiente Pago", "40,00" }, { "Coste", "" } });

    // A rectifying invoice states its own figures: its own lines' cost and
    // its own settled receipts, those that carry its mark (the invoice of
    // the same number has its own).
    for (const char* kind : { "Facturas de Venta", "Facturas Rectificativas de Venta" })
        documento(QString::fromUtf8(kind), 5, {}, { l(1, 100, "B", 30) });
    // Receipts of both series share one table and the same "Factura" number, so the
    // "Rectificativa" mark alone tells them apart. The amounts 60, 40 and 25 differ so that a
    // mix-up shows in the figures.
    recibo("Recibos de Clientes", "Numero Recibo", 10, 60, "Pagado", m({ { "Factura", 5 }, { "Rectificativa", true } }));
    recibo("Recibos de Clientes", "Numero Recibo", 11, 40, "Pendiente", m({ { "Factura", 5 }, { "Rectificativa", true } }));
    recibo("Recibos de Clientes", "Numero Recibo", 12, 25, "Pagado", m({ { "Factura", 5 } }));
    carpeta.añade_fila(QStringLiteral("Tickets en Facturas de Venta"), m({ { "Numero Factura", 5 }, { "Numero Ticket", 100009 } }));
    // Profit 100 - 30 = 70; collected 60, pending 100 - 60 = 40. The ticket row of number 5 is the
    // plain invoice's, so the rectifying one lists none.
    comprueba("Cabecera Facturas Rectificativas de Venta", 5,
        { { "Coste", "30,00" }, { "Beneficio", "70,00" }, { "Total Cobrado", "60,00" }, { "Pendiente Cobro", "40,00" },
            { "Total Cantidad", "1,00" }, { "Tickets Incluidos", "" } });
    // The plain invoice 5 sees only its unmarked receipt of 25, which leaves 75, and keeps ticket
    // 100009.
    comprueba("Cabecera Facturas de Venta", 5,
        { { "Total Cobrado", "25,00" }, { "Pendiente Cobro", "75,00" }, { "Tickets Incluidos", "100009" } });
    for (const char* kind : { "Facturas de Compra", "Facturas Rectificativas de Compra" })
        documento(QString::fromUtf8(kind), 5, {}, { l(1, 100) });
    // The same split on the purchase side: the marked payment of 70 leaves 30 on the rectifying
    // invoice, the unmarked 15 leaves 85 on the plain one.
    recibo("Pagos a Proveedores", "Numero Pago", 10, 70, "Pagado", m({ { "Factura", 5 }, { "Rectificativa", true } }));
    recibo("Pagos a Proveedores", "Numero Pago", 11, 15, "Pagado", m({ { "Factura", 5 } }));
    comprueba("Cabecera Facturas Rectificativas de Compra", 5, { { "Total Pagado", "70,00" }, { "Pendiente Pago", "30,00" } });
    comprueba("Cabecera Facturas de Compra", 5, { { "Total Pagado", "15,00" }, { "Pendiente Pago", "85,00" } });

    // Names are matched exactly.
    comprueba("cabecera tickets de venta", 1, { { "Coste", "" } });
    // A field unknown to the table and a known one in another letter case both give an empty text
    // without throwing.
    comprueba("Cabecera Facturas de Venta", 1, { { "Numero Lineas", "" }, { "coste", "" } });
    comprueba("Inventada", 1, { { "Coste", "" } });
}

// A representative's fields come from the documents and payments that carry the code; no row is
// written in "Representantes" here.
TEST_F(CamposCalculados, Representantes)
{
    // A commission of 10 per cent on the total, shared by the three documents, so each one yields
    // a tenth of its amount.
    const QVariantMap diez = m({ { "Representante", 3 }, { "Aplicar Comision", QStringLiteral("Total") }, { "Comision", 10 } });
    QVariantMap f2 = diez;
    // A later date than the 1 March documento fills in, which makes invoice 2 the last one. The
    // insert changes the copy and leaves diez without a date.
    f2.insert(QStringLiteral("Fecha"), QDate(2024, 5, 2));
    documento(kFV, 1, diez, { l(1, 100) });
    documento(kFV, 2, f2, { l(1, 50) });
    documento(kNV, 1, diez, { l(1, 20) });
    recibo("Pagos a Representantes", "Numero Pago", 1, 5, "Pagado", m({ { "Representante", 3 } }));
    recibo("Pagos a Representantes", "Numero Pago", 2, 3, "Pagado", m({ { "Representante", 3 } }));
    // Not settled, so it stays out of both the count and the sum of payments.
    recibo("Pagos a Representantes", "Numero Pago", 3, 7, "Pendiente", m({ { "Representante", 3 } }));
    // Commissions are 10 + 5 on invoices and 2 on the note. The balance is what is earned less
    // what is paid: 15 + 2 - 8 = 9. Representatives have a last invoice but no first one, so that
    // field is empty.
    comprueba("Representantes", 3,
        { { "Nº Total Facturas", "2" }, { "Importe Total Facturas", "150,00" }, { "Importe Comisiones Facturas", "15,00" },
            { "Importe Comisiones Notas", "2,00" }, { "Nº Total Notas", "1" }, { "Importe Total Notas", "20,00" },
            { "Nº Total Pagos", "2" }, { "Importe Total Pagos", "8,00" }, { "Saldo Actual", "9,00" },
            { "Fecha Ultima Factura", "02-05-2024" }, { "Importe Ultima Factura", "50,00" },
            { "Comision Ultima Factura", "5,00" }, { "Fecha Primera Factura", "" } });
    // With no documents, counts and sums are zero but a date has no value to show and stays empty.
    comprueba("Representantes", 4,
        { { "Nº Total Facturas", "0" }, { "Saldo Actual", "0,00" }, { "Fecha Ultima Factura", "" } });
}

// The customer's tickets count what was collected on them: capped at the
// total and converted. Classically "Importe Cobrado Tickets" added the amount
// handed over as it stood: 20,00 here and "Saldo Actual" 90,40.
TEST_F(CamposCalculados, ClientesYZonas)
{
    carpeta.añade_fila(QStringLiteral("Zonas"), m({ { "Codigo", 4 }, { "Nombre", QStringLiteral("Centro") } }));
    // The "Zona" column is the only link between the zone and the documents, which carry just the
    // customer.
    carpeta.añade_fila(QStringLiteral("Clientes"), m({ { "Codigo", 5 }, { "Zona", 4 } }));
    documento(kFV, 1, m({ { "Cliente", 5 }, { "Fecha", QDate(2024, 1, 10) } }), { l(1, 100) });
    documento(kFV, 2, m({ { "Cliente", 5 }, { "Fecha", QDate(2024, 2, 10) } }), { l(1, 50) });
    recibo("Recibos de Clientes", "Numero Recibo", 1, 60, "Pagado", m({ { "Cliente", 5 } }));
    recibo("Recibos de Clientes", "Numero Recibo", 2, 90, "Pendiente", m({ { "Cliente", 5 } }));
    documento(kNV, 1, m({ { "Cliente", 5 } }), { l(1, 20) });
    recibo("Cobros de Notas de Venta", "Numero Cobro", 1, 20, "Pagado", m({ { "Cliente", 5 } }));
    documento(kTV, 1, m({ { "Cliente", 5 }, { "Cuenta", false }, { "Entrega", 20 } }), { l(1, 12.40) });
    // Nothing handed over and not on account: its 8,00 goes into the ticket total and adds nothing
    // to what was collected.
    documento(kTV, 2, m({ { "Cliente", 5 }, { "Cuenta", false }, { "Entrega", 0 } }), { l(1, 8) });
    // Balance: invoices less receipts 150 - 60, notes less their collections 20 - 20, tickets less
    // what was collected on them 20,40 - 12,40, in all 98. The count of tickets is not a field of
    // customers, so it gives an empty text.
    comprueba("Clientes", 5,
        { { "Nº Total Facturas", "2" }, { "Importe Total Facturas", "150,00" }, { "Nº Total Recibos", "1" },
            { "Importe Total Recibos", "60,00" }, { "Nº Total Notas", "1" }, { "Importe Total Notas", "20,00" },
            { "Nº Total Cobros de Notas", "1" }, { "Importe Total Cobros de Notas", "20,00" },
            { "Importe Total Tickets", "20,40" }, { "Importe Cobrado Tickets", "12,40" }, { "Saldo Actual", "98,00" },
            { "Fecha Ultima Factura", "10-02-2024" }, { "Importe Ultima Factura", "50,00" },
            { "Fecha Primera Factura", "10-01-2024" }, { "Importe Primera Factura", "100,00" }, { "Nº Total Tickets", "" } });

    // A ticket paid in pesetas on account: its amount converted, a Null one adds nothing.
    documento(kTV, 3, m({ { "Cliente", 5 }, { "Cuenta", true }, { "Entrega", 1663.86 }, { "Moneda", 1 } }), { l(1, 1663.86) });
    // Leaving "Entrega" out of the header is what makes it Null; the ticket's 1,00 still counts in
    // the total.
    documento(kTV, 4, m({ { "Cliente", 5 }, { "Cuenta", true } }), { l(1, 1) });
    // Collected 12,40 + 10,00 = 22,40; total 20,40 + 10,00 + 1,00 = 31,40.
    comprueba("Clientes", 5, { { "Importe Cobrado Tickets", "22,40" }, { "Importe Total Tickets", "31,40" } });

    // The zone sees the documents of its customers.
    comprueba("Zonas", 4,
        { { "Nº Total Facturas", "2" }, { "Importe Total Facturas", "150,00" }, { "Importe Total Recibos", "60,00" },
            { "Importe Total Notas", "20,00" }, { "Importe Total Cobros de Notas", "20,00" }, { "Saldo Actual", "90,00" },
            { "Fecha Primera Factura", "10-01-2024" }, { "Importe Ultima Factura", "50,00" } });
    // A zone without customers behaves like a party without documents: zeros for the sums, no text
    // for the date.
    comprueba("Zonas", 6, { { "Nº Total Facturas", "0" }, { "Saldo Actual", "0,00" }, { "Fecha Ultima Factura", "" } });
}

// Parties whose balance is made up differently, built on one set of rows: the supplier payments
// carry a "Caja" too, so the cash box at the end sees them again.
TEST_F(CamposCalculados, ProveedoresCamarerosMesasYCajas)
{
    documento(QStringLiteral("Facturas de Compra"), 1, m({ { "Proveedor", 2 } }), { l(1, 300) });
    documento(QStringLiteral("Facturas de Compra"), 2, m({ { "Proveedor", 2 } }), { l(1, 200) });
    recibo("Pagos a Proveedores", "Numero Pago", 1, 250, "Pagado", m({ { "Proveedor", 2 }, { "Caja", 1 } }));
    recibo("Pagos a Proveedores", "Numero Pago", 2, 250, "Pendiente", m({ { "Proveedor", 2 }, { "Caja", 1 } }));
    documento(QStringLiteral("Notas de Compra"), 1, m({ { "Proveedor", 2 } }), { l(1, 40) });
    recibo("Pagos de Notas de Compra", "Numero Pago", 1, 10, "Pagado", m({ { "Proveedor", 2 } }));
    // Balance: 500 - 250 on invoices and 40 - 10 on notes, 280 in all. Suppliers have no tickets,
    // so that field is empty.
    comprueba("Proveedores", 2,
        { { "Nº Total Facturas", "2" }, { "Importe Total Facturas", "500,00" }, { "Nº Total Pagos", "1" },
            { "Importe Total Pagos", "250,00" }, { "Nº Total Notas", "1" }, { "Importe Total Notas", "40,00" },
            { "Nº Total Pagos de Notas", "1" }, { "Importe Total Pagos de Notas", "10,00" }, { "Saldo Actual", "280,00" },
            { "Importe Total Tickets", "" } });

    documento(kTV, 1, m({ { "Camarero", 7 }, { "Mesa", 12 }, { "Caja", 1 }, { "Fecha", QDate(2024, 3, 1) } }), { l(1, 10) });
    documento(kTV, 2, m({ { "Camarero", 7 }, { "Mesa", 12 }, { "Caja", 1 }, { "Fecha", QDate(2024, 3, 5) } }), { l(1, 12.5) });
    // Ticket 3 has the highest number but a date between the other two, so the last ticket must
    // come from the date (ticket 2, 12,50) and not from the number.
    documento(kTV, 3, m({ { "Camarero", 7 }, { "Mesa", 13 }, { "Caja", 1 }, { "Fecha", QDate(2024, 3, 3) } }), { l(1, 7.5) });
    recibo("Pagos a Camareros", "Numero Pago", 1, 20, "Pagado", m({ { "Camarero", 7 } }));
    recibo("Pagos a Camareros", "Numero Pago", 2, 5, "Pendiente", m({ { "Camarero", 7 } }));
    comprueba("Camareros", 7,
        { { "Nº Total Tickets", "3" }, { "Importe Total Tickets", "30,00" }, { "Nº Total Pagos", "1" },
            { "Importe Total Pagos", "20,00" }, { "Saldo Actual", "10,00" }, { "Fecha Ultimo Ticket", "05-03-2024" },
            { "Importe Ultimo Ticket", "12,50" }, { "Fecha Primer Ticket", "01-03-2024" }, { "Importe Primer Ticket", "10,00" } });
    // Only tickets 1 and 2 are of table 12: 10 + 12,50. Tables keep no balance, hence the empty
    // text.
    comprueba("Mesas", 12, { { "Nº Total Tickets", "2" }, { "Importe Total Tickets", "22,50" }, { "Saldo Actual", "" } });

    recibo("Recibos de Clientes", "Numero Recibo", 1, 100, "Pagado", m({ { "Caja", 1 } }));
    // An empty state counts as not settled, the same as "Pendiente".
    recibo("Recibos de Clientes", "Numero Recibo", 2, 100, "", m({ { "Caja", 1 } }));
    // Income and expenses go straight through movimiento because they carry no "Estado"; they
    // count without one.
    movimiento(QStringLiteral("Ingresos"), QStringLiteral("Numero Ingreso"), 1, 20, m({ { "Caja", 1 } }));
    movimiento(QStringLiteral("Gastos"), QStringLiteral("Numero Gasto"), 1, 30, m({ { "Caja", 1 } }));
    // Balance: 100 of receipts plus 20 of income, less 30 of expenses and 250 of settled supplier
    // payments, is -160. These tickets have no amount handed over and their 30,00 does not enter
    // it.
    comprueba("Cajas", 1,
        { { "Nº Total Tickets", "3" }, { "Importe Total Tickets", "30,00" }, { "Nº Total Recibos", "1" },
            { "Importe Total Ingresos", "20,00" }, { "Nº Total Gastos", "1" }, { "Importe Total Pagos a Proveedores", "250,00" },
            { "Saldo Actual", "-160,00" }, { "saldo actual", "" } });
}

// Of the documents of one date, the highest number is the last and the
// lowest the first, whatever order they were written in: for each party
// that looks for its first or last document, and for an article's last sale.
TEST_F(CamposCalculados, DocumentosDeUnMismoDiaPorNumero)
{
    carpeta.añade_fila(QStringLiteral("Zonas"), m({ { "Codigo", 4 } }));
    carpeta.añade_fila(QStringLiteral("Clientes"), m({ { "Codigo", 5 }, { "Zona", 4 } }));
    carpeta.añade_fila(QStringLiteral("Articulos"), m({ { "Referencia", QStringLiteral("A") } }));
    const QDate dia(2024, 6, 7);
    // Written 2, 3, 1, of 20, 30 and 10.
    for (const auto& [numero, precio] : { std::pair { 2, 20.0 }, { 3, 30.0 }, { 1, 10.0 } }) {
        // Amounts are ten times the number, so the text shows which document was picked: 30,00 is
        // number 3 and 10,00 number 1. The same three numbers serve each kind, as every kind has
        // its own tables.
        documento(kFV, numero,
            m({ { "Fecha", dia }, { "Cliente", 5 }, { "Representante", 3 }, { "Aplicar Comision", QStringLiteral("Total") },
                { "Comision", 10 } }),
            { l(1, precio) });
        documento(QStringLiteral("Facturas de Compra"), numero, m({ { "Fecha", dia }, { "Proveedor", 2 } }), { l(1, precio) });
        documento(kTV, numero, m({ { "Fecha", dia }, { "Camarero", 7 } }), { l(1, precio) });
    }
    // Customers, zones and suppliers share these four field names and, with the same amounts
    // written for each, the same answers.
    const std::vector<std::pair<const char*, const char*>> facturas { { "Fecha Ultima Factura", "07-06-2024" },
        { "Importe Ultima Factura", "30,00" }, { "Fecha Primera Factura", "07-06-2024" },
        { "Importe Primera Factura", "10,00" } };
    comprueba("Clientes", 5, facturas);
    comprueba("Zonas", 4, facturas);
    comprueba("Proveedores", 2, facturas);
    // Commission of the last invoice: 10 per cent of 30,00.
    comprueba("Representantes", 3,
        { { "Fecha Ultima Factura", "07-06-2024" }, { "Importe Ultima Factura", "30,00" },
            { "Comision Ultima Factura", "3,00" } });
    comprueba("Camareros", 7,
        { { "Fecha Ultimo Ticket", "07-06-2024" }, { "Importe Ultimo Ticket", "30,00" },
            { "Fecha Primer Ticket", "07-06-2024" }, { "Importe Primer Ticket", "10,00" } });
    comprueba("Articulos", QStringLiteral("A"), { { "Fecha Ultima Venta", "07-06-2024" }, { "Ultimo Precio Venta", "30,00" } });
}

TEST_F(CamposCalculados, FamiliasYArticulos)
{
    carpeta.añade_fila(QStringLiteral("Familias"), m({ { "Codigo", 3 } }));
    carpeta.añade_fila(QStringLiteral("Tipos de Impuestos"), m({ { "Codigo", 9 }, { "IVA", 21 } }));
    // Prices are kept without tax and shown with the 21 per cent of tax type 9: 10 gives 12,10 and
    // 1,5 gives 1,815, shown as 1,82. There is no third price, so "PVP Terraza" comes out as 0,00.
    carpeta.añade_fila(QStringLiteral("Articulos"),
        m({ { "Referencia", QStringLiteral("CAFE") }, { "Familia", 3 }, { "Stock", 3 }, { "Ultimo Precio Compra", 2 },
            { "Tipo Impuesto", 9 }, { "PVP 1", 10 }, { "PVP 2", 1.5 } }));
    // The apostrophe makes sure a reference that holds a quote character is still found whole.
    carpeta.añade_fila(QStringLiteral("Articulos"), m({ { "Referencia", QStringLiteral("D'OR") }, { "Familia", 3 } }));
    // MENU has no family, so what it sells must not show up in the sums of family 3.
    carpeta.añade_fila(QStringLiteral("Articulos"), m({ { "Referencia", QStringLiteral("MENU") } }));
    documento(kFV, 1, m({ { "Fecha", QDate(2024, 3, 12) } }), { l(1.5, 2, "CAFE"), l(1, 4, "D'OR") });
    documento(QStringLiteral("Albaranes de Venta"), 1, m({ { "Fecha", QDate(2024, 3, 12) } }), { l(1.5, 3, "CAFE") });
    documento(kTV, 1, {}, { { QStringLiteral("MENU"), 2, 10, 0, 10 } });
    // The price has no exact two decimals: the line comes to 100,00 but the average cost to 33,33,
    // and "Valor Promedio" is that rounded cost by the stock, 33,33 x 3 = 99,99.
    documento(QStringLiteral("Facturas de Compra"), 1, {}, { l(3, 100.0 / 3, "CAFE") });
    // Two units at 10 with a 25 per cent discount: 15,00. Sales notes have fields of their own and
    // stay out of "Stock Vendido", yet they enter the balance: 7,50 + 15 - 100 = -77,50.
    documento(QStringLiteral("Notas de Venta"), 1, {}, { { QStringLiteral("CAFE"), 2, 10, 25, 0 } });
    // CAFE is in MENU twice. With 2 menus sold, the expected 2,00 units and 2 x 1,2 = 2,40 are
    // those of the first row; the row of 0,25 adds to neither figure.
    carpeta.añade_filas(QStringLiteral("Articulos Compuestos"),
        { m({ { "Articulo", QStringLiteral("MENU") }, { "Linea", 1 }, { "Referencia", QStringLiteral("CAFE") },
              { "Cantidad", 1 }, { "Precio", 1.2 } }),
            m({ { "Articulo", QStringLiteral("MENU") }, { "Linea", 2 }, { "Referencia", QStringLiteral("CAFE") },
                { "Cantidad", 0.25 }, { "Precio", 9 } }) });

    // Whole units after each kind: 1.5 then 1.5 gives 2, then 4 (not 3).
    comprueba("Articulos", QStringLiteral("CAFE"),
        { { "Stock Vendido", "4" }, { "Importe Total Ventas", "7,50" }, { "Stock Comprado", "3" },
            { "Importe Total Compras", "100,00" }, { "Stock Notas Venta", "2" }, { "Importe Notas Venta", "15,00" },
            { "Beneficio Actual", "-77,50" }, { "Stock Vendido en Compuestos", "2,00" },
            { "Importe Ventas en Compuestos", "2,40" }, { "Fecha Ultima Venta", "12-03-2024" },
            { "Ultimo Precio Venta", "2,00" }, { "Coste Promedio", "33,33" }, { "Valor Promedio", "99,99" },
            { "Valor Ultimo", "6,00" }, { "PVP Barra", "12,10" }, { "PVP1 con IVA", "12,10" }, { "PVP Mesa", "1,82" },
            { "PVP Terraza", "0,00" }, { "stock vendido", "" } });
    // MENU was sold on a ticket alone: it counts as stock sold, but the last sale looks at other
    // kinds of document and finds none.
    comprueba("Articulos", QStringLiteral("MENU"),
        { { "Stock Vendido", "2" }, { "Fecha Ultima Venta", "" }, { "Ultimo Precio Venta", "" }, { "PVP Barra", "0,00" } });
    comprueba("Articulos", QStringLiteral("D'OR"), { { "Stock Vendido", "1" }, { "Importe Total Ventas", "4,00" } });
    // A reference that does not exist gives zeros and no error.
    comprueba("Articulos", QStringLiteral("NADA"), { { "Stock Vendido", "0" }, { "Valor Ultimo", "0,00" } });

    // Invoices 2.5 units, kept as 2 (halves to even), then 3.5 with the note: 4.
    comprueba("Familias", 3,
        { { "Stock Vendido", "4" }, { "Importe Vendido", "11,50" }, { "Stock Comprado", "3" },
            { "Importe Comprado", "100,00" }, { "Importe Notas Venta", "15,00" }, { "Saldo Actual", "-73,50" },
            { "Fecha Ultima Venta", "12-03-2024" }, { "Fecha Ultima Compra", "01-03-2024" } });
    comprueba("Familias", 4, { { "Stock Vendido", "0" }, { "Fecha Ultima Venta", "" } });

    // A listing's pass reads the sums of every key at once: the same values,
    // keys matched as the text columns match them (letter case aside).
    const vq::documentos::LoteCamposCalculados lote;
    comprueba("Articulos", QStringLiteral("CAFE"),
        { { "Stock Vendido", "4" }, { "Importe Total Ventas", "7,50" }, { "Stock Comprado", "3" },
            { "Importe Notas Venta", "15,00" }, { "Beneficio Actual", "-77,50" }, { "Stock Vendido en Compuestos", "2,00" } });
    // The reference was stored in capitals; the sums read in one go must still be found under the
    // small-letter key.
    comprueba("Articulos", QStringLiteral("d'or"), { { "Stock Vendido", "1" }, { "Importe Total Ventas", "4,00" } });
    // A key with no entry among those sums must read as zero, just as it does without the pass.
    comprueba("Articulos", QStringLiteral("NADA"), { { "Stock Vendido", "0" } });
    comprueba("Familias", 3, { { "Stock Vendido", "4" }, { "Importe Vendido", "11,50" }, { "Saldo Actual", "-73,50" } });
    comprueba("Familias", 4, { { "Stock Vendido", "0" } });
}

} // namespace

// A family's and an article's sales add documents of both currencies in the
// main one: 1.664 pesetas are 10,00 euros; also in a listing's pass.
TEST_F(CamposCalculados, FamiliasYArticulosConDocumentosDeLaOtraMoneda)
{
    carpeta.añade_fila(QStringLiteral("Familias"), m({ { "Codigo", 3 } }));
    carpeta.añade_fila(QStringLiteral("Articulos"), m({ { "Referencia", QStringLiteral("CAFE") }, { "Familia", 3 } }));
    documento(kFV, 1, {}, { l(1, 2, "CAFE") });
    // 1664 pesetas are 10,00 euros, so with the 2,00 of invoice 1 the sales come to 12,00; without
    // conversion they would be 1666.
    documento(kFV, 2, m({ { "Moneda", 1 } }), { l(1, 1664, "CAFE") });
    for (bool en_lote : { false, true }) {
        SCOPED_TRACE(en_lote);
        // The pass lasts as long as this object, so it is declared outside the if: it has to be
        // alive while the checks below run, and it ends with the iteration. It starts after the
        // invoices are written.
        std::optional<vq::documentos::LoteCamposCalculados> lote;
        if (en_lote)
            lote.emplace();
        comprueba("Articulos", QStringLiteral("CAFE"), { { "Stock Vendido", "2" }, { "Importe Total Ventas", "12,00" } });
        comprueba("Familias", 3, { { "Stock Vendido", "2" }, { "Importe Vendido", "12,00" } });
    }
}

// A party's ticket amount is totalled from one read of all its tickets' lines;
// it must come to what the tickets total one by one: tax included in the
// price at mixed rates, line and prompt-payment discounts, a ticket in
// pesetas, and a ticket that carries a whole delivery note (with its own
// prompt-payment discount) among plain ones.
TEST_F(CamposCalculados, TicketsDeUnaParteSumanLoQueCadaTicket)
{
    // Unlike l, it sets discount and VAT, which here must cause rounding in each ticket; surcharge
    // and cost stay at zero.
    auto linea = [](const char* articulo, double cantidad, double precio, double descuento, double iva) {
        return test::LineaPrueba { QString::fromUtf8(articulo), cantidad, precio, descuento, iva, 0, 0 };
    };
    documento(QStringLiteral("Albaranes de Venta"), 5, m({ { "Descuento PP", 3 } }),
        { linea("N1", 3, 1.35, 5, 10), linea("N2", 1, 7.99, 0, 21), linea("N3", 2, 0.333, 12.5, 4) });
    // The tickets carry the three codes at once, so one expected amount serves waiter, cash box
    // and customer.
    const QVariantMap parte = m({ { "Camarero", 4 }, { "Caja", 2 }, { "Cliente", 9 } });
    QVariantMap pp = parte;
    pp.insert(QStringLiteral("Descuento PP"), 2.5);
    QVariantMap pesetas = parte;
    pesetas.insert(QStringLiteral("Moneda"), 1);
    documento(kTV, 1, parte, { linea("A", 3, 1.15, 0, 10), linea("B", 1, 2.2, 10, 21), linea("C", 7, 0.45, 0, 4) });
    // The note's line goes between two plain ones and has no price or tax of its own, so what it
    // adds comes from note 5, with that note's rates and 3 per cent discount.
    documento(kTV, 2, parte, { linea("A", 1, 3.3, 0, 10), linea("ALBARAN5", 1, 0, 0, 0), linea("B", 2, 1.05, 0, 21) });
    documento(kTV, 3, pp, { linea("A", 3, 0.335, 7.5, 10), linea("B", 1, 12.99, 0, 21) });
    documento(kTV, 4, pesetas, { linea("A", 2, 150, 0, 10), linea("B", 1, 333, 5, 21) });
    // Belongs to other parties. If the single read mixed parties, its 99 would show in the amount;
    // the loop below stops at ticket 4 for the same reason.
    documento(kTV, 5, m({ { "Camarero", 8 }, { "Caja", 3 }, { "Cliente", 10 } }), { linea("A", 1, 99, 0, 21) });

    double uno_a_uno = 0;
    for (int n = 1; n <= 4; ++n)
        uno_a_uno += texto_a_double(dime_total_documento(n, kTV, {}, QStringLiteral("Total")));
    // The plain lines give 3,3 + 2 x 1,05 = 5,4; passing 15,4 needs more than 10 from the note. It
    // is an ASSERT because if the note were ignored on both sides, the comparison below would pass
    // without proving anything.
    ASSERT_GT(texto_a_double(dime_total_documento(2, kTV, {}, QStringLiteral("Total"))), 3.3 + 2.1 + 10); // the note counts
    // The tickets' totals are added as they come, ticket 4's among them, so they have to be in the
    // main currency already. Formatting the sum in that currency gives the same kind of text as
    // the field.
    const QString esperado = formatea_valor(uno_a_uno, estado().MonedaPrincipal);
    const std::pair<const char*, const char*> partes[] = { { "Camareros", "Camarero" }, { "Cajas", "Caja" },
        { "Clientes", "Cliente" } };
    for (const auto& [tabla, columna] : partes)
        EXPECT_EQ(dime_campo_calculado(QString::fromUtf8(tabla), parte.value(QString::fromUtf8(columna)),
                      QStringLiteral("Importe Total Tickets")),
            esperado)
            << tabla;
}
