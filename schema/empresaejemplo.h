#pragma once
// What the example company of a first start holds besides its company row and
// tax types, so that a new user can serve at once: the till of the seeded
// first shift, two waiters assigned to it, a dining room and a terrace with
// tables, four families of articles with prices at the bar, table and terrace
// levels, the receipt formats of tickets, bills and kitchen orders and of
// invoices and sales notes, and A4 page formats of invoices and sales notes.

#include <QString>

namespace vq::db {
class Database;
}

namespace vq::schema {

// The example print formats, by code, as the payment window and the printer
// settings list them ("1 - Ticket"...).
inline constexpr int kFormatoTicketEjemplo = 1;
inline constexpr int kFormatoComprobanteEjemplo = 2;
inline constexpr int kFormatoComandaEjemplo = 3;
// The receipt formats of the sales invoices and notes the editor prints.
inline constexpr int kFormatoFacturaEjemplo = 4;
inline constexpr int kFormatoNotaVentaEjemplo = 5;
// The same documents on an A4 sheet (a page format).
inline constexpr int kFormatoFacturaA4Ejemplo = 6;
inline constexpr int kFormatoNotaVentaA4Ejemplo = 7;

// Writes the example rows into a company file at the newest layout, in one
// transaction. Only the first start's company gets them.
void rellena_empresa_ejemplo(db::Database& base);

// The A4 invoice and note of a company an earlier first start made printed
// two tax slots: their foot, when it is still the one written then, gets a
// row for every slot, as a first start writes it now. A format whose foot
// was changed is left as it is. One transaction.
void completa_huecos_iva_formatos_ejemplo(db::Database& base);

// The receipt and A4 invoices and notes of a company an earlier first start
// made printed no equivalence surcharge: their foot, when it is still the one
// written then, gets the surcharge (its amount on the receipt, its rate and
// amount per tax slot on the page), as a first start writes it now. A format
// whose foot was changed is left as it is. One transaction.
void completa_recargo_formatos_ejemplo(db::Database& base);

// The example receipts, invoices and notes of a company an earlier first
// start made printed no discount row, so the lines of a discounted document
// did not lead to its base or total: their foot, when it is still the one
// written then, gets the row (the percentage and the amount taken off), as a
// first start writes it now; the receipt and the bill, also the tip and the
// total charged (as does one the last first start wrote with the discount
// row); the invoices and notes, also the rows of their expenses and
// carriage, which their total adds after the taxes. A format
// whose foot was changed is left as it is. One transaction.
void completa_descuento_formatos_ejemplo(db::Database& base);

// The example bill of a company an earlier first start made said "Pendiente
// de cobro" whatever the ticket owed: its foot, when it is still the one
// written then, says what the ticket owes ("Estado Cobro"), as a first start
// writes it now. A foot that was changed is left as it is. One transaction.
void completa_estado_cobro_formatos_ejemplo(db::Database& base);

} // namespace vq::schema
