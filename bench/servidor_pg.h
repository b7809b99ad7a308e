#pragma once
// The loopback test server (VQ_TEST_PG, from scripts/pg-test-server.sh) for
// the benchmarks that measure the database layer on the server as well as
// on the files.

#include "platform/db/server.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QString>
#include <cstdio>
#include <libpq-fe.h>

namespace vq::bench {

// The connection settings a libpq connection string names.
inline db::ServerSettings ajustes_servidor(const QString& conninfo)
{
    db::ServerSettings s;
    static const QRegularExpression pair(QStringLiteral("(\\w+)=('[^']*'|\\S+)"));
    for (auto it = pair.globalMatch(conninfo); it.hasNext();) {
        const auto m = it.next();
        QString v = m.captured(2).remove(u'\'');
        if (m.captured(1) == u"host")
            s.host = v;
        else if (m.captured(1) == u"port")
            s.port = v.toInt();
        else if (m.captured(1) == u"dbname")
            s.database = v;
        else if (m.captured(1) == u"user")
            s.user = v;
        else if (m.captured(1) == u"password")
            s.password = v;
    }
    return s;
}

// Runs SQL on a raw connection; false (and the server's message on stderr)
// when it fails.
inline bool ejecuta_pg(PGconn* c, const QString& sql)
{
    PGresult* r = PQexec(c, sql.toUtf8().constData());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!ok)
        std::fprintf(stderr, "%s: %s", qPrintable(sql), PQerrorMessage(c));
    PQclear(r);
    return ok;
}

// A database of the benchmark's own on the test server, with the program's
// company files pointed at it while this lives; dropped at the end. Nothing
// is made when VQ_TEST_PG is not set (activa() false).
class BaseServidor {
public:
    BaseServidor()
    {
        m_admin = qEnvironmentVariable("VQ_TEST_PG");
        if (m_admin.trimmed().isEmpty())
            return;
        m_nombre = QStringLiteral("vqbench_%1").arg(QCoreApplication::applicationPid());
        PGconn* c = PQconnectdb(m_admin.toUtf8().constData());
        PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
        const bool ok = PQstatus(c) == CONNECTION_OK && ejecuta_pg(c, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_nombre))
            && ejecuta_pg(c, QStringLiteral("CREATE DATABASE %1").arg(m_nombre));
        if (!ok)
            std::fprintf(stderr, "servidor: %s", PQerrorMessage(c));
        PQfinish(c);
        if (!ok)
            return;
        m_ajustes = ajustes_servidor(m_admin);
        m_ajustes.database = m_nombre;
        db::setServer(m_ajustes);
        m_activa = true;
    }
    ~BaseServidor()
    {
        if (!m_activa)
            return;
        db::setServer({});
        PGconn* c = PQconnectdb(m_admin.toUtf8().constData());
        ejecuta_pg(c, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_nombre));
        PQfinish(c);
    }
    BaseServidor(const BaseServidor&) = delete;
    BaseServidor& operator=(const BaseServidor&) = delete;

    bool activa() const { return m_activa; }
    // A raw connection to the benchmark's database (PQfinish it).
    PGconn* conecta() const { return PQconnectdb(m_ajustes.conninfo().toUtf8().constData()); }

private:
    QString m_admin;
    QString m_nombre;
    db::ServerSettings m_ajustes;
    bool m_activa = false;
};

} // namespace vq::bench
