/*
 * Makes the profiles of supplier orders and purchase delivery notes by taking the one from
 * perfil_compra and rewriting what differs. perfil_documento_compra changes the wording, adds a
 * header box and a warehouse column, removes all that concerns payments, and then puts its own
 * save and delete hooks over the inherited ones. On saving, the shared header and line readers
 * fill a DocCompra, to which the invoiced state and warehouses are added.
 */
#include "editors/perfildoccompras.h"

#include "core/utilidades.h"
#include "documents/doccompras.h"
#include "editors/editordocumento.h"
#include "editors/perfilcompra.h"
#include "platform/db/values.h"

namespace vq::editores {

namespace {

    // The document on screen as the service stores it.
    documentos::DocCompra doc_compra_en_pantalla(const EditorDocumento& e, int32_t numero)
    {
        documentos::DocCompra d;
        cabecera_compra_en_pantalla(e, numero, d);
        // The shared header reader does not fill these three members, so they are set here.
        d.facturado = e.facturado();
        d.documento = e.texto_campo(23);
        d.con_almacen = e.con_almacen();
        for (int i = 0; i < e.num_lineas(); ++i) {
            const LineaEditor& l = e.linea(i);
            // Only a normal line carries its warehouse; a line of another type that is still
            // stored, such as a delivery note reference, gets 0.
            if (auto x = linea_compra_en_pantalla(l))
                d.lineas.push_back({ std::move(*x), l.tipo == LineaEditor::Tipo::Normal ? l.almacen : 0.0 });
        }
        return d;
    }

} // namespace

PerfilDocumento perfil_documento_compra(const QString& tipo)
{
    PerfilDocumento p = perfil_compra(tipo);
    const bool albaran = tipo == kAlbaranesCompra;
    const QString& n = p.textos.NombreSingular;
    p.PreguntaModificado
        = QStringLiteral("El ") + n + QStringLiteral(" actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    p.texto_sin_guardar = QStringLiteral("No existe ningun ") + n + QStringLiteral(" activa.\nDebe de guardar la ") + n
        + QStringLiteral(" que se está creando.");
    const QString su_numero = albaran ? QStringLiteral("Su Nº Albarán:") : QStringLiteral("Su Nº Pedido:");
    for (CampoCabecera& c : p.campos)
        if (c.slot == 3) {
            c.columna = documentos::columna_su_numero(tipo);
            c.etiqueta = su_numero;
        }
    // The document this one became, beside the invoiced box.
    CampoCabecera documento;
    // Slot 23 is the one doc_compra_en_pantalla reads back. Tab position 10 follows the 0 to 9
    // used by the inherited boxes.
    documento.slot = 23;
    documento.columna = QStringLiteral("Documento");
    documento.longitud = 40;
    documento.orden_tab = 10;
    documento.lugar = LugarCampo::DatosComerciales;
    p.campos.push_back(documento);
    // Has to run before the warehouse column is added, so that only the eleven inherited columns
    // get keys, AnchoCol0DocCompras to AnchoCol10DocCompras. Their widths are then kept apart from
    // those of the invoices.
    for (int c = 0; c < int(p.columnas.size()); ++c)
        p.columnas[size_t(c)].clave_ancho = QStringLiteral("AnchoCol%1DocCompras").arg(c);
    // The warehouse, under its setting: no width setting of its own.
    p.columnas.push_back({ QStringLiteral("Almacen"), QString(), 900, true, QStringLiteral("almacen") });
    p.columna_almacen = true;
    p.teclas_compra = true;

    // No payments.
    p.textos.TablaRecibos.clear();
    // perfil_compra has already filled in these members, so each is undone by hand. Left in place,
    // prepara would install a payment calculation that numbers from the payments table cleared
    // here.
    p.textos.CampoClaveRecibos.clear();
    p.titulo_pestaña_recibos.clear();
    p.pregunta_eliminar_recibos.clear();
    p.prepara = {};
    p.marca_rectificativa_recibos.reset();

    p.titulos_lista = { QStringLiteral("Num."), QStringLiteral("Fecha"), QStringLiteral("Proveedor"), su_numero };
    p.nombre_ayuda = QStringLiteral("frmDocCompras");
    p.tema_ayuda = albaran ? 5002 : 5001;
    p.titulos_pestañas = { QStringLiteral("&1. Datos Comerciales"), QStringLiteral("&2. Datos de Envío"),
        QStringLiteral("&3. Utiles") };

    p.con_facturado = true;
    p.pestaña_utiles = true;
    p.utiles_tarifa = false;
    // In mode B, destinos adds Notas de Compra to these: a delivery note then offers four targets
    // and an order three.
    p.destinos_conversion = albaran
        ? QStringList { QStringLiteral("Facturas de Compra"), QStringLiteral("Albaranes de Venta"),
              QStringLiteral("Facturas de Venta") }
        : QStringList { kAlbaranesCompra, QStringLiteral("Facturas de Compra") };
    p.destino_notas_modo_b = true;
    p.destino_modo_b = QStringLiteral("Notas de Compra");
    if (albaran) {
        p.refusa_facturado = true;
        p.texto_refusa_modificar_facturado = QStringLiteral("Imposible modificar un albarán de compra ya registrado.");
        p.texto_refusa_eliminar_facturado = QStringLiteral("Imposible eliminar un albarán de compra ya registrado.");
        p.destino_refusa_facturado = QStringLiteral("Facturas de Compra");
        p.texto_refusa_convertir_facturado
            = QStringLiteral("Imposible registrar un albarán de compra ya registrado.");
    }

    // Replaces the invoice's hook, which would build the other document type and pass payments. It
    // answers true once guarda_doc_compra has returned; an exception leaves before that.
    p.escribe = [](const EditorDocumento& e, bool nuevo, int32_t numero) {
        documentos::guarda_doc_compra(doc_compra_en_pantalla(e, numero), nuevo);
        return true;
    };
    // The flag for deleting payments too is ignored, since these kinds have none.
    p.elimina = [tipo](int32_t numero, bool) { documentos::elimina_doc_compra(tipo, numero); };
    return p;
}

PerfilDocumento perfil_pedidos_proveedores() { return perfil_documento_compra(kPedidosProveedores); }

PerfilDocumento perfil_albaranes_compra() { return perfil_documento_compra(kAlbaranesCompra); }

} // namespace vq::editores
