#pragma once
// Stock moved by document lines besides the article's own: the stock of each
// size and colour, and of the components of a compound article. Every change
// is one "Stock = Stock ± quantity" statement on the stored value, so two
// terminals that sell at the same moment never overwrite each other.
//
// Operation words: "mas" adds, "menos" subtracts (exactly, lower case); any
// other word changes nothing. Failures show the error box.

#include <QString>
#include <QVariant>

namespace vq {

namespace db {
    class Database;
}

// The first row (in Linea order) of [Articulos por Tallas] for the article,
// size and colour; a missing size or colour is not created.
void actualiza_stock_talla_color(
    const QVariant& articulo, double cantidad, const QString& talla, const QString& color, const QString& operacion);

// The components of a compound article (Compuesto true) move by their
// quantity per unit times the quantity; the compound's own stock does not.
// All components move together or, on a failure, none does.
void actualiza_stock_compuesto(const QVariant& articulo, double cantidad, const QString& operacion);

// The article's own Stock, moved in the same way.
void actualiza_stock_articulo(const QVariant& articulo, double cantidad, const QString& operacion);

// The same two moves by a signed quantity on the given connection, for a
// writer that moves stock inside its own transaction: a failure is a VqError
// to that writer, which rolls back the whole document with it.
void mueve_stock_articulo(db::Database& base, const QString& articulo, double cantidad);
void mueve_stock_compuesto(db::Database& base, const QString& articulo, double cantidad);
// The first row (in Linea order) of the article's size and colour, likewise.
void mueve_stock_talla_color(
    db::Database& base, const QString& articulo, const QString& talla, const QString& color, double cantidad);

} // namespace vq
