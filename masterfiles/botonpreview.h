#pragma once
// The preview of a touch button as the ticket screen draws it: the
// background colour, the picture stretched over the whole button, and the
// caption in the button's font and text colour, in two lines (split at 12
// characters), centred across and standing on the bottom edge or centred
// down. Shared by the articles and families forms.

#include <QImage>
#include <QString>
#include <cstdint>

class QFont;
class QFontMetrics;

namespace vq::maestros {

struct AspectoBoton {
    uint32_t color_fondo = 0x8000000F; // platform colour value (system colours by the top bit)
    uint32_t color_texto = 0;
    QString fuente;
    int tamano = 9;
    bool negrita = false, cursiva = false, subrayado = false;
    bool centrada = false;
    QString descripcion;
    QImage imagen; // empty: no picture
};

// Where each caption line starts (x, top) in a box of w x h, for lines of the
// widths and height given; the second line's width 0 means one line.
struct PosicionLineas {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
PosicionLineas coloca_lineas(int w, int h, int ancho1, int ancho2, int alto, bool dos_lineas, bool centrada);

// The picture of a record's path (relative to the program folder or
// absolute); empty when it cannot be read.
QImage imagen_boton(const QString& archivo);

QImage dibuja_boton(const AspectoBoton& a, int ancho, int alto);

} // namespace vq::maestros
