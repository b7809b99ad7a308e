/*
 * Finds pictures by name in the compiled-in resources and the icon theme, and hands them out as
 * icons, PNG bytes or an action's picture. Lookups answer an empty or unknown name with a null
 * icon, which the functions built on them test to choose their fallback. installIconTheme() has to
 * run first for names to resolve in the chosen theme.
 */
#include "platform/ui/iconos.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QIcon>

namespace vq {

bool installIconTheme()
{
    QStringList rutas = QIcon::themeSearchPaths();
    // Added only when missing, so repeated calls do not lengthen the list.
    if (!rutas.contains(kCarpetaIconos))
        rutas.prepend(kCarpetaIconos);
    QIcon::setThemeSearchPaths(rutas);
    QIcon::setThemeName(kTemaIconos);
    // Without a desktop Qt picks no fallback theme; Breeze inherits hicolor.
    QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
    return QFileInfo::exists(QDir(kCarpetaIconos).filePath(kTemaIconos + QStringLiteral("/index.theme")));
}

QIcon themeIcon(const QString& nombre)
{
    if (nombre.isEmpty() || !QIcon::hasThemeIcon(nombre))
        return QIcon();
    return QIcon::fromTheme(nombre);
}

QIcon ownIcon(const QString& nombre)
{
    if (nombre.isEmpty())
        return QIcon();
    // When both files exist, the SVG wins.
    for (const char* extension : { ".svg", ".png" }) {
        const QString ruta = QStringLiteral(":/imagenes/") + nombre + QLatin1String(extension);
        if (QFileInfo::exists(ruta))
            return QIcon(ruta);
    }
    return QIcon();
}

QIcon pictureIcon(const QString& nombre)
{
    const QIcon propio = ownIcon(nombre);
    return propio.isNull() ? themeIcon(nombre) : propio;
}

QByteArray pictureBytes(const QString& nombre, int lado)
{
    const QIcon icono = pictureIcon(nombre);
    if (icono.isNull())
        return QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    icono.pixmap(lado, lado).save(&buffer, "PNG");
    return bytes;
}

bool setThemeIcon(QAction* accion, const QString& nombre, const QString& rotulo)
{
    const QIcon icono = themeIcon(nombre);
    // Set even when null, which clears an earlier picture; a text the action already has is kept
    // over rotulo.
    accion->setIcon(icono);
    if (icono.isNull()) {
        if (accion->text().isEmpty())
            accion->setText(rotulo);
        return false;
    }
    return true;
}

} // namespace vq
