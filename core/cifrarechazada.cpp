/*
 * Builds the refusal message for a figure from its reason and shows it in a warning box, followed
 * by the caller's sentence on the outcome.
 */
#include "core/cifrarechazada.h"

#include "platform/windowservices.h"

namespace vq {

QString texto_cifra_rechazada(const QString& cifra, CifraRechazada motivo)
{
    const QString c = cifra.trimmed();
    switch (motivo) {
    case CifraRechazada::Negativa:
        return QStringLiteral("La cifra «%1» no puede ser negativa.").arg(c);
    case CifraRechazada::NoNumerica:
        return QStringLiteral("La cifra «%1» no es un número.").arg(c);
    // NoCabe leaves the switch for the overflow text below, so a value outside the enum gets that
    // text too.
    case CifraRechazada::NoCabe:
        break;
    }
    return QStringLiteral("Desbordamiento: la cifra «%1» no cabe en el ticket.").arg(c);
}

void dice_cifra_rechazada(const QString& cifra, CifraRechazada motivo, const QString& despues, const QString& titulo)
{
    msgBox(texto_cifra_rechazada(cifra, motivo) + u' ' + despues, MsgIcon::Exclamation, MsgButtons::Ok, titulo);
}

} // namespace vq
