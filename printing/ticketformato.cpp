/*
 * Both functions are thin entries into imprime_paso_formato: they hand their arguments over in the
 * same order, differ in the engine value at the end, and return its result unchanged.
 */
#include "printing/ticketformato.h"

#include "printing/pasoformato.h"

namespace vq::impresion {

bool imprime_ticket_formato(int32_t CodigoFormato, int32_t NumeroDocumento, bool SoloPie, bool ImpresoraPropia,
    bool SinCorte, bool OpcionCabecera, bool ComandaBarra, int NumeroImpresora, bool MarcarImpreso, bool ImprimirTodo)
{
    return imprime_paso_formato(CodigoFormato, NumeroDocumento, SoloPie, ImpresoraPropia, SinCorte, OpcionCabecera,
        ComandaBarra, NumeroImpresora, MarcarImpreso, ImprimirTodo, MotorImpresion::Ticket);
}

bool imprime_documento_papel(
    int32_t formato, int32_t numero, bool solo_pie, bool segunda_impresora, bool sin_corte, bool cabecera)
{
    // The printer in use and every key of it by the second-printer flag.
    const int n = segunda_impresora ? 2 : 1;
    // The flag also fills the ImpresoraPropia slot: true gives printer 2, false printer 1, with
    // marking on and ImprimirTodo off.
    return imprime_paso_formato(formato, numero, solo_pie, segunda_impresora, sin_corte, cabecera, false, n, true,
        false, MotorImpresion::Documento);
}

} // namespace vq::impresion
