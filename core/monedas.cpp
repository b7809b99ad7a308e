/*
 * Looks up the name of a currency in the settings and falls back to its initial name when the
 * setting reads as empty, so an emptied setting cannot leave amounts without a currency name.
 */
#include "core/monedas.h"

#include "platform/settings.h"

namespace vq {

namespace {
    QString texto_moneda_en_vigor(const QString& clave, const QString& inicial)
    {
        const QString t = settings().get(kSeccionMonedas, clave);
        return t.isEmpty() ? inicial : t;
    }
} // namespace

QString texto_moneda_principal() { return texto_moneda_en_vigor(kClaveTextoMoneda1, kTextoMoneda1Inicial); }
QString texto_moneda_secundaria() { return texto_moneda_en_vigor(kClaveTextoMoneda2, kTextoMoneda2Inicial); }
QString texto_de_moneda(int moneda) { return moneda == 1 ? texto_moneda_principal() : texto_moneda_secundaria(); }

} // namespace vq
