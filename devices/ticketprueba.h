#pragma once
// The test receipt: a fixed sample receipt on receipt printer 1, through the
// printer object, a raw job, a serial port or a port opened as a file, as
// the printer's settings say.

#include <QString>
#include <QStringList>

namespace vq {

// Prints it. Failures are told to the user; true when the printer (or the
// port) took every byte of the receipt.
bool imprime_ticket_prueba();

// The seventeen lines of the receipt: rules of the given width, the name,
// today's date and the time of now.
QStringList lineas_ticket_prueba(int columnas, const QString& nombre);

} // namespace vq
