#pragma once
// The PostgreSQL implementation of the storage engine, on libpq: the company
// file is a schema of the server's database, reached through a search path
// of that schema and then vqjet (the Jet collation and functions).
//
// Statements keep SQLite's markers (?, ?NNN, :name) and the layer's "main"
// qualifier; the connection turns them into $1.. and the company schema.
// Inside a transaction each statement runs under a savepoint of its own, so
// a failed statement leaves the transaction as it was, as in SQLite. A lost
// connection fails with VqError(dberr::NetworkError); the connection is made
// again on the next use, and a transaction it was in stays lost until the
// layer ends it.

#include "platform/db/dberrors.h"
#include "platform/db/engine.h"

#include <memory>
#include <optional>

namespace vq::db {

struct PgOpenOptions {
    bool readOnly = false;
    bool create = false; // make the schema when it is missing
    bool exclusive = false; // no other connection to the schema while this one lives
    int busyTimeoutMs = 5000; // how long to wait for a lock another terminal holds
};

struct PgSession;

class PgConnection final : public Connection {
public:
    // Connects to conninfo, brings the Jet library of the database up to
    // date and works in the schema; path is what path() gives back. A
    // missing schema is VqError(err::FileNotFound) unless options.create.
    static std::unique_ptr<PgConnection> open(
        const QString& conninfo, const QString& schema, const QString& path, const PgOpenOptions& options);
    ~PgConnection() override;

    std::unique_ptr<Statement> prepare(const QString& sql, bool persistent) override;
    void exec(const QString& sql) override;
    int64_t changes() const override;
    int64_t totalChanges() const override;
    int64_t lastInsertId() const override;
    bool inTransaction() const override;
    bool readOnly() const override;
    QString path() const override;
    void close() override;
    Dialect dialect() const override { return Dialect::Postgres; }
    // COPY FROM STDIN: the rows go in one stream, not one round trip each.
    std::unique_ptr<RowWriter> writeRows(const QString& table, const QStringList& columns) override;
    void beginBatch() override;
    void endBatch() override;

    QString schema() const; // the company schema, unquoted
    // Forgets what was read of the server's catalog (after definitions change).
    void clearCatalogCache();
    // Whether a connection to the schema (this one or another) announced a
    // change of definitions since the last call, or the connection was made
    // again; reads only what the server already sent.
    bool definitionsChanged();
    // After a commit that failed with dberr::CommitUnknown (the number its
    // error carries): whether the server stored it, asked on a new
    // connection when it answers again; nothing while it cannot tell.
    std::optional<bool> unknownCommitOutcome(UnknownCommit commit);

private:
    PgConnection() = default;
    std::shared_ptr<PgSession> m_s;
};

// The text of a statement as the server takes it: markers ?, ?NNN and :name
// as $1.., the qualifier main (bare or quoted) as the schema. names gets the
// marker of each number ("?3", ":codigo"; empty for a plain "?").
// The application name a connection to a schema shows on the server, so
// that another terminal can tell the schema is in use.
QString pgApplicationName(const QString& schema);
// The channel the changes of a schema's definitions are announced on.
QString pgDefinitionsChannel(const QString& schema);

QString pgStatementText(const QString& sql, const QString& schema, std::vector<QByteArray>* names = nullptr);

} // namespace vq::db
