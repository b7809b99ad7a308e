// The cash machines' own work against its raw floor, measured in the same run:
// - one Cashlogy pay-out reply processed (its Gastos row with the next number
//   and its log line, in one transaction) on a company of 100,000 movement
//   rows of each kind, against the same rows written with raw SQLite
//   statements; the aim is under 5 ms a reply;
// - one tick of the CashDro reply poller in an exchange folder holding 10,000
//   old reply files, against a bare test of one file's existence; the aim is
//   under 5 ms a tick.
// Arguments: movement rows and old reply files (default 100000 10000).
// Every reply must store its pay-out; the CashDro ticks poll the wait the
// payment window starts on the request, which must stay waiting.

#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "core/mdlglobal.h"
#include "devices/cashdro.h"
#include "devices/cashlogy.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/jetsql.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

using Clock = std::chrono::steady_clock;

namespace {

// The mean of n runs, in milliseconds.
double media_ms(int n, const std::function<void()>& f)
{
    const auto t0 = Clock::now();
    for (int i = 0; i < n; ++i)
        f();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / n;
}

void ejecuta(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", error);
        std::exit(2);
    }
}

// The raw floor of one pay-out: the next number and the two rows in one
// transaction.
void pago_crudo(sqlite3* db)
{
    ejecuta(db, "BEGIN IMMEDIATE");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT MAX(\"Numero Gasto\") FROM Gastos", -1, &st, nullptr);
    sqlite3_step(st);
    const int numero = sqlite3_column_int(st, 0) + 1;
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db,
        "INSERT INTO Gastos (\"Numero Gasto\", Fecha, Importe, Caja, Causante) VALUES (?1, 46000, 20.5, 1, 'crudo')",
        -1, &st, nullptr);
    sqlite3_bind_int(st, 1, numero);
    sqlite3_step(st);
    sqlite3_finalize(st);
    ejecuta(db,
        "INSERT INTO Logusuarios (fecha, Hora, Operacion, Camarero, Ticket, Referencia, Descripcion, Cantidad, "
        "pvp, Modificado, Total) VALUES (46000, 0.5, 7, 1, 0, ' ', 'crudo', 1, 20.5, 0, 0)");
    ejecuta(db, "COMMIT");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int movimientos = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int respuestas = argc > 2 ? std::atoi(argv[2]) : 10000;

    vq::bench::TamanoEmpresa tamano;
    tamano.tickets = 200;
    tamano.movimientos = movimientos;
    const vq::bench::EmpresaGenerada empresa(
        tamano, QString::asprintf("%d movimientos de cada clase", movimientos), vq::bench::Apertura::Ninguna);
    vq::SettingsStore& ajustes = empresa.ajustes();
    ajustes.save(QStringLiteral("Tickets"), QStringLiteral("UltimaCaja"), QStringLiteral("1"));

    auto& e = vq::estado();
    e.BaseDatosEmpresa = vq::abrir_base_datos(empresa.ruta());
    e.DecimalesEuros = 2;
    e.DecimalesTotal = 2;

    // Cashlogy: a pay-out reply, its row and its log line.
    constexpr int kRespuestas = 200;
    auto& c = vq::dispositivos::cashlogy();
    c.ConceptoRetiradaCashlogy = QStringLiteral("Pago proveedor");
    c.CamareroRetiradaCashlogy = 3;
    const auto gastos = [&] {
        auto c = e.BaseDatosEmpresa->openCursor(QStringLiteral("SELECT COUNT(*) FROM Gastos"));
        return c->value(0).toInt();
    };
    const int gastos_antes = gastos();
    const double ms_respuesta = media_ms(kRespuestas, [&] {
        c.ComandoPendienteCashlogy = QStringLiteral("R");
        vq::dispositivos::procesa_respuesta_cashlogy(QStringLiteral("#0#2050#"));
    });
    // Every reply stored its pay-out.
    if (gastos() != gastos_antes + kRespuestas)
        vq::bench::falla("%d pay-outs stored of %d replies", gastos() - gastos_antes, kRespuestas);
    sqlite3* db = nullptr;
    sqlite3_open_v2(empresa.ruta().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    vq::db::registerJetFunctions(db);
    sqlite3_busy_timeout(db, 5000);
    const double ms_crudo = media_ms(kRespuestas, [&] { pago_crudo(db); });
    sqlite3_close(db);

    // CashDro: a poll tick with the request unanswered among old replies.
    const QString carpeta = empresa.temporal(QStringLiteral("cashdro"));
    QDir().mkpath(carpeta);
    const char* extensiones[] = { "ok", "ko", "cd", "OK" };
    for (int i = 0; i < respuestas; ++i) {
        QFile f(QDir(carpeta).filePath(
            QStringLiteral("V%1_053007.%2").arg(300000 + i).arg(QString::fromLatin1(extensiones[i % 4]))));
        f.open(QIODevice::WriteOnly);
        f.write("<ImporteCobrado>100</ImporteCobrado>");
    }
    ajustes.save(QStringLiteral("Opciones"), QStringLiteral("EnlaceCashDrop"), carpeta);
    vq::dispositivos::prepara_carpeta_cashdro();
    if (!vq::dispositivos::solicita_venta_cashdro(
            QStringLiteral("100012"), QStringLiteral("1"), QStringLiteral("1250")))
        vq::bench::falla("the CashDro request was not written");
    // The wait on that request, as the payment window starts it (no time
    // limit: every tick looks for its reply).
    vq::dispositivos::EsperaRespuestaCashDro espera;
    espera.empieza(0);
    if (espera.solicitud().nombre.isEmpty())
        vq::bench::falla("the CashDro wait has no request");
    constexpr int kTicks = 2000;
    const double ms_tick = media_ms(kTicks, [&] { espera.comprueba(); });
    // The request has no reply among the old ones: the wait goes on.
    if (!espera.activa())
        vq::bench::falla("the CashDro wait ended without its reply");
    const QString una = QDir(carpeta).filePath(QStringLiteral("V300000_053007.ok"));
    volatile bool existe = false;
    const double ms_stat = media_ms(kTicks, [&] { existe = QFileInfo::exists(una); });

    std::printf("%-34s %12s %12s %8s %10s\n", "caso", "ms", "crudo (ms)", "ratio", "objetivo");
    std::printf("%-34s %12.3f %12.3f %8.2f %10s\n", "respuesta Cashlogy con fila y log", ms_respuesta, ms_crudo,
        ms_respuesta / ms_crudo, ms_respuesta < 5 ? "< 5 ms" : "SUPERADO");
    std::printf("%-34s %12.3f %12.4f %8.2f %10s\n", "tick CashDro entre respuestas", ms_tick, ms_stat,
        ms_tick / ms_stat, ms_tick < 5 ? "< 5 ms" : "SUPERADO");
    vq::bench::objetivo_bajo("respuesta Cashlogy con fila y log (ms)", ms_respuesta, 5);
    vq::bench::objetivo_bajo("tick CashDro entre respuestas (ms)", ms_tick, 5);

    e.BaseDatosEmpresa.reset();
    return vq::bench::resultado();
}
