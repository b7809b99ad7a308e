#pragma once
// A forward-only, read-only walk over the rows an SQL text selects: each row
// is read from the file when the cursor moves onto it and none is kept, so a
// long scan costs no more memory than one row. For totals and listings that
// read every row once; a recordset is the choice for moving back, seeking,
// counting or changing rows.
//
// As a snapshot: an empty cursor is at EOF; values are typed by the fields
// they come from (Null an invalid QVariant, Currency fields vq::Currency,
// Date fields QDateTime, Yes/No fields bool). Other statements of the same
// database may run while a cursor is open.

#include "platform/db/engine.h"
#include "platform/db/schema.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>
#include <memory>
#include <vector>

namespace vq::db {

namespace detail {
    struct Core;
    class PooledStatement;
    // A result column as a cursor reads it.
    struct ResultColumn {
        QString name;
        FieldType type = FieldType::Text;
        bool typed = false; // type known (false: follow the stored value)
        // The stored kinds (a bit for each Cell::Kind) that number() takes
        // as they are: Null (0), and the numbers of the column's own kind.
        uint8_t plainNumbers = 0;
    };
}

class Cursor {
public:
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    void close();
    bool isOpen() const;

    bool eof() const;
    // At EOF: VqError(err::NoCurrentRecord).
    void moveNext();

    int fieldCount() const;
    QString fieldName(int i) const;
    int fieldIndex(const QString& name) const; // -1 when missing
    // Unknown field: VqError(err::ItemNotFound); at EOF: VqError(err::NoCurrentRecord).
    QVariant value(const QString& name) const;
    QVariant value(int i) const;
    // Lighter reads for long scans, without a QVariant in between. number: a
    // number as stored (a Currency field's value, a whole-number field's
    // whole value), Null 0, anything else as value(i).toDouble(); text: as
    // value(i).toString().
    double number(int i) const;
    QString text(int i) const;
    // number() of count columns from first on, into out[0..count-1].
    void numbers(int first, int count, double* out) const;
    // The same, and bytes() of the column after them: a scan's figures and
    // the code that follows them, read in one go.
    void numbers(int first, int count, double* out, QByteArrayView& bytes) const;
    // value(i) of column i, v being its value as views() below read it.
    QVariant value(int i, const CellView& view) const;
    // The bytes of a text (UTF-8) or binary value as stored, valid until the
    // cursor moves on; empty for other kinds. For telling at a glance which
    // texts are worth reading.
    QByteArrayView bytes(int i) const;
    // For scans that write the values themselves: isNull, the value is Null;
    // wholeNumber, a whole-number field's value when it is stored as one
    // (false otherwise, value(i) then says what it is); dateParts, a Date
    // field's day and time as value(i) holds them, without the local-time
    // conversion of a QDateTime (false for Null or a value stored otherwise).
    bool isNull(int i) const;
    bool wholeNumber(int i, qint64& v) const;
    bool dateParts(int i, QDate& day, QTime& time) const;
    // The current row's values exactly as stored (the kind and content of
    // each column) appended to image: two rows give the same image only when
    // they hold the same values. For telling whether rows changed since they
    // were read, without converting each value.
    void appendRowImage(QByteArray& image) const;
    // The same of the first columns alone (a query that adds columns of
    // another table after a table's own).
    void appendRowImage(QByteArray& image, int columns) const;

    // For scans that read most columns of every row: the values of count
    // columns from first on, each read once, into out[0..count-1] (valid
    // until the cursor moves on); text, number and appendRowImage below then
    // take them as the reads above would, without reading the columns again.
    void views(int first, int count, CellView* out) const;
    // text(i), number(i) and wholeNumber(i) of column i, v being its value
    // as views() read it.
    QString text(int i, const CellView& v) const;
    double number(int i, const CellView& v) const;
    bool wholeNumber(int i, const CellView& v, qint64& out) const;
    // The image appendRowImage makes of the first count columns, from their
    // values as views() read them.
    static void appendRowImage(QByteArray& image, const CellView* values, int count);

private:
    friend class Database;
    using Column = detail::ResultColumn;
    Cursor() = default;
    void open(std::shared_ptr<detail::Core> core, detail::PooledStatement st, std::shared_ptr<void> scope);
    // Whether the cursor can be read, checked in place on the calls made for
    // every row; checkOpen() throws when it cannot.
    bool readable() const;
    void checkOpen() const;
    void checkField(int i) const;
    void checkRow(int i) const;
    Statement& stmt() const;
    double numberOf(const CellView& v, int i) const; // number() of column i holding v

    std::shared_ptr<detail::Core> m_core;
    std::unique_ptr<detail::PooledStatement> m_stmt; // back to the database's pool on close
    std::shared_ptr<void> m_scope; // keeps the files the text names attached
    std::vector<Column> m_columns;
    bool m_eof = true;
};

} // namespace vq::db
