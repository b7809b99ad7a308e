// Connections to the test server through a network link that breaks and is
// mended (tests/support/enlacecortable.h): what the program hears of one
// outage, whatever the number of its connections.

#include "platform/db/database.h"
#include "platform/db/dberrors.h"
#include "platform/db/pgengine.h"
#include "platform/db/server.h"
#include "platform/db/storage.h"
#include "platform/db/values.h"
#include "tests/support/enlacecortable.h"
#include "tests/support/expectations.h"
#include "tests/support/testenv.h"

#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <memory>
#include <mutex>
#include <poll.h>
#include <thread>
#include <utility>

using namespace vq;
using namespace vq::db;

namespace {

int64_t filas(Database& db) { return toLong(db.openRecordset("SELECT Count(*) FROM T", RecordsetType::Snapshot)->value(0)); }

// A new file of the test's on the server, holding the empty table T.
std::unique_ptr<Database> abre_con_tabla(vq::test::TestEnvironment& env)
{
    auto db = Database::open(env.path(QStringLiteral("01.MDB")), { .create = true });
    db->execute("CREATE TABLE T (N LONG)");
    return db;
}

// A wait that would never end fails the test instead of hanging the suite:
// after its time the link is cut, which ends every wait on it.
class Vigia {
public:
    Vigia(vq::test::EnlaceCortable& enlace, int segundos)
        : m_hilo([this, &enlace, segundos] {
            std::unique_lock<std::mutex> l(m_mutex);
            if (!m_cv.wait_for(l, std::chrono::seconds(segundos), [this] { return m_fin; })) {
                m_disparado = true;
                enlace.corta();
            }
        })
    {
    }
    ~Vigia() { termina(); }
    // Whether the wait had to be ended.
    bool termina()
    {
        {
            std::lock_guard<std::mutex> l(m_mutex);
            m_fin = true;
        }
        m_cv.notify_all();
        if (m_hilo.joinable())
            m_hilo.join();
        return m_disparado;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_fin = false;
    bool m_disparado = false;
    std::thread m_hilo;
};

// The server of the test with links found dead in seconds, not a minute.
void enlaceDeSegundos(int segundos = 2)
{
    ServerSettings s = server();
    s.deadLinkSeconds = segundos;
    s.connectSeconds = 2;
    setServer(s);
}

// Whether another terminal, on a link of its own, can change the row now.
bool otroTerminalCambia(vq::test::ServidorTrasEnlace& servidor, const QString& schema)
{
    return vq::test::PgTestDatabase::exec(servidor.base_servidor().settings().conninfo(),
               QStringLiteral("SET lock_timeout = '3s'; UPDATE %1.\"T\" SET \"N\" = 3; SELECT 'hecho'").arg(schema))
        == u"hecho";
}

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
    setServerEventListener([&eventos](ServerEvent e, uint64_t) { eventos.push_back(e); });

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

// A link cut while the program is still sending a long request ends that
// request, and only that: the relay's far end shut under a send it is about
// to make is the end of the relay, never a signal that ends the program.
TEST(EnlaceRoto, ACutInTheMiddleOfALongRequestEndsOnlyThatRequest)
{
    vq::test::ServidorTrasEnlace servidor;
    if (!servidor.hay_servidor())
        GTEST_SKIP() << "sin servidor de pruebas (VQ_TEST_PG)";
    const QByteArray texto(32 << 20, 'x');
    const char* valores[] = { texto.constData() };
    for (int vez = 0; vez < 20; ++vez) {
        PGconn* c = PQconnectdb(server().conninfo().toUtf8().constData());
        ASSERT_EQ(PQstatus(c), CONNECTION_OK);
        std::thread corte([&servidor, vez] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2 + 3 * vez));
            servidor.enlace().corta();
        });
        // Sent, or given up when the cut ends it; the answer is not waited
        // for (a cut link tells nothing to one who only listens).
        PQsetnonblocking(c, 1);
        int pendiente = PQsendQueryParams(c, "SELECT length($1)", 1, nullptr, valores, nullptr, nullptr, 0) == 1 ? 1 : -1;
        const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (pendiente == 1 && std::chrono::steady_clock::now() < fin) {
            pollfd p { PQsocket(c), POLLOUT, 0 };
            ::poll(&p, 1, 100);
            pendiente = PQflush(c);
        }
        EXPECT_NE(pendiente, 1) << "el envio no acababa";
        corte.join();
        PQfinish(c);
        servidor.enlace().repara();
    }
    PGconn* c = PQconnectdb(server().conninfo().toUtf8().constData());
    EXPECT_EQ(PQstatus(c), CONNECTION_OK);
    PQfinish(c);
}

// Two saves of unknown end on one connection, several saves between them:
// each is answered by its own commit, asked in either order, whichever of
// them the server stored. The watch off the program's thread learns the
// second one with no statement on the connection, and each outcome is told
// once, with its commit.
TEST(EnlaceRoto, EachCommitOfUnknownEndIsAnsweredByItsOwnOutcome)
{
    using Commit = vq::test::EnlaceCortable::Commit;
    struct Caso {
        const char* nombre;
        bool primeroGuardado;
        bool preguntaPrimeroElPrimero;
    };
    const Caso casos[] = {
        { "el primero guardado, preguntado primero", true, true },
        { "el primero guardado, preguntado después", true, false },
        { "el segundo guardado, preguntado primero", false, true },
        { "el segundo guardado, preguntado después", false, false },
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        vq::test::ServidorTrasEnlace servidor;
        if (!servidor.hay_servidor())
            GTEST_SKIP() << "sin servidor de pruebas (VQ_TEST_PG)";
        vq::test::TestEnvironment env;
        auto db = abre_con_tabla(env);
        std::vector<std::pair<ServerEvent, UnknownCommit>> eventos;
        setServerEventListener([&eventos](ServerEvent e, uint64_t c) {
            if (e == ServerEvent::UnknownCommitStored || e == ServerEvent::UnknownCommitNotStored)
                eventos.emplace_back(e, c);
        });
        const auto guarda = [&](int n) {
            Transaction t(*db);
            db->execute(QStringLiteral("INSERT INTO T (N) VALUES (%1)").arg(n));
            t.commit();
        };
        const auto incierto = [&](Commit c, int n) -> UnknownCommit {
            servidor.enlace().arma(c);
            try {
                guarda(n);
                ADD_FAILURE() << "confirmado con el enlace roto";
            } catch (const VqError& e) {
                EXPECT_EQ(e.numero(), dberr::CommitUnknown);
                return unknownCommitOf(e);
            }
            return 0;
        };
        const UnknownCommit primero = incierto(caso.primeroGuardado ? Commit::Llega : Commit::SePierde, 100);
        servidor.enlace().repara();
        for (int n = 1; n <= 3; ++n)
            guarda(n);
        const UnknownCommit segundo = incierto(caso.primeroGuardado ? Commit::SePierde : Commit::Llega, 200);
        ASSERT_NE(primero, 0u);
        ASSERT_NE(segundo, 0u);
        ASSERT_NE(primero, segundo);
        EXPECT_EQ(db->unknownCommitOutcome(segundo), std::nullopt); // the link still down
        EXPECT_TRUE(unknownCommitsPending());
        servidor.enlace().repara();
        // The watch asks on its own connection, off this thread.
        std::thread(unknownCommitsSettler()).join();
        EXPECT_FALSE(unknownCommitsPending());
        tellSettledUnknownCommits();
        tellSettledUnknownCommits();
        const auto evento = [](bool guardado, UnknownCommit c) {
            return std::pair { guardado ? ServerEvent::UnknownCommitStored : ServerEvent::UnknownCommitNotStored, c };
        };
        EXPECT_EQ(
            eventos, (std::vector { evento(caso.primeroGuardado, primero), evento(!caso.primeroGuardado, segundo) }));
        const std::vector<std::pair<UnknownCommit, bool>> preguntas = caso.preguntaPrimeroElPrimero
            ? std::vector<std::pair<UnknownCommit, bool>> { { primero, caso.primeroGuardado },
                  { segundo, !caso.primeroGuardado } }
            : std::vector<std::pair<UnknownCommit, bool>> { { segundo, !caso.primeroGuardado },
                  { primero, caso.primeroGuardado } };
        for (const auto& [commit, guardado] : preguntas)
            EXPECT_EQ(db->unknownCommitOutcome(commit), std::optional<bool>(guardado));
        EXPECT_EQ(
            toLong(db->openRecordset("SELECT Count(*) FROM T WHERE N >= 100", RecordsetType::Snapshot)->value(0)), 1);
        EXPECT_EQ(eventos.size(), 2u); // told once each
        db.reset();
        setServerEventListener({});
    }
}

// A commit that went out and got no answer is of unknown end, whatever ran in
// its transaction before it (a part of it undone, a table made and given up,
// many statements), and is settled by its own commit once the server answers;
// a commit that never reached the server is no save either way.
TEST(EnlaceRoto, ACommitSentAndNotAnsweredIsOfUnknownEnd)
{
    using Commit = vq::test::EnlaceCortable::Commit;
    struct Caso {
        const char* nombre;
        std::function<void(Database&)> antes;
    };
    const Caso casos[] = {
        { "una sentencia", [](Database&) { } },
        { "una parte deshecha",
            [](Database& db) {
                Transaction parte(db);
                db.execute("INSERT INTO T (N) VALUES (7)");
                parte.rollback();
            } },
        { "una parte confirmada",
            [](Database& db) {
                Transaction parte(db);
                db.execute("INSERT INTO T (N) VALUES (8)");
                parte.commit();
            } },
        { "una tabla que no se pudo crear",
            [](Database& db) { EXPECT_ANY_THROW(db.execute("CREATE TABLE T (N LONG)")); } },
        { "muchas sentencias",
            [](Database& db) {
                for (int n = 0; n < 60; ++n)
                    db.execute(QStringLiteral("INSERT INTO T (N) VALUES (%1)").arg(1000 + n));
            } },
    };
    for (const Caso& caso : casos) {
        for (const Commit corte : { Commit::Llega, Commit::SePierde }) {
            SCOPED_TRACE(testing::Message() << caso.nombre << (corte == Commit::Llega ? ", llega" : ", se pierde"));
            vq::test::ServidorTrasEnlace servidor;
            if (!servidor.hay_servidor())
                GTEST_SKIP() << "sin servidor de pruebas (VQ_TEST_PG)";
            vq::test::TestEnvironment env;
            auto db = abre_con_tabla(env);
            UnknownCommit commit = 0;
            {
                Transaction t(*db);
                db->execute("INSERT INTO T (N) VALUES (1)");
                caso.antes(*db);
                servidor.enlace().arma(corte);
                try {
                    t.commit();
                    ADD_FAILURE() << "confirmado con el enlace roto";
                } catch (const VqError& e) {
                    EXPECT_EQ(e.numero(), dberr::CommitUnknown) << e.descripcion().toStdString();
                    commit = unknownCommitOf(e);
                }
            }
            ASSERT_EQ(servidor.enlace().cortes(), 1);
            servidor.enlace().repara();
            const bool guardado = corte == Commit::Llega;
            EXPECT_EQ(db->unknownCommitOutcome(commit), std::optional<bool>(guardado));
            EXPECT_EQ(toLong(db->openRecordset("SELECT Count(*) FROM T WHERE N = 1", RecordsetType::Snapshot)->value(0)),
                guardado ? 1 : 0);
        }
    }
}

// A link that stops carrying anything without closing (a relay that hangs
// while its system still acknowledges what it is sent) in the middle of a
// save: the terminal gives the request up as a lost connection within the
// bound of a dead link, and the server lets go of the session and its locks
// at once when only the open connection froze (the session, found idle, is
// ended), or, when the terminal cannot reach it either, once the session
// stood idle in its transaction twice that bound. The way back is the usual
// one.
TEST(EnlaceCongelado, ARequestTheLinkStopsAnsweringEndsAsALostConnection)
{
    using C = vq::test::EnlaceCortable::Congela;
    struct Caso {
        const char* nombre;
        C congela;
        bool commit;
        int error;
    };
    const Caso casos[] = {
        { "todo, una sentencia", C::Todo, false, dberr::NetworkError },
        { "todo, el commit", C::Todo, true, dberr::CommitUnknown },
        { "la conexion abierta, una sentencia", C::SoloAbiertas, false, dberr::NetworkError },
        // The commit never reached the server, which is told on the spot.
        { "la conexion abierta, el commit", C::SoloAbiertas, true, dberr::NetworkError },
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        vq::test::ServidorTrasEnlace servidor;
        if (!servidor.hay_servidor())
            GTEST_SKIP() << "sin servidor de pruebas (VQ_TEST_PG)";
        enlaceDeSegundos();
        vq::test::TestEnvironment env;
        const QString file = env.path(QStringLiteral("01.MDB"));
        auto db = Database::open(file, { .create = true });
        db->execute("CREATE TABLE T (N LONG)");
        db->execute("INSERT INTO T (N) VALUES (1)");
        std::vector<ServerEvent> eventos;
        setServerEventListener([&eventos](ServerEvent e, uint64_t) { eventos.push_back(e); });
        UnknownCommit commit = 0;

        db->beginTrans();
        db->execute("UPDATE T SET N = 2");
        servidor.enlace().congela(caso.congela);
        {
            Vigia vigia(servidor.enlace(), 30);
            if (caso.commit) {
                try {
                    db->commitTrans();
                    ADD_FAILURE() << "confirmado con el enlace helado";
                } catch (const VqError& e) {
                    EXPECT_EQ(e.numero(), caso.error);
                    commit = unknownCommitOf(e);
                }
            } else
                EXPECT_VQERROR(db->execute("UPDATE T SET N = 4"), caso.error);
            ASSERT_FALSE(vigia.termina()) << "la espera no acababa";
        }
        const QString schema = schemaForFile(file);
        // Behind a relay still frozen, the session idle in its transaction
        // is rolled back by the server itself once it stood idle twice the
        // bound, and its locks go with it.
        bool cambia = otroTerminalCambia(servidor, schema);
        for (int intento = 0; !cambia && caso.congela == C::Todo && intento < 3; ++intento)
            cambia = otroTerminalCambia(servidor, schema);
        EXPECT_TRUE(cambia);
        servidor.enlace().repara();
        if (!caso.commit)
            db->rollback();
        EXPECT_EQ(toLong(db->openRecordset("SELECT N FROM T", RecordsetType::Snapshot)->value(0)), 3);
        if (caso.commit && caso.error == dberr::CommitUnknown) {
            EXPECT_EQ(db->unknownCommitOutcome(commit), std::optional<bool>(false));
        }
        EXPECT_EQ(eventos.front(), ServerEvent::Lost);
        EXPECT_EQ(std::count(eventos.begin(), eventos.end(), ServerEvent::Lost), 1);
        EXPECT_NE(std::find(eventos.begin(), eventos.end(), ServerEvent::Back), eventos.end());
        setServerEventListener({});
    }
}

// A slow answer over a live link runs to its end, however long past the
// bound of a dead link it takes; and the server holds the session to that
// bound at its end too.
TEST(EnlaceCongelado, ASlowAnswerOverALiveLinkRunsToItsEnd)
{
    vq::test::ServidorTrasEnlace servidor;
    if (!servidor.hay_servidor())
        GTEST_SKIP() << "sin servidor de pruebas (VQ_TEST_PG)";
    enlaceDeSegundos(1);
    auto c = PgConnection::open(server().conninfo(), QStringLiteral("public"), QString(), {});
    Vigia vigia(servidor.enlace(), 30);
    auto lento = c->prepare(QStringLiteral("SELECT pg_sleep(4), 'fin'"), false);
    ASSERT_TRUE(lento->step());
    EXPECT_EQ(lento->columnText(1), u"fin");
    auto ajuste = c->prepare(QStringLiteral("SELECT setting FROM pg_settings WHERE name = 'tcp_user_timeout'"), false);
    ASSERT_TRUE(ajuste->step());
    EXPECT_EQ(ajuste->columnText(0), u"1000");
    EXPECT_FALSE(vigia.termina());
}

// Every connection the program makes, behind a link that takes it and
// answers nothing, gives up within its bound instead of the system's; and
// the copy of a company from the server, whose tool stops hearing from the
// server once connected, is stopped.
TEST(EnlaceCongelado, ConnectingBehindALinkThatAnswersNothingIsBounded)
{
    using vq::test::EnlaceCortable;
    struct Caso {
        const char* nombre;
        std::function<void(EnlaceCortable&)> congela;
        std::function<void(const QString& file, Database& db)> haz;
    };
    const auto todo = [](EnlaceCortable& e) { e.congela(EnlaceCortable::Congela::Todo); };
    const Caso casos[] = {
        { "abrir una empresa", todo, [](const QString& file, Database&) { Database::open(file); } },
        { "preguntar al servidor por sus empresas", todo, [](const QString& file, Database&) { storageExists(file); } },
        { "reservar el numero de terminal", todo, [](const QString& file, Database&) { holdTerminal(file, 7); } },
        { "conectar de nuevo tras una perdida", todo, [](const QString&, Database& db) { filas(db); } },
        // What the copying tool asks first once connected.
        { "copiar una empresa del servidor", [](EnlaceCortable& e) { e.congela_al_ver("set_config"); },
            [](const QString& file, Database&) { backupStorage(file, file + QStringLiteral(".sql")); } },
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        vq::test::ServidorTrasEnlace servidor;
        if (!servidor.hay_servidor())
            GTEST_SKIP() << "sin servidor de pruebas (VQ_TEST_PG)";
        enlaceDeSegundos();
        vq::test::TestEnvironment env;
        const QString file = env.path(QStringLiteral("01.MDB"));
        auto db = Database::open(file, { .create = true });
        db->execute("CREATE TABLE T (N LONG)");
        // The open connection lost, new ones taken and never answered.
        servidor.enlace().corta();
        EXPECT_VQERROR(filas(*db), dberr::NetworkError);
        servidor.enlace().repara();
        caso.congela(servidor.enlace());
        Vigia vigia(servidor.enlace(), 30);
        EXPECT_THROW(caso.haz(file, *db), VqError);
        EXPECT_FALSE(vigia.termina()) << "la espera no acababa";
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".sql")));
    }
}

// What cannot be reached during an outage is the server and the database it
// keeps for the file, never a file of that name in the program's folder.
TEST(EnlaceRoto, OpeningAFileDuringAnOutageNamesTheServersDatabase)
{
    vq::test::ServidorTrasEnlace servidor;
    if (!servidor.hay_servidor())
        GTEST_SKIP() << "sin servidor de pruebas (VQ_TEST_PG)";
    vq::test::TestEnvironment env;
    servidor.enlace().corta();
    const std::pair<const char*, const char*> casos[] = {
        { "USUARIOS.MDB", "la base de datos de usuarios del servidor" },
        { "AGENDA.MDB", "la agenda del servidor" },
        { "01.MDB", "la base de datos de la empresa 01 del servidor" },
    };
    for (const auto& [fichero, palabras] : casos) {
        SCOPED_TRACE(fichero);
        try {
            Database::open(env.path(QString::fromLatin1(fichero)));
            ADD_FAILURE() << "opened with the link cut";
        } catch (const VqError& e) {
            EXPECT_EQ(e.numero(), dberr::NetworkError);
            EXPECT_EQ(e.descripcion(),
                QStringLiteral("No se puede conectar con el servidor de datos para abrir ") + QString::fromUtf8(palabras));
            EXPECT_FALSE(e.descripcion().contains(QStringLiteral(".MDB"), Qt::CaseInsensitive));
        }
    }
    servidor.enlace().repara();
}

// The link known lost from the first loss met until a request goes through
// again: a statement on a connection made again, or the server asked.
TEST(EnlaceRoto, TheLinkIsKnownLostUntilARequestGoesThrough)
{
    vq::test::ServidorTrasEnlace servidor;
    if (!servidor.hay_servidor())
        GTEST_SKIP() << "sin servidor de pruebas (VQ_TEST_PG)";
    vq::test::TestEnvironment env;
    auto db = abre_con_tabla(env);
    EXPECT_FALSE(serverKnownLost());
    for (const bool preguntado : { true, false }) {
        SCOPED_TRACE(preguntado ? "server asked" : "statement");
        servidor.enlace().corta();
        EXPECT_VQERROR(filas(*db), dberr::NetworkError);
        EXPECT_TRUE(serverKnownLost());
        EXPECT_VQERROR(filas(*db), dberr::NetworkError);
        servidor.enlace().repara();
        EXPECT_TRUE(serverKnownLost()) << "nothing went through yet";
        if (preguntado)
            EXPECT_TRUE(serverAnswers(server()));
        else
            EXPECT_EQ(filas(*db), 0);
        EXPECT_FALSE(serverKnownLost());
    }
}


namespace {

// Ends, from another connection, every session the program holds on the
// company of file, and waits until the server let them go.
void terminaSesiones(vq::test::ServidorTrasEnlace& servidor, const QString& file)
{
    const QString terminadas = servidor.base_servidor().sql(
        QStringLiteral("SELECT count(*) FILTER (WHERE pg_terminate_backend(pid, 5000)) FROM (SELECT pid FROM "
                       "pg_stat_activity WHERE application_name = %1 AND datname = current_database() OFFSET 0) s")
            .arg(Connection::quoteText(pgApplicationName(schemaForFile(file)))));
    EXPECT_NE(terminadas, u"0") << terminadas.toStdString();
}

// What a screen does with a ticket another terminal has just invoiced: the
// refusal is found under the write lock and thrown.
[[noreturn]] void niega() { throw VqError(err::Generic, QStringLiteral("El ticket ya está facturado")); }

// A read the server does not answer: it says that the connection went,
// as a read says it, never that a save failed.
void leidoSinServidor(const std::function<void()>& lectura)
{
    try {
        lectura();
        ADD_FAILURE() << "leído sin servidor";
    } catch (const VqError& e) {
        EXPECT_EQ(e.numero(), dberr::NetworkError);
        EXPECT_EQ(e.descripcion(), QStringLiteral("Se perdió la conexión con el servidor"));
    }
}

// Runs a block of work that ends in that refusal: the refusal, nothing
// else, is what leaves it.
void acabaNegado(const std::function<void()>& bloque)
{
    try {
        bloque();
        ADD_FAILURE() << "sin negativa";
    } catch (const VqError& e) {
        EXPECT_EQ(e.numero(), err::Generic) << e.descripcion().toStdString();
    }
}

} // namespace

// The company's session ends at some moment of a write (ended by the server
// from another connection, the link broken or frozen at the ROLLBACK), and
// the code then gives the transaction up however it does. The loss is over
// for that connection once it is made again, whatever comes first: with the
// link down a read says the connection went, not that a save failed; with
// the link back three reads and a save go through, nothing of the given up
// transaction is on file, and the outage was told once each way.
TEST(TransaccionPerdida, TheConnectionWorksAgainWhateverGaveTheTransactionUp)
{
    using Commit = vq::test::EnlaceCortable::Commit;
    const std::string rollback("ROLLBACK\0", 9); // the whole transaction's, not a savepoint's
    struct Caso {
        const char* nombre;
        // Works on the database; termina ends the session at the moment of the case.
        std::function<void(Database&, vq::test::EnlaceCortable&, const std::function<void()>& termina)> trabajo;
    };
    const Caso casos[] = {
        { "sin transacción", [](Database&, auto&, const auto& termina) { termina(); } },
        { "antes de una sentencia",
            [](Database& db, auto&, const auto& termina) {
                Transaction tx(db);
                termina();
                EXPECT_VQERROR(db.execute("INSERT INTO T (N) VALUES (5)"), dberr::NetworkError);
            } },
        { "antes de la negativa hallada bajo el bloqueo",
            [](Database& db, auto&, const auto& termina) {
                acabaNegado([&] {
                    Transaction tx(db);
                    EXPECT_EQ(filas(db), 1);
                    termina();
                    niega();
                });
            } },
        { "tras escribir filas y antes del rollback",
            [](Database& db, auto&, const auto& termina) {
                Transaction tx(db);
                db.execute("INSERT INTO T (N) VALUES (5)");
                termina();
                try {
                    tx.rollback();
                } catch (const VqError&) {
                }
            } },
        { "una sentencia perdida y después el commit",
            [](Database& db, auto&, const auto& termina) {
                Transaction tx(db);
                db.execute("INSERT INTO T (N) VALUES (5)");
                termina();
                EXPECT_VQERROR(db.execute("INSERT INTO T (N) VALUES (6)"), dberr::NetworkError);
                EXPECT_ANY_THROW(tx.commit());
            } },
        { "antes del commit",
            [](Database& db, auto&, const auto& termina) {
                Transaction tx(db);
                db.execute("INSERT INTO T (N) VALUES (5)");
                termina();
                EXPECT_VQERROR(tx.commit(), dberr::NetworkError);
            } },
        { "un bloque anidado",
            [](Database& db, auto&, const auto& termina) {
                acabaNegado([&] {
                    Transaction tx(db);
                    db.execute("INSERT INTO T (N) VALUES (5)");
                    Transaction parte(db);
                    db.execute("INSERT INTO T (N) VALUES (6)");
                    termina();
                    niega();
                });
            } },
        { "un bloque anidado que se niega y después el commit",
            [](Database& db, auto&, const auto& termina) {
                Transaction tx(db);
                db.execute("INSERT INTO T (N) VALUES (5)");
                acabaNegado([&] {
                    Transaction parte(db);
                    termina();
                    niega();
                });
                EXPECT_ANY_THROW(tx.commit());
            } },
        { "el enlace roto en el rollback",
            [rollback](Database& db, vq::test::EnlaceCortable& enlace, const auto&) {
                acabaNegado([&] {
                    Transaction tx(db);
                    db.execute("INSERT INTO T (N) VALUES (5)");
                    enlace.arma(Commit::SePierde, rollback);
                    niega();
                });
                EXPECT_EQ(enlace.cortes(), 1);
            } },
        { "el enlace congelado en el rollback",
            [rollback](Database& db, vq::test::EnlaceCortable& enlace, const auto&) {
                acabaNegado([&] {
                    Transaction tx(db);
                    db.execute("INSERT INTO T (N) VALUES (5)");
                    enlace.congela_al_ver(rollback);
                    niega();
                });
            } },
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        vq::test::ServidorTrasEnlace servidor;
        if (!servidor.hay_servidor())
            GTEST_SKIP() << "sin servidor de pruebas (VQ_TEST_PG)";
        enlaceDeSegundos();
        vq::test::TestEnvironment env;
        const QString file = env.path(QStringLiteral("01.MDB"));
        auto db = abre_con_tabla(env);
        db->execute("INSERT INTO T (N) VALUES (1)");
        Vigia vigia(servidor.enlace(), 60);
        std::vector<ServerEvent> eventos;
        setServerEventListener([&eventos](ServerEvent e, uint64_t) { eventos.push_back(e); });
        caso.trabajo(*db, servidor.enlace(), [&] { terminaSesiones(servidor, file); });
        EXPECT_EQ(db->transactionDepth(), 0);

        servidor.enlace().corta();
        leidoSinServidor([&] { db->openRecordset("SELECT N FROM T", RecordsetType::Dynaset); });
        servidor.enlace().repara();
        try {
            EXPECT_EQ(filas(*db), 1);
            auto rs = db->openRecordset("SELECT N FROM T", RecordsetType::Dynaset);
            EXPECT_EQ(toLong(rs->value(0)), 1);
            EXPECT_EQ(filas(*db), 1);
            Transaction tx(*db);
            db->execute("INSERT INTO T (N) VALUES (9)");
            tx.commit();
            EXPECT_EQ(toLong(db->openRecordset("SELECT Sum(N) FROM T", RecordsetType::Snapshot)->value(0)), 10);
        } catch (const VqError& e) {
            ADD_FAILURE() << e.descripcion().toStdString() << " / " << e.detalle().toStdString();
        }
        // One outage: told once when it goes, once when it is back.
        EXPECT_EQ(eventos, (std::vector<ServerEvent> { ServerEvent::Lost, ServerEvent::Back }));
        setServerEventListener({});
        EXPECT_FALSE(vigia.termina());
        db.reset();
    }
}

// A read-only company (a copy being taken, a report) reads inside a
// transaction of its own: a loss met there is a read's, never a save's.
TEST(TransaccionPerdida, AReadOnlyTransactionThatMeetsALossSaysItCouldNotRead)
{
    vq::test::ServidorTrasEnlace servidor;
    if (!servidor.hay_servidor())
        GTEST_SKIP() << "sin servidor de pruebas (VQ_TEST_PG)";
    enlaceDeSegundos();
    vq::test::TestEnvironment env;
    abre_con_tabla(env)->execute("INSERT INTO T (N) VALUES (1)");
    auto db = Database::open(env.path(QStringLiteral("01.MDB")), { .readOnly = true });
    {
        Transaction tx(*db);
        EXPECT_EQ(filas(*db), 1);
        servidor.enlace().corta();
        // The read that meets the loss, and one after it in the transaction it took.
        leidoSinServidor([&] { filas(*db); });
        leidoSinServidor([&] { filas(*db); });
    }
    servidor.enlace().repara();
    EXPECT_EQ(filas(*db), 1);
}
