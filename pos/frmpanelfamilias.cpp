/*
 * Loading reads the family list, asks the layout for a record per family or arrow, and finds or
 * creates the cell bearing that record's name. The cell is placed first and painted second,
 * because the drawing code sizes its image from the cell. Screen painting then just copies that
 * image. A press goes from the cell's pulsada signal to a lambda connected when the cell was
 * created, which either emits familiaElegida with the cell's current tag or turns the page.
 */
#include "pos/frmpanelfamilias.h"

#include "core/funcionesvarias.h"
#include "core/mdlglobal.h"
#include "core/sistema.h"
#include "platform/twips.h"

#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QTabBar>

namespace vq::pos {

namespace {

    // The lowest byte is red, the next green, the third blue: 10836785 (hex A55B31) gives red 49,
    // green 91, blue 165. The top byte is ignored.
    QColor color_ole_panel(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

    // The arrow cells' own colours: red 49, green 91, blue 165 and white text.
    const QColor kFondoFlechaFamilias(49, 91, 165);

} // namespace

CeldaFamilia::CeldaFamilia(QWidget* parent)
    : QWidget(parent)
{
    // Qt does not clear an opaque widget before painting, so the image must cover the whole cell
    // and must exist before the cell is shown.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CeldaFamilia::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(rect(), imagen);
    if (borde) {
        p.setPen(Qt::black);
        // A one-pixel outline reaches one pixel past the rectangle's width and height; without the
        // -1 its right and bottom sides would fall outside the cell.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void CeldaFamilia::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        emit pulsada();
}

PanelFamilias::PanelFamilias(QWidget* parent)
    : QTabWidget(parent)
{
    setObjectName(QStringLiteral("tabFamilias"));
    tabBar()->hide();
    const char* marcos[] = { "Frame14", "Frame16", "Frame19", "Frame21", "Frame1", "Frame15", "Frame17" };
    // The index is the page number the layout puts in celda.pagina, so pages must be added in this
    // order.
    for (int i = 0; i < kPaginasFamilias; ++i) {
        m_paginas[size_t(i)] = new QWidget(this);
        m_paginas[size_t(i)]->setObjectName(QString::fromUtf8(marcos[i]));
        addTab(m_paginas[size_t(i)], QString::number(i));
    }
}

CeldaFamilia* PanelFamilias::celda(const QString& nombre) const { return findChild<CeldaFamilia*>(nombre); }

// Signals are connected only when the cell is created, so a second load reuses the cell without a
// press firing twice. The page also counts only then, which works because a given name belongs to
// the same page in each layout.
CeldaFamilia* PanelFamilias::toma_celda(const QString& nombre, int pagina)
{
    CeldaFamilia* c = celda(nombre);
    if (!c) {
        c = new CeldaFamilia(m_paginas[size_t(pagina)]);
        c->setObjectName(nombre);
        c->hide();
        if (nombre.startsWith(QStringLiteral("btnFamilia")))
            connect(c, &CeldaFamilia::pulsada, this, [this, c] { emit familiaElegida(c->tag); });
        else
            connect(c, &CeldaFamilia::pulsada, this,
                [this, c, siguiente = nombre.startsWith(QStringLiteral("btnFamSiguiente"))] {
                    pulsa_flecha(c, siguiente);
                });
    }
    return c;
}

void PanelFamilias::carga_familias(double factorAncho, double factorAlto)
{
    // Cells left from a longer earlier list would otherwise stay visible, since cells are reused
    // and not deleted.
    for (CeldaFamilia* c : findChildren<CeldaFamilia*>())
        c->hide();
    const std::vector<FamiliaPanel> familias = lee_familias_panel();
    for (const BotonPanel& b : dispone_panel_familias(int(familias.size()))) {
        CeldaFamilia* c = toma_celda(b.nombre, b.celda.pagina);
        const RectTwips r = geometria_celda(b.celda.fila, b.celda.columna, factorAncho, factorAlto);
        c->setGeometry(rectFromTwips(r.left, r.top, r.width, r.height));
        if (b.familia < 0) {
            dibuja_flecha(c, b.siguiente, r);
            c->show();
        } else {
            dibuja_familia(c, familias[size_t(b.familia)], r);
        }
    }
    // Family cells appear once all their images are ready. The three-digit padding must match the
    // layout's names, as in btnFamilia007.
    for (size_t n = 1; n <= familias.size(); ++n)
        if (CeldaFamilia* c = celda(QStringLiteral("btnFamilia%1").arg(n, 3, 10, QLatin1Char('0'))))
            c->show();
    setCurrentIndex(0);
}

void PanelFamilias::dibuja_familia(CeldaFamilia* c, const FamiliaPanel& f, const RectTwips& r)
{
    c->tag = f.codigo;
    c->setToolTip(tooltip_familia(f.nombre));
    // A painter cannot open on an empty image, so a cell without size gets a single pixel.
    const QSize tam = c->size().isEmpty() ? QSize(1, 1) : c->size();
    QImage img(tam, QImage::Format_RGB32);
    const QColor fondo = f.colorFondo ? color_ole_panel(*f.colorFondo) : palette().color(QPalette::Button);
    img.fill(fondo);
    QPainter p(&img);
    QFont fuente = font();
    if (!f.fuente.isEmpty())
        fuente.setFamily(f.fuente);
    if (f.tamano > 0)
        fuente.setPointSizeF(f.tamano);
    fuente.setBold(f.negrita);
    fuente.setItalic(f.cursiva);
    fuente.setUnderline(f.subrayado);
    p.setFont(fuente);

    bool centrado = true;
    if (!f.archivoImagen.isEmpty()) {
        const QString foto = dime_foto_articulo(f.archivoImagen);
        if (!foto.isEmpty()) {
            const QString ruta = QFileInfo(foto).isAbsolute() ? foto : QDir(ruta_aplicacion()).filePath(foto);
            QImage imagen;
            if (imagen.load(ruta)) {
                // The picture is stretched over the cell except for a strip at the foot, where the
                // caption goes once centrado is false. A picture that fails to load leaves the
                // caption centred.
                const int alto = std::max(0, tam.height() - twipsToPixels(250));
                p.drawImage(QRect(0, 0, tam.width(), alto), imagen);
                centrado = false;
            }
        }
    }
    if (f.descripcionCentrada)
        centrado = true;

    const QString linea1 = primera_linea_boton(f.nombre);
    const QString linea2 = segunda_linea_boton(f.nombre);
    const QFontMetrics m(fuente);
    const TitulosBoton t = posicion_titulos(tam.height(), m.height(), m.height(), !linea2.isEmpty(), centrado);
    // Opaque mode paints the cell colour behind the letters, which keeps a caption readable when
    // it is centred over the picture.
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(fondo);
    p.setPen(f.colorTexto ? color_ole_panel(*f.colorTexto) : palette().color(QPalette::ButtonText));
    auto escribe = [&](const QString& texto, double top) {
        const int ancho = m.horizontalAdvance(texto);
        // drawText expects the baseline, hence the ascent added to the top. A text wider than the
        // cell overhangs equally on both sides.
        p.drawText(QPointF((tam.width() - ancho) / 2.0, top + m.ascent()), texto);
    };
    escribe(linea1, t.top1);
    if (!linea2.isEmpty())
        escribe(linea2, t.top2);
    p.end();
    c->imagen = img;
    c->update();
}

void PanelFamilias::dibuja_flecha(CeldaFamilia* c, bool siguiente, const RectTwips&)
{
    const QString texto = siguiente ? QStringLiteral("Siguiente") : QStringLiteral("Anterior");
    c->tag = texto;
    c->setToolTip(texto);
    const QSize tam = c->size().isEmpty() ? QSize(1, 1) : c->size();
    QImage img(tam, QImage::Format_RGB32);
    img.fill(kFondoFlechaFamilias);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QFont fuente(QStringLiteral("Arial"));
    fuente.setPointSizeF(9);
    p.setFont(fuente);
    const QFontMetrics m(fuente);
    // A 30-pixel arrow centred above the caption.
    const int lado = 30;
    // In a cell 74 by 84 with a 14-pixel line, the arrow's square starts at (22, 20): 27 to be
    // centred, less 7 for the caption.
    const QPoint o((tam.width() - lado) / 2, (tam.height() - lado) / 2 - m.height() / 2);
    QPolygon flecha;
    if (siguiente)
        flecha << o + QPoint(4, 2) << o + QPoint(lado - 4, lado / 2) << o + QPoint(4, lado - 2);
    else
        flecha << o + QPoint(lado - 4, 2) << o + QPoint(4, lado / 2) << o + QPoint(lado - 4, lado - 2);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawPolygon(flecha);
    p.setPen(Qt::white);
    const int ancho = m.horizontalAdvance(texto);
    p.drawText(QPointF((tam.width() - ancho) / 2.0, tam.height() - twipsToPixels(125) - m.descent()), texto);
    p.end();
    c->imagen = img;
    c->update();
}

void PanelFamilias::pulsa_flecha(CeldaFamilia* flecha, bool siguiente)
{
    flecha->borde = true;
    // repaint draws the border at once; update would only queue it, and the pause could pass with
    // nothing seen.
    flecha->repaint();
    espera_milisegundos(80);
    const int pagina = currentIndex() + (siguiente ? 1 : -1);
    // Stepping back from page 0 or on from the last page changes nothing.
    if (pagina >= 0 && pagina < kPaginasFamilias)
        setCurrentIndex(pagina);
    flecha->borde = false;
    flecha->update();
}

} // namespace vq::pos
