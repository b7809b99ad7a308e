#pragma once
// The drawer and the cash machine at the ticket screen, without the screen:
// which panel the drawer command opens, a drawer opening with its reason in
// the operation log, the machine panel's change and pay-in, the "Gastos"
// command that pays money out through the machine or opens the expenses
// file, and the wait for the CashDro's reply to a pay-in or payout.

#include "devices/cashdro.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace vq::pos {

// What the commands ask of the world around them. The screen installs the
// dialogs (ServiciosCajonTpvTactiles); tests install fakes. Without them a
// dialog counts as cancelled.
class ServiciosCajonTpv {
public:
    virtual ~ServiciosCajonTpv() = default;
    // The amount pad in tendered-amount mode: the amount, or nothing.
    virtual std::optional<QString> pide_importe();
    // The keyboard for the concept of a payout: the text, or nothing.
    virtual std::optional<QString> pide_concepto();
    // The income and expenses file on the expenses table.
    virtual void abre_gastos();
    virtual void abre_cajon();
};

enum class PanelCajon { Motivos, Maquina };

class CajonTpv : public QObject {
    Q_OBJECT
public:
    // How long the screen waits for the CashDro's reply to a pay-in or payout.
    static constexpr double kEsperaMaximaCashDroMs = dispositivos::EsperaRespuestaCashDro::kLimiteTpvMs;

    explicit CajonTpv(QObject* padre = nullptr);
    void pon_servicios(std::shared_ptr<ServiciosCajonTpv> servicios);

    // The till the screen works for and the text of its waiter list
    // ("3 - LUIS").
    int32_t CajaActual = 0;
    QString camarero;

    // The drawer command: the machine panel when any machine is switched
    // on, else the reasons panel.
    PanelCajon btnCajon_Click() const;
    // A reason button of the reasons panel (its caption): logged, then the
    // drawer opens.
    void cmdMoCajon_Click(const QString& motivo);
    void CmdCKCambio_Click();
    void CmdCKIngresos_Click();
    // "Gastos".
    void btnTeclado_Click();

    // The CashDro reply wait of the screen (its tmrDrop).
    dispositivos::EsperaRespuestaCashDro& tmrDrop() { return m_tmrDrop; }

private:
    int32_t codigo_camarero() const;
    // The amount of a payout in whole cents and its concept; nothing when
    // the pad was cancelled or the amount does not fit.
    std::optional<std::pair<int32_t, QString>> pide_pago();
    void espera_cashdro();

    std::shared_ptr<ServiciosCajonTpv> m_servicios;
    dispositivos::EsperaRespuestaCashDro m_tmrDrop;
};

} // namespace vq::pos
