#pragma once
// The closing SMS: one message with the closing's figures to a fixed mobile
// number, through an outside gateway that takes one HTTPS GET per message on
// the path "/APIv2/sendsms.php" with the keys username, password, remitente,
// mensaje and destino, in that order, each value percent-encoded (UTF-8).
//
// Settings of "Opciones": "UsuarioSMS", "ContraseñaSMS" (kept encrypted: a
// clear value is stored encrypted the first time it is read, and the password
// is never shown or logged), "RemitenteSMS", "DestinoSMS", "ServidorSMS" (the
// gateway's address: "https://host[:port]", nothing else is accepted) and
// "CertificadosSMS" (a file of trusted certificates; empty: the system's).

#include <QByteArray>
#include <QString>
#include <QTime>

namespace vq::caja {

// What the closing window shows when the message is built.
struct DatosSmsCierre {
    QString fecha; // txtFecha
    QString total; // etiNombre(11)
    QString importe_caja; // txtImporteCaja, as typed
    QString efectivo; // etiNombre(2)
    QString tarjeta; // etiNombre(3)
    QString camarero; // txtCamarero
};

// "Cierre Caja <date>/<time> importe caja: ... por: <waiter>".
QString mensaje_sms_cierre(const DatosSmsCierre& datos, const QTime& hora = QTime::currentTime());

// The path and query of the request for these values.
QByteArray consulta_sms_cierre(const QString& usuario, const QString& contrasena, const QString& remitente,
    const QString& mensaje, const QString& destino);

// The gateway password in clear; a clear stored value is stored encrypted on
// the way. Throws VqError when the stored value cannot be decrypted.
QString contrasena_sms();

struct ResultadoSms {
    bool enviado = false;
    QString motivo; // why it was not sent (never holds the password)
};

// Sends the message when the account, the destination and the gateway's
// address are set; sent means the gateway answered with a 2xx status.
ResultadoSms envia_sms_cierre(const QString& mensaje, long segundos = 15);

// btnSMS: sends the message and tells the user: "Mensaje Enviado" after the
// gateway accepted it, the reason otherwise. True when it was sent.
bool envia_sms_cierre_avisando(const DatosSmsCierre& datos);

} // namespace vq::caja
