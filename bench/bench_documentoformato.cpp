// The document engine: a 20-page invoice (600 lines, 25 tax-slot items in its
// footer) laid out on the recording printer, aim under 100 ms with its totals
// computed once; and a 50-line receipt written to a port file with no pauses,
// aim under 50 ms. Prints the best time of each.

#include "bench/fichero_escrito.h"
#include "bench/formatobanco.h"
#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "devices/impresoras.h"
#include "platform/db/database.h"
#include "platform/settings.h"
#include "printing/documentospapel.h"
#include "printing/lineasticket.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace vq::bench;

// Builds a small generated company and adds what is timed: format 901 lays out invoice 900001 on
// the recording printer, and format 902 writes invoice 900002 to the port file. The printers, the
// pause and the port setting must be in place before the first print.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    vq::bench::TamanoEmpresa tamano;
    tamano.tickets = 10;
    tamano.facturas = 10;
    QTemporaryDir dir;
    const QString carpeta = dir.filePath(QStringLiteral("programa"));
    const QString ruta = vq::bench::genera_empresa(carpeta, tamano);
    vq::SettingsStore ajustes(dir.filePath(QStringLiteral("ajustes.ini")));
    vq::setSettings(&ajustes);
    vq::bench::abre_empresa_generada(carpeta, ruta, false);
    vq::instala_impresoras(std::make_unique<vq::ImpresorasFalsas>(QStringList { QStringLiteral("Oficina") }));
    auto objeto = std::make_unique<vq::ObjetoImpresoraFalso>();
    // The reference is taken before the pointer is moved away. Moving a unique_ptr leaves the
    // object at the same address, so the pages can still be read here for as long as the installed
    // object lives.
    vq::ObjetoImpresoraFalso& impresora = *objeto;
    vq::instala_objeto_impresora(std::move(objeto));
    // An empty pause, together with the zero delay stored below, keeps waiting out of the
    // receipt's time.
    vq::impresion::instala_pausa_impresion([](int32_t) {});
    const QString puerto = dir.filePath(QStringLiteral("ticket.prn"));
    ajustes.save(QStringLiteral("OpcionesTPV"), QStringLiteral("TicketPuerto"), puerto);
    ajustes.save(QStringLiteral("OpcionesTPV"), QStringLiteral("RetardoPuertoImpresion"), QStringLiteral("0"));

    vq::db::Database& b = *vq::estado().BaseDatosEmpresa;
    {
        vq::db::Transaction t(b);
        formato(b, 901, false);
        formato(b, 902, true);
        // Both formats get the same 31 items, numbered from 1 in each: one in the header, four in
        // the detail and 26 in the footer. Only the positions differ between page and receipt.
        for (int c : { 901, 902 }) {
            int n = 0;
            const bool pagina = c == 901;
            item(b, c, ++n, QStringLiteral("Cabecera"), QStringLiteral("Texto Fijo"), 1, 1, false);
            item(b, c, ++n, QStringLiteral("Detalle"), QStringLiteral("Cantidad"), 0, pagina ? 2 : 4, true);
            item(b, c, ++n, QStringLiteral("Detalle"), QStringLiteral("Descripcion"), 0, pagina ? 3 : 6, false);
            item(b, c, ++n, QStringLiteral("Detalle"), QStringLiteral("Precio"), 0, pagina ? 15 : 30, true);
            item(b, c, ++n, QStringLiteral("Detalle"), QStringLiteral("Importe"), 0, pagina ? 19 : 40, true);
            int fila = 0;
            // Each name ends in a space so that the slot number can follow it. The third name with
            // slot 2 gives "Importe IVA 2", placed at 1.5 and 7 on the page or at 3 and 16 on the
            // receipt.
            for (const char* nombre : { "Base Imponible ", "IVA ", "Importe IVA ", "RE ", "Importe RE " }) {
                ++fila;
                for (int s = 1; s <= 5; ++s)
                    item(b, c, ++n, QStringLiteral("Pie"), QString::fromUtf8(nombre) + QString::number(s),
                        pagina ? 0.5 * fila : fila, pagina ? 3.5 * s : 8 * s, true);
            }
            // One step below the fifth tax row, which is at 2.5 on the page and 5 on the receipt.
            item(b, c, ++n, QStringLiteral("Pie"), QStringLiteral("Total"), pagina ? 3 : 6, pagina ? 19 : 40, true);
        }
        factura(b, 900001, 600);
        factura(b, 900002, 50);
        t.commit();
    }

    int paginas = 0;
    const double pagina = vq::bench::mejor_ms([&] {
        // Without this, first() would go on returning the first round's invoice, and a later round
        // that printed nothing would still pass the page check.
        impresora.documentos.clear();
        vq::impresion::imprime_documento_formato(901, 900001, 0, 0, 0, 0);
        paginas = impresora.documentos.isEmpty() ? 0 : impresora.documentos.first().paginas;
        // Every round prints the invoice on its pages.
        if (paginas < 2)
            vq::bench::falla("the invoice was not printed");
    });
    std::printf("Factura de 600 lineas, %d paginas: %.2f ms (objetivo < 100 ms)\n", paginas, pagina);
    objetivo_bajo("Factura de 600 lineas (ms)", pagina, 100);
    // The port file is removed before each round, outside the time taken.
    const double ticket = vq::bench::mejor_ms_escribiendo(
        puerto, [&] { vq::impresion::imprime_documento_formato(902, 900002, 0, 0, 0, 0); });
    // The size is that of the file left by the last round, while the time is the best of all
    // rounds.
    std::printf("Ticket de 50 lineas a un fichero de puerto (%lld bytes): %.2f ms (objetivo < 50 ms)\n",
        static_cast<long long>(QFile(puerto).size()), ticket);
    objetivo_bajo("Ticket de 50 lineas a un fichero de puerto (ms)", ticket, 50);
    // The database is released while its temporary folder still exists, as the folder is removed
    // on return.
    vq::estado().BaseDatosEmpresa.reset();
    return resultado();
}
