#pragma once
// The storage engine beneath the database layer: a connection that prepares
// statements, and statements that bind values, step through rows and give
// their columns. The SQLite implementation lives in sqliteengine.h; the
// database, recordset and table-definition logic only talks to these classes.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace vq::db {

// The SQL dialect an engine speaks: the translator writes the Jet text of
// the program in it (platform/db/jetsql.h).
enum class Dialect : uint8_t { Sqlite, Postgres };

// One stored value as the engine gives it: Null, a 64-bit integer, a double,
// UTF-8 text or bytes.
struct Cell {
    enum Kind : uint8_t { Null, Integer, Real, Text, Blob };
    Kind kind = Null;
    int64_t i = 0;
    double d = 0.0;
    QByteArray bytes;

    static Cell null() { return {}; }
    static Cell integer(int64_t v)
    {
        Cell c;
        c.kind = Integer;
        c.i = v;
        return c;
    }
    static Cell real(double v)
    {
        Cell c;
        c.kind = Real;
        c.d = v;
        return c;
    }
    static Cell text(QByteArray utf8)
    {
        Cell c;
        c.kind = Text;
        c.bytes = std::move(utf8);
        return c;
    }
    static Cell blob(QByteArray b)
    {
        Cell c;
        c.kind = Blob;
        c.bytes = std::move(b);
        return c;
    }
    bool isNull() const { return kind == Null; }
    bool operator==(const Cell& o) const
    {
        if (kind != o.kind)
            return false;
        switch (kind) {
        case Null:
            return true;
        case Integer:
            return i == o.i;
        case Real:
            return d == o.d;
        default:
            return bytes == o.bytes;
        }
    }
};

// One stored value read in place: the kind, and the number or the bytes it
// holds (an integer in i and as a double in d, a real in d, a text (UTF-8)
// or binary value in data and size, valid until the statement moves on);
// the other members 0. Left unset until read into: rows are read in a hurry.
struct CellView {
    Cell::Kind kind;
    int64_t i;
    double d;
    const char* data;
    qsizetype size;
    QByteArrayView bytes() const { return QByteArrayView(data, size); }
};

// Where a result column comes from, when it is a plain column of a table.
struct ColumnOrigin {
    QString schema; // "main", "ext1", ...
    QString table;
    QString column;
    QString declaredType;
    bool isPlainColumn() const { return !table.isEmpty(); }
};

class Statement {
public:
    virtual ~Statement() = default;

    virtual int parameterCount() const = 0;
    // 1-based index of a named parameter (":name"), 0 when there is none.
    virtual int parameterIndex(const QByteArray& name) const = 0;
    virtual QByteArray parameterName(int index) const = 0;
    virtual void bind(int index, const Cell& value) = 0; // 1-based
    virtual void bindInt(int index, int64_t value) = 0;
    // A number, and a text, bound as bind() binds them as cells.
    virtual void bindReal(int index, double value) { bind(index, Cell::real(value)); }
    virtual void bindText(int index, QStringView text) { bind(index, Cell::text(text.toUtf8())); }

    // Runs to the next row: true when a row is there, false when done.
    // Engine errors become VqError; the statement is then reset.
    virtual bool step() = 0;
    // Ready to run again; bindings are cleared.
    virtual void reset() = 0;

    virtual int columnCount() const = 0;
    virtual QString columnName(int col) const = 0;
    virtual ColumnOrigin columnOrigin(int col) const = 0;
    virtual Cell::Kind columnKind(int col) const = 0;
    virtual Cell column(int col) const = 0;
    virtual int64_t columnInt(int col) const = 0;
    virtual double columnDouble(int col) const = 0;
    virtual QString columnText(int col) const = 0; // a text value, read without a copy in between
    // The bytes of a text (UTF-8) or binary value as stored, valid until the
    // statement moves on; empty for other kinds.
    virtual QByteArrayView columnBytes(int col) const = 0;
    // The values of count columns from first on, each read once, into
    // out[0..count-1]: for scans that read several columns of every row.
    virtual void columnViews(int first, int count, CellView* out) const
    {
        for (int k = 0; k < count; ++k) {
            CellView& v = out[k];
            v = CellView { columnKind(first + k), 0, 0.0, nullptr, 0 };
            switch (v.kind) {
            case Cell::Integer:
                v.i = columnInt(first + k);
                v.d = double(v.i);
                break;
            case Cell::Real:
                v.d = columnDouble(first + k);
                break;
            case Cell::Text:
            case Cell::Blob: {
                const QByteArrayView b = columnBytes(first + k);
                v.data = b.data();
                v.size = b.size();
                break;
            }
            default:
                break;
            }
        }
    }
    // The same for columns read as numbers: each one's kind, and for a number
    // its value as a double (0 for any other kind).
    virtual void columnNumbers(int first, int count, Cell::Kind* kinds, double* out) const
    {
        CellView v;
        for (int k = 0; k < count; ++k) {
            columnViews(first + k, 1, &v);
            kinds[k] = v.kind;
            out[k] = v.kind == Cell::Integer || v.kind == Cell::Real ? v.d : 0.0;
        }
    }
    virtual bool readOnly() const = 0; // the statement writes nothing
};

// Many new rows for one table, sent the fastest way the engine has (the
// table's checks apply as to any insert). A refused row may show at the
// add() that brings it, at a later one or only at finish(), and the rows
// before it may be written or not: a writer is used inside a transaction
// that such a failure rolls back.
class RowWriter {
public:
    virtual ~RowWriter() = default;
    // One value for each column the writer was made for, in that order.
    virtual void add(const std::vector<Cell>& row) = 0;
    // Sends what is left and waits for the engine to take it.
    virtual void finish() = 0;
};

class Connection {
public:
    virtual ~Connection() = default;

    // persistent: the statement is kept and reused many times.
    virtual std::unique_ptr<Statement> prepare(const QString& sql, bool persistent) = 0;
    // Runs one or more statements without results.
    virtual void exec(const QString& sql) = 0;
    virtual int64_t changes() const = 0; // rows touched by the last statement
    virtual int64_t totalChanges() const = 0; // grows with every change made here
    virtual int64_t lastInsertId() const = 0;
    virtual bool inTransaction() const = 0;
    virtual bool readOnly() const = 0;
    virtual QString path() const = 0;
    virtual void close() = 0;
    virtual Dialect dialect() const { return Dialect::Sqlite; }
    // A writer of new rows into table (of the connection's own file) for
    // these columns: by default one prepared INSERT per row.
    virtual std::unique_ptr<RowWriter> writeRows(const QString& table, const QStringList& columns);
    // Statements that stand or fall together (db::StatementBatch) begin and
    // end: an engine whose failed statement would end the transaction lets
    // them share one rollback point; by default nothing changes.
    virtual void beginBatch() { }
    virtual void endBatch() { }

    // Identifier quoting of the engine's dialect.
    static QString quote(const QString& identifier)
    {
        QString s = identifier;
        s.replace(QLatin1Char('"'), QLatin1String("\"\""));
        return QLatin1Char('"') + s + QLatin1Char('"');
    }
    static QString quoteText(const QString& text)
    {
        QString s = text;
        s.replace(QLatin1Char('\''), QLatin1String("''"));
        return QLatin1Char('\'') + s + QLatin1Char('\'');
    }
};

namespace detail {
    class StatementRowWriter final : public RowWriter {
    public:
        StatementRowWriter(Connection& c, const QString& table, const QStringList& columns)
        {
            QStringList cols, marks;
            for (const QString& col : columns) {
                cols << Connection::quote(col);
                marks << QStringLiteral("?%1").arg(marks.size() + 1);
            }
            m_st = c.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(Connection::quote(table), cols.join(QStringLiteral(", ")),
                                     marks.join(QStringLiteral(", "))),
                true);
        }
        void add(const std::vector<Cell>& row) override
        {
            for (size_t i = 0; i < row.size(); ++i)
                m_st->bind(int(i + 1), row[i]);
            m_st->step();
            m_st->reset();
        }
        void finish() override { }

    private:
        std::unique_ptr<Statement> m_st;
    };
} // namespace detail

inline std::unique_ptr<RowWriter> Connection::writeRows(const QString& table, const QStringList& columns)
{
    return std::make_unique<detail::StatementRowWriter>(*this, table, columns);
}

} // namespace vq::db
