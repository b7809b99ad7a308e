// The listings engine on a generated company: a listing of the ticket
// headers (four fields, 200,000 tickets by default) against the raw SQLite
// read of the same rows, and "Stock Vendido" of every article against one
// grouped aggregate over the same lines. Prints the times and the ratios
// (the aim for the first: 2 or less). Like the program, it reads the local
// time zone once.
// Arguments: tickets, lines per ticket,
// articles (default 200000 1 10000).

#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "platform/db/database.h"
#include "platform/db/jetsql.h"
#include "reports/listados.h"

#include <QApplication>
#include <cstdio>
#include <sqlite3.h>

namespace {

// Builds a listing request that offers the table's own fields followed by the calculated ones, and
// marks which of them are wanted. The table must have at least one field, because the first one
// gives the order.
vq::informes::PeticionListado peticion(
    vq::db::Database& bd, const QString& tabla, const QString& tabla2, const QStringList& elegidos)
{
    vq::informes::PeticionListado p;
    p.tabla = tabla;
    p.tabla2 = tabla2;
    p.asociados = false;
    const vq::db::TableDef def = bd.tableDef(tabla);
    // Gastos and Portes are left out of the list, so a table of 12 fields that has both
    // contributes 10.
    for (const vq::db::FieldDef& f : def.fields)
        if (f.name != QLatin1String("Gastos") && f.name != QLatin1String("Portes"))
            p.lista << f.name;
    // Taken after the table's own fields and before the calculated ones are added: it marks where
    // the first group ends in p.lista.
    p.campos_propios = p.lista.size();
    p.lista << vq::informes::campos_calculados_tabla(tabla) << vq::informes::campos_calculados_documento(tabla2);
    // p.elegidos runs parallel to p.lista, one flag per name in the same order, so it can only be
    // filled once the list is complete. A name in elegidos that the list lacks selects nothing.
    for (const QString& n : p.lista)
        p.elegidos << elegidos.contains(n);
    p.orden = def.fields.first().name;
    return p;
}

// Reads every column of every row and returns how many values are not zero as numbers, not how
// many rows there are. A row holding 5, 0 and 'abc' adds 1, since SQLite reads 'abc' as 0. With
// "SELECT 1 FROM ..." each row adds exactly 1, and main uses that to count rows. The statement is
// prepared on every call, so preparing it is part of the raw times.
double filas_crudas(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    // A query that does not prepare ends the program with status 2, so it cannot pass for a very
    // fast read.
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
    double n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            n += sqlite3_column_double(st, i) != 0 ? 1 : 0;
    }
    sqlite3_finalize(st);
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    vq::bench::TamanoEmpresa tamano;
    tamano.tickets = argc > 1 ? std::atoi(argv[1]) : 200000;
    tamano.lineas_por_ticket = argc > 2 ? std::atoi(argv[2]) : 1;
    tamano.articulos = argc > 3 ? std::atoi(argv[3]) : 10000;
    const vq::bench::EmpresaGenerada empresa(tamano,
        QString::asprintf(
            "%d tickets de %d lineas, %d articulos", tamano.tickets, tamano.lineas_por_ticket, tamano.articulos));
    const QString& ruta = empresa.ruta();
    // A reference to the open company database that the listings run on. It is valid only until
    // the reset near the end of main.
    vq::db::Database& bd = *vq::estado().BaseDatosEmpresa;
    sqlite3* db = nullptr;
    // A second, read-only connection to the same file, so the raw queries bypass the database
    // layer.
    sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    // SQLite keeps functions and collations per connection, so those registered on the program's
    // connection would not serve this one.
    vq::db::registerJetFunctions(db);

    const auto cabeceras = peticion(bd, QStringLiteral("Cabecera Tickets de Venta"), QStringLiteral("Tickets de Venta"),
        { QStringLiteral("Numero"), QStringLiteral("Fecha"), QStringLiteral("Caja"), QStringLiteral("Camarero") });
    // Each listing round overwrites this count. It outlives the lambdas because the printed lines
    // need it, and the second listing uses it again.
    qsizetype filas = 0;
    // Every round lists every row the raw query gives.
    const int tickets = int(filas_crudas(db, "SELECT 1 FROM \"Cabecera Tickets de Venta\""));
    const double ms = vq::bench::mejor_ms(
        [&] {
            filas = vq::informes::ejecuta_listado(bd, cabeceras).filas.size();
            if (filas != tickets)
                vq::bench::falla("ticket headers: %lld rows listed of %d", qlonglong(filas), tickets);
        },
        3);
    // Reads the same four fields straight from SQLite, without building any result rows, as the
    // base for the ratio.
    const double ms_raw = vq::bench::mejor_ms(
        [&] {
            filas_crudas(db, "SELECT Numero, Fecha, Caja, Camarero FROM \"Cabecera Tickets de Venta\" ORDER BY Numero");
        },
        3);
    std::printf("Cabeceras de tickets (%lld filas, 4 campos)   listado %9.1f ms   SQL %9.1f ms   ratio %.2f\n",
        qlonglong(filas), ms, ms_raw, ms / ms_raw);
    vq::bench::objetivo_maximo("Cabeceras de tickets (ratio)", ms / ms_raw, 2);

    const auto vendido = peticion(
        bd, QStringLiteral("Articulos"), {}, { QStringLiteral("Referencia"), QStringLiteral("Stock Vendido") });
    // Counted beforehand: the listing must give one row per article, including those with no
    // sales.
    const int articulos = int(filas_crudas(db, "SELECT 1 FROM Articulos"));
    const double ms2 = vq::bench::mejor_ms(
        [&] {
            filas = vq::informes::ejecuta_listado(bd, vendido).filas.size();
            if (filas != articulos)
                vq::bench::falla("stock sold: %lld rows listed of %d", qlonglong(filas), articulos);
        },
        1);
    // Works out the total article by article with a correlated subquery over the invoice, delivery
    // note and ticket lines. UNION ALL matters: two equal lines of 3 units must add up to 6, and a
    // plain UNION would merge them into one. TOTAL gives 0 where SUM would give NULL, for an
    // article without lines.
    const double ms2_raw = vq::bench::mejor_ms(
        [&] {
            filas_crudas(db,
                "SELECT A.Referencia, (SELECT TOTAL(Cantidad) FROM (SELECT Cantidad, Articulo FROM \"Lineas Facturas "
                "de "
                "Venta\" UNION ALL SELECT Cantidad, Articulo FROM \"Lineas Albaranes de Venta\" UNION ALL SELECT "
                "Cantidad, "
                "Articulo FROM \"Lineas Tickets de Venta\") L WHERE L.Articulo = A.Referencia) FROM Articulos A ORDER "
                "BY "
                "A.Referencia");
        },
        1);
    // Groups the same lines once instead of looking them up for each article. An article without
    // lines gets no row here, so this side may return fewer rows than the listing.
    const double ms2_grupo = vq::bench::mejor_ms(
        [&] {
            filas_crudas(db,
                "SELECT Articulo, TOTAL(Cantidad) FROM (SELECT Cantidad, Articulo FROM \"Lineas Facturas de Venta\" "
                "UNION "
                "ALL SELECT Cantidad, Articulo FROM \"Lineas Albaranes de Venta\" UNION ALL SELECT Cantidad, Articulo "
                "FROM "
                "\"Lineas Tickets de Venta\") GROUP BY Articulo");
        },
        3);
    // The first ratio is against the query per article, the second against the grouped one. Both
    // are only printed; neither is held to a limit.
    std::printf("Stock Vendido (%lld articulos)   listado %9.1f ms   SQL por articulo %9.1f ms   agrupado %9.1f ms   "
                "ratio %.2f / %.2f\n",
        qlonglong(filas), ms2, ms2_raw, ms2_grupo, ms2 / ms2_raw, ms2 / ms2_grupo);
    sqlite3_close(db);
    // Closes the company database before empresa is destroyed at the end of main. bd must not be
    // used after this.
    vq::estado().BaseDatosEmpresa.reset();
    return vq::bench::resultado();
}
