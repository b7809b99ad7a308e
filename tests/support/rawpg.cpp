/*
 * Runs SQL through plain libpq in a randomly named schema and turns the results into text in
 * SQLite's style. The constructor opens the one connection that later calls use, so the search
 * path it sets holds for them too; it stops at the first failing step with m_error filled. exec()
 * and rows() share one success test and one error text, and fields() is a query handed to rows().
 * The destructor drops the schemas that were made, then closes the connection.
 */
#include "tests/support/rawpg.h"

#include "platform/db/pgjet.h"

#include <QRandomGenerator>
#include <libpq-fe.h>

namespace vq::test {

namespace {

    QString resultError(PGresult* r, PGconn* c)
    {
        // libpq returns a null result when it could get none at all, and then the connection holds
        // the message. The text is never empty, because the constructor tells a failed query by a
        // non-empty error string.
        QString m = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(c)).trimmed();
        return m.isEmpty() ? QStringLiteral("error") : m;
    }

    bool okStatus(PGresult* r)
    {
        // A null result reads as PGRES_FATAL_ERROR, so it counts as a failure.
        const ExecStatusType s = PQresultStatus(r);
        return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    }

} // namespace

QString sqliteRealText(double d)
{
    // Fifteen significant digits: 2 becomes "2" and gains ".0", while 1.2 and 1e+20 already read
    // as reals.
    QString s = QString::number(d, 'g', 15);
    if (!s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e')) && !s.contains(QLatin1String("inf"))
        && !s.contains(QLatin1String("nan")))
        s += QStringLiteral(".0");
    return s;
}

RawPgSchema::RawPgSchema()
{
    const QByteArray conninfo = qgetenv("VQ_TEST_PG");
    if (conninfo.isEmpty()) {
        m_error = QStringLiteral("VQ_TEST_PG no está definida: no hay servidor PostgreSQL de pruebas");
        return;
    }
    m_conn = PQconnectdb(conninfo.constData());
    if (PQstatus(m_conn) != CONNECTION_OK) {
        m_error = QString::fromUtf8(PQerrorMessage(m_conn));
        return;
    }
    PQsetClientEncoding(m_conn, "UTF8");
    PQsetNoticeProcessor(m_conn, [](void*, const char*) {}, nullptr);
    // The library once per database, again when its version grows.
    QString err;
    // On a new database vqjet.version does not exist, so the query fails and err sends control to
    // the install; an empty table counts as version 0.
    const QStringList v = rows(QStringLiteral("SELECT coalesce(max(version), 0) FROM vqjet.version"), &err);
    if (!err.isEmpty() || v.value(0).toInt() < vq::db::kPgJetLibraryVersion) {
        // Sent as one transaction: when a statement fails, the rest of the string is not run and
        // no half-installed library remains.
        if (!exec(QStringLiteral("BEGIN;\n") + vq::db::pgJetLibrarySql() + QStringLiteral("COMMIT;"), &err)) {
            m_error = QStringLiteral("No se pudo instalar vqjet: ") + err;
            return;
        }
    }
    m_schema = QStringLiteral("vqt_%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
    if (!exec(QStringLiteral("CREATE SCHEMA %1; SET search_path TO %1, vqjet").arg(m_schema), &err))
        m_error = err;
    // The lambda holds this, so the resolver must not be used once the object is gone.
    m_resolver = [this](const QString& schema, const QString& table) { return fields(schema, table); };
}

RawPgSchema::~RawPgSchema()
{
    if (m_conn && PQstatus(m_conn) == CONNECTION_OK) {
        for (const QString& s : m_extra)
            exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(s));
        if (!m_schema.isEmpty())
            exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(m_schema));
    }
    if (m_conn)
        PQfinish(m_conn);
}

QString RawPgSchema::extraSchema()
{
    const QString s = m_schema + QStringLiteral("_%1").arg(m_extra.size() + 1);
    if (exec(QStringLiteral("CREATE SCHEMA %1").arg(s)))
        m_extra << s;
    return s;
}

bool RawPgSchema::exec(const QString& sql, QString* error)
{
    PGresult* r = PQexec(m_conn, sql.toUtf8().constData());
    const bool ok = okStatus(r);
    if (!ok && error)
        *error = resultError(r, m_conn);
    PQclear(r);
    return ok;
}

QStringList RawPgSchema::rows(const QString& sql, QString* error)
{
    QStringList out;
    PGresult* r = PQexec(m_conn, sql.toUtf8().constData());
    if (!okStatus(r)) {
        if (error)
            *error = resultError(r, m_conn);
        PQclear(r);
        return out;
    }
    const int cols = PQnfields(r);
    for (int row = 0; row < PQntuples(r); ++row) {
        QStringList cells;
        for (int c = 0; c < cols; ++c) {
            if (qstrcmp(PQfname(r, c), "__vq_rowid") == 0)
                continue;
            // PQgetvalue gives an empty string for Null, so Null has to be asked for first.
            if (PQgetisnull(r, row, c)) {
                cells << QStringLiteral("<null>");
                continue;
            }
            const QString text = QString::fromUtf8(PQgetvalue(r, row, c), PQgetlength(r, row, c));
            const Oid type = PQftype(r, c);
            if (type == 700 || type == 701 || type == 1700) // float4, float8, numeric
                cells << sqliteRealText(text.toDouble());
            else if (type == 16) // a boolean where the translator should have left -1/0
                cells << (text == QLatin1String("t") ? QStringLiteral("<true>") : QStringLiteral("<false>"));
            else
                cells << text;
        }
        out << cells.join(QLatin1Char('|'));
    }
    PQclear(r);
    return out;
}

QStringList RawPgSchema::fields(const QString& schema, const QString& table)
{
    const QString s = schema.isEmpty() ? m_schema : schema;
    QString t = table;
    // Doubled quotes keep a name such as D'Or inside its SQL literal.
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return rows(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = '%1' AND "
                               "lower(table_name) = lower('%2') AND column_name <> '__vq_rowid' ORDER BY "
                               "ordinal_position")
                    .arg(s, t));
}

} // namespace vq::test
