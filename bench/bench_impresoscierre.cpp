// The closing printouts on a company of 2,000 open tickets of one till.
// 1. An X closing ticket in full on the port written as a file, pauses at 0,
//    against writing the same lines raw to the same file (one write each):
//    the aim is a ratio of 2 or less. The port adds to what the file holds:
//    the file is removed before each round, so that each round's ticket is
//    the file's whole text and the raw side writes one ticket's lines.
// 2. The tax breakdown of the printer route (an X summary on the recording
//    printer object) against one hand-written SQLite aggregate of base and
//    tax by ticket and rate over their lines: the aim is 3 or less.
// A round that printed nothing fails the benchmark.
// Arguments: tickets and lines per ticket (default 2000 4).

#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "cashclosing/impresoscierre.h"
#include "cashclosing/vistacierre.h"
#include "core/estado.h"
#include "devices/impresoras.h"
#include "devices/salidatickets.h"
#include "platform/db/jetsql.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

constexpr int kRepeats = 5;
// The file route is quick: more runs so the best of each is not a busy moment of the machine.
constexpr int kRepeatsFichero = 25;

// Base and tax of each rate of each open ticket of till 1, prices with tax
// included as the tickets keep them.
const char* const kSqlImpuestos = R"SQL(
SELECT L.Numero, L.IVA, TOTAL(ROUND(L.Cantidad * L.Precio * (1 - L.Descuento / 100.0), 4)) / (1 + L.IVA / 100.0),
       TOTAL(ROUND(L.Cantidad * L.Precio * (1 - L.Descuento / 100.0), 4))
         - TOTAL(ROUND(L.Cantidad * L.Precio * (1 - L.Descuento / 100.0), 4)) / (1 + L.IVA / 100.0)
FROM "Lineas Tickets de Venta" L
WHERE L.Numero IN (SELECT Numero FROM "Cabecera Tickets de Venta" WHERE Caja = 1 AND Facturado = 0)
GROUP BY L.Numero, L.IVA
)SQL";

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    vq::bench::TamanoEmpresa tamano;
    tamano.tickets = argc > 1 ? std::atoi(argv[1]) : 2000;
    tamano.lineas_por_ticket = argc > 2 ? std::atoi(argv[2]) : 4;
    tamano.cajas = 1;
    tamano.movimientos = 100;
    tamano.facturas = 10;
    tamano.aplazados = 0;

    const vq::bench::EmpresaGenerada empresa(tamano);
    const QString& ruta = empresa.ruta();
    vq::SettingsStore& ajustes = empresa.ajustes();
    vq::estado().PorcentajeIva = { 0, 4, 10, 21, 18 };

    vq::caja::EntradaVistaCierre entrada;
    entrada.caja = 1;
    vq::caja::ImagenCierre imagen = vq::caja::imagen_de_vista(vq::caja::muestra_cierre_caja(entrada));
    std::printf("Filas de la vista: %zu\n", imagen.filas.size());

    // 1. The file route, on the view's first 2,000 movements.
    vq::caja::ImagenCierre imagen_fichero = imagen;
    if (imagen_fichero.filas.size() > 2000)
        imagen_fichero.filas.resize(2000);
    const QString fichero = empresa.temporal(QStringLiteral("ticket.prn"));
    ajustes.save(QStringLiteral("OpcionesTPV"), QStringLiteral("TicketPuerto"), fichero);
    vq::instala_lector_estado_puerto([](const QString&) {
        vq::EstadoPuertoImpresora e;
        e.abierto = e.estado_leido = true;
        return e;
    });
    bool ok = true;
    // Every round writes the ticket anew: the file is removed before it,
    // outside the time taken.
    double ms_ticket = 1e300;
    for (int i = 0; i < kRepeatsFichero; ++i) {
        QFile::remove(fichero);
        ms_ticket = std::min(ms_ticket,
            vq::bench::mejor_ms(
                [&] {
                    ok = vq::caja::imprime_ticket_cierre(imagen_fichero, false, QStringLiteral("X"), std::nullopt, 0)
                        && ok;
                },
                1));
        if (!ok || QFileInfo(fichero).size() == 0)
            vq::bench::falla("round %d: the X ticket was not written to %s", i + 1, qPrintable(fichero));
    }
    QFile f(fichero);
    f.open(QIODevice::ReadOnly);
    // The same bytes, one write per line.
    QList<QByteArray> lineas = f.readAll().split('\n');
    f.close();
    if (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    for (QByteArray& l : lineas)
        l += '\n';
    const QByteArray ruta_fichero = QFile::encodeName(fichero);
    const double ms_crudo = vq::bench::mejor_ms(
        [&] {
            const int fd = ::open(ruta_fichero.constData(), O_WRONLY | O_TRUNC | O_CREAT, 0644);
            for (const QByteArray& l : lineas) {
                [[maybe_unused]] auto n = ::write(fd, l.constData(), size_t(l.size()));
            }
            ::close(fd);
        },
        kRepeatsFichero);
    std::printf("ticket X en fichero %.2f ms, escritura cruda %.2f ms, ratio %.2f (objetivo <= 2) %s\n", ms_ticket,
        ms_crudo, ms_ticket / ms_crudo, ok ? "" : "FALLO DE IMPRESION");
    vq::bench::objetivo_maximo("ticket X en fichero (ratio)", ms_ticket / ms_crudo, 2);

    // 2. The tax breakdown on the printer route.
    ajustes.save(QStringLiteral("OpcionesTPV"), QStringLiteral("ConexionTicket1"), QStringLiteral("[Windows]. Caja"));
    vq::instala_impresoras(std::make_unique<vq::ImpresorasFalsas>(QStringList { QStringLiteral("Caja") }));
    auto objeto = std::make_unique<vq::ObjetoImpresoraFalso>();
    const vq::ObjetoImpresoraFalso& impreso = *objeto;
    vq::instala_objeto_impresora(std::move(objeto));
    const double ms_impuestos = vq::bench::mejor_ms(
        [&] {
            const qsizetype antes = impreso.documentos.size();
            ok = vq::caja::imprime_ticket_cierre(imagen, true, QStringLiteral("X")) && ok;
            // Every round ends one document on the printer, with its lines.
            if (!ok || impreso.documentos.size() != antes + 1 || impreso.documentos.last().lineas.isEmpty())
                vq::bench::falla("the tax breakdown was not printed");
        },
        kRepeats);

    sqlite3* db = nullptr;
    sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    vq::db::registerJetFunctions(db);
    double suma = 0;
    const double ms_sql = vq::bench::mejor_ms(
        [&] {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, kSqlImpuestos, -1, &st, nullptr) != SQLITE_OK) {
                std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
                std::exit(2);
            }
            suma = 0;
            while (sqlite3_step(st) == SQLITE_ROW)
                suma += sqlite3_column_double(st, 2) + sqlite3_column_double(st, 3);
            sqlite3_finalize(st);
        },
        kRepeats);
    sqlite3_close(db);
    std::printf("desglose de impuestos %.2f ms, SQL %.2f ms, ratio %.2f (objetivo <= 3) %s\n", ms_impuestos, ms_sql,
        ms_impuestos / ms_sql, ok ? "" : "FALLO DE IMPRESION");
    vq::bench::objetivo_maximo("desglose de impuestos (ratio)", ms_impuestos / ms_sql, 3);

    vq::estado().BaseDatosEmpresa.reset();
    return vq::bench::resultado(ok);
}
