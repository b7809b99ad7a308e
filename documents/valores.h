#pragma once
// Reading the values of stored rows as the totals and the calculated fields
// use them: a Null number counts as 0.

#include "platform/currency.h"

#include <QVariant>

namespace vq::documentos {

inline double numero_de(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return 0.0;
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().toDouble();
    return v.toDouble();
}

inline Currency importe_de(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>();
    return Currency::fromDouble(numero_de(v));
}

inline int entero_de(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toInt() : 0; }

} // namespace vq::documentos
