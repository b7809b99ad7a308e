// Purchase documents kept in the other currency than the company's main one,
// as a company has them after changing its main currency, on the example
// company of the first start, in their windows: a price typed and "Guardar"
// keep the document's currency and its total, and the prices it sets on its
// article come in converted once.
#include "core/empresa.h"
#include "core/estado.h"
#include "editors/editordocumento.h"
#include "editors/frmfacventas.h"
#include "editors/registro.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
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

class CompraOtraMoneda : public ::testing::Test {
protected:
    void SetUp() override
    {
        estado().CapturaErrores = true;
        carpeta.abre();
        pos::registra_modulo();
        editores::registra_modulo();
        carpeta.añade_fila(QStringLiteral("Proveedores"),
            { { QStringLiteral("Codigo"), 3 }, { QStringLiteral("Razon Social"), QStringLiteral("Mayorista") } });
    }
    void TearDown() override { estado().BaseDatosEmpresa.reset(); }

    // The example company opened with that main currency, "Actualizar PVP"
    // on, a supplier and article 1 keeping stock (10 at an average of 300
    // pesetas or 2 euros, the supplier in its first slot, 50 % on PVP 1).
    void arranca(int principal)
    {
        carpeta.pon_datos_empresa(
            { { QStringLiteral("Moneda Principal"), principal }, { QStringLiteral("Actualizar PVP"), true } });
        abre_empresa();
        estado().UsuarioActual = QStringLiteral("Supervisor");
        // The ratio as the program's start sets it.
        estado().RelacionMonedas = 166.386;
        estado().BaseDatosEmpresa->execute(
            QStringLiteral("UPDATE Articulos SET [No Actualizar Stock] = False, Stock = 10, "
                           "[Precio Medio Compra] = ?, [Proveedor 1] = 3, [Beneficio PVP 1] = 50 "
                           "WHERE Referencia = '1'"),
            { principal == 1 ? 300.0 : 2.0 });
    }
    // A stored document of the kind in currency moneda: supplier 3, one line
    // of article 1, 2 at that price, 21 %.
    void guarda(const QString& tipo, int numero, int moneda, double precio)
    {
        carpeta.añade_fila(QStringLiteral("Cabecera ") + tipo,
            { { QStringLiteral("Numero"), numero }, { QStringLiteral("Fecha"), QDate(2024, 3, 5) },
                { QStringLiteral("Proveedor"), 3 }, { QStringLiteral("Moneda"), moneda },
                { QStringLiteral("Tipo Portes"), QStringLiteral("D") } });
        carpeta.añade_fila(QStringLiteral("Lineas ") + tipo,
            { { QStringLiteral("Numero"), numero }, { QStringLiteral("Linea"), 1 },
                { QStringLiteral("Articulo"), QStringLiteral("1") },
                { QStringLiteral("Descripcion"), QStringLiteral("Agua mineral") }, { QStringLiteral("Cantidad"), 2 },
                { QStringLiteral("Precio"), precio }, { QStringLiteral("IVA"), 21 } });
    }
    // The window of the kind by its registered name, on its last document.
    std::unique_ptr<editores::frmFacVentas> abre(const QString& formulario, const QString& tipo)
    {
        std::unique_ptr<editores::frmFacVentas> f(static_cast<editores::frmFacVentas*>(crea_formulario(formulario)));
        pon_entrada(f.get(), EntradaVentana::NombreDocumento, tipo);
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        EXPECT_TRUE(f->cargado());
        return f;
    }
    // The price of line 1 typed as a person types it, then "Guardar".
    void teclea_precio_y_guarda(editores::frmFacVentas& f, const QString& precio)
    {
        f.gridArticulos->setFocus();
        f.gridArticulos->setCurrentCell(0, editores::ColPrecio);
        QTest::keyClick(f.gridArticulos, precio.at(0).toLatin1());
        QTest::keyClicks(f.txtEdit, precio.mid(1));
        QTest::keyClick(f.txtEdit, Qt::Key_Return);
        f.accion(QStringLiteral("guardar"))->trigger();
        EXPECT_FALSE(f.logica()->DocumentoModificado()) << entorno_mensajes();
    }
    std::string entorno_mensajes() { return entorno.windows().messages().join(u'|').toStdString(); }
    static QVariant valor(const QString& sql)
    {
        auto c = estado().BaseDatosEmpresa->openCursor(sql);
        return c->eof() ? QVariant() : c->value(0);
    }
    static double articulo(const char* columna)
    {
        return db::toDouble(valor(
            QStringLiteral("SELECT [%1] FROM Articulos WHERE Referencia = '1'").arg(QString::fromLatin1(columna))));
    }

    test::TestEnvironment entorno;
    test::CarpetaEmpresa carpeta { entorno, schema::DatosEjemplo::Con };
};

} // namespace

// Under pesetas a euro delivery note of 2 × 1,55 + 21 % read TOTAL 3,75 before
// the save and 4 (pesetas) when opened again; under euros a 327-peseta order
// became 327 euros. The document keeps its currency and its total; a note's
// goods receipt sets the article's prices from its price converted once.
TEST_F(CompraOtraMoneda, ASavedNoteOrOrderKeepsItsCurrencyAndItsTotal)
{
    struct Caso {
        int principal;
        const char* tipo;
        int moneda;
        double precio;
        const char* tecleado;
        const char* total; // TOTAL before and after
        double ultimo; // the article's last purchase price after the save
    };
    const Caso casos[] = {
        { 1, "Albaranes de Compra", 2, 1.50, "1,55", "3,75", 257.8983 },
        { 2, "Pedidos a Proveedores", 1, 300, "327", "791", 0 },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        arranca(c.principal);
        const QString tipo = QString::fromLatin1(c.tipo);
        guarda(tipo, 1, c.moneda, c.precio);
        const double ultimo_antes = articulo("Ultimo Precio Compra");
        {
            auto f = abre(QStringLiteral("frmDocCompras"), tipo);
            teclea_precio_y_guarda(*f, QString::fromLatin1(c.tecleado));
            EXPECT_EQ(f->etiImportes[8]->text(), QString::fromLatin1(c.total));
        }
        EXPECT_EQ(
            db::toLong(valor(QStringLiteral("SELECT Moneda FROM [Cabecera %1] WHERE Numero = 1").arg(tipo))), c.moneda);
        auto f = abre(QStringLiteral("frmDocCompras"), tipo);
        EXPECT_EQ(f->etiImportes[8]->text(), QString::fromLatin1(c.total));
        if (c.ultimo != 0)
            EXPECT_EQ(Currency::fromDouble(articulo("Ultimo Precio Compra")), Currency::fromDouble(c.ultimo));
        else
            EXPECT_EQ(articulo("Ultimo Precio Compra"), ultimo_antes);
    }
}

// A euro purchase invoice under pesetas sets the article's last purchase
// price, its supplier's price, its sale price and its average in pesetas:
// 1,55 € is 257,8983 pesetas, not 1,55.
TEST_F(CompraOtraMoneda, AnInvoiceOfTheOtherCurrencySetsTheArticlesPricesConverted)
{
    arranca(1);
    guarda(QStringLiteral("Facturas de Compra"), 1, 2, 1.50);
    auto f = abre(QStringLiteral("frmFacCompras"), QStringLiteral("Facturas de Compra"));
    teclea_precio_y_guarda(*f, QStringLiteral("1,55"));
    EXPECT_EQ(f->etiImportes[8]->text(), QStringLiteral("3,75"));
    const Currency neto = Currency::fromRaw(2578983);
    EXPECT_EQ(Currency::fromDouble(articulo("Ultimo Precio Compra")), neto);
    EXPECT_EQ(Currency::fromDouble(articulo("Precio Compra Proveedor")), neto);
    EXPECT_NEAR(articulo("PVP 1"), 386.8475, 1e-3);
    // The stored line (2 at 1,50 €, 249,579 pesetas) leaves the average, the typed one enters it.
    EXPECT_NEAR(articulo("Precio Medio Compra"), (10 * 300 - 2 * 249.579 + 2 * 257.8983) / 10, 1e-3);
    EXPECT_EQ(
        db::toLong(valor(QStringLiteral("SELECT Moneda FROM [Cabecera Facturas de Compra] WHERE Numero = 1"))), 2);
}

// A euro note under pesetas with a discount, saved again and again in its
// window and then deleted there: every save leaves the same average and the
// delete gives back the one before the note came in (its amount rounded to
// the cent drifted 0,04 pesetas a save).
TEST_F(CompraOtraMoneda, ANoteSavedAgainAndDeletedInItsWindowGivesTheAverageBack)
{
    arranca(1);
    guarda(QStringLiteral("Notas de Compra"), 1, 2, 1.55);
    // Its line, 2 at 1,55 € less 12,5 %, came in at 225,6693 pesetas.
    const double neto = 225.6693;
    const double medio = (10 * 300 + 2 * neto) / 12;
    estado().BaseDatosEmpresa->execute(
        QStringLiteral("UPDATE [Lineas Notas de Compra] SET Descuento = 12.5 WHERE Numero = 1"));
    estado().BaseDatosEmpresa->execute(
        QStringLiteral("UPDATE Articulos SET Stock = 12, [Precio Medio Compra] = ? WHERE Referencia = '1'"), { medio });
    auto f = abre(QStringLiteral("frmFacCompras"), QStringLiteral("Notas de Compra"));
    for (int vez = 1; vez <= 4; ++vez) {
        teclea_precio_y_guarda(*f, QStringLiteral("1,55"));
        EXPECT_NEAR(articulo("Precio Medio Compra"), medio, 1e-9) << "save " << vez;
        EXPECT_EQ(articulo("Stock"), 12);
    }
    entorno.windows().answerMessage(MsgResult::Yes);
    entorno.windows().answerMessage(MsgResult::Yes);
    f->accion(QStringLiteral("eliminar"))->trigger();
    EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Notas de Compra]"))), 0)
        << entorno_mensajes();
    EXPECT_NEAR(articulo("Precio Medio Compra"), 300, 1e-9);
    EXPECT_EQ(articulo("Stock"), 10);
}
