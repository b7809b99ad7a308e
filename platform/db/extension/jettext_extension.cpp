// The JETTEXT collation of company files as a loadable SQLite extension, so
// that the sqlite3 shell and other SQLite tools can query a company file:
//
//     sqlite3 01.MDB -cmd ".load build/platform/jettext"
//
// It registers the very comparison the database layer registers on its own
// connections (platform/db/jettext.cpp, built into this library too).

#include "platform/db/jettext.h"

#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#define VQ_EXTENSION_ENTRY extern "C" __attribute__((visibility("default"))) int

// The entry point SQLite derives from the file name "jettext".
VQ_EXTENSION_ENTRY sqlite3_jettext_init(sqlite3* db, char** errorMessage, const sqlite3_api_routines* api)
{
    (void)errorMessage;
    SQLITE_EXTENSION_INIT2(api);
    return sqlite3_create_collation_v2(
        db, vq::db::jet::kCollationName, SQLITE_UTF8, nullptr, &vq::db::jet::collate, nullptr);
}

// The generic entry point, for tools that look for that one.
VQ_EXTENSION_ENTRY sqlite3_extension_init(sqlite3* db, char** errorMessage, const sqlite3_api_routines* api)
{
    return sqlite3_jettext_init(db, errorMessage, api);
}
