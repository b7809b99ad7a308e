// The database layer against hand-written SQLite calls on the same kind of
// file: inserts, index seeks and one aggregate query. Prints the time of
// each side and the ratio layer/raw (the aim: 1.5 or less).

#include "bench/crudo.h"
#include "bench/medida.h"
#include "platform/currency.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/jetsql.h"
#include "platform/db/values.h"
#include "platform/oledate.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <vector>

using namespace vq::db;
using Clock = std::chrono::steady_clock;

namespace {

// Also the number of distinct keys in the table, so the seeks draw their keys below it and each of
// them finds a row.
constexpr int kInserts = 10000;
constexpr int kSeeks = 10000;
constexpr int kAggregateRows = 200000;
constexpr int kRepeats = 5;

// Both files get their table through the layer, so the two sides work on the same columns, in the
// same order, and on the same index.
void makeTable(const QString& path)
{
    auto db = Database::open(path, { .create = true });
    TableDef t;
    t.name = QStringLiteral("Lineas");
    t.fields = { FieldDef(QStringLiteral("Numero"), FieldType::Long),
        FieldDef(QStringLiteral("Linea"), FieldType::Long), FieldDef(QStringLiteral("Articulo"), FieldType::Text, 20),
        FieldDef(QStringLiteral("Importe"), FieldType::Currency), FieldDef(QStringLiteral("Fecha"), FieldType::Date) };
    // The pair has to be unique: the loops write i / 10 and i % 10, so row 4237 becomes Numero
    // 423, Linea 7, and no two values of i share a pair.
    IndexDef pk;
    pk.name = QStringLiteral("LIN_NUM");
    pk.fields = { QStringLiteral("Numero"), QStringLiteral("Linea") };
    pk.primary = true;
    t.indexes = { pk };
    db->createTable(t);
}

// The caller owns the connection and closes it. SQLITE_OPEN_NOMUTEX leaves out SQLite's own
// locking, so only one thread at a time may use it.
sqlite3* openRaw(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_busy_timeout(db, 5000);
    // The file's checks use the Jet text collation; the raw side needs it too.
    registerJetFunctions(db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    return db;
}

double seconds(const std::function<void()>& f)
{
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Best of several runs; `prepare` runs untimed before each and `check`
// untimed after each, ending the benchmark when the run did not do its work.
double best(
    const std::function<void()>& prepare, const std::function<void()>& run, const std::function<bool()>& check = {})
{
    // Starts above the duration of a real run, in seconds, so the first round always replaces it.
    double b = 1e9;
    for (int i = 0; i < kRepeats; ++i) {
        prepare();
        b = std::min(b, seconds(run));
        // An empty std::function converts to false, so callers that pass no check skip this test.
        if (check && !check())
            vq::bench::falla("run %d did not do its work", i + 1);
    }
    return b;
}

// Day numbers at noon, over a cycle of 730 days: i = 0 gives 45292.5 (1 January 2024), i = 366
// gives 45658.5 (1 January 2025) and i = 730 starts again. The aggregate's date filter therefore
// keeps the rows whose i % 730 is 366 or more.
double dateOf(int i) { return 45292.0 + (i % 730) + 0.5; } // 2024-2025

// Takes both times in seconds and prints them in milliseconds. The ratio is also handed to the
// benchmark's check against the limit of 1.5.
void report(const char* what, double layer, double raw)
{
    std::printf("%-34s layer %8.2f ms   raw %8.2f ms   ratio %.2f\n", what, layer * 1e3, raw * 1e3, layer / raw);
    vq::bench::objetivo_maximo(what, layer / raw, 1.5);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString layerFile = dir.filePath(QStringLiteral("layer.db"));
    const QString rawFile = dir.filePath(QStringLiteral("raw.db"));
    makeTable(layerFile);
    makeTable(rawFile);
    auto db = Database::open(layerFile);
    sqlite3* raw = openRaw(rawFile);

    // (1) 10,000 inserts in one transaction.
    const double insLayer = best([&] { db->execute(QStringLiteral("DELETE * FROM [Lineas]")); },
        [&] {
            // The deletion before each round keeps the next one from repeating primary keys. The
            // transaction is opened and committed inside the timed part, as the raw side does with
            // BEGIN IMMEDIATE and COMMIT.
            Transaction tx(*db);
            auto rs = db->openRecordset(QStringLiteral("Lineas"), RecordsetType::Table);
            for (int i = 0; i < kInserts; ++i) {
                rs->addNew();
                rs->setValue(QStringLiteral("Numero"), i / 10);
                rs->setValue(QStringLiteral("Linea"), i % 10);
                rs->setValue(QStringLiteral("Articulo"), QStringLiteral("ART%1").arg(i % 500));
                // The raw value counts ten-thousandths: i = 8 gives 1000, that is 0.1, the same
                // amount the raw side binds as 8 * 125 / 10000.0.
                rs->setValue(QStringLiteral("Importe"), QVariant::fromValue(vq::Currency::fromRaw(i * 125)));
                rs->setValue(QStringLiteral("Fecha"), dateOf(i));
                rs->update();
            }
            tx.commit();
        },
        [&] { return db->openCursor(QStringLiteral("SELECT COUNT(*) FROM [Lineas]"))->value(0).toInt() == kInserts; });
    const double insRaw = best([&] { sqlite3_exec(raw, "DELETE FROM Lineas", nullptr, nullptr, nullptr); },
        [&] {
            sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            sqlite3_stmt* st = nullptr;
            // Prepared once per round and inside the timing, so the raw figure includes compiling
            // the statement but not once per row.
            sqlite3_prepare_v3(raw,
                "INSERT INTO Lineas (Numero, Linea, Articulo, Importe, Fecha) VALUES (?, ?, ?, ?, ?)", -1,
                SQLITE_PREPARE_PERSISTENT, &st, nullptr);
            for (int i = 0; i < kInserts; ++i) {
                sqlite3_bind_int(st, 1, i / 10);
                sqlite3_bind_int(st, 2, i % 10);
                const QByteArray art = QStringLiteral("ART%1").arg(i % 500).toUtf8();
                sqlite3_bind_text(st, 3, art.constData(), int(art.size()), SQLITE_TRANSIENT);
                sqlite3_bind_double(st, 4, i * 125 / 10000.0);
                sqlite3_bind_double(st, 5, dateOf(i));
                if (sqlite3_step(st) != SQLITE_DONE)
                    vq::bench::falla("insert: %s", sqlite3_errmsg(raw));
                // A statement that has been stepped must be reset before its parameters can be
                // bound again for the next row.
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
            sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        },
        [&] { return vq::bench::filas_crudas(raw, "SELECT 1 FROM Lineas") == kInserts; });

    // (2) 10,000 seeks on the primary index, reading one field.
    std::vector<std::pair<int, int>> keys;
    // Drawn once, before either timing, so both sides look up the same keys in the same order.
    // bounded() excludes its limit, so k runs from 0 to 9999; a key may come up more than once,
    // which adds its amount again on both sides.
    for (int i = 0; i < kSeeks; ++i) {
        const int k = int(QRandomGenerator::global()->bounded(kInserts));
        keys.emplace_back(k / 10, k % 10);
    }
    vq::Currency sumLayer, sumRaw;
    // Clearing the sum before each round leaves it with the total of the last round alone, not of
    // all five, which is what the comparison below needs.
    const double seekLayer = best([&] { sumLayer = {}; },
        [&] {
            auto rs = db->openRecordset(QStringLiteral("Lineas"), RecordsetType::Table);
            for (const auto& [n, l] : keys) {
                rs->seek(QStringLiteral("="), n, l);
                if (!rs->noMatch())
                    sumLayer += rs->value(QStringLiteral("Importe")).value<vq::Currency>();
            }
        });
    const double seekRaw = best([&] { sumRaw = {}; },
        [&] {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v3(raw, "SELECT * FROM Lineas WHERE Numero = ? AND Linea = ?", -1,
                SQLITE_PREPARE_PERSISTENT, &st, nullptr);
            // Column 3 is Importe, counting from 0 in the table's field order. The stored double
            // is scaled by 10000 and rounded, not truncated, so an amount held as slightly less
            // than its decimal value still gives the exact raw figure.
            for (const auto& [n, l] : keys) {
                sqlite3_bind_int(st, 1, n);
                sqlite3_bind_int(st, 2, l);
                if (sqlite3_step(st) == SQLITE_ROW)
                    sumRaw += vq::Currency::fromRaw(std::llround(sqlite3_column_double(st, 3) * 10000));
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
        });
    // Equal sums show that both sides found the same rows; a seek that missed on one side would
    // add nothing there and show up here.
    if (sumLayer != sumRaw)
        vq::bench::falla("seek sums differ: %s / %s", qPrintable(sumLayer.toString()), qPrintable(sumRaw.toString()));

    // (3) One aggregate over 200,000 rows.
    {
        // This filling is not timed. It runs in one transaction, and its block ends before the raw
        // connection attaches the file, so the committed rows are there to be copied.
        Transaction tx(*db);
        db->execute(QStringLiteral("DELETE * FROM [Lineas]"));
        for (int i = 0; i < kAggregateRows; ++i)
            db->execute(
                QStringLiteral("INSERT INTO [Lineas] (Numero, Linea, Articulo, Importe, Fecha) VALUES (?, ?, ?, ?, ?)"),
                { i / 10, i % 10, QStringLiteral("ART%1").arg(i % 500),
                    QVariant::fromValue(vq::Currency::fromRaw(i * 125)), dateOf(i) });
        tx.commit();
    }
    // The raw table is emptied and then filled from the layer's file, so both aggregates read the
    // same values. SELECT * matches columns by position, which holds because makeTable created
    // both tables.
    sqlite3_exec(raw, "DELETE FROM Lineas", nullptr, nullptr, nullptr);
    sqlite3_exec(raw, "ATTACH DATABASE '" + layerFile.toUtf8() + "' AS src", nullptr, nullptr, nullptr);
    sqlite3_exec(raw, "INSERT INTO main.Lineas SELECT * FROM src.Lineas", nullptr, nullptr, nullptr);
    sqlite3_exec(raw, "DETACH DATABASE src", nullptr, nullptr, nullptr);
    vq::Currency aggLayer, aggRaw;
    // The query changes nothing, so there is nothing to prepare between rounds.
    const double aggL = best([] {},
        [&] {
            auto rs
                = db->openRecordset(QStringLiteral("SELECT Sum([Importe]) FROM [Lineas] WHERE [Fecha] >= #1/1/2025#"),
                    RecordsetType::Snapshot);
            aggLayer = toCurrency(rs->value(0));
        });
    const double aggR = best([] {},
        [&] {
            sqlite3_stmt* st = nullptr;
            // 45658 is the day number of 1 January 2025, the same bound as the Jet literal
            // #1/1/2025# on the layer's side.
            sqlite3_prepare_v2(raw, "SELECT sum(Importe) FROM Lineas WHERE Fecha >= 45658", -1, &st, nullptr);
            if (sqlite3_step(st) == SQLITE_ROW)
                aggRaw = vq::Currency::fromDouble(sqlite3_column_double(st, 0));
            sqlite3_finalize(st);
        });
    // Both results are compared as Currency, so differences in the last bits of a floating-point
    // sum do not count.
    if (aggLayer != aggRaw)
        vq::bench::falla("aggregates differ: %s / %s", qPrintable(aggLayer.toString()), qPrintable(aggRaw.toString()));

    std::printf("Database layer against raw SQLite (best of %d runs)\n", kRepeats);
    report("10,000 inserts (AddNew/Update)", insLayer, insRaw);
    report("10,000 seeks + one field", seekLayer, seekRaw);
    report("Sum over 200,000 rows (Jet SQL)", aggL, aggR);
    // Each raw statement was finalized in its own round; sqlite3_close refuses to close a
    // connection that still has open ones.
    sqlite3_close(raw);
    db->close();
    return vq::bench::resultado();
}
