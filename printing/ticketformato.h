#pragma once
// The point-of-sale print engine: one stored document through one print
// format on one of the five POS printers (receipts, bills, kitchen and bar
// orders, reprints and printer tests).

#include <QString>
#include <cstdint>
#include <functional>

namespace vq::impresion {

// Prints document NumeroDocumento through format CodigoFormato on printer
// NumeroImpresora (1 to 5). True when the printer took the whole job. The
// kitchen marks of the printed lines are written, all in one transaction,
// only then; a failed print leaves them as they were. A call made while
// another printout runs is refused (false, nothing printed).
bool imprime_ticket_formato(int32_t CodigoFormato, int32_t NumeroDocumento, bool SoloPie, bool ImpresoraPropia,
    bool SinCorte, bool OpcionCabecera, bool ComandaBarra, int NumeroImpresora, bool MarcarImpreso,
    bool ImprimirTodo);

// The document engine: document `numero` through format `formato`, on a page
// of the Windows printer or line by line on receipt printer 1 (2 with
// segunda_impresora, whose kitchen marks it writes in one transaction once
// the printer took the whole job). solo_pie prints the footer alone;
// sin_corte leaves the paper uncut; cabecera goes to the first page's
// header. False, nothing printed, for a format or document that is not
// stored, a receipt printer that is not there, or while another printout
// runs; false too when the printer did not take the whole job.
bool imprime_documento_papel(
    int32_t formato, int32_t numero, bool solo_pie, bool segunda_impresora, bool sin_corte, bool cabecera);

// The header section of a receipt format sent to printer n, with the number
// and date preamble when OpcionCabecera. False when the printer did not take
// every byte.
bool imprime_cabecera_ticket(
    int32_t CodigoFormato, int32_t NumeroDocumento, int NumeroImpresora, bool OpcionCabecera, bool ImpresoraPropia);

// The header block printed again at the top of each new page of a format
// laid out on a page (format, document, second printer, flag). Installable
// for the paper engine; by default the format's header items as this engine
// prints them on a page.
void instala_cabecera_formato(std::function<void(int32_t, int32_t, bool, bool)> cabecera);
void imprime_cabecera_formato(int32_t formato, int32_t numero, bool segunda_impresora, bool indicador);

} // namespace vq::impresion
