/*
 * Keeps the three ports as one part of the context, built with real ports still closed, and hands
 * out references to them. Installing a port closes and destroys the one it replaces, so a
 * reference taken before must not be used after.
 */
#include "devices/puertos.h"

#include "platform/context.h"

namespace vq {

namespace {
    struct PuertosTpv {
        std::unique_ptr<PuertoSerie> impresora = std::make_unique<PuertoSerieQt>();
        std::unique_ptr<PuertoSerie> visor = std::make_unique<PuertoSerieQt>();
        std::unique_ptr<PuertoSerie> ticket = std::make_unique<PuertoSerieQt>();
    };
    PuertosTpv& puertos_tpv() { return context().part<PuertosTpv>(); }
} // namespace

PuertoSerie& comImpresora() { return *puertos_tpv().impresora; }
PuertoSerie& comVisor() { return *puertos_tpv().visor; }
PuertoSerie& comTicket() { return *puertos_tpv().ticket; }

void instala_puerto(PuertoTpv cual, std::unique_ptr<PuertoSerie> puerto)
{
    auto& p = puertos_tpv();
    auto& destino = cual == PuertoTpv::Impresora ? p.impresora : cual == PuertoTpv::Visor ? p.visor : p.ticket;
    if (destino)
        destino->cierra();
    destino = std::move(puerto);
}

} // namespace vq
