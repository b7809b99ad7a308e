#include "documents/cobradoticket.h"

#include "core/formato.h"
#include "documents/bloquesticket.h"
#include "documents/camposcalculados.h"
#include "documents/documentos.h"
#include "documents/ventafactura.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/error.h"

#include <algorithm>
#include <vector>

namespace vq::documentos {

QString columnas_cobro_ticket(const QString& alias)
{
    QString r;
    for (const char* c : { "Aplazado", "Cuenta", "Moneda", "Forma de Pago", "FormaPago1", "FormaPago2", "FormaPago3",
             "Entrega", "Entrega2", "Entrega3" }) {
        if (!r.isEmpty())
            r += QStringLiteral(", ");
        r += alias + QStringLiteral(".[") + QString::fromUtf8(c) + u']';
    }
    return r;
}

CobroGuardado lee_cobro_guardado(const db::Cursor& rs, int i, const ReglasRedondeo& reglas)
{
    CobroGuardado c;
    c.aplazado = rs.number(i) != 0;
    PagoTicketCierre& p = c.pago;
    p.cuenta = rs.number(i + 1) != 0;
    const QVariant moneda = rs.value(i + 2);
    p.forma = rs.text(i + 3);
    p.forma1 = rs.text(i + 4);
    p.forma2 = rs.text(i + 5);
    p.forma3 = rs.text(i + 6);
    p.entrega = importe_movimiento(rs.value(i + 7), moneda, reglas);
    if (!p.forma2.isEmpty())
        p.entrega2 = importe_movimiento(rs.value(i + 8), moneda, reglas);
    if (!p.forma3.isEmpty())
        p.entrega3 = importe_movimiento(rs.value(i + 9), moneda, reglas);
    return c;
}

Currency cobrado_ticket(const CobroGuardado& cobro, Currency cobrado)
{
    return tomado_cobro_ticket(cobro.pago, cobro.aplazado, cobrado);
}

void sin_tickets_aplazados(FiltroDocumentos& f)
{
    f.donde += QStringLiteral(" AND M.[Aplazado]=?");
    f.valores.positional << QVariant(false);
}

VentaTicket venta_ticket(db::Database& base, int32_t ticket, Currency total, const CobroGuardado& cobro)
{
    VentaTicket v;
    const std::vector<int32_t> facturas = cobro.aplazado ? std::vector<int32_t>() : facturas_de_venta_ticket(base, ticket);
    if (facturas.empty()) {
        v.cobrado = cobrado_ticket(cobro, total);
        v.pendiente = total - v.cobrado;
        return v;
    }
    // What of the sale is still the ticket's own (invoices by article left
    // some articles out), owed as its charge left it.
    const Currency propio = resto_ticket_en_parte(base, ticket);
    Currency debe;
    if (propio > Currency())
        debe = cobro_ticket_cierre(cobro.pago, propio, propio).suma(ClaseCobroCierre::Pendiente);
    // What the invoices hold, owed as their receipts are. An invoice whose
    // amounts cannot be taken into the main currency (one of the other
    // currency in a file without the exchange rate) says nothing was
    // collected on it: what it holds is owed, as the charge left it.
    const Currency facturado = total - propio;
    Currency en_facturas;
    for (const int32_t f : facturas) {
        try {
            en_facturas += Currency::fromDouble(texto_a_double(dime_campo_calculado(
                QStringLiteral("Cabecera Facturas de Venta"), f, QStringLiteral("Pendiente Cobro"))));
        } catch (const VqError& e) {
            if (e.numero() != err::DivisionByZero)
                throw;
            en_facturas = std::max(Currency(), facturado);
            break;
        }
    }
    debe += std::clamp(en_facturas, std::min(Currency(), facturado), std::max(Currency(), facturado));
    v.pendiente = debe;
    v.cobrado = total - debe;
    return v;
}

} // namespace vq::documentos
