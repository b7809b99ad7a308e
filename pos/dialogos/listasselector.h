#pragma once
// What the list pickers read and show, without their windows: the columns and
// rows of the tariff, discount and size picker, the two columns of the detail
// picker, and the header rule of every list whose column headers sort it.
// Table and field names always come from the definitions of the open company
// file; the values a caller passes go into the queries as parameters.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace vq::db {
class Database;
}

namespace vq::pos {

// The text of the single row of an empty list.
inline QString texto_ninguno() { return QStringLiteral("[Ninguno]"); }

// The open company file; opened from the program folder and FicheroEmpresa
// when nothing is open yet (VqError when it cannot be opened).
db::Database& base_datos_empresa();

struct ColumnaLista {
    QString titulo;
    int ancho = 0; // twips
    bool derecha = false;
};

// Rows as texts, in the order they were read, and the row to select first
// (index into filas; -1 for the first row in the list's order).
struct FilasLista {
    std::vector<QStringList> filas;
    int preseleccion = -1;
};

// Columns of the tariff picker per mode ("1", "2", "3"); none for another.
std::vector<ColumnaLista> columnas_tarifa(const QString& modelo);
// The caption at load ("Tarifa del artículo ", "Descuentos del artículo ",
// "Tallas y Colores del artículo " and the article's code and description, or
// its code and " ¡¡ NO EXISTE !! "); empty for another mode.
QString titulo_tarifa(db::Database& base, const QString& modelo, const QString& refArticulo);
// Reads the rows of a mode into filas, row by row, so that a failure (thrown
// as VqError) leaves those read before it. Another mode reads nothing and fails.
void carga_filas_tarifa(
    db::Database& base, const QString& modelo, const QString& refArticulo, int32_t codCliente, FilasLista& filas);

// The table and the two fields of the detail picker, spelt as the file
// defines them; VqError when the table or a field is not defined there.
struct CamposDetalle {
    QString tabla;
    QString campo1;
    QString campo2;
};
CamposDetalle resuelve_campos_detalle(
    db::Database& base, const QString& tabla, const QString& campo1, const QString& campo2);
// The rows of the two fields, ordered by the first; appended to filas as read.
void carga_filas_detalle(db::Database& base, const CamposDetalle& campos, FilasLista& filas);
// The first two fields of a table as the file defines them (the detail
// table's code and text).
CamposDetalle campos_de_tabla(db::Database& base, const QString& tabla);

// Header pictures of a sortable list: 0 none, 1 ascending, 2 descending.
struct OrdenCabeceras {
    std::vector<int> imagenes;
    int columna = 0;
    bool descendente = false;
};
// A header clicked: every other header loses its picture; the clicked one
// shows 2 and the order turns descending when it showed 1, otherwise 1 and
// ascending; the clicked column becomes the sort column.
void ordena_lista_por_columna(OrdenCabeceras& orden, int columna);

} // namespace vq::pos
