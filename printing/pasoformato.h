#pragma once
// The one layout pass of the print formats, internal to printing/: a stored
// document through a page format (rows, page breaks, delivery-note groups,
// footer band) or a receipt format (detail lines, footer lines, control
// codes), for the point-of-sale receipt engine and the document engine
// alike. One printout at a time for both.

#include <cstdint>

namespace vq::impresion {

// Which engine asks: they share the pass and differ where their rules do
// (printer keys, receipt placement, receipt values, kitchen filter and
// marks, the header block, an unknown document or receipt printer).
enum class MotorImpresion { Ticket, Documento };

// The pass under the shared guard, printer n (1 to 5), with the receipt
// engine's arguments (see imprime_ticket_formato); the document engine
// passes its second-printer flag as ImpresoraPropia and n 1 or 2.
bool imprime_paso_formato(int32_t CodigoFormato, int32_t NumeroDocumento, bool SoloPie, bool ImpresoraPropia,
    bool SinCorte, bool OpcionCabecera, bool ComandaBarra, int NumeroImpresora, bool MarcarImpreso, bool ImprimirTodo,
    MotorImpresion motor);

} // namespace vq::impresion
