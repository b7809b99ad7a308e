#include "treasury/registro.h"

#include "forms/formularios.h"
#include "treasury/frmbic.h"
#include "treasury/frmcambiocuenta.h"
#include "treasury/frmemisionrecibos.h"
#include "treasury/frmrecibospagos.h"

namespace vq::tesoreria {

void registra_modulo()
{
    // Input: NombreDocumento, one of the six kinds; CodigoBusqueda, AltaRapida.
    registra_formulario(QStringLiteral("frmRecibosPagos"), [] { return new frmRecibosPagos; });
    registra_formulario(QStringLiteral("frmBic"), [] { return new frmBic; });
    // Opened by the remittance window: Recibo and the four boxes set by it.
    registra_formulario(QStringLiteral("frmCambioCuenta"), [] { return new frmCambioCuenta; });
    // The direct-debit remittance: nothing passed in.
    registra_formulario(QStringLiteral("frmEmisionRecibos"), [] { return new frmEmisionRecibos; });
}

} // namespace vq::tesoreria
