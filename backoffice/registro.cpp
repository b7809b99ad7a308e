/*
 * Registers factories, not windows: each lambda builds a new instance when it is called, so
 * registering creates no widget and the caller receives a fresh object.
 */
#include "backoffice/registro.h"

#include "backoffice/frmempresas.h"
#include "backoffice/frmvenquor.h"
#include "forms/formularios.h"
#include "startup/arranque.h"
#include "startup/frmacercafinal.h"

namespace vq::backoffice {

void registra_modulo()
{
    registra_formulario(QStringLiteral("frmAcercaFinal"), [] { return new frmAcercaFinal; });
    registra_formulario(QStringLiteral("frmEmpresas"), [] { return new frmEmpresas; });
    registra_ventana_principal([] { return new frmVenquor; });
}

} // namespace vq::backoffice
