// The till history in the tills window: the month-by-month totals with their
// chart, and the documents of the till. Until that history is built these
// commands do nothing; the tabs are set up and emptied by frmcajas.

#include "cashclosing/frmcajas.h"

namespace vq::caja {

void frmcajas::calcula_acumulados() { }
void frmcajas::comAcumulados1_Click() { }
void frmcajas::comAcumulados2_Click() { }
void frmcajas::configura_documentos() { }
void frmcajas::actualiza_documentos() { }
void frmcajas::imprime_documentos(bool) { }
void frmcajas::abre_documento_lista() { }

} // namespace vq::caja
