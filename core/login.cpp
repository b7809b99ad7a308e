/*
 * Keeps one login function in the program context; registering another replaces it, and running
 * with none set admits the user without asking.
 */
#include "core/login.h"

#include "platform/context.h"

namespace vq {

namespace {
    struct Login {
        FuncionLogin funcion;
    };
    FuncionLogin& login_registrado() { return context().part<Login>().funcion; }
} // namespace

void registra_login(FuncionLogin login) { login_registrado() = std::move(login); }

bool hay_login() { return bool(login_registrado()); }

bool ejecuta_login() { return login_registrado() ? login_registrado()() : true; }

} // namespace vq
