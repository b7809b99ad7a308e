/*
 * Drives the operation log window from a grid filled by hand to the boxes recorded by a fake
 * printer. The company folder, the fake printer, the printer list and the report module are all
 * set up before the window is built, and the text that reaches the one finished document is then
 * compared with the title and a cell.
 */
#include "audit/frmhistoricolog.h"
#include "controls/briskobutton.h"
#include "devices/impresoras.h"
#include "reports/registro.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QTableWidget>
#include <gtest/gtest.h>

using namespace vq;

// A window that kept its print command disabled until the report printing
// was there prints its grid once the module is registered.
TEST(ImpresionesVivas, TheOperationLogPrintsItsGrid)
{
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta(env);
    carpeta.abre();
    auto objeto = std::make_unique<ObjetoImpresoraFalso>();
    // Taken before the move, which leaves objeto empty; the printer object itself stays where it
    // is.
    auto& p = *objeto;
    instala_objeto_impresora(std::move(objeto));
    instala_impresoras(std::make_unique<ImpresorasFalsas>(QStringList { QStringLiteral("Laser") }));
    env.windows().setPrinterNames({ QStringLiteral("Laser") });
    informes::registra_modulo();

    auditoria::frmHistoricoLog ventana;
    ASSERT_TRUE(ventana.cmdImprimir->isEnabled());
    ventana.gridListados->setColumnCount(2);
    ventana.gridListados->setHorizontalHeaderLabels({ QStringLiteral("Fecha"), QStringLiteral("Operación") });
    ventana.gridListados->setRowCount(1);
    ventana.gridListados->setItem(0, 0, new QTableWidgetItem(QStringLiteral("01-02-2026")));
    ventana.gridListados->setItem(0, 1, new QTableWidgetItem(QStringLiteral("eliminar lineas ticket")));
    // The dialog's answer is set before the click, since the handler runs to its end within that
    // call.
    PrintDialogRequest acepta;
    acepta.printerName = QStringLiteral("Laser");
    env.windows().answerPrint(acepta);
    ventana.cmdImprimir_Click();
    ASSERT_EQ(p.documentos.size(), 1);
    QStringList textos;
    for (const auto& c : p.documentos[0].cajas)
        textos << c.texto;
    EXPECT_TRUE(textos.contains(QStringLiteral("HISTÓRICO DE LOG")));
    EXPECT_TRUE(textos.contains(QStringLiteral("eliminar lineas ticket")));
}
