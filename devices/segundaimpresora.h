#pragma once
// The second receipt printer: the caller remembers the current printer,
// switches to the second one, prints, and puts the first one back.

#include <cstdint>

namespace vq {

// Remembers the position of the current printer among the installed ones.
void guarda_impresora_actual();
// Makes the printer of "Impresora2Modelo" current when it is a "[Windows]. "
// connection: the first installed printer whose name begins the stored name.
void selecciona_impresora2();
// Makes the remembered printer current again.
void restaura_impresora();
// "Impresora2Activar" is "Si".
bool dime_impresora2_activa();
// The ticket has a line whose article is not kept off the second printer
// (an article that is not on file counts as one for it).
bool hay_lineas_segunda_impresora(int32_t numero_ticket);

} // namespace vq
