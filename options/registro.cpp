/*
 * Ties the name "frmOpcionesGenerales" to a factory whose every call builds a new window.
 */
#include "options/registro.h"

#include "forms/formularios.h"
#include "options/frmopcionesgenerales.h"

namespace vq::opciones {

void registra_modulo()
{
    registra_formulario(QStringLiteral("frmOpcionesGenerales"), [] { return new frmOpcionesGenerales; });
}

} // namespace vq::opciones
