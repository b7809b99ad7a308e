#pragma once
// Helpers shared by the incremental upgrade steps: exact-name checks, adding
// a field or column only when it is missing, widening a text field without
// ever narrowing it, and the settings that the steps write.

#include "schema/actualizaciones.h"

#include <QString>

namespace vq::schema::incrementales {

// Exact-name checks (letter case included), as the steps look things up.
bool tabla_existe(db::Database& base, const QString& tabla);
bool campo_existe(db::Database& base, const QString& tabla, const QString& campo);
// Whether the engine would refuse a field of this name (any letter case).
bool campo_ocupado(db::Database& base, const QString& tabla, const QString& campo);

// Runs the statement when the table exists and has no field of that name in
// any letter case. Returns whether it ran.
bool agrega_columna_sql(db::Database& base, const QString& tabla, const QString& campo, const QString& sentencia);
// Adds a field made through the layer under the same condition.
bool agrega_campo(db::Database& base, const QString& tabla, const db::FieldDef& campo);
db::FieldDef campo_si_no(const QString& nombre, const QVariant& defecto = {});
db::FieldDef campo_texto(const QString& nombre, int tamano, bool con_defecto_vacio);
db::FieldDef campo_numero(const QString& nombre, db::FieldType tipo, const QVariant& defecto = {});

// Widens a text field to `tamano` characters with the statement given; a
// field already as wide (or wider, or not text) is left alone, so no value is
// ever cut. Returns whether it ran.
bool ensancha_texto(
    db::Database& base, const QString& tabla, const QString& campo, int tamano, const QString& sentencia);

// A terminal setting of section "OpcionesTPV" written only when this terminal
// has none yet, so a value the user chose is kept.
void guarda_opcion_si_falta(const QString& clave, const QString& valor);
// What the steps write into this terminal's settings ("OpcionesTPV"), each
// only when the terminal does not hold it yet.
void ajuste_terminal_activo();
void ajustes_colores_tactil();
void ajustes_lector_y_fidelizacion();

// Steps kept in files of their own.
void actualiza_historico_documentos(ContextoPaso& c);
void actualiza_campos_face(ContextoPaso& c);
void actualiza_historico_log(ContextoPaso& c);
void actualiza_api_franquicia(ContextoPaso& c);
void actualiza_campos_iban(ContextoPaso& c);
// Its question, the country of the accounts, asked before the write lock
// when some table will get the IBAN column.
void pregunta_pais_campos_iban(db::Database& b);
void actualiza_tabla_bic(ContextoPaso& c);
void actualiza_rectificativas(ContextoPaso& c);

} // namespace vq::schema::incrementales
