#pragma once
// The one measure of printed text. Every printout that lays out its pages
// before drawing them (lists, grids, documents, PDF files) measures its texts
// here, in twips (1440 to the inch), at a fixed resolution of 1440 dots per
// inch and with the font's hinting off, so a text takes the same width on the
// screen, on any printer and in a PDF file, and the page drawn is the page
// measured.

#include <QFont>
#include <QString>
#include <cstdint>

namespace vq {

struct FuenteTexto {
    QString nombre = QStringLiteral("Arial");
    double tamaño = 10.0; // points
    bool negrita = false;
    bool cursiva = false;
    bool subrayado = false;
    bool tachado = false;

    bool operator==(const FuenteTexto&) const = default;
};

// Whether the family draws every character in one width: a fixed-pitch
// family printouts name (Courier New, Courier, Lucida Console, Consolas…),
// installed or not, or an installed fixed-pitch family.
bool es_familia_paso_fijo(const QString& nombre);
// The system's fixed-pitch family.
QString familia_paso_fijo_sistema();
// The family a text is drawn and measured in: the one named when the system
// has it; a fixed-pitch family it lacks falls back to the system's
// fixed-pitch family, so that columns stay in line; "" is Arial.
QString familia_impresion(const QString& nombre);

// The Qt font of a printed text (its family through familia_impresion): the size in points (0 or less: 10), no
// hinting, so its widths scale with the resolution of the device.
QFont fuente_impresion(const FuenteTexto& f);

// The width of the text, its widest line, in twips.
double ancho_texto_twips(const FuenteTexto& f, const QString& texto);
// The height of the text with all its own lines (no word wrapping), in
// twips; an empty text is one line high.
double alto_texto_twips(const FuenteTexto& f, const QString& texto);
// The height of one printed line, in twips.
double alto_linea_twips(const FuenteTexto& f);
// The height of the text wrapped at word breaks to the width, in twips.
double alto_texto_ajustado_twips(const FuenteTexto& f, const QString& texto, double ancho_twips);

} // namespace vq
