// The article panel of the ticket screen: pages, cells and arrows for any
// number of articles, cell and arrow geometry at two screen sizes, and the
// panel loaded from a company's families, pressed and paged.
#include "platform/twips.h"
#include "pos/pantalla/frmpanelarticulos.h"
#include "pos/pantalla/frmpanelfamilias.h"
#include "pos/pantalla/panelarticulos.h"
#include "tests/pos/empresa_ticket.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace vq;
using namespace vq::pos;

TEST(PanelArticulos, PaginaFilaYColumnaDeCadaArticulo)
{
    struct Caso {
        int i;
        int paginas;
        std::optional<CeldaPanel> celda;
        int limite; // the page whose next arrow the article brings, or -1
    };
    const Caso casos[] = {
        { 1, 13, CeldaPanel { 0, 0, 1 }, -1 },
        { 27, 13, CeldaPanel { 0, 3, 6 }, -1 },
        { 28, 13, CeldaPanel { 1, 0, 2 }, 0 },
        { 33, 13, CeldaPanel { 1, 0, 7 }, -1 },
        { 34, 13, CeldaPanel { 1, 1, 1 }, -1 },
        { 53, 13, CeldaPanel { 1, 3, 6 }, -1 },
        { 54, 13, CeldaPanel { 2, 0, 2 }, 1 },
        { 313, 13, CeldaPanel { 11, 3, 6 }, -1 },
        { 314, 13, CeldaPanel { 12, 0, 2 }, 11 },
        { 339, 13, CeldaPanel { 12, 3, 6 }, -1 },
        { 340, 13, std::nullopt, 12 },
        { 261, 10, CeldaPanel { 9, 3, 6 }, -1 },
        { 262, 10, std::nullopt, 9 },
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(QStringLiteral("%1 en %2 paginas").arg(k.i).arg(k.paginas).toStdString());
        EXPECT_EQ(celda_articulo(k.i, k.paginas), k.celda);
        EXPECT_EQ(limite_pagina_articulos(k.i), k.limite);
    }
    EXPECT_EQ(paginas_articulos(1.0f), 13);
    EXPECT_EQ(paginas_articulos(1.266f), 13);
    EXPECT_EQ(paginas_articulos(0.79f), 10);
    EXPECT_EQ(capacidad_articulos(13), 339);
    EXPECT_EQ(capacidad_articulos(10), 261);
}

TEST(PanelArticulos, BotonesYFlechasParaCadaNumeroDeArticulos)
{
    struct Caso {
        int articulos;
        int paginas;
        int botones;
        QStringList flechas; // in the order they are placed
        QString ultimo; // the last cell placed
    };
    const QStringList par00 { "btnFlechaSiguiente00", "btnFlechaAnterior01" };
    const Caso casos[] = {
        { 0, 13, 0, {}, {} },
        { 27, 13, 27, {}, "btnArticulo027" },
        { 28, 13, 28, par00, "btnArticulo028" },
        { 53, 13, 53, par00, "btnArticulo053" },
        { 54, 13, 54, par00 + QStringList { "btnFlechaSiguiente01", "btnFlechaAnterior02" }, "btnArticulo054" },
        { 400, 13, 339, {}, "btnArticulo339" },
        { 262, 10, 261, {}, "btnArticulo261" },
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.articulos);
        const std::vector<BotonPanel> botones = dispone_panel_articulos(k.articulos, k.paginas);
        int articulos = 0;
        QStringList flechas;
        for (const BotonPanel& b : botones)
            b.familia >= 0 ? void(++articulos) : void(flechas << b.nombre);
        EXPECT_EQ(articulos, k.botones);
        if (!k.flechas.isEmpty())
            EXPECT_EQ(flechas, k.flechas);
        if (!k.ultimo.isEmpty())
            EXPECT_EQ(botones.back().nombre, k.ultimo);
        if (k.articulos > 339) { // every page boundary, and nothing past page 12
            EXPECT_EQ(flechas.size(), 24);
            EXPECT_EQ(flechas.last(), QStringLiteral("btnFlechaAnterior12"));
        }
        if (k.paginas == 10) {
            EXPECT_EQ(flechas.size(), 18);
            EXPECT_FALSE(flechas.contains(QStringLiteral("btnFlechaSiguiente09")));
        }
    }
    // The arrow pair comes before the article that opens the page, in its cells.
    const std::vector<BotonPanel> b = dispone_panel_articulos(28, 13);
    EXPECT_EQ(b[27].celda, (CeldaPanel { 0, 3, 7 }));
    EXPECT_EQ(b[28].celda, (CeldaPanel { 1, 0, 1 }));
    EXPECT_TRUE(b[27].siguiente);
    EXPECT_EQ(b[29].nombre, QStringLiteral("btnArticulo028"));
}

TEST(PanelArticulos, GeometriaDeCeldasYFlechasADosEscalas)
{
    const DisposicionArticulos diseno;
    const DisposicionArticulos pequena { 0.79f, 0.89f, 1000, 1060 };
    struct Caso {
        const char* que;
        RectTwips obtenido;
        RectTwips esperado;
    };
    const Caso casos[] = {
        { "articulo fila 0 columna 1", geometria_articulo(0, 1, diseno), { 60, 60, 1100, 1250 } },
        { "articulo fila 3 columna 6", geometria_articulo(3, 6, diseno), { 5860, 3990, 1100, 1250 } },
        { "flecha siguiente", geometria_articulo(3, 7, diseno), { 7020, 3990, 1100, 1250 } },
        { "flecha de familias", geometria_flecha_familias(2, 4, 1.0f, 1.0f), { 3540, 2680, 1100, 1250 } },
        // 0.89 in single precision is just below 0.89: 1000 by it is 889.
        { "articulo pequeno fila 3 columna 6", geometria_articulo(3, 6, pequena), { 4627, 2882, 869, 889 } },
        { "flecha siguiente pequena", geometria_articulo(3, 7, pequena), { 5543, 2882, 869, 889 } },
        { "flecha de familias pequena", geometria_flecha_familias(2, 4, 0.79f, 0.89f), { 2795, 2383, 869, 1112 } },
    };
    for (const Caso& k : casos)
        EXPECT_EQ(k.obtenido, k.esperado) << k.que;
}

TEST(PanelArticulos, LaFlechaSiguienteSoloConEseTextoExacto)
{
    QWidget pagina;
    // The part of the cell above the caption: the arrow picture.
    auto flecha = [&](const QString& texto) {
        auto* c = new CeldaTactil(&pagina);
        dibuja_flecha_articulos(c, 3, 7, texto, DisposicionArticulos {});
        EXPECT_EQ(c->tag, texto);
        EXPECT_FALSE(c->isHidden());
        return c->imagen.copy(0, 0, c->imagen.width(), c->imagen.height() * 2 / 3);
    };
    const QImage siguiente = flecha(QStringLiteral("Siguiente"));
    const QImage anterior = flecha(QStringLiteral("Anterior"));
    EXPECT_NE(siguiente, anterior);
    EXPECT_EQ(siguiente.pixelColor(1, 1), QColor(49, 91, 165));
    for (const char* otro : { "siguiente", "", "Siguiente " })
        EXPECT_EQ(flecha(QString::fromUtf8(otro)), anterior) << otro;
}

namespace {

// Families of 0, 10, 27, 28 and 60 articles (codes 20, 21, 22, 23 and 24),
// one article of family 21 listed for family 22 as well, and a family whose
// articles combine (25).
class PanelArticulosEmpresa : public vq::test::EmpresaTicket {
protected:
    void SetUp() override
    {
        EmpresaTicket::SetUp();
        const std::pair<int, int> familias[] = { { 20, 0 }, { 21, 10 }, { 22, 27 }, { 23, 28 }, { 24, 60 } };
        for (const auto& [codigo, articulos] : familias) {
            fila(QStringLiteral("Familias"),
                { { "Codigo", codigo }, { "Nombre", QStringLiteral("FAMILIA %1").arg(codigo) }, { "Orden", codigo } });
            for (int n = 1; n <= articulos; ++n)
                // The order runs against the description, so both orders differ.
                articulo({ { "Referencia", QStringLiteral("F%1-%2").arg(codigo).arg(n, 2, 10, QLatin1Char('0')) },
                    { "Descripcion", QStringLiteral("ART %1 %2").arg(codigo).arg(n, 2, 10, QLatin1Char('0')) },
                    { "Descripcion Corta", QStringLiteral("Art %1").arg(n) }, { "Familia", codigo },
                    { "Orden", 100 - n }, { "PVP 1", 1.0 }, { "Tipo Impuesto", 4 }, { "Stock", n % 2 } });
        }
        fila(QStringLiteral("Familias"),
            { { "Codigo", 25 }, { "Nombre", "MEDIAS" }, { "Orden", 25 }, { "Combinados", true } });
        fila(QStringLiteral("Articulos por Familias"), { { "Articulo", "F21-01" }, { "Linea", 1 }, { "Familia", 22 } });
        estado().CapturaErrores = true;
    }

    QStringList referencias_familia(const QString& codigo)
    {
        QStringList r;
        for (const ArticuloPanel& a : lee_articulos_familia(codigo))
            r << a.referencia;
        return r;
    }
    // The cells of the panel that are shown, in the order they were made.
    static QStringList visibles(const PanelArticulos& panel)
    {
        QStringList r;
        for (int i = 0; i < panel.controles(); ++i)
            if (!panel.control(int16_t(i))->isHidden())
                r << panel.control(int16_t(i))->objectName();
        return r;
    }
};

// The first and last rows of the image where the colour appears (-1 when absent).
std::pair<int, int> filas_con_color(const QImage& img, const QColor& color)
{
    int primera = -1, ultima = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == color) {
                if (primera < 0)
                    primera = y;
                ultima = y;
                break;
            }
    return { primera, ultima };
}

} // namespace

TEST_F(PanelArticulosEmpresa, ArticulosDeLaFamiliaEnElOrdenYConElFiltroDeLosAjustes)
{
    // By [Orden], then reference: the family's own 27 (orders 99 to 73) and
    // the one listed for it (order 99, reference F21-01 first).
    QStringList esperadas { "F21-01" };
    for (int n = 27; n >= 1; --n)
        esperadas << QStringLiteral("F22-%1").arg(n, 2, 10, QLatin1Char('0'));
    std::sort(esperadas.begin(), esperadas.end(), [](const QString& a, const QString& b) {
        auto orden = [](const QString& r) { return r == QStringLiteral("F21-01") ? 99 : 100 - r.mid(4).toInt(); };
        return orden(a) != orden(b) ? orden(a) < orden(b) : a < b;
    });
    EXPECT_EQ(referencias_familia(QStringLiteral("22")), esperadas);

    // An article both in the family and listed for it shows once.
    fila(QStringLiteral("Articulos por Familias"), { { "Articulo", "F22-05" }, { "Linea", 1 }, { "Familia", 22 } });
    EXPECT_EQ(referencias_familia(QStringLiteral("22")).count(QStringLiteral("F22-05")), 1);
    EXPECT_EQ(referencias_familia(QStringLiteral("22")).size(), 28);

    ajuste(QStringLiteral("OrdenAlfabeticoTickets"), QStringLiteral("Si"));
    QStringList alfabetico = referencias_familia(QStringLiteral("21"));
    EXPECT_EQ(alfabetico.first(), QStringLiteral("F21-01"));
    EXPECT_EQ(alfabetico.last(), QStringLiteral("F21-10"));

    ajuste(QStringLiteral("ArticulosStockTickets"), QStringLiteral("Si"));
    EXPECT_EQ(
        referencias_familia(QStringLiteral("21")), (QStringList { "F21-01", "F21-03", "F21-05", "F21-07", "F21-09" }));
    EXPECT_TRUE(referencias_familia(QStringLiteral("20")).isEmpty());
}

TEST_F(PanelArticulosEmpresa, CargasSucesivasReutilizanLasCeldas)
{
    PanelArticulos panel;
    panel.resize(600, 400);
    panel.enlaza_ticket(&ticket);

    panel.carga_articulos_familia(QStringLiteral("23"));
    EXPECT_EQ(ticket.FamiliaActual, 23);
    EXPECT_EQ(panel.currentIndex(), 0);
    QStringList esperadas;
    for (int i = 1; i <= 27; ++i)
        esperadas << nombre_boton_articulo(i);
    esperadas << "btnFlechaSiguiente00"
              << "btnFlechaAnterior01"
              << "btnArticulo028";
    EXPECT_EQ(visibles(panel), esperadas);
    CeldaTactil* c28 = panel.celda(QStringLiteral("btnArticulo028"));
    ASSERT_NE(c28, nullptr);
    EXPECT_EQ(c28->parentWidget(), panel.widget(1)); // made while its page was current
    EXPECT_EQ(c28->geometry(), rectFromTwips(1220, 60, 1100, 1250));
    EXPECT_EQ(c28->tag, QStringLiteral("F23-01")); // [Orden] 99 to 72: the 28th by order is the first
    EXPECT_EQ(c28->toolTip(), QStringLiteral("F23-01 - ART 23 01"));
    EXPECT_EQ(panel.celda(QStringLiteral("btnFlechaSiguiente00"))->tag, QStringLiteral("Siguiente"));

    // A smaller family: nothing made, the rest hidden, the first cells retold.
    const int hechas = panel.controles();
    panel.carga_articulos_familia(QStringLiteral("21"));
    EXPECT_EQ(panel.controles(), hechas);
    EXPECT_EQ(visibles(panel).size(), 10);
    EXPECT_EQ(panel.celda(QStringLiteral("btnArticulo001"))->tag, QStringLiteral("F21-10"));
    EXPECT_TRUE(panel.celda(QStringLiteral("btnFlechaSiguiente00"))->isHidden());

    // A larger one makes only the missing cells and arrows, on their pages.
    panel.carga_articulos_familia(QStringLiteral("24"));
    EXPECT_EQ(panel.controles(), hechas + (60 - 28) + 2);
    EXPECT_EQ(panel.indice_control(QStringLiteral("btnArticulo028")), 29);
    EXPECT_EQ(panel.celda(QStringLiteral("btnArticulo060"))->parentWidget(), panel.widget(2));
    EXPECT_EQ(panel.indice_control(QStringLiteral("btnArticulo061")), kSinControl);
    EXPECT_EQ(panel.indice_control(QStringLiteral("BTNARTICULO001")), kSinControl);
    EXPECT_EQ(visibles(panel).size(), 60 + 4);
    EXPECT_EQ(panel.celda(QStringLiteral("btnArticulo028")), c28);

    // A family without articles: every cell hidden, page 0.
    panel.setCurrentIndex(2);
    panel.carga_articulos_familia(QStringLiteral("20"));
    EXPECT_TRUE(visibles(panel).isEmpty());
    EXPECT_EQ(panel.currentIndex(), 0);
    EXPECT_EQ(ticket.FamiliaActual, 20);
}

TEST_F(PanelArticulosEmpresa, UnaPantallaEstrechaTieneDiezPaginas)
{
    PanelArticulos panel;
    panel.pon_disposicion({ 0.79f, 0.89f, 1000, 1060 });
    EXPECT_EQ(panel.count(), 10);
    panel.carga_articulos_familia(QStringLiteral("21"));
    EXPECT_EQ(panel.celda(QStringLiteral("btnArticulo001"))->geometry(), rectFromTwips(47, 53, 869, 889));
}

TEST_F(PanelArticulosEmpresa, CaraDelBotonDesdeSuDiseno)
{
    QImage foto(20, 20, QImage::Format_RGB32);
    foto.fill(Qt::green);
    ASSERT_TRUE(foto.save(entorno.path(QStringLiteral("cafe.png"))));
    // Blue on yellow; the first with its picture, the second without, the
    // third naming a picture that is not there, the fourth with no size.
    // Family 31 has the same four at size 10.
    const char* imagenes[] = { "cafe.png", "", "falta.png", "" };
    for (int familia : { 30, 31 })
        for (int n = 0; n < 4; ++n)
            articulo({ { "Referencia", QStringLiteral("D%1-%2").arg(familia).arg(n) }, { "Descripcion", "DISENO" },
                { "Descripcion Corta", "Cafe" }, { "Familia", familia }, { "Orden", n },
                { "Archivo Imagen", imagenes[n] }, { "Color Fondo", 65535 }, { "Color Texto", 16711680 },
                { "Tamaño",
                    familia == 31 ? 10
                        : n == 3  ? 0
                                  : 14 },
                { "Negrita", true }, { "Stock", 1 } });
    PanelArticulos panel;
    panel.resize(600, 400);
    panel.carga_articulos_familia(QStringLiteral("30"));

    const QColor amarillo(255, 255, 0), azul(0, 0, 255);
    auto cara = [&](int i) { return panel.celda(nombre_boton_articulo(i))->imagen; };
    const int alto = cara(1).height();
    EXPECT_EQ(cara(1).pixelColor(2, 2), QColor(Qt::green));
    EXPECT_EQ(cara(1).pixelColor(2, alto - 2), amarillo); // the lowest 250 twips are the caption's
    const auto [arriba1, abajo1] = filas_con_color(cara(1), azul);
    EXPECT_GT(arriba1, alto / 2); // at the foot, over the picture's lower edge
    EXPECT_LE(abajo1, alto - twipsToPixels(25));
    EXPECT_EQ(panel.celda(nombre_boton_articulo(1))->font().pointSizeF(), 14);
    EXPECT_TRUE(panel.celda(nombre_boton_articulo(1))->font().bold());

    // Without a picture, and with a missing one, the caption sits in the middle.
    for (int i : { 2, 3 }) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cara(i).pixelColor(2, 2), amarillo);
        const auto [arriba, abajo] = filas_con_color(cara(i), azul);
        EXPECT_LT(arriba, alto / 2);
        EXPECT_GT(abajo, alto / 2);
    }
    // Size 0 keeps what the cell had.
    panel.carga_articulos_familia(QStringLiteral("31"));
    EXPECT_EQ(panel.celda(nombre_boton_articulo(4))->font().pointSizeF(), 10);
    panel.carga_articulos_familia(QStringLiteral("30"));
    EXPECT_EQ(panel.celda(nombre_boton_articulo(4))->font().pointSizeF(), 10);
    EXPECT_EQ(panel.celda(nombre_boton_articulo(3))->font().pointSizeF(), 14);

    // A face is drawn again when its record changed between two loads.
    base->execute(QStringLiteral("UPDATE [Articulos] SET [Color Fondo] = 255 WHERE [Referencia] = 'D30-1'"));
    panel.carga_articulos_familia(QStringLiteral("30"));
    EXPECT_EQ(cara(2).pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(cara(3).pixelColor(2, 2), amarillo);
}

// The code goes to the query as a bound value: a text that is no number
// finds no family and no articles, whatever it holds.
TEST_F(PanelArticulosEmpresa, UnCodigoQueNoEsNumeroOUnaConsultaFallidaDejanElPanelVacio)
{
    PanelArticulos panel;
    panel.enlaza_ticket(&ticket);
    panel.carga_articulos_familia(QStringLiteral("23"));
    ticket.FamiliaActual = 23;
    panel.setCurrentIndex(1);
    panel.carga_articulos_familia(QStringLiteral("23 OR 1=1"));
    EXPECT_EQ(ticket.FamiliaActual, 0);
    EXPECT_FALSE(ticket.ModoCombinado);
    EXPECT_TRUE(visibles(panel).isEmpty());
    EXPECT_EQ(panel.currentIndex(), 0);
    // The family lookup of the shared helper says the key does not fit.
    EXPECT_EQ(entorno.windows().messages(), QStringList { "Se ha producido el error nº 13.\nNo coinciden los tipos." });

    // A query that cannot be read leaves the panel empty on page 0, quietly.
    entorno.windows().clear();
    panel.carga_articulos_familia(QStringLiteral("23"));
    panel.setCurrentIndex(1);
    base->execute(QStringLiteral("DROP TABLE [Articulos por Familias]"));
    panel.carga_articulos_familia(QStringLiteral("23"));
    EXPECT_TRUE(visibles(panel).isEmpty());
    EXPECT_EQ(panel.currentIndex(), 0);
    EXPECT_EQ(ticket.FamiliaActual, 23);
    EXPECT_TRUE(entorno.windows().messages().isEmpty());
}

TEST_F(PanelArticulosEmpresa, LaFamiliaCombinadaPreparaLaLineaCombinada)
{
    PanelArticulos panel;
    panel.enlaza_ticket(&ticket);
    panel.carga_articulos_familia(QStringLiteral("25"));
    EXPECT_EQ(ticket.FamiliaActual, 25);
    EXPECT_TRUE(ticket.ModoCombinado);
    EXPECT_TRUE(ticket.PermitirCombinar);
    EXPECT_TRUE(ticket.NuevaLineaCombinada);
    panel.carga_articulos_familia(QStringLiteral("21"));
    EXPECT_FALSE(ticket.ModoCombinado || ticket.PermitirCombinar || ticket.NuevaLineaCombinada);
}

TEST_F(PanelArticulosEmpresa, LaPulsacionEntraElArticuloDeLaCeldaPulsada)
{
    QWidget ventana;
    auto* otro = new QLineEdit(&ventana);
    auto* panel = new PanelArticulos(&ventana);
    auto* capa = new QVBoxLayout(&ventana);
    capa->addWidget(otro);
    capa->addWidget(panel);
    ventana.resize(800, 600);
    ventana.show();
    panel->enlaza_ticket(&ticket);
    panel->carga_articulos_familia(QStringLiteral("21"));
    otro->setFocus();

    // The focus stays on the edit box; the cell pressed decides the article.
    QTest::mouseClick(panel->celda(QStringLiteral("btnArticulo003")), Qt::LeftButton);
    EXPECT_EQ(referencias().first(), QStringLiteral("F21-08"));

    // After a family change the same cell enters the new family's article.
    panel->carga_articulos_familia(QStringLiteral("22"));
    QTest::mouseClick(panel->celda(QStringLiteral("btnArticulo003")), Qt::LeftButton);
    EXPECT_TRUE(referencias().contains(panel->celda(QStringLiteral("btnArticulo003"))->tag));
    EXPECT_TRUE(panel->celda(QStringLiteral("btnArticulo003"))->tag.startsWith(QStringLiteral("F22-")));
}

TEST_F(PanelArticulosEmpresa, UnaPulsacionDuranteOtraEsperaSuTurno)
{
    PanelArticulos panel;
    panel.carga_articulos_familia(QStringLiteral("21"));
    CeldaTactil* primera = panel.celda(QStringLiteral("btnArticulo001"));
    CeldaTactil* segunda = panel.celda(QStringLiteral("btnArticulo002"));
    QStringList entradas;
    int dentro = 0, maximo = 0;
    panel.pulsar_articulo = [&](const QString& referencia) {
        maximo = std::max(maximo, ++dentro);
        entradas << referencia;
        if (entradas.size() == 1) {
            // Events the line entry lets run: another press, a reload.
            emit segunda->pulsada();
            panel.carga_articulos_familia(QStringLiteral("22"));
            entradas << QStringLiteral("fin de la primera");
        }
        if (entradas.size() == 3)
            throw std::runtime_error("fallo en la linea");
        --dentro;
    };
    emit primera->pulsada();
    EXPECT_EQ(entradas, (QStringList { "F21-10", "fin de la primera", "F21-09" }));
    EXPECT_EQ(maximo, 1);
    // A failure of the line entry does not stop the next press.
    dentro = 0;
    emit primera->pulsada();
    EXPECT_EQ(entradas.size(), 4);
}

TEST_F(PanelArticulosEmpresa, LasFlechasPasanPagina)
{
    PanelArticulos panel;
    panel.carga_articulos_familia(QStringLiteral("24"));
    CeldaTactil* siguiente = panel.celda(QStringLiteral("btnFlechaSiguiente00"));
    CeldaTactil* anterior = panel.celda(QStringLiteral("btnFlechaAnterior01"));
    ASSERT_TRUE(siguiente && anterior);
    EXPECT_EQ(siguiente->toolTip(), QStringLiteral("Siguiente"));
    EXPECT_EQ(anterior->tag, QStringLiteral("Anterior"));
    EXPECT_EQ(siguiente->geometry(), rectFromTwips(7020, 3990, 1100, 1250));

    emit siguiente->pulsada();
    EXPECT_EQ(panel.currentIndex(), 1);
    EXPECT_FALSE(siguiente->borde);
    emit panel.celda(QStringLiteral("btnFlechaSiguiente01"))->pulsada();
    EXPECT_EQ(panel.currentIndex(), 2);
    emit panel.celda(QStringLiteral("btnFlechaAnterior02"))->pulsada();
    emit anterior->pulsada();
    EXPECT_EQ(panel.currentIndex(), 0);
}

TEST_F(PanelArticulosEmpresa, LaFamiliaPulsadaQuedaMarcadaYCargaSusArticulos)
{
    base->execute(QStringLiteral("UPDATE [Familias] SET [No Mostrar en Tickets] = True WHERE [Codigo] < 20"));
    PanelFamilias familias;
    PanelArticulos articulos;
    familias.resize(400, 400);
    articulos.resize(600, 400);
    enlaza_paneles_ticket(familias, articulos, ticket);
    familias.carga_familias(1, 1);

    // At the first activation the first family loads and nothing is marked.
    CeldaTactil* primera = familias.celda(QStringLiteral("btnFamilia001"));
    carga_articulos_primera_familia(familias, articulos);
    EXPECT_EQ(ticket.FamiliaActual, 20);
    EXPECT_FALSE(primera->font().bold());

    CeldaTactil* f21 = familias.celda(QStringLiteral("btnFamilia002"));
    CeldaTactil* f23 = familias.celda(QStringLiteral("btnFamilia004"));
    ASSERT_EQ(f21->tag, QStringLiteral("21"));
    emit f21->pulsada();
    EXPECT_EQ(ticket.FamiliaActual, 21);
    EXPECT_EQ(articulos.celda(QStringLiteral("btnArticulo001"))->tag, QStringLiteral("F21-10"));
    emit f23->pulsada();
    EXPECT_EQ(ticket.FamiliaActual, 23);
    // Marks build up.
    EXPECT_TRUE(f21->font().bold());
    EXPECT_TRUE(f23->font().bold());
    EXPECT_FALSE(primera->font().bold());
    EXPECT_TRUE(entorno.windows().messages().isEmpty());
    // A family without a picture has its caption in the middle; the mark
    // draws it there in bold, never a second caption at the foot.
    const QImage cara = f21->imagen;
    const QColor fondo = cara.pixelColor(1, 1);
    int alPie = 0;
    for (int y = cara.height() * 3 / 4; y < cara.height(); ++y)
        for (int x = 0; x < cara.width(); ++x)
            alPie += cara.pixelColor(x, y) != fondo;
    EXPECT_EQ(alPie, 0);

    // A press enters the article through the ticket's line entry.
    emit articulos.celda(QStringLiteral("btnArticulo001"))->pulsada();
    EXPECT_EQ(referencias().first(), QStringLiteral("F23-28"));
}
