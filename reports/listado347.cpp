/*
 * Computes the yearly listing from the documents engine and the master files. calcula_listado_347
 * first takes the parties with an invoice in the year, then walks the four quarters with
 * recorre_documentos, which hands over one document at a time to be added to its party and
 * quarter, and last subtracts the rectifying amounts and applies the threshold. The party code as
 * text is the key that joins these steps. The two DevolverImporte functions run the same walk for
 * one party, so both routes reckon a document alike. Delivery notes named by a line have a
 * separate path with its own cache.
 */
#include "reports/listado347.h"

#include "core/estado.h"
#include "core/formato.h"
#include "documents/documentos.h"
#include "documents/totales.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/vbruntime.h"

#include <QHash>

namespace vq::informes {

namespace {
    // The comparison is exact: any text other than "Cliente" is taken as the supplier side, here
    // and in the two name helpers that follow.
    bool es_cliente(const Ambito347& a) { return a.tipo == QStringLiteral("Cliente"); }
    QString campo_parte(const Ambito347& a)
    {
        return es_cliente(a) ? QStringLiteral("Cliente") : QStringLiteral("Proveedor");
    }
    QString maestro(const Ambito347& a)
    {
        return es_cliente(a) ? QStringLiteral("Clientes") : QStringLiteral("Proveedores");
    }
    // Likewise any text other than "Venta" counts as a purchase, so lado yields one of the two
    // words that the table names are built from.
    bool venta(const QString& cv) { return cv == QStringLiteral("Venta"); }
    QString lado(const QString& cv) { return venta(cv) ? QStringLiteral("Venta") : QStringLiteral("Compra"); }

    // An amount to the ten-thousandth, halves away from zero.
    Currency importe(long double v) { return Currency::fromDouble(double(v)); }

    // Sums of the lines of one delivery note before the invoice's discount:
    // base and base with tax.
    struct SumaAlbaran {
        long double base = 0;
        long double total = 0;
    };

    // Adds the lines unrounded in long double; rounding is left to importe_linea once the invoice
    // discount is in. Two units at 10 with a 10% discount and 21% tax give a base of 18 and a
    // total of 21.78. A note without lines gives zeros.
    SumaAlbaran suma_albaran(db::Database& bd, const QString& cv, int32_t numero)
    {
        SumaAlbaran s;
        auto c = bd.openCursor(QStringLiteral("SELECT Precio, Cantidad, Descuento, IVA FROM [Lineas Albaranes de ")
                + lado(cv) + QStringLiteral("] WHERE Numero = ?"),
            { numero });
        for (; !c->eof(); c->moveNext()) {
            const long double b = (long double)c->number(0) * c->number(1) * (100 - c->number(2)) / 100;
            s.base += b;
            s.total += b * (1 + (long double)c->number(3) / 100);
        }
        return s;
    }

    // Delivery notes are read once per listing.
    struct CacheAlbaranes {
        db::Database& bd;
        QString cv;
        QHash<int32_t, SumaAlbaran> sumas;
        // The reference points into the hash, and a later call that inserts another note may move
        // it, so it has to be used before the next call.
        const SumaAlbaran& de(int32_t numero)
        {
            auto it = sumas.find(numero);
            if (it == sumas.end())
                it = sumas.insert(numero, suma_albaran(bd, cv, numero));
            return *it;
        }
    };

    bool es_linea_albaran(const QString& articulo) { return articulo.startsWith(QStringLiteral("ALBARA")); }

    // The base and the total with tax of one line (a delivery note's when it
    // names one).
    std::pair<Currency, Currency> importe_linea(CacheAlbaranes& albaranes, const QString& articulo, double cantidad,
        double precio, double descuento, double iva, double dpp)
    {
        // The note's own lines replace the quantity, price, discount and tax passed in, which this
        // branch ignores. A number of zero or less gives two zero amounts.
        if (es_linea_albaran(articulo)) {
            const int32_t n = documentos::numero_albaran_referido(articulo);
            if (n <= 0)
                return {};
            // The prompt-payment discount is applied to the unrounded sums: a note of 100 and 121
            // with 2% gives 98 and 118.58.
            const SumaAlbaran& s = albaranes.de(n);
            const long double f = (100 - (long double)dpp) / 100;
            return { importe(s.base * f), importe(s.total * f) };
        }
        // Both results come from the unrounded base, so the tax is not reckoned on a rounded
        // figure. Three units at 10 with 10% and then 2% off make 26.46, and with 21% tax 32.0166.
        const long double b = (long double)cantidad * precio * (100 - descuento) / 100 * (100 - dpp) / 100;
        return { importe(b), importe(b * (1 + (long double)iva / 100)) };
    }

    // The documents of the period (of one party or of all), each with its
    // party: fn(party, base, total, retencion%) per document. Base and total
    // are those the invoice states, from the one totals engine (surcharge,
    // charges and carriage included), in the main currency: a document of
    // the other currency converted once.
    void recorre_documentos(db::Database& bd, const Ambito347& a, bool rectificativas, const QDate& desde,
        const QDate& hasta, const QString* codigo,
        const std::function<void(const QString& parte, Currency base, Currency total, double retencion)>& fn)
    {
        const QString tipo = (rectificativas ? QStringLiteral("Facturas Rectificativas de ")
                                             : QStringLiteral("Facturas de "))
            + lado(a.CompraVenta);
        const QString parte = campo_parte(a);
        // Withholding is read for rectifying sales invoices alone. The other kinds select a
        // literal 0 in its place, so the callback finds two columns in every case.
        const bool con_retencion = rectificativas && venta(a.CompraVenta);
        documentos::FiltroDocumentos filtro;
        filtro.desde = QStringLiteral("FROM [Cabecera ") + tipo + QStringLiteral("] AS M ");
        filtro.donde = QStringLiteral("M.Fecha >= ? AND M.Fecha < ?");
        // The upper limit is midnight of the day after hasta and is excluded, so a document with a
        // time of day on the last day still counts.
        filtro.valores = db::Params { QDateTime(desde, QTime(0, 0)), QDateTime(hasta.addDays(1), QTime(0, 0)) };
        if (codigo) {
            // This condition and its value are added after the two dates, in the order of the
            // question marks, and before the ORDER BY text that closes the clause.
            filtro.donde += QStringLiteral(" AND M.[") + parte + QStringLiteral("] = ?");
            filtro.valores.positional << QVariant(codigo->toLongLong());
        }
        filtro.donde += QStringLiteral(" ORDER BY M.Numero");
        filtro.columna = QStringLiteral("M.[") + parte + QStringLiteral("], ")
            + (con_retencion ? QStringLiteral("M.Retencion") : QStringLiteral("0"));
        QStringList partes;
        std::vector<double> retenciones;
        // Party and withholding are pushed together, one pair per row read. They are matched with
        // the totals by position further down, so both sides must keep the same document order.
        filtro.lee_columnas = [&](const db::Cursor& c, int primera) {
            partes << c.text(primera);
            retenciones.push_back(c.number(primera + 1));
        };
        const std::vector<documentos::TotalesDocumento> totales = documentos::calcula_documentos(tipo, filtro, bd);
        for (size_t i = 0; i < totales.size() && i < retenciones.size(); ++i) {
            const documentos::TotalesDocumento& t = totales[i];
            // A document in the other currency has its own stated total converted; one in the main
            // currency takes importe_total as it comes.
            const Currency total = documentos::es_otra_moneda(t.moneda_documento)
                ? documentos::importe_a_moneda_principal(t.imp_total, t.moneda_documento)
                : documentos::importe_total(t);
            fn(partes[qsizetype(i)], documentos::importe_a_moneda_principal(t.imp_baseim, t.moneda_documento), total,
                retenciones[i]);
        }
    }

    Currency importe_documentos(db::Database& bd, const Ambito347& a, bool rectificativas, const QString& codigo,
        const QDate& desde, const QDate& hasta)
    {
        Currency suma;
        recorre_documentos(bd, a, rectificativas, desde, hasta, &codigo,
            [&](const QString&, Currency base, Currency total, double retencion) {
                // The withholding is a percentage of the base taken off the total: base 100, total
                // 121 and 15% leave 106. With a percentage of 0 the total stays whole.
                suma += total - base.mulDouble(retencion / 100);
            });
        return suma;
    }

    // Five limits for four quarters: quarter q runs from limit q up to, but not including, limit q
    // + 1. The last one is 1 January of the next year.
    std::array<QDate, 5> limites_trimestres(int anyo)
    {
        return { QDate(anyo, 1, 1), QDate(anyo, 4, 1), QDate(anyo, 7, 1), QDate(anyo, 10, 1), QDate(anyo + 1, 1, 1) };
    }
} // namespace

Currency DevolverImporteTrimestral(
    db::Database& bd, const Ambito347& a, const QString& codigo, const QDate& desde, const QDate& hasta)
{
    return importe_documentos(bd, a, false, codigo, desde, hasta);
}

Currency DevolverImporteTrimestralRec(
    db::Database& bd, const Ambito347& a, const QString& codigo, const QDate& desde, const QDate& hasta)
{
    return importe_documentos(bd, a, true, codigo, desde, hasta);
}

ImporteAlbaran347 dime_importe_albaran_347(
    db::Database& bd, const QString& CompraVenta, const QString& articulo, double descuento_pp)
{
    // Quantity and price go in as zero, so an article that does not name a delivery note yields
    // zero for both amounts. The cache lives for this one call.
    CacheAlbaranes albaranes { bd, CompraVenta, {} };
    const auto [b, t] = importe_linea(albaranes, articulo, 0, 0, 0, 0, descuento_pp);
    return { b, t };
}

std::optional<Currency> lee_umbral_347(const QString& texto)
{
    // Read with the program's regional settings (decimal comma, thousands
    // point), whatever the machine's locale.
    const QString t = texto.trimmed();
    if (t.isEmpty() || !vb::isNumeric(t))
        return std::nullopt;
    // A text that passes the numeric check can still fail to convert; the exception becomes
    // nullopt, so the caller has one kind of refusal to handle.
    try {
        return Currency::fromDouble(vb::cdbl(t));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QString texto_umbral_347()
{
    // 3.005,06 euros, in the main currency: converted once to pesetas.
    const Currency euros = Currency::fromRaw(30050600);
    if (estado().MonedaPrincipal == 1)
        return formatea_valor(
            QVariant::fromValue(convierte_moneda(euros, false, decimales_importe(tipo_valor::Pesetas))),
            tipo_valor::Pesetas);
    return formatea_valor(QVariant::fromValue(euros), tipo_valor::Euros);
}

QList<Fila347> calcula_listado_347(
    db::Database& bd, const Ambito347& a, int anyo, Currency umbral, const std::function<void(int)>& progreso)
{
    QList<Fila347> filas;
    // A year outside 100 to 9999 returns an empty list without calling progreso, not even with
    // 100.
    if (anyo < 100 || anyo > 9999)
        return filas;
    const auto lim = limites_trimestres(anyo);
    const QString parte = campo_parte(a);
    const QString cab = QStringLiteral("[Cabecera Facturas de ") + lado(a.CompraVenta) + QLatin1Char(']');

    // The parties with an invoice in the year, in code order.
    QStringList partes;
    {
        // Only the ordinary invoices are looked at here. A party that has nothing but rectifying
        // invoices in the year gets no row, although its amounts are gathered below.
        auto c = bd.openCursor(QStringLiteral("SELECT DISTINCT [") + parte + QStringLiteral("] FROM ") + cab
                + QStringLiteral(" WHERE Fecha >= ? AND Fecha < ? ORDER BY [") + parte + QStringLiteral("]"),
            { QDateTime(lim[0], QTime(0, 0)), QDateTime(lim[4], QTime(0, 0)) });
        for (; !c->eof(); c->moveNext())
            partes << c->text(0);
    }
    if (progreso)
        progreso(0);

    // Every document of the year read once, added to its party and quarter.
    QHash<QString, std::array<Currency, 4>> facturas;
    QHash<QString, std::array<Currency, 4>> rectificativas;
    // recorre_documentos includes its last day, hence the addDays(-1): the first quarter goes from
    // 1 January to 31 March, and no document falls into two quarters. The progress moves through
    // 20, 40, 60 and 80.
    for (int q = 0; q < 4; ++q) {
        recorre_documentos(bd, a, false, lim[q], lim[q + 1].addDays(-1), nullptr,
            [&](const QString& p, Currency, Currency total, double) { facturas[p][q] += total; });
        recorre_documentos(bd, a, true, lim[q], lim[q + 1].addDays(-1), nullptr,
            [&](const QString& p, Currency base, Currency total, double retencion) {
                rectificativas[p][q] += total - base.mulDouble(retencion / 100);
            });
        if (progreso)
            progreso((q + 1) * 20);
    }

    // The names and tax numbers of the master file.
    QHash<QString, std::pair<QString, QString>> datos;
    {
        auto c = bd.openCursor(
            QStringLiteral("SELECT Codigo, [Razon Social], NIF FROM [") + maestro(a) + QStringLiteral("]"));
        for (; !c->eof(); c->moveNext())
            datos.insert(c->text(0), { c->text(1), c->text(2) });
    }

    const std::array<Currency, 4> cero {};
    for (qsizetype i = 0; i < partes.size(); ++i) {
        const QString& p = partes[i];
        // The contains test comes first because operator[] on these hashes would insert an empty
        // entry for a missing party.
        const auto& fa = facturas.contains(p) ? facturas[p] : cero;
        const auto& re = rectificativas.contains(p) ? rectificativas[p] : cero;
        Fila347 f;
        f.codigo = p;
        for (int q = 0; q < 4; ++q) {
            f.trimestres[size_t(q)] = fa[size_t(q)] - re[size_t(q)];
            f.total += f.trimestres[size_t(q)];
        }
        // The test is on the year's net sum, and a total equal to the threshold is listed. A
        // quarter may be negative when its rectifying invoices exceed its invoices.
        if (umbral <= f.total) {
            // A code without a master record gives an empty name and tax number; the row itself
            // stays.
            const auto d = datos.value(p);
            f.razon_social = d.first;
            f.nif = d.second;
            filas << f;
        }
        // The size test avoids a division by zero with a single party. Five parties report 80, 85,
        // 90, 95 and 100.
        if (progreso && partes.size() > 1)
            progreso(80 + int(20 * i / (partes.size() - 1)));
    }
    if (progreso)
        progreso(100);
    return filas;
}

QStringList titulos_listado_347(const QString& tipo)
{
    // The yearly total comes before the quarters here, while Fila347 holds them as separate
    // fields; whoever fills the columns has to follow this order.
    return { QStringLiteral("ID ") + tipo, QStringLiteral("Razón Social"), QStringLiteral("NIF/CIF"),
        QStringLiteral("Total"), QStringLiteral("1er Trimestre"), QStringLiteral("2º Trimestre"),
        QStringLiteral("3er Trimestre"), QStringLiteral("4º Trimestre") };
}

} // namespace vq::informes
