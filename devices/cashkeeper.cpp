/*
 * Operates the CashKeeper machine through one client created on first use, and writes the till
 * movements for pay-ins and pay-outs. Amounts go to the machine in cents; the balance and the sums
 * it reports back are checked before they are shown or written as money. Charges and pay-outs tell
 * a refusal from a lost answer, because after a lost answer the money may have moved and repeating
 * could move it twice. Opening the drawer, reading the balance and configuring connect first; the
 * other operations do not. A simulated client at the end keeps count of the money moved.
 */
#include "devices/cashkeeper.h"

#include "core/formato.h"
#include "devices/movimientoscajon.h"
#include "platform/context.h"
#include "platform/settings.h"
#include "platform/vbruntime.h"
#include "platform/windowservices.h"

namespace vq::dispositivos {

namespace {
    const QString kOpcionesCashKeeper = QStringLiteral("Opciones");

    // Creates the client on first use and keeps it for later calls. Without a factory it throws,
    // so callers that must not raise have to call it inside their own try.
    ClienteCashKeeper& cliente_cashkeeper()
    {
        EstadoCashKeeper& e = cashkeeper();
        if (!e.cliente) {
            if (!e.fabrica)
                throw ErrorCashKeeper("No está instalada la librería del CashKeeper");
            e.cliente = e.fabrica();
        }
        return *e.cliente;
    }

    QString texto_moneda_cashkeeper(int64_t centimos)
    {
        return formatea_valor(QVariant::fromValue(centimos_a_moneda(centimos)), tipo_valor::Euros);
    }

    // An amount the machine reports, refused with words when it cannot be.
    std::optional<Currency> cifra_cashkeeper(int32_t centimos, const QString& que)
    {
        // The caller names the figure: "el saldo" becomes "el saldo que ha dado el CashKeeper" in
        // the words of the refusal.
        return cifra_de_maquina(centimos, que + QStringLiteral(" que ha dado el CashKeeper"));
    }
} // namespace

EstadoCashKeeper& cashkeeper() { return context().part<EstadoCashKeeper>(); }

void instala_cliente_cashkeeper(std::function<std::unique_ptr<ClienteCashKeeper>()> fabrica)
{
    EstadoCashKeeper& e = cashkeeper();
    e.fabrica = std::move(fabrica);
    e.cliente.reset();
    // The connection belonged to the old client, so the flag falls with it; otherwise
    // conecta_cashkeeper would return at once and the new client would not get its host.
    e.CashKeeperConectado = false;
}

void conecta_cashkeeper()
{
    EstadoCashKeeper& e = cashkeeper();
    // A successful connection is remembered and not checked again. A failed one leaves the flag
    // false, so the next call tries again.
    if (e.CashKeeperConectado)
        return;
    QString host = settings().get(kOpcionesCashKeeper, QStringLiteral("PuertoCashKeeper"));
    if (host.isEmpty())
        host = QStringLiteral("localhost");
    try {
        // Fetching the client inside the try turns a missing library into the message below
        // instead of an exception for the caller.
        ClienteCashKeeper& c = cliente_cashkeeper();
        c.pon_host(host);
        const bool conectado = c.conectado();
        if (!conectado)
            msgBox(QStringLiteral("CashKeeper No conectado, \r\n") + QString::number(c.codigo_ultimo_error()) + u'-'
                + c.texto_ultimo_error());
        e.CashKeeperConectado = conectado;
    } catch (const std::exception&) {
        e.CashKeeperConectado = false;
        msgBox(QStringLiteral("Revise la configuración del CashKeeper\r\nY que esten instaladas las librerías."));
    }
}

void abre_cajon_cashkeeper()
{
    // A failed connection is told but does not stop the operation; with no library installed, the
    // next line then raises ErrorCashKeeper to the caller.
    conecta_cashkeeper();
    if (!cliente_cashkeeper().operacion(operacion_cashkeeper::AbreCajon, 0))
        msgBox(QStringLiteral("Error con el cajón, Revise la configuración"));
}

std::optional<QString> consulta_saldo_cashkeeper()
{
    conecta_cashkeeper();
    int32_t nivel = 0;
    bool leido = false;
    // A raised error and a false answer end in the same message, since neither leaves a usable
    // level.
    try {
        leido = cliente_cashkeeper().saldo(nivel);
    } catch (const std::exception&) {
        leido = false;
    }
    if (!leido) {
        msgBox(QStringLiteral("No se ha podido leer el saldo del CashKeeper."), MsgIcon::Exclamation);
        return std::nullopt;
    }
    // A refused figure has already been told by the check, so the function then returns none
    // without a second message.
    const std::optional<Currency> saldo = cifra_cashkeeper(nivel, QStringLiteral("el saldo"));
    if (!saldo)
        return std::nullopt;
    return vb::cstr(QVariant::fromValue(*saldo));
}

void configura_cashkeeper()
{
    conecta_cashkeeper();
    if (!cliente_cashkeeper().configura())
        msgBox(QStringLiteral("Configuracion Fallida "));
}

bool solicita_cambio_cashkeeper() { return cliente_cashkeeper().cambio(); }

void ingresa_efectivo_cashkeeper(const QString& caja)
{
    int32_t ingresado = 0;
    // A false answer ends here with no message and no movement.
    if (!cliente_cashkeeper().ingreso(ingresado))
        return;
    const std::optional<Currency> dinero = cifra_cashkeeper(ingresado, QStringLiteral("el importe ingresado"));
    // The figure is tested first, so a refused amount does not reach crea_ingreso_cajon.
    if (dinero && crea_ingreso_cajon())
        anota_ingreso_cajon(*dinero, texto_a_long(caja), QStringLiteral("ingreso en cashkeeper"));
}

ResultadoCashKeeper retira_efectivo_cashkeeper(
    int32_t centimos, const QString& caja, int32_t camarero, const QString& concepto)
{
    int32_t pagado = 0;
    try {
        if (!cliente_cashkeeper().pago(centimos, pagado)) {
            msgBox(QStringLiteral("Pago no realizado."));
            return ResultadoCashKeeper::Rechazado;
        }
    } catch (const std::exception&) {
        // The message gives the requested amount, since pagado cannot be relied on after a throw.
        msgBox(QStringLiteral("El CashKeeper no ha respondido a la retirada de %1 €.\r\n"
                              "Compruebe en la máquina si se ha entregado el dinero y anótelo a mano.")
                   .arg(texto_moneda_cashkeeper(centimos)),
            MsgIcon::Exclamation);
        return ResultadoCashKeeper::SinRespuesta;
    }
    // Done, but what it paid out is not known: nothing is written.
    const std::optional<Currency> dinero = cifra_cashkeeper(pagado, QStringLiteral("el importe retirado"));
    if (!dinero)
        return ResultadoCashKeeper::SinRespuesta;
    // Books what the machine says it paid, not what was asked: a request for 5000 cents answered
    // with 4500 is written as 45.00. As this is outside the try, an error while writing is not
    // mistaken for a lost answer of the machine.
    anota_gasto_cajon(*dinero, texto_a_long(caja), QStringLiteral("cashkeeper: ") + concepto,
        linea_retirada_cajon(camarero, concepto, *dinero));
    return ResultadoCashKeeper::Hecho;
}

// Tells the user nothing; mensaje_cobro_cashkeeper supplies the words for the result. A client
// that cannot be created also gives SinRespuesta, because it is fetched inside the try.
ResultadoCashKeeper cobra_cashkeeper(int32_t centimos)
{
    try {
        return cliente_cashkeeper().cobro(centimos) ? ResultadoCashKeeper::Hecho : ResultadoCashKeeper::Rechazado;
    } catch (const std::exception&) {
        return ResultadoCashKeeper::SinRespuesta;
    }
}

QString mensaje_cobro_cashkeeper(ResultadoCashKeeper resultado)
{
    switch (resultado) {
    case ResultadoCashKeeper::Rechazado:
        return QStringLiteral("Hay algun error al cobrar con el CashKeeper");
    case ResultadoCashKeeper::SinRespuesta:
        return QStringLiteral("El CashKeeper no ha respondido al cobro.\r\n"
                              "Compruebe en la máquina si el cliente ha pagado antes de cobrar de nuevo.");
    // Hecho has nothing to tell, so its text is empty.
    default:
        return {};
    }
}

bool cierra_caja_cashkeeper()
{
    const QString modo = settings().get(kOpcionesCashKeeper, QStringLiteral("cierreCajaCashKeeper"));
    if (modo == u"2") {
        const QString importe = settings().get(kOpcionesCashKeeper, QStringLiteral("cierreimporteCashKeeper"));
        // The setting is in whole currency units and the client takes cents: "250" gives 25000.
        // With no setting, 30000 cents (300.00) are sent.
        const int32_t centimos = importe.isEmpty() ? 30000 : texto_a_long(importe) * 100;
        return cliente_cashkeeper().operacion(operacion_cashkeeper::CierreDejandoImporte, centimos);
    }
    // Modes other than "2", an unset one included, close by levels, with 0 passed as the amount.
    return cliente_cashkeeper().operacion(operacion_cashkeeper::CierrePorNiveles, 0);
}

// ---- The simulated client ----

bool ClienteCashKeeperSimulado::responde(const QString& op, int32_t codigo, int32_t importe)
{
    // Logged before the throw, so a lost call still appears in the list. This helper leaves movido
    // alone, which is why the operations that move money do their own bookkeeping.
    llamadas.push_back({ op, codigo, importe });
    if (pierde_respuesta)
        throw ErrorCashKeeper("Sin respuesta del servicio del CashKeeper");
    return exito;
}

void ClienteCashKeeperSimulado::pon_host(const QString& h)
{
    llamadas.push_back({ QStringLiteral("pon_host") });
    host = h;
}

bool ClienteCashKeeperSimulado::conectado()
{
    llamadas.push_back({ QStringLiteral("conectado") });
    return responde_conectado;
}

bool ClienteCashKeeperSimulado::cambio() { return responde(QStringLiteral("cambio")); }

bool ClienteCashKeeperSimulado::ingreso(int32_t& i)
{
    llamadas.push_back({ QStringLiteral("ingreso") });
    // Counted before the throw, so a test can see that the machine took the money although the
    // caller got no figure; i is left untouched in that case.
    if (exito)
        movido += ingresado;
    if (pierde_respuesta)
        throw ErrorCashKeeper("Sin respuesta del servicio del CashKeeper");
    i = exito ? ingresado : 0;
    return exito;
}

bool ClienteCashKeeperSimulado::pago(int32_t pedido, int32_t& p)
{
    llamadas.push_back({ QStringLiteral("pago"), 0, pedido });
    // With pagado unset, the full request is paid. Asking for 5000 with pagado at 4500 and the
    // answer lost lowers movido by 4500 and raises without setting p.
    const int32_t entregado = exito ? pagado.value_or(pedido) : 0;
    movido -= entregado;
    if (pierde_respuesta)
        throw ErrorCashKeeper("Sin respuesta del servicio del CashKeeper");
    p = entregado;
    return exito;
}

bool ClienteCashKeeperSimulado::cobro(int32_t importe)
{
    llamadas.push_back({ QStringLiteral("cobro"), 0, importe });
    // A charge reports no amount back, so on success the whole importe counts as moved, even if
    // the call then raises.
    if (exito)
        movido += importe;
    if (pierde_respuesta)
        throw ErrorCashKeeper("Sin respuesta del servicio del CashKeeper");
    return exito;
}

bool ClienteCashKeeperSimulado::operacion(int32_t codigo, int32_t importe)
{
    return responde(QStringLiteral("operacion"), codigo, importe);
}

bool ClienteCashKeeperSimulado::configura() { return responde(QStringLiteral("configura")); }

bool ClienteCashKeeperSimulado::saldo(int32_t& n)
{
    // If this raises, n keeps its previous value; a plain failure sets it to 0.
    const bool r = responde(QStringLiteral("saldo"));
    n = r ? nivel : 0;
    return r;
}

} // namespace vq::dispositivos
