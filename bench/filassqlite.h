#pragma once
// The raw baseline of the screen benchmarks: the rows an SQL text gives read
// straight from SQLite, counted. A statement that does not prepare ends the
// benchmark.

#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

namespace vq::bench {

inline int filas_sqlite(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    int n = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        ++n;
    sqlite3_finalize(st);
    return n;
}

} // namespace vq::bench
