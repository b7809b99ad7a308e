#include "masterfiles/botonpreview.h"
#include "core/formato.h"

#include "controls/olecolor.h"
#include "core/mdlglobal.h"
#include "core/sistema.h"
#include "masterfiles/articulos.h"

#include <QFileInfo>

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

namespace vq::maestros {

PosicionLineas coloca_lineas(int w, int h, int ancho1, int ancho2, int alto, bool dos_lineas, bool centrada)
{
    PosicionLineas p;
    p.x1 = (w - ancho1) / 2;
    if (!dos_lineas) {
        p.y1 = centrada ? h / 2 - alto / 2 : h - alto;
        return p;
    }
    // Centred: the first line just above the middle, the second just below;
    // otherwise both stand on the bottom edge.
    p.y1 = centrada ? h / 2 - alto : h - 2 * alto;
    p.x2 = (w - ancho2) / 2;
    p.y2 = centrada ? h / 2 : h - alto;
    return p;
}

QImage imagen_boton(const QString& archivo)
{
    if (archivo.isEmpty())
        return {};
    const QString local = ruta_local(archivo);
    return QImage(QFileInfo(local).isRelative() ? ruta_aplicacion() + u'/' + local : local);
}

QImage dibuja_boton(const AspectoBoton& a, int ancho, int alto)
{
    const QPalette paleta = QGuiApplication::palette();
    const QColor fondo = controls::fromOleColor(a.color_fondo, paleta);
    QImage img(std::max(1, ancho), std::max(1, alto), QImage::Format_ARGB32_Premultiplied);
    img.fill(fondo);
    QPainter pintor(&img);
    if (!a.imagen.isNull())
        pintor.drawImage(QRect(0, 0, ancho, alto), a.imagen); // stretched, the aspect not kept
    QFont fuente(a.fuente);
    fuente.setPointSize(std::max(1, a.tamano));
    fuente.setBold(a.negrita);
    fuente.setItalic(a.cursiva);
    fuente.setUnderline(a.subrayado);
    pintor.setFont(fuente);
    const QFontMetrics fm(fuente);
    const QString l1 = dime_primera_linea(a.descripcion);
    const QString l2 = dime_segunda_linea(a.descripcion);
    const int h = fm.height();
    const PosicionLineas p = coloca_lineas(
        ancho, alto, fm.horizontalAdvance(l1), fm.horizontalAdvance(l2), h, !l2.isEmpty(), a.centrada);
    // The text is drawn opaque: each line's cell takes the background.
    pintor.setBackgroundMode(Qt::OpaqueMode);
    pintor.setBackground(fondo);
    // As the ticket screen draws it: a caption that would melt into the face
    // takes black or white.
    pintor.setPen(captionColorOn(fondo, controls::fromOleColor(a.color_texto, paleta)));
    pintor.drawText(QRect(p.x1, p.y1, fm.horizontalAdvance(l1), h), 0, l1);
    if (!l2.isEmpty())
        pintor.drawText(QRect(p.x2, p.y2, fm.horizontalAdvance(l2), h), 0, l2);
    pintor.end();
    return img;
}

} // namespace vq::maestros
