/*
 * Rebuilds the figures of stored cash closings from their tickets and lays them out as rows of
 * text for a list, a printout and an export. lista_historicos reads the closings in range, gathers
 * the ticket lines of them all in one query, and hands each closing's cash and card halves to
 * procesa_lineas, which adds both to one CifrasCierre. That helper expects the lines of a ticket
 * to be adjacent, an order sql_lineas provides. The column order of the rows is shared by position
 * with the headers, the widths and rejilla_historicos, so a column added in one place must be
 * added in all of them.
 */
#include "cashclosing/historicoscierres.h"

#include "cashclosing/totalescierre.h"

#include "core/consultas.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/mdlglobal.h"
#include "documents/documentos.h"
#include "documents/valores.h"
#include "platform/error.h"
#include "platform/vbruntime.h"
#include "platform/windowservices.h"

#include <QDir>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace vq::caja {

namespace {

    // Bracketed for splicing into SQL text; the column checks in lista_historicos pass the same
    // table name without brackets.
    const QString kCabeceraTickets = QStringLiteral("[Cabecera Tickets de Venta]");
    const QString kSeparadorHistorico = QStringLiteral("--------");

    // One ticket line as a closing's pass reads it, with its ticket's header.
    struct LineaHistorico {
        int32_t ticket = 0;
        PagoTicketCierre pago; // handed amounts in the main currency
        double descuento_pp = 0;
        int moneda = 0;
        Currency propina; // in the ticket's currency
        // Left unset when the table has no such column, and handed on unset to the ticket's
        // reckoning, so a missing column stays distinct from a stored zero.
        std::optional<Currency> gastos, portes;
        double precio = 0; // in the ticket's currency
        double cantidad = 0;
        double descuento = 0;
        // Kept as read; procesa_lineas turns it into a number when it builds the document line.
        QVariant iva;
        QString articulo;
    };

    // The figures of one closing.
    struct CifrasCierre {
        Currency efectivo, tarjeta;
        // Indexed by the whole tax rate, 0 to 50, hence 51 entries: a 21 % share goes to entry 21.
        // bruto holds base plus tax, impuesto the tax alone.
        std::array<Currency, 51> bruto {}, impuesto {};
    };

    // The header columns the ticket's reckoning needs beyond the fixed ones,
    // where the table has them.
    struct ColumnasOpcionales {
        bool propina = false, gastos = false, portes = false;
    };

    // lee_linea reads these columns by position, so their order is a contract between the two. C
    // is the ticket header and L its lines, as aliased in sql_lineas.
    const char* const kColumnasLinea = "C.[Numero], C.[Forma de Pago], C.[FormaPago2], C.[Entrega], C.[Entrega2], "
                                       "C.[Descuento PP], L.[Precio], L.[Cantidad], L.[Descuento], L.[IVA], C.[Moneda], "
                                       "C.[Cuenta], C.[FormaPago1], C.[FormaPago3], C.[Entrega3], L.[Articulo]";

    // donde is spliced in as it stands, so callers pass fixed text with ? marks and bind the
    // values when they open the cursor.
    QString sql_lineas(const QString& donde, const ColumnasOpcionales& o)
    {
        QString columnas = QString::fromUtf8(kColumnasLinea);
        if (o.propina)
            columnas += QStringLiteral(", C.[Importe Propina]");
        if (o.gastos)
            columnas += QStringLiteral(", C.[Gastos]");
        if (o.portes)
            columnas += QStringLiteral(", C.[Portes]");
        // Historico goes first, which shifts the fixed columns to positions 1 to 16. The ORDER BY
        // keeps a ticket's lines together, which procesa_lineas relies on to find where one ticket
        // ends and the next begins.
        return QStringLiteral("SELECT C.[Historico], ") + columnas + QStringLiteral(" FROM ") + kCabeceraTickets
            + QStringLiteral(" AS C INNER JOIN [Lineas Tickets de Venta] AS L ON C.[Numero] = L.[Numero] WHERE ") + donde
            + QStringLiteral(" ORDER BY C.[Historico], C.[Numero], L.[Linea]");
    }

    LineaHistorico lee_linea(
        const db::Cursor& rs, const ColumnasOpcionales& o, const documentos::ReglasRedondeo& reglas)
    {
        using documentos::importe_de;
        using documentos::numero_de;
        LineaHistorico l;
        l.ticket = documentos::entero_de(rs.value(1));
        // Prices are kept in the ticket's currency and reckoned in it; the
        // handed amounts are added up in the main one, as the closing does.
        l.moneda = documentos::entero_de(rs.value(11));
        // Reads l.moneda through a reference at the moment of the call, so the currency has to be
        // set before the first handed amount is converted.
        const auto entrega
            = [&](int col) { return entrega_cierre_principal(numero_de(rs.value(col)), l.moneda, reglas); };
        PagoTicketCierre& p = l.pago;
        p.forma = rs.value(2).toString();
        p.forma2 = rs.value(3).toString();
        p.entrega = entrega(4);
        p.entrega2 = entrega(5);
        p.cuenta = numero_de(rs.value(12)) != 0;
        p.forma1 = rs.value(13).toString();
        p.forma3 = rs.value(14).toString();
        p.entrega3 = entrega(15);
        l.articulo = rs.value(16).toString();
        l.descuento_pp = numero_de(rs.value(6));
        l.precio = numero_de(rs.value(7));
        l.cantidad = numero_de(rs.value(8));
        l.descuento = numero_de(rs.value(9));
        l.iva = rs.value(10);
        // The optional columns follow the sixteen fixed ones, and n moves on only for those that
        // were selected. Without a tip column but with the other two, gastos is column 17 and
        // portes 18. The tests must keep the order used in sql_lineas.
        int n = 17;
        if (o.propina)
            l.propina = importe_de(rs.value(n++));
        if (o.gastos)
            l.gastos = importe_de(rs.value(n++));
        if (o.portes)
            l.portes = importe_de(rs.value(n++));
        return l;
    }

    // The lines of one pass, in ticket order. Each ticket is reckoned once,
    // as the till charged it (documents/totales), and goes to cash and card
    // as the closing counted it: by the rows of its payment, what each
    // method took of the charge, tip included; its share and tax of each
    // rate go to the per-rate tables.
    void procesa_lineas(const QVector<LineaHistorico>& lineas, CifrasCierre& c)
    {
        // Adds to c without clearing it, so the cash half and the card half of a closing can be
        // passed in turn. An empty list leaves c unchanged.
        const documentos::ReglasRedondeo reglas = documentos::reglas_empresa();
        // Lets calcula_totales fetch another document by kind and number; the two arguments change
        // places on the way to lee_documento.
        const documentos::ResolutorAlbaranes resolutor = [](const QString& tipo, int32_t numero) {
            return documentos::lee_documento(numero, tipo);
        };
        // Has no step of its own: the inner loop moves i past the current ticket. That loop takes
        // at least the line cab refers to, so the outer one always advances.
        for (qsizetype i = 0; i < lineas.size();) {
            // The first line of a ticket stands for its header, since the join repeats the header
            // columns on each of its lines.
            const LineaHistorico& cab = lineas[i];
            documentos::DocumentoEntrada doc;
            doc.tipo = documentos::kTickets;
            doc.cabecera.numero = cab.ticket;
            doc.cabecera.descuento_pp = cab.descuento_pp;
            doc.cabecera.moneda = cab.moneda;
            doc.cabecera.gastos = cab.gastos;
            doc.cabecera.portes = cab.portes;
            // A ticket of three lines at positions 4, 5 and 6 becomes one document with three
            // lines and leaves i at 7, the start of the next ticket.
            for (; i < lineas.size() && lineas[i].ticket == cab.ticket; ++i) {
                const LineaHistorico& l = lineas[i];
                documentos::LineaDocumento d;
                d.articulo = l.articulo;
                d.cantidad = l.cantidad;
                d.precio = l.precio;
                d.descuento = l.descuento;
                d.iva = documentos::numero_de(l.iva);
                doc.lineas.push_back(d);
            }
            const documentos::TotalesDocumento t = documentos::calcula_totales(doc, reglas, resolutor);
            // Rounded in the ticket's own currency before it joins the charge.
            const Currency propina = reglas.redondea(cab.propina, cab.moneda);
            Currency total;
            // Also fills total through the pointer, so it has to run before cobro_ticket_cierre,
            // which takes both figures.
            const Currency cobrado = cobrado_ticket_principal(t, propina, reglas, &total);
            const CobroTicketCierre cobro = cobro_ticket_cierre(cab.pago, cobrado, total);
            c.efectivo += cobro.suma(ClaseCobroCierre::Efectivo);
            c.tarjeta += cobro.suma(ClaseCobroCierre::Tarjeta);
            for (const documentos::SlotImpuesto& s : t.desglose.iva) {
                const double k = std::nearbyint(s.tipo); // halves to even
                // The arrays have no entry for such a rate. The skip touches the tax tables alone:
                // the ticket's cash and card were added before this loop.
                if (k < 0 || k > 50)
                    continue;
                const auto principal = [&](Currency v) { return documentos::importe_a_moneda_principal(v, cab.moneda); };
                // Base and tax are added in the ticket's currency and converted as one amount; the
                // tax is then converted on its own. The shown base is later obtained by
                // subtracting one from the other.
                c.bruto[size_t(k)] += principal(s.base + s.cuota);
                c.impuesto[size_t(k)] += principal(s.cuota);
            }
        }
    }

    QString importe_texto(Currency v) { return formatea_valor(QVariant::fromValue(v), int(estado().MonedaPrincipal)); }

    // Turns a shown amount back into a number, so that later sums work on what the reader sees; an
    // empty text counts as zero.
    Currency leido(const QString& texto) { return texto.isEmpty() ? Currency() : Currency::fromDouble(texto_a_double(texto)); }

    // A whole tax rate slot: the rate rounded, halves to even; -1 outside 0..50.
    int hueco_iva(double tasa)
    {
        // Must round as procesa_lineas does, or a configured rate would look in a different entry
        // from the one its tickets were added to. A tie goes to the even number: 10.5 gives 10 and
        // 11.5 gives 12.
        const double k = std::nearbyint(tasa);
        return k < 0 || k > 50 ? -1 : int(k);
    }

    QString tasa_texto(double tasa) { return vb::cstr(QVariant(tasa)); }

    QString causa_historico(const std::exception& error)
    {
        // A pointer cast yields null for any other exception instead of throwing, and what() then
        // supplies the text.
        const auto* v = dynamic_cast<const VqError*>(&error);
        return v ? v->descripcion() : QString::fromUtf8(error.what());
    }

} // namespace

// Eight fixed headers, two for each configured rate and two for the ticket numbers, in the order
// lista_historicos fills its cells. The rates are read at the time of the call, so the captions
// follow the company's current settings.
QStringList cabeceras_historicos()
{
    QStringList c { QStringLiteral("Num"), QStringLiteral("Fecha"), QStringLiteral("Caja"), QStringLiteral("Caja"),
        QStringLiteral("Total Efectivo"), QStringLiteral("Total Tarjeta"), QStringLiteral("Saldo Inicial Caja"),
        QStringLiteral("Total") };
    for (const double tasa : estado().PorcentajeIva)
        c << QStringLiteral("Base ") + tasa_texto(tasa) << QStringLiteral("IVA ") + tasa_texto(tasa);
    c << QStringLiteral("Tickets Inicial") << QStringLiteral("Tickets Final");
    return c;
}

QVector<int> anchos_historicos()
{
    // The zero hides the third column, the bare till code; the fourth shows that code together
    // with the till's name.
    QVector<int> a { 780, 1400, 0, 2000, 1700, 1600, 2100, 900 };
    // Ten columns: a base and a tax for each of five rates.
    for (int i = 0; i < 10; ++i)
        a << 950;
    a << 1700 << 1700;
    return a;
}

// Reports failure through the result instead of throwing: the error text is set and the rows are
// empty. With no closing in range both stay empty, and no summary rows are made either.
ResultadoHistoricos lista_historicos(const PeticionHistoricos& p)
{
    const EstadoGlobal& e = estado();
    ResultadoHistoricos r;
    try {
        if (!e.BaseDatosEmpresa)
            throw VqError(err::Generic, QStringLiteral("No hay ninguna empresa abierta."));
        db::Database& base = *e.BaseDatosEmpresa;
        QString donde = QStringLiteral("[Fecha] BETWEEN ? AND ?");
        // The last day runs to 23:59:59, so a closing made during that day is included.
        db::Params valores { QDateTime(p.desde, QTime(0, 0)), QDateTime(p.hasta, QTime(23, 59, 59)) };
        if (!p.todas) {
            // Nine digits at most, so the number fits a 32-bit int (999999999 is below 2147483647)
            // and toInt cannot overflow. Blanks around it are allowed here and trimmed before the
            // conversion.
            static const QRegularExpression digitos(QStringLiteral("^\\s*\\d{1,9}\\s*$"));
            if (!digitos.match(p.caja).hasMatch())
                throw VqError(err::TypeMismatch, QStringLiteral("El número de caja no es válido."));
            donde += QStringLiteral(" AND [Caja]=?");
            valores.positional << p.caja.trimmed().toInt();
        }
        // The four texts are the ends of the cash and the card ticket ranges. They stay as text
        // because an empty one means that half of the closing is not to be counted.
        struct Cierre {
            int32_t numero;
            QVariant fecha, caja, saldo;
            QString ini_e, fin_e, ini_t, fin_t;
        };
        QVector<Cierre> cierres;
        {
            auto rs = base.openCursor(QStringLiteral("SELECT [Numero], [Fecha], [Caja], [Saldo Inicial Caja], "
                                                     "[Ticket Inicial Efectivo], [Ticket Final Efectivo], "
                                                     "[Ticket Inicial Tarjeta], [Ticket Final Tarjeta] "
                                                     "FROM [Histórico Cierres Caja] WHERE ")
                    + donde,
                valores);
            for (; !rs->eof(); rs->moveNext())
                cierres.push_back({ documentos::entero_de(rs->value(0)), rs->value(1), rs->value(2), rs->value(3),
                    rs->text(4), rs->text(5), rs->text(6), rs->text(7) });
        }
        r.cierres = int(cierres.size());
        // Leaves before first() is called, which needs a non-empty list.
        if (cierres.isEmpty())
            return r;
        // The span from lowest to highest number serves as the range of the two bulk queries. It
        // may take in closings that were not asked for, such as another till's; their rows are
        // read but never looked up.
        int32_t menor = cierres.first().numero, mayor = menor;
        for (const Cierre& c : cierres) {
            menor = std::min(menor, c.numero);
            mayor = std::max(mayor, c.numero);
        }
        // One read of the till names, one of the stamped ticket ranges and one
        // of the lines of every listed closing.
        QHash<int32_t, QString> nombres;
        {
            auto rs = base.openCursor(QStringLiteral("SELECT [Codigo], [Nombre] FROM [Cajas]"));
            for (; !rs->eof(); rs->moveNext())
                nombres.insert(documentos::entero_de(rs->value(0)), formatea_valor(rs->value(1)));
        }
        // First and last ticket by closing number, over cash and card together. A closing with no
        // stamped ticket has no entry, so its last two cells stay empty even when its figures come
        // from the stored range.
        QHash<int32_t, QPair<QString, QString>> extremos;
        {
            auto rs = base.openCursor(QStringLiteral("SELECT [Historico], MIN([Numero]), MAX([Numero]) FROM ")
                    + kCabeceraTickets + QStringLiteral(" WHERE [Historico] BETWEEN ? AND ? GROUP BY [Historico]"),
                { menor, mayor });
            for (; !rs->eof(); rs->moveNext())
                extremos.insert(documentos::entero_de(rs->value(0)), { formatea_valor(rs->value(1)), formatea_valor(rs->value(2)) });
        }
        const QString cabecera = QStringLiteral("Cabecera Tickets de Venta");
        // Asked once, before any ticket query, as both the bulk read and por_rango build and read
        // their columns from the same answer.
        const ColumnasOpcionales opcionales { base.fieldExists(cabecera, QStringLiteral("Importe Propina")),
            base.fieldExists(cabecera, QStringLiteral("Gastos")), base.fieldExists(cabecera, QStringLiteral("Portes")) };
        const documentos::ReglasRedondeo reglas = documentos::reglas_empresa();
        // Lines by closing number, split by payment method. Appending in cursor order keeps the
        // lines of each ticket adjacent within its list.
        QHash<int32_t, QVector<LineaHistorico>> efectivo, tarjeta;
        {
            auto rs = base.openCursor(
                sql_lineas(QStringLiteral("C.[Historico] BETWEEN ? AND ?"), opcionales), { menor, mayor });
            for (; !rs->eof(); rs->moveNext()) {
                const LineaHistorico l = lee_linea(*rs, opcionales, reglas);
                // A null method belongs to neither half. The range query agrees, since in SQL
                // neither = nor <> holds for a null.
                if (rs->value(2).isNull())
                    continue;
                // The two stored ranges part the tickets as the closing did.
                (l.pago.forma == u"Efectivo" ? efectivo : tarjeta)[documentos::entero_de(rs->value(0))].push_back(l);
            }
        }
        // A closing whose tickets were never stamped: the tickets in its stored range.
        const auto por_rango = [&](const QString& ini, const QString& fin, bool en_efectivo) {
            QVector<LineaHistorico> lineas;
            auto rs = base.openCursor(sql_lineas(QStringLiteral("C.[Forma de Pago] ")
                                          + (en_efectivo ? QStringLiteral("=") : QStringLiteral("<>"))
                                          + QStringLiteral(" 'Efectivo' AND C.[Numero] BETWEEN ? AND ?"),
                                          opcionales),
                { texto_a_long(ini), texto_a_long(fin) });
            for (; !rs->eof(); rs->moveNext())
                lineas.push_back(lee_linea(*rs, opcionales, reglas));
            return lineas;
        };

        std::array<Currency, 5> total_base {}, total_iva {};
        Currency total_efectivo, total_tarjeta, total_suma;
        QVector<QStringList> filas;
        for (const Cierre& c : cierres) {
            CifrasCierre cifras;
            // Both ends are needed for the half to count; with either one empty it adds nothing,
            // stamped tickets or not.
            if (!c.ini_e.isEmpty() && !c.fin_e.isEmpty()) {
                const QVector<LineaHistorico> l = efectivo.value(c.numero);
                // The fallback is decided for each half on its own: a closing may take its cash
                // from stamped tickets and its card from the stored range.
                procesa_lineas(l.isEmpty() ? por_rango(c.ini_e, c.fin_e, true) : l, cifras);
            }
            if (!c.ini_t.isEmpty() && !c.fin_t.isEmpty()) {
                const QVector<LineaHistorico> l = tarjeta.value(c.numero);
                procesa_lineas(l.isEmpty() ? por_rango(c.ini_t, c.fin_t, false) : l, cifras);
            }
            QStringList f;
            // Padded to four digits: closing 7 shows as 0007. The sort below compares this text,
            // and the padding makes text order equal number order up to 9999. cierre_de_fila reads
            // the number back.
            f << QStringLiteral("%1").arg(c.numero, 4, 10, QLatin1Char('0')) << formatea_valor(c.fecha)
              << formatea_valor(c.caja);
            const int32_t caja = documentos::entero_de(c.caja);
            // A code with no till in the table gets kNoExiste in place of a name.
            f << formatea_valor(c.caja) + QStringLiteral(" - ") + nombres.value(caja, kNoExiste);
            f << importe_texto(cifras.efectivo) << importe_texto(cifras.tarjeta)
              << importe_texto(documentos::importe_de(c.saldo)) << importe_texto(cifras.efectivo + cifras.tarjeta);
            for (size_t n = 0; n < 5; ++n) {
                const int k = hueco_iva(e.PorcentajeIva[n]);
                // A rate with no entry still takes its two cells, so the columns after it do not
                // shift.
                if (k < 0) {
                    f << QString() << QString();
                    continue;
                }
                // If the gross shows as 121,00 and the tax as 21,00, the base is 121 - 21 = 100,
                // so the three figures agree as displayed even where the stored amounts carry more
                // decimals.
                const QString iva = importe_texto(cifras.impuesto[size_t(k)]);
                // The base from the two rounded texts, as they are shown.
                const Currency base_k = leido(importe_texto(cifras.bruto[size_t(k)])) - leido(iva);
                f << vb::cstr(QVariant(base_k.toDouble())) << iva;
                // The rate totals add up the shown figures, so a reader summing the column by hand
                // gets the same result.
                total_base[n] += base_k;
                total_iva[n] += leido(iva);
            }
            // These three are summed from the amounts themselves, not from their texts, and are
            // formatted once at the end.
            total_efectivo += cifras.efectivo;
            total_tarjeta += cifras.tarjeta;
            total_suma += cifras.efectivo + cifras.tarjeta;
            const auto ext = extremos.value(c.numero);
            f << ext.first << ext.second;
            filas.push_back(f);
        }
        // The list stays in the order of its first column's text.
        std::stable_sort(filas.begin(), filas.end(), [](const QStringList& a, const QStringList& b) { return a[0] < b[0]; });
        QStringList separador { QStringLiteral("Totales"), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "),
            kSeparadorHistorico, kSeparadorHistorico, QStringLiteral(" ") };
        QStringList totales { QStringLiteral("totales"), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "),
            importe_texto(total_efectivo), importe_texto(total_tarjeta), QStringLiteral(" "), importe_texto(total_suma) };
        // Eleven dashes, for cells 7 to 17: the total and the ten rate columns. With the seven
        // cells above and the two blanks below, the row has the 20 cells of a closing.
        for (int i = 7; i <= 17; ++i)
            separador << kSeparadorHistorico;
        for (size_t n = 0; n < 5; ++n)
            totales << importe_texto(total_base[n]) << importe_texto(total_iva[n]);
        separador << QString() << QString();
        totales << QString() << QString();
        // The separator goes before the totals; neither first cell is a number, which is how
        // cierre_de_fila tells them from closings.
        filas << separador << totales;
        r.filas = filas;
    } catch (const std::exception& error) {
        // Drops the rows so that a failure never comes with a partial list. cierres keeps the
        // count if the closings had already been read.
        r.filas.clear();
        r.error = QStringLiteral("No se han podido leer los cierres de caja: ") + causa_historico(error);
    }
    return r;
}

QString DimePrimerTicket(int32_t cierre, bool primero)
{
    try {
        const EstadoGlobal& e = estado();
        if (!e.BaseDatosEmpresa)
            throw VqError(err::Generic, QStringLiteral("No hay ninguna empresa abierta."));
        // An aggregate without GROUP BY returns one row even when no ticket matches; the empty
        // answer then comes from formatting a null value, not from eof().
        auto rs = e.BaseDatosEmpresa->openCursor(QStringLiteral("SELECT ")
                + (primero ? QStringLiteral("MIN") : QStringLiteral("MAX")) + QStringLiteral("([Numero]) AS tickets FROM ")
                + kCabeceraTickets + QStringLiteral(" WHERE [Historico]=?"),
            { cierre });
        return rs->eof() ? QString() : formatea_valor(rs->value(0));
    } catch (const std::exception&) {
        msgBox(QStringLiteral("No hay datos que coincidan con la búsqueda especificada,\n(o no está bien realizada)"),
            MsgIcon::Information, MsgButtons::Ok, QStringLiteral("Listados"));
        return {};
    }
}

int32_t cierre_de_fila(const QString& columna0)
{
    // Accepts digits alone after trimming, nine at most so that toInt fits: "0007" gives 7, while
    // "Totales", "totales" and an empty text give -1.
    static const QRegularExpression digitos(QStringLiteral("^\\d{1,9}$"));
    return digitos.match(columna0.trimmed()).hasMatch() ? columna0.trimmed().toInt() : -1;
}

// Must match rejilla_historicos column for column: seven fixed captions, the rate pairs and the
// two ticket numbers. The list's second "Caja" is the one kept, as its cell names the till.
QStringList cabeceras_rejilla_historicos()
{
    QStringList c { QStringLiteral("Num"), QStringLiteral("Fecha"), QStringLiteral("Caja"), QStringLiteral("T. Efectivo"),
        QStringLiteral("T. Tarjeta"), QStringLiteral("Saldo Caja"), QStringLiteral("Total") };
    for (const double tasa : estado().PorcentajeIva)
        c << QStringLiteral("Base ") + tasa_texto(tasa) << QStringLiteral("IVA ") + tasa_texto(tasa);
    c << QStringLiteral("Tickets Inicial") << QStringLiteral("Tickets Final");
    return c;
}

QVector<QStringList> rejilla_historicos(const QVector<QStringList>& filas)
{
    QVector<QStringList> rejilla;
    for (const QStringList& f : filas) {
        QStringList g { f.value(0), f.value(1) };
        // Jumps from cell 1 to cell 3, leaving out the bare till code: 2 + 17 = 19 cells. value()
        // gives an empty text past the end of a row, so a short row still yields all 19.
        for (int c = 3; c <= 19; ++c)
            g << f.value(c);
        rejilla.push_back(g);
    }
    return rejilla;
}

QString encabezado_historicos(const QDate& desde, const QDate& hasta)
{
    const EstadoGlobal& e = estado();
    const QString b = QStringLiteral("       ");
    // The first line holds only blanks, then come the company's details, an empty line and the
    // dates.
    return b + u'\n' + b + e.RazonSocialEmpresa + b + e.DomicilioEmpresa + b + QStringLiteral(" - ") + e.ProvinciaEmpresa
        + QStringLiteral("       NIF: ") + e.NifEmpresa + u'\n' + u'\n'
        + QStringLiteral("       CORRESPONDIENTE ENTRE LAS FECHAS ") + desde.toString(QStringLiteral("dd/MM/yyyy"))
        + QStringLiteral(" Y ") + hasta.toString(QStringLiteral("dd/MM/yyyy"));
}

QString pie_historicos(const QDate& hoy)
{
    // The year has two digits here, against four in the heading.
    return QStringLiteral("         Fecha de emisión: ") + hoy.toString(QStringLiteral("dd/MM/yy"));
}

QString linea_empresa_historicos(const QDate& desde, const QDate& hasta)
{
    const EstadoGlobal& e = estado();
    // The same details as the printed heading on a single line, without line breaks or the wide
    // margins.
    return e.RazonSocialEmpresa + e.DomicilioEmpresa + QStringLiteral(" - ") + e.ProvinciaEmpresa
        + QStringLiteral("  NIF: ") + e.NifEmpresa + QStringLiteral(" CORRESPONDIENTE ENTRE LAS FECHAS ")
        + desde.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" Y ") + hasta.toString(QStringLiteral("dd/MM/yyyy"));
}

// Only composes the path; it neither creates the file nor checks for it.
QString fichero_excel_historicos() { return QDir(ruta_aplicacion()).filePath(kVentanaHistoricos + QStringLiteral(".xlsx")); }

} // namespace vq::caja
