/*
 * Turns one party's pending delivery notes or sales tickets into stored invoices, with a
 * PerfilFacturacion that fixes the tables, texts and mode. Leaving the customer field loads the
 * pending notes and keeps their totals in m_totalesLeidos; changing the choice recomputes figures,
 * commission and receipts in that order. crea_factura_seleccion then checks, writes header, lines,
 * marks and receipts in one transaction (or hands that to the profile's registra), clears the
 * screen and announces the result. A commit of unknown end is remembered and settled before the
 * next run. The general window walks the pending customers over this same path.
 */
#include "editors/facturacionalbaranes.h"
#include "core/monedas.h"

#include "core/codigos.h"
#include "core/consultas.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/utilidades.h"
#include "documents/compras.h"
#include "documents/bloquesticket.h"
#include "documents/documentos.h"
#include "documents/totales.h"
#include "documents/totalesticket.h"
#include "documents/ventafactura.h"
#include "editors/cabeceradocumento.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/dberrors.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/windowservices.h"
#include "printing/documentospapel.h"

#include <QHash>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <memory>

namespace vq::editores {

namespace {

    // Widened to 64 bits so that numbers bind the same way in queries, recordset columns and
    // prepared writes.
    QVariant largo_fac(int64_t n) { return QVariant(qlonglong(n)); }

    // Values of a ticket's [Forma de Pago]. The load filters on the first, and marca_albaranes
    // replaces it with the second while still asking for the first in its WHERE, so a ticket that
    // has left the pending state is not marked again.
    const QString kTicketPendiente = QStringLiteral("Pendiente");
    const QString kTicketFacturado = QStringLiteral("Facturado");

    // What a pending source carries: a note not invoiced, a ticket "Pendiente".
    QVariant pendiente_fac(const PerfilFacturacion& p) { return p.tickets ? QVariant(kTicketPendiente) : QVariant(false); }

    // A setting stored as empty text counts as not set: the default takes its place, so a label
    // such as "Importe IVA:" does not lose its tax name.
    QString opcion_facturacion(const QString& clave, const QString& defecto)
    {
        const QString v = settings().get(QStringLiteral("Opciones"), clave);
        return v.isEmpty() ? defecto : v;
    }

    // "?, ?, ?" for n bound values.
    QString marcas_fac(size_t n)
    {
        // With n = 0 the text is empty and "IN ()" would be left in the query. The callers loop
        // only while numbers remain, so they ask for at least one mark.
        QString s;
        for (size_t i = 0; i < n; ++i)
            s += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
        return s;
    }

    // The totals of the notes with those numbers, in blocks of bound values.
    std::vector<documentos::TotalesDocumento> totales_de_albaranes(
        const PerfilFacturacion& p, const std::vector<int32_t>& numeros)
    {
        std::vector<documentos::TotalesDocumento> r;
        // Bounds how many values one query binds: 900 numbers go as 400, 400 and 100. The results
        // are joined block by block in the order asked, so the whole is not sorted by number;
        // TotalesLeidos::guarda puts it in order. An empty list runs no query and gives an empty
        // result.
        constexpr size_t kBloque = 400;
        for (size_t i = 0; i < numeros.size(); i += kBloque) {
            const size_t n = std::min(kBloque, numeros.size() - i);
            documentos::FiltroDocumentos f;
            f.desde = QStringLiteral("FROM [") + p.tabla_cabecera_origen + QStringLiteral("] AS M ");
            f.donde = QStringLiteral("M.[Numero] IN (") + marcas_fac(n) + u')';
            QVariantList v;
            for (size_t k = 0; k < n; ++k)
                v << largo_fac(numeros[i + k]);
            f.valores = db::Params(v);
            auto parte = documentos::calcula_documentos(p.cadena_origen, f);
            r.insert(r.end(), parte.begin(), parte.end());
        }
        return r;
    }

    // Rounds to the decimals set for that kind of amount: 1 pesetas, 2 euros, 5 totals, any other
    // kind none. With DecimalesEuros at 2, 12.345 as kind 2 gives 12.35, while as kind 0 it gives
    // 12. The callers here pass the main currency as the kind.
    Currency redondea_fac(Currency v, int tipo)
    {
        const EstadoGlobal& g = estado();
        int d = 0;
        switch (tipo) {
        case 1:
            d = g.DecimalesPesetas;
            break;
        case 2:
            d = g.DecimalesEuros;
            break;
        case 5:
            d = g.DecimalesTotal;
            break;
        default:
            break;
        }
        return v.roundHalfUp(d);
    }

    // The date a date field holds: empty is the zero date; nothing for a
    // text that is no date.
    std::optional<QDate> fecha_de_campo(const QString& texto)
    {
        if (texto.trimmed().isEmpty())
            return QDate(1899, 12, 30);
        // Text that cannot be read as a date becomes "no value" here instead of an error, so a
        // half-typed date leaves the window without receipts rather than stopping it.
        try {
            return texto_a_fecha(texto).date();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    // Keeps two cases apart in the stored column: an empty field is written as the zero date,
    // 30-12-1899, and an unreadable one as null.
    QVariant fecha_columna_fac(const QString& texto)
    {
        const auto f = fecha_de_campo(texto);
        return f ? QVariant(*f) : QVariant();
    }

    // A note another terminal invoiced or deleted after it was listed here.
    struct AlbaranYaFacturado {
        // Thrown by marca_albaranes in the middle of the write. Like the two structs after it, it
        // does not derive from std::exception, so the general handlers do not catch it:
        // crea_factura_seleccion needs its own catch for it, placed around the transaction.
        int32_t numero;
        // Chooses between two messages, texto_ya_no_existe when the header row is gone and
        // texto_ya_facturado when it is there but no longer pending.
        bool borrado = false;
    };

    // A chosen ticket that invoices by article hold in part, chosen for one
    // invoice of blocks: said, nothing written.
    struct TicketFacturadoEnParte {
        QString texto;
    };

    // A chosen note whose totals another terminal changed since the choice
    // was worked out from them.
    struct AlbaranCambiado {
        // The number named in the message. The whole choice is reread by avisa_cambiado, not just
        // this note.
        int32_t numero;
    };

    // Exact comparison, without tolerance: both sides come from the same engine, so equal stored
    // data give equal figures. The currency is compared too, since the same digits in the other
    // currency are another amount. A change that leaves these figures as they were counts as no
    // change.
    bool mismos_importes(const documentos::TotalesDocumento& a, const documentos::TotalesDocumento& b)
    {
        return a.moneda_documento == b.moneda_documento && a.imp_total == b.imp_total && a.imp_neto == b.imp_neto
            && a.imp_baseim == b.imp_baseim && a.imp_iva == b.imp_iva && a.imp_re == b.imp_re
            && a.imp_gastos == b.imp_gastos && a.imp_portes == b.imp_portes;
    }

    using documentos::BloqueTicket;
    using documentos::LineaFacturaTicket;

    // The chosen tickets' blocks, in the order given (documents/bloquesticket).
    std::vector<BloqueTicket> bloques_tickets(const PerfilFacturacion& p, const std::vector<int32_t>& numeros)
    {
        return documentos::bloques_tickets(p.tabla_cabecera_origen, p.tabla_lineas_origen, numeros);
    }

    // Takes from a ticket's invoice line what the totals engine reckons with; the description and
    // the cost are dropped. A null article becomes empty text, and the numeric columns are read as
    // doubles.
    documentos::LineaDocumento linea_totales_fac(const LineaFacturaTicket& l)
    {
        documentos::LineaDocumento d;
        d.articulo = db::isNull(l.articulo) ? QString() : db::toText(l.articulo);
        d.cantidad = db::toDouble(l.cantidad);
        d.precio = l.precio;
        d.descuento = db::toDouble(l.descuento);
        d.iva = db::toDouble(l.iva);
        d.re = db::toDouble(l.re);
        return d;
    }

    // An invoice of the main currency as its lines will be stored, for its totals.
    documentos::DocumentoEntrada factura_en_memoria(const PerfilFacturacion& p, bool con_regla)
    {
        // The in-memory twin of what escribe_cabecera stores: main currency, no expenses, no
        // carriage, and the taxes-included rule when con_regla says that the header table has a
        // column for it. Both must set the rule under the same condition, or the figures on screen
        // would differ from those of the stored invoice.
        documentos::DocumentoEntrada d;
        d.tipo = p.NombreDocumento;
        d.cabecera.moneda = estado().MonedaPrincipal;
        d.cabecera.gastos = Currency();
        d.cabecera.portes = Currency();
        if (con_regla)
            d.cabecera.regla = documentos::ReglaTotales::ImpuestosIncluidos;
        return d;
    }

} // namespace

// A source line on its way to an invoice by article. The columns stay as QVariant so that a null
// read from the note is written as null, not as zero or empty text. albaran is the note's or
// ticket's number, which ends up in the invoice line's [Articulo].
struct FacturacionAlbaranes::LineaOrigen {
    int32_t albaran = 0;
    QString articulo;
    QVariant descripcion, coste, cantidad, precio, descuento, iva, re;
};

// Built once, on the first call, and then shared, so the reference stays valid until the program
// ends. Fields not set here keep the defaults of PerfilFacturacion, which are those of sales
// delivery notes; the other profiles override what differs.
const PerfilFacturacion& perfil_facturar_cliente()
{
    static const PerfilFacturacion p = [] {
        PerfilFacturacion r;
        r.nombre_ventana = QStringLiteral("frmFacturarCliente");
        r.titulo = QStringLiteral("Facturar un cliente");
        return r;
    }();
    return p;
}

// con_disponibles off means there is no grid to choose from: carga_pendientes puts the customer's
// pending notes straight into the selection, carga does not start an invoice, and invoicing by
// article is not offered. The customers come from btnIniciar_Click and its companions.
const PerfilFacturacion& perfil_facturar_todo()
{
    static const PerfilFacturacion p = [] {
        PerfilFacturacion r;
        r.nombre_ventana = QStringLiteral("frmFacturarTodo");
        r.titulo = QStringLiteral("Facturación General");
        r.prefijo_referencia = QStringLiteral("ALBARAN");
        r.con_disponibles = false;
        return r;
    }();
    return p;
}

// The tickets flag changes more than the texts: what is pending is told by [Forma de Pago] instead
// of [Facturado], the invoice copies the tickets' lines in blocks instead of storing one reference
// line per note, and the taxes-included rule is stored with the header where the column exists.
const PerfilFacturacion& perfil_facturar_cliente_ticket()
{
    static const PerfilFacturacion p = [] {
        PerfilFacturacion r;
        r.nombre_ventana = QStringLiteral("frmFacturarClienteTicket");
        r.titulo = QStringLiteral("Facturar tickets a un cliente");
        r.cadena_origen = QStringLiteral("Tickets de Venta");
        r.tabla_cabecera_origen = QStringLiteral("Cabecera Tickets de Venta");
        r.tabla_lineas_origen = QStringLiteral("Lineas Tickets de Venta");
        r.texto_ya_facturado = QStringLiteral("El ticket nº %1 ya está facturado.");
        r.texto_ya_no_existe = QStringLiteral("El ticket nº %1 ya no existe.");
        r.texto_origen_guardada = QStringLiteral(" con los tickets nº %1.");
        r.texto_cambiado = QStringLiteral("Otro puesto ha modificado el ticket nº %1 desde que se eligió. Revise los "
                                          "importes y los vencimientos, calculados de nuevo, y vuelva a crearla.");
        r.texto_sin_pendientes = QStringLiteral("No hay ningún ticket pendiente de facturar.");
        r.tickets = true;
        return r;
    }();
    return p;
}

// Supplier invoices do not go through the writers of this window. Setting registra makes
// crea_factura_seleccion hand the whole write to the purchases service. alta_al_cargar is off, so
// the window opens without a new invoice begun, and pregunta_impresion is off, so the end is a
// plain message.
const PerfilFacturacion& perfil_facturar_proveedor()
{
    static const PerfilFacturacion p = [] {
        PerfilFacturacion r;
        r.nombre_ventana = QStringLiteral("frmFacturarProveedor");
        r.titulo = QStringLiteral("Registrar Albaranes de un Proveedor");
        r.NombreDocumento = documentos::kFacturasDeCompra;
        r.tabla_cabecera = QStringLiteral("Cabecera Facturas de Compra");
        r.tabla_lineas = QStringLiteral("Lineas Facturas de Compra");
        r.tabla_recibos = QStringLiteral("Pagos a Proveedores");
        r.palabra_recibo = QStringLiteral("Factura Compra");
        r.cadena_origen = QStringLiteral("Albaranes de Compra");
        r.tabla_cabecera_origen = QStringLiteral("Cabecera Albaranes de Compra");
        r.tabla_lineas_origen = QStringLiteral("Lineas Albaranes de Compra");
        r.tabla_parte = QStringLiteral("Proveedores");
        r.titulo_parte = QStringLiteral("Proveedor");
        r.columna_parte = QStringLiteral("Proveedor");
        r.etiqueta_parte = QStringLiteral("Proveedor:");
        r.texto_marca = QStringLiteral("En Factura Compra nº ");
        r.texto_sin_seleccion = QStringLiteral("No hay ningún albarán de compra seleccionado para registrar.");
        r.texto_sin_pendientes = QStringLiteral("No hay ningún albarán de compra pendiente de registrar.");
        r.derecho_crear = QStringLiteral("C82");
        r.texto_existe = QStringLiteral("La factura de compra nº ");
        r.alta_al_cargar = false;
        r.texto_creada = QStringLiteral("Factura de Compra nº ");
        r.pregunta_impresion = false;
        r.proveedor = true;
        // Gathers the screen into one request. It captures nothing and reads the window it is
        // given, so a single static profile can serve several windows. What it throws passes
        // through to crea_factura_seleccion, which sorts out the cases.
        r.registra = [](const FacturacionAlbaranes& f) {
            documentos::RegistroAlbaranes x;
            x.numero = texto_a_long(f.texto_campo(0));
            // An unreadable date goes to the service as an invalid QDate. An empty one does not
            // get this far, because crea_factura_seleccion demands the date field first.
            x.fecha = fecha_de_campo(f.texto_campo(1)).value_or(QDate());
            x.proveedor = texto_a_long(f.texto_campo(4));
            x.su_numero = f.texto_campo(3);
            x.observaciones = f.texto_campo(5);
            x.forma_pago = texto_a_long(f.texto_campo(8));
            x.transportista = f.texto_campo(19);
            x.portes_pagados = f.portes() != 0;
            for (const AlbaranPendiente& a : f.seleccionados())
                x.albaranes.push_back(a.numero);
            // The reference to f is valid just for the length of the call, so the service must not
            // keep this function. It throws AlbaranCambiado when the chosen notes' totals differ
            // from those the payments were worked out from, and that is caught around the call to
            // registra.
            x.comprueba_albaranes = [&f] { f.comprueba_albaranes_elegidos(); };
            for (const ReciboPropuesto& r : f.recibos()) {
                documentos::PagoCompra pago;
                pago.vencimiento = r.vencimiento;
                pago.importe = r.importe;
                pago.estado = r.estado;
                pago.banco = r.banco;
                pago.domicilio_banco = r.domicilio_banco;
                pago.entidad = r.entidad;
                pago.sucursal = r.sucursal;
                pago.dc = r.dc;
                pago.cuenta = r.cuenta;
                pago.iban = r.iban;
                x.pagos.push_back(pago);
            }
            return documentos::registra_albaranes_proveedor(x, f.tras_registrar);
        };
        return r;
    }();
    return p;
}

// The totals of the notes read, in number order (one block for them all).
struct FacturacionAlbaranes::TotalesLeidos {
    // Kept in ascending number order with one entry per number. The binary search in sitio depends
    // on both, so entries are added through guarda and never pushed from outside.
    std::vector<documentos::TotalesDocumento> notas;

    std::vector<documentos::TotalesDocumento>::iterator sitio(int32_t numero)
    {
        return std::lower_bound(notas.begin(), notas.end(), numero,
            [](const documentos::TotalesDocumento& t, int32_t n) { return t.numero < n; });
    }
    // The pointer goes into the vector: a later guarda or clear can leave it dangling.
    // calcula_totales_seleccion therefore stores what it still needs first and collects pointers
    // afterwards. Null means that the note's totals were not read.
    const documentos::TotalesDocumento* busca(int32_t numero)
    {
        const auto it = sitio(numero);
        return it != notas.end() && it->numero == numero ? &*it : nullptr;
    }
    // One note's totals, in place of those it had.
    void guarda(documentos::TotalesDocumento t)
    {
        // sitio gives the place where the number is or would be, so the same iterator serves to
        // replace the entry or to insert before it without breaking the order.
        const auto it = sitio(t.numero);
        if (it != notas.end() && it->numero == t.numero)
            *it = std::move(t);
        else
            notas.insert(it, std::move(t));
    }
    // Many at once; of a number read twice the last stands.
    void guarda(std::vector<documentos::TotalesDocumento> todas)
    {
        // With entries already held, the new ones go in one at a time, replacing those of the same
        // number. Into an empty store the block is built in one pass, which avoids shifting the
        // vector for each note when a customer has many.
        if (!notas.empty()) {
            for (documentos::TotalesDocumento& t : todas)
                guarda(std::move(t));
            return;
        }
        const auto antes = [](const documentos::TotalesDocumento& a, const documentos::TotalesDocumento& b) {
            return a.numero < b.numero;
        };
        // The sort must be stable, because notes with the same number have to keep their reading
        // order for the last one to win below. Read as 7 (first), 3, 7 (second), they sort to 3, 7
        // (first), 7 (second), and the store ends with 3 and 7 (second).
        if (!std::is_sorted(todas.begin(), todas.end(), antes))
            std::stable_sort(todas.begin(), todas.end(), antes);
        notas.reserve(todas.size());
        for (documentos::TotalesDocumento& t : todas) {
            if (!notas.empty() && notas.back().numero == t.numero)
                notas.back() = std::move(t);
            else
                notas.push_back(std::move(t));
        }
    }
};

FacturacionAlbaranes::FacturacionAlbaranes(const PerfilFacturacion& perfil)
    : m_perfil(perfil)
    , m_totalesLeidos(std::make_unique<TotalesLeidos>())
{
}

// Defined here because TotalesLeidos is complete only in this source: destroying the unique_ptr
// that holds it needs the full type.
FacturacionAlbaranes::~FacturacionAlbaranes() = default;

// ---------------------------------------------------------------- load

void FacturacionAlbaranes::carga()
{
    // The singular name is taken from the profile's document kind and must be ready first, as the
    // close question is built from it.
    NombreSingular = singular_nombre_documento(m_perfil.NombreDocumento);
    PreguntaCambios = QStringLiteral("La ") + NombreSingular
        + QStringLiteral(" actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    texto_impuesto1 = QStringLiteral("Importe ")
        + opcion_facturacion(QStringLiteral("TextoImpuesto1"), QStringLiteral("IVA")) + u':';
    texto_impuesto2 = QStringLiteral("Importe ")
        + opcion_facturacion(QStringLiteral("TextoImpuesto2"), QStringLiteral("RE")) + u':';
    NombreMonedaSecundaria = texto_moneda_secundaria();
    NombreMonedaPrincipal = texto_moneda_principal();

    // Each entry reads "code - description", and extrae_codigo_texto gets the code back from that
    // text when printing. With no formats for this kind, formato stays empty and anuncia_e_imprime
    // prints nothing.
    formatos.clear();
    auto rs = base_empresa_abierta().openCursor(
        QStringLiteral("SELECT [Codigo], [Descripcion] FROM [Formatos Impresion Documentos] WHERE [Fichero]=? "
                       "ORDER BY [Codigo]"),
        { m_perfil.NombreDocumento });
    for (; !rs->eof(); rs->moveNext())
        formatos << formatea_valor(rs->value(0)) + QStringLiteral(" - ") + formatea_valor(rs->value(1));
    formato = formatos.value(0);
    opcion_impresion = QStringLiteral("Preguntar");

    m_disponibles.clear();
    m_totalesLeidos->notas.clear();
    m_seleccionados.clear();
    limpia_pantalla();
    habilita_edicion(false);
    // These marks are cleared after limpia_pantalla, not before, since emptying a filled field
    // goes through cambia_campo and can mark the invoice as modified.
    m_modificado = false;
    m_anadiendo = false;
    if (m_perfil.con_disponibles) {
        // habilita_edicion(false) has just switched this group off. It is put back so that a
        // window with a grid of available notes can be used before any invoice is begun.
        m_grupo1 = true;
        if (m_perfil.alta_al_cargar)
            nueva_factura(false);
    }
    emit cambiado();
}

void FacturacionAlbaranes::limpia_pantalla()
{
    // While the flag is on, cambia_campo does not emit, so the window is not redrawn once per
    // field. The guard lowers it on an early exit too. The caller is expected to emit cambiado
    // when its own changes are complete.
    m_limpiando = true;
    const auto fin = qScopeGuard([this] { m_limpiando = false; });
    // Emptying a field is a change like typing: it may mark the invoice.
    for (int slot : kCamposFacturacion)
        if (!m_campos.value(slot).isEmpty())
            cambia_campo(slot, QString());
    // Names, receipts and figures go after the fields. The optional values are reset rather than
    // zeroed, so "not worked out yet" stays distinct from an amount of 0. The grids and their read
    // totals are not touched here; carga and reinicia_tras_crear clear those themselves.
    m_nombres.clear();
    m_aplicar = 0;
    m_portes = 0;
    m_recibos.clear();
    m_sumasRecibos.reset();
    m_sumaDisponibles.reset();
    m_importes.reset();
    m_comision.reset();
    m_comisionOtra.clear();
}

// A window without the available grid has no groups to switch, so there just the edit flag
// follows.
void FacturacionAlbaranes::habilita_edicion(bool si)
{
    m_edicion = si;
    if (m_perfil.con_disponibles) {
        m_grupo1 = si;
        m_grupo2 = si;
    }
}

// ---------------------------------------------------------------- fields

void FacturacionAlbaranes::cambia_campo(int slot, const QString& texto)
{
    // The text is stored first and then the first-change rule applies: an invoice that is neither
    // being added nor already modified becomes modified, its number is locked and the second group
    // opens. During an addition nothing is marked, since m_anadiendo already says that there is
    // something to store.
    m_campos[slot] = texto;
    if (!m_modificado && !m_anadiendo) {
        m_modificado = true;
        m_numeroHabilitado = false;
        if (m_perfil.con_disponibles)
            m_grupo2 = true;
    }
    if (!m_limpiando)
        emit cambiado();
}

// Index 1 is the taxable base and anything else, -1 included, counts as the total. It neither
// marks a change nor recomputes the commission: that figure follows at the next
// actualiza_comision.
void FacturacionAlbaranes::cambia_aplicar(int indice) { m_aplicar = indice == 1 ? 1 : 0; }

void FacturacionAlbaranes::cambia_portes(int indice)
{
    // 0 is stored as "D" and 1 as "P" in [Tipo Portes]. Unlike the commission choice, this one
    // obeys the first-change rule of cambia_campo.
    m_portes = indice == 1 ? 1 : 0;
    if (!m_modificado && !m_anadiendo) {
        m_modificado = true;
        m_numeroHabilitado = false;
        if (m_perfil.con_disponibles)
            m_grupo2 = true;
    }
    emit cambiado();
}

void FacturacionAlbaranes::pon_campo(int slot, const QString& texto)
{
    // For values the program puts in: equal text is skipped, so reformatting a field to what it
    // already shows does not mark the invoice as modified.
    if (m_campos.value(slot) != texto)
        cambia_campo(slot, texto);
}

void FacturacionAlbaranes::sale_campo(int slot)
{
    // Emitted on whichever way out is taken, after the fields, names and figures are settled, so
    // the window redraws with a consistent state.
    const auto fin = qScopeGuard([this] { emit cambiado(); });
    ContextoCabecera ctx;
    ctx.titulo_ventana = titulo();
    ctx.tabla_cabecera = m_perfil.tabla_cabecera;
    ctx.tabla_parte = m_perfil.tabla_parte;
    ctx.titulo_parte = m_perfil.titulo_parte;
    const QString texto = m_campos.value(slot);
    // Read on entry, before the cases below can call pon_campo and set m_modificado. Otherwise the
    // mere reformatting of a date would make an untouched screen recompute its receipts.
    const bool recalcula = m_anadiendo || m_modificado;
    switch (slot) {
    case 0:
        if (!texto.isEmpty() && existe_registro(m_perfil.tabla_cabecera, texto)) {
            m_anadiendo = false;
            msgBox(m_perfil.texto_existe + texto + QStringLiteral(" ya existe."), MsgIcon::Information, MsgButtons::Ok,
                titulo());
            emit pide_foco(0);
        }
        break;
    case 1:
    case 9: {
        // Both dates are checked and rewritten in their format, but just the invoice date (slot 1)
        // moves the receipts, because their due dates are counted from it. Slot 9 is stored as
        // [Fecha Caducidad] and has no part in the schedule.
        const SalidaCampo r = sale_campo_cabecera(slot, texto, ctx);
        for (const Aviso& a : r.avisos)
            msgBox(a.texto, MsgIcon::Information, MsgButtons::Ok, a.titulo);
        pon_campo(slot, r.texto);
        if (r.vuelve_foco)
            emit pide_foco(slot);
        if (slot == 1 && recalcula)
            calcula_vencimientos();
        break;
    }
    case 4:
        sale_cliente();
        break;
    case 6: {
        const SalidaCampo r = sale_campo_cabecera(slot, texto, ctx);
        m_nombres[6] = r.nombre.value_or(QString());
        // An empty code or one that does not exist leaves the commission rate and its basis as
        // they were. The commission is recomputed below in either case.
        if (!texto.isEmpty() && m_nombres[6] != kNoExiste) {
            for (const auto& [s, t] : r.campos)
                pon_campo(s, t);
            if (r.aplicar_comision)
                m_aplicar = *r.aplicar_comision == kAplicarTotal ? 0 : 1;
        }
        actualiza_comision();
        break;
    }
    case 7: {
        const SalidaCampo r = sale_campo_cabecera(slot, texto, ctx);
        pon_campo(slot, r.texto);
        actualiza_comision();
        break;
    }
    case 8: {
        const SalidaCampo r = sale_campo_cabecera(slot, texto, ctx);
        // The payment method decides how the total is split, so the receipts follow it, provided
        // an invoice is being added or changed.
        m_nombres[8] = r.nombre.value_or(QString());
        if (recalcula)
            calcula_vencimientos();
        break;
    }
    case 13: {
        const SalidaCampo r = sale_campo_cabecera(slot, texto, ctx);
        for (const auto& [s, t] : r.campos)
            pon_campo(s, t);
        break;
    }
    default:
        break;
    }
}

void FacturacionAlbaranes::sale_cliente()
{
    ContextoCabecera ctx;
    ctx.titulo_ventana = titulo();
    ctx.tabla_cabecera = m_perfil.tabla_cabecera;
    ctx.tabla_parte = m_perfil.tabla_parte;
    ctx.titulo_parte = m_perfil.titulo_parte;
    const QString texto = m_campos.value(4);
    if (m_anadiendo || m_modificado)
        calcula_vencimientos();
    SalidaCampo r = sale_campo_cabecera(4, texto, ctx);
    m_nombres[4] = r.nombre.value_or(QString());
    // A customer counts as found when the code is typed and the lookup gave a name other than the
    // "does not exist" text. Without one, no pending notes are loaded and the grids end empty.
    const bool hay_cliente = !texto.isEmpty() && !m_nombres[4].isEmpty() && m_nombres[4] != kNoExiste;
    for (const Aviso& a : r.avisos)
        msgBox(a.texto, MsgIcon::Information, MsgButtons::Ok, a.titulo);
    // A customer whose agent does not exist keeps the commission shown.
    const bool agente_existe
        = r.nombre_representante && !r.nombre_representante->isEmpty() && *r.nombre_representante != kNoExiste;
    // The lookup may return more slots than this window has, so those outside kCamposFacturacion
    // are passed over. Slot 7, the commission rate, is held back when the customer exists but its
    // agent does not; for an unknown customer whatever the lookup gives is applied.
    for (const auto& [s, t] : r.campos) {
        if (!kCamposFacturacion.contains(s))
            continue;
        if (s == 7 && hay_cliente && !agente_existe)
            continue;
        pon_campo(s, t);
    }
    // The commission basis follows the same rule as the rate, so the two are taken over together
    // or kept together.
    if (r.aplicar_comision && (!hay_cliente || agente_existe))
        m_aplicar = *r.aplicar_comision == kAplicarBase ? 1 : 0;
    if (r.tipo_portes)
        m_portes = *r.tipo_portes == kPortesPagados ? 1 : 0;
    m_nombres[6] = r.nombre_representante.value_or(QString());
    m_nombres[8] = r.nombre_forma_pago.value_or(QString());

    // The notes, the choice and the read totals belong to the former customer. The totals go too,
    // since a kept one would be taken as just read by calcula_totales_seleccion. Leaving the field
    // a second time also comes through here, so it rereads the pending notes and drops the choice
    // made.
    m_disponibles.clear();
    m_totalesLeidos->notas.clear();
    m_seleccionados.clear();
    m_filaDisponibles = m_filaSeleccionados = -1;
    if (hay_cliente)
        carga_pendientes(texto_a_long(texto));
    // With the available grid, its sum and the move buttons have to be brought up to date as well;
    // without it, the selection is the whole list and its totals are enough.
    if (m_perfil.con_disponibles)
        refresco_seleccion();
    else
        calcula_totales_seleccion();
    calcula_vencimientos();
}

void FacturacionAlbaranes::carga_pendientes(int32_t cliente)
{
    // The pending notes with their totals in one computation (one query for
    // the headers, one for all their lines); each note's date comes with its
    // header.
    documentos::FiltroDocumentos f;
    f.desde = QStringLiteral("FROM [") + m_perfil.tabla_cabecera_origen + QStringLiteral("] AS M ");
    // The two marks are bound below in this order, the pending value first and the party second.
    // Conditions appended later for tickets carry no marks, so the values need no change.
    f.donde = (m_perfil.tickets ? QStringLiteral("M.[Forma de Pago]=? AND M.[")
                                : QStringLiteral("M.[Facturado]=? AND M.["))
        + m_perfil.columna_parte + QStringLiteral("]=?");
    f.valores = db::Params { pendiente_fac(m_perfil), largo_fac(cliente) };
    // Asks for the date as an extra column of the headers query; documentos::dia_extra reads it
    // back for each note, which saves a second query.
    f.columna = QStringLiteral("M.[Fecha]");
    // A ticket is offered for what no invoice holds: none of a sale invoiced
    // on its own; of one that invoices by article hold in part, the articles
    // they do not, at their share of it.
    std::map<int32_t, Currency> en_parte;
    // Tickets an invoice already holds something of. Those in en_parte still have a remainder to
    // invoice; those absent from it have none and are not offered.
    std::set<int32_t> con_factura;
    if (m_perfil.tickets) {
        db::Database& base = base_empresa_abierta();
        // The column is looked for first because a company database may not have it, and naming it
        // in the query would then fail. In that case no ticket is excluded on this ground.
        if (base.fieldExists(m_perfil.tabla_cabecera_origen, QStringLiteral("FacturaTicket")))
            f.donde += QStringLiteral(" AND (M.[FacturaTicket] IS NULL OR M.[FacturaTicket]=0)");
        if (base.fieldExists(m_perfil.tabla_cabecera_origen, QStringLiteral("VentaEnFactura"))) {
            auto c = base.openCursor(QStringLiteral("SELECT [Numero] FROM [") + m_perfil.tabla_cabecera_origen
                    + QStringLiteral("] WHERE [Forma de Pago]=? AND [Cliente]=? AND [VentaEnFactura]<>0"),
                { kTicketPendiente, largo_fac(cliente) });
            for (; !c->eof(); c->moveNext())
                con_factura.insert(int32_t(db::toLong(c->value(0))));
            // Closes this cursor before the next query runs on the same database. tickets_en_parte
            // is asked just when some pending ticket is partly invoiced, so the usual load does
            // without it.
            c.reset();
            if (!con_factura.empty())
                en_parte = documentos::tickets_en_parte(base, cliente);
        }
    }
    auto totales = documentos::calcula_documentos(m_perfil.cadena_origen, f);
    std::vector<AlbaranPendiente> notas;
    notas.reserve(totales.size());
    for (auto& t : totales) {
        AlbaranPendiente a;
        a.numero = t.numero;
        a.fecha = documentos::dia_extra(t);
        a.moneda = t.moneda_documento;
        a.importe = documentos::importe_a_moneda_principal(t.imp_total, t.moneda_documento);
        // Suppose ticket 12 totals 20.00 and is already held in part. With 8.50 for it in en_parte
        // it is offered at 8.50; with no entry there it is skipped. A ticket outside con_factura
        // is offered at its full total in the main currency.
        if (con_factura.count(t.numero)) {
            const auto resto = en_parte.find(t.numero);
            if (resto == en_parte.end())
                continue;
            a.importe = resto->second;
        }
        notas.push_back(a);
    }
    // The totals are handed over whole, those of the skipped tickets included, and only after the
    // loop, because the move empties the vector the loop reads. Thanks to them
    // calcula_totales_seleccion need not query again for a note chosen from this list.
    m_totalesLeidos->guarda(std::move(totales));
    std::sort(notas.begin(), notas.end(),
        [](const AlbaranPendiente& x, const AlbaranPendiente& y) { return x.numero < y.numero; });
    // Where there is a choice to make, the notes go to the available grid; otherwise they are all
    // taken as chosen. In both cases the current row becomes the last one, or -1 with no rows.
    if (m_perfil.con_disponibles) {
        m_disponibles = std::move(notas);
        m_filaDisponibles = m_disponibles.empty() ? -1 : int(m_disponibles.size()) - 1;
    } else {
        m_seleccionados = std::move(notas);
        m_filaSeleccionados = m_seleccionados.empty() ? -1 : int(m_seleccionados.size()) - 1;
    }
}

// ---------------------------------------------------------------- choosing notes

void FacturacionAlbaranes::pon_fila_disponibles(int fila)
{
    // A row outside the grid becomes -1, "no row", which mueve checks before touching the list.
    m_filaDisponibles = fila >= 0 && fila < int(m_disponibles.size()) ? fila : -1;
}

void FacturacionAlbaranes::pon_fila_seleccionados(int fila)
{
    m_filaSeleccionados = fila >= 0 && fila < int(m_seleccionados.size()) ? fila : -1;
}

void FacturacionAlbaranes::mueve(bool agregar)
{
    // The same code serves both directions: agregar swaps source and target together with the
    // references to their current rows. The moved note goes to the end of the target, so the
    // choice keeps the order in which it was made, and that is the order in which the invoice
    // lines are written.
    std::vector<AlbaranPendiente>& s = origen(agregar);
    std::vector<AlbaranPendiente>& t = origen(!agregar);
    int& fila = agregar ? m_filaDisponibles : m_filaSeleccionados;
    int& fila_t = agregar ? m_filaSeleccionados : m_filaDisponibles;
    if (fila >= 0 && fila < int(s.size())) {
        t.push_back(s[size_t(fila)]);
        fila_t = int(t.size()) - 1;
        s.erase(s.begin() + fila);
        // The row stays at the same position, which now holds the next note, unless the last one
        // was taken. Of 3 rows, taking row 2 leaves 2 rows and sets row 1; taking the sole row
        // leaves -1.
        if (fila >= int(s.size()))
            fila = int(s.size()) - 1;
    }
}

void FacturacionAlbaranes::agrega()
{
    // m_ocupado is up while crea_factura_seleccion works. A click that gets in while one of its
    // messages is open must not change the selection being written, so the command is ignored.
    if (m_ocupado)
        return;
    mueve(true);
    refresco_seleccion();
    emit cambiado();
}

void FacturacionAlbaranes::quita()
{
    if (m_ocupado)
        return;
    mueve(false);
    refresco_seleccion();
    emit cambiado();
}

// Every row in its order after the ones the target holds; the totals once
// at the end, as after the last single move.
void FacturacionAlbaranes::agrega_todos()
{
    if (m_ocupado)
        return;
    // Copied in bulk instead of calling mueve once per note, since refresco_seleccion would
    // otherwise work out the invoice again for each one.
    m_seleccionados.insert(m_seleccionados.end(), m_disponibles.begin(), m_disponibles.end());
    m_disponibles.clear();
    refresco_seleccion();
    emit cambiado();
}

void FacturacionAlbaranes::quita_todos()
{
    if (m_ocupado)
        return;
    m_disponibles.insert(m_disponibles.end(), m_seleccionados.begin(), m_seleccionados.end());
    m_seleccionados.clear();
    refresco_seleccion();
    emit cambiado();
}

void FacturacionAlbaranes::refresco_seleccion()
{
    // After a refresh each grid stands on its last row (the title row when empty).
    m_filaDisponibles = int(m_disponibles.size()) - 1;
    m_filaSeleccionados = int(m_seleccionados.size()) - 1;
    // The buttons follow the lists: nothing to add without available notes, nothing to remove
    // without chosen ones. Both sums come after, and the chosen one carries the commission and
    // receipts along.
    m_botones.agregar = m_botones.agregar_todos = !m_disponibles.empty();
    m_botones.quitar = m_botones.quitar_todos = !m_seleccionados.empty();
    calcula_total_disponibles();
    calcula_totales_seleccion();
}

void FacturacionAlbaranes::calcula_total_disponibles()
{
    // The amounts were brought to the main currency when the notes were loaded, so they add up
    // directly; the sum is rounded once at the end.
    Currency suma;
    for (const AlbaranPendiente& a : m_disponibles)
        suma += a.importe;
    m_sumaDisponibles = redondea_fac(suma, estado().MonedaPrincipal);
}

void FacturacionAlbaranes::calcula_totales_seleccion()
{
    // Reset before the test, so an empty selection is left without figures. The commission and the
    // receipts below are still worked out, on a total of 0, and replace those of the former
    // choice.
    m_importes.reset();
    if (!m_seleccionados.empty()) {
        // The notes the load totalled are not totalled again.
        TotalesLeidos& leidos = *m_totalesLeidos;
        std::vector<int32_t> numeros;
        // Collects the chosen notes whose totals are not held yet, so a note moved back and forth
        // between the grids costs no new query.
        for (const AlbaranPendiente& a : m_seleccionados)
            if (!leidos.busca(a.numero))
                numeros.push_back(a.numero);
        if (!numeros.empty())
            leidos.guarda(totales_de_albaranes(m_perfil, numeros));
        const EstadoGlobal& g = estado();
        const int mp = g.MonedaPrincipal;
        // The decimals of the main currency's figures and of totals.
        const int dec_mp = mp == 1 ? g.DecimalesPesetas : (mp == 2 ? g.DecimalesEuros : 0);
        const int dec_total = g.DecimalesTotal;
        ImportesSeleccion s;
        // The figures are those of the invoice the choice makes, as it will
        // print and be charged: of notes, the invoice their reference lines
        // make (its taxes rounded per rate over all the notes, not note by
        // note; a note of the other currency converted); of tickets, the
        // invoice their blocks make.
        const bool como_factura = m_perfil.tickets
            || std::all_of(m_seleccionados.begin(), m_seleccionados.end(),
                [&](const AlbaranPendiente& a) { return leidos.busca(a.numero) != nullptr; });
        // The window's figures are the invoice's own, in the main currency.
        const auto pon_sumas = [&](const documentos::TotalesDocumento& t) {
            // The figures are rounded to the decimals of the main currency, except the total,
            // which has its own setting. Receipts are split from this rounded total, not from the
            // engine's raw one.
            s.neto = t.imp_neto.roundHalfUp(dec_mp);
            s.base = t.imp_baseim.roundHalfUp(dec_mp);
            s.iva = t.imp_iva.roundHalfUp(dec_mp);
            s.re = t.imp_re.roundHalfUp(dec_mp);
            s.gastos = t.imp_gastos.roundHalfUp(dec_mp);
            s.portes = t.imp_portes.roundHalfUp(dec_mp);
            s.total = t.imp_total.roundHalfUp(dec_total);
        };
        if (m_perfil.tickets) {
            // The invoice is built in memory with the lines escribe_bloques_tickets would store,
            // then totalled by the same engine. The column test mirrors escribe_cabecera: where
            // the taxes-included rule cannot be stored, it must not be used here either.
            documentos::DocumentoEntrada d = factura_en_memoria(m_perfil,
                base_empresa_abierta().fieldExists(m_perfil.tabla_cabecera, documentos::kColumnaReglaTotales));
            for (const BloqueTicket& b : bloques_tickets(m_perfil, numeros_elegidos())) {
                // The empty line stands for the heading stored above each ticket's block. It
                // carries no amounts, and it keeps these lines matched one to one with those
                // written.
                d.lineas.push_back({});
                for (const auto* grupo : { &b.lineas, &b.ajustes })
                    for (const LineaFacturaTicket& l : *grupo)
                        d.lineas.push_back(linea_totales_fac(l));
            }
            const documentos::TotalesDocumento t = documentos::calcula_totales(d, documentos::reglas_empresa());
            pon_sumas(t);
        } else if (como_factura) {
            // Reached when totals are held for all the chosen notes, so none of these pointers is
            // null. guarda has already run, and nothing changes the store while they are in use.
            std::vector<const documentos::TotalesDocumento*> notas;
            for (const AlbaranPendiente& a : m_seleccionados)
                notas.push_back(leidos.busca(a.numero));
            const documentos::TotalesDocumento t
                = documentos::totales_factura_de_albaranes(notas, mp, documentos::reglas_empresa());
            pon_sumas(t);
        }
        // Each note's figures rounded as a label shows them, then added up;
        // every figure of a note in the other currency converted, its tax too.
        for (const AlbaranPendiente& a : como_factura ? std::vector<AlbaranPendiente>() : m_seleccionados) {
            // The fallback when some chosen note has no totals, as after another terminal deleted
            // it: that note is left out and the rest are added one by one. Rounding note by note
            // can differ from the invoice's own figure: two taxes of 1.234 give 1.23 + 1.23 =
            // 2.46, while together 2.468 gives 2.47.
            const documentos::TotalesDocumento* leida = leidos.busca(a.numero);
            if (!leida)
                continue;
            const documentos::TotalesDocumento& t = *leida;
            // A note in the main currency needs no conversion.
            const bool propia = t.moneda_documento == mp;
            auto conv = [&](Currency v, int decimales) {
                return (propia ? v : documentos::importe_en_moneda_principal(v, t.moneda_documento))
                    .roundHalfUp(decimales);
            };
            s.neto += conv(t.imp_neto, dec_mp);
            s.base += conv(t.imp_baseim, dec_mp);
            s.iva += conv(t.imp_iva, dec_mp);
            s.re += conv(t.imp_re, dec_mp);
            s.gastos += conv(t.imp_gastos, dec_mp);
            s.portes += conv(t.imp_portes, dec_mp);
            s.total += conv(t.imp_total, dec_total);
        }
        // The conversion kind is chosen from the currency name shown beside the date, which
        // nueva_factura sets. It is applied to the rounded total, so both totals on screen agree.
        s.total_otra_moneda = importe_otra_moneda(s.total, m_nombres.value(1) == NombreMonedaPrincipal ? 1 : 2);
        m_importes = s;
    }
    actualiza_comision();
    calcula_vencimientos();
}

void FacturacionAlbaranes::actualiza_comision()
{
    // The basis is the total or the taxable base of the selection, and 0 while there are no
    // figures. With a total of 121.00, a base of 100.00 and 5 percent, the commission is 6.05 on
    // the total and 5.00 on the base. The rate is read from field 7, so this must run after that
    // field is set.
    const Currency base = !m_importes ? Currency() : (m_aplicar == 0 ? m_importes->total : m_importes->base);
    const double p = texto_a_single(m_campos.value(7));
    const Currency c = redondea_fac(Currency::fromDouble(base.toDouble() * p / 100.0), estado().MonedaPrincipal);
    m_comision = c;
    m_comisionOtra = importe_otra_moneda(c, m_nombres.value(1) == NombreMonedaPrincipal ? 1 : 2);
}

void FacturacionAlbaranes::calcula_vencimientos()
{
    // The old schedule goes first, so without a payment method or a readable date the list ends
    // empty instead of keeping receipts of another total.
    m_recibos.clear();
    const Currency total = m_importes ? m_importes->total : Currency();
    const QString forma = m_campos.value(8);
    const auto fecha = fecha_de_campo(m_campos.value(1));
    if (!forma.isEmpty() && fecha) {
        DatosVencimientos d;
        d.tabla_recibos = m_perfil.tabla_recibos;
        d.forma_pago = texto_a_long(forma);
        d.fecha = *fecha;
        d.cliente = texto_a_long(m_campos.value(4));
        d.total = total;
        d.tabla_cliente = m_perfil.tabla_parte;
        // Qualified because the member of the same name would hide the free function that works
        // out the instalments.
        m_recibos = editores::calcula_vencimientos(d);
    }
    // Run even with no receipts, so that the sums shown always compare the current list with the
    // current total.
    m_sumasRecibos = calcula_total_recibos(m_recibos, total);
}

// ---------------------------------------------------------------- commands

void FacturacionAlbaranes::nueva_factura(bool foco)
{
    // Does nothing while an invoice is already being added, which mueve_a_cliente relies on when
    // it passes from one customer to the next. The right is asked here for windows with the
    // available grid; the general window asks when it creates the invoice.
    if (m_anadiendo || m_ocupado)
        return;
    if (m_perfil.con_disponibles && !comprueba_acceso_o_avisa(m_perfil.derecho_crear))
        return;
    habilita_edicion(true);
    // The screen is emptied before m_anadiendo goes up. Clearing may mark a change and lock the
    // number, so the number is enabled again right after.
    limpia_pantalla();
    m_anadiendo = true;
    m_numeroHabilitado = true;
    if (m_perfil.con_disponibles)
        m_grupo2 = true;
    // Written straight into the map, not through cambia_campo, as these are starting values and
    // not edits. The number is a proposal and is not reserved: it is checked when the invoice is
    // created and once more inside the transaction.
    m_campos[0] = siguiente_codigo(m_perfil.tabla_cabecera);
    m_campos[1] = formatea_valor(QVariant(QDate::currentDate()));
    // calcula_totales_seleccion and actualiza_comision compare this label with
    // NombreMonedaPrincipal to choose the conversion to the other currency, so it has to be set
    // before either of them runs for the new invoice.
    m_nombres[1] = estado().MonedaPrincipal == 1 ? NombreMonedaPrincipal : NombreMonedaSecundaria;
    m_aplicar = 0;
    m_portes = 0;
    emit cambiado();
    if (foco || !m_perfil.con_disponibles) {
        emit pide_pagina(0);
        emit pide_foco(0);
    }
}

bool FacturacionAlbaranes::comprueba_obligatorio(int slot)
{
    // Spaces alone count as empty. The labels below cover the slots that are asked about, 0, 1 and
    // 4; a call for another slot would need its label added, or the message would start with the
    // full stop.
    if (!m_campos.value(slot).trimmed().isEmpty())
        return true;
    const QMap<int, QString> etiquetas
        = { { 0, QStringLiteral("Nº Factura:") }, { 1, QStringLiteral("Fecha:") }, { 4, m_perfil.etiqueta_parte } };
    msgBox(etiquetas.value(slot) + QStringLiteral(". Campo a rellenar obligatorio."), MsgIcon::Information,
        MsgButtons::Ok, titulo());
    emit pide_foco(slot);
    return false;
}

bool FacturacionAlbaranes::numero_tomado(int32_t numero) const
{
    // A fresh read at each call. Called inside the transaction of crea_factura_seleccion it sees
    // the numbers other terminals have stored since the screen was filled.
    auto c = base_empresa_abierta().openCursor(
        QStringLiteral("SELECT [Numero] FROM [") + m_perfil.tabla_cabecera + QStringLiteral("] WHERE [Numero]=?"),
        { largo_fac(numero) });
    return !c->eof();
}

bool FacturacionAlbaranes::crea_factura_seleccion()
{
    // Returns true once invoices are stored, and also when the pending question of the last run
    // shows that they were. The other ways out give false and leave the choice on screen for
    // another try.
    if (m_ocupado)
        return false;
    if (m_incierta) {
        // The last run could not learn whether it was stored: asked first,
        // so that its notes are never invoiced twice nor refused as
        // invoiced by another terminal.
        m_ocupado = true;
        const auto libre = qScopeGuard([this] { m_ocupado = false; });
        std::vector<FacturaEscrita> hechas;
        std::optional<bool> guardada;
        try {
            guardada = desenlace_guardado_incierto(
                base_empresa_abierta(), m_commit_incierta, QStringLiteral("guardó la factura"), titulo());
            // Still not known: m_incierta is kept, so the same question comes first on the next
            // try and nothing is written meanwhile.
            if (!guardada)
                return false;
            // Taken out of m_incierta before the notice is shown. If the notice fails, the outcome
            // already learnt is not asked about again.
            hechas = *std::exchange(m_incierta, std::nullopt);
            avisa_guardado_incierto(m_commit_incierta, *guardada);
        } catch (const std::exception& e) {
            muestra_error(e);
            emit cambiado();
            return false;
        }
        // Stored after all: the screen is settled and this run writes nothing more. When it turned
        // out not to be stored, control goes on below and the current choice is invoiced as in any
        // other run.
        if (*guardada) {
            m_ocupado = false;
            asienta_incierta_guardada(std::move(hechas));
            return true;
        }
    }
    m_creadas.clear();
    m_ocupado = true;
    std::vector<FacturaEscrita> escritas;
    {
        // The inner block bounds the busy state: the guard lowers the flag at its end, so the
        // announcements after it run with the commands free again.
        const auto libre = qScopeGuard([this] { m_ocupado = false; });
        try {
            if (!m_perfil.con_disponibles && !comprueba_acceso_o_avisa(m_perfil.derecho_crear))
                return false;
            if (m_anadiendo && !comprueba_obligatorio(0))
                return false;
            if (!comprueba_obligatorio(1) || !comprueba_obligatorio(4))
                return false;
            // Invoices are written just from the adding state. A modified screen outside it gets
            // the profile's message, an untouched one returns without a word.
            if (!m_anadiendo) {
                if (m_modificado)
                    msgBox(m_perfil.texto_modificar, MsgIcon::Information, MsgButtons::Ok, titulo());
                return false;
            }
            // Shared by the places that can find the number taken. It proposes the next one and
            // puts the focus on it, so the user sees the new number and decides whether to try
            // again.
            auto avisa_tomado = [&] {
                msgBox(QStringLiteral("Este número ya existe."), MsgIcon::Information, MsgButtons::Ok, titulo());
                m_campos[0] = siguiente_codigo(m_perfil.tabla_cabecera);
                emit cambiado();
                emit pide_foco(0);
            };
            // An early look, before the transaction, so the usual clash is told without taking the
            // write lock. It does not replace the check made under that lock.
            if (numero_tomado(texto_a_long(m_campos.value(0)))) {
                avisa_tomado();
                return false;
            }
            if (m_seleccionados.empty()) {
                msgBox(m_perfil.texto_sin_seleccion, MsgIcon::Information, MsgButtons::Ok, titulo());
                return false;
            }
            if (m_perfil.registra) {
                // The service writes it in one transaction and checks the
                // number and each note again under the write lock.
                FacturaEscrita f;
                try {
                    f.numero = m_perfil.registra(*this);
                } catch (const AlbaranCambiado& a) {
                    avisa_cambiado(a.numero);
                    return false;
                } catch (const VqError& e) {
                    // The service gave back no number, so the one typed is recorded with the
                    // customer and the chosen notes, enough for the next run to find out and
                    // announce it. The error then goes on to the outer handler, which shows it.
                    if (e.numero() == db::dberr::CommitUnknown) {
                        m_incierta = std::vector<FacturaEscrita> { { texto_a_long(m_campos.value(0)), m_campos.value(0),
                            texto_a_long(m_campos.value(4)), numeros_elegidos() } };
                        m_commit_incierta = db::unknownCommitOf(e);
                    }
                    // The number was taken between the early look and the write; the user gets the
                    // same offer of a new one.
                    if (e.numero() == err::DuplicateKey) {
                        avisa_tomado();
                        return false;
                    }
                    // A generic error carries a message meant for the user, so its text is shown
                    // as it is. Any other number is a real failure and goes to the outer handler.
                    if (e.numero() != err::Generic)
                        throw;
                    msgBox(e.descripcion(), MsgIcon::Information, MsgButtons::Ok, titulo());
                    return false;
                }
                // Number and customer are read before reinicia_tras_crear empties the fields,
                // since the announcement and the printing need them afterwards.
                f.texto_numero = m_campos.value(0);
                f.cliente = texto_a_long(m_campos.value(4));
                escritas.push_back(f);
                m_creadas << f.numero;
                reinicia_tras_crear();
                m_ocupado = false;
                for (const FacturaEscrita& x : escritas)
                    anuncia_e_imprime(x);
                return true;
            }
            const bool articulos = m_perfil.con_disponibles && por_articulo;
            db::Database& base = base_empresa_abierta();
            try {
                db::Transaction t(base);
                // By article, the number on screen is not used, as each invoice takes the next
                // free one, and the receipts come from the stored totals. So neither the number
                // check nor the comparison with the figures seen applies to that branch.
                if (articulos) {
                    escritas = escribe_facturas_por_articulo();
                } else {
                    // Under the write lock: another terminal may have taken the number since.
                    if (numero_tomado(texto_a_long(m_campos.value(0)))) {
                        // Rolled back before the message, so the write lock is not held while the
                        // user reads it.
                        t.rollback();
                        avisa_tomado();
                        return false;
                    }
                    if (m_perfil.tickets)
                        comprueba_sin_articulos_facturados();
                    // The receipts were worked out from the notes as chosen.
                    comprueba_albaranes_elegidos();
                    escritas.push_back(escribe_factura_por_albaran());
                }
                try {
                    t.commit();
                } catch (const VqError& e) {
                    if (e.numero() == db::dberr::CommitUnknown) {
                        // The invoices may or may not be stored. They are kept with the notes
                        // chosen at this moment, because the user can change the selection before
                        // the next run asks what happened. By article, each of them gets the whole
                        // list of notes.
                        m_incierta = escritas;
                        m_commit_incierta = db::unknownCommitOf(e);
                        for (FacturaEscrita& f : *m_incierta)
                            f.albaranes = numeros_elegidos();
                    }
                    throw;
                }
            } catch (const AlbaranCambiado& a) {
                avisa_cambiado(a.numero);
                return false;
            } catch (const TicketFacturadoEnParte& t) {
                msgBox(t.texto, MsgIcon::Information, MsgButtons::Ok, titulo());
                return false;
            } catch (const AlbaranYaFacturado& a) {
                // Named and left out of the selection; the rest stay chosen
                // for the next try.
                std::erase_if(m_seleccionados, [&a](const AlbaranPendiente& p) { return p.numero == a.numero; });
                refresco_seleccion();
                emit cambiado();
                msgBox((a.borrado ? m_perfil.texto_ya_no_existe : m_perfil.texto_ya_facturado).arg(a.numero),
                    MsgIcon::Information, MsgButtons::Ok, titulo());
                return false;
            }
            for (const FacturaEscrita& f : escritas)
                m_creadas << f.numero;
            reinicia_tras_crear();
        } catch (const std::exception& e) {
            // The failed run leaves the fields and the choice in place, so the user can try again
            // after reading the error.
            services().setBusy(false);
            muestra_error_guardado(e);
            emit cambiado();
            return false;
        }
    }
    // Announced and printed once written for good, so no other terminal
    // waits on this one while a question is open.
    for (const FacturaEscrita& f : escritas) {
        // The invoices are already stored, so a failure to print one is shown and the loop goes on
        // with the next; the result stays true.
        try {
            anuncia_e_imprime(f);
        } catch (const std::exception& e) {
            muestra_error(e);
        }
    }
    return true;
}

void FacturacionAlbaranes::comprueba_albaranes_elegidos() const
{
    // Totals the chosen notes again from the database and throws at the first that differs. Within
    // the transaction this guards the receipts, which were split from the figures seen on screen.
    std::vector<int32_t> numeros;
    numeros.reserve(m_seleccionados.size());
    for (const AlbaranPendiente& a : m_seleccionados)
        numeros.push_back(a.numero);
    // A note gone or invoiced meanwhile is told by its mark, later.
    for (const documentos::TotalesDocumento& t : totales_de_albaranes(m_perfil, numeros)) {
        // A note with no totals seen counts as changed as well, since there is nothing to show
        // that the receipts match it.
        const documentos::TotalesDocumento* vista = m_totalesLeidos->busca(t.numero);
        if (!vista || !mismos_importes(*vista, t))
            throw AlbaranCambiado { t.numero };
    }
}

void FacturacionAlbaranes::comprueba_sin_articulos_facturados() const
{
    // Throws for the first ticket found with articles in an invoice; with none, the loop does not
    // run and the write goes on. Invoicing such a ticket whole would charge those articles twice.
    for (const auto& [ticket, articulos] : documentos::articulos_en_facturas(base_empresa_abierta(), numeros_elegidos())) {
        std::set<int32_t> facturas;
        // The set drops repeats and sorts. With article A in invoice 31, B in 31 and C in 28, the
        // text reads "en las facturas nº 28, 31"; with a single invoice it takes the singular.
        for (const auto& [articulo, factura] : articulos)
            facturas.insert(factura);
        QStringList numeros;
        for (const int32_t f : facturas)
            numeros << QString::number(f);
        throw TicketFacturadoEnParte { QStringLiteral("El ticket nº %1 tiene artículos en %2 nº %3. Lo que queda de él se factura marcando «Hacer "
                           "una Factura por cada Artículo».")
                .arg(QString::number(ticket), facturas.size() > 1 ? QStringLiteral("las facturas") : QStringLiteral("la factura"),
                    numeros.join(QStringLiteral(", "))) };
    }
}

void FacturacionAlbaranes::avisa_cambiado(int32_t numero)
{
    // The chosen notes as they are stored now, and what follows from them.
    std::vector<int32_t> numeros;
    for (const AlbaranPendiente& a : m_seleccionados)
        numeros.push_back(a.numero);
    // The rows and the read totals are both replaced with what is stored now. Without the second,
    // the next try would compare against the old figures and refuse again for the same change.
    std::vector<documentos::TotalesDocumento> leidas = totales_de_albaranes(m_perfil, numeros);
    for (AlbaranPendiente& a : m_seleccionados) {
        for (const documentos::TotalesDocumento& t : leidas) {
            if (t.numero != a.numero)
                continue;
            a.moneda = t.moneda_documento;
            a.importe = documentos::importe_a_moneda_principal(t.imp_total, t.moneda_documento);
        }
    }
    m_totalesLeidos->guarda(std::move(leidas));
    // Figures, commission and receipts are worked out again before the message opens, so the user
    // reads it with the new amounts behind it.
    refresco_seleccion();
    emit cambiado();
    msgBox(m_perfil.texto_cambiado.arg(numero), MsgIcon::Information, MsgButtons::Ok, titulo());
}

void FacturacionAlbaranes::escribe_cabecera(int32_t numero)
{
    // Writes the header from the fields and must run inside the caller's transaction, before the
    // lines: its last step deletes the lines stored under this number, which would take new ones
    // with it.
    db::Database& base = base_empresa_abierta();
    auto cab = base.openRecordset(m_perfil.tabla_cabecera, db::RecordsetType::Table);
    cab->addNew();
    cab->setValue(QStringLiteral("Numero"), largo_fac(numero));
    cab->setValue(QStringLiteral("Fecha"), fecha_columna_fac(m_campos.value(1)));
    // The invoice is always in the main currency; the figures and receipts of the selection were
    // brought to it before.
    cab->setValue(QStringLiteral("Moneda"), QVariant(int(estado().MonedaPrincipal)));
    cab->setValue(QStringLiteral("Cliente"), largo_fac(texto_a_long(m_campos.value(4))));
    cab->setValue(QStringLiteral("Observaciones"), m_campos.value(5));
    cab->setValue(QStringLiteral("Representante"), largo_fac(texto_a_long(m_campos.value(6))));
    cab->setValue(QStringLiteral("Comision"), texto_a_single(m_campos.value(7)));
    cab->setValue(QStringLiteral("Aplicar Comision"), m_aplicar == 0 ? kAplicarTotal : kAplicarBase);
    cab->setValue(QStringLiteral("Forma de Pago"), largo_fac(texto_a_long(m_campos.value(8))));
    cab->setValue(QStringLiteral("Fecha Caducidad"), fecha_columna_fac(m_campos.value(9)));
    // Pairs each slot with its column. The slots are those cambia_campo fills, so a field moved to
    // another slot has to be moved here too.
    static const std::pair<int, const char*> textos[]
        = { { 10, "Realizado por" }, { 11, "Razon Social" }, { 12, "Domicilio" } };
    for (const auto& [slot, columna] : textos)
        cab->setValue(QString::fromUtf8(columna), m_campos.value(slot));
    cab->setValue(QStringLiteral("Codigo Postal"), largo_fac(texto_a_long(m_campos.value(13))));
    static const std::pair<int, const char*> envio[] = { { 14, "Poblacion" }, { 15, "Provincia" }, { 16, "Pais" },
        { 17, "Telefono" }, { 18, "Notas" }, { 19, "Transportista" } };
    for (const auto& [slot, columna] : envio)
        cab->setValue(QString::fromUtf8(columna), m_campos.value(slot));
    cab->setValue(QStringLiteral("Tipo Portes"), m_portes == 0 ? QStringLiteral("D") : QStringLiteral("P"));
    // An invoice of tickets is reckoned as the tickets are, so it collects
    // what they were charged.
    if (m_perfil.tickets && base.fieldExists(m_perfil.tabla_cabecera, documentos::kColumnaReglaTotales))
        cab->setValue(documentos::kColumnaReglaTotales, int(documentos::ReglaTotales::ImpuestosIncluidos));
    // The row reaches the table here; until then the values are held by the recordset.
    cab->update();
    // Lines an earlier document left under the number go.
    base.execute(QStringLiteral("DELETE FROM [") + m_perfil.tabla_lineas + QStringLiteral("] WHERE [Numero]=?"),
        { largo_fac(numero) });
}

// Each chosen note is marked only while it is still pending: a note another
// terminal invoiced meanwhile stops the whole write. A ticket also takes the
// invoice its sale went into (factura_de), in the same write.
void FacturacionAlbaranes::marca_albaranes(
    const QString& documento, const std::function<int32_t(int32_t)>& factura_de, bool por_articulo)
{
    // Runs as part of the invoice's transaction, so a refusal on the last note also undoes the
    // marks already made. It covers the chosen notes as they are at this moment.
    db::Database& base = base_empresa_abierta();
    // The closing condition on [Facturado] makes the test and the mark one statement: two
    // terminals cannot both find the note pending and both mark it.
    QString marca = QStringLiteral("UPDATE [") + m_perfil.tabla_cabecera_origen
        + QStringLiteral("] SET [Facturado]=?, [Documento]=? WHERE [Numero]=? AND [Facturado]=?");
    QVariantList v { true, documento, QVariant(), false };
    int pos_factura = -1;
    if (m_perfil.tickets) {
        // A ticket leaves the pending ones, by either mode. Its [Facturado]
        // and [Documento] are the cash closing's marks: a ticket that took
        // them would leave the closing's figures, so neither mode writes them.
        const bool tiene_venta
            = base.fieldExists(QStringLiteral("Cabecera Tickets de Venta"), QStringLiteral("VentaEnFactura"));
        const bool con_venta = factura_de && tiene_venta;
        // Only a ticket no invoice holds: none invoiced on its own, and by
        // one block a ticket none an invoice holds any of (by article, what
        // the invoices hold was read in this same write).
        QString libre;
        if (base.fieldExists(QStringLiteral("Cabecera Tickets de Venta"), QStringLiteral("FacturaTicket")))
            libre += QStringLiteral(" AND ([FacturaTicket] IS NULL OR [FacturaTicket]=0)");
        if (!por_articulo && tiene_venta)
            libre += QStringLiteral(" AND ([VentaEnFactura] IS NULL OR [VentaEnFactura]=0)");
        marca = QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [Forma de Pago]=?")
            + (con_venta ? QStringLiteral(", [VentaEnFactura]=?") : QString())
            + QStringLiteral(" WHERE [Numero]=? AND [Forma de Pago]=?") + libre;
        v = QVariantList { kTicketFacturado };
        if (con_venta) {
            // The place of the invoice number is remembered here because it differs for each
            // ticket, unlike the fixed values beside it.
            pos_factura = int(v.size());
            v << QVariant();
        }
        v << QVariant() << kTicketPendiente;
    }
    // Translated and prepared once for all the chosen documents; each run
    // binds what the list v holds, the number in its place.
    const std::unique_ptr<db::PreparedWrite> escribe = base.prepareWrite(marca);
    // The number is always the last value but one, before the pending test. For notes v is true,
    // document, number, false, so place 2. For tickets with the invoice column it is "Facturado",
    // invoice, number, "Pendiente", again place 2; without that column, place 1. A condition added
    // with a mark of its own would have to keep this order.
    const int pos_numero = int(v.size()) - 2;
    for (const AlbaranPendiente& a : m_seleccionados) {
        v[pos_numero] = largo_fac(a.numero);
        if (pos_factura >= 0)
            v[pos_factura] = largo_fac(factura_de(a.numero));
        // run takes its values as a written-out list, so the length of v picks the call that
        // passes them all in order.
        const int64_t marcados = v.size() == 3 ? escribe->run({ v[0], v[1], v[2] })
            : v.size() == 4                    ? escribe->run({ v[0], v[1], v[2], v[3] })
            : v.size() == 5                    ? escribe->run({ v[0], v[1], v[2], v[3], v[4] })
                                               : escribe->run({ v[0], v[1], v[2], v[3], v[4], v[5] });
        // No row changed means that the note is gone or no longer pending. The second query just
        // tells the two apart for the message; the write stops in either case.
        if (marcados == 0) {
            auto c = base.openCursor(QStringLiteral("SELECT [Numero] FROM [") + m_perfil.tabla_cabecera_origen
                    + QStringLiteral("] WHERE [Numero]=?"),
                { largo_fac(a.numero) });
            throw AlbaranYaFacturado { a.numero, c->eof() };
        }
        // Called inside the transaction after each mark, so whatever it throws stops the write at
        // that point.
        if (tras_marcar_albaran)
            tras_marcar_albaran(a.numero);
    }
}

void FacturacionAlbaranes::escribe_recibos(
    int32_t numero, const QString& texto_numero, const std::vector<ReciboPropuesto>& recibos)
{
    // An invoice without a payment method or a readable date has no schedule and gets no receipts.
    if (recibos.empty())
        return;
    db::Database& base = base_empresa_abierta();
    // The cursor lives in its own block so that it is closed before the receipts are written. With
    // no company row the place stays empty.
    QString lugar;
    {
        auto de = base.openCursor(QStringLiteral("SELECT [Poblacion] FROM [Datos Empresa]"));
        if (!de->eof())
            lugar = formatea_valor(de->value(0));
    }
    const EstadoGlobal& g = estado();
    const QString descripcion = QStringLiteral("Cobro ") + m_perfil.palabra_recibo + QStringLiteral(" nº ")
        + texto_numero + QStringLiteral(" del ") + m_campos.value(1);
    const QVariant fecha = fecha_columna_fac(m_campos.value(1));
    const int32_t cliente = texto_a_long(m_campos.value(4));
    // Looked up once for all the receipts: a table without the column gets the rest of the bank
    // details and no IBAN.
    const bool con_iban = base.fieldExists(m_perfil.tabla_recibos, QStringLiteral("IBAN"));
    int orden = 0;
    for (const ReciboPropuesto& r : recibos) {
        // Numbers the instalments from 1 in the order of the schedule, while the receipt's own key
        // is left to alta_con_siguiente_codigo, which is why the function below does not set it.
        ++orden;
        alta_con_siguiente_codigo(m_perfil.tabla_recibos, [&](db::Recordset& rs) {
            rs.setValue(QStringLiteral("Factura"), largo_fac(numero));
            rs.setValue(QStringLiteral("Orden"), QVariant(orden));
            rs.setValue(QStringLiteral("Cliente"), largo_fac(cliente));
            rs.setValue(QStringLiteral("Caja"), largo_fac(g.CajaRecibos));
            rs.setValue(QStringLiteral("Lugar Libramiento"), lugar);
            rs.setValue(QStringLiteral("Fecha Libramiento"), fecha);
            rs.setValue(QStringLiteral("Descripcion"), descripcion);
            rs.setValue(QStringLiteral("Clausulas"), QStringLiteral(" "));
            // An invalid due date is stored as null. The amount is the one of the schedule, in the
            // main currency named at the end of the row.
            rs.setValue(QStringLiteral("Vencimiento"), r.vencimiento.isValid() ? QVariant(r.vencimiento) : QVariant());
            rs.setValue(QStringLiteral("Importe"), QVariant::fromValue(r.importe));
            rs.setValue(QStringLiteral("Estado"), r.estado);
            rs.setValue(QStringLiteral("Banco"), r.banco);
            rs.setValue(QStringLiteral("Domicilio Banco"), r.domicilio_banco);
            rs.setValue(QStringLiteral("Entidad"), r.entidad);
            rs.setValue(QStringLiteral("Sucursal"), r.sucursal);
            rs.setValue(QStringLiteral("DC"), r.dc);
            rs.setValue(QStringLiteral("Cuenta"), r.cuenta);
            if (con_iban)
                rs.setValue(QStringLiteral("IBAN"), r.iban);
            rs.setValue(QStringLiteral("Moneda"), QVariant(int(g.MonedaPrincipal)));
        });
    }
}

FacturacionAlbaranes::FacturaEscrita FacturacionAlbaranes::escribe_factura_por_albaran()
{
    db::Database& base = base_empresa_abierta();
    FacturaEscrita f;
    f.texto_numero = m_campos.value(0);
    f.numero = texto_a_long(f.texto_numero);
    f.cliente = texto_a_long(m_campos.value(4));
    // First of all, because escribe_cabecera clears the lines under this number; those of the new
    // invoice may be written only afterwards.
    escribe_cabecera(f.numero);
    auto lin = base.openRecordset(m_perfil.tabla_lineas, db::RecordsetType::Table);
    int linea = 0;
    if (m_perfil.tickets) {
        escribe_bloques_tickets(f.numero);
        lin.reset();
        // The tickets' sales are the invoice's now: where ticket sales are
        // added to invoice sales they count once, as the invoice.
        marca_albaranes(QString(), [&f](int32_t) { return f.numero; });
        // The receipts proposed on screen are stored as they are. That holds because the caller
        // has just checked that the tickets' totals are the ones they were split from.
        escribe_recibos(f.numero, f.texto_numero, m_recibos);
        return f;
    }
    for (const AlbaranPendiente& a : m_seleccionados) {
        // One reference line per note, with no amounts and no description: the figures stay in the
        // note, so the note must not be deleted or renumbered while the invoice stands for it.
        lin->addNew();
        lin->setValue(QStringLiteral("Numero"), largo_fac(f.numero));
        lin->setValue(QStringLiteral("Linea"), largo_fac(++linea));
        // The prefix and the number run together: "ALBARAN" and note 125 give "ALBARAN125".
        lin->setValue(QStringLiteral("Articulo"), m_perfil.prefijo_referencia + QString::number(a.numero));
        lin->update();
    }
    lin.reset();
    // The text left in the notes' [Documento] joins the profile's words and the invoice number as
    // typed.
    marca_albaranes(m_perfil.texto_marca + f.texto_numero);
    escribe_recibos(f.numero, f.texto_numero, m_recibos);
    return f;
}

// One block per chosen ticket: a heading line that names it, then its lines
// at prices net of tax and what takes each of its rates to the ticket's own
// amount (bloques_tickets), numbered on across the blocks.
void FacturacionAlbaranes::escribe_bloques_tickets(int32_t numero)
{
    db::Database& base = base_empresa_abierta();
    const QString encabezado = QStringLiteral("INSERT INTO [") + m_perfil.tabla_lineas
        + QStringLiteral("] ([Numero], [Linea], [Descripcion]) VALUES (?, ?, ?)");
    const QString copia = QStringLiteral("INSERT INTO [") + m_perfil.tabla_lineas
        + QStringLiteral("] ([Numero], [Linea], [Articulo], [Descripcion], [Coste], [Cantidad], [Precio], [Descuento], "
                         "[IVA], [RE]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Each text translated and prepared once for all the blocks.
    const std::unique_ptr<db::PreparedWrite> escribe_encabezado = base.prepareWrite(encabezado);
    const std::unique_ptr<db::PreparedWrite> escribe_copia = base.prepareWrite(copia);
    const int64_t factura = numero;
    int64_t linea = 0;
    for (const BloqueTicket& b : bloques_tickets(m_perfil, numeros_elegidos())) {
        // When the block did not find its ticket, the date is asked of the header table by number,
        // so the heading is written in either case.
        const QString fecha = b.existe ? formatea_valor(b.fecha)
                                       : dime_campo_tabla(m_perfil.tabla_cabecera_origen, largo_fac(b.numero),
                                           QStringLiteral("Fecha"), false, true);
        const QString texto
            = QStringLiteral("Fecha: ") + fecha + QStringLiteral(" Fac. Simp. Nº: ") + QString::number(b.numero);
        escribe_encabezado->run({ factura, ++linea, texto });
        // The ticket's own lines first and then what squares each rate. calcula_totales_seleccion
        // adds them in the same order when it works out the figures on screen.
        for (const auto* grupo : { &b.lineas, &b.ajustes })
            for (const LineaFacturaTicket& l : *grupo) {
                const QVariant precio(l.precio);
                escribe_copia->run(
                    { factura, ++linea, l.articulo, l.descripcion, l.coste, l.cantidad, precio, l.descuento, l.iva, l.re });
            }
    }
}

// One invoice per article of the chosen notes' lines, in ascending article
// order, each numbered and with its own receipts.
std::vector<FacturacionAlbaranes::FacturaEscrita> FacturacionAlbaranes::escribe_facturas_por_articulo()
{
    // Groups the source lines by article, then writes one complete invoice per group, and marks
    // the notes last, when the first invoice of each ticket is known. The caller's transaction
    // covers them all, so a failure at the third invoice also undoes the first two.
    db::Database& base = base_empresa_abierta();
    // Each ticket's sale is counted as the first of the invoices that holds
    // its lines; they are marked once those are written.
    QHash<int32_t, int32_t> primera_factura;

    std::vector<int32_t> numeros;
    for (const AlbaranPendiente& a : m_seleccionados)
        numeros.push_back(a.numero);
    std::map<QString, std::vector<LineaOrigen>> por_articulo;
    const documentos::ReglasRedondeo reglas = documentos::reglas_empresa();
    const int mp = reglas.moneda_principal;
    if (m_perfil.tickets) {
        // Each ticket's lines as its block would carry them; what takes a
        // rate of the ticket to its own share goes to the articles of that
        // rate in proportion to their amounts, so the invoices together
        // charge what the tickets did. A ticket an invoice by article
        // already holds in part gives the articles no invoice holds, each at
        // that same share, and keeps counting as the first invoice of it.
        const int d = std::clamp(reglas.decimales(mp), 0, 4);
        for (const BloqueTicket& b : bloques_tickets(m_perfil, numeros)) {
            // For a ticket already held in part, the lowest invoice number stays as its first one:
            // found in 31 and 28, it keeps 28. Filled before the new invoices are written, so
            // these do not replace it.
            for (const auto& [articulo, factura] : b.facturados) {
                if (!primera_factura.contains(b.numero) || factura < primera_factura.value(b.numero))
                    primera_factura.insert(b.numero, factura);
            }
            for (const auto& [articulo, lineas] : documentos::lineas_por_articulo(b, d))
                for (const LineaFacturaTicket& x : lineas) {
                    LineaOrigen l;
                    l.albaran = b.numero;
                    l.articulo = articulo;
                    l.descripcion = x.descripcion;
                    l.coste = x.coste;
                    l.cantidad = x.cantidad;
                    l.precio = QVariant(x.precio);
                    l.descuento = x.descuento;
                    l.iva = x.iva;
                    l.re = x.re;
                    por_articulo[articulo].push_back(std::move(l));
                }
        }
    }
    constexpr size_t kBloque = 400;
    // Skipped for tickets, whose lines came from their blocks above. Within one query the lines
    // arrive by note and line, and each article's group keeps that order.
    for (size_t i = 0; i < numeros.size() && !m_perfil.tickets; i += kBloque) {
        const size_t n = std::min(kBloque, numeros.size() - i);
        QVariantList v;
        for (size_t k = 0; k < n; ++k)
            v << largo_fac(numeros[i + k]);
        // A note of the other currency gives its prices converted once.
        QHash<int32_t, int> monedas;
        {
            auto c = base.openCursor(QStringLiteral("SELECT [Numero], [Moneda] FROM [") + m_perfil.tabla_cabecera_origen
                    + QStringLiteral("] WHERE [Numero] IN (") + marcas_fac(n) + u')',
                db::Params(v));
            for (; !c->eof(); c->moveNext())
                monedas.insert(int32_t(db::toLong(c->value(0))), int(db::toLong(c->value(1))));
        }
        auto c = base.openCursor(
            QStringLiteral("SELECT [Numero], [Articulo], [Descripcion], [Coste], [Cantidad], [Precio], [Descuento], "
                           "[IVA], [RE] FROM [")
                + m_perfil.tabla_lineas_origen + QStringLiteral("] WHERE [Numero] IN (") + marcas_fac(n)
                + QStringLiteral(") ORDER BY [Numero], [Linea]"),
            db::Params(v));
        for (; !c->eof(); c->moveNext()) {
            LineaOrigen l;
            l.albaran = int32_t(db::toLong(c->value(0)));
            l.articulo = db::toText(c->value(1));
            l.descripcion = c->value(2);
            l.coste = c->value(3);
            l.cantidad = c->value(4);
            l.precio = c->value(5);
            // A note whose header was not read counts as being in the main currency, so its price
            // is left as stored.
            const int moneda = monedas.value(l.albaran, mp);
            // Converted to four decimals, finer than a printed amount, so that the rounding of the
            // unit price does not grow when multiplied by the quantity. A price that needs no
            // conversion keeps its stored value, null included.
            if (documentos::conversion_entre(moneda, mp, reglas))
                l.precio = QVariant(
                    documentos::convierte_entre(Currency::fromDouble(db::toDouble(l.precio)), moneda, mp, 4, reglas)
                        .toDouble());
            l.descuento = c->value(6);
            l.iva = c->value(7);
            l.re = c->value(8);
            por_articulo[l.articulo].push_back(l);
        }
    }

    const int32_t forma = texto_a_long(m_campos.value(8));
    const auto fecha = fecha_de_campo(m_campos.value(1));
    std::vector<FacturaEscrita> escritas;
    for (const auto& [articulo, lineas] : por_articulo) {
        FacturaEscrita f;
        // The invoices written so far are already in the table within this transaction, so the
        // next number follows them: with 40 as the last one, three articles take 41, 42 and 43.
        f.numero = texto_a_long(siguiente_codigo(m_perfil.tabla_cabecera));
        f.texto_numero = QString::number(f.numero);
        f.cliente = texto_a_long(m_campos.value(4));
        escribe_cabecera(f.numero);
        auto lin = base.openRecordset(m_perfil.tabla_lineas, db::RecordsetType::Table);
        lin->addNew();
        lin->setValue(QStringLiteral("Numero"), largo_fac(f.numero));
        lin->setValue(QStringLiteral("Linea"), largo_fac(1));
        lin->setValue(QStringLiteral("Articulo"), QString());
        lin->setValue(QStringLiteral("Descripcion"), QStringLiteral("Referencia: ") + articulo);
        lin->update();
        int linea = 1;
        for (const LineaOrigen& l : lineas) {
            // Not overwritten once set: a ticket with lines in invoices 41 and 43 stays with 41,
            // the first written.
            if (m_perfil.tickets && !primera_factura.contains(l.albaran))
                primera_factura.insert(l.albaran, f.numero);
            lin->addNew();
            lin->setValue(QStringLiteral("Numero"), largo_fac(f.numero));
            lin->setValue(QStringLiteral("Linea"), largo_fac(++linea));
            // This column says which note or ticket the line came from, since the article itself
            // is already in the heading.
            lin->setValue(QStringLiteral("Articulo"), QStringLiteral("Alb. ") + QString::number(l.albaran));
            lin->setValue(QStringLiteral("Descripcion"), l.descripcion);
            lin->setValue(QStringLiteral("Coste"), l.coste);
            lin->setValue(QStringLiteral("Cantidad"), l.cantidad);
            lin->setValue(QStringLiteral("Precio"), l.precio);
            lin->setValue(QStringLiteral("Descuento"), l.descuento);
            lin->setValue(QStringLiteral("IVA"), l.iva);
            lin->setValue(QStringLiteral("RE"), l.re);
            lin->update();
        }
        lin.reset();
        // The receipts of the stored invoice's own total, rounded to the main
        // currency, the last one taking the difference.
        std::vector<ReciboPropuesto> recibos;
        // Has to come after the lines are written and their recordset closed, because the total is
        // worked out from the invoice as stored. The schedule shown on screen is not used here: it
        // is that of the whole choice, not of one article.
        if (!m_campos.value(8).isEmpty() && fecha) {
            DatosVencimientos d;
            d.tabla_recibos = m_perfil.tabla_recibos;
            d.forma_pago = forma;
            d.fecha = *fecha;
            d.cliente = texto_a_long(m_campos.value(4));
            d.total = documentos::importe_total(documentos::calcula_documento(f.numero, m_perfil.NombreDocumento));
            d.tabla_cliente = m_perfil.tabla_parte;
            recibos = editores::calcula_vencimientos(d);
        }
        escribe_recibos(f.numero, f.texto_numero, recibos);
        escritas.push_back(f);
    }
    // The final argument says that the write is by article, so a ticket that invoices already hold
    // in part may still be marked.
    marca_albaranes(
        m_perfil.texto_marca_articulo, [&primera_factura](int32_t ticket) { return primera_factura.value(ticket); }, true);
    return escritas;
}

void FacturacionAlbaranes::asienta_incierta_guardada(std::vector<FacturaEscrita> hechas)
{
    m_creadas.clear();
    std::vector<int32_t> tomados;
    for (const FacturaEscrita& f : hechas) {
        m_creadas << f.numero;
        tomados.insert(tomados.end(), f.albaranes.begin(), f.albaranes.end());
    }
    // Sorted and without repeats for the comparison and the searches below. Repeats are usual by
    // article, where each invoice was recorded with the whole list: two invoices over notes 5 and
    // 8 give 5, 8, 5, 8 and end as 5, 8.
    std::sort(tomados.begin(), tomados.end());
    tomados.erase(std::unique(tomados.begin(), tomados.end()), tomados.end());
    std::vector<int32_t> elegidos = numeros_elegidos();
    std::sort(elegidos.begin(), elegidos.end());
    QString detalle;
    // The user may have changed the choice between the failed run and this one, so it is compared
    // with the notes recorded then, whatever the order in which they were picked.
    if (elegidos == tomados) {
        // The choice on screen is what was stored: done.
        reinicia_tras_crear();
    } else {
        QStringList numeros;
        for (const int32_t n : tomados)
            numeros << QString::number(n);
        detalle = m_perfil.texto_origen_guardada.arg(numeros.join(QStringLiteral(", ")));
        // The notes it took are invoiced now: out of both grids. The rest of
        // the choice is still to invoice, under a number not taken.
        const auto tomado = [&tomados](const AlbaranPendiente& a) {
            return std::binary_search(tomados.begin(), tomados.end(), a.numero);
        };
        // Taken from both lists, because a recorded note may since have been moved back to the
        // available ones.
        std::erase_if(m_seleccionados, tomado);
        std::erase_if(m_disponibles, tomado);
        if (m_seleccionados.empty()) {
            reinicia_tras_crear();
        } else {
            detalle += QStringLiteral("\nLo elegido además no se ha facturado: sigue en pantalla.");
            // The number on screen may be the very one that was stored. It is replaced by the next
            // free number so the rest of the choice can be created without a clash.
            for (const FacturaEscrita& f : hechas)
                if (m_anadiendo && m_campos.value(0) == f.texto_numero)
                    m_campos[0] = siguiente_codigo(m_perfil.tabla_cabecera);
            refresco_seleccion();
        }
    }
    emit cambiado();
    // Announced after the screen is settled. An error in one announcement is shown and the others
    // still follow, as the invoices are stored in any case.
    for (const FacturaEscrita& f : hechas) {
        try {
            anuncia_e_imprime(f, detalle);
        } catch (const std::exception& e) {
            muestra_error(e);
        }
    }
}

std::vector<int32_t> FacturacionAlbaranes::numeros_elegidos() const
{
    std::vector<int32_t> numeros;
    numeros.reserve(m_seleccionados.size());
    for (const AlbaranPendiente& a : m_seleccionados)
        numeros.push_back(a.numero);
    return numeros;
}

void FacturacionAlbaranes::anuncia_e_imprime(const FacturaEscrita& f, const QString& detalle)
{
    // The detail replaces the closing full stop, so a text such as texto_origen_guardada has to
    // start with its own space and end the sentence itself.
    const QString creada = m_perfil.texto_creada + f.texto_numero + QStringLiteral(" creada correctamente")
        + (detalle.isEmpty() ? QStringLiteral(".") : detalle);
    if (!m_perfil.pregunta_impresion) {
        msgBox(creada, MsgIcon::Information, MsgButtons::Ok, titulo());
        return;
    }
    bool imprime = false;
    // "Si" and "No" tell that the invoice was created and then print or not; "Preguntar" joins
    // both in one question. With any other text, neither message nor printing follows.
    if (opcion_impresion == u"Si" || opcion_impresion == u"No") {
        msgBox(creada, MsgIcon::Information, MsgButtons::Ok, titulo());
        imprime = opcion_impresion == u"Si";
    } else if (opcion_impresion == u"Preguntar") {
        imprime = msgBox(creada + QStringLiteral("\n¿Desea imprimirla ahora?"), MsgIcon::Question, MsgButtons::YesNo,
                      titulo())
            == MsgResult::Yes;
    }
    if (!imprime || formato.isEmpty())
        return;
    // The party's own number of copies; 0, or what reads as 0, counts as one.
    int copias = texto_a_entero(
        dime_campo_tabla(m_perfil.tabla_parte, largo_fac(f.cliente), QStringLiteral("Copias"), false, false));
    if (copias == 0)
        copias = 1;
    const int32_t codigo = extrae_codigo_texto(formato);
    for (int i = 0; i < copias; ++i)
        impresion::imprime_documento_formato(codigo, f.numero, 0, 0, 0, 0);
}

void FacturacionAlbaranes::reinicia_tras_crear()
{
    // Clears what the invoice left behind: the lists with their read totals, the rows and the
    // fields. The states go down after limpia_pantalla, since emptying the fields with m_anadiendo
    // already off would mark a change.
    m_disponibles.clear();
    m_totalesLeidos->notas.clear();
    m_seleccionados.clear();
    m_filaDisponibles = m_filaSeleccionados = -1;
    limpia_pantalla();
    habilita_edicion(false);
    m_anadiendo = false;
    m_modificado = false;
    if (m_perfil.con_disponibles)
        m_grupo1 = true;
    services().setBusy(false);
    emit cambiado();
}

void FacturacionAlbaranes::cancela_factura()
{
    if (m_ocupado)
        return;
    // An invoice being added is thrown away with its choice. Outside that state the fields stay as
    // they are and just the modified mark is dropped.
    if (m_anadiendo)
        reinicia_tras_crear();
    m_modificado = false;
    emit cambiado();
}

bool FacturacionAlbaranes::cierra_facturacion()
{
    // The window stays open while an invoice is being written, so its data cannot go away under
    // the running write.
    if (m_ocupado)
        return false;
    if (m_anadiendo || m_modificado) {
        const MsgResult r = msgBox(PreguntaCambios, MsgIcon::Question, MsgButtons::YesNoCancel, titulo());
        if (r == MsgResult::Cancel)
            return false;
        if (r == MsgResult::Yes)
            crea_factura_seleccion();
    }
    return true;
}

// ---------------------------------------------------------------- every customer in turn

std::optional<int32_t> FacturacionAlbaranes::primer_cliente_pendiente(std::optional<int32_t> mayor_que) const
{
    // Ordered by customer and read for its first row alone, so it gives the lowest one with a note
    // still to invoice. mayor_que is exclusive: the customer given is not returned again.
    QString sql = QStringLiteral("SELECT [Cliente] FROM [") + m_perfil.tabla_cabecera_origen
        + QStringLiteral("] WHERE [Facturado]=?");
    db::Params p { false };
    if (mayor_que) {
        sql += QStringLiteral(" AND [Cliente]>?");
        p.positional << largo_fac(*mayor_que);
    }
    sql += QStringLiteral(" ORDER BY [Cliente]");
    auto c = base_empresa_abierta().openCursor(sql, p);
    if (c->eof())
        return std::nullopt;
    return int32_t(db::toLong(c->value(0)));
}

void FacturacionAlbaranes::mueve_a_cliente(int32_t cliente)
{
    // The state in which a customer is on screen, with the last three process buttons on;
    // botones_en_reposo sets the exact opposite.
    m_proceso = { false, true, true, true };
    // Begins a new invoice, or keeps the current one when a customer has just been passed over,
    // since it returns at once during an addition. The proposed number is therefore reused instead
    // of skipping one.
    nueva_factura(true);
    services().processEvents();
    // The same two steps as a user typing the code and leaving the field, so the customer's
    // details, pending notes, figures and receipts are loaded by sale_cliente.
    pon_campo(4, formatea_valor(QVariant(cliente)));
    sale_campo(4);
}

void FacturacionAlbaranes::botones_en_reposo() { m_proceso = { true, false, false, false }; }

void FacturacionAlbaranes::btnIniciar_Click()
{
    if (m_ocupado)
        return;
    // Off while the first customer is looked up; mueve_a_cliente switches them on once there is
    // one to decide about.
    m_proceso.cancelar = m_proceso.facturar = m_proceso.no_facturar = false;
    const auto cliente = primer_cliente_pendiente(std::nullopt);
    if (!cliente) {
        msgBox(m_perfil.texto_sin_pendientes, MsgIcon::Information, MsgButtons::Ok, titulo());
        emit cambiado();
        return;
    }
    mueve_a_cliente(*cliente);
}

void FacturacionAlbaranes::btnFacturar_Click()
{
    if (m_ocupado)
        return;
    if (!comprueba_acceso_o_avisa(m_perfil.derecho_crear))
        return;
    crea_factura_seleccion();
    services().processEvents();
    // After a successful run the screen is already clear. After a failed one this leaves the
    // adding state, without which nueva_factura would return at once and keep the old number and
    // fields for the next customer.
    cancela_factura();
    botones_en_reposo();
    // The search starts again from the lowest pending customer: those just invoiced no longer have
    // pending notes, while one passed over earlier comes up once more.
    const auto cliente = primer_cliente_pendiente(std::nullopt);
    if (!cliente) {
        msgBox(QStringLiteral("Proceso terminado."), MsgIcon::Information, MsgButtons::Ok, titulo());
        emit cambiado();
        return;
    }
    mueve_a_cliente(*cliente);
}

void FacturacionAlbaranes::btnNoFacturar_Click()
{
    if (m_ocupado)
        return;
    botones_en_reposo();
    // An empty field or one that is no number counts as customer 0.
    const QString texto = m_campos.value(4).trimmed();
    bool ok = false;
    const qlonglong actual = texto.toLongLong(&ok);
    // Looks past the customer on screen, whose notes stay pending. With 3, 7 and 12 pending,
    // passing over 7 brings 12, and passing over 12 ends the process and drops the invoice begun.
    const auto cliente = primer_cliente_pendiente(int32_t(ok ? actual : 0));
    if (!cliente) {
        cancela_factura();
        msgBox(QStringLiteral("Proceso terminado."), MsgIcon::Information, MsgButtons::Ok, titulo());
        emit cambiado();
        return;
    }
    mueve_a_cliente(*cliente);
}

void FacturacionAlbaranes::btnCancelar_Click()
{
    if (m_ocupado)
        return;
    // Ends the round over the customers: the invoice begun is dropped, and those already created
    // stay stored.
    cancela_factura();
    botones_en_reposo();
    emit cambiado();
}

} // namespace vq::editores
