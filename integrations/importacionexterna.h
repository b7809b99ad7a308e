#pragma once
// The import of one sheet of a workbook into a master table of the open
// company: one record per sheet row, found by the table's key, each mapped
// field taking the text of its sheet column. One transaction: a value that a
// field refuses, or a record that cannot be stored, stops the run, nothing
// stays, and the error names the sheet row and the field.

#include "integrations/importacion.h"
#include "integrations/libroxls.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vq::integraciones {

// "Articulos", "Clientes", "Proveedores", "Familias".
const QStringList& tablas_importacion_externa();
// "Si", "No", "Preguntar".
const QStringList& politicas_importacion_externa();

// The fields of a table as the mapping grid lists them: in the table's
// order, without a field named "Linea".
QStringList campos_importacion(db::Database& base, const QString& tabla);
// The first field of the table's first index.
QString campo_clave_importacion(db::Database& base, const QString& tabla);

struct AsignacionCampo {
    QString campo;
    QString titulo; // a sheet column's title; empty: nothing from the sheet
};

// The first sheet column (from the left) whose title is the one assigned to
// the key field; -1 when the key field has none or its title is missing.
int columna_clave(const QStringList& titulos, const QList<AsignacionCampo>& asignaciones, const QString& clave);

struct OpcionesImportacionExterna {
    QString tabla;
    QList<AsignacionCampo> asignaciones;
    Politica politica = Politica::Si; // Si, No or Preguntar
    bool solo_precios = false; // "Articulos" only: the PVP fields, and only of articles the table holds
    QString titulo; // of the questions
};

struct ResultadoImportacionExterna {
    int guardados = 0; // records stored
    int no_encontrados = 0; // prices only: codes the table does not hold
};

// The key column must exist (columna_clave). Under Preguntar every question
// is asked before the write transaction opens. Failures throw VqError after
// the rollback.
ResultadoImportacionExterna importa_hoja(db::Database& base, const HojaXls& hoja,
    const OpcionesImportacionExterna& opciones, const AvisosImportacion& avisos = {});

// The end message: as the company-file import's, and under prices only the
// codes not found when there were any.
QString texto_fin_importacion_externa(
    bool resumen, const QString& tabla, const ResultadoImportacionExterna& resultado, bool solo_precios);

} // namespace vq::integraciones
