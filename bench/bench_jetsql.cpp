// The database layer translates every SQL text it runs, and text columns sort
// and match through the Jet collation and LIKE.
#include "platform/db/jetsql.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// QString::arg puts a family number in place of %1. No benchmark runs this text against a
// database: it is only input for the translator, with bracketed names, nested joins and
// #month/day/year# dates.
const QString kQuery = QStringLiteral(
    "SELECT Round(Sum([Lineas Tickets de Venta].Cantidad*[Lineas Tickets de Venta].Precio),2) AS TOTAL FROM "
    "([Cabecera Tickets de Venta] INNER JOIN [Lineas Tickets de Venta] ON [Cabecera Tickets de Venta].Numero = "
    "[Lineas Tickets de Venta].Numero) INNER JOIN Articulos ON [Lineas Tickets de Venta].Articulo = "
    "Articulos.Referencia WHERE (((Articulos.Familia)=%1)) and [Cabecera Tickets de Venta].fecha BETWEEN "
    "#12/1/2023# AND #12/31/2023#");

// Each pass asks for the next family (1, 2, 3 and so on), so no two passes of one loop hand over
// the same text. The time includes building that text with arg.
void BM_TranslateNew(benchmark::State& state)
{
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(vq::db::translateJetSql(kQuery.arg(++n)));
}
BENCHMARK(BM_TranslateNew);

void BM_TranslateCached(benchmark::State& state)
{
    // Built before the loop, so the time covers only the translator meeting the same text again.
    const QString q = kQuery.arg(7);
    for (auto _ : state)
        benchmark::DoNotOptimize(vq::db::translateJetSql(q));
}
BENCHMARK(BM_TranslateCached);

// Returns an open in-memory database that the caller must close. Both callers fill it before their
// timed loop, so the inserts are not measured.
sqlite3* openWithRows(int rows)
{
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    // JETTEXT is not a collation of SQLite's own, so it has to be registered on this connection
    // before CREATE TABLE names it.
    vq::db::registerJetFunctions(db);
    sqlite3_exec(db, "CREATE TABLE t (nombre TEXT COLLATE JETTEXT)", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?)", -1, &st, nullptr);
    for (int i = 0; i < rows; ++i) {
        // 7919 shares no factor with 10000, so 10000 rows get each number from 0 to 9999 once, out
        // of order: row 1 is "café Artículo Ñ7919" and row 2 "CAFE Artículo Ñ5838".
        QByteArray v = QStringLiteral("%1 Artículo Ñ%2").arg(i % 2 ? "café" : "CAFE").arg(i * 7919 % rows).toUtf8();
        // v is destroyed at the end of the pass while still bound, so SQLite has to take its own
        // copy of the bytes.
        sqlite3_bind_text(st, 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        // SQLite refuses new bindings on a statement that has been stepped until it is reset.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return db;
}

// Translates, prepares and reads to the last row on each call, so the timed loops below pay for
// all three steps, not only for the sort or the match.
void runAll(sqlite3* db, const QString& jet)
{
    QByteArray sql = vq::db::translateJetSql(jet).sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
}

void BM_SortJetText(benchmark::State& state)
{
    sqlite3* db = openWithRows(10000);
    for (auto _ : state)
        runAll(db, QStringLiteral("SELECT nombre FROM t ORDER BY nombre"));
    sqlite3_close(db);
}
BENCHMARK(BM_SortJetText)->Unit(benchmark::kMillisecond);

// The pattern starts with a wildcard and the table has no index, so every row is tested. It asks
// for ñ1, any one character and a 3, as in the number 1234.
void BM_LikeScan(benchmark::State& state)
{
    sqlite3* db = openWithRows(10000);
    for (auto _ : state)
        runAll(db, QStringLiteral("SELECT nombre FROM t WHERE nombre Like '*ñ1?3*'"));
    sqlite3_close(db);
}
BENCHMARK(BM_LikeScan)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
