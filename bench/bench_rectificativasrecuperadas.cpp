// The first start of a file of an earlier version on which the rectifying
// sales invoices must be told by what they copied of their invoice: 20,000
// tickets of one customer invoiced ten to an invoice (2,000 invoices of
// tickets, every one of the same two articles) and 1,010 rectifying invoices
// of that customer with those articles, none of them naming its invoice yet.
// The upgrade step that tells them is timed at that size and at a quarter of
// it (arguments: tickets and rectifying invoices, default 20000 1010); it
// grows with the invoices, not with their product (aim: the full size takes
// at most 6 times the quarter, 4 being linear and 16 the product), and costs
// a few raw reads of the tables it reads (aim: at most 40 times one raw read
// of the invoice and rectifying invoice lines and headers).
// A round that does not leave every rectifying invoice marked as one of
// tickets whose invoice cannot be told (-1) fails the benchmark.

#include "bench/crudo.h"
#include "bench/empresa_primer_arranque.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "schema/actualizaciones.h"
#include "schema/pasos.h"

#include <QCoreApplication>
#include <QDate>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

using namespace vq;

namespace {

constexpr int kTicketsPorFactura = 10;
constexpr int kCliente = 7;
const int kRondas = qEnvironmentVariableIntValue("VQ_RONDAS") > 0 ? qEnvironmentVariableIntValue("VQ_RONDAS") : 3;

// The invoices of tickets and the rectifying invoices, as an earlier version
// left them: the column that names the invoice all 0, the step not logged.
void llena(db::Database& base, int tickets, int rectificativas)
{
    db::Transaction t(base);
    for (const char* tabla : { "Cabecera Tickets de Venta", "Lineas Tickets de Venta", "Cabecera Facturas de Venta",
             "Lineas Facturas de Venta", "Cabecera Facturas Rectificativas de Venta",
             "Lineas Facturas Rectificativas de Venta" })
        base.execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(tabla)));
    const QDate dia(2024, 1, 1);
    const int facturas = tickets / kTicketsPorFactura;
    for (int f = 1; f <= facturas; ++f) {
        base.execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] ([Numero], [Cliente], [Fecha], "
                                    "[Documento]) VALUES (?, ?, ?, '')"),
            { f, kCliente, dia.addDays(f % 300) });
        for (int l = 1; l <= 2; ++l)
            base.execute(QStringLiteral("INSERT INTO [Lineas Facturas de Venta] ([Numero], [Linea], [Articulo], "
                                        "[Cantidad]) VALUES (?, ?, ?, 1)"),
                { f, l, l == 1 ? QStringLiteral("3") : QStringLiteral("8") });
    }
    for (int k = 1; k <= tickets; ++k)
        base.execute(QStringLiteral("INSERT INTO [Cabecera Tickets de Venta] ([Numero], [Cliente], [FacturaTicket]) "
                                    "VALUES (?, ?, ?)"),
            { 100000 + k, kCliente, (k - 1) / kTicketsPorFactura + 1 });
    for (int r = 1; r <= rectificativas; ++r) {
        base.execute(QStringLiteral("INSERT INTO [Cabecera Facturas Rectificativas de Venta] ([Numero], [Cliente], "
                                    "[Fecha], [FacturaDeTickets]) VALUES (?, ?, ?, 0)"),
            { r, kCliente, dia.addDays(400) });
        for (int l = 1; l <= 2; ++l)
            base.execute(QStringLiteral("INSERT INTO [Lineas Facturas Rectificativas de Venta] ([Numero], [Linea], "
                                        "[Articulo], [Cantidad]) VALUES (?, ?, ?, -1)"),
                { r, l, l == 1 ? QStringLiteral("8") : QStringLiteral("3") });
    }
    t.commit();
}

// The step forgotten, as on a file that never ran it.
void olvida_paso(db::Database& base)
{
    base.execute(QStringLiteral("UPDATE [Cabecera Facturas Rectificativas de Venta] SET [FacturaDeTickets] = 0"));
    base.execute(QStringLiteral("DELETE FROM [Actualizaciones] WHERE [Numero Actualizacion] = ?"),
        { schema::kPasoRectificaTicketsRecuperadas.left(schema::kLargoNombrePaso) });
}

// The step at the first start of the file, its best time in seconds.
double paso(const bench::EmpresaPrimerArranque& empresa, int tickets, int rectificativas)
{
    EstadoGlobal& e = estado();
    llena(*e.BaseDatosEmpresa, tickets, rectificativas);
    const double s = bench::mejor(
        kRondas,
        [&] {
            const QStringList hechos = schema::ejecuta_actualizaciones_bd(empresa.fichero());
            if (hechos != QStringList { schema::kPasoRectificaTicketsRecuperadas })
                bench::falla("the step did not run alone: %s", qPrintable(hechos.join(u',')));
        },
        [&](int) {
            auto c = e.BaseDatosEmpresa->openCursor(QStringLiteral(
                "SELECT Count(*) FROM [Cabecera Facturas Rectificativas de Venta] WHERE [FacturaDeTickets] = -1"));
            if (c->value(0).toLongLong() != rectificativas)
                bench::falla("%lld of %d rectifying invoices told", c->value(0).toLongLong(), rectificativas);
            c.reset();
            olvida_paso(*e.BaseDatosEmpresa);
        });
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int tickets = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int rectificativas = argc > 2 ? std::atoi(argv[2]) : 1010;
    if (tickets < 4 * kTicketsPorFactura || rectificativas < 4)
        bench::falla("too small: %d tickets, %d rectifying invoices", tickets, rectificativas);
    bench::EmpresaPrimerArranque empresa;
    olvida_paso(empresa.base());

    const double cuarto = paso(empresa, tickets / 4, rectificativas / 4);
    const double entero = paso(empresa, tickets, rectificativas);

    // One raw read of what the step reads.
    sqlite3* crudo = bench::abre_crudo(empresa.fichero());
    const double raw = bench::mejor(kRondas, [&] {
        for (const char* sql : { "SELECT Numero, Articulo FROM \"Lineas Facturas de Venta\"",
                 "SELECT Numero, Articulo FROM \"Lineas Facturas Rectificativas de Venta\"",
                 "SELECT Numero, Cliente, Fecha FROM \"Cabecera Facturas de Venta\"",
                 "SELECT Numero, Cliente, Fecha FROM \"Cabecera Facturas Rectificativas de Venta\"",
                 "SELECT DISTINCT FacturaTicket FROM \"Cabecera Tickets de Venta\" WHERE FacturaTicket <> 0" })
            bench::filas_crudas(crudo, sql);
    });
    sqlite3_close(crudo);

    std::printf(
        "rectifying invoices told at the first start (%d tickets, %d rectifying invoices)\n", tickets, rectificativas);
    std::printf("  a quarter of the size   %9.1f ms\n", cuarto * 1e3);
    std::printf("  the full size           %9.1f ms   raw reads %7.1f ms   ratio %.1f\n", entero * 1e3, raw * 1e3,
        entero / raw);
    std::printf("  full / quarter          %9.2f\n", entero / cuarto);
    bench::objetivo_maximo("full size against a quarter", entero / cuarto, 6);
    bench::objetivo_maximo("full size against the raw reads", entero / raw, 40);
    return bench::resultado();
}
