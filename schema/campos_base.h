#pragma once
// The base-table upgrade step ("comprueba_campos"): its sections and the
// small helpers they share. Each section checks first and adds only what the
// file lacks, inside a savepoint of its own, so a failing section leaves the
// file as it was before it.

#include "schema/actualizaciones.h"

#include <QString>
#include <QVariant>
#include <functional>

namespace vq::schema {

inline const QString kPasoCamposBase = QStringLiteral("comprueba_campos");

// The step as the driver runs it (place 11, continue-on-error frame).
PasoActualizacion paso_campos_base();
// The 49 sections, in order, on the step's connection.
void actualiza_campos_base(ContextoPaso& c);

namespace campos_base {

    // Checks by exact name, letter case included. A missing table answers
    // "present" for its fields and indexes, so a section on it changes nothing.
    bool hay_tabla(db::Database& base, const QString& tabla);
    bool falta_campo(db::Database& base, const QString& tabla, const QString& campo);
    bool falta_indice(db::Database& base, const QString& tabla, const QString& indice);

    // Field definitions as the step makes them.
    db::FieldDef texto(const QString& nombre, int tamano); // default "", zero length allowed
    db::FieldDef memo(const QString& nombre); // default "", zero length allowed
    db::FieldDef numero(const QString& nombre, db::FieldType tipo); // default 0
    db::FieldDef si_no(const QString& nombre); // default False
    db::FieldDef fecha(const QString& nombre); // no property

    // Adds the field when the table lacks it; true when it was added.
    bool anade_si_falta(db::Database& base, const QString& tabla, const db::FieldDef& campo);

    // Runs one section in a savepoint: committed when it ends normally; with
    // CapturaErrores on a failure rolls the section back and the step goes
    // on, with it off the failure leaves the step.
    void seccion(db::Database& base, const std::function<void()>& cuerpo);

    // Lets pending window events run.
    void eventos();

    // The sections, grouped as the step runs them.
    void secciones_tickets_pagos(db::Database& base); // 1 to 6
    void secciones_tablas(db::Database& base); // 7 to 19
    void secciones_facturado(db::Database& base); // 20 to 25
    void seccion_nif(db::Database& base); // 26
    void secciones_formatos_fabricaciones(db::Database& base); // 27 to 38
    void seccion_descuentos(db::Database& base); // 39
    void secciones_actualizaciones(db::Database& base); // 40 and 41
    void secciones_finales(db::Database& base); // 42 to 49

    // Copies the print formats of another file (and their items) into the
    // company file: rows matched by key, columns by position; rows of the
    // company file the source lacks stay. Throws on failure.
    void importa_formatos_impresion(db::Database& destino, const QString& fichero_origen);

    // Sections 20 to 25: the date of the latest closing invoice (highest
    // number), without time; invalid when there is none or it has no date.
    QDate fecha_ultimo_cierre(db::Database& base);

} // namespace campos_base
} // namespace vq::schema
