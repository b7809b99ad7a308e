/*
 * Sends the articles and families marked for the web to the franchise's HTTPS service as JSON, and
 * keeps that service's address and tokens in the Franquicia table. A request runs from
 * envia_carta_franquicia or comprueba_empresa_franquicia through llama_api_franquicia to
 * intercambia, which does the transfer on a second thread while the calling thread waits. They
 * share the EstadoFranquicia object: its address and tokens must be filled before a call, and its
 * motivo holds the reason when a call fails. Database rows become JSON through lista, which
 * applies articulo or familia to each row.
 */
#include "integrations/franquicia.h"

#include "core/basedatos2.h"
#include "core/consultas.h"
#include "core/errores.h"
#include "core/esperacancelable.h"
#include "core/estado.h"
#include "core/funcionesvarias.h"
#include "platform/context.h"
#include "platform/currency.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/secretbox.h"
#include "platform/settings.h"
#include "platform/windowservices.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QUrl>
#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

namespace vq::integraciones {

EstadoFranquicia& estado_franquicia()
{
    return context().part<EstadoFranquicia>();
}

namespace franquicia_detalle {

    // The largest reply body accepted, 16777216 bytes; recibe stops the transfer at the first
    // chunk that would pass it.
    constexpr qsizetype kMaximoRespuesta = 16 * 1024 * 1024;

    // The columns stored encrypted: dime_dato_franquicia decrypts these and returns Url as it is
    // stored.
    bool es_token(const QString& columna)
    {
        return columna == u"tkFranquicia" || columna == u"tkTienda";
    }

    // Does nothing when the program runs without a graphical application object, since the
    // clipboard belongs to QGuiApplication.
    void al_portapapeles(const QString& texto, bool vaciar)
    {
        auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        if (!app || !QGuiApplication::clipboard())
            return;
        if (vaciar)
            QGuiApplication::clipboard()->clear();
        QGuiApplication::clipboard()->setText(texto);
    }

    // The reply as recibe collects it. excedido tells a body over the limit from other write
    // failures, which curl would report with the same code.
    struct Recibido {
        QByteArray datos;
        bool excedido = false;
    };

    // The write callback: curl hands over the body in chunks of tam * n bytes, not ended by a
    // zero. Returning fewer bytes than were offered makes curl give up the transfer.
    size_t recibe(char* p, size_t tam, size_t n, void* destino)
    {
        auto* r = static_cast<Recibido*>(destino);
        const size_t largo = tam * n;
        // The sum is tested before appending, so datos never grows past the limit: with 16777000
        // bytes held, a chunk of 216 still fits and one of 217 sets excedido.
        if (r->datos.size() + qsizetype(largo) > kMaximoRespuesta) {
            r->excedido = true;
            return 0;
        }
        r->datos.append(p, qsizetype(largo));
        return largo;
    }

    // The only data both threads use while the transfer runs: the waiting thread sets the flag and
    // progreso reads it on the transfer's thread, hence the atomic.
    struct Transferencia {
        std::atomic<bool> cancelar { false };
    };

    // Called by the transfer while it runs: a non-zero answer stops it.
    int progreso(void* datos, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        return static_cast<Transferencia*>(datos)->cancelar.load() ? 1 : 0;
    }

    // The person's words for a failed transfer; the library's own text goes
    // to LOG.
    QString motivo_transferencia(CURLcode res, const QString& host)
    {
        switch (res) {
        case CURLE_OPERATION_TIMEDOUT:
            return QStringLiteral("El servicio de la franquicia no respondió a tiempo.");
        case CURLE_COULDNT_RESOLVE_HOST:
            return QStringLiteral("No se encuentra el servidor de la franquicia (%1). Revise la dirección y la "
                                  "conexión a Internet.")
                .arg(host);
        case CURLE_COULDNT_CONNECT:
            return QStringLiteral("El servidor de la franquicia (%1) no acepta la conexión.").arg(host);
        // These codes all concern the certificate or the TLS handshake, so they share one message;
        // a certificate file that cannot be loaded lands here too.
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
            return QStringLiteral("No se puede comprobar la identidad del servidor de la franquicia (%1): su "
                                  "certificado no es de confianza o no corresponde a su dirección.")
                .arg(host);
        // The code curl gives when progreso answers non-zero, that is, after the person cancels.
        case CURLE_ABORTED_BY_CALLBACK:
            return QStringLiteral("Se canceló la petición al servicio de la franquicia.");
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
            return QStringLiteral("Se cortó la comunicación con el servicio de la franquicia.");
        default:
            return QStringLiteral("No se pudo completar la petición al servicio de la franquicia (error %1).")
                .arg(int(res));
        }
    }

    // What one exchange yields. estado and datos can be filled while valido is false, as with a
    // 404 that carries an explanatory body.
    struct Intercambio {
        bool valido = false; // a whole reply with a 2xx status
        long estado = 0; // the HTTP status, 0 when no reply came
        QByteArray datos; // the reply body as it came
    };

    // The exchange itself: runs the transfer off the window's thread while
    // the wait window lets the person cancel it. On failure motivo says why.
    Intercambio intercambia(const QString& direccion, const QByteArray& metodo, const QString& token,
        const QByteArray& cuerpo, QString& motivo)
    {
        Intercambio resultado;
        // The address is checked before any curl object exists, so these early returns have
        // nothing to release. Strict parsing refuses malformed text instead of repairing it, and
        // an address with a user name or password in it is refused as well.
        const QUrl url(direccion, QUrl::StrictMode);
        if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty() || !url.userInfo().isEmpty()) {
            motivo = QStringLiteral("La dirección del servicio de la franquicia no es una dirección https válida.");
            return resultado;
        }
        // The token goes into a header line, and a line break inside it would end that header and
        // begin another.
        if (token.contains(u'\r') || token.contains(u'\n')) {
            motivo = QStringLiteral("El token contiene saltos de línea.");
            return resultado;
        }
        // curl's global set-up must come before the first handle and runs once per process, even
        // if two threads arrive together.
        static std::once_flag una;
        std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        CURL* curl = curl_easy_init();
        if (!curl) {
            motivo = QStringLiteral("No se puede preparar la petición.");
            return resultado;
        }
        const EstadoFranquicia& ef = estado_franquicia();
        const QByteArray destino = url.toEncoded();
        const QByteArray certificados
            = QFile::encodeName(settings().get(QStringLiteral("Opciones"), QStringLiteral("CertificadosFranquicia")));
        const QByteArray autorizacion = "Authorization: Bearer " + token.toUtf8();
        curl_slist* cabeceras = curl_slist_append(nullptr, "Content-Type: application/json");
        cabeceras = curl_slist_append(cabeceras, autorizacion.constData());
        // A header name with nothing after the colon removes that header: curl then sends a large
        // body at once instead of first waiting for the server's "100 Continue".
        cabeceras = curl_slist_append(cabeceras, "Expect:");
        Recibido r;
        Transferencia t;
        char error[CURL_ERROR_SIZE] = {};
        curl_easy_setopt(curl, CURLOPT_URL, destino.constData());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
        // A 3xx answer is not followed, so the token and the body go to no address but the
        // configured one; the status check further down turns it into a message.
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        // Without this setting curl keeps its default set of certificate authorities; the setting
        // names a file to use in its place.
        if (!certificados.isEmpty())
            curl_easy_setopt(curl, CURLOPT_CAINFO, certificados.constData());
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, ef.segundos_conexion);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, ef.segundos_total);
        // Keeps curl from using signals for its timeouts, which is required when transfers run in
        // a program with several threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        // This changes only the verb. The body options below apply to every method, so a GET also
        // carries its JSON body.
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, metodo.constData());
        // curl keeps this pointer and does not copy the bytes, so cuerpo must stay alive and
        // unchanged until the transfer ends. The explicit size that follows spares curl from
        // looking for a closing zero.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, cuerpo.constData());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(cuerpo.size()));
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, cabeceras);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, recibe);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &r);
        // Progress reports are off by default; without this line progreso would never be called
        // and cancelling would have no effect.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progreso);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
        // The transfer runs on a thread of its own and touches nothing but
        // the handle and the buffers above.
        std::promise<CURLcode> promesa;
        std::future<CURLcode> hecho = promesa.get_future();
        std::thread hilo([&] { promesa.set_value(curl_easy_perform(curl)); });
        // The function passed in waits up to ms milliseconds for the result and says whether it
        // has come, so the wait window can poll without blocking for the whole transfer.
        const FinEspera fin = espera_cancelable(QStringLiteral("Esperando la respuesta del servicio de la franquicia…"),
            [&](int ms) { return hecho.wait_for(std::chrono::milliseconds(ms)) == std::future_status::ready; });
        // Cancelling only raises the flag; curl sees it at its next call to progreso. A transfer
        // that finished just before still ends with CURLE_OK, and its reply is used.
        if (fin != FinEspera::Hecho)
            t.cancelar = true;
        // The thread uses the handle, r, t and error by reference, so it must have ended before
        // any of them is read or released.
        hilo.join();
        const CURLcode res = hecho.get();
        long estado = 0;
        // The status must be read before the handle is released. It stays 0 when no reply arrived.
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &estado);
        curl_easy_cleanup(curl);
        curl_slist_free_all(cabeceras);
        resultado.estado = estado;
        // Tested before res, because stopping in recibe also makes the transfer fail and the
        // person would get the general message instead of the real cause.
        if (r.excedido) {
            motivo = QStringLiteral("La respuesta del servicio es demasiado grande.");
            return resultado;
        }
        if (res != CURLE_OK) {
            // curl does not fill the buffer for every error; when it is empty, the fixed text for
            // the code is used.
            const QString detalle = QString::fromUtf8(error[0] ? error : curl_easy_strerror(res));
            try {
                // The query part of the address is left out of the log line.
                escribe_linea_log(QStringLiteral("Franquicia %1: error %2: %3")
                                      .arg(url.toString(QUrl::RemoveQuery), QString::number(int(res)), detalle));
            } catch (const VqError&) {
                // A log that cannot be written loses the line; the person is told below.
            }
            motivo = motivo_transferencia(res, url.host());
            return resultado;
        }
        // Stored before the status is judged, so that llama_api_franquicia can show the body of an
        // error reply too.
        resultado.datos = r.datos;
        if (estado >= 300 && estado < 400) {
            motivo = QStringLiteral("El servicio respondió con una redirección (estado HTTP %1), que no se sigue: "
                                    "revise la dirección del servicio.")
                         .arg(estado);
            return resultado;
        }
        if (estado < 200 || estado >= 300) {
            motivo = QStringLiteral("El servicio respondió con el estado HTTP %1.").arg(estado);
            return resultado;
        }
        resultado.valido = true;
        return resultado;
    }

    // Turns a column value into JSON by its type. Null stays JSON null instead of becoming 0 or
    // "", so the receiver can tell "no value" from a real zero or an empty text.
    Json valor_columna(const QVariant& v)
    {
        if (!v.isValid() || v.isNull())
            return Json(nullptr);
        switch (v.typeId()) {
        case QMetaType::Bool:
            return Json(v.toBool());
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::UChar:
        case QMetaType::SChar:
            return Json(v.toLongLong());
        case QMetaType::Double:
        case QMetaType::Float:
            return Json(v.toDouble());
        // A date without a time is sent as midnight of that day, in the same form as a full date
        // and time.
        case QMetaType::QDate:
            return fecha_json(QDateTime(v.toDate(), QTime(0, 0)));
        case QMetaType::QDateTime:
            return fecha_json(v.toDateTime());
        default:
            break;
        }
        // Currency is a type registered at run time, so it has no constant for a case label and is
        // tested after the switch. Without this test it would be sent as text.
        if (v.canConvert<Currency>() && v.userType() == qMetaTypeId<Currency>())
            return Json(v.value<Currency>().toDouble());
        return texto_json(v.toString());
    }

    // Keeps three states: a stored -1 gives true, 0 gives false, and Null stays null, so an
    // unanswered allergen is not reported as absent.
    Json si_no(const QVariant& v)
    {
        if (!v.isValid() || v.isNull())
            return Json(nullptr);
        return Json(v.toBool());
    }

    // Gives the full path of the picture, or "" when the name is empty, is an absolute path or
    // points to nothing. Only names relative to the program folder are taken.
    QString imagen_articulo(const QVariant& archivo)
    {
        const QString nombre = archivo.toString();
        if (nombre.isEmpty() || QDir::isAbsolutePath(nombre))
            return {};
        const QString completo = programFolder() + QDir::separator() + nombre;
        return existe_ruta(completo) ? completo : QString();
    }

    // One article as the service receives it. Most columns keep their type through valor_columna,
    // while the tax rate and the three prices go as text with a decimal point.
    Json articulo(const db::Recordset& rs)
    {
        Json a = Json::object();
        auto col = [&](const char* n) { return rs.value(QString::fromUtf8(n)); };
        a["Referencia"] = valor_columna(col("Referencia"));
        a["Descripcion"] = valor_columna(col("Descripcion"));
        a["descripcionWeb"] = valor_columna(col("descripcionWeb"));
        a["descripcionCortaWeb"] = valor_columna(col("descripcionCortaWeb"));
        a["SubirImagen"] = true;
        a["imagen"] = texto_json(imagen_articulo(col("Archivo Imagen")));
        a["Familia"] = valor_columna(col("Familia"));
        // The article holds only the code of its tax type; the rate itself is looked up in the IVA
        // column of the tax table, one lookup per article.
        a["Impuesto"] = texto_json(convierte_punto_decimal(
            dime_campo_tabla(QStringLiteral("Tipos de Impuestos"), col("Tipo Impuesto"), QStringLiteral("IVA"), false, true)));
        a["Descripcion Corta"] = valor_columna(col("Descripcion Corta"));
        a["PVP 1"] = texto_json(convierte_punto_decimal(col("PVP 1")));
        a["PVP 2"] = texto_json(convierte_punto_decimal(col("PVP 2")));
        a["PVP 3"] = texto_json(convierte_punto_decimal(col("PVP 3")));
        for (const char* alergeno : { "gluten", "Pescado", "Huevos", "Frutos", "Cacahuetes", "Soja", "Sesamo", "Lacteos",
                 "Apio", "Crustaceos", "Mostaza", "Moluscos", "Azufre", "Altramuces" })
            a[alergeno] = si_no(col(alergeno));
        return a;
    }

    Json familia(const db::Recordset& rs)
    {
        Json f = Json::object();
        f["Codigo"] = valor_columna(rs.value(QStringLiteral("Codigo")));
        f["Orden"] = valor_columna(rs.value(QStringLiteral("Orden")));
        f["Nombre"] = valor_columna(rs.value(QStringLiteral("Nombre")));
        f["Observaciones"] = valor_columna(rs.value(QStringLiteral("Observaciones")));
        return f;
    }

    // The rows of the query, one object each; an empty list when the query
    // cannot be opened.
    Json lista(const QString& sql, Json (*fila)(const db::Recordset&))
    {
        Json l = Json::array();
        try {
            auto rs = conexion_secundaria().openRecordset(sql, db::RecordsetType::Snapshot);
            while (!rs->eof()) {
                l.push_back(fila(*rs));
                rs->moveNext();
            }
        } catch (const VqError&) {
            // A failure halfway through the rows also ends here: the rows already gathered are
            // dropped, so a list is either whole or empty.
            return Json::array();
        }
        return l;
    }

} // namespace franquicia_detalle

// Writes the address and both tokens, the tokens encrypted. The UPDATE has no WHERE and adds no
// row, so it needs an existing one to have any effect. The values in EstadoFranquicia are not
// touched.
void guarda_franquicia(const QString& url, const QString& token_franquicia, const QString& token_tienda)
{
    // Encryption happens outside the try, so an error raised there reaches the caller instead of
    // being swallowed with the database errors.
    const db::Params p { url, encryptSecret(token_franquicia), encryptSecret(token_tienda) };
    try {
        ejecuta_sql_empresa(QStringLiteral("UPDATE Franquicia SET Url = ?, tkFranquicia = ?, tkTienda = ?"), p);
    } catch (const VqError&) {
        // No table yet: the row keeps what it had.
    }
}

// Reads one of the three known columns. "" covers an unknown column, a failed read, a Null and a
// token that cannot be decrypted; only the last sets ilegible, so a caller can tell an unreadable
// token from one never entered.
QString dime_dato_franquicia(const QString& columna, bool* ilegible)
{
    using namespace franquicia_detalle;
    // Cleared first, so every early return leaves it false whatever the caller had in it.
    if (ilegible)
        *ilegible = false;
    if (columna != u"Url" && !es_token(columna))
        return {};
    QVariantMap fila;
    try {
        fila = lee_registro(QStringLiteral("SELECT Franquicia.* FROM Franquicia"));
    } catch (const VqError&) {
        return {};
    }
    const QVariant v = fila.value(columna);
    if (!v.isValid() || v.isNull())
        return {};
    const QString guardado = v.toString();
    if (!es_token(columna))
        return guardado;
    try {
        return decryptSecret(guardado);
    } catch (const VqError&) {
        if (ilegible)
            *ilegible = true;
        return {};
    }
}

// Sends one request and returns the reply object. On failure the reason is in motivo and the
// result is json_vacio(), which the callers here recognise by is_object() being false.
Json llama_api_franquicia(const QString& direccion, const Json& cuerpo, const QString& metodo, bool token_franquicia)
{
    using namespace franquicia_detalle;
    EstadoFranquicia& ef = estado_franquicia();
    ef.motivo.clear();
    // A GET address gets a closing slash, so one ending in "user" is requested as "user/"; other
    // methods use the address unchanged.
    const QString destino = metodo == u"GET" ? direccion + u'/' : direccion;
    const QString token = token_franquicia ? ef.TokenFranquicia : ef.TokenTienda;
    QString texto = convierte_a_json(cuerpo);
    if (texto.isEmpty())
        texto = QStringLiteral("{}");
    // motivo is passed by reference, so intercambia writes its reason straight into the shared
    // state.
    const Intercambio recibido = intercambia(destino, metodo.toUtf8(), token, texto.toUtf8(), ef.motivo);
    // The panel shows what came back, also with an error status.
    const QString respuesta = QString::fromUtf8(recibido.datos);
    // The echo gets the address, the request body and the reply; the token is not passed to it.
    if (ef.EcoPeticiones) {
        if (ef.eco)
            ef.eco(destino, texto, respuesta);
        al_portapapeles(texto, true);
    }
    if (!recibido.valido)
        return json_vacio();
    Json r;
    try {
        r = analiza_json(respuesta);
    } catch (const VqError&) {
        r = json_vacio();
    }
    // Text that is not JSON and valid JSON of another kind, such as a list or a number, both end
    // here with the same reason.
    if (!r.is_object()) {
        ef.motivo = QStringLiteral("La respuesta del servicio no es un objeto JSON.");
        return json_vacio();
    }
    return r;
}

// Asks the service which company the franchise token belongs to and returns its name, or "" with
// the reason in motivo. The address, both tokens and the echo switch are stored in the shared
// state first and stay there even when the check fails.
QString comprueba_empresa_franquicia(const QString& token_franquicia, const QString& token_tienda, const QString& url)
{
    EstadoFranquicia& ef = estado_franquicia();
    ef.EcoPeticiones = true;
    ef.UrlFranquicia = url;
    ef.TokenTienda = token_tienda;
    ef.TokenFranquicia = token_franquicia;
    const Json r = llama_api_franquicia(ef.UrlFranquicia + QStringLiteral("user"), Json::object(), QStringLiteral("GET"), true);
    if (!r.is_object())
        return {};
    const auto it = r.find("razonsocial");
    if (it == r.end()) {
        ef.motivo = QStringLiteral("El servicio no devolvió la empresa del token.");
        return {};
    }
    const QString nombre = texto_de_json(*it);
    if (ef.muestra_empresa)
        ef.muestra_empresa(QStringLiteral("Empresa: ") + nombre);
    return nombre;
}

// Builds the body with the marked articles and their families. An empty list leaves out both its
// count and its list, so with nothing marked the result is {}.
Json carta_franquicia()
{
    using namespace franquicia_detalle;
    // Comes before both lists, which read through conexion_secundaria().
    abre_conexion_bd2();
    Json cuerpo = Json::object();
    Json articulos = lista(QStringLiteral("SELECT Articulos.* From Articulos WHERE subidaweb=-1"), articulo);
    if (!articulos.empty()) {
        // The count is taken before the list is moved into the body, since a moved-from list no
        // longer holds the rows.
        cuerpo["numeroArticulos"] = articulos.size();
        cuerpo["Articulos"] = std::move(articulos);
    }
    // distinct sends a family once even if three marked articles share it. A family with no marked
    // article does not appear.
    Json familias = lista(QStringLiteral("SELECT distinct Familias.* FROM Articulos INNER JOIN Familias ON "
                                         "Articulos.Familia = Familias.Codigo WHERE (((Articulos.subidaweb)=-1))"),
        familia);
    if (!familias.empty()) {
        cuerpo["numeroFamilias"] = familias.size();
        cuerpo["Familias"] = std::move(familias);
    }
    return cuerpo;
}

// Posts the catalogue with the shop's token, not the franchise's. True means the service answered
// with an object whose "success" is present and is not the boolean false.
bool envia_carta_franquicia()
{
    using namespace franquicia_detalle;
    EstadoFranquicia& ef = estado_franquicia();
    const Json cuerpo = carta_franquicia();
    // Puts the body on the clipboard before sending, so it is there even if the request fails.
    al_portapapeles(convierte_a_json(cuerpo), false);
    const Json r = llama_api_franquicia(
        ef.UrlFranquicia + QStringLiteral("/cargarcarta"), cuerpo, QStringLiteral("POST"), false);
    if (!r.is_object())
        return false;
    const auto it = r.find("success");
    // A missing "success" counts as a refusal. Only a boolean false refuses by value; the type
    // test comes first because get<bool>() throws on another type.
    if (it == r.end() || (it->is_boolean() && !it->get<bool>())) {
        ef.motivo = QStringLiteral("El servicio no aceptó la carta.");
        return false;
    }
    return true;
}

// Gives a number as text with a decimal point whatever the locale, and "" for Null. The value's
// type decides the route: a number is formatted directly, while a text is taken to be in regional
// form, where "1.234,5" becomes "1234.5".
QString convierte_punto_decimal(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return {};
    QString t;
    const int tipo = valor.userType();
    // Fifteen significant digits hide the rounding noise of a double: 0.1 + 0.2 gives "0.3", not
    // "0.30000000000000004".
    if (tipo == qMetaTypeId<Currency>())
        t = QString::number(valor.value<Currency>().toDouble(), 'g', 15);
    else if (tipo == QMetaType::Double || tipo == QMetaType::Float || tipo == QMetaType::Int
        || tipo == QMetaType::LongLong || tipo == QMetaType::Short || tipo == QMetaType::UInt)
        t = QString::number(valor.toDouble(), 'g', 15);
    else {
        // A text in the regional form: grouping points out, comma to point.
        t = valor.toString();
        // The points must go before the comma is replaced; in the other order the new decimal
        // point would be removed as well.
        t.remove(u'.');
        t.replace(u',', u'.');
    }
    // A text such as ",5" is ".5" by now and gets its leading zero, giving "0.5".
    if (t.startsWith(u'.'))
        t.prepend(u'0');
    return t;
}

} // namespace vq::integraciones
