/*
 * Keeps the installed conversion and the two hooks of a source check in one part of the context.
 * ComprobacionOrigen sets the hooks for its lifetime, and comprueba_origen_conversion takes them
 * out, so they serve one conversion, while the installed entry stays for later calls.
 */
#include "documents/enlaceconversion.h"

#include "platform/context.h"
#include "platform/error.h"

#include <utility>

namespace vq::documentos {

namespace {
    struct EnlaceConversion {
        ConvierteDocumento convierte;
        CompruebaOrigen comprueba;
        CompruebaOrigen tras_marcar;
    };
    ConvierteDocumento& convierte_instalado() { return context().part<EnlaceConversion>().convierte; }
} // namespace

void instala_convierte_documento(ConvierteDocumento convierte) { convierte_instalado() = std::move(convierte); }

bool hay_convierte_documento() { return bool(convierte_instalado()); }

void convierte_documento_instalado(
    const QString& tipo_origen, int32_t numero_origen, const QString& tipo_destino, int32_t numero_destino, int opcion)
{
    const ConvierteDocumento& c = convierte_instalado();
    // Calling an empty std::function would throw std::bad_function_call, which is no VqError.
    if (!c)
        throw VqError(err::Generic, QStringLiteral("La conversión de documentos no está disponible."));
    c(tipo_origen, numero_origen, tipo_destino, numero_destino, opcion);
}

// The hooks found are kept and put back at the end, so nested guards must end in reverse order of
// creation.
ComprobacionOrigen::ComprobacionOrigen(CompruebaOrigen comprueba, CompruebaOrigen tras_marcar)
    : m_anterior(std::exchange(context().part<EnlaceConversion>().comprueba, std::move(comprueba)))
    , m_anterior_tras_marcar(std::exchange(context().part<EnlaceConversion>().tras_marcar, std::move(tras_marcar)))
{
}

ComprobacionOrigen::~ComprobacionOrigen()
{
    EnlaceConversion& e = context().part<EnlaceConversion>();
    e.comprueba = std::move(m_anterior);
    e.tras_marcar = std::move(m_anterior_tras_marcar);
}

CompruebaOrigen comprueba_origen_conversion(db::Database& base)
{
    // Once: a conversion the checked one leads to is not the shown document's.
    EnlaceConversion& e = context().part<EnlaceConversion>();
    // Both slots are emptied before the check runs: if it throws, neither hook is left for a later
    // conversion.
    CompruebaOrigen tras_marcar = std::exchange(e.tras_marcar, {});
    if (const CompruebaOrigen c = std::exchange(e.comprueba, {}))
        c(base);
    return tras_marcar;
}

} // namespace vq::documentos
