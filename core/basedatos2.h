#pragma once
// The second connection to the open company file and the generic record
// helpers on it: statements, the next key and insert of a record, its update,
// and the code and description items of a combo filled from a table. The
// windows that load and store records through their tagged controls
// (forms/registroscontroles.h) call these.
//
// Tables and columns named by callers are checked against the file's own
// definitions before a statement is made; values always go as parameters.

#include "platform/db/database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vq {

// The connection the record helpers use: inside a transaction of the
// program's own connection, that connection (so the helpers see and join its
// work); otherwise a second connection to the company file open now, opened
// again when another company file has been opened since.
db::Database& conexion_secundaria();
void abre_conexion_bd2();
// Closes every connection the program keeps to the open company file (its
// own and the second one), for work that needs the file to itself; the
// second one is opened again when next needed.
void cierra_conexiones_empresa();

// An empty statement does nothing.
void ejecuta_sql_bd2(const QString& sql, const db::Params& parametros = {});
// On a connection of its own, released afterwards; follows CapturaErrores.
void ejecuta_sql_empresa(const QString& sql, const db::Params& parametros = {});

// The table's name as the file defines it; VqError(err::TableNotFound) for a
// table the file lacks.
QString tabla_comprobada(db::Database& base, const QString& tabla);
// The field's name as the table defines it; VqError(err::ItemNotFound) for a
// field the table lacks.
QString campo_comprobado(db::Database& base, const QString& tabla, const QString& campo);

struct CampoValor {
    QString campo;
    QVariant valor;
};

// Inserts a record with the key valor_clave, or the next free key when it is
// "Nulo", and returns the next free key as it was before the insert. The
// next key is read and the record written in one transaction that holds the
// file's write lock, so two terminals never take the same key.
QString inserta_registro(const QString& tabla, const QString& columna_clave, const QList<CampoValor>& campos,
    const QString& valor_clave);
// UPDATE [tabla] SET [c1] = ?, ... <condicion>; the condition is complete
// SQL whose own values go in parametros_condicion.
void actualiza_registro(const QString& tabla, const QList<CampoValor>& campos, const QString& condicion,
    const db::Params& parametros_condicion = {});
// The first row of the query, by field name (Null as an invalid QVariant);
// an empty map when the query gives no row.
QVariantMap lee_registro(const QString& consulta, const db::Params& parametros = {});

// The items of a code and description combo: "<code> - <description>" per
// row of the table (rows whose code is 0 only with incluye_cero), after
// "0 - [Sin Seleccionar]" when sin_seleccion and "TODOS" when todos. The
// condition is SQL of the caller's own making, without "where".
QStringList items_combo_tabla(const QString& tabla, const QString& campo_codigo, const QString& campo_descripcion,
    bool sin_seleccion, const QString& condicion, bool todos, bool incluye_cero);

// The rows of a query for a grid: for each row the values of the fields
// named by the column headers, as text (Null gives "").
QList<QStringList> filas_consulta(const QString& consulta, const QStringList& cabeceras);

} // namespace vq
