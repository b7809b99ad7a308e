#pragma once
// The ticket the ticket-screen benchmarks store: number 100001 of till 1,
// parked, in the company's main currency, with one line for each of the
// articles "A1".."An" (2 at 1,50, 10 % tax), written to the company file and
// shown on the screen.

#include "core/estado.h"
#include "platform/db/database.h"
#include "pos/ticket/ticketpantalla.h"

namespace vq::bench {

inline void prepara_ticket_aplazado(db::Database& base, pos::TicketPantalla& ticket, int lineas, int cliente = 0)
{
    {
        db::Transaction t(base);
        for (int i = 1; i <= lineas; ++i)
            base.execute(QStringLiteral("INSERT INTO Articulos (Referencia, Descripcion, [PVP 1], Stock) VALUES (?, ?, 1.5, 1000)"),
                { QStringLiteral("A%1").arg(i), QStringLiteral("Artículo %1").arg(i) });
        // In the company's currency, as the till stores a new ticket.
        base.execute(QStringLiteral("INSERT INTO [Cabecera Tickets de Venta] (Numero, Caja, Cliente, Moneda, Aplazado, flag) "
                                    "VALUES (100001, 1, ?, ?, -1, '0')"),
            { cliente, int(estado().MonedaPrincipal) });
        t.commit();
    }
    ticket.CajaActual = 1;
    ticket.configura_rejilla();
    ticket.Form_Load();
    ticket.PrimeraVez = false;
    ticket.TicketsNavegacion.findFirst(100001);
    ticket.cargar_ticket();
    ticket.gridArticulos.setRows(lineas + 1);
    for (int i = 1; i <= lineas; ++i) {
        ticket.gridArticulos.setTextMatrix(i, 0, QStringLiteral("A%1").arg(i));
        ticket.gridArticulos.setTextMatrix(i, 1, QStringLiteral("Artículo %1").arg(i));
        ticket.gridArticulos.setTextMatrix(i, 5, QStringLiteral("2,00"));
        ticket.gridArticulos.setTextMatrix(i, 6, QStringLiteral("1,50"));
        ticket.gridArticulos.setTextMatrix(i, 9, QStringLiteral("10"));
        ticket.gridArticulos.setTextMatrix(i, 11, QStringLiteral("No"));
    }
}

} // namespace vq::bench
