// The Jet functions, aggregates, collation and LIKE registered on every
// SQLite connection. The translator writes calls to them as jet_<name>.

#include "platform/currency.h"
#include "platform/db/jetdates.h"
#include "platform/db/jetsql.h"
#include "platform/db/jettext.h"
#include "platform/error.h"
#include "platform/vbruntime.h"

#include <QDateTime>
#include <cmath>
#include <sqlite3.h>

namespace vq::db {

namespace {

    using jet::DateParts;

    // Supplies SQLite with the functions, the First and Last aggregates and the collation that Jet
    // SQL expects. registerJetFunctions binds each scalar through guarded, which runs the function
    // and turns a thrown error into an SQLite error. The functions read their arguments with the
    // small converters at the top (textOf, numberOf, longOf, dateOf) and answer through
    // resultText, resultNumber or SQLite's own result calls. Dates travel as plain OLE numbers,
    // split into a day and seconds for calendar work, and True is -1. Only the aggregates keep
    // state between calls; LIKE also caches its compiled pattern.
    constexpr int kInvalidCall = 5; // "Argumento o llamada a procedimiento no válida"

    [[noreturn]] void invalidCall()
    {
        throw VqError(kInvalidCall, QStringLiteral("Argumento o llamada a procedimiento no válida"));
    }

    [[noreturn]] void typeMismatch() { throw VqError(err::TypeMismatch, QStringLiteral("No coinciden los tipos")); }

    bool isNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

    // Looks at every argument passed, optional ones included, so a Null in an optional place also
    // counts.
    bool anyNull(int n, sqlite3_value** a)
    {
        for (int i = 0; i < n; ++i)
            if (isNull(a[i]))
                return true;
        return false;
    }

    // The byte count is passed along, so a zero character inside the text does not cut it short.
    // The QString is a copy and stays valid after SQLite releases the value.
    QString rawText(sqlite3_value* v)
    {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    }

    // Null becomes an invalid variant. Blobs are copied, since SQLite's buffer does not outlast
    // the call.
    QVariant toVariant(sqlite3_value* v)
    {
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_value_int64(v)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_value_double(v));
        case SQLITE_TEXT:
            return QVariant(rawText(v));
        case SQLITE_BLOB:
            return QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
        default:
            return QVariant();
        }
    }

    // A value as text, the way Jet turns it into text (numbers with the
    // regional decimal comma).
    QString textOf(sqlite3_value* v)
    {
        // Null gives empty text here, so a function that must answer Null has to test for it
        // first. A blob is read as UTF-8 text.
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return QString::number(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            return vb::cstr(QVariant(sqlite3_value_double(v)));
        case SQLITE_NULL:
            return QString();
        default:
            return rawText(v);
        }
    }

    // Null and blobs raise a type mismatch instead of counting as 0, so callers deal with Null
    // beforehand. Integers beyond 2^53 may lose their last digits as a double.
    double numberOf(sqlite3_value* v)
    {
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return double(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            return sqlite3_value_double(v);
        case SQLITE_TEXT:
            return vb::cdbl(QVariant(rawText(v)));
        default:
            typeMismatch();
        }
    }

    // Whole-number arguments (lengths, positions, counts): rounded as CLng does.
    int64_t longOf(sqlite3_value* v)
    {
        // An integer is returned as it is, with all 64 bits; only the other kinds go through the
        // conversion and its rounding.
        if (sqlite3_value_type(v) == SQLITE_INTEGER)
            return sqlite3_value_int64(v);
        return vb::clng(toVariant(v));
    }

    // Text must read as a date, day first; numeric text is handed to the date parser as well and
    // not taken as a day number. A real number is the OLE date itself: 45275 is 15-12-2023.
    double dateOf(sqlite3_value* v)
    {
        if (sqlite3_value_type(v) == SQLITE_TEXT) {
            auto d = jet::parseRegionalDate(rawText(v));
            if (!d)
                typeMismatch();
            return *d;
        }
        return numberOf(v);
    }

    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, which is needed because the buffer
    // dies when this returns.
    void resultText(sqlite3_context* c, const QString& s)
    {
        QByteArray u = s.toUtf8();
        sqlite3_result_text(c, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }

    // Infinity and NaN become an overflow error. SQLite would otherwise turn a NaN into NULL
    // without a word.
    void resultNumber(sqlite3_context* c, double d)
    {
        if (!std::isfinite(d))
            throw VqError(err::Overflow, QStringLiteral("Desbordamiento"));
        sqlite3_result_double(c, d);
    }

    using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);

    // Runs a function, turning the runtime's errors into SQLite errors that carry
    // the Spanish description.
    template <Fn F> void guarded(sqlite3_context* c, int n, sqlite3_value** a)
    {
        // SQLite is C code and an exception must not travel through its frames, so every scalar is
        // registered through this wrapper. The function is a template argument because SQLite
        // needs a plain function pointer for each.
        try {
            F(c, n, a);
        } catch (const VqError& e) {
            // The number travels with the text: "vqerr<US>number<US>text".
            QByteArray m = "vqerr\x1f" + QByteArray::number(e.numero()) + '\x1f' + e.descripcion().toUtf8();
            sqlite3_result_error(c, m.constData(), int(m.size()));
        } catch (const std::exception& e) {
            // Other exceptions carry no number, so their text goes out without the prefix; -1
            // tells SQLite to read up to the terminating zero.
            sqlite3_result_error(c, e.what(), -1);
        }
    }

// A function of one argument whose Null gives Null.
#define NULL_IN_NULL_OUT                                                                                               \
    if (anyNull(n, a)) {                                                                                               \
        sqlite3_result_null(c);                                                                                        \
        return;                                                                                                        \
    }

    // ---- conversions ------------------------------------------------------

    void fnIIf(sqlite3_context* c, int, sqlite3_value** a)
    {
        // A Null condition counts as false. Both results arrive already computed, as arguments,
        // and the chosen one keeps its type.
        bool cond = !isNull(a[0]) && numberOf(a[0]) != 0;
        sqlite3_result_value(c, cond ? a[1] : a[2]);
    }

    // Without a second argument a Null becomes empty text, not 0. A value that is not Null passes
    // through with its type unchanged.
    void fnNz(sqlite3_context* c, int n, sqlite3_value** a)
    {
        if (!isNull(a[0]))
            sqlite3_result_value(c, a[0]);
        else if (n > 1)
            sqlite3_result_value(c, a[1]);
        else
            sqlite3_result_text(c, "", 0, SQLITE_STATIC);
    }

    // True is -1, as in Visual Basic, so that Not, which flips the bits, turns it into 0.
    void fnIsNull(sqlite3_context* c, int, sqlite3_value** a) { sqlite3_result_int(c, isNull(a[0]) ? -1 : 0); }

    void fnVal(sqlite3_context* c, int n, sqlite3_value** a)
    {
        // The macro expands to a test and a return in this function, so it needs the parameter
        // names c, n and a, and must stand before any argument is read.
        NULL_IN_NULL_OUT
        if (sqlite3_value_type(a[0]) == SQLITE_TEXT)
            resultNumber(c, vb::val(rawText(a[0])));
        else
            sqlite3_result_value(c, a[0]);
    }

    void fnStr(sqlite3_context* c, int n, sqlite3_value** a)
    {
        NULL_IN_NULL_OUT
        resultText(c, vb::str(numberOf(a[0])));
    }

    void fnCStr(sqlite3_context* c, int n, sqlite3_value** a)
    {
        NULL_IN_NULL_OUT
        resultText(c, sqlite3_value_type(a[0]) == SQLITE_TEXT ? rawText(a[0]) : vb::cstr(toVariant(a[0])));
    }

    void fnCLng(sqlite3_context* c, int n, sqlite3_value** a)
    {
        NULL_IN_NULL_OUT
        sqlite3_result_int64(c, vb::clng(toVariant(a[0])));
    }

    void fnCInt(sqlite3_context* c, int n, sqlite3_value** a)
    {
        NULL_IN_NULL_OUT
        sqlite3_result_int(c, vb::cint(toVariant(a[0])));
    }

    void fnCDbl(sqlite3_context* c, int n, sqlite3_value** a)
    {
        NULL_IN_NULL_OUT
        resultNumber(c, numberOf(a[0]));
    }

    void fnCCur(sqlite3_context* c, int n, sqlite3_value** a)
    {
        NULL_IN_NULL_OUT
        double d = numberOf(a[0]);
        // The range is tested before the conversion, so fromDoubleBankers never receives a larger
        // amount. The result goes back to SQLite as a double, already rounded by the Currency
        // type.
        if (std::fabs(d) > 922337203685477.0)
            throw VqError(err::Overflow, QStringLiteral("Desbordamiento"));
        sqlite3_result_double(c, Currency::fromDoubleBankers(d).toDouble());
    }

    void fnCSng(sqlite3_context* c, int n, sqlite3_value** a)
    {
        // The trip through float drops the digits a Single cannot hold. A value too large for it,
        // such as 1e39, becomes infinity and resultNumber reports an overflow.
        NULL_IN_NULL_OUT
        resultNumber(c, double(float(numberOf(a[0]))));
    }

    void fnCDate(sqlite3_context* c, int n, sqlite3_value** a)
    {
        NULL_IN_NULL_OUT
        resultNumber(c, dateOf(a[0]));
    }

    void fnCBool(sqlite3_context* c, int n, sqlite3_value** a)
    {
        NULL_IN_NULL_OUT
        if (sqlite3_value_type(a[0]) == SQLITE_TEXT) {
            // The words for true and false are known in English and Spanish, whatever their case
            // and outer blanks. Other text has to convert to a number, where anything but 0 is
            // true.
            QString t = rawText(a[0]).trimmed();
            if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
                || t.compare(QLatin1String("verdadero"), Qt::CaseInsensitive) == 0) {
                sqlite3_result_int(c, -1);
                return;
            }
            if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0
                || t.compare(QLatin1String("falso"), Qt::CaseInsensitive) == 0) {
                sqlite3_result_int(c, 0);
                return;
            }
        }
        sqlite3_result_int(c, numberOf(a[0]) != 0 ? -1 : 0);
    }

    // ---- numbers ----------------------------------------------------------

    template <double (*Op)(double)> void fnWhole(sqlite3_context* c, int n, sqlite3_value** a)
    {
        // Op is chosen at registration: vb::intPart for jet_int and vb::fix for jet_fix. Integers
        // skip it, which spares them the loss of digits in a double.
        NULL_IN_NULL_OUT
        if (sqlite3_value_type(a[0]) == SQLITE_INTEGER)
            sqlite3_result_value(c, a[0]);
        else
            resultNumber(c, Op(numberOf(a[0])));
    }

    void fnRound(sqlite3_context* c, int n, sqlite3_value** a)
    {
        NULL_IN_NULL_OUT
        int64_t decimals = n > 1 ? longOf(a[1]) : 0;
        // The number of decimals is checked even when the value is an integer, so a wrong argument
        // fails the same way for every row.
        if (decimals < 0 || decimals > 15)
            invalidCall();
        if (sqlite3_value_type(a[0]) == SQLITE_INTEGER)
            sqlite3_result_value(c, a[0]);
        else
            resultNumber(c, vb::round(numberOf(a[0]), int(decimals)));
    }

    void fnAbs(sqlite3_context* c, int n, sqlite3_value** a)
    {
        // The lowest 64-bit integer has no positive counterpart, so it takes the floating-point
        // path instead of overflowing.
        NULL_IN_NULL_OUT
        if (sqlite3_value_type(a[0]) == SQLITE_INTEGER && sqlite3_value_int64(a[0]) != INT64_MIN)
            sqlite3_result_int64(c, std::llabs(sqlite3_value_int64(a[0])));
        else
            resultNumber(c, std::fabs(numberOf(a[0])));
    }

    void fnSgn(sqlite3_context* c, int n, sqlite3_value** a)
    {
        NULL_IN_NULL_OUT
        double d = numberOf(a[0]);
        sqlite3_result_int(c, d > 0 ? 1 : (d < 0 ? -1 : 0));
    }

    void fnSqr(sqlite3_context* c, int n, sqlite3_value** a)
    {
        NULL_IN_NULL_OUT
        double d = numberOf(a[0]);
        // Tested here because the square root would give NaN, which resultNumber would report as
        // an overflow instead of an invalid call.
        if (d < 0)
            invalidCall();
        resultNumber(c, std::sqrt(d));
    }

    // Operands of "\" and Mod are rounded to whole numbers first.
    void fnIntDiv(sqlite3_context* c, int n, sqlite3_value** a)
    {
        NULL_IN_NULL_OUT
        int64_t x = longOf(a[0]), y = longOf(a[1]);
        if (y == 0)
            throw VqError(err::DivisionByZero, QStringLiteral("División por cero"));
        sqlite3_result_int64(c, x / y);
    }

    void fnMod(sqlite3_context* c, int n, sqlite3_value** a)
    {
        NULL_IN_NULL_OUT
        int64_t x = longOf(a[0]), y = longOf(a[1]);
        if (y == 0)
            throw VqError(err::DivisionByZero, QStringLiteral("División por cero"));
        // The remainder takes the sign of the first operand: -7 Mod 3 gives -1. With 7.6 Mod 3 the
        // first operand becomes 8 and the result is 2.
        sqlite3_result_int64(c, x % y);
    }

    void fnPow(sqlite3_context* c, int n, sqlite3_value** a)
    {
        NULL_IN_NULL_OUT
        double x = numberOf(a[0]), y = numberOf(a[1]);
        // A negative base with a fractional exponent has no real result. Raising 0 to a negative
        // power passes this test and ends as an overflow, since the result is infinite.
        if (x < 0 && y != std::trunc(y))
            invalidCall();
        resultNumber(c, std::pow(x, y));
    }

    // "+" between values of unknown kind: two texts are joined, anything else
    // is added as numbers.
    void fnAdd(sqlite3_context* c, int n, sqlite3_value** a)
    {
        NULL_IN_NULL_OUT
        int t0 = sqlite3_value_type(a[0]), t1 = sqlite3_value_type(a[1]);
        // Only two texts are joined: "1" + "2" gives "12", while "1" + 2 gives 3.
        if (t0 == SQLITE_TEXT && t1 == SQLITE_TEXT) {
            resultText(c, rawText(a[0]) + rawText(a[1]));
            return;
        }
        int64_t sum;
        // Two integers stay an integer as long as the sum fits in 64 bits. When it does not, the
        // code falls through and adds them as doubles.
        if (t0 == SQLITE_INTEGER && t1 == SQLITE_INTEGER
            && !__builtin_add_overflow(sqlite3_value_int64(a[0]), sqlite3_value_int64(a[1]), &sum)) {
            sqlite3_result_int64(c, sum);
            return;
        }
        resultNumber(c, numberOf(a[0]) + numberOf(a[1]));
    }

    // "&": Null counts as empty text; the result is Null only when every operand is.
    void fnConcat(sqlite3_context* c, int n, sqlite3_value** a)
    {
        QString s;
        bool any = false;
        for (int i = 0; i < n; ++i) {
            if (isNull(a[i]))
                continue;
            // Remembers that some operand was not Null, since the text alone cannot tell: "" &
            // Null must give empty text and not Null.
            any = true;
            s += textOf(a[i]);
        }
        if (any)
            resultText(c, s);
        else
            sqlite3_result_null(c);
    }

    // ---- text ---------------------------------------------------------------

    int64_t lengthArg(sqlite3_value* v)
    {
        int64_t k = longOf(v);
        // QString takes a negative length to mean the whole string, so it has to be refused before
        // it gets there.
        if (k < 0)
            invalidCall();
        return k;
    }

    void fnLeft(sqlite3_context* c, int n, sqlite3_value** a)
    {
        NULL_IN_NULL_OUT
        resultText(c, textOf(a[0]).left(qsizetype(lengthArg(a[1]))));
    }

    void fnRight(sqlite3_context* c, int n, sqlite3_value** a)
    {
        NULL_IN_NULL_OUT
        resultText(c, textOf(a[0]).right(qsizetype(lengthArg(a[1]))));
    }

    void fnMid(sqlite3_context* c, int n, sqlite3_value** a)
    {
        NULL_IN_NULL_OUT
        int64_t start = longOf(a[1]);
        // Positions count from 1, hence the -1 below: Mid("abcdef", 3, 2) calls mid(2, 2) and
        // gives "cd". A start past the end gives empty text, and the length is then not looked at.
        if (start < 1)
            invalidCall();
        QString s = textOf(a[0]);
        if (start > s.size()) {
            resultText(c, QString());
            return;
        }
        resultText(c, n > 2 ? s.mid(qsizetype(start - 1), qsizetype(lengthArg(a[2]))) : s.mid(qsizetype(start - 1)));
    }

    void fnLen(sqlite3_context* c, int n, sqlite3_value** a)
    {
        // Counts UTF-16 units, so a character outside the basic plane counts as two. A number is
        // measured by its text form: 1234 gives 4.
        NULL_IN_NULL_OUT
        sqlite3_result_int64(c, textOf(a[0]).size());
    }

    // Removes only the plain space; tabs, line breaks and non-breaking spaces stay, which is why
    // QString::trimmed is not used. For text made of spaces alone the two ends meet and the result
    // is empty.
    QString trimSpaces(const QString& s, bool left, bool right)
    {
        qsizetype b = 0, e = s.size();
        if (left)
            while (b < e && s[b] == QLatin1Char(' '))
                ++b;
        if (right)
            while (e > b && s[e - 1] == QLatin1Char(' '))
                --e;
        return s.mid(b, e - b);
    }

    void fnTrim(sqlite3_context* c, int n, sqlite3_value** a)
    {
        NULL_IN_NULL_OUT
        resultText(c, trimSpaces(textOf(a[0]), true, true));
    }

    void fnLTrim(sqlite3_context* c, int n, sqlite3_value** a)
    {
        NULL_IN_NULL_OUT
        resultText(c, trimSpaces(textOf(a[0]), true, false));
    }

    void fnRTrim(sqlite3_context* c, int n, sqlite3_value** a)
    {
        NULL_IN_NULL_OUT
        resultText(c, trimSpaces(textOf(a[0]), false, true));
    }

    void fnUCase(sqlite3_context* c, int n, sqlite3_value** a)
    {
        NULL_IN_NULL_OUT
        resultText(c, textOf(a[0]).toUpper());
    }

    void fnLCase(sqlite3_context* c, int n, sqlite3_value** a)
    {
        NULL_IN_NULL_OUT
        resultText(c, textOf(a[0]).toLower());
    }

    // Compare mode argument: 0 binary, 1 text; -1 (the database's) is text here.
    Qt::CaseSensitivity compareMode(sqlite3_value* v)
    {
        if (isNull(v))
            invalidCall();
        int64_t m = longOf(v);
        // Only 0 respects case; -1, 1 and 2 all ignore it. Null and numbers outside the range are
        // an invalid call.
        if (m < -1 || m > 2)
            invalidCall();
        return m == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
    }

    // InStr([start,] text, sought [, compare]); compares ignoring case, as the
    // database's comparison does.
    void fnInStr(sqlite3_context* c, int n, sqlite3_value** a)
    {
        int64_t start = 1;
        int first = 0;
        Qt::CaseSensitivity cs = Qt::CaseInsensitive;
        // From three arguments on, the first is the start and the texts move one place along. A
        // compare mode can therefore be given only together with a start.
        if (n >= 3) {
            if (isNull(a[0]))
                invalidCall();
            start = longOf(a[0]);
            if (start < 1)
                invalidCall();
            first = 1;
            if (n == 4)
                cs = compareMode(a[3]);
        }
        if (isNull(a[first]) || isNull(a[first + 1])) {
            sqlite3_result_null(c);
            return;
        }
        QString s = textOf(a[first]), sought = textOf(a[first + 1]);
        // This comes before the test for an empty sought text, so searching in an empty text gives
        // 0 whatever is sought.
        if (start > s.size()) {
            sqlite3_result_int(c, 0);
            return;
        }
        if (sought.isEmpty()) {
            sqlite3_result_int64(c, start);
            return;
        }
        // indexOf counts from 0 and gives -1 for no match, so adding 1 yields a position from 1,
        // or 0 for nothing found. InStr(3, "abcabc", "B") searches from index 2, hits index 4 and
        // returns 5.
        sqlite3_result_int64(c, s.indexOf(sought, qsizetype(start - 1), cs) + 1);
    }

    // Replace(text, find, with [, start [, count [, compare]]])
    void fnReplace(sqlite3_context* c, int n, sqlite3_value** a)
    {
        // Only a Null text gives Null. A Null search text reads as empty and leaves the text as it
        // is; a Null replacement deletes the matches.
        if (isNull(a[0])) {
            sqlite3_result_null(c);
            return;
        }
        QString s = textOf(a[0]);
        QString find = textOf(a[1]), with = textOf(a[2]);
        int64_t start = n > 3 ? longOf(a[3]) : 1;
        int64_t count = n > 4 ? longOf(a[4]) : -1;
        Qt::CaseSensitivity cs = n > 5 ? compareMode(a[5]) : Qt::CaseInsensitive;
        if (start < 1 || count < -1)
            invalidCall();
        // As in the runtime, the result starts at "start".
        s = start > s.size() ? QString() : s.mid(qsizetype(start - 1));
        // An empty search text has to leave here: it would match at every position without moving
        // forward, and the loop below would not end.
        if (find.isEmpty() || count == 0) {
            resultText(c, s);
            return;
        }
        QString out;
        qsizetype pos = 0;
        int64_t done = 0;
        for (;;) {
            // A count of -1 sets no limit. Replace("banana", "a", "o", 2, 2) works on "anana",
            // replaces the hits at 0 and 2, then appends the rest: "onona".
            qsizetype hit = (count >= 0 && done >= count) ? -1 : s.indexOf(find, pos, cs);
            if (hit < 0) {
                out += QStringView(s).mid(pos);
                break;
            }
            out += QStringView(s).mid(pos, hit - pos);
            out += with;
            // The search goes on behind the match in the source text. The inserted text lands in
            // out and is never searched, so a replacement that contains the sought text cannot
            // loop.
            pos = hit + find.size();
            ++done;
        }
        resultText(c, out);
    }

    void fnSpace(sqlite3_context* c, int n, sqlite3_value** a)
    {
        NULL_IN_NULL_OUT
        resultText(c, QString(qsizetype(lengthArg(a[0])), QLatin1Char(' ')));
    }

    void fnString(sqlite3_context* c, int n, sqlite3_value** a)
    {
        NULL_IN_NULL_OUT
        int64_t count = lengthArg(a[0]);
        QChar ch;
        if (sqlite3_value_type(a[1]) == SQLITE_TEXT) {
            QString t = rawText(a[1]);
            if (t.isEmpty())
                invalidCall();
            ch = t[0];
        } else {
            // Only the low byte of a code is used: 321 becomes 65, the letter A. Text instead of a
            // code supplies its first character and must not be empty.
            ch = QChar(char16_t(longOf(a[1]) & 0xFF));
        }
        resultText(c, QString(qsizetype(count), ch));
    }

    void fnStrComp(sqlite3_context* c, int n, sqlite3_value** a)
    {
        // Only the two texts decide on Null; a Null compare mode is an invalid call, raised by
        // compareMode.
        if (isNull(a[0]) || isNull(a[1])) {
            sqlite3_result_null(c);
            return;
        }
        Qt::CaseSensitivity cs = n > 2 ? compareMode(a[2]) : Qt::CaseInsensitive;
        QString x = textOf(a[0]), y = textOf(a[1]);
        int r;
        if (cs == Qt::CaseSensitive) {
            r = QString::compare(x, y, Qt::CaseSensitive);
        } else {
            QByteArray ux = x.toUtf8(), uy = y.toUtf8();
            r = jet::compareText(ux.constData(), int(ux.size()), uy.constData(), int(uy.size()));
        }
        // The comparisons promise only a sign, so the result is brought down to -1, 0 or 1.
        sqlite3_result_int(c, r < 0 ? -1 : (r > 0 ? 1 : 0));
    }

    void fnChr(sqlite3_context* c, int n, sqlite3_value** a)
    {
        NULL_IN_NULL_OUT
        int64_t code = longOf(a[0]);
        if (code < 0 || code > 255)
            invalidCall();
        // Character codes are those of the Windows-1252 code page.
        static const char16_t high[32] = { 0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
            0x0160, 0x2039, 0x0152, 0x8D, 0x017D, 0x8F, 0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178 };
        // Codes 0x80 to 0x9F are looked up, 0x80 at index 0; all the others equal their Unicode
        // value.
        char16_t ch = (code >= 0x80 && code < 0xA0) ? high[code - 0x80] : char16_t(code);
        resultText(c, QString(QChar(ch)));
    }

    void fnAsc(sqlite3_context* c, int n, sqlite3_value** a)
    {
        NULL_IN_NULL_OUT
        QString s = textOf(a[0]);
        if (s.isEmpty())
            invalidCall();
        ushort u = s[0].unicode();
        if (u >= 0x100) {
            // This table runs the mapping of fnChr backwards and must hold the same values in the
            // same order, or Asc(Chr(x)) stops giving x. Index i stands for code 0x80 + i.
            static const char16_t high[32] = { 0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
                0x2030, 0x0160, 0x2039, 0x0152, 0x8D, 0x017D, 0x8F, 0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178 };
            // A character that is not in the table answers with the code of the question mark, 63.
            int code = '?';
            for (int i = 0; i < 32; ++i)
                if (high[i] == u)
                    code = 0x80 + i;
            sqlite3_result_int(c, code);
            return;
        }
        sqlite3_result_int(c, u);
    }

    // A format made of date parts (d, m, y, h, n, s, w, q) or a named date format.
    bool isDateFormat(const QString& fmt)
    {
        static const QStringList dateNames
            = { "general date", "long date", "medium date", "short date", "long time", "medium time", "short time" };
        // These names must be settled before the letters are examined: "fixed" and "standard"
        // contain a d and would pass for date formats.
        static const QStringList numberNames = { "general number", "currency", "euro", "fixed", "standard", "percent",
            "scientific", "yes/no", "true/false", "on/off" };
        QString f = fmt.trimmed().toLower();
        if (dateNames.contains(f))
            return true;
        if (numberNames.contains(f))
            return false;
        // One digit or text placeholder outside quotes settles the matter at once as not a date,
        // even after date letters. So true is only returned after the whole format has been read:
        // "dd/mm/yyyy" is a date, "#,##0.00" is not.
        bool datePart = false;
        for (qsizetype i = 0; i < f.size(); ++i) {
            QChar ch = f[i];
            if (ch == QLatin1Char('"')) {
                qsizetype j = f.indexOf(QLatin1Char('"'), i + 1);
                // Quoted text is skipped, so its letters do not count. The index lands on the
                // closing mark and the loop steps past it; without a closing mark the scan ends.
                i = j < 0 ? f.size() : j;
            } else if (ch == QLatin1Char('\\')) {
                ++i;
            } else if (ch == QLatin1Char('0') || ch == QLatin1Char('#') || ch == QLatin1Char('%')
                || ch == QLatin1Char('@')) {
                return false;
            } else if (QStringView(u"dmyhnswq").contains(ch)) {
                datePart = true;
            }
        }
        return datePart;
    }

    void fnFormat(sqlite3_context* c, int n, sqlite3_value** a)
    {
        if (isNull(a[0])) {
            sqlite3_result_null(c);
            return;
        }
        QString fmt = n > 1 && !isNull(a[1]) ? textOf(a[1]) : QString();
        QVariant v = toVariant(a[0]);
        int type = sqlite3_value_type(a[0]);
        // The formatter needs a real date and time to apply a date format, so numbers are read as
        // OLE dates and text is parsed. Text that is no date stays as it is and goes to the
        // formatter unchanged.
        if (isDateFormat(fmt)) {
            std::optional<double> ole;
            if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
                ole = numberOf(a[0]);
            else if (type == SQLITE_TEXT)
                ole = jet::parseRegionalDate(rawText(a[0]));
            if (ole) {
                DateParts p = jet::splitOleDate(*ole);
                v = QVariant(QDateTime(p.date, QTime(0, 0).addSecs(p.seconds)));
            }
        }
        resultText(c, vb::format(v, fmt));
    }

    // ---- dates --------------------------------------------------------------

    DateParts partsOf(sqlite3_value* v) { return jet::splitOleDate(dateOf(v)); }

    // Weekday counted from the first day of the week (1 = Sunday ... 7).
    int weekdayFrom(const QDate& d, int firstDay)
    {
        // Qt counts Monday as 1 and Sunday as 7; this turns Sunday into 1 and Saturday into 7.
        // Friday 15-12-2023 becomes 6, and with Monday (2) as first day (6 - 2 + 7) % 7 + 1 = 5.
        int vbDay = d.dayOfWeek() % 7 + 1; // Sunday = 1
        return (vbDay - firstDay + 7) % 7 + 1;
    }

    int firstDayArg(int n, sqlite3_value** a, int index)
    {
        // A missing or Null argument means Sunday, whereas an explicit 0 means Monday.
        if (n <= index || isNull(a[index]))
            return 1;
        int64_t f = longOf(a[index]);
        if (f == 0)
            return 2; // the system's: Monday, as the regional settings give
        if (f < 1 || f > 7)
            invalidCall();
        return int(f);
    }

    // Steps back to the first day of the week that holds d: 15-12-2023 with Monday first is day 5,
    // so it goes back 4 days to 11-12-2023.
    QDate weekStart(const QDate& d, int firstDay) { return d.addDays(-(weekdayFrom(d, firstDay) - 1)); }

    template <int Part> void fnDatePart(sqlite3_context* c, int n, sqlite3_value** a)
    {
        NULL_IN_NULL_OUT
        DateParts p = partsOf(a[0]);
        int r = 0;
        // Part is fixed at registration, from 0 for the year to 5 for the second. The clock parts
        // come from the seconds since midnight: 10:30 is 37800, and 37800 / 60 % 60 = 30.
        switch (Part) {
        case 0:
            r = p.date.year();
            break;
        case 1:
            r = p.date.month();
            break;
        case 2:
            r = p.date.day();
            break;
        case 3:
            r = p.seconds / 3600;
            break;
        case 4:
            r = p.seconds / 60 % 60;
            break;
        case 5:
            r = p.seconds % 60;
            break;
        }
        sqlite3_result_int(c, r);
    }

    void fnWeekday(sqlite3_context* c, int n, sqlite3_value** a)
    {
        if (isNull(a[0])) {
            sqlite3_result_null(c);
            return;
        }
        sqlite3_result_int(c, weekdayFrom(partsOf(a[0]).date, firstDayArg(n, a, 1)));
    }

    // Years 0 to 29 fall in the 2000s and 30 to 99 in the 1900s; any other year is kept.
    int fullYear(int64_t y)
    {
        if (y >= 0 && y < 30)
            return int(2000 + y);
        if (y >= 30 && y < 100)
            return int(1900 + y);
        return int(y);
    }

    void fnDateSerial(sqlite3_context* c, int n, sqlite3_value** a)
    {
        NULL_IN_NULL_OUT
        int64_t y = fullYear(longOf(a[0]));
        // Year and month become one count of months, so a month outside 1 to 12 carries into the
        // year: 2023 and month 14 give 24289 months, which is February 2024. Month 0 is December
        // of the year before.
        int64_t months = y * 12 + (longOf(a[1]) - 1);
        // Integer division cuts toward zero, so negative counts need their own formula to round
        // down and keep mm between 1 and 12.
        int64_t yy = months >= 0 ? months / 12 : -((-months + 11) / 12);
        int mm = int(months - yy * 12) + 1;
        if (yy < 100 || yy > 9999)
            invalidCall();
        // The day is added as an offset from the first of the month, so day 0 is the last day of
        // the month before: 2024, 3, 0 gives 29-02-2024. The year is tested again because the days
        // can carry the date out of range.
        QDate d = QDate(int(yy), mm, 1).addDays(longOf(a[2]) - 1);
        if (d.year() < 100 || d.year() > 9999)
            invalidCall();
        resultNumber(c, jet::joinOleDate(d, 0));
    }

    void fnTimeSerial(sqlite3_context* c, int n, sqlite3_value** a)
    {
        // Everything is summed in seconds first, so parts may be negative or too large: 10, -30, 0
        // gives 34200 seconds, half past nine.
        NULL_IN_NULL_OUT
        int64_t secs = longOf(a[0]) * 3600 + longOf(a[1]) * 60 + longOf(a[2]);
        DateParts p = jet::fromLinearSeconds(secs);
        resultNumber(c, jet::joinOleDate(p.date, p.seconds));
    }

    void fnDateValue(sqlite3_context* c, int n, sqlite3_value** a)
    {
        NULL_IN_NULL_OUT
        resultNumber(c, jet::joinOleDate(partsOf(a[0]).date, 0));
    }

    void fnTimeValue(sqlite3_context* c, int n, sqlite3_value** a)
    {
        // 30-12-1899 is day 0 of the OLE scale, so the result is only the fraction of a day: 10:30
        // gives 0.4375.
        NULL_IN_NULL_OUT
        resultNumber(c, jet::joinOleDate(QDate(1899, 12, 30), partsOf(a[0]).seconds));
    }

    QString intervalOf(sqlite3_value* v) { return textOf(v).trimmed().toLower(); }

    void fnDateAdd(sqlite3_context* c, int n, sqlite3_value** a)
    {
        NULL_IN_NULL_OUT
        QString iv = intervalOf(a[0]);
        int64_t k = longOf(a[1]);
        DateParts p = partsOf(a[2]);
        if (iv == QLatin1String("yyyy") || iv == QLatin1String("q") || iv == QLatin1String("m")) {
            int64_t months = iv == QLatin1String("yyyy") ? k * 12 : (iv == QLatin1String("q") ? k * 3 : k);
            // addMonths keeps the day where it can and otherwise takes the month's last day: one
            // month after 31 January is the end of February. The time of day is untouched.
            p.date = p.date.addMonths(int(months));
        } else if (iv == QLatin1String("d") || iv == QLatin1String("y") || iv == QLatin1String("w")) {
            p.date = p.date.addDays(k);
        } else if (iv == QLatin1String("ww")) {
            p.date = p.date.addDays(k * 7);
        } else if (iv == QLatin1String("h") || iv == QLatin1String("n") || iv == QLatin1String("s")) {
            int64_t unit = iv == QLatin1String("h") ? 3600 : (iv == QLatin1String("n") ? 60 : 1);
            // Clock units go through the linear scale so that they carry over midnight into the
            // date: 23:30 plus one hour is 00:30 on the next day.
            p = jet::fromLinearSeconds(jet::linearSeconds(p) + k * unit);
        } else {
            invalidCall();
        }
        if (!p.date.isValid() || p.date.year() < 100 || p.date.year() > 9999)
            invalidCall();
        resultNumber(c, jet::joinOleDate(p.date, p.seconds));
    }

    // Rounds down where plain division rounds toward zero: -1 by 3600 gives -1 and not 0. Without
    // it, moments on either side of zero on the linear scale would fall into the same hour.
    int64_t floorDiv(int64_t a, int64_t b)
    {
        int64_t q = a / b;
        return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
    }

    void fnDateDiff(sqlite3_context* c, int n, sqlite3_value** a)
    {
        if (isNull(a[0]) || isNull(a[1]) || isNull(a[2])) {
            sqlite3_result_null(c);
            return;
        }
        QString iv = intervalOf(a[0]);
        DateParts p1 = partsOf(a[1]), p2 = partsOf(a[2]);
        int64_t r;
        if (iv == QLatin1String("yyyy")) {
            // Years, quarters and months count the boundaries crossed, not full periods elapsed:
            // from 31-12-2023 to 01-01-2024 each of them gives 1. The result is negative when the
            // second date is the earlier one.
            r = p2.date.year() - p1.date.year();
        } else if (iv == QLatin1String("q")) {
            r = (p2.date.year() * 4 + (p2.date.month() - 1) / 3) - (p1.date.year() * 4 + (p1.date.month() - 1) / 3);
        } else if (iv == QLatin1String("m")) {
            r = (p2.date.year() * 12 + p2.date.month()) - (p1.date.year() * 12 + p1.date.month());
        } else if (iv == QLatin1String("d") || iv == QLatin1String("y")) {
            r = p1.date.daysTo(p2.date);
        } else if (iv == QLatin1String("w")) {
            // "w" counts full spans of seven days, "ww" the starts of weeks crossed. From Saturday
            // 16-12-2023 to Sunday 17-12-2023, "w" gives 0 and "ww", with Sunday first, gives 1.
            r = p1.date.daysTo(p2.date) / 7;
        } else if (iv == QLatin1String("ww")) {
            int first = firstDayArg(n, a, 3);
            r = weekStart(p1.date, first).daysTo(weekStart(p2.date, first)) / 7;
        } else if (iv == QLatin1String("h") || iv == QLatin1String("n") || iv == QLatin1String("s")) {
            int64_t unit = iv == QLatin1String("h") ? 3600 : (iv == QLatin1String("n") ? 60 : 1);
            // Each moment is brought down to its unit before subtracting, so 10:59 to 11:01 counts
            // as one hour.
            r = floorDiv(jet::linearSeconds(p2), unit) - floorDiv(jet::linearSeconds(p1), unit);
        } else {
            invalidCall();
        }
        sqlite3_result_int64(c, r);
    }

    // Week of the year: 1 the week of 1 January, 2 the first week of four days,
    // 3 the first full week.
    int weekOfYear(const QDate& d, int firstDay, int firstWeek)
    {
        QDate jan1(d.year(), 1, 1);
        QDate start = weekStart(jan1, firstDay);
        // start.daysTo(jan1) is how many days of that week belong to the old year. Four or more
        // leave the new year at most three, so week 1 begins a week later: in 2023, with Monday
        // first, on 2 January.
        if (firstWeek == 2 && start.daysTo(jan1) >= 4)
            start = start.addDays(7);
        else if (firstWeek == 3 && start < jan1)
            start = start.addDays(7);
        // Days before week 1 belong to the last week of the year before: under rule 2 with Monday
        // first, 01-01-2023 gives 52. The recursion goes one step deep, since 31 December never
        // comes before its own year's week 1.
        if (d < start)
            return weekOfYear(QDate(d.year() - 1, 12, 31), firstDay, firstWeek);
        return int(start.daysTo(d) / 7 + 1);
    }

    void fnDatePartGeneric(sqlite3_context* c, int n, sqlite3_value** a)
    {
        if (isNull(a[0]) || isNull(a[1])) {
            sqlite3_result_null(c);
            return;
        }
        QString iv = intervalOf(a[0]);
        DateParts p = partsOf(a[1]);
        // Read for every interval, so a first day out of range is an error even where the interval
        // does not use it.
        int first = firstDayArg(n, a, 2);
        int r;
        if (iv == QLatin1String("yyyy"))
            r = p.date.year();
        else if (iv == QLatin1String("q"))
            r = (p.date.month() - 1) / 3 + 1;
        else if (iv == QLatin1String("m"))
            r = p.date.month();
        else if (iv == QLatin1String("y"))
            r = p.date.dayOfYear();
        else if (iv == QLatin1String("d"))
            r = p.date.day();
        else if (iv == QLatin1String("w"))
            r = weekdayFrom(p.date, first);
        else if (iv == QLatin1String("ww")) {
            int64_t fw = n > 3 && !isNull(a[3]) ? longOf(a[3]) : 1;
            // Zero is treated like 1, the week of 1 January, and so is a missing or Null argument.
            if (fw == 0)
                fw = 1;
            if (fw < 1 || fw > 3)
                invalidCall();
            r = weekOfYear(p.date, first, int(fw));
        } else if (iv == QLatin1String("h"))
            r = p.seconds / 3600;
        else if (iv == QLatin1String("n"))
            r = p.seconds / 60 % 60;
        else if (iv == QLatin1String("s"))
            r = p.seconds % 60;
        else
            invalidCall();
        sqlite3_result_int(c, r);
    }

    void fnDate(sqlite3_context* c, int, sqlite3_value**)
    {
        resultNumber(c, jet::joinOleDate(QDate::currentDate(), 0));
    }

    void fnTime(sqlite3_context* c, int, sqlite3_value**)
    {
        resultNumber(c, jet::joinOleDate(QDate(1899, 12, 30), QTime::currentTime().msecsSinceStartOfDay() / 1000));
    }

    void fnNow(sqlite3_context* c, int, sqlite3_value**)
    {
        // The clock is read once for both halves; two readings around midnight could join the old
        // date with the new time. Fractions of a second are dropped.
        QDateTime now = QDateTime::currentDateTime();
        resultNumber(c, jet::joinOleDate(now.date(), now.time().msecsSinceStartOfDay() / 1000));
    }

    // ---- LIKE ---------------------------------------------------------------

    void likeDestroy(void* p) { delete static_cast<jet::LikePattern*>(p); }

    void fnLike(sqlite3_context* c, int n, sqlite3_value** a)
    {
        NULL_IN_NULL_OUT
        QString patternText = textOf(a[1]);
        // SQLite can keep data attached to an argument between rows while that argument is
        // constant, so the pattern is compiled once per statement and not for each row. The source
        // is compared in case the text has changed.
        auto* pat = static_cast<jet::LikePattern*>(sqlite3_get_auxdata(c, 1));
        if (!pat || pat->source() != patternText) {
            pat = new jet::LikePattern(patternText);
            // From here on SQLite owns the pattern and frees it through likeDestroy, so it must
            // not be deleted in this function.
            sqlite3_set_auxdata(c, 1, pat, likeDestroy);
            // SQLite may have destroyed it at once; fetch it back.
            pat = static_cast<jet::LikePattern*>(sqlite3_get_auxdata(c, 1));
        }
        // If SQLite did not keep the pattern, a temporary one does the work for this row.
        bool match = pat ? pat->matches(textOf(a[0])) : jet::LikePattern(patternText).matches(textOf(a[0]));
        sqlite3_result_int(c, match ? -1 : 0);
    }

    // ---- First and Last -------------------------------------------------------

    struct PickState {
        sqlite3_value* value;
        // Kept apart from value so that First settles on the first row whatever it holds, a Null
        // included.
        bool seen;
    };

    template <bool Last> void pickStep(sqlite3_context* c, int, sqlite3_value** a)
    {
        // SQLite hands out this memory filled with zeros on the first row of a group and returns
        // the same block afterwards. No constructor runs, so the struct must stay plain and be
        // valid when all zero.
        auto* st = static_cast<PickState*>(sqlite3_aggregate_context(c, sizeof(PickState)));
        if (!st)
            return sqlite3_result_error_nomem(c);
        if (st->seen && !Last)
            return;
        if (st->value)
            sqlite3_value_free(st->value);
        // The argument is valid only during this call, so a private copy is kept. Last frees the
        // copy of the previous row first, and thus holds one value at a time.
        st->value = sqlite3_value_dup(a[0]);
        st->seen = true;
    }

    void pickFinal(sqlite3_context* c)
    {
        // Size 0 asks for the block without creating one, so a group that had no rows gives a null
        // pointer and the answer is Null.
        auto* st = static_cast<PickState*>(sqlite3_aggregate_context(c, 0));
        if (!st || !st->value) {
            sqlite3_result_null(c);
            return;
        }
        sqlite3_result_value(c, st->value);
        // sqlite3_result_value has taken its own copy, so the kept one can go. Clearing the
        // pointer guards against freeing it twice.
        sqlite3_value_free(st->value);
        st->value = nullptr;
    }

    struct Reg {
        const char* name;
        Fn fn;
        // True promises the same result for the same arguments, which lets SQLite compute a call
        // with constant arguments once. Functions that read the clock must say false.
        bool deterministic;
    };

} // namespace

void registerJetFunctions(sqlite3* db)
{
    // New scalars belong in this table wrapped in guarded; a bare function would let its
    // exceptions escape into SQLite.
    static const Reg scalars[] = {
        { "jet_iif", &guarded<fnIIf>, true },
        { "jet_nz", &guarded<fnNz>, true },
        { "jet_isnull", &guarded<fnIsNull>, true },
        { "jet_val", &guarded<fnVal>, true },
        { "jet_str", &guarded<fnStr>, true },
        { "jet_cstr", &guarded<fnCStr>, true },
        { "jet_clng", &guarded<fnCLng>, true },
        { "jet_cint", &guarded<fnCInt>, true },
        { "jet_cdbl", &guarded<fnCDbl>, true },
        { "jet_ccur", &guarded<fnCCur>, true },
        { "jet_csng", &guarded<fnCSng>, true },
        { "jet_cdate", &guarded<fnCDate>, true },
        { "jet_cbool", &guarded<fnCBool>, true },
        { "jet_int", &guarded<fnWhole<vb::intPart>>, true },
        { "jet_fix", &guarded<fnWhole<vb::fix>>, true },
        { "jet_round", &guarded<fnRound>, true },
        { "jet_abs", &guarded<fnAbs>, true },
        { "jet_sgn", &guarded<fnSgn>, true },
        { "jet_sqr", &guarded<fnSqr>, true },
        { "jet_idiv", &guarded<fnIntDiv>, true },
        { "jet_mod", &guarded<fnMod>, true },
        { "jet_pow", &guarded<fnPow>, true },
        { "jet_cat", &guarded<fnConcat>, true },
        { "jet_add", &guarded<fnAdd>, true },
        { "jet_left", &guarded<fnLeft>, true },
        { "jet_right", &guarded<fnRight>, true },
        { "jet_mid", &guarded<fnMid>, true },
        { "jet_len", &guarded<fnLen>, true },
        { "jet_trim", &guarded<fnTrim>, true },
        { "jet_ltrim", &guarded<fnLTrim>, true },
        { "jet_rtrim", &guarded<fnRTrim>, true },
        { "jet_ucase", &guarded<fnUCase>, true },
        { "jet_lcase", &guarded<fnLCase>, true },
        { "jet_instr", &guarded<fnInStr>, true },
        { "jet_replace", &guarded<fnReplace>, true },
        { "jet_space", &guarded<fnSpace>, true },
        { "jet_string", &guarded<fnString>, true },
        { "jet_strcomp", &guarded<fnStrComp>, true },
        { "jet_chr", &guarded<fnChr>, true },
        { "jet_asc", &guarded<fnAsc>, true },
        { "jet_format", &guarded<fnFormat>, true },
        { "jet_year", &guarded<fnDatePart<0>>, true },
        { "jet_month", &guarded<fnDatePart<1>>, true },
        { "jet_day", &guarded<fnDatePart<2>>, true },
        { "jet_hour", &guarded<fnDatePart<3>>, true },
        { "jet_minute", &guarded<fnDatePart<4>>, true },
        { "jet_second", &guarded<fnDatePart<5>>, true },
        { "jet_weekday", &guarded<fnWeekday>, true },
        { "jet_dateserial", &guarded<fnDateSerial>, true },
        { "jet_timeserial", &guarded<fnTimeSerial>, true },
        { "jet_datevalue", &guarded<fnDateValue>, true },
        { "jet_timevalue", &guarded<fnTimeValue>, true },
        { "jet_dateadd", &guarded<fnDateAdd>, true },
        { "jet_datediff", &guarded<fnDateDiff>, true },
        { "jet_datepart", &guarded<fnDatePartGeneric>, true },
        { "jet_like", &guarded<fnLike>, true },
        { "jet_date", &guarded<fnDate>, false },
        { "jet_time", &guarded<fnTime>, false },
        { "jet_now", &guarded<fnNow>, false },
    };
    for (const Reg& r : scalars) {
        int flags = SQLITE_UTF8 | (r.deterministic ? SQLITE_DETERMINISTIC : 0);
        // With -1 SQLite accepts any number of arguments, which optional ones need. The functions
        // look at n only for those, so the SQL must supply the required ones.
        sqlite3_create_function_v2(db, r.name, -1, flags, nullptr, r.fn, nullptr, nullptr, nullptr);
    }
    // An aggregate passes a step and a final callback in place of the scalar one. First and Last
    // share the final callback and differ only in the template flag of the step.
    sqlite3_create_function_v2(
        db, "jet_first", 1, SQLITE_UTF8, nullptr, nullptr, &pickStep<false>, &pickFinal, nullptr);
    sqlite3_create_function_v2(db, "jet_last", 1, SQLITE_UTF8, nullptr, nullptr, &pickStep<true>, &pickFinal, nullptr);
    sqlite3_create_collation_v2(db, jet::kCollationName, SQLITE_UTF8, nullptr, &jet::collate, nullptr);
}

} // namespace vq::db
