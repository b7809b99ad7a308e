// Invoicing tickets, against the same writes raw in one transaction:
//  - a customer's 10,000 pending tickets of three lines each, all chosen,
//    into one invoice (header, a heading line and three lines per ticket,
//    each ticket marked invoiced in one write, the receipts): the aim is a
//    ratio of 2 or less;
//  - one ticket of 50 lines (the invoice with its lines, the receipt, the
//    ticket's invoice links): the aim is a ratio of 2 or less.
// The two sides take turns, each round starting from a checkpointed file; a
// round whose invoice or marks are not on file afterwards fails the benchmark.

#include "bench/crudo.h"
#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "editors/facturacionalbaranes.h"
#include "editors/facturacionticket.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

namespace {

// Arguments: the number of tickets (default 10000).
int kTickets = 10000;
// With the default count the series runs from 900001 to 910000. Several conditions below test only
// Numero >= kPrimerTicket, so no other ticket may be numbered above it.
constexpr int kPrimerTicket = 900001; // till 9's series
// Lies below kPrimerTicket, so neither the undo nor the count of marked tickets touches it.
constexpr int kTicketLargo = 800001; // till 8's series: the 50-line ticket
constexpr int kLineasLargo = 50;
constexpr int kCliente = 1;
constexpr int kRondas = 3;
constexpr int kRondasUno = 30;

void vacia_registro_ft(sqlite3* crudo)
{
    // Copies the write-ahead log into the database file and cuts it to zero length, so that a
    // timed side does not pay for pages written before it. Both connections share that log, so
    // running it on the raw one serves both.
    sqlite3_wal_checkpoint_v2(crudo, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

// The tickets pending again, with no invoice mark as the till stores them,
// and the invoices of a round gone, outside the timing.
void deshace_ft(vq::db::Database& base)
{
    vq::db::Transaction t(base);
    // The upper bound is exclusive: with 10,000 tickets it covers 900001 up to, but not including,
    // 910001.
    base.execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [Forma de Pago]=?, [VentaEnFactura]=Null "
                                "WHERE Numero>=? AND Numero<?"),
        { QStringLiteral("Pendiente"), kPrimerTicket, kPrimerTicket + kTickets });
    // 600000 is the lowest invoice number of the rounds, so one condition removes those of the
    // program (600000 + i) and the raw ones (650000 + i). Receipts are found by their invoice, as
    // their own numbers are not known here.
    base.execute(QStringLiteral("DELETE FROM [Lineas Facturas de Venta] WHERE Numero>=?"), { 600000 });
    base.execute(QStringLiteral("DELETE FROM [Cabecera Facturas de Venta] WHERE Numero>=?"), { 600000 });
    base.execute(QStringLiteral("DELETE FROM [Recibos de Clientes] WHERE Factura>=?"), { 600000 });
    t.commit();
}

// What the raw side needs of a ticket line, prepared beforehand so that working it out is not
// timed.
struct LineaCruda {
    // UTF-8 bytes that are bound without a copy, so they must stay in place while the raw
    // statements run.
    QByteArray articulo;
    // The price without IVA, whereas the ticket line stores it with IVA.
    double precio;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is no number, and the lower limit turns that into one ticket. The
    // count must be settled before the tickets are inserted, as every later range and check uses
    // it.
    if (argc > 1)
        kTickets = std::max(1, std::atoi(argv[1]));
    vq::bench::TamanoEmpresa tamano;
    tamano.tickets = 200;
    tamano.lineas_por_ticket = 3;
    // A round fails unless exactly kTickets tickets are chosen, so the generated company must not
    // bring pending tickets of kCliente of its own.
    tamano.aplazados = 0;
    tamano.facturas = 20;
    tamano.movimientos = 20;

    QTemporaryDir dir;
    const QString carpeta = dir.filePath(QStringLiteral("programa"));
    const QString ruta = vq::bench::genera_empresa(carpeta, tamano);
    vq::SettingsStore ajustes(dir.filePath(QStringLiteral("ajustes.ini")));
    // The program keeps a pointer to this local object, which is why it is cleared before main
    // returns.
    vq::setSettings(&ajustes);
    vq::bench::abre_empresa_generada(carpeta, ruta, false);
    vq::estado().UsuarioActual = QStringLiteral("Supervisor");
    vq::db::Database& base = vq::base_empresa_abierta();
    // The rows of a table under a condition on one number.
    const auto cuenta = [&](const QString& donde, int numero) {
        // The text passed in holds the table and its condition with a single placeholder. COUNT(*)
        // yields a row even when nothing matches, so the value can be read straight away.
        auto c = base.openCursor(QStringLiteral("SELECT COUNT(*) FROM ") + donde, { numero });
        return c->value(0).toInt();
    };
    // Three entries per ticket in ticket order: line l of ticket k, both from 0, is at k * 3 + l.
    std::vector<LineaCruda> lineas;
    {
        vq::db::Transaction t(base);
        for (int n = kPrimerTicket; n < kPrimerTicket + kTickets; ++n) {
            base.execute(
                QStringLiteral("INSERT INTO [Cabecera Tickets de Venta] (Numero, Fecha, Hora, Moneda, Cliente, "
                               "Caja, Camarero, [Forma de Pago]) VALUES (?, ?, ?, 2, ?, 9, 1, 'Pendiente')"),
                { n, QDate(2024, 6, 1), QDateTime(QDate(1899, 12, 30), QTime(12, 0)), kCliente });
            for (int l = 1; l <= 3; ++l) {
                // Includes 21% IVA: ticket 900001 gives 1.21 * (1 + 1) = 2.42, kept for the raw
                // side as 2.42 / 1.21 = 2. Net prices run from 1 to 5.
                const double precio = 1.21 * (1 + n % 5);
                base.execute(QStringLiteral("INSERT INTO [Lineas Tickets de Venta] (Numero, Linea, Articulo, "
                                            "Descripcion, Coste, Cantidad, Precio, Descuento, IVA, RE) "
                                            "VALUES (?, ?, ?, 'Articulo', 0, 2, ?, 0, 21, 0)"),
                    { n, l, QStringLiteral("A%1").arg(l), precio });
                lineas.push_back({ QStringLiteral("A%1").arg(l).toUtf8(), precio / 1.21 });
            }
        }
        // Stored as 'Contado' and not 'Pendiente', which keeps it out of the pending tickets that
        // the first part invoices.
        base.execute(QStringLiteral("INSERT INTO [Cabecera Tickets de Venta] (Numero, Fecha, Hora, Moneda, Cliente, "
                                    "Caja, Camarero, [Forma de Pago]) VALUES (?, ?, ?, 2, ?, 8, 1, 'Contado')"),
            { kTicketLargo, QDate(2024, 6, 1), QDateTime(QDate(1899, 12, 30), QTime(12, 0)), kCliente });
        for (int l = 1; l <= kLineasLargo; ++l)
            base.execute(QStringLiteral("INSERT INTO [Lineas Tickets de Venta] (Numero, Linea, Articulo, Descripcion, "
                                        "Coste, Cantidad, Precio, Descuento, IVA, RE) "
                                        "VALUES (?, ?, ?, 'Articulo', 0, 1, 2.42, 0, 21, 0)"),
                { kTicketLargo, l, QStringLiteral("A%1").arg(1 + l % 9) });
        // Must come before the raw connection writes: SQLite allows one writer at a time, and
        // uncommitted rows are invisible to another connection.
        t.commit();
    }
    sqlite3* crudo = vq::bench::abre_crudo(ruta);
    // IMMEDIATE takes the write lock at the start and not at the first insert.
    sqlite3_stmt* empieza = vq::bench::prepara_crudo(crudo, "BEGIN IMMEDIATE");
    sqlite3_stmt* termina = vq::bench::prepara_crudo(crudo, "COMMIT");

    // ---- The customer's tickets into one invoice.
    vq::editores::FacturacionAlbaranes f(vq::editores::perfil_facturar_cliente_ticket());
    f.carga();
    f.opcion_impresion = QStringLiteral("No");
    double crear = 1e9;
    // Turns false at the first failure and stays so. The call stands before the && so that it
    // still runs after an earlier failure.
    bool creada = true;
    size_t elegidos = 0;
    sqlite3_stmt* cab = vq::bench::prepara_crudo(crudo,
        "INSERT INTO \"Cabecera Facturas de Venta\" (Numero, Fecha, Moneda, Cliente, \"Forma de Pago\", "
        "\"Tipo Portes\") VALUES (?, 45474, 2, 1, 1, 'D')");
    sqlite3_stmt* encabezado = vq::bench::prepara_crudo(
        crudo, "INSERT INTO \"Lineas Facturas de Venta\" (Numero, Linea, Descripcion) VALUES (?, ?, ?)");
    sqlite3_stmt* lin = vq::bench::prepara_crudo(crudo,
        "INSERT INTO \"Lineas Facturas de Venta\" (Numero, Linea, Articulo, Descripcion, Coste, Cantidad, Precio, "
        "Descuento, IVA, RE) VALUES (?, ?, ?, 'Articulo', 0, 2, ?, 0, 21, 0)");
    // The condition on 'Pendiente' means a ticket that was not reset stays unmarked by this round.
    sqlite3_stmt* marca = vq::bench::prepara_crudo(crudo,
        "UPDATE \"Cabecera Tickets de Venta\" SET \"Forma de Pago\" = 'Facturado', VentaEnFactura = ? WHERE Numero = ? "
        "AND \"Forma de Pago\" = 'Pendiente'");
    // Takes the highest receipt number plus one; Coalesce makes it 1 when the table is empty.
    sqlite3_stmt* rec = vq::bench::prepara_crudo(crudo,
        "INSERT INTO \"Recibos de Clientes\" (\"Numero Recibo\", Factura, Orden, Cliente, Importe, Moneda) "
        "VALUES ((SELECT Coalesce(Max(\"Numero Recibo\"), 0) + 1 FROM \"Recibos de Clientes\"), ?, 1, 1, 100, 2)");
    double crear_crudo = 1e9;
    for (int i = 0; i < kRondas; ++i) {
        // The tickets must be pending again before the customer is entered below, or there would
        // be none to choose.
        deshace_ft(base);
        f.nueva_factura(false);
        // The number is set by hand so that the check after the timing knows which invoice to look
        // for.
        f.cambia_campo(0, QString::number(600000 + i));
        f.cambia_campo(1, QStringLiteral("01-07-2024"));
        f.cambia_campo(4, QString::number(kCliente));
        f.sale_campo(4);
        f.agrega_todos();
        // Read before the invoice is created, so the check does not depend on what creating it
        // does to the choice.
        elegidos = f.seleccionados().size();
        // Comes after the undo and the choice, so that the undo's writes are out of the log when
        // the clock starts.
        vacia_registro_ft(crudo);
        crear = std::min(crear, vq::bench::segundos([&] { creada = f.crea_factura_seleccion() && creada; }));
        if (!creada || elegidos != size_t(kTickets)
            || cuenta(QStringLiteral("[Cabecera Facturas de Venta] WHERE Numero = ?"), 600000 + i) != 1
            || cuenta(QStringLiteral("[Cabecera Tickets de Venta] WHERE Numero >= ? AND [Forma de Pago] = 'Facturado'"),
                   kPrimerTicket)
                != kTickets)
            vq::bench::falla("tickets into one invoice, round %d: the invoice and its marks are not on file", i + 1);

        // The program's side has just marked every ticket, and the raw update only marks pending
        // ones.
        deshace_ft(base);
        vacia_registro_ft(crudo);
        const int numero = 650000 + i;
        crear_crudo = std::min(crear_crudo, vq::bench::segundos([&] {
            vq::bench::paso_crudo(empieza);
            sqlite3_bind_int(cab, 1, numero);
            vq::bench::paso_crudo(cab);
            int linea = 0;
            for (int k = 0; k < kTickets; ++k) {
                const QByteArray texto
                    = QStringLiteral("Fecha: 01-06-2024 Fac. Simp. Nº: %1").arg(kPrimerTicket + k).toUtf8();
                sqlite3_bind_int(encabezado, 1, numero);
                sqlite3_bind_int(encabezado, 2, ++linea);
                sqlite3_bind_text(encabezado, 3, texto.constData(), -1, SQLITE_TRANSIENT);
                vq::bench::paso_crudo(encabezado);
                for (int l = 0; l < 3; ++l) {
                    const LineaCruda& c = lineas[size_t(k * 3 + l)];
                    sqlite3_bind_int(lin, 1, numero);
                    sqlite3_bind_int(lin, 2, ++linea);
                    // SQLITE_STATIC makes no copy, which holds because lineas is not changed after
                    // it was filled. The heading text above dies with each pass and is copied
                    // instead.
                    sqlite3_bind_text(lin, 3, c.articulo.constData(), -1, SQLITE_STATIC);
                    sqlite3_bind_double(lin, 4, c.precio);
                    vq::bench::paso_crudo(lin);
                }
                sqlite3_bind_int(marca, 1, numero);
                sqlite3_bind_int(marca, 2, kPrimerTicket + k);
                vq::bench::paso_crudo(marca);
            }
            sqlite3_bind_int(rec, 1, numero);
            vq::bench::paso_crudo(rec);
            vq::bench::paso_crudo(termina);
        }));
        // Counted through the program's connection, which sees the raw rows because the timed part
        // ended with its commit.
        if (cuenta(QStringLiteral("[Cabecera Tickets de Venta] WHERE Numero >= ? AND [Forma de Pago] = 'Facturado'"),
                kPrimerTicket)
            != kTickets)
            vq::bench::falla("raw tickets into one invoice, round %d: the marks are not on file", i + 1);
    }
    vq::bench::informa("tickets of 3 lines into one invoice", crear, crear_crudo);
    std::printf("%zu tickets chosen: ratio %.2f (aim 2 or less) %s\n", elegidos, crear / crear_crudo,
        vq::bench::objetivo_maximo("tickets into one invoice (ratio)", crear / crear_crudo, 2) ? "ok" : "SLOW");

    // ---- One ticket of 50 lines. The raw side writes the same rows with the
    // same columns the program sets (the rest take the tables' defaults on
    // both sides), and the two sides alternate round by round so that both
    // meet the same load on the machine.
    const vq::editores::OpcionesFacturaTicket& tactil = vq::editores::opciones_factura_ticket_tactil();
    vq::editores::PeticionFacturaTicket p;
    p.ticket = kTicketLargo;
    p.cliente = kCliente;
    sqlite3_stmt* cab_uno = vq::bench::prepara_crudo(crudo,
        "INSERT INTO \"Cabecera Facturas de Venta\" (Numero, Fecha, Moneda, Cliente, Representante, Comision, "
        "\"Aplicar Comision\", \"Forma de Pago\", \"Fecha Caducidad\", \"Realizado por\", \"Razon Social\", "
        "Domicilio, Poblacion, Provincia, Pais, \"Codigo Postal\", Telefono, Notas, Transportista, \"Tipo Portes\", "
        "\"Descuento PP\", Gastos, Portes) VALUES (?, 45474, 2, 1, 0, 0, 'Total', 2, 0, '', 'Clientes Varios', '', "
        "'', '', 'España', 0, '', '', '', 'D', 0, 0, 0)");
    // One unit at 2, the ticket's 2.42 without its 21% IVA.
    sqlite3_stmt* lin_uno = vq::bench::prepara_crudo(crudo,
        "INSERT INTO \"Lineas Facturas de Venta\" (Numero, Linea, Articulo, Descripcion, Coste, Talla, Color, "
        "Cantidad, Precio, Descuento, IVA, RE) VALUES (?, ?, ?, 'Articulo', 0, NULL, NULL, 1, 2, 0, 21, 0)");
    // 121 is 50 lines * 2 * 1.21. The receipt number is bound here, not looked up as in the first
    // part, because the rounds choose it themselves.
    sqlite3_stmt* rec_uno = vq::bench::prepara_crudo(crudo,
        "INSERT INTO \"Recibos de Clientes\" (\"Numero Recibo\", Factura, Orden, Cliente, Caja, \"Lugar Libramiento\", "
        "\"Fecha Libramiento\", Vencimiento, Descripcion, Clausulas, Importe, Estado, Banco, \"Domicilio Banco\", "
        "Entidad, Sucursal, DC, Cuenta, Moneda) VALUES (?, ?, 1, 1, 0, '', 45474, 45474, ?, ' ', 121, 'Pendiente', '', "
        "'', "
        "'', '', '', '', 2)");
    sqlite3_stmt* enlace = vq::bench::prepara_crudo(
        crudo, "UPDATE \"Cabecera Tickets de Venta\" SET FacturaTicket = ?, VentaEnFactura = ? WHERE Numero = ?");
    // The 50-line ticket was stored as 'Contado', so the condition on 'Pendiente' is there for the
    // cost of the statement and not for a mark.
    sqlite3_stmt* facturado = vq::bench::prepara_crudo(crudo,
        "UPDATE \"Cabecera Tickets de Venta\" SET \"Forma de Pago\" = 'Facturado' WHERE Numero = ? AND "
        "\"Forma de Pago\" = 'Pendiente'");
    double uno = 1e9;
    double uno_crudo = 1e9;
    bool escrito = true;
    for (int i = 0; i < kRondasUno; ++i) {
        // The same ticket each round, its sale freed of the last round's
        // invoice as deleting that invoice leaves it.
        base.execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [FacturaTicket] = 0, [VentaEnFactura] = 0 "
                                    "WHERE [Numero] = ?"),
            { kTicketLargo });
        // The reset above has just written to the log, so it is emptied after it.
        vacia_registro_ft(crudo);
        // The program picks the invoice number itself, so success is told by the count rising by
        // one. It is taken anew each round because the invoices of both sides stay on file.
        const int facturas = cuenta(QStringLiteral("[Cabecera Facturas de Venta] WHERE Numero > ?"), 0);
        uno = std::min(
            uno, vq::bench::segundos([&] { escrito = vq::editores::escribe_factura_ticket(tactil, p) && escrito; }));
        // A new invoice, and the ticket's sale linked to it.
        if (!escrito || cuenta(QStringLiteral("[Cabecera Facturas de Venta] WHERE Numero > ?"), 0) != facturas + 1
            || cuenta(
                   QStringLiteral("[Cabecera Tickets de Venta] WHERE Numero = ? AND VentaEnFactura <> 0"), kTicketLargo)
                != 1)
            vq::bench::falla("one ticket, round %d: its invoice is not on file", i + 1);

        // Clears what the program's side has just written. The ticket's links need no reset here,
        // as the raw update overwrites them whatever they hold.
        vacia_registro_ft(crudo);
        // Numbers going down, below the ones the program takes next (the
        // highest plus one), so that the two sides never meet.
        const int factura = 700000 - i;
        // Over the 30 rounds receipts go from 800000 down to 799971, and invoices from 700000 down
        // to 699971, clear of the 650002 left by the first part.
        const int recibo = 800000 - i;
        // Declared outside the lambda because it is bound without a copy and must live until the
        // receipt is written.
        const QByteArray descripcion = QStringLiteral("Cobro Factura nº %1 del 01-07-2024").arg(factura).toUtf8();
        uno_crudo = std::min(uno_crudo, vq::bench::segundos([&] {
            vq::bench::paso_crudo(empieza);
            sqlite3_bind_int(cab_uno, 1, factura);
            vq::bench::paso_crudo(cab_uno);
            for (int l = 1; l <= kLineasLargo; ++l) {
                // The same formula as when the ticket was stored, so both sides write the same
                // articles.
                const QByteArray art = QStringLiteral("A%1").arg(1 + l % 9).toUtf8();
                sqlite3_bind_int(lin_uno, 1, factura);
                sqlite3_bind_int(lin_uno, 2, l);
                sqlite3_bind_text(lin_uno, 3, art.constData(), -1, SQLITE_TRANSIENT);
                vq::bench::paso_crudo(lin_uno);
            }
            sqlite3_bind_int(rec_uno, 1, recibo);
            sqlite3_bind_int(rec_uno, 2, factura);
            sqlite3_bind_text(rec_uno, 3, descripcion.constData(), -1, SQLITE_STATIC);
            vq::bench::paso_crudo(rec_uno);
            sqlite3_bind_int(enlace, 1, factura);
            sqlite3_bind_int(enlace, 2, factura);
            sqlite3_bind_int(enlace, 3, kTicketLargo);
            vq::bench::paso_crudo(enlace);
            sqlite3_bind_int(facturado, 1, kTicketLargo);
            vq::bench::paso_crudo(facturado);
            vq::bench::paso_crudo(termina);
        }));
    }
    vq::bench::informa("one ticket of 50 lines", uno, uno_crudo);
    std::printf("one ticket: ratio %.2f (aim 2 or less) %s\n", uno / uno_crudo,
        vq::bench::objetivo_maximo("one ticket (ratio)", uno / uno_crudo, 2) ? "ok" : "SLOW");

    // Statements go before the connection, since sqlite3_close refuses to close while one is still
    // open.
    for (sqlite3_stmt* st :
        { empieza, termina, cab, encabezado, lin, marca, rec, cab_uno, lin_uno, rec_uno, enlace, facturado })
        sqlite3_finalize(st);
    sqlite3_close(crudo);
    // elegidos holds the last round's choice; the two flags cover all rounds.
    const bool bien = creada && escrito && elegidos == size_t(kTickets);
    std::printf("%s\n", bien ? "invoices written" : "AN INVOICE WAS NOT WRITTEN");
    // Releases the company's database while the temporary folder still exists; base is not valid
    // to use after it.
    vq::estado().BaseDatosEmpresa.reset();
    // ajustes is destroyed when main returns, so the program's pointer to it is cleared first.
    vq::setSettings(nullptr);
    return vq::bench::resultado(bien);
}
