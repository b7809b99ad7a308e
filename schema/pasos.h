#pragma once
// Registration of the upgrade steps, one function per group of steps; the
// driver's registra_todos_los_pasos() calls them all.

#include "schema/actualizaciones.h"

#include <QList>

namespace vq::schema {

// The steps that add tables, columns and settings one release at a time,
// in the driver's order.
QList<PasoActualizacion> pasos_incrementales();
void registra_pasos_incrementales();
// The base-table step ("comprueba_campos").
void registra_paso_campos_base();
// The steps of touch commands, shifts and cash closings ("comprueba_campos2"
// and "comprueba_campos4").
void registra_pasos_comandos_turnos();

// A standard command button of the touch screen: its place on the grid, the
// command it runs, its caption and its picture.
struct ComandoTpv {
    int fila;
    int columna;
    QString comando;
    QString texto;
    QString imagen;
};
// The buttons a new [Comandos TPV] table starts with, row by row.
const QList<ComandoTpv>& comandos_tpv_estandar();
// A table or field name as Jet SQL writes it: "[name]".
inline QString corchetes(const QString& nombre) { return QLatin1Char('[') + nombre + QLatin1Char(']'); }

// This program's own steps, after the guard.
void registra_pasos_propios();

// Own step: the Nulls older files hold in Yes/No fields become False, and the
// tables are stored so that none can come back.
inline const QString kPasoSiNoSinNulos = QStringLiteral("SiNoSinNulos");
PasoActualizacion paso_si_no_sin_nulos();

// Own step: the operation log and the document history widened where a legal
// value did not fit, and kept append-only by the file itself.
inline const QString kPasoHistoricosSoloAnadir = QStringLiteral("HistoricosSoloAnadir");
PasoActualizacion paso_historicos_solo_anadir();

// Own step: the ticket lock holds terminal numbers of several digits and the
// moment it was taken (column FechaFlag).
inline const QString kPasoBloqueoTickets = QStringLiteral("BloqueoTicketsTerminal");
PasoActualizacion paso_bloqueo_tickets();

// Own step: the amounts of the closing history are Currency columns.
inline const QString kPasoImportesCierres = QStringLiteral("ImportesCierresMoneda");
PasoActualizacion paso_importes_cierres();
// [Rectificativa] (Yes/No) on the payments to suppliers.
inline const QString kPasoPagosRectificativa = QStringLiteral("PagosProveedoresRectificativa");
PasoActualizacion paso_pagos_rectificativa();

// Own step: a ticket keeps the number of the invoice it was invoiced in one
// by one (column FacturaTicket), so no second invoice of it is written while
// that one stands.
inline const QString kPasoFacturaTickets = QStringLiteral("FacturaDeTickets");
PasoActualizacion paso_factura_tickets();

// Own step: the receipts, collections and payments are found by the document
// they settle (column Factura) through an index of their own, which comes
// after the table's key so that the key stays the first index.
inline const QString kPasoIndicesTesoreriaDocumento = QStringLiteral("IndicesTesoreriaDocumento");
PasoActualizacion paso_indices_tesoreria_documento();

// Own step: the example A4 invoice and note, as an earlier first start wrote
// them, print a row for every tax slot of the document.
inline const QString kPasoHuecosIvaFormatosEjemplo = QStringLiteral("HuecosIvaFormatosEjemplo");
PasoActualizacion paso_huecos_iva_formatos_ejemplo();

// Own step: the example invoices and notes, as an earlier first start wrote
// them, print the equivalence surcharge of a customer who pays it.
inline const QString kPasoRecargoFormatosEjemplo = QStringLiteral("RecargoFormatosEjemplo");
PasoActualizacion paso_recargo_formatos_ejemplo();

// Own step: the example receipts, invoices and notes, as an earlier first
// start wrote them, print the discount the document takes off its lines; the
// receipt and the bill, also the tip and the total charged.
inline const QString kPasoDescuentoFormatosEjemplo = QStringLiteral("DescuentoFormatosEjemplo");
PasoActualizacion paso_descuento_formatos_ejemplo();

// Own step: a sales invoice says how its amounts are reckoned (column
// Regla Totales): an invoice of a ticket as the ticket is, so it is of the
// ticket's amount. The invoices already stored keep the earlier rule they
// were totalled under (2), so a reprint keeps their totals.
inline const QString kPasoReglaTotales = QStringLiteral("ReglaTotalesFacturas");
PasoActualizacion paso_regla_totales();

// Own step: the invoice limits are amounts of the company's main currency.
// A company kept in pesetas that holds the euro figures an earlier first
// start or upgrade wrote (400 and 3000) leaves them unset, so they are the
// defaults of its currency; any other figure stays as it was typed.
inline const QString kPasoLimitesFacturaMoneda = QStringLiteral("LimitesFacturaMoneda");
PasoActualizacion paso_limites_factura_moneda();

// Own step: a charged ticket keeps what its charge moved on the customer's
// loyalty balance (column Fidelizacion), which deleting it takes back.
inline const QString kPasoFidelizacionTickets = QStringLiteral("FidelizacionTickets");
PasoActualizacion paso_fidelizacion_tickets();

// Own step: a ticket whose sale became a sales invoice at the invoice limit
// names that invoice (column VentaEnFactura), so that where ticket sales and
// invoice sales are added together the sale counts once, as the invoice.
inline const QString kPasoVentaEnFacturaTickets = QStringLiteral("VentaEnFacturaTickets");
PasoActualizacion paso_venta_en_factura_tickets();

// Own step: a ticket whose sale was stored as its sales invoice at the
// invoice limit says so (Yes/No column FacturaEnLimite), so that no ticket
// of it is printed; a ticket invoiced afterwards prints as any other.
inline const QString kPasoFacturaEnLimiteTickets = QStringLiteral("FacturaEnLimiteTickets");
PasoActualizacion paso_factura_en_limite_tickets();

// Own step: the example bill says what the ticket owes, not "Pendiente de
// cobro" on a charged ticket.
inline const QString kPasoEstadoCobroFormatosEjemplo = QStringLiteral("EstadoCobroFormatosEjemplo");
PasoActualizacion paso_estado_cobro_formatos_ejemplo();

// Own step: the kitchen's sends under way (table Envios Cocina), written
// before a kitchen printer is asked and cleared with the sent marks.
inline const QString kPasoEnviosCocina = QStringLiteral("EnviosCocina");
PasoActualizacion paso_envios_cocina();

// Own step: a ticket and the sales invoice its sale became are found from
// either side by an index (the ticket's FacturaTicket and VentaEnFactura,
// the invoice lines' Articulo that names a ticket invoiced by article), so
// that asking about the pair costs the same however many tickets are kept.
inline const QString kPasoIndicesVentaFactura = QStringLiteral("IndicesVentaFactura");
PasoActualizacion paso_indices_venta_factura();

// The columns that pair a ticket with its invoice, each with the name of its
// index and whether that index leaves out the rows without a value (a
// ticket's marks; not the invoice lines' article, whose index serves the
// article's own questions in the same form as before).
struct IndiceVentaFactura {
    const char* tabla;
    const char* campo;
    const char* indice;
    bool sin_nulos = false;
};
inline constexpr IndiceVentaFactura kIndicesVentaFactura[] = {
    { "Cabecera Tickets de Venta", "FacturaTicket", "TKV_FACTURA", true },
    { "Cabecera Tickets de Venta", "VentaEnFactura", "TKV_VENTAFAC", true },
    { "Lineas Facturas de Venta", "Articulo", "LFV_ARTICULO", false },
};
// Own step: a customer's tickets are found by an index of their own (the
// ticket header's Cliente), so that a customer's figures cost what its own
// tickets cost however many the company keeps; and the ticket's marks'
// indexes, like that one, hold only the rows with a value, so that a ticket
// saved with no invoice (or no customer) costs them nothing and asking
// which tickets no invoice holds reads none of them.
inline const QString kPasoIndicesTicketsCliente = QStringLiteral("IndicesTicketsCliente");
PasoActualizacion paso_indices_tickets_cliente();
inline constexpr IndiceVentaFactura kIndiceTicketsCliente { "Cabecera Tickets de Venta", "Cliente", "TKV_CLIENTE", true };

// Own step: the record of a send follows the line it names (key Clave of
// Envios Cocina, carried by the line in EnvioCocina).
inline const QString kPasoClaveEnviosCocina = QStringLiteral("ClaveEnviosCocina");
PasoActualizacion paso_clave_envios_cocina();

// Own step: the files handed to a bank or an accountant held until the marks
// that say they were handed are stored (table Ficheros Retenidos, one row a
// file, written with those marks).
inline const QString kPasoFicherosRetenidos = QStringLiteral("FicherosRetenidos");
PasoActualizacion paso_ficheros_retenidos();
// Own step: each held file's row names the machine that holds it (column
// Puesto), which alone settles it.
inline const QString kPasoPuestoFicherosRetenidos = QStringLiteral("PuestoFicherosRetenidos");
PasoActualizacion paso_puesto_ficheros_retenidos();
// Own step: a rectifying sales invoice names the document made of tickets it
// rectifies (column FacturaDeTickets), so that, as that invoice, it gives
// back no stock it never took.
inline const QString kPasoRectificaTickets = QStringLiteral("RectificaTickets");
PasoActualizacion paso_rectifica_tickets();
// Own step: the rectifying sales invoices of earlier versions that step did
// not find are told by what they copied of their invoice (-1 where it was an
// invoice of tickets but which one cannot be known); the column is indexed.
inline const QString kPasoRectificaTicketsRecuperadas = QStringLiteral("RectificaTicketsRecuperadas");
PasoActualizacion paso_rectifica_tickets_recuperadas();
// Own step: a rectifying invoice (sales and purchase) names the document it
// rectifies (columns TipoRectificado and NumeroRectificado), which is not
// deleted while it stands; those of earlier versions, where it can be told.
inline const QString kPasoDocumentoRectificado = QStringLiteral("DocumentoRectificado");
PasoActualizacion paso_documento_rectificado();
// Own step: a rectifying invoice the step before linked to another document
// than the one whose own mark alone names it is linked to that one.
inline const QString kPasoDocumentoRectificadoPorMarca = QStringLiteral("RectificadoPorMarca");
PasoActualizacion paso_documento_rectificado_por_marca();
// Own step: a sales or purchase invoice handed to the accountant says so in
// a column of its own (TraspasadaContaplus, Yes/No) that no other route
// writes; those of earlier versions, by the export's mark in [Documento].
inline const QString kPasoTraspasadaContaplus = QStringLiteral("TraspasadaContaplus");
PasoActualizacion paso_traspasada_contaplus();
// Own step: a receipt or payment an earlier version kept when its document
// was deleted, described as that document's, names no document, so the next
// document of that number does not take it as its own.
inline const QString kPasoTesoreriaHuerfana = QStringLiteral("TesoreriaHuerfana");
PasoActualizacion paso_tesoreria_huerfana();

// The treasury tables looked up by the document they settle, with the name
// of the index on their column Factura.
struct IndiceTesoreriaDocumento {
    const char* tabla;
    const char* indice;
};
inline constexpr IndiceTesoreriaDocumento kIndicesTesoreriaDocumento[] = {
    { "Recibos de Clientes", "REC_FAC" },
    { "Cobros de Notas de Venta", "COB_FAC" },
    { "Pagos a Proveedores", "PAG_FAC" },
    { "Pagos de Notas de Compra", "PNC_FAC" },
};

} // namespace vq::schema
