#pragma once
// Registers the windows of the audit trails.

namespace vq::auditoria {

void registra_modulo();

} // namespace vq::auditoria
