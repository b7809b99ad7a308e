#include "documents/totales.h"
#include "core/formato.h"

#include "documents/totalesticket.h"

#include "core/estado.h"

#include <algorithm>
#include <set>
#include <utility>

namespace vq::documentos {

int ReglasRedondeo::decimales(int tipo) const
{
    switch (tipo) {
    case 1:
        return decimales_pesetas;
    case 2:
        return decimales_euros;
    case 4:
        return decimales_descuento;
    default:
        return 0;
    }
}

Currency ReglasRedondeo::redondea(Currency valor, int tipo) const
{
    return valor.roundHalfUp(std::clamp(decimales(tipo), 0, 4));
}

double ReglasRedondeo::redondea(double valor, int tipo) const
{
    return redondea(Currency::fromDouble(valor), tipo).toDouble();
}

ReglaTotales regla_totales_de(const QVariant& valor)
{
    bool ok = false;
    const int n = valor.isNull() ? 0 : valor.toInt(&ok);
    if (ok && n == int(ReglaTotales::ImpuestosIncluidos))
        return ReglaTotales::ImpuestosIncluidos;
    if (ok && n == int(ReglaTotales::Anterior))
        return ReglaTotales::Anterior;
    return ReglaTotales::SinImpuestos;
}

ReglasRedondeo reglas_empresa()
{
    const EstadoGlobal& e = estado();
    ReglasRedondeo r;
    r.decimales_pesetas = e.DecimalesPesetas;
    r.decimales_euros = e.DecimalesEuros;
    r.decimales_descuento = e.DecimalesDescuento;
    r.moneda_principal = e.MonedaPrincipal;
    r.relacion_monedas = e.RelacionMonedas;
    return r;
}

bool conversion_entre(int de, int a, const ReglasRedondeo& reglas)
{
    return (reglas.moneda_principal == 1 || reglas.moneda_principal == 2) && reglas.relacion_monedas != 0
        && (de == 1) != (a == 1);
}

Currency convierte_entre(Currency v, int de, int a, int decimales, const ReglasRedondeo& reglas)
{
    if (!conversion_entre(de, a, reglas))
        return v;
    // Pesetas (currency 1) are divided by the ratio, euros multiplied.
    return convierte_con_relacion(v, de == 1, decimales, reglas.relacion_monedas);
}

namespace {

    using Exacto = __int128;

    Exacto potencia10(int n)
    {
        Exacto r = 1;
        for (int i = 0; i < n; ++i)
            r *= 10;
        return r;
    }

    // num / 10^escala rounded once to the decimals given, halves away from zero.
    Currency redondea_exacto(Exacto num, int escala, int decimales)
    {
        decimales = std::clamp(decimales, 0, 4);
        const Exacto div = potencia10(escala - decimales);
        Exacto q = num / div;
        const Exacto r = num % div;
        if ((r < 0 ? -r : r) * 2 >= div)
            q += num < 0 ? -1 : 1;
        q *= potencia10(4 - decimales);
        if (q > INT64_MAX || q < INT64_MIN)
            return Currency::fromInt(INT64_MAX); // throws the overflow
        return Currency::fromRaw(int64_t(q));
    }

    // A quantity, price or rate as the exact decimal of four places it is stored as.
    Exacto cuatro_decimales(double v) { return Currency::fromDouble(v).raw(); }

    // A line that stands for a whole delivery note (see dime_tipo_linea).
    bool es_linea_albaran(const QString& articulo)
    {
        return articulo.size() > 5
            && (articulo.startsWith(QLatin1String("ALBARA")) || articulo.startsWith(QLatin1String("Albara")));
    }

    const SlotImpuesto* slot_en(const std::vector<SlotImpuesto>& v, int i)
    {
        return i >= 0 && i < kSlotsDesglose && size_t(i) < v.size() ? &v[size_t(i)] : nullptr;
    }

    // Adds a base to the slot of its rate, or to a new slot after the others.
    void suma_a_slot(std::vector<SlotImpuesto>& lista, double tipo, Currency base)
    {
        for (SlotImpuesto& s : lista) {
            if (s.tipo == tipo) {
                s.base += base;
                return;
            }
        }
        lista.push_back({ tipo, base, Currency() });
    }

    // The net of the lines of one IVA rate and one surcharge rate (or in no
    // IVA slot): what a prompt-payment discount is spread over, so that each
    // rate's base and surcharge base lose the same share.
    struct Parte {
        bool en_iva = true; // false: the lines are in no IVA slot
        double iva = 0;
        double re = 0;
        Currency neto;
    };

    void suma_a_parte(std::vector<Parte>& partes, bool en_iva, double iva, double re, Currency neto)
    {
        for (Parte& p : partes) {
            if (p.en_iva == en_iva && (!en_iva || p.iva == iva) && p.re == re) {
                p.neto += neto;
                return;
            }
        }
        partes.push_back({ en_iva, en_iva ? iva : 0.0, re, neto });
    }

    // Adds a surcharge base to the slot of its rate, noting the IVA rate of
    // the lines it comes from.
    void suma_a_slot_re(std::vector<SlotImpuesto>& lista, const SlotImpuesto& de)
    {
        for (SlotImpuesto& s : lista) {
            if (s.tipo == de.tipo) {
                s.base += de.base;
                s.varios_iva = s.varios_iva || de.varios_iva || s.tipo_iva != de.tipo_iva;
                return;
            }
        }
        lista.push_back({ de.tipo, de.base, Currency(), de.tipo_iva, de.varios_iva });
    }
    void suma_a_slot_re(std::vector<SlotImpuesto>& lista, double tipo, Currency base, double tipo_iva)
    {
        suma_a_slot_re(lista, SlotImpuesto { tipo, base, Currency(), tipo_iva, false });
    }
    SlotImpuesto con_base(SlotImpuesto s, Currency base)
    {
        s.base = base;
        return s;
    }

    // Gross, line discounts and slot bases of the lines of one document,
    // before any prompt-payment discount of its own.
    struct Acumulado {
        Currency bruto;
        Currency dtoslin;
        std::vector<SlotImpuesto> iva;
        std::vector<SlotImpuesto> re;
        Currency sin_iva; // the net of the lines in no IVA slot
        // The same nets by IVA and surcharge rate, in the order they first
        // occur (documents whose prices exclude tax only).
        std::vector<Parte> partes;
        // What the delivery notes it refers to take off and add on their own.
        Currency dtopp_notas;
        std::vector<DescuentoAlbaran> dtopp_por_nota; // the notes it names itself
        Currency gastos_notas;
        Currency portes_notas;
    };

    // A delivery note's whole part in a document of the currency a: each of
    // its figures converted once from its own currency de. The net is what
    // the converted bases make; what the conversion leaves between the
    // converted gross and that net falls to the discounts the note has.
    Acumulado convierte_nota(const Acumulado& m, int de, int a, int decimales, const ReglasRedondeo& reglas)
    {
        if (!conversion_entre(de, a, reglas))
            return m;
        const auto c = [&](Currency v) { return convierte_entre(v, de, a, decimales, reglas); };
        Acumulado r;
        Currency neto;
        for (const SlotImpuesto& s : m.iva) {
            r.iva.push_back({ s.tipo, c(s.base), Currency() });
            neto += r.iva.back().base;
        }
        for (const SlotImpuesto& s : m.re)
            r.re.push_back(con_base(s, c(s.base)));
        r.sin_iva = c(m.sin_iva);
        neto += r.sin_iva;
        // The nets by rate, converted, add up to the converted bases: what
        // the conversion leaves falls to the first part of each base.
        for (const Parte& p : m.partes)
            r.partes.push_back({ p.en_iva, p.iva, p.re, c(p.neto) });
        const auto cuadra = [&](bool en_iva, double iva, Currency base) {
            Parte* primera = nullptr;
            Currency suma;
            for (Parte& p : r.partes)
                if (p.en_iva == en_iva && (!en_iva || p.iva == iva)) {
                    if (!primera)
                        primera = &p;
                    suma += p.neto;
                }
            if (primera)
                primera->neto += base - suma;
        };
        for (const SlotImpuesto& s : r.iva)
            cuadra(true, s.tipo, s.base);
        cuadra(false, 0, r.sin_iva);
        r.gastos_notas = c(m.gastos_notas);
        r.portes_notas = c(m.portes_notas);
        r.bruto = c(m.bruto);
        if (m.dtopp_notas == Currency()) {
            r.dtoslin = r.bruto - neto;
        } else if (m.dtoslin == Currency()) {
            r.dtopp_notas = r.bruto - neto;
        } else {
            r.dtopp_notas = c(m.dtopp_notas);
            r.dtoslin = r.bruto - r.dtopp_notas - neto;
        }
        return r;
    }

    // A note of the other currency is listed in the document's currency by
    // lineas_nota_en_documento: its gross and line discounts are those of
    // the lines listed, and what they leave of its converted bases is its
    // own discount (without one, a cent the conversion leaves of lines in no
    // IVA slot stays with the line discounts); so its lines less its
    // discount make its bases.
    void como_se_lista(Acumulado& r, const DocumentoEntrada& nota, int moneda, int decimales, const ReglasRedondeo& reglas)
    {
        if (!conversion_entre(nota.cabecera.moneda, moneda, reglas)
            || std::any_of(nota.lineas.begin(), nota.lineas.end(),
                [](const LineaDocumento& l) { return es_linea_albaran(l.articulo); }))
            return;
        const LineasNotaEnDocumento en = lineas_nota_en_documento(nota, moneda, reglas);
        Currency bruto, listado;
        for (size_t i = 0; i < nota.lineas.size(); ++i) {
            const LineaDocumento& l = nota.lineas[i];
            bruto += bruto_linea(l.cantidad, en.precios[i].toDouble(), decimales);
            listado += importe_linea(l.cantidad, en.precios[i].toDouble(), l.descuento, decimales);
        }
        for (const AjusteLineasNota& a : en.ajustes) {
            bruto += a.importe; // one unit without discount
            listado += a.importe;
        }
        Currency neto = r.sin_iva;
        for (const SlotImpuesto& s : r.iva)
            neto += s.base;
        r.bruto = bruto;
        if (r.dtopp_notas == Currency()) {
            r.dtoslin = bruto - neto;
            return;
        }
        r.dtopp_notas = listado - neto;
        r.dtoslin = bruto - listado;
    }

    // A note's whole part added to the document's.
    void suma_nota(Acumulado& a, const Acumulado& m)
    {
        a.bruto += m.bruto;
        a.dtoslin += m.dtoslin;
        a.sin_iva += m.sin_iva;
        a.dtopp_notas += m.dtopp_notas;
        a.gastos_notas += m.gastos_notas;
        a.portes_notas += m.portes_notas;
        for (const SlotImpuesto& s : m.iva)
            suma_a_slot(a.iva, s.tipo, s.base);
        for (const SlotImpuesto& s : m.re)
            suma_a_slot_re(a.re, s);
        for (const Parte& p : m.partes)
            suma_a_parte(a.partes, p.en_iva, p.iva, p.re, p.neto);
    }

    // The decimals of a document's own currency.
    int decimales_documento(const DocumentoEntrada& doc, const ReglasRedondeo& reglas)
    {
        return std::clamp(reglas.decimales(doc.cabecera.moneda), 0, 4);
    }

    using EnCurso = std::set<std::pair<QString, int32_t>>;

    // n / d rounded to a whole number, halves away from zero.
    Exacto divide_exacto(Exacto n, Exacto d)
    {
        if (d < 0) {
            n = -n;
            d = -d;
        }
        const Exacto a = n < 0 ? -n : n;
        const Exacto q = (2 * a + d) / (2 * d);
        return n < 0 ? -q : q;
    }

    Currency base_de(const std::vector<SlotImpuesto>& lista, double tipo)
    {
        for (const SlotImpuesto& s : lista)
            if (s.tipo == tipo)
                return s.base;
        return {};
    }

    void quita_de_slot(std::vector<SlotImpuesto>& lista, double tipo, Currency fuera)
    {
        for (SlotImpuesto& s : lista) {
            if (s.tipo == tipo) {
                s.base -= fuera;
                return;
            }
        }
    }

    // A prompt-payment discount of a document whose prices exclude tax: the
    // percentage of the net of its lines, rounded once to the document's
    // cent, spread over its rates as the ticket spreads its discount, so
    // that the shares add up to it: what is left of each rate is the running
    // sum of the nets scaled to what is left of the whole and rounded, less
    // the one before. Each IVA base, surcharge base and the net in no
    // slot lose their share; a surcharge slot the shares do not account for
    // (lines that came in without their rates) loses its own percentage.
    // Gives what comes off.
    Currency quita_pronto_pago(Acumulado& a, double por, int decimales)
    {
        if (por == 0)
            return {};
        Currency neto;
        for (const Parte& p : a.partes)
            neto += p.neto;
        const Currency descuento = porcentaje_de(neto, por, decimales);
        if (descuento == Currency())
            return {}; // nothing comes off, whatever the rates' nets (lines that cancel out)
        const int64_t unidad = int64_t(potencia10(4 - std::clamp(decimales, 0, 4)));
        std::vector<SlotImpuesto> re_antes = a.re;
        std::vector<std::pair<double, Currency>> re_repartido;
        const Currency queda = neto - descuento;
        Exacto acumulado = 0;
        Currency anterior;
        for (Parte& p : a.partes) {
            acumulado += p.neto.raw();
            const Currency hasta = Currency::fromRaw(
                int64_t(divide_exacto(acumulado * queda.raw(), Exacto(neto.raw()) * unidad) * unidad));
            const Currency parte = p.neto - (hasta - anterior);
            anterior = hasta;
            if (p.en_iva)
                quita_de_slot(a.iva, p.iva, parte);
            else
                a.sin_iva -= parte;
            if (p.re != 0) {
                auto r = std::find_if(
                    re_repartido.begin(), re_repartido.end(), [&](const auto& x) { return x.first == p.re; });
                if (r == re_repartido.end())
                    re_repartido.push_back({ p.re, p.neto });
                else
                    r->second += p.neto;
                quita_de_slot(a.re, p.re, parte);
            }
            p.neto -= parte;
        }
        for (SlotImpuesto& s : a.re) {
            auto r = std::find_if(
                re_repartido.begin(), re_repartido.end(), [&](const auto& x) { return x.first == s.tipo; });
            if (r == re_repartido.end() || r->second != base_de(re_antes, s.tipo)) {
                const Currency antes = base_de(re_antes, s.tipo);
                s.base = antes - porcentaje_de(antes, por, decimales);
            }
        }
        return descuento;
    }

    Currency quita_porcentaje(Currency base, double por, bool redondear, const ReglasRedondeo& reglas)
    {
        if (por == 0)
            return base; // nothing comes off
        Currency fuera = Currency::fromDouble(base.toDouble() * por / 100.0);
        if (redondear)
            fuera = reglas.redondea(fuera, reglas.moneda_principal);
        return base - fuera;
    }

    // regla_documento: totalled for a document whose prices exclude tax
    // (every line rounded as it prints), not for a ticket.
    Acumulado acumula_lineas(const DocumentoEntrada& doc, const ReglasRedondeo& reglas,
        const ResolutorAlbaranes& resolutor, bool ticket_destacado, EnCurso& en_curso, bool regla_documento)
    {
        Acumulado a;
        const bool ticket = doc.tipo == kTickets;
        int posicion = 0;
        for (const LineaDocumento& l : doc.lineas) {
            ++posicion;
            if (es_linea_albaran(l.articulo)) {
                const QString tipo = tipo_albaran_referido(doc.tipo);
                const int32_t numero = numero_albaran_referido(l.articulo);
                if (!resolutor || en_curso.count({ tipo, numero }))
                    continue; // a reference back to a note being totalled adds nothing
                const std::optional<DocumentoEntrada> albaran = resolutor(tipo, numero);
                if (!albaran)
                    continue;
                en_curso.insert({ tipo, numero });
                Acumulado n = acumula_lineas(*albaran, reglas, resolutor, false, en_curso, regla_documento);
                en_curso.erase({ tipo, numero });
                // The note's own prompt-payment discount comes off its own lines.
                const double por_nota = reglas.redondea(albaran->cabecera.descuento_pp, 4);
                const bool nota_ticket = albaran->tipo == kTickets;
                if (!regla_documento || nota_ticket) {
                    a.bruto += n.bruto;
                    a.dtoslin += n.dtoslin;
                    for (const SlotImpuesto& s : n.iva) {
                        const Currency base = quita_porcentaje(s.base, por_nota, nota_ticket, reglas);
                        suma_a_slot(a.iva, s.tipo, base);
                        if (regla_documento)
                            suma_a_parte(a.partes, true, s.tipo, 0, base);
                    }
                    for (const SlotImpuesto& s : n.re)
                        suma_a_slot_re(a.re, con_base(s, quita_porcentaje(s.base, por_nota, false, reglas)));
                    continue;
                }
                // The note counts whole, as it totals on its own: its
                // prompt-payment discount comes off its bases and off the
                // net, and its charges and carriage count in the total.
                // A note of the other currency enters converted.
                const int dn = decimales_documento(*albaran, reglas);
                const Currency fuera_nota = quita_pronto_pago(n, por_nota, dn);
                Acumulado m = n;
                m.dtopp_notas = n.dtopp_notas + fuera_nota;
                const int moneda_nota = albaran->cabecera.moneda;
                if (albaran->cabecera.gastos)
                    m.gastos_notas += reglas.redondea(*albaran->cabecera.gastos, moneda_nota);
                if (albaran->cabecera.portes)
                    m.portes_notas += reglas.redondea(*albaran->cabecera.portes, moneda_nota);
                const int dd = decimales_documento(doc, reglas);
                Acumulado en_documento = convierte_nota(m, moneda_nota, doc.cabecera.moneda, dd, reglas);
                como_se_lista(en_documento, *albaran, doc.cabecera.moneda, dd, reglas);
                if (en_documento.dtopp_notas != Currency())
                    a.dtopp_por_nota.push_back({ numero, por_nota, en_documento.dtopp_notas });
                suma_nota(a, en_documento);
                continue;
            }
            if (posicion == 1 && ticket_destacado)
                continue;
            if (regla_documento && !ticket) {
                // Each line as it prints, rounded once to the document's cent.
                const int d = decimales_documento(doc, reglas);
                const Currency bruto = bruto_linea(l.cantidad, l.precio, d);
                const Currency neto = importe_linea(l.cantidad, l.precio, l.descuento, d);
                a.bruto += bruto;
                a.dtoslin += bruto - neto;
                if (l.iva != kSlotLibre)
                    suma_a_slot(a.iva, l.iva, neto);
                else
                    a.sin_iva += neto;
                if (l.re != 0)
                    suma_a_slot_re(a.re, l.re, neto, l.iva);
                suma_a_parte(a.partes, l.iva != kSlotLibre, l.iva, l.re, neto);
                continue;
            }
            const Currency bruto = Currency::fromDouble(l.cantidad * l.precio);
            const Currency descuento
                = l.descuento == 0 ? Currency() : Currency::fromDouble(bruto.toDouble() * l.descuento / 100.0);
            const Currency neto = bruto - descuento;
            a.bruto += bruto;
            a.dtoslin += descuento;
            if (l.iva != kSlotLibre) {
                const Currency base = ticket ? Currency::fromDouble(neto.toDouble() / (1.0 + l.iva / 100.0)) : neto;
                suma_a_slot(a.iva, l.iva, base);
            }
            if (l.re != 0)
                suma_a_slot_re(a.re, l.re, neto, l.iva);
        }
        return a;
    }

} // namespace

double Desglose::tipo_iva(int i) const
{
    const SlotImpuesto* s = slot_en(iva, i);
    return s ? s->tipo : kSlotLibre;
}
Currency Desglose::base_iva(int i) const
{
    const SlotImpuesto* s = slot_en(iva, i);
    return s ? s->base : Currency();
}
Currency Desglose::cuota_iva(int i) const
{
    const SlotImpuesto* s = slot_en(iva, i);
    return s ? s->cuota : Currency();
}
double Desglose::tipo_re(int i) const
{
    const SlotImpuesto* s = slot_en(re, i);
    return s ? s->tipo : 0.0;
}
Currency Desglose::base_re(int i) const
{
    const SlotImpuesto* s = slot_en(re, i);
    return s ? s->base : Currency();
}
Currency Desglose::cuota_re(int i) const
{
    const SlotImpuesto* s = slot_en(re, i);
    return s ? s->cuota : Currency();
}

FilasImpuesto filas_impuesto(const TotalesDocumento& t, int decimales)
{
    const Desglose& d = t.desglose;
    FilasImpuesto r;
    for (const SlotImpuesto& s : d.iva)
        r.filas.push_back({ s, std::nullopt });
    std::vector<int> recargos(r.filas.size(), 0);
    std::vector<int> de_fila(d.re.size(), -1);
    for (size_t k = 0; k < d.re.size(); ++k) {
        if (d.re[k].varios_iva)
            continue;
        for (size_t i = 0; i < r.filas.size(); ++i)
            if (r.filas[i].iva.tipo == d.re[k].tipo_iva) {
                de_fila[k] = int(i);
                ++recargos[i];
                break;
            }
    }
    for (size_t k = 0; k < d.re.size(); ++k) {
        if (de_fila[k] >= 0 && recargos[size_t(de_fila[k])] == 1)
            r.filas[size_t(de_fila[k])].re = d.re[k];
        else
            r.sueltos.push_back(d.re[k]);
    }

    // Each row as it prints: its base and amount rounded once, halves away
    // from zero (a document of the earlier rule keeps them unrounded).
    decimales = std::clamp(decimales, 0, 4);
    for (FilaImpuesto& f : r.filas) {
        f.iva.cuota = f.iva.cuota.roundHalfUp(decimales);
        if (f.re)
            f.re->cuota = f.re->cuota.roundHalfUp(decimales);
    }
    for (SlotImpuesto& s : r.sueltos)
        s.cuota = s.cuota.roundHalfUp(decimales);
    for (FilaImpuesto& f : r.filas) {
        f.iva.base = f.iva.base.roundHalfUp(decimales);
        if (f.re)
            f.re->base = f.re->base.roundHalfUp(decimales);
    }
    for (SlotImpuesto& s : r.sueltos)
        s.base = s.base.roundHalfUp(decimales);
    return r;
}

Currency bruto_linea(double cantidad, double precio, int decimales)
{
    return redondea_exacto(cuatro_decimales(cantidad) * cuatro_decimales(precio), 8, decimales);
}

Currency importe_linea(double cantidad, double precio, double descuento, int decimales)
{
    const Exacto resto = potencia10(6) - cuatro_decimales(descuento); // 100 % less the discount
    return redondea_exacto(cuatro_decimales(cantidad) * cuatro_decimales(precio) * resto, 14, decimales);
}

std::optional<Currency> importe_ajuste(const TotalesDocumento& t, int32_t linea)
{
    for (const auto& [n, importe] : t.importes_ajuste)
        if (n == linea)
            return importe;
    return std::nullopt;
}

Currency importe_linea_impreso(
    const TotalesDocumento& t, int32_t linea, double cantidad, double precio, double descuento, int decimales)
{
    if (const std::optional<Currency> a = importe_ajuste(t, linea))
        return a->roundHalfUp(std::clamp(decimales, 0, 4));
    return importe_linea(cantidad, precio, descuento, decimales);
}

bool es_linea_ajuste_ticket(const QString& articulo, const QString& descripcion, double cantidad, double descuento)
{
    if (!articulo.trimmed().isEmpty() || cantidad != 1 || descuento != 0)
        return false;
    if (descripcion == kRedondeoCambioMoneda || descripcion == u"Redondeo")
        return true;
    return descripcion.startsWith(QStringLiteral("Dto. Ticket ")) && descripcion.endsWith(QStringLiteral(" %"));
}

Currency porcentaje_de(Currency importe, double porcentaje, int decimales)
{
    return redondea_exacto(Exacto(importe.raw()) * cuatro_decimales(porcentaje), 10, decimales);
}

QString dime_tipo_linea(const QString& articulo)
{
    if (es_linea_albaran(articulo))
        return QStringLiteral("albaran");
    return QStringLiteral("normal");
}

int32_t numero_albaran_referido(const QString& articulo)
{
    QString resto = articulo.mid(6);
    if (resto.startsWith(u'N') || resto.startsWith(u'n'))
        resto = resto.mid(1);
    bool ok = false;
    const qlonglong n = resto.trimmed().toLongLong(&ok);
    return ok && n >= INT32_MIN && n <= INT32_MAX ? int32_t(n) : 0;
}

bool es_tipo_compra(const QString& tipo)
{
    return tipo.endsWith(QStringLiteral(" de Compra")) || tipo.endsWith(QStringLiteral("a Proveedores"));
}

QString tipo_albaran_referido(const QString& tipo)
{
    return es_tipo_compra(tipo) ? QStringLiteral("Albaranes de Compra") : QStringLiteral("Albaranes de Venta");
}

namespace {

    // The figures of a document whose prices exclude tax. Every row it
    // prints is rounded once to the document's cent and the total is their
    // sum: each rate's base is the net of its lines less the prompt-payment
    // discount of that base, its tax and surcharge are worked out from that
    // base, and the total is the net, the charges, the carriage, the taxes
    // and the surcharges as printed.
    void totales_sin_impuesto(
        TotalesDocumento& t, Acumulado& a, const CabeceraDocumento& c, const ReglasRedondeo& reglas)
    {
        const int moneda = c.moneda;
        const int d = std::clamp(reglas.decimales(moneda), 0, 4);
        t.imp_dtopp = quita_pronto_pago(a, t.por_dtopp, d);
        for (SlotImpuesto& s : a.iva) {
            s.cuota = porcentaje_de(s.base, s.tipo, d);
            t.imp_baseim += s.base;
            t.imp_iva += s.cuota;
        }
        for (SlotImpuesto& s : a.re) {
            s.cuota = porcentaje_de(s.base, s.tipo, d);
            t.imp_re += s.cuota;
        }
        t.imp_dtopp += a.dtopp_notas;
        t.dtopp_albaranes = a.dtopp_por_nota;
        t.imp_neto = a.bruto - a.dtoslin - t.imp_dtopp;
        if (c.gastos)
            t.imp_gastos = reglas.redondea(*c.gastos, moneda);
        if (c.portes)
            t.imp_portes = reglas.redondea(*c.portes, moneda);
        t.imp_gastos += a.gastos_notas;
        t.imp_portes += a.portes_notas;
        t.imp_total = t.imp_neto + t.imp_gastos + t.imp_portes + t.imp_iva + t.imp_re;
        t.moneda_documento = moneda;
        if (c.tiene_comision) {
            const Currency sobre = c.aplicar_comision == u"Total" ? t.imp_total : t.imp_baseim;
            t.imp_comision = reglas.redondea(Currency::fromDouble(sobre.toDouble() * c.comision / 100.0), moneda);
        }
    }

    // The decimals a tax-included price is taken back to from the net price
    // a line stores: a net price kept to four decimals (and in a file's
    // single-precision column) lands within a few ten-thousandths of the
    // price with tax it came from, so any such price of up to three decimals
    // comes back exactly; a currency without decimals takes whole prices.
    constexpr int kDecimalesPrecioIncluido = 3;

    // A document made of a tax-included sale (ReglaTotales::ImpuestosIncluidos),
    // reckoned as the ticket it came from: each line's price with its tax
    // back (see kDecimalesPrecioIncluido), the ticket's figures from calcula_cifras_ticket,
    // and per rate its base and tax adding up to the rate's share. The
    // lines' gross and discounts are those they print without tax; what the
    // bases leave of the lines' net is the document discount.
    void totales_impuestos_incluidos(TotalesDocumento& t, const DocumentoEntrada& doc, const ReglasRedondeo& reglas,
        bool ticket_destacado)
    {
        const CabeceraDocumento& c = doc.cabecera;
        const int d = decimales_documento(doc, reglas);
        std::vector<LineaTicketPantalla> lineas;
        lineas.reserve(doc.lineas.size());
        std::vector<const LineaDocumento*> contadas;
        std::vector<Currency> impresos;
        Currency bruto;
        Currency neto_lineas;
        int posicion = 0;
        for (const LineaDocumento& l : doc.lineas) {
            if (++posicion == 1 && ticket_destacado)
                continue;
            lineas.push_back({ l.cantidad, precio_con_impuesto(l.precio, l.iva, d), l.descuento, l.iva });
            const Currency b = bruto_linea(l.cantidad, l.precio, d);
            bruto += b;
            impresos.push_back(importe_linea(l.cantidad, l.precio, l.descuento, d));
            neto_lineas += impresos.back();
            contadas.push_back(&l);
        }
        const CifrasTicket ct = calcula_cifras_ticket(lineas, t.por_dtopp, d);
        // Without a discount percentage, the last make-up line of a rate
        // prints what the rate's base leaves of its other lines: what it
        // adds to the printed lines is what it made up of the total.
        t.importes_ajuste.clear();
        if (t.por_dtopp == 0) {
            const auto clave = [](double iva) { return std::llround(iva * 1e4); };
            for (const BaseTicketPantalla& b : ct.bases) {
                const auto k = clave(b.tipo);
                std::optional<size_t> ultima;
                Currency otras;
                for (size_t i = 0; i < contadas.size(); ++i) {
                    if (clave(contadas[i]->iva) != k)
                        continue;
                    if (contadas[i]->ajuste) {
                        if (ultima)
                            otras += impresos[*ultima];
                        ultima = i;
                    } else
                        otras += impresos[i];
                }
                if (!ultima)
                    continue;
                const Currency objetivo = b.tipo == kSlotLibre ? b.base + b.cuota : b.base;
                const Currency impreso = objetivo - otras;
                const Currency cambio = impreso - impresos[*ultima];
                // One unit with no discount: its gross is its amount.
                bruto += cambio;
                neto_lineas += cambio;
                impresos[*ultima] = impreso;
                t.importes_ajuste.emplace_back(contadas[*ultima]->linea, impreso);
            }
        }
        Currency sin_iva;
        t.desglose.iva.clear();
        t.desglose.re.clear();
        for (const BaseTicketPantalla& b : ct.bases) {
            if (b.tipo == kSlotLibre) {
                sin_iva += b.base + b.cuota; // lines in no slot keep their whole share
                continue;
            }
            t.desglose.iva.push_back({ b.tipo, b.base, b.cuota });
            t.imp_baseim += b.base;
            t.imp_iva += b.cuota;
        }
        t.imp_bruto = bruto;
        t.imp_dtoslin = bruto - neto_lineas;
        t.imp_neto = t.imp_baseim + sin_iva;
        t.imp_dtopp = neto_lineas - t.imp_neto;
        const int moneda = c.moneda;
        if (c.gastos)
            t.imp_gastos = reglas.redondea(*c.gastos, moneda);
        if (c.portes)
            t.imp_portes = reglas.redondea(*c.portes, moneda);
        t.imp_total = ct.neto + t.imp_gastos + t.imp_portes;
        t.moneda_documento = moneda;
        if (c.tiene_comision) {
            const Currency sobre = c.aplicar_comision == u"Total" ? t.imp_total : t.imp_baseim;
            t.imp_comision = reglas.redondea(Currency::fromDouble(sobre.toDouble() * c.comision / 100.0), moneda);
        }
    }

} // namespace

LineasNotaEnDocumento lineas_nota_en_documento(
    const DocumentoEntrada& nota, int moneda, const ReglasRedondeo& reglas)
{
    LineasNotaEnDocumento r;
    const int de = nota.cabecera.moneda;
    r.convertida = conversion_entre(de, moneda, reglas);
    r.precios.reserve(nota.lineas.size());
    if (!r.convertida) {
        for (const LineaDocumento& l : nota.lineas)
            r.precios.push_back(Currency::fromDouble(l.precio));
        return r;
    }
    const int dn = decimales_documento(nota, reglas);
    const int dd = std::clamp(reglas.decimales(moneda), 0, 4);
    struct PorTipo {
        double iva = 0;
        double re = 0;
        bool varios_re = false;
        Currency propia; // in the note's currency
        Currency listada; // what the converted lines list
    };
    std::vector<PorTipo> tipos;
    for (const LineaDocumento& l : nota.lineas) {
        if (es_linea_albaran(l.articulo)) {
            r.precios.push_back(Currency());
            continue;
        }
        const Currency precio = convierte_entre(Currency::fromDouble(l.precio), de, moneda, 4, reglas);
        r.precios.push_back(precio);
        if (l.iva == kSlotLibre)
            continue;
        auto t = std::find_if(tipos.begin(), tipos.end(), [&](const PorTipo& x) { return x.iva == l.iva; });
        if (t == tipos.end()) {
            tipos.push_back({ l.iva, l.re, false, {}, {} });
            t = tipos.end() - 1;
        } else if (t->re != l.re) {
            t->varios_re = true;
        }
        t->propia += importe_linea(l.cantidad, l.precio, l.descuento, dn);
        t->listada += importe_linea(l.cantidad, precio.toDouble(), l.descuento, dd);
    }
    for (const PorTipo& t : tipos) {
        const Currency falta = convierte_entre(t.propia, de, moneda, dd, reglas) - t.listada;
        if (falta != Currency())
            r.ajustes.push_back({ t.iva, t.varios_re ? 0.0 : t.re, falta });
    }
    return r;
}

int decimales_precio_con_impuesto(int decimales) { return decimales == 0 ? 0 : kDecimalesPrecioIncluido; }

Currency precio_con_impuesto(double precio_neto, double iva, int decimales)
{
    const double tipo = iva == kSlotLibre ? 0.0 : iva;
    return Currency::fromDouble(precio_neto * (1.0 + tipo / 100.0))
        .roundHalfUp(decimales_precio_con_impuesto(decimales));
}

double precio_sin_impuesto(Currency precio, double iva)
{
    const double tipo = iva == kSlotLibre ? 0.0 : iva;
    return precio.toDouble() / (1.0 + tipo / 100.0);
}

TotalesDocumento totales_factura_de_albaranes(
    const std::vector<const TotalesDocumento*>& albaranes, int moneda, const ReglasRedondeo& reglas)
{
    // As the nesting of calcula_totales merges each note: its lines' gross
    // and discounts, its bases less its own prompt-payment discount, that
    // discount, its charges and carriage.
    Acumulado a;
    const int decimales = std::clamp(reglas.decimales(moneda), 0, 4);
    for (const TotalesDocumento* n : albaranes) {
        Acumulado m;
        m.bruto = n->imp_bruto;
        m.dtoslin = n->imp_dtoslin;
        m.dtopp_notas = n->imp_dtopp;
        m.gastos_notas = n->imp_gastos;
        m.portes_notas = n->imp_portes;
        Currency en_slots;
        for (const SlotImpuesto& s : n->desglose.iva) {
            suma_a_slot(m.iva, s.tipo, s.base);
            en_slots += s.base;
        }
        m.sin_iva = n->imp_neto - en_slots;
        for (const SlotImpuesto& s : n->desglose.re)
            suma_a_slot_re(m.re, s);
        const Acumulado en_factura = convierte_nota(m, n->moneda_documento, moneda, decimales, reglas);
        if (en_factura.dtopp_notas != Currency())
            a.dtopp_por_nota.push_back({ n->numero, n->por_dtopp, en_factura.dtopp_notas });
        suma_nota(a, en_factura);
    }
    TotalesDocumento t;
    t.encontrado = true;
    CabeceraDocumento c;
    c.moneda = moneda;
    c.gastos = Currency();
    c.portes = Currency();
    t.imp_bruto = a.bruto;
    t.imp_dtoslin = a.dtoslin;
    totales_sin_impuesto(t, a, c, reglas);
    t.desglose.iva = std::move(a.iva);
    t.desglose.re = std::move(a.re);
    return t;
}

TotalesDocumento calcula_totales(const DocumentoEntrada& doc, const ReglasRedondeo& reglas,
    const ResolutorAlbaranes& resolutor, bool ticket_destacado)
{
    TotalesDocumento t;
    t.encontrado = true;
    t.numero = doc.cabecera.numero;
    const CabeceraDocumento& c = doc.cabecera;
    const bool ticket = doc.tipo == kTickets;
    const int moneda = c.moneda;

    // Only a document with reference lines needs to know what is being totalled.
    EnCurso en_curso;
    if (std::any_of(doc.lineas.begin(), doc.lineas.end(),
            [](const LineaDocumento& l) { return es_linea_albaran(l.articulo); }))
        en_curso.insert({ doc.tipo, c.numero });
    // A document stored under the earlier rule is reckoned by the earlier
    // code below (lines, bases and taxes unrounded, the total rounded once),
    // which tickets that refer to delivery notes still take.
    const bool anterior = !ticket && c.regla == ReglaTotales::Anterior;
    Acumulado a = acumula_lineas(doc, reglas, resolutor, ticket_destacado, en_curso, !ticket && !anterior);
    t.imp_bruto = a.bruto;
    t.imp_dtoslin = a.dtoslin;

    t.por_dtopp = reglas.redondea(c.descuento_pp, 4);
    if (!ticket && c.regla == ReglaTotales::ImpuestosIncluidos && en_curso.empty()) {
        totales_impuestos_incluidos(t, doc, reglas, ticket_destacado);
        return t;
    }
    if (!ticket && !anterior) {
        totales_sin_impuesto(t, a, c, reglas);
        t.desglose.iva = std::move(a.iva);
        t.desglose.re = std::move(a.re);
        return t;
    }
    t.imp_dtopp = reglas.redondea(Currency::fromDouble((a.bruto - a.dtoslin).toDouble() * t.por_dtopp / 100.0), moneda);
    t.imp_neto = reglas.redondea(a.bruto - a.dtoslin - t.imp_dtopp, moneda);
    if (c.gastos)
        t.imp_gastos = reglas.redondea(*c.gastos, moneda);
    if (c.portes)
        t.imp_portes = reglas.redondea(*c.portes, moneda);
    t.imp_total = t.imp_neto + t.imp_gastos + t.imp_portes;

    // The prompt-payment discount comes off each base; the taxes follow from
    // the bases. Each line counts once in the taxable base.
    for (SlotImpuesto& s : a.iva) {
        s.base = quita_porcentaje(s.base, t.por_dtopp, ticket, reglas);
        s.cuota = Currency::fromDouble(s.base.toDouble() * s.tipo / 100.0);
        t.imp_baseim += s.base;
        t.imp_iva += s.cuota;
    }
    for (SlotImpuesto& s : a.re) {
        s.base = quita_porcentaje(s.base, t.por_dtopp, false, reglas);
        s.cuota = Currency::fromDouble(s.base.toDouble() * s.tipo / 100.0);
        t.imp_re += s.cuota;
    }

    t.imp_total = reglas.redondea(ticket ? t.imp_total : t.imp_total + t.imp_iva + t.imp_re, moneda);
    if (ticket && en_curso.empty()) {
        // A ticket's own lines are reckoned as the till reckons them: its
        // total is what its lines show less its discount, and each rate's
        // base and tax add up to the rate's share of it.
        std::vector<LineaTicketPantalla> lineas;
        lineas.reserve(doc.lineas.size());
        int posicion = 0;
        for (const LineaDocumento& l : doc.lineas) {
            if (++posicion == 1 && ticket_destacado)
                continue;
            lineas.push_back({ l.cantidad, Currency::fromDouble(l.precio), l.descuento, l.iva });
        }
        const CifrasTicket ct = calcula_cifras_ticket(lineas, t.por_dtopp, reglas.decimales(moneda));
        t.imp_bruto = ct.bruto;
        t.imp_dtoslin = ct.dtoslin;
        t.imp_dtopp = ct.dto_ticket;
        t.imp_neto = ct.neto;
        t.imp_total = ct.neto + t.imp_gastos + t.imp_portes;
        t.imp_baseim = Currency();
        t.imp_iva = Currency();
        a.iva.clear();
        for (const BaseTicketPantalla& b : ct.bases) {
            if (b.tipo == kSlotLibre)
                continue;
            a.iva.push_back({ b.tipo, b.base, b.cuota });
            t.imp_baseim += b.base;
            t.imp_iva += b.cuota;
        }
    }
    t.moneda_documento = moneda;
    if (c.tiene_comision) {
        const Currency sobre = c.aplicar_comision == u"Total" ? t.imp_total : t.imp_baseim;
        t.imp_comision = reglas.redondea(Currency::fromDouble(sobre.toDouble() * c.comision / 100.0), moneda);
    }
    t.desglose.iva = std::move(a.iva);
    t.desglose.re = std::move(a.re);
    return t;
}

} // namespace vq::documentos
