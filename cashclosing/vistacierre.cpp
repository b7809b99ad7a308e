/*
 * Builds the view of a till closing, either of what is still open or of a stored one, as list
 * rows, labels, figures and messages. muestra_cierre_caja passes one Corrida through the stages,
 * and their order matters. The ticket stage sums cash, card, pending and parked amounts; cash plus
 * card then starts the running balance, the movement stage adds or subtracts its six sections, and
 * the balance stage adds the opening balance, takes the card money out and decides whether closing
 * is allowed. Without tickets the run ends before the movements. The remaining functions measure
 * the list's columns and prepare the data for a duplicate closing.
 */
#include "cashclosing/vistacierre.h"

#include "cashclosing/totalescierre.h"
#include "core/consultas.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/mdlglobal.h"
#include "documents/cobradoticket.h"
#include "documents/documentos.h"
#include "documents/textosimporte.h"
#include "documents/valores.h"
#include "platform/db/database.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/vbruntime.h"

#include <QDir>
#include <QHash>
#include <algorithm>
#include <array>

namespace vq::caja {

// Built once and shared by reference. The two headings made of spaces are measured by
// anchos_columnas_cierre like any other, so the number of spaces sets the width of their columns.
const std::array<QString, kColumnasCierre>& cabeceras_lista_cierre()
{
    static const std::array<QString, kColumnasCierre> c { QStringLiteral("Documento"), QStringLiteral("Forma de Pago"),
        QStringLiteral("Numero"), QStringLiteral("Fecha"), QStringLiteral("Importe"), QStringLiteral("Descripción"),
        QString(10, u' '), QString(11, u' '), QString(), QString(), QString(), QString(), QString() };
    return c;
}

namespace vista_cierre_detalle {

    using documentos::importe_de;

    const QString kEfectivo = QStringLiteral("Efectivo");
    const QString kPendiente = QStringLiteral("Pendiente");
    const QString kAplazado = QStringLiteral("APLAZADO. ");

    // A value's text, as formatea_valor writes it without a kind.
    QString texto(const QVariant& v) { return formatea_valor(v); }
    // True for an invalid value, for Null and for empty text alike.
    bool vacio(const QVariant& v) { return !v.isValid() || v.isNull() || v.toString().isEmpty(); }

    // What a run shares between its stages.
    struct Corrida {
        explicit Corrida(const EntradaVistaCierre& e)
            : entrada(e)
        {
        }
        // A reference, so the caller's input has to outlive the run.
        const EntradaVistaCierre& entrada;
        VistaCierre vista;
        // Rules and rates are read once when the run starts, so every row and sum is rounded and
        // named alike.
        ReglasTotalesCierre reglas = reglas_totales_cierre();
        TiposImpuesto tipos = tipos_impuesto_empresa();
        Currency saldo; // the running balance
        // Parties looked up once per run.
        QHash<QString, QString> partes;

        // With dual set, the amount is written in both currencies; otherwise in the main one
        // alone.
        QString importe_texto(Currency v) const
        {
            return entrada.dual ? documentos::formatea_importe_dos_monedas(QVariant::fromValue(v))
                                : formatea_valor(QVariant::fromValue(v), estado().MonedaPrincipal);
        }
        QString principal_texto(Currency v) const
        {
            return formatea_valor(QVariant::fromValue(v), estado().MonedaPrincipal);
        }
        // Only rounds to the main currency's decimals; it converts nothing, so v must already be
        // in that currency.
        Currency en_principal(Currency v) const { return reglas.monedas.redondea(v, estado().MonedaPrincipal); }

        QString parte(const QString& tabla, const QVariant& codigo, const QString& campo, bool con_codigo)
        {
            // The flag belongs to the key because the same waiter is asked for without the code by
            // the tickets and with it by the payments. The column is not in the key: a table must
            // be asked for the same campo throughout, as "Nombre" is for Camareros.
            const QString clave = tabla + u'\x1f' + texto(codigo) + u'\x1f' + (con_codigo ? u'1' : u'0');
            auto it = partes.constFind(clave);
            if (it != partes.constEnd())
                return it.value();
            // An empty code gives an empty text without a lookup, but only when the code itself is
            // not to be shown.
            const QString valor = vacio(codigo) && !con_codigo ? QString()
                                                               : dime_campo_tabla(tabla, codigo, campo, con_codigo, con_codigo);
            partes.insert(clave, valor);
            return valor;
        }
    };

    // A stored figure as the classic runtime shows a single-precision value:
    // seven significant digits, decimal comma, no grouping; Null gives "".
    QString texto_guardado(const QVariant& v)
    {
        if (!v.isValid() || v.isNull())
            return {};
        // Seven significant digits turn 1234.5 into "1234,5" and 1234567.89 into "1234568".
        QString s = QString::number(documentos::numero_de(v), 'g', 7).replace(u'.', u',');
        const qsizetype e = s.indexOf(u'e');
        if (e >= 0) {
            // Rewrites the exponent with a capital E and at least two digits: 12345678 comes as
            // "1,234568e+07" and leaves as "1,234568E+07". The character after the e is its sign,
            // which is why the digits start at e + 2.
            QString exponente = s.mid(e + 2);
            while (exponente.size() < 2)
                exponente.prepend(u'0');
            s = s.left(e) + u'E' + s.at(e + 1) + exponente;
        }
        return s;
    }

    // The stored closing: its till, movement sums, opening balance, Total and
    // the three boxes. VqError when it has no row.
    void carga_cierre_guardado(Corrida& c)
    {
        db::Database& base = base_empresa_abierta();
        auto rs = base.openRecordset(QStringLiteral("SELECT * FROM [Histórico Cierres Caja] WHERE [Numero]=?"),
            db::RecordsetType::Snapshot, { c.entrada.cierre_consultado });
        if (rs->eof())
            throw VqError(err::NoCurrentRecord,
                QStringLiteral("No existe el cierre de caja nº %1.").arg(c.entrada.cierre_consultado));
        VistaCierre& v = c.vista;
        v.etiNombre[0] = dime_campo_tabla(QStringLiteral("Cajas"), rs->value(QStringLiteral("Caja")),
            QStringLiteral("Nombre"), true, true);
        // In the order of kSecciones, since both fill labels 4 to 9 by the same index.
        const char* sumas[] = { "Suma Recibos Clientes", "Suma Ingresos", "Suma Pagos Proveed", "Suma Pagos Repre",
            "Suma Pagos Camareros", "Suma Gastos" };
        for (int i = 0; i < kSeccionesMovimiento; ++i)
            v.etiNombre[4 + i] = texto_guardado(rs->value(QString::fromLatin1(sumas[i])));
        const QVariant saldo = rs->value(QStringLiteral("Saldo Inicial Caja"));
        const QVariant total = rs->value(QStringLiteral("Total"));
        v.etiNombre[10] = texto_guardado(saldo);
        v.etiNombre[11] = texto_guardado(total);
        // Read back from the labels, so both figures hold the seven digits shown and not the full
        // stored value. For a closing with tickets, etapa_saldo later computes the Total again,
        // while this opening balance stays and enters that sum.
        v.figuras.saldo_inicial = Currency::fromDouble(texto_a_double(v.etiNombre[10]));
        v.figuras.total = Currency::fromDouble(texto_a_double(v.etiNombre[11]));
        v.txtImporteCaja = texto_guardado(rs->value(QStringLiteral("Importe caja")));
        v.txtCamarero = rs->value(QStringLiteral("Camarero")).toString();
        const QVariant fecha = rs->value(QStringLiteral("Fecha"));
        // A closing without a date shows an empty box.
        v.txtFecha = fecha.isNull() || !fecha.isValid() ? QString() : vb::format(fecha, QStringLiteral("Short Date"));
    }

    // Which tickets and movements the run shows: the till's open ones, or
    // those stamped with the stored closing.
    struct Seleccion {
        QString donde; // over the header table as M
        db::Params valores;
    };

    Seleccion seleccion_tickets(const EntradaVistaCierre& e)
    {
        // A negative cierre_consultado means that no stored closing is asked for; from 0 up it is
        // the number of one. The text and its values are used twice, for the headers and for their
        // lines, so both queries pick the same tickets.
        if (e.cierre_consultado < 0)
            return { QStringLiteral("M.[Caja]=? AND M.[Facturado]=?"), { e.caja, false } };
        return { QStringLiteral("M.[Historico]=?"), { e.cierre_consultado } };
    }

    // Columns of the ticket query, by position.
    enum ColTicket {
        // Each name is the position of its column in the SELECT of etapa_tickets, so the two lists
        // have to change together. cPrimeraOpcional, 16, is the place of the first optional
        // column.
        cNumero,
        cFecha,
        cHora,
        cPersonas,
        cCamarero,
        cAplazado,
        cCuenta,
        cMoneda,
        cForma,
        cEntrega,
        cForma1,
        cForma2,
        cEntrega2,
        cForma3,
        cEntrega3,
        cDescuentoPP,
        cPrimeraOpcional
    };

    void apunta_numero(std::optional<int32_t>& inicial, std::optional<int32_t>& final, int32_t numero)
    {
        // Relies on being called in ascending order of number: 12, 15 and 19 leave 12 as the first
        // and 19 as the last. A single ticket is both.
        if (!inicial)
            inicial = numero;
        final = numero;
    }

    // The ticket stage: one to three rows per ticket and the ticket figures.
    void etapa_tickets(Corrida& c)
    {
        db::Database& base = base_empresa_abierta();
        const Seleccion sel = seleccion_tickets(c.entrada);
        const QString cabecera = QStringLiteral("Cabecera Tickets de Venta");
        // The three columns may be absent from the table, and naming an absent one would make the
        // query fail, so each is selected only where it exists.
        const bool hay_gastos = base.fieldExists(cabecera, QStringLiteral("Gastos"));
        const bool hay_portes = base.fieldExists(cabecera, QStringLiteral("Portes"));
        const bool hay_propina = base.fieldExists(cabecera, QStringLiteral("Importe Propina"));
        QString columnas = QStringLiteral(
            "M.[Numero], M.[Fecha], M.[Hora], M.[Personas], M.[Camarero], M.[Aplazado], M.[Cuenta], M.[Moneda], "
            "M.[Forma de Pago], M.[Entrega], M.[FormaPago1], M.[FormaPago2], M.[Entrega2], M.[FormaPago3], "
            "M.[Entrega3], M.[Descuento PP]");
        if (hay_gastos)
            columnas += QStringLiteral(", M.[Gastos]");
        if (hay_portes)
            columnas += QStringLiteral(", M.[Portes]");
        if (hay_propina)
            columnas += QStringLiteral(", M.[Importe Propina]");

        // The lines of every selected ticket in one read, in ticket order.
        auto lineas = base.openCursor(QStringLiteral("SELECT L.[Numero], L.[Articulo], L.[Cantidad], L.[Precio], "
                                                     "L.[Descuento], L.[IVA], L.[RE] FROM [Lineas Tickets de Venta] AS L "
                                                     "WHERE L.[Numero] IN (SELECT M.[Numero] FROM [")
                + cabecera + QStringLiteral("] AS M WHERE ") + sel.donde
                + QStringLiteral(") ORDER BY L.[Numero], L.[Linea]"),
            sel.valores);
        // Ordered by number like the lines, because the two cursors advance side by side in one
        // pass.
        auto rs = base.openCursor(QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM [") + cabecera
                + QStringLiteral("] AS M WHERE ") + sel.donde + QStringLiteral(" ORDER BY M.[Numero]"),
            sel.valores);

        // A line that stands for a delivery note needs that note's own amounts, so the note is
        // read from the database when the totals ask for it.
        const documentos::ResolutorAlbaranes resolutor = [](const QString& tipo, int32_t numero) {
            return documentos::lee_documento(numero, tipo);
        };
        const EstadoGlobal& e = estado();
        FigurasCierre& f = c.vista.figuras;
        const bool filas = c.entrada.con_filas;
        const auto& monedas = c.reglas.monedas;
        // Each invoice of several tickets read once for all of them.
        documentos::RepartoFacturas reparto;

        for (; !rs->eof(); rs->moveNext()) {
            documentos::DocumentoEntrada doc;
            doc.tipo = documentos::kTickets;
            const auto numero = int32_t(rs->number(cNumero));
            doc.cabecera.numero = numero;
            doc.cabecera.moneda = int(rs->number(cMoneda));
            doc.cabecera.descuento_pp = rs->number(cDescuentoPP);
            // Steps through the optional columns in the order they were added to the SELECT. With
            // Portes and the tip present but no Gastos, Portes is read at 16 and the tip at 17.
            int opcional = cPrimeraOpcional;
            if (hay_gastos)
                doc.cabecera.gastos = importe_de(rs->value(opcional++));
            if (hay_portes)
                doc.cabecera.portes = importe_de(rs->value(opcional++));
            // The tip is charged with the ticket, in its currency, on top of
            // its total; the sales and taxes stay without it.
            const Currency propina_ticket = hay_propina
                ? monedas.redondea(Currency::fromDouble(rs->number(opcional++)), doc.cabecera.moneda)
                : Currency();
            // The lines come in ticket order: those of an earlier ticket
            // (one not selected) are passed over, a later one ends this one's.
            for (; !lineas->eof(); lineas->moveNext()) {
                const auto de = int32_t(lineas->number(0));
                if (de < numero)
                    continue;
                // Leaving by break skips moveNext, so this line is still the current one when its
                // own ticket comes round.
                if (de > numero)
                    break;
                documentos::LineaDocumento l;
                l.articulo = lineas->text(1);
                // Quantity, price, discount, IVA and surcharge, read at once.
                std::array<double, 5> cifras {};
                // Reads columns 2 to 6 in the order of the SELECT; the assignments below depend on
                // that order.
                lineas->numbers(2, int(cifras.size()), cifras.data());
                l.cantidad = cifras[0];
                l.precio = cifras[1];
                l.descuento = cifras[2];
                l.iva = cifras[3];
                l.re = cifras[4];
                doc.lineas.push_back(std::move(l));
            }

            // These totals give what the ticket charged and, for payments in parts, the bases
            // shown. The closing's own calculation further down serves only the bases of a ticket
            // paid with one method.
            const documentos::TotalesDocumento totales = documentos::calcula_totales(doc, monedas, resolutor);
            const int moneda = doc.cabecera.moneda;
            // Every amount of a ticket is taken as its row shows it: in the
            // main currency with its decimals, so that each sum and the Total
            // are the sums of the rows. What the till charged is the total
            // and the tip.
            Currency total;
            const Currency cobrado = cobrado_ticket_principal(totales, propina_ticket, monedas, &total);
            // Taken as a difference, so that total and tip add up to cobrado exactly, even after a
            // conversion has rounded them.
            const Currency propina = cobrado - total;
            // Read without a QVariant where the figures need them: Null gives 0 or "".
            const bool aplazado = rs->number(cAplazado) != 0;
            // A handed amount is kept in the ticket's currency: taken into
            // the main one before it meets the total or the till's sums.
            auto entrega = [&](int col) { return entrega_cierre_principal(rs->number(col), moneda, monedas); };
            PagoTicketCierre pago;
            pago.cuenta = rs->number(cCuenta) != 0;
            pago.forma = rs->text(cForma);
            pago.forma2 = rs->text(cForma2);
            pago.forma3 = rs->text(cForma3);
            pago.entrega = entrega(cEntrega);
            // The first method's name and the second amount are read only when there is a second
            // method; otherwise they keep their defaults. The third amount depends on its own
            // method in the same way.
            if (!pago.forma2.isEmpty()) {
                pago.forma1 = rs->text(cForma1);
                pago.entrega2 = entrega(cEntrega2);
            }
            if (!pago.forma3.isEmpty())
                pago.entrega3 = entrega(cEntrega3);
            // The rows of the ticket; every sum below is made of them.
            CobroTicketCierre cobro = cobro_ticket_cierre(pago, cobrado, total);
            // What a charge left owing and its invoices have since collected
            // is owed no more: its pending rows say what the sale still owes.
            // A refund left owing whose invoice's other tickets owe less
            // for it owes nothing more.
            if (const Currency pendiente = cobro.suma(ClaseCobroCierre::Pendiente);
                !aplazado && pendiente != Currency()) {
                const Currency debe
                    = documentos::venta_ticket(base, numero, total, { false, pago }, &reparto).pendiente;
                // The limit only moves the pending amount towards zero, whichever its sign. With
                // 30 pending and 10 still owed it becomes 10; with 40 owed it stays 30. For a
                // refund, -30 pending and -10 owed become -10.
                if (pendiente > Currency() ? debe < pendiente : debe > pendiente)
                    cobro.limita_pendiente(debe);
            }
            // An invoiced ticket is treated as pending for the number ranges and the description.
            // The sums do not use this text; they come from the rows of cobro.
            const QString metodo = pago.forma == u"Facturado" ? kPendiente : pago.forma;
            const bool pendiente = metodo == kPendiente;
            const bool segundo = cobro.partes;
            const bool tercero = !pago.forma3.isEmpty();

            // A parked ticket enters only its own sum and list. It stays out of the cash, card,
            // pending, tip and people figures, and so out of the balance, but hay_aplazados can
            // later block the closing.
            if (aplazado) {
                f.hay_aplazados = true;
                f.suma_aplazados += cobro.suma();
                f.tickets_aplazados.push_back(numero);
            } else {
                // Counted here only while not parked: the closing that takes
                // the ticket counts it.
                f.suma_efectivo += cobro.suma(ClaseCobroCierre::Efectivo);
                f.suma_tarjeta += cobro.suma(ClaseCobroCierre::Tarjeta);
                f.suma_pendientes += cobro.suma(ClaseCobroCierre::Pendiente);
                // A pending ticket took nothing yet, its tip neither.
                if (!cobro.pendiente)
                    f.suma_propinas += propina;
                f.num_efectivo += cobro.cuenta(ClaseCobroCierre::Efectivo);
                f.num_tarjeta += cobro.cuenta(ClaseCobroCierre::Tarjeta);
                f.personas += int64_t(rs->number(cPersonas));
                f.tickets.push_back(numero);
                // Here the ticket's main method decides: cash goes to the cash range, pending to
                // neither, and every other method to the card range.
                if (metodo == kEfectivo)
                    apunta_numero(f.ticket_inicial_efectivo, f.ticket_final_efectivo, numero);
                else if (!pendiente)
                    apunta_numero(f.ticket_inicial_tarjeta, f.ticket_final_tarjeta, numero);
            }

            // The figures are complete at this point, so a run without rows skips the texts and
            // the lookups they need.
            if (!filas)
                continue;
            const QString numero_texto = texto(numero);
            const QString fecha_texto = texto(rs->value(cFecha));
            QString descripcion = QStringLiteral("Hora: ") + vb::format(rs->value(cHora), QStringLiteral("Long Time"))
                + QStringLiteral(". Personas: ") + texto(rs->value(cPersonas)) + QStringLiteral(". Camarero: ")
                + c.parte(QStringLiteral("Camareros"), rs->value(cCamarero), QStringLiteral("Nombre"), false);
            if (aplazado)
                descripcion.prepend(kAplazado);
            // Copied between the two marks on purpose of the order: it carries the parked mark but
            // not the pending one. For a ticket that is both, the first row starts "PENDIENTE.
            // APLAZADO. Hora:" and the third "APLAZADO. Hora:".
            const QString descripcion_tercera = descripcion;
            if (pendiente)
                descripcion.prepend(QStringLiteral("PENDIENTE. "));

            auto fila = [&](const QString& forma, Currency importe, const QString& desc) {
                FilaCierre r;
                r.numero = numero;
                r.celdas[0] = kFilaTicket;
                r.celdas[1] = forma;
                r.celdas[2] = numero_texto;
                r.celdas[3] = fecha_texto;
                r.celdas[4] = c.importe_texto(importe);
                r.celdas[5] = desc;
                return r;
            };
            // Must spell the name exactly as the totals know it, because the figure is found by
            // its text: a rate of 21 gives "Base 21%", 5.5 gives "Base 5,5%".
            auto nombre_base = [&](int k) {
                return QStringLiteral("Base ") + texto_tipo_impuesto(e.PorcentajeIva[size_t(k)]) + u'%';
            };
            // The rows of a ticket paid in parts show its full bases as money.
            std::array<QString, 5> bases;
            // Worked out once per ticket and only when a second or third method exists, as a
            // ticket with one method never shows them.
            if (segundo || tercero)
                for (int k = 0; k < 5; ++k)
                    bases[size_t(k)] = formatea_valor(
                        texto_a_double(documentos::texto_total(totales, nombre_base(k))), int(e.MonedaPrincipal));
            // The rows as the payment gave them: the first with the full
            // description, the second marked parked only, the third without
            // the pending mark.
            const QString descripcion_segunda = aplazado ? kAplazado : QString();
            const std::array<const QString*, 3> descripciones { &descripcion, &descripcion_segunda,
                &descripcion_tercera };
            for (size_t n = 0; n < cobro.filas.size(); ++n) {
                const FilaCobroCierre& p = cobro.filas[n];
                // Turns a row's position into the part of the payment it stands for. With a second
                // method these agree; without one, a row after the first belongs to the third
                // method, so row 1 takes description 2.
                const size_t orden = segundo ? n : (n == 0 ? 0 : 2);
                FilaCierre r = fila(p.forma, p.importe, *descripciones[orden]);
                if (orden == 0 && !segundo) {
                    // A ticket paid with one method shows the closing's own
                    // bases as plain numbers (its first row, also when a
                    // third follows).
                    const TotalesCierre tc = calcula_documento_cierre_caja(doc, c.reglas, { nullptr, false, resolutor });
                    // The figure arrives as formatted text; reading it back to a number and
                    // writing that with vb::cstr drops the money format.
                    for (int k = 0; k < 5; ++k)
                        r.celdas[size_t(7 + k)] = vb::cstr(
                            texto_a_double(dime_total_documento_cierre_caja(tc, nombre_base(k), c.tipos).texto));
                } else {
                    for (int k = 0; k < 5; ++k)
                        r.celdas[size_t(7 + k)] = bases[size_t(k)];
                }
                c.vista.filas.push_back(std::move(r));
            }
        }
    }

    // The labels of the ticket figures.
    void etiquetas_tickets(Corrida& c)
    {
        const FigurasCierre& f = c.vista.figuras;
        VistaCierre& v = c.vista;
        v.etiNombre[2] = c.importe_texto(f.suma_efectivo);
        v.etiNombre[3] = c.importe_texto(f.suma_tarjeta);
        v.etiNombre[13] = c.principal_texto(f.suma_aplazados);
        v.etiNombre[14] = c.principal_texto(f.suma_pendientes);
        v.etiCampo[2] = texto(f.num_efectivo) + QStringLiteral(" F Simp Efectivo:");
        v.etiCampo[3] = texto(f.num_tarjeta) + QStringLiteral(" F Simp Tarjeta:");
        v.etiNombre[80] = texto(f.num_efectivo);
        v.etiNombre[81] = texto(f.num_tarjeta);
        // Cash and card alone; pending and parked amounts have labels of their own and are not
        // part of this sum.
        v.etiNombre[15] = c.principal_texto(c.en_principal(f.suma_efectivo) + c.en_principal(f.suma_tarjeta));
        v.etiNombre[16] = c.principal_texto(f.suma_propinas);
        v.etiNombre[12] = texto(qlonglong(f.personas));
        // Numbers of an earlier run never stay behind.
        auto numero = [](const std::optional<int32_t>& n) { return n ? texto(*n) : QString(); };
        v.etiNombre[82] = numero(f.ticket_inicial_efectivo);
        v.etiNombre[83] = numero(f.ticket_final_efectivo);
        v.etiNombre[84] = numero(f.ticket_inicial_tarjeta);
        v.etiNombre[85] = numero(f.ticket_final_tarjeta);
    }

    struct Seccion {
        const char* tabla;
        const char* documento;
        // Limits the section to rows whose Estado is "Pagado".
        bool solo_pagados;
        const char* clave;
        const char* fecha;
        const char* prefijo;
        const char* tabla_parte; // nullptr: the cause as it is
        const char* columna_parte;
        // Read only together with tabla_parte, so it is nullptr in the sections that show the
        // cause as written.
        const char* campo_parte;
        const char* texto_cuenta;
        // True adds the section to the running balance, false subtracts it.
        bool suma;
    };

    // A section's position is also its index in the sums, counts and number lists and, from 4 on,
    // in the labels. carga_cierre_guardado lists the stored sums in the same order, so a
    // reordering has to reach all of them.
    constexpr Seccion kSecciones[kSeccionesMovimiento] = {
        { "Recibos de Clientes", "Recibo de Cliente", true, "Numero Recibo", "Vencimiento", "Cliente: ", "Clientes",
            "Cliente", "Razon Social", " Recibos Clientes:", true },
        { "Ingresos", "Ingreso", false, "Numero Ingreso", "Fecha", "Causante: ", nullptr, "Causante", nullptr,
            " Ingresos:", true },
        { "Pagos a Proveedores", "Pago a Proveedor", true, "Numero Pago", "Vencimiento", "Prov.: ", "Proveedores",
            "Proveedor", "Razon Social", " Pagos Prov.:", false },
        { "Pagos a Representantes", "Pago a Representante", true, "Numero Pago", "Vencimiento", "Repr.: ",
            "Representantes", "Representante", "Nombre", " Pagos Repr.:", false },
        { "Pagos a Camareros", "Pago a Camarero", true, "Numero Pago", "Vencimiento", "Cam.: ", "Camareros",
            "Camarero", "Nombre", " Pagos Dep.:", false },
        { "Gastos", "Gasto", false, "Numero Gasto", "Fecha", "Causante: ", nullptr, "Causante", nullptr, " Gastos:",
            false },
    };

    void etapa_movimientos(Corrida& c)
    {
        db::Database& base = base_empresa_abierta();
        FigurasCierre& f = c.vista.figuras;
        f.movimientos_leidos = true;
        for (int i = 0; i < kSeccionesMovimiento; ++i) {
            const Seccion& s = kSecciones[i];
            const QString clave = QString::fromLatin1(s.clave);
            const QString columna = QString::fromLatin1(s.columna_parte);
            QString sql = QStringLiteral("SELECT [%1], [%2], [Importe], [Moneda], [%3] FROM [%4] WHERE [Caja]=? AND "
                                         "[Historico]=?")
                              .arg(clave, QString::fromLatin1(s.fecha), columna, QString::fromLatin1(s.tabla));
            // Open and stored closings share this filter. An open run passes its negative
            // cierre_consultado as it is, so its movements are the rows whose Historico holds that
            // same number.
            db::Params valores { c.entrada.caja, c.entrada.cierre_consultado };
            if (s.solo_pagados) {
                sql += QStringLiteral(" AND [Estado]=?");
                // The placeholders are filled by position, so this value is appended after the
                // till and the closing, just as its condition follows theirs.
                valores.positional << QStringLiteral("Pagado");
            }
            sql += QStringLiteral(" ORDER BY [") + clave + u']';
            auto rs = base.openCursor(sql, valores);
            Currency suma;
            int32_t cuenta = 0;
            for (; !rs->eof(); rs->moveNext()) {
                // In the main currency, whatever the row's own.
                const Currency importe = documentos::importe_movimiento(rs->value(2), rs->value(3), c.reglas.monedas);
                suma += importe;
                ++cuenta;
                const QVariant numero = rs->value(0);
                // The number is noted before the test for rows, so the figures list every movement
                // even when no rows are wanted.
                f.movimientos[size_t(i)].push_back(documentos::entero_de(numero));
                if (!c.entrada.con_filas)
                    continue;
                FilaCierre r;
                r.numero = documentos::entero_de(numero);
                r.celdas[0] = QString::fromLatin1(s.documento);
                // Cell 1, the payment method, is left empty: movements show none.
                r.celdas[2] = texto(numero);
                r.celdas[3] = texto(rs->value(1));
                r.celdas[4] = c.importe_texto(importe);
                r.celdas[5] = QString::fromUtf8(s.prefijo)
                    + (s.tabla_parte ? c.parte(QString::fromLatin1(s.tabla_parte), rs->value(4),
                                           QString::fromLatin1(s.campo_parte), true)
                                     : texto(rs->value(4)));
                c.vista.filas.push_back(std::move(r));
            }
            f.sumas_movimientos[size_t(i)] = suma;
            f.num_movimientos[size_t(i)] = cuenta;
            // Starting from 500, receipts of 80, income of 20 and supplier payments of 150 leave
            // 450.
            c.saldo = s.suma ? c.saldo + suma : c.saldo - suma;
            c.vista.etiNombre[4 + i] = c.importe_texto(suma);
            c.vista.etiCampo[4 + i] = texto(cuenta) + QString::fromLatin1(s.texto_cuenta);
        }
    }

    const QString kMensajeAplazados = QStringLiteral("Imposible Cerrar Caja con Tickets Aplazados");
    const QString kMensajeCuadre = QStringLiteral("Dinero en caja distinto al contabilizado revisar cierre o caja!!!");

    // Opening balance, Total and the checks that decide the close buttons.
    void etapa_saldo(Corrida& c)
    {
        VistaCierre& v = c.vista;
        FigurasCierre& f = v.figuras;
        const EstadoGlobal& e = estado();
        // An open closing takes its opening balance from the shift last used, or 0 when that shift
        // is not found. A stored one already has it from carga_cierre_guardado.
        if (c.entrada.cierre_consultado < 0) {
            const int32_t turno = texto_a_long(settings().get(QStringLiteral("Tickets"), QStringLiteral("UltimoTurno")));
            const std::optional<QVariant> saldo
                = busca_campo_tabla(QStringLiteral("Turnos"), turno, QStringLiteral("Saldo Inicial"));
            const Currency inicial = saldo ? importe_de(*saldo) : Currency();
            v.etiNombre[10] = c.principal_texto(inicial);
            f.saldo_inicial = c.en_principal(inicial);
        }
        // What the till should hold in cash. The running balance still includes the card money, so
        // it is taken out here: opening 100, cash 300, card 200 and movements of -50 give a
        // balance of 450 and a Total of 100 + 450 - 200 = 350.
        f.total = f.saldo_inicial + c.saldo - c.en_principal(f.suma_tarjeta);
        v.etiNombre[11] = c.importe_texto(f.total);

        if (!c.entrada.facturado) {
            const QString opcion = QStringLiteral("OpcionesTPV");
            // Needs both the setting and at least one parked ticket; either alone blocks nothing.
            const bool impedir_aplazados
                = settings().get(opcion, QStringLiteral("ImpedirCierresAplazados")) == u"Si" && f.hay_aplazados;
            const bool obliga_cuadre = settings().get(opcion, QStringLiteral("ObligaCuadreCaja")) == u"Si";
            // Sets the button both ways and returns whether the closing may go on, so the branch
            // that checks the counted money can show the Total only after this test has passed
            // too.
            auto aplazados = [&] {
                if (impedir_aplazados) {
                    v.mensajes.push_back({ kMensajeAplazados });
                    v.cierre_habilitado = false;
                    return false;
                }
                v.cierre_habilitado = true;
                return true;
            };
            if (sumas_cierre_visibles()) {
                aplazados();
            } else if (obliga_cuadre) {
                // Compared as text, not as numbers: the entered amount has to read exactly as
                // formatea_valor writes the Total. This check is reached only by users who do not
                // see the sums, and the message does not reveal the Total to them.
                if (c.entrada.importe_caja != formatea_valor(QVariant::fromValue(f.total), int(e.MonedaPrincipal))) {
                    v.cierre_habilitado = false;
                    v.mensajes.push_back({ kMensajeCuadre });
                } else if (aplazados()) {
                    v.total_visible = true;
                }
            } else {
                aplazados();
            }
        }
        // Comes last because aplazados() may just have enabled the button; a closing already
        // stored must not be closed again.
        if (c.entrada.cierre_consultado >= 0)
            v.cierre_habilitado = false;
    }

} // namespace vista_cierre_detalle

// The sums are shown unless the setting is exactly "No"; in that case the user's right C151 still
// opens them. The right is looked up only when the setting does not settle it. etapa_saldo uses
// the same answer to decide whether the counted money has to match.
bool sumas_cierre_visibles()
{
    return settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("MostrarDatosCierre")) != u"No"
        || comprueba_acceso_usuario(estado().UsuarioActual, QStringLiteral("C151"));
}

VistaCierre muestra_cierre_caja(const EntradaVistaCierre& entrada)
{
    using namespace vista_cierre_detalle;
    Corrida c(entrada);
    VistaCierre& v = c.vista;

    if (!entrada.facturado) {
        v.cierre_habilitado = true;
        v.txtFecha = formatea_valor(QDateTime(entrada.hoy, QTime(0, 0)));
    } else {
        v.cierre_habilitado = false;
        if (!entrada.fac && entrada.franja_fecha)
            v.txtFecha = entrada.fecha1 + QStringLiteral(" / ") + entrada.fecha2;
    }
    if (entrada.cierre_consultado >= 0) {
        v.cierre_habilitado = false;
        // Runs before the stages, which write some of the same labels again and need the opening
        // balance it sets.
        carga_cierre_guardado(c);
    }

    etapa_tickets(c);
    // Parked tickets count as tickets here, so a till with nothing else still gets its full view.
    const bool sin_tickets = v.figuras.tickets.empty() && v.figuras.tickets_aplazados.empty();
    if (!sin_tickets)
        v.impresion_habilitada = true;
    // Set after the ticket stage and before the movements, which build on it. Pending and parked
    // amounts are left out because no money came in for them.
    c.saldo = v.figuras.suma_efectivo + v.figuras.suma_tarjeta;
    etiquetas_tickets(c);
    // The movements and the balance are not computed in this case. A stored closing without
    // tickets therefore keeps the movement sums and the Total read from its own row.
    if (sin_tickets) {
        v.cierre_habilitado = false;
        v.mensajes.push_back({ QStringLiteral("No existe ningún ticket pendiente.\nImposible hacer cierre de caja."),
            MsgIcon::Information, true });
        return v;
    }
    etapa_movimientos(c);
    etapa_saldo(c);
    return v;
}

std::array<std::optional<double>, kColumnasCierre> anchos_columnas_cierre(
    const std::vector<FilaCierre>& filas, const std::function<double(const QString&)>& ancho)
{
    constexpr double kMargen = 0.5 * 567.0;
    std::array<std::optional<double>, kColumnasCierre> anchos {};
    const auto& cabeceras = cabeceras_lista_cierre();
    // The first eight columns start at the width of their heading plus the margin; the others stay
    // without a value.
    for (int i = 0; i < 8; ++i)
        anchos[size_t(i)] = ancho(cabeceras[size_t(i)]) + kMargen;
    // Methods, dates and descriptions repeat across rows, so each distinct text is measured once
    // and its width, margin included, is reused.
    QHash<QString, double> medidos;
    for (const FilaCierre& f : filas) {
        // Only the first six columns grow with their content. With a heading 600 wide and a cell
        // 900 wide, the column goes from 883.5 to 1183.5.
        for (int i = 0; i < 6; ++i) {
            const QString& t = f.celdas[size_t(i)];
            if (t.isEmpty())
                continue;
            auto it = medidos.constFind(t);
            const double w = it != medidos.constEnd() ? it.value() : medidos.insert(t, ancho(t) + kMargen).value();
            if (w > *anchos[size_t(i)])
                anchos[size_t(i)] = w;
        }
    }
    return anchos;
}

PreparacionCierre comprueba_cierre_duplicado(
    int32_t caja, const QStringList& impresoras, const QString& predeterminada, const QDate& hoy)
{
    EstadoGlobal& e = estado();
    // The lookup of the till's name below needs the company database, so it is opened here if it
    // is not open yet.
    if (!e.BaseDatosEmpresa || !e.BaseDatosEmpresa->isOpen()) {
        bool exclusivo = false;
        e.BaseDatosEmpresa
            = abrir_base_datos(QDir(ruta_aplicacion()).filePath(e.FicheroEmpresa), exclusivo, false, QString());
    }
    PreparacionCierre p;
    p.caja = dime_campo_tabla(QStringLiteral("Cajas"), caja, QStringLiteral("Nombre"), true, true);
    p.fecha = formatea_valor(QDateTime(hoy, QTime(0, 0)));
    p.impresoras = impresoras;
    if (!impresoras.isEmpty()) {
        // The first printer stands unless the default one is in the list. Without printers this
        // block is skipped and the properties button is not enabled.
        p.impresora_elegida = 0;
        for (int i = 0; i < impresoras.size(); ++i)
            if (impresoras[i] == predeterminada)
                p.impresora_elegida = i;
        p.propiedades_habilitado = true;
    }
    p.dual_visible = e.MonedaDual;
    p.dual_texto = documentos::texto_importes_dos_monedas();
    return p;
}

} // namespace vq::caja
