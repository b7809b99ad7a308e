// The figures of the company form and the making of a new company file.
// Statistics over 20,000 sales invoices of 5 lines and 5,000 receipts (the
// aim: under 2 s); 36 months of accumulations against the statistics (the
// aim: 1.5 or less); a new company made from a company file of 100 MB
// against a plain VACUUM INTO of the same file (the aim: 3 or less).
// Arguments: invoices, receipts and megabytes (default 20000 5000 100).
// Figures not worked out, or a new company file or copy not made, fail the
// benchmark.

#include "backoffice/estadisticasempresa.h"
#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "core/mantenimiento.h"
#include "core/mdlglobal.h"
#include "platform/db/jetsql.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

using Clock = std::chrono::steady_clock;

namespace {

double ms(const std::function<void()>& f)
{
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void sql(sqlite3* db, const char* texto)
{
    char* error = nullptr;
    if (sqlite3_exec(db, texto, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", error);
        std::exit(2);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    vq::bench::TamanoEmpresa tamano;
    tamano.tickets = 1000;
    tamano.lineas_por_ticket = 5;
    tamano.facturas = argc > 1 ? std::atoi(argv[1]) : 20000;
    tamano.lineas_por_factura = 5;
    tamano.movimientos = argc > 2 ? std::atoi(argv[2]) : 5000;
    const int megas = argc > 3 ? std::atoi(argv[3]) : 100;

    const vq::bench::EmpresaGenerada empresa(tamano,
        QString::asprintf(
            "%d facturas de %d lineas, %d recibos", tamano.facturas, tamano.lineas_por_factura, tamano.movimientos));
    const QString& carpeta = empresa.carpeta();
    const QString& ruta = empresa.ruta();
    QDir::setCurrent(carpeta);

    auto& e = vq::estado();
    e.CapturaErrores = true;

    const QDate hoy(2026, 12, 15); // 36 months from January 2024
    vq::backoffice::ResultadoEstadisticas est;
    const double t_est = ms([&] {
        est = vq::backoffice::calcula_estadisticas(
            { QStringLiteral("01-01-2000"), QStringLiteral("31-12-2100"), false, false });
    });
    vq::backoffice::ResultadoAcumulados acu;
    const double t_acu = ms([&] { acu = vq::backoffice::calcula_acumulados(false, hoy); });
    std::printf("Estadisticas: %.0f ms (%s)  objetivo < 2000 ms\n", t_est,
        est.mensaje.isEmpty() ? "bien" : qPrintable(est.mensaje));
    std::printf("Acumulados (%lld meses): %.0f ms  razon %.2f  objetivo <= 1.5\n", qlonglong(acu.filas.size() - 2),
        t_acu, t_acu / t_est);
    // Each figure must have been worked out.
    if (!est.mensaje.isEmpty() || !acu.mensaje.isEmpty() || acu.filas.size() <= 2)
        vq::bench::falla("the figures were not worked out: %s", qPrintable(est.mensaje + acu.mensaje));
    vq::bench::objetivo_bajo("Estadisticas (ms)", t_est, 2000);
    vq::bench::objetivo_maximo("Acumulados frente a estadisticas", t_acu / t_est, 1.5);

    // The company file grown to the size asked with pictures kept in a table.
    e.BaseDatosEmpresa.reset();
    {
        sqlite3* db = nullptr;
        sqlite3_open(ruta.toUtf8().constData(), &db);
        vq::db::registerJetFunctions(db);
        sql(db, "CREATE TABLE Relleno (Id INTEGER PRIMARY KEY, Dato BLOB)");
        sql(db, "BEGIN");
        for (int i = 0; i < megas; ++i)
            sql(db, "INSERT INTO Relleno (Dato) VALUES (randomblob(1048576))");
        sql(db, "COMMIT");
        sql(db, "PRAGMA wal_checkpoint(TRUNCATE)");
        sqlite3_close(db);
    }
    e.BaseDatosEmpresa = vq::abrir_base_datos(ruta, true);
    std::printf("Fichero de empresa: %.0f MB\n", double(QFile(ruta).size()) / 1048576.0);
    const QString copia = QDir(carpeta).filePath(QStringLiteral("copia.db"));
    const double t_vacuum = ms([&] {
        sqlite3* db = nullptr;
        sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        vq::db::registerJetFunctions(db);
        sql(db, ("VACUUM INTO '" + copia.toStdString() + "'").c_str());
        sqlite3_close(db);
    });
    QString nueva;
    const double t_crea = ms([&] { nueva = vq::crea_fichero_empresa(7, { { QStringLiteral("Codigo"), 7 } }, false); });
    if (QFileInfo(copia).size() == 0 || nueva.isEmpty() || QFileInfo(QDir(carpeta).filePath(nueva)).size() == 0)
        vq::bench::falla("the new company file \"%s\" or the copy was not made", qPrintable(nueva));
    std::printf("VACUUM INTO: %.0f ms  Nueva empresa: %.0f ms  razon %.2f  objetivo <= 3\n", t_vacuum, t_crea,
        t_crea / t_vacuum);
    vq::bench::objetivo_maximo("Nueva empresa frente a VACUUM INTO", t_crea / t_vacuum, 3);
    e.BaseDatosEmpresa.reset();
    return vq::bench::resultado();
}
