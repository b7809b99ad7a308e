#pragma once
// Excel 97-2003 workbooks (".xls") read through freexl, with the results of
// formulas, the error cells and the workbooks freexl cannot take (a cell of
// 20,000 characters or more) read from the records themselves: the names of
// the sheets in workbook order and one sheet as rows of cell texts, the first
// row holding the column titles. Cells read as the import window shows them:
// numbers with the decimal comma and no grouping (whole numbers without
// decimals), dates as dd/mm/yyyy, texts as they are.

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace vq::integraciones {

// A cell whose value cannot be read: an error value (#DIV/0!, #N/A ...) or
// a formula without a kept result. Row and column as the sheet shows them,
// from 1; valor is what the cell shows.
struct CeldaIlegible {
    int fila = 0;
    int columna = 0;
    QString valor;
};

struct HojaXls {
    QString nombre;
    QStringList titulos; // the first row; an empty title reads "F" and the column number
    QList<QStringList> filas; // the data rows, each as wide as the titles
    QList<int> numeros; // each data row's number as the sheet shows it (the titles are row 1)
    QList<CeldaIlegible> ilegibles; // they show their error's name, or nothing
};

// "C3": a column letter and row number as the spreadsheet names a cell.
QString nombre_celda(int fila, int columna);

struct LibroBiff;

class LibroXls {
public:
    // A missing file or one that is not an .xls workbook: VqError.
    explicit LibroXls(const QString& ruta);
    ~LibroXls();
    LibroXls(const LibroXls&) = delete;
    LibroXls& operator=(const LibroXls&) = delete;

    QStringList hojas() const { return m_hojas; }
    // A name that is no sheet of the workbook: VqError.
    HojaXls lee_hoja(const QString& nombre) const;

private:
    HojaXls lee_hoja_biff(qsizetype indice) const;

    const void* m_libro = nullptr;
    // The same workbook through the records reader: the kept results of
    // formulas and the error cells, and every cell when the general reader
    // cannot take the workbook.
    std::shared_ptr<const LibroBiff> m_biff;
    QString m_ruta;
    QStringList m_hojas;
};

// The text a cell's number shows: "12", "12,5", "-0,25".
QString texto_numero_celda(double valor);

} // namespace vq::integraciones
