#pragma once
// The ticket screen's figures from the totals engine: line amounts, the tax
// breakdown by rate, the ticket discount, the tip and the total, as the
// screen shows them. Prices are tax included, so each base is the line's
// amount with its tax taken out; figures carried from one step to the next
// are the rounded ones the screen shows (halves away from zero), except the
// gross and line-discount sums, which are carried exact.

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
    Currency cuota; // rounded to the main currency
};

struct TotalesTicketPantalla {
    std::vector<Currency> importes; // per line, net of its discount, rounded
    Currency bruto; // label 1, exact
    Currency dtoslin; // label 2, exact
    Currency dto_ticket; // ticket discount amount, rounded
    Currency neto; // label 4: gross less line discounts less ticket discount
    std::vector<BaseTicketPantalla> bases; // in order of first appearance, every rate
    Currency suma_bases; // label 5
    Currency suma_cuotas; // label 6
    Currency propina; // tip amount, rounded
    Currency total; // label 8: bases + taxes + surcharge + tip, total decimals
};

// The figures of a ticket on screen. recargo is the surcharge total shown
// beside the taxes (the screen never computes one, so normally 0);
// decimales_total are those of the ticket total (formatea_valor kind 5).
// Every distinct rate gets its row and reaches the total.
TotalesTicketPantalla calcula_totales_ticket(const std::vector<LineaTicketPantalla>& lineas, double por_descuento,
    double por_propina, Currency recargo, const ReglasRedondeo& reglas, int decimales_total);

} // namespace vq::documentos
