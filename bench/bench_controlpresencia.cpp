// The staff time clock and its hours report on a busy file: opening the time
// clock with 100 waiters over 200,000 clock events (aim: under 200 ms), the
// report of one month of that file (aim: under 300 ms), each against the raw
// SQLite reads of the same rows; and a poll of the card reader with the same
// card lying on the scripted reader (aim: under 1 ms). Arguments: waiters,
// events (default 100 200000).

#include "bench/crudo.h"
#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "core/mdlglobal.h"
#include "devices/lectortarjetas.h"
#include "platform/db/database.h"
#include "platform/db/jetsql.h"
#include "pos/personal/frmcontrolpresencia.h"
#include "pos/personal/informecontrolpersonal.h"

#include <QApplication>
#include <cstdio>
#include <sqlite3.h>

namespace {

// Rounds of each measurement. For the card reader one round is itself 1000 polls.
constexpr int kRepeats = 7;

// Days since 1899-12-30, the form in which the raw query compares dates: 2025-12-01 gives 45992
// and 2025-12-31 gives 46022.
double ole(const QDate& d) { return double(QDate(1899, 12, 30).daysTo(d)); }

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vq::bench::TamanoEmpresa tamano;
    tamano.camareros = argc > 1 ? std::atoi(argv[1]) : 100;
    // The number of events is not part of the generated size; it only labels the company here, and
    // the loop below inserts the events.
    const int eventos = argc > 2 ? std::atoi(argv[2]) : 200000;
    tamano.tickets = 1000;
    tamano.lineas_por_ticket = 1;

    const vq::bench::EmpresaGenerada empresa(tamano,
        QString::asprintf("%d camareros, %d fichajes", tamano.camareros, eventos), vq::bench::Apertura::Ninguna);
    const QString& ruta = empresa.ruta();

    auto& e = vq::estado();
    e.FicheroEmpresa = QStringLiteral("01.MDB");
    e.NombreEmpresa = QStringLiteral("BENCH");
    e.DecimalesEuros = 2;
    // The company was generated with Apertura::Ninguna, so the connection that the clock and the
    // report use is opened here.
    e.BaseDatosEmpresa = vq::abrir_base_datos(ruta);

    // Two events a day per waiter, going back from the end of 2025.
    const QDate fin(2025, 12, 31);
    {
        auto& b = *e.BaseDatosEmpresa;
        // One transaction spans all the inserts; without it SQLite would commit each of the
        // 200,000 rows on its own.
        vq::db::Transaction t(b);
        for (int i = 0; i < eventos; ++i) {
            // The waiters take turns, and vuelta counts the complete passes over them. With 100
            // waiters, events 0 to 99 are pass 0, the exits of 31 December; 100 to 199 are pass 1,
            // the entries of that same day; event 200 starts 30 December. The default 200,000
            // events make 2000 passes, 1000 days back to 2023-04-07.
            const int camarero = 1 + i % tamano.camareros;
            const int vuelta = i / tamano.camareros;
            const QDate dia = fin.addDays(-(vuelta / 2));
            // Since the loop walks back in time, a day's exit is inserted before its entry.
            const bool entrada = vuelta % 2 == 1;
            // Hora carries only a time of day, placed on 1899-12-30, day zero of the count in ole.
            // Each complete day runs from 8:00 to 16:30, that is 8.5 hours.
            b.execute(QStringLiteral("INSERT INTO ControlPersonal (accion, Personal, fecha, Hora, Observaciones) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                { entrada ? QStringLiteral("Entrada") : QStringLiteral("Salida"), camarero, dia,
                    QDateTime(QDate(1899, 12, 30), entrada ? QTime(8, 0) : QTime(16, 30)), QString() });
        }
        t.commit();
    }

    // Opened after the commit, so the raw reads see every inserted event. The connection is
    // read-only and needs its own registration of the Jet functions.
    sqlite3* db = nullptr;
    sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    vq::db::registerJetFunctions(db);

    int botones = 0;
    const double reloj = vq::bench::mejor_ms(
        [&] {
            // The whole opening is timed by building the form anew in each round; the button count
            // is taken without showing it.
            vq::pos::frmControlPresencia f;
            botones = f.botones_visibles();
            if (botones == 0)
                vq::bench::falla("the clock opened without buttons");
        },
        kRepeats);
    // The raw side makes three reads: the waiters, the event with the highest ID of each waiter,
    // and the exit reasons. The subquery finds one ID per waiter, so the outer query returns at
    // most one row for each.
    const double reloj_raw = vq::bench::mejor_ms(
        [&] {
            vq::bench::filas_crudas(db, "SELECT Codigo, Nombre FROM Camareros");
            vq::bench::filas_crudas(db,
                "SELECT Personal, accion FROM ControlPersonal WHERE ID IN (SELECT max(ID) FROM ControlPersonal "
                "GROUP BY Personal)");
            vq::bench::filas_crudas(db, "SELECT ID, Motivo FROM MotivoSalidas");
        },
        kRepeats);
    std::printf("%-34s %10.2f ms  raw %8.2f ms  ratio %6.2f  (objetivo < 200 ms; %d botones)\n",
        "apertura del control de presencia", reloj, reloj_raw, reloj / reloj_raw, botones);
    vq::bench::objetivo_bajo("apertura del control de presencia (ms)", reloj, 200);

    vq::pos::FiltroInformeHoras filtro;
    // Both ends belong to the range. With the default arguments December holds 31 days x 2 events
    // x 100 waiters = 6200 events.
    filtro.inicio = QDate(2025, 12, 1);
    filtro.fin = fin;
    int n = 0;
    const double informe = vq::bench::mejor_ms(
        [&] {
            n = int(vq::pos::carga_informe_horas(filtro).filas.size());
            if (n == 0)
                vq::bench::falla("the hours report has no rows");
        },
        kRepeats);
    // The bounds are bound as day numbers, 45992 and 46022. BETWEEN includes both, and fecha
    // carries no time, so the events of the last day are counted too.
    const double informe_raw = vq::bench::mejor_ms(
        [&] {
            vq::bench::filas_crudas(db,
                "SELECT P.ID, P.accion, C.Nombre, P.fecha, P.Hora, P.Observaciones, P.Personal FROM Camareros C "
                "JOIN ControlPersonal P ON C.Codigo = P.Personal WHERE P.fecha BETWEEN ? AND ? "
                "ORDER BY C.Codigo, P.fecha, P.Hora",
                { ole(filtro.inicio), ole(filtro.fin) });
        },
        kRepeats);
    std::printf("%-34s %10.2f ms  raw %8.2f ms  ratio %6.2f  (objetivo < 300 ms; %d filas)\n",
        "informe de horas de un mes", informe, informe_raw, informe / informe_raw, n);
    vq::bench::objetivo_bajo("informe de horas de un mes (ms)", informe, 300);

    // The scripted service offers one reader with one card, and nothing changes it afterwards, so
    // every poll meets the same card.
    vq::ServicioTarjetasFalso servicio;
    const QString acr = QStringLiteral("ACS ACR122U PICC Interface 00 00");
    servicio.lectores = { acr };
    servicio.tarjetas[acr] = { QByteArray("7") + QByteArray(15, '\0'), QByteArray::fromHex("9000") };
    vq::LectorTarjetas lector(servicio);
    // This first read stays outside the timing, so that the measured polls all find a card that
    // was already there.
    lector.lee_tarjeta_camarero();
    // One poll is too short to time well alone, so a round makes 1000 and the best round is
    // divided by 1000: 20 ms a round would be 0.02 ms a poll.
    const double sondeo = vq::bench::mejor_ms(
                              [&] {
                                  for (int i = 0; i < 1000; ++i)
                                      lector.lee_tarjeta_camarero();
                              },
                              kRepeats)
        / 1000.0;
    std::printf("%-34s %10.4f ms  (objetivo < 1 ms)\n", "sondeo con la misma tarjeta", sondeo);
    vq::bench::objetivo_bajo("sondeo con la misma tarjeta (ms)", sondeo, 1);

    // The raw connection and then the program's own are closed before empresa is destroyed on
    // leaving main.
    sqlite3_close(db);
    e.BaseDatosEmpresa.reset();
    return vq::bench::resultado();
}
