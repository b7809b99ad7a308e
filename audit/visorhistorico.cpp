#include "audit/visorhistorico.h"

#include "core/estado.h"
#include "core/formato.h"
#include "platform/currency.h"
#include "platform/db/database.h"
#include "platform/vbruntime.h"

#include <array>

namespace vq::auditoria {

namespace {

    QVariantMap fila(const db::Recordset& rs)
    {
        QVariantMap out;
        for (int i = 0; i < rs.fieldCount(); ++i)
            out.insert(rs.fieldName(i), rs.value(i));
        return out;
    }

    Currency lee(const QString& texto) { return Currency::fromDouble(texto_a_single(texto)); }

    int decimales(int tipo)
    {
        const auto& e = estado();
        switch (tipo) {
        case tipo_valor::Pesetas:
            return e.DecimalesPesetas;
        case tipo_valor::Euros:
            return e.DecimalesEuros;
        case tipo_valor::Total:
            return e.DecimalesTotal;
        default:
            return 0;
        }
    }

    // An amount as shown with a kind's decimals, and its text.
    Currency mostrado(Currency v, int tipo) { return v.roundHalfUp(std::min(decimales(tipo), 4)); }
    QString texto(Currency v, int tipo) { return formatea_valor(QVariant::fromValue(mostrado(v, tipo)), tipo); }
    QString texto_tipo(Currency tipo) { return formatea_valor(tipo.toDouble()); }

    struct Grupo {
        Currency tipo;
        Currency base;
    };
    using Grupos = std::array<Grupo, 10>;

    // The first group of that rate, or the first free one; none when ten
    // other rates are taken.
    void acumula(Grupos& grupos, Currency tipo, Currency neto)
    {
        for (Grupo& g : grupos) {
            if (g.tipo == tipo && tipo != Currency()) {
                g.base += neto;
                return;
            }
            if (g.tipo == Currency()) {
                g.tipo = tipo;
                g.base = neto;
                return;
            }
        }
    }

} // namespace

std::optional<VersionHistorico> lee_version_historico(int32_t id)
{
    db::Database& base = base_empresa_abierta();
    auto rs = base.openRecordset(
        QStringLiteral("SELECT * FROM Historico_Cabecera WHERE ID = ?"), db::RecordsetType::Snapshot, { id });
    if (rs->eof())
        return std::nullopt;
    VersionHistorico v;
    v.cabecera = fila(*rs);
    auto rl = base.openRecordset(QStringLiteral("SELECT * FROM Historico_Lineas WHERE ID = ? ORDER BY Linea"),
        db::RecordsetType::Snapshot, { id });
    for (; !rl->eof(); rl->moveNext())
        v.lineas << fila(*rl);
    return v;
}

QString titulo_documento_historico(const QString& tipo)
{
    if (tipo == QLatin1String("Facturas de Venta"))
        return QStringLiteral("Factura");
    if (tipo == QLatin1String("Albaranes de Venta"))
        return QStringLiteral("Albaran");
    if (tipo == QLatin1String("Presupuestos de Venta"))
        return QStringLiteral("Presupuesto");
    return tipo;
}

QString numero_documento_visor(const QVariant& numero)
{
    if (!numero.isValid() || numero.isNull())
        return {};
    return QStringLiteral("%1").arg(numero.toLongLong(), 7, 10, QLatin1Char('0')).right(5);
}

QStringList textos_linea_visor(const QVariantMap& l, const QVariant& moneda)
{
    auto v = [&](const char* c) { return l.value(QString::fromLatin1(c)); };
    const std::optional<int> tipo_moneda
        = moneda.isValid() && !moneda.isNull() ? std::optional<int>(moneda.toInt()) : std::nullopt;
    const QVariant precio = v("Precio");
    return { formatea_valor(v("Articulo")), formatea_valor(v("Descripcion")), formatea_valor(v("Coste"), tipo_moneda),
        formatea_valor(v("Talla")), formatea_valor(v("Color")), formatea_valor(v("Cantidad"), tipo_valor::Cantidades),
        precio.isValid() && !precio.isNull() ? vb::cstr(precio) : QString(),
        formatea_valor(v("Descuento"), tipo_valor::Descuento), QString(), formatea_valor(v("IVA")),
        formatea_valor(v("RE")) };
}

TotalesVisor calcula_totales_historico(
    const QList<QStringList>& filas, const QString& pronto_pago, const QString& gastos, const QString& portes)
{
    const int moneda = estado().MonedaPrincipal;
    const Currency cien = Currency::fromInt(100);
    TotalesVisor t;
    Grupos iva {}, re {};
    Currency bruto, descuentos;
    for (const QStringList& f : filas) {
        const Currency cantidad = lee(f.value(5));
        const Currency precio = lee(f.value(6));
        const Currency dto = lee(f.value(7));
        const Currency linea_bruto = precio * cantidad;
        const Currency linea_dto = linea_bruto * dto / cien;
        const Currency neto = linea_bruto - linea_dto;
        t.netos << texto(neto, moneda);
        bruto += linea_bruto;
        descuentos += linea_dto;
        acumula(iva, lee(f.value(9)), neto);
        acumula(re, lee(f.value(10)), neto);
    }
    const Currency pp = lee(pronto_pago);
    const Currency importe_pp = (bruto - descuentos) * pp / cien;
    t.bruto = texto(bruto, moneda);
    t.descuentos = texto(descuentos, moneda);
    t.pronto_pago = texto(importe_pp, moneda);
    const Currency neto = bruto - descuentos - importe_pp;
    t.neto = texto(neto, moneda);

    Currency suma_bases, suma_iva, suma_re;
    t.desglose << FilaDesgloseVisor {};
    for (int i = 0; i < 10; ++i) {
        const Currency base = iva[size_t(i)].base - iva[size_t(i)].base * pp / cien;
        const Currency tipo = iva[size_t(i)].tipo;
        if (tipo <= Currency())
            break;
        while (t.desglose.size() < i + 1)
            t.desglose << FilaDesgloseVisor {};
        FilaDesgloseVisor& fila = t.desglose[i];
        const Currency cuota = tipo * base / cien;
        fila.base = texto(base, moneda);
        fila.tipo_iva = texto_tipo(tipo);
        fila.cuota_iva = texto(cuota, moneda);
        suma_bases += mostrado(base, moneda);
        suma_iva += mostrado(cuota, moneda);
    }
    for (size_t i = 0; i < re.size(); ++i) {
        const Currency base = re[i].base - re[i].base * pp / cien;
        const Currency tipo = re[i].tipo;
        if (tipo <= Currency())
            break;
        const Currency cuota = tipo * base / cien;
        const QString base_texto = texto(base, moneda);
        FilaDesgloseVisor* fila = nullptr;
        for (FilaDesgloseVisor& d : t.desglose)
            if (d.base == base_texto) {
                fila = &d;
                break;
            }
        if (!fila) {
            t.desglose << FilaDesgloseVisor {};
            fila = &t.desglose.last();
            fila->base = base_texto;
            suma_bases += mostrado(base, moneda);
        }
        fila->tipo_re = texto_tipo(tipo);
        fila->cuota_re = texto(cuota, moneda);
        suma_re += mostrado(cuota, moneda);
    }
    t.suma_bases = texto(suma_bases, moneda);
    t.suma_iva = texto(suma_iva, moneda);
    t.suma_re = texto(suma_re, moneda);
    const Currency total = mostrado(neto, moneda) + mostrado(suma_iva, moneda) + mostrado(suma_re, moneda)
        + lee(gastos) + lee(portes);
    t.total = texto(total, tipo_valor::Total);
    return t;
}

} // namespace vq::auditoria
