#pragma once
// The sales journals of the closing window, on receipt printer 1 through the
// closing printout frame (cashclosing/marcoimpresioncierre.h): by article
// (and its Z variant, which no button runs), by family and by waiter; and the
// ticket dump, which reprints every ticket row of the closing list through
// the ticket print format of receipt printer 1.
//
// Every journal reads the period the window shows, on every route: the open
// period of the till (not invoiced, not parked, this till) or the stored
// closing N (every ticket stamped N). The Z variant reads the till's open
// period with its parked tickets, whatever the window shows. Each ticket line
// of the period counts once; amounts are summed exactly. Each returns true
// when the printer took the whole journal; failures have been told to the
// user ("Error de impresora. ..." for a failed read or write).

#include "cashclosing/marcoimpresioncierre.h"
#include "printing/documentospapel.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace vq::caja {

// What the window hands a journal besides the snapshot of its labels.
struct PeriodoDiario {
    int32_t caja = 0; // CajaActual
    int32_t cierre_consultado = -1; // CierreConsultado: < 0 the open period
    bool sin_aplazados = false; // chkAplazados ticked (waiters journal)
    // pbListados: the percent read while the rows are handled; -1 hides it.
    std::function<void(int)> progreso;
};

bool imprime_diario_ventas(const ImagenCierre& imagen, const PeriodoDiario& periodo);
bool imprime_diario_ventas_z(const ImagenCierre& imagen, const PeriodoDiario& periodo);
bool imprime_ventas_familias(const ImagenCierre& imagen, const PeriodoDiario& periodo);
bool imprime_ventas_camareros(const ImagenCierre& imagen, const PeriodoDiario& periodo);

// Units as the journals print them: the sum shown with the quantity decimals,
// then the nearest whole number, halves to the even one (2,5 gives 2).
int64_t unidades_diario(double suma);

// The document layout printer (printing/documentospapel.h).
using impresion::ImpresionDocumentoFormato;
using impresion::imprime_documento_formato;
using impresion::instala_impresion_documento_formato;

// The ticket dump: every "Ticket de Venta" row of the list, in list order,
// with the format of "FormatoImpresora1" when it names a ticket format, else
// the lowest-coded one; the paper is cut after the first and the last ticket
// row only. Nothing printed when there is no ticket format or no ticket row.
// A failure shows the error box and skips the remaining tickets.
void imprime_volcado_tickets(const ImagenCierre& imagen);

} // namespace vq::caja
