#include "audit/registro.h"

#include "forms/formularios.h"

namespace vq::auditoria {

void registra_modulo()
{
}

} // namespace vq::auditoria
