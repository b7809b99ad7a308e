/*
 * Gives access to the shared state in the program context, with two helpers that check it before
 * use.
 */
#include "core/estado.h"

#include "platform/context.h"

#include "platform/db/database.h"
#include "platform/error.h"

#include <QDir>

namespace vq {

EstadoGlobal& estado() { return context().part<EstadoGlobal>(); }

void vuelve_carpeta_trabajo()
{
    if (!estado().CarpetaTrabajo.isEmpty())
        QDir::setCurrent(estado().CarpetaTrabajo);
}

db::Database& base_empresa_abierta()
{
    const auto& bd = estado().BaseDatosEmpresa;
    // A pointer to a closed database is refused like a null one.
    if (!bd || !bd->isOpen())
        throw VqError(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
    return *bd;
}

} // namespace vq
