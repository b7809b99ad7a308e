#pragma once
// The wait window: one line of text shown while a long task runs on the
// user-interface thread. The program registers the window at start; without
// one only the pointer changes.

#include <QString>

namespace vq {

class VentanaEspera {
public:
    virtual ~VentanaEspera() = default;
    // Shows the window with the text (a second call only replaces the text)
    // and paints it at once.
    virtual void muestra(const QString& texto) = 0;
    // Removes the window; nothing when it is not shown.
    virtual void oculta() = 0;
};

void registra_ventana_espera(VentanaEspera* ventana);

// Hourglass, then the window with the text.
void muestra_mensaje_espera(const QString& texto);
// Default pointer, then the window goes.
void oculta_mensaje_espera();

} // namespace vq
