// The HTML export: a 600-line invoice with 25 tax-slot items in its foot
// written as one page in the working folder, aim under 150 ms with its totals
// computed once. Prints the best time.
// Each round's file is removed before it, outside the time taken, and a round
// that writes none fails the benchmark.

#include "bench/fichero_escrito.h"
#include "bench/formatobanco.h"
#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "platform/db/database.h"
#include "platform/settings.h"
#include "printing/exportahtml.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace vq::bench;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    vq::bench::TamanoEmpresa tamano;
    tamano.tickets = 10;
    tamano.facturas = 10;
    // Holds the generated company, the settings file and the exported page, and deletes them all
    // when main returns.
    QTemporaryDir dir;
    const QString carpeta = dir.filePath(QStringLiteral("programa"));
    const QString ruta = vq::bench::genera_empresa(carpeta, tamano);
    vq::SettingsStore ajustes(dir.filePath(QStringLiteral("ajustes.ini")));
    vq::setSettings(&ajustes);
    vq::bench::abre_empresa_generada(carpeta, ruta, false);
    // The export writes into the working folder, so this must be the folder of the path that is
    // timed and sized below.
    vq::estado().CarpetaTrabajo = dir.path();

    vq::db::Database& b = *vq::estado().BaseDatosEmpresa;
    {
        vq::db::Transaction t(b);
        formato(b, 901, false);
        // Numbers the items of format 901 in one run: 1 heading, 4 detail and 26 foot items, 31 in
        // all.
        int n = 0;
        item(b, 901, ++n, QStringLiteral("Cabecera"), QStringLiteral("Texto Fijo"), 1, 1, false);
        item(b, 901, ++n, QStringLiteral("Detalle"), QStringLiteral("Cantidad"), 0, 2, true);
        item(b, 901, ++n, QStringLiteral("Detalle"), QStringLiteral("Descripcion"), 0, 3, false);
        item(b, 901, ++n, QStringLiteral("Detalle"), QStringLiteral("Precio"), 0, 15, true);
        item(b, 901, ++n, QStringLiteral("Detalle"), QStringLiteral("Importe"), 0, 19, true);
        int fila = 0;
        // Each name ends in a space so that the slot number can follow it, as in "Base Imponible
        // 1".
        for (const char* nombre : { "Base Imponible ", "IVA ", "Importe IVA ", "RE ", "Importe RE " }) {
            ++fila;
            // The offsets keep the 25 items apart: the first is at 0.5 and 3.5, the last at 2.5
            // and 17.5, and Total comes after them at 3 and 19.
            for (int s = 1; s <= 5; ++s)
                item(b, 901, ++n, QStringLiteral("Pie"), QString::fromUtf8(nombre) + QString::number(s), 0.5 * fila,
                    3.5 * s, true);
        }
        item(b, 901, ++n, QStringLiteral("Pie"), QStringLiteral("Total"), 3, 19, true);
        factura(b, 900001, 600);
        t.commit();
    }

    // Outlives the lambda because the printed line and the exit code need the last round's result.
    bool escrita = false;
    const double ms = vq::bench::mejor_ms_escribiendo(dir.filePath(QStringLiteral("factura900001.htm")), [&] {
        escrita = vq::impresion::exporta_documento_html(901, 900001);
        if (!escrita)
            vq::bench::falla("the page was not written");
    });
    std::printf("Pagina HTML de una factura de 600 lineas (%s, %lld bytes): %.2f ms (objetivo < 150 ms)\n",
        escrita ? "escrita" : "NO escrita",
        static_cast<long long>(QFile(dir.filePath(QStringLiteral("factura900001.htm"))).size()), ms);
    objetivo_bajo("Pagina HTML de una factura de 600 lineas (ms)", ms, 150);
    // Lets go of the database while its folder still exists; b refers to that object and must not
    // be used from here on.
    vq::estado().BaseDatosEmpresa.reset();
    return resultado(escrita);
}
