#pragma once
// The paper engine of the print formats and their PDF renderer, as the
// document print dialog reaches them: installable entries, so the layout
// engine can put its own in.

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

namespace vq::impresion {

// Prints one stored document through a print format: format, document,
// footer only, second receipt printer, no paper cut, header flag. True when
// it printed.
using ImpresionDocumentoFormato = std::function<bool(
    int32_t formato, int32_t numero, int salta_cabecera, int segunda_impresora, int sin_corte, int cabecera)>;
void instala_impresion_documento_formato(ImpresionDocumentoFormato impresion);
// Unless another engine is installed (tests) the document goes through the
// document engine, imprime_documento_papel; any non-zero flag is set.
bool imprime_documento_formato(
    int32_t formato, int32_t numero, int salta_cabecera, int segunda_impresora, int sin_corte, int cabecera);

// Renders the ticked documents, in order, into one PDF in the working folder
// under dime_fichero_pdf of the format's kind and the current document; no
// file when nothing was rendered.
using GeneracionPdf = std::function<void(int32_t formato, int32_t actual, const QList<int32_t>& marcados)>;
void instala_generacion_pdf(GeneracionPdf generacion);
// Without a renderer installed no file is written.
void genera_documento_pdf(int32_t formato, int32_t actual, const QList<int32_t>& marcados);

// The PDF name of a document: the kind up to its first blank, in lower case,
// without its last two letters for "albaranes" and its last one otherwise,
// then the number and ".pdf" ("Facturas de Venta", "25": factura25.pdf).
QString dime_fichero_pdf(const QString& tipo, const QString& numero);
// A print format's colour name as six hexadecimal digits, blue, green and
// red ("Rojo": "000080"); any other name, "Negro" and "" among them, black.
// The same colours as every other printout of the formats.
QString dime_color_hex(const QString& nombre);
// The text a PDF item draws: the text as it is, whatever the field.
QString dime_texto_campo_pdf(const QString& texto, const QString& campo);
// The stem both file names of a document share: the kind's first word in
// lower case less its plural ending ("factura", "albaran").
QString raiz_fichero_documento(const QString& tipo);

} // namespace vq::impresion
