#include "documents/bloquesticket.h"

#include "core/estado.h"
#include "core/formato.h"
#include "documents/totales.h"
#include "documents/totalesticket.h"
#include "documents/ventafactura.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace vq::documentos {

namespace {

    constexpr size_t kBloque = 400;

    QVariant largo_bloque(int64_t n) { return QVariant(qlonglong(n)); }

    QString marcas_bloque(size_t n)
    {
        QStringList s;
        for (size_t i = 0; i < n; ++i)
            s << QStringLiteral("?");
        return s.join(QStringLiteral(", "));
    }

    // A part of an amount in proportion: the running sum's share of the
    // whole, rounded once to the decimals; weights that add up to nothing
    // give it all to the first.
    Currency proporcion(Currency importe, Currency acumulado, Currency suma, int decimales)
    {
        if (suma == Currency())
            return importe;
        using Ancho = __int128;
        int64_t unidad = 1;
        for (int i = decimales; i < 4; ++i)
            unidad *= 10;
        const Ancho n = Ancho(importe.raw()) * acumulado.raw();
        Ancho d = Ancho(suma.raw()) * unidad;
        Ancho a = n < 0 ? -n : n;
        const bool negativo = (n < 0) != (d < 0);
        if (d < 0)
            d = -d;
        const Ancho q = (2 * a + d) / (2 * d);
        return Currency::fromRaw(int64_t((negativo ? -q : q) * unidad));
    }

    // The block without the articles an invoice holds: the other lines, and
    // per such article its share of each adjustment, kept as an adjustment.
    void deja_sin_facturados(BloqueTicket& b, int decimales)
    {
        const std::map<QString, std::vector<LineaFacturaTicket>> partes = lineas_por_articulo(b, decimales);
        std::erase_if(b.lineas, [&b](const LineaFacturaTicket& l) { return b.facturados.count(db::toText(l.articulo)) > 0; });
        b.ajustes.clear();
        for (const auto& [articulo, lineas] : partes) {
            if (b.facturados.count(articulo))
                continue;
            for (const LineaFacturaTicket& l : lineas) {
                if (l.de_articulo.isEmpty())
                    continue;
                LineaFacturaTicket a = l;
                a.articulo = QVariant();
                b.ajustes.push_back(std::move(a));
            }
        }
    }

} // namespace

int64_t clave_tipo(double iva) { return std::llround(iva * 1e4); }

// The invoice is in the main currency and reckoned as the tickets are: each
// line's price with its tax (a ticket of the other currency converted once,
// to the decimals the invoice takes prices back to) without the tax; then,
// per rate, a line of what the copies miss of the ticket's own share of
// that rate, its discount taken off: so each block adds up to what its
// ticket charged, a ticket of the other currency to that amount converted
// once.
std::vector<BloqueTicket> bloques_tickets(
    const QString& tabla_cabecera, const QString& tabla_lineas, const std::vector<int32_t>& numeros)
{
    db::Database& base = base_empresa_abierta();
    const ReglasRedondeo reglas = reglas_empresa();
    const int mp = reglas.moneda_principal;
    const int d_factura = std::clamp(reglas.decimales(mp), 0, 4);
    struct Cabecera {
        QVariant fecha;
        int moneda = 0;
        double descuento = 0;
    };
    struct Leida {
        QVariant articulo, descripcion, coste, cantidad, descuento, iva, re;
        double precio = 0;
    };
    QHash<int32_t, Cabecera> cabeceras;
    QHash<int32_t, std::vector<Leida>> leidas;
    for (size_t i = 0; i < numeros.size(); i += kBloque) {
        const size_t n = std::min(kBloque, numeros.size() - i);
        QVariantList v;
        for (size_t k = 0; k < n; ++k)
            v << largo_bloque(numeros[i + k]);
        auto c = base.openCursor(QStringLiteral("SELECT [Numero], [Fecha], [Moneda], [Descuento PP] FROM [") + tabla_cabecera
                + QStringLiteral("] WHERE [Numero] IN (") + marcas_bloque(n) + u')',
            db::Params(v));
        // The numbers as number() reads them (what toLong and toDouble
        // give of the values), without a value in between.
        for (; !c->eof(); c->moveNext())
            cabeceras.insert(int32_t(std::nearbyint(c->number(0))),
                { c->value(1), int(std::nearbyint(c->number(2))), c->number(3) });
        c.reset();
        auto l = base.openCursor(QStringLiteral("SELECT [Numero], [Articulo], [Descripcion], [Coste], [Cantidad], "
                                                "[Precio], [Descuento], [IVA], [RE] FROM [")
                + tabla_lineas + QStringLiteral("] WHERE [Numero] IN (") + marcas_bloque(n)
                + QStringLiteral(") ORDER BY [Numero], [Linea]"),
            db::Params(v));
        for (; !l->eof(); l->moveNext())
            leidas[int32_t(std::nearbyint(l->number(0)))].push_back({ l->value(1), l->value(2), l->value(3), l->value(4),
                l->value(6), l->value(7), l->value(8), l->number(5) });
    }
    const std::map<int32_t, std::map<QString, int32_t>> facturados = articulos_en_facturas(base, numeros);
    std::vector<BloqueTicket> r;
    r.reserve(numeros.size());
    for (const int32_t numero : numeros) {
        BloqueTicket b;
        b.numero = numero;
        const auto cab = cabeceras.constFind(numero);
        b.existe = cab != cabeceras.constEnd();
        const int moneda = b.existe ? cab->moneda : mp;
        const double por = b.existe ? reglas.redondea(cab->descuento, 4) : 0.0;
        if (b.existe)
            b.fecha = cab->fecha;
        const bool convierte = conversion_entre(moneda, mp, reglas);
        std::vector<LineaTicketPantalla> propias, copiadas;
        for (const Leida& l : leidas.value(numero)) {
            const double cantidad = db::toDouble(l.cantidad);
            const double descuento = db::toDouble(l.descuento);
            const double iva = db::toDouble(l.iva);
            const Currency precio = Currency::fromDouble(l.precio);
            propias.push_back({ cantidad, precio, descuento, iva });
            LineaFacturaTicket x;
            x.articulo = l.articulo;
            x.descripcion = l.descripcion;
            x.coste = l.coste;
            x.cantidad = l.cantidad;
            x.descuento = l.descuento;
            x.iva = l.iva;
            x.re = l.re;
            const Currency en_factura
                = !convierte ? precio : convierte_entre(precio, moneda, mp, decimales_precio_con_impuesto(d_factura), reglas);
            x.precio = precio_sin_impuesto(en_factura, iva);
            x.clave = clave_tipo(iva);
            copiadas.push_back({ cantidad, precio_con_impuesto(x.precio, iva, d_factura), descuento, iva });
            b.lineas.push_back(std::move(x));
        }
        // The ticket as it reckons itself, and its copies as the invoice does.
        const CifrasTicket propio = calcula_cifras_ticket(propias, por, std::clamp(reglas.decimales(moneda), 0, 4));
        const CifrasTicket copia = calcula_cifras_ticket(copiadas, 0, d_factura);
        for (size_t i = 0; i < b.lineas.size(); ++i)
            b.lineas[i].importe = copia.importes[i];
        Currency acumulado, anterior;
        for (size_t i = 0; i < propio.bases.size() && i < copia.bases.size(); ++i) {
            const BaseTicketPantalla& t = propio.bases[i];
            Currency objetivo = t.base + t.cuota;
            if (convierte) {
                // The ticket's amount converted once, spread over its rates.
                acumulado += objetivo;
                const Currency hasta = convierte_entre(acumulado, moneda, mp, d_factura, reglas);
                objetivo = hasta - anterior;
                anterior = hasta;
            }
            const Currency falta = objetivo - (copia.bases[i].base + copia.bases[i].cuota);
            if (falta == Currency())
                continue;
            LineaFacturaTicket a;
            a.descripcion = por != 0 ? QStringLiteral("Dto. Ticket ") + formatea_valor(QVariant(por), 4) + QStringLiteral(" %")
                : convierte          ? QStringLiteral("Redondeo del cambio de moneda")
                                     : QStringLiteral("Redondeo");
            a.coste = 0.0;
            a.cantidad = 1.0;
            a.descuento = 0.0;
            a.iva = t.tipo;
            a.re = 0.0;
            a.precio = precio_sin_impuesto(falta, t.tipo);
            a.clave = clave_tipo(t.tipo);
            a.importe = falta;
            b.ajustes.push_back(std::move(a));
        }
        if (const auto f = facturados.find(numero); f != facturados.end()) {
            b.facturados = f->second;
            deja_sin_facturados(b, d_factura);
        }
        r.push_back(std::move(b));
    }
    return r;
}

std::map<QString, std::vector<LineaFacturaTicket>> lineas_por_articulo(const BloqueTicket& b, int decimales)
{
    std::map<QString, std::vector<LineaFacturaTicket>> r;
    for (const LineaFacturaTicket& x : b.lineas)
        r[db::toText(x.articulo)].push_back(x);
    for (const LineaFacturaTicket& a : b.ajustes) {
        if (!a.de_articulo.isEmpty()) {
            // Already one article's share.
            LineaFacturaTicket x = a;
            x.articulo = a.de_articulo;
            r[a.de_articulo].push_back(std::move(x));
            continue;
        }
        std::map<QString, Currency> pesos;
        Currency suma;
        for (const LineaFacturaTicket& x : b.lineas) {
            if (x.clave != a.clave)
                continue;
            pesos[db::toText(x.articulo)] += x.importe;
            suma += x.importe;
        }
        Currency acumulado, anterior;
        for (const auto& [articulo, peso] : pesos) {
            acumulado += peso;
            const Currency hasta = proporcion(a.importe, acumulado, suma, decimales);
            const Currency parte = hasta - anterior;
            anterior = hasta;
            if (parte == Currency())
                continue;
            LineaFacturaTicket x = a;
            x.articulo = articulo;
            x.de_articulo = articulo;
            x.precio = precio_sin_impuesto(parte, db::toDouble(a.iva));
            x.importe = parte;
            r[articulo].push_back(std::move(x));
        }
    }
    return r;
}

Currency importe_bloque(const BloqueTicket& b)
{
    Currency s;
    for (const auto* grupo : { &b.lineas, &b.ajustes })
        for (const LineaFacturaTicket& l : *grupo)
            s += l.importe;
    return s;
}

namespace {

    // The tickets held in part ([Forma de Pago] "Pendiente", naming an
    // invoice by article, on no invoice of their own) among those the
    // condition picks, each with what its articles no invoice holds charge.
    std::map<int32_t, Currency> restos_en_parte(db::Database& base, const QString& donde, const db::Params& valores)
    {
        const QString tabla = QStringLiteral("Cabecera Tickets de Venta");
        std::map<int32_t, Currency> r;
        if (!base.fieldExists(tabla, QStringLiteral("VentaEnFactura")))
            return r;
        QString sql = QStringLiteral("SELECT [Numero] FROM [Cabecera Tickets de Venta] WHERE ") + donde
            + QStringLiteral(" AND [Forma de Pago] = 'Pendiente' AND [VentaEnFactura] <> 0");
        // A sale invoiced on its own is that invoice's whole.
        if (base.fieldExists(tabla, QStringLiteral("FacturaTicket")))
            sql += QStringLiteral(" AND ([FacturaTicket] IS NULL OR [FacturaTicket] = 0)");
        std::vector<int32_t> numeros;
        auto c = base.openCursor(sql, valores);
        for (; !c->eof(); c->moveNext())
            numeros.push_back(int32_t(db::toLong(c->value(0))));
        c.reset();
        if (numeros.empty())
            return r;
        for (const BloqueTicket& b : bloques_tickets(tabla, QStringLiteral("Lineas Tickets de Venta"), numeros))
            if (!b.facturados.empty() && !b.lineas.empty())
                r.emplace(b.numero, importe_bloque(b));
        return r;
    }

} // namespace

std::map<int32_t, Currency> tickets_en_parte(db::Database& base, int32_t cliente)
{
    return restos_en_parte(base, QStringLiteral("[Cliente] = ?"), { largo_bloque(cliente) });
}

Currency resto_ticket_en_parte(db::Database& base, int32_t ticket)
{
    const std::map<int32_t, Currency> r = restos_en_parte(base, QStringLiteral("[Numero] = ?"), { largo_bloque(ticket) });
    return r.empty() ? Currency() : r.begin()->second;
}

} // namespace vq::documentos
