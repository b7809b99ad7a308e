// A stored ticket and the sales invoice its sale became. The ticket keeps
// the sale: its payment rows are what the closing counts, its lines what
// moved the stock. What names the pair is the ticket's marks
// ([FacturaTicket], [VentaEnFactura], [FacturaEnLimite]) and the invoice
// lines that name the ticket: those of every invoice of a run by article
// (the mark names only the lowest), and of a customer's invoice of an
// earlier version without marks. A rectifying invoice of an invoice made of
// tickets names that invoice ([FacturaDeTickets]).

#include "documents/ventafactura.h"

#include "core/codigos.h"
#include "core/formato.h"
#include "documents/cobroticket.h"
#include "documents/documentos.h"
#include "documents/plazos.h"
#include "documents/totales.h"
#include "platform/currency.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/values.h"

#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace vq::documentos {

namespace {

    const QString kCabeceraTicketsLimite = QStringLiteral("Cabecera Tickets de Venta");
    const QString kRecibosLimite = QStringLiteral("Recibos de Clientes");
    const QString kColumnaFacturaEnLimite = QStringLiteral("FacturaEnLimite");
    const QString kCabeceraRectificativas = QStringLiteral("Cabecera Facturas Rectificativas de Venta");
    constexpr size_t kBloqueTickets = 400;

} // namespace

int32_t factura_del_ticket(db::Database& base, int32_t ticket)
{
    if (!base.fieldExists(kCabeceraTicketsLimite, QStringLiteral("FacturaTicket")))
        return 0;
    auto c = base.openCursor(
        QStringLiteral("SELECT [FacturaTicket] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"), { ticket });
    return c->eof() ? 0 : int32_t(db::toLong(c->value(0)));
}

int32_t factura_en_limite_del_ticket(db::Database& base, int32_t ticket)
{
    if (!base.fieldExists(kCabeceraTicketsLimite, kColumnaFacturaEnLimite)
        || !base.fieldExists(kCabeceraTicketsLimite, QStringLiteral("VentaEnFactura")))
        return 0;
    auto c
        = base.openCursor(QStringLiteral("SELECT [FacturaEnLimite], [VentaEnFactura] FROM [Cabecera Tickets de Venta] "
                                         "WHERE [Numero] = ?"),
            { ticket });
    if (c->eof() || !db::toBool(c->value(0)))
        return 0;
    return int32_t(db::toLong(c->value(1)));
}

std::map<int32_t, std::map<QString, int32_t>> articulos_en_facturas(
    db::Database& base, const std::vector<int32_t>& tickets, int32_t salvo)
{
    std::map<int32_t, std::map<QString, int32_t>> r;
    for (size_t i = 0; i < tickets.size(); i += kBloqueTickets) {
        const size_t n = std::min(kBloqueTickets, tickets.size() - i);
        QVariantList v;
        QStringList marcas;
        for (size_t k = 0; k < n; ++k) {
            marcas << QStringLiteral("?");
            v << kPrefijoTicketPorArticulo + QString::number(tickets[i + k]);
        }
        v << QVariant(qlonglong(salvo));
        // Each line that names a ticket, with its invoice's reference line.
        auto c = base.openCursor(QStringLiteral("SELECT L.[Articulo], L.[Numero], R.[Descripcion] FROM [Lineas Facturas de "
                                                "Venta] AS L INNER JOIN [Lineas Facturas de Venta] AS R ON L.[Numero] = "
                                                "R.[Numero] WHERE R.[Linea] = 1 AND L.[Articulo] IN (")
                + marcas.join(QStringLiteral(", ")) + QStringLiteral(") AND L.[Numero] <> ?"),
            db::Params(v));
        for (; !c->eof(); c->moveNext()) {
            const QString referencia = db::toText(c->value(2));
            if (!referencia.startsWith(kPrefijoReferenciaArticulo))
                continue;
            const int32_t ticket = db::toText(c->value(0)).mid(kPrefijoTicketPorArticulo.size()).toInt();
            const int32_t factura = int32_t(db::toLong(c->value(1)));
            const QString articulo = referencia.mid(kPrefijoReferenciaArticulo.size());
            auto [it, nuevo] = r[ticket].emplace(articulo, factura);
            if (!nuevo)
                it->second = std::min(it->second, factura);
        }
    }
    return r;
}

namespace {

    const QString kEncabezadoTicket = QStringLiteral("Fac. Simp. Nº: ");

    void lee_encabezados(db::Database& base, TicketsEnEncabezados& e)
    {
        e.leidos = true;
        auto c = base.openCursor(
            QStringLiteral("SELECT [Numero], [Descripcion] FROM [Lineas Facturas de Venta] WHERE [Descripcion] LIKE ?"),
            { u'*' + kEncabezadoTicket + u'*' });
        for (; !c->eof(); c->moveNext())
            if (const int32_t ticket = ticket_de_encabezado(db::toText(c->value(1))); ticket != 0)
                e.facturas[ticket].push_back(int32_t(db::toLong(c->value(0))));
    }

} // namespace

int32_t ticket_de_encabezado(const QString& descripcion)
{
    const qsizetype donde = descripcion.lastIndexOf(kEncabezadoTicket, -1, Qt::CaseInsensitive);
    if (donde < 0)
        return 0;
    const QString cifra = descripcion.mid(donde + kEncabezadoTicket.size());
    bool numero = false;
    const int32_t ticket = cifra.toInt(&numero);
    return numero && cifra == QString::number(ticket) ? ticket : 0;
}

std::vector<int32_t> facturas_de_venta_ticket(db::Database& base, int32_t ticket)
{
    return facturas_de_venta_ticket(base, ticket, nullptr);
}

std::vector<int32_t> facturas_de_venta_ticket(db::Database& base, int32_t ticket, TicketsEnEncabezados* encabezados)
{
    std::vector<int32_t> r;
    QStringList marcas;
    for (const char* col : { "VentaEnFactura", "FacturaTicket" })
        if (base.fieldExists(kCabeceraTicketsLimite, QString::fromUtf8(col)))
            marcas << QStringLiteral("[%1]").arg(QString::fromUtf8(col));
    bool por_articulo = false;
    bool a_su_cliente = false;
    {
        auto c = base.openCursor(
            QStringLiteral("SELECT [Facturado], [Documento], [Forma de Pago]%1 FROM "
                           "[Cabecera Tickets de Venta] WHERE [Numero] = ?")
                .arg(marcas.isEmpty() ? QString() : QStringLiteral(", ") + marcas.join(QStringLiteral(", "))),
            { ticket });
        if (c->eof())
            return r;
        for (int i = 3; i < c->fieldCount(); ++i)
            if (const int32_t f = int32_t(db::toLong(c->value(i))); f != 0)
                r.push_back(f);
        por_articulo = db::toBool(c->value(0)) && db::toText(c->value(1)) == QStringLiteral("FACTURADO");
        a_su_cliente = db::toText(c->value(2)) == QStringLiteral("Facturado");
    }
    if (!r.empty() || por_articulo) {
        // Every invoice by article that holds lines of it, not only the
        // first, which its mark names.
        for (const auto& [t, articulos] : articulos_en_facturas(base, { ticket }))
            for (const auto& [articulo, factura] : articulos)
                r.push_back(factura);
    }
    if (r.empty()) {
        // Invoiced to its customer without a mark that names the invoice:
        // the invoice's lines name the ticket, a heading per ticket or a
        // line per article. Once that invoice is deleted nothing names it.
        QString donde;
        QString valor;
        if (por_articulo) {
            donde = QStringLiteral("[Articulo] = ?");
            valor = QStringLiteral("Alb. ") + QString::number(ticket);
        } else if (a_su_cliente && encabezados) {
            if (!encabezados->leidos)
                lee_encabezados(base, *encabezados);
            if (const auto it = encabezados->facturas.find(ticket); it != encabezados->facturas.end())
                r = it->second;
        } else if (a_su_cliente) {
            donde = QStringLiteral("[Descripcion] LIKE ?");
            valor = u'*' + kEncabezadoTicket + QString::number(ticket);
        }
        if (!donde.isEmpty()) {
            auto c = base.openCursor(
                QStringLiteral("SELECT DISTINCT [Numero] FROM [Lineas Facturas de Venta] WHERE ") + donde, { valor });
            for (; !c->eof(); c->moveNext())
                r.push_back(int32_t(db::toLong(c->value(0))));
        }
    }
    std::sort(r.begin(), r.end());
    r.erase(std::unique(r.begin(), r.end()), r.end());
    return r;
}

QString texto_ticket_en_factura(int32_t ticket, const std::vector<int32_t>& facturas, UsoTicketFacturado uso)
{
    QStringList numeros;
    for (int32_t f : facturas)
        numeros << QString::number(f);
    const bool varias = facturas.size() > 1;
    const QString cuales = varias ? QStringLiteral("las facturas") : QStringLiteral("la factura");
    if (uso == UsoTicketFacturado::Facturar)
        return QStringLiteral("El ticket nº %1 ya es la venta de %2 nº %3 y no se puede facturar de nuevo. Para "
                              "facturarlo a otro cliente, elimine antes %2 desde Facturas de Venta.")
            .arg(QString::number(ticket), cuales, numeros.join(QStringLiteral(", ")));
    const QString accion = uso == UsoTicketFacturado::Dividir ? QStringLiteral("dividir")
        : uso == UsoTicketFacturado::Incluir                  ? QStringLiteral("incluir en otro ticket")
        : uso == UsoTicketFacturado::Cambiar                  ? QStringLiteral("cambiar")
                                                              : QStringLiteral("eliminar solo");
    return QStringLiteral("El ticket nº %1 es la venta de %2 nº %3 y no se puede %4. Elimine antes %2 desde "
                          "Facturas de Venta.")
        .arg(QString::number(ticket), cuales, numeros.join(QStringLiteral(", ")), accion);
}

void exige_ticket_sin_factura(db::Database& base, int32_t ticket)
{
    std::vector<int32_t> facturas = facturas_de_venta_ticket(base, ticket);
    if (!facturas.empty())
        throw TicketEnFactura { ticket, std::move(facturas) };
}

QString y_ticket_sin_venta_en_factura(db::Database& base, const QString& alias, const QString& lineas)
{
    if (!base.fieldExists(QStringLiteral("Cabecera Tickets de Venta"), QStringLiteral("VentaEnFactura")))
        return {};
    const QString columna = alias + QStringLiteral(".[VentaEnFactura]");
    QString r = QStringLiteral(" AND (") + columna + QStringLiteral(" IS NULL OR ") + columna + QStringLiteral("=0");
    if (!lineas.isEmpty())
        r += QStringLiteral(" OR NOT EXISTS (SELECT 1 FROM [Lineas Facturas de Venta] AS VF WHERE VF.[Numero]=")
            + columna + QStringLiteral(" AND VF.[Articulo]=") + lineas + QStringLiteral(".[Articulo])");
    return r + u')';
}

QString linea_ticket_en_factura_por_articulo(db::Database& base, const QString& alias, const QString& lineas)
{
    if (!base.fieldExists(kCabeceraTicketsLimite, QStringLiteral("VentaEnFactura")))
        return QStringLiteral("0=1");
    // Only a ticket that names an invoice can be held; its lines "Alb. " and
    // its number, on an invoice whose reference line names the article.
    const QString columna = alias + QStringLiteral(".[VentaEnFactura]");
    return QStringLiteral("(") + columna + QStringLiteral(" IS NOT NULL AND ") + columna
        + QStringLiteral("<>0 AND EXISTS (SELECT 1 FROM [Lineas Facturas de Venta] AS VT INNER JOIN [Lineas Facturas "
                         "de Venta] AS VR ON VT.[Numero]=VR.[Numero] WHERE VT.[Articulo]='")
        + kPrefijoTicketPorArticulo + QStringLiteral("' & ") + alias
        + QStringLiteral(".[Numero] AND VR.[Linea]=1 AND VR.[Descripcion]='") + kPrefijoReferenciaArticulo
        + QStringLiteral("' & ") + lineas + QStringLiteral(".[Articulo]))");
}

QString y_ticket_con_venta_propia(db::Database& base, const QString& alias)
{
    if (!base.fieldExists(kCabeceraTicketsLimite, QStringLiteral("VentaEnFactura")))
        return {};
    // Invoices by article that hold only some of a ticket leave it pending
    // for the rest; one invoiced on its own is that invoice's whole.
    const QString columna = alias + QStringLiteral(".[VentaEnFactura]");
    QString r = QStringLiteral(" AND (") + columna + QStringLiteral(" IS NULL OR ") + columna
        + QStringLiteral("=0 OR (") + alias + QStringLiteral(".[Forma de Pago]='Pendiente'");
    if (base.fieldExists(kCabeceraTicketsLimite, QStringLiteral("FacturaTicket")))
        r += QStringLiteral(" AND (") + alias + QStringLiteral(".[FacturaTicket] IS NULL OR ") + alias
            + QStringLiteral(".[FacturaTicket]=0)");
    return r + QStringLiteral("))");
}

namespace {

    // Whether invoices of its customer's tickets by article hold the stored
    // ticket's sale: its mark names the lowest of them, or, stored by an
    // earlier version, it is "Facturado" as "FACTURADO"; never one on an
    // invoice of its own.
    bool ticket_en_facturas_por_articulo(db::Database& base, int32_t ticket)
    {
        const bool con_venta = base.fieldExists(kCabeceraTicketsLimite, QStringLiteral("VentaEnFactura"));
        const bool con_factura = base.fieldExists(kCabeceraTicketsLimite, QStringLiteral("FacturaTicket"));
        auto c = base.openCursor(QStringLiteral("SELECT [Facturado], [Documento]%1%2 FROM [Cabecera Tickets de Venta] "
                                                "WHERE [Numero] = ?")
                                     .arg(con_venta ? QStringLiteral(", [VentaEnFactura]") : QString(),
                                         con_factura ? QStringLiteral(", [FacturaTicket]") : QString()),
            { ticket });
        if (c->eof())
            return false;
        if (con_factura && db::toLong(c->value(c->fieldCount() - 1)) != 0)
            return false;
        return (con_venta && db::toLong(c->value(2)) != 0)
            || (db::toBool(c->value(0)) && db::toText(c->value(1)) == QStringLiteral("FACTURADO"));
    }

    // An invoice by article is known from its own lines: the article on the
    // first, then the tickets it took lines of, of which the first answers
    // (an invoice of delivery notes by article names notes there instead).
    bool factura_por_articulo_de_tickets(db::Database& base, int32_t factura)
    {
        const QVariant numero_factura { qlonglong(factura) };
        {
            auto r = base.openCursor(
                QStringLiteral(
                    "SELECT [Descripcion] FROM [Lineas Facturas de Venta] WHERE [Numero] = ? AND [Linea] = 1"),
                { numero_factura });
            if (r->eof() || !db::toText(r->value(0)).startsWith(kPrefijoReferenciaArticulo))
                return false;
        }
        auto c = base.openCursor(QStringLiteral("SELECT [Articulo] FROM [Lineas Facturas de Venta] WHERE [Numero] = ? "
                                                "AND [Linea] > 1 ORDER BY [Linea]"),
            { numero_factura });
        for (; !c->eof(); c->moveNext()) {
            const QString articulo = db::toText(c->value(0));
            if (!articulo.startsWith(kPrefijoTicketPorArticulo))
                continue;
            // Every ticket a standing invoice of the run holds names one of
            // them: the first answers for all.
            bool numero = false;
            const int32_t ticket = articulo.mid(kPrefijoTicketPorArticulo.size()).toInt(&numero);
            return numero && ticket_en_facturas_por_articulo(base, ticket);
        }
        return false;
    }

} // namespace

bool factura_de_tickets(db::Database& base, int32_t factura)
{
    if (factura == 0)
        return false;
    // Each mark by its index: the first ticket found answers.
    for (const char* columna : { "FacturaTicket", "VentaEnFactura" }) {
        const QString c = QString::fromUtf8(columna);
        if (base.fieldExists(kCabeceraTicketsLimite, c)
            && !base.openCursor(QStringLiteral("SELECT [Numero] FROM [Cabecera Tickets de Venta] WHERE [%1]=?").arg(c),
                        { QVariant(qlonglong(factura)) })
                    ->eof())
            return true;
    }
    // Any invoice of a run by article but the lowest: no mark names it.
    return factura_por_articulo_de_tickets(base, factura);
}

bool rectificativa_de_tickets(db::Database& base, int32_t rectificativa)
{
    if (rectificativa == 0 || !base.fieldExists(kCabeceraRectificativas, kColumnaRectificaTickets))
        return false;
    auto c = base.openCursor(
        QStringLiteral("SELECT [%1] FROM [Cabecera Facturas Rectificativas de Venta] WHERE [Numero] = ?")
            .arg(kColumnaRectificaTickets),
        { QVariant(qlonglong(rectificativa)) });
    return !c->eof() && db::toLong(c->value(0)) != 0;
}

QString tabla_rectificativas_de(const QString& tipo)
{
    if (tipo == u"Facturas de Venta" || tipo == u"Notas de Venta")
        return kCabeceraRectificativas;
    if (tipo == u"Facturas de Compra")
        return QStringLiteral("Cabecera Facturas Rectificativas de Compra");
    return {};
}

std::vector<int32_t> rectificativas_de_documento(db::Database& base, const QString& tipo, int32_t numero)
{
    std::vector<int32_t> r;
    const QString tabla = tabla_rectificativas_de(tipo);
    if (numero == 0 || tabla.isEmpty() || !base.tableExists(tabla))
        return r;
    std::unique_ptr<db::Cursor> c;
    if (base.fieldExists(tabla, kColumnaNumeroRectificado) && base.fieldExists(tabla, kColumnaTipoRectificado))
        c = base.openCursor(QStringLiteral("SELECT [Numero] FROM [%1] WHERE [%2] = ? AND [%3] = ?")
                                .arg(tabla, kColumnaNumeroRectificado, kColumnaTipoRectificado),
            { QVariant(qlonglong(numero)), tipo });
    else if (tipo == u"Facturas de Venta" && base.fieldExists(tabla, kColumnaRectificaTickets))
        c = base.openCursor(
            QStringLiteral("SELECT [Numero] FROM [%1] WHERE [%2] = ?").arg(tabla, kColumnaRectificaTickets),
            { QVariant(qlonglong(numero)) });
    else
        return r;
    for (; !c->eof(); c->moveNext())
        r.push_back(int32_t(db::toLong(c->value(0))));
    std::sort(r.begin(), r.end());
    return r;
}

QString texto_documento_rectificado(const QString& tipo, int32_t numero, const std::vector<int32_t>& rectificativas)
{
    QStringList numeros;
    for (int32_t n : rectificativas)
        numeros << QString::number(n);
    const bool varias = rectificativas.size() > 1;
    return QStringLiteral("La %1 nº %2 está rectificada por %3 nº %4 y no se puede eliminar. Elimine antes %5.")
        .arg(tipo.startsWith(u"Notas") ? QStringLiteral("nota") : QStringLiteral("factura"), QString::number(numero),
            varias ? QStringLiteral("las facturas rectificativas") : QStringLiteral("la factura rectificativa"),
            numeros.join(QStringLiteral(", ")),
            varias ? QStringLiteral("las rectificativas") : QStringLiteral("la rectificativa"));
}

bool documento_de_tickets(db::Database& base, const QString& tipo, int32_t numero)
{
    if (tipo == u"Facturas de Venta")
        return factura_de_tickets(base, numero);
    if (tipo == u"Facturas Rectificativas de Venta")
        return rectificativa_de_tickets(base, numero);
    return false;
}

// The receipts: what the payment took, method by method, collected; what
// is left owing (on credit, closed without a charge) pending, due on the
// terms the invoice names.
// They add up to the invoice's total, in its currency. What was collected is
// in the till's drawer through the ticket's rows: those receipts belong to
// no till, so no closing counts them a second time. What is owed belongs to
// the till given, whose closing counts it once it is paid.
namespace {
    // What the receipts of an invoice's sale say before their date and method.
    QString prefijo_cobro_factura(int32_t factura)
    {
        return QStringLiteral("Cobro Factura nº ") + QString::number(factura) + QStringLiteral(" del ");
    }
}

CobroDeVenta cobra_factura_limite(db::Database& base, int32_t factura, int32_t cliente, int moneda, const QDate& fecha,
    PagoTicketCierre pago, int32_t caja_pendiente)
{
    const ReglasRedondeo reglas = reglas_empresa();
    const Currency total = importe_total_propio(calcula_documento(factura, QStringLiteral("Facturas de Venta")));
    for (Currency* e : { &pago.entrega, &pago.entrega2, &pago.entrega3 })
        *e = reglas.redondea(*e, moneda);
    const CobroTicketCierre cobro = cobro_ticket_cierre(pago, total, total);
    struct Recibo {
        Currency importe;
        bool pagado = false;
        QString forma;
        QDate vencimiento; // none: the day of the sale
    };
    std::vector<Recibo> recibos;
    CobroDeVenta como;
    Currency cobrado;
    for (const FilaCobroCierre& f : cobro.filas) {
        if (f.clase == ClaseCobroCierre::Pendiente)
            continue;
        const Currency importe = std::min(f.importe, total - cobrado);
        if (importe <= Currency())
            continue;
        cobrado += importe;
        recibos.push_back({ importe, true, f.forma });
        if (!como.formas.contains(f.forma))
            como.formas << f.forma;
    }
    if (cobrado < total || recibos.empty()) {
        // What is owed falls due on the terms the invoice names (the
        // customer's), in their instalments; without terms, on the day.
        const Currency resto = total - cobrado;
        std::vector<Plazo> plazos;
        if (resto > Currency()) {
            auto c = base.openCursor(
                QStringLiteral("SELECT [Forma de Pago] FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?"),
                { factura });
            const int32_t forma = c->eof() ? 0 : int32_t(db::toLong(c->value(0)));
            if (forma != 0)
                plazos = calcula_plazos(forma, fecha,
                    lee_dias_pago(QStringLiteral("Clientes"), cliente).value_or(DiasPago {}), resto,
                    reglas.decimales(moneda));
        }
        if (plazos.empty())
            plazos.push_back({ fecha, resto });
        for (const Plazo& p : plazos)
            recibos.push_back({ p.importe, false, QString(), p.vencimiento });
        como.debe = true;
    }
    QString lugar;
    {
        auto c = base.openCursor(QStringLiteral("SELECT [Poblacion] FROM [Datos Empresa]"));
        if (!c->eof())
            lugar = formatea_valor(c->value(0));
    }
    const QString descripcion = prefijo_cobro_factura(factura) + fecha.toString(QStringLiteral("dd-MM-yyyy"));
    QStringList vacias;
    for (const char* col : { "Banco", "Domicilio Banco", "Entidad", "Sucursal", "DC", "Cuenta" })
        if (base.fieldExists(kRecibosLimite, QString::fromUtf8(col)))
            vacias << QString::fromUtf8(col);
    int orden = 0;
    for (const Recibo& r : recibos) {
        ++orden;
        alta_con_siguiente_codigo(kRecibosLimite, [&](db::Recordset& rs) {
            rs.setValue(QStringLiteral("Factura"), factura);
            rs.setValue(QStringLiteral("Orden"), orden);
            rs.setValue(QStringLiteral("Cliente"), cliente);
            rs.setValue(QStringLiteral("Caja"), r.pagado ? 0 : caja_pendiente);
            rs.setValue(QStringLiteral("Lugar Libramiento"), lugar);
            rs.setValue(QStringLiteral("Fecha Libramiento"), fecha);
            rs.setValue(QStringLiteral("Vencimiento"), r.vencimiento.isValid() ? r.vencimiento : fecha);
            rs.setValue(QStringLiteral("Descripcion"),
                r.forma.isEmpty() ? descripcion : descripcion + QStringLiteral(" (") + r.forma + u')');
            rs.setValue(QStringLiteral("Clausulas"), QStringLiteral(" "));
            rs.setValue(QStringLiteral("Importe"), QVariant::fromValue(r.importe));
            rs.setValue(QStringLiteral("Estado"), r.pagado ? QStringLiteral("Pagado") : QStringLiteral("Pendiente"));
            for (const QString& col : vacias)
                rs.setValue(col, QString());
            rs.setValue(QStringLiteral("Moneda"), moneda);
        });
    }
    return como;
}

PagoTicketCierre pago_ticket_guardado(const QVariantMap& cabecera)
{
    const auto columna = [&cabecera](const char* nombre) {
        const QString n = QString::fromUtf8(nombre);
        for (auto it = cabecera.constBegin(); it != cabecera.constEnd(); ++it)
            if (it.key().compare(n, Qt::CaseInsensitive) == 0)
                return it.value();
        return QVariant();
    };
    PagoTicketCierre pago;
    // A parked ticket keeps "Efectivo" and its total as handed until it is
    // charged: nothing of it was paid, all of it is owed.
    if (db::toBool(columna("Aplazado"))) {
        pago.forma = QStringLiteral("Pendiente");
        return pago;
    }
    pago.cuenta = db::toBool(columna("Cuenta"));
    pago.forma = db::toText(columna("Forma de Pago"));
    pago.forma1 = db::toText(columna("FormaPago1"));
    pago.forma2 = db::toText(columna("FormaPago2"));
    pago.forma3 = db::toText(columna("FormaPago3"));
    pago.entrega = Currency::fromDouble(db::toDouble(columna("Entrega")));
    pago.entrega2 = Currency::fromDouble(db::toDouble(columna("Entrega2")));
    pago.entrega3 = Currency::fromDouble(db::toDouble(columna("Entrega3")));
    return pago;
}

void anota_venta_en_factura(db::Database& base, int32_t ticket, int32_t factura, bool en_limite)
{
    // No second invoice of it while this one stands, and a sale on credit
    // owes the invoice's receipt, no longer among the customer's pending
    // tickets.
    if (base.fieldExists(kCabeceraTicketsLimite, QStringLiteral("FacturaTicket")))
        base.execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [FacturaTicket] = ? WHERE [Numero] = ?"),
            { factura, ticket });
    // Its sale is the invoice's: where ticket sales are added to invoice
    // sales it counts once, as the invoice (no cancelling ticket nets the
    // ticket out).
    if (base.fieldExists(kCabeceraTicketsLimite, QStringLiteral("VentaEnFactura")))
        base.execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [VentaEnFactura] = ? WHERE [Numero] = ?"),
            { factura, ticket });
    // Stored as its invoice: the invoice is its paper, and no ticket of it
    // is printed.
    if (en_limite && base.fieldExists(kCabeceraTicketsLimite, kColumnaFacturaEnLimite))
        base.execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [FacturaEnLimite] = ? WHERE [Numero] = ?"),
            { true, ticket });
    base.execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [Forma de Pago] = ? WHERE [Numero] = ? AND "
                                "[Forma de Pago] = ?"),
        { QStringLiteral("Facturado"), ticket, QStringLiteral("Pendiente") });
}

bool recibo_cobrado_en_caja(int32_t factura, const QString& estado, const QString& descripcion)
{
    const QString d = descripcion.trimmed();
    return estado.trimmed() == u"Pagado" && d.startsWith(prefijo_cobro_factura(factura))
        && d.contains(QStringLiteral(" (")) && d.endsWith(u')');
}

} // namespace vq::documentos
