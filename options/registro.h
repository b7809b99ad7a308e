#pragma once
// Registers the general options window.

namespace vq::opciones {

void registra_modulo();

} // namespace vq::opciones
