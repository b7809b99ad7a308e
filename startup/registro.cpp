/*
 * Hands the company chooser, the wait windows and the connection test to their registries; the
 * factory builds a new chooser on each call.
 */
#include "startup/registro.h"

#include "core/utilidades.h"
#include "forms/formularios.h"
#include "startup/conexion.h"
#include "startup/frmmensaje.h"
#include "startup/frmseleccionempresa.h"

namespace vq::arranque {

void registra_modulo()
{
    registra_formulario(QStringLiteral("frmSeleccionEmpresa"), [] { return new frmSeleccionEmpresa; });
    instala_ventana_espera();
    registra_prueba_conexion(hay_conexion_internet_sistema);
}

} // namespace vq::arranque
