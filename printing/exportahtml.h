#pragma once
// A stored document written through its print format as one HTML page: the
// header block, the detail lines (delivery notes an invoice includes, the
// work and material sections of an attendance work order) and the foot, each
// item a block placed in centimetres from the top-left corner of the page.
// The designer's preview opens the page it writes.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>

namespace vq::impresion {

// The name of the page of a document: the kind's first word in lower case
// less its plural ending, the number, ".htm" (factura123.htm). No folder.
QString dime_fichero_html(const QString& tipo, int32_t numero);

// A number as HTML and style sheets take it: a point for the decimals, no
// grouping, whole values without decimals; a single-precision value with up
// to 7 significant digits, a double with up to 15. A text keeps its form
// with its first comma turned into a point; Null and empty give "".
QString formatea_valor_punto(const QVariant& valor);
inline QString formatea_numero_html(const QVariant& valor) { return formatea_valor_punto(valor); }

// The text without its carriage returns and line feeds.
QString quita_saltos_linea(const QString& texto);

// A text of the database or of the format as it shows on the page: "&",
// "<", ">" and both quotes as character references, every control
// character but TAB, CR and LF, and DEL, as a blank.
QString escapa_html(const QString& texto);

// Writes the page of document `numero` through format `formato` into the
// working folder (estado().CarpetaTrabajo) under dime_fichero_html of the
// format's kind: the whole page or, on failure, nothing (an older page of
// that name stays as it was). True when the page was written; false for a
// format that is not stored or a file that cannot be written. With
// CapturaErrores off the first failing value reaches the caller (VqError).
bool exporta_documento_html(int32_t formato, int32_t numero);

// The page's lines as exporta_documento_html writes them (no line ends);
// empty for a format that is not stored.
QStringList pagina_documento_html(int32_t formato, int32_t numero);

// The header block of the document through the format, line by line: the
// header image, the style block, the company band and two lines per item.
// Empty for a format that is not stored.
QStringList exporta_cabecera_html(int32_t formato, int32_t numero);

} // namespace vq::impresion
