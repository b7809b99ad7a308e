#pragma once
// The opening amount of a shift without its window: the text remembered for
// the shift being opened ("Tickets"/"UltimoTurno", then the shift's code and
// "saldoinicial"), and how a typed text reads as an amount.

#include "platform/currency.h"

#include <QString>

namespace vq::caja {

inline const QString kDebeSerNumerico = QStringLiteral("Debe seleccionar un valor numérico");
inline const QString kDebeSerPositivo = QStringLiteral("Debe seleccionar un valor numérico Positivo");

// The text last left for the shift being opened; "0" when there is none.
QString importe_inicial_guardado();
void guarda_importe_inicial(const QString& texto);

enum class LecturaImporte { NoNumerico, Negativo, ConFraccion, Valido };
// The text as the box shows it, an amount of the main currency
// (lee_importe_tecleado: the point groups thousands, the comma marks the
// decimals; a currency without decimals holds no fraction).
LecturaImporte lee_importe_inicial(const QString& texto, Currency& importe);

} // namespace vq::caja
