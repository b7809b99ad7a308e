#pragma once
// Registers the windows of the document editors.

namespace vq::editores {

void registra_modulo();

} // namespace vq::editores
