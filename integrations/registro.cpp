#include "integrations/registro.h"

#include "forms/formularios.h"
#include "integrations/frmenlacecontaplus.h"

namespace vq::integraciones {

void registra_modulo()
{
    registra_formulario(QStringLiteral("frmEnlaceContaplus"), [] { return new frmEnlaceContaplus; });
}

} // namespace vq::integraciones
