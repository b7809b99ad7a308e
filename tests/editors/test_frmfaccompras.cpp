// The purchase invoice and note window: the supplier's header and pages by
// kind, the eleven line columns, and a line typed for a supplier priced from
// his slot and saved with its payment.
#include "core/consultas.h"
#include "core/estado.h"
#include "editors/editordocumento.h"
#include "editors/frmfacventas.h"
#include "editors/registro.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "pos/registro.h"
#include "tests/editors/empresa_editor.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QAction>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <string>
#include <utility>

using namespace vq;
using editores::frmFacVentas;

namespace {

// The rows are linked so that values can be followed from one table to the next: supplier 5 pays
// by method 7, and article "5" has supplier 5 in its first slot. No invoice is stored, so a window
// opens on an empty file unless the test adds one. Tests that need uneven payments or stored
// documents add their own rows before opening the window.
class VentanaFacCompras : public ::testing::Test {
protected:
    void SetUp() override
    {
        carpeta.añade_usuario(QStringLiteral("ANA"), QStringLiteral("Ana"), {},
            { QStringLiteral("C81"), QStringLiteral("C82"), QStringLiteral("C83"), QStringLiteral("C84") });
        carpeta.abre();
        test::EmpresaEditor::prepara_estado(); // euros, two decimals
        estado().UsuarioActual = QStringLiteral("ANA");
        pos::registra_modulo();
        editores::registra_modulo();
        // Method 7, added next, makes a single payment of 100 per cent at 30 days.
        carpeta.añade_fila(QStringLiteral("Proveedores"),
            { { QStringLiteral("Codigo"), 5 }, { QStringLiteral("Razon Social"), QStringLiteral("Mayorista") },
                { QStringLiteral("Forma de Pago"), 7 } });
        carpeta.añade_fila(QStringLiteral("Formas de Pago"),
            { { QStringLiteral("Codigo"), 7 }, { QStringLiteral("Nombre"), QStringLiteral("30 días") },
                { QStringLiteral("Numero Pagos"), 1 }, { QStringLiteral("Dias Pago 1"), 30 },
                { QStringLiteral("Porcentaje Pago 1"), 100 } });
        // The two prices differ on purpose of the checks: 0.70 is the last purchase price and 0.80
        // the price in the supplier's slot, so a line shows which one it took. The minimum of 6
        // and the box of 12 also differ, which keeps a quantity from matching by chance.
        carpeta.añade_fila(QStringLiteral("Articulos"),
            { { QStringLiteral("Referencia"), QStringLiteral("5") },
                { QStringLiteral("Descripcion"), QStringLiteral("Café en grano") },
                { QStringLiteral("Ultimo Precio Compra"), 0.70 }, { QStringLiteral("Proveedor 1"), 5 },
                { QStringLiteral("Precio Compra Proveedor"), 0.80 }, { QStringLiteral("Minimo Comprar"), 6 },
                { QStringLiteral("Unidades Bulto"), 12 } });
    }
    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so the database held by the global state
        // is released while its folder still exists.
        estado().BaseDatosEmpresa.reset();
        cierra_base_usuarios();
    }

    // Opens frmFacCompras only; tests that need another registered window build it themselves. The
    // kind is set before show, and the window must be active on return because the tests send it
    // keys and move the focus.
    std::unique_ptr<frmFacVentas> abre(const QString& tipo)
    {
        std::unique_ptr<frmFacVentas> f(static_cast<frmFacVentas*>(crea_formulario(QStringLiteral("frmFacCompras"))));
        pon_entrada(f.get(), EntradaVentana::NombreDocumento, tipo);
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        EXPECT_TRUE(f->cargado());
        return f;
    }

    // Has to stay above carpeta, which is built from it.
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
};

} // namespace

TEST_F(VentanaFacCompras, EachKindWithTheSuppliersHeaderAndPages)
{
    const std::pair<const char*, const char*> casos[]
        = { { "Facturas de Compra", "Su Nº Factura:" }, { "Notas de Compra", "Su Nº Nota:" } };
    // Each window is destroyed at the end of its turn, so the second kind opens in a window of its
    // own and inherits nothing from the first.
    for (const auto& [tipo, su_numero] : casos) {
        SCOPED_TRACE(tipo);
        auto f = abre(QString::fromUtf8(tipo));
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(tipo));
        EXPECT_EQ(f->etiCampo[4]->text(), QStringLiteral("Proveedor:"));
        EXPECT_EQ(f->etiCampo[83]->text(), QString::fromUtf8(su_numero));
        EXPECT_EQ(f->bdCampo[3]->maxLength(), 25);
        ASSERT_EQ(f->tabFichero->count(), 2);
        EXPECT_EQ(f->tabFichero->tabText(0), QStringLiteral("&1. Datos Comerciales"));
        EXPECT_EQ(f->tabFichero->tabText(1), QStringLiteral("&2. Pagos"));
        // columnCount also counts hidden columns, so the visible ones are added up one by one.
        int visibles = 0;
        for (int c = 0; c < f->gridArticulos->columnCount(); ++c)
            visibles += f->gridArticulos->isColumnHidden(c) ? 0 : 1;
        EXPECT_EQ(visibles, 11);
        // The list of documents follows the header: its column 3 carries the same wording, invoice
        // or note, as the label in slot 83.
        EXPECT_EQ(f->lvLista->headerItem()->text(2), QStringLiteral("Proveedor"));
        EXPECT_EQ(f->lvLista->headerItem()->text(3), QString::fromUtf8(su_numero));
        // An empty file: only add, help and leave.
        EXPECT_TRUE(f->accion(QStringLiteral("añadir"))->isEnabled());
        EXPECT_FALSE(f->accion(QStringLiteral("eliminar"))->isEnabled());
    }
}

TEST_F(VentanaFacCompras, ALineTypedForTheSupplierIsPricedFromHisSlotAndSaved)
{
    auto f = abre(QStringLiteral("Facturas de Compra"));
    // The window and this editor work on the same document: keys go in through f, and the results
    // are read from l.
    editores::EditorDocumento& l = *f->logica();
    l.nuevo_documento();
    ASSERT_TRUE(l.CreandoDocumento());
    f->bdCampo[4]->setFocus();
    QTest::keyClicks(f->bdCampo[4], QStringLiteral("5"));
    // Leaving the supplier box is what makes the typed code count; the name and the payment method
    // are checked only after the focus has moved.
    f->txtObservaciones->setFocus();
    EXPECT_EQ(f->etiNombre[4]->text(), QStringLiteral("Mayorista"));
    EXPECT_EQ(l.texto_campo(8), QStringLiteral("7")); // the supplier's payment method

    f->gridArticulos->setFocus();
    f->gridArticulos->setCurrentCell(0, 0);
    // The digit is sent to the grid, which passes it to the cell editor txtEdit; Return therefore
    // goes to txtEdit. The "5" is the article's reference, not the supplier's code.
    QTest::keyClick(f->gridArticulos, Qt::Key_5);
    QTest::keyClick(f->txtEdit, Qt::Key_Return);
    EXPECT_EQ(l.linea(0).descripcion, QStringLiteral("Café en grano"));
    EXPECT_EQ(l.linea(0).precio, Currency::fromDouble(0.80)); // slot 1, not the last price
    // The cost still comes from the last purchase price, although the line is priced at 0.80.
    EXPECT_EQ(l.linea(0).coste, Currency::fromDouble(0.70));
    EXPECT_DOUBLE_EQ(l.linea(0).cantidad, 6); // the minimum purchase
    // A quantity under the minimum goes back to it.
    QTest::keyClick(f->gridArticulos, Qt::Key_2);
    // No cell is selected before the 2 is typed: confirming the article has already moved the grid
    // on to the quantity. As 2 is below the minimum of 6, the line ends with 6 again.
    QTest::keyClick(f->txtEdit, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(l.linea(0).cantidad, 6);
    // F4 on the quantity: boxes of 12; a text that is no number is asked again.
    f->gridArticulos->setCurrentCell(0, 6);
    EXPECT_FALSE(f->timerBuscar[10]->isActive()); // no tariff on a purchase price
    f->gridArticulos->setCurrentCell(0, 5);
    // The timers follow the current cell: 14 runs on the quantity, column 5, while 10 stayed idle
    // on the price, column 6.
    EXPECT_TRUE(f->timerBuscar[14]->isActive());
    // Both answers are queued before F4, since the question is asked while the key is being
    // handled. "tres" is refused with the message checked below and the question comes back; "3"
    // gives 3 x 12 = 36.
    env.windows().answerInput(QStringLiteral("tres"));
    env.windows().answerInput(QStringLiteral("3"));
    QTest::keyClick(f->gridArticulos, Qt::Key_F4);
    // value(0) yields an empty text when there was no message, so the check fails cleanly instead
    // of reading past the end of the list.
    EXPECT_EQ(env.windows().messages().value(0), QStringLiteral("Solo se permiten valores numéricos"));
    ASSERT_TRUE(f->txtEdit->isVisible());
    // The product as plain digits, in the cell and in its editor, until confirmed.
    EXPECT_EQ(f->txtEdit->text(), QStringLiteral("36"));
    EXPECT_EQ(f->gridArticulos->item(0, 5)->text(), QStringLiteral("36"));
    // Return confirms the product: the line takes 36 and the cell changes from plain "36" to
    // "36,00" with two decimals.
    QTest::keyClick(f->txtEdit, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(l.linea(0).cantidad, 36);
    EXPECT_EQ(f->gridArticulos->item(0, 5)->text(), QStringLiteral("36,00"));

    // The messages shown so far are printed on failure, since they may say why the save was
    // refused.
    ASSERT_TRUE(l.guarda_documento()) << env.windows().messages().join(u'\n').toStdString();
    // The invoice table was empty, so the saved document is number 1, and its payment is looked up
    // by that number and supplier 5.
    auto c = estado().BaseDatosEmpresa->openCursor(
        QStringLiteral("SELECT COUNT(*) FROM [Pagos a Proveedores] WHERE Factura = 1 AND Proveedor = 5"));
    EXPECT_GE(c->number(0), 1);
}

TEST_F(VentanaFacCompras, ExpensesAndCarriageKeepTheDocumentCurrencysCents)
{
    // A euro company: new documents are in euros (currency 2), two decimals.
    const std::pair<const char*, const char*> casos[] = { { "frmFacCompras", "Facturas de Compra" },
        { "frmFacComprasRec", "Facturas Rectificativas de Compra" }, { "frmFacCompras", "Notas de Compra" } };
    // The window name and the kind travel together: invoices and notes share frmFacCompras, while
    // rectifying invoices have a window of their own.
    for (const auto& [ventana, tipo] : casos) {
        SCOPED_TRACE(tipo);
        std::unique_ptr<frmFacVentas> f(static_cast<frmFacVentas*>(crea_formulario(QString::fromUtf8(ventana))));
        pon_entrada(f.get(), EntradaVentana::NombreDocumento, QString::fromUtf8(tipo));
        f->show();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        editores::EditorDocumento& l = *f->logica();
        l.nuevo_documento();
        // The amounts are typed with a decimal comma. The first has one decimal and the second
        // none, so both ways of filling up to two decimals are seen: "12,5" becomes "12,50" and
        // "3" becomes "3,00".
        for (const auto& [slot, tecleado, queda] :
            { std::tuple { 21, "12,5", "12,50" }, std::tuple { 22, "3", "3,00" } }) {
            f->bdCampo[slot]->setFocus();
            QTest::keyClicks(f->bdCampo[slot], QString::fromUtf8(tecleado));
            // The box is rewritten when it loses the focus, so its text is read only after this.
            f->txtObservaciones->setFocus();
            EXPECT_EQ(f->bdCampo[slot]->text(), QString::fromUtf8(queda)) << slot;
        }
        // 12,50 + 3,00 = 15,50: the two boxes are added together, and the sum keeps both decimals.
        EXPECT_EQ(f->etiImportes[8]->text(), QStringLiteral("15,50"));
        f->close();
    }
}

TEST_F(VentanaFacCompras, TheLabelsButtonStandsDisabledWithItsTipAndHint)
{
    // The hint names the kind of document, so each case brings its own text; the caption and the
    // tip are the same in all three.
    const std::tuple<const char*, const char*, const char*> casos[] = {
        { "frmFacCompras", "Facturas de Compra", "Imprime etiquetas del Factura de Compra actual." },
        { "frmFacComprasRec", "Facturas Rectificativas de Compra",
            "Imprime etiquetas del Factura Rectificativas de Compra actual." },
        { "frmDocCompras", "Albaranes de Compra", "Imprime etiquetas del Albaran de Compra actual." },
    };
    for (const auto& [ventana, tipo, pista] : casos) {
        SCOPED_TRACE(tipo);
        std::unique_ptr<frmFacVentas> f(static_cast<frmFacVentas*>(crea_formulario(QString::fromUtf8(ventana))));
        pon_entrada(f.get(), EntradaVentana::NombreDocumento, QString::fromUtf8(tipo));
        f->show();
        // Being exposed is enough here, because no key is sent and no focus is moved.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        QAction* a = f->accion(QStringLiteral("etiquetas"));
        // Stops the test before the pointer is used.
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isVisible());
        EXPECT_EQ(a->text(), QStringLiteral("Etiquetas"));
        EXPECT_EQ(a->toolTip(), QStringLiteral("Etiquetas (Ctrl+T)"));
        EXPECT_FALSE(a->isEnabled());
        // Right after "imprimir".
        const QList<QAction*> acciones = f->toolFichero->actions();
        // indexOf gives -1 for an action that is not on the bar, and 0 would leave no neighbour on
        // its left; the assertion below rules out both before i - 1 is used.
        const qsizetype i = acciones.indexOf(a);
        ASSERT_GT(i, 0);
        EXPECT_EQ(acciones[i - 1]->objectName(), QStringLiteral("imprimir"));
        // Turned into a std::string so that the texts are compared, not the addresses of two char
        // pointers.
        EXPECT_EQ(f->pista_boton(QStringLiteral("etiquetas")).toStdString(), pista);
        // A document on screen enables the rest, never this one.
        f->logica()->nuevo_documento();
        // Shows that the new document did reach the buttons, so the disabled labels button is not
        // just the state of an empty window.
        EXPECT_TRUE(f->accion(QStringLiteral("guardar"))->isEnabled());
        EXPECT_FALSE(a->isEnabled());
        f->close();
    }
}

TEST_F(VentanaFacCompras, ProposedPaymentsTakeThePaymentsTablesNextNumbers)
{
    // Method 8 splits the total into two halves at 30 and 60 days. The fixture's method 7 makes a
    // single payment, which could not show two numbers in a row.
    carpeta.añade_fila(QStringLiteral("Formas de Pago"),
        { { QStringLiteral("Codigo"), 8 }, { QStringLiteral("Nombre"), QStringLiteral("30-60") },
            { QStringLiteral("Numero Pagos"), 2 }, { QStringLiteral("Dias Pago 1"), 30 },
            { QStringLiteral("Dias Pago 2"), 60 }, { QStringLiteral("Porcentaje Pago 1"), 50 },
            { QStringLiteral("Porcentaje Pago 2"), 50 } });
    // This payment belongs to invoice 9 and has no part in the new one; it is there so that the
    // highest number in the table is 40 and the next ones are 41 and 42.
    carpeta.añade_fila(QStringLiteral("Pagos a Proveedores"),
        { { QStringLiteral("Numero Pago"), 40 }, { QStringLiteral("Factura"), 9 }, { QStringLiteral("Importe"), 1 } });
    auto f = abre(QStringLiteral("Facturas de Compra"));
    editores::EditorDocumento& l = *f->logica();
    l.nuevo_documento();
    // The order matters: setting the supplier brings in his own method 7, so method 8 has to be
    // set after it. The 100 in slot 21 gives a total to split without typing any line.
    l.cambia_campo(4, QStringLiteral("5"));
    l.cambia_campo(8, QStringLiteral("8"));
    l.cambia_campo(21, QStringLiteral("100"));
    l.calcula_totales_documento();
    // Fatal, because both payments are read by index next.
    ASSERT_EQ(l.recibos().size(), 2u);
    EXPECT_EQ(l.recibos()[0].numero, QStringLiteral("41"));
    EXPECT_EQ(l.recibos()[1].numero, QStringLiteral("42"));
    // Saving numbers them again from the table.
    ASSERT_TRUE(l.guarda_documento()) << env.windows().messages().join(u'\n').toStdString();
    // Sorted by number, so the first row read is the lower of the invoice's two payments.
    auto c = estado().BaseDatosEmpresa->openCursor(
        QStringLiteral("SELECT [Numero Pago] FROM [Pagos a Proveedores] WHERE Factura = 1 ORDER BY [Numero Pago]"));
    ASSERT_FALSE(c->eof());
    // Still 41: proposing the payments before the save had not used up any number.
    EXPECT_EQ(c->number(0), 41);
}

// Every enabled header box of a stored purchase invoice clicked into and
// left as it was, or tabbed through: the supplier's payment method does not
// replace the stored one, the payments stay listed, the invoice unchanged.
TEST_F(VentanaFacCompras, ABoxLeftAsItWasLeavesTheStoredInvoiceAsItIs)
{
    // The stored invoice uses method 8 while its supplier has method 7, so a box that fetched the
    // supplier's data again would show up as a change in slot 8.
    carpeta.añade_fila(QStringLiteral("Formas de Pago"),
        { { QStringLiteral("Codigo"), 8 }, { QStringLiteral("Nombre"), QStringLiteral("30-60") },
            { QStringLiteral("Numero Pagos"), 2 }, { QStringLiteral("Dias Pago 1"), 30 },
            { QStringLiteral("Dias Pago 2"), 60 }, { QStringLiteral("Porcentaje Pago 1"), 50 },
            { QStringLiteral("Porcentaje Pago 2"), 50 } });
    carpeta.añade_fila(QStringLiteral("Cabecera Facturas de Compra"),
        { { QStringLiteral("Numero"), 1 }, { QStringLiteral("Fecha"), QDate(2026, 3, 2) },
            { QStringLiteral("Proveedor"), 5 }, { QStringLiteral("Forma de Pago"), 8 }, { QStringLiteral("Moneda"), 2 },
            { QStringLiteral("Descuento PP"), 0 } });
    // One unit at 20.50 plus 10 per cent tax comes to 22.55, which the two stored payments add up
    // to as 11.28 + 11.27.
    carpeta.añade_fila(QStringLiteral("Lineas Facturas de Compra"),
        { { QStringLiteral("Numero"), 1 }, { QStringLiteral("Linea"), 1 }, { QStringLiteral("Articulo"), QStringLiteral("5") },
            { QStringLiteral("Descripcion"), QStringLiteral("Café en grano") }, { QStringLiteral("Cantidad"), 1 },
            { QStringLiteral("Precio"), 20.5 }, { QStringLiteral("IVA"), 10 } });
    // n serves as payment number, as order and as the count of 30-day steps: from 2 March 2026 the
    // payments fall due on 1 April and 1 May.
    for (const auto& [n, importe] : { std::pair { 1, 11.28 }, std::pair { 2, 11.27 } })
        carpeta.añade_fila(QStringLiteral("Pagos a Proveedores"),
            { { QStringLiteral("Numero Pago"), n }, { QStringLiteral("Factura"), 1 }, { QStringLiteral("Orden"), n },
                { QStringLiteral("Proveedor"), 5 }, { QStringLiteral("Vencimiento"), QDate(2026, 3, 2).addDays(30 * n) },
                { QStringLiteral("Importe"), importe }, { QStringLiteral("Moneda"), 2 },
                { QStringLiteral("Estado"), QStringLiteral("Pendiente") }, { QStringLiteral("Rectificativa"), false } });
    auto f = abre(QStringLiteral("Facturas de Compra"));
    editores::EditorDocumento& l = *f->logica();
    // The comparisons below only mean something if the window starts with the stored method and
    // both payments.
    ASSERT_EQ(f->bdCampo[8]->text(), QStringLiteral("8"));
    ASSERT_EQ(f->lvRecibos->topLevelItemCount(), 2);
    // Joins all the header boxes as "slot=text", including those on other pages, so that a change
    // in a box other than the one being visited is caught too.
    auto cabecera = [&f] {
        QStringList t;
        for (auto it = f->bdCampo.cbegin(); it != f->bdCampo.cend(); ++it)
            t << QString::number(it.key()) + u'=' + it.value()->text();
        return t.join(u' ').toStdString();
    };
    // One entry for each listed payment, made from columns 0 and 2; a payment that is lost, added
    // or renumbered changes the text.
    auto pagos = [&f] {
        QStringList t;
        for (int i = 0; i < f->lvRecibos->topLevelItemCount(); ++i)
            t << f->lvRecibos->topLevelItem(i)->text(0) + u'|' + f->lvRecibos->topLevelItem(i)->text(2);
        return t.join(u' ').toStdString();
    };
    // Taken once, before any box is touched. A change is therefore reported at the box that caused
    // it and again at the later ones, so the first failure is the one to look at.
    const std::string antes = cabecera();
    const std::string pagos_antes = pagos();
    int vistas = 0;
    for (auto it = f->bdCampo.cbegin(); it != f->bdCampo.cend(); ++it) {
        QLineEdit* campo = it.value();
        // A box on a page that is not in front does not count as visible, so its page is brought
        // forward first. For a box outside the pages nothing changes.
        for (int t = 0; t < f->tabFichero->count(); ++t)
            if (f->tabFichero->widget(t)->isAncestorOf(campo))
                f->tabFichero->setCurrentIndex(t);
        if (!campo->isVisible() || !campo->isEnabled())
            continue;
        // Counts the boxes really visited; without the minimum checked after the loop, a window
        // with everything disabled would pass unnoticed.
        ++vistas;
        // Both ways are tried because the focus reason differs between mouse and Tab, and a box
        // may react to it.
        for (const bool con_raton : { true, false }) {
            SCOPED_TRACE(QStringLiteral("slot %1 %2").arg(it.key()).arg(con_raton ? "clic" : "Tab").toStdString());
            if (con_raton) {
                QTest::mouseClick(campo, Qt::LeftButton);
                // The notes box is a QPlainTextEdit and so not one of the boxes in bdCampo; the
                // focus ends up outside the set under test.
                f->txtObservaciones->setFocus(Qt::MouseFocusReason);
            } else {
                campo->setFocus(Qt::TabFocusReason);
                // Here the focus goes wherever the tab order leads, which may be another header
                // box, so entering that one is exercised as well.
                QTest::keyClick(campo, Qt::Key_Tab);
            }
            EXPECT_EQ(cabecera(), antes);
            EXPECT_EQ(pagos(), pagos_antes);
            // Equal texts are not enough: a box could write back the same value and still mark the
            // document as changed.
            EXPECT_FALSE(l.DocumentoModificado());
        }
    }
    EXPECT_GE(vistas, 8);
    // No box may have raised a message during the whole round either.
    EXPECT_TRUE(env.windows().messages().isEmpty()) << env.windows().messages().join(u'|').toStdString();
}
