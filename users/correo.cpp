/*
 * Builds a mail message as bytes and hands it to an SMTP server through one libcurl handle kept
 * for the life of the sending object. envia() optionally logs in to a POP3 mailbox first, then
 * sets the envelope, composes the text with one of the two texto_mensaje() forms and lets libcurl
 * pull it through a read callback. The handle is reset before each transfer, so the options of one
 * do not leak into the next. Progress and outcome go to the host's callbacks, which run before
 * envia() returns.
 */
#include "users/correo.h"

#include "platform/error.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <curl/curl.h>
#include <mutex>
#include <optional>

namespace vq::usuarios {

namespace {

    // The global setup of libcurl must come before any handle is made and should run once per
    // process; call_once holds that even when two threads construct senders together.
    void inicia_curl()
    {
        static std::once_flag una;
        std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    }

    // A header value on one line.
    QString una_linea(QString s)
    {
        // Dropping CR and turning LF into a blank keeps the value from opening a header line of
        // its own: "a\r\nb" becomes "a b".
        s.remove(QLatin1Char('\r'));
        s.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return s.trimmed();
    }

    // Headers are limited to ASCII, so one character above 126 makes the whole value an encoded
    // word: "Año" becomes "=?UTF-8?B?QcOxbw==?=". Plain values pass unchanged. Line breaks are not
    // handled here, so callers run una_linea() first.
    QString cabecera_texto(const QString& s)
    {
        for (QChar c : s)
            if (c.unicode() > 126)
                return QStringLiteral("=?UTF-8?B?") + QString::fromLatin1(s.toUtf8().toBase64()) + QStringLiteral("?=");
        return s;
    }

    // The composed message and how many of its bytes libcurl has already taken. It must stay alive
    // until the transfer ends, since the read callback gets only a pointer to it.
    struct Lectura {
        QByteArray datos;
        qsizetype posicion = 0;
    };

    // Hands over the next piece, limited both by the room offered and by what is left: with 100
    // bytes left and room for 64, the calls return 64, 36 and then 0. That 0 tells libcurl that
    // the message is complete.
    size_t lee_mensaje(char* destino, size_t tam, size_t n, void* usuario)
    {
        auto* l = static_cast<Lectura*>(usuario);
        const size_t quedan = size_t(l->datos.size() - l->posicion);
        const size_t cuantos = std::min(quedan, tam * n);
        memcpy(destino, l->datos.constData() + l->posicion, cuantos);
        l->posicion += qsizetype(cuantos);
        return cuantos;
    }

    // Claims to have used all the bytes. A smaller count would make libcurl abort the transfer
    // with a write error, and with no callback at all the answer would be printed to standard
    // output.
    size_t descarta(char*, size_t tam, size_t n, void*) { return tam * n; }

    // Progress lines: what the library reports and what the server answers,
    // and of our own commands only those that carry no credentials.
    int traza(CURL*, curl_infotype tipo, char* datos, size_t tam, void* usuario)
    {
        auto* envio = static_cast<EnvioCorreo*>(usuario);
        if (!envio->StatusChanged)
            return 0;
        // Message content and raw TLS records arrive under other types and are left out here.
        if (tipo != CURLINFO_TEXT && tipo != CURLINFO_HEADER_IN && tipo != CURLINFO_HEADER_OUT)
            return 0;
        // One call may bring several lines, so each is judged and reported on its own.
        const QStringList lineas = QString::fromUtf8(datos, qsizetype(tam)).split(QLatin1Char('\n'));
        static const QStringList seguras { QStringLiteral("EHLO"), QStringLiteral("HELO"), QStringLiteral("MAIL"),
            QStringLiteral("RCPT"), QStringLiteral("DATA"), QStringLiteral("QUIT"), QStringLiteral("STARTTLS"),
            QStringLiteral("CAPA"), QStringLiteral("STLS") };
        for (QString linea : lineas) {
            linea = linea.trimmed();
            if (linea.isEmpty())
                continue;
            // Only the first word of an outgoing line is compared, ignoring case. "USER ana"
            // yields "USER", which is not listed, so the line is dropped; so is an encoded
            // credential sent on a line by itself. A command added to the list has its whole line
            // shown.
            if (tipo == CURLINFO_HEADER_OUT && !seguras.contains(linea.section(QLatin1Char(' '), 0, 0).toUpper()))
                continue;
            envio->StatusChanged(linea);
        }
        return 0;
    }

    struct Resultado {
        CURLcode codigo = CURLE_OK;
        QString texto;
    };

    // Call this after curl_easy_reset(), which would wipe these options. The buffer and the
    // sending object are kept by pointer, so both must outlive the transfer.
    void opciones_comunes(CURL* c, EnvioCorreo& envio, char* errores)
    {
        curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errores);
        curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
        curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, traza);
        curl_easy_setopt(c, CURLOPT_DEBUGDATA, &envio);
        // Keeps libcurl from using signals for its timeouts, which would be a hazard in a program
        // with several threads.
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, envio.SegundosConexion);
        curl_easy_setopt(c, CURLOPT_TIMEOUT, envio.SegundosEnvio);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
        // CURLUSESSL_ALL makes the transfer fail when the server offers no TLS, instead of
        // carrying on in clear text.
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(envio.UseSSL ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    }

    // The server's address as a URL; nullopt when the host is not valid.
    std::optional<QByteArray> direccion(const QString& esquema, const QString& servidor, int32_t puerto)
    {
        CURLU* u = curl_url();
        const QByteArray e = esquema.toLatin1();
        const QByteArray h = servidor.trimmed().toUtf8();
        const QByteArray p = QByteArray::number(puerto);
        std::optional<QByteArray> resultado;
        char* texto = nullptr;
        // The parts are set one by one and the chain stops at the first one refused, or at once
        // when no URL object could be made. In those cases the result stays empty.
        if (u && curl_url_set(u, CURLUPART_SCHEME, e.constData(), 0) == CURLUE_OK
            && curl_url_set(u, CURLUPART_HOST, h.constData(), 0) == CURLUE_OK
            && curl_url_set(u, CURLUPART_PORT, p.constData(), 0) == CURLUE_OK
            && curl_url_get(u, CURLUPART_URL, &texto, 0) == CURLUE_OK) {
            // The text belongs to libcurl, so it is copied before being released.
            resultado = QByteArray(texto);
            curl_free(texto);
        }
        curl_url_cleanup(u);
        return resultado;
    }

    // Prefers the detailed text of the error buffer and falls back to the general one for the
    // code. A server reply of 400 or more is added only when its number is not in the text yet, so
    // a message that already says 550 does not repeat it.
    QString descripcion(CURLcode codigo, const char* errores, long respuesta)
    {
        QString d = QString::fromUtf8(errores).trimmed();
        if (d.isEmpty())
            d = QString::fromUtf8(curl_easy_strerror(codigo));
        if (respuesta >= 400 && !d.contains(QString::number(respuesta)))
            d += QStringLiteral(" (respuesta del servidor %1)").arg(respuesta);
        return d;
    }

} // namespace

QByteArray texto_mensaje(const QString& de, const QString& para, const QString& asunto, const QString& cuerpo, bool html)
{
    QString t;
    t += QStringLiteral("Date: ") + QDateTime::currentDateTime().toString(Qt::RFC2822Date) + QStringLiteral("\r\n");
    t += QStringLiteral("From: <") + una_linea(de) + QStringLiteral(">\r\n");
    t += QStringLiteral("To: <") + una_linea(para) + QStringLiteral(">\r\n");
    t += QStringLiteral("Subject: ") + cabecera_texto(una_linea(asunto)) + QStringLiteral("\r\n");
    t += QStringLiteral("MIME-Version: 1.0\r\n");
    t += html ? QStringLiteral("Content-Type: text/html; charset=UTF-8\r\n")
              : QStringLiteral("Content-Type: text/plain; charset=UTF-8\r\n");
    t += QStringLiteral("Content-Transfer-Encoding: 8bit\r\n\r\n");
    QString c = cuerpo;
    // CRLF is first reduced to LF so that the second step cannot double the CR: "a\r\nb\nc"
    // becomes "a\r\nb\r\nc".
    c.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    t += c + QStringLiteral("\r\n");
    return t.toUtf8();
}

QStringList lista_direcciones(const QString& texto)
{
    QStringList r;
    // Both separators are made one before splitting, so "a;b, ,c" gives a, b and c. Order and
    // duplicates are kept.
    for (QString d : QString(texto).replace(u',', u';').split(u';')) {
        d = d.trimmed();
        if (!d.isEmpty())
            r << d;
    }
    return r;
}

// Returns the first reason found, so the order of the checks decides which message the user sees.
// envia() does not run these checks itself.
QString motivo_rechazo_envio(const EnvioCorreo& envio)
{
    const QPair<const char*, QString> campos[] = { { "De", envio.MailFrom }, { "Para", envio.SendTo },
        { "CC", envio.CC }, { "BCC", envio.BCC }, { "Asunto", envio.MessageSubject } };
    for (const auto& [nombre, valor] : campos)
        if (valor.contains(u'\r') || valor.contains(u'\n'))
            return QStringLiteral("El campo %1 no puede tener saltos de línea.").arg(QString::fromLatin1(nombre));
    if (lista_direcciones(envio.SendTo).isEmpty() && lista_direcciones(envio.CC).isEmpty()
        && lista_direcciones(envio.BCC).isEmpty())
        return QStringLiteral("Falta el destinatario del mensaje.");
    for (const QString& a : envio.Attachments)
        if (!QFileInfo(a).isFile() || !QFileInfo(a).isReadable())
            return QStringLiteral("No se encuentra el fichero adjunto %1.").arg(a);
    return {};
}

// Blind copies are not a parameter, so they cannot end up in the headers; envia() adds them to the
// envelope alone.
QByteArray texto_mensaje(const QString& de, const QStringList& para, const QStringList& copia, const QString& asunto,
    const QString& cuerpo, const QStringList& adjuntos)
{
    auto direcciones = [](const QStringList& l) {
        QStringList r;
        for (const QString& d : l)
            r << u'<' + una_linea(d) + u'>';
        return r.join(QStringLiteral(", "));
    };
    QString t;
    t += QStringLiteral("Date: ") + QDateTime::currentDateTime().toString(Qt::RFC2822Date) + QStringLiteral("\r\n");
    t += QStringLiteral("From: <") + una_linea(de) + QStringLiteral(">\r\n");
    if (!para.isEmpty())
        t += QStringLiteral("To: ") + direcciones(para) + QStringLiteral("\r\n");
    if (!copia.isEmpty())
        t += QStringLiteral("Cc: ") + direcciones(copia) + QStringLiteral("\r\n");
    t += QStringLiteral("Subject: ") + cabecera_texto(una_linea(asunto)) + QStringLiteral("\r\n");
    t += QStringLiteral("MIME-Version: 1.0\r\n");
    QString c = cuerpo;
    c.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // With no files there is a single text part and no boundary.
    if (adjuntos.isEmpty()) {
        t += QStringLiteral("Content-Type: text/plain; charset=UTF-8\r\n");
        t += QStringLiteral("Content-Transfer-Encoding: 8bit\r\n\r\n");
        t += c + QStringLiteral("\r\n");
        return t.toUtf8();
    }
    // Base64 has no underscore, so no encoded file line can look like this boundary. The time in
    // base 36 makes it vary between messages.
    const QByteArray limite = "=_venquor_" + QByteArray::number(QDateTime::currentMSecsSinceEpoch(), 36);
    QByteArray m = t.toUtf8();
    m += "Content-Type: multipart/mixed; boundary=\"" + limite + "\"\r\n\r\n";
    m += "--" + limite + "\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n";
    m += c.toUtf8() + "\r\n";
    for (const QString& a : adjuntos) {
        QFile f(a);
        // The throw discards the half-built message; envia() catches it and reports it through
        // ErrorSMTP.
        if (!f.open(QIODevice::ReadOnly))
            throw VqError(err::FileIo, QStringLiteral("No se puede leer el fichero adjunto %1").arg(a));
        // A quote inside the name would close the quoted parameter early, so quotes are removed.
        const QString nombre = una_linea(QFileInfo(a).fileName()).remove(u'"');
        const QByteArray cab_nombre = cabecera_texto(nombre).toUtf8();
        m += "--" + limite + "\r\nContent-Type: application/octet-stream; name=\"" + cab_nombre + "\"\r\n";
        m += "Content-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=\"" + cab_nombre + "\"\r\n\r\n";
        const QByteArray b64 = f.readAll().toBase64();
        // Encoded lines hold at most 76 characters, the MIME limit: a 100-byte file encodes to 136
        // characters, sent as lines of 76 and 60. An empty file adds no lines.
        for (qsizetype i = 0; i < b64.size(); i += 76)
            m += b64.mid(i, 76) + "\r\n";
    }
    // The two closing hyphens mark the end of the last part.
    m += "--" + limite + "--\r\n";
    return m;
}

// If no handle can be made the constructor throws; the destructor then does not run, and there is
// nothing to release.
EnvioCorreo::EnvioCorreo()
{
    inicia_curl();
    m_curl = curl_easy_init();
    if (!m_curl)
        throw VqError(err::Generic, QStringLiteral("No se puede usar la librería de correo"));
}

EnvioCorreo::~EnvioCorreo()
{
    if (m_curl)
        curl_easy_cleanup(static_cast<CURL*>(m_curl));
}

// Reports either SendSMTP or ErrorSMTP when the host has set them, and blocks until then. A failed
// POP3 login ends the send before SMTP is tried.
void EnvioCorreo::envia()
{
    CURL* c = static_cast<CURL*>(m_curl);
    char errores[CURL_ERROR_SIZE] = {};
    const QByteArray usuario = Username.toUtf8();
    const QByteArray clave = Password.toUtf8();
    const auto tipo = TipoAutenticacion(AuthenticationType);

    auto falla = [&](CURLcode codigo, long respuesta) {
        if (ErrorSMTP)
            ErrorSMTP(int32_t(codigo), descripcion(codigo, errores, respuesta));
    };

    // POP3 before SMTP: a login to the server's mailbox opens the way.
    if (tipo == TipoAutenticacion::Pop3) {
        // The mailbox login uses the standard POP3 ports, because Port belongs to the SMTP server.
        const auto url
            = direccion(UseSSL ? QStringLiteral("pop3s") : QStringLiteral("pop3"), Server, UseSSL ? 995 : 110);
        if (!url) {
            falla(CURLE_URL_MALFORMAT, 0);
            return;
        }
        curl_easy_reset(c);
        opciones_comunes(c, *this, errores);
        curl_easy_setopt(c, CURLOPT_URL, url->constData());
        curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, clave.constData());
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, descarta);
        const CURLcode r = curl_easy_perform(c);
        if (r != CURLE_OK) {
            long respuesta = 0;
            curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &respuesta);
            falla(r, respuesta);
            return;
        }
        // A bad SMTP address is reported before another transfer starts, so text left by the login
        // would otherwise describe that failure.
        errores[0] = 0;
    }

    // Port 465 speaks TLS from the first byte; any other port upgrades the
    // connection with STARTTLS when the account asks for security.
    const auto url = direccion(UseSSL && Port == 465 ? QStringLiteral("smtps") : QStringLiteral("smtp"), Server, Port);
    if (!url) {
        falla(CURLE_URL_MALFORMAT, 0);
        return;
    }
    // Drops the mailbox credentials and the discarding callback; after a POP3 login the SMTP
    // session itself does not authenticate.
    curl_easy_reset(c);
    opciones_comunes(c, *this, errores);
    curl_easy_setopt(c, CURLOPT_URL, url->constData());
    if (tipo == TipoAutenticacion::AuthLogin || tipo == TipoAutenticacion::AuthPlain) {
        curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, clave.constData());
        // Pins the mechanism chosen for the account rather than letting libcurl pick one.
        curl_easy_setopt(c, CURLOPT_LOGIN_OPTIONS, tipo == TipoAutenticacion::AuthLogin ? "AUTH=LOGIN" : "AUTH=PLAIN");
    }
    const QByteArray de = (QLatin1Char('<') + una_linea(MailFrom) + QLatin1Char('>')).toUtf8();
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, de.constData());
    curl_slist* destinatarios = nullptr;
    // This list is the envelope that decides who receives the message, whatever the headers show.
    // libcurl copies each string into it, so the temporaries are fine, but the list itself must
    // live until the transfer is over.
    for (const QString& d : lista_direcciones(SendTo) + lista_direcciones(CC) + lista_direcciones(BCC))
        destinatarios = curl_slist_append(destinatarios, (QLatin1Char('<') + una_linea(d) + QLatin1Char('>')).toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, destinatarios);
    Lectura lectura;
    try {
        // Only the first form knows Html. A second recipient, a copy or a file selects the other,
        // which writes plain text: "a;b" in SendTo is enough.
        lectura.datos = CC.isEmpty() && BCC.isEmpty() && Attachments.isEmpty() && !SendTo.contains(u';') && !SendTo.contains(u',')
            ? texto_mensaje(MailFrom, SendTo, MessageSubject, MessageText, Html)
            : texto_mensaje(MailFrom, lista_direcciones(SendTo), lista_direcciones(CC), MessageSubject, MessageText, Attachments);
    } catch (const VqError& e) {
        // This early exit skips the release further down, so the list is freed here and the reset
        // removes the handle's pointer to it.
        curl_slist_free_all(destinatarios);
        curl_easy_reset(c);
        if (ErrorSMTP)
            ErrorSMTP(int32_t(e.numero()), e.descripcion());
        return;
    }
    curl_easy_setopt(c, CURLOPT_READFUNCTION, lee_mensaje);
    curl_easy_setopt(c, CURLOPT_READDATA, &lectura);
    // Upload mode is what makes libcurl send a message over SMTP.
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);

    const CURLcode r = curl_easy_perform(c);
    long respuesta = 0;
    // The reply code has to be read before the reset clears it. The error text sits in a local
    // array, so falla() can still use it afterwards.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &respuesta);
    curl_slist_free_all(destinatarios);
    // The credentials are not kept in the handle once the send is over.
    curl_easy_reset(c);
    if (r != CURLE_OK) {
        falla(r, respuesta);
        return;
    }
    if (SendSMTP)
        SendSMTP();
}

} // namespace vq::usuarios
