#pragma once
// The document layout printer: one stored document through a print format,
// on a Windows printer or a receipt printer. The layout engine installs
// itself here; the point of sale and the cash closing call it.

#include <cstdint>
#include <functional>

namespace vq::impresion {

// Flags as the layout engine takes them (0 or -1): skip the header section,
// second receipt printer, no paper cut, header flag. False when the document
// was not printed.
using ImpresionDocumentoFormato = std::function<bool(
    int32_t formato, int32_t numero, int salta_cabecera, int segunda_impresora, int sin_corte, int cabecera)>;
void instala_impresion_documento_formato(ImpresionDocumentoFormato impresion);
// VqError while no layout engine is installed.
bool imprime_documento_formato(
    int32_t formato, int32_t numero, int salta_cabecera, int segunda_impresora, int sin_corte, int cabecera);

} // namespace vq::impresion
