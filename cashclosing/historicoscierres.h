#pragma once
// The stored cash closings of one till (or of every till) between two days,
// each recomputed from its tickets: cash and card totals, the taxable base
// and the tax of each of the company's five rates, the first and last
// ticket; then a separator row and a totals row. Also the copy of that list
// that is printed and exported, and its printed and exported texts. Only
// reads; shows nothing (but DimePrimerTicket's own message).

#include "platform/currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>

namespace vq::caja {

struct PeticionHistoricos {
    bool todas = false; // every till; otherwise the till in caja
    QString caja; // the till box's digits
    QDate desde, hasta; // both days included
};

struct ResultadoHistoricos {
    QVector<QStringList> filas; // 20 cells each: closings, then "Totales" and "totales"
    int cierres = 0; // closings found
    QString error; // empty on success
};

inline const QString kTituloHistoricos = QStringLiteral("HISTÓRICO DE CIERRES DE CAJA");
inline const QString kVentanaHistoricos = QStringLiteral("Históricos de Cierres de Caja");

// The 20 headers of the list and their widths (twips), "Base " and "IVA "
// with the company's rates.
QStringList cabeceras_historicos();
QVector<int> anchos_historicos();

ResultadoHistoricos lista_historicos(const PeticionHistoricos& peticion);

// The lowest (primero) or highest ticket number stamped with the closing, as
// text; empty when none is. A query that fails is told ("Listados") and
// gives an empty text.
QString DimePrimerTicket(int32_t cierre, bool primero);

// The closing a chosen row stands for: its number, or -1 for the summary rows.
int32_t cierre_de_fila(const QString& columna0);

// The print-and-export table: 19 columns (no hidden till code), shorter headers.
QStringList cabeceras_rejilla_historicos();
QVector<QStringList> rejilla_historicos(const QVector<QStringList>& filas);

// The printed heading and footer, and the company line of the export.
QString encabezado_historicos(const QDate& desde, const QDate& hasta);
QString pie_historicos(const QDate& hoy);
QString linea_empresa_historicos(const QDate& desde, const QDate& hasta);
// The export file in the program folder (its extension is the exporter's).
QString fichero_excel_historicos();

} // namespace vq::caja
