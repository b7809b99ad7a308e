#include "reports/registro.h"

#include "forms/formularios.h"
#include "forms/impresioninformes.h"
#include "reports/frmlistados.h"
#include "reports/frmlistados347.h"
#include "reports/impresionlistas.h"
#include "reports/printerflex.h"

namespace vq::informes {

void registra_modulo()
{
    instala_impresion_listas(&imprime_lista_impresora);
    instala_impresion_rejilla_simple(&imprime_rejilla_impresora);
    instala_impresion_rejillas(&imprime_printerflex);
    registra_formulario(QStringLiteral("frmListados"), [] { return new frmListados; });
    registra_formulario(QStringLiteral("frmListados347"), [] { return new frmListados347; });
}

} // namespace vq::informes
