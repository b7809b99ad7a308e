// The audit trails against hand-written SQLite calls on the same file:
// (1) one log row written inside an open transaction against one raw bound
// INSERT (aim: 1.5 or less); (2) the copy of a 50-line invoice into the
// document history against the same 51 raw INSERTs (aim: 2 or less); (3) a
// month of 50,000 log rows listed for the viewer, waiters named by a join
// (aim: under 1 s). Each side is the best of 5 rounds.
// Each round's rows are counted before its rollback, and each listing must
// hold the month's rows; a round that did not write or list them fails the
// benchmark.

#include "audit/consultashistorico.h"
#include "audit/historicoley.h"
#include "bench/crudo.h"
#include "bench/empresa_primer_arranque.h"
#include "bench/medida.h"
#include "core/controllog.h"
#include "core/estado.h"
#include "documents/documentos.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/jetsql.h"
#include "platform/oledate.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

using namespace vq;

namespace {

// Rows written per round. Both sides divide their best round by this, so the two times compared
// are per row.
constexpr int kFilasLog = 2000;
// Copies per round. With a header and 50 lines each, a round writes 5,100 rows on the raw side.
constexpr int kCopias = 100;
constexpr int kFilasMes = 50000;
constexpr int kRondas = 5;

// Takes both times in seconds and prints them in milliseconds; the ratio needs no scaling.
void report(const char* what, double ours, double raw)
{
    std::printf("%-48s ours %9.4f ms   raw %9.4f ms   ratio %.2f\n", what, ours * 1e3, raw * 1e3, ours / raw);
}

void crudo(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

} // namespace

// Both sides write to one file through two connections, and SQLite lets only one write at a time,
// so each transaction ends before the other side begins its own. The log and copy rounds are
// rolled back, so every round starts from the same tables; only the invoice, the waiters and the
// month's rows are committed.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::EmpresaPrimerArranque empresa;
    const QString fichero = empresa.fichero();
    EstadoGlobal& e = estado();
    // The invoice below is stored with the same currency code, 2.
    e.MonedaPrincipal = 2;
    e.DecimalesEuros = 2;
    e.DecimalesTotal = 2;
    db::Database& base = empresa.base();

    // A 50-line invoice and fifty waiters.
    {
        db::Transaction t(base);
        base.execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Cliente, Moneda, "
                                    "[Razon Social]) VALUES (1, ?, 1, 2, 'Bar de la esquina')"),
            { QDate(2024, 3, 1) });
        for (int l = 1; l <= 50; ++l)
            base.execute(QStringLiteral("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, "
                                        "Descripcion, Cantidad, Precio, IVA) VALUES (1, ?, ?, ?, ?, ?, 21)"),
                { l, QStringLiteral("ART%1").arg(l), QStringLiteral("Artículo número %1").arg(l), 1 + l % 3,
                    1.25 * l });
        for (int c = 1; c <= 50; ++c)
            base.execute(QStringLiteral("INSERT INTO Camareros (Codigo, Nombre) VALUES (?, ?)"),
                { c, QStringLiteral("Camarero %1").arg(c) });
        t.commit();
    }
    sqlite3* raw = bench::abre_crudo(fichero);

    // (1) Log rows inside the caller's open transaction.
    // Each round's rows are counted inside its transaction, outside the time
    // taken, before it is rolled back.
    const auto filas_en = [&](const char* sql) {
        // Reads through the connection that holds the open transaction, so it sees rows not yet
        // committed; the raw connection would not.
        auto c = base.openCursor(QString::fromUtf8(sql));
        return c->value(0).toInt();
    };
    // In seconds, and larger than a real round, so the first round replaces it.
    double logNuestro = 1e9;
    for (int r = 0; r < kRondas; ++r) {
        // Opened before the timing starts and rolled back after it ends, so the time taken covers
        // the calls alone.
        db::Transaction t(base);
        logNuestro = std::min(logNuestro, bench::segundos([&] {
            for (int i = 0; i < kFilasLog; ++i)
                auditoria::registra_log_usuario(2, 1 + i % 50, 1200000 + i, QStringLiteral("ART1"),
                    QStringLiteral("Caña de cerveza"), 1, Currency::fromDouble(2.5), Currency::fromDouble(2.5),
                    Currency::fromDouble(2.5));
        }));
        // Earlier rounds were rolled back, so just this round's rows can have these ticket
        // numbers. The month's rows in part (3) use the same range and are committed, so they must
        // be inserted after this part.
        if (filas_en("SELECT COUNT(*) FROM Logusuarios WHERE Ticket >= 1200000") != kFilasLog)
            bench::falla("log, round %d: the rows were not written", r + 1);
        t.rollback();
    }
    logNuestro /= kFilasLog;
    sqlite3_stmt* ins = nullptr;
    // Prepared once, outside the time taken, and then run again for each row.
    sqlite3_prepare_v2(raw,
        "INSERT INTO Logusuarios (fecha, Hora, Operacion, Camarero, Ticket, Referencia, Descripcion, Cantidad, pvp, "
        "Modificado, Total) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        -1, &ins, nullptr);
    const double logCrudo = bench::mejor(kRondas, [&] {
        crudo(raw, "BEGIN");
        for (int i = 0; i < kFilasLog; ++i) {
            sqlite3_bind_double(ins, 1, toOleDate(QDate::currentDate()));
            // The hour is stored as a fraction of the day: noon is 43,200,000 ms / 86,400,000 =
            // 0.5.
            sqlite3_bind_double(ins, 2, QTime::currentTime().msecsSinceStartOfDay() / 86400000.0);
            sqlite3_bind_int(ins, 3, 2);
            sqlite3_bind_int(ins, 4, 1 + i % 50);
            sqlite3_bind_int(ins, 5, 1200000 + i);
            sqlite3_bind_text(ins, 6, "ART1", -1, SQLITE_STATIC);
            const QByteArray d = QStringLiteral("Caña de cerveza").toUtf8();
            // SQLite must copy this text, since the array dies at the end of each turn while the
            // binding outlives it. The literal bound above needs no copy.
            sqlite3_bind_text(ins, 7, d.constData(), int(d.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(ins, 8, 1);
            // The parameters for pvp, Modificado and Total.
            for (int k = 9; k <= 11; ++k)
                sqlite3_bind_double(ins, k, 2.5);
            if (sqlite3_step(ins) != SQLITE_DONE)
                vq::bench::falla("insert: %s", sqlite3_errmsg(raw));
            // A statement that has been stepped must be reset before it accepts new values.
            sqlite3_reset(ins);
        }
        crudo(raw, "ROLLBACK");
    }) / kFilasLog;
    sqlite3_finalize(ins);

    // (2) The copy of the invoice inside the editor's transaction.
    double copiaNuestra = 1e9;
    for (int r = 0; r < kRondas; ++r) {
        db::Transaction t(base);
        // The history may already hold rows, so the check below looks for the increase, not for a
        // total.
        const int antes = filas_en("SELECT COUNT(*) FROM Historico_Cabecera");
        copiaNuestra = std::min(copiaNuestra, bench::segundos([&] {
            for (int i = 0; i < kCopias; ++i)
                auditoria::guarda_historico_documento(
                    1, QStringLiteral("Facturas de Venta"), auditoria::kAccionModificacion);
        }));
        if (filas_en("SELECT COUNT(*) FROM Historico_Cabecera") != antes + kCopias)
            bench::falla("invoice copy, round %d: the copies were not written", r + 1);
        t.rollback();
    }
    copiaNuestra /= kCopias;
    // Times the document total alone on the same invoice, to show its part in the cost of a copy.
    const double soloTotal = bench::mejor(kRondas, [&] {
        for (int i = 0; i < kCopias; ++i)
            documentos::calcula_documento(1, QStringLiteral("Facturas de Venta"));
    }) / kCopias;
    sqlite3_stmt* cab = nullptr;
    sqlite3_stmt* lin = nullptr;
    sqlite3_prepare_v2(raw,
        "INSERT INTO Historico_Cabecera (TipoDocumento, Usuario, accion, FechaMod, TotalDocumento, Numero, "
        "ClienteProveedor, fecha, RazonSocial, Moneda) VALUES ('Facturas de Venta', 'Supervisor', 'Modificacion', "
        "?, ?, 1, 1, ?, 'Bar de la esquina', 2)",
        -1, &cab, nullptr);
    sqlite3_prepare_v2(raw,
        "INSERT INTO Historico_Lineas (ID, Numero, Linea, Descripcion, Articulo, Cantidad, Precio, IVA) VALUES (?, 1, "
        "?, ?, ?, ?, ?, 21)",
        -1, &lin, nullptr);
    const double copiaCruda = bench::mejor(kRondas, [&] {
        crudo(raw, "BEGIN");
        for (int i = 0; i < kCopias; ++i) {
            sqlite3_bind_double(cab, 1, toOleDate(QDateTime::currentDateTime()));
            // A fixed figure: the raw side stores a total without working one out.
            sqlite3_bind_double(cab, 2, 1234.56);
            sqlite3_bind_double(cab, 3, toOleDate(QDate(2024, 3, 1)));
            sqlite3_step(cab);
            sqlite3_reset(cab);
            // Must be read before the lines go in, because each line inserted on this connection
            // changes the last rowid.
            const int64_t id = sqlite3_last_insert_rowid(raw);
            for (int l = 1; l <= 50; ++l) {
                sqlite3_bind_int64(lin, 1, id);
                sqlite3_bind_int(lin, 2, l);
                const QByteArray d = QStringLiteral("Artículo número %1").arg(l).toUtf8();
                const QByteArray a = QStringLiteral("ART%1").arg(l).toUtf8();
                sqlite3_bind_text(lin, 3, d.constData(), int(d.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(lin, 4, a.constData(), int(a.size()), SQLITE_TRANSIENT);
                sqlite3_bind_double(lin, 5, 1 + l % 3);
                sqlite3_bind_double(lin, 6, 1.25 * l);
                if (sqlite3_step(lin) != SQLITE_DONE)
                    vq::bench::falla("line: %s", sqlite3_errmsg(raw));
                sqlite3_reset(lin);
            }
        }
        crudo(raw, "ROLLBACK");
    }) / kCopias;
    // Both statements must be finalized before the close; with one still pending, sqlite3_close
    // returns SQLITE_BUSY and leaves the connection open.
    sqlite3_finalize(cab);
    sqlite3_finalize(lin);
    sqlite3_close(raw);

    // (3) A month of 50,000 log rows for the viewer.
    {
        db::Transaction t(base);
        const QDate inicio(2024, 3, 1);
        // The rows spread over all 31 days of March, from 8:00 to 21:59, with seven consecutive
        // rows to a ticket. Waiter codes run from 1 to 60 but just 1 to 50 were inserted above, so
        // the listing must also keep rows whose code is not among those.
        for (int i = 0; i < kFilasMes; ++i)
            base.execute(
                QStringLiteral("INSERT INTO Logusuarios (fecha, Hora, Operacion, Camarero, Ticket, Referencia, "
                               "Descripcion, Cantidad, pvp, Modificado, Total) VALUES (?, ?, ?, ?, ?, 'ART1', "
                               "'Caña', 1, 2.5, 2.5, 2.5)"),
                { inicio.addDays(i % 31), QTime(8 + i % 14, i % 60), 1 + i % 8, 1 + i % 60, 1200000 + i / 7 });
        t.commit();
    }
    auditoria::FiltroLog filtro;
    // These are the first and last days written above, so the filter must let every row of the
    // month through.
    filtro.desde = QDate(2024, 3, 1);
    filtro.hasta = QDate(2024, 3, 31);
    int filas = 0;
    const double mes = bench::mejor(
        kRondas, [&] { filas = int(auditoria::consulta_historico_log(filtro).filas.size()); },
        [&](int r) {
            // The listing is expected to hold two entries besides the log rows: 50,002 listed
            // gives 50,000. If consulta_historico_log adds more or fewer, this check and the count
            // printed below must change with it. It runs as a separate callback, not in the
            // function that lists.
            if (filas - 2 != kFilasMes)
                bench::falla("month listed, round %d: %d rows of %d", r, filas - 2, kFilasMes);
        });

    std::printf("Audit trails against raw SQLite\n");
    report("log row inside an open transaction", logNuestro, logCrudo);
    bench::objetivo_maximo("log row inside an open transaction (ratio)", logNuestro / logCrudo, 1.5);
    report("copy of a 50-line invoice (header + 50 lines)", copiaNuestra, copiaCruda);
    bench::objetivo_maximo("copy of a 50-line invoice (ratio)", copiaNuestra / copiaCruda, 2);
    // Divided by the whole raw copy, as in the line above, so the two ratios can be compared
    // directly.
    report("  of which the document total", soloTotal, copiaCruda);
    std::printf(
        "%-48s %9.1f ms for %d rows (aim: under 1000 ms)\n", "month of the operation log listed", mes * 1e3, filas - 2);
    bench::objetivo_bajo("month of the operation log listed (ms)", mes * 1e3, 1000);
    return bench::resultado();
}
