#include "cashclosing/registro.h"

#include "forms/formularios.h"

namespace vq::caja {

void registra_modulo()
{
}

} // namespace vq::caja
