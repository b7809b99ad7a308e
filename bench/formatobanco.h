/*
 * Three separate inserts, with no transaction opened here, that a caller joins through shared
 * numbers: codigo ties each item to its format, and numero ties an invoice's lines to its header.
 */
#pragma once
// A print format with its items and a long sales invoice, written straight
// into a generated company file, for the document print benchmarks.

#include "platform/db/database.h"

#include <QDate>
#include <QString>

namespace vq::bench {

// Of the 29.7 height, 6.0 goes to the header and 8.5 to the footer, which leaves 15.2 between
// them.
inline void formato(vq::db::Database& b, int codigo, bool ticket)
{
    b.execute(QStringLiteral("INSERT INTO [Formatos Impresion Documentos] (Codigo, Descripcion, Fichero, Ticket, "
                             "[Pagina Predeterminada], Ancho, Alto, [Alto Cabecera], [Alto Pie]) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        vq::db::Params { codigo, QStringLiteral("Banco"), QStringLiteral("Facturas de Venta"), ticket, false, 21.0,
            29.7, 6.0, 8.5 });
}

inline void item(vq::db::Database& b, int codigo, int linea, const QString& ubicacion, const QString& campo, double v,
    double h, bool derecha)
{
    b.execute(QStringLiteral("INSERT INTO [Campos Impresion Documentos] (Codigo, Linea, Ubicacion, Campo, Texto, "
                             "Vertical, Horizontal, Alineacion, Fuente, [Tamaño], Color) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        vq::db::Params { codigo, linea, ubicacion, campo, QStringLiteral("x"), v, h,
            derecha ? QStringLiteral("Derecha") : QStringLiteral("Izquierda"), QStringLiteral("Arial"), 10,
            QStringLiteral("Negro") });
}

// genera_empresa numbers its own invoices from 1 up in this same table, so a numero above its
// count keeps the two sets of lines apart.
inline void factura(vq::db::Database& b, int numero, int lineas)
{
    b.execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Moneda) VALUES (?, ?, 2)"),
        vq::db::Params { numero, QDate(2024, 5, 1) });
    for (int i = 1; i <= lineas; ++i)
        b.execute(QStringLiteral("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Descripcion, "
                                 "Cantidad, Precio, Descuento, IVA, RE) VALUES (?, ?, ?, ?, ?, ?, 0, ?, 0)"),
            vq::db::Params { numero, i, QStringLiteral("A%1").arg(i % 40), QStringLiteral("Articulo %1").arg(i),
                double(i % 7 + 1), 1.25 * (i % 11 + 1), i % 3 ? 21.0 : 10.0 });
}

} // namespace vq::bench
