#pragma once
// The purchase kinds of the one document editor: purchase invoices and
// purchase notes (frmFacCompras). The supplier stands where a sales kind has
// its customer; lines are priced from the article's supplier slots; saving
// and deleting go through the purchase services of documents/compras.h, which
// move stock in and keep the purchase costs; the schedule is the supplier's
// payments. Further purchase kinds (orders, delivery notes, rectifying
// invoices) start from perfil_compra and change what differs.

#include "editors/perfildocumento.h"

namespace vq::editores {

inline const QString kFacturasCompra = QStringLiteral("Facturas de Compra");
inline const QString kNotasCompra = QStringLiteral("Notas de Compra");

// The shape every purchase kind shares: the header slots 0, 1, 3 (the
// supplier's own number), 4 (the supplier), 5, 8, 19, 20, 21, 22; the eleven
// line columns with their "AnchoCol<n>FacCompras" widths; the article lookup
// by supplier slot; the supplier's payments table with its "&2. Pagos" tab.
// The saving and deleting hooks are the invoice's and note's: another kind
// sets its own.
PerfilDocumento perfil_compra(const QString& tipo);

PerfilDocumento perfil_facturas_compra();
PerfilDocumento perfil_notas_compra();

} // namespace vq::editores
