#include "editors/registro.h"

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
    // Rectifying sales invoices: the same editor with their profile.
    registra_formulario(QStringLiteral("frmFacRecVentas"), [] {
        auto* f = new frmFacVentas;
        f->setObjectName(QStringLiteral("frmFacRecVentas"));
        f->setNombreDocumento(kFacturasRectificativasVenta);
        return f;
    });
}

} // namespace vq::editores
