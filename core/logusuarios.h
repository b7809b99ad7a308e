#pragma once
// The operation log of the waiters: one row of Logusuarios per operation
// worth keeping (a cash-machine withdrawal, among others).

#include "platform/currency.h"

#include <QString>
#include <cstdint>

namespace vq::db {
class Database;
}

namespace vq {

// Operation codes of the log.
namespace operacion_log {
    constexpr int32_t RetiradaEfectivo = 7; // "Retirada Efectivo Cajón Autocobro"
}

struct LineaLogUsuario {
    int32_t operacion = 0;
    int32_t camarero = 0;
    double ticket = 0;
    QString referencia;
    QString descripcion;
    int32_t cantidad = 0;
    Currency pvp;
    double modificado = 0;
    double total = 0;
};

// Appends the row with the date and time of the moment, on the given
// connection (inside the caller's transaction when it holds one). Throws
// VqError when it cannot be written.
void registra_log_usuario(db::Database& bd, const LineaLogUsuario& linea);

} // namespace vq
