#pragma once
// Stored documents through their print format into one PDF: each document
// from a new page with the format's pictures and header block on every page,
// its lines (the delivery notes an invoice includes expanded or summed up),
// page breaks with their notice, and its footer once. Drawn on the printer
// object's calls, so a recording object shows what a file would hold; the
// file is Qt's PDF writer behind the same object.

#include <QList>
#include <cstdint>

namespace vq {
class ObjetoImpresora;
}

namespace vq::impresion {

// Draws documents `marcados`, in that order, through format `formato` on p:
// the first on the page p has begun, every later one after a new page. The
// number of documents drawn: 0 for a format that is not stored or an empty
// list, and then nothing is drawn. p's document is left for the caller to
// end or drop. With CapturaErrores off the first failing step ends the
// drawing (VqError); with it on the step is skipped.
int dibuja_documentos_pdf(ObjetoImpresora& p, int32_t formato, const QList<int32_t>& marcados);

// The file of genera_documento_pdf: documents `marcados` through format
// `formato` into the working folder under dime_fichero_pdf of the format's
// kind and `actual`. Drawn into a temporary file beside it and put in place
// only once written whole, so a failed save leaves no file of its own (an
// older file of that name stays as it was). True when the file was written;
// false, and no file, for a format that is not stored or no document.
bool escribe_documentos_pdf(int32_t formato, int32_t actual, const QList<int32_t>& marcados);

} // namespace vq::impresion
