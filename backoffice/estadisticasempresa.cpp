/*
 * Adds up a company's documents and payments by kind, either as one list of counts, amounts and
 * balances or as a table by month with its sum and average, from which a chart series can be
 * taken. Both calculations walk a list of kinds over one or more company files and use the same
 * reader, which hands each record's date and amount to a lambda. Amounts are kept beside their
 * formatted text, and sums use the amounts. Position is the link throughout: a kind's place in its
 * list fixes its row, its column and its part in the balances, so the lists of kinds and of titles
 * must change together.
 */
#include "backoffice/estadisticasempresa.h"

#include "core/empresa.h"
#include "core/estado.h"
#include "core/formato.h"
#include "documents/documentos.h"
#include "documents/textosimporte.h"
#include "documents/totales.h"
#include "platform/error.h"

#include <QHash>
#include <QLocale>
#include <functional>

namespace vq::backoffice {

namespace {
    // One document or treasury kind of the figures.
    struct TipoCifra {
        QString tabla; // the table (header table for documents)
        // Whether this is empty decides how recorre gets the amounts: documents are calculated,
        // while treasury rows carry theirs in [Importe].
        QString documento; // the document kind; empty for treasury tables
        QString campo_fecha; // "Fecha" or "Vencimiento"
        // Counts only rows whose [Estado] is 'Pagado'. It is set on the kinds dated by
        // "Vencimiento"; "Ingresos" and "Gastos" go by "Fecha" and count whatever their state.
        bool solo_pagados = false;
    };

    QString texto_importe(Currency v) { return documentos::formatea_importe_dos_monedas(QVariant::fromValue(v)); }

    const TipoCifra kPresupuestos { QStringLiteral("Cabecera Presupuestos de Venta"),
        QStringLiteral("Presupuestos de Venta"), QStringLiteral("Fecha") };
    const TipoCifra kFacturasVenta { QStringLiteral("Cabecera Facturas de Venta"), QStringLiteral("Facturas de Venta"),
        QStringLiteral("Fecha") };
    const TipoCifra kFacturasCompra { QStringLiteral("Cabecera Facturas de Compra"),
        QStringLiteral("Facturas de Compra"), QStringLiteral("Fecha") };
    const TipoCifra kRecibos { QStringLiteral("Recibos de Clientes"), {}, QStringLiteral("Vencimiento"), true };
    const TipoCifra kIngresos { QStringLiteral("Ingresos"), {}, QStringLiteral("Fecha") };
    const TipoCifra kPagosProveedores { QStringLiteral("Pagos a Proveedores"), {}, QStringLiteral("Vencimiento"), true };
    const TipoCifra kPagosRepresentantes { QStringLiteral("Pagos a Representantes"), {}, QStringLiteral("Vencimiento"),
        true };
    const TipoCifra kPagosCamareros { QStringLiteral("Pagos a Camareros"), {}, QStringLiteral("Vencimiento"), true };
    const TipoCifra kGastos { QStringLiteral("Gastos"), {}, QStringLiteral("Fecha") };
    const TipoCifra kNotasVenta { QStringLiteral("Cabecera Notas de Venta"), QStringLiteral("Notas de Venta"),
        QStringLiteral("Fecha") };
    const TipoCifra kNotasCompra { QStringLiteral("Cabecera Notas de Compra"), QStringLiteral("Notas de Compra"),
        QStringLiteral("Fecha") };
    const TipoCifra kCobrosNotas { QStringLiteral("Cobros de Notas de Venta"), {}, QStringLiteral("Vencimiento"), true };
    const TipoCifra kPagosNotas { QStringLiteral("Pagos de Notas de Compra"), {}, QStringLiteral("Vencimiento"), true };

    // The source clause of a company file; empty for the open company.
    QString clausula(const QString& fichero)
    {
        return fichero.isEmpty() ? QString() : QStringLiteral(" IN ") + fichero + QStringLiteral(" ");
    }

    // The condition on the kind's rows: paid only where that applies, and the
    // date range when given.
    documentos::FiltroDocumentos filtro_de(
        const TipoCifra& t, const QString& fichero, const std::optional<std::pair<QDate, QDate>>& rango)
    {
        // The table gets the alias M, which the conditions and the callers' column lists rely on.
        // For paid receipts in a date range the condition becomes "(M.[Estado]='Pagado') AND
        // (M.[Vencimiento] BETWEEN ? AND ?) ".
        documentos::FiltroDocumentos f;
        f.desde = QStringLiteral("FROM [") + t.tabla + QStringLiteral("] AS M ") + clausula(fichero);
        f.fuente = clausula(fichero);
        QStringList condiciones;
        if (t.solo_pagados)
            condiciones << QStringLiteral("M.[Estado]='Pagado'");
        // BETWEEN includes both ends. The two values are bound in the order of the question marks.
        if (rango) {
            condiciones << QStringLiteral("M.[") + t.campo_fecha + QStringLiteral("] BETWEEN ? AND ?");
            f.valores = db::Params { QVariant(rango->first), QVariant(rango->second) };
        }
        // The callers write "WHERE " in front of the condition without looking at it, so it must
        // not be empty. With nothing to restrict, this test is true for every row; the parentheses
        // added below keep its OR apart.
        if (condiciones.isEmpty())
            condiciones << QStringLiteral("M.[") + t.campo_fecha + QStringLiteral("] IS NULL OR M.[")
                    + t.campo_fecha + QStringLiteral("] IS NOT NULL");
        f.donde = QStringLiteral("(") + condiciones.join(QStringLiteral(") AND (")) + QStringLiteral(") ");
        return f;
    }

    // Each record of the kind with its date and its amount in the main
    // currency, kept exact.
    void recorre(const TipoCifra& t, const QString& fichero, const std::optional<std::pair<QDate, QDate>>& rango,
        const std::function<void(const QDate&, Currency)>& cada)
    {
        db::Database& base = base_empresa_abierta();
        const documentos::FiltroDocumentos f = filtro_de(t, fichero, rango);
        // For documents the header rows supply the dates and calcula_documentos the totals, and
        // the two are joined by document number. Both use the same filter, so they cover the same
        // rows.
        if (!t.documento.isEmpty()) {
            QHash<int32_t, QDate> fechas;
            auto c = base.openCursor(
                QStringLiteral("SELECT M.[Numero], M.[Fecha] ") + f.desde + QStringLiteral("WHERE ") + f.donde, f.valores);
            for (; !c->eof(); c->moveNext())
                fechas.insert(int32_t(c->number(0)), c->value(1).toDate());
            // One query at a time may read another company file.
            c.reset();
            // A number missing from the map gives an invalid date with its amount.
            // calcula_estadisticas ignores the date and counts the document; calcula_acumulados
            // drops it.
            for (const documentos::TotalesDocumento& d : documentos::calcula_documentos(t.documento, f))
                cada(fechas.value(d.numero), documentos::importe_total(d));
            return;
        }
        // Treasury rows need no second query: amount, currency and date come from one cursor, and
        // the rounding rules are fetched once for all of them.
        const documentos::ReglasRedondeo reglas = documentos::reglas_empresa();
        auto c = base.openCursor(QStringLiteral("SELECT M.[Importe], M.[Moneda], M.[") + t.campo_fecha
                + QStringLiteral("] ") + f.desde + QStringLiteral("WHERE ") + f.donde,
            f.valores);
        for (; !c->eof(); c->moveNext())
            cada(c->value(2).toDate(), documentos::importe_movimiento(c->value(0), c->value(1), reglas));
    }

    // The files of one pass: every company file, or only the open company.
    QStringList ficheros_de_la_pasada(bool otras_empresas)
    {
        // An empty name stands for the open company: clausula then adds no IN clause, and the
        // error texts put the open file's name in its place.
        if (!otras_empresas)
            return { QString() };
        QStringList r;
        // The walk keeps its position in the shared state, so it is set back to the start before
        // the first call. The names are gathered in full before a query runs, and an empty name
        // ends the list.
        estado().IndiceListaEmpresas = 0;
        for (QString f = siguiente_fichero_empresa(); !f.isEmpty(); f = siguiente_fichero_empresa())
            r << f;
        return r;
    }

    // Text that is not a date throws here, inside the try block of calcula_estadisticas, and so
    // reaches the user as a message in the result.
    QDate fecha_de_texto(const QString& texto)
    {
        const QDate d = texto_a_fecha(texto).date();
        if (!d.isValid())
            throw VqError(err::TypeMismatch, QStringLiteral("No coinciden los tipos"));
        return d;
    }

    QString mensaje_fallo(const QString& base, const QString& fichero, const std::exception& e)
    {
        QString detalle;
        // The program's own errors carry their text as a QString; any other exception has only
        // what(), read in the local 8-bit encoding.
        if (const auto* v = dynamic_cast<const VqError*>(&e))
            detalle = v->descripcion();
        else
            detalle = QString::fromLocal8Bit(e.what());
        const QString empresa = fichero.isEmpty() ? estado().FicheroEmpresa : fichero;
        return base + QStringLiteral("\n") + QStringLiteral("No se pudo leer la empresa ") + empresa
            + QStringLiteral(": ") + detalle;
    }
} // namespace

// The layout is four fixed rows and then two per kind, so kind k has its count in row 4 + 2k and
// its amount in the next. That makes 22 rows, or 30 in mode B. calcula_estadisticas writes by
// these positions.
QStringList conceptos_estadisticas(bool modo_b)
{
    QStringList r { QStringLiteral("Saldo Actual"), QStringLiteral("Saldo Tesoreria"),
        QStringLiteral("Fecha Ultima Factura"), QStringLiteral("Importe Ultima Factura") };
    const QStringList kinds { QStringLiteral("Presupuestos"), QStringLiteral("Facturas Venta"),
        QStringLiteral("Facturas Compra"), QStringLiteral("Recibos"), QStringLiteral("Ingresos"),
        QStringLiteral("Pagos a Proveedores"), QStringLiteral("Pagos a Representantes"),
        QStringLiteral("Pagos a Camareros"), QStringLiteral("Gastos"), QStringLiteral("Notas Venta"),
        QStringLiteral("Notas Compra"), QStringLiteral("Cobros Notas Venta"), QStringLiteral("Pagos Notas Compra") };
    // These counts must equal the number of kinds calcula_estadisticas adds up in each mode; with
    // fewer titles it would write past the last row.
    const int n = modo_b ? 13 : 9;
    for (int i = 0; i < n; ++i) {
        r << QStringLiteral("Nº Total ") + kinds[i];
        r << QStringLiteral("Importe Total ") + kinds[i];
    }
    return r;
}

QString linea_fechas_estadisticas(const FiltroEstadisticas& filtro)
{
    if (!filtro.por_fechas)
        return {};
    return QStringLiteral("Desde ") + filtro.desde + QStringLiteral(" Hasta ") + filtro.hasta;
}

ResultadoEstadisticas calcula_estadisticas(const FiltroEstadisticas& filtro)
{
    ResultadoEstadisticas r;
    // Both dates are required even when por_fechas is off and they would not be used. This return
    // comes before the rows are built and before calculado is set.
    if (filtro.desde.isEmpty() || filtro.hasta.isEmpty()) {
        r.mensaje = kFaltanFechas;
        return r;
    }
    const bool modo_b = estado().ModoB;
    const QStringList conceptos = conceptos_estadisticas(modo_b);
    for (const QString& c : conceptos)
        r.filas.append({ c, { QString() } });
    // One amount per row, so the same index serves both lists. Count and date rows keep a default
    // amount.
    r.importes.resize(r.filas.size());
    // Set before the reading starts, so a run that fails halfway still counts as calculated and
    // comes back with its message and the rows filled so far.
    r.calculado = true;

    // The order is that of the titles in conceptos_estadisticas, and the balances below pick kinds
    // out by the same positions.
    const QList<TipoCifra> tipos = [modo_b] {
        QList<TipoCifra> t { kPresupuestos, kFacturasVenta, kFacturasCompra, kRecibos, kIngresos, kPagosProveedores,
            kPagosRepresentantes, kPagosCamareros, kGastos };
        if (modo_b)
            t << kNotasVenta << kNotasCompra << kCobrosNotas << kPagosNotas;
        return t;
    }();
    // The totals live outside the loop over files, so each file adds to them. The rows are
    // rewritten after each file, and the last one leaves the figures for all companies.
    QVector<int64_t> numeros(tipos.size(), 0);
    QVector<Currency> importes(tipos.size());
    std::optional<QDate> fecha_ultima;

    // Declared outside the try block so that the handler can still name the file being read.
    QString fichero;
    try {
        std::optional<std::pair<QDate, QDate>> rango;
        if (filtro.por_fechas)
            rango = std::make_pair(fecha_de_texto(filtro.desde), fecha_de_texto(filtro.hasta));
        for (const QString& f : ficheros_de_la_pasada(filtro.otras_empresas)) {
            fichero = f;
            // The latest sales invoice: a later file replaces it only with a
            // strictly later date.
            {
                documentos::FiltroDocumentos fd = filtro_de(kFacturasVenta, f, rango);
                auto c = base_empresa_abierta().openCursor(QStringLiteral("SELECT TOP 1 M.[Numero], M.[Fecha] ")
                        + fd.desde + QStringLiteral("WHERE ") + fd.donde
                        + QStringLiteral(" ORDER BY M.[Fecha] DESC, M.[Numero] DESC"),
                    fd.valores);
                if (!c->eof()) {
                    const QDate fecha = c->value(1).toDate();
                    const QVariant numero = c->value(0);
                    // The date and the number are copied out first because the cursor is closed
                    // here, before calcula_documentos starts its own reading of the same file.
                    c.reset();
                    if (!fecha_ultima || fecha > *fecha_ultima) {
                        fecha_ultima = fecha;
                        r.filas[2].valores[0] = formatea_valor(fecha);
                        // The copy keeps the source file and swaps the condition together with its
                        // values: the new text has one question mark, so the two dates of the
                        // range must go.
                        documentos::FiltroDocumentos una = fd;
                        una.donde = QStringLiteral("M.[Numero]=? ");
                        una.valores = db::Params { numero };
                        const auto docs = documentos::calcula_documentos(kFacturasVenta.documento, una);
                        // No document back gives a zero amount, and the row shows that zero.
                        const Currency total = docs.empty() ? Currency() : documentos::importe_total(docs.front());
                        r.importes[3] = total;
                        r.filas[3].valores[0] = texto_importe(total);
                    }
                }
            }
            for (int k = 0; k < tipos.size(); ++k) {
                // The date is not needed, since the query has already applied the range.
                recorre(tipos[k], f, rango, [&](const QDate&, Currency v) {
                    ++numeros[k];
                    importes[k] += v;
                });
                // Receipts are kind 3, so their count goes to row 10 and their amount to row 11.
                const int fila = 4 + 2 * k;
                r.filas[fila].valores[0] = formatea_valor(qlonglong(numeros[k]));
                r.importes[fila + 1] = importes[k];
                r.filas[fila + 1].valores[0] = texto_importe(importes[k]);
            }
            // Balances from the kept amounts, by kind: 1 sales invoices, 2
            // purchase invoices, 3 receipts, 4 income, 5-7 payments, 8
            // expenses, 9-12 the notes and their collections and payments.
            auto imp = [&](int k) { return k < importes.size() ? importes[k] : Currency(); };
            // Outside mode B there are only nine kinds, and imp gives zero for 9 to 12, so one
            // formula serves both modes. Sales of 1000 and purchases of 400 with no notes leave
            // 600. Kind 0, the quotations, enters neither balance.
            const Currency saldo = imp(1) + imp(9) - imp(2) - imp(10);
            // Receipts of 500 and income of 100, less payments of 200, 50 and 30 and expenses of
            // 70, leave 250 when there are no notes.
            const Currency tesoreria = imp(4) + imp(3) + imp(11) - imp(5) - imp(6) - imp(7) - imp(8) - imp(12);
            r.importes[0] = saldo;
            r.importes[1] = tesoreria;
            r.filas[0].valores[0] = texto_importe(saldo);
            r.filas[1].valores[0] = texto_importe(tesoreria);
        }
    } catch (const std::exception& e) {
        // If the second file fails, the rows keep the first file's figures plus the kinds of the
        // second already finished, and the message names the second.
        r.mensaje = mensaje_fallo(kFechasIncorrectas, fichero, e);
    }
    return r;
}

// The titles follow the order of the kinds in calcula_acumulados, which has no quotations: eight
// columns, or twelve in mode B.
QStringList columnas_acumulados(bool modo_b)
{
    QStringList r { QStringLiteral("Facturas de Venta"), QStringLiteral("Facturas de Compra"), QStringLiteral("Recibos"),
        QStringLiteral("Ingresos"), QStringLiteral("Pagos a Proveedores"), QStringLiteral("Pagos a Representantes"),
        QStringLiteral("Pagos a Camareros"), QStringLiteral("Gastos") };
    if (modo_b)
        r << QStringLiteral("Notas de Venta") << QStringLiteral("Notas de Compra")
          << QStringLiteral("Cobros de Notas Venta") << QStringLiteral("Pagos de Notas Compra");
    return r;
}

// The month's name is in Spanish whatever the system's language, as in "mayo 2024". The year is
// padded to four digits, so 987 gives "0987".
QString titulo_mes(int mes, int anyo)
{
    const QString nombre = QLocale(QLocale::Spanish, QLocale::Spain).standaloneMonthName(mes, QLocale::LongFormat);
    return nombre + QLatin1Char(' ') + QString::number(anyo).rightJustified(4, QLatin1Char('0'));
}

ResultadoAcumulados calcula_acumulados(bool otras_empresas, const QDate& hoy)
{
    ResultadoAcumulados r;
    const bool modo_b = estado().ModoB;
    QList<TipoCifra> tipos { kFacturasVenta, kFacturasCompra, kRecibos, kIngresos, kPagosProveedores,
        kPagosRepresentantes, kPagosCamareros, kGastos };
    if (modo_b)
        tipos << kNotasVenta << kNotasCompra << kCobrosNotas << kPagosNotas;
    const int n = int(tipos.size());

    QString fichero;
    try {
        // The list is gathered once and walked twice: first to find the earliest month, then to
        // add up the amounts.
        const QStringList ficheros = ficheros_de_la_pasada(otras_empresas);
        // The first month: the earliest sales invoice (and sales note),
        // never later than today.
        QDate primera = hoy;
        for (const QString& f : ficheros) {
            fichero = f;
            QList<TipoCifra> origen { kFacturasVenta };
            if (modo_b)
                origen << kNotasVenta;
            for (const TipoCifra& t : origen) {
                auto c = base_empresa_abierta().openCursor(QStringLiteral("SELECT TOP 1 M.[Numero], M.[Fecha] FROM [")
                    + t.tabla + QStringLiteral("] AS M ") + clausula(f) + QStringLiteral(" ORDER BY M.[Fecha] ASC"));
                if (!c->eof()) {
                    const QDate d = c->value(1).toDate();
                    // An invalid QDate compares as earlier than any real date, so without the
                    // validity test a row with no date would become the first month.
                    if (d.isValid() && d < primera)
                        primera = d;
                }
            }
        }
        // The range covers whole months. With a first invoice on 17 November 2023 and today 5
        // February 2024 it runs from 1 November to 29 February. Payments and purchases dated
        // before that first month are left out.
        const QDate inicio(primera.year(), primera.month(), 1);
        const QDate fin(hoy.year(), hoy.month(), hoy.daysInMonth());
        // The example gives 12 + 2 - 11 + 1 = 4 months. As the first month is never after today's,
        // the count is at least 1, which the division for the average needs.
        const int meses = (fin.year() - inicio.year()) * 12 + fin.month() - inicio.month() + 1;
        QVector<QVector<Currency>> mensual(meses, QVector<Currency>(n));
        for (const QString& f : ficheros) {
            fichero = f;
            for (int k = 0; k < n; ++k) {
                recorre(tipos[k], f, std::make_pair(inicio, fin), [&](const QDate& d, Currency v) {
                    if (!d.isValid())
                        return;
                    // Months are counted from the first one: a record of January 2024 in a table
                    // that starts in November 2023 gets 12 + 1 - 11 = 2, the third row.
                    const int m = (d.year() - inicio.year()) * 12 + d.month() - inicio.month();
                    // Keeps an index outside the table from reaching mensual, where it would write
                    // beyond the vector.
                    if (m >= 0 && m < meses)
                        mensual[m][k] += v;
                });
            }
        }
        QVector<Currency> suma(n);
        QDate mes = inicio;
        // The index and the date advance together. The date stays on the first of the month, so
        // adding a month cannot skip or shorten one.
        for (int m = 0; m < meses; ++m, mes = mes.addMonths(1)) {
            FilaCifras fila { titulo_mes(mes.month(), mes.year()), {} };
            for (int k = 0; k < n; ++k) {
                fila.valores << texto_importe(mensual[m][k]);
                suma[k] += mensual[m][k];
            }
            r.filas << fila;
            r.importes << mensual[m];
        }
        FilaCifras fila_suma { QStringLiteral("Suma"), {} };
        FilaCifras fila_media { QStringLiteral("Media Mensual"), {} };
        QVector<Currency> media(n);
        for (int k = 0; k < n; ++k) {
            // Months without movement count in the divisor: 1200 earned in one month of four
            // averages 300.
            media[k] = suma[k] / Currency::fromInt(meses);
            fila_suma.valores << texto_importe(suma[k]);
            fila_media.valores << texto_importe(media[k]);
        }
        // The sum and the average must stay the last two rows, in both lists, because
        // serie_acumulados leaves them out by position.
        r.filas << fila_suma << fila_media;
        r.importes << suma << media;
    } catch (const std::exception& e) {
        const auto* v = dynamic_cast<const VqError*>(&e);
        // The error keeps its own number when it has one. Rows are added only after the reading
        // has ended, so a file that cannot be read leaves the table empty.
        r.error = v ? v->numero() : err::Generic;
        const QString detalle = v ? v->descripcion() : QString::fromLocal8Bit(e.what());
        r.mensaje = detalle + QStringLiteral(" (empresa ") + (fichero.isEmpty() ? estado().FicheroEmpresa : fichero)
            + QStringLiteral(")");
    }
    return r;
}

SerieGrafico serie_acumulados(const ResultadoAcumulados& r, int columna)
{
    SerieGrafico s;
    // An empty result, as after a failed reading, gives no points instead of a count of -2.
    const int filas = r.filas.isEmpty() ? 0 : int(r.filas.size()) - 2;
    for (int i = 0; i < filas && i < r.importes.size(); ++i) {
        s.etiquetas << r.filas[i].titulo;
        const QVector<Currency>& fila = r.importes[i];
        // Columns are counted from 1, so column 1 reads the first amount. A column outside the row
        // gives 0.0 and not a gap, which keeps labels and values equal in number.
        s.valores << (columna >= 1 && columna <= fila.size() ? fila[columna - 1].toDouble() : 0.0);
    }
    return s;
}

QStringList tipos_grafico()
{
    return { QStringLiteral("B. Verticales"), QStringLiteral("Líneas"), QStringLiteral("Area"), QStringLiteral("Paso") };
}

// The position i becomes 1 + 2i: "Líneas", at position 1, gives 3 and "Paso", at 3, gives 7. A
// text not in the list gives 0, which no entry produces.
int tipo_grafico(const QString& entrada)
{
    const int i = int(tipos_grafico().indexOf(entrada));
    return i < 0 ? 0 : 1 + 2 * i;
}

} // namespace vq::backoffice
