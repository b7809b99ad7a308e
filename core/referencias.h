#pragma once
// Conventions hidden in texts: ticket lines that join two article codes with
// "+", invoice lines that stand for an invoiced delivery note ("ALBARAN"
// followed by its number) and values shown with a trailing part in
// parentheses.

#include <QString>
#include <QVariant>
#include <cstdint>

namespace vq {

// True when the text holds a "+" anywhere.
bool contiene_signo_mas(const QString& texto);
// The text before / after the first "+" ("" when there is none).
QString dime_parte_antes_mas(const QString& texto);
QString dime_parte_despues_mas(const QString& texto);

// True for a line article code beginning with exactly "ALBARA" or "Albara".
bool es_linea_albaran(const QVariant& valor);
bool es_linea_albaran(const QString& articulo);
// True when the document of that number has a line whose article is longer
// than 6 characters and begins with "ALBARAN" or "Albaran". Any failure (no
// open company, a missing table) shows the error box and gives false.
bool tiene_lineas_albaran(const QString& tabla_lineas, int32_t numero);

// The text without its trailing part in parentheses: "1.234,50 (3)" gives
// "1.234,50"; a text that does not end in ")" comes back unchanged.
QString quita_parentesis_final(const QString& texto);

} // namespace vq
