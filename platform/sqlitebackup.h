#pragma once
// A consistent copy of a database file while other connections may be
// writing to it, through SQLite's online backup: the copy is the state of one
// moment, whatever the other terminals do meanwhile.

#include <QString>

namespace vq {

// Copies the database at source into destination (created or replaced).
// Throws VqError(err::FileNotFound) for a missing source and
// VqError(err::FileIo) for any other failure; a failed copy leaves no
// destination file behind.
void backupDatabaseFile(const QString& source, const QString& destination, int busyTimeoutMs = 5000);

} // namespace vq
