#pragma once
// Purchase invoices and purchase notes as they are stored: the goods-in of
// their lines (stock up, last purchase price, the supplier's slot price, the
// weighted average purchase price, the sale prices from their margins), the
// save of a whole document with its payments, the delete that takes all of it
// back, and registering a supplier's pending delivery notes into one invoice.
//
// Every writer runs in one transaction on the company file: a failure leaves
// it as it was. Stock and the average move as single UPDATE statements on
// the stored values, so two terminals buying the same article at once never
// overwrite each other.

#include "documents/reciboscobrados.h"
#include "platform/currency.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace vq::db {
class Database;
}

namespace vq::documentos {

inline const QString kFacturasDeCompra = QStringLiteral("Facturas de Compra");
inline const QString kNotasDeCompra = QStringLiteral("Notas de Compra");
// Stored like a purchase invoice, but its lines move no article and its
// payments carry the [Rectificativa] mark.
inline const QString kFacturasRectificativasDeCompra = QStringLiteral("Facturas Rectificativas de Compra");

// The payments table of a purchase kind: "Pagos a Proveedores" for invoices,
// "Pagos de Notas de Compra" for notes.
QString tabla_pagos_compra(const QString& tipo);
// Whether saving and deleting the kind move stock and purchase costs: not
// for a rectifying invoice.
bool mueve_articulos_compra(const QString& tipo);
// The header column of the supplier's own number: "Su Factura" / "Su Nota".
QString columna_su_numero_compra(const QString& tipo);

// What a change refused for its delivery-note lines still stores: the
// supplier's own number, the payment method, the carrier and the carriage,
// one UPDATE of the header row. A row that is gone throws err::NoCurrentRecord.
void guarda_datos_pago_compra(const QString& tipo, int32_t numero, const QString& su_numero, int32_t forma_pago,
    const QString& transportista, bool portes_pagados);

// One line of a purchase document as stored.
struct LineaDocumentoCompra {
    QString articulo;
    QString descripcion;
    Currency coste;
    QString talla;
    QString color;
    double cantidad = 0;
    Currency precio;
    double descuento = 0; // percent
    double iva = 0;
    double re = 0;
};

// One payment of a new document.
using PagoCompra = PlazoRecibo;

struct DocumentoCompra {
    QString tipo = kFacturasDeCompra;
    int32_t numero = 0;
    QDate fecha;
    int32_t proveedor = 0;
    QString su_numero; // "Su Factura" / "Su Nota"
    QString observaciones;
    int32_t forma_pago = 0;
    QString transportista;
    bool portes_pagados = false; // "P"; "D" otherwise
    double descuento_pp = 0;
    Currency gastos;
    Currency portes;
    std::vector<LineaDocumentoCompra> lineas;
};

// The payment schedule of a document of the supplier: the instalments of the
// payment method (none for a code without a row) over the total, due dates
// moved onto the supplier's payment days, the last one taking what the others
// leave; each with the company's initial state and the supplier's bank data
// (empty, and dates unmoved, for a supplier not on file).
// The amounts with the decimals of the document's currency (moneda 1 or 2;
// 0: the main one).
std::vector<PagoCompra> vencimientos_compra(
    int32_t forma_pago, const QDate& fecha, int32_t proveedor, Currency total, int moneda = 0);

// A price of a document kept in currency `de` as a place kept in currency `a`
// takes it (an article keeps its prices in the main currency): converted
// once (convierte_entre) and rounded once to the decimals given; unchanged
// between equal currencies, while the ratio is unknown, or where either code
// is neither 1 nor 2 (a document of no currency is shown as it stands).
Currency precio_entre_monedas(Currency v, int de, int a, int decimales);

// The currency a stored document's header states (0 for none, or no header).
int moneda_documento(db::Database& base, const QString& tipo, int32_t numero);

// The net unit price of a line: price less its discount; no tax, no header discount.
Currency precio_neto_compra(Currency precio, double descuento);

// The number of the delivery note a reference line names ("ALBARA"+n or
// "ALBARAN"+n); 0 for any other line.
int32_t numero_albaran_referencia(const QString& articulo);

// The goods-in of one line of a document kept in currency `moneda` (0: the
// main one): unless the article keeps no stock, Stock rises by the quantity
// (with its components and its size and colour row) and the average purchase
// price takes the line in; the last purchase price, the price of every slot
// naming the supplier and, with ActualizarPvp, the nine sale prices follow the
// net price. The net price of a document of the other currency comes in
// converted once, to the four decimals a price keeps, as an unconverted net
// price keeps them. An article not on file changes nothing.
void entra_linea_compra(db::Database& base, const LineaDocumentoCompra& linea, int32_t proveedor, int moneda = 0);
// The stock and average half of it alone, for a writer that sets the
// article's prices its own way (a document converted into a purchase kind):
// Stock rises by the quantity rounded to the quantity decimals and the
// average takes the line's net price in exactly as entra_linea_compra does,
// so the take-back of a later save or delete gives it back. Components and
// sizes are the caller's. An article not on file or keeping no stock
// changes nothing.
void entra_stock_medio_compra(db::Database& base, const LineaDocumentoCompra& linea, int moneda = 0);
// Its reverse for a stored line: Stock falls by the quantity rounded to the
// quantity decimals and the average gives back exactly what the goods-in
// folded into it, the same net price (converted once, as the goods-in
// converted it) times that quantity, over the stock that stays; the last
// purchase, slot and sale prices stay.
void saca_linea_compra(db::Database& base, const LineaDocumentoCompra& linea, int moneda = 0);

// The same for every stored line of a document, the lines and their
// articles read in one query, in the currency its header states.
void saca_lineas_compra(db::Database& base, const QString& tipo, int32_t numero);
// The goods-in of a document's lines just written: lineas[i] is stored as
// line i+1. Each line is taken in as entra_linea_compra does, in order, in
// the currency the document's header states; the articles are read in one
// query.
void entra_lineas_compra(db::Database& base, const QString& tipo, int32_t numero,
    const std::vector<LineaDocumentoCompra>& lineas, int32_t proveedor);

// The lines of a document replaced: the stored ones taken out, the given
// ones written as lines 1..n and taken in. Reference lines are stored as
// they come and move nothing. Runs on the caller's transaction.
void escribe_lineas_compra(db::Database& base, const QString& tipo, int32_t numero, int32_t proveedor,
    const std::vector<LineaDocumentoCompra>& lineas);

// Saves a document in one transaction: header, lines with stock and costs
// and, for a new one, its payments numbered under the write lock. A new
// document takes the main currency; a stored one keeps the currency its
// header states, and its payments (amounts in that currency) are written in
// it. A new
// document whose number is taken throws VqError(err::DuplicateKey, "Este
// número ya existe.") and writes nothing; a stored one that is gone throws
// err::NoCurrentRecord. antes_de_confirmar runs before the commit. Given
// what an earlier save of a stored document wrote as its payments
// (pagos_escritos), its payments are written again from pagos in place of
// those (rehace_recibos): what is paid or was changed since stays. False
// when what stays leaves pagos no room: then its payments are left as they
// are, the rest saved.
bool guarda_documento_compra(const DocumentoCompra& documento, bool nuevo, const std::vector<PagoCompra>& pagos,
    const std::function<void()>& antes_de_confirmar = {}, const std::vector<PagoCompra>* pagos_escritos = nullptr);

// Whether a stored document holds a delivery-note reference line.
bool tiene_referencias_albaran(db::Database& base, const QString& tipo, int32_t numero);

// Deletes a stored document in one transaction: its lines leave stock and the
// average, the delivery notes it names become pending again, its payments go
// when asked (only those not marked as a rectifying invoice's), then its lines
// and its header. The last purchase price stays as stored.
void elimina_documento_compra(const QString& tipo, int32_t numero, bool borra_pagos,
    const std::function<void()>& antes_de_confirmar = {});

// ---- Registering delivery notes of a supplier into one purchase invoice.

// A pending delivery note of the supplier.
struct AlbaranPendiente {
    int32_t numero = 0;
    QDate fecha;
    Currency total; // from the stored-document totals
};
// The supplier's delivery notes not yet invoiced, by number.
std::vector<AlbaranPendiente> albaranes_pendientes_proveedor(int32_t proveedor);

struct RegistroAlbaranes {
    int32_t numero = 0; // 0: the next free invoice number
    QDate fecha;
    int32_t proveedor = 0;
    QString su_numero;
    QString observaciones;
    int32_t forma_pago = 0;
    QString transportista;
    bool portes_pagados = false;
    std::vector<int32_t> albaranes;
    std::vector<PagoCompra> pagos;
    // Run under the write lock once the notes were checked: a throw (the
    // payments were worked out from notes changed since) refuses it all.
    std::function<void()> comprueba_albaranes;
};
// Writes the invoice in one transaction: its header, one "ALBARA"+n line per
// note (nothing else on it), the mark "En Factura Compra nº N" on each note and the payments. Each
// note is checked again inside it: one that is gone, invoiced meanwhile or of
// another supplier refuses the whole registration with a VqError naming it.
// Returns the invoice number.
int32_t registra_albaranes_proveedor(
    const RegistroAlbaranes& registro, const std::function<void()>& antes_de_confirmar = {});

} // namespace vq::documentos
