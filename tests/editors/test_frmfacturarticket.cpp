// The touch window that invoices one ticket: an activation puts the focus
// back in the field whose quick add or search the user left, and the search
// hints of its two fields come back while a field keeps the focus, however
// often a mouse move over the window clears them.

#include "core/estado.h"
#include "editors/frmfacturarticket.h"
#include "editors/registro.h"
#include "forms/formularios.h"
#include "tests/editors/empresa_editor.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTest>

namespace vq::editores {
namespace {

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
        std::unique_ptr<frmFacturarTicket> abre()
        {
            std::unique_ptr<frmFacturarTicket> f(static_cast<frmFacturarTicket*>(crea_formulario(QStringLiteral("frmFacturarTicket2"))));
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

        QMainWindow principal;
        QLabel* panel = nullptr;
    };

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
        f->cmbCaja->setFocus();
        EXPECT_TRUE(panel->text().isEmpty());
        QTest::qWait(300);
        EXPECT_TRUE(panel->text().isEmpty());
    }

} // namespace
} // namespace vq::editores
