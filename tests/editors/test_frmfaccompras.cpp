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
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace vq;
using editores::frmFacVentas;

namespace {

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
        carpeta.añade_fila(QStringLiteral("Proveedores"),
            { { QStringLiteral("Codigo"), 5 }, { QStringLiteral("Razon Social"), QStringLiteral("Mayorista") },
                { QStringLiteral("Forma de Pago"), 7 } });
        carpeta.añade_fila(QStringLiteral("Formas de Pago"),
            { { QStringLiteral("Codigo"), 7 }, { QStringLiteral("Nombre"), QStringLiteral("30 días") },
                { QStringLiteral("Numero Pagos"), 1 }, { QStringLiteral("Dias Pago 1"), 30 },
                { QStringLiteral("Porcentaje Pago 1"), 100 } });
        carpeta.añade_fila(QStringLiteral("Articulos"),
            { { QStringLiteral("Referencia"), QStringLiteral("5") },
                { QStringLiteral("Descripcion"), QStringLiteral("Café en grano") },
                { QStringLiteral("Ultimo Precio Compra"), 0.70 }, { QStringLiteral("Proveedor 1"), 5 },
                { QStringLiteral("Precio Compra Proveedor"), 0.80 }, { QStringLiteral("Minimo Comprar"), 6 },
                { QStringLiteral("Unidades Bulto"), 12 } });
    }
    void TearDown() override
    {
        estado().BaseDatosEmpresa.reset();
        cierra_base_usuarios();
    }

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

    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
};

} // namespace

TEST_F(VentanaFacCompras, EachKindWithTheSuppliersHeaderAndPages)
{
    const std::pair<const char*, const char*> casos[]
        = { { "Facturas de Compra", "Su Nº Factura:" }, { "Notas de Compra", "Su Nº Nota:" } };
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
        int visibles = 0;
        for (int c = 0; c < f->gridArticulos->columnCount(); ++c)
            visibles += f->gridArticulos->isColumnHidden(c) ? 0 : 1;
        EXPECT_EQ(visibles, 11);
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
    editores::EditorDocumento& l = *f->logica();
    l.nuevo_documento();
    ASSERT_TRUE(l.CreandoDocumento());
    f->bdCampo[4]->setFocus();
    QTest::keyClicks(f->bdCampo[4], QStringLiteral("5"));
    f->txtObservaciones->setFocus();
    EXPECT_EQ(f->etiNombre[4]->text(), QStringLiteral("Mayorista"));
    EXPECT_EQ(l.texto_campo(8), QStringLiteral("7")); // the supplier's payment method

    f->gridArticulos->setFocus();
    f->gridArticulos->setCurrentCell(0, 0);
    QTest::keyClick(f->gridArticulos, Qt::Key_5);
    QTest::keyClick(f->txtEdit, Qt::Key_Return);
    EXPECT_EQ(l.linea(0).descripcion, QStringLiteral("Café en grano"));
    EXPECT_EQ(l.linea(0).precio, Currency::fromDouble(0.80)); // slot 1, not the last price
    EXPECT_EQ(l.linea(0).coste, Currency::fromDouble(0.70));
    EXPECT_DOUBLE_EQ(l.linea(0).cantidad, 6); // the minimum purchase
    // A quantity under the minimum goes back to it.
    QTest::keyClick(f->gridArticulos, Qt::Key_2);
    QTest::keyClick(f->txtEdit, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(l.linea(0).cantidad, 6);
    // F4 on the quantity: boxes of 12; a text that is no number is asked again.
    f->gridArticulos->setCurrentCell(0, 6);
    EXPECT_FALSE(f->timerBuscar[10]->isActive()); // no tariff on a purchase price
    f->gridArticulos->setCurrentCell(0, 5);
    EXPECT_TRUE(f->timerBuscar[14]->isActive());
    env.windows().answerInput(QStringLiteral("tres"));
    env.windows().answerInput(QStringLiteral("3"));
    QTest::keyClick(f->gridArticulos, Qt::Key_F4);
    EXPECT_EQ(env.windows().messages().value(0), QStringLiteral("Solo se permiten valores numéricos"));
    ASSERT_TRUE(f->txtEdit->isVisible());
    EXPECT_EQ(f->txtEdit->text(), QStringLiteral("36,00"));
    QTest::keyClick(f->txtEdit, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(l.linea(0).cantidad, 36);

    ASSERT_TRUE(l.guarda_documento()) << env.windows().messages().join(u'\n').toStdString();
    auto c = estado().BaseDatosEmpresa->openCursor(
        QStringLiteral("SELECT COUNT(*) FROM [Pagos a Proveedores] WHERE Factura = 1 AND Proveedor = 5"));
    EXPECT_GE(c->number(0), 1);
}
