#pragma once
// Table definitions as the original engine saw them: fields with their Jet
// type, size, required and zero-length flags, default value and position, and
// the indexes in the order they were created.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vq::db {

// The engine's type numbers.
enum class FieldType {
    Boolean = 1,
    Byte = 2,
    Integer = 3,
    Long = 4,
    Currency = 5,
    Single = 6,
    Double = 7,
    Date = 8,
    Binary = 9,
    Text = 10,
    LongBinary = 11,
    Memo = 12,
    Guid = 15,
};

// The engine's fixed size of a type (Text and Binary: the size given).
int defaultFieldSize(FieldType type);

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0; // Text and Binary: characters or bytes (0 -> 255); others fixed
    bool required = false;
    bool allowZeroLength = true;
    // The value a new row takes when it does not write the field. An invalid
    // QVariant or an empty text means none. A text in double quotes stands for
    // the text inside them (so "\"\"" is the empty text).
    QVariant defaultValue;
    bool autoIncrement = false; // Long filled in on insert (Jet Counter)
    int ordinal = -1; // position among the fields; -1 appends

    FieldDef() = default;
    FieldDef(QString n, FieldType t, int s = 0)
        : name(std::move(n))
        , type(t)
        , size(s)
    {
    }
};

struct IndexDef {
    QString name;
    QStringList fields;
    QList<bool> descending; // per field; missing entries mean ascending
    bool primary = false;
    bool unique = false;
    bool ignoreNulls = false; // a one-field index then holds only the rows with a value
};

struct TableDef {
    QString name;
    QList<FieldDef> fields;
    QList<IndexDef> indexes; // in creation order

    // Case-insensitive look-ups; nullptr when missing.
    const FieldDef* field(const QString& name) const;
    const IndexDef* index(const QString& name) const;
};

} // namespace vq::db
