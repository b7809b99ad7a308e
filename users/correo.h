#pragma once
// Sending one mail message through an SMTP server (libcurl). The sending
// object reports its progress to its host as the mail component of the users
// form expects: StatusChanged lines while it sends, then SendSMTP when the
// server accepted the message or ErrorSMTP with a number and a description.
// All of it happens inside envia(), on the caller's thread. Passwords never
// reach the progress lines.

#include <QString>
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
    QString SendTo;
    QString MessageSubject;
    QString MessageText;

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

// The message as it goes over the wire (headers and body, CRLF line ends).
QByteArray texto_mensaje(const QString& de, const QString& para, const QString& asunto, const QString& cuerpo);

} // namespace vq::usuarios
