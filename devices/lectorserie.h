#pragma once
// The serial card reader (bracelets and cards that send their code followed
// by a carriage return): the characters are collected across polls and one
// whole line is handed over at a time. The port belongs to the window that
// polls it (the ticket screen or the waiter picker), which hands it in.

#include <QString>

namespace vq {

class PuertoSerie;

// The longest unfinished line kept: longer, it is dropped with a line in LOG.
inline constexpr qsizetype kLargoMaximoLineaLector = 256;

// One complete line, ending with its carriage return (and whatever came
// after it in the same read), or "" while the line is not complete. No port,
// a closed port or a failed read give "" (the unfinished line is kept).
QString lee_lector_serie(PuertoSerie* puerto);
// The line collected so far.
QString linea_lector_serie();
// Drops the line and its carriage returns and line feeds: the code to look up.
QString limpia_codigo_lector(const QString& linea);

} // namespace vq
