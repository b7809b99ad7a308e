#pragma once
// What the benchmarks that set the program against raw SQLite share: the
// best time of several rounds, and a raw connection to a company file set up
// as the database layer sets its own (busy wait, WAL, the Jet functions).

#include "bench/ventanas.h"
#include "platform/db/jetsql.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <sqlite3.h>
#include <vector>

namespace vq::bench {

inline double segundos(const std::function<void()>& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// comprueba, when given, looks at what each round did (its number from 1),
// outside the time taken, and ends the benchmark when it was not done.
inline double mejor(int veces, const std::function<void()>& f, const std::function<void(int)>& comprueba = {})
{
    double b = 1e9;
    for (int i = 0; i < veces; ++i) {
        b = std::min(b, segundos(f));
        if (comprueba)
            comprueba(i + 1);
    }
    return b;
}

// The best times of two pieces of work run in turns, one round of each at a
// time: a change in the machine's load (other processes, the disk's flushes)
// falls on both alike instead of on whichever ran second.
struct MejoresAlternos {
    double nuestro = 1e9;
    double crudo = 1e9;
};
// comprueba, when given, looks at what each of our rounds did (its number
// from 1), outside the time taken, and ends the benchmark when it was not done.
inline MejoresAlternos mejores_alternos(int veces, const std::function<void()>& nuestro,
    const std::function<void()>& crudo, const std::function<void(int)>& comprueba = {})
{
    MejoresAlternos r;
    for (int i = 0; i < veces; ++i) {
        r.nuestro = std::min(r.nuestro, segundos(nuestro));
        if (comprueba)
            comprueba(i + 1);
        r.crudo = std::min(r.crudo, segundos(crudo));
    }
    return r;
}

inline sqlite3* abre_crudo(const QString& ruta)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_busy_timeout(db, 5000);
    db::registerJetFunctions(db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    return db;
}

// A raw statement prepared once; a statement SQLite refuses ends the
// benchmark.
inline sqlite3_stmt* prepara_crudo(sqlite3* db, const QString& sql)
{
    sqlite3_stmt* st = nullptr;
    const QByteArray texto = sql.toUtf8();
    if (sqlite3_prepare_v2(db, texto.constData(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n%s\n", texto.constData(), sqlite3_errmsg(db));
        std::exit(2);
    }
    return st;
}

// Runs a prepared raw statement to its end and resets it for the next
// values; a failing step ends the benchmark rather than time nothing.
inline void paso_crudo(sqlite3_stmt* st)
{
    while (sqlite3_step(st) == SQLITE_ROW) { }
    if (sqlite3_reset(st) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(sqlite3_db_handle(st)));
        std::exit(2);
    }
}

// The rows a raw query gives, with its "?" values bound in order as numbers;
// a query SQLite refuses ends the benchmark.
inline int filas_crudas(sqlite3* db, const char* sql, std::initializer_list<double> valores = {})
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
    int i = 0;
    for (double v : valores)
        sqlite3_bind_double(st, ++i, v);
    int n = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        ++n;
    sqlite3_finalize(st);
    return n;
}

// A hand-written save of a ticket of the benchmarks' articles "A1".."An"
// (2 at 1,50 each, 10 % tax): the header update given, the old lines deleted,
// the lines inserted and any further statements, in one transaction.
class GuardadoCrudoTicket {
public:
    GuardadoCrudoTicket(sqlite3* db, int numero, const char* cabecera, std::initializer_list<const char*> otras = {})
        : m_db(db)
    {
        const QByteArray n = QByteArray::number(numero);
        m_cabecera = prepara(cabecera);
        m_borra = prepara("DELETE FROM \"Lineas Tickets de Venta\" WHERE Numero = " + n);
        m_linea = prepara("INSERT INTO \"Lineas Tickets de Venta\" (Numero, Linea, Articulo, Descripcion, Coste, "
                          "Talla, Detalle, Cantidad, Precio, Descuento, IVA, RE, Impreso2, CantidadImpresa2) VALUES ("
            + n + ", ?, ?, ?, 0, '', '', 2, 1.5, 0, 10, 0, 0, 0)");
        for (const char* sql : otras)
            m_otras.push_back(prepara(sql));
    }
    ~GuardadoCrudoTicket()
    {
        for (sqlite3_stmt* st : { m_cabecera, m_borra, m_linea })
            sqlite3_finalize(st);
        for (sqlite3_stmt* st : m_otras)
            sqlite3_finalize(st);
    }
    GuardadoCrudoTicket(const GuardadoCrudoTicket&) = delete;
    GuardadoCrudoTicket& operator=(const GuardadoCrudoTicket&) = delete;

    void guarda(int lineas)
    {
        sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_double(m_cabecera, 1, 46000);
        sqlite3_bind_double(m_cabecera, 2, 0.5);
        paso(m_cabecera);
        paso(m_borra);
        for (int i = 1; i <= lineas; ++i) {
            const QByteArray ref = QStringLiteral("A%1").arg(i).toUtf8();
            const QByteArray desc = QStringLiteral("Artículo %1").arg(i).toUtf8();
            sqlite3_bind_int(m_linea, 1, i);
            sqlite3_bind_text(m_linea, 2, ref.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(m_linea, 3, desc.constData(), -1, SQLITE_TRANSIENT);
            paso(m_linea);
        }
        for (sqlite3_stmt* st : m_otras)
            paso(st);
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    }

private:
    sqlite3_stmt* prepara(const QByteArray& sql)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(m_db));
            std::exit(2);
        }
        return st;
    }
    static void paso(sqlite3_stmt* st)
    {
        sqlite3_step(st);
        sqlite3_reset(st);
    }

    sqlite3* m_db;
    sqlite3_stmt* m_cabecera = nullptr;
    sqlite3_stmt* m_borra = nullptr;
    sqlite3_stmt* m_linea = nullptr;
    std::vector<sqlite3_stmt*> m_otras;
};

} // namespace vq::bench
