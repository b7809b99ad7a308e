/*
 * Ties the name of each master file window to a function that creates it, so that other code can
 * open a window by its name without including its class.
 */
#include "masterfiles/registro.h"

#include "forms/formularios.h"
#include "masterfiles/frmcamareros.h"
#include "masterfiles/frmdetalles.h"
#include "masterfiles/frmformaspago.h"
#include "masterfiles/frmingresosgastos.h"
#include "masterfiles/frmtiposimpuestos.h"
#include "masterfiles/frmmesas.h"
#include "masterfiles/frmanotaciones.h"
#include "masterfiles/frmarticulos.h"
#include "masterfiles/frmfamilias.h"
#include "masterfiles/frmofertas.h"
#include "masterfiles/frmreservas.h"
#include "masterfiles/frmsalones.h"
#include "masterfiles/frmterminales.h"
#include "masterfiles/frmterceros.h"

namespace vq::maestros {

// Must run before any of these names is asked for. Registering builds no window: each function
// makes a new one when it is called, so no state passes from one opening to the next.
void registra_modulo()
{
    // The name is the key and has to match the text callers use exactly; the form descriptions of
    // offers, tables and reservations carry the same names. The function returns a plain pointer
    // from new, so whoever receives the window must see to its deletion.
    registra_formulario(QStringLiteral("frmOfertas"), [] { return new frmOfertas; });
    registra_formulario(QStringLiteral("frmMesas"), [] { return new frmMesas; });
    // Input of frmClientes: AltaTPV; outputs Eleccion and Resultado1.
    registra_formulario(QStringLiteral("frmClientes"), [] { return new frmClientes; });
    registra_formulario(QStringLiteral("frmProveedores"), [] { return new frmProveedores; });
    registra_formulario(QStringLiteral("frmReservas"), [] { return new frmReservas; });
    registra_formulario(QStringLiteral("frmArticulos"), [] { return new frmArticulos; });
    registra_formulario(QStringLiteral("frmFamilias"), [] { return new frmFamilias; });
    // Inputs: fichero ("Clientes", "Proveedores", "Camareros") and Codigo.
    registra_formulario(QStringLiteral("frmAnotaciones"), [] { return new frmAnotaciones; });
    registra_formulario(QStringLiteral("frmCamareros"), [] { return new frmCamareros; });
    registra_formulario(QStringLiteral("frmSalones"), [] { return new frmSalones; });
    registra_formulario(QStringLiteral("frmTerminales"), [] { return new frmTerminales; });
    registra_formulario(QStringLiteral("frmDetalles"), [] { return new frmDetalles; });
    registra_formulario(QStringLiteral("frmFormasPago"), [] { return new frmFormasPago; });
    registra_formulario(QStringLiteral("frmTiposImpuestos"), [] { return new frmTiposImpuestos; });
    // Input: NombreDocumento ("Ingresos" or "Gastos").
    registra_formulario(QStringLiteral("frmIngresosGastos"), [] { return new frmIngresosGastos; });
}

} // namespace vq::maestros
