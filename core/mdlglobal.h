#pragma once
// The small procedures through which the program opens databases and
// recordsets, tests for fields, controls and files, and finds its folder.

#include "platform/db/database.h"

#include <QString>
#include <memory>

class QObject;

namespace vq {

// The program folder, without a trailing slash (except for the root).
QString ruta_aplicacion();

// Opens a database shared (an exclusive request is turned into a shared one
// and the caller's flag reads false afterwards). When the first open fails it
// is tried once more with no options at all (shared, read-write); a second
// failure goes to the caller. The connect string (";PWD=...") is accepted and
// has no effect: our files carry no password of their own.
std::shared_ptr<db::Database> abrir_base_datos(const QString& ruta, bool& exclusivo, bool solo_lectura,
    const QString& conexion);
std::shared_ptr<db::Database> abrir_base_datos(const QString& ruta, bool solo_lectura = false);

// type 1 table, 2 dynaset (4 snapshot); no recordset on any error.
std::unique_ptr<db::Recordset> abrir_recordset(db::Database* base, const QString& origen, int tipo);
// Closes and releases; errors are ignored.
void cerrar_recordset(std::unique_ptr<db::Recordset>& rs);

bool existe_campo(const db::Recordset* rs, const QString& campo);
// The window has a child control of that object name.
bool existe_control(const QObject* ventana, const QString& nombre);
// A normal file matches the path (wildcards * and ? allowed in the name).
bool existe_fichero(const QString& ruta);

} // namespace vq
