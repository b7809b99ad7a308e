#pragma once
// The grid printing service: a result grid as a ruled table through the table
// model, its fixed rows repeated as header rows on every page, framed by up
// to two headings above it and a closing line under it.

#include "forms/impresioninformes.h"
#include "reports/tablaimpresion.h"

class QTableWidget;

namespace vq::informes {

// Loads the grid into the model: the columns that fit in the page width at
// their own widths, scaled to the target width when it is above 0; the grid's
// header as the header row.
void carga_rejilla_en_tabla(clsTablePrint& tabla, const QTableWidget& rejilla, double destino, double ancho_pagina);

// The whole printout laid out from the output's position. Throws VqError
// when the grid cannot be printed.
void maqueta_printerflex(Lienzo& l, const QTableWidget& rejilla, const AjustesPrinterFlex& a);

// Refuses, before anything is drawn, a grid without its title row or whose
// first column alone is wider than the page: the message, else "".
QString rejilla_no_imprimible(const QTableWidget& rejilla, double ancho_pagina);

// The routine installed into forms/: on the printer object and the current
// printer; a failure drops the job and shows its description titled "Error".
void imprime_printerflex(QTableWidget& rejilla, const AjustesPrinterFlex& a);

} // namespace vq::informes
