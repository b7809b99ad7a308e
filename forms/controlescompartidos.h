#pragma once
// Services the forms and the printing code share: the width of a text in a
// font and the size of a picture. Sizes in twips at the 15 twips to the pixel
// of the window layout (platform/twips.h), whatever the screen reports, so a
// width measured here turns back into the same pixels and a printed picture
// keeps one size on every machine.

#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>

namespace vq {

// The width of the text in the font, as a label sized to its caption.
int ancho_texto(const QFont& fuente, const QString& texto);

// Holds the last picture loaded and its size.
class ImagenCaptura {
public:
    bool carga(const QString& fichero); // false when it cannot be read
    const QImage& imagen() const { return m_imagen; }
    QSize tamano() const; // twips
private:
    QImage m_imagen;
};
ImagenCaptura& picCaptura();

} // namespace vq
