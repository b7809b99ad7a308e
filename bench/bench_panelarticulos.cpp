// The article panel of the ticket screen on a company of 10,000 articles
// and 500 families: loading families of 27, 100 and 339 articles, the first
// time (every cell made and drawn) and again (cells reused), each beside a
// raw baseline measured in the same run (the SQLite read of the same
// articles) and the ratio. The aim: a reload of 339 articles under 100 ms,
// well below the first load.

#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "core/mdlglobal.h"
#include "platform/db/database.h"
#include "platform/paths.h"
#include "pos/frmpanelarticulos.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

namespace {

constexpr int kFamiliaPrueba = 9000;

void linea_panel(const char* que, double ms, double ms_raw, double objetivo)
{
    std::printf("%-36s %10.3f ms %10.3f ms  ratio %7.2f  %s\n", que, ms, ms_raw, ms / std::max(ms_raw, 1e-6),
        ms < objetivo ? "ok" : "LENTO");
}

// The same rows the panel reads, straight from SQLite.
double lectura_cruda(sqlite3* db, int familia)
{
    return vq::bench::mejor_ms([&] {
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

} // namespace

int main(int argc, char** argv)
{
    qputenv(
        "QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    vq::bench::TamanoEmpresa tamano;
    tamano.articulos = 10000;
    tamano.familias = 500;
    tamano.tickets = 200;
    tamano.facturas = 10;
    tamano.movimientos = 10;
    QTemporaryDir dir;
    std::printf("Generando la empresa: %d articulos, %d familias...\n", tamano.articulos, tamano.familias);
    const QString carpeta = dir.filePath(QStringLiteral("programa"));
    const QString ruta = vq::bench::genera_empresa(carpeta, tamano);
    vq::setProgramFolder(carpeta);

    // Three families of 27, 100 and 339 articles taken from the others.
    const int tamanos[] = { 27, 100, 339 };
    {
        auto base = vq::abrir_base_datos(ruta, false);
        vq::db::Transaction t(*base);
        int articulo = 1;
        for (int f = 0; f < 3; ++f) {
            base->execute(QStringLiteral("INSERT INTO [Familias] ([Codigo], [Nombre]) VALUES (?, ?)"),
                { kFamiliaPrueba + f, QStringLiteral("PRUEBA %1").arg(tamanos[f]) });
            for (int n = 0; n < tamanos[f]; ++n, ++articulo)
                base->execute(QStringLiteral("UPDATE [Articulos] SET [Familia] = ? WHERE [Referencia] = ?"),
                    { kFamiliaPrueba + f, QStringLiteral("ART%1").arg(articulo) });
        }
        t.commit();
    }
    vq::bench::abre_empresa_generada(carpeta, ruta);

    sqlite3* db = nullptr;
    sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);

    double recarga339 = 0, primera339 = 0;
    for (int f = 0; f < 3; ++f) {
        const QString codigo = QString::number(kFamiliaPrueba + f);
        const double crudo = lectura_cruda(db, kFamiliaPrueba + f);
        // First load: a new panel each time, every cell made.
        const double primera = vq::bench::mejor_ms([&] {
            vq::pos::PanelArticulos panel;
            panel.resize(800, 600);
            panel.carga_articulos_familia(codigo);
        });
        vq::pos::PanelArticulos panel;
        panel.resize(800, 600);
        panel.carga_articulos_familia(codigo);
        const double recarga = vq::bench::mejor_ms([&] { panel.carga_articulos_familia(codigo); });
        const double lectura = vq::bench::mejor_ms([&] { vq::pos::lee_articulos_familia(codigo); });
        char que[64];
        std::snprintf(que, sizeof que, "lectura de la familia (%d)", tamanos[f]);
        linea_panel(que, lectura, crudo, 100.0);
        std::snprintf(que, sizeof que, "primera carga (%d articulos)", tamanos[f]);
        linea_panel(que, primera, crudo, 300.0);
        std::snprintf(que, sizeof que, "recarga (%d articulos)", tamanos[f]);
        linea_panel(que, recarga, crudo, 100.0);
        if (f == 2) {
            recarga339 = recarga;
            primera339 = primera;
        }
    }
    std::printf("recarga / primera carga (339): %.2f\n", recarga339 / std::max(primera339, 1e-6));

    sqlite3_close(db);
    vq::estado().BaseDatosEmpresa.reset();
    return 0;
}
