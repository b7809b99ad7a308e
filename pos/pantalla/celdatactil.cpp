/*
 * Paints the faces of touch cells into images and keeps in each cell the colours, font and caption
 * position used. A signature of what went into a face lets a repeated call skip the drawing;
 * marca_titulo_tactil paints over a face and clears the signature, so the next full drawing starts
 * afresh. Cells must have their size before dibuja_cara_tactil, while the arrow functions set it
 * themselves.
 */
#include "pos/pantalla/celdatactil.h"
#include "core/formato.h"

#include "core/funcionesvarias.h"
#include "core/mdlglobal.h"
#include "core/sistema.h"
#include "platform/twips.h"
#include "platform/ui/iconos.h"
#include "platform/ui/olecolor.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QTabWidget>

namespace vq::pos {

namespace {

    // The arrows' own colours: 10836785 (red 49, green 91, blue 165) and white.
    const QColor kFondoFlechaTactil(49, 91, 165);
    // The arrow picture is centred as a 510-twip square holding it.
    constexpr int kLadoFlechaTwips = 510;
    // This side is in pixels, unlike its neighbours in twips, which go through twipsToPixels
    // before use.
    constexpr int kLadoImagenFlecha = 30;
    // What the picture leaves at the foot for the caption.
    constexpr int kPieImagenTwips = 250;
    constexpr int kPieTextoFlechaTwips = 125;

    // A face at the screen's 96 dots per inch, so points measure as on the screen.
    QImage lienzo_celda(const QSize& tam, const QColor& fondo)
    {
        // 96 dots per inch is about 3780 per metre (96 / 0.0254). The resolution must be set
        // before metrics or a painter use the image, because point sizes are turned into pixels by
        // it. An empty size becomes one pixel, as a painter cannot open on a null image.
        QImage img(tam.isEmpty() ? QSize(1, 1) : tam, QImage::Format_RGB32);
        img.setDotsPerMeterX(3780);
        img.setDotsPerMeterY(3780);
        img.fill(fondo);
        return img;
    }

    // One or two caption lines centred across, at the foot margen pixels
    // above the edge or centred down the cell.
    void escribe_titulo_tactil(QPainter& p, const QSize& tam, const QString& titulo, bool centrado, int margen)
    {
        const QString linea1 = dime_primera_linea(titulo);
        const QString linea2 = dime_segunda_linea(titulo);
        // A caption wider than the cell takes a smaller letter, whole.
        QFont letra = p.font();
        const auto ancho = [&](const QFont& f) {
            const QFontMetrics m(f, p.device());
            return std::max(m.horizontalAdvance(linea1), m.horizontalAdvance(linea2));
        };
        // Both lines shrink together in half-point steps until the wider one leaves 4 pixels free.
        // At 6 points the loop stops even if the text is still too wide, and it then overhangs
        // both sides equally.
        while (letra.pointSizeF() > 6.0 && ancho(letra) > tam.width() - 4)
            letra.setPointSizeF(letra.pointSizeF() - 0.5);
        p.setFont(letra);
        // Measured again because the letter may have shrunk; the old metrics would misplace the
        // lines.
        const QFontMetrics m(p.font(), p.device());
        TitulosBoton t = posicion_titulos(tam.height(), m.height(), m.height(), !linea2.isEmpty(), centrado);
        // The foot margin lifts both lines by the same amount and has no effect on a centred
        // caption.
        if (!centrado) {
            t.top1 -= margen;
            t.top2 -= margen;
        }
        auto escribe = [&](const QString& texto, double top) {
            p.drawText(QPointF((tam.width() - m.horizontalAdvance(texto)) / 2.0, top + m.ascent()), texto);
        };
        escribe(linea1, t.top1);
        if (!linea2.isEmpty())
            escribe(linea2, t.top2);
    }

    void dibuja_flecha_tactil(CeldaTactil* c, const RectTwips& r, const QString& texto)
    {
        // Hidden while it moves and is redrawn, so the old face is not seen at the new place. Both
        // ways out show it again.
        c->hide();
        c->setGeometry(rectFromTwips(r.left, r.top, r.width, r.height));
        c->tag = texto;
        c->setToolTip(texto);
        c->borde = false;
        // An arrow drawn again at the same size with the same text is left as it is.
        const QString firma = QStringLiteral("flecha %1x%2 ").arg(c->width()).arg(c->height()) + texto;
        // The size is read after setGeometry, so a change of scale alters the signature and forces
        // a new drawing.
        if (firma == c->firmaCara && !c->imagen.isNull()) {
            c->show();
            return;
        }
        c->fondo = kFondoFlechaTactil;
        c->texto = Qt::white;
        QFont fuente(QStringLiteral("Arial"));
        fuente.setPointSizeF(9);
        c->setFont(fuente);
        QImage img = lienzo_celda(c->size(), c->fondo);
        QPainter p(&img);
        // The caption also picks the picture: exactly "Siguiente" gives the next arrow, and other
        // texts give the previous one.
        const bool siguiente = texto == QStringLiteral("Siguiente");
        const QPixmap flecha = ownIcon(siguiente ? QStringLiteral("flechasiguiente") : QStringLiteral("flechaanterior"))
                                   .pixmap(QSize(kLadoImagenFlecha, kLadoImagenFlecha));
        if (!flecha.isNull()) {
            // At 15 twips to the pixel the square measures 34 pixels, so in a cell 100 wide the
            // picture starts at 33.
            const int lado = twipsToPixels(kLadoFlechaTwips);
            p.drawPixmap((img.width() - lado) / 2, (img.height() - lado) / 2, flecha);
        }
        p.setFont(fuente);
        p.setPen(c->texto);
        const QFontMetrics m(fuente, &img);
        p.drawText(QPointF((img.width() - m.horizontalAdvance(texto)) / 2.0,
                       img.height() - m.height() - twipsToPixels(kPieTextoFlechaTwips) + m.ascent()),
            texto);
        p.end();
        c->imagen = img;
        c->firmaCara = firma;
        c->show();
        c->update();
    }

} // namespace

CeldaTactil::CeldaTactil(QWidget* parent)
    : QWidget(parent)
{
    // Nothing is erased behind the image, so a cell needs its image before it is shown.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CeldaTactil::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(rect(), imagen);
    if (borde) {
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void CeldaTactil::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        emit pulsada();
}

void dibuja_cara_tactil(CeldaTactil* c, const DisenoBoton& d, const QString& titulo, int margenPie)
{
    QString ruta;
    if (!d.archivoImagen.isEmpty()) {
        // A stored name keeps the separators it was written with
        // ("1FAMILIAS\5.png"); either one is read.
        const QString foto = ruta_local(dime_foto_articulo(d.archivoImagen));
        if (!foto.isEmpty())
            ruta = QFileInfo(foto).isAbsolute() ? foto : QDir(ruta_aplicacion()).filePath(foto);
    }
    // The signature holds what the caller can change, plus the picture's modification time, so a
    // file replaced under the same name is drawn again. The separator keeps neighbouring fields
    // apart: "1" and "23" must not equal "12" and "3". The four flags share one number, so bold
    // with underline gives 5.
    const QString firma = QStringList { titulo, ruta,
        ruta.isEmpty() ? QString() : QFileInfo(ruta).lastModified().toString(Qt::ISODateWithMs),
        QString::number(c->width()), QString::number(c->height()), QString::number(margenPie),
        d.colorFondo ? QString::number(*d.colorFondo) : QString(),
        d.colorTexto ? QString::number(*d.colorTexto) : QString(), d.fuente, QString::number(d.tamano),
        QString::number(
            int(d.negrita) | int(d.cursiva) << 1 | int(d.subrayado) << 2 | int(d.descripcionCentrada) << 3) }
                              .join(QChar(0x1F));
    if (firma == c->firmaCara && !c->imagen.isNull()) {
        c->update();
        return;
    }
    // A design without a colour keeps the one the cell already has; the palette serves only a cell
    // that never had one.
    if (d.colorFondo)
        c->fondo = colorFromOle(*d.colorFondo, c->palette());
    else if (!c->fondo.isValid())
        c->fondo = c->palette().color(QPalette::Button);
    if (d.colorTexto)
        c->texto = colorFromOle(*d.colorTexto, c->palette());
    else if (!c->texto.isValid())
        c->texto = c->palette().color(QPalette::ButtonText);
    // Must follow both choices above, since the caption colour is worked out from the final
    // background.
    c->texto = captionColorOn(c->fondo, c->texto);
    // An empty family or a size of 0 keeps the cell's current font, but bold, italic and underline
    // are set each time, which also removes the bold left by marca_titulo_tactil.
    QFont fuente = c->font();
    if (!d.fuente.isEmpty())
        fuente.setFamily(d.fuente);
    if (d.tamano > 0)
        fuente.setPointSizeF(d.tamano);
    fuente.setBold(d.negrita);
    fuente.setItalic(d.cursiva);
    fuente.setUnderline(d.subrayado);
    c->setFont(fuente);
    c->borde = false;

    QImage img = lienzo_celda(c->size(), c->fondo);
    QPainter p(&img);
    bool centrado = true;
    QImage imagen;
    // Only a picture that loads sends the caption to the foot; a missing or unreadable one leaves
    // it centred. descripcionCentrada then overrides this and puts the caption over the picture.
    if (!ruta.isEmpty() && imagen.load(ruta)) {
        const int alto = std::max(0, img.height() - twipsToPixels(kPieImagenTwips));
        p.drawImage(QRect(0, 0, img.width(), alto), imagen);
        centrado = false;
    }
    if (d.descripcionCentrada)
        centrado = true;
    p.setFont(fuente);
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(c->fondo);
    p.setPen(c->texto);
    escribe_titulo_tactil(p, img.size(), titulo, centrado, twipsToPixels(margenPie));
    p.end();
    c->imagen = img;
    c->firmaCara = firma;
    // Kept for marca_titulo_tactil, which has no design to work the position out from.
    c->tituloCentrado = centrado;
    c->update();
}

void marca_titulo_tactil(CeldaTactil* c, const QString& titulo, bool centrado)
{
    c->borde = false;
    // The image will no longer match its signature. Without this, a later dibuja_cara_tactil with
    // the same design would take the marked face as current and leave the bold caption.
    c->firmaCara.clear();
    QFont fuente = c->font();
    fuente.setBold(true);
    c->setFont(fuente);
    // A cell not drawn yet gets a plain face, as the painter below needs an image to open on.
    if (c->imagen.isNull())
        c->imagen = lienzo_celda(c->size(), c->fondo.isValid() ? c->fondo : c->palette().color(QPalette::Button));
    QPainter p(&c->imagen);
    p.setFont(fuente);
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(c->fondo.isValid() ? c->fondo : c->palette().color(QPalette::Button));
    const QColor cara = c->fondo.isValid() ? c->fondo : c->palette().color(QPalette::Button);
    p.setPen(captionColorOn(cara, c->texto.isValid() ? c->texto : c->palette().color(QPalette::ButtonText)));
    // Either flag centres the caption, so passing false cannot move a centred caption to the foot.
    escribe_titulo_tactil(p, c->imagen.size(), titulo, centrado || c->tituloCentrado, 0);
    p.end();
    c->update();
}

void dibuja_flecha_articulos(
    CeldaTactil* c, int16_t fila, int32_t columna, const QString& texto, const DisposicionArticulos& d)
{
    dibuja_flecha_tactil(c, geometria_articulo(fila, columna, d), texto);
    // Puts the arrow above sibling cells that overlap it, so it is both visible and the one
    // pressed.
    c->raise();
}

void dibuja_flecha_familias(
    CeldaTactil* c, int16_t fila, int32_t columna, const QString& texto, float factorAncho, float factorAlto)
{
    dibuja_flecha_tactil(c, geometria_flecha_familias(fila, columna, factorAncho, factorAlto), texto);
}

void pulsa_flecha_tactil(QTabWidget* panel, CeldaTactil* flecha, int paso)
{
    flecha->borde = true;
    // Drawn immediately, because a queued update might not show the border before the pause ends.
    flecha->repaint();
    espera_milisegundos(80);
    const int pagina = panel->currentIndex() + paso;
    // With 7 pages, a step of 1 from index 6 gives 7 and is ignored. An empty panel has index -1
    // and count 0, so no step passes.
    if (pagina >= 0 && pagina < panel->count())
        panel->setCurrentIndex(pagina);
    flecha->borde = false;
    flecha->update();
}

} // namespace vq::pos
