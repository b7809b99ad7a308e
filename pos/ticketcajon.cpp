// The drawer button of the ticket screen: without a cash machine, the panel
// of reasons for opening the drawer (each opening logged with its reason and
// till); with one, the machine's panel for change and cash loading.
#include "pos/ticketpantalla.h"

#include "core/controllog.h"
#include "core/errores.h"
#include "core/formato.h"
#include "devices/cashdro.h"
#include "devices/cashkeeper.h"
#include "devices/cashlogy.h"
#include "platform/settings.h"
#include "platform/windowservices.h"
#include "pos/inicioticket.h"

namespace vq::pos {

namespace {

    bool maquina_activa(const char* clave)
    {
        return settings().get(QStringLiteral("Opciones"), QString::fromLatin1(clave)) == QStringLiteral("Si");
    }

    // The log's code of the drawer opened with a reason.
    constexpr int kOperacionCajonMotivo = 6;

    const QString kEsperaCajon = QStringLiteral("espere que se inicie el cajón");

} // namespace

void TicketPantalla::btnCajon_Click()
{
    if (!maquina_activa("ActivarCashLogy") && !maquina_activa("ActivarCashKeeper") && !maquina_activa("ActivarCashdro")
        && !maquina_activa("ActivarCashBIP"))
        frmCajonVisible = true;
    else
        frmCashkeeperVisible = true;
}

void TicketPantalla::cmdMoCajon_Click(const QString& motivo)
{
    try {
        auditoria::registra_log_usuario(kOperacionCajonMotivo, extrae_codigo_texto(comCamarero), 0, QStringLiteral(" "),
            motivo + QStringLiteral(" Caja: ") + QString::number(CajaActual), 0, Currency(), Currency(), Currency());
        dispositivos_turno().abre_cajon();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    frmCajonVisible = false;
}

void TicketPantalla::CmdCKCambio_Click()
{
    try {
        if (maquina_activa("ActivarCashKeeper")) {
            dispositivos::solicita_cambio_cashkeeper();
        } else if (maquina_activa("ActivarCashDro")) {
            dispositivos::solicita_cambio_cashdro();
        } else if (maquina_activa("ActivarCashLogy")) {
            if (dispositivos::cashlogy().CashlogyActivo)
                dispositivos::solicita_cambio_cashlogy();
            else
                msgBox(kEsperaCajon);
        }
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void TicketPantalla::CmdCKIngresos_Click()
{
    try {
        if (maquina_activa("ActivarCashKeeper")) {
            dispositivos::ingresa_efectivo_cashkeeper(QString::number(CajaActual));
        } else if (maquina_activa("ActivarCashDro")) {
            if (dispositivos::solicita_carga_cashdro())
                espera_cashdro().empieza(dispositivos::EsperaRespuestaCashDro::kLimiteTpvMs);
        } else if (maquina_activa("ActivarCashLogy")) {
            if (dispositivos::cashlogy().CashlogyActivo)
                dispositivos::agrega_cambio_cashlogy();
            else
                msgBox(kEsperaCajon);
        }
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

dispositivos::EsperaRespuestaCashDro& TicketPantalla::espera_cashdro()
{
    if (!tmrDrop) {
        tmrDrop = std::make_shared<dispositivos::EsperaRespuestaCashDro>();
        QObject::connect(tmrDrop.get(), &dispositivos::EsperaRespuestaCashDro::terminada, tmrDrop.get(),
            [](dispositivos::EsperaRespuestaCashDro::Resultado r, const QString&) {
                dispositivos::atiende_respuesta_tpv_cashdro(r);
            });
    }
    return *tmrDrop;
}

} // namespace vq::pos
