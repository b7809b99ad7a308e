/*
 * Keeps a list of key and value pairs in the order the keys were first stored, and looks keys up
 * by a linear search. Storing goes through set, so a key appears once. The saving path is write,
 * which asks sameValue whether the value differs from its default and then either stores or
 * removes the key.
 */
#include "zumbel/propertybag.h"

#include <QFont>
#include <QImage>
#include <QPixmap>

namespace zumbel {

namespace {

    // Bool belongs here, so sameValue compares it by amount with the integer and floating types
    // instead of by type.
    bool isNumber(const QVariant& v)
    {
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Char:
        case QMetaType::Double:
        case QMetaType::Float:
            return true;
        default:
            return false;
        }
    }

    double numberOf(const QVariant& v)
    {
        if (v.typeId() == QMetaType::Bool)
            return v.toBool() ? -1.0 : 0.0;
        return v.toDouble();
    }

    // A picture that holds nothing counts as no picture at all.
    bool isNoPicture(const QVariant& v)
    {
        if (!v.isValid() || v.isNull())
            return true;
        // A QVariant holding a null pixmap or image is not null itself, so the picture inside has
        // to be asked.
        if (v.typeId() == QMetaType::QPixmap)
            return v.value<QPixmap>().isNull();
        if (v.typeId() == QMetaType::QImage)
            return v.value<QImage>().isNull();
        return false;
    }

} // namespace

PropertyBag::PropertyBag(std::initializer_list<std::pair<QString, QVariant>> items)
{
    // Going through set means a key listed twice keeps its first position and takes its last
    // value.
    for (const auto& item : items)
        set(item.first, item.second);
}

qsizetype PropertyBag::indexOf(const QString& key) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items[i].first == key)
            return i;
    }
    return -1;
}

QVariant PropertyBag::read(const QString& key, const QVariant& defaultValue) const
{
    const qsizetype i = indexOf(key);
    return i < 0 ? defaultValue : m_items[i].second;
}

void PropertyBag::write(const QString& key, const QVariant& value, const QVariant& defaultValue)
{
    if (sameValue(value, defaultValue)) {
        // Without the removal, a value written earlier would survive and be read back instead of
        // the default.
        remove(key);
        return;
    }
    set(key, value);
}

bool PropertyBag::contains(const QString& key) const { return indexOf(key) >= 0; }

void PropertyBag::set(const QString& key, const QVariant& value)
{
    const qsizetype i = indexOf(key);
    if (i < 0)
        m_items.append({ key, value });
    else
        m_items[i].second = value;
}

void PropertyBag::remove(const QString& key)
{
    const qsizetype i = indexOf(key);
    if (i >= 0)
        m_items.removeAt(i);
}

QStringList PropertyBag::keys() const
{
    QStringList result;
    for (const auto& item : m_items)
        result.append(item.first);
    return result;
}

bool PropertyBag::sameValue(const QVariant& a, const QVariant& b)
{
    // This also settles two empty variants, so at most one side is empty in the next test.
    if (isNoPicture(a) && isNoPicture(b))
        return true;
    // An empty value counts as 0 against a number and as "" against a text.
    if (!a.isValid() || !b.isValid()) {
        const QVariant& other = a.isValid() ? a : b;
        if (isNumber(other))
            return numberOf(other) == 0.0;
        if (other.typeId() == QMetaType::QString)
            return other.toString().isEmpty();
        return false;
    }
    if (isNumber(a) && isNumber(b))
        return numberOf(a) == numberOf(b);
    // A number never equals a text: 5 and "5" differ.
    if (isNumber(a) != isNumber(b))
        return false;
    if (a.typeId() != b.typeId())
        return false;
    switch (a.typeId()) {
    case QMetaType::QByteArray:
        return a.toByteArray() == b.toByteArray();
    case QMetaType::QString:
        return a.toString() == b.toString();
    case QMetaType::QFont:
        return a.value<QFont>() == b.value<QFont>();
    case QMetaType::QPixmap:
        // Pixmaps are compared by cache key, not by pixels: copies sharing their data are equal,
        // while the same picture loaded twice is not.
        return a.value<QPixmap>().cacheKey() == b.value<QPixmap>().cacheKey();
    case QMetaType::QImage:
        return a.value<QImage>() == b.value<QImage>();
    default:
        return a == b;
    }
}

} // namespace zumbel
