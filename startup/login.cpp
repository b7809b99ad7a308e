/*
 * Keeps one login callback for the whole program, created on first use; while none is registered,
 * ejecuta_login returns true.
 */
#include "startup/login.h"

namespace vq {

namespace {
    FuncionLogin& login_registrado()
    {
        static FuncionLogin f;
        return f;
    }
} // namespace

void registra_login(FuncionLogin login) { login_registrado() = std::move(login); }

bool hay_login() { return bool(login_registrado()); }

bool ejecuta_login() { return login_registrado() ? login_registrado()() : true; }

} // namespace vq
