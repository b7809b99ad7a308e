/*
 * Turns a charged till ticket into a sales invoice and runs the logic of the window that asks for
 * it. Two option sets drive the same code for the touch window and the back office one. acepta
 * checks what was typed, escribe_factura_ticket writes the invoice in one transaction,
 * anuncia_e_imprime reports and prints it, and termina settles whether the window stays open. The
 * refusals acepta tests first are tested again inside the transaction, and from there they come
 * back as exceptions that acepta turns into messages. carga fills the lists and resets the fields
 * those steps read.
 */
#include "editors/facturacionticket.h"

#include "core/codigos.h"
#include "core/consultas.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/utilidades.h"
#include "documents/clientefactura.h"
#include "documents/documentos.h"
#include "documents/valores.h"
#include "documents/ventafactura.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/vbruntime.h"
#include "platform/windowservices.h"
#include "pos/ticket/ticketregistro.h"
#include "printing/documentospapel.h"

#include <QDate>
#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <QTime>
#include <cmath>
#include <vector>

namespace vq::editores {

namespace {

    // These names are also what tras_fila receives, so a caller can tell which table has just been
    // written.
    const QString kCabTicketsFt = QStringLiteral("Cabecera Tickets de Venta");
    const QString kLinTicketsFt = QStringLiteral("Lineas Tickets de Venta");
    const QString kCabFacturasFt = QStringLiteral("Cabecera Facturas de Venta");
    const QString kLinFacturasFt = QStringLiteral("Lineas Facturas de Venta");
    const QString kRecibosFt = QStringLiteral("Recibos de Clientes");

    // The cast to qlonglong is needed because int64_t is a plain long on some platforms, and
    // QVariant has no unambiguous constructor for that.
    QVariant largo_ft(int64_t n) { return QVariant(qlonglong(n)); }

    OpcionesFacturaTicket hace_tactil()
    {
        OpcionesFacturaTicket o;
        o.nombre_ventana = QStringLiteral("frmFacturarTicket2");
        return o;
    }

    // Needs an access right, keeps the ticket's own line numbers, writes lines without looking at
    // noImpFinal, and stays open for the next ticket. With con_caja_y_fichero off, acepta does not
    // read the till from the window, so the ticket's till is the one used.
    OpcionesFacturaTicket hace_oficina()
    {
        OpcionesFacturaTicket o;
        o.nombre_ventana = QStringLiteral("frmFacturarTicket");
        o.derecho = QStringLiteral("C72");
        o.consulta_no_imp_final = false;
        o.conserva_linea = true;
        o.queda_abierta = true;
        o.opcion_inicial = QStringLiteral("Preguntar");
        o.con_caja_y_fichero = false;
        return o;
    }

    // The lines of a ticket as read once, in line order.
    struct LineaTicketFt {
        // The order is that of the SELECT in escribe_factura_ticket, which fills the struct by
        // position: change both together. The fields stay QVariant so that a null in the ticket
        // line reaches the invoice line as null.
        QVariant linea, articulo, descripcion, coste, talla, color, cantidad, precio, descuento, iva, re;
    };

    // The ticket's articles marked noImpFinal, by their code in lower case
    // (codes compare without regard to case).
    QSet<QString> sin_impresion_final(db::Database& base, int32_t ticket)
    {
        QSet<QString> r;
        auto c = base.openCursor(QStringLiteral("SELECT [Referencia] FROM [Articulos] WHERE [noImpFinal]=True AND "
                                                "[Referencia] IN (SELECT [Articulo] FROM [Lineas Tickets de Venta] "
                                                "WHERE [Numero]=?)"),
            { largo_ft(ticket) });
        // Whoever looks a code up in this set must lower its case first, as the line loop of
        // escribe_factura_ticket does.
        for (; !c->eof(); c->moveNext())
            r.insert(db::toText(c->value(0)).toLower());
        return r;
    }

} // namespace

// Built on the first call and kept until the program ends, so the reference stays valid for any
// window that holds it.
const OpcionesFacturaTicket& opciones_factura_ticket_tactil()
{
    static const OpcionesFacturaTicket o = hace_tactil();
    return o;
}

const OpcionesFacturaTicket& opciones_factura_ticket_oficina()
{
    static const OpcionesFacturaTicket o = hace_oficina();
    return o;
}

// Takes the tax out of a price that includes it; iva is a percentage. A price of 121 at 21 gives
// 121 / 1.21 = 100, and an iva of 0 leaves the price as it is.
double precio_neto_ticket(double precio, double iva, std::optional<int> moneda)
{
    const double neto = precio / (1.0 + iva / 100.0);
    // Without a currency the full double is returned: 10 at 21 stays 8.26446..., which is what the
    // invoice lines need.
    if (!moneda)
        return neto;
    // Rounding is done by formatting for the currency and reading the text back, so the result has
    // the decimals of that format and single precision.
    return texto_a_single(formatea_valor(QVariant(neto), *moneda));
}

// Shared by the early check in acepta and by its exception handler, so the user reads the same
// words whichever of the two stops the ticket.
QString texto_ticket_sin_cobrar(int32_t ticket)
{
    return QStringLiteral("El ticket nº %1 aún no está cobrado: cóbrelo antes de facturarlo.").arg(ticket);
}

// An empty text means the ticket may go on. This is an early answer for the window only;
// escribe_factura_ticket checks again inside its transaction, since another terminal may invoice
// the ticket in between.
QString rechazo_ticket_facturado(db::Database& base, int32_t ticket)
{
    const std::vector<int32_t> facturas = documentos::facturas_de_venta_ticket(base, ticket);
    return facturas.empty()
        ? QString()
        : documentos::texto_ticket_en_factura(ticket, facturas, documentos::UsoTicketFacturado::Facturar);
}

// Returns nullopt when the ticket is not on file and throws when it may not be invoiced. The
// commit is the last step, so no other way out reaches it. tras_fila runs after each write and
// before the commit, so an exception thrown there also stops the invoice.
std::optional<FacturaDeTicket> escribe_factura_ticket(const OpcionesFacturaTicket& o, const PeticionFacturaTicket& p,
    const std::function<void(const QString& tabla)>& tras_fila)
{
    db::Database& base = base_empresa_abierta();
    // The callback is optional, and calling an empty std::function would throw, hence the test.
    auto fila = [&](const QString& tabla) {
        if (tras_fila)
            tras_fila(tabla);
    };
    // Opened before the header is read so that the checks and the writes they allow belong to one
    // transaction.
    db::Transaction t(base);

    QVariantMap cab;
    {
        auto c = base.openCursor(
            QStringLiteral("SELECT * FROM [Cabecera Tickets de Venta] WHERE [Numero]=?"), { largo_ft(p.ticket) });
        if (c->eof())
            return std::nullopt;
        // The map's keys are case sensitive: later lookups must spell a field as the table does,
        // or they get a null value without any error.
        for (int i = 0; i < c->fieldCount(); ++i)
            cab.insert(c->fieldName(i), c->value(i));
    }
    // Under the write lock: a ticket another terminal holds, or whose sale
    // is an invoice's (invoiced since it was shown here), is left alone.
    const QString marca = pos::marca_terminal_ticket(base, p.ticket, p.terminal, false);
    // An empty mark or "0" counts as free, and so does the terminal's own. For terminal "3", the
    // marks "", "0" and "3" pass, while "5" is refused and travels in the exception so that the
    // message can name it.
    if (!marca.isEmpty() && marca != QStringLiteral("0") && marca != p.terminal)
        throw TicketNoFacturable { TicketNoFacturable::Motivo::EnUso, marca };
    documentos::exige_ticket_sin_factura(base, p.ticket);
    // Parked again (or still) since the window asked: not charged, not invoiced.
    if (db::toBool(cab.value(QStringLiteral("Aplazado"))))
        throw TicketNoFacturable { TicketNoFacturable::Motivo::SinCobrar, QString() };

    // All lines are read and the cursor closed before anything is written. Their order matters
    // when the invoice renumbers them.
    std::vector<LineaTicketFt> lineas;
    {
        auto c = base.openCursor(QStringLiteral("SELECT [Linea], [Articulo], [Descripcion], [Coste], [Talla], [Color], "
                                                "[Cantidad], [Precio], [Descuento], [IVA], [RE] FROM "
                                                "[Lineas Tickets de Venta] WHERE [Numero]=? ORDER BY [Linea]"),
            { largo_ft(p.ticket) });
        for (; !c->eof(); c->moveNext())
            lineas.push_back({ c->value(0), c->value(1), c->value(2), c->value(3), c->value(4), c->value(5),
                c->value(6), c->value(7), c->value(8), c->value(9), c->value(10) });
    }
    // Taken once, so that the invoice and its receipts carry the same date even if midnight passes
    // meanwhile.
    const QDate hoy = QDate::currentDate();

    FacturaDeTicket r;
    // Each line through the same bound INSERT.
    const QString columnas_ft = QStringLiteral(" ([Numero], [Linea], [Articulo], [Descripcion], [Coste], [Talla], "
                                               "[Color], [Cantidad], [Precio], [Descuento], [IVA], [RE]) VALUES "
                                               "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

    // The invoice, with the customer's data.
    // The customer's data, read once, as every invoice of that customer
    // carries them.
    const std::optional<documentos::DatosClienteCabecera> cliente = documentos::datos_cliente_cabecera(base, p.cliente);
    // The column may be absent from the open database, so it is looked for first and set only if
    // it is there.
    const bool con_regla = base.fieldExists(kCabFacturasFt, documentos::kColumnaReglaTotales);
    // The number is assigned by alta_con_siguiente_codigo and returned; the function passed in
    // fills the other fields and must leave the number alone.
    const QVariant numero_factura = alta_con_siguiente_codigo(kCabFacturasFt, [&](db::Recordset& rs) {
        rs.setValue(QStringLiteral("Fecha"), hoy);
        rs.setValue(QStringLiteral("Moneda"), cab.value(QStringLiteral("Moneda")));
        rs.setValue(QStringLiteral("Cliente"), largo_ft(p.cliente));
        rs.setValue(QStringLiteral("Observaciones"), cab.value(QStringLiteral("Observaciones")));
        rs.setValue(QStringLiteral("Representante"), largo_ft(0));
        rs.setValue(QStringLiteral("Comision"), 0.0);
        rs.setValue(QStringLiteral("Aplicar Comision"), QStringLiteral("Total"));
        // Day zero of OLE dates: the field holds a zero date, not a null.
        rs.setValue(QStringLiteral("Fecha Caducidad"), QVariant(QDate(1899, 12, 30)));
        rs.setValue(QStringLiteral("Realizado por"), QString());
        documentos::pon_cliente_en_cabecera(rs, cliente);
        rs.setValue(QStringLiteral("Notas"), QString());
        rs.setValue(QStringLiteral("Transportista"), QString());
        rs.setValue(QStringLiteral("Descuento PP"), cab.value(QStringLiteral("Descuento PP")));
        rs.setValue(QStringLiteral("Gastos"), 0.0);
        rs.setValue(QStringLiteral("Portes"), 0.0);
        // The lines below are stored net, but they come from ticket prices that include tax. This
        // value records that rule for the invoice's totals.
        if (con_regla)
            rs.setValue(documentos::kColumnaReglaTotales, int(documentos::ReglaTotales::ImpuestosIncluidos));
    });
    r.factura = int32_t(numero_factura.toLongLong());
    fila(kCabFacturasFt);
    // Lines an earlier document left under the number go.
    base.execute(QStringLiteral("DELETE FROM [Lineas Facturas de Venta] WHERE [Numero]=?"), { largo_ft(r.factura) });
    // A ticket without lines still gets its header, and the steps for receipts and the link to the
    // ticket run all the same.
    if (!lineas.empty()) {
        // With the option off the set is empty and no query is made, so the test in the loop lets
        // every line through.
        const QSet<QString> sin_final = o.consulta_no_imp_final ? sin_impresion_final(base, p.ticket) : QSet<QString>();
        const QString inserta = QStringLiteral("INSERT INTO [Lineas Facturas de Venta]") + columnas_ft;
        int32_t escritas = 0;
        for (const LineaTicketFt& l : lineas) {
            // A line with no article cannot be in the set, so it is kept.
            if (!db::isNull(l.articulo) && sin_final.contains(db::toText(l.articulo).toLower()))
                continue;
            ++escritas;
            // Kept whole: a price rounded to the cent would make the invoice
            // of a different amount from the ticket it replaces.
            const double neto = precio_neto_ticket(db::toDouble(l.precio), db::toDouble(l.iva), std::nullopt);
            // The twelve values follow the column order of columnas_ft. Only the number, the price
            // and, without conserva_linea, the line number differ from the ticket's line.
            base.execute(inserta,
                { largo_ft(r.factura), o.conserva_linea ? l.linea : largo_ft(escritas), l.articulo, l.descripcion,
                    l.coste, l.talla, l.color, l.cantidad, neto, l.descuento, l.iva, l.re });
            fila(kLinFacturasFt);
        }
    }

    // The sale stays the ticket as it was charged: its rows are what the
    // closing counts, by how it was paid. The invoice's receipts are those
    // rows, collected on no till, what was not handed pending on the till
    // chosen (without one, the ticket's), whose closing counts it once paid.
    const int32_t caja_pendiente
        = p.caja != 0 ? p.caja : int32_t(db::toLong(cab.value(QStringLiteral("Caja"))));
    // Receives the invoice's number and no amount, so header and lines must be written by now. As
    // for the till, with p.caja 0 and a ticket from till 2 it gets 2; with p.caja 4 it gets 4.
    const documentos::CobroDeVenta cobro = documentos::cobra_factura_limite(base, r.factura, p.cliente,
        documentos::entero_de(cab.value(QStringLiteral("Moneda"))), hoy, documentos::pago_ticket_guardado(cab),
        caja_pendiente);
    fila(kRecibosFt);
    // Paid in full at the till, it names an immediate method, not the
    // customer's terms.
    documentos::nombra_forma_pago_de_venta(base, r.factura, cobro, cliente);
    // Done in the same transaction as the invoice, so the ticket is not left tied to an invoice
    // that was not saved.
    documentos::anota_venta_en_factura(base, p.ticket, r.factura, false);
    fila(kCabTicketsFt);
    t.commit();
    return r;
}

// ---- The window's logic

FacturacionTicket::FacturacionTicket(const OpcionesFacturaTicket& opciones)
    : m_opciones(opciones)
{
    opcion_impresion = m_opciones.opcion_inicial;
}

// Needs an open company database. Resets lists, till, ticket and customer, but leaves
// opcion_impresion as the user last set it.
void FacturacionTicket::carga()
{
    db::Database& base = base_empresa_abierta();
    formatos.clear();
    {
        auto c = base.openCursor(QStringLiteral("SELECT [Codigo], [Descripcion] FROM [Formatos Impresion Documentos] "
                                                "WHERE [Fichero]=? ORDER BY [Codigo]"),
            { QStringLiteral("Facturas de Venta") });
        // The code goes first because anuncia_e_imprime later takes it back out of the chosen
        // text.
        for (; !c->eof(); c->moveNext())
            formatos << formatea_valor(c->value(0)) + QStringLiteral(" - ") + formatea_valor(c->value(1));
    }
    // With no formats on file this stays empty, and anuncia_e_imprime then prints nothing.
    formato = formatos.isEmpty() ? QString() : formatos.front();
    // Entry 0 stands for no choice; escribe_factura_ticket then falls back on the ticket's own
    // till.
    cajas = { QStringLiteral("0 - [Sin Seleccionar]") };
    {
        auto c = base.openCursor(QStringLiteral("SELECT [Codigo], [Nombre] FROM [Cajas] ORDER BY [Codigo]"));
        for (; !c->eof(); c->moveNext())
            cajas << formatea_valor(c->value(0)) + QStringLiteral(" - ") + formatea_valor(c->value(1));
    }
    caja = QStringLiteral("0");
    m_ticketDeCaja.clear();
    ticket.clear();
    cliente.clear();
}

namespace {

    // The summary of a ticket and its till; no till when it is not on file.
    std::pair<QString, std::optional<QString>> resumen_y_caja_ft(const QString& numero)
    {
        int32_t t = 0; // a text that is no number seeks ticket 0
        try {
            t = texto_a_long(numero);
        } catch (const std::exception&) {
        }
        auto c = base_empresa_abierta().openCursor(
            QStringLiteral(
                "SELECT [Fecha], [Hora], [Caja], [Camarero] FROM [Cabecera Tickets de Venta] WHERE [Numero]=?"),
            { largo_ft(t) });
        // The missing till tells sale_ticket to leave the chosen one untouched.
        if (c->eof())
            return { QStringLiteral(" ¡¡ NO EXISTE !! "), std::nullopt };
        const QVariant hora = c->value(1);
        const QString texto_hora = db::isNull(hora)
            ? QString()
            : vb::format(QVariant(hora.toDateTime().time()), QStringLiteral("Long Time"));
        const QString texto = QStringLiteral("Fecha: ") + formatea_valor(c->value(0)) + QStringLiteral("  Hora: ")
            + texto_hora + QStringLiteral("\nCaja: ")
            + dime_campo_tabla(QStringLiteral("Cajas"), c->value(2), QStringLiteral("Nombre"), true, true)
            + QStringLiteral("\nCamarero: ")
            + dime_campo_tabla(QStringLiteral("Camareros"), c->value(3), QStringLiteral("Nombre"), true, true)
            + QStringLiteral("\nImporte: ")
            + documentos::dime_total_documento(
                t, QStringLiteral("Tickets de Venta"), QString(), QStringLiteral("Total"));
        // A ticket with no till gives "0", the same value as the entry for no selection.
        return { texto, QString::number(db::isNull(c->value(2)) ? 0 : db::toLong(c->value(2))) };
    }

} // namespace

// Only reads: unlike sale_ticket, it does not change the chosen till.
QString FacturacionTicket::resumen_ticket(const QString& numero) { return resumen_y_caja_ft(numero).first; }

QString FacturacionTicket::sale_ticket(const QString& numero)
{
    const auto [texto, caja_ticket] = resumen_y_caja_ft(numero);
    // The till is proposed once per ticket, so a later choice by the user survives. Ticket 15 from
    // till 2 sets caja to 2; if the user then picks 4 and leaves the field again with 15, 4 stays.
    if (caja_ticket && numero.trimmed() != m_ticketDeCaja) {
        caja = *caja_ticket;
        m_ticketDeCaja = numero.trimmed();
    }
    return texto;
}

// Sigue leaves the window and its fields as they are so the user can correct them; the other
// results come from termina.
FacturacionTicket::Fin FacturacionTicket::acepta()
{
    // Stops a second invoice if accept is triggered again while the first call is still under way,
    // for example with a message on screen.
    if (m_ocupado)
        return Fin::Sigue;
    m_ocupado = true;
    const auto libre = qScopeGuard([this] { m_ocupado = false; });
    // Cleared before any check, so a refused attempt does not leave the previous invoice as the
    // latest one.
    m_ultima.reset();
    const QString titulo = m_opciones.titulo;
    // An empty right means that the window asks for none.
    if (!m_opciones.derecho.isEmpty() && !comprueba_acceso_o_avisa(m_opciones.derecho))
        return Fin::Sigue;
    // The numbers 1 and 5 tell pide_foco which field to go to. The ticket comes first, so it gets
    // the focus when both are empty.
    for (const auto& [campo, texto, etiqueta] : { std::tuple { 1, ticket, QStringLiteral("Num. Ticket:") },
             std::tuple { 5, cliente, QStringLiteral("Cliente:") } }) {
        if (texto.trimmed().isEmpty()) {
            msgBox(etiqueta + QStringLiteral(". Campo a rellenar obligatorio."), MsgIcon::Information, MsgButtons::Ok,
                titulo);
            emit pide_foco(campo);
            return Fin::Sigue;
        }
    }
    try {
        db::Database& base = base_empresa_abierta();
        PeticionFacturaTicket p;
        p.ticket = texto_a_long(ticket);
        p.cliente = texto_a_long(cliente);
        p.terminal = terminal;
        // The touch window's till; the back office's is the ticket's own.
        if (m_opciones.con_caja_y_fichero)
            p.caja = texto_a_long(caja);
        // Kept until after the invoice check, so a ticket that is both parked and invoiced is
        // reported as invoiced.
        bool aplazado = false;
        {
            auto c = base.openCursor(QStringLiteral("SELECT [Numero], [Aplazado] FROM [Cabecera Tickets de Venta] WHERE "
                                                    "[Numero]=?"),
                { largo_ft(p.ticket) });
            if (c->eof()) {
                msgBox(QStringLiteral("No se han encontrado el ticket num. ") + ticket, MsgIcon::Information,
                    MsgButtons::Ok, titulo);
                return termina(false);
            }
            aplazado = db::toBool(c->value(1));
        }
        // A sale is on one invoice at a time.
        if (const QString rechazo = rechazo_ticket_facturado(base, p.ticket); !rechazo.isEmpty()) {
            msgBox(rechazo, MsgIcon::Information, MsgButtons::Ok, titulo);
            return Fin::Sigue;
        }
        // A parked ticket is invoiced once charged: before, its invoice
        // would read paid what nobody handed.
        if (aplazado) {
            msgBox(texto_ticket_sin_cobrar(p.ticket), MsgIcon::Information, MsgButtons::Ok, titulo);
            return Fin::Sigue;
        }
        std::optional<FacturaDeTicket> r;
        {
            // The inner block switches the busy state off before any message appears, also when
            // the write throws, because the guard runs before the handlers below.
            services().setBusy(true);
            const auto normal = qScopeGuard([] { services().setBusy(false); });
            r = escribe_factura_ticket(m_opciones, p, tras_fila);
        }
        // The ticket was there at the first check but was gone when the transaction read it.
        if (!r) {
            msgBox(QStringLiteral("No se han encontrado el ticket num. ") + ticket, MsgIcon::Information,
                MsgButtons::Ok, titulo);
            return termina(false);
        }
        // Set before announcing and printing, so the invoice is on record whatever happens in
        // those steps.
        m_ultima = r;
        // Announced and printed once written for good.
        anuncia_e_imprime(r->factura);
        return termina(true);
    } catch (const TicketNoFacturable& n) {
        // The terminal that holds it is named as the file names it: a read
        // that may meet the loss the refused write met, told then as such.
        QString texto;
        try {
            texto = n.motivo == TicketNoFacturable::Motivo::SinCobrar ? texto_ticket_sin_cobrar(texto_a_long(ticket))
                                                                      : pos::texto_ticket_en_uso(n.marca);
        } catch (const std::exception& e) {
            muestra_error_lectura(e);
            return Fin::Sigue;
        }
        msgBox(texto, MsgIcon::Information, MsgButtons::Ok, titulo);
        return Fin::Sigue;
    } catch (const documentos::TicketEnFactura& e) {
        msgBox(documentos::texto_ticket_en_factura(e.ticket, e.facturas, documentos::UsoTicketFacturado::Facturar),
            MsgIcon::Information, MsgButtons::Ok, titulo);
        return Fin::Sigue;
    } catch (const std::exception& e) {
        // Any other failure ends here, including a ticket or customer text that cannot be read as
        // a number.
        muestra_error_guardado(e);
        return termina(false);
    }
}

// escrita matters only for a window that closes, which then shows the final message. One that
// stays open clears its fields either way.
FacturacionTicket::Fin FacturacionTicket::termina(bool escrita)
{
    if (m_opciones.queda_abierta) {
        ticket.clear();
        cliente.clear();
        // Forgotten so that typing the same ticket again proposes its till anew.
        m_ticketDeCaja.clear();
        emit pide_foco(1);
        return Fin::Limpia;
    }
    if (escrita)
        msgBox(QStringLiteral("Proceso completado correctamente. Si desea imprimir la factura, salga del TPV táctil y "
                              "acceda a Facturas de Ventas"),
            MsgIcon::Information, MsgButtons::Ok, m_opciones.titulo);
    return Fin::Cierra;
}

// Must run before termina, which may clear cliente, read here for the number of copies.
void FacturacionTicket::anuncia_e_imprime(int32_t factura)
{
    const QString creada = QStringLiteral("Factura nº ") + QString::number(factura)
        + QStringLiteral(" creada correctamente.");
    bool imprime = false;
    // Both "Si" and "No" announce the invoice, and only "Si" prints it. "Preguntar" joins the
    // notice and the question in one box, and any other text neither announces nor prints.
    if (opcion_impresion == u"Si" || opcion_impresion == u"No") {
        msgBox(creada, MsgIcon::Information, MsgButtons::Ok, m_opciones.titulo);
        imprime = opcion_impresion == u"Si";
    } else if (opcion_impresion == u"Preguntar") {
        imprime = msgBox(creada + QStringLiteral("\n¿Desea imprimirla ahora?"), MsgIcon::Question, MsgButtons::YesNo,
                      m_opciones.titulo)
            == MsgResult::Yes;
    }
    if (!imprime || formato.isEmpty())
        return;
    int copias = texto_a_entero(dime_campo_tabla(
        QStringLiteral("Clientes"), largo_ft(texto_a_long(cliente)), QStringLiteral("Copias"), false, false));
    // A customer with 0 copies on file still gets one.
    if (copias == 0)
        copias = 1;
    const int32_t codigo = extrae_codigo_texto(formato);
    for (int i = 0; i < copias; ++i)
        impresion::imprime_documento_formato(codigo, factura, 0, 0, 0, 0);
}

} // namespace vq::editores
