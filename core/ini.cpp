/*
 * Reads and writes INI files as lists of text lines. Reading walks the lines to the first section
 * of the wanted name and takes the first matching key there. Writing a key changes or inserts one
 * line and puts the whole list back, so comments, blank lines and other sections stay in place.
 * Both writers share pon_valor and bytes_ini, and both go through QSaveFile, which replaces the
 * old file only on commit.
 */
#include "core/ini.h"

#include "core/errores.h"
#include "core/sistema.h"

#include "platform/textcodec.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QSaveFile>
#include <QStringList>

namespace vq {

namespace {

    constexpr int kLongitudMaxima = 254; // a buffer of 255 characters with its terminator


    // A file that is missing or cannot be opened gives no lines, which the reader then treats as a
    // key not found.
    QStringList lee_lineas(const QString& fichero, bool* existe = nullptr)
    {
        QFile f(ruta_local(fichero));
        if (existe)
            *existe = f.exists();
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QString texto = fromWindows1252(f.readAll());
        QStringList lineas = texto.split(u'\n');
        for (QString& l : lineas)
            if (l.endsWith(u'\r'))
                l.chop(1);
        // A text that ends in a line end splits into one empty piece too many; keeping it would
        // add a blank line at each rewrite.
        if (!lineas.isEmpty() && lineas.back().isEmpty())
            lineas.removeLast(); // the line end of the last line
        return lineas;
    }

    // The name of a "[Section]" line, or a null string for any other line.
    QString nombre_seccion(const QString& linea)
    {
        const QString t = linea.trimmed();
        if (!t.startsWith(u'['))
            return {};
        // For "[Red]" the bracket is at 4 and three characters are taken. A line without the
        // closing bracket, "[Red", names the same section.
        const qsizetype fin = t.indexOf(u']');
        return (fin < 0 ? t.mid(1) : t.mid(1, fin - 1)).trimmed();
    }

    bool es_seccion(const QString& linea) { return linea.trimmed().startsWith(u'['); }

    bool es_clave(const QString& linea, const QString& clave, QString* valor = nullptr)
    {
        // The first equals sign divides the line, so a value may hold others: "ruta=a=b" gives the
        // value "a=b".
        const qsizetype igual = linea.indexOf(u'=');
        if (igual < 0)
            return false;
        if (linea.left(igual).trimmed().compare(clave.trimmed(), Qt::CaseInsensitive) != 0)
            return false;
        if (valor)
            *valor = linea.mid(igual + 1).trimmed();
        return true;
    }

} // namespace

QString lee_valor_ini(const QString& fichero, const QString& seccion, const QString& clave, const QString& defecto)
{
    const QStringList lineas = lee_lineas(fichero);
    bool dentro = false;
    QString valor;
    bool hallado = false;
    for (const QString& l : lineas) {
        if (es_seccion(l)) {
            if (dentro)
                break; // only the first section of that name is read
            dentro = nombre_seccion(l).compare(seccion.trimmed(), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (dentro && es_clave(l, clave, &valor)) {
            hallado = true;
            break;
        }
    }
    if (!hallado)
        return defecto;
    // Only a pair of equal quotes is removed. The size test keeps a value that is a single quote
    // mark from being taken as its own pair.
    if (valor.size() >= 2 && (valor.front() == u'"' || valor.front() == u'\'') && valor.back() == valor.front())
        valor = valor.mid(1, valor.size() - 2);
    // Cut after the quotes are gone, so they do not count towards the limit.
    valor = valor.left(kLongitudMaxima);
    return valor.isEmpty() ? defecto : valor;
}

namespace {

    // The key put into the lines as the profile functions put it: in its
    // section, after the section's last key, or in a new section at the end.
    void pon_valor(QStringList& lineas, const QString& seccion, const QString& clave, const QString& valor)
    {
        const QString nueva = clave.trimmed() + u'=' + valor;
        qsizetype inicio = -1; // the section's line
        for (qsizetype i = 0; i < lineas.size(); ++i)
            if (es_seccion(lineas[i]) && nombre_seccion(lineas[i]).compare(seccion.trimmed(), Qt::CaseInsensitive) == 0) {
                inicio = i;
                break;
            }
        if (inicio < 0) {
            lineas << u'[' + seccion.trimmed() + u']' << nueva;
            return;
        }
        qsizetype ultima = inicio; // last line of the section that is not blank
        for (qsizetype i = inicio + 1; i < lineas.size() && !es_seccion(lineas[i]); ++i) {
            if (es_clave(lineas[i], clave)) {
                lineas[i] = nueva;
                return;
            }
            if (!lineas[i].trimmed().isEmpty())
                ultima = i;
        }
        lineas.insert(ultima + 1, nueva);
    }

    QByteArray bytes_ini(const QStringList& lineas)
    {
        // The join puts line ends between lines only, so the last line gets its own here.
        return toWindows1252(lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }

} // namespace

void escribe_valor_ini(const QString& fichero, const QString& seccion, const QString& clave, const QString& valor)
{
    QStringList lineas = lee_lineas(fichero);
    pon_valor(lineas, seccion, clave, valor);
    QSaveFile f(ruta_local(fichero));
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(bytes_ini(lineas));
    f.commit();
}

bool escribe_fichero_ini(const QString& fichero, const QList<ValorIni>& valores, QString* error)
{
    // Starts from no lines rather than from the old file, so keys absent from valores disappear.
    // If a key is repeated within a section, its last value stays.
    QStringList lineas;
    for (const ValorIni& v : valores)
        pon_valor(lineas, v.seccion, v.clave, v.valor);
    const QByteArray datos = bytes_ini(lineas);
    const QString ruta = ruta_local(fichero);
    QSaveFile f(ruta);
    // The steps run in this order and stop at the first failure; without a commit QSaveFile
    // discards what was written.
    if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size() || !f.commit()) {
        if (error)
            *error = motivo_fichero(f, ruta);
        return false;
    }
    return true;
}

} // namespace vq
