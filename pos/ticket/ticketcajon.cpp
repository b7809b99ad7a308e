// The drawer button of the ticket screen: without a cash machine, the panel
// of reasons for opening the drawer (each opening logged with its reason and
// till); with one, the machine's panel for change and cash loading. And
// "Gastos", which pays money out through the machine or opens the expenses.
#include "pos/ticket/ticketpantalla.h"

#include "core/consultas.h"
#include "core/controllog.h"
#include "core/errores.h"
#include "core/formato.h"
#include "devices/cashdro.h"
#include "devices/cashkeeper.h"
#include "devices/cashlogy.h"
#include "platform/settings.h"
#include "platform/windowservices.h"
#include "platform/context.h"
#include "pos/cobro/cobroticket.h"
#include "pos/ticket/inicioticket.h"

#include <limits>

namespace vq::pos {

namespace {

    bool maquina_activa(const char* clave)
    {
        return settings().get(QStringLiteral("Opciones"), QString::fromLatin1(clave)) == QStringLiteral("Si");
    }

    const QString kCajonOcupado = QStringLiteral("Cajón ocupado con otra operación");
    const QString kEsperaCajon = QStringLiteral("espere que se inicie el cajón");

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
                    msgBox(kEsperaCajon);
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
    if (!permite_derecho(QStringLiteral("CmdCKCambio")))
        return;
    segun_maquina_cajon([] { dispositivos::solicita_cambio_cashkeeper(); },
        [] { dispositivos::solicita_cambio_cashdro(); }, [] { dispositivos::solicita_cambio_cashlogy(); });
}

void TicketPantalla::CmdCKIngresos_Click()
{
    segun_maquina_cajon([this] { dispositivos::ingresa_efectivo_cashkeeper(QString::number(CajaActual)); },
        [this] {
            if (dispositivos::solicita_carga_cashdro())
                espera_cashdro().empieza(dispositivos::EsperaRespuestaCashDro::kLimiteTpvMs);
            else
                msgBox(kCajonOcupado);
        },
        [] { dispositivos::agrega_cambio_cashlogy(); });
}

TicketPantalla::DestinoGastos TicketPantalla::destino_gastos()
{
    if (maquina_activa("ActivarCashKeeper"))
        return DestinoGastos::CashKeeper;
    if (maquina_activa("ActivarCashLogy"))
        return DestinoGastos::Cashlogy;
    if (maquina_activa("ActivarCashBIP"))
        return DestinoGastos::Ninguno;
    if (maquina_activa("ActivarCashDro"))
        return DestinoGastos::CashDro;
    return DestinoGastos::Fichero;
}

void TicketPantalla::btnTeclado_Click()
{
    const DestinoGastos destino = destino_gastos();
    if (destino == DestinoGastos::Ninguno)
        return;
    // Money leaves the till only for a user with the right to the expenses,
    // whichever way it goes out.
    if (!comprueba_acceso_o_avisa(QStringLiteral("C91")))
        return;
    // The keyboard for the concept; empty when it is cancelled.
    const auto concepto = [this] {
        return dialogos ? dialogos->pide_texto(QString(), false).value_or(QString()) : QString();
    };
    // The amount on the pad in whole cents, then the concept; nothing when
    // the pad is cancelled or the amount is not a payout.
    const auto pago = [&]() -> std::optional<std::pair<int32_t, QString>> {
        const std::optional<QString> importe = dialogos ? dialogos->pide_numero(3, QString()) : std::nullopt;
        if (!importe)
            return std::nullopt;
        const QString texto = concepto();
        const int64_t centimos = valor_importe_cobro(*importe).roundHalfUp(2).raw() / (Currency::Scale / 100);
        if (centimos <= 0 || centimos > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return std::pair { int32_t(centimos), texto };
    };
    const int32_t camarero = extrae_codigo_texto(comCamarero);
    try {
        switch (destino) {
        case DestinoGastos::CashKeeper:
            if (const auto p = pago())
                dispositivos::retira_efectivo_cashkeeper(p->first, QString::number(CajaActual), camarero, p->second);
            break;
        case DestinoGastos::Cashlogy:
            if (dispositivos::cashlogy().CashlogyActivo)
                dispositivos::retira_efectivo_cashlogy(camarero, concepto());
            else
                msgBox(kEsperaCajon);
            break;
        case DestinoGastos::CashDro:
            if (const auto p = pago()) {
                if (dispositivos::solicita_pago_cashdro(camarero, p->second, p->first))
                    espera_cashdro().empieza(dispositivos::EsperaRespuestaCashDro::kLimiteTpvMs);
                else
                    msgBox(kCajonOcupado);
            }
            break;
        case DestinoGastos::Fichero:
            if (dialogos) {
                if (context().services)
                    services().setBusy(true);
                dialogos->abre_gastos();
                if (context().services)
                    services().setBusy(false);
            }
            break;
        case DestinoGastos::Ninguno:
            break;
        }
    } catch (const std::exception& e) {
        if (context().services)
            services().setBusy(false);
        muestra_error(e);
    }
}

dispositivos::EsperaRespuestaCashDro& TicketPantalla::espera_cashdro()
{
    if (!tmrDrop) {
        tmrDrop = std::make_shared<dispositivos::EsperaRespuestaCashDro>();
        dispositivos::EsperaRespuestaCashDro* espera = tmrDrop.get();
        QObject::connect(espera, &dispositivos::EsperaRespuestaCashDro::terminada, espera,
            [espera](dispositivos::EsperaRespuestaCashDro::Resultado r, const QString&) {
                dispositivos::atiende_respuesta_tpv_cashdro(*espera, r);
            });
    }
    return *tmrDrop;
}

} // namespace vq::pos
