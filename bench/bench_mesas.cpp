// The tables file on a busy company: 50,000 tickets over 24 months among 10
// tables. Times the statistics and the monthly totals of the busiest table
// against one hand-written SQLite aggregate over its tickets and lines, and
// prints the ratios (aims: each refresh under 1 s, the monthly one no more
// than 3 times the statistics).
// Arguments: tickets and lines per ticket (default 50000 4).

#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "core/mdlglobal.h"
#include "masterfiles/estadisticasmesa.h"
#include "platform/db/database.h"
#include "platform/db/jetsql.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <cstdio>
#include <sqlite3.h>

using namespace vq;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::TamanoEmpresa tamano;
    tamano.tickets = argc > 1 ? std::atoi(argv[1]) : 50000;
    tamano.lineas_por_ticket = argc > 2 ? std::atoi(argv[2]) : 4;
    // Two years of 365 days, the 24 months named in the description below.
    tamano.dias_tickets = 730;
    tamano.mesas = 10;
    tamano.movimientos = 10;

    const bench::EmpresaGenerada empresa(tamano,
        QString::asprintf("%d tickets de %d lineas en 24 meses", tamano.tickets, tamano.lineas_por_ticket),
        bench::Apertura::Escritura);
    const QString& ruta = empresa.ruta();
    auto& e = estado();

    // Stays at table 1 if the query below returns no row.
    int mesa = 1;
    {
        // ORDER BY 2 sorts by the second column, the ticket count, so TOP 1 gives the busiest
        // table. The enclosing block releases the recordset before any timing starts.
        auto rs = e.BaseDatosEmpresa->openRecordset(
            QStringLiteral(
                "SELECT TOP 1 Mesa, COUNT(*) AS N FROM [Cabecera Tickets de Venta] GROUP BY Mesa ORDER BY 2 DESC"),
            db::RecordsetType::Snapshot);
        if (!rs->eof())
            mesa = rs->value(0).toInt();
    }
    // The raw query runs on its own read-only connection, which needs its own registration of the
    // Jet functions.
    sqlite3* db = nullptr;
    sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    db::registerJetFunctions(db);
    // The LEFT JOIN keeps tickets without lines, and TOTAL gives them 0 instead of NULL. Dividing
    // by 100.0 keeps the fraction: 2 units at 5 with a discount of 10 come to 2*5*(1-0.1) = 9,
    // while 10/100 between integers would be 0 and lose the discount.
    const char* cruda
        = "SELECT M.Numero, M.Fecha, TOTAL(L.Cantidad*L.Precio*(1-L.Descuento/100.0)) FROM "
          "\"Cabecera Tickets de Venta\" M LEFT JOIN \"Lineas Tickets de Venta\" L ON L.Numero = M.Numero "
          "WHERE M.Mesa=?1 GROUP BY M.Numero";
    // Prepares, binds and finalizes on every call, so the raw time includes compiling the query.
    // It is the base of both ratios printed below.
    const double ms_raw = bench::mejor_ms([&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, cruda, -1, &st, nullptr);
        sqlite3_bind_int(st, 1, mesa);
        // The columns are not read, but SQLite still has to work out each ticket's total to
        // deliver its row.
        while (sqlite3_step(st) == SQLITE_ROW) { }
        sqlite3_finalize(st);
    });

    // Declared outside the lambda because the printed summary uses the rows of the last call.
    QVector<maestros::FilaEstadisticaMesa> est;
    const double ms_est = bench::mejor_ms([&] {
        est = maestros::calcula_estadisticas_mesa({ QString::number(mesa) });
        // An empty result would be quick to produce, so it is reported as a failure instead of
        // passing for a good time. value(0) is reached only when there are rows.
        if (est.isEmpty() || est.value(0).valor.isEmpty())
            bench::falla("no statistics worked out for table %d", mesa);
    });
    maestros::AcumuladosMesa acu;
    const double ms_acu = bench::mejor_ms([&] {
        // The end date is a fixed day, not today's, so this argument is the same on every run.
        acu = maestros::calcula_acumulados_mesa(QString::number(mesa), false, QDate(2025, 12, 31));
        if (acu.meses() <= 0)
            bench::falla("no months accumulated for table %d", mesa);
    });
    // value(1) returns an empty row if the statistics hold only one, so printing it cannot go out
    // of range.
    std::printf("%-30s %10.2f ms   raw %10.2f ms   ratio %.2f   (%s tickets, %s)\n", "estadisticas de una mesa", ms_est,
        ms_raw, ms_est / ms_raw, qPrintable(est.value(0).valor), qPrintable(est.value(1).valor));
    std::printf("%-30s %10.2f ms   raw %10.2f ms   ratio %.2f   (%d meses)\n", "acumulados de una mesa", ms_acu, ms_raw,
        ms_acu / ms_raw, acu.meses());
    // Prints "si" only if both times are under 1000 ms. This line is for the reader; the three
    // calls below pass the same limits to the benchmark's own checks.
    std::printf("acumulados / estadisticas: %.2f (objetivo <= 3); cada uno < 1000 ms: %s\n", ms_acu / ms_est,
        ms_est < 1000 && ms_acu < 1000 ? "si" : "NO");
    // Compares the two refreshes with each other and not with the raw query: 40 ms of statistics
    // and 100 ms of monthly totals give 2.5, within the limit of 3.
    bench::objetivo_maximo("acumulados / estadisticas de una mesa", ms_acu / ms_est, 3);
    bench::objetivo_bajo("estadisticas de una mesa (ms)", ms_est, 1000);
    bench::objetivo_bajo("acumulados de una mesa (ms)", ms_acu, 1000);
    sqlite3_close(db);
    return bench::resultado();
}
