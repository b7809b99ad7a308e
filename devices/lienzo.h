#pragma once
// The neutral page items of every printout laid out before it is drawn
// (listings, grids, a receipt on a page printer):  pages of drawn items (texts in
// rectangles with their font and alignment, rules, clipped pictures) in twips
// from the top-left corner of the printable area. The layout measures every
// text with the printer object's one measure and works like the classic
// printer object (a print position, a font, "print a line", "new page"), so
// the printing routines follow their steps; what they lay out is then drawn
// on the printer object in one go, or kept by a test to be examined.

#include "devices/impresoras.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>

namespace vq {

struct ElementoDibujado {
    enum Clase { Texto, Raya, Imagen } clase = Texto;
    // Texto: its rectangle; Raya: from topLeft to bottomRight; Imagen: the
    // corner and the part of the picture shown (width and height).
    QRectF caja;
    QString texto;
    FuenteTexto fuente;
    uint32_t color = 0; // 0x00BBGGRR
    int formato = 0; // 0 left, 1 centred, 2 right, 16 word wrap
    bool recorta = false;
    int grosor = 1; // rules, in dots of 1/300 inch
    QImage imagen;
};

struct PaginaDibujada {
    std::vector<ElementoDibujado> elementos;
};

class Lienzo {
public:
    // The page and the print position of the printer object; the first page
    // is the one the printer is on (a document left open goes on there).
    explicit Lienzo(const ObjetoImpresora& impresora);

    double ScaleWidth = 0.0; // twips
    double ScaleHeight = 0.0;
    double CurrentX = 0.0;
    double CurrentY = 0.0;
    FuenteTexto Font;
    uint32_t ForeColor = 0;
    int DrawWidth = 1;

    // Measures in the current font, twips.
    double TextWidth(const QString& texto) const;
    double TextHeight(const QString& texto) const;
    double ancho(const FuenteTexto& f, const QString& texto) const;
    double alto(const FuenteTexto& f, const QString& texto) const;

    // The text at the print position, then the start of the next line.
    void Print(const QString& texto);
    // An empty line.
    void Print() { Print(QString()); }
    void NewPage();
    void texto(const QRectF& caja, const QString& texto, int formato, bool recorta);
    void raya(QPointF desde, QPointF hasta, uint32_t color);
    void imagen(const QImage& imagen, QPointF esquina, QSizeF parte);

    const std::vector<PaginaDibujada>& paginas() const { return m_paginas; }
    int pagina_actual() const { return int(m_paginas.size()); }

private:
    const ObjetoImpresora& m_impresora;
    std::vector<PaginaDibujada> m_paginas;
};

// Draws the pages on the printer object: the first on its current page, each
// further one after a new page; afterwards the printer's print position is
// the layout's.
void dibuja_lienzo(ObjetoImpresora& impresora, const Lienzo& lienzo);

} // namespace vq

// The listings of reports/ laid their pages out here first.
namespace vq::informes {
using vq::dibuja_lienzo;
using vq::ElementoDibujado;
using vq::Lienzo;
using vq::PaginaDibujada;
// Nearest whole unit, halves to the even one.
double redondea_par(double v);
} // namespace vq::informes
