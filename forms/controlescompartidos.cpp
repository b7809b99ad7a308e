#include "forms/controlescompartidos.h"

#include "platform/context.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <cmath>

namespace vq {

namespace {
    double twips_por_pixel()
    {
        const QScreen* s = QGuiApplication::primaryScreen();
        const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
        return 1440.0 / (dpi > 0 ? dpi : 96.0);
    }
} // namespace

int ancho_texto(const QFont& fuente, const QString& texto)
{
    return int(std::lround(QFontMetricsF(fuente).horizontalAdvance(texto) * twips_por_pixel()));
}

bool ImagenCaptura::carga(const QString& fichero)
{
    QImageReader r(fichero);
    QImage i = r.read();
    if (i.isNull())
        return false;
    m_imagen = std::move(i);
    return true;
}

QSize ImagenCaptura::tamano() const
{
    const double t = twips_por_pixel();
    return QSize(int(std::lround(m_imagen.width() * t)), int(std::lround(m_imagen.height() * t)));
}

ImagenCaptura& picCaptura() { return context().part<ImagenCaptura>(); }

} // namespace vq
