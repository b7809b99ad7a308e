#pragma once
// Reading field values with the engine's Null behaviour: a Null (invalid or
// null QVariant) gives the fallback; other values convert as VB would.

#include "platform/currency.h"

#include <QDateTime>
#include <QVariant>

namespace vq::db {

bool isNull(const QVariant& v);
// Whole numbers: halves to even, as CLng. Text that is no number throws
// VqError(err::TypeMismatch).
qint64 toLong(const QVariant& v, qint64 ifNull = 0);
double toDouble(const QVariant& v, double ifNull = 0.0);
vq::Currency toCurrency(const QVariant& v, vq::Currency ifNull = {});
// Booleans as the engine keeps them: any non-zero number is true.
bool toBool(const QVariant& v, bool ifNull = false);
QString toText(const QVariant& v, const QString& ifNull = QString());
// Dates: a QDateTime/QDate, or a number read as an OLE date (what aggregates
// over date fields give back).
QDateTime toDate(const QVariant& v, const QDateTime& ifNull = QDateTime());

} // namespace vq::db
