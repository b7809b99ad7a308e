/*
 * Reads the articles of a family and lays them out as numbered buttons on pages of 4 rows by 7
 * columns. The reading side builds one union query from two settings and returns the articles in
 * display order. The layout side is plain arithmetic on the article's position, counted from 1,
 * and adds a pair of arrows wherever a new page begins. The two meet in the index each button
 * carries, which points into the list of articles, counted from 0.
 */
#include "pos/pantalla/panelarticulos.h"

#include "core/consultas.h"
#include "core/estado.h"
#include "core/formato.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/settings.h"

#include <algorithm>
#include <cmath>

namespace vq::pos {

namespace {

    // A page has 28 cells. The first gives one up to the next arrow in its last cell, leaving 27;
    // later pages also give their first cell to the previous arrow, leaving 26.
    constexpr int kArticulosPrimeraPagina = 27;
    constexpr int kArticulosPorPagina = 26;

    // The columns of each half of the union; the second half reads them
    // from the article (A), the stock as it stands.
    const char* const kColumnasArticuloPanel[] = { "Referencia", "Orden", "Descripcion", "Familia", "Tipo Impuesto",
        "Proveedor 1", "Proveedor 2", "Proveedor 3", "Descripcion Corta", "No Actualizar Stock", "Ubicacion", "Stock",
        "Stock Minimo", "Stock Maximo", "Stock Optimo", "Minimo Vender", "Minimo Comprar", "Referencia Proveedor",
        "No Avisar Stock", "PVP 1", "PVP 2", "PVP 3", "PVP 4", "PVP 5", "PVP 6", "PVP 7", "PVP 8", "PVP 9",
        "Archivo Imagen", "Oferta", "Tabla Descuento", "Compuesto", "Preguntar Precio", "No Segunda Impresora",
        "Descripcion Centrada", "Fuente", "Tamaño", "Color Fondo", "Color Texto", "Negrita", "Cursiva", "Subrayado" };

    // Both halves of the union take their columns from the one array, so number and order match as
    // UNION requires. With alias "A" the result reads A.[Referencia],A.[Orden] and so on, but
    // plain [Stock]; with none, no column has a prefix.
    QString columnas_articulo_panel(const QString& alias)
    {
        QStringList r;
        for (const char* c : kColumnasArticuloPanel) {
            const QString nombre = QString::fromUtf8(c);
            r << (alias.isEmpty() || nombre == QStringLiteral("Stock") ? QString() : alias + u'.') + u'[' + nombre
                    + u']';
        }
        return r.join(u',');
    }

    // The union of the family's own articles and those listed for it, the
    // family code bound as a parameter in both halves.
    QString consulta_articulos_panel(bool conStock, bool alfabetico)
    {
        // The stock filter goes into both halves, while the ORDER BY at the end sorts the whole
        // union. UNION drops identical rows, so an article that belongs to the family and is also
        // listed for it comes out once.
        const QString filtro = conStock ? QStringLiteral(" AND [Stock]>0") : QString();
        return QStringLiteral("SELECT ") + columnas_articulo_panel({})
            + QStringLiteral(" FROM [Articulos] WHERE [Familia]=?") + filtro + QStringLiteral(" UNION SELECT ")
            + columnas_articulo_panel(QStringLiteral("A"))
            + QStringLiteral(" FROM [Articulos] AS A LEFT JOIN [Articulos por Familias] AS F"
                             " ON A.[Referencia] = F.[Articulo] WHERE F.[Familia]=?")
            + filtro
            + (alfabetico ? QStringLiteral(" ORDER BY [Descripcion]")
                          : QStringLiteral(" ORDER BY [Orden], [Referencia]"));
    }

    bool ajuste_panel_articulos_si(const QString& clave)
    {
        // Compared exactly: a missing key or any other text counts as no.
        return settings().get(QStringLiteral("OpcionesTPV"), clave) == QStringLiteral("Si");
    }

} // namespace

int paginas_articulos(float factorAncho)
{
    if (factorAncho >= 1.0f)
        return kPaginasArticulos;
    // Narrower panels get fewer pages, but at least one.
    return std::max(1, escala_tactil(kPaginasArticulos, factorAncho));
}

// Three pages hold 27 + 26 * 2 = 79 articles.
int capacidad_articulos(int paginas) { return kArticulosPrimeraPagina + kArticulosPorPagina * (paginas - 1); }

std::optional<CeldaPanel> celda_articulo(int i, int paginas)
{
    if (i < 1 || i > capacidad_articulos(paginas))
        return std::nullopt;
    if (i <= kArticulosPrimeraPagina) {
        const int c = i - 1;
        // Article 27 gives c = 26: row 3, column 6, just before the next arrow. Rows count from 0
        // and columns from 1.
        return CeldaPanel { 0, c / 7, c % 7 + 1 };
    }
    const int j = i - kArticulosPrimeraPagina - 1;
    // The + 1 skips the previous arrow's cell. Article 28 gives j = 0 and p = 1: page 1, row 0,
    // column 2. Article 53 gives p = 26: row 3, column 6. Article 54 starts page 2.
    const int p = j % kArticulosPorPagina + 1;
    return CeldaPanel { 1 + j / kArticulosPorPagina, p / 7, p % 7 + 1 };
}

int limite_pagina_articulos(int i)
{
    const int j = i - kArticulosPrimeraPagina - 1;
    // Gives the page that ends just before article i: 0 for 28, 1 for 54, and -1 when i does not
    // open a new page. The test for j >= 0 is needed because article 2 gives j = -26, whose
    // remainder is also 0.
    return j >= 0 && j % kArticulosPorPagina == 0 ? j / kArticulosPorPagina : -1;
}

QString nombre_boton_articulo(int i) { return QStringLiteral("btnArticulo%1").arg(i, 3, 10, QLatin1Char('0')); }
QString nombre_flecha_siguiente(int pagina)
{
    return QStringLiteral("btnFlechaSiguiente%1").arg(pagina, 2, 10, QLatin1Char('0'));
}
QString nombre_flecha_anterior(int pagina)
{
    return QStringLiteral("btnFlechaAnterior%1").arg(pagina, 2, 10, QLatin1Char('0'));
}

std::vector<BotonPanel> dispone_panel_articulos(int articulos, int paginas)
{
    std::vector<BotonPanel> r;
    for (int i = 1; i <= articulos; ++i) {
        const std::optional<CeldaPanel> celda = celda_articulo(i, paginas);
        // Articles beyond the capacity of the pages get no button.
        if (!celda)
            break;
        // The arrows are made when the first article of the next page turns up, so exactly 27
        // articles leave the first page without one. Article 28 adds the next arrow to page 0 and
        // the previous arrow to page 1.
        if (const int m = limite_pagina_articulos(i); m >= 0) {
            r.push_back({ nombre_flecha_siguiente(m), { m, 3, 7 }, -1, true });
            r.push_back({ nombre_flecha_anterior(m + 1), { m + 1, 0, 1 }, -1, false });
        }
        // The index is i - 1 for an article; the arrows carry -1 instead.
        r.push_back({ nombre_boton_articulo(i), *celda, i - 1, false });
    }
    return r;
}

RectTwips geometria_articulo(int fila, int columna, const DisposicionArticulos& d)
{
    return geometria_tactil(fila, columna, d.FactorAncho, d.FactorAlto, d.AltoBoton, d.AltoFila);
}

RectTwips geometria_flecha_familias(int fila, int columna, float factorAncho, float factorAlto)
{
    // The family arrows use a fixed button height and row height, where articles take theirs from
    // the layout passed in.
    return geometria_tactil(fila, columna, factorAncho, factorAlto, 1250, 1310);
}

QString tooltip_articulo(const ArticuloPanel& a) { return a.referencia + QStringLiteral(" - ") + a.descripcion; }

std::vector<ArticuloPanel> lee_articulos_familia(const QString& codigo, bool* ok)
{
    std::vector<ArticuloPanel> r;
    // Cleared first, so each failure leaves it false. An empty list with true means a family with
    // no articles to show; with false, the read failed.
    if (ok)
        *ok = false;
    try {
        const QString sql = consulta_articulos_panel(ajuste_panel_articulos_si(QStringLiteral("ArticulosStockTickets")),
            ajuste_panel_articulos_si(QStringLiteral("OrdenAlfabeticoTickets")));
        // The code is passed twice, once for the parameter in each half of the union.
        auto c = base_empresa_abierta().openCursor(sql, { codigo, codigo });
        // Column positions are looked up once, before the loop, and reused for each row.
        const int referencia = c->fieldIndex(QStringLiteral("Referencia"));
        const int descripcion = c->fieldIndex(QStringLiteral("Descripcion"));
        const int corta = c->fieldIndex(QStringLiteral("Descripcion Corta"));
        const LectorDisenoBoton diseno(*c);
        for (; !c->eof(); c->moveNext()) {
            ArticuloPanel a;
            a.referencia = c->text(referencia);
            a.descripcion = c->text(descripcion);
            a.descripcionCorta = c->text(corta);
            diseno.lee(a);
            r.push_back(std::move(a));
        }
        if (ok)
            *ok = true;
    } catch (const std::exception&) {
        // The panel stays empty; the load says nothing of its own.
        r.clear();
    }
    return r;
}

bool familia_combinada(const QString& codigo)
{
    // Only the exact text "Si" marks the family as combined.
    return dime_campo_tabla(
               QStringLiteral("Familias"), formatea_valor(codigo), QStringLiteral("Combinados"), false, false)
        == QStringLiteral("Si");
}

} // namespace vq::pos
