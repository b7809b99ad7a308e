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
    if (!dt.isValid())
        return 0.0;
    double days = double(kEpoch.daysTo(dt.date()));
    double frac = dt.time().msecsSinceStartOfDay() / kMsPerDay;
    // Before the epoch the fraction counts away from zero, as the engine does.
    return days >= 0 ? days + frac : days - frac;
}

QDateTime fromOleDate(double ole)
{
    double whole = std::trunc(ole);
    double frac = std::fabs(ole - whole);
    qint64 ms = qint64(std::llround(frac * kMsPerDay));
    // Round to the second: stored dates never carry milliseconds.
    ms = (ms + 500) / 1000 * 1000;
    QDate d = kEpoch.addDays(qint64(whole));
    if (ms >= qint64(kMsPerDay)) {
        d = d.addDays(1);
        ms -= qint64(kMsPerDay);
    }
    return QDateTime(d, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

void readLocalZoneOnce()
{
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QStringLiteral("/etc/localtime")))
        return;
    qputenv("TZ", ":/etc/localtime");
}

} // namespace vq
