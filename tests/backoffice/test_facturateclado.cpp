// A sales invoice typed with the keyboard alone, on the real windows of the
// program as it starts, on the example company: Ventas > Facturas de Venta,
// a new invoice, the customer, Tab down to the lines, two lines (Enter at the
// end of the first opens the second), saved and the window left, all by
// keys. Only the message boxes are answered from a script.
#include "backoffice/frmvenquor.h"
#include "core/actualizador.h"
#include "core/estado.h"
#include "editors/editordocumento.h"
#include "editors/frmfacventas.h"
#include "tests/backoffice/arranqueprograma.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/filasconsulta.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace vq;

namespace {

class FacturaTeclado : public ::testing::Test {
protected:
    void SetUp() override
    {
        registra_actualizador([] { return QStringList(); });
        test::abre_empresa_del_arranque(carpeta);
        test::registra_carpetas_del_arranque();
        w = test::crea_ventana_principal();
        estado().FormularioPrincipal = w.get();
        w->actualiza_disponibles();
        w->resize(1024, 740);
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        w->MDIForm_Activate();
        QTest::qWait(50);
    }
    void TearDown() override { test::cierra_programa(w); }

    QStringList filas(const QString& sql) const { return test::filas_consulta(*estado().BaseDatosEmpresa, sql, {}); }
    QString mensaje_estado() const
    {
        auto* barra = w->findChild<QStatusBar*>(QStringLiteral("PanelMensaje"));
        if (!barra)
            return {};
        if (auto* panel = barra->findChild<QLabel*>())
            return panel->text();
        return barra->currentMessage();
    }

    // One key to whatever has the focus, as the keyboard gives it.
    static void tecla(int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_TRUE(foco) << "nothing has the focus";
        QTest::keyClick(foco, Qt::Key(k), m);
        QTest::qWait(10);
    }
    static void escribe(const QString& texto)
    {
        for (const QChar c : texto) {
            QWidget* foco = QApplication::focusWidget();
            ASSERT_TRUE(foco) << "nothing has the focus";
            QTest::keyClicks(foco, QString(c));
            QTest::qWait(5);
        }
    }

    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env, schema::DatosEjemplo::Con };
    std::unique_ptr<backoffice::frmVenquor> w;
};

} // namespace

TEST_F(FacturaTeclado, UnaFacturaEscritaSoloConElTeclado)
{
    ASSERT_TRUE(w->ejecuta_orden(QStringLiteral("mnuVenFacturas")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return w->mdi->activeSubWindow() && qobject_cast<editores::frmFacVentas*>(w->mdi->activeSubWindow()->widget()); },
        3000));
    QMdiSubWindow* marco = w->mdi->activeSubWindow();
    const QPointer<editores::frmFacVentas> f = qobject_cast<editores::frmFacVentas*>(marco->widget());
    ASSERT_TRUE(f);
    const auto foco = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };

    tecla(Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(f->logica()->CreandoDocumento()) << env.windows().messages().join(u'|').toStdString();

    // Number, date, customer (typed), remarks, then the lines.
    QStringList recorrido { foco() };
    for (int i = 0; i < 4; ++i) {
        if (QApplication::focusWidget() == f->bdCampo[4])
            escribe(QStringLiteral("2"));
        tecla(Qt::Key_Tab);
        recorrido << foco();
    }
    ASSERT_EQ(recorrido.join(u' ').toStdString(), "bdCampo_0 bdCampo_1 bdCampo_4 bdCampo_5 gridArticulos");

    // The first line: the article and its quantity, then Enter along the
    // line; at its end Enter reaches "Nuevo" and Enter again opens the next
    // line, on its article.
    escribe(QStringLiteral("5"));
    tecla(Qt::Key_Return);
    escribe(QStringLiteral("2"));
    tecla(Qt::Key_Return);
    QStringList pasos;
    for (int i = 0; i < 12 && f->gridArticulos->currentRow() == 0; ++i) {
        pasos << QString::number(f->gridArticulos->currentColumn()) + u'@' + foco();
        tecla(Qt::Key_Return);
    }
    ASSERT_EQ(f->gridArticulos->currentRow(), 1) << pasos.join(u' ').toStdString();
    EXPECT_EQ(f->gridArticulos->currentColumn(), 0);
    EXPECT_EQ(QApplication::focusWidget(), f->gridArticulos) << foco().toStdString();
    EXPECT_TRUE(pasos.contains(QStringLiteral("10@btnArtNuevo"))) << pasos.join(u' ').toStdString();
    escribe(QStringLiteral("12"));
    tecla(Qt::Key_Return);

    tecla(Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(f->logica()->CreandoDocumento()) << env.windows().messages().join(u'|').toStdString();
    EXPECT_EQ(filas(QStringLiteral("SELECT c.[Cliente], l.[Linea], l.[Articulo], l.[Cantidad] FROM [Cabecera Facturas de "
                                   "Venta] c JOIN [Lineas Facturas de Venta] l ON l.[Numero] = c.[Numero] ORDER BY "
                                   "l.[Linea]")),
        (QStringList { QStringLiteral("2|1|5|2"), QStringLiteral("2|2|12|1") }));

    // The hints of the lines stay with the invoice: another window opened
    // over it shows none of them, and once the invoice is left the bar is
    // empty.
    const QString kFinLineas = QStringLiteral("  F12 Terminar Introducción de Artículos ");
    EXPECT_TRUE(QTest::qWaitFor([&] { return mensaje_estado() == kFinLineas; }, 3000)) << mensaje_estado().toStdString();
    ASSERT_TRUE(w->ejecuta_orden(QStringLiteral("mnuVenNotas")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->mdi->activeSubWindow() && w->mdi->activeSubWindow() != marco; }, 3000));
    // Some ticks of the invoice's hint timer.
    QTest::qWait(600);
    EXPECT_NE(mensaje_estado().toStdString(), kFinLineas.toStdString()) << foco().toStdString();
    tecla(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->mdi->activeSubWindow() == marco; }, 3000));
    tecla(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f || f->isHidden(); }, 3000));
    QTest::qWait(600);
    EXPECT_EQ(mensaje_estado().toStdString(), "");
}

