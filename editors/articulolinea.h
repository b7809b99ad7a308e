#pragma once
// An article into a document line: from the code typed in the lines grid,
// the values of the line priced for the document's party (price level,
// offer, discount matrix, tax regime) and the stock warning; and the pass
// after a quantity is typed (minimum sale quantity, quantity offer, stock
// warning again).
//
// Window-less: the functions read the company file through keyed look-ups
// with bound values, write nothing, and hand back typed values and the
// notices to show. The editor writes the values into the grid and shows the
// notices (muestra_aviso). A database failure reaches the caller as VqError.

#include "platform/currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace vq::editores {

// A notice shown with the information icon and an OK button.
struct Aviso {
    QString texto;
    QString titulo;
    bool pitido = false; // the computer beeps before it is shown
};
// Shows the notice through the window services.
void muestra_aviso(const Aviso& aviso);
void muestra_avisos(const QList<Aviso>& avisos);

inline const QString kArticuloNoExiste = QStringLiteral("Este Artículo no existe.");
inline const QString kStockInferior = QStringLiteral("Stock inferior al mínimo.");

// The document party's values the lines are priced with: its price level
// (1 to 9; any other level prices at level 1), its discount category in the
// discount matrix and its tax regime ("E" exempt, "R" IVA and equivalence
// surcharge, any other letter IVA only). The defaults are those of a
// document without a party.
struct ClienteLineas {
    int tarifa = 1;
    int32_t tabla_descuento = 1;
    QString impuestos = QStringLiteral("I");

    bool operator==(const ClienteLineas&) const = default;
};

// The stock values of the article looked up last; all zero and no warning
// after a code that names no article.
struct StockArticulo {
    double minimo_vender = 0; // minimum sale quantity, 0 for none
    bool avisar = false; // not [No Avisar Stock]
    double stock = 0;
    double stock_minimo = 0;
};

// The article reference a typed code stands for: with "UsarRefProveedor" of
// "OpcionesTPV" set to "Si", a supplier reference gives its article's
// reference; otherwise, and for a code that is a reference or neither, the
// code as typed.
QString resuelve_codigo_articulo(const QString& codigo);

// The line as the article loads it.
struct ArticuloLinea {
    enum Resultado {
        SinCodigo, // empty code (or a cell not confirmed): nothing looked up, the size and colour cells are blanked
        NoExiste, // no such article: the line is blanked but for its quantity, aviso says so
        Cargado,
    };
    Resultado resultado = SinCodigo;
    QString referencia;
    QString descripcion;
    Currency coste; // [Ultimo Precio Compra], or the kind's own cost column
    double cantidad = 1; // the starting quantity: [Minimo Vender], or 1 (NoExiste: the line keeps its own)
    Currency precio; // the unit price after the offer, exact to 4 decimals: what the line stores
    double descuento = 0; // percent, from the discount matrix
    double iva = 0; // percent, by the party's tax regime
    double re = 0; // percent
    StockArticulo stock;
    std::optional<Aviso> aviso; // the stock warning, or the unknown-article notice

    bool cargado() const { return resultado == Cargado; }
};

// Loads the article of that code (already resolved) for a line of a document
// of that date. titulo_ventana is the editor's caption, the title of the
// unknown-article notice; columna_coste the article column the line's cost
// comes from.
ArticuloLinea carga_articulo_en_linea(const QString& codigo, const ClienteLineas& cliente, const QDate& fecha,
    const QString& titulo_ventana, const QString& columna_coste = QStringLiteral("Ultimo Precio Compra"));

// The pass after the quantity of a line is typed.
struct CantidadLinea {
    double cantidad = 0; // the quantity the line keeps
    bool cantidad_corregida = false; // raised to the minimum sale quantity: the cell gets cantidad
    std::optional<Currency> precio; // the quantity offer's price, when it applies
    std::optional<StockArticulo> stock; // the article's; none for an empty code (kept as they were)
    std::optional<Aviso> aviso; // the stock warning
};

// codigo: the line's article; cantidad: the typed quantity (texto_a_single of
// the text). An empty code or one that names no article changes nothing on
// the line; a code with no article resets the stock values.
CantidadLinea busca_stock(const QString& codigo, double cantidad, const ClienteLineas& cliente, const QDate& fecha);

// A line of a purchase document from the article of that code (already
// resolved): the cost its last purchase price; the price that of the slot
// naming the supplier (slot 1 before 2 before 3), or the last purchase price
// when no slot names him or that slot's price is 0; the starting quantity its
// minimum purchase (1 when none); the discount from the supplier's category in
// proveedor_lineas and the taxes by his regime. No stock warning.
ArticuloLinea carga_articulo_compra(const QString& codigo, int32_t proveedor, const ClienteLineas& proveedor_lineas,
    const QString& titulo_ventana);
// A confirmed quantity below the article's minimum purchase is raised to it.
CantidadLinea minimo_compra(const QString& codigo, double cantidad);

} // namespace vq::editores
