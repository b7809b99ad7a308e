#pragma once
// The operation log of the ticket screen: one row of [Logusuarios] per
// deleted line, reduced quantity or price, and refused reduction.

#include "platform/currency.h"

#include <QString>
#include <cstdint>

namespace vq::auditoria {

// Operation codes of [Logusuarios] written by the ticket screen.
namespace operacion_log {
    constexpr int16_t LineaEliminada = 2;
    constexpr int16_t CantidadReducida = 3;
    constexpr int16_t PrecioReducido = 4;
    constexpr int16_t ReduccionRechazada = 5;
} // namespace operacion_log

// Appends one row with today's date and the time of now. Every value is
// bound; texts longer than their columns are cut to them. Errors (no open
// company, a write refused) reach the caller.
void registra_log_usuario(int16_t operacion, int16_t camarero, double ticket, const QString& referencia,
    const QString& descripcion, int16_t cantidad, Currency pvp, Currency modificado, Currency total);

} // namespace vq::auditoria
