// The dining-room map and the waiter picker on a realistic file: a redraw of
// a room of 100 tables among 50,000 ticket headers (aim: under 50 ms), and
// loading the picker with 200 waiters of the shift (aim: under 100 ms), each
// against the raw SQLite reads of the same rows. Arguments: tickets, tables
// of the room, waiters (default 50000 100 200).

#include "bench/crudo.h"
#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "core/mdlglobal.h"
#include "platform/db/jetsql.h"
#include "platform/settings.h"
#include "pos/comedor/frmcomedor.h"
#include "pos/personal/frmelegircamarero.h"

#include <QApplication>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace {

// Rounds of each measurement; our side and the raw side share it, so both best times come from the
// same number of tries.
constexpr int kRepeats = 7;

double mejor_ms(const std::function<void()>& f) { return vq::bench::mejor_ms(f, kRepeats); }

int filas(sqlite3* db, const char* sql) { return vq::bench::filas_crudas(db, sql); }

} // namespace

int main(int argc, char** argv)
{
    // The platform is set before QApplication is constructed, because that is when Qt reads it. A
    // value already in the environment is kept; offscreen only fills the gap, so the windows need
    // no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vq::bench::TamanoEmpresa tamano;
    tamano.tickets = argc > 1 ? std::atoi(argv[1]) : 50000;
    tamano.mesas = argc > 2 ? std::atoi(argv[2]) : 100;
    tamano.camareros = argc > 3 ? std::atoi(argv[3]) : 200;
    // A single room holds all the tables, so one redraw covers them all and the raw query can ask
    // for Salon = 1.
    tamano.salones = 1;
    tamano.lineas_por_ticket = 1;

    const vq::bench::EmpresaGenerada empresa(tamano,
        QString::asprintf(
            "%d tickets, %d mesas en un salon, %d camareros", tamano.tickets, tamano.mesas, tamano.camareros),
        vq::bench::Apertura::Ninguna);
    const QString& ruta = empresa.ruta();
    // Shift 1 is the one the raw waiter query asks for with Turno = 1, so both sides work on the
    // same shift.
    empresa.ajustes().save(QStringLiteral("Tickets"), QStringLiteral("UltimoTurno"), QStringLiteral("1"));

    auto& e = vq::estado();
    e.FicheroEmpresa = QStringLiteral("01.MDB");
    e.NombreEmpresa = QStringLiteral("BENCH");
    e.BaseDatosEmpresa = vq::abrir_base_datos(ruta);

    // The raw side reads through its own read-only connection to the same file. What SQLite
    // registers belongs to one connection, so this one needs its own call.
    sqlite3* db = nullptr;
    sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    vq::db::registerJetFunctions(db);

    vq::pos::frmComedor mapa;
    mapa.show();
    // Every round draws the room's tables, and the selector's cells.
    const double redibujo = mejor_ms([&] {
        // The timer's handler is called directly: no event loop runs here, so the timer itself
        // would never fire.
        mapa.TmrRecarga_Timer();
        if (mapa.dibujo().empty())
            vq::bench::falla("the room was drawn without tables");
    });
    // The raw side steps through the rows behind a redraw, the room's tables and then the deferred
    // tickets, newest first, and draws nothing. Aplazado = -1 is how Jet stores true.
    const double redibujo_raw = mejor_ms([&] {
        filas(db, "SELECT Codigo, \"Archivo Imagen\", \"Archivo Imagen Ocupado\" FROM Mesas WHERE Salon = 1");
        filas(db,
            "SELECT Mesa, Personas, Documento FROM \"Cabecera Tickets de Venta\" WHERE Aplazado = -1 "
            "ORDER BY Fecha DESC, Hora DESC, Numero DESC");
    });
    std::printf("%-34s %10.2f ms  raw %8.2f ms  ratio %6.2f  (objetivo < 50 ms; %d mesas dibujadas)\n",
        "redibujo del salon", redibujo, redibujo_raw, redibujo / redibujo_raw, int(mapa.dibujo().size()));
    // Only the absolute time is held to the aim; the ratio to the raw reads is just printed.
    vq::bench::objetivo_bajo("redibujo del salon (ms)", redibujo, 50);
    mapa.hide();

    int celdas = 0;
    // A new selector is built, loaded and destroyed in each round, so the time includes its
    // construction and no round profits from cells loaded by an earlier one. It is never shown.
    const double selector = mejor_ms([&] {
        vq::pos::frmElegirCamarero f;
        f.carga();
        celdas = int(f.logica().celdas().size());
        if (celdas == 0)
            vq::bench::falla("the waiter selector has no cells");
    });
    // DISTINCT keeps a waiter assigned to the shift more than once from coming back as several
    // rows.
    const double selector_raw = mejor_ms([&] {
        filas(db,
            "SELECT DISTINCT C.Codigo, C.Nombre, C.\"Archivo Imagen\" FROM Camareros C JOIN \"Camareros a "
            "Turnos\" T ON C.Codigo = T.Camarero WHERE C.\"No Mostrar en Tickets\" = 0 AND T.Turno = 1");
    });
    std::printf("%-34s %10.2f ms  raw %8.2f ms  ratio %6.2f  (objetivo < 100 ms; %d celdas)\n",
        "carga del selector de camareros", selector, selector_raw, selector / selector_raw, celdas);
    vq::bench::objetivo_bajo("carga del selector de camareros (ms)", selector, 100);

    // Both connections are closed before empresa, declared earlier, is destroyed at the end of
    // main.
    sqlite3_close(db);
    e.BaseDatosEmpresa.reset();
    return vq::bench::resultado();
}
