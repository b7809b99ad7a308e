#pragma once
// Registers the windows of the audit trails.

namespace vq::auditoria {

void registra_modulo();
// The document history the editors write through (documents/historicodocumentos.h);
// registra_modulo installs it.
void instala_historico_documentos();

} // namespace vq::auditoria
