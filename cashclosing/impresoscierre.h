#pragma once
// The closing printouts on receipt printer 1, each through the closing
// printout frame (cashclosing/marcoimpresioncierre.h) and each reading only
// the snapshot of the closing view it is given:
// - the closing ticket, X (interim) or Z (the closing just stored), in full
//   or as a summary; on the printer route with the tax breakdown of its
//   tickets;
// - the daily and complete summaries;
// - the cash journal.
// Each returns true when the printer took the whole printout; failures have
// been told to the user.

#include "cashclosing/marcoimpresioncierre.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace vq::caja {

// The closing ticket. letra "X" prints no closing number; any other letter
// prints "Numero de Cierre :" with numero_cierre, which is the number of the
// closing that storing reported stored: without it nothing is printed.
// pausa_ms is the wait before each movement line on the spooler, file and
// serial routes.
bool imprime_ticket_cierre(const ImagenCierre& imagen, bool resumen, const QString& letra,
    std::optional<int32_t> numero_cierre = std::nullopt, int pausa_ms = 100);

// The daily summary (resumen true, completo false) and the complete summary
// (both true).
bool imprime_resumen_cierre(const ImagenCierre& imagen, bool resumen, bool completo);

// The cash journal: one line per ticket row, then the ticket sums; with both
// flags true the sums of the complete summary.
bool imprime_diario_caja(const ImagenCierre& imagen, bool resumen, bool completo);

// The kind text of a list row in the closing ticket (ancho: the 12-character
// set of the spooler, file and serial routes) and its number column on the
// printer route.
QString texto_tipo_ticket_cierre(const FilaCierre& fila, bool ancho);
int columna_numero_ticket_cierre(const FilaCierre& fila);

} // namespace vq::caja
