// The figures of a till's closing on a company of 200,000 tickets (one to
// three payment methods, four lines each) plus receipts, incomes and
// expenses, against one hand-written SQLite aggregate of the same figures.
// Prints both times, the ratio closing/raw (the aim: 2 or less, and well
// under a second) and whether both give the same figures. Arguments: tickets
// and lines per ticket (default 200000 4).

#include "bench/generador_empresa.h"
#include "bench/consulta_cierre.h"
#include "bench/medida.h"
#include "cashclosing/vistacierre.h"
#include "core/estado.h"
#include "core/mdlglobal.h"
#include "platform/db/jetsql.h"
#include "platform/paths.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace {

constexpr int kRepeats = 3;


} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    vq::bench::TamanoEmpresa tamano = vq::bench::tamano_cierre(argc, argv);

    QTemporaryDir dir;
    std::printf("Generando la empresa: %d tickets de %d lineas...\n", tamano.tickets, tamano.lineas_por_ticket);
    const QString ruta = vq::bench::genera_empresa(dir.filePath(QStringLiteral("programa")), tamano);
    vq::SettingsStore ajustes(dir.filePath(QStringLiteral("ajustes.ini")));
    vq::setSettings(&ajustes);

    vq::bench::abre_empresa_generada(dir.filePath(QStringLiteral("programa")), ruta);
    auto& e = vq::estado();
    e.PorcentajeIva = { 0, 4, 10, 21, 18 };

    vq::caja::EntradaVistaCierre entrada;
    entrada.caja = 1;
    entrada.con_filas = false;
    vq::caja::VistaCierre vista;
    const double ms = vq::bench::mejor_ms([&] { vista = vq::caja::muestra_cierre_caja(entrada); }, kRepeats);

    sqlite3* db = nullptr;
    sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    vq::db::registerJetFunctions(db);
    std::array<double, 9> raw {};
    const double ms_raw = vq::bench::mejor_ms([&] {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, vq::bench::kConsultaCierre, -1, &st, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
            std::exit(1);
        }
        if (sqlite3_step(st) == SQLITE_ROW)
            for (int i = 0; i < 9; ++i)
                raw[size_t(i)] = sqlite3_column_double(st, i);
        sqlite3_finalize(st);
    }, kRepeats);
    sqlite3_close(db);

    const auto& f = vista.figuras;
    const std::array<double, 9> nuestro { f.suma_efectivo.toDouble(), f.suma_tarjeta.toDouble(),
        f.suma_pendientes.toDouble(), double(f.num_efectivo), double(f.num_tarjeta), double(f.personas),
        f.sumas_movimientos[0].toDouble(), f.sumas_movimientos[1].toDouble(), f.sumas_movimientos[5].toDouble() };
    const char* nombres[] = { "efectivo", "tarjeta", "pendientes", "n efectivo", "n tarjeta", "personas", "recibos",
        "ingresos", "gastos" };
    bool iguales = true;
    for (size_t i = 0; i < nuestro.size(); ++i) {
        const bool igual = std::llround(nuestro[i] * 100) == std::llround(raw[i] * 100);
        iguales = iguales && igual;
        std::printf("%-12s %16.2f %16.2f %s\n", nombres[i], nuestro[i], raw[i], igual ? "" : "DISTINTO");
    }
    std::printf("cierre %.1f ms, SQL %.1f ms, ratio %.2f, %s\n", ms, ms_raw, ms / ms_raw,
        iguales ? "mismas cifras" : "CIFRAS DISTINTAS");
    e.BaseDatosEmpresa.reset();
    vq::setSettings(nullptr);
    return iguales ? 0 : 1;
}
