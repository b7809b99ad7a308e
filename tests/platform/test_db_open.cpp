// Opening database files, transactions, several connections on one file and
// compaction.

#include "platform/db/database.h"
#include "platform/db/dberrors.h"
#include "platform/db/sqliteengine.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "tests/support/expectations.h"
#include "tests/support/testenv.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>

using namespace vq::db;
using vq::VqError;
namespace err = vq::err;


namespace {

// Opens real database files and checks the errors, locks, transactions and compaction that follow.
// Before each test SetUp makes a fresh file with one table and one row and closes its connection,
// so a test starts from a count of 1 and opens the file in the mode it needs. Counting on the
// test's own connection shows what its transaction sees, while counting on a second Database::open
// of the same file shows what has been committed.
class OpenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        file = env.path(QStringLiteral("01.db"));
        auto db = Database::open(file, { .create = true });
        db->execute("CREATE TABLE Mesas (Codigo LONG, Nombre TEXT(20), CONSTRAINT PK PRIMARY KEY (Codigo))");
        db->execute("INSERT INTO Mesas VALUES (1, 'Terraza')");
    }
    int64_t count(Database& db)
    {
        return toLong(db.openRecordset("SELECT Count(*) FROM Mesas", RecordsetType::Snapshot)->value(0));
    }
    vq::test::TestEnvironment env;
    QString file;
};

TEST_F(OpenTest, OpenModesAndErrors)
{
    EXPECT_VQERROR(Database::open(env.path("no.db")), err::FileNotFound);
    // SQLite creates a missing file unless told otherwise, so a refused open must also leave none
    // behind.
    EXPECT_FALSE(QFile::exists(env.path("no.db")));
    EXPECT_VQERROR(Database::open(env.path("no.db"), { .readOnly = true }), err::FileNotFound);

    QFile junk(env.path("junk.mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    QByteArray bytes(8192, 0);
    for (auto& b : bytes)
        b = char(QRandomGenerator::global()->bounded(256));
    junk.write(bytes);
    // Closed first so that the buffered bytes reach the disk and the open below judges the random
    // content, which lacks the header SQLite looks for.
    junk.close();
    EXPECT_VQERROR(Database::open(env.path("junk.mdb")), err::NotADatabase);
    EXPECT_VQERROR(Database::open(env.path("junk.mdb"), { .readOnly = true }), err::NotADatabase);

    auto ro = Database::open(file, { .readOnly = true });
    EXPECT_TRUE(ro->readOnly());
    EXPECT_EQ(count(*ro), 1);
    EXPECT_VQERROR(ro->execute("DELETE * FROM Mesas"), vq::db::dberr::ReadOnly);
    EXPECT_VQERROR(ro->execute("ALTER TABLE Mesas ADD COLUMN Zona TEXT(10)"), vq::db::dberr::ReadOnly);
    auto rs = ro->openRecordset("Mesas", RecordsetType::Table);
    EXPECT_EQ(rs->value("Nombre").toString(), "Terraza");
    EXPECT_VQERROR(rs->edit(), vq::db::dberr::ReadOnly);
    auto dyn = ro->openRecordset("SELECT * FROM Mesas", RecordsetType::Dynaset);
    EXPECT_FALSE(dyn->updatable());
    EXPECT_EQ(count(*Database::open(file)), 1);
}

// An empty file is no database: refused and left as it was, unless the
// caller asked for a new file.
TEST_F(OpenTest, AnEmptyFileIsNoDatabase)
{
    const QString vacio = env.path("02.MDB");
    QFile f(vacio);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_VQERROR(Database::open(vacio), err::NotADatabase);
    EXPECT_VQERROR(Database::open(vacio, { .readOnly = true }), err::NotADatabase);
    EXPECT_VQERROR(Database::open(vacio, { .exclusive = true }), err::NotADatabase);
    EXPECT_EQ(QFileInfo(vacio).size(), 0);
    auto nuevo = Database::open(vacio, { .create = true });
    // SQLite writes nothing to a new file until the first change, so a table is made before the
    // plain open at the end, which would refuse an empty file.
    nuevo->execute("CREATE TABLE T (Codigo LONG)");
    nuevo.reset();
    EXPECT_NO_THROW(Database::open(vacio));
}

TEST_F(OpenTest, ExclusiveOpenKeepsOthersOut)
{
    auto ex = Database::open(file, { .exclusive = true });
    ex->execute("INSERT INTO Mesas VALUES (2, 'Barra')");
    // The lock is held: another terminal cannot open the file (after its wait).
    EXPECT_VQERROR(Database::open(file, { .busyTimeoutMs = 100 }), err::DatabaseLocked);
    // close() alone has to give up the lock: ex is still in scope when the file is opened again.
    ex->close();
    EXPECT_EQ(count(*Database::open(file)), 2);
}

TEST_F(OpenTest, TransactionsNestAndRollBack)
{
    auto db = Database::open(file);
    EXPECT_VQERROR(db->commitTrans(), err::CommitWithoutBegin);
    EXPECT_VQERROR(db->rollback(), err::CommitWithoutBegin);

    db->beginTrans();
    db->execute("INSERT INTO Mesas VALUES (2, 'Barra')");
    // SQLite has no BEGIN inside a transaction, so the deeper level is a savepoint that can be
    // undone while row 2 stays pending.
    db->beginTrans();
    db->execute("INSERT INTO Mesas VALUES (3, 'Salon')");
    EXPECT_EQ(db->transactionDepth(), 2);
    db->rollback(); // the inner one only
    EXPECT_EQ(count(*db), 2);
    db->beginTrans();
    db->execute("INSERT INTO Mesas VALUES (4, 'Patio')");
    db->commitTrans();
    // The first commit ends the inner level and the second stores the work: rows 1, 2 and 4, the 3
    // that a new connection counts.
    db->commitTrans();
    EXPECT_EQ(db->transactionDepth(), 0);
    EXPECT_EQ(count(*Database::open(file)), 3);

    {
        Transaction outer(*db);
        db->execute("INSERT INTO Mesas VALUES (5, 'A')");
        {
            Transaction inner(*db);
            db->execute("INSERT INTO Mesas VALUES (6, 'B')");
            inner.commit(); // a savepoint released: not yet stored
        }
        EXPECT_EQ(count(*Database::open(file)), 3);
        {
            Transaction inner(*db);
            db->execute("INSERT INTO Mesas VALUES (7, 'C')");
        } // left without commit: undone
    } // the outer guard was not committed: all undone
    EXPECT_EQ(count(*db), 3);
    EXPECT_EQ(db->transactionDepth(), 0);

    // A failing statement inside a transaction leaves the rest to the caller.
    {
        Transaction tx(*db);
        db->execute("INSERT INTO Mesas VALUES (8, 'D')");
        // The second insert fails alone; the first row 8 stays pending and its commit takes the
        // count from 3 to 4.
        EXPECT_VQERROR(db->execute("INSERT INTO Mesas VALUES (8, 'D')"), err::DuplicateKey);
        tx.commit();
    }
    EXPECT_EQ(count(*db), 4);
    // Definitions roll back with the data.
    db->beginTrans();
    db->execute("ALTER TABLE Mesas ADD COLUMN Zona TEXT(10)");
    EXPECT_TRUE(db->fieldExists("Mesas", "Zona"));
    db->rollback();
    EXPECT_FALSE(db->fieldExists("Mesas", "Zona"));
}

TEST_F(OpenTest, FailingCommitLeavesTransactionRolledBack)
{
    auto db = Database::open(file);
    // static_cast checks nothing at run time: the test relies on the database running on an
    // SqliteConnection.
    sqlite3* h = static_cast<SqliteConnection&>(db->connection()).handle();
    std::atomic<bool> refuse { true };
    // A commit hook that returns non-zero makes SQLite turn the COMMIT into a rollback. The flag
    // goes in by address, so clearing it later lets commits through with the hook still set.
    sqlite3_commit_hook(
        h, [](void* p) -> int { return static_cast<std::atomic<bool>*>(p)->load() ? 1 : 0; }, &refuse);
    db->beginTrans();
    db->execute("INSERT INTO Mesas VALUES (2, 'Barra')");
    EXPECT_THROW(db->commitTrans(), VqError);
    // The depth must return to 0 although commitTrans threw; left at 1, the next beginTrans would
    // count as a nested level.
    EXPECT_EQ(db->transactionDepth(), 0);
    refuse = false;
    EXPECT_EQ(count(*db), 1);
    EXPECT_VQERROR(db->commitTrans(), err::CommitWithoutBegin);
    db->beginTrans(); // usable again
    db->execute("INSERT INTO Mesas VALUES (2, 'Barra')");
    db->commitTrans();
    EXPECT_EQ(count(*db), 2);
}

TEST_F(OpenTest, SecondConnectionWaitsForAWriter)
{
    auto a = Database::open(file);
    auto b = Database::open(file);
    a->beginTrans();
    a->execute("INSERT INTO Mesas VALUES (2, 'Barra')");
    // Readers are not blocked and see the committed state.
    EXPECT_EQ(count(*b), 1);
    std::atomic<bool> done { false };
    std::thread writer([&] {
        b->execute("UPDATE Mesas SET Nombre = 'Libre'");
        done = true;
    });
    // Gives the thread time to reach the lock held by a. The default busy wait has to outlast this
    // pause, since an exception leaving the thread would end the program.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(done.load());
    a->commitTrans();
    writer.join();
    EXPECT_TRUE(done.load());
    // The UPDATE has no WHERE, so it reaches row 2 only because it ran after that row was
    // committed.
    auto rs = a->openRecordset("SELECT Nombre FROM Mesas WHERE Codigo = 2", RecordsetType::Snapshot);
    EXPECT_EQ(rs->value(0).toString(), "Libre");
    // A table recordset left open sees the other terminal's change.
    auto t = a->openRecordset("Mesas", RecordsetType::Table);
    EXPECT_EQ(t->value("Nombre").toString(), "Libre");
    b->execute("UPDATE Mesas SET Nombre = 'Ocupada' WHERE Codigo = 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Read again without a move: the current record has to show the other connection's change.
    EXPECT_EQ(t->value("Nombre").toString(), "Ocupada");
}

TEST_F(OpenTest, CompactionKeepsEverything)
{
    {
        auto db = Database::open(file);
        db->beginTrans();
        // Adds 1998 rows of 20 characters. SQLite normally keeps the pages freed by the DELETE in
        // the file, which gives compaction something to shrink.
        for (int i = 2; i < 2000; ++i)
            db->execute("INSERT INTO Mesas VALUES (?, ?)", { i, QString(20, u'x') });
        db->commitTrans();
        db->execute("DELETE * FROM Mesas WHERE Codigo > 1");
    }
    const qint64 before = QFileInfo(file).size();
    Database::compact(file, env.path("copia.db"));
    EXPECT_TRUE(QFile::exists(env.path("copia.db")));
    EXPECT_VQERROR(Database::compact(file, env.path("copia.db")), err::FileIo);
    Database::compact(file);
    EXPECT_LT(QFileInfo(file).size(), before);
    EXPECT_FALSE(QFile::exists(file + ".compactando"));
    auto db = Database::open(file);
    EXPECT_EQ(count(*db), 1);
    const TableDef t = db->tableDef("Mesas");
    // SQLite does not enforce a declared text length itself, so the size has to survive compaction
    // for the long name below to be refused.
    EXPECT_EQ(t.field("Nombre")->size, 20);
    EXPECT_EQ(t.indexes.value(0).name, "PK");
    EXPECT_VQERROR(db->execute("INSERT INTO Mesas VALUES (1, 'otra')"), err::DuplicateKey);
    EXPECT_VQERROR(db->execute("INSERT INTO Mesas VALUES (3, 'un nombre demasiado largo')"), err::FieldTooSmall);
    EXPECT_VQERROR(Database::compact(env.path("no.db")), err::FileNotFound);
}

} // namespace
