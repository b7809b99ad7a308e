// Charging a parked 50-line ticket on the ticket screen (the charge command
// with the payment accepted at once and no printout: the checks, the ticket
// stored as charged with its payment, its lines, its stock and the
// customer's loyalty balance, in one transaction) against hand-written
// SQLite calls on the same file: the header update, the line delete, the 50
// line inserts and the balance update in one transaction (aim: 2 or less).
// Each side is the best of several rounds; the ticket is parked again between
// rounds, outside the time taken.

#include "bench/crudo.h"
#include "bench/empresa_primer_arranque.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "platform/db/database.h"
#include "platform/settings.h"
#include "pos/ticketpantalla.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>

using namespace vq;

namespace {

using bench::informa;

constexpr int kLineas = 50;
const int kRondas = qEnvironmentVariableIntValue("VQ_RONDAS") > 0 ? qEnvironmentVariableIntValue("VQ_RONDAS") : 15;

// The payment window accepting the whole amount in cash, no printout.
struct CobroInmediato : pos::DialogosTicket {
    pos::ResultadoCobro cobra_ticket(const pos::EntradaCobro& e) override
    {
        pos::ResultadoCobro r;
        r.Eleccion = true;
        r.Resultado1 = QStringLiteral("7");
        r.FormaPago = QStringLiteral("Efectivo");
        r.ImporteEntrega = e.TotalTicket;
        r.Cambio = QStringLiteral("0");
        r.NombreFP[1] = QStringLiteral("Efectivo");
        r.ImporteFP[1] = e.TotalTicket;
        return r;
    }
};

struct SinImpresoras : pos::ImpresionTicket {
    bool imprime_ticket_formato(int32_t, int32_t, bool, bool, bool, bool, bool, int, bool, bool) override
    {
        return true;
    }
    bool hay_lineas_sin_imprimir(int32_t, int, bool) override { return false; }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::EmpresaPrimerArranque empresa;
    empresa.en_euros();
    EstadoGlobal& e = estado();
    e.ImporteMinimoFactura = 1000000;
    db::Database& base = empresa.base();
    {
        db::Transaction t(base);
        for (int i = 1; i <= kLineas; ++i)
            base.execute(QStringLiteral("INSERT INTO Articulos (Referencia, Descripcion, [PVP 1], Stock) VALUES (?, ?, 1.5, 1000)"),
                { QStringLiteral("A%1").arg(i), QStringLiteral("Artículo %1").arg(i) });
        base.execute(QStringLiteral("INSERT INTO Clientes (Codigo, [Razon Social], fidelizacion) VALUES (7, 'FIEL', 0)"));
        base.execute(QStringLiteral("INSERT INTO [Cabecera Tickets de Venta] (Numero, Caja, Cliente, Aplazado, flag) "
                                    "VALUES (100001, 1, 7, -1, '0')"));
        t.commit();
    }
    for (const char* clave : { "NoPreguntarFinalizarTickets", "NoAñadirTicketNuevo" })
        settings().save(QStringLiteral("OpcionesTPV"), QString::fromUtf8(clave), QStringLiteral("Si"));
    settings().save(QStringLiteral("OpcionesTPV"), QStringLiteral("fidelizacion"), QStringLiteral("5"));

    CobroInmediato cobro;
    SinImpresoras impresoras;
    pos::TicketPantalla ticket;
    ticket.CajaActual = 1;
    ticket.dialogos = &cobro;
    ticket.impresion = &impresoras;
    ticket.configura_rejilla();
    ticket.Form_Load();
    ticket.PrimeraVez = false;
    ticket.TicketsNavegacion.findFirst(100001);
    ticket.cargar_ticket();
    ticket.gridArticulos.setRows(kLineas + 1);
    for (int i = 1; i <= kLineas; ++i) {
        ticket.gridArticulos.setTextMatrix(i, 0, QStringLiteral("A%1").arg(i));
        ticket.gridArticulos.setTextMatrix(i, 1, QStringLiteral("Artículo %1").arg(i));
        ticket.gridArticulos.setTextMatrix(i, 5, QStringLiteral("2,00"));
        ticket.gridArticulos.setTextMatrix(i, 6, QStringLiteral("1,50"));
        ticket.gridArticulos.setTextMatrix(i, 9, QStringLiteral("10"));
        ticket.gridArticulos.setTextMatrix(i, 11, QStringLiteral("No"));
    }
    ticket.etiImportes[8] = QStringLiteral("150,00");

    double cobrado = 1e300;
    for (int i = 0; i < kRondas; ++i) {
        base.execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET Aplazado = -1 WHERE Numero = 100001"));
        ticket.bdCampo[0] = QStringLiteral("100001");
        ticket.PanelTicket[4] = QStringLiteral("Aplazado");
        ticket.TicketNuevo = false;
        const auto t0 = std::chrono::steady_clock::now();
        ticket.btnTerminar_Click();
        cobrado = std::min(cobrado, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    // The save as charged alone, without the command's checks and screen steps.
    double guardado = 1e300;
    for (int i = 0; i < kRondas; ++i) {
        base.execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET Aplazado = -1 WHERE Numero = 100001"));
        ticket.bdCampo[0] = QStringLiteral("100001");
        ticket.PanelTicket[4] = QStringLiteral("COBRANDO");
        ticket.TicketNuevo = false;
        ticket.TicketModificado = true;
        const auto t0 = std::chrono::steady_clock::now();
        ticket.guarda_ticket();
        guardado = std::min(guardado, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    {
        auto c = base.openCursor(QStringLiteral("SELECT Aplazado FROM [Cabecera Tickets de Venta] WHERE Numero = 100001"));
        if (c->value(0).toBool())
            std::fprintf(stderr, "the ticket was not charged\n");
    }

    sqlite3* raw = bench::abre_crudo(empresa.fichero());
    sqlite3_stmt* cab = nullptr;
    sqlite3_stmt* borra = nullptr;
    sqlite3_stmt* lin = nullptr;
    sqlite3_stmt* saldo = nullptr;
    sqlite3_prepare_v2(raw, "UPDATE \"Cabecera Tickets de Venta\" SET Fecha = ?, Hora = ?, Personas = 1, Moneda = 2, "
        "Cliente = 7, Caja = 1, Camarero = 0, Mesa = 0, Cuenta = 0, \"Forma de Pago\" = 'Efectivo', Entrega = 150, "
        "FormaPago1 = 'Efectivo', Entrega1 = 150, Notas = '', Aplazado = 0, flag = '0' WHERE Numero = 200001", -1, &cab,
        nullptr);
    sqlite3_prepare_v2(raw, "DELETE FROM \"Lineas Tickets de Venta\" WHERE Numero = 200001", -1, &borra, nullptr);
    sqlite3_prepare_v2(raw, "INSERT INTO \"Lineas Tickets de Venta\" (Numero, Linea, Articulo, Descripcion, Coste, "
        "Talla, Detalle, Cantidad, Precio, Descuento, IVA, RE, Impreso2, CantidadImpresa2) "
        "VALUES (200001, ?, ?, ?, 0, '', '', 2, 1.5, 0, 10, 0, 0, 0)", -1, &lin, nullptr);
    sqlite3_prepare_v2(raw, "UPDATE Clientes SET fidelizacion = fidelizacion + 7.5 WHERE Codigo = 7", -1, &saldo, nullptr);
    sqlite3_exec(raw, "INSERT INTO \"Cabecera Tickets de Venta\" (Numero, Caja, Aplazado, flag) VALUES (200001, 2, -1, '0')",
        nullptr, nullptr, nullptr);
    const double crudo = bench::mejor(kRondas, [&] {
        sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_double(cab, 1, 46000);
        sqlite3_bind_double(cab, 2, 0.5);
        sqlite3_step(cab);
        sqlite3_reset(cab);
        sqlite3_step(borra);
        sqlite3_reset(borra);
        for (int i = 1; i <= kLineas; ++i) {
            const QByteArray ref = QStringLiteral("A%1").arg(i).toUtf8();
            const QByteArray desc = QStringLiteral("Artículo %1").arg(i).toUtf8();
            sqlite3_bind_int(lin, 1, i);
            sqlite3_bind_text(lin, 2, ref.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(lin, 3, desc.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(lin);
            sqlite3_reset(lin);
        }
        sqlite3_step(saldo);
        sqlite3_reset(saldo);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    });
    for (sqlite3_stmt* st : { cab, borra, lin, saldo })
        sqlite3_finalize(st);
    sqlite3_close(raw);

    informa("charge of a parked 50-line ticket", cobrado, crudo);
    informa("its save as charged alone", guardado, crudo);
    return 0;
}
