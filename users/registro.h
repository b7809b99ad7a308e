#pragma once
// What the users folder installs at start: the login window the start asks
// for a user with, and the users form its menu entry opens.

namespace vq::usuarios {

void registra_modulo();

} // namespace vq::usuarios
