/*
 * Gives upgrade steps guarded schema changes that can be run again: each helper looks at the live
 * table first and touches it only if the change is still due. The field builders only fill a
 * definition in memory, which agrega_campo then stores. False means nothing was done, while a
 * failing statement is not caught here.
 */
#include "schema/pasos_incrementales_comun.h"

#include "platform/settings.h"

namespace vq::schema::incrementales {

bool tabla_existe(db::Database& base, const QString& tabla)
{
    return base.tableNames().contains(tabla, Qt::CaseSensitive);
}

bool campo_existe(db::Database& base, const QString& tabla, const QString& campo)
{
    if (!base.tableExists(tabla))
        return false;
    for (const auto& f : base.tableDef(tabla).fields) {
        if (f.name == campo)
            return true;
    }
    return false;
}

bool campo_ocupado(db::Database& base, const QString& tabla, const QString& campo)
{
    return base.fieldExists(tabla, campo);
}

bool agrega_columna_sql(db::Database& base, const QString& tabla, const QString& campo, const QString& sentencia)
{
    // The any-case check matters: with "IBAN" present, campo_existe misses "Iban", but adding it
    // would clash. The statement itself is not compared with tabla and campo, so the caller must
    // keep them in agreement.
    if (!base.tableExists(tabla) || campo_ocupado(base, tabla, campo))
        return false;
    base.execute(sentencia);
    return true;
}

bool agrega_campo(db::Database& base, const QString& tabla, const db::FieldDef& campo)
{
    if (!base.tableExists(tabla) || campo_ocupado(base, tabla, campo.name))
        return false;
    base.addField(tabla, campo);
    return true;
}

db::FieldDef campo_si_no(const QString& nombre, const QVariant& defecto)
{
    db::FieldDef f(nombre, db::FieldType::Boolean);
    f.defaultValue = defecto;
    return f;
}

db::FieldDef campo_texto(const QString& nombre, int tamano, bool con_defecto_vacio)
{
    db::FieldDef f(nombre, db::FieldType::Text, tamano);
    f.allowZeroLength = true;
    // The default is two quote characters, an expression for empty text, not an empty QString.
    if (con_defecto_vacio)
        f.defaultValue = QStringLiteral("\"\"");
    return f;
}

db::FieldDef campo_numero(const QString& nombre, db::FieldType tipo, const QVariant& defecto)
{
    db::FieldDef f(nombre, tipo);
    f.defaultValue = defecto;
    return f;
}

bool ensancha_texto(
    db::Database& base, const QString& tabla, const QString& campo, int tamano, const QString& sentencia)
{
    if (!base.tableExists(tabla))
        return false;
    const auto def = base.tableDef(tabla);
    const db::FieldDef* f = def.field(campo);
    // A size of 0 counts as 255: asking for 255 then does nothing, asking for 300 runs the
    // statement.
    if (!f || f->type != db::FieldType::Text || (f->size > 0 ? f->size : 255) >= tamano)
        return false;
    // The layer rebuilds the table inside a transaction and keeps every value.
    base.execute(sentencia);
    return true;
}

void guarda_opcion_si_falta(const QString& clave, const QString& valor)
{
    const QString seccion = QStringLiteral("OpcionesTPV");
    // A stored but empty value counts as missing and is overwritten.
    if (vq::settings().get(seccion, clave).isEmpty())
        vq::settings().save(seccion, clave, valor);
}

} // namespace vq::schema::incrementales
