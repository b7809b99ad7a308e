#include "core/estado.h"

#include "platform/context.h"

#include "platform/db/database.h"
#include "platform/error.h"

namespace vq {

EstadoGlobal& estado() { return context().part<EstadoGlobal>(); }

db::Database& base_empresa_abierta()
{
    const auto& bd = estado().BaseDatosEmpresa;
    if (!bd || !bd->isOpen())
        throw VqError(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
    return *bd;
}

} // namespace vq
