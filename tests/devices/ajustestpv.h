#pragma once
// Settings and fakes the device tests share.

#include "devices/impresoras.h"
#include "tests/support/testenv.h"

#include <memory>

namespace vq::test {

inline void pon_tpv(TestEnvironment& env, const QString& clave, const QString& valor)
{
    env.settingsStore().save(QStringLiteral("OpcionesTPV"), clave, valor);
}

// Installs fake printers of those names, and gives them back to look at.
inline ImpresorasFalsas& instala_impresoras_falsas(QStringList nombres = {})
{
    auto f = std::make_unique<ImpresorasFalsas>(std::move(nombres));
    auto& r = *f;
    instala_impresoras(std::move(f));
    return r;
}

inline ObjetoImpresoraFalso& instala_objeto_falso()
{
    auto o = std::make_unique<ObjetoImpresoraFalso>();
    auto& r = *o;
    instala_objeto_impresora(std::move(o));
    return r;
}

} // namespace vq::test
