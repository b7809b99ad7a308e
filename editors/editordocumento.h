#pragma once
// The document editor without its window: one document of a kind at a time
// (header fields, lines, totals, receipts, linked tickets), the list of the
// kind's documents, and the record commands (save, cancel, new, delete,
// moves, reload, search, print, close, rectifying invoice) with the rights,
// the unsaved-change question, the document history and the check against
// another terminal's change. Every figure comes from the one totals engine
// (documents/totales.h). Everything it asks goes through the window services,
// so a test drives it with the scripted ones; the window (frmFacVentas) holds
// the controls, shows this state and passes the user's edits back.
//
// Values are typed: money vq::Currency, dates QDate, rates and quantities
// double. The texts the controls show are made here in one place
// (texto_campo, texto_celda, texto_importe...) so that screen, print and
// listings agree.

#include "documents/reciboscobrados.h"
#include "documents/totales.h"
#include "editors/perfildocumento.h"
#include "platform/currency.h"
#include "platform/db/dberrors.h"

#include <QDate>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vq::db {
class Database;
struct Params;
}

namespace vq::editores {

// One row of the lines grid.
struct LineaEditor {
    enum class Tipo {
        Normal, // a line of this document
        Albaran, // the heading of a delivery note a reference line stands for
        LineaAlbaran, // a line of that delivery note: shown, never stored here
    };

// A row with no article, no description and no amount: a grid row left
// empty, never stored nor counted in the totals.
bool linea_vacia(const LineaEditor& l);

    Tipo tipo = Tipo::Normal;
    QString articulo; // column 0; for a heading, the stored reference ("ALBARA125")
    QString descripcion; // column 1; a heading: "Albarán nº 125 del 03-02-2021"
    Currency coste; // column 2
    QString talla; // column 3
    QString color; // column 4
    double cantidad = 0; // column 5
    // Column 5 as the boxes prompt wrote it (plain digits), until the cell
    // is written again; empty: the quantity in its format.
    QString texto_cantidad;
    Currency precio; // column 11, the price stored; column 6 shows it rounded
    double descuento = 0; // column 7, percent
    double iva = 0; // column 9, percent
    double re = 0; // column 10, percent
    Currency importe; // column 8, computed
    // A make-up line of an invoice of tickets: the unit price it prints
    // (documentos::importe_ajuste), shown in column 6.
    std::optional<Currency> precio_impreso;
    double almacen = 0; // column 11 of the kinds that keep the line's warehouse
    int32_t numero_albaran = 0; // heading and note lines: the delivery note
    int moneda = 0; // the currency its amounts are in (a note line: the note's)
    // Bits (1 << column) of the cells that hold a value: a blank row shows
    // nothing. A line put whole with none set counts as filled in every cell.
    uint16_t celdas = 0;
    // A heading: the description its reference line is stored with.
    QString descripcion_guardada;
    // The serial number a stored line carries (the conversion copies it from
    // the source): not shown, kept when the lines are written again.
    QString numero_serie;
    // The person typed the surcharge rate (column 10): it no longer follows
    // the IVA rate typed on the line.
    bool re_tecleado = false;

    bool negrita() const { return tipo == Tipo::Albaran; }
    bool editable() const { return tipo == Tipo::Normal; }
};

// One row of the tax-base grid: the base of a rate with its IVA and, on the
// same row when the bases agree, its surcharge.
struct FilaBase {
    Currency base;
    std::optional<double> tipo_iva; // empty: a row of a surcharge alone
    Currency cuota_iva;
    std::optional<double> tipo_re;
    Currency cuota_re;
};

// Every figure the totals block shows (etiImportes 0 to 10, etiEuro(8)).
struct TotalesEditor {
    Currency comision; // 0
    Currency bruto; // 1 "Suma Bruto:"
    Currency dtos_lineales; // 2 "Dtos. Lineales:"
    Currency dto_pp; // 3 "% Dto. P. Pago:"
    Currency neto; // 4 "Suma Neto:"
    Currency suma_bases; // 5 "Sumas:"
    Currency suma_iva; // 6
    Currency suma_re; // 7
    Currency total; // 8 "TOTAL:"
    Currency suma_recibos; // 9 "Suma Recibos:"
    Currency pendiente; // 10 "Pendiente Cobro:"
    Currency total_otra_moneda; // etiEuro(8)
    int moneda_otra = 1; // the formatea_valor kind of total_otra_moneda
    std::vector<FilaBase> bases;
    bool calculado = false; // false: the labels stay empty
};

// One receipt (or collection) of the document: stored, or proposed from the
// payment method.
struct ReciboEditor {
    QString numero; // "Num.": the stored key; a proposal's order
    QDate vencimiento;
    Currency importe;
    int moneda = 0;
    QString estado;
    QString banco;
    QString domicilio_banco;
    QString entidad;
    QString sucursal;
    QString dc;
    QString cuenta;
    QString iban;

    // A proposed instalment (of a sale or a purchase: any with these
    // fields), in the main currency, numbered in its order.
    template <class Propuesto> static ReciboEditor propuesto(const Propuesto& p, int orden, int moneda)
    {
        ReciboEditor x;
        x.numero = QString::number(orden);
        x.vencimiento = p.vencimiento;
        x.importe = p.importe;
        x.moneda = moneda;
        x.estado = p.estado;
        x.banco = p.banco;
        x.domicilio_banco = p.domicilio_banco;
        x.entidad = p.entidad;
        x.sucursal = p.sucursal;
        x.dc = p.dc;
        x.cuenta = p.cuenta;
        x.iban = p.iban;
        return x;
    }
};

// The receipts as a save writes them.
std::vector<documentos::PlazoRecibo> plazos_recibos(const std::vector<ReciboEditor>& recibos);

// A ticket that a cash-closing invoice gathers.
struct TicketEnlazado {
    int32_t numero = 0;
    QDate fecha; // null when the ticket header is missing
    Currency importe; // its Entrega for a ticket on account, else its total
};

// A row of the document list (list tab).
struct FilaListaDocumentos {
    int32_t numero = 0;
    QString texto_numero; // zero-padded to the number field's length
    QString fecha; // dd-mm-yyyy
    QString cliente; // "7. Bar Pepe"
    QString domicilio;
};

// What the print command hands to the document print dialog.
struct PeticionImpresion {
    QString tabla; // TablaCabecera
    int32_t codigo_formato = 0;
    QString codigo_registro; // the document number
    QString texto_formato; // shown in the dialog's etiFormato2
};

// The proposed receipt schedule of the shown document (payment method, date,
// customer, total): the instalment helper fills it.
class EditorDocumento;
using CalculoVencimientos = std::function<std::vector<ReciboEditor>(const EditorDocumento&)>;

class EditorDocumento : public QObject {
    Q_OBJECT
public:
    explicit EditorDocumento(PerfilDocumento perfil, QObject* parent = nullptr);
    ~EditorDocumento() override;

    const PerfilDocumento& perfil() const { return m_perfil; }
    const TextosFicha& textos() const { return m_perfil.textos; }
    QString NombreDocumento() const { return m_perfil.NombreDocumento; }
    QString NombreMonedaPrincipal() const { return m_nombreMonedaPrincipal; }
    QString NombreMonedaSecundaria() const { return m_nombreMonedaSecundaria; }
    // The window caption and the titles of its messages.
    QString titulo() const { return m_perfil.NombreDocumento; }

    // Public members set by the caller before carga().
    QString CodigoBusqueda;
    int CreandoAlta = 0;

    // Load: the header table, the last document shown. A failure shows the
    // error box and leaves FormularioCargado() false.
    void carga();
    // The window became active: the focus back after a quick add, the
    // document of CodigoBusqueda (first activation only; "No se encontró ...").
    void activa();

    // ---- State
    bool DocumentoModificado() const { return m_modificado; }
    bool CreandoDocumento() const { return m_creando; }
    // The save being written stores the receipts on the screen as a new
    // document's, in place of the stored ones (a document created by a save
    // whose end was unknown, changed since).
    bool RecibosComoNuevo() const;
    // With RecibosComoNuevo, the receipts the save of unknown end wrote.
    const std::vector<ReciboEditor>& RecibosGuardadoIncierto() const;
    bool HayDocumentos() const { return m_hayDocumentos; }
    bool ListaCargada() const { return m_listaCargada; }
    bool FormularioCargado() const { return m_cargado; }
    int CampoActivo() const { return m_campoActivo; }
    // The editing controls as habilita_todo / inhabilita_todo leave them.
    bool controles_habilitados() const { return m_controles; }
    // Toolbar buttons by key text: "guardar", "cancelar", "añadir", "eliminar",
    // "primero", "anterior", "siguiente", "ultimo", "actualizar", "buscar",
    // "imprimir", "rectificativa", "ayuda", "salir".
    bool boton_habilitado(const QString& clave) const;
    static QStringList botones();
    // The customer values the article pricing reads.
    int TarifaCliente = 1;
    int32_t TablaDescuentoCliente = 1;
    QString ImpuestosCliente = QStringLiteral("I");

    // ---- Header fields (slots 0, 1, 4 to 22)
    QString texto_campo(int slot) const;
    // The value as its column takes it: int32_t, QDate, double, Currency or
    // QString (TipoValorCampo); an empty or unreadable text gives a null QVariant.
    QVariant valor_campo(int slot) const;
    bool campo_habilitado(int slot) const;
    // The name label beside a code (etiNombre 1, 4, 6, 8): the currency name,
    // the customer, agent and payment-method names, " ¡¡ NO EXISTE !! ".
    QString nombre_campo(int slot) const;
    // The user's change of a field: the first-change rule.
    void cambia_campo(int slot, const QString& texto);
    // A typed value put into a field (formatted as the field shows it); the
    // first-change rule applies as for the user's change.
    void pon_valor(int slot, const QVariant& valor);
    void pon_nombre(int slot, const QString& nombre);
    void entra_campo(int slot); // got the focus (CampoActivo)
    // After leaving the customer (4) or agent (6) field of a stored
    // document: when only the refill of the other fields marked it changed
    // (it was unchanged on entry) and the code is the stored one, it is
    // unchanged again.
    void regla_codigo_sin_cambio(int slot, bool modificado_al_entrar);
    // The box of that slot holds what the stored document shown has in it
    // (false while a new document is entered).
    bool campo_como_guardado(int slot) const;
    // Left a field whose value takes part in the totals (4, 7, 20, 21, 22).
    void sale_campo(int slot);
    // The combos and the cash-closing check.
    int aplicar_comision() const { return m_aplicar; } // 0 "Total", 1 "Base Imponible"
    void cambia_aplicar_comision(int indice); // comAplicar_Click
    int tipo_portes() const { return m_portes; } // 0 "Debidos", 1 "Pagados"
    void cambia_tipo_portes(int indice); // comPortes_Click
    bool cierre_caja() const { return m_cierreCaja; }
    void cambia_cierre_caja(bool marcado); // chkCierreCaja_Click
    // The invoiced box (kinds that have one).
    bool facturado() const { return m_facturado; }
    void cambia_facturado(bool marcado); // chkFacturado_Click
    // The targets of the convert list, as the kind and ModoB give them.
    QStringList destinos_conversion() const;
    // The currency of the shown document (its Moneda; the main one for a new one).
    int moneda() const { return m_moneda; }
    // The currency a line's amounts are shown in: the document's; a
    // delivery note's line, its note's.
    int moneda_linea(const LineaEditor& l) const;
    // The lines of a delivery note of the other currency listed in this
    // document's (see documentos::lineas_nota_en_documento).
    void en_moneda_documento(std::vector<LineaEditor>& de_albaran, const documentos::DocumentoEntrada& nota) const;
    // A line's price and cost (in the currency its moneda names) brought
    // into the document's currency, converted once.
    void a_moneda_documento(LineaEditor& l) const;
    // The surcharge rate the tax types pair with an IVA rate (the first type
    // of that IVA with a surcharge, in the table's order); none when no type
    // has that IVA with a surcharge.
    std::optional<double> recargo_de_iva(double iva) const;

    // ---- Lines (the rows under the grid's title row; always at least one)
    int num_lineas() const { return int(m_lineas.size()); }
    const LineaEditor& linea(int fila) const { return m_lineas[size_t(fila)]; }
    QString texto_celda(int fila, int columna) const;
    QString titulo_columna(int columna) const; // with the tax titles of the settings
    // Column 11 holds the line's warehouse (columna_almacen under the setting).
    bool con_almacen() const { return m_perfil.columna_almacen && m_perfil.columnas.size() > size_t(ColPVP); }
    // The cell editor's text written into a cell (the first-change rule of
    // txtEdit_Change), then the totals again.
    void cambia_celda(int fila, int columna, const QString& texto);
    // The quantity the boxes prompt worked out: in the cell as plain digits
    // until the cell editor writes it back in the quantity format.
    void pon_cantidad_cajas(int fila, int64_t cantidad);
    // A whole line replaced (the article lookup's result); totals again.
    void pon_linea(int fila, const LineaEditor& linea);
    void añade_linea(); // a blank row at the bottom
    void inserta_linea(int fila); // a blank row before fila
    void elimina_linea(int fila); // the last row left is blanked instead
    int fila_actual = 0; // the grid's current row (0-based line)
    int columna_actual = 0;

    // ---- Totals, from the engine
    const TotalesEditor& totales() const { return m_totales; }
    // etiImportes(i), 0 to 10, as shown; empty before the first computation.
    QString texto_importe(int i) const;
    QString texto_otra_moneda() const; // etiEuro(8)
    // Cell of the tax-base grid (row 0-based under the titles, columns 0 to 4).
    QString texto_base(int fila, int columna) const;
    QString titulo_base(int columna) const;
    void calcula_totales_documento();
    void actualiza_comision();

    // ---- Receipts and linked tickets
    const std::vector<ReciboEditor>& recibos() const { return m_recibos; }
    QString texto_recibo(int i, int columna) const; // columns of lvRecibos
    // The proposed schedule replaces the list (a new document's receipts).
    void pon_recibos(std::vector<ReciboEditor> recibos);
    void pon_calculo_vencimientos(CalculoVencimientos calculo) { m_calculoVencimientos = std::move(calculo); }
    const CalculoVencimientos& calculo_vencimientos() const { return m_calculoVencimientos; }
    const std::vector<TicketEnlazado>& tickets() const { return m_tickets; }
    QString texto_ticket(int i, int columna) const; // "Num.", "Fecha", "Total"

    // ---- Document list
    void carga_lista_documentos();
    const QVector<FilaListaDocumentos>& filas_lista() const { return m_lista; }
    int fila_lista_seleccionada() const { return m_filaLista; }
    int version_lista() const { return m_versionLista; } // changes when the rows do
    void lvLista_ItemClick(int fila);

    // ---- Commands
    // True: the user cancelled and the caller must stop.
    bool pregunta_guardar_factura();
    bool guarda_documento(); // true when stored, or nothing to store
    void cancela_cambios();
    void nuevo_documento();
    void elimina_documento();
    void mueve_primer_registro();
    void mueve_registro_anterior();
    void mueve_registro_siguiente();
    void mueve_ultimo_registro();
    void recarga_tabla();
    void busca_registro();
    // Shows the stored document of that number; false when there is none.
    bool muestra_numero(int32_t numero);
    // Saves first; a request for the print dialog when the document may be printed.
    std::optional<PeticionImpresion> imprime_con_formato(const QString& texto_formato);
    bool rectificativa_disponible() const;
    void crea_factura_rectificativa();
    // The tools tab. The shown stored document converted into the target
    // kind (btnConvertir_Click); it reads the document as stored, so pending
    // edits are asked about first. Available once the conversion is installed.
    bool conversion_disponible() const;
    void convierte(const QString& destino);
    // Every line's price from the article's sale price of that tariff, "1"
    // to "9" as typed (btnTarifa_Click).
    void aplica_tarifa(const QString& tarifa);
    // The window is about to close: false keeps it open.
    bool puede_cerrar();

    // Called inside the save's transaction once everything is written, just
    // before the commit, with the document's number (a failure it throws
    // rolls the save back).
    std::function<void(int32_t numero)> al_escribir;

    // ---- Clearing
    void limpia_documento();
    void limpia_bases();
    void habilita_todo();
    void inhabilita_todo();

    // The number of the shown (or new) document, from the number field.
    int32_t numero() const;

signals:
    void cambiado(); // the shown state changed: the window redraws
    void pide_foco(int slot); // a header field takes the focus
    void pide_celda(int fila, int columna); // the grid's current cell
    void pide_cierre();
    void pide_impresion(const PeticionImpresion& peticion);

private:
    struct Estado;
    void muestra_documento();
    void muestra_vacio();
    void escribe_documento(db::Database& base);
    // The last write kept the stored receipts: said once it is committed.
    void avisa_recibos_conservados();
    // Whether the stored header or lines differ from those shown; renueva
    // takes the stored ones as shown from now on.
    // con_articulos: the stored lines' articles are read with them, for the
    // stock moves of the save that follows.
    bool cambiado_por_otro(db::Database& base, bool renueva = false, bool con_articulos = false) const;
    // Inside a save's transaction, before its commit: the fingerprint of
    // document numero as written, kept in case the commit's end is unknown.
    void huella_antes_de_confirmar(db::Database& base, int32_t numero);
    // A save of unknown end (its commit), asked about before the next save.
    void recuerda_guardado_incierto(db::UnknownCommit commit);
    // The editor still shows the document that save wrote.
    bool en_documento_incierto() const;
    void aviso_conflicto() const;
    QString texto_conflicto() const;
    // A new document's receipts add up to its total: a schedule left from
    // another total is proposed again, and one that still does not add up
    // refuses the save with a message.
    bool recibos_cuadran();
    // Runs a conversion of the shown document, refused with its message
    // when rechazo_por_otro finds a reason under the conversion's lock.
    void convierte_mostrado(const std::function<void()>& conversion, const QString& texto_facturado = {});
    // Inside that conversion's write, once it marked the shown document:
    // the document as it left it; and, once stored, that taken as shown
    // (true when a box or mark shown changed with it).
    void lee_escrito_propio(db::Database& base);
    bool toma_escrito_propio();
    // Under the write lock, before a write of the shown document: the text
    // that refuses it when another terminal changed, deleted or (with
    // texto_facturado) invoiced it since it was shown; nothing otherwise.
    std::optional<QString> rechazo_por_otro(db::Database& base, const QString& texto_facturado = {}) const;
    void marca_cambio(bool deshabilita_numero);
    void grupo_botones(int grupo, bool habilitado);
    bool comprueba_derecho(const QString& derecho) const;
    // Before a save or a delete: a right that cannot be read is a failed save.
    bool comprueba_derecho(const QString& derecho, bool guardando) const;
    // The condition after "[Factura]=?" that keeps the receipts to this kind's,
    // its value added to p.
    QString filtro_recibos(db::Params& p) const;
    bool comprueba_obligatorio(int slot);
    void aviso_documento_sin_guardar() const;
    void actualiza_item_documento();
    bool mueve_a(int como);

    PerfilDocumento m_perfil;
    std::unique_ptr<Estado> m_e;
    QString m_nombreMonedaPrincipal;
    QString m_nombreMonedaSecundaria;
    bool m_modificado = false;
    bool m_creando = false;
    bool m_hayDocumentos = false;
    bool m_listaCargada = false;
    bool m_cargado = false;
    bool m_activada = false;
    bool m_rellenando = false;
    bool m_controles = true;
    int m_campoActivo = 0;
    QMap<QString, bool> m_botones;
    QMap<int, QString> m_textos; // slot -> text
    QMap<int, QString> m_nombres; // slot -> name label
    QMap<int, bool> m_habilitados;
    int m_aplicar = 0;
    int m_portes = 0;
    bool m_cierreCaja = false;
    bool m_facturado = false;
    bool m_facturadoGuardado = false; // the shown document's stored Facturado
    int m_moneda = 0;
    // How the shown document's amounts are reckoned, as stored with it.
    documentos::ReglaTotales m_regla = documentos::ReglaTotales::SinImpuestos;
    std::vector<LineaEditor> m_lineas;
    TotalesEditor m_totales;
    std::vector<ReciboEditor> m_recibos;
    std::vector<TicketEnlazado> m_tickets;
    QVector<FilaListaDocumentos> m_lista;
    int m_filaLista = -1;
    int m_versionLista = 0;
    CalculoVencimientos m_calculoVencimientos;
};

} // namespace vq::editores
