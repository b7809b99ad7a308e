#include "pos/pantalla/maquinacambioticket.h"

#include "core/errores.h"
#include "core/estado.h"
#include "devices/cashdro.h"
#include "devices/cashguard.h"
#include "devices/cashkeeper.h"
#include "devices/cashlogy.h"
#include "platform/settings.h"

namespace vq::pos {

namespace {
    bool maquina_encendida(const char* clave)
    {
        return settings().get(QStringLiteral("Opciones"), QLatin1String(clave)) == u"Si";
    }
} // namespace

MaquinaCambio maquina_cambio_activa()
{
    if (maquina_encendida("ActivarCashGuard"))
        return MaquinaCambio::CashGuard;
    if (maquina_encendida("ActivarCashKeeper"))
        return MaquinaCambio::CashKeeper;
    if (maquina_encendida("ActivarCashLogy"))
        return MaquinaCambio::Cashlogy;
    if (maquina_encendida("ActivarCashDro"))
        return MaquinaCambio::CashDro;
    return MaquinaCambio::Ninguna;
}

MaquinaCambio inicia_maquina_cambio()
{
    const MaquinaCambio m = maquina_cambio_activa();
    switch (m) {
    case MaquinaCambio::CashGuard:
        estado().CobroEnCurso = false;
        dispositivos::frmCashGuard_datos().cmdIniciarOcx_Click();
        break;
    case MaquinaCambio::CashKeeper:
        try {
            dispositivos::conecta_cashkeeper();
        } catch (const std::exception& e) {
            if (!estado().CapturaErrores)
                throw;
            escribe_causa_log(QStringLiteral("inicia_maquina_cambio"), e);
        }
        break;
    case MaquinaCambio::Cashlogy:
        dispositivos::conexion_cashlogy().bntConnect_Click();
        break;
    case MaquinaCambio::CashDro:
        dispositivos::prepara_carpeta_cashdro();
        break;
    case MaquinaCambio::Ninguna:
        break;
    }
    return m;
}

bool detiene_maquina_cambio()
{
    if (!maquina_encendida("ActivarCashGuard"))
        return false;
    dispositivos::frmCashGuard_datos().cmdSalirOcx_Click();
    dispositivos::cashguard().ventana = dispositivos::VentanaCashGuard {};
    return true;
}

} // namespace vq::pos
