/*
 * Exercises clsTablePrint by drawing small tables onto a Lienzo built over ObjetoImpresoraFalso,
 * then inspecting the pages it recorded. The helper tabla_prueba builds a table whose texts name
 * their own cell, and busca and veces find or count those texts on a page. Most expectations are
 * plain sums over fixed sizes: 300 for a row, a header row or the footer, and usually 1500 for a
 * column. Page breaks go through the NewPage callback, where the test starts the next page itself
 * and may move the position or cancel.
 */
#include "platform/error.h"
#include "reports/tablaimpresion.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

using namespace vq;
using namespace vq::informes;

namespace {

// A table of n rows and c columns, every cell in one font, "r<row>c<col>".
clsTablePrint tabla_prueba(int filas, int columnas, bool pie)
{
    clsTablePrint t;
    // The footer choice comes before the counts because a count setter is what builds the footer
    // arrays. The counts in turn come before any text, font or width, since setting a count clears
    // those.
    t.setHasFooter(pie);
    t.setRows(filas);
    t.setCols(columnas);
    t.setHeaderRows(1);
    // One font object is shared by the cells, the headings and the footer, so a change made
    // through any of them would show in all.
    auto f = std::make_shared<FuenteTexto>(FuenteTexto { QStringLiteral("Arial"), 8 });
    // An index of -1 stands for every row or every column, so this single call fills the whole
    // grid.
    t.setFontMatrix(-1, -1, f);
    t.setHeaderFont(-1, -1, f);
    // Without a footer there are no footer arrays, and writing to them would throw.
    if (pie)
        t.setFooterFont(-1, f);
    for (int r = 0; r < filas; ++r)
        for (int c = 0; c < columnas; ++c)
            t.setTextMatrix(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
    for (int c = 0; c < columnas; ++c)
        t.setHeaderText(0, c, QStringLiteral("T%1").arg(c));
    if (pie)
        t.setFooterText(0, QStringLiteral("pie"));
    t.setColWidth(-1, 1500);
    // These are minimum heights. The page sums in the tests hold only while the text of a row fits
    // within 300.
    t.RowHeightMin = 300;
    t.HeaderRowHeightMin = 300;
    t.FooterRowHeightMin = 300;
    return t;
}

QList<const ElementoDibujado*> textos(const PaginaDibujada& p)
{
    // The result points into the page's own elements, so it is good only while that page exists
    // and its list stays unchanged.
    QList<const ElementoDibujado*> r;
    for (const auto& e : p.elementos)
        if (e.clase == ElementoDibujado::Texto)
            r << &e;
    return r;
}

// Gives the first match in drawing order, or null when the text is absent. Use veces or a loop
// over textos where a text may appear more than once.
const ElementoDibujado* busca(const PaginaDibujada& p, const QString& texto)
{
    for (const auto* e : textos(p))
        if (e->texto == texto)
            return e;
    return nullptr;
}

int veces(const PaginaDibujada& p, const QString& texto)
{
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto* e : textos(p))
        n += e->texto == texto;
    return n;
}

} // namespace

TEST(TablaImpresion, CountsRebuildAndClearEveryArray)
{
    clsTablePrint t;
    EXPECT_EQ(t.Rows(), 5);
    EXPECT_EQ(t.Cols(), 2);
    EXPECT_EQ(t.HeaderRows(), 1);
    EXPECT_TRUE(t.HasFooter());
    EXPECT_EQ(t.ColWidth(1), 15);
    t.setTextMatrix(-1, -1, QStringLiteral("x"));
    t.setColWidth(-1, 1000);
    t.setColAlignment(-1, 1);
    t.setMergeCol(1, true);
    EXPECT_EQ(t.TextMatrix(4, 1), QStringLiteral("x"));
    EXPECT_EQ(t.ColWidth(0), 1000);
    EXPECT_EQ(t.ColAlignment(1), 1);
    t.setRows(5); // the same value still clears
    EXPECT_EQ(t.TextMatrix(4, 1), QString());
    EXPECT_EQ(t.ColWidth(0), 15);
    EXPECT_EQ(t.ColAlignment(1), 0);
    EXPECT_FALSE(t.MergeCol(1));

    t.setCols(3);
    t.setTextMatrix(-1, 2, QStringLiteral("col"));
    t.setTextMatrix(3, -1, QStringLiteral("fila"));
    EXPECT_EQ(t.TextMatrix(0, 2), QStringLiteral("col"));
    EXPECT_EQ(t.TextMatrix(3, 0), QStringLiteral("fila"));
    // Cell (0, 0) lies outside both column 2 and row 3, so it shows that a wildcard in one index
    // leaves the other index respected.
    EXPECT_EQ(t.TextMatrix(0, 0), QString());

    auto f = std::make_shared<FuenteTexto>();
    t.setColFont(2, f);
    EXPECT_EQ(t.FontMatrix(4, 2), f);
    EXPECT_EQ(t.ColFont(2), f);
    f->negrita = true; // shared by reference
    EXPECT_TRUE(t.FontMatrix(1, 2)->negrita);

    // Refused counts leave the table as it was.
    for (auto [rows, cols, headers] : { std::tuple { -1, 3, 1 }, { 5, 0, 1 }, { 5, 3, 0 } }) {
        // Each tuple holds one bad value, and the chain below calls only the setter for it: -1
        // rows, then 0 columns, then 0 header rows. Zero rows is not in the list because an empty
        // table is allowed.
        try {
            if (rows < 0)
                t.setRows(rows);
            else if (cols < 1)
                t.setCols(cols);
            else
                t.setHeaderRows(headers);
            FAIL();
        } catch (const VqError& e) {
            EXPECT_EQ(e.numero(), 380);
        }
    }
    EXPECT_EQ(t.TextMatrix(0, 2), QStringLiteral("col"));
    try {
        // With five rows the last index is 4, so this read is one past the end. It gives error 9,
        // unlike the 380 of a refused count.
        t.TextMatrix(5, 0);
        FAIL();
    } catch (const VqError& e) {
        EXPECT_EQ(e.numero(), 9);
    }

    // The footer arrays follow HasFooter at the last rebuild.
    clsTablePrint sin;
    sin.setHasFooter(false);
    sin.setRows(2);
    EXPECT_THROW(sin.setFooterText(0, QStringLiteral("x")), VqError);
    clsTablePrint despues;
    despues.setRows(2);
    // Turning the footer off here does not rebuild anything, so the arrays made by setRows are
    // still there and accept the text.
    despues.setHasFooter(false);
    despues.setFooterText(0, QStringLiteral("x"));
    EXPECT_EQ(despues.FooterText(0), QStringLiteral("x"));
}

TEST(TablaImpresion, RowsPerPageAsTheModelMeasuresThem)
{
    test::TestEnvironment env;
    ObjetoImpresoraFalso p;
    Lienzo l(p);
    l.ScaleHeight = 16000;
    clsTablePrint t = tabla_prueba(3, 2, false);
    t.MarginTop = 567;
    t.MarginBottom = 1134;
    t.CellYOffset = 30;
    // The margins leave 16000 - 567 - 1134 = 14299. Taking off a 300 header leaves 13999, or 46
    // whole rows of 300; without the header 14299 holds 47.
    EXPECT_EQ(t.CalcNumRowsPerPage(l, true, false), 46);
    EXPECT_EQ(t.CalcNumRowsPerPage(l, false, false), 47);
}

TEST(TablaImpresion, PagesBreakAfterFiveRowsAndTheFooterFollowsTheLastRow)
{
    test::TestEnvironment env;
    ObjetoImpresoraFalso p;
    Lienzo l(p);
    l.ScaleHeight = 1850; // the header and five rows of 300
    clsTablePrint t = tabla_prueba(12, 2, true);
    t.PrintHeaderOnEveryPage = true;
    QList<int> avisos;
    t.NewPage = [&](Lienzo& o, bool&, bool&, int32_t ultima) {
        avisos << ultima;
        o.NewPage();
    };
    t.DrawTable(l, 0, 1);
    // The callback receives the zero-based index of the last row drawn. Twelve rows at five a page
    // break after rows 4 and 9, leaving rows 10 and 11 for the third page.
    EXPECT_EQ(avisos, (QList<int> { 4, 9 }));
    ASSERT_EQ(l.paginas().size(), 3u);
    EXPECT_TRUE(busca(l.paginas()[0], QStringLiteral("r4c1")));
    EXPECT_FALSE(busca(l.paginas()[0], QStringLiteral("r5c0")));
    EXPECT_TRUE(busca(l.paginas()[1], QStringLiteral("r5c0")));
    EXPECT_TRUE(busca(l.paginas()[2], QStringLiteral("r11c1")));
    for (const auto& pagina : l.paginas())
        EXPECT_EQ(veces(pagina, QStringLiteral("T0")), 1);
    EXPECT_FALSE(busca(l.paginas()[1], QStringLiteral("pie")));
    const auto* pie = busca(l.paginas()[2], QStringLiteral("pie"));
    ASSERT_TRUE(pie);
    // Under row 11: the header (300) and two rows (600) on the third page.
    EXPECT_GE(pie->caja.top(), 900);
    EXPECT_LT(pie->caja.top(), 1200);
    // Drawing ends just below the footer: 300 of header, 600 of rows and 300 of footer.
    EXPECT_DOUBLE_EQ(l.CurrentY, 1200);

    // Rows go at the margin of each later page; a rule above each row.
    const auto* r5 = busca(l.paginas()[1], QStringLiteral("r5c0"));
    EXPECT_GE(r5->caja.top(), 300);
    int reglas = 0;
    for (const auto& e : l.paginas()[1].elementos)
        reglas += e.clase == ElementoDibujado::Raya && e.color == kColorReglaTabla;
    // The rule is drawn cell by cell, so five rows of two columns give ten lines.
    EXPECT_EQ(reglas, 5 * 2);
}

TEST(TablaImpresion, HeaderOnlyOnPageOneAndCancelStops)
{
    test::TestEnvironment env;
    ObjetoImpresoraFalso p;
    Lienzo l(p);
    l.ScaleHeight = 1850;
    clsTablePrint t = tabla_prueba(12, 1, false);
    int avisos = 0;
    t.NewPage = [&](Lienzo& o, bool& margen, bool& cancela, int32_t) {
        ++avisos;
        o.NewPage();
        // Starting at 50, six rows end at 50 + 1800 = 1850, exactly the page height, so a row that
        // fits with nothing to spare must still be accepted. That puts rows 5 to 10 on this page.
        o.CurrentY = 50;
        // Tells the table to go on from the position set here.
        margen = true;
        // Cancelling at the second break leaves row 11 undrawn. The third page still exists, but
        // empty, because the handler has already started it.
        cancela = avisos == 2;
    };
    t.DrawTable(l, 0, 1);
    EXPECT_EQ(avisos, 2);
    ASSERT_EQ(l.paginas().size(), 3u);
    EXPECT_EQ(veces(l.paginas()[0], QStringLiteral("T0")), 1);
    EXPECT_EQ(veces(l.paginas()[1], QStringLiteral("T0")), 0);
    // Without the header the second page holds six rows, from where the handler put them.
    EXPECT_TRUE(busca(l.paginas()[1], QStringLiteral("r10c0")));
    EXPECT_GE(busca(l.paginas()[1], QStringLiteral("r5c0"))->caja.top(), 50);
    EXPECT_TRUE(textos(l.paginas()[2]).isEmpty());
}

TEST(TablaImpresion, MergedCellsAreDrawnOnceOverTheirRun)
{
    test::TestEnvironment env;
    ObjetoImpresoraFalso p;
    Lienzo l(p);
    clsTablePrint t = tabla_prueba(4, 4, false);
    t.setTextMatrix(-1, 0, QString());
    const QStringList columna { QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("B") };
    for (int r = 0; r < 4; ++r)
        t.setTextMatrix(r, 0, columna[r]);
    // Equal neighbours in column 0 join downwards: the three "A" cells become one box and "B"
    // stays alone.
    t.setMergeCol(0, true);
    t.setTextMatrix(0, 1, QStringLiteral("X"));
    t.setTextMatrix(0, 2, QStringLiteral("X"));
    t.setTextMatrix(0, 3, QStringLiteral("Y"));
    // Row 0 joins sideways, so "X" covers columns 1 and 2, from 1500 to 4500, less the offset of
    // 60 on each side.
    t.setMergeRow(0, true);
    for (int c = 0; c < 4; ++c)
        t.setHeaderText(0, c, QStringList { "H", "H", "B", "C" }[c]);
    t.setMergeHeaderRow(0, true);
    t.CenterMergedHeader = true;
    t.setColAlignment(2, formato_texto::Derecha);
    t.CellXOffset = 60;
    t.DrawTable(l, 0, 1);
    const auto& pg = l.paginas()[0];
    EXPECT_EQ(veces(pg, QStringLiteral("A")), 1);
    EXPECT_EQ(veces(pg, QStringLiteral("B")), 2); // the heading and row 3
    const auto* a = busca(pg, QStringLiteral("A"));
    // Over rows 0 to 2: from the first row's top (under the 300 header) to the third's bottom.
    EXPECT_EQ(a->caja.bottom(), 300 + 3 * 300);
    EXPECT_EQ(veces(pg, QStringLiteral("X")), 1);
    const auto* x = busca(pg, QStringLiteral("X"));
    EXPECT_EQ(x->caja.left(), 1500 + 60);
    EXPECT_EQ(x->caja.right(), 3 * 1500 - 60);
    EXPECT_EQ(veces(pg, QStringLiteral("H")), 1);
    const auto* h = busca(pg, QStringLiteral("H"));
    EXPECT_EQ(h->formato, formato_texto::Centro);
    EXPECT_EQ(h->caja.right(), 2 * 1500 - 60);
    // The heading "B" keeps its right-aligned column's flags.
    bool cabecera_b = false;
    // "B" is both a heading and the text of row 3, so busca could return the wrong one. Only
    // column 2 is right-aligned, which makes the format tell them apart.
    for (const auto* e : textos(pg))
        cabecera_b = cabecera_b || (e->texto == QStringLiteral("B") && e->formato == formato_texto::Derecha);
    EXPECT_TRUE(cabecera_b);
}

TEST(TablaImpresion, LimitsThatWouldLoopOrLoseTheFooter)
{
    test::TestEnvironment env;
    ObjetoImpresoraFalso p;
    // A page that cannot hold the header and one row stops instead of looping.
    {
        Lienzo l(p);
        // Header and row need 600. Since the header is repeated, each new page would again have
        // only 200 left for a row of 300.
        l.ScaleHeight = 500;
        clsTablePrint t = tabla_prueba(3, 1, false);
        t.PrintHeaderOnEveryPage = true;
        t.NewPage = [](Lienzo& o, bool&, bool&, int32_t) { o.NewPage(); };
        EXPECT_THROW(t.DrawTable(l, 0, 1), VqError);
        EXPECT_LE(l.paginas().size(), 2u);
    }
    // No data rows: the header and the footer.
    {
        Lienzo l(p);
        clsTablePrint t = tabla_prueba(0, 2, true);
        t.DrawTable(l, 0, 1);
        ASSERT_EQ(l.paginas().size(), 1u);
        EXPECT_TRUE(busca(l.paginas()[0], QStringLiteral("T1")));
        EXPECT_TRUE(busca(l.paginas()[0], QStringLiteral("pie")));
    }
    // A footer that does not fit under the last row goes to a new page.
    {
        Lienzo l(p);
        // The header and five rows reach 1800, which leaves 50 for a footer of 300.
        l.ScaleHeight = 1850;
        clsTablePrint t = tabla_prueba(5, 1, true);
        int avisos = 0;
        t.NewPage = [&](Lienzo& o, bool&, bool&, int32_t ultima) {
            ++avisos;
            // The break made for the footer also reports the last data row.
            EXPECT_EQ(ultima, 4);
            o.NewPage();
        };
        t.DrawTable(l, 0, 1);
        EXPECT_EQ(avisos, 1);
        ASSERT_EQ(l.paginas().size(), 2u);
        EXPECT_TRUE(busca(l.paginas()[1], QStringLiteral("pie")));
    }
    // "&" is drawn as itself; a cell without a font stops the drawing.
    {
        Lienzo l(p);
        clsTablePrint t = tabla_prueba(1, 1, false);
        t.setTextMatrix(0, 0, QStringLiteral("Pan & vino"));
        t.DrawTable(l, 0, 1);
        EXPECT_TRUE(busca(l.paginas()[0], QStringLiteral("Pan & vino")));
        t.setFontMatrix(0, 0, nullptr);
        Lienzo otra(p);
        EXPECT_THROW(t.DrawTable(otra, 0, 1), VqError);
    }
}

TEST(TablaImpresion, PicturesAreClippedToTheirColumn)
{
    test::TestEnvironment env;
    ObjetoImpresoraFalso p;
    Lienzo l(p);
    clsTablePrint t = tabla_prueba(1, 1, false);
    QImage img(200, 40, QImage::Format_RGB32); // 2 inches wide at 100 dpi
    // QImage takes whole dots per metre, so 100 dpi becomes 3937.
    img.setDotsPerMeterX(qRound(100 / 0.0254));
    img.setDotsPerMeterY(qRound(100 / 0.0254));
    t.setPictureMatrix(0, 0, std::make_shared<const QImage>(img));
    t.setColWidth(0, 850);
    t.CellXOffset = 60;
    t.setColAlignment(0, formato_texto::Centro);
    t.ResizeCellsToPicHeight = true;
    t.DrawTable(l, 0, 1);
    const ElementoDibujado* imagen = nullptr;
    for (const auto& e : l.paginas()[0].elementos)
        if (e.clase == ElementoDibujado::Imagen)
            imagen = &e;
    ASSERT_TRUE(imagen);
    // The column leaves 850 - 2 * 60 = 730 for the picture, which is wider than that and is cut to
    // fit.
    EXPECT_NEAR(imagen->caja.width(), 850 - 120, 0.01);
    EXPECT_NEAR(imagen->caja.left(), (850 - 730) / 2.0, 0.01);
}

TEST(TablaImpresion, AHeadingDownTwoRowsBesideGroupedHeadings)
{
    test::TestEnvironment env;
    ObjetoImpresoraFalso p;
    Lienzo l(p);
    clsTablePrint t = tabla_prueba(1, 3, false);
    // The helper made a single header row. Changing the count afterwards means fonts and widths
    // have to be given again, as a cell without a font stops the drawing.
    t.setHeaderRows(2);
    auto f = std::make_shared<FuenteTexto>(FuenteTexto { QStringLiteral("Arial"), 8 });
    t.setFontMatrix(-1, -1, f);
    t.setHeaderFont(-1, -1, f);
    t.setColWidth(-1, 1500);
    t.HeaderRowHeightMin = 300;
    t.RowHeightMin = 300;
    t.CellXOffset = 60;
    const QStringList fila0 { QStringLiteral("Código"), QStringLiteral("Importes"), QStringLiteral("Importes") };
    const QStringList fila1 { QStringLiteral("Código"), QStringLiteral("Base"), QStringLiteral("Total") };
    for (int c = 0; c < 3; ++c) {
        t.setHeaderText(0, c, fila0[c]);
        t.setHeaderText(1, c, fila1[c]);
    }
    // Merging is set for header column 0 and header row 0 only: "Código" joins downwards,
    // "Importes" joins across columns 1 and 2, and "Base" and "Total" keep a box each.
    t.setMergeHeaderCol(0, true);
    t.setMergeHeaderRow(0, true);
    t.CenterMergedHeader = true;
    t.DrawTable(l, 0, 1);
    const auto& pg = l.paginas()[0];
    EXPECT_EQ(veces(pg, QStringLiteral("Código")), 1);
    const auto* codigo = busca(pg, QStringLiteral("Código"));
    EXPECT_EQ(codigo->caja.left(), 60);
    EXPECT_EQ(codigo->caja.bottom(), 600); // both header rows
    EXPECT_EQ(veces(pg, QStringLiteral("Importes")), 1);
    const auto* importes = busca(pg, QStringLiteral("Importes"));
    EXPECT_EQ(importes->caja.left(), 1500 + 60);
    EXPECT_EQ(importes->caja.right(), 4500 - 60);
    EXPECT_EQ(importes->formato, formato_texto::Centro);
    EXPECT_EQ(busca(pg, QStringLiteral("Base"))->caja.left(), 1500 + 60);
    EXPECT_EQ(busca(pg, QStringLiteral("Total"))->caja.left(), 3000 + 60);
}
