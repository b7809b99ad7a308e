// Purchase invoices and notes in the document editor: the supplier's article
// prices, a new invoice with its stock, costs and payments, an unchanged
// re-save, the delete that keeps a rectifying invoice's payments, an invoice
// made from delivery notes, and the rectifying command's number.

#include "core/estado.h"
#include "documents/enlaceconversion.h"
#include "editors/articulolinea.h"
#include "editors/editordocumento.h"
#include "editors/perfilcompra.h"
#include "platform/settings.h"
#include "tests/editors/empresa_editor.h"

#include <gtest/gtest.h>

namespace vq::editores {
namespace {

    using test::fila_editor;

    // The fixture for the purchase tests. It adds two suppliers and a payment form to what the
    // base fixture prepares; the tests also rely on article A starting with 10 units in stock,
    // which is why they expect 20 after buying 10 and 10 again after a delete.
    class FacturasCompra : public test::EmpresaEditor {
    protected:
        void SetUp() override
        {
            EmpresaEditor::SetUp();
            estado().ActualizarPvp = false;
            estado().CajaPagos = 4;
            // Supplier 5 is the one the tests buy from. Number 6 serves as the owner of a price
            // slot that must not match him.
            carpeta.añade_fila(QStringLiteral("Proveedores"),
                fila_editor({ { "Codigo", 5 }, { "Razon Social", QStringLiteral("Mayorista") } }));
            carpeta.añade_fila(QStringLiteral("Proveedores"),
                fila_editor({ { "Codigo", 6 }, { "Razon Social", QStringLiteral("Otro") } }));
            // Payment form 2 splits a total in halves due after 30 and 60 days. A test that picks
            // it can expect two payments, and 65,34 gives 32,67 each.
            carpeta.añade_fila(QStringLiteral("Formas de Pago"),
                fila_editor({ { "Codigo", 2 }, { "Nombre", QStringLiteral("30-60") }, { "Numero Pagos", 2 },
                    { "Dias Pago 1", 30 }, { "Dias Pago 2", 60 }, { "Porcentaje Pago 1", 50 },
                    { "Porcentaje Pago 2", 50 } }));
        }
        // A document already in the tables is shown as soon as the editor opens, so a test that
        // inserts rows by hand must do it before this call.
        std::unique_ptr<EditorDocumento> compra(const QString& tipo = kFacturasCompra) { return editor(tipo); }
        // Types a line into the last row and leaves a new blank row after it.
        static void teclea(EditorDocumento& e, const QString& articulo, const QString& cantidad, const QString& precio)
        {
            // The row index is taken before the new line is added, so the cells below all go to
            // the same row. The document needs at least one row, as nuevo_documento leaves it;
            // with none the index would be -1.
            const int f = e.num_lineas() - 1;
            e.cambia_celda(f, ColArticulo, articulo);
            e.cambia_celda(f, ColCantidad, cantidad);
            e.cambia_celda(f, ColPrecio, precio);
            // The rate is fixed at 21, so a total can be worked out from quantity and price alone.
            e.cambia_celda(f, ColImpuesto1, QStringLiteral("21"));
            e.añade_linea();
        }
        double articulo(const QString& ref, const QString& columna)
        {
            // The column name is joined into the statement because a placeholder can stand for a
            // value but not for an identifier. It has to be the exact column name; the brackets
            // allow the spaces in it. The reference is bound as a value.
            return db::toDouble(valor(QStringLiteral("SELECT [") + columna
                    + QStringLiteral("] FROM [Articulos] WHERE [Referencia] = ?"),
                { ref }));
        }
    };

    TEST_F(FacturasCompra, TheArticleIsPricedFromTheSuppliersSlot)
    {
        struct Caso {
            const char* nombre;
            // A slot without a supplier holds 0, not NULL.
            QVariant p1, p2, p3; // suppliers of the three slots
            double precio1, precio2, precio3;
            int32_t proveedor;
            double esperado;
        };
        // Each row gives the three slot suppliers, the three slot prices, the supplier asked for
        // and the expected price. In the first, supplier 5 sits in slot 2 at 7, so 7 is expected.
        // In the second he holds slots 1 and 3 at 4 and 9, and slot 1 gives 4. A matching slot
        // priced 0 counts as having no price and falls back to the last purchase price.
        const Caso casos[] = {
            { "slot 2 only", 0, 5, 0, 0, 7, 0, 5, 7 },
            { "slots 1 and 3: slot 1", 5, 0, 5, 4, 0, 9, 5, 4 },
            { "slot price 0: last price", 5, 0, 0, 0, 0, 0, 5, 3 },
            { "no supplier: last price", 5, 0, 0, 4, 0, 0, 0, 3 },
            { "another supplier: last price", 6, 0, 0, 4, 0, 0, 5, 3 },
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            // Each case rewrites all the slots of the same article, so nothing carries over from
            // the case before. The last price is 3, a value no slot uses, which makes the fallback
            // recognisable. The first slot's price column has no number in its name, unlike the
            // other two.
            base().execute(QStringLiteral("UPDATE [Articulos] SET [Ultimo Precio Compra] = 3, [Minimo Comprar] = 6, "
                                          "[Proveedor 1] = ?, [Proveedor 2] = ?, [Proveedor 3] = ?, "
                                          "[Precio Compra Proveedor] = ?, [Precio Compra Proveedor 2] = ?, "
                                          "[Precio Compra Proveedor 3] = ? WHERE [Referencia] = 'A'"),
                { c.p1, c.p2, c.p3, c.precio1, c.precio2, c.precio3 });
            const ArticuloLinea a = carga_articulo_compra(QStringLiteral("A"), c.proveedor, {}, QStringLiteral("t"));
            ASSERT_TRUE(a.cargado());
            EXPECT_EQ(a.precio, Currency::fromDouble(c.esperado));
            // The cost is the last purchase price in all the cases, also where the price itself
            // comes from a slot.
            EXPECT_EQ(a.coste, Currency::fromDouble(3));
            EXPECT_EQ(a.cantidad, 6); // the minimum purchase
        }
        // An unknown reference is reported through the result value.
        EXPECT_EQ(carga_articulo_compra(QStringLiteral("ZZ"), 5, {}, QStringLiteral("t")).resultado,
            ArticuloLinea::NoExiste);
        // A confirmed quantity under the minimum purchase is raised to it.
        EXPECT_EQ(minimo_compra(QStringLiteral("A"), 4).cantidad, 6);
        // The minimum of 6 is still in the article from the loop above. A quantity of 4 becomes 6
        // and sets the flag; 10 is already over it and leaves the flag unset.
        EXPECT_TRUE(minimo_compra(QStringLiteral("A"), 4).cantidad_corregida);
        EXPECT_FALSE(minimo_compra(QStringLiteral("A"), 10).cantidad_corregida);
    }

    TEST_F(FacturasCompra, TheTotalsOfTheWorkedExample)
    {
        auto e = compra();
        e->nuevo_documento();
        e->cambia_celda(0, ColArticulo, QStringLiteral("X"));
        e->cambia_celda(0, ColCantidad, QStringLiteral("4"));
        e->cambia_celda(0, ColPrecio, QStringLiteral("2,50"));
        e->cambia_celda(0, ColDescuento, QStringLiteral("10"));
        e->cambia_celda(0, ColImpuesto1, QStringLiteral("21"));
        e->cambia_celda(0, ColImpuesto2, QStringLiteral("5,2"));
        e->añade_linea();
        e->cambia_celda(1, ColArticulo, QStringLiteral("Y"));
        e->cambia_celda(1, ColCantidad, QStringLiteral("2"));
        e->cambia_celda(1, ColPrecio, QStringLiteral("12"));
        e->cambia_celda(1, ColImpuesto1, QStringLiteral("10"));
        e->cambia_celda(1, ColImpuesto2, QStringLiteral("1,4"));
        // Slot 20 is a percentage discount on the whole document; 21 and 22 are amounts added to
        // the total after tax. Here each field is also left after typing.
        for (const auto& [slot, texto] : { std::pair { 20, "2" }, std::pair { 21, "1,50" }, std::pair { 22, "3,00" } }) {
            e->cambia_campo(slot, QString::fromUtf8(texto));
            e->sale_campo(slot);
        }
        EXPECT_EQ(e->texto_celda(0, ColImporte), QStringLiteral("9,00"));
        EXPECT_EQ(e->texto_celda(1, ColImporte), QStringLiteral("24,00"));
        // Amounts are numbered from 1, so entry 0 is a filler that the loop skips. Gross 10 + 24 =
        // 34,00; line discount 1,00; 2 % of the remaining 33 is 0,66, leaving 32,34. Taxes of 4,20
        // and 0,79 plus 1,50 and 3,00 give 41,83.
        const char* const esperado[] = { nullptr, "34,00", "1,00", "0,66", "32,34", "32,34", "4,20", "0,79", "41,83" };
        for (int i = 1; i <= 8; ++i)
            EXPECT_EQ(e->texto_importe(i), QString::fromUtf8(esperado[i])) << i;
        ASSERT_EQ(e->totales().bases.size(), 2u);
        // The document discount is spread over the bases: 9,00 less 2 % is 8,82 and 24,00 less 2 %
        // is 23,52, which add up to 32,34.
        EXPECT_EQ(e->texto_base(0, 0), QStringLiteral("8,82"));
        // Tax is rounded per base before it is added: 21 % of 8,82 is 1,8522, so 1,85, and 10 % of
        // 23,52 is 2,352, so 2,35. Their sum is the 4,20 above. The second tax works alike, 0,46 +
        // 0,33 = 0,79.
        EXPECT_EQ(e->texto_base(0, 2), QStringLiteral("1,85"));
        EXPECT_EQ(e->texto_base(0, 4), QStringLiteral("0,46"));
        EXPECT_EQ(e->texto_base(1, 0), QStringLiteral("23,52"));
        EXPECT_EQ(e->texto_base(1, 2), QStringLiteral("2,35"));
        EXPECT_EQ(e->texto_base(1, 4), QStringLiteral("0,33"));
    }

    TEST_F(FacturasCompra, ANewInvoiceTakesStockCostsAndPaymentsAndAnUnchangedSaveKeepsThem)
    {
        // Supplier 5 is put in slot 2 so that the save has a slot whose price it can update. The
        // average of 2 is the starting point for the weighted average checked below.
        base().execute(QStringLiteral("UPDATE [Articulos] SET [Precio Medio Compra] = 2, [Ultimo Precio Compra] = 2, "
                                      "[Proveedor 2] = 5 WHERE [Referencia] = 'A'"));
        auto e = compra();
        e->nuevo_documento();
        // Slot 1 is the date, 4 the supplier, 3 his own invoice number and 8 the payment form. The
        // due dates count from this date.
        e->cambia_campo(1, QStringLiteral("05-03-2024"));
        e->cambia_campo(4, QStringLiteral("5"));
        e->cambia_campo(3, QStringLiteral("F-77"));
        e->cambia_campo(8, QStringLiteral("2"));
        teclea(*e, QStringLiteral("A"), QStringLiteral("10"), QStringLiteral("5"));
        teclea(*e, QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("4"));
        // 10 x 5 + 4 = 54, 21 % tax: 65.34, in two payments at 30 and 60 days.
        EXPECT_EQ(e->texto_importe(8), QStringLiteral("65,34"));
        // The size is asserted first because the next checks index both payments.
        ASSERT_EQ(e->recibos().size(), 2u);
        EXPECT_EQ(e->recibos()[0].vencimiento, QDate(2024, 4, 4));
        EXPECT_EQ(e->recibos()[1].vencimiento, QDate(2024, 5, 4));
        EXPECT_EQ(e->recibos()[0].importe + e->recibos()[1].importe, Currency::fromDouble(65.34));
        ASSERT_TRUE(e->guarda_documento()) << ventanas().messages().join(u'\n').toStdString();

        EXPECT_EQ(articulo(QStringLiteral("A"), QStringLiteral("Stock")), 20);
        EXPECT_EQ(articulo(QStringLiteral("A"), QStringLiteral("Precio Medio Compra")), 3.5); // (10*2 + 10*5) / 20
        EXPECT_EQ(articulo(QStringLiteral("A"), QStringLiteral("Ultimo Precio Compra")), 5);
        // The price paid goes to the slot that holds the invoice's supplier, here the second.
        EXPECT_EQ(articulo(QStringLiteral("A"), QStringLiteral("Precio Compra Proveedor 2")), 5);
        EXPECT_EQ(articulo(QStringLiteral("B"), QStringLiteral("Stock")), 10); // keeps no stock
        EXPECT_EQ(valor(QStringLiteral("SELECT [Su Factura] FROM [Cabecera Facturas de Compra] WHERE Numero = 1"))
                      .toString(),
            QStringLiteral("F-77"));
        EXPECT_EQ(valor(QStringLiteral("SELECT SUM(Importe) FROM [Pagos a Proveedores] WHERE Factura = 1")).toDouble(),
            65.34);
        // MIN reduces the descriptions of the two payments to a single value to compare.
        EXPECT_EQ(valor(QStringLiteral("SELECT MIN(Descripcion) FROM [Pagos a Proveedores] WHERE Factura = 1"))
                      .toString(),
            QStringLiteral("Pago Factura nº 1 del 05-03-2024"));
        // Shown again as stored, with its payments.
        EXPECT_EQ(e->linea(0).articulo, QStringLiteral("A"));
        EXPECT_FALSE(e->recibos().empty());
        EXPECT_EQ(e->nombre_campo(4), QStringLiteral("Mayorista"));

        // An unchanged save: stock and average as they were, payments not doubled.
        const int pagos = cuenta(QStringLiteral("SELECT COUNT(*) FROM [Pagos a Proveedores]"));
        // Just a header field changes, so the lines must have no net effect. Were the 10 units
        // entered again, stock would be 30 and the average (20*3.5 + 10*5) / 30 = 4.
        e->cambia_campo(5, QStringLiteral("revisada"));
        ASSERT_TRUE(e->guarda_documento()) << ventanas().messages().join(u'\n').toStdString();
        EXPECT_EQ(articulo(QStringLiteral("A"), QStringLiteral("Stock")), 20);
        EXPECT_EQ(articulo(QStringLiteral("A"), QStringLiteral("Precio Medio Compra")), 3.5);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Pagos a Proveedores]")), pagos);

        // A changed quantity moves stock by the difference.
        e->cambia_celda(0, ColCantidad, QStringLiteral("4"));
        ASSERT_TRUE(e->guarda_documento());
        // From 10 units down to 4 is 6 fewer: 20 - 6 = 14.
        EXPECT_EQ(articulo(QStringLiteral("A"), QStringLiteral("Stock")), 14);

        // The list names the supplier and his number.
        e->carga_lista_documentos();
        ASSERT_EQ(e->filas_lista().size(), 1);
        // The list row is shared with other document types: the client column carries the supplier
        // as number and name, and the address column his invoice number.
        EXPECT_EQ(e->filas_lista()[0].cliente, QStringLiteral("5. Mayorista"));
        EXPECT_EQ(e->filas_lista()[0].domicilio, QStringLiteral("F-77"));
    }

    TEST_F(FacturasCompra, ADeleteTakesItBackAndKeepsARectifyingInvoicesPayments)
    {
        auto e = compra();
        e->nuevo_documento();
        e->cambia_campo(1, QStringLiteral("05-03-2024"));
        e->cambia_campo(4, QStringLiteral("5"));
        teclea(*e, QStringLiteral("A"), QStringLiteral("10"), QStringLiteral("5"));
        ASSERT_TRUE(e->guarda_documento());
        // A rectifying invoice of the same number has a payment of its own.
        carpeta.añade_fila(QStringLiteral("Pagos a Proveedores"),
            fila_editor({ { "Numero Pago", 900 }, { "Factura", 1 }, { "Rectificativa", true }, { "Importe", -5 } }));
        // The payment was inserted behind the editor's back, so the invoice is shown again to
        // reload its payments. Both invoices have number 1, and the Rectificativa mark is what
        // tells their payments apart.
        e->muestra_numero(1);
        EXPECT_EQ(std::count_if(e->recibos().begin(), e->recibos().end(),
                      [](const ReciboEditor& r) { return r.numero == QStringLiteral("900"); }),
            0);

        // Both answers are queued beforehand because the delete asks while it runs. The second one
        // answers the question about the payments, checked below as message 1.
        ventanas().answerMessage(MsgResult::Yes);
        ventanas().answerMessage(MsgResult::Yes);
        e->elimina_documento();
        EXPECT_EQ(ventanas().messages().value(1), QStringLiteral("¿Desea eliminar también los pagos de la factura?"));
        EXPECT_EQ(articulo(QStringLiteral("A"), QStringLiteral("Stock")), 10);
        // Stock is taken back, but the last purchase price stays at the invoice's 5.
        EXPECT_EQ(articulo(QStringLiteral("A"), QStringLiteral("Ultimo Precio Compra")), 5);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Facturas de Compra]")), 0);
        // The payment left is number 900, which belongs to the rectifying invoice.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Pagos a Proveedores]")), 1);
        EXPECT_FALSE(e->HayDocumentos());
    }

    TEST_F(FacturasCompra, AnInvoiceFromDeliveryNotesShowsThemAndKeepsItsReferenceLines)
    {
        carpeta.añade_fila(QStringLiteral("Cabecera Albaranes de Compra"),
            fila_editor({ { "Numero", 15 }, { "Fecha", QDate(2024, 3, 1) }, { "Proveedor", 5 }, { "Moneda", 2 },
                { "Facturado", true } }));
        carpeta.añade_fila(QStringLiteral("Lineas Albaranes de Compra"),
            fila_editor({ { "Numero", 15 }, { "Linea", 1 }, { "Articulo", QStringLiteral("A") }, { "Cantidad", 2 },
                { "Precio", 10 }, { "IVA", 21 } }));
        carpeta.añade_fila(QStringLiteral("Cabecera Facturas de Compra"),
            fila_editor({ { "Numero", 3 }, { "Fecha", QDate(2024, 3, 5) }, { "Proveedor", 5 }, { "Moneda", 2 } }));
        // An invoice made from delivery notes stores one line per note, whose article is ALBARA
        // followed by the note's number. The goods themselves stay in the note's own lines.
        carpeta.añade_fila(QStringLiteral("Lineas Facturas de Compra"),
            fila_editor({ { "Numero", 3 }, { "Linea", 1 }, { "Articulo", QStringLiteral("ALBARA15") } }));
        auto e = compra();
        // The single stored line is shown as two: the reference to note 15 and, under it, the line
        // read from that note.
        ASSERT_EQ(e->num_lineas(), 2);
        EXPECT_EQ(e->linea(0).tipo, LineaEditor::Tipo::Albaran);
        EXPECT_EQ(e->linea(1).tipo, LineaEditor::Tipo::LineaAlbaran);
        // The total comes from the note's line, 2 x 10 plus 21 % = 24,20, as the invoice's own
        // line has no quantity or price.
        EXPECT_EQ(e->texto_importe(8), QStringLiteral("24,20"));

        // "ALBARA"+n is refused like "ALBARAN"+n.
        e->cambia_campo(5, QStringLiteral("x"));
        EXPECT_FALSE(e->guarda_documento());
        EXPECT_EQ(ventanas().messages().value(0),
            QStringLiteral("Imposible modificar una factura hecha a partir de albaranes."));

        // The option takes effect on the next save of the editor already open, with the change
        // typed above still pending.
        settings().save(QStringLiteral("Opciones"), QStringLiteral("ModificarFacturasAlbaranes"), QStringLiteral("Si"));
        ASSERT_TRUE(e->guarda_documento()) << ventanas().messages().join(u'\n').toStdString();
        // The line expanded from the note is for display and must not be written, so one line
        // remains stored.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Lineas Facturas de Compra] WHERE Numero = 3")), 1);
        EXPECT_EQ(valor(QStringLiteral("SELECT Articulo FROM [Lineas Facturas de Compra] WHERE Numero = 3")).toString(),
            QStringLiteral("ALBARA15"));
        // Saving the invoice must not enter the note's 2 units into stock.
        EXPECT_EQ(articulo(QStringLiteral("A"), QStringLiteral("Stock")), 10);
    }

    TEST_F(FacturasCompra, TheRectifyingNumberMustBeAWholeNumber)
    {
        // A converter that does nothing is installed, so the command can be offered without any
        // real conversion behind it.
        documentos::instala_convierte_documento([](const QString&, int32_t, const QString&, int32_t, int) {});
        carpeta.añade_fila(QStringLiteral("Cabecera Facturas de Compra"),
            fila_editor({ { "Numero", 3 }, { "Fecha", QDate(2024, 3, 5) }, { "Proveedor", 5 }, { "Moneda", 2 } }));
        auto e = compra();
        ASSERT_TRUE(e->rectificativa_disponible());
        // The answer is queued before the command asks for the number. It contains digits, yet the
        // text as a whole is not a number and has to be refused.
        ventanas().answerInput(QStringLiteral("A-12"));
        e->crea_factura_rectificativa();
        EXPECT_EQ(ventanas().messages().value(0),
            QStringLiteral("El número de la factura rectificativa debe ser un número entero positivo."));
        // Purchase notes do not offer the command even with a converter installed, so this check
        // has to come before the converter is removed.
        EXPECT_FALSE(compra(kNotasCompra)->rectificativa_disponible());
        // The converter is installed through a free function and not through the editor, so it is
        // emptied here to keep it from reaching later tests.
        documentos::instala_convierte_documento({});
    }

} // namespace
} // namespace vq::editores
