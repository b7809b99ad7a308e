/*
 * Keeps one replaceable callable: registering overwrites the previous one, and running with none
 * set gives an empty list.
 */
#include "startup/actualizador.h"

namespace vq {

namespace {
    std::function<QStringList()>& actualizador()
    {
        static std::function<QStringList()> f;
        return f;
    }
}

void registra_actualizador(std::function<QStringList()> f) { actualizador() = std::move(f); }

QStringList ejecuta_actualizador()
{
    const auto& f = actualizador();
    return f ? f() : QStringList();
}

} // namespace vq
