#include "masterfiles/registro.h"

#include "forms/formularios.h"
#include "masterfiles/frmcamareros.h"
#include "masterfiles/frmmesas.h"
#include "masterfiles/frmofertas.h"
#include "masterfiles/frmreservas.h"
#include "masterfiles/frmsalones.h"
#include "masterfiles/frmterminales.h"

namespace vq::maestros {

void registra_modulo()
{
    registra_formulario(QStringLiteral("frmOfertas"), [] { return new frmOfertas; });
    registra_formulario(QStringLiteral("frmMesas"), [] { return new frmMesas; });
    registra_formulario(QStringLiteral("frmReservas"), [] { return new frmReservas; });
    registra_formulario(QStringLiteral("frmCamareros"), [] { return new frmCamareros; });
    registra_formulario(QStringLiteral("frmSalones"), [] { return new frmSalones; });
    registra_formulario(QStringLiteral("frmTerminales"), [] { return new frmTerminales; });
}

} // namespace vq::maestros
