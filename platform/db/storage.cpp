#include "platform/db/storage.h"

#include "platform/db/copydatabase.h"
#include "platform/db/database.h"
#include "platform/db/engine.h"
#include "platform/db/linkwatch.h"
#include "platform/db/server.h"
#include "platform/error.h"
#include "platform/sqlitebackup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <libpq-fe.h>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace vq::db {

namespace {

    // The second key of a schema's open lock (the first is the hash of the
    // schema's name), which every connection to the schema holds shared.
    constexpr int kOpenMarkClass = 0x5651;

    // The first key of a terminal hold is the hash of the schema's name with
    // this after it; the second, the terminal's number.
    const QString kTerminalHoldTag = QStringLiteral("/terminal");

    QString alreadyExists(const QString& name) { return QStringLiteral("El archivo '%1' ya existe").arg(name); }

    // ---- Files --------------------------------------------------------------

    bool isCompanyFileName(const QString& name)
    {
        static const QRegularExpression re(
            QStringLiteral("^[^.]{2}\\.mdb$"), QRegularExpression::CaseInsensitiveOption);
        return re.match(name).hasMatch();
    }

    void removeFile(const QString& path)
    {
        for (const QString& suffix :
            { QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal") })
            QFile::remove(path + suffix);
    }

    void renameFile(const QString& from, const QString& to)
    {
        const QByteArray o = QFile::encodeName(from);
        const QByteArray d = QFile::encodeName(to);
        if (!QFileInfo(from).isFile())
            throw VqError(err::FileNotFound, QStringLiteral("No se encuentra el archivo '%1'").arg(from));
        // The link fails when the name is taken: the test and the rename are
        // one step of the file system.
        if (::link(o.constData(), d.constData()) != 0) {
            if (errno == EEXIST)
                throw VqError(err::FileIo, alreadyExists(to));
            throw VqError(err::FileIo, QStringLiteral("Error de acceso a la ruta o el archivo '%1'").arg(to));
        }
        ::unlink(o.constData());
    }

    // ---- Server ---------------------------------------------------------------

    struct Result {
        PGresult* r = nullptr;
        ~Result() { PQclear(r); }
        int rows() const { return PQntuples(r); }
        QString text(int row, int col) const { return QString::fromUtf8(PQgetvalue(r, row, col)); }
    };

    class Admin {
    public:
        Admin()
        {
            m_conn = PQconnectdb(server().conninfo().toUtf8().constData());
            if (PQstatus(m_conn) != CONNECTION_OK) {
                const QString why = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
                PQfinish(m_conn);
                m_conn = nullptr;
                throw VqError(err::Generic,
                    QStringLiteral("No se pudo conectar con el servidor (%1)").arg(server().description()), why);
            }
            // What the server only notes ("does not exist, skipping") is no news to the user.
            PQsetNoticeProcessor(m_conn, [](void*, const char*) {}, nullptr);
            m_watch = std::make_unique<detail::LinkWatch>(m_conn, server().conninfo());
        }
        ~Admin()
        {
            m_watch.reset();
            PQfinish(m_conn);
        }
        Admin(const Admin&) = delete;
        Admin& operator=(const Admin&) = delete;

        // Runs one statement with text parameters ($1...). Errors: VqError;
        // sqlState gives the server's code of the failure to callers that
        // tell one apart.
        std::unique_ptr<Result> run(const QString& sql, const QStringList& params = {}, QByteArray* sqlState = nullptr)
        {
            std::vector<QByteArray> values;
            std::vector<const char*> ptrs;
            for (const QString& p : params)
                values.push_back(p.toUtf8());
            for (const QByteArray& v : values)
                ptrs.push_back(v.constData());
            auto res = std::make_unique<Result>();
            const detail::LinkWatch::Wait waited(m_watch.get());
            res->r = PQexecParams(m_conn, sql.toUtf8().constData(), int(ptrs.size()), nullptr,
                ptrs.empty() ? nullptr : ptrs.data(), nullptr, nullptr, 0);
            const ExecStatusType st = PQresultStatus(res->r);
            if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
                const char* code = PQresultErrorField(res->r, PG_DIAG_SQLSTATE);
                if (sqlState)
                    *sqlState = code ? QByteArray(code) : QByteArray();
                throw VqError(err::Generic,
                    QStringLiteral("El servidor no pudo completar la operación: %1")
                        .arg(QString::fromUtf8(PQresultErrorMessage(res->r)).trimmed()));
            }
            return res;
        }

    private:
        PGconn* m_conn = nullptr;
        std::unique_ptr<detail::LinkWatch> m_watch;
    };

    QString schemaOf(const QString& path) { return schemaForFile(QFileInfo(path).fileName()); }

    // Opens a database in the working folder or on the server, whatever the
    // server in use for the rest of the program is.
    std::unique_ptr<Database> openOn(bool onTheServer, const QString& path, const OpenOptions& options)
    {
        OpenOptions o = options;
        o.location = onTheServer ? Location::Server : Location::File;
        auto db = Database::open(path, o);
        if ((db->connection().dialect() == Dialect::Postgres) != onTheServer) {
            // Only the server can be missing: what the open made is a file.
            db->close();
            if (options.create)
                removeFile(path);
            throw VqError(err::Generic,
                QStringLiteral("Esta versión del programa no puede abrir '%1' en el servidor (%2)")
                    .arg(QFileInfo(path).fileName(), server().description()));
        }
        return db;
    }

    QString pgDumpProgram()
    {
        const QString env = qEnvironmentVariable("VQ_PG_BIN");
        if (!env.isEmpty() && QFileInfo(QDir(env).filePath(QStringLiteral("pg_dump"))).isExecutable())
            return QDir(env).filePath(QStringLiteral("pg_dump"));
        const QString onPath = QStandardPaths::findExecutable(QStringLiteral("pg_dump"));
        if (!onPath.isEmpty())
            return onPath;
        // The newest server version's own tools.
        QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        std::sort(versions.begin(), versions.end(), [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
        for (const QString& v : versions) {
            const QString p = QStringLiteral("/usr/lib/postgresql/%1/bin/pg_dump").arg(v);
            if (QFileInfo(p).isExecutable())
                return p;
        }
        return {};
    }

    void dumpSchema(const QString& schema, const QString& destination)
    {
        const QString program = pgDumpProgram();
        if (program.isEmpty())
            throw VqError(err::FileNotFound,
                QStringLiteral("No se encuentra el programa pg_dump (paquete postgresql-client) para copiar la empresa "
                               "del servidor"));
        QProcess p;
        // The password goes through the environment, never the command line.
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        if (!server().password.isEmpty())
            e.insert(QStringLiteral("PGPASSWORD"), server().password);
        p.setProcessEnvironment(e);
        p.setProcessChannelMode(QProcess::SeparateChannels);
        // The tool's connection has the link's bounds of every other one,
        // and a lock another terminal holds is waited for as a statement
        // waits for it.
        const int deadLinkMs = std::max(1, server().deadLinkSeconds) * 1000;
        p.start(program,
            { QStringLiteral("--no-password"), QStringLiteral("--format=plain"), QStringLiteral("--no-owner"),
                QStringLiteral("--no-privileges"), QStringLiteral("--lock-wait-timeout=%1").arg(deadLinkMs),
                QStringLiteral("--schema=") + schema, QStringLiteral("--file=") + destination,
                QStringLiteral("--dbname=") + server().conninfoWithoutPassword() });
        // A long copy goes on as long as it writes; one that stops writing
        // for twice the time a dead link takes to be found, as behind a
        // link that answers nothing, is stopped.
        bool finished = p.waitForStarted(30000);
        qint64 written = -1;
        QElapsedTimer still;
        still.start();
        while (finished && p.state() != QProcess::NotRunning && !p.waitForFinished(250)) {
            const qint64 size = QFileInfo(destination).size();
            if (size != written) {
                written = size;
                still.restart();
            } else if (still.elapsed() > 2 * qint64(deadLinkMs) + 1000 * std::max(1, server().connectSeconds)) {
                p.kill();
                p.waitForFinished(5000);
                finished = false;
            }
        }
        if (!finished || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            const QString why = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
            QFile::remove(destination);
            throw VqError(err::FileIo,
                QStringLiteral("No se pudo copiar la empresa '%1' del servidor%2")
                    .arg(schema, why.isEmpty() ? QString() : QStringLiteral(": ") + why));
        }
    }

} // namespace

QString openMarkSql(const QString& schema)
{
    return QStringLiteral("SELECT pg_advisory_lock_shared(hashtext(%1), %2)")
        .arg(Connection::quoteText(schema))
        .arg(kOpenMarkClass);
}

std::unique_ptr<Database> openLocalFile(const QString& path, const OpenOptions& options)
{
    return openOn(false, path, options);
}

QString serverWorkName(const QString& path)
{
    return QStringLiteral("OBRA_%1_%2_%3.MDB")
        .arg(QFileInfo(path).completeBaseName())
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->bounded(1000000));
}

namespace {

    // A lock on a file beside the company file, held by an open descriptor:
    // the system lets it go when the descriptor closes or the process dies.
    class FileTerminalHold : public TerminalHold {
    public:
        explicit FileTerminalHold(int fd)
            : m_fd(fd)
        {
        }
        ~FileTerminalHold() override { ::close(m_fd); }
        bool alive() override { return true; }

    private:
        int m_fd;
    };

    // A session lock of the server, held by a connection of its own.
    class ServerTerminalHold : public TerminalHold {
    public:
        explicit ServerTerminalHold(PGconn* conn)
            : m_conn(conn)
        {
        }
        ~ServerTerminalHold() override { PQfinish(m_conn); }
        bool alive() override
        {
            // A connection the server dropped shows as input to read: its
            // last words, then the end of the stream.
            for (int i = 0; i < 8 && PQstatus(m_conn) == CONNECTION_OK; ++i) {
                pollfd p { PQsocket(m_conn), POLLIN, 0 };
                if (::poll(&p, 1, 0) <= 0 || PQconsumeInput(m_conn) == 0)
                    break;
            }
            return PQstatus(m_conn) == CONNECTION_OK;
        }

    private:
        PGconn* m_conn;
    };

} // namespace

std::unique_ptr<TerminalHold> holdTerminal(const QString& path, int terminal)
{
    if (!onServer()) {
        const QString name = QFileInfo(path).absoluteFilePath() + QStringLiteral(".terminal%1.lck").arg(terminal);
        const int fd = ::open(QFile::encodeName(name).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            throw VqError(err::FileIo, QStringLiteral("Error de acceso a la ruta o el archivo '%1'").arg(name));
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return nullptr;
        }
        return std::make_unique<FileTerminalHold>(fd);
    }
    // Asked again before holds while the server is away: never for long.
    PGconn* conn = PQconnectdb((server().conninfo() + QStringLiteral(" connect_timeout=5")).toUtf8().constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString why = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        PQfinish(conn);
        throw VqError(err::Generic, QStringLiteral("No se pudo conectar con el servidor (%1)").arg(server().description()),
            why);
    }
    const QByteArray key = (schemaOf(path) + kTerminalHoldTag).toUtf8();
    const QByteArray number = QByteArray::number(terminal);
    const char* values[] = { key.constData(), number.constData() };
    PGresult* r = nullptr;
    {
        detail::LinkWatch watched(conn, server().conninfo());
        const detail::LinkWatch::Wait waited(&watched);
        r = PQexecParams(conn, "SELECT pg_try_advisory_lock(hashtext($1), CAST($2 AS integer))", 2, nullptr, values,
            nullptr, nullptr, 0);
    }
    const bool ok = PQresultStatus(r) == PGRES_TUPLES_OK;
    const bool held = ok && PQgetvalue(r, 0, 0)[0] == 't';
    const QString why = ok ? QString() : QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    PQclear(r);
    if (!held) {
        PQfinish(conn);
        if (!ok)
            throw VqError(err::Generic, QStringLiteral("El servidor no pudo completar la operación"), why);
        return nullptr;
    }
    return std::make_unique<ServerTerminalHold>(conn);
}

bool storageExists(const QString& path)
{
    if (!onServer())
        return QFileInfo(path).isFile();
    Admin a;
    return a.run(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = $1"), { schemaOf(path) })->rows() > 0;
}

QStringList listCompanyFiles(const QString& folder)
{
    QStringList names;
    if (!onServer()) {
        for (const QString& n : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
            if (isCompanyFileName(n))
                names << n;
        return names;
    }
    Admin a;
    auto r = a.run(QStringLiteral("SELECT nspname FROM pg_namespace WHERE nspname ~ '^empresa[0-9][0-9]$' ORDER BY 1"));
    for (int i = 0; i < r->rows(); ++i)
        names << r->text(i, 0).mid(7) + QStringLiteral(".MDB");
    return names;
}

void removeStorage(const QString& path)
{
    if (!onServer()) {
        removeFile(path);
        return;
    }
    Admin a;
    a.run(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(Connection::quote(schemaOf(path))));
}

void renameStorage(const QString& from, const QString& to)
{
    if (!onServer()) {
        renameFile(from, to);
        return;
    }
    Admin a;
    QByteArray state;
    try {
        a.run(QStringLiteral("ALTER SCHEMA %1 RENAME TO %2")
                  .arg(Connection::quote(schemaOf(from)), Connection::quote(schemaOf(to))),
            {}, &state);
    } catch (const VqError&) {
        if (state == "42P06") // duplicate_schema
            throw VqError(err::FileIo, alreadyExists(QFileInfo(to).fileName()));
        if (state == "3F000") // invalid_schema_name
            throw VqError(err::FileNotFound, QStringLiteral("No se encuentra el archivo '%1'").arg(from));
        throw;
    }
}

bool storageInUse(const QString& path)
{
    if (!onServer())
        return Database::inUse(path);
    Admin a;
    const QString schema = schemaOf(path);
    auto r = a.run(QStringLiteral("SELECT pg_try_advisory_lock(hashtext($1), %1)").arg(kOpenMarkClass), { schema });
    if (r->text(0, 0) != u"t")
        return true;
    a.run(QStringLiteral("SELECT pg_advisory_unlock(hashtext($1), %1)").arg(kOpenMarkClass), { schema });
    return false;
}

void compactStorage(const QString& path)
{
    if (!onServer()) {
        Database::compact(path);
        return;
    }
    Admin a;
    const QString schema = schemaOf(path);
    if (a.run(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = $1"), { schema })->rows() == 0)
        throw VqError(err::FileNotFound, QStringLiteral("No se encuentra el archivo '%1'").arg(QFileInfo(path).fileName()));
    auto r = a.run(QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = $1 ORDER BY 1"), { schema });
    QStringList tables;
    for (int i = 0; i < r->rows(); ++i)
        tables << Connection::quote(schema) + QLatin1Char('.') + Connection::quote(r->text(i, 0));
    if (!tables.isEmpty())
        a.run(QStringLiteral("VACUUM (ANALYZE) ") + tables.join(QStringLiteral(", ")));
}

QString backupStorage(const QString& path, const QString& destination)
{
    QFile::remove(destination);
    if (!onServer()) {
        backupDatabaseFile(path, destination);
        return QFileInfo(path).fileName();
    }
    const QString schema = schemaOf(path);
    if (!storageExists(path))
        throw VqError(err::FileNotFound, QStringLiteral("No se encuentra el archivo '%1'").arg(QFileInfo(path).fileName()));
    dumpSchema(schema, destination);
    return schema + QStringLiteral(".sql");
}

void moveCompany(const QString& path, MoveDirection direction,
    const std::function<void(const QString& table, int index, int count)>& progress)
{
    if (!server().isSet())
        throw VqError(err::Generic,
            QStringLiteral("No hay ningún servidor configurado (Instalación/Servidor en los ajustes)"));
    const QString name = QFileInfo(path).fileName();
    const QString file = QFileInfo(path).absoluteFilePath();
    Admin admin;
    const QString schema = schemaOf(path);
    const bool onServerAlready
        = admin.run(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = $1"), { schema })->rows() > 0;

    if (direction == MoveDirection::ToServer) {
        if (!QFileInfo(file).isFile())
            throw VqError(err::FileNotFound, QStringLiteral("No se encuentra el archivo '%1'").arg(file));
        if (onServerAlready)
            throw VqError(err::FileIo, alreadyExists(name) + QStringLiteral(" en el servidor"));
        // Built under a work name, and given the company's name only whole
        // and only if no other copy took it meanwhile.
        const QString work = serverWorkName(name);
        const QString workSchema = schemaOf(work);
        try {
            {
                auto from = openOn(false, file, { .readOnly = true });
                auto to = openOn(true, work, { .create = true });
                copyDatabase(*from, *to, progress);
                to->close();
            }
            QByteArray state;
            try {
                admin.run(QStringLiteral("ALTER SCHEMA %1 RENAME TO %2")
                              .arg(Connection::quote(workSchema), Connection::quote(schema)),
                    {}, &state);
            } catch (const VqError&) {
                if (state == "42P06") // duplicate_schema
                    throw VqError(err::FileIo, alreadyExists(name) + QStringLiteral(" en el servidor"));
                throw;
            }
        } catch (...) {
            // The work schema the open made, with whatever the failed copy left.
            try {
                admin.run(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(Connection::quote(workSchema)));
            } catch (...) {
            }
            throw;
        }
        return;
    }

    if (!onServerAlready)
        throw VqError(err::FileNotFound, QStringLiteral("No se encuentra el archivo '%1' en el servidor").arg(name));
    if (QFileInfo::exists(file))
        throw VqError(err::FileIo, alreadyExists(name));
    // Written under a work name, and given the company's name only whole.
    const QString work = file + QStringLiteral(".moviendo.%1").arg(QCoreApplication::applicationPid());
    removeFile(work);
    try {
        {
            auto from = openOn(true, name, { .readOnly = true });
            auto to = openOn(false, work, { .create = true });
            copyDatabase(*from, *to, progress);
            to->close();
        }
        renameFile(work, file);
    } catch (...) {
        removeFile(work);
        throw;
    }
}

} // namespace vq::db
