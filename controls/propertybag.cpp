/*
 * Finds, stores and converts the values of a control's definition. Lookups by name go through
 * indexOf and additions through set, which together keep each name once, ignoring case. The
 * numeric reads take a stored value or its default from readProperty, turn it into a qint64 with
 * toWhole, and check the range before narrowing. A stored value that is invalid or null still
 * counts as present, so the typed reads give zero, false or empty text for it, not the caller's
 * default.
 */
#include "controls/propertybag.h"

#include "platform/error.h"
#include "platform/paths.h"

#include <QDir>
#include <QImage>
#include <cmath>
#include <limits>

namespace vq::controls {

namespace {

    [[noreturn]] void typeMismatch() { throw VqError(err::TypeMismatch, QStringLiteral("No coinciden los tipos")); }
    [[noreturn]] void overflow() { throw VqError(err::Overflow, QStringLiteral("Desbordamiento")); }

    // A whole number from a stored value: numbers, Yes/No and numeric texts.
    qint64 toWhole(const QVariant& v)
    {
        // True becomes -1, not 1, as a bool and as text alike, so readInt32 of a stored true gives
        // -1.
        switch (v.metaType().id()) {
        case QMetaType::Bool:
            return v.toBool() ? -1 : 0;
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = v.toDouble();
            // llround has no defined result outside the 64-bit range, so infinities, NaN and
            // magnitudes above 9.0e18 stop here, just under the limit of about 9.22e18. Halves
            // round away from zero: 2.5 gives 3 and -2.5 gives -3.
            if (!std::isfinite(d) || std::fabs(d) > 9.0e18)
                overflow();
            return std::llround(d);
        }
        case QMetaType::QString: {
            const QString t = v.toString().trimmed();
            if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                return -1;
            if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                return 0;
            bool ok = false;
            // Whole-number text is tried first because a double would lose digits above 2^53. Text
            // such as "2.5" then goes through the double and gives 3. Empty text fails both
            // conversions and is a type mismatch.
            const qint64 n = t.toLongLong(&ok);
            if (ok)
                return n;
            const double d = t.toDouble(&ok);
            if (!ok || !std::isfinite(d) || std::fabs(d) > 9.0e18)
                typeMismatch();
            return std::llround(d);
        }
        default:
            break;
        }
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        if (!ok)
            typeMismatch();
        return n;
    }

} // namespace

PropertyBag::PropertyBag(std::initializer_list<QPair<QString, QVariant>> items)
{
    // Going through set merges names that differ only in case: Left = 1 followed by left = 2
    // leaves one entry, Left = 2, in the first position.
    for (const auto& item : items)
        set(item.first, item.second);
}

int PropertyBag::indexOf(const QString& name) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i].first.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool PropertyBag::contains(const QString& name) const { return indexOf(name) >= 0; }

QVariant PropertyBag::value(const QString& name) const
{
    const int i = indexOf(name);
    return i < 0 ? QVariant() : m_items[i].second;
}

void PropertyBag::set(const QString& name, const QVariant& value)
{
    const int i = indexOf(name);
    if (i < 0)
        m_items.append({ name, value });
    else
        m_items[i].second = value;
}

void PropertyBag::remove(const QString& name)
{
    const int i = indexOf(name);
    if (i >= 0)
        m_items.removeAt(i);
}

QStringList PropertyBag::names() const
{
    QStringList out;
    for (const auto& item : m_items)
        out.append(item.first);
    return out;
}

QVariant PropertyBag::readProperty(const QString& name, const QVariant& defaultValue) const
{
    const int i = indexOf(name);
    return i < 0 ? defaultValue : m_items[i].second;
}

void PropertyBag::writeProperty(const QString& name, const QVariant& value, const QVariant& defaultValue)
{
    // Equal means both invalid, or both valid with the same value. The key is removed, not merely
    // skipped, so a value written earlier cannot outlive a return to the default. An invalid value
    // against a valid default is stored.
    if (value.isValid() == defaultValue.isValid() && (!value.isValid() || value == defaultValue))
        remove(name);
    else
        set(name, value);
}

bool PropertyBag::readBool(const QString& name, const QVariant& defaultValue) const
{
    const QVariant v = readProperty(name, defaultValue);
    if (!v.isValid() || v.isNull())
        return false;
    return toWhole(v) != 0;
}

int16_t PropertyBag::readInt16(const QString& name, int16_t defaultValue) const
{
    const QVariant v = readProperty(name, QVariant(static_cast<int>(defaultValue)));
    if (!v.isValid() || v.isNull())
        return 0;
    const qint64 n = toWhole(v);
    if (n < std::numeric_limits<int16_t>::min() || n > std::numeric_limits<int16_t>::max())
        overflow();
    return static_cast<int16_t>(n);
}

int32_t PropertyBag::readInt32(const QString& name, int32_t defaultValue) const
{
    const QVariant v = readProperty(name, QVariant(defaultValue));
    if (!v.isValid() || v.isNull())
        return 0;
    const qint64 n = toWhole(v);
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
        overflow();
    return static_cast<int32_t>(n);
}

uint32_t PropertyBag::readColor(const QString& name, uint32_t defaultValue) const
{
    // The default goes in signed, as writeColor stores it: 0x8000000F becomes -2147483633, and the
    // last cast turns that back into 0x8000000F. The range check accepts both forms, so an
    // unsigned 2147483663 reads as the same colour.
    const QVariant v = readProperty(name, QVariant(static_cast<qint32>(defaultValue)));
    if (!v.isValid() || v.isNull())
        return 0;
    const qint64 n = toWhole(v);
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<uint32_t>::max())
        overflow();
    return static_cast<uint32_t>(n);
}

QString PropertyBag::readText(const QString& name, const QString& defaultValue) const
{
    const QVariant v = readProperty(name, defaultValue);
    if (!v.isValid() || v.isNull())
        return QString();
    if (!v.canConvert<QString>())
        typeMismatch();
    return v.toString();
}

QPixmap PropertyBag::readPicture(const QString& name) const
{
    const QVariant v = value(name);
    if (!v.isValid())
        return QPixmap();
    if (v.canConvert<QPixmap>() && v.metaType().id() == QMetaType::QPixmap)
        return v.value<QPixmap>();
    if (v.metaType().id() == QMetaType::QImage)
        return QPixmap::fromImage(v.value<QImage>());
    if (v.metaType().id() == QMetaType::QString) {
        const QString file = v.toString();
        if (file.isEmpty())
            return QPixmap();
        return QPixmap(QDir::isRelativePath(file) ? inProgramFolder(file) : file);
    }
    // typeMismatch never returns, so no pixmap is needed after it.
    typeMismatch();
}

void PropertyBag::writeColor(const QString& name, uint32_t value, uint32_t defaultValue)
{
    writeProperty(name, QVariant(static_cast<qint32>(value)), QVariant(static_cast<qint32>(defaultValue)));
}

void PropertyBag::writePicture(const QString& name, const QPixmap& picture)
{
    if (picture.isNull())
        remove(name);
    else
        set(name, QVariant::fromValue(picture));
}

} // namespace vq::controls
