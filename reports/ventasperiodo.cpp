/*
 * Adds up ticket sales of a date range in memory, by family or by article and tax rate. Each
 * report first loads its lookup tables whole, then goes once over the ticket lines and adds each
 * amount to sums kept by key, which become rows at the end. Both take their lines from
 * lineas_periodo and their amounts from importe_periodo, so they agree on the range and on the
 * rounding. textos_venta_articulo turns a finished row into text and needs no database.
 */
#include "reports/ventasperiodo.h"

#include "reports/seleccionventas.h"

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/vbruntime.h"

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <map>
#include <tuple>
#include <vector>

namespace vq::informes {

namespace {

    // The ticket lines of the range, whole days at both ends.
    std::unique_ptr<db::Cursor> lineas_periodo(
        db::Database& bd, const QString& campos, const QDate& desde, const QDate& hasta)
    {
        // The upper limit is the midnight after `hasta`, excluded: for 1 to 31 March the test is
        // from 1 March 0:00 to before 1 April 0:00, so a ticket of 31 March at 23:59 counts.
        // `campos` goes into the statement as it stands, and its order fixes the column numbers
        // the callers read.
        return bd.openCursor(QStringLiteral("SELECT ") + campos
                + QStringLiteral(" FROM [Cabecera Tickets de Venta] AS C INNER JOIN [Lineas Tickets de Venta] AS M "
                                 "ON C.[Numero] = M.[Numero] WHERE C.[Fecha] >= ? AND C.[Fecha] < ?"),
            db::Params { QDateTime(desde, QTime(0, 0)), QDateTime(hasta.addDays(1), QTime(0, 0)) });
    }

    // A ticket with no currency recorded counts as currency 0.
    int moneda_de(const QVariant& moneda) { return moneda.isNull() ? 0 : moneda.toInt(); }

    // Quantity times price at the ticket currency's decimals.
    Currency importe_periodo(double cantidad, double precio, const QVariant& moneda)
    {
        const double p = Currency::fromDouble(precio).toDouble();
        // Each line is rounded before it is summed: 2.5 units at 1.25 make 3.125, which is 3.13 at
        // two decimals.
        return Currency::fromDouble(cantidad * p).roundHalfUp(decimales_moneda(moneda_de(moneda)));
    }

} // namespace

VentasFamilias ventas_por_familia(db::Database& bd, const QDate& desde, const QDate& hasta)
{
    VentasFamilias r;
    std::vector<std::pair<qint64, QString>> familias;
    {
        auto c = bd.openCursor(QStringLiteral("SELECT [Codigo], [Nombre] FROM [Familias]"));
        for (; !c->eof(); c->moveNext())
            familias.emplace_back(qint64(c->number(0)), c->text(1));
    }
    // Returns before reading any ticket, with hay_familias still false, so the caller can tell an
    // empty table from a range without sales.
    if (familias.empty())
        return r;
    r.hay_familias = true;
    QHash<QString, qint64> familia_de;
    {
        auto c = bd.openCursor(QStringLiteral("SELECT [Referencia], [Familia] FROM [Articulos]"));
        // Articles with no family are left out of the map, so their lines add to no family row.
        for (; !c->eof(); c->moveNext())
            if (!c->value(1).isNull())
                familia_de.insert(c->text(0), qint64(c->number(1)));
    }
    // Each row in the main currency, a ticket of the other one converted
    // once per row; the total the sum of the rows.
    QHash<qint64, SumaMonedas> suma;
    SumaMonedas suma_combinados;
    auto c = lineas_periodo(bd, QStringLiteral("M.[Articulo], M.[Cantidad], M.[Precio], C.[Moneda]"), desde, hasta);
    for (; !c->eof(); c->moveNext()) {
        const QString articulo = c->text(0);
        const int moneda = moneda_de(c->value(3));
        const Currency importe = importe_periodo(c->number(1), c->number(2), c->value(3));
        const auto f = familia_de.constFind(articulo);
        if (f != familia_de.constEnd())
            suma[*f].suma(importe, moneda);
        // The code is not split as in ventas_por_articulo: a line coded "A+B" adds once to
        // "Combinados", and the families of its parts are not looked up.
        if (articulo.contains(u'+'))
            suma_combinados.suma(importe, moneda);
    }
    for (const auto& [codigo, nombre] : familias) {
        // A family without sales yields an empty sum, so it drops out here, as does one whose
        // lines cancel out to zero.
        const Currency s = suma.value(codigo).importe();
        if (s != Currency()) {
            r.filas << VentaFamilia { nombre, s };
            r.total += s;
        }
    }
    const Currency combinados = suma_combinados.importe();
    if (combinados != Currency()) {
        r.filas << VentaFamilia { QStringLiteral("Combinados"), combinados };
        r.total += combinados;
    }
    return r;
}

VentasArticulos ventas_por_articulo(db::Database& bd, const QDate& desde, const QDate& hasta, bool ocultar_pbase_cero)
{
    struct Art {
        QString referencia;
        QString descripcion;
        std::optional<Currency> pvp1;
    };
    std::vector<Art> articulos;
    QHash<QString, int> indice;
    {
        auto c = bd.openCursor(QStringLiteral("SELECT [Referencia], [Descripcion], [PVP 1] FROM [Articulos]"));
        for (; !c->eof(); c->moveNext()) {
            Art a { c->text(0), c->text(1), {} };
            if (!c->value(2).isNull())
                a.pvp1 = Currency::fromDouble(c->number(2));
            // Keeps a position and not a pointer, because the vector moves its elements as it
            // grows.
            indice.insert(a.referencia, int(articulos.size()));
            articulos.push_back(std::move(a));
        }
    }
    // A price of 10.00 at 21 % gives 12.10. An article without a first price gives no value, which
    // the code below treats differently from a price of 0.
    auto pbase_de = [&](int a, double iva) -> std::optional<Currency> {
        const auto& pvp = articulos[size_t(a)].pvp1;
        if (!pvp)
            return std::nullopt;
        return Currency::fromDouble(pvp->toDouble() * (1.0 + iva / 100.0)).roundHalfUp(2);
    };
    // Rows by (no article last, reference, tax rate).
    // Each row and the total in the main currency, the lines of the other
    // one converted once per sum.
    std::map<std::tuple<bool, QString, double>, VentaArticulo> filas;
    // Uses the same keys as `filas`, so each row finds its sum at the end. False sorts before
    // true, which puts the rows without an article last.
    std::map<std::tuple<bool, QString, double>, SumaMonedas> sumas;
    // Kept apart from the rows because a combined line adds to several of them: "A+B" for 10.00
    // puts 10.00 in the row of A and in that of B, but only 10.00 here.
    SumaMonedas total;
    std::vector<int> partes;
    auto c = lineas_periodo(bd, QStringLiteral("M.[Articulo], M.[Cantidad], M.[Precio], M.[IVA], C.[Moneda]"), desde, hasta);
    for (; !c->eof(); c->moveNext()) {
        const QString codigo = c->text(0);
        const double cantidad = c->number(1);
        const double iva = c->number(3);
        const int moneda = moneda_de(c->value(4));
        const Currency importe = importe_periodo(cantidad, c->number(2), c->value(4));
        partes.clear();
        // The whole code is tried first and is split only when no article has it as its reference.
        if (const int a = indice.value(codigo, -1); a >= 0)
            partes.push_back(a);
        else if (codigo.contains(u'+'))
            for (const QString& p : codigo.split(u'+')) {
                const int a2 = indice.value(p, -1);
                // A repeated part counts once, so "A+A" adds the line's quantity to A a single
                // time. Parts that match no article are ignored.
                if (a2 >= 0 && std::find(partes.begin(), partes.end(), a2) == partes.end())
                    partes.push_back(a2);
            }
        // A line that matches no article always counts in the total; otherwise the loop over its
        // parts decides.
        bool cuenta = partes.empty();
        if (partes.empty()) {
            VentaArticulo& v = filas[{ true, QString(), iva }];
            v.iva = iva;
            v.cantidad += cantidad;
            sumas[{ true, QString(), iva }].suma(importe, moneda);
        }
        for (int a : partes) {
            const std::optional<Currency> pb = pbase_de(a, iva);
            // Must come before filas[clave], since that access creates the row. A missing price is
            // not a price of 0, so its row stays.
            if (ocultar_pbase_cero && pb && *pb == Currency())
                continue;
            const std::tuple<bool, QString, double> clave { false, articulos[size_t(a)].referencia, iva };
            VentaArticulo& v = filas[clave];
            v.con_articulo = true;
            v.referencia = articulos[size_t(a)].referencia;
            v.descripcion = articulos[size_t(a)].descripcion;
            v.pbase = pb;
            v.iva = iva;
            v.cantidad += cantidad;
            sumas[clave].suma(importe, moneda);
            // One part with a price other than 0, or with none recorded, is enough for the line to
            // count: with A at 0 and B at 5.00 the line enters the total once, with A alone it
            // does not.
            cuenta = cuenta || !pb || *pb != Currency();
        }
        if (cuenta)
            total.suma(importe, moneda);
    }
    VentasArticulos r;
    for (auto& [clave, v] : filas) {
        // The conversion to the main currency happens here, on the finished sum and not line by
        // line.
        v.total = sumas[clave].importe();
        r.filas << v;
    }
    r.total = total.importe();
    return r;
}

// The cells are reference, description, unit price with tax, that price times the quantity,
// quantity, amount sold, and the difference between the two amounts. At 12.10 for 3 units sold for
// 33.00 they end 36.30, 3, 33.00 and -3.30.
QStringList textos_venta_articulo(const VentaArticulo& v)
{
    const auto texto = [](Currency c) { return vb::cstr(QVariant::fromValue(c)); };
    QStringList t;
    t << v.referencia << v.descripcion << (v.pbase ? texto(*v.pbase) : QString());
    // A price of 0 shows "0" in both amounts and in the difference, whatever was sold, while the
    // quantity still appears. With no price the cells that depend on it stay empty and the amount
    // sold is shown.
    const bool cero = v.pbase && *v.pbase == Currency();
    const Currency pvp = v.pbase ? v.pbase->mulDouble(v.cantidad) : Currency();
    t << (!v.pbase ? QString() : cero ? QStringLiteral("0") : texto(pvp));
    t << vb::cstr(QVariant(v.cantidad));
    t << (cero ? QStringLiteral("0") : texto(v.total));
    t << (!v.pbase ? QString() : cero ? QStringLiteral("0") : texto(v.total - pvp));
    return t;
}

} // namespace vq::informes
