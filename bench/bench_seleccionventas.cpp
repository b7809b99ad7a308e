// The sales selection and the ticket sales listings on a generated company
// (by default 40,000 tickets of 5 lines: 200,000 ticket lines, 2,000
// articles in 40 families). The selection by family over every family,
// rows and their texts, against the raw SQLite join of the same lines in the
// same order; the sales by family and by article of the whole year against
// one grouped query each. Prints the times and the ratios (aims: 2 or less).
// Arguments: tickets, lines per ticket, articles, families
// (default 40000 5 2000 40).

#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "platform/currency.h"
#include "platform/db/database.h"
#include "platform/db/jetsql.h"
#include "reports/seleccionventas.h"
#include "reports/ventasperiodo.h"

#include <QApplication>
#include <cstdio>
#include <optional>
#include <sqlite3.h>

namespace {

// Runs a query to its end and reads every column, so the raw side pays for fetching the values and
// not just for stepping. The sum has no meaning of its own: a row with 'AB' and 3.5 adds 2 bytes
// and 3.5, that is 5.5, and a NULL adds 0. A query that does not prepare ends the program with
// code 2.
double filas_sql(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
    double n = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            n += sqlite3_column_type(st, i) == SQLITE_TEXT ? double(sqlite3_column_bytes(st, i))
                                                           : sqlite3_column_double(st, i);
    sqlite3_finalize(st);
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    vq::bench::TamanoEmpresa tamano;
    // atoi gives 0 for text that is not a number, so a mistyped argument asks for a company with
    // none of that item.
    tamano.tickets = argc > 1 ? std::atoi(argv[1]) : 40000;
    tamano.lineas_por_ticket = argc > 2 ? std::atoi(argv[2]) : 5;
    tamano.articulos = argc > 3 ? std::atoi(argv[3]) : 2000;
    tamano.familias = argc > 4 ? std::atoi(argv[4]) : 40;
    // Held until main returns, since both connections work on its file.
    const vq::bench::EmpresaGenerada empresa(tamano,
        QString::asprintf("%d tickets de %d lineas, %d articulos, %d familias", tamano.tickets,
            tamano.lineas_por_ticket, tamano.articulos, tamano.familias));
    const QString& ruta = empresa.ruta();
    vq::db::Database& bd = *vq::estado().BaseDatosEmpresa;
    sqlite3* db = nullptr;
    // A separate read-only connection for the raw queries, so they cannot alter the data that both
    // sides read.
    sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    // SQLite keeps added functions per connection, so those of the application's own connection do
    // not exist on this one.
    vq::db::registerJetFunctions(db);

    vq::informes::PeticionSeleccion p;
    p.tipo = QStringLiteral("Ventas");
    p.modelo = QStringLiteral("Familia");
    // The same bounds as the BETWEEN 0 AND 999999 of the raw query. Both must change together, or
    // the two sides select different lines.
    p.criterios[1] = { true, QStringLiteral("0"), QStringLiteral("999999") };
    // 0 stands for no round done yet. The first round with rows sets it, and later ones must match
    // it.
    qsizetype filas = 0;
    // Every round shows the same rows, some.
    const double ms = vq::bench::mejor_ms(
        [&] {
            const vq::informes::ResultadoSeleccion r = vq::informes::ejecuta_seleccion(bd, p);
            qsizetype estas = 0;
            for (const vq::informes::FilaSeleccion& f : r.filas)
                estas += vq::informes::textos_fila(f, false).size() > 0 ? 1 : 0;
            // The first round only has to give some rows. After one with 200,000, another with
            // 199,999 fails.
            if (estas == 0 || (filas != 0 && estas != filas))
                vq::bench::falla("selection by family: %lld rows", qlonglong(estas));
            filas = estas;
        },
        3);
    // The joined columns and the order of the selection, without grouping, so SQLite also has to
    // sort and hand over every line.
    const double ms_raw = vq::bench::mejor_ms(
        [&] {
            filas_sql(db,
                "SELECT M.Numero, M.Articulo, M.Cantidad, M.Precio, M.Descuento, M.IVA, M.Descripcion, C.Fecha, "
                "C.Hora, "
                "C.Cliente, C.Moneda, A.Descripcion, A.Familia FROM \"Lineas Tickets de Venta\" AS M LEFT JOIN "
                "\"Cabecera "
                "Tickets de Venta\" AS C ON M.Numero = C.Numero INNER JOIN Articulos AS A ON M.Articulo = A.Referencia "
                "WHERE A.Familia BETWEEN 0 AND 999999 ORDER BY A.Familia, A.Referencia, M.Numero DESC");
        },
        3);
    // The same request without the texts, for information only: the distance to ms is roughly what
    // the texts cost. The aim is measured on the full time.
    const double ms_motor = vq::bench::mejor_ms([&] { vq::informes::ejecuta_seleccion(bd, p); }, 3);
    std::printf("  (solo el motor, sin textos: %.1f ms)\n", ms_motor);
    std::printf("Seleccion por familia (%lld filas)   nuestra %9.1f ms   SQL %9.1f ms   ratio %.2f\n", qlonglong(filas),
        ms, ms_raw, ms / ms_raw);
    vq::bench::objetivo_maximo("Seleccion por familia (ratio)", ms / ms_raw, 2);

    // The raw queries write these dates as 45292 and 45657, in days since 30 December 1899. 2024
    // is a leap year, so its last day is 365 after its first. Both ends are included.
    const QDate desde(2024, 1, 1), hasta(2024, 12, 31);
    // Every round gives the year's sales, the same each time.
    std::optional<vq::Currency> total_f;
    const double ms_f = vq::bench::mejor_ms(
        [&] {
            const vq::informes::VentasFamilias v = vq::informes::ventas_por_familia(bd, desde, hasta);
            // The optional is empty until the first round ends, which tells "no total yet" from a
            // total of zero.
            if (v.filas.isEmpty() || (total_f && v.total != *total_f))
                vq::bench::falla("sales by family: %lld rows", qlonglong(v.filas.size()));
            total_f = v.total;
        },
        3);
    // The inner join with Articulos leaves out lines whose article is not on file, and the
    // grouping gives one row per family.
    const double ms_f_raw = vq::bench::mejor_ms(
        [&] {
            filas_sql(db,
                "SELECT A.Familia, ROUND(SUM(M.Cantidad * M.Precio), 2) FROM \"Cabecera Tickets de Venta\" AS C INNER "
                "JOIN "
                "\"Lineas Tickets de Venta\" AS M ON C.Numero = M.Numero INNER JOIN Articulos AS A ON M.Articulo = "
                "A.Referencia WHERE C.Fecha BETWEEN 45292 AND 45657 GROUP BY A.Familia");
        },
        3);
    std::printf("Ventas por familia del año   nuestra %9.1f ms   SQL agrupado %9.1f ms   ratio %.2f\n", ms_f, ms_f_raw,
        ms_f / ms_f_raw);
    vq::bench::objetivo_maximo("Ventas por familia del año (ratio)", ms_f / ms_f_raw, 2);

    std::optional<vq::Currency> total_a;
    const double ms_a = vq::bench::mejor_ms(
        [&] {
            const vq::informes::VentasArticulos v = vq::informes::ventas_por_articulo(bd, desde, hasta, false);
            if (v.filas.isEmpty() || (total_a && v.total != *total_a))
                vq::bench::falla("sales by article: %lld rows", qlonglong(v.filas.size()));
            total_a = v.total;
        },
        3);
    // Grouping includes the IVA, so an article sold at two rates gives two rows. The left join
    // keeps lines whose article is not on file, gathered under NULL, unlike the query by family.
    const double ms_a_raw = vq::bench::mejor_ms(
        [&] {
            filas_sql(db,
                "SELECT A.Referencia, A.Descripcion, ROUND(A.\"PVP 1\" * (1 + M.IVA / 100), 2), M.IVA, "
                "SUM(M.Cantidad), "
                "SUM(M.Precio * M.Cantidad) FROM \"Cabecera Tickets de Venta\" AS C INNER JOIN \"Lineas Tickets de "
                "Venta\" "
                "AS M ON C.Numero = M.Numero LEFT JOIN Articulos AS A ON M.Articulo = A.Referencia WHERE C.Fecha "
                "BETWEEN "
                "45292 AND 45657 GROUP BY A.Referencia, A.Descripcion, A.\"PVP 1\", M.IVA");
        },
        3);
    std::printf("Ventas por articulo del año   nuestra %9.1f ms   SQL agrupado %9.1f ms   ratio %.2f\n", ms_a, ms_a_raw,
        ms_a / ms_a_raw);
    vq::bench::objetivo_maximo("Ventas por articulo del año (ratio)", ms_a / ms_a_raw, 2);
    sqlite3_close(db);
    // bd refers to the object this pointer holds, so it must not be used from here on.
    vq::estado().BaseDatosEmpresa.reset();
    return vq::bench::resultado();
}
