#include "documents/plazos.h"

#include "core/estado.h"
#include "core/formato.h"
#include "documents/valores.h"
#include "platform/db/database.h"
#include "platform/error.h"

#include <algorithm>

namespace vq::documentos {

namespace {

    // The zero date of the program, which an empty date field stands for.
    const QDate kFechaCero(1899, 12, 30);

    int64_t potencia_diez(int n)
    {
        int64_t p = 1;
        while (n-- > 0)
            p *= 10;
        return p;
    }

    // total x porcentaje / 100 with the decimals given, halves away from zero,
    // worked out on whole numbers so that no cent is lost on the way. The
    // share is taken to 4 decimals: it is stored in single precision, whose
    // further digits are noise.
    Currency parte_del_total(Currency total, double porcentaje, int decimales)
    {
        const __int128 producto = __int128(total.raw()) * Currency::fromDouble(porcentaje).raw();
        const int64_t unidad = potencia_diez(4 - decimales);
        // raw x raw is in units of 10^-8 of a currency unit; the share is in
        // percent: the divisor brings the product to units of 10^-decimales.
        const __int128 divisor = __int128(100) * Currency::Scale * unidad;
        __int128 n = producto / divisor;
        const __int128 resto = producto % divisor;
        if (2 * (resto < 0 ? -resto : resto) >= divisor)
            n += producto < 0 ? -1 : 1;
        const __int128 raw = n * unidad;
        if (raw > INT64_MAX || raw < INT64_MIN)
            throw VqError(err::Overflow, QStringLiteral("Desbordamiento"));
        return Currency::fromRaw(int64_t(raw));
    }

} // namespace

std::optional<std::vector<TramoPago>> lee_tramos_forma_pago(int32_t forma_pago)
{
    auto c = base_empresa_abierta().openCursor(
        QStringLiteral("SELECT * FROM [Formas de Pago] WHERE [Codigo]=?"), { forma_pago });
    if (c->eof())
        return std::nullopt;
    std::vector<TramoPago> tramos;
    const int n = entero_de(c->value(QStringLiteral("Numero Pagos")));
    for (int i = 1; i <= n; ++i) {
        const QString orden = QString::number(i);
        TramoPago t;
        t.dias = entero_de(c->value(QStringLiteral("Dias Pago ") + orden));
        t.porcentaje = numero_de(c->value(QStringLiteral("Porcentaje Pago ") + orden));
        tramos.push_back(t);
    }
    return tramos;
}

std::optional<DiasPago> lee_dias_pago(const QString& tabla, int32_t codigo)
{
    db::Database& bd = base_empresa_abierta();
    if (!bd.tableExists(tabla))
        throw VqError(err::TableNotFound, QStringLiteral("No se encuentra la tabla %1").arg(tabla));
    auto c = bd.openCursor(
        QStringLiteral("SELECT [Dia Pago 1], [Dia Pago 2] FROM [%1] WHERE [Codigo]=?").arg(tabla), { codigo });
    if (c->eof())
        return std::nullopt;
    return DiasPago { entero_de(c->value(0)), entero_de(c->value(1)) };
}

std::vector<Plazo> reparte_plazos(
    const std::vector<TramoPago>& tramos, QDate fecha, const DiasPago& dias, Currency total, int decimales)
{
    std::vector<Plazo> plazos;
    if (tramos.empty())
        return plazos;
    decimales = std::clamp(decimales, 0, 4);
    total = total.roundHalfUp(decimales);
    const QDate base = fecha.isValid() ? fecha : kFechaCero;
    Currency suma;
    for (const TramoPago& t : tramos) {
        Plazo p;
        p.vencimiento = base.addDays(t.dias);
        if (dias.dia1 != 0 || dias.dia2 != 0)
            p.vencimiento = ajusta_dias_pago(p.vencimiento, dias.dia1, dias.dia2);
        p.importe = parte_del_total(total, t.porcentaje, decimales);
        suma += p.importe;
        plazos.push_back(p);
    }
    // What the rounding or the shares leave over goes to the last one.
    plazos.back().importe += total - suma;
    return plazos;
}

std::vector<Plazo> calcula_plazos(int32_t forma_pago, QDate fecha, const DiasPago& dias, Currency total, int decimales)
{
    const auto tramos = lee_tramos_forma_pago(forma_pago);
    if (!tramos)
        return {};
    return reparte_plazos(*tramos, fecha, dias, total, decimales);
}

} // namespace vq::documentos
