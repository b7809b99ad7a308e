#include "masterfiles/registro.h"

#include "forms/formularios.h"
#include "masterfiles/frmarticulos.h"
#include "masterfiles/frmofertas.h"

namespace vq::maestros {

void registra_modulo()
{
    registra_formulario(QStringLiteral("frmOfertas"), [] { return new frmOfertas; });
    registra_formulario(QStringLiteral("frmArticulos"), [] { return new frmArticulos; });
}

} // namespace vq::maestros
