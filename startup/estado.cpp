/*
 * Holds one program-wide state object, built on first use and shared by every function here.
 */
#include "startup/estado.h"

#include "platform/db/database.h"
#include "platform/error.h"

namespace vq {

namespace {
EstadoGlobal& instancia()
{
    static EstadoGlobal e;
    return e;
}
} // namespace

EstadoGlobal& estado() { return instancia(); }

// Assigns in place, so references already obtained from estado() stay valid and see the reset
// values.
void reinicia_estado() { instancia() = EstadoGlobal {}; }

db::Database& base_empresa_abierta()
{
    const auto& bd = instancia().BaseDatosEmpresa;
    if (!bd || !bd->isOpen())
        throw VqError(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
    return *bd;
}

} // namespace vq
