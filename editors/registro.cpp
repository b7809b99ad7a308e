#include "editors/registro.h"

#include "editors/frmfacventas.h"
#include "forms/formularios.h"

namespace vq::editores {

void registra_modulo()
{
    registra_formulario(QStringLiteral("frmFacVentas"), [] { return new frmFacVentas; });
}

} // namespace vq::editores
