// The totals part of a receipt format: the 25 names of the tax breakdown and
// the ten document totals of a 50-line ticket, resolved item by item as one
// printout does, against one calcula_documento of that ticket, their rounds
// in turns. Prints both times and the ratio printout/totals (the aim: 3 or
// less). Arguments: tickets and lines per ticket (default 200 50).

#include "bench/crudo.h"
#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "documents/documentos.h"
#include "printing/camposformato.h"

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
    e.CapturaErrores = true;
    const QString tickets = QStringLiteral("Tickets de Venta");

    auto ultimo = e.BaseDatosEmpresa->openRecordset(
        QStringLiteral("SELECT MAX(Numero) AS N FROM [Cabecera Tickets de Venta]"), vq::db::RecordsetType::Snapshot);
    const int32_t numero = ultimo->value(0).toInt();

    QStringList nombres { QStringLiteral("Suma Bruto"), QStringLiteral("Dtos. Lineales"), QStringLiteral("% Dto. PP."),
        QStringLiteral("Importe Dto. PP."), QStringLiteral("Suma Neto"), QStringLiteral("Total IVA"),
        QStringLiteral("Total RE"), QStringLiteral("Gastos"), QStringLiteral("Portes"), QStringLiteral("Total") };
    for (const char* p : { "Base Imponible ", "IVA ", "Importe IVA ", "RE ", "Importe RE " })
        for (int n = 1; n <= 5; ++n)
            nombres << QString::fromUtf8(p) + QString::number(n);

    const auto formato = vq::impresion::RegistroFormato::de_valores(
        { { QStringLiteral("Fichero"), tickets }, { QStringLiteral("Ticket"), true } });
    QList<vq::impresion::RegistroFormato> elementos;
    for (const QString& n : nombres)
        elementos << vq::impresion::RegistroFormato::de_valores({ { QStringLiteral("Campo"), n } });
    auto cabecera
        = e.BaseDatosEmpresa->openRecordset(QStringLiteral("Cabecera Tickets de Venta"), vq::db::RecordsetType::Table);
    cabecera->seek(QStringLiteral("="), numero);

    // In turns, so that a change of the machine's load falls on both alike.
    int vacios = 0;
    const auto r = vq::bench::mejores_alternos(
        20,
        [&] {
            vq::impresion::ContextoFormato contexto;
            bool memo = false;
            vacios = 0;
            for (const auto& elemento : elementos)
                vacios += vq::impresion::dime_valor_campo_formato(
                    formato, elemento, cabecera.get(), {}, {}, numero, memo, false, &contexto)
                              .isEmpty();
            if (vacios >= int(elementos.size()))
                vq::bench::falla("no totals field had a value");
        },
        [&] { vq::documentos::calcula_documento(numero, tickets); });
    const double totales = r.crudo * 1e3, impresion = r.nuestro * 1e3;
    std::printf("Ticket %d: calcula_documento %.3f ms, %lld campos de totales %.3f ms (%d vacios), relacion %.2f\n",
        numero, totales, static_cast<long long>(nombres.size()), impresion, vacios, impresion / totales);
    vq::bench::objetivo_maximo("campos de totales frente a calcula_documento", impresion / totales, 3);
    e.BaseDatosEmpresa.reset();
    return vq::bench::resultado();
}
