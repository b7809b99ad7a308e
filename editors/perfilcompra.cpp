/*
 * Turns the shared document editor into a purchase editor by filling in a PerfilDocumento: header
 * boxes, grid columns, texts, and the hooks the editor calls to load an article, propose payments,
 * save and delete. perfil_compra sets what the purchase kinds have in common, and the functions
 * after it change a few members of the copy it returns. On saving, data flows the other way: the
 * escribe hook gathers boxes and grid lines into a DocumentoCompra and hands it to
 * guarda_documento_compra with the payments. The header and line readers are shared with orders
 * and delivery notes, which save through another service.
 */
#include "editors/perfilcompra.h"

#include "core/codigos.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/utilidades.h"
#include "documents/compras.h"
#include "documents/doccompras.h"
#include "editors/editordocumento.h"
#include "platform/db/values.h"

namespace vq::editores {

namespace {

    using TC = TipoValorCampo;
    using LC = LugarCampo;

    // slot is the number by which valor_campo and texto_campo later find the box; orden is its
    // place in the tab order, and the two are independent. Only slot 5, the remarks, becomes
    // multiline, so another box of several lines would need that test widened.
    CampoCabecera campo_compra(int slot, const QString& columna, const QString& etiqueta, int longitud, int orden,
        TipoValorCampo tipo, LugarCampo lugar, const QString& tabla_nombre = {}, const QString& campo_nombre = {})
    {
        CampoCabecera c;
        c.slot = slot;
        c.columna = columna;
        c.etiqueta = etiqueta;
        c.longitud = longitud;
        c.orden_tab = orden;
        c.tipo = tipo;
        c.lugar = lugar;
        c.multilinea = slot == 5;
        c.tabla_nombre = tabla_nombre;
        c.campo_nombre = campo_nombre;
        return c;
    }

    // Reads a number typed into a header box; empty or unreadable is 0.
    double numero_compra(const QString& texto)
    {
        if (texto.trimmed().isEmpty())
            return 0;
        // Any std::exception raised while reading the text ends as 0, so a half-typed percentage
        // or amount does not stop the save. Exceptions of other types still pass through.
        try {
            return texto_a_single(texto);
        } catch (const std::exception&) {
            return 0;
        }
    }

    // The document on screen as the purchase service stores it.
    documentos::DocumentoCompra documento_en_pantalla(const EditorDocumento& e, int32_t numero)
    {
        documentos::DocumentoCompra d;
        cabecera_compra_en_pantalla(e, numero, d);
        // Lines keep their grid order, and those answered with nothing are skipped. A delivery
        // note with three lines of its own shown under it therefore gives one stored line, not
        // four.
        for (int i = 0; i < e.num_lineas(); ++i)
            if (auto x = linea_compra_en_pantalla(e.linea(i)))
                d.lineas.push_back(std::move(*x));
        return d;
    }

    // The supplier's payments proposed for the document on screen.
    std::vector<ReciboEditor> vencimientos_en_pantalla(const EditorDocumento& e)
    {
        std::vector<ReciboEditor> r;
        // The total is rounded before it is split into payments. The decimals setting is first
        // held between 0 and 4: a setting of 6 rounds to four decimals, and one of -1 to whole
        // units.
        const Currency total = e.totales().total.roundHalfUp(std::clamp(int(estado().DecimalesTotal), 0, 4));
        // Payment method, date and supplier are read from the boxes at each call, so the proposal
        // follows what is on screen now, not what was last saved.
        const std::vector<documentos::PagoCompra> pagos
            = documentos::vencimientos_compra(int32_t(db::toLong(e.valor_campo(8))), e.valor_campo(1).toDate(),
                int32_t(db::toLong(e.valor_campo(4))), total, e.moneda());
        if (pagos.empty())
            return r;
        // Shown with the payments table's next numbers; saving numbers them
        // again from the table.
        int32_t numero = texto_a_long(siguiente_codigo(e.textos().TablaRecibos));
        // The first payment takes the number just read and the others count up from it: with 120
        // as the next number, three payments show 120, 121 and 122.
        for (const documentos::PagoCompra& p : pagos)
            r.push_back(ReciboEditor::propuesto(p, numero++, e.moneda()));
        return r;
    }

} // namespace

// Works for any D that has these members. The number comes from the caller and not from slot 0, so
// what is saved does not depend on what that box shows.
template <class D> void cabecera_compra_en_pantalla(const EditorDocumento& e, int32_t numero, D& d)
{
    d.tipo = e.NombreDocumento();
    d.numero = numero;
    d.fecha = e.valor_campo(1).toDate();
    d.proveedor = int32_t(db::toLong(e.valor_campo(4)));
    d.su_numero = e.texto_campo(3);
    d.observaciones = e.texto_campo(5);
    d.forma_pago = int32_t(db::toLong(e.valor_campo(8)));
    d.transportista = e.texto_campo(19);
    // Only the value 1 is stored as carriage paid; any other choice is stored as not paid.
    d.portes_pagados = e.tipo_portes() == 1;
    // These three boxes are read as text and go through numero_compra, so an empty or unreadable
    // one is stored as 0.
    d.descuento_pp = numero_compra(e.texto_campo(20));
    d.gastos = Currency::fromDouble(numero_compra(e.texto_campo(21)));
    d.portes = Currency::fromDouble(numero_compra(e.texto_campo(22)));
}
// The template's body is in this source file, so each document type used elsewhere must be
// instantiated here. A call from another source file with a third type would compile and then fail
// to link.
template void cabecera_compra_en_pantalla(const EditorDocumento&, int32_t, documentos::DocumentoCompra&);
template void cabecera_compra_en_pantalla(const EditorDocumento&, int32_t, documentos::DocCompra&);

std::optional<documentos::LineaDocumentoCompra> linea_compra_en_pantalla(const LineaEditor& l)
{
    if (l.tipo == LineaEditor::Tipo::LineaAlbaran)
        return std::nullopt;
    documentos::LineaDocumentoCompra x;
    x.articulo = l.articulo;
    // A delivery note's reference line takes the description it was stored with, not descripcion
    // as ordinary lines do. Returning here leaves cost, quantity, price, discount and taxes at the
    // defaults of LineaDocumentoCompra.
    if (l.tipo == LineaEditor::Tipo::Albaran) {
        x.descripcion = l.descripcion_guardada;
        return x;
    }
    x.descripcion = l.descripcion;
    x.coste = l.coste;
    x.talla = l.talla;
    x.color = l.color;
    x.cantidad = l.cantidad;
    x.precio = l.precio;
    x.descuento = l.descuento;
    x.iva = l.iva;
    x.re = l.re;
    return x;
}

// tipo is more than a title: it names the tables, selects the payments table and is kept by the
// delete hook. "Notas de Compra" gives "Cabecera Notas de Compra" and "Lineas Notas de Compra", so
// the text must match the table names exactly.
PerfilDocumento perfil_compra(const QString& tipo)
{
    PerfilDocumento p;
    p.NombreDocumento = tipo;
    p.tabla_lineas = QStringLiteral("Lineas ") + tipo;
    p.textos.TablaCabecera = QStringLiteral("Cabecera ") + tipo;
    p.textos.NombreSingular = singular_nombre_documento(tipo);
    p.PreguntaModificado = QStringLiteral("La ") + p.textos.NombreSingular
        + QStringLiteral(" actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    p.PreguntaGuardar = QStringLiteral("¿Guardar los datos ") + p.textos.TextoDel + p.textos.NombreSingular
        + QStringLiteral(" actual?");
    // Orders and delivery notes also come out as true here. perfil_documento_compra replaces the
    // supplier's number box for them afterwards.
    const bool factura = tipo != kNotasCompra; // purchase and rectifying invoices
    const QString su_numero = factura ? QStringLiteral("Su Nº Factura:") : QStringLiteral("Su Nº Nota:");
    // The tab order is not the slot order: it runs 0, 1, 4, 5, 3, 8, 19, 20, 21, 22. The hooks and
    // cabecera_compra_en_pantalla read boxes by slot, so a slot cannot be renumbered here alone.
    // Where a table and field are given, they go with the code in the box, such as Razon Social of
    // Proveedores for the supplier.
    p.campos = {
        campo_compra(0, QStringLiteral("Numero"), QStringLiteral("Número:"), 6, 0, TC::Entero, LC::Cabecera),
        campo_compra(1, QStringLiteral("Fecha"), QStringLiteral("Fecha:"), 10, 1, TC::Fecha, LC::Cabecera),
        campo_compra(3, factura ? QStringLiteral("Su Factura") : QStringLiteral("Su Nota"), su_numero, 25, 4, TC::Texto,
            LC::DatosComerciales),
        campo_compra(4, QStringLiteral("Proveedor"), QStringLiteral("Proveedor:"), 6, 2, TC::Entero, LC::Cabecera,
            QStringLiteral("Proveedores"), QStringLiteral("Razon Social")),
        campo_compra(5, QStringLiteral("Observaciones"), QStringLiteral("Obser.:"), 0, 3, TC::Texto, LC::Cabecera),
        campo_compra(8, QStringLiteral("Forma de Pago"), QStringLiteral("Forma Pago:"), 2, 5, TC::Entero,
            LC::DatosComerciales, QStringLiteral("Formas de Pago"), QStringLiteral("Nombre")),
        campo_compra(19, QStringLiteral("Transportista"), QStringLiteral("Transportista:"), 17, 6, TC::Texto,
            LC::DatosComerciales),
        campo_compra(
            20, QStringLiteral("Descuento PP"), QStringLiteral("% Dto. P. Pago:"), 6, 7, TC::Porcentaje, LC::Totales),
        campo_compra(21, QStringLiteral("Gastos"), QStringLiteral("Gastos:"), 14, 8, TC::Importe, LC::Totales),
        campo_compra(22, QStringLiteral("Portes"), QStringLiteral("Portes:"), 14, 9, TC::Importe, LC::Totales),
    };
    // The number in the key is the column's position: clave(5) gives AnchoCol5FacCompras.
    // perfil_documento_compra rewrites the keys by position too, so the order of this list matters
    // beyond what is drawn.
    auto clave = [](int n) { return QStringLiteral("AnchoCol%1FacCompras").arg(n); };
    p.columnas = {
        { QStringLiteral("Artículo"), clave(0), 1300, false, QStringLiteral("Articulo") },
        { QStringLiteral("Descripción"), clave(1), 3000, false, QStringLiteral("Descripcion") },
        { QStringLiteral(" "), clave(2), 2, true, QStringLiteral("Coste") },
        { QStringLiteral(" "), clave(3), 2, false, QStringLiteral("Talla") },
        { QStringLiteral(" "), clave(4), 2, false, QStringLiteral("Color") },
        { QStringLiteral("Cantidad"), clave(5), 800, true, QStringLiteral("Cantidad") },
        { QStringLiteral("Precio"), clave(6), 950, true, QStringLiteral("Precio") },
        { QStringLiteral("Dto."), clave(7), 600, true, QStringLiteral("Descuento") },
        { QStringLiteral("Importe"), clave(8), 1000, true, QString() },
        { QStringLiteral("IVA"), clave(9), 400, true, QStringLiteral("IVA") },
        { QStringLiteral("RE"), clave(10), 400, true, QStringLiteral("RE") },
    };
    // The typed price is the one stored.
    p.columna_precio_guardado = ColPrecio;
    p.origen_coste = QStringLiteral("Ultimo Precio Compra");
    p.sentido_stock = +1;
    p.derecho_acceso = QStringLiteral("C81");
    p.derecho_añadir = QStringLiteral("C82");
    p.derecho_cambiar = QStringLiteral("C83");
    p.derecho_eliminar = QStringLiteral("C84");

    p.textos.TablaRecibos = documentos::tabla_pagos_compra(tipo);
    p.textos.CampoClaveRecibos = QStringLiteral("Numero Pago");
    p.titulo_pestaña_recibos = QStringLiteral("&2. Pagos");
    p.palabra_recibo = factura ? QStringLiteral("Factura") : QStringLiteral("Nota");
    p.pregunta_eliminar_recibos = factura ? QStringLiteral("¿Desea eliminar también los pagos de la factura?")
                                          : QStringLiteral("¿Desea eliminar también los pagos de la nota?");

    p.tabla_cabecera_albaranes = QStringLiteral("Cabecera Albaranes de Compra");
    p.tabla_lineas_albaranes = QStringLiteral("Lineas Albaranes de Compra");
    p.cadena_albaranes = QStringLiteral("Albaranes de Compra");
    p.refusa_toda_referencia = true;

    p.tabla_parte = QStringLiteral("Proveedores");
    p.columna_parte = QStringLiteral("Proveedor");
    p.titulo_parte = QStringLiteral("Proveedor");
    p.cabecera_proveedor = true;
    p.boton_etiquetas = true;
    p.slot_lista = 3;
    p.titulos_lista = { QStringLiteral("Num."), QStringLiteral("Fecha"), QStringLiteral("Proveedor"), su_numero };

    p.nombre_ayuda = QStringLiteral("frmFacCompras");
    p.texto_sin_guardar = QStringLiteral("No existe ninguna ") + p.textos.NombreSingular
        + QStringLiteral(" activa.\nDebe guardar la ") + p.textos.NombreSingular
        + QStringLiteral(" que se está creando.");
    p.titulos_pestañas = { QStringLiteral("&1. Datos Comerciales"), QStringLiteral("&2. Pagos") };
    p.con_historico = false;
    p.marca_venta_local = false;

    // There are three cases. A new document passes its payments and a null last argument. An
    // existing one whose payments count as new passes them together with escritos, taken from
    // RecibosGuardadoIncierto. Any other change passes an empty list and null. escritos is local,
    // so the pointer is good only during the call.
    p.escribe = [](const EditorDocumento& e, bool nuevo, int32_t numero) {
        const bool con_pagos = nuevo || e.RecibosComoNuevo();
        const std::vector<documentos::PagoCompra> escritos = plazos_recibos(e.RecibosGuardadoIncierto());
        return documentos::guarda_documento_compra(documento_en_pantalla(e, numero), nuevo,
            con_pagos ? plazos_recibos(e.recibos()) : std::vector<documentos::PagoCompra> {}, {},
            !nuevo && con_pagos ? &escritos : nullptr);
    };
    // tipo is captured by value because the hook is called after perfil_compra has returned.
    p.elimina = [tipo](int32_t numero, bool con_pagos) { documentos::elimina_documento_compra(tipo, numero, con_pagos); };
    // The supplier is read from slot 4 at each lookup, so it is the one on screen when the article
    // is loaded. The discount table and taxes come from the editor's customer members, which serve
    // for the supplier here.
    p.carga_articulo = [](const EditorDocumento& e, const QString& codigo) {
        const ClienteLineas proveedor { 1, e.TablaDescuentoCliente, e.ImpuestosCliente };
        return carga_articulo_compra(codigo, int32_t(db::toLong(e.valor_campo(4))), proveedor, e.titulo());
    };
    p.cantidad_articulo
        = [](const EditorDocumento&, const QString& codigo, double cantidad) { return minimo_compra(codigo, cantidad); };
    p.cajas_cantidad = true;
    // Hands the editor the calculation and not a result: vencimientos_en_pantalla reads the boxes
    // when it is called. A kind without payments must clear this hook.
    p.prepara = [](EditorDocumento& e) { e.pon_calculo_vencimientos(vencimientos_en_pantalla); };
    return p;
}

PerfilDocumento perfil_facturas_compra()
{
    PerfilDocumento p = perfil_compra(kFacturasCompra);
    // Only payments without the rectifying mark are the invoice's: a
    // rectifying purchase invoice may share its number.
    p.marca_rectificativa_recibos = false;
    p.rectificativa = true;
    p.tipo_rectificativa = QStringLiteral("Facturas Rectificativas de Compra");
    p.singular_rectificativa = QStringLiteral("Factura Rectificativa de Compra");
    return p;
}

PerfilDocumento perfil_notas_compra() { return perfil_compra(kNotasCompra); }

// The save and delete hooks stay those of perfil_compra. They still reach the right kind, because
// the document carries the editor's own NombreDocumento and the delete hook captured this name.
PerfilDocumento perfil_facturas_rectificativas_compra()
{
    PerfilDocumento p = perfil_compra(kFacturasRectificativasCompra);
    // Its payments are those with the rectifying mark: a purchase invoice
    // may share its number.
    p.marca_rectificativa_recibos = true;
    p.nombre_ayuda = QStringLiteral("frmFacComprasRec");
    // A change refused for its delivery-note lines still stores the supplier's
    // number, the payment method, the carrier and the carriage.
    p.escribe_refusado = [](const EditorDocumento& e, int32_t numero) {
        documentos::guarda_datos_pago_compra(e.NombreDocumento(), numero, e.texto_campo(3),
            int32_t(db::toLong(e.valor_campo(8))), e.texto_campo(19), e.tipo_portes() == 1);
    };
    return p;
}

} // namespace vq::editores
