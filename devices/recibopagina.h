#pragma once
// A receipt on a page printer (a printer without control codes, a PDF, a
// picture): its lines laid out by character cells on a page list, in a
// fixed-pitch family, with no control sequence, so its columns stand as on
// the receipt printer and the whole receipt goes out as the page printer's
// one job.

#include "devices/lienzo.h"
#include "devices/pintorbytes.h"

#include <QList>
#include <utility>

namespace vq {

// The family a receipt line is drawn in on a page: the line's own when it
// is a fixed-pitch one, else Courier New; a family the system lacks falls
// back to its fixed-pitch family when drawn (familia_impresion).
QString familia_recibo(const LineaTicket& l);

// The runs of characters of a receipt line (control characters as blanks),
// each with the cell it starts on, counted from 0: every run is placed at its
// own cell, so the columns stand whatever the family's widths.
QList<std::pair<qsizetype, QString>> trozos_recibo(const QString& texto);

// Lays the lines out from the page's print position down: each run of
// characters at its column times the cell width (the width of a character
// of the line's font), each line one line high; a line past the page's
// foot starts a new page. Control characters come out as blanks.
void recibo_a_pagina(Lienzo& lienzo, const QList<LineaTicket>& lineas);

// The lines laid out at the printer object's print position and drawn on
// it; its document stays open for the caller to end.
void dibuja_recibo(ObjetoImpresora& impresora, const QList<LineaTicket>& lineas);

} // namespace vq
