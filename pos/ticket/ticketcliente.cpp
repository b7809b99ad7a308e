// The ticket's customer chosen on the screen (with the customer's prices,
// discount and tip), spending the customer's loyalty balance as a discount
// line, and turning the ticket's lines into a refund.

#include "pos/ticket/ticketpantalla.h"
#include "pos/ticket/ticketregistro.h"

#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "documents/documentos.h"
#include "documents/ventafactura.h"
#include "platform/currency.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/vbruntime.h"
#include "platform/windowservices.h"

#include <cmath>
#include <optional>

namespace vq::pos {

namespace {

// The customer's fields as text (a missing customer or field: "").
QVariantMap campos_cliente_ticket(int32_t codigo)
{
    QVariantMap r;
    auto c = base_empresa_abierta().openCursor(QStringLiteral("SELECT * FROM [Clientes] WHERE [Codigo] = ?"), { codigo });
    if (c->eof())
        return r;
    for (int i = 0; i < c->fieldCount(); ++i)
        r.insert(c->fieldName(i), c->value(i));
    return r;
}

QString texto_cliente_ticket(const QVariantMap& campos, const char* campo)
{
    return db::toText(campos.value(QString::fromUtf8(campo)));
}

// The customer's loyalty balance in money (none or not a number: 0).
Currency saldo_cliente_ticket(int32_t codigo)
{
    db::Database& base = base_empresa_abierta();
    if (!base.fieldExists(QStringLiteral("Clientes"), QStringLiteral("fidelizacion")))
        return {};
    auto c = base.openCursor(QStringLiteral("SELECT [fidelizacion] FROM [Clientes] WHERE [Codigo] = ?"), { codigo });
    if (c->eof() || db::isNull(c->value(0)))
        return {};
    return Currency::fromDouble(db::toDouble(c->value(0)));
}

} // namespace

// ---------------------------------------------------------------- customer

int32_t TicketPantalla::cliente_mostrado() const { return dime_numero_tras_dos_puntos(PanelTicket[6]); }

void TicketPantalla::cambiar_cliente()
{
    // The dialog starts on the ticket's customer, whatever its code.
    const int32_t inicial = numero_de_panel(PanelTicket[6]);
    const std::optional<QString> elegido = dialogos ? dialogos->elige_cliente(inicial) : std::nullopt;
    if (!elegido || elegido->isEmpty())
        return;
    const int32_t elegidoCodigo = int32_t(std::llround(valor_texto(*elegido)));
    if (cliente_cambia_pago_retenido(elegidoCodigo) || !toma_ticket_para_cambio())
        return;
    const int32_t anterior = ClienteActual;
    ClienteActual = elegidoCodigo;
    try {
        // The header on file follows at once while the ticket may still
        // change; a charged ticket is left alone, as its save would be.
        const int32_t numero = numero_de_panel(PanelTicket[1]);
        db::Database& base = base_empresa_abierta();
        db::Transaction t(base);
        // Under the write lock: the sale of an invoice keeps the invoice's
        // customer.
        documentos::exige_ticket_sin_factura(base, numero);
        base.execute(
            QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [Cliente] = ? WHERE [Numero] = ? AND [Aplazado] = -1"),
            { elegidoCodigo, numero });
        t.commit();
        // The screen's own change: the ticket is still the one shown.
        if (numero == NumeroHuella && numero != 0)
            HuellaTicket = huella_ticket_guardado(base, numero);
    } catch (const documentos::TicketEnFactura& e) {
        ClienteActual = anterior;
        msgBox(documentos::texto_ticket_en_factura(e.ticket, e.facturas, documentos::UsoTicketFacturado::Cambiar),
            MsgIcon::Information, MsgButtons::Ok, TituloFormulario);
        return;
    } catch (const std::exception& e) {
        // Not stored: the ticket keeps its customer, and the person is told
        // even while the loss of the server was told already.
        ClienteActual = anterior;
        muestra_error_guardado(e);
        return;
    }
    // The customer shown is the ticket's for all that follows: the charge,
    // the balance and the save read it from the screen.
    ClienteDelTicket = elegidoCodigo;
    QVariantMap c;
    try {
        c = campos_cliente_ticket(ClienteActual);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    NotasTicket = texto_cliente_ticket(c, "Domicilio");
    PanelTicket[6] = QStringLiteral("Cliente: ") + formatea_valor(QVariant(qlonglong(ClienteActual)));
    const QChar lf(10);
    etiCliente = QStringLiteral("Código: ") + QString::number(ClienteActual) + lf + QStringLiteral("Razón Social: ")
        + texto_cliente_ticket(c, "Razon Social") + lf + QStringLiteral("Domicilio: ") + texto_cliente_ticket(c, "Domicilio")
        + lf + QStringLiteral("Población: ") + texto_cliente_ticket(c, "Poblacion") + lf + QStringLiteral("Provincia: ")
        + texto_cliente_ticket(c, "Provincia") + lf + QStringLiteral("Teléfono: ") + texto_cliente_ticket(c, "Telefono 1")
        + lf + QStringLiteral("NIF: ") + texto_cliente_ticket(c, "NIF") + lf + QStringLiteral("Observaciones: ")
        + texto_cliente_ticket(c, "Observaciones");
    // As when the ticket reads its customer: a tariff of its own (2 to 9)
    // sets the level; 1, the ordinary one, leaves the table's.
    const int tarifa = int(std::llround(valor_texto(texto_cliente_ticket(c, "Tarifa"))));
    if (tarifa > 1)
        NivelPrecio = int16_t(tarifa);
    muestra_nivel_precios();
    TablaDescuentoCliente = int32_t(std::llround(valor_texto(texto_cliente_ticket(c, "Tabla Descuento"))));
    // A customer's own discount and tip replace the ticket's; a customer
    // without one (0) leaves the figure typed on the ticket, and takes away
    // only what the customer before put there.
    const auto pon_cifra_cliente = [&](int caja, const char* campo, QString& puesta) {
        const std::optional<QString> cifra = cifra_cliente_en_caja(caja, c.value(QString::fromUtf8(campo)), puesta);
        puesta.clear();
        if (cifra)
            pon_bdCampo(caja, *cifra);
        if (valor_texto(texto_cliente_ticket(c, campo)) != 0)
            puesta = bdCampo[size_t(caja)];
    };
    pon_cifra_cliente(20, "Descuento PP", CifrasCliente.descuento);
    pon_cifra_cliente(22, "Propina", CifrasCliente.propina);
    CifrasCliente.ticket = bdCampo[0];
    try {
        dibuja_saldo_cliente(ClienteActual);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    calcula_totales();
    services().processEvents();
}

std::optional<QString> TicketPantalla::cifra_cliente_en_caja(int caja, const QVariant& propia, const QString& puesta) const
{
    const double cifra = valor_texto(db::toText(propia));
    if (cifra != 0)
        return formatea_valor(QVariant(cifra), tipo_valor::Descuento);
    const QString anterior = CifrasCliente.ticket == bdCampo[0] ? puesta : QString();
    if (!anterior.isEmpty() && bdCampo[size_t(caja)] == anterior)
        return formatea_valor(QVariant(0.0), tipo_valor::Descuento);
    return std::nullopt;
}

bool TicketPantalla::cliente_cambia_pago_retenido(int32_t codigo)
{
    if (Estado != EstadoTicket::Cobrando)
        return false;
    // The customer goes with the payment into the charge stored, unless it
    // would change what the payment was taken for: its own discount or tip,
    // a balance spent on the ticket that is another customer's, or a sale at
    // the invoice limit left on the tickets' customer.
    if (SaldoAplicado && codigo != cliente_mostrado()) {
        msgBox(texto_pago_retenido(QStringLiteral("el ticket lleva el saldo del cliente %1, y lo que se cobra (%2) no "
                                                  "se puede cambiar")
                                       .arg(cliente_mostrado())
                                       .arg(TotalCobroPendiente)),
            MsgIcon::Information, MsgButtons::Ok, TituloFormulario);
        return true;
    }
    QVariantMap c;
    try {
        c = campos_cliente_ticket(codigo);
    } catch (const std::exception& e) {
        muestra_error_sin_hacer(e, QStringLiteral("Cambiar Cliente"));
        return true;
    }
    const auto cambia = [&](int caja, const char* campo, const QString& puesta) {
        const std::optional<QString> cifra = cifra_cliente_en_caja(caja, c.value(QString::fromUtf8(campo)), puesta);
        return cifra && valor_texto(*cifra) != valor_texto(bdCampo[size_t(caja)]);
    };
    if (cambia(20, "Descuento PP", CifrasCliente.descuento) || cambia(22, "Propina", CifrasCliente.propina)) {
        msgBox(texto_pago_retenido(QStringLiteral("el cliente %1 cambiaría el descuento o la propina del ticket, y lo "
                                                  "que se cobra (%2) no se puede cambiar")
                                       .arg(codigo)
                                       .arg(TotalCobroPendiente)),
            MsgIcon::Information, MsgButtons::Ok, TituloFormulario);
        return true;
    }
    try {
        if (const int32_t limite = limite_factura_sin_cliente(codigo); limite != 0) {
            msgBox(texto_limite_factura_sin_cliente(limite), MsgIcon::Information, MsgButtons::Ok, TituloFormulario);
            return true;
        }
    } catch (const std::exception& e) {
        muestra_error(e);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- loyalty balance

void TicketPantalla::AplicarSaldo()
{
    Currency saldo;
    try {
        saldo = saldo_cliente_ticket(cliente_mostrado());
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    if (SaldoAplicado) {
        msgBox(QStringLiteral("Ya has usado el descuento"));
        return;
    }
    if (saldo <= Currency())
        return;
    if (Estado == EstadoTicket::Cerrado) {
        dice_cobrado_de_factura();
        return;
    }
    RejillaTexto& g = gridArticulos;
    if ((g.Rows() == 2 && g.TextMatrix(1, 0).isEmpty()) || refusa_cambio_de_importe() || !toma_ticket_para_cambio())
        return;

    g.setRows(g.Rows() + 1);
    g.Row = g.Rows() - 1;
    g.setTextMatrix(g.Row, 0, QStringLiteral("Fide"));
    g.setTextMatrix(g.Row, 1, QStringLiteral("Descuento Fidelizacion"));
    g.setTextMatrix(g.Row, 5, QStringLiteral("-1"));
    // The balance is kept in the main currency and the line is one of the
    // ticket's: both are compared, and the line written, in the ticket's
    // currency; the balance spends what the line takes, in its own.
    const Currency total = Currency::fromDouble(valor_texto(etiImportes[8]));
    Currency saldo_ticket;
    try {
        saldo_ticket = precio_en_moneda_ticket(saldo);
    } catch (const std::exception& e) {
        muestra_error(e);
        g.setRows(g.Rows() - 1);
        return;
    }
    const bool todo = total >= saldo_ticket;
    const Currency linea = todo ? saldo_ticket : total;
    const Currency gastado = todo ? saldo : documentos::importe_en_moneda_principal(total, moneda_ticket());
    btnCalculadora.Tag = formatea_valor(QVariant::fromValue(Currency::fromDouble(valor_texto(btnCalculadora.Tag)) - gastado));
    g.setTextMatrix(g.Row, 6, formatea_valor(QVariant::fromValue(linea)));
    g.setTextMatrix(g.Row, 7, QStringLiteral("0"));
    g.setTextMatrix(g.Row, 9, QStringLiteral("21"));
    g.setTextMatrix(g.Row, 13, QStringLiteral("0"));
    g.Col = 0;
    InsertandoArticulo = false;
    services().processEvents();
    calcula_totales();
    services().processEvents();

    g.setRows(g.Rows() + 1);
    g.Row = g.Rows() - 1;
    g.vaciaFila(g.Row);
    g.Col = 0;
    InsertandoArticulo = false;
    SaldoAplicado = true;
}

// The balance a parked ticket spends was applied when its loyalty line was
// added, and the ticket was stored with the line before it was charged: on
// the reopened ticket it stays applied. The button holds what is left of the
// stored balance, which the charge stores, and a second press spends nothing.
void TicketPantalla::saldo_de_lineas_cargadas()
{
    bool ok = false;
    const int porcentaje = settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("fidelizacion")).trimmed().toInt(&ok);
    if (!ok || porcentaje == 0)
        return;
    const RejillaTexto& g = gridArticulos;
    bool hay = false;
    Currency gastado;
    for (int r = 1; r < g.Rows(); ++r) {
        if (g.TextMatrix(r, 0) != u"Fide")
            continue;
        hay = true;
        gastado += Currency::fromDouble(valor_texto(g.TextMatrix(r, 6))) * int64_t(-std::llround(valor_texto(g.TextMatrix(r, 5))));
    }
    if (!hay)
        return;
    const Currency en_principal = documentos::importe_en_moneda_principal(gastado, moneda_ticket());
    btnCalculadora.Tag
        = formatea_valor(QVariant::fromValue(Currency::fromDouble(valor_texto(btnCalculadora.Tag)) - en_principal));
    SaldoAplicado = true;
}

// ---------------------------------------------------------------- refund

void TicketPantalla::abono_linea()
{
    try {
        if (!permite_derecho(QStringLiteral("btnAbono")))
            return;
        if (Estado == EstadoTicket::Cerrado) {
            msgBox(QStringLiteral("Imposible hacer abono a un ticket cerrado."), MsgIcon::Information, MsgButtons::Ok,
                TituloFormulario);
            return;
        }
        if (refusa_cambio_de_importe() || !toma_ticket_para_cambio())
            return;
        RejillaTexto& g = gridArticulos;
        const int fila = g.Row;
        const int columna = g.Col;
        for (int r = 1; r < g.Rows(); ++r) {
            if (g.TextMatrix(r, 0).isEmpty() && g.TextMatrix(r, 1).isEmpty())
                continue;
            const double q = valor_texto(g.TextMatrix(r, 5));
            g.setTextMatrix(r, 5, formatea_valor(QVariant(-q == 0 ? 0.0 : -q), tipo_valor::CantidadTicket));
        }
        g.Row = fila;
        g.Col = columna;
    } catch (const std::exception& e) {
        muestra_error(e);
        return;
    }
    services().processEvents();
    calcula_totales();
    services().processEvents();
}

} // namespace vq::pos
