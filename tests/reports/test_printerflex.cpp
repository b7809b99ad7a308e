/*
 * Prints a QTableWidget as a report and checks what comes out. Grids are filled by a helper,
 * loaded into a clsTablePrint or printed with an AjustesPrinterFlex, and the result is read back
 * from a fake printer object that records documents and boxes, or from a PDF file. The printer
 * object is global state: it has to be installed before the print call, and each installation
 * hands over ownership of the object.
 */
#include "reports/printerflex.h"
#include "reports/registro.h"
#include "tests/support/testenv.h"

#include <QFile>
#include <QHeaderView>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::informes;

namespace {

// The reference is taken before the move, since the unique_ptr is null afterwards; the object
// itself stays at its address under its new owner.
ObjetoImpresoraFalso& objeto_falso()
{
    auto objeto = std::make_unique<ObjetoImpresoraFalso>();
    auto& r = *objeto;
    instala_objeto_impresora(std::move(objeto));
    return r;
}

// A grid of columns of the widths given (pixels), n rows.
void llena_rejilla(QTableWidget& g, const QList<int>& anchos, int filas)
{
    // The columns have to exist before their widths are set. Each cell's text is its row and
    // column, so "1.2" is row 1, column 2, and a misplaced cell shows by its text.
    g.setColumnCount(int(anchos.size()));
    g.setRowCount(filas);
    QStringList titulos;
    for (qsizetype c = 0; c < anchos.size(); ++c) {
        titulos << QStringLiteral("Col %1").arg(c);
        g.setColumnWidth(int(c), anchos[c]);
    }
    g.setHorizontalHeaderLabels(titulos);
    for (int r = 0; r < filas; ++r)
        for (int c = 0; c < anchos.size(); ++c)
            g.setItem(r, c, new QTableWidgetItem(QStringLiteral("%1.%2").arg(r).arg(c)));
}

AjustesPrinterFlex ajustes_listado()
{
    AjustesPrinterFlex a;
    a.SizeEncabezado1 = 14;
    a.SizeEncabezado2 = 12;
    a.TextEncabezado1 = QStringLiteral("HISTÓRICO DE LOG");
    a.TextEncabezado2 = QStringLiteral("CORRESPONDIENTE");
    a.CentrarEncabezado2 = true;
    a.TextPiePagina = QStringLiteral("         Fecha: 01/02/26");
    a.SizePiePagina = 10;
    a.Orientacion = 2;
    a.AjustarColumnas = true;
    a.FinDocumento = true;
    return a;
}

} // namespace

// A pixel counts 15 twips. The widths add up to 3000, 4500, 9000 and then 15000, which passes the
// limit of 9500, so three columns stay. They are stretched from 9000 to 10000 in proportion: about
// 3333, 1667 and 5000.
TEST(PrinterFlex, ColumnsThatFitAreScaledToThePageLessTwoCentimetres)
{
    test::TestEnvironment env;
    QTableWidget g;
    llena_rejilla(g, { 200, 100, 300, 400 }, 2); // 3000, 1500, 4500, 6000 twips
    clsTablePrint t;
    carga_rejilla_en_tabla(t, g, 10000, 9500);
    ASSERT_EQ(t.Cols(), 3); // the fourth passes the page
    EXPECT_EQ(t.HeaderRows(), 1);
    EXPECT_EQ(t.Rows(), 2);
    EXPECT_NEAR(t.ColWidth(0) + t.ColWidth(1) + t.ColWidth(2), 10000, 1e-6);
    EXPECT_NEAR(t.ColWidth(0) / t.ColWidth(1), 2.0, 1e-9);
    EXPECT_TRUE(t.HeaderFont(0, 0)->negrita);
    EXPECT_FALSE(t.FontMatrix(1, 2)->negrita);
    EXPECT_EQ(t.FontMatrix(0, 0), t.FontMatrix(1, 2)); // one font object for cells alike
    EXPECT_NE(t.HeaderFont(0, 0), t.HeaderFont(0, 1));
    EXPECT_EQ(t.TextMatrix(1, 2), QStringLiteral("1.2"));
    EXPECT_TRUE(t.PrintHeaderOnEveryPage);
    // With -1 as the target width the columns keep their own size: 300 pixels stay 4500 twips.
    clsTablePrint propia;
    carga_rejilla_en_tabla(propia, g, -1, 9500);
    EXPECT_EQ(propia.ColWidth(2), 4500);
}

TEST(PrinterFlex, HeadingsTableAndClosingLineInLandscape)
{
    test::TestEnvironment env;
    auto& p = objeto_falso();
    registra_modulo();
    QTableWidget g;
    llena_rejilla(g, { 100, 200, 100 }, 120);
    PrinterFlex flex;
    // The cast assigns just the settings part of the object, so one set of settings serves
    // PrinterFlex and plain AjustesPrinterFlex alike.
    static_cast<AjustesPrinterFlex&>(flex) = ajustes_listado();
    flex.ImprimirFlexGrid(g);
    EXPECT_TRUE(env.windows().messages().isEmpty());
    ASSERT_EQ(p.documentos.size(), 1);
    const auto& d = p.documentos[0];
    EXPECT_EQ(d.orientacion, 2);
    EXPECT_GT(d.paginas, 1);
    int titulos = 0;
    // These point into the recorded boxes, so nothing may be printed while they are in use.
    const ObjetoImpresoraFalso::Caja* encabezado = nullptr;
    const ObjetoImpresoraFalso::Caja* pie = nullptr;
    const ObjetoImpresoraFalso::Caja* primera = nullptr;
    for (const auto& c : d.cajas) {
        titulos += c.texto == QStringLiteral("Col 1");
        if (c.texto == QStringLiteral("HISTÓRICO DE LOG"))
            encabezado = &c;
        if (c.texto == flex.TextPiePagina)
            pie = &c;
        if (c.texto == QStringLiteral("0.0"))
            primera = &c;
    }
    EXPECT_EQ(titulos, d.paginas); // the header row on every page
    ASSERT_TRUE(encabezado && pie && primera);
    EXPECT_EQ(encabezado->fuente.tamaño, 14);
    EXPECT_TRUE(encabezado->fuente.negrita && encabezado->fuente.subrayado);
    EXPECT_EQ(encabezado->pagina, 1);
    EXPECT_EQ(pie->pagina, d.paginas);
    EXPECT_EQ(pie->fuente.tamaño, 10);
    // The table starts 1 cm in from the left, inset 60 twips.
    EXPECT_NEAR(primera->caja.left(), (567 + 60) / 567.0, 1e-9);
}

// One grid has its header hidden; the other has a single column of 3000 pixels, 45000 twips, wider
// than the page. Both go to the same fake printer, hence two cancellations at the end.
TEST(PrinterFlex, AGridThatCannotBePrintedIsRefusedBeforeAnythingPrints)
{
    test::TestEnvironment env;
    auto& p = objeto_falso();
    registra_modulo();
    QTableWidget sin_titulos;
    llena_rejilla(sin_titulos, { 100 }, 3);
    sin_titulos.horizontalHeader()->hide();
    QTableWidget ancha;
    llena_rejilla(ancha, { 3000 }, 3);
    for (QTableWidget* g : { &sin_titulos, &ancha }) {
        env.windows().clear();
        PrinterFlex flex;
        static_cast<AjustesPrinterFlex&>(flex) = ajustes_listado();
        flex.ImprimirFlexGrid(*g);
        ASSERT_EQ(env.windows().shown().size(), 1);
        EXPECT_EQ(env.windows().shown()[0].title, QStringLiteral("Error"));
        EXPECT_EQ(env.windows().shown()[0].icon, MsgIcon::Critical);
    }
    EXPECT_TRUE(p.documentos.isEmpty());
    EXPECT_TRUE(p.pendientes.isEmpty());
    EXPECT_EQ(p.cancelados, 2);
}

TEST(PrinterFlex, PortraitForZeroAndOneEightPointsForSizeZero)
{
    test::TestEnvironment env;
    for (int orientacion : { 0, 1, 2, -1, 5 }) {
        // A fresh printer for each value, so that the documents read below belong to this round.
        auto& p = objeto_falso();
        QTableWidget g;
        llena_rejilla(g, { 100 }, 1);
        PrinterFlex flex;
        flex.Orientacion = orientacion;
        flex.TextEncabezado1 = QStringLiteral("T");
        flex.FinDocumento = true;
        imprime_printerflex(g, flex);
        ASSERT_FALSE(p.documentos.isEmpty());
        // 0 and 1 give 1; 2, -1 and 5 all give 2.
        EXPECT_EQ(p.documentos.last().orientacion, orientacion == 0 || orientacion == 1 ? 1 : 2);
        EXPECT_EQ(p.documentos.last().cajas[0].fuente.tamaño, 8);
    }
}

TEST(PrinterFlex, TheSamePagesGoIntoAPdfFile)
{
    test::TestEnvironment env;
    QTableWidget g;
    llena_rejilla(g, { 100, 200, 100 }, 150);
    AjustesPrinterFlex a = ajustes_listado();
    // The pages the layout makes on a printer object of the same page size.
    const QString pdf = env.path(QStringLiteral("rejilla.pdf"));
    auto objeto = std::make_unique<ObjetoImpresoraQt>(pdf);
    // The orientation is set before the layout because the page size decides how many rows fit,
    // and it must match the one in the settings.
    objeto->pon_orientacion(2);
    Lienzo l(*objeto);
    maqueta_printerflex(l, g, a);
    const int paginas = int(l.paginas().size());
    ASSERT_GT(paginas, 1);
    instala_objeto_impresora(std::move(objeto));
    imprime_printerflex(g, a);
    EXPECT_TRUE(env.windows().messages().isEmpty());
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray datos = f.readAll();
    EXPECT_TRUE(datos.startsWith("%PDF"));
    // The character after "Page" is part of the search so that the "/Type /Pages" tree node is not
    // counted as a page.
    EXPECT_EQ(datos.count("/Type /Page\n") + datos.count("/Type /Page\r") + datos.count("/Type /Page "), paginas);
}
