#pragma once
// Registers the windows of bulk changes and imports.

namespace vq::integraciones {

void registra_modulo();

} // namespace vq::integraciones
