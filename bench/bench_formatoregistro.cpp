// Storing a print format of 300 items through the designer's logic (the
// format row, the three sections' old items deleted and every item written,
// in one transaction) against the raw delete and 300 prepared inserts in one
// SQLite transaction on the same file. Prints both and the ratio (aim: 2 or
// less), each the best of 5 rounds of 20 saves, the two sides' rounds in
// turns.

#include "bench/crudo.h"
#include "bench/empresa_primer_arranque.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "printing/formatoregistro.h"

#include <QApplication>
#include <cstdio>
#include <sqlite3.h>

using namespace vq;
using namespace vq::impresion;

namespace {

// Shared out evenly over the sections by llena. The raw loop has its limits 100 and 200 written
// out, so a new total needs new limits there.
constexpr int kElementos = 300;
constexpr int kGuardados = 20;
constexpr int kRondas = 5;

// 100 items a section: fields, fixed texts and lines as a real layout has.
void llena(LogicaFormatosImpresion& l, int vuelta)
{
    for (int s = 0; s < kNumSecciones; ++s) {
        // The thirteen values of a row are texts in the order of the raw insert's columns: Campo,
        // Texto, Horizontal, Vertical, Alineacion, Fuente, Tamaño, Negrita, Cursiva, Subrayado,
        // FinHorizontal, FinVertical, Color.
        QVector<SeccionFormato::Fila> filas;
        for (int i = 0; i < kElementos / kNumSecciones; ++i) {
            SeccionFormato::Fila f;
            // The three kinds take turns: of 100 items, 34 are fixed texts, 33 company names and
            // 33 lines.
            f[0] = i % 3 == 0 ? QStringLiteral("Texto Fijo") : i % 3 == 1 ? QStringLiteral("Nombre Empresa")
                                                                          : QStringLiteral("Línea");
            // The round number in the text makes the items of each save differ from those stored
            // before.
            f[1] = QStringLiteral("Texto %1 de la vuelta %2").arg(i).arg(vuelta);
            // The form takes numbers as text with a decimal comma: item 23 gets "3,5", where the
            // raw side binds 3.5.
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

    // This first save, outside the measured time, creates format 50. The form stays on that
    // record, so the later saves rewrite it and do not add new ones.
    LogicaFormatosImpresion l;
    l.carga();
    l.nuevo_registro();
    l.cambia_texto(LogicaFormatosImpresion::Codigo, QStringLiteral("50"));
    l.cambia_texto(LogicaFormatosImpresion::Descripcion, QStringLiteral("Banco de pruebas"));
    llena(l, 0);
    if (!l.guarda_registro()) {
        std::fprintf(stderr, "alta fallida\n");
        return 2;
    }
    sqlite3* crudo = bench::abre_crudo(empresa.fichero());
    sqlite3_stmt* borra = nullptr;
    sqlite3_stmt* inserta = nullptr;
    // The raw items go under code 51, apart from the form's 50, so each side deletes only its own
    // 300.
    sqlite3_prepare_v2(crudo, "DELETE FROM \"Campos Impresion Documentos\" WHERE Codigo = 51", -1, &borra, nullptr);
    sqlite3_prepare_v2(crudo,
        "INSERT INTO \"Campos Impresion Documentos\" (Codigo, Ubicacion, Linea, Campo, Texto, Horizontal, Vertical, "
        "Alineacion, Fuente, \"Tamaño\", Negrita, Cursiva, Subrayado, FinHorizontal, FinVertical, Color) "
        "VALUES (51, ?, ?, 'Texto Fijo', ?, ?, ?, 'Izquierda', 'Arial', 10, ?, 0, 0, 18, ?, 'Negro')",
        -1, &inserta, nullptr);
    // A failed prepare leaves its statement null. Stopping here keeps the rounds from timing calls
    // that do nothing.
    if (!borra || !inserta) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(crudo));
        return 2;
    }
    // Each side's rounds alternate with the other's, so that a change of
    // the machine's load falls on both alike.
    int vuelta = 0;
    const bench::MejoresAlternos m = bench::mejores_alternos(kRondas, [&] {
        for (int i = 0; i < kGuardados; ++i) {
            l.cambia_texto(LogicaFormatosImpresion::Descripcion, QStringLiteral("Vuelta %1").arg(++vuelta));
            // Building the 300 rows and handing them to the sections falls inside the form's time,
            // just as the raw side builds its texts inside its own.
            llena(l, vuelta);
            if (!l.guarda_registro())
                vq::bench::falla("guardado fallido");
        }
    }, [&] {
        for (int g = 0; g < kGuardados; ++g) {
            // Without this transaction each of the 300 inserts would be a commit of its own, and
            // the raw side would no longer be comparable with the form's single transaction.
            sqlite3_exec(crudo, "BEGIN", nullptr, nullptr, nullptr);
            sqlite3_step(borra);
            sqlite3_reset(borra);
            for (int i = 0; i < kElementos; ++i) {
                const char* ubicacion = i < 100 ? "Cabecera" : i < 200 ? "Detalle" : "Pie";
                const QByteArray texto = QStringLiteral("Texto %1 de la vuelta %2").arg(i).arg(g).toUtf8();
                // The section names are literals that live as long as the program, so SQLite may
                // keep the pointer. The text bound as parameter 3 dies with this pass and has to
                // be copied.
                sqlite3_bind_text(inserta, 1, ubicacion, -1, SQLITE_STATIC);
                sqlite3_bind_int(inserta, 2, i % 100 + 1);
                sqlite3_bind_text(inserta, 3, texto.constData(), int(texto.size()), SQLITE_TRANSIENT);
                sqlite3_bind_double(inserta, 4, i % 20 + 0.5);
                sqlite3_bind_double(inserta, 5, i);
                // True is stored as -1 here, so odd items are bold, as they are with "Si" on the
                // form's side.
                sqlite3_bind_int(inserta, 6, i % 2 ? -1 : 0);
                sqlite3_bind_double(inserta, 7, i + 1);
                if (sqlite3_step(inserta) != SQLITE_DONE)
                    vq::bench::falla("insert: %s", sqlite3_errmsg(crudo));
                sqlite3_reset(inserta);
            }
            sqlite3_exec(crudo, "COMMIT", nullptr, nullptr, nullptr);
        }
    });
    // One round holds 20 saves, so the division gives the time of a single save on each side.
    const double nuestro = m.nuestro / kGuardados;
    const double raw = m.crudo / kGuardados;
    // SQLite refuses to close a connection that still has prepared statements, so both are
    // finalized first.
    sqlite3_finalize(borra);
    sqlite3_finalize(inserta);
    sqlite3_close(crudo);

    std::printf("Print format of %d items against raw SQLite\n", kElementos);
    bench::informa("save of the format and its items", nuestro, raw, 2);
    return bench::resultado();
}
