#pragma once
// Error numbers of the database layer beyond those in platform/error.h, with
// the numbers the original engine gave for the same conditions.

#include "platform/error.h"

#include <cstdint>
#include <exception>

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

namespace vq::db {

// A commit whose end could not be learnt is known by the number the engine
// gives it (never 0), which its save keeps to ask later how it came out
// (Database::unknownCommitOutcome): each save asks of its own commit,
// however many others were left unknown meanwhile.
using UnknownCommit = uint64_t;

// The failure dberr::CommitUnknown, with the number of its commit.
class UnknownCommitError : public VqError {
public:
    UnknownCommitError(UnknownCommit commit, const QString& descripcion, const QString& detalle)
        : VqError(dberr::CommitUnknown, descripcion, detalle)
        , m_commit(commit)
    {
    }
    UnknownCommit commit() const noexcept { return m_commit; }

private:
    UnknownCommit m_commit;
};

// The commit a failure left unknown; 0 when it is no such failure.
inline UnknownCommit unknownCommitOf(const std::exception& e) noexcept
{
    const auto* u = dynamic_cast<const UnknownCommitError*>(&e);
    return u ? u->commit() : 0;
}

} // namespace vq::db
