/*
 * Checks four-decimal money amounts and day-number dates against literal results, with no database
 * involved. Amounts mostly go in as text or doubles and are compared as printed text; the limit
 * and half-up cases use raw integers, where 10000 is one unit. Conversion from double is checked a
 * second way, by printing the value with 8 decimals, parsing that text and asking for the same
 * amount. The cases share no state and can run in any order.
 */
#include "platform/currency.h"
#include "platform/error.h"
#include "platform/oledate.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

using vq::Currency;

TEST(Currency, ParseAndPrint)
{
    // Both comma and point are taken as the decimal mark. 0.00005 is half the smallest unit and
    // goes away from zero, on either side of it. 922337203685477.5807 is the 64-bit maximum
    // counted in ten-thousandths.
    struct Case {
        const char* in;
        bool ok;
        const char* out;
    } cases[] = {
        { "12.5", true, "12.5" }, { "-0,25", true, "-0.25" }, { "0.00005", true, "0.0001" },
        { "-0.00005", true, "-0.0001" }, { "922337203685477.5807", true, "922337203685477.5807" },
        { "1.2.3", false, "" }, { "", false, "" }, { "abc", false, "" }, { "1e3", false, "" },
    };
    for (const auto& c : cases) {
        Currency v;
        ASSERT_EQ(Currency::parse(QString::fromUtf8(c.in), v), c.ok) << c.in;
        if (c.ok) {
            EXPECT_EQ(v.toString(), QString::fromUtf8(c.out)) << c.in;
        }
    }
}

TEST(Currency, ArithmeticIsExact)
{
    // The default value has to be zero for the sum to come to 100. Added as doubles, a thousand
    // times 0.1 would drift; here each step adds exactly 1000 raw units.
    Currency sum;
    for (int i = 0; i < 1000; ++i)
        sum += Currency::fromDouble(0.1);
    EXPECT_EQ(sum, Currency::fromInt(100));
    EXPECT_EQ((Currency::fromDouble(2.5) * Currency::fromDouble(1.1)).toString(), "2.75");
    EXPECT_EQ((Currency::fromInt(10) / Currency::fromInt(3)).toString(), "3.3333");
    EXPECT_EQ((Currency::fromInt(-10) / Currency::fromInt(3)).toString(), "-3.3333");
    // A default Currency is the zero divisor. Dividing by it, like passing either end of the
    // 64-bit range, throws and gives no wrapped amount.
    EXPECT_THROW(Currency::fromInt(1) / Currency(), vq::VqError);
    EXPECT_THROW(Currency::fromRaw(INT64_MAX) + Currency::fromRaw(1), vq::VqError);
    EXPECT_THROW(Currency::fromRaw(INT64_MIN) - Currency::fromRaw(1), vq::VqError);
}

TEST(Currency, Rounding)
{
    // Round halves to even; Format halves away from zero.
    EXPECT_EQ(Currency::fromDouble(2.345).roundBankers(2).toString(), "2.34");
    EXPECT_EQ(Currency::fromDouble(2.355).roundBankers(2).toString(), "2.36");
    EXPECT_EQ(Currency::fromDouble(2.345).roundHalfUp(2).toString(), "2.35");
    EXPECT_EQ(Currency::fromDouble(-2.345).roundHalfUp(2).toString(), "-2.35");
    EXPECT_EQ(Currency::fromDouble(0.5).roundBankers(0).toString(), "0");
    EXPECT_EQ(Currency::fromDouble(1.5).roundBankers(0).toString(), "2");
    EXPECT_EQ(Currency::fromDouble(1.00005).toString(), "1.0001");
    EXPECT_EQ(Currency::fromDoubleBankers(1.00005).toString(), "1");
    EXPECT_EQ(Currency::fromDoubleBankers(1.00015).toString(), "1.0002");
    // Halves away from zero at each number of decimals, the last unit below a
    // half kept; the largest value has no room to round up.
    const struct {
        int64_t raw;
        // A negative count rounds left of the point: raw 150000 is 15 units, and with -1 it
        // becomes 20, raw 200000.
        int decimales;
        int64_t esperado;
    } casos[] = { { 12345, 0, 10000 }, { 15000, 0, 20000 }, { -15000, 0, -20000 }, { 14999, 0, 10000 },
        { -14999, 0, -10000 }, { 12345, 3, 12350 }, { -12345, 3, -12350 }, { 12344, 3, 12340 }, { 12349, 1, 12000 },
        { 12500, 1, 13000 }, { -12500, 1, -13000 }, { 0, 2, 0 }, { 12345, 4, 12345 }, { 150000, -1, 200000 } };
    for (const auto& c : casos)
        EXPECT_EQ(Currency::fromRaw(c.raw).roundHalfUp(c.decimales), Currency::fromRaw(c.esperado))
            << c.raw << " " << c.decimales;
    EXPECT_THROW(Currency::fromRaw(std::numeric_limits<int64_t>::max()).roundHalfUp(0), vq::VqError);
}

// fromDouble decides on the value written with 8 decimals; whatever way it
// takes, it must give what that text parses to: halves at the 5th decimal,
// binary noise around them, products and quotients as lines compute them,
// negatives and large values.
TEST(Currency, FromDoubleFollowsItsEightDecimalText)
{
    std::vector<double> valores { 0.0, -0.0, 1.00005, -1.00005, 0.00005, 2.675, 1.0000499999, 1.00004999999999,
        0.1 + 0.2, 9999999.99995, 10000000.00005, -123456.78905, 922337203685.4775, 1e-9, -1e-9 };
    uint64_t s = 18;
    for (int i = 0; i < 20000; ++i) {
        // Unsigned arithmetic wraps by definition, so the fixed start value yields the same inputs
        // on each run.
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        const double cantidad = double((s >> 33) % 2000) / 100.0 - 5.0;
        const double precio = double((s >> 13) % 100000) / 1000.0;
        const double tipo = double((s >> 50) % 30);
        valores.push_back(cantidad * precio);
        valores.push_back(cantidad * precio / (1.0 + tipo / 100.0));
        valores.push_back(cantidad * precio * tipo / 100.0);
        valores.push_back(double(int64_t(s >> 20) % 100000000) / 100000.0 + 0.00005);
        // Just inside and outside the margin kept around a half.
        const double base = double(int64_t(s >> 24) % 100000000000LL) / 10000.0;
        // The base has at most four decimals, so the added part decides: 0.000049 is under the
        // half of 0.00005 and 0.000051 over it.
        for (double d : { 0.000049, 0.0000489999, 0.0000490001, 0.000051, 0.0000509999, 0.0000510001, 0.00009999 })
            valores.push_back(base + d);
    }
    for (double v : valores) {
        Currency texto;
        ASSERT_TRUE(Currency::parse(QString::number(v, 'f', 8), texto)) << v;
        EXPECT_EQ(Currency::fromDouble(v), texto) << QString::number(v, 'g', 17).toStdString();
    }
}

TEST(OleDate, RoundTrip)
{
    EXPECT_DOUBLE_EQ(vq::toOleDate(QDate(1899, 12, 30)), 0.0);
    EXPECT_DOUBLE_EQ(vq::toOleDate(QDate(2025, 7, 3)), 45841.0);
    QDateTime dt(QDate(2025, 7, 3), QTime(21, 5, 33));
    EXPECT_EQ(vq::fromOleDate(vq::toOleDate(dt)), dt);
    // The whole part counts days back from day zero, but the fraction still runs forward: -1.25 is
    // the 29th at 06:00.
    EXPECT_EQ(vq::fromOleDate(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
}
