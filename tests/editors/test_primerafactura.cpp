// A first invoice on the example company of the first start, typed as a
// person would: the customer who pays at thirty days, one article, save; the
// header, the line and the receipt as stored, the stock of an article that
// keeps none left alone.
#include "core/empresa.h"
#include "core/estado.h"
#include "editors/editordocumento.h"
#include "editors/frmfacventas.h"
#include "editors/registro.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "platform/db/cursor.h"
#include "pos/registro.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QAction>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace vq;

namespace {

// Types an invoice into the real sales form with key events, saves it through the form's own
// action and reads the result back from the database. The fixture opens a folder with the example
// data, then the company, and registers the modules before the test creates the form by name. The
// test and the fixture share the open database through estado(), and TearDown releases it.
class PrimeraFactura : public ::testing::Test {
protected:
    void SetUp() override
    {
        estado().CapturaErrores = true;
        carpeta.abre();
        abre_empresa();
        estado().UsuarioActual = QStringLiteral("Supervisor");
        pos::registra_modulo();
        editores::registra_modulo();
    }
    void TearDown() override { estado().BaseDatosEmpresa.reset(); }

    // Gives the first row of the query as one string, its columns joined by "|", so a whole row is
    // compared at once; without rows the string is empty.
    static QString fila(const QString& sql)
    {
        auto c = estado().BaseDatosEmpresa->openCursor(sql);
        if (c->eof())
            return {};
        QStringList f;
        for (int i = 0; i < c->fieldCount(); ++i)
            f << c->text(i);
        return f.join(u'|');
    }

    test::TestEnvironment entorno;
    // Declared after entorno because it is built from it; members are destroyed in reverse order,
    // so the folder goes first.
    test::CarpetaEmpresa carpeta { entorno, schema::DatosEjemplo::Con };
};

} // namespace

TEST_F(PrimeraFactura, ClienteArticuloYGuardarDejanCabeceraLineaReciboYStock)
{
    const QString stock_antes = fila(QStringLiteral("SELECT Stock FROM Articulos WHERE Referencia = '1'"));
    std::unique_ptr<editores::frmFacVentas> f(
        static_cast<editores::frmFacVentas*>(crea_formulario(QStringLiteral("frmFacVentas"))));
    pon_entrada(f.get(), EntradaVentana::NombreDocumento, QStringLiteral("Facturas de Venta"));
    f->show();
    f->activateWindow();
    // Keyboard focus only takes effect in an active window, so the typing below has to wait for
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    ASSERT_TRUE(f->cargado());
    f->accion(QStringLiteral("añadir"))->trigger();
    ASSERT_TRUE(f->logica()->CreandoDocumento());
    EXPECT_EQ(f->bdCampo[0]->text(), QStringLiteral("1"));

    f->bdCampo[4]->setFocus();
    QTest::keyClicks(f->bdCampo[4], QStringLiteral("2"));
    // Tab leaves the customer field, and the checks that follow expect the name and the other
    // fields to be filled in from customer 2.
    QTest::keyClick(f->bdCampo[4], Qt::Key_Tab);
    EXPECT_EQ(f->etiNombre[4]->text(), QStringLiteral("Restaurante El Puerto S.L."));
    EXPECT_EQ(f->bdCampo[8]->text(), QStringLiteral("3"));
    EXPECT_EQ(f->bdCampo[13]->text(), QStringLiteral("28013"));

    f->gridArticulos->setFocus();
    f->gridArticulos->setCurrentCell(0, 0);
    // The first key goes to the grid but Return goes to txtEdit, the box where the cell is being
    // edited by then.
    QTest::keyClick(f->gridArticulos, Qt::Key_1);
    QTest::keyClick(f->txtEdit, Qt::Key_Return);
    EXPECT_EQ(f->gridArticulos->item(0, 1)->text(), QStringLiteral("Agua mineral"));
    // No cell is chosen here: Return has already moved on from the article to the quantity, so
    // this 3 is stored as Cantidad.
    QTest::keyClick(f->gridArticulos, Qt::Key_3);
    QTest::keyClick(f->txtEdit, Qt::Key_Return);
    // Shown with a decimal comma; the receipt must carry the same amount, stored as the number
    // 4.95.
    EXPECT_EQ(f->etiImportes[8]->text(), QStringLiteral("4,95"));

    f->accion(QStringLiteral("guardar"))->trigger();
    EXPECT_FALSE(f->logica()->CreandoDocumento());
    EXPECT_FALSE(f->logica()->DocumentoModificado());

    const QDate hoy = QDate::currentDate();
    EXPECT_EQ(fila(QStringLiteral("SELECT Cliente, [Forma de Pago], [Razon Social], Moneda "
                                  "FROM [Cabecera Facturas de Venta] WHERE Numero = 1")),
        QStringLiteral("2|3|Restaurante El Puerto S.L.|2"));
    EXPECT_EQ(fila(QStringLiteral("SELECT Linea, Articulo, Cantidad, IVA FROM [Lineas Facturas de Venta] "
                                  "WHERE Numero = 1")),
        QStringLiteral("1|1|3|10"));
    auto recibo = estado().BaseDatosEmpresa->openCursor(QStringLiteral(
        "SELECT Vencimiento, Importe, Cliente, Caja, Estado FROM [Recibos de Clientes] WHERE Factura = 1"));
    ASSERT_FALSE(recibo->eof());
    // Payment form 3, taken from the customer, puts the due date thirty days after today.
    EXPECT_EQ(recibo->value(0).toDate(), hoy.addDays(30));
    EXPECT_NEAR(recibo->value(1).toDouble(), 4.95, 1e-6);
    EXPECT_EQ(recibo->value(2).toInt(), 2);
    EXPECT_EQ(recibo->value(3).toInt(), 1);
    EXPECT_EQ(recibo->text(4), QStringLiteral("Pendiente"));
    // A single due date means a single receipt, so the cursor must be at its end after one step.
    recibo->moveNext();
    EXPECT_TRUE(recibo->eof());
    // The example's bar articles keep no stock.
    EXPECT_EQ(fila(QStringLiteral("SELECT Stock FROM Articulos WHERE Referencia = '1'")), stock_antes);
}
