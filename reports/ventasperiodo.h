#pragma once
// Ticket sales of a date range, without a window: by family (with the line of
// combined articles) and by article and tax rate. Each ticket line's amount
// is taken at its ticket currency's decimals, halves away from zero, and the
// sums are exact. Both ends of the range are included. Only reads.

#include "platform/currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace vq::db {
class Database;
}

namespace vq::informes {

struct VentaFamilia {
    QString nombre; // the family's name, or "Combinados"
    Currency importe;
};

struct VentasFamilias {
    QList<VentaFamilia> filas; // families with a non-zero amount, in the table's order, then "Combinados"
    Currency total;
    bool hay_familias = false; // false: the families table is empty
};

// Quantity times price of the ticket lines of the range, by the family of the
// line's article; lines whose code holds a "+" on the "Combinados" line.
VentasFamilias ventas_por_familia(db::Database& bd, const QDate& desde, const QDate& hasta);

struct VentaArticulo {
    bool con_articulo = false; // false: lines that match no article
    QString referencia;
    QString descripcion;
    std::optional<Currency> pbase; // first sale price with the line's tax, 2 decimals
    double iva = 0;
    double cantidad = 0;
    Currency total; // price times quantity of the lines
};

struct VentasArticulos {
    QList<VentaArticulo> filas; // by reference and tax rate; lines matching no article last
    // Price times quantity of the lines, each line once, over the lines shown
    // under "total" (a row whose pbase is 0 shows 0 there).
    Currency total;
};

// One row per article and tax rate; a line belongs to the article whose
// reference is its code or one of its code's "+" parts. ocultar_pbase_cero
// leaves out the rows whose pbase is 0.
VentasArticulos ventas_por_articulo(db::Database& bd, const QDate& desde, const QDate& hasta, bool ocultar_pbase_cero);

// The seven cells of a row of the sales-by-article grid.
QStringList textos_venta_articulo(const VentaArticulo& v);

} // namespace vq::informes
