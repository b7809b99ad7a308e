/*
 * Handles the till's cash buttons: opening the drawer, giving change, paying in and paying out.
 * Each click reads the settings again and goes to the first machine found switched on, in the
 * order that handler tests them. What has to be asked or opened outside the machines goes through
 * m_servicios, which can be replaced. CashDro requests that are accepted start a wait on
 * m_tmrDrop, whose result is passed on to the device code.
 */
#include "pos/cajontpv.h"

#include "core/consultas.h"
#include "core/controllog.h"
#include "core/estado.h"
#include "core/formato.h"
#include "devices/cajon.h"
#include "devices/cashkeeper.h"
#include "devices/cashlogy.h"
#include "platform/context.h"
#include "platform/settings.h"
#include "platform/windowservices.h"
#include "pos/cobroticket.h"

#include <limits>

namespace vq::pos {

namespace {
    // Only the exact text "Si" switches a machine on; "SI" or "Sí" counts as off.
    bool maquina_cajon(const char* clave)
    {
        return settings().get(QStringLiteral("Opciones"), QString::fromLatin1(clave)) == u"Si";
    }
    const QString kEsperaCajonTpv = QStringLiteral("espere que se inicie el cajón");
} // namespace

// The base answers act as a cancel, so pide_pago yields no payment until other services are set.
std::optional<QString> ServiciosCajonTpv::pide_importe() { return std::nullopt; }
std::optional<QString> ServiciosCajonTpv::pide_concepto() { return std::nullopt; }
void ServiciosCajonTpv::abre_gastos() {}
// The vq:: qualifier is needed: without it the method would call itself without end.
void ServiciosCajonTpv::abre_cajon() { vq::abre_cajon(); }

CajonTpv::CajonTpv(QObject* padre)
    : QObject(padre)
    , m_servicios(std::make_shared<ServiciosCajonTpv>())
{
    // With this as context object, the connection ends when the till object is destroyed.
    connect(&m_tmrDrop, &dispositivos::EsperaRespuestaCashDro::terminada, this,
        [](dispositivos::EsperaRespuestaCashDro::Resultado r) { dispositivos::atiende_respuesta_tpv_cashdro(r); });
}

// A null pointer brings the base services back, so m_servicios is never null and the handlers call
// it unchecked.
void CajonTpv::pon_servicios(std::shared_ptr<ServiciosCajonTpv> servicios)
{
    m_servicios = servicios ? std::move(servicios) : std::make_shared<ServiciosCajonTpv>();
}

int32_t CajonTpv::codigo_camarero() const { return extrae_codigo_texto(camarero); }

PanelCajon CajonTpv::btnCajon_Click() const
{
    for (const char* clave : { "ActivarCashLogy", "ActivarCashKeeper", "ActivarCashDro", "ActivarCashBIP" })
        if (maquina_cajon(clave))
            return PanelCajon::Maquina;
    return PanelCajon::Motivos;
}

// Logs the reason and till number before opening the drawer. A failed log entry is reported but
// does not stop the opening, which is why that call stands outside the try.
void CajonTpv::cmdMoCajon_Click(const QString& motivo)
{
    try {
        auditoria::registra_log_usuario(6, codigo_camarero(), 0, QStringLiteral(" "),
            motivo + QStringLiteral(" Caja: ") + QString::number(CajaActual), 0, Currency(), Currency(), Currency());
    } catch (const std::exception& e) {
        msgBox(QStringLiteral("No se ha podido anotar la apertura del cajón: ") + QString::fromUtf8(e.what()),
            MsgIcon::Critical);
    }
    m_servicios->abre_cajon();
}

void CajonTpv::CmdCKCambio_Click()
{
    if (maquina_cajon("ActivarCashKeeper")) {
        try {
            dispositivos::solicita_cambio_cashkeeper();
        } catch (const std::exception& e) {
            msgBox(QString::fromUtf8(e.what()), MsgIcon::Critical);
        }
    } else if (maquina_cajon("ActivarCashDro")) {
        dispositivos::solicita_cambio_cashdro();
    } else if (maquina_cajon("ActivarCashLogy")) {
        // Until CashlogyActivo is set the request is not sent, and the user is asked to wait.
        if (dispositivos::cashlogy().CashlogyActivo)
            dispositivos::solicita_cambio_cashlogy();
        else
            msgBox(kEsperaCajonTpv);
    }
}

void CajonTpv::CmdCKIngresos_Click()
{
    if (maquina_cajon("ActivarCashKeeper")) {
        try {
            dispositivos::ingresa_efectivo_cashkeeper(QString::number(CajaActual));
        } catch (const std::exception& e) {
            msgBox(QString::fromUtf8(e.what()), MsgIcon::Critical);
        }
    } else if (maquina_cajon("ActivarCashDro")) {
        // The wait starts only for a load the machine accepted; a refusal is reported as busy.
        if (dispositivos::solicita_carga_cashdro())
            espera_cashdro();
        else
            msgBox(QStringLiteral("Cajón ocupado con otra operación"));
    } else if (maquina_cajon("ActivarCashLogy")) {
        if (dispositivos::cashlogy().CashlogyActivo)
            dispositivos::agrega_cambio_cashlogy();
        else
            msgBox(kEsperaCajonTpv);
    }
}

// Shared by paying in and paying out; the outcome arrives through the terminada signal connected
// in the constructor.
void CajonTpv::espera_cashdro() { m_tmrDrop.empieza(kEsperaMaximaCashDroMs); }

// Returns the amount in cents with its concept. Cancelling the amount ends it before the concept
// is asked, while cancelling the concept just leaves it empty.
std::optional<std::pair<int32_t, QString>> CajonTpv::pide_pago()
{
    const std::optional<QString> importe = m_servicios->pide_importe();
    if (!importe)
        return std::nullopt;
    const QString concepto = m_servicios->pide_concepto().value_or(QString());
    // Rounding comes first because the integer division drops the remainder. With a Scale of
    // 10000, 12.345 becomes 12.35, raw 123500, and 1235 cents; unrounded it would give 1234.
    const int64_t centimos = valor_importe_cobro(*importe).roundHalfUp(2).raw() / (Currency::Scale / 100);
    // Zero, negative amounts and those above 2147483647 cents, which would not fit the int32_t,
    // end like a cancel, without a message.
    if (centimos <= 0 || centimos > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return std::pair { int32_t(centimos), concepto };
}

void CajonTpv::btnTeclado_Click()
{
    // Money leaves the till only for a user with the right to the expenses,
    // whichever way it goes out.
    const QString usuario = estado().UsuarioActual;
    if (!comprueba_acceso_usuario(usuario, QStringLiteral("C91"))) {
        msgBox(QStringLiteral("El usuario actual ") + usuario + QStringLiteral(" no tiene acceso a esta opción."),
            MsgIcon::Critical);
        return;
    }
    if (maquina_cajon("ActivarCashKeeper")) {
        if (const auto pago = pide_pago()) {
            try {
                dispositivos::retira_efectivo_cashkeeper(
                    pago->first, QString::number(CajaActual), codigo_camarero(), pago->second);
            } catch (const std::exception& e) {
                msgBox(QString::fromUtf8(e.what()), MsgIcon::Critical);
            }
        }
    } else if (maquina_cajon("ActivarCashLogy")) {
        // Checked before the concept is asked, so nobody types one for a machine that is not
        // ready. No amount is asked on this path.
        if (!dispositivos::cashlogy().CashlogyActivo) {
            msgBox(kEsperaCajonTpv);
            return;
        }
        const QString concepto = m_servicios->pide_concepto().value_or(QString());
        dispositivos::retira_efectivo_cashlogy(codigo_camarero(), concepto);
    } else if (maquina_cajon("ActivarCashBIP")) {
        // Leaving here keeps CashBIP out of the last branch, which would open the expenses.
        return;
    } else if (maquina_cajon("ActivarCashDro")) {
        if (const auto pago = pide_pago()) {
            if (dispositivos::solicita_pago_cashdro(codigo_camarero(), pago->second, pago->first))
                espera_cashdro();
            else
                msgBox(QStringLiteral("Cajón ocupado con otra operación"));
        }
    } else {
        // Reached when none of the four machines is on: the payment is handled by abre_gastos,
        // with the busy pointer shown around the call.
        if (context().services)
            services().setBusy(true);
        m_servicios->abre_gastos();
        if (context().services)
            services().setBusy(false);
    }
}

} // namespace vq::pos
