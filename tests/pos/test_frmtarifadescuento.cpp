// The tariff, discount and size picker over a small company file.
#include "empresa_pos.h"
#include "modal.h"
#include "platform/twips.h"
#include "pos/dialogos/frmtarifadescuento.h"
#include "zumbel/pngbutton.h"

#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>

using namespace vq;
using namespace vq::pos;

namespace {

// Runs the picker in its three modes over the fixture's company: article prices, the discount
// table and the sizes of an article. abre() sets the mode, the reference and the customer before
// show(), which loads the list, and filas() turns the list into plain strings, so that content,
// order and column count are compared at once. A case then selects a row, accepts or cancels, and
// reads Eleccion and the two results, which hold the row's first two columns. The final case goes
// through elige_tarifa, which runs the same dialog modally.
class Tarifa : public test::EmpresaPos {
protected:
    // The picker shown in a mode; its rows as "col1|col2|..." in list order.
    std::unique_ptr<frmTarifaDescuento> abre(const QString& modelo, const QString& ref, int32_t cliente = 0)
    {
        auto f = std::make_unique<frmTarifaDescuento>();
        f->modelo = modelo;
        f->RefArticulo = ref;
        f->CodCliente = cliente;
        f->show();
        return f;
    }
    // Empty cells still give their separators: a row of four columns with text in the first alone
    // reads "[Ninguno]|||".
    static QStringList filas(const frmTarifaDescuento& f)
    {
        QStringList r;
        QTreeWidget* lista = f.lvRegistros();
        for (int i = 0; i < lista->topLevelItemCount(); ++i) {
            QStringList celdas;
            for (int c = 0; c < lista->columnCount(); ++c)
                celdas << lista->topLevelItem(i)->text(c);
            r << celdas.join(u'|');
        }
        return r;
    }
};

TEST_F(Tarifa, ModoUnoListaLosNuevePrecios)
{
    auto f = abre(QStringLiteral("1"), QStringLiteral("CAM"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Tarifa del artículo CAM - CAMISETA"));
    // The prices are 1,25 times the tariff number, so PVP 3 is 3,75. PVP 2 breaks the pattern at
    // 0,00 and keeps its row all the same.
    EXPECT_EQ(filas(*f),
        QStringList({ QStringLiteral("PVP 1|1,25"), QStringLiteral("PVP 2|0,00"), QStringLiteral("PVP 3|3,75"),
            QStringLiteral("PVP 4|5,00"), QStringLiteral("PVP 5|6,25"), QStringLiteral("PVP 6|7,50"),
            QStringLiteral("PVP 7|8,75"), QStringLiteral("PVP 8|10,00"), QStringLiteral("PVP 9|11,25") }));
    f->lvRegistros()->setCurrentItem(f->lvRegistros()->topLevelItem(2));
    QTest::mouseClick(f->btnSeleccionar(), Qt::LeftButton);
    EXPECT_TRUE(f->Eleccion());
    EXPECT_EQ(f->Resultado1(), QStringLiteral("PVP 3"));
    EXPECT_EQ(f->Resultado2(), QStringLiteral("3,75"));
}

TEST_F(Tarifa, UnaReferenciaConComillaEsUnValorYNoTextoDeLaConsulta)
{
    // The quote would end a string literal inside the SQL text. Finding GORRA in the title shows
    // that the whole reference was matched.
    auto f = abre(QStringLiteral("1"), QStringLiteral("O'NEIL"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Tarifa del artículo O'NEIL - GORRA"));
    EXPECT_EQ(filas(*f).size(), 9);
    EXPECT_TRUE(entorno.windows().messages().isEmpty());
}

TEST_F(Tarifa, SinFilasQuedaNingunoQueDevuelveResultadosVacios)
{
    for (const QString& modo : { QStringLiteral("1"), QStringLiteral("3") }) {
        auto f = abre(modo, QStringLiteral("NOEXISTE"));
        EXPECT_TRUE(f->windowTitle().endsWith(QStringLiteral("NOEXISTE -  ¡¡ NO EXISTE !! "))) << modo.toStdString();
        // Mode 1 has two columns and mode 3 has four, hence one or three separators after the
        // placeholder.
        EXPECT_EQ(filas(*f), QStringList(QStringLiteral("[Ninguno]") + QString(modo == u'3' ? 3 : 1, u'|')));
        QTest::keyClick(f->lvRegistros(), Qt::Key_Return);
        // Accepting the placeholder is still a choice, with empty results; cancelling would leave
        // Eleccion false.
        EXPECT_TRUE(f->Eleccion());
        EXPECT_EQ(f->Resultado1(), QString());
        EXPECT_EQ(f->Resultado2(), QString());
    }
}

TEST_F(Tarifa, ModoDosUsaLaTablaDelClienteYPreseleccionaLaFilaDelArticulo)
{
    struct Caso {
        int32_t cliente;
        QString ref;
        QString primera;
        QString elegida;
    };
    // The first row tells which discount table was read: 11,50 belongs to table 1 and 21,50 to
    // table 2. The chosen row comes from the article, so CAM gets row 3 in both tables.
    const Caso casos[] = {
        { 0, QStringLiteral("CAM"), QStringLiteral("1|11,50"), QStringLiteral("3") }, // no customer: table 1, row 3
        { 999, QStringLiteral("CAM"), QStringLiteral("1|11,50"), QStringLiteral("3") }, // missing customer: table 1
        { 5, QStringLiteral("CAM"), QStringLiteral("1|21,50"), QStringLiteral("3") }, // customer's table 2
        { 5, QStringLiteral("O'NEIL"), QStringLiteral("1|21,50"), QStringLiteral("1") }, // row 0: no preselection
    };
    for (const Caso& c : casos) {
        auto f = abre(QStringLiteral("2"), c.ref, c.cliente);
        const QStringList r = filas(*f);
        ASSERT_EQ(r.size(), 5);
        EXPECT_EQ(r.first(), c.primera) << c.cliente;
        // No row is clicked beforehand, so the result is whatever the dialog preselected.
        QTest::mouseClick(f->btnSeleccionar(), Qt::LeftButton);
        EXPECT_EQ(f->Resultado1(), c.elegida) << c.cliente;
    }
}

TEST_F(Tarifa, UnaFilaDeArticuloFueraDeRangoMuestraElErrorYNoAnadeNinguno)
{
    // The table has five rows, so row 7 cannot be preselected.
    base->execute(QStringLiteral("UPDATE [Articulos] SET [Tabla Descuento] = 7 WHERE [Referencia] = 'CAM'"));
    auto f = abre(QStringLiteral("2"), QStringLiteral("CAM"));
    // The rows were already listed when the preselection failed, and they stay; the error adds no
    // placeholder to them.
    EXPECT_EQ(filas(*f).size(), 5);
    ASSERT_EQ(entorno.windows().messages().size(), 1);
    // The check covers the fixed opening of the message and leaves the error number and text after
    // it open.
    EXPECT_TRUE(entorno.windows().messages().first().startsWith(QStringLiteral("Se ha producido el error nº ")));
    EXPECT_TRUE(f->isVisible());
}

TEST_F(Tarifa, ModoTresOrdenaPorTallaYLosEncabezadosInviertenElOrden)
{
    auto f = abre(QStringLiteral("3"), QStringLiteral("CAM"));
    EXPECT_EQ(f->width(), twipsToPixels(4935));
    EXPECT_EQ(f->btnSeleccionar()->x(), twipsToPixels(945));
    // Sizes sort as text (L, M, XL), and the notes 2, 3, 1 show that this is not the order of the
    // notes.
    EXPECT_EQ(filas(*f),
        QStringList({ QStringLiteral("L|AZUL|1,00|nota 2"), QStringLiteral("M|VERDE|1.234,00|nota 3"),
            QStringLiteral("XL|ROJO|2,50|nota 1") }));
    // One entry for each column: 0 for no arrow, 1 for ascending and 2 for descending.
    EXPECT_EQ(f->orden().imagenes, std::vector<int>({ 1, 0, 0, 0 }));
    // A click on the column already sorted turns its order round, which brings XL to the top.
    f->cabecera_Click(0);
    EXPECT_EQ(f->orden().imagenes, std::vector<int>({ 2, 0, 0, 0 }));
    EXPECT_EQ(filas(*f).first(), QStringLiteral("XL|ROJO|2,50|nota 1"));
    // Another column starts ascending and clears the mark of the previous one; by colour, AZUL
    // comes before ROJO and VERDE.
    f->cabecera_Click(1);
    EXPECT_EQ(f->orden().imagenes, std::vector<int>({ 0, 1, 0, 0 }));
    EXPECT_EQ(filas(*f).first(), QStringLiteral("L|AZUL|1,00|nota 2"));
    // F5 reloads in the current order and selects the first row again.
    f->lvRegistros()->setCurrentItem(f->lvRegistros()->topLevelItem(2));
    QTest::keyClick(f->lvRegistros(), Qt::Key_F5);
    EXPECT_EQ(f->lvRegistros()->currentItem()->text(0), QStringLiteral("L"));
    EXPECT_EQ(f->orden().imagenes, std::vector<int>({ 0, 1, 0, 0 }));
}

TEST_F(Tarifa, CancelarDespuesDeElegirNoDevuelveNada)
{
    auto f = abre(QStringLiteral("1"), QStringLiteral("CAM"));
    // A row is selected first, so the empty results below show that cancelling discards it.
    f->lvRegistros()->setCurrentItem(f->lvRegistros()->topLevelItem(4));
    QTest::keyClick(f.get(), Qt::Key_Escape); // Esc has no binding
    EXPECT_TRUE(f->isVisible());
    QTest::mouseClick(f->btnCancelar(), Qt::LeftButton);
    EXPECT_FALSE(f->Eleccion());
    EXPECT_EQ(f->Resultado1(), QString());
    EXPECT_EQ(f->Resultado2(), QString());
}

TEST_F(Tarifa, EligeTarifaDevuelveLasDosColumnas)
{
    test::en_ventana_modal([](QWidget* w) {
        auto* f = static_cast<frmTarifaDescuento*>(w);
        f->lvRegistros()->setCurrentItem(f->lvRegistros()->topLevelItem(1));
        // The signal stands in for a double click and carries the current item, so the row has to
        // be made current first.
        emit f->lvRegistros()->itemDoubleClicked(f->lvRegistros()->currentItem(), 0);
    });
    // Row 1 in size order is M. The pair holds size and colour; the price and the note are not
    // returned.
    const auto r = elige_tarifa(3, QStringLiteral("CAM"));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->first, QStringLiteral("M"));
    EXPECT_EQ(r->second, QStringLiteral("VERDE"));
}

} // namespace
