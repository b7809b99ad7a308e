// The articles form on a company file of 10,000 articles. Prints the time of
// opening the form (lists filled, the last article shown) and of showing an
// article by its reference, both against their aim of 100 ms, and the list
// tab filled against one raw SQLite read of the same rows with the family and
// tax lookups (aim: 3 or less).

#include "bench/medida.h"
#include "bench/crudo.h"
#include "bench/generador_empresa.h"
#include "core/estado.h"
#include "masterfiles/articulos.h"
#include "masterfiles/frmarticulos.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace vq;

namespace {

constexpr int kArticulos = 10000;
constexpr int kRondas = 5;
constexpr int kBusquedas = 200;

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    bench::TamanoEmpresa t;
    t.articulos = kArticulos;
    t.tickets = 200;
    t.facturas = 50;
    t.movimientos = 100;
    const QString fichero = bench::genera_empresa(dir.path(), t);
    bench::abre_empresa_generada(dir.path(), fichero);
    sqlite3* crudo = bench::abre_crudo(fichero);

    // (1) Opening.
    const double abre = bench::mejor(kRondas, [] {
        maestros::LogicaArticulos l;
        l.carga();
        if (!l.cargada() || l.filas().size() < kArticulos)
            vq::bench::falla("apertura: %d filas", int(l.filas().size()));
    });

    // The window itself: its controls built, loaded, the last article shown.
    const double ventana = bench::mejor(kRondas, [] { maestros::frmArticulos f; });

    // (2) An article shown by its reference, as the families form opens it.
    maestros::LogicaArticulos l;
    l.carga();
    QStringList refs;
    for (int i = 0; i < kBusquedas; ++i)
        refs << l.filas()[(i * 7919) % l.filas().size()].codigo;
    int n = 0;
    const double busca = bench::mejor(kRondas, [&] {
        for (const QString& r : refs) {
            l.muestra_referencia(r);
            n += l.texto(0) == r;
        }
    }) / kBusquedas;
    if (n != kBusquedas * kRondas)
        vq::bench::falla("busqueda: %d de %d", n, kBusquedas * kRondas);

    // (3) The list tab against the raw read of its rows.
    const double lista = bench::mejor(kRondas, [&] { l.carga_lista_articulos(); });
    const double listaCruda = bench::mejor(kRondas, [&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(crudo,
            "SELECT a.Referencia, a.orden, a.Descripcion, a.Familia, f.Nombre, a.Stock, a.\"Ultimo Precio Compra\", "
            "a.\"PVP 1\", t.IVA FROM Articulos a LEFT JOIN Familias f ON a.Familia = f.Codigo LEFT JOIN "
            "\"Tipos de Impuestos\" t ON a.\"Tipo Impuesto\" = t.Codigo ORDER BY a.Referencia",
            -1, &st, nullptr);
        int filas = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < 9; ++c)
                sqlite3_column_value(st, c);
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
            ++filas;
        }
        sqlite3_finalize(st);
        if (filas < kArticulos)
            vq::bench::falla("crudo: %d filas", filas);
    });
    sqlite3_close(crudo);

    std::printf("Articles form on %d articles\n", int(l.filas().size()));
    std::printf("%-44s %8.3f ms   aim < 100 ms\n", "open, lists filled, last article (best of 5)", abre * 1e3);
    bench::objetivo_bajo("open, lists filled, last article (ms)", abre * 1e3, 100);
    std::printf("%-44s %8.3f ms   aim < 100 ms\n", "the window opened on the last article", ventana * 1e3);
    bench::objetivo_bajo("the window opened on the last article (ms)", ventana * 1e3, 100);
    std::printf("%-44s %8.3f ms   aim < 100 ms\n", "an article shown by its reference (mean)", busca * 1e3);
    bench::objetivo_bajo("an article shown by its reference (ms)", busca * 1e3, 100);
    std::printf("%-44s form %8.3f ms   raw %8.3f ms   ratio %.2f (aim 3 or less)\n", "list tab filled", lista * 1e3,
        listaCruda * 1e3, lista / listaCruda);
    bench::objetivo_maximo("list tab filled (ratio)", lista / listaCruda, 3);
    return bench::resultado();
}
