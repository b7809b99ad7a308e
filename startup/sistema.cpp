/*
 * Offers a pause, a search for the first file that matches a path or pattern, and a way to open an
 * address, a document or a program. The pause and the opener show a std::exception to the user and
 * return normally, so their callers get no sign of the failure. Paths may come with backslashes,
 * which ruta_local turns into "/" before they are used.
 */
#include "startup/sistema.h"

#include "platform/windowservices.h"
#include "startup/errores.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace vq {

namespace {

    QString ruta_local(const QString& ruta)
    {
        QString r = ruta;
        r.replace(u'\\', u'/');
        return r;
    }

    bool es_direccion(const QString& texto)
    {
        return texto.contains(QStringLiteral("://"))
            || texto.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive);
    }

    bool es_programa(const QFileInfo& f)
    {
        if (!f.isFile() || !f.isExecutable())
            return false;
        // Execute permission alone does not make a program: an executable "carta.pdf" still opens
        // as a document.
        const QString ext = f.suffix().toLower();
        return ext.isEmpty() || ext == QLatin1String("exe") || ext == QLatin1String("sh")
            || ext == QLatin1String("appimage");
    }

} // namespace

void espera_milisegundos(int32_t milisegundos)
{
    try {
        services().processEvents();
        // Zero or a negative time handles the pending events and returns without sleeping.
        if (milisegundos > 0)
            QThread::msleep(static_cast<unsigned long>(milisegundos));
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

QString dime_fichero_existente(const QString& ruta)
{
    const QString r = ruta_local(ruta);
    if (r.isEmpty())
        return {};
    const qsizetype barra = r.lastIndexOf(u'/');
    // "copias/a*.txt" searches "copias", "/a.txt" the root and "a.txt" the current folder.
    const QString carpeta = barra < 0 ? QStringLiteral(".") : (barra == 0 ? QStringLiteral("/") : r.left(barra));
    QString patron = r.mid(barra + 1);
    if (patron.isEmpty())
        return {};
    // QDir would take the dot literally and miss names without an extension.
    if (patron == QStringLiteral("*.*"))
        patron = QStringLiteral("*");
    const QStringList nombres = QDir(carpeta).entryList({ patron }, QDir::Files, QDir::Name);
    return nombres.isEmpty() ? QString() : nombres.first();
}

void abre_con_shell(const QString& fichero, const QString& verbo)
{
    Q_UNUSED(verbo); // every caller asks "open"
    try {
        // Tested before the path work, which would turn an address into a file name below the
        // current folder.
        if (es_direccion(fichero)) {
            services().openDocument(fichero);
            return;
        }
        const QFileInfo f(QDir::current(), ruta_local(fichero));
        if (es_programa(f))
            services().startProgram(f.absoluteFilePath(), {}, false);
        else
            services().openDocument(f.absoluteFilePath());
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

} // namespace vq
