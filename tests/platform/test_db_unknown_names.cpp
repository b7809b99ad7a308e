// A name that matches no field is an error wherever it stands in a query, and
// text in double quotes is text wherever it stands.

#include "platform/db/database.h"
#include "platform/db/dberrors.h"
#include "platform/error.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

using namespace vq::db;
using vq::VqError;

namespace {

// Each test gets its own instance, hence a new database with the same two families and three
// articles, and can change rows freely.
class UnknownNamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = Database::open(env.path(QStringLiteral("01.MDB")), { .create = true });
        db->execute("CREATE TABLE Familias (Codigo LONG CONSTRAINT PK PRIMARY KEY, Nombre TEXT(30))");
        db->execute("CREATE TABLE Articulos (Referencia TEXT(15) CONSTRAINT PK PRIMARY KEY, Descripcion TEXT(40), "
                    "Familia LONG, Precio CURRENCY)");
        db->execute("INSERT INTO Familias VALUES (1, 'Cafés')");
        db->execute("INSERT INTO Familias VALUES (2, 'Refrescos')");
        db->execute("INSERT INTO Articulos VALUES ('CAF', 'Café solo', 1, 1.2)");
        db->execute("INSERT INTO Articulos VALUES ('COR', 'Cortado', 1, 1.3)");
        db->execute("INSERT INTO Articulos VALUES ('AGU', 'Agua', 2, 1)");
    }

    // Every row of a query, its columns joined by '|'.
    QStringList rows(const QString& jet)
    {
        // Reads to the last row, so an error raised while moving through the result reaches the
        // caller just as one raised on opening does. Rows come in the order the query gives them,
        // for example "CAF|Café solo".
        QStringList out;
        auto rs = db->openRecordset(jet, RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            QStringList cols;
            for (int i = 0; i < rs->fieldCount(); ++i)
                cols << rs->value(i).toString();
            out << cols.join('|');
        }
        return out;
    }

    // Declared before the database so that it is destroyed after it: the file is closed before its
    // environment goes away.
    vq::test::TestEnvironment env;
    std::unique_ptr<Database> db;
};

// One statement with a single wrong name in it. The first text only labels the case in a failure
// message.
struct NameCase {
    const char* where;
    const char* jet;
    const char* missing; // what the error must name
};

// Through execute() for action queries and openRecordset() for selections,
// the statement must fail with the unknown-name error, naming the field, and
// change nothing.
TEST_F(UnknownNamesTest, MisspeltFieldFailsInEveryClause)
{
    // Everything else in each statement is valid, so the wrong name is the only possible cause of
    // the error. A qualified name is reported with its qualifier, as in "A.Descripcin". The ORDER
    // BY of a UNION is reported by its position instead of its name. "Nombre" is a real field, but
    // of Familias, so it is unknown in a statement that only uses Articulos.
    const NameCase cases[] = {
        { "select list, bracketed", "SELECT [Descripcin] FROM Articulos", "Descripcin" },
        { "select list, bare", "SELECT Referencia, Descripcin FROM Articulos", "Descripcin" },
        { "select list, in an expression", "SELECT Precio * [Cantidad] AS Importe FROM Articulos", "Cantidad" },
        { "select list, qualified", "SELECT A.[Descripcin] FROM Articulos AS A", "A.Descripcin" },
        { "WHERE", "SELECT Referencia FROM Articulos WHERE [Familla] = 1", "Familla" },
        { "WHERE, LIKE", "SELECT Referencia FROM Articulos WHERE Descripcin LIKE 'C*'", "Descripcin" },
        { "ORDER BY", "SELECT Referencia FROM Articulos ORDER BY [Descripcin]", "Descripcin" },
        { "ORDER BY of a UNION", "SELECT Referencia FROM Articulos UNION SELECT Nombre FROM Familias ORDER BY [Nombr]",
            "término 1 de ORDER BY" },
        { "GROUP BY", "SELECT Count(*) FROM Articulos GROUP BY [Familla]", "Familla" },
        { "HAVING", "SELECT Familia FROM Articulos GROUP BY Familia HAVING Sum([Precios]) > 1", "Precios" },
        { "join condition", "SELECT A.Referencia FROM Articulos AS A INNER JOIN Familias AS F ON A.Familia = F.[Codgo]",
            "F.Codgo" },
        { "join condition, bare", "SELECT Referencia FROM Articulos INNER JOIN Familias ON Familia = Codgo", "Codgo" },
        { "subquery", "SELECT Referencia FROM Articulos WHERE Familia IN (SELECT Codgo FROM Familias)", "Codgo" },
        { "UPDATE, SET target", "UPDATE Articulos SET [Descripcin] = 'x'", "Descripcin" },
        { "UPDATE, SET value", "UPDATE Articulos SET Descripcion = [Nombre]", "Nombre" },
        { "UPDATE, WHERE", "UPDATE Articulos SET Precio = 2 WHERE [NoExiste] = 1", "NoExiste" },
        { "UPDATE over a join, SET value",
            "UPDATE Articulos AS A INNER JOIN Familias AS F ON A.Familia = F.Codigo SET A.Descripcion = F.Nombr",
            "F.Nombr" },
        { "DELETE, WHERE", "DELETE FROM Articulos WHERE [Familla] = 1", "Familla" },
        { "INSERT, column list", "INSERT INTO Articulos (Referencia, [Descripcin]) VALUES ('NEW', 'x')", "Descripcin" },
        { "INSERT, VALUES", "INSERT INTO Articulos (Referencia, Descripcion) VALUES ('NEW', Nombre)", "Nombre" },
        { "INSERT ... SELECT, column list",
            "INSERT INTO Familias (Codigo, [Nombr]) SELECT 9, Descripcion FROM Articulos WHERE Referencia = 'AGU'",
            "Nombr" },
        { "INSERT ... SELECT, select list",
            "INSERT INTO Familias (Codigo, Nombre) SELECT 9, Descripcin FROM Articulos WHERE Referencia = 'AGU'",
            "Descripcin" },
    };
    // Both tables are copied in full, since the cases write to one or the other.
    const QStringList before = rows("SELECT Referencia, Descripcion, Familia, Precio FROM Articulos")
        + rows("SELECT Codigo, Nombre FROM Familias");
    ExecuteOptions quiet;
    quiet.failOnError = false;
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.where);
        const QString jet = QString::fromUtf8(c.jet);
        // Only the start of the text decides, so an INSERT ... SELECT counts as an action query
        // and goes through execute().
        const bool select = jet.startsWith(QLatin1String("SELECT"));
        // Skipping the rows that break a key does not skip a statement that cannot run.
        for (const ExecuteOptions& options : { ExecuteOptions {}, quiet }) {
            try {
                if (select)
                    rows(jet);
                else
                    db->execute(jet, {}, options);
                // Reached only when nothing was thrown. It records the failure without leaving the
                // test, so the remaining cases still run.
                ADD_FAILURE() << "no error from " << c.jet;
            } catch (const VqError& e) {
                // An unknown name is taken for a parameter without a value, as Jet does, hence
                // this number. The number does not tell which name was wrong, so the description
                // is checked as well.
                EXPECT_EQ(e.numero(), dberr::TooFewParameters) << e.descripcion().toStdString();
                EXPECT_TRUE(e.descripcion().contains(QString::fromUtf8(c.missing))) << e.descripcion().toStdString();
            }
            // rows() takes no execute options, so a second round would only repeat the first.
            if (select)
                break;
        }
    }
    // Compared once, after all the cases: any row that a failed UPDATE, DELETE or INSERT had
    // touched, with either set of options, would show here.
    EXPECT_EQ(rows("SELECT Referencia, Descripcion, Familia, Precio FROM Articulos")
            + rows("SELECT Codigo, Nombre FROM Familias"),
        before);
}

// Jet writes text in double quotes as well as in single ones; either way it
// is a value, never a name, in every place a value can stand.
TEST_F(UnknownNamesTest, DoubleQuotedTextIsText)
{
    struct QueryCase {
        const char* where;
        const char* jet;
        QStringList expected;
    };
    // The expected rows tell text from a name. No article is described as "Descripcion", so that
    // query gives nothing; read as the field, it would equal itself and return all three articles.
    // In the grouped case family 1 has two articles and family 2 is dropped by HAVING, which
    // leaves "Familia 1|2". A doubled quote inside the text stands for one, and "cortado" finds
    // "Cortado" because text compares without regard to case.
    const QueryCase queries[] = {
        { "select list", R"(SELECT Referencia & "-" & "Descripcion" FROM Articulos WHERE Referencia = 'CAF')",
            { "CAF-Descripcion" } },
        { "select list, quotes inside", R"(SELECT "O'Neill ""el bueno""" FROM Articulos WHERE Referencia = 'CAF')",
            { R"(O'Neill "el bueno")" } },
        { "WHERE", R"(SELECT Referencia FROM Articulos WHERE Descripcion = "cortado")", { "COR" } },
        { "WHERE, a field's name as text", R"(SELECT Referencia FROM Articulos WHERE Descripcion = "Descripcion")",
            {} },
        { "LIKE pattern", R"(SELECT Referencia FROM Articulos WHERE Descripcion LIKE "C*" ORDER BY Referencia)",
            { "CAF", "COR" } },
        { "IN list", R"(SELECT Referencia FROM Articulos WHERE Referencia IN ("AGU", "COR") ORDER BY Referencia)",
            { "AGU", "COR" } },
        { "join condition",
            R"(SELECT A.Referencia FROM Articulos AS A INNER JOIN Familias AS F ON A.Familia = F.Codigo )"
            R"(AND F.Nombre = "Refrescos")",
            { "AGU" } },
        { "GROUP BY and HAVING",
            R"(SELECT "Familia " & Familia, Count(*) FROM Articulos GROUP BY "Familia " & Familia )"
            R"(HAVING "Familia " & Familia <> "Familia 2")",
            { "Familia 1|2" } },
        { "ORDER BY", R"(SELECT Referencia FROM Articulos WHERE Familia = 1 ORDER BY "x", Referencia)",
            { "CAF", "COR" } },
    };
    for (const QueryCase& c : queries) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(rows(QString::fromUtf8(c.jet)), c.expected);
    }

    // execute() returns the number of rows affected, so each of these three statements must touch
    // exactly one. They build on the fixture rows: TON is added, AGU gets a new description and
    // COR is deleted, which gives the three rows expected at the end.
    EXPECT_EQ(
        db->execute(R"(INSERT INTO Articulos (Referencia, Descripcion, Familia) VALUES ("TON", "Tónica", 2))"), 1);
    EXPECT_EQ(db->execute(R"(UPDATE Articulos SET Descripcion = "Agua sin gas" WHERE Referencia = "AGU")"), 1);
    EXPECT_EQ(db->execute(R"(DELETE FROM Articulos WHERE Descripcion = "Cortado")"), 1);
    EXPECT_EQ(rows("SELECT Referencia, Descripcion FROM Articulos ORDER BY Referencia"),
        QStringList({ "AGU|Agua sin gas", "CAF|Café solo", "TON|Tónica" }));
}

} // namespace

// Table and field names compare as text does: a name written with other
// capitals is the same name, accented capitals included; a missing accent
// still makes another name.
TEST_F(UnknownNamesTest, NamesMatchWhateverTheCaseOfTheirAccentedLetters)
{
    // Created with mixed capitals, so that both the upper-case and the lower-case spellings used
    // below differ from the stored names.
    db->execute("CREATE TABLE [Histórico Cierres Caja] ([Año] LONG, [Código] TEXT(10), [Nº] LONG)");
    db->execute("INSERT INTO [Histórico Cierres Caja] VALUES (2025, 'a', 1)");
    EXPECT_EQ(db->execute("INSERT INTO [HISTÓRICO CIERRES CAJA] ([AÑO], [CÓDIGO], [nº]) VALUES (2024, 'ÁÑO', 2)"), 1);
    // The field is written in two ways within one assignment and both must reach the same column:
    // 2025 becomes 2026. Only the row with code 'a' changes.
    EXPECT_EQ(db->execute("UPDATE [histórico cierres caja] SET [año] = [AÑO] + 1 WHERE [CÓDIGO] = 'a'"), 1);
    // The table now holds 2024 with 'ÁÑO' and 2026 with 'a'. Searching for 'áño' finds the first
    // and returns it as stored. The alias [Índice] of the inner query follows the same rule as a
    // real field. In the last query the quoted "AÑO" equals 'AÑO' as text, which gives 1; read as
    // the field, it would be 2024 and the count 0.
    const std::pair<const char*, QStringList> queries[] = {
        { "SELECT [AÑO] FROM [HISTÓRICO CIERRES CAJA] ORDER BY [AÑO]", { "2024", "2026" } },
        { "SELECT H.[AÑO], H.[CÓDIGO] FROM [HISTÓRICO CIERRES CAJA] AS H WHERE H.[CÓDIGO] = 'áño'", { "2024|ÁÑO" } },
        { "SELECT [ÍNDICE] FROM (SELECT [AÑO] AS [Índice] FROM [Histórico Cierres Caja]) WHERE [índice] > 2025",
            { "2026" } },
        // Text is never a name, whatever it holds.
        { "SELECT Count(*) FROM [Histórico Cierres Caja] WHERE [CÓDIGO] = 'ÁÑO' AND \"AÑO\" = 'AÑO'", { "1" } },
    };
    for (const auto& [jet, expected] : queries)
        EXPECT_EQ(rows(QString::fromUtf8(jet)), expected) << jet;
    // The same matching has to hold through openCursor() as well as through openRecordset(). The
    // sum is 1 + 2 = 3, with the field in lower case behind an alias.
    auto cursor = db->openCursor("SELECT Sum(HCC.[nº]) FROM [HISTÓRICO CIERRES CAJA] AS HCC");
    ASSERT_FALSE(cursor->eof());
    EXPECT_EQ(cursor->number(0), 3);
    // Lets go of the cursor so that no read is open on the table when the DELETE runs.
    cursor.reset();
    EXPECT_EQ(db->execute("DELETE FROM [HISTÓRICO CIERRES CAJA] WHERE [AÑO] = 2024"), 1);

    // Only the accent is missing here, on the table name; the field is right. A table that is not
    // found has its own error number, unlike a field.
    try {
        rows("SELECT [AÑO] FROM [HISTORICO CIERRES CAJA]");
        ADD_FAILURE() << "a name without its accent was found";
    } catch (const VqError& e) {
        EXPECT_EQ(e.numero(), vq::err::TableNotFound);
    }
    // Now the table is right and the field is not: Ñ and N are different letters, so [ANO] is an
    // unknown name and fails like the misspelt fields above.
    try {
        rows("SELECT [ANO] FROM [HISTÓRICO CIERRES CAJA]");
        ADD_FAILURE() << "a name without its accent was found";
    } catch (const VqError& e) {
        EXPECT_EQ(e.numero(), dberr::TooFewParameters);
    }
}
