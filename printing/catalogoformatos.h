#pragma once
// What the print-format designer knows of the formats it edits: the document
// kinds a format is made for, the colour and alignment names of its items,
// its three sections, and the catalogue of printable field names from which
// each section's field list is built. The names are the ones the field
// resolver (camposformato.h) values. No window is needed.

#include <QString>
#include <QStringList>
#include <array>

namespace vq::impresion {

// The 22 document kinds, the values of [Fichero], in the designer's order.
const QStringList& ficheros_formato();
// The 16 colour names of an item, palette entries 0 to 15 in this order.
const QStringList& colores_formato();
// "Izquierda", "Derecha".
const QStringList& alineaciones_formato();
// "No", "Si": the yes/no cells of the grids.
const QStringList& si_no_formato();

// The sections of a format, in writing order, and their [Ubicacion] names.
enum SeccionFormatoId { SeccionCabecera = 0, SeccionDetalle = 1, SeccionPie = 2 };
inline constexpr int kNumSecciones = 3;
QString ubicacion_seccion(int seccion);

// The six groups of printable names, each in catalogue order.
struct CatalogoCampos {
    QStringList empresa; // 18
    QStringList cliente; // 25
    QStringList proveedor; // 12
    QStringList articulo; // 14
    QStringList linea; // 7
    QStringList totales; // 42
};

// The catalogue the designer sets up when it loads.
CatalogoCampos catalogo_campos();

// The field list of one section for a document kind: whole groups in
// catalogue order plus the kind's own names, then "Texto Fijo" and "Línea".
QStringList campos_seccion(const CatalogoCampos& catalogo, const QString& fichero, int seccion);

} // namespace vq::impresion
