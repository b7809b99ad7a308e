/*
 * Converts, rounds and formats values the way a classic Basic runtime does, with Spanish regional
 * forms. A QVariant is first sorted by kindOf; numbers then become strings of decimal digits (Dec)
 * that are rounded and written as digits, while texts are read by parseRegional or parseDateText.
 * format() tries the named formats, which call it again with a pattern, and then lets classify
 * choose between the date path and the number path. Both paths work on token lists cached per
 * thread by memo. Failures leave as VqError: a Null where a value is needed, a type mismatch, an
 * overflow.
 */
#include "platform/vbruntime.h"

#include "platform/currency.h"
#include "platform/error.h"
#include "platform/oledate.h"

#include <QHash>
#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vq::vb {

namespace {

    // The Spanish regional settings the program applies.
    constexpr char16_t kDecimal = u',';
    constexpr char16_t kThousands = u'.';
    constexpr char16_t kDateSep = u'/';
    constexpr char16_t kTimeSep = u':';

    // Sunday comes first, to match dayOfWeek() % 7 in formatDate, where Qt's 7 for Sunday becomes
    // 0.
    const char16_t* const kDayNames[]
        = { u"domingo", u"lunes", u"martes", u"miércoles", u"jueves", u"viernes", u"sábado" };
    const char16_t* const kDayAbbr[] = { u"dom", u"lun", u"mar", u"mié", u"jue", u"vie", u"sáb" };
    // Indexed by month - 1. monthFromName reads the same two tables to recognise typed months, so
    // a change here alters both output and input.
    const char16_t* const kMonthNames[] = { u"enero", u"febrero", u"marzo", u"abril", u"mayo", u"junio", u"julio",
        u"agosto", u"septiembre", u"octubre", u"noviembre", u"diciembre" };
    const char16_t* const kMonthAbbr[]
        = { u"ene", u"feb", u"mar", u"abr", u"may", u"jun", u"jul", u"ago", u"sep", u"oct", u"nov", u"dic" };

    // Regional date and time forms (Spanish settings).
    const QString kShortDate = QStringLiteral("dd/mm/yyyy");
    // The backslash keeps the "d" of "de" from being read as the day: 1 March 2024 gives "viernes,
    // 1 de marzo de 2024".
    const QString kLongDate = QStringLiteral("dddd, d \\de mmmm \\de yyyy");
    const QString kMediumDate = QStringLiteral("dd-mmm-yy");
    const QString kLongTime = QStringLiteral("h:nn:ss");
    const QString kMediumTime = QStringLiteral("hh:nn AM/PM");
    const QString kShortTime = QStringLiteral("h:nn");

    [[noreturn]] void throwTypeMismatch()
    {
        throw VqError(err::TypeMismatch, QStringLiteral("No coinciden los tipos"));
    }
    [[noreturn]] void throwOverflow() { throw VqError(err::Overflow, QStringLiteral("Desbordamiento")); }
    [[noreturn]] void throwNull() { throw VqError(kInvalidUseOfNull, QStringLiteral("Uso no válido de Null")); }

    bool isNullValue(const QVariant& v) { return !v.isValid() || v.isNull(); }

    // Parsed formats are kept per thread: the same few patterns are written for
    // every row of every list.
    template <class T, class F> std::shared_ptr<const T> memo(const QString& key, F&& make)
    {
        // Each instantiation of the template has a map of its own, so lists of different types
        // cannot meet under one key.
        thread_local QHash<QString, std::shared_ptr<const T>> cache;
        if (auto it = cache.constFind(key); it != cache.constEnd())
            return *it;
        // The whole map is dropped past 512 patterns. Callers hold a shared_ptr, so a list in use
        // survives this; formatDate depends on it, as its nested calls may empty the cache while
        // it walks its tokens.
        if (cache.size() > 512)
            cache.clear();
        auto value = std::make_shared<const T>(make());
        cache.insert(key, value);
        return value;
    }

    // ---------------------------------------------------------------------------
    // A decimal number as digits: value = 0.d1d2d3... x 10^point, that is the
    // digits with the decimal point after `point` of them. Rounding works on
    // these digits, so halves are decided on the decimal value that the number
    // shows, not on the noise of its binary form.

    struct Dec {
        // 123.45 is "12345" with point 3, 1200 is "12" with point 4, and 0.05 is "5" with point
        // -1. Code that edits the digits must call normalize afterwards, since zero() and roundAt
        // count on there being no outer zeros.
        bool neg = false;
        std::string d; // significant digits, no leading or trailing zeros; empty for zero
        int point = 0;
        bool zero() const { return d.empty(); }
    };

    // Restores the form of Dec. A leading zero removed moves the point by one, a trailing one does
    // not: "0050" with point 4 becomes "5" with point 2, still 50. Zero ends as an empty string
    // with point 0; the sign is not touched.
    void normalize(Dec& x)
    {
        size_t lead = 0;
        while (lead < x.d.size() && x.d[lead] == '0')
            ++lead;
        if (lead) {
            x.d.erase(0, lead);
            x.point -= int(lead);
        }
        while (!x.d.empty() && x.d.back() == '0')
            x.d.pop_back();
        if (x.d.empty())
            x.point = 0;
    }

    // The double with `significant` significant digits (15 for Double, 7 for
    // Single), as the classic runtime writes it.
    Dec fromDouble(double v, int significant)
    {
        Dec x;
        // Infinities and NaN have no digits and come out as zero; round() returns them before it
        // gets here.
        if (v == 0 || !std::isfinite(v))
            return x;
        x.neg = v < 0;
        char buf[64];
        // One digit before the point and significant - 1 after it. At 15 digits the sum 0.1 + 0.2
        // is written 3.00000000000000e-01 and becomes "3" with point 0, without the binary tail.
        // One byte of the buffer is held back because to_chars writes no final zero.
        const auto r
            = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v), std::chars_format::scientific, significant - 1);
        *r.ptr = 0;
        const char* p = buf;
        for (; *p && *p != 'e'; ++p)
            if (*p >= '0' && *p <= '9')
                x.d.push_back(*p);
        const int e = *p ? std::atoi(p + 1) : 0;
        // Scientific form has one digit before the point, Dec has none, hence the 1: 1234.5 has
        // exponent 3 and point 4.
        x.point = e + 1;
        normalize(x);
        return x;
    }

    Dec fromInteger(int64_t v)
    {
        Dec x;
        x.neg = v < 0;
        // Negated as unsigned, because the smallest int64_t has no positive counterpart in its own
        // type.
        uint64_t u = x.neg ? uint64_t(0) - uint64_t(v) : uint64_t(v);
        x.d = std::to_string(u);
        x.point = int(x.d.size());
        normalize(x);
        return x;
    }

    // The raw value counts ten-thousandths, so the point moves four places left: 12.5 is stored as
    // 125000, which gives "125" with point 6, then 2. Zero is skipped to keep its point at 0.
    Dec fromCurrency(Currency c)
    {
        Dec x = fromInteger(c.raw());
        if (!x.zero())
            x.point -= 4;
        return x;
    }

    // format() rounds halves away from zero, round() rounds them to the even digit.
    enum class Half { AwayFromZero, Even };

    // Rounds to `decimals` places after the point (the sign stays as it was).
    void roundAt(Dec& x, int decimals, Half mode)
    {
        if (x.zero())
            return;
        // The number of digits that stay. 12.345 is "12345" with point 2; to two decimals 4 digits
        // stay and the 5 decides. Away from zero gives 12.35; to even gives 12.34, because the 4
        // before it is even.
        const int keep = x.point + decimals;
        if (keep >= int(x.d.size()))
            return;
        // The value is less than a tenth of the last place wanted, so it cannot round up: 0.004 to
        // one decimal is zero.
        if (keep < 0) {
            x.d.clear();
            x.point = 0;
            return;
        }
        const char next = x.d[size_t(keep)];
        // With keep at 0 there is no digit before the 5, and it counts as an even zero: 0.5 to no
        // decimals becomes 1 away from zero and 0 to even.
        bool up;
        if (next != '5')
            up = next > '5';
        else if (mode == Half::AwayFromZero || keep + 1 < int(x.d.size()))
            up = true; // a digit after the 5 (never a zero here) makes it more than a half
        else
            up = keep > 0 && ((x.d[size_t(keep - 1)] - '0') % 2 == 1);
        x.d.resize(size_t(keep));
        if (up) {
            int i = keep - 1;
            // Carries through the nines. 9.99 to one decimal keeps "99", which turns to "00"; the
            // inserted 1 and the moved point make it 10.
            while (i >= 0 && x.d[size_t(i)] == '9') {
                x.d[size_t(i)] = '0';
                --i;
            }
            if (i >= 0) {
                ++x.d[size_t(i)];
            } else {
                x.d.insert(x.d.begin(), '1');
                ++x.point;
            }
        }
        const bool neg = x.neg;
        normalize(x);
        x.neg = neg;
    }

    // Writes the digits as a whole number with an exponent, "12345" with point 2 as "12345e-3",
    // and lets from_chars find the nearest double, whatever the locale. Zero comes back without a
    // sign.
    double toDouble(const Dec& x)
    {
        if (x.zero())
            return 0.0;
        std::string s = x.d + "e" + std::to_string(x.point - int(x.d.size()));
        double v = 0;
        std::from_chars(s.data(), s.data() + s.size(), v);
        return x.neg ? -v : v;
    }

    // Digits of the whole part ("" when it is 0) and the first n digits of the
    // fraction (zeros added).
    std::string intDigits(const Dec& x)
    {
        // "12345" with point 2 gives "12", and "12" with point 4 gives "1200", the missing zeros
        // being added. Below 1 the result is empty, not "0"; the callers decide whether a zero is
        // shown.
        if (x.point <= 0 || x.zero())
            return {};
        std::string s = x.d.substr(0, size_t(std::min<int>(x.point, int(x.d.size()))));
        if (x.point > int(x.d.size()))
            s.append(size_t(x.point - int(x.d.size())), '0');
        return s;
    }

    std::string fracDigits(const Dec& x)
    {
        std::string s;
        if (x.zero())
            return s;
        // Starting at a negative index yields the zeros right after the point: 0.05 has point -1
        // and gives "05". No zeros are added at the end; formatNumberSection pads to its pattern.
        for (int i = x.point; i < int(x.d.size()); ++i)
            s.push_back(i < 0 ? '0' : x.d[size_t(i)]);
        return s;
    }

    // The general number form: every significant digit, the given decimal mark,
    // no grouping; exponent form ("1,5E+20", "1E-07") outside the range the
    // precision can show.
    QString generalForm(const Dec& x, QChar decimal, int precision, bool allowExponent = true)
    {
        if (x.zero())
            return QStringLiteral("0");
        QString out;
        if (x.neg)
            out += u'-';
        // The power of ten of the first digit. With 15 digits, 1.5 x 10^20 has e = 20 and takes
        // the exponent form; 0.0001 has -4 and is still written "0,0001", while 0.00001 has -5 and
        // becomes "1E-05".
        const int e = x.point - 1;
        if (allowExponent && (e >= precision || e < -4)) {
            out += QChar(x.d[0]);
            if (x.d.size() > 1) {
                out += decimal;
                out += QString::fromLatin1(x.d.data() + 1, qsizetype(x.d.size() - 1));
            }
            out += e < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
            const int a = std::abs(e);
            // The exponent has at least two digits.
            if (a < 10)
                out += u'0';
            out += QString::number(a);
            return out;
        }
        const std::string i = intDigits(x);
        out += i.empty() ? QStringLiteral("0") : QString::fromLatin1(i.data(), qsizetype(i.size()));
        const std::string f = fracDigits(x);
        if (!f.empty()) {
            out += decimal;
            out += QString::fromLatin1(f.data(), qsizetype(f.size()));
        }
        return out;
    }

    // ---------------------------------------------------------------------------
    // Values as the runtime sees them.

    enum class Kind { Null, Bool, Integer, Single, Double, Money, Date, Text, Other };

    // Null is tested first, because a null variant can still carry a type. Currency is compared by
    // its meta type, since a type registered by the program has no constant to use as a case
    // label.
    Kind kindOf(const QVariant& v)
    {
        if (isNullValue(v))
            return Kind::Null;
        if (v.metaType() == QMetaType::fromType<Currency>())
            return Kind::Money;
        switch (v.metaType().id()) {
        case QMetaType::Bool:
            return Kind::Bool;
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        // The C++ character types count as small numbers; QChar, further down, counts as text.
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            return Kind::Integer;
        case QMetaType::Float:
            return Kind::Single;
        case QMetaType::Double:
            return Kind::Double;
        case QMetaType::QDate:
        case QMetaType::QTime:
        case QMetaType::QDateTime:
            return Kind::Date;
        case QMetaType::QString:
        case QMetaType::QChar:
        case QMetaType::QByteArray:
            return Kind::Text;
        // Neither number, date nor text. numericValue and format then ask QVariant for a double
        // and see whether it has one.
        default:
            return Kind::Other;
        }
    }

    // A date and time of day as the program keeps them (no time zone).
    struct Moment {
        QDate date;
        QTime time;
        QDateTime toDateTime() const { return QDateTime(date, time); }
        static Moment of(const QDateTime& dt) { return { dt.date(), dt.time() }; }
    };

    // Day 0 of the OLE date numbers. A Moment on this date stands for a time of day alone.
    const QDate kZeroDay(1899, 12, 30);

    // The whole part counts days and the fraction is the time, also before day 0, where the
    // fraction is subtracted: 29 December 1899 at 6:00 is -1.25, not -0.75.
    double oleOf(const Moment& m)
    {
        const double days = double(kZeroDay.daysTo(m.date));
        // An invalid time counts as midnight.
        const double frac = m.time.isValid() ? m.time.msecsSinceStartOfDay() / 86400000.0 : 0.0;
        return days >= 0 ? days + frac : days - frac;
    }

    // Called for values kindOf sorts as Date, so the default case is a QDateTime. A lone date gets
    // midnight, a lone time the zero day.
    Moment dateOf(const QVariant& v)
    {
        switch (v.metaType().id()) {
        case QMetaType::QDate:
            return { v.toDate(), QTime(0, 0) };
        case QMetaType::QTime:
            return { kZeroDay, v.toTime() };
        default:
            return Moment::of(v.toDateTime());
        }
    }

    // Parses a number as the regional settings write it: blanks around, a sign,
    // "." between thousands (accepted anywhere in the whole part), "," before the
    // decimals, an exponent, "&H" / "&O" numbers, a "€" sign before or after.
    std::optional<double> parseRegional(const QString& text)
    {
        // Gives nullopt for text that is no number, and throws an overflow for one a double cannot
        // hold. Callers choose what to do with nullopt: numericValue throws, format goes on to try
        // a date.
        QString s = text.trimmed();
        if (s.startsWith(u'€'))
            s = s.mid(1).trimmed();
        if (s.endsWith(u'€'))
            s.chop(1), s = s.trimmed();
        if (s.isEmpty())
            return std::nullopt;
        if (s.size() > 2 && s[0] == u'&' && (s[1] == u'H' || s[1] == u'h' || s[1] == u'O' || s[1] == u'o')) {
            bool ok = false;
            const qulonglong u = s.mid(2).toULongLong(&ok, (s[1] == u'H' || s[1] == u'h') ? 16 : 8);
            if (!ok || u > 0xFFFFFFFFull)
                return std::nullopt;
            // Up to four hexadecimal digits' worth is read as a signed 16-bit number, anything
            // longer as a signed 32-bit one: "&HFFFF" is -1, "&H10000" is 65536 and "&HFFFFFFFF"
            // is -1 again.
            if (u <= 0xFFFF)
                return double(int16_t(uint16_t(u)));
            return double(int32_t(uint32_t(u)));
        }
        // The number rewritten for from_chars, which takes "." as its decimal mark and no
        // grouping: "1.234,5" becomes "1234.5". A leading "+" is left out because from_chars
        // refuses it.
        std::string c;
        c.reserve(size_t(s.size()));
        qsizetype i = 0;
        if (s[i] == u'+' || s[i] == u'-') {
            if (s[i] == u'-')
                c.push_back('-');
            ++i;
        }
        bool digits = false, seenDecimal = false;
        for (; i < s.size(); ++i) {
            const QChar ch = s[i];
            // isDigit also accepts the digits of other scripts, which from_chars could not read.
            if (ch.isDigit() && ch.unicode() < 128) {
                c.push_back(char(ch.unicode()));
                digits = true;
            } else if (ch == kThousands && !seenDecimal && digits) {
                // grouping mark: dropped
            } else if (ch == kDecimal && !seenDecimal) {
                c.push_back('.');
                seenDecimal = true;
            } else {
                // What follows must be an exponent, or the test for the end of the text below
                // refuses it.
                break;
            }
        }
        if (!digits)
            return std::nullopt;
        // "D" marks an exponent as well: "1,5D3" is 1500. A letter without digits after it makes
        // the whole text no number, whereas val() just ignores it.
        if (i < s.size() && (s[i] == u'E' || s[i] == u'e' || s[i] == u'D' || s[i] == u'd')) {
            qsizetype j = i + 1;
            std::string e = "e";
            if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) {
                e.push_back(char(s[j].unicode()));
                ++j;
            }
            bool expDigits = false;
            while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128) {
                e.push_back(char(s[j].unicode()));
                ++j;
                expDigits = true;
            }
            if (!expDigits)
                return std::nullopt;
            c += e;
            i = j;
        }
        // The whole text must have been used: "12 kg" is no number here, though val() reads it as
        // 12.
        if (i != s.size())
            return std::nullopt;
        double v = 0;
        const auto r = std::from_chars(c.data(), c.data() + c.size(), v);
        // Thrown rather than returned, so that isNumeric can tell "1E400" from text that is no
        // number.
        if (r.ec == std::errc::result_out_of_range)
            throwOverflow();
        if (r.ec != std::errc())
            return std::nullopt;
        return v;
    }

    // Takes a full name, the short form or a beginning of at least three letters: "sept" is 9,
    // "ma" is 0. Three letters are enough because the Spanish months differ within them. 0 means
    // no month.
    int monthFromName(const QString& w)
    {
        const QString l = w.toLower();
        if (l.size() < 3)
            return 0;
        for (int m = 0; m < 12; ++m) {
            const QString full = QString::fromUtf16(kMonthNames[m]);
            if (l == full || l == QString::fromUtf16(kMonthAbbr[m]) || (l.size() >= 3 && full.startsWith(l)))
                return m + 1;
        }
        return 0;
    }

    // Two-digit years from 00 to 29 belong to 2000 and those from 30 to 99 to 1900: 29 is 2029, 30
    // is 1930. It goes by the digits typed, so "0029" stays 29, which parseDateText then refuses
    // as a year below 100.
    int expandYear(int y, int digits)
    {
        if (digits <= 2)
            return y < 30 ? 2000 + y : 1900 + y;
        return y;
    }

    // A date and/or time typed in the regional order.
    std::optional<Moment> parseDateText(const QString& text)
    {
        // The time is cut off the end first; what remains is split into numbers and months, and
        // their count and size decide the order. nullopt stands for text that is no date.
        QString s = text.trimmed();
        if (s.isEmpty())
            return std::nullopt;
        QTime time(0, 0);
        bool hasTime = false;
        // The time must close the text and stand at its start or after a blank. Seconds and the
        // a.m. or p.m. mark may be missing.
        static const QRegularExpression timeRe(
            QStringLiteral(R"((?:^|\s)(\d{1,2})\s*:\s*(\d{1,2})(?:\s*:\s*(\d{1,2}))?\s*((?:a|p)\.?\s*m\.?|a|p)?\s*$)"),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch tm = timeRe.match(s);
        if (tm.hasMatch()) {
            int h = tm.captured(1).toInt();
            const int n = tm.captured(2).toInt();
            const int sec = tm.captured(3).isEmpty() ? 0 : tm.captured(3).toInt();
            const QString ampm = tm.captured(4).toLower();
            if (!ampm.isEmpty()) {
                // With a mark, hours run from 1 to 12, so "13:00 pm" is refused.
                if (h < 1 || h > 12)
                    return std::nullopt;
                const bool pm = ampm.startsWith(u'p');
                // 12 becomes 0 before the afternoon is added: 12 a.m. is 0, 12 p.m. is 12 and 3
                // p.m. is 15.
                h = (h % 12) + (pm ? 12 : 0);
            }
            if (h > 23 || n > 59 || sec > 59)
                return std::nullopt;
            time = QTime(h, n, sec);
            hasTime = true;
            // Leaves the date part: "5/3/2024 10:30" becomes "5/3/2024".
            s = s.left(tm.capturedStart(0)).trimmed();
        }
        // A time alone falls on the zero day, so its OLE number is a pure fraction.
        if (s.isEmpty())
            return hasTime ? std::optional(Moment { kZeroDay, time }) : std::nullopt;

        // Date part: numbers and month names between "-", "/", ".", "," or blanks.
        struct Item {
            // The count of digits is kept beside the value because it tells a year from a day, and
            // a month name (0) from a typed number.
            int value;
            int digits; // 0 for a month name
        };
        std::vector<Item> items;
        qsizetype i = 0;
        while (i < s.size()) {
            const QChar ch = s[i];
            if (ch.isDigit()) {
                qsizetype j = i;
                while (j < s.size() && s[j].isDigit())
                    ++j;
                // No part of a date has more than four digits, so "20240305" is not taken for one.
                if (j - i > 4)
                    return std::nullopt;
                items.push_back({ s.mid(i, j - i).toInt(), int(j - i) });
                i = j;
            } else if (ch.isLetter()) {
                qsizetype j = i;
                while (j < s.size() && s[j].isLetter())
                    ++j;
                const QString w = s.mid(i, j - i);
                i = j;
                // "5 de marzo de 2024" gives the items 5, 3 and 2024.
                if (w.compare(QStringLiteral("de"), Qt::CaseInsensitive) == 0)
                    continue;
                const int m = monthFromName(w);
                if (!m)
                    return std::nullopt;
                items.push_back({ m, 0 });
            } else if (ch == u'-' || ch == u'/' || ch == u'.' || ch == u',' || ch.isSpace()) {
                ++i;
            } else {
                return std::nullopt;
            }
        }
        const QDate today = QDate::currentDate();
        int d = 0, m = 0, y = 0;
        // QDate accepts years outside 100 to 9999; the range is enforced here.
        auto valid = [](int yy, int mm, int dd) { return yy >= 100 && yy <= 9999 && QDate(yy, mm, dd).isValid(); };
        if (items.size() == 3) {
            // Three digits or more, or a value above 31, cannot be a day: "2024-3-5" and "45-3-5"
            // start with the year, the second one being 1945.
            if (items[0].digits >= 3 || (items[0].digits && items[0].value > 31)) {
                y = expandYear(items[0].value, items[0].digits); // year-month-day
                m = items[1].value;
                d = items[2].value;
            } else {
                d = items[0].value;
                m = items[1].value;
                // A month name in the place of the year gives -1, which valid refuses.
                y = items[2].digits ? expandYear(items[2].value, items[2].digits) : -1;
                if (items[1].digits == 0 && items[0].digits == 0)
                    return std::nullopt;
                // "3/25/2024" has no month 25 and is read as 25 March, while "3/4/2024" is a date
                // as it stands and stays 3 April. Month names are not swapped.
                if (!valid(y, m, d) && items[0].digits && items[1].digits && valid(y, d, m))
                    std::swap(d, m); // month-day when day-month is no date
            }
        } else if (items.size() == 2) {
            // A second number of four digits, or above 31, is a year: "3/2024" is 1 March 2024 and
            // "3/45" is 1 March 1945.
            if (items[1].digits == 4 || (items[1].digits && items[1].digits <= 2 && items[1].value > 31)) {
                m = items[0].value; // month and year: the first of that month
                y = expandYear(items[1].value, items[1].digits);
                d = 1;
            } else if (items[0].digits == 0) {
                // The month name comes first, as in "marzo 5"; the year is the current one.
                m = items[0].value;
                d = items[1].value;
                y = today.year();
            } else {
                // "5/3" is 5 March of the current year, and "3/25" is turned round to 25 March as
                // above.
                d = items[0].value;
                m = items[1].value;
                y = today.year();
                if (!valid(y, m, d) && items[1].digits && valid(y, d, m))
                    std::swap(d, m);
            }
        } else {
            // A single number is no date, so cdate can go on to read it as a day number.
            return std::nullopt;
        }
        if (!valid(y, m, d))
            return std::nullopt;
        return Moment { QDate(y, m, d), time };
    }

    // ---------------------------------------------------------------------------
    // Format: numbers.

    struct Tok {
        // A comma is one kind of token here; whether it groups or scales depends on its place and
        // is settled in formatNumberSection.
        enum Kind { Lit, Zero, Hash, Point, Comma, Percent, Exp } kind;
        QString text; // Lit
        char16_t expSign = u'+'; // Exp: '+' or '-'
        char16_t expLetter = u'E';
    };

    std::vector<Tok> parseNumberTokens(const QString& f)
    {
        std::vector<Tok> t;
        // Joins neighbouring characters, so a run of text is one token.
        auto lit = [&t](const QString& s) {
            if (!t.empty() && t.back().kind == Tok::Lit)
                t.back().text += s;
            else
                t.push_back({ Tok::Lit, s });
        };
        bool seenPoint = false;
        for (qsizetype i = 0; i < f.size(); ++i) {
            const QChar c = f[i];
            switch (c.unicode()) {
            case u'"': {
                const qsizetype end = f.indexOf(u'"', i + 1);
                // A quote that is not closed takes the rest of the format as text.
                const qsizetype stop = end < 0 ? f.size() : end;
                if (stop > i + 1)
                    lit(f.mid(i + 1, stop - i - 1));
                i = stop;
                break;
            }
            case u'\\':
                // The next character is taken as text, whatever it means otherwise. A backslash at
                // the very end writes nothing.
                if (i + 1 < f.size())
                    lit(QString(f[++i]));
                break;
            case u'0':
                t.push_back({ Tok::Zero, {} });
                break;
            case u'#':
                t.push_back({ Tok::Hash, {} });
                break;
            case u'.':
                // A section has one decimal point; later ones are plain text, written as the
                // regional mark.
                if (seenPoint) {
                    lit(QString(kDecimal));
                } else {
                    t.push_back({ Tok::Point, {} });
                    seenPoint = true;
                }
                break;
            case u',':
                t.push_back({ Tok::Comma, {} });
                break;
            case u'%':
                t.push_back({ Tok::Percent, {} });
                break;
            case u'E':
            case u'e':
                // "E" is an exponent when a sign follows it, and a letter otherwise. The sign is
                // stored in the token and skipped.
                if (i + 1 < f.size() && (f[i + 1] == u'+' || f[i + 1] == u'-')) {
                    Tok e { Tok::Exp, {} };
                    e.expLetter = c.unicode();
                    e.expSign = f[i + 1].unicode();
                    t.push_back(e);
                    ++i;
                    break;
                }
                lit(QString(c));
                break;
            default:
                lit(QString(c));
            }
        }
        return t;
    }

    std::shared_ptr<const std::vector<Tok>> tokenizeNumber(const QString& f)
    {
        // The letter before the key tells the kinds of parsed format apart: "N" here, "S", "D" and
        // "C" elsewhere.
        return memo<std::vector<Tok>>(QStringLiteral("N") + f, [&f] { return parseNumberTokens(f); });
    }

    bool isPlaceholder(const Tok& t) { return t.kind == Tok::Zero || t.kind == Tok::Hash; }

    // Writes a non-negative value with one section of a numeric format.
    QString formatNumberSection(Dec x, const QString& section)
    {
        // formatNumber has chosen the section and adds the minus where one is due. x is a copy, so
        // the rounding and shifting below stay here.
        x.neg = false;
        const auto tokens = tokenizeNumber(section);
        const std::vector<Tok>& t = *tokens;
        const int n = int(t.size());
        int pointAt = -1, expAt = -1;
        for (int i = 0; i < n; ++i) {
            if (t[i].kind == Tok::Exp && expAt < 0)
                expAt = i;
            if (t[i].kind == Tok::Point && pointAt < 0 && expAt < 0)
                pointAt = i;
        }
        // Splits the tokens into whole part, decimals and exponent. "#,##0.00" has 8 tokens with
        // the point at 5, so the whole part is 0 to 4 and the decimals are 6 and 7.
        const int intEnd = pointAt >= 0 ? pointAt : (expAt >= 0 ? expAt : n);
        const int fracEnd = expAt >= 0 ? expAt : n;

        int firstPh = -1, lastPh = -1, intPlaceholders = 0, fracPlaceholders = 0, percents = 0;
        for (int i = 0; i < n; ++i)
            if (t[i].kind == Tok::Percent)
                ++percents;
        for (int i = 0; i < intEnd; ++i)
            if (isPlaceholder(t[i])) {
                if (firstPh < 0)
                    firstPh = i;
                lastPh = i;
                ++intPlaceholders;
            }
        if (pointAt >= 0)
            for (int i = pointAt + 1; i < fracEnd; ++i)
                if (isPlaceholder(t[i]))
                    ++fracPlaceholders;
        // A comma between two placeholders asks for thousands marks; one after the last
        // placeholder divides by a thousand. With "#,##0," the number 1234567 becomes 1234.567 and
        // is shown as "1.235".
        bool grouping = false;
        int scale = 0;
        for (int i = 0; i < intEnd; ++i) {
            if (t[i].kind != Tok::Comma)
                continue;
            if (firstPh >= 0 && i > firstPh && i < lastPh)
                grouping = true;
            else if (lastPh >= 0 && i > lastPh)
                ++scale;
        }
        // Scaling moves the point and so loses nothing: 0.125 with "0.0%" goes from point 0 to 2
        // and is shown as "12,5%". It must come before the rounding, which counts decimals of the
        // scaled value.
        if (!x.zero())
            x.point += 2 * percents - 3 * scale;

        int exponent = 0;
        if (expAt >= 0) {
            if (!x.zero()) {
                // Puts as many digits before the point as there are whole placeholders. 12345 with
                // "0.00E+00" goes from point 5 to 1, leaves an exponent of 4 and prints
                // "1,23E+04".
                exponent = x.point - intPlaceholders;
                x.point = intPlaceholders;
                roundAt(x, fracPlaceholders, Half::AwayFromZero);
                // Rounding can add a digit: 9.999 becomes 10.00, so the point goes back to 1 and
                // the exponent grows by one, giving "1,00E+01".
                if (x.point > intPlaceholders) {
                    exponent += x.point - intPlaceholders;
                    x.point = intPlaceholders;
                }
            }
        } else {
            roundAt(x, fracPlaceholders, Half::AwayFromZero);
        }

        // Whole part, written from the right.
        const std::string digits = intDigits(x);
        QString rev; // built backwards
        // Index of the next digit to write, from the last one down; below 0 the digits are used
        // up.
        int next = int(digits.size()) - 1;
        int emitted = 0;
        // Counts digits from the right and puts a mark before the fourth, the seventh and so on.
        // Zeros added by the pattern count too: 5 with "0,000" is "0.005". Literals do not pass
        // through here and leave the count alone.
        auto digit = [&](char c) {
            if (grouping && emitted > 0 && emitted % 3 == 0)
                rev += QChar(kThousands);
            rev += QChar(c);
            ++emitted;
        };
        // Added back to front, because rev is turned round at the end.
        auto literal = [&](const QString& s) {
            for (qsizetype k = s.size() - 1; k >= 0; --k)
                rev += s[k];
        };
        // Without whole placeholders the digits still appear next to the point: 12.5 with ".00" is
        // "12,50", and 0.5 is ",50".
        if (intPlaceholders == 0)
            while (next >= 0)
                digit(digits[size_t(next--)]);
        for (int i = intEnd - 1; i >= 0; --i) {
            const Tok& k = t[i];
            if (isPlaceholder(k)) {
                // Out of digits: "0" still writes a zero, "#" writes nothing.
                if (next < 0) {
                    if (k.kind == Tok::Zero)
                        digit('0');
                } else if (i == firstPh) {
                    // The leftmost placeholder takes all that is left, so a short pattern does not
                    // cut the number: 1234 with "0" is "1234".
                    while (next >= 0)
                        digit(digits[size_t(next--)]);
                } else {
                    digit(digits[size_t(next--)]);
                }
            } else if (k.kind == Tok::Lit) {
                literal(k.text);
            } else if (k.kind == Tok::Percent) {
                rev += u'%';
            }
        }
        QString out;
        out.reserve(rev.size() + 8);
        for (qsizetype k = rev.size() - 1; k >= 0; --k)
            out += rev[k];

        // Decimal part, from the left.
        if (pointAt >= 0) {
            // The mark is written even when no decimals follow it: 5 with "#.##" is "5,".
            out += QChar(kDecimal);
            std::string f = fracDigits(x);
            // Counts placeholders passed, not digits written. Past the last digit "0" pads and "#"
            // does not: 1.5 is "1,50" with "0.00" and "1,5" with "0.0##".
            int fi = 0;
            for (int i = pointAt + 1; i < fracEnd; ++i) {
                const Tok& k = t[i];
                if (isPlaceholder(k)) {
                    if (fi < int(f.size()))
                        out += QChar(f[size_t(fi)]);
                    else if (k.kind == Tok::Zero)
                        out += u'0';
                    ++fi;
                } else if (k.kind == Tok::Lit) {
                    out += k.text;
                } else if (k.kind == Tok::Percent) {
                    out += u'%';
                }
            }
        }

        // Exponent.
        if (expAt >= 0) {
            out += QChar(t[size_t(expAt)].expLetter);
            // "E+" writes the sign either way, "E-" only when the exponent is negative.
            if (exponent < 0)
                out += u'-';
            else if (t[size_t(expAt)].expSign == u'+')
                out += u'+';
            int minDigits = 0;
            QString tail;
            for (int i = expAt + 1; i < n; ++i) {
                if (t[i].kind == Tok::Zero)
                    ++minDigits;
                else if (t[i].kind == Tok::Lit)
                    tail += t[i].text;
                else if (t[i].kind == Tok::Percent)
                    tail += u'%';
            }
            // Padded to the zeros after the sign, so 4 with "00" is "04"; a longer exponent is not
            // cut.
            out += QString::number(std::abs(exponent)).rightJustified(minDigits, u'0');
            out += tail;
        }
        return out;
    }

    // Cuts at semicolons outside quotes and escapes. Quotes and backslashes stay in the pieces,
    // because the tokenizer has to read them again. The list has at least one entry, so sec[0]
    // exists even for an empty format.
    QStringList parseSections(const QString& f)
    {
        QStringList out;
        QString cur;
        bool quoted = false;
        for (qsizetype i = 0; i < f.size(); ++i) {
            const QChar c = f[i];
            if (c == u'"')
                quoted = !quoted;
            // The escaped character is copied along with its backslash, so that "\;" does not cut
            // the format.
            if (!quoted && c == u'\\' && i + 1 < f.size()) {
                cur += c;
                cur += f[++i];
                continue;
            }
            if (!quoted && c == u';') {
                out << cur;
                cur.clear();
                continue;
            }
            cur += c;
        }
        out << cur;
        return out;
    }

    QStringList splitSections(const QString& f)
    {
        return *memo<QStringList>(QStringLiteral("S") + f, [&f] { return parseSections(f); });
    }

    // The literal text of a section (the Null section shows only its text).
    QString sectionLiterals(const QString& section)
    {
        QString out;
        // Held in a named variable for the length of the loop, as the cache alone does not
        // guarantee the list stays alive.
        const auto tokens = tokenizeNumber(section);
        for (const Tok& t : *tokens)
            if (t.kind == Tok::Lit)
                out += t.text;
        return out;
    }

    // The sections are positive, negative, zero and Null; a missing or empty one falls back to the
    // first. A negative section gets no automatic minus: -5 with "0;(0)" is "(5)", but with "0" or
    // "0;" it is "-5".
    QString formatNumber(const Dec& x, const QString& fmt)
    {
        const QStringList sec = splitSections(fmt);
        if (x.zero() && sec.size() >= 3 && !sec[2].isEmpty())
            return formatNumberSection(x, sec[2]);
        if (x.neg && !x.zero() && sec.size() >= 2 && !sec[1].isEmpty())
            return formatNumberSection(x, sec[1]);
        const QString s = formatNumberSection(x, sec[0]);
        return (x.neg && !x.zero()) ? QStringLiteral("-") + s : s;
    }

    // ---------------------------------------------------------------------------
    // Format: dates.

    enum class DateTok {
        // The names follow the format letters: M is the month and N the minute. C, DDDDD, DDDDDD
        // and TTTTT stand for whole regional forms, which formatDate writes by calling itself with
        // their patterns.
        Lit,
        DateSep,
        TimeSep,
        C,
        D,
        DD,
        DDD,
        DDDD,
        DDDDD,
        DDDDDD,
        W,
        WW,
        M,
        MM,
        MMM,
        MMMM,
        Q,
        Y,
        YY,
        YYYY,
        H,
        HH,
        N,
        NN,
        S,
        SS,
        TTTTT,
        AmPm
    };

    struct DTok {
        DateTok kind;
        QString text; // Lit; AmPm: the two marks "AM|PM"
    };

    // Reads the longest run of one letter it knows and leaves the rest of the run for the next
    // turn, so seven "d" make DDDDDD and then D. Characters without a meaning are kept as text.
    std::vector<DTok> parseDateTokens(const QString& f)
    {
        std::vector<DTok> t;
        auto lit = [&t](const QString& s) {
            if (!t.empty() && t.back().kind == DateTok::Lit)
                t.back().text += s;
            else
                t.push_back({ DateTok::Lit, s });
        };
        // Length of the run of one letter, in either case.
        auto run = [&f](qsizetype i) {
            const QChar l = f[i].toLower();
            qsizetype j = i;
            while (j < f.size() && f[j].toLower() == l)
                ++j;
            return int(j - i);
        };
        qsizetype i = 0;
        while (i < f.size()) {
            const QChar c = f[i];
            const char16_t l = c.toLower().unicode();
            if (c == u'"') {
                const qsizetype end = f.indexOf(u'"', i + 1);
                const qsizetype stop = end < 0 ? f.size() : end;
                if (stop > i + 1)
                    lit(f.mid(i + 1, stop - i - 1));
                i = stop + 1;
                continue;
            }
            if (c == u'\\') {
                if (i + 1 < f.size())
                    lit(QString(f[i + 1]));
                i += 2;
                continue;
            }
            if (c == u'/') {
                t.push_back({ DateTok::DateSep, {} });
                ++i;
                continue;
            }
            if (c == u':') {
                t.push_back({ DateTok::TimeSep, {} });
                ++i;
                continue;
            }
            // Tested before the single letters; otherwise the "a" would be text and the "m" a
            // month. "AM/PM" and "A/P" keep the case they are written in, so "am/pm" prints "am"
            // or "pm".
            if (l == u'a') {
                const QString rest = f.mid(i, 5);
                if (rest.compare(QStringLiteral("AM/PM"), Qt::CaseInsensitive) == 0) {
                    t.push_back({ DateTok::AmPm, rest.left(2) + u'|' + rest.mid(3, 2) });
                    i += 5;
                    continue;
                }
                if (f.mid(i, 4).compare(QStringLiteral("AMPM"), Qt::CaseInsensitive) == 0) {
                    t.push_back({ DateTok::AmPm, QStringLiteral("AM|PM") });
                    i += 4;
                    continue;
                }
                if (f.mid(i, 3).compare(QStringLiteral("A/P"), Qt::CaseInsensitive) == 0) {
                    t.push_back({ DateTok::AmPm, f.mid(i, 1) + u'|' + f.mid(i + 2, 1) });
                    i += 3;
                    continue;
                }
            }
            int n = run(i);
            int used = n;
            switch (l) {
            case u'c':
                t.push_back({ DateTok::C, {} });
                used = 1;
                break;
            case u'd': {
                used = std::min(n, 6);
                static const DateTok k[]
                    = { DateTok::D, DateTok::DD, DateTok::DDD, DateTok::DDDD, DateTok::DDDDD, DateTok::DDDDDD };
                // used runs from 1 to 6 and picks the entry of the table.
                t.push_back({ k[used - 1], {} });
                break;
            }
            case u'w':
                used = std::min(n, 2);
                t.push_back({ used == 1 ? DateTok::W : DateTok::WW, {} });
                break;
            case u'm': {
                used = std::min(n, 4);
                static const DateTok k[] = { DateTok::M, DateTok::MM, DateTok::MMM, DateTok::MMMM };
                t.push_back({ k[used - 1], {} });
                break;
            }
            case u'q':
                used = 1;
                t.push_back({ DateTok::Q, {} });
                break;
            case u'y':
                // "yyy" is read as "yy" followed by "y", the day of the year.
                if (n >= 4) {
                    used = 4;
                    t.push_back({ DateTok::YYYY, {} });
                } else if (n >= 2) {
                    used = 2;
                    t.push_back({ DateTok::YY, {} });
                } else {
                    used = 1;
                    t.push_back({ DateTok::Y, {} });
                }
                break;
            case u'h':
                used = std::min(n, 2);
                t.push_back({ used == 1 ? DateTok::H : DateTok::HH, {} });
                break;
            case u'n':
                used = std::min(n, 2);
                t.push_back({ used == 1 ? DateTok::N : DateTok::NN, {} });
                break;
            case u's':
                used = std::min(n, 2);
                t.push_back({ used == 1 ? DateTok::S : DateTok::SS, {} });
                break;
            case u't':
                // Fewer than five "t" have no meaning and are written as they stand.
                if (n >= 5) {
                    used = 5;
                    t.push_back({ DateTok::TTTTT, {} });
                } else {
                    lit(f.mid(i, n));
                }
                break;
            default:
                used = 1;
                lit(QString(c));
            }
            i += used;
        }
        // "m" and "mm" right after an hour are minutes.
        DateTok prev = DateTok::Lit;
        // prev is the last token that is neither text nor separator, so "hh:mm" is still an hour
        // followed by minutes. In "hh:mm dd/mm" the second "mm" follows a day and stays the month.
        for (DTok& k : t) {
            if (k.kind == DateTok::Lit || k.kind == DateTok::DateSep || k.kind == DateTok::TimeSep)
                continue;
            if ((k.kind == DateTok::M || k.kind == DateTok::MM) && (prev == DateTok::H || prev == DateTok::HH))
                k.kind = k.kind == DateTok::M ? DateTok::N : DateTok::NN;
            prev = k.kind;
        }
        return t;
    }

    std::shared_ptr<const std::vector<DTok>> tokenizeDate(const QString& f)
    {
        return memo<std::vector<DTok>>(QStringLiteral("D") + f, [&f] { return parseDateTokens(f); });
    }

    // Text and separators alone do not make a date format, so a pattern such as "-/-" is handled
    // as a number's.
    bool isDateToken(const QString& f)
    {
        const auto tokens = tokenizeDate(f);
        for (const DTok& k : *tokens)
            if (k.kind != DateTok::Lit && k.kind != DateTok::DateSep && k.kind != DateTok::TimeSep)
                return true;
        return false;
    }

    QString two(int v) { return QString::number(v).rightJustified(2, u'0'); }

    // Declared ahead because generalDate and formatDate call each other. The recursion ends:
    // generalDate passes fixed patterns that contain no "c".
    QString formatDate(const Moment& dt, const QString& fmt);

    // Leaves out the half that says nothing: a time on the zero day shows no date, and a date at
    // midnight shows no time. Midnight on the zero day itself is "0:00:00", because the date is
    // tested first.
    QString generalDate(const Moment& dt)
    {
        const bool noDate = dt.date == kZeroDay;
        const bool noTime = dt.time == QTime(0, 0);
        if (noDate)
            return formatDate(dt, kLongTime);
        if (noTime)
            return formatDate(dt, kShortDate);
        return formatDate(dt, kShortDate) + u' ' + formatDate(dt, kLongTime);
    }

    QString formatDate(const Moment& dt, const QString& fmt)
    {
        const auto tokens = tokenizeDate(fmt);
        const std::vector<DTok>& t = *tokens;
        // Looked up before writing, since the hour usually stands ahead of its AM/PM mark.
        bool twelve = false;
        for (const DTok& k : t)
            if (k.kind == DateTok::AmPm)
                twelve = true;
        const QDate d = dt.date;
        const QTime tm = dt.time;
        const int weekday = d.dayOfWeek() % 7; // 0 Sunday .. 6 Saturday
        auto hour = [&] {
            // On the twelve-hour clock 0 and 12 both show 12, and 13 shows 1.
            int h = tm.hour();
            if (twelve) {
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            return h;
        };
        QString out;
        for (const DTok& k : t) {
            switch (k.kind) {
            case DateTok::Lit:
                out += k.text;
                break;
            case DateTok::DateSep:
                out += QChar(kDateSep);
                break;
            case DateTok::TimeSep:
                out += QChar(kTimeSep);
                break;
            case DateTok::C:
                out += generalDate(dt);
                break;
            case DateTok::D:
                out += QString::number(d.day());
                break;
            case DateTok::DD:
                out += two(d.day());
                break;
            case DateTok::DDD:
                out += QString::fromUtf16(kDayAbbr[weekday]);
                break;
            case DateTok::DDDD:
                out += QString::fromUtf16(kDayNames[weekday]);
                break;
            case DateTok::DDDDD:
                out += formatDate(dt, kShortDate);
                break;
            case DateTok::DDDDDD:
                out += formatDate(dt, kLongDate);
                break;
            case DateTok::W:
                out += QString::number(weekday + 1);
                break;
            case DateTok::WW: {
                // Weeks start on Sunday and week 1 is the one with 1 January. In 2024 that day was
                // a Monday, so jan1 is 1: 6 January gives 6 / 7 + 1 = 1, and Sunday 7 January
                // gives 7 / 7 + 1 = 2.
                const int jan1 = QDate(d.year(), 1, 1).dayOfWeek() % 7;
                out += QString::number((d.dayOfYear() - 1 + jan1) / 7 + 1);
                break;
            }
            case DateTok::M:
                out += QString::number(d.month());
                break;
            case DateTok::MM:
                out += two(d.month());
                break;
            case DateTok::MMM:
                out += QString::fromUtf16(kMonthAbbr[d.month() - 1]);
                break;
            case DateTok::MMMM:
                out += QString::fromUtf16(kMonthNames[d.month() - 1]);
                break;
            case DateTok::Q:
                // May: (5 - 1) / 3 + 1 = 2.
                out += QString::number((d.month() - 1) / 3 + 1);
                break;
            case DateTok::Y:
                out += QString::number(d.dayOfYear());
                break;
            case DateTok::YY:
                out += two(d.year() % 100);
                break;
            case DateTok::YYYY:
                out += QString::number(d.year()).rightJustified(4, u'0');
                break;
            case DateTok::H:
                out += QString::number(hour());
                break;
            case DateTok::HH:
                out += two(hour());
                break;
            case DateTok::N:
                out += QString::number(tm.minute());
                break;
            case DateTok::NN:
                out += two(tm.minute());
                break;
            case DateTok::S:
                out += QString::number(tm.second());
                break;
            case DateTok::SS:
                out += two(tm.second());
                break;
            case DateTok::TTTTT:
                out += formatDate(dt, kLongTime);
                break;
            case DateTok::AmPm: {
                const QStringList marks = k.text.split(u'|');
                // Goes by the hour of the 24-hour clock, not by the shortened one.
                out += tm.hour() < 12 ? marks.value(0) : marks.value(1);
                break;
            }
            }
        }
        return out;
    }

    // ---------------------------------------------------------------------------

    Dec decOf(const QVariant& v, Kind k)
    {
        switch (k) {
        case Kind::Bool:
            // True is -1 in the classic runtime, not 1.
            return fromInteger(v.toBool() ? -1 : 0);
        case Kind::Integer:
            // The upper half of this type does not fit an int64_t, so it goes through a double.
            if (v.metaType().id() == QMetaType::ULongLong)
                return fromDouble(double(v.toULongLong()), 17);
            return fromInteger(v.toLongLong());
        case Kind::Single:
            // Seven digits hide what widening adds: the float 0.1 is about 0.100000001490116 as a
            // double and still gives "1" with point 0.
            return fromDouble(double(v.toFloat()), 7);
        case Kind::Money:
            return fromCurrency(v.value<Currency>());
        case Kind::Date:
            // A date in a numeric format is its OLE day number.
            return fromDouble(oleOf(dateOf(v)), 15);
        default:
            return fromDouble(v.toDouble(), 15);
        }
    }

    enum class FmtClass { Number, Date, Text };

    // One "0" or "#" outside quotes and escapes settles it as numeric, even among date letters.
    // "dd/mm/yyyy" has none and is a date; a pattern of pure text ends up as Number.
    FmtClass parseClass(const QString& fmt)
    {
        // Digit placeholders make a numeric format; otherwise date letters make
        // a date format.
        bool quoted = false;
        for (qsizetype i = 0; i < fmt.size(); ++i) {
            const QChar c = fmt[i];
            if (c == u'"') {
                quoted = !quoted;
                continue;
            }
            if (quoted)
                continue;
            if (c == u'\\') {
                ++i;
                continue;
            }
            if (c == u'0' || c == u'#')
                return FmtClass::Number;
        }
        return isDateToken(fmt) ? FmtClass::Date : FmtClass::Number;
    }

    FmtClass classify(const QString& fmt)
    {
        return *memo<FmtClass>(QStringLiteral("C") + fmt, [&fmt] { return parseClass(fmt); });
    }

    // Declared ahead because it and format() call each other. The returned text counts only when
    // handled comes back true.
    QString formatNamed(const QVariant& value, Kind k, const QString& name, bool& handled);

} // namespace

// ---------------------------------------------------------------------------
// Public interface

QDateTime zeroDate() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }

bool isZeroDate(const QDateTime& d) { return d.date() == QDate(1899, 12, 30) && d.time() == QTime(0, 0); }

// Halves go to the even digit, judged on 15 decimal digits. 2.675 to two decimals is 2.68, though
// its binary value lies slightly below the half; 0.125 is 0.12.
double round(double x, int decimals)
{
    if (decimals < 0)
        throw VqError(kInvalidProcedureCall, QStringLiteral("Argumento o llamada a procedimiento no válida"));
    // Dec cannot hold an infinity or NaN, so they are returned unchanged.
    if (!std::isfinite(x))
        return x;
    Dec d = fromDouble(x, 15);
    roundAt(d, decimals, Half::Even);
    return toDouble(d);
}

// Differs from fix below zero: -1.5 gives -2 here and -1 there.
double intPart(double x) { return std::floor(x); }
double fix(double x) { return std::trunc(x); }

namespace {

    // A value as a double for the numeric conversions; TypeMismatch when a text
    // is no number.
    double numericValue(const QVariant& v)
    {
        // The throw helpers do not return, so the cases that end in one do not run into the next.
        switch (kindOf(v)) {
        case Kind::Null:
            throwNull();
        case Kind::Bool:
            return v.toBool() ? -1.0 : 0.0;
        case Kind::Integer:
            return v.toDouble();
        case Kind::Single:
            return double(v.toFloat());
        case Kind::Double:
            return v.toDouble();
        case Kind::Money:
            return v.value<Currency>().toDouble();
        case Kind::Date:
            return oleOf(dateOf(v));
        case Kind::Text: {
            if (auto n = parseRegional(v.toString()))
                return *n;
            throwTypeMismatch();
        }
        case Kind::Other:
        default: {
            // QVariant has the last word on types not sorted above; a type it cannot turn into a
            // number is a mismatch.
            bool ok = false;
            const double d = v.toDouble(&ok);
            if (!ok)
                throwTypeMismatch();
            return d;
        }
        }
    }

    // Rounds halves to even (the binary value, as CInt does) and checks range.
    int64_t roundedWhole(const QVariant& v, double lo, double hi)
    {
        // Money is rounded in its own fixed-point form, without passing through a double. After
        // rounding to no decimals the raw value is a multiple of Scale, so the division leaves no
        // remainder.
        if (kindOf(v) == Kind::Money) {
            const Currency c = v.value<Currency>().roundBankers(0);
            const double d = double(c.raw() / Currency::Scale);
            if (d < lo || d > hi)
                throwOverflow();
            return c.raw() / Currency::Scale;
        }
        // Whole numbers need no rounding and keep all their digits. The unsigned 64-bit type is
        // left to the path below, since toLongLong could turn a large value negative.
        if (kindOf(v) == Kind::Integer && v.metaType().id() != QMetaType::ULongLong) {
            const qlonglong n = v.toLongLong();
            if (double(n) < lo || double(n) > hi)
                throwOverflow();
            return n;
        }
        const double d = numericValue(v);
        if (!std::isfinite(d))
            throwOverflow();
        const double r = std::nearbyint(d); // the default rounding mode: halves to even
        // The range is tested after rounding: 32767.4 fits cint as 32767, while 32767.5 becomes
        // 32768 and overflows.
        if (r < lo || r > hi)
            throwOverflow();
        return int64_t(r);
    }

} // namespace

// The limits passed are those of the return type, so the narrowing cast cannot change the value.
// clng and cbyte work the same way.
int16_t cint(const QVariant& v) { return int16_t(roundedWhole(v, -32768.0, 32767.0)); }
int32_t clng(const QVariant& v) { return int32_t(roundedWhole(v, -2147483648.0, 2147483647.0)); }
uint8_t cbyte(const QVariant& v) { return uint8_t(roundedWhole(v, 0.0, 255.0)); }

double cdbl(const QVariant& v) { return numericValue(v); }

float csng(const QVariant& v)
{
    const double d = numericValue(v);
    // Tested before the cast, because converting a double beyond the range of float is undefined
    // in C++. Infinities and NaN are let through as they are.
    if (std::isfinite(d) && std::fabs(d) > double(std::numeric_limits<float>::max()))
        throwOverflow();
    return float(d);
}

QDateTime cdate(const QVariant& v)
{
    switch (kindOf(v)) {
    case Kind::Null:
        throwNull();
    case Kind::Date:
        return dateOf(v).toDateTime();
    case Kind::Text: {
        // A text is read as a date first and as a number second, so "5.3" is 5 March of the
        // current year and not the number 53.
        if (auto d = parseDateText(v.toString()))
            return d->toDateTime();
        if (auto n = parseRegional(v.toString()))
            return fromOleDate(*n);
        throwTypeMismatch();
    }
    default:
        // Numbers count as OLE days, the fraction being the time of day.
        return fromOleDate(numericValue(v));
    }
}

bool isNumeric(const QVariant& v)
{
    switch (kindOf(v)) {
    case Kind::Bool:
    case Kind::Integer:
    case Kind::Single:
    case Kind::Double:
    case Kind::Money:
        return true;
    case Kind::Text:
        // parseRegional reports a number out of range by throwing, which must not leave this test.
        try {
            return parseRegional(v.toString()).has_value();
        } catch (const VqError&) {
            return true; // a number too large for a Double is still a number
        }
    default:
        return false;
    }
}

bool isDate(const QVariant& v)
{
    switch (kindOf(v)) {
    case Kind::Date:
        return true;
    case Kind::Text:
        // Text is a date when it reads as one; numbers are not dates here, although cdate converts
        // them.
        return parseDateText(v.toString()).has_value();
    default:
        return false;
    }
}

// Reads as much of the text as makes a number and ignores the rest; a text that is no number is 0,
// not an error. Unlike parseRegional it takes "." as the decimal mark and skips blanks between
// digits: "1 234" is 1234, "12abc" is 12 and "1,5" is 1.
double val(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto blank = [&](qsizetype k) {
        return k < n && (text[k] == u' ' || text[k] == u'\t' || text[k] == u'\n' || text[k] == u'\r');
    };
    while (blank(i))
        ++i;
    if (i + 1 < n && text[i] == u'&') {
        const QChar b = text[i + 1].toUpper();
        // 0 means neither "&H" nor "&O"; the code below then stops at the "&" and returns 0.
        int base = b == u'H' ? 16 : (b == u'O' ? 8 : 0);
        if (base) {
            uint64_t u = 0;
            bool any = false;
            for (qsizetype k = i + 2; k < n; ++k) {
                if (blank(k))
                    continue;
                bool isDigitOfBase = false;
                int digit = 0;
                const char16_t c = text[k].toUpper().unicode();
                if (c >= u'0' && c <= u'9')
                    digit = c - u'0', isDigitOfBase = digit < base;
                else if (base == 16 && c >= u'A' && c <= u'F')
                    digit = 10 + (c - u'A'), isDigitOfBase = true;
                if (!isDigitOfBase)
                    break;
                u = u * uint64_t(base) + uint64_t(digit);
                // Tested after each digit, so u is stopped long before it could wrap round.
                if (u > 0xFFFFFFFFull)
                    throwOverflow();
                any = true;
            }
            if (!any)
                return 0.0;
            // The same signed reading as in parseRegional: "&HFFFF" is -1 and "&H10000" is 65536.
            if (u <= 0xFFFF)
                return double(int16_t(uint16_t(u)));
            return double(int32_t(uint32_t(u)));
        }
    }
    std::string s;
    bool digits = false, point = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-')
            s.push_back('-');
        ++i;
    }
    for (; i < n; ++i) {
        if (blank(i))
            continue;
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            s.push_back(char(c));
            digits = true;
        } else if (c == u'.' && !point) {
            s.push_back('.');
            point = true;
        } else {
            break;
        }
    }
    if (digits && i < n && (text[i] == u'E' || text[i] == u'e' || text[i] == u'D' || text[i] == u'd')) {
        // Collected apart and added once a digit has been seen, so "5E" is 5 and not an unreadable
        // number.
        std::string e = "e";
        qsizetype k = i + 1;
        while (blank(k))
            ++k;
        if (k < n && (text[k] == u'+' || text[k] == u'-'))
            e.push_back(char(text[k++].unicode()));
        bool any = false;
        for (; k < n; ++k) {
            if (blank(k))
                continue;
            if (text[k] < u'0' || text[k] > u'9')
                break;
            e.push_back(char(text[k].unicode()));
            any = true;
        }
        if (any)
            s += e;
    }
    // Covers empty text, words and a lone "-" or ".".
    if (!digits)
        return 0.0;
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec == std::errc::result_out_of_range)
        throwOverflow();
    return v;
}

QString str(double x)
{
    // Str writes "." whatever the settings, a blank in front of a number that
    // is not negative, and no 0 before the point (" .5", "-.25").
    Dec d = fromDouble(x, 15);
    QString s = generalForm(d, u'.', 15);
    if (s.startsWith(QStringLiteral("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QStringLiteral("-0.")))
        s.remove(1, 1);
    // Zero is not negative in a Dec, so it is written " 0".
    return d.neg ? s : u' ' + s;
}

QString cstr(const QVariant& v)
{
    const Kind k = kindOf(v);
    switch (k) {
    case Kind::Null:
        // Null becomes an empty text here, while the numeric conversions and cdate throw.
        return {};
    case Kind::Bool:
        return v.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    case Kind::Integer:
        return v.toString();
    case Kind::Single:
        // Seven digits for Single and fifteen for Double, the same counts decOf keeps.
        return generalForm(decOf(v, k), kDecimal, 7);
    case Kind::Double:
        return generalForm(decOf(v, k), kDecimal, 15);
    case Kind::Money:
        // Amounts are written out in full; with the exponent form switched off, the precision has
        // no effect.
        return generalForm(decOf(v, k), kDecimal, 19, false);
    case Kind::Date:
        return generalDate(dateOf(v));
    default:
        return v.toString();
    }
}

namespace {

    // Knows the formats that have a name, in any case. It sets handled so that an empty result can
    // be told from a name it does not know.
    QString formatNamed(const QVariant& value, Kind k, const QString& name, bool& handled)
    {
        handled = false;
        // The names run from 5 characters ("fixed") to 14 ("general number") and start with a
        // letter, so most patterns, such as "#,##0.00", leave here at little cost.
        if (name.size() < 5 || name.size() > 14 || !name[0].isLetter())
            return {};
        handled = true;
        const QString n = name.toLower();
        auto isNumberKind = [](Kind kk) {
            return kk == Kind::Bool || kk == Kind::Integer || kk == Kind::Single || kk == Kind::Double
                || kk == Kind::Money;
        };
        // Numbers
        if (n == QLatin1String("general number")) {
            // Text that reads as a number is rewritten in the general form; other text comes back
            // as it was.
            if (k == Kind::Text)
                if (auto d = parseRegional(value.toString()))
                    return generalForm(fromDouble(*d, 15), kDecimal, 15);
            if (k == Kind::Text || k == Kind::Other)
                return value.toString();
            const int prec = k == Kind::Single ? 7 : 15;
            return generalForm(decOf(value, k), kDecimal, prec, k != Kind::Money && k != Kind::Integer);
        }
        // These go back through format() as ordinary patterns. They start with "#" or "0", so the
        // second call leaves this function at its first test.
        static const struct {
            const char* name;
            const char* pattern;
        } numeric[] = {
            { "currency", "#,##0.00 \"€\";-#,##0.00 \"€\"" },
            { "fixed", "0.00" },
            { "standard", "#,##0.00" },
            { "percent", "0.00%" },
            { "scientific", "0.00E+00" },
        };
        for (const auto& e : numeric)
            if (n == QLatin1String(e.name))
                return format(value, QString::fromUtf8(e.pattern));
        static const struct {
            const char* name;
            const char16_t* yes;
            const char16_t* no;
        } logical[] = {
            { "yes/no", u"Sí", u"No" },
            { "true/false", u"Verdadero", u"Falso" },
            { "on/off", u"Activado", u"Desactivado" },
        };
        for (const auto& e : logical) {
            if (n != QLatin1String(e.name))
                continue;
            double d = 0;
            if (isNumberKind(k) || k == Kind::Date) {
                d = numericValue(value);
            } else if (k == Kind::Text) {
                auto p = parseRegional(value.toString());
                if (!p)
                    return value.toString();
                d = *p;
            } else {
                return value.toString();
            }
            // Whatever is not zero is the yes word, so both True (-1) and 5 give "Sí".
            return QString::fromUtf16(d != 0 ? e.yes : e.no);
        }
        // Dates
        static const struct {
            const char* name;
            const QString* pattern;
        } dates[] = {
            { "long date", &kLongDate },
            { "medium date", &kMediumDate },
            { "short date", &kShortDate },
            { "long time", &kLongTime },
            { "medium time", &kMediumTime },
            { "short time", &kShortTime },
            { "general date", nullptr },
        };
        for (const auto& e : dates) {
            if (n != QLatin1String(e.name))
                continue;
            // Patterns such as "dd/mm/yyyy" reach this function again, match no name and go on as
            // date formats, so the recursion stops after one step.
            return format(value, e.pattern ? *e.pattern : QStringLiteral("c"));
        }
        // It was set to true above for the sake of the early returns; no name matched, so it is
        // taken back.
        handled = false;
        return {};
    }

} // namespace

// Text that is neither number nor date comes back unchanged, on the date path as on the number
// path.
QString format(const QVariant& value, const QString& fmt)
{
    const Kind k = kindOf(value);
    if (k == Kind::Null) {
        // A Null shows the text of the fourth section, if there is one, and is empty otherwise; it
        // does not throw.
        const QStringList sec = splitSections(fmt);
        return sec.size() >= 4 ? sectionLiterals(sec[3]) : QString();
    }
    if (fmt.isEmpty()) {
        if (k == Kind::Text)
            return value.toString();
        return cstr(value);
    }
    bool named = false;
    // Names go before patterns, because the letters of "Short Date" would otherwise be read as
    // seconds, hours and days.
    const QString byName = formatNamed(value, k, fmt, named);
    if (named)
        return byName;

    const FmtClass cls = classify(fmt);
    if (cls == FmtClass::Date) {
        Moment dt;
        if (k == Kind::Date) {
            dt = dateOf(value);
        } else if (k == Kind::Text) {
            // For a date format the text is tried as a date first; for a numeric format, further
            // down, as a number first. "5.3" is therefore 5 March in one and 53 in the other.
            if (auto d = parseDateText(value.toString()))
                dt = *d;
            else if (auto n = parseRegional(value.toString()))
                dt = Moment::of(fromOleDate(*n));
            else
                return value.toString();
        } else if (k == Kind::Other) {
            return value.toString();
        } else {
            // The number is taken as an OLE day: 2.5 is noon on 1 January 1900.
            dt = Moment::of(fromOleDate(numericValue(value)));
        }
        return formatDate(dt, fmt);
    }
    Dec d;
    if (k == Kind::Text) {
        const QString s = value.toString();
        if (auto n = parseRegional(s))
            d = fromDouble(*n, 15);
        else if (auto dt = parseDateText(s))
            d = fromDouble(oleOf(*dt), 15);
        else
            return s;
    } else if (k == Kind::Other) {
        bool ok = false;
        const double x = value.toDouble(&ok);
        if (!ok)
            return value.toString();
        d = fromDouble(x, 15);
    } else {
        d = decOf(value, k);
    }
    return formatNumber(d, fmt);
}

} // namespace vq::vb
