// The supplier order and purchase delivery-note window: opened by its
// registered name on the last document of the kind, with its three pages,
// the invoiced box and the document beside it, the conversion targets
// without the re-pricing, and the warehouse column under its setting.
#include "core/consultas.h"
#include "core/estado.h"
#include "editors/editordocumento.h"
#include "editors/frmfacventas.h"
#include "editors/registro.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "platform/settings.h"
#include "pos/registro.h"
#include "tests/editors/empresa_editor.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace vq;
using editores::frmFacVentas;

namespace {

// Every test starts from a fresh company with supplier 3 and two purchase delivery notes, 4 and 9,
// both from that supplier. No supplier order is stored, so the same fixture serves a kind that
// opens on a document and a kind that opens on an empty file. SetUp fills the tables first, and a
// test then calls abre with the kind it wants.
class VentanaDocCompras : public ::testing::Test {
protected:
    void SetUp() override
    {
        carpeta.abre();
        test::EmpresaEditor::prepara_estado();
        estado().UsuarioActual = QStringLiteral("Supervisor");
        pos::registra_modulo();
        editores::registra_modulo();
        carpeta.añade_fila(QStringLiteral("Proveedores"),
            { { QStringLiteral("Codigo"), 3 }, { QStringLiteral("Razon Social"), QStringLiteral("Mayorista") } });
        // Only note 9 is invoiced and names an invoice in Documento; note 4 leaves that text
        // empty. Note 9 has both the higher number and the later date (9 March against 4 March).
        for (int n : { 4, 9 })
            carpeta.añade_fila(QStringLiteral("Cabecera Albaranes de Compra"),
                { { QStringLiteral("Numero"), n }, { QStringLiteral("Fecha"), QDate(2024, 3, n) },
                    { QStringLiteral("Proveedor"), 3 }, { QStringLiteral("Moneda"), 2 },
                    { QStringLiteral("Facturado"), n == 9 },
                    { QStringLiteral("Documento"), n == 9 ? QStringLiteral("En Facturas de Compra nº 2") : QString() },
                    { QStringLiteral("Su Albaran"), QStringLiteral("AL-%1").arg(n) } });
    }
    void TearDown() override
    {
        // The open company database hangs from the global estado(), which outlives the fixture, so
        // it is let go here, before the members carpeta and env are destroyed.
        estado().BaseDatosEmpresa.reset();
        cierra_base_usuarios();
    }

    std::unique_ptr<frmFacVentas> abre(const QString& tipo)
    {
        // The cast is unchecked: it holds only while this name is registered for a frmFacVentas.
        // The unique_ptr takes over the window, so it is deleted when the test ends.
        std::unique_ptr<frmFacVentas> f(static_cast<frmFacVentas*>(crea_formulario(QStringLiteral("frmDocCompras"))));
        pon_entrada(f.get(), EntradaVentana::NombreDocumento, tipo);
        f->show();
        f->activateWindow();
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        // After a failure here the test still goes on with the window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        EXPECT_TRUE(f->cargado());
        return f;
    }

    // Declared before carpeta, whose initialiser uses it; members are also destroyed in reverse
    // order, so env outlasts the folder.
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
};

} // namespace

TEST_F(VentanaDocCompras, OpensOnTheLastDeliveryNoteWithItsPagesAndMark)
{
    auto f = abre(QStringLiteral("Albaranes de Compra"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Albaranes de Compra"));
    EXPECT_EQ(f->property("HelpContextID").toInt(), 5002);
    // Of the stored notes 4 and 9 the window lands on 9, and the supplier's own number AL-9 comes
    // from the same row.
    EXPECT_EQ(f->bdCampo[0]->text(), QStringLiteral("9"));
    EXPECT_EQ(f->bdCampo[3]->text(), QStringLiteral("AL-9"));
    EXPECT_EQ(f->etiCampo[83]->text(), QStringLiteral("Su Nº Albarán:"));
    EXPECT_TRUE(f->chkFacturado->isChecked());
    EXPECT_EQ(f->bdCampo[23]->text(), QStringLiteral("En Facturas de Compra nº 2"));
    ASSERT_EQ(f->tabFichero->count(), 3);
    EXPECT_EQ(f->tabFichero->tabText(0), QStringLiteral("&1. Datos Comerciales"));
    EXPECT_EQ(f->tabFichero->tabText(1), QStringLiteral("&2. Datos de Envío"));
    EXPECT_EQ(f->tabFichero->tabText(2), QStringLiteral("&3. Utiles"));
    EXPECT_EQ(f->comConvertir->itemText(0), QStringLiteral("Facturas de Compra"));
    // isVisibleTo goes by what is hidden between the widget and the window, so the answer does not
    // depend on the window being on screen.
    EXPECT_FALSE(f->btnTarifa->isVisibleTo(f.get()));
    EXPECT_TRUE(f->chkFacturado->isVisibleTo(f.get()));
    // This is the warehouse column; it stays hidden because this test saves no "almacen" setting.
    EXPECT_TRUE(f->gridArticulos->isColumnHidden(11));
    // Nothing has been edited since the note was loaded, so there is nothing to save.
    EXPECT_FALSE(f->accion(QStringLiteral("guardar"))->isEnabled());
}

TEST_F(VentanaDocCompras, TheWarehouseColumnShowsUnderItsSetting)
{
    // Saved before the window is created, so that the setting is already there when the columns
    // are laid out.
    settings().save(QStringLiteral("Opciones"), QStringLiteral("almacen"), QStringLiteral("1"));
    auto f = abre(QStringLiteral("Pedidos a Proveedores"));
    EXPECT_EQ(f->property("HelpContextID").toInt(), 5001);
    EXPECT_FALSE(f->gridArticulos->isColumnHidden(11));
    EXPECT_EQ(f->gridArticulos->horizontalHeaderItem(11)->text(), QStringLiteral("Almacen"));
    // An empty file: only add, help and leave.
    EXPECT_TRUE(f->accion(QStringLiteral("añadir"))->isEnabled());
    EXPECT_FALSE(f->accion(QStringLiteral("eliminar"))->isEnabled());
}
