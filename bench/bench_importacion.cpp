// The two imports into a company file emptied of its articles: a sheet of
// 10,000 articles (code, description, price) against raw INSERTs of the same
// rows in one transaction, and the copy of the 10,000 articles of another
// company file against raw INSERTs of the same rows, every column bound (aim
// for both: 2 or less). Both sides' rows are emptied before each round,
// outside the time taken, and a round that did not store every row fails the
// benchmark.

#include "bench/crudo.h"
#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "core/mdlglobal.h"
#include "integrations/importacion.h"
#include "integrations/importacionexterna.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdio>

using namespace vq;

namespace {

// Each of the four timings below runs this many rounds and keeps the fastest.
constexpr int kRondas = 5;

void vacia_articulos(const QString& ruta)
{
    sqlite3* db = bench::abre_crudo(ruta);
    // One call runs both deletes in turn, on a raw connection that lasts only for this function.
    sqlite3_exec(db, "DELETE FROM Articulos; DELETE FROM \"Articulos Compuestos\"", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The articles a company file holds.
int articulos(db::Database& base)
{
    // COUNT(*) gives one row even for an empty table, so the value is read without asking for the
    // end first.
    auto c = base.openCursor(QStringLiteral("SELECT COUNT(*) FROM Articulos"));
    return c->value(0).toInt();
}

} // namespace

// The program's two imports run first on one connection, then the raw floors run on the same file
// once that connection is closed. The sheet built at the start feeds both sides and gives the row
// count each round is checked against.
int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is built, so this must come before it; the
    // benchmark then needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString origen = bench::genera_empresa_articulos(dir.path());
    const QString destino = QDir(dir.path()).filePath(QStringLiteral("02.MDB"));
    // The destination starts as a byte copy of the origin, so both files have the same columns in
    // the same order. The raw copy further down relies on that.
    QFile::copy(origen, destino);
    vacia_articulos(destino);

    // The sheet: the origin's articles as their cells show.
    integraciones::HojaXls hoja;
    // These titles are the names that oh.asignaciones looks for, so a change here must be made
    // there too.
    hoja.titulos = { QStringLiteral("Ref"), QStringLiteral("Nombre"), QStringLiteral("Precio") };
    {
        auto base = abrir_base_datos(origen, true);
        auto rs = base->openRecordset(
            QStringLiteral("SELECT Referencia, Descripcion, [PVP 1] FROM Articulos"), db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            hoja.filas << QStringList { rs->value(0).toString(), rs->value(1).toString(),
                integraciones::texto_numero_celda(db::toDouble(rs->value(2))) };
            // The size is read after the row is added, so the first article gets 2 and the last of
            // 10,000 gets 10001.
            hoja.numeros << int(hoja.filas.size()) + 1;
        }
    }
    integraciones::OpcionesImportacionExterna oh;
    oh.tabla = QStringLiteral("Articulos");
    // Each pair puts the table's column first and the sheet's title second.
    oh.asignaciones = { { QStringLiteral("Referencia"), QStringLiteral("Ref") },
        { QStringLiteral("Descripcion"), QStringLiteral("Nombre") },
        { QStringLiteral("PVP 1"), QStringLiteral("Precio") } };

    auto base = abrir_base_datos(destino);
    int guardados = 0;
    // The start value, in seconds, is far above a real round, so the first round replaces it.
    double importa = 1e9;
    for (int i = 0; i < kRondas; ++i) {
        base->execute(QStringLiteral("DELETE FROM Articulos"));
        importa = std::min(
            importa, bench::segundos([&] { guardados = integraciones::importa_hoja(*base, hoja, oh).guardados; }));
        // Both the number the import reports and the rows the table holds must match the sheet, so
        // a wrong report is caught as well as a lost row.
        if (guardados != int(hoja.filas.size()) || articulos(*base) != guardados)
            bench::falla("sheet, round %d: %d rows stored of %d", i + 1, articulos(*base), int(hoja.filas.size()));
    }
    integraciones::OpcionesCopiaMaestra oc;
    oc.tabla = QStringLiteral("Articulos");
    int copiados = 0;
    double copia = 1e9;
    for (int i = 0; i < kRondas; ++i) {
        base->execute(QStringLiteral("DELETE FROM Articulos"));
        // The sheet rounds empty Articulos alone; here both tables are emptied, so each copy
        // starts from the same state.
        base->execute(QStringLiteral("DELETE FROM [Articulos Compuestos]"));
        // The origin is given by its path and the destination as the open connection, so opening
        // the origin is part of the time taken.
        copia = std::min(
            copia, bench::segundos([&] { copiados = integraciones::copia_tabla_maestra(origen, *base, oc); }));
        // The sheet was filled from every article of the origin, so its size is also the number of
        // articles to copy.
        if (copiados != int(hoja.filas.size()) || articulos(*base) != copiados)
            bench::falla("copy, round %d: %d articles stored of %d", i + 1, articulos(*base), int(hoja.filas.size()));
    }
    base->execute(QStringLiteral("DELETE FROM Articulos"));
    base->execute(QStringLiteral("DELETE FROM [Articulos Compuestos]"));
    // The program's connection is closed before the raw one opens, so the two never compete for
    // locks on the file.
    base->close();
    base.reset();

    // The raw floors.
    sqlite3* crudo = bench::abre_crudo(destino);
    // Texts are turned into UTF-8 and prices into numbers ahead of the rounds, so the raw time
    // holds only SQLite's work.
    std::vector<std::array<QByteArray, 2>> textos;
    std::vector<double> precios;
    for (const QStringList& f : hoja.filas) {
        textos.push_back({ f[0].toUtf8(), f[1].toUtf8() });
        precios.push_back(QString(f[2]).replace(u',', u'.').toDouble());
    }
    // The rows are emptied before each raw round too, outside the time taken.
    double bruto_hoja = 1e9;
    for (int i = 0; i < kRondas; ++i) {
        sqlite3_exec(crudo, "DELETE FROM Articulos", nullptr, nullptr, nullptr);
        bruto_hoja = std::min(bruto_hoja, bench::segundos([&] {
            // Without the explicit transaction each INSERT would commit on its own, and the floor
            // would measure commits rather than inserts.
            sqlite3_exec(crudo, "BEGIN", nullptr, nullptr, nullptr);
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(
                crudo, "INSERT INTO Articulos (Referencia, Descripcion, \"PVP 1\") VALUES (?, ?, ?)", -1, &st, nullptr);
            for (size_t i = 0; i < textos.size(); ++i) {
                // SQLITE_STATIC makes SQLite read the bytes in place, so textos must stay alive
                // and unchanged until the statement is finalized. The length is in bytes, not
                // characters.
                sqlite3_bind_text(st, 1, textos[i][0].constData(), int(textos[i][0].size()), SQLITE_STATIC);
                sqlite3_bind_text(st, 2, textos[i][1].constData(), int(textos[i][1].size()), SQLITE_STATIC);
                sqlite3_bind_double(st, 3, precios[i]);
                sqlite3_step(st);
                // A statement must be reset after its step before new values can be bound to it.
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
            sqlite3_exec(crudo, "COMMIT", nullptr, nullptr, nullptr);
        }));
        // An insert that failed shows up here as a short count.
        if (bench::filas_crudas(crudo, "SELECT 1 FROM Articulos") != int(textos.size()))
            bench::falla("raw sheet, round %d: the rows were not stored", i + 1);
    }

    // Every column of every origin article, read once, then inserted row by row.
    const QByteArray adjunta = "ATTACH DATABASE '" + origen.toUtf8() + "' AS o";
    // The origin joins this connection under the name o, so one handle reads o.Articulos and
    // writes main.Articulos.
    sqlite3_exec(crudo, adjunta.constData(), nullptr, nullptr, nullptr);
    int columnas = 0;
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(crudo, "SELECT * FROM o.Articulos", -1, &st, nullptr);
        // The column count is known once the statement is prepared, so no row is stepped.
        columnas = sqlite3_column_count(st);
        sqlite3_finalize(st);
    }
    // The first placeholder is already in the text, which is why the loop starts at 1: three
    // columns give (?,?,?). No columns are named, so values go in by position.
    QByteArray insercion = "INSERT INTO main.Articulos VALUES (?";
    for (int c = 1; c < columnas; ++c)
        insercion += ",?";
    insercion += ")";
    double bruto_copia = 1e9;
    for (int i = 0; i < kRondas; ++i) {
        sqlite3_exec(crudo, "DELETE FROM main.Articulos", nullptr, nullptr, nullptr);
        bruto_copia = std::min(bruto_copia, bench::segundos([&] {
            sqlite3_exec(crudo, "BEGIN", nullptr, nullptr, nullptr);
            sqlite3_stmt* lee = nullptr;
            sqlite3_stmt* pon = nullptr;
            sqlite3_prepare_v2(crudo, "SELECT * FROM o.Articulos ORDER BY Referencia", -1, &lee, nullptr);
            sqlite3_prepare_v2(crudo, insercion.constData(), -1, &pon, nullptr);
            while (sqlite3_step(lee) == SQLITE_ROW) {
                // Result columns count from 0 and parameters from 1, hence c + 1. Binding the
                // value as read keeps its type, nulls included, with no conversion.
                for (int c = 0; c < columnas; ++c)
                    sqlite3_bind_value(pon, c + 1, sqlite3_column_value(lee, c));
                sqlite3_step(pon);
                sqlite3_reset(pon);
            }
            sqlite3_finalize(lee);
            sqlite3_finalize(pon);
            sqlite3_exec(crudo, "COMMIT", nullptr, nullptr, nullptr);
        }));
        if (bench::filas_crudas(crudo, "SELECT 1 FROM main.Articulos") != int(textos.size()))
            bench::falla("raw copy, round %d: the rows were not stored", i + 1);
    }
    sqlite3_close(crudo);

    std::printf("Imports of %d sheet rows and %d articles of another company file\n", guardados, copiados);
    // Times are kept in seconds and printed in milliseconds; 0.3 s against 0.2 s prints a ratio of
    // 1.50, within the aim.
    std::printf("%-44s import %8.3f ms   raw %8.3f ms   ratio %.2f (aim 2 or less)\n", "sheet of articles",
        importa * 1e3, bruto_hoja * 1e3, importa / bruto_hoja);
    vq::bench::objetivo_maximo("sheet of articles (ratio)", importa / bruto_hoja, 2);
    std::printf("%-44s import %8.3f ms   raw %8.3f ms   ratio %.2f (aim 2 or less)\n", "articles of another company",
        copia * 1e3, bruto_copia * 1e3, copia / bruto_copia);
    vq::bench::objetivo_maximo("articles of another company (ratio)", copia / bruto_copia, 2);
    return vq::bench::resultado();
}
