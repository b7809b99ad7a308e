// Quotes, pro-forma invoices, customer orders and delivery notes in the one
// document editor: their wording and conversion targets, eleven columns with
// the shown price stored, the invoiced mark and reference, delivery-note
// stock through save, re-save, change and delete, the refusals of an
// invoiced delivery note, and a delivery note's save killed half way.

#include "core/estado.h"
#include "core/mdlglobal.h"
#include "documents/historicodocumentos.h"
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

    const QStringList kCuatroTipos { kPresupuestosVenta, kFacturasProForma, kPedidosClientes, kAlbaranesVenta };

    TEST(PerfilDocVentas, WordingTargetsAndColumnsByKind)
    {
        struct Caso {
            QString tipo, singular;
            QStringList destinos;
            QString convertir;
            int sentido_stock;
        };
        const QString pp = QStringLiteral("Pedidos a Proveedores");
        // Each kind offers the later steps of the sale, from quote over pro-forma, order and
        // delivery note to invoice, and supplier orders besides, except the delivery note, which
        // can just be invoiced. Credit notes are not listed here: the loop expects them at the end
        // when destinos is asked with true.
        const Caso casos[] = {
            { kPresupuestosVenta, QStringLiteral("Presupuesto de Venta"),
                { pp, kFacturasProForma, kPedidosClientes, kAlbaranesVenta, kFacturasVenta },
                QStringLiteral("Convertir"), 0 },
            { kFacturasProForma, QStringLiteral("Factura ProForma"),
                { pp, kPedidosClientes, kAlbaranesVenta, kFacturasVenta }, QStringLiteral("Convertir"), 0 },
            { kPedidosClientes, QStringLiteral("Pedido de Clientes"), { pp, kAlbaranesVenta, kFacturasVenta },
                QStringLiteral("Convertir"), 0 },
            { kAlbaranesVenta, QStringLiteral("Albaran de Venta"), { kFacturasVenta }, QStringLiteral("Facturar"), -1 },
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.tipo.toStdString());
            const PerfilDocumento* p = perfil_documento(c.tipo);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->textos.TablaCabecera, QStringLiteral("Cabecera ") + c.tipo);
            EXPECT_EQ(p->tabla_lineas, QStringLiteral("Lineas ") + c.tipo);
            EXPECT_EQ(p->textos.NombreSingular, c.singular);
            EXPECT_EQ(p->PreguntaModificado,
                QStringLiteral("El ") + c.singular
                    + QStringLiteral(" actual ha sufrido modificaciones. ¿Desea guardar los cambios?"));
            EXPECT_EQ(p->PreguntaGuardar,
                QStringLiteral("¿Guardar los datos del ") + c.singular + QStringLiteral(" actual?"));
            EXPECT_EQ(p->texto_sin_guardar,
                QStringLiteral("No existe ningun ") + c.singular + QStringLiteral(" activa.\nDebe de guardar la ")
                    + c.singular + QStringLiteral(" que se está creando."));
            EXPECT_EQ(p->destinos(false), c.destinos);
            EXPECT_EQ(p->destinos(true), c.destinos + QStringList { kNotasVenta });
            EXPECT_EQ(p->texto_convertir, c.convertir);
            // -1 means that the document takes its units out of stock. The kind that moves stock
            // is also the one that refuses changes once invoiced, so the next check is derived
            // from the same figure.
            EXPECT_EQ(p->sentido_stock, c.sentido_stock);
            EXPECT_EQ(p->refusa_facturado, c.sentido_stock != 0);
            EXPECT_EQ(p->nombre_ayuda, QStringLiteral("frmDocVentas"));
            EXPECT_TRUE(p->textos.TablaRecibos.isEmpty());
            EXPECT_FALSE(p->rectificativa);
            EXPECT_FALSE(p->cierre_caja);
            EXPECT_TRUE(p->con_facturado);
            EXPECT_TRUE(p->pestaña_utiles);
            EXPECT_EQ(p->titulos_pestañas.value(3), QStringLiteral("&4. Utiles"));
            EXPECT_EQ(p->origen_coste, QStringLiteral("Precio Medio Compra"));
            ASSERT_EQ(p->columnas.size(), 11u);
            EXPECT_EQ(p->columnas[0].clave_ancho, QStringLiteral("AnchoCol0DocVentas"));
            EXPECT_EQ(p->columnas[10].clave_ancho, QStringLiteral("AnchoCol10DocVentas"));
            // Names the column whose shown, rounded figure is stored as the price;
            // InvoicedMarkReferenceAndShownPriceAreStored shows the effect, with 1.23456 stored as
            // 1.23.
            EXPECT_EQ(p->columna_precio_guardado, int(ColPrecio));
            ASSERT_NE(p->campo(23), nullptr);
            EXPECT_EQ(p->campo(23)->columna, QStringLiteral("Documento"));
        }
        // A kind outside the four: its own wording and nothing to convert into.
        const PerfilDocumento otro = perfil_documento_venta(QStringLiteral("Albaranes de Compra"));
        EXPECT_TRUE(otro.destinos(true).isEmpty());
        EXPECT_EQ(otro.textos.NombreSingular, QStringLiteral("Albaran de Compra"));
        // The invoice keeps its own.
        const PerfilDocumento* f = perfil_documento(kFacturasVenta);
        EXPECT_TRUE(f->destinos(true).isEmpty());
        EXPECT_EQ(f->columnas.size(), 12u);
        EXPECT_EQ(f->nombre_ayuda, QStringLiteral("frmFacVentas"));
    }

    // Fixture that types documents row by row and compares the stock of all the articles in play
    // at once, so that a movement in the wrong article shows as well as a missing one.
    class DocVentas : public test::EmpresaEditor {
    protected:
        // Fills the last row and then adds a blank one, so calls can follow one another without a
        // row number. The document is left with a trailing blank row, which the save must not
        // count as a line. Size and colour are typed just for an article that is given them.
        static void teclea_linea(EditorDocumento& e, const QString& articulo, const QString& cantidad,
            const QString& talla = {}, const QString& color = {})
        {
            const int f = e.num_lineas() - 1;
            e.cambia_celda(f, ColArticulo, articulo);
            e.cambia_celda(f, ColCantidad, cantidad);
            e.cambia_celda(f, ColPrecio, QStringLiteral("2"));
            e.cambia_celda(f, ColImpuesto1, QStringLiteral("21"));
            if (!talla.isEmpty()) {
                e.cambia_celda(f, ColTalla, talla);
                e.cambia_celda(f, ColColor, color);
            }
            e.añade_linea();
        }
        // A new document of the kind with lines of A (2), B (1), C (1) and T M/Rojo (3).
        void nuevo(EditorDocumento& e)
        {
            // Field 4 is the customer. Later steps rely on the row order: row 0 is A and row 3 is
            // T. The articles cover different ways to move stock: plain, not updated, with
            // components, and by size and colour.
            e.nuevo_documento();
            e.cambia_campo(4, QStringLiteral("1"));
            teclea_linea(e, QStringLiteral("A"), QStringLiteral("2"));
            teclea_linea(e, QStringLiteral("B"), QStringLiteral("1"));
            teclea_linea(e, QStringLiteral("C"), QStringLiteral("1"));
            teclea_linea(e, QStringLiteral("T"), QStringLiteral("3"), QStringLiteral("M"), QStringLiteral("Rojo"));
        }
        // The members stand in the order in which stocks() fills them and the tests write them, so
        // a new member goes at the same place in all of them. The defaulted comparison is exact,
        // which suits the whole quantities used here. talla1 is the size-and-colour row of T.
        struct Stocks {
            double a, b, c, d, t, talla1;
            bool operator==(const Stocks&) const = default;
        };
        Stocks stocks()
        {
            return { stock(QStringLiteral("A")), stock(QStringLiteral("B")), stock(QStringLiteral("C")),
                stock(QStringLiteral("D")), stock(QStringLiteral("T")), talla(1) };
        }
        // Counts by kind and action, not by document number, so the result grows with the saves of
        // a kind: one Creada, then one Modificacion for each later save.
        int historicos(const QString& tipo, const QString& accion)
        {
            return cuenta(
                QStringLiteral("SELECT COUNT(*) FROM Historico_Cabecera WHERE TipoDocumento = ? AND accion = ?"),
                { tipo, accion });
        }
    };

    // Only delivery notes move stock: taken at the first save, moved by the
    // difference at each later one, given back at delete.
    TEST_F(DocVentas, OnlyDeliveryNotesMoveStockThroughSaveChangeAndDelete)
    {
        const Stocks inicial = stocks();
        ASSERT_EQ(inicial, (Stocks { 10, 10, 10, 50, 20, 5 }));
        for (const QString& tipo : kCuatroTipos) {
            SCOPED_TRACE(tipo.toStdString());
            const bool albaran = tipo == kAlbaranesVenta;
            auto e = editor(tipo);
            nuevo(*e);
            ASSERT_TRUE(e->guarda_documento());
            EXPECT_EQ(historicos(tipo, QStringLiteral("Creada")), 1);
            // The grid's trailing blank row is no line.
            EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Lineas ") + tipo + QStringLiteral("]")), 4);
            // A: -2; B never ("No Actualizar Stock"); C itself -1 and its
            // components A -1, D -2; T -3 and its size-and-colour row -3.
            const Stocks tras_alta = albaran ? Stocks { 7, 10, 9, 48, 17, 2 } : inicial;
            // A ends at 7 because two lines take from it: 10 - 2 for its own and - 1 as a
            // component of C.
            EXPECT_EQ(stocks(), tras_alta);
            if (albaran)
                EXPECT_TRUE(db::toBool(valor(QStringLiteral("SELECT ventaLocal FROM Articulos WHERE Referencia='A'"))));

            // Saved again unchanged in substance: stock as it was.
            e->cambia_campo(5, QStringLiteral("otra vez"));
            // A save that took the units again would leave A at 4 and T at 14.
            ASSERT_TRUE(e->guarda_documento());
            EXPECT_EQ(stocks(), tras_alta);
            // A from 2 to 5 and T dropped.
            e->cambia_celda(0, ColCantidad, QStringLiteral("5"));
            e->elimina_linea(3);
            ASSERT_TRUE(e->guarda_documento());
            EXPECT_EQ(historicos(tipo, QStringLiteral("Modificacion")), 2);
            EXPECT_EQ(stocks(), (albaran ? Stocks { 4, 10, 9, 48, 20, 5 } : inicial));

            ventanas().answerMessage(MsgResult::Yes);
            e->elimina_documento();
            EXPECT_EQ(historicos(tipo, QStringLiteral("Eliminada")), 1);
            EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Lineas ") + tipo + QStringLiteral("]")), 0);
            // The delete gives back 5 + 1 to A, 1 to C and 2 to D. Being at the starting figures
            // again also matters for the loop: the next kind works on the same database.
            EXPECT_EQ(stocks(), inicial);
            EXPECT_FALSE(e->HayDocumentos());
        }
    }

    TEST_F(DocVentas, InvoicedMarkReferenceAndShownPriceAreStored)
    {
        for (const QString& tipo : kCuatroTipos) {
            SCOPED_TRACE(tipo.toStdString());
            auto e = editor(tipo);
            e->nuevo_documento();
            e->cambia_campo(4, QStringLiteral("1"));
            e->cambia_campo(23, QStringLiteral("F-77"));
            e->cambia_facturado(true);
            LineaEditor l;
            l.articulo = QStringLiteral("A");
            l.cantidad = 1;
            // The line is put in whole, so its price has more decimals than the grid shows. The
            // cell reads 1,23 and the table must hold that 1.23, not the longer figure.
            l.precio = Currency::fromDouble(1.23456);
            e->pon_linea(0, l);
            EXPECT_EQ(e->texto_celda(0, ColPrecio), QStringLiteral("1,23"));
            // Delivery notes pass here too, although they refuse changes once invoiced: the
            // refusal does not reach a new document saved for the first time with the mark on.
            ASSERT_TRUE(e->guarda_documento());
            const QString cab = QStringLiteral("[Cabecera ") + tipo + QStringLiteral("]");
            EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT Documento FROM ") + cab)), QStringLiteral("F-77"));
            EXPECT_TRUE(db::toBool(valor(QStringLiteral("SELECT Facturado FROM ") + cab)));
            EXPECT_DOUBLE_EQ(
                db::toDouble(valor(QStringLiteral("SELECT Precio FROM [Lineas ") + tipo + QStringLiteral("]"))), 1.23);
            EXPECT_TRUE(e->facturado());
            EXPECT_EQ(e->texto_campo(23), QStringLiteral("F-77"));
        }
    }

    TEST_F(DocVentas, AnInvoicedDeliveryNoteIsNeitherChangedNorDeleted)
    {
        documento(kAlbaranesVenta, 1, fila_editor({ { "Facturado", true }, { "Documento", QStringLiteral("F-1") } }),
            { { QStringLiteral("A"), 2, 1 } });
        documento(kPedidosClientes, 1, fila_editor({ { "Facturado", true } }), { { QStringLiteral("A"), 2, 1 } });
        auto e = editor(kAlbaranesVenta);
        ASSERT_TRUE(e->facturado());
        e->cambia_celda(0, ColCantidad, QStringLiteral("5"));
        EXPECT_FALSE(e->guarda_documento());
        EXPECT_EQ(
            ventanas().messages(), QStringList { QStringLiteral("Imposible modificar un albarán ya facturado.") });
        EXPECT_TRUE(e->DocumentoModificado());
        // Discards the refused edit, so that the delete is tried on the note as stored. Clearing
        // the messages leaves the second list with the delete's refusal alone, which shows that no
        // confirmation was asked.
        e->cancela_cambios();
        ventanas().clear();
        e->elimina_documento();
        EXPECT_EQ(ventanas().messages(), QStringList { QStringLiteral("Imposible eliminar un albarán ya facturado.") });
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Albaranes de Venta]")), 1);
        EXPECT_EQ(stock(QStringLiteral("A")), 10);
        // With the box cleared the note may be changed again.
        e->cambia_facturado(false);
        e->cambia_celda(0, ColCantidad, QStringLiteral("5"));
        ASSERT_TRUE(e->guarda_documento());
        EXPECT_FALSE(db::toBool(valor(QStringLiteral("SELECT Facturado FROM [Cabecera Albaranes de Venta]"))));
        // The line goes from 2 to 5, so the save takes the difference of 3 from 10, not the full
        // 5.
        EXPECT_EQ(stock(QStringLiteral("A")), 7);

        // An invoiced order is no delivery note: it may be changed.
        auto p = editor(kPedidosClientes);
        p->cambia_celda(0, ColCantidad, QStringLiteral("5"));
        EXPECT_TRUE(p->guarda_documento());
    }

    // A deleted line is a change, but the totals wait for the next
    // computation; a typed price is stored as shown.
    TEST_F(DocVentas, ADeletedLineLeavesTheTotalsUntilTheNextComputation)
    {
        // Net 2 x 10 + 1 x 5 = 25. It stays 25 after A is deleted, though the remaining line is
        // worth 5.
        documento(kFacturasProForma, 1, {}, { { QStringLiteral("A"), 2, 10 }, { QStringLiteral("D"), 1, 5 } });
        auto e = editor(kFacturasProForma);
        EXPECT_EQ(e->totales().neto, Currency::fromDouble(25));
        e->elimina_linea(0);
        EXPECT_TRUE(e->DocumentoModificado());
        EXPECT_EQ(e->totales().neto, Currency::fromDouble(25));
        // After the deletion row 0 is D's line. Typing its price brings on the computation, which
        // now leaves A out: 1 x 4.57, from the rounded price and not the typed 4.567.
        e->cambia_celda(0, ColPrecio, QStringLiteral("4,567"));
        EXPECT_EQ(e->texto_celda(0, ColPrecio), QStringLiteral("4,57"));
        EXPECT_EQ(e->totales().neto, Currency::fromDouble(4.57));
        ASSERT_TRUE(e->guarda_documento());
        EXPECT_DOUBLE_EQ(db::toDouble(valor(QStringLiteral("SELECT Precio FROM [Lineas Facturas ProForma]"))), 4.57);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Lineas Facturas ProForma]")), 1);
    }

    TEST_F(DocVentas, MessagesNameTheKind)
    {
        documento(kPresupuestosVenta, 1, {}, {});
        auto e = editor(kPresupuestosVenta);
        e->nuevo_documento();
        e->cambia_campo(0, QStringLiteral("1")); // taken
        e->cambia_campo(4, QStringLiteral("1"));
        ventanas().clear();
        // Number 1 is already in use, so the new quote cannot be stored under it, and without a
        // stored document nothing is printed: the result is empty. The text checked next is the
        // second message shown.
        EXPECT_FALSE(e->imprime_con_formato(QStringLiteral("1 - Presupuesto")).has_value());
        EXPECT_EQ(ventanas().messages().value(1),
            QStringLiteral("No existe ningun Presupuesto de Venta activa.\nDebe de guardar la Presupuesto de Venta "
                           "que se está creando."));
        e->cancela_cambios();

        // Made by hand instead of through editor(), because the number to look for has to be set
        // before carga() runs. Quote 9 does not exist, and the messages are cleared after loading,
        // so the notice comes from activa().
        auto b = std::make_unique<EditorDocumento>(*perfil_documento(kPresupuestosVenta));
        b->CodigoBusqueda = QStringLiteral("9");
        b->carga();
        ventanas().clear();
        b->activa();
        EXPECT_EQ(ventanas().messages(),
            QStringList { QStringLiteral("No se encontró el Presupuesto de Venta con número 9") });
        // The unsaved-change question, Cancel keeping the edits.
        b->cambia_campo(5, QStringLiteral("x"));
        ventanas().clear();
        ventanas().answerMessage(MsgResult::Cancel);
        // Cancel makes it return true with the edit still pending, so a true result does not mean
        // that the document was saved.
        EXPECT_TRUE(b->pregunta_guardar_factura());
        EXPECT_EQ(ventanas().messages(),
            QStringList { QStringLiteral(
                "El Presupuesto de Venta actual ha sufrido modificaciones. ¿Desea guardar los cambios?") });
        EXPECT_TRUE(b->DocumentoModificado());
        EXPECT_EQ(b->texto_campo(5), QStringLiteral("x"));
    }

    // Run by ADeliveryNoteSaveKilledHalfWayLeavesStockAndLines in a child
    // process: changes delivery note 1 and stops for good when its writes
    // are done but not committed.
    TEST(DocVentasHijo, Guarda)
    {
        // Holds the path of the company file when the parent test starts this one; in an ordinary
        // run it is empty and the test skips, since the save below does not return.
        const QString ruta = qEnvironmentVariable("VQ_DOCVENTAS_FICHERO");
        if (ruta.isEmpty())
            GTEST_SKIP() << "only as the child of ADeliveryNoteSaveKilledHalfWayLeavesStockAndLines";
        test::TestEnvironment env;
        setProgramFolder(QFileInfo(ruta).absolutePath());
        test::EmpresaEditor::prepara_estado();
        estado().BaseDatosEmpresa = abrir_base_datos(ruta);
        // The history function is the stopping point here: the save calls it after its writes, and
        // as it does not return the commit is not reached. It has to be installed before the save,
        // and the flushed word is the sign the parent waits for.
        documentos::instala_historico_documentos([](int32_t, const QString&, const QString&) {
            QTextStream(stdout) << "ESCRITO" << Qt::endl;
            for (;;)
                QThread::sleep(1);
        });
        EditorDocumento e(*perfil_documento(kAlbaranesVenta));
        e.carga();
        e.cambia_celda(0, ColCantidad, QStringLiteral("9"));
        e.cambia_celda(1, ColArticulo, QStringLiteral("D"));
        e.guarda_documento();
    }

    TEST_F(DocVentas, ADeliveryNoteSaveKilledHalfWayLeavesStockAndLines)
    {
        documento(kAlbaranesVenta, 1, {}, { { QStringLiteral("A"), 2, 1 }, { QStringLiteral("B"), 1, 1 } });
        // The note's stock as its first save left it.
        base().execute(QStringLiteral("UPDATE Articulos SET Stock = 8 WHERE Referencia = 'A'"));
        const QString ruta = carpeta.ruta(test::kEmpresa01);
        // The connection is dropped so that the child opens the file on its own, and opened again
        // after the kill, so that the checks read the file and nothing held in memory.
        estado().BaseDatosEmpresa.reset();
        ASSERT_TRUE(test::mata_hijo_en_marca(
            QStringLiteral("DocVentasHijo.*"), QStringLiteral("VQ_DOCVENTAS_FICHERO"), ruta, "ESCRITO"));
        estado().BaseDatosEmpresa = abrir_base_datos(ruta);
        EXPECT_EQ(stock(QStringLiteral("A")), 8);
        EXPECT_EQ(stock(QStringLiteral("D")), 50);
        EXPECT_EQ(db::toDouble(valor(QStringLiteral(
                      "SELECT Cantidad FROM [Lineas Albaranes de Venta] WHERE Numero = 1 AND Linea = 1"))),
            2);
        EXPECT_EQ(db::toText(valor(QStringLiteral(
                      "SELECT Articulo FROM [Lineas Albaranes de Venta] WHERE Numero = 1 AND Linea = 2"))),
            QStringLiteral("B"));
        // The note must still be usable after the kill: going from 2 to 3 units takes one more
        // from 8, hence 7.
        auto e = editor(kAlbaranesVenta);
        e->cambia_celda(0, ColCantidad, QStringLiteral("3"));
        ASSERT_TRUE(e->guarda_documento());
        EXPECT_EQ(stock(QStringLiteral("A")), 7);
    }

} // namespace
} // namespace vq::editores
