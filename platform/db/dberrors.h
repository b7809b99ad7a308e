#pragma once
// Error numbers of the database layer beyond those in platform/error.h, with
// the numbers the original engine gave for the same conditions.

namespace vq::db::dberr {
constexpr int TableExists = 3010; // "La tabla '|' ya existe"
constexpr int NoEditInProgress = 3020; // Update or CancelUpdate without AddNew or Edit
constexpr int ReadOnly = 3027; // database or object is read-only
constexpr int NetworkError = 3043; // the server cannot be reached or the connection was lost
constexpr int CommitUnknown = 3044; // the connection went in a commit: whether it was stored is not known yet
constexpr int TooFewParameters = 3061; // unknown name in SQL text
constexpr int SelectNotExecutable = 3065; // execute() given a select query
constexpr int NotValidBookmark = 3159; // bookmark of no row
constexpr int FieldNotUpdatable = 3164; // autonumber or calculated field
constexpr int RecordDeleted = 3167; // the record was deleted
constexpr int DuplicateField = 3191; // field defined more than once
constexpr int InvalidOperation = 3219; // operation not valid on this kind of recordset
constexpr int FieldInIndex = 3280; // cannot delete a field that is part of an index
constexpr int PrimaryKeyExists = 3283; // the table already has a primary key
constexpr int IndexExists = 3284; // the table already has an index of that name
constexpr int CannotConvert = 3421; // a value cannot be turned into the field's type
} // namespace vq::db::dberr
