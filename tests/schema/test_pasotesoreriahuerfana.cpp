// The upgrade step that frees the receipts and payments an older version kept
// naming a document that was then deleted.

#include "platform/db/cursor.h"
#include "schema/pasos.h"
#include "tests/schema/empresa_antigua.h"
#include "tests/schema/rectificativas_antiguas.h"

#include <QDate>
#include <QString>
#include <QVariant>

using namespace vq;
using namespace vq::schema;

namespace {

// Builds on the older company database of EmpresaAntigua and readies it for the step; the test
// then adds its own documents, receipts and payments.
class PasoTesoreriaHuerfana : public test::EmpresaAntigua {
protected:
    void SetUp() override
    {
        EmpresaAntigua::SetUp();
        registra_pasos_propios();
        // This handle is local to SetUp, so it is gone before the test body opens its own.
        auto base = abre();
        comprueba_actualizacion(*base, kGuardaActualizaciones, false);
        test::crea_rectificativas_antiguas(*base);
    }
};

// One receipt or payment as inserted, with the document number it must hold after the step. tabla
// and clave are spliced into the SQL as names, which placeholders cannot carry; the other values
// are bound.
struct Fila {
    const char* tabla;
    const char* clave;
    int numero;
    int factura;
    QVariant rectificativa; // Null: the table has no mark, or the row none
    const char* descripcion;
    // 0 stands for no document. The check reads the column with toInt, which also gives 0 for a
    // Null, so either one passes.
    int despues;
};

} // namespace

// Standing: sales invoices 9 and 11, rectifying sales invoice 10, purchase
// invoice 8. Every other document named was deleted.
TEST_F(PasoTesoreriaHuerfana, AReceiptKeptOfADeletedDocumentNamesNone)
{
    // The mark tells which kind of document a number belongs to. With only rectifying invoice 10
    // standing, receipts 1 (no) and 2 (Null) lose their 10 while receipt 3 (si) keeps it, so a
    // Null mark counts as an ordinary invoice.
    const QVariant no(false), si(true), nulo;
    // A missing document is not enough to clear a row: receipt 7 and payment 3 name invoices 12
    // and 4, which are never inserted, yet keep them because their descriptions are worded
    // differently from those of the cleared rows.
    const Fila filas[] = {
        // Invoice 10 deleted while rectifying invoice 10 stands.
        { "Recibos de Clientes", "Numero Recibo", 1, 10, no, "Cobro Factura nº 10 del 01-03-2024", 0 },
        { "Recibos de Clientes", "Numero Recibo", 2, 10, nulo, "Cobro Factura nº 10 del 01-03-2024", 0 },
        { "Recibos de Clientes", "Numero Recibo", 3, 10, si, "Cobro Nota nº 10 del 02-03-2024", 10 },
        // Rectifying invoice 11 deleted while invoice 11 stands.
        { "Recibos de Clientes", "Numero Recibo", 4, 11, si, "Cobro Nota nº 11 del 02-03-2024", 0 },
        { "Recibos de Clientes", "Numero Recibo", 5, 11, no, "Cobro Factura nº 11 del 01-03-2024", 11 },
        // A standing invoice's; one typed by hand for an invoice not yet
        // made; another number that begins like the one named; the number
        // ending the description.
        { "Recibos de Clientes", "Numero Recibo", 6, 9, no, "Cobro Factura nº 9 del 01-03-2024", 9 },
        { "Recibos de Clientes", "Numero Recibo", 7, 12, no, "Anticipo a cuenta de la factura 12", 12 },
        { "Recibos de Clientes", "Numero Recibo", 8, 1, no, "Cobro Factura nº 10 del 01-03-2024", 1 },
        { "Recibos de Clientes", "Numero Recibo", 9, 13, no, "Cobro Factura nº 13", 0 },
        { "Cobros de Notas de Venta", "Numero Cobro", 1, 5, nulo, "Cobro Nota nº 5 del 01-03-2024", 0 },
        { "Pagos a Proveedores", "Numero Pago", 1, 7, nulo, "Pago Factura Compra nº 7 del 01-03-2024", 0 },
        { "Pagos a Proveedores", "Numero Pago", 2, 8, nulo, "Pago Factura nº 8 del 01-03-2024", 8 },
        { "Pagos a Proveedores", "Numero Pago", 3, 4, nulo, "Pago de la factura 4 del proveedor", 4 },
        { "Pagos de Notas de Compra", "Numero Pago", 1, 3, nulo, "Pago Nota nº 3 del 01-03-2024", 0 },
    };
    {
        // The inner block ends this handle before the upgrade is run on the same database.
        auto base = abre();
        for (int n : { 9, 11 })
            base->execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha) VALUES (?, ?)"),
                { n, QDate(2024, 3, 1) });
        base->execute(QStringLiteral("INSERT INTO [Cabecera Facturas Rectificativas de Venta] (Numero) VALUES (10)"));
        base->execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Compra] (Numero) VALUES (8)"));
        for (const Fila& f : filas) {
            // This flag decides both the column list and the bound values, which must agree: four
            // of each for a customer receipt, three for the other tables.
            const bool con_marca = QString::fromUtf8(f.tabla) == u"Recibos de Clientes";
            base->execute(QStringLiteral("INSERT INTO [%1] ([%2], [Factura], [Descripcion]%3) VALUES (?, ?, ?%4)")
                              .arg(QString::fromUtf8(f.tabla), QString::fromUtf8(f.clave),
                                  con_marca ? QStringLiteral(", [Rectificativa]") : QString(),
                                  con_marca ? QStringLiteral(", ?") : QString()),
                con_marca ? db::Params { f.numero, f.factura, QString::fromUtf8(f.descripcion), f.rectificativa }
                          : db::Params { f.numero, f.factura, QString::fromUtf8(f.descripcion) });
        }
    }
    EXPECT_TRUE(ejecuta_actualizaciones_bd(ruta).contains(kPasoTesoreriaHuerfana));
    auto base = abre();
    // The failure message prints table and number together, since numbers such as 1 occur in
    // several tables.
    for (const Fila& f : filas)
        EXPECT_EQ(base->openCursor(QStringLiteral("SELECT [Factura] FROM [%1] WHERE [%2] = ?")
                                       .arg(QString::fromUtf8(f.tabla), QString::fromUtf8(f.clave)),
                          { f.numero })
                      ->value(0)
                      .toInt(),
            f.despues)
            << f.tabla << " " << f.numero;
    // Drops the handle before the second run, which must not list the step again.
    base.reset();
    EXPECT_FALSE(ejecuta_actualizaciones_bd(ruta).contains(kPasoTesoreriaHuerfana));
}
