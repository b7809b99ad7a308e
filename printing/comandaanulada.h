#pragma once
// The cancelled-order slip: when a line of a ticket is deleted or lowered,
// the printer that prepares its article gets a short fixed printout
// ("COMANDA ANULADA") with the waiter, the table, the date and the line.

#include <QString>
#include <QStringList>

namespace vq::impresion {

// The four ways a receipt printer is driven: the printer object (W), a spooled
// job with control codes (S), a serial port (C), a port opened as a file (D).
enum class FormaComanda { Objeto, Cola, Serie, Fichero };

// The lines of the slip in that form; fecha is "dd-mm-yyyy hh:mm".
QStringList lineas_comanda_anulada(
    FormaComanda forma, const QString& camarero, const QString& mesa, const QString& fecha, const QString& linea);

// Whether cancellation slips print at all: "OpcionesTPV"/"chkImprAnulaciones"
// is "Si".
bool se_imprimen_anulaciones();

// Prints the slip of that article on its printer (field `impresora` of
// Articulos: 0 none, 1 printer 2, anything else printer 1), when
// "OpcionesTPV"/"chkImprAnulaciones" is "Si". False when nothing went out,
// whether on purpose or after the printer error box.
bool imprime_comanda_anulada(
    const QString& articulo, const QString& camarero, const QString& mesa, const QString& linea);

} // namespace vq::impresion
