// Table definitions through the database layer: round trip of the Jet view,
// the size/required/zero-length checks through recordsets and SQL, the
// definition statements of the Jet dialect, and changing a field's type.

#include "platform/currency.h"
#include "platform/db/database.h"
#include "platform/db/dberrors.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "tests/support/expectations.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

using namespace vq::db;
using vq::Currency;
using vq::VqError;
namespace err = vq::err;


namespace {

// Shared fixture: gtest builds a new fixture object for each test, so SetUp gives every test its
// own newly created 01.db and no test sees another's tables.
class SchemaTest : public ::testing::Test {
protected:
    void SetUp() override { db = Database::open(env.path(QStringLiteral("01.db")), { .create = true }); }
    // Reference table used both to create Clientes and as the expected value on reading it back.
    // It holds one field per storage kind, so a new kind added here must also go into the sizes
    // array of DefinitionRoundTrip.
    TableDef clientes()
    {
        TableDef t;
        t.name = QStringLiteral("Clientes");
        FieldDef codigo("Codigo", FieldType::Long);
        codigo.required = true;
        FieldDef nombre("Nombre", FieldType::Text, 10);
        nombre.allowZeroLength = false;
        // A string default is given as expression text, so the quotes are part of the value: the
        // engine evaluates "sin nombre" with its quotes and new rows get the bare words.
        nombre.defaultValue = QStringLiteral("\"sin nombre\"");
        FieldDef nif("NIF", FieldType::Text, 15);
        nif.defaultValue = QStringLiteral("\"\"");
        FieldDef saldo("Saldo", FieldType::Currency);
        saldo.defaultValue = 0;
        FieldDef alta("Alta", FieldType::Date);
        FieldDef activo("Activo", FieldType::Boolean);
        activo.defaultValue = QStringLiteral("True");
        FieldDef notas("Notas", FieldType::Memo);
        FieldDef foto("Foto", FieldType::LongBinary);
        FieldDef dto("Descuento", FieldType::Single);
        FieldDef edad("Edad", FieldType::Byte);
        FieldDef tipo("Tipo", FieldType::Integer);
        FieldDef factor("Factor", FieldType::Double);
        t.fields = { codigo, nombre, nif, saldo, alta, activo, notas, foto, dto, edad, tipo, factor };
        // The plain index is listed before the primary one on purpose. Tests rely on this order to
        // tell "first created" apart from "primary first", so swapping the two would break them.
        IndexDef byName;
        byName.name = "CLI_NOM";
        byName.fields = { "Nombre" };
        IndexDef pk;
        pk.name = "CLI_COD";
        pk.fields = { "Codigo" };
        // unique is left unset here; the round trip test checks that a primary index reads back as
        // unique anyway.
        pk.primary = true;
        t.indexes = { byName, pk };
        return t;
    }
    vq::test::TestEnvironment env;
    // Declared after env, so it is destroyed first: the database goes away while the environment
    // that supplied its path still exists.
    std::unique_ptr<Database> db;
};

TEST_F(SchemaTest, DefinitionRoundTrip)
{
    db->createTable(clientes());
    // A fresh connection reads back the engine's view of the table.
    db.reset();
    // The reset above has to come first. Without it, the right-hand side would open the file a
    // second time while the old connection was still held by db. No create option is passed, since
    // the file must already be there.
    db = Database::open(env.path("01.db"));
    EXPECT_TRUE(db->tableExists("CLIENTES"));
    EXPECT_TRUE(db->fieldExists("clientes", "nif"));
    EXPECT_FALSE(db->fieldExists("clientes", "Telefono"));
    EXPECT_EQ(db->tableNames(), QStringList { "Clientes" });
    const TableDef t = db->tableDef("clientes");
    EXPECT_EQ(t.name, "Clientes");
    const TableDef want = clientes();
    // ASSERT rather than EXPECT, because the loop below indexes want.fields and sizes with the
    // positions of t.fields; a different count would read past their ends.
    ASSERT_EQ(t.fields.size(), want.fields.size());
    // Sizes in declaration order, parallel to the fields of clientes(): Codigo (Long) 4, Nombre 10
    // and NIF 15 as declared, Saldo and Alta 8, Activo 1, the Memo and LongBinary fields 0, and so
    // on.
    const int sizes[] = { 4, 10, 15, 8, 8, 1, 0, 0, 4, 1, 2, 8 };
    for (int i = 0; i < t.fields.size(); ++i) {
        EXPECT_EQ(t.fields[i].name, want.fields[i].name);
        EXPECT_EQ(t.fields[i].type, want.fields[i].type) << i;
        EXPECT_EQ(t.fields[i].size, sizes[i]) << i;
        EXPECT_EQ(t.fields[i].ordinal, i);
        EXPECT_EQ(t.fields[i].required, want.fields[i].required) << i;
    }
    EXPECT_FALSE(t.field("Nombre")->allowZeroLength);
    EXPECT_TRUE(t.field("NIF")->allowZeroLength);
    EXPECT_EQ(t.field("Nombre")->defaultValue.toString(), "sin nombre");
    // Unlike the non-empty default above, an empty string default reads back with its two quote
    // characters, which keeps it distinct from having no default. In a new row it still yields an
    // empty string, as checked further down.
    EXPECT_EQ(t.field("NIF")->defaultValue.toString(), "\"\"");
    EXPECT_EQ(t.field("Saldo")->defaultValue.value<Currency>(), Currency());
    EXPECT_EQ(t.field("Activo")->defaultValue.toBool(), true);
    // A field without a default gives an invalid QVariant, not an empty string or zero.
    EXPECT_FALSE(t.field("Alta")->defaultValue.isValid());
    ASSERT_EQ(t.indexes.size(), 2);
    EXPECT_EQ(t.indexes[0].name, "CLI_NOM"); // creation order, not primary first
    EXPECT_EQ(t.indexes[1].name, "CLI_COD");
    EXPECT_TRUE(t.indexes[1].primary);
    EXPECT_TRUE(t.indexes[1].unique);
    EXPECT_FALSE(t.indexes[0].unique);
    auto rs = db->openRecordset("Clientes", RecordsetType::Table);
    // A table-type recordset starts on the first index in creation order, so here it is CLI_NOM
    // and not the primary key. Code that seeks by key on such a table has to take this into
    // account.
    EXPECT_EQ(rs->index(), "CLI_NOM");
    // Defaults show in the copy buffer and are stored by SQL inserts alike.
    rs->addNew();
    // Read before update(), so these values come from the pending new record and not from a stored
    // row.
    EXPECT_EQ(rs->value("Nombre").toString(), "sin nombre");
    EXPECT_EQ(rs->value("NIF").toString(), "");
    EXPECT_TRUE(rs->value("Activo").toBool());
    rs->setValue("Codigo", 1);
    rs->update();
    db->execute("INSERT INTO Clientes (Codigo) VALUES (2)");
    auto s = db->openRecordset("SELECT * FROM Clientes ORDER BY Codigo", RecordsetType::Snapshot);
    // Row 1 came in through addNew and row 2 through SQL. Both must look the same, which is why
    // one set of checks covers them.
    for (; !s->eof(); s->moveNext()) {
        EXPECT_EQ(s->value("Nombre").toString(), "sin nombre");
        EXPECT_EQ(s->value("NIF").toString(), "");
        EXPECT_EQ(s->value("Saldo").value<Currency>(), Currency());
        EXPECT_TRUE(s->value("Activo").toBool());
        EXPECT_FALSE(s->value("Alta").isValid());
    }
    EXPECT_VQERROR(db->tableDef("Proveedores"), err::TableNotFound);
    // The earlier definition is still in the file after reopening, so creating the same table
    // again is refused.
    EXPECT_VQERROR(db->createTable(clientes()), vq::db::dberr::TableExists);
}

TEST_F(SchemaTest, ChecksHoldThroughRecordsetsAndSql)
{
    db->createTable(clientes());
    // The statements run in order against one table and depend on each other: the fourth inserts
    // the only row, the fifth collides with its key and the updates act on it. An error of 0 means
    // the statement must succeed. Nombre holds 10 characters, so '12345678901' (11) fails and
    // '1234567890' (10) just fits.
    struct Case {
        const char* sql;
        int error;
    } cases[] = {
        { "INSERT INTO Clientes (Codigo, Nombre) VALUES (1, '12345678901')", err::FieldTooSmall },
        { "INSERT INTO Clientes (Nombre) VALUES ('Ana')", err::NullNotAllowed },
        { "INSERT INTO Clientes (Codigo, Nombre) VALUES (1, '')", err::ZeroLengthNotAllowed },
        { "INSERT INTO Clientes (Codigo, Nombre) VALUES (1, 'Ana')", 0 },
        { "INSERT INTO Clientes (Codigo, Nombre) VALUES (1, 'Eva')", err::DuplicateKey },
        { "UPDATE Clientes SET Nombre = '12345678901' WHERE Codigo = 1", err::FieldTooSmall },
        { "UPDATE Clientes SET Codigo = Null", err::NullNotAllowed },
        { "UPDATE Clientes SET Nombre = ''", err::ZeroLengthNotAllowed },
        { "UPDATE Clientes SET Nombre = '1234567890', NIF = ''", 0 },
    };
    for (const auto& c : cases) {
        if (c.error)
            EXPECT_VQERROR(db->execute(QString::fromLatin1(c.sql)), c.error);
        else
            EXPECT_NO_THROW(db->execute(QString::fromLatin1(c.sql))) << c.sql;
    }
    auto rs = db->openRecordset("Clientes", RecordsetType::Table);
    rs->addNew();
    rs->setValue("Nombre", "Luis");
    // Codigo was never set, so it is Null in a required field. The failed update leaves the new
    // record pending, which is why the next lines can go on setting values without another
    // addNew().
    EXPECT_VQERROR(rs->update(), err::NullNotAllowed);
    rs->setValue("Codigo", 2);
    rs->setValue("Nombre", "");
    EXPECT_VQERROR(rs->update(), err::ZeroLengthNotAllowed);
    // Length is checked as soon as the value is set, while Null and zero-length are only reported
    // by update(). Callers must expect errors from both places.
    EXPECT_VQERROR(rs->setValue("Nombre", "12345678901"), err::FieldTooSmall);
    // Drops the record still pending after the failed updates, so nothing of it reaches the table.
    rs->cancelUpdate();
    // Nothing half written: the one good row is there, unchanged by the failures.
    EXPECT_EQ(rs->recordCount(), 1);
    auto s = db->openRecordset("SELECT * FROM Clientes", RecordsetType::Snapshot);
    // The value comes from the last UPDATE in the list, the only one that succeeded; the refused
    // ones before it left no trace.
    EXPECT_EQ(s->value("Nombre").toString(), "1234567890");
    EXPECT_EQ(s->value("Codigo").toInt(), 1);
}

TEST_F(SchemaTest, JetDefinitionStatements)
{
    db->execute(
        "CREATE TABLE ControlPersonal ( ID AUTOINCREMENT, accion VarChar(20), Personal Long, fecha DATE, Hora time, "
        "Observaciones VarChar(255), Primary Key(ID))");
    db->execute("CREATE TABLE [Terminales](idTerminales integer, Descripcion VarChar(40),  CONSTRAINT PK_Terminales "
                "PRIMARY KEY (idTerminales))");
    db->execute("CREATE TABLE impresoras(impresora1 varchar(255),impresora2 varchar(255))");
    // The type names and the keyword COLUMN vary in case and presence across these statements, as
    // Jet SQL allows: ADD with and without COLUMN, names with and without brackets, yesno and
    // text(n) in lower case.
    db->execute("ALTER TABLE [Terminales] add COLUMN [Activo]  yesno");
    db->execute("ALTER TABLE [Terminales] ADD [Nota] text(1)");
    db->execute("ALTER TABLE [Terminales] ADD COLUMN [Memo] Memo");
    db->execute("ALTER TABLE [Terminales] ADD COLUMN [Turno] integer");
    // Without a column list the values go by column position, so the row has to match the table as
    // altered so far: idTerminales, Descripcion, Activo, Nota, Memo, Turno. It must come after the
    // four ALTER statements above.
    db->execute("INSERT INTO [Terminales] values( 1, 'Terminal Principal', 0, 'x', 'notas', 3)");
    db->execute("ALTER TABLE Terminales ALTER COLUMN [Descripcion]  text(20)"); // fits
    // Created after the column was narrowed. Being unique, this index is also what makes the later
    // insert of the same description fail.
    db->execute("CREATE UNIQUE INDEX TER_DES ON Terminales (Descripcion DESC)");
    // Column names are compared without regard to case, so [activo] collides with the existing
    // Activo.
    EXPECT_VQERROR(db->execute("ALTER TABLE [Terminales] ADD COLUMN [activo] yesno"), vq::db::dberr::DuplicateField);
    // 'Terminal Principal' has 18 characters: it fitted text(20) above but not text(5). The
    // refusal must leave the column at 20, which is checked below.
    EXPECT_VQERROR(db->execute("ALTER TABLE Terminales ALTER COLUMN [Descripcion] text(5)"), err::FieldTooSmall);

    const TableDef c = db->tableDef("ControlPersonal");
    ASSERT_EQ(c.fields.size(), 6);
    EXPECT_TRUE(c.fields[0].autoIncrement);
    EXPECT_EQ(c.fields[0].type, FieldType::Long);
    EXPECT_EQ(c.fields[1].size, 20);
    // Long in a Jet definition and, further down, integer for Turno both give the four-byte Long,
    // not FieldType::Integer.
    EXPECT_EQ(c.fields[2].type, FieldType::Long);
    EXPECT_EQ(c.fields[3].type, FieldType::Date);
    // DATE and time are the same type here; a time column is a Date field.
    EXPECT_EQ(c.fields[4].type, FieldType::Date);
    ASSERT_EQ(c.indexes.size(), 1);
    EXPECT_TRUE(c.indexes[0].primary);

    const TableDef t = db->tableDef("terminales");
    QStringList names;
    for (const auto& f : t.fields)
        names << f.name;
    // Added columns go to the end in the order of the statements, and names keep the case they
    // were written in.
    EXPECT_EQ(names, (QStringList { "idTerminales", "Descripcion", "Activo", "Nota", "Memo", "Turno" }));
    EXPECT_EQ(t.field("Descripcion")->size, 20);
    EXPECT_EQ(t.field("Activo")->type, FieldType::Boolean);
    EXPECT_EQ(t.field("Memo")->type, FieldType::Memo);
    EXPECT_EQ(t.field("Turno")->type, FieldType::Long);
    ASSERT_EQ(t.indexes.size(), 2);
    EXPECT_EQ(t.indexes[0].name, "PK_Terminales");
    EXPECT_TRUE(t.indexes[0].primary);
    EXPECT_EQ(t.indexes[1].name, "TER_DES");
    EXPECT_TRUE(t.indexes[1].descending.value(0));
    // Nota was declared as text(1), so the two characters of 'xy' are too many. The size given in
    // an ALTER statement is enforced on later inserts, just like one from CREATE TABLE.
    EXPECT_VQERROR(db->execute("INSERT INTO Terminales (idTerminales, Nota) VALUES (2, 'xy')"), err::FieldTooSmall);
    // Text keys ignore case: 'TERMINAL PRINCIPAL' equals the stored 'Terminal Principal' in the
    // unique index TER_DES, although idTerminales 2 is new.
    EXPECT_VQERROR(db->execute("INSERT INTO Terminales (idTerminales, Descripcion) VALUES (2, 'TERMINAL PRINCIPAL')"),
        err::DuplicateKey);

    db->execute("DROP INDEX TER_DES ON Terminales");
    db->execute("ALTER TABLE Terminales DROP COLUMN Memo");
    db->execute("DROP TABLE impresoras");
    EXPECT_FALSE(db->tableExists("impresoras"));
    // Six columns less Memo leave five; with TER_DES dropped, only PK_Terminales remains of the
    // two indexes.
    EXPECT_EQ(db->tableDef("Terminales").fields.size(), 5);
    EXPECT_EQ(db->tableDef("Terminales").indexes.size(), 1);
    // An unknown type name is a syntax error; it is not passed on as a type of its own.
    EXPECT_VQERROR(db->execute("CREATE TABLE X (a Fancy)"), err::SqlSyntax);
}

TEST_F(SchemaTest, FieldAndIndexChanges)
{
    db->createTable(clientes());
    db->execute("INSERT INTO Clientes (Codigo, Nombre) VALUES (1, 'Ana')");
    // A new field with a default: old rows hold Null, new rows the default.
    FieldDef fid("fidelizacion", FieldType::Double);
    fid.defaultValue = 0;
    db->addField("Clientes", fid);
    FieldDef bic("BIC", FieldType::Text, 11);
    // Ordinal 1 puts BIC second, right after Codigo at 0. fidelizacion sets no ordinal and is
    // added at the end, and the later insert of BIC does not move it from last place.
    bic.ordinal = 1;
    db->addField("Clientes", bic);
    db->execute("INSERT INTO Clientes (Codigo, Nombre) VALUES (2, 'Eva')");
    auto s = db->openRecordset("SELECT Codigo, fidelizacion FROM Clientes ORDER BY Codigo", RecordsetType::Snapshot);
    // Row 1 was inserted before the field existed. The default is not filled in afterwards, so
    // readers of old rows have to cope with Null.
    EXPECT_FALSE(s->value(1).isValid());
    s->moveNext();
    EXPECT_EQ(s->value(1).toDouble(), 0.0);
    TableDef t = db->tableDef("Clientes");
    EXPECT_EQ(t.fields[1].name, "BIC");
    EXPECT_EQ(t.fields.last().name, "fidelizacion");

    db->renameField("Clientes", "nif", "CIF");
    EXPECT_TRUE(db->fieldExists("Clientes", "CIF"));
    // Codigo is part of CLI_COD. A field used by an index cannot be deleted until that index is
    // dropped.
    EXPECT_VQERROR(db->deleteField("Clientes", "Codigo"), vq::db::dberr::FieldInIndex);
    db->deleteField("Clientes", "CIF");
    EXPECT_FALSE(db->fieldExists("Clientes", "CIF"));
    EXPECT_VQERROR(db->deleteField("Clientes", "CIF"), err::ItemNotFound);
    // The checks follow the changes: the renamed/dropped fields no longer
    // appear in them, the others still hold.
    EXPECT_VQERROR(db->execute("INSERT INTO Clientes (Codigo, Nombre) VALUES (3, '')"), err::ZeroLengthNotAllowed);

    IndexDef ix;
    ix.name = "CLI_BIC";
    ix.fields = { "BIC" };
    db->createIndex("Clientes", ix);
    EXPECT_VQERROR(db->createIndex("Clientes", ix), vq::db::dberr::IndexExists);
    IndexDef pk2;
    pk2.name = "OTRA";
    pk2.fields = { "Nombre" };
    pk2.primary = true;
    // The values in Nombre, 'Ana' and 'Eva', are distinct, so the data would allow this key. It is
    // refused because CLI_COD is already the primary one.
    EXPECT_VQERROR(db->createIndex("Clientes", pk2), vq::db::dberr::PrimaryKeyExists);
    IndexDef dup;
    dup.name = "CLI_U";
    dup.fields = { "Saldo" };
    dup.unique = true;
    // Gives both rows the same Saldo, so a unique index over it cannot be built.
    db->execute("UPDATE Clientes SET Saldo = 5");
    EXPECT_VQERROR(db->createIndex("Clientes", dup), err::DuplicateKey);
    // CLI_NOM, CLI_COD and CLI_BIC: none of the three refused createIndex calls left an index
    // behind.
    EXPECT_EQ(db->tableDef("Clientes").indexes.size(), 3);
    db->dropIndex("Clientes", "cli_nom");
    auto rs = db->openRecordset("Clientes", RecordsetType::Table);
    EXPECT_EQ(rs->index(), "CLI_COD"); // now the first index

    // The new name contains a space, so from here on SQL must put it in brackets, while the API
    // calls take it as it is.
    db->renameTable("Clientes", "Clientes Viejos");
    EXPECT_FALSE(db->tableExists("Clientes"));
    EXPECT_EQ(db->tableDef("clientes viejos").indexes.size(), 2);
    // The zero-length check on Nombre must survive the rename of the table, as it survived the
    // field changes before.
    EXPECT_VQERROR(
        db->execute("INSERT INTO [Clientes Viejos] (Codigo, Nombre) VALUES (3, '')"), err::ZeroLengthNotAllowed);
    db->dropTable("Clientes Viejos");
    EXPECT_TRUE(db->tableNames().isEmpty());
}

TEST_F(SchemaTest, AlterFieldKeepsValuesOrRefusesWholly)
{
    TableDef t;
    t.name = "Lineas";
    t.fields = { FieldDef("Linea", FieldType::Long), FieldDef("Articulo", FieldType::Text, 20),
        FieldDef("Cantidad", FieldType::Text, 10), FieldDef("Importe", FieldType::Double) };
    IndexDef ix;
    ix.name = "LIN";
    ix.fields = { "Linea" };
    ix.primary = true;
    t.indexes = { ix };
    db->createTable(t);
    // The quantities are text, one with a decimal comma: "2,5" must convert to 2.5. The nullptr
    // becomes an invalid QVariant, so row 4 holds Null.
    const char* qty[] = { "1", "2,5", "-3", nullptr };
    for (int i = 0; i < 4; ++i)
        db->execute("INSERT INTO Lineas VALUES (?, ?, ?, ?)",
            { i + 1, QStringLiteral("ART%1").arg(i), qty[i] ? QVariant(QString::fromLatin1(qty[i])) : QVariant(),
                1.1 * i });
    // Remembers the row identity of Linea 3 before any change, to compare with its bookmark once
    // the fields have been altered.
    const auto before
        = db->openRecordset("SELECT rowid FROM Lineas WHERE Linea = 3", RecordsetType::Snapshot)->value(0);

    // Text to Double: every value converts.
    FieldDef cantidad("Cantidad", FieldType::Double);
    db->alterField("Lineas", "Cantidad", cantidad);
    // Double to Currency, then a wider text.
    db->alterField("Lineas", "Importe", FieldDef("Importe", FieldType::Currency));
    db->execute("alter TABLE [Lineas] ALTER COLUMN Articulo varchar(40)");
    const TableDef d = db->tableDef("Lineas");
    EXPECT_EQ(d.field("Cantidad")->type, FieldType::Double);
    EXPECT_EQ(d.field("Importe")->type, FieldType::Currency);
    EXPECT_EQ(d.field("Articulo")->size, 40);
    EXPECT_EQ(d.fields[2].name, "Cantidad"); // keeps its place
    EXPECT_EQ(d.indexes.size(), 1);
    auto rs = db->openRecordset("Lineas", RecordsetType::Table);
    const double want[] = { 1, 2.5, -3 };
    // The recordset moves in step with i, so after the loop it stands on row 4, whose Null must
    // have stayed Null rather than become 0.
    for (int i = 0; i < 3; ++i, rs->moveNext())
        EXPECT_EQ(rs->value("Cantidad").toDouble(), want[i]);
    EXPECT_FALSE(rs->value("Cantidad").isValid());
    // Seeks Linea 3 through the table's only index, LIN. That row was inserted with i = 2, so
    // Importe was 1.1 * 2 = 2.2; Currency counts in ten-thousandths, which makes 22000, and
    // Articulo is ART2.
    rs->seek("=", 3);
    EXPECT_EQ(rs->value("Importe").value<Currency>(), Currency::fromRaw(22000));
    EXPECT_EQ(rs->value("Articulo").toString(), "ART2");
    EXPECT_EQ(rs->bookmark(), before.toByteArray()); // rows keep their identity
    // Altering other fields must not lose the primary key: Linea 1 is still taken.
    EXPECT_VQERROR(db->execute("INSERT INTO Lineas (Linea) VALUES (1)"), err::DuplicateKey);

    // A value that cannot convert stops the change; nothing is lost.
    db->execute("UPDATE Lineas SET Articulo = 'no es numero' WHERE Linea = 2");
    EXPECT_VQERROR(
        db->alterField("Lineas", "Articulo", FieldDef("Articulo", FieldType::Long)), vq::db::dberr::CannotConvert);
    // Row 2 now holds 'no es numero', 12 characters. Shrinking the field to 5 is refused instead
    // of cutting the text.
    EXPECT_VQERROR(db->alterField("Lineas", "Articulo", FieldDef("Articulo", FieldType::Text, 5)), err::FieldTooSmall);
    FieldDef req("Cantidad", FieldType::Double);
    req.required = true;
    // Row 4 still has a Null Cantidad, so the field cannot be made required while that row is
    // there.
    EXPECT_VQERROR(db->alterField("Lineas", "Cantidad", req), err::NullNotAllowed);
    const TableDef after = db->tableDef("Lineas");
    EXPECT_EQ(after.field("Articulo")->type, FieldType::Text);
    // 40 is the size set by the ALTER statement earlier, so neither refused change to Articulo
    // altered the definition even in part.
    EXPECT_EQ(after.field("Articulo")->size, 40);
    auto s = db->openRecordset("SELECT Articulo FROM Lineas WHERE Linea = 2", RecordsetType::Snapshot);
    EXPECT_EQ(s->value(0).toString(), "no es numero");
    EXPECT_EQ(db->openRecordset("SELECT Count(*) FROM Lineas", RecordsetType::Snapshot)->value(0).toInt(), 4);
}

TEST_F(SchemaTest, SelectIntoRecordsTheFieldTypes)
{
    db->createTable(clientes());
    db->execute("INSERT INTO Clientes (Codigo, Nombre, Saldo) VALUES (1, 'Ana', 12.5)");
    db->execute("SELECT Codigo, Nombre, Saldo, Saldo * 2 AS Doble INTO [Copia Clientes] FROM Clientes");
    const TableDef t = db->tableDef("Copia Clientes");
    ASSERT_EQ(t.fields.size(), 4);
    EXPECT_EQ(t.fields[1].type, FieldType::Text);
    // Plain columns carry their definition into the new table: Nombre keeps its size of 10 and
    // Saldo stays Currency.
    EXPECT_EQ(t.fields[1].size, 10);
    EXPECT_EQ(t.fields[2].type, FieldType::Currency);
    // Searching for 'ANA' finds 'Ana', so the copied text column also keeps comparing without
    // regard to case.
    auto rs = db->openRecordset("SELECT * FROM [Copia Clientes] WHERE Nombre = 'ANA'", RecordsetType::Snapshot);
    // 12.5 in ten-thousandths is 125000.
    EXPECT_EQ(rs->value("Saldo").value<Currency>(), Currency::fromRaw(125000));
    EXPECT_EQ(rs->value("Doble").toDouble(), 25.0);
}

// Yes/No fields are never Null: a row that leaves one out takes its default
// or False, whichever way the row goes in, so "= 0" finds the new rows.
class YesNoTest : public SchemaTest {
protected:
    // Overrides the base SetUp, so it has to call it first; otherwise db would still be null when
    // the table is created.
    void SetUp() override
    {
        SchemaTest::SetUp();
        TableDef t;
        t.name = QStringLiteral("Tickets");
        // The three flags cover different cases: Facturado has neither default nor required,
        // Activo defaults to Yes, and Marca is required without a default, so a Null there might
        // be expected to fail but must become False.
        FieldDef activo("Activo", FieldType::Boolean);
        activo.defaultValue = QStringLiteral("Yes");
        FieldDef marca("Marca", FieldType::Boolean);
        marca.required = true;
        t.fields = { FieldDef("Numero", FieldType::Long), FieldDef("Facturado", FieldType::Boolean), activo, marca };
        t.indexes = { IndexDef { .name = "PK", .fields = { "Numero" }, .primary = true } };
        db->createTable(t);
    }
    // Numero -> "Facturado Activo Marca" as stored ("N" for Null).
    QString stored(int numero)
    {
        // Shows -1 for True and 0 for False, so a row that took only the defaults reads "0 -1 0".
        // Null is kept apart as "N", because toBool() alone would make it look like False.
        auto rs = db->openRecordset(
            "SELECT Facturado, Activo, Marca FROM Tickets WHERE Numero = ?", RecordsetType::Snapshot, { numero });
        QStringList out;
        for (int i = 0; i < 3; ++i)
            out << (rs->value(i).isValid() ? QString::number(rs->value(i).toBool() ? -1 : 0) : QStringLiteral("N"));
        return out.join(' ');
    }
    QList<int> notInvoiced()
    {
        QList<int> out;
        // In SQL a Null never equals 0, so a row with Null in Facturado would silently drop out of
        // this list. That makes it a check from the reader's side that no Null was stored.
        auto rs = db->openRecordset("SELECT Numero FROM Tickets WHERE [Facturado] = 0 ORDER BY Numero");
        for (; !rs->eof(); rs->moveNext())
            out << rs->value(0).toInt();
        return out;
    }
};

TEST_F(YesNoTest, NewRowsStoreFalseOrTheDefault)
{
    db->execute("INSERT INTO Tickets (Numero) VALUES (1)");
    // Passes Null both as a literal and as a bound parameter, the latter into the required field
    // Marca; the two must be treated alike.
    db->execute("INSERT INTO Tickets (Numero, Facturado, Activo, Marca) VALUES (2, Null, Null, ?)", { QVariant() });
    db->execute("INSERT INTO Tickets (Numero, Facturado) SELECT 3, Null");
    ExecuteOptions quiet;
    quiet.failOnError = false;
    // Without fail-on-error a Null is no key failure: the row goes in, a duplicate does not.
    EXPECT_EQ(db->execute("INSERT INTO Tickets (Numero, Facturado) VALUES (4, Null)", {}, quiet), 1);
    // Tries to copy the four rows present, but each Numero already exists, so nothing is inserted
    // and the count is 0 rather than an error.
    EXPECT_EQ(db->execute("INSERT INTO Tickets (Numero, Facturado) SELECT Numero, Null FROM Tickets", {}, quiet), 0);
    auto rs = db->openRecordset("Tickets", RecordsetType::Table);
    rs->addNew();
    EXPECT_EQ(rs->value("Facturado"), QVariant(false)); // the copy buffer shows it too
    EXPECT_EQ(rs->value("Activo"), QVariant(true));
    rs->setValue("Numero", 5);
    rs->update();
    rs->addNew();
    rs->setValue("Numero", 6);
    // Row 5 left Activo alone and keeps its default, True. Here Null is set explicitly, which a
    // recordset stores as False despite the default, hence "0 0 0" for row 6.
    rs->setValue("Activo", QVariant());
    rs->setValue("Marca", QVariant());
    rs->update();

    // A Null written through SQL takes the field's default, through a recordset False.
    const char* want[] = { "0 -1 0", "0 -1 0", "0 -1 0", "0 -1 0", "0 -1 0", "0 0 0" };
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(stored(n), QString::fromLatin1(want[n - 1])) << n;
    EXPECT_EQ(notInvoiced(), (QList<int> { 1, 2, 3, 4, 5, 6 }));

    // Turns Facturado to True in rows 1 and 2 first, so that the Nulls written next have something
    // to change; otherwise the final checks would pass even if they did nothing.
    db->execute("UPDATE Tickets SET Facturado = True WHERE Numero <= 2");
    db->execute("UPDATE Tickets SET Facturado = Null, Activo = Null WHERE Numero = 1");
    // Row 2 gets its Null through the recordset, row 1 got it through SQL. For Facturado, which
    // has no default, both ways end in False; Activo in row 1 returns to its default of True.
    rs->seek("=", 2);
    rs->edit();
    rs->setValue("Facturado", QVariant());
    rs->update();
    EXPECT_EQ(stored(1), "0 -1 0");
    EXPECT_EQ(stored(2), "0 -1 0");
}

TEST_F(YesNoTest, NewFieldOnATableWithRows)
{
    db->execute("INSERT INTO Tickets (Numero) VALUES (1)");
    db->execute("ALTER TABLE Tickets ADD COLUMN Aplazado YesNo");
    FieldDef enviado("Enviado", FieldType::Boolean);
    // A default may also be given as a number: -1 is True and reads back as such through toBool().
    enviado.defaultValue = -1;
    db->addField("Tickets", enviado);
    db->execute("INSERT INTO Tickets (Numero) VALUES (2)");
    // Rows already there hold False, as in the original engine; new rows the default.
    auto rs = db->openRecordset("SELECT Aplazado, Enviado FROM Tickets ORDER BY Numero", RecordsetType::Snapshot);
    EXPECT_EQ(rs->value(0), QVariant(false));
    EXPECT_EQ(rs->value(1), QVariant(false));
    rs->moveNext();
    EXPECT_EQ(rs->value(0), QVariant(false));
    EXPECT_EQ(rs->value(1), QVariant(true));
    EXPECT_TRUE(db->tableDef("Tickets").field("Enviado")->defaultValue.toBool());

    // A field turned into Yes/No: its empty values become False, whatever its default.
    db->execute("ALTER TABLE Tickets ADD COLUMN Pagado Text(5)");
    // Only row 2 gets a text; row 1 keeps its Null. The conversion that follows thus meets one
    // value to translate and one empty value to replace.
    db->execute("UPDATE Tickets SET Pagado = 'True' WHERE Numero = 2");
    db->execute("ALTER TABLE Tickets ALTER COLUMN Pagado YesNo DEFAULT True");
    rs = db->openRecordset("SELECT Pagado FROM Tickets ORDER BY Numero", RecordsetType::Snapshot);
    // Row 1 becomes False even though the new definition says DEFAULT True: the default is for
    // rows added later, not for filling gaps in old ones.
    EXPECT_EQ(rs->value(0), QVariant(false));
    rs->moveNext();
    EXPECT_EQ(rs->value(0), QVariant(true));
}

// A table stored by an older version of the layer: Yes/No columns that took
// Null. Upgrading it mends the Nulls and keeps everything else.
TEST_F(SchemaTest, OlderTableStorageIsUpgraded)
{
    // The raw connection is used to build the table by hand, since createTable() would give it the
    // current storage, with nothing left to upgrade.
    Connection& raw = db->connection();
    raw.exec("CREATE TABLE Camareros (Id INTEGER PRIMARY KEY AUTOINCREMENT, Nombre VARCHAR(20) COLLATE JETTEXT, "
             "Activo BIT DEFAULT -1, Bloqueado BIT)");
    raw.exec("CREATE UNIQUE INDEX CAM_NOM ON Camareros (Nombre)");
    raw.exec("INSERT INTO Camareros (Nombre, Activo, Bloqueado) VALUES ('Ana', NULL, NULL), ('Eva', 0, -1), "
             "('Luis', -1, NULL), ('Otro', NULL, NULL)");
    // 'Otro' had taken Id 4. Deleting it leaves the counter ahead of the highest Id in the table,
    // so an upgrade that restarted from the existing rows could be told apart from one that
    // carries the counter over.
    raw.exec("DELETE FROM Camareros WHERE Nombre = 'Otro'");
    db->execute("INSERT INTO Camareros (Nombre) VALUES ('Pepe')"); // the old way: Null
    {
        // A recordset writes False even there.
        auto rs = db->openRecordset("Camareros", RecordsetType::Table);
        rs->addNew();
        rs->setValue("Nombre", "Juan");
        rs->update();
    }
    // The three are Ana, Luis and Pepe. Eva has -1, Juan was written as False by the recordset,
    // and Otro is gone.
    EXPECT_EQ(db->openRecordset("SELECT Count(*) FROM Camareros WHERE Bloqueado Is Null")->value(0).toInt(), 3);

    // Returns whether there was anything to do: true for the first upgrade, false once the storage
    // is current, so calling it again is harmless.
    EXPECT_TRUE(db->upgradeTableStorage("camareros"));
    EXPECT_FALSE(db->upgradeTableStorage("Camareros")); // current now
    db->execute("INSERT INTO Camareros (Nombre) VALUES ('Rosa')");
    auto rs = db->openRecordset("SELECT Id, Nombre, Activo, Bloqueado FROM Camareros ORDER BY Id");
    QStringList rows;
    // The flags print as 1 or 0. Ana's Null in Activo must turn into 0, not into the column
    // default of -1, whereas Pepe and Rosa took that default when they were inserted.
    for (; !rs->eof(); rs->moveNext())
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(rs->value(0).toInt())
                    .arg(rs->value(1).toString())
                    .arg(rs->value(2).toBool())
                    .arg(rs->value(3).toBool());
    // The autonumber goes on after the deleted 4 and those taken since.
    EXPECT_EQ(rows, (QStringList { "1 Ana 0 0", "2 Eva 0 1", "3 Luis 1 0", "5 Pepe 1 0", "6 Juan 1 0", "7 Rosa 1 0" }));
    // All but Eva: the former Nulls are now found by a plain comparison with 0.
    EXPECT_EQ(db->openRecordset("SELECT Count(*) FROM Camareros WHERE Bloqueado = 0")->value(0).toInt(), 5);
    const TableDef t = db->tableDef("Camareros");
    EXPECT_TRUE(t.field("Activo")->defaultValue.toBool());
    EXPECT_EQ(t.index("CAM_NOM")->unique, true);
    // Fails only if both the unique index and the case-insensitive collation of Nombre came
    // through the upgrade, since the stored name is 'Ana'.
    EXPECT_VQERROR(db->execute("INSERT INTO Camareros (Nombre) VALUES ('ANA')"), err::DuplicateKey);
}

} // namespace
