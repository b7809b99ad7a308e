/*
 * Fills a print request from the shared current printer, shows the dialog and, once accepted,
 * writes the answer back, so the next dialog opens with those settings; the copies it proposes
 * come from the caller each time.
 */
#include "core/dialogoimprimir.h"

#include "platform/context.h"
#include "platform/windowservices.h"

namespace vq {

ImpresoraActual& impresora_actual() { return context().part<ImpresoraActual>(); }

bool muestra_dialogo_imprimir(int32_t& flags, int16_t copias)
{
    Q_UNUSED(flags);
    ImpresoraActual& actual = impresora_actual();
    PrintDialogRequest pedido;
    pedido.printerName = actual.nombre;
    pedido.copies = copias;
    pedido.duplex = actual.duplex;
    pedido.orientation = actual.orientacion;
    pedido.paperSize = actual.papel;
    pedido.printQuality = actual.calidad;
    const auto r = services().printDialog(pedido);
    if (!r)
        return false;
    const QString elegida = r->printerName.toUpper();
    // The name is stored as the installed list spells it, not as the dialog returned it.
    if (actual.nombre.toUpper() != elegida) {
        for (const QString& p : services().printerNames())
            if (p.toUpper() == elegida)
                actual.nombre = p;
    }
    actual.copias = r->copies;
    actual.duplex = r->duplex;
    actual.orientacion = r->orientation;
    actual.papel = r->paperSize;
    actual.calidad = r->printQuality;
    return true;
}

} // namespace vq
