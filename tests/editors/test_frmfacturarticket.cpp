// The touch window that invoices one ticket: an activation puts the focus
// back in the field whose quick add or search the user left, and the search
// hints of its two fields come back while a field keeps the focus, however
// often a mouse move over the window clears them.

#include "core/estado.h"
#include "editors/facturacionticket.h"
#include "editors/frmfacturarticket.h"
#include "editors/registro.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "tests/editors/empresa_editor.h"
#include "tests/support/filasconsulta.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTest>

namespace vq::editores {
namespace {

    // The customers form as the touch screen's quick add: it records how it
    // was opened and answers with a customer saved.
    // (The registry outlives a test: what it records lives as long.)
    bool g_alta_tpv = false;
    int g_abiertos = 0;
    class FichaClientesGuardada : public QDialog {
    public:
        explicit FichaClientesGuardada(QString codigo)
        {
            ++g_abiertos;
            pon_salida(this, SalidaVentana::Eleccion, !codigo.isEmpty());
            pon_salida(this, SalidaVentana::Resultado1, codigo);
        }
        void showEvent(QShowEvent*) override
        {
            g_alta_tpv = lee_entrada(this, EntradaVentana::AltaTPV).toBool() && isModal();
            QMetaObject::invokeMethod(this, &QDialog::accept, Qt::QueuedConnection);
        }
    };

    class VentanaFacturarTicket : public test::EmpresaEditor {
    protected:
        void SetUp() override
        {
            EmpresaEditor::SetUp();
            registra_modulo();
            auto* barra = new QStatusBar(&principal);
            barra->setObjectName(QStringLiteral("PanelMensaje"));
            panel = new QLabel(barra);
            barra->addWidget(panel, 1);
            principal.setStatusBar(barra);
            estado().FormularioPrincipal = &principal;
        }
        void TearDown() override
        {
            estado().FormularioPrincipal = nullptr;
            EmpresaEditor::TearDown();
        }
        std::unique_ptr<frmFacturarTicket> abre(const QString& nombre = QStringLiteral("frmFacturarTicket2"))
        {
            std::unique_ptr<frmFacturarTicket> f(static_cast<frmFacturarTicket*>(crea_formulario(nombre)));
            f->setAttribute(Qt::WA_DeleteOnClose, false);
            f->show();
            f->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
            return f;
        }
        static void activa(QWidget* w)
        {
            QEvent e(QEvent::WindowActivate);
            QApplication::sendEvent(w, &e);
        }

        void ticket(int numero, int caja)
        {
            carpeta.añade_fila(QStringLiteral("Cabecera Tickets de Venta"),
                test::fila_editor({ { "Numero", numero }, { "Fecha", QDate(2024, 3, 5) }, { "Moneda", 2 },
                    { "Cliente", 0 }, { "Caja", caja }, { "Camarero", 2 },
                    { "Forma de Pago", QStringLiteral("Contado") }, { "Aplazado", false } }));
            carpeta.añade_fila(QStringLiteral("Lineas Tickets de Venta"),
                test::fila_editor({ { "Numero", numero }, { "Linea", 1 }, { "Articulo", QStringLiteral("A") },
                    { "Descripcion", QStringLiteral("x") }, { "Cantidad", 1 }, { "Precio", 12.10 }, { "IVA", 21 },
                    { "RE", 0 } }));
        }
        // Types a text into a field and leaves it.
        static void teclea(QLineEdit* campo, const QString& texto, QWidget* siguiente)
        {
            campo->setFocus();
            campo->selectAll();
            if (texto.isEmpty())
                QTest::keyClick(campo, Qt::Key_Delete);
            else
                QTest::keyClicks(campo, texto);
            siguiente->setFocus();
        }
        // The receipts of invoice 1, as "Estado|Caja".
        QStringList recibos_de_la_primera()
        {
            return test::filas_consulta(
                base(), QStringLiteral("SELECT [Estado], [Caja] FROM [Recibos de Clientes] WHERE Factura = 1"));
        }

        QMainWindow principal;
        QLabel* panel = nullptr;
    };

    TEST_F(VentanaFacturarTicket, LeavingTheTicketNumberShowsItAndTakesItsTill)
    {
        carpeta.añade_filas(QStringLiteral("Cajas"),
            { test::fila_editor({ { "Codigo", 3 }, { "Nombre", QStringLiteral("Barra") } }),
                test::fila_editor({ { "Codigo", 4 }, { "Nombre", QStringLiteral("Terraza") } }) });
        ticket(300001, 3);
        ticket(900001, 9); // a till missing from the list
        struct Caso {
            const char* numero;
            bool existe;
            const char* lista; // the till entry selected afterwards
        } casos[] = {
            { "300001", true, "3 - Barra" },
            { "", false, "3 - Barra" }, // not found: the till stays
            { "abc", false, "3 - Barra" },
            { "777", false, "3 - Barra" },
            { "900001", true, "3 - Barra" }, // the list stays, the till is the ticket's
        };
        auto f = abre();
        EXPECT_EQ(f->cmbCaja->currentText(), QStringLiteral("0 - [Sin Seleccionar]"));
        EXPECT_EQ(f->logica()->caja, QStringLiteral("0"));
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.numero);
            teclea(f->bdCampo1, QString::fromLatin1(c.numero), f->bdCampo5);
            if (c.existe)
                EXPECT_TRUE(f->etiNombre1->text().startsWith(QStringLiteral("Fecha: 05-03-2024  Hora: ")));
            else
                EXPECT_EQ(f->etiNombre1->text(), QStringLiteral(" ¡¡ NO EXISTE !! "));
            EXPECT_EQ(f->cmbCaja->currentText(), QString::fromLatin1(c.lista));
        }
        EXPECT_EQ(f->logica()->caja, QStringLiteral("9"));
        EXPECT_TRUE(f->cmbCaja->isEnabled());

        // Nothing handed: Accept books the receipt owed on the ticket's till.
        teclea(f->bdCampo1, QStringLiteral("300001"), f->bdCampo5);
        teclea(f->bdCampo5, QStringLiteral("1"), f->bdCampo1);
        f->btnAceptar_Click();
        EXPECT_EQ(recibos_de_la_primera(), QStringList { QStringLiteral("Pendiente|3") });
    }

    // A ticket left owed: the invoice's receipt is owed on the till shown
    // when the ticket is entered (its own), or on the entry chosen then from
    // the list, with its keys or by a typed text that completes to it; a
    // text that is no entry chooses nothing and the list shows the till
    // written.
    TEST_F(VentanaFacturarTicket, WhatTheInvoiceLeavesOwedIsOnTheTillShownOrChosen)
    {
        carpeta.añade_filas(QStringLiteral("Cajas"),
            { test::fila_editor({ { "Codigo", 3 }, { "Nombre", QStringLiteral("Barra") } }),
                test::fila_editor({ { "Codigo", 4 }, { "Nombre", QStringLiteral("Terraza") } }) });
        struct Caso {
            int ticket;
            Qt::Key tecla; // a move in the list, or none
            const char* tecleado; // typed into the list's text, or nullptr
            const char* lista; // the entry shown once the list is left
            const char* recibo; // Estado|Caja
        } casos[] = {
            { 300001, Qt::Key_unknown, nullptr, "3 - Barra", "Pendiente|3" },
            { 300002, Qt::Key_Down, nullptr, "4 - Terraza", "Pendiente|4" },
            { 300003, Qt::Key_Up, nullptr, "0 - [Sin Seleccionar]", "Pendiente|3" }, // none: the ticket's own
            { 300004, Qt::Key_unknown, "4", "4 - Terraza", "Pendiente|4" },
            { 300005, Qt::Key_unknown, "99", "3 - Barra", "Pendiente|3" }, // no such till
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.ticket);
            ticket(c.ticket, 3);
            base().execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [Forma de Pago] = 'Pendiente', "
                                          "[Entrega] = 0 WHERE [Numero] = ?"),
                { c.ticket });
            auto f = abre();
            teclea(f->bdCampo1, QString::number(c.ticket), f->bdCampo5);
            EXPECT_EQ(f->cmbCaja->currentText(), QStringLiteral("3 - Barra"));
            f->cmbCaja->setFocus();
            if (c.tecla != Qt::Key_unknown)
                QTest::keyClick(f->cmbCaja, c.tecla);
            if (c.tecleado) {
                f->cmbCaja->lineEdit()->selectAll();
                QTest::keyClicks(f->cmbCaja->lineEdit(), QString::fromLatin1(c.tecleado));
            }
            teclea(f->bdCampo5, QStringLiteral("1"), f->bdCampo1);
            EXPECT_EQ(f->cmbCaja->currentText(), QString::fromLatin1(c.lista));
            f->btnAceptar_Click();
            EXPECT_EQ(test::filas_consulta(base(),
                          QStringLiteral("SELECT [Estado], [Caja] FROM [Recibos de Clientes] WHERE [Factura] = (SELECT "
                                         "Max([Numero]) FROM [Cabecera Facturas de Venta])")),
                QStringList { QString::fromLatin1(c.recibo) })
                << ventanas().messages().join(u'|').toStdString();
        }
    }

    TEST_F(VentanaFacturarTicket, TheCustomersFileAddsACustomerModallyAndBringsItBack)
    {
        g_alta_tpv = false;
        g_abiertos = 0;
        registra_formulario(
            QStringLiteral("frmClientes"), [] { return new FichaClientesGuardada(QStringLiteral("1")); });
        auto f = abre();
        auto* boton = f->findChild<QWidget*>(QStringLiteral("btnFicheroClientes"));
        ASSERT_NE(boton, nullptr);
        EXPECT_TRUE(boton->isVisible());
        f->btnFicheroClientes_Click();
        EXPECT_EQ(g_abiertos, 1);
        EXPECT_TRUE(g_alta_tpv);
        EXPECT_EQ(f->bdCampo5->text(), QStringLiteral("1"));
        EXPECT_EQ(f->etiNombre5->text(), QStringLiteral("Bar Pepe"));
        EXPECT_EQ(f->focusWidget(), f->findChild<QWidget*>(QStringLiteral("btnAceptar")));

        // Closed without saving, or with a code no longer on file: nothing changes.
        for (const char* codigo : { "", "99" }) {
            registra_formulario(QStringLiteral("frmClientes"),
                [codigo] { return new FichaClientesGuardada(QString::fromLatin1(codigo)); });
            f->bdCampo5->clear();
            f->btnFicheroClientes_Click();
            EXPECT_TRUE(f->bdCampo5->text().isEmpty()) << codigo;
        }

        // Without the customers' right: the refusal, and no form.
        carpeta.añade_usuario(QStringLiteral("Becario"), {}, {}, { QStringLiteral("C71") });
        estado().UsuarioActual = QStringLiteral("Becario");
        g_abiertos = 0;
        ventanas().clear();
        f->btnFicheroClientes_Click();
        EXPECT_EQ(g_abiertos, 0);
        EXPECT_EQ(ventanas().messages(),
            QStringList { QStringLiteral("El usuario actual Becario no tiene acceso a esta opción.") });
    }

    TEST_F(VentanaFacturarTicket, TheBackOfficeWindowHasNoTillAndNoCustomersFile)
    {
        ticket(300001, 3);
        auto f = abre(QStringLiteral("frmFacturarTicket"));
        EXPECT_FALSE(f->cmbCaja->isVisible());
        EXPECT_FALSE(f->etiCaja->isVisible());
        EXPECT_FALSE(f->findChild<QWidget*>(QStringLiteral("btnFicheroClientes"))->isVisible());
        EXPECT_TRUE(f->findChild<QWidget*>(QStringLiteral("btnTeclado"))->isVisible());
        // What is owed goes to the ticket's own till.
        f->comOpcionesImpresion->setCurrentText(QStringLiteral("No"));
        teclea(f->bdCampo1, QStringLiteral("300001"), f->bdCampo5);
        teclea(f->bdCampo5, QStringLiteral("1"), f->bdCampo1);
        f->btnAceptar_Click();
        EXPECT_EQ(recibos_de_la_primera(), QStringList { QStringLiteral("Pendiente|3") });
        EXPECT_TRUE(f->bdCampo1->text().isEmpty()); // emptied for the next ticket
    }

    TEST_F(VentanaFacturarTicket, ActivationReturnsTheFocusToTheFieldThatAddedACode)
    {
        auto f = abre();
        f->bdCampo1->setFocus();
        activa(f.get()); // nothing pending: the focus stays
        EXPECT_TRUE(f->bdCampo1->hasFocus());
        // The customer's code check chose to add a missing code.
        f->setProperty("CreandoAlta", 5);
        activa(f.get());
        EXPECT_TRUE(f->bdCampo5->hasFocus());
        EXPECT_EQ(f->creandoAlta(), 0);
        f->bdCampo1->setFocus();
        activa(f.get()); // consumed once
        EXPECT_TRUE(f->bdCampo1->hasFocus());
    }

    TEST_F(VentanaFacturarTicket, HintsComeBackWhileAFieldKeepsTheFocus)
    {
        auto f = abre();
        f->bdCampo1->setFocus();
        EXPECT_EQ(panel->text(), QStringLiteral("  F4 Buscar Ticket de Venta "));
        QMouseEvent movimiento(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(f.get(), &movimiento);
        EXPECT_TRUE(panel->text().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(panel->text(), QStringLiteral("  F4 Buscar Ticket de Venta "), 1000);
        f->bdCampo5->setFocus();
        EXPECT_EQ(panel->text(), QStringLiteral("  F4 Buscar Cliente "));
        // Leaving both fields stops the hints for good.
        f->comOpcionesImpresion->setFocus();
        EXPECT_TRUE(panel->text().isEmpty());
        QTest::qWait(300);
        EXPECT_TRUE(panel->text().isEmpty());
    }

} // namespace
} // namespace vq::editores
