#pragma once
// The stored properties of one control on a form: an ordered list of names and
// values, as a form's definition holds them. A control reads each key with the
// default that a missing key gives, and writes each key with a default; a value
// equal to its default is left out, so a definition holds only what differs.
// Extender values that the form itself keeps for the control (its "Name", and
// "Left", "Top", "Width", "Height" in twips, see platform/twips.h) live in
// the same bag.

#include <QList>
#include <QPair>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <initializer_list>

namespace vq::controls {

class PropertyBag {
public:
    PropertyBag() = default;
    PropertyBag(std::initializer_list<QPair<QString, QVariant>> items);

    bool contains(const QString& name) const;
    // The stored value; an invalid QVariant when the key is missing.
    QVariant value(const QString& name) const;
    // Replaces a stored value in place, or appends a new key at the end.
    void set(const QString& name, const QVariant& value);
    void remove(const QString& name);
    // Keys in the order they were written.
    QStringList names() const;
    int size() const { return static_cast<int>(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }

    // The stored value, or the default when the key is missing.
    QVariant readProperty(const QString& name, const QVariant& defaultValue = {}) const;
    // Stores the value, or leaves the key out when the value equals the default.
    void writeProperty(const QString& name, const QVariant& value, const QVariant& defaultValue = {});

    // Typed reads. A stored value that is not of the kind asked for throws
    // VqError (type mismatch); a number out of the 16-bit range throws VqError
    // (overflow).
    // Yes/No: a missing key without default reads as false; numbers read as
    // "not zero"; texts "True"/"False" and numbers in text are understood.
    bool readBool(const QString& name, const QVariant& defaultValue = {}) const;
    int16_t readInt16(const QString& name, int16_t defaultValue) const;
    int32_t readInt32(const QString& name, int32_t defaultValue) const;
    // An OLE colour (0x00BBGGRR, or a system colour with the high bit set); the
    // value may be stored signed, as the company file's Long columns hold it.
    uint32_t readColor(const QString& name, uint32_t defaultValue) const;
    QString readText(const QString& name, const QString& defaultValue = {}) const;
    // A picture stored as a QPixmap, a QImage or a file name (relative names
    // are looked up in the program folder). Missing key or unreadable file:
    // a null pixmap, which means no picture.
    QPixmap readPicture(const QString& name) const;

    // Writes for the typed values, with the same rule about defaults.
    void writeColor(const QString& name, uint32_t value, uint32_t defaultValue);
    // A null pixmap is no picture and is left out.
    void writePicture(const QString& name, const QPixmap& picture);

    friend bool operator==(const PropertyBag& a, const PropertyBag& b) { return a.m_items == b.m_items; }

private:
    int indexOf(const QString& name) const;
    QList<QPair<QString, QVariant>> m_items;
};

} // namespace vq::controls
