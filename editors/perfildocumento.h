#pragma once
// A document kind as the one document editor sees it: its tables, its
// wording, its header fields, the columns of its lines grid, the way its lines
// move stock, the rights that guard it, its receipts and the tabs and commands
// it has or lacks. The editor (editordocumento.h) is written once; each kind
// is one of these descriptions.
//
// Sales invoices and sales notes (frmFacVentas), quotes, pro-forma
// invoices, customer orders and delivery notes (frmDocVentas) and rectifying
// sales invoices (frmFacRecVentas) are the kinds so far; purchases are
// further descriptions of the same shape.

#include "editors/articulolinea.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vq::editores {

class EditorDocumento;

// The wording of a kind, each word with its trailing blank where it has one.
struct TextosFicha {
    QString TablaCabecera; // "Cabecera Facturas de Venta"
    QString NombreSingular; // "Factura de Venta"
    QString TextoDel = QStringLiteral("del ");
    QString TextoUn = QStringLiteral("un ");
    QString TextoEl = QStringLiteral("el ");
    QString TextoMostrado = QStringLiteral("mostrado ");
    QString TextoPrimer = QStringLiteral("primer ");
    QString TextoUltimo = QStringLiteral("ultimo ");
    QString TextoNuevo = QStringLiteral("nuevo ");
    QString CampoClave = QStringLiteral("Numero");
    QString TablaRecibos; // "Recibos de Clientes"; empty for a kind without receipts
    QString CampoClaveRecibos; // "Numero Recibo"
};

// How a header field's column stores its value, and so the typed value the
// editor hands out for it.
enum class TipoValorCampo {
    Texto, // QString
    Entero, // int32_t (Long): numbers and codes
    Fecha, // QDate
    Porcentaje, // double (Single): percentages and rates
    Importe, // vq::Currency in the document's currency
};

// Where a header field sits.
enum class LugarCampo {
    Cabecera, // the header rows at the top left
    DatosEnvio, // tab 0 "&1.Datos de Envío"
    DatosComerciales, // tab 1 "&2.Datos Comerciales"
    Varios, // tab 2 "&3.Varios"
    Totales, // the totals block
};

// One header field slot (bdCampo(n)).
struct CampoCabecera {
    int slot = 0;
    QString columna; // the header table's column
    QString etiqueta; // the label's caption
    int longitud = 0; // MaxLength; 0 none
    int orden_tab = 0;
    TipoValorCampo tipo = TipoValorCampo::Texto;
    LugarCampo lugar = LugarCampo::Cabecera;
    bool multilinea = false;
    // A code with a name label: the master table and the column of the name
    // ("Clientes", "Razon Social"); empty for a plain field.
    QString tabla_nombre;
    QString campo_nombre;
};

// Columns of the lines grid, numbered as every part of the editor names them.
enum ColumnaLineas : int {
    ColArticulo = 0,
    ColDescripcion = 1,
    ColCoste = 2,
    ColTalla = 3,
    ColColor = 4,
    ColCantidad = 5,
    ColPrecio = 6, // the price as shown, rounded to the currency's decimals
    ColDescuento = 7,
    ColImporte = 8, // computed, never stored
    ColImpuesto1 = 9, // IVA rate
    ColImpuesto2 = 10, // surcharge rate
    ColPVP = 11, // the price with all its digits: the one stored
    NumColumnasLineas = 12,
};

struct ColumnaRejilla {
    QString titulo; // row 0; the two tax titles come from the settings
    QString clave_ancho; // the settings key of its width ("AnchoCol0FacVentas")
    int ancho = 0; // default width in twips
    bool derecha = false; // data cells right-aligned
    QString columna; // the line table's column; empty when not stored
};

struct PerfilDocumento {
    QString NombreDocumento; // the kind: "Facturas de Venta"
    QString tabla_lineas; // "Lineas Facturas de Venta"
    TextosFicha textos;
    QString PreguntaModificado; // the unsaved-change question
    QString PreguntaGuardar; // the keyboard handler's save question

    std::vector<CampoCabecera> campos; // slots 0, 1, 4 to 22
    std::vector<ColumnaRejilla> columnas; // the 12 columns of the lines grid
    int columna_precio_guardado = ColPVP;
    int columna_precio_mostrado = ColPrecio;
    // The article column a new line's cost comes from.
    QString origen_coste = QStringLiteral("Ultimo Precio Compra");

    // Stock moved by a line taken: -1 out (sales), +1 in (purchases), 0 none.
    int sentido_stock = -1;

    // Rights: open the kind, add, change, delete.
    QString derecho_acceso = QStringLiteral("C71");
    QString derecho_añadir = QStringLiteral("C72");
    QString derecho_cambiar = QStringLiteral("C73");
    QString derecho_eliminar = QStringLiteral("C74");

    // Receipts.
    QString titulo_pestaña_recibos; // "&5.Recibos" / "&5.Cobros"
    QString palabra_recibo; // the document word of a receipt's description: "Factura" / "Nota"
    QString pregunta_eliminar_recibos; // the delete's second question

    // The [Rectificativa] mark of this kind's receipts: written with a new
    // document's receipts, and only the receipts that carry it are shown and
    // deleted with the document (a sales invoice and a rectifying invoice may
    // share a number). Empty: the receipts are the document's by number alone.
    std::optional<bool> marca_rectificativa_recibos;

    // Tabs and commands the kind has.
    bool cierre_caja = false; // the cash-closing check and its linked tickets
    // The cash-closing check shows and only marks the document changed: it is
    // neither filled from the document nor stored with it, and no tickets are linked.
    bool cierre_caja_solo_marca = false;
    bool envio_face = false; // the e-invoice button
    bool rectificativa = false; // the rectifying-invoice command
    QString tipo_rectificativa; // "Facturas Rectificativas de Venta"
    QString singular_rectificativa = QStringLiteral("Factura Rectificativa de Venta"); // in the number prompt

    // Delivery notes a reference line names.
    QString tabla_cabecera_albaranes = QStringLiteral("Cabecera Albaranes de Venta");
    QString tabla_lineas_albaranes = QStringLiteral("Lineas Albaranes de Venta");

    // Refusals.
    // A changed document made from delivery notes is refused unless this
    // setting of "Opciones" is "Si".
    QString ajuste_modificar_albaranes = QStringLiteral("ModificarFacturasAlbaranes");
    QString texto_refusa_albaranes = QStringLiteral("Imposible modificar una factura hecha a partir de albaranes.");

    // The help topic of the window.
    QString nombre_ayuda = QStringLiteral("frmFacVentas");
    int tema_ayuda = 0; // the window's HelpContextID; 0 none
    // Printing a document whose save did not complete.
    QString texto_sin_guardar;
    // Captions of the header tabs from the first; empty keeps the window's own.
    QStringList titulos_pestañas;

    // Saving and deleting keep a copy in the document history.
    bool con_historico = true;
    // Saving marks each article taken as sold in the premises ([ventaLocal]).
    bool marca_venta_local = true;

    // Column 11 is the line's warehouse ([almacen]) instead of the price
    // with all its digits; the editor keeps it only while the setting
    // "almacen" of "Opciones" is exactly "1".
    bool columna_almacen = false;
    // The keys of the orders' and delivery notes' lines grid: F4 on the size
    // or the colour picks them, on the price nothing; the second tax rate
    // and the warehouse are typed into.
    bool teclas_compra = false;

    // Deleting a line brings the totals up to date at once; false: at the
    // next computation.
    bool totales_al_eliminar_linea = true;

    // The invoiced box (chkFacturado) and its Facturado column.
    bool con_facturado = false;
    // A document whose stored Facturado is set while the box is ticked can
    // be neither changed nor deleted (delivery notes).
    bool refusa_facturado = false;
    QString texto_refusa_modificar_facturado;
    QString texto_refusa_eliminar_facturado;

    // The tools tab: the kinds a document converts into, in order ("Notas de
    // Venta" ends the list when ModoB is on), and the convert button's caption.
    bool pestaña_utiles = false;
    QStringList destinos_conversion;
    bool destino_notas_modo_b = false;
    QString destino_modo_b = QStringLiteral("Notas de Venta"); // the target ModoB adds
    QString texto_convertir = QStringLiteral("Convertir");
    // The re-pricing by tariff beside the conversion.
    bool utiles_tarifa = true;
    // The target a document whose stored Facturado is set (box still ticked)
    // cannot be converted into, and the refusal's text.
    QString destino_refusa_facturado;
    QString texto_refusa_convertir_facturado;
    QStringList destinos(bool modo_b) const;

    // The party of the kind: its master table, the header's column and its
    // word in notices and lists.
    QString tabla_parte = QStringLiteral("Clientes");
    QString columna_parte = QStringLiteral("Cliente");
    QString titulo_parte = QStringLiteral("Cliente");
    // The window lays the header out for a supplier: one page of commercial
    // data (the supplier's own number, payment method, carrier, carriage)
    // and the payments; no shipping, agent or cash-closing pages.
    bool cabecera_proveedor = false;
    // The toolbar shows the labels button (disabled: it has no command).
    bool boton_etiquetas = false;
    // The header slot shown in the document list's last column, and the
    // list's titles (empty: the window's own).
    int slot_lista = 12;
    QStringList titulos_lista;
    // The kind of the delivery notes a reference line stands for, as the
    // totals engine names it.
    QString cadena_albaranes = QStringLiteral("Albaranes de Venta");
    // A changed document is refused for any reference line ("ALBARA"+n as
    // well as "ALBARAN"+n), not only for those the conversion wrote.
    bool refusa_toda_referencia = false;

    // Kinds stored by a service of their own (purchases). Set, they replace
    // the editor's writing of header, lines, stock and receipts (run inside
    // the save's transaction, with the number being saved) and its delete
    // (its own transaction; con_recibos the answer to the second question).
    // The writer answers false when it left the stored receipts as they were
    // (what was collected leaves the new ones no room).
    std::function<bool(const EditorDocumento& editor, bool nuevo, int32_t numero)> escribe;
    std::function<void(int32_t numero, bool con_recibos)> elimina;
    // A change refused for its delivery-note lines still stores what this
    // writes (the payment data of a purchase); unset, nothing is stored.
    std::function<void(const EditorDocumento& editor, int32_t numero)> escribe_refusado;
    // The article of a line and the pass after its quantity; unset, the
    // sales lookup with the party's price level.
    std::function<ArticuloLinea(const EditorDocumento& editor, const QString& codigo)> carga_articulo;
    std::function<CantidadLinea(const EditorDocumento& editor, const QString& codigo, double cantidad)>
        cantidad_articulo;
    // F4 on the quantity asks for a number of boxes of the article's
    // units per box (purchases); F4 on the price does nothing then.
    bool cajas_cantidad = false;
    // Run once on a new editor of the kind (the schedule it proposes...).
    std::function<void(EditorDocumento& editor)> prepara;

    // The header slot of a column, -1 when none edits it.
    const CampoCabecera* campo(int slot) const;
};

// The two kinds of the sales invoice editor.
inline const QString kFacturasVenta = QStringLiteral("Facturas de Venta");
inline const QString kNotasVenta = QStringLiteral("Notas de Venta");

PerfilDocumento perfil_facturas_venta();
PerfilDocumento perfil_notas_venta();

// Rectifying sales invoices, edited in frmFacRecVentas.
inline const QString kFacturasRectificativasVenta = QStringLiteral("Facturas Rectificativas de Venta");
PerfilDocumento perfil_facturas_rectificativas_venta();

// The four sales kinds before an invoice, edited in frmDocVentas.
inline const QString kPresupuestosVenta = QStringLiteral("Presupuestos de Venta");
inline const QString kFacturasProForma = QStringLiteral("Facturas ProForma");
inline const QString kPedidosClientes = QStringLiteral("Pedidos de Clientes");
inline const QString kAlbaranesVenta = QStringLiteral("Albaranes de Venta");

// A quote, pro-forma invoice, customer order or delivery note; another name
// gets the same shape with the wording of its own name and no conversion.
PerfilDocumento perfil_documento_venta(const QString& tipo);

// The profile of a kind by its name; nullptr for a kind that has none.
// Further kinds are added with registra_perfil (kept in the program context).
const PerfilDocumento* perfil_documento(const QString& nombre);
void registra_perfil(const PerfilDocumento& perfil);

} // namespace vq::editores
