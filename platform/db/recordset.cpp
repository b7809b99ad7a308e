/*
 * Moves a cursor over the rows of a table or a query and writes changes back one row at a time. A
 * table recordset keeps a small window of rows and finds its neighbours by key, with SQL built for
 * the current index, while a query is read whole into m_rows when it is opened. Opening comes
 * first, and the reads and moves then share m_rows, m_pos, the current/bof/eof flags and, for
 * tables, an anchor row to walk from. An edit lives in m_buffer with a mask of the fields set,
 * starts with addNew or edit, and reaches the database in update. Rows carry the time and change
 * count of their reading, so stale ones are read again by rowid before use.
 */
#include "platform/db/recordset.h"

#include "platform/db/dberrors.h"
#include "platform/db/dbinternal.h"
#include "platform/error.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vq::db {

using detail::Core;
using detail::TableInfo;

namespace {

    constexpr int kWindow = 32; // rows read at a time when walking a table
    // A row read longer ago than this is read again before use, so that a
    // recordset left open shows what other terminals have written since.
    constexpr auto kFreshFor = std::chrono::milliseconds(250);

    QString q(const QString& id) { return Connection::quote(id); }

    [[noreturn]] void noCurrentRecord()
    {
        throw VqError(err::NoCurrentRecord, QStringLiteral("No hay un registro activo"));
    }
    [[noreturn]] void invalidOperation(const QString& what)
    {
        throw VqError(dberr::InvalidOperation, QStringLiteral("Operación no válida: %1").arg(what));
    }
    [[noreturn]] void recordDeleted()
    {
        throw VqError(dberr::RecordDeleted, QStringLiteral("El registro se ha eliminado"));
    }

    // Light look at the top level of a SELECT: where its SELECT keyword ends and
    // which single table its FROM names; empty when it reads more than one
    // table, groups, or is otherwise not updatable row by row.
    struct SelectShape {
        // Offset in the SQL just after SELECT or SELECT ALL, where a further column can be
        // inserted. It stays -1 when the statement is refused, and openQuery tests for a value
        // above 0.
        qsizetype insertAt = -1;
        // The alias, or the table name when there is none, as written in the SQL with its quotes,
        // so that it can be put back into the text unchanged.
        QString qualifier;
    };

    // Splits the SQL into tokens, keeping those outside parentheses, then reads the table and its
    // alias after FROM. For "SELECT a.Id FROM Art AS a ORDER BY a.Id" it gives insertAt 6 and
    // qualifier a; for "SELECT a.Id FROM Art a, Fam f" the comma makes it return the empty shape.
    SelectShape shapeOf(const QString& sql)
    {
        struct Tok {
            QString text; // upper-cased for words
            QString raw;
            bool word = false;
            qsizetype end = 0;
        };
        std::vector<Tok> toks;
        int depth = 0;
        for (qsizetype i = 0; i < sql.size();) {
            const QChar c = sql[i];
            if (c.isSpace()) {
                ++i;
                continue;
            }
            // Quoted text is taken as one piece, so that words or parentheses within it are not
            // read as SQL. A doubled closing quote stays inside ('it''s' is one literal); a
            // bracketed name has no such escape and ends at the first ].
            if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
                const QChar close = c == u'[' ? u']' : c;
                qsizetype j = i + 1;
                while (j < sql.size()) {
                    if (sql[j] == close) {
                        if (close != u']' && j + 1 < sql.size() && sql[j + 1] == close) {
                            j += 2;
                            continue;
                        }
                        break;
                    }
                    ++j;
                }
                // A quoted name is stored with empty text and its raw form: a table called "ORDER"
                // in quotes then never matches a keyword, yet can still serve as table or alias. A
                // string literal gets the text ' so that it is not mistaken for a quoted name.
                if (depth == 0 && c != u'\'')
                    toks.push_back({ QString(), sql.mid(i, j - i + 1), false, j + 1 });
                else if (depth == 0)
                    toks.push_back({ QStringLiteral("'"), QString(), false, j + 1 });
                i = j + 1;
                continue;
            }
            // The opening parenthesis is kept as a token so that FROM (SELECT ...) can be
            // recognised and refused. What is inside is skipped, so a JOIN within a subquery of
            // the WHERE does not count against the outer SELECT.
            if (c == u'(') {
                if (depth == 0)
                    toks.push_back({ QStringLiteral("("), QStringLiteral("("), false, i + 1 });
                ++depth;
                ++i;
                continue;
            }
            if (c == u')') {
                --depth;
                ++i;
                continue;
            }
            if (c.isLetterOrNumber() || c == u'_') {
                qsizetype j = i;
                while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == u'_' || sql[j] == u'$'))
                    ++j;
                if (depth == 0) {
                    const QString w = sql.mid(i, j - i);
                    toks.push_back({ w.toUpper(), w, true, j });
                }
                i = j;
                continue;
            }
            if (depth == 0)
                toks.push_back({ QString(c), QString(c), false, i + 1 });
            ++i;
        }
        SelectShape none;
        if (toks.empty() || toks[0].text != QLatin1String("SELECT"))
            return none;
        // With any of these at the top level a result row need not stand for exactly one row of
        // the table, so adding a rowid to the column list would change the result or make no
        // sense.
        static const QStringList refuse = { QStringLiteral("DISTINCT"), QStringLiteral("GROUP"),
            QStringLiteral("HAVING"), QStringLiteral("UNION"), QStringLiteral("INTERSECT"), QStringLiteral("EXCEPT"),
            QStringLiteral("JOIN"), QStringLiteral("WINDOW") };
        size_t from = 0;
        for (size_t k = 1; k < toks.size(); ++k) {
            if (toks[k].word && refuse.contains(toks[k].text))
                return none;
            // Zero can mean "not found yet" because token 0 is SELECT itself. The first FROM is
            // the one kept.
            if (!from && toks[k].text == QLatin1String("FROM"))
                from = k;
        }
        if (!from || from + 1 >= toks.size())
            return none;
        size_t k = from + 1;
        if (toks[k].text == QLatin1String("("))
            return none;
        QString table = toks[k].raw;
        ++k;
        // A table written as schema.table is joined back with its dot, and without an alias the
        // whole of it becomes the qualifier.
        if (k + 1 < toks.size() && toks[k].text == QLatin1String(".")) {
            table += QLatin1Char('.') + toks[k + 1].raw;
            k += 2;
        }
        QString qualifier = table;
        // Words that may follow the table name without being its alias. Other words, and quoted
        // names, are taken as an alias even without AS, as in "FROM Art a".
        static const QStringList clauses = { QStringLiteral("WHERE"), QStringLiteral("ORDER"), QStringLiteral("LIMIT"),
            QStringLiteral("IN"), QStringLiteral("OFFSET") };
        if (k < toks.size() && toks[k].text == QLatin1String("AS") && k + 1 < toks.size()) {
            qualifier = toks[k + 1].raw;
            k += 2;
        } else if (k < toks.size() && (toks[k].word || toks[k].text.isEmpty()) && !clauses.contains(toks[k].text)) {
            qualifier = toks[k].raw;
            ++k;
        }
        // A second table follows the first with a comma before any clause;
        // commas after that (a sort on several fields) are no tables.
        static const QStringList after
            = { QStringLiteral("WHERE"), QStringLiteral("ORDER"), QStringLiteral("LIMIT"), QStringLiteral("OFFSET") };
        for (; k < toks.size() && !(toks[k].word && after.contains(toks[k].text)); ++k)
            if (toks[k].text == QLatin1String(","))
                return none;
        SelectShape s;
        s.insertAt = toks[0].end;
        if (toks.size() > 1 && toks[1].text == QLatin1String("ALL"))
            s.insertAt = toks[1].end;
        s.qualifier = qualifier;
        return s;
    }

} // namespace

Recordset::~Recordset() = default;

// Nulls sort first in an ascending key, as SQLite has them; the server needs
// to be told.
QString Recordset::nullsOrder(bool desc) const
{
    if (!m_core->onServer())
        return QString();
    return desc ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST");
}

// Drops the rows and the hold on the table but keeps m_core. From here checkOpen throws for the
// recordset itself, which it tests before the database.
void Recordset::close()
{
    m_closed = true;
    m_rows.clear();
    m_insertStmt.reset();
    m_table.reset();
}

bool Recordset::isOpen() const { return !m_closed && m_core && m_core->open; }

void Recordset::checkOpen() const
{
    if (m_closed)
        throw VqError(
            err::ObjectClosed, QStringLiteral("El objeto no es válido o ya no está definido (recordset cerrado)"));
    if (!m_core || !m_core->open)
        throw VqError(
            err::ObjectClosed, QStringLiteral("El objeto no es válido o ya no está definido (base de datos cerrada)"));
}

void Recordset::checkUpdatable() const
{
    checkOpen();
    if (!m_updatable)
        throw VqError(
            dberr::ReadOnly, QStringLiteral("No se puede actualizar. La base de datos o el objeto es de sólo lectura"));
}

// Both conditions must hold: no change counted on this connection since the row was read, and a
// reading less than 250 ms old. A row read 100 ms ago is reused, one read 300 ms ago is not, and a
// write made here in between makes either stale at once. The steady clock keeps the age right when
// the system time is changed.
bool Recordset::fresh(const Row& r) const
{
    return r.stamp == m_core->totalChanges() && std::chrono::steady_clock::now() - r.at < kFreshFor;
}

// Builds a row from the statement's current result. With firstCell 1, column 0 is the rowid and
// the cells follow it; with 0 there is no rowid and the caller gives the row a number. m_columns
// must be filled before, as it sets how many cells are read.
Recordset::Row Recordset::readRow(Statement& st, int firstCell) const
{
    Row r;
    r.rowid = firstCell > 0 ? st.columnInt(0) : 0;
    const size_t n = m_columns.size();
    r.cells.reserve(n);
    for (size_t i = 0; i < n; ++i)
        r.cells.push_back(st.column(firstCell + int(i)));
    r.stamp = m_core->totalChanges();
    r.at = std::chrono::steady_clock::now();
    return r;
}

// Reads the row again by its rowid, which is all the caller needs to have set. False means the row
// no longer exists, and the old contents are then left as they were. With no refresh SQL, as in a
// snapshot, the row stands as read and the answer is true.
bool Recordset::refreshRow(Row& row) const
{
    if (m_refreshSql.isEmpty())
        return true;
    auto st = m_core->statement(m_refreshSql);
    st->bindInt(1, row.rowid);
    const bool found = st->step();
    if (found)
        row = readRow(*st, 1);
    st->reset();
    return found;
}

// Makes rows the window and pos the current row in it. The window must be in index order, since
// the moves step through it by position. For a table it also marks the anchor valid, which allows
// the next move to walk from a key.
void Recordset::setCurrent(std::vector<Row> rows, int pos)
{
    m_rows = std::move(rows);
    m_pos = pos;
    m_hasCurrent = true;
    m_bof = m_eof = false;
    m_anchorValid = m_type == RecordsetType::Table;
}

// Clears the current record and sets both end flags. The moves over query rows also use it to
// reset the flags, so they must set m_hasCurrent back to true after the call, not before. The
// anchor is left alone.
void Recordset::setNoCurrent(bool bof, bool eof)
{
    m_hasCurrent = false;
    m_bof = bof;
    m_eof = eof;
}

// Carries out the move to the first row that opening a table or changing its index put off. A
// caller that goes straight to seek or moveLast clears the flag and so spares reading the first
// window.
void Recordset::ensurePositioned() const
{
    if (m_pendingFirst) {
        m_pendingFirst = false;
        const_cast<Recordset*>(this)->moveFirst();
    }
}

// ---------------------------------------------------------------------------
// Table type.

void Recordset::openTable(std::shared_ptr<Core> core, std::shared_ptr<TableInfo> table)
{
    m_core = std::move(core);
    m_table = std::move(table);
    m_type = RecordsetType::Table;
    m_updatable = !m_core->readOnly;
    // One column per table field, in the same order. keyOf depends on this: it uses field
    // positions of the index directly as positions in a row's cells.
    for (size_t i = 0; i < m_table->fields.size(); ++i)
        m_columns.push_back({ m_table->fields[i].def.name, m_table->fields[i].def.type, int(i), true });
    m_refreshSql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?1")
                       .arg(m_table->selectList, m_table->qualified, m_core->rowid());
    // The first index of the table becomes the current one. Without indexes the key is the rowid
    // alone: moves still work, in rowid order, but seek refuses.
    setKey(m_table->indexes.empty() ? -1 : 0);
    m_pendingFirst = true;
}

void Recordset::setKey(int index)
{
    m_index = index;
    // The codes in m_levels do not include the index, so statements of the old index would be
    // taken for those of the new one if they stayed. The table's own cache can keep them, as its
    // text keys start with the index number.
    m_levels.clear();
    m_keyFields.clear();
    m_keyDesc.clear();
    if (index >= 0) {
        const auto& ix = m_table->indexes[size_t(index)];
        m_keyFields = ix.fieldPos;
        m_keyDesc = ix.desc;
    }
    m_rows.clear();
    m_hasCurrent = false;
    m_anchorValid = false;
}

// The index fields followed by the rowid. The rowid makes the key unique: two rows with "Gil" in
// the index field and rowids 7 and 9 give {Gil, 7} and {Gil, 9}, so a walk can stop between them
// without repeating or skipping either.
std::vector<Cell> Recordset::keyOf(const Row& r) const
{
    std::vector<Cell> key;
    key.reserve(m_keyFields.size() + 1);
    for (int f : m_keyFields)
        key.push_back(r.cells[size_t(f)]);
    key.push_back(Cell::integer(r.rowid));
    return key;
}

// Position keyCount(), one past the index fields, stands for the rowid that closes each full key.
QString Recordset::keyColumn(int k) const
{
    if (k < keyCount())
        return q(m_table->fields[size_t(m_keyFields[size_t(k)])].def.name);
    return m_core->rowid();
}

// Marks with one bit each equality field whose value is Null, for the server alone: key {Null, 5,
// 7} with eqCount 2 gives 1. On a file the mask is 0 because there IS compares Nulls as well as
// values.
uint32_t Recordset::nullKeys(const std::vector<Cell>& key, int eqCount) const
{
    if (!m_core->onServer())
        return 0;
    uint32_t nulls = 0;
    for (int j = 0; j < eqCount && j < 32; ++j)
        if (key[size_t(j)].isNull())
            nulls |= 1u << j;
    return nulls;
}

// Gives the statement for one step of a walk: the first eqCount key fields equal, then one
// condition on predField. It looks first in m_levels, which is quick and belongs to this recordset
// and index, then in the table's cache by text key, and builds the SQL when both fail.
std::shared_ptr<Statement> Recordset::levelStatement(
    int eqCount, int predField, Pred pred, bool reverse, bool count, uint32_t nulls) const
{
    // Packs the arguments into one number so that the lookup compares integers rather than
    // strings. predField is shifted by one because -1 means no field; it must stay below 63 and
    // pred below 8, or two different statements could get the same code. With eqCount 1 and
    // predField 1 the first step gives 64 + 2 = 66. The Null mask fills the low 32 bits.
    const uint64_t code
        = (((((uint64_t(eqCount) * 64 + uint64_t(predField + 1)) * 8 + uint64_t(pred)) * 2 + (reverse ? 1 : 0)) * 2
               + (count ? 1 : 0))
            << 32)
        | nulls;
    for (const auto& [c, st] : m_levels)
        if (c == code)
            return st;
    QString key = QStringLiteral("L%1|%2|%3|%4|%5|%6")
                      .arg(m_index)
                      .arg(eqCount)
                      .arg(predField)
                      .arg(int(pred))
                      .arg(int(reverse))
                      .arg(int(count));
    if (nulls)
        key += QStringLiteral("|n%1").arg(nulls);
    auto it = m_table->statements.find(key);
    if (it != m_table->statements.end()) {
        m_levels.emplace_back(code, it.value());
        return it.value();
    }
    QString sql = count ? QStringLiteral("SELECT count(*) FROM ")
                        : QStringLiteral("SELECT ") + m_table->selectList + QStringLiteral(" FROM ");
    sql += m_table->qualified;
    QStringList where;
    int param = 1;
    const bool server = m_core->onServer();
    // On the server "= ?" is never true for a Null, so such a field becomes IS NULL and takes no
    // parameter. Parameters are numbered as they are used, and runLevel and countLevel must skip
    // the same fields when they bind.
    for (int j = 0; j < eqCount; ++j) {
        if (server && (nulls & (1u << j)))
            where << keyColumn(j) + QStringLiteral(" IS NULL");
        else
            where << (server ? QStringLiteral("%1 = ?%2") : QStringLiteral("%1 IS ?%2")).arg(keyColumn(j)).arg(param++);
    }
    switch (pred) {
    case Pred::Gt:
        where << QStringLiteral("%1 > ?%2").arg(keyColumn(predField)).arg(param++);
        break;
    case Pred::Lt:
        where << QStringLiteral("%1 < ?%2").arg(keyColumn(predField)).arg(param++);
        break;
    case Pred::IsNull:
        where << keyColumn(predField) + QStringLiteral(" IS NULL");
        break;
    case Pred::NotNull:
        where << keyColumn(predField) + QStringLiteral(" IS NOT NULL");
        break;
    case Pred::None:
        break;
    }
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // The order covers the whole key down to the rowid, so that rows with equal index fields come
    // in a fixed order. Reading in reverse turns each field round: a descending field is then read
    // ascending. The limit is the last parameter, and a count has neither order nor limit.
    if (!count) {
        QStringList order;
        for (int k = 0; k <= keyCount(); ++k) {
            const bool desc = (k < keyCount() && m_keyDesc[size_t(k)]) != reverse;
            order << keyColumn(k) + (desc ? QStringLiteral(" DESC") : QString()) + nullsOrder(desc);
        }
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "))
            + QStringLiteral(" LIMIT ?%1").arg(param);
    }
    auto st = m_core->statement(sql);
    m_table->statements.insert(key, st);
    m_levels.emplace_back(code, st);
    return st;
}

// Appends up to limit rows to out, which may already hold rows of a deeper level. Values are bound
// in the order levelStatement numbered them: equalities that are not Null, then the compared value
// for Gt or Lt, then the limit. With eqCount 0 and no condition the key may be empty, and the read
// starts at one end of the index.
void Recordset::runLevel(std::vector<Row>& out, const std::vector<Cell>& key, int eqCount, int predField, Pred pred,
    bool reverse, int limit) const
{
    const uint32_t nulls = nullKeys(key, eqCount);
    auto st = levelStatement(eqCount, predField, pred, reverse, false, nulls);
    int p = 1;
    for (int j = 0; j < eqCount; ++j)
        if (!(nulls & (1u << j)))
            st->bind(p++, key[size_t(j)]);
    if (pred == Pred::Gt || pred == Pred::Lt)
        st->bind(p++, key[size_t(predField)]);
    st->bindInt(p, limit);
    try {
        while (st->step())
            out.push_back(readRow(*st, 1));
    } catch (...) {
        // The statement is kept in the caches and will be used again, so it must be reset also
        // when a step throws.
        st->reset();
        throw;
    }
    st->reset();
}

// The same conditions and binding order as runLevel, but it asks for the number of rows and has no
// limit to bind.
int64_t Recordset::countLevel(const std::vector<Cell>& key, int eqCount, int predField, Pred pred) const
{
    const uint32_t nulls = nullKeys(key, eqCount);
    auto st = levelStatement(eqCount, predField, pred, false, true, nulls);
    int p = 1;
    for (int j = 0; j < eqCount; ++j)
        if (!(nulls & (1u << j)))
            st->bind(p++, key[size_t(j)]);
    if (pred == Pred::Gt || pred == Pred::Lt)
        st->bind(p++, key[size_t(predField)]);
    st->step();
    const int64_t n = st->columnInt(0);
    st->reset();
    return n;
}

// The conditions on the field at `level` that select the rows after (or
// before) the value v, in the order those rows come. Nulls sort first in
// an ascending field and last in a descending one.
std::vector<Recordset::Pred> Recordset::predsFor(int level, const Cell& v, bool forward) const
{
    const bool desc = level < keyCount() && m_keyDesc[size_t(level)];
    // Forward on an ascending field and backward on a descending one both lead to greater values.
    // Upwards from a Null come all the values that are not Null; downwards from 5 come the smaller
    // values and then the Nulls, in that order; downwards from a Null nothing is left. The rowid
    // level counts as ascending.
    const bool up = forward != desc; // towards greater values
    if (up) {
        if (v.isNull())
            return { Pred::NotNull };
        return { Pred::Gt };
    }
    if (v.isNull())
        return {};
    return { Pred::Lt, Pred::IsNull };
}

// Collects the rows nearest to key in one direction, going from the deepest key field outwards.
// From {3, 5, 7} forward it reads first A=3, B=5, rowid>7, then A=3, B>5, then A>3. Each step lies
// wholly beyond the one before, so the rows come out in order without sorting, and the walk ends
// as soon as limit is reached. Going backward, the nearest row comes first.
std::vector<Recordset::Row> Recordset::walk(
    const std::vector<Cell>& key, bool forward, bool includeEqual, int limit) const
{
    std::vector<Row> rows;
    const int n = int(key.size());
    // Rows equal in all the values given. With a partial key from seek these can be many; without
    // includeEqual they are all passed over, since the levels below demand a difference in one of
    // the given fields.
    if (includeEqual)
        runLevel(rows, key, n, -1, Pred::None, !forward, limit);
    for (int level = n - 1; level >= 0 && int(rows.size()) < limit; --level) {
        for (Pred p : predsFor(level, key[size_t(level)], forward)) {
            runLevel(rows, key, level, level, p, !forward, limit - int(rows.size()));
            if (int(rows.size()) >= limit)
                break;
        }
    }
    return rows;
}

void Recordset::setIndex(const QString& name)
{
    checkOpen();
    if (m_type != RecordsetType::Table)
        invalidOperation(QStringLiteral("sólo los recordsets de tipo tabla tienen índice actual"));
    const int i = m_table->indexIndex(name);
    if (i < 0)
        throw VqError(err::ItemNotFound, QStringLiteral("Elemento no encontrado en esta colección ('%1')").arg(name));
    // The name is checked before this, so an unknown index leaves the edit, the key and the
    // position as they were.
    leaveEdit();
    setKey(i);
    m_pendingFirst = true;
}

QString Recordset::index() const
{
    // There is no open check here: after close m_table is null, and the answer is an empty name
    // rather than an error.
    if (m_type != RecordsetType::Table || m_index < 0 || !m_table)
        return QString();
    return m_table->indexes[size_t(m_index)].def.name;
}

// Finds a row by the first values of the current index; fewer values than fields are allowed. On
// an index of two fields, "=" with one value finds the first row in index order that has it, while
// "<=" finds the last, because it walks backward from the equal rows.
void Recordset::seek(const QString& op, const QVariantList& keys)
{
    checkOpen();
    if (m_type != RecordsetType::Table)
        invalidOperation(QStringLiteral("Seek sólo se admite en recordsets de tipo tabla"));
    if (m_index < 0)
        invalidOperation(QStringLiteral("Seek necesita un índice actual"));
    if (keys.isEmpty() || keys.size() > keyCount())
        invalidOperation(
            QStringLiteral("Seek con %1 valores sobre un índice de %2 campos").arg(keys.size()).arg(keyCount()));
    leaveEdit();
    // A seek decides the position itself. If the delayed move to the first row stayed pending, a
    // later read after a failed seek would land on the first row instead of reporting that there
    // is no current record.
    m_pendingFirst = false;
    std::vector<Cell> key;
    key.reserve(size_t(keys.size()));
    for (int k = 0; k < keys.size(); ++k) {
        // A key longer than its field simply matches nothing.
        key.push_back(detail::toFieldCell(keys[k], m_table->fields[size_t(m_keyFields[size_t(k)])].def, false));
    }
    std::vector<Row> rows;
    const QString o = op.trimmed();
    if (o == QLatin1String("="))
        runLevel(rows, key, int(key.size()), -1, Pred::None, false, 1);
    else if (o == QLatin1String(">="))
        rows = walk(key, true, true, 1);
    else if (o == QLatin1String(">"))
        rows = walk(key, true, false, 1);
    else if (o == QLatin1String("<="))
        rows = walk(key, false, true, 1);
    else if (o == QLatin1String("<"))
        rows = walk(key, false, false, 1);
    else
        invalidOperation(QStringLiteral("comparación de Seek '%1' desconocida").arg(op));
    // After a failed seek there is no current row, no anchor and neither end flag. moveNext and
    // movePrevious then throw, while moveFirst, moveLast or another seek set a position again.
    if (rows.empty()) {
        m_noMatch = true;
        m_rows.clear();
        m_anchorValid = false;
        setNoCurrent(false, false);
        return;
    }
    m_noMatch = false;
    setCurrent(std::move(rows), 0);
}

// ---------------------------------------------------------------------------
// Moves.

int Recordset::nextLive(int from, int step) const
{
    // Steps from the given position, forward with 1 or backward with -1, past rows marked deleted.
    // A start outside the list is allowed and gives -1, as does running off either end.
    for (int i = from; i >= 0 && i < int(m_rows.size()); i += step)
        if (!m_rows[size_t(i)].deleted)
            return i;
    return -1;
}

void Recordset::moveFirst()
{
    checkOpen();
    leaveEdit();
    m_pendingFirst = false;
    if (m_type == RecordsetType::Table) {
        std::vector<Row> rows;
        // No equality and no condition: the first 32 rows in index order, with the first of them
        // as the current one.
        runLevel(rows, {}, 0, -1, Pred::None, false, kWindow);
        if (rows.empty()) {
            m_rows.clear();
            m_anchorValid = false;
            setNoCurrent(true, true);
        } else {
            setCurrent(std::move(rows), 0);
        }
        return;
    }
    const int i = nextLive(0, 1);
    if (i < 0) {
        setNoCurrent(true, true);
        return;
    }
    m_pos = i;
    // This call also clears m_hasCurrent, so the flag has to be set after it.
    setNoCurrent(false, false);
    m_hasCurrent = true;
}

void Recordset::moveLast()
{
    checkOpen();
    leaveEdit();
    m_pendingFirst = false;
    if (m_type == RecordsetType::Table) {
        // The last row alone: most callers only want the last key, and a
        // step back reads the window before it.
        std::vector<Row> rows;
        runLevel(rows, {}, 0, -1, Pred::None, true, 1);
        if (rows.empty()) {
            m_rows.clear();
            m_anchorValid = false;
            setNoCurrent(true, true);
        } else {
            std::reverse(rows.begin(), rows.end());
            const int last = int(rows.size()) - 1;
            setCurrent(std::move(rows), last);
        }
        return;
    }
    const int i = nextLive(int(m_rows.size()) - 1, -1);
    if (i < 0) {
        setNoCurrent(true, true);
        return;
    }
    m_pos = i;
    setNoCurrent(false, false);
    m_hasCurrent = true;
}

// Past the last row it sets eof; a further call at eof throws. From bof it goes to the first row.
// After a delete there is no current row, but the move still works, from the anchor in a table or
// from the kept position in a query.
void Recordset::moveNext()
{
    checkOpen();
    ensurePositioned();
    if (m_eof)
        noCurrentRecord();
    leaveEdit();
    if (m_bof && !m_hasCurrent) {
        moveFirst();
        return;
    }
    if (m_type == RecordsetType::Table) {
        // The next row of the window is used if it is still fresh. Otherwise a new window is read
        // from the key of the row last stood on, which shows rows added or removed in between and
        // does not need that row to exist any more.
        if (m_hasCurrent && m_pos + 1 < int(m_rows.size()) && fresh(m_rows[size_t(m_pos) + 1])) {
            ++m_pos;
            return;
        }
        if (!m_anchorValid)
            noCurrentRecord();
        std::vector<Row> rows = walk(keyOf(anchorRow()), true, false, kWindow);
        if (rows.empty()) {
            m_rows.clear();
            setNoCurrent(false, true);
        } else {
            setCurrent(std::move(rows), 0);
        }
        return;
    }
    // Query rows are stepped by position. Past the end m_pos is left one beyond the last row.
    const int i = nextLive(m_pos + 1, 1);
    if (i < 0) {
        m_pos = int(m_rows.size());
        setNoCurrent(false, true);
        return;
    }
    m_pos = i;
    m_hasCurrent = true;
}

void Recordset::movePrevious()
{
    checkOpen();
    ensurePositioned();
    if (m_bof)
        noCurrentRecord();
    leaveEdit();
    if (m_eof && !m_hasCurrent) {
        moveLast();
        return;
    }
    if (m_type == RecordsetType::Table) {
        if (m_hasCurrent && m_pos > 0 && fresh(m_rows[size_t(m_pos) - 1])) {
            --m_pos;
            return;
        }
        if (!m_anchorValid)
            noCurrentRecord();
        // The walk gives the nearest row first, so its rows are reversed into index order and the
        // last becomes current. With a full window that is position 31, and the next 31 steps back
        // can come from memory while the rows stay fresh.
        std::vector<Row> rows = walk(keyOf(anchorRow()), false, false, kWindow);
        if (rows.empty()) {
            m_rows.clear();
            setNoCurrent(true, false);
        } else {
            std::reverse(rows.begin(), rows.end());
            const int last = int(rows.size()) - 1;
            setCurrent(std::move(rows), last);
        }
        return;
    }
    const int i = nextLive(std::min(m_pos, int(m_rows.size())) - 1, -1);
    if (i < 0) {
        m_pos = -1;
        setNoCurrent(true, false);
        return;
    }
    m_pos = i;
    m_hasCurrent = true;
}

bool Recordset::bof() const
{
    checkOpen();
    ensurePositioned();
    return m_bof;
}

bool Recordset::eof() const
{
    checkOpen();
    ensurePositioned();
    return m_eof;
}

// A table is counted in the database, so rows added by others are included. A query counts the
// rows it holds that are not marked deleted.
int64_t Recordset::recordCount()
{
    checkOpen();
    if (m_type == RecordsetType::Table) {
        auto st = m_core->statement(QStringLiteral("SELECT count(*) FROM ") + m_table->qualified);
        st->step();
        const int64_t n = st->columnInt(0);
        st->reset();
        return n;
    }
    return std::count_if(m_rows.begin(), m_rows.end(), [](const Row& r) { return !r.deleted; });
}

// Zero-based position, or -1 without a current row. For a table it adds up the rows that come
// before the key, level by level as a backward walk would meet them: for {3, 7} those with A=3 and
// a smaller rowid, those with A below 3 and those with A Null. Two, four and one such rows give
// position 7.
int64_t Recordset::absolutePosition()
{
    checkOpen();
    ensurePositioned();
    if (!m_hasCurrent)
        return -1;
    if (m_type == RecordsetType::Table) {
        const std::vector<Cell> key = keyOf(anchorRow());
        int64_t n = 0;
        for (int level = int(key.size()) - 1; level >= 0; --level)
            for (Pred p : predsFor(level, key[size_t(level)], false))
                n += countLevel(key, level, level, p);
        return n;
    }
    return std::count_if(m_rows.begin(), m_rows.begin() + m_pos, [](const Row& r) { return !r.deleted; });
}

void Recordset::setAbsolutePosition(int64_t position)
{
    checkOpen();
    leaveEdit();
    m_pendingFirst = false;
    if (position < 0)
        invalidOperation(QStringLiteral("posición %1 fuera del recordset").arg(position));
    if (m_type == RecordsetType::Table) {
        QStringList order;
        // This must be the same order that levelStatement uses for a forward read; otherwise a
        // position taken from absolutePosition would lead to another row.
        for (int k = 0; k <= keyCount(); ++k) {
            const bool desc = k < keyCount() && m_keyDesc[size_t(k)];
            order << keyColumn(k) + (desc ? QStringLiteral(" DESC") : QString()) + nullsOrder(desc);
        }
        auto st
            = m_core->statement(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3 LIMIT 1 OFFSET ?1")
                                    .arg(m_table->selectList, m_table->qualified, order.join(QStringLiteral(", "))));
        st->bindInt(1, position);
        std::vector<Row> rows;
        if (st->step())
            rows.push_back(readRow(*st, 1));
        st->reset();
        if (rows.empty())
            invalidOperation(QStringLiteral("posición %1 fuera del recordset").arg(position));
        setCurrent(std::move(rows), 0);
        return;
    }
    int64_t live = 0;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].deleted)
            continue;
        // Counts live rows only: with the second of three rows deleted, position 1 is the third
        // row, at i = 2.
        if (live++ == position) {
            m_pos = int(i);
            setNoCurrent(false, false);
            m_hasCurrent = true;
            return;
        }
    }
    invalidOperation(QStringLiteral("posición %1 fuera del recordset").arg(position));
}

// Two forms: the rowid as decimal text, such as "42", for rows that can be read again, and "#"
// with the place in the list, such as "#5", for results without one. The second form relies on
// query rows never being taken out of m_rows, only marked deleted.
QByteArray Recordset::bookmark() const
{
    checkOpen();
    ensurePositioned();
    if (!m_hasCurrent)
        noCurrentRecord();
    if (m_type == RecordsetType::Table || !m_refreshSql.isEmpty())
        return QByteArray::number(qlonglong(m_rows[size_t(m_pos)].rowid));
    return QByteArray("#") + QByteArray::number(m_pos);
}

void Recordset::setBookmark(const QByteArray& bookmark)
{
    checkOpen();
    leaveEdit();
    m_pendingFirst = false;
    auto invalid = [&]() { throw VqError(dberr::NotValidBookmark, QStringLiteral("No es un marcador válido")); };
    if (bookmark.startsWith('#')) {
        bool ok = false;
        const int i = bookmark.mid(1).toInt(&ok);
        // A table has no fixed list, so a "#" bookmark is refused there. In a query the place must
        // exist and its row must not be deleted.
        if (!ok || m_type == RecordsetType::Table || i < 0 || i >= int(m_rows.size()) || m_rows[size_t(i)].deleted)
            invalid();
        m_pos = i;
        setNoCurrent(false, false);
        m_hasCurrent = true;
        return;
    }
    bool ok = false;
    const int64_t rowid = bookmark.toLongLong(&ok);
    if (!ok)
        invalid();
    if (m_type == RecordsetType::Table) {
        // The rowid is enough to read the row from the table. It becomes a window of one, and the
        // next move reads its neighbours from its key.
        Row r;
        r.rowid = rowid;
        if (!refreshRow(r))
            invalid();
        std::vector<Row> rows;
        rows.push_back(std::move(r));
        setCurrent(std::move(rows), 0);
        return;
    }
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].rowid == rowid && !m_rows[i].deleted) {
            m_pos = int(i);
            setNoCurrent(false, false);
            m_hasCurrent = true;
            return;
        }
    }
    invalid();
}

// The rowid of the last row added or updated here, in the form setBookmark takes, so that a caller
// can go to a row it has just added. Throws until there has been such a write.
QByteArray Recordset::lastModified() const
{
    checkOpen();
    if (!m_hasLastModified)
        noCurrentRecord();
    return QByteArray::number(qlonglong(m_lastModified));
}

// ---------------------------------------------------------------------------
// Fields.

int Recordset::fieldCount() const
{
    checkOpen();
    return int(m_columns.size());
}

QString Recordset::fieldName(int i) const
{
    checkOpen();
    if (i < 0 || i >= int(m_columns.size()))
        throw VqError(err::ItemNotFound, QStringLiteral("Elemento no encontrado en esta colección (%1)").arg(i));
    return m_columns[size_t(i)].name;
}

FieldType Recordset::fieldType(int i) const
{
    checkOpen();
    if (i < 0 || i >= int(m_columns.size()))
        throw VqError(err::ItemNotFound, QStringLiteral("Elemento no encontrado en esta colección (%1)").arg(i));
    return m_columns[size_t(i)].type;
}

// An exact match anywhere goes before one that ignores case: with columns "id" and "ID", asking
// for "ID" gives 1 and asking for "Id" gives 0. Returns -1 when there is none; the callers that
// take a name turn that into an error.
int Recordset::fieldIndex(const QString& name) const
{
    checkOpen();
    // Callers mostly write a name as the column is written: that one is
    // found without folding letters. Names of another length never match
    // (case folding keeps the length), which spares most comparisons.
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name == name)
            return int(i);
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.size() == name.size() && m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QVariant Recordset::cellValue(int col, const Cell& c) const
{
    const Column& k = m_columns[size_t(col)];
    return k.typed ? detail::fromCell(c, k.type) : detail::fromCellUntyped(c);
}

QVariant Recordset::value(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw VqError(err::ItemNotFound, QStringLiteral("Elemento no encontrado en esta colección ('%1')").arg(name));
    return value(i);
}

QVariant Recordset::value(int i) const
{
    checkOpen();
    if (i < 0 || i >= int(m_columns.size()))
        throw VqError(err::ItemNotFound, QStringLiteral("Elemento no encontrado en esta colección (%1)").arg(i));
    // During an edit or an add the buffer answers, so values set but not yet written are seen.
    if (m_editMode != EditMode::None)
        return cellValue(i, m_buffer.cells[size_t(i)]);
    ensurePositioned();
    if (!m_hasCurrent)
        noCurrentRecord();
    Row& r = m_rows[size_t(m_pos)];
    // A stale row is read again before its value is given. If it has gone, it is marked deleted,
    // so that moves over query rows skip it, and the caller gets the error.
    if (!m_refreshSql.isEmpty() && !fresh(r)) {
        if (!refreshRow(r)) {
            r.deleted = true;
            recordDeleted();
        }
    }
    return cellValue(i, r.cells[size_t(i)]);
}

void Recordset::setValue(const QString& name, const QVariant& v)
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw VqError(err::ItemNotFound, QStringLiteral("Elemento no encontrado en esta colección ('%1')").arg(name));
    setValue(i, v);
}

void Recordset::setValue(int i, const QVariant& v)
{
    checkOpen();
    if (i < 0 || i >= int(m_columns.size()))
        throw VqError(err::ItemNotFound, QStringLiteral("Elemento no encontrado en esta colección (%1)").arg(i));
    if (m_editMode == EditMode::None)
        throw VqError(
            dberr::NoEditInProgress, QStringLiteral("Actualizar o CancelarActualización sin AgregarNuevo o Editar"));
    const Column& col = m_columns[size_t(i)];
    if (col.tableField < 0)
        throw VqError(dberr::FieldNotUpdatable, QStringLiteral("No se puede actualizar el campo '%1'").arg(col.name));
    const detail::FieldInfo& f = m_table->fields[size_t(col.tableField)];
    // Such a field is the rowid itself. It may be given when adding, but not changed on an
    // existing row, because rows are found and written back by their rowid.
    if (f.rowidAlias && m_editMode == EditMode::Edit)
        throw VqError(dberr::FieldNotUpdatable, QStringLiteral("No se puede actualizar el campo '%1'").arg(col.name));
    // The value is converted to the field's type and then to the form it is stored in, so the
    // buffer holds what will be bound. The field is marked as set even if the value is the same as
    // before.
    m_buffer.cells[size_t(i)] = detail::storedCell(detail::toFieldCell(v, f.def), f.def);
    m_dirty[size_t(i)] = true;
}

// Like setValue, but a value equal to the one read by edit does not mark the field, so update
// leaves it out of the statement. A field already set goes through setValue, since the buffer no
// longer holds the stored value to compare with.
void Recordset::setChangedValue(int i, const QVariant& v)
{
    checkOpen();
    if (m_editMode != EditMode::Edit || i < 0 || i >= int(m_columns.size()) || m_dirty[size_t(i)]
        || m_columns[size_t(i)].tableField < 0) {
        setValue(i, v); // as setValue, errors included
        return;
    }
    const detail::FieldInfo& f = m_table->fields[size_t(m_columns[size_t(i)].tableField)];
    Cell c = detail::storedCell(detail::toFieldCell(v, f.def), f.def);
    const Cell& b = m_buffer.cells[size_t(i)];
    // Exactly as stored: a value of another kind is written.
    bool igual = c.kind == b.kind;
    if (igual) {
        switch (c.kind) {
        case Cell::Null:
            break;
        case Cell::Integer:
            igual = c.i == b.i;
            break;
        case Cell::Real:
            // Bits are compared rather than numbers: 0.0 and -0.0 count as different, and a NaN
            // equals one with the same bits, which == would deny.
            igual = std::memcmp(&c.d, &b.d, sizeof c.d) == 0;
            break;
        default:
            igual = c.bytes == b.bytes;
            break;
        }
    }
    if (igual)
        return;
    // Placed after the comparison, so that giving the rowid field its present value is accepted
    // and only a change raises the error.
    if (f.rowidAlias)
        throw VqError(dberr::FieldNotUpdatable, QStringLiteral("No se puede actualizar el campo '%1'").arg(m_columns[size_t(i)].name));
    m_buffer.cells[size_t(i)] = std::move(c);
    m_dirty[size_t(i)] = true;
}

// Bytes that are equal for rows with equal stored values, taken from the buffer during an edit and
// otherwise from the current row, read again if stale. Text and blobs carry their length, so that
// the cells "ab", "c" and "a", "bc" give different images. Numbers are in the machine's own byte
// order.
QByteArray Recordset::rowImage() const
{
    checkOpen();
    const Row* r = &m_buffer;
    if (m_editMode == EditMode::None) {
        ensurePositioned();
        if (!m_hasCurrent)
            noCurrentRecord();
        Row& actual = m_rows[size_t(m_pos)];
        if (!m_refreshSql.isEmpty() && !fresh(actual)) {
            if (!refreshRow(actual)) {
                actual.deleted = true;
                recordDeleted();
            }
        }
        r = &actual;
    }
    QByteArray image;
    image.reserve(qsizetype(r->cells.size()) * 9 + 256);
    for (const Cell& c : r->cells) {
        if (c.kind == Cell::Null) {
            image += char(Cell::Null);
        } else if (c.kind == Cell::Text || c.kind == Cell::Blob) {
            image += char(c.kind);
            const int64_t n = c.bytes.size();
            image.append(reinterpret_cast<const char*>(&n), sizeof n);
            image += c.bytes;
        } else {
            // A column's affinity may keep a double written as a whole
            // number as an integer, or the other way round.
            const bool entero = c.kind == Cell::Integer
                || (std::isfinite(c.d) && c.d == std::trunc(c.d) && std::fabs(c.d) < 9.0e18);
            // A whole number is written as an integer whichever way it was held: 3 and 3.0 give
            // the same nine bytes, 2.5 stays a double. The limit of 9.0e18 lies under the largest
            // int64_t, about 9.22e18, which keeps the conversion within range; infinities and NaN
            // are excluded by isfinite.
            image += char(entero ? Cell::Integer : Cell::Real);
            if (entero) {
                const int64_t n = c.kind == Cell::Integer ? c.i : int64_t(c.d);
                image.append(reinterpret_cast<const char*>(&n), sizeof n);
            } else {
                image.append(reinterpret_cast<const char*>(&c.d), sizeof c.d);
            }
        }
    }
    return image;
}

// ---------------------------------------------------------------------------
// Changes.

void Recordset::addNew()
{
    checkUpdatable();
    // The starting values are worked out once per recordset and copied for each add. tableField
    // can be used as an index unchecked because an updatable recordset has a table field behind
    // every column.
    if (!m_defaultsReady) {
        m_defaults.clear();
        for (const Column& c : m_columns)
            m_defaults.push_back(detail::newRowCell(m_table->fields[size_t(c.tableField)].def));
        m_defaultsReady = true;
    }
    m_buffer.rowid = 0;
    m_buffer.cells = m_defaults;
    m_dirty.assign(m_columns.size(), false);
    // Yes/No values are written always, so a file whose columns take no
    // default yet still gets False rather than Null.
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].tableField >= 0
            && m_table->fields[size_t(m_columns[i].tableField)].def.type == FieldType::Boolean)
            m_dirty[i] = true;
    m_editMode = EditMode::AddNew;
}

void Recordset::edit()
{
    checkUpdatable();
    ensurePositioned();
    if (!m_hasCurrent)
        noCurrentRecord();
    Row& r = m_rows[size_t(m_pos)];
    // The row is read again whatever its age, so that the edit starts from what is stored now. A
    // row that has gone ends in the error without opening an edit.
    if (!refreshRow(r)) {
        r.deleted = true;
        recordDeleted();
    }
    m_buffer = r;
    m_dirty.assign(m_columns.size(), false);
    m_editMode = EditMode::Edit;
    // Remembers which transaction the row was read in, 0 for none, and how many changes there had
    // been. update compares both to decide whether it can keep the buffer as the stored row or
    // must read it back.
    m_editTx = m_core->txDepth > 0 && m_core->conn->inTransaction() ? m_core->txSerial : 0;
    m_editChanges = m_core->totalChanges();
}

void Recordset::cancelUpdate()
{
    checkOpen();
    if (m_editMode == EditMode::None)
        throw VqError(
            dberr::NoEditInProgress, QStringLiteral("Actualizar o CancelarActualización sin AgregarNuevo o Editar"));
    leaveEdit();
}

// Key for the table's statement cache: a letter and one character per field set. Setting fields 0
// and 3 in an add gives "I", U+0100, U+0103. The characters follow the order of the columns, as
// the binding does, so a query with its columns in another order gets a statement of its own.
QString Recordset::writtenFieldsKey(char16_t statement) const
{
    QString key;
    key.reserve(qsizetype(m_columns.size()) + 1);
    key += QChar(statement);
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_dirty[i])
            key += QChar(char16_t(0x100 + m_columns[i].tableField)); // the field's position, as one character
    return key;
}

void Recordset::update()
{
    checkUpdatable();
    if (m_editMode == EditMode::None)
        throw VqError(
            dberr::NoEditInProgress, QStringLiteral("Actualizar o CancelarActualización sin AgregarNuevo o Editar"));
    const size_t n = m_columns.size();
    const int dirtyCount = int(std::count(m_dirty.begin(), m_dirty.end(), true));
    if (m_editMode == EditMode::AddNew) {
        // While the same fields are set each time, comparing the masks is enough and neither the
        // key nor the SQL is built again.
        if (!m_insertStmt || m_dirty != m_insertMask) {
            // One statement per set of fields written, kept with the table
            // for the next recordset that adds the same way.
            const QString key = writtenFieldsKey(u'I');
            auto it = m_table->statements.find(key);
            if (it != m_table->statements.end()) {
                m_insertStmt = it.value();
            } else {
                QStringList cols, marks;
                for (size_t i = 0; i < n; ++i)
                    if (m_dirty[i]) {
                        cols << q(m_table->fields[size_t(m_columns[i].tableField)].def.name);
                        marks << QStringLiteral("?");
                    }
                // An INSERT with an empty column list is not valid SQL, so an add with no field
                // set uses DEFAULT VALUES.
                const QString sql = dirtyCount == 0
                    ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_table->qualified)
                    : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(m_table->qualified, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
                m_insertStmt = m_core->statement(sql);
                m_table->statements.insert(key, m_insertStmt);
            }
            m_insertMask = m_dirty;
        }
        Statement& st = *m_insertStmt;
        int p = 1;
        for (size_t i = 0; i < n; ++i)
            if (m_dirty[i])
                st.bind(p++, m_buffer.cells[i]);
        st.step();
        st.reset();
        m_lastModified = m_core->conn->lastInsertId();
        m_hasLastModified = true;
        // Reached only once the insert has gone through: if it throws, the recordset is still in
        // AddNew mode with its buffer, and the caller can change a value and call update again or
        // cancel.
        leaveEdit();
        // The current row does not move to the new one. In a table nothing more is needed, as the
        // write has made the window stale and the next move reads again; a query has to add the
        // row to its list, in the form the database stored it.
        if (m_type != RecordsetType::Table) {
            // New rows show at the end of a dynaset.
            Row r;
            r.rowid = m_lastModified;
            if (refreshRow(r))
                m_rows.push_back(std::move(r));
        }
        return;
    }
    // On a file, a row read by edit() in this writing transaction, with
    // nothing written on this connection since, is as stored but for what
    // this update writes: no other terminal writes while the lock is held.
    // What it writes is kept as it is written (a whole number may read back
    // as the other kind of number, with the same value; a NaN reads back as
    // Null and is read again); on a server, whose
    // columns may keep a value in a form of their own, the row is read again.
    const bool known = !m_core->onServer() && m_editTx != 0 && m_editTx == m_core->txSerial
        && m_core->txDepth > 0 && m_core->conn->inTransaction() && m_core->totalChanges() == m_editChanges;
    bool written = false;
    if (dirtyCount > 0) {
        if (!m_updateStmt || m_dirty != m_updateMask) {
            // One statement per set of fields written, kept with the table
            // as the adds' are: a record form writes the same fields each
            // time.
            const QString key = writtenFieldsKey(u'U');
            auto it = m_table->statements.find(key);
            if (it != m_table->statements.end()) {
                m_updateStmt = it.value();
            } else {
                QStringList sets;
                for (size_t i = 0; i < n; ++i)
                    if (m_dirty[i])
                        sets << q(m_table->fields[size_t(m_columns[i].tableField)].def.name) + QStringLiteral(" = ?");
                m_updateStmt = m_core->statement(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                                     .arg(m_table->qualified, sets.join(QStringLiteral(", ")), m_core->rowid()));
                m_table->statements.insert(key, m_updateStmt);
            }
            m_updateMask = m_dirty;
        }
        Statement& st = *m_updateStmt;
        int p = 1;
        for (size_t i = 0; i < n; ++i)
            if (m_dirty[i])
                st.bind(p++, m_buffer.cells[i]);
        // The rowid mark comes after those of the SET list, so it is bound last.
        st.bindInt(p, m_buffer.rowid);
        st.step();
        st.reset();
        // No row changed means that the row is no longer there. written then stays false, and the
        // reading below finds it gone and marks it deleted.
        written = m_core->conn->changes() == 1;
        for (size_t i = 0; written && i < n; ++i)
            if (m_dirty[i] && m_buffer.cells[i].kind == Cell::Real && std::isnan(m_buffer.cells[i].d))
                written = false; // the file keeps Null for it: read it back
    }
    m_lastModified = m_buffer.rowid;
    m_hasLastModified = true;
    // The buffer's rowid and cells are used after this call, so leaveEdit must leave them in
    // place.
    leaveEdit();
    // The edited row stays current as stored.
    if (m_hasCurrent && m_rows[size_t(m_pos)].rowid == m_buffer.rowid) {
        Row& r = m_rows[size_t(m_pos)];
        // The buffer can stand for the stored row, which saves a read. The stamp is taken after
        // the write, as otherwise this very update would make the row stale.
        if (known && (written || dirtyCount == 0)) {
            r.cells = std::move(m_buffer.cells);
            r.deleted = false;
            r.stamp = m_core->totalChanges();
            r.at = std::chrono::steady_clock::now();
        } else if (!refreshRow(r)) {
            r.deleted = true;
        }
        // The update may have changed an index field and so the row's place in the order. The
        // window is cut down to this row, and the next move looks for neighbours from its new key.
        // The row is copied before setCurrent replaces the list that r refers to.
        if (m_type == RecordsetType::Table) {
            std::vector<Row> rows { r };
            setCurrent(std::move(rows), 0);
        }
    }
}

void Recordset::deleteRecord()
{
    checkUpdatable();
    ensurePositioned();
    if (!m_hasCurrent)
        noCurrentRecord();
    leaveEdit();
    const int64_t rowid = m_rows[size_t(m_pos)].rowid;
    auto st = m_core->statement(
        QStringLiteral("DELETE FROM %1 WHERE %2 = ?1").arg(m_table->qualified, m_core->rowid()));
    st->bindInt(1, rowid);
    st->step();
    st->reset();
    if (m_type == RecordsetType::Table) {
        // The deleted row is kept as the anchor, copied before the window is cleared. With keys
        // 10, 20 and 30, after deleting 20 moveNext arrives at 30 and movePrevious at 10.
        m_anchor = m_rows[size_t(m_pos)];
        m_anchorValid = true;
        m_rows.clear();
    } else {
        // Marked rather than removed, so that the places of the other rows, and the "#" bookmarks
        // made from them, stay valid.
        m_rows[size_t(m_pos)].deleted = true;
    }
    setNoCurrent(false, false);
}

// ---------------------------------------------------------------------------
// Dynaset and snapshot.

bool detail::columnType(Core& c, const ColumnOrigin& o, FieldType& type)
{
    // A plain column takes its type from the table's definition, anything else from its declared
    // type. When neither is known it returns false and leaves type alone; the column is then
    // untyped and its values are converted by the kind of each cell.
    if (o.isPlainColumn()) {
        auto t = c.findTable(o.table, o.schema);
        const int fp = t ? t->fieldIndex(o.column) : -1;
        if (fp < 0)
            return false;
        type = t->fields[size_t(fp)].def.type;
        return true;
    }
    if (o.declaredType.isEmpty())
        return false;
    type = detail::inferType(o.declaredType, nullptr, nullptr);
    return true;
}

void Recordset::openQuery(std::shared_ptr<Core> core, const QString& sql, detail::PooledStatement st,
    RecordsetType type, const std::vector<Cell>& params, const QStringList& attached)
{
    m_core = std::move(core);
    m_type = type;
    Core& c = *m_core;
    if (st->columnCount() == 0)
        invalidOperation(QStringLiteral("la consulta no devuelve registros"));

    // Updatable: a dynaset whose columns are all plain columns of one table
    // of this file, read row by row.
    std::shared_ptr<TableInfo> base;
    if (type == RecordsetType::Dynaset && !c.readOnly && attached.isEmpty()) {
        bool plain = true;
        ColumnOrigin first;
        // Every column must come straight from the same table of the main schema. One expression
        // or one column of another table makes the whole recordset read-only.
        for (int i = 0; i < st->columnCount() && plain; ++i) {
            const ColumnOrigin o = st->columnOrigin(i);
            if (!o.isPlainColumn() || o.schema != QLatin1String("main"))
                plain = false;
            else if (i == 0)
                first = o;
            else if (o.table != first.table)
                plain = false;
        }
        // Plain columns are not enough: a DISTINCT or a JOIN can return columns of a single table
        // and still not give one result row per table row, so the text is looked at as well.
        const SelectShape shape = plain ? shapeOf(sql) : SelectShape();
        if (shape.insertAt > 0) {
            base = c.findTable(first.table);
            if (base) {
                QString rewritten = sql;
                // Adds the rowid as the first column. With R for the rowid's name, "SELECT a.Id
                // FROM Art AS a" becomes SELECT a.R AS "__vq_rowid", a.Id FROM Art AS a. The
                // qualifier ties it to the table named in the FROM.
                rewritten.insert(shape.insertAt,
                    QStringLiteral(" %1.%2 AS \"__vq_rowid\",").arg(shape.qualifier, c.rowid()));
                try {
                    detail::PooledStatement st2 = c.pooled(rewritten);
                    // The new statement replaces the old one only if it has exactly one column
                    // more. If not, or if it cannot be prepared, the original st is still there
                    // and the query opens read-only.
                    if (st2->columnCount() == st->columnCount() + 1)
                        st = std::move(st2);
                    else
                        base.reset();
                } catch (const VqError&) {
                    base.reset();
                }
            }
        }
    }
    // Fixed before the loop and not changed if base is dropped inside it, because the statement in
    // use would still have the rowid as its first column.
    const int offset = base ? 1 : 0;
    const int n = st->columnCount() - offset;
    QStringList originCols;
    for (int i = 0; i < n; ++i) {
        Column col;
        col.name = st->columnName(i + offset);
        const ColumnOrigin o = st->columnOrigin(i + offset);
        col.typed = detail::columnType(c, o, col.type);
        const int fp = base && o.isPlainColumn() ? base->fieldIndex(o.column) : -1;
        if (fp >= 0) {
            col.tableField = fp;
            originCols << q(base->fields[size_t(fp)].def.name);
        }
        // One column that cannot be traced to a field of the table makes the recordset read-only,
        // and the loop below then clears the links already set for earlier columns.
        if (base && col.tableField < 0)
            base.reset();
        m_columns.push_back(col);
    }
    if (!base) {
        for (auto& col : m_columns)
            col.tableField = -1;
    }
    // Without a base there is also no refresh SQL, so the rows stay as read at opening. With one,
    // the refresh SQL selects the rowid and then the origin fields in the order of m_columns, the
    // layout readRow expects with firstCell 1.
    m_table = base;
    m_updatable = base != nullptr;
    if (base)
        m_refreshSql = QStringLiteral("SELECT %3, %1 FROM %2 WHERE %3 = ?1")
                           .arg(originCols.join(QStringLiteral(", ")), base->qualified, c.rowid());

    // Bound here because st may have been replaced above. The inserted column has no parameter of
    // its own, so the numbering is that of the original SQL.
    detail::bindParams(*st, params);
    while (st->step()) {
        Row r = readRow(*st, offset);
        // Without a rowid column the row gets its place in the list as its number, counted from 0.
        if (offset == 0)
            r.rowid = int64_t(m_rows.size());
        m_rows.push_back(std::move(r));
    }
    st.release();
    if (m_rows.empty()) {
        setNoCurrent(true, true);
    } else {
        m_pos = 0;
        setNoCurrent(false, false);
        m_hasCurrent = true;
    }
}

} // namespace vq::db
