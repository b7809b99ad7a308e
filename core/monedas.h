#pragma once
// The names of the two currencies of the amounts, as every window, printout
// and device shows them: currency 1 is named by the setting
// "TextoMonedaPrincipal" of "Opciones", currency 2 by "TextoMonedaSecundaria".
// A name this terminal has not set is the one a first start writes, so a
// restored company, a second terminal or a terminal on a server names its
// money as the terminal that made the company does. Read on every call.

#include <QString>

namespace vq {

inline const QString kSeccionMonedas = QStringLiteral("Opciones");
inline const QString kClaveTextoMoneda1 = QStringLiteral("TextoMonedaPrincipal");
inline const QString kClaveTextoMoneda2 = QStringLiteral("TextoMonedaSecundaria");
// What a first start writes: currency 1 the peseta, currency 2 the euro.
inline const QString kTextoMoneda1Inicial = QStringLiteral("Pesetas");
inline const QString kTextoMoneda2Inicial = QStringLiteral("Euros");

QString texto_moneda_principal(); // currency 1
QString texto_moneda_secundaria(); // currency 2
// Currency 1's name for 1, currency 2's for any other number.
QString texto_de_moneda(int moneda);

} // namespace vq
