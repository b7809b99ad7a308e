#pragma once
// How a charged ticket's payment divides into rows: one per method it used,
// each with the amount it took and its class (cash, card, owed). The cash
// closing adds its figures up from these rows, and a sale the till stores as
// an invoice collects the same rows as the invoice's receipts, so that what
// the closing counts and what the invoice shows collected never differ.
//
// Pure: no database, no global slots.

#include "platform/currency.h"

#include <QString>
#include <array>
#include <cstddef>
#include <utility>

namespace vq::documentos {

// How a ticket's payment enters the closing: one row per method it used, in
// the order the closing lists them, each with the amount it took in the main
// currency and its class. A method named exactly "Efectivo" is cash; a ticket
// paid with "Pendiente" (or "Facturado") alone is pending, and its row is the
// total it owes; any other method is card. Every figure the closing adds up
// for a ticket (cash, card, pending, parked) is the sum of these rows, so
// that a row and the sums beside it never differ.
struct PagoTicketCierre {
    bool cuenta = false; // handed amounts taken as they stand (on account)
    QString forma; // [Forma de Pago]
    QString forma1, forma2, forma3; // [FormaPago1] to [FormaPago3]
    Currency entrega, entrega2, entrega3; // handed, in the main currency
};
enum class ClaseCobroCierre { Efectivo, Tarjeta, Pendiente };
struct FilaCobroCierre {
    QString forma; // as the row shows it ("Facturado" alone shows "Pendiente")
    Currency importe;
    ClaseCobroCierre clase = ClaseCobroCierre::Tarjeta;
};
// The one to three rows of a ticket, kept in place: the closing makes a set
// for every ticket it counts.
class FilasCobroCierre {
public:
    void push_back(FilaCobroCierre f) { m_filas.at(m_n++) = std::move(f); }
    size_t size() const { return m_n; }
    bool empty() const { return m_n == 0; }
    const FilaCobroCierre& operator[](size_t i) const { return m_filas[i]; }
    FilaCobroCierre& operator[](size_t i) { return m_filas[i]; }
    const FilaCobroCierre* begin() const { return m_filas.data(); }
    const FilaCobroCierre* end() const { return m_filas.data() + m_n; }

private:
    std::array<FilaCobroCierre, 3> m_filas;
    size_t m_n = 0;
};
struct CobroTicketCierre {
    FilasCobroCierre filas; // one to three
    bool pendiente = false; // paid with "Pendiente" alone (a third method may follow)
    bool partes = false; // a second method: the first row is that of [FormaPago1]
    Currency suma(ClaseCobroCierre clase) const;
    int cuenta(ClaseCobroCierre clase) const;
    Currency suma() const; // every row
    // What the pending rows name, brought toward nothing to what the sale
    // still owes (debe, from the first pending row on): a sale whose debt
    // went to its invoices owes what their receipts still do. Rows that owe
    // less than nothing (a refund) are raised, never above nothing; others
    // lowered, never below.
    void limita_pendiente(Currency debe);
};
// cobrado: what the ticket charged, tip included; total: without the tip
// (both as cobrado_ticket_principal gives them).
CobroTicketCierre cobro_ticket_cierre(const PagoTicketCierre& pago, Currency cobrado, Currency total);

// What a ticket's charge took, in the main currency: the sum of its cash and
// card rows (cobro_ticket_cierre, each no more than what it charged; on
// account, what was handed). What it left pending took nothing, whatever
// the tendered box said, and a parked ticket (an open table) took nothing
// until it is charged. cobrado: what the ticket charged, as the caller
// counts it (the till with the tip, a customer's figures without it).
Currency tomado_cobro_ticket(const PagoTicketCierre& pago, bool aplazado, Currency cobrado);

} // namespace vq::documentos
