// The family panel: pages, cells and arrows for any number of families,
// cell geometry, button captions, and the widget built from [Familias].
#include "pos/pantalla/frmpanelfamilias.h"
#include "core/formato.h"
#include "pos/pantalla/panelfamilias.h"
#include "tests/pos/empresa_ticket.h"

#include <QSignalSpy>

using namespace vq;
using namespace vq::pos;

// Checks the family panel from its pure arithmetic up to the live widget. The first three tests
// call free functions for page layout, cell rectangles and caption splitting, and need no
// database. The last one fills [Familias], reads it back in display order, and drives the widget
// by emitting the cells' own press signals. Its steps share one panel and one table, so they
// depend on their order: the reload at the end reuses cells built by the first load.
TEST(PanelFamilias, ColocacionDeFamiliasYFlechas)
{
    struct Caso {
        int familias;
        int botones; // family buttons
        QStringList flechas;
    };
    // A page has 12 cells, and the arrows take some of them. The first page holds 11 families and
    // a next arrow, the five middle pages 10 between two arrows, and the last 11 after a previous
    // arrow: 11 + 50 + 11 = 72. Families beyond that get no button, so 80 still gives 72.
    const Caso casos[] = {
        { 0, 0, {} },
        { 11, 11, {} },
        { 12, 12, { "btnFamSiguiente00", "btnFamAnterior01" } },
        { 72, 72,
            { "btnFamSiguiente00", "btnFamAnterior01", "btnFamSiguiente01", "btnFamAnterior02", "btnFamSiguiente02",
                "btnFamAnterior03", "btnFamSiguiente03", "btnFamAnterior04", "btnFamSiguiente04", "btnFamAnterior05",
                "btnFamSiguiente05", "btnFamAnterior06" } },
        { 80, 72, {} },
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.familias);
        int botones = 0;
        QStringList flechas;
        for (const BotonPanel& b : dispone_panel_familias(k.familias)) {
            // Arrows share the list with the family buttons and are told apart by a negative
            // familia.
            if (b.familia >= 0)
                ++botones;
            else
                flechas << b.nombre;
        }
        EXPECT_EQ(botones, k.botones);
        // For 80 only the button count is compared; its empty arrow list is not an expected
        // result.
        if (k.familias != 80)
            EXPECT_EQ(flechas, k.flechas);
    }
    struct Celda {
        int n;
        CeldaPanel celda;
    };
    // A cell is page, row from 0 and column from 1. Family 12 lands in column 2 of page 1 because
    // the previous arrow holds column 1.
    for (const Celda& c :
        { Celda { 1, { 0, 0, 1 } }, Celda { 11, { 0, 2, 3 } }, Celda { 12, { 1, 0, 2 } }, Celda { 21, { 1, 2, 3 } },
            Celda { 22, { 2, 0, 2 } }, Celda { 62, { 6, 0, 2 } }, Celda { 72, { 6, 2, 4 } } })
        EXPECT_EQ(celda_familia(c.n), c.celda) << c.n;
    const std::vector<BotonPanel> doce = dispone_panel_familias(12);
    EXPECT_EQ(doce.back().nombre, QStringLiteral("btnFamilia012"));
    EXPECT_EQ(doce[11].celda, (CeldaPanel { 0, 2, 4 })); // the next arrow of page 0
    EXPECT_EQ(doce[12].celda, (CeldaPanel { 1, 0, 1 })); // the previous arrow of page 1
}

TEST(PanelFamilias, GeometriaDeLasCeldas)
{
    EXPECT_EQ(geometria_celda(0, 1, 1, 1), (RectTwips { 60, 60, 1100, 1250 }));
    EXPECT_EQ(geometria_celda(2, 4, 1, 1), (RectTwips { 3540, 2680, 1100, 1250 }));
    // Margin and size are each cut to whole twips before they are added up. Here 60 x 1.141 gives
    // 68 and 1250 x 1.141 gives 1426, so the top of row 1 is 68 + 1426 + 68 = 1562.
    EXPECT_EQ(geometria_celda(1, 2, 1.012, 1.141), (RectTwips { 1233, 1562, 1113, 1426 }));
    EXPECT_EQ(geometria_celda(2, 4, 1.012, 1.141), (RectTwips { 3579, 3056, 1113, 1426 }));
}

TEST(PanelFamilias, LineasDelTituloDeUnBoton)
{
    struct Caso {
        const char* nombre;
        const char* linea1;
        const char* linea2;
    };
    // A long name breaks after the last blank within its first 12 characters, or at the twelfth
    // when there is none. The blank stays on the first line, so the two lines joined give back the
    // name.
    for (const Caso& k : { Caso { "Refrescos", "Refrescos", "" }, Caso { "Doce letras", "Doce letras", "" },
             Caso { "Bebidas calientes", "Bebidas ", "calientes" }, Caso { "Especialidades", "Especialidad", "es" },
             Caso { "Cafe con leche", "Cafe con ", "leche" },
             // The second line is not cut again, however long.
             Caso { "Tostada de tomate y jamon", "Tostada de ", "tomate y jamon" },
             Caso { " Sinblancodespues", " ", "Sinblancodespues" }, Caso { "", "", "" } }) {
        const QString texto = QString::fromUtf8(k.nombre);
        EXPECT_EQ(dime_primera_linea(texto), QString::fromUtf8(k.linea1)) << k.nombre;
        EXPECT_EQ(dime_segunda_linea(texto), QString::fromUtf8(k.linea2)) << k.nombre;
        EXPECT_EQ(dime_primera_linea(texto) + dime_segunda_linea(texto), texto);
    }
    EXPECT_EQ(tooltip_familia(QStringLiteral("Postres")), QStringLiteral("Artículos de la familia Postres"));
    const TitulosBoton una = posicion_titulos(100, 10, 10, false, false);
    EXPECT_EQ(una.top1, 90);
    const TitulosBoton dosAbajo = posicion_titulos(100, 10, 12, true, false);
    EXPECT_EQ(dosAbajo.top1, 78);
    EXPECT_EQ(dosAbajo.top2, 88);
    // Centred lines meet at half the height, 50, whatever the second one measures: the first
    // starts at 50 - 10.
    const TitulosBoton dosCentro = posicion_titulos(100, 10, 12, true, true);
    EXPECT_EQ(dosCentro.top1, 40);
    EXPECT_EQ(dosCentro.top2, 50);
}

using PanelFamiliasEmpresa = vq::test::EmpresaTicket;

TEST_F(PanelFamiliasEmpresa, PanelConstruidoDesdeLasFamilias)
{
    base->execute(QStringLiteral("DELETE FROM [Familias]"));
    // Orden runs against the code, so family 112 (Orden 2) must come first; 113 has Orden 1 but is
    // kept off tickets.
    for (int i = 1; i <= 13; ++i)
        fila(QStringLiteral("Familias"),
            { { "Codigo", 100 + i }, { "Nombre", QStringLiteral("FAMILIA %1").arg(i) }, { "Orden", 14 - i },
                { "No Mostrar en Tickets", i == 13 }, { "Color Fondo", "255" } });
    const std::vector<FamiliaPanel> leidas = lee_familias_panel();
    ASSERT_EQ(leidas.size(), 12u);
    EXPECT_EQ(leidas.front().codigo, QStringLiteral("112"));
    EXPECT_EQ(leidas.front().colorFondo, 255u);

    PanelFamilias panel;
    panel.resize(400, 400);
    panel.carga_familias(1, 1);
    CeldaTactil* primera = panel.celda(QStringLiteral("btnFamilia001"));
    ASSERT_NE(primera, nullptr);
    EXPECT_EQ(primera->tag, QStringLiteral("112"));
    EXPECT_EQ(primera->toolTip(), QStringLiteral("Artículos de la familia FAMILIA 12"));
    EXPECT_FALSE(primera->imagen.isNull());
    // Red is the low byte of the stored colour, so 255 is pure red.
    EXPECT_EQ(primera->imagen.pixelColor(1, 1), QColor(255, 0, 0));
    // The panel is never shown, so isVisible() would be false here; isHidden() tells only whether
    // the cell itself was hidden.
    EXPECT_FALSE(primera->isHidden());
    EXPECT_EQ(panel.celda(QStringLiteral("btnFamilia013")), nullptr);
    EXPECT_EQ(panel.currentIndex(), 0);

    QSignalSpy elegida(&panel, &PanelFamilias::familiaElegida);
    emit primera->pulsada();
    ASSERT_EQ(elegida.size(), 1);
    EXPECT_EQ(elegida.at(0).at(0).toString(), QStringLiteral("112"));

    CeldaTactil* siguiente = panel.celda(QStringLiteral("btnFamSiguiente00"));
    ASSERT_NE(siguiente, nullptr);
    EXPECT_EQ(siguiente->toolTip(), QStringLiteral("Siguiente"));
    emit siguiente->pulsada();
    EXPECT_EQ(panel.currentIndex(), 1);
    EXPECT_FALSE(siguiente->borde);
    emit panel.celda(QStringLiteral("btnFamAnterior01"))->pulsada();
    EXPECT_EQ(panel.currentIndex(), 0);

    // Built again from fewer families: the cells are kept, the extra ones hidden.
    base->execute(QStringLiteral("UPDATE [Familias] SET [No Mostrar en Tickets] = True WHERE [Codigo] > 102"));
    // Only 101 and 102 remain, so cell 3 and the next arrow have nothing to show.
    panel.carga_familias(1, 1);
    EXPECT_EQ(panel.celda(QStringLiteral("btnFamilia001")), primera);
    EXPECT_TRUE(panel.celda(QStringLiteral("btnFamilia003"))->isHidden());
    EXPECT_TRUE(panel.celda(QStringLiteral("btnFamSiguiente00"))->isHidden());
}
