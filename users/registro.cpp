/*
 * Registers the login and two form factories; a form is created each time its factory is called,
 * not at registration, and the caller receives the new pointer.
 */
#include "users/registro.h"

#include "core/login.h"
#include "forms/formularios.h"
#include "users/frmcorreos.h"
#include "users/frmseleccionusuario.h"
#include "users/frmusuarios.h"

namespace vq::usuarios {

void registra_modulo()
{
    registra_login([] { return muestra_login(); });
    registra_formulario(QStringLiteral("frmUsuarios"), [] { return new frmUsuarios; });
    registra_formulario(QStringLiteral("frmCorreos"), [] { return new frmCorreos; });
}

} // namespace vq::usuarios
