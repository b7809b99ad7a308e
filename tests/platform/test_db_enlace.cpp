// Connections to the test server through a network link that breaks and is
// mended (tests/support/enlacecortable.h): what the program hears of one
// outage, whatever the number of its connections.

#include "platform/db/database.h"
#include "platform/db/dberrors.h"
#include "platform/db/server.h"
#include "platform/db/values.h"
#include "tests/support/enlacecortable.h"
#include "tests/support/expectations.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

using namespace vq;
using namespace vq::db;

namespace {

int64_t filas(Database& db) { return toLong(db.openRecordset("SELECT Count(*) FROM T", RecordsetType::Snapshot)->value(0)); }

} // namespace

// Two connections to one file on the server. The one in use when the link
// breaks tells the loss, and its return once it is mended; the one that
// stood idle through the outage is made again before its next statement,
// which goes through without a second loss to tell.
TEST(EnlaceRoto, AConnectionIdleThroughAnOutageIsMadeAgainBeforeItsNextStatement)
{
    vq::test::ServidorTrasEnlace servidor;
    if (!servidor.hay_servidor())
        GTEST_SKIP() << "sin servidor de pruebas (VQ_TEST_PG)";
    vq::test::TestEnvironment env;
    const QString file = env.path(QStringLiteral("01.MDB"));
    auto enUso = Database::open(file, { .create = true });
    enUso->execute("CREATE TABLE T (N LONG)");
    enUso->execute("INSERT INTO T (N) VALUES (1)");
    auto quieta = Database::open(file);
    ASSERT_EQ(filas(*quieta), 1);
    std::vector<ServerEvent> eventos;
    setServerEventListener([&eventos](ServerEvent e) { eventos.push_back(e); });

    servidor.enlace().corta();
    EXPECT_VQERROR(filas(*enUso), dberr::NetworkError);
    EXPECT_VQERROR(filas(*enUso), dberr::NetworkError);
    servidor.enlace().repara();
    EXPECT_EQ(filas(*enUso), 1);
    EXPECT_EQ(filas(*quieta), 1);
    quieta->execute("INSERT INTO T (N) VALUES (2)");
    EXPECT_EQ(filas(*enUso), 2);
    EXPECT_EQ(eventos, (std::vector<ServerEvent> { ServerEvent::Lost, ServerEvent::Back }));
    setServerEventListener({});
}
