#pragma once
// The commit rules of the article form's extra-families and composition
// grids: a typed code looked up and its line filled, and the composition
// totals, without windows.

#include "masterfiles/articulos.h"
#include "platform/currency.h"

#include <vector>

namespace vq::maestros {

// A family code typed in the extra-families grid (at most 4 characters):
// true with the line's name filled when the family exists; otherwise a beep
// and the line emptied.
bool carga_familia_en_linea(LineaFamilia& linea, const QString& codigo);

// A component code typed in the composition grid: true with the line filled
// when the article exists (its description, the quantity 1 when none was
// typed, its PVP 1 as the price); otherwise a beep and only the code kept.
bool carga_componente_en_linea(LineaComponente& linea, const QString& codigo);

// The line amount (quantity x price) and the tab's totals, exact.
Currency importe_componente(const LineaComponente& linea);
struct TotalesComposicion {
    Currency cantidades; // to 4 decimals
    Currency importes;
};
TotalesComposicion calcula_totales_composicion(const std::vector<LineaComponente>& lineas);

} // namespace vq::maestros
