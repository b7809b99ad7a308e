#include "audit/registro.h"

#include "audit/frmhistoricoley.h"
#include "audit/frmhistoricoleyvisor.h"
#include "audit/frmhistoricolog.h"
#include "forms/formularios.h"

namespace vq::auditoria {

void registra_modulo()
{
    registra_formulario(QStringLiteral("frmHistoricoLog"), [] { return new frmHistoricoLog; });
    registra_formulario(QStringLiteral("FrmHistoricoLey"), [] { return new FrmHistoricoLey; });
    registra_formulario(QStringLiteral("frmHistoricoLeyVisor"), [] { return new frmHistoricoLeyVisor; });
}

} // namespace vq::auditoria
