#pragma once
// The keyboard shortcuts of the ticket screen: which key, under which exact
// modifier mask, runs which command, and whether the key still reaches the
// focused control afterwards. A key that has a button runs that button's
// handler, so it keeps, stores or parks what the button does.

#include <QString>

namespace vq::pos {

// The modifier mask of a key: Shift 1, Ctrl 2, Alt 4, added together.
inline constexpr int kMascaraShift = 1;
inline constexpr int kMascaraCtrl = 2;
inline constexpr int kMascaraAlt = 4;

enum class ConsumoTecla {
    Siempre, // the focused control never sees the key
    SiCorre, // consumed only when the command ran
    Nunca, // the key goes on to the focused control after the command
};

struct AtajoTicket {
    QString accion; // the command run; empty: the key has no command
    ConsumoTecla consumo = ConsumoTecla::Nunca;
    // Ctrl+F5 also changes the customer after the new line.
    bool cambiarCliente = false;
};

// The command of a key (a Qt key code) under a modifier mask.
AtajoTicket atajo_ticket(int tecla, int mascara);

} // namespace vq::pos
