// The invoicing windows: opened by name from the registry, a customer typed
// and left, the notes moved with the buttons, Ctrl+G creating the invoice, the
// frame's close box asking about an invoice being entered, and the
// all-customers window's run buttons.

#include "controls/briskobutton.h"
#include "core/estado.h"
#include "editors/facturacionalbaranes.h"
#include "editors/frmfacturaralbaranes.h"
#include "editors/registro.h"
#include "forms/formularios.h"
#include "forms/ventanas.h"
#include "pos/registro.h"
#include "tests/editors/empresa_editor.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>

namespace vq::editores {
namespace {

    // Each test starts with customer 1 owing two delivery notes of one unit of article A at 21 %:
    // note 1 at 10 (12,10 with tax) and note 2 at 20 (24,20). The sums expected below, 36,30 in
    // total and 6,30 of tax, come from these two, so changing a price here changes them.
    class VentanaFacturar : public test::EmpresaEditor {
    protected:
        void SetUp() override
        {
            EmpresaEditor::SetUp();
            pos::registra_modulo();
            // Forms are made by name through crea_formulario, so the modules are registered before
            // a test asks for one.
            registra_modulo();
            for (int n : { 1, 2 })
                documento(QStringLiteral("Albaranes de Venta"), n, test::fila_editor({ { "Cliente", 1 } }),
                    { { QStringLiteral("A"), 1, 10.0 * n, 0, 21 } });
        }
        // Opens a sales window and hands its ownership to the caller. The cast is unchecked, so
        // the name must be registered to a frmFacturarAlbaranes. The document kind is set before
        // show(), so the window has it when it first appears.
        std::unique_ptr<frmFacturarAlbaranes> abre(const QString& nombre)
        {
            std::unique_ptr<frmFacturarAlbaranes> f(static_cast<frmFacturarAlbaranes*>(crea_formulario(nombre)));
            f->setProperty("NombreDocumento", QStringLiteral("Facturas de Venta"));
            f->show();
            f->activateWindow();
            // Leaving a field depends on real focus changes, which Qt delivers in an active
            // window. EXPECT is used because a gtest ASSERT cannot stand in a function that
            // returns a value.
            EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
            return f;
        }
    };

    // Unlike the customer windows, this one opens with no invoice begun: the number is empty, the
    // customer field is disabled and "añadir" is the way in. With nothing being entered, closing
    // has nothing to ask. It does not go through abre(), which sets the sales kind.
    TEST_F(VentanaFacturar, TheSupplierRegistrationOpensIdleAndClosesWithoutAQuestion)
    {
        std::unique_ptr<frmFacturarAlbaranes> f(
            static_cast<frmFacturarAlbaranes*>(crea_formulario(QStringLiteral("frmFacturarProveedor"))));
        f->setProperty("NombreDocumento", QStringLiteral("Facturas de Compra"));
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        ASSERT_TRUE(f->cargado());
        EXPECT_TRUE(f->bdCampo[0]->text().isEmpty());
        EXPECT_FALSE(f->bdCampo[4]->isEnabled());
        EXPECT_TRUE(f->accion(QStringLiteral("añadir"))->isEnabled());
        EXPECT_FALSE(f->accion(QStringLiteral("guardar"))->isEnabled());
        EXPECT_FALSE(f->accion(QStringLiteral("cancelar"))->isEnabled());
        // Emptied first, so the check after close() sees just what the closing itself raised.
        ventanas().clear();
        EXPECT_TRUE(f->close());
        EXPECT_TRUE(ventanas().messages().isEmpty()) << ventanas().messages().join(u'|').toStdString();
    }

    TEST_F(VentanaFacturar, ACustomerIsInvoicedFromTheKeyboardAndTheButtons)
    {
        auto f = abre(QStringLiteral("frmFacturarCliente"));
        ASSERT_TRUE(f->cargado());
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Facturar un cliente"));
        // The window opens with an invoice already begun. No invoice is stored yet, so its number
        // is 1.
        EXPECT_EQ(f->bdCampo[0]->text(), QStringLiteral("1"));
        EXPECT_EQ(f->gridAlbaranesDisponibles->isColumnHidden(2), true);
        f->bdCampo[4]->setFocus();
        QTest::keyClicks(f->bdCampo[4], QStringLiteral("1x")); // the letter never reaches the field
        EXPECT_EQ(f->bdCampo[4]->text(), QStringLiteral("1"));
        f->bdCampo[5 + 1]->setFocus(); // leaving the customer loads it
        EXPECT_EQ(f->etiNombre[4]->text(), QStringLiteral("Bar Pepe"));
        ASSERT_EQ(f->gridAlbaranesDisponibles->rowCount(), 2);
        EXPECT_EQ(f->etiImportes[1]->text(), QStringLiteral("36,30")); // the totals with their tax
        EXPECT_TRUE(f->etiImportes[8]->text().isEmpty());
        // Moving the notes fills the invoice's own totals, blank until now: 10 + 20 = 30 of base,
        // 6,30 of tax, 36,30 in all. With nothing left to add, the add button goes off and the
        // remove button comes on.
        f->btnAgregarTodos->Click();
        EXPECT_EQ(f->gridAlbaranesSeleccionados->rowCount(), 2);
        EXPECT_FALSE(f->btnAgregar->isEnabled());
        EXPECT_TRUE(f->btnQuitar->isEnabled());
        EXPECT_EQ(f->etiImportes[8]->text(), QStringLiteral("36,30"));
        EXPECT_EQ(f->etiImportes[4]->text(), QStringLiteral("6,30"));
        // The answer is queued before the key, because keyClick returns after the handler has run
        // and a question raised during the save must find its answer waiting.
        ventanas().answerMessage(MsgResult::No);
        QTest::keyClick(f->bdCampo[6], Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM [Lineas Facturas de Venta] WHERE Numero=1")), 2);
        // After the save the window is idle again: no notes chosen, nothing to save, and "añadir"
        // ready for the next invoice.
        EXPECT_EQ(f->gridAlbaranesSeleccionados->rowCount(), 0);
        EXPECT_FALSE(f->accion(QStringLiteral("guardar"))->isEnabled());
        EXPECT_TRUE(f->accion(QStringLiteral("añadir"))->isEnabled());
        EXPECT_EQ(f->pista_boton(QString()), QStringLiteral("F12  Terminar Factura"));
        EXPECT_EQ(f->pista_boton(QStringLiteral("guardar")),
            QStringLiteral("Guarda los datos del Factura de Venta actual en disco."));
    }

    // A note kept in pesetas shows in the grid as the euros it is worth,
    // with their cents (20.000 pesetas: 120,20), never as whole euros.
    TEST_F(VentanaFacturar, ANoteOfTheOtherCurrencyShowsItsAmountInTheMainCurrency)
    {
        documento(QStringLiteral("Albaranes de Venta"), 3, test::fila_editor({ { "Cliente", 1 }, { "Moneda", 1 } }),
            { { QStringLiteral("A"), 1, 20000, 0, 0 } });
        auto f = abre(QStringLiteral("frmFacturarCliente"));
        // Same path as typing and leaving the field, driven on the logic directly: the first call
        // sets the text, the second loads the customer's notes into the grid.
        f->logica()->cambia_campo(4, QStringLiteral("1"));
        f->logica()->sale_campo(4);
        ASSERT_EQ(f->gridAlbaranesDisponibles->rowCount(), 3);
        // Rows follow the note numbers here: row 2 is the peseta note added above, row 0 is note
        // 1, 10 plus 21 %.
        EXPECT_EQ(f->gridAlbaranesDisponibles->item(2, 4)->text(), QStringLiteral("120,20"));
        EXPECT_EQ(f->gridAlbaranesDisponibles->item(0, 4)->text(), QStringLiteral("12,10"));
        f->logica()->cancela_factura();
    }

    TEST_F(VentanaFacturar, TheSecondCurrencyShowsOnlyWhenTheCompanyKeepsTwo)
    {
        {
            // The inner block destroys this window before the setting changes, so the next one is
            // opened with two currencies from the start.
            auto f = abre(QStringLiteral("frmFacturarCliente"));
            for (QLabel* l : { f->etiEuro[8], f->picEuro[8], f->picPts[8], f->etiEuro[9] })
                EXPECT_FALSE(l->isVisibleTo(f.get())) << l->objectName().toStdString();
        }
        estado().MonedaDual = true;
        auto f = abre(QStringLiteral("frmFacturarCliente"));
        // isVisibleTo tells whether a label is hidden within the window, whatever the state of the
        // window on screen. One picture of the pair shows, the one for the currency of the second
        // amount.
        EXPECT_TRUE(f->etiEuro[8]->isVisibleTo(f.get()));
        EXPECT_TRUE(f->picPts[8]->isVisibleTo(f.get()));
        EXPECT_FALSE(f->picEuro[8]->isVisibleTo(f.get()));
        f->logica()->cambia_campo(4, QStringLiteral("1"));
        f->logica()->sale_campo(4);
        // Both notes total 36,30 euros; at 166,386 pesetas each that is 6.039,81, shown without
        // decimals as 6.040.
        f->btnAgregarTodos->Click();
        // The invoice is in currency 2 (the second name): the total in
        // currency 1, multiplied by the ratio, beside the peseta picture.
        EXPECT_EQ(f->etiEuro[8]->text(), QStringLiteral("6.040"));
        f->logica()->cancela_factura();
    }

    TEST_F(VentanaFacturar, TheCloseBoxAsksAboutAnInvoiceBeingEntered)
    {
        auto f = abre(QStringLiteral("frmFacturarCliente"));
        ventanas().clear();
        // No customer has been typed, yet the invoice begun on opening is enough for the question.
        // Cancel makes close() return false and leaves the window as it was; the No queued further
        // down drops the invoice and lets it close.
        ventanas().answerMessage(MsgResult::Cancel);
        EXPECT_FALSE(f->close());
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(ventanas().messages(),
            QStringList {
                QStringLiteral("La Factura de Venta actual ha sufrido modificaciones. ¿Desea guardar los cambios?") });
        ventanas().answerMessage(MsgResult::No);
        EXPECT_TRUE(f->close());
    }

    TEST_F(VentanaFacturar, ExitClosesTheFrameTheWindowStandsIn)
    {
        QMdiArea area;
        // A plain pointer, because the subwindow takes ownership of the form and the area destroys
        // them; a unique_ptr would delete it twice.
        auto* f = static_cast<frmFacturarAlbaranes*>(crea_formulario(QStringLiteral("frmFacturarCliente")));
        f->setProperty("NombreDocumento", QStringLiteral("Facturas de Venta"));
        QPointer<QMdiSubWindow> marco = area.addSubWindow(f);
        marco->setAttribute(Qt::WA_DeleteOnClose);
        area.show();
        marco->show();
        ventanas().answerMessage(MsgResult::No);
        accion_barra(f->toolFichero, QStringLiteral("salir"))->trigger();
        // A widget deleted on close goes through a deferred delete, which waits for the event
        // loop; it is delivered here by hand. The null test comes first below, since the frame may
        // already be gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(marco.isNull() || !marco->isVisible());
    }

    TEST_F(VentanaFacturar, TheCustomerTicketsWindowAsksOnCloseAndAClosingDuringASaveWaitsForIt)
    {
        for (int n : { 100001, 100002 }) {
            carpeta.añade_fila(QStringLiteral("Cabecera Tickets de Venta"),
                test::fila_editor({ { "Numero", n }, { "Fecha", QDate(2024, 3, 5) }, { "Moneda", 2 }, { "Cliente", 1 },
                    { "Caja", 1 }, { "Forma de Pago", QStringLiteral("Pendiente") } }));
            carpeta.añade_fila(QStringLiteral("Lineas Tickets de Venta"),
                test::fila_editor({ { "Numero", n }, { "Linea", 1 }, { "Articulo", QStringLiteral("A") },
                    { "Descripcion", QStringLiteral("Café") }, { "Cantidad", 1 }, { "Precio", 1.21 }, { "IVA", 21 } }));
        }
        auto f = abre(QStringLiteral("frmFacturarClienteTicket"));
        ASSERT_TRUE(f->cargado());
        ventanas().clear();
        ventanas().answerMessage(MsgResult::Cancel);
        EXPECT_FALSE(f->close());
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(ventanas().messages(),
            QStringList {
                QStringLiteral("La Factura de Venta actual ha sufrido modificaciones. ¿Desea guardar los cambios?") });

        f->logica()->cambia_campo(4, QStringLiteral("1"));
        f->logica()->sale_campo(4);
        f->btnAgregarTodos->Click();
        ASSERT_EQ(f->gridAlbaranesSeleccionados->rowCount(), 2);
        // With printing set to "No", the creation notice is the one message expected at the end.
        f->logica()->opcion_impresion = QStringLiteral("No");
        // While the save runs the user closes the window and moves the
        // tickets back: neither happens in the middle of it.
        int marcados = 0;
        // Runs inside the save, after each ticket is marked. The close is refused for the moment
        // but remembered, and the button that would take the tickets back has no effect, as the
        // counts after the save show.
        f->logica()->tras_marcar_albaran = [&](int32_t) {
            ++marcados;
            EXPECT_FALSE(f->close());
            f->btnQuitarTodos->Click();
            EXPECT_TRUE(f->isVisible());
        };
        ventanas().clear();
        QTest::keyClick(f->bdCampo[6], Qt::Key_G, Qt::ControlModifier);
        // Proves the hook ran once per ticket; without this the expectations inside it could pass
        // by not being run.
        EXPECT_EQ(marcados, 2);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM [Cabecera Tickets de Venta] WHERE [Forma de Pago]='Facturado'")), 2);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM [Lineas Facturas de Venta] WHERE Numero=1")), 4);
        // Once saved, the close asked for meanwhile goes ahead, with nothing left to ask.
        QTRY_VERIFY_WITH_TIMEOUT(!f->isVisible(), 1000);
        EXPECT_EQ(ventanas().messages(), QStringList { QStringLiteral("Factura nº 1 creada correctamente.") });
    }

    TEST_F(VentanaFacturar, TheAllCustomersWindowRunsFromItsButtons)
    {
        auto f = abre(QStringLiteral("frmFacturarTodo"));
        ASSERT_TRUE(f->cargado());
        EXPECT_EQ(f->toolFichero->actions().size(), 2);
        EXPECT_FALSE(f->bdCampo[0]->isEnabled());
        EXPECT_TRUE(f->btnIniciar->isEnabled());
        EXPECT_FALSE(f->btnFacturar->isEnabled());
        // Starting loads the first customer with notes pending and chooses them all at once, which
        // is what enables the invoicing button.
        f->btnIniciar->Click();
        EXPECT_EQ(f->bdCampo[4]->text(), QStringLiteral("1"));
        EXPECT_EQ(f->gridAlbaranesSeleccionados->rowCount(), 2);
        EXPECT_TRUE(f->btnFacturar->isEnabled());
        f->logica()->opcion_impresion = QStringLiteral("No");
        ventanas().clear();
        f->btnFacturar->Click();
        // The extra parentheses keep the comma between the two texts from splitting the macro's
        // arguments. Customer 1 is the only one with notes, so the run ends right after its
        // invoice.
        EXPECT_EQ(ventanas().messages(),
            (QStringList {
                QStringLiteral("Factura nº 1 creada correctamente."), QStringLiteral("Proceso terminado.") }));
        // The invoice line carries a code standing for the delivery note, not the note's own
        // article A.
        EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT Articulo FROM [Lineas Facturas de Venta] WHERE Linea=1"))),
            QStringLiteral("ALBARAN1"));
        EXPECT_TRUE(f->btnIniciar->isEnabled());
        EXPECT_FALSE(f->btnCancelar->isEnabled());
    }

} // namespace
} // namespace vq::editores
