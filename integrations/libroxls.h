#pragma once
// Excel 97-2003 workbooks (".xls") read through freexl: the names of the
// sheets in workbook order and one sheet as rows of cell texts, the first row
// holding the column titles. Cells read as the import window shows them:
// numbers with the decimal comma and no grouping (whole numbers without
// decimals), dates as dd/mm/yyyy, texts as they are.

#include <QList>
#include <QString>
#include <QStringList>

namespace vq::integraciones {

struct HojaXls {
    QString nombre;
    QStringList titulos; // the first row; an empty title reads "F" and the column number
    QList<QStringList> filas; // the data rows, each as wide as the titles
    QList<int> numeros; // each data row's number as the sheet shows it (the titles are row 1)
};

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
    const void* m_libro = nullptr;
    QString m_ruta;
    QStringList m_hojas;
};

// The text a cell's number shows: "12", "12,5", "-0,25".
QString texto_numero_celda(double valor);

} // namespace vq::integraciones
