#include "pos/ticket/reglascomandos.h"

#include "core/errores.h"
#include "platform/db/database.h"
#include "platform/vbruntime.h"
#include "platform/windowservices.h"
#include "pos/ticket/ticketpantalla.h"
#include "pos/ticket/ticketregistro.h"

#include <array>
#include <limits>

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
    const EstadoComandos propio = [&t] {
        switch (t.Estado) {
        case E::Cerrado:
            return EstadoComandos::Cobrado;
        case E::Aplazado:
            return EstadoComandos::AplazadoCargado;
        default:
            return t.hay_lineas_rejilla() ? EstadoComandos::NuevoConLineas : EstadoComandos::NuevoVacio;
        }
    }();
    // What the file said at the last command: another terminal holds the
    // parked ticket shown, or the shift was closed with something to charge.
    if (propio == EstadoComandos::AplazadoCargado && t.TicketEnOtroTerminal != 0
        && t.bdCampo[0].trimmed().toLongLong() == t.TicketEnOtroTerminal)
        return EstadoComandos::OtroTerminal;
    if ((propio == EstadoComandos::AplazadoCargado || propio == EstadoComandos::NuevoConLineas)
        && !t.TurnoCerradoLeido.isEmpty())
        return EstadoComandos::TurnoCerrado;
    return propio;
}

namespace {
    bool cambia_en(EstadoComandos estado, ComandoTicket comando)
    {
        return regla_comando(estado, comando).respuesta != RespuestaComando::Ejecuta;
    }

    // Asks the file what the screen cannot know (the shift closed, the
    // ticket held by another terminal), for a command that these states
    // keep from running; what it learns stays on the screen until the next
    // command asks again.
    void pregunta_estado_al_fichero(TicketPantalla& t, ComandoTicket comando)
    {
        using E = TicketPantalla::EstadoTicket;
        if (t.Estado != E::Aplazado && (t.Estado != E::Abierto || !t.hay_lineas_rejilla()))
            return;
        // A payment kept from a save that failed is only stored while the
        // ticket is still being charged (the state of an uncertain charge,
        // which never gets here): whatever the screen shows now is charged
        // anew, and only in an open shift.
        if (cambia_en(EstadoComandos::TurnoCerrado, comando))
            t.TurnoCerradoLeido = turno_cerrado_cobro();
        if (t.Estado == E::Aplazado && !t.TicketNuevo && cambia_en(EstadoComandos::OtroTerminal, comando)) {
            bool ok = false;
            const qlonglong numero = t.bdCampo[0].trimmed().toLongLong(&ok);
            t.TicketEnOtroTerminal = 0;
            t.MarcaOtroTerminal.clear();
            if (!ok || numero <= 0 || numero > std::numeric_limits<int32_t>::max())
                return;
            const QString marca = marca_terminal_ticket(base_empresa_abierta(), numero, t.TerminalActual, false);
            if (vb::val(marca) != 0 && marca != t.TerminalActual) {
                t.TicketEnOtroTerminal = int32_t(numero);
                t.MarcaOtroTerminal = marca;
            }
        }
    }
} // namespace

bool comando_rechazado(TicketPantalla& t, ComandoTicket comando)
{
    try {
        pregunta_estado_al_fichero(t, comando);
    } catch (const std::exception& e) {
        // Not known whether the command may run: it does nothing, and says so.
        if (comando == ComandoTicket::Cobrar)
            muestra_error_cobro(e);
        else
            muestra_error_sin_hacer(e, texto_comando_ticket(comando));
        return true;
    }
    const EstadoComandos estado = estado_comandos(t);
    const ReglaComando& r = regla_comando(estado, comando);
    if (r.respuesta == RespuestaComando::Nada)
        return true;
    if (r.respuesta != RespuestaComando::Rechaza)
        return false;
    if (!r.mensaje.isEmpty()) {
        msgBox(r.mensaje, MsgIcon::Information, MsgButtons::Ok, t.TituloFormulario);
        return true;
    }
    if (estado == EstadoComandos::TurnoCerrado) {
        msgBox(t.TurnoCerradoLeido, MsgIcon::Exclamation, MsgButtons::Ok, t.TituloFormulario);
        return true;
    }
    if (estado == EstadoComandos::OtroTerminal) {
        // As a change refused by the hold: the message, and the ticket as
        // the other terminal left it on file.
        t.mensajeFlags(t.MarcaOtroTerminal);
        t.carga_ticket_numero(t.TicketEnOtroTerminal);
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
