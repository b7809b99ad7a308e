// Moving a shop's company file to the server and back (venquor
// --mover-empresa): a generated company (tickets and lines per ticket from
// the command line, 20000 and 4 by default) copied to the loopback test
// server (VQ_TEST_PG) and then back into a file, in rows a second each way.
// The baseline, measured in the same run: the rows of the largest table
// written to the server one INSERT per row through the layer's own prepared
// statement, in one transaction. Prints both rates, the peak memory of the
// move back (flat as the company grows: rows pass through), and their ratio (the aim:
// the move to the server at least 5 times the row-by-row rate). Nothing is
// measured without VQ_TEST_PG.

#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "bench/servidor_pg.h"
#include "platform/db/database.h"
#include "platform/db/engine.h"
#include "platform/db/server.h"
#include "platform/db/storage.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using Reloj = std::chrono::steady_clock;

double segundos_desde(Reloj::time_point t0) { return std::chrono::duration<double>(Reloj::now() - t0).count(); }

struct Recuento {
    int64_t filas = 0;
    QString mayor; // the table with most rows
    int64_t filas_mayor = 0;
};

Recuento cuenta(vq::db::Database& db)
{
    Recuento r;
    for (const QString& t : db.tableNames()) {
        auto st = db.connection().prepare(
            QStringLiteral("SELECT COUNT(*) FROM %1").arg(vq::db::Connection::quote(t)), false);
        const int64_t n = st->step() ? st->columnInt(0) : 0;
        r.filas += n;
        if (n > r.filas_mayor) {
            r.filas_mayor = n;
            r.mayor = t;
        }
    }
    return r;
}

// The rows of one table written one INSERT per row into a table of the
// same definition on the server; rows a second.
double fila_a_fila(vq::db::Database& origen, const QString& tabla, const QString& carpeta, int64_t maximo)
{
    const vq::db::TableDef def = origen.tableDef(tabla);
    auto destino = vq::db::Database::open(
        carpeta + QStringLiteral("/FILAS.MDB"), { .create = true, .location = vq::db::Location::Server });
    vq::db::TableDef sin_indices = def;
    sin_indices.indexes.clear();
    destino->createTable(sin_indices);
    QStringList campos, marcas;
    for (const vq::db::FieldDef& f : def.fields) {
        campos << vq::db::Connection::quote(f.name);
        marcas << QStringLiteral("?");
    }
    auto lee = origen.connection().prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid LIMIT %3")
                                               .arg(campos.join(u','), vq::db::Connection::quote(tabla))
                                               .arg(maximo),
        false);
    auto escribe = destino->connection().prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                     .arg(vq::db::Connection::quote(tabla), campos.join(u','),
                                                         marcas.join(u',')),
        true);
    const auto t0 = Reloj::now();
    int64_t n = 0;
    {
        vq::db::Transaction tx(*destino);
        while (lee->step()) {
            for (int i = 0; i < campos.size(); ++i)
                escribe->bind(i + 1, lee->column(i));
            escribe->step();
            escribe->reset();
            ++n;
        }
        tx.commit();
    }
    const double s = segundos_desde(t0);
    destino->close();
    vq::db::removeStorage(QStringLiteral("FILAS.MDB"));
    return double(n) / s;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    vq::bench::TamanoEmpresa tamano;
    tamano.tickets = argc > 1 ? std::atoi(argv[1]) : 20000;
    tamano.lineas_por_ticket = argc > 2 ? std::atoi(argv[2]) : 4;

    vq::bench::BaseServidor servidor;
    if (!servidor.activa()) {
        std::printf("bench_mueveempresa: sin servidor (VQ_TEST_PG); nada medido\n");
        return 0;
    }
    const vq::db::ServerSettings enServidor = vq::db::server();
    vq::db::setServer({});
    const vq::bench::EmpresaGenerada empresa(tamano, {}, vq::bench::Apertura::Ninguna);
    const QString& carpeta = empresa.carpeta();
    const QString& ruta = empresa.ruta();
    vq::db::setServer(enServidor);

    Recuento antes;
    double base = 0;
    {
        auto origen = vq::db::openLocalFile(ruta, { .readOnly = true });
        antes = cuenta(*origen);
        base = fila_a_fila(*origen, antes.mayor, carpeta, 100000);
    }
    std::printf("%lld filas en %s (la mayor: %s, %lld filas)\n", static_cast<long long>(antes.filas),
        qPrintable(QFileInfo(ruta).fileName()), qPrintable(antes.mayor), static_cast<long long>(antes.filas_mayor));
    std::fflush(stdout);

    auto t0 = Reloj::now();
    vq::db::moveCompany(ruta, vq::db::MoveDirection::ToServer);
    const double al_servidor = segundos_desde(t0);
    QFile::remove(ruta);

    t0 = Reloj::now();
    vq::bench::reinicia_pico_memoria();
    vq::db::moveCompany(ruta, vq::db::MoveDirection::FromServer);
    const double del_servidor = segundos_desde(t0);
    const double memoria_vuelta = vq::bench::pico_memoria_mb();

    Recuento despues;
    {
        auto vuelta = vq::db::openLocalFile(ruta, { .readOnly = true });
        despues = cuenta(*vuelta);
    }
    const double ritmo = double(antes.filas) / al_servidor;
    std::printf("Al servidor:  %8.2f s  %10.0f filas/s\n", al_servidor, ritmo);
    std::printf("Del servidor: %8.2f s  %10.0f filas/s  memoria máxima %.0f MB\n", del_servidor,
        double(antes.filas) / del_servidor, memoria_vuelta);
    std::printf("Fila a fila (%s): %10.0f filas/s; ratio al servidor/fila a fila %.1f (objetivo >= 5)\n",
        qPrintable(antes.mayor), base, ritmo / base);
    vq::bench::objetivo_minimo("al servidor frente a fila a fila", ritmo / base, 5);
    const bool iguales = despues.filas == antes.filas;
    std::printf("%s\n", iguales ? "mismas filas a la vuelta" : "FILAS DISTINTAS a la vuelta");
    return vq::bench::resultado(iguales);
}
