#pragma once
// Registers the windows of the cash closing, the tills and the shifts.

namespace vq::caja {

void registra_modulo();

} // namespace vq::caja
