#pragma once
// The error box, the two text logs of ticket changes, and the causes of
// failures that the user is told about only in general terms.

#include "platform/db/dberrors.h"
#include "platform/error.h"

#include <QDateTime>
#include <QFileDevice>
#include <QObject>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <optional>

namespace vq::db {
class Database;
}

namespace vq {

// "Se ha producido el error nº <n>." LF "<descripcion>." (no second full
// stop after a description that already ends in ".", "…", "!" or "?").
QString texto_error(int numero, const QString& descripcion);
QString texto_error(const std::exception& e);

// Puts the default pointer back and shows the error box (information icon,
// OK, the application title) for the failure being handled.
// A lost server connection is told once ("Se perdió la conexión con el
// servidor…"); until it is back only failed saves are shown, reads fail
// quietly. What the library underneath said goes to LOG, not to the box.
void muestra_error(const VqError& e);
void muestra_error(const std::exception& e);
// The same for a save (or a delete) that failed: always told, however the
// failure is worded, the loss of the connection as a save that was not made.
void muestra_error_guardado(const std::exception& e);
// The same for a read that a press of the person needs before it can show
// anything (the window or list it opens, the choice it checks): always
// told, the loss of the connection, once told, as a read that could not be
// made, so that no press opens empty or does nothing without a word.
void muestra_error_lectura(const std::exception& e);
const QString& texto_lectura_perdida();

// While one lives, the error boxes above wait, and show in order when the
// last one goes: made before a write lock that a run holds across many
// steps, so that no box waits for the person while the lock is held.
class ErroresTrasBloqueo {
public:
    ErroresTrasBloqueo();
    ~ErroresTrasBloqueo();
    ErroresTrasBloqueo(const ErroresTrasBloqueo&) = delete;
    ErroresTrasBloqueo& operator=(const ErroresTrasBloqueo&) = delete;
};

// Listens to the server connections of this run (once): tells when the
// connection is back, and how a save left unknown came out.
void vigila_conexion_servidor();
const QString& texto_conexion_perdida();
const QString& texto_conexion_recuperada();
// A path that keeps its work for the server's return because the server is
// known lost (db::serverKnownLost) tells that loss as its first failure
// would, when no box told it yet: once, and its return is then watched for,
// so that the work kept is done when it comes.
void avisa_perdida_conocida();
QString texto_guardado_incierto(bool guardado);
// Tells how the save left unknown in commit came out, once: the listener's
// own notice of it is dropped, and one the listener told already is not told
// again.
void avisa_guardado_incierto(db::UnknownCommit commit, bool guardado);
// How a save of a window left unknown came out, asked of the server on base
// by the commit its error carried (db::unknownCommitOf), whatever other
// saves were left unknown since. While the server cannot tell, the person is
// told so ("Todavía no se sabe si se " + que + ": se comprobará cuando vuelva
// la conexión con el servidor." and then despues, in a box titled titulo)
// and nothing comes back. The outcome is not told here: the caller first
// sets its window's state right, then calls avisa_guardado_incierto.
std::optional<bool> desenlace_guardado_incierto(db::Database& base, db::UnknownCommit commit, const QString& que,
    const QString& titulo, const QString& despues = {});
// While one lives, what the listener hears of the server waits to be told
// until the last one goes: an action of the person (an article touched)
// shows what it did before the boxes come.
class EsperaAvisosConexion {
public:
    EsperaAvisosConexion();
    ~EsperaAvisosConexion();
    EsperaAvisosConexion(const EsperaAvisosConexion&) = delete;
    EsperaAvisosConexion& operator=(const EsperaAvisosConexion&) = delete;
};
// Runs f on the window's thread each time the server answers again after a
// loss, for as long as receptor lives (a window that shows what it last read
// reads again at once).
void al_volver_conexion(QObject* receptor, std::function<void()> f);
// Work kept for the server's return that leaving the program would drop:
// as the program is left, aviso gives, for as long as receptor lives, the
// words that say what is left undone (empty: nothing).
void al_salir_sin_conexion(QObject* receptor, std::function<QString()> aviso);
QStringList avisos_al_salir();
// A window whose save may be left unknown: when the listener tells how a
// commit of unknown end came out before the person saves again, it asks each
// such window, for as long as receptor lives, whether that commit is its
// save's and the screen holds what the file does not (given whether that save
// was stored), and the box then says that the screen is not stored yet
// (texto_pantalla_sin_guardar).
void al_saberse_guardado_incierto(
    QObject* receptor, std::function<bool(db::UnknownCommit commit, bool guardado)> pantalla_sin_guardar);
QString texto_pantalla_sin_guardar(bool guardado);
// A window that knows what a write of unknown end wrote (not a save of the
// person's: the kitchen's sent marks) words how it came out itself, as the
// file holds it by then: the box's text for that commit, or nothing to
// leave it to texto_guardado_incierto. Asked for as long as receptor lives.
void al_describir_guardado_incierto(
    QObject* receptor, std::function<std::optional<QString>(db::UnknownCommit commit, bool guardado)> texto);

// Appends one line to LOG / LOGELI in the working folder:
// "Bd:" + company file + " " + dd-mm-yyyy + " " + time + " ;" + text, CRLF,
// in Windows-1252. Throws VqError(err::FileIo) when the file cannot be written.
void escribe_linea_log(const QString& texto);
void escribe_linea_logeli(const QString& texto);
// The line as written (without the line end), for a given moment.
QString linea_log(const QString& fichero_empresa, const QDateTime& momento, const QString& texto);

// Writes the real cause of a failure whose message to the user is a general
// one to LOG: "<donde>: error <n>: <descripcion>" on one line. A log that
// cannot be written loses the line and does not stop the caller, which is
// already handling a failure.
void escribe_causa_log(const QString& donde, const std::exception& e) noexcept;

// Why the file at ruta could not be made or written, in the person's words
// (a name too long, a missing folder, no permission, a full disk); the
// system's own text of f goes to LOG.
QString motivo_fichero(const QFileDevice& f, const QString& ruta);
// The same from the system's own text, for a file written by other means;
// escritura tells a failure while writing (a full disk) from one at making it.
QString motivo_fichero(const QString& ruta, const QString& texto_sistema, bool escritura);
// "No se ha podido escribir el fichero «<ruta>»: <why>", the words every
// file a person asked for says when it could not be written.
QString texto_fichero_no_escrito(const QFileDevice& f, const QString& ruta);

// Runs f; when atrapa is true a failure is dropped and the answer is false,
// otherwise it goes on to the caller.
template <class F> bool intenta_atrapando(bool atrapa, F&& f)
{
    if (!atrapa) {
        f();
        return true;
    }
    try {
        f();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Runs one step of a procedure under the error-trapping rule: with
// CapturaErrores on, a failing step is skipped (returns false); with it off
// the error goes on to the caller.
template <class F>
bool paso(F&& f);

} // namespace vq

#include "core/estado.h"

namespace vq {
template <class F>
bool paso(F&& f)
{
    return intenta_atrapando(estado().CapturaErrores, std::forward<F>(f));
}
} // namespace vq
