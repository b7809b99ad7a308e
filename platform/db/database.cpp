#include "platform/db/database.h"

#include "platform/db/dberrors.h"
#include "platform/db/dbinternal.h"
#include "platform/db/jetsql.h"
#include "platform/db/sqliteengine.h"
#include "platform/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>

namespace vq::db {

using detail::Core;

namespace {

    constexpr int kSqlCacheSize = 256;

    QString unbracket(QString n)
    {
        n = n.trimmed();
        if (n.startsWith(u'[') && n.endsWith(u']'))
            n = n.mid(1, n.size() - 2);
        return n;
    }

    // The text starts with "(" or the word SELECT, TRANSFORM or PARAMETERS.
    bool isSqlText(const QString& source)
    {
        qsizetype i = 0;
        while (i < source.size() && source[i].isSpace())
            ++i;
        if (i < source.size() && source[i] == u'(')
            return true;
        qsizetype j = i;
        while (j < source.size() && (source[j].isLetterOrNumber() || source[j] == u'_'))
            ++j;
        const QStringView word = QStringView(source).mid(i, j - i);
        for (const char* w : { "SELECT", "TRANSFORM", "PARAMETERS" })
            if (word.compare(QLatin1String(w), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }

    std::vector<Cell> paramCells(const Params& params)
    {
        std::vector<Cell> cells;
        cells.reserve(size_t(params.positional.size()));
        for (const QVariant& v : params.positional)
            cells.push_back(detail::toCell(v));
        return cells;
    }

    [[noreturn]] void tooFewParameters(int expected)
    {
        throw VqError(dberr::TooFewParameters, QStringLiteral("Pocos parámetros. Se esperaba %1").arg(expected));
    }

    void bindAll(Statement& st, const Params& params)
    {
        const int n = st.parameterCount();
        if (n == 0)
            return;
        if (!params.positional.isEmpty() || params.named.isEmpty()) {
            if (params.positional.size() < n)
                tooFewParameters(n - int(params.positional.size()));
            for (int i = 0; i < n; ++i)
                st.bind(i + 1, detail::toCell(params.positional[i]));
            return;
        }
        for (int i = 1; i <= n; ++i) {
            const QByteArray name = st.parameterName(i);
            if (name.size() < 2)
                tooFewParameters(n);
            const QString key = QString::fromUtf8(name.mid(1));
            bool found = false;
            for (auto it = params.named.constBegin(); it != params.named.constEnd(); ++it) {
                if (it.key().compare(key, Qt::CaseInsensitive) == 0) {
                    st.bind(i, detail::toCell(it.value()));
                    found = true;
                    break;
                }
            }
            if (!found)
                tooFewParameters(1);
        }
    }

    // Attaches the files an "IN 'file'" clause named for as long as it lives.
    class AttachScope {
    public:
        AttachScope(Core& c, const QStringList& files)
            : m_c(c)
        {
            for (int i = 0; i < files.size(); ++i) {
                const QString schema = QStringLiteral("ext%1").arg(i + 1);
                attachFile(c, files[i], schema);
                m_schemas << schema;
            }
        }
        ~AttachScope()
        {
            for (const QString& s : m_schemas) {
                try {
                    detachFile(m_c, s);
                } catch (...) {
                }
            }
        }
        static void attachFile(Core& c, const QString& path, const QString& schema)
        {
            if (!QFileInfo(path).isFile())
                throw VqError(err::FileNotFound, QStringLiteral("No se encuentra el archivo '%1'").arg(path));
            auto st = c.conn->prepare(QStringLiteral("ATTACH DATABASE ?1 AS %1").arg(Connection::quote(schema)), false);
            st->bind(1, Cell::text(QFileInfo(path).absoluteFilePath().toUtf8()));
            st->step();
        }
        static void detachFile(Core& c, const QString& schema)
        {
            c.conn->exec(QStringLiteral("DETACH DATABASE %1").arg(Connection::quote(schema)));
            const QString prefix = schema + QChar(0x1f);
            ++c.tablesGeneration;
            for (auto it = c.tables.begin(); it != c.tables.end();) {
                if (it.key().startsWith(prefix))
                    it = c.tables.erase(it);
                else
                    ++it;
            }
        }

    private:
        Core& m_c;
        QStringList m_schemas;
    };

    Core::Cached& translate(Core& c, const QString& jetSql)
    {
        auto it = c.sqlCache.find(jetSql);
        if (it != c.sqlCache.end())
            return it.value();
        if (c.sqlCache.size() >= kSqlCacheSize)
            c.sqlCache.clear();
        const TranslatedSql t = translateJetSql(jetSql);
        Core::Cached entry;
        entry.sql = t.sql;
        entry.attached = t.attachedFiles;
        entry.createdTable = t.createdTable;
        entry.insertSkippingKeys = t.insertSkippingKeys;
        return c.sqlCache.insert(jetSql, entry).value();
    }

    // The prepared statement of a translated text; kept when it names no other file.
    std::shared_ptr<Statement> prepared(Core& c, Core::Cached& entry)
    {
        if (!entry.attached.isEmpty())
            return std::shared_ptr<Statement>(c.conn->prepare(entry.sql, false));
        if (!entry.stmt)
            entry.stmt = std::shared_ptr<Statement>(c.conn->prepare(entry.sql, true));
        return entry.stmt;
    }

    struct ResetGuard {
        Statement& st;
        ~ResetGuard() { st.reset(); }
    };

} // namespace

void detail::bindParams(Statement& st, const std::vector<Cell>& positional)
{
    const int n = st.parameterCount();
    if (int(positional.size()) < n)
        tooFewParameters(n - int(positional.size()));
    for (int i = 0; i < n; ++i)
        st.bind(i + 1, positional[size_t(i)]);
}

// ---------------------------------------------------------------------------

std::unique_ptr<Database> Database::open(const QString& path, const OpenOptions& options)
{
    SqliteOpenOptions so;
    so.readOnly = options.readOnly;
    so.create = options.create && !options.readOnly;
    so.exclusive = options.exclusive;
    so.busyTimeoutMs = options.busyTimeoutMs;
    auto conn = SqliteConnection::open(path, so);
    std::unique_ptr<Database> db(new Database);
    db->m_core = std::make_shared<Core>();
    db->m_core->conn = std::move(conn);
    db->m_core->readOnly = options.readOnly;
    return db;
}

Database::~Database() { close(); }

void Database::close()
{
    if (!m_core || !m_core->open)
        return;
    Core& c = *m_core;
    c.open = false;
    c.dropTables();
    c.generated.clear();
    c.sqlCache.clear();
    c.pools.clear(); // statements still out with cursors are finalised when they close
    c.schemaVersionStmt.reset();
    c.txDepth = 0;
    c.conn->close(); // an open transaction is rolled back
}

bool Database::isOpen() const { return m_core && m_core->open; }

QString Database::path() const { return m_core ? m_core->conn->path() : QString(); }

bool Database::readOnly() const { return m_core->readOnly; }

Connection& Database::connection() const
{
    m_core->checkOpen();
    return *m_core->conn;
}

int64_t Database::lastInsertId() const
{
    m_core->checkOpen();
    return m_core->conn->lastInsertId();
}

namespace {
    // The form of a translated INSERT or UPDATE that skips the rows breaking a
    // key; other statements come back unchanged. An INSERT has its own form
    // from the translator, which leaves the other checks alone: a Null for a
    // Yes/No column is stored as its default there, not skipped.
    QString ignoringKeyFailures(const Core::Cached& entry)
    {
        if (!entry.insertSkippingKeys.isEmpty())
            return entry.insertSkippingKeys;
        static const QRegularExpression update(
            QStringLiteral("^(\\s*)UPDATE\\s+(?!OR\\b)"), QRegularExpression::CaseInsensitiveOption);
        QString out = entry.sql;
        if (update.match(out).hasMatch())
            out.replace(update, QStringLiteral("\\1UPDATE OR IGNORE "));
        return out;
    }
}

int64_t Database::execute(const QString& jetSql, const Params& params, const ExecuteOptions& options)
{
    Core& c = *m_core;
    c.checkOpen();
    if (detail::runJetDdl(*this, jetSql))
        return 0;
    Core::Cached* found = &translate(c, jetSql);
    if (!options.failOnError) {
        // Kept in the cache under a key no Jet text can have.
        const QString key = QStringLiteral("\u0001ignore\u0001") + jetSql;
        auto it = c.sqlCache.find(key);
        if (it != c.sqlCache.end()) {
            found = &it.value();
        } else {
            Core::Cached ignoring = *found;
            ignoring.stmt.reset();
            ignoring.sql = ignoringKeyFailures(*found);
            if (ignoring.sql != found->sql)
                found = &c.sqlCache.insert(key, ignoring).value();
        }
    }
    Core::Cached& entry = *found;
    const Core::Cached local = entry; // the cache may be cleared below
    AttachScope attached(c, local.attached);

    if (!local.createdTable.isEmpty()) {
        // SELECT ... INTO: the new table gets its fields' types from the
        // columns it copies; then the rows go in.
        static const QRegularExpression re(
            QStringLiteral("^\\s*CREATE\\s+TABLE\\s+.+?\\s+AS\\s+(\\(?\\s*SELECT\\b.*)$"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        const auto m = re.match(local.sql);
        if (!m.hasMatch())
            throw VqError(err::UnknownSql, QStringLiteral("No se reconoce la consulta de creación de tabla"));
        const QString select = m.captured(1);
        TableDef def;
        def.name = local.createdTable;
        {
            auto st = c.conn->prepare(select, false);
            bindAll(*st, params);
            const bool row = st->step();
            QStringList used;
            for (int i = 0; i < st->columnCount(); ++i) {
                FieldDef f;
                f.name = st->columnName(i);
                QString unique = f.name;
                for (int n = 1; used.contains(unique, Qt::CaseInsensitive); ++n)
                    unique = f.name + QString::number(n);
                f.name = unique;
                used << unique;
                const ColumnOrigin o = st->columnOrigin(i);
                std::shared_ptr<detail::TableInfo> from;
                if (o.isPlainColumn())
                    from = c.findTable(o.table, o.schema);
                const int fp = from ? from->fieldIndex(o.column) : -1;
                if (fp >= 0) {
                    const FieldDef& src = from->fields[size_t(fp)].def;
                    f.type = src.type;
                    f.size = src.size;
                } else if (!o.declaredType.isEmpty()) {
                    f.type = detail::inferType(o.declaredType, &f.size, nullptr);
                } else {
                    switch (row ? st->columnKind(i) : Cell::Null) {
                    case Cell::Integer: {
                        const int64_t v = st->columnInt(i);
                        f.type = v >= INT32_MIN && v <= INT32_MAX ? FieldType::Long : FieldType::Double;
                        break;
                    }
                    case Cell::Real:
                        f.type = FieldType::Double;
                        break;
                    case Cell::Blob:
                        f.type = FieldType::LongBinary;
                        break;
                    default:
                        f.type = FieldType::Text;
                        break;
                    }
                }
                def.fields << f;
            }
        }
        Transaction tx(*this);
        createTable(def);
        QStringList cols;
        for (const auto& f : def.fields)
            cols << Connection::quote(f.name);
        auto ins = c.conn->prepare(QStringLiteral("INSERT INTO main.%1 (%2) %3")
                                       .arg(Connection::quote(def.name), cols.join(QStringLiteral(", ")), select),
            false);
        bindAll(*ins, params);
        while (ins->step()) { }
        const int64_t n = c.conn->changes();
        tx.commit();
        return n;
    }

    std::shared_ptr<Statement> st = prepared(c, entry);
    ResetGuard guard { *st };
    if (st->columnCount() > 0 && st->readOnly())
        throw VqError(dberr::SelectNotExecutable, QStringLiteral("No se puede ejecutar una consulta de selección"));
    bindAll(*st, params);
    while (st->step()) { }
    return c.conn->changes();
}

namespace {

    // The values of a query's markers: named parameters become positional in
    // the order the text uses them.
    std::vector<Cell> queryCells(const Statement& st, const Params& params)
    {
        if (params.named.isEmpty() || !params.positional.isEmpty())
            return paramCells(params);
        std::vector<Cell> cells;
        for (int i = 1; i <= st.parameterCount(); ++i) {
            const QString key = QString::fromUtf8(st.parameterName(i).mid(1));
            bool found = false;
            for (auto it = params.named.constBegin(); it != params.named.constEnd(); ++it)
                if (it.key().compare(key, Qt::CaseInsensitive) == 0) {
                    cells.push_back(detail::toCell(it.value()));
                    found = true;
                    break;
                }
            if (!found)
                tooFewParameters(1);
        }
        return cells;
    }

    // The statement a cursor or query recordset runs: from the pool of its
    // text, or a statement of its own when the text names other files (they
    // are attached under names that change from one use to the next).
    detail::PooledStatement queryStatement(Core& c, const Core::Cached& entry)
    {
        if (!entry.attached.isEmpty())
            return detail::PooledStatement(c.conn->prepare(entry.sql, false), {});
        return c.pooled(entry.sql);
    }

} // namespace

std::unique_ptr<Recordset> Database::openRecordset(const QString& source, RecordsetType type, const Params& params)
{
    Core& c = *m_core;
    c.checkOpen();
    c.syncSchema();
    std::unique_ptr<Recordset> rs(new Recordset);
    const bool sql = isSqlText(source);
    if (type == RecordsetType::Table) {
        if (sql)
            throw VqError(dberr::InvalidOperation,
                QStringLiteral("Operación no válida: no se puede abrir un recordset de tipo tabla sobre una consulta"));
        rs->openTable(m_core, c.table(unbracket(source)));
        return rs;
    }
    if (!sql) {
        auto t = c.table(unbracket(source));
        QString list;
        for (const auto& f : t->fields)
            list += (list.isEmpty() ? QString() : QStringLiteral(", ")) + Connection::quote(f.def.name);
        const QString select = QStringLiteral("SELECT %1 FROM %2").arg(list, t->qualified);
        rs->openQuery(m_core, select, c.pooled(select), type, {}, {});
        return rs;
    }
    Core::Cached& entry = translate(c, source);
    if (!entry.createdTable.isEmpty())
        throw VqError(dberr::InvalidOperation,
            QStringLiteral("Operación no válida: una consulta de creación de tabla no devuelve registros"));
    const Core::Cached local = entry;
    AttachScope attached(c, local.attached);
    detail::PooledStatement st = queryStatement(c, local);
    const std::vector<Cell> cells = queryCells(*st, params);
    rs->openQuery(m_core, local.sql, std::move(st), type, cells, local.attached);
    return rs;
}

std::unique_ptr<Cursor> Database::openCursor(const QString& jetSql, const Params& params)
{
    Core& c = *m_core;
    c.checkOpen();
    c.syncSchema();
    if (!isSqlText(jetSql))
        throw VqError(dberr::InvalidOperation, QStringLiteral("Operación no válida: un cursor se abre sobre una consulta"));
    Core::Cached& entry = translate(c, jetSql);
    if (!entry.createdTable.isEmpty())
        throw VqError(dberr::InvalidOperation,
            QStringLiteral("Operación no válida: una consulta de creación de tabla no devuelve registros"));
    const Core::Cached local = entry;
    std::shared_ptr<AttachScope> attached;
    if (!local.attached.isEmpty())
        attached = std::make_shared<AttachScope>(c, local.attached);
    detail::PooledStatement st = queryStatement(c, local);
    detail::bindParams(*st, queryCells(*st, params));
    std::unique_ptr<Cursor> cur(new Cursor);
    cur->open(m_core, std::move(st), std::move(attached));
    return cur;
}

// ---------------------------------------------------------------------------
// Transactions.

void Database::beginTrans()
{
    Core& c = *m_core;
    c.checkOpen();
    if (c.txDepth > 0 && !c.conn->inTransaction())
        c.txDepth = 0; // the engine ended it (an error rolled it back)
    if (c.txDepth == 0)
        c.conn->exec(c.readOnly ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    else
        c.conn->exec(QStringLiteral("SAVEPOINT vq_t%1").arg(c.txDepth));
    ++c.txDepth;
}

void Database::commitTrans()
{
    Core& c = *m_core;
    c.checkOpen();
    if (c.txDepth == 0)
        throw VqError(err::CommitWithoutBegin,
            QStringLiteral("Se intentó confirmar o deshacer una transacción sin antes iniciarla"));
    if (!c.conn->inTransaction()) {
        c.txDepth = 0;
        throw VqError(
            err::Generic, QStringLiteral("La transacción ya se había deshecho; sus cambios no se han guardado"));
    }
    if (c.txDepth > 1) {
        --c.txDepth;
        c.conn->exec(QStringLiteral("RELEASE vq_t%1").arg(c.txDepth));
        return;
    }
    try {
        c.conn->exec(QStringLiteral("COMMIT"));
    } catch (...) {
        // A commit that fails leaves nothing half done.
        if (c.conn->inTransaction()) {
            try {
                c.conn->exec(QStringLiteral("ROLLBACK"));
            } catch (...) {
            }
        }
        c.txDepth = 0;
        throw;
    }
    c.txDepth = 0;
}

void Database::rollback()
{
    Core& c = *m_core;
    c.checkOpen();
    if (c.txDepth == 0)
        throw VqError(err::CommitWithoutBegin,
            QStringLiteral("Se intentó confirmar o deshacer una transacción sin antes iniciarla"));
    if (!c.conn->inTransaction()) {
        c.txDepth = 0;
        return;
    }
    if (c.txDepth > 1) {
        --c.txDepth;
        c.conn->exec(QStringLiteral("ROLLBACK TO vq_t%1; RELEASE vq_t%1").arg(c.txDepth));
    } else {
        c.txDepth = 0;
        c.conn->exec(QStringLiteral("ROLLBACK"));
    }
    c.invalidate(); // definitions may have gone back too
}

int Database::transactionDepth() const { return m_core->txDepth; }

Transaction::Transaction(Database& db)
    : m_db(db)
{
    m_db.beginTrans();
    m_open = true;
}

Transaction::~Transaction()
{
    if (m_open && m_db.isOpen()) {
        try {
            m_db.rollback();
        } catch (...) {
        }
    }
}

void Transaction::commit()
{
    if (!m_open)
        throw VqError(err::CommitWithoutBegin,
            QStringLiteral("Se intentó confirmar o deshacer una transacción sin antes iniciarla"));
    m_open = false;
    m_db.commitTrans();
}

void Transaction::rollback()
{
    if (!m_open)
        throw VqError(err::CommitWithoutBegin,
            QStringLiteral("Se intentó confirmar o deshacer una transacción sin antes iniciarla"));
    m_open = false;
    m_db.rollback();
}

// ---------------------------------------------------------------------------

void Database::attach(const QString& path, const QString& schemaName)
{
    m_core->checkOpen();
    AttachScope::attachFile(*m_core, path, schemaName);
}

void Database::detach(const QString& schemaName)
{
    m_core->checkOpen();
    AttachScope::detachFile(*m_core, schemaName);
}

void Database::compact(const QString& path, const QString& destination)
{
    const QString target = destination.isEmpty() ? path + QStringLiteral(".compactando") : destination;
    if (!destination.isEmpty() && QFileInfo::exists(destination))
        throw VqError(err::FileIo, QStringLiteral("El archivo '%1' ya existe").arg(destination));
    QFile::remove(target);
    {
        SqliteOpenOptions so;
        auto conn = SqliteConnection::open(path, so);
        auto st = conn->prepare(QStringLiteral("VACUUM INTO ?1"), false);
        st->bind(1, Cell::text(QFileInfo(target).absoluteFilePath().toUtf8()));
        try {
            st->step();
        } catch (...) {
            st.reset();
            QFile::remove(target);
            throw;
        }
        st.reset();
        conn->close();
    }
    if (!destination.isEmpty())
        return;
    // The file must not be in use: a write-ahead log left by another
    // connection would not belong to the new file.
    if (QFileInfo(path + QStringLiteral("-wal")).size() > 0) {
        QFile::remove(target);
        throw VqError(
            err::DatabaseLocked, QStringLiteral("No se puede compactar '%1': la base de datos está en uso").arg(path));
    }
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    if (std::rename(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(target);
        throw VqError(err::FileIo, QStringLiteral("Error de acceso a la ruta o el archivo '%1'").arg(path));
    }
}

QString Database::integrityCheck(const QString& path)
{
    if (!QFileInfo(path).isFile())
        throw VqError(err::FileNotFound, QStringLiteral("No se encuentra el archivo '%1'").arg(path));
    SqliteOpenOptions so;
    so.readOnly = true;
    auto conn = SqliteConnection::open(path, so);
    auto st = conn->prepare(QStringLiteral("PRAGMA integrity_check"), false);
    QStringList problemas;
    while (st->step()) {
        const QString linea = st->columnText(0);
        if (linea != u"ok")
            problemas << linea;
    }
    st.reset();
    conn->close();
    return problemas.join(QLatin1Char('\n'));
}

bool Database::inUse(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    // In exclusive locking mode the first read of a file in WAL mode needs
    // the file for this connection alone; any other open connection keeps it
    // from getting it.
    SqliteOpenOptions so;
    so.busyTimeoutMs = 0;
    so.exclusive = true;
    try {
        auto conn = SqliteConnection::open(path, so);
        conn->exec(QStringLiteral("BEGIN EXCLUSIVE"));
        conn->exec(QStringLiteral("COMMIT"));
        conn->close();
    } catch (const VqError& e) {
        if (e.numero() == err::DatabaseLocked)
            return true;
        throw;
    }
    return false;
}

} // namespace vq::db
