#include "cashclosing/registro.h"

#include "cashclosing/frmcajas.h"
#include "cashclosing/frmcierrecaja.h"
#include "forms/formularios.h"

namespace vq::caja {

void registra_modulo()
{
    // The menu and the code checks spell the tills window both ways.
    for (const QString& nombre : { QStringLiteral("frmcajas"), QStringLiteral("frmCajas") })
        registra_formulario(nombre, [] { return new frmcajas; });
    registra_formulario(QStringLiteral("frmCierreCaja"), [] { return new frmCierreCaja; });
}

} // namespace vq::caja
