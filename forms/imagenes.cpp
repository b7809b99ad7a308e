/*
 * Finds, shows and stores the pictures of records, and draws the small currency markers. A name
 * kept in a record goes through ruta_imagen before its file is read or opened. Storing works out
 * the destination, then the format, which may rename that destination, and then scales and saves
 * inside paso, so the name handed back is the one after any renaming. The currency functions share
 * one table, reached by position from 1 or by name, and a pixmap cache keyed by the resource path.
 */
#include "forms/imagenes.h"

#include "core/sistema.h"

#include "core/errores.h"
#include "core/estado.h"
#include "core/funcionesvarias.h"
#include "core/mdlglobal.h"
#include "core/monedas.h"
#include "core/formato.h"
#include "platform/error.h"
#include "platform/ui/iconos.h"
#include "platform/settings.h"
#include "platform/windowservices.h"

#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QPainter>
#include <QIcon>
#include <QPixmap>
#include <QPixmapCache>
#include <QPushButton>
#include <QSvgRenderer>
#include <iterator>

namespace vq {

std::optional<QString> pide_fichero_imagen(const QString& actual)
{
    FileDialogRequest r;
    r.title = QStringLiteral("Abrir imagen");
    r.filter = QStringLiteral("Archivos de imagen (*.bmp;*.gif;*.jpg)|*.bmp;*.gif;*.jpg");
    r.fileName = actual;
    const auto elegido = services().openFile(r, false);
    // Called before the answer is looked at, so a cancelled dialog restores the working folder
    // too, and the existence check below runs with it in place.
    vuelve_carpeta_trabajo();
    if (!elegido || elegido->files.isEmpty() || !existe_ruta(elegido->files.first()))
        return std::nullopt;
    return elegido->files.first();
}

void abre_imagen_registro(const QString& nombre)
{
    if (nombre.isEmpty())
        msgBox(QStringLiteral("No Hay Ninguna Imagen Que Mostrar"), MsgIcon::None, MsgButtons::Ok);
    else
        services().openDocument(ruta_imagen(nombre));
    vuelve_carpeta_trabajo();
}

QString ruta_imagen(const QString& nombre)
{
    const QString local = ruta_local(nombre);
    // An empty name must stay empty: joined to the program folder it would give the folder itself,
    // which exists and would pass for a found picture.
    if (local.isEmpty() || QDir::isAbsolutePath(local))
        return local;
    return QDir(ruta_aplicacion()).filePath(local);
}

void carga_imagen_ajustada(const QString& nombre, QLabel* imagen, QLabel* caja, bool avisa)
{
    const QString ruta = ruta_imagen(nombre);
    if (!nombre.isEmpty() && existe_ruta(ruta)) {
        const QPixmap p(ruta);
        if (caja) {
            caja->setScaledContents(true);
            // Scaled smoothly to the size the box has now, without keeping the proportions;
            // setScaledContents keeps the picture filling the box if the layout resizes it later.
            caja->setPixmap(p.scaled(caja->contentsRect().size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
        if (imagen)
            imagen->setPixmap(p);
        return;
    }
    if (avisa)
        msgBox(QStringLiteral("No Se Encuentra la imagen, Puede estar Borrada"), MsgIcon::None, MsgButtons::Ok);
    if (caja)
        caja->clear();
    if (imagen)
        imagen->clear();
}

namespace {
    // The file is written in the kind its name says (a ".png" as PNG, a
    // ".jpg" as JPEG), so that whatever opens it by its name reads it. A
    // kind that cannot be written here (".gif") or no kind at all gives a
    // bitmap, and the name says ".bmp".
    QByteArray formato_destino(DestinoImagen& d)
    {
        // Only the last part of the path is searched, so a dot in a folder name is not taken for
        // an extension: "fotos.v2/mesa" has no kind and becomes a bitmap.
        const QString fichero = d.fichero.section(u'/', -1);
        const qsizetype punto = fichero.lastIndexOf(u'.');
        const QByteArray tipo = punto < 0 ? QByteArray() : fichero.mid(punto + 1).toLower().toLatin1();
        if (!tipo.isEmpty() && QImageWriter::supportedImageFormats().contains(tipo))
            return tipo;
        // Swaps the extension only when the dot comes after the last separator, otherwise appends:
        // "art/12.gif" has its bar at 3 and its dot at 6 and becomes "art/12.bmp"; "fotos.v2/mesa"
        // has 8 and 5 and becomes "fotos.v2/mesa.bmp".
        const auto con_bmp = [](QString& n, qsizetype barra) {
            const qsizetype p = n.lastIndexOf(u'.');
            n = (p > barra ? n.left(p) : n) + QStringLiteral(".bmp");
        };
        con_bmp(d.fichero, d.fichero.lastIndexOf(u'/'));
        // Both names change together, or the record would point to a file that was not written.
        // This one may carry either separator, so the later of the two counts.
        con_bmp(d.nombre_guardado, std::max(d.nombre_guardado.lastIndexOf(u'/'), d.nombre_guardado.lastIndexOf(u'\\')));
        return QByteArrayLiteral("bmp");
    }
} // namespace

QString guarda_imagen_redimensionada(const QString& origen, const QString& nombre, QImage& vista,
    const QString& carpeta, int ancho, int alto, bool mantiene_nombre)
{
    DestinoImagen d = destino_imagen(origen, nombre, carpeta, mantiene_nombre);
    // Must run before d.fichero or d.nombre_guardado is used, since it can change both.
    const QByteArray formato = formato_destino(d);
    if (!mantiene_nombre && !existe_ruta(d.carpeta))
        paso([&] { QDir().mkpath(d.carpeta); });
    // With an empty origen the folder may already have been made above, but no picture is read or
    // written.
    if (origen.isEmpty())
        return {};
    paso([&] {
        QImage img = vista;
        if (img.isNull())
            img = QImage(ruta_imagen(origen));
        // Thrown before vista is assigned and before the save, so the caller's picture stays as it
        // was.
        if (img.isNull())
            throw VqError(481, QStringLiteral("Imagen no válida"));
        if (img.width() != ancho || img.height() != alto)
            img = img.scaled(ancho, alto, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Assigned before the save, so the caller gets the resized picture even when writing the
        // file fails.
        vista = img;
        QDir().mkpath(d.carpeta);
        if (!img.save(d.fichero, formato.constData()))
            throw VqError(err::FileIo, QStringLiteral("No se puede guardar la imagen %1").arg(d.fichero));
    });
    return d.nombre_guardado;
}

QString guarda_imagen_redimensionada(const QString& origen, const QString& nombre, QLabel* imagen,
    const QString& carpeta, int ancho, int alto, bool mantiene_nombre)
{
    // Without a label, or with one that shows no picture, vista is null and the other overload
    // reads the file of origen instead.
    QImage vista = imagen ? imagen->pixmap().toImage() : QImage();
    const QImage antes = vista;
    const QString r = guarda_imagen_redimensionada(origen, nombre, vista, carpeta, ancho, alto, mantiene_nombre);
    // The label is touched only when the picture really changed; an empty origen, or a picture
    // already of the right size, leaves it alone.
    if (imagen && !vista.isNull() && vista != antes)
        imagen->setPixmap(QPixmap::fromImage(vista));
    return r;
}

namespace {
    struct MonedaImagen {
        const char* texto;
        const char* imagen;
    };
    // The order matters: the setting ImagenMonedaSecundaria holds a position in this table, so
    // inserting or moving an entry changes the picture that a stored number selects. "Dólares" and
    // "Dolares" both appear because the search by name ignores case but not accents.
    const MonedaImagen kMonedasImagen[] {
        { "Euros", ":/imagenes/euro.svg" },
        { "Dólares", ":/imagenes/dolar.svg" },
        { "Pesos", ":/imagenes/peso.svg" },
        { "Dolares", ":/imagenes/dolar.svg" },
        { "Bolivares", ":/imagenes/bolivar.svg" },
        { "Guaranies", ":/imagenes/guarani.svg" },
        { "Reales", ":/imagenes/real.svg" },
        { "Soles", ":/imagenes/sol.svg" },
        { "Ninguno", nullptr },
    };
}

QStringList monedas_imagen()
{
    QStringList textos;
    for (const MonedaImagen& m : kMonedasImagen)
        textos << QString::fromUtf8(m.texto);
    return textos;
}

namespace {
    // A 16 x 16 picture of the resources; transparent without one. Drawn
    // once: the same picture is the same pixmap wherever it is shown.
    QPixmap imagen_16(const char* ruta)
    {
        // A null path gets the bare prefix as its key, so the transparent picture is cached as
        // well. The cache may drop entries when it is full, and the picture is then drawn again.
        const QString clave = QStringLiteral("vq-moneda16:") + QString::fromLatin1(ruta ? ruta : "");
        QPixmap imagen;
        if (QPixmapCache::find(clave, &imagen))
            return imagen;
        imagen = QPixmap(16, 16);
        // A new QPixmap has undefined contents, so it is cleared before the SVG is drawn over it.
        imagen.fill(Qt::transparent);
        if (ruta) {
            QSvgRenderer svg(QString::fromLatin1(ruta));
            QPainter p(&imagen);
            svg.render(&p);
        }
        QPixmapCache::insert(clave, imagen);
        return imagen;
    }
} // namespace

QPixmap imagen_moneda(int posicion)
{
    if (posicion < 1 || posicion > int(std::size(kMonedasImagen)))
        return imagen_16(nullptr);
    return imagen_16(kMonedasImagen[posicion - 1].imagen);
}

QPixmap imagen_moneda_secundaria()
{
    const QString ajuste = settings().get(QStringLiteral("Opciones"), QStringLiteral("ImagenMonedaSecundaria"));
    return imagen_moneda(ajuste.isEmpty() ? 1 : texto_a_entero(ajuste));
}

QPixmap imagen_nombre_moneda(const QString& nombre)
{
    const auto es = [&](const char* texto) {
        return nombre.trimmed().compare(QString::fromUtf8(texto), Qt::CaseInsensitive) == 0;
    };
    // "Ninguno" is skipped for having no picture, so it gives a null pixmap and not the
    // transparent one; pon_marca_moneda relies on that to fall back to the text.
    for (const MonedaImagen& m : kMonedasImagen)
        if (m.imagen && es(m.texto))
            return imagen_16(m.imagen);
    // Kept out of the table, so it is found by name but takes no position and is not listed by
    // monedas_imagen.
    if (es("Pesetas"))
        return imagen_16(":/imagenes/peseta.svg");
    return {};
}

void pon_marca_moneda(QLabel* marca, int moneda)
{
    if (!marca)
        return;
    // Every value other than 1 is treated as the second currency.
    if (moneda != 1) {
        marca->setText(QString());
        marca->setPixmap(imagen_moneda_secundaria());
        return;
    }
    const QString nombre = texto_de_moneda(1).trimmed();
    const QPixmap imagen = imagen_nombre_moneda(nombre);
    if (!imagen.isNull()) {
        // A QLabel holds either a text or a picture and the last one set replaces the other, so
        // the text is emptied first here and the picture first in the branch below.
        marca->setText(QString());
        marca->setPixmap(imagen);
    } else {
        marca->setPixmap(QPixmap());
        marca->setText(nombre);
    }
}

QPushButton* boton_imagen_tema(QWidget* padre, const QString& nombre, const char* icono, const char* ayuda)
{
    auto* b = new QPushButton(padre);
    b->setObjectName(nombre);
    b->setToolTip(QString::fromUtf8(ayuda));
    const QIcon i = themeIcon(QString::fromUtf8(icono));
    if (i.isNull())
        b->setText(QString::fromUtf8(ayuda));
    else
        b->setIcon(i);
    return b;
}

} // namespace vq
