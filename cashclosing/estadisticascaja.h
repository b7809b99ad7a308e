#pragma once
// The figures of one till: how many tickets, receipts, incomes, payments and
// expenses were recorded with it and what they come to, and its treasury
// balance, optionally between two dates and over every company file of the
// program folder. Only reads; shows nothing.

#include "platform/currency.h"
#include "platform/db/database.h"

#include <QDateTime>
#include <QString>
#include <QVector>
#include <vector>

namespace vq::caja {

struct PeticionEstadisticasCaja {
    QString caja; // the text of the till's code box
    bool con_fechas = false;
    QString desde; // dd-mm-yyyy, both bounds included
    QString hasta;
    bool otras_empresas = false; // every company file of the program folder, added up
};

struct FilaEstadisticaCaja {
    QString concepto;
    QString valor;
};

struct ResultadoEstadisticasCaja {
    // The concepts always; the values only when the whole run succeeded.
    QVector<FilaEstadisticaCaja> filas;
    QString error; // empty on success: what the user is told otherwise
};

// What a date range that is switched on but not filled in (or not a date)
// is told.
inline const QString kFaltanFechasCaja = QStringLiteral("Error, falta por rellenar los datos en los campos de fecha.");

// The rows in their order, without values: 15, or 19 in notes mode.
QVector<FilaEstadisticaCaja> conceptos_estadisticas_caja(bool modo_b);

// What one ticket collected ("Total Cobrado"): what its charge took
// (documents/cobradoticket.h: its cash and card rows, no more than what it
// charged unless it was on account; nothing of what it left pending, nothing
// while parked), in the main currency with its decimals. One query for the headers the condition picks (over M, the
// header table) and one for their lines, whatever their number; the date
// only when asked for.
struct TicketCobrado {
    int32_t numero = 0;
    QDateTime fecha;
    Currency importe;
};
std::vector<TicketCobrado> tickets_cobrados(
    db::Database& base, const QString& donde, const db::Params& valores, bool con_fecha = true);

// The whole run: counts as plain digits, amounts through
// formatea_importe_dos_monedas, "Saldo Actual" first.
ResultadoEstadisticasCaja calcula_estadisticas_caja(const PeticionEstadisticasCaja& peticion);

} // namespace vq::caja
