// Rectifying sales invoices on the document editor: showing what the
// conversion wrote (gapped lines, both delivery-note reference forms, its
// receipts only), amounts typed with their sign, totals and commission, the
// due dates, stock by difference on create, change and delete whoever made
// the document, the receipts of a same-numbered sales invoice left alone, and
// a save killed half way.

#include "core/mdlglobal.h"
#include "editors/editordocumento.h"
#include "platform/error.h"
#include "tests/editors/empresa_editor.h"
#include "tests/support/hijomatado.h"

#include <QFileInfo>
#include <QTextStream>
#include <QThread>
#include <gtest/gtest.h>

namespace vq::editores {
namespace {

    using test::fila_editor;

    // A reference rather than a copy, so it does not matter which of the two names is initialised
    // first at program start.
    const QString& kRect = kFacturasRectificativasVenta;

    // Sales and rectifying invoices keep their receipts in one table and may have the same number.
    // The receipt helpers therefore always take the invoice number together with the Rectificativa
    // mark.
    class Rectificativas : public test::EmpresaEditor {
    protected:
        // Types a line into the last row and leaves a new blank row after it.
        static void linea_rect(EditorDocumento& e, const QString& articulo, const QString& cantidad,
            const QString& precio, const QString& iva = QStringLiteral("21"), const QString& talla = {},
            const QString& color = {})
        {
            // Writes into the last row, so the grid must already end in a blank one: a new
            // document does, and each call leaves one for the next.
            const int f = e.num_lineas() - 1;
            e.cambia_celda(f, ColArticulo, articulo);
            // Quantity, price and tax are typed after the article, so the values given here are
            // the last ones the row receives.
            e.cambia_celda(f, ColCantidad, cantidad);
            e.cambia_celda(f, ColPrecio, precio);
            e.cambia_celda(f, ColImpuesto1, iva);
            // The colour goes in only together with a size; a colour passed without one is
            // ignored.
            if (!talla.isEmpty()) {
                e.cambia_celda(f, ColTalla, talla);
                e.cambia_celda(f, ColColor, color);
            }
            e.añade_linea();
        }
        // The amount is always 10 in currency 2. The tests tell the receipts apart by number and
        // mark, not by amount.
        void recibo_rect(int numero, int factura, bool rectificativa)
        {
            carpeta.añade_fila(QStringLiteral("Recibos de Clientes"),
                fila_editor({ { "Numero Recibo", numero }, { "Factura", factura }, { "Importe", 10 },
                    { "Moneda", 2 }, { "Rectificativa", rectificativa } }));
        }
        // What the conversion writes: the lines with their own [Linea].
        void lineas_convertidas(int numero, const QList<std::pair<int, QString>>& lineas, double cantidad = 1)
        {
            // Each line costs 2 with 21 % tax, so the sums follow from the quantity alone. Callers
            // pass quantity 0 for a line that is just a reference to a delivery note.
            QList<QVariantMap> filas;
            for (const auto& [linea, articulo] : lineas)
                filas << fila_editor({ { "Numero", numero }, { "Linea", linea }, { "Articulo", articulo },
                    { "Descripcion", articulo }, { "Cantidad", cantidad }, { "Precio", 2 }, { "IVA", 21 } });
            carpeta.añade_filas(QStringLiteral("Lineas ") + kRect, filas);
        }
        int recibos_de(int factura, bool rectificativa)
        {
            return cuenta(QStringLiteral("SELECT COUNT(*) FROM [Recibos de Clientes] WHERE Factura = ? AND "
                                         "Rectificativa = ?"),
                { factura, rectificativa });
        }
    };

    TEST_F(Rectificativas, ShowsTheConversionsLinesInOrderWithItsOwnReceiptsOnly)
    {
        // The header is stored without lines, because the lines added next need their own numbers
        // with a gap at 3.
        documento(kRect, 8, {}, {});
        lineas_convertidas(8, { { 1, QStringLiteral("A") }, { 2, QStringLiteral("D") }, { 4, QStringLiteral("C") } });
        // Three receipts for number 8, of which the middle one belongs to the sales invoice.
        // Showing 20 and 22 proves that the mark is used and not just the number.
        recibo_rect(20, 8, true);
        recibo_rect(21, 8, false); // sales invoice 8's
        recibo_rect(22, 8, true);
        auto e = editor(kRect);
        ASSERT_TRUE(ventanas().messages().isEmpty()) << ventanas().messages().join(u'\n').toStdString();
        EXPECT_EQ(e->texto_campo(0), QStringLiteral("8"));
        // Line 4 goes to the next row rather than stopping the showing.
        ASSERT_EQ(e->num_lineas(), 3);
        EXPECT_EQ(e->linea(2).articulo, QStringLiteral("C"));
        // Three lines of 1 x 2, the one after the gap included.
        EXPECT_EQ(e->texto_importe(1), QStringLiteral("6,00"));
        ASSERT_EQ(e->recibos().size(), 2u);
        EXPECT_EQ(e->texto_recibo(0, 0), QStringLiteral("20"));
        EXPECT_EQ(e->texto_recibo(1, 0), QStringLiteral("22"));
        // Closing the gap on screen is not a change by the user, so the document must not count as
        // modified.
        EXPECT_FALSE(e->DocumentoModificado());
        // Stored back, the lines are numbered 1, 2, 3.
        e->cambia_campo(5, QStringLiteral("revisada"));
        ASSERT_TRUE(e->guarda_documento());
        // The highest number was 4 before the save.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT MAX(Linea) FROM [Lineas Facturas Rectificativas de Venta]")), 3);
    }

    TEST_F(Rectificativas, ADeliveryNoteReferenceInEitherFormShowsTheNote)
    {
        // The note adds up to 2 x 3 + 1 x 4 = 10, which is 12,10 with 21 % tax.
        documento(QStringLiteral("Albaranes de Venta"), 15, fila_editor({ { "Fecha", QDate(2024, 2, 1) } }),
            { { QStringLiteral("A"), 2, 3 }, { QStringLiteral("D"), 1, 4 } });
        for (const char* referencia : { "ALBARAN15", "ALBARA15" }) {
            SCOPED_TRACE(referencia);
            // Both passes work on the same database, so header and lines of the first must go
            // before invoice 3 is stored again.
            base().execute(QStringLiteral("DELETE FROM [Cabecera Facturas Rectificativas de Venta]"));
            base().execute(QStringLiteral("DELETE FROM [Lineas Facturas Rectificativas de Venta]"));
            documento(kRect, 3, {}, {});
            lineas_convertidas(3, { { 1, QString::fromLatin1(referencia) } }, 0);
            auto e = editor(kRect);
            // One stored line gives three rows: a bold heading for the note, then the note's own
            // two lines.
            ASSERT_EQ(e->num_lineas(), 3);
            EXPECT_TRUE(e->linea(0).negrita());
            EXPECT_EQ(e->texto_celda(0, ColDescripcion), QStringLiteral("Albarán nº 15 del 01-02-2024"));
            // The stored quantity is 0, but the heading shows an empty cell.
            EXPECT_EQ(e->texto_celda(0, ColCantidad), QString());
            EXPECT_EQ(e->linea(1).articulo, QStringLiteral("A"));
            EXPECT_EQ(e->linea(2).articulo, QStringLiteral("D"));
            EXPECT_EQ(e->texto_importe(1), QStringLiteral("10,00")); // the note's lines count
            EXPECT_EQ(e->texto_importe(8), QStringLiteral("12,10"));
        }
    }

    TEST_F(Rectificativas, ANewOneStoresAmountsWithTheirSignItsStockAndMarkedReceipts)
    {
        recibo_rect(40, 99, false); // a sales invoice's: the numbering goes on from it
        auto e = editor(kRect);
        EXPECT_FALSE(e->HayDocumentos());
        e->nuevo_documento();
        ASSERT_TRUE(e->CreandoDocumento());
        e->cambia_cierre_caja(true); // no flag, no column
        e->cambia_campo(1, QStringLiteral("05-03-2024"));
        e->cambia_campo(4, QStringLiteral("1"));
        // A negative quantity is a return and puts stock back; a positive one takes it out. C is
        // made up of one A and two D, so its line moves those as well.
        linea_rect(*e, QStringLiteral("A"), QStringLiteral("-2"), QStringLiteral("1"));
        linea_rect(*e, QStringLiteral("C"), QStringLiteral("1"), QStringLiteral("5"));
        linea_rect(*e, QStringLiteral("T"), QStringLiteral("-1"), QStringLiteral("8"), QStringLiteral("21"),
            QStringLiteral("M"), QStringLiteral("Rojo"));
        // -2 x 1 + 1 x 5 - 1 x 8 = -5, and with 21 % tax -6,05.
        EXPECT_EQ(e->texto_importe(8), QStringLiteral("-6,05"));
        // The two receipts, -3 and -3,05, cover the whole -6,05.
        ReciboEditor r;
        r.vencimiento = QDate(2024, 4, 5);
        r.importe = Currency::fromDouble(-3);
        r.moneda = 2;
        ReciboEditor r2 = r;
        r2.importe = Currency::fromDouble(-3.05);
        e->pon_recibos({ r, r2 });
        ASSERT_TRUE(e->guarda_documento()) << ventanas().messages().join(u'\n').toStdString();
        EXPECT_TRUE(ventanas().messages().isEmpty());

        EXPECT_EQ(stock(QStringLiteral("A")), 11); // 2 back, 1 out as a component of C
        EXPECT_EQ(stock(QStringLiteral("C")), 9);
        // Two D went out as components of the one C.
        EXPECT_EQ(stock(QStringLiteral("D")), 48);
        EXPECT_EQ(stock(QStringLiteral("T")), 21);
        // The stock kept by size moves together with the article's own: one T of size M comes back
        // in both.
        EXPECT_EQ(talla(1), 6);
        EXPECT_FALSE(db::toBool(valor(QStringLiteral("SELECT ventaLocal FROM Articulos WHERE Referencia = 'C'"))));
        // The sign is stored as typed; the line is not turned into a positive quantity.
        EXPECT_DOUBLE_EQ(db::toDouble(valor(QStringLiteral(
                             "SELECT Cantidad FROM [Lineas Facturas Rectificativas de Venta] WHERE Linea = 1"))),
            -2);
        // The box was ticked before the save, yet the column stays false for this kind of
        // document.
        EXPECT_FALSE(db::toBool(valor(QStringLiteral("SELECT [Cierre Caja] FROM [Cabecera Facturas Rectificativas de Venta]"))));
        // Its receipts: marked, worded as the kind always had them, numbered on.
        auto rs = base().openRecordset(
            QStringLiteral("SELECT * FROM [Recibos de Clientes] WHERE Factura = 1 ORDER BY [Numero Recibo]"),
            db::RecordsetType::Snapshot);
        QList<int> numeros;
        for (; !rs->eof(); rs->moveNext()) {
            numeros << int(db::toLong(rs->value(QStringLiteral("Numero Recibo"))));
            EXPECT_TRUE(db::toBool(rs->value(QStringLiteral("Rectificativa"))));
            EXPECT_EQ(db::toText(rs->value(QStringLiteral("Descripcion"))),
                QStringLiteral("Cobro Nota nº 1 del 05-03-2024"));
            EXPECT_EQ(db::toLong(rs->value(QStringLiteral("Caja"))), 3);
        }
        // The numbering looks at the highest receipt in the table, 40, whichever kind of invoice
        // it belongs to.
        EXPECT_EQ(numeros, QList<int>({ 41, 42 }));
        EXPECT_EQ(e->recibos().size(), 2u);
        // No history: the kind is not among the history's.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Historico_Cabecera")), 0);

        // A number taken meanwhile by another terminal: said so, the next one offered.
        e->nuevo_documento();
        e->cambia_campo(4, QStringLiteral("1"));
        linea_rect(*e, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("1"));
        // A second connection to the same file plays the other terminal. It stores number 2, the
        // one the editor has just offered, and is closed before the save.
        auto otra = db::Database::open(carpeta.ruta(test::kEmpresa01));
        otra->execute(QStringLiteral("INSERT INTO [Cabecera Facturas Rectificativas de Venta] (Numero, Fecha, Moneda) "
                                     "VALUES (2, ?, 2)"),
            { QDate(2024, 1, 1) });
        otra.reset();
        // The save does not quietly move to another number: it fails, shows the message and leaves
        // 3 in the field for the user to save again.
        EXPECT_FALSE(e->guarda_documento());
        EXPECT_EQ(ventanas().messages(), QStringList({ QStringLiteral("Este número ya existe.") }));
        EXPECT_EQ(e->texto_campo(0), QStringLiteral("3"));
        // The refused save took no stock: the new line would have brought A down to 10.
        EXPECT_EQ(stock(QStringLiteral("A")), 11);
    }

    TEST_F(Rectificativas, StockFollowsCreateChangeAndDeleteWhoeverMadeIt)
    {
        // Two ways of coming to the same document, 2 of A and -1 of C. From there on both must
        // behave alike, which is why the checks below are shared.
        for (const bool convertida : { false, true }) {
            SCOPED_TRACE(convertida ? "made by the conversion" : "made in the editor");
            // The stock is put back to known figures, since both passes use one database.
            base().execute(QStringLiteral("UPDATE Articulos SET Stock = 10 WHERE Referencia IN ('A', 'C')"));
            base().execute(QStringLiteral("UPDATE Articulos SET Stock = 50 WHERE Referencia = 'D'"));
            std::unique_ptr<EditorDocumento> e;
            if (convertida) {
                // The conversion stored it and took its stock as a sale.
                documento(kRect, 1,
                    fila_editor({ { "Documento", QStringLiteral("Factura 4") }, { "Cierre Caja", true } }),
                    { { QStringLiteral("A"), 2, 1 }, { QStringLiteral("C"), -1, 5 } });
                // Storing the rows directly moves no stock, so the conversion's effect is written
                // by hand: A 10 - 2 + 1 = 9, C 10 + 1 = 11, D 50 + 2 = 52.
                base().execute(QStringLiteral("UPDATE Articulos SET Stock = 9 WHERE Referencia = 'A'"));
                base().execute(QStringLiteral("UPDATE Articulos SET Stock = 11 WHERE Referencia = 'C'"));
                base().execute(QStringLiteral("UPDATE Articulos SET Stock = 52 WHERE Referencia = 'D'"));
                base().execute(QStringLiteral(
                    "UPDATE [Lineas Facturas Rectificativas de Venta] SET [Numero Serie] = 'SN-7' WHERE Linea = 1"));
                recibo_rect(1, 1, true);
                e = editor(kRect);
            } else {
                // The first pass starts with no rectifying invoice stored, so the new one becomes
                // number 1 here too.
                e = editor(kRect);
                e->nuevo_documento();
                e->cambia_campo(4, QStringLiteral("1"));
                linea_rect(*e, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("1"));
                linea_rect(*e, QStringLiteral("C"), QStringLiteral("-1"), QStringLiteral("5"));
                ASSERT_TRUE(e->guarda_documento());
            }
            EXPECT_EQ(stock(QStringLiteral("A")), 9); // 2 out, 1 back as a component of C
            EXPECT_EQ(stock(QStringLiteral("C")), 11);
            EXPECT_EQ(stock(QStringLiteral("D")), 52);

            e->cambia_celda(0, ColCantidad, QStringLiteral("5"));
            e->cambia_celda(1, ColCantidad, QStringLiteral("-3"));
            ASSERT_TRUE(e->guarda_documento()) << ventanas().messages().join(u'\n').toStdString();
            // Just the difference is moved. A goes from 2 to 5, three more out, while C goes from
            // -1 to -3 and brings two A back: 9 - 3 + 2 = 8.
            EXPECT_EQ(stock(QStringLiteral("A")), 8);
            EXPECT_EQ(stock(QStringLiteral("C")), 13);
            // Two more C returned bring back four D: 52 + 4.
            EXPECT_EQ(stock(QStringLiteral("D")), 56);
            if (convertida) {
                // The save writes its own columns only.
                EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT Documento FROM [Cabecera Facturas Rectificativas de Venta]"))),
                    QStringLiteral("Factura 4"));
                // The mark set when the row was stored survives, although the editor does not
                // write this column for the kind.
                EXPECT_TRUE(db::toBool(valor(QStringLiteral("SELECT [Cierre Caja] FROM [Cabecera Facturas Rectificativas de Venta]"))));
                EXPECT_EQ(recibos_de(1, true), 1);
                // The serial number the conversion copied stays with its line.
                EXPECT_EQ(db::toText(valor(QStringLiteral(
                              "SELECT [Numero Serie] FROM [Lineas Facturas Rectificativas de Venta] WHERE Linea = 1"))),
                    QStringLiteral("SN-7"));
            }

            // Answers are queued before the call that asks: one for deleting the document, one for
            // its receipts.
            ventanas().answerMessage(MsgResult::Yes);
            ventanas().answerMessage(MsgResult::Yes);
            e->elimina_documento();
            EXPECT_TRUE(ventanas().messages().size() == 2) << ventanas().messages().join(u'\n').toStdString();
            // Deleting undoes the changed quantities, not the first ones: A 8 + 5 - 3 = 10, C 13 -
            // 3 = 10, D 56 - 6 = 50.
            EXPECT_EQ(stock(QStringLiteral("A")), 10);
            EXPECT_EQ(stock(QStringLiteral("C")), 10);
            EXPECT_EQ(stock(QStringLiteral("D")), 50);
            EXPECT_FALSE(e->HayDocumentos());
            // The next pass counts its messages from zero.
            ventanas().clear();
        }
    }

    TEST_F(Rectificativas, DeletingTakesOnlyItsOwnReceiptsAndFreesBothNoteForms)
    {
        // Two notes already marked as invoiced, one for each way of writing the reference, ALBARA7
        // and ALBARAN9.
        for (int n : { 7, 9 })
            documento(QStringLiteral("Albaranes de Venta"), n,
                fila_editor({ { "Facturado", true }, { "Documento", QStringLiteral("En Facturas ...") } }),
                { { QStringLiteral("D"), 1, 1 } });
        // A sales invoice with the same number 2, which must come through the deletion untouched.
        documento(QStringLiteral("Facturas de Venta"), 2, {}, {});
        documento(kRect, 2, {},
            { { QStringLiteral("A"), -3, 1 }, { QStringLiteral("ALBARA7"), 0, 0 },
                { QStringLiteral("ALBARAN9"), 0, 0 } });
        recibo_rect(1, 2, false);
        recibo_rect(2, 2, true);
        carpeta.añade_usuario(QStringLiteral("Becario"), {}, {}, { QStringLiteral("C71"), QStringLiteral("C73") });
        estado().UsuarioActual = QStringLiteral("Becario");
        auto e = editor(kRect);
        e->elimina_documento();
        // The refusal is the one message: no confirmation is asked, and so no answer was queued.
        EXPECT_EQ(ventanas().messages(),
            QStringList({ QStringLiteral("El usuario actual Becario no tiene acceso a esta opción.") }));
        estado().UsuarioActual = QStringLiteral("Supervisor");
        ventanas().clear();
        ventanas().answerMessage(MsgResult::Yes);
        ventanas().answerMessage(MsgResult::Yes);
        e->elimina_documento();
        // The wording is compared to the letter, double space included.
        EXPECT_EQ(ventanas().messages(),
            QStringList({ QStringLiteral("Confirma la eliminación  del Factura Rectificativas de Venta\n nº 2 de fecha "
                                         "05-03-2024"),
                QStringLiteral("¿Desea eliminar también los recibos de la factura?") }));
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Facturas Rectificativas de Venta]")), 0);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Lineas Facturas Rectificativas de Venta]")), 0);
        EXPECT_EQ(recibos_de(2, true), 0);
        EXPECT_EQ(recibos_de(2, false), 1); // sales invoice 2's stays
        EXPECT_EQ(stock(QStringLiteral("A")), 7); // -3 given back
        EXPECT_EQ(stock(QStringLiteral("D")), 50); // the notes moved their own
        // Counts the notes that still have either the mark or the text, so zero means that both
        // columns were cleared on both notes.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Albaranes de Venta] WHERE Facturado <> 0 OR "
                                        "Documento <> ''")),
            0);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Facturas de Venta]")), 1);
    }


    // The first rectifying invoice shares its number with the first sales
    // invoice: the sales invoice lists and deletes its own receipts only.
    TEST_F(Rectificativas, ASalesInvoiceOfTheSameNumberListsAndDeletesOnlyItsOwnReceipts)
    {
        documento(QStringLiteral("Facturas de Venta"), 1, {}, {});
        documento(kRect, 1, {}, {});
        recibo_rect(1, 1, false);
        recibo_rect(2, 1, false);
        recibo_rect(5, 1, true);
        {
            // The block closes this editor before the one for sales invoices is opened.
            auto r = editor(kRect);
            ASSERT_EQ(r->recibos().size(), 1u);
            EXPECT_EQ(r->texto_recibo(0, 0), QStringLiteral("5"));
        }
        auto e = editor(QStringLiteral("Facturas de Venta"));
        ASSERT_EQ(e->recibos().size(), 2u);
        EXPECT_EQ(e->texto_recibo(0, 0), QStringLiteral("1"));
        EXPECT_EQ(e->texto_recibo(1, 0), QStringLiteral("2"));
        ventanas().clear();
        ventanas().answerMessage(MsgResult::Yes);
        ventanas().answerMessage(MsgResult::Yes);
        e->elimina_documento();
        // This stops the test if a message is missing, because the next line reads the second one
        // by position.
        ASSERT_EQ(ventanas().messages().size(), 2) << ventanas().messages().join(u'\n').toStdString();
        EXPECT_EQ(ventanas().messages().at(1), QStringLiteral("¿Desea eliminar también los recibos de la factura?"));
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Facturas de Venta]")), 0);
        EXPECT_EQ(recibos_de(1, false), 0);
        // Receipt 5 is looked up by number, invoice and mark together, so it must still be there
        // with its link and its kind unchanged.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Recibos de Clientes] WHERE [Numero Recibo] = 5 AND "
                                        "Factura = 1 AND Rectificativa <> 0")),
            1);
        // A new editor reads the receipts from the database again instead of relying on what the
        // first one had loaded.
        auto r = editor(kRect);
        ASSERT_EQ(r->recibos().size(), 1u);
        EXPECT_EQ(r->texto_recibo(0, 0), QStringLiteral("5"));
    }
    TEST_F(Rectificativas, TotalsAndCommissionFromTheEngine)
    {
        // The values are kept as text because they are typed into the cells; an empty string
        // leaves the cell blank.
        struct Linea {
            const char* cantidad;
            const char* precio;
            const char* descuento;
            const char* iva;
            const char* re;
        };
        struct Caso {
            const char* nombre;
            std::vector<Linea> lineas;
            const char* pp;
            const char* gastos;
            const char* portes;
            const char* comision;
            // Chooses what the commission is a percentage of: the base when true, the total when
            // false. In the first case 10 % of 21,78 gives 2,18; in the second 10 % of -19,00
            // gives -1,90.
            bool sobre_base;
            // etiImportes 0 (commission) to 8 (TOTAL)
            std::array<const char*, 9> importes;
        };
        // Second case: -20 less 5 % prompt payment is -19; tax is -3,99 and surcharge -0,99.
        // Expenses 1 and carriage 2 are added after tax, so -23,98 becomes -20,98. Third case:
        // each rate is worked out on its own, 10 - 10,50 = -0,50.
        const Caso casos[] = {
            { "one discounted line", { { "2", "10", "10", "21", "0" } }, "", "", "", "10", false,
                { "2,18", "20,00", "2,00", "0,00", "18,00", "18,00", "3,78", "0,00", "21,78" } },
            { "a return with surcharge, prompt payment, expenses and carriage", { { "-2", "10", "", "21", "5,2" } },
                "5", "1", "2", "10", true,
                { "-1,90", "-20,00", "0,00", "-1,00", "-19,00", "-19,00", "-3,99", "-0,99", "-20,98" } },
            { "a return against a sale at two rates", { { "1", "100", "", "10", "0" }, { "-1", "50", "", "21", "0" } },
                "", "", "", "", false, { "0,00", "50,00", "0,00", "0,00", "50,00", "50,00", "-0,50", "0,00", "49,50" } },
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            auto e = editor(kRect);
            e->nuevo_documento();
            e->cambia_campo(7, QString::fromUtf8(c.comision));
            e->cambia_aplicar_comision(c.sobre_base ? 1 : 0);
            e->cambia_campo(20, QString::fromUtf8(c.pp));
            e->cambia_campo(21, QString::fromUtf8(c.gastos));
            e->cambia_campo(22, QString::fromUtf8(c.portes));
            for (const Linea& l : c.lineas) {
                // No article is typed, so the row holds just these figures and the result depends
                // on nothing stored.
                const int f = e->num_lineas() - 1;
                e->cambia_celda(f, ColCantidad, QString::fromUtf8(l.cantidad));
                e->cambia_celda(f, ColPrecio, QString::fromUtf8(l.precio));
                e->cambia_celda(f, ColDescuento, QString::fromUtf8(l.descuento));
                e->cambia_celda(f, ColImpuesto1, QString::fromUtf8(l.iva));
                e->cambia_celda(f, ColImpuesto2, QString::fromUtf8(l.re));
                e->añade_linea();
            }
            for (int i = 0; i < 9; ++i)
                EXPECT_EQ(e->texto_importe(i), QString::fromUtf8(c.importes[size_t(i)])) << "etiImportes " << i;
            // Nothing is saved, so each case starts without stored documents.
            e->cancela_cambios();
        }
    }

    TEST_F(Rectificativas, DueDatesOnThePaymentDaysAndTheLastReceiptTakesTheDifference)
    {
        // The percentages add up to 100, so the difference on the last receipt comes from rounding
        // alone.
        carpeta.añade_fila(QStringLiteral("Formas de Pago"),
            fila_editor({ { "Codigo", 3 }, { "Nombre", QStringLiteral("Tres plazos") }, { "Numero Pagos", 3 },
                { "Dias Pago 1", 30 }, { "Porcentaje Pago 1", 33 }, { "Dias Pago 2", 60 }, { "Porcentaje Pago 2", 33 },
                { "Dias Pago 3", 90 }, { "Porcentaje Pago 3", 34 } }));
        struct Caso {
            const char* fecha;
            // 0 means that the customer has no such payment day.
            int dia1, dia2;
            std::array<const char*, 3> vencimientos;
        };
        // 30, 60 and 90 days from 01-02-2024 are 02-03, 01-04 and 01-05. A date moves forward to
        // the next payment day and stays if it is one already: with days 1 and 20, 02-03 goes to
        // the 20th while 01-04 and 01-05 stay.
        const Caso casos[] = {
            { "01-02-2024", 0, 0, { "02-03-2024", "01-04-2024", "01-05-2024" } },
            { "01-02-2024", 15, 0, { "15-03-2024", "15-04-2024", "15-05-2024" } },
            { "01-02-2024", 1, 20, { "20-03-2024", "01-04-2024", "01-05-2024" } },
            // 31-01 is past day 30: day 30 of February, which is no date, so the 28th.
            { "01-01-2024", 30, 0, { "28-02-2024", "30-03-2024", "30-04-2024" } },
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.fecha + std::string(" ") + std::to_string(c.dia1) + " " + std::to_string(c.dia2));
            // The days are changed before the editor is opened and the customer chosen, so the
            // proposal works with the new ones.
            base().execute(QStringLiteral("UPDATE Clientes SET [Dia Pago 1] = ?, [Dia Pago 2] = ? WHERE Codigo = 1"),
                { c.dia1, c.dia2 });
            auto e = editor(kRect);
            e->nuevo_documento();
            e->cambia_campo(1, QString::fromUtf8(c.fecha));
            e->cambia_campo(4, QStringLiteral("1"));
            e->cambia_campo(8, QStringLiteral("3"));
            linea_rect(*e, QStringLiteral("A"), QStringLiteral("-1"), QStringLiteral("10"));
            // The receipts are proposed while the document is being typed, before any save.
            ASSERT_EQ(e->recibos().size(), 3u);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(e->texto_recibo(i, 1), QString::fromUtf8(c.vencimientos[size_t(i)])) << i;
            // The total is -12,10 and 33 % of it, -3,993, becomes -3,99.
            EXPECT_EQ(e->texto_recibo(0, 2), QStringLiteral("-3,99"));
            EXPECT_EQ(e->texto_recibo(1, 2), QStringLiteral("-3,99"));
            // 34 % would be -4,11. The last receipt takes what is left instead, -12,10 + 7,98 =
            // -4,12, so that the pending amount ends at zero.
            EXPECT_EQ(e->texto_recibo(2, 2), QStringLiteral("-4,12"));
            EXPECT_EQ(e->texto_importe(9), QStringLiteral("-12,10"));
            EXPECT_EQ(e->texto_importe(10), QStringLiteral("0,00"));
            e->cancela_cambios();
        }
    }

    TEST_F(Rectificativas, InsertingOrDeletingALineMarksTheDocumentAndTotalsAgain)
    {
        documento(kRect, 1, {}, { { QStringLiteral("A"), 1, 10 }, { QStringLiteral("D"), -1, 4 } });
        auto e = editor(kRect);
        // 1 x 10 - 1 x 4.
        EXPECT_EQ(e->texto_importe(1), QStringLiteral("6,00"));
        e->inserta_linea(1);
        EXPECT_TRUE(e->DocumentoModificado());
        EXPECT_TRUE(e->boton_habilitado(QStringLiteral("guardar")));
        // Undoing brings back the two stored lines, so the deletion below starts from the same
        // document and its mark is its own.
        e->cancela_cambios();
        EXPECT_FALSE(e->DocumentoModificado());
        e->elimina_linea(1);
        EXPECT_TRUE(e->DocumentoModificado());
        // Without the -4 of the second line the sum is 10,00 at once, before any save.
        EXPECT_EQ(e->texto_importe(1), QStringLiteral("10,00"));
        // The cash-closing box only marks it.
        e->cancela_cambios();
        // The undo before this cleared the mark, so it can come from the box alone.
        e->cambia_cierre_caja(true);
        EXPECT_TRUE(e->DocumentoModificado());
    }

    TEST_F(Rectificativas, AFailingStepRollsTheWholeSaveBackEvenWhileTrappingErrors)
    {
        // With errors trapped the exception does not reach the test. The save must still roll
        // back, return false and show the message.
        estado().CapturaErrores = true;
        documento(kRect, 1, {}, { { QStringLiteral("A"), -2, 1 } });
        auto e = editor(kRect);
        // The hook runs when the writes are done but before they are committed, the worst moment
        // to fail. It stays in place for the second save below.
        e->al_escribir = [](int32_t) { throw VqError(err::Generic, QStringLiteral("Disco lleno")); };
        e->cambia_celda(0, ColCantidad, QStringLiteral("4"));
        EXPECT_FALSE(e->guarda_documento());
        ASSERT_EQ(ventanas().messages().size(), 1);
        EXPECT_TRUE(ventanas().messages().value(0).contains(QStringLiteral("Disco lleno")));
        // The typed quantity is still pending after the failure, so the user can try again.
        EXPECT_TRUE(e->DocumentoModificado());
        // Going from -2 to 4 would have taken six A out; both the stock and the stored line are as
        // before.
        EXPECT_EQ(stock(QStringLiteral("A")), 10);
        EXPECT_EQ(db::toDouble(valor(QStringLiteral("SELECT Cantidad FROM [Lineas Facturas Rectificativas de Venta]"))),
            -2);
        // A new one leaves nothing behind either: no header, lines, receipts or stock.
        e->cancela_cambios();
        e->nuevo_documento();
        e->cambia_campo(4, QStringLiteral("1"));
        linea_rect(*e, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("1"));
        // A receipt is added so that the failed save has one to undo as well.
        ReciboEditor r;
        r.importe = Currency::fromInt(1);
        e->pon_recibos({ r });
        EXPECT_FALSE(e->guarda_documento());
        // The document is still a new one, not taken for stored.
        EXPECT_TRUE(e->CreandoDocumento());
        // The one header left is the invoice stored at the start of the test.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Facturas Rectificativas de Venta]")), 1);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Lineas Facturas Rectificativas de Venta]")), 1);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Recibos de Clientes]")), 0);
        EXPECT_EQ(stock(QStringLiteral("A")), 10);
        // A transaction left open here would swallow the saves that follow.
        EXPECT_EQ(base().transactionDepth(), 0);
    }

    // Run by ASaveKilledHalfWayLeavesTheFileAsBefore in a child process:
    // changes rectifying invoice 1 and stops for good when its writes are
    // done but not committed.
    TEST(RectificativaHijo, Guarda)
    {
        // The parent passes the database through this variable. In an ordinary run it is empty and
        // the test skips itself.
        const QString ruta = qEnvironmentVariable("VQ_RECTIFICATIVA_FICHERO");
        if (ruta.isEmpty())
            GTEST_SKIP() << "only as the child of Rectificativas.ASaveKilledHalfWayLeavesTheFileAsBefore";
        test::TestEnvironment env;
        setProgramFolder(QFileInfo(ruta).absolutePath());
        // This is a plain test without the fixture, so the state the fixture would prepare is set
        // up by hand before the editor is created.
        test::EmpresaEditor::prepara_estado();
        estado().BaseDatosEmpresa = abrir_base_datos(ruta);
        EditorDocumento e(*perfil_documento(kFacturasRectificativasVenta));
        e.al_escribir = [](int32_t) {
            // The mark must reach the parent before the endless wait begins; Qt::endl flushes the
            // stream, where a plain line break could stay in the buffer.
            QTextStream(stdout) << "ESCRITO" << Qt::endl;
            // Never returning keeps the save from reaching its commit. The process ends when the
            // parent kills it.
            for (;;)
                QThread::sleep(1);
        };
        e.carga();
        // Both lines change, a quantity and an article, so a partial save would show in the stock
        // of A and D as well as in the lines.
        e.cambia_celda(0, ColCantidad, QStringLiteral("-9"));
        e.cambia_celda(1, ColArticulo, QStringLiteral("D"));
        e.guarda_documento();
    }

    TEST_F(Rectificativas, ASaveKilledHalfWayLeavesTheFileAsBefore)
    {
        documento(kRect, 1, {}, { { QStringLiteral("A"), -2, 1 }, { QStringLiteral("B"), 1, 1 } });
        const QString ruta = carpeta.ruta(test::kEmpresa01);
        // The parent closes its own connection so that the child has the file to itself.
        estado().BaseDatosEmpresa.reset();
        // Runs the test above in a child process and kills it once the mark appears. If that fails
        // there is nothing to check, so the test stops.
        ASSERT_TRUE(test::mata_hijo_en_marca(
            QStringLiteral("RectificativaHijo.*"), QStringLiteral("VQ_RECTIFICATIVA_FICHERO"), ruta, "ESCRITO"));
        estado().BaseDatosEmpresa = abrir_base_datos(ruta);
        // A completed save would have left A at 17, seven more returned, and D at 49.
        EXPECT_EQ(stock(QStringLiteral("A")), 10);
        EXPECT_EQ(stock(QStringLiteral("D")), 50);
        EXPECT_EQ(db::toDouble(valor(QStringLiteral(
                      "SELECT Cantidad FROM [Lineas Facturas Rectificativas de Venta] WHERE Numero = 1 AND Linea = 1"))),
            -2);
        EXPECT_EQ(db::toText(valor(QStringLiteral(
                      "SELECT Articulo FROM [Lineas Facturas Rectificativas de Venta] WHERE Numero = 1 AND Linea = 2"))),
            QStringLiteral("B"));
        // The file is whole and another save goes through.
        auto e = editor(kRect);
        e->cambia_celda(0, ColCantidad, QStringLiteral("-3"));
        ASSERT_TRUE(e->guarda_documento());
        // From -2 to -3 is one more A back, 10 + 1. The difference is taken from the stored -2,
        // not from the lost -9.
        EXPECT_EQ(stock(QStringLiteral("A")), 11);
    }

} // namespace
} // namespace vq::editores
