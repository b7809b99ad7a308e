/*
 * Keeps the opening amount of each shift in the settings as plain text, and checks a typed text
 * before it is taken as an amount.
 */
#include "cashclosing/importeinicial.h"

#include "core/estado.h"
#include "core/formato.h"
#include "core/importetecleado.h"
#include "platform/settings.h"

namespace vq::caja {

namespace {
    // Looked up on each call, so a change of shift code switches both reading and saving to
    // another entry.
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
    const int moneda = estado().MonedaPrincipal == 1 ? 1 : 2;
    const std::optional<Currency> leido = lee_importe_tecleado(texto, moneda);
    // The second reading only finds the reason: a text that is a number, yet was refused, has a
    // fraction.
    if (!leido)
        return lee_importe(texto) ? LecturaImporte::ConFraccion : LecturaImporte::NoNumerico;
    // Zero passes. importe is written only on success.
    if (*leido < Currency())
        return LecturaImporte::Negativo;
    importe = *leido;
    return LecturaImporte::Valido;
}

} // namespace vq::caja
