#pragma once
// The test prints of the printer set-up: the last stored ticket printed on
// the printer under test through its print format, by the receipt print
// engine, which installs its entry here.

#include <QString>
#include <cstdint>
#include <functional>

namespace vq::impresion {

// One call of the receipt print engine's entry that prints a stored document
// through a print format on POS printer `impresora` (1 to 5).
struct LlamadaTicketFormato {
    int32_t formato = 0;
    int32_t numero = 0;
    bool cabecera = false;
    bool segunda_impresora = false;
    bool opcion1 = false;
    bool opcion2 = false;
    bool opcion3 = false;
    int impresora = 1;
    bool marca_impresos = false; // the kitchen marks of the printed lines are written
    bool imprime_todo = false;
};
// True when the printer took the whole printout.
using MotorTicketFormato = std::function<bool(const LlamadaTicketFormato&)>;
// The engine installs its entry at start; none is installed until it does.
void instala_motor_ticket_formato(MotorTicketFormato motor);
bool hay_motor_ticket_formato();

// The test of POS printer n (1 to 5), its settings already stored: the last
// ticket of the company file through the format of the list entry (the code
// in front of its " - "); with no ticket stored, printer 1 prints the fixed
// test receipt and the others nothing. A test print never marks the ticket's
// lines as sent to the kitchen. False when nothing could be printed; a
// print of the last ticket that fails is told with its cause.
bool prueba_impresora(int n, const QString& entrada_formato);

} // namespace vq::impresion
