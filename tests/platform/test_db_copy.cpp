// Copying a whole database into another: definitions, rows, counters and
// append-only marks arrive as they were, and a copy that cannot finish
// leaves the destination as it was.

#include "platform/db/copydatabase.h"
#include "platform/db/dberrors.h"
#include "platform/db/server.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "tests/support/expectations.h"
#include "tests/support/testenv.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace vq::db;
using vq::VqError;

namespace {

class CopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Files on both sides: the source is also written behind the layer.
        setServer({});
        from = Database::open(env.path("01.MDB"), { .create = true });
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
        to = Database::open(env.path("copia.MDB"), { .create = true });
    }

    vq::test::TestEnvironment env;
    std::unique_ptr<Database> from;
    std::unique_ptr<Database> to;
};

TEST_F(CopyTest, CopiesDefinitionsRowsCountersAndMarks)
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

    // Every value as stored, in the same order.
    auto image = [](Database& db, const char* sql) {
        QByteArray img;
        for (auto c = db.openCursor(sql); !c->eof(); c->moveNext())
            c->appendRowImage(img);
        return img;
    };
    EXPECT_EQ(image(*from, "SELECT * FROM Articulos"), image(*to, "SELECT * FROM Articulos"));
    EXPECT_EQ(image(*from, "SELECT * FROM Registro"), image(*to, "SELECT * FROM Registro"));
    EXPECT_FALSE(image(*to, "SELECT * FROM Articulos").isEmpty());

    // The autonumber goes on after the highest number ever given, the unique
    // index still refuses a double, the log still refuses changes.
    to->execute("INSERT INTO Articulos (Descripcion) VALUES ('Nueva')");
    EXPECT_EQ(toLong(to->openRecordset("SELECT Codigo FROM Articulos WHERE Descripcion = 'Nueva'")->value(0)), 6);
    EXPECT_THROW(to->execute("INSERT INTO Articulos (Descripcion) VALUES ('CAÑA Nº1')"), VqError);
    EXPECT_TRUE(to->isAppendOnly("Registro"));
    EXPECT_VQERROR(to->execute("DELETE FROM Registro"), dberr::ReadOnly);
}

TEST_F(CopyTest, AFailedCopyLeavesTheDestinationAsItWas)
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
    from = Database::open(env.path("01.MDB"));
    EXPECT_THROW(copyDatabase(*from, *to), VqError);
    EXPECT_TRUE(to->tableNames().isEmpty());
    EXPECT_EQ(to->transactionDepth(), 0);
    EXPECT_EQ(from->transactionDepth(), 0);
}

} // namespace
