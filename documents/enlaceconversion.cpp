#include "documents/enlaceconversion.h"

#include "platform/context.h"
#include "platform/error.h"

namespace vq::documentos {

namespace {
    struct EnlaceConversion {
        ConvierteDocumento convierte;
    };
    ConvierteDocumento& convierte_instalado() { return context().part<EnlaceConversion>().convierte; }
} // namespace

void instala_convierte_documento(ConvierteDocumento convierte) { convierte_instalado() = std::move(convierte); }

bool hay_convierte_documento() { return bool(convierte_instalado()); }

void convierte_documento_instalado(
    const QString& tipo_origen, int32_t numero_origen, const QString& tipo_destino, int32_t numero_destino, int opcion)
{
    const ConvierteDocumento& c = convierte_instalado();
    if (!c)
        throw VqError(err::Generic, QStringLiteral("La conversión de documentos no está disponible."));
    c(tipo_origen, numero_origen, tipo_destino, numero_destino, opcion);
}

} // namespace vq::documentos
