#pragma once
// Imports into the open company from another company file (the origin, only
// ever read): one master table under a policy for codes that already exist,
// and the carry-over of unbilled delivery notes and pending receipts and
// payments. Each run is one transaction: it ends wholly done or not at all.

#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace vq::integraciones {

// What happens to a destination row that has the code of an imported one.
enum class Politica { Si, No, Anadir, Preguntar };

// The 16 master tables offered, in the window's order.
const QStringList& tablas_importacion();
// "Si", "No", "Añadir", "Preguntar".
const QStringList& politicas_importacion();
// The policy named by its text; an unknown text is "Si".
Politica politica_de(const QString& texto);

// The origin opened read-only (never upgraded, never written). A missing file
// or one that is no company file: VqError.
std::unique_ptr<db::Database> abre_empresa_origen(const QString& ruta);

// The origin panel: Codigo, Nombre, Razon Social and Año of the origin's
// company row, as the program shows values.
struct DatosEmpresaOrigen {
    QString codigo;
    QString nombre;
    QString razon_social;
    QString año;
};
DatosEmpresaOrigen lee_empresa_origen(const QString& ruta);

// What a run tells its window: the table whose rows it starts copying (the
// progress bar and the status line), then the percent done.
struct AvisosImportacion {
    std::function<void(const QString& tabla)> inicio;
    std::function<void(int porcentaje)> progreso;
};

struct OpcionesCopiaMaestra {
    QString tabla; // one of tablas_importacion()
    Politica politica = Politica::Si;
    bool solo_precios = false; // "Articulos" only: PVP columns, Descripcion and Referencia
    QString titulo; // of the questions asked under Preguntar
};

// Copies one master table of the origin into the destination. Under
// Preguntar every question is asked before the write transaction opens.
// Returns the number of main rows written (added or overwritten). Any
// failure throws VqError after everything of the run was rolled back.
int copia_tabla_maestra(const QString& origen, db::Database& destino, const OpcionesCopiaMaestra& opciones,
    const AvisosImportacion& avisos = {});

// Carries the eight groups of pending documents, receipts and payments over,
// numbers kept, in one transaction. A number that the destination holds
// already stops the run before anything is kept (so a second run from the
// same origin carries nothing) and the error says which. Returns the rows
// carried, lines included.
int traspasa_pendientes(const QString& origen, db::Database& destino, const AvisosImportacion& avisos = {});

// "Importación finalizada correctamente." and, with the summary, LF "Total de
// <tabla> importados: <n>".
QString texto_fin_importacion(bool resumen, const QString& tabla, int cuenta);

// The copy by position needs the destination's columns at the same positions
// as the origin's: it throws VqError naming the table when a name differs at
// some position compared, or when the other side has too few columns. With
// hasta_origen every origin column is compared (the destination may have more
// at the end); without, every destination column (the origin may have more).
void comprueba_columnas_posicion(
    const db::Recordset& origen, const db::Recordset& destino, const QString& tabla, bool hasta_origen);
// The same with the origin's column names.
void comprueba_nombres_posicion(
    const QStringList& origen, const db::Recordset& destino, const QString& tabla, bool hasta_origen = false);

} // namespace vq::integraciones
