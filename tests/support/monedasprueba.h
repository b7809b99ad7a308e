#pragma once
// The two currencies as most tests keep them: euros the main one with two
// decimals, pesetas without decimals, 166.386 pesetas to the euro, two
// decimals for quantities, discounts and totals.

#include "core/estado.h"

namespace vq::test {

inline void euros_principal_y_pesetas()
{
    auto& e = estado();
    e.MonedaPrincipal = 2;
    e.RelacionMonedas = 166.386;
    e.DecimalesPesetas = 0;
    e.DecimalesEuros = 2;
    e.DecimalesCantidades = 2;
    e.DecimalesDescuento = 2;
    e.DecimalesTotal = 2;
}

} // namespace vq::test
