#include "printing/pruebaimpresoras.h"

#include "core/formato.h"
#include "devices/salidatickets.h"
#include "devices/ticketprueba.h"
#include "platform/context.h"
#include "platform/windowservices.h"
#include "printing/impresorastpv.h"

namespace vq::impresion {

namespace {
    struct MotorInstalado {
        MotorTicketFormato motor;
    };
    MotorInstalado& motor_instalado() { return context().part<MotorInstalado>(); }
} // namespace

void instala_motor_ticket_formato(MotorTicketFormato motor) { motor_instalado().motor = std::move(motor); }

bool hay_motor_ticket_formato() { return bool(motor_instalado().motor); }

bool prueba_impresora(int n, const QString& entrada_formato)
{
    const double ultimo = dime_ultimo_ticket();
    if (ultimo == -1)
        return n == 1 && imprime_ticket_prueba();
    const MotorTicketFormato& motor = motor_instalado().motor;
    if (!motor)
        return false;
    LlamadaTicketFormato l;
    l.formato = extrae_codigo_texto(entrada_formato);
    l.numero = int32_t(ultimo);
    l.segunda_impresora = true;
    l.impresora = n;
    // A test must not mark the pending kitchen quantities of that ticket
    // (perhaps one still open on another terminal) as sent.
    l.marca_impresos = false;
    olvida_fallo_impresora();
    if (motor(l))
        return true;
    // A test that printed nothing says so, and why when the printing knows.
    msgBox(texto_no_impreso(n), MsgIcon::Exclamation);
    return false;
}

} // namespace vq::impresion
