#pragma once
// The CashGuard cash machine, driven through its maker's control. The
// control cannot run here: its calls sit behind ControlCashGuard, and the
// installation that has it installs a factory (instala_control_cashguard).
// Without one every operation tells that the control is missing.
//
// The window frmCashGuard (devices/ui) shows VentanaCashGuard: the fields and
// handlers of the window live here, so the ticket screen and the payment
// window drive the machine through them without showing it.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace vq::dispositivos {

// An error the control raises: its number, description and source.
class ErrorCashGuard : public std::runtime_error {
public:
    ErrorCashGuard(int numero, const QString& descripcion, const QString& origen)
        : std::runtime_error(descripcion.toStdString())
        , m_numero(numero)
        , m_descripcion(descripcion)
        , m_origen(origen)
    {
    }
    int numero() const { return m_numero; }
    const QString& descripcion() const { return m_descripcion; }
    const QString& origen() const { return m_origen; }

private:
    int m_numero;
    QString m_descripcion;
    QString m_origen;
};

// The members of the control, every argument by reference; each returns 0
// for success and may raise ErrorCashGuard.
class ControlCashGuard {
public:
    virtual ~ControlCashGuard() = default;
    virtual int16_t initCG(QString& conexion, QString& vacio, QString& estado) = 0;
    virtual int16_t loginCG(QString& caja, QString& cajero, QString& estado) = 0;
    virtual int16_t amountDueCG(int32_t& importe, QString& ticket, int32_t& cero, QString& estado) = 0;
    virtual int16_t logoutCG(QString& estado) = 0;
    // The money event: the cents inserted so far.
    std::function<void(int32_t)> dinero;
};

// The window's fields and handlers.
struct VentanaCashGuard {
    QString txtPort;
    QString txtWsid;
    QString txtCsid;
    QString TxtDeuda = QStringLiteral("0");
    QString txtNumFactura;
    QString txtDineroCajon = QStringLiteral("0");
    bool cmdPagar_habilitado = true;
    bool cargada = false;

    void Form_Load();
    bool cmdIniciarOcx_Click();
    bool cmdPagar_Click();
    bool cmdSalirOcx_Click();
    // The control's money event.
    void CashGuardcontrol1_Dinero(int32_t centimos);
};

struct EstadoCashGuard {
    std::function<std::unique_ptr<ControlCashGuard>()> fabrica;
    std::unique_ptr<ControlCashGuard> control;
    VentanaCashGuard ventana;
    // Called after the window's fields changed (the window shows them).
    std::function<void()> al_cambiar;
};
EstadoCashGuard& cashguard();
void instala_control_cashguard(std::function<std::unique_ptr<ControlCashGuard>()> fabrica);
// The window's fields, loaded (Form_Load) on first use.
VentanaCashGuard& frmCashGuard_datos();

// The operations; false when the control raised an error or answered with
// a code other than 0 (both told in the error box).
bool inicia_cashguard(const QString& puerto, const QString& caja, const QString& cajero, ControlCashGuard* control);
bool envia_importe_cashguard(int32_t centimos, const QString& ticket, ControlCashGuard* control);
bool cierra_sesion_cashguard(ControlCashGuard* control);
// The error box: critical icon, title "Error".
void muestra_error_cashguard(const ErrorCashGuard& error);
QString texto_error_cashguard(const ErrorCashGuard& error, const QDateTime& momento);

// A control that plays the machine, for the tests of the callers.
class ControlCashGuardSimulado : public ControlCashGuard {
public:
    struct Llamada {
        QString miembro;
        QStringList argumentos;
    };
    std::vector<Llamada> llamadas;
    int16_t codigo_init = 0;
    int16_t codigo_login = 0;
    int16_t codigo_importe = 0;
    int16_t codigo_logout = 0;
    // The member that raises instead of answering ("amountDueCG"...).
    QString falla;

    int16_t initCG(QString& conexion, QString& vacio, QString& estado) override;
    int16_t loginCG(QString& caja, QString& cajero, QString& estado) override;
    int16_t amountDueCG(int32_t& importe, QString& ticket, int32_t& cero, QString& estado) override;
    int16_t logoutCG(QString& estado) override;
    // The customer puts money in: the event with the total so far.
    void inserta(int32_t total);

private:
    int16_t responde(const QString& miembro, const QStringList& argumentos, int16_t codigo);
};

} // namespace vq::dispositivos
