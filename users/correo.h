#pragma once
// Sending one mail message through an SMTP server (libcurl). The sending
// object reports its progress to its host as the mail component of the users
// form expects: StatusChanged lines while it sends, then SendSMTP when the
// server accepted the message or ErrorSMTP with a number and a description.
// All of it happens inside envia(), on the caller's thread. Passwords never
// reach the progress lines.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace vq::usuarios {

// Authentication types, as the list of the users form numbers them.
enum class TipoAutenticacion { Ninguna = 0, Pop3 = 1, AuthLogin = 2, AuthPlain = 3 };

class EnvioCorreo {
public:
    // Throws VqError when the mail library cannot be set up.
    EnvioCorreo();
    ~EnvioCorreo();
    EnvioCorreo(const EnvioCorreo&) = delete;
    EnvioCorreo& operator=(const EnvioCorreo&) = delete;

    int32_t Port = 25;
    QString Server;
    int AuthenticationType = 0; // TipoAutenticacion
    QString Username;
    QString Password;
    bool UseSSL = false;
    QString MailFrom;
    QString SendTo; // one or several addresses, separated by ";" or ","
    QString CC;
    QString BCC; // receive the message without appearing in it
    QStringList Attachments; // full paths of the files sent with the message
    QString MessageSubject;
    QString MessageText;
    bool Html = false; // the text is an HTML page (only for a message without copies or files)

    std::function<void(const QString& estado)> StatusChanged;
    std::function<void()> SendSMTP;
    std::function<void(int32_t numero, const QString& descripcion)> ErrorSMTP;

    // Sends the message; the outcome arrives through the events above.
    void envia();

    // Seconds to wait for the server to answer (connection and the whole
    // send); tests shorten them.
    long SegundosConexion = 20;
    long SegundosEnvio = 60;

private:
    void* m_curl = nullptr;
};

// The message as it goes over the wire (headers and body, CRLF line ends),
// plain text or an HTML page.
QByteArray texto_mensaje(
    const QString& de, const QString& para, const QString& asunto, const QString& cuerpo, bool html = false);
// The same with copies and attached files (multipart, each file in base64).
// A file that cannot be read throws VqError.
QByteArray texto_mensaje(const QString& de, const QStringList& para, const QStringList& copia, const QString& asunto,
    const QString& cuerpo, const QStringList& adjuntos);

// The addresses of a box: split at ";" and ",", blanks trimmed, empty ones
// left out.
QStringList lista_direcciones(const QString& texto);
// Why the message cannot be sent as it stands, or "": a line break in the
// sender, a recipient or the subject, no recipient, or an attached file that
// is not there.
QString motivo_rechazo_envio(const EnvioCorreo& envio);

} // namespace vq::usuarios
