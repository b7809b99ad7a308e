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
#include <cstdint>

namespace vq::vb {

// Format(value, format): numeric formats ("0", "0.00", "#,##0.00", "0000",
// "0%", sections separated by ';'), date formats ("dd-mm-yyyy", "hh:nn:ss",
// "yyyy", "mm", "dddd" ...), and the named formats ("Fixed", "Standard",
// "Currency", "Percent", "General Number", "Short Date", "Long Time" ...).
// In format strings "." is the decimal place holder and "," the thousands
// separator, as in the classic runtime; the output uses "," and ".".
// Numbers are rounded on their decimal digits (15 significant digits of a
// Double, 7 of a Single, the exact value of a Currency), so 2.345 with "0.00"
// gives "2,35". A negative value that rounds to zero keeps its sign ("-0,00"),
// as the classic runtime does. The regional forms used: short date
// "dd/mm/yyyy", long date "dddd, d de mmmm de yyyy", medium date "dd-mmm-yy",
// long time "h:nn:ss", short time "h:nn", medium time "hh:nn AM/PM"; "/" and
// ":" are the date and time separators; Spanish day and month names.
// A Null value gives "" (or the text of a fourth section).
QString format(const QVariant& value, const QString& fmt = {});

// Round(x, n): halves to even on the decimal value as written (15
// significant digits), not on its binary form: amounts are typed decimals, so
// Round(2.345, 2) is 2.34 and Round(2.675, 2) is 2.68. Negative n: VqError(5).
double round(double x, int decimals = 0);
// CInt / CLng: halves to even on the binary value, as the runtime does;
// throw VqError(err::Overflow) out of range, VqError(err::TypeMismatch) for
// text that is not a number (texts read with the regional settings: "1.234,5"),
// VqError(kInvalidUseOfNull) for Null.
int16_t cint(const QVariant& v);
int32_t clng(const QVariant& v);
double cdbl(const QVariant& v);
// Int (towards minus infinity) and Fix (towards zero).
double intPart(double x);
double fix(double x);
// Val: the leading number of a text, "." as decimal mark, blanks ignored,
// "&H" hex and "&O" octal (16-bit when they fit: "&HFFFF" is -1), an
// exponent "1e3"; stops at the first other character; 0 when none.
double val(const QString& text);
// Str: the number with a leading blank for positives, "." as decimal mark,
// no 0 before the point (" .5").
QString str(double x);
// CStr of a number or date with the regional settings (decimal comma).
// Dates as the general date: "dd/mm/yyyy", "h:nn:ss", or both with a blank
// between; yes/no values as "Verdadero" / "Falso"; Null gives "".
QString cstr(const QVariant& v);

// CByte and CSng, with the same rules as CInt (Overflow, TypeMismatch).
uint8_t cbyte(const QVariant& v);
float csng(const QVariant& v);
// CDate: dates as they are, numbers as days since 30-12-1899, texts read in
// the regional order (day-month-year, "-", "/" or "." between, two-digit
// years 00-29 as 20xx; a time "h:nn[:ss]" alone or after the date).
// TypeMismatch for a text that is no date.
QDateTime cdate(const QVariant& v);
// IsNumeric / IsDate of a value (texts with the regional settings).
bool isNumeric(const QVariant& v);
bool isDate(const QVariant& v);
// The zero date, 30-12-1899 00:00:00, which the program uses for "no date".
QDateTime zeroDate();
bool isZeroDate(const QDateTime& d);

// Error numbers of the runtime that the database layer has no name for.
constexpr int kInvalidProcedureCall = 5; // "Argumento o llamada a procedimiento no válida"
constexpr int kInvalidUseOfNull = 94; // "Uso no válido de Null"

} // namespace vq::vb
