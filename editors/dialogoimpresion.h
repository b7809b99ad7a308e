#pragma once
// Opening the document print dialog "frmImprimirDocumentos" on one record of
// a table (a document, a receipt) with a print format, as the editors print.

#include <QString>
#include <cstdint>

namespace vq::editores {

// The dialog on the table, the format (its code, and the text its label
// etiFormato2 shows) and the record's number. Modal: shown and released when
// it closes; otherwise it lives on by itself. While the dialog is not part of
// the program it says so, titled with the caller's caption, and gives false.
bool abre_impresion_documentos(const QString& tabla, int32_t codigo_formato, const QString& texto_formato,
    const QString& codigo_registro, bool modal, const QString& titulo);

} // namespace vq::editores
