/*
 * Stores and removes supplier orders and purchase delivery notes, each kept as one row of a
 * "Cabecera" table and its rows of a "Lineas" table, both named after the document's kind. The two
 * writers take the same path: check the kind, open a transaction, change the tables, run the
 * caller's hook, commit. Stock moves only for delivery notes, and a note's old lines are taken
 * back while their rows still exist.
 */
#include "documents/doccompras.h"

#include "core/estado.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/error.h"

#include <QDateTime>
#include <QVariant>
#include <algorithm>

namespace vq::documentos {

namespace {
    namespace doccompra {
        QVariant largo(int64_t v) { return QVariant(qlonglong(v)); }

        // An invalid date is bound as a null value; a valid one is bound as midnight of that day.
        QVariant fecha(const QDate& d) { return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant(); }

        double redondea_cantidad(double q)
        {
            // The clamp keeps the setting within 0 to 4 decimals. With 2 decimals 1.256 is stored
            // as 1.26; a setting of 7 works as 4.
            return Currency::fromDouble(q).roundHalfUp(std::clamp(int(estado().DecimalesCantidades), 0, 4)).toDouble();
        }

        void comprueba_tipo(const QString& tipo)
        {
            // The kind becomes part of the table names in the SQL text, where no value can be
            // bound, so only the two known kinds may go further.
            if (!es_doc_compra(tipo))
                throw VqError(err::Generic, QStringLiteral("%1 no es un pedido ni un albarán de compra.").arg(tipo));
        }
    } // namespace doccompra
} // namespace

bool es_doc_compra(const QString& tipo) { return tipo == kDocPedidosProveedores || tipo == kDocAlbaranesCompra; }

QString columna_su_numero(const QString& tipo)
{
    // Any kind but the delivery note gets the order's column, with no error: the caller checks the
    // kind beforehand.
    return tipo == kDocAlbaranesCompra ? QStringLiteral("Su Albaran") : QStringLiteral("Su Pedido");
}

void guarda_doc_compra(const DocCompra& d, bool nuevo, const std::function<void()>& antes_de_confirmar)
{
    doccompra::comprueba_tipo(d.tipo);
    db::Database& base = base_empresa_abierta();
    const QString cabecera = QStringLiteral("Cabecera ") + d.tipo;
    const QString tabla_lineas = QStringLiteral("Lineas ") + d.tipo;
    const bool recepcion = d.tipo == kDocAlbaranesCompra;
    db::Transaction t(base);
    {
        // The number under the write lock: another terminal may have taken it.
        auto c = base.openCursor(QStringLiteral("SELECT [Numero] FROM [") + cabecera + QStringLiteral("] WHERE [Numero]=?"),
            db::Params { doccompra::largo(d.numero) });
        if (nuevo && !c->eof())
            throw VqError(err::DuplicateKey, QStringLiteral("Este número ya existe."));
        // Without this stop the UPDATE would match no row and the lines would be inserted with no
        // header above them.
        if (!nuevo && c->eof())
            throw VqError(err::NoCurrentRecord, QStringLiteral("No hay un registro activo"));
    }

    // 1. The header, before any line is touched. A new document takes the
    // main currency; a stored one keeps the currency its amounts are in.
    db::Params p { doccompra::fecha(d.fecha), doccompra::largo(d.proveedor), d.su_numero, d.observaciones,
        doccompra::largo(d.forma_pago), d.transportista, d.portes_pagados ? QStringLiteral("P") : QStringLiteral("D"),
        d.facturado, d.documento, d.descuento_pp, QVariant::fromValue(d.gastos), QVariant::fromValue(d.portes),
        doccompra::largo(d.numero) };
    const QString su = columna_su_numero(d.tipo);
    if (nuevo) {
        // Values are bound by position. The first twelve fit both statements, the number comes
        // thirteenth (the UPDATE's WHERE, the INSERT's [Numero]), and the currency is added only
        // for the INSERT, whose last column it is.
        p.positional << QVariant(int(estado().MonedaPrincipal));
        base.execute(QStringLiteral("INSERT INTO [") + cabecera + QStringLiteral("] ([Fecha], [Proveedor], [") + su
                + QStringLiteral("], [Observaciones], [Forma de Pago], [Transportista], [Tipo Portes], [Facturado], "
                                 "[Documento], [Descuento PP], [Gastos], [Portes], [Numero], [Moneda]) "
                                 "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            p);
    } else
        base.execute(QStringLiteral("UPDATE [") + cabecera + QStringLiteral("] SET [Fecha]=?, [Proveedor]=?, [")
                + su
                + QStringLiteral("]=?, [Observaciones]=?, [Forma de Pago]=?, [Transportista]=?, [Tipo Portes]=?, "
                                 "[Facturado]=?, [Documento]=?, [Descuento PP]=?, [Gastos]=?, [Portes]=? "
                                 "WHERE [Numero]=?"),
            p);

    // 2. A delivery note's stored lines leave stock and the average first, so
    // an unchanged re-save leaves both where they were.
    if (recepcion)
        saca_lineas_compra(base, d.tipo, d.numero);

    // 3. The lines written again, 1..n in order, then taken in.
    base.execute(QStringLiteral("DELETE FROM [") + tabla_lineas + QStringLiteral("] WHERE [Numero]=?"),
        db::Params { doccompra::largo(d.numero) });
    // Built once for all lines. The columns, the question marks and the values bound in the loop
    // must keep the same order and count: 12, or 13 with the warehouse.
    const QString insercion = QStringLiteral("INSERT INTO [") + tabla_lineas
        + QStringLiteral("] ([Numero], [Linea], [Articulo], [Descripcion], [Coste], [Talla], [Color], [Cantidad], "
                         "[Precio], [Descuento], [IVA], [RE]")
        + (d.con_almacen ? QStringLiteral(", [almacen]) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)")
                         : QStringLiteral(") VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"));
    // Holds the lines with their rounded quantities, so the goods receipt works on the same
    // figures as the stored rows.
    std::vector<LineaDocumentoCompra> escritas;
    escritas.reserve(d.lineas.size());
    int32_t n = 0;
    for (const LineaDocCompra& x : d.lineas) {
        LineaDocumentoCompra l = x.linea;
        // The number comes from the position alone: if the second of three lines was removed, the
        // other two are stored as 1 and 2.
        ++n;
        // Stored and taken in as the quantity decimals show it: the next
        // save's take-back takes out exactly what went in.
        l.cantidad = doccompra::redondea_cantidad(l.cantidad);
        db::Params v { doccompra::largo(d.numero), doccompra::largo(n), l.articulo, l.descripcion,
            QVariant::fromValue(l.coste), l.talla, l.color, l.cantidad, QVariant::fromValue(l.precio), l.descuento,
            l.iva, l.re };
        if (d.con_almacen)
            v.positional << x.almacen;
        base.execute(insercion, v);
        // The line can be moved away here because its values were already bound and inserted.
        escritas.push_back(std::move(l));
    }
    // Then the receipt of every line, in order.
    if (recepcion)
        entra_lineas_compra(base, d.tipo, d.numero, escritas, d.proveedor);
    // The hook runs with the new rows and stock changes in place but not yet committed, so an
    // exception from it undoes them too. An empty function is skipped.
    if (antes_de_confirmar)
        antes_de_confirmar();
    t.commit();
}

void elimina_doc_compra(const QString& tipo, int32_t numero, const std::function<void()>& antes_de_confirmar)
{
    doccompra::comprueba_tipo(tipo);
    db::Database& base = base_empresa_abierta();
    db::Transaction t(base);
    // This has to come before the DELETE of the lines: it receives only the kind and number, and
    // the quantities to give back are in the stored rows.
    if (tipo == kDocAlbaranesCompra)
        saca_lineas_compra(base, tipo, numero);
    base.execute(QStringLiteral("DELETE FROM [Lineas ") + tipo + QStringLiteral("] WHERE [Numero]=?"),
        db::Params { doccompra::largo(numero) });
    base.execute(QStringLiteral("DELETE FROM [Cabecera ") + tipo + QStringLiteral("] WHERE [Numero]=?"),
        db::Params { doccompra::largo(numero) });
    if (antes_de_confirmar)
        antes_de_confirmar();
    t.commit();
}

} // namespace vq::documentos
