// The sales invoice a charged sale at the invoice limit becomes. The sale
// stays the ticket that was charged: its payment rows are what the cash
// closing counts, its loyalty credit what deleting it takes back. The
// invoice is written from the stored ticket in the same write: its lines at
// prices without their tax (their stock is the ticket's), and its receipts,
// which are the ticket's payment rows as the closing counts them.

#include "pos/ticket/ticketregistro.h"

#include "core/codigos.h"
#include "core/estado.h"
#include "core/formato.h"
#include "documents/bloquesticket.h"
#include "documents/clientefactura.h"
#include "documents/cobroticket.h"
#include "documents/documentos.h"
#include "documents/totales.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/vbruntime.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace vq::pos {

namespace {

    const QString kCabeceraTicketsLimite = QStringLiteral("Cabecera Tickets de Venta");
    const QString kLineasTicketsLimite = QStringLiteral("Lineas Tickets de Venta");
    const QString kCabeceraFacturasLimite = QStringLiteral("Cabecera Facturas de Venta");
    const QString kLineasFacturasLimite = QStringLiteral("Lineas Facturas de Venta");
    const QString kRecibosLimite = QStringLiteral("Recibos de Clientes");
    const QString kColumnaFacturaEnLimite = QStringLiteral("FacturaEnLimite");

} // namespace

// The receipts: what the payment took, method by method, collected; what
// is left owing (on credit, closed without a charge) one receipt pending.
// They add up to the invoice's total, in its currency. The money is in the
// till's drawer through the ticket's rows: the receipts belong to no till,
// so no closing counts them a second time.
void cobra_factura_limite(db::Database& base, int32_t factura, int32_t cliente, int moneda, const QDate& fecha,
    documentos::PagoTicketCierre pago)
{
    const documentos::ReglasRedondeo reglas = documentos::reglas_empresa();
    const Currency total = documentos::importe_total_propio(
        documentos::calcula_documento(factura, QStringLiteral("Facturas de Venta")));
    for (Currency* e : { &pago.entrega, &pago.entrega2, &pago.entrega3 })
        *e = reglas.redondea(*e, moneda);
    const documentos::CobroTicketCierre cobro = documentos::cobro_ticket_cierre(pago, total, total);
    struct Recibo {
        Currency importe;
        bool pagado = false;
        QString forma;
    };
    std::vector<Recibo> recibos;
    Currency cobrado;
    for (const documentos::FilaCobroCierre& f : cobro.filas) {
        if (f.clase == documentos::ClaseCobroCierre::Pendiente)
            continue;
        const Currency importe = std::min(f.importe, total - cobrado);
        if (importe <= Currency())
            continue;
        cobrado += importe;
        recibos.push_back({ importe, true, f.forma });
    }
    if (cobrado < total || recibos.empty())
        recibos.push_back({ total - cobrado, false, QString() });
    QString lugar;
    {
        auto c = base.openCursor(QStringLiteral("SELECT [Poblacion] FROM [Datos Empresa]"));
        if (!c->eof())
            lugar = formatea_valor(c->value(0));
    }
    const QString descripcion = QStringLiteral("Cobro Factura nº ") + QString::number(factura)
        + QStringLiteral(" del ") + fecha.toString(QStringLiteral("dd-MM-yyyy"));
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
            rs.setValue(QStringLiteral("Caja"), 0);
            rs.setValue(QStringLiteral("Lugar Libramiento"), lugar);
            rs.setValue(QStringLiteral("Fecha Libramiento"), fecha);
            rs.setValue(QStringLiteral("Vencimiento"), fecha);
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
}

documentos::PagoTicketCierre pago_ticket_guardado(const QVariantMap& cabecera)
{
    const auto columna = [&cabecera](const char* nombre) {
        const QString n = QString::fromUtf8(nombre);
        for (auto it = cabecera.constBegin(); it != cabecera.constEnd(); ++it)
            if (it.key().compare(n, Qt::CaseInsensitive) == 0)
                return it.value();
        return QVariant();
    };
    documentos::PagoTicketCierre pago;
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
    auto c = base.openCursor(QStringLiteral("SELECT [FacturaEnLimite], [VentaEnFactura] FROM [Cabecera Tickets de Venta] "
                                            "WHERE [Numero] = ?"),
        { ticket });
    if (c->eof() || !db::toBool(c->value(0)))
        return 0;
    return int32_t(db::toLong(c->value(1)));
}

std::vector<int32_t> facturas_de_venta_ticket(db::Database& base, int32_t ticket)
{
    std::vector<int32_t> r;
    QStringList marcas;
    for (const char* col : { "VentaEnFactura", "FacturaTicket" })
        if (base.fieldExists(kCabeceraTicketsLimite, QString::fromUtf8(col)))
            marcas << QStringLiteral("[%1]").arg(QString::fromUtf8(col));
    bool por_articulo = false;
    bool a_su_cliente = false;
    {
        auto c = base.openCursor(QStringLiteral("SELECT [Facturado], [Documento], [Forma de Pago]%1 FROM "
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
        // Every invoice by article that holds lines of it, not only the one
        // its mark names.
        for (const auto& [t, articulos] : documentos::articulos_en_facturas(base, { ticket }))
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
        } else if (a_su_cliente) {
            donde = QStringLiteral("[Descripcion] LIKE ?");
            valor = QStringLiteral("*Fac. Simp. Nº: ") + QString::number(ticket);
        }
        if (!donde.isEmpty()) {
            auto c = base.openCursor(QStringLiteral("SELECT DISTINCT [Numero] FROM [Lineas Facturas de Venta] WHERE ")
                    + donde,
                { valor });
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
    const QString accion = uso == UsoTicketFacturado::Dividir ? QStringLiteral("dividir")
        : uso == UsoTicketFacturado::Incluir                  ? QStringLiteral("incluir en otro ticket")
                                                              : QStringLiteral("eliminar solo");
    return QStringLiteral("El ticket nº %1 es la venta de %2 nº %3 y no se puede %4. Elimine antes %5 desde "
                          "Facturas de Venta.")
        .arg(QString::number(ticket), varias ? QStringLiteral("las facturas") : QStringLiteral("la factura"),
            numeros.join(QStringLiteral(", ")), accion, varias ? QStringLiteral("las facturas") : QStringLiteral("la factura"));
}

void exige_ticket_sin_factura(db::Database& base, int32_t ticket)
{
    std::vector<int32_t> facturas = facturas_de_venta_ticket(base, ticket);
    if (!facturas.empty())
        throw TicketEnFactura { ticket, std::move(facturas) };
}

QString texto_venta_facturada(int32_t factura)
{
    return QStringLiteral("La venta se ha guardado como la factura nº %1. No se imprime ticket: imprima la factura "
                          "desde Facturas de Venta.")
        .arg(factura);
}

bool venta_en_limite_factura(Currency total, int moneda)
{
    if (settings().get(QStringLiteral("Opciones"), QStringLiteral("ChkLeyEsp")) == QStringLiteral("1"))
        return false;
    // The limit is an amount of the main currency.
    return documentos::importe_en_moneda_principal(total, moneda) >= Currency::fromInt(estado().ImporteMinimoFactura);
}

int32_t factura_venta_en_limite(db::Database& base, int32_t ticket)
{
    QVariantMap cab;
    {
        auto c = base.openCursor(QStringLiteral("SELECT [Cliente], [Moneda], [Descuento PP], [Forma de Pago], [Cuenta], "
                                                "[Entrega], [FormaPago1], [FormaPago2], [FormaPago3], [Entrega2], "
                                                "[Entrega3] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"),
            { ticket });
        if (c->eof())
            throw VqError(err::NoCurrentRecord, QStringLiteral("El ticket %1 ya no existe").arg(ticket));
        for (int i = 0; i < c->fieldCount(); ++i)
            cab.insert(c->fieldName(i), c->value(i));
    }
    const int32_t cliente = int32_t(db::toLong(cab.value(QStringLiteral("Cliente"))));
    const int moneda = int(db::toLong(cab.value(QStringLiteral("Moneda"))));
    const QString forma = db::toText(cab.value(QStringLiteral("Forma de Pago")));
    // The customer's data as every invoice of that customer carries them;
    // the payment method the sale was paid by where it is one on file.
    const std::optional<documentos::DatosClienteCabecera> datos_cliente
        = documentos::datos_cliente_cabecera(base, cliente);
    std::optional<int32_t> formaPago;
    {
        auto c = base.openCursor(QStringLiteral("SELECT [Codigo] FROM [Formas de Pago] WHERE [Nombre] = ?"), { forma.trimmed() });
        if (!c->eof())
            formaPago = int32_t(c->number(0));
    }
    const QDate hoy = QDate::currentDate();
    const bool con_regla = base.fieldExists(kCabeceraFacturasLimite, documentos::kColumnaReglaTotales);
    const int32_t factura = alta_factura_con_siguiente_numero([&](db::Recordset& rs) {
        rs.setValue(QStringLiteral("Fecha"), QDateTime(hoy, QTime(0, 0)));
        rs.setValue(QStringLiteral("Cliente"), cliente);
        rs.setValue(QStringLiteral("Observaciones"), QString());
        rs.setValue(QStringLiteral("Representante"), 0);
        rs.setValue(QStringLiteral("Comision"), 0);
        rs.setValue(QStringLiteral("Aplicar Comision"), QStringLiteral("Total"));
        rs.setValue(QStringLiteral("Fecha Caducidad"), vb::zeroDate());
        rs.setValue(QStringLiteral("Realizado por"), QString());
        rs.setValue(QStringLiteral("Facturado"), false);
        rs.setValue(QStringLiteral("Documento"), QString());
        documentos::pon_cliente_en_cabecera(rs, datos_cliente);
        if (formaPago)
            rs.setValue(QStringLiteral("Forma de Pago"), *formaPago);
        for (const char* c : { "Notas", "Transportista" })
            rs.setValue(QString::fromUtf8(c), QString());
        // The ticket discount the sale took off what it charged.
        rs.setValue(QStringLiteral("Descuento PP"), cab.value(QStringLiteral("Descuento PP")));
        rs.setValue(QStringLiteral("Gastos"), 0);
        rs.setValue(QStringLiteral("Portes"), 0);
        rs.setValue(QStringLiteral("Cierre Caja"), false);
        rs.setValue(QStringLiteral("Moneda"), moneda);
        rs.setValue(QStringLiteral("Pedido Servido"), 0);
        rs.setValue(QStringLiteral("Dependiente"), 0);
        // Reckoned as the ticket is, so it is of the amount charged.
        if (con_regla)
            rs.setValue(documentos::kColumnaReglaTotales, int(documentos::ReglaTotales::ImpuestosIncluidos));
    });

    // The ticket's lines, each at its price without the tax of its rate.
    QStringList columnas { QStringLiteral("Linea"), QStringLiteral("Articulo"), QStringLiteral("Descripcion"),
        QStringLiteral("Coste"), QStringLiteral("Talla"), QStringLiteral("Detalle"), QStringLiteral("Cantidad"),
        QStringLiteral("Descuento"), QStringLiteral("IVA"), QStringLiteral("Precio"), QStringLiteral("RE"),
        QStringLiteral("Impreso2"), QStringLiteral("CantidadImpresa2"), QStringLiteral("id_invitacion") };
    columnas.removeIf([&](const QString& c) {
        return !base.fieldExists(kLineasTicketsLimite, c) || !base.fieldExists(kLineasFacturasLimite, c);
    });
    const qsizetype precio = columnas.indexOf(QStringLiteral("Precio"));
    const qsizetype iva = columnas.indexOf(QStringLiteral("IVA"));
    QString lista;
    QString marcas;
    for (const QString& c : columnas) {
        lista += (lista.isEmpty() ? QStringLiteral("[") : QStringLiteral(", [")) + c + u']';
        marcas += QStringLiteral(", ?");
    }
    // Read whole before the first row is written.
    std::vector<QVariantList> filas;
    {
        auto c = base.openCursor(
            QStringLiteral("SELECT %1 FROM [%2] WHERE [Numero] = ? ORDER BY [Linea]").arg(lista, kLineasTicketsLimite),
            { ticket });
        for (; !c->eof(); c->moveNext()) {
            QVariantList fila { factura };
            for (int i = 0; i < int(columnas.size()); ++i)
                fila << c->value(i);
            if (precio >= 0 && iva >= 0)
                fila[precio + 1] = db::toDouble(c->value(int(precio))) / (1.0 + db::toDouble(c->value(int(iva))) / 100.0);
            filas.push_back(std::move(fila));
        }
    }
    {
        const QString inserta
            = QStringLiteral("INSERT INTO [%1] ([Numero], %2) VALUES (?%3)").arg(kLineasFacturasLimite, lista, marcas);
        const db::StatementBatch lote(base);
        for (const QVariantList& fila : filas)
            base.execute(inserta, fila);
    }

    cobra_factura_limite(base, factura, cliente, moneda, hoy, pago_ticket_guardado(cab));

    // The ticket is invoiced: a second invoice of it asks first, and a sale
    // on credit owes the invoice's receipt, no longer among the customer's
    // pending tickets.
    if (base.fieldExists(kCabeceraTicketsLimite, QStringLiteral("FacturaTicket")))
        base.execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [FacturaTicket] = ? WHERE [Numero] = ?"),
            { factura, ticket });
    // Its sale is the invoice's: where ticket sales are added to invoice
    // sales it counts once, as the invoice (no cancelling ticket nets the
    // ticket out, as one does for a ticket invoiced on its own).
    if (base.fieldExists(kCabeceraTicketsLimite, QStringLiteral("VentaEnFactura")))
        base.execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [VentaEnFactura] = ? WHERE [Numero] = ?"),
            { factura, ticket });
    // Stored as its invoice: the invoice is its paper, and no ticket of it
    // is printed.
    if (base.fieldExists(kCabeceraTicketsLimite, kColumnaFacturaEnLimite))
        base.execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [FacturaEnLimite] = ? WHERE [Numero] = ?"),
            { true, ticket });
    base.execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [Forma de Pago] = ? WHERE [Numero] = ? AND "
                                "[Forma de Pago] = ?"),
        { QStringLiteral("Facturado"), ticket, QStringLiteral("Pendiente") });
    return factura;
}

} // namespace vq::pos
