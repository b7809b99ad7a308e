#pragma once
// Turning one stored commercial document into a new document of another
// kind: a quote into an order, an order into a delivery note, a delivery
// note into an invoice, an invoice into a rectifying invoice, the same on the
// purchase side and across sides. The new header and lines, the stock and
// article prices the target kind moves, its receipts or payments and the
// mark on the source are written in one transaction: a failure leaves the
// file as it was. The new number and the receipt or payment numbers are
// taken inside it.
//
// Also the two per-line services the branches share: the sales stock
// movement of a line (descuenta_stock_venta) and the goods-in of a purchase
// line (actualiza_articulo_compra: stock, last purchase price, sale prices
// from their margins).

#include "platform/currency.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace vq::db {
class Database;
}

namespace vq::documentos {

// One kind the conversion writes: its name (the suffix of its two tables),
// its side, the editor that opens it, the article of the completion message
// and whether the source is marked invoiced.
struct TipoDocumentoConversion {
    QString nombre;
    bool compras = false;
    QString formulario;
    QString articulo; // " el " / " la "
    bool marca_facturado = false;
};

// The thirteen target kinds, in the order of the kind table.
const std::vector<TipoDocumentoConversion>& tabla_tipos_documento();
// nullptr for a kind that is not a target.
const TipoDocumentoConversion* tipo_documento_conversion(const QString& nombre);

// The next free line number of a stored document (its last Linea + 1, 1
// without lines). The kind's lines table must exist (VqError otherwise).
int32_t dime_ultima_linea(const QString& tipo, int32_t numero);
int32_t dime_ultima_linea(db::Database& base, const QString& tipo, int32_t numero);

// The sales stock movement of one line: unless the article keeps no stock
// (or is not on file) its Stock falls by the quantity rounded to the
// quantity decimals, and so do a compound article's components by their
// share. A negative quantity raises it. Single UPDATE statements on the
// caller's connection; a failure is a VqError.
void descuenta_stock_venta(db::Database& base, const QString& articulo, double cantidad);

// The goods-in of one purchase line.
struct LineaCompra {
    QString articulo;
    double cantidad = 0;
    Currency precio;
    double descuento = 0; // the line's discount, percent
    int moneda = 0; // the currency of its document (0: the main one)
};
// What a kind of purchase document does with it. The purchase invoices'
// own ways (the price of a size slot, a weighted average, the reversal of a
// document that is changed or deleted) are further switches here.
struct OpcionesCompra {
    bool stock = true; // the stock half
    bool precios = true; // the price half
    // The rectifying purchase invoice: the line and prompt-payment
    // discounts lower the purchase price when "DescuentoPrecioCompra" of
    // "OpcionesTPV" is "Si", and "Precio Medio Compra" takes it too.
    bool descuentos_configurables = false;
    bool precio_medio = false;
    double descuento_pp = 0; // the header's Descuento PP, percent
    // -1 takes the stock of the line back (a purchase undone); prices stay.
    int signo = 1;
};
// Stock up by the rounded quantity (components of a compound article too)
// unless the article keeps no stock; "Ultimo Precio Compra" from the price
// rounded to the main currency (a price of the other currency converted
// once, to those decimals); "PVP 1" to "PVP 9" from the margins
// "Beneficio PVP n" when ActualizarPvp. An article not on file changes
// nothing. A failure is a VqError.
void actualiza_articulo_compra(db::Database& base, const LineaCompra& linea, const OpcionesCompra& opciones);

// Why nothing was written.
enum class FaltaOrigen {
    Ninguna,
    Documento, // no header of that number
    Lineas, // a document without lines
};

struct ResultadoConversion {
    FaltaOrigen falta = FaltaOrigen::Ninguna;
    int32_t numero = 0; // the new document's number
};

// Writes the conversion without asking anything. numero_destino 0 takes the
// next free number of the target kind; another number is refused (VqError)
// when the target holds it. An unknown kind, a table the file lacks or any
// failure of the write is a VqError and nothing is written. A source that is
// missing or has no lines writes nothing and says which. antes_de_confirmar
// runs when every row is written, before the commit.
ResultadoConversion escribe_conversion(const QString& tipo_origen, int32_t numero_origen, const QString& tipo_destino,
    int32_t numero_destino, const std::function<void()>& antes_de_confirmar = {});

// Opens the new document in the editor named; false when the program has no
// such editor.
using AbreDocumento
    = std::function<bool(const QString& formulario, const QString& codigo, const QString& tipo_documento)>;

// The conversion as the editors call it: writes it, then asks "Nuevo
// Documento" and, on Yes, opens the new document. A missing source or one
// without lines is told and writes nothing; a failure of the write is a
// VqError to the caller with nothing written.
void convierte_documento(const QString& tipo_origen, int32_t numero_origen, const QString& tipo_destino,
    int32_t numero_destino, const AbreDocumento& abre);

} // namespace vq::documentos
