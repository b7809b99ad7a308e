// The search window's list and the touch customer search on a realistic file:
// every article with the catalogue columns (price with tax, stock, place) among
// 10,000 articles (aim: under 300 ms), and one search as you type among 20,000
// customers (aim: under 50 ms), each against the raw SQLite read of the same
// rows. Arguments: articles, customers (default 10000 20000).

#include "bench/crudo.h"
#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "platform/db/jetsql.h"
#include "pos/dialogos/buscador.h"
#include "pos/dialogos/clientetactil.h"
#include "pos/dialogos/frmbuscar.h"

#include <QTreeWidget>

#include <QApplication>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

using vq::bench::filas_crudas;

// The best of seven runs.
static double mejor_ms(const std::function<void()>& f) { return vq::bench::mejor_ms(f, 7); }

// Each search is timed through the program's own classes and then as plain SQL on a second,
// read-only connection. The ratios are printed for information; only the times in milliseconds are
// held to an aim.
int main(int argc, char** argv)
{
    // Qt chooses its platform when QApplication is built, so this comes first. A platform already
    // set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vq::bench::TamanoEmpresa tamano;
    // An argument that is not a number reads as 0.
    tamano.articulos = argc > 1 ? std::atoi(argv[1]) : 10000;
    tamano.clientes = argc > 2 ? std::atoi(argv[2]) : 20000;
    tamano.tickets = 1000;
    tamano.lineas_por_ticket = 1;
    tamano.facturas = 10;

    const vq::bench::EmpresaGenerada empresa(
        tamano, QString::asprintf("%d articulos, %d clientes", tamano.articulos, tamano.clientes));
    const QString& ruta = empresa.ruta();

    sqlite3* db = nullptr;
    sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    // SQLite has no jet_like of its own, so the functions must be registered on this connection
    // before the customer query is prepared.
    vq::db::registerJetFunctions(db);

    // No search text is set, so the whole table is listed. The window below takes its table and
    // fields from here, which lets both share one raw baseline.
    vq::pos::Buscador b;
    b.tabla = QStringLiteral("Articulos");
    b.Campo1 = QStringLiteral("Referencia");
    b.Campo2 = QStringLiteral("Descripcion");
    b.Actualiza = true;
    int listadas = 0;
    // Every round finds what it lists.
    const double lista = mejor_ms([&] {
        listadas = int(b.busca().size());
        if (listadas == 0)
            vq::bench::falla("the search listed no articles");
    });
    const double lista_raw = mejor_ms([&] {
        // The left join keeps articles whose tax type is not found. Price and rate are read as
        // stored, without working out the price with tax.
        filas_crudas(db,
            "SELECT A.Referencia, A.Descripcion, A.Ubicacion, A.Stock, A.\"PVP 1\", T.IVA FROM Articulos A LEFT JOIN "
            "\"Tipos de Impuestos\" T ON T.Codigo = A.\"Tipo Impuesto\" ORDER BY A.Referencia");
    });
    // mejor_ms already returns milliseconds, so nothing is scaled here.
    std::printf("%-34s %10.2f ms  raw %8.2f ms  ratio %6.2f  (objetivo < 300 ms; %d articulos)\n",
        "todos los articulos del buscador", lista, lista_raw, lista / lista_raw, listadas);
    vq::bench::objetivo_bajo("todos los articulos del buscador (ms)", lista, 300);

    int mostradas = 0;
    // Each round builds, fills and destroys a window, and all of that counts in the time.
    const double ventana = mejor_ms([&] {
        vq::pos::frmBuscar f;
        f.tabla = b.tabla;
        f.Campo1 = b.Campo1;
        f.Campo2 = b.Campo2;
        f.Actualiza = true;
        f.show();
        // Read straight after show, with no events processed in between, so the list must be
        // filled by the time show returns.
        mostradas = f.lvRegistros()->topLevelItemCount();
        if (mostradas == 0)
            vq::bench::falla("the search window shows no rows");
    });
    std::printf("%-34s %10.2f ms  raw %8.2f ms  ratio %6.2f  (objetivo < 300 ms; %d filas)\n",
        "ventana de busqueda de articulos", ventana, lista_raw, ventana / lista_raw, mostradas);
    vq::bench::objetivo_bajo("ventana de busqueda de articulos (ms)", ventana, 300);

    vq::pos::ClienteTactil c;
    // Done once, outside the time taken, so the rounds measure just the search.
    c.carga_opciones();
    int halladas = 0;
    const double busqueda = mejor_ms([&] {
        halladas = int(c.busca(QStringLiteral("CLIENTE 1")).size());
        if (halladas == 0)
            vq::bench::falla("the customer search found none");
    });
    const double busqueda_raw = mejor_ms([&] {
        // The asterisks match any text on either side, so a name containing "CLIENTE 1" or
        // "CLIENTE 10" is found, but "CLIENTE 21" is not. The function has to be called for each
        // customer, since no index can serve it.
        filas_crudas(db,
            "SELECT Codigo, \"Razon Social\", Domicilio, \"Telefono 1\", \"Telefono 2\" FROM Clientes WHERE "
            "jet_like(\"Razon Social\", '*CLIENTE 1*')");
    });
    std::printf("%-34s %10.2f ms  raw %8.2f ms  ratio %6.2f  (objetivo < 50 ms; %d clientes)\n",
        "busqueda de clientes al teclear", busqueda, busqueda_raw, busqueda / busqueda_raw, halladas);
    vq::bench::objetivo_bajo("busqueda de clientes al teclear (ms)", busqueda, 50);

    sqlite3_close(db);
    // The global state would otherwise hold the database beyond the end of main, after the
    // generated company, a local here, has been destroyed.
    vq::estado().BaseDatosEmpresa.reset();
    return vq::bench::resultado();
}
