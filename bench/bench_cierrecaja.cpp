// The figures of a till's closing on a company of 200,000 tickets (one to
// three payment methods, four lines each) plus receipts, incomes and
// expenses, against one hand-written aggregate of the same figures, on both
// engines in one run: the SQLite file, then (when VQ_TEST_PG names the
// loopback test server) the same company moved to the server, against the
// aggregate sent raw through libpq. Prints, for each engine, both times, the
// ratio closing/raw (the aim: 2 or less, and well under a second) and
// whether both give the same figures, and the peak memory of the closing
// on each engine (flat as the tickets grow: the rows pass through). Arguments: tickets and lines per
// ticket (default 200000 4).

#include "bench/consulta_cierre.h"
#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "bench/servidor_pg.h"
#include "cashclosing/vistacierre.h"
#include "core/estado.h"
#include "core/mdlglobal.h"
#include "platform/db/jetsql.h"
#include "platform/db/server.h"
#include "platform/db/storage.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sqlite3.h>

namespace {

constexpr int kRepeats = 3;

using Cifras = std::array<double, 9>;

// The closing of till 1 as the program works it out, timed.
double mide_cierre(Cifras& cifras)
{
    vq::caja::EntradaVistaCierre entrada;
    entrada.caja = 1;
    entrada.con_filas = false;
    const auto lee = [](const vq::caja::VistaCierre& vista) -> Cifras {
        const auto& f = vista.figuras;
        return { f.suma_efectivo.toDouble(), f.suma_tarjeta.toDouble(), f.suma_pendientes.toDouble(),
            double(f.num_efectivo), double(f.num_tarjeta), double(f.personas), f.sumas_movimientos[0].toDouble(),
            f.sumas_movimientos[1].toDouble(), f.sumas_movimientos[5].toDouble() };
    };
    // Every round must work out the till's tickets, and the same figures.
    int ronda = 0;
    const double ms = vq::bench::mejor_ms(
        [&] {
            const Cifras estas = lee(vq::caja::muestra_cierre_caja(entrada));
            ++ronda;
            if (estas[3] + estas[4] <= 0 || (ronda > 1 && estas != cifras))
                vq::bench::falla("round %d: the closing did not count the till's tickets", ronda);
            cifras = estas;
        },
        kRepeats);
    return ms;
}

double mide_sqlite(const QString& ruta, Cifras& cifras)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    vq::db::registerJetFunctions(db);
    const double ms = vq::bench::mejor_ms(
        [&] {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, vq::bench::kConsultaCierre, -1, &st, nullptr) != SQLITE_OK) {
                std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
                std::exit(2);
            }
            if (sqlite3_step(st) == SQLITE_ROW)
                for (int i = 0; i < 9; ++i)
                    cifras[size_t(i)] = sqlite3_column_double(st, i);
            sqlite3_finalize(st);
        },
        kRepeats);
    sqlite3_close(db);
    return ms;
}

double mide_pg(PGconn* c, Cifras& cifras)
{
    PGresult* p = PQprepare(c, "cierre", vq::bench::kConsultaCierrePg, 0, nullptr);
    if (PQresultStatus(p) != PGRES_COMMAND_OK) {
        std::fprintf(stderr, "%s\n", PQerrorMessage(c));
        std::exit(2);
    }
    PQclear(p);
    return vq::bench::mejor_ms(
        [&] {
            PGresult* r = PQexecPrepared(c, "cierre", 0, nullptr, nullptr, nullptr, 0);
            if (PQresultStatus(r) != PGRES_TUPLES_OK || PQntuples(r) != 1) {
                std::fprintf(stderr, "%s\n", PQerrorMessage(c));
                std::exit(2);
            }
            for (int i = 0; i < 9; ++i)
                cifras[size_t(i)] = std::strtod(PQgetvalue(r, 0, i), nullptr);
            PQclear(r);
        },
        kRepeats);
}

// Both sides' figures to the cent and the times; true when the figures agree.
bool informa(const char* motor, double ms, const Cifras& nuestro, double ms_raw, const Cifras& raw)
{
    const char* nombres[] = { "efectivo", "tarjeta", "pendientes", "n efectivo", "n tarjeta", "personas", "recibos",
        "ingresos", "gastos" };
    bool iguales = true;
    std::printf("%s:\n", motor);
    for (size_t i = 0; i < nuestro.size(); ++i) {
        const bool igual = std::llround(nuestro[i] * 100) == std::llround(raw[i] * 100);
        iguales = iguales && igual;
        std::printf("  %-12s %16.2f %16.2f %s\n", nombres[i], nuestro[i], raw[i], igual ? "" : "DISTINTO");
    }
    std::printf("%s: cierre %.1f ms, SQL %.1f ms, ratio %.2f, %s\n", motor, ms, ms_raw, ms / ms_raw,
        iguales ? "mismas cifras" : "CIFRAS DISTINTAS");
    vq::bench::objetivo_maximo(motor, ms / ms_raw, 2);
    vq::bench::objetivo_bajo(motor, ms, 1000);
    return iguales;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    vq::bench::TamanoEmpresa tamano = vq::bench::tamano_cierre(argc, argv);

    const vq::bench::EmpresaGenerada empresa(tamano);
    const QString& ruta = empresa.ruta();
    auto& e = vq::estado();
    e.PorcentajeIva = { 0, 4, 10, 21, 18 };

    Cifras nuestro {}, raw {};
    vq::bench::reinicia_pico_memoria();
    double ms = mide_cierre(nuestro);
    std::printf("SQLite: memoria máxima del cierre %.0f MB\n", vq::bench::pico_memoria_mb());
    double ms_raw = mide_sqlite(ruta, raw);
    bool iguales = informa("SQLite", ms, nuestro, ms_raw, raw);
    e.BaseDatosEmpresa.reset();

    vq::bench::BaseServidor servidor;
    if (!servidor.activa()) {
        std::printf("PostgreSQL: sin servidor (VQ_TEST_PG); nada medido\n");
    } else {
        const auto t0 = std::chrono::steady_clock::now();
        vq::db::moveCompany(ruta, vq::db::MoveDirection::ToServer);
        std::printf("Empresa copiada al servidor en %.1f s\n",
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        PGconn* c = servidor.conecta();
        // The statistics a server in use has.
        vq::bench::ejecuta_pg(c, QStringLiteral("SET search_path = %1, vqjet").arg(vq::db::schemaForFile(ruta)));
        vq::bench::ejecuta_pg(c, QStringLiteral("ANALYZE"));
        empresa.abre();
        vq::bench::reinicia_pico_memoria();
        ms = mide_cierre(nuestro);
        std::printf("PostgreSQL: memoria máxima del cierre %.0f MB\n", vq::bench::pico_memoria_mb());
        ms_raw = mide_pg(c, raw);
        iguales = informa("PostgreSQL", ms, nuestro, ms_raw, raw) && iguales;
        PQfinish(c);
        e.BaseDatosEmpresa.reset();
    }
    return vq::bench::resultado(iguales);
}
