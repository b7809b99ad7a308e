/*
 * Pairs each device window's name with a function that builds it, so no window exists until its
 * function runs.
 */
#include "devices/ui/registro.h"

#include "devices/ui/fmcashlogy.h"
#include "devices/ui/frmcashguard.h"
#include "forms/formularios.h"

namespace vq::dispositivos {

void registra_modulo()
{
    registra_formulario(QStringLiteral("frmCashGuard"), [] { return new frmCashGuard; });
    registra_formulario(QStringLiteral("fmCashLogy"), [] { return new fmCashLogy; });
}

} // namespace vq::dispositivos
