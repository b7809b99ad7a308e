/*
 * Keeps one installed print function in the application context and passes document print calls on
 * to it, so callers need no link to the layout engine.
 */
#include "printing/documentoformato.h"

#include "platform/context.h"
#include "platform/error.h"

#include <QString>

namespace vq::impresion {

namespace {
    struct ImpresionDocumentos {
        ImpresionDocumentoFormato impresion;
    };
} // namespace

void instala_impresion_documento_formato(ImpresionDocumentoFormato impresion)
{
    // A later install replaces the earlier function; an empty one makes the print call throw.
    context().part<ImpresionDocumentos>().impresion = std::move(impresion);
}

bool imprime_documento_formato(
    int32_t formato, int32_t numero, int salta_cabecera, int segunda_impresora, int sin_corte, int cabecera)
{
    const auto& f = context().part<ImpresionDocumentos>().impresion;
    if (!f)
        throw VqError(err::Generic, QStringLiteral("La impresión de documentos por formato no está disponible"));
    return f(formato, numero, salta_cabecera, segunda_impresora, sin_corte, cabecera);
}

} // namespace vq::impresion
