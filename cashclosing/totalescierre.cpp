/*
 * Works out the figures of one document for the cash closing and turns them into amounts of the
 * main currency. The calculation has two routes: a ticket without delivery note lines takes the
 * figures of the till's own ticket calculation, while other documents are added up line by line
 * and taxed slot by slot. Both fill the same result, whose tax slots can carry on from an earlier
 * breakdown. A second step picks one figure of that result by its caption, converts it and formats
 * it. The last two functions convert what a ticket charged and an amount handed over. The main
 * currency is read from the global state at each call.
 */
#include "cashclosing/totalescierre.h"

#include "core/estado.h"
#include "core/formato.h"
#include "documents/documentos.h"
#include "documents/totalesticket.h"

#include <algorithm>

namespace vq::caja {

double ReglasTotalesCierre::redondea_cantidad(double cantidad) const
{
    // The setting is held between 0 and 4, so a 6 rounds like a 4. With 2 decimals, 1.235 becomes
    // 1.24.
    return Currency::fromDouble(cantidad).roundHalfUp(std::clamp(decimales_cantidades, 0, 4)).toDouble();
}

ReglasTotalesCierre reglas_totales_cierre()
{
    ReglasTotalesCierre r;
    r.monedas = documentos::reglas_empresa();
    r.decimales_cantidades = estado().DecimalesCantidades;
    return r;
}

TiposImpuesto tipos_impuesto_empresa()
{
    return { estado().PorcentajeIva, estado().PorcentajeRe };
}

QString texto_tipo_impuesto(double tipo)
{
    // Seven significant digits at most, no trailing zeros and a decimal comma: 21 gives "21" and
    // 5.2 gives "5,2". The captions looked up by rate are built from this text, so another format
    // here would stop them matching.
    return QString::number(tipo, 'g', 7).replace(u'.', u',');
}

namespace totales_cierre_detalle {

    // Rates are stored with at most four decimals.
    bool mismo_tipo(double a, double b) { return qRound64(a * 10000) == qRound64(b * 10000); }

    // The first slot of that rate or free; nullptr when all five hold others.
    SlotCierre* slot_para(std::array<SlotCierre, documentos::kSlotsDesglose>& casillas, double tipo)
    {
        // Slots fill from the front, so a slot that already holds the rate is met before the first
        // free one. With 21 and 10 stored, a 10 finds the second slot and a 4 takes the third.
        for (SlotCierre& s : casillas)
            if (s.tipo == 0 || mismo_tipo(s.tipo, tipo))
                return &s;
        return nullptr;
    }

    void suma_en_slot(std::array<SlotCierre, documentos::kSlotsDesglose>& casillas, double tipo, Currency valor)
    {
        SlotCierre* s = slot_para(casillas, tipo);
        if (!s)
            return; // a sixth rate stays out of the breakdown
        // Rate 0 is what marks a slot as free, so the rate must be written together with the first
        // amount; callers keep lines of rate 0 away from here.
        if (s->tipo == 0) {
            s->tipo = tipo;
            s->base = valor;
        } else {
            s->base += valor;
        }
    }

} // namespace totales_cierre_detalle

TotalesCierre calcula_documento_cierre_caja(
    const documentos::DocumentoEntrada& doc, const ReglasTotalesCierre& reglas, const OpcionesTotalesCierre& opciones)
{
    using namespace totales_cierre_detalle;
    const documentos::ReglasRedondeo& r = reglas.monedas;
    TotalesCierre t;
    // Slots of the earlier breakdown keep their rates: this document joins the ones that match and
    // can claim just those still free.
    if (opciones.previo)
        t.desglose = *opciones.previo;
    t.encontrado = true;
    const documentos::CabeceraDocumento& c = doc.cabecera;
    const int moneda = c.moneda;
    const bool ticket = doc.tipo == documentos::kTickets;

    // One delivery note line is enough to send a whole ticket down the line by line route, because
    // its amounts have to be fetched from another document.
    const bool con_albaranes = std::any_of(doc.lineas.begin(), doc.lineas.end(),
        [](const documentos::LineaDocumento& l) { return documentos::dime_tipo_linea(l.articulo) == u"albaran"; });
    if (ticket && !con_albaranes) {
        // A ticket counts what it charged: its figures as the till reckons
        // them, its bases joining the slots.
        std::vector<documentos::LineaTicketPantalla> lineas;
        lineas.reserve(doc.lineas.size());
        int posicion = 0;
        for (const documentos::LineaDocumento& l : doc.lineas) {
            // The counter moves before the test, so it is the document's first line that is left
            // out and the others stay.
            if (++posicion == 1 && opciones.ticket_destacado)
                continue;
            // Each figure as the till shows it.
            lineas.push_back({ reglas.redondea_cantidad(l.cantidad), r.redondea(Currency::fromDouble(l.precio), moneda),
                r.redondea(l.descuento, tipo_valor::Descuento), l.iva });
        }
        t.por_dtopp = r.redondea(c.descuento_pp, tipo_valor::Descuento);
        const documentos::CifrasTicket ct = documentos::calcula_cifras_ticket(lineas, t.por_dtopp, r.decimales(moneda));
        t.imp_bruto = ct.bruto;
        t.imp_dtoslin = ct.dtoslin;
        t.imp_dtopp = ct.dto_ticket;
        t.imp_neto = ct.neto;
        if (c.gastos)
            t.imp_gastos = r.redondea(*c.gastos, moneda);
        if (c.portes)
            t.imp_portes = r.redondea(*c.portes, moneda);
        for (const documentos::BaseTicketPantalla& b : ct.bases) {
            // Rate 0 would read as a free slot, so an untaxed base stays out of the slots and of
            // the tax base.
            if (b.tipo == 0)
                continue;
            SlotCierre* s = slot_para(t.desglose.iva, b.tipo);
            if (!s)
                continue; // a sixth rate stays out of the breakdown
            // Claims the slot if it was free. Base and tax are added, not set, because the slot
            // may hold amounts of the earlier breakdown, while the sums below take in this
            // ticket's part alone.
            s->tipo = b.tipo;
            s->base += b.base;
            s->cuota += b.cuota;
            t.imp_baseim += b.base;
            t.imp_iva += b.cuota;
        }
        // Ticket prices already include IVA, so the tax is not added again.
        t.imp_total = ct.neto + t.imp_gastos + t.imp_portes;
        t.moneda_documento = moneda;
        if (c.tiene_comision) {
            // The commission is a percentage of the total or, under any other setting, of the tax
            // base: 5 on a total of 200 gives 10.
            const Currency sobre = c.aplicar_comision == u"Total" ? t.imp_total : t.imp_baseim;
            t.imp_comision = r.redondea(sobre.mulDouble(c.comision / 100.0), moneda);
        }
        return t;
    }

    int posicion = 0;
    for (const documentos::LineaDocumento& l : doc.lineas) {
        ++posicion;
        if (documentos::dime_tipo_linea(l.articulo) == u"albaran") {
            // With no resolver, or when it finds no such note, the line adds nothing.
            if (!opciones.resolutor)
                continue;
            const QString tipo = doc.tipo == u"Facturas de Venta" ? QStringLiteral("Albaranes de Venta")
                                                                  : QStringLiteral("Albaranes de Compra");
            const auto albaran = opciones.resolutor(tipo, documentos::numero_albaran_referido(l.articulo));
            if (albaran) {
                // The note's gross and line discounts join the sums, so the document discount
                // worked out after the loop covers them too.
                const documentos::TotalesDocumento n = documentos::calcula_totales(*albaran, reglas.monedas, opciones.resolutor);
                t.imp_bruto += n.imp_bruto;
                t.imp_dtoslin += n.imp_dtoslin;
            }
            continue;
        }
        // Delivery notes count as positions too: when one comes first, it has been handled above
        // and no other line is left out.
        if (opciones.ticket_destacado && posicion == 1)
            continue;
        // Price, quantity and discount are rounded before they are multiplied, so the line follows
        // the rounded figures: 3 at 2.50 with 10% off gives 7.50, 0.75 and 6.75.
        const Currency precio = r.redondea(Currency::fromDouble(l.precio), moneda);
        const double cantidad = reglas.redondea_cantidad(l.cantidad);
        const double descuento = r.redondea(l.descuento, tipo_valor::Descuento);
        const Currency importe = precio.mulDouble(cantidad);
        const Currency dto = importe.mulDouble(descuento / 100.0);
        const Currency neto = importe - dto;
        t.imp_bruto += importe;
        t.imp_dtoslin += dto;
        if (l.iva != 0) {
            // A ticket's net includes IVA, so the base is divided out: 12.10 at 21% leaves 10.00.
            // Other documents carry prices before tax and use the net as it is.
            const Currency base = ticket
                ? Currency::fromDouble(r.redondea(neto, moneda).toDouble() / (1.0 + l.iva / 100.0))
                : neto;
            suma_en_slot(t.desglose.iva, l.iva, base);
        }
        if (l.re != 0)
            suma_en_slot(t.desglose.re, l.re, neto);
    }

    t.por_dtopp = r.redondea(c.descuento_pp, tipo_valor::Descuento);
    // The document discount applies to what is left after the line discounts: 100 less 10, at 5%,
    // gives 4.50 and a net of 85.50.
    t.imp_dtopp = r.redondea((t.imp_bruto - t.imp_dtoslin).mulDouble(t.por_dtopp / 100.0), moneda);
    t.imp_neto = r.redondea(t.imp_bruto - t.imp_dtoslin - t.imp_dtopp, moneda);
    if (c.gastos)
        t.imp_gastos = r.redondea(*c.gastos, moneda);
    if (c.portes)
        t.imp_portes = r.redondea(*c.portes, moneda);
    const Currency provisional = t.imp_neto + t.imp_gastos + t.imp_portes;

    // The first free slot ends the loop, which holds because slots are filled without gaps.
    for (SlotCierre& s : t.desglose.iva) {
        if (s.tipo == 0)
            break;
        // The document discount comes off the base before the tax is worked out: 100 at 21% with
        // 5% off gives a base of 95 and a tax of 19.95.
        Currency fuera = s.base.mulDouble(t.por_dtopp / 100.0);
        if (ticket)
            fuera = r.redondea(fuera, r.moneda_principal);
        s.base -= fuera;
        s.cuota = s.base.mulDouble(s.tipo / 100.0);
        t.imp_baseim += s.base;
        t.imp_iva += s.cuota;
    }
    for (SlotCierre& s : t.desglose.re) {
        if (s.tipo == 0)
            break;
        s.base -= s.base.mulDouble(t.por_dtopp / 100.0);
        s.cuota = s.base.mulDouble(s.tipo / 100.0);
        t.imp_re += s.cuota;
        // A surcharge base equal to some IVA base is taken as the same goods and not counted
        // twice: an invoice line of 100 with IVA 21 and RE 5.2 adds 100, not 200. The IVA loop
        // must run first, since the comparison is between amounts already discounted.
        const bool igual_a_base_iva = std::any_of(t.desglose.iva.begin(), t.desglose.iva.end(),
            [&](const SlotCierre& i) { return i.base == s.base; });
        if (!igual_a_base_iva)
            t.imp_baseim += s.base;
    }

    // An invoice with a net of 100, IVA of 21 and RE of 5.20 totals 126.20; a ticket stays at its
    // provisional sum, which has the tax inside.
    t.imp_total = r.redondea(ticket ? provisional : provisional + t.imp_iva + t.imp_re, moneda);
    t.moneda_documento = moneda;
    if (c.tiene_comision) {
        const Currency sobre = c.aplicar_comision == u"Total" ? t.imp_total : t.imp_baseim;
        t.imp_comision = r.redondea(sobre.mulDouble(c.comision / 100.0), moneda);
    }
    return t;
}

FiguraCierre dime_total_documento_cierre_caja(const TotalesCierre& t, const QString& dato, const TiposImpuesto& tipos)
{
    using namespace totales_cierre_detalle;
    // Looks the caption up among the fixed names first, then among those built from the company's
    // rates, such as "Base 21%" or "RE 5,2%".
    auto figura = [&]() -> Currency {
        const std::pair<const char*, Currency TotalesCierre::*> directas[] = {
            { "Suma Bruto", &TotalesCierre::imp_bruto },
            { "Dtos. Lineales", &TotalesCierre::imp_dtoslin },
            { "Importe Dto. PP", &TotalesCierre::imp_dtopp },
            { "Suma Neto", &TotalesCierre::imp_neto },
            { "Base Imponible", &TotalesCierre::imp_baseim },
            { "Importe IVA", &TotalesCierre::imp_iva },
            { "Importe RE", &TotalesCierre::imp_re },
            { "Gastos", &TotalesCierre::imp_gastos },
            { "Portes", &TotalesCierre::imp_portes },
        };
        for (const auto& [nombre, campo] : directas)
            if (dato == QLatin1String(nombre))
                return t.*campo;
        struct Por {
            const char* prefijo;
            const std::array<double, 5>& tipos;
            const std::array<SlotCierre, documentos::kSlotsDesglose>& casillas;
            bool cuota;
        };
        const Por nombres[] = {
            { "Base ", tipos.iva, t.desglose.iva, false },
            { "IVA ", tipos.iva, t.desglose.iva, true },
            { "RE ", tipos.re, t.desglose.re, true },
        };
        for (const Por& p : nombres) {
            for (double tipo : p.tipos) {
                if (dato != QLatin1String(p.prefijo) + texto_tipo_impuesto(tipo) + u'%')
                    continue;
                for (const SlotCierre& s : p.casillas)
                    if (mismo_tipo(s.tipo, tipo))
                        return p.cuota ? s.cuota : s.base;
                // A company rate that this document does not use gives zero and must not fall
                // through to the total.
                return Currency();
            }
        }
        // "Total" has no entry of its own: it arrives here, and so does any caption not recognised
        // above.
        return t.imp_total;
    };

    FiguraCierre f;
    const EstadoGlobal& e = estado();
    // With a main currency other than 1 or 2 nothing is converted, and the figure goes back as it
    // was constructed.
    if (e.MonedaPrincipal != 1 && e.MonedaPrincipal != 2)
        return f;
    const int tipo = dato == u"Total" ? tipo_valor::Total : e.MonedaPrincipal;
    const Currency principal = documentos::importe_en_moneda_principal(figura(), t.moneda_documento);
    f.valida = true;
    f.texto = formatea_valor(QVariant::fromValue(principal), tipo);
    // The value is read back from the formatted text, so sums made with it agree with the figures
    // on show.
    f.valor = Currency::fromDouble(texto_a_double(f.texto));
    return f;
}

Currency cobrado_ticket_principal(const documentos::TotalesDocumento& totales, Currency propina,
    const documentos::ReglasRedondeo& monedas, Currency* sin_propina)
{
    const int principal = estado().MonedaPrincipal;
    const int moneda = totales.moneda_documento;
    // A ticket of the main currency (or of a currency that is neither) is
    // taken at its total as shown; one of the other currency is converted
    // from what it charged, with its own currency's decimals, once.
    const bool propia = !(principal == 1 || principal == 2) || moneda == principal || (moneda != 1 && moneda != 2);
    // The tip joins the ticket's own figure before it is taken into the
    // main currency, by the same conversion as the total.
    const auto en_principal = [&](Currency propina_ticket) {
        // With main currency 1, a ticket in currency 2 is rounded in its own currency and then
        // converted; one in currency 1, or in neither, goes through the usual total.
        Currency v;
        if (!propia) {
            v = documentos::importe_en_moneda_principal(monedas.redondea(totales.imp_total + propina_ticket, moneda), moneda);
        } else if (propina_ticket == Currency()) {
            v = documentos::importe_total(totales);
        } else {
            documentos::TotalesDocumento cobrado; // the total and the tip, converted together
            // The total and the currency are the two fields filled in here; the rest keep their
            // defaults.
            cobrado.imp_total = totales.imp_total + propina_ticket;
            cobrado.moneda_documento = moneda;
            v = documentos::importe_total(cobrado);
        }
        return monedas.redondea(v, principal);
    };
    // The amount without the tip is worked out in every case, because it also serves as the result
    // when there is no tip.
    const Currency total = en_principal(Currency());
    if (sin_propina)
        *sin_propina = total;
    // The tip is not converted apart and added afterwards, since two roundings could differ from
    // one by a cent.
    return propina == Currency() ? total : en_principal(propina);
}

Currency entrega_cierre_principal(double entrega, int moneda, const documentos::ReglasRedondeo& monedas)
{
    const int principal = estado().MonedaPrincipal;
    const bool dos_monedas = principal == 1 || principal == 2;
    // An amount already in the main currency needs rounding alone; any other case, including a
    // main currency that is neither 1 nor 2, goes through the movement conversion.
    if (dos_monedas && moneda == principal)
        return monedas.redondea(Currency::fromDouble(entrega), principal);
    return documentos::importe_movimiento(QVariant(entrega), moneda, monedas);
}

} // namespace vq::caja
