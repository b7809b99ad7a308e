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
#include "documents/clientefactura.h"
#include "documents/cobroticket.h"
#include "documents/documentos.h"
#include "documents/totales.h"
#include "documents/ventafactura.h"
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

    const QString kLineasTicketsLimite = QStringLiteral("Lineas Tickets de Venta");
    const QString kCabeceraFacturasLimite = QStringLiteral("Cabecera Facturas de Venta");
    const QString kLineasFacturasLimite = QStringLiteral("Lineas Facturas de Venta");

} // namespace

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
                                                "[Entrega3], [Caja] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"),
            { ticket });
        if (c->eof())
            throw VqError(err::NoCurrentRecord, QStringLiteral("El ticket %1 ya no existe").arg(ticket));
        for (int i = 0; i < c->fieldCount(); ++i)
            cab.insert(c->fieldName(i), c->value(i));
    }
    const int32_t cliente = int32_t(db::toLong(cab.value(QStringLiteral("Cliente"))));
    const int moneda = int(db::toLong(cab.value(QStringLiteral("Moneda"))));
    // The customer's data as every invoice of that customer carries them;
    // the payment method is named once the receipts say how it was paid.
    const std::optional<documentos::DatosClienteCabecera> datos_cliente
        = documentos::datos_cliente_cabecera(base, cliente);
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

    // What is owed is paid at the till of the sale, whose closing counts it.
    const documentos::CobroDeVenta cobro = documentos::cobra_factura_limite(base, factura, cliente, moneda, hoy,
        documentos::pago_ticket_guardado(cab), int32_t(db::toLong(cab.value(QStringLiteral("Caja")))));
    documentos::nombra_forma_pago_de_venta(base, factura, cobro, datos_cliente);
    documentos::anota_venta_en_factura(base, ticket, factura, true);
    return factura;
}

} // namespace vq::pos
