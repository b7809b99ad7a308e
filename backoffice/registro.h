#pragma once
// What the back office installs at start: frmVenquor as the program's main
// window, and the about window under the name its menu entry opens.

namespace vq::backoffice {

void registra_modulo();

} // namespace vq::backoffice
