/*
 * Checks the translation of Jet SQL into SQLite and PostgreSQL text, first as exact strings and
 * then by running the result. The string tests feed tables of query pairs to translateJetSql and
 * also read the side results it returns: attached files, the created table and the insert that
 * skips existing keys. The JetDb fixture then runs one set of cases per engine: tables are built
 * with raw SQL through exec, while Jet queries go through rows or value, which translate, run and
 * flatten the answer to text. Expected answers are therefore mostly shared, with a separate server
 * answer only where a comparison yields 1 on SQLite and -1 on the server.
 */
#include "platform/db/jetsql.h"
#include "platform/db/pgjet.h"
#include "platform/db/server.h"
#include "platform/error.h"

#include "tests/support/rawpg.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

using vq::db::Dialect;
using vq::db::translateJetSql;

namespace {

// A pair of texts in the source file's encoding. Both are read as UTF-8, which matters for names
// such as "Año".
struct TranslationCase {
    const char* jet;
    // The exact text expected back. The PostgreSQL tables reuse this struct, so there the field
    // holds the server's form, not SQLite's.
    const char* sqlite;
};

} // namespace

// The comparison is on whole strings, so blanks, quoting, keyword case and parentheses are part of
// the contract. A change to how the translator spaces or brackets its output breaks many rows here
// even when the SQL still means the same.
TEST(JetSql, TranslatesProgramQueries)
{
    // Date literals become day counts from 30 December 1899, the time being a fraction of a day:
    // #12/15/2023 10:30:00# is 45275 plus 10.5/24, so 45275.4375. TOP n PERCENT rounds up in
    // integer arithmetic: for 11 rows, (11 * 10 + 99) / 100 gives 2. Hex literals are signed by
    // their width, so &HFFFF is the 16-bit -1 and &H8000000F the 32-bit -2147483633, while &HFF
    // stays 255. Division casts its left side to REAL because 7/2 on two integers would give 3 in
    // SQLite.
    const TranslationCase cases[] = {
        { "SELECT * FROM [Agenda] WHERE [Fecha]=#12/15/2023# ORDER BY [Linea]",
            R"(SELECT * FROM "Agenda" WHERE "Fecha" = 45275 ORDER BY "Linea")" },
        { "SELECT TOP 1 M.[Codigo], M.[Nombre], M.[Año] FROM [Datos Empresa] AS M ",
            R"(SELECT "M"."Codigo", "M"."Nombre", "M"."Año" FROM "Datos Empresa" AS "M" LIMIT 1)" },
        { "SELECT TOP 1 M.[Numero], M.[Fecha] FROM [Cabecera Facturas de Venta] AS M  ORDER BY [Fecha] DESC",
            R"(SELECT "M"."Numero", "M"."Fecha" FROM "Cabecera Facturas de Venta" AS "M" ORDER BY "Fecha" DESC LIMIT 1)" },
        { "SELECT Max([Cabecera Tickets de Venta].Numero)+1 AS Numero From [Cabecera Tickets de Venta] WHERE "
          "((([Cabecera Tickets de Venta].Numero) Between 100000 And 199999))",
            R"(SELECT MAX("Cabecera Tickets de Venta"."Numero") + 1 AS "Numero" FROM "Cabecera Tickets de Venta" )"
            R"(WHERE ((("Cabecera Tickets de Venta"."Numero") BETWEEN 100000 AND 199999)))" },
        { "UPDATE [Cabecera Tickets de Venta] SET [Cabecera Tickets de Venta].Aplazado = 0 Where ((([Cabecera "
          "Tickets de Venta].Facturado) = -1) And (([Cabecera Tickets de Venta].Aplazado) = -1))",
            R"(UPDATE "Cabecera Tickets de Venta" SET "Aplazado" = 0 WHERE ((("Cabecera Tickets de Venta"."Facturado") )"
            R"(= -1) AND (("Cabecera Tickets de Venta"."Aplazado") = -1)))" },
        { "UPDATE [Salones] SET [Color Fondo] = -2147483633, [Color Texto] = 0 ",
            R"(UPDATE "Salones" SET "Color Fondo" = -2147483633, "Color Texto" = 0)" },
        { "UPDATE [Cabecera Tickets de Venta] SET [Cabecera Tickets de Venta].flag = '0'",
            R"(UPDATE "Cabecera Tickets de Venta" SET "flag" = '0')" },
        { "DELETE * FROM [Agenda]", R"(DELETE FROM "Agenda")" },
        { "DELETE [Lineas].* FROM [Lineas] WHERE [Numero]=3", R"(DELETE FROM "Lineas" WHERE "Numero" = 3)" },
        { "INSERT INTO actualizaciones ([Numero Actualizacion],Fecha) VALUES ('Paso1','12/15/2023')",
            R"(INSERT INTO "actualizaciones" ("Numero Actualizacion", "Fecha") VALUES ('Paso1', '12/15/2023'))" },
        { "INSERT INTO [Terminales] values( 1, 'Terminal Principal')",
            R"(INSERT INTO "Terminales" VALUES (1, 'Terminal Principal'))" },
        { "Select * From actualizaciones where [Numero Actualizacion] like 'Paso1'",
            R"(SELECT * FROM "actualizaciones" WHERE jet_like("Numero Actualizacion", 'Paso1'))" },
        { "SELECT (Sum(Cantidad)-Sum(CantidadImpresa2)) AS total FROM [Lineas Tickets de Venta]  WHERE ([Lineas "
          "Tickets de Venta].Numero =5 AND [Lineas Tickets de Venta].Articulo Like '*+*')",
            R"(SELECT (SUM("Cantidad") - SUM("CantidadImpresa2")) AS "total" FROM "Lineas Tickets de Venta" WHERE )"
            R"(("Lineas Tickets de Venta"."Numero" = 5 AND jet_like("Lineas Tickets de Venta"."Articulo", '*+*')))" },
        // A join whose condition is a pattern built from the other table.
        { "SELECT L.Numero FROM [Lineas] AS L LEFT JOIN Articulos AS A ON L.Articulo Like '*' & A.Referencia & '*'",
            R"(SELECT "L"."Numero" FROM "Lineas" AS "L" LEFT JOIN "Articulos" AS "A" ON )"
            R"(jet_like("L"."Articulo", jet_cat('*', "A"."Referencia", '*')))" },
        { "SELECT DISTINCT M.[Articulo] FROM (([Lineas Tickets de Venta] AS M LEFT JOIN [Cabecera Tickets de Venta] "
          "AS C ON M.[Numero] = C.[Numero]) LEFT JOIN [Articulos] AS A ON M.[Articulo] = A.[Referencia]) LEFT JOIN "
          "[Familias] as F ON A.[Familia] = F.[Codigo] WHERE F.[Codigo]=3 AND C.[Facturado]=No ORDER BY M.[Articulo]",
            R"(SELECT DISTINCT "M"."Articulo" FROM "Lineas Tickets de Venta" AS "M" LEFT JOIN "Cabecera Tickets de )"
            R"(Venta" AS "C" ON "M"."Numero" = "C"."Numero" LEFT JOIN "Articulos" AS "A" ON "M"."Articulo" = )"
            R"("A"."Referencia" LEFT JOIN "Familias" AS "F" ON "A"."Familia" = "F"."Codigo" WHERE "F"."Codigo" = 3 )"
            R"(AND "C"."Facturado" = 0 ORDER BY "M"."Articulo")" },
        { "SELECT DISTINCT Camareros.* FROM Camareros INNER JOIN [Camareros a Turnos] ON Camareros.Codigo = "
          "[Camareros a Turnos].Camarero WHERE [No Mostrar en Tickets]=0 AND [Camareros a Turnos].Turno=4",
            R"(SELECT DISTINCT "Camareros".* FROM "Camareros" INNER JOIN "Camareros a Turnos" ON "Camareros"."Codigo" )"
            R"(= "Camareros a Turnos"."Camarero" WHERE "No Mostrar en Tickets" = 0 AND "Camareros a Turnos"."Turno" = 4)" },
        { "SELECT * FROM A LEFT JOIN (B INNER JOIN C ON B.k = C.k) ON A.k = B.k",
            R"(SELECT * FROM "A" LEFT JOIN ("B" INNER JOIN "C" ON "B"."k" = "C"."k") ON "A"."k" = "B"."k")" },
        { "SELECT * FROM A RIGHT OUTER JOIN B ON A.x = B.x",
            R"(SELECT * FROM "A" RIGHT JOIN "B" ON "A"."x" = "B"."x")" },
        { "SELECT * INTO [Copia Articulos] FROM [Articulos] WHERE [Familia]=2",
            R"(CREATE TABLE "Copia Articulos" AS SELECT * FROM "Articulos" WHERE "Familia" = 2)" },
        { "UPDATE [Lineas Tickets de Venta] INNER JOIN Articulos ON [Lineas Tickets de Venta].Articulo = "
          "Articulos.Referencia SET [Lineas Tickets de Venta].Coste = Articulos.Coste WHERE [Lineas Tickets de "
          "Venta].Numero = 5",
            R"(UPDATE "Lineas Tickets de Venta" SET "Coste" = "Articulos"."Coste" FROM "Articulos" WHERE )"
            R"(("Lineas Tickets de Venta"."Articulo" = "Articulos"."Referencia") AND ("Lineas Tickets de )"
            R"(Venta"."Numero" = 5))" },
        { "DELETE L.* FROM [Lineas] AS L INNER JOIN [Cabecera] AS C ON L.Numero = C.Numero WHERE C.Historico = 3",
            R"(DELETE FROM "Lineas" WHERE rowid IN (SELECT "L".rowid FROM "Lineas" AS "L" INNER JOIN "Cabecera" AS )"
            R"("C" ON "L"."Numero" = "C"."Numero" WHERE "C"."Historico" = 3))" },
        { "SELECT [Referencia] FROM Articulos WHERE Familia=12 UNION SELECT A.[Referencia] FROM [Articulos por "
          "Tallas] AS A ORDER BY 1",
            R"(SELECT "Referencia" FROM "Articulos" WHERE "Familia" = 12 UNION SELECT "A"."Referencia" FROM )"
            R"("Articulos por Tallas" AS "A" ORDER BY 1)" },
        { "SELECT TOP 2 x FROM T UNION ALL SELECT y FROM U",
            R"(SELECT * FROM (SELECT "x" FROM "T" LIMIT 2) UNION ALL SELECT "y" FROM "U")" },
        { "SELECT TOP 10 PERCENT * FROM T ORDER BY x",
            R"(SELECT * FROM "T" ORDER BY "x" LIMIT (SELECT (COUNT(*) * 10 + 99) / 100 FROM (SELECT * FROM "T")))" },
        { "SELECT * FROM [Formas de Pago] WHERE [Mostrar en TPV]=True AND [Nombre]<>\"O'Hara \"\"B\"\"\"",
            R"(SELECT * FROM "Formas de Pago" WHERE "Mostrar en TPV" = -1 AND "Nombre" <> 'O''Hara "B"')" },
        { "SELECT * FROM T WHERE F >= #12/15/2023 10:30:00# AND G < #2023-12-15# AND H = #1/2/24 6:00 PM#",
            R"(SELECT * FROM "T" WHERE "F" >= 45275.4375 AND "G" < 45275 AND "H" = 45293.75)" },
        { "SELECT IIf(IsNull([Notas]),'-',Left$([Notas],3)) & ' ' & Format([Fecha],'dd-mm-yyyy') AS T FROM X",
            R"(SELECT jet_cat(CASE WHEN -(("Notas") IS NULL) THEN '-' ELSE jet_left("Notas", 3) END, ' ', )"
            R"(jet_format("Fecha", 'dd-mm-yyyy')) AS "T" FROM "X")" },
        { "SELECT Nz(Sum([Importe]),0) AS Total, nz(x) FROM Gastos",
            R"(SELECT IFNULL(SUM("Importe"), 0) AS "Total", IFNULL("x", '') FROM "Gastos")" },
        { "SELECT 7 \\ 2, 7 Mod 3, 2^3, 7/2, -2^2, a - -1, 1-(b/100), (a+b)*c FROM T",
            R"(SELECT jet_idiv(7, 2), jet_mod(7, 3), jet_pow(2, 3), CAST(7 AS REAL) / 2, -jet_pow(2, 2), "a" - -1, )"
            R"(1 - (CAST("b" AS REAL) / 100), (jet_add("a", "b")) * "c" FROM "T")" },
        { "SELECT * FROM T WHERE a Is Null OR b Is Not Null AND c NOT IN (1,2) AND d Not Like 'a?c' AND NOT e",
            R"(SELECT * FROM "T" WHERE "a" IS NULL OR "b" IS NOT NULL AND "c" NOT IN (1, 2) AND NOT )"
            R"(jet_like("d", 'a?c') AND NOT "e")" },
        { "SELECT * FROM [Articulos] WHERE [Referencia]=? AND [Familia]=:fam AND [Descripcion] Like '?a*'",
            R"(SELECT * FROM "Articulos" WHERE "Referencia" = ? AND "Familia" = :fam AND jet_like("Descripcion", '?a*'))" },
        { "SELECT * FROM A WHERE Codigo IN (SELECT TOP 1 Codigo FROM B ORDER BY Codigo DESC) AND EXISTS (SELECT * "
          "FROM C WHERE C.k = A.k)",
            R"(SELECT * FROM "A" WHERE "Codigo" IN (SELECT "Codigo" FROM "B" ORDER BY "Codigo" DESC LIMIT 1) AND )"
            R"(EXISTS (SELECT * FROM "C" WHERE "C"."k" = "A"."k"))" },
        { "SELECT Familia, Count(*) AS N, First(Descripcion) AS D, LAST(x) FROM Articulos GROUP BY Familia HAVING "
          "Count(*)>1 ORDER BY Familia",
            R"(SELECT "Familia", COUNT(*) AS "N", jet_first("Descripcion") AS "D", jet_last("x") FROM "Articulos" )"
            R"(GROUP BY "Familia" HAVING COUNT(*) > 1 ORDER BY "Familia")" },
        { "SELECT DISTINCTROW [Codigo] FROM Clientes;", R"(SELECT "Codigo" FROM "Clientes")" },
        { "SELECT * FROM T WHERE Color = &HFF OR Color = &HFFFF OR Color = &H8000000F",
            R"(SELECT * FROM "T" WHERE "Color" = 255 OR "Color" = -1 OR "Color" = -2147483633)" },
        { " SELECT * From Turnos WHERE Terminal =0 or Turnos.Terminal = 2",
            R"(SELECT * FROM "Turnos" WHERE "Terminal" = 0 OR "Turnos"."Terminal" = 2)" },
        { "SELECT * FROM [Recibos de Clientes] WHERE([Caja]=1) AND [Estado]='Pagado'",
            R"(SELECT * FROM "Recibos de Clientes" WHERE ("Caja" = 1) AND "Estado" = 'Pagado')" },
        { "SELECT [Nombre \"corto\"] FROM T", R"(SELECT "Nombre ""corto""" FROM "T")" },
        // "+" joins texts in Jet: decided on the values unless one side is surely a number.
        { "SELECT [Nombre] + ' ' + [Apellidos], Max(Numero)+1, [Fecha] + 1, Len(x) + Len(y) FROM T",
            R"(SELECT jet_add(jet_add("Nombre", ' '), "Apellidos"), MAX("Numero") + 1, "Fecha" + 1, )"
            R"(jet_len("x") + jet_len("y") FROM "T")" },
        { "SELECT Round(Sum([Lineas Tickets de Venta].Cantidad*[Lineas Tickets de Venta].Precio),2) AS TOTAL FROM "
          "[Lineas Tickets de Venta]",
            R"(SELECT jet_round(SUM("Lineas Tickets de Venta"."Cantidad" * "Lineas Tickets de Venta"."Precio"), 2) )"
            R"(AS "TOTAL" FROM "Lineas Tickets de Venta")" },
    };
    // SCOPED_TRACE adds the Jet text to a failure message, which otherwise would not tell which
    // row of the table failed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.jet);
        vq::db::TranslatedSql t = translateJetSql(QString::fromUtf8(c.jet));
        EXPECT_EQ(t.sql.toStdString(), std::string(c.sqlite));
        // None of these queries names another file, so an entry here would mean that an ordinary
        // word, such as the IN of a condition, was taken for a file clause.
        EXPECT_TRUE(t.attachedFiles.isEmpty());
    }
    // SELECT INTO turns into CREATE TABLE, and the name of the new table is also handed back on
    // its own, without brackets or quotes.
    EXPECT_EQ(translateJetSql("SELECT * INTO [Copia Articulos] FROM [Articulos]").createdTable, "Copia Articulos");
}

// On SQLite a query may only name the schema extN, and the caller has to attach the file under
// that name before running it. The list attachedFiles carries that link: its first entry is ext1,
// its second ext2.
TEST(JetSql, OtherFilesBecomeAttachedSchemas)
{
    // The company clause is " IN ", a bare file name and a blank, after the table or its alias.
    auto t = translateJetSql("SELECT M.[Numero], M.[Fecha] FROM [Cabecera Facturas de Venta] AS M  IN 02.MDB  WHERE "
                             "M.[Fecha] BETWEEN #1/1/2024# AND #1/31/2024#");
    // The clause follows the alias, yet the schema has to go in front of the table name. The
    // limits are read month first: 1/1/2024 is day 45292, and 1/31/2024 is thirty days later,
    // 45322.
    EXPECT_EQ(t.sql,
        R"(SELECT "M"."Numero", "M"."Fecha" FROM ext1."Cabecera Facturas de Venta" AS "M" WHERE )"
        R"("M"."Fecha" BETWEEN 45292 AND 45322)");
    // The file comes back as the query wrote it, without a directory, so finding it on disk is
    // left to the caller.
    EXPECT_EQ(t.attachedFiles, QStringList { "02.MDB" });

    // A quoted name may be a full path. Its backslashes must come through untouched, as they are
    // not escapes in Jet text.
    t = translateJetSql(R"(SELECT * FROM [Articulos] IN 'C:\x\02.MDB')");
    EXPECT_EQ(t.sql, R"(SELECT * FROM ext1."Articulos")");
    EXPECT_EQ(t.attachedFiles, QStringList { R"(C:\x\02.MDB)" });

    // Here the clause follows the table directly, with no alias between. The bare name has to end
    // at the blank, or WHERE would be swallowed into the file name.
    t = translateJetSql("SELECT * FROM [Lineas Tickets de Venta] IN 03.MDB  WHERE [Numero]=4");
    EXPECT_EQ(t.sql, R"(SELECT * FROM ext1."Lineas Tickets de Venta" WHERE "Numero" = 4)");

    // One file named twice is attached once; a second file gets ext2.
    t = translateJetSql("INSERT INTO [T] IN 'b.mdb' SELECT * FROM [T] IN 'a.mdb' WHERE x IN (SELECT x FROM [U] IN "
                        "'B.MDB')");
    // Numbers go by first appearance in the text, so the INSERT target b.mdb is ext1 and a.mdb is
    // ext2. 'B.MDB' in the subquery differs only in case and reuses ext1; a third attachment would
    // open the same file twice.
    EXPECT_EQ(t.sql, R"(INSERT INTO ext1."T" SELECT * FROM ext2."T" WHERE "x" IN (SELECT "x" FROM ext1."U"))");
    // The first spelling met is the one kept, so the list holds "b.mdb" and not "B.MDB".
    EXPECT_EQ(t.attachedFiles, (QStringList { "b.mdb", "a.mdb" }));
}

// The same program queries written for the server: booleans where a
// condition stands and -1/0 where a value stands, COALESCE, double precision,
// "&" over Jet's texts of its operands, names for subqueries in FROM, the
// hidden row identity column, other files as schemas.
TEST(JetSql, TranslatesProgramQueriesForPostgres)
{
    // PostgreSQL sorts Null as the largest value and Jet as the smallest, hence NULLS FIRST on
    // ascending keys and NULLS LAST on descending ones. A condition used as a value is cast to
    // integer, giving 1 or 0, and negated to reach Jet's -1 or 0. In the other direction a bare
    // column used as a condition gets "<> 0", because the server accepts only booleans there. A
    // subquery in FROM that has no alias is given "__vq_q1", the names being numbered within a
    // statement.
    const TranslationCase cases[] = {
        { "SELECT TOP 1 M.[Numero], M.[Fecha] FROM [Cabecera Facturas de Venta] AS M  ORDER BY [Fecha] DESC",
            R"(SELECT "M"."Numero", "M"."Fecha" FROM "Cabecera Facturas de Venta" AS "M" ORDER BY "Fecha" DESC NULLS LAST LIMIT 1)" },
        { "SELECT * FROM [Formas de Pago] WHERE [Mostrar en TPV]=True AND [Nombre]<>\"O'Hara\"",
            R"(SELECT * FROM "Formas de Pago" WHERE "Mostrar en TPV" = -1 AND "Nombre" <> 'O''Hara')" },
        { "SELECT * FROM T WHERE a Is Null OR b Is Not Null AND c NOT IN (1,2) AND d Not Like 'a?c' AND NOT e",
            R"(SELECT * FROM "T" WHERE "a" IS NULL OR "b" IS NOT NULL AND "c" NOT IN (1, 2) AND NOT )"
            R"(jet_like("d", 'a?c') AND NOT ("e" <> 0))" },
        // Yes/No columns and expressions where a condition stands; conditions where a value stands.
        { "SELECT a = b, a Like 'x*', IsNull(a), Not a, (a > 1) + 1 FROM T WHERE Activo AND (x = 1 OR Baja) "
          "HAVING Count(*)",
            R"(SELECT -CAST("a" = "b" AS integer), -CAST(jet_like("a", 'x*') AS integer), -CAST(("a") IS NULL AS )"
            R"(integer), -CAST(NOT ("a" <> 0) AS integer), -CAST(("a" > 1) AS integer) + 1 FROM "T" WHERE )"
            R"(("Activo" <> 0) AND ("x" = 1 OR ("Baja" <> 0)) HAVING (COUNT(*) <> 0))" },
        { "UPDATE T SET a = (b = 1), c = Not d WHERE e",
            R"(UPDATE "T" SET "a" = -CAST(("b" = 1) AS integer), "c" = -CAST(NOT ("d" <> 0) AS integer) )"
            R"(WHERE ("e" <> 0))" },
        { "SELECT IIf(IsNull([Notas]),'-',Left$([Notas],3)) & ' ' & Format([Fecha],'dd-mm-yyyy') AS T, "
          "IIf([Baja], 1, 2) FROM X",
            R"(SELECT jet_cat(jet_txt(CASE WHEN ("Notas") IS NULL THEN '-' ELSE jet_left("Notas", 3) END), )"
            R"(jet_txt(' '), jet_txt(jet_format("Fecha", 'dd-mm-yyyy'))) AS "T", CASE WHEN ("Baja" <> 0) THEN 1 )"
            R"(ELSE 2 END FROM "X")" },
        { "SELECT Nz(Sum([Importe]),0) AS Total, nz(x) FROM Gastos",
            R"(SELECT COALESCE(SUM("Importe"), 0) AS "Total", COALESCE("x", '') FROM "Gastos")" },
        { "SELECT 7 \\ 2, 7 Mod 3, 2^3, 7/2, -2^2, a - -1, 1-(b/100), (a+b)*c FROM T",
            R"(SELECT jet_idiv(7, 2), jet_mod(7, 3), jet_pow(2, 3), CAST(7 AS double precision) / 2, )"
            R"(-jet_pow(2, 2), "a" - -1, 1 - (CAST("b" AS double precision) / 100), (jet_add("a", "b")) * "c" )"
            R"(FROM "T")" },
        { "SELECT TOP 2 x FROM T UNION ALL SELECT y FROM U",
            R"(SELECT * FROM (SELECT "x" FROM "T" LIMIT 2) AS "__vq_q1" UNION ALL SELECT "y" FROM "U")" },
        { "SELECT TOP 10 PERCENT * FROM T ORDER BY x",
            R"(SELECT * FROM "T" ORDER BY "x" NULLS FIRST LIMIT (SELECT (COUNT(*) * 10 + 99) / 100 FROM (SELECT * FROM "T") )"
            R"(AS "__vq_q1"))" },
        { "SELECT * FROM (SELECT a FROM T) WHERE a > 1",
            R"(SELECT * FROM (SELECT "a" FROM "T") AS "__vq_q1" WHERE "a" > 1)" },
        { "DELETE L.* FROM [Lineas] AS L INNER JOIN [Cabecera] AS C ON L.Numero = C.Numero WHERE C.Historico = 3",
            R"(DELETE FROM "Lineas" WHERE "__vq_rowid" IN (SELECT "L"."__vq_rowid" FROM "Lineas" AS "L" INNER )"
            R"(JOIN "Cabecera" AS "C" ON "L"."Numero" = "C"."Numero" WHERE "C"."Historico" = 3))" },
        { "UPDATE [Lineas Tickets de Venta] INNER JOIN Articulos ON [Lineas Tickets de Venta].Articulo = "
          "Articulos.Referencia SET [Lineas Tickets de Venta].Coste = Articulos.Coste WHERE [Lineas Tickets de "
          "Venta].Numero = 5",
            R"(UPDATE "Lineas Tickets de Venta" SET "Coste" = "Articulos"."Coste" FROM "Articulos" WHERE )"
            R"(("Lineas Tickets de Venta"."Articulo" = "Articulos"."Referencia") AND ("Lineas Tickets de )"
            R"(Venta"."Numero" = 5))" },
        { "SELECT * FROM [Articulos] WHERE [Referencia]=? AND [Familia]=:fam AND [Descripcion] Like '?a*'",
            R"(SELECT * FROM "Articulos" WHERE "Referencia" = ? AND "Familia" = :fam AND jet_like("Descripcion", )"
            R"('?a*'))" },
        { "SELECT M.[Numero] FROM [Cabecera Facturas de Venta] AS M  IN 02.MDB  WHERE M.[Fecha] > #1/1/2024#",
            R"(SELECT "M"."Numero" FROM "empresa02"."Cabecera Facturas de Venta" AS "M" WHERE "M"."Fecha" > 45292)" },
        { "SELECT * INTO [Copia Articulos] FROM [Articulos] WHERE [Familia]=2",
            R"(CREATE TABLE "Copia Articulos" AS SELECT * FROM "Articulos" WHERE "Familia" = 2)" },
        // Parameters between numbers are typed where the server could not tell.
        { "UPDATE [Articulos] SET [Stock]=Nz([Stock],0)+?, [Coste]=(Nz([Stock],0)*[Coste]+?*?)/(Nz([Stock],0)-?), "
          "[Notas]=Nz([Notas])+?",
            R"(UPDATE "Articulos" SET "Stock" = COALESCE("Stock", 0) + ?, "Coste" = CAST((COALESCE("Stock", 0) * )"
            R"("Coste" + CAST(? AS double precision) * CAST(? AS double precision)) AS double precision) / )"
            R"((COALESCE("Stock", 0) - CAST(? AS double precision)), "Notas" = jet_add(COALESCE("Notas", ''), ?))" },
    };
    // Unlike the SQLite loop, this one does not ask for an empty attachedFiles, since one of the
    // cases reads from 02.MDB.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.jet);
        EXPECT_EQ(translateJetSql(QString::fromUtf8(c.jet), Dialect::Postgres).sql.toStdString(),
            std::string(c.sqlite));
    }

    // One text, two dialects: each has its own translation.
    EXPECT_EQ(translateJetSql("SELECT Nz(a) FROM T").sql, R"(SELECT IFNULL("a", '') FROM "T")");
    // The same text is asked for right after the default dialect. If a translation were remembered
    // by its text alone, this call would get the IFNULL form back.
    EXPECT_EQ(translateJetSql("SELECT Nz(a) FROM T", Dialect::Postgres).sql, R"(SELECT COALESCE("a", '') FROM "T")");

    // insertSkippingKeys is a second form of the INSERT, next to sql. With ON CONFLICT DO NOTHING
    // the server passes over a row whose key already exists instead of failing the whole
    // statement.
    auto t = translateJetSql("INSERT INTO [T] VALUES (1, 'a')", Dialect::Postgres);
    EXPECT_EQ(t.insertSkippingKeys, R"(INSERT INTO "T" VALUES (1, 'a') ON CONFLICT DO NOTHING)");
    t = translateJetSql("INSERT INTO [T] SELECT * FROM [T] IN '02.MDB' WHERE x = 1", Dialect::Postgres);
    // For INSERT ... SELECT the clause has to come after the whole SELECT, including its WHERE, as
    // it belongs to the INSERT.
    EXPECT_EQ(t.insertSkippingKeys, R"(INSERT INTO "T" SELECT * FROM "empresa02"."T" WHERE "x" = 1 ON CONFLICT DO NOTHING)");
    // The SQL already names the schema empresa02, so no extN appears, but the file is still
    // reported as the query wrote it.
    EXPECT_EQ(t.attachedFiles, QStringList { "02.MDB" });
}

// With the table definitions at hand, "*" becomes the field list wherever the
// hidden row identity column of the server would count, and an INSERT
// without fields names them.
TEST(JetSql, PostgresExpandsStarsWhereWholeRowsCount)
{
    // Records the questions put to the resolver as "schema.table". A table of the current company
    // has an empty schema, so its entry starts with the dot.
    QStringList asked;
    // Stands in for the server's catalogue and returns a table's fields in order. An empty list
    // means the table is unknown, and then the translator leaves the star alone. The lambda holds
    // asked by reference, so clearing the list between checks also clears what the resolver writes
    // to.
    const vq::db::ColumnResolver resolver = [&asked](const QString& schema, const QString& table) -> QStringList {
        asked << schema + "." + table;
        if (table.compare("Articulos", Qt::CaseInsensitive) == 0)
            return { "Referencia", "Familia" };
        if (table == "T")
            return { "a", "b" };
        return {};
    };
    // The first two rows keep their star because a plain SELECT compares no rows. DISTINCT and
    // UNION do compare them, and a row identity inside the star would make equal rows differ.
    // SELECT INTO would copy that column into the new table, and INSERT ... SELECT * would deliver
    // one value too many. An IN subquery over T is expanded to its listed fields as well. The
    // expanded fields carry the alias when there is one ("A") and the table name otherwise
    // ("Articulos").
    const TranslationCase cases[] = {
        { "SELECT * FROM Articulos", R"(SELECT * FROM "Articulos")" },
        { "SELECT A.*, U.* FROM Articulos AS A, U", R"(SELECT "A".*, "U".* FROM "Articulos" AS "A", "U")" },
        { "SELECT DISTINCT * FROM Articulos",
            R"(SELECT DISTINCT "Articulos"."Referencia", "Articulos"."Familia" FROM "Articulos")" },
        { "SELECT * FROM T UNION SELECT A.* FROM Articulos AS A",
            R"(SELECT "T"."a", "T"."b" FROM "T" UNION SELECT "A"."Referencia", "A"."Familia" FROM "Articulos" AS "A")" },
        { "SELECT * INTO [Copia] FROM [Articulos] WHERE [Familia]=2",
            R"(CREATE TABLE "Copia" AS SELECT "Articulos"."Referencia", "Articulos"."Familia" FROM "Articulos" WHERE )"
            R"("Familia" = 2)" },
        { "INSERT INTO T SELECT * FROM T IN '02.MDB'",
            R"(INSERT INTO "T" ("a", "b") SELECT "T"."a", "T"."b" FROM "empresa02"."T")" },
        { "INSERT INTO T VALUES (1, 2)", R"(INSERT INTO "T" ("a", "b") VALUES (1, 2))" },
        { "INSERT INTO T (b) VALUES (2)", R"(INSERT INTO "T" ("b") VALUES (2))" },
        // Unknown tables keep their star.
        { "SELECT DISTINCT * FROM Nada", R"(SELECT DISTINCT "Nada".* FROM "Nada")" },
        { "SELECT * FROM A WHERE k IN (SELECT * FROM T) AND EXISTS (SELECT * FROM (SELECT a FROM T) AS q)",
            R"(SELECT * FROM "A" WHERE "k" IN (SELECT "T"."a", "T"."b" FROM "T") AND EXISTS (SELECT "q".* FROM )"
            R"((SELECT "a" FROM "T") AS "q"))" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.jet);
        // The resolver is passed by address as an optional argument; the earlier PostgreSQL cases
        // run without one.
        EXPECT_EQ(translateJetSql(QString::fromUtf8(c.jet), Dialect::Postgres, &resolver).sql.toStdString(),
            std::string(c.sqlite));
    }
    // A table taken from another file is looked up in that file's schema. Its fields may differ
    // from those of the table with the same name in the current company.
    EXPECT_TRUE(asked.contains("empresa02.T"));
    // The answer depends on the definitions of the moment: it is asked again
    // each time, and SQLite never asks.
    asked.clear();
    // The result is dropped on purpose, as only the question to the resolver counts. This
    // statement was already translated in the loop above, so an answer remembered from there would
    // leave asked empty.
    translateJetSql("SELECT DISTINCT * FROM Articulos", Dialect::Postgres, &resolver);
    // The comparison is with the full list: exactly one question, and none about other tables.
    EXPECT_EQ(asked, QStringList { ".Articulos" });
    asked.clear();
    // SQLite does not include its rowid in "*", so DISTINCT over the star already compares only
    // the declared fields and nothing has to be expanded.
    EXPECT_EQ(translateJetSql("SELECT DISTINCT * FROM Articulos").sql, R"(SELECT DISTINCT * FROM "Articulos")");
    EXPECT_TRUE(asked.isEmpty());
}

// Refusal is an exception, never an empty or partial translation. A caller can thus tell a query
// that was not understood from one that merely finds no rows.
TEST(JetSql, RefusesWhatItCannotTranslate)
{
    // The two UPDATE cases are valid Jet. With LEFT JOIN, rows of A without a partner would be
    // updated too, but UPDATE ... FROM puts the join condition in WHERE and would drop them. In
    // the other, Jet's first "?" belongs to the join and its second to SET, while the translated
    // text puts SET first; values bound by position would then go to each other's place. The empty
    // string is refused like any other text that is no statement.
    const char* bad[] = {
        "SELECT Foo([x]) FROM T", // unknown function
        "SELECT [Codigo FROM T", // unbalanced bracket
        "SELECT Codigo] FROM T",
        "SELECT * FROM T WHERE a = 'abc", // unbalanced quote
        "SELECT * FROM T WHERE F = #13/45/2023#", // impossible date
        "SELECT * FROM T WHERE F = #12/15/2023", // no closing #
        "TRANSFORM Sum(x) SELECT a FROM T GROUP BY a PIVOT b",
        "PARAMETERS p Long; SELECT * FROM T WHERE x = p",
        "SELECT * FROM T WHERE",
        "SELECT * FROM T WHERE (a = 1",
        "SELECT Left(x) FROM T", // wrong argument count
        "SELECT * FROM T ORDER BY x junk y",
        "UPDATE A LEFT JOIN B ON A.k = B.k SET A.x = B.y",
        "UPDATE A INNER JOIN B ON A.k = B.k AND B.t = ? SET A.x = ?", // the markers would change places
        "SELECT a XOR b FROM T",
        "",
    };
    for (const char* sql : bad) {
        SCOPED_TRACE(sql);
        try {
            // Reaching the next line means that no exception came, so the failure is recorded
            // there, inside the try block.
            translateJetSql(QString::fromUtf8(sql));
            ADD_FAILURE() << "translated";
        } catch (const vq::VqError& e) {
            // The number is checked along with the type, because VqError can carry other numbers
            // as well. An exception of another type is not caught here and gtest reports it as a
            // failure.
            EXPECT_EQ(e.numero(), vq::err::UnknownSql);
            EXPECT_FALSE(e.descripcion().isEmpty());
        }
    }
    // The message has to name the unknown function, so that a refused query can be traced to its
    // cause. That this text is refused at all is already checked by the first entry of the table
    // above.
    try {
        translateJetSql("SELECT Foo([x]) FROM T");
    } catch (const vq::VqError& e) {
        EXPECT_TRUE(e.descripcion().contains("Foo")) << e.descripcion().toStdString();
    }
}

// ---------------------------------------------------------------------------
// Running translated SQL on both engines: SQLite with the Jet functions
// registered, and a PostgreSQL schema with the vqjet library (when the test
// server of VQ_TEST_PG is there). One table of cases, the same answers.

class JetDb : public ::testing::TestWithParam<Dialect> {
protected:
    // Builds a fresh database or schema for one test, so that no test sees rows left by another.
    // The engine's functions and text collation must exist before the first table is made, because
    // the column definitions name the collation.
    void SetUp() override
    {
        if (pg()) {
            server = std::make_unique<vq::test::RawPgSchema>();
            // With no test server configured the test is skipped, but a server that is configured
            // and does not answer is a failure. Otherwise a broken setup would pass unnoticed as a
            // skip.
            if (!server->configured())
                GTEST_SKIP() << server->error().toStdString();
            ASSERT_TRUE(server->ready()) << server->error().toStdString();
        } else {
            // The ":memory:" database belongs to this connection alone and disappears when it is
            // closed.
            ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
            // As on the layer's connections: a double-quoted name is never text.
            sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
            // DQS_DML and DQS_DDL are separate switches, one for queries and one for table
            // definitions. With either left on, SQLite could read a misspelt quoted name as a text
            // constant, and a wrong translation would still run.
            sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
            // Has to come before the CREATE TABLE below: SQLite refuses a column whose collation
            // JETTEXT is not registered on the connection.
            vq::db::registerJetFunctions(db);
        }
        // Passed through exec in SQLite's form, which native rewrites for the server.
        exec(R"(CREATE TABLE "Articulos" ("Referencia" TEXT COLLATE JETTEXT PRIMARY KEY, "Descripcion" TEXT COLLATE )"
             R"(JETTEXT, "Familia" INTEGER, "Precio" REAL, "Alta" REAL, "Notas" TEXT COLLATE JETTEXT))");
        // The order of insertion matters, as First and Last are checked against it. The codes mix
        // case and include Ñ for the collation tests, and only 'cor' has a note, so that Nulls are
        // met too. No field list is given: on the server the hidden column stands last and fills
        // itself, so six values are enough.
        exec(R"(INSERT INTO "Articulos" VALUES ('CAF', 'Café solo', 1, 1.2, 45275.5, NULL), ('cor', 'Cortado', 1, )"
             R"(1.3, 45276, 'x'), ('ÑOQ', 'Ñoquis', 2, 8.5, 45277, NULL), ('AGU', 'agua', 2, 1, 45278, NULL))");
    }
    void TearDown() override
    {
        // gtest calls TearDown even when SetUp skipped or failed, and on the server db is never
        // opened, hence the test for null. The server side is released by its unique_ptr.
        if (db)
            sqlite3_close(db);
    }

    bool pg() const { return GetParam() == Dialect::Postgres; }

    // The engine's own form of the fixture's table definitions: on the server
    // the text collation of vqjet, doubles, and the hidden row identity column
    // every table of the layer has there.
    QString native(QString raw) const
    {
        // SQLite takes the text as it stands, since the fixture's raw SQL is written in its form.
        if (!pg())
            return raw;
        // Plain text replacement over the whole statement, so a text value containing " REAL" or
        // "COLLATE JETTEXT" would be changed too. The collation name is quoted because PostgreSQL
        // folds unquoted names to lower case.
        raw.replace("COLLATE JETTEXT", R"(COLLATE vqjet."JETTEXT")");
        raw.replace(" REAL", " double precision");
        // chop(1) takes off the closing parenthesis so that one more column can be added. The
        // statement must therefore start with CREATE TABLE and end in ")", without a semicolon or
        // a trailing blank: ("t" TEXT) becomes ("t" TEXT, __vq_rowid ... UNIQUE).
        if (raw.startsWith("CREATE TABLE")) {
            raw.chop(1);
            raw += ", __vq_rowid bigint GENERATED BY DEFAULT AS IDENTITY UNIQUE)";
        }
        return raw;
    }

    // Runs raw SQL, not Jet, and reports whether it succeeded without failing the test, for
    // statements that are expected to be refused. The error text is written only on failure and
    // only if the caller asked for it.
    bool tryExec(const QString& raw, QString* error = nullptr)
    {
        const QString sql = native(raw);
        if (pg())
            return server->exec(sql, error);
        char* msg = nullptr;
        // The array made by toUtf8 is a temporary that lives until the end of this full
        // expression, long enough for the call.
        const bool ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &msg) == SQLITE_OK;
        if (!ok && error)
            *error = QString::fromUtf8(msg);
        // SQLite allocates the message and the caller must release it with sqlite3_free, which
        // does nothing when msg is still null after a success.
        sqlite3_free(msg);
        return ok;
    }
    // For setup statements that have to work. A failure is recorded with its SQL but does not stop
    // the test, so later checks may fail as a consequence; the first message is the one to read.
    void exec(const QString& raw)
    {
        QString error;
        EXPECT_TRUE(tryExec(raw, &error)) << error.toStdString() << " in " << raw.toStdString();
    }

    // Every row of a Jet query, each row's columns joined by '|'; Null as "<null>".
    QStringList rows(const QString& jet, QString* error = nullptr)
    {
        // On the server the resolver reads the real table definitions, so that "*" can be expanded
        // where the hidden column would count. SQLite needs none. A refused translation throws
        // from here and ends the test.
        vq::db::TranslatedSql t = pg() ? translateJetSql(jet, Dialect::Postgres, &server->resolver())
                                       : translateJetSql(jet);
        QStringList out;
        QString failure;
        if (pg()) {
            out = server->rows(t.sql, &failure);
        } else {
            sqlite3_stmt* st = nullptr;
            QByteArray sql = t.sql.toUtf8();
            // A statement that does not even compile is recorded as a test failure, whether or not
            // the caller passed error. That pointer is for failures while the statement runs, so
            // on SQLite a bad translation cannot pass for an expected runtime error.
            if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
                ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sql.constData();
                return out;
            }
            int rc;
            // UPDATE, DELETE and CREATE TABLE return no row and reach SQLITE_DONE on the first
            // step. That is why the tests can also use rows for statements run only for their
            // effect.
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                QStringList cols;
                for (int i = 0; i < sqlite3_column_count(st); ++i) {
                    // The type is asked before the text is fetched, because sqlite3_column_text
                    // may convert the value, and for Null it gives a null pointer that would look
                    // like an empty text.
                    if (sqlite3_column_type(st, i) == SQLITE_NULL)
                        cols << "<null>";
                    else
                        cols << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
                }
                out << cols.join('|');
            }
            // The loop ends either with SQLITE_DONE or with an error. The message is copied now,
            // before another call on the connection can replace it.
            if (rc != SQLITE_DONE)
                failure = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_finalize(st);
        }
        // A caller that passes error takes over the judgement and the test does not fail here;
        // without it, any runtime error is a failure. Rows read before the error are still
        // returned.
        if (!failure.isEmpty()) {
            if (error)
                *error = failure;
            else
                ADD_FAILURE() << failure.toStdString() << " in " << t.sql.toStdString();
        }
        return out;
    }
    // Evaluates one expression by putting SELECT in front of it. The expression may bring its own
    // FROM and WHERE, as in "Familia + Familia FROM Articulos WHERE ...". Only the first row is
    // returned, and "<no row>" keeps an empty result apart from a Null, which reads "<null>".
    QString value(const QString& jetExpr)
    {
        QStringList r = rows("SELECT " + jetExpr);
        return r.isEmpty() ? QString("<no row>") : r.first();
    }

    // Owned by the fixture and closed in TearDown. It stays null when the test runs on the server.
    sqlite3* db = nullptr;
    // Set only when the test runs on the server, so code outside a pg() branch must not use it.
    std::unique_ptr<vq::test::RawPgSchema> server;
};

// Runs the JetDb tests once per dialect. The function below gives the suffix, so that a test is
// listed as Engines/JetDb.StatementsRun/Sqlite and can be picked by engine with a filter.
INSTANTIATE_TEST_SUITE_P(Engines, JetDb, ::testing::Values(Dialect::Sqlite, Dialect::Postgres),
    [](const ::testing::TestParamInfo<Dialect>& info) {
        return std::string(info.param == Dialect::Postgres ? "Postgres" : "Sqlite");
    });

TEST_P(JetDb, FunctionsFollowJet)
{
    // A comparison where a value stands is Jet's True (-1) on the server and
    // 1 on SQLite: the third column, where given, is the server's answer.
    struct Case {
        // Placed right after "SELECT ", so it may go on with FROM and WHERE when it needs a
        // column.
        const char* expr;
        // The value as text, which also shows its type: Round(2.5) gives the double "2.0", while
        // CInt(2.5) gives the integer "2".
        const char* expected;
        // Null means that both engines give the same answer.
        const char* onServer = nullptr;
    };
    // Halves round to the even neighbour, so CInt(2.5) is 2 and CInt(3.5) is 4; Round(2.675, 2)
    // has to be 2.68 although the nearest double lies just below 2.675. Mod rounds its operands
    // first: 5.5 becomes 6, and 6 Mod 2 is 0. "&" and CStr write a decimal comma, Str and Val use
    // a point. DateAdd stays inside the month, from 31 January to 29 February. DateSerial carries
    // over: month 14 of 2024 is February 2025, and its day 0 is 31 January. DateDiff counts
    // boundaries crossed, so 23:00 to 01:00 is one day.
    const Case cases[] = {
        { "IIf(Null, 1, 2)", "2" },
        { "IIf(True, 'a', 'b')", "a" },
        { "Nz(Null)", "" },
        { "Nz(Null, 5)", "5" },
        { "IsNull(Null)", "-1" },
        { "IsNull(0)", "0" },
        { "CInt(2.5)", "2" },
        { "CInt(3.5)", "4" },
        { "CInt(-2.5)", "-2" },
        { "CLng('1234,6')", "1235" },
        { "Round(2.345, 2)", "2.34" },
        { "Round(2.5)", "2.0" },
        { "Round(3.5)", "4.0" },
        { "CCur(1.00005)", "1.0" },
        { "CCur(1.00015)", "1.0002" },
        { "Int(-2.5)", "-3.0" },
        { "Fix(-2.5)", "-2.0" },
        { "Abs(-3)", "3" },
        { "Sgn(-0.5)", "-1" },
        { "7 \\ 2", "3" },
        { "7 / 2", "3.5" },
        { "2 ^ 3", "8.0" },
        { "5.5 Mod 2", "0" },
        { "'a' & Null & 1.5 & 2", "a1,52" },
        { "Null & Null", "<null>" },
        { "'a' + 'b'", "ab" },
        { "Descripcion + '!' FROM Articulos WHERE Referencia = 'cor'", "Cortado!" },
        { "Familia + Familia FROM Articulos WHERE Referencia = 'cor'", "2" },
        { "'1,5' + Familia FROM Articulos WHERE Referencia = 'cor'", "2.5" },
        { "Null + 'a'", "<null>" },
        { "Mid('Venquor', 2, 3)", "enq" },
        { "Mid$('Venquor', 5)", "uor" },
        { "Left('abc', 10)", "abc" },
        { "Right('abc', 2)", "bc" },
        { "Len('año')", "3" },
        { "Len(Null)", "<null>" },
        { "Trim('  a b  ') & '|'", "a b|" },
        { "InStr('Venquor', 'QU')", "4" },
        { "InStr(5, 'abcabc', 'b')", "5" },
        { "InStr(1, 'abc', 'B', 0)", "0" },
        { "Replace('aXbx', 'x', '-')", "a-b-" },
        { "UCase('ñandú')", "ÑANDÚ" },
        { "StrComp('abc', 'ABC')", "0" },
        { "StrComp('a', 'b')", "-1" },
        { "String(3, '*')", "***" },
        { "Val('12.5abc')", "12.5" },
        { "Str(5)", " 5" },
        { "CStr(1.5)", "1,5" },
        { "Format(1234.5, '#,##0.00')", "1.234,50" },
        { "Format(#12/15/2023 10:30#, 'dd-mm-yyyy hh:nn')", "15-12-2023 10:30" },
        { "Format('15/12/2023', 'yyyy')", "2023" },
        { "Format(Null, '0')", "<null>" },
        { "Year(#12/15/2023#) & '-' & Month(#12/15/2023#) & '-' & Day(#12/15/2023#)", "2023-12-15" },
        { "Hour(#12/15/2023 10:30:15#) & ':' & Minute(#12/15/2023 10:30:15#) & ':' & Second(#12/15/2023 10:30:15#)",
            "10:30:15" },
        { "Weekday(#12/15/2023#)", "6" },
        { "Year(CDate('15-12-2023'))", "2023" },
        { "DateAdd('m', 1, #1/31/2024#) = #2/29/2024#", "1", "-1" },
        { "DateAdd('h', 3, #12/15/2023 22:00#) = #12/16/2023 1:00#", "1", "-1" },
        { "#12/15/2023# + 1 = #12/16/2023#", "1", "-1" },
        { "DateDiff('d', #12/15/2023 23:00#, #12/16/2023 01:00#)", "1" },
        { "DateDiff('m', #12/31/2023#, #1/1/2024#)", "1" },
        { "DateDiff('ww', #12/16/2023#, #12/17/2023#)", "1" },
        { "DateSerial(2024, 14, 0) = #1/31/2025#", "1", "-1" },
        { "TimeSerial(10, 30, 0)", "0.4375" },
        { "DatePart('q', #5/1/2024#)", "2" },
        { "DatePart('yyyy', DateValue(#12/15/2023 10:30#))", "2023" },
        { "Int(Now()) = Date()", "1", "-1" },
        { "CStr(1E+16) & ' ' & CStr(0.00001) & ' ' & CStr(-1234567.125)", "1E+16 1E-05 -1234567,125" },
        { "'x' & 1.5E-7 & Str(-0.25) & Str(2.5E+20)", "x1,5E-07-.25 2.5E+20" },
        { "Chr(65) & Chr(128)", "A€" },
        { "Asc('€')", "128" },
        { "Space(2) & '|'", "  |" },
        { "Val('&HFF')", "255.0" },
        { "CBool('Verdadero')", "-1" },
        { "Round(2.675, 2)", "2.68" },
        { "StrComp('a', 'B', 0)", "1" },
        { "Replace('aXbXc', 'x', '-', 2, 1)", "-bXc" },
        { "Mid('abc', 5)", "" },
        { "InStr('abc', '')", "1" },
        { "Weekday(#12/15/2023#, 2)", "5" },
        { "DatePart('ww', #1/1/2024#)", "1" },
        { "DateDiff('h', #12/15/2023 23:59#, #12/16/2023 00:01#)", "1" },
        { "DateAdd('yyyy', 1, #2/29/2024#) = #2/28/2025#", "1", "-1" },
        { "Format(0.5, 'Percent')", "50,00%" },
        { "Format(-1234.567, 'Standard')", "-1.234,57" },
        { "Format(1234.5, '#,##0.00 \"€\"')", "1.234,50 €" },
        { "Format(3, '000')", "003" },
        { "Format(-0.001, '0.00')", "-0,00" },
        { "Format(1, 'Yes/No')", "Sí" },
        { "Format(#12/15/2023#, 'Long Date')", "viernes, 15 de diciembre de 2023" },
        { "Format(#12/15/2023 10:30#, 'hh:mm')", "10:30" },
        { "Format(#12/15/2023#, 'dddd d mmm yy')", "viernes 15 dic 23" },
    };
    // The third column is used only on the server and only where it is filled in. The expression
    // is printed on failure, as the values alone would not tell the cases apart.
    for (const Case& c : cases)
        EXPECT_EQ(value(QString::fromUtf8(c.expr)), QString::fromUtf8(pg() && c.onServer ? c.onServer : c.expected))
            << c.expr;
}

// A failing function fails the statement with the runtime's own message.
TEST_P(JetDb, RuntimeErrorsFailTheStatement)
{
    // CInt(40000) overflows because a Jet Integer ends at 32767. The messages are the Spanish
    // texts a user would see, so a change in their wording shows up here.
    const std::pair<const char*, const char*> cases[] = {
        { "7 \\ 0", "División por cero" },
        { "Sqr(-1)", "Argumento o llamada a procedimiento no válida" },
        { "Left('a', -1)", "Argumento o llamada a procedimiento no válida" },
        { "CInt(40000)", "Desbordamiento" },
        { "CLng('abc')", "No coinciden los tipos" },
        { "Year('no es fecha')", "No coinciden los tipos" },
    };
    for (const auto& [expr, message] : cases) {
        // Declared inside the loop so that a message from one case cannot satisfy the next. If the
        // statement runs without error it stays empty, and the check below fails.
        QString error;
        rows(QStringLiteral("SELECT ") + QString::fromUtf8(expr), &error);
        // Looks for the message inside the error, because an engine may add text of its own around
        // it.
        EXPECT_TRUE(error.contains(QString::fromUtf8(message))) << expr << ": " << error.toStdString();
    }
}

TEST_P(JetDb, LikeIgnoresCaseAndUnderstandsJetWildcards)
{
    // The pattern must cover the whole text, so "abc" is not Like 'ab'. Besides Jet's "*", "?" and
    // "#", the signs "%" and "_" work as wildcards too. Brackets give a set, a range, an exclusion
    // with "!" or a literal sign: a[*]b matches "a*b" but not "axb".
    const std::tuple<const char*, const char*, bool> cases[] = {
        { "Ñandú", "ñ*", true },
        { "ñandú", "*NDÚ", true },
        { "abc", "A?C", true },
        { "a1", "a#", true },
        { "ab", "a#", false },
        { "b", "[!a]", true },
        { "x", "[a-c]", false },
        { "B", "[a-c]", true },
        { "a*b", "a[*]b", true },
        { "axb", "a[*]b", false },
        { "1+2", "*+*", true },
        { "abc", "a%", true },
        { "abc", "a_c", true },
        { "", "*", true },
        { "abc", "ab", false },
    };
    // Both texts go into a single arg call, which fills the two markers in one pass, so a "%"
    // inside a pattern is not taken for a marker. Like gives -1 or 0 on both engines, unlike "=",
    // which gives 1 on SQLite.
    for (const auto& [text, pattern, match] : cases)
        EXPECT_EQ(value(QStringLiteral("'%1' Like '%2'").arg(QString::fromUtf8(text), QString::fromUtf8(pattern))),
            match ? "-1" : "0")
            << text << " Like " << pattern;
    // Null on the left gives Null and not False, so in a WHERE such a row fits neither Like nor
    // Not Like.
    EXPECT_EQ(value("Null Like 'a*'"), "<null>");
    EXPECT_EQ(rows("SELECT Referencia FROM Articulos WHERE Descripcion Like 'c*' ORDER BY Referencia"),
        (QStringList { "CAF", "cor" }));
    // "Café solo", "Cortado" and "Ñoquis" contain an o, which leaves only "agua".
    EXPECT_EQ(rows("SELECT Referencia FROM Articulos WHERE Descripcion Not Like '*o*' ORDER BY Referencia"),
        (QStringList { "AGU" }));
    // The bracket is never closed. The translator passes the pattern through as plain text, so the
    // error comes only when the statement runs.
    QString error;
    rows("SELECT 'a' Like '[ab'", &error);
    EXPECT_FALSE(error.isEmpty());
}

TEST_P(JetDb, TextColumnsCompareAndSortIgnoringCase)
{
    // No function is applied to either side: the match comes from the column's collation, and Ñ is
    // covered as well as the plain letters.
    EXPECT_EQ(rows("SELECT Referencia FROM Articulos WHERE Referencia = 'ñoq'"), QStringList { "ÑOQ" });
    EXPECT_EQ(rows("SELECT Referencia FROM Articulos WHERE Descripcion = 'CAFÉ SOLO'"), QStringList { "CAF" });
    // Accents are set aside when sorting; ñ comes after n.
    exec(R"(CREATE TABLE "N" ("t" TEXT COLLATE JETTEXT))");
    // Inserted out of order, so that a sort that did nothing would be noticed.
    exec(R"(INSERT INTO "N" ("t") VALUES ('Oso'), ('ñu'), ('Nube'), ('ábaco'), ('Abeja'), ('abaco'), ('b'))");
    // The accent decides only between words that are otherwise equal: "abaco" comes before
    // "ábaco", and both come before "Abeja" because c precedes e. Sorting by character code would
    // put "ábaco" and "ñu" after "Oso".
    EXPECT_EQ(
        rows("SELECT t FROM N ORDER BY t"), (QStringList { "abaco", "ábaco", "Abeja", "b", "Nube", "ñu", "Oso" }));
    // The primary key treats case variants as one value.
    EXPECT_FALSE(tryExec(R"(INSERT INTO "Articulos" ("Referencia") VALUES ('caf'))"));
    // An accent makes a different key, although it hardly counts when sorting. The collation must
    // therefore never report "caf" and "cáf" as equal, or the primary key would refuse the second.
    EXPECT_TRUE(tryExec(R"(INSERT INTO "Articulos" ("Referencia") VALUES ('cáf'))"));
}

// A search by LIKE finds what "=" finds: both ignore case, accented capitals
// included, and both tell an accented letter from its base letter.
TEST_P(JetDb, LikeAndEqualsAgreeOnCaseAndAccents)
{
    // The column needs JETTEXT for "=" to ignore case, whereas Like does so through its own
    // function. These are two separate pieces of code, and this test holds them to the same
    // answer.
    exec(R"(CREATE TABLE "P" ("t" TEXT COLLATE JETTEXT))");
    exec(R"(INSERT INTO "P" ("t") VALUES ('Artículo 1'))");
    const std::pair<const char*, bool> cases[] = {
        { "Artículo 1", true },
        { "ARTÍCULO 1", true },
        { "artículo 1", true },
        { "ARTICULO 1", false },
        { "Articulo 1", false },
    };
    for (const auto& [typed, found] : cases) {
        const QString t = QString::fromUtf8(typed);
        // Count(*) returns one row in either case, so a missed match reads "0" and not an empty
        // list.
        EXPECT_EQ(rows("SELECT Count(*) FROM P WHERE t = '" + t + "'"), QStringList { found ? "1" : "0" }) << typed;
        EXPECT_EQ(rows("SELECT Count(*) FROM P WHERE t Like '" + t + "'"), QStringList { found ? "1" : "0" }) << typed;
        // mid(2, 6) cuts "tículo" out of "Artículo 1". The piece keeps the accented letter, so the
        // search inside the text has to tell í from i just as the full match does.
        EXPECT_EQ(
            rows("SELECT Count(*) FROM P WHERE t Like '*" + t.mid(2, 6) + "*'"), QStringList { found ? "1" : "0" })
            << typed;
    }
}

TEST_P(JetDb, FirstLastAndAggregates)
{
    // First and Last follow the order of insertion, not of the key: AGU sorts before ÑOQ but was
    // inserted after it, so it is the Last of family 2. The sums are 1.2 + 1.3 = 2.5 and 8.5 + 1 =
    // 9.5.
    EXPECT_EQ(rows("SELECT Familia, First(Referencia), Last(Referencia), Count(*), Sum(Precio) FROM Articulos "
                   "GROUP BY Familia ORDER BY Familia"),
        (QStringList { "1|CAF|cor|2|2.5", "2|ÑOQ|AGU|2|9.5" }));
    // The first row of family 1 has no note, and First gives that Null. Skipping Nulls, as SUM
    // does, would give "x" for both columns.
    EXPECT_EQ(rows("SELECT First(Notas), Last(Notas) FROM Articulos WHERE Familia = 1"), QStringList { "<null>|x" });
    // Without GROUP BY an aggregate over no rows still returns one row, and its value is Null.
    EXPECT_EQ(rows("SELECT First(Notas) FROM Articulos WHERE Familia = 9"), QStringList { "<null>" });
}

TEST_P(JetDb, StatementsRun)
{
    exec(R"(CREATE TABLE "Lineas" ("Numero" INTEGER, "Linea" INTEGER, "Articulo" TEXT COLLATE JETTEXT, "Coste" REAL))");
    exec(R"(CREATE TABLE "Cabecera" ("Numero" INTEGER, "Historico" INTEGER))");
    // The article codes differ in case from the keys in Articulos, so the joins below depend on
    // the collation. 'XXX' matches no article and gives the outer join a row without a partner.
    exec(R"(INSERT INTO "Lineas" VALUES (1, 1, 'caf', 0), (1, 2, 'AGU', 0), (2, 1, 'ñoq', 0), (2, 2, 'XXX', 0))");
    // Only number 2 has Historico 3, the value by which the queries below select or delete.
    exec(R"(INSERT INTO "Cabecera" VALUES (1, 0), (2, 3))");

    EXPECT_EQ(rows("SELECT L.Linea, A.Referencia FROM (Lineas AS L INNER JOIN Cabecera AS C ON L.Numero = "
                   "C.Numero) LEFT JOIN Articulos AS A ON L.Articulo = A.Referencia WHERE C.Historico = 3 ORDER BY "
                   "L.Linea"),
        (QStringList { "1|ÑOQ", "2|<null>" }));
    // Here the parentheses stand on the right of the LEFT JOIN and have to stay, because without
    // them the ON clauses would pair with other tables. Number 1 is found through 'AGU' and number
    // 2 through 'ñoq', both of family 2.
    EXPECT_EQ(rows("SELECT C.Numero FROM Cabecera AS C LEFT JOIN (Lineas AS L INNER JOIN Articulos AS A ON "
                   "L.Articulo = A.Referencia) ON C.Numero = L.Numero WHERE A.Familia = 2 ORDER BY C.Numero"),
        (QStringList { "1", "2" }));
    // LIMIT has to follow ORDER BY in the translated text: the two highest prices are 8.5 and 1.3,
    // not those of the first two rows inserted.
    EXPECT_EQ(rows("SELECT TOP 2 Referencia FROM Articulos ORDER BY Precio DESC"), (QStringList { "ÑOQ", "cor" }));
    // Each TOP counts for its own half of the UNION, while the last ORDER BY sorts the joined
    // result. A single limit over the whole would return one code instead of two.
    EXPECT_EQ(rows("SELECT TOP 1 Referencia FROM Articulos WHERE Familia = 1 UNION SELECT TOP 1 Referencia FROM "
                   "Articulos WHERE Familia = 2 ORDER BY 1"),
        (QStringList { "CAF", "ÑOQ" }));
    // Whole rows: the hidden row identity of the server must not make them differ.
    EXPECT_EQ(rows("SELECT Count(*) FROM (SELECT DISTINCT * FROM Cabecera UNION SELECT * FROM Cabecera)"),
        QStringList { "2" });
    // Yes/No values stand as conditions and conditions as values.
    EXPECT_EQ(rows("SELECT Numero, Numero > 1, Not (Historico = 3) FROM Cabecera WHERE Historico OR Numero = 1 "
                   "ORDER BY Numero"),
        (pg() ? QStringList { "1|0|-1", "2|-1|0" } : QStringList { "1|0|1", "2|1|0" }));

    // Run through rows and not exec, because exec sends its text untranslated and this is Jet's
    // form of an update over a join.
    rows("UPDATE Lineas INNER JOIN Articulos ON Lineas.Articulo = Articulos.Referencia SET Lineas.Coste = "
         "Articulos.Precio WHERE Lineas.Numero = 1");
    // Number 1 takes the prices of CAF and AGU, 1.2 and 1.0. The lines of number 2 keep 0.0
    // because the WHERE of the statement still applies next to the join condition.
    EXPECT_EQ(rows("SELECT Coste FROM Lineas ORDER BY Numero, Linea"), (QStringList { "1.2", "1.0", "0.0", "0.0" }));

    // Only Lineas loses rows, the table named before ".*"; Cabecera serves just to choose them.
    // Both lines of number 2 go, the one without an article included.
    rows("DELETE Lineas.* FROM Lineas INNER JOIN Cabecera ON Lineas.Numero = Cabecera.Numero WHERE "
         "Cabecera.Historico = 3");
    EXPECT_EQ(rows("SELECT Count(*) FROM Lineas"), QStringList { "2" });

    // The new table must not exist yet, as the statement creates it from the result of the query.
    rows("SELECT * INTO [Copia] FROM Articulos WHERE Familia = 2");
    EXPECT_EQ(rows("SELECT Count(*) FROM Copia"), QStringList { "2" });
    // The copied row reads back with the six fields of Articulos and nothing after them, the
    // numbers with their decimal and the missing note still Null.
    EXPECT_EQ(rows("SELECT * FROM Copia WHERE Referencia = 'AGU'"), QStringList { "AGU|agua|2|1.0|45278.0|<null>" });
}

TEST_P(JetDb, InClauseReadsTheOtherFile)
{
    QTemporaryDir dir;
    QString file;
    QString other;
    if (pg()) {
        // On the server another company file is the schema named after it.
        file = server->extraSchema() + ".MDB";
        // Uses the function that turns a file name into its schema, so that the table is created
        // where the translated query will look for it.
        other = vq::db::schemaForFile(file);
        exec(QStringLiteral(R"(CREATE TABLE %1."Articulos" ("Familia" INTEGER, "Nombre" TEXT))").arg(other));
    } else {
        // The file does not exist yet; SQLite creates it when the table is added after ATTACH.
        file = dir.filePath("02.MDB");
        // Translated only to learn which file the query needs, the way a caller would before
        // running it.
        auto t = translateJetSql("SELECT Count(*) FROM [Articulos] AS M IN '" + file + "' WHERE M.Familia = 7");
        ASSERT_EQ(t.attachedFiles.size(), 1);
        // The name must be ext1, the one the translation gives to the first file. Under another
        // name the queries below would not find their table.
        exec(QStringLiteral("ATTACH DATABASE '%1' AS ext1").arg(t.attachedFiles[0]));
        other = "ext1";
        exec(R"(CREATE TABLE ext1."Articulos" ("Familia" INTEGER, "Nombre" TEXT))");
    }
    // The fixture's own Articulos has no family 7, so a count of 2 can only come from the other
    // file. The row of family 8 shows that the WHERE is applied there too.
    exec(QStringLiteral(R"(INSERT INTO %1."Articulos" VALUES (7, 'a'), (7, 'b'), (8, 'c'))").arg(other));
    EXPECT_EQ(rows("SELECT Count(*) FROM [Articulos] AS M IN '" + file + "' WHERE M.Familia = 7"), QStringList { "2" });

    // A whole table copied from the other file, field by field.
    exec(R"(CREATE TABLE "Copia" ("Familia" INTEGER, "Nombre" TEXT))");
    // The source has the same two fields as Copia. On the server its hidden column must stay out
    // of the star, or the INSERT would carry more values than fields.
    rows("INSERT INTO Copia SELECT * FROM Articulos IN '" + file + "' WHERE Familia = 7");
    EXPECT_EQ(rows("SELECT * FROM Copia ORDER BY Nombre"), (QStringList { "7|a", "7|b" }));
}

// Terminals starting together each run the library: a second run changes
// nothing and leaves its version for the next start to find.
TEST(JetLibraryOnServer, RunsAgainAndKeepsItsVersion)
{
    // Asked before a schema is built, so that without a server the test ends as skipped and not as
    // failed.
    if (!vq::test::RawPgSchema::configured())
        GTEST_SKIP() << "VQ_TEST_PG no está definida";
    vq::test::RawPgSchema server;
    ASSERT_TRUE(server.ready()) << server.error().toStdString();
    QString error;
    // BEGIN and COMMIT make the library one transaction: if a statement in it fails, nothing of
    // the run remains. COMMIT is appended directly, so the library's text has to end with a
    // finished statement.
    EXPECT_TRUE(server.exec("BEGIN;\n" + vq::db::pgJetLibrarySql() + "COMMIT;", &error)) << error.toStdString();
    // The comparison is with the whole result, so a second run that added another row to the
    // version table would fail as well.
    EXPECT_EQ(server.rows("SELECT version FROM vqjet.version"),
        QStringList { QString::number(vq::db::kPgJetLibraryVersion) });
    // Called without the schema name, as the translated queries do, so the function must still be
    // reachable that way after the second run.
    EXPECT_EQ(server.rows("SELECT jet_left('Venquor', 3)"), QStringList { "Ven" });
}
