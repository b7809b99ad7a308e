/*
 * Measures text and pictures in pixels through Qt and returns both in twips; the one ImagenCaptura
 * comes from the shared context, so its callers see the same picture.
 */
#include "forms/controlescompartidos.h"

#include "platform/context.h"
#include "platform/twips.h"

#include <QFontMetricsF>
#include <QImageReader>

namespace vq {

int ancho_texto(const QFont& fuente, const QString& texto)
{
    return pixelsToTwips(QFontMetricsF(fuente).horizontalAdvance(texto));
}

bool ImagenCaptura::carga(const QString& fichero)
{
    QImageReader r(fichero);
    QImage i = r.read();
    if (i.isNull())
        return false;
    // Reached only with a readable picture, so a failed load keeps the earlier one.
    m_imagen = std::move(i);
    return true;
}

QSize ImagenCaptura::tamano() const { return pixelsToTwips(m_imagen.size()); }

ImagenCaptura& picCaptura() { return context().part<ImagenCaptura>(); }

} // namespace vq
