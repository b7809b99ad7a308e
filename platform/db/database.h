#pragma once
// The database layer the whole program works through: open a company file,
// run SQL in the Jet dialect, open table, dynaset and snapshot recordsets,
// read and change table definitions, transactions and compaction.
//
// Storage conventions: Yes/No as -1/0 and never Null, as in the original
// engine (a row that leaves one out takes its default, or False), dates as
// OLE date doubles, money as doubles of at most 4 decimals read back as
// vq::Currency, text compared without regard to case. What SQLite does not
// keep of a table definition (Jet type, size, required, zero-length, default,
// order, index order) is kept in the tables __vq_fields and __vq_indexes of
// the file.

#include "platform/db/cursor.h"
#include "platform/db/dberrors.h"
#include "platform/db/recordset.h"
#include "platform/db/schema.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <initializer_list>
#include <memory>
#include <optional>
#include <type_traits>

namespace vq::db {

class Connection;
class PreparedWrite;
class RowWriter;
class Statement;
namespace detail {
    struct Core;
}

// Where a database is opened: where the settings put the company files
// (platform/db/server.h), or on one side whatever they say (moving a
// company file between the working folder and the server).
enum class Location : uint8_t { Configured, File, Server };

struct OpenOptions {
    bool exclusive = false;
    bool readOnly = false;
    bool create = false; // make the file when it is missing
    int busyTimeoutMs = 5000; // how long to wait for another terminal's lock
    Location location = Location::Configured;
};

// How the commit of a transaction is kept (Database::beginTrans).
enum class Commit : uint8_t { Durable, Light };

// A mark of what the main file of an open database holds
// (Database::changeMark); only compared with another.
struct ChangeMark {
    uint64_t database = 0; // the open database it was read on
    int64_t commitsElsewhere = 0; // grows with every commit of another connection
    int64_t writesHere = 0; // statements run here that may write
    int64_t rowsHere = 0; // rows changed here
    bool operator==(const ChangeMark&) const = default;
};

// Values for the "?" (positional) or ":name" (named) markers of SQL text.
// QVariant values: numbers, text, bool (-> -1/0), vq::Currency, QDate and
// QDateTime (-> OLE date), QByteArray, Null.
struct Params {
    QVariantList positional;
    QVariantMap named; // keys without the colon

    Params() = default;
    Params(QVariantList list)
        : positional(std::move(list))
    {
    }
    Params(std::initializer_list<QVariant> list)
        : positional(list)
    {
    }
    Params(QVariantMap map)
        : named(std::move(map))
    {
    }
    bool isEmpty() const { return positional.isEmpty() && named.isEmpty(); }
};

// One value of a prepared write (PreparedWrite::run), taken as it is:
// bound as execute() binds the same value held in a QVariant (a Yes/No as
// -1/0, a text as its characters; a QVariant as execute() takes it).
class BoundValue {
public:
    BoundValue() = default; // Null
    template <typename T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
    BoundValue(T v)
        : m_kind(Kind::Integer)
        , m_integer(int64_t(v))
    {
    }
    BoundValue(bool v)
        : m_kind(Kind::Integer)
        , m_integer(v ? -1 : 0)
    {
    }
    BoundValue(double v)
        : m_kind(Kind::Real)
        , m_real(v)
    {
    }
    // The text and the QVariant are read when the write runs.
    BoundValue(const QString& v)
        : m_kind(Kind::Text)
        , m_text(&v)
    {
    }
    BoundValue(const QVariant& v)
        : m_kind(Kind::Variant)
        , m_variant(&v)
    {
    }
    BoundValue(const char*) = delete; // a text is a QString

private:
    friend class PreparedWrite;
    enum class Kind : uint8_t { Null, Integer, Real, Text, Variant };
    Kind m_kind = Kind::Null;
    union {
        int64_t m_integer = 0;
        double m_real;
        const QString* m_text;
        const QVariant* m_variant;
    };
};

// How execute() treats rows a statement cannot write. With failOnError off an
// INSERT or UPDATE skips quietly the rows that break a key (the statement
// itself still fails when it cannot run: a missing table, a bad syntax, a
// value too long for its field).
struct ExecuteOptions {
    bool failOnError = true;
};

class Database {
public:
    // A missing file: VqError(err::FileNotFound) unless options.create; a
    // file that is not a database: VqError(err::NotADatabase).
    static std::unique_ptr<Database> open(const QString& path, const OpenOptions& options = {});
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void close();
    bool isOpen() const;
    QString path() const;
    bool readOnly() const;

    // Runs an action query in the Jet dialect; returns the rows affected.
    int64_t execute(const QString& jetSql, const Params& params = {}, const ExecuteOptions& options = {});
    // A statement that changes rows, ready to run many times (see
    // PreparedWrite); any other text is refused with VqError.
    std::unique_ptr<PreparedWrite> prepareWrite(const QString& jetSql);
    // What a read of these fields of a table gives back right after an
    // INSERT or UPDATE of execute() wrote these values into them (values[i]
    // into fields[i]): each value as the field keeps it, typed as a read
    // types it, so that a caller that has just written a row need not read
    // it back. Nothing when a value is not of its field's kind (a text
    // written into a number field, a fraction into a whole-number field, a
    // Null into a Yes/No field, which then takes its default) or a field is
    // missing: its stored form is the engine's to decide, and the caller
    // reads the row.
    std::optional<QVariantList> storedValues(
        const QString& table, const QStringList& fields, const QVariantList& values) const;
    // source: a table name or SQL text in the Jet dialect. A table-type
    // recordset on SQL text is refused with VqError.
    std::unique_ptr<Recordset> openRecordset(
        const QString& source, RecordsetType type = RecordsetType::Dynaset, const Params& params = {});

    // A forward-only read of the rows an SQL text in the Jet dialect selects
    // (platform/db/cursor.h); a table name is refused with VqError.
    std::unique_ptr<Cursor> openCursor(const QString& jetSql, const Params& params = {});

    // Table definitions (names matched without regard to case).
    QStringList tableNames() const;
    QList<TableDef> tableDefs() const;
    TableDef tableDef(const QString& table) const; // VqError(err::TableNotFound)
    bool tableExists(const QString& table) const;
    // Those of `tables` that exist (as tableExists says), in the order given;
    // on a server one look for all of them.
    QStringList existingTables(const QStringList& tables) const;
    // Inside a transaction: the changes of definitions made until
    // releaseDefinitionNews() are told to the other connections once, by
    // it, instead of one by one (a whole company copied); with `announce`
    // false (the transaction is being rolled back) nothing is told.
    void holdDefinitionNews();
    void releaseDefinitionNews(bool announce);
    bool fieldExists(const QString& table, const QString& field) const;

    void createTable(const TableDef& def);
    void dropTable(const QString& table);
    void renameTable(const QString& table, const QString& newName);
    void addField(const QString& table, const FieldDef& field);
    void deleteField(const QString& table, const QString& field);
    void renameField(const QString& table, const QString& field, const QString& newName);
    // Changes a field's definition (type, size, required, default...). The
    // table is rebuilt inside a transaction and every value converted; a
    // value that does not fit the new definition stops the change with a
    // VqError and leaves the table as it was.
    void alterField(const QString& table, const QString& field, const FieldDef& newDef);
    // Stores a table made by an older version of this layer the way the
    // layer stores tables now (Yes/No columns that can hold no Null), so SQL
    // that leaves such a column out writes False. A Null found in a Yes/No
    // field becomes False; every other value, the definition, the indexes and
    // the autonumber counter stay. False when the table was current already.
    bool upgradeTableStorage(const QString& table);
    // Makes a table append-only: from then on the file itself refuses every
    // UPDATE and DELETE of its rows (VqError dberr::ReadOnly), whoever sends
    // them, and the guard stays through every later change of the table's
    // definition (fields added, widened or renamed, the table renamed).
    // Dropping the table drops the guard with it.
    void setAppendOnly(const QString& table);
    bool isAppendOnly(const QString& table) const;
    void createIndex(const QString& table, const IndexDef& index);
    void dropIndex(const QString& table, const QString& index);
    // Makes a table as createTable does and gives a writer of its rows for
    // these columns (a whole table copied): the rows go the fastest way the
    // engine has, and on a server the table's checks (text sizes, required
    // and zero-length fields) are made once over all the rows when the
    // writer finishes instead of row by row, with the same error the first
    // refused row would give. A Null in a Yes/No field takes its default, as
    // in any insert. The autonumber counter is left to the caller. Used
    // inside a transaction that a failure rolls back.
    std::unique_ptr<RowWriter> createTableForRows(const TableDef& def, const QStringList& columns);

    // Transactions; nested ones are savepoints of the outer one. A light
    // outermost transaction is for a write whose loss in a crash of the
    // machine that holds the company file (a power cut, a system crash; a
    // crash of the program loses nothing) costs nothing, since it only
    // matters to the programs running then, such as a terminal's hold on a
    // ticket: on a file its commit is seen at once by every connection but
    // not waited for on the disk, which gets it with the next commit that is
    // waited for; on a server, whose terminals outlive its crashes, it is
    // committed as any other.
    void beginTrans(Commit commit = Commit::Durable);
    void commitTrans(); // VqError(err::CommitWithoutBegin) with none open
    void rollback(); // likewise
    int transactionDepth() const;
    // A mark of what the main file holds, as this connection sees it. Two
    // marks of one open database are equal only when nothing at all was
    // written to the file between the two reads: no commit of another
    // connection (another terminal, another database of this program) and
    // no statement run on this one that may write (rows or definitions;
    // committed, rolled back or pending). A commit that comes after a mark's
    // read adds nothing to it: read inside a transaction after its writes,
    // the mark is the file as that transaction leaves it once committed (one
    // rolled back afterwards leaves the file as before it, and its marks are
    // of no use). So a later write that reads the same mark under its write
    // lock finds the file exactly as a committed transaction read and wrote
    // it, and may go on with what that one read instead of reading it again.
    // Marks that differ say nothing more. Nothing on a server, which has no
    // such mark.
    std::optional<ChangeMark> changeMark() const;
    // After a commit that failed with dberr::CommitUnknown (a server whose
    // connection went inside the commit), known by the number its error
    // carries (unknownCommitOf): true when it was stored, false when not,
    // nothing while the server cannot be asked yet. It connects again to
    // ask. On files a commit is never left unknown: nothing.
    std::optional<bool> unknownCommitOutcome(UnknownCommit commit);

    // Another file under a schema name ("ext1"...), for queries that name it.
    void attach(const QString& path, const QString& schemaName);
    void detach(const QString& schemaName);

    int64_t lastInsertId() const;
    Connection& connection() const;

    // Compacts a closed database file: copies it compacted to a temporary
    // file and puts that in its place; with a destination, writes the
    // compacted copy there and leaves the original alone.
    static void compact(const QString& path, const QString& destination = QString());

    // Reads a closed database file whole and checks its structure: "" when
    // it is sound, else what is wrong. A file that is no database throws.
    static QString integrityCheck(const QString& path);
    // True when another connection (this program's or another terminal's)
    // has the file open: it cannot be taken for this connection alone.
    static bool inUse(const QString& path);

private:
    friend class StatementBatch;
    Database() = default;
    std::shared_ptr<detail::Core> m_core;
};

// A statement of the Jet dialect that changes rows (INSERT, UPDATE or
// DELETE of the database's own tables), run many times with other values:
// the lines of a document. Each run is execute() of its text with these
// values in its markers, in order, without a list of QVariants in between;
// the text is translated once and its prepared statement kept with the
// database's own. Made by Database::prepareWrite; used while the database
// is open.
class PreparedWrite {
public:
    ~PreparedWrite();
    PreparedWrite(const PreparedWrite&) = delete;
    PreparedWrite& operator=(const PreparedWrite&) = delete;
    // The rows affected.
    int64_t run(std::initializer_list<BoundValue> values);

private:
    friend class Database;
    PreparedWrite() = default;
    void prepare();
    std::shared_ptr<detail::Core> m_core;
    QString m_sql;
    std::shared_ptr<Statement> m_statement;
    int64_t m_namesVersion = -1; // the definitions its text was spelt for (-1: any)
};

// Statements that stand or fall together, such as the rows of one document
// written inside its transaction: the caller gives up the whole write when
// one of them fails. On a server, where a failed statement would end the
// transaction, each statement otherwise runs under a rollback point of its
// own; inside a batch they share one, so a failed statement undoes, beside
// itself, statements of the batch before it (at most back to the batch's
// start) and is thrown, and the transaction goes on.
// Outside a transaction, and on a file, it changes nothing. Batches nest
// (the inner one is part of the outer).
class StatementBatch {
public:
    explicit StatementBatch(Database& db);
    ~StatementBatch();
    StatementBatch(const StatementBatch&) = delete;
    StatementBatch& operator=(const StatementBatch&) = delete;

private:
    Database& m_db;
};

// Holds a transaction for a block of work: commit() ends it; leaving the block
// without commit rolls it back. Nested guards are savepoints, so only the
// outermost one really commits.
class Transaction {
public:
    explicit Transaction(Database& db, Commit commit = Commit::Durable);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    void rollback();

private:
    Database& m_db;
    bool m_open = false;
};

} // namespace vq::db
