#pragma once
// The waiter a card or bracelet belongs to, from the code the card reader
// of the ticket screen delivers.

#include <QString>

namespace vq::pos {

// The result when no waiter carries the card.
inline const QString kTarjetaSinCamarero = QStringLiteral("XXX");

// "Codigo;Nombre" of the first waiter whose [rediff] is the code (letter case
// ignored), after every line feed and carriage return of the code is dropped;
// a waiter without a name gives "Codigo;". kTarjetaSinCamarero when no waiter
// has it. The code is bound as a value. Opens a connection of its own to the
// company file and closes it; a failure to open or read goes to the caller.
QString busca_camarero_tarjeta(const QString& codigo);

} // namespace vq::pos
