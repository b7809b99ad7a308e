// The document editor writing to the company file: new and changed
// documents with their stock, lines and receipts in one transaction, the
// history, a number taken meanwhile, another terminal's change, deleting,
// the unsaved-change question, and a save killed half way.

#include "core/formato.h"
#include "core/mdlglobal.h"
#include "documents/enlaceconversion.h"
#include "documents/historicodocumentos.h"
#include "documents/camposcalculados.h"
#include "editors/editordocumento.h"
#include "editors/facturacionticket.h"
#include "platform/db/dberrors.h"
#include "platform/error.h"
#include "tests/editors/empresa_editor.h"
#include "tests/support/filasconsulta.h"
#include "tests/support/hijomatado.h"

#include <QFileInfo>
#include <QTextStream>
#include <QThread>
#include <gtest/gtest.h>

namespace vq::editores {
namespace {

    using test::fila_editor;

    // The tests below type through cell and field indexes, save, and then read the company file
    // with their own SQL, so what they check is what was stored and not what the editor shows. A
    // row seeded with documento() or añade_fila() is written straight to the tables and moves no
    // stock, which is why the expected stock starts from the fixture's amounts.
    class GuardarDocumento : public test::EmpresaEditor {
    protected:
        // Types a line into the last row and leaves a new blank row after it.
        static void teclea_linea(EditorDocumento& e, const QString& articulo, const QString& cantidad,
            const QString& precio, const QString& talla = {}, const QString& color = {})
        {
            // The row to fill is the last one, so the grid has to end in a blank row when this is
            // called. A new document starts with one, and the call at the end of this helper
            // provides the one for the next line.
            const int f = e.num_lineas() - 1;
            e.cambia_celda(f, ColArticulo, articulo);
            e.cambia_celda(f, ColDescripcion, articulo);
            e.cambia_celda(f, ColCantidad, cantidad);
            e.cambia_celda(f, ColPrecio, precio);
            // Tax is fixed at 21 for typed lines, and expected totals follow from it: a price of
            // 10,01 gives 10.01 * 1.21 = 12.1121.
            e.cambia_celda(f, ColImpuesto1, QStringLiteral("21"));
            // A colour passed without a size is ignored, because both cells are filled under this
            // one condition.
            if (!talla.isEmpty()) {
                e.cambia_celda(f, ColTalla, talla);
                e.cambia_celda(f, ColColor, color);
            }
            // Without this new row the next call would write over the line just typed. It also
            // leaves a trailing blank row in the grid when the document is saved, which the save
            // has to leave out.
            e.añade_linea();
        }
        // Counts over the whole history table, whatever the document type or number, so the
        // expected figure grows with the saves already made in the same test.
        int historicos(const QString& accion)
        {
            return cuenta(QStringLiteral("SELECT COUNT(*) FROM Historico_Cabecera WHERE accion = ?"), { accion });
        }
    };

    TEST_F(GuardarDocumento, ANewDocumentTakesItsStockAndStoresLinesReceiptsAndHistory)
    {
        // The values that differ between the two document types: the header table's suffix, the
        // receipts table, that table's key column and the description expected on a stored
        // receipt.
        struct Caso {
            QString tipo, recibos, clave, descripcion;
        };
        const Caso casos[] = {
            { QStringLiteral("Facturas de Venta"), QStringLiteral("Recibos de Clientes"),
                QStringLiteral("Numero Recibo"), QStringLiteral("Cobro Factura nº 1 del 05-03-2024") },
            { QStringLiteral("Notas de Venta"), QStringLiteral("Cobros de Notas de Venta"),
                QStringLiteral("Numero Cobro"), QStringLiteral("Cobro Nota nº 1 del 05-03-2024") },
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.tipo.toStdString());
            // Both cases run on the same company file, so the amounts the first one moved are put
            // back here. ventaLocal is cleared as well, otherwise the flag left by the first case
            // would satisfy the check in the second.
            base().execute(
                QStringLiteral("UPDATE Articulos SET Stock = 10, ventaLocal = 0 WHERE Referencia IN ('A', 'B', 'C')"));
            base().execute(QStringLiteral("UPDATE Articulos SET Stock = 50 WHERE Referencia = 'D'"));
            base().execute(QStringLiteral("UPDATE Articulos SET Stock = 20 WHERE Referencia = 'T'"));
            base().execute(QStringLiteral("UPDATE [Articulos por Tallas] SET Cantidad = 5"));
            // A receipt 40 belonging to another document. The new receipts must be numbered after
            // it, 41 and 42, and its document number 99 keeps it out of the queries for document
            // 1.
            carpeta.añade_fila(c.recibos, fila_editor({ { c.clave.toUtf8().constData(), 40 }, { "Factura", 99 } }));
            auto e = editor(c.tipo);
            e->nuevo_documento();
            ASSERT_TRUE(e->CreandoDocumento());
            EXPECT_EQ(e->texto_campo(0), QStringLiteral("1"));
            // The date is set by hand because it reappears in the receipt description, "del
            // 05-03-2024".
            e->cambia_campo(1, QStringLiteral("05-03-2024"));
            e->cambia_campo(4, QStringLiteral("1"));
            // Article A comes in twice on purpose, and a third time inside C, so the stock taken
            // has to add up over several lines: 2 + 3 + 1 = 6 out of 10.
            teclea_linea(*e, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("1"));
            teclea_linea(*e, QStringLiteral("A"), QStringLiteral("3"), QStringLiteral("1"));
            teclea_linea(*e, QStringLiteral("C"), QStringLiteral("1"), QStringLiteral("5"));
            // The size and colour make this line take from two places, the article's own stock (20
            // - 2 = 18) and the row of that size and colour (5 - 2 = 3).
            teclea_linea(*e, QStringLiteral("T"), QStringLiteral("2"), QStringLiteral("8"), QStringLiteral("M"),
                QStringLiteral("Rojo"));
            teclea_linea(*e, QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("4"));
            // The text in the article cell is none of the articles prepared above. The line is
            // still stored and counts as the sixth.
            teclea_linea(*e, QStringLiteral("Texto libre"), QStringLiteral("1"), QStringLiteral("1"));
            // Receipts given by hand instead of the proposed ones. The currency set here, 2, is
            // the one expected in the header afterwards.
            ReciboEditor r1;
            r1.vencimiento = QDate(2024, 4, 5);
            r1.importe = Currency::fromInt(20);
            r1.moneda = 2;
            r1.estado = QStringLiteral("Pendiente");
            ReciboEditor r2 = r1;
            r2.vencimiento = QDate(2024, 5, 5);
            // Taken from the rounded total because stored amounts have two decimals. The unrounded
            // total could leave a fraction of a cent between the receipts and the document, and a
            // new document whose receipts do not add up is refused.
            r2.importe = e->totales().total.roundHalfUp(2) - r1.importe; // they add up to the total
            // Has to come after the last line, since the second amount was worked out from the
            // final total.
            e->pon_recibos({ r1, r2 });
            // An assertion and not an expectation, because the checks that follow read the stored
            // document. The editor's messages are printed to show why a save was refused.
            ASSERT_TRUE(e->guarda_documento()) << ventanas().messages().join(u'\n').toStdString();
            EXPECT_TRUE(ventanas().messages().isEmpty());
            EXPECT_FALSE(e->CreandoDocumento());

            EXPECT_EQ(stock(QStringLiteral("A")), 4); // 2 + 3, and 1 as a component of C
            EXPECT_EQ(stock(QStringLiteral("C")), 9);
            EXPECT_EQ(stock(QStringLiteral("D")), 48); // 2 per C
            EXPECT_EQ(stock(QStringLiteral("B")), 10); // no stock kept
            EXPECT_EQ(stock(QStringLiteral("T")), 18);
            EXPECT_EQ(talla(1), 3); // the first size-and-colour row only
            EXPECT_EQ(talla(2), 5);
            // B was sold as well and its flag stays off, so a sale alone does not set it.
            EXPECT_TRUE(db::toBool(valor(QStringLiteral("SELECT ventaLocal FROM Articulos WHERE Referencia = 'A'"))));
            EXPECT_FALSE(db::toBool(valor(QStringLiteral("SELECT ventaLocal FROM Articulos WHERE Referencia = 'B'"))));

            // Lines numbered in grid order; the trailing blank row is no line.
            EXPECT_EQ(
                cuenta(QStringLiteral("SELECT COUNT(*) FROM [Lineas ") + c.tipo + QStringLiteral("] WHERE Numero = 1")),
                6);
            EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT Articulo FROM [Lineas ") + c.tipo
                          + QStringLiteral("] WHERE Numero = 1 AND Linea = 4"))),
                QStringLiteral("T"));
            EXPECT_EQ(db::toDouble(valor(QStringLiteral("SELECT Precio FROM [Lineas ") + c.tipo
                          + QStringLiteral("] WHERE Numero = 1 AND Linea = 3"))),
                5.0);

            // Ordered by the key, so the first row read is receipt 41 and the running count below
            // can stand for the expected order within the document.
            auto rs = base().openRecordset(QStringLiteral("SELECT * FROM [") + c.recibos
                    + QStringLiteral("] WHERE Factura = 1 ORDER BY [") + c.clave + u']',
                db::RecordsetType::Snapshot);
            QList<int> numeros;
            // The number is added to the list before the checks, so the list size is 1 on the
            // first receipt and 2 on the second, which is what Orden must hold.
            for (; !rs->eof(); rs->moveNext()) {
                numeros << int(db::toLong(rs->value(c.clave)));
                EXPECT_EQ(db::toText(rs->value(QStringLiteral("Descripcion"))), c.descripcion);
                // A receipt without clauses is stored with a single space, not with an empty text.
                EXPECT_EQ(db::toText(rs->value(QStringLiteral("Clausulas"))), QStringLiteral(" "));
                // Neither the place nor the till is set on the receipts typed above: the save
                // fills them in, along with the customer of the header.
                EXPECT_EQ(db::toText(rs->value(QStringLiteral("Lugar Libramiento"))), QStringLiteral("Sevilla"));
                EXPECT_EQ(db::toLong(rs->value(QStringLiteral("Caja"))), 3);
                EXPECT_EQ(db::toLong(rs->value(QStringLiteral("Cliente"))), 1);
                EXPECT_EQ(db::toLong(rs->value(QStringLiteral("Orden"))), numeros.size());
            }
            EXPECT_EQ(numeros, QList<int>({ 41, 42 }));
            EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT Moneda FROM [Cabecera ") + c.tipo
                          + QStringLiteral("] WHERE Numero = 1"))),
                2);
            // Filtered by type because both cases leave a "Creada" entry in the same table.
            EXPECT_EQ(
                cuenta(QStringLiteral(
                           "SELECT COUNT(*) FROM Historico_Cabecera WHERE accion = 'Creada' AND TipoDocumento = ?"),
                    { c.tipo }),
                1);
            // Shown again from the file: its stored receipts.
            ASSERT_EQ(e->recibos().size(), 2u);
            // Column 0 is the receipt number. The receipts were handed over without one, so seeing
            // 41 shows that the editor read them again after the save.
            EXPECT_EQ(e->texto_recibo(0, 0), QStringLiteral("41"));
            // A box left unchanged works the totals out again: the stored
            // receipts stay listed, not a proposal numbered after them.
            e->calcula_totales_documento();
            ASSERT_EQ(e->recibos().size(), 2u);
            EXPECT_EQ(e->texto_recibo(0, 0), QStringLiteral("41"));
            EXPECT_EQ(e->texto_recibo(1, 0), QStringLiteral("42"));
            // The message list is shared by both cases, and the second one expects it empty after
            // its save.
            ventanas().clear();
        }
    }

    TEST_F(GuardarDocumento, AChangedDocumentMovesStockByTheDifferenceAndKeepsItsReceipts)
    {
        // The header gets currency 1, while new documents are stored with 2, so the check further
        // down can tell a kept currency from one filled in again. The quantity 1.006 has a third
        // decimal in order to exercise the rounding.
        documento(QStringLiteral("Facturas de Venta"), 1, fila_editor({ { "Moneda", 1 } }),
            { { QStringLiteral("A"), 2, 1 }, { QStringLiteral("D"), 1.006, 1 }, { QStringLiteral("A"), 1, 1 } });
        // One receipt of 4, which is not the total of the invoice. The saves below succeed all the
        // same, so a stored document is not held to the sum of its receipts as a new one is.
        carpeta.añade_fila(QStringLiteral("Recibos de Clientes"),
            fila_editor({ { "Numero Recibo", 5 }, { "Factura", 1 }, { "Importe", 4 } }));
        auto e = editor();
        // Unchanged but saved: each line goes back and is taken again.
        e->cambia_campo(5, QStringLiteral("nota"));
        ASSERT_TRUE(e->guarda_documento());
        // The two lines of A give back 2 + 1 and take 2 + 1, so the net effect is nothing.
        EXPECT_EQ(stock(QStringLiteral("A")), 10);
        EXPECT_EQ(stock(QStringLiteral("D")), 50); // 1.006 goes back as 1.01, the 1,01 shown is taken
        EXPECT_EQ(historicos(QStringLiteral("Modificacion")), 1);
        // 2 becomes 5, the third line goes: 5 - 3 = 2 more out.
        e->cambia_celda(0, ColCantidad, QStringLiteral("5"));
        e->elimina_linea(2);
        ASSERT_TRUE(e->guarda_documento());
        EXPECT_EQ(stock(QStringLiteral("A")), 8);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Lineas Facturas de Venta] WHERE Numero = 1")), 2);
        // The highest line number matches the count: no row of the removed third line is left
        // behind in the table.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT MAX(Linea) FROM [Lineas Facturas de Venta] WHERE Numero = 1")), 2);
        // A stored document keeps its own currency; its receipts stay as they were.
        EXPECT_EQ(
            db::toLong(valor(QStringLiteral("SELECT Moneda FROM [Cabecera Facturas de Venta] WHERE Numero = 1"))), 1);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Recibos de Clientes] WHERE Factura = 1")), 1);
        // Nothing changed: nothing stored, nothing recorded.
        ASSERT_TRUE(e->guarda_documento());
        EXPECT_EQ(historicos(QStringLiteral("Modificacion")), 2);
        // A required field still speaks.
        e->cambia_campo(1, QString());
        EXPECT_FALSE(e->guarda_documento());
        EXPECT_EQ(ventanas().messages().value(0), QStringLiteral("Fecha:. Campo a rellenar obligatorio."));
    }

    TEST_F(GuardarDocumento, TheProposedScheduleFollowsTheTotalAndIsStoredWithTheNewDocument)
    {
        // Payment form 2 splits the total into halves due at 30 and 60 days, which gives a
        // schedule with a rounding remainder to check.
        carpeta.añade_fila(QStringLiteral("Formas de Pago"),
            fila_editor(
                { { "Codigo", 2 }, { "Nombre", QStringLiteral("30-60") }, { "Numero Pagos", 2 }, { "Dias Pago 1", 30 },
                    { "Porcentaje Pago 1", 50 }, { "Dias Pago 2", 60 }, { "Porcentaje Pago 2", 50 } }));
        auto e = editor();
        e->nuevo_documento();
        e->cambia_campo(1, QStringLiteral("01-02-2024"));
        e->cambia_campo(4, QStringLiteral("1"));
        // Field 8 picks the payment form. It is filled before the line, so the proposal made when
        // the line changes the total already uses the two instalments.
        e->cambia_campo(8, QStringLiteral("2"));
        teclea_linea(*e, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("10,01")); // 12.1121 with IVA
        ASSERT_EQ(e->recibos().size(), 2u);
        // 2024 is a leap year: 30 days after 1 February is 2 March, and not the 3rd.
        EXPECT_EQ(e->texto_recibo(0, 1), QStringLiteral("02-03-2024"));
        // Half of 12.11 is 6.055, which rounds to 6,06. Rounding both halves that way would give
        // 12.12, a cent too much, so the last receipt gets 12.11 - 6.06 = 6.05.
        EXPECT_EQ(e->texto_recibo(0, 2), QStringLiteral("6,06"));
        EXPECT_EQ(e->texto_recibo(1, 2), QStringLiteral("6,05")); // the last one takes the difference
        // The two receipts add up to 6.06 + 6.05 = 12.11, so the amount still open is zero.
        EXPECT_EQ(e->texto_importe(9), QStringLiteral("12,11"));
        EXPECT_EQ(e->texto_importe(10), QStringLiteral("0,00"));
        ASSERT_TRUE(e->guarda_documento());
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Recibos de Clientes] WHERE Factura = 1")), 2);
        // Summed in the file, because equal texts on screen would not show that the stored amounts
        // kept their rounding.
        EXPECT_EQ(
            db::toCurrency(valor(QStringLiteral("SELECT SUM(Importe) FROM [Recibos de Clientes] WHERE Factura = 1"))),
            Currency::fromDouble(12.11));
        // 60 days after 1 February 2024 is 1 April: 28 days to the end of February, 31 of March
        // and one more.
        EXPECT_EQ(
            db::toDate(valor(QStringLiteral("SELECT Vencimiento FROM [Recibos de Clientes] WHERE Orden = 2"))).date(),
            QDate(2024, 4, 1));
    }

    // The proposal failed for the last change (the server did not answer
    // while the user typed): the schedule left from the earlier total is not
    // what is stored.
    TEST_F(GuardarDocumento, ReceiptsProposedForAnotherTotalAreProposedAgainOrRefused)
    {
        carpeta.añade_fila(QStringLiteral("Formas de Pago"),
            fila_editor(
                { { "Codigo", 2 }, { "Nombre", QStringLiteral("30-60") }, { "Numero Pagos", 2 }, { "Dias Pago 1", 30 },
                    { "Porcentaje Pago 1", 50 }, { "Dias Pago 2", 60 }, { "Porcentaje Pago 2", 50 } }));
        auto e = editor();
        // The editor's own calculation is kept so that the replacement can still call it, and the
        // schedules remain real ones except where a flag says otherwise.
        const CalculoVencimientos propio = e->calculo_vencimientos();
        bool caido = false;
        bool torcido = false;
        // The flags are captured by reference, so the test can switch the failure on and off
        // between two keystrokes without installing the function again.
        e->pon_calculo_vencimientos([&](const EditorDocumento& d) {
            if (caido)
                throw VqError(db::dberr::NetworkError, QStringLiteral("Se perdió la conexión con el servidor"));
            std::vector<ReciboEditor> r = propio(d);
            // Setting the last receipt to zero leaves a schedule that exists but is short: 6.06
            // against a total of 12.11.
            if (torcido && !r.empty())
                r.back().importe = Currency();
            return r;
        });
        e->nuevo_documento();
        e->cambia_campo(1, QStringLiteral("01-02-2024"));
        e->cambia_campo(4, QStringLiteral("1"));
        e->cambia_campo(8, QStringLiteral("2"));
        teclea_linea(*e, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("10,01"));
        ASSERT_EQ(e->texto_importe(9), QStringLiteral("12,11"));
        // The failure covers just the typing of the second line. It is lifted before the save so
        // that the save can work the proposal out again.
        caido = true;
        teclea_linea(*e, QStringLiteral("D"), QStringLiteral("1"), QStringLiteral("10,01"));
        caido = false;
        // Confirms the starting point: two lines in the grid, with a schedule that still adds up
        // to the first one. Without this the save below would have nothing to put right.
        ASSERT_EQ(e->texto_importe(9), QStringLiteral("12,11")); // left from the first line
        // Drops whatever was shown while the calculation was failing, so that a failure message of
        // the next assertion holds nothing but the save's own.
        ventanas().clear();
        ASSERT_TRUE(e->guarda_documento()) << ventanas().messages().join(u'|').toStdString();
        // Two lines of 10.01 with tax come to 2 * 12.1121 = 24.2242, stored as 24.22. A sum of
        // 12.11 here would mean that the old schedule had been written.
        EXPECT_EQ(
            db::toCurrency(valor(QStringLiteral("SELECT SUM(Importe) FROM [Recibos de Clientes] WHERE Factura = 1"))),
            Currency::fromDouble(24.22));

        // A schedule that still does not add up: nothing stored.
        e->nuevo_documento();
        e->cambia_campo(1, QStringLiteral("01-02-2024"));
        e->cambia_campo(4, QStringLiteral("1"));
        e->cambia_campo(8, QStringLiteral("2"));
        // Stays set during the save, so proposing again gives the same short schedule and the save
        // has to refuse.
        torcido = true;
        teclea_linea(*e, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("10,01"));
        ventanas().clear();
        EXPECT_FALSE(e->guarda_documento());
        // The whole list is compared, so the refusal must be a single message and no other may
        // come with it.
        EXPECT_EQ(ventanas().messages(),
            QStringList { QStringLiteral("Los recibos no suman el total del Factura de Venta: no se ha guardado. "
                                         "Revise la forma de pago y los vencimientos.") });
        // This would have been invoice 2. Neither its header nor its receipts may exist after the
        // refusal.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Facturas de Venta] WHERE Numero = 2")), 0);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Recibos de Clientes] WHERE Factura = 2")), 0);
    }

    TEST_F(GuardarDocumento, AFailureRollsEverythingBackAndSaysSo)
    {
        documento(QStringLiteral("Facturas de Venta"), 1, {}, { { QStringLiteral("A"), 2, 1 } });
        // The history step is made to fail. A save and a delete both record history, so one
        // replacement makes all three operations of this test fail after they have begun their
        // work.
        documentos::instala_historico_documentos([](int32_t, const QString&, const QString&) {
            throw VqError(err::FieldTooSmall, QStringLiteral("El histórico no admite el documento"));
        });
        auto e = editor();
        e->cambia_celda(0, ColCantidad, QStringLiteral("5"));
        EXPECT_FALSE(e->guarda_documento());
        EXPECT_EQ(ventanas().messages().size(), 1);
        EXPECT_TRUE(ventanas().messages().value(0).contains(QStringLiteral("El histórico no admite el documento")));
        // The user's change is still in the editor after the failure and can be saved again or
        // cancelled.
        EXPECT_TRUE(e->DocumentoModificado());
        // Had the stock movement survived, A would stand at 10 + 2 - 5 = 7.
        EXPECT_EQ(stock(QStringLiteral("A")), 10);
        EXPECT_EQ(
            db::toDouble(valor(QStringLiteral("SELECT Cantidad FROM [Lineas Facturas de Venta] WHERE Numero = 1"))), 2);
        // A transaction left open would hold the writes of whatever came next, so the depth must
        // be back at zero.
        EXPECT_EQ(base().transactionDepth(), 0);
        // A new document likewise: nothing of it stays.
        e->cancela_cambios();
        e->nuevo_documento();
        e->cambia_campo(4, QStringLiteral("1"));
        teclea_linea(*e, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("1"));
        EXPECT_FALSE(e->guarda_documento());
        // A failed first save leaves the document as one still being created. Otherwise a second
        // try would treat it as a stored one.
        EXPECT_TRUE(e->CreandoDocumento());
        // The one header and the one line counted here belong to invoice 1, stored at the start.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Facturas de Venta]")), 1);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Lineas Facturas de Venta]")), 1);
        EXPECT_EQ(stock(QStringLiteral("A")), 10);
        // Deleting too.
        e->cancela_cambios();
        // Answers are queued before the command and used in order: the first confirms the delete,
        // the second is for the question about the receipts.
        ventanas().answerMessage(MsgResult::Yes);
        ventanas().answerMessage(MsgResult::Yes);
        e->elimina_documento();
        // Both questions were answered Yes, so it is the failing history that keeps the header in
        // the table and the stock where it was.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Facturas de Venta]")), 1);
        EXPECT_EQ(stock(QStringLiteral("A")), 10);
    }

    TEST_F(GuardarDocumento, ANumberTakenMeanwhileGivesTheNextOne)
    {
        documento(QStringLiteral("Facturas de Venta"), 4, {}, {});
        auto e = editor();
        e->nuevo_documento();
        // The highest stored number is 4, so 5 is proposed. The number is not reserved, which lets
        // the insert below take it.
        EXPECT_EQ(e->texto_campo(0), QStringLiteral("5"));
        e->cambia_campo(4, QStringLiteral("1"));
        teclea_linea(*e, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("1"));
        // Another terminal stores number 5 first.
        auto otra = db::Database::open(carpeta.ruta(test::kEmpresa01));
        otra->execute(
            QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Moneda) VALUES (5, ?, 2)"),
            { QDate(2024, 1, 1) });
        // The save does not quietly store under another number. It stops, says so and puts 6 in
        // the field, so that the user sees the number before it is used.
        EXPECT_FALSE(e->guarda_documento());
        EXPECT_EQ(ventanas().messages(), QStringList({ QStringLiteral("Este número ya existe.") }));
        EXPECT_EQ(e->texto_campo(0), QStringLiteral("6"));
        EXPECT_TRUE(e->CreandoDocumento());
        EXPECT_EQ(stock(QStringLiteral("A")), 10);
        // The lines must not end up under number 5, where they would join the other terminal's
        // invoice.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Lineas Facturas de Venta] WHERE Numero = 5")), 0);
        // Nothing was typed in between: the lines entered before the refusal are still there, and
        // a second save is enough. A goes from 10 to 9, taken once although two saves were tried.
        ASSERT_TRUE(e->guarda_documento());
        EXPECT_EQ(stock(QStringLiteral("A")), 9);
        EXPECT_EQ(e->texto_campo(0), QStringLiteral("6"));
    }

    TEST_F(GuardarDocumento, AnotherTerminalsChangeSinceShownIsNotOverwritten)
    {
        struct Caso {
            const char* nombre;
            QString sql;
        };
        // The line case leaves the header row untouched and the header case leaves the lines, so
        // comparing just one of them with what was shown would miss a change.
        const Caso casos[] = {
            { "header", QStringLiteral("UPDATE [Cabecera Facturas de Venta] SET Notas = 'otro' WHERE Numero = 1") },
            { "line", QStringLiteral("UPDATE [Lineas Facturas de Venta] SET Cantidad = 7 WHERE Numero = 1") },
            { "deleted", QStringLiteral("DELETE FROM [Cabecera Facturas de Venta] WHERE Numero = 1") },
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            // Invoice 1 is built again for every case, since the previous one was altered or
            // deleted.
            base().execute(QStringLiteral("DELETE FROM [Cabecera Facturas de Venta]"));
            base().execute(QStringLiteral("DELETE FROM [Lineas Facturas de Venta]"));
            documento(QStringLiteral("Facturas de Venta"), 1, {}, { { QStringLiteral("A"), 2, 1 } });
            // Has to be opened before the other connection writes: the check compares the file
            // with what this editor showed.
            auto e = editor();
            auto otra = db::Database::open(carpeta.ruta(test::kEmpresa01));
            otra->execute(c.sql);
            otra.reset();
            // Read after the other terminal's SQL and before the save, so that the comparison
            // below covers the save alone.
            const double antes = stock(QStringLiteral("A"));
            // A change of its own is needed, because a save without changes returns true without
            // writing anything.
            e->cambia_celda(0, ColCantidad, QStringLiteral("3"));
            EXPECT_FALSE(e->guarda_documento());
            EXPECT_EQ(ventanas().messages().value(0),
                QStringLiteral("Otro puesto ha modificado o eliminado el Factura de Venta desde que se mostró. Pulse "
                               "Actualizar para ver los datos guardados."));
            // The user's edit is kept after the refusal. The message leaves it to the user to read
            // the stored data again.
            EXPECT_TRUE(e->DocumentoModificado());
            EXPECT_EQ(stock(QStringLiteral("A")), antes);
            EXPECT_EQ(historicos(QStringLiteral("Modificacion")), 0);
            ventanas().clear();
        }
    }

    TEST_F(GuardarDocumento, TheUnsavedChangeQuestionGuardsStoredInvoicesToo)
    {
        documento(QStringLiteral("Facturas de Venta"), 1, {}, { { QStringLiteral("A"), 2, 1 } });
        // The editor opens on the last document, so with two invoices there is a first one to move
        // to.
        documento(QStringLiteral("Facturas de Venta"), 2, {}, { { QStringLiteral("A"), 1, 1 } });
        auto e = editor();
        e->cambia_campo(5, QStringLiteral("cambiado"));
        // Cancel: nothing moves, the change stays.
        ventanas().answerMessage(MsgResult::Cancel);
        e->mueve_primer_registro();
        EXPECT_EQ(ventanas().messages(), QStringList({ e->perfil().PreguntaModificado }));
        EXPECT_EQ(e->texto_campo(0), QStringLiteral("2"));
        EXPECT_EQ(e->texto_campo(5), QStringLiteral("cambiado"));
        EXPECT_TRUE(e->DocumentoModificado());
        // Yes with a save that is refused: the command stops.
        e->cambia_campo(4, QString());
        ventanas().answerMessage(MsgResult::Yes);
        e->mueve_primer_registro();
        EXPECT_EQ(e->texto_campo(0), QStringLiteral("2"));
        EXPECT_TRUE(e->DocumentoModificado());
        // Yes with a save that works: stored, then moved.
        e->cambia_campo(4, QStringLiteral("1"));
        ventanas().answerMessage(MsgResult::Yes);
        e->mueve_primer_registro();
        EXPECT_EQ(e->texto_campo(0), QStringLiteral("1"));
        // Read for invoice 2, the one left behind, because the editor already shows invoice 1.
        EXPECT_EQ(db::toText(
                      valor(QStringLiteral("SELECT Observaciones FROM [Cabecera Facturas de Venta] WHERE Numero = 2"))),
            QStringLiteral("cambiado"));
        // No: moves without storing.
        e->cambia_campo(5, QStringLiteral("perdido"));
        ventanas().answerMessage(MsgResult::No);
        e->mueve_ultimo_registro();
        EXPECT_EQ(e->texto_campo(0), QStringLiteral("2"));
        EXPECT_FALSE(e->DocumentoModificado());
        // The stored note of invoice 1 is still empty: "perdido" was dropped with the No.
        EXPECT_TRUE(
            db::toText(valor(QStringLiteral("SELECT Observaciones FROM [Cabecera Facturas de Venta] WHERE Numero = 1")))
                .isEmpty());
        // Closing asks too.
        e->cambia_campo(5, QStringLiteral("x"));
        ventanas().answerMessage(MsgResult::Cancel);
        EXPECT_FALSE(e->puede_cerrar());
    }

    TEST_F(GuardarDocumento, AChangedInvoiceMadeFromDeliveryNotesKeepsItsReferences)
    {
        documento(QStringLiteral("Albaranes de Venta"), 7, fila_editor({ { "Facturado", true } }),
            { { QStringLiteral("A"), 4, 10 }, { QStringLiteral("D"), 1, 1 } });
        // The invoice stores one line that refers to note 7 and one line of its own. The note's
        // goods are not stored again under the invoice.
        documento(QStringLiteral("Facturas de Venta"), 1, {},
            { { QStringLiteral("ALBARAN7"), 0, 0 }, { QStringLiteral("A"), 1, 2 } });
        auto e = editor();
        // The reference is shown with the note's two lines below it, then the invoice's own line:
        // 1 + 2 + 1 = 4 rows. Row 3, the last, is therefore the one that may be changed without
        // touching the note.
        ASSERT_EQ(e->num_lineas(), 4);
        e->cambia_celda(3, ColCantidad, QStringLiteral("2"));
        EXPECT_FALSE(e->guarda_documento());
        EXPECT_EQ(ventanas().messages().value(0),
            QStringLiteral("Imposible modificar una factura hecha a partir de albaranes."));
        // The same editor goes on to save after this, so the option is looked up at the time of
        // saving and not when the editor opens.
        env.settingsStore().save(
            QStringLiteral("Opciones"), QStringLiteral("ModificarFacturasAlbaranes"), QStringLiteral("Si"));
        ASSERT_TRUE(e->guarda_documento());
        auto rs = base().openRecordset(
            QStringLiteral(
                "SELECT Linea, Articulo, Cantidad FROM [Lineas Facturas de Venta] WHERE Numero = 1 ORDER BY Linea"),
            db::RecordsetType::Snapshot);
        QStringList lineas;
        for (; !rs->eof(); rs->moveNext())
            lineas << db::toText(rs->value(0)) + u' ' + db::toText(rs->value(1)) + u' ' + db::toText(rs->value(2));
        EXPECT_EQ(lineas, QStringList({ QStringLiteral("1 ALBARAN7 0"), QStringLiteral("2 A 2") }));
        // The own line gives back 1 and takes 2: 10 + 1 - 2 = 9. Counting the note's 4 as well
        // would take goods out twice.
        EXPECT_EQ(stock(QStringLiteral("A")), 9); // only the difference of the invoice's own line
        EXPECT_EQ(stock(QStringLiteral("D")), 50);
        EXPECT_EQ(e->num_lineas(), 4); // shown again with the note's lines
    }

    TEST_F(GuardarDocumento, DeletingGivesStockBackFreesNotesAndTicketsAndAsksAboutReceipts)
    {
        documento(QStringLiteral("Albaranes de Venta"), 7,
            fila_editor({ { "Facturado", true }, { "Documento", QStringLiteral("F2") } }),
            { { QStringLiteral("A"), 1, 1 } });
        documento(QStringLiteral("Albaranes de Venta"), 9,
            fila_editor({ { "Facturado", true }, { "Documento", QStringLiteral("F2") } }),
            { { QStringLiteral("A"), 1, 1 } });
        carpeta.añade_fila(QStringLiteral("Cabecera Tickets de Venta"),
            fila_editor({ { "Numero", 100001 }, { "Facturado", true }, { "Documento", QStringLiteral("F2") } }));
        carpeta.añade_fila(QStringLiteral("Tickets en Facturas de Venta"),
            fila_editor({ { "Numero Factura", 2 }, { "Numero Ticket", 100001 } }));
        carpeta.añade_fila(
            QStringLiteral("Recibos de Clientes"), fila_editor({ { "Numero Recibo", 1 }, { "Factura", 2 } }));
        documento(QStringLiteral("Facturas de Venta"), 1, {}, {});
        // The two references are written differently, ALBARA7 and ALBARAN9, and both must lead to
        // their note. The header is marked Cierre Caja, which does not stop the delete.
        documento(QStringLiteral("Facturas de Venta"), 2, fila_editor({ { "Cierre Caja", true } }),
            { { QStringLiteral("A"), 2, 1 }, { QStringLiteral("ALBARA7"), 0, 0 }, { QStringLiteral("ALBARAN9"), 0, 0 },
                { QStringLiteral("B"), 1, 1 },
                { QStringLiteral("T"), 1.006, 1, 0, 21, 0, QStringLiteral("M"), QStringLiteral("Rojo") } });
        documento(QStringLiteral("Facturas de Venta"), 3, {}, {});
        auto e = editor();
        // Opens on 3, so one step back reaches 2, which has a neighbour on either side. That lets
        // the test see which one is shown after the delete.
        e->mueve_registro_anterior();
        ASSERT_EQ(e->texto_campo(0), QStringLiteral("2"));
        // No to the confirmation: nothing happens.
        ventanas().answerMessage(MsgResult::No);
        e->elimina_documento();
        // One message alone: after a No, the question about the receipts is not reached.
        EXPECT_EQ(ventanas().messages(),
            QStringList(
                { QStringLiteral("Confirma la eliminación  del Factura de Venta\n nº 2 de fecha 05-03-2024") }));
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Facturas de Venta] WHERE Numero = 2")), 1);
        // Yes, and keep the receipts.
        ventanas().clear();
        // Yes confirms the delete, No keeps the receipts.
        ventanas().answerMessage(MsgResult::Yes);
        ventanas().answerMessage(MsgResult::No);
        e->elimina_documento();
        EXPECT_EQ(ventanas().messages().value(1), QStringLiteral("¿Desea eliminar también los recibos de la factura?"));
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Facturas de Venta] WHERE Numero = 2")), 0);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Lineas Facturas de Venta] WHERE Numero = 2")), 0);
        // Just the invoice's own line of 2 comes back: 10 + 2 = 12. The notes' single units of A
        // stay out, because those goods were delivered by the notes, which remain.
        EXPECT_EQ(stock(QStringLiteral("A")), 12);
        EXPECT_EQ(stock(QStringLiteral("B")), 10);
        // 1.006 is rounded to 1.01 before it goes back, in the article (20 + 1.01) and in its size
        // row (5 + 1.01) alike, so the two do not drift apart.
        EXPECT_DOUBLE_EQ(stock(QStringLiteral("T")), 21.01);
        EXPECT_DOUBLE_EQ(talla(1), 6.01);
        // Both notes must lose the mark and the document "F2". Otherwise they would still appear
        // as invoiced by a document that is gone.
        for (int n : { 7, 9 }) {
            EXPECT_FALSE(db::toBool(
                valor(QStringLiteral("SELECT Facturado FROM [Cabecera Albaranes de Venta] WHERE Numero = ?"), { n })));
            EXPECT_EQ(
                db::toText(valor(
                    QStringLiteral("SELECT Documento FROM [Cabecera Albaranes de Venta] WHERE Numero = ?"), { n })),
                QString());
        }
        EXPECT_FALSE(db::toBool(
            valor(QStringLiteral("SELECT Facturado FROM [Cabecera Tickets de Venta] WHERE Numero = 100001"))));
        // The link row goes too, or a later invoice numbered 2 would inherit the ticket.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Tickets en Facturas de Venta]")), 0);
        // The receipt stays, no longer invoice 2's: none of a later invoice 2.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Recibos de Clientes] WHERE Factura = 2")), 0);
        // The receipt itself is still there. It was cut loose from its invoice, not removed.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Recibos de Clientes] WHERE [Numero Recibo] = 1")), 1);
        // The history copy holds the document as it was.
        EXPECT_EQ(historicos(QStringLiteral("Eliminada")), 1);
        // All five lines of invoice 2, the two note references among them.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Historico_Lineas WHERE Numero = 2")), 5);
        EXPECT_EQ(e->texto_campo(0), QStringLiteral("1")); // the one before
        // The first one: the new first one; the last one left: an empty table.
        ventanas().answerMessage(MsgResult::Yes);
        ventanas().answerMessage(MsgResult::Yes);
        e->elimina_documento();
        // There is no document before invoice 1, so the following one is shown instead.
        EXPECT_EQ(e->texto_campo(0), QStringLiteral("3"));
        ventanas().answerMessage(MsgResult::Yes);
        ventanas().answerMessage(MsgResult::Yes);
        e->elimina_documento();
        // With the table empty, adding remains possible and deleting does not.
        EXPECT_FALSE(e->HayDocumentos());
        EXPECT_TRUE(e->boton_habilitado(QStringLiteral("añadir")));
        EXPECT_FALSE(e->boton_habilitado(QStringLiteral("eliminar")));
        // A new one on the empty table, then cancelled: empty again.
        e->nuevo_documento();
        EXPECT_TRUE(e->controles_habilitados());
        // There is no earlier document to go back to, so cancelling returns to the empty state
        // with its controls disabled.
        e->cancela_cambios();
        EXPECT_FALSE(e->controles_habilitados());
    }

    // An invoice made of a ticket (a sale at the till's invoice limit, or a
    // ticket invoiced on its own) booked no stock: the ticket did, and stays
    // the sale with its stock and its loyalty credit. Deleting the invoice
    // gives no stock back and leaves the ticket no longer invoiced; an
    // invoice of its own still gives its stock back.
    // Invoice 10 of customer 2, its receipt of 4,95 collected, deleted
    // keeping its receipts; the next invoice, of a ticket of 12,10 for
    // customer 1, takes number 10 again. Its receipts, its "Total Cobrado"
    // and "Pendiente Cobro" are its own; the kept receipt stays as it was
    // collected, of no invoice, and a delete of the new invoice leaves it.
    TEST_F(GuardarDocumento, AReceiptKeptAtADeleteIsNoLaterInvoicesOfItsNumber)
    {
        // Keeps 9 as the highest number once invoice 10 is gone, so the next invoice takes 10
        // again.
        documento(QStringLiteral("Facturas de Venta"), 9, {}, { { QStringLiteral("A"), 1, 1 } });
        documento(QStringLiteral("Facturas de Venta"), 10, fila_editor({ { "Cliente", 2 } }),
            { { QStringLiteral("A"), 1, 4.95, 0, 0 } });
        carpeta.añade_fila(QStringLiteral("Recibos de Clientes"),
            fila_editor({ { "Numero Recibo", 1 }, { "Factura", 10 }, { "Orden", 1 }, { "Cliente", 2 },
                { "Importe", 4.95 }, { "Estado", QStringLiteral("Pagado") }, { "Caja", 1 } }));
        // The invoice number is left out of the columns compared, since the delete is expected to
        // change it. The amount, state, customer and till must stay as collected.
        const QString guardado = QStringLiteral("SELECT [Importe], [Estado], [Cliente], [Caja] FROM [Recibos de "
                                                "Clientes] WHERE [Numero Recibo] = 1");
        const QStringList cobrado = test::filas_consulta(base(), guardado);
        {
            auto e = editor();
            ASSERT_TRUE(e->muestra_numero(10));
            ventanas().answerMessage(MsgResult::Yes);
            ventanas().answerMessage(MsgResult::No);
            e->elimina_documento();
            ASSERT_EQ(ventanas().messages().value(1), QStringLiteral("¿Desea eliminar también los recibos de la factura?"));
        }
        // If the header were still there, the next invoice could not take number 10 and the rest
        // of the test would prove nothing.
        ASSERT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Facturas de Venta] WHERE Numero = 10")), 0);
        EXPECT_EQ(test::filas_consulta(base(), guardado), cobrado);

        // Paid in full when sold: the amount handed over equals the 12.10 of its line. The
        // ticket's price already includes the tax, so the invoice comes to 12.10 too.
        carpeta.añade_fila(QStringLiteral("Cabecera Tickets de Venta"),
            fila_editor({ { "Numero", 100001 }, { "Fecha", QDate(2024, 3, 5) }, { "Moneda", 2 }, { "Cliente", 0 },
                { "Caja", 1 }, { "Forma de Pago", QStringLiteral("Efectivo") }, { "Entrega", 12.10 },
                { "Aplazado", false } }));
        carpeta.añade_fila(QStringLiteral("Lineas Tickets de Venta"),
            fila_editor({ { "Numero", 100001 }, { "Linea", 1 }, { "Articulo", QStringLiteral("A") },
                { "Descripcion", QStringLiteral("x") }, { "Cantidad", 1 }, { "Precio", 12.10 }, { "IVA", 21 },
                { "RE", 0 } }));
        PeticionFacturaTicket p;
        p.ticket = 100001;
        // The ticket has customer 0, so the customer of the invoice is given in the request.
        p.cliente = 1;
        const std::optional<FacturaDeTicket> r = escribe_factura_ticket(opciones_factura_ticket_tactil(), p);
        ASSERT_TRUE(r);
        ASSERT_EQ(r->factura, 10);
        const auto campo = [](const char* nombre) {
            return documentos::dime_campo_calculado(
                QStringLiteral("Cabecera Facturas de Venta"), 10, QString::fromLatin1(nombre));
        };
        // Collected is what its own receipt says the charge took.
        EXPECT_NEAR(texto_a_double(campo("Total Cobrado")), 12.10, 0.005) << campo("Total Cobrado").toStdString();
        EXPECT_NEAR(texto_a_double(campo("Pendiente Cobro")), 0.0, 0.005) << campo("Pendiente Cobro").toStdString();
        {
            auto e = editor();
            ASSERT_TRUE(e->muestra_numero(10));
            // One receipt, and not number 1: the old one must not be listed under the invoice that
            // took over its number.
            ASSERT_EQ(e->recibos().size(), 1u);
            EXPECT_NE(e->recibos()[0].numero, QStringLiteral("1"));
            EXPECT_EQ(e->totales().suma_recibos, e->totales().total);
            EXPECT_EQ(e->totales().pendiente, Currency());
            // Deleted with its receipts: the kept one stays.
            ventanas().clear();
            ventanas().answerMessage(MsgResult::Yes);
            ventanas().answerMessage(MsgResult::Yes);
            e->elimina_documento();
        }
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Facturas de Venta] WHERE Numero = 10")), 0)
            << ventanas().messages().join(u'|').toStdString();
        // Same row as before both deletes, so removing receipts by invoice number did not reach
        // it.
        EXPECT_EQ(test::filas_consulta(base(), guardado), cobrado);
    }

    TEST_F(GuardarDocumento, DeletingAnInvoiceMadeOfATicketLeavesTheSaleItsStock)
    {
        // The ticket points to invoice 1 in FacturaTicket and in VentaEnFactura. Invoice 2 below
        // has no ticket and serves as the opposite case.
        carpeta.añade_fila(QStringLiteral("Cabecera Tickets de Venta"),
            fila_editor({ { "Numero", 100001 }, { "FacturaTicket", 1 }, { "VentaEnFactura", 1 }, { "Fidelizacion", 5 },
                { "Aplazado", false } }));
        documento(QStringLiteral("Facturas de Venta"), 1, {}, { { QStringLiteral("A"), 2, 1 } });
        documento(QStringLiteral("Facturas de Venta"), 2, {}, { { QStringLiteral("A"), 3, 1 } });
        const double antes = stock(QStringLiteral("A"));
        auto e = editor();
        e->mueve_registro_anterior();
        ASSERT_EQ(e->texto_campo(0), QStringLiteral("1"));
        ventanas().answerMessage(MsgResult::Yes);
        ventanas().answerMessage(MsgResult::Yes);
        e->elimina_documento();
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Facturas de Venta] WHERE Numero = 1")), 0);
        // Treated as an ordinary invoice, deleting it would have added 2 units that the ticket did
        // sell.
        EXPECT_EQ(stock(QStringLiteral("A")), antes);
        EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT FacturaTicket FROM [Cabecera Tickets de Venta] WHERE Numero = 100001"))), 0);
        // Its sale at the limit is its ticket's again.
        EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT VentaEnFactura FROM [Cabecera Tickets de Venta] WHERE Numero = 100001"))), 0);
        // The loyalty credit belongs to the sale, which still stands, so it keeps its 5.
        EXPECT_EQ(db::toCurrency(valor(QStringLiteral("SELECT Fidelizacion FROM [Cabecera Tickets de Venta] WHERE Numero = 100001"))),
            Currency::fromInt(5));
        // Invoice 1 had none before it, so the editor has moved to 2, the next to be deleted.
        ASSERT_EQ(e->texto_campo(0), QStringLiteral("2"));
        ventanas().answerMessage(MsgResult::Yes);
        ventanas().answerMessage(MsgResult::Yes);
        e->elimina_documento();
        // No ticket points to this one, so its 3 units come back.
        EXPECT_EQ(stock(QStringLiteral("A")), antes + 3);
    }

    TEST_F(GuardarDocumento, RightsGuardAddingChangingAndDeleting)
    {
        documento(QStringLiteral("Facturas de Venta"), 1, {}, { { QStringLiteral("A"), 1, 1 } });
        carpeta.añade_usuario(QStringLiteral("Becario"), {}, {}, { QStringLiteral("C71"), QStringLiteral("C72") });
        // Set before the editor is created, so the editor works with this user's rights from the
        // start.
        estado().UsuarioActual = QStringLiteral("Becario");
        const QString sin_acceso = QStringLiteral("El usuario actual Becario no tiene acceso a esta opción.");
        auto e = editor();
        // Adding is allowed without the right to change.
        e->nuevo_documento();
        e->cambia_campo(4, QStringLiteral("1"));
        // The document has a customer and no lines typed, and it is stored: an empty grid is no
        // reason to refuse.
        ASSERT_TRUE(e->guarda_documento());
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Facturas de Venta]")), 2);
        e->cambia_campo(5, QStringLiteral("x"));
        EXPECT_FALSE(e->guarda_documento());
        // This answer is not asked for. The messages compared below hold the refusal twice and no
        // confirmation, so the right is checked before the question.
        ventanas().answerMessage(MsgResult::Yes);
        e->elimina_documento();
        EXPECT_EQ(ventanas().messages(), QStringList({ sin_acceso, sin_acceso }));
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Facturas de Venta]")), 2);
        // A user that has not been added. Here even starting a new document is refused.
        estado().UsuarioActual = QStringLiteral("Nadie");
        e->cancela_cambios();
        ventanas().clear();
        e->nuevo_documento();
        EXPECT_FALSE(e->CreandoDocumento());
    }

    TEST_F(GuardarDocumento, MovesReloadAndTheListFollowTheTable)
    {
        // The numbers have gaps, so the moves must look for the next stored number instead of
        // adding or subtracting one.
        for (int n : { 3, 5, 8 })
            documento(QStringLiteral("Notas de Venta"), n, {}, {});
        auto e = editor(QStringLiteral("Notas de Venta"));
        e->carga_lista_documentos();
        EXPECT_EQ(e->texto_campo(0), QStringLiteral("8"));
        e->mueve_registro_siguiente(); // on the last one: the same again
        EXPECT_EQ(e->texto_campo(0), QStringLiteral("8"));
        e->mueve_primer_registro();
        e->mueve_registro_anterior();
        EXPECT_EQ(e->texto_campo(0), QStringLiteral("3"));
        e->mueve_registro_siguiente();
        EXPECT_EQ(e->texto_campo(0), QStringLiteral("5"));
        // Rows count from zero: 3 is row 0 and 5 is row 1.
        EXPECT_EQ(e->fila_lista_seleccionada(), 1);
        // Deleted by another terminal: reloading shows the next one, or the first.
        auto otra = db::Database::open(carpeta.ruta(test::kEmpresa01));
        // Removes the document on screen and the one after it. With nothing left beyond 5,
        // reloading falls back to the first, 3.
        otra->execute(QStringLiteral("DELETE FROM [Cabecera Notas de Venta] WHERE Numero IN (5, 8)"));
        e->recarga_tabla();
        EXPECT_EQ(e->texto_campo(0), QStringLiteral("3"));
        // A new note joins the list, selected.
        e->nuevo_documento();
        EXPECT_EQ(e->texto_campo(0), QStringLiteral("4"));
        e->cambia_campo(4, QStringLiteral("1"));
        e->pon_nombre(4, QStringLiteral("Bar Pepe")); // as leaving the field fills it
        ASSERT_TRUE(e->guarda_documento());
        // The three rows read at the start plus the new one. It is added at the end, although its
        // number 4 is lower than the 5 and 8 still listed.
        EXPECT_EQ(e->filas_lista().size(), 4);
        // The list pads the number to six digits, and the customer is shown as code, full stop and
        // name.
        EXPECT_EQ(e->filas_lista().last().texto_numero, QStringLiteral("000004"));
        EXPECT_EQ(e->filas_lista().last().cliente, QStringLiteral("1. Bar Pepe"));
        EXPECT_EQ(e->fila_lista_seleccionada(), 3);
    }

    TEST_F(GuardarDocumento, PrintingSavesFirstAndRectifyingWaitsForTheConversion)
    {
        documento(QStringLiteral("Facturas de Venta"), 1, {}, {});
        auto e = editor();
        e->cambia_campo(5, QStringLiteral("x"));
        auto p = e->imprime_con_formato(QStringLiteral("3 - Factura"));
        ASSERT_TRUE(p.has_value());
        // The format code is the number before the dash in "3 - Factura".
        EXPECT_EQ(p->codigo_formato, 3);
        EXPECT_EQ(p->codigo_registro, QStringLiteral("1"));
        EXPECT_EQ(p->tabla, QStringLiteral("Cabecera Facturas de Venta"));
        // The note had not been saved by hand, so finding it in the file shows that printing
        // stored it first.
        EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT Observaciones FROM [Cabecera Facturas de Venta]"))),
            QStringLiteral("x"));
        // A new document whose number is taken cannot be printed.
        e->nuevo_documento();
        // A number typed by hand that is already stored. The save that comes before printing
        // fails, and with it the print.
        e->cambia_campo(0, QStringLiteral("1"));
        e->cambia_campo(4, QStringLiteral("1"));
        EXPECT_FALSE(e->imprime_con_formato(QStringLiteral("3 - Factura")).has_value());
        // This is the second message: an earlier one was already given before printing is refused.
        EXPECT_EQ(ventanas().messages().value(1),
            QStringLiteral(
                "No existe ninguna Factura de Venta activa.\nDebe guardar la Factura de Venta que se está creando."));
        e->cancela_cambios();

        // The button depends on a conversion being installed. The same editor is asked again after
        // installing one and then answers yes.
        EXPECT_FALSE(e->boton_habilitado(QStringLiteral("rectificativa")));
        QList<int> convertidos;
        documentos::instala_convierte_documento(
            [&](const QString& origen, int32_t n, const QString& destino, int32_t m, int) {
                EXPECT_EQ(origen, QStringLiteral("Facturas de Venta"));
                EXPECT_EQ(destino, QStringLiteral("Facturas Rectificativas de Venta"));
                convertidos << n << m;
            });
        EXPECT_TRUE(e->boton_habilitado(QStringLiteral("rectificativa")));
        carpeta.añade_fila(
            QStringLiteral("Cabecera Facturas Rectificativas de Venta"), fila_editor({ { "Numero", 4 } }));
        ventanas().clear();
        // 4 is taken in the table of rectifying invoices, so the request must stop before the
        // conversion.
        ventanas().answerInput(QStringLiteral("4"));
        e->crea_factura_rectificativa();
        EXPECT_EQ(ventanas().messages(),
            QStringList({ QStringLiteral("Ya existe una Factura Rectificativa con ese código.") }));
        // The user leaves the question without a number: nothing is converted.
        ventanas().answerInput(std::nullopt);
        e->crea_factura_rectificativa();
        ventanas().answerInput(QStringLiteral("5"));
        e->crea_factura_rectificativa();
        // Of the three tries just the last reached the conversion, from invoice 1 to rectifying
        // invoice 5.
        EXPECT_EQ(convertidos, QList<int>({ 1, 5 }));
    }

    // Run by ASaveKilledHalfWayLeavesTheFileAsBefore in a child process: changes
    // invoice 1 and stops for good when its writes are done but not committed.
    TEST(GuardadoDocumentoHijo, Guarda)
    {
        // The path comes through the environment from the parent test. In an ordinary run it is
        // empty and the test is skipped, since it would otherwise never finish.
        const QString ruta = qEnvironmentVariable("VQ_EDITOR_FICHERO");
        if (ruta.isEmpty())
            GTEST_SKIP() << "only as the child of ASaveKilledHalfWayLeavesTheFileAsBefore";
        test::TestEnvironment env;
        // The child has no fixture to prepare things, so it sets up the folder, the state and the
        // open database itself before creating an editor.
        setProgramFolder(QFileInfo(ruta).absolutePath());
        test::EmpresaEditor::prepara_estado();
        estado().BaseDatosEmpresa = abrir_base_datos(ruta);
        documentos::instala_historico_documentos([](int32_t, const QString&, const QString&) {
            // Qt::endl flushes the stream. Without that the marker could stay in the buffer and
            // the parent would wait for it in vain.
            QTextStream(stdout) << "ESCRITO" << Qt::endl;
            // Holds the process inside the history step, with the transaction still open, until
            // the parent kills it. Returning would let the save commit.
            for (;;)
                QThread::sleep(1);
        });
        EditorDocumento e(*perfil_documento(QStringLiteral("Facturas de Venta")));
        e.carga();
        // Both changes move stock and lines, so a partly applied save would show: A would go to 10
        // + 2 - 9 = 3 and D to 49.
        e.cambia_celda(0, ColCantidad, QStringLiteral("9"));
        e.cambia_celda(1, ColArticulo, QStringLiteral("D"));
        e.guarda_documento();
    }

    TEST_F(GuardarDocumento, ASaveKilledHalfWayLeavesTheFileAsBefore)
    {
        documento(QStringLiteral("Facturas de Venta"), 1, {},
            { { QStringLiteral("A"), 2, 1 }, { QStringLiteral("B"), 1, 1 } });
        const QString ruta = carpeta.ruta(test::kEmpresa01);
        // The parent lets go of the file before the child opens it, so its own connection cannot
        // get in the way of the child's writes.
        estado().BaseDatosEmpresa.reset();
        // Gives the test to run, the variable that carries the path, the path, and the marker at
        // which the child is to be killed.
        ASSERT_TRUE(test::mata_hijo_en_marca(
            QStringLiteral("GuardadoDocumentoHijo.*"), QStringLiteral("VQ_EDITOR_FICHERO"), ruta, "ESCRITO"));
        // Opened again after the kill, so what is read below comes from the file as the dead
        // process left it.
        estado().BaseDatosEmpresa = abrir_base_datos(ruta);
        EXPECT_EQ(stock(QStringLiteral("A")), 10);
        EXPECT_EQ(stock(QStringLiteral("D")), 50);
        EXPECT_EQ(db::toDouble(valor(QStringLiteral(
                      "SELECT Cantidad FROM [Lineas Facturas de Venta] WHERE Numero = 1 AND Linea = 1"))),
            2);
        EXPECT_EQ(db::toText(valor(QStringLiteral(
                      "SELECT Articulo FROM [Lineas Facturas de Venta] WHERE Numero = 1 AND Linea = 2"))),
            QStringLiteral("B"));
        // The file is whole and another save goes through.
        auto e = editor();
        e->cambia_celda(0, ColCantidad, QStringLiteral("3"));
        ASSERT_TRUE(e->guarda_documento());
        // The new save starts from the old quantity 2: 10 + 2 - 3 = 9.
        EXPECT_EQ(stock(QStringLiteral("A")), 9);
    }

} // namespace
} // namespace vq::editores
