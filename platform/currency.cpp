#include "platform/currency.h"

#include "platform/error.h"

#include <cmath>
#include <limits>

namespace vq {

namespace {

[[noreturn]] void overflow()
{
    throw VqError(err::Overflow, QStringLiteral("Desbordamiento"));
}

int64_t checked(__int128 v)
{
    if (v > std::numeric_limits<int64_t>::max() || v < std::numeric_limits<int64_t>::min())
        overflow();
    return int64_t(v);
}

// Divides n by d (d > 0) rounding halves to even.
__int128 divBankers(__int128 n, __int128 d)
{
    __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0) {
        r = -r;
    }
    __int128 twice = r * 2;
    if (twice > d || (twice == d && (q % 2 != 0))) {
        q += (n < 0) ? -1 : 1;
    }
    return q;
}

int64_t pow10(int n)
{
    int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

Currency Currency::fromInt(int64_t units)
{
    return fromRaw(checked(__int128(units) * Scale));
}

namespace {
// The value as decimal text with 8 decimals: rounding is decided on it, so
// that 0.1 + 0.2 style binary noise never moves a value across a boundary.
QString decimalText(double v)
{
    if (!std::isfinite(v))
        overflow();
    const long double scaled = static_cast<long double>(v) * Currency::Scale;
    if (scaled > 9.2e18L || scaled < -9.2e18L)
        overflow();
    return QString::number(v, 'f', 8);
}
} // namespace

namespace {
// The value rounded as fromDouble rounds it, without going through text when
// the 8-decimal digits are certain: the product by 10^8 in extended precision
// is off the exact one by far less than the margin kept from a half. False
// when the digits are in doubt (the text decides then).
bool quickRound(double v, int64_t& raw)
{
    const double a = std::fabs(v);
    if (!(a < 1e7))
        return false;
    // Most values are plain in double precision already: a * 10^4 is off the
    // exact product by under 2^-16 and the 8-decimal digits move it by at
    // most 0.00005, so away from a half the rounding is decided right here.
    const double units = a * 10000.0;
    const double below = std::floor(units);
    const double part = units - below;
    if (part < 0.49 || part > 0.51) {
        const int64_t r = int64_t(below) + (part > 0.5 ? 1 : 0);
        raw = v < 0 ? -r : r;
        return true;
    }
    if constexpr (std::numeric_limits<long double>::digits < 64) {
        return false;
    } else {
        const long double x = static_cast<long double>(a) * 100000000.0L;
        const long double whole = std::floor(x);
        const long double rest = x - whole;
        if (std::fabs(rest - 0.5L) < 0.001L)
            return false;
        const int64_t digits = int64_t(whole) + (rest > 0.5L ? 1 : 0); // the 8-decimal digits
        const int64_t r = digits / 10000 + (digits % 10000 >= 5000 ? 1 : 0);
        raw = v < 0 ? -r : r;
        return true;
    }
}
} // namespace

void Currency::overflow() { throw VqError(err::Overflow, QStringLiteral("Desbordamiento")); }

Currency Currency::fromDoubleNearHalf(double v)
{
    if (int64_t raw = 0; quickRound(v, raw))
        return fromRaw(raw);
    const QString text = decimalText(v);
    Currency c;
    if (parse(text, c))
        return c;
    return fromRaw(int64_t(std::llround(static_cast<long double>(v) * Scale)));
}

Currency Currency::fromDoubleBankers(double v)
{
    QString text = decimalText(v);
    bool neg = text.startsWith(u'-');
    if (neg)
        text.remove(0, 1);
    int dot = text.indexOf(u'.');
    QString ip = text.left(dot);
    QString fp = text.mid(dot + 1); // 8 digits
    __int128 whole = 0;
    for (QChar ch : ip)
        whole = whole * 10 + (ch.unicode() - '0');
    __int128 frac = 0;
    for (QChar ch : fp)
        frac = frac * 10 + (ch.unicode() - '0');
    __int128 all = whole * 100000000 + frac; // 8 decimals
    __int128 r = divBankers(all, 10000);
    return fromRaw(checked(neg ? -r : r));
}

bool Currency::parse(const QString& input, Currency& out)
{
    QString text = input.trimmed();
    if (text.isEmpty())
        return false;
    bool neg = false;
    int i = 0;
    if (text[0] == u'-' || text[0] == u'+') {
        neg = text[0] == u'-';
        i = 1;
    }
    __int128 whole = 0;
    int digits = 0;
    for (; i < text.size() && text[i].isDigit(); ++i, ++digits) {
        whole = whole * 10 + (text[i].unicode() - '0');
        if (whole > __int128(std::numeric_limits<int64_t>::max()))
            return false;
    }
    __int128 frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    if (i < text.size() && (text[i] == u'.' || text[i] == u',')) {
        ++i;
        for (; i < text.size() && text[i].isDigit(); ++i) {
            if (fracDigits < 4) {
                frac = frac * 10 + (text[i].unicode() - '0');
                ++fracDigits;
                ++digits;
            } else if (fracDigits == 4) {
                roundUp = text[i] >= u'5';
                ++fracDigits;
                ++digits;
            }
        }
    }
    if (i != text.size() || digits == 0)
        return false;
    while (fracDigits < 4) {
        frac *= 10;
        ++fracDigits;
    }
    __int128 raw = whole * Scale + frac + (roundUp ? 1 : 0);
    if (neg)
        raw = -raw;
    if (raw > std::numeric_limits<int64_t>::max() || raw < std::numeric_limits<int64_t>::min())
        return false;
    out = fromRaw(int64_t(raw));
    return true;
}

QString Currency::toString() const
{
    __int128 v = m_raw;
    bool neg = v < 0;
    if (neg)
        v = -v;
    int64_t whole = int64_t(v / Scale);
    int frac = int(v % Scale);
    QString s = QString::number(whole);
    if (frac != 0) {
        QString f = QString::number(frac).rightJustified(4, u'0');
        while (f.endsWith(u'0'))
            f.chop(1);
        s += u'.' + f;
    }
    return neg ? u'-' + s : s;
}

Currency Currency::roundBankers(int decimals) const
{
    if (decimals >= 4)
        return *this;
    int64_t unit = pow10(4 - decimals);
    return fromRaw(checked(divBankers(m_raw, unit) * unit));
}

Currency Currency::roundHalfUpWide(int decimals) const
{
    if (decimals >= 4)
        return *this;
    // The raw value and the unit both fit 64 bits: no wide division needed.
    const int64_t unit = pow10(4 - decimals);
    int64_t q = m_raw / unit;
    const int64_t r = m_raw % unit;
    if ((r < 0 ? -r : r) * 2 >= unit)
        q += m_raw < 0 ? -1 : 1;
    return fromRaw(checked(__int128(q) * unit));
}

Currency Currency::operator-() const { return fromRaw(checked(-__int128(m_raw))); }

Currency Currency::operator*(Currency o) const
{
    return fromRaw(checked(divBankers(__int128(m_raw) * o.m_raw, Scale)));
}

Currency Currency::operator*(int64_t n) const { return fromRaw(checked(__int128(m_raw) * n)); }

Currency Currency::operator/(Currency o) const
{
    if (o.m_raw == 0)
        throw VqError(err::DivisionByZero, QStringLiteral("División por cero"));
    return fromRaw(checked(divBankers(__int128(m_raw) * Scale, o.m_raw < 0 ? -__int128(o.m_raw) : __int128(o.m_raw))
        * (o.m_raw < 0 ? -1 : 1)));
}

Currency Currency::mulDouble(double f) const { return fromDoubleBankers(toDouble() * f); }

} // namespace vq
