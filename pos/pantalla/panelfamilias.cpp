/*
 * Turns the families into numbered buttons on pages and works out rectangles and caption positions
 * for touch buttons. lee_familias_panel reads the records, dispone_panel_familias takes their
 * count, and a family's BotonPanel points back to its record by index. celda_familia leaves free
 * the corners where dispone_panel_familias puts the page arrows, so the two must change together.
 */
#include "pos/pantalla/panelfamilias.h"

#include "core/estado.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"

#include <algorithm>
#include <cmath>

namespace vq::pos {

namespace {

    // Goes through text so that a value that is no whole number gives nullopt instead of a 0,
    // which would be black. The low 32 bits are kept.
    std::optional<uint32_t> color_familia_panel(const QVariant& v)
    {
        if (!v.isValid() || v.isNull())
            return std::nullopt;
        bool ok = false;
        const qlonglong n = v.toString().trimmed().toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        return uint32_t(n);
    }

} // namespace

CeldaPanel celda_familia(int n)
{
    if (n <= 11)
        return { 0, (n - 1) / 4, (n - 1) % 4 + 1 };
    // Pages 1 to 5 take 10 families and page 6 takes 11, as it needs no next arrow. For n = 12, p
    // = 1 and k = 1 give row 0, column 2, just past the previous arrow; for n = 72, min holds p at
    // 6 and k = 11 gives row 2, column 4.
    const int p = std::min(6, (n - 2) / 10);
    const int k = n - 10 * p - 1;
    return { p, k / 4, k % 4 + 1 };
}

RectTwips geometria_celda(int fila, int columna, double h, double v)
{
    return geometria_tactil(fila, columna, float(h), float(v), 1250, 1310);
}

int escala_tactil(int valor, float factor)
{
    // The product of the single-precision factor is kept exact, not rounded
    // back to single precision, before its whole part is taken.
    return int(std::floor(double(factor) * double(valor)));
}

RectTwips geometria_tactil(int fila, int columna, float h, float v, int alto, int paso)
{
    // The step is scaled before it is multiplied, which keeps the columns evenly spaced: at 0.89,
    // column 3 starts at 1032 * 2 + 53 = 2117, while scaling 2380 at once would give 2118.
    return { escala_tactil(1160, h) * (columna - 1) + escala_tactil(60, h),
        escala_tactil(paso, v) * fila + escala_tactil(60, v), escala_tactil(1100, h), escala_tactil(alto, v) };
}

// Looks each column up once for all rows. The reader keeps a reference, so the cursor must outlive
// it.
LectorDisenoBoton::LectorDisenoBoton(const db::Cursor& c)
    : m_cursor(c)
    , m_imagen(c.fieldIndex(QStringLiteral("Archivo Imagen")))
    , m_fondo(c.fieldIndex(QStringLiteral("Color Fondo")))
    , m_texto(c.fieldIndex(QStringLiteral("Color Texto")))
    , m_fuente(c.fieldIndex(QStringLiteral("Fuente")))
    , m_tamano(c.fieldIndex(QStringLiteral("Tamaño")))
    , m_negrita(c.fieldIndex(QStringLiteral("Negrita")))
    , m_cursiva(c.fieldIndex(QStringLiteral("Cursiva")))
    , m_subrayado(c.fieldIndex(QStringLiteral("Subrayado")))
    , m_centrada(c.fieldIndex(QStringLiteral("Descripcion Centrada")))
{
}

void LectorDisenoBoton::lee(DisenoBoton& d) const
{
    auto campo = [&](int i) { return i < 0 ? QVariant() : m_cursor.value(i); };
    auto si = [&](int i) {
        const QVariant v = campo(i);
        return v.isValid() && !v.isNull() && v.toDouble() != 0;
    };
    d.archivoImagen = campo(m_imagen).toString();
    d.colorFondo = color_familia_panel(campo(m_fondo));
    d.colorTexto = color_familia_panel(campo(m_texto));
    d.fuente = campo(m_fuente).toString();
    d.tamano = campo(m_tamano).toDouble();
    d.negrita = si(m_negrita);
    d.cursiva = si(m_cursiva);
    d.subrayado = si(m_subrayado);
    d.descripcionCentrada = si(m_centrada);
}

std::vector<FamiliaPanel> lee_familias_panel()
{
    std::vector<FamiliaPanel> r;
    auto c = base_empresa_abierta().openCursor(
        QStringLiteral("SELECT * FROM [Familias] WHERE [No Mostrar en Tickets]=0 ORDER BY [Orden]"));
    const LectorDisenoBoton diseno(*c);
    for (; !c->eof() && int(r.size()) < kMaxFamiliasPanel; c->moveNext()) {
        FamiliaPanel f;
        f.codigo = c->value(QStringLiteral("Codigo")).toString();
        f.nombre = c->value(QStringLiteral("Nombre")).toString();
        diseno.lee(f);
        r.push_back(f);
    }
    return r;
}

std::vector<BotonPanel> dispone_panel_familias(int familias)
{
    std::vector<BotonPanel> r;
    familias = std::min(familias, kMaxFamiliasPanel);
    for (int n = 1; n <= familias; ++n) {
        // True for the first family of a later page: 12, 22 and so on to 62. The bounds are needed
        // because 2 and 72 also pass the remainder test but start no page. At n = 12 the pair is
        // btnFamSiguiente00 on page 0 and btnFamAnterior01 on page 1.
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
    if (!dosLineas)
        return { centrado ? H / 2 - h1 / 2 : H - h1, 0 };
    // The lines meet at half the height even when their own heights differ: H = 100 and h1 = 20
    // give 30 and 50.
    if (centrado)
        return { H / 2 - h1, H / 2 };
    return { H - h1 - h2, H - h2 };
}

} // namespace vq::pos
