/*
 * Turns filter texts into a date range and a 32-bit code, refusing bad input with a type mismatch,
 * and prepares amounts and concept rows for display.
 */
#include "masterfiles/cifrascomunes.h"

#include "core/formato.h"
#include "documents/textosimporte.h"
#include "platform/error.h"

#include <limits>

namespace vq::maestros {

RangoCifras rango_cifras(bool con_fechas, const QString& desde, const QString& hasta)
{
    RangoCifras r;
    // Without the date filter the texts are not even checked, so leftover invalid dates do no
    // harm.
    if (!con_fechas)
        return r;
    if (!fechas_validas(true, desde, hasta))
        throw VqError(err::TypeMismatch, QStringLiteral("Las fechas del filtro no son correctas"));
    r.desde = texto_a_fecha(desde);
    r.hasta = texto_a_fecha(hasta);
    r.activo = true;
    return r;
}

int32_t codigo_cifras(const QString& codigo)
{
    bool ok = false;
    const qlonglong n = codigo.trimmed().toLongLong(&ok);
    // Empty text fails to parse; 2147483648 parses in 64 bits but is refused here, before the cast
    // could change its value.
    if (!ok || n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
        throw VqError(err::TypeMismatch, QStringLiteral("El código \"") + codigo + QStringLiteral("\" no es un número"));
    return int32_t(n);
}

QString importe_cifras(const Currency& c) { return documentos::formatea_importe_dos_monedas(QVariant::fromValue(c)); }

// Rows keep the order of the concepts, each with an empty second part.
QVector<FilaCifra> filas_cifras(const QStringList& conceptos)
{
    QVector<FilaCifra> r;
    for (const QString& c : conceptos)
        r.push_back({ c, {} });
    return r;
}

} // namespace vq::maestros
