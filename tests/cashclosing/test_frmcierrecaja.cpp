// The closing window: F5 and "&Mostrar Cierre de Caja" show the open period,
// activation shows a stored closing, the hidden mode and a failing view.
#include "cashclosing/frmcierrecaja.h"
#include "cashclosing/registro.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "tests/cashclosing/empresa_cierre.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>
#include <memory>

using namespace vq;
using namespace vq::caja;

namespace {

class VentanaCierre : public test::EmpresaCierre {
protected:
    std::unique_ptr<frmCierreCaja> abre_ventana()
    {
        registra_modulo();
        std::unique_ptr<frmCierreCaja> f(qobject_cast<frmCierreCaja*>(crea_formulario(QStringLiteral("frmCierreCaja"))));
        pon_entrada(f.get(), EntradaVentana::CajaActual, 1);
        f->show();
        return f;
    }
};

TEST_F(VentanaCierre, F5MuestraElPeriodoAbierto)
{
    ticket(100001, 12.5);
    ticket(100002, 7, { { QStringLiteral("Forma de Pago"), QStringLiteral("Visa") } });
    auto f = abre_ventana();
    EXPECT_EQ(f->etiNombre[0]->text(), QStringLiteral("1 - Barra"));
    EXPECT_EQ(f->etiNombre[1]->text(), f->txtFecha->text());
    EXPECT_FALSE(f->btnCierre[3]->isEnabled());

    QTest::keyClick(f.get(), Qt::Key_F5);
    EXPECT_EQ(f->modeloListados->rowCount(), 2);
    EXPECT_EQ(f->modeloListados->data(f->modeloListados->index(0, 4), Qt::DisplayRole).toString(), QStringLiteral("12,50"));
    EXPECT_EQ(f->modeloListados->headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Descripción"));
    EXPECT_EQ(f->etiNombre[2]->text(), QStringLiteral("12,50"));
    EXPECT_EQ(f->etiCampo[3]->text(), QStringLiteral("1 F Simp Tarjeta:"));
    EXPECT_EQ(f->etiNombre[11]->text(), QStringLiteral("112,50"));
    EXPECT_EQ(f->etiNombre[83]->text(), QStringLiteral("100001"));
    EXPECT_TRUE(f->btnCierre[1]->isEnabled());
    EXPECT_TRUE(f->btnCierre[13]->isEnabled());
    EXPECT_TRUE(f->btnCierre[8]->isEnabled());
    EXPECT_FALSE(f->pbListados->isVisibleTo(f.get()));
    EXPECT_FALSE(env.windows().busy());
    // The description column widened to its longest text, never below its caption.
    const int descripcion = f->lvListados->header()->sectionSize(5);
    EXPECT_GT(descripcion, f->lvListados->header()->sectionSize(1));

    // The button gives the same view.
    f->btnCierre[0]->click();
    EXPECT_EQ(f->modeloListados->rowCount(), 2);
    EXPECT_EQ(f->lvListados->header()->sectionSize(5), descripcion);
    EXPECT_EQ(f->ultima_vista().figuras.suma_tarjeta, Currency::fromInt(7));
    EXPECT_TRUE(env.windows().messages().isEmpty());
}

TEST_F(VentanaCierre, ActivarMuestraUnCierreGuardado)
{
    carpeta.añade_fila(QStringLiteral("Histórico Cierres Caja"),
        { { QStringLiteral("Numero"), 7 }, { QStringLiteral("Caja"), 1 }, { QStringLiteral("Fecha"), QDate(2024, 3, 9) },
            { QStringLiteral("Saldo Inicial Caja"), 20 }, { QStringLiteral("Importe caja"), 30 } });
    ticket(100001, 10, { { QStringLiteral("Historico"), 7 }, { QStringLiteral("Facturado"), true } });
    estado().CierreConsultado = 7;
    auto f = abre_ventana();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    EXPECT_EQ(f->modeloListados->rowCount(), 1);
    EXPECT_EQ(f->txtImporteCaja->text(), QStringLiteral("30"));
    EXPECT_EQ(f->etiNombre[10]->text(), QStringLiteral("20"));
    EXPECT_EQ(f->etiNombre[11]->text(), QStringLiteral("30,00"));
    EXPECT_FALSE(f->btnCierre[1]->isEnabled());
    EXPECT_TRUE(env.windows().messages().isEmpty());

    // Coming back to the window does not build the same closing again.
    base_empresa_abierta().execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
    QWidget otra;
    otra.show();
    otra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    EXPECT_EQ(f->modeloListados->rowCount(), 1);
    EXPECT_TRUE(env.windows().messages().isEmpty());

    f->close();
    EXPECT_EQ(estado().CierreConsultado, -1);
}

TEST_F(VentanaCierre, SinPermisoLasSumasSeOcultanHastaCuadrar)
{
    settings().save(QStringLiteral("OpcionesTPV"), QStringLiteral("MostrarDatosCierre"), QStringLiteral("No"));
    settings().save(QStringLiteral("OpcionesTPV"), QStringLiteral("ObligaCuadreCaja"), QStringLiteral("Si"));
    carpeta.añade_usuario(QStringLiteral("CAJA"), QStringLiteral("Caja"));
    estado().UsuarioActual = QStringLiteral("CAJA");
    ticket(100001, 50.5);
    auto f = abre_ventana();
    EXPECT_FALSE(f->etiqueta_visible(f->etiNombre[2]));
    EXPECT_FALSE(f->etiqueta_visible(f->etiNombre[11]));
    EXPECT_TRUE(f->etiqueta_visible(f->etiCampo[11]));
    EXPECT_TRUE(f->etiqueta_visible(f->etiNombre[14]));
    EXPECT_TRUE(f->etiqueta_visible(f->lblMensDatos));

    QTest::keyClick(f.get(), Qt::Key_F5);
    EXPECT_EQ(env.windows().messages(),
        QStringList { QStringLiteral("Dinero en caja distinto al contabilizado revisar cierre o caja!!!") });
    EXPECT_FALSE(f->btnCierre[1]->isEnabled());
    // A typed point becomes the decimal comma.
    f->txtImporteCaja->clear();
    QTest::keyClicks(f->txtImporteCaja, QStringLiteral("150.50"));
    EXPECT_EQ(f->txtImporteCaja->text(), QStringLiteral("150,50"));
    QTest::keyClick(f.get(), Qt::Key_F5);
    EXPECT_TRUE(f->btnCierre[1]->isEnabled());
    EXPECT_TRUE(f->etiqueta_visible(f->etiNombre[11]));
}

TEST_F(VentanaCierre, UnaVistaQueFallaAvisaYDejaLaVentanaUsable)
{
    auto f = abre_ventana();
    estado().CierreConsultado = 99; // no such closing
    f->btnCierre_Click(0);
    ASSERT_EQ(env.windows().messages().size(), 1);
    EXPECT_TRUE(env.windows().messages().front().startsWith(QStringLiteral("Se ha producido el error nº 3021.")));
    EXPECT_FALSE(f->pbListados->isVisibleTo(f.get()));
    EXPECT_FALSE(env.windows().busy());

    // The open period without tickets: the refusal, titled with the window's caption.
    env.windows().clear();
    estado().CierreConsultado = -1;
    f->btnCierre_Click(0);
    ASSERT_EQ(env.windows().shown().size(), 1);
    EXPECT_EQ(env.windows().shown().front().title, QStringLiteral("Cierre de Caja"));
    EXPECT_EQ(env.windows().shown().front().icon, MsgIcon::Information);
    EXPECT_FALSE(f->btnCierre[1]->isEnabled());
}

} // namespace
