/*
 * Builds the closing page as one string, appended to from top to bottom. The shift average is
 * obtained and the shown figures are parsed first, so an unreadable figure or a missing shift
 * throws before any markup is written; the incomes and expenses are read later, while their rows
 * are being added. Between parsing and formatting the figures travel as Currency, so the sums and
 * the drawer difference are not worked out on texts. The helpers keep no state: they read the open
 * company file and the global state. Text is escaped where it enters the markup, and the row
 * builder takes its arguments as finished markup.
 */
#include "cashclosing/informecierre.h"
#include "core/monedas.h"

#include "core/consultas.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/textoregistro.h"
#include "documents/documentos.h"
#include "documents/valores.h"
#include "platform/db/database.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/vbruntime.h"
#include "pos/cobro/cobroticket.h"


namespace vq::caja {

namespace informe_cierre_detalle {

    // A control character a record brought goes as a blank on the page.
    QString esc(const QString& t) { return blanquea_controles_pagina(t).toHtmlEscaped(); }

    // Two decimals, grouped, then "&nbsp;" and the currency text.
    QString con_moneda(Currency x, const QString& moneda)
    {
        // Rounding comes before the format, so the two decimals shown are those of the half-up
        // rule. The result holds an entity and must not go through esc again, or the page would
        // show "&nbsp;" as text.
        return vb::format(QVariant::fromValue(x.roundHalfUp(2)), QStringLiteral("Standard")) + QStringLiteral("&nbsp;")
            + esc(moneda);
    }

    // The text goes to the page without esc, and for the change it is read back by
    // lee_importe_mostrado, so it must stay a form that function can read.
    QString dinero(Currency x) { return formatea_valor(QVariant::fromValue(x), estado().MonedaPrincipal); }

    // The average of the operations logged since the shift began.
    QString media_operaciones()
    {
        // The setting gives just the shift's number; its day and hour are two separate fields of
        // the [Turnos] row.
        const int32_t turno = texto_a_long(settings().get(QStringLiteral("Tickets"), QStringLiteral("UltimoTurno")));
        const auto fecha = busca_campo_tabla(QStringLiteral("Turnos"), turno, QStringLiteral("Fecha"));
        const auto hora = busca_campo_tabla(QStringLiteral("Turnos"), turno, QStringLiteral("Hora"));
        if (!fecha || !hora)
            throw VqError(err::NoCurrentRecord, QStringLiteral("No existe el turno %1.").arg(turno));
        const QDate dia = fecha->toDateTime().date();
        // The hour is set on the zero day of OLE dates, since [Hora] is compared apart from
        // [fecha]. For a shift begun at 18:00, an operation at 18:30 that day counts, one at 09:00
        // that day does not, and one at 09:00 the next day does.
        const QDateTime desde(QDate(1899, 12, 30), hora->toDateTime().time());
        // From the shift's start: a later day at any hour, its own day from its hour on.
        auto c = base_empresa_abierta().openCursor(
            QStringLiteral("SELECT Sum([Total]) AS suma, Count([Total]) AS contador FROM [Logusuarios] "
                           "WHERE [fecha] >= ? OR ([fecha] >= ? AND [fecha] < ? AND [Hora] >= ?)"),
            { QDateTime(dia.addDays(1), QTime(0, 0)), QDateTime(dia, QTime(0, 0)), QDateTime(dia.addDays(1), QTime(0, 0)),
                desde });
        if (c->eof())
            return {};
        // A Sum without grouping gives one row even when nothing matches, with a null sum and a
        // count of zero; that case leaves the average empty and avoids dividing by zero. A sum of
        // 30 over 4 operations averages 7.50. Count skips rows whose [Total] is null, as Sum does.
        const QVariant suma = c->value(0);
        const int64_t contador = int64_t(c->number(1));
        QString media;
        if (contador > 0 && !suma.isNull())
            media = dinero(documentos::importe_de(suma) / Currency::fromInt(contador));
        return formatea_valor(suma) + QStringLiteral(" &euro; / ") + formatea_valor(qlonglong(contador))
            + QStringLiteral(" (") + media + QStringLiteral(" &euro;) ");
    }

    // The open incomes or expenses of the till: heading row and list, or "".
    QString bloque(int32_t caja, bool ingresos)
    {
        // Table and column names cannot be bound as query parameters, so they are put in from
        // these fixed texts, while the till and the flag are bound.
        const QString tabla = ingresos ? QStringLiteral("Ingresos") : QStringLiteral("Gastos");
        const QString clave = ingresos ? QStringLiteral("Numero Ingreso") : QStringLiteral("Numero Gasto");
        auto c = base_empresa_abierta().openCursor(QStringLiteral("SELECT [Importe], [Causante], [Moneda] FROM [%1] "
                                                                  "WHERE [Caja]=? AND [Historico]=? ORDER BY [%2]")
                                                       .arg(tabla, clave),
            { caja, -1 });
        QString lista;
        Currency suma;
        int64_t filas = 0;
        const documentos::ReglasRedondeo reglas = documentos::reglas_empresa();
        for (; !c->eof(); c->moveNext(), ++filas) {
            // A movement without an amount stops the whole report; counted as zero it would
            // falsify the sum in the heading.
            const QVariant leido = c->value(0);
            if (leido.isNull())
                throw VqError(err::TypeMismatch, QStringLiteral("Un movimiento de %1 no tiene importe.").arg(tabla));
            // In the main currency, as the sum and the rest of the report.
            const Currency importe = documentos::importe_movimiento(leido, c->value(2), reglas);
            lista += QStringLiteral("<tr>") + (ingresos ? QStringLiteral("<td >  </td>") : QStringLiteral("<td >        </td>"))
                + QStringLiteral("<td > ") + esc(formatea_valor(QVariant(importe.toDouble()))) + QStringLiteral(" - ")
                + esc(c->text(1)) + QStringLiteral(" </td></tr>");
            suma += importe;
        }
        // Without movements the block is empty, so the page shows no heading with a zero sum.
        if (filas == 0)
            return {};
        lista += ingresos ? QStringLiteral("<tr><td >  </td><td >  </td></tr>")
                          : QStringLiteral("<tr><td>    </td><td>     </td></tr>");
        // The heading is composed last because its sum is known only after the loop, yet it goes
        // ahead of the rows: 10.00 and 5.50 are headed by 15.50.
        return QStringLiteral("<tr>")
            + (ingresos ? QStringLiteral("<td class=\"linea\" >  </td>") : QStringLiteral("<td class=\"linea\" >    </td>"))
            + (ingresos ? QStringLiteral("<td class=\"linea\"> Ingresos: ") : QStringLiteral("<td class=\"linea\"> Gastos: "))
            + dinero(suma) + QStringLiteral(" Euros </td></tr>") + lista;
    }

    // Both arguments are inserted as they come, since some hold entities such as "&oacute;"; the
    // caller escapes whatever is plain text.
    QString fila(const QString& etiqueta, const QString& valor)
    {
        return QStringLiteral("<tr><td class=\"linea\" >") + etiqueta + QStringLiteral("</td><td class=\"linea\"> ")
            + valor + QStringLiteral("</td></tr>");
    }

} // namespace informe_cierre_detalle

Currency lee_importe_mostrado(const QString& texto)
{
    // A blank field has its own message but the same error code as an unreadable one, so callers
    // handle both alike.
    if (texto.trimmed().isEmpty())
        throw VqError(err::TypeMismatch, QStringLiteral("No coinciden los tipos: importe vacío"));
    // Read exactly, as the payment window reads its amounts.
    const std::optional<Currency> importe = pos::lee_importe_cobro(texto);
    if (!importe)
        throw VqError(err::TypeMismatch, QStringLiteral("No coinciden los tipos"));
    return *importe;
}

QString genera_informe_cierre_html(const DatosInformeCierre& d, const QTime& hora)
{
    using namespace informe_cierre_detalle;
    const EstadoGlobal& e = estado();
    // The amounts are in the company's main currency.
    const QString moneda = texto_de_moneda(e.MonedaPrincipal);

    const QString media = media_operaciones();
    const Currency efectivo = lee_importe_mostrado(d.efectivo);
    const Currency tarjeta = lee_importe_mostrado(d.tarjeta);
    const Currency contado = lee_importe_mostrado(d.importe_caja);
    const Currency esperado = lee_importe_mostrado(d.total);
    // The change first takes the main currency's decimals.
    const Currency cambio = lee_importe_mostrado(dinero(Currency::fromDouble(texto_a_single(d.saldo_inicial))));
    const QString total_tickets = con_moneda(efectivo + tarjeta, moneda);
    // The day given to the time is a mere carrier, as "Long Time" prints the hour alone. The
    // result is still plain text and is escaped where it is inserted.
    const QString momento = d.fecha + QStringLiteral(" / ")
        + vb::format(QDateTime(QDate(1899, 12, 30), hora), QStringLiteral("Long Time"));

    QString h;
    h += QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">");
    h += QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\">");
    h += QStringLiteral("<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />"
                        "<style type=\"text/css\">.linea {    border-bottom-width: 2px;    border-bottom-style: solid;"
                        "    border-bottom-color: #000;}</style></head>");
    h += QStringLiteral("<body><blockquote>&nbsp;</blockquote>"
                        "<table width=\"351\" border=\"0\" cellpadding=\"8\" cellspacing=\"0\">");
    h += QStringLiteral("  <tr>    <td colspan=\"2\" align=\"center\"><h1>") + esc(e.RazonSocialEmpresa)
        + QStringLiteral("</h1></td></tr>");
    h += QStringLiteral(" <tr> <td colspan=\"2\" align=\"center\"><h4>") + esc(e.DomicilioEmpresa) + QStringLiteral(" - ")
        + esc(e.ProvinciaEmpresa) + QStringLiteral("</h4></td></tr>");
    h += QStringLiteral("<tr>    <td align=\"left\">&nbsp;</td>    <td>&nbsp;</td></tr>");
    h += QStringLiteral(" <tr><td class=\"linea\" width=\"131\"><strong>Total Caja: </strong></td>"
                        "<td class=\"linea\" width=\"204\"><strong>")
        + total_tickets + QStringLiteral("</strong></td></tr>");
    h += QStringLiteral(" <tr><td class=\"linea\" width=\"131\">Cierre de caja:</td><td class=\"linea\" width=\"204\">")
        + esc(momento) + QStringLiteral("</td></tr>");
    h += QStringLiteral("<tr><td class=\"linea\" >") + esc(d.campo_efectivo) + QStringLiteral("</td><td class=\"linea\">")
        + con_moneda(efectivo, moneda) + QStringLiteral("</td></tr>");
    h += fila(esc(d.campo_tarjeta), con_moneda(tarjeta, moneda));
    h += fila(QStringLiteral("Total F Simpificadas:"), total_tickets);
    h += fila(QStringLiteral("Cambio:"), con_moneda(cambio, moneda));
    // This is the window's own total, not a sum made here of the rows above.
    h += fila(QStringLiteral("T. Tickets + cambio: "), dinero(esperado));
    h += fila(QStringLiteral("Recuento de caj&oacute;n: "), con_moneda(contado, moneda));
    // Counted minus expected: 250.00 counted against 255.50 expected gives -5.50, so a shortage is
    // negative and a surplus positive.
    h += fila(QStringLiteral("Descuadre: "), dinero(contado - esperado));
    h += fila(QStringLiteral("Importe / Modificaciones (media):"), media);
    h += QStringLiteral("<tr><td >  </td><td >  </td></tr>");
    // A failure while reading the movements throws out of the function, and the half-built page is
    // dropped with it.
    h += bloque(d.caja, true);
    h += bloque(d.caja, false);
    h += fila(QStringLiteral("Realizado por:"), esc(d.camarero));
    h += QStringLiteral("</table></body></html>");
    return h;
}

} // namespace vq::caja
