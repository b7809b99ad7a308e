#pragma once
// The figures of the company form without a window: the statistics (counts
// and totals of every document and treasury kind between two dates) and the
// monthly accumulations since the first sales invoice, for the open company
// or added up over every company file of the program folder. Amounts are
// kept exact; the texts are made from them only to show them.

#include "platform/currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace vq::backoffice {

// One row of a figures list: its caption and its texts (one per column).
struct FilaCifras {
    QString titulo;
    QStringList valores;
};

// ---- Statistics ----------------------------------------------------------

struct FiltroEstadisticas {
    QString desde; // day-month-year; both are needed even with the filter off
    QString hasta;
    bool por_fechas = false; // the date filter is on
    bool otras_empresas = false; // every company file of the folder
};

struct ResultadoEstadisticas {
    // Every row of the list with its text (empty until written).
    QVector<FilaCifras> filas;
    // The kept amounts of the rows that are amounts, by row (0-based).
    QVector<Currency> importes;
    // The message to show when the computation stopped (empty: none); rows
    // written before the failure keep their values.
    QString mensaje;
    bool calculado = false; // the list was built (false: only the message)
};

inline const QString kFaltanFechas = QStringLiteral("Error, ha de seleccionar las fechas.");
inline const QString kFechasIncorrectas = QStringLiteral("Debe seleccionar correctamente las fechas.");

// The captions of the list: 22 rows, 30 with ModoB.
QStringList conceptos_estadisticas(bool modo_b);
ResultadoEstadisticas calcula_estadisticas(const FiltroEstadisticas& filtro);

// The date line printed under the title ("" with the filter off).
QString linea_fechas_estadisticas(const FiltroEstadisticas& filtro);

// ---- Monthly accumulations ----------------------------------------------

// The captions of the value columns (8, 12 with ModoB), after "Mes y Año".
QStringList columnas_acumulados(bool modo_b);

struct ResultadoAcumulados {
    // One row per month, then "Suma" and "Media Mensual".
    QVector<FilaCifras> filas;
    // The kept amounts, row by row and column by column as the texts.
    QVector<QVector<Currency>> importes;
    // The error that stopped the computation, for the error box (empty
    // mensaje: none); it names the company file that failed.
    QString mensaje;
    int error = 0;
};

// From the month of the earliest sales invoice (and sales note with ModoB)
// to the month of `hoy`.
ResultadoAcumulados calcula_acumulados(bool otras_empresas, const QDate& hoy = QDate::currentDate());

// The chart of one column: the month rows' titles and amounts ("Suma" and
// "Media Mensual" left out); column counted from 1.
struct SerieGrafico {
    QStringList etiquetas;
    QVector<double> valores;
};
SerieGrafico serie_acumulados(const ResultadoAcumulados& r, int columna);

// The chart-type entries and the chart type each stands for (1, 3, 5, 7);
// 0 for any other text.
QStringList tipos_grafico();
int tipo_grafico(const QString& entrada);

// The month title: the month's full name and the four-digit year.
QString titulo_mes(int mes, int anyo);

} // namespace vq::backoffice
