// The Delete key in the boxes that take digits only: the system sends it with
// the DEL character as its text, which is no typed character; the box still
// deletes the digit after the caret, while a letter typed stays out.
#include "backoffice/frmvenquor.h"
#include "core/actualizador.h"
#include "integrations/frmenlacecontaplus.h"
#include "masterfiles/frmtiposimpuestos.h"
#include "options/opcionesgenerales.h"
#include "reports/frmseleccionventas.h"
#include "schema/ficherosiniciales.h"
#include "tests/backoffice/arranqueprograma.h"
#include "treasury/frmcambiocuenta.h"
#include "treasury/frmemisionrecibos.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>
#include <functional>
#include <tuple>
#include <memory>
#include <gtest/gtest.h>

using namespace vq;

namespace {

// Puts one digit box from each of five windows through the same key sequence, with a single
// running program behind them all. A mismatch in the text is only recorded, so the later windows
// are still tried, while a window that throws or gives no box ends the test.
TEST(TeclaSuprimir, BorraLaCifraTrasElCursorEnLasCajasDeCifras)
{
    // The program started as it starts, its main window showing.
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env, schema::DatosEjemplo::Con };
    registra_actualizador([] { return QStringList(); });
    schema::crea_ficheros_iniciales(carpeta.carpeta());
    opciones::escribe_ajustes_iniciales();
    test::abre_empresa_del_arranque(carpeta);
    test::registra_carpetas_del_arranque();
    std::unique_ptr<backoffice::frmVenquor> w = test::crea_ventana_principal();
    w->show();
    // Runs on every exit, including the early returns of FAIL and ASSERT_NE. Being declared after
    // w, it closes the program while w still exists.
    const auto fin = qScopeGuard([&w] { test::cierra_programa(w); });
    struct Caso {
        const char* nombre;
        // The shared pointer owns the window and the raw one points to a box of it, so the window
        // must be held for as long as the box is used. Each window is built only when its function
        // is called.
        std::function<std::pair<std::shared_ptr<QWidget>, QLineEdit*>()> caja;
    };
    const Caso casos[] = {
        { "account change", [] {
             auto f = std::make_shared<tesoreria::frmCambioCuenta>();
             return std::pair<std::shared_ptr<QWidget>, QLineEdit*> { f, f->txtEntidadFila };
         } },
        { "receipts issue", [] {
             auto f = std::make_shared<tesoreria::frmEmisionRecibos>();
             return std::pair<std::shared_ptr<QWidget>, QLineEdit*> { f, f->txtCuenta };
         } },
        { "tax kinds", [] {
             auto f = std::make_shared<maestros::frmTiposImpuestos>();
             return std::pair<std::shared_ptr<QWidget>, QLineEdit*> { f, f->bdCampoIVA[0] };
         } },
        { "accounting link", [] {
             auto f = std::make_shared<integraciones::frmEnlaceContaplus>();
             return std::pair<std::shared_ptr<QWidget>, QLineEdit*> { f, f->bdCampo[1] };
         } },
        { "sales selection", [] {
             auto f = std::make_shared<informes::frmSeleccionVentas>();
             return std::pair<std::shared_ptr<QWidget>, QLineEdit*> { f, f->txtDesde[0] };
         } },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Declared outside the try so that the window outlives it, and inside the loop so that
        // this reference is dropped before the next case.
        std::shared_ptr<QWidget> ventana;
        QLineEdit* caja = nullptr;
        try {
            std::tie(ventana, caja) = c.caja();
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
        ASSERT_NE(caja, nullptr);
        ventana->show();
        caja->setFocus();
        caja->setText(QStringLiteral("123"));
        // The caret stands between 1 and 2, so Delete has to take the 2.
        caja->setCursorPosition(1);
        QKeyEvent suprimir(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f)));
        // sendEvent delivers at once and takes no ownership, so an event on the stack will do and
        // the text can be read straight after.
        QApplication::sendEvent(caja, &suprimir);
        EXPECT_EQ(caja->text().toStdString(), "13");
        QTest::keyClick(caja, Qt::Key_X);
        QTest::keyClick(caja, Qt::Key_4);
        // From "13" with the caret still after the 1, X adds nothing and 4 goes in at the caret,
        // giving "143"; a caret moved to the end would give "134".
        EXPECT_EQ(caja->text().toStdString(), "143");
    }
}

} // namespace
