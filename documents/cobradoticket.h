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
#include "documents/ventafactura.h"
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
// than what they hold of it; what an invoice of several tickets still owes
// is shared out once among them, in number order, each owing up to what the
// invoice holds of it (a whole ticket's total, or the lines of it an invoice
// by article holds) and the last the rest, a refund none of it, so its
// tickets together owe what it does), and what its own articles charge
// (those no invoice by article holds) is owed as its charge left it.
struct VentaTicket {
    Currency cobrado;
    Currency pendiente;
};
// Each invoice's debt and its share among its tickets, worked out once for
// every ticket read: a reader of many tickets (the closing, a listing) keeps
// one, so that a ticket of an invoice costs the same whatever the number of
// the invoice's tickets. It also keeps which invoices the headings of their
// lines name each ticket on (tickets invoiced by an earlier version, without
// marks), read once over every invoice when such a ticket is first asked.
struct RepartoFacturas {
    struct Deuda {
        // The invoice's amounts cannot be taken into the main currency.
        bool sin_conversion = false;
        // What it still owes ("Pendiente Cobro").
        Currency debe;
        // What each of its tickets owes of it; empty when one ticket owes all.
        std::map<int32_t, Currency> partes;
    };
    std::map<int32_t, Deuda> facturas;
    TicketsEnEncabezados encabezados;
};
VentaTicket venta_ticket(db::Database& base, int32_t ticket, Currency total, const CobroGuardado& cobro,
    RepartoFacturas* reparto = nullptr);

// While one stands (in the scope of a listing, say), venta_ticket called
// without a reparto of its own shares this one: every row's figures read
// each invoice once. Nothing it kept outlives it.
class RepartoEnCurso {
public:
    RepartoEnCurso();
    ~RepartoEnCurso();
    RepartoEnCurso(const RepartoEnCurso&) = delete;
    RepartoEnCurso& operator=(const RepartoEnCurso&) = delete;

private:
    RepartoFacturas m_reparto;
    RepartoFacturas* m_anterior;
};

// While one stands, venta_ticket shares no RepartoEnCurso: a reader that
// lets other work run in its midst (a listing showing its progress, while
// another window writes or reads a ticket's figures) reads that work's
// figures afresh.
class RepartoEnPausa {
public:
    RepartoEnPausa();
    ~RepartoEnPausa();
    RepartoEnPausa(const RepartoEnPausa&) = delete;
    RepartoEnPausa& operator=(const RepartoEnPausa&) = delete;

private:
    RepartoFacturas* m_anterior;
};

} // namespace vq::documentos
