#pragma once
// Registers the treasury windows.

namespace vq::tesoreria {

void registra_modulo();

} // namespace vq::tesoreria
