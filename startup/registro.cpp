#include "startup/registro.h"

#include "forms/formularios.h"
#include "startup/frmmensaje.h"
#include "startup/frmseleccionempresa.h"

namespace vq::arranque {

void registra_modulo()
{
    registra_formulario(QStringLiteral("frmSeleccionEmpresa"), [] { return new frmSeleccionEmpresa; });
    instala_ventana_espera();
}

} // namespace vq::arranque
