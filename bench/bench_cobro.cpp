// Charging a parked 50-line ticket on the ticket screen (the charge command
// with the payment accepted at once and no printout: the checks, the ticket
// stored as charged with its payment, its lines, its stock and the
// customer's loyalty balance, in one transaction) against hand-written
// SQLite calls on the same file: the header update, the line delete, the 50
// line inserts and the balance update in one transaction (aim: 2 or less).
// Each side is the best of several rounds, a raw round after each of ours.
// Before each round, outside the time taken, the ticket's stored header is
// put back as it was parked and the screen opens it from its list of parked
// tickets; after each, the file must hold it charged with its 50 lines, and
// a round that showed any box or left it uncharged fails the benchmark.

#include "bench/crudo.h"
#include "bench/empresa_primer_arranque.h"
#include "bench/medida.h"
#include "bench/ticketaplazado.h"
#include "core/estado.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/settings.h"
#include "pos/ticket/ticketpantalla.h"

#include <QCoreApplication>
#include <QStringList>
#include <QVariant>
#include <cstdio>
#include <functional>
#include <optional>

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
    // The list of parked tickets: the benchmark's one.
    std::optional<QString> busca_tickets_aplazados(int, int32_t, const QString&) override
    {
        return QStringLiteral("100001");
    }
};

// The stored header of a ticket, read whole, and put back as it was read.
class CabeceraGuardada {
public:
    CabeceraGuardada(db::Database& base, int numero)
        : m_base(base)
    {
        auto c
            = base.openCursor(QStringLiteral("SELECT * FROM [Cabecera Tickets de Venta] WHERE Numero = ?"), { numero });
        if (c->eof())
            bench::falla("ticket %d is not on file", numero);
        QStringList asignaciones;
        for (int i = 0; i < c->fieldCount(); ++i) {
            asignaciones << QStringLiteral("[%1] = ?").arg(c->fieldName(i));
            m_valores << c->value(i);
        }
        m_valores << numero;
        m_sql = QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET %1 WHERE Numero = ?")
                    .arg(asignaciones.join(u", "));
    }
    void repone() { m_base.execute(m_sql, m_valores); }

private:
    db::Database& m_base;
    QString m_sql;
    QVariantList m_valores;
};

// The rows a query counts.
int cuenta(db::Database& base, const QString& sql, const QVariantList& valores = {})
{
    auto c = base.openCursor(sql, valores);
    return c->eof() ? 0 : c->value(0).toInt();
}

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
    // Parked with its lines as the screen stores it; that header is what
    // each round starts from.
    if (!ticket.guarda_ticket()
        || cuenta(base, QStringLiteral("SELECT COUNT(*) FROM [Lineas Tickets de Venta] WHERE Numero = 100001"))
            != kLineas)
        bench::falla("the ticket was not parked with its lines");
    CabeceraGuardada aparcado(base, 100001);

    double cobrado = 0;
    double guardado = 0;
    // The raw side on its own ticket of the same file.
    sqlite3* raw = bench::abre_crudo(empresa.fichero());
    sqlite3_exec(raw,
        "INSERT INTO \"Cabecera Tickets de Venta\" (Numero, Caja, Aplazado, flag) VALUES (200001, 2, -1, '0')", nullptr,
        nullptr, nullptr);
    double crudo = 1e300;
    {
        bench::GuardadoCrudoTicket guardadoCrudo(raw, 200001,
            "UPDATE \"Cabecera Tickets de Venta\" SET Fecha = ?, Hora = ?, Personas = 1, Moneda = 2, Cliente = 7, "
            "Caja = 1, Camarero = 0, Mesa = 0, Cuenta = 0, \"Forma de Pago\" = 'Efectivo', Entrega = 150, "
            "FormaPago1 = 'Efectivo', Entrega1 = 150, Notas = '', Aplazado = 0, flag = '0' WHERE Numero = 200001",
            { "UPDATE Clientes SET fidelizacion = fidelizacion + 7.5 WHERE Codigo = 7" });

        // Each round is followed by a raw round, so that a change of the
        // machine's load falls on both alike.
        const auto mejor_ronda = [&](const char* que, const std::function<void()>& antes,
                                     const std::function<void()>& accion, const std::function<void()>& despues) {
            double mejor = 1e300;
            for (int i = 0; i < kRondas; ++i) {
                aparcado.repone();
                ticket.btnVerAplazados_Click();
                if (ticket.bdCampo[0] != QStringLiteral("100001")
                    || ticket.Estado != pos::TicketPantalla::EstadoTicket::Aplazado || ticket.CargaIncompleta)
                    bench::falla("%s, round %d: the screen did not open the parked ticket", que, i + 1);
                antes();
                const qsizetype mostrados = bench::cajas_mostradas();
                const double s = bench::segundos(accion);
                bench::sin_cajas_desde(mostrados, que, i + 1);
                if (cuenta(base,
                        QStringLiteral("SELECT COUNT(*) FROM [Cabecera Tickets de Venta] WHERE Numero = 100001 "
                                       "AND Aplazado = 0 AND [Forma de Pago] = 'Efectivo'"))
                        != 1
                    || cuenta(
                           base, QStringLiteral("SELECT COUNT(*) FROM [Lineas Tickets de Venta] WHERE Numero = 100001"))
                        != kLineas)
                    bench::falla("%s, round %d: the ticket was not stored charged with its lines", que, i + 1);
                despues();
                mejor = std::min(mejor, s);
                crudo = std::min(crudo, bench::segundos([&] { guardadoCrudo.guarda(kLineas); }));
            }
            if (bench::filas_crudas(raw, "SELECT 1 FROM \"Lineas Tickets de Venta\" WHERE Numero = 200001") != kLineas)
                bench::falla("the raw save did not store its lines");
            return mejor;
        };
        cobrado = mejor_ronda(
            "charge", [] {}, [&] { ticket.btnTerminar_Click(); }, [] {});
        // The save as charged alone, without the command's checks and screen
        // steps: the payment put on the screen as the command puts it.
        guardado = mejor_ronda(
            "save as charged",
            [&] {
                ticket.PanelTicket[11] = QStringLiteral("Efectivo");
                ticket.etiImportes[3] = ticket.etiImportes[8];
                ticket.texFP[1] = QStringLiteral("Efectivo");
                ticket.etiFP[1] = ticket.etiImportes[8];
                ticket.pon_estado(pos::TicketPantalla::EstadoTicket::Cobrando);
                ticket.TicketModificado = true;
            },
            [&] { ticket.guarda_ticket(); },
            // The screen shows it closed, as the command leaves it.
            [&] { ticket.pon_estado(pos::TicketPantalla::EstadoTicket::Cerrado); });
    }
    sqlite3_close(raw);

    informa("charge of a parked 50-line ticket", cobrado, crudo, 2);
    informa("its save as charged alone", guardado, crudo);
    return bench::resultado();
}
