// The editor's tools tab: converting the shown document with its refusals,
// re-pricing the lines by tariff, the carriage combo's first change, and the
// rectifying invoice made from the invoice editor through the installed
// conversion.
#include "documents/enlaceconversion.h"
#include "editors/editordocumento.h"
#include "editors/registro.h"
#include "tests/editors/empresa_editor.h"

#include <gtest/gtest.h>

namespace vq::editores {
namespace {

    using test::fila_editor;

    // Each test stores its documents in the fixture's company, opens an editor on them, queues the
    // dialog answers, calls one tool and then checks the messages, the editor's state and the
    // tables. Answers have to be queued before the call, because the checks on the next lines
    // expect the tool to have finished.
    class HerramientasEditor : public test::EmpresaEditor {
    protected:
        void SetUp() override
        {
            // The base fixture is set up first; the conversion is then installed for every test
            // here, since both convierte and the rectifying invoice go through it.
            EmpresaEditor::SetUp();
            instala_conversion_documentos();
        }
        QString texto(const QString& sql) { return db::toText(valor(sql)); }
    };

    // One delivery note goes through three conversions in a row: accepted into an invoice, refused
    // into a second one, accepted into a note. Each step relies on the state left by the one
    // before.
    TEST_F(HerramientasEditor, ConvertsTheStoredDeliveryNoteAndShowsItMarked)
    {
        documento(kAlbaranesVenta, 1, {}, { { QStringLiteral("A"), 2, 10 } });
        auto e = editor(kAlbaranesVenta);
        // Stops the test here if the installation in SetUp did not reach the editor, as nothing
        // below could then hold.
        ASSERT_TRUE(e->conversion_disponible());
        ventanas().answerMessage(MsgResult::No); // "¿Desea comprobarlo ahora?"
        e->convierte(kFacturasVenta);
        // The whole list is compared, so an extra message would fail the test as well as a wrong
        // text.
        EXPECT_EQ(ventanas().messages(),
            QStringList { QStringLiteral("Proceso terminado con éxito.\nSe ha generado la Facturas de Venta con "
                                         "número 1.\n¿Desea comprobarlo ahora?") });
        // The line read back carries ALBARA1, not the article A of the delivery note: the invoice
        // holds a line that refers to its source document.
        EXPECT_EQ(texto(QStringLiteral("SELECT Articulo FROM [Lineas Facturas de Venta] WHERE Numero=1")),
            QStringLiteral("ALBARA1"));
        // Shown again as stored: invoiced, with its mark.
        EXPECT_TRUE(e->facturado());
        EXPECT_EQ(e->texto_campo(23), QStringLiteral("En Facturas de Venta nº 1"));

        // Invoiced already: refused into an invoice.
        ventanas().clear();
        e->convierte(kFacturasVenta);
        EXPECT_EQ(ventanas().messages(), QStringList { QStringLiteral("Imposible facturar un albarán ya facturado.") });
        // Still the invoice from the first call; the refusal left no second header behind.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Facturas de Venta]")), 1);
        // ...but not into a note.
        ventanas().answerMessage(MsgResult::No);
        e->convierte(kNotasVenta);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Notas de Venta]")), 1);
        // Neither the invoice nor the note took the 2 units again. An order turned into a delivery
        // note does take them, and leaves 8 in the next test.
        EXPECT_EQ(stock(QStringLiteral("A")), 10);
    }

    // Covers a new document never stored, which is refused outright, and a stored one with pending
    // edits, where the user's answer decides.
    TEST_F(HerramientasEditor, UnsavedDocumentsAreNotConverted)
    {
        documento(kPedidosClientes, 1, {}, { { QStringLiteral("A"), 2, 10 } });
        auto e = editor(kPedidosClientes);
        e->nuevo_documento();
        ventanas().clear();
        e->convierte(kAlbaranesVenta);
        e->aplica_tarifa(QStringLiteral("2"));
        const QString aviso = QStringLiteral("No existe ningún Pedido de Clientes activo. Debe de guardar el Pedido de "
                                             "Clientes que se está añadiendo.");
        // The same text twice, once from convierte and once from aplica_tarifa: both tools refuse
        // a document that is not stored yet.
        EXPECT_EQ(ventanas().messages(), (QStringList { aviso, aviso }));
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Albaranes de Venta]")), 0);

        // A stored order with edits: the unsaved-change question first; No
        // drops them and the stored order is converted.
        e->cancela_cambios();
        e->cambia_celda(0, ColCantidad, QStringLiteral("7"));
        ventanas().clear();
        // Answers are used in the order the questions appear, so the one about saving must be
        // queued first.
        ventanas().answerMessage(MsgResult::No); // save the changes?
        ventanas().answerMessage(MsgResult::No); // open it now?
        e->convierte(kAlbaranesVenta);
        ASSERT_EQ(ventanas().messages().size(), 2);
        EXPECT_EQ(ventanas().messages().front(),
            QStringLiteral("El Pedido de Clientes actual ha sufrido modificaciones. ¿Desea guardar los cambios?"));
        // 2 is the stored quantity; the 7 typed in the grid was dropped. Stock confirms it: 10 - 2
        // = 8, where converting the edit would have left 3.
        EXPECT_EQ(db::toDouble(valor(QStringLiteral("SELECT Cantidad FROM [Lineas Albaranes de Venta]"))), 2);
        EXPECT_EQ(stock(QStringLiteral("A")), 8);
        EXPECT_FALSE(e->DocumentoModificado());
        // Cancel leaves the edits and converts nothing.
        e->cambia_celda(0, ColCantidad, QStringLiteral("7"));
        ventanas().answerMessage(MsgResult::Cancel);
        e->convierte(kAlbaranesVenta);
        // The one counted is the delivery note from the previous conversion.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Albaranes de Venta]")), 1);
        EXPECT_TRUE(e->DocumentoModificado());
    }

    TEST_F(HerramientasEditor, TariffRepricesTheLinesOfArticlesOnly)
    {
        base().execute(QStringLiteral("UPDATE Articulos SET [PVP 3]=1.234 WHERE Referencia='A'"));
        documento(
            kPresupuestosVenta, 1, {}, { { QStringLiteral("A"), 2, 10, 0, 0 }, { QStringLiteral("ZZ"), 1, 5, 0, 0 } });
        auto e = editor(kPresupuestosVenta);
        // Puts the current cell on the second row, away from the line that gets repriced, so the
        // checks at the end can tell whether the tool leaves the position as it found it.
        e->fila_actual = 1;
        e->columna_actual = 5;
        ventanas().clear();
        // An empty tariff and 0 are both refused before any line is touched, hence the two equal
        // messages ahead of the success one.
        e->aplica_tarifa(QString());
        e->aplica_tarifa(QStringLiteral("0"));
        EXPECT_FALSE(e->DocumentoModificado());
        e->aplica_tarifa(QStringLiteral("3"));
        EXPECT_EQ(ventanas().messages(),
            (QStringList { QStringLiteral("La tarifa ha de estar entre 1 y 9."),
                QStringLiteral("La tarifa ha de estar entre 1 y 9."), QStringLiteral("Tarifa actualizada.") }));
        // The tariff price 1.234 is rounded to two decimals before it enters the line. ZZ matches
        // no article and keeps its 5, so the total is 2 x 1.23 + 5 = 7.46.
        EXPECT_EQ(e->linea(0).precio.toString(), QStringLiteral("1.23"));
        EXPECT_EQ(e->linea(1).precio.toString(), QStringLiteral("5"));
        EXPECT_EQ(e->totales().total.toString(), QStringLiteral("7.46"));
        EXPECT_TRUE(e->DocumentoModificado());
        EXPECT_TRUE(e->boton_habilitado(QStringLiteral("guardar")));
        // Field 0 is locked while there are pending changes; the carriage test expects the same.
        EXPECT_FALSE(e->campo_habilitado(0));
        EXPECT_EQ(e->fila_actual, 1);
        EXPECT_EQ(e->columna_actual, 5);

        // No line of an article: nothing changes, nothing said.
        documento(kPresupuestosVenta, 2, {}, { { QStringLiteral("ZZ"), 1, 5, 0, 0 } });
        auto f = editor(kPresupuestosVenta);
        // Document 1 exists too, so the editor is moved explicitly to number 2, whose only line is
        // ZZ.
        f->muestra_numero(2);
        ventanas().clear();
        f->aplica_tarifa(QStringLiteral("3"));
        EXPECT_TRUE(ventanas().messages().isEmpty());
        EXPECT_FALSE(f->DocumentoModificado());
    }

    TEST_F(HerramientasEditor, CarriageChoiceOffersSaveAndCancel)
    {
        documento(kPresupuestosVenta, 1, {}, { { QStringLiteral("A"), 1, 1 } });
        auto e = editor(kPresupuestosVenta);
        // Checked beforehand so that the enabled button below can only come from the carriage
        // change.
        ASSERT_FALSE(e->boton_habilitado(QStringLiteral("guardar")));
        e->cambia_tipo_portes(1);
        EXPECT_TRUE(e->DocumentoModificado());
        EXPECT_TRUE(e->boton_habilitado(QStringLiteral("guardar")));
        EXPECT_TRUE(e->boton_habilitado(QStringLiteral("cancelar")));
        EXPECT_FALSE(e->campo_habilitado(0));
    }

    TEST_F(HerramientasEditor, RectifyingInvoiceFromTheInvoiceEditor)
    {
        // A single payment at 0 days for 100 percent, so the invoice amount falls on one receipt.
        // The document below refers to this row by its code 9.
        carpeta.añade_fila(QStringLiteral("Formas de Pago"),
            fila_editor({ { "Codigo", 9 }, { "Nombre", QStringLiteral("Contado") }, { "Numero Pagos", 1 },
                { "Dias Pago 1", 0 }, { "Porcentaje Pago 1", 100 } }));
        documento(kFacturasVenta, 1, fila_editor({ { "Forma de Pago", 9 } }), { { QStringLiteral("A"), 2, 10, 0, 0 } });
        auto e = editor(kFacturasVenta);
        ASSERT_TRUE(e->boton_habilitado(QStringLiteral("rectificativa")));
        // The number typed for the rectifying invoice; the queries below look it up as Numero 8
        // and its receipt as Factura 8.
        ventanas().answerInput(QStringLiteral("8"));
        ventanas().answerMessage(MsgResult::No);
        e->crea_factura_rectificativa();
        EXPECT_EQ(
            texto(QStringLiteral("SELECT Articulo FROM [Lineas Facturas Rectificativas de Venta] WHERE Numero=8")),
            QStringLiteral("A"));
        EXPECT_EQ(stock(QStringLiteral("A")), 8);
        EXPECT_TRUE(
            db::toBool(valor(QStringLiteral("SELECT Rectificativa FROM [Recibos de Clientes] WHERE Factura=8"))));
        // The full amount in one receipt: 2 x 10 = 20.
        EXPECT_EQ(db::toCurrency(valor(QStringLiteral("SELECT Importe FROM [Recibos de Clientes] WHERE Factura=8")))
                      .toString(),
            QStringLiteral("20"));
    }

} // namespace
} // namespace vq::editores
