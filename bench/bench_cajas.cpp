// The tills file on a busy company: the statistics of one till over 50,000
// tickets (with their lines) and 5,000 movements, against one hand-written
// SQLite aggregate per table over the same rows, grouped by ticket for the
// tickets, the two sides' rounds in turns; and opening the tills window on 1,000 tills. Prints the time of
// each side and the ratio (aims: statistics 2 or less, opening under 200 ms).
// Arguments: tickets and lines per ticket (default 50000 4).

#include "bench/crudo.h"
#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "cashclosing/estadisticascaja.h"
#include "cashclosing/frmcajas.h"
#include "core/estado.h"
#include "core/mdlglobal.h"
#include "platform/db/database.h"
#include "platform/db/jetsql.h"
#include "platform/paths.h"
#include "platform/vbruntime.h"

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

using namespace vq;
namespace {

constexpr int kCajas = 1000;

using vq::bench::mejor_ms;

// Steps through every row of a statement with the till bound; the sum of
// its last column.
double filas(sqlite3* db, const char* sql, int caja)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
    sqlite3_bind_int(st, 1, caja);
    double v = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        v += sqlite3_column_double(st, sqlite3_column_count(st) - 1);
    sqlite3_finalize(st);
    return v;
}

#define MOV(t, filtro) "SELECT COUNT(*), TOTAL(Importe) FROM \"" t "\" WHERE Caja=?1" filtro
#define PAGADO " AND Estado='Pagado'"

const char* const kCrudas[] = {
    "SELECT M.Numero, M.Entrega, M.Cuenta, TOTAL(L.Cantidad*L.Precio*(1-L.Descuento/100.0)) FROM "
    "\"Cabecera Tickets de Venta\" M LEFT JOIN \"Lineas Tickets de Venta\" L ON L.Numero = M.Numero "
    "WHERE M.Caja=?1 GROUP BY M.Numero",
    MOV("Recibos de Clientes", PAGADO),
    MOV("Ingresos", ""),
    MOV("Pagos a Proveedores", PAGADO),
    MOV("Pagos a Representantes", PAGADO),
    MOV("Pagos a Camareros", PAGADO),
    MOV("Gastos", ""),
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::TamanoEmpresa tamano;
    tamano.tickets = argc > 1 ? std::atoi(argv[1]) : 50000;
    tamano.lineas_por_ticket = argc > 2 ? std::atoi(argv[2]) : 4;
    tamano.movimientos = 1667; // receipts, incomes and expenses: about 5,000

    const bench::EmpresaGenerada empresa(tamano, {}, bench::Apertura::Escritura);
    const QString& ruta = empresa.ruta();
    auto& e = estado();
    e.UsuarioActual = QStringLiteral("Supervisor");

    sqlite3* db = nullptr;
    sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    db::registerJetFunctions(db);

    // The till with the most tickets.
    int caja = 1;
    {
        auto rs = e.BaseDatosEmpresa->openRecordset(
            QStringLiteral(
                "SELECT TOP 1 Caja, COUNT(*) AS N FROM [Cabecera Tickets de Venta] GROUP BY Caja ORDER BY 2 DESC"),
            db::RecordsetType::Snapshot);
        if (!rs->eof())
            caja = rs->value(0).toInt();
    }
    caja::ResultadoEstadisticasCaja r;
    // The two sides' rounds in turns, so that a change of the machine's load
    // falls on both alike.
    const bench::MejoresAlternos m = bench::mejores_alternos(
        5,
        [&] {
            r = caja::calcula_estadisticas_caja({ QString::number(caja) });
            // Every round works out the till's figures.
            if (!r.error.isEmpty() || vb::val(r.filas.value(1).valor) <= 0)
                vq::bench::falla(
                    "statistics: %s", qPrintable(r.error.isEmpty() ? QStringLiteral("no tickets counted") : r.error));
        },
        [&] {
            for (const char* sql : kCrudas)
                filas(db, sql, caja);
        });
    const double ms = m.nuestro * 1000.0;
    const double ms_raw = m.crudo * 1000.0;
    std::printf("%-34s %10.2f ms   raw %10.2f ms   ratio %.2f   (%s tickets, %s)\n", "estadisticas de una caja", ms,
        ms_raw, ms / ms_raw, qPrintable(r.filas.value(1).valor), qPrintable(r.filas.value(2).valor));
    vq::bench::objetivo_maximo("estadisticas de una caja (ratio)", ms / ms_raw, 2);
    sqlite3_close(db);

    // Opening the window on 1,000 tills.
    {
        db::Transaction t(*e.BaseDatosEmpresa);
        e.BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM Cajas"));
        auto rs = e.BaseDatosEmpresa->openRecordset(QStringLiteral("Cajas"), db::RecordsetType::Table);
        for (int i = 1; i <= kCajas; ++i) {
            rs->addNew();
            rs->setValue(QStringLiteral("Codigo"), i);
            rs->setValue(QStringLiteral("Nombre"), QStringLiteral("Caja %1").arg(i));
            rs->setValue(QStringLiteral("Saldo Inicial"), 100.0 + i);
            rs->update();
        }
        t.commit();
    }
    const double apertura = mejor_ms([] {
        caja::frmcajas f;
        QApplication::processEvents();
        // The window opens on the last till.
        if (f.bdCampo[0]->text() != QString::number(kCajas))
            vq::bench::falla("the window opened on \"%s\", not on till %d", qPrintable(f.bdCampo[0]->text()), kCajas);
    });
    std::printf("%-34s %10.2f ms   (aim: under 200 ms)\n", "abrir la ventana con 1.000 cajas", apertura);
    vq::bench::objetivo_bajo("abrir la ventana con 1.000 cajas (ms)", apertura, 200);
    e.BaseDatosEmpresa.reset();
    return vq::bench::resultado();
}
