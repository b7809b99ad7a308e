#pragma once
// What the program does to a company file as a whole, wherever the company
// files live (platform/db/server.h): in the working folder, a file; on a
// server, the schema named after the file. Paths name the file as the
// program always did ("01.MDB", or a path ending in it); on a server only
// the file name counts.

#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace vq::db {

// Whether the company file exists (the file, or its schema on the server).
bool storageExists(const QString& path);

// The company files of a folder ("01.MDB" to "99.MDB", two digits and the
// extension in any case), sorted by name; on a server, those whose schema
// ("empresa01"...) exists, named as files.
QStringList listCompanyFiles(const QString& folder);

// Deletes a company file (with what SQLite keeps beside it), or drops its
// schema with everything in it. A missing one is no error.
void removeStorage(const QString& path);

// Gives a company file a new name, only when none has that name already:
// VqError(err::FileIo) "El archivo '…' ya existe" otherwise; the check and
// the rename are one step.
void renameStorage(const QString& from, const QString& to);

// True when another connection, of this program or another terminal, has
// the company file open.
bool storageInUse(const QString& path);

// A running program's hold on one terminal number of a company file: while
// it lives, no other running program, on this machine or another, gets the
// same number of the same company. It ends with the process that holds it
// (a killed terminal frees its number). On a server it is kept by a
// connection of its own: alive() tells whether that connection still holds
// it (a server that restarted has forgotten it).
class TerminalHold {
public:
    virtual ~TerminalHold() = default;
    virtual bool alive() = 0;
};

// Takes terminal number `terminal` of the company file for this program:
// nothing when another running program holds it. Throws VqError when the
// hold cannot be asked for (a folder that cannot be written, no server).
std::unique_ptr<TerminalHold> holdTerminal(const QString& path, int terminal);

// Compacts a company file that nobody has open: the file is rewritten
// without its free space; on a server its tables are vacuumed and their
// statistics renewed.
void compactStorage(const QString& path);

// A copy of the company file as one moment sees it, while other terminals
// may write, for a backup archive: the database file itself, or on a server
// the SQL dump of its schema (pg_dump). Written to `destination`; returns
// the name the copy takes inside the archive (the file's name, or the
// schema's with ".sql"). Failures: VqError, and no destination left.
QString backupStorage(const QString& path, const QString& destination);

// Copies a company file of the working folder to the server, or its schema
// on the server back into the folder as a file (copyDatabase: every table
// in one transaction, checked by row counts and totals). The source stays
// as it is. The destination must not exist: VqError(err::FileIo) "El
// archivo '…' ya existe"; a copy that fails leaves none. progress as in
// copyDatabase.
enum class MoveDirection { ToServer, FromServer };
void moveCompany(const QString& path, MoveDirection direction,
    const std::function<void(const QString& table, int index, int count)>& progress = {});

// Opens a database file of the file system, whatever the server in use (a
// file the person picked, to import from it); errors as Database::open.
std::unique_ptr<Database> openLocalFile(const QString& path, const OpenOptions& options = {});

// A name to build a company file's schema under before it takes its own
// name with renameStorage: unique to this process and this call, and
// never the schema of a company ("OBRA_01_<process>_<n>.MDB").
QString serverWorkName(const QString& path);

// On a server, each connection to a company schema holds this shared
// session lock while it is open; storageInUse asks for it exclusively.
QString openMarkSql(const QString& schema);

} // namespace vq::db
