#pragma once
// Translation of the Jet SQL dialect that the program's queries are written
// in into SQLite's or PostgreSQL's, and the Jet functions, collation and LIKE
// that SQLite then needs (PostgreSQL's are in pgjet.h). The translator works
// on the text alone; on PostgreSQL it may ask for the fields of a table.

#include "platform/db/engine.h"

#include <QString>
#include <QStringList>
#include <functional>

struct sqlite3;

namespace vq::db {

struct TranslatedSql {
    QString sql;
    // Files named by "IN 'file'" clauses. On SQLite the i-th one must be
    // attached under the schema name "ext<i+1>" (ext1, ext2, ...) before
    // running sql; on PostgreSQL the text names their schemas
    // (schemaForFile) and nothing is attached.
    QStringList attachedFiles;
    // "SELECT ... INTO [table] FROM ..." becomes "CREATE TABLE ... AS SELECT";
    // the new table's name is given here so the layer can record its fields.
    QString createdTable;
    // An INSERT again, in the form that skips quietly the rows breaking a
    // unique key and only those (a Null bound for a Yes/No column still
    // becomes its default); empty for other statements.
    QString insertSkippingKeys;
};

// The fields of a table in their order, empty when the table is not known.
// schema is empty for the open file, else the schema of another file.
using ColumnResolver = std::function<QStringList(const QString& schema, const QString& table)>;

// Throws VqError(err::UnknownSql) with a clear description for text it does
// not know. Parameter markers "?" and ":name" outside literals pass through.
//
// PostgreSQL: every table there has a hidden row identity column
// "__vq_rowid" (SQLite's rowid). With a resolver, "*" becomes the field list
// where that column would otherwise count (DISTINCT, UNION, SELECT ... INTO,
// inner selects, INSERT ... SELECT) and an INSERT without a field list gets
// the table's fields; a plain top-level SELECT * keeps its "*" (the statement
// leaves the hidden column out). Conditions are booleans there: Yes/No values
// (-1/0) stand in conditions as (x <> 0), and a condition where a value
// stands becomes -CAST(condition AS integer).
TranslatedSql translateJetSql(
    const QString& jetSql, Dialect dialect = Dialect::Sqlite, const ColumnResolver* resolver = nullptr);

// Registers on a connection: the Jet functions (IIf, Nz, IsNull, Val, Str,
// CStr, CLng, CInt, CDbl, CCur, Int, Fix, Round, Abs, Left, Right, Mid, Len,
// Trim, LTrim, RTrim, UCase, LCase, InStr, Format, Year, Month, Day, Hour,
// Minute, Second, DateSerial, DateValue, Date, Now, ...), the aggregates
// First and Last, the case-insensitive collation "JETTEXT" used by every text
// column, and Jet's LIKE (*, ?, #, [list]) ignoring case.
// The functions are registered as jet_<name> (jet_left, jet_format, jet_first,
// jet_like, jet_cat for "&" ...), the names the translated text calls, so
// they never clash with SQLite's own functions of the same name.
void registerJetFunctions(sqlite3* db);

} // namespace vq::db
