#pragma once
// A database of its own on the test server (VQ_TEST_PG, started by
// scripts/pg-test-server.sh), made for one test and dropped after it, with
// the program pointed at it; tests skip without a server.

#include "platform/db/database.h"
#include "platform/db/server.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <libpq-fe.h>

namespace vq::test {

class PgTestDatabase {
public:
    // False (and nothing made) when no test server is configured.
    bool make()
    {
        const QString base = qEnvironmentVariable("VQ_TEST_PG");
        if (base.isEmpty())
            return false;
        static QAtomicInt counter;
        m_name = QStringLiteral("vqt_%1_%2").arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
        m_admin = base;
        exec(base, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_name));
        exec(base, QStringLiteral("CREATE DATABASE %1").arg(m_name));
        db::ServerSettings s;
        for (const QString& kv : base.split(u' ', Qt::SkipEmptyParts)) {
            const QString k = kv.section(u'=', 0, 0), v = kv.section(u'=', 1);
            if (k == u"host")
                s.host = v;
            else if (k == u"port")
                s.port = v.toInt();
            else if (k == u"user")
                s.user = v;
        }
        s.database = m_name;
        m_settings = s;
        db::setServer(s);
        return true;
    }
    ~PgTestDatabase()
    {
        db::setServer({});
        if (!m_name.isEmpty())
            exec(m_admin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
    }

    const db::ServerSettings& settings() const { return m_settings; }
    // Whether this build opens databases on the server (a database opened
    // now lands there, not in a file).
    bool engineBuilt() const
    {
        const QString probe = QDir::temp().filePath(QStringLiteral("sonda_%1.MDB").arg(QCoreApplication::applicationPid()));
        bool onServer = false;
        try {
            auto db = db::Database::open(probe, { .create = true });
            onServer = db->connection().dialect() == db::Dialect::Postgres;
        } catch (...) {
        }
        QFile::remove(probe);
        sql(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(db::schemaForFile(probe)));
        return onServer;
    }
    // Runs SQL on the test's database; the first value of the first row.
    QString sql(const QString& statement) const { return exec(m_settings.conninfo(), statement); }

    // Runs SQL on another connection; the first value of the first row.
    static QString exec(const QString& conninfo, const QString& statement)
    {
        PGconn* c = PQconnectdb(conninfo.toUtf8().constData());
        QString out;
        if (PQstatus(c) == CONNECTION_OK) {
            PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
            PGresult* r = PQexec(c, statement.toUtf8().constData());
            if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0)
                out = QString::fromUtf8(PQgetvalue(r, 0, 0));
            else if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
                out = QStringLiteral("ERROR: ") + QString::fromUtf8(PQresultErrorMessage(r));
            PQclear(r);
        } else {
            out = QStringLiteral("ERROR: ") + QString::fromUtf8(PQerrorMessage(c));
        }
        PQfinish(c);
        return out;
    }

private:
    QString m_admin;
    QString m_name;
    db::ServerSettings m_settings;
};

// A connection kept open, as a terminal keeps one.
class PgTestConnection {
public:
    explicit PgTestConnection(const QString& conninfo)
        : m_conn(PQconnectdb(conninfo.toUtf8().constData()))
    {
    }
    ~PgTestConnection() { PQfinish(m_conn); }
    bool ok() const { return PQstatus(m_conn) == CONNECTION_OK; }
    bool run(const QString& statement)
    {
        PGresult* r = PQexec(m_conn, statement.toUtf8().constData());
        const bool good = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        PQclear(r);
        return good;
    }

private:
    PGconn* m_conn;
};

// A fixture's first base for tests run on both engines: with the parameter
// true the company files the fixture then makes live in a database of the
// test's own on the test server (the test skips without one).
class MotorDeLaPrueba : public ::testing::WithParamInterface<bool> {
public:
    // The name of each instance: "Fichero", "Servidor".
    static std::string nombre_motor(const ::testing::TestParamInfo<bool>& i) { return i.param ? "Servidor" : "Fichero"; }

protected:
    MotorDeLaPrueba()
    {
        if (GetParam())
            m_hay_servidor = m_servidor.make();
    }
    bool falta_servidor() const { return GetParam() && !m_hay_servidor; }

private:
    PgTestDatabase m_servidor;
    bool m_hay_servidor = false;
};

} // namespace vq::test
