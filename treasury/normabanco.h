#pragma once
// The texts of the bank direct-debit files: a text cleaned for a bank file,
// the SEPA creditor identifier of the company and a text padded on the left.
// None of them reads the database, a window or the program's state.

#include <QString>
#include <cstdint>

namespace vq::tesoreria {

// Deletes every character of borrar, then replaces, pair by pair, the first
// character of each pair of pares by the second (a last character without
// partner is deleted), then modo 0 capitals, 1 small letters, any other value
// leaves the case; finally the blanks at both ends go.
QString normaliza_texto_banco(const QString& texto, int16_t modo, const QString& borrar, const QString& pares);

// The SEPA creditor identifier: the country in capitals, the two check
// digits (ISO 7064 MOD 97-10 over the tax number and the country only), the
// business code as given and the cleaned tax number (one "0" in front when
// it is shorter than 9 characters); with separadores a "-" after the check
// digits and after the business code. The empty text for an empty tax
// number.
QString calcula_identificador_acreedor(
    const QString& nif, const QString& codigo_comercial, const QString& pais, bool separadores);

// The text with relleno put in front of it as many times as longitud exceeds
// its length; never cut.
QString rellena_izquierda(const QString& texto, int16_t longitud, const QString& relleno);

// The characters a tax number loses before it goes into a bank file.
inline const QString kBorrarNifBanco = QStringLiteral(" ?/-?:().,'+?.");

} // namespace vq::tesoreria
