/*
 * Adds up what one till recorded, kind by kind, and derives its balance from signed sums. The run
 * lays out the rows without values, checks the date range, then visits the company databases; for
 * each kind in force it builds a condition on the alias M and adds counts and amounts to an array
 * parallel to the table of kinds. Tickets take their own path, since what they collected has to be
 * worked out from their totals, tip and charge, while the other kinds are summed straight from a
 * cursor. The order of that table fixes both the row layout and which entry is treated as tickets.
 * Values reach the rows only after the last database has been read.
 */
#include "cashclosing/estadisticascaja.h"
#include "cashclosing/totalescierre.h"

#include "core/empresa.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/mdlglobal.h"
#include "documents/cobradoticket.h"
#include "documents/documentos.h"
#include "documents/textosimporte.h"
#include "documents/valores.h"
#include "platform/currency.h"
#include "platform/error.h"

#include <array>

namespace vq::caja {

namespace {

    // One kind of movement of a till, in the order of its rows.
    struct ClaseEstadistica {
        // Goes into the FROM clause of the movement kinds. The first kind does not use it, because
        // tickets_cobrados writes its own FROM.
        const char* tabla;
        const char* fecha; // the field of the date range
        bool solo_pagados; // only [Estado] 'Pagado'
        int signo; // in the balance: +1, -1, or 0 (tickets)
        bool modo_b; // only in notes mode
        const char* cuenta;
        const char* importe;
    };

    // Tickets must stay first, because the run picks their special path by index 0. Each kind
    // yields two rows after the balance row, so seven kinds give 1 + 7 * 2 = 15 rows and all nine
    // give 19. Kinds limited to paid movements are dated by Vencimiento, the others by Fecha.
    const std::array<ClaseEstadistica, 9> kClasesCaja { {
        { "Cabecera Tickets de Venta", "Fecha", false, 0, false, "Nº Total Tickets", "Importe Total Tickets" },
        { "Recibos de Clientes", "Vencimiento", true, 1, false, "Nº Total Recibos", "Importe Total Recibos" },
        { "Ingresos", "Fecha", false, 1, false, "Nº Total Ingresos", "Importe Total Ingresos" },
        { "Pagos a Proveedores", "Vencimiento", true, -1, false, "Nº Total Pagos a Proveedores",
            "Importe Total Pagos a Proveedores" },
        { "Pagos a Representantes", "Vencimiento", true, -1, false, "Nº Total Pagos a Representantes",
            "Importe Total Pagos a Representantes" },
        { "Pagos a Camareros", "Vencimiento", true, -1, false, "Nº Total Pagos a Camareros",
            "Importe Total Pagos a Camareros" },
        { "Gastos", "Fecha", false, -1, false, "Nº Total Gastos", "Importe Total Gastos" },
        { "Cobros de Notas de Venta", "Vencimiento", true, 1, true, "Nº Total Cobros Notas Venta",
            "Importe Total Cobros Notas Venta" },
        { "Pagos de Notas de Compra", "Vencimiento", true, -1, true, "Nº Total Pagos Notas Compra",
            "Importe Total Pagos Notas Compra" },
    } };

    const QString kTicketsVenta = QStringLiteral("Tickets de Venta");

    // Running sums of one kind, kept across databases until the rows are written.
    struct Cifras {
        qint64 cuenta = 0;
        Currency importe;
    };

    // The bounds mean something only while activo is true; otherwise no date condition is added.
    struct Rango {
        bool activo = false;
        QDateTime desde, hasta;
    };

    // The condition on the till, the state and the dates, with its values.
    QString condicion(const ClaseEstadistica& c, const Rango& rango, int32_t caja, db::Params& valores)
    {
        // Both readers name their table M, so one condition serves either. The values are
        // positional and must follow the order of the question marks: till, then lower bound, then
        // upper bound.
        QString donde = QStringLiteral("M.[Caja]=?");
        valores = db::Params { caja };
        if (c.solo_pagados)
            donde += QStringLiteral(" AND M.[Estado]='Pagado'");
        if (rango.activo) {
            donde += QStringLiteral(" AND M.[") + QString::fromUtf8(c.fecha) + QStringLiteral("] BETWEEN ? AND ?");
            valores.positional << QVariant(rango.desde) << QVariant(rango.hasta);
        }
        return donde;
    }

    Cifras cifras_tickets(db::Database& base, const QString& donde, const db::Params& valores)
    {
        Cifras r;
        // The date is not asked for, since any range is already applied in the condition.
        for (const TicketCobrado& t : tickets_cobrados(base, donde, valores, false)) {
            ++r.cuenta;
            r.importe += t.importe;
        }
        return r;
    }

    // Receipts, incomes, payments and expenses: each amount in the main
    // currency, as the movement's own lookup gives it.
    Cifras cifras_movimientos(db::Database& base, const QString& tabla, const QString& donde, const db::Params& valores)
    {
        Cifras r;
        auto rs = base.openCursor(QStringLiteral("SELECT M.[Importe], M.[Moneda] FROM [") + tabla
                + QStringLiteral("] AS M WHERE ") + donde,
            valores);
        for (; !rs->eof(); rs->moveNext()) {
            ++r.cuenta;
            // Each amount becomes Currency before it is added, so the total never builds up as a
            // sum of doubles.
            r.importe += Currency::fromDouble(documentos::valor_importe_movimiento(rs->value(0), rs->value(1)));
        }
        return r;
    }

    Rango lee_rango(const PeticionEstadisticasCaja& p)
    {
        Rango r;
        // With the dates switched off the two texts are not looked at, so leftover or invalid text
        // in them cannot stop the run.
        if (!p.con_fechas)
            return r;
        if (p.desde.trimmed().isEmpty() || p.hasta.trimmed().isEmpty())
            throw VqError(err::TypeMismatch, kFaltanFechasCaja);
        try {
            r.desde = texto_a_fecha(p.desde);
            r.hasta = texto_a_fecha(p.hasta);
        } catch (const std::exception&) {
            // Whatever the conversion throws is replaced by the same message as a blank field, so
            // the user sees one text for every bad range.
            throw VqError(err::TypeMismatch, kFaltanFechasCaja);
        }
        if (!r.desde.isValid() || !r.hasta.isValid())
            throw VqError(err::TypeMismatch, kFaltanFechasCaja);
        r.activo = true;
        return r;
    }

} // namespace

// Totals come from calcula_documentos, and the charge data from a callback that stores one
// Cabecera per header it is handed. The two lists are joined by position, so both must follow the
// same header order.
std::vector<TicketCobrado> tickets_cobrados(
    db::Database& base, const QString& donde, const db::Params& valores, bool con_fecha)
{
    // The values of each header that the collected amount needs, read with
    // the headers the totals read: one pass over them.
    struct Cabecera {
        documentos::CobroGuardado cobro;
        int moneda = 0;
        double propina = 0; // in the ticket's currency
        QDateTime fecha;
    };
    std::vector<Cabecera> cabeceras;
    // The tip is charged with the ticket, on top of its total.
    const bool con_propina = base.fieldExists(QStringLiteral("Cabecera Tickets de Venta"), QStringLiteral("Importe Propina"));
    // The column order is a contract with lee_columnas below: the fixed charge columns, then the
    // tip if the table has it, then the date if asked for.
    QString columnas = documentos::columnas_cobro_ticket();
    if (con_propina)
        columnas += QStringLiteral(", M.[Importe Propina]");
    if (con_fecha)
        columnas += QStringLiteral(", M.[Fecha]");
    const documentos::ReglasRedondeo reglas = documentos::reglas_empresa();
    documentos::FiltroDocumentos filtro { QStringLiteral("FROM [Cabecera Tickets de Venta] AS M "), donde, valores, {},
        columnas, {} };
    // i is the position of the first extra column. The lambda holds references to locals, so
    // filtro must not outlive this call.
    filtro.lee_columnas = [&](const db::Cursor& rs, int i) {
        Cabecera c;
        c.cobro = documentos::lee_cobro_guardado(rs, i, reglas);
        c.moneda = documentos::entero_de(rs.value(i + 2));
        // Advances past the tip only when that column was selected: the date is one place after
        // the fixed columns with a tip, and right after them without. A table lacking the tip
        // column leaves propina at 0.
        int n = i + documentos::kColumnasCobroTicket;
        if (con_propina)
            c.propina = documentos::numero_de(rs.value(n++));
        if (con_fecha)
            c.fecha = rs.value(n).toDateTime();
        cabeceras.push_back(std::move(c));
    };
    const std::vector<documentos::TotalesDocumento> totales = documentos::calcula_documentos(kTicketsVenta, filtro, base);
    const int principal = estado().MonedaPrincipal;
    std::vector<TicketCobrado> r;
    r.reserve(totales.size());
    // Bounded by both lists, so a difference in length cannot read past the end of either.
    for (size_t i = 0; i < totales.size() && i < cabeceras.size(); ++i) {
        const Cabecera& c = cabeceras[i];
        TicketCobrado t;
        t.numero = totales[i].numero;
        t.fecha = c.fecha;
        // What the till charged: the total and the tip, converted once, as
        // the closing takes it; of it, what the charge took.
        const Currency total = cobrado_ticket_principal(
            totales[i], reglas.redondea(Currency::fromDouble(c.propina), c.moneda), reglas);
        // The tip was rounded in the ticket's currency before conversion; this last rounding uses
        // the decimals of the main currency.
        t.importe = reglas.redondea(documentos::cobrado_ticket(c.cobro, total), principal);
        r.push_back(t);
    }
    return r;
}

// Emits the balance row, then a count row and an amount row per kind. calcula_estadisticas_caja
// fills them by a running index with the same skip test, so order and test must change in both
// places.
QVector<FilaEstadisticaCaja> conceptos_estadisticas_caja(bool modo_b)
{
    QVector<FilaEstadisticaCaja> filas { { QStringLiteral("Saldo Actual"), {} } };
    for (const ClaseEstadistica& c : kClasesCaja) {
        if (c.modo_b && !modo_b)
            continue;
        filas.push_back({ QString::fromUtf8(c.cuenta), {} });
        filas.push_back({ QString::fromUtf8(c.importe), {} });
    }
    return filas;
}

ResultadoEstadisticasCaja calcula_estadisticas_caja(const PeticionEstadisticasCaja& peticion)
{
    EstadoGlobal& e = estado();
    ResultadoEstadisticasCaja r;
    // Set before anything can fail, so every error return still carries the concepts with empty
    // values.
    r.filas = conceptos_estadisticas_caja(e.ModoB);
    Rango rango;
    try {
        rango = lee_rango(peticion);
    } catch (const VqError& error) {
        r.error = error.descripcion();
        return r;
    }
    std::array<Cifras, kClasesCaja.size()> cifras {};
    try {
        const int32_t caja = texto_a_long(peticion.caja);
        // Adds to cifras instead of assigning, because it runs once per company database. Kinds
        // outside the mode are skipped and stay at zero.
        const auto pasada = [&](db::Database& base) {
            for (size_t k = 0; k < kClasesCaja.size(); ++k) {
                const ClaseEstadistica& c = kClasesCaja[k];
                if (c.modo_b && !e.ModoB)
                    continue;
                db::Params valores;
                const QString donde = condicion(c, rango, caja, valores);
                const Cifras f = k == 0 ? cifras_tickets(base, donde, valores)
                                        : cifras_movimientos(base, QString::fromUtf8(c.tabla), donde, valores);
                cifras[k].cuenta += f.cuenta;
                cifras[k].importe += f.importe;
            }
        };
        // Every company file of the folder, this one included, added up.
        recorre_empresas(peticion.otras_empresas, [&](db::Database& base, const QString&) { pasada(base); });
        // No half-filled figures: the values are written once all is read.
        QVector<FilaEstadisticaCaja> filas = r.filas;
        Currency saldo;
        // Row 0 is the balance, known only after the loop. The second kind (k = 1) therefore
        // writes rows 3 and 4.
        int fila = 1;
        for (size_t k = 0; k < kClasesCaja.size(); ++k) {
            const ClaseEstadistica& c = kClasesCaja[k];
            if (c.modo_b && !e.ModoB)
                continue;
            filas[fila++].valor = formatea_valor(QVariant(cifras[k].cuenta));
            filas[fila++].valor = documentos::formatea_importe_dos_monedas(QVariant::fromValue(cifras[k].importe));
            // Tickets have sign 0 and are listed without touching the balance. Receipts of 100,
            // incomes of 50 and expenses of 30 give 120, whatever the tickets come to.
            if (c.signo > 0)
                saldo += cifras[k].importe;
            else if (c.signo < 0)
                saldo -= cifras[k].importe;
        }
        filas[0].valor = documentos::formatea_importe_dos_monedas(QVariant::fromValue(saldo));
        r.filas = filas;
    } catch (const std::exception& error) {
        // A VqError carries its own description; other exceptions offer only what(). The rows stay
        // blank because filas was a copy.
        const auto* v = dynamic_cast<const VqError*>(&error);
        r.error = QStringLiteral("No se han podido calcular las estadísticas de la caja: ")
            + (v ? v->descripcion() : QString::fromUtf8(error.what()));
        return r;
    }
    return r;
}

} // namespace vq::caja
