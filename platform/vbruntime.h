#pragma once
// The classic runtime's conversions that the system's rules are written in,
// reproduced exactly: Format (halves away from zero), Round and CInt/CLng
// (halves to even), Val, Str, Int and Fix. Numbers are written with the
// Spanish regional separators the program always applies (decimal comma,
// thousands point) whatever the machine's locale, dates as the system shows
// them (day-month-year).

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace vq::vb {

// Format(value, format): numeric formats ("0", "0.00", "#,##0.00", "0000",
// "0%", sections separated by ';'), date formats ("dd-mm-yyyy", "hh:nn:ss",
// "yyyy", "mm", "dddd" ...), and the named formats ("Fixed", "Standard",
// "Currency", "Percent", "General Number", "Short Date", "Long Time" ...).
// In format strings "." is the decimal place holder and "," the thousands
// separator, as in the classic runtime; the output uses "," and ".".
// A Null value gives "".
QString format(const QVariant& value, const QString& fmt = {});

// Round(x, n): halves to even on the decimal value.
double round(double x, int decimals = 0);
// CInt / CLng: halves to even; throw VqError(err::Overflow) out of range,
// VqError(err::TypeMismatch) for text that is not a number.
int16_t cint(const QVariant& v);
int32_t clng(const QVariant& v);
double cdbl(const QVariant& v);
// Int (towards minus infinity) and Fix (towards zero).
double intPart(double x);
double fix(double x);
// Val: the leading number of a text, "." as decimal mark, blanks ignored,
// "&H" hex; 0 when none.
double val(const QString& text);
// Str: the number with a leading blank for positives, "." as decimal mark.
QString str(double x);
// CStr of a number or date with the regional settings (decimal comma).
QString cstr(const QVariant& v);

} // namespace vq::vb
