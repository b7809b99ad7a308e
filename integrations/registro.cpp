/*
 * Gives each integration window's name and a function that makes it to registra_formulario, all
 * from registra_modulo.
 */
#include "integrations/registro.h"

#include "forms/formularios.h"
#include "integrations/frmapifra.h"
#include "integrations/frmdocumentos.h"
#include "integrations/frmenlacecontaplus.h"
#include "integrations/frmface.h"
#include "integrations/frmimportaciondatos.h"
#include "integrations/frmimportarexternos.h"
#include "integrations/frmmodificaciones.h"

namespace vq::integraciones {

// No window is built here: each lambda makes a new one whenever it is called and hands back the
// bare pointer. The one exception to the pattern is registra_franquicia, which takes no name or
// maker from here.
void registra_modulo()
{
    registra_formulario(QStringLiteral("frmModificar"), [] { return new frmModificar(); });
    registra_formulario(QStringLiteral("frmEnlaceContaplus"), [] { return new frmEnlaceContaplus; });
    registra_formulario(QStringLiteral("Face"), [] { return new Face; });
    registra_formulario(QStringLiteral("frmImportacionDatos"), [] { return new frmImportacionDatos; });
    registra_formulario(QStringLiteral("frmImportarExternos"), [] { return new frmImportarExternos; });
    registra_franquicia();
    registra_formulario(QStringLiteral("frm_Documentos"), [] { return new frm_Documentos; });
}

} // namespace vq::integraciones
