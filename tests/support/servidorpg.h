#pragma once
// The test PostgreSQL server (scripts/pg-test-server.sh start exports
// VQ_TEST_PG), for tests that run on both engines. A ServidorPruebas puts
// the company files on that server for as long as it lives, under file
// names whose schemas are new to the server, and drops those schemas when
// it ends.

#include "platform/db/pgengine.h"
#include "platform/db/server.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>
#include <optional>

namespace vq::test {

// A run of the suites on the server (VQ_TEST_EN_SERVIDOR, testmain.cpp):
// the database of the running test, which the children a test starts
// inherit and work on, and the run's template database every test's
// database is cloned from.
inline constexpr const char* kBaseServidor = "VQ_TEST_EN_SERVIDOR_BASE";
inline constexpr const char* kPlantillaServidor = "VQ_TEST_EN_SERVIDOR_PLANTILLA";

// The server of VQ_TEST_PG, or nothing when the variable is not set.
inline std::optional<db::ServerSettings> servidorPg()
{
    const QString info = qEnvironmentVariable("VQ_TEST_PG");
    if (info.trimmed().isEmpty())
        return std::nullopt;
    db::ServerSettings s;
    static const QRegularExpression pair(QStringLiteral("(\\w+)\\s*=\\s*('(?:[^'\\\\]|\\\\.)*'|\\S+)"));
    for (auto it = pair.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        QString v = m.captured(2);
        if (v.startsWith(u'\''))
            v = v.mid(1, v.size() - 2).replace(QLatin1String("\\'"), QLatin1String("'"));
        const QString k = m.captured(1);
        if (k == u"host")
            s.host = v;
        else if (k == u"port")
            s.port = v.toInt();
        else if (k == u"dbname")
            s.database = v;
        else if (k == u"user")
            s.user = v;
        else if (k == u"password")
            s.password = v;
    }
    return s;
}

class ServidorPruebas {
public:
    explicit ServidorPruebas(const db::ServerSettings& s)
        : m_settings(s)
    {
        db::setServer(s);
    }
    ~ServidorPruebas()
    {
        db::setServer({});
        try {
            auto c = db::PgConnection::open(m_settings.conninfo(), QStringLiteral("public"), QString(), {});
            for (const QString& schema : m_schemas)
                c->exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(db::Connection::quote(schema)));
        } catch (...) {
        }
    }
    ServidorPruebas(const ServidorPruebas&) = delete;
    ServidorPruebas& operator=(const ServidorPruebas&) = delete;

    // A company file name (in folder) no test has used on the server: its
    // schema is new, and dropped at the end.
    QString fichero(const QString& folder)
    {
        static int n = 0;
        const QString base = QStringLiteral("t%1_%2").arg(QCoreApplication::applicationPid()).arg(++n);
        const QString schema = db::schemaForFile(base + QStringLiteral(".MDB"));
        m_schemas << schema;
        auto c = db::PgConnection::open(m_settings.conninfo(), QStringLiteral("public"), QString(), {});
        c->exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(db::Connection::quote(schema)));
        return folder + QLatin1Char('/') + base + QStringLiteral(".MDB");
    }
    const db::ServerSettings& settings() const { return m_settings; }

private:
    db::ServerSettings m_settings;
    QStringList m_schemas;
};

} // namespace vq::test
