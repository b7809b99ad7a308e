#pragma once
// The login the program asks for before its main window is used. The users
// library registers the login window here (startup cannot link it); the
// start procedure and the main window run it through ejecuta_login().

#include <functional>

namespace vq {

// The login: true when a user was admitted.
using FuncionLogin = std::function<bool()>;
void registra_login(FuncionLogin login);
bool hay_login();
// Runs the registered login; true when a user was admitted, and true when
// none is registered (nothing to ask).
bool ejecuta_login();

} // namespace vq
