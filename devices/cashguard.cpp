/*
 * Drives the CashGuard machine through a control object and keeps the fields its window shows. The
 * window's buttons fetch one shared control, created on first use, and hand it to the start, pay
 * and logout operations, which run inside a wrapper that turns exceptions into an error box and
 * false. Money travels the other way: the control raises its event, the handler checks the cents,
 * stores them in the window and in the global state, and then notifies al_cambiar. A simulated
 * control at the end records its calls for tests.
 */
#include "devices/cashguard.h"

#include "core/estado.h"
#include "core/formato.h"
#include "devices/movimientoscajon.h"
#include "platform/context.h"
#include "platform/settings.h"
#include "platform/windowservices.h"

namespace vq::dispositivos {

namespace {
    const QString kNoRealizado = QStringLiteral("Not performed");
    const QString kOrigenCashGuard = QStringLiteral("CashGuard");

    // Turns a missing control into an exception, so that inside ejecuta_cashguard a null pointer
    // ends in the same error box as a machine failure.
    ControlCashGuard& control_cashguard_de(ControlCashGuard* control)
    {
        if (control)
            return *control;
        // 429: the control cannot be created.
        throw ErrorCashGuard(429, QStringLiteral("No está instalado el control de CashGuard"), kOrigenCashGuard);
    }

    // A code other than 0 is a failure of the member, told as its error.
    void comprueba_codigo(const char* miembro, int16_t codigo)
    {
        // Throwing skips the rest of the caller's sequence: if initCG answers 5, loginCG is not
        // called and the user reads code 5.
        if (codigo != 0)
            throw ErrorCashGuard(codigo,
                QStringLiteral("%1 ha devuelto el código %2").arg(QString::fromLatin1(miembro)).arg(codigo),
                kOrigenCashGuard);
    }

    // Errors of the control keep their own number; other standard exceptions are shown as 440.
    // Anything not derived from std::exception passes through to the caller.
    template <class F> bool ejecuta_cashguard(F&& f)
    {
        try {
            f();
            return true;
        } catch (const ErrorCashGuard& e) {
            muestra_error_cashguard(e);
        } catch (const std::exception& e) {
            muestra_error_cashguard(ErrorCashGuard(440, QString::fromUtf8(e.what()), kOrigenCashGuard));
        }
        return false;
    }

    // May return null: without a factory, or when the factory yields nothing, the operations
    // report error 429 and the next call tries again. Once created, the control is kept and
    // reused.
    ControlCashGuard* control_ventana()
    {
        EstadoCashGuard& e = cashguard();
        if (!e.control && e.fabrica) {
            e.control = e.fabrica();
            // The handler looks the window up at each event instead of holding a reference, so an
            // event also loads the fields if nothing had done so yet.
            if (e.control)
                e.control->dinero = [](int32_t c) { frmCashGuard_datos().CashGuardcontrol1_Dinero(c); };
        }
        return e.control.get();
    }

    void avisa_cambio_cashguard()
    {
        if (cashguard().al_cambiar)
            cashguard().al_cambiar();
    }
} // namespace

EstadoCashGuard& cashguard() { return context().part<EstadoCashGuard>(); }

void instala_control_cashguard(std::function<std::unique_ptr<ControlCashGuard>()> fabrica)
{
    EstadoCashGuard& e = cashguard();
    e.fabrica = std::move(fabrica);
    // Dropping the old control makes the next control_ventana build one with the new factory and
    // hook its money event. Pointers to the old control are invalid from here on.
    e.control.reset();
}

VentanaCashGuard& frmCashGuard_datos()
{
    VentanaCashGuard& v = cashguard().ventana;
    if (!v.cargada)
        v.Form_Load();
    return v;
}

QString texto_error_cashguard(const ErrorCashGuard& error, const QDateTime& momento)
{
    return u'[' + momento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral("] Error occured. ")
        + QString::number(error.numero()) + QStringLiteral(": ") + error.descripcion() + QStringLiteral(" (")
        + error.origen() + u')';
}

void muestra_error_cashguard(const ErrorCashGuard& error)
{
    msgBox(texto_error_cashguard(error, QDateTime::currentDateTime()), MsgIcon::Critical, MsgButtons::Ok,
        QStringLiteral("Error"));
}

bool inicia_cashguard(const QString& puerto, const QString& caja, const QString& cajero, ControlCashGuard* control)
{
    return ejecuta_cashguard([&] {
        ControlCashGuard& c = control_cashguard_de(control);
        // Port COM3 gives "Type:RS232;Name:COM3;".
        QString conexion = QStringLiteral("Type:RS232;Name:") + puerto + u';';
        QString vacio;
        QString estado_llamada = kNoRealizado;
        comprueba_codigo("initCG", c.initCG(conexion, vacio, estado_llamada));
        QString id_caja = caja;
        QString id_cajero = cajero;
        // The control takes its arguments by non-const reference and may overwrite them, so the
        // status text is filled again before the second call.
        estado_llamada = kNoRealizado;
        comprueba_codigo("loginCG", c.loginCG(id_caja, id_cajero, estado_llamada));
    });
}

bool envia_importe_cashguard(int32_t centimos, const QString& ticket, ControlCashGuard* control)
{
    // Each payment counts the money inserted from 0: what the previous
    // customer put in never shows in this one.
    estado().ImporteCashGuard = 0;
    VentanaCashGuard& v = cashguard().ventana;
    v.txtDineroCajon = QStringLiteral("0");
    // The zero is shown before the machine is called, and it stays if that call fails.
    avisa_cambio_cashguard();
    return ejecuta_cashguard([&] {
        ControlCashGuard& c = control_cashguard_de(control);
        int32_t importe = centimos;
        QString numero = ticket;
        int32_t cero = 0;
        QString estado_llamada = kNoRealizado;
        comprueba_codigo("amountDueCG", c.amountDueCG(importe, numero, cero, estado_llamada));
    });
}

bool cierra_sesion_cashguard(ControlCashGuard* control)
{
    return ejecuta_cashguard([&] {
        QString estado_llamada = kNoRealizado;
        control_cashguard_de(control).logoutCG(estado_llamada);
    });
}

void VentanaCashGuard::Form_Load()
{
    // Set before the notification below: al_cambiar may call frmCashGuard_datos, which would
    // otherwise enter Form_Load again without end.
    cargada = true;
    txtPort = settings().get(QStringLiteral("Opciones"), QStringLiteral("PuertoCashGuard"));
    txtWsid = settings().get(QStringLiteral("Opciones"), QStringLiteral("CRIdCashGuard"));
    txtCsid = settings().get(QStringLiteral("Opciones"), QStringLiteral("CashierIdCashGuard"));
    avisa_cambio_cashguard();
}

bool VentanaCashGuard::cmdIniciarOcx_Click() { return inicia_cashguard(txtPort, txtWsid, txtCsid, control_ventana()); }

bool VentanaCashGuard::cmdPagar_Click()
{
    return envia_importe_cashguard(texto_a_long(TxtDeuda), txtNumFactura, control_ventana());
}

bool VentanaCashGuard::cmdSalirOcx_Click() { return cierra_sesion_cashguard(control_ventana()); }

// The event carries the total so far, so it replaces the previous figure instead of adding to it.
void VentanaCashGuard::CashGuardcontrol1_Dinero(int32_t centimos)
{
    // Money held below zero cannot be: refused with words, the last amount kept.
    if (!cifra_de_maquina(centimos, QStringLiteral("el dinero en el cajón que ha dado el CashGuard")))
        return;
    txtDineroCajon = QString::number(centimos);
    estado().ImporteCashGuard = centimos;
    // During a charge, paying is enabled once the total covers the debt, both compared as numbers
    // in cents: with a debt of 1250, an event of 1000 disables it and one of 1300 enables it.
    // Outside a charge the flag is left as it was.
    if (estado().CobroEnCurso)
        cmdPagar_habilitado = texto_a_long(txtDineroCajon) >= texto_a_long(TxtDeuda);
    avisa_cambio_cashguard();
}

// ---- The simulated control ----

int16_t ControlCashGuardSimulado::responde(const QString& miembro, const QStringList& argumentos, int16_t codigo)
{
    // Recorded before the possible throw, so a test also sees the call that failed, with its
    // arguments as they were on entry.
    llamadas.push_back({ miembro, argumentos });
    if (falla == miembro)
        throw ErrorCashGuard(
            -2147467259, QStringLiteral("Sin respuesta de la máquina"), QStringLiteral("cgactivexcontrol"));
    return codigo;
}

int16_t ControlCashGuardSimulado::initCG(QString& conexion, QString& vacio, QString& estado)
{
    return responde(QStringLiteral("initCG"), { conexion, vacio, estado }, codigo_init);
}

int16_t ControlCashGuardSimulado::loginCG(QString& caja, QString& cajero, QString& estado)
{
    return responde(QStringLiteral("loginCG"), { caja, cajero, estado }, codigo_login);
}

int16_t ControlCashGuardSimulado::amountDueCG(int32_t& importe, QString& ticket, int32_t& cero, QString& estado)
{
    return responde(QStringLiteral("amountDueCG"), { QString::number(importe), ticket, QString::number(cero), estado },
        codigo_importe);
}

int16_t ControlCashGuardSimulado::logoutCG(QString& estado)
{
    return responde(QStringLiteral("logoutCG"), { estado }, codigo_logout);
}

// Takes the running total, not the coin just added: 500 followed by 200 more is inserta(500), then
// inserta(700). Without a handler attached nothing happens.
void ControlCashGuardSimulado::inserta(int32_t total)
{
    if (dinero)
        dinero(total);
}

} // namespace vq::dispositivos
