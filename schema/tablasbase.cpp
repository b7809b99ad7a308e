/*
 * Turns the built-in JSON definition into table definitions and creates from them the tables a
 * database file lacks. crea_tablas_base takes the list for one kind of file from tablas_base; the
 * first such call runs lee for all three kinds, and lee converts each field type through tipo_de.
 * The parsed lists then stay in a static cache, so the returned references remain valid while the
 * program runs.
 */
#include "schema/tablasbase.h"

#include "platform/error.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <array>

namespace vq::schema {

namespace {

db::FieldType tipo_de(const QString& t)
{
    static const QHash<QString, db::FieldType> tipos = {
        { QStringLiteral("Boolean"), db::FieldType::Boolean },
        { QStringLiteral("Byte"), db::FieldType::Byte },
        { QStringLiteral("Integer"), db::FieldType::Integer },
        { QStringLiteral("Long"), db::FieldType::Long },
        { QStringLiteral("Currency"), db::FieldType::Currency },
        { QStringLiteral("Single"), db::FieldType::Single },
        { QStringLiteral("Double"), db::FieldType::Double },
        { QStringLiteral("Date"), db::FieldType::Date },
        { QStringLiteral("Binary"), db::FieldType::Binary },
        { QStringLiteral("Text"), db::FieldType::Text },
        { QStringLiteral("LongBinary"), db::FieldType::LongBinary },
        { QStringLiteral("Memo"), db::FieldType::Memo },
    };
    auto it = tipos.find(t);
    // The match is exact and case-sensitive: "Text" is found, "text" throws. Stopping here keeps a
    // table from being created with a wrong column type.
    if (it == tipos.end())
        throw VqError(err::Generic, QStringLiteral("Tipo de campo desconocido en la definición de tablas: ") + t);
    return *it;
}

// JSON array order is kept for tables, fields and indexes. Absent keys do not throw: an unknown
// clave gives an empty list and a field without size gets 0.
QList<db::TableDef> lee(const QString& clave)
{
    QFile f(QStringLiteral(":/schema/tablas_base.json"));
    if (!f.open(QIODevice::ReadOnly))
        throw VqError(err::FileIo, QStringLiteral("No se encuentra la definición de las tablas base"));
    const QJsonObject raiz = QJsonDocument::fromJson(f.readAll()).object();
    const QJsonArray tablas = raiz.value(QStringLiteral("databases")).toObject().value(clave).toArray();
    QList<db::TableDef> res;
    for (const QJsonValue& vt : tablas) {
        const QJsonObject ot = vt.toObject();
        db::TableDef t;
        t.name = ot.value(QStringLiteral("name")).toString();
        for (const QJsonValue& vf : ot.value(QStringLiteral("fields")).toArray()) {
            const QJsonObject of = vf.toObject();
            db::FieldDef fd(of.value(QStringLiteral("name")).toString(),
                tipo_de(of.value(QStringLiteral("type")).toString()), of.value(QStringLiteral("size")).toInt(0));
            fd.required = of.value(QStringLiteral("required")).toBool(false);
            fd.allowZeroLength = of.value(QStringLiteral("allowZeroLength")).toBool(true);
            fd.autoIncrement = of.value(QStringLiteral("autoincrement")).toBool(false);
            // An explicit null counts as no default, the same as leaving the key out.
            if (of.contains(QStringLiteral("default")) && !of.value(QStringLiteral("default")).isNull())
                fd.defaultValue = of.value(QStringLiteral("default")).toVariant();
            t.fields.append(fd);
        }
        for (const QJsonValue& vi : ot.value(QStringLiteral("indexes")).toArray()) {
            const QJsonObject oi = vi.toObject();
            db::IndexDef i;
            i.name = oi.value(QStringLiteral("name")).toString();
            for (const QJsonValue& c : oi.value(QStringLiteral("fields")).toArray())
                i.fields.append(c.toString());
            i.primary = oi.value(QStringLiteral("primary")).toBool(false);
            // A primary index is unique even when the data does not say so.
            i.unique = oi.value(QStringLiteral("unique")).toBool(false) || i.primary;
            t.indexes.append(i);
        }
        res.append(t);
    }
    return res;
}

} // namespace

const QList<db::TableDef>& tablas_base(TipoBase tipo)
{
    // The entries must follow the order of TipoBase, whose value is the index: Agenda is 2 and
    // picks the third list. If a lee throws, the cache stays unbuilt and the next call reads
    // again.
    static const std::array<QList<db::TableDef>, 3> cache = { lee(QStringLiteral("empresa")),
        lee(QStringLiteral("usuarios")), lee(QStringLiteral("agenda")) };
    return cache[size_t(tipo)];
}

int crea_tablas_base(db::Database& base, TipoBase tipo)
{
    int creadas = 0;
    db::Transaction tr(base);
    for (const db::TableDef& t : tablas_base(tipo)) {
        // Tables are matched by name alone, so one with other fields also counts as present. With
        // 5 defined and 2 present, the result is 3.
        if (base.tableExists(t.name))
            continue;
        base.createTable(t);
        ++creadas;
    }
    tr.commit();
    return creadas;
}

} // namespace vq::schema
