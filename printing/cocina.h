#pragma once
// What a ticket still owes the kitchen: the quantity of each line already
// sent to the kitchen printers is kept in CantidadImpresa2 of its line, and
// Impreso2 says the line went out at least once.

#include <QList>
#include <cstdint>

namespace vq::impresion {

// True when some line of the ticket has a quantity not yet sent to the
// kitchen: the lines of articles routed to that printer code (field
// `impresora` of Articulos: 1 kitchen, 2 bar, 3 to 5 printers 3 to 5), or,
// with solo_combinados, every line whose article code holds a "+". Each line
// counts on its own (a line lowered below what was sent never hides another
// one that is new) and a printed quantity never written counts as 0.
bool hay_lineas_sin_imprimir(int32_t NumTicket, int CodigoImpresora, bool SoloCombinados);

// One line of a printed kitchen order and the quantity that went out.
struct LineaComandaImpresa {
    int32_t linea = 0;
    double cantidad = 0;
};
// Writes the kitchen marks of the lines of one printout, all of them or none
// (one transaction). Called only once the printer took the whole job.
void marca_lineas_impresas(int32_t NumTicket, const QList<LineaComandaImpresa>& lineas);

} // namespace vq::impresion
