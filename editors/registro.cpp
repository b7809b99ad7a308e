#include "editors/registro.h"

#include "documents/conversion.h"
#include "documents/enlaceconversion.h"
#include "editors/facturacionticket.h"
#include "editors/frmfacturaralbaranes.h"
#include "editors/frmfacturarticket.h"
#include "editors/frmfacventas.h"
#include "editors/perfildocumento.h"
#include "forms/formularios.h"

namespace vq::editores {

void instala_conversion_documentos()
{
    documentos::instala_convierte_documento([](const QString& tipo_origen, int32_t numero_origen,
                                                const QString& tipo_destino, int32_t numero_destino, int) {
        documentos::convierte_documento(tipo_origen, numero_origen, tipo_destino, numero_destino,
            [](const QString& formulario, const QString& codigo, const QString& tipo) {
                if (!hay_formulario(formulario))
                    return false;
                abre_ficha_registro(formulario, codigo, tipo);
                return true;
            });
    });
}

void registra_modulo()
{
    instala_conversion_documentos();
    registra_formulario(QStringLiteral("frmFacVentas"), [] { return new frmFacVentas; });
    // Quotes, pro-forma invoices, customer orders and delivery notes: the same
    // editor with the profile of the kind the opener sets.
    registra_formulario(QStringLiteral("frmDocVentas"), [] {
        auto* f = new frmFacVentas;
        f->setObjectName(QStringLiteral("frmDocVentas"));
        return f;
    });
    // Rectifying sales invoices: the same editor with their profile.
    registra_formulario(QStringLiteral("frmFacRecVentas"), [] {
        auto* f = new frmFacVentas;
        f->setObjectName(QStringLiteral("frmFacRecVentas"));
        f->setNombreDocumento(kFacturasRectificativasVenta);
        return f;
    });
    // Purchase invoices and notes: the same editor with the purchase profile
    // of the kind the opener sets.
    registra_formulario(QStringLiteral("frmFacCompras"), [] {
        auto* f = new frmFacVentas;
        f->setObjectName(QStringLiteral("frmFacCompras"));
        return f;
    });
    // Invoicing pending delivery notes: one customer, or every customer in turn.
    registra_formulario(QStringLiteral("frmFacturarCliente"), [] { return new frmFacturarAlbaranes(false); });
    registra_formulario(QStringLiteral("frmFacturarTodo"), [] { return new frmFacturarAlbaranes(true); });
    // A supplier's pending purchase delivery notes into one purchase invoice.
    registra_formulario(
        QStringLiteral("frmFacturarProveedor"), [] { return new frmFacturarAlbaranes(false, nullptr, false, true); });
    // A customer's pending tickets into one invoice, or one per article.
    registra_formulario(
        QStringLiteral("frmFacturarClienteTicket"), [] { return new frmFacturarAlbaranes(false, nullptr, true); });
    // Invoicing one ticket: from the ticket screen and the sales menu, and
    // the back-office twin that stays open for the next ticket.
    registra_formulario(
        QStringLiteral("frmFacturarTicket2"), [] { return new frmFacturarTicket(opciones_factura_ticket_tactil()); });
    registra_formulario(
        QStringLiteral("frmFacturarTicket"), [] { return new frmFacturarTicket(opciones_factura_ticket_oficina()); });
}

} // namespace vq::editores
