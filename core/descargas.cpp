#include "core/descargas.h"

#include "core/errores.h"
#include "core/mdlglobal.h"
#include "core/estado.h"
#include "core/utilidades.h"
#include "platform/error.h"
#include "platform/settings.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <curl/curl.h>
#include <mutex>

namespace vq {

namespace {

    QString ajuste_instalacion(const char* clave, const QString& defecto = {})
    {
        return settings().get(QStringLiteral("Instalación"), QString::fromLatin1(clave), defecto);
    }

    struct RecepcionDescarga {
        QSaveFile* fichero = nullptr;
        QCryptographicHash hash { QCryptographicHash::Sha256 };
        QByteArray inicio;
        qint64 recibido = 0;
        qint64 maximo = 0;
        bool demasiado = false;
    };

    size_t recibe_descarga(char* datos, size_t tam, size_t n, void* usuario)
    {
        auto* r = static_cast<RecepcionDescarga*>(usuario);
        const qint64 largo = qint64(tam * n);
        r->recibido += largo;
        if (r->recibido > r->maximo) {
            r->demasiado = true;
            return 0;
        }
        if (r->inicio.size() < 16)
            r->inicio.append(datos, qMin<qint64>(largo, 16 - r->inicio.size()));
        r->hash.addData(QByteArrayView(datos, largo));
        return r->fichero->write(datos, largo) == largo ? size_t(largo) : 0;
    }

    QString en_programa(const QString& nombre) { return QDir(ruta_aplicacion()).filePath(nombre); }

} // namespace

bool descarga_fichero(const QString& direccion, const QString& destino, const CompruebaDescarga& comprueba,
    const OpcionesDescarga& opciones, QString* error)
{
    auto falla = [&](const QString& por_que) {
        if (error)
            *error = por_que;
        return false;
    };
    if (!direccion.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return falla(QStringLiteral("La dirección de descarga no es https: %1").arg(direccion));
    static std::once_flag una;
    std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = curl_easy_init();
    if (!curl)
        return falla(QStringLiteral("No se puede preparar la descarga"));
    QDir().mkpath(QFileInfo(destino).absolutePath());
    QSaveFile fichero(destino);
    if (!fichero.open(QIODevice::WriteOnly)) {
        curl_easy_cleanup(curl);
        return falla(QStringLiteral("No se puede escribir %1").arg(destino));
    }
    RecepcionDescarga r;
    r.fichero = &fichero;
    r.maximo = opciones.tamano_maximo;
    const QByteArray url = direccion.toUtf8();
    const QByteArray certificados = QFile::encodeName(ajuste_instalacion("CertificadosDescargas"));
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!certificados.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, certificados.constData());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, opciones.segundos_conexion);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, opciones.segundos_total);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(opciones.tamano_maximo));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, recibe_descarga);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &r);
    // Every download asks the server again: no cached copy is used.
    curl_slist* cabeceras = curl_slist_append(nullptr, "Cache-Control: no-cache");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, cabeceras);
    const CURLcode res = curl_easy_perform(curl);
    curl_slist_free_all(cabeceras);
    curl_easy_cleanup(curl);
    if (r.demasiado || res == CURLE_FILESIZE_EXCEEDED)
        return falla(QStringLiteral("El fichero descargado supera el tamaño máximo"));
    if (res != CURLE_OK)
        return falla(QStringLiteral("Descarga fallida: %1").arg(QString::fromUtf8(curl_easy_strerror(res))));
    if (r.recibido == 0)
        return falla(QStringLiteral("La descarga está vacía"));
    if (comprueba && !comprueba(r.hash.result(), r.inicio))
        return falla(QStringLiteral("El fichero descargado no es válido"));
    if (!fichero.commit())
        return falla(QStringLiteral("No se puede escribir %1").arg(destino));
    return true;
}

// The installation names its download locations; none is built in, so an
// installation that names none downloads nothing.
QString direccion_fondos() { return ajuste_instalacion("DireccionFondos"); }

QString direccion_asistencia() { return ajuste_instalacion("DireccionAsistencia"); }

bool parece_imagen(const QByteArray& inicio)
{
    return inicio.startsWith("\xFF\xD8\xFF") || inicio.startsWith("\x89PNG") || inicio.startsWith("GIF8")
        || inicio.startsWith("BM");
}

void descarga_imagen_fondo(const OpcionesDescarga& opciones)
{
    const QString nombre = estado().ImagenFondo;
    if (nombre.isEmpty() || nombre.contains(u'/') || nombre.contains(u'\\') || nombre.contains(QLatin1String("..")))
        return;
    if (direccion_fondos().isEmpty() || !hay_conexion_internet())
        return;
    const QString destino = en_programa(nombre);
    if (QFileInfo(destino).isFile() && QDate::currentDate().day() != 1)
        return;
    QString error;
    if (!descarga_fichero(direccion_fondos() + nombre, destino,
            [](const QByteArray&, const QByteArray& inicio) { return parece_imagen(inicio); }, opciones, &error))
        escribe_causa_log(QStringLiteral("descarga_imagen_fondo"), VqError(err::FileIo, error));
}

namespace {
    QByteArray huella_asistencia()
    {
        return QByteArray::fromHex(ajuste_instalacion("HuellaAsistencia").trimmed().toLatin1());
    }
} // namespace

bool descarga_asistencia_remota(const OpcionesDescarga& opciones, QString* error)
{
    if (direccion_asistencia().isEmpty()) {
        if (error)
            *error = QStringLiteral("No hay dirección de descarga del programa de asistencia remota");
        return false;
    }
    const QByteArray huella = huella_asistencia();
    if (huella.size() != 32) {
        if (error)
            *error = QStringLiteral("Falta la huella del programa de asistencia remota");
        return false;
    }
    const QString destino = en_programa(kProgramaAsistencia);
    if (!descarga_fichero(direccion_asistencia(), destino,
            [&](const QByteArray& sha, const QByteArray&) { return sha == huella; }, opciones, error))
        return false;
    QFile::setPermissions(destino, QFile::permissions(destino) | QFile::ExeOwner);
    return true;
}

QString programa_asistencia_verificado()
{
    const QByteArray huella = huella_asistencia();
    const QString ruta = en_programa(kProgramaAsistencia);
    QFile f(ruta);
    if (huella.size() != 32 || !f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result() == huella ? ruta : QString();
}

} // namespace vq
