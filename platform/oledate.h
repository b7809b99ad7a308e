#pragma once
// Dates as the original engine kept them: a Double counting days since
// 30-12-1899, the fraction being the time of day. The database layer stores
// dates in this form so that they sort, compare and add like the originals.

#include <QDateTime>

namespace vq {

double toOleDate(const QDateTime& dt);
double toOleDate(const QDate& d);
QDateTime fromOleDate(double ole);
// The day and time fromOleDate gives, without the local-time conversion a
// QDateTime makes (a scan that only writes the day need not pay for it).
void splitOleDate(double ole, QDate& day, QTime& time);

// While TZ is unset, the C library looks at /etc/localtime again at every
// local date conversion, which makes reading dates several times slower.
// Pointing TZ at that same file makes it read once. Call before the first
// conversion; does nothing when TZ is set.
void readLocalZoneOnce();

} // namespace vq
