#pragma once
// Registers the windows of the integrations.

namespace vq::integraciones {

void registra_modulo();

} // namespace vq::integraciones
