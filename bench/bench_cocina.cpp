// What a ticket still owes the kitchen, asked as the ticket screen asks before
// each kitchen order: printers 1 to 5 and the combinations, on the last ticket
// of a company of many articles. Prints the best time of one question (the
// aim: under 1 ms). Arguments: tickets and lines per ticket (default 200 50).

#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "platform/db/database.h"
#include "printing/cocina.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    vq::bench::TamanoEmpresa tamano;
    tamano.tickets = argc > 1 ? std::atoi(argv[1]) : 200;
    tamano.lineas_por_ticket = argc > 2 ? std::atoi(argv[2]) : 50;

    const vq::bench::EmpresaGenerada empresa(tamano);
    auto& e = vq::estado();
    auto ultimo = e.BaseDatosEmpresa->openRecordset(
        QStringLiteral("SELECT MAX(Numero) AS N FROM [Cabecera Tickets de Venta]"), vq::db::RecordsetType::Snapshot);
    const int32_t numero = ultimo->value(0).toInt();
    ultimo.reset();

    int pendientes = 0;
    const double seis = vq::bench::mejor_ms(
        [&] {
            pendientes = vq::impresion::hay_lineas_sin_imprimir(numero, 2, true);
            for (int c = 1; c <= 5; ++c)
                pendientes += vq::impresion::hay_lineas_sin_imprimir(numero, c, false);
        },
        50);
    std::printf("Ticket %d: 6 preguntas %.3f ms, una %.3f ms (%d con pendientes)\n", numero, seis, seis / 6, pendientes);
    vq::bench::objetivo_bajo("una pregunta de pendientes de cocina (ms)", seis / 6, 1);
    e.BaseDatosEmpresa.reset();
    return vq::bench::resultado();
}
