// Company files as a whole, in the working folder and on a server: listing,
// existence, renaming without replacing, removing, the in-use test,
// compaction, the backup copy, the settings that choose the server and the
// refusals of moving a company file.

#include "platform/db/copydatabase.h"
#include "platform/db/database.h"
#include "platform/db/serverconfig.h"
#include "platform/db/storage.h"
#include "platform/error.h"
#include "platform/secretbox.h"
#include "platform/settings.h"
#include "tests/support/expectations.h"
#include "tests/support/pgtestdb.h"
#include "tests/support/testenv.h"

#include <QFile>
#include <gtest/gtest.h>
#include <libpq-fe.h>

using namespace vq::db;
using vq::VqError;
namespace err = vq::err;

namespace {

// A company file in the folder, whatever the server in use.
void makeFile(const QString& path)
{
    // The location option forces a plain file even when a server is set, which lets the server
    // tests build folder files too. The handle closes on return, so callers can rename, move or
    // remove the file straight away.
    auto db = Database::open(path, { .create = true, .location = Location::File });
    db->execute("CREATE TABLE T (N LONG)");
    db->execute("INSERT INTO T VALUES (7)");
}

// A file that cannot be opened gives an empty string. The caller therefore looks first for text
// that must be there: an empty result alone would satisfy the check for text that must not.
QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(StorageFiles, ListExistRenameRemoveAndBackup)
{
    // The server in use is shared by the whole process, so each folder test starts by clearing
    // what an earlier test may have left.
    setServer({});
    vq::test::TestEnvironment env;
    for (const char* n : { "02.MDB", "01.mdb", "AGENDA.MDB", "REPARA.MDB", "03.MDB.moviendo" })
        makeFile(env.path(n));
    // Of the five files only two are companies: the agenda, the repairs file and the name with a
    // further suffix stay out. The result is sorted, and each name keeps the capitals it has on
    // disk.
    EXPECT_EQ(listCompanyFiles(env.folder()), QStringList({ "01.mdb", "02.MDB" }));
    EXPECT_TRUE(storageExists(env.path("02.MDB")));
    EXPECT_FALSE(storageExists(env.path("04.MDB")));

    // Never over another company.
    EXPECT_VQERROR(renameStorage(env.path("02.MDB"), env.path("01.mdb")), err::FileIo);
    EXPECT_TRUE(storageExists(env.path("02.MDB")));
    renameStorage(env.path("02.MDB"), env.path("05.MDB"));
    EXPECT_FALSE(storageExists(env.path("02.MDB")));
    // The rename above took 02.MDB away, so the same path now stands for a missing source, which
    // has its own error.
    EXPECT_VQERROR(renameStorage(env.path("02.MDB"), env.path("06.MDB")), err::FileNotFound);

    // The name returned is that of the source file, not of the destination "copia". Reading the 7
    // back then shows that the copy is a complete database.
    EXPECT_EQ(backupStorage(env.path("05.MDB"), env.path("copia")), QStringLiteral("05.MDB"));
    EXPECT_EQ(Database::open(env.path("copia"))->openCursor("SELECT N FROM T")->value(0).toInt(), 7);

    compactStorage(env.path("05.MDB"));
    EXPECT_FALSE(storageInUse(env.path("05.MDB")));
    {
        auto open = Database::open(env.path("05.MDB"));
        // The cursor is a temporary and is gone when this statement ends, so the next check rests
        // on the open database alone, not on a query still running.
        open->openCursor("SELECT N FROM T");
        EXPECT_TRUE(storageInUse(env.path("05.MDB")));
    }

    // A file picked in the folder opens as that file even where the company
    // files live on a server.
    ServerSettings elsewhere;
    // A host is enough for onServer() to be true. Opening the local file must still read the 7
    // without going through these settings.
    elsewhere.host = QStringLiteral("127.0.0.1");
    elsewhere.port = 1;
    setServer(elsewhere);
    EXPECT_EQ(openLocalFile(env.path("05.MDB"), { .readOnly = true })->openCursor("SELECT N FROM T")->value(0).toInt(), 7);
    EXPECT_TRUE(onServer());
    // Removal follows the server in use, so the folder must be back in force before the file can
    // be removed.
    setServer({});

    removeStorage(env.path("05.MDB"));
    // Removing what is already gone is not an error: an exception here would fail the test.
    removeStorage(env.path("05.MDB"));
    EXPECT_FALSE(QFile::exists(env.path("05.MDB")));
}

TEST(StorageSettings, TheServerComesFromTheSettingsWithItsPasswordEncrypted)
{
    setServer({});
    vq::test::TestEnvironment env;
    useServerFromSettings();
    EXPECT_FALSE(onServer());

    ServerSettings s;
    s.host = QStringLiteral("caja-central");
    s.port = 5433;
    s.database = QStringLiteral("bar");
    s.user = QStringLiteral("venquor");
    // The accent and the single quote check that the password comes back unchanged from
    // encryption, storage and reading.
    s.password = QStringLiteral("sécreta'1");
    saveServerSettings(s);
    const QString stored = vq::settings().get(kServerSection, kServerPasswordKey);
    EXPECT_TRUE(vq::isEncryptedSecret(stored));
    // Looks for the clear text itself, as a value could carry the mark of an encrypted secret and
    // still show the password.
    EXPECT_FALSE(stored.contains(QStringLiteral("sécreta")));

    useServerFromSettings();
    EXPECT_TRUE(onServer());
    EXPECT_EQ(server().host, s.host);
    EXPECT_EQ(server().port, 5433);
    EXPECT_EQ(server().database, s.database);
    EXPECT_EQ(server().user, s.user);
    EXPECT_EQ(server().password, s.password);
    EXPECT_FALSE(server().description().contains(QStringLiteral("sécreta")));

    // Typed into the file in clear: encrypted at the next start.
    vq::settings().save(kServerSection, kServerPasswordKey, QStringLiteral("a mano"));
    // One call does two things with a clear password: it uses it as typed and writes it back
    // encrypted. The next two checks cover one each.
    useServerFromSettings();
    EXPECT_EQ(server().password, QStringLiteral("a mano"));
    EXPECT_TRUE(vq::isEncryptedSecret(vq::settings().get(kServerSection, kServerPasswordKey)));

    // A port that is not a number is refused with an error, not replaced by a default.
    vq::settings().save(kServerSection, kServerPortKey, QStringLiteral("cinco"));
    EXPECT_THROW(readServerSettings(), VqError);

    // Saving empty settings is the way back to the folder, and it must wipe the stored password
    // along with the host.
    saveServerSettings({});
    useServerFromSettings();
    EXPECT_FALSE(onServer());
    EXPECT_TRUE(vq::settings().get(kServerSection, kServerPasswordKey).isEmpty());
    setServer({});
}

// Needs a PostgreSQL server and skips its tests without one. Once pg.make() succeeds, the storage
// functions work on that server with no setServer() call in the tests. Members are destroyed in
// reverse order, so the database goes before the environment.
class StorageServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!pg.make())
            GTEST_SKIP() << "VQ_TEST_PG no está definido";
        // Two company schemas, created out of order, among three that must not be listed:
        // "empresa3" has a single digit, and the others follow different patterns. The one
        // argument fills all three %1 marks.
        for (const char* s : { "empresa02", "empresa01", "usuarios", "empresa3", "f20250101_01" })
            pg.sql(QStringLiteral("CREATE SCHEMA %1; CREATE TABLE %1.t (n integer); INSERT INTO %1.t VALUES (7)").arg(s));
    }
    vq::test::TestEnvironment env;
    vq::test::PgTestDatabase pg;
};

TEST_F(StorageServer, SchemasAreTheCompanyFiles)
{
    EXPECT_EQ(listCompanyFiles(env.folder()), QStringList({ "01.MDB", "02.MDB" }));
    EXPECT_TRUE(storageExists(QStringLiteral("02.MDB")));
    // The folder part of a path does not count on the server, and the name maps to the lower-case
    // schema. A storage can exist without being listed as a company.
    EXPECT_TRUE(storageExists(env.path("USUARIOS.MDB")));
    EXPECT_FALSE(storageExists(QStringLiteral("04.MDB")));

    EXPECT_VQERROR(renameStorage(QStringLiteral("02.MDB"), QStringLiteral("01.MDB")), err::FileIo);
    EXPECT_VQERROR(renameStorage(QStringLiteral("09.MDB"), QStringLiteral("08.MDB")), err::FileNotFound);
    // A name that is not a company number gets an "f" in front: 20250102_02.MDB becomes schema
    // f20250102_02. It leaves the company list, and its rows go with it.
    renameStorage(QStringLiteral("02.MDB"), QStringLiteral("20250102_02.MDB"));
    EXPECT_EQ(listCompanyFiles(env.folder()), QStringList({ "01.MDB" }));
    EXPECT_EQ(pg.sql("SELECT n FROM f20250102_02.t"), QStringLiteral("7"));

    removeStorage(QStringLiteral("01.MDB"));
    removeStorage(QStringLiteral("01.MDB"));
    EXPECT_TRUE(listCompanyFiles(env.folder()).isEmpty());

    // Work names are never a company's, nor each other's.
    const QString a = serverWorkName(QStringLiteral("01.MDB")), b = serverWorkName(QStringLiteral("01.MDB"));
    EXPECT_NE(a, b);
    EXPECT_NE(schemaForFile(a), QStringLiteral("empresa01"));
    EXPECT_NE(schemaForFile(a), schemaForFile(b));
    EXPECT_TRUE(schemaForFile(a).startsWith(QStringLiteral("obra_01_")));
}

// A terminal that dies without closing its link must not keep its sessions
// (its number, its locks) on the server for hours: every connection of the
// program probes an idle link, and has the server probe it from its end.
TEST_F(StorageServer, ConnectionsProbeAnIdleLinkAtBothEnds)
{
    // Asks the server which values hold in a session opened with the program's connection string.
    // With 30 seconds of idle time and 3 probes 10 seconds apart, a dead link is noticed after
    // about a minute.
    EXPECT_EQ(vq::test::PgTestDatabase::exec(server().conninfo(),
                  QStringLiteral("SELECT current_setting('tcp_keepalives_idle') || '/' || "
                                 "current_setting('tcp_keepalives_interval') || '/' || "
                                 "current_setting('tcp_keepalives_count')")),
        QStringLiteral("30/10/3"));
    PGconn* c = PQconnectdb(server().conninfo().toUtf8().constData());
    ASSERT_EQ(PQstatus(c), CONNECTION_OK);
    QStringList propias;
    PQconninfoOption* opciones = PQconninfo(c);
    // The array from libpq ends with an entry whose keyword is null, and options without a value
    // have a null val, so both are tested before use.
    for (PQconninfoOption* o = opciones; o && o->keyword; ++o)
        if (QByteArray(o->keyword).startsWith("keepalives") && o->val)
            propias << QStringLiteral("%1=%2").arg(QString::fromLatin1(o->keyword), QString::fromLatin1(o->val));
    PQconninfoFree(opciones);
    PQfinish(c);
    // Sorting makes the comparison independent of libpq's option order. "=" sorts before "_", so
    // "keepalives=1" comes first.
    propias.sort();
    EXPECT_EQ(propias,
        QStringList({ "keepalives=1", "keepalives_count=3", "keepalives_idle=30", "keepalives_interval=10" }));
    // Messages name the server without them.
    EXPECT_FALSE(server().description().contains(QStringLiteral("keepalives")));
}

TEST_F(StorageServer, InUseCompactAndBackup)
{
    EXPECT_FALSE(storageInUse(QStringLiteral("01.MDB")));
    {
        // A terminal with the company open holds its mark.
        vq::test::PgTestConnection terminal(pg.settings().conninfo());
        ASSERT_TRUE(terminal.ok());
        // The mark belongs to the session that ran the statement, so it needs a connection of its
        // own, and it is gone once that connection leaves the block.
        ASSERT_TRUE(terminal.run(openMarkSql(QStringLiteral("empresa01"))));
        EXPECT_TRUE(storageInUse(QStringLiteral("01.MDB")));
        EXPECT_FALSE(storageInUse(QStringLiteral("02.MDB")));
    }
    EXPECT_FALSE(storageInUse(QStringLiteral("01.MDB")));

    compactStorage(QStringLiteral("01.MDB"));
    EXPECT_VQERROR(compactStorage(QStringLiteral("07.MDB")), err::FileNotFound);

    const QString copia = env.path("copia.sql");
    EXPECT_EQ(backupStorage(QStringLiteral("01.MDB"), copia), QStringLiteral("empresa01.sql"));
    const QString dump = readAll(copia);
    EXPECT_TRUE(dump.contains(QStringLiteral("CREATE TABLE empresa01.t"))) << dump.left(2000).toStdString();
    EXPECT_FALSE(dump.contains(QStringLiteral("empresa02")));
    EXPECT_VQERROR(backupStorage(QStringLiteral("07.MDB"), copia), err::FileNotFound);
    // The path held the good dump from the backup above. After the failed one nothing may remain
    // there, not even that older copy.
    EXPECT_FALSE(QFile::exists(copia));
}

TEST_F(StorageServer, MovingNeverReplacesAndAFailureLeavesNothing)
{
    // With the schemas of the fixture, 02 is now on both sides, 05 only in the folder and 06 on
    // neither. Each refusal below rests on one of these states.
    makeFile(env.path("02.MDB"));
    makeFile(env.path("05.MDB"));
    // Already on the server / already in the folder: refused, both kept.
    EXPECT_VQERROR(moveCompany(env.path("02.MDB"), MoveDirection::ToServer), err::FileIo);
    EXPECT_EQ(pg.sql("SELECT n FROM empresa02.t"), QStringLiteral("7"));
    EXPECT_VQERROR(moveCompany(env.path("02.MDB"), MoveDirection::FromServer), err::FileIo);
    EXPECT_TRUE(storageExists(QStringLiteral("02.MDB")));
    EXPECT_VQERROR(moveCompany(env.path("06.MDB"), MoveDirection::ToServer), err::FileNotFound);
    EXPECT_VQERROR(moveCompany(env.path("06.MDB"), MoveDirection::FromServer), err::FileNotFound);

    // To the server and back. Where this build cannot open a company on
    // the server the copy fails, and leaves nothing there.
    bool moved = true;
    try {
        moveCompany(env.path("05.MDB"), MoveDirection::ToServer);
    } catch (const VqError&) {
        moved = false;
    }
    // The source stays in the folder whether the move worked or not, and no schema with a work
    // name may be left on the server.
    EXPECT_TRUE(QFile::exists(env.path("05.MDB")));
    EXPECT_EQ(pg.sql("SELECT count(*) FROM pg_namespace WHERE nspname LIKE 'obra%'"), QStringLiteral("0"));
    EXPECT_FALSE(QFile::exists(env.path(serverWorkName("05.MDB"))));
    if (!moved) {
        EXPECT_FALSE(storageExists(QStringLiteral("05.MDB")));
        return;
    }
    // The copy keeps the capitals of table and field, so both need quotes: PostgreSQL would fold
    // bare names to lower case.
    EXPECT_EQ(pg.sql("SELECT \"N\" FROM empresa05.\"T\""), QStringLiteral("7"));
    // Coming back never replaces a file, so the original has to go first or the move would be
    // refused.
    ASSERT_TRUE(QFile::remove(env.path("05.MDB")));
    moveCompany(env.path("05.MDB"), MoveDirection::FromServer);
    EXPECT_EQ(openLocalFile(env.path("05.MDB"))->openCursor("SELECT N FROM T")->value(0).toInt(), 7);
}

} // namespace
