#include "editors/registro.h"

#include "forms/formularios.h"

namespace vq::editores {

void registra_modulo()
{
}

} // namespace vq::editores
