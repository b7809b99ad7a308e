// One customer's figures as the company grows around it: two companies, a
// small one and one many times larger (10,000 and 200,000 tickets of 10
// lines by default), each with as many customers, invoices and receipts
// for its size, so that the one customer (1001) keeps about the same
// tickets, invoices and receipts of its own in both. Times the customer's
// "Saldo Actual" and its statistics in each and prints the ratio large /
// small beside the ratio of the customer's own tickets: the aim is a ratio
// of at most twice that of its own tickets (a figure that reads every
// ticket of the company grows with the company instead).
// Arguments: the tickets of the small and of the large company (default
// 10000 200000), and lines per ticket (default 10).

#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "documents/camposcalculados.h"
#include "masterfiles/cifrasmaestras.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace vq;

namespace {

constexpr int kCliente = 1001;

struct Cifras {
    int tickets_propios = 0;
    double saldo_ms = 0;
    double estadisticas_ms = 0;
    QString saldo;
};

// A company of that many tickets, its customers, invoices and receipts
// grown with it (one in five tickets has a customer: about 200 tickets a
// customer), and the customer's figures timed on it.
Cifras mide(int tickets, int lineas)
{
    bench::TamanoEmpresa tamano;
    tamano.tickets = tickets;
    tamano.lineas_por_ticket = lineas;
    tamano.clientes = std::max(1, tickets / 1000);
    tamano.facturas = std::max(1, tickets / 200);
    tamano.movimientos = std::max(1, tickets / 100);
    Cifras r;
    const bench::EmpresaGenerada empresa(tamano,
        QString::asprintf("%d tickets de %d lineas, %d clientes", tickets, lineas, tamano.clientes),
        bench::Apertura::Escritura);
    {
        auto c = base_empresa_abierta().openCursor(
            QStringLiteral("SELECT COUNT(*) FROM [Cabecera Tickets de Venta] WHERE [Cliente] = ?"), { kCliente });
        r.tickets_propios = c->eof() ? 0 : int(c->number(0));
    }
    r.saldo_ms = bench::mejor_ms([&] {
        r.saldo = documentos::dime_campo_calculado(QStringLiteral("Clientes"), kCliente, QStringLiteral("Saldo Actual"));
    });
    maestros::PeticionCifras p;
    p.ficha = maestros::FichaCifras::Cliente;
    p.codigo = QString::number(kCliente);
    QVector<maestros::FilaCifra> est;
    r.estadisticas_ms = bench::mejor_ms([&] { est = maestros::calcula_estadisticas_cifras(p); });
    if (est.isEmpty())
        bench::falla("no statistics for customer %d", kCliente);
    std::printf("%7d tickets, %4d of the customer: Saldo Actual %8.2f ms (%s), statistics %8.2f ms\n", tickets,
        r.tickets_propios, r.saldo_ms, qPrintable(r.saldo), r.estadisticas_ms);
    estado().BaseDatosEmpresa.reset();
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int pequena = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    const int grande = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200000;
    const int lineas = argc > 3 ? std::max(1, std::atoi(argv[3])) : 10;

    const Cifras a = mide(pequena, lineas);
    const Cifras b = mide(grande, lineas);
    const double propios = double(std::max(1, b.tickets_propios)) / std::max(1, a.tickets_propios);
    const double aim = 2 * std::max(1.0, propios);
    const double saldo = b.saldo_ms / a.saldo_ms;
    const double estadisticas = b.estadisticas_ms / a.estadisticas_ms;
    std::printf("company x%.1f, the customer's tickets x%.2f: Saldo Actual x%.2f, statistics x%.2f (aim %.2f or less)\n",
        double(grande) / pequena, propios, saldo, estadisticas, aim);
    bench::objetivo_maximo("Saldo Actual (large / small)", saldo, aim);
    bench::objetivo_maximo("statistics (large / small)", estadisticas, aim);
    return bench::resultado();
}
