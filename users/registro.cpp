#include "users/registro.h"

#include "core/login.h"
#include "forms/formularios.h"
#include "users/frmseleccionusuario.h"
#include "users/frmusuarios.h"

namespace vq::usuarios {

void registra_modulo()
{
    registra_login([] { return muestra_login(); });
    registra_formulario(QStringLiteral("frmUsuarios"), [] { return new frmUsuarios; });
}

} // namespace vq::usuarios
