#pragma once
// What a stored ticket collected and what of its sale is still owed, read
// from how it was charged: its method and payment rows, as the cash closing
// reads them (documents/cobroticket.h), never from the tendered box alone.
// Every figure named for what tickets collected (a customer's "Importe
// Cobrado Tickets" and figures tabs, a ticket's "Total Cobrado" and
// "Pendiente Cobro", the till's statistics and history) reads it here.

#include "documents/cobroticket.h"
#include "documents/documentos.h"
#include "documents/totales.h"
#include "platform/currency.h"

#include <QString>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace vq::db {
class Cursor;
class Database;
} // namespace vq::db

namespace vq::documentos {

// The columns of a ticket header (over the alias given) that its collected
// amount needs, in the order lee_cobro_guardado reads them.
QString columnas_cobro_ticket(const QString& alias = QStringLiteral("M"));
inline constexpr int kColumnasCobroTicket = 10;

// A ticket's stored charge: whether it is still parked, and its payment
// with every handed amount brought into the main currency as a movement
// amount (its own currency's decimals, converted once).
struct CobroGuardado {
    bool aplazado = false;
    PagoTicketCierre pago;
};
// Read from the columns of columnas_cobro_ticket, the first at primera.
CobroGuardado lee_cobro_guardado(const db::Cursor& rs, int primera, const ReglasRedondeo& reglas);

// What the stored charge took of a ticket that charged cobrado (in the main
// currency): tomado_cobro_ticket.
Currency cobrado_ticket(const CobroGuardado& cobro, Currency cobrado);

// A customer's tickets, over the header alias M of f, leave out those still
// parked (open tables): a table is the customer's sale once it is charged,
// as the cash closing counts it only then. Appends the condition and its
// value to f.
void sin_tickets_aplazados(FiltroDocumentos& f);

// A stored ticket's sale: what of it was collected and what is still owed,
// in the main currency, the two adding up to its total. While no invoice
// holds the sale, what its charge took and the rest (an open table owes all
// of it). Once invoices hold it (facturas_de_venta_ticket), its debt lives
// there: what of it they hold is owed as their receipts still are (no more
// than what they hold of it; what an invoice of several whole tickets still
// owes is shared out once among them, in number order, each owing up to its
// total and the last the rest, so its tickets together owe what it does),
// and what its own articles charge (those no invoice by article holds) is
// owed as its charge left it.
struct VentaTicket {
    Currency cobrado;
    Currency pendiente;
};
// The tickets each invoice of several holds, with their totals, as read
// for the share of its debt: a reader of many tickets (the closing) keeps
// one so each invoice's tickets are read once.
struct RepartoFacturas {
    std::map<int32_t, std::vector<std::pair<int32_t, Currency>>> tickets;
};
VentaTicket venta_ticket(db::Database& base, int32_t ticket, Currency total, const CobroGuardado& cobro,
    RepartoFacturas* reparto = nullptr);

} // namespace vq::documentos
