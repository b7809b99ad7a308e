#pragma once
// What the start-up folder installs at start: the company chooser that the
// menus open by name, and the wait window of long tasks.

namespace vq::arranque {

void registra_modulo();

} // namespace vq::arranque
