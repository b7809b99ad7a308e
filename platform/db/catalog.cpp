// Table definitions: reading them (the file's own schema merged with the
// layer's metadata tables) and changing them.

#include "platform/db/database.h"
#include "platform/db/dberrors.h"
#include "platform/db/dbinternal.h"
#include "platform/db/pgengine.h"
#include "platform/error.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <algorithm>
#include <climits>

namespace vq::db {

using detail::Core;
using detail::FieldInfo;
using detail::IndexInfo;
using detail::TableInfo;

namespace {

    // Names cannot be bound as statement parameters, so table, column and index names are quoted
    // here before they are spliced into SQL text, while values are bound wherever the statement
    // allows it.
    QString q(const QString& id) { return Connection::quote(id); }

    // Compares prefixes without regard to letter case, so "__VQ_Fields" counts as internal too.
    // The test works both ways: listings and lookups hide such tables, and creating or renaming a
    // table to such a name is refused. Asking Core::table for one therefore ends in TableNotFound
    // even though the table exists.
    bool isInternalTable(const QString& name)
    {
        return name.startsWith(QLatin1String("__vq"), Qt::CaseInsensitive)
            || name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
    }

    // Marked noreturn so that a caller can use it as the failing branch of a check and go on as if
    // the table were there.
    [[noreturn]] void tableNotFound(const QString& name)
    {
        throw VqError(err::TableNotFound,
            QStringLiteral(
                "No se encuentra la tabla o consulta de entrada '%1'. Asegúrese de que existe y de que su nombre "
                "está escrito correctamente")
                .arg(name));
    }
    [[noreturn]] void itemNotFound(const QString& name)
    {
        throw VqError(err::ItemNotFound, QStringLiteral("Elemento no encontrado en esta colección ('%1')").arg(name));
    }

    // The table a definition change works on, with the file writable and the
    // definitions read afresh.
    std::shared_ptr<TableInfo> tableToChange(Core& c, const QString& table)
    {
        // The write check goes first, so a closed or read-only file fails before any query is
        // sent. The result is the shared cached object: the callers copy it and change the copy,
        // and keep the original as the description of the table as it still stands in the
        // database. Holding the shared_ptr keeps that description alive when the cache is dropped
        // half way through the change.
        c.checkWritable();
        c.syncSchema();
        return c.table(table);
    }

    // The result can be used as an index into t.fields without a further test, because a missing
    // field leaves through the exception.
    int fieldPosition(const TableInfo& t, const QString& field)
    {
        const int p = t.fieldIndex(field);
        if (p < 0)
            itemNotFound(field);
        return p;
    }

    // A field name that no other field (than the one at position self) has.
    void checkFreeName(const TableInfo& t, const QString& name, int self)
    {
        // A clash with the field's own position is let through, so that a rename can change the
        // letter case alone: renaming field 3 from "nombre" to "Nombre" finds clash = 3 = self.
        const int clash = t.fieldIndex(name);
        if (name.trimmed().isEmpty() || (clash >= 0 && clash != self))
            throw VqError(
                dberr::DuplicateField, QStringLiteral("No se puede definir el campo '%1' más de una vez").arg(name));
    }

    // Changes the names only. The fieldPos of the indexes stay right because a rename does not
    // move the field; when a field is inserted or removed it is the positions that have to be
    // shifted instead (see addField and deleteField).
    void renameInIndexes(TableInfo& t, const QString& oldName, const QString& newName)
    {
        for (auto& ix : t.indexes)
            for (QString& f : ix.def.fields)
                if (f.compare(oldName, Qt::CaseInsensitive) == 0)
                    f = newName;
    }

    // Runs SQL with bound cells and steps it to the end.
    void run(Core& c, const QString& sql, const std::vector<Cell>& args = {})
    {
        // The second argument of prepare is false for statements used once and true for those kept
        // for reuse. SQL with a table or column name spliced in comes through here, since keeping
        // one statement per name would fill the cache with texts seldom repeated.
        auto st = c.conn->prepare(sql, false);
        // Parameters count from 1 and the vector from 0, so args[0] goes to ?1.
        for (size_t i = 0; i < args.size(); ++i)
            st->bind(int(i + 1), args[i]);
        while (st->step()) { }
    }

    Cell textCell(const QString& s) { return Cell::text(s.toUtf8()); }

    // The schema on the server of a schema name of the layer ("main" is
    // the company file's own).
    QString serverSchema(Core& c, const QString& schema)
    {
        // The catalog queries compare n.nspname with the real name of a schema, and "main" is only
        // the layer's word for it. The cast holds only on a server connection, so callers test
        // onServer() first.
        return schema == QLatin1String("main") ? static_cast<PgConnection&>(*c.conn).schema() : schema;
    }

    // A statement of the layer itself on the catalog (the server's, or the
    // layer's own tables of definitions): on a server it is kept prepared
    // between uses, one round trip a use instead of two; one is kept per
    // text, and a use while that one is out gets one of its own. Prepared
    // for the one use on SQLite.
    class CatalogStatement {
    public:
        CatalogStatement(Core& c, const QString& sql)
            : m_c(c)
            , m_kept(c.onServer())
            , m_sql(sql)
        {
            // take() removes the entry, which marks the statement as out: a nested use of the same
            // text finds nothing here, gets a null pointer and prepares one of its own below
            // instead of disturbing the rows being read.
            if (m_kept)
                m_st = c.catalogStatements.take(sql);
            if (!m_st)
                m_st = std::shared_ptr<Statement>(c.conn->prepare(sql, m_kept));
        }
        ~CatalogStatement()
        {
            // The statement goes back only if the database is still open and no other of the same
            // text went back in the meantime. With two out at once, the first to finish is kept
            // and the second is let go here.
            if (!m_kept || !m_c.open || m_c.catalogStatements.contains(m_sql))
                return;
            // A destructor must not throw, so a statement that cannot be reset is dropped and the
            // next use prepares a new one.
            try {
                m_st->reset();
            } catch (...) {
                return;
            }
            m_c.catalogStatements.insert(m_sql, std::move(m_st));
        }
        // A copy would share one statement between two owners, each stepping it and resetting it
        // under the other.
        CatalogStatement(const CatalogStatement&) = delete;
        CatalogStatement& operator=(const CatalogStatement&) = delete;
        Statement* operator->() const { return m_st.get(); }

    private:
        Core& m_c;
        // Settled once in the constructor, so that taking the statement out and putting it back
        // follow the same decision.
        bool m_kept;
        QString m_sql;
        std::shared_ptr<Statement> m_st;
    };

    // Rows of equal width into one table, several to a statement: `head` is
    // the INSERT up to its VALUES, the rows' cells are bound in order.
    void insertRows(Core& c, const QString& head, const std::vector<std::vector<Cell>>& rows)
    {
        // Limits the parameters of one statement: the field records have 9 cells a row, so a full
        // batch binds 900. With 250 rows the loop runs batches of 100, 100 and 50, and the full
        // batches have the same text and so share one kept statement. With no rows nothing is
        // sent.
        constexpr size_t kRowsAStatement = 100;
        for (size_t first = 0; first < rows.size(); first += kRowsAStatement) {
            const size_t count = std::min(kRowsAStatement, rows.size() - first);
            // The first row of the batch sets the number of marks for every row of it. A row of
            // another width would leave the bound cells out of step with the marks.
            const size_t width = rows[first].size();
            QString sql = head;
            int n = 0;
            for (size_t r = 0; r < count; ++r) {
                sql += r ? QStringLiteral(", (") : QStringLiteral("(");
                // Numbers run on across rows: two rows of three cells give "(?1, ?2, ?3), (?4, ?5,
                // ?6)". The counter starts again from 0 before the binding loop, which walks rows
                // and cells in the same order and so meets the same numbers.
                for (size_t k = 0; k < width; ++k)
                    sql += (k ? QStringLiteral(", ?") : QStringLiteral("?")) + QString::number(++n);
                sql += QLatin1Char(')');
            }
            CatalogStatement st(c, sql);
            n = 0;
            for (size_t r = 0; r < count; ++r)
                for (const Cell& v : rows[first + r])
                    st->bind(++n, v);
            while (st->step()) { }
        }
    }

    // run() for the layer's fixed statements on its tables of definitions.
    void runKept(Core& c, const QString& sql, const std::vector<Cell>& args)
    {
        // The SQL text is the key under which the statement is kept, so anything that varies has
        // to come in through args and not be written into the text.
        CatalogStatement st(c, sql);
        for (size_t i = 0; i < args.size(); ++i)
            st->bind(int(i + 1), args[i]);
        while (st->step()) { }
    }

    bool serverTableExists(Core& c, const QString& schema, const QString& table)
    {
        // Here the name is compared exactly as stored, without folding letters, so callers pass
        // either a fixed internal name or the spelling that loadTable read from the catalog.
        CatalogStatement st(c,
            QStringLiteral("SELECT 1 FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n "
                           "ON n.oid = c.relnamespace WHERE n.nspname = ?1 AND c.relname = ?2"));
        st->bind(1, textCell(serverSchema(c, schema)));
        st->bind(2, textCell(table));
        return st->step();
    }

    // The name of a table's check function on the server: short enough for
    // any table name, and the same for every spelling of it.
    QString serverFunction(const char* prefix, const QString& table)
    {
        // The digest only shortens the name. With the prefix "__vq_chk_" the result is 9 + 20 = 29
        // characters whatever the table is called. It depends on the table's name, so the
        // functions of a table being renamed have to be dropped while the old name is still known.
        return QLatin1String(prefix)
            + QString::fromLatin1(
                QCryptographicHash::hash(table.toLower().toUtf8(), QCryptographicHash::Md5).toHex().left(20));
    }

    // A savepoint around a change of definition: released on success, rolled
    // back when the block throws.
    class DdlScope {
    public:
        // `first`, when given, is the change's first statement: on a server,
        // inside a transaction, it goes in the same round trip as the
        // savepoint.
        explicit DdlScope(Core& c, const QString& first = {})
            : m_c(c)
            , m_own(!c.conn->inTransaction())
        {
            // Outside a transaction take the write lock at once (waiting for
            // other terminals) rather than failing half way.
            const bool together = !m_own && !first.isEmpty() && c.onServer();
            // If this first statement throws, for instance because the write lock could not be
            // had, ddlDepth has not been raised yet and there is nothing to take back. In the
            // combined case the savepoint waits for the first statement further down.
            if (!together)
                m_c.conn->exec(m_own ? detail::beginWriteSql(m_c) : QStringLiteral("SAVEPOINT vq_ddl"));
            // While this is above zero, syncSchema() takes none of its shortcuts and reads the
            // version every time, since the definitions are changing inside the very transaction
            // it would otherwise trust.
            ++m_c.ddlDepth;
            if (first.isEmpty())
                return;
            // When a constructor throws, the destructor does not run, so the rollback and the
            // count have to be put right by hand before the exception goes on.
            try {
                m_c.conn->exec(together ? QStringLiteral("SAVEPOINT vq_ddl; ") + first : first);
            } catch (...) {
                undo();
                --m_c.ddlDepth;
                throw;
            }
        }
        ~DdlScope()
        {
            // Reached without commit(), that is, when the block is left by an exception or an
            // early return, the scope takes back everything done since it began.
            --m_c.ddlDepth;
            if (!m_done)
                undo();
        }
        void commit()
        {
            // With a transaction of its own on the server, the announcement goes before COMMIT:
            // the version number changes together with the definitions, and PostgreSQL delivers a
            // NOTIFY only when its transaction commits, so nobody is told of a table that cannot
            // be seen yet.
            if (m_own) {
                if (m_c.onServer())
                    m_c.conn->exec(announceSql(m_c));
                m_c.conn->exec(QStringLiteral("COMMIT"));
            } else if (m_c.onServer() && m_c.newsHeld) {
                // Between holdDefinitionNews() and releaseDefinitionNews() the news is only noted,
                // so that a series of changes in one transaction can be announced once at the end
                // instead of at every step.
                m_c.newsPending = true;
                m_c.conn->exec(QStringLiteral("RELEASE vq_ddl"));
            } else if (m_c.onServer()) {
                m_c.conn->exec(announceSql(m_c) + QStringLiteral("; RELEASE vq_ddl"));
            } else {
                // SQLite needs no announcement: it moves its own schema_version with each change
                // of definition, and that is the number syncSchema() reads there.
                m_c.conn->exec(QStringLiteral("RELEASE vq_ddl"));
            }
            // Set only after the closing statements went through. If COMMIT or RELEASE throws, the
            // destructor still finds the change unfinished and rolls it back.
            m_done = true;
            m_c.invalidate();
        }

        // The version other connections look at, and the news of it.
        static QString announceSql(Core& c)
        {
            // NOTIFY takes no parameters, so the channel is written in as a quoted identifier. The
            // number serves connections that look inside a transaction, the notification those
            // that wait for news outside one; syncSchema() uses both, so the two go together. It
            // is public because releaseDefinitionNews() sends the same text.
            return QStringLiteral("UPDATE main.__vq_version SET v = v + 1; NOTIFY %1")
                .arg(Connection::quote(pgDefinitionsChannel(static_cast<PgConnection&>(*c.conn).schema())));
        }

    private:
        void undo()
        {
            // ROLLBACK TO leaves the savepoint standing, hence the RELEASE after it. Errors are
            // swallowed because this runs in the destructor or while another exception is on its
            // way, and that first error is the one the caller should see.
            try {
                m_c.conn->exec(
                    m_own ? QStringLiteral("ROLLBACK") : QStringLiteral("ROLLBACK TO vq_ddl; RELEASE vq_ddl"));
            } catch (...) {
            }
            // Tables read during the change may describe columns or indexes that the rollback has
            // just removed, so the cache goes as well.
            m_c.invalidate();
        }

        Core& m_c;
        // True when no transaction was open at the start, so that the scope began one and must end
        // it. Otherwise the scope ends only its savepoint, and the outcome of the whole stays with
        // whoever opened the transaction.
        bool m_own;
        bool m_done = false;
    };

    // A value as an SQL literal of the server (binary values are written
    // differently there).
    QString serverLiteral(const Cell& c)
    {
        // The two bytes 0A FF become '\x0aff'::bytea here, where cellLiteral would write X'0aff'.
        if (c.kind == Cell::Blob)
            return QStringLiteral("'\\x") + QString::fromLatin1(c.bytes.toHex()) + QStringLiteral("'::bytea");
        return detail::cellLiteral(c);
    }

    QString serverColumnSql(const FieldDef& f)
    {
        QString s = q(f.name) + QLatin1Char(' ') + detail::serverType(f);
        // An identity column makes its own values, so it gets neither NOT NULL nor a default here.
        if (f.autoIncrement)
            return s;
        // PostgreSQL has no counterpart to SQLite's ON CONFLICT REPLACE. A Null written into such
        // a column is replaced by the check trigger, which runs before the row is stored and so
        // before this constraint is tested.
        if (f.type == FieldType::Boolean)
            s += QStringLiteral(" NOT NULL");
        // For a Yes/No field without a default newRowCell gives 0, so its column reads "smallint
        // NOT NULL DEFAULT 0". For other types a missing default gives an empty literal and the
        // clause is left out.
        const QString def = serverLiteral(detail::newRowCell(f));
        if (!def.isEmpty())
            s += QStringLiteral(" DEFAULT ") + def;
        return s;
    }

    // The column of a table's row numbers on the server: the autonumber
    // itself when the table has one (as SQLite's rowid is), else a number
    // of its own.
    QString serverRowidSql(const QString& autoField)
    {
        // A generated column cannot be written to, which is why rebuild() copies row numbers only
        // for tables without an autonumber. loadTable reads this expression back to find out which
        // field is the table's row number.
        if (!autoField.isEmpty())
            return QStringLiteral("\"__vq_rowid\" bigint GENERATED ALWAYS AS (%1) STORED UNIQUE").arg(q(autoField));
        return QStringLiteral("\"__vq_rowid\" bigint GENERATED BY DEFAULT AS IDENTITY UNIQUE");
    }

    QString columnSql(Core& c, const FieldDef& f)
    {
        if (c.onServer())
            return serverColumnSql(f);
        QString s = q(f.name) + QLatin1Char(' ') + detail::declaredType(f);
        // The type text already carries PRIMARY KEY AUTOINCREMENT, and SQLite fills the column
        // itself.
        if (f.autoIncrement)
            return s;
        // A Yes/No column never holds Null: a row that leaves it out takes
        // its default (False without one), and a Null written into it is
        // replaced by that default.
        if (f.type == FieldType::Boolean)
            s += QStringLiteral(" NOT NULL ON CONFLICT REPLACE");
        // ON CONFLICT REPLACE needs a default to put in place of the Null; without one SQLite
        // refuses the row. newRowCell never gives Null for a Yes/No field, so the clause is
        // present for those columns.
        const QString def = detail::cellLiteral(detail::newRowCell(f));
        if (!def.isEmpty())
            s += QStringLiteral(" DEFAULT ") + def;
        return s;
    }

    QString tooSmall(const QString& field)
    {
        return QStringLiteral(
            "El campo '%1' es demasiado pequeño para aceptar la cantidad de datos que intentó agregar. "
            "Intente insertar o pegar menos datos")
            .arg(field);
    }

} // namespace

// ---------------------------------------------------------------------------
// Plain helpers of the definition types.

int defaultFieldSize(FieldType type)
{
    switch (type) {
    case FieldType::Boolean:
    case FieldType::Byte:
        return 1;
    case FieldType::Integer:
        return 2;
    case FieldType::Long:
    case FieldType::Single:
        return 4;
    case FieldType::Currency:
    case FieldType::Double:
    case FieldType::Date:
        return 8;
    case FieldType::Guid:
        return 16;
    case FieldType::Text:
    case FieldType::Binary:
        return 255;
    // These two have no set length, and 0 stands for that. normalized() writes the value into the
    // definition whatever size the caller gave.
    case FieldType::Memo:
    case FieldType::LongBinary:
        return 0;
    }
    return 0;
}

// The pointer leads into the list itself, so it holds only as long as the TableDef lives and its
// fields are not changed. A missing name gives nullptr. index() works the same way.
const FieldDef* TableDef::field(const QString& n) const
{
    for (const auto& f : fields)
        if (f.name.compare(n, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const IndexDef* TableDef::index(const QString& n) const
{
    for (const auto& i : indexes)
        if (i.name.compare(n, Qt::CaseInsensitive) == 0)
            return &i;
    return nullptr;
}

// The column type on the server: whole numbers as integers, money,
// doubles and dates as doubles, text in the Jet collation.
QString detail::serverType(const FieldDef& f)
{
    // Tested before the type, because an autonumber is an integer identity column whatever type
    // the definition carries.
    if (f.autoIncrement)
        return QStringLiteral("integer GENERATED BY DEFAULT AS IDENTITY");
    switch (f.type) {
    // Yes/No is stored as a number, not as the server's boolean, so that the same 0, the same
    // coalesce(x, 0) and the same integer cells serve both databases.
    case FieldType::Boolean:
    case FieldType::Byte:
    case FieldType::Integer:
        return QStringLiteral("smallint");
    case FieldType::Long:
        return QStringLiteral("integer");
    case FieldType::Currency:
    case FieldType::Single:
    case FieldType::Double:
    case FieldType::Date:
        return QStringLiteral("double precision");
    case FieldType::Binary:
    case FieldType::LongBinary:
        return QStringLiteral("bytea");
    // The column has no length of its own. The size of a Text field is enforced by the check
    // function built in serverChecks(), so a change of size does not show in this type.
    case FieldType::Text:
    case FieldType::Memo:
        return QStringLiteral("text COLLATE vqjet.\"JETTEXT\"");
    case FieldType::Guid:
        return QStringLiteral("text");
    }
    return QStringLiteral("text");
}

namespace detail {

    int TableInfo::fieldIndex(const QString& n) const
    {
        // A name mostly comes written as the field is: that one is found
        // without folding letters. Names of another length never match
        // (case folding keeps the length).
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i].def.name == n)
                return int(i);
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i].def.name.size() == n.size() && fields[i].def.name.compare(n, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }

    int TableInfo::indexIndex(const QString& n) const
    {
        for (size_t i = 0; i < indexes.size(); ++i)
            if (indexes[i].def.name.size() == n.size() && indexes[i].def.name.compare(n, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }

    // Ordinals are written from the place in the vector, so the definition handed out counts 0, 1,
    // 2 without gaps whatever numbers were recorded. The result is a copy; changing it leaves the
    // cache alone.
    TableDef TableInfo::toDef() const
    {
        TableDef d;
        d.name = name;
        for (size_t i = 0; i < fields.size(); ++i) {
            FieldDef f = fields[i].def;
            f.ordinal = int(i);
            d.fields << f;
        }
        for (const auto& ix : indexes)
            d.indexes << ix.def;
        return d;
    }

    QString typeName(FieldType t)
    {
        switch (t) {
        case FieldType::Boolean:
            return QStringLiteral("Sí/No");
        case FieldType::Byte:
            return QStringLiteral("Byte");
        case FieldType::Integer:
            return QStringLiteral("Entero");
        case FieldType::Long:
            return QStringLiteral("Entero largo");
        case FieldType::Currency:
            return QStringLiteral("Moneda");
        case FieldType::Single:
            return QStringLiteral("Simple");
        case FieldType::Double:
            return QStringLiteral("Doble");
        case FieldType::Date:
            return QStringLiteral("Fecha/Hora");
        case FieldType::Binary:
            return QStringLiteral("Binario");
        case FieldType::Text:
            return QStringLiteral("Texto");
        case FieldType::LongBinary:
            return QStringLiteral("Objeto OLE");
        case FieldType::Memo:
            return QStringLiteral("Memo");
        case FieldType::Guid:
            return QStringLiteral("Id. de réplica");
        }
        return QString();
    }

    // Brings a definition into the one form the rest of the code counts on. The parameter is a
    // copy, so the caller's definition stays as given.
    FieldDef normalized(FieldDef f)
    {
        if (f.autoIncrement)
            f.type = FieldType::Long;
        switch (f.type) {
        case FieldType::Text:
            // A Text size of 0 or 300 becomes 255 and one of 50 stays. Binary allows more, up to
            // 510: 400 stays, while 600 falls back to 255.
            if (f.size <= 0 || f.size > 255)
                f.size = 255;
            break;
        case FieldType::Binary:
            if (f.size <= 0 || f.size > 510)
                f.size = 255;
            break;
        default:
            f.size = defaultFieldSize(f.type);
            break;
        }
        // The flag means something only for the two text types. Clearing it elsewhere keeps a
        // stray value out of the records and out of the comparison in rebuild() that decides
        // whether a field's rules changed.
        if (f.type != FieldType::Text && f.type != FieldType::Memo)
            f.allowZeroLength = false;
        return f;
    }

    // The text does two jobs. SQLite derives the column's affinity from it, which is why money and
    // dates carry REAL and the replica identifier TEXT, and inferType() reads it back when a table
    // has no records in the metadata. A new type name here has to give the same FieldType there.
    QString declaredType(const FieldDef& f)
    {
        // SQLite accepts AUTOINCREMENT only on a column declared exactly INTEGER PRIMARY KEY, and
        // such a column is the rowid itself. loadTable recognises it as rowidAlias by this form.
        if (f.autoIncrement)
            return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        switch (f.type) {
        case FieldType::Boolean:
            return QStringLiteral("BIT");
        case FieldType::Byte:
            return QStringLiteral("TINYINT");
        case FieldType::Integer:
            return QStringLiteral("SMALLINT");
        case FieldType::Long:
            return QStringLiteral("INTEGER");
        case FieldType::Currency:
            return QStringLiteral("CURRENCY REAL");
        case FieldType::Single:
            return QStringLiteral("FLOAT4");
        case FieldType::Double:
            return QStringLiteral("DOUBLE");
        case FieldType::Date:
            return QStringLiteral("DATETIME REAL");
        case FieldType::Binary:
            return QStringLiteral("BINARY(%1)").arg(f.size > 0 ? f.size : 255);
        case FieldType::Text:
            return QStringLiteral("VARCHAR(%1) COLLATE JETTEXT").arg(f.size > 0 ? f.size : 255);
        case FieldType::LongBinary:
            return QStringLiteral("LONGBINARY");
        case FieldType::Memo:
            return QStringLiteral("LONGTEXT COLLATE JETTEXT");
        case FieldType::Guid:
            return QStringLiteral("GUID TEXT");
        }
        return QString();
    }

    // Reads a declared type by looking for words inside it, first match wins, so the order of the
    // tests matters: "CURRENCY REAL" must meet CURRENCY before REAL, "DATETIME REAL" must meet
    // DATE before REAL, and TINYINT and SMALLINT must come before the plain INT near the end. Both
    // output pointers may be null.
    FieldType inferType(const QString& declared, int* size, bool* autoInc)
    {
        const QString u = declared.toUpper();
        // Takes the first number after an opening bracket: VARCHAR(50) gives 50 and DECIMAL(10,2)
        // gives 10. Only Binary and Text use the number afterwards.
        static const QRegularExpression sizeRe(QStringLiteral("\\(\\s*(\\d+)"));
        const auto m = sizeRe.match(u);
        const int n = m.hasMatch() ? m.captured(1).toInt() : 0;
        auto has = [&](const char* w) { return u.contains(QLatin1String(w)); };
        // COUNTER is also the word loadTable adds to the type of identity columns on the server,
        // so that they come out as autonumbers here.
        if (autoInc)
            *autoInc = has("AUTOINCREMENT") || has("COUNTER");
        if (size)
            *size = 0;
        if (has("AUTOINCREMENT") || has("COUNTER"))
            return FieldType::Long;
        if (has("CURRENCY") || has("MONEY"))
            return FieldType::Currency;
        if (has("BIT") || has("BOOL") || has("YESNO") || has("LOGICAL"))
            return FieldType::Boolean;
        if (has("TINYINT") || has("BYTE"))
            return FieldType::Byte;
        if (has("SMALLINT") || has("SHORT") || has("INTEGER2"))
            return FieldType::Integer;
        if (has("GUID") || has("UNIQUEIDENTIFIER"))
            return FieldType::Guid;
        if (has("FLOAT4") || has("SINGLE") || has("REAL4"))
            return FieldType::Single;
        if (has("DATE") || has("TIME"))
            return FieldType::Date;
        if (has("LONGTEXT") || has("MEMO") || has("NOTE") || has("LONGCHAR"))
            return FieldType::Memo;
        // Has to stand before the BINARY test, since LONGBINARY contains that word too and would
        // come out as a short binary field.
        if (has("LONGBINARY") || has("OLEOBJECT") || has("IMAGE") || has("GENERAL") || has("BLOB"))
            return FieldType::LongBinary;
        if (has("BINARY")) {
            if (size)
                *size = n > 0 ? n : 255;
            return FieldType::Binary;
        }
        if (has("DOUBLE") || has("FLOAT") || has("REAL") || has("NUM") || has("DECIMAL"))
            return FieldType::Double;
        if (has("INT") || has("LONG"))
            return FieldType::Long;
        // A type that matched no word ends up as Text. VARCHAR(50) gives 50, VARCHAR(4000) is cut
        // to 255, and a type without a number gets 255.
        if (size)
            *size = n > 0 ? std::min(n, 255) : 255;
        return FieldType::Text;
    }

    // Turns the default of a definition into the value a row would store, in the field's own type.
    // Null means that the field has no default.
    Cell defaultCell(const FieldDef& f)
    {
        QVariant v = f.defaultValue;
        if (!v.isValid() || v.isNull())
            return Cell::null();
        if (v.metaType().id() == QMetaType::QString) {
            QString s = v.toString().trimmed();
            if (s.isEmpty())
                return Cell::null();
            // Defaults may be written with quotes round them, so "Madrid" in single or double
            // quotes gives the bare word. A pair of quotes with nothing between them has passed
            // the test for emptiness above and goes on as an empty string, which is how an empty
            // default is told from none.
            if (s.size() >= 2
                && ((s.startsWith(u'"') && s.endsWith(u'"')) || (s.startsWith(u'\'') && s.endsWith(u'\''))))
                s = s.mid(1, s.size() - 2);
            v = s;
        }
        try {
            // The conversion error is replaced by one that names the field and the default,
            // because the user is changing a definition and has no row in sight to relate the
            // error to.
            return toFieldCell(v, f);
        } catch (const VqError&) {
            throw VqError(err::TypeMismatch,
                QStringLiteral("El valor predeterminado '%1' no es válido para el campo '%2'")
                    .arg(v.toString(), f.name));
        }
    }

    // A Yes/No field has no empty state: Null is stored as 0. Other types keep their Null.
    Cell storedCell(Cell c, const FieldDef& f)
    {
        if (c.isNull() && f.type == FieldType::Boolean)
            return Cell::integer(0);
        return c;
    }

    // The value that the column's DEFAULT clause carries. It differs from defaultCell for a Yes/No
    // field without a default: here it is 0, while commitDefinition() records through
    // defaultLiteral() that there is none, so the definition read back still shows no default.
    Cell newRowCell(const FieldDef& f) { return storedCell(defaultCell(f), f); }

    QString defaultLiteral(const FieldDef& f) { return cellLiteral(defaultCell(f)); }

    // An empty result means that there is no literal to write, not an empty text, which would come
    // out as a pair of quotes. Callers test for it to leave out the DEFAULT clause or to record
    // Null.
    QString cellLiteral(const Cell& c)
    {
        switch (c.kind) {
        case Cell::Null:
            return QString();
        case Cell::Integer:
            return QString::number(c.i);
        case Cell::Real:
            // 17 significant digits are enough to read back exactly the same double: 0.1 is
            // written as 0.10000000000000001.
            return QString::number(c.d, 'g', 17);
        case Cell::Text:
            return Connection::quoteText(QString::fromUtf8(c.bytes));
        case Cell::Blob:
            return QStringLiteral("X'") + QString::fromLatin1(c.bytes.toHex()) + QLatin1Char('\'');
        }
        return QString();
    }

    // The way back from cellLiteral(), used for recorded defaults and for the default texts the
    // database reports for columns the layer did not record.
    QVariant defaultFromLiteral(const QString& literal, FieldType type)
    {
        QString s = literal.trimmed();
        // Takes off any number of enclosing brackets, so "((0))" ends as "0".
        while (s.startsWith(u'(') && s.endsWith(u')'))
            s = s.mid(1, s.size() - 2).trimmed();
        if (s.isEmpty() || s.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
            return QVariant();
        Cell c;
        // Takes off the outer quotes and turns doubled ones into single ones: 'D''Or' gives D'Or.
        if (s.startsWith(u'\'') && s.endsWith(u'\'') && s.size() >= 2) {
            c = Cell::text(s.mid(1, s.size() - 2).replace(QLatin1String("''"), QLatin1String("'")).toUtf8());
        } else if ((s.startsWith(u'X') || s.startsWith(u'x')) && s.size() >= 3 && s[1] == u'\'') {
            // Skips the X and the opening quote and leaves off the closing one: for X'0AFF', 7
            // characters long, it takes the 4 from position 2.
            c = Cell::blob(QByteArray::fromHex(s.mid(2, s.size() - 3).toLatin1()));
        } else {
            bool ok = false;
            // Whole numbers are tried before fractions, so "5" stays an integer and "1.5" becomes
            // a real.
            const qlonglong i = s.toLongLong(&ok);
            if (ok) {
                c = Cell::integer(i);
            } else {
                const double d = s.toDouble(&ok);
                if (!ok)
                    return QVariant(s); // an expression: kept as written
                c = Cell::real(d);
            }
        }
        // An empty text is handed out as two quote characters, since a bare empty string would be
        // read by defaultCell() as no default at all. defaultCell() takes the quotes off again, so
        // the definition survives being saved and read any number of times.
        if ((type == FieldType::Text || type == FieldType::Memo) && c.kind == Cell::Text && c.bytes.isEmpty())
            return QVariant(QStringLiteral("\"\""));
        return fromCell(c, type);
    }

    // ---------------------------------------------------------------------------
    // The shared state.

    void Core::checkOpen() const
    {
        if (!open)
            throw VqError(err::ObjectClosed,
                QStringLiteral("El objeto no es válido o ya no está definido (base de datos cerrada)"));
    }

    void Core::checkWritable() const
    {
        // Also covers the closed state, so the functions that change definitions need no separate
        // checkOpen().
        checkOpen();
        if (readOnly)
            throw VqError(dberr::ReadOnly,
                QStringLiteral("No se puede actualizar. La base de datos o el objeto es de sólo lectura"));
    }

    // Hands every caller of the same text the one same statement. It has to be reset after use, as
    // syncSchema() does, and it does not suit code that may run nested inside itself; pooled()
    // gives each user a statement of its own for that.
    std::shared_ptr<Statement> Core::statement(const QString& sql)
    {
        auto it = generated.find(sql);
        if (it != generated.end())
            return it.value();
        std::shared_ptr<Statement> st(conn->prepare(sql, true));
        generated.insert(sql, st);
        return st;
    }

    void PooledStatement::release()
    {
        if (!m_st)
            return;
        // Moved into a local first, so a second call finds nothing to do, and whichever return is
        // taken below, the statement is destroyed unless it went back to the pool.
        std::unique_ptr<Statement> st = std::move(m_st);
        // The pool is held weakly: pooled() may have emptied its map while this statement was out.
        // Then lock() gives null and the statement is simply closed.
        const std::shared_ptr<StatementPool> pool = m_pool.lock();
        m_pool.reset();
        // A statement from before a change of definitions must not go back among the new ones,
        // since it was prepared against the old columns; the version it was handed out with tells.
        // The idle limit keeps a burst of nested uses from leaving many statements open.
        if (!pool || pool->idle.size() >= StatementPool::kMaxIdle || pool->schemaVersion != m_version)
            return;
        try {
            st->reset();
        } catch (...) {
            return;
        }
        pool->idle.push_back(std::move(st));
    }

    PooledStatement Core::pooled(const QString& sql)
    {
        auto it = pools.find(sql);
        if (it == pools.end()) {
            // At the limit all pools are dropped at once rather than one chosen. Statements in use
            // are not touched, because their owners hold them; they find their pool gone when
            // released.
            if (pools.size() >= kMaxPools)
                pools.clear();
            it = pools.insert(sql, std::make_shared<StatementPool>());
        }
        const std::shared_ptr<StatementPool>& pool = it.value();
        // The idle statements and the remembered columns belong to the definitions of an earlier
        // version. Clearing happens here, on the next use, so a change of definition need not walk
        // all the pools. The version compared is the one syncSchema() last stored.
        if (pool->schemaVersion != schemaVersion) {
            pool->idle.clear();
            pool->columns.clear();
            pool->columnsGeneration = 0;
            pool->schemaVersion = schemaVersion;
        }
        // Taken as a separate pointer because `pool` is only a reference into the map.
        std::weak_ptr<StatementPool> weak = pool;
        if (!pool->idle.empty()) {
            // Removing the statement from the idle list gives it to this user alone, so two uses
            // of the same SQL at once get two statements.
            std::unique_ptr<Statement> st = std::move(pool->idle.back());
            pool->idle.pop_back();
            return PooledStatement(std::move(st), std::move(weak), schemaVersion);
        }
        return PooledStatement(conn->prepare(sql, true), std::move(weak), schemaVersion);
    }

    void Core::syncSchema()
    {
        // Inside a transaction no other connection can change the definitions
        // (a write transaction holds the write lock, a read one its snapshot),
        // and this one changes them only through the layer's definition calls,
        // which look again when they are done: one look per transaction.
        const bool inTx = txDepth > 0 && conn->inTransaction();
        // The serial number ties the earlier look to this very transaction, so a new one looks
        // again. The shortcut is off after invalidate() (version -1), inside a definition change
        // and under rawAccess, the cases in which the definitions may have moved without this
        // function noticing.
        if (inTx && syncedInTx == txSerial && schemaVersion >= 0 && ddlDepth == 0 && !rawAccess)
            return;
        // On a server a change of definitions is announced to every
        // connection of the schema: outside a transaction, without news the
        // version stands (a transaction looks at it, once).
        if (onServer() && !inTx && schemaVersion >= 0 && ddlDepth == 0 && !rawAccess
            && !static_cast<PgConnection&>(*conn).definitionsChanged()) {
            // Leaves no mark of a transaction behind, so the next one makes its own look.
            syncedInTx = 0;
            return;
        }
        // Prepared on the first call and then kept, because this runs before practically every use
        // of a table.
        if (!schemaVersionStmt)
            schemaVersionStmt = statement(onServer() ? QStringLiteral("SELECT v FROM main.__vq_version")
                                                     : QStringLiteral("PRAGMA main.schema_version"));
        schemaVersionStmt->step();
        const int64_t v = schemaVersionStmt->columnInt(0);
        // Reset at once: a statement left standing on its row would keep a read open on the
        // database.
        schemaVersionStmt->reset();
        // Everything derived from the old definitions goes: the tables read here and the
        // connection's own store of catalog facts. The new version is stored last, so if a step
        // throws, the next call finds the difference again and repeats the work.
        if (v != schemaVersion && onServer()) {
            dropTables();
            static_cast<PgConnection&>(*conn).clearCatalogCache();
            schemaVersion = v;
        } else if (v != schemaVersion) {
            dropTables();
            // Reading the version does not make the connection read the new
            // definitions; until a statement does, new statements are
            // prepared against the old ones and give the old columns.
            auto st = statement(QStringLiteral("SELECT 1 FROM main.sqlite_master LIMIT 1"));
            st->step();
            st->reset();
            schemaVersion = v;
        }
        syncedInTx = inTx ? txSerial : 0;
    }

    void Core::invalidate()
    {
        dropTables();
        // No version read from a database compares equal to -1 and both shortcuts of syncSchema()
        // ask for one of 0 or more, so the next call goes to the database and reads everything
        // anew.
        schemaVersion = -1;
    }

    // Asked for each schema separately: a file may come without the layer's tables, and loadTable
    // then works out the whole definition from what the database itself says.
    bool Core::hasMetadata(const QString& schema)
    {
        if (onServer())
            return serverTableExists(*this, schema, QStringLiteral("__vq_fields"));
        auto st = conn->prepare(
            QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type='table' AND name='__vq_fields'").arg(q(schema)),
            false);
        return st->step();
    }

    namespace {

        // Builds the description of one table in five steps: find the stored spelling of its name,
        // read the columns the database has, lay the recorded metadata over them, put the fields
        // in order, then join the recorded indexes with the ones found. Columns and SQL indexes
        // that really exist decide what is there; metadata only describes them. Gives nullptr when
        // there is no such table or its name is internal.
        std::shared_ptr<TableInfo> loadTable(Core& c, const QString& schema, const QString& wanted)
        {
            auto info = std::make_shared<TableInfo>();
            info->schema = schema;
            if (c.onServer()) {
                // The server's lower() narrows the search and the comparison below decides, by
                // Qt's rules for folding letters. From here on info->name holds the stored
                // spelling, which the later queries need because they match it exactly.
                CatalogStatement st(c,
                    QStringLiteral("SELECT c.relname FROM pg_catalog.pg_class c JOIN "
                                   "pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE "
                                   "n.nspname = ?1 AND c.relkind IN ('r', 'p') AND "
                                   "lower(c.relname) = lower(?2)"));
                st->bind(1, textCell(serverSchema(c, schema)));
                st->bind(2, textCell(wanted));
                while (st->step()) {
                    const QString n = st->columnText(0);
                    if (!isInternalTable(n) && n.compare(wanted, Qt::CaseInsensitive) == 0) {
                        info->name = n;
                        break;
                    }
                }
            } else {
                // All names are fetched and compared in Qt because SQLite's own NOCASE folds only
                // the ASCII letters and would not match "AÑO" with "año".
                auto st = c.conn->prepare(
                    QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type='table'").arg(q(schema)), false);
                while (st->step()) {
                    const QString n = st->column(0).bytes.isNull() ? QString() : QString::fromUtf8(st->column(0).bytes);
                    if (!isInternalTable(n) && n.compare(wanted, Qt::CaseInsensitive) == 0) {
                        info->name = n;
                        break;
                    }
                }
            }
            if (info->name.isEmpty())
                return nullptr;

            // The common form into which both databases' column lists are brought, so that the
            // merging below is written once. An empty dflt means no default, and pk is the
            // column's place in the primary key, 0 when it has none.
            struct Col {
                int cid;
                QString name, type, dflt;
                bool notNull;
                int pk;
            };
            std::vector<Col> cols;
            int pkCount = 0;
            if (c.onServer()) {
                // Numbers from 1 up are the table's own columns, the system columns being below
                // that. Dropped columns stay in pg_attribute with a mark, hence the condition on
                // attisdropped.
                CatalogStatement st(c,
                    QStringLiteral("SELECT a.attnum, a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull, "
                                   "pg_get_expr(d.adbin, d.adrelid), a.attidentity FROM pg_catalog.pg_attribute a "
                                   "LEFT JOIN pg_catalog.pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = "
                                   "a.attnum WHERE a.attrelid = (SELECT c.oid FROM pg_catalog.pg_class c JOIN "
                                   "pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = ?1 AND "
                                   "c.relname = ?2) AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum"));
                st->bind(1, textCell(serverSchema(c, schema)));
                st->bind(2, textCell(info->name));
                // The autonumber the row number is generated from is the
                // table's row number, as an INTEGER PRIMARY KEY is in SQLite.
                QString rowidFrom;
                while (st->step()) {
                    const QString name = st->columnText(1);
                    if (name == QLatin1String("__vq_rowid")) {
                        if (st->columnKind(4) != Cell::Null) {
                            // The generating expression is the autonumber's name, which the server
                            // writes with quotes only when the name needs them. Both forms are
                            // brought to the bare name: "Id" with its quotes gives Id. A row
                            // number that is an identity has no expression, so no field is marked
                            // then.
                            QString e = st->columnText(4).trimmed();
                            if (e.size() >= 2 && e.startsWith(u'"') && e.endsWith(u'"'))
                                e = e.mid(1, e.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
                            rowidFrom = e;
                        }
                        // The row number column is the layer's own and does not appear among the
                        // fields.
                        continue;
                    }
                    QString type = st->columnText(2).toUpper();
                    // As the SQLite side would declare it, for tables the layer did not record.
                    if (type == QLatin1String("BYTEA"))
                        type = QStringLiteral("LONGBINARY");
                    else if (type == QLatin1String("TEXT"))
                        type = QStringLiteral("LONGTEXT");
                    else if (type == QLatin1String("BIGINT"))
                        type = QStringLiteral("INTEGER");
                    // The identity mark is empty for ordinary columns. An integer identity becomes
                    // "INTEGER COUNTER", which inferType() reads as an autonumber.
                    if (!st->columnText(5).isEmpty())
                        type += QStringLiteral(" COUNTER");
                    cols.push_back({ int(st->columnInt(0)), name, type,
                        st->columnKind(4) == Cell::Null ? QString() : st->columnText(4), st->columnInt(3) != 0, 0 });
                }
                // Done after the whole list is read, because the row number column may stand after
                // the field it is generated from.
                for (Col& col : cols)
                    if (!rowidFrom.isEmpty() && col.name == rowidFrom) {
                        col.pk = 1;
                        pkCount = 1;
                    }
            } else {
                auto st = c.conn->prepare(
                    QStringLiteral(
                        "SELECT cid, name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1, ?2)"),
                    false);
                st->bind(1, textCell(info->name));
                st->bind(2, textCell(schema));
                while (st->step()) {
                    Col col { int(st->columnInt(0)), QString::fromUtf8(st->column(1).bytes),
                        QString::fromUtf8(st->column(2).bytes),
                        st->columnKind(4) == Cell::Null ? QString() : QString::fromUtf8(st->column(4).bytes),
                        st->columnInt(3) != 0, int(st->columnInt(5)) };
                    // Counts the columns of the key: a column is the rowid only when it is the
                    // whole key, so a key of two fields gives no alias.
                    if (col.pk > 0)
                        ++pkCount;
                    cols.push_back(col);
                }
            }

            struct Meta {
                FieldDef def;
                int ordinal;
            };
            // Keyed by the name in lower case, to meet the columns however either side spells
            // them.
            QHash<QString, Meta> meta;
            const bool hasMeta = c.hasMetadata(schema);
            if (hasMeta) {
                CatalogStatement st(c,
                    QStringLiteral("SELECT name, ordinal, type, size, required, allow_zero, default_value, "
                                   "auto FROM %1.__vq_fields WHERE tbl = ?1")
                        .arg(q(schema)));
                st->bind(1, textCell(info->name));
                while (st->step()) {
                    FieldDef f;
                    f.name = QString::fromUtf8(st->column(0).bytes);
                    // The number of the enum is what is stored, so the values of FieldType are
                    // part of the file format: renumbering them would change the type of every
                    // recorded field.
                    f.type = FieldType(st->columnInt(2));
                    f.size = int(st->columnInt(3));
                    f.required = st->columnInt(4) != 0;
                    f.allowZeroLength = st->columnInt(5) != 0;
                    if (st->columnKind(6) != Cell::Null)
                        f.defaultValue = defaultFromLiteral(QString::fromUtf8(st->column(6).bytes), f.type);
                    f.autoIncrement = st->columnInt(7) != 0;
                    meta.insert(f.name.toLower(), Meta { f, int(st->columnInt(1)) });
                }
            }

            struct Ordered {
                FieldInfo info;
                int ordinal;
                int cid;
            };
            std::vector<Ordered> ordered;
            // Columns without a record come after the recorded ones: with ordinals 0, 1 and 2 on
            // record, the first unknown column gets 3 and the next 4, in the order the table has
            // them.
            int nextOrdinal = 0;
            for (const auto& m : meta)
                nextOrdinal = std::max(nextOrdinal, m.ordinal + 1);
            for (const Col& col : cols) {
                FieldInfo fi;
                // SQLite makes a column the rowid when it alone is the primary key and its type is
                // exactly INTEGER; INT PRIMARY KEY is an ordinary column. On the server the type
                // may read "INTEGER COUNTER", so its beginning is compared instead.
                fi.rowidAlias = col.pk == 1 && pkCount == 1
                    && (col.type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0
                        || (c.onServer() && col.type.startsWith(QLatin1String("INTEGER"), Qt::CaseInsensitive)));
                int ordinal;
                auto it = meta.find(col.name.toLower());
                // The record wins over what the declared type suggests, except for the name, which
                // is spelled as the column is because the SQL is built from it. A record whose
                // column is gone is never looked up and so drops out.
                if (it != meta.end()) {
                    fi.def = it->def;
                    fi.def.name = col.name;
                    ordinal = it->ordinal;
                } else {
                    int size = 0;
                    bool autoInc = false;
                    fi.def.name = col.name;
                    fi.def.type = inferType(col.type, &size, &autoInc);
                    fi.def.size = size;
                    fi.def.required = col.notNull;
                    fi.def.autoIncrement = autoInc || fi.rowidAlias;
                    if (!col.dflt.isEmpty())
                        fi.def.defaultValue = defaultFromLiteral(col.dflt, fi.def.type);
                    fi.def = normalized(fi.def);
                    ordinal = nextOrdinal++;
                }
                // The rowid behaves as an autonumber whatever the record says, so this has the
                // last word.
                if (fi.rowidAlias) {
                    fi.def.autoIncrement = true;
                    fi.def.type = FieldType::Long;
                }
                ordered.push_back({ fi, ordinal, col.cid });
            }
            // The recorded ordinal gives the order the user sees, which may differ from the
            // physical one: a field added at position 1 is physically the last column. The column
            // number only settles ties.
            std::stable_sort(ordered.begin(), ordered.end(), [](const Ordered& a, const Ordered& b) {
                return a.ordinal != b.ordinal ? a.ordinal < b.ordinal : a.cid < b.cid;
            });
            for (auto& o : ordered) {
                // Recorded ordinals may have gaps or repeat, so they are replaced by the real
                // place in the vector.
                o.info.def.ordinal = int(info->fields.size());
                info->fields.push_back(o.info);
            }

            // Indexes: those the layer recorded, in creation order, then any others.
            QStringList sqlIndexes;
            if (c.onServer()) {
                CatalogStatement st(c,
                    QStringLiteral("SELECT ic.relname FROM pg_catalog.pg_index i JOIN "
                                   "pg_catalog.pg_class ic ON ic.oid = i.indexrelid JOIN "
                                   "pg_catalog.pg_class tc ON tc.oid = i.indrelid JOIN "
                                   "pg_catalog.pg_namespace n ON n.oid = tc.relnamespace WHERE "
                                   "n.nspname = ?1 AND tc.relname = ?2 ORDER BY ic.oid"));
                st->bind(1, textCell(serverSchema(c, schema)));
                st->bind(2, textCell(info->name));
                while (st->step())
                    sqlIndexes << st->columnText(0);
            } else {
                auto st = c.conn->prepare(
                    QStringLiteral(
                        "SELECT name FROM %1.sqlite_master WHERE type='index' AND tbl_name=?1 ORDER BY rowid")
                        .arg(q(schema)),
                    false);
                st->bind(1, textCell(info->name));
                while (st->step())
                    sqlIndexes << QString::fromUtf8(st->column(0).bytes);
            }
            // Resolves the field names to positions and adds the index. If one name no longer
            // exists, the whole index is left out rather than shown with a field missing. A list
            // of directions shorter than the fields is filled up as ascending.
            auto addIndex = [&](IndexInfo ix) {
                for (const QString& fname : ix.def.fields) {
                    const int p = info->fieldIndex(fname);
                    if (p < 0)
                        return;
                    ix.fieldPos.push_back(p);
                }
                for (int i = 0; i < ix.def.fields.size(); ++i)
                    ix.desc.push_back(ix.def.descending.value(i, false));
                info->indexes.push_back(ix);
            };
            QStringList covered;
            bool rowidCovered = false;
            if (hasMeta) {
                CatalogStatement st(c,
                    QStringLiteral("SELECT name, sqlname, fields, descending, is_primary, is_unique, "
                                   "ignore_nulls FROM %1.__vq_indexes WHERE tbl = ?1 ORDER BY seq")
                        .arg(q(schema)));
                st->bind(1, textCell(info->name));
                while (st->step()) {
                    IndexInfo ix;
                    ix.def.name = QString::fromUtf8(st->column(0).bytes);
                    ix.sqlName = QString::fromUtf8(st->column(1).bytes);
                    // Names are joined by the character 0x1F, which leaves commas and spaces free
                    // for use inside a name. The directions are one digit a field, so "01" means
                    // the first ascending and the second descending.
                    ix.def.fields = QString::fromUtf8(st->column(2).bytes).split(QChar(0x1f), Qt::SkipEmptyParts);
                    const QByteArray desc = st->column(3).bytes;
                    for (char ch : desc)
                        ix.def.descending << (ch == '1');
                    ix.def.primary = st->columnInt(4) != 0;
                    ix.def.unique = st->columnInt(5) != 0;
                    ix.def.ignoreNulls = st->columnInt(6) != 0;
                    // An empty SQL name records an index that the row number itself serves. That
                    // holds only for a single field that still is the rowid; otherwise the record
                    // no longer fits the table and is skipped.
                    if (ix.sqlName.isEmpty()) {
                        const int p = info->fieldIndex(ix.def.fields.value(0));
                        if (ix.def.fields.size() != 1 || p < 0 || !info->fields[size_t(p)].rowidAlias)
                            continue;
                        rowidCovered = true;
                    } else if (!sqlIndexes.contains(ix.sqlName)) {
                        continue;
                    }
                    covered << ix.sqlName;
                    addIndex(ix);
                }
            }
            // No record named the key on the rowid, so one called PrimaryKey is made up for it,
            // with an empty sqlName because no SQL index stands behind it.
            if (!rowidCovered) {
                for (const auto& f : info->fields) {
                    if (f.rowidAlias) {
                        IndexInfo ix;
                        ix.def.name = QStringLiteral("PrimaryKey");
                        ix.def.fields << f.def.name;
                        ix.def.primary = ix.def.unique = true;
                        const size_t before = info->indexes.size();
                        addIndex(ix);
                        // The made-up index was appended last. In a table without metadata it is
                        // moved to the front and the others keep their order; with metadata the
                        // recorded order is left alone.
                        if (info->indexes.size() > before && before > 0 && !hasMeta)
                            std::rotate(info->indexes.begin(), info->indexes.end() - 1, info->indexes.end());
                    }
                }
            }
            QHash<QString, QPair<bool, QString>> listInfo; // unique, origin
            if (c.onServer()) {
                // Every table on the server was made by the layer: its own
                // indexes are all recorded, the others are the row numbers'.
                sqlIndexes.clear();
            } else {
                auto st = c.conn->prepare(
                    QStringLiteral("SELECT name, \"unique\", origin FROM pragma_index_list(?1, ?2)"), false);
                st->bind(1, textCell(info->name));
                st->bind(2, textCell(schema));
                while (st->step())
                    listInfo.insert(QString::fromUtf8(st->column(0).bytes),
                        { st->columnInt(1) != 0, QString::fromUtf8(st->column(2).bytes) });
            }
            for (const QString& sqlName : sqlIndexes) {
                if (covered.contains(sqlName))
                    continue;
                IndexInfo ix;
                ix.sqlName = sqlName;
                const auto li = listInfo.value(sqlName);
                ix.def.unique = li.first;
                // Origin "pk" marks the index SQLite makes by itself for a PRIMARY KEY clause. Its
                // generated name is of no use to anyone, so it is shown as PrimaryKey.
                ix.def.primary = li.second == QLatin1String("pk");
                ix.def.name = ix.def.primary ? QStringLiteral("PrimaryKey") : sqlName;
                bool expression = false;
                // The condition key = 1 leaves out the entry for the rowid that SQLite appends to
                // each index row.
                auto st = c.conn->prepare(
                    QStringLiteral("SELECT cid, name, \"desc\" FROM pragma_index_xinfo(?1, ?2) WHERE key = 1 "
                                   "ORDER BY seqno"),
                    false);
                st->bind(1, textCell(sqlName));
                st->bind(2, textCell(schema));
                while (st->step()) {
                    // A negative column number stands for the rowid or an expression instead of a
                    // column. An index with one cannot be described by a list of fields, so it is
                    // left out.
                    if (st->columnInt(0) < 0)
                        expression = true;
                    ix.def.fields << QString::fromUtf8(st->column(1).bytes);
                    ix.def.descending << (st->columnInt(2) != 0);
                }
                if (!expression && !ix.def.fields.isEmpty())
                    addIndex(ix);
            }

            info->qualified = q(schema) + QLatin1Char('.') + q(info->name);
            // The row number comes first and the fields follow in their order, so field i of the
            // table is column i + 1 of a statement that selects this list.
            info->selectList = c.rowid();
            for (const auto& f : info->fields)
                info->selectList += QStringLiteral(", ") + q(f.def.name);
            return info;
        }

    } // namespace

    // Works from the cache and does not look for changes itself, so callers run syncSchema()
    // first. A table that is not found is not remembered and costs a query each time.
    std::shared_ptr<TableInfo> Core::findTable(const QString& name, const QString& schema)
    {
        QString n = name.trimmed();
        // Takes off one pair of square brackets, so "[Detalle Factura]" finds the table Detalle
        // Factura.
        if (n.startsWith(u'[') && n.endsWith(u']'))
            n = n.mid(1, n.size() - 2);
        // existingTables() builds this key by hand to look into the same map, so both have to
        // change together.
        const QString key = schema + QChar(0x1f) + n.toLower();
        auto it = tables.find(key);
        if (it != tables.end())
            return it.value();
        auto t = loadTable(*this, schema, n);
        if (t)
            tables.insert(key, t);
        return t;
    }

    std::shared_ptr<TableInfo> Core::table(const QString& name, const QString& schema)
    {
        auto t = findTable(name, schema);
        if (!t)
            tableNotFound(name);
        return t;
    }

    // ---------------------------------------------------------------------------
    // Writing definitions.

    namespace {

        void ensureMetadata(Core& c)
        {
            // Every call may repeat this: nothing is made that already exists, on either database.
            if (c.onServer()) {
                prepareServerSchema(c);
                return;
            }
            // The NOCASE columns let "tbl = ?1" match whatever the letter case of the table's
            // name, and the primary key keeps out a second record of the same field or index.
            c.conn->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS main.__vq_fields (tbl TEXT NOT NULL COLLATE "
                                        "NOCASE, name TEXT NOT NULL COLLATE "
                                        "NOCASE, ordinal INTEGER, type INTEGER, size INTEGER, required INTEGER, "
                                        "allow_zero INTEGER, default_value TEXT, "
                                        "auto INTEGER, PRIMARY KEY (tbl, name));"
                                        "CREATE TABLE IF NOT EXISTS main.__vq_indexes (tbl TEXT NOT NULL COLLATE "
                                        "NOCASE, name TEXT NOT NULL COLLATE "
                                        "NOCASE, seq INTEGER, sqlname TEXT, fields TEXT, descending TEXT, is_primary "
                                        "INTEGER, is_unique INTEGER, "
                                        "ignore_nulls INTEGER, PRIMARY KEY (tbl, name));"));
        }

        // Triggers go before functions, because PostgreSQL refuses to drop a function that a
        // trigger still uses. Both callers ask first whether the table exists.
        QString dropServerTriggersSql(const QString& table)
        {
            return QStringLiteral("DROP TRIGGER IF EXISTS \"__vq_chk\" ON main.%1; DROP TRIGGER IF EXISTS "
                                  "\"__vq_ro\" ON main.%1; DROP FUNCTION IF EXISTS main.%2(); DROP FUNCTION "
                                  "IF EXISTS main.%3()")
                .arg(q(table), q(serverFunction("__vq_chk_", table)), q(serverFunction("__vq_ro_", table)));
        }

        void dropTriggers(Core& c, const QString& table)
        {
            if (c.onServer()) {
                if (!serverTableExists(c, QStringLiteral("main"), table))
                    return;
                c.conn->exec(dropServerTriggersSql(table));
                return;
            }
            // The trigger names contain the table's name, so this has to run with the old name
            // before a rename. None of the four need exist: a table without checks or without the
            // append-only mark has fewer.
            c.conn->exec(QStringLiteral("DROP TRIGGER IF EXISTS main.%1; DROP TRIGGER IF EXISTS main.%2; "
                                        "DROP TRIGGER IF EXISTS main.%3; DROP TRIGGER IF EXISTS main.%4")
                             .arg(q(QStringLiteral("__vq_ins_") + table), q(QStringLiteral("__vq_upd_") + table),
                                 q(QStringLiteral("__vq_noupd_") + table), q(QStringLiteral("__vq_nodel_") + table)));
        }

        // The tables whose rows may be added but never changed or deleted.
        bool hasAppendOnlyList(Core& c)
        {
            if (c.onServer())
                return serverTableExists(c, QStringLiteral("main"), QStringLiteral("__vq_append_only"));
            auto st = c.conn->prepare(
                QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE type='table' AND name='__vq_append_only'"),
                false);
            return st->step();
        }

        bool appendOnly(Core& c, const QString& table)
        {
            // The list is made only when the first table is marked, so its absence means that no
            // table is append-only, and asking it directly would be an error.
            if (!hasAppendOnlyList(c))
                return false;
            CatalogStatement st(c, QStringLiteral("SELECT 1 FROM main.__vq_append_only WHERE tbl = ?1"));
            st->bind(1, textCell(table));
            return st->step();
        }

        // Packs the error number, table and field into the message, separated by 0x1F after a
        // leading "vq", so that an error coming back from the database can be told from others and
        // taken apart. ABORT undoes the statement and leaves the transaction open.
        QString raise(int number, const QString& table, const QString& field)
        {
            const QChar us(0x1f);
            return QStringLiteral("RAISE(ABORT, %1)")
                .arg(Connection::quoteText(
                    QStringLiteral("vq") + us + QString::number(number) + us + table + us + field));
        }

        // Carries the same message as raise(), so both databases report a refused row alike. It
        // ends in a semicolon because it stands as a whole PL/pgSQL statement.
        QString serverRaise(int number, const QString& table, const QString& field)
        {
            const QChar us(0x1f);
            return QStringLiteral("RAISE EXCEPTION USING MESSAGE = %1;")
                .arg(Connection::quoteText(
                    QStringLiteral("vq") + us + QString::number(number) + us + table + us + field));
        }

        // The same checks on the server, in a function of the table run before
        // each row is written: a Null in a Yes/No field becomes its default,
        // text size, required and zero length are checked, and an autonumber
        // written by hand moves the counter past it, as in SQLite.
        // The checks of a table's rows on the server, as statements of
        // PL/pgSQL on the row `row`: a Null in a Yes/No field becomes its
        // default (withDefaults), text size, required and zero length are
        // checked, and an autonumber written by hand moves the counter past
        // it (withCounter, in a trigger). `failing` takes the condition that
        // is true when any check refuses a row (SQL on the table's columns).
        QStringList serverChecks(const TableInfo& t, const QString& row, bool withDefaults, bool withCounter,
            QStringList* failing = nullptr)
        {
            // The fields of the primary key must not be Null even when they are not marked as
            // required. This relies on fieldPos being filled in, as it is in tables from loadTable
            // and makeTable.
            std::vector<bool> inPrimary(t.fields.size(), false);
            for (const auto& ix : t.indexes)
                if (ix.def.primary)
                    for (int p : ix.fieldPos)
                        inPrimary[size_t(p)] = true;
            QStringList body;
            for (size_t i = 0; i < t.fields.size(); ++i) {
                const FieldDef& f = t.fields[i].def;
                const QString col = row + QLatin1Char('.') + q(f.name);
                if (f.autoIncrement) {
                    // With the counter at 10, a row written with 50 moves it to 50 and the next
                    // automatic number is 51, while a row written with 5 leaves it alone. A
                    // counter never used has no last value, hence the coalesce.
                    // pg_get_serial_sequence reads its first argument as an identifier, so the
                    // table is quoted there, but takes the column's name literally.
                    if (withCounter)
                        body << QStringLiteral(
                                    "IF TG_OP = 'INSERT' AND %1 IS NOT NULL AND %1 > coalesce("
                                    "pg_sequence_last_value(pg_get_serial_sequence(TG_TABLE_SCHEMA || '.' || "
                                    "quote_ident(TG_TABLE_NAME), %2)::regclass), 0) THEN PERFORM "
                                    "setval(pg_get_serial_sequence(TG_TABLE_SCHEMA || '.' || "
                                    "quote_ident(TG_TABLE_NAME), %2), %1); END IF;")
                                    .arg(col, Connection::quoteText(f.name));
                    continue;
                }
                if (f.type == FieldType::Boolean) {
                    // Without withDefaults the field adds no statement at all, since a Yes/No
                    // field has nothing that could refuse a row.
                    if (withDefaults)
                        body << QStringLiteral("%1 := coalesce(%1, %2);")
                                    .arg(col, serverLiteral(newRowCell(f)).isEmpty() ? QStringLiteral("0")
                                                                                    : serverLiteral(newRowCell(f)));
                    continue;
                }
                // The condition is filled in twice: with the field of the row variable for the IF,
                // and with the bare column for `failing`, which goes into the WHERE of a query.
                // For a Null, length() gives Null, no comparison with it is true, and so an empty
                // optional field passes the two length tests.
                const auto check = [&](const QString& condition, int number) {
                    body << QStringLiteral("IF %1 THEN %2 END IF;")
                                .arg(condition.arg(col), serverRaise(number, t.name, f.name));
                    if (failing)
                        *failing << condition.arg(q(f.name));
                };
                // The order of these tests decides which error is reported when a value breaks
                // several.
                if (f.required || inPrimary[i])
                    check(QStringLiteral("%1 IS NULL"), err::NullNotAllowed);
                if (f.type == FieldType::Text && f.size > 0)
                    check(QStringLiteral("length(%1) > ") + QString::number(f.size), err::FieldTooSmall);
                if ((f.type == FieldType::Text || f.type == FieldType::Memo) && !f.allowZeroLength)
                    check(QStringLiteral("length(%1) = 0"), err::ZeroLengthNotAllowed);
            }
            return body;
        }

        // The same checks on the server, in a function of the table run before
        // each row is written.
        void writeServerTriggers(Core& c, const TableInfo& t)
        {
            // The old ones dropped and the new ones made in one round trip.
            QStringList sql;
            if (serverTableExists(c, QStringLiteral("main"), t.name))
                sql << dropServerTriggersSql(t.name);
            const QStringList body = serverChecks(t, QStringLiteral("NEW"), true, true);
            // A function that only raises needs no RETURN, since it does not get to its end. This
            // trigger is apart from the checks because it fires on UPDATE and DELETE, and
            // inserting must stay possible.
            if (appendOnly(c, t.name)) {
                const QString fn = q(serverFunction("__vq_ro_", t.name));
                sql << QStringLiteral("CREATE FUNCTION main.%1() RETURNS trigger LANGUAGE plpgsql AS $vq$ BEGIN "
                                      "%2 END $vq$; CREATE TRIGGER \"__vq_ro\" BEFORE UPDATE OR DELETE ON "
                                      "main.%3 FOR EACH ROW EXECUTE FUNCTION main.%1()")
                           .arg(fn, serverRaise(dberr::ReadOnly, t.name, {}), q(t.name));
            }
            // RETURN NEW hands back the row to be stored, including the defaults put into it; a
            // BEFORE trigger that returned Null would make the server skip the row. Between the
            // $vq$ marks the body needs no doubling of its quotes.
            if (!body.isEmpty()) {
                const QString fn = q(serverFunction("__vq_chk_", t.name));
                sql << QStringLiteral("CREATE FUNCTION main.%1() RETURNS trigger LANGUAGE plpgsql AS $vq$ BEGIN %2 "
                                      "RETURN NEW; END $vq$; CREATE TRIGGER \"__vq_chk\" BEFORE INSERT OR UPDATE ON "
                                      "main.%3 FOR EACH ROW EXECUTE FUNCTION main.%1()")
                           .arg(fn, body.join(QLatin1Char(' ')), q(t.name));
            }
            // Empty when the table is not there yet under this name and needs no check.
            if (!sql.isEmpty())
                c.conn->exec(sql.join(QStringLiteral("; ")));
        }

        // The checks SQLite does not make for us: text size, required and
        // zero-length, for recordsets and SQL alike.
        void writeTriggers(Core& c, const TableInfo& t)
        {
            if (c.onServer()) {
                writeServerTriggers(c, t);
                return;
            }
            // Triggers cannot be altered, so they are dropped and made from the current
            // definition. That makes the function repeatable after any change.
            dropTriggers(c, t.name);
            QStringList cases;
            QStringList columns;
            std::vector<bool> inPrimary(t.fields.size(), false);
            for (const auto& ix : t.indexes)
                if (ix.def.primary)
                    for (int p : ix.fieldPos)
                        inPrimary[size_t(p)] = true;
            for (size_t i = 0; i < t.fields.size(); ++i) {
                const FieldInfo& f = t.fields[i];
                // The rowid is filled in by SQLite and cannot be Null, too long or empty.
                if (f.rowidAlias)
                    continue;
                const QString col = QStringLiteral("NEW.") + q(f.def.name);
                const int before = int(cases.size());
                // A Null written into a Yes/No field becomes False, so it is never missing.
                if ((f.def.required || inPrimary[i]) && f.def.type != FieldType::Boolean)
                    cases << QStringLiteral("WHEN %1 IS NULL THEN %2")
                                 .arg(col, raise(err::NullNotAllowed, t.name, f.def.name));
                if (f.def.type == FieldType::Text && f.def.size > 0)
                    cases << QStringLiteral("WHEN length(%1) > %2 THEN %3")
                                 .arg(col)
                                 .arg(f.def.size)
                                 .arg(raise(err::FieldTooSmall, t.name, f.def.name));
                if ((f.def.type == FieldType::Text || f.def.type == FieldType::Memo) && !f.def.allowZeroLength)
                    cases << QStringLiteral("WHEN length(%1) = 0 THEN %2")
                                 .arg(col, raise(err::ZeroLengthNotAllowed, t.name, f.def.name));
                // Collects the fields that have at least one check. The update trigger is limited
                // to them, so an UPDATE that touches none of these columns does not pay for the
                // checks.
                if (int(cases.size()) > before)
                    columns << q(f.def.name);
            }
            if (appendOnly(c, t.name)) {
                // SQLite triggers serve a single event, so refusing both changes takes two of them
                // where the server does with one.
                const QString refused = QStringLiteral(" BEGIN SELECT %1; END").arg(raise(dberr::ReadOnly, t.name, {}));
                c.conn->exec(QStringLiteral("CREATE TRIGGER main.%1 BEFORE UPDATE ON %2")
                                 .arg(q(QStringLiteral("__vq_noupd_") + t.name), q(t.name))
                    + refused);
                c.conn->exec(QStringLiteral("CREATE TRIGGER main.%1 BEFORE DELETE ON %2")
                                 .arg(q(QStringLiteral("__vq_nodel_") + t.name), q(t.name))
                    + refused);
            }
            // Stands after the append-only triggers on purpose: a table without field checks still
            // needs those.
            if (cases.isEmpty())
                return;
            // CASE stops at the first condition that holds, so one error is raised, in the order
            // of the fields. When none holds it gives Null and the row goes on. As on the server,
            // a Null makes the length tests fail to hold.
            const QString body
                = QStringLiteral(" BEGIN SELECT CASE ") + cases.join(QLatin1Char(' ')) + QStringLiteral(" END; END");
            c.conn->exec(QStringLiteral("CREATE TRIGGER main.%1 BEFORE INSERT ON %2")
                             .arg(q(QStringLiteral("__vq_ins_") + t.name), q(t.name))
                + body);
            c.conn->exec(
                QStringLiteral("CREATE TRIGGER main.%1 BEFORE UPDATE OF %2 ON %3")
                    .arg(q(QStringLiteral("__vq_upd_") + t.name), columns.join(QStringLiteral(", ")), q(t.name))
                + body);
        }

        // Records a table's definition in the metadata tables, reloads it and
        // writes its checks.
        void commitDefinition(Core& c, const QString& oldName, const TableInfo& t)
        {
            // Runs inside the caller's DdlScope, so the change to the table, its records and its
            // triggers stand or fall together.
            ensureMetadata(c);
            const auto forget = [&c](const QString& table) {
                // The deletion inside WITH is carried out even though nothing reads its result,
                // which is how PostgreSQL treats statements that change data there.
                if (c.onServer()) { // both in one round trip
                    runKept(c,
                        QStringLiteral("WITH f AS (DELETE FROM main.__vq_fields WHERE tbl = ?1) DELETE FROM "
                                       "main.__vq_indexes WHERE tbl = ?1"),
                        { textCell(table) });
                    return;
                }
                runKept(c, QStringLiteral("DELETE FROM main.__vq_fields WHERE tbl = ?1"), { textCell(table) });
                runKept(c, QStringLiteral("DELETE FROM main.__vq_indexes WHERE tbl = ?1"), { textCell(table) });
            };
            forget(oldName);
            // Clears what may be left under the new name, for instance from a table removed
            // without the layer. Such rows would collide with the primary key of the records about
            // to be inserted.
            if (oldName.compare(t.name, Qt::CaseInsensitive) != 0)
                forget(t.name);
            {
                // One statement for all the fields and one for all the indexes:
                // on a server each statement is a round trip.
                std::vector<std::vector<Cell>> rows;
                rows.reserve(t.fields.size());
                for (size_t i = 0; i < t.fields.size(); ++i) {
                    const FieldDef& f = t.fields[i].def;
                    // Records the default as defined, not the value the column uses, so a Yes/No
                    // field without a default is stored with Null and not with 0.
                    const QString lit = defaultLiteral(f);
                    rows.push_back({ textCell(t.name), textCell(f.name), Cell::integer(int64_t(i)),
                        Cell::integer(int(f.type)), Cell::integer(f.size), Cell::integer(f.required ? 1 : 0),
                        Cell::integer(f.allowZeroLength ? 1 : 0), lit.isEmpty() ? Cell::null() : textCell(lit),
                        Cell::integer(f.autoIncrement ? 1 : 0) });
                }
                insertRows(c,
                    QStringLiteral("INSERT INTO main.__vq_fields (tbl, name, ordinal, type, size, required, "
                                   "allow_zero, default_value, auto) VALUES "),
                    rows);
            }
            {
                std::vector<std::vector<Cell>> rows;
                rows.reserve(t.indexes.size());
                for (size_t i = 0; i < t.indexes.size(); ++i) {
                    const IndexInfo& ix = t.indexes[i];
                    QByteArray desc;
                    // One digit for each field, filled up with 0 when the directions are fewer:
                    // two fields with only the first marked as descending give "10".
                    for (int k = 0; k < ix.def.fields.size(); ++k)
                        desc += ix.def.descending.value(k, false) ? '1' : '0';
                    rows.push_back({ textCell(t.name), textCell(ix.def.name), Cell::integer(int64_t(i)),
                        textCell(ix.sqlName), textCell(ix.def.fields.join(QChar(0x1f))), Cell::text(desc),
                        Cell::integer(ix.def.primary ? 1 : 0), Cell::integer(ix.def.unique ? 1 : 0),
                        Cell::integer(ix.def.ignoreNulls ? 1 : 0) });
                }
                insertRows(c,
                    QStringLiteral("INSERT INTO main.__vq_indexes (tbl, name, seq, sqlname, fields, descending, "
                                   "is_primary, is_unique, ignore_nulls) VALUES "),
                    rows);
            }
            // Reloading gives the definition as the database now has it, with fieldPos and
            // rowidAlias settled by loadTable, and the triggers are written from that rather than
            // from the caller's copy, whose positions may not be filled in.
            c.invalidate();
            auto fresh = c.table(t.name);
            writeTriggers(c, *fresh);
            // Writing the triggers changes the schema once more, so what was just loaded is
            // dropped too.
            c.invalidate();
        }

        // Index names belong to one table in a definition but share one space for the whole schema
        // in both databases, so the table's name goes into them. For Clientes and Nombre it tries
        // vqx:Clientes:Nombre, then the same with :2, :3 and so on until one is free.
        QString freeIndexName(Core& c, const QString& table, const QString& index)
        {
            const QString base = QStringLiteral("vqx:") + table + QLatin1Char(':') + index;
            QString name = base;
            if (c.onServer()) {
                // Names on the server are at most 63 bytes long.
                const auto shortened = [](const QString& n) {
                    // Measures bytes, not letters, as the server does: "ñ" counts as two. A longer
                    // name keeps its first 20 characters to be recognisable and gets 12 digits of
                    // a digest of the whole, 37 characters in all.
                    if (n.toUtf8().size() <= 60)
                        return n;
                    return QStringLiteral("vqx:") + n.left(20) + QLatin1Char(':')
                        + QString::fromLatin1(
                            QCryptographicHash::hash(n.toLower().toUtf8(), QCryptographicHash::Md5).toHex().left(12));
                };
                name = shortened(base);
                for (int n = 2;; ++n) {
                    auto st = c.conn->prepare(QStringLiteral("SELECT 1 FROM pg_catalog.pg_class c JOIN "
                                                             "pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                                                             "WHERE n.nspname = ?1 AND lower(c.relname) = lower(?2)"),
                        false);
                    st->bind(1, textCell(serverSchema(c, QStringLiteral("main"))));
                    st->bind(2, textCell(name));
                    if (!st->step())
                        return name;
                    // The number is added before shortening, so it enters the digest and changes
                    // the name even when the visible beginning stays the same.
                    name = shortened(base + QLatin1Char(':') + QString::number(n));
                }
            }
            for (int n = 2;; ++n) {
                auto st = c.conn->prepare(
                    QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE name = ?1 COLLATE NOCASE"), false);
                st->bind(1, textCell(name));
                if (!st->step())
                    return name;
                name = base + QLatin1Char(':') + QString::number(n);
            }
        }

        // Makes the SQL index of an index definition (none when the rowid serves it).
        void makeIndex(Core& c, const QString& table, const std::vector<FieldInfo>& fields, IndexInfo& ix)
        {
            // A single ascending field that is the row number already has its order and
            // uniqueness. The empty sqlName says so, is recorded that way, and is what loadTable
            // and dropIndex() go by.
            if (ix.def.fields.size() == 1) {
                for (const auto& f : fields)
                    if (f.rowidAlias && f.def.name.compare(ix.def.fields[0], Qt::CaseInsensitive) == 0
                        && !ix.def.descending.value(0)) {
                        ix.sqlName.clear();
                        return;
                    }
            }
            // An index that already has a name keeps it. rebuild() depends on this: it drops the
            // old table with its indexes first and makes them again under the same names.
            if (ix.sqlName.isEmpty())
                ix.sqlName = freeIndexName(c, table, ix.def.name);
            QStringList cols;
            for (int k = 0; k < ix.def.fields.size(); ++k)
                cols << q(ix.def.fields[k]) + (ix.def.descending.value(k, false) ? QStringLiteral(" DESC") : QString());
            // An index of one field that ignores Nulls holds only the rows
            // with a value: a row without one costs it nothing, and every
            // comparison on the field (which a Null never passes) still
            // finds its rows through it.
            const QString partial = ix.def.ignoreNulls && !ix.def.primary && ix.def.fields.size() == 1
                ? QStringLiteral(" WHERE %1 IS NOT NULL").arg(q(ix.def.fields[0]))
                : QString();
            if (c.onServer()) {
                // Nulls come first in an ascending index, as in SQLite.
                QStringList serverCols;
                for (int k = 0; k < ix.def.fields.size(); ++k)
                    serverCols << q(ix.def.fields[k])
                            + (ix.def.descending.value(k, false) ? QStringLiteral(" DESC NULLS LAST")
                                                                 : QStringLiteral(" NULLS FIRST"));
                // PostgreSQL puts an index in the schema of its table and takes no schema before
                // the index name, whereas SQLite wants it there and not before the table's.
                // Uniqueness over rows already present is tested here, and a failure rolls back
                // the caller's scope.
                c.conn->exec(QStringLiteral("CREATE %1INDEX %2 ON main.%3 (%4)%5")
                                 .arg(ix.def.unique || ix.def.primary ? QStringLiteral("UNIQUE ") : QString(),
                                     q(ix.sqlName), q(table), serverCols.join(QStringLiteral(", ")), partial));
                return;
            }
            c.conn->exec(QStringLiteral("CREATE %1INDEX main.%2 ON %3 (%4)%5")
                             .arg(ix.def.unique || ix.def.primary ? QStringLiteral("UNIQUE ") : QString(),
                                 q(ix.sqlName), q(table), cols.join(QStringLiteral(", ")), partial));
        }

        // Besides checking, it adjusts the definition in place: a primary key becomes unique, and
        // the fields are spelled as in the table. makeTable adds each index to t before checking
        // the next, so repeated names and second primary keys within one definition are caught
        // too.
        void validateIndex(const TableInfo& t, IndexDef& ix, bool isNew)
        {
            if (ix.name.trimmed().isEmpty() || ix.fields.isEmpty())
                throw VqError(err::Generic, QStringLiteral("El índice debe tener un nombre y al menos un campo"));
            if (isNew && t.indexIndex(ix.name) >= 0)
                throw VqError(dberr::IndexExists,
                    QStringLiteral("La tabla '%1' ya tiene un índice llamado '%2'").arg(t.name, ix.name));
            if (ix.primary) {
                for (const auto& o : t.indexes)
                    if (o.def.primary)
                        throw VqError(dberr::PrimaryKeyExists,
                            QStringLiteral("La tabla '%1' ya tiene una clave principal").arg(t.name));
                ix.unique = true;
            }
            for (QString& f : ix.fields) {
                const int p = t.fieldIndex(f);
                if (p < 0)
                    itemNotFound(f);
                f = t.fields[size_t(p)].def.name;
            }
        }

        // makeTable calls this with the fields accepted so far, so a name repeated inside the new
        // definition is refused as well as one already in a table.
        void validateNewField(const TableInfo& t, const FieldDef& f)
        {
            if (f.name.trimmed().isEmpty())
                throw VqError(err::Generic, QStringLiteral("El campo debe tener un nombre"));
            if (t.fieldIndex(f.name) >= 0)
                throw VqError(dberr::DuplicateField,
                    QStringLiteral("No se puede definir el campo '%1' más de una vez").arg(f.name));
        }

        bool hasRows(Core& c, const TableInfo& t)
        {
            auto st = c.conn->prepare(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(t.qualified), false);
            return st->step();
        }

        // Builds the table anew with the definition `to`; source[i] is the old field
        // that the new field i takes its values from (-1: none). The field `convert`
        // (when >= 0) has its values turned into its new type one by one.
        void rebuild(Core& c, const TableInfo& from, TableInfo to, const std::vector<int>& source, int convert)
        {
            // Works under a fixed temporary name, in the order: make the new table, copy, check,
            // carry over the counters, drop the old one, rename, make the indexes, record. `to` is
            // taken by value because its index names and aliases are filled in on the way. The
            // caller's DdlScope must be open, since a failure after the old table is dropped can
            // only be undone by it.
            const QString tmp = QStringLiteral("__vq_rebuild");
            dropTriggers(c, from.name);
            c.conn->exec(QStringLiteral("DROP TABLE IF EXISTS main.%1").arg(q(tmp)));
            QStringList cols;
            bool alias = false;
            for (const auto& f : to.fields) {
                cols << columnSql(c, f.def);
                alias = alias || f.def.autoIncrement;
            }
            if (c.onServer()) {
                QString autoField;
                for (const auto& f : to.fields)
                    if (f.def.autoIncrement)
                        autoField = f.def.name;
                cols << serverRowidSql(autoField);
            }
            c.conn->exec(QStringLiteral("CREATE TABLE main.%1 (%2)").arg(q(tmp), cols.join(QStringLiteral(", "))));
            QStringList targets, sources;
            // Without an autonumber the row numbers are copied explicitly so that each row keeps
            // its own. With one, the autonumber is the row number and comes along with the fields,
            // or is newly given when the field is new.
            if (!alias) {
                targets << c.rowid();
                sources << c.rowid();
            }
            for (size_t i = 0; i < to.fields.size(); ++i) {
                // A field without a source is left out of the INSERT, so the column fills itself:
                // with its default or with a new number.
                if (source[i] < 0)
                    continue;
                const FieldDef& f = to.fields[i].def;
                QString value = q(from.fields[size_t(source[i])].def.name);
                // A Null left in a Yes/No field by older files comes over as False.
                if (f.type == FieldType::Boolean && int(i) != convert)
                    value = QStringLiteral("coalesce(%1, 0)").arg(value);
                targets << q(f.name);
                sources << value;
            }
            // Without a conversion the copy stays inside the database as one statement, and no row
            // travels through the program.
            if (convert < 0) {
                c.conn->exec(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %3 FROM %4")
                                 .arg(q(tmp), targets.join(QStringLiteral(", ")), sources.join(QStringLiteral(", ")),
                                     from.qualified));
            } else {
                const FieldDef& oldDef = from.fields[size_t(source[size_t(convert)])].def;
                const FieldDef& newDef = to.fields[size_t(convert)].def;
                // The place in the list is not the field's position: the row number may stand in
                // front. In a table without an autonumber, field 1 is column 2 of the list.
                const int convertCol = int(targets.indexOf(q(newDef.name)));
                auto rd = c.conn->prepare(
                    QStringLiteral("SELECT %1 FROM %2").arg(sources.join(QStringLiteral(", ")), from.qualified), false);
                QStringList marks;
                for (int i = 0; i < targets.size(); ++i)
                    marks << QStringLiteral("?");
                auto wr = c.conn->prepare(
                    QStringLiteral("INSERT INTO main.%1 (%2) VALUES (%3)")
                        .arg(q(tmp), targets.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                    false);
                int64_t rowNumber = 0;
                while (rd->step()) {
                    ++rowNumber;
                    for (int i = 0; i < targets.size(); ++i) {
                        Cell cell = rd->column(i);
                        // A Null has nothing to convert. It stays Null, or becomes 0 when the new
                        // type is Yes/No.
                        if (i == convertCol && cell.isNull()) {
                            cell = storedCell(cell, newDef);
                        } else if (i == convertCol) {
                            // The cell is read as a value of the old type first, so that the
                            // conversion starts from a date or an amount and not from the raw
                            // number stored.
                            const QVariant v = fromCell(cell, oldDef.type);
                            try {
                                FieldDef unchecked = newDef;
                                cell = toFieldCell(v, unchecked);
                            } catch (const VqError& e) {
                                // The size error keeps its own number, and every other failure
                                // becomes CannotConvert. The record number counts from 1 in the
                                // order the rows are read, and the exception leaves the old table
                                // as it was once the scope rolls back.
                                throw VqError(e.numero() == err::FieldTooSmall ? e.numero() : dberr::CannotConvert,
                                    QStringLiteral(
                                        "No se puede cambiar el campo '%1' a %2: el valor '%3' del registro %4 no se "
                                        "puede convertir (%5)")
                                        .arg(newDef.name, typeName(newDef.type), v.toString())
                                        .arg(rowNumber)
                                        .arg(e.descripcion()));
                            }
                        }
                        wr->bind(i + 1, cell);
                    }
                    wr->step();
                    // Makes the insert ready for the next row.
                    wr->reset();
                }
            }
            // The values must meet the new definition of the changed field.
            {
                // The new table has no triggers yet, so the copied rows were not checked on the
                // way in. Each rule is tested with one query that stops at the first offending
                // row.
                for (const auto& f : to.fields) {
                    if (f.rowidAlias || f.def.autoIncrement)
                        continue;
                    const QString col = q(f.def.name);
                    auto check = [&](const QString& cond, int number, const QString& text) {
                        auto st = c.conn->prepare(
                            QStringLiteral("SELECT 1 FROM main.%1 WHERE %2 LIMIT 1").arg(q(tmp), cond), false);
                        if (st->step())
                            throw VqError(number, text);
                    };
                    const FieldInfo* old = nullptr;
                    // The loop goes by reference, so the distance from the start of the vector is
                    // the field's position, which is also its place in source.
                    const int oi = source[size_t(&f - to.fields.data())];
                    if (oi >= 0)
                        old = &from.fields[size_t(oi)];
                    // Fields whose rules are the same are not tested again. Old rows that already
                    // broke a rule do not block an unrelated change, and upgradeTableStorage(),
                    // which alters no rule, cannot fail here.
                    const bool changed = !old || old->def.type != f.def.type || old->def.size != f.def.size
                        || old->def.required != f.def.required || old->def.allowZeroLength != f.def.allowZeroLength;
                    if (!changed)
                        continue;
                    if (f.def.type == FieldType::Text && f.def.size > 0)
                        check(QStringLiteral("length(%1) > %2").arg(col).arg(f.def.size), err::FieldTooSmall,
                            tooSmall(f.def.name));
                    if (f.def.required)
                        check(col + QStringLiteral(" IS NULL"), err::NullNotAllowed,
                            QStringLiteral("El campo '%1' no puede ser Requerido: hay registros con el campo vacío")
                                .arg(f.def.name));
                    if ((f.def.type == FieldType::Text || f.def.type == FieldType::Memo) && !f.def.allowZeroLength)
                        check(QStringLiteral("length(%1) = 0").arg(col), err::ZeroLengthNotAllowed,
                            QStringLiteral("El campo '%1' no puede ser una cadena de longitud cero").arg(f.def.name));
                }
            }
            if (c.onServer()) {
                // The counters go on from the old table's, or from the
                // highest number copied when that is higher.
                for (const auto& f : to.fields) {
                    if (!f.def.autoIncrement)
                        continue;
                    const int oi = source[size_t(&f - to.fields.data())];
                    const QString old = oi >= 0 ? from.fields[size_t(oi)].def.name : QString();
                    // Read before the old table is dropped, because its counter goes with it. With
                    // 7 the highest number copied and the old counter at 12 this sets 12, and the
                    // next row gets 13. greatest() passes over Nulls, so an empty table or an
                    // unused counter does no harm. A field that was no autonumber before has no
                    // counter to ask and puts in 0.
                    run(c,
                        QStringLiteral("SELECT setval(pg_get_serial_sequence(?1, ?2), greatest(1, (SELECT "
                                       "max(%1) FROM main.%2), %3), true)")
                            .arg(q(f.def.name), q(tmp),
                                old.isEmpty() || !from.fields[size_t(oi)].def.autoIncrement
                                    ? QStringLiteral("0")
                                    : QStringLiteral("pg_sequence_last_value(pg_get_serial_sequence(?3, ?4)::regclass)")),
                        old.isEmpty() || !from.fields[size_t(oi)].def.autoIncrement
                            ? std::vector<Cell> { textCell(q(serverSchema(c, QStringLiteral("main"))) + QLatin1Char('.') + q(tmp)), textCell(f.def.name) }
                            : std::vector<Cell> { textCell(q(serverSchema(c, QStringLiteral("main"))) + QLatin1Char('.') + q(tmp)), textCell(f.def.name),
                                  textCell(q(serverSchema(c, QStringLiteral("main"))) + QLatin1Char('.') + q(from.name)), textCell(old) });
                }
                // The copied row numbers were written by hand and did not move the identity, so it
                // is moved past them here; otherwise the next insert would repeat a number and
                // break UNIQUE.
                if (!alias)
                    run(c,
                        QStringLiteral("SELECT setval(pg_get_serial_sequence(?1, '__vq_rowid'), greatest(1, (SELECT "
                                       "max(\"__vq_rowid\") FROM main.%1)), true)")
                            .arg(q(tmp)),
                        { textCell(q(serverSchema(c, QStringLiteral("main"))) + QLatin1Char('.') + q(tmp)) });
                dropTriggers(c, from.name);
                c.conn->exec(QStringLiteral("DROP TABLE %1").arg(from.qualified));
                c.conn->exec(QStringLiteral("ALTER TABLE main.%1 RENAME TO %2").arg(q(tmp), q(to.name)));
                // Possible only now: the old indexes, whose names are used again, went with the
                // old table.
                for (auto& ix : to.indexes)
                    makeIndex(c, to.name, to.fields, ix);
                commitDefinition(c, from.name, to);
                return;
            }
            if (alias) {
                // The autonumber goes on from the old table's counter, not from
                // the highest number left in it.
                run(c, QStringLiteral("DELETE FROM main.sqlite_sequence WHERE name = ?1"), { textCell(tmp) });
                run(c,
                    QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) SELECT ?1, seq FROM "
                                   "main.sqlite_sequence WHERE name = ?2"),
                    { textCell(tmp), textCell(from.name) });
            }
            // In this mode the rename leaves views and the triggers of other tables as they are
            // written. They name the old table, which is missing for a moment, and find the
            // rebuilt one under that name afterwards.
            c.conn->exec(QStringLiteral("PRAGMA legacy_alter_table = ON"));
            try {
                c.conn->exec(QStringLiteral("DROP TABLE %1").arg(from.qualified));
                c.conn->exec(QStringLiteral("ALTER TABLE main.%1 RENAME TO %2").arg(q(tmp), q(to.name)));
                c.conn->exec(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
            } catch (...) {
                // The setting belongs to the connection and not to the transaction, so a rollback
                // would not put it back.
                c.conn->exec(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
                throw;
            }
            // A change of definition may have made a field an autonumber or stopped it being one.
            // makeIndex() goes by this flag to decide whether the row number serves the index, so
            // it is set first.
            for (size_t i = 0; i < to.fields.size(); ++i)
                to.fields[i].rowidAlias = to.fields[i].def.autoIncrement;
            for (auto& ix : to.indexes)
                makeIndex(c, to.name, to.fields, ix);
            commitDefinition(c, from.name, to);
        }

    } // namespace

    QString beginWriteSql(Core& c)
    {
        // IMMEDIATE takes the write lock at the start. A plain BEGIN would take it at the first
        // write, where it can fail after reading if another connection got in between.
        if (!c.onServer())
            return QStringLiteral("BEGIN IMMEDIATE");
        // One lock per company file for the whole transaction, taken before
        // anything is read: numbers taken inside stay unique across terminals.
        const QString key = static_cast<PgConnection&>(*c.conn).schema();
        // The server frees an advisory lock of this kind when the transaction ends, by commit or
        // rollback, so no code has to give it back. Writers that take the same lock go one after
        // another, while readers are not held up.
        return QStringLiteral("BEGIN; SELECT pg_advisory_xact_lock(hashtext(%1))").arg(Connection::quoteText(key));
    }

    void prepareServerSchema(Core& c)
    {
        // The version table stands for all three, since they are made together in one transaction.
        // Once they exist a call costs this single query.
        if (serverTableExists(c, QStringLiteral("main"), QStringLiteral("__vq_version")))
            return;
        const QString text = QStringLiteral(" text COLLATE vqjet.\"JETTEXT\" NOT NULL");
        // Inside a caller's transaction the tables become part of it. Outside one, the lock makes
        // a second terminal wait, and IF NOT EXISTS then leaves it nothing to do. The last INSERT
        // gives the version table its one row, which announceSql() counts up from 1.
        const bool own = !c.conn->inTransaction();
        c.conn->exec((own ? QStringLiteral("BEGIN; SELECT pg_advisory_xact_lock(hashtext(%1)); ")
                                .arg(Connection::quoteText(static_cast<PgConnection&>(*c.conn).schema()))
                          : QString())
            + QStringLiteral("CREATE TABLE IF NOT EXISTS main.__vq_fields (tbl%1, name%1, ordinal integer, type integer, "
                             "size integer, required integer, allow_zero integer, default_value text, auto integer, "
                             "PRIMARY KEY (tbl, name)); "
                             "CREATE TABLE IF NOT EXISTS main.__vq_indexes (tbl%1, name%1, seq integer, sqlname text, "
                             "fields text, descending text, is_primary integer, is_unique integer, ignore_nulls "
                             "integer, PRIMARY KEY (tbl, name)); "
                             "CREATE TABLE IF NOT EXISTS main.__vq_version (v bigint NOT NULL); "
                             "INSERT INTO main.__vq_version (v) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM "
                             "main.__vq_version)")
                  .arg(text)
            + (own ? QStringLiteral("; COMMIT") : QString()));
    }

} // namespace detail

using namespace detail;

// ---------------------------------------------------------------------------
// Database: definitions.

QStringList Database::tableNames() const
{
    // Goes straight to the catalog without the cache, so no syncSchema() is needed. The names come
    // in order of creation and spelled as stored.
    m_core->checkOpen();
    QStringList names;
    auto st = m_core->onServer()
        ? m_core->conn->prepare(QStringLiteral("SELECT c.relname FROM pg_catalog.pg_class c JOIN "
                                               "pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = "
                                               "current_schema() AND c.relkind IN ('r', 'p') ORDER BY c.oid"),
            false)
        : m_core->conn->prepare(
            QStringLiteral("SELECT name FROM main.sqlite_master WHERE type='table' ORDER BY rowid"), false);
    while (st->step()) {
        const QString n = QString::fromUtf8(st->column(0).bytes);
        if (!isInternalTable(n))
            names << n;
    }
    return names;
}

QList<TableDef> Database::tableDefs() const
{
    QList<TableDef> defs;
    // Each table is looked up by itself and stays in the cache, so later uses of the same tables
    // find them there.
    for (const QString& n : tableNames())
        defs << tableDef(n);
    return defs;
}

TableDef Database::tableDef(const QString& table) const
{
    m_core->checkOpen();
    m_core->syncSchema();
    return m_core->table(table)->toDef();
}

bool Database::tableExists(const QString& table) const
{
    m_core->checkOpen();
    m_core->syncSchema();
    // Uses findTable() because absence is an answer here, where tableDef() treats it as an error.
    return m_core->findTable(table) != nullptr;
}

QStringList Database::existingTables(const QStringList& tables) const
{
    // Gives back the names as the caller wrote them, brackets and letter case included, in the
    // same order and with repeats kept. The three lists run in parallel: tables[i], wanted[i] and
    // found[i] are about the same name.
    Core& c = *m_core;
    c.checkOpen();
    c.syncSchema();
    QStringList wanted;
    for (const QString& table : tables) {
        // Trimmed and freed of brackets as in findTable(), so both functions agree on what a name
        // means.
        QString n = table.trimmed();
        if (n.startsWith(u'[') && n.endsWith(u']'))
            n = n.mid(1, n.size() - 2);
        wanted << n;
    }
    std::vector<bool> found(size_t(wanted.size()), false);
    if (c.onServer()) {
        // Matched as a look for one table matches (see loadTable), all in one
        // statement; those already known are not asked for.
        QList<qsizetype> asked;
        for (qsizetype i = 0; i < wanted.size(); ++i) {
            // The key is built as in findTable(). What is cached was confirmed by the syncSchema()
            // above.
            if (c.tables.contains(QStringLiteral("main") + QChar(0x1f) + wanted[i].toLower()))
                found[size_t(i)] = true;
            else
                asked << i;
        }
        constexpr qsizetype kNamesAStatement = 500;
        for (qsizetype first = 0; first < asked.size(); first += kNamesAStatement) {
            const qsizetype count = std::min(kNamesAStatement, asked.size() - first);
            QStringList values;
            // Each name travels with its number inside the batch: the first two are "(0, ?2), (1,
            // ?3)", as ?1 is the schema. The number comes back with the match and leads through
            // asked to the place in wanted.
            for (qsizetype k = 0; k < count; ++k)
                values << QStringLiteral("(%1, ?%2)").arg(k).arg(k + 2);
            auto st = c.conn->prepare(
                QStringLiteral("SELECT v.i, c.relname FROM (VALUES %1) AS v(i, n) JOIN pg_catalog.pg_class c ON "
                               "lower(c.relname) = lower(v.n) JOIN pg_catalog.pg_namespace ns ON ns.oid = "
                               "c.relnamespace WHERE ns.nspname = ?1 AND c.relkind IN ('r', 'p')")
                    .arg(values.join(QStringLiteral(", "))),
                false);
            st->bind(1, textCell(serverSchema(c, QStringLiteral("main"))));
            for (qsizetype k = 0; k < count; ++k)
                st->bind(int(k + 2), textCell(wanted[asked[first + k]]));
            while (st->step()) {
                const qsizetype i = asked[first + qsizetype(st->columnInt(0))];
                const QString n = st->columnText(1);
                // The same second comparison as in loadTable, so that a name found in bulk is one
                // that a single lookup would find too.
                if (!isInternalTable(n) && n.compare(wanted[i], Qt::CaseInsensitive) == 0)
                    found[size_t(i)] = true;
            }
        }
    } else {
        for (qsizetype i = 0; i < wanted.size(); ++i)
            found[size_t(i)] = c.findTable(wanted[i]) != nullptr;
    }
    QStringList existing;
    for (qsizetype i = 0; i < tables.size(); ++i)
        if (found[size_t(i)])
            existing << tables[i];
    return existing;
}

void Database::holdDefinitionNews()
{
    Core& c = *m_core;
    // Outside a transaction the call does nothing: each change then has a transaction of its own
    // and is announced when that commits.
    if (c.conn->inTransaction())
        c.newsHeld = true;
}

void Database::releaseDefinitionNews(bool announce)
{
    Core& c = *m_core;
    // The flags are read and cleared before anything is sent, so the held state is over even if
    // the statement fails. However many changes were made, the version goes up once.
    const bool pending = c.newsHeld && c.newsPending;
    c.newsHeld = false;
    c.newsPending = false;
    if (announce && pending && c.onServer() && c.conn->inTransaction())
        c.conn->exec(DdlScope::announceSql(c));
}

bool Database::fieldExists(const QString& table, const QString& field) const
{
    m_core->checkOpen();
    m_core->syncSchema();
    auto t = m_core->findTable(table);
    // A missing table gives false, not an error.
    return t && t->fieldIndex(field) >= 0;
}

namespace {

    // Makes a table (Database::createTable); gives what it made.
    std::shared_ptr<TableInfo> makeTable(Core& c, const TableDef& def)
    {
        // All the checking comes before the DdlScope, so a definition that is refused has taken no
        // lock and left nothing to undo.
        c.checkWritable();
        c.syncSchema();
        if (def.name.trimmed().isEmpty() || isInternalTable(def.name))
            throw VqError(err::Generic, QStringLiteral("El nombre de tabla '%1' no es válido").arg(def.name));
        if (c.findTable(def.name))
            throw VqError(dberr::TableExists, QStringLiteral("La tabla '%1' ya existe").arg(def.name));
        if (def.fields.isEmpty())
            throw VqError(err::Generic, QStringLiteral("La tabla '%1' debe tener al menos un campo").arg(def.name));
        TableInfo t;
        t.name = def.name;
        t.qualified = QStringLiteral("main.") + q(def.name);
        QList<FieldDef> fields = def.fields;
        std::stable_sort(fields.begin(), fields.end(), [](const FieldDef& a, const FieldDef& b) {
            // Fields without an ordinal go last. Ordinals -1, 1, 0 give the order third, second,
            // first, and fields with equal ordinals keep the order in which they were given.
            const int oa = a.ordinal < 0 ? INT_MAX : a.ordinal, ob = b.ordinal < 0 ? INT_MAX : b.ordinal;
            return oa < ob;
        });
        bool haveAuto = false;
        QStringList cols;
        for (const FieldDef& given : fields) {
            FieldDef f = normalized(given);
            // t grows field by field, and each new one is checked against those before it.
            validateNewField(t, f);
            if (f.autoIncrement) {
                if (haveAuto)
                    throw VqError(err::Generic, QStringLiteral("Una tabla sólo puede tener un campo Autonumérico"));
                haveAuto = true;
            }
            FieldInfo fi;
            fi.def = f;
            fi.rowidAlias = f.autoIncrement;
            t.fields.push_back(fi);
            cols << columnSql(c, f);
        }
        for (IndexDef ix : def.indexes) {
            validateIndex(t, ix, true);
            IndexInfo ii;
            ii.def = ix;
            t.indexes.push_back(ii);
            // Filled in here because serverChecks() may be run on the returned table, and it finds
            // the fields of the primary key by these positions.
            for (const QString& f : ix.fields)
                t.indexes.back().fieldPos.push_back(t.fieldIndex(f));
        }
        if (c.onServer()) {
            QString autoField;
            for (const auto& f : t.fields)
                if (f.def.autoIncrement)
                    autoField = f.def.name;
            cols << serverRowidSql(autoField);
        }
        // The CREATE TABLE goes in with the scope to save a round trip on the server.
        DdlScope scope(c,
            QStringLiteral("CREATE TABLE main.%1 (%2)").arg(q(def.name), cols.join(QStringLiteral(", "))));
        // Comes before commitDefinition() because it fills in each sqlName, and that is what gets
        // recorded.
        for (auto& ix : t.indexes)
            makeIndex(c, t.name, t.fields, ix);
        commitDefinition(c, t.name, t);
        scope.commit();
        return std::make_shared<TableInfo>(std::move(t));
    }

} // namespace

void Database::createTable(const TableDef& def) { makeTable(*m_core, def); }

void Database::dropTable(const QString& table)
{
    Core& c = *m_core;
    auto t = tableToChange(c, table);
    DdlScope scope(c);
    // On SQLite the triggers disappear with their table.
    if (c.onServer())
        dropTriggers(c, t->name); // their functions stay otherwise
    c.conn->exec(QStringLiteral("DROP TABLE %1").arg(t->qualified));
    // A file that the layer has not changed yet has no such tables, so their absence is normal.
    if (c.hasMetadata(QStringLiteral("main"))) {
        run(c, QStringLiteral("DELETE FROM main.__vq_fields WHERE tbl = ?1"), { textCell(t->name) });
        run(c, QStringLiteral("DELETE FROM main.__vq_indexes WHERE tbl = ?1"), { textCell(t->name) });
    }
    // Left in the list, the name would make a later table of the same name append-only from the
    // start.
    if (hasAppendOnlyList(c))
        run(c, QStringLiteral("DELETE FROM main.__vq_append_only WHERE tbl = ?1"), { textCell(t->name) });
    scope.commit();
}

void Database::renameTable(const QString& table, const QString& newName)
{
    Core& c = *m_core;
    auto t = tableToChange(c, table);
    if (newName.trimmed().isEmpty() || isInternalTable(newName))
        throw VqError(err::Generic, QStringLiteral("El nombre de tabla '%1' no es válido").arg(newName));
    // A new name that differs only in letter case finds the table itself, so it is not looked up.
    if (newName.compare(t->name, Qt::CaseInsensitive) != 0 && c.findTable(newName))
        throw VqError(dberr::TableExists, QStringLiteral("La tabla '%1' ya existe").arg(newName));
    TableInfo to = *t;
    DdlScope scope(c);
    // Trigger and function names derive from the table's name and could not be found again after
    // the rename. commitDefinition() makes them anew under the new name, while the indexes keep
    // the SQL names they have.
    dropTriggers(c, t->name);
    c.conn->exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(t->qualified, q(newName)));
    // Has to precede commitDefinition(), which asks this list under the new name whether to write
    // the append-only triggers.
    if (hasAppendOnlyList(c))
        run(c, QStringLiteral("UPDATE main.__vq_append_only SET tbl = ?2 WHERE tbl = ?1"),
            { textCell(t->name), textCell(newName) });
    to.name = newName;
    commitDefinition(c, t->name, to);
    scope.commit();
}

void Database::addField(const QString& table, const FieldDef& field)
{
    Core& c = *m_core;
    auto t = tableToChange(c, table);
    const FieldDef f = normalized(field);
    validateNewField(*t, f);
    TableInfo to = *t;
    FieldInfo fi;
    fi.def = f;
    // A negative ordinal or one past the end appends the field. In a table of three fields, 1 puts
    // it second and 9 puts it last.
    const size_t pos = f.ordinal < 0 || size_t(f.ordinal) > to.fields.size() ? to.fields.size() : size_t(f.ordinal);
    to.fields.insert(to.fields.begin() + qsizetype(pos), fi);
    // Positions at or after the insertion move up by one: with a field inserted at 1, an index on
    // positions 0 and 1 becomes one on 0 and 2.
    for (auto& ix : to.indexes)
        for (int& p : ix.fieldPos)
            if (size_t(p) >= pos)
                ++p;
    DdlScope scope(c);
    // SQLite cannot add a primary key column to an existing table, so an autonumber takes a full
    // rebuild.
    if (f.autoIncrement) {
        for (const auto& o : t->fields)
            if (o.def.autoIncrement)
                throw VqError(err::Generic, QStringLiteral("Una tabla sólo puede tener un campo Autonumérico"));
        std::vector<int> source;
        // For old fields A, B, C and a new one at position 1 this gives 0, -1, 1, 2: the new field
        // has no source and those after it look one place back.
        for (size_t i = 0; i < to.fields.size(); ++i)
            source.push_back(i == pos ? -1 : int(i < pos ? i : i - 1));
        rebuild(c, *t, to, source, -1);
    } else {
        // The column is added physically at the end. The place the user asked for lives in the
        // recorded ordinal, by which loadTable sorts.
        c.conn->exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(t->qualified, columnSql(c, f)));
        // Existing rows hold no value (Null, and False in a Yes/No field), as
        // in the original engine; the default is for new rows.
        const Cell existing = storedCell(Cell::null(), f);
        // ADD COLUMN with a default shows that default in the rows already there. With a default
        // of 5 the old rows would read 5, so they are set back to Null. The update is spared when
        // both values are the same, as in a Yes/No field without a default, or when the table is
        // empty.
        if (!(newRowCell(f) == existing) && hasRows(c, *t))
            run(c, QStringLiteral("UPDATE %1 SET %2 = ?1").arg(t->qualified, q(f.name)), { existing });
        commitDefinition(c, t->name, to);
    }
    scope.commit();
}

void Database::deleteField(const QString& table, const QString& field)
{
    Core& c = *m_core;
    auto t = tableToChange(c, table);
    const int p = fieldPosition(*t, field);
    // Refused before anything is touched. An index on the field has to be dropped by the user
    // first, because removing it silently could take away a uniqueness rule.
    for (const auto& ix : t->indexes)
        for (int fp : ix.fieldPos)
            if (fp == p)
                throw VqError(dberr::FieldInIndex,
                    QStringLiteral("No se puede eliminar el campo '%1' porque forma parte del índice '%2'")
                        .arg(t->fields[size_t(p)].def.name, ix.def.name));
    TableInfo to = *t;
    to.fields.erase(to.fields.begin() + p);
    // No index uses the field itself, as was just checked, so only positions after it move: with
    // field 1 removed, position 2 becomes 1.
    for (auto& ix : to.indexes)
        for (int& fp : ix.fieldPos)
            if (fp > p)
                --fp;
    DdlScope scope(c);
    // The triggers mention the column, and SQLite refuses to drop a column that a trigger uses.
    // They are written again from the new definition.
    dropTriggers(c, t->name);
    c.conn->exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(t->qualified, q(t->fields[size_t(p)].def.name)));
    commitDefinition(c, t->name, to);
    scope.commit();
}

void Database::renameField(const QString& table, const QString& field, const QString& newName)
{
    Core& c = *m_core;
    auto t = tableToChange(c, table);
    const int p = fieldPosition(*t, field);
    const QString old = t->fields[size_t(p)].def.name;
    checkFreeName(*t, newName, p);
    TableInfo to = *t;
    to.fields[size_t(p)].def.name = newName;
    // The database renames the column inside its SQL indexes by itself. This does the same for the
    // copy that is about to be recorded, so that loadTable can resolve the names.
    renameInIndexes(to, old, newName);
    DdlScope scope(c);
    dropTriggers(c, t->name);
    c.conn->exec(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3").arg(t->qualified, q(old), q(newName)));
    commitDefinition(c, t->name, to);
    scope.commit();
}

void Database::alterField(const QString& table, const QString& field, const FieldDef& newDef)
{
    Core& c = *m_core;
    auto t = tableToChange(c, table);
    const int p = fieldPosition(*t, field);
    FieldDef f = normalized(newDef);
    // An empty name in the new definition means that the field keeps the one it has.
    if (f.name.trimmed().isEmpty())
        f.name = t->fields[size_t(p)].def.name;
    checkFreeName(*t, f.name, p);
    if (f.autoIncrement)
        for (size_t i = 0; i < t->fields.size(); ++i)
            if (int(i) != p && t->fields[i].def.autoIncrement)
                throw VqError(err::Generic, QStringLiteral("Una tabla sólo puede tener un campo Autonumérico"));
    // A reference into t, which stays alive to the end of the function, so it still shows the old
    // definition after the copy has been changed.
    const FieldDef& old = t->fields[size_t(p)].def;
    TableInfo to = *t;
    to.fields[size_t(p)].def = f;
    // The field keeps its place; an ordinal in the given definition is not followed.
    to.fields[size_t(p)].def.ordinal = p;
    renameInIndexes(to, old.name, f.name);
    std::vector<int> source;
    for (size_t i = 0; i < to.fields.size(); ++i)
        source.push_back(int(i));
    // Only a change of type needs the values converted one by one. A new size or a new rule is
    // tested on the copied rows inside rebuild().
    const bool convert = old.type != f.type;
    DdlScope scope(c);
    // SQLite cannot change a column's definition in place, so both databases go through the
    // rebuild.
    rebuild(c, *t, to, source, convert ? p : -1);
    scope.commit();
}

bool Database::upgradeTableStorage(const QString& table)
{
    Core& c = *m_core;
    auto t = tableToChange(c, table);
    // Yes/No columns of older files may hold Null and take none as default.
    // The server holds only tables this layer made as it makes them now.
    bool current = true;
    if (!c.onServer()) {
        auto st = c.conn->prepare(
            QStringLiteral("SELECT name, \"notnull\", dflt_value FROM pragma_table_info(?1, 'main')"), false);
        st->bind(1, textCell(t->name));
        while (st->step()) {
            const int p = t->fieldIndex(QString::fromUtf8(st->column(0).bytes));
            // A column counts as old when it allows Null or has no default, since columnSql()
            // gives each Yes/No column both NOT NULL and a default. One such column is enough for
            // the rebuild.
            if (p >= 0 && t->fields[size_t(p)].def.type == FieldType::Boolean
                && (st->columnInt(1) == 0 || st->columnKind(2) == Cell::Null))
                current = false;
        }
    }
    // False means there was nothing to do, so calling this again on a table already brought up to
    // date costs only the look at its columns.
    if (current)
        return false;
    std::vector<int> source;
    for (size_t i = 0; i < t->fields.size(); ++i)
        source.push_back(int(i));
    DdlScope scope(c);
    // Definition and sources are unchanged; the work is done by rebuild() itself, which declares
    // the columns in today's form and copies a Null in a Yes/No field as 0.
    rebuild(c, *t, *t, source, -1);
    scope.commit();
    return true;
}

void Database::createIndex(const QString& table, const IndexDef& index)
{
    Core& c = *m_core;
    auto t = tableToChange(c, table);
    IndexDef def = index;
    // Works on a copy, because the check corrects the spelling of the fields and sets unique for a
    // primary key.
    validateIndex(*t, def, true);
    TableInfo to = *t;
    IndexInfo ix;
    ix.def = def;
    for (const QString& f : def.fields)
        ix.fieldPos.push_back(t->fieldIndex(f));
    DdlScope scope(c);
    // A unique index over rows with repeated values fails here, before anything is recorded.
    makeIndex(c, t->name, t->fields, ix);
    to.indexes.push_back(ix);
    commitDefinition(c, t->name, to);
    scope.commit();
}

namespace {

    // Rows into a table whose checks are held off while they are written
    // (its trigger disabled) and made over all of them at the end.
    class CheckedAtEnd final : public RowWriter {
    public:
        CheckedAtEnd(Core& c, std::shared_ptr<TableInfo> t, const QStringList& columns, QString check)
            : m_c(c)
            , m_t(std::move(t))
            , m_check(std::move(check))
        {
            // One entry per written column, in the order of the cells of a row. With the trigger
            // off, nothing on the server turns a Null in a Yes/No field into its default, so it
            // has to happen here before the row is sent.
            for (const QString& col : columns) {
                const int p = m_t->fieldIndex(col);
                const FieldDef* f = p >= 0 ? &m_t->fields[size_t(p)].def : nullptr;
                m_defaults.push_back(f && f->type == FieldType::Boolean && !f->autoIncrement ? newRowCell(*f) : Cell());
                m_anyDefault = m_anyDefault || !m_defaults.back().isNull();
            }
            m_c.conn->exec(QStringLiteral("ALTER TABLE %1 DISABLE TRIGGER \"__vq_chk\"").arg(m_t->qualified));
            // Set as soon as the trigger is off, so that release() knows there is something to put
            // back. The catch is needed because the destructor does not run for an object whose
            // constructor threw.
            m_held = true;
            try {
                m_rows = m_c.conn->writeRows(m_t->name, columns);
            } catch (...) {
                release();
                throw;
            }
        }
        ~CheckedAtEnd() override
        {
            // The writer is closed first, so that it is done with the connection before the ALTER
            // TABLE goes out.
            m_rows.reset();
            release();
        }
        void add(const std::vector<Cell>& row) override
        {
            // Without a default to fill in, the row passes through uncopied. This path is taken
            // for each row, so it is worth a separate test.
            if (!m_anyDefault) {
                m_rows->add(row);
                return;
            }
            // Copied into a member and not a local, so its memory is used again from row to row.
            m_row = row;
            for (size_t i = 0; i < m_row.size() && i < m_defaults.size(); ++i)
                if (m_row[i].isNull())
                    m_row[i] = m_defaults[i];
            m_rows->add(m_row);
        }
        void finish() override
        {
            m_rows->finish();
            // Cleared before the statement, because if a check fails the transaction has failed
            // too and the destructor has nothing more to do. The trigger comes back and the rows
            // are tested in one round trip; the caller must not take the rows as accepted until
            // this returns.
            m_held = false;
            m_c.conn->exec(QStringLiteral("ALTER TABLE %1 ENABLE TRIGGER \"__vq_chk\"").arg(m_t->qualified)
                + m_check);
        }

    private:
        // The checks of each row back on, when the writer did not finish.
        void release()
        {
            if (!m_held)
                return;
            m_held = false;
            try {
                m_c.conn->exec(QStringLiteral("ALTER TABLE %1 ENABLE TRIGGER \"__vq_chk\"").arg(m_t->qualified));
            } catch (...) {
                // A transaction that failed: its rollback takes the change back.
            }
        }

        Core& m_c;
        std::shared_ptr<TableInfo> m_t;
        // Empty, or a statement that starts with "; " so that it can be joined straight to the
        // ALTER TABLE.
        QString m_check;
        std::vector<Cell> m_defaults;
        bool m_anyDefault = false;
        std::vector<Cell> m_row;
        std::unique_ptr<RowWriter> m_rows;
        bool m_held = false;
    };

} // namespace

std::unique_ptr<RowWriter> Database::createTableForRows(const TableDef& def, const QStringList& columns)
{
    Core& c = *m_core;
    const std::shared_ptr<TableInfo> t = makeTable(c, def);
    // With no statements to run, writeServerTriggers() made no "__vq_chk" trigger and there is
    // nothing to disable. The arguments are the same as there, so that both come to the same
    // answer.
    if (!c.onServer() || serverChecks(*t, QStringLiteral("NEW"), true, true).isEmpty())
        return c.conn->writeRows(t->name, columns);
    // The first row that breaks a check, in the order written, goes through
    // the same checks as in the trigger, which refuse it as they would have.
    QStringList failing;
    // The row variable is r, the name declared in the DO block below. Defaults are left out
    // because CheckedAtEnd has already put them in, and the block only reads the rows.
    const QStringList checks = serverChecks(*t, QStringLiteral("r"), false, false, &failing);
    QString check;
    // For a required Text field of 50 the WHERE asks for rows where it is Null or longer than 50,
    // or empty if that is not allowed. The loop runs at most once, and its statements raise the
    // error of the first such row. In a table just filled, ctid follows the order of writing.
    // Without any failing condition the check stays empty.
    if (!failing.isEmpty())
        check = QStringLiteral("; DO $vq$ DECLARE r record; BEGIN FOR r IN SELECT * FROM %1 WHERE %2 ORDER BY ctid "
                               "LIMIT 1 LOOP %3 END LOOP; END $vq$")
                    .arg(t->qualified, failing.join(QStringLiteral(" OR ")), checks.join(QLatin1Char(' ')));
    return std::make_unique<CheckedAtEnd>(c, t, columns, check);
}

void Database::dropIndex(const QString& table, const QString& index)
{
    Core& c = *m_core;
    auto t = tableToChange(c, table);
    const int i = t->indexIndex(index);
    if (i < 0)
        itemNotFound(index);
    TableInfo to = *t;
    // Copied before the erase, which destroys the entry it comes from.
    const QString sqlName = to.indexes[size_t(i)].sqlName;
    to.indexes.erase(to.indexes.begin() + i);
    DdlScope scope(c);
    // An index served by the row number has no SQL index to drop; only its record goes.
    if (!sqlName.isEmpty())
        c.conn->exec(QStringLiteral("DROP INDEX main.%1").arg(q(sqlName)));
    commitDefinition(c, t->name, to);
    scope.commit();
}

void Database::setAppendOnly(const QString& table)
{
    Core& c = *m_core;
    auto t = tableToChange(c, table);
    // Repeating the call is harmless and leaves the list without a second row, which its primary
    // key would refuse.
    if (appendOnly(c, t->name))
        return;
    DdlScope scope(c);
    c.conn->exec(c.onServer() ? QStringLiteral("CREATE TABLE IF NOT EXISTS main.__vq_append_only (tbl text COLLATE "
                                               "vqjet.\"JETTEXT\" NOT NULL PRIMARY KEY)")
                              : QStringLiteral("CREATE TABLE IF NOT EXISTS main.__vq_append_only (tbl TEXT NOT NULL "
                                               "COLLATE NOCASE PRIMARY KEY)"));
    // Entered before commitDefinition(), whose last step reads the list and writes the triggers
    // that refuse updates and deletions. The definition itself goes in unchanged.
    run(c, QStringLiteral("INSERT INTO main.__vq_append_only (tbl) VALUES (?1)"), { textCell(t->name) });
    commitDefinition(c, t->name, *t);
    scope.commit();
}

bool Database::isAppendOnly(const QString& table) const
{
    m_core->checkOpen();
    m_core->syncSchema();
    auto t = m_core->table(table);
    // Asks with the stored spelling of the name, which is how setAppendOnly() entered it. A table
    // that does not exist is an error here and not a plain false.
    return appendOnly(*m_core, t->name);
}

} // namespace vq::db
