#include "documents/totalesticket.h"

#include "platform/error.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vq::documentos {

namespace {

    using Ancho = __int128;

    // A figure no ticket can hold: told, never wrapped round.
    [[noreturn]] void desborda() { throw VqError(err::Overflow, QStringLiteral("Desbordamiento")); }

    bool cabe_en_64(Ancho a) { return a == Ancho(int64_t(a)); }

    Ancho por(Ancho a, Ancho b)
    {
        // Two factors of 64 bits never overflow 128: only wider ones are checked.
        if (cabe_en_64(a) && cabe_en_64(b))
            return Ancho(int64_t(a)) * int64_t(b);
        Ancho r = 0;
        if (__builtin_mul_overflow(a, b, &r))
            desborda();
        return r;
    }

    // n / d rounded to a whole number, halves away from zero.
    Ancho divide_redondeando(Ancho n, Ancho d)
    {
        if (d < 0) {
            n = -n;
            d = -d;
        }
        const bool negativo = n < 0;
        const Ancho a = negativo ? -n : n;
        Ancho q;
        if (a <= Ancho(UINT64_MAX) && d <= Ancho(UINT64_MAX)) {
            // The usual figures: one 64-bit division, not the 128-bit routine.
            const uint64_t ua = uint64_t(a), ud = uint64_t(d);
            const uint64_t r = ua % ud;
            q = ua / ud + (r >= ud - r ? 1 : 0);
        } else {
            const Ancho r = a % d;
            q = a / d + (r >= d - r ? 1 : 0);
        }
        return negativo ? -q : q;
    }

    // Ten-thousandths of the currency in one unit of the last kept decimal.
    int64_t unidad_de(int decimales)
    {
        constexpr int64_t kUnidades[5] = { 10000, 1000, 100, 10, 1 };
        return kUnidades[std::clamp(decimales, 0, 4)];
    }

    // A percentage or a quantity as a whole number of millionths: the
    // screen's and the file's figures carry far fewer decimals.
    // Beyond 64 bits (a percentage or quantity past what an amount holds)
    // the figure is refused.
    int64_t entero_escalado(double v, double escala)
    {
        const double x = std::round(v * escala);
        if (!std::isfinite(x) || std::fabs(x) >= 9.2e18)
            desborda();
        return int64_t(x);
    }
    int64_t millonesimas(double v) { return entero_escalado(v, 1e6); }
    int64_t diezmilesimas(double v) { return entero_escalado(v, 1e4); }

    // n / d ten-thousandths, rounded once to the unit; beyond an amount's
    // range, refused.
    Currency redondea_cociente(Ancho n, Ancho d, int64_t unidad)
    {
        const Ancho q = por(divide_redondeando(n, por(d, unidad)), unidad);
        if (q > std::numeric_limits<int64_t>::max() || q < std::numeric_limits<int64_t>::min())
            desborda();
        return Currency::fromRaw(int64_t(q));
    }

} // namespace

Currency porcentaje_redondeado(Currency importe, double porcentaje, int decimales)
{
    return redondea_cociente(por(importe.raw(), diezmilesimas(porcentaje)), Ancho(1000000), unidad_de(decimales));
}

CifrasTicket calcula_cifras_ticket(const std::vector<LineaTicketPantalla>& lineas, double por_descuento, int decimales)
{
    const int64_t unidad = unidad_de(decimales);
    constexpr int64_t kMillon = 1000000;
    CifrasTicket t;
    struct Parte {
        int64_t clave; // the rate in ten-thousandths of a percent
        double tipo;
        Currency importe;
    };
    std::vector<Parte> partes;
    t.importes.reserve(lineas.size());
    Ancho bruto = 0; // in ten-thousandths times a million
    for (const LineaTicketPantalla& l : lineas) {
        const Ancho producto = por(l.precio.raw(), millonesimas(l.cantidad));
        const Ancho queda = Ancho(kMillon) - diezmilesimas(l.descuento);
        const Currency importe = redondea_cociente(por(producto, queda), Ancho(kMillon) * kMillon, unidad);
        t.importes.push_back(importe);
        t.suma_lineas += importe;
        if (__builtin_add_overflow(bruto, producto, &bruto))
            desborda();
        const int64_t clave = diezmilesimas(l.iva);
        auto p = std::find_if(partes.begin(), partes.end(), [&](const Parte& x) { return x.clave == clave; });
        if (p == partes.end())
            partes.push_back({ clave, l.iva, importe });
        else
            p->importe += importe;
    }
    t.bruto = redondea_cociente(bruto, kMillon, 1);
    t.dtoslin = t.bruto.roundHalfUp(std::clamp(decimales, 0, 4)) - t.suma_lineas;
    t.dto_ticket = porcentaje_redondeado(t.suma_lineas, por_descuento, decimales);
    t.neto = t.suma_lineas - t.dto_ticket;

    // The discount spread over the rates: each share is the running sum of
    // the rates' amounts scaled to the net and rounded, less the one before,
    // so the shares add up to the net whatever the rounding.
    const Ancho suma = t.suma_lineas.raw();
    Ancho acumulado = 0;
    Currency anterior;
    for (const Parte& p : partes) {
        Currency parte = p.importe;
        if (t.dto_ticket != Currency()) {
            acumulado += p.importe.raw();
            const Currency hasta = redondea_cociente(por(acumulado, t.neto.raw()), suma, unidad);
            parte = hasta - anterior;
            anterior = hasta;
        }
        BaseTicketPantalla b;
        b.tipo = p.tipo;
        const Ancho divisor = kMillon + Ancho(p.clave); // 1 + rate / 100, in millionths
        b.base = divisor == 0 ? Currency() : redondea_cociente(por(parte.raw(), kMillon), divisor, unidad);
        b.cuota = parte - b.base;
        t.suma_bases += b.base;
        t.suma_cuotas += b.cuota;
        t.bases.push_back(b);
    }
    return t;
}

TotalesTicketPantalla calcula_totales_ticket(const std::vector<LineaTicketPantalla>& lineas, double por_descuento,
    double por_propina, Currency recargo, const ReglasRedondeo& reglas, int decimales_total)
{
    const int decimales = std::clamp(reglas.decimales(reglas.moneda_principal), 0, 4);
    const int dec_total = std::clamp(decimales_total, 0, 4);
    CifrasTicket c = calcula_cifras_ticket(lineas, por_descuento, decimales);
    TotalesTicketPantalla t;
    t.importes = std::move(c.importes);
    t.bruto = c.bruto;
    t.dtoslin = c.dtoslin;
    t.dto_ticket = c.dto_ticket;
    t.neto = c.neto;
    t.bases = std::move(c.bases);
    t.suma_bases = c.suma_bases;
    t.suma_cuotas = c.suma_cuotas;
    const Currency antes_propina = (t.neto + recargo).roundHalfUp(dec_total);
    t.propina = porcentaje_redondeado(antes_propina, por_propina, decimales);
    t.total = (antes_propina + t.propina).roundHalfUp(dec_total);
    return t;
}

} // namespace vq::documentos
