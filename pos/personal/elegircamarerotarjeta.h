#pragma once
// Waiter sign-in by staff card, without its window: what one poll of the card
// reader means (a waiter chosen, a card not activated, a card not valid, or
// no card), and the serial card reader's line looked up as a waiter's card.

#include <QString>

namespace vq {
class PuertoSerie;
}

namespace vq::pos {

struct LecturaTarjeta {
    enum Tipo { SinTarjeta, Elegido, NoActivada, NoValida, Fallo };
    Tipo tipo = SinTarjeta;
    QString codigo; // the waiter's code as plain digits (Elegido, NoActivada)
    QString mensaje; // what the window shows (NoActivada, NoValida)
};

inline const QString kPaseTarjeta = QStringLiteral("Pase la Tarjeta en el lector");
inline const QString kTarjetaNoValida = QStringLiteral("Tarjeta no valida");

// The waiter code a card text stands for: the text up to its first zero
// character, blanks around it allowed, a whole number within the range of a
// waiter code. Anything else (letters, decimals, a number out of range) is
// not a code.
bool codigo_tarjeta(const QString& texto, int& codigo);

// One poll's text from the card reader, looked up in [Camareros]. A failure
// of the lookup shows the error box and gives Fallo.
LecturaTarjeta interpreta_tarjeta_camarero(const QString& texto);

// One poll of the serial card reader on the port the window owns: the
// waiter whose card or bracelet sent the completed line, as
// busca_camarero_tarjeta gives him ("Codigo;Nombre", or kTarjetaSinCamarero),
// or "" while no line is complete.
QString lee_camarero_lector_serie(PuertoSerie* puerto);

} // namespace vq::pos
