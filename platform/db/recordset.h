#pragma once
// Recordsets: the rows of a table walked in the order of one of its indexes
// (table type, with Seek), the rows an SQL text selected (dynaset, updatable
// when it reads one table) or a read-only copy of them (snapshot).
//
// As in the original engine: an empty recordset is at BOF and EOF; moving
// past the last row gives EOF and no current record; AddNew/Edit fill a copy
// buffer that Update stores; after Update of an AddNew the current record is
// the one that was current before, and lastModified() is the new row.

#include "platform/db/engine.h"
#include "platform/db/schema.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <chrono>
#include <memory>
#include <vector>

namespace vq::db {

namespace detail {
    struct Core;
    struct TableInfo;
    class PooledStatement;
}

enum class RecordsetType { Table = 1, Dynaset = 2, Snapshot = 4 };
enum class EditMode { None, Edit, AddNew };

class Recordset {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    RecordsetType type() const { return m_type; }
    bool updatable() const { return m_updatable; }
    void close();
    bool isOpen() const;

    // Moves. moveNext at EOF and movePrevious at BOF: VqError(err::NoCurrentRecord).
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    bool bof() const;
    bool eof() const;
    int64_t recordCount();
    // 0-based position of the current record; -1 without one.
    int64_t absolutePosition();
    void setAbsolutePosition(int64_t position);
    QByteArray bookmark() const;
    void setBookmark(const QByteArray& bookmark);
    QByteArray lastModified() const;

    // Table type only: the current index (default: the table's first index in
    // creation order; without indexes, the order rows were added in).
    void setIndex(const QString& name);
    QString index() const;
    // op: "=", ">=", ">", "<=", "<"; keys for the first fields of the index.
    void seek(const QString& op, const QVariantList& keys);
    template <typename... K> void seek(const QString& op, const K&... keys)
    {
        seek(op, QVariantList { QVariant::fromValue(keys)... });
    }
    bool noMatch() const { return m_noMatch; }

    void addNew();
    void edit();
    void update();
    void cancelUpdate();
    void deleteRecord();
    EditMode editMode() const { return m_editMode; }

    int fieldCount() const;
    QString fieldName(int i) const;
    FieldType fieldType(int i) const;
    int fieldIndex(const QString& name) const; // -1 when missing
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    // Null gives an invalid QVariant; Currency fields vq::Currency, Date
    // fields QDateTime, Yes/No fields bool. Unknown name: VqError(err::ItemNotFound).
    QVariant value(const QString& name) const;
    QVariant value(int i) const;
    void setValue(const QString& name, const QVariant& v);
    void setValue(int i, const QVariant& v);
    // The same in an edit, except that a field given exactly the value it
    // holds stays out of the update: for a caller that writes back every
    // field of a row it has read and checked under the write lock, where
    // writing an unchanged field again changes nothing but costs the file
    // its indexes' and checks' work.
    void setChangedValue(int i, const QVariant& v);

    // The current record's values as stored (the copy buffer's during an
    // edit or an add), as an image: two images are equal only when the rows
    // hold the same values, a whole number the same whether it is stored as
    // one or as a double (as value() gives them). For telling whether a row
    // changed since it was shown, without converting each value.
    QByteArray rowImage() const;

private:
    friend class Database;
    struct Column {
        QString name;
        FieldType type = FieldType::Text;
        int tableField = -1; // field of the underlying table, -1 for expressions
        bool typed = false; // type known (false: follow the stored value)
    };
    struct Row {
        int64_t rowid = 0;
        std::vector<Cell> cells;
        bool deleted = false;
        int64_t stamp = 0; // changes counter of the connection when read
        std::chrono::steady_clock::time_point at;
    };
    enum class Pred { None, Gt, Lt, IsNull, NotNull };

    Recordset() = default;
    void checkOpen() const;
    void checkUpdatable() const;
    void ensurePositioned() const;
    void leaveEdit() { m_editMode = EditMode::None; }
    bool fresh(const Row& r) const;
    Row readRow(Statement& st, int firstCell) const;
    bool refreshRow(Row& row) const; // false: the row is gone
    void setCurrent(std::vector<Row> rows, int pos);
    void setNoCurrent(bool bof, bool eof);

    // Table type.
    void openTable(std::shared_ptr<detail::Core> core, std::shared_ptr<detail::TableInfo> table);
    void setKey(int index);
    int keyCount() const { return int(m_keyFields.size()); }
    std::vector<Cell> keyOf(const Row& r) const; // the index fields, then the rowid
    const Row& anchorRow() const { return m_hasCurrent ? m_rows[size_t(m_pos)] : m_anchor; }
    QString keyColumn(int k) const;
    QString nullsOrder(bool desc) const;
    // nulls: on a server, the equal key fields whose value is Null (bit j
    // for field j), written as IS NULL so that the index serves the others.
    std::shared_ptr<Statement> levelStatement(
        int eqCount, int predField, Pred pred, bool reverse, bool count, uint32_t nulls = 0) const;
    uint32_t nullKeys(const std::vector<Cell>& key, int eqCount) const;
    void runLevel(std::vector<Row>& out, const std::vector<Cell>& key, int eqCount, int predField, Pred pred,
        bool reverse, int limit) const;
    int64_t countLevel(const std::vector<Cell>& key, int eqCount, int predField, Pred pred) const;
    std::vector<Pred> predsFor(int level, const Cell& v, bool forward) const;
    std::vector<Row> walk(const std::vector<Cell>& key, bool forward, bool includeEqual, int limit) const;

    // Dynaset and snapshot.
    // st: the statement of sql, its parameters not bound yet.
    void openQuery(std::shared_ptr<detail::Core> core, const QString& sql, detail::PooledStatement st,
        RecordsetType type, const std::vector<Cell>& params, const QStringList& attached);
    int nextLive(int from, int step) const;

    QVariant cellValue(int col, const Cell& c) const;
    // The key under which the table keeps the statement (I: insert, U:
    // update) that writes the fields marked dirty.
    QString writtenFieldsKey(char16_t statement) const;

    std::shared_ptr<detail::Core> m_core;
    std::shared_ptr<detail::TableInfo> m_table; // table type, or the table an updatable dynaset reads
    RecordsetType m_type = RecordsetType::Snapshot;
    bool m_updatable = false;
    bool m_closed = false;
    std::vector<Column> m_columns;
    QString m_refreshSql; // reads one row again by its rowid

    // Table type: current index (-1: rowid order) and the fields of its key.
    int m_index = -1;
    std::vector<int> m_keyFields;
    std::vector<bool> m_keyDesc;
    mutable std::vector<std::pair<uint64_t, std::shared_ptr<Statement>>> m_levels; // statements of the current index
    mutable bool m_pendingFirst = false; // opened: the first row is read when needed

    // Rows: the window of a table recordset, or all rows of a query.
    mutable std::vector<Row> m_rows;
    mutable int m_pos = -1;
    mutable bool m_hasCurrent = false;
    mutable bool m_bof = false;
    mutable bool m_eof = false;
    mutable Row m_anchor; // the row just deleted, table type
    mutable bool m_anchorValid = false;
    bool m_noMatch = false;

    // Copy buffer.
    EditMode m_editMode = EditMode::None;
    Row m_buffer;
    std::vector<bool> m_dirty;
    std::vector<Cell> m_defaults;
    bool m_defaultsReady = false;
    int64_t m_lastModified = 0;
    bool m_hasLastModified = false;
    std::vector<bool> m_insertMask;
    std::shared_ptr<Statement> m_insertStmt;
    std::vector<bool> m_updateMask;
    std::shared_ptr<Statement> m_updateStmt;
    // The edit's row as read under a write lock: the transaction it was
    // read in (0: none) and the connection's changes counter then.
    uint64_t m_editTx = 0;
    int64_t m_editChanges = 0;
};

} // namespace vq::db
