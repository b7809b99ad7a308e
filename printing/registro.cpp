#include "printing/registro.h"

#include "forms/formularios.h"
#include "printing/frmimpresoras.h"

namespace vq::impresion {

void registra_modulo()
{
    registra_formulario(QStringLiteral("FrmImpresoras"), [] { return new FrmImpresoras; });
}

} // namespace vq::impresion
