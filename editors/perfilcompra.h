#pragma once
// The purchase kinds of the one document editor: purchase invoices and
// purchase notes (frmFacCompras). The supplier stands where a sales kind has
// its customer; lines are priced from the article's supplier slots; saving
// and deleting go through the purchase services of documents/compras.h, which
// move stock in and keep the purchase costs; the schedule is the supplier's
// payments. Further purchase kinds (orders, delivery notes, rectifying
// invoices) start from perfil_compra and change what differs.

#include "documents/compras.h"
#include "editors/perfildocumento.h"

#include <optional>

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

class EditorDocumento;
struct LineaEditor;
// What every purchase kind stores of the document on screen: the header
// boxes (D: the document of the purchase service that saves the kind)...
template <class D> void cabecera_compra_en_pantalla(const EditorDocumento& e, int32_t numero, D& d);
// ...and a line: a delivery note stays the one reference line it was stored
// as (its own lines, shown under it, are the note's: nothing).
std::optional<documentos::LineaDocumentoCompra> linea_compra_en_pantalla(const LineaEditor& l);

// Rectifying purchase invoices (frmFacComprasRec): the purchase invoice's
// header, grid, pricing, totals and schedule; saving and deleting move no
// article; the payments are those marked as a rectifying invoice's.
inline const QString kFacturasRectificativasCompra = QStringLiteral("Facturas Rectificativas de Compra");
PerfilDocumento perfil_facturas_rectificativas_compra();

} // namespace vq::editores
