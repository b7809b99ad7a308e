#include "editors/registro.h"

#include "editors/frmfacturaralbaranes.h"
#include "editors/frmfacventas.h"
#include "forms/formularios.h"

namespace vq::editores {

void registra_modulo()
{
    registra_formulario(QStringLiteral("frmFacVentas"), [] { return new frmFacVentas; });
    // Quotes, pro-forma invoices, customer orders and delivery notes: the same
    // editor with the profile of the kind the opener sets.
    registra_formulario(QStringLiteral("frmDocVentas"), [] {
        auto* f = new frmFacVentas;
        f->setObjectName(QStringLiteral("frmDocVentas"));
        return f;
    });
    // Invoicing pending delivery notes: one customer, or every customer in turn.
    registra_formulario(QStringLiteral("frmFacturarCliente"), [] { return new frmFacturarAlbaranes(false); });
    registra_formulario(QStringLiteral("frmFacturarTodo"), [] { return new frmFacturarAlbaranes(true); });
}

} // namespace vq::editores
