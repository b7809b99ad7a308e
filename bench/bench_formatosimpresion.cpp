// The print-format designer window on two formats of 300 items each: opening
// it (load, the first format shown in its boxes and three grids) and moving
// from one format to the other, against reading one format's row and its 300
// items with raw SQLite statements on the same file. Prints both with the
// ratio, and the times against their aims: opening under 300 ms, a move under
// 150 ms.

#include "bench/crudo.h"
#include "bench/empresa_primer_arranque.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "printing/formatoregistro.h"
#include "printing/frmformatosimpresion.h"

#include <QApplication>
#include <QLineEdit>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

using namespace vq;
using namespace vq::impresion;

namespace {

// Must stay divisible by the number of sections: the division in llena_formato drops any
// remainder, and the report prints this total.
constexpr int kElementos = 300;
// Must be even. A round starts on format 1 and each pair of moves returns to it; an odd number
// would leave the window on format 2, and the next round's first check would fail.
constexpr int kMovimientos = 10;

// 100 items a section: fields, fixed texts and lines as a real layout has.
void llena_formato(LogicaFormatosImpresion& l)
{
    for (int s = 0; s < kNumSecciones; ++s) {
        // Each row is filled as the grid's texts, numbers included; positions use a decimal comma,
        // so item 23 has "3,5" in its third value.
        QVector<SeccionFormato::Fila> filas;
        for (int i = 0; i < kElementos / kNumSecciones; ++i) {
            SeccionFormato::Fila f;
            // The remainder of i by 3 picks the kind: item 0 is a fixed text, item 1 the company
            // name, item 2 a line, and so on in turns.
            f[0] = i % 3 == 0 ? QStringLiteral("Texto Fijo")
                : i % 3 == 1  ? QStringLiteral("Nombre Empresa")
                              : QStringLiteral("Línea");
            f[1] = QStringLiteral("Texto %1").arg(i);
            f[2] = QString::number(i % 20) + QStringLiteral(",5");
            f[3] = QString::number(i);
            f[4] = QStringLiteral("Izquierda");
            f[5] = QStringLiteral("Arial");
            f[6] = QStringLiteral("10");
            f[7] = i % 2 ? QStringLiteral("Si") : QStringLiteral("No");
            f[8] = QStringLiteral("No");
            f[9] = QStringLiteral("No");
            f[10] = QStringLiteral("18");
            f[11] = QString::number(i + 1);
            f[12] = QStringLiteral("Negro");
            filas << f;
        }
        l.seccion(s).pon_filas(filas);
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::EmpresaPrimerArranque empresa;
    EstadoGlobal& e = estado();
    e.CapturaErrores = true;
    e.UsuarioActual = QStringLiteral("Supervisor");

    // Only the two formats of the bench.
    e.BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [Campos Impresion Documentos]"));
    // With no other formats left, "1" is the record the designer opens on and "2" the one that
    // follows it; the checks on the code box below depend on this.
    e.BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [Formatos Impresion Documentos]"));
    {
        // The form that creates the formats lives in this block only, so it is gone before the
        // first designer window is built.
        LogicaFormatosImpresion l;
        l.carga();
        for (const char* codigo : { "1", "2" }) {
            l.nuevo_registro();
            l.cambia_texto(LogicaFormatosImpresion::Codigo, QString::fromLatin1(codigo));
            l.cambia_texto(LogicaFormatosImpresion::Descripcion, QStringLiteral("Banco de pruebas"));
            l.elige_fichero(QStringLiteral("Facturas de Venta"));
            llena_formato(l);
            // Both formats are needed for the moves, so a failed save ends the run at once instead
            // of being counted as a failure.
            if (!l.guarda_registro()) {
                std::fprintf(stderr, "alta fallida\n");
                return 2;
            }
        }
    }

    // Each round builds a window, shows it, lets Qt handle the pending events and destroys it, all
    // inside the time taken. The code box must read "1", which proves that a format was loaded.
    // The result is divided by 1e3 to hold seconds, like the other times here.
    const double apertura = bench::mejor_ms([&] {
        auto f = std::make_unique<frmFormatosImpresion>();
        f->show();
        app.processEvents();
        if (f->bdCampo[0]->text() != u"1")
            vq::bench::falla("abre en %s", qPrintable(f->bdCampo[0]->text()));
    }) / 1e3;

    // A single window serves all the moves, so its opening stays out of their time.
    frmFormatosImpresion f;
    f.show();
    app.processEvents();
    const double movimiento = bench::mejor_ms([&] {
        for (int i = 0; i < kMovimientos; ++i) {
            // Even passes go forward to format 2 and odd ones back to format 1, so the window
            // never tries to move beyond either end.
            if (i % 2 == 0)
                f.logica().mueve_registro_siguiente();
            else
                f.logica().mueve_registro_anterior();
            // Handling the events inside the loop counts the redrawing that a move causes as part
            // of that move.
            app.processEvents();
            // Every move shows the next format, then the first again.
            if (f.bdCampo[0]->text() != (i % 2 == 0 ? u"2" : u"1"))
                vq::bench::falla("move %d: the window shows format %s", i + 1, qPrintable(f.bdCampo[0]->text()));
        }
    }) / 1e3
        / kMovimientos;

    // Raw: the format row and its items, every column read.
    sqlite3* crudo = bench::abre_crudo(empresa.fichero());
    sqlite3_stmt* cabecera = nullptr;
    sqlite3_stmt* items = nullptr;
    sqlite3_prepare_v2(
        crudo, "SELECT * FROM \"Formatos Impresion Documentos\" WHERE Codigo = ?", -1, &cabecera, nullptr);
    sqlite3_prepare_v2(crudo,
        "SELECT * FROM \"Campos Impresion Documentos\" WHERE Codigo = ? AND Ubicacion = ? ORDER BY Linea", -1, &items,
        nullptr);
    // A table or column that cannot be found leaves a null statement, and the run ends before
    // anything raw is timed.
    if (!cabecera || !items) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(crudo));
        return 2;
    }
    // Collects the length of each value read, so that no column is merely stepped over. It grows
    // over all the rounds, which makes the printed figure a total and not the size of one format.
    long long suma = 0;
    const double raw = bench::mejor_ms([&] {
        for (int i = 0; i < kMovimientos; ++i) {
            // Reads format 2 first and then 1, in the same order as the window shows them.
            const int codigo = i % 2 ? 1 : 2;
            sqlite3_bind_int(cabecera, 1, codigo);
            while (sqlite3_step(cabecera) == SQLITE_ROW)
                for (int c = 0; c < sqlite3_column_count(cabecera); ++c)
                    suma += sqlite3_column_bytes(cabecera, c);
            sqlite3_reset(cabecera);
            // One query per section, as the designer has one grid for each. The names must match
            // the stored Ubicacion, or the loop would read no items.
            for (const char* ubicacion : { "Cabecera", "Detalle", "Pie" }) {
                sqlite3_bind_int(items, 1, codigo);
                sqlite3_bind_text(items, 2, ubicacion, -1, SQLITE_STATIC);
                while (sqlite3_step(items) == SQLITE_ROW)
                    for (int c = 0; c < sqlite3_column_count(items); ++c)
                        suma += sqlite3_column_bytes(items, c);
                // The reset must come before the next section's values are bound, since SQLite
                // rejects a bind on a statement that has run and not been reset.
                sqlite3_reset(items);
            }
        }
    }) / 1e3
        / kMovimientos;
    sqlite3_finalize(cabecera);
    sqlite3_finalize(items);
    sqlite3_close(crudo);

    std::printf(
        "Print-format designer on formats of %d items against raw SQLite reads (%lld bytes)\n", kElementos, suma);
    // The raw time covers one format and its items, so the opening and the move are both set
    // against the same figure. These two lines pass no aim for the ratio; the aims are in
    // milliseconds and are checked below.
    bench::informa("opening the designer", apertura, raw);
    bench::informa("moving to the other format", movimiento, raw);
    std::printf("aims: opening %.1f ms of 300 ms, a move %.1f ms of 150 ms\n", apertura * 1e3, movimiento * 1e3);
    bench::objetivo_bajo("opening the designer (ms)", apertura * 1e3, 300);
    bench::objetivo_bajo("moving to the other format (ms)", movimiento * 1e3, 150);
    return bench::resultado();
}
