/*
 * Composes the lines of three cash closing printouts: the closing ticket, the summary and the cash
 * journal. Each entry point fills a PiezasImpresionCierre with titles and spacing, then gives
 * MarcoImpresionCierre a body function, which writes its lines through the frame it receives. The
 * body asks the frame for its route, as widths, captions and some totals depend on it. The amounts
 * come already formatted from the ImagenCierre; the one part reckoned here from the database is
 * the tax table of the narrow ticket.
 */
#include "cashclosing/impresoscierre.h"

#include "cashclosing/totalescierre.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/referencias.h"
#include "documents/documentos.h"
#include "platform/settings.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace vq::caja {

namespace impresos_cierre_detalle {

    // Widths in characters. The two rules are the length of the dash lines, the other two the
    // width given to a caption with its value; regla and ancho_etiqueta choose between narrow and
    // wide by route.
    constexpr int kReglaEstrecha = 27;
    constexpr int kReglaAncha = 40;
    constexpr int kLineaEstrecha = 26;
    constexpr int kLineaAncha = 33;

    const QString kTicket = QStringLiteral("Ticket de Venta");

    int regla(const MarcoImpresionCierre& m) { return m.ruta_ancha() ? kReglaAncha : kReglaEstrecha; }
    int ancho_etiqueta(const MarcoImpresionCierre& m) { return m.ruta_ancha() ? kLineaAncha : kLineaEstrecha; }
    QString limpio(const QString& valor) { return quita_parentesis_final(valor); }

    // A label pair as a line: the caption (cut to `corte` characters when
    // given), the value (cleaned of its second-currency amount when asked).
    void etiqueta(MarcoImpresionCierre& m, int campo, int nombre, int corte, bool limpiar)
    {
        // Caption and value have separate indexes because they do not always agree: the tips use
        // caption 18 with value 16. A corte of 0 leaves the caption whole.
        const ImagenCierre& im = m.imagen();
        const QString rotulo = corte > 0 ? im.campo(campo).left(corte) : im.campo(campo);
        const QString valor = limpiar ? limpio(im.nombre(nombre)) : im.nombre(nombre);
        m.linea(linea_etiqueta(rotulo, valor, ancho_etiqueta(m)));
    }

    // The cash and card sums of the simplified invoices added exactly, in the
    // main currency's form.
    QString suma_efectivo_tarjeta(const ImagenCierre& im)
    {
        // Both texts are cleaned first, so that only the main amount is parsed. Each becomes a
        // Currency before the addition, which keeps binary fractions out of the sum.
        const Currency s = Currency::fromDouble(texto_a_single(limpio(im.nombre(2))))
            + Currency::fromDouble(texto_a_single(limpio(im.nombre(3))));
        return formatea_valor(QVariant::fromValue(s), estado().MonedaPrincipal);
    }

    // The tips the cash and card sums hold, on a line of their own; none
    // printed on a closing that took no tip.
    void propinas(MarcoImpresionCierre& m, int corte)
    {
        if (texto_a_double(m.imagen().nombre(16)) != 0)
            etiqueta(m, 18, 16, corte, false);
    }

    // Looks for the word anywhere in the cell and in any case, so text around it does not matter.
    bool es_aplazado(const FilaCierre& f) { return f.celdas[5].contains(u"aplazado", Qt::CaseInsensitive); }

    // A document line: the kind, the number and the amount each right-aligned
    // in its column, one blank between them.
    QString linea_documento(const QString& tipo, const QString& numero, int ancho_numero, const QString& importe,
        int ancho_importe)
    {
        // Widths are minimums: a number or amount longer than its column is printed whole and
        // pushes the rest to the right. The kind is not padded here, so its text must bring its
        // own width. On a wide route 12 for the kind, 9 for the number, a blank and 11 for the
        // amount make 33.
        QString l;
        l.reserve(tipo.size() + std::max<qsizetype>(ancho_numero, numero.size())
            + std::max<qsizetype>(ancho_importe, importe.size()) + 1);
        l += tipo;
        l.resize(l.size() + std::max<qsizetype>(0, ancho_numero - numero.size()), u' ');
        l += numero;
        l += u' ';
        l.resize(l.size() + std::max<qsizetype>(0, ancho_importe - importe.size()), u' ');
        l += importe;
        return l;
    }

    // The tax table of the printer route: five slots, each rate once, in the
    // order the tickets first bring them.
    struct TablaImpuestosCierre {
        struct Casilla {
            // Tells a used slot from an unused one; tipo cannot, because 0 is also a valid rate.
            bool libre = true;
            double tipo = 0;
            // Summed in each ticket's own currency (1, 2; 0 for any other),
            // then brought into the main one once per currency.
            std::array<Currency, 3> base {};
            std::array<Currency, 3> cuota {};
            Currency base_principal() const { return en_principal(base); }
            Currency cuota_principal() const { return en_principal(cuota); }
            static Currency en_principal(const std::array<Currency, 3>& v)
            {
                // Entry 0 is taken as it is, without conversion, and the other two are converted
                // only when they hold something.
                Currency r = v[0];
                for (int m : { 1, 2 })
                    if (v[size_t(m)] != Currency())
                        r += documentos::importe_en_moneda_principal(v[size_t(m)], m);
                return r;
            }
        };
        std::array<Casilla, 5> casillas {};

        void suma(const documentos::Desglose& d, int moneda)
        {
            const size_t m = moneda == 1 || moneda == 2 ? size_t(moneda) : 0;
            for (int i = 0; i < documentos::kSlotsDesglose; ++i) {
                // Used slots come first in a breakdown, so the first free one ends it.
                const double tipo = d.tipo_iva(i);
                if (tipo == documentos::kSlotLibre)
                    break;
                for (Casilla& c : casillas) {
                    // Slots fill from the front, so a rate already present is met before any free
                    // slot. Rates are compared to four decimals, as whole numbers: 21 and 21.00001
                    // both give 210000 and share a slot. Once five rates are held, a further one
                    // enters no slot.
                    if (c.libre || qRound64(c.tipo * 10000) == qRound64(tipo * 10000)) {
                        c.libre = false;
                        c.tipo = tipo;
                        c.base[m] += d.base_iva(i);
                        c.cuota[m] += d.cuota_iva(i);
                        break;
                    }
                }
            }
        }
    };

    // The breakdown of every ticket named, and its currency, read in a few
    // queries.
    struct DesgloseTicket {
        documentos::Desglose desglose;
        int moneda = 0;
    };
    // Gives the breakdowns by ticket number, in no particular order. A number the query does not
    // find has no entry, and an empty list runs no query.
    QHash<int32_t, DesgloseTicket> desgloses_tickets(const std::vector<int32_t>& numeros)
    {
        QHash<int32_t, DesgloseTicket> r;
        // Limits the ? marks in one statement: 850 tickets go as batches of 400, 400 and 50.
        constexpr size_t kTanda = 400;
        for (size_t desde = 0; desde < numeros.size(); desde += kTanda) {
            const size_t hasta = std::min(numeros.size(), desde + kTanda);
            documentos::FiltroDocumentos filtro;
            filtro.desde = QStringLiteral("FROM [Cabecera Tickets de Venta] AS M ");
            QStringList marcas;
            for (size_t i = desde; i < hasta; ++i) {
                // One mark and one bound value are added together, so their counts always match.
                marcas << QStringLiteral("?");
                filtro.valores.positional << numeros[i];
            }
            filtro.donde = QStringLiteral("M.[Numero] IN (") + marcas.join(u',') + u')';
            // The breakdown is moved out because the list of totals is temporary and not used
            // again.
            for (documentos::TotalesDocumento& t : documentos::calcula_documentos(documentos::kTickets, filtro))
                r.insert(t.numero, { std::move(t.desglose), t.moneda_documento });
        }
        return r;
    }

    // The rows of the wide routes: kind, number in 9, blank, amount in 11.
    void filas_anchas(MarcoImpresionCierre& m, int pausa_ms)
    {
        for (const FilaCierre& f : m.imagen().filas) {
            // Waits before each row, not after, so the first row is delayed as well.
            m.pausa(pausa_ms);
            m.linea(linea_documento(texto_tipo_ticket_cierre(f, true), f.celdas[2], 9, limpio(f.celdas[4]), 11));
        }
    }

    // The body for the wide routes. A full ticket prints its column heading even when there are no
    // rows; a summary without rows prints nothing.
    void cuerpo_ticket_ancho(MarcoImpresionCierre& m, bool resumen, int pausa_ms)
    {
        const ImagenCierre& im = m.imagen();
        if (!resumen) {
            m.linea(QStringLiteral("Documento      Numero     Importe"));
            m.linea(QString(kReglaAncha, u'-'));
        }
        if (im.filas.empty())
            return;
        if (!resumen)
            filas_anchas(m, pausa_ms);
        m.linea(QString(kReglaAncha, u'-'));
        m.linea(QStringLiteral("Totales:"));
        // The tips come directly after total 2, ahead of the others. The second-currency amount is
        // removed from each value.
        for (int k : { 2, 4, 5, 6, 7, 8, 9, 10 }) {
            etiqueta(m, k, k, 0, true);
            if (k == 2)
                propinas(m, 0);
        }
        // The spooler route leaves out this total and the pending one below; the pending one also
        // needs pendientes_visibles.
        if (m.ruta() != RutaImpresionCierre::Spooler)
            etiqueta(m, 15, 13, 0, false);
        etiqueta(m, 11, 11, 0, true);
        if (m.ruta() != RutaImpresionCierre::Spooler && im.pendientes_visibles)
            etiqueta(m, 16, 14, 0, false);
        m.linea(QString(kReglaAncha, u'-'));
    }

    void cuerpo_ticket_impresora(MarcoImpresionCierre& m, bool resumen)
    {
        const ImagenCierre& im = m.imagen();
        if (!resumen) {
            m.linea(QStringLiteral("Documento Numero   Importe"));
            m.linea(QString(kReglaEstrecha, u'-'));
        }
        // Declared outside the rows' block because the tax section is printed even with no rows,
        // then with its heading alone.
        TablaImpuestosCierre tabla;
        if (!im.filas.empty()) {
            // A ticket paid in parts is listed once per part; its taxes count once.
            std::vector<int32_t> tickets;
            QSet<int32_t> vistos;
            for (const FilaCierre& f : im.filas) {
                // texto_a_long is used only for a text toInt refuses.
                bool entero = false;
                int32_t n = f.celdas[2].toInt(&entero);
                if (!entero)
                    n = texto_a_long(f.celdas[2]);
                // The set answers whether a ticket was seen, and the vector keeps the order of
                // listing. Ticket 15 paid part in cash and part by card has two rows but goes in
                // once, so its tax is not doubled.
                if (f.celdas[0] == kTicket && !vistos.contains(n)) {
                    vistos.insert(n);
                    tickets.push_back(n);
                }
            }
            const QHash<int32_t, DesgloseTicket> desgloses = desgloses_tickets(tickets);
            // Goes through the vector and not the hash, whose order is undefined: the order of the
            // tickets decides which rate takes the first slot of the table.
            for (int32_t n : tickets) {
                const DesgloseTicket d = desgloses.value(n);
                tabla.suma(d.desglose, d.moneda);
            }
            // The shared slots keep the breakdown of the last ticket looked up.
            if (!tickets.empty())
                documentos::publica_desglose(desgloses.value(tickets.back()).desglose);

            // A summary leaves out the rows but has already read the tickets, as its tax table
            // needs them.
            if (!resumen)
                for (const FilaCierre& f : im.filas)
                    m.linea(linea_documento(texto_tipo_ticket_cierre(f, false), f.celdas[2],
                        columna_numero_ticket_cierre(f), limpio(f.celdas[4]), 10));
            m.linea(QString(kReglaEstrecha, u'-'));
            m.linea(QStringLiteral("Total Caja:"));
            for (int k : { 2, 4, 5, 6, 7, 8, 9, 10, 11 }) {
                // These four captions are cut to 14 characters; the others in the loop are printed
                // whole.
                const bool corta = k == 2 || k == 4 || k == 5 || k == 10;
                etiqueta(m, k, k, corta ? 14 : 0, true);
            }
            m.linea(QString(kReglaEstrecha, u'-'));
            // Totals 13 and 3 go in a block of their own under the till total, followed by the
            // tips and, when visible, the pending amount.
            etiqueta(m, 15, 13, 14, false);
            etiqueta(m, 3, 3, 14, false);
            propinas(m, 14);
            if (im.pendientes_visibles)
                etiqueta(m, 16, 14, 14, false);
            m.linea(QString(kReglaEstrecha, u'-'));
        }
        m.linea(QStringLiteral("Impuestos:"));
        m.linea(QStringLiteral("Por        Base       IVA  "));
        const int moneda = estado().MonedaPrincipal;
        for (const auto& c : tabla.casillas) {
            // Slots are filled without gaps, so the first free one ends the table.
            if (c.libre)
                break;
            m.linea(u' ' + texto_tipo_impuesto(c.tipo)
                + alinea_derecha(formatea_valor(QVariant::fromValue(c.base_principal()), moneda), 12)
                + alinea_derecha(formatea_valor(QVariant::fromValue(c.cuota_principal()), moneda), 10));
        }
        m.linea(QString(kReglaEstrecha, u'-'));
    }

    // The summaries' and the journal's closing rule: raw on the spooler route.
    void regla_final(MarcoImpresionCierre& m) { m.linea_raw(QString(regla(m), u'-')); }

    // The dash rule, "Totales:", the cash and card sums of the simplified
    // invoices (captions cut to `corte` characters when given) and their sum.
    void totales_simplificadas(MarcoImpresionCierre& m, int corte, const QString& rotulo_suma)
    {
        // Shared by the summary and the journal. The sum printed third is worked out from the two
        // values above it, and the tips, if there are any, come last.
        m.linea(QString(regla(m), u'-'));
        m.linea(QStringLiteral("Totales:"));
        etiqueta(m, 2, 2, corte, true);
        etiqueta(m, 3, 3, corte, true);
        m.linea(linea_etiqueta(rotulo_suma, suma_efectivo_tarjeta(m.imagen()), ancho_etiqueta(m)));
        propinas(m, corte);
    }

    // The frame of the summaries and the journal; blancos_impresora: the
    // blanks before the printer route's title.
    PiezasImpresionCierre piezas_diario(bool completo_de_verdad, int blancos_impresora)
    {
        // The printer and spooler titles carry their leading blanks in the text, while the port
        // title is given without them and its count goes in blancos_puerto.
        PiezasImpresionCierre p;
        p.estrellas_impresora = kReglaEstrecha;
        p.titulo_impresora = QString(blancos_impresora, u' ')
            + (completo_de_verdad ? QStringLiteral("Resumen Completo") : QStringLiteral("Diario de Caja"));
        if (completo_de_verdad) {
            p.titulo_spooler = QString(12, u' ') + QStringLiteral("Resumen Completo");
            p.titulo_puerto = QStringLiteral("Resumen Completo");
            p.blancos_puerto = 11;
        } else {
            p.titulo_spooler = QString(14, u' ') + QStringLiteral("Diario de Caja");
            p.titulo_puerto = QStringLiteral("Diario de Caja");
            p.blancos_puerto = 13;
        }
        p.tras_fecha = { QString(), QStringLiteral(" "), QString(), QString() };
        return p;
    }

} // namespace impresos_cierre_detalle

using namespace impresos_cierre_detalle;

// Gives the kind at a fixed width, since linea_documento adds no padding after it. Rows other than
// tickets are found by the exact text of their first cell; an unknown kind gives an empty text.
QString texto_tipo_ticket_cierre(const FilaCierre& f, bool ancho)
{
    const QString& tipo = f.celdas[0];
    if (tipo == kTicket) {
        const QString& forma = f.celdas[1];
        // As the closing view counts them: cash, pending, and card for any other method.
        if (forma == u"Efectivo") {
            // The asterisk takes the place of the leading blank, so a marked label is as wide as a
            // plain one: 12 characters on the wide routes, 8 on the narrow one. Of the tickets,
            // only cash ones are marked here.
            const bool aplazado = es_aplazado(f);
            return ancho ? (aplazado ? QStringLiteral("*Ticket Efec") : QStringLiteral(" Ticket Efec"))
                         : (aplazado ? QStringLiteral("*FS. Efe") : QStringLiteral(" FS. Efe"));
        }
        if (forma == u"Pendiente")
            return ancho ? QStringLiteral(" Ticket Pend") : QStringLiteral(" Fs. Pen");
        return ancho ? QStringLiteral(" Ticket Tarj") : QStringLiteral(" Fs. Tar");
    }
    // One row kind with its label for the wide routes and for the narrow one.
    struct Tipo {
        const char* fila;
        const char* ancho;
        const char* estrecho;
    };
    static const Tipo kTipos[] = {
        { "Recibo de Cliente", "Recibo      ", "Recibo      " },
        { "Ingreso", "Ingreso     ", "Ingreso     " },
        { "Pago a Proveedor", "Pago Prov.  ", "P. Prov. " },
        { "Pago a Representante", "Pago Repr.  ", "P. Repr. " },
        { "Pago a Camarero", "Pago Cam.   ", "P. Cam.  " },
        { "Gasto", "Gasto       ", "Gasto    " },
    };
    for (const Tipo& t : kTipos)
        if (tipo == QLatin1String(t.fila))
            return QString::fromLatin1(ancho ? t.ancho : t.estrecho);
    return {};
}

// Makes up for labels of different length, so that the numbers end in the same column: a ticket's
// 8 + 8, a payment's or expense's 9 + 7 and an income's 12 + 4 all come to 16. A change to a
// narrow label needs the matching change here.
int columna_numero_ticket_cierre(const FilaCierre& f)
{
    const QString& tipo = f.celdas[0];
    if (tipo == kTicket)
        return 8;
    if (tipo == u"Recibo de Cliente")
        return 6;
    if (tipo == u"Pago a Proveedor" || tipo == u"Pago a Representante" || tipo == u"Pago a Camarero"
        || tipo == u"Gasto")
        return 7;
    return 4; // "Ingreso" and any other
}

// Returns false without printing when any letter but X comes without a closing number. With X the
// number may be absent, and is not printed even if given.
bool imprime_ticket_cierre(
    const ImagenCierre& imagen, bool resumen, const QString& letra, std::optional<int32_t> numero_cierre, int pausa_ms)
{
    const bool con_numero = letra != u"X";
    // A closing ticket carries the number of a closing that was stored, or none.
    if (con_numero && !numero_cierre)
        return false;
    PiezasImpresionCierre p;
    p.titulo_impresora = QStringLiteral("   Cierre de Caja ") + letra;
    p.titulo_spooler = QStringLiteral("      ---        Cierre de Caja ") + letra;
    p.titulo_puerto = QStringLiteral("Cierre de Caja ") + letra;
    // Affects only the star width of the printer route: 27 when the setting is "1", 40 for any
    // other value or none.
    p.estrellas_impresora
        = settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("cierre58")) == u"1" ? kReglaEstrecha : kReglaAncha;
    if (con_numero)
        p.extra << QStringLiteral("Numero de Cierre :") + QString::number(*numero_cierre);
    p.avance = { 12, 11, 12, 13 };
    MarcoImpresionCierre marco(imagen);
    // The body holds resumen and pausa_ms by reference, so it must run before this function
    // returns; it cannot be kept for later.
    return marco.imprime(p, [&](MarcoImpresionCierre& m) {
        if (m.ruta_ancha())
            cuerpo_ticket_ancho(m, resumen, pausa_ms);
        else
            cuerpo_ticket_impresora(m, resumen);
    });
}

bool imprime_resumen_cierre(const ImagenCierre& imagen, bool resumen, bool completo)
{
    // completo counts only together with resumen. With completo alone, the title is that of the
    // cash journal and the extra totals are left out.
    const bool completo_de_verdad = resumen && completo;
    MarcoImpresionCierre marco(imagen);
    return marco.imprime(piezas_diario(completo_de_verdad, 6), [&](MarcoImpresionCierre& m) {
        const ImagenCierre& im = m.imagen();
        // Without rows only the frame is printed: no totals and no closing rule.
        if (im.filas.empty())
            return;
        const RutaImpresionCierre ruta = m.ruta();
        const bool fichero = ruta == RutaImpresionCierre::Fichero;
        // The printer and spooler routes cut the captions of the two ticket sums.
        const int corte_tickets
            = ruta == RutaImpresionCierre::Impresora || ruta == RutaImpresionCierre::Spooler ? 14 : 0;
        // The spooler route cuts just the two ticket captions; here it prints the captions whole,
        // and only the printer route still cuts to 14.
        const int corte_resto = ruta == RutaImpresionCierre::Impresora ? 14 : 0;
        totales_simplificadas(
            m, corte_tickets, m.ruta_ancha() ? QStringLiteral("Total F Simpli:") : QStringLiteral("T. F Simp:"));
        if (completo_de_verdad) {
            // Totals 4 to 11 lose their second-currency amount, while 12 is printed as it stands.
            // The file route alone adds value 13 after them, and value 14 at the end when pending
            // amounts are visible.
            for (int k = 4; k <= 11; ++k)
                etiqueta(m, k, k, corte_resto, true);
            if (fichero)
                etiqueta(m, 15, 13, corte_resto, false);
            etiqueta(m, 12, 12, corte_resto, false);
            if (fichero && im.pendientes_visibles)
                etiqueta(m, 16, 14, corte_resto, false);
        }
        regla_final(m);
    });
}

// Lists the tickets, unless a summary is asked for, and then their cash and card sums. The wide
// routes share one layout, so the body only tells wide from narrow.
bool imprime_diario_caja(const ImagenCierre& imagen, bool resumen, bool completo)
{
    const bool completo_de_verdad = resumen && completo;
    MarcoImpresionCierre marco(imagen);
    return marco.imprime(piezas_diario(completo_de_verdad, 5), [&](MarcoImpresionCierre& m) {
        const ImagenCierre& im = m.imagen();
        const bool ancha = m.ruta_ancha();
        // The heading and its rule come before the check for rows, so a journal with no rows still
        // shows them.
        if (!resumen) {
            m.linea(ancha ? QStringLiteral("Documento      Numero     Importe")
                          : QStringLiteral("Documento  Numero   Importe"));
            m.linea(QString(regla(m), u'-'));
        }
        if (im.filas.empty())
            return;
        if (!resumen) {
            for (const FilaCierre& f : im.filas) {
                // Receipts, payments, expenses and the like are not listed in the journal.
                if (f.celdas[0] != kTicket)
                    continue;
                // Labelled by the class the row counts in: a pending row is
                // in neither sum of the tickets, nor is a parked one.
                const bool efectivo = f.celdas[1] == u"Efectivo";
                const bool pendiente = f.celdas[1] == u"Pendiente";
                QString tipo;
                if (ancha)
                    tipo = efectivo ? QStringLiteral("Ticket Efec.")
                                    : (pendiente ? QStringLiteral("Ticket Pend.") : QStringLiteral("Ticket Tarj."));
                else
                    tipo = efectivo ? QStringLiteral("FS. Efe.")
                                    : (pendiente ? QStringLiteral("FS. Pen.") : QStringLiteral("FS. Tar."));
                // A parked ticket is listed but counted by the closing that
                // takes it: marked as on the closing ticket, in the same width.
                const bool aplazado = es_aplazado(f);
                // The asterisk adds a character to the label, so the number's column gives one up:
                // 12 + 9 and 13 + 8 both make 21, and the amounts stay aligned. On the narrow
                // route 8 + 9 and 9 + 8 make 17. Unlike on the closing ticket, the mark here
                // applies to any payment method.
                m.linea(linea_documento(aplazado ? QStringLiteral("*") + tipo : tipo, f.celdas[2], aplazado ? 8 : 9,
                    limpio(f.celdas[4]), ancha ? 11 : 9));
            }
        }
        // Narrow captions are cut to 10 characters here, against 14 in the summary.
        const int corte = ancha ? 0 : 10;
        totales_simplificadas(m, corte, ancha ? QStringLiteral("Total F Simpli:") : QStringLiteral("Total F Sim:"));
        if (completo_de_verdad)
            for (int k = 4; k <= 12; ++k)
                etiqueta(m, k, k, corte, k != 12);
        regla_final(m);
    });
}

} // namespace vq::caja
