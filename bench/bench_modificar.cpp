// The bulk modification on a company file of 10,000 articles: a real
// "+10 %" pass on "PVP 1 con IVA" over every article against the raw UPDATEs
// of the same values by key in one transaction (aim: 2 or less), and the
// simulation of the same pass. The two sides take turns, each round starting
// from a checkpointed file, so neither pays for the other's log.
// A real pass that did not pass every article and raise the price on file,
// or a simulation that changed it, fails the benchmark.

#include "bench/crudo.h"
#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "integrations/modificaciones.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/settings.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace vq;

namespace {

constexpr int kArticulos = 10000;
constexpr int kRondas = 10;

void vacia_registro(sqlite3* crudo)
{
    sqlite3_wal_checkpoint_v2(crudo, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    bench::TamanoEmpresa t;
    t.articulos = kArticulos;
    t.tickets = 50;
    t.facturas = 10;
    t.movimientos = 10;
    const QString fichero = bench::genera_empresa(dir.path(), t);
    SettingsStore ajustes(dir.filePath(QStringLiteral("ajustes.ini")));
    setSettings(&ajustes);
    bench::abre_empresa_generada(dir.path(), fichero, false);
    estado().MonedaPrincipal = 2;
    estado().DecimalesEuros = 2;

    integraciones::Modificacion m(*estado().BaseDatosEmpresa, QStringLiteral("Articulos"), 0);
    m.carga();
    integraciones::EleccionModificacion e;
    e.campo = QStringLiteral("PVP 1 con IVA");
    e.cambio = integraciones::CambioValor::AumentaPorcentaje;
    e.valores[0] = QStringLiteral("10");
    integraciones::ReglasPaso real;
    integraciones::ReglasPaso simula;
    simula.simular = true;

    // The raw side: the same number of UPDATEs of a price by its key.
    sqlite3* crudo = bench::abre_crudo(fichero);
    std::vector<std::pair<QByteArray, double>> precios;
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(crudo, "SELECT Referencia, \"PVP 1\" FROM Articulos ORDER BY Referencia", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            precios.emplace_back(QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                sqlite3_column_double(st, 1) * 1.1);
        sqlite3_finalize(st);
    }
    sqlite3_stmt* actualiza = nullptr;
    sqlite3_prepare_v2(crudo, "UPDATE Articulos SET \"PVP 1\" = ? WHERE Referencia = ?", -1, &actualiza, nullptr);
    auto pasa_crudo = [&] {
        sqlite3_exec(crudo, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const auto& [ref, precio] : precios) {
            sqlite3_bind_double(actualiza, 1, precio);
            sqlite3_bind_text(actualiza, 2, ref.constData(), int(ref.size()), SQLITE_STATIC);
            sqlite3_step(actualiza);
            sqlite3_reset(actualiza);
        }
        sqlite3_exec(crudo, "COMMIT", nullptr, nullptr, nullptr);
    };

    // The price of one article, as the file holds it.
    const auto precio_muestra = [&] {
        auto c = estado().BaseDatosEmpresa->openCursor(
            QStringLiteral("SELECT [PVP 1] FROM Articulos WHERE Referencia = ?"),
            { QString::fromUtf8(precios.front().first) });
        return c->eof() ? 0.0 : c->value(0).toDouble();
    };
    double paso = 1e9, bruto = 1e9, simulacion = 1e9;
    int64_t filas = 0;
    bool completo = true;
    for (int i = 0; i < kRondas; ++i) {
        vacia_registro(crudo);
        const double antes = precio_muestra();
        paso = std::min(paso, bench::segundos([&] {
            const auto r = m.paso_tabla(e, integraciones::SeleccionRegistros {}, real);
            filas = r.filas.size();
            completo = completo && r.completo;
        }));
        // Every article passed, and the price raised on file.
        if (!completo || filas != int64_t(precios.size()) || !(precio_muestra() > antes))
            bench::falla("real pass, round %d: %lld articles passed of %zu", i + 1, static_cast<long long>(filas),
                precios.size());
        vacia_registro(crudo);
        bruto = std::min(bruto, bench::segundos(pasa_crudo));
        vacia_registro(crudo);
        const double antesSimulacion = precio_muestra();
        size_t simuladas = 0;
        simulacion = std::min(simulacion, bench::segundos([&] {
            simuladas = m.paso_tabla(e, integraciones::SeleccionRegistros {}, simula).filas.size();
        }));
        // A simulation changes nothing on file.
        if (simuladas != precios.size() || precio_muestra() != antesSimulacion)
            bench::falla("simulated pass, round %d: %zu articles of %zu", i + 1, simuladas, precios.size());
    }
    sqlite3_finalize(actualiza);
    sqlite3_close(crudo);
    estado().BaseDatosEmpresa.reset();

    std::printf("Bulk modification on %d articles%s\n", int(filas), completo ? "" : " (A PASS FAILED)");
    std::printf("%-44s pass %8.3f ms   raw %8.3f ms   ratio %.2f (aim 2 or less) %s\n", "+10 % on PVP 1 con IVA, real",
        paso * 1e3, bruto * 1e3, paso / bruto,
        bench::objetivo_maximo("+10 % on PVP 1 con IVA (ratio)", paso / bruto, 2) ? "ok" : "SLOW");
    std::printf(
        "%-44s %8.3f ms   ratio to raw %.2f\n", "the same pass simulated", simulacion * 1e3, simulacion / bruto);
    setSettings(nullptr);
    return bench::resultado(completo);
}
