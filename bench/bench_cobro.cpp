// Charging a parked 50-line ticket on the ticket screen (the charge command
// with the payment accepted at once and no printout: the checks, the ticket
// stored as charged with its payment, its lines, its stock and the
// customer's loyalty balance, in one transaction) against hand-written
// SQLite calls on the same file: the header update, the line delete, the 50
// line inserts and the balance update in one transaction (aim: 2 or less).
// Each side is the best of several rounds, a raw round after each of ours;
// the ticket is parked again between rounds, outside the time taken.

#include "bench/crudo.h"
#include "bench/empresa_primer_arranque.h"
#include "bench/medida.h"
#include "bench/ticketaplazado.h"
#include "core/estado.h"
#include "platform/db/database.h"
#include "platform/settings.h"
#include "pos/ticket/ticketpantalla.h"

#include <QCoreApplication>
#include <functional>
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
        r.NombreFP[0] = QStringLiteral("Efectivo");
        r.ImporteFP[0] = e.TotalTicket;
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
    base.execute(QStringLiteral("INSERT INTO Clientes (Codigo, [Razon Social], fidelizacion) VALUES (7, 'FIEL', 0)"));
    for (const char* clave : { "NoPreguntarFinalizarTickets", "NoAñadirTicketNuevo" })
        settings().save(QStringLiteral("OpcionesTPV"), QString::fromUtf8(clave), QStringLiteral("Si"));
    settings().save(QStringLiteral("OpcionesTPV"), QStringLiteral("fidelizacion"), QStringLiteral("5"));

    CobroInmediato cobro;
    SinImpresoras impresoras;
    pos::TicketPantalla ticket;
    ticket.dialogos = &cobro;
    ticket.impresion = &impresoras;
    bench::prepara_ticket_aplazado(base, ticket, kLineas, 7);
    ticket.etiImportes[8] = QStringLiteral("150,00");

    double cobrado = 0;
    double guardado = 0;
    // The raw side on its own ticket of the same file.
    sqlite3* raw = bench::abre_crudo(empresa.fichero());
    sqlite3_exec(raw, "INSERT INTO \"Cabecera Tickets de Venta\" (Numero, Caja, Aplazado, flag) VALUES (200001, 2, -1, '0')",
        nullptr, nullptr, nullptr);
    double crudo = 1e300;
    {
        bench::GuardadoCrudoTicket guardadoCrudo(raw, 200001,
            "UPDATE \"Cabecera Tickets de Venta\" SET Fecha = ?, Hora = ?, Personas = 1, Moneda = 2, Cliente = 7, "
            "Caja = 1, Camarero = 0, Mesa = 0, Cuenta = 0, \"Forma de Pago\" = 'Efectivo', Entrega = 150, "
            "FormaPago1 = 'Efectivo', Entrega1 = 150, Notas = '', Aplazado = 0, flag = '0' WHERE Numero = 200001",
            { "UPDATE Clientes SET fidelizacion = fidelizacion + 7.5 WHERE Codigo = 7" });

        // Each round parks the ticket again first, outside the time taken,
        // and is followed by a raw round, so that a change of the machine's
        // load falls on both alike.
        const auto mejor_ronda = [&](const char* estado, const std::function<void()>& accion) {
            double mejor = 1e300;
            for (int i = 0; i < kRondas; ++i) {
                base.execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET Aplazado = -1 WHERE Numero = 100001"));
                ticket.bdCampo[0] = QStringLiteral("100001");
                ticket.PanelTicket[4] = QString::fromLatin1(estado);
                ticket.TicketNuevo = false;
                ticket.TicketModificado = true;
                // The screen shows the ticket as it now is on file.
                ticket.HuellaTicket = pos::huella_ticket_guardado(base, 100001);
                ticket.NumeroHuella = 100001;
                mejor = std::min(mejor, bench::segundos(accion));
                crudo = std::min(crudo, bench::segundos([&] { guardadoCrudo.guarda(kLineas); }));
            }
            auto c = base.openCursor(QStringLiteral("SELECT Aplazado FROM [Cabecera Tickets de Venta] WHERE Numero = 100001"));
            if (c->value(0).toBool())
                vq::bench::falla("the ticket was not charged");
            return mejor;
        };
        cobrado = mejor_ronda("Aplazado", [&] { ticket.btnTerminar_Click(); });
        // The save as charged alone, without the command's checks and screen steps.
        guardado = mejor_ronda("COBRANDO", [&] { ticket.guarda_ticket(); });
    }
    sqlite3_close(raw);

    informa("charge of a parked 50-line ticket", cobrado, crudo, 2);
    informa("its save as charged alone", guardado, crudo);
    return bench::resultado();
}
