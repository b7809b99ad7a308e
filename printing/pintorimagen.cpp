/*
 * Turns each printer call into painting on a picture held in memory. Positions arrive in
 * centimetres and page sizes in twips, 567 to the centimetre; px() turns centimetres into pixels.
 * Each drawing call opens its own painter on the picture that pagina() hands out, which is made at
 * the first call that needs it. The pages gather in m_en_curso until fin_documento moves them to
 * paginas or cancela_documento drops them.
 */
#include "printing/pintorimagen.h"

#include "devices/medidatexto.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace vq::impresion {

namespace {
    // Red sits in the lowest byte, so 0x0000FF is red and 0xFF0000 is blue; the top byte is
    // ignored.
    QColor color_pintor(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

    // A painter on the picture whose fonts are sized by its resolution.
    class PintorPagina : public QPainter {
    public:
        explicit PintorPagina(QImage& i)
            : QPainter(&i)
        {
            setRenderHint(QPainter::Antialiasing);
            setRenderHint(QPainter::TextAntialiasing);
        }
    };
} // namespace

ObjetoImpresoraImagen::ObjetoImpresoraImagen(int ppp)
    : m_ppp(ppp > 0 ? ppp : 96)
{
}

// The stored size stays upright and only the answer is swapped: with the default size, orientation
// 2 gives 16838 wide by 11906 high.
int32_t ObjetoImpresoraImagen::ancho_twips() const { return m_orientacion == 2 ? m_alto : m_ancho; }
int32_t ObjetoImpresoraImagen::alto_twips() const { return m_orientacion == 2 ? m_ancho : m_alto; }

// Size and orientation count when the document's first picture is made; a later change does not
// resize it. At 96 dots per inch the default 11906 x 16838 twips become 794 x 1122 pixels.
QImage& ObjetoImpresoraImagen::pagina()
{
    if (m_en_curso.isEmpty()) {
        QImage i(int(std::lround(px(ancho_twips() / 567.0))), int(std::lround(px(alto_twips() / 567.0))),
            QImage::Format_RGB32);
        // Fonts sized in points follow the picture's own resolution, so it must match m_ppp: 96 /
        // 0.0254 rounds to 3780 dots per metre.
        const int dpm = int(std::lround(m_ppp / 0.0254));
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        i.fill(Qt::white);
        m_en_curso << i;
    }
    return m_en_curso.last();
}

void ObjetoImpresoraImagen::imprime(const QString& texto)
{
    QImage& i = pagina();
    {
        PintorPagina p(i);
        const QFont f = fuente_impresion(fuente());
        p.setFont(f);
        p.setPen(color_pintor(ForeColor));
        const QFontMetricsF m(f, &i);
        // drawText takes the baseline, so the ascent is added to make CurrentY the top of the
        // line.
        p.drawText(QPointF(px(CurrentX), px(CurrentY) + m.ascent()), texto);
    }
    CurrentX = 0.0;
    CurrentY += alto_linea_twips(fuente()) / 567.0;
}

void ObjetoImpresoraImagen::nueva_pagina()
{
    // Makes sure there is a page to copy; a new page asked for before anything is drawn therefore
    // leaves a blank first one.
    pagina();
    QImage i = m_en_curso.last();
    // The copy keeps size and resolution, and filling it detaches it from the page before, which
    // keeps its drawing.
    i.fill(Qt::white);
    m_en_curso << i;
    CurrentX = 0.0;
    CurrentY = 0.0;
}

bool ObjetoImpresoraImagen::fin_documento()
{
    // A document on which nothing was drawn adds no page.
    paginas += m_en_curso;
    m_en_curso.clear();
    CurrentX = 0.0;
    CurrentY = 0.0;
    return true;
}

void ObjetoImpresoraImagen::cancela_documento()
{
    m_en_curso.clear();
    CurrentX = 0.0;
    CurrentY = 0.0;
}

void ObjetoImpresoraImagen::dibuja_imagen(const QImage& imagen, double x, double y)
{
    const double dpm = imagen.dotsPerMeterX() > 0 ? imagen.dotsPerMeterX() : 3780.0;
    // Keeps the image's physical size: 300 pixels stored at 300 dots per inch, on a 96-dot page,
    // scale by 0.32 to 96 pixels, still one inch.
    const double escala = m_ppp / (dpm * 0.0254);
    PintorPagina p(pagina());
    p.drawImage(QRectF(px(x), px(y), imagen.width() * escala, imagen.height() * escala), imagen);
}

void ObjetoImpresoraImagen::dibuja_imagen_recortada(const QImage& imagen, double x, double y, double ancho, double alto)
{
    PintorPagina p(pagina());
    // The box only cuts; the image is not stretched to fill it.
    p.setClipRect(QRectF(px(x), px(y), px(ancho), px(alto)));
    const double dpm = imagen.dotsPerMeterX() > 0 ? imagen.dotsPerMeterX() : 3780.0;
    const double escala = m_ppp / (dpm * 0.0254);
    p.drawImage(QRectF(px(x), px(y), imagen.width() * escala, imagen.height() * escala), imagen);
}

double ObjetoImpresoraImagen::ScaleWidth() const { return ancho_twips() / 567.0; }
double ObjetoImpresoraImagen::ScaleHeight() const { return alto_twips() / 567.0; }

void ObjetoImpresoraImagen::pon_tamaño_pagina(int32_t ancho, int32_t alto)
{
    if (ancho > 0 && alto > 0) {
        m_ancho = ancho;
        m_alto = alto;
    }
}

int32_t ObjetoImpresoraImagen::Width() const { return ancho_twips(); }
int32_t ObjetoImpresoraImagen::Height() const { return alto_twips(); }

void ObjetoImpresoraImagen::pon_orientacion(int orientacion) { m_orientacion = orientacion == 2 ? 2 : 1; }

void ObjetoImpresoraImagen::dibuja_linea(double x, double y)
{
    {
        PintorPagina p(pagina());
        // DrawWidth counts 1/300 inch, so 3 at 96 dots per inch is 0.96 pixels. Width 0 is Qt's
        // one-pixel pen.
        p.setPen(QPen(color_pintor(ForeColor), DrawWidth > 0 ? px(DrawWidth * 2.54 / 300.0) : 0));
        p.drawLine(QPointF(px(CurrentX), px(CurrentY)), QPointF(px(x), px(y)));
    }
    // The end becomes the current position, so the next line can go on from it.
    CurrentX = x;
    CurrentY = y;
}

void ObjetoImpresoraImagen::dibuja_rectangulo(double x, double y, uint32_t color, bool relleno)
{
    {
        PintorPagina p(pagina());
        // Normalized because the second corner may lie above or left of the current position.
        const QRectF r = QRectF(QPointF(px(CurrentX), px(CurrentY)), QPointF(px(x), px(y))).normalized();
        p.setPen(QPen(color_pintor(color), 0));
        if (relleno)
            p.fillRect(r, color_pintor(color));
        else
            p.drawRect(r);
    }
    CurrentX = x;
    CurrentY = y;
}

double ObjetoImpresoraImagen::ancho_texto(const QString& texto) const { return mide_ancho(fuente(), texto); }

void ObjetoImpresoraImagen::dibuja_texto_caja(const QRectF& caja, const QString& texto, int formato, bool recorta)
{
    PintorPagina p(pagina());
    p.setFont(fuente_impresion(fuente()));
    p.setPen(color_pintor(ForeColor));
    const QRectF r(px(caja.x()), px(caja.y()), px(caja.width()), px(caja.height()));
    if (recorta)
        p.setClipRect(r);
    int flags = Qt::AlignTop;
    // The two low bits align: 1 centres, 2 goes right, 0 and 3 left. Bit 16 wraps, so 18 is
    // wrapped and right-aligned.
    flags |= (formato & 3) == 1 ? Qt::AlignHCenter : (formato & 3) == 2 ? Qt::AlignRight : Qt::AlignLeft;
    if (formato & 16)
        flags |= Qt::TextWordWrap;
    p.drawText(r, flags, texto);
}

} // namespace vq::impresion
