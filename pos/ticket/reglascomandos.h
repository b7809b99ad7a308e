#pragma once
// What each command of the ticket screen does with the ticket on it, by the
// ticket's state: whether its button can be pressed, and whether a press
// runs the command, does nothing, or is refused with a message. One table,
// read by the window when it enables its buttons and by the commands before
// they act, so that a button and its command never disagree.

#include <QString>

namespace vq::pos {

class TicketPantalla;

// The ticket on the screen as its commands see it. A cancelled ticket is
// gone: the screen then shows a new empty one. The shift closed and the
// ticket held by another terminal are learnt when a command asks the file;
// until then the screen's own state stands.
enum class EstadoComandos {
    NuevoVacio, // new, no line rung yet
    NuevoConLineas, // new, not stored, with lines
    AplazadoCargado, // a parked ticket shown for change
    Cobrado, // stored charged
    CobroIncierto, // its charge met a lost server: not known whether it was stored
    TurnoCerrado, // the shift this screen serves was closed meanwhile
    OtroTerminal, // another terminal holds the ticket
};
constexpr int kEstadosComandos = 7;

enum class ComandoTicket {
    Cobrar,
    Imprimir,
    Comprobante,
    Cocina,
    Cajon,
    Cliente,
    Nuevo,
    Salir,
    Aplazar,
    Dividir,
    Incluir,
    Facturar,
    Mesa,
    Sala,
    Precios,
};
constexpr int kComandosTicket = 15;

enum class RespuestaComando {
    Ejecuta, // the command runs (what it does is its own)
    Nada, // nothing happens, nothing is said
    Rechaza, // the message is shown and nothing else happens
};

struct ReglaComando {
    bool habilitado = true;
    RespuestaComando respuesta = RespuestaComando::Ejecuta;
    // The refusal; empty with Rechaza: the state's own message (the shift's
    // closing, the terminal that holds the ticket), which the command
    // composes from what the file says.
    QString mensaje;
};

const ReglaComando& regla_comando(EstadoComandos estado, ComandoTicket comando);

// The state of the ticket on the screen: what the screen knows, and what the
// last command learnt from the file (the shift closed, the ticket held by
// another terminal).
EstadoComandos estado_comandos(const TicketPantalla& t);

// Every entry to the charge (its button, F12, Ctrl+G, the charge of a parked
// ticket reopened for a change) and to the split asks this first; the
// commands that change a stored ticket (Comprobante, Cocina, Cliente,
// Aplazar, Incluir) meet another terminal's hold in the hold they take
// before changing it, with the same message. For a command that a closed
// shift or another terminal's hold refuses, the file is asked first. True when the table
// keeps the command from running in the state found; the refusal is told
// (the table's text, the shift's closing, the terminal that holds the
// ticket; a file that cannot be read says the command did nothing). False:
// the command runs and makes its own checks against the file.
bool comando_rechazado(TicketPantalla& t, ComandoTicket comando);

// The command-bar button of each command (nullptr: not a command-bar one).
const char* boton_comando_ticket(ComandoTicket comando);

// The captions used in the refusals.
QString texto_estado_comandos(EstadoComandos estado);
QString texto_comando_ticket(ComandoTicket comando);

} // namespace vq::pos
