#pragma once
// Supplier orders and purchase delivery notes (frmDocCompras): further
// purchase profiles of the one document editor, with the supplier header,
// lines grid and article lookup of perfil_compra. No payments; the invoiced
// box with the document it became beside it; the tools tab with the
// conversion. Saving and deleting go through documents/doccompras.h: a
// delivery note's save is its goods receipt, an order's changes no article.

#include "editors/perfildocumento.h"


namespace vq::editores {

inline const QString kPedidosProveedores = QStringLiteral("Pedidos a Proveedores");
inline const QString kAlbaranesCompra = QStringLiteral("Albaranes de Compra");

// Either kind; another name gets the order's shape with its own wording.
PerfilDocumento perfil_documento_compra(const QString& tipo);
PerfilDocumento perfil_pedidos_proveedores();
PerfilDocumento perfil_albaranes_compra();

} // namespace vq::editores
