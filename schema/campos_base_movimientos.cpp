// Base-table step, sections 20 to 26: the invoiced marks of the treasury
// movements and the widening of the tax identifier NIF.
#include "schema/campos_base.h"

#include "platform/error.h"

#include <QDateTime>

namespace vq::schema::campos_base {

QDate fecha_ultimo_cierre(db::Database& base)
{
    // The latest closing invoice is the one with the highest number, whatever
    // its date.
    auto rs = base.openRecordset(QStringLiteral("SELECT TOP 1 [Numero], [Fecha] FROM [Cabecera Facturas de Venta] "
                                                "WHERE [Cierre Caja]=-1 ORDER BY [Numero] DESC"),
        db::RecordsetType::Snapshot);
    QDate fecha;
    if (rs->recordCount() > 0) {
        const QVariant v = rs->value(QStringLiteral("Fecha"));
        if (v.isValid() && !v.isNull())
            fecha = v.toDateTime().date();
    }
    rs->close();
    return fecha;
}

void secciones_facturado(db::Database& base)
{
    struct Movimientos {
        const char* tabla;
        const char* fecha;
    };
    const Movimientos tablas[] = {
        { "Gastos", "Fecha" },
        { "Pagos a Camareros", "Vencimiento" },
        { "Pagos a Representantes", "Vencimiento" },
        { "Pagos a Proveedores", "Vencimiento" },
        { "Ingresos", "Fecha" },
        { "Recibos de Clientes", "Vencimiento" },
    };
    for (const Movimientos& m : tablas) {
        const QString tabla = QString::fromUtf8(m.tabla);
        const QString campo_fecha = QString::fromUtf8(m.fecha);
        seccion(base, [&] {
            if (!anade_si_falta(base, tabla, si_no(QStringLiteral("Facturado"))))
                return;
            eventos();
            const QDate corte = fecha_ultimo_cierre(base);
            eventos();
            if (!corte.isValid())
                return;
            // Movements dated (or due) on or before the day of the latest
            // closing invoice; a movement without a date is not marked.
            base.execute(QStringLiteral("UPDATE [%1] SET [Facturado]=? WHERE [%2]<=?").arg(tabla, campo_fecha),
                db::Params { true, QDateTime(corte, QTime(0, 0)) });
            eventos();
        });
    }
}

namespace {

    const QString kNif = QStringLiteral("NIF");
    const QString kNif2 = QStringLiteral("NIF2");

    int posicion_campo(const db::TableDef& def, const QString& nombre)
    {
        for (int i = 0; i < def.fields.size(); ++i)
            if (def.fields[i].name == nombre)
                return i;
        return -1;
    }

    // Rebuilds NIF as Text 15 through the work field NIF2; the old field is
    // deleted only once every value has been copied and read back equal.
    void ensancha_nif(db::Database& base, const QString& tabla, int ordinal, bool con_indice)
    {
        if (!hay_tabla(base, tabla))
            return;
        db::TableDef def = base.tableDef(tabla);
        const int pos_nif = posicion_campo(def, kNif);
        if (pos_nif >= 0 && def.fields[pos_nif].size == 15)
            return;

        // The field ends at the given position (or last, in a shorter table).
        const int campos_final = int(def.fields.size()) + (pos_nif >= 0 ? 0 : 1);
        const int destino = std::min(ordinal, campos_final - 1);
        if (posicion_campo(def, kNif2) < 0) {
            db::FieldDef nif2 = texto(kNif2, 15);
            nif2.ordinal = pos_nif >= 0 && pos_nif <= destino ? destino + 1 : destino;
            base.addField(tabla, nif2);
        }
        // A work field left by an earlier attempt is taken as it is.

        if (pos_nif >= 0) {
            auto rs = base.openRecordset(tabla, db::RecordsetType::Table);
            if (con_indice) {
                const db::TableDef actual = base.tableDef(tabla);
                if (!actual.indexes.isEmpty())
                    rs->setIndex(actual.indexes.first().name);
            }
            if (rs->recordCount() > 0) {
                rs->moveFirst();
                while (!rs->eof()) {
                    rs->edit();
                    rs->setValue(kNif2, rs->value(kNif));
                    rs->update();
                    rs->moveNext();
                }
            }
            rs->close();
            eventos();

            auto comprueba = base.openRecordset(
                QStringLiteral("SELECT [NIF], [NIF2] FROM [%1]").arg(tabla), db::RecordsetType::Snapshot);
            while (!comprueba->eof()) {
                const QVariant viejo = comprueba->value(0);
                const QVariant nuevo = comprueba->value(1);
                const bool nulo_viejo = !viejo.isValid() || viejo.isNull();
                const bool nulo_nuevo = !nuevo.isValid() || nuevo.isNull();
                if (nulo_viejo != nulo_nuevo || (!nulo_viejo && viejo.toString() != nuevo.toString()))
                    throw VqError(err::FieldTooSmall,
                        QStringLiteral("El NIF '%1' de la tabla '%2' no se ha podido copiar")
                            .arg(viejo.toString(), tabla));
                comprueba->moveNext();
            }
            comprueba->close();
            base.deleteField(tabla, kNif);
        }
        base.renameField(tabla, kNif2, kNif);
        eventos();
    }

} // namespace

void seccion_nif(db::Database& base)
{
    struct Tabla {
        const char* nombre;
        int ordinal;
        bool con_indice;
    };
    const Tabla tablas[] = {
        { "Representantes", 11, true },
        { "Proveedores", 14, true },
        { "Datos Empresa", 15, false },
        { "Camareros", 11, true },
        { "Clientes", 13, true },
    };
    // Each table in a savepoint of its own: a table that cannot be widened
    // keeps its old field and the others go on.
    for (const Tabla& t : tablas)
        seccion(base, [&] { ensancha_nif(base, QString::fromUtf8(t.nombre), t.ordinal, t.con_indice); });
}

} // namespace vq::schema::campos_base
