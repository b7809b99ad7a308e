#pragma once
// Lists and grids saved as files: a list view as space-aligned text or as an
// HTML page in a fixed-pitch font (the layout of its printout), a grid as
// delimited text or as an HTML table. Files are Windows-1252 with CR LF line
// ends, written whole to a temporary file that replaces the old one only
// when complete, so a failure leaves the old file as it was.

#include <QByteArray>
#include <QString>

class QAbstractItemModel;
class QTableWidget;
class QTreeWidget;

namespace vq {

// The text repeated count times; "" below 1.
QString repite_texto(long count, const QString& texto);

// A list as text: title block, date, headings, rows (only the selected ones
// when asked, of both lists), the rows of a second list when given, closing
// lines; a control character of a text as a blank, so a row stays one line.
// A failure shows the error box.
void exporta_lista_texto(QTreeWidget& lista, const QString& ruta, const QString& titulo, bool solo_seleccionadas,
    const QString& subtitulo1, const QString& subtitulo2, const QString& cierre1, const QString& cierre2,
    bool con_segunda_lista, QTreeWidget* segunda_lista);
// The same as an HTML page, its texts escaped.
void exporta_lista_html(QTreeWidget& lista, const QString& ruta, const QString& titulo, bool solo_seleccionadas,
    const QString& subtitulo1, const QString& subtitulo2, const QString& cierre1, const QString& cierre2);

// A grid, its title row first, one line a row, cells joined by the separator;
// a cell holding the separator, a quote or a line break between quotes (its
// quotes doubled), another control character but the tab as a blank. False
// after the error box.
bool exporta_rejilla_texto(const QTableWidget& rejilla, const QString& ruta, const QString& separador);
// A grid as one HTML table, the title row as heading cells, texts escaped;
// false after the error box.
bool exporta_rejilla_html(const QString& ruta, const QTableWidget& rejilla);

// True when the list or grid has a row to export; otherwise says so, with
// the hint after it, and false: a file of headings alone is neither written
// nor opened.
bool hay_filas_que_exportar(const QAbstractItemModel& modelo, const QString& consejo = {});

// Writes the lines (each ended by CR LF) in Windows-1252 through a temporary
// file; false with the words that name the file and the cause in *error.
bool escribe_lineas_windows1252(const QString& ruta, const QStringList& lineas, QString* error);
// The bytes as the whole file, through a temporary file that replaces the
// old one only when complete; false with those words in *error.
bool escribe_fichero_entero(const QString& ruta, const QByteArray& datos, QString* error);

} // namespace vq
