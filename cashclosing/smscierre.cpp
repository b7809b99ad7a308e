/*
 * Builds the closing message and sends it with a blocking libcurl GET, so the caller waits until
 * the transfer ends or times out. The steps run in order: account and destination, gateway
 * address, password, transfer, HTTP status; the first one that fails stops the sending and leaves
 * its reason in the result. Settings are read anew for each message, so a change counts from the
 * next one. Message boxes belong to the last function; the sending itself shows nothing and writes
 * transfer faults to the log.
 */
#include "cashclosing/smscierre.h"

#include "core/errores.h"
#include "platform/error.h"
#include "platform/secretbox.h"
#include "platform/settings.h"
#include "platform/vbruntime.h"
#include "platform/windowservices.h"

#include <QDateTime>
#include <QFile>
#include <QUrl>
#include <curl/curl.h>
#include <mutex>

namespace vq::caja {

namespace sms_cierre_detalle {

    const QString kOpciones = QStringLiteral("Opciones");
    const QString kClaveContrasena = QStringLiteral("ContraseñaSMS");

    QString ajuste(const char* clave) { return settings().get(kOpciones, QString::fromUtf8(clave)); }

    // Tells libcurl that the whole block was taken, which drops the body of the answer. A smaller
    // count would end the transfer with a write error, and with no callback libcurl would print
    // the body to standard output.
    size_t descarta(char*, size_t tam, size_t n, void*) { return tam * n; }

    // "https://host[:port]" with nothing after the authority but an optional "/".
    bool direccion_valida(const QString& direccion)
    {
        const QUrl url(direccion, QUrl::StrictMode);
        return url.isValid() && url.scheme() == u"https" && !url.host().isEmpty() && url.userInfo().isEmpty()
            && (url.path().isEmpty() || url.path() == u"/") && !url.hasQuery() && !url.hasFragment();
    }

} // namespace sms_cierre_detalle

QString mensaje_sms_cierre(const DatosSmsCierre& d, const QTime& hora)
{
    // The date is day zero of VB dates, so the value stands for a time of day alone.
    const QString momento = vb::format(QDateTime(QDate(1899, 12, 30), hora), QStringLiteral("Long Time"));
    return QStringLiteral("Cierre Caja ") + d.fecha + u'/' + momento + QStringLiteral(" importe caja: ") + d.total
        + QStringLiteral(" recuento cajón: ") + d.importe_caja + QStringLiteral(" Efectivo: ") + d.efectivo
        + QStringLiteral(" Tarjeta: ") + d.tarjeta + QStringLiteral(" por: ") + d.camarero;
}

QByteArray consulta_sms_cierre(const QString& usuario, const QString& contrasena, const QString& remitente,
    const QString& mensaje, const QString& destino)
{
    // Escapes everything but ASCII letters, digits and "-._~": a "&" inside a value travels as
    // "%26" and cannot start a new key, and "ñ" becomes "%C3%B1".
    auto v = [](const QString& t) { return QUrl::toPercentEncoding(t); };
    return QByteArrayLiteral("/APIv2/sendsms.php?username=") + v(usuario) + "&password=" + v(contrasena)
        + "&remitente=" + v(remitente) + "&mensaje=" + v(mensaje) + "&destino=" + v(destino);
}

QString contrasena_sms()
{
    using namespace sms_cierre_detalle;
    const QString guardada = settings().get(kOpciones, kClaveContrasena);
    if (guardada.isEmpty() || isEncryptedSecret(guardada))
        return decryptSecret(guardada);
    // Reached by a non-empty clear value; once this is saved, later calls leave through the
    // decrypting branch above.
    settings().save(kOpciones, kClaveContrasena, encryptSecret(guardada));
    return guardada;
}

namespace {
    // What failed in the transfer, in the person's words; the library's
    // own goes to LOG.
    QString motivo_envio_sms(CURLcode res, const QString& host)
    {
        switch (res) {
        case CURLE_OPERATION_TIMEDOUT:
            return QStringLiteral("No se pudo enviar el SMS: el servicio de SMS no respondió a tiempo.");
        case CURLE_COULDNT_RESOLVE_HOST:
            return QStringLiteral("No se pudo enviar el SMS: no se encuentra el servidor de SMS (%1). Revise la "
                                  "dirección del servicio y la conexión a Internet.")
                .arg(host);
        case CURLE_COULDNT_CONNECT:
            return QStringLiteral("No se pudo enviar el SMS: el servidor de SMS (%1) no acepta la conexión.").arg(host);
        // The bad file case arises when libcurl cannot load the file named in "CertificadosSMS",
        // so this message can also point to a wrong path in the settings.
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
            return QStringLiteral("No se pudo enviar el SMS: no se puede comprobar la identidad del servidor de SMS "
                                  "(%1): su certificado no es de confianza o no corresponde a su dirección.")
                .arg(host);
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
            return QStringLiteral("No se pudo enviar el SMS: se cortó la comunicación con el servicio de SMS.");
        default:
            return QStringLiteral("No se pudo enviar el SMS (error %1 de la transferencia).").arg(int(res));
        }
    }
} // namespace

ResultadoSms envia_sms_cierre(const QString& mensaje, long segundos)
{
    using namespace sms_cierre_detalle;
    ResultadoSms r;
    const QString usuario = ajuste("UsuarioSMS");
    const QString destino = ajuste("DestinoSMS");
    if (usuario.isEmpty() || destino.isEmpty()) {
        r.motivo = QStringLiteral("Falta el usuario o el destino del SMS en la configuración.");
        return r;
    }
    QString servidor = ajuste("ServidorSMS");
    if (!direccion_valida(servidor)) {
        r.motivo = QStringLiteral("La dirección del servicio de SMS no es una dirección https válida.");
        return r;
    }
    if (servidor.endsWith(u'/'))
        servidor.chop(1);
    QString contrasena;
    // A stored password that cannot be decrypted ends the sending here, before any connection is
    // opened.
    try {
        contrasena = contrasena_sms();
    } catch (const VqError& e) {
        r.motivo = e.descripcion();
        return r;
    }
    const QByteArray url
        = servidor.toUtf8() + consulta_sms_cierre(usuario, contrasena, ajuste("RemitenteSMS"), mensaje, destino);
    // The global setup of libcurl has to come before the first handle; the flag runs it once per
    // process, even when two threads arrive together.
    static std::once_flag una;
    std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.motivo = QStringLiteral("No se puede preparar el envío del SMS.");
        return r;
    }
    const QByteArray certificados = QFile::encodeName(ajuste("CertificadosSMS"));
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    // A redirect is not followed: a 302 comes back as the status and fails the range check below.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!certificados.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, certificados.constData());
    // Connecting gets at most 10 seconds of the total: the default of 15 gives 10 and 15, a limit
    // of 5 gives 5 for both.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, std::min(segundos, 10L));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, segundos);
    // Keeps libcurl from using signals for its timeouts, which would act on the whole process and
    // not just on this thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, descarta);
    char error[CURL_ERROR_SIZE] = {};
    // libcurl writes here during the transfer, so the buffer must live until the handle is cleaned
    // up. It starts zeroed because its first byte later tells whether there is a detail to log.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    const CURLcode res = curl_easy_perform(curl);
    long estado = 0;
    // The status has to be read while the handle still exists; it stays 0 when no answer arrived.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &estado);
    curl_easy_cleanup(curl);
    if (res != CURLE_OK) {
        // The address without its query, which holds the password.
        const QUrl direccion(servidor);
        const QString detalle = QString::fromUtf8(error[0] ? error : curl_easy_strerror(res)).trimmed();
        try {
            escribe_linea_log(QStringLiteral("SMS %1: error %2: %3")
                                  .arg(direccion.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo),
                                      QString::number(int(res)), detalle));
        } catch (const VqError&) {
            // A log that cannot be written loses the line; the person is told.
        }
        r.motivo = motivo_envio_sms(res, direccion.host());
        return r;
    }
    // A finished transfer says nothing about the HTTP status, since libcurl also reports CURLE_OK
    // for a 404; hence this second check.
    if (estado < 200 || estado > 299) {
        r.motivo = QStringLiteral("El servicio de SMS rechazó el mensaje (respuesta %1).").arg(estado);
        return r;
    }
    r.enviado = true;
    return r;
}

bool envia_sms_cierre_avisando(const DatosSmsCierre& datos)
{
    const ResultadoSms r = envia_sms_cierre(mensaje_sms_cierre(datos));
    if (r.enviado)
        msgBox(QStringLiteral("Mensaje Enviado"), MsgIcon::Information);
    else
        msgBox(r.motivo, MsgIcon::Exclamation);
    return r.enviado;
}

} // namespace vq::caja
