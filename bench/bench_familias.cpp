// The article sub-tables and the families' copy buttons on a company file of
// 10,000 articles. Prints the rewrite of one article's extra families,
// components and notes (50 lines each) against the same raw inserts in one
// transaction (aim: 2 or less), and "Copiar Diseño" on a family of 5,000
// articles against its aim of 100 ms.

#include "bench/crudo.h"
#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "masterfiles/articulos.h"
#include "masterfiles/familias.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace vq;

namespace {

// Half of these go to family 9999 further down, which gives "Copiar Diseño" its 5,000 articles.
constexpr int kArticulos = 10000;
// Both sides write this many lines to each of the three tables, and the check after a round
// expects exactly this count.
constexpr int kLineas = 50;
constexpr int kRondas = 5;

// The save hook of the article form, reachable from here.
class ArticulosBanco : public maestros::LogicaArticulos {
public:
    using maestros::LogicaArticulos::guarda_subfilas;
};

// Runs one or more statements that return no rows on the raw connection. An error goes to falla
// together with the SQL, so the output shows which step of the raw side broke.
void ejecuta(sqlite3* crudo, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(crudo, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        vq::bench::falla("%s: %s", sql, error);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is built, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    bench::TamanoEmpresa t;
    t.articulos = kArticulos;
    t.tickets = 10;
    t.facturas = 10;
    t.movimientos = 10;
    const QString fichero = bench::genera_empresa(dir.path(), t);
    bench::abre_empresa_generada(dir.path(), fichero, false);
    sqlite3* crudo = bench::abre_crudo(fichero);
    // The raw connection commits this on its own, outside any transaction, so the program's own
    // connection sees the new family in section (2).
    ejecuta(crudo, "UPDATE Articulos SET Familia = 9999 WHERE rowid % 2 = 0");

    // (1) One article's three grids rewritten.
    ArticulosBanco l;
    for (int i = 1; i <= kLineas; ++i) {
        l.familias.push_back({ i, QString(), false });
        l.composicion.push_back(
            { QStringLiteral("C%1").arg(i), QStringLiteral("componente"), 2, Currency::fromDouble(1.5) });
        l.anotaciones.push_back({ QStringLiteral("01-01-2026"), QStringLiteral("nota de la linea %1").arg(i) });
    }
    auto& base = *estado().BaseDatosEmpresa;
    // Counts the lines of article BANCO in one table. The last argument is appended to the WHERE
    // clause as it stands and must bring its own " AND"; Anotaciones needs it because it also
    // keeps a Fichero for each note. COUNT(*) returns a row even for an empty table, so the value
    // is read without an eof test.
    const auto lineas_de = [&](const char* tabla, const char* campo, const char* mas) {
        auto c = base.openCursor(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [%2] = 'BANCO'%3")
                                     .arg(QLatin1String(tabla), QLatin1String(campo), QLatin1String(mas)));
        return c->value(0).toInt();
    };
    // The second function receives the round number and counts the lines on file. Each round saves
    // the same 50, so a save that added lines without removing the old ones would show 100 in the
    // second round and fail.
    const double subtablas = bench::mejor(
        kRondas,
        [&] {
            // One transaction around the three tables matches the BEGIN and COMMIT of the raw
            // side, so each side pays for a single commit per round.
            db::Transaction tr(base);
            l.guarda_subfilas(base, QStringLiteral("BANCO"));
            tr.commit();
        },
        // Every round leaves the three sub-tables' lines on file.
        [&](int r) {
            if (lineas_de("Articulos por Familias", "Articulo", "") != kLineas
                || lineas_de("Articulos Compuestos", "Articulo", "") != kLineas
                || lineas_de("Anotaciones", "Codigo", " AND Fichero = 'Articulos'") != kLineas)
                bench::falla("sub-tables, round %d: the lines are not on file", r);
        });
    // The raw side writes under its own article, CRUDO, so neither side deletes or counts the
    // other's lines. The first round finds nothing to delete; later ones replace the 50 lines of
    // the round before.
    const double crudas = bench::mejor(kRondas, [&] {
        ejecuta(crudo, "BEGIN");
        ejecuta(crudo, "DELETE FROM \"Articulos por Familias\" WHERE Articulo = 'CRUDO'");
        ejecuta(crudo, "DELETE FROM \"Articulos Compuestos\" WHERE Articulo = 'CRUDO'");
        ejecuta(crudo, "DELETE FROM Anotaciones WHERE Fichero = 'Articulos' AND Codigo = 'CRUDO'");
        sqlite3_stmt* f = nullptr;
        sqlite3_stmt* c = nullptr;
        sqlite3_stmt* a = nullptr;
        // The three inserts are prepared inside the measured function, so their preparation counts
        // as part of the raw time in each round.
        sqlite3_prepare_v2(crudo,
            "INSERT INTO \"Articulos por Familias\" (Articulo, Linea, Familia) VALUES ('CRUDO', ?, ?)", -1, &f,
            nullptr);
        sqlite3_prepare_v2(crudo,
            "INSERT INTO \"Articulos Compuestos\" (Articulo, Linea, Referencia, Descripcion, Cantidad, Precio) "
            "VALUES ('CRUDO', ?, ?, 'componente', 2, 1.5)",
            -1, &c, nullptr);
        sqlite3_prepare_v2(crudo,
            "INSERT INTO Anotaciones (Fichero, Codigo, Linea, Fecha, Descripcion) "
            "VALUES ('Articulos', 'CRUDO', ?, '01-01-2026', 'nota')",
            -1, &a, nullptr);
        for (int i = 1; i <= kLineas; ++i) {
            sqlite3_bind_int(f, 1, i);
            sqlite3_bind_int(f, 2, i);
            sqlite3_step(f);
            // A statement that has run must be reset before new values can be bound to it for the
            // next line.
            sqlite3_reset(f);
            const QByteArray ref = QStringLiteral("C%1").arg(i).toUtf8();
            sqlite3_bind_int(c, 1, i);
            // SQLITE_TRANSIENT makes SQLite copy the text, because ref is destroyed at the end of
            // this pass.
            sqlite3_bind_text(c, 2, ref.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(c);
            sqlite3_reset(c);
            sqlite3_bind_int(a, 1, i);
            sqlite3_step(a);
            sqlite3_reset(a);
        }
        sqlite3_finalize(f);
        sqlite3_finalize(c);
        sqlite3_finalize(a);
        ejecuta(crudo, "COMMIT");
    });

    // (2) "Copiar Diseño" on a family of 5,000 articles.
    maestros::DisenoBoton d;
    d.color_fondo = 0x00FF00;
    d.fuente = QStringLiteral("Tahoma");
    d.tamano = 10;
    d.negrita = true;
    int64_t cambiados = 0;
    // Counted once before the copies, as the number of articles each copy has to report as
    // changed.
    const int deLaFamilia
        = base.openCursor(QStringLiteral("SELECT COUNT(*) FROM Articulos WHERE Familia = 9999"))->value(0).toInt();
    const double copia = bench::mejor(kRondas, [&] {
        // The size alternates between 11 and 10, starting with 11, so each round asks for a design
        // that differs from the last one stored.
        d.tamano = d.tamano == 10 ? 11 : 10;
        cambiados = maestros::copia_diseno_familia(base, 9999, d);
        if (cambiados != deLaFamilia)
            bench::falla(
                "\"Copiar Diseño\": %lld articles changed of %d", static_cast<long long>(cambiados), deLaFamilia);
    });
    sqlite3_close(crudo);

    std::printf("Article sub-tables and family copies on %d articles\n", kArticulos);
    // The measured values are in seconds; the factor 1e3 turns them into milliseconds, while the
    // ratio needs no conversion.
    std::printf("%-44s form %8.3f ms   raw %8.3f ms   ratio %.2f (aim 2 or less)\n", "3 x 50 sub-table lines rewritten",
        subtablas * 1e3, crudas * 1e3, subtablas / crudas);
    bench::objetivo_maximo("3 x 50 sub-table lines rewritten (ratio)", subtablas / crudas, 2);
    std::printf("%-44s %8.3f ms   aim < 100 ms (%lld articles)\n", "\"Copiar Diseño\" on one family", copia * 1e3,
        static_cast<long long>(cambiados));
    bench::objetivo_bajo("\"Copiar Diseño\" on one family (ms)", copia * 1e3, 100);
    return bench::resultado();
}
