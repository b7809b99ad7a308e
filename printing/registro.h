#pragma once
// Registers the windows of printing.

namespace vq::impresion {

void registra_modulo();

} // namespace vq::impresion
