#pragma once
// A stored ticket as an invoice of its customer's tickets carries it: its
// lines at their prices net of tax, and per rate what takes the copies to
// the ticket's own share of that rate (its discount, a conversion's
// rounding). One block a ticket, or one invoice an article; a ticket that
// invoices by article hold in part (documents/ventafactura
// articulos_en_facturas) gives only the articles they do not hold.

#include "platform/currency.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <map>
#include <vector>

namespace vq::db {
class Database;
}

namespace vq::documentos {

// A line of an invoice of tickets as it is written: a copy of a ticket line
// at its price net of tax, or what takes one rate of the ticket to its own
// share of it.
struct LineaFacturaTicket {
    QVariant articulo; // Null on an adjustment
    QVariant descripcion, coste, cantidad, descuento, iva, re;
    double precio = 0; // net of tax, in the main currency
    int64_t clave = 0; // the rate in ten-thousandths of a percent
    Currency importe; // the line's amount with its tax, as the invoice reckons it
    QString de_articulo; // on an adjustment: the article whose share it is, when it is one article's
};

struct BloqueTicket {
    int32_t numero = 0;
    bool existe = false;
    QVariant fecha;
    std::vector<LineaFacturaTicket> lineas;
    std::vector<LineaFacturaTicket> ajustes; // one per rate that needs it
    // The articles an invoice by article already holds, each with it; their
    // lines and shares are left out of the block.
    std::map<QString, int32_t> facturados;
};

int64_t clave_tipo(double iva);

// The blocks of the tickets with those numbers, in the order given, from
// the header and lines tables named; a ticket an invoice by article holds
// in part gives only the articles no invoice holds, each at its share.
std::vector<BloqueTicket> bloques_tickets(
    const QString& cabecera, const QString& lineas, const std::vector<int32_t>& numeros);

// A block's lines by article: each adjustment of a rate spread over the
// articles of that rate in proportion to their amounts, rounded to the
// decimals, so the articles together charge what the block does.
std::map<QString, std::vector<LineaFacturaTicket>> lineas_por_articulo(const BloqueTicket& b, int decimales);

// What the block charges: its lines and adjustments.
Currency importe_bloque(const BloqueTicket& b);

// A customer's tickets that invoices by article hold in part (still
// "Pendiente", naming one of those invoices), each with what the articles
// no invoice holds still charge; a ticket of which nothing is left out.
std::map<int32_t, Currency> tickets_en_parte(db::Database& base, int32_t cliente);
// The same of one stored ticket: what its articles no invoice holds still
// charge; 0 for a ticket no invoice by article holds in part (a sale of its
// own, or one whose sale is wholly invoiced).
Currency resto_ticket_en_parte(db::Database& base, int32_t ticket);

} // namespace vq::documentos
