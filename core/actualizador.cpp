/*
 * Keeps one upgrade driver in the program context; registering another replaces it, and running
 * with none set gives an empty list.
 */
#include "core/actualizador.h"

#include "platform/context.h"

namespace vq {

namespace {
    struct Actualizador {
        std::function<QStringList()> funcion;
    };
    std::function<QStringList()>& actualizador() { return context().part<Actualizador>().funcion; }
}

void registra_actualizador(std::function<QStringList()> f) { actualizador() = std::move(f); }

QStringList ejecuta_actualizador()
{
    const auto& f = actualizador();
    return f ? f() : QStringList();
}

} // namespace vq
