#pragma once
// A reader of the cells of an Excel 97-2003 workbook (BIFF8 records inside a
// compound document) for what the general reader leaves out: the results
// that formula cells keep, the error cells (#DIV/0!, #N/A ...), and
// workbooks whose shared texts it cannot take (a cell of 20,000 characters
// or more). Cells come as the sheet stores them; the caller turns them into
// texts.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vq::integraciones {

struct CeldaBiff {
    enum class Tipo { Vacia, Numero, Texto, Logico, Error, Fecha } tipo = Tipo::Vacia;
    double numero = 0; // Numero, Logico (1 or 0); Fecha: the serial day
    QString texto; // Texto; Error: its name ("#DIV/0!")
    bool formula = false; // the value is a formula's kept result
};

struct HojaBiff {
    QString nombre;
    bool hoja_de_datos = true; // false for a chart or macro sheet
    // Cells by (row << 16 | column), rows and columns from 0.
    QHash<quint64, CeldaBiff> celdas;
    int filas = 0; // one past the last row holding a cell
    int columnas = 0; // one past the last column holding a cell
    static quint64 clave(int fila, int columna) { return (quint64(quint32(fila)) << 16) | quint16(columna); }
};

struct LibroBiff {
    QList<HojaBiff> hojas;
    bool fechas_1904 = false;
};

// The workbook's cells; nullopt when the file is no compound document with a
// BIFF8 workbook stream or its records are cut.
std::optional<LibroBiff> lee_libro_biff(const QByteArray& fichero);

// The date of a serial day in the workbook's date system, as freexl gives
// it ("YYYY-MM-DD", with " HH:MM:SS" when there is a time of day).
QString texto_fecha_biff(double serie, bool fechas_1904);

} // namespace vq::integraciones
