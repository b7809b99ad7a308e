#pragma once
// The figures of a tax-included ticket: line amounts, the ticket discount,
// the tip, the total and its split into taxable base and tax per rate. The
// ticket screen, the stored ticket's totals, its receipt and the closing all
// come from this one reckoning, so what is charged is what is stored,
// printed and closed.
//
// Each figure is rounded once, halves away from zero, from exact products
// and quotients: a line's amount is quantity × price less its discount; the
// ticket's amount is the sum of the shown line amounts, less the ticket
// discount (a percentage of that sum), plus the tip (a percentage of what
// is left). Per rate, the rate's share of that amount is the sum of its
// lines (with the discount spread over the rates in proportion, the shares
// still adding up to the amount), its base is the share with the tax taken
// out, and its tax is the share less the base: bases and taxes always add up
// to the amount.

#include "documents/totales.h"
#include "platform/currency.h"

#include <vector>

namespace vq::documentos {

// One line as the screen reads it back from its cells (an empty cell is 0).
struct LineaTicketPantalla {
    double cantidad = 0;
    Currency precio; // tax included
    double descuento = 0; // percent
    double iva = 0; // percent
};

struct BaseTicketPantalla {
    double tipo = 0;
    Currency base; // rounded to the main currency
    Currency cuota; // the rate's share less its base
};

// The figures of one tax-included ticket, each rounded to the currency's
// decimals.
struct CifrasTicket {
    std::vector<Currency> importes; // per line, net of its discount
    Currency bruto; // sum of quantity × price, exact to 4 decimals
    Currency dtoslin; // the shown gross less the sum of the line amounts
    Currency suma_lineas; // sum of the line amounts
    Currency dto_ticket; // ticket discount amount
    Currency neto; // sum of the line amounts less the ticket discount
    std::vector<BaseTicketPantalla> bases; // in order of first appearance, every rate
    Currency suma_bases;
    Currency suma_cuotas; // neto = suma_bases + suma_cuotas
};

// decimales: those of the ticket's currency (0 to 4).
CifrasTicket calcula_cifras_ticket(const std::vector<LineaTicketPantalla>& lineas, double por_descuento, int decimales);

// A percentage of an amount, rounded once to the decimals.
Currency porcentaje_redondeado(Currency importe, double por, int decimales);

struct TotalesTicketPantalla {
    std::vector<Currency> importes; // per line, net of its discount, rounded
    Currency bruto; // label 1, exact
    Currency dtoslin; // label 2: the shown gross less the line amounts
    Currency dto_ticket; // ticket discount amount, rounded
    Currency neto; // label 4: the line amounts less the ticket discount
    std::vector<BaseTicketPantalla> bases; // in order of first appearance, every rate
    Currency suma_bases; // label 5
    Currency suma_cuotas; // label 6
    Currency propina; // tip amount, rounded
    Currency total; // label 8: net + surcharge + tip, total decimals
};

// The figures of a ticket on screen. recargo is the surcharge total shown
// beside the taxes (the screen never computes one, so normally 0);
// decimales_total are those of the ticket total (formatea_valor kind 5).
// Every distinct rate gets its row and reaches the total.
TotalesTicketPantalla calcula_totales_ticket(const std::vector<LineaTicketPantalla>& lineas, double por_descuento,
    double por_propina, Currency recargo, const ReglasRedondeo& reglas, int decimales_total);

} // namespace vq::documentos
