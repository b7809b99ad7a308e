#include "masterfiles/registro.h"

#include "forms/formularios.h"
#include "masterfiles/frmmesas.h"
#include "masterfiles/frmofertas.h"
#include "masterfiles/frmreservas.h"

namespace vq::maestros {

void registra_modulo()
{
    registra_formulario(QStringLiteral("frmOfertas"), [] { return new frmOfertas; });
    registra_formulario(QStringLiteral("frmMesas"), [] { return new frmMesas; });
    registra_formulario(QStringLiteral("frmReservas"), [] { return new frmReservas; });
}

} // namespace vq::maestros
