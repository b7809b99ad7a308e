#include "core/errores.h"

#include "platform/settings.h"
#include "platform/textcodec.h"
#include "platform/windowservices.h"
#include "core/estado.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

namespace vq {

QString texto_error(int numero, const QString& descripcion)
{
    return QStringLiteral("Se ha producido el error nº ") + QString::number(numero) + QStringLiteral(".\n")
        + descripcion + QStringLiteral(".");
}

QString texto_error(const std::exception& e)
{
    if (const auto* v = dynamic_cast<const VqError*>(&e))
        return texto_error(v->numero(), v->descripcion());
    return texto_error(err::Generic, QString::fromUtf8(e.what()));
}

void muestra_error(const VqError& e) { muestra_error(static_cast<const std::exception&>(e)); }

void muestra_error(const std::exception& e)
{
    services().setBusy(false);
    msgBox(texto_error(e), MsgIcon::Information, MsgButtons::Ok, kAppTitle);
}

QString linea_log(const QString& fichero_empresa, const QDateTime& momento, const QString& texto)
{
    // The long time of the Spanish regional settings: hours without a
    // leading zero.
    return QStringLiteral("Bd:") + fichero_empresa + u' ' + momento.date().toString(QStringLiteral("dd-MM-yyyy"))
        + u' ' + momento.time().toString(QStringLiteral("H:mm:ss")) + QStringLiteral(" ;") + texto;
}

namespace {
void escribe(const QString& nombre, const QString& texto)
{
    const QString ruta = QDir::current().filePath(nombre);
    QString error;
    if (!appendLineWindows1252(ruta, linea_log(estado().FicheroEmpresa, QDateTime::currentDateTime(), texto), &error))
        throw VqError(err::FileIo, QStringLiteral("Error de acceso a la ruta o el archivo ") + ruta + u' ' + error);
}
} // namespace

void escribe_linea_log(const QString& texto) { escribe(QStringLiteral("LOG"), texto); }
void escribe_linea_logeli(const QString& texto) { escribe(QStringLiteral("LOGELI"), texto); }

QString motivo_fichero(const QFileDevice& f, const QString& ruta)
{
    try {
        escribe_linea_log(QStringLiteral("Fichero %1: %2").arg(ruta, f.errorString()));
    } catch (const std::exception&) {
        // A log that cannot be written loses the line; the caller tells the person.
    }
    const QFileInfo info(ruta);
    const QString carpeta = QDir::toNativeSeparators(info.absolutePath());
    if (QFile::encodeName(info.fileName()).size() > 255 || QFile::encodeName(info.absoluteFilePath()).size() >= 4096)
        return QStringLiteral("el nombre del fichero es demasiado largo");
    if (!QFileInfo(info.absolutePath()).isDir())
        return QStringLiteral("la carpeta %1 no existe").arg(carpeta);
    if (!QFileInfo(info.absolutePath()).isWritable())
        return QStringLiteral("no tiene permiso para escribir en la carpeta %1").arg(carpeta);
    if (f.error() == QFileDevice::WriteError || f.error() == QFileDevice::ResourceError)
        return QStringLiteral("no se pudo escribir en el disco (puede que esté lleno)");
    return QStringLiteral("el sistema no permite crear el fichero");
}

void escribe_causa_log(const QString& donde, const std::exception& e) noexcept
{
    try {
        const auto* v = dynamic_cast<const VqError*>(&e);
        QString descripcion = v ? v->descripcion() : QString::fromUtf8(e.what());
        descripcion.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        escribe_linea_log(donde + QStringLiteral(": error ") + QString::number(v ? v->numero() : err::Generic)
            + QStringLiteral(": ") + descripcion);
    } catch (...) {
        // No log: the caller still tells the user of the failure it handles.
    }
}

} // namespace vq
