#pragma once
// Look-ups by key in the open company file and in USUARIOS.MDB, one-field
// updates, and the access-right check that menus and record forms pass before
// they open a window, add, save or delete.
//
// Table, index and column names are checked against the file's own table
// definitions before they are used; keys and values always travel as bound
// values. Every procedure here traps its own errors: it shows the error box
// and returns false, "" or nothing.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace vq {

// Written where a name should stand for a code that has no record.
inline const QString kNoExiste = QStringLiteral(" ¡¡ NO EXISTE !! ");

// A record with that key on the table's first (second) index.
bool existe_registro(const QString& tabla, const QVariant& clave);
bool existe_registro_segundo_indice(const QString& tabla, const QVariant& clave);
// The same on a table of USUARIOS.MDB.
bool existe_usuario(const QString& tabla, const QVariant& clave);

// True when the user holds the right ("C" + area + action, such as "C53").
// The rights are read afresh on every call, through one connection to
// USUARIOS.MDB of the program folder that stays open between calls. An
// unknown user is refused without a message; an unknown right code shows the
// error box and is refused.
bool comprueba_acceso_usuario(const QString& usuario, const QString& derecho);
// The right of a manager ("Configuración"): it frees what a program that
// ended left held for another machine (an export's lock, a delivery given
// up as handed).
inline const QString kDerechoEncargado = QStringLiteral("C151");
bool es_encargado();
// The text the callers show when the current user is refused a right.
QString texto_sin_acceso(const QString& usuario);
// Checks the right for UsuarioActual; when it is refused, shows
// "El usuario actual <usuario> no tiene acceso a esta opción." (critical icon).
bool comprueba_acceso_o_avisa(const QString& derecho);
// The same before a save: a right that could not be read is told as the
// save that failed, even while the loss of the server was told already.
bool comprueba_acceso_para_guardar(const QString& derecho);
// Closes the kept connection to USUARIOS.MDB (program end, tests).
void cierra_base_usuarios();

// The article reference a typed code stands for: the code itself when it is
// a reference, otherwise the reference of the article whose supplier
// reference it is, otherwise the code unchanged.
QString busca_referencia_articulo(const QString& codigo);

// One column of the record with that key, as text (see the table of the
// with-code and warning flags: "7 - Bar", "7 - " + kNoExiste ...).
QString dime_campo_tabla(
    const QString& tabla, const QVariant& clave, const QString& campo, bool con_codigo, bool con_aviso);
// The same with values unformatted (numbers with all their decimals, times as
// "h:nn:ss"); an empty column value shows the error box and gives "".
QString dime_campo_tabla_formateado(
    const QString& tabla, const QVariant& clave, const QString& campo, bool con_codigo, bool con_aviso);

// Puts the value into the column of the record with that key; nothing
// happens when there is no such record.
void actualiza_campo_tabla(const QString& tabla, const QVariant& clave, const QString& campo, const QVariant& valor);

// The column of the record with that key; nullopt when there is no such
// record. Errors are not trapped: they go to the caller.
std::optional<QVariant> busca_campo_tabla(const QString& tabla, const QVariant& clave, const QString& campo);

// The names of the table's columns in order ("" list on a failure).
QStringList nombres_campos_tabla(const QString& tabla);

} // namespace vq
