#pragma once
// The money a cash machine takes in or pays out outside a sale, booked as
// rows of Ingresos and Gastos of the open company so that the cash closing
// counts it. Shared by the drivers of the cash machines.

#include "platform/currency.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace vq::dispositivos {

// One row of the operation log, written with the movement it records.
struct LineaLogUsuario {
    int32_t operacion = 0;
    int32_t camarero = 0;
    int32_t ticket = 0;
    QString referencia;
    QString descripcion;
    int32_t cantidad = 0;
    Currency pvp;
    Currency modificado;
    Currency total;
};

// Whole cents as exact money; beyond what money holds it raises
// "Desbordamiento" (a figure a machine sends goes through cifra_de_maquina
// first).
Currency centimos_a_moneda(int64_t centimos);

// A machine's figure is taken when it fits the payment window's boxes:
// at most this many cents, either way.
constexpr int64_t kMaximoCentimosMaquina = 99'999'999'999'999;

// Whole cents a cash machine sent, as money the ticket can hold: a number
// of at most kMaximoCentimosMaquina cents, not negative unless it may be.
// Otherwise none, and the cashier is told in the till's own words, with
// what the figure was (que: "el importe cobrado que ha enviado el CashDro").
std::optional<Currency> cifra_de_maquina(const QString& texto, const QString& que, bool negativa_posible = false);
std::optional<Currency> cifra_de_maquina(int64_t centimos, const QString& que, bool negativa_posible = false);

// "Tickets"/"UltimaCaja": the till of the terminal.
int32_t caja_terminal();
// "OpcionesTPV"/"chkCrearIngresoCajon" is "1" (a pay-in is booked too).
bool crea_ingreso_cajon();

// Adds an Ingresos row (next number, today, the amount, the till, the cause)
// and, for a Gastos row, the log line when one is given; each call is one
// transaction. A row that cannot be written is told to the user with the
// amount moved, and false comes back. A row whose commit lost the server is
// asked of it (now, or when it answers again): stored, that is told; not
// stored, it is written then, once; false while it is not known.
bool anota_ingreso_cajon(Currency importe, int32_t caja, const QString& causante);
bool anota_gasto_cajon(
    Currency importe, int32_t caja, const QString& causante, const std::optional<LineaLogUsuario>& log = {});

// The log line of a withdrawal from a cash machine.
LineaLogUsuario linea_retirada_cajon(int32_t camarero, const QString& concepto, Currency importe);

} // namespace vq::dispositivos
