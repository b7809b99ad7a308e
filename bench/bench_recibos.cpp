// The customer receipts window's record form on a company file of 50,000
// receipts of 2,000 customers, against hand-written SQLite calls on the same
// file: opening (the table, the list of every receipt with its customer's
// name, the last receipt shown) against one raw read of the rows joined to
// their customers' names and of the last row; a save of a changed
// description against the raw UPDATE of another row, the two sides' rounds
// in turns. Prints the time of each side and the ratio form/raw (aims: 2 or
// less for both).

#include "bench/crudo.h"
#include "bench/empresa_primer_arranque.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "platform/db/database.h"
#include "treasury/recibos.h"

#include <QApplication>
#include <QDate>
#include <cstdio>
#include <sqlite3.h>

using namespace vq;

namespace {

constexpr int kRecibos = 50000;
constexpr int kClientes = 2000;
constexpr int kAperturas = 5;
constexpr int kGuardados = 200;
constexpr int kRondas = 5;

void añade_recibos(db::Database& base)
{
    db::Transaction t(base);
    // The run's own customers and receipts only: the first start's example
    // customers would clash with codes 1 and 2.
    base.execute(QStringLiteral("DELETE FROM [Recibos de Clientes]"));
    base.execute(QStringLiteral("DELETE FROM [Clientes]"));
    auto c = base.openRecordset(QStringLiteral("Clientes"), db::RecordsetType::Table);
    for (int i = 1; i <= kClientes; ++i) {
        c->addNew();
        c->setValue(QStringLiteral("Codigo"), i);
        c->setValue(QStringLiteral("Razon Social"), QStringLiteral("Cliente número %1, S.L.").arg(i));
        c->update();
    }
    auto r = base.openRecordset(QStringLiteral("Recibos de Clientes"), db::RecordsetType::Table);
    const QDate inicio(2024, 1, 1);
    for (int i = 1; i <= kRecibos; ++i) {
        r->addNew();
        r->setValue(QStringLiteral("Numero Recibo"), i);
        r->setValue(QStringLiteral("Moneda"), 2);
        r->setValue(QStringLiteral("Importe"), 10.0 + (i % 500) * 1.25);
        r->setValue(QStringLiteral("Cliente"), 1 + i % kClientes);
        r->setValue(QStringLiteral("Vencimiento"), inicio.addDays(i % 365));
        r->setValue(QStringLiteral("Estado"), i % 3 ? QStringLiteral("Pagado") : QStringLiteral("Pendiente"));
        r->setValue(QStringLiteral("Factura"), i);
        r->update();
    }
    t.commit();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::EmpresaPrimerArranque empresa;
    EstadoGlobal& e = estado();
    e.MonedaPrincipal = 2;
    e.DecimalesEuros = 2;
    añade_recibos(*e.BaseDatosEmpresa);
    sqlite3* crudo = bench::abre_crudo(empresa.fichero());
    const QString tipo = QStringLiteral("Recibos de Clientes");

    // Each side's rounds alternate with the other's, so that a change of
    // the machine's load falls on both alike.
    const bench::MejoresAlternos abre = bench::mejores_alternos(
        kAperturas,
        [&] {
            tesoreria::LogicaRecibos l(tipo);
            l.carga();
            if (!l.cargada() || l.filas().size() != kRecibos)
                vq::bench::falla("apertura: %d filas", int(l.filas().size()));
        },
        [&] {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(crudo,
                "SELECT r.\"Numero Recibo\", r.Importe, r.Moneda, r.Cliente, c.\"Razon Social\", r.Vencimiento "
                "FROM \"Recibos de Clientes\" r LEFT JOIN Clientes c ON r.Cliente = c.Codigo ORDER BY r.\"Numero "
                "Recibo\"",
                -1, &st, nullptr);
            int filas = 0;
            while (sqlite3_step(st) == SQLITE_ROW) {
                QString::number(sqlite3_column_int64(st, 0));
                QString::number(sqlite3_column_double(st, 1), 'f', 2);
                sqlite3_column_int(st, 2);
                QString::number(sqlite3_column_int64(st, 3));
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 4)));
                sqlite3_column_double(st, 5);
                ++filas;
            }
            sqlite3_finalize(st);
            sqlite3_prepare_v2(crudo, "SELECT * FROM \"Recibos de Clientes\" ORDER BY \"Numero Recibo\" DESC LIMIT 1",
                -1, &st, nullptr);
            if (sqlite3_step(st) == SQLITE_ROW)
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    sqlite3_column_value(st, c);
            sqlite3_finalize(st);
            if (filas != kRecibos)
                vq::bench::falla("crudo: %d filas", filas);
        });

    tesoreria::LogicaRecibos l(tipo);
    l.carga();
    int n = 0;
    sqlite3_stmt* upd = nullptr;
    sqlite3_prepare_v2(
        crudo, "UPDATE \"Recibos de Clientes\" SET Descripcion = ? WHERE \"Numero Recibo\" = ?", -1, &upd, nullptr);
    const bench::MejoresAlternos guarda = bench::mejores_alternos(
        kRondas,
        [&] {
            for (int i = 0; i < kGuardados; ++i) {
                l.cambia_texto(tesoreria::LogicaRecibos::Descripcion, QStringLiteral("Plazo cambiado %1").arg(++n));
                if (!l.guarda_registro())
                    vq::bench::falla("guardado fallido");
            }
        },
        [&] {
            for (int i = 0; i < kGuardados; ++i) {
                const QByteArray texto = QStringLiteral("Plazo crudo %1").arg(++n).toUtf8();
                sqlite3_bind_text(upd, 1, texto.constData(), int(texto.size()), SQLITE_TRANSIENT);
                sqlite3_bind_int64(upd, 2, kRecibos - 1);
                if (sqlite3_step(upd) != SQLITE_DONE)
                    vq::bench::falla("update: %s", sqlite3_errmsg(crudo));
                sqlite3_reset(upd);
            }
        },
        [&](int ronda) {
            // The last save of the round is on file.
            const QByteArray texto = QStringLiteral("Plazo cambiado %1").arg(n).toUtf8();
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(
                crudo, "SELECT COUNT(*) FROM \"Recibos de Clientes\" WHERE Descripcion = ?", -1, &st, nullptr);
            sqlite3_bind_text(st, 1, texto.constData(), int(texto.size()), SQLITE_TRANSIENT);
            const int guardados = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
            sqlite3_finalize(st);
            if (guardados != 1)
                vq::bench::falla("save, round %d: the changed description is not on file", ronda);
        });
    sqlite3_finalize(upd);
    sqlite3_close(crudo);

    std::printf("Customer receipts on %d receipts of %d customers against raw SQLite\n", kRecibos, kClientes);
    bench::informa("open with the list and names (best of 5)", abre.nuestro, abre.crudo, 2);
    bench::informa(
        "save of a changed description (200, best 5)", guarda.nuestro / kGuardados, guarda.crudo / kGuardados, 2);
    return bench::resultado();
}
