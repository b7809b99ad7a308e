// Converting a stored document into another kind: the new header by side,
// the lines, the stock and prices each target moves, the receipts or
// payments, the mark on the source, all in one transaction.
#include "core/formato.h"
#include "core/mdlglobal.h"
#include "documents/conversion.h"
#include "documents/doccompras.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "tests/documents/empresa_documentos.h"
#include "tests/support/hijomatado.h"

#include <QFileInfo>
#include <QTextStream>
#include <QThread>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::documentos;

namespace {

// Every test here starts from a small company with known stock, prices and payment terms. It
// stores a source document, converts it, and reads the tables back with plain SQL through the
// helpers below. The expected figures are therefore worked out by hand from the rows SetUp writes,
// and changing a stock, a percentage or a recipe there shifts the results of many tests.
class Conversion : public test::EmpresaDocumentos {
protected:
    void SetUp() override
    {
        // The base fixture goes first: what follows changes the shared state and adds rows to the
        // company file, so both must already be in place.
        EmpresaDocumentos::SetUp();
        auto& e = estado();
        // The two cash boxes differ so that a receipt or payment booked in the wrong one shows:
        // receipts are checked for 3 and payments for 4.
        e.CajaRecibos = 3;
        e.CajaPagos = 4;
        e.EstadoEmpresa = QStringLiteral("Pendiente");
        // Off unless a test turns it on. The tests that look at PVP 1 or PVP 2 set it to true
        // themselves.
        e.ActualizarPvp = false;
        carpeta.pon_datos_empresa(test::m({ { "Poblacion", QStringLiteral("Lugo") } }));
        // A: keeps stock. B: keeps none. K: compound of A (2 each) and C (0.5 each).
        articulo(QStringLiteral("A"), 100);
        // B is the article whose stock must stay at 100 whatever is sold or bought; its purchase
        // price may still change.
        articulo(QStringLiteral("B"), 100, test::m({ { "No Actualizar Stock", true } }));
        articulo(QStringLiteral("C"), 100);
        articulo(QStringLiteral("K"), 10, test::m({ { "Compuesto", true } }));
        // Moving one K moves K itself and its parts. Selling 2 of K takes 2 from K, 2 x 2 = 4 from
        // A and 2 x 0.5 = 1 from C.
        carpeta.añade_filas(QStringLiteral("Articulos Compuestos"),
            { test::m({ { "Articulo", "K" }, { "Linea", 1 }, { "Referencia", "A" }, { "Cantidad", 2 } }),
                test::m({ { "Articulo", "K" }, { "Linea", 2 }, { "Referencia", "C" }, { "Cantidad", 0.5 } }) });
        // Code 11 gives one instalment of the whole total with no days added, so the amount and
        // the due date can be checked without any splitting.
        carpeta.añade_fila(QStringLiteral("Formas de Pago"),
            test::m({ { "Codigo", 11 }, { "Nombre", QStringLiteral("Contado") }, { "Numero Pagos", 1 },
                { "Dias Pago 1", 0 }, { "Porcentaje Pago 1", 100 } }));
        // Code 13 adds up to 99.99 %, not 100. The last instalment has to take what the first two
        // leave, or a cent or more of the total would be lost.
        carpeta.añade_fila(QStringLiteral("Formas de Pago"),
            test::m({ { "Codigo", 13 }, { "Nombre", QStringLiteral("Tres plazos") }, { "Numero Pagos", 3 },
                { "Dias Pago 1", 30 }, { "Porcentaje Pago 1", 33.33 }, { "Dias Pago 2", 60 },
                { "Porcentaje Pago 2", 33.33 }, { "Dias Pago 3", 90 }, { "Porcentaje Pago 3", 33.33 } }));
        // The bank details are here because receipts take them from the customer's row, not from
        // the document's header, which has no such fields. The name differs from the one in
        // cabecera_cliente.
        carpeta.añade_fila(QStringLiteral("Clientes"),
            test::m(
                { { "Codigo", 7 }, { "Razon Social", QStringLiteral("Bar Pepe") }, { "Banco", QStringLiteral("Caixa") },
                    { "Entidad", QStringLiteral("2100") }, { "Cuenta", QStringLiteral("0123456789") },
                    { "Codigo Postal Banco", 27001 }, { "IBAN", QStringLiteral("ES12") } }));
        carpeta.añade_fila(QStringLiteral("Proveedores"),
            test::m({ { "Codigo", 5 }, { "Razon Social", QStringLiteral("Mayorista") },
                { "Banco", QStringLiteral("BBVA") }, { "IBAN", QStringLiteral("ES34") } }));
    }

    // Referencia and Stock are inserted last, so the arguments win over entries of the same name
    // in resto.
    void articulo(const QString& ref, double stock, QVariantMap resto = {})
    {
        resto.insert(QStringLiteral("Referencia"), ref);
        resto.insert(QStringLiteral("Stock"), stock);
        carpeta.añade_fila(QStringLiteral("Articulos"), resto);
    }
    // Dereferences the shared connection on each call, so neither this nor the helpers built on it
    // may run while BaseDatosEmpresa is reset, as it is for a while in the last test.
    db::Database& base() { return *estado().BaseDatosEmpresa; }
    // Gives the first column of the first row, or an invalid QVariant when there is no row. A
    // query that can match several rows needs a condition that picks one, since the rest are
    // ignored without notice.
    QVariant valor(const QString& sql, const db::Params& p = {})
    {
        auto c = base().openCursor(sql, p);
        return c->eof() ? QVariant() : c->value(0);
    }
    // Returns the first matching row keyed by column name, or an empty map when none matches.
    // Reading a field of an empty map gives an invalid QVariant instead of failing, so a wrong
    // condition shows up as wrong values, not as an error. The table name goes in brackets because
    // most names used here contain spaces.
    QVariantMap fila(const QString& tabla, const QString& donde, const db::Params& p = {})
    {
        auto c = base().openCursor(QStringLiteral("SELECT * FROM [") + tabla + QStringLiteral("] WHERE ") + donde, p);
        QVariantMap r;
        if (!c->eof())
            for (int i = 0; i < c->fieldCount(); ++i)
                r.insert(c->fieldName(i), c->value(i));
        return r;
    }
    double stock(const QString& ref)
    {
        return db::toDouble(valor(QStringLiteral("SELECT Stock FROM Articulos WHERE Referencia=?"), { ref }));
    }
    int64_t filas(const QString& tabla)
    {
        return db::toLong(valor(QStringLiteral("SELECT COUNT(*) FROM [") + tabla + u']'));
    }
    // The lines of a document as "Linea:Articulo:Cantidad:Precio".
    QStringList lineas(const QString& tipo, int numero)
    {
        // Doubles go through QString::arg in its default format, which drops trailing zeros and
        // keeps six significant digits: 2.0 reads "2" and 4.2 reads "4.2". Prices that need more
        // digits than that have to be compared as numbers instead.
        QStringList r;
        auto c = base().openCursor(QStringLiteral("SELECT Linea, Articulo, Cantidad, Precio FROM [Lineas ") + tipo
                + QStringLiteral("] WHERE Numero=? ORDER BY Linea"),
            { numero });
        for (; !c->eof(); c->moveNext())
            r << QStringLiteral("%1:%2:%3:%4")
                     .arg(db::toLong(c->value(0)))
                     .arg(db::toText(c->value(1)))
                     .arg(db::toDouble(c->value(2)))
                     .arg(db::toDouble(c->value(3)));
        return r;
    }
    // The rows of a treasury table as "Factura:Orden:Importe".
    QStringList movimientos(const QString& tabla, const QString& clave)
    {
        // Lists the whole table, not one invoice, so rows left by an earlier conversion in the
        // same test appear too. Sorting by the row's own number keeps the instalments in the order
        // they were numbered.
        QStringList r;
        auto c = base().openCursor(QStringLiteral("SELECT Factura, Orden, Importe FROM [") + tabla
            + QStringLiteral("] ORDER BY [") + clave + u']');
        for (; !c->eof(); c->moveNext())
            r << QStringLiteral("%1:%2:%3")
                     .arg(db::toLong(c->value(0)))
                     .arg(db::toLong(c->value(1)))
                     .arg(db::toCurrency(c->value(2)).toString());
        return r;
    }
    // The date format used in the descriptions of receipts and payments, which carry the day of
    // the conversion and not the date of the source document.
    static QString hoy() { return QDate::currentDate().toString(u"dd-MM-yyyy"); }

    // A customer header shared by many tests; those that need another value copy it and change the
    // copy. Facturado is true and Documento holds "viejo" from the start, so a target that wrongly
    // copied them, or a source whose mark was wrongly touched, can be told from a correct one.
    const QVariantMap cabecera_cliente = test::m({ { "Cliente", 7 }, { "Razon Social", QStringLiteral("Bar Pepe SL") },
        { "Domicilio", QStringLiteral("Rua Nova 1") }, { "Poblacion", QStringLiteral("Lugo") }, { "Representante", 2 },
        { "Comision", 5 }, { "Aplicar Comision", QStringLiteral("Base Imponible") }, { "Forma de Pago", 13 },
        { "Fecha Caducidad", QDate(2024, 4, 1) }, { "Realizado por", QStringLiteral("Ana") },
        { "Transportista", QStringLiteral("Seur") }, { "Tipo Portes", QStringLiteral("P") }, { "Descuento PP", 0 },
        { "Gastos", 0 }, { "Portes", 0 }, { "Maquina", QVariant() }, { "Observaciones", QStringLiteral("urgente") },
        { "Telefono", QStringLiteral("982000000") }, { "Facturado", true }, { "Documento", QStringLiteral("viejo") } });
};

// Covers the sales side where goods really leave: every line is copied under its own number, stock
// moves by the signed quantity, and an article that does not exist is copied without stopping the
// conversion.
TEST_F(Conversion, OrderIntoDeliveryNoteCopiesHeaderAndLinesAndLowersStock)
{
    // Each line is article, quantity and price, with an optional discount and tax rate after them.
    // K brings in the compound, NOEXISTE an unknown article and the last line a return.
    documento(QStringLiteral("Pedidos de Clientes"), 4, cabecera_cliente,
        { { "A", 3, 2 }, { "B", 1, 5 }, { "K", 2, 10 }, { "NOEXISTE", 1, 1 }, { "A", -1, 2 } });
    base().execute(QStringLiteral("UPDATE [Lineas Pedidos de Clientes] SET Linea = Linea + 100"));
    base().execute(QStringLiteral("UPDATE [Lineas Pedidos de Clientes] SET Linea = (Linea - 100) * 2 + 1"));

    // A target number of 0 asks for the next one in the target's own series: 1 here, as there are
    // no delivery notes yet, and not the 4 of the order.
    const ResultadoConversion r
        = escribe_conversion(QStringLiteral("Pedidos de Clientes"), 4, QStringLiteral("Albaranes de Venta"), 0);
    ASSERT_EQ(r.falta, FaltaOrigen::Ninguna);
    EXPECT_EQ(r.numero, 1);

    const QVariantMap h = fila(QStringLiteral("Cabecera Albaranes de Venta"), QStringLiteral("Numero=1"));
    EXPECT_EQ(db::toDate(h["Fecha"]).date(), QDate::currentDate());
    for (const char* campo : { "Cliente", "Razon Social", "Domicilio", "Representante", "Comision", "Aplicar Comision",
             "Forma de Pago", "Realizado por", "Transportista", "Tipo Portes", "Observaciones", "Telefono" })
        EXPECT_EQ(db::toText(h[campo]), db::toText(cabecera_cliente[campo])) << campo;
    EXPECT_EQ(db::toDate(h["Fecha Caducidad"]).date(), QDate(2024, 4, 1));
    // The order was stored with Facturado true and Documento "viejo". Both describe the old
    // document, so the new one starts with neither.
    EXPECT_FALSE(db::toBool(h["Facturado"]));
    EXPECT_EQ(db::toText(h["Documento"]), QString());
    EXPECT_EQ(db::toText(h["Maquina"]), QString());

    // Lines keep their numbers; stock falls as a sale, quantities signed.
    EXPECT_EQ(lineas(QStringLiteral("Albaranes de Venta"), 1),
        (QStringList { "3:A:3:2", "5:B:1:5", "7:K:2:10", "9:NOEXISTE:1:1", "11:A:-1:2" }));
    // From 100: the sale takes 3, the line of -1 gives 1 back and the two K take 2 x 2, which
    // leaves 94.
    EXPECT_EQ(stock(QStringLiteral("A")), 100 - 3 + 1 - 2 * 2);
    EXPECT_EQ(stock(QStringLiteral("B")), 100);
    // The compound's own stock falls as well as that of its parts: 10 - 2 = 8, while C loses 2 x
    // 0.5 = 1.
    EXPECT_EQ(stock(QStringLiteral("K")), 8);
    EXPECT_EQ(stock(QStringLiteral("C")), 99);
    // The order is marked, its invoiced flag left; no receipts.
    EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT Documento FROM [Cabecera Pedidos de Clientes] WHERE Numero=4"))),
        QStringLiteral("En Albaranes de Venta nº 1"));
    EXPECT_TRUE(
        db::toBool(valor(QStringLiteral("SELECT Facturado FROM [Cabecera Pedidos de Clientes] WHERE Numero=4"))));
    EXPECT_EQ(filas(QStringLiteral("Recibos de Clientes")), 0);
}

// Follows which header fields survive when the two sides differ. The conversions share one
// database and run in order, so the document numbers expected further down depend on the documents
// stored above them.
TEST_F(Conversion, HeaderShapesBySide)
{
    // A purchase delivery note into a sales invoice: no customer, no agent, no receipts.
    documento(QStringLiteral("Albaranes de Compra"), 2,
        test::m({ { "Proveedor", 5 }, { "Forma de Pago", 11 }, { "Transportista", QStringLiteral("MRW") },
            { "Tipo Portes", QStringLiteral("P") }, { "Descuento PP", 2 },
            { "Observaciones", QStringLiteral("obs") } }),
        { { "A", 2, 3 } });
    escribe_conversion(QStringLiteral("Albaranes de Compra"), 2, QStringLiteral("Facturas de Venta"), 0);
    QVariantMap h = fila(QStringLiteral("Cabecera Facturas de Venta"), QStringLiteral("Numero=1"));
    // A supplier is not a customer: the party, its name and the agent stay empty, while fields
    // both sides know, such as carrier, prompt payment discount and remarks, come across.
    EXPECT_EQ(db::toLong(h["Cliente"]), 0);
    EXPECT_EQ(db::toLong(h["Representante"]), 0);
    EXPECT_EQ(db::toText(h["Aplicar Comision"]), QStringLiteral("Total"));
    EXPECT_EQ(db::toText(h["Razon Social"]), QString());
    EXPECT_EQ(db::toText(h["Transportista"]), QStringLiteral("MRW"));
    EXPECT_EQ(db::toDouble(h["Descuento PP"]), 2);
    EXPECT_EQ(db::toText(h["Observaciones"]), QStringLiteral("obs"));
    // A purchase delivery note does not count as goods already sold, so its lines are copied in
    // full and the 2 units leave the stock: 100 - 2 = 98.
    EXPECT_EQ(stock(QStringLiteral("A")), 98);
    // Facturas de Venta normally brings receipts; with no customer to collect from, none are
    // written.
    EXPECT_EQ(filas(QStringLiteral("Recibos de Clientes")), 0);
    EXPECT_TRUE(
        db::toBool(valor(QStringLiteral("SELECT Facturado FROM [Cabecera Albaranes de Compra] WHERE Numero=2"))));

    // A supplier order into a purchase delivery note: the supplier and the shared fields.
    documento(QStringLiteral("Pedidos a Proveedores"), 3,
        test::m({ { "Proveedor", 5 }, { "Forma de Pago", 11 }, { "Transportista", QStringLiteral("MRW") } }),
        { { "C", 1, 1 } });
    escribe_conversion(QStringLiteral("Pedidos a Proveedores"), 3, QStringLiteral("Albaranes de Compra"), 0);
    // Number 3 because delivery note 2 was stored at the start of this test; the supplier order's
    // own number 3 plays no part.
    h = fila(QStringLiteral("Cabecera Albaranes de Compra"), QStringLiteral("Numero=3"));
    EXPECT_EQ(db::toLong(h["Proveedor"]), 5);
    EXPECT_EQ(db::toText(h["Transportista"]), QStringLiteral("MRW"));
    EXPECT_EQ(db::toLong(h["Forma de Pago"]), 11);

    // A work order into a delivery note: its Telefono 1, shipping "D", no
    // agent; lines renumbered in Tipo, Linea order.
    carpeta.añade_fila(QStringLiteral("Cabecera Partes de Asistencia"),
        test::m({ { "Numero", 9 }, { "Cliente", 7 }, { "Representante", 2 }, { "Telefono 1", QStringLiteral("600") },
            { "Tipo Portes", QStringLiteral("P") }, { "Pais", QStringLiteral("ES") }, { "Moneda", 2 } }));
    // The line numbers and the Tipo order disagree. Sorted by Tipo and then Linea, the two
    // Material lines (C, B) come before the Obra line (A), which gives 1:C, 2:B, 3:A in the
    // delivery note.
    carpeta.añade_filas(QStringLiteral("Lineas Partes de Asistencia"),
        { test::m({ { "Numero", 9 }, { "Linea", 1 }, { "Tipo", "Obra" }, { "Articulo", "A" }, { "Cantidad", 1 } }),
            test::m(
                { { "Numero", 9 }, { "Linea", 2 }, { "Tipo", "Material" }, { "Articulo", "C" }, { "Cantidad", 1 } }),
            test::m(
                { { "Numero", 9 }, { "Linea", 3 }, { "Tipo", "Material" }, { "Articulo", "B" }, { "Cantidad", 1 } }) });
    escribe_conversion(QStringLiteral("Partes de Asistencia"), 9, QStringLiteral("Albaranes de Venta"), 0);
    h = fila(QStringLiteral("Cabecera Albaranes de Venta"), QStringLiteral("Numero=1"));
    EXPECT_EQ(db::toText(h["Telefono"]), QStringLiteral("600"));
    EXPECT_EQ(db::toText(h["Tipo Portes"]), QStringLiteral("D"));
    EXPECT_EQ(db::toText(h["Pais"]), QString());
    EXPECT_EQ(db::toLong(h["Representante"]), 0);
    EXPECT_EQ(db::toLong(h["Cliente"]), 7);
    EXPECT_EQ(lineas(QStringLiteral("Albaranes de Venta"), 1), (QStringList { "1:C:1:0", "2:B:1:0", "3:A:1:0" }));

    // A work order into a work order: the assistance fields and the lines'
    // own numbers.
    base().execute(
        QStringLiteral("UPDATE [Cabecera Partes de Asistencia] SET [Persona Contacto]='Luis', [Telefono 2]='700'"));
    // Source and target are the same table here, so the next number after 9 is 10, and both
    // documents must be told apart by Numero in the checks that follow.
    escribe_conversion(QStringLiteral("Partes de Asistencia"), 9, QStringLiteral("Partes de Asistencia"), 0);
    h = fila(QStringLiteral("Cabecera Partes de Asistencia"), QStringLiteral("Numero=10"));
    EXPECT_EQ(db::toText(h["Persona Contacto"]), QStringLiteral("Luis"));
    EXPECT_EQ(db::toText(h["Telefono 2"]), QStringLiteral("700"));
    EXPECT_EQ(lineas(QStringLiteral("Partes de Asistencia"), 10), (QStringList { "1:A:1:0", "2:C:1:0", "3:B:1:0" }));
    // Tipo is kept with the line when both documents are work orders, since that is the field the
    // delivery note used for sorting and then dropped.
    EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT Tipo FROM [Lineas Partes de Asistencia] WHERE Numero=10 AND "
                                              "Linea=1"))),
        QStringLiteral("Obra"));
    // A copy into its own kind leaves the source unmarked.
    EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT Documento FROM [Cabecera Partes de Asistencia] WHERE Numero=9"))),
        QStringLiteral("En Albaranes de Venta nº 1"));
}

// The goods left the warehouse with the delivery note, so the invoice must not move them a second
// time. It holds one line with no quantity or price that names the note, and the receipts have to
// take their total from the source document, because the invoice's own line adds up to nothing.
TEST_F(Conversion, DeliveryNoteIntoInvoiceIsOneReferenceLineWithReceiptsOfItsTotal)
{
    // The last two values of a line are discount and tax rate. A takes the default rate of 21 %
    // and C is given 0, so the total proves that tax is worked out line by line.
    documento(QStringLiteral("Albaranes de Venta"), 15, cabecera_cliente, { { "A", 1, 50 }, { "C", 2, 25, 0, 0 } });
    // 50 + 21% + 50 = 110.50 (the second line without tax).
    const ResultadoConversion r
        = escribe_conversion(QStringLiteral("Albaranes de Venta"), 15, QStringLiteral("Facturas de Venta"), 0);
    EXPECT_EQ(lineas(QStringLiteral("Facturas de Venta"), r.numero), QStringList { "1:ALBARA15:0:0" });
    EXPECT_EQ(stock(QStringLiteral("A")), 100);
    // 33.33 % of 110.50 is 36.83 once rounded. The third receipt is what remains, 110.50 - 2 x
    // 36.83 = 36.84, so the three add up to the exact total.
    EXPECT_EQ(movimientos(QStringLiteral("Recibos de Clientes"), QStringLiteral("Numero Recibo")),
        (QStringList { "1:1:36.83", "1:2:36.83", "1:3:36.84" }));
    const QVariantMap rec = fila(QStringLiteral("Recibos de Clientes"), QStringLiteral("Orden=1"));
    EXPECT_EQ(db::toText(rec["Descripcion"]), QStringLiteral("Cobro Factura nº 1 del ") + hoy());
    EXPECT_EQ(db::toLong(rec["Cliente"]), 7);
    EXPECT_EQ(db::toLong(rec["Caja"]), 3);
    EXPECT_EQ(db::toText(rec["Lugar Libramiento"]), QStringLiteral("Lugo"));
    EXPECT_EQ(db::toText(rec["Estado"]), QStringLiteral("Pendiente"));
    EXPECT_EQ(db::toText(rec["Clausulas"]), QStringLiteral(" "));
    EXPECT_EQ(db::toText(rec["Banco"]), QStringLiteral("Caixa"));
    EXPECT_EQ(db::toLong(rec["Codigo Postal Banco"]), 27001);
    // The due date counts from the day of the conversion: 30 days is the first term of payment
    // form 13.
    EXPECT_EQ(db::toDate(rec["Vencimiento"]).date(), QDate::currentDate().addDays(30));
    EXPECT_EQ(db::toLong(rec["Moneda"]), 2);
    const QVariantMap alb = fila(QStringLiteral("Cabecera Albaranes de Venta"), QStringLiteral("Numero=15"));
    EXPECT_TRUE(db::toBool(alb["Facturado"]));
    EXPECT_EQ(db::toText(alb["Documento"]), QStringLiteral("En Facturas de Venta nº 1"));

    // Into a sales note: the same reference line, no stock again, collections.
    escribe_conversion(QStringLiteral("Albaranes de Venta"), 15, QStringLiteral("Notas de Venta"), 40);
    EXPECT_EQ(lineas(QStringLiteral("Notas de Venta"), 40), QStringList { "1:ALBARA15:0:0" });
    EXPECT_EQ(stock(QStringLiteral("A")), 100);
    // The collections of a note have their own table, but Factura still holds the number of the
    // document they belong to, here 40.
    EXPECT_EQ(movimientos(QStringLiteral("Cobros de Notas de Venta"), QStringLiteral("Numero Cobro")),
        (QStringList { "40:1:36.83", "40:2:36.83", "40:3:36.84" }));
    EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT Descripcion FROM [Cobros de Notas de Venta] WHERE Orden=1"))),
        QStringLiteral("Cobro Nota nº 40 del ") + hoy());
}

// The customer's fixed payment day shifts the due date. When the header names a customer with no
// row, the receipt is still written, due at once and with the bank fields blank.
TEST_F(Conversion, ReceiptsDueOnThePartysDaysOrTodayWithoutParty)
{
    QVariantMap cab = cabecera_cliente;
    cab["Forma de Pago"] = 11;
    // Day 31 does not exist in every month, so the expected date comes from ajusta_dias_pago and
    // the test holds on whatever day it is run.
    base().execute(QStringLiteral("UPDATE Clientes SET [Dia Pago 1]=31 WHERE Codigo=7"));
    documento(QStringLiteral("Presupuestos de Venta"), 1, cab, { { "A", 1, 10.01, 0, 0 } });
    escribe_conversion(QStringLiteral("Presupuestos de Venta"), 1, QStringLiteral("Facturas de Venta"), 0);
    EXPECT_EQ(db::toDate(valor(QStringLiteral("SELECT Vencimiento FROM [Recibos de Clientes]"))).date(),
        ajusta_dias_pago(QDate::currentDate(), 31, 0));

    // No customer 99 was added. The payment form still exists, so the amount of 10.01 is
    // unaffected and just the data read from the customer's row is lost.
    cab["Cliente"] = 99;
    documento(QStringLiteral("Presupuestos de Venta"), 2, cab, { { "A", 1, 10.01, 0, 0 } });
    escribe_conversion(QStringLiteral("Presupuestos de Venta"), 2, QStringLiteral("Facturas de Venta"), 0);
    const QVariantMap rec = fila(QStringLiteral("Recibos de Clientes"), QStringLiteral("Factura=2"));
    EXPECT_EQ(db::toDate(rec["Vencimiento"]).date(), QDate::currentDate());
    EXPECT_EQ(db::toText(rec["Banco"]), QString());
    EXPECT_EQ(db::toLong(rec["Codigo Postal Banco"]), 0);
    EXPECT_EQ(db::toCurrency(rec["Importe"]).toString(), QStringLiteral("10.01"));
    // Receipts have a single running number across invoices, so this one is 2 although it is the
    // first of its invoice.
    EXPECT_EQ(db::toLong(rec["Numero Recibo"]), 2);
}

// An invoice turned into a rectifying one repeats its lines with the signs they had, and the stock
// moves again as a sale: A goes from 100 to 98 and C, with -1, from 100 to 101.
TEST_F(Conversion, RectifyingSalesInvoiceCopiesSignedLinesWithSizesAndMarksTheReceipts)
{
    QVariantMap cab = cabecera_cliente;
    cab["Obra"] = 12;
    documento(QStringLiteral("Facturas de Venta"), 5, cab, { { "A", 2, 10 }, { "C", -1, 10 } });
    // Size, colour and serial number are set on the stored line directly, so the check below
    // proves that the conversion carries them over.
    base().execute(QStringLiteral("UPDATE [Lineas Facturas de Venta] SET Talla='XL', Color='Rojo', [Numero Serie]='S1' "
                                  "WHERE Linea=1"));
    const ResultadoConversion r = escribe_conversion(
        QStringLiteral("Facturas de Venta"), 5, QStringLiteral("Facturas Rectificativas de Venta"), 8);
    EXPECT_EQ(r.numero, 8);
    EXPECT_EQ(lineas(QStringLiteral("Facturas Rectificativas de Venta"), 8), (QStringList { "1:A:2:10", "2:C:-1:10" }));
    const QVariantMap l = fila(QStringLiteral("Lineas Facturas Rectificativas de Venta"), QStringLiteral("Linea=1"));
    EXPECT_EQ(
        db::toText(l["Talla"]) + db::toText(l["Color"]) + db::toText(l["Numero Serie"]), QStringLiteral("XLRojoS1"));
    EXPECT_EQ(stock(QStringLiteral("A")), 98);
    EXPECT_EQ(stock(QStringLiteral("C")), 101);
    const QVariantMap rec = fila(QStringLiteral("Recibos de Clientes"), QStringLiteral("Orden=1"));
    EXPECT_TRUE(db::toBool(rec["Rectificativa"]));
    EXPECT_EQ(db::toText(rec["Forma Pago"]), QStringLiteral("Tres plazos"));
    EXPECT_EQ(db::toLong(rec["Obra"]), 12);
    EXPECT_EQ(db::toText(rec["IBAN"]), QStringLiteral("ES12"));
    EXPECT_EQ(db::toLong(rec["Factura"]), 8);
    const QVariantMap fac = fila(QStringLiteral("Cabecera Facturas de Venta"), QStringLiteral("Numero=5"));
    // The mark for number 8 is exactly 40 characters long and is stored whole. The one for number
    // 10, further down, has 41 and is left out.
    EXPECT_EQ(db::toText(fac["Documento"]), QStringLiteral("En Facturas Rectificativas de Venta nº 8"));
    // The flag was already true in the header this invoice was stored with, so this shows it was
    // kept and does not prove that the conversion sets it.
    EXPECT_TRUE(db::toBool(fac["Facturado"]));

    // The typed number taken: refused, nothing written.
    EXPECT_THROW(escribe_conversion(
                     QStringLiteral("Facturas de Venta"), 5, QStringLiteral("Facturas Rectificativas de Venta"), 8),
        VqError);
    // One header, three receipts and the stock still at 98 show that the refused attempt left no
    // part of itself behind, neither rows nor movements.
    EXPECT_EQ(filas(QStringLiteral("Cabecera Facturas Rectificativas de Venta")), 1);
    EXPECT_EQ(filas(QStringLiteral("Recibos de Clientes")), 3);
    EXPECT_EQ(stock(QStringLiteral("A")), 98);

    // A delivery note: the seven-letter reference.
    documento(QStringLiteral("Albaranes de Venta"), 15, cab, { { "A", 1, 1 } });
    // Even into a rectifying invoice a delivery note becomes a reference line, and the reference
    // is spelt ALBARAN here but ALBARA in an ordinary invoice or note. Code that looks for these
    // lines must accept both.
    escribe_conversion(
        QStringLiteral("Albaranes de Venta"), 15, QStringLiteral("Facturas Rectificativas de Venta"), 10);
    EXPECT_EQ(lineas(QStringLiteral("Facturas Rectificativas de Venta"), 10), QStringList { "1:ALBARAN15:0:0" });
    // A mark the column cannot hold is left out rather than cut.
    EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT Documento FROM [Cabecera Albaranes de Venta] WHERE Numero=15"))),
        QStringLiteral("viejo"));
}

// The purchase side: stock rises, compounds bring their parts in with them, and the last purchase
// price and the sale prices follow the line's price before discount.
TEST_F(Conversion, PurchaseGoodsInRaisesStockAndSetsPrices)
{
    estado().ActualizarPvp = true;
    // A has a margin at level 1 and none at level 2. PVP 2 starts at 99 so that being overwritten
    // can be seen.
    base().execute(QStringLiteral("UPDATE Articulos SET [Beneficio PVP 1]=40, [PVP 2]=99 WHERE Referencia='A'"));
    base().execute(QStringLiteral("UPDATE Articulos SET [Ultimo Precio Compra]=7 WHERE Referencia='C'"));
    // The lines come to 10 x 2.5 less 10 % = 22.50, 4 x 8 = 32 and 4 x 1.5 = 6, without tax: 60.50
    // in all.
    documento(QStringLiteral("Pedidos a Proveedores"), 1, test::m({ { "Proveedor", 5 }, { "Forma de Pago", 13 } }),
        { { "A", 10, 2.5, 10, 0 }, { "B", 4, 8, 0, 0 }, { "K", 4, 1.5, 0, 0 } });
    // The machine is set on a line and not on the header, and the payment is expected to carry it.
    base().execute(QStringLiteral("UPDATE [Lineas Pedidos a Proveedores] SET Maquina='M1' WHERE Linea=1"));
    estado().DecimalesCantidades = 2;

    escribe_conversion(QStringLiteral("Pedidos a Proveedores"), 1, QStringLiteral("Facturas de Compra"), 0);
    EXPECT_EQ(lineas(QStringLiteral("Facturas de Compra"), 1), (QStringList { "1:A:10:2.5", "2:B:4:8", "3:K:4:1.5" }));
    // 10 units bought directly, and 4 of K bring 2 of A each. C gets 4 x 0.5 = 2 in the same way.
    EXPECT_EQ(stock(QStringLiteral("A")), 110 + 8);
    EXPECT_EQ(stock(QStringLiteral("B")), 100);
    EXPECT_EQ(stock(QStringLiteral("K")), 14);
    EXPECT_EQ(stock(QStringLiteral("C")), 102);
    const QVariantMap a = fila(QStringLiteral("Articulos"), QStringLiteral("Referencia='A'"));
    // The undiscounted price; the margin of level 1, the price itself elsewhere.
    EXPECT_EQ(db::toDouble(a["Ultimo Precio Compra"]), 2.5);
    // 2.5 plus the 40 % margin is 3.5. Level 2 has no margin, so its 99 is replaced by the bare
    // 2.5.
    EXPECT_EQ(db::toDouble(a["PVP 1"]), 3.5);
    EXPECT_EQ(db::toDouble(a["PVP 2"]), 2.5);
    // No Actualizar Stock: prices still move.
    EXPECT_EQ(
        db::toDouble(valor(QStringLiteral("SELECT [Ultimo Precio Compra] FROM Articulos WHERE Referencia='B'"))), 8);
    // Payments of the order's total, 10 x 2.5 x 0.9 + 32 + 6: three instalments.
    EXPECT_EQ(movimientos(QStringLiteral("Pagos a Proveedores"), QStringLiteral("Numero Pago")),
        (QStringList { "1:1:20.16", "1:2:20.16", "1:3:20.18" }));
    const QVariantMap p = fila(QStringLiteral("Pagos a Proveedores"), QStringLiteral("Orden=1"));
    EXPECT_EQ(db::toText(p["Descripcion"]), QStringLiteral("Pago Factura nº 1 del ") + hoy());
    EXPECT_EQ(db::toText(p["Maquina"]), QStringLiteral("M1"));
    EXPECT_EQ(db::toLong(p["Proveedor"]), 5);
    EXPECT_EQ(db::toLong(p["Caja"]), 4);
    EXPECT_EQ(db::toText(p["Banco"]), QStringLiteral("BBVA"));

    // The same order into a purchase note: the same rows in the note's table.
    escribe_conversion(QStringLiteral("Pedidos a Proveedores"), 1, QStringLiteral("Notas de Compra"), 0);
    EXPECT_EQ(movimientos(QStringLiteral("Pagos de Notas de Compra"), QStringLiteral("Numero Pago")),
        (QStringList { "1:1:20.16", "1:2:20.16", "1:3:20.18" }));
    // A supplier order is not goods received, so each conversion of it brings them in again: 118 +
    // 10 + 8 = 136.
    EXPECT_EQ(stock(QStringLiteral("A")), 136);
    const QVariantMap ped = fila(QStringLiteral("Cabecera Pedidos a Proveedores"), QStringLiteral("Numero=1"));
    EXPECT_TRUE(db::toBool(ped["Facturado"]));
    // Documento holds one mark. The second conversion replaced the one left by the invoice.
    EXPECT_EQ(db::toText(ped["Documento"]), QStringLiteral("En Notas de Compra nº 1"));
}

// An order turned into a purchase invoice, note or delivery note takes its
// lines into the average as saving one does, so saving that document again
// keeps the average and deleting it gives back the one before, in either
// currency.
TEST_F(Conversion, APurchaseConvertedAndDeletedGivesTheAverageBack)
{
    // One conversion to try: the target kind, the currency of the order, and the unit cost that
    // must enter the article's average.
    struct Caso {
        const char* destino;
        int moneda;
        double neto; // 10.1235 less 12.5 %, in euros
    };
    // 10.1235 less 12.5 % is 8.8580625, kept to four decimals as 8.8581. In currency 1 the same
    // figure is divided by 166.386, the fixed rate of pesetas to the euro, and gives 0.0532.
    const Caso casos[] = {
        { "Facturas de Compra", 2, 8.8581 },
        { "Notas de Compra", 1, 0.0532 },
        { "Albaranes de Compra", 2, 8.8581 },
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.destino);
        const QString destino = QString::fromLatin1(c.destino);
        // Stock and average are put back before each round, because the expected average is
        // weighted with exactly 10 units at 2.
        base().execute(QStringLiteral("UPDATE Articulos SET Stock=10, [Precio Medio Compra]=2 WHERE Referencia='A'"));
        documento(QStringLiteral("Pedidos a Proveedores"), ++n, test::m({ { "Proveedor", 5 }, { "Moneda", c.moneda } }),
            { { "A", 3, 10.1235, 12.5, 21 } });
        const int32_t numero = escribe_conversion(QStringLiteral("Pedidos a Proveedores"), n, destino, 0).numero;
        // Weighted by units: for 8.8581 it is (20 + 26.5743) / 13, about 3.5826. Deleting the
        // document must take out the same 26.5743, so both paths have to round the cost alike or
        // the average would not return to 2.
        const double medio = (10 * 2 + 3 * c.neto) / 13;
        EXPECT_NEAR(db::toDouble(valor(QStringLiteral("SELECT [Precio Medio Compra] FROM Articulos WHERE Referencia='A'"))),
            medio, 1e-9);
        // Purchase delivery notes are deleted through a different function from invoices and
        // notes; the two must undo the average and the stock equally.
        if (destino == kDocAlbaranesCompra)
            elimina_doc_compra(destino, numero);
        else
            elimina_documento_compra(destino, numero, true);
        EXPECT_NEAR(db::toDouble(valor(QStringLiteral("SELECT [Precio Medio Compra] FROM Articulos WHERE Referencia='A'"))),
            2, 1e-9);
        EXPECT_EQ(stock(QStringLiteral("A")), 10);
    }
}

// The purchase twin of the sales case: the delivery note already raised the stock, so the invoice
// just refers to it, and the payment takes the note's total, 10 x 10 plus 21 % = 121, in the
// single instalment of form 11.
TEST_F(Conversion, PurchaseDeliveryNoteIntoInvoiceIsAReferenceLineAndMovesNothing)
{
    documento(QStringLiteral("Albaranes de Compra"), 7, test::m({ { "Proveedor", 5 }, { "Forma de Pago", 11 } }),
        { { "A", 10, 10 } });
    escribe_conversion(QStringLiteral("Albaranes de Compra"), 7, QStringLiteral("Facturas de Compra"), 0);
    EXPECT_EQ(lineas(QStringLiteral("Facturas de Compra"), 1), QStringList { "1:ALBARA7:0:0" });
    EXPECT_EQ(stock(QStringLiteral("A")), 100);
    EXPECT_EQ(
        movimientos(QStringLiteral("Pagos a Proveedores"), QStringLiteral("Numero Pago")), QStringList { "1:1:121" });

    escribe_conversion(
        QStringLiteral("Albaranes de Compra"), 7, QStringLiteral("Facturas Rectificativas de Compra"), 0);
    EXPECT_EQ(lineas(QStringLiteral("Facturas Rectificativas de Compra"), 1), QStringList { "1:ALBARAN7:0:0" });
    EXPECT_EQ(stock(QStringLiteral("A")), 100);
}

// The setting decides whether an article's purchase price is the one on the line or the one after
// its discounts. In both cases the copied line keeps the price and quantity it had.
TEST_F(Conversion, RectifyingPurchaseTakesTheConfiguredDiscountsIntoItsPrices)
{
    estado().ActualizarPvp = false;
    for (const char* ajuste : { "Si", "No" }) {
        // The setting has to be saved before the conversion that is to read it, so each round
        // writes its value first.
        settings().save(
            QStringLiteral("OpcionesTPV"), QStringLiteral("DescuentoPrecioCompra"), QString::fromUtf8(ajuste));
        // Gives each round its own source number; the target table starts empty, so its next
        // number is the same n.
        const int n = ajuste[0] == 'S' ? 1 : 2;
        documento(QStringLiteral("Facturas de Compra"), n,
            test::m({ { "Proveedor", 5 }, { "Forma de Pago", 11 }, { "Descuento PP", 5 } }),
            { { "A", 2, 100, 10 }, { "C", -1, 1 } });
        const double antes = stock(QStringLiteral("A"));
        escribe_conversion(
            QStringLiteral("Facturas de Compra"), n, QStringLiteral("Facturas Rectificativas de Compra"), 0);
        const QVariantMap a = fila(QStringLiteral("Articulos"), QStringLiteral("Referencia='A'"));
        // With "Si", 100 less 10 % on the line is 90, and less the 5 % prompt payment discount of
        // the header is 85.5. With "No" it stays at 100.
        const double esperado = n == 1 ? 85.5 : 100;
        EXPECT_EQ(db::toDouble(a["Ultimo Precio Compra"]), esperado) << ajuste;
        // The average is replaced here, not weighted. In the second round, 102 units at 85.5 and 2
        // at 100 would average about 85.78, yet 100 is expected.
        EXPECT_EQ(db::toDouble(a["Precio Medio Compra"]), esperado) << ajuste;
        EXPECT_EQ(stock(QStringLiteral("A")), antes + 2);
        EXPECT_EQ(
            lineas(QStringLiteral("Facturas Rectificativas de Compra"), n), (QStringList { "1:A:2:100", "2:C:-1:1" }));
    }
    // Two rounds with a quantity of -1 each: a negative purchase line takes stock away, 100 - 2 =
    // 98.
    EXPECT_EQ(stock(QStringLiteral("C")), 98);
    const QVariantMap p = fila(QStringLiteral("Pagos a Proveedores"), QStringLiteral("Factura=1"));
    EXPECT_EQ(db::toText(p["Descripcion"]), QStringLiteral("Cobro Factura nº 1 del ") + hoy());
    EXPECT_EQ(db::toText(p["Forma Pago"]), QStringLiteral("Contado"));
    EXPECT_EQ(db::toText(p["IBAN"]), QStringLiteral("ES34"));
    EXPECT_EQ(db::toText(p["Maquina"]), QString());
    EXPECT_FALSE(
        db::toBool(valor(QStringLiteral("SELECT Facturado FROM [Cabecera Facturas de Compra] WHERE Numero=1"))));
}

// Ordering from a supplier what a customer asked for: quantities are kept, but the sale price and
// its discount make no sense to the supplier and are replaced.
TEST_F(Conversion, SalesDocumentIntoSupplierOrderTakesTheLastPurchasePrice)
{
    base().execute(QStringLiteral("UPDATE Articulos SET [Ultimo Precio Compra]=4.2 WHERE Referencia='A'"));
    documento(
        QStringLiteral("Pedidos de Clientes"), 1, cabecera_cliente, { { "A", 2, 12, 10 }, { "NOEXISTE", 1, 7.5 } });
    escribe_conversion(QStringLiteral("Pedidos de Clientes"), 1, QStringLiteral("Pedidos a Proveedores"), 0);
    // A takes 4.2 from its article and loses the 10 % discount. NOEXISTE has no article to read a
    // price from, so it gets 0 and not the 7.5 it was sold at.
    EXPECT_EQ(lineas(QStringLiteral("Pedidos a Proveedores"), 1), (QStringList { "1:A:2:4.2", "2:NOEXISTE:1:0" }));
    EXPECT_EQ(
        db::toDouble(valor(QStringLiteral("SELECT Descuento FROM [Lineas Pedidos a Proveedores] WHERE Linea=1"))), 0);
    EXPECT_EQ(stock(QStringLiteral("A")), 100);

    // The same order into a purchase delivery note keeps its sale prices and books them.
    escribe_conversion(QStringLiteral("Pedidos de Clientes"), 1, QStringLiteral("Albaranes de Compra"), 0);
    EXPECT_EQ(lineas(QStringLiteral("Albaranes de Compra"), 1), (QStringList { "1:A:2:12", "2:NOEXISTE:1:7.5" }));
    EXPECT_EQ(stock(QStringLiteral("A")), 102);
    // The line's price goes in as it stands: 12, without the 10 % discount of the order's line.
    EXPECT_EQ(
        db::toDouble(valor(QStringLiteral("SELECT [Ultimo Precio Compra] FROM Articulos WHERE Referencia='A'"))), 12);
}

// A price taken from an article into a document of the other currency, or
// from such a document into an article, is converted once: the new document
// keeps the source's currency, a supplier order takes the last purchase price
// with the decimals of that currency, and a goods-in sets the article's
// prices in the main currency, to its decimals.
TEST_F(Conversion, PricesCrossingCurrenciesAreConvertedOnce)
{
    estado().ActualizarPvp = true;
    // Both prices of the article, before and after, are in the principal currency, and the two
    // line prices are in the currency of the source document.
    struct Caso {
        int principal;
        const char* origen;
        int moneda;
        double precio; // on the source's line
        const char* destino;
        double ultimo_antes; // the article's last purchase price before
        double precio_destino; // on the new line
        double ultimo; // the article's last purchase price after
    };
    // At 166.386 to the euro: 4.2 becomes 698.82 and so 699 with no decimals, 699 goes back to
    // 4.2, 300 gives 1.80, 700 gives 4.21, and 1.55 gives 257.90 and so 258. The last row has one
    // currency throughout and must change nothing.
    const Caso casos[] = {
        { 2, "Pedidos de Clientes", 1, 2000, "Pedidos a Proveedores", 4.2, 699, 4.2 },
        { 2, "Pedidos a Proveedores", 1, 699, "Notas de Compra", 1, 699, 4.2 },
        { 2, "Pedidos a Proveedores", 1, 699, "Albaranes de Compra", 1, 699, 4.2 },
        { 2, "Facturas de Compra", 1, 300, "Facturas Rectificativas de Compra", 1, 300, 1.8 },
        { 1, "Pedidos de Clientes", 2, 12, "Pedidos a Proveedores", 700, 4.21, 700 },
        { 1, "Pedidos a Proveedores", 2, 1.55, "Facturas de Compra", 1, 1.55, 258 },
        { 2, "Pedidos a Proveedores", 2, 1.55, "Facturas de Compra", 1, 1.55, 1.55 },
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.origen << " into " << c.destino << ", principal " << c.principal);
        estado().MonedaPrincipal = c.principal;
        const QString ref = QStringLiteral("P%1").arg(++n);
        // A fresh article for each case, so that no price left by an earlier case can make a later
        // one pass.
        articulo(ref, 0, test::m({ { "Ultimo Precio Compra", c.ultimo_antes }, { "Beneficio PVP 1", 50 } }));
        const QString origen = QString::fromLatin1(c.origen), destino = QString::fromLatin1(c.destino);
        QVariantMap cab = origen.endsWith(QLatin1String("Clientes"))
            ? cabecera_cliente
            : test::m({ { "Proveedor", 5 }, { "Forma de Pago", 11 } });
        cab.insert(QStringLiteral("Moneda"), c.moneda);
        // A single unit with no discount, so neither quantity nor discount can hide an error in
        // the currency conversion.
        documento(origen, 100 + n, cab, { { ref, 1, c.precio } });
        const ResultadoConversion r = escribe_conversion(origen, 100 + n, destino, 0);
        // The number is taken from the result because several cases use the same table, some as
        // source and others as target, so it cannot be foretold from n.
        EXPECT_EQ(db::toLong(valor(
                      QStringLiteral("SELECT Moneda FROM [Cabecera %1] WHERE Numero=?").arg(destino), { r.numero })),
            c.moneda);
        EXPECT_EQ(db::toCurrency(valor(
                      QStringLiteral("SELECT Precio FROM [Lineas %1] WHERE Numero=?").arg(destino), { r.numero })),
            Currency::fromDouble(c.precio_destino));
        const QVariantMap a = fila(QStringLiteral("Articulos"), QStringLiteral("Referencia=?"), { ref });
        // Both sides pass through Currency so that the tiny differences of binary doubles do not
        // count.
        EXPECT_EQ(Currency::fromDouble(db::toDouble(a["Ultimo Precio Compra"])), Currency::fromDouble(c.ultimo));
        // Cases that end in a supplier order leave the article as it was, so there is no new sale
        // price to check. In the others the 50 % margin applies to the converted price: 4.2 gives
        // 6.3.
        if (c.ultimo != c.ultimo_antes)
            EXPECT_NEAR(db::toDouble(a["PVP 1"]), c.ultimo * 1.5, 1e-3);
    }
}

// Tells apart the two ways a source can be unusable: no header at all, or a header without lines.
// Both are returned as a value, while a target kind that cannot be written throws.
TEST_F(Conversion, MissingOrEmptySourceWritesNothingAndSaysSo)
{
    carpeta.añade_fila(QStringLiteral("Cabecera Presupuestos de Venta"), test::m({ { "Numero", 2 }, { "Moneda", 2 } }));
    EXPECT_EQ(
        escribe_conversion(QStringLiteral("Presupuestos de Venta"), 1, QStringLiteral("Pedidos de Clientes"), 0).falta,
        FaltaOrigen::Documento);
    EXPECT_EQ(
        escribe_conversion(QStringLiteral("Presupuestos de Venta"), 2, QStringLiteral("Pedidos de Clientes"), 0).falta,
        FaltaOrigen::Lineas);
    convierte_documento(QStringLiteral("Presupuestos de Venta"), 2, QStringLiteral("Pedidos de Clientes"), 0, {});
    // Comparing the whole list also proves that the two calls to escribe_conversion above showed
    // nothing: the message belongs to convierte_documento.
    EXPECT_EQ(env.windows().messages(),
        QStringList {
            QStringLiteral("El documento Presupuestos de Venta nº 2 no tiene líneas: no se ha generado nada.") });
    EXPECT_EQ(filas(QStringLiteral("Cabecera Pedidos de Clientes")), 0);
    // Document 2 has no lines either, yet this throws and does not return Lineas, so the target
    // kind is refused before the source's lines matter.
    EXPECT_THROW(
        escribe_conversion(QStringLiteral("Presupuestos de Venta"), 2, QStringLiteral("Tickets de Venta"), 0), VqError);
}

// The question is asked once the document has been written, so neither the answer nor a failure to
// open an editor can undo the conversion.
TEST_F(Conversion, CompletionQuestionOpensTheNewDocumentOnYes)
{
    documento(QStringLiteral("Presupuestos de Venta"), 1, cabecera_cliente, { { "A", 1, 1 } });
    QStringList abiertos;
    // Stands in for the program's form opener: it notes what it was asked to open and returns
    // false for one form, which is how convierte_documento learns that there is no editor.
    auto abre = [&](const QString& f, const QString& c, const QString& t) {
        abiertos << f + u'/' + c + u'/' + t;
        return f != u"frmPartesAsistencia";
    };
    // The answer has to be queued before the call, because the question appears and is answered
    // inside it.
    env.windows().answerMessage(MsgResult::Yes);
    convierte_documento(QStringLiteral("Presupuestos de Venta"), 1, QStringLiteral("Facturas ProForma"), 0, abre);
    const auto& pregunta = env.windows().shown().back();
    EXPECT_EQ(pregunta.text,
        QStringLiteral("Proceso terminado con éxito.\nSe ha generado la Facturas ProForma con número 1.\n"
                       "¿Desea comprobarlo ahora?"));
    EXPECT_EQ(pregunta.title, QStringLiteral("Nuevo Documento"));
    EXPECT_EQ(pregunta.buttons, MsgButtons::YesNo);
    EXPECT_EQ(abiertos, QStringList { "frmDocVentas/1/Facturas ProForma" });

    env.windows().answerMessage(MsgResult::No);
    convierte_documento(QStringLiteral("Presupuestos de Venta"), 1, QStringLiteral("Notas de Venta"), 0, abre);
    EXPECT_TRUE(
        env.windows().shown().back().text.contains(QStringLiteral("Se ha generado el Notas de Venta con número 1.")));
    // Still the one entry from the first conversion: answering No opens nothing.
    EXPECT_EQ(abiertos.size(), 1);

    // Yes for a kind the program has no editor of: told, the document kept.
    env.windows().answerMessage(MsgResult::Yes);
    convierte_documento(QStringLiteral("Presupuestos de Venta"), 1, QStringLiteral("Partes de Asistencia"), 0, abre);
    EXPECT_EQ(env.windows().messages().back(),
        QStringLiteral("El programa no tiene un editor de Partes de Asistencia: el documento nº 1 está guardado."));
    EXPECT_EQ(filas(QStringLiteral("Cabecera Partes de Asistencia")), 1);
    // Lines coming from a document without Tipo enter a work order as Material.
    EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT Tipo FROM [Lineas Partes de Asistencia]"))),
        QStringLiteral("Material"));
}

// Run by AConversionKilledHalfWayLeavesTheFileAsBefore in a child process:
// writes a whole conversion and stops for good before the commit.
TEST(ConversionHijo, Escribe)
{
    const QString ruta = qEnvironmentVariable("VQ_CONVERSION_FICHERO");
    if (ruta.isEmpty())
        GTEST_SKIP() << "only as the child of AConversionKilledHalfWayLeavesTheFileAsBefore";
    test::TestEnvironment env;
    // A new process has none of the state the fixture sets up, so the program folder, the currency
    // and the decimals are set by hand before the database is opened and the amounts are worked
    // out.
    setProgramFolder(QFileInfo(ruta).absolutePath());
    estado().MonedaPrincipal = 2;
    estado().DecimalesEuros = 2;
    estado().DecimalesCantidades = 2;
    estado().DecimalesTotal = 2;
    estado().BaseDatosEmpresa = abrir_base_datos(ruta);
    // The last argument is called when everything is written but not yet committed. Qt::endl
    // flushes the mark so the parent sees it at once, and the endless sleep keeps the commit from
    // being reached.
    escribe_conversion(QStringLiteral("Pedidos de Clientes"), 1, QStringLiteral("Facturas de Venta"), 0, [] {
        QTextStream(stdout) << "ESCRITO" << Qt::endl;
        for (;;)
            QThread::sleep(1);
    });
}

// Shows that the header, lines, receipts, stock and mark stand or fall together, even when the
// process dies with no chance to roll back.
TEST_F(Conversion, AConversionKilledHalfWayLeavesTheFileAsBefore)
{
    documento(QStringLiteral("Pedidos de Clientes"), 1, cabecera_cliente, { { "A", 3, 10 }, { "K", 1, 10 } });
    const QString ruta = carpeta.ruta(test::kEmpresa01);
    // Lets go of the parent's connection so that the child works on the file without it; from here
    // until it is opened again, none of the SQL helpers may be used.
    estado().BaseDatosEmpresa.reset();
    // An ASSERT because the checks below would pass for the wrong reason if the child had never
    // reached the mark: nothing written looks the same as everything undone.
    ASSERT_TRUE(test::mata_hijo_en_marca(
        QStringLiteral("ConversionHijo.*"), QStringLiteral("VQ_CONVERSION_FICHERO"), ruta, "ESCRITO"));
    estado().BaseDatosEmpresa = abrir_base_datos(ruta);
    EXPECT_EQ(filas(QStringLiteral("Cabecera Facturas de Venta")), 0);
    EXPECT_EQ(filas(QStringLiteral("Lineas Facturas de Venta")), 0);
    EXPECT_EQ(filas(QStringLiteral("Recibos de Clientes")), 0);
    // A finished conversion would have left 95 here and 99.5 for C, as one K takes 2 of A and 0.5
    // of C.
    EXPECT_EQ(stock(QStringLiteral("A")), 100);
    EXPECT_EQ(stock(QStringLiteral("C")), 100);
    EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT Documento FROM [Cabecera Pedidos de Clientes] WHERE Numero=1"))),
        QStringLiteral("viejo"));
    // And the file takes the conversion whole afterwards.
    escribe_conversion(QStringLiteral("Pedidos de Clientes"), 1, QStringLiteral("Facturas de Venta"), 0);
    EXPECT_EQ(filas(QStringLiteral("Recibos de Clientes")), 3);
    // 100 - 3 sold directly - 2 through the one K = 95: the stock moved once, with nothing carried
    // over from the killed attempt.
    EXPECT_EQ(stock(QStringLiteral("A")), 95);
}

} // namespace
