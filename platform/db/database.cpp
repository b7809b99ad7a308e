#include "platform/db/database.h"

#include "platform/currency.h"
#include "platform/db/dberrors.h"
#include "platform/db/dbinternal.h"
#include "platform/db/jetsql.h"
#include "platform/db/openwrites.h"
#include "platform/db/pgengine.h"
#include "platform/db/server.h"
#include "platform/db/sqliteengine.h"
#include "platform/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>
#include <optional>
#include <utility>

namespace vq::db {

using detail::Core;
using detail::endOfQuoted;
using detail::FieldInfo;
using detail::TableInfo;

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

    // One value bound as its cell (detail::toCell) binds, the commonest
    // kinds without the cell in between.
    void bindValue(Statement& st, int index, const QVariant& v)
    {
        if (!v.isNull()) {
            if (v.metaType() == QMetaType::fromType<Currency>()) {
                st.bindReal(index, static_cast<const Currency*>(v.constData())->toDouble());
                return;
            }
            switch (v.metaType().id()) {
            case QMetaType::QString:
                st.bindText(index, *static_cast<const QString*>(v.constData()));
                return;
            case QMetaType::Double:
                st.bindReal(index, *static_cast<const double*>(v.constData()));
                return;
            case QMetaType::LongLong:
                st.bindInt(index, *static_cast<const qlonglong*>(v.constData()));
                return;
            case QMetaType::Int:
                st.bindInt(index, *static_cast<const int*>(v.constData()));
                return;
            default:
                break;
            }
        }
        st.bind(index, detail::toCell(v));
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
                bindValue(st, i + 1, params.positional[i]);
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

    // The SQL text with its schema names changed: each name of the map that
    // qualifies a table (a bare word followed by a point, outside quotes)
    // becomes its value.
    QString renameSchemas(const QString& sql, const QHash<QString, QString>& names)
    {
        QString out;
        out.reserve(sql.size() + 16);
        for (qsizetype i = 0; i < sql.size();) {
            const QChar c = sql[i];
            if (c == u'\'' || c == u'"') {
                const qsizetype j = endOfQuoted(sql, i);
                out += QStringView(sql).mid(i, j + 1 - i);
                i = j + 1;
                continue;
            }
            if (c.isLetterOrNumber() || c == u'_') {
                qsizetype j = i;
                while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == u'_' || sql[j] == u'$'))
                    ++j;
                const QString word = sql.mid(i, j - i);
                const auto it = names.constFind(word);
                out += it != names.cend() && j < sql.size() && sql[j] == u'.' ? *it : word;
                i = j;
                continue;
            }
            out += c;
            ++i;
        }
        return out;
    }

    // Attaches the files an "IN 'file'" clause named for as long as it lives.
    // The text names them ext1, ext2... in its own order; a file another live
    // query already attached is shared under the name it has, and a name
    // held for another file is replaced by a free one, so queries of other
    // files stay open side by side.
    class AttachScope {
    public:
        AttachScope(Core& c, const QStringList& files, const QString& sql)
            : m_c(c)
        {
            if (c.onServer()) {
                // The other files are schemas the text names as they are.
                m_sql = sql;
                return;
            }
            QHash<QString, QString> renamed;
            try {
                for (int i = 0; i < files.size(); ++i) {
                    const QString wanted = QStringLiteral("ext%1").arg(i + 1);
                    const QString path = QFileInfo(files[i]).absoluteFilePath();
                    QString schema;
                    for (auto it = c.attachments.cbegin(); it != c.attachments.cend(); ++it)
                        if (it->path == path) {
                            schema = it.key();
                            break;
                        }
                    if (schema.isEmpty()) {
                        schema = wanted;
                        for (int n = 2; c.attachments.contains(schema); ++n)
                            schema = wanted + QStringLiteral("_%1").arg(n);
                        attachFile(c, files[i], schema);
                        c.attachments.insert(schema, { path, 0 });
                    }
                    ++c.attachments[schema].uses;
                    m_schemas << schema;
                    if (schema != wanted)
                        renamed.insert(wanted, schema);
                }
            } catch (...) {
                release();
                throw;
            }
            m_sql = renamed.isEmpty() ? sql : renameSchemas(sql, renamed);
        }
        ~AttachScope() { release(); }
        AttachScope(const AttachScope&) = delete;
        AttachScope& operator=(const AttachScope&) = delete;

        // The text to run, with the names the files got.
        const QString& sql() const { return m_sql; }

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
        // The last use of a file detaches it; one that cannot be detached
        // now stays known, unused, for the next query of that file.
        void release()
        {
            for (const QString& s : std::exchange(m_schemas, {})) {
                auto it = m_c.attachments.find(s);
                if (it == m_c.attachments.end() || --it->uses > 0)
                    continue;
                try {
                    detachFile(m_c, s);
                    m_c.attachments.erase(m_c.attachments.find(s));
                } catch (...) {
                }
            }
        }

        Core& m_c;
        QStringList m_schemas;
        QString m_sql;
    };

    // Names as SQLite compares them: ASCII letters without regard to case,
    // every other character as it is.
    QString sqliteFold(const QString& name)
    {
        QString out = name;
        for (QChar& ch : out)
            if (ch >= u'A' && ch <= u'Z')
                ch = QChar(ch.unicode() + 32);
        return out;
    }

    bool hasNonAscii(const QString& s)
    {
        for (QChar ch : s)
            if (ch.unicode() > 0x7f)
                return true;
        return false;
    }

    // The names of the main file's tables and fields that hold letters
    // beyond ASCII, by their case-folded form (read again when the file's
    // definitions change).
    const QHash<QString, QStringList>& accentedNames(Core& c)
    {
        if (c.accentedNamesVersion == c.schemaVersion)
            return c.accentedNames;
        c.accentedNames.clear();
        const bool server = c.onServer();
        auto add = [&](const QByteArray& utf8) {
            const QString name = QString::fromUtf8(utf8);
            if (!server && !hasNonAscii(name))
                return;
            QStringList& spellings = c.accentedNames[name.toCaseFolded()];
            if (!spellings.contains(name))
                spellings << name;
        };
        try {
            auto st = server
                ? c.conn->prepare(QStringLiteral("SELECT c.relname, a.attname FROM pg_catalog.pg_class c JOIN "
                                                 "pg_catalog.pg_namespace n ON n.oid = c.relnamespace JOIN "
                                                 "pg_catalog.pg_attribute a ON a.attrelid = c.oid WHERE n.nspname = "
                                                 "current_schema() AND c.relkind IN ('r', 'p') AND a.attnum > 0 AND "
                                                 "NOT a.attisdropped ORDER BY c.oid"),
                    false)
                : c.conn->prepare(QStringLiteral("SELECT m.name, p.name FROM main.sqlite_master AS m, "
                                                 "pragma_table_info(m.name, 'main') AS p WHERE m.type = 'table'"),
                    false);
            QByteArray last;
            while (st->step()) {
                const QByteArray table = st->column(0).bytes;
                if (table != last)
                    add(table);
                last = table;
                add(st->column(1).bytes);
            }
        } catch (const VqError&) {
            c.accentedNames.clear(); // names stay as written
        }
        c.accentedNamesVersion = c.schemaVersion;
        return c.accentedNames;
    }

    // SQLite finds a table or field whatever the case of its ASCII letters
    // only. A quoted name with other letters whose case differs from the
    // stored one ("AÑO" for "Año") is written as stored, as the layer's own
    // look-ups find it; so are the aliases the text gives. A name that could
    // be more than one is left as written.
    //
    // On a server a quoted name must be written exactly as stored, whatever
    // its letters: every quoted name is spelt as stored there.
    QString spellNamesAsStored(Core& c, const QString& sql)
    {
        const bool server = c.onServer();
        struct Quoted {
            qsizetype from;
            qsizetype to; // past the closing quote
            QString name;
            bool alias;
        };
        std::vector<Quoted> quoted;
        for (qsizetype i = 0; i < sql.size();) {
            const QChar q = sql[i];
            if (q != u'\'' && q != u'"') {
                ++i;
                continue;
            }
            qsizetype j = i + 1;
            QString text;
            while (j < sql.size()) {
                if (sql[j] == q) {
                    if (j + 1 < sql.size() && sql[j + 1] == q) {
                        text += q;
                        j += 2;
                        continue;
                    }
                    break;
                }
                text += sql[j++];
            }
            if (q == u'"' && (server || hasNonAscii(text))) {
                qsizetype k = i;
                while (k > 0 && sql[k - 1].isSpace())
                    --k;
                const bool alias = k >= 3 && sql.mid(k - 3, 3).compare(QLatin1String(" AS"), Qt::CaseInsensitive) == 0;
                quoted.push_back({ i, j + 1, text, alias });
            }
            i = j + 1;
        }
        if (quoted.empty())
            return sql;
        QHash<QString, QStringList> names = accentedNames(c);
        for (const Quoted& n : quoted)
            if (n.alias) {
                QStringList& spellings = names[n.name.toCaseFolded()];
                if (!spellings.contains(n.name))
                    spellings << n.name;
            }
        QString out;
        qsizetype done = 0;
        for (const Quoted& n : quoted) {
            const QStringList spellings = names.value(n.name.toCaseFolded());
            QString stored;
            bool found = false;
            for (const QString& s : spellings) {
                if (server ? s == n.name : sqliteFold(s) == sqliteFold(n.name)) {
                    found = true; // SQLite finds it as written
                    break;
                }
                if (stored.isEmpty() || (server ? stored == s : sqliteFold(stored) == sqliteFold(s)))
                    stored = s;
                else
                    stored = QStringLiteral("\u0001"); // more than one
            }
            if (found || stored.isEmpty() || stored == QStringLiteral("\u0001"))
                continue;
            out += QStringView(sql).mid(done, n.from - done);
            out += u'"' + QString(stored).replace(u'"', QStringLiteral("\"\"")) + u'"';
            done = n.to;
        }
        out += QStringView(sql).mid(done);
        return out;
    }

    Core::Cached& translate(Core& c, const QString& jetSql)
    {
        Core::Cached* hit = nullptr;
        if (c.lastEntry && jetSql == c.lastSql) {
            hit = c.lastEntry;
        } else {
            auto it = c.sqlCache.find(jetSql);
            if (it != c.sqlCache.end()) {
                hit = &it.value();
                c.lastSql = jetSql;
                c.lastEntry = hit;
            }
        }
        if (hit) {
            if (hit->namesVersion < 0)
                return *hit;
            c.syncSchema();
            if (hit->namesVersion == c.schemaVersion)
                return *hit;
            c.forgetLastSql();
            c.sqlCache.remove(jetSql); // spelt for definitions that have changed
        }
        c.forgetLastSql();
        if (c.sqlCache.size() >= kSqlCacheSize)
            c.sqlCache.clear();
        TranslatedSql t;
        if (c.onServer()) {
            // The server has a hidden row number in every table: where a "*"
            // would carry it along, the translator writes the field list.
            c.syncSchema();
            const ColumnResolver campos = [&c](const QString& schema, const QString& table) -> QStringList {
                if (!schema.isEmpty())
                    return {};
                const std::shared_ptr<TableInfo> info = c.findTable(table);
                QStringList r;
                if (info)
                    for (const FieldInfo& f : info->fields)
                        r << f.def.name;
                return r;
            };
            t = translateJetSql(jetSql, c.conn->dialect(), &campos);
        } else
            t = translateJetSql(jetSql, c.conn->dialect());
        Core::Cached entry;
        entry.sql = t.sql;
        entry.attached = t.attachedFiles;
        entry.createdTable = t.createdTable;
        entry.insertSkippingKeys = t.insertSkippingKeys;
        if (c.onServer() || hasNonAscii(t.sql)) {
            c.syncSchema();
            entry.sql = spellNamesAsStored(c, t.sql);
            if (!entry.insertSkippingKeys.isEmpty())
                entry.insertSkippingKeys = spellNamesAsStored(c, entry.insertSkippingKeys);
            // On the server the text may hold field lists, so it is kept only
            // while the definitions stay.
            if (c.onServer() || entry.sql != t.sql || entry.insertSkippingKeys != t.insertSkippingKeys)
                entry.namesVersion = c.schemaVersion;
        }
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

    // The text starts with INSERT, UPDATE or DELETE (a statement that
    // changes rows, never definitions).
    bool changesRowsOnly(const QString& sql)
    {
        qsizetype i = 0;
        while (i < sql.size() && sql[i].isSpace())
            ++i;
        const QStringView rest = QStringView(sql).mid(i);
        for (const char* w : { "INSERT", "UPDATE", "DELETE" })
            if (rest.startsWith(QLatin1String(w), Qt::CaseInsensitive)
                && (rest.size() == 6 || !(rest[6].isLetterOrNumber() || rest[6] == u'_')))
                return true;
        return false;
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
    if (options.location == Location::Server || (options.location == Location::Configured && onServer())) {
        PgOpenOptions po;
        po.readOnly = options.readOnly;
        po.create = options.create && !options.readOnly;
        po.exclusive = options.exclusive;
        po.busyTimeoutMs = options.busyTimeoutMs;
        auto conn = PgConnection::open(
            server().conninfo(), schemaForFile(path), QFileInfo(path).absoluteFilePath(), po);
        std::unique_ptr<Database> db(new Database);
        db->m_core = std::make_shared<Core>();
        db->m_core->conn = std::move(conn);
        db->m_core->readOnly = options.readOnly;
        if (!options.readOnly)
            detail::prepareServerSchema(*db->m_core);
        return db;
    }
    // An empty file (a copy cut short) would open as an empty database and
    // take the first tables written to it. Its rows may still wait in the
    // write-ahead log, and a caller that asked for a new file gets it.
    const QFileInfo file(path);
    if (!options.create && file.isFile() && file.size() == 0 && QFileInfo(path + QStringLiteral("-wal")).size() == 0)
        throw VqError(err::NotADatabase,
            QStringLiteral("No se puede abrir la base de datos '%1'. Puede que no sea una base de datos que su "
                           "aplicación reconozca o que el archivo esté dañado")
                .arg(path));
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
    static std::atomic<uint64_t> opened { 0 };
    db->m_core->serial = ++opened;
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
    c.catalogStatements.clear();
    c.forgetLastSql();
    c.sqlCache.clear();
    c.pools.clear(); // statements still out with cursors are finalised when they close
    c.schemaVersionStmt.reset();
    c.attachments.clear(); // closing the connection lets them go
    c.txDepth = 0;
    c.conn->close(); // an open transaction is rolled back
}

bool Database::isOpen() const { return m_core && m_core->open; }

QString Database::path() const { return m_core ? m_core->conn->path() : QString(); }

bool Database::readOnly() const { return m_core->readOnly; }

Connection& Database::connection() const
{
    m_core->checkOpen();
    m_core->rawAccess = true; // what is done through it is not known here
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
    QString ignoringKeyFailures(Core& c, const Core::Cached& entry)
    {
        if (!entry.insertSkippingKeys.isEmpty())
            return entry.insertSkippingKeys;
        if (c.onServer())
            return entry.sql; // an UPDATE goes row by row when a key stops it
        static const QRegularExpression update(
            QStringLiteral("^(\\s*)UPDATE\\s+(?!OR\\b)"), QRegularExpression::CaseInsensitiveOption);
        QString out = entry.sql;
        if (update.match(out).hasMatch())
            out.replace(update, QStringLiteral("\\1UPDATE OR IGNORE "));
        return out;
    }
}

namespace {

    // Where a word stands at the top level of SQL text (outside literals,
    // quoted names and brackets), from a position on; -1 when it does not.
    qsizetype topLevelWord(const QString& sql, const QLatin1String& word, qsizetype from)
    {
        int depth = 0;
        for (qsizetype i = from; i < sql.size(); ++i) {
            const QChar ch = sql[i];
            if (ch == u'\'' || ch == u'"') {
                i = endOfQuoted(sql, i);
                continue;
            }
            if (ch == u'(')
                ++depth;
            else if (ch == u')')
                --depth;
            else if (depth == 0 && QStringView(sql).mid(i).startsWith(word, Qt::CaseInsensitive)
                && (i == 0 || !(sql[i - 1].isLetterOrNumber() || sql[i - 1] == u'_'))
                && (i + word.size() >= sql.size()
                    || !(sql[i + word.size()].isLetterOrNumber() || sql[i + word.size()] == u'_')))
                return i;
        }
        return -1;
    }

    // The "?" markers of SQL text outside literals and quoted names; -1 when
    // it has numbered ones.
    int plainMarkers(const QString& sql)
    {
        int n = 0;
        for (qsizetype i = 0; i < sql.size(); ++i) {
            const QChar ch = sql[i];
            if (ch == u'\'' || ch == u'"') {
                i = endOfQuoted(sql, i);
            } else if (ch == u'?') {
                if (i + 1 < sql.size() && sql[i + 1].isDigit())
                    return -1;
                ++n;
            }
        }
        return n;
    }

} // namespace

// An UPDATE on the server that a key stopped, done again row by row so that
// only the rows breaking a key stay as they were (what SQLite's UPDATE OR
// IGNORE does in one statement). False when the text is not one it can
// take apart; nothing has changed then.
static bool updateSkippingKeys(
    Database& db, Core& c, const QString& sql, const Params& params, int64_t& changed)
{
    const qsizetype setAt = topLevelWord(sql, QLatin1String("SET"), 0);
    const qsizetype updateAt = topLevelWord(sql, QLatin1String("UPDATE"), 0);
    if (updateAt < 0 || setAt < 0)
        return false;
    const qsizetype whereAt = topLevelWord(sql, QLatin1String("WHERE"), setAt);
    const QString target = sql.mid(updateAt + 6, setAt - updateAt - 6).trimmed();
    const QString assignments = sql.mid(setAt + 3, (whereAt < 0 ? sql.size() : whereAt) - setAt - 3).trimmed();
    const QString condition = whereAt < 0 ? QString() : sql.mid(whereAt + 5).trimmed();
    const int setMarkers = plainMarkers(assignments);
    if (setMarkers < 0 || plainMarkers(condition) < 0)
        return false;
    Params setParams = params, whereParams = params;
    Params rowParams;
    const bool named = params.positional.isEmpty() && !params.named.isEmpty();
    if (!named) {
        whereParams.positional = params.positional.mid(setMarkers);
        setParams.positional = params.positional.mid(0, setMarkers);
    }
    Transaction tx(db);
    std::vector<int64_t> rows;
    {
        auto ids = c.conn->prepare(QStringLiteral("SELECT \"__vq_rowid\" FROM %1%2 ORDER BY 1")
                                       .arg(target, condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition),
            false);
        bindAll(*ids, whereParams);
        while (ids->step())
            rows.push_back(ids->columnInt(0));
    }
    auto one = c.conn->prepare(QStringLiteral("UPDATE %1 SET %2 WHERE \"__vq_rowid\" = %3")
                                   .arg(target, assignments, named ? QStringLiteral(":vq_fila") : QStringLiteral("?")),
        false);
    changed = 0;
    for (const int64_t row : rows) {
        rowParams = setParams;
        if (named)
            rowParams.named.insert(QStringLiteral("vq_fila"), qlonglong(row));
        else
            rowParams.positional << qlonglong(row);
        try {
            bindAll(*one, rowParams);
            while (one->step()) { }
            changed += c.conn->changes();
        } catch (const VqError& e) {
            one->reset();
            if (e.numero() != err::DuplicateKey)
                throw;
        }
    }
    tx.commit();
    return true;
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
        if (it != c.sqlCache.end() && it->namesVersion == found->namesVersion) {
            found = &it.value();
        } else {
            Core::Cached ignoring = *found;
            ignoring.stmt.reset();
            ignoring.rowsOnly = -1;
            ignoring.sql = ignoringKeyFailures(c, *found);
            if (ignoring.sql != found->sql) {
                c.forgetLastSql();
                found = &c.sqlCache.insert(key, ignoring).value();
            }
        }
    }
    Core::Cached& entry = *found;
    // What is needed of the entry is kept here: the cache may be cleared
    // below. Only a text that names other files or makes a table needs the
    // whole entry and the files attached.
    const QString sql = entry.sql;
    if (entry.rowsOnly < 0)
        entry.rowsOnly = changesRowsOnly(sql) ? 1 : 0;
    const bool rowsOnly = entry.rowsOnly > 0;
    std::optional<Core::Cached> local;
    std::optional<AttachScope> attached;
    if (!entry.attached.isEmpty() || !entry.createdTable.isEmpty()) {
        local.emplace(entry);
        attached.emplace(c, local->attached, local->sql);
    }

    if (local && !local->createdTable.isEmpty()) {
        // SELECT ... INTO: the new table gets its fields' types from the
        // columns it copies; then the rows go in.
        static const QRegularExpression re(
            QStringLiteral("^\\s*CREATE\\s+TABLE\\s+.+?\\s+AS\\s+(\\(?\\s*SELECT\\b.*)$"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        const auto m = re.match(attached->sql());
        if (!m.hasMatch())
            throw VqError(err::UnknownSql, QStringLiteral("No se reconoce la consulta de creación de tabla"));
        const QString select = m.captured(1);
        TableDef def;
        def.name = local->createdTable;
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

    std::shared_ptr<Statement> st = !attached
        ? prepared(c, entry)
        : std::shared_ptr<Statement>(c.conn->prepare(attached->sql(), false));
    ResetGuard guard { *st };
    if (st->columnCount() > 0 && st->readOnly())
        throw VqError(dberr::SelectNotExecutable, QStringLiteral("No se puede ejecutar una consulta de selección"));
    bindAll(*st, params);
    try {
        while (st->step()) { }
    } catch (const VqError& e) {
        int64_t changed = 0;
        if (options.failOnError || !c.onServer() || e.numero() != err::DuplicateKey
            || !updateSkippingKeys(*this, c, sql, params, changed))
            throw;
        return changed;
    }
    if (!rowsOnly)
        c.syncedInTx = 0; // it may have changed definitions: look again
    return c.conn->changes();
}

std::unique_ptr<PreparedWrite> Database::prepareWrite(const QString& jetSql)
{
    m_core->checkOpen();
    std::unique_ptr<PreparedWrite> w(new PreparedWrite);
    w->m_core = m_core;
    w->m_sql = jetSql;
    w->prepare();
    return w;
}

PreparedWrite::~PreparedWrite() = default;

void PreparedWrite::prepare()
{
    Core& c = *m_core;
    Core::Cached& entry = translate(c, m_sql);
    if (entry.rowsOnly < 0)
        entry.rowsOnly = changesRowsOnly(entry.sql) ? 1 : 0;
    if (entry.rowsOnly == 0 || !entry.attached.isEmpty() || !entry.createdTable.isEmpty())
        throw VqError(dberr::InvalidOperation,
            QStringLiteral("Operación no válida: la instrucción no cambia filas de la base de datos (%1)").arg(m_sql));
    m_statement = prepared(c, entry);
    m_namesVersion = entry.namesVersion;
}

int64_t PreparedWrite::run(std::initializer_list<BoundValue> values)
{
    Core& c = *m_core;
    c.checkOpen();
    if (m_namesVersion >= 0) {
        // Spelt for the definitions it was prepared under: again after a change.
        c.syncSchema();
        if (m_namesVersion != c.schemaVersion)
            prepare();
    }
    Statement& st = *m_statement;
    ResetGuard guard { st };
    const int n = st.parameterCount();
    if (int(values.size()) < n)
        tooFewParameters(n - int(values.size()));
    int i = 0;
    for (const BoundValue& v : values) {
        if (++i > n)
            break;
        switch (v.m_kind) {
        case BoundValue::Kind::Null:
            st.bind(i, Cell::null());
            break;
        case BoundValue::Kind::Integer:
            st.bindInt(i, v.m_integer);
            break;
        case BoundValue::Kind::Real:
            st.bindReal(i, v.m_real);
            break;
        case BoundValue::Kind::Text:
            st.bindText(i, *v.m_text);
            break;
        case BoundValue::Kind::Variant:
            bindValue(st, i, *v.m_variant);
            break;
        }
    }
    while (st.step()) { }
    return c.conn->changes();
}

std::optional<QVariantList> Database::storedValues(
    const QString& table, const QStringList& fields, const QVariantList& values) const
{
    Core& c = *m_core;
    c.checkOpen();
    c.syncSchema();
    const std::shared_ptr<detail::TableInfo> t = c.findTable(table);
    if (!t || fields.size() != values.size())
        return std::nullopt;
    QVariantList r;
    r.reserve(values.size());
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const int fp = t->fieldIndex(fields[i]);
        if (fp < 0)
            return std::nullopt;
        const FieldType type = t->fields[size_t(fp)].def.type;
        // The value as execute() binds it, then as the field's column keeps
        // it: numbers of a number field as numbers (a whole number in a
        // whole-number field, any number as a real in the others, which read
        // only its value), texts of a text field as they are.
        Cell cell = detail::toCell(values[i]);
        switch (cell.kind) {
        case Cell::Null:
            if (type == FieldType::Boolean)
                return std::nullopt;
            break;
        case Cell::Integer:
        case Cell::Real:
            switch (type) {
            case FieldType::Byte:
            case FieldType::Integer:
            case FieldType::Long: {
                const double d = cell.kind == Cell::Integer ? double(cell.i) : cell.d;
                if (cell.kind == Cell::Real && d != std::trunc(d))
                    return std::nullopt;
                if (d < double(std::numeric_limits<int>::min()) || d > double(std::numeric_limits<int>::max()))
                    return std::nullopt;
                cell = Cell::integer(int64_t(d));
                break;
            }
            case FieldType::Boolean:
            case FieldType::Currency:
            case FieldType::Single:
            case FieldType::Double:
            case FieldType::Date:
                if (cell.kind == Cell::Integer)
                    cell = Cell::real(double(cell.i));
                break;
            default:
                return std::nullopt;
            }
            break;
        case Cell::Text:
            if (type != FieldType::Text && type != FieldType::Memo && type != FieldType::Guid)
                return std::nullopt;
            break;
        default:
            return std::nullopt;
        }
        r << detail::fromCell(cell, type);
    }
    return r;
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
    detail::PooledStatement queryStatement(Core& c, const Core::Cached& entry, const QString& sql)
    {
        if (!entry.attached.isEmpty())
            return detail::PooledStatement(c.conn->prepare(sql, false), {});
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
    AttachScope attached(c, local.attached, local.sql);
    detail::PooledStatement st = queryStatement(c, local, attached.sql());
    const std::vector<Cell> cells = queryCells(*st, params);
    rs->openQuery(m_core, attached.sql(), std::move(st), type, cells, local.attached);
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
        attached = std::make_shared<AttachScope>(c, local.attached, local.sql);
    detail::PooledStatement st = queryStatement(c, local, attached ? attached->sql() : local.sql);
    detail::bindParams(*st, queryCells(*st, params));
    std::unique_ptr<Cursor> cur(new Cursor);
    cur->open(m_core, std::move(st), std::move(attached));
    return cur;
}

// ---------------------------------------------------------------------------
// Transactions.

namespace {

    // The begin or the commit of a transaction: on a file kept prepared (a
    // pragma, which takes effect when it is prepared, never is), and run as
    // exec() runs it.
    void runTransactionStatement(Core& c, const QString& sql)
    {
        if (c.onServer()) {
            c.conn->exec(sql);
            return;
        }
        const std::shared_ptr<Statement> st = c.statement(sql);
        ResetGuard guard { *st };
        while (st->step()) { }
    }

    // After a light transaction: the file's syncing as it was (it can only
    // change outside a transaction; one that cannot yet is put back when the
    // next transaction begins).
    void restoreSync(Core& c)
    {
        if (!c.lightCommit || c.conn->inTransaction())
            return;
        try {
            c.conn->exec(QStringLiteral("PRAGMA main.synchronous = %1").arg(c.syncLevel));
            c.lightCommit = false;
        } catch (const VqError&) {
        }
    }

    // Before a light transaction on a file: its commit is written to the
    // log but not waited for on the disk (the log keeps it whole; the next
    // commit that syncs takes it to the disk).
    void lowerSync(Core& c)
    {
        if (c.syncLevel < 0) {
            auto st = c.conn->prepare(QStringLiteral("PRAGMA main.synchronous"), false);
            c.syncLevel = st->step() ? int(st->columnInt(0)) : 2;
        }
        if (c.syncLevel <= 1)
            return; // it never waits more than that
        c.conn->exec(QStringLiteral("PRAGMA main.synchronous = 1"));
        c.lightCommit = true;
    }

    // A transaction the engine ended without the layer (an error rolled it
    // back, a connection to the server went with it) is over for the layer
    // too; a server connection is told, so that the next statement, whatever
    // it is, runs again (connecting again first).
    void endLostTransaction(Core& c)
    {
        c.txDepth = 0;
        if (c.onServer()) {
            try {
                c.conn->exec(QStringLiteral("ROLLBACK"));
            } catch (const VqError&) {
            }
        }
    }

} // namespace

void Database::beginTrans(Commit commit)
{
    Core& c = *m_core;
    c.checkOpen();
    if (c.txDepth > 0 && !c.conn->inTransaction())
        c.txDepth = 0; // the engine ended it (an error rolled it back)
    if (c.txDepth == 0) {
        restoreSync(c);
        c.newsHeld = false; // a hold never outlives its transaction
        c.newsPending = false;
        // A read-only transaction reads the state of one moment throughout
        // (a copy of the company is taken so), as a read on the files does.
        if (c.readOnly) {
            c.conn->exec(c.onServer() ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ") : QStringLiteral("BEGIN"));
        } else {
            if (commit == Commit::Light && !c.onServer() && !c.lightCommit)
                lowerSync(c);
            try {
                runTransactionStatement(c, detail::beginWriteSql(c));
            } catch (...) {
                restoreSync(c);
                throw;
            }
        }
        ++c.txSerial;
    }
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
        endLostTransaction(c);
        throw VqError(
            err::Generic, QStringLiteral("La transacción ya se había deshecho; sus cambios no se han guardado"));
    }
    if (c.txDepth > 1) {
        --c.txDepth;
        c.conn->exec(QStringLiteral("RELEASE vq_t%1").arg(c.txDepth));
        return;
    }
    try {
        runTransactionStatement(c, QStringLiteral("COMMIT"));
    } catch (...) {
        // A commit that fails leaves nothing half done. A connection lost
        // in the commit took the transaction with it: the layer knows it is
        // over, so the next statement may connect again and run.
        if (c.conn->inTransaction() || c.onServer()) {
            try {
                c.conn->exec(QStringLiteral("ROLLBACK"));
            } catch (...) {
            }
        }
        c.txDepth = 0;
        restoreSync(c);
        throw;
    }
    c.txDepth = 0;
    restoreSync(c);
}

void Database::rollback()
{
    Core& c = *m_core;
    c.checkOpen();
    if (c.txDepth == 0)
        throw VqError(err::CommitWithoutBegin,
            QStringLiteral("Se intentó confirmar o deshacer una transacción sin antes iniciarla"));
    if (!c.conn->inTransaction()) {
        endLostTransaction(c);
        return;
    }
    if (c.txDepth > 1) {
        --c.txDepth;
        c.conn->exec(QStringLiteral("ROLLBACK TO vq_t%1; RELEASE vq_t%1").arg(c.txDepth));
    } else {
        c.txDepth = 0;
        c.conn->exec(QStringLiteral("ROLLBACK"));
        restoreSync(c);
    }
    c.invalidate(); // definitions may have gone back too
}

int Database::transactionDepth() const { return m_core->txDepth; }

std::optional<ChangeMark> Database::changeMark() const
{
    Core& c = *m_core;
    c.checkOpen();
    if (c.onServer())
        return std::nullopt;
    // The file's count of the commits other connections made, as this one
    // has seen them: read at once when inside a transaction, which holds
    // the write lock or its snapshot.
    const std::shared_ptr<Statement> st = c.statement(QStringLiteral("PRAGMA main.data_version"));
    ResetGuard guard { *st };
    if (!st->step())
        return std::nullopt;
    const auto& conn = static_cast<const SqliteConnection&>(*c.conn);
    return ChangeMark { c.serial, st->columnInt(0), conn.writesRun(), conn.totalChanges() };
}

std::optional<bool> Database::unknownCommitOutcome(UnknownCommit commit)
{
    Core& c = *m_core;
    c.checkOpen();
    if (!c.onServer() || commit == 0)
        return std::nullopt;
    return static_cast<PgConnection&>(*c.conn).unknownCommitOutcome(commit);
}

StatementBatch::StatementBatch(Database& db)
    : m_db(db)
{
    m_db.m_core->checkOpen();
    m_db.m_core->conn->beginBatch();
}

StatementBatch::~StatementBatch()
{
    if (m_db.isOpen())
        m_db.m_core->conn->endBatch();
}

namespace {
    // Every open database of the program, for writeTransactionOpen().
    struct Vivas {
        std::mutex mutex;
        std::vector<const Core*> cores;
    };
    Vivas& vivas()
    {
        static Vivas v;
        return v;
    }
} // namespace

Core::Core()
    : thread(std::this_thread::get_id())
{
    Vivas& v = vivas();
    std::lock_guard<std::mutex> l(v.mutex);
    v.cores.push_back(this);
}

Core::~Core()
{
    Vivas& v = vivas();
    std::lock_guard<std::mutex> l(v.mutex);
    v.cores.erase(std::remove(v.cores.begin(), v.cores.end(), this), v.cores.end());
}

bool writeTransactionOpen()
{
    Vivas& v = vivas();
    const std::thread::id aqui = std::this_thread::get_id();
    std::lock_guard<std::mutex> l(v.mutex);
    return std::any_of(v.cores.begin(), v.cores.end(), [&](const Core* c) {
        return c->thread == aqui && c->open && !c->readOnly && c->txDepth > 0 && c->conn && c->conn->inTransaction();
    });
}

Transaction::Transaction(Database& db, Commit commit)
    : m_db(db)
{
    m_db.beginTrans(commit);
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

namespace {
    // A connection to the schema of a company file on the server.
    std::unique_ptr<PgConnection> serverConnection(const QString& path)
    {
        return PgConnection::open(
            server().conninfo(), schemaForFile(path), QFileInfo(path).absoluteFilePath(), PgOpenOptions {});
    }
}

void Database::compact(const QString& path, const QString& destination)
{
    if (onServer()) {
        // The server keeps its own files: compacting is a VACUUM of the
        // schema's tables, and a compacted copy is a copy of the schema.
        if (!destination.isEmpty())
            throw VqError(err::Generic,
                QStringLiteral("No se puede compactar '%1' en otro archivo: la base de datos está en el servidor")
                    .arg(path));
        auto conn = serverConnection(path);
        QStringList tables;
        auto st = conn->prepare(
            QStringLiteral("SELECT c.relname FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = "
                           "c.relnamespace WHERE n.nspname = ?1 AND c.relkind = 'r'"),
            false);
        st->bind(1, Cell::text(conn->schema().toUtf8()));
        while (st->step())
            tables << QStringLiteral("main.") + Connection::quote(st->columnText(0));
        st.reset();
        if (!tables.isEmpty())
            conn->exec(QStringLiteral("VACUUM ANALYZE ") + tables.join(QStringLiteral(", ")));
        conn->close();
        return;
    }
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
    if (onServer()) {
        // The server checks its own storage; a missing schema is a missing file.
        serverConnection(path)->close();
        return QString();
    }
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
    if (onServer()) {
        // Each connection names its schema in its application name.
        auto conn = serverConnection(path);
        auto st = conn->prepare(QStringLiteral("SELECT count(*) FROM pg_catalog.pg_stat_activity WHERE "
                                               "application_name = ?1 AND pid <> pg_backend_pid()"),
            false);
        st->bind(1, Cell::text(pgApplicationName(conn->schema()).toUtf8()));
        st->step();
        const bool used = st->columnInt(0) > 0;
        st.reset();
        conn->close();
        return used;
    }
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
