// Rectifying purchase invoices in the document editor: a new one stored with
// its amounts as typed, its marked payments and no article moved; its notes
// shown under their headings in either reference form; the delete that frees
// the notes and takes only its own payments; the change refused for its
// delivery notes; the schedule of an unusable payment method; a save killed
// before its commit.

#include "core/estado.h"
#include "documents/compras.h"
#include "editors/editordocumento.h"
#include "editors/perfilcompra.h"
#include "platform/settings.h"
#include "tests/editors/empresa_editor.h"

#include <gtest/gtest.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace vq::editores {
namespace {

    using test::fila_editor;

    // The fixture stores a supplier, a three-part payment method and article A, and the tests then
    // drive the purchase document editor over that database. Most tests type into fields and cells
    // by index, save or delete, and compare the editor's totals, payments and messages with what
    // the tables hold. Invoices and delivery notes that must already exist are written straight
    // into the tables, so they have to be in place before the editor is opened. The last test
    // leaves the editor out and calls the storing function in a child process that dies midway.
    class RectificativasCompra : public test::EmpresaEditor {
    protected:
        // The base SetUp has to run first: the UPDATE below only reaches an article A that is
        // already stored, and on no row it would change nothing without a word.
        void SetUp() override
        {
            EmpresaEditor::SetUp();
            estado().ActualizarPvp = true;
            // The first test looks for this 4 in the [Caja] of every payment it saves.
            estado().CajaPagos = 4;
            // All purchase prices start at 2, a figure no test types or stores as a line price
            // (they use 3, 4, 5 and 10), so a price copied from a line to the article would show.
            base().execute(QStringLiteral("UPDATE [Articulos] SET [Precio Medio Compra] = 2, "
                                          "[Ultimo Precio Compra] = 2, [Proveedor 1] = 5, "
                                          "[Precio Compra Proveedor] = 2 WHERE [Referencia] = 'A'"));
            // Payment day 15 moves the due dates off the plain 0, 30 and 60 days, and the bank is
            // expected again on each saved payment.
            carpeta.añade_fila(QStringLiteral("Proveedores"),
                fila_editor({ { "Codigo", 5 }, { "Razon Social", QStringLiteral("Mayorista") }, { "Dia Pago 1", 15 },
                    { "Banco", QStringLiteral("Caja Sur") } }));
            // The shares add up to exactly 100, but rounding each one to cents need not add up to
            // the total, which the first test relies on.
            carpeta.añade_fila(QStringLiteral("Formas de Pago"),
                fila_editor({ { "Codigo", 2 }, { "Nombre", QStringLiteral("Tres pagos") }, { "Numero Pagos", 3 },
                    { "Dias Pago 1", 0 }, { "Dias Pago 2", 30 }, { "Dias Pago 3", 60 },
                    { "Porcentaje Pago 1", 33.33 }, { "Porcentaje Pago 2", 33.33 },
                    { "Porcentaje Pago 3", 33.34 } }));
        }
        // Each call gives a fresh editor. Tests read lines and payments from it without any
        // further load, so store the rows first.
        std::unique_ptr<EditorDocumento> rectificativa() { return editor(kFacturasRectificativasCompra); }
        // The column name is joined into the text because a query parameter can stand for a value,
        // not for a column. The brackets let names with spaces through.
        double articulo(const QString& columna)
        {
            return db::toDouble(valor(
                QStringLiteral("SELECT [") + columna + QStringLiteral("] FROM [Articulos] WHERE [Referencia] = 'A'")));
        }
        // A stored rectifying invoice of supplier 5 whose lines are given by [Linea].
        void guardada(int numero, const std::vector<std::pair<int, QString>>& lineas)
        {
            // Only the header and lines are written. A test that needs payments, or the delivery
            // notes its lines name, must add them itself.
            carpeta.añade_fila(QStringLiteral("Cabecera Facturas Rectificativas de Compra"),
                fila_editor({ { "Numero", numero }, { "Fecha", QDate(2024, 3, 5) }, { "Proveedor", 5 },
                    { "Moneda", 2 }, { "Forma de Pago", 2 } }));
            // Every line gets -1 x 4 at 21 %, also one whose article is a note reference such as
            // ALBARAN16. An empty list leaves a header alone.
            for (const auto& [linea, articulo] : lineas)
                carpeta.añade_fila(QStringLiteral("Lineas Facturas Rectificativas de Compra"),
                    fila_editor({ { "Numero", numero }, { "Linea", linea }, { "Articulo", articulo },
                        { "Descripcion", QStringLiteral("Abono") }, { "Cantidad", -1 }, { "Precio", 4 },
                        { "IVA", 21 } }));
        }
        // A delivery note of supplier 5, invoiced, with one line of 2 x 10.
        void albaran(int numero)
        {
            // The note is stored as already invoiced and with its document text filled in, so that
            // a delete has something to undo. The text says invoice 1 whatever the note's number.
            carpeta.añade_fila(QStringLiteral("Cabecera Albaranes de Compra"),
                fila_editor({ { "Numero", numero }, { "Fecha", QDate(2024, 3, 1) }, { "Proveedor", 5 },
                    { "Moneda", 2 }, { "Facturado", true },
                    { "Documento", QStringLiteral("En Factura nº 1") } }));
            carpeta.añade_fila(QStringLiteral("Lineas Albaranes de Compra"),
                fila_editor({ { "Numero", numero }, { "Linea", 1 }, { "Articulo", QStringLiteral("A") },
                    { "Descripcion", QStringLiteral("Café") }, { "Cantidad", 2 }, { "Precio", 10 }, { "IVA", 21 } }));
        }
        // The filter goes in as it is after WHERE, so it cannot be empty; pass 1 = 1 to count
        // every payment.
        int pagos(const QString& filtro)
        {
            return cuenta(QStringLiteral("SELECT COUNT(*) FROM [Pagos a Proveedores] WHERE ") + filtro);
        }
    };

    // The article is read before and after the save, so any stock or price movement shows. The
    // same editor then saves a second time, which covers the change of a stored document as well
    // as the new one.
    TEST_F(RectificativasCompra, ANewOneKeepsItsSignedAmountsAndMarkedPaymentsAndMovesNoArticle)
    {
        // A purchase invoice of the same number already has a payment.
        carpeta.añade_fila(QStringLiteral("Pagos a Proveedores"),
            fila_editor({ { "Numero Pago", 50 }, { "Factura", 1 }, { "Rectificativa", false }, { "Importe", 99 } }));
        // Read before the editor exists. The values are compared exactly later, which holds
        // because an untouched column gives back the same number.
        std::vector<std::pair<QString, double>> articulo_antes;
        for (const char* c : { "Stock", "Ultimo Precio Compra", "Precio Medio Compra", "Precio Compra Proveedor", "PVP 1" })
            articulo_antes.emplace_back(QString::fromUtf8(c), articulo(QString::fromUtf8(c)));
        auto e = rectificativa();
        EXPECT_EQ(e->titulo(), kFacturasRectificativasCompra);
        EXPECT_EQ(e->textos().NombreSingular, QStringLiteral("Factura Rectificativas de Compra"));
        e->nuevo_documento();
        EXPECT_EQ(e->texto_campo(0), QStringLiteral("1")); // its own sequence
        // Fields go by index: 1 is the date, 3 the supplier's own invoice number, 4 the supplier
        // and 8 the payment method.
        e->cambia_campo(1, QStringLiteral("05-03-2024"));
        e->cambia_campo(4, QStringLiteral("5"));
        e->cambia_campo(3, QStringLiteral("R-9"));
        e->cambia_campo(8, QStringLiteral("2"));
        // The article goes in first and quantity, price and tax are typed after it, so the total
        // rests on typed values and not on anything the article may bring.
        e->cambia_celda(0, ColArticulo, QStringLiteral("A"));
        e->cambia_celda(0, ColCantidad, QStringLiteral("-10"));
        e->cambia_celda(0, ColPrecio, QStringLiteral("5"));
        e->cambia_celda(0, ColImpuesto1, QStringLiteral("21"));
        // -50 plus 21 %: -60,50 in three payments, the last one taking the cent
        // the shares leave; due dates on the supplier's day 15.
        EXPECT_EQ(e->texto_importe(8), QStringLiteral("-60,50"));
        // This must stop the test on failure, as the loop below indexes three payments.
        ASSERT_EQ(e->recibos().size(), 3u);
        // 33,33 % of 60,50 rounds to 20,16. The last share alone would be 20,17, but 60,50 less
        // twice 20,16 is 20,18. The plain dates 5 March, 4 April and 4 May each move on to the
        // 15th.
        const std::pair<QDate, double> plazos[]
            = { { QDate(2024, 3, 15), -20.16 }, { QDate(2024, 4, 15), -20.16 }, { QDate(2024, 5, 15), -20.18 } };
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(e->recibos()[i].vencimiento, plazos[i].first) << i;
            EXPECT_EQ(e->recibos()[i].importe, Currency::fromDouble(plazos[i].second)) << i;
        }
        ASSERT_TRUE(e->guarda_documento()) << ventanas().messages().join(u'\n').toStdString();

        for (const auto& [columna, antes] : articulo_antes)
            EXPECT_EQ(articulo(columna), antes) << columna.toStdString();
        EXPECT_EQ(valor(QStringLiteral("SELECT [Cantidad] FROM [Lineas Facturas Rectificativas de Compra]")).toDouble(),
            -10);
        EXPECT_EQ(valor(QStringLiteral("SELECT [Su Factura] FROM [Cabecera Facturas Rectificativas de Compra]"))
                      .toString(),
            QStringLiteral("R-9"));
        // One query checks every column at once: a payment with a wrong till, bank, flag or
        // description drops out of the count of 3.
        EXPECT_EQ(pagos(QStringLiteral("[Factura] = 1 AND [Rectificativa] = True AND [Caja] = 4 AND [Banco] = "
                                       "'Caja Sur' AND [Descripcion] = 'Pago Factura nº 1 del 05-03-2024'")),
            3);
        // The flag keeps the 99 of payment 50 out of the sum.
        EXPECT_EQ(valor(QStringLiteral("SELECT SUM([Importe]) FROM [Pagos a Proveedores] WHERE [Rectificativa] = True"))
                      .toDouble(),
            -60.5);
        // Shown again with its own payments only, not the invoice's of the same number.
        ASSERT_EQ(e->recibos().size(), 3u);
        for (const ReciboEditor& r : e->recibos())
            EXPECT_NE(r.numero, QStringLiteral("50"));

        // A change rewrites the lines and leaves the payments as stored.
        e->cambia_celda(0, ColCantidad, QStringLiteral("-4"));
        ASSERT_TRUE(e->guarda_documento()) << ventanas().messages().join(u'\n').toStdString();
        EXPECT_EQ(articulo(QStringLiteral("Stock")), 10);
        // The new total would be -4 x 5 plus 21 %, -24,20, yet no payments are added or replaced
        // in number. Only the count is checked here, not the amounts.
        EXPECT_EQ(pagos(QStringLiteral("[Rectificativa] = True")), 3);
        EXPECT_EQ(valor(QStringLiteral("SELECT [Cantidad] FROM [Lineas Facturas Rectificativas de Compra]")).toDouble(),
            -4);
    }

    // Three stored lines become five rows, because each note reference opens into a heading and
    // the lines of that note.
    TEST_F(RectificativasCompra, ItsNotesAreShownUnderTheirHeadingsInEitherFormAndAGapClosesUp)
    {
        albaran(15);
        albaran(16);
        // Lines 1 and 2 name the notes in both stored forms; line 7 lies
        // beyond the rows built and comes next.
        guardada(1, { { 1, QStringLiteral("ALBARA15") }, { 2, QStringLiteral("ALBARAN16") }, { 7, QStringLiteral("A") } });
        // 44 is close to the invoice total but not equal to it, so a payment worked out afresh
        // could not pass for the stored one.
        carpeta.añade_fila(QStringLiteral("Pagos a Proveedores"),
            fila_editor({ { "Numero Pago", 70 }, { "Factura", 1 }, { "Rectificativa", true }, { "Importe", 44 },
                { "Vencimiento", QDate(2024, 9, 1) } }));
        auto e = rectificativa();
        ASSERT_EQ(e->num_lineas(), 5);
        const std::pair<LineaEditor::Tipo, const char*> filas[] = {
            { LineaEditor::Tipo::Albaran, "Albarán nº 15 del 01-03-2024" },
            { LineaEditor::Tipo::LineaAlbaran, "Café" },
            { LineaEditor::Tipo::Albaran, "Albarán nº 16 del 01-03-2024" },
            { LineaEditor::Tipo::LineaAlbaran, "Café" },
            { LineaEditor::Tipo::Normal, "Abono" },
        };
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(e->linea(i).tipo, filas[i].first) << i;
            EXPECT_EQ(e->linea(i).descripcion, QString::fromUtf8(filas[i].second)) << i;
        }
        EXPECT_TRUE(e->linea(2).negrita());
        // 2 x 10 twice, less 4, plus 21 %.
        EXPECT_EQ(e->texto_importe(8), QStringLiteral("43,56"));
        // The stored payment, not the proposed three.
        ASSERT_EQ(e->recibos().size(), 1u);
        EXPECT_EQ(e->recibos()[0].importe, Currency::fromDouble(44));
    }

    // Both cases work on the same database, one after the other, and the checks after the loop
    // look at what the two deletes left together.
    TEST_F(RectificativasCompra, TheDeleteFreesBothNoteFormsAndTakesOnlyItsOwnPayments)
    {
        albaran(15);
        albaran(16);
        albaran(5); // "ALBARA15" is note 15, never note 5
        guardada(1, { { 1, QStringLiteral("ALBARA15") }, { 2, QStringLiteral("ALBARAN16") }, { 3, QStringLiteral("A") } });
        guardada(2, {});
        carpeta.añade_filas(QStringLiteral("Pagos a Proveedores"),
            { fila_editor({ { "Numero Pago", 1 }, { "Factura", 1 }, { "Rectificativa", true }, { "Importe", -5 } }),
                fila_editor({ { "Numero Pago", 2 }, { "Factura", 1 }, { "Rectificativa", false }, { "Importe", 9 } }),
                fila_editor({ { "Numero Pago", 3 }, { "Factura", 2 }, { "Rectificativa", true }, { "Importe", -1 } }) });
        // The answer given to the question about payments, and how many payments of all invoices
        // remain after it.
        struct Caso {
            const char* nombre;
            MsgResult pagos;
            int quedan;
        };
        // The order matters. Invoice 2 goes first and keeps its payment, so 3 remain; then invoice
        // 1 goes with payment 1, so 2 remain. The other way round the first count would already be
        // 2.
        for (const Caso& c : { Caso { "payments kept", MsgResult::No, 3 }, Caso { "payments deleted", MsgResult::Yes, 2 } }) {
            SCOPED_TRACE(c.nombre);
            auto e = rectificativa();
            ASSERT_TRUE(e->muestra_numero(c.pagos == MsgResult::No ? 2 : 1));
            // Clearing here makes the question about payments message 1, after the delete
            // confirmation at 0.
            ventanas().clear();
            // Answers are used in the order they are queued: the first confirms the delete, the
            // second decides on the payments.
            ventanas().answerMessage(MsgResult::Yes);
            ventanas().answerMessage(c.pagos);
            e->elimina_documento();
            EXPECT_EQ(ventanas().messages().value(1),
                QStringLiteral("¿Desea eliminar también los pagos de la factura?"));
            EXPECT_EQ(pagos(QStringLiteral("1 = 1")), c.quedan);
        }
        // The purchase invoice's payment of the same number stays.
        EXPECT_EQ(pagos(QStringLiteral("[Numero Pago] = 2")), 1);
        // Notes 15 and 16, one for each form of the reference. Both the mark and the document text
        // have to be reset to count.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Albaranes de Compra] WHERE [Facturado] = False "
                                        "AND [Documento] = ''")),
            2);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Albaranes de Compra] WHERE [Numero] = 5 AND "
                                        "[Facturado] = True")),
            1);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Lineas Facturas Rectificativas de Compra]")), 0);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Facturas Rectificativas de Compra]")), 0);
        EXPECT_EQ(articulo(QStringLiteral("Stock")), 10);
        EXPECT_EQ(articulo(QStringLiteral("Ultimo Precio Compra")), 2);
    }

    // The refused save still writes the supplier's number, the carrier and the carriage type,
    // while the notes text in field 5 stays out. The same editor then saves again with the setting
    // that allows the change.
    TEST_F(RectificativasCompra, AChangeRefusedForItsNotesStoresOnlyThePaymentData)
    {
        albaran(15);
        guardada(1, { { 1, QStringLiteral("ALBARAN15") } });
        auto e = rectificativa();
        e->cambia_campo(3, QStringLiteral("R-1"));
        e->cambia_campo(5, QStringLiteral("no se guarda"));
        e->cambia_campo(19, QStringLiteral("Seur"));
        // Option 1 is stored as the letter P, checked below.
        e->cambia_tipo_portes(1);
        EXPECT_FALSE(e->guarda_documento());
        EXPECT_EQ(ventanas().messages().value(0),
            QStringLiteral("Imposible modificar una factura hecha a partir de albaranes."));
        // The editor still counts as modified, because field 5 has not reached the table.
        EXPECT_TRUE(e->DocumentoModificado());
        auto c = base().openCursor(QStringLiteral("SELECT [Su Factura], [Transportista], [Tipo Portes], [Observaciones] "
                                                  "FROM [Cabecera Facturas Rectificativas de Compra]"));
        EXPECT_EQ(c->text(0), QStringLiteral("R-1"));
        EXPECT_EQ(c->text(1), QStringLiteral("Seur"));
        EXPECT_EQ(c->text(2), QStringLiteral("P"));
        EXPECT_EQ(c->text(3), QString());
        // Its own write is not taken for another terminal's change.
        settings().save(QStringLiteral("Opciones"), QStringLiteral("ModificarFacturasAlbaranes"), QStringLiteral("Si"));
        ventanas().clear();
        ASSERT_TRUE(e->guarda_documento()) << ventanas().messages().join(u'\n').toStdString();
        EXPECT_EQ(valor(QStringLiteral("SELECT [Observaciones] FROM [Cabecera Facturas Rectificativas de Compra]"))
                      .toString(),
            QStringLiteral("no se guarda"));
    }

    // True from the question means the close must stop, false that it may go on.
    TEST_F(RectificativasCompra, CancelAtTheQuestionKeepsTheChangesAndAskesAgain)
    {
        guardada(1, { { 1, QStringLiteral("A") } });
        auto e = rectificativa();
        e->cambia_campo(5, QStringLiteral("pendiente"));
        ventanas().answerMessage(MsgResult::Cancel);
        EXPECT_TRUE(e->pregunta_guardar_factura());
        EXPECT_TRUE(e->DocumentoModificado());
        EXPECT_EQ(e->texto_campo(5), QStringLiteral("pendiente"));
        EXPECT_EQ(ventanas().messages().value(0),
            QStringLiteral("La Factura Rectificativas de Compra actual ha sufrido modificaciones. ¿Desea guardar los "
                           "cambios?"));
        // The next close asks again; No drops the change.
        ventanas().answerMessage(MsgResult::No);
        EXPECT_FALSE(e->pregunta_guardar_factura());
        // The messages were not cleared in between, so 2 means one question for each call.
        EXPECT_EQ(ventanas().messages().size(), 2);
    }

    TEST_F(RectificativasCompra, APaymentMethodTheScheduleCannotFollowIsSaidSo)
    {
        // Method 3 goes one past the limit of 12. Method 4 has both percentages but no days for
        // its second payment, so the gap is the days.
        carpeta.añade_filas(QStringLiteral("Formas de Pago"),
            { fila_editor({ { "Codigo", 3 }, { "Nombre", QStringLiteral("Trece") }, { "Numero Pagos", 13 } }),
                fila_editor({ { "Codigo", 4 }, { "Nombre", QStringLiteral("Hueco") }, { "Numero Pagos", 2 },
                    { "Dias Pago 1", 0 }, { "Porcentaje Pago 1", 50 }, { "Porcentaje Pago 2", 50 } }) });
        const std::pair<const char*, const char*> casos[] = {
            { "3", "La forma de pago 3 tiene 13 plazos; el máximo es 12." },
            { "4", "La forma de pago 4 no tiene los días o el porcentaje del plazo 2." },
        };
        // Each case starts from method 2, so that a whole schedule of three exists before the
        // unusable method is chosen.
        for (const auto& [forma, mensaje] : casos) {
            SCOPED_TRACE(forma);
            auto e = rectificativa();
            e->nuevo_documento();
            e->cambia_campo(1, QStringLiteral("05-03-2024"));
            e->cambia_campo(4, QStringLiteral("5"));
            e->cambia_campo(8, QStringLiteral("2"));
            e->cambia_celda(0, ColArticulo, QStringLiteral("A"));
            e->cambia_celda(0, ColCantidad, QStringLiteral("1"));
            e->cambia_celda(0, ColPrecio, QStringLiteral("3"));
            ASSERT_EQ(e->recibos().size(), 3u);
            ventanas().clear();
            e->cambia_campo(8, QString::fromUtf8(forma));
            // All messages are joined before the search, so the warning may come from the change
            // of method or from this new price.
            e->cambia_celda(0, ColPrecio, QStringLiteral("4"));
            EXPECT_TRUE(ventanas().messages().join(u'\n').contains(QString::fromUtf8(mensaje)))
                << ventanas().messages().join(u'\n').toStdString();
            // Method 4 would give two payments and method 3 thirteen, so 3 can only be the earlier
            // schedule.
            EXPECT_EQ(e->recibos().size(), 3u); // the last whole schedule, not a part of one
        }
    }

    // SIGKILL cannot be caught, so no destructor or rollback runs in the child. Whatever is absent
    // afterwards is absent because it was never committed.
    TEST_F(RectificativasCompra, ASaveKilledBeforeItsCommitLeavesNothing)
    {
        const QString ruta = carpeta.ruta(test::kEmpresa01);
        estado().BaseDatosEmpresa.reset(); // nothing of ours open across the fork
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child opens its own connection and must never return into the test runner, or the
        // remaining tests would run twice.
        if (pid == 0) {
            estado().BaseDatosEmpresa = db::Database::open(ruta);
            documentos::DocumentoCompra d;
            d.tipo = documentos::kFacturasRectificativasDeCompra;
            d.numero = 1;
            d.fecha = QDate(2024, 3, 5);
            d.proveedor = 5;
            d.lineas.resize(3);
            // The last argument is a callback that kills the process from inside the save. If it
            // were never called, the child would leave through _exit(0) and the signal check in
            // the parent would fail.
            documentos::guarda_documento_compra(
                d, true, std::vector<documentos::PagoCompra>(2), [] { ::raise(SIGKILL); });
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        // The parent closed its database before the fork, so it has to be opened again before the
        // counts.
        carpeta.abre();
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Facturas Rectificativas de Compra]")), 0);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Lineas Facturas Rectificativas de Compra]")), 0);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Pagos a Proveedores]")), 0);
    }

} // namespace
} // namespace vq::editores
