#pragma once
// A wait the person can cut short. While an exchange with a service or an
// outside program runs, the waiting code keeps window events going and asks
// the registered wait window whether to go on; the program's window shows
// the text and a "Cancelar" button and keeps the rest of the program out of
// reach meanwhile. Without a window registered, window events still run and
// nothing cancels.

#include <QString>

#include <functional>

namespace vq {

class VentanaCancelable {
public:
    virtual ~VentanaCancelable() = default;
    // Shows the window with the text.
    virtual void empieza(const QString& texto) = 0;
    // Lets window events run; false once the person has cancelled.
    virtual bool sigue() = 0;
    // Removes the window.
    virtual void termina() = 0;
};

void registra_ventana_cancelable(VentanaCancelable* ventana);

enum class FinEspera { Hecho, Cancelado, Agotado };

// Calls hecho(ms) (which waits at most ms milliseconds and says whether the
// work has ended) until it has ended, the person cancels or segundos_limite
// pass (0: no limit of its own). The window shows texto meanwhile.
FinEspera espera_cancelable(const QString& texto, const std::function<bool(int ms)>& hecho, int segundos_limite = 0);

} // namespace vq
