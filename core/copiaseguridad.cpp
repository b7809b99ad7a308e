#include "core/copiaseguridad.h"

#include "platform/error.h"
#include "platform/db/server.h"
#include "platform/db/storage.h"
#include "platform/windowservices.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/mdlglobal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <zip.h>

namespace vq {

namespace {
    QString texto_fecha_hora(const QDateTime& t)
    {
        const QDate d = t.date();
        const QTime h = t.time();
        return QStringLiteral("%1/%2/%3 %4:%5:%6")
            .arg(d.day())
            .arg(d.month())
            .arg(d.year())
            .arg(h.hour())
            .arg(h.minute())
            .arg(h.second());
    }

    QString con_separador(const QString& carpeta)
    {
        if (carpeta.endsWith(u'/') || carpeta.endsWith(u'\\'))
            return carpeta;
        return carpeta + u'/';
    }

    [[noreturn]] void fallo(const QString& que)
    {
        throw VqError(err::FileIo, QStringLiteral("Error de acceso a la ruta o el archivo ") + que);
    }

    struct Entrada {
        QString nombre; // inside the archive
        QString ruta; // file on disk
        qint64 tamano = 0;
    };

    void escribe_zip(const QString& archivo, const QList<Entrada>& entradas)
    {
        int error = 0;
        zip_t* za = zip_open(QFile::encodeName(archivo).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (!za)
            fallo(archivo);
        for (const Entrada& en : entradas) {
            zip_source_t* src = zip_source_file(za, QFile::encodeName(en.ruta).constData(), 0, 0);
            if (!src) {
                zip_discard(za);
                fallo(en.ruta);
            }
            if (zip_file_add(za, en.nombre.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
                zip_source_free(src);
                zip_discard(za);
                fallo(en.ruta);
            }
        }
        if (zip_close(za) != 0) {
            zip_discard(za);
            fallo(archivo);
        }
    }

    // The archive holds exactly the entries, each of the size it had, and
    // every entry reads back whole with a correct checksum.
    void comprueba_zip(const QString& archivo, const QList<Entrada>& entradas)
    {
        int error = 0;
        zip_t* za = zip_open(QFile::encodeName(archivo).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
        if (!za)
            fallo(archivo);
        bool ok = zip_get_num_entries(za, 0) == entradas.size();
        QByteArray bloque(64 * 1024, Qt::Uninitialized);
        for (int i = 0; ok && i < entradas.size(); ++i) {
            const Entrada& en = entradas[i];
            zip_stat_t st;
            zip_stat_init(&st);
            const zip_int64_t idx = zip_name_locate(za, en.nombre.toUtf8().constData(), 0);
            if (idx < 0 || zip_stat_index(za, zip_uint64_t(idx), 0, &st) != 0 || zip_int64_t(st.size) != en.tamano) {
                ok = false;
                break;
            }
            zip_file_t* f = zip_fopen_index(za, zip_uint64_t(idx), 0);
            if (!f) {
                ok = false;
                break;
            }
            zip_int64_t total = 0;
            zip_int64_t n;
            while ((n = zip_fread(f, bloque.data(), zip_uint64_t(bloque.size()))) > 0)
                total += n;
            if (n < 0 || total != en.tamano)
                ok = false;
            if (zip_fclose(f) != 0)
                ok = false;
        }
        zip_discard(za);
        if (!ok)
            fallo(archivo);
    }

    // Writes the archive and returns the name it finally got.
    QString escribe_copia(const QString& fichero_empresa, const QDateTime& momento, QList<Entrada>& entradas)
    {
        const QDir trabajo = QDir::current();
        const QString destino = trabajo.absoluteFilePath(nombre_copia_seguridad(estado().CarpetaCopias, fichero_empresa, momento));
        const QFileInfo di(destino);
        if (!di.dir().exists())
            fallo(di.absolutePath());

        // The company file as one moment sees it.
        QTemporaryDir tmp(QDir::temp().filePath(
            kPrefijoInstantanea + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-XXXXXX")));
        if (!tmp.isValid())
            fallo(tmp.path());
        const QString instantanea = tmp.filePath(QStringLiteral("empresa"));
        // On a server, the dump of the company's schema.
        const QString nombre = db::backupStorage(trabajo.absoluteFilePath(fichero_empresa), instantanea);

        entradas.clear();
        entradas.append({ db::onServer() ? nombre : fichero_empresa, instantanea, QFileInfo(instantanea).size() });
        for (const QString& log : { QStringLiteral("LOG"), QStringLiteral("LOGELI") }) {
            const QFileInfo fi(trabajo.absoluteFilePath(log));
            if (fi.isFile())
                entradas.append({ log, fi.absoluteFilePath(), fi.size() });
        }

        const QString parcial = di.dir().filePath(QStringLiteral(".%1.%2.part").arg(di.fileName()).arg(QCoreApplication::applicationPid()));
        QFile::remove(parcial);
        try {
            escribe_zip(parcial, entradas);
            comprueba_zip(parcial, entradas);
        } catch (...) {
            QFile::remove(parcial);
            throw;
        }

        // A second backup within the same minute gets its own name.
        const QString base = destino.left(destino.size() - 4);
        QString final = destino;
        for (int k = 2; k < 1000; ++k) {
            if (!QFileInfo::exists(final) && QFile::rename(parcial, final))
                return final;
            final = base + QStringLiteral("_%1.ZIP").arg(k);
        }
        QFile::remove(parcial);
        fallo(destino);
    }
} // namespace

bool cFileTime::LeerFechaHora(const QString& fichero)
{
    const QFileInfo fi(fichero.trimmed());
    if (!fi.exists())
        return false;
    QFile f(fi.absoluteFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return false;
    m_escritura = fi.fileTime(QFileDevice::FileModificationTime);
    m_acceso = fi.fileTime(QFileDevice::FileAccessTime);
    m_creacion = fi.fileTime(QFileDevice::FileBirthTime);
    if (!m_creacion.isValid())
        m_creacion = fi.fileTime(QFileDevice::FileMetadataChangeTime);
    f.close();
    if (!m_escritura.isValid())
        return false;
    auto conv = [this](const QDateTime& t) { return texto_fecha_hora(HoraLocal ? t.toLocalTime() : t.toUTC()); };
    FechaCreacion = conv(m_creacion);
    FechaUltimoAcceso = conv(m_acceso.isValid() ? m_acceso : m_escritura);
    FechaUltimaEscritura = conv(m_escritura);
    return true;
}

bool cFileTime::AsignarFechaHora(const QString& fichero, const QDate& fecha, const QTime& hora, bool creacion,
    bool ultimo_acceso, bool ultima_escritura)
{
    const QString ruta = fichero.trimmed();
    if (!QFileInfo(ruta).isFile() || !LeerFechaHora(ruta))
        return false;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    const QDateTime t = HoraLocal ? QDateTime(fecha, hora, Qt::LocalTime) : QDateTime(fecha, hora, Qt::UTC);
    bool ok = true;
    if (creacion)
        ok = f.setFileTime(t, QFileDevice::FileBirthTime) && ok;
    if (ultimo_acceso)
        ok = f.setFileTime(t, QFileDevice::FileAccessTime) && ok;
    if (ultima_escritura)
        ok = f.setFileTime(t, QFileDevice::FileModificationTime) && ok;
    f.close();
    return ok && LeerFechaHora(ruta);
}

QString nombre_copia_seguridad(const QString& carpeta, const QString& fichero_empresa, const QDateTime& momento)
{
    return con_separador(carpeta) + fichero_empresa.left(fichero_empresa.size() - 4) + u'_'
        + momento.toString(QStringLiteral("ddMMyyyy")) + u'_' + momento.toString(QStringLiteral("HHmm"))
        + QStringLiteral(".ZIP");
}

void crea_carpeta_copias(const QString& carpeta)
{
    try {
        if (carpeta.isEmpty() || QDir::isAbsolutePath(carpeta))
            return;
        const QString ruta = ruta_aplicacion() + u'/' + carpeta;
        if (!QFileInfo(ruta).isDir())
            QDir().mkpath(ruta);
    } catch (...) {
    }
}

void poda_copias_antiguas(const QString& carpeta, const QString& fichero_empresa)
{
    const QString texto = con_separador(carpeta);
    const QDir dir(QDir::current().absoluteFilePath(texto));
    const QString patron = fichero_empresa.left(fichero_empresa.size() - 4) + QStringLiteral("*.ZIP");
    const QStringList archivos = dir.entryList({ patron }, QDir::Files, QDir::Name);

    int cuenta = 0;
    QString mas_antiguo;
    QDate fecha_antigua;
    QTime hora_antigua;
    for (const QString& a : archivos) {
        ++cuenta;
        cFileTime t;
        QDate fecha;
        QTime hora;
        const bool leida = t.LeerFechaHora(dir.filePath(a));
        if (leida) {
            const QStringList partes = t.FechaUltimaEscritura.split(u' ');
            fecha = QDate::fromString(partes.value(0), QStringLiteral("d/M/yyyy"));
            hora = QTime::fromString(partes.value(1), QStringLiteral("H:m:s"));
        }
        if (mas_antiguo.isEmpty()) {
            mas_antiguo = a;
            fecha_antigua = fecha;
            hora_antigua = hora;
        } else if (leida && fecha.isValid()
            && (!fecha_antigua.isValid() ? false : (fecha < fecha_antigua || (fecha == fecha_antigua && hora < hora_antigua)))) {
            mas_antiguo = a;
            fecha_antigua = fecha;
            hora_antigua = hora;
        }
    }
    if (cuenta > 0 && cuenta >= estado().NumCopiasAutomaticas)
        QFile::remove(dir.filePath(mas_antiguo));
}

QString crea_copia_seguridad(const QString& fichero_empresa, const QDateTime& momento)
{
    auto& e = estado();
    crea_carpeta_copias(e.CarpetaCopias);
    paso([&] { poda_copias_antiguas(e.CarpetaCopias, fichero_empresa); });
    services().setBusy(true);

    QString archivo;
    QList<Entrada> entradas;
    try {
        archivo = escribe_copia(fichero_empresa, momento, entradas);
    } catch (const std::exception&) {
        archivo.clear();
    }

    // Only once the archive is written and checked are the logs emptied; a
    // log that grew after it was archived is kept, so no line is lost.
    if (!archivo.isEmpty()) {
        const QDir trabajo = QDir::current();
        QMap<QString, qint64> archivados;
        for (const Entrada& en : entradas)
            archivados.insert(en.nombre, en.tamano);
        for (const QString& f : { QStringLiteral("LOG"), QStringLiteral("LOGELI"), QStringLiteral("historico1.TXT"),
                 QStringLiteral("historico2.TXT") }) {
            const QString ruta = trabajo.absoluteFilePath(f);
            if (archivados.contains(f) && QFileInfo(ruta).size() != archivados.value(f))
                break;
            if (!QFile::remove(ruta))
                break;
        }
    }

    services().setBusy(false);
    services().processEvents();
    return archivo;
}

namespace {
    // Whether a process of that number still runs on this machine.
    bool proceso_vivo(qint64 pid)
    {
        if (pid <= 0)
            return false;
        return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
    }
} // namespace

int borra_restos_de_copias(const QString& carpeta_copias)
{
    int borrados = 0;
    // Half-written archives: ".<name>.ZIP.<pid>.part" in the backup folder.
    static const QRegularExpression parcial(
        QStringLiteral("^\\..+\\.ZIP\\.([0-9]+)\\.part$"), QRegularExpression::CaseInsensitiveOption);
    const QDir copias(QDir::current().absoluteFilePath(carpeta_copias));
    for (const QString& f : copias.entryList(QDir::Files | QDir::Hidden)) {
        const auto m = parcial.match(f);
        if (m.hasMatch() && !proceso_vivo(m.captured(1).toLongLong()) && QFile::remove(copias.filePath(f)))
            ++borrados;
    }
    // Snapshots of the company file: "<prefix><pid>-XXXXXX" in the temporary folder.
    static const QRegularExpression instantanea(QStringLiteral("^") + QRegularExpression::escape(kPrefijoInstantanea)
        + QStringLiteral("([0-9]+)-[A-Za-z0-9]{6}$"));
    const QDir temporal = QDir::temp();
    for (const QString& d : temporal.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const auto m = instantanea.match(d);
        if (m.hasMatch() && !proceso_vivo(m.captured(1).toLongLong()) && QDir(temporal.filePath(d)).removeRecursively())
            ++borrados;
    }
    return borrados;
}

} // namespace vq
