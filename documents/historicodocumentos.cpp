/*
 * Holds one history store in the context and hands it each version to keep; installing another
 * replaces it, and an empty one turns the history off.
 */
#include "documents/historicodocumentos.h"

#include "platform/context.h"

namespace vq::documentos {

namespace {
    struct HistoricoDocumentos {
        GuardaHistoricoDocumento guarda;
    };
    GuardaHistoricoDocumento& guarda_instalada() { return context().part<HistoricoDocumentos>().guarda; }
} // namespace

void instala_historico_documentos(GuardaHistoricoDocumento guarda) { guarda_instalada() = std::move(guarda); }

bool hay_historico_documentos() { return bool(guarda_instalada()); }

void registra_historico_documento(int32_t numero, const QString& tipo, const QString& accion)
{
    // What the store throws reaches the caller, inside its own transaction.
    if (const GuardaHistoricoDocumento& g = guarda_instalada())
        g(numero, tipo, accion);
}

} // namespace vq::documentos
