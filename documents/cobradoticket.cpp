#include "documents/cobradoticket.h"

#include "core/formato.h"
#include "documents/bloquesticket.h"
#include "documents/camposcalculados.h"
#include "documents/documentos.h"
#include "documents/ventafactura.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/error.h"

#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <utility>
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

namespace {

    // The tickets an invoice of a customer's tickets holds whole (their
    // marks name it), in number order; empty for an invoice by article,
    // whose tickets it holds an article of each.
    std::vector<int32_t> tickets_enteros_de_factura(db::Database& base, int32_t factura)
    {
        std::vector<int32_t> r;
        const QString cabecera = QStringLiteral("Cabecera Tickets de Venta");
        QStringList consultas;
        db::Params valores;
        for (const char* col : { "VentaEnFactura", "FacturaTicket" })
            if (base.fieldExists(cabecera, QString::fromUtf8(col))) {
                consultas << QStringLiteral("SELECT [Numero] FROM [Cabecera Tickets de Venta] WHERE [%1] = ?")
                                 .arg(QString::fromUtf8(col));
                valores.positional << QVariant(qlonglong(factura));
            }
        if (consultas.isEmpty())
            return r;
        {
            auto c = base.openCursor(
                QStringLiteral("SELECT [Descripcion] FROM [Lineas Facturas de Venta] WHERE [Numero] = ? AND [Linea] = 1"),
                { factura });
            if (!c->eof() && db::toText(c->value(0)).startsWith(kPrefijoReferenciaArticulo))
                return r;
        }
        auto c = base.openCursor(consultas.join(QStringLiteral(" UNION ")), valores);
        for (; !c->eof(); c->moveNext())
            r.push_back(int32_t(db::toLong(c->value(0))));
        std::sort(r.begin(), r.end());
        r.erase(std::unique(r.begin(), r.end()), r.end());
        return r;
    }

    Currency total_ticket_guardado(int32_t ticket)
    {
        // Read without publishing its breakdown: a paper being printed keeps its own.
        const TotalesDocumento t = calcula_documento(ticket, QStringLiteral("Tickets de Venta"));
        return Currency::fromDouble(texto_a_double(texto_total(t, QStringLiteral("Total"))));
    }

    // The tickets of the invoice with their totals, read once.
    const std::vector<std::pair<int32_t, Currency>>& tickets_de_factura(
        db::Database& base, int32_t factura, RepartoFacturas& reparto)
    {
        auto [it, nueva] = reparto.tickets.try_emplace(factura);
        if (nueva) {
            const std::vector<int32_t> tickets = tickets_enteros_de_factura(base, factura);
            if (tickets.size() > 1)
                for (const int32_t t : tickets)
                    it->second.emplace_back(t, total_ticket_guardado(t));
        }
        return it->second;
    }

    // What of an invoice's debt (debe) the ticket owes. An invoice of
    // several tickets owes its debt once among them: in number order each
    // takes what remains of it, up to its total, and the last one the rest,
    // so that its tickets together owe what the invoice does, whichever of
    // them are read.
    Currency parte_de_factura(db::Database& base, int32_t factura, int32_t ticket, Currency debe, RepartoFacturas& reparto)
    {
        const std::vector<std::pair<int32_t, Currency>>& tickets = tickets_de_factura(base, factura, reparto);
        const auto suyo = std::find_if(tickets.begin(), tickets.end(), [&](const auto& t) { return t.first == ticket; });
        if (suyo == tickets.end())
            return debe;
        // A debt of nothing or less (an overpaid invoice) is the first one's.
        if (debe <= Currency())
            return suyo == tickets.begin() ? debe : Currency();
        Currency antes;
        for (auto t = tickets.begin(); t != suyo; ++t)
            antes += t->second;
        if (antes >= debe)
            return Currency();
        const Currency resto = debe - antes;
        if (suyo + 1 == tickets.end())
            return resto;
        return std::min(resto, std::max(Currency(), suyo->second));
    }

} // namespace

VentaTicket venta_ticket(
    db::Database& base, int32_t ticket, Currency total, const CobroGuardado& cobro, RepartoFacturas* reparto)
{
    RepartoFacturas propio_reparto;
    RepartoFacturas& r = reparto ? *reparto : propio_reparto;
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
            en_facturas += parte_de_factura(base, f, ticket,
                Currency::fromDouble(texto_a_double(dime_campo_calculado(
                    QStringLiteral("Cabecera Facturas de Venta"), f, QStringLiteral("Pendiente Cobro")))),
                r);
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
