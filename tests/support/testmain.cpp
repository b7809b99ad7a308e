// Runs the tests of one executable inside a QApplication (offscreen). Every
// test starts and ends with the program context reset, so no test sees what
// an earlier one left in the global state, the registries or the hooks.
//
// With VQ_TEST_EN_SERVIDOR set (and VQ_TEST_PG, see servidorpg.h) every
// company file of the run lives on the test server instead, in a database
// of the run's own whose schemas are dropped after each test: the suites
// run unchanged on the server.
#include "platform/context.h"
#include "platform/db/pgengine.h"
#include "platform/db/server.h"
#include "tests/support/servidorpg.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {
class ReiniciaContexto : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { vq::context().reset(); }
    void OnTestEnd(const ::testing::TestInfo&) override { vq::context().reset(); }
};

class EnServidor : public ::testing::EmptyTestEventListener {
public:
    explicit EnServidor(const vq::db::ServerSettings& base)
        : m_base(base)
    {
        m_propio = base;
        m_propio.database = QStringLiteral("vqt_%1").arg(QCoreApplication::applicationPid());
        auto c = vq::db::PgConnection::open(base.conninfo(), QStringLiteral("public"), QString(), {});
        c->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_propio.database));
        c->exec(QStringLiteral("CREATE DATABASE %1").arg(m_propio.database));
    }
    ~EnServidor() override
    {
        vq::db::setServer({});
        try {
            auto c = vq::db::PgConnection::open(m_base.conninfo(), QStringLiteral("public"), QString(), {});
            c->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_propio.database));
        } catch (...) {
        }
    }
    void OnTestStart(const ::testing::TestInfo&) override { vq::db::setServer(m_propio); }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        try {
            auto c = vq::db::PgConnection::open(m_propio.conninfo(), QStringLiteral("public"), QString(), {});
            c->exec(QStringLiteral(
                "DO $$ DECLARE s name; BEGIN FOR s IN SELECT nspname FROM pg_namespace WHERE nspname NOT IN "
                "('public', 'vqjet', 'information_schema') AND nspname NOT LIKE 'pg\\_%' LOOP EXECUTE "
                "format('DROP SCHEMA %I CASCADE', s); END LOOP; END $$"));
        } catch (...) {
        }
        vq::db::setServer(m_propio);
    }

private:
    vq::db::ServerSettings m_base;
    vq::db::ServerSettings m_propio;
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
        if (const auto s = vq::test::servidorPg()) {
            servidor = std::make_unique<EnServidor>(*s);
            ::testing::UnitTest::GetInstance()->listeners().Append(servidor.get());
        }
    }
    const int rc = RUN_ALL_TESTS();
    if (servidor)
        ::testing::UnitTest::GetInstance()->listeners().Release(servidor.get());
    vq::context().reset();
    return rc;
}
