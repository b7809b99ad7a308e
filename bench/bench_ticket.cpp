// The ticket screen's line entry on a company of 10,000 articles and 500
// families: an article press up to its priced line and totals, the totals of
// a 200-line ticket, the family panel built from the families, and the
// article panel loaded with families of 27, 100 and 339 articles, the first
// time (every cell made) and again (cells reused). Each is printed beside a
// raw baseline measured in the same run (the SQLite read of the article row,
// a bare loop over the 200 lines' numbers, the SQLite read of the families
// or of the family's articles) and the ratio. The aims: a press under 1 ms,
// the totals under 2 ms, the family panel under 100 ms, a reload of 339
// articles under 100 ms.

#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "core/mdlglobal.h"
#include "platform/db/database.h"
#include "platform/paths.h"
#include "pos/pantalla/frmpanelarticulos.h"
#include "pos/pantalla/frmpanelfamilias.h"
#include "pos/ticket/ticketpantalla.h"

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

using Clock = std::chrono::steady_clock;

namespace {

double mejor_ms(int repeticiones, const std::function<void()>& f)
{
    double mejor = 1e300;
    for (int i = 0; i < repeticiones; ++i) {
        const auto t0 = Clock::now();
        f();
        mejor = std::min(mejor, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    return mejor;
}

void linea(const char* que, double ms, double ms_raw, double objetivo)
{
    std::printf("%-34s %10.3f ms %10.3f ms  ratio %7.2f  %s\n", que, ms, ms_raw, ms / std::max(ms_raw, 1e-6),
        vq::bench::objetivo_bajo(que, ms, objetivo) ? "ok" : "LENTO");
}

// The articles of a family as the article panel reads them, straight from SQLite.
double lectura_cruda_familia(sqlite3* db, int familia)
{
    return mejor_ms(5, [&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
            "SELECT * FROM Articulos WHERE Familia = ?1 UNION SELECT A.* FROM Articulos AS A "
            "LEFT JOIN \"Articulos por Familias\" AS F ON A.Referencia = F.Articulo WHERE F.Familia = ?1 "
            "ORDER BY Orden, Referencia",
            -1, &st, nullptr);
        sqlite3_bind_int(st, 1, familia);
        while (sqlite3_step(st) == SQLITE_ROW) { }
        sqlite3_finalize(st);
    });
}

constexpr int kFamiliaPruebaPanel = 9000;
constexpr int kTamanosFamiliaPanel[] = { 27, 100, 339 };

// Three families of 27, 100 and 339 articles taken from the others.
void crea_familias_panel(const QString& ruta)
{
    auto base = vq::abrir_base_datos(ruta, false);
    vq::db::Transaction t(*base);
    int articulo = 1;
    for (int f = 0; f < 3; ++f) {
        base->execute(QStringLiteral("INSERT INTO [Familias] ([Codigo], [Nombre]) VALUES (?, ?)"),
            { kFamiliaPruebaPanel + f, QStringLiteral("PRUEBA %1").arg(kTamanosFamiliaPanel[f]) });
        for (int n = 0; n < kTamanosFamiliaPanel[f]; ++n, ++articulo)
            base->execute(QStringLiteral("UPDATE [Articulos] SET [Familia] = ? WHERE [Referencia] = ?"),
                { kFamiliaPruebaPanel + f, QStringLiteral("ART%1").arg(articulo) });
    }
    t.commit();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv(
        "QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString ruta = vq::bench::genera_empresa_articulos(dir.filePath(QStringLiteral("programa")));
    crea_familias_panel(ruta);
    auto& e = vq::estado();
    e.BaseDatosEmpresa = vq::abrir_base_datos(ruta, true);
    e.MonedaPrincipal = 2;
    e.DecimalesEuros = 2;
    e.DecimalesDescuento = 2;
    e.DecimalesTotal = 2;
    e.DecimalesCantTicket = 2;

    sqlite3* db = nullptr;
    sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);

    // An article press on a ticket of ten lines: the line and the totals.
    int n = 0;
    const double pulsar = mejor_ms(200, [&] {
        vq::pos::TicketPantalla t;
        t.configura_rejilla();
        for (int i = 0; i < 10; ++i)
            t.gridArticulos.setRows(t.gridArticulos.Rows() + 1);
        t.gridArticulos.Row = t.gridArticulos.Rows() - 1;
        ++n;
        const QString ref = QStringLiteral("ART%1").arg(1 + (n * 37) % 10000);
        t.pulsar_articulo(ref);
        // Every press rings its article's line.
        bool puesta = false;
        for (int r = 1; r < t.gridArticulos.Rows() && !puesta; ++r)
            puesta = t.gridArticulos.TextMatrix(r, 0) == ref;
        if (!puesta)
            vq::bench::falla("the press of %s rang no line", qPrintable(ref));
    });
    const double pulsar_raw = mejor_ms(200, [&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM Articulos WHERE Referencia = ?", -1, &st, nullptr);
        const QByteArray ref = QStringLiteral("ART%1").arg(1 + (++n * 37) % 10000).toUtf8();
        sqlite3_bind_text(st, 1, ref.constData(), int(ref.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_finalize(st);
    });
    linea("pulsar articulo (linea y totales)", pulsar, pulsar_raw, 1.0);

    // The totals of a 200-line ticket.
    vq::pos::TicketPantalla grande;
    grande.configura_rejilla();
    grande.gridArticulos.setRows(201);
    for (int r = 1; r <= 200; ++r) {
        grande.gridArticulos.setTextMatrix(r, 5, QStringLiteral("%1").arg(1 + r % 3));
        grande.gridArticulos.setTextMatrix(
            r, 6, QStringLiteral("%1,%2").arg(1 + r % 9).arg(r % 100, 2, 10, QLatin1Char('0')));
        grande.gridArticulos.setTextMatrix(r, 9, r % 3 ? QStringLiteral("21") : QStringLiteral("10"));
    }
    const double totales = mejor_ms(50, [&] { grande.calcula_totales(); });
    volatile double suma = 0;
    const double totales_raw = mejor_ms(50, [&] {
        for (int r = 1; r <= 200; ++r)
            suma = suma
                + grande.gridArticulos.TextMatrix(r, 5).toDouble()
                    * QString(grande.gridArticulos.TextMatrix(r, 6)).replace(u',', u'.').toDouble();
    });
    linea("calcula_totales (200 lineas)", totales, totales_raw, 2.0);

    // The family panel from 500 families (the first 72 get buttons).
    vq::pos::PanelFamilias panel;
    panel.resize(600, 500);
    const double familias = mejor_ms(5, [&] { panel.carga_familias(1.0, 1.0); });
    const double familias_raw = mejor_ms(5, [&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM Familias ORDER BY Codigo", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) { }
        sqlite3_finalize(st);
    });
    linea("panel de familias (500 familias)", familias, familias_raw, 100.0);

    // The article panel: a first load on a new panel, then reloads.
    for (int f = 0; f < 3; ++f) {
        const QString codigo = QString::number(kFamiliaPruebaPanel + f);
        const double crudo = lectura_cruda_familia(db, kFamiliaPruebaPanel + f);
        const double primera = mejor_ms(5, [&] {
            vq::pos::PanelArticulos articulos;
            articulos.resize(800, 600);
            articulos.carga_articulos_familia(codigo);
            if (articulos.controles() < kTamanosFamiliaPanel[f])
                vq::bench::falla(
                    "the article panel holds %d cells for %d articles", articulos.controles(), kTamanosFamiliaPanel[f]);
        });
        vq::pos::PanelArticulos articulos;
        articulos.resize(800, 600);
        articulos.carga_articulos_familia(codigo);
        const double recarga = mejor_ms(5, [&] {
            articulos.carga_articulos_familia(codigo);
            if (articulos.controles() < kTamanosFamiliaPanel[f])
                vq::bench::falla("the article panel was not reloaded with its articles");
        });
        char que[64];
        std::snprintf(que, sizeof que, "articulos: primera carga (%d)", kTamanosFamiliaPanel[f]);
        linea(que, primera, crudo, 300.0);
        std::snprintf(que, sizeof que, "articulos: recarga (%d)", kTamanosFamiliaPanel[f]);
        linea(que, recarga, crudo, 100.0);
    }

    sqlite3_close(db);
    e.BaseDatosEmpresa.reset();
    return vq::bench::resultado();
}
