#pragma once
// The list printout (a report-style list view with the page header: title,
// company lines, subtitles, date, page number, underlined headings) and the
// plain grid printout that follows its steps. Each is laid out on a Lienzo
// and then drawn on the printer object; the layout functions serve the tests
// and the benchmarks.

#include "forms/impresioninformes.h"
#include "devices/lienzo.h"

class QTableWidget;
class QTreeWidget;

namespace vq::informes {

// Lays out the list from the printer's position; the page numbers count from
// 1. Throws VqError when the company lines are asked for and [Datos Empresa]
// has no row.
void maqueta_lista(Lienzo& l, QTreeWidget& lista, const PeticionLista& peticion);
void maqueta_rejilla(Lienzo& l, QTableWidget& rejilla, const PeticionRejilla& peticion);

// The routines installed into forms/: print on the printer object and the
// current printer; a failure drops the job and shows the printer error.
void imprime_lista_impresora(QTreeWidget& lista, const PeticionLista& peticion);
void imprime_rejilla_impresora(QTableWidget& rejilla, const PeticionRejilla& peticion);

// The width of the text in the printer object's current font, in
// centimetres: the printer object's own measure.
double mide_texto_impresora(const QString& texto);

} // namespace vq::informes
