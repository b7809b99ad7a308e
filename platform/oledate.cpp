/*
 * Converts between Qt dates and a signed count of days, whose whole part picks the day and whose
 * fraction, taken without its sign, gives the time.
 */
#include "platform/oledate.h"

#include <QFileInfo>
#include <cmath>
#include <cstdlib>

namespace vq {

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
} // namespace

double toOleDate(const QDate& d)
{
    return double(kEpoch.daysTo(d));
}

double toOleDate(const QDateTime& dt)
{
    // An invalid date becomes 0.0, which reads back as midnight of 30-12-1899.
    if (!dt.isValid())
        return 0.0;
    double days = double(kEpoch.daysTo(dt.date()));
    // 29-12-1899 06:00 is day -1 with fraction 0.25, stored as -1.25; splitOleDate truncates
    // towards zero and gets both back.
    double frac = dt.time().msecsSinceStartOfDay() / kMsPerDay;
    // Before the epoch the fraction counts away from zero, as the engine does.
    return days >= 0 ? days + frac : days - frac;
}

void splitOleDate(double ole, QDate& day, QTime& time)
{
    double whole = std::trunc(ole);
    double frac = std::fabs(ole - whole);
    qint64 ms = qint64(std::llround(frac * kMsPerDay));
    // Round to the second: stored dates never carry milliseconds.
    ms = (ms + 500) / 1000 * 1000;
    day = kEpoch.addDays(qint64(whole));
    // 23:59:59.7 rounds up to 86400000 ms, one past what a QTime holds, so it becomes midnight of
    // the next day.
    if (ms >= qint64(kMsPerDay)) {
        day = day.addDays(1);
        ms -= qint64(kMsPerDay);
    }
    time = QTime::fromMSecsSinceStartOfDay(int(ms));
}

QDateTime fromOleDate(double ole)
{
    QDate d;
    QTime t;
    splitOleDate(ole, d, t);
    return QDateTime(d, t);
}

void readLocalZoneOnce()
{
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QStringLiteral("/etc/localtime")))
        return;
    qputenv("TZ", ":/etc/localtime");
}

} // namespace vq
