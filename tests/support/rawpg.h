#pragma once
// A PostgreSQL schema of its own for one test, reached through libpq alone:
// the server of VQ_TEST_PG (scripts/pg-test-server.sh), the Jet library
// installed in vqjet, a fresh schema first in the search path, dropped at
// the end. Tests skip when VQ_TEST_PG is not set.

#include "platform/db/jetsql.h"

#include <QString>
#include <QtGlobal>
#include <QStringList>

struct pg_conn;

namespace vq::test {

class RawPgSchema {
public:
    RawPgSchema();
    ~RawPgSchema();
    RawPgSchema(const RawPgSchema&) = delete;
    RawPgSchema& operator=(const RawPgSchema&) = delete;

    // Whether VQ_TEST_PG names a server; ready() false with the reason when
    // it cannot be used.
    static bool configured() { return !qEnvironmentVariableIsEmpty("VQ_TEST_PG"); }
    bool ready() const { return m_conn && m_error.isEmpty(); }
    const QString& error() const { return m_error; }
    const QString& schema() const { return m_schema; }

    // A further schema of the same life, for another company file; its name
    // is a valid file base name ("<name>.MDB" maps back to it).
    QString extraSchema();

    // Runs SQL as it stands; false with the server's message on failure.
    bool exec(const QString& sql, QString* error = nullptr);
    // The rows of SQL as it stands, each row's columns joined by '|', Null as
    // "<null>", floating-point numbers written as SQLite writes a REAL
    // ("2.0", "1.2"); columns named __vq_rowid are left out.
    QStringList rows(const QString& sql, QString* error = nullptr);

    // The fields of a table of this schema (or of another one), in order,
    // without the hidden row identity column.
    QStringList fields(const QString& schema, const QString& table);
    const vq::db::ColumnResolver& resolver() const { return m_resolver; }

private:
    pg_conn* m_conn = nullptr;
    QString m_error;
    QString m_schema;
    QStringList m_extra;
    vq::db::ColumnResolver m_resolver;
};

// SQLite's text of a REAL value.
QString sqliteRealText(double d);

} // namespace vq::test
