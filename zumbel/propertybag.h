#pragma once
// The persisted settings of a control, as a form definition holds them: an
// ordered list of keys with their values. A value written with its default is
// left out when it equals that default, and reading a missing key gives the
// default back, so a definition only carries what differs.
//
// Values compare the way the classic property bag compares them: a Boolean
// counts as -1 (true) or 0 (false) against a number, so true is not equal to
// the integer 1.

#include "zumbel/zumbelexport.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>

namespace zumbel {

class ZUMBEL_EXPORT PropertyBag {
public:
    PropertyBag() = default;
    PropertyBag(std::initializer_list<std::pair<QString, QVariant>> items);

    // The stored value, or the default when the key is missing.
    QVariant read(const QString& key, const QVariant& defaultValue = {}) const;
    // Stores the value under the key, unless it equals the default; a value
    // equal to its default also removes a value stored earlier.
    void write(const QString& key, const QVariant& value, const QVariant& defaultValue = {});

    bool contains(const QString& key) const;
    // Stores the value whatever it is (a definition built by hand).
    void set(const QString& key, const QVariant& value);
    void remove(const QString& key);
    QStringList keys() const;
    int size() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }
    void clear() { m_items.clear(); }

    // Equality of two values as the bag judges a value against its default.
    static bool sameValue(const QVariant& a, const QVariant& b);

private:
    qsizetype indexOf(const QString& key) const;
    QList<std::pair<QString, QVariant>> m_items;
};

} // namespace zumbel
