#pragma once
// The cash machine of the ticket screen: the first one switched on in the
// terminal's settings is started when the screen is made; at closing only
// CashGuard is stopped (the others keep their connection for the next
// screen).

namespace vq::pos {

enum class MaquinaCambio { Ninguna, CashGuard, CashKeeper, Cashlogy, CashDro };

// The first of "ActivarCashGuard", "ActivarCashKeeper", "ActivarCashLogy"
// and "ActivarCashDro" (section "Opciones") that is "Si"; the rest are not
// looked at.
MaquinaCambio maquina_cambio_activa();

// Starts that machine: CashGuard logs in through its window's fields (no
// payment is under way then), CashKeeper connects (an error it raises is
// passed over while errors are trapped), Cashlogy's connector is started and
// connected, CashDro's exchange folder is made ready. Each driver tells its
// own failures. Gives the machine started.
MaquinaCambio inicia_maquina_cambio();

// The closing of the screen: CashGuard, when "ActivarCashGuard" is "Si",
// logs out and its window's fields are dropped. True when it was stopped.
bool detiene_maquina_cambio();

} // namespace vq::pos
