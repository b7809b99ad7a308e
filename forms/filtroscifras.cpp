#include "forms/filtroscifras.h"

#include "core/estado.h"
#include "core/formato.h"

#include <QVariant>

namespace vq {

QStringList rotulos_sumas(bool todos_los_tipos)
{
    if (todos_los_tipos)
        return { QStringLiteral("Saldo:"), QStringLiteral("Saldo Seleccionados:") };
    return { QStringLiteral("Suma:"), QStringLiteral("Suma Seleccionados:") };
}

QString texto_suma(const Currency& suma)
{
    return formatea_valor(QVariant::fromValue(suma), int(estado().MonedaPrincipal));
}

QString texto_suma_otra_moneda(const Currency& suma)
{
    const EstadoGlobal& g = estado();
    const Currency relacion = Currency::fromDouble(g.RelacionMonedas);
    if (relacion == Currency())
        return {};
    // Converted once and rounded once, to the decimals the text shows.
    if (g.MonedaPrincipal == 1)
        return formatea_valor(QVariant::fromValue(convierte_moneda(suma, true, decimales_importe(2))), 2);
    return formatea_valor(QVariant::fromValue(convierte_moneda(suma, false, decimales_importe(1))), 1);
}

} // namespace vq
