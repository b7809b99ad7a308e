#include "masterfiles/registro.h"

#include "forms/formularios.h"
#include "masterfiles/frmofertas.h"

namespace vq::maestros {

void registra_modulo()
{
    registra_formulario(QStringLiteral("frmOfertas"), [] { return new frmOfertas; });
}

} // namespace vq::maestros
