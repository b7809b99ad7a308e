/*
 * Builds the sales profiles and keeps the list from which a document kind's profile is found by
 * name. The sales functions start from perfil_venta, which sets the common boxes, columns and
 * texts, and then adjust the copy for their kind. perfil_documento fills the list with the
 * built-in sales and purchase kinds on its first call and afterwards only searches it.
 * registra_perfil adds a kind or replaces one in the same list, which belongs to the context.
 * Callers receive pointers into that list, so its entries must not move.
 */
#include "editors/perfildocumento.h"

#include "core/utilidades.h"
#include "editors/perfilcompra.h"
#include "editors/perfildoccompras.h"
#include "platform/context.h"

#include <algorithm>
#include <deque>

namespace vq::editores {

namespace {

    // Held as a part of the context and not as a global variable, so the profiles belong to the
    // context they are asked from.
    struct PerfilesRegistrados {
        std::deque<PerfilDocumento> perfiles; // a deque: the profiles handed out stay where they are
    };

    using T = TipoValorCampo;
    using L = LugarCampo;

    // Unlike campo_compra, this takes multilinea from the caller. It stands before the table and
    // field names, so a box that looks up a code has to write the false out.
    CampoCabecera campo_de(int slot, const QString& columna, const QString& etiqueta, int longitud, int orden,
        TipoValorCampo tipo, LugarCampo lugar, bool multilinea = false, const QString& tabla_nombre = {},
        const QString& campo_nombre = {})
    {
        CampoCabecera c;
        c.slot = slot;
        c.columna = columna;
        c.etiqueta = etiqueta;
        c.longitud = longitud;
        c.orden_tab = orden;
        c.tipo = tipo;
        c.lugar = lugar;
        c.multilinea = multilinea;
        c.tabla_nombre = tabla_nombre;
        c.campo_nombre = campo_nombre;
        return c;
    }

    // The header fields both sales kinds share.
    std::vector<CampoCabecera> campos_venta()
    {
        // Slots 2 and 3 are not used by sales, so campo(3) finds nothing in these profiles. The
        // tab order follows neither the slots nor the list: the telephone, slot 17, comes at 10,
        // between the name at 9 and the address at 11. Position 18 is left free here, and
        // perfil_documento_venta gives it to its document reference box.
        return {
            campo_de(0, QStringLiteral("Numero"), QStringLiteral("Número:"), 6, 0, T::Entero, L::Cabecera),
            campo_de(1, QStringLiteral("Fecha"), QStringLiteral("Fecha:"), 10, 1, T::Fecha, L::Cabecera),
            campo_de(4, QStringLiteral("Cliente"), QStringLiteral("Cliente:"), 6, 2, T::Entero, L::Cabecera, false,
                QStringLiteral("Clientes"), QStringLiteral("Razon Social")),
            campo_de(5, QStringLiteral("Observaciones"), QStringLiteral("Obser.:"), 0, 3, T::Texto, L::Cabecera, true),
            campo_de(6, QStringLiteral("Representante"), QStringLiteral("Representante:"), 6, 16, T::Entero,
                L::DatosComerciales, false, QStringLiteral("Representantes"), QStringLiteral("Nombre")),
            campo_de(
                7, QStringLiteral("Comision"), QStringLiteral("Comisión:"), 10, 17, T::Porcentaje, L::DatosComerciales),
            campo_de(8, QStringLiteral("Forma de Pago"), QStringLiteral("Forma de Pago:"), 2, 19, T::Entero,
                L::DatosComerciales, false, QStringLiteral("Formas de Pago"), QStringLiteral("Nombre")),
            campo_de(
                9, QStringLiteral("Fecha Caducidad"), QStringLiteral("F. Caducidad:"), 10, 20, T::Fecha, L::Varios),
            campo_de(
                10, QStringLiteral("Realizado por"), QStringLiteral("Realizado por:"), 40, 21, T::Texto, L::Varios),
            campo_de(
                11, QStringLiteral("Razon Social"), QStringLiteral("Razón Social:"), 40, 9, T::Texto, L::DatosEnvio),
            campo_de(12, QStringLiteral("Domicilio"), QStringLiteral("Domicilio:"), 40, 11, T::Texto, L::DatosEnvio),
            campo_de(
                13, QStringLiteral("Codigo Postal"), QStringLiteral("Cod. Postal:"), 5, 12, T::Entero, L::DatosEnvio),
            campo_de(14, QStringLiteral("Poblacion"), QStringLiteral("Población:"), 40, 13, T::Texto, L::DatosEnvio),
            campo_de(15, QStringLiteral("Provincia"), QStringLiteral("Provincia:"), 25, 14, T::Texto, L::DatosEnvio),
            campo_de(16, QStringLiteral("Pais"), QStringLiteral("Pais:"), 25, 15, T::Texto, L::DatosEnvio),
            campo_de(17, QStringLiteral("Telefono"), QStringLiteral("Tlf:"), 17, 10, T::Texto, L::DatosEnvio),
            campo_de(18, QStringLiteral("Notas"), QStringLiteral("Notas:"), 50, 22, T::Texto, L::Varios),
            campo_de(
                19, QStringLiteral("Transportista"), QStringLiteral("Transportista:"), 17, 23, T::Texto, L::Varios),
            campo_de(
                20, QStringLiteral("Descuento PP"), QStringLiteral("% Dto. P. Pago:"), 6, 5, T::Porcentaje, L::Totales),
            campo_de(21, QStringLiteral("Gastos"), QStringLiteral("Gastos:"), 14, 6, T::Importe, L::Totales),
            campo_de(22, QStringLiteral("Portes"), QStringLiteral("Portes:"), 14, 7, T::Importe, L::Totales),
        };
    }

    std::vector<ColumnaRejilla> columnas_venta()
    {
        // The number in the key is the column's position, so clave(6) gives AnchoCol6FacVentas. In
        // this list it is PVP, column 11, that goes with the table's Precio, not the column headed
        // Precio. perfil_documento_venta drops PVP and must therefore move that name to column 6.
        auto clave = [](int n) { return QStringLiteral("AnchoCol%1FacVentas").arg(n); };
        return {
            { QStringLiteral("Artículo"), clave(0), 1300, false, QStringLiteral("Articulo") },
            { QStringLiteral("Descripción"), clave(1), 3000, false, QStringLiteral("Descripcion") },
            { QStringLiteral(" "), clave(2), 2, true, QStringLiteral("Coste") },
            { QStringLiteral(" "), clave(3), 2, false, QStringLiteral("Talla") },
            { QStringLiteral(" "), clave(4), 2, false, QStringLiteral("Color") },
            { QStringLiteral("Cantidad"), clave(5), 800, true, QStringLiteral("Cantidad") },
            { QStringLiteral("Precio"), clave(6), 950, true, QString() },
            { QStringLiteral("Dto."), clave(7), 600, true, QStringLiteral("Descuento") },
            { QStringLiteral("Importe"), clave(8), 1000, true, QString() },
            { QStringLiteral("IVA"), clave(9), 400, true, QStringLiteral("IVA") },
            { QStringLiteral("RE"), clave(10), 400, true, QStringLiteral("RE") },
            { QStringLiteral("PVP"), clave(11), 400, true, QStringLiteral("Precio") },
        };
    }

    // Sets what the sales kinds share, with the wording in the feminine for invoices and notes and
    // with stock going out. Payments, cash closing and conversions are left to the callers. As
    // with purchases, tipo becomes part of the table names, so it must match them exactly.
    PerfilDocumento perfil_venta(const QString& tipo)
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
        p.campos = campos_venta();
        p.columnas = columnas_venta();
        p.sentido_stock = -1;
        p.texto_sin_guardar = QStringLiteral("No existe ninguna ") + p.textos.NombreSingular
            + QStringLiteral(" activa.\nDebe guardar la ") + p.textos.NombreSingular
            + QStringLiteral(" que se está creando.");
        return p;
    }

} // namespace

// The pointer leads into campos and belongs to the profile. It goes stale when boxes are added or
// the profile is assigned anew, so it should not be kept. A slot the kind does not have gives
// null, which callers must test for.
const CampoCabecera* PerfilDocumento::campo(int slot) const
{
    // With two boxes of the same slot, the first in the list wins.
    auto it = std::find_if(campos.begin(), campos.end(), [slot](const CampoCabecera& c) { return c.slot == slot; });
    return it == campos.end() ? nullptr : &*it;
}

PerfilDocumento perfil_facturas_venta()
{
    PerfilDocumento p = perfil_venta(kFacturasVenta);
    p.textos.TablaRecibos = QStringLiteral("Recibos de Clientes");
    p.textos.CampoClaveRecibos = QStringLiteral("Numero Recibo");
    p.titulo_pestaña_recibos = QStringLiteral("&5.Recibos");
    p.palabra_recibo = QStringLiteral("Factura");
    p.pregunta_eliminar_recibos = QStringLiteral("¿Desea eliminar también los recibos de la factura?");
    // Only receipts without the rectifying mark are the invoice's: rectifying
    // invoices are numbered on their own, so the first of them shares its
    // number with the first invoice.
    p.marca_rectificativa_recibos = false;
    p.cierre_caja = true;
    p.envio_face = true;
    p.rectificativa = true;
    p.tipo_rectificativa = QStringLiteral("Facturas Rectificativas de Venta");
    return p;
}

PerfilDocumento perfil_notas_venta()
{
    // Notes keep their payments in a table of their own, shared with no other kind here, so unlike
    // the two invoice kinds they set no rectifying mark.
    PerfilDocumento p = perfil_venta(kNotasVenta);
    p.textos.TablaRecibos = QStringLiteral("Cobros de Notas de Venta");
    p.textos.CampoClaveRecibos = QStringLiteral("Numero Cobro");
    p.titulo_pestaña_recibos = QStringLiteral("&5.Cobros");
    p.palabra_recibo = QStringLiteral("Nota");
    p.pregunta_eliminar_recibos = QStringLiteral("¿Desea eliminar también los cobros de la nota?");
    p.rectificativa = true;
    p.tipo_rectificativa = QStringLiteral("Facturas Rectificativas de Venta");
    return p;
}

// Uses the same receipts table and key field as the sales invoices. The mark set to true below is
// what separates the two sets: invoice 1 and rectifying invoice 1 can both have receipts there.
PerfilDocumento perfil_facturas_rectificativas_venta()
{
    PerfilDocumento p = perfil_venta(kFacturasRectificativasVenta);
    p.textos.TablaRecibos = QStringLiteral("Recibos de Clientes");
    p.textos.CampoClaveRecibos = QStringLiteral("Numero Recibo");
    p.titulo_pestaña_recibos = QStringLiteral("&5.Recibos");
    // The receipts of a rectifying invoice have always read "Cobro Nota nº ...".
    p.palabra_recibo = QStringLiteral("Nota");
    p.pregunta_eliminar_recibos = QStringLiteral("¿Desea eliminar también los recibos de la factura?");
    p.marca_rectificativa_recibos = true;
    // Set in place of the cierre_caja that ordinary invoices have; the two flags are separate and
    // this kind leaves the other one alone.
    p.cierre_caja_solo_marca = true;
    p.nombre_ayuda = QStringLiteral("frmFacRecVentas");
    // Not among the kinds the document history keeps; no article is marked
    // as sold by a rectification.
    p.con_historico = false;
    p.marca_venta_local = false;
    return p;
}

QStringList PerfilDocumento::destinos(bool modo_b) const
{
    // Works on a copy, so the profile's own list does not grow with each call. The mode B target
    // goes last: purchase delivery notes give three names without mode B, and the same three
    // followed by Notas de Compra with it.
    QStringList r = destinos_conversion;
    if (destino_notas_modo_b && modo_b)
        r << destino_modo_b;
    return r;
}

// Serves quotations, pro forma invoices, customer orders and delivery notes. It first sets what
// they share and then tests tipo for the conversions and for the delivery note's own rules.
// Another name gets the common shape with no conversions and no stock movement.
PerfilDocumento perfil_documento_venta(const QString& tipo)
{
    PerfilDocumento p = perfil_venta(tipo);
    const QString& n = p.textos.NombreSingular;
    p.PreguntaModificado
        = QStringLiteral("El ") + n + QStringLiteral(" actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    p.texto_sin_guardar = QStringLiteral("No existe ningun ") + n + QStringLiteral(" activa.\nDebe de guardar la ") + n
        + QStringLiteral(" que se está creando.");
    p.nombre_ayuda = QStringLiteral("frmDocVentas");
    p.titulos_pestañas = { QStringLiteral("&1. Datos de Envío"), QStringLiteral("&2. Datos Comerciales"),
        QStringLiteral("&3. Varios"), QStringLiteral("&4. Utiles") };
    p.pestaña_utiles = true;
    p.totales_al_eliminar_linea = false;
    p.con_facturado = true;
    // The document reference beside the invoiced box; the notes are shorter.
    p.campos.push_back(
        campo_de(23, QStringLiteral("Documento"), QStringLiteral("Documento:"), 40, 18, T::Texto, L::DatosComerciales));
    // campos_venta gave the notes a length of 50. The change is made on this copy, so invoices
    // keep theirs.
    for (CampoCabecera& c : p.campos)
        if (c.slot == 18)
            c.longitud = 17;
    // Eleven columns: the price typed in column 6 is the one stored.
    p.columnas.pop_back();
    // Runs after PVP is removed, so the keys go from AnchoCol0DocVentas to AnchoCol10DocVentas and
    // stay apart from the widths of the invoices.
    for (int c = 0; c < int(p.columnas.size()); ++c)
        p.columnas[size_t(c)].clave_ancho = QStringLiteral("AnchoCol%1DocVentas").arg(c);
    // Without this, no column would be tied to the table's Precio, since the one that was has just
    // been dropped.
    p.columnas[ColPrecio].columna = QStringLiteral("Precio");
    p.columna_precio_guardado = ColPrecio;
    p.origen_coste = QStringLiteral("Precio Medio Compra");
    // Overrides the -1 of perfil_venta, because a quotation, pro forma or order moves no articles.
    // The delivery note puts the -1 back further down, so this line has to come first.
    p.sentido_stock = 0;
    // Each kind converts only to later steps, so the lists get shorter: five targets for a
    // quotation, four for a pro forma, three for a customer order and one for a delivery note. A
    // supplier order is offered by the first three.
    const QString pedidos_proveedores = QStringLiteral("Pedidos a Proveedores");
    if (tipo == kPresupuestosVenta)
        p.destinos_conversion
            = { pedidos_proveedores, kFacturasProForma, kPedidosClientes, kAlbaranesVenta, kFacturasVenta };
    else if (tipo == kFacturasProForma)
        p.destinos_conversion = { pedidos_proveedores, kPedidosClientes, kAlbaranesVenta, kFacturasVenta };
    else if (tipo == kPedidosClientes)
        p.destinos_conversion = { pedidos_proveedores, kAlbaranesVenta, kFacturasVenta };
    else if (tipo == kAlbaranesVenta)
        p.destinos_conversion = { kFacturasVenta };
    // Depends on the lists above and so must follow them: a kind with no targets gets no mode B
    // target either.
    p.destino_notas_modo_b = !p.destinos_conversion.isEmpty();
    if (tipo == kAlbaranesVenta) {
        p.sentido_stock = -1;
        p.texto_convertir = QStringLiteral("Facturar");
        // Only a delivery note is closed by being invoiced. The three texts cover changing,
        // deleting and converting, and the target named with them is the sales invoice.
        p.refusa_facturado = true;
        p.texto_refusa_modificar_facturado = QStringLiteral("Imposible modificar un albarán ya facturado.");
        p.texto_refusa_eliminar_facturado = QStringLiteral("Imposible eliminar un albarán ya facturado.");
        p.destino_refusa_facturado = kFacturasVenta;
        p.texto_refusa_convertir_facturado = QStringLiteral("Imposible facturar un albarán ya facturado.");
    }
    return p;
}

// Returns null for a name that is not in the list; the comparison is exact, including capitals and
// accents. The pointer stays good while the list lives, but registra_perfil may change the
// contents behind it.
const PerfilDocumento* perfil_documento(const QString& nombre)
{
    auto& r = context().part<PerfilesRegistrados>().perfiles;
    // An empty list is the sign that the built-in kinds have not been loaded yet. Nothing may
    // therefore be added to it before they are, or this block would be skipped and they would be
    // missing.
    if (r.empty()) {
        r.push_back(perfil_facturas_venta());
        r.push_back(perfil_notas_venta());
        r.push_back(perfil_facturas_rectificativas_venta());
        for (const QString& t : { kPresupuestosVenta, kFacturasProForma, kPedidosClientes, kAlbaranesVenta })
            r.push_back(perfil_documento_venta(t));
        r.push_back(perfil_facturas_compra());
        r.push_back(perfil_notas_compra());
        r.push_back(perfil_facturas_rectificativas_compra());
        r.push_back(perfil_pedidos_proveedores());
        r.push_back(perfil_albaranes_compra());
    }
    for (const PerfilDocumento& p : r)
        if (p.NombreDocumento == nombre)
            return &p;
    return nullptr;
}

void registra_perfil(const PerfilDocumento& perfil)
{
    // Called for its effect of filling the list; the result is not needed. If the new profile went
    // into an empty list, the next perfil_documento would find it non-empty and never load the
    // built-in kinds.
    perfil_documento(perfil.NombreDocumento); // the built-in kinds first
    auto& r = context().part<PerfilesRegistrados>().perfiles;
    for (PerfilDocumento& p : r)
        if (p.NombreDocumento == perfil.NombreDocumento) {
            // Assigned over the old entry, so names stay unique and a pointer handed out earlier
            // now shows the new profile. Pointers to its single boxes, obtained through campo,
            // must be fetched again.
            p = perfil;
            return;
        }
    // Adding at the end of a deque leaves references to its existing elements valid, so profiles
    // already in use by open editors are not disturbed.
    r.push_back(perfil);
}

} // namespace vq::editores
