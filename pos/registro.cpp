#include "pos/registro.h"

#include "forms/formularios.h"
#include "pos/frmbuscar.h"
#include "pos/frmclienteticket.h"
#include "pos/frmclientetickettacss.h"
#include "pos/frmcomedor.h"
#include "pos/frmelegircamarero.h"
#include "pos/frminicioticket.h"
#include "pos/organizarmenutpv.h"
#include "pos/frmpreguntacontrasena.h"

namespace vq::pos {

void registra_modulo()
{
    registra_pregunta([](const QString& pregunta, const QString& titulo, const QString& defecto) {
        return pide_respuesta(pregunta, titulo, defecto);
    });
    registra_formulario(QStringLiteral("frmBuscar"), [] { return new frmBuscar; });
    registra_formulario(QStringLiteral("frmClienteTicket"), [] { return new frmClienteTicket; });
    registra_formulario(QStringLiteral("frmClienteTicketTacSS"), [] { return new frmClienteTicketTacSS; });
    registra_formulario(QStringLiteral("frmComedor"), [] { return new frmComedor; });
    registra_formulario(QStringLiteral("frmInicioTicket"), [] { return new frmInicioTicket; });
    registra_formulario(QStringLiteral("frmElegirCamarero"), [] { return new frmElegirCamarero; });
    registra_formulario(QStringLiteral("OrganizarMenuTpv"), [] { return new OrganizarMenuTpv; });
}

} // namespace vq::pos
