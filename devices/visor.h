#pragma once
// The customer display: one or two lines of characters facing the customer,
// on a serial port or behind an installed printer. Port, printer, line width
// and every command come from the settings ("Visor…" keys of "OpcionesTPV"),
// so one code path serves any model.

#include <QString>
#include <cstdint>

namespace vq {

// Selects the character set, then clears the display.
void inicializa_visor();
// The text, fitted to the line width, at the start of line 1 (linea 1) or 2
// (any other value); a control character or DEL in it goes as a blank.
void muestra_linea_visor(const QString& texto, int16_t linea);
// Initialises, then writes "Texto Prueba Linea 1" and, on two lines, "Texto
// Prueba Linea 2". A display that could not be reached is told to the user;
// false then.
bool prueba_visor();

// The text as a line of that width goes out: cut to the width when longer
// than the width less 2, otherwise filled with blanks to the width.
QString ajusta_texto_visor(const QString& texto, int ancho);

} // namespace vq
