// Storing the closing of a till that holds 200,000 open tickets (four lines
// each) and the generator's receipts, incomes and expenses: the program's
// store (the recount under the write lock, the closing row, the eight
// treasury stamps, the shift, one [Tickets en Facturas de Venta] row per
// ticket and the ticket stamps, in one transaction) against raw SQLite doing
// the same aggregate, insert and stamps in one transaction. Each run works on
// a fresh copy of the file, and must leave its closing on file and no ticket of
// the till open, or the benchmark fails. The aim: a ratio of 2 or less. Arguments:
// tickets and lines per ticket (default 200000 4).

#include "bench/consulta_cierre.h"
#include "bench/crudo.h"
#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "cashclosing/guardacierre.h"
#include "core/estado.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/jetsql.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace {

constexpr int kVeces = 3;

const char* const kSellosCrudos[] = {
    "INSERT INTO \"Histórico Cierres Caja\" (Caja, Fecha, \"Suma Tickets Efectivo\", \"Suma Tickets Tarjeta\", Total,"
    " \"Importe caja\", Camarero) VALUES (1, 45361, ?1, ?2, 0, 0, 'Ana')",
    "UPDATE \"Recibos de Clientes\" SET Historico = 1 WHERE Caja = 1 AND Estado = 'Pagado' AND Historico = -1",
    "UPDATE Ingresos SET Historico = 1 WHERE Caja = 1 AND Historico = -1",
    "UPDATE \"Cobros de Notas de Venta\" SET Historico = 1 WHERE Caja = 1 AND Estado = 'Pagado' AND Historico = -1",
    "UPDATE \"Pagos a Proveedores\" SET Historico = 1 WHERE Caja = 1 AND Estado = 'Pagado' AND Historico = -1",
    "UPDATE \"Pagos a Representantes\" SET Historico = 1 WHERE Caja = 1 AND Estado = 'Pagado' AND Historico = -1",
    "UPDATE \"Pagos a Camareros\" SET Historico = 1 WHERE Caja = 1 AND Estado = 'Pagado' AND Historico = -1",
    "UPDATE Gastos SET Historico = 1 WHERE Caja = 1 AND Historico = -1",
    "UPDATE \"Pagos de Notas de Compra\" SET Historico = 1 WHERE Caja = 1 AND Estado = 'Pagado' AND Historico = -1",
    "UPDATE Turnos SET Estado = 'Cerrado', Camarero = '0' WHERE Codigo = 1",
    "INSERT INTO \"Tickets en Facturas de Venta\" (\"Numero Ticket\") SELECT Numero FROM \"Cabecera Tickets de Venta\""
    " WHERE Facturado = 0 AND Caja = 1 AND Aplazado = 0",
    "UPDATE \"Cabecera Tickets de Venta\" SET Facturado = -1, Documento = 'Cierre caja 10/03/2024', Historico = 1"
    " WHERE Facturado = 0 AND Caja = 1 AND Aplazado = 0",
};

void ejecuta(sqlite3* db, const char* sql, double a = 0, double b = 0)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n%s\n", sql, sqlite3_errmsg(db));
        std::exit(2);
    }
    sqlite3_bind_double(st, 1, a);
    sqlite3_bind_double(st, 2, b);
    while (sqlite3_step(st) == SQLITE_ROW) { }
    sqlite3_finalize(st);
}

// A count on the company file open.
int cuenta(const QString& sql)
{
    auto c = vq::estado().BaseDatosEmpresa->openCursor(sql);
    return c->eof() ? 0 : c->value(0).toInt();
}

double segundos(const std::function<void()>& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    vq::bench::TamanoEmpresa tamano = vq::bench::tamano_cierre(argc, argv);
    tamano.aplazados = 0;

    const vq::bench::EmpresaGenerada empresa(tamano, {}, vq::bench::Apertura::Ninguna);
    const QString& carpeta = empresa.carpeta();
    const QString& original = empresa.ruta();
    empresa.ajustes().save(QStringLiteral("Tickets"), QStringLiteral("UltimoTurno"), QStringLiteral("1"));
    const QString copia = carpeta + QStringLiteral("/copia.mdb");
    auto copia_nueva = [&] {
        QFile::remove(copia);
        QFile::copy(original, copia);
    };

    double nuestro = 1e300;
    bool guardado = true;
    for (int i = 0; i < kVeces; ++i) {
        copia_nueva();
        vq::bench::abre_empresa_generada(carpeta, copia, false);
        vq::estado().PorcentajeIva = { 0, 4, 10, 21, 18 };
        vq::caja::EntradaVistaCierre v;
        v.caja = 1;
        v.con_filas = false;
        vq::caja::EntradaGuardaCierre e;
        e.caja = 1;
        e.fecha = QStringLiteral("10-03-2024");
        e.importe_caja = QStringLiteral("0");
        e.figuras = vq::caja::muestra_cierre_caja(v).figuras;
        const int cierres = cuenta(QStringLiteral("SELECT COUNT(*) FROM [Histórico Cierres Caja] WHERE Caja = 1"));
        nuestro = std::min(nuestro, segundos([&] {
            guardado = guardado && vq::caja::guarda_cierre_caja(e).estado == vq::caja::EstadoGuardado::Guardado;
        }));
        // The closing row is on file and no ticket of the till is left open.
        if (!guardado
            || cuenta(QStringLiteral("SELECT COUNT(*) FROM [Histórico Cierres Caja] WHERE Caja = 1")) != cierres + 1
            || cuenta(
                   QStringLiteral("SELECT COUNT(*) FROM [Cabecera Tickets de Venta] WHERE Facturado = 0 AND Caja = 1 "
                                  "AND Aplazado = 0"))
                != 0)
            vq::bench::falla("round %d: the closing was not stored", i + 1);
        vq::estado().BaseDatosEmpresa.reset();
    }

    double crudo = 1e300;
    for (int i = 0; i < kVeces; ++i) {
        copia_nueva();
        sqlite3* db = nullptr;
        sqlite3_open_v2(copia.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        vq::db::registerJetFunctions(db);
        crudo = std::min(crudo, segundos([&] {
            ejecuta(db, "BEGIN IMMEDIATE");
            double efectivo = 0, tarjeta = 0;
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, vq::bench::kConsultaCierre, -1, &st, nullptr);
            if (sqlite3_step(st) == SQLITE_ROW) {
                efectivo = sqlite3_column_double(st, 0);
                tarjeta = sqlite3_column_double(st, 1);
            }
            sqlite3_finalize(st);
            for (const char* sql : kSellosCrudos)
                ejecuta(db, sql, efectivo, tarjeta);
            ejecuta(db, "COMMIT");
        }));
        if (vq::bench::filas_crudas(db,
                "SELECT 1 FROM \"Cabecera Tickets de Venta\" WHERE Facturado = 0 AND Caja = 1 "
                "AND Aplazado = 0")
            != 0)
            vq::bench::falla("raw round %d: the closing was not stored", i + 1);
        sqlite3_close(db);
    }
    vq::bench::informa("guardar el cierre de caja", nuestro, crudo, 2);
    std::printf("%s\n", guardado ? "cierre guardado" : "EL CIERRE NO SE GUARDO");
    return vq::bench::resultado(guardado);
}
