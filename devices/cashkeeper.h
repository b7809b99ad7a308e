#pragma once
// The CashKeeper cash machine, reached through its maker's client library,
// which talks to the machine's service on a host. The library cannot run
// here: its operations sit behind ClienteCashKeeper, and the installation
// that has it installs a factory (instala_cliente_cashkeeper). Without one,
// connecting tells that the libraries are missing.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace vq::dispositivos {

// An error the client raises (the library missing, the service unreachable,
// the call lost).
class ErrorCashKeeper : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The eleven operations of the client, amounts in cents. Each may throw
// ErrorCashKeeper.
class ClienteCashKeeper {
public:
    virtual ~ClienteCashKeeper() = default;
    virtual int16_t codigo_ultimo_error() = 0;
    virtual QString texto_ultimo_error() = 0;
    virtual void pon_host(const QString& host) = 0;
    virtual bool conectado() = 0;
    virtual bool cambio() = 0;
    virtual bool ingreso(int32_t& ingresado) = 0;
    virtual bool pago(int32_t pedido, int32_t& pagado) = 0;
    virtual bool cobro(int32_t importe) = 0;
    virtual bool operacion(int32_t codigo, int32_t importe) = 0;
    virtual bool configura() = 0;
    virtual bool saldo(int32_t& nivel) = 0;
};

namespace operacion_cashkeeper {
    constexpr int32_t AbreCajon = 0;
    constexpr int32_t CierrePorNiveles = 7;
    constexpr int32_t CierreDejandoImporte = 15;
}

struct EstadoCashKeeper {
    bool CashKeeperConectado = false;
    std::unique_ptr<ClienteCashKeeper> cliente;
    std::function<std::unique_ptr<ClienteCashKeeper>()> fabrica;
};
EstadoCashKeeper& cashkeeper();
void instala_cliente_cashkeeper(std::function<std::unique_ptr<ClienteCashKeeper>()> fabrica);

// How a charge or pay-out ended: done, refused by the machine, or no answer
// (the call raised: the machine may have moved money; never repeated).
enum class ResultadoCashKeeper { Hecho, Rechazado, SinRespuesta };

// Connecting tells every failure itself. The drawer, configuration, change,
// pay-in and till-closing operations pass an error the client raises on to
// their caller (ErrorCashKeeper); none of them but the first three connects
// first.
void conecta_cashkeeper();
void abre_cajon_cashkeeper();
// The cash level in currency units ("12,50"); none, told to the user, when
// it cannot be read.
std::optional<QString> consulta_saldo_cashkeeper();
void configura_cashkeeper();
bool solicita_cambio_cashkeeper();
void ingresa_efectivo_cashkeeper(const QString& caja);
ResultadoCashKeeper retira_efectivo_cashkeeper(
    int32_t centimos, const QString& caja, int32_t camarero, const QString& concepto);
ResultadoCashKeeper cobra_cashkeeper(int32_t centimos);
bool cierra_caja_cashkeeper();

// What the payment window says when a charge was not done.
QString mensaje_cobro_cashkeeper(ResultadoCashKeeper resultado);

// A client that plays the machine, for the tests of the callers.
class ClienteCashKeeperSimulado : public ClienteCashKeeper {
public:
    struct Llamada {
        QString operacion;
        int32_t codigo = 0;
        int32_t importe = 0;
    };
    std::vector<Llamada> llamadas;
    QString host;
    bool responde_conectado = true;
    bool exito = true;
    // The machine does the work but the call raises (its answer was lost).
    bool pierde_respuesta = false;
    int32_t ingresado = 0;
    std::optional<int32_t> pagado; // none: what was asked
    int32_t nivel = 0;
    int16_t codigo_error = 0;
    QString texto_error;
    // Money the machine really moved (also when its answer was lost).
    int32_t movido = 0;

    int16_t codigo_ultimo_error() override { return codigo_error; }
    QString texto_ultimo_error() override { return texto_error; }
    void pon_host(const QString& h) override;
    bool conectado() override;
    bool cambio() override;
    bool ingreso(int32_t& i) override;
    bool pago(int32_t pedido, int32_t& p) override;
    bool cobro(int32_t importe) override;
    bool operacion(int32_t codigo, int32_t importe) override;
    bool configura() override;
    bool saldo(int32_t& n) override;

private:
    bool responde(const QString& op, int32_t codigo = 0, int32_t importe = 0);
};

} // namespace vq::dispositivos
