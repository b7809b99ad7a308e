#pragma once
// What the Jet dialect needs on a PostgreSQL server, kept in the schema
// vqjet of the database: the case-insensitive text collation and the Jet
// functions the translated SQL calls. Created once per database by SQL that
// can run again safely; the engine runs it when vqjet.version is older than
// kPgJetLibraryVersion.

#include <QString>

namespace vq::db {

constexpr int kPgJetLibraryVersion = 1;

// The SQL that makes (or brings up to date) the schema vqjet.
QString pgJetLibrarySql();

} // namespace vq::db
