#pragma once
// The program's current printer and the print dialog the listing forms show
// before they print a grid.

#include <QString>
#include <cstdint>

namespace vq {

// The printer the listings print to, with its settings (values as in
// PrintDialogRequest). A part of the program context; the name is empty
// until one is chosen (the system's default printer then).
struct ImpresoraActual {
    QString nombre;
    int copias = 1;
    int duplex = 1;
    int orientacion = 1;
    int papel = 0;
    int calidad = 0;
};
ImpresoraActual& impresora_actual();

// Shows the print dialog on the current printer with the copies given. On
// acceptance the printer chosen becomes the current one (found among the
// installed printers without regard to case) and takes the copies, duplex,
// orientation, paper and quality chosen; true. Cancelling changes nothing and
// gives false. flags are the caller's dialog options and are kept as given.
bool muestra_dialogo_imprimir(int32_t& flags, int16_t copias);

} // namespace vq
