#include "cashclosing/registro.h"

#include "cashclosing/frmcajas.h"
#include "cashclosing/frmarqueo.h"
#include "cashclosing/frmcierrecaja.h"
#include "cashclosing/frmhistoricos.h"
#include "cashclosing/frmintroducirimporte.h"
#include "cashclosing/frmturnos.h"
#include "forms/formularios.h"

namespace vq::caja {

void registra_modulo()
{
    // The menu and the code checks spell the tills window both ways.
    for (const QString& nombre : { QStringLiteral("frmcajas"), QStringLiteral("frmCajas") })
        registra_formulario(nombre, [] { return new frmcajas; });
    registra_formulario(QStringLiteral("frmCierreCaja"), [] { return new frmCierreCaja; });
    registra_formulario(QStringLiteral("frmTurnos"), [] { return new frmTurnos; });
    registra_formulario(QStringLiteral("frmArqueo"), [] { return new frmArqueo; });
    registra_formulario(QStringLiteral("frmHistoricos"), [] { return new frmHistoricos; });
    // The opening amount is one window for the whole run: its callers get
    // that same window and must not delete it.
    registra_formulario(QStringLiteral("frmIntroducirImporte"), [] { return &importe_inicial_compartido(); });
}

} // namespace vq::caja
