#pragma once
// Inside the database layer: the state shared by a database and its
// recordsets, the cached view of one table, and value conversions.

#include "platform/db/cursor.h"
#include "platform/db/engine.h"
#include "platform/db/schema.h"
#include "platform/currency.h"

#include <QHash>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace vq::db::detail {

struct FieldInfo {
    FieldDef def;
    bool rowidAlias = false; // the column is the table's rowid
};

struct IndexInfo {
    IndexDef def;
    QString sqlName; // index in the file; empty when the rowid serves it
    std::vector<int> fieldPos; // positions in TableInfo::fields
    std::vector<bool> desc;
};

// One table as the layer sees it. Fields in their ordinal order; the
// recordset selects "rowid" and then these fields.
struct TableInfo {
    QString schema = QStringLiteral("main");
    QString name;
    std::vector<FieldInfo> fields;
    std::vector<IndexInfo> indexes;
    QString qualified; // "main"."Name"
    QString selectList; // rowid, "a", "b", ...
    QHash<QString, std::shared_ptr<Statement>> statements; // generated SQL cache

    int fieldIndex(const QString& name) const;
    int indexIndex(const QString& name) const;
    TableDef toDef() const;
};

// Idle prepared statements of one SQL text, ready for the next cursor or
// query recordset that runs it. Only the main file's schema version they
// were prepared under is kept: after a change of definitions they are
// prepared again, so a "SELECT *" gives the columns the table has now.
struct StatementPool {
    static constexpr size_t kMaxIdle = 4;
    int64_t schemaVersion = -1;
    std::vector<std::unique_ptr<Statement>> idle;
    // The columns as a cursor reads them, while the table views they were
    // typed from stay (see Core::tablesGeneration).
    std::vector<ResultColumn> columns;
    uint64_t columnsGeneration = 0; // 0: not known
};

// A statement taken from a pool, or owned outright when it has none. When
// released it goes back to its pool reset and with its bindings cleared, or
// is finalised when the pool is gone (the cache was cleared or the database
// closed), already holds enough, or has moved on to other definitions.
class PooledStatement {
public:
    PooledStatement() = default;
    // version: the schema version st was prepared under.
    PooledStatement(std::unique_ptr<Statement> st, std::weak_ptr<StatementPool> pool, int64_t version = -1)
        : m_st(std::move(st))
        , m_pool(std::move(pool))
        , m_version(version)
    {
    }
    PooledStatement(PooledStatement&& o) noexcept = default;
    PooledStatement& operator=(PooledStatement&& o) noexcept
    {
        if (this != &o) {
            release();
            m_st = std::move(o.m_st);
            m_pool = std::move(o.m_pool);
            m_version = o.m_version;
        }
        return *this;
    }
    PooledStatement(const PooledStatement&) = delete;
    PooledStatement& operator=(const PooledStatement&) = delete;
    ~PooledStatement() { release(); }

    Statement* operator->() const { return m_st.get(); }
    std::shared_ptr<StatementPool> pool() const { return m_pool.lock(); }
    Statement& operator*() const { return *m_st; }
    explicit operator bool() const { return m_st != nullptr; }
    void release();

private:
    std::unique_ptr<Statement> m_st;
    std::weak_ptr<StatementPool> m_pool;
    int64_t m_version = -1;
};

struct Core {
    Core();
    ~Core();
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;
    std::unique_ptr<Connection> conn;
    // The thread that opened it, the only one that uses it.
    std::thread::id thread;
    // This open database among all the program opens (see ChangeMark).
    uint64_t serial = 0;
    bool open = true;
    bool readOnly = false;
    int txDepth = 0;
    int64_t schemaVersion = -1;
    // The definitions are looked at once per transaction (see syncSchema):
    // the number of the outermost transaction, the one they were last
    // looked at in, changes of definitions under way, and whether a caller
    // took the raw connection (its changes are not seen otherwise).
    uint64_t txSerial = 0;
    uint64_t syncedInTx = 0;
    int ddlDepth = 0;
    // Changes of definitions not yet announced on the server, held for one
    // announcement in the transaction they were made in (holdDefinitionNews).
    bool newsHeld = false;
    bool newsPending = false;
    bool rawAccess = false;
    // A light transaction (Commit::Light) lowered the file's syncing for its
    // commit; the level to go back to once it is over (-1: not read yet).
    bool lightCommit = false;
    int syncLevel = -1;
    QHash<QString, std::shared_ptr<TableInfo>> tables; // "schema\x1f" + lower(name)
    uint64_t tablesGeneration = 1; // grows whenever table views are dropped
    void dropTables()
    {
        tables.clear();
        ++tablesGeneration;
    }
    std::shared_ptr<Statement> schemaVersionStmt;
    // The layer's own statements on the catalog kept prepared on a server,
    // by text (see CatalogStatement in catalog.cpp).
    QHash<QString, std::shared_ptr<Statement>> catalogStatements;
    // Prepared SQL of execute() and query recordsets, most recent last.
    struct Cached {
        QString sql;
        QStringList attached;
        QString createdTable;
        QString insertSkippingKeys;
        // The schema version the names of sql were spelt for (-1: written
        // as the Jet text had them).
        int64_t namesVersion = -1;
        std::shared_ptr<Statement> stmt;
        // Whether sql only changes rows (INSERT, UPDATE, DELETE): 1 or 0,
        // -1 until asked.
        int8_t rowsOnly = -1;
    };
    QHash<QString, Cached> sqlCache;
    // The text found last in sqlCache and its entry, for a text run again
    // at once: compared whole instead of hashed. Forgotten at any change of
    // sqlCache, which may move its entries.
    QString lastSql;
    Cached* lastEntry = nullptr;
    void forgetLastSql()
    {
        lastEntry = nullptr;
        lastSql = QString();
    }
    // The other files that live queries read ("IN 'file'"), by schema name:
    // the file's absolute path and how many of those queries use it.
    struct Attachment {
        QString path;
        int uses = 0;
    };
    QHash<QString, Attachment> attachments;
    // Names of tables and fields with letters beyond ASCII, by case-folded
    // form, for the schema version they were read under.
    QHash<QString, QStringList> accentedNames;
    int64_t accentedNamesVersion = -1;
    std::vector<QString> sqlOrder;

    void checkOpen() const;
    void checkWritable() const;
    // Prepared statement for SQL the layer itself writes (kept while open).
    std::shared_ptr<Statement> statement(const QString& sql);
    QHash<QString, std::shared_ptr<Statement>> generated;
    // A statement of SQLite text for a cursor or query recordset: an idle one
    // of its pool when there is one, else a new one (nested cursors over the
    // same text each get their own). Call after syncSchema().
    PooledStatement pooled(const QString& sql);
    static constexpr int kMaxPools = 256;
    QHash<QString, std::shared_ptr<StatementPool>> pools; // by SQLite text
    // Drops cached table views when the schema changed (here or elsewhere).
    void syncSchema();
    void invalidate();
    std::shared_ptr<TableInfo> table(const QString& name, const QString& schema = QStringLiteral("main"));
    std::shared_ptr<TableInfo> findTable(const QString& name, const QString& schema = QStringLiteral("main"));
    bool hasMetadata(const QString& schema);
    int64_t totalChanges() const { return conn->totalChanges(); }
    // On a server the tables keep their row numbers in a column of their own.
    bool onServer() const { return conn->dialect() == Dialect::Postgres; }
    QString rowid() const { return onServer() ? QStringLiteral("\"__vq_rowid\"") : QStringLiteral("rowid"); }
};

// The statement that opens a writing transaction: it waits for the write
// lock of the company file (other terminals' writing transactions).
QString beginWriteSql(Core& c);
// Makes the layer's metadata tables of a schema on the server.
void prepareServerSchema(Core& c);

// Value conversions.
Cell toCell(const QVariant& v); // parameters: no field type known
// Throws on values the field cannot take; checkSize false lets longer text through.
Cell toFieldCell(const QVariant& v, const FieldDef& f, bool checkSize = true);
QVariant fromCell(const Cell& c, FieldType type);
// The Currency a field of money reads from a stored number, a whole one
// (integer) or not: what fromCell gives it.
Currency currencyOfNumber(bool integer, int64_t i, double d);
// A decimal as the server writes it, [-]digits[.digits], read as strtod
// reads it: exactly when its digits and decimals let one rounding make it,
// by strtod otherwise (exponents, long figures, anything else).
double parseServerDecimal(const char* text);
QVariant fromCellUntyped(const Cell& c);
FieldType inferType(const QString& declaredType, int* size, bool* autoInc);
QString declaredType(const FieldDef& f);
// SQL literal of a field's default value, or empty for none.
QString defaultLiteral(const FieldDef& f);
Cell defaultCell(const FieldDef& f); // the field's own default, Null for none
// What a field keeps of a value: a Yes/No field keeps False for Null.
Cell storedCell(Cell c, const FieldDef& f);
// What a new row that writes nothing into the field takes: its default, and
// False for a Yes/No field without one.
Cell newRowCell(const FieldDef& f);
QString cellLiteral(const Cell& c); // SQL literal; empty for Null
// The column type of a field on the server: whole numbers as integers,
// money, doubles and dates as doubles, text in the Jet collation.
QString serverType(const FieldDef& f);
QVariant defaultFromLiteral(const QString& literal, FieldType type);
FieldDef normalized(FieldDef f);
QString typeName(FieldType t);

// The type of a result column: the field it comes from, else its declared
// type; false when neither tells (the stored value's kind decides then).
bool columnType(Core& c, const ColumnOrigin& o, FieldType& type);

// Where the literal or quoted name that opens at sql[i] (' or ") ends: the
// position of its closing quote (a doubled quote stays inside), or the end
// of the text when it is not closed.
inline qsizetype endOfQuoted(const QString& sql, qsizetype i)
{
    const QChar q = sql[i];
    qsizetype j = i + 1;
    while (j < sql.size()) {
        if (sql[j] == q) {
            if (j + 1 < sql.size() && sql[j + 1] == q) {
                j += 2;
                continue;
            }
            break;
        }
        ++j;
    }
    return j;
}

// Binds parameters to a statement: positional in order, named by name.
void bindParams(Statement& st, const std::vector<Cell>& positional);

} // namespace vq::db::detail

namespace vq::db {
class Database;
namespace detail {
    // Runs a data-definition statement of the Jet dialect (CREATE TABLE,
    // ALTER TABLE ... ADD/ALTER/DROP COLUMN, DROP TABLE, CREATE INDEX, DROP
    // INDEX) through the layer's definition calls. False when the text is
    // not one of them.
    bool runJetDdl(Database& db, const QString& sql);
}
}
