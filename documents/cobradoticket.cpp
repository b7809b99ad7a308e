#include "documents/cobradoticket.h"

#include "core/formato.h"
#include "documents/bloquesticket.h"
#include "documents/camposcalculados.h"
#include "documents/documentos.h"
#include "documents/ventafactura.h"
#include "platform/context.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/error.h"

#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <map>
#include <optional>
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

    // The shared reading a RepartoEnCurso stands for, kept in the run's context.
    struct RepartoCompartido {
        RepartoFacturas* en_curso = nullptr;
    };
    RepartoFacturas*& reparto_en_curso() { return context().part<RepartoCompartido>().en_curso; }
    constexpr size_t kBloqueNumeros = 400;

    // The tickets an invoice holds whole, in number order: those whose
    // marks name it, or, for an invoice of an earlier version without them,
    // those its headings name.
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
        if (!consultas.isEmpty()) {
            auto c = base.openCursor(consultas.join(QStringLiteral(" UNION ")), valores);
            for (; !c->eof(); c->moveNext())
                r.push_back(int32_t(db::toLong(c->value(0))));
        }
        if (r.empty()) {
            auto c = base.openCursor(QStringLiteral("SELECT [Descripcion] FROM [Lineas Facturas de Venta] WHERE "
                                                    "[Numero] = ? AND [Descripcion] LIKE ?"),
                { factura, QStringLiteral("*Fac. Simp. Nº: *") });
            for (; !c->eof(); c->moveNext())
                if (const int32_t t = ticket_de_encabezado(db::toText(c->value(0))); t != 0)
                    r.push_back(t);
        }
        std::sort(r.begin(), r.end());
        r.erase(std::unique(r.begin(), r.end()), r.end());
        return r;
    }

    // The whole tickets' totals, read in one query of their headers and one
    // of their lines, each as the ticket's own "Total".
    std::vector<std::pair<int32_t, Currency>> totales_tickets(const std::vector<int32_t>& tickets)
    {
        std::vector<std::pair<int32_t, Currency>> r;
        for (size_t i = 0; i < tickets.size(); i += kBloqueNumeros) {
            const size_t n = std::min(kBloqueNumeros, tickets.size() - i);
            FiltroDocumentos f;
            f.desde = QStringLiteral("FROM [Cabecera Tickets de Venta] AS M ");
            QStringList marcas;
            for (size_t k = 0; k < n; ++k) {
                marcas << QStringLiteral("?");
                f.valores.positional << QVariant(qlonglong(tickets[i + k]));
            }
            f.donde = QStringLiteral("M.[Numero] IN (") + marcas.join(QStringLiteral(", ")) + u')';
            for (const TotalesDocumento& t : calcula_documentos(kTickets, f))
                r.emplace_back(t.numero, Currency::fromDouble(texto_a_double(texto_total(t, QStringLiteral("Total")))));
        }
        std::sort(r.begin(), r.end());
        return r;
    }

    // What an invoice by article holds of each ticket it took lines of: the
    // amount of those lines ("Alb. " and its number) under the invoice's
    // own rules, in ticket order.
    std::vector<std::pair<int32_t, Currency>> tenido_por_articulo(int32_t factura)
    {
        std::vector<std::pair<int32_t, Currency>> r;
        const std::optional<DocumentoEntrada> doc = lee_documento(factura, QStringLiteral("Facturas de Venta"));
        if (!doc)
            return r;
        std::map<int32_t, DocumentoEntrada> por_ticket;
        for (const LineaDocumento& l : doc->lineas) {
            if (!l.articulo.startsWith(kPrefijoTicketPorArticulo))
                continue;
            bool numero = false;
            const int32_t t = l.articulo.mid(kPrefijoTicketPorArticulo.size()).toInt(&numero);
            if (!numero)
                continue;
            auto [it, nuevo] = por_ticket.try_emplace(t);
            if (nuevo) {
                it->second.tipo = doc->tipo;
                it->second.cabecera = doc->cabecera;
                it->second.cabecera.gastos.reset();
                it->second.cabecera.portes.reset();
            }
            it->second.lineas.push_back(l);
        }
        const ReglasRedondeo reglas = reglas_empresa();
        for (const auto& [t, parte] : por_ticket)
            r.emplace_back(t, importe_total(calcula_totales(parte, reglas, {})));
        return r;
    }

    // An invoice of several tickets owes its debt once among them: in
    // number order each takes what remains of it, up to what the invoice
    // holds of it, and the last one the rest, so that its tickets together
    // owe what the invoice does, whichever of them are read. A refund (a
    // ticket whose total is below nothing) owes none of it: what it takes off
    // the invoice the others owe less. The rest is the last one's that is no
    // refund. A debt of nothing or less (an overpaid invoice) is the first one's.
    std::map<int32_t, Currency> reparte(const std::vector<std::pair<int32_t, Currency>>& tickets, Currency debe)
    {
        std::map<int32_t, Currency> r;
        if (tickets.size() < 2)
            return r;
        size_t ultimo = tickets.size() - 1;
        while (ultimo > 0 && tickets[ultimo].second < Currency())
            --ultimo;
        Currency antes;
        for (size_t i = 0; i < tickets.size(); ++i) {
            const auto& [t, tiene] = tickets[i];
            Currency parte;
            if (debe <= Currency())
                parte = i == 0 ? debe : Currency();
            else if (antes < debe)
                parte = i == ultimo ? debe - antes : std::min(debe - antes, std::max(Currency(), tiene));
            r.emplace(t, parte);
            antes += parte;
        }
        return r;
    }

    const RepartoFacturas::Deuda& deuda_de_factura(db::Database& base, int32_t factura, RepartoFacturas& reparto)
    {
        auto [it, nueva] = reparto.facturas.try_emplace(factura);
        if (!nueva)
            return it->second;
        RepartoFacturas::Deuda& d = it->second;
        try {
            d.debe = Currency::fromDouble(texto_a_double(dime_campo_calculado(
                QStringLiteral("Cabecera Facturas de Venta"), factura, QStringLiteral("Pendiente Cobro"))));
        } catch (const VqError& e) {
            if (e.numero() != err::DivisionByZero)
                throw;
            d.sin_conversion = true;
            return d;
        }
        bool por_articulo = false;
        {
            auto c = base.openCursor(
                QStringLiteral("SELECT [Descripcion] FROM [Lineas Facturas de Venta] WHERE [Numero] = ? AND [Linea] = 1"),
                { factura });
            por_articulo = !c->eof() && db::toText(c->value(0)).startsWith(kPrefijoReferenciaArticulo);
        }
        if (por_articulo) {
            d.partes = reparte(tenido_por_articulo(factura), d.debe);
        } else {
            const std::vector<int32_t> tickets = tickets_enteros_de_factura(base, factura);
            if (tickets.size() > 1)
                d.partes = reparte(totales_tickets(tickets), d.debe);
        }
        return d;
    }

} // namespace

RepartoEnCurso::RepartoEnCurso()
    : m_anterior(reparto_en_curso())
{
    reparto_en_curso() = &m_reparto;
}

RepartoEnCurso::~RepartoEnCurso() { reparto_en_curso() = m_anterior; }

RepartoEnPausa::RepartoEnPausa()
    : m_anterior(reparto_en_curso())
{
    reparto_en_curso() = nullptr;
}

RepartoEnPausa::~RepartoEnPausa() { reparto_en_curso() = m_anterior; }

VentaTicket venta_ticket(
    db::Database& base, int32_t ticket, Currency total, const CobroGuardado& cobro, RepartoFacturas* reparto)
{
    RepartoFacturas propio_reparto;
    RepartoFacturas* const compartido = reparto_en_curso();
    RepartoFacturas& r = reparto ? *reparto : compartido ? *compartido : propio_reparto;
    VentaTicket v;
    // Tickets read one after another share one read of the invoices'
    // headings; a ticket read alone searches for its own.
    TicketsEnEncabezados* encabezados = reparto || compartido ? &r.encabezados : nullptr;
    const std::vector<int32_t> facturas
        = cobro.aplazado ? std::vector<int32_t>() : facturas_de_venta_ticket(base, ticket, encabezados);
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
        const RepartoFacturas::Deuda& d = deuda_de_factura(base, f, r);
        if (d.sin_conversion) {
            en_facturas = std::max(Currency(), facturado);
            break;
        }
        const auto suya = d.partes.find(ticket);
        en_facturas += suya != d.partes.end() ? suya->second : d.debe;
    }
    debe += std::clamp(en_facturas, std::min(Currency(), facturado), std::max(Currency(), facturado));
    v.pendiente = debe;
    v.cobrado = total - debe;
    return v;
}

} // namespace vq::documentos
