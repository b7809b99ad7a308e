#pragma once
// What the figures of the record forms and of customers and suppliers read
// alike: the date range of a filter, a numeric code, an amount as the lists
// show it and the rows of a table of concepts.

#include "masterfiles/cifrasmaestras.h"
#include "platform/currency.h"

#include <QDateTime>
#include <QStringList>
#include <QVector>
#include <cstdint>

namespace vq::maestros {

struct RangoCifras {
    bool activo = false;
    QDateTime desde, hasta;
};

// Off without `con_fechas`; dates that are no valid range fail with the
// filter's message.
RangoCifras rango_cifras(bool con_fechas, const QString& desde, const QString& hasta);
// A whole-number code as the queries compare it; a text that is no number
// fails as the database would.
int32_t codigo_cifras(const QString& codigo);
// An amount in the main currency, with the other one when both are shown.
QString importe_cifras(const Currency& c);
// One empty row per concept.
QVector<FilaCifra> filas_cifras(const QStringList& conceptos);

} // namespace vq::maestros
