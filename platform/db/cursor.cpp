/*
 * Runs a query one row at a time and turns the stored cells of the current row into values.
 * Opening steps onto the first row, so a cursor starts either on a row or at EOF, and moveNext()
 * discards one row for the next. The reads check the cursor and the column, then pick between a
 * quick path for cells stored in the column's own kind and the general conversion in value(i).
 * Reads that take a CellView work on cells fetched earlier by views(), which must belong to the
 * row the cursor is still on.
 */
#include "platform/db/cursor.h"

#include "platform/db/dberrors.h"
#include "platform/db/dbinternal.h"
#include "platform/currency.h"
#include "platform/error.h"
#include "platform/oledate.h"

#include <QVarLengthArray>
#include <algorithm>

namespace vq::db {

Cursor::~Cursor() { close(); }

inline Statement& Cursor::stmt() const { return **m_stmt; }

// The statement is tested first because m_core is set and cleared along with it, so a closed
// cursor never dereferences a null core. The core itself may outlive the closing of its database,
// hence the second test.
inline bool Cursor::readable() const { return m_stmt && m_core->open; }

// Takes over the statement with its parameters already bound. If this throws, the members already
// moved in are released by the destructor.
void Cursor::open(std::shared_ptr<detail::Core> core, detail::PooledStatement st, std::shared_ptr<void> scope)
{
    m_core = std::move(core);
    m_stmt = std::make_unique<detail::PooledStatement>(std::move(st));
    m_scope = std::move(scope);
    Statement& s = stmt();
    // Checked before the first step, so a statement that returns no columns is refused without
    // being run.
    if (s.columnCount() == 0)
        throw VqError(dberr::InvalidOperation, QStringLiteral("Operación no válida: la consulta no devuelve registros"));
    // The columns are read after the first step: a statement prepared before
    // a change of definitions is prepared again there, and may then have
    // other columns.
    m_eof = !s.step();
    const int n = s.columnCount();
    // The same text reads the same columns while the definitions stay.
    const std::shared_ptr<detail::StatementPool> pool = m_stmt->pool();
    // A statement may have no pool, and then its columns are worked out each time. Otherwise the
    // cached list is taken only if it was built under the current tablesGeneration and has as many
    // columns as this result.
    if (pool && pool->columnsGeneration == m_core->tablesGeneration && int(pool->columns.size()) == n) {
        m_columns = pool->columns;
        return;
    }
    m_columns.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        Column col;
        col.name = s.columnName(i);
        col.typed = detail::columnType(*m_core, s.columnOrigin(i), col.type);
        const bool real = !col.typed || col.type == FieldType::Single || col.type == FieldType::Double;
        const bool whole
            = col.typed && (col.type == FieldType::Long || col.type == FieldType::Integer || col.type == FieldType::Byte);
        // One bit per Cell::Kind that numberOf() may return unconverted. A Long field accepts Null
        // and Integer; a Double field or an untyped column accepts Null, Integer and Real;
        // Currency, Boolean and Date accept Null alone, so their numbers go through conversion.
        col.plainNumbers = uint8_t((1u << Cell::Null) | (real ? 1u << Cell::Real : 0u)
            | (real || whole ? 1u << Cell::Integer : 0u));
        m_columns.push_back(col);
    }
    // Left for the next cursor on the same text, stamped with the generation that makes it stale
    // once the definitions change.
    if (pool) {
        pool->columns = m_columns;
        pool->columnsGeneration = m_core->tablesGeneration;
    }
}

void Cursor::close()
{
    m_stmt.reset(); // before the files it reads are detached
    m_scope.reset();
    // Last, because the scope being released just above may detach files through a plain reference
    // to this core, and the cursor may be its last owner.
    m_core.reset();
    m_eof = true;
}

bool Cursor::isOpen() const { return m_stmt && m_core && m_core->open; }

void Cursor::checkOpen() const
{
    if (!m_stmt)
        throw VqError(err::ObjectClosed, QStringLiteral("El objeto no es válido o ya no está definido (cursor cerrado)"));
    if (!m_core->open)
        throw VqError(
            err::ObjectClosed, QStringLiteral("El objeto no es válido o ya no está definido (base de datos cerrada)"));
}

bool Cursor::eof() const
{
    // A closed cursor throws here instead of reporting EOF, so a loop over it fails loudly and
    // does not look like an empty result.
    if (!readable())
        checkOpen();
    return m_eof;
}

void Cursor::moveNext()
{
    if (!readable())
        checkOpen();
    if (m_eof)
        throw VqError(err::NoCurrentRecord, QStringLiteral("No hay un registro activo"));
    m_eof = !stmt().step();
}

int Cursor::fieldCount() const
{
    checkOpen();
    return int(m_columns.size());
}

void Cursor::checkField(int i) const
{
    checkOpen();
    if (i < 0 || i >= int(m_columns.size()))
        throw VqError(err::ItemNotFound, QStringLiteral("Elemento no encontrado en esta colección (%1)").arg(i));
}

QString Cursor::fieldName(int i) const
{
    checkField(i);
    return m_columns[size_t(i)].name;
}

// When several columns share a name, the first one wins.
int Cursor::fieldIndex(const QString& name) const
{
    checkOpen();
    // Names alike without regard to case have as many characters.
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.size() == name.size() && m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QVariant Cursor::value(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw VqError(err::ItemNotFound, QStringLiteral("Elemento no encontrado en esta colección ('%1')").arg(name));
    return value(i);
}

// The quick test covers the usual case in one go. When it fails, the slower checks decide which
// error is reported: closed cursor first, then unknown column, then no current row.
void Cursor::checkRow(int i) const
{
    if (readable() && !m_eof && i >= 0 && i < int(m_columns.size()))
        return;
    checkField(i);
    if (m_eof)
        throw VqError(err::NoCurrentRecord, QStringLiteral("No hay un registro activo"));
}

QVariant Cursor::value(int i) const
{
    checkRow(i);
    const Column& k = m_columns[size_t(i)];
    const Cell c = stmt().column(i);
    return k.typed ? detail::fromCell(c, k.type) : detail::fromCellUntyped(c);
}

inline double Cursor::numberOf(const CellView& v, int i) const
{
    if ((m_columns[size_t(i)].plainNumbers >> v.kind) & 1u) {
        switch (v.kind) {
        case Cell::Integer:
            return double(v.i);
        case Cell::Real:
            return v.d;
        default:
            return 0.0; // Null
        }
    }
    // Money and yes/no fields of a number as value(i) reads them, without
    // the value in between.
    const Column& k = m_columns[size_t(i)];
    if (k.typed && (v.kind == Cell::Integer || v.kind == Cell::Real)) {
        const double d = v.kind == Cell::Integer ? double(v.i) : v.d;
        if (k.type == FieldType::Currency)
            return detail::currencyOfNumber(v.kind == Cell::Integer, v.i, d).toDouble();
        // Any stored number other than zero counts as yes, so a stored -1 gives 1.0.
        if (k.type == FieldType::Boolean)
            return d != 0.0 ? 1.0 : 0.0;
    }
    // This reads column i of the current row again and ignores v, so v must come from the row the
    // cursor is on.
    const QVariant x = value(i);
    if (x.metaType() == QMetaType::fromType<Currency>())
        return x.value<Currency>().toDouble();
    return x.toDouble();
}

double Cursor::number(int i) const
{
    checkRow(i);
    CellView v;
    stmt().columnViews(i, 1, &v);
    return numberOf(v, i);
}

QVariant Cursor::value(int i, const CellView& view) const
{
    checkRow(i);
    const Column& k = m_columns[size_t(i)];
    // A text of a text field (or of a column of no field) straight from its
    // bytes; anything else as value(i) turns the stored value.
    if (view.kind == Cell::Text
        && (!k.typed || k.type == FieldType::Text || k.type == FieldType::Memo || k.type == FieldType::Guid))
        return QVariant(QString::fromUtf8(view.data, view.size));
    // The bytes are copied into an owned cell, so the result does not depend on how long the view
    // stays valid.
    Cell c;
    c.kind = view.kind;
    switch (view.kind) {
    case Cell::Integer:
        c.i = view.i;
        break;
    case Cell::Real:
        c.d = view.d;
        break;
    case Cell::Text:
    case Cell::Blob:
        c.bytes = QByteArray(view.data, view.size);
        break;
    default:
        break;
    }
    return k.typed ? detail::fromCell(c, k.type) : detail::fromCellUntyped(c);
}

// With count zero or less nothing is checked or written, not even on a closed cursor.
void Cursor::numbers(int first, int count, double* out) const
{
    if (count <= 0)
        return;
    checkRow(first);
    // The first and last columns being in range puts those between in range too.
    checkField(first + count - 1);
    // Each column read once, a few at a time; a number of its own kind
    // straight away, anything else as number() reads it.
    constexpr int kTanda = 8;
    Cell::Kind kinds[kTanda];
    for (int k = 0; k < count; k += kTanda) {
        // The last batch is whatever remains: 10 columns are read as 8 and then 2.
        const int n = std::min(kTanda, count - k);
        stmt().columnNumbers(first + k, n, kinds, out + k);
        for (int j = 0; j < n; ++j) {
            const int i = first + k + j;
            if ((m_columns[size_t(i)].plainNumbers >> kinds[j]) & 1u)
                continue; // 0 for Null, the number as it is stored

            CellView v;
            stmt().columnViews(i, 1, &v);
            out[k + j] = numberOf(v, i);
        }
    }
}

void Cursor::numbers(int first, int count, double* out, QByteArrayView& bytes) const
{
    constexpr int kTanda = 16;
    // The column after the numbers must exist as well, hence first + count strictly below the
    // column count. With first 0 and count 3, columns 0 to 2 go to out and column 3 to bytes.
    if (first < 0 || count < 0 || count >= kTanda || first + count >= int(m_columns.size()) || !readable() || m_eof) {
        // The failures of the reads one by one, or a long run read as they read it.
        numbers(first, count, out);
        bytes = this->bytes(first + count);
        return;
    }
    // Each column read once; a number of its column's own kind as it is
    // stored, anything else as number() reads it.
    const Statement& st = stmt();
    Cell::Kind kinds[kTanda];
    st.columnNumbers(first, count, kinds, out);
    for (int k = 0; k < count; ++k) {
        if ((m_columns[size_t(first + k)].plainNumbers >> kinds[k]) & 1u)
            continue;
        CellView v;
        st.columnViews(first + k, 1, &v);
        out[k] = numberOf(v, first + k);
    }
    bytes = st.columnBytes(first + count);
}

QByteArrayView Cursor::bytes(int i) const
{
    checkRow(i);
    return stmt().columnBytes(i);
}

QString Cursor::text(int i) const
{
    checkRow(i);
    const Column& k = m_columns[size_t(i)];
    const Cell::Kind kind = stmt().columnKind(i);
    if (kind == Cell::Null)
        return QString(); // as value(i), a Null, gives it
    if (kind == Cell::Text
        && (!k.typed || k.type == FieldType::Text || k.type == FieldType::Memo || k.type == FieldType::Guid))
        return stmt().columnText(i);
    return value(i).toString();
}

bool Cursor::isNull(int i) const
{
    checkRow(i);
    return stmt().columnKind(i) == Cell::Null;
}

// On false, v is left untouched, so the caller must test the result before using it.
bool Cursor::wholeNumber(int i, qint64& v) const
{
    checkRow(i);
    const Column& k = m_columns[size_t(i)];
    if (!k.typed || (k.type != FieldType::Long && k.type != FieldType::Integer && k.type != FieldType::Byte))
        return false;
    CellView c;
    stmt().columnViews(i, 1, &c);
    if (c.kind != Cell::Integer)
        return false;
    v = c.i;
    return true;
}

bool Cursor::dateParts(int i, QDate& day, QTime& time) const
{
    checkRow(i);
    const Column& k = m_columns[size_t(i)];
    if (!k.typed || k.type != FieldType::Date)
        return false;
    CellView c;
    stmt().columnViews(i, 1, &c);
    if (c.kind != Cell::Real && c.kind != Cell::Integer)
        return false;
    splitOleDate(c.d, day, time);
    return true;
}

void Cursor::appendRowImage(QByteArray& image) const { appendRowImage(image, int(m_columns.size())); }

void Cursor::appendRowImage(QByteArray& image, int columns) const
{
    checkOpen();
    if (m_eof)
        throw VqError(err::NoCurrentRecord, QStringLiteral("No hay un registro activo"));
    // A count above the number of columns means all of them, and a negative one means none.
    const int n = std::clamp(columns, 0, int(m_columns.size()));
    QVarLengthArray<CellView, 32> valores(n);
    stmt().columnViews(0, n, valores.data());
    appendRowImage(image, valores.constData(), n);
}

// Each value is its kind byte followed by its raw content, with an 8-byte length before texts and
// blobs: "abc" takes 1 + 8 + 3 = 12 bytes. The length keeps "ab","c" apart from "a","bc", and the
// kind keeps Integer 1 apart from Real 1.0. Numbers are in the machine's own byte order, so images
// are for comparing, not for exchange between machines.
void Cursor::appendRowImage(QByteArray& image, const CellView* values, int count)
{
    // The row is put together first and added to the image at once: many
    // small appends to the image cost more than its values.
    QVarLengthArray<char, 1024> row;
    auto añade = [&row](const void* p, qsizetype size) { row.append(static_cast<const char*>(p), size); };
    for (int i = 0; i < count; ++i) {
        const CellView& v = values[i];
        row.append(char(v.kind));
        switch (v.kind) {
        case Cell::Null:
            break;
        case Cell::Integer:
            añade(&v.i, sizeof v.i);
            break;
        case Cell::Real:
            añade(&v.d, sizeof v.d);
            break;
        default: {
            const int64_t size = v.size;
            añade(&size, sizeof size);
            // An empty text still writes its kind and a zero length, so it differs from Null,
            // which writes the kind alone.
            if (size > 0)
                añade(v.data, v.size);
            break;
        }
        }
    }
    image.append(row.constData(), row.size());
}

void Cursor::views(int first, int count, CellView* out) const
{
    if (count <= 0)
        return;
    // Checks the cursor and the row as well as the first column; the next line needs only the
    // range of the last one.
    checkRow(first);
    checkField(first + count - 1);
    stmt().columnViews(first, count, out);
}

QString Cursor::text(int i, const CellView& v) const
{
    // The row was read by views(): only the column is checked.
    if (i < 0 || i >= int(m_columns.size()))
        checkField(i);
    if (v.kind == Cell::Null)
        return QString(); // as value(i), a Null, gives it
    const Column& k = m_columns[size_t(i)];
    if (v.kind == Cell::Text
        && (!k.typed || k.type == FieldType::Text || k.type == FieldType::Memo || k.type == FieldType::Guid))
        return QString::fromUtf8(v.data, v.size);
    // Anything not stored as text is read again from the current row, which does check that the
    // cursor is open and not at EOF.
    return value(i).toString();
}

double Cursor::number(int i, const CellView& v) const
{
    if (i < 0 || i >= int(m_columns.size()))
        checkField(i);
    return numberOf(v, i);
}

bool Cursor::wholeNumber(int i, const CellView& v, qint64& out) const
{
    if (i < 0 || i >= int(m_columns.size()))
        checkField(i);
    const Column& k = m_columns[size_t(i)];
    if (!k.typed || (k.type != FieldType::Long && k.type != FieldType::Integer && k.type != FieldType::Byte))
        return false;
    if (v.kind != Cell::Integer)
        return false;
    out = v.i;
    return true;
}

} // namespace vq::db
