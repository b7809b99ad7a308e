// Supplier orders and purchase delivery notes in the one document editor:
// wording and targets by kind, the goods receipt of a delivery note and its
// unchanged re-save, an order that changes no article, the delete's average,
// the refusals of a registered note, the totals, the line pricing, the
// unsaved-change faults, a save after a conversion and a receipt
// killed half way.

#include "core/estado.h"
#include "core/mdlglobal.h"
#include "documents/doccompras.h"
#include "documents/enlaceconversion.h"
#include "editors/editordocumento.h"
#include "editors/perfildoccompras.h"
#include "editors/registro.h"
#include "platform/settings.h"
#include "tests/editors/empresa_editor.h"
#include "tests/support/hijomatado.h"

#include <QFileInfo>
#include <QTextStream>
#include <QThread>
#include <gtest/gtest.h>

namespace vq::editores {
namespace {

    using test::fila_editor;

    // Fixture whose tests drive an EditorDocumento by field number and grid cell, as a user would,
    // and then read the company tables back with SQL. The expected values are worked out from its
    // fixed figures for article A: stock 10, average 8, margin 50 %.
    class DocCompras : public test::EmpresaEditor {
    protected:
        void SetUp() override
        {
            EmpresaEditor::SetUp();
            // With this flag on, a receipt also reprices the sale: the delivery-note test expects
            // PVP 1 to go to 13.5, which is the net purchase price 9 plus 50 %.
            estado().ActualizarPvp = true;
            carpeta.añade_fila(QStringLiteral("Proveedores"),
                fila_editor({ { "Codigo", 7 }, { "Razon Social", QStringLiteral("Mayorista") } }));
            // The receipt's article: supplier 7 in slot 2, stock 10 at 8, PVP 1 at 50 %.
            base().execute(QStringLiteral("UPDATE [Articulos] SET [Precio Medio Compra] = 8, [Proveedor 2] = 7, "
                                          "[Precio Compra Proveedor] = 1, [Precio Compra Proveedor 3] = 3, "
                                          "[Beneficio PVP 1] = 50 WHERE [Referencia] = 'A'"));
        }
        void TearDown() override
        {
            // estado() is shared by the whole process, so the flag is put back to false here;
            // otherwise it would carry over to tests that do not expect it.
            estado().ActualizarPvp = false;
            EmpresaEditor::TearDown();
        }
        // The column name goes into the SQL text, since a name cannot be a bound parameter, while
        // the reference is bound. Pass a bare column name: the brackets are added here.
        double articulo(const QString& columna, const QString& ref = QStringLiteral("A"))
        {
            return db::toDouble(valor(
                QStringLiteral("SELECT [") + columna + QStringLiteral("] FROM [Articulos] WHERE [Referencia] = ?"),
                { ref }));
        }
        // A new document of supplier 7 with one line of A: 5 at 10, 10 % off.
        std::unique_ptr<EditorDocumento> nuevo(const QString& tipo)
        {
            // The article is typed before quantity, price, discount and tax, so the typed figures
            // stand last in the row. The line nets 10 less 10 % = 9 a unit, 45 in all, and 54.45
            // with 21 % tax. The document is returned unsaved, so a test can still fill more
            // fields.
            auto e = editor(tipo);
            e->nuevo_documento();
            e->cambia_campo(1, QStringLiteral("05-03-2024"));
            e->cambia_campo(4, QStringLiteral("7"));
            e->cambia_celda(0, ColArticulo, QStringLiteral("A"));
            e->cambia_celda(0, ColCantidad, QStringLiteral("5"));
            e->cambia_celda(0, ColPrecio, QStringLiteral("10"));
            e->cambia_celda(0, ColDescuento, QStringLiteral("10"));
            e->cambia_celda(0, ColImpuesto1, QStringLiteral("21"));
            return e;
        }
        // A stored delivery note of supplier 7.
        void albaran(int numero, bool facturado, const std::vector<std::pair<double, double>>& lineas)
        {
            // Rows are written straight to the tables, so no receipt runs and the article's stock
            // and average stay as they were. A test that needs them to include the note sets them
            // itself with an UPDATE.
            carpeta.añade_fila(QStringLiteral("Cabecera Albaranes de Compra"),
                fila_editor({ { "Numero", numero }, { "Fecha", QDate(2024, 3, 1) }, { "Proveedor", 7 },
                    { "Moneda", 2 }, { "Facturado", facturado }, { "Tipo Portes", QStringLiteral("D") } }));
            int n = 0;
            for (const auto& [cantidad, precio] : lineas)
                carpeta.añade_fila(QStringLiteral("Lineas Albaranes de Compra"),
                    fila_editor({ { "Numero", numero }, { "Linea", ++n }, { "Articulo", QStringLiteral("A") },
                        { "Cantidad", cantidad }, { "Precio", precio }, { "IVA", 21 } }));
        }
        QString mensajes() { return ventanas().messages().join(u'\n'); }
    };

    TEST(PerfilDocCompras, WordingTargetsAndColumnsByKind)
    {
        test::TestEnvironment env;
        struct Caso {
            QString tipo, singular, su_numero, columna_su;
            int tema;
            QStringList destinos;
        };
        // In destinos the credit notes must stay last: the check without ModoB drops the last
        // entry of the list and expects the rest in the same order.
        const Caso casos[] = {
            { kPedidosProveedores, QStringLiteral("Pedido a Proveedores"), QStringLiteral("Su Nº Pedido:"),
                QStringLiteral("Su Pedido"), 5001,
                { kAlbaranesCompra, QStringLiteral("Facturas de Compra"), QStringLiteral("Notas de Compra") } },
            { kAlbaranesCompra, QStringLiteral("Albaran de Compra"), QStringLiteral("Su Nº Albarán:"),
                QStringLiteral("Su Albaran"), 5002,
                { QStringLiteral("Facturas de Compra"), QStringLiteral("Albaranes de Venta"),
                    QStringLiteral("Facturas de Venta"), QStringLiteral("Notas de Compra") } },
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.tipo.toStdString());
            const PerfilDocumento p = perfil_documento_compra(c.tipo);
            EXPECT_EQ(p.textos.NombreSingular, c.singular);
            EXPECT_EQ(p.PreguntaModificado,
                QStringLiteral("El ") + c.singular
                    + QStringLiteral(" actual ha sufrido modificaciones. ¿Desea guardar los cambios?"));
            EXPECT_EQ(p.campo(3)->etiqueta, c.su_numero);
            EXPECT_EQ(p.campo(3)->columna, c.columna_su);
            EXPECT_EQ(p.tema_ayuda, c.tema);
            EXPECT_EQ(p.destinos(true), c.destinos);
            EXPECT_EQ(p.destinos(false), c.destinos.mid(0, c.destinos.size() - 1)); // no notes without ModoB
            EXPECT_TRUE(p.textos.TablaRecibos.isEmpty());
            EXPECT_EQ(p.columnas[0].clave_ancho, QStringLiteral("AnchoCol0DocCompras"));
            EXPECT_EQ(p.columnas[10].clave_ancho, QStringLiteral("AnchoCol10DocCompras"));
            EXPECT_EQ(perfil_documento(c.tipo)->NombreDocumento, c.tipo);
        }
    }

    TEST_F(DocCompras, TheWarehouseColumnOnlyUnderItsSettingExactlyOne)
    {
        // The setting has to be the text "1": an empty value, "01" and "Si" leave eleven columns.
        // "1" must stay last in the list, because the rest of the test runs with the setting the
        // loop leaves behind.
        for (const char* valor_ajuste : { "", "01", "Si", "1" }) {
            SCOPED_TRACE(valor_ajuste);
            settings().save(QStringLiteral("Opciones"), QStringLiteral("almacen"), QString::fromLatin1(valor_ajuste));
            EditorDocumento e(perfil_albaranes_compra());
            EXPECT_EQ(e.perfil().columnas.size(), valor_ajuste == QByteArray("1") ? 12u : 11u);
        }
        // Under the setting the warehouse is stored with the line and shown again.
        auto e = nuevo(kAlbaranesCompra);
        // In this grid the ColPVP cell holds the warehouse, the twelfth column: the 3 typed here
        // comes back from the almacen column of the line.
        e->cambia_celda(0, ColPVP, QStringLiteral("3"));
        ASSERT_TRUE(e->guarda_documento()) << mensajes().toStdString();
        EXPECT_EQ(db::toDouble(valor(QStringLiteral("SELECT almacen FROM [Lineas Albaranes de Compra]"))), 3);
        EXPECT_EQ(e->texto_celda(0, ColPVP), QStringLiteral("3"));
        // Without it the next save writes no warehouse: the column keeps its default.
        settings().save(QStringLiteral("Opciones"), QStringLiteral("almacen"), QString());
        // A second editor loads the stored note with the setting off. Changing field 5 gives it
        // something to save, and the line's almacen goes from 3 to 0, so a save writes the line
        // anew rather than updating it in place.
        auto sin = editor(kAlbaranesCompra);
        sin->cambia_campo(5, QStringLiteral("x"));
        ASSERT_TRUE(sin->guarda_documento());
        EXPECT_EQ(db::toDouble(valor(QStringLiteral("SELECT almacen FROM [Lineas Albaranes de Compra]"))), 0);
    }

    TEST_F(DocCompras, ADeliveryNoteIsItsGoodsReceiptAndAnUnchangedResaveKeepsTheAverage)
    {
        auto e = nuevo(kAlbaranesCompra);
        ASSERT_TRUE(e->guarda_documento()) << mensajes().toStdString();
        struct Esperado {
            const char* columna;
            double valor;
        };
        // The net price is 10 less 10 % = 9. Stock is 10 + 5 = 15 and the average (10 x 8 + 5 x 9)
        // / 15 = 125 / 15, about 8.33. PVP 1 is 9 x 1.5 = 13.5. Supplier 7 sits in slot 2, so that
        // slot takes the 9 and slots 1 and 3 keep their 1 and 3.
        const Esperado tras_recepcion[] = { { "Stock", 15 }, { "Ultimo Precio Compra", 9 },
            { "Precio Compra Proveedor 2", 9 }, { "Precio Medio Compra", 125.0 / 15 }, { "PVP 1", 13.5 },
            { "Precio Compra Proveedor", 1 }, { "Precio Compra Proveedor 3", 3 } };
        for (const Esperado& x : tras_recepcion)
            EXPECT_NEAR(articulo(QString::fromLatin1(x.columna)), x.valor, 1e-3) << x.columna;
        // nuevo() does not fill this field, so D is what a new note stores by itself.
        EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT [Tipo Portes] FROM [Cabecera Albaranes de Compra]"))),
            QStringLiteral("D"));

        // Saved again without a change of its lines: stock and average stay.
        e->cambia_campo(5, QStringLiteral("revisado"));
        // The note must end up counted once. A receipt simply added a second time would give stock
        // 20 and an average of (125 + 45) / 20 = 8.5.
        ASSERT_TRUE(e->guarda_documento()) << mensajes().toStdString();
        EXPECT_NEAR(articulo(QStringLiteral("Stock")), 15, 1e-9);
        EXPECT_NEAR(articulo(QStringLiteral("Precio Medio Compra")), 125.0 / 15, 1e-3);

        // A deleted line, then saved: the line goes and its stock with it.
        e->añade_linea();
        e->cambia_celda(1, ColArticulo, QStringLiteral("D"));
        e->cambia_celda(1, ColCantidad, QStringLiteral("4"));
        ASSERT_TRUE(e->guarda_documento());
        EXPECT_EQ(stock(QStringLiteral("D")), 54);
        // Deleting a line recomputes the totals at once here, unlike the pro-forma invoice in
        // test_docventas.cpp, where they wait for the next computation.
        e->elimina_linea(1);
        EXPECT_TRUE(e->DocumentoModificado());
        EXPECT_TRUE(e->boton_habilitado(QStringLiteral("guardar")));
        EXPECT_EQ(e->texto_importe(8), QStringLiteral("54,45")); // 45 + 21 %, recomputed
        ASSERT_TRUE(e->guarda_documento());
        EXPECT_EQ(stock(QStringLiteral("D")), 50);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Lineas Albaranes de Compra]")), 1);
    }

    TEST_F(DocCompras, AnOrderChangesNoArticle)
    {
        // The order carries the same line that moves stock, average and PVP 1 in a delivery note,
        // so figures left at 10, 8 and 0 show that the kind makes the difference.
        auto e = nuevo(kPedidosProveedores);
        e->cambia_campo(3, QStringLiteral("P-1"));
        ASSERT_TRUE(e->guarda_documento()) << mensajes().toStdString();
        EXPECT_EQ(articulo(QStringLiteral("Stock")), 10);
        EXPECT_EQ(articulo(QStringLiteral("Precio Medio Compra")), 8);
        EXPECT_EQ(articulo(QStringLiteral("PVP 1")), 0);
        EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT [Su Pedido] FROM [Cabecera Pedidos a Proveedores]"))),
            QStringLiteral("P-1"));
        // The answer is queued before the call, because elimina_documento puts its question and
        // reads the answer within that one call.
        ventanas().answerMessage(MsgResult::Yes);
        e->elimina_documento();
        EXPECT_EQ(ventanas().messages().value(0),
            QStringLiteral("Confirma la eliminación  del Pedido a Proveedores\n nº 1 de fecha 05-03-2024"));
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Lineas Pedidos a Proveedores]")), 0);
        EXPECT_EQ(articulo(QStringLiteral("Stock")), 10);
        EXPECT_FALSE(e->HayDocumentos());
    }

    TEST_F(DocCompras, DeletingANoteGivesItsStockBackAndTakesItOutOfTheAverage)
    {
        // Stock 30 with the note's 10 units at 3 in it, average 4.
        albaran(1, false, { { 10, 3 } });
        base().execute(QStringLiteral(
            "UPDATE [Articulos] SET [Stock] = 30, [Precio Medio Compra] = 4, [Ultimo Precio Compra] = 3 "
            "WHERE [Referencia] = 'A'"));
        auto e = editor(kAlbaranesCompra);
        ventanas().answerMessage(MsgResult::Yes);
        e->elimina_documento();
        EXPECT_EQ(ventanas().messages().size(), 1); // the confirmation alone: no payments question
        EXPECT_EQ(articulo(QStringLiteral("Stock")), 20);
        EXPECT_NEAR(articulo(QStringLiteral("Precio Medio Compra")), 4.5, 1e-6); // ((20 + 10) x 4 - 30) / 20
        // The last purchase price is not rolled back: the delete corrects stock and average and
        // leaves the 3.
        EXPECT_EQ(articulo(QStringLiteral("Ultimo Precio Compra")), 3);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Albaranes de Compra]")), 0);

        // Stock that falls to 0 leaves the average at 0.
        albaran(2, false, { { 20, 3 } });
        // Note 2 was inserted behind the open editor, which has to reload its table before it can
        // show and delete it.
        e->recarga_tabla();
        ventanas().answerMessage(MsgResult::Yes);
        e->elimina_documento();
        // Taking 20 units from 20 leaves nothing to divide by, so the average becomes 0 instead of
        // being worked out from the remaining value.
        EXPECT_EQ(articulo(QStringLiteral("Stock")), 0);
        EXPECT_EQ(articulo(QStringLiteral("Precio Medio Compra")), 0);
    }

    TEST_F(DocCompras, ARegisteredNoteIsRefusedWhileItsBoxIsTicked)
    {
        // convierte() works through a process-wide function that this call installs; the empty
        // function at the end of the test takes it out again, so that it does not reach other
        // tests.
        instala_conversion_documentos();
        albaran(1, true, { { 5, 10 } });
        base().execute(QStringLiteral("UPDATE [Articulos] SET [Stock] = 15 WHERE [Referencia] = 'A'"));
        auto e = editor(kAlbaranesCompra);
        ASSERT_TRUE(e->facturado());

        e->cambia_campo(5, QStringLiteral("x"));
        EXPECT_FALSE(e->guarda_documento());
        e->elimina_documento();
        e->convierte(QStringLiteral("Facturas de Compra"));
        // The list is compared whole: one refusal for each of save, delete and convert, in that
        // order, and no confirmation question, so the mark is tested before the user is asked
        // anything.
        EXPECT_EQ(ventanas().messages(),
            (QStringList { QStringLiteral("Imposible modificar un albarán de compra ya registrado."),
                QStringLiteral("Imposible eliminar un albarán de compra ya registrado."),
                QStringLiteral("Imposible registrar un albarán de compra ya registrado.") }));
        EXPECT_TRUE(e->DocumentoModificado());
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Albaranes de Compra]")), 1);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Facturas de Compra]")), 0);

        // Unticked, the save goes through: its receipt runs again, stock unchanged.
        e->cambia_facturado(false);
        // The stored row is still marked at this moment, so the refusal goes by the box in the
        // editor, not by the table. The line still has its 5 units, and counting them once keeps
        // stock at 15 instead of 20.
        ASSERT_TRUE(e->guarda_documento()) << mensajes().toStdString();
        EXPECT_FALSE(db::toBool(valor(QStringLiteral("SELECT Facturado FROM [Cabecera Albaranes de Compra]"))));
        EXPECT_EQ(articulo(QStringLiteral("Stock")), 15);
        documentos::instala_convierte_documento({});
    }

    TEST_F(DocCompras, ASaveAfterAConversionKeepsTheMarkTheConversionWrote)
    {
        instala_conversion_documentos();
        albaran(1, false, { { 5, 10 } });
        auto e = editor(kAlbaranesCompra);
        // Adding: nothing to convert.
        e->nuevo_documento();
        e->convierte(QStringLiteral("Facturas de Compra"));
        EXPECT_EQ(ventanas().messages().value(0),
            QStringLiteral("No existe ningún Albaran de Compra activo. Debe de guardar el Albaran de Compra que se "
                           "está añadiendo."));
        e->cancela_cambios();
        ventanas().clear();

        ventanas().answerMessage(MsgResult::No); // "¿Desea comprobarlo ahora?"
        e->convierte(QStringLiteral("Facturas de Compra"));
        // Shown again as stored: registered, naming the invoice.
        EXPECT_TRUE(e->facturado());
        EXPECT_EQ(e->texto_campo(23), QStringLiteral("En Facturas de Compra nº 1"));
        // A later change cannot write the former mark back.
        e->cambia_campo(5, QStringLiteral("x"));
        // The editor took over the mark when it reloaded, so the save is refused. With the former
        // unticked box it would go through and store Facturado as false, and the note could be
        // converted again.
        EXPECT_FALSE(e->guarda_documento());
        EXPECT_TRUE(db::toBool(valor(QStringLiteral("SELECT Facturado FROM [Cabecera Albaranes de Compra]"))));
        EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT Documento FROM [Cabecera Albaranes de Compra]"))),
            QStringLiteral("En Facturas de Compra nº 1"));
        documentos::instala_convierte_documento({});
    }

    TEST_F(DocCompras, CancelAtTheQuestionKeepsTheEditsAndARefusedYesStopsTheCaller)
    {
        albaran(1, false, { { 5, 10 } });
        albaran(2, false, { { 1, 10 } });
        auto e = editor(kAlbaranesCompra);
        e->cambia_campo(5, QStringLiteral("x"));
        // Cancel then close: the window stays with its edits, and the next close asks again.
        ventanas().answerMessage(MsgResult::Cancel);
        EXPECT_FALSE(e->puede_cerrar());
        EXPECT_TRUE(e->DocumentoModificado());
        EXPECT_EQ(e->texto_campo(5), QStringLiteral("x"));
        // An answer serves one question, so the second close needs its own. No lets the window
        // close; the count of 2 shows that both closes asked.
        ventanas().answerMessage(MsgResult::No);
        EXPECT_TRUE(e->puede_cerrar());
        EXPECT_EQ(ventanas().messages().size(), 2);

        // Yes whose save is refused (an empty date): the move does not happen.
        auto f = editor(kAlbaranesCompra);
        f->cambia_campo(1, QString());
        ventanas().clear();
        ventanas().answerMessage(MsgResult::Yes);
        // The editor stands on note 2, so a completed move would show 1. The queued Yes answers
        // the question, which is message 0, and the save it starts is refused with message 1.
        f->mueve_primer_registro();
        EXPECT_EQ(ventanas().messages().value(1), QStringLiteral("Fecha:. Campo a rellenar obligatorio."));
        EXPECT_EQ(f->numero(), 2);
        EXPECT_TRUE(f->DocumentoModificado());
    }

    TEST_F(DocCompras, TotalsWithTheEarlyPaymentDiscount)
    {
        auto e = editor(kPedidosProveedores);
        e->nuevo_documento();
        e->cambia_celda(0, ColArticulo, QStringLiteral("A"));
        e->cambia_celda(0, ColCantidad, QStringLiteral("1"));
        e->cambia_celda(0, ColPrecio, QStringLiteral("100"));
        e->cambia_celda(0, ColImpuesto1, QStringLiteral("21"));
        // Field 20 is the discount in percent; 21 and 22 are amounts added after tax. 100 less 10
        // % is 90, its 21 % is 18.90, and 90 + 18.90 + 2 + 1 = 111.90.
        e->cambia_campo(20, QStringLiteral("10"));
        e->cambia_campo(21, QStringLiteral("2"));
        e->cambia_campo(22, QStringLiteral("1"));
        e->sale_campo(20);
        const QStringList esperado { QStringLiteral("100,00"), QStringLiteral("0,00"), QStringLiteral("10,00"),
            QStringLiteral("90,00"), QStringLiteral("90,00"), QStringLiteral("18,90"), QStringLiteral("0,00"),
            QStringLiteral("111,90") };
        for (int i = 1; i <= 8; ++i)
            EXPECT_EQ(e->texto_importe(i), esperado[i - 1]) << i;
        EXPECT_EQ(e->texto_base(0, 0), QStringLiteral("90,00"));
        EXPECT_EQ(e->texto_base(0, 2), QStringLiteral("18,90"));
    }

    TEST_F(DocCompras, ALineIsPricedForTheSupplierAndItsRegime)
    {
        // The places a price could come from hold different figures: last price 4, average 8,
        // supplier slots 1, 6 and 3. A price of 6 therefore shows that supplier 7's slot was read.
        base().execute(QStringLiteral("UPDATE [Articulos] SET [Minimo Comprar] = 12, [Ultimo Precio Compra] = 4, "
                                      "[Precio Compra Proveedor 2] = 6, [Tipo Impuesto] = 9 WHERE [Referencia] = 'A'"));
        base().execute(QStringLiteral("DELETE FROM [Tipos de Impuestos] WHERE [Codigo] = 9"));
        carpeta.añade_fila(
            QStringLiteral("Tipos de Impuestos"), fila_editor({ { "Codigo", 9 }, { "IVA", 21 }, { "Recargo", 5.2 } }));
        auto e = nuevo(kPedidosProveedores);
        struct Caso {
            QString regimen;
            double iva, re;
        };
        for (const Caso& c : { Caso { QStringLiteral("I"), 21, 0 }, Caso { QStringLiteral("R"), 21, 5.2 },
                 Caso { QStringLiteral("E"), 0, 0 } }) {
            SCOPED_TRACE(c.regimen.toStdString());
            e->ImpuestosCliente = c.regimen;
            const ArticuloLinea a = e->perfil().carga_articulo(*e, QStringLiteral("A"));
            ASSERT_TRUE(a.cargado());
            EXPECT_EQ(a.precio, Currency::fromDouble(6)); // supplier 7's slot
            EXPECT_EQ(a.coste, Currency::fromDouble(4));
            EXPECT_EQ(a.cantidad, 12); // the minimum purchase
            EXPECT_NEAR(a.iva, c.iva, 1e-6);
            EXPECT_NEAR(a.re, c.re, 1e-4);
        }
        // Below the minimum of 12 the quantity is raised and flagged as corrected: 5 gives 12 with
        // the flag, 20 passes without it.
        const auto minimo = [&](double q) { return e->perfil().cantidad_articulo(*e, QStringLiteral("A"), q); };
        EXPECT_EQ(minimo(5).cantidad, 12);
        EXPECT_TRUE(minimo(5).cantidad_corregida);
        EXPECT_FALSE(minimo(20).cantidad_corregida);
    }

    // Run by AReceiptKilledHalfWayLeavesNoteAndStockAsTheyWere in a child
    // process: changes delivery note 1 and stops for good when its writes
    // are done but not committed.
    TEST(DocComprasHijo, Recibe)
    {
        // The variable is both the switch and the path of the company file. Without it, as in an
        // ordinary run, the test skips itself, because the hook below would keep it from ending.
        const QString ruta = qEnvironmentVariable("VQ_DOCCOMPRAS_FICHERO");
        if (ruta.isEmpty())
            GTEST_SKIP() << "only as the child of AReceiptKilledHalfWayLeavesNoteAndStockAsTheyWere";
        test::TestEnvironment env;
        setProgramFolder(QFileInfo(ruta).absolutePath());
        test::EmpresaEditor::prepara_estado();
        estado().BaseDatosEmpresa = abrir_base_datos(ruta);
        EditorDocumento e(*perfil_documento(kAlbaranesCompra));
        e.carga();
        // The hook runs inside the save and does not return, so the commit is not reached.
        // Qt::endl flushes, which matters: the parent waits for this word on the output before it
        // kills the process.
        e.al_escribir = [](int32_t) {
            QTextStream(stdout) << "ESCRITO" << Qt::endl;
            for (;;)
                QThread::sleep(1);
        };
        // Had these writes been kept, stock of A would go from 12 to 19 and D from 50 to 51, with
        // two lines in the note.
        e.cambia_celda(0, ColCantidad, QStringLiteral("9"));
        e.añade_linea();
        e.cambia_celda(1, ColArticulo, QStringLiteral("D"));
        e.cambia_celda(1, ColCantidad, QStringLiteral("1"));
        e.guarda_documento();
    }

    TEST_F(DocCompras, AReceiptKilledHalfWayLeavesNoteAndStockAsTheyWere)
    {
        albaran(1, false, { { 2, 10 } });
        base().execute(QStringLiteral("UPDATE [Articulos] SET [Stock] = 12 WHERE [Referencia] = 'A'"));
        const QString ruta = carpeta.ruta(test::kEmpresa01);
        // The parent lets go of the database so that the child opens the file on its own, and
        // opens it afresh after the kill, so the checks read what is in the file.
        estado().BaseDatosEmpresa.reset();
        ASSERT_TRUE(test::mata_hijo_en_marca(
            QStringLiteral("DocComprasHijo.*"), QStringLiteral("VQ_DOCCOMPRAS_FICHERO"), ruta, "ESCRITO"));
        estado().BaseDatosEmpresa = abrir_base_datos(ruta);
        EXPECT_EQ(stock(QStringLiteral("A")), 12);
        EXPECT_EQ(stock(QStringLiteral("D")), 50);
        EXPECT_EQ(articulo(QStringLiteral("Precio Medio Compra")), 8);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Lineas Albaranes de Compra]")), 1);
        EXPECT_EQ(db::toDouble(valor(QStringLiteral("SELECT Cantidad FROM [Lineas Albaranes de Compra]"))), 2);
    }

} // namespace
} // namespace vq::editores
