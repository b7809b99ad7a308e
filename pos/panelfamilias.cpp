/*
 * Turns the family table into a page layout that needs no widget. lee_familias_panel gives the
 * families in screen order, and dispone_panel_familias numbers them from 1, places each through
 * celda_familia and adds the page arrows; a record's familia is the index into that same list, or
 * -1 for an arrow. The caption functions split a name in two and compute the height of each line.
 */
#include "pos/panelfamilias.h"

#include "core/estado.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"

#include <algorithm>
#include <cmath>

namespace vq::pos {

namespace {

    constexpr int kLargoLineaBoton = 12;

    // Where the first line ends: after the last blank among the first 12
    // characters, or after the 12th.
    int corte_linea_boton(const QString& texto)
    {
        // A text of up to 12 characters stays whole. "Bebidas calientes" has its blank at index 7,
        // so the cut is 8: "Bebidas " and "calientes". The blank stays on the first line, so both
        // pieces joined give the text back.
        if (texto.size() <= kLargoLineaBoton)
            return int(texto.size());
        const int blanco = int(texto.left(kLargoLineaBoton).lastIndexOf(u' '));
        return blanco >= 0 ? blanco + 1 : kLargoLineaBoton;
    }

    std::optional<uint32_t> color_familia_panel(const QVariant& v)
    {
        if (!v.isValid() || v.isNull())
            return std::nullopt;
        bool ok = false;
        const qlonglong n = v.toString().trimmed().toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        // A negative number wraps into the unsigned range, so -1 becomes hex FFFFFFFF. Null or
        // non-numeric values have already returned no colour.
        return uint32_t(n);
    }

} // namespace

QString primera_linea_boton(const QString& texto) { return texto.left(corte_linea_boton(texto)); }

QString segunda_linea_boton(const QString& texto)
{
    if (texto.size() <= kLargoLineaBoton)
        return {};
    return texto.mid(corte_linea_boton(texto));
}

CeldaPanel celda_familia(int n)
{
    // Page 0 holds 11 families and leaves row 2, column 4 for the next arrow.
    if (n <= 11)
        return { 0, (n - 1) / 4, (n - 1) % 4 + 1 };
    // Later pages start at column 2, after the previous arrow: 12 gives page 1, row 0, column 2,
    // and 21 gives page 1, row 2, column 3. The cap at 6 lets 72 take the last page's final cell.
    const int p = std::min(6, (n - 2) / 10);
    const int k = n - 10 * p - 1;
    return { p, k / 4, k % 4 + 1 };
}

RectTwips geometria_celda(int fila, int columna, double h, double v)
{
    // The small addition keeps a product that falls just under a whole number from losing a unit.
    // Steps are rounded before being multiplied, so the spacing between cells stays equal. Rows
    // count from 0, columns from 1.
    auto entero = [](double x) { return int(std::floor(x + 1e-9)); };
    return { entero(h * 60) + entero(h * 1160) * (columna - 1), entero(v * 60) + entero(v * 1310) * fila,
        entero(h * 1100), entero(v * 1250) };
}

std::vector<FamiliaPanel> lee_familias_panel()
{
    std::vector<FamiliaPanel> r;
    auto c = base_empresa_abierta().openCursor(
        QStringLiteral("SELECT * FROM [Familias] WHERE [No Mostrar en Tickets]=0 ORDER BY [Orden]"));
    auto campo = [&](const char* nombre) {
        // A column the table lacks reads as an invalid value, which becomes empty text, zero, no
        // colour or false below.
        const int i = c->fieldIndex(QString::fromUtf8(nombre));
        return i < 0 ? QVariant() : c->value(i);
    };
    auto si = [&](const char* nombre) {
        const QVariant v = campo(nombre);
        return v.isValid() && !v.isNull() && v.toDouble() != 0;
    };
    for (; !c->eof() && int(r.size()) < kMaxFamiliasPanel; c->moveNext()) {
        FamiliaPanel f;
        f.codigo = campo("Codigo").toString();
        f.nombre = campo("Nombre").toString();
        f.archivoImagen = campo("Archivo Imagen").toString();
        f.colorFondo = color_familia_panel(campo("Color Fondo"));
        f.colorTexto = color_familia_panel(campo("Color Texto"));
        f.fuente = campo("Fuente").toString();
        f.tamano = campo("Tamaño").toDouble();
        f.negrita = si("Negrita");
        f.cursiva = si("Cursiva");
        f.subrayado = si("Subrayado");
        f.descripcionCentrada = si("Descripcion Centrada");
        r.push_back(f);
    }
    return r;
}

std::vector<BotonPanel> dispone_panel_familias(int familias)
{
    std::vector<BotonPanel> r;
    familias = std::min(familias, kMaxFamiliasPanel);
    for (int n = 1; n <= familias; ++n) {
        // True at 12, 22, 32, 42, 52 and 62, the first family of each later page. With 11 families
        // there are no arrows; the twelfth adds one on page 0 and one on page 1.
        if (n >= 12 && n <= 62 && (n - 2) % 10 == 0) {
            const int p = (n - 2) / 10;
            r.push_back({ QStringLiteral("btnFamSiguiente0%1").arg(p - 1), { p - 1, 2, 4 }, -1, true });
            r.push_back({ QStringLiteral("btnFamAnterior0%1").arg(p), { p, 0, 1 }, -1, false });
        }
        r.push_back({ QStringLiteral("btnFamilia%1").arg(n, 3, 10, QLatin1Char('0')), celda_familia(n), n - 1, false });
    }
    return r;
}

QString tooltip_familia(const QString& nombre) { return QStringLiteral("Artículos de la familia ") + nombre; }

TitulosBoton posicion_titulos(double H, double h1, double h2, bool dosLineas, bool centrado)
{
    // For a height of 100 and lines of 20, one line starts at 40 centred or 80 at the foot; two
    // start at 30 and 50, or at 60 and 80.
    if (!dosLineas)
        return { centrado ? H / 2 - h1 / 2 : H - h1, 0 };
    if (centrado)
        return { H / 2 - h1, H / 2 };
    return { H - h1 - h2, H - h2 };
}

} // namespace vq::pos
