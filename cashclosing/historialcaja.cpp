/*
 * Builds two views of a till from the company files: a table of counts and amounts per month, and
 * a list of documents with their balance. Both take table, date field and sign from
 * kClasesHistorial, and both get the tickets through tickets_cobrados instead of a query of their
 * own. calcula_acumulados_caja gathers the movements of every file before it sizes the month rows,
 * because the first month is known only after the last file. puntos_grafico and total_mostrado
 * work later on the finished rows and read the numbers back from the shown texts. A failed read
 * reaches the caller as text in the result's error field.
 */
#include "cashclosing/historialcaja.h"

#include "cashclosing/estadisticascaja.h"
#include "core/empresa.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/referencias.h"
#include "documents/documentos.h"
#include "documents/textosimporte.h"
#include "forms/filtroscifras.h"
#include "platform/error.h"
#include "platform/vbruntime.h"

#include <QLocale>
#include <QRegularExpression>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace vq::caja {

namespace {

    // The kinds of movement of a till, in the order of the chooser, of the
    // monthly column pairs and of the loading.
    struct ClaseMovimientoCaja {
        const char* tipo; // the chooser's text
        const char* tabla;
        const char* numero;
        const char* fecha;
        // Only the monthly totals look at this; carga_documentos_caja lists movements of any
        // [Estado], so its total can be higher than the months' amounts.
        bool solo_pagados; // the monthly totals count only [Estado] 'Pagado'
        // Used for the balance of the documents only. The monthly table keeps payments as plain
        // amounts in their own column.
        int signo;
        // Kinds offered only when ModoB is on. They must stay at the end of the table, since the
        // monthly totals leave them out by stopping after seven entries.
        bool modo_b;
    };

    // The position of an entry is also its meaning: entry k fills cells 2k+1 and 2k+2 of a monthly
    // row, and entry 0 is the one read through tickets_cobrados. Moving an entry moves its column
    // and its chart.
    const std::array<ClaseMovimientoCaja, 9> kClasesHistorial { {
        { "Tickets de Venta", "Cabecera Tickets de Venta", "Numero", "Fecha", false, 1, false },
        { "Recibos de Clientes", "Recibos de Clientes", "Numero Recibo", "Vencimiento", true, 1, false },
        { "Ingresos", "Ingresos", "Numero Ingreso", "Fecha", false, 1, false },
        { "Pagos a Proveedores", "Pagos a Proveedores", "Numero Pago", "Vencimiento", true, -1, false },
        { "Pagos a Representantes", "Pagos a Representantes", "Numero Pago", "Vencimiento", true, -1, false },
        { "Pagos a Camareros", "Pagos a Camareros", "Numero Pago", "Vencimiento", true, -1, false },
        { "Gastos", "Gastos", "Numero Gasto", "Fecha", false, -1, false },
        { "Cobros de Notas de Venta", "Cobros de Notas de Venta", "Numero Cobro", "Vencimiento", true, 1, true },
        { "Pagos de Notas de Compra", "Pagos de Notas de Compra", "Numero Pago", "Vencimiento", true, -1, true },
    } };

    QString q(const char* t) { return QString::fromUtf8(t); }

    // The till code as a number; a code that is none is told as such.
    int32_t codigo_caja(const QString& texto)
    {
        // Nine digits at most, so the largest code, 999999999, still fits an int32_t and toInt
        // cannot overflow. Blanks around the number are accepted; an empty text, a sign or a
        // decimal is refused. Both loaders call this inside their try, so the refusal becomes
        // their error text.
        static const QRegularExpression numero(QStringLiteral("^\\s*\\d{1,9}\\s*$"));
        if (!numero.match(texto).hasMatch())
            throw VqError(err::TypeMismatch, QStringLiteral("El código de la caja no es un número."));
        return texto.trimmed().toInt();
    }

    // Prefers the description a VqError carries; any other exception gives its what() text.
    QString causa(const std::exception& error)
    {
        const auto* v = dynamic_cast<const VqError*>(&error);
        return v ? v->descripcion() : QString::fromUtf8(error.what());
    }

    QDateTime dia(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

    // Numbers the months in one unbroken run, so that a difference counts months across years:
    // November 2023 is 2023*12+10 = 24286 and February 2024 is 24289, three later. The way back is
    // index/12 for the year and index%12+1 for the month.
    int indice_mes(const QDate& d) { return d.year() * 12 + d.month() - 1; }

} // namespace

QString nombre_mes_caja(int mes, int año)
{
    // The locale is fixed to Spanish of Spain, so the system's own language does not matter: 3 and
    // 2024 give "marzo 2024".
    return QLocale(QLocale::Spanish, QLocale::Spain).monthName(mes, QLocale::LongFormat) + u' ' + QString::number(año);
}

// Reads first and tabulates afterwards. The month rows have to be built before "Suma" and "Media
// Mensual", because building them is what fills the sums.
ResultadoAcumuladosCaja calcula_acumulados_caja(const PeticionAcumuladosCaja& peticion)
{
    const EstadoGlobal& e = estado();
    ResultadoAcumuladosCaja r;
    const QDate hoy = peticion.hoy.isValid() ? peticion.hoy : QDate::currentDate();
    const int clases = e.ModoB ? 9 : 7;
    try {
        const int32_t caja = codigo_caja(peticion.caja);
        const QDate ultimo(hoy.year(), hoy.month(), hoy.daysInMonth());
        // One pass over each company file: every movement of the till up to
        // the end of this month, one query per kind, each amount read from
        // the file its movement is in; and the due date of the till's oldest
        // receipt, whatever its state.
        struct Movimiento {
            int mes;
            int clase;
            Currency importe;
        };
        std::vector<Movimiento> movimientos;
        // Starts at the current month and is only ever lowered, by the oldest receipt or by a
        // ticket of any file. A first due date in the future therefore changes nothing, and there
        // is always at least one month row.
        int inicio = indice_mes(hoy);
        recorre_empresas(peticion.otras_empresas, [&](db::Database& base, const QString&) {
            {
                auto rs = base.openCursor(
                    QStringLiteral("SELECT MIN(M.[Vencimiento]) FROM [Recibos de Clientes] AS M WHERE M.[Caja]=?"), { caja });
                // An aggregate gives the stored date number, not a date.
                const QVariant v = rs->eof() ? QVariant() : rs->value(0);
                // MIN over no rows still gives one row, holding NULL: a till without receipts
                // leaves the start as it is.
                if (!v.isNull() && v.isValid())
                    inicio = std::min(inicio, indice_mes(vb::cdate(v).date()));
            }
            for (int k = 0; k < clases; ++k) {
                const ClaseMovimientoCaja& c = kClasesHistorial[size_t(k)];
                // The M. prefix is shared by the queries below and by tickets_cobrados, which gets
                // this same condition. The parameters follow the order of the question marks:
                // till, then last day.
                QString donde = QStringLiteral("M.[Caja]=? AND M.[%1] <= ?").arg(q(c.fecha));
                if (c.solo_pagados)
                    donde += QStringLiteral(" AND M.[Estado]='Pagado'");
                const db::Params valores { caja, dia(ultimo) };
                if (k == 0) {
                    for (const TicketCobrado& t : tickets_cobrados(base, donde, valores)) {
                        const int mes = indice_mes(t.fecha.date());
                        // Only tickets and receipts may move the start back. An expense older than
                        // both is still collected, and dropped when the months are filled.
                        inicio = std::min(inicio, mes);
                        movimientos.push_back({ mes, k, t.importe });
                    }
                    continue;
                }
                auto rs = base.openCursor(QStringLiteral("SELECT M.[%1], M.[Importe], M.[Moneda] FROM [%2] AS M WHERE ")
                                              .arg(q(c.fecha), q(c.tabla))
                        + donde,
                    valores);
                for (; !rs->eof(); rs->moveNext())
                    movimientos.push_back({ indice_mes(rs->value(0).toDate()), k,
                        Currency::fromDouble(documentos::valor_importe_movimiento(rs->value(1), rs->value(2))) });
            }
        });
        // The rows run from the month of the oldest ticket or receipt (or
        // this month) to this month; what lies before counts nowhere.
        const QDate primero = QDate(inicio / 12, inicio % 12 + 1, 1);
        // Both ends count: from 24286 (November 2023) to 24289 (February 2024) gives 4. It is
        // never below 1, which the averages rely on as their divisor.
        const int meses = indice_mes(ultimo) - inicio + 1;
        struct Cifra {
            qint64 cuenta = 0;
            Currency importe;
        };
        // One entry per month from the start, so a month without movements still gets its row,
        // with zeros.
        QVector<std::array<Cifra, 9>> cifras(meses);
        for (const Movimiento& mv : movimientos) {
            const int m = mv.mes - inicio;
            if (m < 0 || m >= meses)
                continue;
            ++cifras[m][size_t(mv.clase)].cuenta;
            cifras[m][size_t(mv.clase)].importe += mv.importe;
        }
        std::array<Cifra, 9> suma {};
        // Adds one row: the title, then the two cells that celdas returns for each kind in use.
        // With seven kinds a row has 15 cells, with nine it has 19.
        const auto fila = [&](const QString& titulo, const std::function<QStringList(int)>& celdas) {
            QStringList f { titulo };
            for (int k = 0; k < clases; ++k)
                f << celdas(k);
            r.filas.push_back(f);
        };
        for (int m = 0; m < meses; ++m) {
            const QDate d = primero.addMonths(m);
            fila(nombre_mes_caja(d.month(), d.year()), [&](int k) {
                const Cifra& c = cifras[m][size_t(k)];
                // The sums grow while the cells are made, so each month and kind must pass here
                // exactly once.
                suma[size_t(k)].cuenta += c.cuenta;
                suma[size_t(k)].importe += c.importe;
                return QStringList { formatea_valor(QVariant(c.cuenta)),
                    documentos::formatea_importe_dos_monedas(QVariant::fromValue(c.importe)) };
            });
        }
        fila(QStringLiteral("Suma"), [&](int k) {
            return QStringList { formatea_valor(QVariant(suma[size_t(k)].cuenta)),
                documentos::formatea_importe_dos_monedas(QVariant::fromValue(suma[size_t(k)].importe)) };
        });
        fila(QStringLiteral("Media Mensual"), [&](int k) {
            // The count is turned into a double before dividing, to keep the fraction: 7 tickets
            // in 2 months average 3.5, not 3. Months without movements count in the divisor too.
            return QStringList { formatea_valor(QVariant(double(suma[size_t(k)].cuenta) / meses)),
                documentos::formatea_importe_dos_monedas(
                    QVariant::fromValue(suma[size_t(k)].importe / Currency::fromInt(meses))) };
        });
    } catch (const std::exception& error) {
        // Nothing half built is handed over: on failure there are no rows, only the error.
        r.filas.clear();
        r.error = QStringLiteral("No se han podido calcular los acumulados de la caja: ") + causa(error);
    }
    return r;
}

QVector<PuntoGrafico> puntos_grafico(const QVector<QStringList>& filas, int tipo)
{
    QVector<PuntoGrafico> puntos;
    // Cell 0 is the month and each kind has a count followed by an amount, so kind 0 reads cell 2
    // and kind 2 reads cell 6.
    const int columna = 2 * tipo + 2;
    // Stops two rows early to leave out "Suma" and "Media Mensual". Written as i + 2 < size, it
    // also copes with an empty list. A missing or empty amount cell is drawn as 0.
    for (int i = 0; i + 2 < filas.size(); ++i) {
        const QStringList& f = filas[i];
        const QString texto = columna < f.size() ? quita_parentesis_final(f[columna]) : QString();
        puntos.push_back({ f.value(0), texto.isEmpty() ? 0.0 : texto_a_double(texto) });
    }
    return puntos;
}

// ---- Documents --------------------------------------------------------------

QStringList tipos_de_eleccion(const QString& eleccion, bool modo_b)
{
    // A kind that needs modo_b gives an empty list when modo_b is off, as does an unknown text;
    // carga_documentos_caja then ends with the lone "[Ninguno]" row.
    QStringList tipos;
    for (const ClaseMovimientoCaja& c : kClasesHistorial)
        if ((!c.modo_b || modo_b) && (eleccion == kTodosDocumentos || eleccion == q(c.tipo)))
            tipos << q(c.tipo);
    return tipos;
}

int signo_documento(const QString& tipo)
{
    for (const ClaseMovimientoCaja& c : kClasesHistorial)
        if (tipo == q(c.tipo))
            return c.signo;
    return 0;
}

QVector<ColumnaDocumentos> columnas_documentos(bool dual, bool con_empresa)
{
    // The columns follow the order of the first fields of FilaDocumentoCaja. The amount is wider
    // with two currencies, as its text then carries the second one in parentheses.
    QVector<ColumnaDocumentos> c { { QStringLiteral("Documento"), 1800, false }, { QStringLiteral("Numero"), 850, true },
        { QStringLiteral("Fecha/Vencimiento"), 1600, false }, { QStringLiteral("Importe"), dual ? 2100 : 1100, true } };
    if (con_empresa)
        c.push_back({ QStringLiteral("Empresa"), 3000, false });
    return c;
}

// Rows come file by file, within a file kind by kind, and within a kind by number from high to
// low; they are not merged by date.
ResultadoDocumentosCaja carga_documentos_caja(const PeticionDocumentosCaja& p)
{
    const EstadoGlobal& e = estado();
    ResultadoDocumentosCaja r;
    r.columnas = columnas_documentos(e.MonedaDual, p.otras_empresas);
    const QStringList tipos = tipos_de_eleccion(p.tipo, e.ModoB);
    const bool todos = p.tipo == kTodosDocumentos;
    QDateTime desde, hasta;
    if (p.con_fechas) {
        // A text that cannot be read as a date is not reported here: its date stays invalid and
        // the check below answers with one message for every bad or missing date, before any file
        // is read.
        try {
            desde = texto_a_fecha(p.desde);
            hasta = texto_a_fecha(p.hasta);
        } catch (const std::exception&) {
        }
        if (p.desde.trimmed().isEmpty() || p.hasta.trimmed().isEmpty() || !desde.isValid() || !hasta.isValid()) {
            r.error = kFaltanFechasCaja;
            return r;
        }
    }
    try {
        const int32_t caja = codigo_caja(p.caja);
        recorre_empresas(p.otras_empresas, [&](db::Database& base, const QString& fichero) {
            // The company cell: one lookup per file, not per row.
            const QString empresa
                = p.otras_empresas ? dime_datos_empresa_fichero(fichero, false, 0) : QString();
            for (const QString& tipo : tipos) {
                // Always found, because the names in tipos were taken from this same table.
                const ClaseMovimientoCaja* c = nullptr;
                for (const ClaseMovimientoCaja& k : kClasesHistorial)
                    if (tipo == q(k.tipo))
                        c = &k;
                QString donde = QStringLiteral("M.[Caja]=?");
                db::Params valores { caja };
                if (p.con_fechas) {
                    donde += QStringLiteral(" AND M.[%1] BETWEEN ? AND ?").arg(q(c->fecha));
                    // Added after the till, in the order of the question marks: till, from, to.
                    valores.positional << QVariant(desde) << QVariant(hasta);
                }
                const auto añade = [&](const QVariant& numero, const QVariant& fecha, Currency importe) {
                    FilaDocumentoCaja f { tipo, formatea_valor(numero), formatea_valor(fecha),
                        documentos::formatea_importe_dos_monedas(QVariant::fromValue(importe)), empresa, fichero,
                        importe };
                    r.total += todos ? (c->signo < 0 ? -importe : importe) : importe;
                    r.filas.push_back(f);
                };
                if (c == &kClasesHistorial[0]) {
                    std::vector<TicketCobrado> tickets = tickets_cobrados(base, donde, valores);
                    // Puts the tickets in the descending order that the other kinds get from their
                    // ORDER BY.
                    std::sort(tickets.begin(), tickets.end(),
                        [](const TicketCobrado& a, const TicketCobrado& b) { return a.numero > b.numero; });
                    for (const TicketCobrado& t : tickets)
                        añade(QVariant(t.numero), QVariant(t.fecha), t.importe);
                    continue;
                }
                auto rs = base.openCursor(
                    QStringLiteral("SELECT M.[%1], M.[%2], M.[Importe], M.[Moneda] FROM [%3] AS M WHERE %4 ORDER BY M.[%1] DESC")
                        .arg(q(c->numero), q(c->fecha), q(c->tabla), donde),
                    valores);
                for (; !rs->eof(); rs->moveNext())
                    añade(rs->value(0), rs->value(1),
                        Currency::fromDouble(documentos::valor_importe_movimiento(rs->value(2), rs->value(3))));
            }
        });
    } catch (const std::exception& error) {
        r.error = QStringLiteral("No se han podido leer los documentos de la caja: ") + causa(error);
        return r;
    }
    // Tested after every file has been read, so the placeholder appears only when none of them had
    // a row.
    if (r.filas.isEmpty())
        r.filas.push_back({ kNingunDocumento, {}, {}, {}, {}, {}, {} });
    return r;
}

// Adds the shown texts and not the exact valor, so the sum agrees with what the user can read in
// the chosen rows. Indices outside the list are skipped.
Currency total_mostrado(const QVector<FilaDocumentoCaja>& filas, const QVector<int>& indices, const QString& eleccion)
{
    Currency suma;
    const bool todos = eleccion == kTodosDocumentos;
    for (const int i : indices) {
        if (i < 0 || i >= filas.size())
            continue;
        const FilaDocumentoCaja& f = filas[i];
        // The "[Ninguno]" row has sign 0 and is passed over, so its empty amount is never read.
        const int signo = signo_documento(f.tipo);
        if (signo == 0)
            continue;
        const QString texto = quita_parentesis_final(f.importe);
        Currency v;
        if (!texto.isEmpty())
            v = Currency::fromDouble(texto_a_double(texto));
        suma += todos && signo < 0 ? -v : v;
    }
    return suma;
}

QStringList rotulos_totales(const QString& eleccion) { return rotulos_sumas(eleccion == kTodosDocumentos); }

QString titulo_documentos_caja(const QString& codigo, const QString& nombre)
{
    return QStringLiteral("Documentos de la caja : ") + codigo + QStringLiteral(" - ") + nombre;
}

} // namespace vq::caja
