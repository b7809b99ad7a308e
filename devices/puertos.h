#pragma once
// The three serial ports of the till (receipt printer, customer display,
// cash drawer), one object each for the whole run; set up, opened and
// written by the device code. Real ports unless a test installs others.

#include "devices/puertoserie.h"

#include <memory>

namespace vq {

PuertoSerie& comImpresora();
PuertoSerie& comVisor();
PuertoSerie& comTicket();

enum class PuertoTpv { Impresora, Visor, Ticket };
// Puts another port (a fake) in the place of one of the three.
void instala_puerto(PuertoTpv cual, std::unique_ptr<PuertoSerie> puerto);

} // namespace vq
