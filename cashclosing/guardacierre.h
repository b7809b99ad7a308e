#pragma once
// Storing the closing of one till (guarda_cierre_caja), without a window.
//
// Everything is written in one transaction under the file's write lock. Inside
// it the closing is counted again from the file: when the tickets, movements
// or figures differ from what the window showed (another terminal charged a
// ticket, or closed the till), or the closing rules refuse the counted cash,
// nothing is written. Otherwise the closing row is added (its AutoNumber is
// the closing number) and every stamp is one bound statement checked to touch
// exactly the rows counted: the eight treasury tables, the shift, and the
// unbilled, not parked tickets of the till with one [Tickets en Facturas de
// Venta] row each. A ticket lands in this closing or the next, never in both
// or in none.
//
// The closing mail account: the [Usuarios] row of USUARIOS.MDB named by
// "OpcionesTPV"/"UsuarioDelCorreo", its password kept encrypted.

#include "cashclosing/informecierre.h"
#include "cashclosing/vistacierre.h"
#include "platform/db/dberrors.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vq::caja {

struct EntradaGuardaCierre {
    int32_t caja = 0; // CajaActual
    QString fecha; // txtFecha: the closing's date
    QString importe_caja; // txtImporteCaja, once a text that is no number became "0"
    QString camarero; // txtCamarero
    FigurasCierre figuras; // the figures of the view on screen
    QDate hoy = QDate::currentDate();
    // When the closing e-mail goes: what the window shows, for the report,
    // which is built inside the transaction before anything is written.
    std::optional<DatosInformeCierre> informe;
};

enum class EstadoGuardado {
    Guardado,
    Cambiado, // the file no longer matches the window: nothing written
    Rechazado, // the closing rules refuse it: nothing written
    // The server connection went inside its commit: whether it was stored
    // is not known yet (numero: the closing it wrote; commit: its commit).
    // Asked with Database::unknownCommitOutcome before anything is written
    // again.
    Incierto,
};

struct ResultadoGuardaCierre {
    EstadoGuardado estado = EstadoGuardado::Rechazado;
    int32_t numero = 0; // the closing number, when stored
    db::UnknownCommit commit = 0; // Incierto: the commit to ask about
    std::vector<MensajeCierre> mensajes; // why it was refused
    QString informe_html; // the report, when asked for and built
    QString error_informe; // why the report could not be built
};

// The counted cash as stored: a text that is no number counts as 0.
bool importe_caja_numerico(const QString& texto);

// Stores the closing. Bad input (a date that is no date, no current shift)
// and a failed write throw VqError with nothing stored. tras_sellar runs
// after the last stamp, before the commit (tests stop there).
ResultadoGuardaCierre guarda_cierre_caja(
    const EntradaGuardaCierre& entrada, const std::function<void()>& tras_sellar = {});

// The text written to every stamped ticket's [Documento].
QString documento_cierre(const QDate& hoy);

// The closing mail account.
struct CuentaCorreoCierre {
    int32_t puerto = 25;
    QString servidor;
    int autenticacion = 0;
    QString usuario;
    QString contrasena;
    bool ssl = false;
    QString remitente; // "USUARIO CORREO"
    QString destino; // "MAIL"
};
// nullopt when the user named by "UsuarioDelCorreo" is missing. Throws
// VqError when the users file or the password cannot be read.
std::optional<CuentaCorreoCierre> lee_cuenta_correo_cierre();
// "Cierre de caja - <trade name> - <legal name>".
QString asunto_correo_cierre();
// Sends the report as an HTML message; "" when the server took it, else why not.
QString envia_correo_cierre(const CuentaCorreoCierre& cuenta, const QString& html, long segundos = 30);

} // namespace vq::caja
