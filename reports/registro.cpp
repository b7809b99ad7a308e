/*
 * Connects the report code to forms/ in one call: it hands over three printing routines as
 * function pointers and six window factories under string names. forms/ can then start these
 * printouts and windows without including their headers.
 */
#include "reports/registro.h"

#include "forms/formularios.h"
#include "forms/impresioninformes.h"
#include "reports/frmlistados.h"
#include "reports/frmlistados347.h"
#include "reports/frmlistadoventas.h"
#include "reports/frmseleccionventas.h"
#include "reports/impresionlistas.h"
#include "reports/printerflex.h"

namespace vq::informes {

void registra_modulo()
{
    instala_impresion_listas(&imprime_lista_impresora);
    instala_impresion_rejilla_simple(&imprime_rejilla_impresora);
    instala_impresion_rejillas(&imprime_printerflex);
    // Captureless factories: registering builds no window, and each call of one returns a newly
    // allocated window as a raw pointer.
    registra_formulario(QStringLiteral("frmListados"), [] { return new frmListados; });
    registra_formulario(QStringLiteral("frmListados347"), [] { return new frmListados347; });
    registra_formulario(QStringLiteral("frmSeleccionVentas"), [] { return new frmSeleccionVentas; });
    registra_formulario(QStringLiteral("frmSeleccionVentasMod"), [] { return new frmSeleccionVentasMod; });
    registra_formulario(QStringLiteral("listadoFamilias"), [] { return new listadoFamilias; });
    registra_formulario(QStringLiteral("listadoArticulos"), [] { return new listadoArticulos; });
}

} // namespace vq::informes
