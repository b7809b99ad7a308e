// A stored ticket of 50 lines on the ticket screen against hand-written
// SQLite calls on the same file: (1) saving it parked (header, stock given
// back and taken, old lines removed, the 50 lines written, in one
// transaction) against the raw header update, line delete and 50 line
// inserts in one transaction (aim: 2 or less); (2) loading it onto the screen
// against the raw reads of its header and lines (aim: 3 or less). Each side
// is the best of several rounds, the two sides' rounds in turns. Each save
// stores a note of its own, which the file must hold after it, and each load
// must show the whole ticket; a round that did not fails the benchmark.

#include "bench/crudo.h"
#include "bench/empresa_primer_arranque.h"
#include "bench/medida.h"
#include "bench/ticketaplazado.h"
#include "core/estado.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "pos/ticket/ticketpantalla.h"

#include <QCoreApplication>
#include <cstdio>

using namespace vq;

namespace {

using bench::informa;

constexpr int kLineas = 50;
const int kRondas = qEnvironmentVariableIntValue("VQ_RONDAS") > 0 ? qEnvironmentVariableIntValue("VQ_RONDAS") : 15;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::EmpresaPrimerArranque empresa;
    empresa.en_euros();
    EstadoGlobal& e = estado();
    e.ImporteMinimoFactura = 1000000;
    db::Database& base = empresa.base();
    pos::TicketPantalla ticket;
    bench::prepara_ticket_aplazado(base, ticket, kLineas);
    ticket.PanelTicket[4] = QStringLiteral("Aplazado");

    // The file holds the ticket parked with the note given and its lines.
    const auto guardado_aparcado = [&](const QString& nota) {
        auto c = base.openCursor(
            QStringLiteral("SELECT Notas, Aplazado FROM [Cabecera Tickets de Venta] WHERE Numero = 100001"));
        auto l
            = base.openCursor(QStringLiteral("SELECT COUNT(*) FROM [Lineas Tickets de Venta] WHERE Numero = 100001"));
        return !c->eof() && c->value(0).toString() == nota && db::toBool(c->value(1)) && l->value(0).toInt() == kLineas;
    };

    sqlite3* raw = bench::abre_crudo(empresa.fichero());
    sqlite3_exec(raw,
        "INSERT INTO \"Cabecera Tickets de Venta\" (Numero, Caja, Aplazado, flag) VALUES (200001, 2, -1, '0')", nullptr,
        nullptr, nullptr);
    // Each side's rounds alternate with the other's, so that a change of the
    // machine's load falls on both alike.
    bench::MejoresAlternos guardado, carga;
    {
        bench::GuardadoCrudoTicket crudo(raw, 200001,
            "UPDATE \"Cabecera Tickets de Venta\" SET Fecha = ?, Hora = ?, Personas = 1, Moneda = 2, "
            "Cliente = 0, Caja = 1, Camarero = 0, Mesa = 0, Cuenta = 0, \"Forma de Pago\" = 'Efectivo', Entrega = 0, "
            "Notas = '', Aplazado = -1, flag = '0' WHERE Numero = 200001");
        // Each round stores a change of its own (the ticket's note), which
        // the file must hold after it.
        int ronda = 0;
        bool hecho = false;
        const qsizetype cajas = bench::cajas_mostradas();
        guardado = bench::mejores_alternos(
            kRondas,
            [&] {
                ticket.NotasTicket = QStringLiteral("ronda %1").arg(++ronda);
                ticket.TicketModificado = true;
                hecho = ticket.guarda_ticket();
            },
            [&] { crudo.guarda(kLineas); },
            [&](int r) {
                bench::sin_cajas_desde(cajas, "save", r);
                if (!hecho || !guardado_aparcado(ticket.NotasTicket))
                    bench::falla("save, round %d: the parked ticket was not stored", r);
            });
    }
    // A raw client that runs the two reads: prepared, stepped through every
    // column, finished.
    int ronda = 0;
    carga = bench::mejores_alternos(
        kRondas,
        [&] {
            ++ronda;
            ticket.cargar_ticket();
            if (ticket.CargaIncompleta || ticket.bdCampo[0] != QStringLiteral("100001")
                || ticket.gridArticulos.Rows() != kLineas + 1)
                bench::falla("load, round %d: the ticket was not shown whole", ronda);
        },
        [&] {
            for (const char* sql : { "SELECT * FROM \"Cabecera Tickets de Venta\" WHERE Numero = 200001",
                     "SELECT * FROM \"Lineas Tickets de Venta\" WHERE Numero = 200001 ORDER BY Linea" }) {
                sqlite3_stmt* st = nullptr;
                sqlite3_prepare_v2(raw, sql, -1, &st, nullptr);
                while (sqlite3_step(st) == SQLITE_ROW)
                    for (int c = 0; c < sqlite3_column_count(st); ++c)
                        if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                            (void)sqlite3_column_text(st, c);
                        else
                            (void)sqlite3_column_double(st, c);
                sqlite3_finalize(st);
            }
        });
    sqlite3_close(raw);

    informa("save of a parked 50-line ticket", guardado.nuestro, guardado.crudo, 2);
    informa("load of a 50-line ticket", carga.nuestro, carga.crudo, 3);
    return bench::resultado();
}
