// Parked tickets on a file of 10,000 tickets, against hand-written SQLite
// calls on the same file: (1) opening a table's parked ticket from the keypad
// (the table's newest parked ticket, the terminal lock, the load of header
// and lines) against the raw query, lock update and reads (aim: 3 or less);
// (2) merging a parked 50-line ticket into another of 50 lines (with the
// reload of the merged ticket) against the raw line updates and header
// delete in one transaction followed by the reads of the merged ticket's
// header and lines (aim: 2 or less).
// Each side is the best of several rounds; a round that did not leave the
// ticket shown and taken, or merged on file, fails the benchmark.

#include "bench/crudo.h"
#include "bench/empresa_primer_arranque.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "platform/db/database.h"
#include "pos/ticket/ticketpantalla.h"

#include <QCoreApplication>
#include <cstdio>
#include <optional>

using namespace vq;

namespace {

using bench::informa;

constexpr int kTickets = 10000;
constexpr int kLineas = 50;
const int kRondas = qEnvironmentVariableIntValue("VQ_RONDAS") > 0 ? qEnvironmentVariableIntValue("VQ_RONDAS") : 15;

// The merge always finds the chosen ticket parked at another table.
struct BuscaAplazado : pos::DialogosTicket {
    QString numero;
    std::optional<QString> busca_tickets_aplazados(int, int32_t, const QString&) override { return numero; }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::EmpresaPrimerArranque empresa;
    empresa.en_euros();
    db::Database& base = empresa.base();
    {
        db::Transaction t(base);
        for (int i = 1; i <= kTickets; ++i)
            base.execute(QStringLiteral(
                             "INSERT INTO [Cabecera Tickets de Venta] (Numero, Caja, Mesa, Aplazado, Facturado, flag) "
                             "VALUES (?, 1, ?, ?, 0, '0')"),
                { 100000 + i, i % 40, i > kTickets - 40 });
        for (int i = 1; i <= kLineas; ++i)
            base.execute(QStringLiteral("INSERT INTO [Lineas Tickets de Venta] (Numero, Linea, Articulo, Descripcion, "
                                        "Cantidad, Precio, IVA) "
                                        "VALUES (?, ?, 'A', 'A', 1, 1.5, 10)"),
                { 100000 + kTickets, i });
        t.commit();
    }

    // The in-use mark of a stored ticket.
    const auto marca = [&](int numero) {
        auto c = base.openCursor(
            QStringLiteral("SELECT flag FROM [Cabecera Tickets de Venta] WHERE Numero = ?"), { numero });
        return c->eof() ? QString() : c->value(0).toString();
    };
    // The lines stored under a ticket, and whether its header is there.
    const auto lineas = [&](int numero) {
        auto c = base.openCursor(
            QStringLiteral("SELECT COUNT(*) FROM [Lineas Tickets de Venta] WHERE Numero = ?"), { numero });
        return c->value(0).toInt();
    };
    const auto existe = [&](int numero) {
        auto c = base.openCursor(
            QStringLiteral("SELECT Numero FROM [Cabecera Tickets de Venta] WHERE Numero = ?"), { numero });
        return !c->eof();
    };

    pos::TicketPantalla ticket;
    ticket.CajaActual = 1;
    ticket.configura_rejilla();
    ticket.Form_Load();
    ticket.TerminalActual = QStringLiteral("3");
    ticket.comMesaItems = { QStringLiteral("0 - BARRA") };
    // Each round starts on a new ticket, the table's ticket let go by the
    // screen as it leaves it, and must end with it shown and taken.
    double abre = 1e9;
    for (int r = 1; r <= kRondas; ++r) {
        if (!ticket.nuevo_ticket(false) || marca(110000) != QStringLiteral("0"))
            bench::falla("open, round %d: the screen did not let the table's ticket go", r);
        ticket.etiNumero = QStringLiteral("0");
        const qsizetype cajas = bench::cajas_mostradas();
        abre = std::min(abre, bench::segundos([&] { ticket.btnMesa_Click(); }));
        bench::sin_cajas_desde(cajas, "open", r);
        if (ticket.bdCampo[0] != QStringLiteral("110000") || ticket.gridArticulos.Rows() != kLineas + 1
            || marca(110000) != ticket.TerminalActual)
            bench::falla("open, round %d: the table's ticket was not shown and taken", r);
    }

    // The raw side takes the ticket as the screen does: free before each
    // round, marked by the round.
    ticket.nuevo_ticket(false);
    sqlite3* raw = bench::abre_crudo(empresa.fichero());
    double abreCrudo = 1e9;
    for (int r = 1; r <= kRondas; ++r) {
        sqlite3_exec(raw, "UPDATE \"Cabecera Tickets de Venta\" SET flag = '0' WHERE Numero = 110000", nullptr, nullptr,
            nullptr);
        abreCrudo = std::min(abreCrudo, bench::segundos([&] {
            for (const char* sql :
                { "SELECT Numero FROM \"Cabecera Tickets de Venta\" WHERE Aplazado = -1 AND Mesa = 0 "
                  "ORDER BY Fecha DESC, Hora DESC, Numero DESC",
                    "SELECT flag FROM \"Cabecera Tickets de Venta\" WHERE Numero = 110000",
                    "UPDATE \"Cabecera Tickets de Venta\" SET flag = '3' WHERE Numero = 110000 AND flag = '0'",
                    "SELECT * FROM \"Cabecera Tickets de Venta\" WHERE Numero = 110000",
                    "SELECT * FROM \"Lineas Tickets de Venta\" WHERE Numero = 110000 ORDER BY Linea" }) {
                sqlite3_stmt* st = nullptr;
                sqlite3_prepare_v2(raw, sql, -1, &st, nullptr);
                while (sqlite3_step(st) == SQLITE_ROW)
                    for (int c = 0; c < sqlite3_column_count(st); ++c)
                        (void)sqlite3_column_text(st, c);
                sqlite3_finalize(st);
            }
        }));
        if (marca(110000) != QStringLiteral("3"))
            bench::falla("open, round %d: the raw side did not take the ticket", r);
    }
    (void)sqlite3_exec(
        raw, "UPDATE \"Cabecera Tickets de Venta\" SET flag = '0' WHERE Numero = 110000", nullptr, nullptr, nullptr);

    // Merging: each round stores two fresh parked tickets of 50 lines, shows
    // the one at table 0 and merges the one at table 1 into it.
    BuscaAplazado dialogos;
    ticket.dialogos = &dialogos;
    ticket.PrimeraVez = false;
    int siguiente = 120000;
    const auto prepara = [&](int numero, int mesa) {
        db::Transaction t(base);
        base.execute(
            QStringLiteral("INSERT INTO [Cabecera Tickets de Venta] (Numero, Caja, Mesa, Aplazado, Facturado, flag) "
                           "VALUES (?, 1, ?, -1, 0, '0')"),
            { numero, mesa });
        for (int i = 1; i <= kLineas; ++i)
            base.execute(QStringLiteral("INSERT INTO [Lineas Tickets de Venta] (Numero, Linea, Articulo, Descripcion, "
                                        "Cantidad, Precio, IVA) "
                                        "VALUES (?, ?, 'B', 'B', 1, 1.5, 10)"),
                { numero, i });
        t.commit();
    };
    // A merge on the screen and then a raw one, round after round, so that a
    // change of the machine's load falls on both alike.
    double incluye = 1e9;
    double incluyeCrudo = 1e9;
    for (int r = 0; r < kRondas; ++r) {
        {
            const int m = ++siguiente;
            const int n = ++siguiente;
            prepara(m, 0);
            prepara(n, 1);
            ticket.abre_ticket_reservado(m);
            ticket.comMesa = QStringLiteral("0 - BARRA");
            dialogos.numero = QString::number(n);
            const qsizetype cajas = bench::cajas_mostradas();
            incluye = std::min(incluye, bench::segundos([&] { ticket.cambiar_mesa(); }));
            bench::sin_cajas_desde(cajas, "merge", r + 1);
            // The chosen ticket's lines went onto the one shown, which the
            // screen shows again with both; the chosen one is gone.
            if (lineas(m) != 2 * kLineas || existe(n) || ticket.bdCampo[0] != QString::number(m)
                || ticket.gridArticulos.Rows() < 2 * kLineas + 1)
                bench::falla("merge, round %d: ticket %d was not merged into %d", r + 1, n, m);
        }
        const int m = ++siguiente;
        const int n = ++siguiente;
        prepara(m, 0);
        prepara(n, 1);
        incluyeCrudo = std::min(incluyeCrudo, bench::mejor(1, [&] {
            sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(raw,
                "UPDATE \"Lineas Tickets de Venta\" SET Numero = ?, Linea = ? WHERE Numero = ? AND Linea = ?", -1, &st,
                nullptr);
            for (int i = kLineas; i >= 1; --i) {
                sqlite3_bind_int(st, 1, m);
                sqlite3_bind_int(st, 2, kLineas + (kLineas - i) + 1);
                sqlite3_bind_int(st, 3, n);
                sqlite3_bind_int(st, 4, i);
                sqlite3_step(st);
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
            const QByteArray borra
                = QStringLiteral("DELETE FROM \"Cabecera Tickets de Venta\" WHERE Numero = %1").arg(n).toUtf8();
            sqlite3_exec(raw, borra.constData(), nullptr, nullptr, nullptr);
            sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
            // The merged ticket read back whole, as the screen shows it again.
            for (const QString& sql : { QStringLiteral("SELECT * FROM \"Cabecera Tickets de Venta\" WHERE Numero = %1"),
                     QStringLiteral("SELECT * FROM \"Lineas Tickets de Venta\" WHERE Numero = %1 ORDER BY Linea") }) {
                const QByteArray texto = sql.arg(m).toUtf8();
                sqlite3_stmt* lee = nullptr;
                sqlite3_prepare_v2(raw, texto.constData(), -1, &lee, nullptr);
                while (sqlite3_step(lee) == SQLITE_ROW)
                    for (int c = 0; c < sqlite3_column_count(lee); ++c)
                        (void)sqlite3_column_text(lee, c);
                sqlite3_finalize(lee);
            }
        }));
        if (lineas(m) != 2 * kLineas || existe(n))
            bench::falla("merge, round %d: the raw merge did not store", r + 1);
    }
    sqlite3_close(raw);

    informa("open a table's parked ticket (10,000 tickets)", abre, abreCrudo, 3);
    informa("merge a parked 50-line ticket", incluye, incluyeCrudo, 2);
    return bench::resultado();
}
