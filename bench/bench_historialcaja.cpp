// The history of a till on a busy company: the monthly refresh of one till
// over 50,000 tickets (with their lines) and 5,000 movements from its first
// month to this one, against one hand-written SQLite aggregate per table
// grouped by ticket and by month over the same rows (aim: 3 or less); and the
// closing history listing 365 closings recomputed from their tickets (aim:
// under one second). Arguments: tickets and lines per ticket (default 50000 4).

#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "cashclosing/historialcaja.h"
#include "cashclosing/historicoscierres.h"
#include "core/estado.h"
#include "core/mdlglobal.h"
#include "platform/db/database.h"
#include "platform/db/jetsql.h"

#include <QCoreApplication>
#include <cstdio>
#include <sqlite3.h>

using namespace vq;
namespace {

using vq::bench::mejor_ms;

// Steps through every row of a statement with the till bound.
int filas_historial(sqlite3* db, const char* sql, int caja)
{
    // The caller passes one statement text and the till; the number of rows comes back, though the
    // timed loop below has no use for it.
    sqlite3_stmt* st = nullptr;
    // A statement that does not compile ends the process with status 2, so a raw side that did no
    // work cannot be timed as a very fast one.
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
    // Each text in kMensuales names the till as ?1, so this single bind serves them all.
    sqlite3_bind_int(st, 1, caja);
    int n = 0;
    // SQLite produces rows as they are stepped, so the loop must run to the end for the whole cost
    // to be counted.
    while (sqlite3_step(st) == SQLITE_ROW)
        ++n;
    sqlite3_finalize(st);
    return n;
}

// The month is a block of 30 day numbers, not a calendar month: 2024-01-01 is day 45292, and 45292
// / 30 gives 1509, the block from 45270 to 45299. The pieces are joined as adjacent string
// literals, so t, fecha and filtro must be literals, not variables.
#define MES(t, fecha, filtro)                                                                                          \
    "SELECT CAST(" fecha " AS INTEGER) / 30, COUNT(*), TOTAL(Importe) FROM \"" t "\" WHERE Caja=?1" filtro " GROUP "   \
                                                                                                           "BY 1"
#define PAGADO " AND Estado='Pagado'"

// The ticket statement keeps one row per ticket, and its LEFT JOIN with TOTAL gives 0 for a ticket
// without lines. A line of 2 units at 10 with a discount of 25 adds 15.
const char* const kMensuales[] = {
    "SELECT M.Numero, CAST(M.Fecha AS INTEGER) / 30, M.Entrega, M.Cuenta, "
    "TOTAL(L.Cantidad*L.Precio*(1-L.Descuento/100.0)) FROM \"Cabecera Tickets de Venta\" M "
    "LEFT JOIN \"Lineas Tickets de Venta\" L ON L.Numero = M.Numero WHERE M.Caja=?1 GROUP BY M.Numero",
    MES("Recibos de Clientes", "Vencimiento", PAGADO),
    MES("Ingresos", "Fecha", ""),
    MES("Pagos a Proveedores", "Vencimiento", PAGADO),
    MES("Pagos a Representantes", "Vencimiento", PAGADO),
    MES("Pagos a Camareros", "Vencimiento", PAGADO),
    MES("Gastos", "Fecha", ""),
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::TamanoEmpresa tamano;
    tamano.tickets = argc > 1 ? std::atoi(argv[1]) : 50000;
    tamano.lineas_por_ticket = argc > 2 ? std::atoi(argv[2]) : 4;
    tamano.movimientos = 1667;

    const bench::EmpresaGenerada empresa(tamano, {}, bench::Apertura::Ninguna);
    const QString& ruta = empresa.ruta();

    // 365 closings, one a day, each of one till, stamped into its tickets.
    {
        // The block has its own connection, which ends with it, before empresa.abre() opens the
        // company for the program.
        auto base = abrir_base_datos(ruta, false);
        // One transaction holds all 730 statements, an UPDATE and an INSERT for each day, instead
        // of a commit for each of them.
        db::Transaction t(*base);
        for (int d = 0; d < 365; ++d) {
            const QDateTime dia(QDate(2024, 1, 1).addDays(d), QTime(0, 0));
            // The tills take turns: with two tills, day 0 goes to till 1, day 1 to till 2 and day
            // 2 to till 1 again.
            const int caja = 1 + d % tamano.cajas;
            // The date is compared for equality with midnight of the day, and d + 1 is the same
            // number the closing row gets below, which ties tickets to closing.
            base->execute(
                QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [Historico]=? WHERE [Caja]=? AND [Fecha]=?"),
                { d + 1, caja, dia });
            // Each till has its own span of ticket numbers: till 1 runs from 100000 to 199999.
            const QString desde = QString::number(caja * 100000), hasta = QString::number(caja * 100000 + 99999);
            base->execute(
                QStringLiteral("INSERT INTO [Histórico Cierres Caja] ([Numero], [Caja], [Fecha], "
                               "[Ticket Inicial Efectivo], [Ticket Final Efectivo], [Ticket Inicial Tarjeta], "
                               "[Ticket Final Tarjeta]) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                { d + 1, caja, dia, desde, hasta, desde, hasta });
        }
        t.commit();
    }
    empresa.abre();
    auto& e = estado();
    e.FicheroEmpresa = QStringLiteral("01.MDB");
    e.PorcentajeIva = { 0, 4, 10, 21, 18 };

    sqlite3* db = nullptr;
    sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    // SQLite keeps added functions per connection, so this raw handle needs its own registration.
    db::registerJetFunctions(db);

    const int caja = 1;
    caja::ResultadoAcumuladosCaja r;
    const double ms = mejor_ms([&] {
        r = caja::calcula_acumulados_caja({ QString::number(caja), false, {} });
        // Every round works out the till's months.
        if (!r.error.isEmpty() || r.filas.size() <= 2)
            vq::bench::falla(
                "monthly totals: %s", qPrintable(r.error.isEmpty() ? QStringLiteral("no months") : r.error));
    });
    const double ms_raw = mejor_ms([&] {
        for (const char* sql : kMensuales)
            filas_historial(db, sql, caja);
    });
    if (!r.error.isEmpty())
        vq::bench::falla("%s", qPrintable(r.error));
    // Two of the rows are not months, so 14 rows are printed as 12 months; the check in the rounds
    // asks for more than 2 for the same reason.
    std::printf("%-34s %10.2f ms   raw %10.2f ms   ratio %.2f   (aim: 3 or less; %lld months)\n",
        "acumulados mensuales de una caja", ms, ms_raw, ms / ms_raw, static_cast<long long>(r.filas.size()) - 2);
    vq::bench::objetivo_maximo("acumulados mensuales de una caja (ratio)", ms / ms_raw, 3);
    sqlite3_close(db);

    caja::ResultadoHistoricos h;
    const double listado = mejor_ms(
        [&] {
            // 2024 is a leap year, so the 365 closings end on 30 December and the range takes them
            // all in.
            h = caja::lista_historicos({ true, {}, QDate(2024, 1, 1), QDate(2024, 12, 31) });
            if (!h.error.isEmpty() || h.cierres <= 0)
                vq::bench::falla(
                    "closings list: %s", qPrintable(h.error.isEmpty() ? QStringLiteral("no closings") : h.error));
        },
        3);
    if (!h.error.isEmpty())
        vq::bench::falla("%s", qPrintable(h.error));
    std::printf("%-34s %10.2f ms   (aim: under 1000 ms; %d closings)\n", "historico de cierres", listado, h.cierres);
    vq::bench::objetivo_bajo("historico de cierres (ms)", listado, 1000);
    // The shared state outlives the locals of main, so its connection is let go here, before
    // empresa is destroyed.
    e.BaseDatosEmpresa.reset();
    return vq::bench::resultado();
}
