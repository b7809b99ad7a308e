#pragma once
// What the benchmarks that set the program against raw SQLite share: the
// best time of several rounds, and a raw connection to a company file set up
// as the database layer sets its own (busy wait, WAL, the Jet functions).

#include "platform/db/jetsql.h"

#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <functional>
#include <sqlite3.h>

namespace vq::bench {

inline double segundos(const std::function<void()>& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

inline double mejor(int veces, const std::function<void()>& f)
{
    double b = 1e9;
    for (int i = 0; i < veces; ++i)
        b = std::min(b, segundos(f));
    return b;
}

inline sqlite3* abre_crudo(const QString& ruta)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_busy_timeout(db, 5000);
    db::registerJetFunctions(db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    return db;
}

// The rows a raw query gives, with its "?" values bound in order as numbers;
// a query SQLite refuses ends the benchmark.
inline int filas_crudas(sqlite3* db, const char* sql, std::initializer_list<double> valores = {})
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    int i = 0;
    for (double v : valores)
        sqlite3_bind_double(st, ++i, v);
    int n = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        ++n;
    sqlite3_finalize(st);
    return n;
}

} // namespace vq::bench
