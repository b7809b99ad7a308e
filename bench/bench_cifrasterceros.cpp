// The figure tabs of the customers file on a busy company: 50,000 tickets
// of 10 lines over 24 months, one in five for the one customer (100,000
// ticket lines of that customer), with the invoices and receipts of the
// generator. Times the customer's statistics (aim: < 300 ms) and its monthly
// tab against one hand-written SQLite aggregate of its tickets grouped by
// month (aim: ratio <= 2).
// Arguments: tickets and lines per ticket (default 50000 10).

#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "masterfiles/cifrasmaestras.h"
#include "platform/db/jetsql.h"

#include <QCoreApplication>
#include <cstdio>
#include <sqlite3.h>

using namespace vq;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::TamanoEmpresa tamano;
    tamano.tickets = argc > 1 ? std::atoi(argv[1]) : 50000;
    tamano.lineas_por_ticket = argc > 2 ? std::atoi(argv[2]) : 10;
    tamano.dias_tickets = 730;
    tamano.clientes = 1; // every ticket with a customer is customer 1001's

    const bench::EmpresaGenerada empresa(tamano,
        QString::asprintf("%d tickets de %d lineas en 24 meses", tamano.tickets, tamano.lineas_por_ticket),
        bench::Apertura::Escritura);
    const QString& ruta = empresa.ruta();

    maestros::PeticionCifras p;
    p.ficha = maestros::FichaCifras::Cliente;
    p.codigo = QStringLiteral("1001");
    QVector<maestros::FilaCifra> est;
    const double ms = bench::mejor_ms([&] {
        est = maestros::calcula_estadisticas_cifras(p);
        if (est.isEmpty() || est.value(1).valor.isEmpty())
            bench::falla("no statistics worked out");
    });
    std::printf("estadisticas de un cliente: %.1f ms (objetivo < 300 ms)%s\n", ms, ms < 300 ? "" : "  ** LENTO **");
    bench::objetivo_bajo("estadisticas de un cliente (ms)", ms, 300);
    for (const auto& f : est)
        std::printf("  %s: %s\n", qPrintable(f.concepto), qPrintable(f.valor));

    sqlite3* db = nullptr;
    sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    db::registerJetFunctions(db);
    const char* por_mes = "SELECT jet_year(M.Fecha), jet_month(M.Fecha), COUNT(DISTINCT M.Numero), "
                          "TOTAL(L.Cantidad*L.Precio*(1-L.Descuento/100.0)) FROM \"Cabecera Tickets de Venta\" M "
                          "LEFT JOIN \"Lineas Tickets de Venta\" L ON L.Numero = M.Numero WHERE M.Cliente = ?1 "
                          "GROUP BY jet_year(M.Fecha), jet_month(M.Fecha)";
    const double raw = bench::mejor_ms([&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, por_mes, -1, &st, nullptr);
        sqlite3_bind_int(st, 1, 1001);
        while (sqlite3_step(st) == SQLITE_ROW) { }
        sqlite3_finalize(st);
    }) / 1e3;
    maestros::AcumuladosCifras acu;
    const double ours = bench::mejor_ms([&] {
        acu = maestros::calcula_acumulados_cifras(p, QDate(2025, 12, 31));
        if (acu.meses() <= 0)
            bench::falla("no months accumulated");
    }) / 1e3;
    bench::informa("acumulados de un cliente (24 meses)", ours, raw, 2);
    std::printf("  %d meses, %s tickets\n", acu.meses(), qPrintable(acu.filas.value(acu.meses()).value(5)));
    sqlite3_close(db);
    return bench::resultado();
}
