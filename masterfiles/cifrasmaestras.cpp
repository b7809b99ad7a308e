/*
 * Computes the statistics, the months and the document lists of record forms from the company
 * files, and hands customers and suppliers on to their own functions. Each calculation takes a
 * PeticionCifras, turns its texts into a code and, where dates apply, a range, and lets
 * recorre_empresas run the queries on each file; the results are added up across files. Rooms and
 * waiters are figured from whole documents, articles and families from document lines. Values are
 * placed by position, so the concept and column functions must keep the order in which the
 * calculations write.
 */
#include "masterfiles/cifrasmaestras.h"

#include "documents/ventafactura.h"
#include "masterfiles/cifrascomunes.h"
#include "masterfiles/cifrasterceros.h"
#include "masterfiles/terceros.h"

#include "core/empresa.h"
#include "core/formato.h"
#include "documents/camposcalculados.h"
#include "documents/documentos.h"
#include "documents/textosimporte.h"
#include "documents/valores.h"
#include "platform/db/database.h"
#include "platform/error.h"
#include "platform/vbruntime.h"

#include <QHash>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>

namespace vq::maestros {

namespace {

    // The sales and purchase texts serve both as labels and as parts of table names: the queries
    // put them after "Cabecera " and "Lineas ". Changing a word here therefore changes which table
    // is read, not just what the user sees.
    const QString kCfTickets = QStringLiteral("Tickets de Venta");
    const QString kCfPagos = QStringLiteral("Pagos a Camareros");
    const QString kCfFacturasVenta = QStringLiteral("Facturas de Venta");
    const QString kCfAlbaranesVenta = QStringLiteral("Albaranes de Venta");
    const QString kCfFacturasCompra = QStringLiteral("Facturas de Compra");
    const QString kCfAlbaranesCompra = QStringLiteral("Albaranes de Compra");
    const QString kCfNotasVenta = QStringLiteral("Notas de Venta");
    const QString kCfNotasCompra = QStringLiteral("Notas de Compra");


    QString cf_cantidad(double v) { return formatea_valor(QVariant(v), tipo_valor::Cantidades); }
    // A sum of quantities read back as the list shows it: rounded to the
    // company's quantity decimals.
    double cf_redondea_cantidad(double v) { return texto_a_double(cf_cantidad(v)); }
    // A count as the monthly list writes it: grouped, no decimals; a
    // fractional average in the general number form.
    QString cf_cuenta(double n) { return formatea_valor(QVariant(n)); }


    // ---- tickets and payments of a room or a waiter -----------------------

    struct CfDocumento {
        int32_t numero = 0;
        // The date of a ticket, but the due date of a payment. It is invalid when the record has
        // none, and the monthly table leaves such documents out.
        QDate fecha;
        Currency importe;
    };

    // Builds the FROM, the condition and the bound values; cf_tickets adds the column. The alias M
    // for the ticket header is a contract between the two.
    documentos::FiltroDocumentos cf_filtro_tickets(FichaCifras ficha, int32_t codigo, const RangoCifras& rango)
    {
        documentos::FiltroDocumentos f;
        if (ficha == FichaCifras::Salon) {
            // A ticket knows its table, not its room, so the room is reached through the table.
            f.desde = QStringLiteral("FROM ([Cabecera Tickets de Venta] AS M LEFT JOIN [Mesas] AS E ON M.[Mesa] = E.[Codigo]) "
                                     "LEFT JOIN [Salones] AS S ON E.[Salon] = S.[Codigo] ");
            f.donde = QStringLiteral("S.[Codigo]=?");
        } else {
            f.desde = QStringLiteral("FROM [Cabecera Tickets de Venta] AS M ");
            f.donde = QStringLiteral("M.[Camarero]=?");
        }
        f.valores = db::Params { codigo };
        if (rango.activo) {
            f.donde += QStringLiteral(" AND M.[Fecha] BETWEEN ? AND ?");
            // The values are bound by position: the code first, then the two dates, in the order
            // of the question marks in donde.
            f.valores.positional << QVariant(rango.desde) << QVariant(rango.hasta);
        }
        return f;
    }

    // The tickets of the room or waiter in one company file, each with its
    // "Total" as the totals engine gives it, newest number first.
    std::vector<CfDocumento> cf_tickets(db::Database& base, FichaCifras ficha, int32_t codigo, const RangoCifras& rango)
    {
        documentos::FiltroDocumentos f = cf_filtro_tickets(ficha, codigo, rango);
        // The date as a number (yyyymmdd): no date value to build per ticket.
        f.columna = QStringLiteral("Year(M.[Fecha])*10000+Month(M.[Fecha])*100+Day(M.[Fecha])");
        std::vector<CfDocumento> r;
        for (const documentos::TotalesDocumento& t : documentos::calcula_documentos(kCfTickets, f, base)) {
            QDate fecha;
            if (!t.extra.isNull()) {
                // Taken apart by division: 20310507 gives year 2031, then 203105 % 100 = 5 for the
                // month and 7 for the day. A ticket without a date gives null and keeps an invalid
                // QDate.
                const qlonglong n = t.extra.toLongLong();
                fecha = QDate(int(n / 10000), int(n / 100 % 100), int(n % 100));
            }
            r.push_back({ t.numero, fecha, documentos::importe_total(t) });
        }
        std::sort(r.begin(), r.end(), [](const CfDocumento& a, const CfDocumento& b) { return a.numero > b.numero; });
        return r;
    }

    // The payments to the waiter in one company file (only the paid ones,
    // or every state), by due date, newest number first; each amount in the
    // main currency.
    std::vector<CfDocumento> cf_pagos(db::Database& base, int32_t camarero, const RangoCifras& rango, bool solo_pagados)
    {
        QString sql = QStringLiteral("SELECT M.[Numero Pago], M.[Vencimiento], M.[Importe], M.[Moneda] FROM [Pagos a Camareros] AS M "
                                     "WHERE M.[Camarero]=?");
        db::Params valores { camarero };
        // Only the document list asks for every state; the statistics and the months count
        // payments marked "Pagado".
        if (solo_pagados) {
            sql += QStringLiteral(" AND M.[Estado]=?");
            valores.positional << QStringLiteral("Pagado");
        }
        if (rango.activo) {
            sql += QStringLiteral(" AND M.[Vencimiento] BETWEEN ? AND ?");
            valores.positional << QVariant(rango.desde) << QVariant(rango.hasta);
        }
        sql += QStringLiteral(" ORDER BY M.[Numero Pago] DESC");
        std::optional<documentos::ReglasRedondeo> reglas; // read once, when a row needs them
        std::vector<CfDocumento> r;
        for (auto rs = base.openCursor(sql, valores); !rs->eof(); rs->moveNext()) {
            if (!reglas)
                reglas = documentos::reglas_empresa();
            CfDocumento d;
            d.numero = int32_t(rs->number(0));
            d.fecha = rs->value(1).toDateTime().date();
            d.importe = documentos::importe_movimiento(rs->value(2), rs->value(3), *reglas);
            r.push_back(d);
        }
        return r;
    }

    // ---- lines of an article or a family -------------------------------------

    struct CfTipoLineas {
        QString tipo;
        bool ticket = false; // prices carry the tax
        // Index into the four sums of the statistics and, in the same order, into the series of
        // the monthly table.
        int grupo = 0; // 0 sales, 1 purchases, 2 sales notes, 3 purchase notes
    };

    // The order matters: when two kinds in a file share the latest date, the one earlier in this
    // list supplies the last price. Groups 2 and 3 appear only in mode B, the same condition that
    // gives the monthly table its third and fourth series.
    std::vector<CfTipoLineas> cf_tipos_lineas(bool modo_b)
    {
        std::vector<CfTipoLineas> t { { kCfFacturasVenta, false, 0 }, { kCfAlbaranesVenta, false, 0 },
            { kCfTickets, true, 0 }, { kCfFacturasCompra, false, 1 }, { kCfAlbaranesCompra, false, 1 } };
        if (modo_b) {
            t.push_back({ kCfNotasVenta, false, 2 });
            t.push_back({ kCfNotasCompra, false, 3 });
        }
        return t;
    }

    // The lines of one kind joined to their header (C), their article (A)
    // and, for a family, the article's family (F); the condition on the
    // record and the bound key.
    struct CfLineas {
        QString desde;
        QString donde;
        QVariant clave;
    };

    // The kind goes into the SQL as part of the table names, while the key is bound as a value: a
    // number for a family, the text reference for an article.
    CfLineas cf_lineas(FichaCifras ficha, const QString& tipo, const QString& codigo)
    {
        CfLineas l;
        // Left joins keep a line whose header is missing; it comes out with neither date nor
        // currency and drops out as soon as a date range is asked for, because null is never
        // BETWEEN two dates.
        QString j = QStringLiteral("([Lineas ") + tipo + QStringLiteral("] AS M LEFT JOIN [Cabecera ") + tipo
            + QStringLiteral("] AS C ON M.[Numero] = C.[Numero]) LEFT JOIN [Articulos] AS A ON M.[Articulo] = A.[Referencia]");
        if (ficha == FichaCifras::Familia) {
            j = u'(' + j + QStringLiteral(") LEFT JOIN [Familias] AS F ON A.[Familia] = F.[Codigo]");
            l.donde = QStringLiteral("F.[Codigo]=?");
            l.clave = codigo_cifras(codigo);
        } else {
            l.donde = QStringLiteral("A.[Referencia]=?");
            l.clave = codigo;
        }
        l.desde = QStringLiteral("FROM ") + j + u' ';
        return l;
    }

    // Ticket prices include the tax, so it is divided out to match the other kinds: 2 units at
    // 12.10 with 10 percent discount and 21 percent tax give 21.78 / 1.21 = 18. For the other
    // kinds the same figures give 21.78.
    QString cf_importe_linea(bool ticket)
    {
        return ticket ? QStringLiteral("SUM(M.[Cantidad]*M.[Precio]*(1-(M.[Descuento]/100))/(1+(M.[IVA]/100)))")
                      : QStringLiteral("SUM(M.[Cantidad]*M.[Precio]*(1-(M.[Descuento]/100)))");
    }

    // The record's lines of one kind in one file, summed per header date
    // (and per unit price, when asked): one pass over the lines, from which
    // the sums, the last document and the months all come.
    struct CfGrupo {
        QDate fecha; // invalid: lines whose header is missing
        double precio = 0;
        double cantidad = 0;
        double importe = 0;
    };

    std::vector<CfGrupo> cf_grupos(
        db::Database& base, FichaCifras ficha, const CfTipoLineas& t, const QString& codigo, const RangoCifras& rango, bool con_precio)
    {
        const CfLineas l = cf_lineas(ficha, t.tipo, codigo);
        QString donde = l.donde;
        // Ticket lines are added to invoice lines here.
        if (t.tipo == kCfTickets)
            donde += documentos::y_ticket_sin_venta_en_factura(base, QStringLiteral("C"), QStringLiteral("M"));
        db::Params valores { l.clave };
        if (rango.activo) {
            donde += QStringLiteral(" AND C.[Fecha] BETWEEN ? AND ?");
            valores.positional << QVariant(rango.desde) << QVariant(rango.hasta);
        }
        // A constant 0 takes the place of the price when it is not wanted, so the column numbers
        // read below stay the same and lines group by date and currency alone.
        const QString precio = con_precio ? QStringLiteral("M.[Precio]") : QStringLiteral("0");
        // Grouped by the headers' currency too: prices and amounts are kept
        // in it and the figures are in the main one.
        auto rs = base.openCursor(QStringLiteral("SELECT C.[Fecha], ") + precio + QStringLiteral(", SUM(M.[Cantidad]), ")
                + cf_importe_linea(t.ticket) + QStringLiteral(", C.[Moneda] ") + l.desde + QStringLiteral("WHERE ") + donde
                + QStringLiteral(" GROUP BY C.[Fecha], C.[Moneda]") + (con_precio ? QStringLiteral(", M.[Precio]") : QString()),
            valores);
        std::vector<CfGrupo> r;
        for (; !rs->eof(); rs->moveNext()) {
            const QVariant moneda = rs->value(4);
            // Lines without a header keep their amounts as they are.
            auto principal = [&moneda](double v) {
                if (moneda.isNull() || !moneda.isValid())
                    return v;
                return documentos::importe_en_moneda_principal(Currency::fromDouble(v), documentos::entero_de(moneda))
                    .toDouble();
            };
            CfGrupo g;
            if (!rs->value(0).isNull())
                g.fecha = rs->value(0).toDateTime().date();
            g.precio = rs->value(1).isNull() ? 0.0 : principal(rs->number(1));
            // Quantities are not money and skip the conversion; a sum of nothing but nulls comes
            // back null and counts as 0.
            g.cantidad = rs->value(2).isNull() ? 0.0 : rs->number(2);
            g.importe = rs->value(3).isNull() ? 0.0 : principal(rs->number(3));
            r.push_back(g);
        }
        return r;
    }

    struct CfSuma {
        double cantidad = 0; // rounded to the quantity decimals
        Currency importe;
    };

    struct CfUltima {
        QDate fecha;
        double precio = 0;
    };

    // The last-document rule: a strictly later date replaces the one kept,
    // so on equal dates the kind (and file) found first wins.
    void cf_aplica_ultima(std::optional<CfUltima>& actual, const std::optional<CfUltima>& hallada)
    {
        // A group without a valid date never replaces anything, so whatever is kept has a date to
        // show. With invoices and tickets last dated the same day, the invoice stays, as it is
        // read first.
        if (hallada && hallada->fecha.isValid() && (!actual || hallada->fecha > actual->fecha))
            actual = hallada;
    }


    // Gathers the figures per group over the files, then writes them in the order of
    // conceptos_estadisticas. For an article that is 11 values, or 15 in mode B; for a family 7,
    // or 11.
    QVector<FilaCifra> cf_estadisticas_lineas(const PeticionCifras& p, const RangoCifras& rango)
    {
        const bool articulo = p.ficha == FichaCifras::Articulo;
        std::array<CfSuma, 4> grupos {};
        std::optional<CfUltima> venta, compra;
        recorre_empresas(p.otras_empresas, [&](db::Database& base, const QString&) {
            for (const CfTipoLineas& t : cf_tipos_lineas(p.modo_b)) {
                double cantidad = 0, importe = 0;
                std::optional<CfUltima> ultima;
                // Only an article shows a last price, so only then are the lines split by price as
                // well.
                for (const CfGrupo& g : cf_grupos(base, p.ficha, t, p.codigo, rango, articulo)) {
                    cantidad += g.cantidad;
                    importe += g.importe;
                    // Several prices on the latest date: the first one read.
                    cf_aplica_ultima(ultima, CfUltima { g.fecha, g.precio });
                }
                CfSuma& s = grupos[size_t(t.grupo)];
                // Rounded once per kind and file, before adding. With two quantity decimals, 1.004
                // in each of two kinds gives 1.00 + 1.00 = 2.00, not the 2.01 of the exact sum.
                s.cantidad += cf_redondea_cantidad(cantidad);
                s.importe += Currency::fromDouble(importe);
                // Notes, groups 2 and 3, count in the sums but do not set the last sale or
                // purchase.
                if (t.grupo <= 1)
                    cf_aplica_ultima(t.grupo == 0 ? venta : compra, ultima);
            }
        });
        QVector<FilaCifra> filas = conceptos_estadisticas(p.ficha, p.modo_b);
        int f = 0;
        // Writes the next concept's value; the calls below must match the concept list one for
        // one, because nothing checks the position f.
        const auto pon = [&](const QString& v) { filas[f++].valor = v; };
        // What came in less what went out: sales 500 and sales notes 50 against purchases 300 and
        // purchase notes 20 leave 230. Outside mode B the notes are zero.
        Currency saldo = grupos[0].importe + grupos[2].importe - grupos[1].importe - grupos[3].importe;
        QString compuestos_stock, compuestos_importe;
        if (articulo) {
            // What the article sold inside compound articles: the open
            // company file, all time.
            const QString t = QStringLiteral("Articulos");
            compuestos_stock = documentos::dime_campo_calculado(t, p.codigo, QStringLiteral("Stock Vendido en Compuestos"));
            compuestos_importe = documentos::dime_campo_calculado(t, p.codigo, QStringLiteral("Importe Ventas en Compuestos"));
            // The calculated field comes as text, is shown as it is and is parsed back only to
            // enter the balance.
            saldo += Currency::fromDouble(texto_a_double(compuestos_importe));
        }
        pon(importe_cifras(saldo));
        pon(cf_cantidad(grupos[0].cantidad));
        pon(importe_cifras(grupos[0].importe));
        if (articulo) {
            pon(compuestos_stock);
            pon(compuestos_importe);
        }
        pon(cf_cantidad(grupos[1].cantidad));
        pon(importe_cifras(grupos[1].importe));
        if (p.modo_b)
            for (size_t g : { size_t(2), size_t(3) }) {
                pon(cf_cantidad(grupos[g].cantidad));
                pon(importe_cifras(grupos[g].importe));
            }
        for (const auto* u : { &venta, &compra }) {
            // No dated line in the group leaves the value empty rather than showing a zero date.
            pon(*u ? formatea_valor(QVariant(u->value().fecha)) : QString());
            if (articulo)
                pon(*u ? importe_cifras(Currency::fromDouble(u->value().precio)) : QString());
        }
        return filas;
    }

    // ---- months ----------------------------------------------------------

    int cf_indice_mes(const QDate& inicio, const QDate& fecha)
    {
        // Whole months between the two, the days ignored: from November to the February after it
        // is 12 + 2 - 11 = 3. Negative when fecha lies in an earlier month.
        return (fecha.year() - inicio.year()) * 12 + fecha.month() - inicio.month();
    }

    QString cf_mes(const QDate& d) { return vb::format(QVariant(d), QStringLiteral("mmmm yyyy")); }

} // namespace

bool fechas_validas(bool con_fechas, const QString& desde, const QString& hasta)
{
    // With the filter off the texts are not looked at, so blank or unreadable boxes pass.
    if (!con_fechas)
        return true;
    for (const QString& t : { desde, hasta }) {
        if (t.trimmed().isEmpty())
            return false;
        try {
            // Parsing may throw or return an invalid date; both count as not valid. Each date is
            // judged alone, their order is not compared here.
            if (!texto_a_fecha(t).isValid())
                return false;
        } catch (const VqError&) {
            return false;
        }
    }
    return true;
}

// The rows double as the layout of the results: the calculations fill valor by position. Adding or
// moving a concept means changing the matching writer too, cf_estadisticas_lineas for articles and
// families, calcula_estadisticas_cifras for rooms and waiters.
QVector<FilaCifra> conceptos_estadisticas(FichaCifras ficha, bool modo_b)
{
    switch (ficha) {
    case FichaCifras::Cliente:
    case FichaCifras::Proveedor:
        return conceptos_estadisticas_terceros(ficha, modo_b);
    case FichaCifras::Salon:
        return filas_cifras({ QStringLiteral("Nº Total Tickets"), QStringLiteral("Importe Total Tickets") });
    case FichaCifras::Camarero:
        return filas_cifras({ QStringLiteral("Nº Total Tickets"), QStringLiteral("Importe Total Tickets"),
            QStringLiteral("Nº Total Pagos"), QStringLiteral("Importe Total Pagos") });
    case FichaCifras::Articulo: {
        QStringList c { QStringLiteral("Beneficio Actual"), QStringLiteral("Stock Vendido"),
            QStringLiteral("Importe Total Ventas"), QStringLiteral("Stock Vendido en Compuestos"),
            QStringLiteral("Importe Ventas en Compuestos"), QStringLiteral("Stock Comprado"),
            QStringLiteral("Importe Total Compras") };
        if (modo_b)
            c << QStringLiteral("Stock Notas Venta") << QStringLiteral("Importe Notas Venta")
              << QStringLiteral("Stock Notas Compra") << QStringLiteral("Importe Notas Compra");
        c << QStringLiteral("Fecha Ultima Venta") << QStringLiteral("Ultimo Precio Venta")
          << QStringLiteral("Fecha Ultima Compra") << QStringLiteral("Ultimo Precio Compra");
        return filas_cifras(c);
    }
    case FichaCifras::Familia: {
        QStringList c { QStringLiteral("Saldo Actual"), QStringLiteral("Stock Vendido"), QStringLiteral("Importe Vendido"),
            QStringLiteral("Stock Comprado"), QStringLiteral("Importe Comprado") };
        if (modo_b)
            c << QStringLiteral("Stock Notas Venta") << QStringLiteral("Importe Notas Venta")
              << QStringLiteral("Stock Notas Compra") << QStringLiteral("Importe Notas Compra");
        c << QStringLiteral("Fecha Ultima Venta") << QStringLiteral("Fecha Ultima Compra");
        return filas_cifras(c);
    }
    }
    return {};
}

QVector<FilaCifra> calcula_estadisticas_cifras(const PeticionCifras& p)
{
    if (es_ficha_tercero(p.ficha))
        return calcula_estadisticas_terceros(p);
    const RangoCifras rango = rango_cifras(p.con_fechas, p.desde, p.hasta);
    if (p.ficha == FichaCifras::Articulo || p.ficha == FichaCifras::Familia)
        return cf_estadisticas_lineas(p, rango);
    // From here on only a room or a waiter is left, since the other kinds have returned.
    const int32_t codigo = codigo_cifras(p.codigo);
    int64_t tickets = 0, pagos = 0;
    Currency importe_tickets, importe_pagos;
    recorre_empresas(p.otras_empresas, [&](db::Database& base, const QString&) {
        for (const CfDocumento& d : cf_tickets(base, p.ficha, codigo, rango)) {
            ++tickets;
            importe_tickets += d.importe;
        }
        if (p.ficha == FichaCifras::Camarero)
            for (const CfDocumento& d : cf_pagos(base, codigo, rango, true)) {
                ++pagos;
                importe_pagos += d.importe;
            }
    });
    QVector<FilaCifra> filas = conceptos_estadisticas(p.ficha, p.modo_b);
    if (p.ficha == FichaCifras::Salon) {
        // A count with thousands grouping.
        filas[0].valor = formatea_valor(QVariant(double(tickets)));
        filas[1].valor = importe_cifras(importe_tickets);
        return filas;
    }
    // Plain digits.
    filas[0].valor = formatea_valor(QVariant(qint64(tickets)));
    filas[1].valor = importe_cifras(importe_tickets);
    // Rows 2 and 3 exist only for a waiter; the room has returned above with its two.
    filas[2].valor = formatea_valor(QVariant(qint64(pagos)));
    filas[3].valor = importe_cifras(importe_pagos);
    return filas;
}

// Each series takes two columns, a count or quantity and an amount, after the month. celdas in
// calcula_acumulados_cifras relies on this: two series make 5 columns, four make 9.
AcumuladosCifras columnas_acumulados(FichaCifras ficha, bool modo_b)
{
    if (es_ficha_tercero(ficha))
        return columnas_acumulados_terceros(ficha, modo_b);
    AcumuladosCifras a;
    a.columnas << QStringLiteral("Mes y Año");
    if (ficha == FichaCifras::Salon || ficha == FichaCifras::Camarero) {
        a.columnas << QStringLiteral("Nº Tickets") << QStringLiteral("Importe Tickets");
        a.series << kCfTickets;
        if (ficha == FichaCifras::Camarero) {
            a.columnas << QStringLiteral("Nº Pagos") << QStringLiteral("Importe Pagos");
            a.series << kCfPagos;
        }
        return a;
    }
    a.columnas << QStringLiteral("Stock Ventas") << QStringLiteral("Importe Ventas") << QStringLiteral("Stock Compras")
               << QStringLiteral("Importe Compras");
    a.series << QStringLiteral("Importe Ventas") << QStringLiteral("Importe Compras");
    if (modo_b) {
        a.columnas << QStringLiteral("Stock N. Venta") << QStringLiteral("Importe Notas Venta")
                   << QStringLiteral("Stock N. Compra") << QStringLiteral("Importe Notas Compra");
        a.series << QStringLiteral("Importe Notas Venta") << QStringLiteral("Importe Notas Compra");
    }
    return a;
}

AcumuladosCifras calcula_acumulados_cifras(const PeticionCifras& p, const QDate& hoy)
{
    if (es_ficha_tercero(p.ficha))
        return calcula_acumulados_terceros(p, hoy);
    // The date filter of the request is not used from here on; the table runs from the month of
    // the first document that sets the start to the month of hoy.
    AcumuladosCifras a = columnas_acumulados(p.ficha, p.modo_b);
    const int nseries = int(a.series.size());
    const bool lineas = p.ficha == FichaCifras::Articulo || p.ficha == FichaCifras::Familia;
    const QDate fin(hoy.year(), hoy.month(), 1);

    // Per series: the count (quantity) and the amount of each month, keyed by
    // the month's first day; each file's documents read once.
    struct Mes {
        std::vector<double> cuentas;
        std::vector<Currency> importes;
    };
    std::map<QDate, Mes> meses;
    // Finds or creates the month; empty vectors mark a new one, which is then sized to one place
    // per series. The reference stays valid while other months are added, as std::map does not
    // move its elements.
    const auto mes_de = [&](const QDate& d) -> Mes& {
        Mes& m = meses[QDate(d.year(), d.month(), 1)];
        if (m.cuentas.empty()) {
            m.cuentas.assign(size_t(nseries), 0.0);
            m.importes.assign(size_t(nseries), Currency());
        }
        return m;
    };
    QDate primera;
    if (lineas) {
        // Each kind's lines summed per date, once per file; the first month
        // from the kinds that set it, the months from every kind.
        std::vector<std::pair<const CfTipoLineas*, std::vector<CfGrupo>>> leidos;
        // leidos points into this vector, so it must stay unchanged until the loop over leidos is
        // done.
        const std::vector<CfTipoLineas> tipos = cf_tipos_lineas(p.modo_b);
        recorre_empresas(p.otras_empresas, [&](db::Database& base, const QString&) {
            for (const CfTipoLineas& t : tipos) {
                std::vector<CfGrupo> grupos = cf_grupos(base, p.ficha, t, p.codigo, {}, false);
                // Sales invoices and sales notes set the first month, and tickets too for an
                // article. Purchases and delivery notes do not: with a first sale in March, lines
                // of a purchase in the January before are skipped below.
                const bool marca_inicio = t.tipo == kCfFacturasVenta || t.tipo == kCfNotasVenta
                    || (t.tipo == kCfTickets && p.ficha == FichaCifras::Articulo);
                if (marca_inicio)
                    for (const CfGrupo& g : grupos)
                        if (g.fecha.isValid() && (!primera.isValid() || g.fecha < primera))
                            primera = g.fecha;
                leidos.emplace_back(&t, std::move(grupos));
            }
        });
        // The same start is worked out again for the rows below; the two must agree, or months
        // would be summed that no row shows.
        const QDate inicio = primera.isValid() && primera < fin ? QDate(primera.year(), primera.month(), 1) : fin;
        const QDate ultimo(hoy.year(), hoy.month(), hoy.daysInMonth());
        for (const auto& [t, grupos] : leidos) {
            // This kind's sums of each month in one file, each rounded to
            // the quantity decimals as one month's sum.
            std::map<QDate, std::pair<double, double>> suyas;
            for (const CfGrupo& g : grupos) {
                // Lines dated later in the current month still count; those of later months do
                // not, as the table ends with the current one.
                if (!g.fecha.isValid() || g.fecha < inicio || g.fecha > ultimo)
                    continue;
                auto& s = suyas[QDate(g.fecha.year(), g.fecha.month(), 1)];
                s.first += g.cantidad;
                s.second += g.importe;
            }
            for (const auto& [d, s] : suyas) {
                Mes& m = mes_de(d);
                m.cuentas[size_t(t->grupo)] += cf_redondea_cantidad(s.first);
                m.importes[size_t(t->grupo)] += Currency::fromDouble(s.second);
            }
        }
    } else {
        const int32_t codigo = codigo_cifras(p.codigo);
        std::vector<CfDocumento> tickets, pagos;
        recorre_empresas(p.otras_empresas, [&](db::Database& base, const QString&) {
            for (const CfDocumento& d : cf_tickets(base, p.ficha, codigo, {})) {
                tickets.push_back(d);
                // Only tickets move the start. Payments get their month entry but do not lengthen
                // the table.
                if (d.fecha.isValid() && (!primera.isValid() || d.fecha < primera))
                    primera = d.fecha;
            }
            if (p.ficha == FichaCifras::Camarero) {
                std::vector<CfDocumento> v = cf_pagos(base, codigo, {}, true);
                pagos.insert(pagos.end(), v.begin(), v.end());
            }
        });
        // Series 0 is tickets and 1 payments. A room has one series, but its pagos is empty, so
        // index 1 is never touched.
        for (size_t s = 0; s < 2; ++s)
            for (const CfDocumento& d : s == 0 ? tickets : pagos) {
                if (!d.fecha.isValid())
                    continue;
                Mes& m = mes_de(d.fecha);
                m.cuentas[s] += 1;
                m.importes[s] += d.importe;
            }
    }

    // When no dated document sets the start, or the first one falls in the current month or later,
    // the table has just the current month.
    const QDate inicio = primera.isValid() && primera < fin ? QDate(primera.year(), primera.month(), 1) : fin;
    // Both ends count: from November to February is 3 + 1 = 4 rows. As inicio is never after fin,
    // n is at least 1 and can divide the averages.
    const int n = cf_indice_mes(inicio, fin) + 1;
    std::vector<double> cuentas(static_cast<size_t>(nseries), 0.0);
    std::vector<Currency> importes(static_cast<size_t>(nseries));
    // Adds the text row and its exact amounts together, so a.filas and a.importes keep the same
    // index.
    const auto celdas = [&](const QString& rotulo, const std::vector<double>& c, const std::vector<Currency>& i) {
        QStringList fila { rotulo };
        for (int s = 0; s < nseries; ++s)
            fila << (lineas ? cf_cantidad(c[size_t(s)]) : cf_cuenta(c[size_t(s)])) << importe_cifras(i[size_t(s)]);
        a.filas.push_back(fila);
        a.importes.push_back(QVector<Currency>(i.begin(), i.end()));
    };
    for (int k = 0; k < n; ++k) {
        const QDate mes = inicio.addMonths(k);
        std::vector<double> c(static_cast<size_t>(nseries), 0.0);
        std::vector<Currency> i(static_cast<size_t>(nseries));
        // Looked up with find, not the [] operator, so a month without documents makes no entry
        // and shows zeros.
        if (auto it = meses.find(mes); it != meses.end()) {
            c = it->second.cuentas;
            i = it->second.importes;
        }
        for (int s = 0; s < nseries; ++s) {
            // Totals come from the months shown, so anything outside the rows is left out of them
            // and of the average.
            cuentas[size_t(s)] += c[size_t(s)];
            importes[size_t(s)] += i[size_t(s)];
        }
        celdas(cf_mes(mes), c, i);
    }
    celdas(QStringLiteral("Suma"), cuentas, importes);
    std::vector<double> cm(static_cast<size_t>(nseries));
    std::vector<Currency> im(static_cast<size_t>(nseries));
    for (int s = 0; s < nseries; ++s) {
        // Months without documents count in the divisor: 900 over 3 months, one of them empty,
        // averages 300.
        cm[size_t(s)] = cuentas[size_t(s)] / n;
        im[size_t(s)] = Currency::fromDouble(importes[size_t(s)].toDouble() / n);
    }
    celdas(QStringLiteral("Media Mensual"), cm, im);
    return a;
}

QStringList tipos_documentos_cifras(FichaCifras ficha, bool modo_b)
{
    if (es_ficha_tercero(ficha))
        return LogicaTerceros::tipos_documentos(ficha == FichaCifras::Cliente, modo_b);
    if (ficha == FichaCifras::Camarero)
        return { QStringLiteral("[Todos]"), kCfTickets, kCfPagos };
    // The order gives the positions that the kind box reports, and each text after the first
    // completes the names of a header and a lines table.
    QStringList t { QStringLiteral("[Todos]"), kCfTickets, QStringLiteral("Presupuestos de Venta"),
        QStringLiteral("Facturas ProForma"), QStringLiteral("Pedidos de Clientes"), kCfAlbaranesVenta, kCfFacturasVenta,
        QStringLiteral("Pedidos a Proveedores"), kCfAlbaranesCompra, kCfFacturasCompra };
    if (modo_b)
        t << kCfNotasVenta << kCfNotasCompra;
    return t;
}

// Decides for an article's document which party is read, supplier or customer, and whether its
// quantity adds or subtracts. A purchase kind not listed here would be treated as a sale.
bool es_tipo_compra(const QString& tipo)
{
    return tipo == u"Pedidos a Proveedores" || tipo == kCfAlbaranesCompra || tipo == kCfFacturasCompra
        || tipo == kCfNotasCompra;
}

DocumentosCifras carga_documentos_cifras(const PeticionCifras& p, const QStringList& tipos, bool todos)
{
    if (es_ficha_tercero(p.ficha))
        return carga_documentos_terceros(p, tipos, todos);
    const RangoCifras rango = rango_cifras(p.con_fechas, p.desde, p.hasta);
    DocumentosCifras r;
    r.con_empresa = p.otras_empresas;
    const bool camarero = p.ficha == FichaCifras::Camarero;
    const int32_t codigo = camarero ? codigo_cifras(p.codigo) : 0;
    recorre_empresas(p.otras_empresas, [&](db::Database& base, const QString& fichero) {
        const QString empresa = p.otras_empresas ? datos_empresa_abierta(base, fichero) : QString();
        // The parties of this file, each read once.
        QHash<QString, QString> partes;
        for (const QString& tipo : tipos) {
            if (camarero) {
                const bool ticket = tipo == kCfTickets;
                for (const CfDocumento& d : ticket ? cf_tickets(base, p.ficha, codigo, rango) : cf_pagos(base, codigo, rango, false)) {
                    FilaDocumentoCifras f;
                    f.documento = tipo;
                    f.numero = QString::number(d.numero);
                    f.fecha = formatea_valor(QVariant(d.fecha));
                    f.importe = importe_cifras(d.importe);
                    f.valor = d.importe.toDouble();
                    f.signo = ticket ? 1 : -1;
                    f.empresa = empresa;
                    f.fichero = fichero;
                    r.filas.push_back(f);
                    r.suma += todos ? f.signo * f.valor : f.valor;
                }
                continue;
            }
            const bool compra = es_tipo_compra(tipo);
            const bool ticket = tipo == kCfTickets;
            const QString campo_parte = compra ? QStringLiteral("Proveedor") : QStringLiteral("Cliente");
            const QString tabla_parte = compra ? QStringLiteral("Proveedores") : QStringLiteral("Clientes");
            QString sql = QStringLiteral("SELECT M.[Numero], M.[Cantidad], M.[Precio], M.[IVA], C.[Fecha], C.[") + campo_parte
                + QStringLiteral("] FROM [Lineas ") + tipo + QStringLiteral("] AS M LEFT JOIN [Cabecera ") + tipo
                + QStringLiteral("] AS C ON M.[Numero] = C.[Numero] WHERE M.[Articulo]=?");
            if (ticket)
                sql += documentos::y_ticket_sin_venta_en_factura(base, QStringLiteral("C"), QStringLiteral("M"));
            db::Params valores { p.codigo };
            if (rango.activo) {
                sql += QStringLiteral(" AND C.[Fecha] BETWEEN ? AND ?");
                valores.positional << QVariant(rango.desde) << QVariant(rango.hasta);
            }
            sql += QStringLiteral(" ORDER BY M.[Numero] DESC");
            for (auto rs = base.openCursor(sql, valores); !rs->eof(); rs->moveNext()) {
                FilaDocumentoCifras f;
                f.documento = tipo;
                f.numero = formatea_valor(QVariant(qint64(rs->number(0))));
                f.fecha = formatea_valor(rs->value(4));
                const QVariant parte = rs->value(5);
                if (!parte.isNull()) {
                    const QString clave = formatea_valor(parte);
                    // The table name is part of the key, so customer 5 and supplier 5 do not share
                    // a name.
                    auto it = partes.constFind(tabla_parte + clave);
                    if (it == partes.constEnd()) {
                        auto rp = base.openCursor(QStringLiteral("SELECT [Razon Social] FROM [") + tabla_parte
                                + QStringLiteral("] WHERE [Codigo]=?"),
                            db::Params { parte });
                        // A code with no record gets a warning text in place of the name, and that
                        // is kept too, so the lookup runs once per file.
                        const QString nombre = rp->eof() ? QStringLiteral("¡¡ NO EXISTE !! ") : formatea_valor(rp->value(0));
                        it = partes.insert(tabla_parte + clave, clave + QStringLiteral(" - ") + nombre);
                    }
                    f.parte = *it;
                }
                const double cantidad = rs->value(1).isNull() ? 0.0 : rs->number(1);
                f.cantidad = cf_cantidad(cantidad);
                // Read back from the shown text, so the sum adds the rounded quantities that the
                // user sees.
                f.valor = texto_a_double(f.cantidad);
                double precio = rs->value(2).isNull() ? 0.0 : rs->number(2);
                // This column holds the unit price, not the line's total. A ticket's 12.10 at 21
                // percent tax comes to 10; a missing rate counts as 0.
                if (ticket)
                    precio /= 1 + (rs->value(3).isNull() ? 0.0 : rs->number(3)) / 100;
                f.importe = importe_cifras(Currency::fromDouble(precio));
                // For an article the figures are units of stock: 10 bought and 4 sold with all
                // kinds listed give 6.
                f.signo = compra ? 1 : -1;
                f.empresa = empresa;
                f.fichero = fichero;
                r.filas.push_back(f);
                r.suma += todos ? f.signo * f.valor : f.valor;
            }
        }
    });
    return r;
}

} // namespace vq::maestros
