#include "integrations/registro.h"

#include "forms/formularios.h"
#include "integrations/frmmodificaciones.h"

namespace vq::integraciones {

void registra_modulo()
{
    registra_formulario(QStringLiteral("frmModificar"), [] { return new frmModificar(); });
}

} // namespace vq::integraciones
