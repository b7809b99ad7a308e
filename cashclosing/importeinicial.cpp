#include "cashclosing/importeinicial.h"

#include "platform/settings.h"
#include "platform/vbruntime.h"

#include <QVariant>

namespace vq::caja {

namespace {
    QString clave_importe_inicial()
    {
        return settings().get(QStringLiteral("Tickets"), QStringLiteral("UltimoTurno")) + QStringLiteral("saldoinicial");
    }
} // namespace

QString importe_inicial_guardado()
{
    const QString r = settings().get(QStringLiteral("Tickets"), clave_importe_inicial());
    return r.isEmpty() ? QStringLiteral("0") : r;
}

void guarda_importe_inicial(const QString& texto)
{
    settings().save(QStringLiteral("Tickets"), clave_importe_inicial(), texto);
}

LecturaImporte lee_importe_inicial(const QString& texto, Currency& importe)
{
    const QVariant v(texto.trimmed());
    if (!vb::isNumeric(v))
        return LecturaImporte::NoNumerico;
    double d = 0;
    try {
        d = vb::cdbl(v);
    } catch (const std::exception&) {
        return LecturaImporte::NoNumerico;
    }
    if (d < 0)
        return LecturaImporte::Negativo;
    try {
        importe = Currency::fromDouble(d);
    } catch (const std::exception&) {
        return LecturaImporte::NoNumerico;
    }
    return LecturaImporte::Valido;
}

} // namespace vq::caja
