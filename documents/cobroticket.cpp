#include "documents/cobroticket.h"

#include <algorithm>

namespace vq::documentos {

Currency CobroTicketCierre::suma(ClaseCobroCierre clase) const
{
    Currency s;
    for (const FilaCobroCierre& f : filas)
        if (f.clase == clase)
            s += f.importe;
    return s;
}

int CobroTicketCierre::cuenta(ClaseCobroCierre clase) const
{
    return int(std::count_if(filas.begin(), filas.end(), [&](const FilaCobroCierre& f) { return f.clase == clase; }));
}

Currency CobroTicketCierre::suma() const
{
    Currency s;
    for (const FilaCobroCierre& f : filas)
        s += f.importe;
    return s;
}

void CobroTicketCierre::limita_pendiente(Currency debe)
{
    const bool devolucion = suma(ClaseCobroCierre::Pendiente) < Currency();
    debe = devolucion ? std::min(debe, Currency()) : std::max(debe, Currency());
    for (size_t i = 0; i < filas.size(); ++i) {
        FilaCobroCierre& f = filas[i];
        if (f.clase != ClaseCobroCierre::Pendiente)
            continue;
        f.importe = devolucion ? std::max(f.importe, debe) : std::min(f.importe, debe);
        debe -= f.importe;
    }
}

CobroTicketCierre cobro_ticket_cierre(const PagoTicketCierre& p, Currency cobrado, Currency total)
{
    // The part of a ticket paid in parts that was left owing is owed, as a
    // pending ticket is: in neither sum of what was taken.
    const auto clase = [](const QString& forma) {
        if (forma == u"Pendiente" || forma == u"Facturado")
            return ClaseCobroCierre::Pendiente;
        return forma == u"Efectivo" ? ClaseCobroCierre::Efectivo : ClaseCobroCierre::Tarjeta;
    };
    // A payment counts what it took of the charge, tip included; on account,
    // what was handed.
    const auto tomado = [&](Currency e) { return p.cuenta ? e : std::min(e, cobrado); };
    CobroTicketCierre c;
    const bool segundo = !p.forma2.isEmpty();
    const bool tercero = !p.forma3.isEmpty();
    c.partes = segundo;
    if (segundo) {
        // The first method took what the others left.
        const Currency resto = cobrado - p.entrega2 - (tercero ? p.entrega3 : Currency());
        c.filas.push_back({ p.forma1, tomado(resto), clase(p.forma1) });
        c.filas.push_back({ p.forma2, tomado(p.entrega2), clase(p.forma2) });
    } else {
        const QString forma = p.forma == u"Facturado" ? QStringLiteral("Pendiente") : p.forma;
        c.pendiente = forma == u"Pendiente";
        // A pending ticket took nothing yet: its row is what it owes.
        if (c.pendiente)
            c.filas.push_back({ forma, total, ClaseCobroCierre::Pendiente });
        else
            c.filas.push_back({ forma, tomado(p.entrega), clase(forma) });
    }
    if (tercero)
        c.filas.push_back({ p.forma3, tomado(p.entrega3), clase(p.forma3) });
    return c;
}

Currency tomado_cobro_ticket(const PagoTicketCierre& pago, bool aplazado, Currency cobrado)
{
    if (aplazado)
        return Currency();
    const CobroTicketCierre c = cobro_ticket_cierre(pago, cobrado, cobrado);
    return c.suma(ClaseCobroCierre::Efectivo) + c.suma(ClaseCobroCierre::Tarjeta);
}

} // namespace vq::documentos
