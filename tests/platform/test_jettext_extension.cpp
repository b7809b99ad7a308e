// The JETTEXT collation as a loadable extension: a plain SQLite connection
// (or the sqlite3 shell) that loads it orders and compares the text of a
// company file as the database layer does, indexes included.

#include "platform/db/database.h"
#include "tests/support/testenv.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace vq::db;

namespace {

const char* const kOrdered = "SELECT Nombre FROM Clientes ORDER BY Nombre, Codigo";
const char* const kEqual = "SELECT Codigo FROM Clientes WHERE Nombre = 'ÑANDÚ' ORDER BY Codigo";
const char* const kRange = "SELECT Codigo FROM Clientes WHERE Nombre >= 'n' AND Nombre < 'o' ORDER BY Codigo";

class JetTextExtension : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = env.path(QStringLiteral("01.MDB"));
        auto db = Database::open(path, { .create = true });
        TableDef t;
        t.name = QStringLiteral("Clientes");
        t.fields = { FieldDef("Codigo", FieldType::Long), FieldDef("Nombre", FieldType::Text, 30) };
        IndexDef ix;
        ix.name = "CLI_NOM";
        ix.fields = { "Nombre" };
        t.indexes = { ix };
        db->createTable(t);
        const char* names[]
            = { "ñandú", "Nube", "álvaro", "ALBERTO", "Ñandú", "nandu", "oso", "Zorro", "ÑANDÚ", "año" };
        int codigo = 0;
        for (const char* n : names)
            db->execute("INSERT INTO Clientes (Codigo, Nombre) VALUES (?, ?)", { ++codigo, QString::fromUtf8(n) });
        for (const char* sql : { kOrdered, kEqual })
            layer << column(*db, QString::fromUtf8(sql));
    }
    static QStringList column(Database& db, const QString& sql)
    {
        QStringList out;
        for (auto rs = db.openRecordset(sql, RecordsetType::Snapshot); !rs->eof(); rs->moveNext())
            out << rs->value(0).toString();
        return out;
    }
    // The first column of every row, through the plain SQLite interface.
    static QStringList column(sqlite3* db, const char* sql)
    {
        QStringList out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db);
            return out;
        }
        while (sqlite3_step(st) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return out;
    }

    vq::test::TestEnvironment env;
    QString path;
    QList<QStringList> layer; // what the layer answers
};

TEST_F(JetTextExtension, PlainConnectionAnswersAsTheLayer)
{
    ASSERT_EQ(layer[0].first(), QStringLiteral("ALBERTO"));
    ASSERT_EQ(layer[1], (QStringList { "1", "5", "9" }));

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Without the collation SQLite cannot even prepare the query.
    sqlite3_stmt* st = nullptr;
    EXPECT_NE(sqlite3_prepare_v2(db, kOrdered, -1, &st, nullptr), SQLITE_OK);
    EXPECT_STREQ(sqlite3_errmsg(db), "no such collation sequence: JETTEXT");
    sqlite3_finalize(st);

    ASSERT_EQ(sqlite3_enable_load_extension(db, 1), SQLITE_OK);
    char* error = nullptr;
    ASSERT_EQ(sqlite3_load_extension(db, VQ_JETTEXT_EXTENSION, nullptr, &error), SQLITE_OK) << error;
    EXPECT_EQ(column(db, kOrdered), layer[0]);
    EXPECT_EQ(column(db, kEqual), layer[1]);
    // A range on the indexed column, and the index the layer built found in
    // the order the extension gives: the file is sound.
    EXPECT_EQ(column(db, kRange), (QStringList { "1", "2", "5", "6", "9" }));
    EXPECT_EQ(column(db, "PRAGMA integrity_check"), QStringList { "ok" });
    sqlite3_close(db);
}

TEST_F(JetTextExtension, Sqlite3ShellLoadsIt)
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty())
        GTEST_SKIP() << "no sqlite3 shell installed";
    QProcess p;
    p.start(shell,
        { QStringLiteral("-readonly"), QStringLiteral("-cmd"),
            QStringLiteral(".load %1").arg(QString::fromUtf8(VQ_JETTEXT_EXTENSION)), path, QString::fromUtf8(kEqual) });
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts), layer[1]);
}

} // namespace
