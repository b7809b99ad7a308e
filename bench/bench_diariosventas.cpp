// The sales journals of the closing window on a company of 20,000 open
// tickets of one till with 10 lines each (2,000 articles, 40 families, 20
// waiters), each printed on the recording printer object against one
// hand-written SQLite aggregate of the same sums on the same file: the aim is
// a ratio of 2 or less for each. A round that printed no document fails the
// benchmark.
// Arguments: tickets and lines per ticket (default 20000 10).

#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "cashclosing/diariosventas.h"
#include "core/estado.h"
#include "devices/impresoras.h"
#include "platform/db/jetsql.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <cstdio>
#include <sqlite3.h>

namespace {

constexpr int kRepeats = 5;

// The rows all three comparisons share: lines of till 1's tickets that are neither invoiced nor
// deferred. It starts and ends with a line break, so it can be joined to a SELECT list and a GROUP
// BY.
const char* const kPeriodo = R"SQL(
FROM "Lineas Tickets de Venta" L JOIN "Cabecera Tickets de Venta" C ON L.Numero = C.Numero
WHERE C.Facturado = 0 AND C.Aplazado = 0 AND C.Caja = 1
)SQL";

// Gives the best round in milliseconds, with preparing, reading each row and finalizing all timed.
// Column 1 must be numeric, as it is in the queries below. A query that does not compile ends the
// program with status 2.
double sql_ms(sqlite3* db, const std::string& sql)
{
    return vq::bench::mejor_ms(
        [&] {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
                std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
                std::exit(2);
            }
            double suma = 0;
            while (sqlite3_step(st) == SQLITE_ROW)
                suma += sqlite3_column_double(st, 1);
            sqlite3_finalize(st);
        },
        kRepeats);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    vq::bench::TamanoEmpresa tamano;
    tamano.tickets = argc > 1 ? std::atoi(argv[1]) : 20000;
    tamano.lineas_por_ticket = argc > 2 ? std::atoi(argv[2]) : 10;
    tamano.articulos = 2000;
    tamano.familias = 40;
    tamano.camareros = 20;
    // With a single till, the condition Caja = 1 and the journal's period both cover the tickets
    // of the whole company.
    tamano.cajas = 1;
    tamano.movimientos = 10;
    tamano.facturas = 10;
    tamano.aplazados = 0;

    const vq::bench::EmpresaGenerada empresa(tamano);
    const QString& ruta = empresa.ruta();
    empresa.ajustes().save(
        QStringLiteral("OpcionesTPV"), QStringLiteral("ConexionTicket1"), QStringLiteral("[Windows]. Caja"));
    vq::instala_impresoras(std::make_unique<vq::ImpresorasFalsas>(QStringList { QStringLiteral("Caja") }));
    auto objeto = std::make_unique<vq::ObjetoImpresoraFalso>();
    // Taken before the move below: moving a unique_ptr hands over ownership but leaves the object
    // where it is, so this reference still reads the documents printed later.
    const vq::ObjetoImpresoraFalso& impreso = *objeto;
    vq::instala_objeto_impresora(std::move(objeto));

    vq::caja::ImagenCierre imagen;
    imagen.etiCampo = { { 0, QStringLiteral("Caja:") }, { 1, QStringLiteral("Fecha:") } };
    vq::caja::PeriodoDiario periodo;
    periodo.caja = 1;

    sqlite3* db = nullptr;
    sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    // Must come before the queries are prepared, since SQLite rejects a statement that needs a
    // function or collation its connection does not know.
    vq::db::registerJetFunctions(db);
    // Each line is rounded to four decimals before adding: 2 units at 1.21 with a 10 discount give
    // 2.178. Dividing by 100.0 keeps the fraction, where an integer 10 / 100 would give 0.
    const std::string sumas = "SUM(L.Cantidad), SUM(ROUND(L.Cantidad * L.Precio * (1 - L.Descuento / 100.0), 4)) ";

    std::string con_articulos = kPeriodo;
    // The join has to stand before WHERE, so it is inserted at that word's position. Only the
    // family query needs it, to reach A.Familia.
    con_articulos.insert(con_articulos.find("WHERE"), "JOIN Articulos A ON A.Referencia = L.Articulo\n");
    // Pairs a journal with the query that does the same sums; the function returns false when it
    // could not print.
    struct Caso {
        const char* nombre;
        bool (*diario)(const vq::caja::ImagenCierre&, const vq::caja::PeriodoDiario&);
        std::string sql;
    };
    // Grouping by article and description gives an article sold under two descriptions two rows.
    const Caso casos[] = {
        { "por articulo", &vq::caja::imprime_diario_ventas,
            "SELECT L.Articulo, " + sumas + kPeriodo + " GROUP BY L.Articulo, L.Descripcion" },
        { "por familia", &vq::caja::imprime_ventas_familias,
            "SELECT A.Familia, " + sumas + con_articulos + " GROUP BY A.Familia" },
        { "por camarero", &vq::caja::imprime_ventas_camareros,
            "SELECT C.Camarero, " + sumas + kPeriodo + " GROUP BY C.Camarero" },
    };
    bool ok = true;
    for (const Caso& c : casos) {
        const double ms_diario = vq::bench::mejor_ms(
            [&] {
                const qsizetype antes = impreso.documentos.size();
                // The journal is called on the left of &&, so it runs whatever ok holds, and one
                // failure keeps ok false for the rest of the program.
                ok = c.diario(imagen, periodo) && ok;
                // Every round ends one document on the printer, with its lines.
                if (!ok || impreso.documentos.size() != antes + 1 || impreso.documentos.last().lineas.isEmpty())
                    vq::bench::falla("the journal %s was not printed", c.nombre);
            },
            kRepeats);
        const double ms_sql = sql_ms(db, c.sql);
        std::printf("diario %s %.2f ms, SQL %.2f ms, ratio %.2f (objetivo <= 2) %s\n", c.nombre, ms_diario, ms_sql,
            ms_diario / ms_sql, ok ? "" : "FALLO DE IMPRESION");
        vq::bench::objetivo_maximo(c.nombre, ms_diario / ms_sql, 2);
    }
    sqlite3_close(db);
    vq::estado().BaseDatosEmpresa.reset();
    return vq::bench::resultado(ok);
}
