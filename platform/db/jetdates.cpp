/*
 * Turns date and time text into OLE day numbers, and those numbers into calendar parts or a count
 * of seconds. Both public parsers share one routine and differ in whether month or day is read
 * first; text that does not parse gives nullopt. Day numbers count from 30 December 1899, with the
 * time of day as a fraction whose sign follows the day.
 */
#include "platform/db/jetdates.h"

#include <QRegularExpression>
#include <cmath>

namespace vq::db::jet {

namespace {
    const QDate kEpoch(1899, 12, 30);

    // The count of digits typed decides, not the value: "29" gives 2029 and "30" gives 1930, but
    // "0029" stays year 29.
    int fullYear(int y, int digits)
    {
        if (digits <= 2)
            return y < 30 ? 2000 + y : 1900 + y;
        return y;
    }

    // Time of day "h:n[:s] [AM|PM]" -> seconds, or -1.
    int parseTime(QStringView t)
    {
        static const QRegularExpression re(
            QStringLiteral(R"(^(\d{1,2})(?::(\d{1,2}))(?::(\d{1,2}))?\s*([AaPp][Mm])?$)"));
        auto m = re.match(t.trimmed().toString());
        if (!m.hasMatch())
            return -1;
        int h = m.captured(1).toInt();
        int n = m.captured(2).toInt();
        int s = m.capturedLength(3) ? m.captured(3).toInt() : 0;
        if (m.capturedLength(4)) {
            if (h < 1 || h > 12)
                return -1;
            bool pm = m.captured(4).startsWith(QLatin1Char('p'), Qt::CaseInsensitive);
            // The remainder makes 12 AM hour 0 and 12 PM hour 12.
            h = h % 12 + (pm ? 12 : 0);
        }
        if (h > 23 || n > 59 || s > 59)
            return -1;
        return h * 3600 + n * 60 + s;
    }

    std::optional<double> parseDateTime(QStringView text, bool monthFirst)
    {
        static const QRegularExpression dateRe(
            QStringLiteral(R"(^(\d{1,4})[/\-.](\d{1,2})[/\-.](\d{1,4})(?:\s+(.*))?$)"));
        QStringView t = text.trimmed();
        if (t.isEmpty())
            return std::nullopt;
        auto m = dateRe.match(t.toString());
        if (!m.hasMatch()) {
            int secs = parseTime(t);
            if (secs < 0)
                return std::nullopt;
            // A time alone falls on day zero, so "6:00" gives 0.25.
            return joinOleDate(kEpoch, secs);
        }
        QString a = m.captured(1), b = m.captured(2), c = m.captured(3);
        int y, mo, d;
        if (a.size() >= 3) { // year first
            if (c.size() > 2)
                return std::nullopt;
            y = fullYear(a.toInt(), int(a.size()));
            mo = b.toInt();
            d = c.toInt();
        } else {
            if (c.size() == 3)
                return std::nullopt;
            y = fullYear(c.toInt(), int(c.size()));
            mo = monthFirst ? a.toInt() : b.toInt();
            d = monthFirst ? b.toInt() : a.toInt();
            // An impossible month is swapped with the day: 25/12/2020 read month first still gives
            // 25 December. With both above 12 nothing moves and the date is refused below.
            if (mo > 12 && d <= 12)
                std::swap(mo, d);
        }
        QDate date(y, mo, d);
        if (!date.isValid())
            return std::nullopt;
        int secs = 0;
        if (m.capturedLength(4)) {
            secs = parseTime(m.capturedView(4));
            if (secs < 0)
                return std::nullopt;
        }
        return joinOleDate(date, secs);
    }

} // namespace

DateParts splitOleDate(double ole)
{
    double whole = std::trunc(ole);
    double frac = std::fabs(ole - whole);
    int64_t secs = std::llround(frac * 86400.0);
    DateParts p { kEpoch.addDays(int64_t(whole)), int(secs) };
    // Rounding to whole seconds can reach 86400, which must carry into the next day to keep
    // seconds within 0 to 86399.
    if (p.seconds >= 86400) {
        p.date = p.date.addDays(1);
        p.seconds -= 86400;
    }
    return p;
}

double joinOleDate(const QDate& date, int seconds)
{
    double days = double(kEpoch.daysTo(date));
    double frac = seconds / 86400.0;
    // Before day zero the fraction is subtracted: 29 December 1899 at 6:00 is -1.25, which
    // splitOleDate reads back through the absolute fraction.
    return days >= 0 ? days + frac : days - frac;
}

// Unlike OLE numbers, these seconds run evenly across day zero, so they can be added and
// subtracted.
int64_t linearSeconds(const DateParts& p) { return kEpoch.daysTo(p.date) * 86400 + p.seconds; }

DateParts fromLinearSeconds(int64_t s)
{
    // Rounds negative days down, so -1 gives day -1 and second 86399.
    int64_t days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
    return { kEpoch.addDays(days), int(s - days * 86400) };
}

std::optional<double> parseSqlDateLiteral(QStringView text) { return parseDateTime(text, true); }

std::optional<double> parseRegionalDate(QStringView text) { return parseDateTime(text, false); }

} // namespace vq::db::jet
