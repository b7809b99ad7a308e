#pragma once
// Records through the controls of a form: a control takes part when its
// "Tag" property names a column. Text controls (QLineEdit, QPlainTextEdit,
// QTextEdit, QComboBox, QLabel) carry their value as text, check boxes as
// 0 or 1. Grids filled from queries, combos filled with code and
// description items, and lists and grids exported to Excel.
//
// The work is done by core/basedatos2.h on the second connection; tables and
// columns are checked against the company file and values are bound.

#include "platform/db/database.h"

#include <QList>
#include <QString>

class QAbstractItemView;
class QCheckBox;
class QComboBox;
class QProgressBar;
class QTableWidget;
class QWidget;

namespace vq {

QString texto_control(const QWidget* control);
void pon_texto_control(QWidget* control, const QString& texto);

void limpia_textos_controles(const QList<QWidget*>& textos);
// The first row of the query into the tagged controls; no row: nothing
// changes. Follows CapturaErrores.
void carga_controles_registro(const QList<QWidget*>& textos, const QString& consulta,
    const QList<QCheckBox*>& casillas = {}, const db::Params& parametros = {});
// Inserts a record from the tagged controls (text controls with an empty text
// are left out); returns the next free key (see inserta_registro).
QString inserta_registro_controles(const QList<QWidget*>& textos, const QString& tabla, const QString& columna_clave,
    const QList<QCheckBox*>& casillas, const QString& valor_clave);
// Updates the records the condition selects with every tagged control (an
// empty text included).
void actualiza_registro_controles(const QList<QWidget*>& textos, const QString& tabla, const QString& condicion,
    const QList<QCheckBox*>& casillas = {}, const db::Params& parametros_condicion = {});
// The grid keeps its column headers and gets one row per record, each column
// the field named by its header. Follows CapturaErrores.
void llena_rejilla_consulta(QTableWidget* rejilla, const QString& consulta);

// Code and description combos; the first item is selected (llena_combo_tabla:
// the item whose text equals seleccion when given).
void llena_lista_tabla(QComboBox* combo, const QString& tabla, const QString& campo_codigo,
    const QString& campo_descripcion, bool sin_seleccion, const QString& condicion, bool todos);
void llena_combo_tabla(QComboBox* combo, const QString& tabla, const QString& campo_codigo,
    const QString& campo_descripcion, bool sin_seleccion, const QString& condicion, bool incluye_cero,
    const QString& seleccion);

// A list or grid to an Excel workbook (core/exportaexcel.h); the progress
// bar, when given, follows the rows and is hidden at the end.
bool exporta_lista_excel(const QString& ruta, QAbstractItemView* lista, QProgressBar* progreso, int hoja = 1);
bool exporta_rejilla_excel(const QString& ruta, QAbstractItemView* rejilla);

} // namespace vq
