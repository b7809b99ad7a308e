#pragma once
// The waiter operation log: one row of [Logusuarios] per operation of the
// point of sale (a drawer opening, a line deleted...), with the day and time.

#include <QString>
#include <cstdint>

namespace vq {

// Operation codes of the log that the point of sale writes.
namespace operacion_log {
    constexpr int32_t AbrirCajon = 6;
}

// Appends one row with today's date and the time of day. Values are bound;
// a failure goes to the caller.
void registra_log_usuario(int32_t operacion, int32_t camarero, double ticket, const QString& referencia,
    const QString& descripcion, int32_t cantidad, double precio, double modificado, double total);

} // namespace vq
