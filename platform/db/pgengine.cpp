#include "platform/db/pgengine.h"

#include "platform/context.h"
#include "platform/db/dberrors.h"
#include "platform/db/dbinternal.h"
#include "platform/db/linkwatch.h"
#include "platform/db/pgjet.h"
#include "platform/db/server.h"
#include "platform/db/sqliteengine.h"
#include "platform/error.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <atomic>
#include <charconv>
#include <algorithm>
#include <cstring>
#include <exception>
#include <cmath>
#include <functional>
#include <libpq-fe.h>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <utility>
#include <vector>

namespace vq::db {

namespace {

    // Type numbers of the server's built-in types.
    constexpr int kOpenLockKey = 0x5651; // second key of a schema's open lock

    constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700,
                  kFloat8 = 701, kNumeric = 1700;

    struct ResultDeleter {
        void operator()(PGresult* r) const { PQclear(r); }
    };
    using Result = std::unique_ptr<PGresult, ResultDeleter>;

    // A prepared statement whose result columns changed on the server.
    struct PlanChanged { };

    // The losses of the server met by any connection of this program. A
    // connection that stood idle through one still trusts a socket the
    // server (or the network) dropped: it is made again before its next
    // statement outside a transaction, instead of failing at it and telling
    // a second loss once the first is over.
    std::atomic<uint64_t>& perdidasServidor()
    {
        static std::atomic<uint64_t> n { 0 };
        return n;
    }

    // The commits of this run whose end could not be learnt, each by its
    // number: asked again on the next connection of their server, or by the
    // watch of the program off its thread, and told once known. Shared, so
    // that an asking thread outlives no entry it works on.
    struct UnknownCommits {
        struct Entry {
            QString conninfo;
            QByteArray xid;
            std::optional<bool> outcome;
            bool told = false;
        };
        QMutex mutex;
        std::map<UnknownCommit, Entry> entries;

        // Those still unknown, of the server of conninfo (any, when empty).
        std::vector<std::pair<UnknownCommit, Entry>> pending(const QString& conninfo = {})
        {
            const QMutexLocker lock(&mutex);
            std::vector<std::pair<UnknownCommit, Entry>> r;
            for (const auto& [n, e] : entries)
                if (!e.outcome && (conninfo.isEmpty() || e.conninfo == conninfo))
                    r.emplace_back(n, e);
            return r;
        }
        // How one came out, as first learnt.
        void learnt(UnknownCommit n, bool stored)
        {
            const QMutexLocker lock(&mutex);
            auto& e = entries[n];
            if (!e.outcome)
                e.outcome = stored;
        }
    };
    struct UnknownCommitsPart {
        std::shared_ptr<UnknownCommits> commits = std::make_shared<UnknownCommits>();
    };
    const std::shared_ptr<UnknownCommits>& unknownCommits() { return context().part<UnknownCommitsPart>().commits; }

    UnknownCommit newUnknownCommit(const QString& conninfo, const QByteArray& xid)
    {
        static std::atomic<UnknownCommit> last { 0 };
        const UnknownCommit n = ++last;
        UnknownCommits& u = *unknownCommits();
        const QMutexLocker lock(&u.mutex);
        u.entries[n] = { conninfo, xid, std::nullopt, false };
        return n;
    }

    // A save names what happened to it; a read only that the server went.
    QString lostMessage(bool saving)
    {
        return saving ? QStringLiteral("No se pudo guardar: se perdió la conexión con el servidor")
                      : QStringLiteral("Se perdió la conexión con el servidor");
    }

    // The name inside the first pair of double quotes of a server message.
    QString quotedName(const QString& msg)
    {
        const int a = msg.indexOf(u'"');
        const int b = a < 0 ? -1 : msg.indexOf(u'"', a + 1);
        return b < 0 ? QString() : msg.mid(a + 1, b - a - 1);
    }

    // The server's texts cannot hold a NUL. A text goes there with each NUL
    // as U+FFFE and with a U+FFFE or U+FFFF of its own after a U+FFFF, and
    // reads back as it was given: both are noncharacters, which no real
    // text holds, so every other text is stored as it is.
    constexpr char kNulOnServer[] = "\xEF\xBF\xBE"; // U+FFFE
    constexpr char kKeptOnServer[] = "\xEF\xBF\xBF"; // U+FFFF
    bool isMark(const char* p, const char* end)
    {
        return end - p >= 3 && p[0] == '\xEF' && p[1] == '\xBF' && (p[2] == '\xBE' || p[2] == '\xBF');
    }
    QByteArray toServerText(const QByteArray& text)
    {
        const char* p = text.constData();
        const char* end = p + text.size();
        if (!std::memchr(p, '\0', size_t(text.size())) && !std::memchr(p, '\xEF', size_t(text.size())))
            return text;
        QByteArray out;
        out.reserve(text.size() + 8);
        for (; p < end; ++p) {
            if (*p == '\0') {
                out += kNulOnServer;
            } else if (isMark(p, end)) {
                out += kKeptOnServer;
                out.append(p, 3);
                p += 2;
            } else
                out += *p;
        }
        return out;
    }
    QString toServerText(const QString& text)
    {
        // One look over the text: a NUL, U+FFFE or U+FFFF.
        if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() == 0 || c.unicode() >= 0xFFFE; }))
            return text;
        QString out;
        out.reserve(text.size() + 8);
        for (const QChar c : text) {
            if (c.unicode() == 0)
                out += QChar(0xFFFE);
            else {
                if (c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
                    out += QChar(0xFFFF);
                out += c;
            }
        }
        return out;
    }
    // A text read from the server as it was given, when its form there differs.
    bool fromServerText(const char* p, qsizetype n, QByteArray* out)
    {
        const char* end = p + n;
        if (!std::memchr(p, '\xEF', size_t(n)))
            return false;
        out->clear();
        out->reserve(n);
        while (p < end) {
            if (isMark(p, end) && p[2] == '\xBF' && isMark(p + 3, end)) {
                out->append(p + 3, 3);
                p += 6;
            } else if (isMark(p, end) && p[2] == '\xBE') {
                out->append('\0');
                p += 3;
            } else
                out->append(*p++);
        }
        return true;
    }

    const char* firstWord(const QString& sql, QString* word)
    {
        qsizetype i = 0;
        while (i < sql.size() && (sql[i].isSpace() || sql[i] == u'('))
            ++i;
        qsizetype j = i;
        while (j < sql.size() && sql[j].isLetter())
            ++j;
        *word = sql.mid(i, j - i).toUpper();
        return nullptr;
    }

} // namespace

// What the connection and its statements share: a statement may outlive the
// connection object (a cursor still open when the database closes).
// A statement whose rows are still coming from the server one at a time.
struct RowStream {
    virtual ~RowStream() = default;
    // Everything else waits for the connection: the rest of the rows are
    // read now (kept, or thrown away when keep is false).
    virtual void takeRest(bool keep) = 0;
};

struct PgSession {
    PGconn* conn = nullptr;
    // Its link watched while connected: a request the link stopped
    // answering ends as a lost connection.
    std::unique_ptr<detail::LinkWatch> watch;
    QString conninfo;
    QString schema;
    QString path;
    bool readOnly = false;
    bool exclusive = false;
    int busyTimeoutMs = 5000;
    uint64_t epoch = 1; // grows with every new connection to the server
    uint64_t nextName = 0;
    QStringList toDeallocate;
    int64_t changes = 0;
    int64_t totalChanges = 0;
    int64_t lastInsertId = 0;
    bool lostInTransaction = false;
    bool down = false; // the loss was told and the server has not answered since
    // The id of the open transaction, read with its BEGIN: when the
    // connection goes in the COMMIT, this end cannot tell whether the server
    // committed before it went; the id settles it on a new connection.
    QByteArray xid;
    bool reconnected = false;
    // The losses met by the program when this connection was last made.
    uint64_t lossesSeen = 0;
    // The statement reading its rows from the connection as they come (in
    // pipeline and single-row mode), and whether it runs under a savepoint.
    RowStream* stream = nullptr;
    bool streamGuarded = false;
    // Statements that stand or fall together inside a transaction (a
    // StatementBatch) share one savepoint, vq_lote, made with the first of
    // them, instead of one each: batchDepth while a batch is open;
    // batchSavepoint while vq_lote exists on the server (it stays after its
    // batch, innermost, until the next savepoint or end of the transaction
    // releases it); batchFresh once the open batch has made its own.
    int batchDepth = 0;
    bool batchSavepoint = false;
    bool batchFresh = false;
    void forgetBatchSavepoint()
    {
        batchSavepoint = false;
        batchFresh = false;
    }
    // A second connection for a walk that starts while another one holds
    // this connection outside a transaction (two walks merged side by side):
    // both then read as they go.
    std::shared_ptr<PgSession> side;
    // The columns of tables met in results, by table number and column number.
    struct TableColumns {
        QString schema, table;
        QHash<int, QPair<QString, QString>> columns; // number -> name, type
    };
    QHash<Oid, TableColumns> catalog;

    ~PgSession() { disconnect(); }

    void disconnect()
    {
        if (side)
            side->disconnect();
        watch.reset();
        if (conn) {
            PQfinish(conn);
            conn = nullptr;
        }
    }

    bool connected() const { return conn && PQstatus(conn) == CONNECTION_OK; }

    // While one lives the program waits on the connection, whose link is
    // then watched.
    detail::LinkWatch::Wait waiting() { return detail::LinkWatch::Wait(watch.get()); }

    // Whatever another statement still has to read from the connection is
    // read first: one command at a time goes through a connection.
    void settle()
    {
        if (stream)
            stream->takeRest(true);
    }

    bool inTransaction()
    {
        settle();
        if (!connected())
            return false;
        const PGTransactionStatusType t = PQtransactionStatus(conn);
        return t == PQTRANS_INTRANS || t == PQTRANS_INERROR;
    }

    // The server is gone for this program until a connection is made again.
    void noteLost()
    {
        noteServerLost();
        if (!down) {
            down = true;
            ++perdidasServidor();
            notifyServerEvent(ServerEvent::Lost);
        }
    }

    // saving: what was lost was a write (a read-only connection writes nothing).
    [[noreturn]] void throwLost(const QString& detail, bool saving)
    {
        noteLost();
        throw VqError(dberr::NetworkError, lostMessage(saving && !readOnly), detail.trimmed());
    }

    // Called when a command failed: a broken connection is a lost
    // connection, whatever the message said.
    [[noreturn]] void failed(const PGresult* r, bool wasInTransaction)
    {
        if (!conn || PQstatus(conn) != CONNECTION_OK) {
            const QString detail = QString::fromUtf8(conn ? PQerrorMessage(conn) : "");
            lostInTransaction = lostInTransaction || wasInTransaction;
            catalog.clear();
            throwLost(detail, wasInTransaction);
        }
        throwServerError(r);
    }

    // The transaction is over for this end: ended by the layer, or by the
    // server with the connection it went with.
    void forgetTransaction()
    {
        lostInTransaction = false;
        xid.clear();
        forgetBatchSavepoint();
        changes = 0;
    }

    [[noreturn]] void throwServerError(const PGresult* r)
    {
        const QString state = QString::fromLatin1(r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : "");
        const QString msg = QString::fromUtf8(
            r && PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY)
                                                                : PQerrorMessage(conn));
        if (msg.startsWith(QLatin1String("vq\x1f")))
            throwLayerCheckError(msg);
        auto field = [&](int code) { return QString::fromUtf8(r ? PQresultErrorField(r, code) : nullptr); };
        if (state == u"0A000" && msg.contains(QLatin1String("cached plan")))
            throw PlanChanged();
        // The Jet functions on the server raise the runtime's own errors as
        // "VQ" and the error number.
        if (state == u"VQERR" && field(PG_DIAG_MESSAGE_DETAIL).toInt() > 0)
            throw VqError(field(PG_DIAG_MESSAGE_DETAIL).toInt(), msg);
        if (state.startsWith(u"VQ") && state.mid(2).toInt() > 0)
            throw VqError(state.mid(2).toInt(), msg);
        if (state == u"23505")
            throw VqError(err::DuplicateKey,
                QStringLiteral("Los cambios solicitados en la tabla no se realizaron correctamente porque crearían "
                               "valores duplicados en el índice, clave principal o relación. Cambie los datos en el "
                               "campo o los campos que contienen datos duplicados, quite el índice o vuelva a definir "
                               "el índice para permitir entradas duplicadas e inténtelo de nuevo"));
        if (state == u"23502")
            throw VqError(err::NullNotAllowed,
                QStringLiteral("El campo '%1' no puede contener un valor nulo porque la propiedad Requerido para este "
                               "campo está establecida en True. Escriba un valor en este campo")
                    .arg(field(PG_DIAG_COLUMN_NAME)));
        if (state.startsWith(u"23"))
            throw VqError(
                err::Generic, QStringLiteral("Uno o más valores no cumplen las reglas de validación de la tabla"), msg);
        if (state == u"55P03" || state == u"40P01" || state == u"40001" || state == u"57014")
            throw VqError(err::DatabaseLocked,
                QStringLiteral("No se pudo completar la operación; la base de datos está bloqueada por otro terminal"));
        if (state == u"25006")
            throw VqError(dberr::ReadOnly,
                QStringLiteral("No se puede actualizar. La base de datos o el objeto es de sólo lectura"));
        if (state == u"42P01") {
            QString t = quotedName(msg);
            t = t.mid(t.lastIndexOf(u'.') + 1);
            throw VqError(err::TableNotFound,
                QStringLiteral("No se encuentra la tabla o consulta de entrada '%1'. Asegúrese de que existe y de que "
                               "su nombre está escrito correctamente")
                    .arg(t));
        }
        if (state == u"42703") {
            // A name that is no field: the original engine took it for a
            // parameter left without a value.
            QString c = quotedName(msg);
            if (c.isEmpty()) {
                static const QRegularExpression bare(QStringLiteral("^column (\\S+)"));
                c = bare.match(msg).captured(1);
            }
            throw VqError(dberr::TooFewParameters,
                QStringLiteral("Pocos parámetros. Se esperaba 1 (no se encuentra '%1')").arg(c));
        }
        if (state == u"42P07")
            throw VqError(dberr::TableExists, QStringLiteral("La tabla '%1' ya existe").arg(quotedName(msg)));
        if (state == u"42701")
            throw VqError(dberr::DuplicateField,
                QStringLiteral("No se puede definir el campo '%1' más de una vez").arg(quotedName(msg)));
        if (state == u"42601")
            throw VqError(err::SqlSyntax, QStringLiteral("Error de sintaxis en la instrucción SQL"), msg);
        if (state == u"22P02" || state == u"42804")
            throw VqError(err::TypeMismatch, QStringLiteral("No coinciden los tipos de datos"), msg);
        if (state == u"22012")
            throw VqError(err::DivisionByZero, QStringLiteral("División por cero"));
        if (state == u"22003")
            throw VqError(err::Overflow, QStringLiteral("Desbordamiento"), msg);
        if (state == u"3F000")
            throw VqError(err::FileNotFound, QStringLiteral("No se encuentra el archivo '%1'").arg(path));
        // What the server said, in its own words, goes to the log.
        throw VqError(err::Generic, QStringLiteral("El servidor de datos no pudo completar la operación"),
            state + QStringLiteral(": ") + msg);
    }

    // The session as each new connection needs it.
    void setUp()
    {
        lossesSeen = perdidasServidor();
        QString sql = QStringLiteral("SET search_path = %1, vqjet; SET lock_timeout = %2; SET client_encoding = 'UTF8'; "
                                     "SET extra_float_digits = 3; SET application_name = %3; SET client_min_messages = error")
                          .arg(Connection::quote(schema))
                          .arg(std::max(1, busyTimeoutMs))
                          .arg(Connection::quoteText(pgApplicationName(schema)));
        // Every connection to a schema holds its open lock, shared, or alone
        // when opened exclusive: an exclusive one keeps the others out.
        sql += QStringLiteral("; SELECT pg_advisory_lock%1(hashtext(%2), %3)")
                   .arg(exclusive ? QString() : QStringLiteral("_shared"), Connection::quoteText(schema))
                   .arg(kOpenLockKey);
        sql += QStringLiteral("; LISTEN %1").arg(Connection::quote(pgDefinitionsChannel(schema)));
        if (readOnly)
            sql += QStringLiteral("; SET default_transaction_read_only = on");
        const auto waited = waiting();
        Result r(PQexec(conn, sql.toUtf8().constData()));
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK && PQresultStatus(r.get()) != PGRES_TUPLES_OK)
            failed(r.get(), false);
    }

    // A connection the server closed while it sat idle (a restart, an
    // outage) still reads as good until something is read from it: what
    // waits on its socket is read now, so that it is known for lost and
    // made again before the statement goes, rather than failing it.
    void dropIfClosed()
    {
        if (!connected() || PQtransactionStatus(conn) != PQTRANS_IDLE)
            return;
        // The server's last words come first, the end of the stream after
        // them: read until nothing more waits.
        for (int i = 0; i < 8 && PQstatus(conn) == CONNECTION_OK; ++i) {
            pollfd p { PQsocket(conn), POLLIN, 0 };
            if (::poll(&p, 1, 0) <= 0 || PQconsumeInput(conn) == 0)
                break;
        }
    }

    // Connected, or connected again after a loss. A transaction the loss
    // ended stays lost until the layer rolls it back or begins anew.
    void ensure()
    {
        settle();
        if (lostInTransaction)
            throwLost(QStringLiteral("la transacción en curso se ha deshecho"), true);
        dropIfClosed();
        if (connected() && (lossesSeen == perdidasServidor() || PQtransactionStatus(conn) != PQTRANS_IDLE))
            return;
        if (!conn)
            throw VqError(err::ObjectClosed,
                QStringLiteral("El objeto no es válido o ya no está definido (base de datos cerrada)"));
        watch.reset();
        const uint64_t lossesBefore = serverLossesMet();
        noteConnectionAttempt();
        PQreset(conn);
        if (PQstatus(conn) != CONNECTION_OK)
            throwLost(QString::fromUtf8(PQerrorMessage(conn)), false);
        noteServerAnswered(lossesBefore);
        watch = std::make_unique<detail::LinkWatch>(conn, conninfo);
        ++epoch;
        toDeallocate.clear();
        catalog.clear();
        forgetBatchSavepoint();
        reconnected = true;
        setUp();
        // The side connection stood idle through the same loss: it is made
        // again when a walk next needs it, rather than failing once more.
        if (side && !side->stream)
            side.reset();
        if (std::exchange(down, false))
            notifyServerEvent(ServerEvent::Back);
        settleUnknownCommit();
    }

    // How the transaction xid ended, asked on the connection c: nothing
    // while it is still under way (waited for a few seconds) or cannot be told.
    static std::optional<bool> xactStatus(PGconn* c, const QByteArray& xid)
    {
        const char* values[] = { xid.constData() };
        for (int i = 0; i < 100; ++i) {
            Result r(
                PQexecParams(c, "SELECT pg_xact_status(CAST($1 AS xid8))", 1, nullptr, values, nullptr, nullptr, 0));
            if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
                // An id past the server's newest one: the server went down
                // before any of that transaction reached its disk, so it
                // cannot have committed.
                const char* state = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
                if (state && qstrcmp(state, "22023") == 0)
                    return false;
                return std::nullopt;
            }
            if (PQgetisnull(r.get(), 0, 0))
                return std::nullopt;
            const QByteArray status = PQgetvalue(r.get(), 0, 0);
            if (status != "in progress")
                return status == "committed";
            QThread::msleep(50);
        }
        return std::nullopt;
    }

    // The commits of this server left unknown, settled on the connection
    // made again; what is learnt is told.
    void settleUnknownCommit()
    {
        if (!connected())
            return;
        UnknownCommits& u = *unknownCommits();
        const auto pending = u.pending(conninfo);
        if (!pending.empty()) {
            const auto waited = waiting();
            for (const auto& [n, e] : pending) {
                const std::optional<bool> outcome = xactStatus(conn, e.xid);
                if (!outcome)
                    break;
                u.learnt(n, *outcome);
            }
        }
        tellSettledUnknownCommits();
    }

    // Whether the transaction xid ended committed, asked on a new
    // connection; nothing when the server cannot be asked now.
    static std::optional<bool> committedElsewhere(const QString& conninfo, const QByteArray& xid)
    {
        PGconn* c = PQconnectdb(conninfo.toUtf8().constData());
        std::optional<bool> committed;
        if (PQstatus(c) == CONNECTION_OK) {
            detail::LinkWatch watched(c, conninfo);
            const detail::LinkWatch::Wait waited(&watched);
            committed = xactStatus(c, xid);
        }
        PQfinish(c);
        return committed;
    }

    // The statements dropped since the last command go before the next one.
    void deallocatePending()
    {
        settle();
        if (toDeallocate.isEmpty())
            return;
        const QString sql = toDeallocate.join(QStringLiteral("; "));
        toDeallocate.clear();
        const auto waited = waiting();
        Result r(PQexec(conn, sql.toUtf8().constData()));
    }

    // In pipeline mode: the statements dropped since the last command, sent
    // ahead of the next one in the same round trip, in a segment of their
    // own (closed by a sync) so that a failure there touches nothing that
    // follows. Gives how many were sent; their results are read with
    // skipDeallocations() before those of the command.
    int sendDeallocations(bool& ok)
    {
        if (toDeallocate.isEmpty() || !ok)
            return 0;
        const int count = int(toDeallocate.size());
        for (const QString& d : std::as_const(toDeallocate)) {
            const QByteArray text = d.toUtf8();
            if (ok)
                ok = PQsendQueryParams(conn, text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        }
        if (ok)
            ok = PQpipelineSync(conn) == 1;
        toDeallocate.clear();
        return ok ? count : 0;
    }
    void skipDeallocations(int count)
    {
        int empties = 0;
        while (connected()) {
            PGresult* r = PQgetResult(conn);
            if (!r) {
                if (++empties > count + 2)
                    break;
                continue;
            }
            const bool end = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
            PQclear(r);
            if (end)
                break;
        }
    }

    using Send = std::function<int(PGconn*)>;

    // Sends commands in one round trip and gives their results. Inside a
    // transaction they run under a savepoint, released when all went well
    // and rolled back to when one failed (the error is thrown then).
    std::vector<Result> run(const std::vector<Send>& sends)
    {
        ensure();
        settle();
        const auto waited = waiting();
        const bool guarded = inTransaction() && PQtransactionStatus(conn) == PQTRANS_INTRANS;
        // Inside a batch the statements run under the batch's savepoint,
        // made before the first of them (the one a batch before left goes
        // first), and released with the transaction or the next savepoint.
        const bool shared = guarded && batchDepth > 0;
        if (PQenterPipelineMode(conn) != 1)
            failed(nullptr, guarded);
        int sent = 0;
        int lead = 0;
        int trail = 0;
        bool ok = true;
        const int dropped = sendDeallocations(ok);
        const auto command = [&](const char* sql) {
            return PQsendQueryParams(conn, sql, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        };
        if (shared) {
            if (!batchFresh) {
                if (ok && batchSavepoint) {
                    ok = command("RELEASE vq_lote");
                    ++lead;
                }
                if (ok) {
                    ok = command("SAVEPOINT vq_lote");
                    ++lead;
                }
            }
        } else if (guarded) {
            ok = command("SAVEPOINT vq_stmt");
            lead = 1;
        }
        for (const Send& s : sends)
            if (ok) {
                ok = s(conn) == 1;
                ++sent;
            }
        if (ok && guarded && !shared) {
            ok = command("RELEASE vq_stmt");
            trail = 1;
        }
        if (ok)
            ok = PQpipelineSync(conn) == 1;
        if (ok && dropped > 0)
            skipDeallocations(dropped);
        std::vector<Result> results(sends.size() + size_t(lead + trail));
        int slot = 0;
        int empties = 0;
        while (ok) {
            PGresult* r = PQgetResult(conn);
            if (!r) {
                if (PQstatus(conn) != CONNECTION_OK || ++empties > int(results.size()) + 2)
                    break;
                ++slot;
                continue;
            }
            if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) {
                PQclear(r);
                break;
            }
            if (slot < int(results.size()) && !results[size_t(slot)])
                results[size_t(slot)].reset(r);
            else
                PQclear(r);
        }
        PQexitPipelineMode(conn);
        if (!ok || PQstatus(conn) != CONNECTION_OK) {
            if (shared)
                forgetBatchSavepoint();
            failed(nullptr, guarded);
        }
        const PGresult* error = nullptr;
        bool missing = false;
        for (const Result& r : results) {
            if (!r || PQresultStatus(r.get()) == PGRES_FATAL_ERROR) {
                error = r.get();
                missing = !r;
                break;
            }
        }
        if (error || missing) {
            Result keep;
            for (Result& r : results)
                if (r.get() == error)
                    keep = std::move(r);
            if (shared) {
                // The batch is undone back to its savepoint, which goes; a
                // statement of it after this one makes a new one.
                Result back(PQexec(conn, "ROLLBACK TO SAVEPOINT vq_lote; RELEASE vq_lote"));
                (void)back;
                forgetBatchSavepoint();
                try {
                    failed(keep.get(), guarded);
                } catch (const PlanChanged&) {
                    // Prepared again and run alone, the statement would leave
                    // the batch's statements before it undone.
                    throw VqError(err::Generic,
                        QStringLiteral("Las definiciones de la tabla han cambiado durante la grabación; no se ha "
                                       "guardado"));
                }
            }
            if (guarded) {
                Result back(PQexec(conn, "ROLLBACK TO SAVEPOINT vq_stmt; RELEASE vq_stmt"));
                (void)back;
            }
            failed(keep.get(), guarded);
        }
        if (shared) {
            batchSavepoint = true;
            batchFresh = true;
        }
        results.erase(results.begin(), results.begin() + lead);
        results.resize(results.size() - size_t(trail));
        return results;
    }

    Result query(const QString& sql, const QList<QByteArray>& params)
    {
        const QByteArray text = sql.toUtf8();
        std::vector<const char*> values;
        for (const QByteArray& p : params)
            values.push_back(p.isNull() ? nullptr : p.constData());
        auto results = run({ [&](PGconn* c) {
            return PQsendQueryParams(
                c, text.constData(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
        } });
        return std::move(results[0]);
    }

    // The connection for a new walk when this one is taken by another walk
    // outside a transaction (what the walk reads is then what any
    // connection reads); null when the walk must share this connection.
    std::shared_ptr<PgSession> sideForWalk()
    {
        if (!stream || streamGuarded || exclusive || !connected())
            return {};
        if (side && side->stream)
            return {};
        if (!side || !side->conn) {
            auto s = std::make_shared<PgSession>();
            s->conninfo = conninfo;
            s->schema = schema;
            s->path = path;
            s->readOnly = readOnly;
            s->busyTimeoutMs = busyTimeoutMs;
            noteConnectionAttempt();
            s->conn = PQconnectdb(conninfo.toUtf8().constData());
            if (!s->connected())
                return {};
            s->watch = std::make_unique<detail::LinkWatch>(s->conn, conninfo);
            PQsetNoticeProcessor(s->conn, [](void*, const char*) {}, nullptr);
            try {
                s->setUp();
            } catch (const VqError&) {
                return {};
            }
            side = std::move(s);
        }
        return side;
    }

    // Sends a query whose rows the caller reads one at a time as it steps
    // (so a large result never sits whole in memory): under a savepoint
    // inside a transaction, as run() does. Gives the first row, or null
    // when there is none (the stream is over then).
    Result openStream(const Send& send, RowStream* owner)
    {
        ensure();
        settle();
        const auto waited = waiting();
        const bool guarded = inTransaction() && PQtransactionStatus(conn) == PQTRANS_INTRANS;
        if (PQenterPipelineMode(conn) != 1)
            failed(nullptr, guarded);
        bool ok = true;
        const int dropped = sendDeallocations(ok);
        if (guarded)
            ok = PQsendQueryParams(conn, "SAVEPOINT vq_stmt", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        if (ok)
            ok = send(conn) == 1;
        if (ok && guarded)
            ok = PQsendQueryParams(conn, "RELEASE vq_stmt", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        if (ok)
            ok = PQpipelineSync(conn) == 1;
        if (ok && dropped > 0)
            skipDeallocations(dropped);
        stream = owner;
        streamGuarded = guarded;
        if (!ok)
            return endStream({});
        if (guarded) {
            // The savepoint's own result and the end of it.
            Result sp(PQgetResult(conn));
            if (!sp || PQresultStatus(sp.get()) != PGRES_COMMAND_OK)
                return endStream(std::move(sp));
            while (PGresult* r = PQgetResult(conn))
                PQclear(r);
        }
        if (PQsetSingleRowMode(conn) != 1)
            return endStream({});
        return streamRow();
    }

    // The stream's next row, or null at its end (the stream is over then).
    Result streamRow()
    {
        const auto waited = waiting();
        Result r(PQgetResult(conn));
        if (r && PQresultStatus(r.get()) == PGRES_SINGLE_TUPLE)
            return r;
        return endStream(std::move(r));
    }

    // Reads what is left of the stream's pipeline up to its sync and leaves
    // pipeline mode; last is the query's final result (its end, or its
    // error). An error is thrown, the savepoint rolled back to first.
    Result endStream(Result last)
    {
        const auto waited = waiting();
        stream = nullptr;
        const bool guarded = streamGuarded;
        bool failedQuery = !last || PQresultStatus(last.get()) == PGRES_FATAL_ERROR;
        if (!failedQuery && PQresultStatus(last.get()) == PGRES_COMMAND_OK) {
            // A SELECT that made a table gives rows changed, not rows.
            const char* n = PQcmdTuples(last.get());
            changes = n && *n ? std::strtoll(n, nullptr, 10) : 0;
            totalChanges += changes;
        }
        Result error = failedQuery ? std::move(last) : Result();
        int empties = 0;
        while (connected()) {
            PGresult* r = PQgetResult(conn);
            if (!r) {
                if (++empties > 8)
                    break;
                continue;
            }
            const ExecStatusType st = PQresultStatus(r);
            if (st == PGRES_PIPELINE_SYNC) {
                PQclear(r);
                break;
            }
            if (st == PGRES_FATAL_ERROR && !error) {
                error.reset(r);
                failedQuery = true;
            } else
                PQclear(r);
        }
        PQexitPipelineMode(conn);
        if (!connected())
            failed(nullptr, guarded);
        if (failedQuery) {
            if (guarded) {
                Result back(PQexec(conn, "ROLLBACK TO SAVEPOINT vq_stmt; RELEASE vq_stmt"));
                (void)back;
            }
            failed(error.get(), guarded);
        }
        return {};
    }

    const TableColumns* tableColumns(Oid table)
    {
        auto it = catalog.find(table);
        if (it != catalog.end())
            return &it.value();
        // Asked beside a walk that holds this connection, rather than
        // making it keep its rows.
        const std::shared_ptr<PgSession> beside = sideForWalk();
        Result r = (beside ? beside.get() : this)->query(QStringLiteral("SELECT n.nspname, c.relname, a.attnum, a.attname, "
                                        "format_type(a.atttypid, a.atttypmod) FROM pg_catalog.pg_attribute a "
                                        "JOIN pg_catalog.pg_class c ON c.oid = a.attrelid "
                                        "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                                        "WHERE a.attrelid = $1 AND a.attnum > 0 AND NOT a.attisdropped"),
            { QByteArray::number(table) });
        TableColumns t;
        for (int i = 0; i < PQntuples(r.get()); ++i) {
            t.schema = QString::fromUtf8(PQgetvalue(r.get(), i, 0));
            t.table = QString::fromUtf8(PQgetvalue(r.get(), i, 1));
            t.columns.insert(QByteArray(PQgetvalue(r.get(), i, 2)).toInt(),
                { QString::fromUtf8(PQgetvalue(r.get(), i, 3)), QString::fromUtf8(PQgetvalue(r.get(), i, 4)) });
        }
        return &catalog.insert(table, t).value();
    }
};

QString pgApplicationName(const QString& schema) { return QStringLiteral("Venquor ") + schema; }

QString pgDefinitionsChannel(const QString& schema) { return QStringLiteral("vq_ddl_") + schema; }

QString pgStatementText(const QString& sql, const QString& schema, std::vector<QByteArray>* names)
{
    QString out;
    out.reserve(sql.size() + 16);
    std::vector<QByteArray> numbered;
    int next = 0;
    QHash<QString, int> named;
    const QString quotedSchema = Connection::quote(schema);
    auto identChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; };
    for (qsizetype i = 0; i < sql.size();) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype j = detail::endOfQuoted(sql, i);
            const QStringView lit = QStringView(sql).mid(i, j + 1 - i);
            const bool mainQualifier = c == u'"' && lit == u"\"main\"" && j + 1 < sql.size() && sql[j + 1] == u'.'
                && (i == 0 || !identChar(sql[i - 1]));
            if (mainQualifier)
                out += quotedSchema;
            else if (c == u'\'')
                out += toServerText(lit.toString());
            else
                out += lit;
            i = j + 1;
            continue;
        }
        if (c == u'-' && i + 1 < sql.size() && sql[i + 1] == u'-') {
            const qsizetype j = sql.indexOf(u'\n', i);
            const qsizetype end = j < 0 ? sql.size() : j;
            out += QStringView(sql).mid(i, end - i);
            i = end;
            continue;
        }
        if (c == u':' && i + 1 < sql.size() && sql[i + 1] == u':') {
            out += QStringLiteral("::");
            i += 2;
            continue;
        }
        if ((c == u'?' || c == u':') && (i == 0 || sql[i - 1] != u':')) {
            qsizetype j = i + 1;
            if (c == u'?') {
                while (j < sql.size() && sql[j].isDigit())
                    ++j;
                int n;
                if (j == i + 1) {
                    n = ++next;
                    if (int(numbered.size()) < n)
                        numbered.resize(size_t(n));
                } else {
                    n = sql.mid(i + 1, j - i - 1).toInt();
                    next = std::max(next, n);
                    if (int(numbered.size()) < n)
                        numbered.resize(size_t(n));
                    numbered[size_t(n - 1)] = sql.mid(i, j - i).toUtf8();
                }
                out += QStringLiteral("$%1").arg(n);
                i = j;
                continue;
            }
            while (j < sql.size() && identChar(sql[j]))
                ++j;
            if (j > i + 1 && !sql[i + 1].isDigit()) {
                const QString name = sql.mid(i, j - i);
                int n = named.value(name.toLower(), 0);
                if (!n) {
                    n = ++next;
                    named.insert(name.toLower(), n);
                    if (int(numbered.size()) < n)
                        numbered.resize(size_t(n));
                    numbered[size_t(n - 1)] = name.toUtf8();
                }
                out += QStringLiteral("$%1").arg(n);
                i = j;
                continue;
            }
        }
        if (identChar(c)) {
            qsizetype j = i;
            while (j < sql.size() && identChar(sql[j]))
                ++j;
            const QStringView word = QStringView(sql).mid(i, j - i);
            if (word == u"main" && j < sql.size() && sql[j] == u'.' && (i == 0 || sql[i - 1] != u'.'))
                out += quotedSchema;
            else
                out += word;
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    if (names)
        *names = std::move(numbered);
    return out;
}

namespace {

    class PgStatement final : public Statement, private RowStream {
    public:
        PgStatement(std::shared_ptr<PgSession> s, const QString& sql, bool persistent)
            : m_s(std::move(s))
        {
            m_text = pgStatementText(sql, m_s->schema, &m_names).toUtf8();
            QString word;
            firstWord(sql, &word);
            m_readOnly = word == u"SELECT" || word == u"VALUES" || word == u"SHOW" || word == u"EXPLAIN";
            m_namesRowid = sql.contains(QLatin1String("__vq_rowid"), Qt::CaseInsensitive);
            if (word == u"INSERT" && !sql.contains(QLatin1String("RETURNING"), Qt::CaseInsensitive)) {
                // The new row's number comes back with the insert, as SQLite's
                // last rowid does; the layer's own tables have none.
                static const QRegularExpression target(
                    QStringLiteral("^\\s*INSERT\\s+INTO\\s+(?:(\"(?:[^\"]|\"\")*\"|\\w+)\\s*\\.\\s*)?(\"(?:[^\"]|\"\")*\"|\\w+)"),
                    QRegularExpression::CaseInsensitiveOption);
                const auto m = target.match(sql);
                QString table = m.captured(2);
                table.remove(u'"');
                const QString schema = m.captured(1).remove(u'"');
                if (m.hasMatch() && !table.startsWith(QLatin1String("__vq"), Qt::CaseInsensitive)
                    && schema.compare(QLatin1String("vqjet"), Qt::CaseInsensitive) != 0) {
                    m_text += " RETURNING \"__vq_rowid\"";
                    m_idOnly = true;
                }
            }
            m_values.resize(m_names.size());
            Q_UNUSED(persistent);
            prepareOnServer();
        }
        ~PgStatement() override
        {
            try {
                dropRows();
            } catch (...) {
                // A connection that went with the rows: the next command says so.
            }
            if (!m_name.isEmpty() && m_epoch == m_s->epoch && m_s->conn)
                m_s->toDeallocate << QStringLiteral("DEALLOCATE ") + QString::fromLatin1(m_name);
        }

        int parameterCount() const override { return int(m_names.size()); }
        int parameterIndex(const QByteArray& name) const override
        {
            for (size_t i = 0; i < m_names.size(); ++i)
                if (m_names[i] == name)
                    return int(i + 1);
            return 0;
        }
        QByteArray parameterName(int index) const override
        {
            return index >= 1 && index <= int(m_names.size()) ? m_names[size_t(index - 1)] : QByteArray();
        }
        void bind(int index, const Cell& value) override
        {
            if (index < 1 || index > int(m_values.size()))
                throw VqError(err::Generic, QStringLiteral("Parámetro %1 fuera de rango").arg(index));
            m_values[size_t(index - 1)] = value;
        }
        void bindInt(int index, int64_t value) override { bind(index, Cell::integer(value)); }

        bool step() override
        {
            if (m_done) {
                // Run again with the same values, as SQLite does.
                m_done = false;
                m_row = -1;
            }
            m_blobs.clear();
            if (!m_running) {
                execute();
                m_running = true;
            }
            if (advance())
                return true;
            m_running = false;
            m_result.reset();
            m_done = true;
            return false;
        }
        void reset() override
        {
            dropRows();
            m_running = false;
            m_result.reset();
            m_done = false;
            m_row = -1;
            m_blobs.clear();
            for (Cell& v : m_values)
                v = Cell();
        }

        int columnCount() const override { return int(m_visible.size()); }
        QString columnName(int col) const override
        {
            return QString::fromUtf8(PQfname(m_desc.get(), m_visible[size_t(col)]));
        }
        ColumnOrigin columnOrigin(int col) const override
        {
            ColumnOrigin o;
            const int f = m_visible[size_t(col)];
            const Oid table = PQftable(m_desc.get(), f);
            const int number = PQftablecol(m_desc.get(), f);
            if (table == InvalidOid || number <= 0)
                return o;
            const PgSession::TableColumns* t = m_s->tableColumns(table);
            const auto it = t->columns.constFind(number);
            if (it == t->columns.cend())
                return o;
            o.schema = t->schema == m_s->schema ? QStringLiteral("main") : t->schema;
            o.table = t->table;
            o.column = it->first;
            o.declaredType = it->second;
            return o;
        }
        static int64_t wholeOf(double d) { return std::isfinite(d) ? int64_t(d) : 0; }
        Cell::Kind columnKind(int col) const override
        {
            const int f = m_visible[size_t(col)];
            if (cellNull(f))
                return Cell::Null;
            switch (PQftype(m_desc.get(), f)) {
            case kInt2:
            case kInt4:
            case kInt8:
            case kOid:
            case kBool:
                return Cell::Integer;
            case kFloat4:
            case kFloat8:
                return Cell::Real;
            case kNumeric: {
                const char* v = cellValue(f);
                return std::strpbrk(v, ".eEN") ? Cell::Real : Cell::Integer;
            }
            case kBytea:
                return Cell::Blob;
            default:
                return Cell::Text;
            }
        }
        Cell column(int col) const override
        {
            switch (columnKind(col)) {
            case Cell::Null:
                return Cell::null();
            case Cell::Integer:
                return Cell::integer(columnInt(col));
            case Cell::Real:
                return Cell::real(columnDouble(col));
            case Cell::Blob:
                return Cell::blob(columnBytes(col).toByteArray());
            case Cell::Text:
                return Cell::text(columnBytes(col).toByteArray());
            }
            return Cell::null();
        }
        int64_t columnInt(int col) const override
        {
            const int f = m_visible[size_t(col)];
            if (cellNull(f))
                return 0;
            const char* v = cellValue(f);
            switch (PQftype(m_desc.get(), f)) {
            case kBool:
                return v[0] == 't' ? 1 : 0;
            case kInt2:
            case kInt4:
            case kInt8:
            case kOid:
                return std::strtoll(v, nullptr, 10);
            default:
                return wholeOf(detail::parseServerDecimal(v));
            }
        }
        double columnDouble(int col) const override
        {
            const int f = m_visible[size_t(col)];
            if (cellNull(f))
                return 0.0;
            const char* v = cellValue(f);
            if (PQftype(m_desc.get(), f) == kBool)
                return v[0] == 't' ? 1.0 : 0.0;
            return detail::parseServerDecimal(v);
        }
        // Each cell looked up and read once: what columnKind and then
        // columnInt or columnDouble give it.
        void columnNumbers(int first, int count, Cell::Kind* kinds, double* out) const override
        {
            for (int k = 0; k < count; ++k) {
                const int f = m_visible[size_t(first + k)];
                kinds[k] = Cell::Null;
                out[k] = 0.0;
                if (cellNull(f))
                    continue;
                const char* v = cellValue(f);
                switch (PQftype(m_desc.get(), f)) {
                case kBool:
                    kinds[k] = Cell::Integer;
                    out[k] = v[0] == 't' ? 1.0 : 0.0;
                    break;
                case kInt2:
                case kInt4:
                case kInt8:
                case kOid:
                    kinds[k] = Cell::Integer;
                    out[k] = double(std::strtoll(v, nullptr, 10));
                    break;
                case kFloat4:
                case kFloat8:
                    kinds[k] = Cell::Real;
                    out[k] = detail::parseServerDecimal(v);
                    break;
                case kNumeric: {
                    const bool real = std::strpbrk(v, ".eEN") != nullptr;
                    const double d = detail::parseServerDecimal(v);
                    kinds[k] = real ? Cell::Real : Cell::Integer;
                    out[k] = real ? d : double(wholeOf(d));
                    break;
                }
                default:
                    kinds[k] = columnKind(first + k); // text or bytes: no number
                    break;
                }
            }
        }
        QString columnText(int col) const override
        {
            const QByteArrayView b = columnBytes(col);
            return QString::fromUtf8(b.data(), b.size());
        }
        QByteArrayView columnBytes(int col) const override
        {
            const int f = m_visible[size_t(col)];
            if (cellNull(f))
                return QByteArrayView();
            const char* v = cellValue(f);
            auto it = m_blobs.find(col);
            if (it == m_blobs.end() && PQftype(m_desc.get(), f) != kBytea) {
                QByteArray given;
                if (!fromServerText(v, cellLength(f), &given))
                    return QByteArrayView(v, cellLength(f));
                it = m_blobs.insert(col, given);
            }
            if (it == m_blobs.end()) {
                QByteArray bytes;
                if (std::strncmp(v, "\\x", 2) == 0) {
                    bytes = QByteArray::fromHex(QByteArray::fromRawData(v + 2, cellLength(f) - 2));
                } else {
                    size_t n = 0;
                    unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &n);
                    bytes = QByteArray(reinterpret_cast<const char*>(raw), qsizetype(n));
                    PQfreemem(raw);
                }
                it = m_blobs.insert(col, bytes);
            }
            return QByteArrayView(it.value());
        }
        bool readOnly() const override { return m_readOnly; }

    private:
        // Prepares the text under a name of its own and reads what its
        // results look like, in one round trip.
        // While a walk holds the connection outside a transaction, what the
        // results look like is asked on the side connection (prepared on
        // this one when it runs here).
        void prepareOnServer(bool anywhere = true)
        {
            if (std::shared_ptr<PgSession> side = anywhere ? m_s->sideForWalk() : nullptr) {
                auto results = side->run({ [&](PGconn* c) { return PQsendPrepare(c, "", m_text.constData(), 0, nullptr); },
                    [&](PGconn* c) { return PQsendDescribePrepared(c, ""); } });
                m_name.clear();
                m_epoch = 0;
                m_desc = std::move(results[1]);
                // The tables its columns come from, looked up while the side
                // connection is free (the walk will hold it).
                for (int f = 0; f < PQnfields(m_desc.get()); ++f)
                    if (PQftable(m_desc.get(), f) != InvalidOid)
                        m_s->tableColumns(PQftable(m_desc.get(), f));
            } else {
                const QByteArray name = "vq_p" + QByteArray::number(qulonglong(++m_s->nextName));
                auto results = m_s->run({ [&](PGconn* c) { return PQsendPrepare(c, name.constData(), m_text.constData(), 0, nullptr); },
                    [&](PGconn* c) { return PQsendDescribePrepared(c, name.constData()); } });
                m_name = name;
                m_epoch = m_s->epoch;
                m_desc = std::move(results[1]);
            }
            m_visible.clear();
            bool rowidShown = !m_namesRowid;
            for (int f = 0; f < PQnfields(m_desc.get()); ++f) {
                if (std::strcmp(PQfname(m_desc.get(), f), "__vq_rowid") == 0) {
                    // A table's row number shows only where the text asks for it.
                    if (rowidShown)
                        continue;
                    rowidShown = true;
                }
                m_visible.push_back(f);
            }
        }

        // The server typed the parameter as text from its context.
        bool textParameter(int i) const
        {
            if (!m_desc || i >= PQnparams(m_desc.get()))
                return false;
            const Oid t = PQparamtype(m_desc.get(), i);
            return t == 25 || t == 1043 || t == 705;
        }

        void execute()
        {
            std::vector<QByteArray> texts(m_values.size());
            std::vector<const char*> values(m_values.size(), nullptr);
            for (size_t i = 0; i < m_values.size(); ++i) {
                const Cell& v = m_values[i];
                switch (v.kind) {
                case Cell::Null:
                    continue;
                case Cell::Integer:
                    texts[i] = QByteArray::number(qlonglong(v.i));
                    break;
                case Cell::Real:
                    if (std::isnan(v.d))
                        texts[i] = "NaN";
                    else if (std::isinf(v.d))
                        texts[i] = v.d > 0 ? "Infinity" : "-Infinity";
                    else if (textParameter(int(i))) {
                        // A number where the server reads text (a Jet function
                        // that also takes texts): written as Jet writes a number
                        // as text, which is how the function reads it back.
                        texts[i] = QByteArray::number(v.d, 'g', 15).replace('.', ',');
                    } else
                        texts[i] = QByteArray::number(v.d, 'g', 17);
                    break;
                case Cell::Text:
                    texts[i] = toServerText(v.bytes);
                    if (texts[i].isNull())
                        texts[i] = QByteArray("");
                    break;
                case Cell::Blob:
                    texts[i] = "\\x" + v.bytes.toHex();
                    break;
                }
                values[i] = texts[i].constData();
            }
            const auto send = [&](PGconn* c) {
                return PQsendQueryPrepared(c, m_name.constData(), int(values.size()), values.data(), nullptr, nullptr, 0);
            };
            const bool walk = m_readOnly && !m_idOnly;
            std::shared_ptr<PgSession> side = walk ? m_s->sideForWalk() : nullptr;
            if (!side) {
                // A lost transaction is refused before preparing again; a
                // connection made again has none of the statements prepared.
                m_s->ensure();
                if (m_epoch != m_s->epoch)
                    prepareOnServer(false);
            }
            if (walk) {
                // Rows read as the caller steps through them.
                m_row = -1;
                if (side) {
                    m_on = side;
                    m_result = side->openStream(
                        [&](PGconn* c) {
                            return PQsendQueryParams(
                                c, m_text.constData(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
                        },
                        this);
                    return;
                }
                m_on = m_s;
                try {
                    m_result = m_s->openStream(send, this);
                } catch (const PlanChanged&) {
                    m_s->toDeallocate << QStringLiteral("DEALLOCATE ") + QString::fromLatin1(m_name);
                    prepareOnServer(false);
                    m_result = m_s->openStream(send, this);
                }
                return;
            }
            std::vector<Result> results;
            try {
                results = m_s->run({ send });
            } catch (const PlanChanged&) {
                // Another terminal changed the table under the statement:
                // prepared again, it gives the columns the table has now.
                m_s->toDeallocate << QStringLiteral("DEALLOCATE ") + QString::fromLatin1(m_name);
                prepareOnServer(false);
                results = m_s->run({ send });
            }
            Result r = std::move(results[0]);
            m_row = -1;
            if (PQresultStatus(r.get()) == PGRES_COMMAND_OK || m_idOnly) {
                const char* n = PQcmdTuples(r.get());
                m_s->changes = n && *n ? std::strtoll(n, nullptr, 10) : 0;
                m_s->totalChanges += m_s->changes;
                if (m_idOnly) {
                    const int rows = PQntuples(r.get());
                    if (rows > 0 && !PQgetisnull(r.get(), rows - 1, 0))
                        m_s->lastInsertId = std::strtoll(PQgetvalue(r.get(), rows - 1, 0), nullptr, 10);
                }
                return;
            }
            if (!m_readOnly) {
                const char* n = PQcmdTuples(r.get());
                m_s->changes = n && *n ? std::strtoll(n, nullptr, 10) : 0;
                m_s->totalChanges += m_s->changes;
            }
            m_result = std::move(r);
        }

        // Onto the next row: of the result in hand, of the rows kept when
        // another command needed the connection, or of the stream; false at
        // the end of the rows.
        bool advance()
        {
            if (!m_onKept && m_result && ++m_row < PQntuples(m_result.get()))
                return true;
            m_result.reset();
            if (m_keptRow + 1 < m_kept.count()) {
                ++m_keptRow;
                m_onKept = true;
                return true;
            }
            m_onKept = false;
            m_kept.clear();
            m_keptRow = -1;
            if (m_failure) {
                // The error that ended the rows while they were being kept.
                std::rethrow_exception(std::exchange(m_failure, nullptr));
            }
            if (!m_on || m_on->stream != this)
                return false;
            m_result = m_on->streamRow();
            m_row = 0;
            return bool(m_result);
        }

        void takeRest(bool keep) override
        {
            try {
                while (Result r = m_on->streamRow())
                    if (keep)
                        m_kept.add(r.get());
            } catch (...) {
                // Told when the rows before it have been read.
                if (keep)
                    m_failure = std::current_exception();
            }
        }

        // The rows not read yet are of no more use.
        void dropRows()
        {
            if (m_on && m_on->stream == this)
                takeRest(false);
            m_kept.clear();
            m_keptRow = -1;
            m_onKept = false;
            m_failure = nullptr;
        }

        // The values of the current row.
        bool cellNull(int f) const { return m_onKept ? m_kept.isNull(m_keptRow, f) : PQgetisnull(m_result.get(), m_row, f); }
        const char* cellValue(int f) const
        {
            return m_onKept ? m_kept.value(m_keptRow, f) : PQgetvalue(m_result.get(), m_row, f);
        }
        int cellLength(int f) const
        {
            return m_onKept ? m_kept.length(m_keptRow, f) : PQgetlength(m_result.get(), m_row, f);
        }

        // Rows read ahead of the caller, their values packed one after
        // another (each ended by a NUL, as the server library gives them).
        class KeptRows {
        public:
            int count() const { return m_fields ? int(m_lengths.size() / size_t(m_fields)) : 0; }
            void add(const PGresult* r)
            {
                m_fields = PQnfields(r);
                for (int f = 0; f < m_fields; ++f) {
                    if (PQgetisnull(r, 0, f)) {
                        m_starts.push_back(0);
                        m_lengths.push_back(-1);
                        continue;
                    }
                    const int n = PQgetlength(r, 0, f);
                    m_starts.push_back(m_bytes.size());
                    m_lengths.push_back(n);
                    m_bytes.insert(m_bytes.end(), PQgetvalue(r, 0, f), PQgetvalue(r, 0, f) + n);
                    m_bytes.push_back('\0');
                }
            }
            void clear()
            {
                m_bytes = {};
                m_starts = {};
                m_lengths = {};
            }
            bool isNull(int row, int f) const { return m_lengths[at(row, f)] < 0; }
            const char* value(int row, int f) const
            {
                const size_t i = at(row, f);
                return m_lengths[i] < 0 ? "" : m_bytes.data() + m_starts[i];
            }
            int length(int row, int f) const { return std::max(0, m_lengths[at(row, f)]); }

        private:
            size_t at(int row, int f) const { return size_t(row) * size_t(m_fields) + size_t(f); }
            int m_fields = 0;
            std::vector<char> m_bytes;
            std::vector<size_t> m_starts;
            std::vector<int> m_lengths;
        };

        std::shared_ptr<PgSession> m_s;
        std::shared_ptr<PgSession> m_on; // where the rows of the walk come from
        KeptRows m_kept;
        int m_keptRow = -1;
        bool m_onKept = false;
        bool m_running = false;
        std::exception_ptr m_failure;
        QByteArray m_text;
        QByteArray m_name;
        uint64_t m_epoch = 0;
        std::vector<QByteArray> m_names;
        std::vector<Cell> m_values;
        Result m_desc;
        std::vector<int> m_visible;
        Result m_result;
        int m_row = -1;
        bool m_done = false;
        bool m_readOnly = false;
        bool m_namesRowid = false;
        bool m_idOnly = false;
        mutable QHash<int, QByteArray> m_blobs;
    };

    // New rows of one table as one COPY FROM STDIN in text form: one round
    // trip for the whole table instead of one a row. Each value is written as
    // a statement's parameter is (the server reads it with the column type's
    // own input), with COPY's escapes for backslash, tab and line ends.
    class PgRowWriter final : public RowWriter {
    public:
        PgRowWriter(std::shared_ptr<PgSession> s, const QString& table, const QStringList& columns)
            : m_s(std::move(s))
        {
            QStringList cols;
            for (const QString& c : columns)
                cols << Connection::quote(c);
            const QString list = cols.join(QStringLiteral(", "));
            const QString target = QStringLiteral("main.") + Connection::quote(table);
            // Which columns take text: a number goes there as Jet writes it.
            {
                Result types = m_s->query(
                    pgStatementText(QStringLiteral("SELECT %1 FROM %2 WHERE false").arg(list, target), m_s->schema), {});
                for (int f = 0; f < PQnfields(types.get()); ++f) {
                    const Oid t = PQftype(types.get(), f);
                    m_textColumn.push_back(t == 25 || t == 1043 || t == 705);
                }
            }
            m_s->deallocatePending();
            const auto waited = m_s->waiting();
            m_guarded = m_s->inTransaction() && PQtransactionStatus(m_s->conn) == PQTRANS_INTRANS;
            if (m_guarded) {
                Result r(PQexec(m_s->conn, "SAVEPOINT vq_stmt"));
                if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
                    m_s->failed(r.get(), m_guarded);
            }
            const QByteArray copy
                = pgStatementText(QStringLiteral("COPY %1 (%2) FROM STDIN").arg(target, list), m_s->schema).toUtf8();
            Result r(PQexec(m_s->conn, copy.constData()));
            if (PQresultStatus(r.get()) != PGRES_COPY_IN)
                giveUp(std::move(r));
            m_open = true;
            m_buffer.reserve(kChunk + 4096);
        }
        ~PgRowWriter() override
        {
            if (!m_open || !m_s->conn)
                return;
            // Dropped half way: the server throws away what it took.
            const auto waited = m_s->waiting();
            PQputCopyEnd(m_s->conn, "abandoned");
            while (PGresult* r = PQgetResult(m_s->conn))
                PQclear(r);
            if (!m_s->connected())
                m_s->lostInTransaction = m_s->lostInTransaction || m_guarded;
            else if (m_guarded)
                Result(PQexec(m_s->conn, "ROLLBACK TO SAVEPOINT vq_stmt; RELEASE vq_stmt"));
        }

        void add(const std::vector<Cell>& row) override
        {
            if (!m_open)
                throw VqError(err::Generic, QStringLiteral("La copia de filas ya ha terminado"));
            for (size_t i = 0; i < row.size(); ++i) {
                if (i > 0)
                    m_buffer += '\t';
                append(row[i], i < m_textColumn.size() && m_textColumn[i]);
            }
            m_buffer += '\n';
            if (m_buffer.size() >= kChunk)
                send();
        }

        void finish() override
        {
            if (!m_open)
                throw VqError(err::Generic, QStringLiteral("La copia de filas ya ha terminado"));
            const auto waited = m_s->waiting();
            send();
            if (PQputCopyEnd(m_s->conn, nullptr) != 1)
                giveUp({});
            m_open = false;
            Result outcome;
            while (PGresult* r = PQgetResult(m_s->conn))
                if (!outcome || PQresultStatus(r) == PGRES_FATAL_ERROR)
                    outcome.reset(r);
                else
                    PQclear(r);
            if (!outcome || PQresultStatus(outcome.get()) != PGRES_COMMAND_OK)
                giveUp(std::move(outcome));
            if (m_guarded) {
                Result r(PQexec(m_s->conn, "RELEASE vq_stmt"));
                if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
                    m_s->failed(r.get(), m_guarded);
            }
            const char* n = PQcmdTuples(outcome.get());
            m_s->changes = n && *n ? std::strtoll(n, nullptr, 10) : 0;
            m_s->totalChanges += m_s->changes;
        }

    private:
        static constexpr qsizetype kChunk = 1 << 20;

        void send()
        {
            if (m_buffer.isEmpty())
                return;
            const auto waited = m_s->waiting();
            if (PQputCopyData(m_s->conn, m_buffer.constData(), int(m_buffer.size())) != 1)
                giveUp({});
            m_buffer.clear();
        }

        // The server refused the copy, or the connection went: the server's
        // error (read now when not given), the statement's savepoint rolled
        // back to, and the error thrown.
        [[noreturn]] void giveUp(Result error)
        {
            const auto waited = m_s->waiting();
            m_open = false;
            if (m_s->connected()) {
                while (PGresult* r = PQgetResult(m_s->conn)) {
                    if (!error || (PQresultStatus(error.get()) != PGRES_FATAL_ERROR
                                      && PQresultStatus(r) == PGRES_FATAL_ERROR))
                        error.reset(r);
                    else
                        PQclear(r);
                }
                if (m_guarded)
                    Result(PQexec(m_s->conn, "ROLLBACK TO SAVEPOINT vq_stmt; RELEASE vq_stmt"));
            }
            m_s->failed(error && PQresultStatus(error.get()) == PGRES_FATAL_ERROR ? error.get() : nullptr, m_guarded);
        }

        void append(const Cell& v, bool textColumn)
        {
            char digits[32];
            switch (v.kind) {
            case Cell::Null:
                m_buffer += "\\N";
                return;
            case Cell::Integer: {
                const auto r = std::to_chars(digits, digits + sizeof digits, v.i);
                m_buffer.append(digits, r.ptr - digits);
                return;
            }
            case Cell::Real:
                if (std::isnan(v.d))
                    m_buffer += "NaN";
                else if (std::isinf(v.d))
                    m_buffer += v.d > 0 ? "Infinity" : "-Infinity";
                else if (textColumn)
                    m_buffer += QByteArray::number(v.d, 'g', 15).replace('.', ',');
                else {
                    // The shortest digits that read back as the same double.
                    const auto r = std::to_chars(digits, digits + sizeof digits, v.d);
                    m_buffer.append(digits, r.ptr - digits);
                }
                return;
            case Cell::Text:
                appendEscaped(toServerText(v.bytes));
                return;
            case Cell::Blob: {
                static constexpr char hex[] = "0123456789abcdef";
                m_buffer += "\\\\x";
                const qsizetype at = m_buffer.size();
                m_buffer.resize(at + 2 * v.bytes.size());
                char* out = m_buffer.data() + at;
                for (const char c : v.bytes) {
                    *out++ = hex[(uchar(c) >> 4) & 0xf];
                    *out++ = hex[uchar(c) & 0xf];
                }
                return;
            }
            }
        }

        void appendEscaped(const QByteArray& text)
        {
            const char* p = text.constData();
            const char* end = p + text.size();
            while (p < end) {
                const char* q = p;
                while (q < end && *q != '\\' && *q != '\t' && *q != '\n' && *q != '\r')
                    ++q;
                m_buffer.append(p, q - p);
                if (q == end)
                    break;
                switch (*q) {
                case '\\':
                    m_buffer += "\\\\";
                    break;
                case '\t':
                    m_buffer += "\\t";
                    break;
                case '\n':
                    m_buffer += "\\n";
                    break;
                default:
                    m_buffer += "\\r";
                    break;
                }
                p = q + 1;
            }
        }

        std::shared_ptr<PgSession> m_s;
        std::vector<bool> m_textColumn;
        QByteArray m_buffer;
        bool m_guarded = false;
        bool m_open = false;
    };

    // The Jet library is brought up to date once per server and database.
    QSet<QString>& librariesChecked()
    {
        static QSet<QString> s;
        return s;
    }
    QMutex& librariesMutex()
    {
        static QMutex m;
        return m;
    }

} // namespace

std::unique_ptr<PgConnection> PgConnection::open(
    const QString& conninfo, const QString& schema, const QString& path, const PgOpenOptions& options)
{
    auto s = std::make_shared<PgSession>();
    s->conninfo = conninfo;
    s->schema = schema;
    s->path = path;
    s->readOnly = options.readOnly;
    s->exclusive = options.exclusive;
    s->busyTimeoutMs = options.busyTimeoutMs;
    const uint64_t lossesBefore = serverLossesMet();
    noteConnectionAttempt();
    s->conn = PQconnectdb(conninfo.toUtf8().constData());
    if (!s->conn || PQstatus(s->conn) != CONNECTION_OK) {
        // What cannot be reached is the server and the database it keeps,
        // never the file of that name in the program's folder; the path
        // goes to the detail, for the log.
        noteServerLost();
        const QString detail = QString::fromUtf8(s->conn ? PQerrorMessage(s->conn) : "").trimmed();
        throw VqError(dberr::NetworkError,
            QStringLiteral("No se puede conectar con el servidor de datos para abrir ") + serverDatabaseWords(path),
            path + QStringLiteral(": ") + detail);
    }
    noteServerAnswered(lossesBefore);
    s->watch = std::make_unique<detail::LinkWatch>(s->conn, conninfo);
    const auto waited = s->waiting();
    // Notices ("already exists, skipping"...) are no business of the program.
    PQsetNoticeProcessor(s->conn, [](void*, const char*) {}, nullptr);
    auto simple = [&](const QString& sql) {
        Result r(PQexec(s->conn, sql.toUtf8().constData()));
        const ExecStatusType st = PQresultStatus(r.get());
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
            s->failed(r.get(), false);
        return r;
    };
    {
        QMutexLocker lock(&librariesMutex());
        if (!librariesChecked().contains(conninfo)) {
            int have = 0;
            Result there = simple(QStringLiteral("SELECT to_regclass('vqjet.version') IS NOT NULL"));
            if (PQntuples(there.get()) > 0 && PQgetvalue(there.get(), 0, 0)[0] == 't') {
                Result v = simple(QStringLiteral("SELECT coalesce(max(version), 0) FROM vqjet.version"));
                have = QByteArray(PQgetvalue(v.get(), 0, 0)).toInt();
            }
            if (have < kPgJetLibraryVersion)
                simple(pgJetLibrarySql());
            librariesChecked().insert(conninfo);
        }
    }
    {
        const QByteArray name = schema.toUtf8();
        const char* values[] = { name.constData() };
        Result r(PQexecParams(s->conn, "SELECT 1 FROM pg_catalog.pg_namespace WHERE nspname = $1", 1, nullptr, values,
            nullptr, nullptr, 0));
        if (PQresultStatus(r.get()) != PGRES_TUPLES_OK)
            s->failed(r.get(), false);
        if (PQntuples(r.get()) == 0) {
            if (!options.create || options.readOnly)
                throw VqError(err::FileNotFound, QStringLiteral("No se encuentra el archivo '%1'").arg(path));
            simple(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(quote(schema)));
        }
    }
    s->setUp();
    std::unique_ptr<PgConnection> c(new PgConnection);
    c->m_s = std::move(s);
    return c;
}

PgConnection::~PgConnection() { close(); }

void PgConnection::beginBatch()
{
    if (m_s->batchDepth++ == 0)
        m_s->batchFresh = false;
}

void PgConnection::endBatch()
{
    if (m_s->batchDepth > 0 && --m_s->batchDepth == 0)
        m_s->batchFresh = false;
}

void PgConnection::close()
{
    if (m_s)
        m_s->disconnect(); // an open transaction is rolled back by the server
}

std::unique_ptr<Statement> PgConnection::prepare(const QString& sql, bool persistent)
{
    return std::make_unique<PgStatement>(m_s, sql, persistent);
}

void PgConnection::exec(const QString& sql)
{
    QString word;
    firstWord(sql, &word);
    const bool control = word == u"BEGIN" || word == u"COMMIT" || word == u"ROLLBACK" || word == u"SAVEPOINT"
        || word == u"RELEASE" || word == u"END";
    const bool rollsBackAll = word == u"ROLLBACK" && !sql.contains(QLatin1String(" TO "), Qt::CaseInsensitive);
    if (word == u"BEGIN" || rollsBackAll)
        m_s->lostInTransaction = false; // the layer knows the transaction is gone
    if (rollsBackAll && m_s->conn && !m_s->connected()) {
        // The transaction went with the connection, rolled back by the
        // server then: no connection is made again (and waited for) to end it.
        m_s->forgetTransaction();
        return;
    }
    m_s->ensure();
    const bool wasInTx = m_s->inTransaction();
    std::optional<detail::LinkWatch::Wait> waited;
    waited.emplace(m_s->watch.get());
    QString text = pgStatementText(sql, m_s->schema);
    if (m_s->batchSavepoint) {
        // A batch's savepoint is kept the innermost one: it goes before
        // another is made, released or rolled back to, and with the
        // transaction.
        const bool ends = word == u"BEGIN" || word == u"COMMIT" || word == u"END" || rollsBackAll;
        const bool savepoints = sql.contains(QLatin1String("SAVEPOINT"), Qt::CaseInsensitive)
            || sql.contains(QLatin1String("RELEASE"), Qt::CaseInsensitive)
            || sql.contains(QLatin1String("ROLLBACK"), Qt::CaseInsensitive);
        if (ends || savepoints) {
            if (!ends)
                text.prepend(QStringLiteral("RELEASE vq_lote; "));
            m_s->forgetBatchSavepoint();
        }
    }
    if (word == u"BEGIN" && !sql.contains(QLatin1String("COMMIT"), Qt::CaseInsensitive))
        text += QStringLiteral("; SELECT pg_current_xact_id()");
    const QByteArray xid = std::exchange(m_s->xid, {});
    Result r(PQexec(m_s->conn, text.toUtf8().constData()));
    const ExecStatusType st = PQresultStatus(r.get());
    // The transaction's id stays until the transaction ends: a part of it
    // undone (back to a savepoint) leaves it open, and its commit is still
    // asked about by that id.
    const bool txEnds = word == u"COMMIT" || word == u"END" || rollsBackAll;
    if (word == u"BEGIN" && st == PGRES_TUPLES_OK && PQntuples(r.get()) == 1 && !PQgetisnull(r.get(), 0, 0))
        m_s->xid = PQgetvalue(r.get(), 0, 0);
    else if (!txEnds)
        m_s->xid = xid;
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK && word == u"COMMIT" && !xid.isEmpty() && !m_s->connected()) {
        waited.reset();
        const std::optional<bool> committed = PgSession::committedElsewhere(m_s->conninfo, xid);
        if (committed && *committed) {
            // The server committed before the connection went: a save (a
            // retry would store it twice). Connected again now if the server
            // answers, or by the next statement.
            m_s->changes = 0;
            try {
                m_s->ensure();
            } catch (const VqError&) {
            }
            return;
        }
        if (!committed) {
            // Nobody to ask: neither a save nor a failure. The server is
            // asked again as soon as a connection is made.
            const QString detail = QString::fromUtf8(PQerrorMessage(m_s->conn)).trimmed();
            const UnknownCommit commit = newUnknownCommit(m_s->conninfo, xid);
            m_s->catalog.clear();
            noteServerLost();
            if (!m_s->down) {
                m_s->down = true;
                ++perdidasServidor();
                notifyServerEvent(ServerEvent::Lost);
            }
            throw UnknownCommitError(commit,
                QStringLiteral("No se sabe si se guardó: se perdió la conexión con el servidor mientras se "
                               "confirmaban los cambios. Se comprobará en cuanto vuelva la conexión"),
                detail);
        }
    }
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
        if (rollsBackAll && !m_s->connected()) {
            // The connection went under the ROLLBACK: the server rolls the
            // transaction back as it drops the session, so it is over, as
            // asked. The loss stands; the next statement, whatever it is,
            // connects again.
            m_s->catalog.clear();
            m_s->noteLost();
            m_s->forgetTransaction();
            return;
        }
        // Text that opened a transaction and then failed (a lock not had in
        // time) leaves none open, as a failed BEGIN IMMEDIATE does.
        if (!wasInTx && m_s->inTransaction())
            Result(PQexec(m_s->conn, "ROLLBACK"));
        m_s->failed(r.get(), wasInTx);
    }
    if (!control)
        m_s->catalog.clear(); // definitions may have changed
    if (word == u"COMMIT" && qstrcmp(PQcmdStatus(r.get()), "ROLLBACK") == 0)
        // The server ends a failed transaction with a rollback, and says so only here.
        throw VqError(err::Generic, QStringLiteral("No se pudo confirmar la transacción; se han deshecho sus cambios"));
    const char* n = PQcmdTuples(r.get());
    m_s->changes = n && *n ? std::strtoll(n, nullptr, 10) : 0;
    m_s->totalChanges += m_s->changes;
}

std::unique_ptr<RowWriter> PgConnection::writeRows(const QString& table, const QStringList& columns)
{
    m_s->ensure();
    return std::make_unique<PgRowWriter>(m_s, table, columns);
}

int64_t PgConnection::changes() const { return m_s->changes; }
int64_t PgConnection::totalChanges() const { return m_s->totalChanges; }
int64_t PgConnection::lastInsertId() const { return m_s->lastInsertId; }
bool PgConnection::inTransaction() const { return m_s->inTransaction(); }
bool PgConnection::readOnly() const { return m_s->readOnly; }
QString PgConnection::path() const { return m_s->path; }
QString PgConnection::schema() const { return m_s->schema; }
void PgConnection::clearCatalogCache() { m_s->catalog.clear(); }

std::optional<bool> PgConnection::unknownCommitOutcome(UnknownCommit commit)
{
    const auto known = [commit]() -> std::optional<std::optional<bool>> {
        UnknownCommits& u = *unknownCommits();
        const QMutexLocker lock(&u.mutex);
        const auto it = u.entries.find(commit);
        if (it == u.entries.end())
            return std::optional<bool>(); // no such commit: nothing to tell
        if (it->second.outcome)
            return it->second.outcome;
        return std::nullopt;
    };
    // Asked on this connection, made again first when a loss left it down
    // (an outcome the watch learnt meanwhile comes after the return it
    // tells).
    try {
        m_s->ensure();
    } catch (const VqError&) {
    }
    m_s->settleUnknownCommit();
    return known().value_or(std::nullopt);
}

bool unknownCommitsPending() { return !unknownCommits()->pending().empty(); }

std::optional<bool> learntUnknownCommitOutcome(uint64_t commit)
{
    UnknownCommits& u = *unknownCommits();
    const QMutexLocker lock(&u.mutex);
    const auto it = u.entries.find(commit);
    return it == u.entries.end() ? std::nullopt : it->second.outcome;
}

std::function<void()> unknownCommitsSettler()
{
    // Held by the work: the program may go back to its start meanwhile.
    return [held = unknownCommits()] {
        for (const auto& [n, e] : held->pending())
            if (const std::optional<bool> outcome = PgSession::committedElsewhere(e.conninfo, e.xid))
                held->learnt(n, *outcome);
    };
}

void tellSettledUnknownCommits()
{
    UnknownCommits& u = *unknownCommits();
    std::vector<std::pair<UnknownCommit, bool>> told;
    {
        const QMutexLocker lock(&u.mutex);
        for (auto& [n, e] : u.entries)
            if (e.outcome && !std::exchange(e.told, true))
                told.emplace_back(n, *e.outcome);
    }
    for (const auto& [n, stored] : told)
        notifyServerEvent(stored ? ServerEvent::UnknownCommitStored : ServerEvent::UnknownCommitNotStored, n);
}

bool PgConnection::definitionsChanged()
{
    bool changed = std::exchange(m_s->reconnected, false);
    if (!m_s->connected())
        return true;
    PQconsumeInput(m_s->conn);
    while (PGnotify* n = PQnotifies(m_s->conn)) {
        changed = true;
        PQfreemem(n);
    }
    return changed;
}

} // namespace vq::db
