#pragma once
// Exact money: a 64-bit integer of ten-thousandths, as VB's Currency.
// Arithmetic overflow throws VqError(err::Overflow). Conversions from double
// round to 4 decimals, halves away from zero (what the engine does when it
// stores a Double into a Currency field; VB's CCur rounds halves to even and
// is available as fromDoubleBankers).

#include <QMetaType>
#include <QString>
#include <cmath>
#include <cstdint>
#include <compare>

namespace vq {

class Currency {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(int64_t raw)
    {
        Currency c;
        c.m_raw = raw;
        return c;
    }
    static Currency fromInt(int64_t units); // throws on overflow
    // Halves away from zero. Most values are decided here in double
    // precision: away from a half of the last decimal, a * 10^4 is off the
    // exact product by far less than what could move the rounding.
    static Currency fromDouble(double v)
    {
        const double a = std::fabs(v);
        if (a < 1e7) {
            const double units = a * 10000.0;
            const double below = std::floor(units);
            const double part = units - below;
            if (part < 0.49 || part > 0.51) {
                const int64_t r = int64_t(below) + (part > 0.5 ? 1 : 0);
                return fromRaw(v < 0 ? -r : r);
            }
        }
        return fromDoubleNearHalf(v);
    }
    static Currency fromDoubleBankers(double v); // halves to even (CCur)
    // Parses "1234.5", "-0,25" (either decimal mark, no thousands marks).
    // Returns false on anything else.
    static bool parse(const QString& text, Currency& out);

    constexpr int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }
    // Plain text with a '.' decimal mark and the needed decimals (up to 4):
    // "12.5", "-3", "0.0001". Used for storage and debugging, not display.
    QString toString() const;

    // Rounding to a number of decimals (0..4).
    Currency roundBankers(int decimals) const; // VB Round
    // Halves away from zero (Format).
    Currency roundHalfUp(int decimals) const
    {
        if (decimals >= 4)
            return *this;
        if (decimals < 0)
            return roundHalfUpWide(decimals);
        constexpr int64_t kUnits[4] = { 10000, 1000, 100, 10 };
        const int64_t unit = kUnits[decimals];
        int64_t q = m_raw / unit;
        const int64_t r = m_raw % unit;
        if ((r < 0 ? -r : r) * 2 >= unit)
            q += m_raw < 0 ? -1 : 1;
        int64_t out = 0;
        if (__builtin_mul_overflow(q, unit, &out))
            overflow();
        return fromRaw(out);
    }

    Currency operator+(Currency o) const
    {
        int64_t r = 0;
        if (__builtin_add_overflow(m_raw, o.m_raw, &r))
            overflow();
        return fromRaw(r);
    }
    Currency operator-(Currency o) const
    {
        int64_t r = 0;
        if (__builtin_sub_overflow(m_raw, o.m_raw, &r))
            overflow();
        return fromRaw(r);
    }
    Currency operator-() const;
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }
    // Product and quotient with another Currency or a plain number; the result
    // is rounded to 4 decimals, halves to even, as VB does.
    Currency operator*(Currency o) const;
    Currency operator*(int64_t n) const;
    Currency operator/(Currency o) const; // throws err::DivisionByZero
    Currency mulDouble(double f) const;

    constexpr auto operator<=>(const Currency&) const = default;

private:
    static Currency fromDoubleNearHalf(double v); // fromDouble of the values it leaves
    Currency roundHalfUpWide(int decimals) const; // roundHalfUp to tens and beyond
    [[noreturn]] static void overflow(); // VqError(err::Overflow)

    int64_t m_raw = 0;
};

} // namespace vq

Q_DECLARE_METATYPE(vq::Currency)
