#include "platform/db/values.h"

#include "platform/db/dbinternal.h"
#include "platform/error.h"
#include "platform/oledate.h"

#include <QUuid>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace vq::db {

namespace {

    [[noreturn]] void typeMismatch() { throw VqError(err::TypeMismatch, QStringLiteral("No coinciden los tipos")); }
    [[noreturn]] void overflow() { throw VqError(err::Overflow, QStringLiteral("Desbordamiento")); }

    bool isCurrency(const QVariant& v) { return v.metaType() == QMetaType::fromType<Currency>(); }

    // Money kept as a double of at most 4 decimals back into Currency; exact below 10^11.
    Currency currencyOf(double d)
    {
        if (std::fabs(d) < 1e11) {
            const double scaled = d * Currency::Scale;
            const double r = std::nearbyint(scaled);
            if (std::fabs(scaled - r) < 1e-3)
                return Currency::fromRaw(int64_t(r));
        }
        return Currency::fromDouble(d);
    }

    // Text to number as the engine reads it: either decimal mark, blanks around.
    bool parseNumber(const QString& text, double& out)
    {
        QString t = text.trimmed();
        if (t.isEmpty())
            return false;
        bool ok = false;
        out = t.toDouble(&ok);
        if (!ok) {
            t.replace(QLatin1Char(','), QLatin1Char('.'));
            out = t.toDouble(&ok);
        }
        return ok;
    }

    double numberOf(const QVariant& v)
    {
        if (isCurrency(v))
            return v.value<Currency>().toDouble();
        switch (v.metaType().id()) {
        case QMetaType::Bool:
            return v.toBool() ? -1.0 : 0.0;
        case QMetaType::QDateTime:
            return toOleDate(v.toDateTime());
        case QMetaType::QDate:
            return toOleDate(v.toDate());
        case QMetaType::QString: {
            double d;
            if (!parseNumber(v.toString(), d))
                typeMismatch();
            return d;
        }
        default: {
            bool ok = false;
            double d = v.toDouble(&ok);
            if (!ok)
                typeMismatch();
            return d;
        }
        }
    }

    QDateTime parseDate(const QString& text)
    {
        const QString t = text.trimmed();
        for (const char* f : { "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss", "dd/MM/yyyy HH:mm:ss",
                 "dd/MM/yyyy H:mm:ss", "dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd" }) {
            QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
            if (dt.isValid())
                return dt;
        }
        QTime tm = QTime::fromString(t, QStringLiteral("H:mm:ss"));
        if (!tm.isValid())
            tm = QTime::fromString(t, QStringLiteral("H:mm"));
        if (tm.isValid())
            return QDateTime(QDate(1899, 12, 30), tm);
        return {};
    }

} // namespace

bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

qint64 toLong(const QVariant& v, qint64 ifNull)
{
    if (isNull(v))
        return ifNull;
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
        return v.toLongLong();
    default:
        break;
    }
    const double d = numberOf(v);
    const double r = std::nearbyint(d); // halves to even
    if (!(r >= -9.2e18 && r <= 9.2e18))
        overflow();
    return qint64(r);
}

double toDouble(const QVariant& v, double ifNull) { return isNull(v) ? ifNull : numberOf(v); }

Currency toCurrency(const QVariant& v, Currency ifNull)
{
    if (isNull(v))
        return ifNull;
    if (isCurrency(v))
        return v.value<Currency>();
    if (v.metaType().id() == QMetaType::QString) {
        Currency c;
        if (Currency::parse(v.toString().trimmed(), c))
            return c;
    }
    return currencyOf(numberOf(v));
}

bool toBool(const QVariant& v, bool ifNull)
{
    if (isNull(v))
        return ifNull;
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool();
    if (v.metaType().id() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (!t.compare(QLatin1String("true"), Qt::CaseInsensitive)
            || !t.compare(QLatin1String("verdadero"), Qt::CaseInsensitive)
            || !t.compare(QLatin1String("yes"), Qt::CaseInsensitive)
            || !t.compare(QLatin1String("sí"), Qt::CaseInsensitive)
            || !t.compare(QLatin1String("si"), Qt::CaseInsensitive))
            return true;
        if (!t.compare(QLatin1String("false"), Qt::CaseInsensitive)
            || !t.compare(QLatin1String("falso"), Qt::CaseInsensitive)
            || !t.compare(QLatin1String("no"), Qt::CaseInsensitive))
            return false;
    }
    return numberOf(v) != 0.0;
}

QString toText(const QVariant& v, const QString& ifNull)
{
    if (isNull(v))
        return ifNull;
    if (isCurrency(v))
        return v.value<Currency>().toString();
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (dt.time() == QTime(0, 0))
            return dt.toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    default:
        return v.toString();
    }
}

QDateTime toDate(const QVariant& v, const QDateTime& ifNull)
{
    if (isNull(v))
        return ifNull;
    switch (v.metaType().id()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QTime: // a time of day alone: on the zero date
        return QDateTime(QDate(1899, 12, 30), v.toTime());
    case QMetaType::QString: {
        QDateTime dt = parseDate(v.toString());
        if (!dt.isValid())
            typeMismatch();
        return dt;
    }
    default:
        return fromOleDate(numberOf(v));
    }
}

// ---------------------------------------------------------------------------
// Conversions between QVariant and stored cells.

namespace detail {

    Cell toCell(const QVariant& v)
    {
        if (isNull(v))
            return Cell::null();
        if (isCurrency(v))
            return Cell::real(v.value<Currency>().toDouble());
        switch (v.metaType().id()) {
        case QMetaType::Bool:
            return Cell::integer(v.toBool() ? -1 : 0);
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Long:
        case QMetaType::ULong:
            return Cell::integer(v.toLongLong());
        case QMetaType::ULongLong:
            return Cell::integer(qint64(v.toULongLong()));
        case QMetaType::Double:
        case QMetaType::Float:
            return Cell::real(v.toDouble());
        case QMetaType::QDateTime:
            return Cell::real(toOleDate(v.toDateTime()));
        case QMetaType::QDate:
            return Cell::real(toOleDate(v.toDate()));
        case QMetaType::QTime:
            return Cell::real(v.toTime().msecsSinceStartOfDay() / 86400000.0);
        case QMetaType::QByteArray:
            return Cell::blob(v.toByteArray());
        case QMetaType::QUuid:
            return Cell::text(v.toUuid().toString(QUuid::WithBraces).toUpper().toUtf8());
        default:
            return Cell::text(v.toString().toUtf8());
        }
    }

    Cell toFieldCell(const QVariant& v, const FieldDef& f, bool checkSize)
    {
        if (isNull(v))
            return Cell::null();
        switch (f.type) {
        case FieldType::Boolean:
            return Cell::integer(toBool(v) ? -1 : 0);
        case FieldType::Byte:
        case FieldType::Integer:
        case FieldType::Long: {
            const qint64 n = toLong(v);
            const qint64 lo = f.type == FieldType::Byte ? 0
                : f.type == FieldType::Integer          ? -32768
                                                        : std::numeric_limits<int32_t>::min();
            const qint64 hi = f.type == FieldType::Byte ? 255
                : f.type == FieldType::Integer          ? 32767
                                                        : std::numeric_limits<int32_t>::max();
            if (n < lo || n > hi)
                overflow();
            return Cell::integer(n);
        }
        case FieldType::Currency:
            return Cell::real(toCurrency(v).toDouble());
        case FieldType::Single: {
            // The engine's range of a Single, but the value is kept whole:
            // these columns hold prices, amounts, rates and quantities, and
            // cutting them to seven digits would change cents and stock.
            const double d = numberOf(v);
            if (std::fabs(d) > std::numeric_limits<float>::max())
                overflow();
            return Cell::real(d);
        }
        case FieldType::Double:
            return Cell::real(numberOf(v));
        case FieldType::Date:
            switch (v.metaType().id()) {
            case QMetaType::Double:
            case QMetaType::Int:
            case QMetaType::LongLong:
                return Cell::real(v.toDouble());
            default:
                return Cell::real(toOleDate(toDate(v)));
            }
        case FieldType::Text:
        case FieldType::Memo: {
            const QString t = toText(v);
            if (f.type == FieldType::Text && checkSize) {
                const int size = f.size > 0 ? f.size : 255;
                if (t.size() > size)
                    throw VqError(err::FieldTooSmall,
                        QStringLiteral(
                            "El campo '%1' es demasiado pequeño para aceptar la cantidad de datos que intentó "
                            "agregar. Intente insertar o pegar menos datos")
                            .arg(f.name));
            }
            return Cell::text(t.toUtf8());
        }
        case FieldType::Binary:
        case FieldType::LongBinary: {
            if (v.metaType().id() == QMetaType::QString)
                return Cell::blob(v.toString().toUtf8());
            QByteArray b = v.toByteArray();
            if (f.type == FieldType::Binary && checkSize && f.size > 0 && b.size() > f.size)
                throw VqError(err::FieldTooSmall,
                    QStringLiteral("El campo '%1' es demasiado pequeño para aceptar la cantidad de datos que intentó "
                                   "agregar. Intente insertar o pegar menos datos")
                        .arg(f.name));
            return Cell::blob(b);
        }
        case FieldType::Guid:
            if (v.metaType().id() == QMetaType::QUuid)
                return Cell::text(v.toUuid().toString(QUuid::WithBraces).toUpper().toUtf8());
            return Cell::text(v.toString().toUtf8());
        }
        return toCell(v);
    }

    QVariant fromCellUntyped(const Cell& c)
    {
        switch (c.kind) {
        case Cell::Null:
            return QVariant();
        case Cell::Integer:
            if (c.i >= std::numeric_limits<int>::min() && c.i <= std::numeric_limits<int>::max())
                return QVariant(int(c.i));
            return QVariant(qlonglong(c.i));
        case Cell::Real:
            return QVariant(c.d);
        case Cell::Text:
            return QVariant(QString::fromUtf8(c.bytes));
        case Cell::Blob:
            return QVariant(c.bytes);
        }
        return QVariant();
    }

    Currency currencyOfNumber(bool integer, int64_t i, double d)
    {
        return integer && std::llabs(i) < 900000000000000LL ? Currency::fromRaw(i * Currency::Scale) : currencyOf(d);
    }

    double parseServerDecimal(const char* text)
    {
        // Digits and decimals first; a double holds every whole number up to
        // 2^53 and every power of ten up to 10^22 exactly, so that one
        // division, rounded once, gives the nearest double, as strtod does.
        static constexpr double kPotencias[] = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12,
            1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };
        constexpr uint64_t kExacto = uint64_t(1) << 53;
        const char* p = text;
        const bool negativo = *p == '-';
        if (negativo)
            ++p;
        uint64_t m = 0;
        int cifras = 0;
        int decimales = 0;
        bool punto = false;
        for (;; ++p) {
            if (*p >= '0' && *p <= '9') {
                if (++cifras > 16)
                    return std::strtod(text, nullptr);
                m = m * 10 + uint64_t(*p - '0');
                decimales += punto ? 1 : 0;
            } else if (*p == '.' && !punto) {
                punto = true;
            } else {
                break;
            }
        }
        if (*p != '\0' || cifras == 0 || m > kExacto || decimales > 22)
            return std::strtod(text, nullptr);
        const double r = double(m) / kPotencias[decimales];
        return negativo ? -r : r;
    }

    QVariant fromCell(const Cell& c, FieldType type)
    {
        if (c.kind == Cell::Null)
            return QVariant();
        const bool numeric = c.kind == Cell::Integer || c.kind == Cell::Real;
        const double d = c.kind == Cell::Integer ? double(c.i) : c.d;
        switch (type) {
        case FieldType::Boolean:
            if (numeric)
                return QVariant(d != 0.0);
            break;
        case FieldType::Byte:
        case FieldType::Integer:
        case FieldType::Long:
            if (c.kind == Cell::Integer)
                return fromCellUntyped(c);
            if (c.kind == Cell::Real)
                return QVariant(int(std::nearbyint(c.d)));
            break;
        case FieldType::Currency:
            if (numeric)
                return QVariant::fromValue(currencyOfNumber(c.kind == Cell::Integer, c.i, d));
            break;
        case FieldType::Single:
        case FieldType::Double:
            if (numeric)
                return QVariant(d);
            break;
        case FieldType::Date:
            if (numeric)
                return QVariant(fromOleDate(d));
            break;
        case FieldType::Text:
        case FieldType::Memo:
        case FieldType::Guid:
            if (c.kind == Cell::Text)
                return QVariant(QString::fromUtf8(c.bytes));
            if (c.kind == Cell::Integer)
                return QVariant(QString::number(c.i));
            if (c.kind == Cell::Real)
                return QVariant(QString::number(c.d, 'g', 15));
            break;
        case FieldType::Binary:
        case FieldType::LongBinary:
            return QVariant(c.bytes);
        }
        // A value of another kind than its field (written by SQL): as stored.
        return fromCellUntyped(c);
    }

} // namespace detail
} // namespace vq::db
