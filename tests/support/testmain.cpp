// Runs the tests of one executable inside a QApplication (offscreen). Every
// test starts and ends with the program context reset, so no test sees what
// an earlier one left in the global state, the registries or the hooks.
//
// With VQ_TEST_EN_SERVIDOR set (and VQ_TEST_PG, see servidorpg.h) every
// company file of the run lives on the test server instead, in a database
// of the test's own dropped after it: the suites run unchanged on the
// server.
#include "platform/context.h"
#include "platform/db/pgengine.h"
#include "platform/db/server.h"
#include "tests/support/servidorpg.h"

#include <QtGlobal>

#include <QApplication>
#include <cstdio>
#include <gtest/gtest.h>

namespace {
class ReiniciaContexto : public ::testing::EmptyTestEventListener {
    // The shard of this run is chosen by now; a child a test starts runs
    // the tests its filter names, whichever shard its parent is.
    void OnTestProgramStart(const ::testing::UnitTest&) override
    {
        qunsetenv("GTEST_TOTAL_SHARDS");
        qunsetenv("GTEST_SHARD_INDEX");
    }
    void OnTestStart(const ::testing::TestInfo&) override { vq::context().reset(); }
    void OnTestEnd(const ::testing::TestInfo&) override { vq::context().reset(); }
};

class EnServidor : public ::testing::EmptyTestEventListener {
public:
    // Each test gets a database of its own, cloned from the run's template
    // database (where the company-folder fixture leaves ready copies of the
    // files it puts on the server). A child started by a test (a second
    // terminal, a write killed half way) works on its parent's database,
    // named in the environment it inherits, and leaves it as it is.
    explicit EnServidor(const vq::db::ServerSettings& base)
        : m_base(base)
        , m_hijo(!qEnvironmentVariableIsEmpty(vq::test::kBaseServidor))
    {
        if (m_hijo) {
            m_propio = base;
            m_propio.database = qEnvironmentVariable(vq::test::kBaseServidor);
            qunsetenv(vq::test::kPlantillaServidor);
            return;
        }
        m_raiz = QStringLiteral("vqt_%1").arg(QCoreApplication::applicationPid());
        ejecuta(QStringLiteral("DROP DATABASE IF EXISTS %1_plantilla WITH (FORCE)").arg(m_raiz));
        ejecuta(QStringLiteral("CREATE DATABASE %1_plantilla").arg(m_raiz));
        qputenv(vq::test::kPlantillaServidor, (m_raiz + QStringLiteral("_plantilla")).toUtf8());
    }
    ~EnServidor() override
    {
        vq::db::setServer({});
        if (m_hijo)
            return;
        borra_la_de_la_prueba();
        borra(m_raiz + QStringLiteral("_plantilla"));
    }
    void OnTestStart(const ::testing::TestInfo&) override
    {
        if (!m_hijo) {
            borra_la_de_la_prueba();
            m_propio = m_base;
            m_propio.database = QStringLiteral("%1_%2").arg(m_raiz).arg(++m_pruebas);
            const QString crea = QStringLiteral("CREATE DATABASE %1 TEMPLATE %2_plantilla STRATEGY FILE_COPY").arg(m_propio.database, m_raiz);
            try {
                ejecuta(crea);
            } catch (...) {
                // A connection to the template left open by the fixture,
                // ended and waited for (its session goes a moment later).
                ejecuta(QStringLiteral("SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE datname = '%1_plantilla'")
                            .arg(m_raiz));
                ejecuta(crea);
            }
            qputenv(vq::test::kBaseServidor, m_propio.database.toUtf8());
        }
        vq::db::setServer(m_propio);
    }
    // The test's database goes when the next test starts or the run ends,
    // once the program context holding its connections is reset.
    void OnTestEnd(const ::testing::TestInfo&) override { vq::db::setServer(m_propio); }

private:
    void ejecuta(const QString& sql)
    {
        auto c = vq::db::PgConnection::open(m_base.conninfo(), QStringLiteral("public"), QString(), {});
        c->exec(sql);
    }
    void borra(const QString& base)
    {
        try {
            ejecuta(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(base));
        } catch (...) {
        }
    }
    void borra_la_de_la_prueba()
    {
        if (m_pruebas > 0)
            borra(m_propio.database);
    }

    vq::db::ServerSettings m_base;
    vq::db::ServerSettings m_propio;
    QString m_raiz;
    int m_pruebas = 0;
    bool m_hijo;
};
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ReiniciaContexto);
    std::unique_ptr<EnServidor> servidor;
    if (!qEnvironmentVariableIsEmpty("VQ_TEST_EN_SERVIDOR")) {
        const auto s = vq::test::servidorPg();
        if (!s) {
            // The run on the server without a server: skipped (CTest reads 77 so).
            fprintf(stderr, "VQ_TEST_EN_SERVIDOR without VQ_TEST_PG: no test server, nothing run\n");
            return 77;
        }
        servidor = std::make_unique<EnServidor>(*s);
        ::testing::UnitTest::GetInstance()->listeners().Append(servidor.get());
    }
    const int rc = RUN_ALL_TESTS();
    if (servidor)
        ::testing::UnitTest::GetInstance()->listeners().Release(servidor.get());
    vq::context().reset();
    return rc;
}
