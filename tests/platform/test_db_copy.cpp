// Copying a whole database into another: definitions, rows, counters and
// append-only marks arrive as they were, and a copy that cannot finish
// leaves the destination as it was. Each case copies from a file into a
// file and into a schema of the test server (VQ_TEST_PG; skipped without
// it), and from there back into a file.

#include "platform/db/copydatabase.h"
#include "platform/db/dberrors.h"
#include "platform/db/server.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "tests/support/expectations.h"
#include "tests/support/servidorpg.h"
#include "tests/support/testenv.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace vq::db;
using vq::VqError;

namespace {

enum class Destino { Fichero, Servidor };

class CopyTest : public ::testing::TestWithParam<Destino> {
protected:
    void SetUp() override
    {
        // The source is a file, also written behind the layer.
        setServer({});
        if (GetParam() == Destino::Servidor) {
            const auto s = vq::test::servidorPg();
            if (!s)
                GTEST_SKIP() << "sin servidor de pruebas (VQ_TEST_PG)";
            servidor = std::make_unique<vq::test::ServidorPruebas>(*s);
        }
        from = Database::open(env.path("01.MDB"), { .create = true, .location = Location::File });
        from->execute("CREATE TABLE Articulos (Codigo COUNTER, Descripcion TEXT(30) NOT NULL, Precio CURRENCY, "
                      "Stock DOUBLE, Activo YESNO, Alta DATETIME, Notas MEMO, Foto LONGBINARY, "
                      "CONSTRAINT PK PRIMARY KEY (Codigo))");
        from->execute("CREATE UNIQUE INDEX Descr ON Articulos (Descripcion DESC)");
        from->execute("CREATE INDEX Alta ON Articulos (Alta, Precio DESC)");
        from->execute("CREATE TABLE Registro (Momento DATETIME, Texto TEXT(50))");
        from->execute("CREATE INDEX Cuando ON Registro (Momento DESC)");
        from->execute("CREATE UNIQUE INDEX Clave ON Registro (Momento) WITH PRIMARY");
        from->setAppendOnly("Registro");
        const QDateTime alta(QDate(2024, 2, 29), QTime(13, 45, 10));
        for (int i = 1; i <= 5; ++i)
            from->execute("INSERT INTO Articulos (Descripcion, Precio, Stock, Activo, Alta, Notas, Foto) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?)",
                QVariantList { QStringLiteral("Caña nº%1").arg(i), QVariant::fromValue(vq::Currency::fromRaw(12345 * i)),
                    0.1 * i, i % 2 == 0, alta.addDays(i),
                    i == 3 ? QVariant() : QVariant(QStringLiteral("línea\nsegunda")), QByteArray("\x00\x01\xff", 3) });
        // The counter stays above the rows that are left.
        from->execute("DELETE FROM Articulos WHERE Codigo >= 4");
        from->execute("INSERT INTO Registro (Momento, Texto) VALUES (Now(), 'abierto')");
        to = Database::open(destino(), { .create = true, .location = location() });
    }

    Location location() const { return GetParam() == Destino::Servidor ? Location::Server : Location::File; }
    QString destino() { return servidor ? servidor->fichero(env.folder()) : env.path("copia.MDB"); }

    // What the destination holds, copied back into a new file.
    std::unique_ptr<Database> deVuelta()
    {
        auto back = Database::open(env.path("vuelta.MDB"), { .create = true, .location = Location::File });
        copyDatabase(*to, *back);
        return back;
    }

    // Every value as stored, in the stored order.
    static QByteArray image(Database& db, const char* sql)
    {
        QByteArray img;
        for (auto c = db.openCursor(sql); !c->eof(); c->moveNext())
            c->appendRowImage(img);
        return img;
    }

    vq::test::TestEnvironment env;
    std::unique_ptr<vq::test::ServidorPruebas> servidor;
    std::unique_ptr<Database> from;
    std::unique_ptr<Database> to;
};

TEST_P(CopyTest, CopiesDefinitionsRowsCountersAndMarks)
{
    QStringList seen;
    copyDatabase(*from, *to, [&](const QString& t, int i, int n) { seen << QStringLiteral("%1 %2/%3").arg(t).arg(i).arg(n); });
    EXPECT_EQ(seen, QStringList({ "Articulos 0/2", "Registro 1/2" }));

    for (const QString& t : { QStringLiteral("Articulos"), QStringLiteral("Registro") }) {
        const TableDef a = from->tableDef(t), b = to->tableDef(t);
        ASSERT_EQ(a.fields.size(), b.fields.size()) << t.toStdString();
        for (int i = 0; i < a.fields.size(); ++i) {
            EXPECT_EQ(a.fields[i].name, b.fields[i].name);
            EXPECT_EQ(a.fields[i].type, b.fields[i].type) << a.fields[i].name.toStdString();
            EXPECT_EQ(a.fields[i].size, b.fields[i].size);
            EXPECT_EQ(a.fields[i].required, b.fields[i].required);
            EXPECT_EQ(a.fields[i].autoIncrement, b.fields[i].autoIncrement);
        }
        ASSERT_EQ(a.indexes.size(), b.indexes.size());
        for (int i = 0; i < a.indexes.size(); ++i) {
            EXPECT_EQ(a.indexes[i].name, b.indexes[i].name);
            EXPECT_EQ(a.indexes[i].fields, b.indexes[i].fields);
            EXPECT_EQ(a.indexes[i].descending, b.indexes[i].descending);
            EXPECT_EQ(a.indexes[i].unique, b.indexes[i].unique);
            EXPECT_EQ(a.indexes[i].primary, b.indexes[i].primary);
        }
    }

    // Every value as stored, in the same order, there and back.
    auto back = deVuelta();
    for (const char* sql : { "SELECT * FROM Articulos", "SELECT * FROM Registro" }) {
        EXPECT_EQ(image(*from, sql), image(*back, sql)) << sql;
        if (GetParam() == Destino::Fichero)
            EXPECT_EQ(image(*from, sql), image(*to, sql)) << sql;
    }
    EXPECT_FALSE(image(*back, "SELECT * FROM Articulos").isEmpty());

    // The autonumber goes on after the highest number ever given, the unique
    // index still refuses a double, the log still refuses changes.
    to->execute("INSERT INTO Articulos (Descripcion) VALUES ('Nueva')");
    EXPECT_EQ(toLong(to->openRecordset("SELECT Codigo FROM Articulos WHERE Descripcion = 'Nueva'")->value(0)), 6);
    EXPECT_THROW(to->execute("INSERT INTO Articulos (Descripcion) VALUES ('CAÑA Nº1')"), VqError);
    EXPECT_TRUE(to->isAppendOnly("Registro"));
    EXPECT_VQERROR(to->execute("DELETE FROM Registro"), dberr::ReadOnly);
}

TEST_P(CopyTest, AFailedCopyLeavesTheDestinationAsItWas)
{
    // A destination that already holds one of the tables is refused before
    // anything is written.
    to->execute("CREATE TABLE Registro (Otro LONG)");
    EXPECT_VQERROR(copyDatabase(*from, *to), dberr::TableExists);
    EXPECT_EQ(to->tableNames(), QStringList { "Registro" });
    to->dropTable("Registro");

    // A value the destination refuses half-way (written into the source
    // behind the layer's back, longer than its field): nothing of the copy
    // stays, not even the tables copied before.
    from->close();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(env.path("01.MDB").toUtf8().constData(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "DROP TRIGGER __vq_ins_Registro", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "INSERT INTO Registro (Momento, Texto) VALUES (46000, printf('%.60c', 'x'))", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(raw);
    from = Database::open(env.path("01.MDB"), { .location = Location::File });
    EXPECT_VQERROR(copyDatabase(*from, *to), vq::err::FieldTooSmall);
    EXPECT_TRUE(to->tableNames().isEmpty());
    EXPECT_EQ(to->transactionDepth(), 0);
    EXPECT_EQ(from->transactionDepth(), 0);

    // The destination takes the next copy.
    auto otra = Database::open(env.path("02.MDB"), { .create = true, .location = Location::File });
    otra->execute("CREATE TABLE Otra (N LONG)");
    otra->execute("INSERT INTO Otra (N) VALUES (7)");
    copyDatabase(*otra, *to);
    EXPECT_EQ(to->tableNames(), QStringList { "Otra" });
    EXPECT_EQ(toLong(to->openRecordset("SELECT N FROM Otra")->value(0)), 7);
}

// A name taken in other letter case is taken too; once the copy is done a
// connection opened on the destination before it reads the new tables.
TEST_P(CopyTest, ANameTakenInOtherCaseIsRefusedAndTheCopyIsSeenByOthers)
{
    auto otra = Database::open(to->path(), { .location = location() });
    to->execute("CREATE TABLE aRTICULOS (Otro LONG)");
    EXPECT_VQERROR(copyDatabase(*from, *to), dberr::TableExists);
    to->dropTable("aRTICULOS");
    copyDatabase(*from, *to);
    EXPECT_EQ(otra->tableNames(), (QStringList { "Articulos", "Registro" }));
    EXPECT_EQ(otra->tableDef("Articulos").indexes.size(), 3);
    EXPECT_EQ(toLong(otra->openRecordset("SELECT Count(*) FROM Articulos")->value(0)), 3);
}

// A copy that fails on the reading side drops its writer half way: the
// destination's connection goes on working in the same transaction, and on
// the server the rows of the abandoned stream are not kept.
TEST_P(CopyTest, AWriterDroppedHalfWayLeavesTheConnectionWorking)
{
    to->execute("CREATE TABLE T (N LONG, S TEXT(10))");
    {
        Transaction tx(*to);
        {
            auto w = to->connection().writeRows(QStringLiteral("T"), { QStringLiteral("N"), QStringLiteral("S") });
            for (int i = 0; i < 5000; ++i)
                w->add({ Cell::integer(i), Cell::text("fila") });
        }
        to->execute("INSERT INTO T (N, S) VALUES (-1, 'después')");
        tx.commit();
    }
    EXPECT_EQ(to->openRecordset("SELECT S FROM T WHERE N = -1")->value(0).toString(), QStringLiteral("después"));
    if (GetParam() == Destino::Servidor)
        EXPECT_EQ(toLong(to->openRecordset("SELECT Count(*) FROM T")->value(0)), 1);
}

// Texts, bytes and numbers that a stream of rows has to escape or spell out
// arrive as they were, and read on the destination as they were written.
TEST_P(CopyTest, AwkwardValuesArriveAsTheyWere)
{
    TableDef t;
    t.name = QStringLiteral("Valores");
    FieldDef texto(QStringLiteral("Texto"), FieldType::Text, 50);
    texto.allowZeroLength = true;
    FieldDef nota(QStringLiteral("Nota"), FieldType::Memo);
    nota.allowZeroLength = true;
    t.fields << FieldDef(QStringLiteral("N"), FieldType::Long) << texto << nota
             << FieldDef(QStringLiteral("Bytes"), FieldType::LongBinary)
             << FieldDef(QStringLiteral("Numero"), FieldType::Double)
             << FieldDef(QStringLiteral("Importe"), FieldType::Currency)
             << FieldDef(QStringLiteral("Si"), FieldType::Boolean);
    from->createTable(t);
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        todos += char(b);
    const QStringList textos { QStringLiteral("tab\tuno\tdos"), QStringLiteral("barra \\ invertida\\"),
        QStringLiteral("\\N"), QStringLiteral("\\."), QStringLiteral("línea\n\\.\nfin\n"),
        QStringLiteral("cr\rlf\r\n"), QString(""), QStringLiteral("ñ € 😀 \"comillas\" 'simples'"),
        QStringLiteral("\\x41"), QString() };
    const QVariantList numeros { 0.1, 1e308, -4.9e-324, 1.0 / 3.0, -7.75, 123456789.125, 0.0, 2.5, -1e-300, QVariant() };
    for (int i = 0; i < textos.size(); ++i)
        from->execute("INSERT INTO Valores (N, Texto, Nota, Bytes, Numero, Importe, Si) VALUES (?, ?, ?, ?, ?, ?, ?)",
            { i, textos[i].isNull() ? QVariant() : QVariant(textos[i]),
                textos[i].isNull() ? QVariant() : QVariant(textos[i].repeated(40)),
                i == 0 ? QVariant(todos) : i == 1 ? QVariant(QByteArray("")) : i == 2 ? QVariant() : QVariant(QByteArray("\\x\t\n", 4)),
                numeros[i], QVariant::fromValue(vq::Currency::fromRaw(int64_t(i) * -922337203685477LL / 7)), i % 2 == 0 });

    copyDatabase(*from, *to);

    auto rs = to->openRecordset("SELECT Texto, Nota, Bytes, Numero FROM Valores ORDER BY N", RecordsetType::Snapshot);
    for (int i = 0; i < textos.size(); ++i, rs->moveNext()) {
        ASSERT_FALSE(rs->eof());
        EXPECT_EQ(rs->value(0).isNull(), textos[i].isNull()) << i;
        EXPECT_EQ(rs->value(0).toString(), textos[i]) << i;
        EXPECT_EQ(rs->value(1).toString(), textos[i].repeated(40)) << i;
        if (i == 0)
            EXPECT_EQ(rs->value(2).toByteArray(), todos);
        EXPECT_EQ(rs->value(3), numeros[i]) << i;
    }
    auto back = deVuelta();
    EXPECT_EQ(image(*from, "SELECT * FROM Valores"), image(*back, "SELECT * FROM Valores"));
    // The table's checks hold for the rows written after the copy.
    EXPECT_VQERROR(to->execute("INSERT INTO Valores (N, Texto) VALUES (99, '" + QString(51, u'x') + "')"),
        vq::err::FieldTooSmall);
}

INSTANTIATE_TEST_SUITE_P(Destinos, CopyTest, ::testing::Values(Destino::Fichero, Destino::Servidor),
    [](const auto& info) { return info.param == Destino::Fichero ? "Fichero" : "Servidor"; });

} // namespace
