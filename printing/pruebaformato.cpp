/*
 * Finds the stored document on which a print format is tried. The kind's name gives the table, the
 * table's definition gives its key and first column, and a query in reversed key order yields the
 * last document. The two lists of kinds decide whether the table is a header table and whether the
 * format has lines.
 */
#include "printing/pruebaformato.h"

#include "platform/db/values.h"

namespace vq::impresion {

namespace {

    const char* const kFicherosConLineas[] = { "Tickets de Venta", "Presupuestos de Venta", "Facturas ProForma",
        "Pedidos de Clientes", "Albaranes de Venta", "Facturas de Venta", "Facturas Rectificativas de Venta",
        "Notas de Venta", "Pedidos a Proveedores", "Albaranes de Compra", "Facturas de Compra",
        "Facturas Rectificativas de Compra", "Notas de Compra" };
    const char* const kFicherosSinLineas[]
        = { "Partes de Trabajo", "Recibos de Clientes", "Cobros de Notas de Venta", "Pagos a Proveedores",
              "Pagos a Representantes", "Pagos a Camareros", "Pagos de Notas de Compra", "Ingresos", "Gastos" };

    // The array is taken by reference so that its length N is deduced and a list can grow without
    // a count to update.
    template <size_t N> bool está_en(const char* const (&lista)[N], const QString& fichero)
    {
        for (const char* f : lista)
            if (fichero == QString::fromUtf8(f))
                return true;
        return false;
    }

    // The table names hold spaces, which SQL accepts only inside brackets.
    QString entre_corchetes(const QString& nombre) { return u'[' + nombre + u']'; }

} // namespace

// "Facturas de Venta" gives "Cabecera Facturas de Venta"; a name outside the first list, even an
// unknown one, comes back unchanged.
QString tabla_documentos_formato(const QString& fichero)
{
    if (está_en(kFicherosConLineas, fichero))
        return QStringLiteral("Cabecera ") + fichero;
    return fichero;
}

bool fichero_sin_lineas(const QString& fichero) { return está_en(kFicherosSinLineas, fichero); }

std::optional<int32_t> ultimo_documento_formato(db::Database& base, const QString& fichero)
{
    // The table and its columns are taken from the file's own definition, so
    // a kind that names no table is refused here.
    const db::TableDef def = base.tableDef(tabla_documentos_formato(fichero));
    if (def.fields.isEmpty())
        return std::nullopt;
    QStringList orden;
    if (!def.indexes.isEmpty()) {
        const db::IndexDef& indice = def.indexes.first();
        for (int i = 0; i < indice.fields.size(); ++i) {
            // Each key column is turned round: an ascending one gets DESC and a descending one
            // gets nothing, so the key's last row comes first.
            const bool descendente = i < indice.descending.size() && indice.descending[i];
            orden << entre_corchetes(indice.fields[i]) + (descendente ? QString() : QStringLiteral(" DESC"));
        }
    }
    // Without an index the first column stands in for the key.
    if (orden.isEmpty())
        orden << entre_corchetes(def.fields.first().name) + QStringLiteral(" DESC");
    auto c = base.openCursor(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                 .arg(entre_corchetes(def.fields.first().name), entre_corchetes(def.name),
                                     orden.join(QStringLiteral(", "))));
    if (c->eof())
        return std::nullopt;
    // The number is the table's first column, even where the key sorts by another one.
    return int32_t(db::toLong(c->value(0)));
}

} // namespace vq::impresion
