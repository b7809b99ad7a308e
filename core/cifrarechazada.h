#pragma once
// The words with which a figure is refused, the same wherever it comes
// from: a box of the till, a key, or a cash machine's reply. The figure is
// named as it came, and it is not taken.

#include <QString>

namespace vq {

enum class CifraRechazada {
    NoCabe, // beyond what the ticket can hold
    Negativa, // below zero where it cannot be
    NoNumerica, // not a number at all
};

// "Desbordamiento: la cifra «…» no cabe en el ticket." and its siblings.
QString texto_cifra_rechazada(const QString& cifra, CifraRechazada motivo);
// The box: the refusal, then what became of it (despues).
void dice_cifra_rechazada(
    const QString& cifra, CifraRechazada motivo, const QString& despues, const QString& titulo = {});

} // namespace vq
