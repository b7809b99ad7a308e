#include "documents/totalesticket.h"

#include <algorithm>

namespace vq::documentos {

namespace {

    // A percentage of an amount, exact to the engine's four decimals.
    Currency porcentaje_ticket_pantalla(Currency importe, double por)
    {
        return importe * Currency::fromDouble(por) / Currency::fromInt(100);
    }

} // namespace

TotalesTicketPantalla calcula_totales_ticket(const std::vector<LineaTicketPantalla>& lineas, double por_descuento,
    double por_propina, Currency recargo, const ReglasRedondeo& reglas, int decimales_total)
{
    const int moneda = reglas.moneda_principal;
    const int dec_total = std::clamp(decimales_total, 0, 4);
    TotalesTicketPantalla t;
    struct Slot {
        double tipo;
        Currency base;
    };
    std::vector<Slot> porTipo;
    t.importes.reserve(lineas.size());
    for (const LineaTicketPantalla& l : lineas) {
        const Currency bruto = l.precio * Currency::fromDouble(l.cantidad);
        const Currency descuento = porcentaje_ticket_pantalla(bruto, l.descuento);
        const Currency neto = reglas.redondea(bruto - descuento, moneda);
        t.importes.push_back(neto);
        t.bruto += bruto;
        t.dtoslin += descuento;
        // The base takes the line's tax out of its shown amount.
        const Currency divisor = Currency::fromInt(1) + Currency::fromDouble(l.iva) / Currency::fromInt(100);
        const Currency base = divisor == Currency() ? Currency() : neto / divisor;
        auto s = std::find_if(porTipo.begin(), porTipo.end(), [&](const Slot& x) { return x.tipo == l.iva; });
        if (s == porTipo.end())
            porTipo.push_back({ l.iva, base });
        else
            s->base += base;
    }
    t.dto_ticket = reglas.redondea(porcentaje_ticket_pantalla(t.bruto - t.dtoslin, por_descuento), moneda);
    t.neto = reglas.redondea(t.bruto - t.dtoslin - t.dto_ticket, moneda);
    for (const Slot& s : porTipo) {
        const Currency base = s.base - reglas.redondea(porcentaje_ticket_pantalla(s.base, por_descuento), moneda);
        BaseTicketPantalla b;
        b.tipo = s.tipo;
        b.base = reglas.redondea(base, moneda);
        b.cuota = reglas.redondea(porcentaje_ticket_pantalla(base, s.tipo), moneda);
        t.suma_bases += b.base;
        t.suma_cuotas += b.cuota;
        t.bases.push_back(b);
    }
    t.suma_bases = reglas.redondea(t.suma_bases, moneda);
    t.suma_cuotas = reglas.redondea(t.suma_cuotas, moneda);
    const Currency antes_propina = (t.suma_bases + t.suma_cuotas + recargo).roundHalfUp(dec_total);
    t.propina = reglas.redondea(porcentaje_ticket_pantalla(antes_propina, por_propina), moneda);
    t.total = (antes_propina + t.propina).roundHalfUp(dec_total);
    return t;
}

} // namespace vq::documentos
