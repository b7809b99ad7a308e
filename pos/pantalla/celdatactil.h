#pragma once
// A touch cell of the ticket screen's family and article panels: a widget
// that shows an image drawn once (its face), carries a tag and says when it
// is pressed; and the drawings both panels share: a button face from its
// record's design, the bold caption of a chosen family, the page arrows and
// their press.

#include "pos/pantalla/panelarticulos.h"

#include <QColor>
#include <QImage>
#include <QWidget>

class QTabWidget;

namespace vq::pos {

class CeldaTactil : public QWidget {
    Q_OBJECT
public:
    explicit CeldaTactil(QWidget* parent = nullptr);

    QString tag;
    QImage imagen;
    bool borde = false;
    // The colours the last drawing used; the font is the widget's own. A
    // drawing whose record lacks one keeps these.
    QColor fondo;
    QColor texto;
    // What the face or arrow was last drawn from; empty after a drawing over it.
    QString firmaCara;
    // Whether the face's caption sits in the middle (no picture drawn, or a
    // centred design) rather than at the foot.
    bool tituloCentrado = true;

signals:
    void pulsada();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
};

// Draws the cell's face at its present size: the back colour, the picture
// named by the design (stretched over all but the lowest 250 twips) and the
// caption in two lines, centred when there is no picture or the design asks
// for it, otherwise at the foot, margenPie twips above the bottom edge. A
// face drawn again from the same design, caption, picture file and size is
// left as it stands.
void dibuja_cara_tactil(CeldaTactil* c, const DisenoBoton& d, const QString& titulo, int margenPie);

// Prints the caption again in bold over the face as it stands (a chosen
// family), without a border; centred or at the very foot. A face whose
// caption is in the middle (no picture) is marked there too, so the caption
// never shows twice.
void marca_titulo_tactil(CeldaTactil* c, const QString& titulo, bool centrado);

// Page arrows: white Arial 9 on blue (red 49, green 91, blue 165), the arrow
// picture in the middle, the text ("Siguiente" picks the next arrow, any
// other text the previous one) 125 twips above the foot, and the text as
// tag and tooltip. The article arrow takes the size and place of an
// article cell and comes to the front; the family arrow those of a family
// cell and keeps its place in the stacking order. Both are shown.
void dibuja_flecha_articulos(
    CeldaTactil* c, int16_t fila, int32_t columna, const QString& texto, const DisposicionArticulos& d);
void dibuja_flecha_familias(
    CeldaTactil* c, int16_t fila, int32_t columna, const QString& texto, float factorAncho, float factorAlto);

// A press on a page arrow: the arrow shows a border, the screen waits 80 ms,
// the panel turns paso pages from the one shown (never past its first or
// last) and the border goes.
void pulsa_flecha_tactil(QTabWidget* panel, CeldaTactil* flecha, int paso);

} // namespace vq::pos
