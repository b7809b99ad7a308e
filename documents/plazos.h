#pragma once
// The instalments in which a party pays a document: the payment method's
// instalments ([Formas de Pago]: "Numero Pagos", "Dias Pago i", "Porcentaje
// Pago i"), each due that many days after the document date and moved onto
// the party's payment days of the month, each amount the instalment's share
// of the total. The last instalment takes what the rounding of the others (or
// percentages that do not add up to 100) leaves over, so the amounts always
// add up to the total exactly.
//
// Every document that makes receipts or payments (invoices and notes, the
// documents a conversion or an invoicing run makes, purchase documents) takes
// its schedule from here.

#include "platform/currency.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace vq::documentos {

// One instalment of a payment method: days after the document date and its
// share of the total in percent.
struct TramoPago {
    int dias = 0;
    double porcentaje = 0;
};

// The payment days of the month of a customer or supplier (Dia Pago 1 and
// Dia Pago 2); 0 is no day.
struct DiasPago {
    int dia1 = 0;
    int dia2 = 0;
};

// One due date with its amount.
struct Plazo {
    QDate vencimiento;
    Currency importe;
};

// The instalments of the payment method with that code, in order; nothing
// when no payment method has it. A method with "Numero Pagos" 0 has none. A
// Null number of days or share counts as 0. A database failure, or a count of
// instalments the table has no columns for, throws VqError.
std::optional<std::vector<TramoPago>> lee_tramos_forma_pago(int32_t forma_pago);

// The payment days of the row with that Codigo in a party table ("Clientes",
// "Proveedores"); nothing when the row is not there. The table name is checked
// against the file's own tables (VqError otherwise).
std::optional<DiasPago> lee_dias_pago(const QString& tabla, int32_t codigo);

// The schedule of a total over the instalments, in their order. Each due date
// is the document date plus the instalment's days, moved by ajusta_dias_pago
// when the party has a payment day (a day the month lacks becomes its 28th).
// An invalid date counts as the zero date, 30-12-1899. The total is taken
// rounded to the decimals of its currency; each amount is total x share / 100
// rounded to those decimals, halves away from zero, as the amount is shown;
// the last one takes the difference to the total (negative when the shares add
// up to more than 100). No instalments, no plazos.
std::vector<Plazo> reparte_plazos(
    const std::vector<TramoPago>& tramos, QDate fecha, const DiasPago& dias, Currency total, int decimales);

// The schedule of a document: the instalments of its payment method (none
// when the code has no row) spread by reparte_plazos.
std::vector<Plazo> calcula_plazos(int32_t forma_pago, QDate fecha, const DiasPago& dias, Currency total, int decimales);

} // namespace vq::documentos
