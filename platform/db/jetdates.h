#pragma once
// Date helpers shared by the Jet translator and the Jet functions. Dates are
// OLE dates: days since 30-12-1899, the fraction being the time of day
// (counted away from zero before the epoch).

#include <QDate>
#include <QStringView>
#include <optional>

namespace vq::db::jet {

struct DateParts {
    QDate date;
    int seconds = 0; // seconds since midnight
};

DateParts splitOleDate(double ole);
double joinOleDate(const QDate& date, int seconds);
// Calendar days and seconds on one linear scale, for interval arithmetic.
int64_t linearSeconds(const DateParts& p);
DateParts fromLinearSeconds(int64_t s);

// A date written in SQL between '#': month first ("12/15/2023",
// "12/15/2023 10:30:00", "12/15/23", "10:30 PM") or ISO ("2023-12-15").
// A month above 12 with a day up to 12 is read the other way round, as the
// engine does. Nothing on text it cannot read.
std::optional<double> parseSqlDateLiteral(QStringView text);
// A date typed with the regional settings, day first ("15-12-2023",
// "15/12/2023 10:30", "10:30:00", "2023-12-15"), as CDate reads it.
std::optional<double> parseRegionalDate(QStringView text);

} // namespace vq::db::jet
