/*
 * Sets the busy pointer around a long task and passes the text to the wait window registered in
 * the context, when there is one; muestra_mensaje_espera is to be followed by
 * oculta_mensaje_espera, which restores the pointer.
 */
#include "core/mensajeespera.h"

#include "platform/context.h"

#include "platform/windowservices.h"

namespace vq {

namespace {
    struct Espera {
        VentanaEspera* ventana = nullptr;
    };
    VentanaEspera*& registrada() { return context().part<Espera>().ventana; }
} // namespace

void registra_ventana_espera(VentanaEspera* ventana) { registrada() = ventana; }

void muestra_mensaje_espera(const QString& texto)
{
    services().setBusy(true);
    if (VentanaEspera* v = registrada())
        v->muestra(texto);
}

void oculta_mensaje_espera()
{
    services().setBusy(false);
    if (VentanaEspera* v = registrada())
        v->oculta();
}

} // namespace vq
