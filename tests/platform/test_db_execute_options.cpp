#include "platform/db/database.h"
#include "platform/error.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::db;

// Without fail-on-error an INSERT or UPDATE skips the rows that break a key;
// the statement still fails when it cannot run.
TEST(DbExecuteOptions, WithoutFailOnErrorRowsBreakingAKeyAreSkipped)
{
    QTemporaryDir dir;
    OpenOptions o;
    o.create = true;
    auto db = Database::open(dir.filePath(QStringLiteral("t.mdb")), o);
    db->execute(QStringLiteral("CREATE TABLE T (Codigo Long CONSTRAINT PK PRIMARY KEY, Nombre Text(5))"));
    db->execute(QStringLiteral("INSERT INTO T (Codigo, Nombre) VALUES (1, 'a')"));
    db->execute(QStringLiteral("INSERT INTO T (Codigo, Nombre) VALUES (2, 'b')"));

    ExecuteOptions quiet;
    quiet.failOnError = false;
    EXPECT_THROW(db->execute(QStringLiteral("INSERT INTO T (Codigo, Nombre) VALUES (1, 'x')")), VqError);
    EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO T (Codigo, Nombre) VALUES (1, 'x')"), {}, quiet), 0);
    EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO T (Codigo, Nombre) VALUES (?, 'c')"), { 3 }, quiet), 1);
    EXPECT_THROW(db->execute(QStringLiteral("UPDATE T SET Codigo = 1 WHERE Codigo = 2")), VqError);
    EXPECT_EQ(db->execute(QStringLiteral("UPDATE T SET Codigo = Codigo + 10"), {}, quiet), 3);
    // Not a key: a value too long for its field, a missing table.
    EXPECT_THROW(
        db->execute(QStringLiteral("INSERT INTO T (Codigo, Nombre) VALUES (9, 'largo!')"), {}, quiet), VqError);
    EXPECT_THROW(db->execute(QStringLiteral("INSERT INTO NoHay (Codigo) VALUES (1)"), {}, quiet), VqError);

    auto rs = db->openRecordset(QStringLiteral("SELECT Count(*), Sum(Codigo) FROM T"), RecordsetType::Snapshot);
    EXPECT_EQ(rs->value(0).toInt(), 3);
    EXPECT_EQ(rs->value(1).toInt(), 36);
}
