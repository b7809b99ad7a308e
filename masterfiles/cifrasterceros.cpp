/*
 * Works out what a customer or supplier has bought, sold and paid: the statistics, the
 * month-by-month table and the document list. A fixed table of kinds says how each one is read and
 * how it weighs in the balance. One reader, ct_lee, turns a kind in one company file into plain
 * records of number, date and amounts, and the three calculations loop over files and kinds, call
 * it and add up the results. The row labels and column headings are built apart from the values
 * and matched to them by position alone, so the order of the kinds has to agree in all of them.
 */
#include "masterfiles/cifrasterceros.h"
#include "documents/bloquesticket.h"
#include "documents/cobradoticket.h"
#include "documents/ventafactura.h"
#include "masterfiles/cifrascomunes.h"

#include "core/empresa.h"
#include "core/formato.h"
#include "documents/documentos.h"
#include "documents/textosimporte.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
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

    // One kind of a party's documents: a header kind totalled by the engine,
    // or a treasury table read row by row.
    struct CtTipo {
        // Serves as the kind's name on screen, as the whole table name for treasury kinds and as
        // the ending of "Cabecera ..." for the rest, so it must match the database to the letter.
        QString tipo;
        // Chooses the reading path in ct_lee, and in the monthly table also whether the kind may
        // set the first month.
        bool movimiento = false;
        QString numero; // the number field of a treasury table
        // 1 adds to what is owed, -1 takes from it, and 0 keeps quotes, orders and delivery notes
        // listed without touching the balance.
        int signo = 0; // in the balance of every kind
    };

    // Looks a kind up by its exact text. It throws on an unknown one instead of returning null,
    // which is why callers dereference the result without a check.
    const CtTipo* ct_tipo(const QString& tipo)
    {
        // Built once, on the first call, and never changed afterwards. The pointers handed out
        // point into this vector, so it has to stay constant and static. Its texts are also what
        // ct_lee joins into the SQL as table names, while codes and dates are bound as parameters.
        static const std::vector<CtTipo> tipos {
            { QStringLiteral("Tickets de Venta"), false, {}, 1 },
            { QStringLiteral("Presupuestos de Venta"), false, {}, 0 },
            { QStringLiteral("Facturas ProForma"), false, {}, 0 },
            { QStringLiteral("Pedidos de Clientes"), false, {}, 0 },
            { QStringLiteral("Albaranes de Venta"), false, {}, 0 },
            { QStringLiteral("Facturas de Venta"), false, {}, 1 },
            { QStringLiteral("Recibos de Clientes"), true, QStringLiteral("Numero Recibo"), -1 },
            { QStringLiteral("Notas de Venta"), false, {}, 1 },
            { QStringLiteral("Cobros de Notas de Venta"), true, QStringLiteral("Numero Cobro"), -1 },
            { QStringLiteral("Pedidos a Proveedores"), false, {}, 0 },
            { QStringLiteral("Albaranes de Compra"), false, {}, 0 },
            { QStringLiteral("Facturas de Compra"), false, {}, 1 },
            { QStringLiteral("Pagos a Proveedores"), true, QStringLiteral("Numero Pago"), -1 },
            { QStringLiteral("Notas de Compra"), false, {}, 1 },
            { QStringLiteral("Pagos de Notas de Compra"), true, QStringLiteral("Numero Pago"), -1 },
        };
        for (const CtTipo& t : tipos)
            if (t.tipo == tipo)
                return &t;
        throw VqError(err::Generic, QStringLiteral("Tipo de documento desconocido: ") + tipo);
    }

    // Tickets need extra filters and a second read in ct_lee and an extra subtraction in the list,
    // so their name is compared in several places.
    const QString kCtTickets = QStringLiteral("Tickets de Venta");




    // The column that holds the party's code in the tables read here. Any value other than Cliente
    // gives the supplier's column, so callers must pass one of the two party kinds.
    QString ct_parte(FichaCifras f) { return f == FichaCifras::Cliente ? QStringLiteral("Cliente") : QStringLiteral("Proveedor"); }

    struct CtDocumento {
        int32_t numero = 0;
        // Stays invalid when the stored date is null. Such a document still counts in the
        // statistics and the list, but has no place in the monthly table. For treasury rows this
        // is the due date.
        QDate fecha;
        Currency importe; // main currency
        Currency entrega; // tickets: what was handed over, in the main currency
        // Remains zero for kinds other than tickets, which lets the callers add or subtract it
        // without looking at the kind.
        Currency cobrado; // tickets: what was collected of it (the change went back)
    };

    // The party's documents of one kind in one company file, newest number
    // first. Treasury rows only "Pagado" when asked; the date range on Fecha
    // for documents and on Vencimiento for treasury rows.
    std::vector<CtDocumento> ct_lee(db::Database& base, FichaCifras ficha, const CtTipo& t, int32_t codigo,
        const RangoCifras& rango, bool solo_pagados)
    {
        std::vector<CtDocumento> r;
        const QString parte = ct_parte(ficha);
        // Treasury kinds are complete in one table, so a single query yields them and the function
        // returns early, before the ticket handling.
        if (t.movimiento) {
            QString sql = QStringLiteral("SELECT M.[") + t.numero + QStringLiteral("], M.[Vencimiento], M.[Importe], M.[Moneda] FROM [")
                + t.tipo + QStringLiteral("] AS M WHERE M.[") + parte + QStringLiteral("]=?");
            // The placeholders are positional: code, then state, then the two dates. Values must
            // be appended in the same order as the conditions are added to the text.
            db::Params valores { codigo };
            // The statistics and the monthly table ask for paid rows only. The document list does
            // not, so rows in any state appear there and enter its total.
            if (solo_pagados) {
                sql += QStringLiteral(" AND M.[Estado]=?");
                valores.positional << QStringLiteral("Pagado");
            }
            if (rango.activo) {
                sql += QStringLiteral(" AND M.[Vencimiento] BETWEEN ? AND ?");
                valores.positional << QVariant(rango.desde) << QVariant(rango.hasta);
            }
            sql += QStringLiteral(" ORDER BY M.[") + t.numero + QStringLiteral("] DESC");
            std::optional<documentos::ReglasRedondeo> reglas;
            for (auto rs = base.openCursor(sql, valores); !rs->eof(); rs->moveNext()) {
                // The rounding rules are fetched at the first row and kept for the rest, so a
                // party without rows here costs no such read.
                if (!reglas)
                    reglas = documentos::reglas_empresa();
                CtDocumento d;
                d.numero = int32_t(rs->number(0));
                if (!rs->value(1).isNull())
                    d.fecha = rs->value(1).toDateTime().date();
                // The amount is stored with its own currency beside it. Both go through the
                // conversion so that rows in different currencies can be added together.
                d.importe = documentos::importe_movimiento(rs->value(2), rs->value(3), *reglas);
                r.push_back(d);
            }
            return r;
        }
        // Header kinds are described by a filter that the totals engine completes. Its FROM part,
        // condition and values are reused further down for the tickets' second query, so they must
        // hold the whole selection by then.
        documentos::FiltroDocumentos f;
        f.desde = QStringLiteral("FROM [Cabecera ") + t.tipo + QStringLiteral("] AS M ");
        f.donde = QStringLiteral("M.[") + parte + QStringLiteral("]=?");
        // The customer's tickets are added to its invoices: a ticket whose
        // sale is an invoice's is left out, one invoices by article hold in
        // part counts once, at what its other articles still charge.
        if (t.tipo == kCtTickets)
            f.donde += documentos::y_ticket_con_venta_propia(base, QStringLiteral("M"));
        // This assigns the values rather than appending to them, so whatever binds more has to
        // come later: first the call for open tables, then the date range, in step with the
        // placeholders in the condition.
        f.valores = db::Params { codigo };
        // An open table is not the customer's sale until it is charged.
        if (t.tipo == kCtTickets)
            documentos::sin_tickets_aplazados(f);
        if (rango.activo) {
            f.donde += QStringLiteral(" AND M.[Fecha] BETWEEN ? AND ?");
            f.valores.positional << QVariant(rango.desde) << QVariant(rango.hasta);
        }
        // The date as a number (yyyymmdd).
        f.columna = QStringLiteral("Year(M.[Fecha])*10000+Month(M.[Fecha])*100+Day(M.[Fecha])");
        // The engine brings the date back in its extra column. For example 20240315 splits into
        // 20240315 / 10000 = 2024, 202403 % 100 = 3 and 20240315 % 100 = 15. A null column leaves
        // the date invalid.
        for (const documentos::TotalesDocumento& tot : documentos::calcula_documentos(t.tipo, f, base)) {
            CtDocumento d;
            d.numero = tot.numero;
            if (!tot.extra.isNull()) {
                const qlonglong n = tot.extra.toLongLong();
                d.fecha = QDate(int(n / 10000), int(n / 100 % 100), int(n % 100));
            }
            d.importe = documentos::importe_total(tot);
            r.push_back(d);
        }
        if (t.tipo == kCtTickets && !r.empty()) {
            // What was handed over on each ticket and what its charge took
            // of it, as the customer's "Importe Cobrado Tickets" counts it:
            // one more read of the same headers.
            QString sql = QStringLiteral("SELECT M.[Numero], ") + documentos::columnas_cobro_ticket()
                + QStringLiteral(" ") + f.desde + QStringLiteral("WHERE ") + f.donde;
            // Keyed by ticket number because the two reads are joined in memory. Numbers are
            // unique enough for this only within one company file, which is all that one call
            // reads.
            QHash<int32_t, documentos::CobroGuardado> cobros;
            const documentos::ReglasRedondeo reglas = documentos::reglas_empresa();
            for (auto rs = base.openCursor(sql, f.valores); !rs->eof(); rs->moveNext())
                cobros.insert(int32_t(rs->number(0)), documentos::lee_cobro_guardado(*rs, 1, reglas));
            // A ticket invoices by article hold in part counts what its other
            // articles still charge, on credit: nothing of it was collected
            // yet (the invoices' receipts say what was of theirs).
            const std::map<int32_t, Currency> en_parte = documentos::tickets_en_parte(base, codigo);
            for (CtDocumento& d : r) {
                // The collected part is worked out from the ticket's full amount, so this has to
                // run before the block below replaces that amount. A ticket without an entry keeps
                // zero in both fields.
                if (const auto e = cobros.constFind(d.numero); e != cobros.cend()) {
                    d.entrega = e->pago.entrega;
                    d.cobrado = documentos::cobrado_ticket(*e, d.importe);
                }
                // A ticket of 80 that was collected in full, with 30 in this map, ends with an
                // amount of 30 and nothing collected, and so adds 30 to the balance. What was
                // handed over is left as read. Map entries for tickets outside the date range find
                // no match and have no effect.
                if (const auto it = en_parte.find(d.numero); it != en_parte.end()) {
                    d.importe = it->second;
                    d.cobrado = Currency();
                }
            }
        }
        // Applied whatever order the engine delivered. The list shows this order, and the
        // statistics walk it backwards to meet the lowest number first.
        std::sort(r.begin(), r.end(), [](const CtDocumento& a, const CtDocumento& b) { return a.numero > b.numero; });
        return r;
    }

    // The kinds whose counts and amounts the statistics and the months show,
    // in column order; with ModoB the notes and their collections.
    QStringList ct_series(FichaCifras ficha, bool modo_b)
    {
        // The position in this list is the index for counts, amounts, labels and columns. Invoices
        // must stay first, because the statistics take the first and last invoice from index 0.
        // Tickets stay last, because the collected amount is written right after them.
        QStringList s;
        if (ficha == FichaCifras::Cliente) {
            s << QStringLiteral("Facturas de Venta") << QStringLiteral("Recibos de Clientes");
            if (modo_b)
                s << QStringLiteral("Notas de Venta") << QStringLiteral("Cobros de Notas de Venta");
            s << kCtTickets;
        } else {
            s << QStringLiteral("Facturas de Compra") << QStringLiteral("Pagos a Proveedores");
            if (modo_b)
                s << QStringLiteral("Notas de Compra") << QStringLiteral("Pagos de Notas de Compra");
        }
        return s;
    }


    // Date and amount of a candidate for first or last invoice. It is held in an optional, so that
    // "no invoice yet" needs no special date.
    struct CtFactura {
        QDate fecha;
        Currency importe;
    };

} // namespace

// Tells whether a record kind belongs to the functions below, which treat whatever is not a
// customer as a supplier.
bool es_ficha_tercero(FichaCifras ficha) { return ficha == FichaCifras::Cliente || ficha == FichaCifras::Proveedor; }

// The labels come in the order in which calcula_estadisticas_terceros fills them: balance, a count
// and an amount per kind, the collected amount for customers, then last and first invoice. A label
// added or moved here needs the same change there, or the values land beside the wrong text.
QVector<FilaCifra> conceptos_estadisticas_terceros(FichaCifras ficha, bool modo_b)
{
    const bool clientes = ficha == FichaCifras::Cliente;
    QStringList c { QStringLiteral("Saldo Actual"), QStringLiteral("Nº Total Facturas"), QStringLiteral("Importe Total Facturas") };
    if (clientes) {
        c << QStringLiteral("Nº Total Recibos") << QStringLiteral("Importe Total Recibos");
        if (modo_b)
            c << QStringLiteral("Nº Total Notas") << QStringLiteral("Importe Total Notas")
              << QStringLiteral("Nº Total Cobros de Notas") << QStringLiteral("Importe Total Cobros de Notas");
        c << QStringLiteral("Nº Total Tickets") << QStringLiteral("Importe Total Tickets")
          << QStringLiteral("Importe Cobrado de Tickets");
    } else {
        c << QStringLiteral("Nº Total Pagos") << QStringLiteral("Importe Total Pagos");
        if (modo_b)
            c << QStringLiteral("Nº Total Notas") << QStringLiteral("Importe Total Notas")
              << QStringLiteral("Nº Total Pagos de Notas") << QStringLiteral("Importe Total Pagos de Notas");
    }
    c << QStringLiteral("Fecha Ultima Factura") << QStringLiteral("Importe Ultima Factura")
      << QStringLiteral("Fecha Primera Factura") << QStringLiteral("Importe Primera Factura");
    return filas_cifras(c);
}

// Gathers counts and amounts over the company files first and writes the rows at the end. With a
// date filter the balance covers only the documents inside the range, although its label does not
// change.
QVector<FilaCifra> calcula_estadisticas_terceros(const PeticionCifras& p)
{
    const RangoCifras rango = rango_cifras(p.con_fechas, p.desde, p.hasta);
    const int32_t codigo = codigo_cifras(p.codigo);
    const QStringList series = ct_series(p.ficha, p.modo_b);
    std::vector<int64_t> cuentas(size_t(series.size()), 0);
    std::vector<Currency> importes(size_t(series.size()));
    Currency cobrado;
    std::optional<CtFactura> ultima, primera;
    recorre_empresas(p.otras_empresas, [&](db::Database& base, const QString&) {
        for (int s = 0; s < series.size(); ++s) {
            const CtTipo& t = *ct_tipo(series[s]);
            // Passing true leaves out treasury rows that are not paid, so a pending receipt does
            // not lower the balance.
            std::vector<CtDocumento> docs = ct_lee(base, p.ficha, t, codigo, rango, true);
            cuentas[size_t(s)] += int64_t(docs.size());
            for (const CtDocumento& d : docs) {
                importes[size_t(s)] += d.importe;
                // Tickets are the only kind that carries a collected amount, so adding it for
                // every kind changes nothing for the others.
                cobrado += d.cobrado;
            }
            if (s != 0)
                continue;
            // The invoices of this file from the lowest number: of one date,
            // the lowest number is the first and the highest the last;
            // another file replaces them only with a strictly later
            // (earlier) date.
            std::optional<CtFactura> u, pr;
            // Undated invoices are skipped here although they were already counted and added
            // above.
            for (auto it = docs.rbegin(); it != docs.rend(); ++it) {
                if (!it->fecha.isValid())
                    continue;
                // The two comparisons settle ties in opposite ways. With invoices 5 and 7 on the
                // same day and no others, 7 replaces 5 as the last one because of >=, while 5
                // stays the first because of the strict <.
                if (!u || it->fecha >= u->fecha)
                    u = CtFactura { it->fecha, it->importe };
                if (!pr || it->fecha < pr->fecha)
                    pr = CtFactura { it->fecha, it->importe };
            }
            // On equal dates the file visited earlier keeps its place, since invoice numbers of
            // different files cannot be compared.
            if (u && (!ultima || u->fecha > ultima->fecha))
                ultima = u;
            if (pr && (!primera || pr->fecha < primera->fecha))
                primera = pr;
        }
    });
    QVector<FilaCifra> filas = conceptos_estadisticas_terceros(p.ficha, p.modo_b);
    // Documents add, receipts and payments subtract, and what was collected
    // on the tickets is already paid.
    Currency saldo;
    // With invoices of 1000, receipts of 600 and tickets of 200, of which 150 were collected, the
    // loop gives 1000 - 600 + 200 = 600 and the line after it leaves 450.
    for (int s = 0; s < series.size(); ++s)
        saldo += ct_tipo(series[s])->signo < 0 ? -importes[size_t(s)] : importes[size_t(s)];
    saldo -= cobrado;
    // The rows are filled strictly one after another. A customer without notes takes 1 + 3 * 2 + 1
    // + 4 = 12 values, a supplier 1 + 2 * 2 + 4 = 9, exactly the number of labels.
    int f = 0;
    const auto pon = [&](const QString& v) { filas[f++].valor = v; };
    pon(importe_cifras(saldo));
    for (int s = 0; s < series.size(); ++s) {
        pon(formatea_valor(QVariant(qint64(cuentas[size_t(s)]))));
        pon(importe_cifras(importes[size_t(s)]));
    }
    if (p.ficha == FichaCifras::Cliente)
        pon(importe_cifras(cobrado));
    // Without a dated invoice both cells of the pair are still written, as empty text, so that the
    // following values keep their rows.
    for (const auto* fa : { &ultima, &primera }) {
        pon(*fa ? formatea_valor(QVariant((*fa)->fecha)) : QString());
        pon(*fa ? importe_cifras((*fa)->importe) : QString());
    }
    return filas;
}

// Builds the headings only. Columns and chart entries follow the order of ct_series, but some
// chart texts differ from the kinds' names, so they must not be used to look up a kind.
AcumuladosCifras columnas_acumulados_terceros(FichaCifras ficha, bool modo_b)
{
    AcumuladosCifras a;
    a.columnas << QStringLiteral("Mes y Año");
    if (ficha == FichaCifras::Cliente) {
        a.columnas << QStringLiteral("Nº Facturas") << QStringLiteral("Importe Facturas") << QStringLiteral("Nº Recibos")
                   << QStringLiteral("Importe Recibos ");
        a.series << QStringLiteral("Facturas de Venta") << QStringLiteral("Recibos de Cliente");
        if (modo_b) {
            a.columnas << QStringLiteral("Nº Notas Venta") << QStringLiteral("Importe Notas de Venta")
                       << QStringLiteral("Nº Cobros de Notas") << QStringLiteral("Importe Cobros de Notas");
            a.series << QStringLiteral("Notas de Venta") << QStringLiteral("Cobros de Notas");
        }
        // Customers get one column beyond the usual pair per kind. It matches the extra cell that
        // the monthly calculation appends to each of their rows.
        a.columnas << QStringLiteral("Nº Tickets") << QStringLiteral("Importe Tickets") << QStringLiteral("Cobrado de Tickets");
        a.series << kCtTickets;
    } else {
        a.columnas << QStringLiteral("Nº Facturas") << QStringLiteral("Importe Facturas") << QStringLiteral("Nº Pagos")
                   << QStringLiteral("Importe Pagos");
        a.series << QStringLiteral("Facturas de Compra") << QStringLiteral("Pagos a Proveedores");
        if (modo_b) {
            a.columnas << QStringLiteral("Nº Notas Compra") << QStringLiteral("Importe Notas de Compra")
                       << QStringLiteral("Nº Pagos de Notas") << QStringLiteral("Importe Pagos de Notas");
            a.series << QStringLiteral("Notas de Compra") << QStringLiteral("Pagos de Notas");
        }
    }
    return a;
}

// Reads everything first and sorts it into months afterwards, because the first month is known
// only when the last file has been read. The date boxes of the request are not used here.
AcumuladosCifras calcula_acumulados_terceros(const PeticionCifras& p, const QDate& hoy)
{
    AcumuladosCifras a = columnas_acumulados_terceros(p.ficha, p.modo_b);
    const bool clientes = p.ficha == FichaCifras::Cliente;
    const int32_t codigo = codigo_cifras(p.codigo);
    const QStringList series = ct_series(p.ficha, p.modo_b);
    const size_t ns = size_t(series.size());
    // Months are represented by their first day, so comparing and counting them does not depend on
    // the day of hoy.
    const QDate fin(hoy.year(), hoy.month(), 1);

    // Per month (its first day): the count and amount of each kind and what
    // was handed over on the tickets. Each kind read once per file.
    struct CtMes {
        std::vector<double> cuentas;
        std::vector<Currency> importes;
        // Adds up what the tickets' charge kept, without the change. It stays zero for suppliers.
        Currency cobrado;
    };
    // One list per kind, with the documents of all the files read joined together. The company
    // they came from no longer matters for the table.
    std::vector<std::vector<CtDocumento>> leidos(ns);
    QDate primera;
    recorre_empresas(p.otras_empresas, [&](db::Database& base, const QString&) {
        for (size_t s = 0; s < ns; ++s) {
            const CtTipo& t = *ct_tipo(series[int(s)]);
            std::vector<CtDocumento> docs = ct_lee(base, p.ficha, t, codigo, {}, true);
            // Invoices, notes and tickets set the first month; receipts and
            // payments do not.
            if (!t.movimiento)
                for (const CtDocumento& d : docs)
                    if (d.fecha.isValid() && (!primera.isValid() || d.fecha < primera))
                        primera = d.fecha;
            leidos[s].insert(leidos[s].end(), docs.begin(), docs.end());
        }
    });
    // Without dated documents, or when the earliest falls in the current month or later, the table
    // starts at the current month. It therefore has at least one row, and the averages below never
    // divide by zero.
    const QDate inicio = primera.isValid() && primera < fin ? QDate(primera.year(), primera.month(), 1) : fin;
    // Both ends count: from November 2023 to February 2024 it is 1 * 12 + 2 - 11 + 1 = 4 months.
    const int n = (fin.year() - inicio.year()) * 12 + fin.month() - inicio.month() + 1;
    // Each month starts as a copy of a zeroed one whose vectors already have a place per kind, as
    // the loops below index them without growing them.
    std::vector<CtMes> meses(size_t(n), CtMes { std::vector<double>(ns, 0.0), std::vector<Currency>(ns), {} });
    for (size_t s = 0; s < ns; ++s)
        for (const CtDocumento& d : leidos[s]) {
            if (!d.fecha.isValid())
                continue;
            // Distance in months from the first row. With a start in November 2023, a document of
            // January 2024 gives 12 + 1 - 11 = 2, the third row.
            const int k = (d.fecha.year() - inicio.year()) * 12 + d.fecha.month() - inicio.month();
            // A receipt due before the first invoice, note or ticket falls below 0, and a due date
            // after the current month reaches n or more. Both are left out of the rows and so out
            // of "Suma" too, which can then differ from the statistics.
            if (k < 0 || k >= n)
                continue;
            CtMes& m = meses[size_t(k)];
            m.cuentas[s] += 1;
            m.importes[s] += d.importe;
            m.cobrado += d.cobrado;
        }
    // Adds one row to the texts and one to the chart amounts together, so that both keep the same
    // index. "Suma" and "Media Mensual" pass through it as well, so the amounts also end with two
    // rows that are not months; meses() gives the number that are.
    const auto celdas = [&](const QString& rotulo, const CtMes& m) {
        QStringList fila { rotulo };
        for (size_t s = 0; s < ns; ++s)
            fila << formatea_valor(QVariant(m.cuentas[s])) << importe_cifras(m.importes[s]);
        if (clientes)
            fila << importe_cifras(m.cobrado);
        a.filas.push_back(fila);
        a.importes.push_back(QVector<Currency>(m.importes.begin(), m.importes.end()));
    };
    CtMes suma { std::vector<double>(ns, 0.0), std::vector<Currency>(ns), {} };
    for (int k = 0; k < n; ++k) {
        const CtMes& m = meses[size_t(k)];
        for (size_t s = 0; s < ns; ++s) {
            suma.cuentas[s] += m.cuentas[s];
            suma.importes[s] += m.importes[s];
        }
        suma.cobrado += m.cobrado;
        // Starting from day 1, adding months never has to shorten the day, so no month is skipped
        // or repeated.
        celdas(vb::format(QVariant(inicio.addMonths(k)), QStringLiteral("mmmm yyyy")), m);
    }
    celdas(QStringLiteral("Suma"), suma);
    CtMes media = suma;
    for (size_t s = 0; s < ns; ++s) {
        // The divisor is the number of rows, empty months included. Three invoices over two months
        // give 1.5.
        media.cuentas[s] = suma.cuentas[s] / n;
        // The division goes through double and back to currency, so the average times the number
        // of months need not give "Suma" exactly.
        media.importes[s] = Currency::fromDouble(suma.importes[s].toDouble() / n);
    }
    media.cobrado = Currency::fromDouble(suma.cobrado.toDouble() / n);
    celdas(QStringLiteral("Media Mensual"), media);
    return a;
}

// Gives 1, -1 or 0 as set in the table of kinds, and throws for a kind that is not in it.
int signo_saldo_tercero(const QString& tipo) { return ct_tipo(tipo)->signo; }

// Fills the list file by file and, inside each file, in the order of the kinds received. The total
// is kept up in the same pass.
DocumentosCifras carga_documentos_terceros(const PeticionCifras& p, const QStringList& tipos, bool todos)
{
    const RangoCifras rango = rango_cifras(p.con_fechas, p.desde, p.hasta);
    const int32_t codigo = codigo_cifras(p.codigo);
    DocumentosCifras r;
    r.con_empresa = p.otras_empresas;
    r.con_entrega = p.ficha == FichaCifras::Cliente;
    recorre_empresas(p.otras_empresas, [&](db::Database& base, const QString& fichero) {
        // The company's details are looked up once per file, and only when several files are
        // listed; otherwise the column stays empty.
        const QString empresa = p.otras_empresas ? datos_empresa_abierta(base, fichero) : QString();
        for (const QString& tipo : tipos) {
            const CtTipo& t = *ct_tipo(tipo);
            // Passing false brings in treasury rows in any state, so this total can differ from
            // the balance of the statistics, which counts the paid ones.
            for (const CtDocumento& d : ct_lee(base, p.ficha, t, codigo, rango, false)) {
                FilaDocumentoCifras f;
                f.documento = tipo;
                f.numero = formatea_valor(QVariant(qint64(d.numero)));
                f.fecha = d.fecha.isValid() ? formatea_valor(QVariant(d.fecha)) : QString();
                f.importe = importe_cifras(d.importe);
                f.exacto = d.importe;
                // Keeps the document's own sign. The weight in the balance travels apart, in
                // signo, so a receipt of 40 is held as 40 with -1.
                f.valor = d.importe.toDouble();
                f.signo = t.signo;
                f.empresa = empresa;
                f.fichero = fichero;
                const bool ticket = tipo == kCtTickets;
                if (ticket)
                    f.entrega = importe_cifras(d.entrega);
                r.filas.push_back(f);
                // Over every kind, an invoice of 100, a receipt of 40 and a ticket of 50 with 30
                // collected give 100 - 40 + 50 - 30 = 80. For a single kind the amounts are added
                // as they are, so receipts of 40 and 25 show 65, while that ticket alone still
                // shows 20.
                if (!todos)
                    r.total += d.importe;
                else if (t.signo > 0)
                    r.total += d.importe;
                else if (t.signo < 0)
                    r.total -= d.importe;
                // What was collected on a ticket is paid already.
                if (ticket)
                    r.total -= d.cobrado;
            }
        }
    });
    // Converted once from the exact total, so that no rounding of doubles builds up row by row.
    r.suma = r.total.toDouble();
    return r;
}

} // namespace vq::maestros
