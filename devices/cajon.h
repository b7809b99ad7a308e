#pragma once
// The cash drawer, opened as the terminal's settings say: an outside program,
// the opening sequence through a printer (raw or as printed text), a serial
// port, or a port opened as a file.

namespace vq {

// Opens the drawer. Failures are told to the user; true when the drawer's
// device took every byte (or the program was started).
bool abre_cajon();

} // namespace vq
