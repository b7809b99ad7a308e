/*
 * Copies one table between two company files inside a single transaction on the destination. The
 * source rows come through a query ordered by the first field of the table's first index, and each
 * one is sought in the destination on that table's first index and then edited or added. For the
 * print format table, each format row is followed at once by its item rows, so both tables are
 * written under the same transaction. The errors raised by the helpers end in the catch of the
 * entry function, which shows them.
 */
#include "core/importatablas.h"

#include "platform/error.h"
#include "platform/windowservices.h"
#include "core/errores.h"
#include "core/mdlglobal.h"

#include <QDir>

namespace vq {

namespace {
    const QString kFormatos = QStringLiteral("Formatos Impresion Documentos");
    const QString kCampos = QStringLiteral("Campos Impresion Documentos");

    // A table name cannot be bound as a parameter, so it goes into the SQL text between brackets:
    // Gastos becomes [Gastos]. An empty name, or one with a bracket of its own, would break the
    // statement and is refused as a table not found.
    QString entre_corchetes(const QString& nombre)
    {
        if (nombre.isEmpty() || nombre.contains(u'[') || nombre.contains(u']'))
            throw VqError(err::TableNotFound, QStringLiteral("No se encuentra la tabla '%1'").arg(nombre));
        return u'[' + nombre + u']';
    }

    // The destination table on its first index.
    std::unique_ptr<db::Recordset> tabla_destino(db::Database& base, const QString& tabla)
    {
        // The seek in copia_fila needs a current index, so a table without any is refused before
        // it is opened.
        const db::TableDef def = base.tableDef(tabla);
        if (def.indexes.isEmpty())
            throw VqError(err::ItemNotFound, QStringLiteral("Elemento no encontrado en esta colección"));
        auto rs = base.openRecordset(tabla, db::RecordsetType::Table);
        rs->setIndex(def.indexes.first().name);
        return rs;
    }

    // Seeks the key, then adds or edits the row and copies every field of
    // the destination by position.
    void copia_fila(db::Recordset& origen, db::Recordset& destino, int claves)
    {
        // The key is taken from the first columns of the source row, as many as claves says. The
        // columns that form the destination's first index must therefore come first in the table,
        // in index order.
        QVariantList clave;
        for (int k = 0; k < claves; ++k)
            clave << origen.value(k);
        destino.seek(QStringLiteral("="), clave);
        if (destino.noMatch())
            destino.addNew();
        else
            destino.edit();
        // The destination sets the number of fields copied. With 10 fields there and 12 in the
        // source, the last two are ignored; with 12 there and 10 in the source, the row fails at
        // the eleventh.
        for (int k = 0; k < destino.fieldCount(); ++k) {
            if (k >= origen.fieldCount())
                throw VqError(err::ItemNotFound, QStringLiteral("Elemento no encontrado en esta colección"));
            destino.setValue(k, origen.value(k));
        }
        destino.update();
    }
} // namespace

void importa_tablas_empresa(const QString& origen, const QString& destino, const QString& tabla)
{
    services().setBusy(true);
    std::shared_ptr<db::Database> bd_origen;
    std::shared_ptr<db::Database> bd_destino;
    try {
        const QDir trabajo = QDir::current();
        bool exclusivo = false;
        // Both databases are declared outside the try, so they outlive the transaction guard when
        // an error unwinds it.
        bd_origen = abrir_base_datos(trabajo.absoluteFilePath(origen), exclusivo, false, QString());
        bd_destino = abrir_base_datos(trabajo.absoluteFilePath(destino), exclusivo, false, QString());
        db::Transaction transaccion(*bd_destino);

        const db::TableDef def_origen = bd_origen->tableDef(tabla);
        if (def_origen.indexes.isEmpty() || def_origen.indexes.first().fields.isEmpty())
            throw VqError(err::ItemNotFound, QStringLiteral("Elemento no encontrado en esta colección"));
        auto filas = bd_origen->openRecordset(QStringLiteral("SELECT * FROM ") + entre_corchetes(tabla)
                + QStringLiteral(" ORDER BY ") + entre_corchetes(def_origen.indexes.first().fields.first())
                + QStringLiteral(" ASC"),
            db::RecordsetType::Snapshot);
        if (!filas->eof()) {
            auto rs = tabla_destino(*bd_destino, tabla);
            filas->moveLast();
            filas->moveFirst();
            // The comparison ignores case, so a table name given in other capitals still brings
            // the items of its formats.
            const bool formatos = tabla.compare(kFormatos, Qt::CaseInsensitive) == 0;
            while (!filas->eof()) {
                copia_fila(*filas, *rs, 1);
                if (formatos) {
                    auto items = bd_origen->openRecordset(QStringLiteral("SELECT * FROM [Campos Impresion Documentos]")
                            + QStringLiteral(" WHERE [Codigo]=?") + QStringLiteral(" ORDER BY [Ubicacion],[Linea] ASC"),
                        db::RecordsetType::Snapshot, db::Params { filas->value(QStringLiteral("Codigo")) });
                    if (!items->eof()) {
                        auto rs_items = tabla_destino(*bd_destino, kCampos);
                        items->moveLast();
                        items->moveFirst();
                        while (!items->eof()) {
                            // An item is matched by its first three columns, where a format is
                            // matched by one.
                            copia_fila(*items, *rs_items, 3);
                            items->moveNext();
                        }
                        rs_items->close();
                    }
                    items->close();
                }
                filas->moveNext();
            }
            rs->close();
        }
        filas->close();
        transaccion.commit();
        bd_destino->close();
        bd_origen->close();
    } catch (const std::exception& e) {
        // The transaction guard has rolled everything back.
        bd_destino.reset();
        bd_origen.reset();
        muestra_error(e);
    }
    // Reached after success and after a caught error alike, so the busy state set at the start
    // ends in both cases.
    services().setBusy(false);
}

} // namespace vq
