// The database layer on a PostgreSQL server (VQ_TEST_PG, the loopback test
// server of scripts/pg-test-server.sh) against the same statements sent
// raw through libpq: the read of one article as a key press does it, and a
// parked ticket of 50 lines saved in one transaction. Prints the time of
// each side and the ratio layer/raw (aims: the read under 1 ms, the save
// at most 2x raw), their rounds in turns; a failed statement on either side
// ends the benchmark without a ratio.

#include "bench/crudo.h"
#include "bench/medida.h"
#include "bench/servidor_pg.h"
#include "platform/db/database.h"
#include "platform/db/server.h"
#include "platform/db/values.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <libpq-fe.h>

using namespace vq::db;

namespace {

constexpr int kArticulos = 10000;
constexpr int kPulsaciones = 2000;
constexpr int kLineas = 50;

constexpr int kTickets = 20;
constexpr int kRondas = 15;

void exec(PGconn* c, const char* sql)
{
    PGresult* r = PQexec(c, sql);
    if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
        vq::bench::falla("%s: %s", sql, PQerrorMessage(c));
    PQclear(r);
}

void comprueba(PGconn* c, PGresult* r, ExecStatusType esperado, const char* que)
{
    if (PQresultStatus(r) != esperado)
        vq::bench::falla("raw %s: %s", que, PQerrorMessage(c));
}

void prepara(PGconn* c, const char* nombre, const char* sql, int parametros)
{
    PGresult* r = PQprepare(c, nombre, sql, parametros, nullptr);
    comprueba(c, r, PGRES_COMMAND_OK, sql);
    PQclear(r);
}

// A raw write that must change one row.
void escribe(PGconn* c, PGresult* r, const char* que)
{
    comprueba(c, r, PGRES_COMMAND_OK, que);
    if (std::strcmp(PQcmdTuples(r), "1") != 0)
        vq::bench::falla("raw %s: %s rows written", que, PQcmdTuples(r));
    PQclear(r);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString info = qEnvironmentVariable("VQ_TEST_PG");
    if (info.isEmpty()) {
        std::printf("bench_pgmotor: no server (VQ_TEST_PG); nothing measured\n");
        return 0;
    }
    setServer(vq::bench::ajustes_servidor(info));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bpg%1.MDB").arg(QCoreApplication::applicationPid()));
    const QString schema = schemaForFile(file);
    PGconn* raw = PQconnectdb(info.toUtf8().constData());
    exec(raw, QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema).toUtf8().constData());

    auto db = Database::open(file, { .create = true });
    db->execute("CREATE TABLE Articulos (Codigo TEXT(20) CONSTRAINT PK PRIMARY KEY, Descripcion TEXT(50), Precio "
                "CURRENCY, Familia LONG, Activo BIT)");
    db->execute("CREATE TABLE Cabecera (Numero LONG CONSTRAINT PK PRIMARY KEY, Mesa TEXT(10), Total CURRENCY)");
    db->execute("CREATE TABLE Lineas (Numero LONG, Linea LONG, Articulo TEXT(20), Cantidad DOUBLE, Precio CURRENCY, "
                "CONSTRAINT PK PRIMARY KEY (Numero, Linea))");
    {
        Transaction tx(*db);
        for (int i = 0; i < kArticulos; ++i)
            db->execute("INSERT INTO Articulos (Codigo, Descripcion, Precio, Familia, Activo) VALUES (?, ?, ?, ?, True)",
                { QStringLiteral("A%1").arg(i), QStringLiteral("Artículo %1").arg(i), 1.5 + i % 7, i % 40 });
        tx.commit();
    }
    exec(raw, QStringLiteral("SET search_path = %1, vqjet").arg(schema).toUtf8().constData());
    exec(raw, "ANALYZE");

    // One article by its code, as a key press of the ticket screen reads it.
    const QString lectura = QStringLiteral("SELECT Codigo, Descripcion, Precio, Familia FROM Articulos WHERE Codigo = ?");
    prepara(raw, "leer",
        "SELECT \"Codigo\", \"Descripcion\", \"Precio\", \"Familia\" FROM \"Articulos\" WHERE \"Codigo\" = $1", 1);
    const auto lee = vq::bench::mejores_alternos(kRondas, [&] {
        for (int i = 0; i < kPulsaciones; ++i) {
            auto c = db->openCursor(lectura, { QStringLiteral("A%1").arg((i * 37) % kArticulos) });
            if (c->eof())
                vq::bench::falla("article A%d not found", (i * 37) % kArticulos);
            (void)c->value(1);
        }
    }, [&] {
        for (int i = 0; i < kPulsaciones; ++i) {
            const QByteArray code = QStringLiteral("A%1").arg((i * 37) % kArticulos).toUtf8();
            const char* v[] = { code.constData() };
            PGresult* r = PQexecPrepared(raw, "leer", 1, v, nullptr, nullptr, 0);
            comprueba(raw, r, PGRES_TUPLES_OK, "read");
            if (PQntuples(r) != 1)
                vq::bench::falla("raw read: article %s not found", code.constData());
            (void)PQgetvalue(r, 0, 1);
            PQclear(r);
        }
    });
    const double nuestro = lee.nuestro * 1e3, crudo = lee.crudo * 1e3;
    vq::bench::informa("server: article press (one press)", nuestro / kPulsaciones / 1e3, crudo / kPulsaciones / 1e3);
    std::printf("  one press on the layer: %.3f ms (aim < 1 ms)\n", nuestro / kPulsaciones);
    vq::bench::objetivo_bajo("server: one press on the layer (ms)", nuestro / kPulsaciones, 1);

    // A parked ticket of 50 lines: header, lines, one transaction.
    prepara(raw, "cab", "INSERT INTO \"Cabecera\" (\"Numero\", \"Mesa\", \"Total\") VALUES ($1, $2, $3)", 3);
    prepara(raw, "lin",
        "INSERT INTO \"Lineas\" (\"Numero\", \"Linea\", \"Articulo\", \"Cantidad\", \"Precio\") VALUES ($1, $2, $3, $4, $5)", 5);
    prepara(raw, "tot", "UPDATE \"Cabecera\" SET \"Total\" = $1 WHERE \"Numero\" = $2", 2);
    int numero = 0;
    const auto guarda = vq::bench::mejores_alternos(kRondas, [&] {
        for (int t = 0; t < kTickets; ++t) {
            ++numero;
            Transaction tx(*db);
            // The ticket is saved whole or not at all: its statements share
            // one rollback point.
            StatementBatch lote(*db);
            db->execute("INSERT INTO Cabecera (Numero, Mesa, Total) VALUES (?, ?, ?)", { numero, "M1", 0.0 });
            // The lines through one prepared write, as the ticket's save
            // writes them.
            const auto linea = db->prepareWrite(
                "INSERT INTO Lineas (Numero, Linea, Articulo, Cantidad, Precio) VALUES (?, ?, ?, ?, ?)");
            for (int l = 1; l <= kLineas; ++l) {
                const QString articulo = QStringLiteral("A%1").arg(l);
                linea->run({ numero, l, articulo, 1.0, 2.5 });
            }
            if (db->execute("UPDATE Cabecera SET Total = ? WHERE Numero = ?", { 125.0, numero }) != 1)
                vq::bench::falla("ticket %d: its total not written", numero);
            tx.commit();
        }
    }, [&] {
        for (int t = 0; t < kTickets; ++t) {
            ++numero;
            const QByteArray n = QByteArray::number(numero);
            exec(raw, "BEGIN");
            const char* cab[] = { n.constData(), "M1", "0" };
            escribe(raw, PQexecPrepared(raw, "cab", 3, cab, nullptr, nullptr, 0), "header");
            for (int l = 1; l <= kLineas; ++l) {
                const QByteArray ln = QByteArray::number(l);
                const QByteArray art = "A" + ln;
                const char* lin[] = { n.constData(), ln.constData(), art.constData(), "1", "2.5" };
                escribe(raw, PQexecPrepared(raw, "lin", 5, lin, nullptr, nullptr, 0), "line");
            }
            const char* tot[] = { "125", n.constData() };
            escribe(raw, PQexecPrepared(raw, "tot", 2, tot, nullptr, nullptr, 0), "total");
            exec(raw, "COMMIT");
        }
    });
    // Every ticket of both sides is there whole.
    {
        auto c = db->openCursor("SELECT COUNT(*) FROM Lineas");
        if (c->number(0) != double(numero) * kLineas)
            vq::bench::falla("%.0f lines saved of %d", c->number(0), numero * kLineas);
    }
    vq::bench::informa("server: 50-line ticket saved (one ticket)", guarda.nuestro / kTickets, guarda.crudo / kTickets, 2);

    db->close();
    exec(raw, QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema).toUtf8().constData());
    PQfinish(raw);
    return vq::bench::resultado();
}
