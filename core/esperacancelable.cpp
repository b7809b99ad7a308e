/*
 * Runs a polling loop around work that reports its own end. Each turn gives the work one short
 * wait, then checks the time limit, then lets window events run, so the order decides which result
 * wins.
 */
#include "core/esperacancelable.h"

#include "platform/context.h"
#include "platform/windowservices.h"

#include <QElapsedTimer>

namespace vq {

namespace {
    struct Cancelable {
        VentanaCancelable* ventana = nullptr;
    };
    VentanaCancelable*& registrada() { return context().part<Cancelable>().ventana; }

    constexpr int kPaso = 100; // milliseconds between two looks at the window
} // namespace

// Only the pointer is kept; null goes back to waiting without a window.
void registra_ventana_cancelable(VentanaCancelable* ventana) { registrada() = ventana; }

FinEspera espera_cancelable(const QString& texto, const std::function<bool(int ms)>& hecho, int segundos_limite)
{
    VentanaCancelable* ventana = registrada();
    QElapsedTimer reloj;
    reloj.start();
    services().setBusy(true);
    if (ventana)
        ventana->empieza(texto);
    FinEspera fin = FinEspera::Hecho;
    for (;;) {
        if (hecho(kPaso))
            break;
        // Looked at only after hecho said no, so work ending in its last wait still counts as
        // Hecho. With a limit of 2, the wait ends at the first look from 2000 ms on.
        if (segundos_limite > 0 && reloj.elapsed() >= qint64(segundos_limite) * 1000) {
            fin = FinEspera::Agotado;
            break;
        }
        const bool sigue = ventana ? ventana->sigue() : (services().processEvents(), true);
        if (!sigue) {
            fin = FinEspera::Cancelado;
            break;
        }
    }
    if (ventana)
        ventana->termina();
    services().setBusy(false);
    return fin;
}

} // namespace vq
