#include "platform/db/copydatabase.h"

#include "platform/db/dberrors.h"
#include "platform/db/engine.h"
#include "platform/error.h"

#include <cmath>

namespace vq::db {

namespace {

    QString qid(const QString& name) { return Connection::quote(name); }

    // The column that keeps a table's rows in their stored order.
    QString rowOrderColumn(const Connection& c)
    {
        return c.dialect() == Dialect::Postgres ? QStringLiteral("\"__vq_rowid\"") : QStringLiteral("rowid");
    }

    bool isNumeric(FieldType t)
    {
        switch (t) {
        case FieldType::Boolean:
        case FieldType::Byte:
        case FieldType::Integer:
        case FieldType::Long:
        case FieldType::Currency:
        case FieldType::Single:
        case FieldType::Double:
            return true;
        default:
            return false;
        }
    }

    const FieldDef* autoNumberField(const TableDef& def)
    {
        for (const FieldDef& f : def.fields)
            if (f.autoIncrement)
                return &f;
        return nullptr;
    }

    // The last number an autonumber field gave (0 when none yet), which may
    // be above the highest one the table still holds.
    int64_t readCounter(Connection& c, const QString& table, const QString& field)
    {
        std::unique_ptr<Statement> st;
        if (c.dialect() == Dialect::Postgres) {
            st = c.prepare(QStringLiteral("SELECT COALESCE(pg_sequence_last_value(CAST(pg_get_serial_sequence(?, ?) "
                                          "AS regclass)), 0)"),
                false);
            st->bind(1, Cell::text(qid(table).toUtf8()));
            st->bind(2, Cell::text(field.toUtf8()));
        } else {
            st = c.prepare(QStringLiteral("SELECT seq FROM main.sqlite_sequence WHERE name = ?1"), false);
            st->bind(1, Cell::text(table.toUtf8()));
        }
        return st->step() ? st->columnInt(0) : 0;
    }

    // The next autonumber follows `last` (or the highest number the table
    // holds, when that is higher).
    void writeCounter(Connection& c, const QString& table, const QString& field, int64_t last)
    {
        {
            auto st = c.prepare(QStringLiteral("SELECT MAX(%1) FROM %2").arg(qid(field), qid(table)), false);
            if (st->step() && st->columnKind(0) != Cell::Null)
                last = std::max(last, st->columnInt(0));
        }
        if (last <= 0)
            return;
        if (c.dialect() == Dialect::Postgres) {
            auto st = c.prepare(QStringLiteral("SELECT setval(CAST(pg_get_serial_sequence(?, ?) AS regclass), ?)"), false);
            st->bind(1, Cell::text(qid(table).toUtf8()));
            st->bind(2, Cell::text(field.toUtf8()));
            st->bind(3, Cell::integer(last));
            st->step();
            return;
        }
        auto up = c.prepare(QStringLiteral("UPDATE main.sqlite_sequence SET seq = ?2 WHERE name = ?1"), false);
        up->bind(1, Cell::text(table.toUtf8()));
        up->bind(2, Cell::integer(last));
        up->step();
        if (c.changes() == 0) {
            auto in = c.prepare(QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) VALUES (?1, ?2)"), false);
            in->bind(1, Cell::text(table.toUtf8()));
            in->bind(2, Cell::integer(last));
            in->step();
        }
    }

    // Row count and the totals of the numeric fields of a table.
    struct TableFigures {
        int64_t rows = 0;
        QList<double> totals;
    };

    TableFigures figuresOf(Connection& c, const TableDef& def, const QStringList& numeric)
    {
        QStringList cols { QStringLiteral("COUNT(*)") };
        for (const QString& f : numeric)
            cols << QStringLiteral("SUM(CAST(%1 AS DOUBLE PRECISION))").arg(qid(f));
        auto st = c.prepare(QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QStringLiteral(", ")), qid(def.name)), false);
        TableFigures r;
        if (st->step()) {
            r.rows = st->columnInt(0);
            for (int i = 1; i < st->columnCount(); ++i)
                r.totals << (st->columnKind(i) == Cell::Null ? 0.0 : st->columnDouble(i));
        }
        return r;
    }

    bool sameTotal(double a, double b)
    {
        // Sums of the same values in another order may differ in the last bits.
        return std::fabs(a - b) <= 1e-9 * std::max({ 1.0, std::fabs(a), std::fabs(b) });
    }

    // Makes the table `bare` in `dst` and copies the rows of `def` into it.
    void copyTable(Connection& src, Database& dst, const TableDef& def, const TableDef& bare)
    {
        QStringList names;
        QStringList cols;
        for (const FieldDef& f : def.fields) {
            names << f.name;
            cols << qid(f.name);
        }
        auto read = src.prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                    .arg(cols.join(QStringLiteral(", ")), qid(def.name), rowOrderColumn(src)),
            false);
        auto write = dst.createTableForRows(bare, names);
        std::vector<Cell> row(size_t(cols.size()));
        while (read->step()) {
            for (size_t i = 0; i < row.size(); ++i)
                row[i] = read->column(int(i));
            write->add(row);
        }
        write->finish();
    }

    [[noreturn]] void notTheSame(const QString& table, const QString& what)
    {
        throw VqError(err::Generic,
            QStringLiteral("La copia de la tabla '%1' no coincide con el original (%2); no se ha copiado nada")
                .arg(table, what));
    }

} // namespace

void copyDatabase(Database& from, Database& to, const CopyProgress& progress)
{
    if (to.readOnly())
        throw VqError(dberr::ReadOnly, QStringLiteral("La base de datos de destino es de sólo lectura"));
    const QList<TableDef> defs = from.tableDefs();
    {
        QStringList names;
        for (const TableDef& def : defs)
            names << def.name;
        const QStringList taken = to.existingTables(names);
        if (!taken.isEmpty())
            throw VqError(dberr::TableExists, QStringLiteral("La tabla '%1' ya existe").arg(taken.first()));
    }

    Connection& src = from.connection();
    Connection& dst = to.connection();
    Transaction reading(from);
    Transaction writing(to);
    // The new tables are announced to the other connections once, with the
    // copy, instead of one by one.
    struct NewsHeld {
        Database& db;
        bool told = false;
        explicit NewsHeld(Database& d)
            : db(d)
        {
            db.holdDefinitionNews();
        }
        ~NewsHeld()
        {
            if (!told)
                db.releaseDefinitionNews(false);
        }
    } news(to);
    for (int i = 0; i < defs.size(); ++i) {
        const TableDef& def = defs[i];
        if (progress)
            progress(def.name, i, int(defs.size()));
        // The primary key goes with the table, which may make it of its
        // autonumber, and so do the indexes made before it, to keep their
        // order; the others come after the rows: one build each instead of
        // one change per row.
        qsizetype withTable = 0;
        for (qsizetype k = 0; k < def.indexes.size(); ++k)
            if (def.indexes[k].primary)
                withTable = k + 1;
        TableDef bare = def;
        bare.indexes = def.indexes.mid(0, withTable);
        copyTable(src, to, def, bare);
        for (qsizetype k = withTable; k < def.indexes.size(); ++k)
            to.createIndex(def.name, def.indexes[k]);
        if (const FieldDef* f = autoNumberField(def))
            writeCounter(dst, def.name, f->name, readCounter(src, def.name, f->name));
        if (from.isAppendOnly(def.name))
            to.setAppendOnly(def.name);

        QStringList numeric;
        for (const FieldDef& f : def.fields)
            if (isNumeric(f.type))
                numeric << f.name;
        const TableFigures a = figuresOf(src, def, numeric);
        const TableFigures b = figuresOf(dst, def, numeric);
        if (a.rows != b.rows)
            notTheSame(def.name, QStringLiteral("%1 filas en lugar de %2").arg(b.rows).arg(a.rows));
        for (int k = 0; k < numeric.size(); ++k)
            if (!sameTotal(a.totals.value(k), b.totals.value(k)))
                notTheSame(def.name, QStringLiteral("total de '%1'").arg(numeric[k]));
    }
    news.told = true;
    to.releaseDefinitionNews(true);
    writing.commit();
    reading.rollback();
}

} // namespace vq::db
