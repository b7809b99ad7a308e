// The program's own upgrade steps. They come after the guard of the original
// list, so each one is looked up by its own name in the step log.
#include "platform/db/database.h"
#include "schema/pasos.h"

namespace vq::schema {

namespace {

    // Every Yes/No field of every table: Null becomes False, in one pass
    // over each table, and the table is stored the current way (a Yes/No
    // column takes False when a row leaves it out). All in one transaction.
    void actualiza_si_no_nulos(ContextoPaso& c)
    {
        db::Database& base = c.base();
        db::Transaction transaccion(base);
        for (const db::TableDef& tabla : base.tableDefs()) {
            QStringList valores, nulos;
            for (const db::FieldDef& campo : tabla.fields) {
                if (campo.type != db::FieldType::Boolean)
                    continue;
                const QString columna = corchetes(campo.name);
                valores << QStringLiteral("%1 = Nz(%1, False)").arg(columna);
                nulos << columna + QStringLiteral(" Is Null");
            }
            if (valores.isEmpty())
                continue;
            base.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                             .arg(corchetes(tabla.name), valores.join(QStringLiteral(", ")),
                                 nulos.join(QStringLiteral(" Or "))));
            base.upgradeTableStorage(tabla.name);
        }
        transaccion.commit();
    }

} // namespace

PasoActualizacion paso_si_no_sin_nulos()
{
    PasoActualizacion p;
    p.orden = 39;
    p.procedimiento = QStringLiteral("actualiza_si_no_nulos");
    p.nombre_log = kPasoSiNoSinNulos;
    p.marco = Marco::CajaError;
    p.tras_guarda = true;
    p.ejecuta = actualiza_si_no_nulos;
    return p;
}

void registra_pasos_propios() { registra_paso(paso_si_no_sin_nulos()); }

} // namespace vq::schema
