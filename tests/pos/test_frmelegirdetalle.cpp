// The two-column picker over the kitchen details, and the keyboard's details button.
#include "empresa_pos.h"
#include "modal.h"
#include "platform/twips.h"
#include "pos/dialogos/frmelegirdetalle.h"
#include "pos/dialogos/frmteclado.h"
#include "zumbel/pngbutton.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace vq;
using namespace vq::pos;

namespace {

// Checks the picker of kitchen details against a real table, from the query to the values it
// returns. SetUp empties Detalles, a case adds its rows, and abre() hands back a configured dialog
// that is not yet shown, so a case can still change its fields before show() loads the list. Rows
// are then chosen by key, click or check mark, and the answer is read from the dialog or, for
// multiple selection, from the shared estado(). Two cases nest the picker and the on-screen
// keyboard, one in each direction.
class Detalle : public test::EmpresaPos {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the DELETE below works on the company it prepares.
        EmpresaPos::SetUp();
        // Each case lists only its own details, not those the company comes with.
        base->execute(QStringLiteral("DELETE FROM [Detalles]"));
    }
    std::unique_ptr<frmElegirDetalle> abre(const QString& textoInicial = {}, bool actualiza = true)
    {
        auto f = std::make_unique<frmElegirDetalle>();
        f->tabla = QStringLiteral("Detalles");
        f->Campo1 = QStringLiteral("Codigo");
        f->Campo2 = QStringLiteral("Detalle");
        f->Actualiza = actualiza;
        f->TextoInicial = textoInicial;
        return f;
    }
    // The codes go in as 3, 1, 2, so a list in code order (Al Punto, Poco Hecho, Sin Tomate)
    // cannot be mistaken for one in insertion order.
    void tres_detalles()
    {
        detalle(3, QStringLiteral("Sin Tomate"));
        detalle(1, QStringLiteral("Al Punto"));
        detalle(2, QStringLiteral("Poco Hecho"));
    }
};

TEST_F(Detalle, UnaTablaVaciaDaNingunoQueVaciaElDetalle)
{
    auto f = abre();
    f->show();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Detalles"));
    ASSERT_EQ(f->lvRegistros()->topLevelItemCount(), 1);
    EXPECT_EQ(f->lvRegistros()->topLevelItem(0)->text(0), QStringLiteral("[Ninguno]"));
    QTest::mouseClick(f->btnSeleccionar(), Qt::LeftButton);
    // Choosing the placeholder row counts as an answer: Eleccion is true with both results empty,
    // which is how a caller tells "no detail" from a cancelled window.
    EXPECT_TRUE(f->Eleccion());
    EXPECT_EQ(f->Resultado1(), QString());
    EXPECT_EQ(f->Resultado2(), QString());
}

TEST_F(Detalle, FilasEnOrdenDeCodigoYPreseleccionExacta)
{
    tres_detalles();
    struct Caso {
        QString inicial;
        QString elegido;
    };
    // The initial text must match a row exactly, case included. "Sin Tomate" selects the third
    // row, while "sin tomate" matches none and leaves the first row selected, as an empty text
    // does.
    for (const Caso& c : { Caso { QString(), QStringLiteral("Al Punto") },
             Caso { QStringLiteral("Sin Tomate"), QStringLiteral("Sin Tomate") },
             Caso { QStringLiteral("sin tomate"), QStringLiteral("Al Punto") } }) {
        auto f = abre(c.inicial);
        f->show();
        ASSERT_EQ(f->lvRegistros()->topLevelItemCount(), 3);
        EXPECT_EQ(f->lvRegistros()->topLevelItem(2)->text(1), QStringLiteral("Sin Tomate"));
        // Eight twips are about half a pixel at 96 dpi, so the code column takes next to no room
        // although its text is still there to be returned.
        EXPECT_EQ(f->lvRegistros()->columnWidth(0), twipsToPixels(8));
        QTest::keyClick(f->lvRegistros(), Qt::Key_Return);
        EXPECT_EQ(f->Resultado2(), c.elegido) << c.inicial.toStdString();
        EXPECT_FALSE(f->Resultado1().isEmpty());
    }
}

TEST_F(Detalle, SinActualizaLaListaQuedaVaciaHastaF5)
{
    tres_detalles();
    auto f = abre({}, false);
    f->show();
    // The list is not loaded at all, so even the "[Ninguno]" row is absent, unlike with an empty
    // table.
    EXPECT_EQ(f->lvRegistros()->topLevelItemCount(), 0);
    QTest::keyClick(f->lvRegistros(), Qt::Key_F5);
    EXPECT_EQ(f->lvRegistros()->topLevelItemCount(), 3);
    // This second picker is never refreshed: with no row to take, the select button yields no
    // choice.
    auto g = abre({}, false);
    g->show();
    QTest::mouseClick(g->btnSeleccionar(), Qt::LeftButton);
    EXPECT_FALSE(g->Eleccion());
}

TEST_F(Detalle, UnNombreDeTablaOCampoDesconocidoMuestraElErrorSinConsulta)
{
    tres_detalles();
    auto f = abre();
    // The bracket in this text would end a bracketed column name early. No column has this name,
    // so the dialog reports one error, lists nothing and stays open.
    f->Campo2 = QStringLiteral("Detalle] FROM [Articulos]; --");
    f->show();
    EXPECT_EQ(f->lvRegistros()->topLevelItemCount(), 0); // no "[Ninguno]" after a failure
    ASSERT_EQ(entorno.windows().messages().size(), 1);
    EXPECT_TRUE(f->isVisible());
}

TEST_F(Detalle, SeleccionMultipleDejaLosCodigosMarcados)
{
    tres_detalles();
    // Four old codes are left in the shared list and two rows get marked, so a leftover from
    // appending or from overwriting in place would show.
    estado().CodigosSeleccionados
        = { QStringLiteral("9"), QStringLiteral("8"), QStringLiteral("7"), QStringLiteral("6") };
    auto f = abre();
    f->SeleccionMultiple = true;
    f->show();
    for (int i : { 0, 2 })
        f->lvRegistros()->topLevelItem(i)->setCheckState(0, Qt::Checked);
    QTest::mouseClick(f->btnSeleccionar(), Qt::LeftButton);
    // Rows 0 and 2 hold codes 1 and 3, and the codes come back in list order.
    EXPECT_EQ(estado().CodigosSeleccionados, QStringList({ QStringLiteral("1"), QStringLiteral("3") }));

    auto g = abre(QStringLiteral("Poco Hecho"));
    g->SeleccionMultiple = true;
    g->show();
    QTest::mouseClick(g->btnSeleccionar(), Qt::LeftButton);
    // In multiple mode the row matching the initial text counts as marked without a click, so code
    // 2 is returned.
    EXPECT_EQ(estado().CodigosSeleccionados, QStringList(QStringLiteral("2")));
}

TEST_F(Detalle, ElTecladoDevuelveUnTextoLibreOLaListaSigueAbierta)
{
    tres_detalles();
    auto f = abre(QStringLiteral("Poco Hecho"));
    f->show();
    // Cancelled keyboard: the picker stays open.
    test::en_ventana_modal(
        [](QWidget* w) {
            auto* t = static_cast<frmTeclado*>(w);
            EXPECT_EQ(t->etiNumero(), QStringLiteral("Poco Hecho"));
            t->btnCancelar_Click();
        },
        f.get());
    // The click returns once the callback has closed the nested keyboard, so the picker can be
    // checked right after it.
    QTest::mouseClick(f->btnTeclado(), Qt::LeftButton);
    EXPECT_TRUE(f->isVisible());
    // Accepted keyboard: Resultado1 empty, Resultado2 the typed text.
    test::en_ventana_modal(
        [](QWidget* w) {
            auto* t = static_cast<frmTeclado*>(w);
            // The keyboard opens with the picker's text in it, and the typed letters would be
            // added to "Poco Hecho" without this.
            t->btnLimpiar_Click();
            QTest::keyClicks(t, QStringLiteral("Muy hecho"));
            QTest::mouseClick(t->btnAceptar(), Qt::LeftButton); // the physical space armed the mark
            QTest::mouseClick(t->btnAceptar(), Qt::LeftButton);
        },
        f.get());
    QTest::mouseClick(f->btnTeclado(), Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(f->Eleccion());
    // A free text has no code in the table, hence the empty first result.
    EXPECT_EQ(f->Resultado1(), QString());
    EXPECT_EQ(f->Resultado2(), QStringLiteral("Muy hecho"));
}

TEST_F(Detalle, OcultarTecladoMueveLosBotones)
{
    auto f = abre();
    // Set before show(), which lays out the window: the select and cancel buttons then sit 1200
    // twips apart, at 1075 and 2275.
    f->OcultarTeclado = true;
    f->show();
    EXPECT_FALSE(f->btnTeclado()->isVisible());
    EXPECT_EQ(f->btnSeleccionar()->x(), twipsToPixels(1075));
    EXPECT_EQ(f->btnCancelar()->x(), twipsToPixels(2275));
}

TEST_F(Detalle, ElBotonDetallesDelTecladoSustituyeElTexto)
{
    tres_detalles();
    frmTeclado t;
    t.modelo = QStringLiteral("2");
    t.TextoInicial = QStringLiteral("escrito");
    t.VerDetalles = true;
    t.show();
    // The display's left edge when the details button is on view.
    EXPECT_EQ(t.display()->x(), twipsToPixels(1545));
    test::en_ventana_modal(
        [](QWidget* w) {
            auto* p = static_cast<frmElegirDetalle*>(w);
            // Opened from the keyboard, the picker hides its own keyboard button, so the two
            // windows cannot keep opening each other.
            EXPECT_FALSE(p->btnTeclado()->isVisible());
            p->btnCancelar_Click();
        },
        &t);
    QTest::mouseClick(t.btnDetalles(), Qt::LeftButton);
    // A cancelled picker leaves the written text as it was.
    EXPECT_EQ(t.etiNumero(), QStringLiteral("escrito"));
    test::en_ventana_modal(
        [](QWidget* w) {
            auto* p = static_cast<frmElegirDetalle*>(w);
            // Row 1 in code order is code 2, "Poco Hecho"; it replaces "escrito" instead of being
            // added to it, and the keyboard stays open for more typing.
            p->lvRegistros()->setCurrentItem(p->lvRegistros()->topLevelItem(1));
            p->btnSeleccionar_Click();
        },
        &t);
    QTest::mouseClick(t.btnDetalles(), Qt::LeftButton);
    EXPECT_EQ(t.etiNumero(), QStringLiteral("Poco Hecho"));
    EXPECT_TRUE(t.isVisible());
}

} // namespace
