#pragma once
// The users file USUARIOS.MDB: its table [Usuarios], the 43 access rights in
// the order the users form shows them, the stored passwords and the
// connections the login window and the users form open on it.

#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace vq::usuarios {

inline const QString kTablaUsuarios = QStringLiteral("Usuarios");
inline const QString kUsuarioProtegido = QStringLiteral("Supervisor");

// The 43 right columns in grid order (area by area, action by action):
// "C11", "C13", "C22", ... "C164".
const QStringList& permisos_usuario();
// The labels of the 16 areas ("Datos de Empresa" ... "Usuarios").
const QStringList& etiquetas_areas();
// Area (1..16) and action (1..4) of a right column of the grid order.
int area_permiso(const QString& columna);
int accion_permiso(const QString& columna);

// The file in the program folder.
QString ruta_usuarios();
// Opens USUARIOS.MDB shared and read-write, with the users-database password
// of the installation; failures go to the caller.
std::shared_ptr<db::Database> abre_base_usuarios();
// [Usuarios] as a table-type recordset on the first index of its definition.
std::unique_ptr<db::Recordset> abre_tabla_usuarios(db::Database& base);

// True when typed passes the stored login password (a hash, or an older
// clear value compared unchanged). An empty stored value never passes.
bool comprueba_contraseña(const QString& guardada, const QString& tecleada);
// After a passed check of an older clear value or of a hash cheaper than new
// hashes are: the row of the user gets a new hash of the typed password.
// Nothing for a current hash or a missing row.
void actualiza_contraseña_antigua(const QString& usuario, const QString& tecleada);

// The Contraseña to write on a save: the hash of typed text, else the stored
// value (empty for a new row).
QString contraseña_para_guardar(const QString& tecleada, const QString& guardada);
// The PASS CORREO to write on a save: typed text encrypted; with no text the
// stored value, an older clear one encrypted on the way.
QString pass_correo_para_guardar(const QString& tecleada, const QString& guardada);

} // namespace vq::usuarios
