#pragma once
// The document history as the editors reach it: the audit trails install the
// store when the program starts (audit/ registra_modulo), and an editor calls
// it inside its own save or delete transaction, on the open company's
// connection, so the version commits or rolls back with the change.

#include <QString>
#include <cstdint>
#include <functional>

namespace vq::documentos {

// Keeps the version of the stored document of that kind and number with the
// action ("Creada", "Modificacion", "Eliminada"). A failure is a VqError.
using GuardaHistoricoDocumento = std::function<void(int32_t numero, const QString& tipo, const QString& accion)>;

void instala_historico_documentos(GuardaHistoricoDocumento guarda);
bool hay_historico_documentos();
// Through the installed store; without one, nothing is kept.
void registra_historico_documento(int32_t numero, const QString& tipo, const QString& accion);

} // namespace vq::documentos
