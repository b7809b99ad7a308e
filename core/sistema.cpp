/*
 * Pauses the program, finds files by pattern and hands files or addresses to the desktop services.
 * Both opening routines first ask es_direccion whether the text is an address; if so,
 * direccion_admitida decides alone and the text is never tried as a file. Otherwise the text is
 * taken as a path, relative to the working folder. Exceptions derived from std::exception end in
 * the error box and do not reach the caller.
 */
#include "core/sistema.h"

#include "platform/windowservices.h"
#include "core/errores.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace vq {

QString ruta_local(const QString& ruta) { return QString(ruta).replace(u'\\', u'/'); }

namespace {

    bool es_direccion(const QString& texto)
    {
        return texto.contains(QStringLiteral("://"))
            || texto.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive)
            || texto.startsWith(QStringLiteral("www."), Qt::CaseInsensitive);
    }

    // Web and mail addresses only; "www.example.com" reads as a web page.
    // Any other scheme (file:, javascript:, a program's own protocol) gives
    // an empty text.
    QString direccion_admitida(const QString& texto)
    {
        const QString t = texto.trimmed();
        if (t.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
            return QStringLiteral("http://") + t;
        if (t.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive)
            || t.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)
            || t.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive))
            return t;
        return {};
    }

    bool es_programa(const QFileInfo& f)
    {
        if (!f.isFile() || !f.isExecutable())
            return false;
        // The suffix is looked at besides the execute permission, because a document can carry
        // that permission too: "list.pdf" marked executable is still opened as a document.
        const QString ext = f.suffix().toLower();
        return ext.isEmpty() || ext == QLatin1String("exe") || ext == QLatin1String("sh")
            || ext == QLatin1String("appimage");
    }

} // namespace

void espera_milisegundos(int32_t milisegundos)
{
    try {
        services().processEvents();
        // The test also keeps a negative number from the unsigned conversion, where it would
        // become an enormous pause.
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
    // Without a slash the search is in the working folder. For "/x*.txt" the slash is at 0 and
    // left(0) would be empty, so the root is named outright.
    const QString carpeta = barra < 0 ? QStringLiteral(".") : (barra == 0 ? QStringLiteral("/") : r.left(barra));
    QString patron = r.mid(barra + 1);
    if (patron.isEmpty())
        return {};
    // Qt's "*.*" asks for a real dot in the name; "*" also finds files without an extension, as
    // the classic pattern does.
    if (patron == QStringLiteral("*.*"))
        patron = QStringLiteral("*");
    // Sorting by name settles which file comes first when several match.
    const QStringList nombres = QDir(carpeta).entryList({ patron }, QDir::Files, QDir::Name);
    return nombres.isEmpty() ? QString() : nombres.first();
}

void abre_con_shell(const QString& fichero, const QString& verbo)
{
    Q_UNUSED(verbo); // every caller asks "open"
    try {
        if (es_direccion(fichero)) {
            const QString direccion = direccion_admitida(fichero);
            if (!direccion.isEmpty())
                services().openDocument(direccion);
            return;
        }
        // A relative name is resolved against the working folder; an absolute one stays as it is.
        // Folders pass the test below and, not being programs, go to openDocument.
        const QFileInfo f(QDir::current(), ruta_local(fichero));
        if (!f.exists())
            return; // as the shell, a missing file opens nothing and says nothing
        if (es_programa(f))
            services().startProgram(f.absoluteFilePath(), {}, false);
        else
            services().openDocument(f.absoluteFilePath());
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

bool abre_enlace_guardado(const QString& texto)
{
    try {
        if (es_direccion(texto)) {
            const QString direccion = direccion_admitida(texto);
            return !direccion.isEmpty() && services().openDocument(direccion);
        }
        const QFileInfo f(QDir::current(), ruta_local(texto.trimmed()));
        // Stricter than es_programa: the execute permission alone refuses the file, whatever its
        // suffix, and folders are refused as well.
        if (texto.trimmed().isEmpty() || !f.isFile() || f.isExecutable())
            return false;
        return services().openDocument(f.absoluteFilePath());
    } catch (const std::exception& e) {
        muestra_error(e);
        return false;
    }
}

} // namespace vq
