#pragma once
// The document conversion as the editors reach it: the conversion installs
// its entry, and until it does the commands that need it stay disabled.

#include "platform/error.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace vq::db {
class Database;
}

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

// A conversion refused by the check of its source: the text says why.
class ConversionRehusada : public VqError {
public:
    explicit ConversionRehusada(const QString& texto)
        : VqError(err::Generic, texto)
    {
    }
};

// The check a conversion runs on its source under its write lock, before it
// writes anything: an editor converting the document it shows sets one for
// the call, and it throws ConversionRehusada to stop the conversion. With
// it, what runs once the source is marked, still inside the write: the
// editor reads there the source as its own conversion left it.
using CompruebaOrigen = std::function<void(db::Database&)>;
class ComprobacionOrigen {
public:
    explicit ComprobacionOrigen(CompruebaOrigen comprueba, CompruebaOrigen tras_marcar = {});
    ~ComprobacionOrigen();
    ComprobacionOrigen(const ComprobacionOrigen&) = delete;
    ComprobacionOrigen& operator=(const ComprobacionOrigen&) = delete;

private:
    CompruebaOrigen m_anterior;
    CompruebaOrigen m_anterior_tras_marcar;
};
// Runs the check set for the conversion under way, if any, and gives what
// is to run once the source is marked (empty when nothing is).
CompruebaOrigen comprueba_origen_conversion(db::Database& base);

} // namespace vq::documentos
