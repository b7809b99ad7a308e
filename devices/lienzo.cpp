/*
 * Records a printout as pages of drawn items in twips and then replays them on the printer object,
 * which works in centimetres. The constructor takes over the printer's position, font and colours;
 * the drawing methods append items to the last page, each with a copy of the settings in force at
 * that moment. The printer is only asked for measures until dibuja_lienzo walks the pages in order
 * and converts every coordinate back.
 */
#include "devices/lienzo.h"

#include <cmath>

namespace vq::informes {
// Halves go to the even side under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
double redondea_par(double v) { return std::nearbyint(v); }
} // namespace vq::informes

namespace vq {

namespace {
    // Rounded from 1440 / 2.54. The same factor is used both ways, so a position survives the
    // trip: 2 cm is kept as 1134 twips and drawn at 2 cm.
    constexpr double kTwipsCm = 567.0;
}

// Only a reference to the printer is kept, so it must outlive the layout. The list starts with one
// page because the drawing methods use back(), which needs a non-empty list.
Lienzo::Lienzo(const ObjetoImpresora& impresora)
    : ScaleWidth(impresora.ScaleWidth() * kTwipsCm)
    , ScaleHeight(impresora.ScaleHeight() * kTwipsCm)
    , CurrentX(impresora.CurrentX * kTwipsCm)
    , CurrentY(impresora.CurrentY * kTwipsCm)
    , Font(impresora.fuente())
    , ForeColor(impresora.ForeColor)
    , DrawWidth(impresora.DrawWidth)
    , m_impresora(impresora)
    , m_paginas(1)
{
}

double Lienzo::ancho(const FuenteTexto& f, const QString& texto) const
{
    return m_impresora.mide_ancho(f, texto) * kTwipsCm;
}

double Lienzo::alto(const FuenteTexto& f, const QString& texto) const
{
    return m_impresora.mide_alto(f, texto) * kTwipsCm;
}

double Lienzo::TextWidth(const QString& texto) const { return ancho(Font, texto); }
double Lienzo::TextHeight(const QString& texto) const { return alto(Font, texto); }

void Lienzo::Print(const QString& texto)
{
    const double alto_linea = alto(Font, QString());
    // An empty text adds no item and only moves the position down.
    if (!texto.isEmpty()) {
        ElementoDibujado e;
        e.clase = ElementoDibujado::Texto;
        e.caja = QRectF(CurrentX, CurrentY, ancho(Font, texto), alto(Font, texto));
        e.texto = texto;
        e.fuente = Font;
        e.color = ForeColor;
        m_paginas.back().elementos.push_back(std::move(e));
    }
    CurrentX = 0.0;
    CurrentY += texto.isEmpty() ? alto_linea : alto(Font, texto);
}

void Lienzo::NewPage()
{
    // Font, colour and line width carry over to the new page. A page left without items still
    // counts and comes out blank.
    m_paginas.emplace_back();
    CurrentX = 0.0;
    CurrentY = 0.0;
}

// Unlike Print, this leaves the print position where it was.
void Lienzo::texto(const QRectF& caja, const QString& t, int formato, bool recorta)
{
    ElementoDibujado e;
    e.clase = ElementoDibujado::Texto;
    e.caja = caja;
    e.texto = t;
    e.fuente = Font;
    e.color = ForeColor;
    e.formato = formato;
    e.recorta = recorta;
    m_paginas.back().elementos.push_back(std::move(e));
}

void Lienzo::raya(QPointF desde, QPointF hasta, uint32_t color)
{
    ElementoDibujado e;
    e.clase = ElementoDibujado::Raya;
    // The corners are not normalised: a rule drawn upwards has a negative height, yet right() and
    // bottom() still give its end point.
    e.caja = QRectF(desde, hasta);
    e.color = color;
    e.grosor = DrawWidth;
    m_paginas.back().elementos.push_back(std::move(e));
}

void Lienzo::imagen(const QImage& imagen, QPointF esquina, QSizeF parte)
{
    ElementoDibujado e;
    e.clase = ElementoDibujado::Imagen;
    e.caja = QRectF(esquina, parte);
    e.imagen = imagen;
    m_paginas.back().elementos.push_back(std::move(e));
}

void dibuja_lienzo(ObjetoImpresora& p, const Lienzo& lienzo)
{
    // The items overwrite these settings while drawing, so they are put back at the end.
    const FuenteTexto fuente = p.fuente();
    const uint32_t color = p.ForeColor;
    const int grosor = p.DrawWidth;
    bool primera = true;
    for (const PaginaDibujada& pagina : lienzo.paginas()) {
        if (!primera)
            p.nueva_pagina();
        primera = false;
        for (const ElementoDibujado& e : pagina.elementos) {
            switch (e.clase) {
            case ElementoDibujado::Texto: {
                p.pon_fuente(e.fuente);
                p.ForeColor = e.color;
                const QRectF cm(e.caja.left() / kTwipsCm, e.caja.top() / kTwipsCm, e.caja.width() / kTwipsCm,
                    e.caja.height() / kTwipsCm);
                p.dibuja_texto_caja(cm, e.texto, e.formato, e.recorta);
                break;
            }
            case ElementoDibujado::Raya:
                p.ForeColor = e.color;
                p.DrawWidth = e.grosor;
                p.CurrentX = e.caja.left() / kTwipsCm;
                p.CurrentY = e.caja.top() / kTwipsCm;
                p.dibuja_linea(e.caja.right() / kTwipsCm, e.caja.bottom() / kTwipsCm);
                break;
            case ElementoDibujado::Imagen:
                p.dibuja_imagen_recortada(e.imagen, e.caja.left() / kTwipsCm, e.caja.top() / kTwipsCm,
                    e.caja.width() / kTwipsCm, e.caja.height() / kTwipsCm);
                break;
            }
        }
    }
    p.pon_fuente(fuente);
    p.ForeColor = color;
    p.DrawWidth = grosor;
    p.CurrentX = lienzo.CurrentX / kTwipsCm;
    p.CurrentY = lienzo.CurrentY / kTwipsCm;
}

} // namespace vq
