/*
 * Registers the upgrade steps first, then a lambda that runs the upgrades only when called.
 */
#include "schema/registro.h"

#include "core/actualizador.h"
#include "schema/actualizaciones.h"

namespace vq::schema {

void registra_modulo()
{
    registra_todos_los_pasos();
    registra_actualizador([] { return ejecuta_actualizaciones_bd(); });
}

} // namespace vq::schema
