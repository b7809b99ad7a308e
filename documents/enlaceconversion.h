#pragma once
// The document conversion as the editors reach it: the conversion installs
// its entry, and until it does the commands that need it stay disabled.

#include <QString>
#include <cstdint>
#include <functional>

namespace vq::documentos {

// Builds a document of the target kind and number from the stored source
// document; opcion as the conversion takes it. A failure is a VqError.
using ConvierteDocumento = std::function<void(const QString& tipo_origen, int32_t numero_origen,
    const QString& tipo_destino, int32_t numero_destino, int opcion)>;

void instala_convierte_documento(ConvierteDocumento convierte);
bool hay_convierte_documento();
// Through the installed entry; without one it throws VqError.
void convierte_documento_instalado(
    const QString& tipo_origen, int32_t numero_origen, const QString& tipo_destino, int32_t numero_destino, int opcion);

} // namespace vq::documentos
