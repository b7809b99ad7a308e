// Calculated fields of parties and articles on a company of 20,000 tickets
// (200,000 lines), against one hand-written SQLite aggregate over the same
// rows. Prints the time of each side and the ratio field/raw (the aim: 2 or
// less). The two sides of a field run in turns, one round of each at a time,
// so that a change of the machine's load falls on both alike. Arguments:
// tickets and lines per ticket (default 20000 10).

#include "bench/crudo.h"
#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "core/mdlglobal.h"
#include "documents/camposcalculados.h"
#include "platform/db/jetsql.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace {

// The rounds of each side of a field.
constexpr int kRondas = 5;

// Prepares, binds and runs one statement from scratch on each call, so a timed round pays for
// preparing the SQL as well as for reading the rows. The result is the first column of the first
// row.
double raw(sqlite3* db, const char* sql, const QByteArray& clave, bool texto)
{
    sqlite3_stmt* st = nullptr;
    // A statement that cannot be prepared ends the run with code 2, so a mistyped table or column
    // never shows up as a very fast raw side.
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
    // The key arrives as UTF-8 bytes for both kinds: 1010 comes in as "1010" and is turned back
    // into a number here, while ART17 is bound as text. One bind fills every ?1 of the statement,
    // however often it appears.
    if (texto)
        sqlite3_bind_text(st, 1, clave.constData(), int(clave.size()), SQLITE_TRANSIENT);
    else
        sqlite3_bind_int(st, 1, clave.toInt());
    // TOTAL gives 0.0 rather than NULL over no rows, so a key without movements reads as 0.
    double v = 0;
    if (sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_double(st, 0);
    sqlite3_finalize(st);
    return v;
}

#define LINEAS_TICKETS "\"Lineas Tickets de Venta\""
#define TICKETS "\"Cabecera Tickets de Venta\""
// Ends after the join with a space, so each case adds its own WHERE on the ticket header M. A line
// of 2 units at 10 with a 25 discount adds 2*10*(1-0.25) = 15; the 100.0 keeps the division from
// being cut to a whole number.
#define SUMA_LINEAS                                                                                                    \
    "SELECT TOTAL(L.Cantidad*L.Precio*(1-L.Descuento/100.0)) FROM " LINEAS_TICKETS " L JOIN " TICKETS                  \
    " M ON L.Numero = M.Numero "
// Both arguments must be string literals, as the pieces are joined at compile time. The filter is
// either empty or starts with its own space and AND, since it follows ?1 directly.
#define MOV(t, filtro) "(SELECT TOTAL(Importe) FROM \"" t "\" WHERE Caja=?1" filtro ")"
#define PAGADO " AND Estado='Pagado'"

// One field to measure. The type held in codigo decides how the raw side binds its key, and sql
// must take that key as ?1 and give its figure in the first column.
struct Caso {
    const char* tabla;
    QVariant codigo;
    const char* campo;
    const char* sql;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    vq::bench::TamanoEmpresa tamano;
    if (argc > 1)
        tamano.tickets = std::atoi(argv[1]);
    if (argc > 2)
        tamano.lineas_por_ticket = std::atoi(argv[2]);

    const vq::bench::EmpresaGenerada empresa(tamano);
    const QString& ruta = empresa.ruta();
    auto& e = vq::estado();

    sqlite3* db = nullptr;
    // A read-only connection of its own, so the raw side does not pass through the program's
    // database layer. SQLite keeps added functions per connection, hence the registration that
    // follows.
    sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    vq::db::registerJetFunctions(db);

    // The till's balance adds three kinds of movement and subtracts five; Ingresos and Gastos
    // count whole, the others only when Pagado. Stock Vendido of an article includes ticket lines,
    // while that of a family sums invoices and delivery notes only.
    const Caso casos[] = {
        { "Camareros", 7, "Importe Total Tickets", SUMA_LINEAS "WHERE M.Camarero=?1" },
        { "Mesas", 9, "Importe Total Tickets", SUMA_LINEAS "WHERE M.Mesa=?1" },
        { "Cajas", 2, "Importe Total Tickets", SUMA_LINEAS "WHERE M.Caja=?1" },
        { "Cajas", 2, "Saldo Actual",
            "SELECT " MOV("Recibos de Clientes", PAGADO) "+" MOV("Ingresos", "") "+" MOV(
                "Cobros de Notas de Venta", PAGADO) "-" MOV("Pagos a Proveedores",
                PAGADO) "-" MOV("Pagos a Representantes", PAGADO) "-" MOV("Pagos a Camareros", PAGADO) "-" MOV("Gastos",
                "") "-" MOV("Pagos de Notas de Compra", PAGADO) },
        { "Clientes", 1010, "Saldo Actual",
            "SELECT (SELECT TOTAL(L.Cantidad*L.Precio*(1-L.Descuento/100.0)) FROM \"Lineas Facturas de Venta\" L JOIN "
            "\"Cabecera Facturas de Venta\" M ON L.Numero = M.Numero WHERE M.Cliente=?1)"
            " - (SELECT TOTAL(Importe) FROM \"Recibos de Clientes\" WHERE Cliente=?1 AND Estado='Pagado')"
            " + (SELECT TOTAL(L.Cantidad*L.Precio*(1-L.Descuento/100.0)) FROM \"Lineas Notas de Venta\" L JOIN "
            "\"Cabecera Notas de Venta\" M ON L.Numero = M.Numero WHERE M.Cliente=?1)"
            " - (SELECT TOTAL(Importe) FROM \"Cobros de Notas de Venta\" WHERE Cliente=?1 AND Estado='Pagado')"
            " + (" SUMA_LINEAS "WHERE M.Cliente=?1) - (SELECT TOTAL(Entrega) FROM " TICKETS " WHERE Cliente=?1)" },
        { "Articulos", QStringLiteral("ART17"), "Stock Vendido",
            "SELECT TOTAL(Cantidad) FROM (SELECT Cantidad, Articulo FROM \"Lineas Facturas de Venta\" UNION ALL "
            "SELECT Cantidad, Articulo FROM \"Lineas Albaranes de Venta\" UNION ALL SELECT Cantidad, Articulo "
            "FROM " LINEAS_TICKETS ") WHERE Articulo=?1" },
        { "Familias", 3, "Stock Vendido",
            "SELECT TOTAL(L.Cantidad) FROM (SELECT Cantidad, Articulo FROM \"Lineas Facturas de Venta\" UNION ALL "
            "SELECT Cantidad, Articulo FROM \"Lineas Albaranes de Venta\") L JOIN Articulos A ON L.Articulo = "
            "A.Referencia "
            "WHERE A.Familia=?1" },
    };

    std::printf("%-10s %-24s %12s %12s %8s  %s\n", "tabla", "campo", "campo (ms)", "SQL (ms)", "ratio", "valor");
    for (const Caso& c : casos) {
        QString valor;
        // Only the article's key is a QString; the other codes are integers and take the numeric
        // bind.
        const bool texto = c.codigo.typeId() == QMetaType::QString;
        double v = 0;
        const vq::bench::MejoresAlternos t = vq::bench::mejores_alternos(
            kRondas,
            [&] {
                valor = vq::documentos::dime_campo_calculado(
                    QString::fromUtf8(c.tabla), c.codigo, QString::fromUtf8(c.campo));
            },
            [&] { v = raw(db, c.sql, c.codigo.toString().toUtf8(), texto); },
            // Every round gives the field a value.
            [&](int r) {
                // Only an empty or blank value fails the round. The field's figure is not compared
                // with the raw one: both are printed on the same row for the reader to compare.
                if (valor.trimmed().isEmpty())
                    vq::bench::falla("%s %s, round %d: no value", c.tabla, c.campo, r);
            });
        // The times come in seconds and are shown in milliseconds: 0.003 becomes 3 ms, and against
        // 2 ms raw the ratio is 1.5, within the limit of 2.
        const double ms = t.nuestro * 1e3;
        const double ms_raw = t.crudo * 1e3;
        std::printf("%-10s %-24s %12.2f %12.2f %8.2f  %s (%.2f)\n", c.tabla, c.campo, ms, ms_raw, ms / ms_raw,
            qPrintable(valor), v);
        vq::bench::objetivo_maximo(c.campo, ms / ms_raw, 2);
    }
    sqlite3_close(db);
    // The shared state outlives main's locals, so its hold on the database is dropped here, before
    // empresa is destroyed on return.
    e.BaseDatosEmpresa.reset();
    return vq::bench::resultado();
}
