#pragma once
// The SQLite implementation of the storage engine.

#include "platform/db/engine.h"

struct sqlite3;

namespace vq::db {

struct SqliteOpenOptions {
    bool readOnly = false;
    bool create = false;
    bool exclusive = false;
    int busyTimeoutMs = 5000;
};

class SqliteConnection final : public Connection {
public:
    // Opens (or creates) the file, registers the Jet functions and collation,
    // sets WAL journaling and the busy timeout. Throws VqError.
    static std::unique_ptr<SqliteConnection> open(const QString& path, const SqliteOpenOptions& options);
    ~SqliteConnection() override;

    std::unique_ptr<Statement> prepare(const QString& sql, bool persistent) override;
    void exec(const QString& sql) override;
    int64_t changes() const override;
    int64_t totalChanges() const override;
    // How many statements that may write to the file (any SQLite does not
    // call read-only but a BEGIN, which only takes the locks) this connection
    // has run, through its statements and exec(): grows with every write run
    // here, committed, rolled back or still pending.
    int64_t writesRun() const { return *m_writes; }
    int64_t lastInsertId() const override;
    bool inTransaction() const override;
    bool readOnly() const override { return m_readOnly; }
    QString path() const override { return m_path; }
    void close() override;

    // What is run straight on the handle is not in writesRun.
    sqlite3* handle() const { return m_db; }

private:
    SqliteConnection() = default;
    sqlite3* m_db = nullptr;
    // Shared with the statements, which may outlive the connection.
    std::shared_ptr<int64_t> m_writes = std::make_shared<int64_t>(0);
    QString m_path;
    bool m_readOnly = false;
};

// Turns an SQLite result code and message into the VqError the program shows.
[[noreturn]] void throwSqliteError(
    sqlite3* db, int rc, const QString& context = QString(), const QString& message = QString());

// The error of one of the layer's own checks, raised by the file as
// "vq<US>number<US>table<US>field" (text size, required, zero length,
// append-only tables), with the text the program shows.
[[noreturn]] void throwLayerCheckError(const QString& message);

} // namespace vq::db
