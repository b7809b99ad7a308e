#include "cashclosing/registro.h"

#include "cashclosing/frmcierrecaja.h"
#include "forms/formularios.h"

namespace vq::caja {

void registra_modulo()
{
    registra_formulario(QStringLiteral("frmCierreCaja"), [] { return new frmCierreCaja; });
}

} // namespace vq::caja
