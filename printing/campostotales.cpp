// Totals, tax breakdown, tip and payment fields of the print formats.

#include "core/estado.h"
#include "core/formato.h"
#include "documents/bloquesticket.h"
#include "documents/camposcalculados.h"
#include "documents/cobradoticket.h"
#include "documents/cobroticket.h"
#include "documents/documentos.h"
#include "documents/ventafactura.h"
#include "platform/db/database.h"
#include "printing/camposinternos.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vq::impresion::detalle {

namespace {

    template <const char16_t* Nombre> void total_con_nombre(Peticion& p)
    {
        p.texto = total_documento(p, QString::fromUtf16(Nombre));
    }

    void porcentaje_pronto_pago(Peticion& p)
    {
        p.texto = con_tipo(p.cabecera.valor(QStringLiteral("Descuento PP")), tipo_valor::Descuento);
    }

    int moneda_cabecera(Peticion& p) { return tipo_de(p.cabecera.valor(QStringLiteral("Moneda"))); }

    // Every figure of one printout is in the document's own currency: its
    // totals as its lines and slots, and the amounts of its header (handed
    // over, tip), which are kept in it. The "Moneda 2" names show a figure
    // in the other currency of the one it prints in.

    // The kind of the total-like amounts (total with tip, tip, handed over,
    // change): the document-total decimals in the main currency, the
    // currency's own in the other.
    int tipo_total(Peticion& p)
    {
        const int moneda = moneda_impresa(p);
        return moneda == estado().MonedaPrincipal ? tipo_valor::Total : moneda;
    }

    // The slots of the tax breakdown: the document is totalled first (its
    // total is the text until the slot's own step), then slot n is read.
    enum class Hueco { Base, Iva, CuotaIva, Re, CuotaRe };

    // Whether a slot's base prints. The document engine (a page or a
    // receipt format) and the HTML export leave out the base of a 0 % rate
    // (a free slot's zero base is written, and the page and the HTML leave a
    // zero blank); the receipts of the point of sale and the PDF leave out
    // the base of a free slot and print that of a 0 % rate.
    bool imprime_base(const Peticion& p, const HuecoDesglose& h)
    {
        const bool regla_pagina = p.contexto && p.contexto->reglas().base_hueco_pagina;
        return regla_pagina ? h.tipo_iva != 0 : !h.libre;
    }

    template <Hueco H, int N> void hueco(Peticion& p)
    {
        p.texto = total_documento(p, QStringLiteral("Total"));
        const HuecoDesglose h = hueco_desglose(p, N - 1);
        switch (H) {
        case Hueco::Base:
            p.texto = imprime_base(p, h) ? texto_importe(h.base_iva, moneda_cabecera(p)) : QString();
            break;
        case Hueco::Iva:
            p.texto = h.libre ? QString() : sin_tipo(QVariant(h.tipo_iva));
            break;
        case Hueco::CuotaIva:
            p.texto = texto_importe(h.cuota_iva, moneda_cabecera(p));
            break;
        case Hueco::Re:
            p.texto = sin_tipo(QVariant(h.tipo_re));
            break;
        case Hueco::CuotaRe:
            p.texto = texto_importe(h.cuota_re, moneda_cabecera(p));
            break;
        }
    }

    QString tabla_cabecera(Peticion& p)
    {
        return QStringLiteral("Cabecera ") + sin_tipo(p.formato.valor(QStringLiteral("Fichero")));
    }

    // The document's total as printed, and its tip (0 without one). Only
    // tickets keep a tip: a kind whose header has no such column (an invoice,
    // a note printed with a ticket's layout) has none, and asks nobody.
    Currency total_impreso(Peticion& p) { return lee_importe(total_documento(p, QStringLiteral("Total"))); }
    Currency propina(Peticion& p)
    {
        const QString tabla = tabla_cabecera(p);
        const QString columna = QStringLiteral("Importe Propina");
        if (!base_empresa_abierta().fieldExists(tabla, columna))
            return {};
        return lee_importe(busca(tabla, QVariant(p.numero), columna));
    }

    void total_con_propina(Peticion& p)
    {
        const Currency t = total_impreso(p);
        const Currency pr = propina(p);
        p.texto = texto_importe(t + pr, tipo_total(p));
    }

    void importe_propina(Peticion& p) { p.texto = texto_importe(propina(p), tipo_total(p)); }

    void total_moneda2(Peticion& p)
    {
        p.texto = total_documento(p, QStringLiteral("Total"));
        p.texto = en_otra_moneda(p.texto, moneda_impresa(p));
    }

    void total_cantidad(Peticion& p)
    {
        p.texto
            = documentos::dime_campo_calculado(tabla_cabecera(p), QVariant(p.numero), QStringLiteral("Total Cantidad"));
    }

    void entrega(Peticion& p) { p.texto = con_tipo(p.cabecera.valor(QStringLiteral("Entrega")), tipo_total(p)); }

    void entrega_moneda2(Peticion& p)
    {
        p.texto = con_tipo(p.cabecera.valor(QStringLiteral("Entrega")), moneda_cabecera(p));
        p.texto = en_otra_moneda(p.texto, moneda_impresa(p));
    }

    // The whole number 0 as the document's currency prints it: "0".
    QString cero(Peticion& p) { return formatea_valor(QVariant(0), moneda_cabecera(p)); }

    bool a_cuenta(Peticion& p)
    {
        const QVariant v = p.cabecera.valor(QStringLiteral("Cuenta"));
        return v.isValid() && !v.isNull() && v.toBool();
    }

    // The change ends at its first failing step, whatever the error-trapping
    // switch says, with the text it holds then.
    void cambio(Peticion& p)
    {
        try {
            const Currency t = total_impreso(p);
            const Currency pr = propina(p);
            const QVariant dado = p.cabecera.valor(QStringLiteral("Entrega"));
            p.texto = dado.isValid() && !dado.isNull()
                ? texto_importe(importe(dado) - pr - t, tipo_total(p))
                : QString();
            if (texto_a_single(p.texto) < 0)
                p.texto = cero(p);
            if (a_cuenta(p))
                p.texto = cero(p);
        } catch (const std::exception&) {
        }
    }

    // What a ticket owes, in words: "Pendiente de cobro" while it is parked,
    // while an invoice its sale is part of (at the limit, by hand, with its
    // customer's tickets by ticket or by article) leaves a receipt unpaid,
    // or while its payment leaves owing what of its sale is its own (all of
    // it, or what invoices by article left of it: the articles of a deleted
    // invoice of the run); "Cobrado" once nothing of the sale is owed. A
    // document that is not a ticket prints nothing.
    void estado_cobro(Peticion& p)
    {
        const auto columna = [&p](const char* c) {
            const QString n = QString::fromUtf8(c);
            return p.cabecera.tiene(n) ? p.cabecera.valor(n) : QVariant();
        };
        if (!p.cabecera.hay() || !p.cabecera.tiene(QStringLiteral("Aplazado")))
            return;
        const QString pendiente = QStringLiteral("Pendiente de cobro");
        if (columna("Aplazado").toBool()) {
            p.texto = pendiente;
            return;
        }
        // What of the sale is still owed, by the one rule every figure of
        // it reads: on the ticket, or on its invoices' receipts.
        documentos::CobroGuardado cobro;
        documentos::PagoTicketCierre& pago = cobro.pago;
        pago.cuenta = a_cuenta(p);
        pago.forma = columna("Forma de Pago").toString();
        pago.forma1 = columna("FormaPago1").toString();
        pago.forma2 = columna("FormaPago2").toString();
        pago.forma3 = columna("FormaPago3").toString();
        pago.entrega = importe(columna("Entrega"));
        pago.entrega2 = importe(columna("Entrega2"));
        pago.entrega3 = importe(columna("Entrega3"));
        const bool debe
            = documentos::venta_ticket(base_empresa_abierta(), p.numero, total_impreso(p), cobro).pendiente > Currency();
        p.texto = debe ? pendiente : QStringLiteral("Cobrado");
    }

    void cambio_moneda2(Peticion& p)
    {
        cambio_en_tipo(p, moneda_cabecera(p));
        p.texto = en_otra_moneda(p.texto, moneda_impresa(p));
    }

    constexpr char16_t kSumaBruto[] = u"Suma Bruto";
    constexpr char16_t kDtosLineales[] = u"Dtos. Lineales";
    constexpr char16_t kImporteDtoPP[] = u"Importe Dto. PP";
    constexpr char16_t kSumaNeto[] = u"Suma Neto";
    constexpr char16_t kImporteIva[] = u"Importe IVA";
    constexpr char16_t kImporteRe[] = u"Importe RE";
    constexpr char16_t kGastos[] = u"Gastos";
    constexpr char16_t kPortes[] = u"Portes";
    constexpr char16_t kTotal[] = u"Total";
    constexpr char16_t kBaseImponible[] = u"Base Imponible";

    template <Hueco H, const char* Prefijo> void añade_huecos(TablaCampos& t)
    {
        const QString prefijo = QString::fromUtf8(Prefijo);
        t.emplace_back(prefijo + u'1', hueco<H, 1>);
        t.emplace_back(prefijo + u'2', hueco<H, 2>);
        t.emplace_back(prefijo + u'3', hueco<H, 3>);
        t.emplace_back(prefijo + u'4', hueco<H, 4>);
        t.emplace_back(prefijo + u'5', hueco<H, 5>);
    }
    constexpr char kPrefijoBase[] = "Base Imponible ";
    constexpr char kPrefijoIva[] = "IVA ";
    constexpr char kPrefijoCuotaIva[] = "Importe IVA ";
    constexpr char kPrefijoRe[] = "RE ";
    constexpr char kPrefijoCuotaRe[] = "Importe RE ";

} // namespace

void cambio_en_tipo(Peticion& p, int tipo)
{
    if (tipo == tipo_valor::Total)
        tipo = tipo_total(p);
    const Currency t = total_impreso(p);
    const QVariant dado = p.cabecera.valor(QStringLiteral("Entrega"));
    p.texto = dado.isValid() && !dado.isNull() ? texto_importe(importe(dado) - t, tipo) : QString();
    if (texto_a_single(p.texto) < 0)
        p.texto = cero(p);
    if (a_cuenta(p))
        p.texto = cero(p);
}

void añade_campos_totales(TablaCampos& t)
{
    const TablaCampos campos = {
        { QStringLiteral("Suma Bruto"), total_con_nombre<kSumaBruto> },
        { QStringLiteral("Dtos. Lineales"), total_con_nombre<kDtosLineales> },
        { QStringLiteral("% Dto. PP."), porcentaje_pronto_pago },
        { QStringLiteral("Importe Dto. PP."), total_con_nombre<kImporteDtoPP> },
        { QStringLiteral("Suma Neto"), total_con_nombre<kSumaNeto> },
        { QStringLiteral("Total IVA"), total_con_nombre<kImporteIva> },
        { QStringLiteral("Total RE"), total_con_nombre<kImporteRe> },
        { QStringLiteral("Gastos"), total_con_nombre<kGastos> },
        { QStringLiteral("Portes"), total_con_nombre<kPortes> },
        { QStringLiteral("Total"), total_con_nombre<kTotal> },
    };
    t.insert(t.end(), campos.begin(), campos.end());
    añade_huecos<Hueco::Base, kPrefijoBase>(t);
    añade_huecos<Hueco::Iva, kPrefijoIva>(t);
    añade_huecos<Hueco::CuotaIva, kPrefijoCuotaIva>(t);
    añade_huecos<Hueco::Re, kPrefijoRe>(t);
    añade_huecos<Hueco::CuotaRe, kPrefijoCuotaRe>(t);
    const TablaCampos resto = {
        { QStringLiteral("Total Base Imponible"), total_con_nombre<kBaseImponible> },
        { QStringLiteral("Total con Propina"), total_con_propina },
        { QStringLiteral("Propina"), importe_propina },
        { QStringLiteral("Total Moneda 2"), total_moneda2 },
        { QStringLiteral("Total Cantidad"), total_cantidad },
        { QStringLiteral("Entrega"), entrega },
        { QStringLiteral("Entrega Moneda 2"), entrega_moneda2 },
        { QStringLiteral("Cambio"), cambio },
        { QStringLiteral("Cambio Moneda 2"), cambio_moneda2 },
        { QStringLiteral("Estado Cobro"), estado_cobro },
    };
    t.insert(t.end(), resto.begin(), resto.end());
}

} // namespace vq::impresion::detalle
