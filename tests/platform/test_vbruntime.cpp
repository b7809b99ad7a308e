/*
 * Pins down the number, date and text rules of the vb functions for Spanish regional settings:
 * comma for decimals, point for thousands, day before month. The format tests put tables of value,
 * format and expected text through checkFormats. The rounding and conversion tests call the
 * functions directly, and errorOf turns a thrown VqError into a number that can be compared. Two
 * rounding rules live side by side and must not be merged: format takes halves away from zero,
 * while round, cint and clng take them to even.
 */
#include "platform/currency.h"
#include "platform/error.h"
#include "platform/vbruntime.h"

#include <gtest/gtest.h>

using namespace vq;

namespace {

// One row of a format table. Both strings are UTF-8, and a default QVariant stands for Null.
struct FormatCase {
    QVariant value;
    const char* fmt;
    const char* expected;
};

void checkFormats(const std::vector<FormatCase>& cases)
{
    for (const auto& c : cases)
        EXPECT_EQ(vb::format(c.value, QString::fromUtf8(c.fmt)).toStdString(), std::string(c.expected))
            << "value " << c.value.toString().toStdString() << " format " << c.fmt;
}

// Runs f and returns the number of the VqError it throws, or 0 if it returns normally. Any other
// exception passes through and fails the calling test.
int errorOf(auto&& f)
{
    try {
        f();
    } catch (const VqError& e) {
        return e.numero();
    }
    return 0;
}

} // namespace

TEST(VbFormat, NumbersRoundHalvesAwayFromZeroOnTheDecimalValue)
{
    // The half is judged on the digits as written, not on the binary value: 1.005 is stored as
    // about 1.00499999999999989, and rounding that would give 1,00 instead of 1,01. A Currency
    // counts ten-thousandths, so the raw 23450 is 2.345.
    checkFormats({
        { 2.345, "0.00", "2,35" }, { 0.125, "0.00", "0,13" }, { 1.005, "0.00", "1,01" }, { -2.345, "0.00", "-2,35" },
        { 2.344999, "0.00", "2,34" }, { 0.5, "0", "1" }, { -0.5, "0", "-1" }, { 9.995, "0.00", "10,00" },
        { QVariant::fromValue(2.345f), "0.00", "2,35" }, // Single: seven digits
        { QVariant::fromValue(1.005f), "0.00", "1,01" },
        { QVariant::fromValue(Currency::fromRaw(23450)), "0.00", "2,35" },
        { -0.001, "0.00", "-0,00" }, // the sign of the value stays, as the classic runtime does
    });
}

TEST(VbFormat, Placeholders)
{
    // Formats use the point for decimals and the comma for groups, while the output swaps them. A
    // comma after the last digit divides by a thousand: 1234567 becomes 1234.567 and then 1.235.
    // With 9.999 the mantissa rounds up to 10.00 and has to be scaled again, giving 1,00E+01.
    checkFormats({
        { 1234.5, "#,##0.00", "1.234,50" },
        { 1234567.891, "#,##0.00", "1.234.567,89" },
        { 0.5, "#,##0.00", "0,50" },
        { 0, "#,##0", "0" },
        { 123, "#,##0", "123" },
        { 1234567.0, "###,###,###,##0", "1.234.567" },
        { 42, "0000", "0042" },
        { 123456, "0000", "123456" },
        { 42, "00000", "00042" },
        { 0.256, "0%", "26%" },
        { 0.5, "0.00%", "50,00%" },
        { 1.5, "#.##", "1,5" },
        { 1, "#.##", "1," },
        { 0.5, "#.##", ",5" },
        { 0, "#", "" },
        { 12.5, ".00", "12,50" },
        { 3.1, "###,###,###,##0.00####", "3,10" },
        { 3.1234567, "###,###,###,##0.00####", "3,123457" },
        { 1234567, "#,##0,", "1.235" },
        { 1234.5, "0.00E+00", "1,23E+03" },
        { 0.000123, "0.00E+00", "1,23E-04" },
        { 9.999, "0.00E+00", "1,00E+01" },
        { 1234.5, "0.0e-0", "1,2e3" },
        { 0, "0.00E+00", "0,00E+00" },
    });
}

TEST(VbFormat, LiteralsAndSections)
{
    // Sections are positive, negative, zero and Null, in that order. The negative section gets the
    // value without its sign, so its own brackets mark it; an empty one falls back to the first
    // section with a minus. Null without a fourth section gives empty text.
    checkFormats({
        { 5, "\"Total: \"0.00", "Total: 5,00" },
        { 5, "0.00 \\€", "5,00 €" },
        { 5551234567.0, "(###) ###-####", "(555) 123-4567" },
        { 5, "0.00;(0.00);\"cero\"", "5,00" },
        { -5, "0.00;(0.00);\"cero\"", "(5,00)" },
        { 0, "0.00;(0.00);\"cero\"", "cero" },
        { 0, "0.00;(0.00)", "0,00" },
        { -5, "0;;\"cero\"", "-5" },
        { QVariant(), "0;-0;\"cero\";\"nada\"", "nada" },
        { QVariant(), "0.00", "" },
        { -5, "$0", "-$5" },
    });
}

TEST(VbFormat, ValuesOfOtherTypes)
{
    // Under a date format 45721 is a count of days from 30-12-1899, and a date under a numeric
    // format gives that count back. Text that is no number passes through a numeric format
    // unchanged.
    checkFormats({
        { QStringLiteral("1.234,5"), "0.00", "1234,50" },
        { QStringLiteral("abc"), "0.00", "abc" },
        { true, "0", "-1" },
        { 1234.5, "", "1234,5" },
        { QStringLiteral("texto"), "", "texto" },
        { 45721, "dd-mm-yyyy", "05-03-2025" },
        { QStringLiteral("5-3-2025"), "dd/mm/yyyy", "05/03/2025" },
        { QDate(2025, 3, 5), "0", "45721" },
    });
}

TEST(VbFormat, NamedNumberFormats)
{
    checkFormats({
        { 1234.5, "Standard", "1.234,50" },
        { 1234.5, "Fixed", "1234,50" },
        { 0.256, "Percent", "25,60%" },
        { 1234.5, "Currency", "1.234,50 €" },
        { -1234.5, "Currency", "-1.234,50 €" },
        { 1234.5, "General Number", "1234,5" },
        { 1234.5, "Scientific", "1,23E+03" },
        { 0, "Yes/No", "No" },
        { 5, "Yes/No", "Sí" },
        { true, "True/False", "Verdadero" },
        { 0, "On/Off", "Desactivado" },
        { 1234.5, "standard", "1.234,50" },
    });
}

TEST(VbFormat, Dates)
{
    const QDateTime t(QDate(2025, 3, 5), QTime(21, 5, 33)); // a Wednesday
    const QDateTime morning(QDate(2025, 3, 5), QTime(9, 5, 3));
    // mm means minutes after an hour, as in hh:mm, and the month elsewhere. A run of letters is
    // cut into known codes: DDMMYYY is 16, 12, 26 and then y, the day of the year, 350. w counts
    // from Sunday as 1, so this Wednesday is 4. A time without a date falls on 30-12-1899.
    checkFormats({
        { t, "dd-mm-yyyy", "05-03-2025" },
        { t, "d/m/yy", "5/3/25" },
        { t, "dddd", "miércoles" },
        { t, "ddd", "mié" },
        { t, "mmmm", "marzo" },
        { t, "mmm", "mar" },
        { t, "hh:nn:ss", "21:05:33" },
        { t, "hh:mm", "21:05" },
        { t, "h:n:s", "21:5:33" },
        { t, "hh:nn AM/PM", "09:05 PM" },
        { morning, "h am/pm", "9 am" },
        { t, "yyyy", "2025" },
        { t, "q", "1" },
        { t, "w", "4" },
        { t, "ww", "10" },
        { t, "y", "64" },
        { QDateTime(QDate(2026, 12, 16), QTime(5, 30, 7)), "DDMMYYY_hhmmss", "161226350_053007" },
        { QDateTime(QDate(2026, 1, 5), QTime(5, 30, 7)), "DDMMYYYhhmmss", "0501265053007" },
        { t, "MM/DD/YYYY", "03/05/2025" },
        { t, "\"Hoy es \"dddd", "Hoy es miércoles" },
        { t, "Long Date", "miércoles, 5 de marzo de 2025" },
        { t, "Short Date", "05/03/2025" },
        { t, "Medium Date", "05-mar-25" },
        { t, "Long Time", "21:05:33" },
        { morning, "Long Time", "9:05:03" },
        { t, "Short Time", "21:05" },
        { t, "Medium Time", "09:05 PM" },
        { t, "General Date", "05/03/2025 21:05:33" },
        { QDate(2025, 3, 5), "General Date", "05/03/2025" },
        { QTime(9, 5, 3), "General Date", "9:05:03" },
        { QTime(9, 5, 3), "dd-mm-yyyy", "30-12-1899" },
    });
}

TEST(VbRound, HalvesToEvenOnTheDecimalValue)
{
    // An exact half goes to the even neighbour, again judged on the decimal digits: 2.345 goes
    // down to 2.34, but 2.675, though stored slightly below the half, goes up to 2.68. 2.3451 is
    // past the half and simply rounds up.
    struct {
        double x;
        int n;
        double expected;
    } cases[] = {
        { 2.5, 0, 2 },
        { 3.5, 0, 4 },
        { -2.5, 0, -2 },
        { 0.5, 0, 0 },
        { 1.5, 0, 2 },
        { 2.345, 2, 2.34 },
        { 0.285, 2, 0.28 },
        { 2.675, 2, 2.68 },
        { 1.005, 2, 1.0 },
        { 123.456, 1, 123.5 },
        { 2.3451, 2, 2.35 },
        { 99.995, 2, 100.0 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(vb::round(c.x, c.n), c.expected) << c.x << " to " << c.n;
    EXPECT_EQ(errorOf([] { vb::round(1.0, -1); }), vb::kInvalidProcedureCall);
}

TEST(VbConversions, CIntAndCLngHalvesToEvenAndOverflow)
{
    EXPECT_EQ(vb::cint(2.5), 2);
    EXPECT_EQ(vb::cint(3.5), 4);
    EXPECT_EQ(vb::cint(-2.5), -2);
    EXPECT_EQ(vb::cint(QStringLiteral("2,5")), 2);
    EXPECT_EQ(vb::cint(QStringLiteral(" 1.234,5 ")), 1234);
    EXPECT_EQ(vb::cint(true), -1);
    EXPECT_EQ(vb::cint(QVariant::fromValue(Currency::fromRaw(25000))), 2);
    EXPECT_EQ(vb::cint(32767.4), 32767);
    // The range is checked after rounding: 32767.4 fits, but 32767.5 becomes 32768, one past the
    // 16-bit limit.
    EXPECT_EQ(errorOf([] { vb::cint(32767.5); }), err::Overflow);
    EXPECT_EQ(errorOf([] { vb::cint(-32769); }), err::Overflow);
    EXPECT_EQ(errorOf([] { vb::cint(QStringLiteral("abc")); }), err::TypeMismatch);
    EXPECT_EQ(errorOf([] { vb::cint(QStringLiteral("")); }), err::TypeMismatch);
    // Null has an error of its own, unlike the empty text above, which is a type mismatch.
    EXPECT_EQ(errorOf([] { vb::cint(QVariant()); }), vb::kInvalidUseOfNull);

    EXPECT_EQ(vb::clng(QStringLiteral("3,5")), 4);
    EXPECT_EQ(vb::clng(2147483646.5), 2147483646);
    EXPECT_EQ(errorOf([] { vb::clng(2147483647.5); }), err::Overflow);
    EXPECT_EQ(errorOf([] { vb::clng(QVariant::fromValue(qlonglong(3000000000LL))); }), err::Overflow);
    EXPECT_EQ(vb::cbyte(255.4), 255);
    EXPECT_EQ(errorOf([] { vb::cbyte(-1); }), err::Overflow);
}

TEST(VbConversions, CDblReadsRegionalText)
{
    EXPECT_DOUBLE_EQ(vb::cdbl(QStringLiteral("1.234,5")), 1234.5);
    EXPECT_DOUBLE_EQ(vb::cdbl(QStringLiteral("2.5")), 25.0); // the point groups thousands
    EXPECT_DOUBLE_EQ(vb::cdbl(QStringLiteral(" -3,25 ")), -3.25);
    EXPECT_DOUBLE_EQ(vb::cdbl(QStringLiteral("1,5E+3")), 1500.0);
    EXPECT_DOUBLE_EQ(vb::cdbl(QStringLiteral("&H1F")), 31.0);
    EXPECT_DOUBLE_EQ(vb::cdbl(QStringLiteral("12,50 €")), 12.5);
    EXPECT_DOUBLE_EQ(vb::cdbl(QStringLiteral(",5")), 0.5);
    EXPECT_DOUBLE_EQ(vb::cdbl(QStringLiteral("-,5")), -0.5);
    EXPECT_DOUBLE_EQ(vb::cdbl(QStringLiteral("5,")), 5.0);
    EXPECT_DOUBLE_EQ(vb::cdbl(QDate(2025, 3, 5)), 45721.0);
    EXPECT_EQ(errorOf([] { vb::cdbl(QStringLiteral("12a")); }), err::TypeMismatch);
    EXPECT_EQ(errorOf([] { vb::cdbl(QStringLiteral("-")); }), err::TypeMismatch);
    EXPECT_FLOAT_EQ(vb::csng(QStringLiteral("0,1")), 0.1f);
    EXPECT_EQ(errorOf([] { vb::csng(1e300); }), err::Overflow);
    // intPart goes down to the next lower whole number, while fix cuts toward zero; they differ
    // only for negative fractions.
    EXPECT_DOUBLE_EQ(vb::intPart(-2.5), -3.0);
    EXPECT_DOUBLE_EQ(vb::intPart(2.7), 2.0);
    EXPECT_DOUBLE_EQ(vb::fix(-2.5), -2.0);
}

TEST(VbConversions, Val)
{
    // Unlike cdbl, val takes the point as the decimal mark. It skips blanks, even between digits,
    // and stops at the first character that does not fit, so "1,5" is 1 and "abc" is 0 rather than
    // an error. Four hex digits read as a signed 16-bit number, which makes &HFFFF -1.
    struct {
        const char* text;
        double expected;
    } cases[] = {
        { "  12 34abc", 1234 },
        { "1.5.6", 1.5 },
        { "&H1F", 31 },
        { "&HFFFF", -1 },
        { "&O17", 15 },
        { "1e3", 1000 },
        { "-2.5x", -2.5 },
        { "abc", 0 },
        { "", 0 },
        { "\t 7", 7 },
        { "1,5", 1 },
        { ".5", 0.5 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(vb::val(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(VbConversions, StrAndCStr)
{
    // str keeps a leading space where the minus would go, writes a point and drops the zero before
    // it.
    EXPECT_EQ(vb::str(2.5), QStringLiteral(" 2.5"));
    EXPECT_EQ(vb::str(-2.5), QStringLiteral("-2.5"));
    EXPECT_EQ(vb::str(0), QStringLiteral(" 0"));
    EXPECT_EQ(vb::str(3.0), QStringLiteral(" 3"));
    EXPECT_EQ(vb::str(0.5), QStringLiteral(" .5"));
    EXPECT_EQ(vb::str(1e20), QStringLiteral(" 1E+20"));

    EXPECT_EQ(vb::cstr(1234.5), QStringLiteral("1234,5"));
    EXPECT_EQ(vb::cstr(0.5), QStringLiteral("0,5"));
    // A Double shows at most 15 significant digits, which hides the binary tail of 0.1 + 0.2. A
    // Single such as 0.1f needs a shorter cut, or 0,100000001490116 would appear.
    EXPECT_EQ(vb::cstr(1.0 / 3.0), QStringLiteral("0,333333333333333"));
    EXPECT_EQ(vb::cstr(0.1 + 0.2), QStringLiteral("0,3"));
    EXPECT_EQ(vb::cstr(QVariant::fromValue(0.1f)), QStringLiteral("0,1"));
    EXPECT_EQ(vb::cstr(1e20), QStringLiteral("1E+20"));
    EXPECT_EQ(vb::cstr(1.5e-7), QStringLiteral("1,5E-07"));
    EXPECT_EQ(vb::cstr(42), QStringLiteral("42"));
    EXPECT_EQ(vb::cstr(QVariant::fromValue(Currency::fromRaw(125000))), QStringLiteral("12,5"));
    EXPECT_EQ(vb::cstr(QDate(2025, 3, 5)), QStringLiteral("05/03/2025"));
    EXPECT_EQ(vb::cstr(QDateTime(QDate(2025, 3, 5), QTime(21, 5, 33))), QStringLiteral("05/03/2025 21:05:33"));
    EXPECT_EQ(vb::cstr(QTime(9, 5, 3)), QStringLiteral("9:05:03"));
    EXPECT_EQ(vb::cstr(true), QStringLiteral("Verdadero"));
    EXPECT_EQ(vb::cstr(QVariant()), QString());
}

TEST(VbConversions, CDateReadsDayMonthYear)
{
    const int year = QDate::currentDate().year();
    // Day, month, year is the normal order; 25 cannot be a month, so in 12/25/2024 the month
    // leads, and a four-digit first number is the year. Two-digit years split between centuries:
    // 25 is 2025, 45 is 1945. A time alone gets the date 30-12-1899, and "5-3" the current year.
    struct {
        const char* text;
        QDateTime expected;
    } cases[] = {
        { "05-03-2025", QDateTime(QDate(2025, 3, 5), QTime(0, 0)) },
        { "5/3/25", QDateTime(QDate(2025, 3, 5), QTime(0, 0)) },
        { "5.3.1999", QDateTime(QDate(1999, 3, 5), QTime(0, 0)) },
        { "5-3-45", QDateTime(QDate(1945, 3, 5), QTime(0, 0)) },
        { "21:05:33", QDateTime(QDate(1899, 12, 30), QTime(21, 5, 33)) },
        { "9:05 pm", QDateTime(QDate(1899, 12, 30), QTime(21, 5)) },
        { "05-03-2025 21:05", QDateTime(QDate(2025, 3, 5), QTime(21, 5)) },
        { "12/25/2024", QDateTime(QDate(2024, 12, 25), QTime(0, 0)) },
        { "2024-12-25", QDateTime(QDate(2024, 12, 25), QTime(0, 0)) },
        { "5 de marzo de 2025", QDateTime(QDate(2025, 3, 5), QTime(0, 0)) },
        { "5-3", QDateTime(QDate(year, 3, 5), QTime(0, 0)) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::cdate(QString::fromUtf8(c.text)), c.expected) << c.text;
    EXPECT_EQ(vb::cdate(45721.5), QDateTime(QDate(2025, 3, 5), QTime(12, 0)));
    EXPECT_EQ(errorOf([] { vb::cdate(QStringLiteral("31-02-2025")); }), err::TypeMismatch);
    EXPECT_EQ(errorOf([] { vb::cdate(QStringLiteral("hola")); }), err::TypeMismatch);
    EXPECT_EQ(errorOf([] { vb::cdate(QStringLiteral("25:00")); }), err::TypeMismatch);

    EXPECT_TRUE(vb::isDate(QStringLiteral("05-03-2025")));
    // 1.234 is a number rather than a date, and a year alone is not a date either; month and year
    // are enough.
    EXPECT_FALSE(vb::isDate(QStringLiteral("1.234")));
    EXPECT_FALSE(vb::isDate(QStringLiteral("2025")));
    EXPECT_TRUE(vb::isDate(QStringLiteral("3-2025")));
    EXPECT_TRUE(vb::isNumeric(QStringLiteral("1.234,5")));
    EXPECT_FALSE(vb::isNumeric(QStringLiteral("12a")));
    EXPECT_TRUE(vb::isZeroDate(vb::zeroDate()));
}
