// The touch windows as a person sees them: the family and article buttons of
// the ticket screen painted in their stored colours with a legible caption,
// and the ticket screen and the dining-room map filling the screen they open
// on, at 1024 x 768 and at 1920 x 1080.

#include "core/estado.h"
#include "platform/twips.h"
#include "platform/ui/iconos.h"
#include "platform/ui/olecolor.h"
#include "platform/ui/screenarea.h"
#include "pos/comedor/frmcomedor.h"
#include "pos/pantalla/disposicionticket.h"
#include "pos/pantalla/frmpanelarticulos.h"
#include "pos/pantalla/frmpanelfamilias.h"
#include "pos/pantalla/frmrejillaticket.h"
#include "pos/pantalla/frmticket1024so.h"
#include "pos/ticket/ticketrejilla.h"
#include "tests/pos/empresa_ticket.h"

#include <QIcon>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <cmath>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::pos;

namespace {

// What a new family or article stores: the button face and black.
constexpr qint64 kCaraBotonGuardada = -2147483633;

double luminancia(const QColor& c)
{
    const auto lineal = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lineal(c.red()) + 0.7152 * lineal(c.green()) + 0.0722 * lineal(c.blue());
}

double contraste(const QColor& a, const QColor& b)
{
    const double x = luminancia(a), y = luminancia(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The face of a painted cell (its corner) and the caption's colour: the
// pixel that stands out most from the face.
struct Pintado {
    QColor cara;
    QColor rotulo;
};
Pintado lee_pintado(QWidget* celda)
{
    const QImage img = celda->grab().toImage();
    Pintado p { img.pixelColor(1, 1), img.pixelColor(1, 1) };
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (const QColor c = img.pixelColor(x, y); contraste(c, p.cara) > contraste(p.rotulo, p.cara))
                p.rotulo = c;
    return p;
}

class PantallaTactil : public test::EmpresaTicket {
protected:
    void SetUp() override
    {
        EmpresaTicket::SetUp();
        base->execute(QStringLiteral("UPDATE [Familias] SET [Orden] = 99"));
        // A family and its articles as the back office makes them, and one
        // whose stored caption is as dark as its face.
        fila(QStringLiteral("Familias"),
            { { "Codigo", 30 }, { "Nombre", "BEBIDAS" }, { "Orden", 1 }, { "Color Fondo", kCaraBotonGuardada },
                { "Color Texto", 0 } });
        fila(QStringLiteral("Familias"),
            { { "Codigo", 31 }, { "Nombre", "NOCHE" }, { "Orden", 2 }, { "Color Fondo", 0x202020 },
                { "Color Texto", 0 } });
        for (const char* ref : { "COLA", "ZUMO", "TONICA" })
            articulo({ { "Referencia", ref }, { "Descripcion", ref }, { "Descripcion Corta", ref },
                { "Familia", 30 }, { "PVP 1", 2.5 }, { "Tipo Impuesto", 4 }, { "Stock", 10 },
                { "Color Fondo", kCaraBotonGuardada }, { "Color Texto", 0 } });
        estado().CapturaErrores = true;
    }

    std::unique_ptr<frmTicket1024So> abre(int ancho = 0, int alto = 0)
    {
        auto w = std::make_unique<frmTicket1024So>();
        if (ancho > 0) {
            w->setProperty("intAncho", ancho);
            w->setProperty("intAlto", alto);
        }
        w->setProperty("CajaActual", 1);
        w->setProperty("NombreDocumento", QStringLiteral("Tickets de Venta"));
        w->show();
        return w;
    }
};

} // namespace

TEST_F(PantallaTactil, FamiliasYArticulosConSuColorYUnRotuloLegible)
{
    setScreenAreaOverride(QRect(0, 0, 1024, 768));
    auto w = abre();
    const QColor caraSistema = colorFromOle(0x8000000Fu, w->tabFamilias()->palette());

    CeldaTactil* bebidas = w->tabFamilias()->celda(QStringLiteral("btnFamilia001"));
    ASSERT_NE(bebidas, nullptr);
    const Pintado f = lee_pintado(bebidas);
    EXPECT_EQ(f.cara, caraSistema);
    EXPECT_EQ(f.rotulo, QColor(Qt::black));

    // A stored caption as dark as its face is drawn in white.
    CeldaTactil* noche = w->tabFamilias()->celda(QStringLiteral("btnFamilia002"));
    ASSERT_NE(noche, nullptr);
    const Pintado n = lee_pintado(noche);
    EXPECT_EQ(n.cara, QColor(0x20, 0x20, 0x20));
    EXPECT_EQ(n.rotulo, QColor(Qt::white));

    QTest::mouseClick(bebidas, Qt::LeftButton);
    int vistos = 0;
    for (const char* nombre : { "btnArticulo001", "btnArticulo002", "btnArticulo003" }) {
        SCOPED_TRACE(nombre);
        CeldaTactil* a = w->tabArticulos()->celda(QLatin1String(nombre));
        ASSERT_NE(a, nullptr);
        const Pintado p = lee_pintado(a);
        EXPECT_EQ(p.cara, caraSistema);
        EXPECT_GE(contraste(p.rotulo, p.cara), 4.5);
        ++vistos;
    }
    EXPECT_EQ(vistos, 3);

}

TEST_F(PantallaTactil, CadaBotonDeComandoSeDistingueDeSuCara)
{
    setScreenAreaOverride(QRect(0, 0, 1024, 768));
    const QString tema = QIcon::themeName();
    for (const bool conTema : { false, true }) {
        SCOPED_TRACE(conTema);
        if (conTema)
            installIconTheme();
        else
            QIcon::setThemeName(QString());
        auto w = abre();
        QWidget* barra = w->boton_comando(QStringLiteral("btnSalir"))->parentWidget();
        int vistos = 0;
        for (QPushButton* b : barra->findChildren<QPushButton*>()) {
            if (!b->isVisible())
                continue;
            SCOPED_TRACE(b->objectName().toStdString());
            const Pintado p = lee_pintado(b);
            EXPECT_GE(contraste(p.rotulo, p.cara), 1.5);
            ++vistos;
        }
        EXPECT_GE(vistos, 18);
        // The waiter's button has no caption: its picture, in white on its
        // black face, or without the picture its command's name.
        QPushButton* camarero = w->boton_comando(QStringLiteral("btnCamarero"));
        ASSERT_NE(camarero, nullptr);
        EXPECT_EQ(camarero->text(), conTema ? QString() : QStringLiteral("Camarero"));
        const Pintado p = lee_pintado(camarero);
        EXPECT_EQ(p.cara, QColor(Qt::black));
        EXPECT_GE(contraste(p.rotulo, p.cara), 7.0);
    }
    QIcon::setThemeName(tema);
}

TEST_F(PantallaTactil, LaPantallaDeTicketLlenaLaPantallaEnQueSeAbre)
{
    struct Caso {
        QRect pantalla;
        int ancho, alto; // what the opener gave, in twips; 0: nothing
    };
    const Caso casos[] = {
        { QRect(0, 0, 1024, 768), 0, 0 },
        { QRect(0, 0, 1920, 1080), 0, 0 },
        // The main window's menu: its outer width less 80 and height plus 400
        // twips; the height stops at the screen.
        { QRect(0, 0, 1024, 768), 1024 * 15 - 80, 768 * 15 + 400 },
        { QRect(0, 0, 1920, 1080), 1920 * 15 - 80, 1080 * 15 + 400 },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.pantalla.width() << "x" << c.pantalla.height() << " " << c.ancho);
        setScreenAreaOverride(c.pantalla);
        estado().AnchoPantallaTpv = 0;
        estado().AltoPantallaTpv = 0;
        auto w = abre(c.ancho, c.alto);
        // Its caption aside, the window covers the screen from its corner.
        EXPECT_EQ(w->pos(), c.pantalla.topLeft());
        EXPECT_GE(w->width(), c.pantalla.width() - 6);
        EXPECT_LE(w->width(), c.pantalla.width());
        EXPECT_EQ(w->height(), c.pantalla.height() - twipsToPixels(kAltoMarcoVentana));
        // The areas stay inside it: command bar, articles and status bar.
        for (const QRect& r : { w->disposicion().tabComandos, w->disposicion().tabArticulos,
                 w->disposicion().PanelTicket, w->disposicion().tabFamilias }) {
            const QRect px = twipsToPixels(r);
            EXPECT_TRUE(w->rect().contains(px)) << px.x() << "," << px.y() << " " << px.width() << "x" << px.height();
        }
        EXPECT_GT(w->disposicion().escala.FactorAlto, c.pantalla.height() > 800 ? 1.3f : 1.0f);
    }
    // Once shown on the big screen, the stored size is what the opener gave.
    EXPECT_EQ(estado().AnchoPantallaTpv, 1920 * 15 - 80);
}

// The ticket's columns are laid out for 1024 x 768 like the rest of the
// screen: on a larger screen they grow with it and still fill the grid,
// and what is stored at closing is the width as laid out, not as shown.
TEST_F(PantallaTactil, LasColumnasDelTicketCrecenConLaPantalla)
{
    for (const QRect& pantalla : { QRect(0, 0, 1024, 768), QRect(0, 0, 1920, 1080) }) {
        SCOPED_TRACE(pantalla.width());
        setScreenAreaOverride(pantalla);
        estado().AnchoPantallaTpv = 0;
        estado().AltoPantallaTpv = 0;
        auto w = abre();
        QTableWidget* g = w->gridArticulos();
        const double fa = w->disposicion().escala.FactorAncho;
        int visibles = 0;
        for (int c = 0; c < g->columnCount(); ++c)
            if (!g->isColumnHidden(c))
                visibles += g->columnWidth(c);
        // The lines fill the grid's width, without sideways scrolling.
        EXPECT_LE(visibles, g->viewport()->width());
        EXPECT_GE(visibles, g->viewport()->width() * 95 / 100);
        // Quantity, price and amount at their set widths times the factor.
        EXPECT_NEAR(g->columnWidth(col_ticket::Cantidad), 750 * fa / 15, 1.0);
        EXPECT_NEAR(g->columnWidth(col_ticket::Importe), 1500 * fa / 15, 1.0);
        w->close();
        for (const auto& [clave, ancho] : { std::pair { "AnchoCol5Ticket", 750 }, std::pair { "AnchoCol8Ticket", 1500 } })
            EXPECT_NEAR(entorno.settingsStore().get(QStringLiteral("Opciones"), QLatin1String(clave)).toInt(), ancho, 8)
                << clave;
    }
}

TEST_F(PantallaTactil, ElMapaDelComedorLlenaLaPantalla)
{
    base->execute(QStringLiteral("DELETE FROM [Salones]"));
    fila(QStringLiteral("Salones"), { { "Codigo", 1 }, { "Nombre", "COMEDOR PRINCIPAL" } });
    fila(QStringLiteral("Salones"), { { "Codigo", 2 }, { "Nombre", "TERRAZA" } });
    for (const QRect& pantalla : { QRect(0, 0, 1024, 768), QRect(0, 0, 1920, 1080) }) {
        SCOPED_TRACE(pantalla.width());
        setScreenAreaOverride(pantalla);
        for (const int ancho : { 0, pantalla.width() * 15 - 80 }) {
            estado().AnchoPantallaTpv = ancho;
            estado().AltoPantallaTpv = ancho ? pantalla.height() * 15 + 400 : 0;
            frmComedor f;
            f.show();
            EXPECT_EQ(f.pos(), pantalla.topLeft());
            EXPECT_LE(f.width(), pantalla.width());
            EXPECT_GE(f.width(), pantalla.width() - 14);
            EXPECT_EQ(f.height(), pantalla.height() - twipsToPixels(kAltoMarcoVentana));
            // The floor and the rooms' column inside the window.
            EXPECT_TRUE(f.rect().contains(f.p()->geometry())) << ancho;
            EXPECT_GT(f.p()->width(), pantalla.width() * 3 / 4);
            // Each room's button shows its whole name, on two lines where the
            // button is narrow.
            for (int i = 1; f.optSalon(i); ++i) {
                QPushButton* b = f.optSalon(i);
                for (const QString& l : b->text().split(u'\n'))
                    EXPECT_LE(QFontMetrics(b->font()).horizontalAdvance(l), b->width() - 4) << l.toStdString();
                EXPECT_LE(QFontMetrics(b->font()).height() * b->text().count(u'\n') + 1, b->height());
            }
            EXPECT_EQ(f.optSalon(1)->text().simplified(), QStringLiteral("1 - COMEDOR PRINCIPAL"));
        }
    }
}

TEST(SalaPantalla, LaDadaOLaDeLaPantallaNuncaMayorQueEsta)
{
    struct Caso {
        int ancho, alto;
        QSize pantalla, sala;
    };
    const Caso casos[] = {
        { 0, 0, { 15360, 11520 }, { 15360, 11520 } },
        { 15280, 11920, { 15360, 11520 }, { 15280, 11520 } },
        { 12000, 9000, { 28800, 16200 }, { 12000, 9000 } },
        { 0, 9000, { 28800, 16200 }, { 28800, 16200 } },
        { 15360, 11520, {}, { 15360, 11520 } },
    };
    for (const Caso& c : casos)
        EXPECT_EQ(sala_pantalla(c.ancho, c.alto, c.pantalla), c.sala) << c.ancho << "x" << c.alto;
}
