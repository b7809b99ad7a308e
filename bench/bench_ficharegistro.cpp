// The record form on a company file of 10,000 offers, against hand-written
// SQLite calls on the same file: opening the form (table, the whole list
// read, the last record shown) against one raw read of the list and the last
// row, and a save of a changed name against the raw UPDATE of that row.
// Prints the time of each side and the ratio form/raw (aims: opening under
// 300 ms, a save 2 or less). A save is the mean of 200 in the best of 5
// rounds.

#include "bench/medida.h"
#include "core/estado.h"
#include "masterfiles/ofertas.h"
#include "bench/crudo.h"
#include "bench/empresa_primer_arranque.h"
#include "platform/db/database.h"
#include "platform/db/jetsql.h"

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

using namespace vq;

namespace {

constexpr int kOfertas = 10000;
constexpr int kAperturas = 5;
constexpr int kGuardados = 200;
constexpr int kRondas = 5;

void report(const char* what, double form, double raw)
{
    std::printf("%-40s form %8.3f ms   raw %8.3f ms   ratio %.2f\n", what, form * 1e3, raw * 1e3, form / raw);
}

// The offers of a busy bar: every kind, some with validity and a weekday.
void añade_ofertas(db::Database& base)
{
    db::Transaction t(base);
    auto rs = base.openRecordset(QStringLiteral("Ofertas"), db::RecordsetType::Table);
    for (int i = 1; i <= kOfertas; ++i) {
        rs->addNew();
        rs->setValue(QStringLiteral("Codigo"), i);
        rs->setValue(QStringLiteral("Nombre"), QStringLiteral("Oferta %1 de la casa").arg(i));
        switch (i % 3) {
        case 0:
            rs->setValue(QStringLiteral("Importe"), 2.5 + (i % 40) * 0.25);
            break;
        case 1:
            rs->setValue(QStringLiteral("Descuento"), double(5 + i % 20));
            break;
        default:
            rs->setValue(QStringLiteral("Cantidad 1"), 3.0);
            rs->setValue(QStringLiteral("Cantidad 2"), 2.0);
            break;
        }
        if (i % 4 == 0) {
            rs->setValue(QStringLiteral("Validez"), true);
            rs->setValue(QStringLiteral("Desde"), 45292.0 + i % 365);
            rs->setValue(QStringLiteral("Hasta"), 45292.0 + i % 365 + 30);
        }
        rs->setValue(QStringLiteral("Dia Semana"), i % 7 == 0 ? 1 + i % 7 : 0);
        rs->update();
    }
    t.commit();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::EmpresaPrimerArranque empresa;
    const QString fichero = empresa.fichero();
    EstadoGlobal& e = estado();
    añade_ofertas(*e.BaseDatosEmpresa);
    sqlite3* crudo = bench::abre_crudo(fichero);

    // (1) Opening: the list of 10,000 codes and names and the last record.
    const double abreForm = bench::mejor(kAperturas, [] {
        maestros::LogicaOfertas l;
        l.carga();
        if (!l.cargada() || l.filas().size() != kOfertas)
            vq::bench::falla("apertura: %d filas", int(l.filas().size()));
    });
    const double abreCrudo = bench::mejor(kAperturas, [&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(crudo, "SELECT Codigo, Nombre FROM Ofertas ORDER BY Codigo", -1, &st, nullptr);
        int filas = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            QString::number(sqlite3_column_int64(st, 0));
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            ++filas;
        }
        sqlite3_finalize(st);
        sqlite3_prepare_v2(crudo, "SELECT * FROM Ofertas ORDER BY Codigo DESC LIMIT 1", -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                sqlite3_column_value(st, c);
        sqlite3_finalize(st);
        if (filas != kOfertas)
            vq::bench::falla("crudo: %d filas", filas);
    });

    // (2) A save of a changed name, one row at a time.
    maestros::LogicaOfertas l;
    l.carga();
    int n = 0;
    const double guardaForm = bench::mejor(kRondas, [&] {
        for (int i = 0; i < kGuardados; ++i) {
            l.cambia_texto(maestros::LogicaOfertas::Nombre, QStringLiteral("Oferta cambiada %1").arg(++n));
            if (!l.guarda_registro())
                vq::bench::falla("guardado fallido");
        }
    }) / kGuardados;
    // The database layer's part of it: the same row edited and written in a
    // transaction, without the form around it.
    auto rs = e.BaseDatosEmpresa->openRecordset(QStringLiteral("Ofertas"), db::RecordsetType::Table);
    rs->setIndex(QStringLiteral("PrimaryKey"));
    rs->seek(QStringLiteral("="), QVariantList { kOfertas - 2 });
    const double guardaCapa = bench::mejor(kRondas, [&] {
        for (int i = 0; i < kGuardados; ++i) {
            db::Transaction t(*e.BaseDatosEmpresa);
            rs->edit();
            rs->setValue(QStringLiteral("Nombre"), QStringLiteral("Oferta de la capa %1").arg(++n));
            rs->update();
            t.commit();
        }
    }) / kGuardados;
    rs.reset();
    sqlite3_stmt* upd = nullptr;
    sqlite3_prepare_v2(crudo, "UPDATE Ofertas SET Nombre = ? WHERE Codigo = ?", -1, &upd, nullptr);
    const double guardaCrudo = bench::mejor(kRondas, [&] {
        for (int i = 0; i < kGuardados; ++i) {
            const QByteArray nombre = QStringLiteral("Oferta cruda %1").arg(++n).toUtf8();
            sqlite3_bind_text(upd, 1, nombre.constData(), int(nombre.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(upd, 2, kOfertas - 1);
            if (sqlite3_step(upd) != SQLITE_DONE)
                vq::bench::falla("update: %s", sqlite3_errmsg(crudo));
            sqlite3_reset(upd);
        }
    }) / kGuardados;
    sqlite3_finalize(upd);
    sqlite3_close(crudo);

    std::printf("Record form on %d offers against raw SQLite\n", kOfertas);
    report("open with the list filled (best of 5)", abreForm, abreCrudo);
    bench::objetivo_bajo("open with the list filled (ms)", abreForm * 1e3, 300);
    report("save of a changed name (200, best of 5)", guardaForm, guardaCrudo);
    bench::objetivo_maximo("save of a changed name (ratio)", guardaForm / guardaCrudo, 2);
    report("  of which the layer's edit and update", guardaCapa, guardaCrudo);
    return bench::resultado();
}
