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

    // The operation of the first cash machine switched on; Cashlogy only once
    // its connector answers.
    void segun_maquina_cajon(
        const std::function<void()>& keeper, const std::function<void()>& dro, const std::function<void()>& logy)
    {
        try {
            if (maquina_activa("ActivarCashKeeper"))
                keeper();
            else if (maquina_activa("ActivarCashDro"))
                dro();
            else if (maquina_activa("ActivarCashLogy")) {
                if (dispositivos::cashlogy().CashlogyActivo)
                    logy();
                else
                    msgBox(QStringLiteral("espere que se inicie el cajón"));
            }
        } catch (const std::exception& e) {
            muestra_error(e);
        }
    }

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
    segun_maquina_cajon([] { dispositivos::solicita_cambio_cashkeeper(); },
        [] { dispositivos::solicita_cambio_cashdro(); }, [] { dispositivos::solicita_cambio_cashlogy(); });
}

void TicketPantalla::CmdCKIngresos_Click()
{
    segun_maquina_cajon([this] { dispositivos::ingresa_efectivo_cashkeeper(QString::number(CajaActual)); },
        [this] {
            if (dispositivos::solicita_carga_cashdro())
                espera_cashdro().empieza(dispositivos::EsperaRespuestaCashDro::kLimiteTpvMs);
        },
        [] { dispositivos::agrega_cambio_cashlogy(); });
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
