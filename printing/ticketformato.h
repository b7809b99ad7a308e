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
    bool SinCorte, bool OpcionCabecera, bool ComandaBarra, int NumeroImpresora, bool MarcarImpreso, bool ImprimirTodo);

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

// The header block of a document through its format, on every page the
// document engine begins and at each page break of this engine (format,
// document, second printer, number and date only). Installable (tests); by
// default imprime_cabecera_documento. True when the printer took every byte.
using CabeceraFormato = std::function<bool(int32_t, int32_t, bool, bool)>;
void instala_cabecera_formato(CabeceraFormato cabecera);
bool imprime_cabecera_formato(int32_t formato, int32_t numero, bool segunda_impresora, bool indicador);

// The header block engine. A page format: the header picture at its own
// size, then each header item at its place in its font, style and colour
// (lines and boxes drawn, a memo column of the header in lines of
// "ImprimirCaracteresLinea" characters), on the page the caller began. A
// receipt format: the items composed into lines and sent to receipt printer
// 1, or 2 with segunda_impresora, by its own keys and connection; with
// solo_numero_fecha an empty line, "Numero: …  Fecha: …" and an empty line
// go in place of the header's lines. The picture of a receipt format goes
// only to a printer driven through Windows. True when the printer took
// every byte (nothing to print counts as taken).
bool imprime_cabecera_documento(int32_t formato, int32_t numero, bool segunda_impresora, bool solo_numero_fecha);

} // namespace vq::impresion
