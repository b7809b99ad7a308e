// Recordsets of the database layer: table recordsets walked in index order
// with Seek, dynasets and snapshots over SQL, the copy buffer, bookmarks.

#include "platform/currency.h"
#include "platform/db/database.h"
#include "platform/db/dberrors.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/oledate.h"
#include "tests/support/expectations.h"
#include "tests/support/testenv.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using namespace vq::db;
using vq::Currency;
using vq::VqError;
namespace err = vq::err;


namespace {

// Drives recordsets and cursors over one small sales table and compares what they show with known
// rows or with what SQL reads back. SetUp builds the table with a two-field key, a text index and
// six rows; comments name a row by its Numero and Linea, as 2/1. Table recordsets walk an index,
// dynasets and snapshots hold the result of a query, and cursors read forward. Later tests change
// definitions, attach other files and close objects in the middle of a walk, to check that what is
// kept between uses does not go stale.
class RecordsetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = Database::open(env.path(QStringLiteral("01.db")), { .create = true });
        TableDef t;
        t.name = QStringLiteral("Lineas Tickets de Venta");
        t.fields
            = { FieldDef(QStringLiteral("Numero"), FieldType::Long), FieldDef(QStringLiteral("Linea"), FieldType::Long),
                  FieldDef(QStringLiteral("Articulo"), FieldType::Text, 20),
                  FieldDef(QStringLiteral("Importe"), FieldType::Currency),
                  FieldDef(QStringLiteral("Fecha"), FieldType::Date),
                  FieldDef(QStringLiteral("Servida"), FieldType::Boolean) };
        IndexDef pk;
        pk.name = QStringLiteral("LIN_NUM");
        // With Numero first, a key of just one value is a prefix of the index, which the seek
        // tests depend on.
        pk.fields = { QStringLiteral("Numero"), QStringLiteral("Linea") };
        pk.primary = true;
        IndexDef art;
        art.name = QStringLiteral("LIN_ART");
        art.fields = { QStringLiteral("Articulo") };
        t.indexes = { pk, art };
        db->createTable(t);
        // Numbers 1..3, two lines each; one line without article.
        const char* arts[] = { "cafe", "Agua", "zumo", nullptr, "BOCADILLO", "agua" };
        int k = 0;
        // Inserts from 3/2 down to 1/1, so a walk in insertion order would not pass for one in key
        // order. The texts fall as 3/2 cafe, 3/1 Agua, 2/2 zumo, 2/1 Null, 1/2 BOCADILLO and 1/1
        // agua. Importe holds raw ten-thousandths: 3/2 gets 30002, which is 3.0002.
        for (int n = 3; n >= 1; --n)
            for (int l = 2; l >= 1; --l, ++k)
                db->execute(
                    QStringLiteral(
                        "INSERT INTO [Lineas Tickets de Venta] (Numero, Linea, Articulo, Importe) VALUES (?, ?, ?, ?)"),
                    { n, l, arts[k] ? QVariant(QString::fromLatin1(arts[k])) : QVariant(),
                        QVariant::fromValue(Currency::fromRaw(n * 10000 + l)) });
    }
    // Moves the recordset itself and leaves it at EOF. A Null turns into a marker text, so it
    // takes its place in the list like any other key.
    std::vector<QString> walkForward(Recordset& rs, const char* field)
    {
        std::vector<QString> out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out.push_back(toText(rs.value(QString::fromLatin1(field)), QStringLiteral("<null>")));
        return out;
    }
    vq::test::TestEnvironment env;
    // Declared after env, so it is destroyed first and the file is closed before the test
    // environment goes.
    std::unique_ptr<Database> db;
};

TEST_F(RecordsetTest, TableRecordsetWalksFirstIndexInBothDirections)
{
    auto rs = db->openRecordset(QStringLiteral("Lineas Tickets de Venta"), RecordsetType::Table);
    // No index was chosen: the recordset starts on the key, placed on its first record, so the
    // loop below needs no moveFirst.
    EXPECT_EQ(rs->index(), QStringLiteral("LIN_NUM"));
    EXPECT_FALSE(rs->bof());
    EXPECT_EQ(rs->value("Numero").toInt(), 1);
    EXPECT_EQ(rs->recordCount(), 6);
    std::vector<QString> keys;
    for (; !rs->eof(); rs->moveNext())
        keys.push_back(rs->value("Numero").toString() + u'/' + rs->value("Linea").toString());
    EXPECT_EQ(keys, (std::vector<QString> { "1/1", "1/2", "2/1", "2/2", "3/1", "3/2" }));
    // The loop ended at EOF, which is a legal place to stand; a further step or a read there is an
    // error.
    EXPECT_VQERROR(rs->moveNext(), err::NoCurrentRecord);
    EXPECT_VQERROR(rs->value("Numero"), err::NoCurrentRecord);
    rs->movePrevious(); // from EOF: the last record
    EXPECT_EQ(rs->value("Linea").toInt(), 2);
    EXPECT_EQ(rs->value("Numero").toInt(), 3);
    std::vector<QString> back;
    for (rs->moveLast(); !rs->bof(); rs->movePrevious())
        back.push_back(rs->value("Numero").toString() + u'/' + rs->value("Linea").toString());
    EXPECT_EQ(back, (std::vector<QString> { "3/2", "3/1", "2/2", "2/1", "1/2", "1/1" }));
    EXPECT_VQERROR(rs->movePrevious(), err::NoCurrentRecord);
    rs->moveNext(); // from BOF: the first record
    EXPECT_EQ(rs->absolutePosition(), 0);
}

TEST_F(RecordsetTest, TextIndexOrderIgnoresCaseAndPutsNullFirst)
{
    auto rs = db->openRecordset(QStringLiteral("[Lineas Tickets de Venta]"), RecordsetType::Table);
    // Index names ignore case: the index was made as LIN_ART.
    rs->setIndex(QStringLiteral("lin_art"));
    const auto order = walkForward(*rs, "Articulo");
    ASSERT_EQ(order.size(), 6u);
    EXPECT_EQ(order[0], "<null>");
    // Agua and agua are equal to the index, so the test leaves their order open.
    EXPECT_EQ(order[1].toLower(), "agua");
    EXPECT_EQ(order[2].toLower(), "agua");
    EXPECT_EQ(order[3], "BOCADILLO");
    EXPECT_EQ(order[4], "cafe");
    EXPECT_EQ(order[5], "zumo");
    // Backwards from the end passes the Null key too.
    std::vector<QString> back;
    for (rs->moveLast(); !rs->bof(); rs->movePrevious())
        back.push_back(toText(rs->value("Articulo"), "<null>"));
    // Reversed, the backward walk must match exactly, down to the letter case of the two equal
    // keys, so ties need one fixed order in both directions.
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, order);
}

TEST_F(RecordsetTest, SeekOperators)
{
    auto rs = db->openRecordset(QStringLiteral("Lineas Tickets de Venta"), RecordsetType::Table);
    // One seek and where it should land; numero and linea are read just when found is true. A key
    // shorter than the index compares only the fields it has: > with 2 passes 2/1 and 2/2 and
    // lands on 3/1. With >= and 2/3, a row that does not exist, the next one up is again 3/1.
    struct Case {
        const char* op;
        QVariantList keys;
        bool found;
        int numero, linea;
    } cases[] = {
        { "=", { 2, 2 }, true, 2, 2 }, { "=", { 2 }, true, 2, 1 }, // a shorter key: the first match
        { "=", { 4, 1 }, false, 0, 0 }, { ">=", { 2, 2 }, true, 2, 2 }, { ">=", { 2, 3 }, true, 3, 1 },
        { ">", { 2, 2 }, true, 3, 1 }, { ">", { 2 }, true, 3, 1 }, { ">", { 3, 2 }, false, 0, 0 },
        { "<=", { 2, 5 }, true, 2, 2 }, { "<=", { 2 }, true, 2, 2 }, // the last of the equal ones
        { "<", { 2, 1 }, true, 1, 2 }, { "<", { 1, 1 }, false, 0, 0 }, { "<=", { 0 }, false, 0, 0 },
        { "=", { QStringLiteral("2"), 1 }, true, 2, 1 }, // text key on a number field
    };
    for (const auto& c : cases) {
        rs->seek(QString::fromLatin1(c.op), c.keys);
        ASSERT_EQ(!rs->noMatch(), c.found) << c.op << " " << c.keys.value(0).toString().toStdString();
        if (c.found) {
            EXPECT_EQ(rs->value("Numero").toInt(), c.numero) << c.op;
            EXPECT_EQ(rs->value("Linea").toInt(), c.linea) << c.op;
        } else {
            EXPECT_VQERROR(rs->value("Numero"), err::NoCurrentRecord);
        }
    }
    // After a seek the walk goes on in index order.
    rs->seek("=", 2, 2);
    // From 2/2 the steps go to 3/1, back to 2/2 and then to 2/1.
    rs->moveNext();
    EXPECT_EQ(rs->value("Numero").toInt(), 3);
    rs->movePrevious();
    rs->movePrevious();
    EXPECT_EQ(rs->value("Linea").toInt(), 1);
    // An unknown operator and more keys than the index has fields are refused with the same error.
    EXPECT_VQERROR(rs->seek("~", 1), vq::db::dberr::InvalidOperation);
    EXPECT_VQERROR(rs->seek("=", 1, 2, 3), vq::db::dberr::InvalidOperation);
}

TEST_F(RecordsetTest, SeekOnTextIndexIgnoresCase)
{
    auto rs = db->openRecordset(QStringLiteral("Lineas Tickets de Venta"), RecordsetType::Table);
    rs->setIndex("LIN_ART");
    rs->seek("=", QStringLiteral("BOCADILLO"));
    ASSERT_FALSE(rs->noMatch());
    rs->seek("=", QStringLiteral("CAFE"));
    ASSERT_FALSE(rs->noMatch());
    EXPECT_EQ(rs->value("Articulo").toString(), "cafe");
    // cafe sorts above the bare c because it is longer, and below b the last key is agua, since
    // BOCADILLO lies above it.
    rs->seek(">", QStringLiteral("c"));
    EXPECT_EQ(rs->value("Articulo").toString(), "cafe");
    rs->seek("<", QStringLiteral("b"));
    EXPECT_EQ(rs->value("Articulo").toString().toLower(), "agua");
    // A key that could not be stored in the 20-character field is no error in a seek; it just
    // finds nothing.
    rs->seek("=", QStringLiteral("una descripcion mucho mas larga que el campo"));
    EXPECT_TRUE(rs->noMatch());
}

TEST_F(RecordsetTest, EmptyTableIsAtBofAndEof)
{
    TableDef t;
    t.name = "Vacia";
    // No index at all: the table recordset has to open without one.
    t.fields = { FieldDef("Codigo", FieldType::Long) };
    db->createTable(t);
    for (auto type : { RecordsetType::Table, RecordsetType::Dynaset, RecordsetType::Snapshot }) {
        auto rs = db->openRecordset(
            type == RecordsetType::Table ? QStringLiteral("Vacia") : QStringLiteral("SELECT * FROM Vacia"), type);
        EXPECT_TRUE(rs->bof());
        EXPECT_TRUE(rs->eof());
        EXPECT_EQ(rs->recordCount(), 0);
        EXPECT_VQERROR(rs->value(0), err::NoCurrentRecord);
        // A snapshot refuses the edit before it looks for a record, while the other two get as far
        // as finding none.
        EXPECT_VQERROR(rs->edit(), type == RecordsetType::Snapshot ? vq::db::dberr::ReadOnly : err::NoCurrentRecord);
    }
}

TEST_F(RecordsetTest, AddNewEditDeleteAndBookmarks)
{
    auto rs = db->openRecordset(QStringLiteral("Lineas Tickets de Venta"), RecordsetType::Table);
    rs->seek("=", 2, 1);
    // Marks 2/1. The mark is used once to return to the row and once more after its deletion, when
    // it must be refused.
    const QByteArray mark = rs->bookmark();
    rs->addNew();
    rs->setValue("Numero", 2);
    rs->setValue("linea", 3); // names ignore case
    rs->setValue("Articulo", QStringLiteral("caña"));
    rs->setValue("Importe", QVariant::fromValue(Currency::fromRaw(12345678)));
    EXPECT_EQ(rs->value("Articulo").toString(), "caña"); // the copy buffer
    rs->update();
    // The record current before AddNew stays current.
    EXPECT_EQ(rs->value("Linea").toInt(), 1);
    // lastModified gives the place of the new row 2/3, from which the walk goes on in index order
    // to 3/1.
    rs->setBookmark(rs->lastModified());
    EXPECT_EQ(rs->value("Linea").toInt(), 3);
    EXPECT_EQ(rs->value("Importe").value<Currency>(), Currency::fromRaw(12345678));
    EXPECT_EQ(rs->recordCount(), 7);
    rs->moveNext();
    EXPECT_EQ(rs->value("Numero").toInt(), 3);

    rs->setBookmark(mark);
    rs->edit();
    rs->setValue("Linea", 9); // moves the row in the index; it stays current
    rs->update();
    EXPECT_EQ(rs->value("Linea").toInt(), 9);
    // 2/9 now lies behind 2/2 and 2/3, so 3/1 is next. From the old place at 2/1 it would have
    // been 2/2.
    rs->moveNext();
    EXPECT_EQ(rs->value("Numero").toInt(), 3);
    rs->movePrevious();
    EXPECT_EQ(rs->value("Linea").toInt(), 9);

    rs->deleteRecord();
    EXPECT_VQERROR(rs->value("Linea"), err::NoCurrentRecord);
    // The deleted row still marks a place in the index, from which the walk goes on.
    rs->moveNext();
    EXPECT_EQ(rs->value("Numero").toInt(), 3);
    EXPECT_EQ(rs->value("Linea").toInt(), 1);
    EXPECT_EQ(rs->recordCount(), 6);
    // The refused bookmark leaves 3/1 current: the lines below edit that row and find its article,
    // Agua.
    EXPECT_VQERROR(rs->setBookmark(mark), vq::db::dberr::NotValidBookmark);

    // Edit then cancel: nothing stored.
    rs->edit();
    rs->setValue("Articulo", QStringLiteral("otro"));
    rs->cancelUpdate();
    EXPECT_EQ(rs->value("Articulo").toString(), "Agua");
    EXPECT_VQERROR(rs->update(), vq::db::dberr::NoEditInProgress);
    EXPECT_VQERROR(rs->setValue("Articulo", "x"), vq::db::dberr::NoEditInProgress);
    EXPECT_VQERROR(rs->value("NoExiste"), err::ItemNotFound);
}

TEST_F(RecordsetTest, DuplicateKeyLeavesNothingWrittenAndKeepsBuffer)
{
    auto rs = db->openRecordset(QStringLiteral("Lineas Tickets de Venta"), RecordsetType::Table);
    rs->addNew();
    rs->setValue("Numero", 1);
    rs->setValue("Linea", 1);
    EXPECT_VQERROR(rs->update(), err::DuplicateKey);
    // The buffer survives the failed update, so correcting Linea alone is enough for the second
    // try.
    EXPECT_EQ(rs->editMode(), EditMode::AddNew);
    rs->setValue("Linea", 7);
    rs->update();
    // Six rows and one more: the refused 1/1 has written nothing.
    EXPECT_EQ(rs->recordCount(), 7);
}

TEST_F(RecordsetTest, AutonumberFilledOnInsert)
{
    db->execute("CREATE TABLE MotivoSalidas ( ID AUTOINCREMENT, Motivo VarChar(255), Primary Key(ID))");
    auto rs = db->openRecordset("SELECT * FROM [MotivoSalidas]", RecordsetType::Dynaset);
    ASSERT_TRUE(rs->updatable());
    for (const char* m : { "Fin de turno", "Descanso" }) {
        rs->addNew();
        // The number is given on update, so the buffer has none to show yet.
        EXPECT_FALSE(rs->value("ID").isValid());
        rs->setValue("Motivo", QString::fromLatin1(m));
        rs->update();
    }
    rs->setBookmark(rs->lastModified());
    EXPECT_EQ(rs->value("ID").toInt(), 2);
    // An insert by SQL draws on the same counter: after 1 and 2 comes 3.
    db->execute("INSERT INTO MotivoSalidas (Motivo) VALUES ('Comida')");
    EXPECT_EQ(db->lastInsertId(), 3);
    rs->moveFirst();
    rs->edit();
    // Refused field by field: edit() succeeds on this table, but the autonumber cannot be set.
    EXPECT_VQERROR(rs->setValue("ID", 10), vq::db::dberr::FieldNotUpdatable);
    rs->cancelUpdate();
    auto tab = db->openRecordset("MotivoSalidas", RecordsetType::Table);
    // The key was declared without a name, so it gets this one.
    EXPECT_EQ(tab->index(), "PrimaryKey");
    tab->seek("=", 3);
    EXPECT_EQ(tab->value("Motivo").toString(), "Comida");
}

TEST_F(RecordsetTest, DynasetOverOneTableIsUpdatable)
{
    // None of the alias, the list of fields, the filter or the sort stops the dynaset from being
    // updatable.
    auto rs = db->openRecordset("SELECT M.[Numero], M.[Linea], M.Articulo FROM [Lineas Tickets de Venta] AS M WHERE "
                                "M.Numero = 2 ORDER BY [Linea]",
        RecordsetType::Dynaset);
    ASSERT_TRUE(rs->updatable());
    EXPECT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(rs->fieldName(0), "Numero");
    EXPECT_EQ(rs->fieldType(2), FieldType::Text);
    rs->moveLast();
    rs->edit();
    rs->setValue("Articulo", QStringLiteral("cortado"));
    rs->update();
    EXPECT_EQ(db->openRecordset("SELECT Articulo FROM [Lineas Tickets de Venta] WHERE Numero=2 AND Linea=2",
                    RecordsetType::Snapshot)
                  ->value(0)
                  .toString(),
        "cortado");
    // A row changed by SQL is seen again when read.
    db->execute("UPDATE [Lineas Tickets de Venta] SET Articulo='te' WHERE Numero=2 AND Linea=1");
    rs->moveFirst();
    EXPECT_EQ(rs->value("Articulo").toString(), "te");
    rs->deleteRecord();
    EXPECT_VQERROR(rs->value(0), err::NoCurrentRecord);
    // The place of the deleted 2/1 is kept, so the next record is 2/2 and the count drops to 1.
    rs->moveNext();
    EXPECT_EQ(rs->value("Linea").toInt(), 2);
    EXPECT_EQ(rs->recordCount(), 1);
    // Rows added to a dynaset show at its end.
    rs->addNew();
    rs->setValue("Numero", 8);
    rs->setValue("Linea", 1);
    rs->update();
    // 8/1 does not meet the condition Numero = 2, yet it shows: added rows are not filtered by the
    // query.
    rs->moveLast();
    EXPECT_EQ(rs->value("Numero").toInt(), 8);
}

// Commas after the table (a sort on several fields, a list of values) do not
// make a query read two tables.
TEST_F(RecordsetTest, DynasetSortedOnSeveralFieldsIsUpdatable)
{
    const char* texts[] = {
        "SELECT * FROM [Lineas Tickets de Venta] ORDER BY Numero DESC, Linea",
        "SELECT M.Numero, M.Linea, M.Articulo FROM [Lineas Tickets de Venta] AS M WHERE M.Numero IN (2, 3) ORDER BY "
        "M.Numero, M.Linea DESC",
        "SELECT Numero, Linea, Articulo FROM [Lineas Tickets de Venta] WHERE Mid(Articulo, 1, 2) <> 'zz' ORDER BY "
        "Articulo, Numero, Linea",
    };
    for (const char* t : texts) {
        auto rs = db->openRecordset(QString::fromLatin1(t), RecordsetType::Dynaset);
        ASSERT_TRUE(rs->updatable()) << t;
        // No move before it: the record edited is the first of each sort.
        rs->edit();
        rs->setValue("Articulo", QStringLiteral("cambiado"));
        rs->update();
        EXPECT_EQ(rs->value("Articulo").toString(), QStringLiteral("cambiado")) << t;
    }
    // Three different rows were changed. The first two queries start on 3/1 and 2/2; cambiado
    // sorts after agua, so the third starts on a row not changed yet.
    EXPECT_EQ(toLong(db->openRecordset("SELECT Count(*) FROM [Lineas Tickets de Venta] WHERE Articulo = 'cambiado'",
                           RecordsetType::Snapshot)
                         ->value(0)),
        3);
}

TEST_F(RecordsetTest, QueriesThatAreNotOneTableAreReadOnly)
{
    db->execute("CREATE TABLE Articulos (Codigo TEXT(20), Nombre TEXT(40))");
    db->execute("INSERT INTO Articulos VALUES ('cafe', 'Café solo')");
    // The first query calls its computed value Numero, like a real field; the name must not make
    // it updatable.
    const char* texts[] = {
        "SELECT Max(Numero)+1 AS Numero FROM [Lineas Tickets de Venta] WHERE Numero Between 1 And 2",
        "SELECT DISTINCT Numero FROM [Lineas Tickets de Venta]",
        "SELECT L.Numero, A.Nombre FROM [Lineas Tickets de Venta] AS L INNER JOIN Articulos AS A ON L.Articulo = "
        "A.Codigo",
        "SELECT Numero, Count(*) AS N FROM [Lineas Tickets de Venta] GROUP BY Numero",
        "SELECT L.Numero, L.Articulo FROM [Lineas Tickets de Venta] AS L, Articulos AS A WHERE L.Articulo = A.Codigo "
        "ORDER BY L.Numero, L.Linea",
    };
    for (const char* t : texts) {
        auto rs = db->openRecordset(QString::fromLatin1(t), RecordsetType::Dynaset);
        EXPECT_FALSE(rs->updatable()) << t;
        EXPECT_FALSE(rs->eof()) << t;
        EXPECT_VQERROR(rs->addNew(), vq::db::dberr::ReadOnly);
    }
    // Max of the rows with Numero 1 and 2 is 2, plus 1 gives 3.
    auto max = db->openRecordset(QString::fromLatin1(texts[0]), RecordsetType::Dynaset);
    EXPECT_EQ(toLong(max->value("Numero")), 3);
    auto join = db->openRecordset(QString::fromLatin1(texts[2]), RecordsetType::Snapshot);
    EXPECT_EQ(join->value("Nombre").toString(), QStringLiteral("Café solo"));
    // Only 3/2 holds cafe, so the join has a single row.
    EXPECT_EQ(join->recordCount(), 1);
}

TEST_F(RecordsetTest, SnapshotIsACopyAndReadOnly)
{
    auto rs = db->openRecordset(
        "SELECT * FROM [Lineas Tickets de Venta] ORDER BY Numero DESC, Linea DESC", RecordsetType::Snapshot);
    EXPECT_FALSE(rs->updatable());
    EXPECT_EQ(rs->fieldCount(), 6);
    EXPECT_EQ(rs->value("Numero").toInt(), 3);
    // The snapshot must already hold all six rows here, since nothing is left in the table to read
    // later.
    db->execute("DELETE * FROM [Lineas Tickets de Venta]");
    EXPECT_EQ(rs->recordCount(), 6);
    rs->moveLast();
    EXPECT_EQ(rs->value("Numero").toInt(), 1);
    // The last row is 1/1, stored as raw 1 * 10000 + 1.
    EXPECT_EQ(rs->value("Importe").value<Currency>(), Currency::fromRaw(10001));
    const QByteArray mark = rs->bookmark();
    rs->moveFirst();
    rs->setBookmark(mark);
    EXPECT_EQ(rs->absolutePosition(), 5);
    EXPECT_VQERROR(rs->edit(), vq::db::dberr::ReadOnly);
    EXPECT_VQERROR(rs->deleteRecord(), vq::db::dberr::ReadOnly);
}

// A cursor reads row by row what a snapshot would hold: the same values typed
// the same way (and as numbers and texts without them), parameters bound likewise, other statements free to run
// between its rows; it ends at EOF and refuses to move past it or to be used
// once closed.
TEST_F(RecordsetTest, CursorReadsForwardWhatASnapshotHolds)
{
    // Gives a date to 2/1 and 2/2, and the next statement gives one to 3/1. Row 3/2 keeps its
    // Null, hence the 3 dates counted at the end.
    db->execute("UPDATE [Lineas Tickets de Venta] SET Fecha = ?, Servida = ? WHERE Numero = 2", { QDate(2025, 3, 1), true });
    // Before the epoch the time counts away from zero.
    db->execute("UPDATE [Lineas Tickets de Venta] SET Fecha = ? WHERE Numero = 3 AND Linea = 1",
        { QDateTime(QDate(1899, 12, 29), QTime(6, 0, 1)) });
    const QString sql = QStringLiteral("SELECT L.*, L.Importe * 2 AS Doble FROM [Lineas Tickets de Venta] AS L "
                                       "WHERE L.Numero >= :desde ORDER BY L.Numero, L.Linea");
    // The parameter is named without its colon. From 2 on there are four rows: 2/1, 2/2, 3/1 and
    // 3/2.
    const Params desde(QVariantMap { { "desde", 2 } });
    auto snap = db->openRecordset(sql, RecordsetType::Snapshot, desde);
    auto cur = db->openCursor(sql, desde);
    ASSERT_EQ(cur->fieldCount(), snap->fieldCount());
    EXPECT_EQ(cur->fieldName(6), "Doble");
    EXPECT_EQ(cur->fieldIndex("importe"), 3);
    int filas = 0, enteros = 0, fechas = 0;
    // The two walk in step, and each column is read in several ways from the cursor and held
    // against the snapshot.
    for (; !cur->eof(); cur->moveNext(), snap->moveNext(), ++filas) {
        // Writes to the table under the open cursor, but to rows the query leaves out, so the
        // compared values stay the same.
        db->execute("UPDATE [Lineas Tickets de Venta] SET Servida = ? WHERE Numero = 1", { filas % 2 == 0 });
        for (int i = 0; i < cur->fieldCount(); ++i) {
            EXPECT_EQ(cur->value(i), snap->value(i)) << filas << " " << i;
            // QVariant compares numbers of different types by value, so equality alone would miss
            // a wrong type.
            EXPECT_EQ(cur->value(i).metaType(), snap->value(i).metaType()) << filas << " " << i;
            const QVariant v = snap->value(i);
            // QVariant cannot turn a Currency into a double by itself, so the value is taken out
            // first.
            const double numero = v.metaType() == QMetaType::fromType<Currency>() ? v.value<Currency>().toDouble() : v.toDouble();
            EXPECT_EQ(cur->number(i), numero) << filas << " " << i;
            EXPECT_EQ(cur->text(i), v.toString()) << filas << " " << i;
            // The raw reads give what the value holds, or decline.
            EXPECT_EQ(cur->isNull(i), v.isNull()) << filas << " " << i;
            qint64 entero = 0;
            // A column that is not a whole number declines by returning false. The count of
            // accepted reads, checked at the end, shows that the cursor does not simply decline
            // them all.
            if (cur->wholeNumber(i, entero)) {
                ++enteros;
                EXPECT_EQ(QVariant(entero).toInt(), v) << filas << " " << i;
            }
            QDate dia;
            QTime hora;
            // OLE dates count days from 30 December 1899 and the time grows away from zero: 29
            // December at 06:00:01 is about -1.25001, not -0.74999.
            if (cur->dateParts(i, dia, hora)) {
                ++fechas;
                EXPECT_EQ(QDateTime(dia, hora), v.toDateTime()) << filas << " " << i;
            }
            // The bytes of a text as stored; nothing for a number, a date or Null.
            if (!v.isNull() && v.metaType() == QMetaType::fromType<QString>())
                EXPECT_EQ(QString::fromUtf8(cur->bytes(i)), v.toString()) << filas << " " << i;
            else
                EXPECT_TRUE(cur->bytes(i).isEmpty()) << filas << " " << i;
        }
        // Several numbers at once read as one by one, within the row's columns.
        std::vector<double> numeros(size_t(cur->fieldCount()));
        cur->numbers(0, cur->fieldCount(), numeros.data());
        for (int i = 0; i < cur->fieldCount(); ++i)
            EXPECT_EQ(numeros[size_t(i)], cur->number(i)) << filas << " " << i;
        // Starting at the last column, two numbers would run past the end of the row.
        EXPECT_VQERROR(cur->numbers(cur->fieldCount() - 1, 2, numeros.data()), err::ItemNotFound);
        // And with the bytes of the column after them, from any column on.
        for (int primera = 0; primera < cur->fieldCount(); ++primera)
            for (int n = 0; primera + n < cur->fieldCount(); ++n) {
                // Both targets are filled with marks first, so a value left from the round before
                // cannot pass for a result. With n = 0 only the bytes are read.
                std::fill(numeros.begin(), numeros.end(), -1.0);
                QByteArrayView codigo("?");
                cur->numbers(primera, n, numeros.data(), codigo);
                for (int i = 0; i < n; ++i)
                    EXPECT_EQ(numeros[size_t(i)], cur->number(primera + i)) << filas << " " << primera << " " << i;
                EXPECT_EQ(codigo.toByteArray(), cur->bytes(primera + n).toByteArray()) << filas << " " << primera << " " << n;
                EXPECT_EQ(codigo.isEmpty(), cur->bytes(primera + n).isEmpty()) << filas << " " << primera << " " << n;
            }
        QByteArrayView codigo;
        // With all seven columns taken as numbers, the bytes would come from index 7, one past the
        // last.
        EXPECT_VQERROR(cur->numbers(0, cur->fieldCount(), numeros.data(), codigo), err::ItemNotFound);
        EXPECT_VQERROR(cur->numbers(-1, 1, numeros.data(), codigo), err::ItemNotFound);
    }
    EXPECT_EQ(filas, 4);
    EXPECT_EQ(enteros, 8); // Numero and Linea; never Importe or the computed Doble
    EXPECT_EQ(fechas, 3); // the Null dates decline
    EXPECT_TRUE(snap->eof());
    EXPECT_VQERROR(cur->moveNext(), err::NoCurrentRecord);
    EXPECT_VQERROR(cur->value("Numero"), err::NoCurrentRecord);
    {
        double numero = 0;
        QByteArrayView codigo;
        EXPECT_VQERROR(cur->numbers(0, 1, &numero, codigo), err::NoCurrentRecord);
    }
    // A missing parameter shows on opening, before a row is asked for.
    EXPECT_VQERROR(db->openCursor("SELECT * FROM [Lineas Tickets de Venta] WHERE Numero = ?"), vq::db::dberr::TooFewParameters);
    // Unlike openRecordset, a cursor takes a query and no bare table name.
    EXPECT_VQERROR(db->openCursor("Lineas Tickets de Venta"), vq::db::dberr::InvalidOperation);

    auto vacio = db->openCursor("SELECT Articulo FROM [Lineas Tickets de Venta] WHERE Numero = ?", { 9 });
    EXPECT_TRUE(vacio->eof());
    // The same text walked by two cursors at once, and again after both closed.
    const QString porNumero = QStringLiteral("SELECT Linea FROM [Lineas Tickets de Venta] WHERE Numero = ? ORDER BY Linea");
    // The second round opens the same text after both cursors of the first have gone out of scope.
    for (int vez = 0; vez < 2; ++vez) {
        auto a = db->openCursor(porNumero, { 3 });
        auto b = db->openCursor(porNumero, { 2 });
        EXPECT_EQ(a->number(0), 1);
        EXPECT_EQ(b->number(0), 1);
        a->moveNext();
        EXPECT_EQ(a->number(0), 2);
        // b walks off its two rows while a stays on 3/2: each keeps its own place and parameter.
        b->moveNext();
        b->moveNext();
        EXPECT_TRUE(b->eof());
        EXPECT_FALSE(a->eof());
    }
    auto abierto = db->openCursor("SELECT Articulo FROM [Lineas Tickets de Venta]");
    abierto->close();
    EXPECT_VQERROR(abierto->eof(), err::ObjectClosed);
    auto otro = db->openCursor("SELECT Articulo FROM [Lineas Tickets de Venta]");
    // Closing the database also closes the cursor still open on it.
    db->close();
    EXPECT_VQERROR(otro->value(0), err::ObjectClosed);
}

// The image of a row tells rows apart by every stored value, Nulls, kinds
// and text case included, and is the same for the same values read again.
TEST_F(RecordsetTest, CursorRowImageChangesWithAnyStoredValue)
{
    const QString sql = QStringLiteral("SELECT * FROM [Lineas Tickets de Venta] WHERE Numero = ? AND Linea = ?");
    // Opens a new cursor on each call, so the image comes from what is stored now. appendRowImage
    // adds to the array it is given, hence the fresh one, and it needs a current row.
    auto imagen = [&](int numero, int linea) {
        QByteArray b;
        auto cur = db->openCursor(sql, { numero, linea });
        cur->appendRowImage(b);
        return b;
    };
    const QByteArray antes = imagen(3, 2);
    EXPECT_EQ(imagen(3, 2), antes);
    EXPECT_NE(imagen(3, 1), antes);
    struct Cambio {
        const char* set;
        QVariant valor;
    };
    // Each entry differs from 3/2 as stored, which holds cafe, raw 30002 and no date, in a single
    // field.
    const Cambio cambios[] = {
        { "Articulo = ?", QStringLiteral("CAFE") }, // case only
        { "Articulo = ?", QStringLiteral("cafe ") },
        { "Importe = ?", QVariant::fromValue(Currency::fromRaw(30003)) }, // a ten-thousandth
        { "Fecha = ?", QDate(2025, 1, 1) }, // Null to a date
        { "Servida = ?", true },
    };
    for (const Cambio& c : cambios) {
        // Undone after each round: changes piling up would hide one that leaves the image as it
        // was.
        Transaction t(*db);
        db->execute(QStringLiteral("UPDATE [Lineas Tickets de Venta] SET %1 WHERE Numero = 3 AND Linea = 2")
                        .arg(QString::fromLatin1(c.set)),
            { c.valor });
        EXPECT_NE(imagen(3, 2), antes) << c.set;
        t.rollback();
    }
    EXPECT_EQ(imagen(3, 2), antes);
    // A Null and an empty text differ; two columns never run into each other.
    db->execute("UPDATE [Lineas Tickets de Venta] SET Articulo = '' WHERE Numero = 1 AND Linea = 2");
    QByteArray nulo, vacio;
    db->openCursor("SELECT Articulo, 'x' FROM [Lineas Tickets de Venta] WHERE Numero = 2 AND Linea = 2")
        ->appendRowImage(nulo);
    db->openCursor("SELECT Articulo, 'x' FROM [Lineas Tickets de Venta] WHERE Numero = 1 AND Linea = 2")
        ->appendRowImage(vacio);
    EXPECT_NE(nulo, vacio);
    QByteArray ab, a_b;
    // Simply joined, both rows would read ab; the image has to tell where a column ends.
    db->openCursor("SELECT 'ab', ''")->appendRowImage(ab);
    db->openCursor("SELECT 'a', 'b'")->appendRowImage(a_b);
    EXPECT_NE(ab, a_b);
    // The first columns alone: a row of a join with another table's columns
    // after a table's own gives the image of the table's row.
    QByteArray propias, con_otras;
    db->openCursor("SELECT 'a', 2")->appendRowImage(propias);
    // The 2 limits the image to the first two columns.
    db->openCursor("SELECT 'a', 2, 'otra'")->appendRowImage(con_otras, 2);
    EXPECT_EQ(propias, con_otras);
    auto fin = db->openCursor(sql, { 9, 9 });
    QByteArray b;
    EXPECT_VQERROR(fin->appendRowImage(b), err::NoCurrentRecord);
}

// Inside a transaction the definitions are read once, yet a change made in it
// (through the layer, an action query or the raw connection) shows at once.
TEST_F(RecordsetTest, DefinitionsChangedInsideATransactionShowAtOnce)
{
    Transaction t(*db);
    // The star is expanded from the table's definition, so the count shows which definition the
    // layer is using.
    auto columnas = [&] { return db->openCursor("SELECT * FROM [Lineas Tickets de Venta]")->fieldCount(); };
    // The first use reads the definition; without it there would be nothing kept that could go
    // stale.
    EXPECT_EQ(columnas(), 6);
    db->addField(QStringLiteral("Lineas Tickets de Venta"), FieldDef(QStringLiteral("Mesa"), FieldType::Long));
    EXPECT_EQ(columnas(), 7);
    db->execute("ALTER TABLE [Lineas Tickets de Venta] ADD COLUMN Comensales Long");
    EXPECT_EQ(columnas(), 8);
    EXPECT_TRUE(db->openRecordset("Lineas Tickets de Venta", RecordsetType::Table)->hasField("Comensales"));
    // Goes past the layer's own SQL, straight to the connection, and still has to be noticed.
    db->connection().exec(QStringLiteral("ALTER TABLE \"Lineas Tickets de Venta\" ADD COLUMN Sala INTEGER"));
    EXPECT_EQ(columnas(), 9);
    t.commit();
    EXPECT_EQ(columnas(), 9);
}

TEST_F(RecordsetTest, TableTypeRefusesSqlText)
{
    EXPECT_VQERROR(db->openRecordset("SELECT * FROM [Lineas Tickets de Venta]", RecordsetType::Table),
        vq::db::dberr::InvalidOperation);
    // A missing table gives the same error whether it is named alone or inside a query.
    EXPECT_VQERROR(db->openRecordset("No Existe", RecordsetType::Table), err::TableNotFound);
    EXPECT_VQERROR(db->openRecordset("SELECT * FROM [No Existe]", RecordsetType::Dynaset), err::TableNotFound);
}

TEST_F(RecordsetTest, ValuesRoundTripExactly)
{
    auto rs = db->openRecordset("Lineas Tickets de Venta", RecordsetType::Table);
    const QDateTime when(QDate(2025, 3, 14), QTime(21, 45, 30));
    // As raw ten-thousandths: 1 is 0.0001, the smallest step, and the second is -9999999999.9999.
    const Currency amounts[] = { Currency::fromRaw(1), Currency::fromRaw(-99999999999999),
        Currency::fromRaw(12345678901234), Currency::fromRaw(3), Currency::fromRaw(0) };
    // Keys run from 5/10 to 5/14, clear of the six rows of SetUp.
    int linea = 10;
    for (Currency c : amounts) {
        rs->addNew();
        rs->setValue("Numero", 5);
        rs->setValue("Linea", linea++);
        rs->setValue("Importe", QVariant::fromValue(c));
        rs->setValue("Fecha", when);
        rs->setValue("Servida", true);
        rs->update();
        rs->setBookmark(rs->lastModified());
        EXPECT_EQ(rs->value("Importe").value<Currency>(), c) << c.toString().toStdString();
        EXPECT_EQ(rs->value("Fecha").toDateTime(), when);
        // The type counts too: the value is stored as a number but must come back as a Boolean.
        EXPECT_EQ(rs->value("Servida").metaType().id(), QMetaType::Bool);
        EXPECT_TRUE(rs->value("Servida").toBool());
    }
    // Stored as the engine did: -1 for Yes, OLE date doubles.
    auto raw = db->openRecordset(
        "SELECT Servida, Fecha, Importe FROM [Lineas Tickets de Venta] WHERE Numero = 5 AND Linea = 10",
        RecordsetType::Snapshot);
    EXPECT_EQ(raw->value(0).toBool(), true);
    EXPECT_EQ(toDate(raw->value(1)), when);
    auto sum = db->openRecordset(
        "SELECT Sum(Importe) AS Total, Max(Fecha) AS Ultima FROM [Lineas Tickets de Venta] WHERE Numero = 5",
        RecordsetType::Snapshot);
    // Added up in Currency, so no rounding enters: raw 1 - 99999999999999 + 12345678901234 + 3 is
    // -87654321098761, and the engine's Sum must give just that.
    Currency total;
    for (Currency c : amounts)
        total += c;
    EXPECT_EQ(toCurrency(sum->value("Total")), total);
    EXPECT_EQ(toDate(sum->value("Ultima")), when);
    // The date literal is month first and means midnight, so 21:45:30 on the same day passes. True
    // has to match the stored -1. All five new rows count.
    auto count = db->openRecordset(
        "SELECT Count(*) AS N FROM [Lineas Tickets de Venta] WHERE Servida = True AND Fecha >= #3/14/2025#",
        RecordsetType::Snapshot);
    EXPECT_EQ(toLong(count->value(0)), 5);
}

TEST_F(RecordsetTest, FieldConversionsRefuseWhatDoesNotFit)
{
    auto rs = db->openRecordset("Lineas Tickets de Venta", RecordsetType::Table);
    rs->addNew();
    // Values are converted when set, not on update, so each failure comes from setValue and the
    // buffer stays usable.
    EXPECT_VQERROR(rs->setValue("Numero", QStringLiteral("abc")), err::TypeMismatch);
    // A Long ends at 2147483647.
    EXPECT_VQERROR(rs->setValue("Numero", 3000000000LL), err::Overflow);
    EXPECT_VQERROR(rs->setValue("Articulo", QString(21, u'x')), err::FieldTooSmall);
    rs->setValue("Numero", 2.5); // halves to even, as the engine
    EXPECT_EQ(rs->value("Numero").toInt(), 2);
    rs->setValue("Numero", QStringLiteral(" 12 "));
    EXPECT_EQ(rs->value("Numero").toInt(), 12);
    // 0.1 + 0.2 is 0.30000000000000004 as a double; four decimals leave 0.3000, raw 3000.
    rs->setValue("Importe", 0.1 + 0.2);
    EXPECT_EQ(rs->value("Importe").value<Currency>(), Currency::fromRaw(3000));
    rs->cancelUpdate();
}

TEST_F(RecordsetTest, SingleColumnsKeepPricesAndRatesWhole)
{
    // The company files declare prices, rates and quantities as Single; what
    // is written through a recordset is read back as written, within the
    // engine's range of a Single.
    TableDef t;
    t.name = QStringLiteral("Tipos de Impuestos");
    t.fields
        = { FieldDef(QStringLiteral("Codigo"), FieldType::Long), FieldDef(QStringLiteral("IVA"), FieldType::Single) };
    db->createTable(t);
    auto rs = db->openRecordset(t.name, RecordsetType::Table);
    int codigo = 0;
    // 0.1 + 0.2 and 16777217.01 need more digits than a four-byte float has: 16777217 is the first
    // whole number it cannot hold. They must come back exactly, without tolerance.
    for (double v : { 5.2, 0.1 + 0.2, 16777217.01, -1.4 }) {
        rs->addNew();
        rs->setValue("Codigo", ++codigo);
        rs->setValue("IVA", v);
        rs->update();
        auto leido = db->openRecordset(
            "SELECT IVA FROM [Tipos de Impuestos] WHERE Codigo = ?", RecordsetType::Snapshot, { codigo });
        EXPECT_EQ(toDouble(leido->value(0)), v) << v;
    }
    rs->addNew();
    // The extra digits are kept, but the range of a Single still holds, about 3.4e38.
    EXPECT_VQERROR(rs->setValue("IVA", 1e39), err::Overflow);
    rs->cancelUpdate();
}

TEST_F(RecordsetTest, ParametersPositionalAndNamed)
{
    // The names are given without colons, in another order and in another case: NUM serves :num.
    auto rs = db->openRecordset("SELECT * FROM [Lineas Tickets de Venta] WHERE Numero = :num AND Linea = :lin",
        RecordsetType::Snapshot, QVariantMap { { "lin", 2 }, { "NUM", 3 } });
    EXPECT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(rs->value("Articulo").toString(), "cafe");
    const auto n = db->execute("UPDATE [Lineas Tickets de Venta] SET Servida = ? WHERE Numero = ?", { true, 1 });
    EXPECT_EQ(n, 2);
    // -1 is how True is stored, so this finds the two rows the statement above has marked.
    EXPECT_EQ(db->execute("UPDATE [Lineas Tickets de Venta] SET Fecha = :f WHERE Servida = -1",
                  QVariantMap { { "f", QDate(2025, 1, 1) } }),
        2);
    EXPECT_VQERROR(db->execute("UPDATE [Lineas Tickets de Venta] SET Servida = ? WHERE Numero = ?", { true }),
        vq::db::dberr::TooFewParameters);
    EXPECT_VQERROR(db->execute("SELECT * FROM [Lineas Tickets de Venta]"), vq::db::dberr::SelectNotExecutable);
}

TEST_F(RecordsetTest, UseAfterCloseIsAnError)
{
    auto rs = db->openRecordset("Lineas Tickets de Venta", RecordsetType::Table);
    auto snap = db->openRecordset("SELECT * FROM [Lineas Tickets de Venta]", RecordsetType::Snapshot);
    snap->close();
    EXPECT_FALSE(snap->isOpen());
    EXPECT_VQERROR(snap->moveNext(), err::ObjectClosed);
    // rs was never closed itself: the database does it, and rs then reports an error instead of
    // reading on.
    db->close();
    EXPECT_FALSE(rs->isOpen());
    EXPECT_VQERROR(rs->moveNext(), err::ObjectClosed);
    EXPECT_VQERROR(rs->value(0), err::ObjectClosed);
    EXPECT_VQERROR(rs->seek("=", 1), err::ObjectClosed);
    EXPECT_VQERROR(db->execute("DELETE * FROM [Lineas Tickets de Venta]"), err::ObjectClosed);
    EXPECT_VQERROR(db->openRecordset("Lineas Tickets de Venta"), err::ObjectClosed);
    EXPECT_VQERROR(db->tableDef("Lineas Tickets de Venta"), err::ObjectClosed);
    db->close(); // twice is harmless
    rs.reset(); // the last statements go after the database
}

TEST_F(RecordsetTest, AttachedFileThroughInClause)
{
    const QString other = env.path(QStringLiteral("02.db"));
    {
        auto o = Database::open(other, { .create = true });
        o->execute("CREATE TABLE Clientes (Codigo LONG, Nombre TEXT(40), Saldo CURRENCY)");
        o->execute("INSERT INTO Clientes VALUES (7, 'Bar Pepe', 12.5)");
    }
    auto rs = db->openRecordset(
        QStringLiteral("SELECT * FROM Clientes IN '%1' WHERE Codigo = 7").arg(other), RecordsetType::Snapshot);
    EXPECT_EQ(rs->value("Nombre").toString(), "Bar Pepe");
    EXPECT_EQ(rs->value("Saldo").value<Currency>(), Currency::fromRaw(125000));
    // An action query may read the other file too: it adds 7/1 with the client's name as article.
    EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO [Lineas Tickets de Venta] (Numero, Linea, Articulo) SELECT "
                                         "Codigo, 1, Nombre FROM Clientes IN '%1'")
                              .arg(other)),
        1);
    // SQLite creates a missing file when it attaches one, so this error has to come from the
    // layer.
    EXPECT_VQERROR(db->openRecordset(QStringLiteral("SELECT * FROM Clientes IN '%1'").arg(env.path("nada.db")),
                       RecordsetType::Snapshot),
        err::FileNotFound);
    // Detached afterwards: the next query of the same file attaches it again.
    auto again = db->openRecordset(
        QStringLiteral("SELECT Count(*) FROM Clientes IN '%1'").arg(other), RecordsetType::Snapshot);
    EXPECT_EQ(toLong(again->value(0)), 1);
}

// Queries that read other files stay open side by side: two over the same
// file, and one over each of two files that each query names first.
TEST_F(RecordsetTest, OpenQueriesOfOtherFilesLiveSideBySide)
{
    // Makes a file with a single client whose code and name tell it from the other file, closes it
    // and returns its path.
    auto otro = [&](const char* nombre, int codigo) {
        const QString ruta = env.path(QString::fromLatin1(nombre));
        auto o = Database::open(ruta, { .create = true });
        o->execute("CREATE TABLE Clientes (Codigo LONG, Nombre TEXT(40))");
        o->execute("INSERT INTO Clientes VALUES (?, ?)", { codigo, QString::fromLatin1(nombre) });
        return ruta;
    };
    const QString dos = otro("02.db", 2), tres = otro("03.db", 3);
    const QString sql = QStringLiteral("SELECT Codigo, Nombre FROM Clientes IN '%1'");
    // All five stay open together, and each reads a table called Clientes.
    auto a = db->openCursor(sql.arg(dos));
    auto b = db->openCursor(sql.arg(dos) + QStringLiteral(" WHERE Codigo = 2"));
    auto c = db->openCursor(sql.arg(tres));
    auto d = db->openRecordset(sql.arg(tres), RecordsetType::Snapshot);
    auto e = db->openRecordset(sql.arg(dos), RecordsetType::Snapshot);
    ASSERT_FALSE(a->eof());
    ASSERT_FALSE(b->eof());
    ASSERT_FALSE(c->eof());
    EXPECT_EQ(a->number(0), 2);
    EXPECT_EQ(b->number(0), 2);
    EXPECT_EQ(c->number(0), 3);
    EXPECT_EQ(toLong(d->value(0)), 3);
    EXPECT_EQ(toLong(e->value(0)), 2);
    // Both files in one statement while each is held by an open cursor.
    EXPECT_EQ(
        db->execute(QStringLiteral("INSERT INTO [Lineas Tickets de Venta] (Numero, Linea, Articulo) SELECT "
                                   "A.Codigo + 10, B.Codigo, A.Nombre FROM Clientes AS A IN '%1', Clientes AS B IN "
                                   "'%2'")
                        .arg(tres, dos)),
        1);
    // Code 3 + 10 gives Numero 13, Linea 2 comes from 02.db and the article from 03.db, so each
    // alias was read from its own file.
    EXPECT_EQ(toText(db->openRecordset("SELECT Articulo FROM [Lineas Tickets de Venta] WHERE Numero = 13 AND Linea = 2",
                           RecordsetType::Snapshot)
                         ->value(0)),
        QStringLiteral("03.db"));
    a.reset();
    b.reset();
    c.reset();
    // Let go: the files are detached, and read again on the next query.
    auto f = db->openCursor(sql.arg(tres));
    EXPECT_EQ(f->number(0), 3);
}

TEST_F(RecordsetTest, WindowedWalkOverManyRows)
{
    TableDef t;
    t.name = "Muchos";
    t.fields = { FieldDef("Codigo", FieldType::Long), FieldDef("Grupo", FieldType::Long) };
    IndexDef ix;
    ix.name = "GRUPO";
    ix.fields = { "Grupo" };
    // The index is not unique: the walk has to cross long runs of equal keys.
    ix.descending = { true };
    t.indexes = { ix };
    db->createTable(t);
    {
        Transaction tx(*db);
        // Multiples of 7 get a Null, 72 rows; the other 428 share the groups 0 to 9. Runs of some
        // forty equal keys make a walk lose or repeat rows if it goes by the key alone.
        for (int i = 0; i < 500; ++i)
            db->execute("INSERT INTO Muchos VALUES (?, ?)", { i, i % 7 == 0 ? QVariant() : QVariant(i % 10) });
        tx.commit();
    }
    auto rs = db->openRecordset("Muchos", RecordsetType::Table);
    int n = 0;
    // Starts above the highest group, 9, so the first comparison holds.
    int64_t lastGroup = 100;
    bool inNulls = false;
    for (; !rs->eof(); rs->moveNext(), ++n) {
        const QVariant g = rs->value("Grupo");
        if (!g.isValid()) {
            inNulls = true; // descending: Nulls come last
        } else {
            EXPECT_FALSE(inNulls);
            EXPECT_LE(g.toInt(), lastGroup);
            lastGroup = g.toInt();
        }
    }
    // The order alone would not show a row skipped or given twice among equal keys; the count
    // does.
    EXPECT_EQ(n, 500);
    int back = 0;
    for (rs->moveLast(); !rs->bof(); rs->movePrevious())
        ++back;
    EXPECT_EQ(back, 500);
    rs->setAbsolutePosition(250);
    EXPECT_EQ(rs->absolutePosition(), 250);
}

// Cursors and query recordsets run statements the database keeps for the
// next use of the same text: each use must see its own parameters, the
// table's current columns, and leave nothing open behind it.
TEST_F(RecordsetTest, KeptStatementsServeEachUseOnItsOwn)
{
    const QString porNumero = QStringLiteral("SELECT Linea FROM [Lineas Tickets de Venta] WHERE Numero = ? ORDER BY Linea");
    const QString todas = QStringLiteral("SELECT * FROM [Lineas Tickets de Venta] ORDER BY Numero * 10 + Linea");

    // Left open half way while the same text runs again, nested and after.
    auto fuera = db->openCursor(porNumero, { 3 });
    EXPECT_EQ(fuera->number(0), 1);
    // Each round runs the text twice more, with other parameters, while fuera stands on its first
    // row.
    for (int vez = 0; vez < 3; ++vez) {
        auto dentro = db->openCursor(porNumero, { 2 });
        auto snap = db->openRecordset(porNumero, RecordsetType::Snapshot, { 1 });
        EXPECT_EQ(snap->recordCount(), 2);
        int n = 0;
        for (; !dentro->eof(); dentro->moveNext())
            ++n;
        EXPECT_EQ(n, 2);
    }
    // Still on Numero 3: its second line follows, whatever ran in between.
    fuera->moveNext();
    EXPECT_EQ(fuera->number(0), 2);
    fuera->close();
    // A parameter left over from an earlier use would find rows here.
    EXPECT_TRUE(db->openCursor(porNumero, { 9 })->eof());

    // Closed half way: nothing of it stays running, so the table can change
    // its definition at once, and the same texts then show the new column
    // (also when another connection makes the change).
    auto medio = db->openCursor(todas);
    medio->moveNext();
    medio->close();
    EXPECT_TRUE(db->openRecordset(todas, RecordsetType::Dynaset)->updatable());
    db->execute("ALTER TABLE [Lineas Tickets de Venta] ADD COLUMN Nota TEXT(10)");
    db->execute("UPDATE [Lineas Tickets de Venta] SET Nota = 'n' & Numero");
    {
        // This change goes through another connection, so db has to find out from the file.
        auto otra = Database::open(db->path());
        otra->execute("ALTER TABLE [Lineas Tickets de Venta] ADD COLUMN Mesa LONG");
    }
    // The second round meets whatever the first has left for reuse.
    for (int vez = 0; vez < 2; ++vez) {
        auto dyn = db->openRecordset(todas, RecordsetType::Dynaset);
        ASSERT_EQ(dyn->fieldCount(), 8);
        EXPECT_EQ(dyn->fieldName(7), "Mesa");
        EXPECT_TRUE(dyn->updatable());
        auto tabla = db->openRecordset("Lineas Tickets de Venta", RecordsetType::Dynaset);
        EXPECT_EQ(tabla->fieldCount(), 8);
        auto cur = db->openCursor(todas);
        ASSERT_EQ(cur->fieldCount(), 8);
        EXPECT_EQ(cur->fieldName(6), "Nota");
        EXPECT_EQ(cur->text(6), "n1");
    }

    // A definition changed while a cursor is open: what it gives back when it
    // closes serves no later use.
    {
        // Opened with eight columns; when it closes, its outdated statement must not be handed to
        // the next query, which needs nine.
        auto abierto = db->openCursor(todas);
        db->execute("ALTER TABLE [Lineas Tickets de Venta] ADD COLUMN Zona LONG");
        EXPECT_EQ(db->openRecordset(todas, RecordsetType::Snapshot)->fieldCount(), 9);
        abierto->close();
        EXPECT_EQ(db->openRecordset(todas, RecordsetType::Snapshot)->fieldCount(), 9);
    }

    // Many other texts in between: the one still open walks on unharmed.
    auto largo = db->openCursor(todas);
    // The number is part of the text, so these are 300 different texts and not one with 300
    // parameters. None finds a row.
    for (int i = 0; i < 300; ++i)
        EXPECT_TRUE(db->openCursor(QStringLiteral("SELECT Linea FROM [Lineas Tickets de Venta] WHERE Numero = %1").arg(100 + i))->eof());
    largo->moveNext();
    // The second row is 1/2, so Nota is n1 and Linea is 2.
    EXPECT_EQ(largo->text(6), "n1");
    EXPECT_EQ(largo->number(1), 2);

    // Closing the database with statements kept and one cursor still open:
    // the file is let go once that cursor goes too.
    const QString fichero = db->path();
    db->close();
    // The cursor refuses to go on but still exists and may hold the file, so inUse is asked only
    // after the reset.
    EXPECT_VQERROR(largo->moveNext(), err::ObjectClosed);
    largo.reset();
    EXPECT_FALSE(Database::inUse(fichero));
}

} // namespace
