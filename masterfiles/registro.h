#pragma once
// Registers the windows of the master files.

namespace vq::maestros {

void registra_modulo();

} // namespace vq::maestros
