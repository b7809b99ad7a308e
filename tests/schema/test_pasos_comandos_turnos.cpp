/*
 * Checks two upgrade steps of a company file by running them on freshly created base tables and
 * reading back the columns, fills and rows they leave. The fixture registers the steps, keeps a
 * copy of each and opens the database; a test then puts an older state in place, runs one or both
 * steps inside a transaction and looks at the result. Step 12 must come before step 13 where
 * buttons are concerned, since 13 rewrites captions in the table 12 creates. Two plain tests cover
 * the password hashing used for waiter PINs. The last two tests close the fixture's handle and go
 * through the code that upgrades or creates whole files.
 */
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/passwordhash.h"
#include "platform/settings.h"
#include "schema/actualizaciones.h"
#include "schema/ficherosiniciales.h"
#include "schema/pasos.h"
#include "schema/tablasbase.h"
#include "core/estado.h"
#include "tests/support/testenv.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::schema;
using db::FieldType;

namespace {

// A company file with the base tables and a few rows, and the two steps.
class PasosComandosTurnos : public ::testing::Test {
protected:
    // Leaves the base tables in place with neither step run, so that a test can still add old rows
    // and columns before it calls ejecuta().
    void SetUp() override
    {
        // A global flag, not a member: ejecuta() hands its current value to the step, and TearDown
        // sets it to false for the tests that follow.
        estado().CapturaErrores = true;
        // The registry is global too. Clearing it first means the loop below cannot pick up a step
        // that another test registered.
        borra_pasos_registrados();
        registra_pasos_comandos_turnos();
        for (const auto& p : pasos_registrados()) {
            // The steps are found by log name and copied by value, so the members stay valid after
            // the registry is cleared.
            if (p.nombre_log == QLatin1String("comprueba_campos2"))
                comandos = p;
            if (p.nombre_log == QLatin1String("comprueba_campos4"))
                turnos = p;
        }
        // The file does not exist yet, so it must be opened with create set. The base tables
        // follow at once because the steps alter tables they expect to find.
        db::OpenOptions o;
        o.create = true;
        base = db::Database::open(env.path(QStringLiteral("01.MDB")), o);
        crea_tablas_base(*base, TipoBase::Empresa);
    }
    // Undoes the global state of SetUp as well as closing the file. base may already be null here,
    // as after the tests that close it themselves; resetting it again does nothing.
    void TearDown() override
    {
        base.reset();
        borra_pasos_registrados();
        estado().CapturaErrores = false;
    }

    // Calls the step's function directly, without the driver that keeps track of applied steps. An
    // exception leaves before commit() and fails the test, so a test that goes on has the whole
    // step stored.
    void ejecuta(const PasoActualizacion& p)
    {
        // The flag is read at each call, so a test can change it between SetUp and ejecuta() and
        // the step runs with the new value.
        ContextoPaso c(*base, estado().CapturaErrores);
        db::Transaction t(*base);
        p.ejecuta(c);
        t.commit();
    }
    void sql(const QString& s, const db::Params& p = {}) { base->execute(s, p); }
    // Gives the first column of the first row, or an invalid QVariant when no row matches.
    // db::isNull() treats that like a stored Null, so a test expecting Null has to know that its
    // row exists.
    QVariant valor(const QString& s, const db::Params& p = {})
    {
        auto rs = base->openRecordset(s, db::RecordsetType::Snapshot, p);
        return rs->eof() ? QVariant() : rs->value(0);
    }
    // Reads the definition afresh on each call, so it sees what a step has just changed. Names are
    // compared with letter case, and nullopt means the table has no such column.
    std::optional<db::FieldDef> campo(const QString& t, const QString& c)
    {
        for (const auto& f : base->tableDef(t).fields)
            if (f.name == c)
                return f;
        return std::nullopt;
    }
    // Zero-based place of a column in the table definition, or -1 if it is absent. Comparing it
    // before and after a step shows whether a rebuilt column went back to its old place.
    int posicion(const QString& t, const QString& c)
    {
        const auto fs = base->tableDef(t).fields;
        for (int i = 0; i < fs.size(); ++i)
            if (fs[i].name == c)
                return i;
        return -1;
    }
    // Every table definition and row of the file, as text.
    QString volcado()
    {
        QString out;
        // Definitions go in as well as rows, so a changed type, size, default or index shows up
        // even in a table without rows.
        for (const auto& t : base->tableDefs()) {
            out += t.name + QLatin1Char('\n');
            for (const auto& f : t.fields)
                out += QStringLiteral(" %1 %2 %3 %4 %5\n")
                           .arg(f.name)
                           .arg(int(f.type))
                           .arg(f.size)
                           .arg(f.defaultValue.toString())
                           .arg(f.allowZeroLength);
            for (const auto& i : t.indexes)
                out += QStringLiteral(" index %1 %2 %3\n").arg(i.name, i.fields.join(QLatin1Char(','))).arg(i.primary);
            // Rows come in the order the database gives them, with no ORDER BY, so two dumps are
            // equal only if that order is unchanged too. Null and empty text both print as nothing
            // between the bars.
            auto rs
                = base->openRecordset(QStringLiteral("SELECT * FROM [%1]").arg(t.name), db::RecordsetType::Snapshot);
            while (!rs->eof()) {
                for (int k = 0; k < rs->fieldCount(); ++k)
                    out += rs->value(k).toString() + QLatin1Char('|');
                out += QLatin1Char('\n');
                rs->moveNext();
            }
        }
        return out;
    }

    // Declared before base, hence destroyed after it: the database handle is gone before the
    // environment that holds its file.
    test::TestEnvironment env;
    std::unique_ptr<db::Database> base;
    PasoActualizacion comandos, turnos;
};

} // namespace

// Covers the three kinds of stored value a check can meet: a hash, an older clear value and an
// empty one.
TEST(PasswordHash, HashesCheckAndAcceptClearValues)
{
    const QString h1 = hashPassword(QStringLiteral("1234"));
    const QString h2 = hashPassword(QStringLiteral("1234"));
    EXPECT_TRUE(h1.startsWith(QStringLiteral("pbkdf2$")));
    EXPECT_NE(h1, h2); // a salt of its own each time
    // Columns that store a hash are sized by this constant, as the waiter PIN test checks; a
    // longer hash would not fit them.
    EXPECT_LE(h1.size(), kPasswordHashMaxLength);
    EXPECT_TRUE(isHashed(h1));
    EXPECT_TRUE(verifyPassword(h1, QStringLiteral("1234")));
    EXPECT_TRUE(verifyPassword(h2, QStringLiteral("1234")));
    EXPECT_FALSE(verifyPassword(h1, QStringLiteral("1235")));
    EXPECT_FALSE(verifyPassword(h1, QString()));
    // Older clear values: compared as they stand; empty means no password.
    EXPECT_FALSE(isHashed(QStringLiteral("1234")));
    EXPECT_TRUE(verifyPassword(QStringLiteral("1234"), QStringLiteral("1234")));
    EXPECT_FALSE(verifyPassword(QStringLiteral("1234"), QStringLiteral("12345")));
    // An empty stored value matches nothing, not even an empty entry, so leaving the password
    // blank does not pass the check.
    EXPECT_FALSE(verifyPassword(QString(), QString()));
    // A damaged hash is no hash, and the hash text itself is no password.
    EXPECT_FALSE(isHashed(QStringLiteral("pbkdf2$x$AAAA$AAAA")));
    // h1 is recognised as a hash, so the entry is derived and compared as a password, never
    // compared with the stored text itself.
    EXPECT_FALSE(verifyPassword(h1, h1.left(h1.size() - 1)));
}

// Builds the stored text by hand as scheme, iterations, salt and key, split by '$' with the last
// two in Base64. This pins the format and the algorithm, which a round trip through hashPassword()
// would not: if either changed, hashes already in files would no longer verify.
TEST(PasswordHash, KnownVector)
{
    // PBKDF2-HMAC-SHA256("password", "salt", 1 iteration) from RFC 7914.
    const QString stored = QStringLiteral("pbkdf2$1$") + QString::fromLatin1(QByteArray("salt").toBase64())
        + QLatin1Char('$')
        + QString::fromLatin1(
            QByteArray::fromHex("120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b").toBase64());
    EXPECT_TRUE(verifyPassword(stored, QStringLiteral("password")));
    EXPECT_FALSE(verifyPassword(stored, QStringLiteral("Password")));
}

// The order numbers matter: step 13 changes captions in the button table, so step 12 has to have
// created it by then. The checks also show that SetUp found both steps by their log names.
TEST_F(PasosComandosTurnos, Registration)
{
    EXPECT_EQ(comandos.orden, 12);
    EXPECT_EQ(comandos.procedimiento, QStringLiteral("actualiza_comandos_tpv"));
    EXPECT_EQ(turnos.orden, 13);
    EXPECT_EQ(turnos.procedimiento, QStringLiteral("actualiza_turnos_cierres"));
    EXPECT_EQ(comandos.marco, Marco::ContinuaError);
    EXPECT_EQ(turnos.marco, Marco::ContinuaError);
    EXPECT_TRUE(turnos.vuelve_sin_empresa);
}

TEST_F(PasosComandosTurnos, LookColumnsOfFamiliesAndArticles)
{
    sql(QStringLiteral("INSERT INTO Familias (Codigo, Nombre) VALUES (1, 'Bebidas')"));
    sql(QStringLiteral("INSERT INTO Familias (Codigo, Nombre) VALUES (2, 'Cafes')"));
    // An article table that already has a font and a text-typed background.
    base->addField(QStringLiteral("Articulos"), db::FieldDef(QStringLiteral("Fuente"), FieldType::Text, 30));
    // Together with the font this gives Articulos two of the look columns beforehand, while
    // Familias has none, so one run covers both adding and leaving alone. A text background is
    // converted in Familias, as the next test shows, but not here.
    base->addField(QStringLiteral("Articulos"), db::FieldDef(QStringLiteral("Color Fondo"), FieldType::Text, 20));
    sql(QStringLiteral("INSERT INTO Articulos (Referencia, Fuente, [Color Fondo]) VALUES ('A1', 'Verdana', '255')"));
    ejecuta(comandos);

    for (const char* t : { "Familias", "Articulos" }) {
        const QString tabla = QString::fromUtf8(t);
        for (const char* c : { "Subrayado", "Cursiva", "Negrita" })
            EXPECT_EQ(campo(tabla, QString::fromUtf8(c))->type, FieldType::Boolean) << t << c;
        EXPECT_EQ(campo(tabla, QStringLiteral("Tamaño"))->type, FieldType::Integer);
        EXPECT_EQ(campo(tabla, QStringLiteral("Color Texto"))->type, FieldType::Long);
    }
    // Rows present get the fills; the yes/no columns read False.
    auto rs = base->openRecordset(QStringLiteral("SELECT * FROM Familias ORDER BY Codigo"));
    // Counts the rows visited; without the check after the loop, an empty recordset would pass
    // with nothing compared.
    int n = 0;
    for (; !rs->eof(); rs->moveNext(), ++n) {
        EXPECT_EQ(db::toLong(rs->value(QStringLiteral("Tamaño"))), 9);
        EXPECT_EQ(rs->value(QStringLiteral("Fuente")).toString(), QStringLiteral("Arial"));
        // The second argument is what a Null would read as. With -5 there, a result of 0 proves
        // that 0 is stored; the fallback true for the yes/no columns works the same way.
        EXPECT_EQ(db::toLong(rs->value(QStringLiteral("Color Texto")), -5), 0);
        EXPECT_EQ(db::toLong(rs->value(QStringLiteral("Color Fondo"))), -2147483633LL);
        EXPECT_FALSE(db::toBool(rs->value(QStringLiteral("Negrita")), true));
    }
    EXPECT_EQ(n, 2);
    // An existing column is neither changed nor filled; an article background
    // of type Text stays as it is.
    EXPECT_EQ(valor(QStringLiteral("SELECT Fuente FROM Articulos")).toString(), QStringLiteral("Verdana"));
    EXPECT_EQ(campo(QStringLiteral("Articulos"), QStringLiteral("Color Fondo"))->type, FieldType::Text);
    EXPECT_EQ(valor(QStringLiteral("SELECT [Color Fondo] FROM Articulos")).toString(), QStringLiteral("255"));

    // A row added later takes the defaults.
    sql(QStringLiteral("INSERT INTO Familias (Codigo, Nombre) VALUES (3, 'Vinos')"));
    // Fill and column default differ: Tamaño reads 9 in families 1 and 2, which were there when
    // the step ran, but 0 in family 3, and Fuente goes from Arial to Null.
    rs = base->openRecordset(QStringLiteral("SELECT * FROM Familias WHERE Codigo = 3"));
    EXPECT_EQ(db::toLong(rs->value(QStringLiteral("Tamaño")), -1), 0);
    EXPECT_TRUE(db::isNull(rs->value(QStringLiteral("Fuente"))));
    EXPECT_EQ(db::toLong(rs->value(QStringLiteral("Color Fondo")), -1), 0);
    EXPECT_EQ(db::toLong(rs->value(QStringLiteral("Color Texto")), -1), 0);
    EXPECT_FALSE(db::toBool(rs->value(QStringLiteral("Subrayado")), true));
}

TEST_F(PasosComandosTurnos, FamilyTextBackgroundBecomesLongKeepingNumbers)
{
    base->addField(QStringLiteral("Familias"), db::FieldDef(QStringLiteral("Color Fondo"), FieldType::Text, 20));
    sql(QStringLiteral("INSERT INTO Familias (Codigo, Nombre, [Color Fondo]) VALUES (1, 'a', '255')"));
    sql(QStringLiteral("INSERT INTO Familias (Codigo, Nombre, [Color Fondo]) VALUES (2, 'b', 'rojo')"));
    sql(QStringLiteral("INSERT INTO Familias (Codigo, Nombre) VALUES (3, 'c')"));
    // Taken before the step, because changing the type must not move the column: code that reads
    // or inserts by position would otherwise meet another one.
    const int pos = posicion(QStringLiteral("Familias"), QStringLiteral("Color Fondo"));
    ejecuta(comandos);
    const auto f = campo(QStringLiteral("Familias"), QStringLiteral("Color Fondo"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->type, FieldType::Long);
    EXPECT_EQ(posicion(QStringLiteral("Familias"), QStringLiteral("Color Fondo")), pos);
    // Ten columns in all. A helper column left behind by the conversion, or a second background
    // next to the old one, would make eleven.
    EXPECT_EQ(base->tableDef(QStringLiteral("Familias")).fields.size(), 10);
    // One case for each row: '255' is a number and becomes 255; 'rojo' is not, and the third
    // family has Null, so both get the fill value.
    const qint64 esperado[] = { 255, -2147483633LL, -2147483633LL };
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT [Color Fondo] FROM Familias WHERE Codigo = ?"), { k })),
            esperado[k - 1])
            << k;
}

// Here the base tables hold no button table, so the step creates it, with its key and the standard
// buttons.
TEST_F(PasosComandosTurnos, CommandButtonsSeededOnANewTable)
{
    ejecuta(comandos);
    const auto def = base->tableDef(QStringLiteral("Comandos TPV"));
    QStringList nombres;
    for (const auto& f : def.fields)
        nombres << f.name;
    EXPECT_EQ(nombres,
        QStringList({ "Fila", "Columna", "Comando", "Texto", "Imagen", "Fichero", "Fuente", "Tamaño", "Negrita",
            "Cursiva", "Subrayado", "Color", "Color Fondo", "Color Texto" }));
    EXPECT_EQ(def.field(QStringLiteral("Fichero"))->size, 100);
    // Stops the test here if there is no index, since the next lines read indexes[0].
    ASSERT_EQ(def.indexes.size(), 1);
    EXPECT_EQ(def.indexes[0].name, QStringLiteral("COM_TPV"));
    EXPECT_EQ(def.indexes[0].fields, QStringList({ "Fila", "Columna" }));
    EXPECT_TRUE(def.indexes[0].primary);

    // The 18 buttons fill a grid of nine rows and two columns in key order.
    const QList<ComandoTpv>& esperadas = comandos_tpv_estandar();
    ASSERT_EQ(esperadas.size(), 18);
    // A table recordset is read without ORDER BY, so the rows have to arrive in the order of the
    // expected list.
    auto rs = base->openRecordset(QStringLiteral("Comandos TPV"), db::RecordsetType::Table);
    for (int k = 0; k < esperadas.size(); ++k) {
        const ComandoTpv& e = esperadas[k];
        // Two buttons a row: k = 0 gives row 1, column 1; k = 5 gives row 3, column 2; the last, k
        // = 17, gives row 9, column 2. This checks the list itself, before the stored row is
        // compared with it.
        EXPECT_EQ(e.fila, k / 2 + 1);
        EXPECT_EQ(e.columna, k % 2 + 1);
        ASSERT_FALSE(rs->eof()) << e.comando.toStdString();
        EXPECT_EQ(db::toLong(rs->value(QStringLiteral("Fila"))), e.fila);
        EXPECT_EQ(db::toLong(rs->value(QStringLiteral("Columna"))), e.columna);
        EXPECT_EQ(rs->value(QStringLiteral("Comando")).toString(), e.comando);
        const QVariant texto = rs->value(QStringLiteral("Texto"));
        const QVariant imagen = rs->value(QStringLiteral("Imagen"));
        EXPECT_FALSE(db::isNull(texto)) << e.comando.toStdString(); // empty text, not Null
        EXPECT_FALSE(db::isNull(imagen)) << e.comando.toStdString();
        EXPECT_EQ(texto.toString(), e.texto);
        EXPECT_EQ(imagen.toString(), e.imagen);
        EXPECT_EQ(rs->value(QStringLiteral("Fuente")).toString(), QStringLiteral("Tahoma"));
        EXPECT_EQ(db::toLong(rs->value(QStringLiteral("Tamaño"))), 8);
        EXPECT_EQ(db::toLong(rs->value(QStringLiteral("Color Fondo"))), -2147483633LL);
        EXPECT_EQ(db::toLong(rs->value(QStringLiteral("Color Texto")), -1), 0);
        EXPECT_FALSE(db::toBool(rs->value(QStringLiteral("Negrita")), true));
        // The seed gives no value for Fichero and Color, so they read Null, unlike Texto and
        // Imagen, which hold empty text where a button has none.
        EXPECT_TRUE(db::isNull(rs->value(QStringLiteral("Fichero"))));
        EXPECT_TRUE(db::isNull(rs->value(QStringLiteral("Color"))));
        rs->moveNext();
    }
    // Nothing may follow the 18 expected buttons.
    EXPECT_TRUE(rs->eof());
    // A button added later gets black backgrounds, not the button face.
    sql(QStringLiteral("INSERT INTO [Comandos TPV] (Fila, Columna, Comando) VALUES (10, 1, 'X')"));
    // Row 10 lies past the nine seeded rows, so the key is free. The new button takes the column
    // default 0, whereas the seeds carry -2147483633.
    EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT [Color Fondo] FROM [Comandos TPV] WHERE Fila = 10")), -1), 0);
}

TEST_F(PasosComandosTurnos, CommandButtonsOfAnOlderTable)
{
    // A table with rows but without the colour columns; one button has a font.
    db::TableDef t;
    t.name = QStringLiteral("Comandos TPV");
    t.fields = { db::FieldDef(QStringLiteral("Fila"), FieldType::Integer),
        db::FieldDef(QStringLiteral("Columna"), FieldType::Integer),
        db::FieldDef(QStringLiteral("Comando"), FieldType::Text, 30),
        db::FieldDef(QStringLiteral("Texto"), FieldType::Text, 30),
        db::FieldDef(QStringLiteral("Fuente"), FieldType::Text, 30),
        db::FieldDef(QStringLiteral("Tamaño"), FieldType::Integer) };
    // Since the table now exists, the step has to add what is missing to it instead of creating
    // and seeding it.
    base->createTable(t);
    sql(QStringLiteral("INSERT INTO [Comandos TPV] VALUES (1, 1, 'Terminar', 'Fin', 'Courier', 0)"));
    // Without a column list the values go in by definition order. This button has a size but an
    // empty font, the opposite of the first, which has a font and size 0.
    sql(QStringLiteral("INSERT INTO [Comandos TPV] VALUES (1, 2, 'Calculadora', 'Calc', '', 14)"));
    sql(QStringLiteral("INSERT INTO [Comandos TPV] (Fila, Columna, Comando) VALUES (1, 3, 'Salir')"));
    ejecuta(comandos);
    EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT COUNT(*) FROM [Comandos TPV]"))), 3); // no seed
    auto rs = base->openRecordset(QStringLiteral("SELECT * FROM [Comandos TPV] ORDER BY Columna"));
    const char* fuentes[] = { "Courier", "Tahoma", "Tahoma" };
    // The font decides for both columns. 'Courier' with size 0 keeps both; an empty font with size
    // 14 becomes Tahoma 8, losing the 14; a Null font with a Null size becomes Tahoma 8 as well.
    const int tamanos[] = { 0, 8, 8 };
    for (int k = 0; k < 3; ++k, rs->moveNext()) {
        EXPECT_EQ(rs->value(QStringLiteral("Fuente")).toString(), QString::fromUtf8(fuentes[k]));
        EXPECT_EQ(db::toLong(rs->value(QStringLiteral("Tamaño"))), tamanos[k]);
        EXPECT_EQ(db::toLong(rs->value(QStringLiteral("Color Fondo"))), -2147483633LL);
        EXPECT_EQ(db::toLong(rs->value(QStringLiteral("Color Texto")), -1), 0);
    }
    // Step 13 sets the two captions.
    ejecuta(turnos);
    // The buttons are found by Comando, not by their old caption: 'Fin' and 'Calc' are both
    // replaced.
    EXPECT_EQ(valor(QStringLiteral("SELECT Texto FROM [Comandos TPV] WHERE Comando = 'Terminar'")).toString(),
        QStringLiteral("Cobrar"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Texto FROM [Comandos TPV] WHERE Comando = 'Calculadora'")).toString(),
        QStringLiteral("Calculadora"));
    // Other commands keep their caption, here Null. That the row exists is known from the count of
    // 3 above.
    EXPECT_TRUE(db::isNull(valor(QStringLiteral("SELECT Texto FROM [Comandos TPV] WHERE Comando = 'Salir'"))));
}

// The seed belongs to creating the table, not to finding it without rows: an empty button table
// stays empty, though it still gains the colour columns.
TEST_F(PasosComandosTurnos, EmptyCommandTableGetsNoSeed)
{
    db::TableDef t;
    t.name = QStringLiteral("Comandos TPV");
    t.fields = { db::FieldDef(QStringLiteral("Fila"), FieldType::Integer),
        db::FieldDef(QStringLiteral("Fuente"), FieldType::Text, 30),
        db::FieldDef(QStringLiteral("Tamaño"), FieldType::Integer) };
    base->createTable(t);
    ejecuta(comandos);
    EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT COUNT(*) FROM [Comandos TPV]"))), 0);
    EXPECT_TRUE(campo(QStringLiteral("Comandos TPV"), QStringLiteral("Color Fondo")));
    EXPECT_TRUE(campo(QStringLiteral("Comandos TPV"), QStringLiteral("Color Texto")));
}

// Step 13 widens text columns of four tables. Each must keep its values, its place in the table
// and the difference between empty text and Null.
TEST_F(PasosComandosTurnos, WideningKeepsValuesAndPlace)
{
    sql(QStringLiteral("INSERT INTO [Cabecera Notas de Venta] (Numero, Notas) VALUES (1, 'una nota')"));
    sql(QStringLiteral("INSERT INTO [Cabecera Notas de Venta] (Numero, Notas) VALUES (2, '')"));
    sql(QStringLiteral("INSERT INTO [Cabecera Notas de Venta] (Numero) VALUES (3)"));
    sql(QStringLiteral("INSERT INTO [Formatos Impresion Documentos] (Codigo, Fichero) VALUES (1, 'Factura')"));
    // A column to be widened and the size it must have afterwards.
    struct Caso {
        const char *tabla, *columna;
        int ancho;
    };
    const Caso casos[]
        = { { "Campos Impresion Documentos", "Texto", 255 }, { "Cabecera Facturas de Venta", "Notas", 250 },
              { "Cabecera Notas de Venta", "Notas", 250 }, { "Formatos Impresion Documentos", "Fichero", 250 } };
    // Places before the step, in the order of casos, so that posiciones[i] belongs to casos[i] in
    // the loop below.
    QList<int> posiciones;
    for (const Caso& k : casos)
        posiciones << posicion(QString::fromUtf8(k.tabla), QString::fromUtf8(k.columna));
    ejecuta(turnos);
    for (int i = 0; i < 4; ++i) {
        const Caso& k = casos[i];
        const auto f = campo(QString::fromUtf8(k.tabla), QString::fromUtf8(k.columna));
        ASSERT_TRUE(f) << k.tabla;
        EXPECT_EQ(f->type, FieldType::Text) << k.tabla;
        EXPECT_EQ(f->size, k.ancho) << k.tabla;
        // Note 2 holds empty text, which the widened column has to go on accepting.
        EXPECT_TRUE(f->allowZeroLength) << k.tabla;
        EXPECT_EQ(posicion(QString::fromUtf8(k.tabla), QString::fromUtf8(k.columna)), posiciones[i]) << k.tabla;
    }
    // Index 2, the third column: a fixed place, in addition to the comparison with the place
    // before the step.
    EXPECT_EQ(posicion(QStringLiteral("Formatos Impresion Documentos"), QStringLiteral("Fichero")), 2);
    EXPECT_FALSE(campo(QStringLiteral("Formatos Impresion Documentos"), QStringLiteral("Texto2")));
    EXPECT_EQ(valor(QStringLiteral("SELECT Fichero FROM [Formatos Impresion Documentos]")).toString(),
        QStringLiteral("Factura"));
    // The value of [Cierre Caja] is not looked at, but naming it makes the query fail if the notes
    // table lacks the column.
    auto rs = base->openRecordset(
        QStringLiteral("SELECT Notas, [Cierre Caja] FROM [Cabecera Notas de Venta] ORDER BY Numero"));
    EXPECT_EQ(rs->value(0).toString(), QStringLiteral("una nota"));
    rs->moveNext();
    // Nullness is checked apart from the text, because a Null would also convert to an empty
    // string and pass the next line.
    EXPECT_FALSE(db::isNull(rs->value(0)));
    EXPECT_EQ(rs->value(0).toString(), QString());
    rs->moveNext();
    EXPECT_TRUE(db::isNull(rs->value(0)));
    // A long note now fits.
    sql(QStringLiteral("UPDATE [Cabecera Notas de Venta] SET Notas = ? WHERE Numero = 3"), { QString(240, u'x') });
    // 240 characters are within the new width of 250; a cut text would give a smaller size.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT Notas FROM [Cabecera Notas de Venta] WHERE Numero = 3")).toString().size(), 240);
}

TEST_F(PasosComandosTurnos, WaiterPinIsAHashOfTheInitialSetting)
{
    for (int k = 1; k <= 3; ++k)
        sql(QStringLiteral("INSERT INTO Camareros (Codigo, Nombre) VALUES (?, 'Camarero')"), { k });
    // Must be saved before the step runs, since the step takes the initial PIN from this setting
    // at that moment.
    settings().save(QStringLiteral("OpcionesTPV"), QStringLiteral("ContraInicialCamareros"), QStringLiteral("4321"));
    ejecuta(turnos);
    const auto f = campo(QStringLiteral("Camareros"), QStringLiteral("Contra"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->type, FieldType::Text);
    // A hash cut to fit a narrower column would never verify again, and its waiter could not be
    // recognised by PIN.
    EXPECT_GE(f->size, kPasswordHashMaxLength);
    // Gathers the distinct hashes. A size of 3 at the end shows both that the loop saw three rows
    // and that no two waiters share a text, though their PIN is the same.
    QSet<QString> vistos;
    auto rs = base->openRecordset(QStringLiteral("SELECT Contra FROM Camareros"));
    for (; !rs->eof(); rs->moveNext()) {
        const QString c = rs->value(0).toString();
        EXPECT_TRUE(isHashed(c));
        EXPECT_TRUE(verifyPassword(c, QStringLiteral("4321")));
        EXPECT_FALSE(verifyPassword(c, QStringLiteral("0000")));
        vistos.insert(c);
    }
    EXPECT_EQ(vistos.size(), 3); // each under a salt of its own
    // A waiter added without a PIN gets the initial one.
    sql(QStringLiteral("INSERT INTO Camareros (Codigo, Nombre) VALUES (9, 'Nuevo')"));
    // The insert names no Contra, so what is verified here can only come from the column default
    // set by the step.
    EXPECT_TRUE(verifyPassword(
        valor(QStringLiteral("SELECT Contra FROM Camareros WHERE Codigo = 9")).toString(), QStringLiteral("4321")));
}

TEST_F(PasosComandosTurnos, WaiterPinDefaultsAndExistingColumn)
{
    sql(QStringLiteral("INSERT INTO Camareros (Codigo, Nombre) VALUES (1, 'Ana')"));
    ejecuta(turnos);
    // This test saves no ContraInicialCamareros, and the initial PIN is then 0000.
    EXPECT_TRUE(
        verifyPassword(valor(QStringLiteral("SELECT Contra FROM Camareros")).toString(), QStringLiteral("0000")));

    // A waiters table that has the column keeps its PINs, size and default.
    base->dropTable(QStringLiteral("Camareros"));
    db::TableDef t;
    t.name = QStringLiteral("Camareros");
    // Four characters hold a clear PIN but no hash, so hashing the existing values would need a
    // wider column. The step does neither: 1111 stays as it is, and verifyPassword() still accepts
    // clear values.
    t.fields = { db::FieldDef(QStringLiteral("Codigo"), FieldType::Long),
        db::FieldDef(QStringLiteral("Contra"), FieldType::Text, 4) };
    base->createTable(t);
    sql(QStringLiteral("INSERT INTO Camareros VALUES (1, '1111')"));
    // Empties the table of applied steps, so that no entry left by the first run can affect this
    // second run on the rebuilt table.
    sql(QStringLiteral("DELETE FROM Actualizaciones"));
    ejecuta(turnos);
    EXPECT_EQ(valor(QStringLiteral("SELECT Contra FROM Camareros")).toString(), QStringLiteral("1111"));
    EXPECT_EQ(campo(QStringLiteral("Camareros"), QStringLiteral("Contra"))->size, 4);
}

TEST_F(PasosComandosTurnos, LaterColumnsAndNewTables)
{
    // The gap in the codes matters: Orden must be a copy of Codigo. Numbering the rows instead
    // would give family 5 the order 3.
    for (int k : { 1, 2, 5 })
        sql(QStringLiteral("INSERT INTO Familias (Codigo, Nombre) VALUES (?, 'f')"), { k });
    sql(QStringLiteral("INSERT INTO Clientes (Codigo) VALUES (1)"));
    sql(QStringLiteral("INSERT INTO [Datos Empresa] (Codigo) VALUES (1)"));
    sql(QStringLiteral("INSERT INTO Gastos ([Numero Gasto], Importe) VALUES (1, 5)"));
    sql(QStringLiteral("INSERT INTO Gastos ([Numero Gasto], Importe) VALUES (2, 7)"));
    ejecuta(turnos);

    for (int k : { 1, 2, 5 })
        EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT Orden FROM Familias WHERE Codigo = ?"), { k })), k);
    EXPECT_FALSE(db::toBool(valor(QStringLiteral("SELECT Publicidad FROM Clientes")), true));
    EXPECT_EQ(campo(QStringLiteral("Cobros de Notas de Venta"), QStringLiteral("Facturado"))->type, FieldType::Boolean);
    EXPECT_EQ(campo(QStringLiteral("Lineas Tickets de Venta"), QStringLiteral("id_invitacion"))->size, 50);

    // Minimum invoice amounts.
    EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT [Importe minimo Fac Simpl] FROM [Datos Empresa]"))), 400);
    EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT [Importe minimo Fac] FROM [Datos Empresa]"))), 3000);

    // SMS numbers its rows.
    sql(QStringLiteral("INSERT INTO SMS (Texto) VALUES ('hola')"));
    // The insert gives no Id, so the 1 comes from the column's own numbering.
    EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT Id FROM SMS"))), 1);

    // The first shift, and Fecha at position 3.
    auto rs = base->openRecordset(QStringLiteral("SELECT * FROM Turnos"));
    // Stops here if the step seeded no shift, since the lines below read the current row.
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(db::toLong(rs->value(QStringLiteral("Codigo"))), 1);
    EXPECT_EQ(rs->value(QStringLiteral("Nombre")).toString(), QStringLiteral("Turno 1"));
    EXPECT_EQ(rs->value(QStringLiteral("Estado")).toString(), QStringLiteral("Abierto"));
    EXPECT_EQ(db::toDate(rs->value(QStringLiteral("Hora"))).time(), QTime(0, 0));
    EXPECT_EQ(rs->value(QStringLiteral("Camarero")).toString(), QStringLiteral("0 - [Ninguno]"));
    // With -1 as the reading of a Null, 0.0 shows that the balance is really stored.
    EXPECT_EQ(db::toDouble(rs->value(QStringLiteral("Saldo inicial")), -1), 0.0);
    EXPECT_EQ(rs->value(QStringLiteral("Caja")).toString(), QStringLiteral("1 - Caja Principal"));
    EXPECT_TRUE(db::isNull(rs->value(QStringLiteral("Fecha"))));
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    // Counted from zero, so Fecha is the fourth of the eight columns checked next.
    EXPECT_EQ(posicion(QStringLiteral("Turnos"), QStringLiteral("Fecha")), 3);
    EXPECT_EQ(base->tableDef(QStringLiteral("Turnos")).fields.size(), 8);
    EXPECT_EQ(campo(QStringLiteral("Turnos"), QStringLiteral("Fecha"))->type, FieldType::Date);

    // Waiters to shifts: keyed, so a pair is stored once.
    const auto ct = base->tableDef(QStringLiteral("Camareros a Turnos"));
    ASSERT_EQ(ct.indexes.size(), 1);
    EXPECT_TRUE(ct.indexes[0].primary);
    sql(QStringLiteral("INSERT INTO [Camareros a Turnos] (Camarero, Turno) VALUES (1, 1)"));
    // The same pair again breaks the primary key, and the error reaches the caller as a VqError.
    EXPECT_THROW(
        base->execute(QStringLiteral("INSERT INTO [Camareros a Turnos] (Camarero, Turno) VALUES (1, 1)")), VqError);

    // Closing history: 23 columns, an index on its number, defaults 0.
    const auto hc = base->tableDef(QStringLiteral("Histórico Cierres Caja"));
    EXPECT_EQ(hc.fields.size(), 23);
    ASSERT_EQ(hc.indexes.size(), 1);
    EXPECT_EQ(hc.indexes[0].fields, QStringList({ "Numero" }));
    // This row and the next agree in till, date and total, and both must be accepted: Numero,
    // which the inserts leave out, tells them apart as 1 and 2.
    sql(QStringLiteral("INSERT INTO [Histórico Cierres Caja] (Caja, Fecha, Total) VALUES (1, ?, 10)"),
        { QDate(2024, 5, 1) });
    sql(QStringLiteral("INSERT INTO [Histórico Cierres Caja] (Caja, Fecha, Total) VALUES (1, ?, 10)"),
        { QDate(2024, 5, 1) });
    rs = base->openRecordset(QStringLiteral("SELECT * FROM [Histórico Cierres Caja] ORDER BY Numero"));
    EXPECT_EQ(db::toLong(rs->value(QStringLiteral("Numero"))), 1);
    // Amounts not given on insert read 0, so sums need no Null handling, while Camarero stays
    // Null.
    EXPECT_EQ(db::toDouble(rs->value(QStringLiteral("Suma Gastos")), -1), 0.0);
    EXPECT_EQ(db::toDouble(rs->value(QStringLiteral("Importe caja")), -1), 0.0);
    EXPECT_TRUE(db::isNull(rs->value(QStringLiteral("Camarero"))));
    rs->moveNext();
    EXPECT_EQ(db::toLong(rs->value(QStringLiteral("Numero"))), 2);

    // invitaciones, new.
    const auto inv = base->tableDef(QStringLiteral("invitaciones"));
    QStringList nombres;
    for (const auto& f : inv.fields)
        nombres << f.name;
    EXPECT_EQ(nombres, QStringList({ "id", "descripcion", "tipo", "cantidad", "visible" }));
    EXPECT_EQ(inv.field(QStringLiteral("cantidad"))->type, FieldType::Double);
    EXPECT_EQ(inv.field(QStringLiteral("visible"))->size, 2);

    // The closing mark: rows present and rows added later read -1.
    sql(QStringLiteral("INSERT INTO Gastos ([Numero Gasto], Importe) VALUES (3, 9)"));
    // Expenses 1 and 2 were there before the step and 3 came after it. All three count, so here,
    // unlike the look columns, fill and column default are the same value.
    EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT COUNT(*) FROM Gastos WHERE Historico = -1"))), 3);
    for (const char* t : { "Recibos de Clientes", "Ingresos", "Cobros de Notas de Venta", "Pagos a Proveedores",
             "Pagos a Representantes", "Pagos a Camareros", "Gastos", "Pagos de Notas de Compra" }) {
        const auto f = campo(QString::fromUtf8(t), QStringLiteral("Historico"));
        // Stops at the first table without the column, naming it, before the field is read.
        ASSERT_TRUE(f) << t;
        EXPECT_EQ(f->type, FieldType::Long) << t;
    }
}

TEST_F(PasosComandosTurnos, ExistingTablesAreLeftAlone)
{
    // Shifts with rows, without Fecha; a closing mark with closing numbers;
    // amounts already there.
    db::TableDef t;
    // The table has a row but neither Fecha nor the first shift. The step may add the column, with
    // Null in the old row, but no 'Turno 1'.
    t.name = QStringLiteral("Turnos");
    t.fields = { db::FieldDef(QStringLiteral("Codigo"), FieldType::Long),
        db::FieldDef(QStringLiteral("Nombre"), FieldType::Text, 50) };
    base->createTable(t);
    sql(QStringLiteral("INSERT INTO Turnos VALUES (7, 'Tarde')"));
    base->addField(QStringLiteral("Gastos"), db::FieldDef(QStringLiteral("Historico"), FieldType::Long));
    // 12 is the number of a closing. Overwriting it with the fill of -1 would lose which closing
    // the expense belongs to.
    sql(QStringLiteral("INSERT INTO Gastos ([Numero Gasto], Historico) VALUES (1, 12)"));
    base->addField(
        QStringLiteral("Datos Empresa"), db::FieldDef(QStringLiteral("Importe minimo Fac Simpl"), FieldType::Long));
    sql(QStringLiteral("INSERT INTO [Datos Empresa] (Codigo, [Importe minimo Fac Simpl]) VALUES (1, 50)"));
    // An older invitations table with a Long quantity and no visible column.
    db::TableDef inv;
    inv.name = QStringLiteral("invitaciones");
    inv.fields = { db::FieldDef(QStringLiteral("id"), FieldType::Long),
        db::FieldDef(QStringLiteral("cantidad"), FieldType::Long) };
    base->createTable(inv);
    // Three rows with a Null in the middle: when the quantity becomes Double, each value must
    // return to its own id, so a value moved up by one row would show.
    sql(QStringLiteral("INSERT INTO invitaciones VALUES (1, 3)"));
    sql(QStringLiteral("INSERT INTO invitaciones (id) VALUES (2)"));
    sql(QStringLiteral("INSERT INTO invitaciones VALUES (3, 7)"));
    // A table named in other letter case does not count.
    db::TableDef sms;
    sms.name = QStringLiteral("sms");
    sms.fields = { db::FieldDef(QStringLiteral("x"), FieldType::Long) };
    base->createTable(sms);
    ejecuta(turnos);

    EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT COUNT(*) FROM Turnos"))), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT Nombre FROM Turnos")).toString(), QStringLiteral("Tarde"));
    EXPECT_TRUE(db::isNull(valor(QStringLiteral("SELECT Fecha FROM Turnos"))));
    EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT Historico FROM Gastos"))), 12);
    EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT [Importe minimo Fac Simpl] FROM [Datos Empresa]"))), 50);
    // The column for simplified invoices decides for both amounts: as it was already there, its 50
    // is kept and the other column is not added.
    EXPECT_FALSE(campo(QStringLiteral("Datos Empresa"), QStringLiteral("Importe minimo Fac")));
    EXPECT_EQ(campo(QStringLiteral("invitaciones"), QStringLiteral("cantidad"))->type, FieldType::Double);
    EXPECT_EQ(campo(QStringLiteral("invitaciones"), QStringLiteral("visible"))->size, 2);
    // An empty QVariant marks the row whose quantity must remain Null and not turn into 0.
    const QVariant esperado[] = { 3.0, QVariant(), 7.0 };
    for (int k = 1; k <= 3; ++k) {
        const QVariant v = valor(QStringLiteral("SELECT cantidad FROM invitaciones WHERE id = ?"), { k });
        // Nullness is compared first, and the number only when there is one, since converting a
        // Null would yield a number and hide the difference.
        EXPECT_EQ(db::isNull(v), db::isNull(esperado[k - 1])) << k;
        if (!db::isNull(v))
            EXPECT_EQ(db::toDouble(v), esperado[k - 1].toDouble()) << k;
    }
    // The other tables of the step are there all the same; "SMS" is not.
    EXPECT_TRUE(base->tableNames().contains(QStringLiteral("Histórico Cierres Caja")));
    // Compared with letter case, because a table called sms was created above and would match
    // otherwise.
    EXPECT_FALSE(base->tableNames().contains(QStringLiteral("SMS"), Qt::CaseSensitive));
}

TEST_F(PasosComandosTurnos, MissingTablesArePassedOver)
{
    for (const char* t :
        { "Camareros", "Familias", "Articulos", "Gastos", "Datos Empresa", "Formatos Impresion Documentos" })
        base->dropTable(QString::fromUtf8(t));
    // Both steps run with error capture off, so they must look whether a table is there before
    // touching it, and not count on a failed statement being swallowed.
    estado().CapturaErrores = false;
    ejecuta(comandos);
    ejecuta(turnos);
    // A missing table is skipped, not created, and its absence does not keep the others, such as
    // Ingresos, from getting their new column.
    EXPECT_FALSE(base->tableExists(QStringLiteral("Gastos")));
    EXPECT_TRUE(campo(QStringLiteral("Ingresos"), QStringLiteral("Historico")));
    EXPECT_TRUE(base->tableExists(QStringLiteral("Comandos TPV")));
}

// The steps must find their own work done and leave it. Running them through ejecuta() tests this
// in the steps themselves, not in the driver's record of them.
TEST_F(PasosComandosTurnos, SecondRunChangesNothing)
{
    sql(QStringLiteral("INSERT INTO Familias (Codigo, Nombre) VALUES (1, 'f')"));
    // This row makes a repeated hashing visible: a new salt would change the stored text even
    // though the PIN is the same.
    sql(QStringLiteral("INSERT INTO Camareros (Codigo, Nombre) VALUES (1, 'Ana')"));
    sql(QStringLiteral("INSERT INTO Gastos ([Numero Gasto], Importe) VALUES (1, 5)"));
    ejecuta(comandos);
    ejecuta(turnos);
    // Taken after one full run, so it holds the filled rows as well as the new tables and columns.
    const QString antes = volcado();
    ejecuta(comandos);
    ejecuta(turnos);
    EXPECT_EQ(volcado(), antes);
}

TEST_F(PasosComandosTurnos, DriverRecordsBothSteps)
{
    // The driver opens the file by its path, so the fixture's own handle is closed first.
    base.reset();
    const QString ruta = env.path(QStringLiteral("01.MDB"));
    const QStringList aplicados = ejecuta_actualizaciones_bd(ruta);
    // Checked with contains(), which leaves room for the driver to apply further steps to the same
    // file.
    EXPECT_TRUE(aplicados.contains(QStringLiteral("comprueba_campos2")));
    EXPECT_TRUE(aplicados.contains(QStringLiteral("comprueba_campos4")));
    // Reopened without the create option: the file has to exist, and what is read is what the
    // driver stored on disk.
    base = db::Database::open(ruta);
    EXPECT_TRUE(comprueba_actualizacion(*base, QStringLiteral("comprueba_campos2"), true));
    EXPECT_TRUE(comprueba_actualizacion(*base, QStringLiteral("comprueba_campos4"), true));
    EXPECT_TRUE(base->tableExists(QStringLiteral("Comandos TPV")));
    EXPECT_TRUE(base->tableExists(QStringLiteral("Turnos")));
    // A second opening applies nothing.
    base.reset();
    // An empty list means that each step applied the first time was also recorded, so none is
    // taken as pending again.
    EXPECT_TRUE(ejecuta_actualizaciones_bd(ruta).isEmpty());
}

TEST_F(PasosComandosTurnos, NewCompanyFileCarriesTheSteps)
{
    base.reset();
    // A second environment with a folder of its own, so the new files do not meet the fixture's
    // 01.MDB. empresa is declared after it and therefore closes before it goes.
    test::TestEnvironment nuevo;
    crea_ficheros_iniciales(nuevo.folder());
    auto empresa = db::Database::open(nuevo.path(kPrimeraEmpresa));
    // A company file made from nothing must already have the steps on record, or its first opening
    // would run them again.
    EXPECT_TRUE(comprueba_actualizacion(*empresa, QStringLiteral("comprueba_campos2"), true));
    EXPECT_TRUE(comprueba_actualizacion(*empresa, QStringLiteral("comprueba_campos4"), true));
    // The standard buttons in their places; later steps change only captions.
    auto rs = empresa->openRecordset(
        QStringLiteral("SELECT Fila, Columna, Comando, Imagen FROM [Comandos TPV] ORDER BY Fila, Columna"),
        db::RecordsetType::Snapshot);
    // The query sorts by row and then column, which is the order of the standard list, so both can
    // be walked side by side.
    for (const ComandoTpv& e : comandos_tpv_estandar()) {
        ASSERT_FALSE(rs->eof()) << e.comando.toStdString();
        EXPECT_EQ(db::toLong(rs->value(0)), e.fila);
        EXPECT_EQ(db::toLong(rs->value(1)), e.columna);
        EXPECT_EQ(rs->value(2).toString(), e.comando);
        EXPECT_EQ(rs->value(3).toString(), e.imagen);
        rs->moveNext();
    }
    // No button beyond the standard ones, even after the later steps.
    EXPECT_TRUE(rs->eof());
    EXPECT_TRUE(empresa->tableNames().contains(QStringLiteral("Histórico Cierres Caja"), Qt::CaseSensitive));
}
