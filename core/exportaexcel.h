#pragma once
// Export of what a list or grid shows to an Excel workbook (.xlsx), from any
// item model: the column headers in row 1, then one sheet row per model row.
// Numbers are stored as numbers and dd-mm-yyyy texts as dates; every other
// text is stored as text (a cell "=..." stays the text it shows).

#include <QString>
#include <QVariant>
#include <functional>

class QAbstractItemModel;

namespace vq {

// The number of separators in the text (-1 for an empty text).
int cuenta_separadores(const QString& texto, const QString& separador);
// A dd-mm-yyyy text (exactly two "-") as mm/dd/yyyy; anything else unchanged.
QVariant convierte_fecha_excel(const QVariant& valor);
// The path with the ".xlsx" extension (an ".xls" one is replaced).
QString ruta_excel(const QString& ruta);

// Progress of a list export: (value, maximum, visible).
using ProgresoExcel = std::function<void(int valor, int maximo, bool visible)>;

// A list: headers, then the rows, into sheet hoja (1 for the first). True
// when the workbook was saved; a failure says so in a box that names the
// workbook and why, and gives false (its cause goes to LOG too).
bool exporta_lista_excel(const QString& ruta, const QAbstractItemModel& lista, const ProgresoExcel& progreso = {},
    int hoja = 1);
// A grid: headers, then every cell. An empty path shows " Falta la ruta del
// archivo de Excel." and gives false; a workbook that cannot be saved is
// said as for a list, and gives false.
bool exporta_rejilla_excel(const QString& ruta, const QAbstractItemModel& rejilla);

} // namespace vq
