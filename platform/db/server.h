#pragma once
// Where the company files live: the SQLite files of the working folder (the
// default), or a PostgreSQL server shared by terminals on several machines.
// The choice is made once at start from the settings ("Instalación" /
// "Servidor") and holds for every database opened afterwards; the rest of the
// program opens its files by path and does not know which.
//
// On a server each file is a schema of one database, named after the file:
// "01.MDB" is "empresa01", "USUARIOS.MDB" is "usuarios", "AGENDA.MDB" is
// "agenda".

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace vq::db {

struct ServerSettings {
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString password; // in clear, in memory only
    // How long a link may leave what was sent unacknowledged, or a request
    // unanswered with no sign of the server at work on it, before the
    // connection is given up as lost (at both ends); and how long making a
    // connection may take.
    int deadLinkSeconds = 60;
    int connectSeconds = 10;

    // Empty: the SQLite files.
    bool isSet() const { return !host.trimmed().isEmpty() || !database.trimmed().isEmpty(); }
    // The libpq connection string, every value quoted, with the probes of
    // an idle link and the bound of a busy one at both ends, and the bound
    // of making the connection (a dead terminal's sessions go in about a
    // minute and a half).
    QString conninfo() const;
    // The same without the password, for a tool that is given it apart.
    QString conninfoWithoutPassword() const;
    // The same without the password and the probes, for messages and logs.
    QString description() const;
};

// The server every database opened from now on lives on; an empty value
// goes back to the files.
void setServer(const ServerSettings& settings);
const ServerSettings& server();
inline bool onServer() { return server().isSet(); }

// The schema of a company file: "01.MDB" -> "empresa01", "usuarios.mdb" ->
// "usuarios", any other name -> its base name in lower case with every
// character outside [a-z0-9_] as "_".
QString schemaForFile(const QString& path);

// The database the server keeps for a company file, in the person's words:
// "la base de datos de usuarios del servidor", "la agenda del servidor", "la
// base de datos de la empresa 01 del servidor".
QString serverDatabaseWords(const QString& path);

// What the program hears of its connections to the server, on the thread of
// the statement that learnt it: the connection was lost, it is back, and how
// a commit that ended in dberr::CommitUnknown came out once the server could
// be asked (with the number of that commit; 0 with the others). The
// listener only takes note: a statement is under way.
enum class ServerEvent { Lost, Back, UnknownCommitStored, UnknownCommitNotStored };
using ServerEventListener = std::function<void(ServerEvent, uint64_t commit)>;
void setServerEventListener(ServerEventListener listener);
void notifyServerEvent(ServerEvent event, uint64_t commit = 0);

// The one state of this run's link to the server that every path asks
// before it goes back to the server as a consequence of a loss (the release
// of the tickets a screen left, a fingerprint after a failed load, a log
// row): lost from the moment a connection meets the loss until a request goes
// through again (a connection made again, or serverAnswers asked after that
// loss). Such a path keeps its work for the return instead of waiting on the
// server again. Safe on any thread.
bool serverKnownLost();
// How many connections to the server this thread asked for (made, or made
// again after a loss): each may wait the bound of making one on a dead link.
uint64_t connectionAttemptsOnThisThread();
void noteConnectionAttempt();
// For the engine: a connection met the loss; a request asked when the losses
// met numbered lossesBefore went through.
void noteServerLost();
uint64_t serverLossesMet();
void noteServerAnswered(uint64_t lossesBefore);

// Whether some commit of this run is still of unknown end.
bool unknownCommitsPending();
// How a commit of unknown end came out, as far as this run learnt it
// already (by the watch, or by a save that asked): nothing while not known.
// Never asks the server.
std::optional<bool> learntUnknownCommitOutcome(uint64_t commit);
// The work of asking the server, on connections of its own, how each commit
// still of unknown end came out (a few seconds at most for each), to run on
// any thread. What it learns is told by tellSettledUnknownCommits.
std::function<void()> unknownCommitsSettler();
// On the thread of the statements: the outcomes learnt since and not told
// yet go to the listener, one event each.
void tellSettledUnknownCommits();

// Whether a request to the server of the settings goes through now, on a
// connection of its own (waits a few seconds at most for each step); true
// without a server. Safe on any thread.
bool serverAnswers(const ServerSettings& settings);

} // namespace vq::db
