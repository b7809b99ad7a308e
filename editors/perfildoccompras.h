#pragma once
// Supplier orders and purchase delivery notes (frmDocCompras): further
// purchase profiles of the one document editor, with the supplier header,
// lines grid and article lookup of perfil_compra. No payments; the invoiced
// box with the document it became beside it; the tools tab with the
// conversion. Saving and deleting go through documents/doccompras.h: a
// delivery note's save is its goods receipt, an order's changes no article.

#include "editors/perfildocumento.h"

#include <optional>

namespace vq::editores {

inline const QString kPedidosProveedores = QStringLiteral("Pedidos a Proveedores");
inline const QString kAlbaranesCompra = QStringLiteral("Albaranes de Compra");

// Either kind; another name gets the order's shape with its own wording.
PerfilDocumento perfil_documento_compra(const QString& tipo);
PerfilDocumento perfil_pedidos_proveedores();
PerfilDocumento perfil_albaranes_compra();

// F4 on a line's quantity: asks "Introduzca el número de cajas (1 caja = n
// unidades): " (the article's [Unidades Bulto], 0 for none) proposing "1",
// again after "Solo se permiten valores numéricos" for an answer that is no
// whole number; the units of the boxes, or nothing for Cancel or an empty answer.
std::optional<double> pregunta_cajas(const QString& articulo, const QString& titulo);

} // namespace vq::editores
