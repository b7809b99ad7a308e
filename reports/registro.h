#pragma once
// Installs the list and grid printouts into forms/ and registers the report
// windows.

namespace vq::informes {

void registra_modulo();

} // namespace vq::informes
