#pragma once
// The operation log: one row of [Logusuarios] for every sensitive action at
// the point of sale (deleted tickets and lines, lowered quantities and
// prices, drawer openings, cash paid out by a cash machine, ticket prints).
// The table only grows: nothing changes or deletes its rows, and the company
// file itself refuses it.

#include "platform/currency.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace vq::auditoria {

// The operation codes and the names the log viewer shows for them.
namespace operacion_log {
    constexpr int EliminarTicket = 1;
    constexpr int EliminarLinea = 2;
    constexpr int CambiarUnidades = 3;
    constexpr int CambiarPrecio = 4;
    constexpr int Varios = 5;
    constexpr int AbrirCajon = 6;
    constexpr int RetiradaEfectivo = 7;
    constexpr int ImpresionTicket = 8;
    constexpr int CambioMesa = 9;
} // namespace operacion_log

// Index 0 "Todos", then the names of the codes 1 to 9.
const QStringList& nombres_operaciones_log();
// The name of one code; an unknown code shows its number.
QString nombre_operacion_log(int64_t codigo);

// Writes one row: today's date in `fecha`, the time of day in `Hora`, then
// the nine values as given. It writes on the open company's connection: inside
// an open transaction the row is part of it (committed or rolled back with
// the change it records); with none open it is committed on its own. A text
// longer than its column, or any failure of the write, is a VqError to the
// caller and nothing is written.
void registra_log_usuario(int Operacion, int32_t Camarero, int32_t Ticket, const QString& Referencia,
    const QString& Descripcion, int32_t Cantidad, Currency pvp, Currency Modificado, Currency Total);

// A line quantity as the log counts it: a whole number, halves to the even
// one (1,5 and 2,5 both give 2), an empty text 0. The text is a quantity as
// the ticket's line grid shows it; a text that is no number is a VqError.
int32_t cantidad_log(const QString& texto);

} // namespace vq::auditoria
