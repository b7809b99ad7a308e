#include "pos/ticket/reglascomandos.h"

#include "pos/ticket/ticketpantalla.h"
#include "platform/windowservices.h"

#include <array>

namespace vq::pos {

namespace {

    using R = RespuestaComando;

    const QString kSoloCerrados = QStringLiteral("Solo se pueden imprimir tickets cerrados.");
    const QString kSoloAplazados = QStringLiteral("Solo se pueden dividir tickets aplazados.");
    const QString kYaFacturado = QStringLiteral("Imposible modificar un ticket ya facturado.");

    ReglaComando ejecuta() { return {}; }
    ReglaComando apagado() { return { false, R::Nada, {} }; }
    ReglaComando nada() { return { true, R::Nada, {} }; }
    ReglaComando rechaza(const QString& mensaje, bool habilitado = true) { return { habilitado, R::Rechaza, mensaje }; }
    // Refused with the message the command itself composes from the file
    // (the shift's closing, the terminal that holds the ticket, a charge
    // stored meanwhile: "Tickets ya Cobrado no se puede modificar" and a
    // new ticket).
    ReglaComando rechazo_propio(bool habilitado = true) { return { habilitado, R::Rechaza, {} }; }

    using Fila = std::array<ReglaComando, kComandosTicket>;

    // One row per state, one column per command, in the order of
    // ComandoTicket: Cobrar, Imprimir, Comprobante, Cocina, Cajon, Cliente,
    // Nuevo, Salir, Aplazar, Dividir, Incluir, Facturar, Mesa, Sala, Precios.
    //
    // What runs is the command's own: Cocina parks the ticket and sends
    // what the kitchen has not had (on a charged ticket, what its charge did
    // not send; said when there is nothing), Comprobante bills a parked or
    // new ticket and prints the receipt of a charged one, Cajon shows the
    // drawer's reasons and never touches the ticket, Nuevo stores a parked
    // ticket before the new one, Incluir brings the chosen parked ticket
    // with the lines on the screen moved onto it.
    const std::array<Fila, kEstadosComandos>& tabla()
    {
        static const std::array<Fila, kEstadosComandos> t { {
            // NuevoVacio: nothing to charge, bill, send or split yet.
            { apagado(), rechaza(kSoloCerrados), nada(), ejecuta(), ejecuta(), ejecuta(), nada(), ejecuta(), nada(),
                rechaza(kSoloAplazados), ejecuta(), ejecuta(), ejecuta(), ejecuta(), ejecuta() },
            // NuevoConLineas.
            { ejecuta(), rechaza(kSoloCerrados), ejecuta(), ejecuta(), ejecuta(), ejecuta(), ejecuta(), ejecuta(),
                ejecuta(), rechaza(kSoloAplazados), ejecuta(), ejecuta(), ejecuta(), ejecuta(), ejecuta() },
            // AplazadoCargado: every command; Imprimir as the setting for
            // parked tickets says.
            { ejecuta(), ejecuta(), ejecuta(), ejecuta(), ejecuta(), ejecuta(), ejecuta(), ejecuta(), ejecuta(),
                ejecuta(), ejecuta(), ejecuta(), ejecuta(), ejecuta(), ejecuta() },
            // Cobrado: it takes no change; it prints, and a new ticket or
            // another table leaves it.
            { rechazo_propio(false), ejecuta(), ejecuta(), ejecuta(), ejecuta(), ejecuta(), ejecuta(), ejecuta(),
                rechaza(kYaFacturado), rechaza(kSoloAplazados), ejecuta(), ejecuta(), ejecuta(), ejecuta(),
                ejecuta() },
            // CobroIncierto: Cobrar asks the server how the charge came out;
            // the changes wait for that answer.
            { ejecuta(), rechaza(kSoloCerrados), rechazo_propio(), rechazo_propio(), ejecuta(), rechazo_propio(),
                ejecuta(), ejecuta(), rechazo_propio(), rechaza(kSoloAplazados), rechazo_propio(), ejecuta(),
                ejecuta(), ejecuta(), ejecuta() },
            // TurnoCerrado: no charge in a closed shift; the ticket can still
            // be parked and left.
            { rechazo_propio(), ejecuta(), ejecuta(), ejecuta(), ejecuta(), ejecuta(), ejecuta(), ejecuta(), ejecuta(),
                rechazo_propio(), ejecuta(), ejecuta(), ejecuta(), ejecuta(), ejecuta() },
            // OtroTerminal: whatever would change the ticket is refused with
            // the terminal that holds it.
            { rechazo_propio(), ejecuta(), rechazo_propio(), rechazo_propio(), ejecuta(), rechazo_propio(), ejecuta(),
                ejecuta(), rechazo_propio(), rechazo_propio(), rechazo_propio(), ejecuta(), ejecuta(), ejecuta(),
                ejecuta() },
        } };
        return t;
    }

} // namespace

const ReglaComando& regla_comando(EstadoComandos estado, ComandoTicket comando)
{
    return tabla()[size_t(estado)][size_t(comando)];
}

EstadoComandos estado_comandos(const TicketPantalla& t)
{
    using E = TicketPantalla::EstadoTicket;
    if ((t.GuardadoPendiente && t.GuardadoPendiente->cobro) || t.Estado == E::Cobrando)
        return EstadoComandos::CobroIncierto;
    switch (t.Estado) {
    case E::Cerrado:
        return EstadoComandos::Cobrado;
    case E::Aplazado:
        return EstadoComandos::AplazadoCargado;
    default:
        return t.hay_lineas_rejilla() ? EstadoComandos::NuevoConLineas : EstadoComandos::NuevoVacio;
    }
}

bool comando_rechazado(const TicketPantalla& t, ComandoTicket comando)
{
    const ReglaComando& r = regla_comando(estado_comandos(t), comando);
    if (r.respuesta == RespuestaComando::Nada)
        return true;
    if (r.respuesta == RespuestaComando::Rechaza && !r.mensaje.isEmpty()) {
        msgBox(r.mensaje, MsgIcon::Information, MsgButtons::Ok, t.TituloFormulario);
        return true;
    }
    return false;
}

const char* boton_comando_ticket(ComandoTicket comando)
{
    static const char* const botones[kComandosTicket] = { "btnTerminar", "btnImprimir", "btnComprobante",
        "btnImpresora2", "btnCajon", "btnCliente", "btnNuevo", "btnSalir", "btnAplazarTicket", nullptr, nullptr,
        "btnFacturarTicket", "btnMesa", "btnMuestraSala", nullptr };
    return botones[size_t(comando)];
}

QString texto_estado_comandos(EstadoComandos estado)
{
    static const char* const textos[kEstadosComandos] = { "nuevo vacío", "nuevo con líneas", "aplazado", "cobrado",
        "cobro sin confirmar", "turno cerrado", "en otro terminal" };
    return QString::fromUtf8(textos[size_t(estado)]);
}

QString texto_comando_ticket(ComandoTicket comando)
{
    static const char* const textos[kComandosTicket] = { "Cobrar", "Imprimir", "Comprobante", "Cocina", "Cajón",
        "Cambiar Cliente", "Nuevo Ticket", "Salir", "Aplazar Ticket", "Dividir Ticket", "Incluir Ticket",
        "Facturar Ticket", "Mesa", "Sala", "Precios" };
    return QString::fromUtf8(textos[size_t(comando)]);
}

} // namespace vq::pos
