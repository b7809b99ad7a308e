/*
 * Reads and writes the open company file, mostly through the connection that conexion_secundaria
 * picks at each call; ejecuta_sql_empresa opens its own when no transaction is running. The
 * helpers that take table and field names first turn them into the file's own spelling with
 * tabla_comprobada and campo_comprobado, then build SQL with bracketed names. Record values are
 * bound to ? marks. Work wrapped in paso passes its errors through there first. The second
 * connection and its path are kept in the program context.
 */
#include "core/basedatos2.h"

#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/mdlglobal.h"
#include "platform/context.h"
#include "platform/db/recordset.h"
#include "platform/error.h"

#include <memory>

namespace vq {

namespace {

    struct ConexionSecundaria {
        std::shared_ptr<db::Database> base;
        QString ruta;
    };

    QString entre_corchetes(const QString& nombre) { return u'[' + nombre + u']'; }

    QVariant valor_o_nulo(const QVariant& v) { return v.isValid() ? v : QVariant(); }

    // Whether a code of a combo row stands for "none" (0). A text code that is
    // no number cannot be compared: with CapturaErrores on it counts as
    // another code, otherwise it is an error.
    bool codigo_es_cero(const QVariant& v)
    {
        // Null is not 0, so a row without a code stays in the combo. "0" and " 0.0 " both count as
        // 0, since the trimmed text is compared as a number.
        if (!v.isValid() || v.isNull())
            return false;
        bool ok = false;
        const double n = v.toString().trimmed().toDouble(&ok);
        if (ok)
            return n == 0;
        if (estado().CapturaErrores)
            return false;
        throw VqError(13, QStringLiteral("No coinciden los tipos"));
    }

} // namespace

// The reference holds only until cierra_conexiones_empresa closes the connection or a later call
// replaces it after a change of company file, so fetch it for each operation instead of keeping
// it.
db::Database& conexion_secundaria()
{
    db::Database& propia = base_empresa_abierta();
    if (propia.transactionDepth() > 0)
        return propia;
    auto& c = context().part<ConexionSecundaria>();
    if (!c.base || !c.base->isOpen() || c.ruta != propia.path()) {
        // Dropped before the new one is opened: if abrir_base_datos throws, base stays empty and
        // the next call tries again instead of returning the old file's connection.
        c.base.reset();
        c.base = abrir_base_datos(propia.path());
        c.ruta = propia.path();
    }
    return *c.base;
}

void abre_conexion_bd2() { conexion_secundaria(); }

void cierra_conexiones_empresa()
{
    EstadoGlobal& e = estado();
    if (e.BaseDatosEmpresa) {
        e.BaseDatosEmpresa->close();
        e.BaseDatosEmpresa.reset();
    }
    auto& c = context().part<ConexionSecundaria>();
    if (c.base) {
        c.base->close();
        c.base.reset();
    }
}

void ejecuta_sql_bd2(const QString& sql, const db::Params& parametros)
{
    if (sql.trimmed().isEmpty())
        return;
    conexion_secundaria().execute(sql, parametros);
}

void ejecuta_sql_empresa(const QString& sql, const db::Params& parametros)
{
    if (sql.trimmed().isEmpty())
        return;
    paso([&] {
        db::Database& propia = base_empresa_abierta();
        // A running transaction is joined here too, so the statement is kept or undone with the
        // rest of that work.
        if (propia.transactionDepth() > 0) {
            propia.execute(sql, parametros);
            return;
        }
        auto base = abrir_base_datos(propia.path());
        base->execute(sql, parametros);
    });
}

QString tabla_comprobada(db::Database& base, const QString& tabla)
{
    for (const QString& t : base.tableNames())
        if (t.compare(tabla, Qt::CaseInsensitive) == 0)
            return t;
    throw VqError(err::TableNotFound,
        QStringLiteral("El motor de base de datos no encuentra la tabla o consulta de entrada '%1'.").arg(tabla));
}

QString campo_comprobado(db::Database& base, const QString& tabla, const QString& campo)
{
    // The table name is resolved again, so callers may pass it in any letter case.
    const db::TableDef def = base.tableDef(tabla_comprobada(base, tabla));
    if (const db::FieldDef* f = def.field(campo))
        return f->name;
    throw VqError(err::ItemNotFound, QStringLiteral("Elemento no encontrado en esta colección (%1)").arg(campo));
}

QString inserta_registro(const QString& tabla, const QString& columna_clave, const QList<CampoValor>& campos,
    const QString& valor_clave)
{
    db::Database& base = conexion_secundaria();
    const QString t = tabla_comprobada(base, tabla);
    const QString clave = campo_comprobado(base, t, columna_clave);
    QStringList columnas { entre_corchetes(clave) };
    // The first value holds the place of the key, paired with the first column, and is filled in
    // once the next key is known. The names are checked before this function's transaction begins,
    // so an unknown field throws before it.
    QVariantList valores { QVariant() };
    for (const CampoValor& c : campos) {
        columnas << entre_corchetes(campo_comprobado(base, t, c.campo));
        valores << valor_o_nulo(c.valor);
    }
    QString siguiente;
    db::Transaction tr(base); // holds the write lock from the read of the key to the insert
    {
        auto rs = base.openRecordset(QStringLiteral("SELECT TOP 1 %1 FROM %2 ORDER BY %1 DESC")
                                         .arg(entre_corchetes(clave), entre_corchetes(t)),
            db::RecordsetType::Snapshot);
        // An empty table starts at 1; a highest key of 41 gives 42.
        if (rs->eof()) {
            siguiente = QStringLiteral("1");
        } else {
            bool ok = false;
            const qlonglong n = rs->value(0).toString().toLongLong(&ok);
            if (!ok)
                throw VqError(13, QStringLiteral("No coinciden los tipos"));
            siguiente = QString::number(n + 1);
        }
    }
    // With valor_clave "7" and a highest key of 41 the record is written as 7, yet the function
    // returns "42". With "Nulo" the record itself gets 42.
    valores[0] = valor_clave == QLatin1String("Nulo") ? siguiente : valor_clave;
    QStringList marcas;
    for (qsizetype i = 0; i < columnas.size(); ++i)
        marcas << QStringLiteral("?");
    base.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(entre_corchetes(t), columnas.join(u','), marcas.join(u',')),
        db::Params(valores));
    tr.commit();
    return siguiente;
}

void actualiza_registro(
    const QString& tabla, const QList<CampoValor>& campos, const QString& condicion, const db::Params& parametros_condicion)
{
    if (campos.isEmpty())
        return;
    db::Database& base = conexion_secundaria();
    const QString t = tabla_comprobada(base, tabla);
    QStringList asignaciones;
    QVariantList valores;
    for (const CampoValor& c : campos) {
        asignaciones << entre_corchetes(campo_comprobado(base, t, c.campo)) + QStringLiteral(" = ?");
        valores << valor_o_nulo(c.valor);
    }
    // The condition's values must come last, because the ? marks are matched from left to right
    // and those of SET stand before those of the condition.
    valores << parametros_condicion.positional;
    // An empty condition updates every row of the table. The three texts go into one arg call, so
    // a "%1" inside the condition is left as it is.
    base.execute(QStringLiteral("UPDATE %1 SET %2 %3").arg(entre_corchetes(t), asignaciones.join(QStringLiteral(", ")), condicion),
        db::Params(valores));
}

QVariantMap lee_registro(const QString& consulta, const db::Params& parametros)
{
    QVariantMap r;
    auto rs = conexion_secundaria().openRecordset(consulta, db::RecordsetType::Snapshot, parametros);
    if (rs->eof())
        return r;
    // Two columns with the same name leave one entry in the map, holding the value of the later
    // column.
    for (int i = 0; i < rs->fieldCount(); ++i)
        r.insert(rs->fieldName(i), rs->value(i));
    return r;
}

QStringList items_combo_tabla(const QString& tabla, const QString& campo_codigo, const QString& campo_descripcion,
    bool sin_seleccion, const QString& condicion, bool todos, bool incluye_cero)
{
    QStringList items;
    // The fixed items are added outside paso, so they are already in the list if reading the table
    // fails.
    if (sin_seleccion)
        items << QStringLiteral("0 - [Sin Seleccionar]");
    if (todos)
        items << QStringLiteral("TODOS");
    paso([&] {
        db::Database& base = conexion_secundaria();
        const QString t = tabla_comprobada(base, tabla);
        const QString codigo = campo_comprobado(base, t, campo_codigo);
        const QString descripcion = campo_comprobado(base, t, campo_descripcion);
        QString sql = QStringLiteral("SELECT %1, %2 FROM %3").arg(entre_corchetes(codigo), entre_corchetes(descripcion), entre_corchetes(t));
        // No order is added to the query; a caller who needs one has to put ORDER BY at the end of
        // the condition.
        if (!condicion.trimmed().isEmpty())
            sql += QStringLiteral(" where ") + condicion;
        auto rs = base.openRecordset(sql, db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            const QVariant c = rs->value(0);
            if (!codigo_es_cero(c) || incluye_cero)
                items << formatea_valor(c) + QStringLiteral(" - ") + formatea_valor(rs->value(1));
        }
    });
    return items;
}

QList<QStringList> filas_consulta(const QString& consulta, const QStringList& cabeceras)
{
    QList<QStringList> filas;
    paso([&] {
        auto rs = conexion_secundaria().openRecordset(consulta, db::RecordsetType::Snapshot);
        QList<int> indices;
        for (const QString& c : cabeceras)
            indices << rs->fieldIndex(c);
        for (; !rs->eof(); rs->moveNext()) {
            QStringList fila;
            // A negative index gives an empty cell instead of skipping it, so the cells stay
            // aligned with cabeceras.
            for (int i : indices)
                fila << (i < 0 ? QString() : formatea_valor(rs->value(i)));
            filas << fila;
        }
    });
    return filas;
}

} // namespace vq
