// Opening the ticket screen on a company of 10,000 articles and 500 families:
// its load and first activation (settings, lists, layout, command bar and
// keypad, family panel and the first family's article pages), and the
// command bar with the keypad on their own. Each beside a raw baseline
// measured in the same run (the SQLite reads of the families, the first
// family's articles and the command rows) and the ratio. The aim: the
// opening under 300 ms.

#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "core/mdlglobal.h"
#include "platform/db/database.h"
#include "platform/paths.h"
#include "pos/pantalla/frmticket1024so.h"

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

using vq::bench::mejor_ms;

namespace {

void linea(const char* que, double ms, double ms_raw, double objetivo)
{
    std::printf("%-34s %10.3f ms %10.3f ms  ratio %7.2f  %s\n", que, ms, ms_raw, ms / std::max(ms_raw, 1e-6),
        vq::bench::objetivo_bajo(que, ms, objetivo) ? "ok" : "LENTO");
}

double lectura_cruda(sqlite3* db, const char* sql)
{
    return mejor_ms([&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        int n = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            n += sqlite3_column_count(st);
        sqlite3_finalize(st);
    });
}

} // namespace

int main(int argc, char** argv)
{
    qputenv(
        "QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString ruta = vq::bench::genera_empresa_articulos(dir.filePath(QStringLiteral("programa")));
    auto& e = vq::estado();
    e.BaseDatosEmpresa = vq::abrir_base_datos(ruta, true);
    // The screen opens for a user with the right to it.
    e.UsuarioActual = QStringLiteral("Supervisor");
    e.MonedaPrincipal = 2;
    e.DecimalesEuros = 2;
    e.DecimalesTotal = 2;
    e.DecimalesCantTicket = 2;

    sqlite3* db = nullptr;
    sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);

    const double abrir = mejor_ms([&] {
        vq::pos::frmTicket1024So w;
        w.setIntAncho(15360);
        w.setIntAlto(11520);
        w.setCajaActual(1);
        w.PausaPortada = 0;
        w.show();
        QCoreApplication::processEvents();
        // Every round opens on a new ticket of the till.
        if (!w.isVisible() || w.ticket().CajaActual != 1 || w.ticket().bdCampo[0].isEmpty())
            vq::bench::falla("the ticket screen did not open on a ticket of till 1");
    });
    const double abrir_raw = lectura_cruda(db, "SELECT * FROM Familias ORDER BY Orden")
        + lectura_cruda(db, "SELECT * FROM Articulos WHERE Familia = (SELECT MIN(Codigo) FROM Familias) ORDER BY Orden")
        + lectura_cruda(db, "SELECT * FROM \"Comandos TPV\" ORDER BY Fila, Columna");
    linea("abrir la pantalla de tickets", abrir, abrir_raw, 300);

    const double barra = mejor_ms(
        [&] {
            vq::pos::frmTicket1024So w;
            w.construye_barra_y_teclado();
        },
        10);
    linea("barra de comandos y teclado", barra,
        lectura_cruda(db, "SELECT * FROM \"Comandos TPV\" ORDER BY Fila, Columna"), 50);
    sqlite3_close(db);
    return vq::bench::resultado();
}
