// Excel export of a 20,000 x 8 grid and a code combo filled from 5,000
// customers, each against a raw baseline measured in the same run: the same
// cells written straight with libxlsxwriter, and the same rows read with one
// SQLite statement into the combo. Prints the times and the ratios (aims:
// the export under 2 s, the combo under 50 ms).
// Each round's file is removed before it, outside the time taken, and a round
// that writes none fails the benchmark.

#include "bench/fichero_escrito.h"
#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "core/exportaexcel.h"
#include "core/mdlglobal.h"
#include "forms/registroscontroles.h"
#include "platform/paths.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <xlsxwriter.h>

namespace {

using vq::bench::mejor_ms;

// The grid of a listing: a code, a name, a date, quantities and amounts.
void llena_rejilla(QStandardItemModel& m, int filas)
{
    m.setColumnCount(8);
    m.setHorizontalHeaderLabels({ QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("Fecha"),
        QStringLiteral("Cantidad"), QStringLiteral("Precio"), QStringLiteral("Descuento"), QStringLiteral("Importe"),
        QStringLiteral("Notas") });
    const QDate inicio(2026, 1, 1);
    for (int r = 0; r < filas; ++r) {
        QList<QStandardItem*> fila;
        // Every cell is stored as text, amounts with a decimal comma. The remainders make the
        // values repeat: row 1234 gets code 101234, date 20-05-2026, quantity 10, price 64,50 and
        // amount 234,25.
        fila << new QStandardItem(QString::number(100000 + r))
             << new QStandardItem(QStringLiteral("ARTICULO %1").arg(r))
             << new QStandardItem(inicio.addDays(r % 365).toString(QStringLiteral("dd-MM-yyyy")))
             << new QStandardItem(QString::number(r % 17)) << new QStandardItem(QStringLiteral("%1,50").arg(r % 90))
             << new QStandardItem(QStringLiteral("5")) << new QStandardItem(QStringLiteral("%1,25").arg(r % 1000))
             << new QStandardItem(QStringLiteral("nota de la fila %1").arg(r));
        // The model takes ownership of the items here, so nothing in this function deletes them.
        m.appendRow(fila);
    }
}

// The baseline for the export: it walks the same model cell by cell and hands each one to
// libxlsxwriter with no format, headers in sheet row 0 and model row r in sheet row r + 1.
void exporta_crudo(const QString& ruta, const QStandardItemModel& m)
{
    lxw_workbook* libro = workbook_new(ruta.toUtf8().constData());
    lxw_worksheet* hoja = workbook_add_worksheet(libro, nullptr);
    for (int c = 0; c < m.columnCount(); ++c)
        worksheet_write_string(
            hoja, 0, lxw_col_t(c), m.headerData(c, Qt::Horizontal).toString().toUtf8().constData(), nullptr);
    for (int r = 0; r < m.rowCount(); ++r)
        for (int c = 0; c < m.columnCount(); ++c) {
            const QString t = m.item(r, c)->text();
            bool numero = false;
            const double v = QString(t).replace(u',', u'.').toDouble(&numero);
            if (numero)
                worksheet_write_number(hoja, lxw_row_t(r + 1), lxw_col_t(c), v, nullptr);
            else
                worksheet_write_string(hoja, lxw_row_t(r + 1), lxw_col_t(c), t.toUtf8().constData(), nullptr);
        }
    // The file is assembled and written to disk by this call, which also frees the workbook, so it
    // has to stay inside the time taken.
    workbook_close(libro);
}

QStringList combo_crudo(sqlite3* db)
{
    QStringList r;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT Codigo, \"Razon Social\" FROM Clientes", -1, &st, nullptr);
    // The text SQLite returns is only valid until the next step, so fromUtf8 copies both columns
    // before the loop moves on.
    while (sqlite3_step(st) == SQLITE_ROW)
        r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + QStringLiteral(" - ")
                + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to run before QApplication is built, which is when Qt picks its platform plugin. A
    // platform already set in the environment is kept; otherwise no display is needed.
    qputenv(
        "QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;

    QStandardItemModel rejilla;
    llena_rejilla(rejilla, 20000);
    const QString xlsx = dir.filePath(QStringLiteral("rejilla.xlsx"));
    // Both exports read the same model and keep the best of 3 rounds, so their ratio compares like
    // with like.
    const double nuestro = vq::bench::mejor_ms_escribiendo(
        xlsx, [&] { vq::exporta_rejilla_excel(xlsx, rejilla); }, 3);
    const QString xlsxCrudo = dir.filePath(QStringLiteral("crudo.xlsx"));
    const double crudo = vq::bench::mejor_ms_escribiendo(
        xlsxCrudo, [&] { exporta_crudo(xlsxCrudo, rejilla); }, 3);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::printf("Excel 20000x8: %.0f ms (libxlsxwriter directo %.0f ms), ratio %.2f, objetivo < 2000 ms\n", nuestro,
        crudo, nuestro / crudo);
    // Only the time counts towards the aim; the ratio against libxlsxwriter is just printed.
    vq::bench::objetivo_bajo("Excel 20000x8 (ms)", nuestro, 2000);

    vq::bench::TamanoEmpresa tamano;
    tamano.tickets = 10;
    tamano.clientes = 5000;
    const QString ruta = vq::bench::genera_empresa(dir.filePath(QStringLiteral("programa")), tamano);
    vq::setProgramFolder(dir.filePath(QStringLiteral("programa")));
    vq::estado().BaseDatosEmpresa = vq::abrir_base_datos(ruta, true);
    // A second, read-only connection to the same file, so that the baseline reads through plain
    // SQLite.
    sqlite3* db = nullptr;
    sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);

    QComboBox combo;
    const double lleno = mejor_ms(
        [&] {
            vq::llena_combo_tabla(&combo, QStringLiteral("Clientes"), QStringLiteral("Codigo"),
                QStringLiteral("Razon Social"), false, QString(), false, QString());
            // Every round fills the combo with every customer.
            if (combo.count() < tamano.clientes)
                vq::bench::falla("the combo holds %d customers of %d", combo.count(), tamano.clientes);
        },
        10);
    // Taken before the raw rounds below empty and refill the same combo.
    const int filas = combo.count();
    const double base = mejor_ms(
        [&] {
            // addItems appends, so without this the tenth round would end with ten times the
            // customers.
            combo.clear();
            combo.addItems(combo_crudo(db));
            combo.setCurrentIndex(0);
        },
        10);
    std::printf("Combo de %d clientes: %.1f ms (SQLite directo %.1f ms), ratio %.2f, objetivo < 50 ms\n", filas, lleno,
        base, lleno / base);
    vq::bench::objetivo_bajo("Combo de clientes (ms)", lleno, 50);
    // Both connections are closed before main returns, when the temporary folder holding the
    // company file is removed.
    sqlite3_close(db);
    vq::estado().BaseDatosEmpresa.reset();
    return vq::bench::resultado();
}
