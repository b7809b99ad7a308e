#pragma once
// The ticket on the touch ticket screen, without its window: the line grid
// and the tax grid, the total labels and header boxes, the status-bar texts
// that later steps read back, the screen's form variables, and every
// operation of line entry (pressed and typed articles, the keypad, the grid
// keys and cell editor, quantity, price and deletion of a line, the detail,
// description, notes and price-level pickers). The window frmTicket1024So
// draws this state and forwards its events here; tests drive it directly.
//
// Control texts keep the wording the screen shows; money and quantities are
// formatted text, read back through the text-to-number conversions, so the
// figures carried on are the shown ones.

#include "core/envioscocina.h"
#include "core/monedas.h"
#include "platform/currency.h"
#include "platform/db/dberrors.h"
#include "pos/ticket/ticketregistro.h"
#include "pos/ticket/ticketrejilla.h"
#include "pos/ticket/ticketservicios.h"
#include "printing/cocina.h"
#include "platform/currency.h"

#include <QDate>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <map>
#include <optional>
#include <vector>

namespace vq {
class PuertoSerie;
namespace db {
    class Database;
}
namespace dispositivos {
    class EsperaRespuestaCashDro;
}
}

namespace vq::pos {

enum class ComandoTicket;

// The waiter button of the command bar: the text under the picture and the
// waiter's photograph (empty: the default picture on the waiter colour).
struct BotonCamarero {
    bool dibujado = false;
    QString Texto;
    QString Imagen;
};

// The card panel laid over the whole screen while a card is awaited.
struct PanelTarjeta {
    bool Visible = false;
    QString lblMensaje = QStringLiteral("IDENTIFICACIÓN DE EMPLEADO");
    QString lblMensaje2 = QStringLiteral("Usando solo pulsera o tarjeta de proximidad");
};

// The card reader of this terminal opened at 9600,N,8,1 on the port the
// setting "rediff" names ("COM3" or "3"); nullptr, after saying why, when it
// cannot be opened.
std::unique_ptr<PuertoSerie> abre_lector_tarjeta();

// The faces of the waiter and balance buttons, drawn in pixels (margins in
// twips, 15 to the pixel); the window shows them as they come.
int twips_a_pixeles_boton(int twips);
QImage dibuja_boton_camarero(const BotonCamarero& boton, QSize tamano, const QImage& porDefecto, int margen);
QImage dibuja_boton_saldo(const BotonSaldo& boton, QSize tamano, int margen);

// The cell edit box laid over the current cell of the line grid.
struct CajaEdicion {
    bool Visible = false;
    QString Text;
    int MaxLength = 0;
};

// Where the keyboard focus is, as far as the ticket logic cares.
enum class FocoTicket { Rejilla, Edicion, Otro };

class TicketPantalla {
public:
    TicketPantalla();
    ~TicketPantalla();

    // ---- Form variables of the screen ----
    bool TicketNuevo = false;
    bool TicketModificado = false;
    bool CargandoTicket = false;
    bool HayTickets = false;
    bool PrimeraVez = true;
    QString MarcaTerminal;
    QString OpcionVerificaCamarero = QStringLiteral("No");
    QString OpcionMostrarSala = QStringLiteral("No");
    int16_t NivelPrecio = 1;
    bool NivelPrecioFijado = false;
    int32_t TablaDescuentoCliente = 0;
    QString ImpuestosCliente = QStringLiteral("I");
    int32_t ClienteActual = 0;
    // The ticket's customer as status panel 6 shows it: the one its save
    // stores, and so the one every charge, balance and credit is for.
    int32_t cliente_mostrado() const;
    // The ticket discount and tip (boxes 20 and 22) as the customer last
    // chosen put them, and the ticket they went on: the next customer
    // without a figure of its own takes that figure away, while one the
    // person typed stays.
    struct CifrasDelCliente {
        QString ticket;
        QString descuento;
        QString propina;
    } CifrasCliente;
    QString NotasTicket;
    bool InsertandoArticulo = false;
    bool RegistrarBorrados = true;
    bool PermisoCambiarCantidad = false;
    int32_t FamiliaActual = 0;
    bool ModoCombinado = false;
    bool PermitirCombinar = false;
    bool NuevaLineaCombinada = false;
    bool MostrarReferencias = false;
    bool VisorActivo = false;
    QString NombreMonedaPrincipal = kTextoMoneda1Inicial;
    QString NombreMonedaSecundaria = kTextoMoneda2Inicial;
    double FactorAncho = 1.0;
    double FactorAlto = 1.0;
    int16_t MargenTextoBoton = 150;
    bool SeguirTrasAplazar = true;
    bool SeguirTrasComanda = true;
    // The article last looked up.
    double MinimoVender = 0;
    bool AvisarStock = false;
    bool PreguntarPrecio = false;
    double StockArticulo = 0;
    double StockMinimo = 0;

    // ---- Controls whose texts the logic writes and reads back ----
    RejillaTexto gridArticulos;
    RejillaTexto gridBases;
    CajaEdicion txtEdit;
    FocoTicket foco = FocoTicket::Rejilla;
    // What the file holds of the ticket on the screen, which status panel 4
    // tells: Abierto, not stored yet; Aplazado, stored parked; Cerrado, stored
    // charged; Cobrando, its charge under way. The code reads this state,
    // never the panel's text.
    enum class EstadoTicket { Abierto, Aplazado, Cerrado, Cobrando };
    EstadoTicket Estado = EstadoTicket::Abierto;
    // Sets the state and the panel that tells it.
    void pon_estado(EstadoTicket estado);
    // The next save stores a ticket not stored yet as parked: a park under
    // way, or a new ticket with lines that the screen is leaving.
    bool AplazarAlGuardar = false;
    // Whether the next save stores the ticket parked.
    bool guarda_aplazado() const
    {
        return Estado == EstadoTicket::Aplazado || (Estado == EstadoTicket::Abierto && AplazarAlGuardar);
    }
    // Status-bar panels 1 to 11 (index 0 unused): 4 the state, 5 "Personas: ",
    // 6 "Cliente: ", 8 "Mesa: ", 9 "Salón: ", 10 "Camarero: ", 11 the payment.
    std::array<QString, 12> PanelTicket;
    QString etiNumero;
    // etiImportes 1 to 9 (totals) and 20 (the information line).
    std::array<QString, 21> etiImportes;
    // bdCampo 0 (ticket number) and 20 to 23 (discount %, discount amount,
    // tip %, tip amount).
    std::array<QString, 24> bdCampo;
    bool bdCampo0Habilitado = true;
    QString etiNombre1; // the currency of the ticket
    // The currency of a stored ticket's prices as loaded (its Moneda); 0
    // for a ticket begun here, priced in the main currency.
    int MonedaTicket = 0;
    QString comCamarero; // "code - name"
    QString comMesa;
    bool chkCuenta = false;
    bool btnTerminarHabilitado = false;
    bool btnCancelarHabilitado = false;
    QString btnPreciosCaption = QStringLiteral("PVP Barra");
    bool FrmCambioVisible = false;
    bool MuestraTicketVisible = false;
    // The scale poll timer Timer2 (the window runs it every 300 ms while on).
    bool Timer2 = false;
    QString TituloFormulario = QStringLiteral("Ticket");
    // Today for the offers (a test may fix it; invalid: the clock).
    QDate fechaHoy;

    // Services (not owned; nullptr: dialogs cancelled, devices silent).
    DialogosTicket* dialogos = nullptr;
    VisorTicket* visor = nullptr;
    BalanzaTicket* balanza = nullptr;
    AnulacionesCocina* anulaciones = nullptr;
    // Called whenever the charge button is repainted (CambiarBotonTerminar).
    std::function<void(bool)> CambiarBotonTerminar;

    // ---- Set-up ----
    // Headers, widths and alignments of both grids from the settings.
    void configura_rejilla();
    const ConfiguracionRejilla& configuracion() const { return m_configuracion; }
    // The settings the line entry reads once: "MostrarReferenciaArticulos",
    // "ActivarVisor", the currency names.
    void lee_ajustes_pantalla();

    // ---- Screen state ----
    // False when the ticket could not be taken for the change.
    bool marca_ticket_modificado();
    void muestra_estado_aplazado();
    // A grid row with a reference or a description.
    bool hay_lineas_rejilla() const;

    // ---- Totals ----
    void calcula_totales();
    // Whether the ticket holds its figures as they stand (none passes what
    // an amount can hold); when not, says that the figure typed is refused.
    bool cifras_caben(const QString& tecleado);
    // Says that the figure typed is refused: it does not fit the ticket, or
    // (with a rule) it breaks that rule.
    void dice_cifra_rechazada(const QString& tecleado, const QString& regla = {});
    // The figures of boxes 20 to 23 the totals were last worked out with:
    // a figure refused gives its box this one back.
    std::array<QString, 4> CifrasCabeceraCalculadas;
    // A header box being edited: the figures of boxes 20 to 23 when its edit
    // began, which a text refused on leaving gives back, and the text typed.
    struct EdicionCabecera {
        int indice = 0;
        QString ticket; // the number of the ticket it was typed on
        std::array<QString, 4> alEntrar;
        QString tecleado;
    };
    std::optional<EdicionCabecera> EdicionCabeceraEnCurso;
    // Boxes 20 to 23 take a figure (empty: none): the percentage and its
    // amount in step and the totals worked out again. False, and nothing
    // changed, when the ticket cannot hold it (`regla` then says the rule
    // it breaks, or is empty for a figure too large).
    bool toma_cifra_cabecera(int indice, const QString& cifra, QString& regla);
    // Whether the person is typing in header box `indice` of the ticket on
    // screen: the window leaves the box's text alone meanwhile.
    bool editando_cabecera(int indice) const
    {
        return EdicionCabeceraEnCurso && EdicionCabeceraEnCurso->indice == indice
            && EdicionCabeceraEnCurso->ticket == bdCampo[0];
    }
    // Whether the ticket's figures as they stand fit what an amount holds.
    bool cifras_caben_sin_decir() const;
    void calcula_cambio();
    void refresca_boton_terminar();
    void oculta_ultimo_ticket();
    void limpia_bases();
    void gridBases_Click() { oculta_ultimo_ticket(); }

    // ---- Adding an article line ----
    // Fills the prepared current row; true when it became a new line.
    bool insertar_articulo(QString codigo, bool combinar);
    void busca_stock(const QString& cantidad);

    // ---- Entry by reference, barcode and scale ----
    void pulsar_articulo(const QString& codigo);
    void nuevo_articulo(bool forzar);
    void btnArtNuevo_Click() { nuevo_articulo(false); }
    void ultimalinea();
    // 999 stands for the current row and is replaced by its number.
    void seleccionarFila(int& fila);
    void txtEdit_LostFocus();
    void txtEdit_Change(const QString& texto);
    void Timer2_Timer();

    // ---- Keypad ----
    void btnNumero_Click(int tag);
    void teclear_numero(int numero);
    void btnBorrar_Click();
    void btnLimpiar_Click();
    // "DTO" when line discounts are on, else "C".
    QString btnLimpiarTag() const;

    // ---- Grid keys and cell editing (Qt key codes) ----
    void gridArticulos_KeyPress(int caracter);
    void gridArticulos_KeyDown(int tecla, int mayusculas = 0);
    void gridArticulos_LeaveCell();
    void gridArticulos_GotFocus();
    void txtEdit_KeyDown(int tecla, int mayusculas = 0);
    void txtEdit_KeyPress(int& caracter);
    // False when the waiter's rights keep the current cell from being typed in.
    bool edita_celda_rejilla(int& caracter);
    void procesa_tecla_rejilla(int tecla, int mayusculas = 0);
    void btnSubirLinea_Click();
    void btnBajarLinea_Click();
    // Program-made moves of the current cell; each runs the cell-leave handling.
    void pon_celda(int fila, int columna);
    void pon_fila(int fila) { pon_celda(fila, gridArticulos.Col); }
    void pon_columna(int columna) { pon_celda(gridArticulos.Row, columna); }
    // The grid takes the keyboard focus (the edit box loses it first).
    void da_foco_rejilla();
    // Another control takes the focus (btnArtNuevo...).
    void da_foco_otro();

    // ---- Quantity, price and deletion ----
    void btnArtCantidad_Click();
    void btnArtPrecio_Click();
    void eliminar_articulo(int fila);
    // The waiter's delete of the selected line (button and keys).
    void btnArtEliminar_Click();

    // ---- Pickers ----
    void editar_notas_ticket();
    void cambiar_descripcion_linea();
    void elegir_detalle_linea();
    void elegir_nivel_precio();
    void muestra_nivel_precios();
    static QString texto_nivel_precio(int nivel);

    // ---- Reading cells ----
    // The value of a text as the screen reads it back; an empty text, or one
    // that is no number, is 0.
    static double valor_texto(const QString& texto);
    // The number after the ":" of a panel text ("Cliente: " alone: 0).
    static int32_t numero_de_panel(const QString& texto);
    QString texto_cantidad(double cantidad) const;
    QString texto_precio(double precio) const;
    // The figure a box or an edited cell shows, read as the program writes
    // it ("." groups the thousands, "," marks the decimals); a quantity or a
    // percentage, which no currency writes, also takes a lone point as its
    // decimal point ("1.5" pasted is one and a half). An empty box and a lone
    // "-" are 0. Nothing for a text that is no figure.
    static std::optional<Currency> lee_cifra_tecleada(const QString& texto, bool importe);
    // The figure of an edited cell (Cant., Precio, % Dto, IVA) or header box
    // (20 to 23) as its column or box writes it; nothing, with the reason in
    // `regla`, for a text that is no figure or that holds more decimals than
    // its column writes (a fraction of a currency without decimals).
    std::optional<QString> cifra_de_casilla(bool cabecera, int campo, const QString& tecleado, QString& regla) const;
    // The currency the ticket on screen is kept in: a stored ticket's own
    // (its Moneda as loaded), otherwise the main one. Its prices, amounts
    // and totals are in it.
    int moneda_ticket() const;
    // The kind its total and the amounts handed over show with: the
    // document-total decimals for a ticket of the main currency, its own
    // currency's for one of the other.
    int tipo_total_ticket() const;
    // A price of the master files (in the main currency) in the ticket's
    // currency: converted once and rounded to its decimals.
    Currency precio_en_moneda_ticket(Currency precio) const;

    // ---- Charging the ticket and the print buttons ----
    // A charge is under way: a second press of the charge button does nothing.
    bool Cobrando = false;
    // The print formats of the receipt printers 1 to 5, the bar order and the
    // bill, from the settings when the screen loads; the charge leaves in 1
    // the format of the last final ticket it printed, which the reprint uses.
    std::array<int32_t, 6> CodigoFormatoImpresora {};
    int32_t CodigoFormatoBarra = 0;
    int32_t CodigoFormatoComprobante = 0;
    // The change frame's figures.
    QString lblCambio;
    QString lblTotal;
    // A payment accepted whose save failed: kept on the screen, and the next
    // press of the charge button saves it without asking for it again.
    std::optional<ResultadoCobro> CobroPendiente;
    // The ticket number and total the kept payment was taken for; it counts
    // only while that ticket is still being charged on the screen.
    QString NumeroCobroPendiente;
    QString TotalCobroPendiente;
    // The receipt printers (not owned; nullptr: the print engine itself).
    ImpresionTicket* impresion = nullptr;
    // Called inside the charge's write, once the stored ticket was checked
    // and before anything is written.
    std::function<void()> durante_cobro;

    void lee_formatos_impresion();
    void btnTerminar_Click();
    // Every road that charges the ticket on the screen, before it opens the
    // payment or stores anything: what the kitchen was told of the ticket
    // and the file does not say it has (a send or a slip left unsettled, on
    // any terminal) is asked about in the words Cocina uses and settled as
    // answered. False when the charge is not to go on (Cancelar, the file
    // not answering). An answer promises what is left to send: the charge
    // sends it once stored (envia_comandas_tras_cobro), whatever the options.
    bool resuelve_cocina_antes_de_cobro();
    // The kitchen orders a stored charge of the ticket numbered numero
    // sends: those its question promised, or with the options' leave
    // (segunAjustes) those they ask for.
    void envia_comandas_tras_cobro(int32_t numero, bool segunAjustes);
    void muestra_cambio();
    void muestra_ultimo_ticket();
    void MuestraTicket_Click(int) { oculta_ultimo_ticket(); }
    // Kitchen order: parks the ticket and sends what the kitchen printers
    // still lack.
    void btnImpresora2_Click();
    // Bill of a parked ticket, receipt of a closed one.
    void btnComprobante_Click();
    // Reprint of a closed ticket (or a parked one, when the settings allow).
    void btnImprimir_Click();
    // The reprint shortcut: a closed ticket again on the first printer's
    // format, and on the second printer when it is on, the final tickets
    // are not kept off it and the ticket has lines for it.
    void reimprimir_ticket();
    void btnFacturarTicket_Click();

    // ---- The drawer button ----
    // The panel of reasons for opening the drawer (no cash machine) and the
    // cash machine's panel.
    bool frmCajonVisible = false;
    bool frmCashkeeperVisible = false;
    void btnCajon_Click();
    // A reason button ("Cambio", "Gastos"...): logged with the till, then
    // the drawer opens.
    void cmdMoCajon_Click(const QString& motivo);
    void cmdCJCerrar_Click() { frmCajonVisible = false; }
    void cmdCKCerrar_Click() { frmCashkeeperVisible = false; }
    void CmdCKCambio_Click();
    void CmdCKIngresos_Click();
    // "Gastos": money paid out through the first cash machine switched on
    // (CashKeeper, Cashlogy, CashDro), or the income and expenses file
    // without one; only for a user with the right to the expenses.
    enum class DestinoGastos { CashKeeper, Cashlogy, Ninguno, CashDro, Fichero };
    static DestinoGastos destino_gastos();
    void btnTeclado_Click();
    // The wait for the CashDro machine's reply to a pay-in or payout.
    std::shared_ptr<dispositivos::EsperaRespuestaCashDro> tmrDrop;
    dispositivos::EsperaRespuestaCashDro& espera_cashdro();

    // ---- Stored tickets: load, save, lock, new, delete, navigation ----
    // The document kind and the till the screen was opened for.
    QString NombreDocumento = QStringLiteral("Tickets de Venta");
    QString DocumentoPropio = QStringLiteral("Tickets de Venta");
    int32_t CajaActual = 0;
    // The room the opener gives the screen, in twips (kept in the global
    // state, where the layout and the dining-room map read it).
    void setIntAncho(int32_t twips);
    void setIntAlto(int32_t twips);
    // This terminal's number as the lock writes it ("0": none, or one that
    // another running program holds: then no ticket is taken).
    QString TerminalActual = QStringLiteral("0");
    // What the screen tells when it opens about a terminal without a number
    // of its own (empty when it has one).
    QString AvisoTerminal;
    // The number this screen is set up with while another running program
    // holds it: asked for again before each hold, and taken back once free.
    QString TerminalEnEspera;
    // The last article to go on a line could not be read (the server gone).
    bool ArticuloSinLeer = false;
    int16_t PorcentajePropinaDefecto = 0;
    bool PrecioElegido = false;
    bool SaldoAplicado = false;
    int32_t ClienteDelTicket = 0;
    QString MarcaTicket;
    // 0 "Cabecera " + kind, 1 "Ticket de Venta", 2 "del ", 9 "Numero".
    std::array<QString, 10> TextosDocumento;
    NavegacionTickets TicketsNavegacion;
    // The entries of the waiter and table combos ("code - name").
    QStringList comCamareroItems;
    QStringList comMesaItems;
    QString etiCliente;
    QString etiCampo0 = QStringLiteral("Número");
    // The text view of the last loaded ticket: descriptions, quantities,
    // prices, amounts.
    std::array<QString, 4> MuestraTicket;
    // The split-payment rows 1 to 3: method names and amounts.
    std::array<QString, 4> texFP;
    std::array<QString, 4> etiFP;
    BotonSaldo btnCalculadora;
    // The bottom margin of the balance button's figures, in twips.
    int16_t MargenTextoInferior = 50;
    bool EdicionHabilitada = true;
    bool btnNuevoHabilitado = true;
    bool btnAyudaHabilitado = true;
    bool btnSalirHabilitado = true;
    // A load that failed half way: the screen holds part of a ticket, which
    // the save refuses until a ticket is shown again.
    bool CargaIncompleta = false;
    BuscadorTicket* buscador = nullptr;
    // Unloads the screen (the window closes itself).
    std::function<void()> Descargar;
    // Called inside the write of a save, before anything is written, with the
    // stored ticket's number (0 for a new ticket); what it writes is part of
    // the save. A throw undoes the whole save.
    std::function<void(db::Database&, int32_t)> dentro_de_grabacion;
    // The number of the ticket the last save stored.
    int32_t UltimoTicketGuardado = 0;
    // The sales invoice the last save made of a sale at the invoice limit
    // (0: none); the sale's ticket is stored with it, linked to it.
    int32_t FacturaGuardada = 0;
    // The ticket shown was made an invoice: said, and true (its print and
    // reprint print nothing).
    bool venta_facturada_sin_ticket();
    // A cancelled-order slip for the kitchen: article, waiter, table and the
    // line's text. A line lowered, not deleted, keeps its row on screen
    // (fila, 0 once the line is gone) and the units its sent mark lost:
    // the file goes on holding them as sent until the slip goes out, and
    // a slip that does not go out gives them back to the screen's mark.
    // The save that stores the ticket names its number and lines' table.
    struct AnulacionCocina {
        QString articulo, camarero, mesa, linea;
        int fila = 0;
        double unidades = 0;
        int32_t numero = 0;
        QString tabla {};
        // The key of its record on file, which its line carries: written
        // with the save, before the slip prints.
        QString clave {};
        // The units the slip cancels, for the record of a line deleted.
        double cantidad = 0;
        // The mark its record takes a lowered line to (what the kitchen
        // keeps once told), as the save wrote it.
        double hasta = 0;
    };
    // The slips of the lines taken off the ticket on screen (deleted or
    // lowered) that the kitchen had. They go out only once the ticket is
    // stored without them: a screen dropped (Cancelar, another ticket, a
    // save that failed and was left) keeps the dish on the bill and in the
    // kitchen alike.
    std::vector<AnulacionCocina> AnulacionesPorImprimir;
    // The slips of a save of unknown end whose screen went on to another
    // ticket: printed when the server tells that save was stored.
    std::vector<std::pair<db::UnknownCommit, std::vector<AnulacionCocina>>> AnulacionesInciertas;
    std::unique_ptr<QObject> ReceptorAnulaciones;
    void guarda_anulaciones_inciertas();
    void anula_en_cocina(
        const QString& articulo, const QString& linea, int fila = 0, double unidades = 0, double cantidad = 0);
    // The slips still to print follow the rows of the screen: a row removed
    // (paso -1) or inserted (paso 1) at fila.
    void sigue_filas_anuladas(int fila, int paso);
    // The units a row's slips still to print took off its sent mark.
    double unidades_por_anular(int fila) const;
    // The key a row carries for the records of what the kitchen was told of
    // it, given to the row's cell when it had none; the save notes a row's
    // slips still to print under it and a mark of their own.
    QString clave_anulacion(int fila);
    // The keys of the rows deleted from the ticket on screen since it was
    // shown: the save keeps the record of a send under way of each as one
    // of the ticket's deleted lines.
    QStringList ClavesQuitadas;
    // The slips whose end this terminal saw (printed, or surely not, or
    // answered) and whose settling the file did not take: this terminal
    // (this run of the program, not only this screen) keeps them, stores
    // them before the next Cocina, charge, split, lowering or deletion of a
    // line and on leaving, and never asks about them. The units each left
    // the kitchen with are kept too.
    void recuerda_anulaciones_vistas(const std::vector<std::pair<QString, double>>& asientos,
        const std::vector<AnulacionCocina>& lista);
    void recuerda_anulaciones_vistas(int32_t numero, const std::vector<EnvioSinMarcas>& dichas, qsizetype cuantas);
    // Every one of them the file takes now is stored (each ticket's in one
    // write), the screen's marks as the file then holds them; false when
    // some of ticket numero's is left (said when decir): those of another
    // ticket hold back none but theirs.
    bool guarda_anulaciones_vistas(bool decir, int32_t numero = 0);
    // Before a road that asks what the kitchen has of stored ticket numero
    // (a charge, a split): what this terminal saw print of it, a send's
    // marks kept by the screen and its slips, is stored first; false (said)
    // when the file does not take it.
    bool guarda_lo_visto_en_cocina(int32_t numero);
    // Their keys, and the lowest mark those of the line carrying `clave`
    // left it with (nothing: none).
    QStringList claves_anulaciones_vistas() const;
    std::optional<double> nivel_anulaciones_vistas(const QString& clave, const QString& articulo) const;
    // The slips of the ticket's lines recorded and never settled (a terminal
    // stopped, or lost the server, between the print and the lowered
    // marks): asked about once, and settled as answered. False when nothing
    // is to be sent now (the question cancelled, or the file not answering).
    bool resuelve_anulaciones_sin_marcas(int32_t numero);
    // The recorded slips of ticket `numero`, printed (imprimir) naming the
    // ticket's own waiter and table as stored, or not, and settled; false
    // when one did not go out or the settling could not be stored (said).
    bool imprime_anulaciones_anotadas(int32_t numero, const std::vector<EnvioSinMarcas>& anuladas, bool imprimir);
    // The one rule of what the kitchen is told when a line goes down to
    // cantidadNueva (0 when it is deleted): what the kitchen had of it
    // beyond that, never more than it was sent and nothing for a line it
    // never had; what it still holds stays marked sent. The slip names the
    // units as the grid writes a quantity (comoLinea) or as a number.
    // Every route that lowers or removes a line calls it. Without slips
    // ("Imprimir Anulaciones." off) the kitchen is told nothing and still
    // has what it had: the mark stays.
    void anula_lo_enviado(int fila, double cantidadNueva, bool comoLinea);
    // The most row fila's line can still have in the kitchen below its
    // stored mark, by the slips of it this terminal saw end (stored first,
    // when the file takes them) and, for a line being deleted (borrada),
    // those still to settle on file that another terminal began; nothing
    // when none takes it lower, or with slips off.
    std::optional<double> nivel_cocina(int fila, bool borrada);
    // Prints the slips of a stored ticket. A lowered line's stored mark goes
    // down by what its printed slip cancelled; the mark of one whose slip
    // did not go out goes back up on screen when the screen still shows the
    // ticket as stored (enPantalla).
    void imprime_anulaciones(std::vector<AnulacionCocina> anulaciones, bool enPantalla = false);
    // A save of the ticket on the screen whose end could not be learnt (the
    // server connection went inside its commit): the number it wrote, the
    // invoice it made instead of a ticket, and whether it was a charge's.
    // Before anything is saved again the server is asked how it ended; the
    // screen showing another ticket lets it go. It keeps the fingerprint of
    // the ticket as written and the screen as that save read it: stored,
    // what was changed on the screen since is saved on the stored ticket.
    struct GuardadoIncierto {
        db::UnknownCommit commit = 0; // the commit it asks about
        int32_t numero = 0;
        bool factura = false;
        bool cobro = false;
        QByteArray huella;
        QStringList pantalla;
        // The slips of what that save took off the ticket: printed once it
        // is known stored, back to print with the next save when it is not.
        std::vector<AnulacionCocina> anulaciones {};
    };
    std::optional<GuardadoIncierto> GuardadoPendiente;
    // Called after each line row a save writes, with its line number.
    std::function<void(int)> tras_linea_grabada;
    // Called after each line a merge brings into the ticket on screen, with
    // its new line number.
    std::function<void(int)> tras_linea_incluida;

    // Reads TerminalActual, the tip and the wording; opens the till's set.
    void Form_Load();
    void ajusta_textos_documento();
    void habilita_todo() { EdicionHabilitada = true; }
    void inhabilita_todo() { EdicionHabilitada = false; }

    void cargar_ticket();
    void limpia_pantalla_ticket();
    void vacia_rejilla_lineas();
    void limpia_importes_ticket();
    void limpia_cliente_ticket();
    // Never cancels: the answer is always false.
    void comprueba_salida_ticket(bool& cancelar);
    bool comprueba_salida_ticket()
    {
        bool c = false;
        comprueba_salida_ticket(c);
        return c;
    }

    // True when the ticket was stored (or had nothing to store); false when
    // the save refused it or failed, after telling why.
    bool guarda_ticket();
    // True when the screen holds a new ticket (started now, or new already);
    // false when the route was refused, after telling why, with the screen
    // as it was.
    bool nuevo_ticket(bool guardarAntes);
    // The ticket on screen dropped for a new one; when the new one is
    // refused the screen shows no ticket.
    void cancela_ticket();
    // ---- The ticket's table ----
    // Opens the newest parked ticket of the table typed on the keypad, or
    // starts a new ticket for it.
    void mesa();
    void btnMesa_Click() { mesa(); }
    // A table chosen in comMesa: the ticket changes, the price level and the
    // status texts follow the table. A table that cannot be read is refused
    // in words, and the ticket keeps its level and texts (false).
    bool comMesa_Click();
    // What a table gives the ticket on it: its price list (its level: 2 for
    // "Precios Mesa", 3 for "Precios Terraza", 1 for anything else), its room
    // and its name as shown.
    struct DatosMesa {
        QString precios;
        QVariant salon;
        QString nombre;
        int16_t nivel() const;
    };
    // Read from the file; a table that is not there gives the bar's level
    // and no room. A failed read is an error to the caller, never the bar's
    // prices in place of the table's.
    DatosMesa lee_mesa(int32_t codigo);

    // ---- The ticket's waiter ----
    // The enabled state the screen gives its buttons, by control name (a name
    // not listed is enabled); the window shows boton_habilitado.
    QHash<QString, bool> BotonesPantalla;
    // Controls the selected waiter's rights keep disabled, whatever the screen
    // switches on.
    QSet<QString> BloqueadosCamarero;
    // The waiter (as the list shows it) whose rights are in force; empty
    // while none were applied, when nothing is refused.
    QString CamareroDerechos;
    bool boton_habilitado(const QString& nombre) const;
    // Whether the rights in force let the command of that control run (by
    // its control's name: "btnArtEliminar", "btnAplazarTicket"...). Every
    // road to a command a right governs asks this first, whether the person
    // pressed its button, its key or typed in a cell: refused, it says so
    // and the command does nothing.
    bool permite_derecho(const QString& control);
    // Lowering row fila's quantity by quitadas units needs the right to
    // lower quantities; refused, it says so and logs the attempt.
    bool permite_quitar_unidades(int fila, double quitadas);
    // Switches every listed button on or off at once (the rights still hold).
    void habilita_botones(bool habilitar);
    BotonCamarero btnCamarero;
    // The card reader (not owned; nullptr: no reader).
    PuertoSerie* MSComm2 = nullptr;
    bool ModoTarjeta = false;
    QString BufferTarjeta;
    PanelTarjeta frmredif;
    // The one-shot 500 ms timer of the card panel's message.
    bool tmrMensaje = false;
    void comCamarero_Click();
    void LimitarCamareros();
    // The rights of that waiter (an entry of the waiter list) put in force.
    void limita_derechos(const QString& camarero);
    // The waiter shown: the status bar names the ticket's waiter, and the
    // one whose rights are in force when another's ticket is open; the
    // waiter button shows the ticket's waiter.
    void muestra_camarero();
    void muestra_camarero_estado();
    // The entry of the waiter list a new ticket takes: the waiter whose
    // rights are in force (the one identified on this till), or, before
    // any, the last one identified.
    QString camarero_ticket_nuevo() const;
    void identificar_camarero();
    void MSComm2_OnComm();
    void tmrMensaje_Timer();
    void CmdDesactivarTarjeta_Click();

    // ---- Header fields ----
    // The header box clicked last (20 to 23, or 0); 99: none yet.
    int16_t IndiceCampoSeleccionado = 99;
    // A header box changed (typed, or set by the program through pon_bdCampo).
    void bdCampo_Change(int indice);
    void pon_bdCampo(int indice, const QString& texto);
    // Leaving a header box: 0 shows the typed ticket; 20 to 23 normalise the
    // value and keep the percentage and its amount in step.
    void bdCampo_LostFocus(int indice);
    // A header box edited (a key, Delete, Backspace, a paste): a figure the
    // box now shows is taken at once, with every figure that follows from
    // it; a text that is no figure yet leaves the ticket as it stood, and
    // leaving the box says so.
    void bdCampo_Edit(int indice, const QString& texto);
    // What a key typed into header box 20 to 23 writes: the point is the
    // decimal comma, except in an amount of a currency without decimals,
    // whose thousands it groups as the program writes them.
    QChar caracter_cabecera(int indice, QChar tecleado) const;
    void bdCampo_GotFocus(int) {}
    void bdCampo_Click(int indice);
    // The keypad over the header box clicked last.
    void btnDestacado_Click();
    void chkCuenta_Click();
    // The diners typed on the keypad.
    void btnPersonas_Click();
    void btnNotas_Click() { editar_notas_ticket(); }
    // The information line renames the ticket's table for this service.
    void etiImportes_Click(int indice);

    // ---- Command buttons ----
    void btnNuevo_Click() { nuevo_ticket(true); }
    void btnCancelar_Click() { cancela_ticket(); }
    void btnEliminar_Click() { borrar_ticket(); }
    void btnEncontrar_Click() { buscar_ticket(); }
    void btnPrimero_Click() { mueve_primer_ticket(); }
    void btnAnterior_Click() { mueve_ticket_anterior(); }
    void btnSiguiente_Click() { mueve_ticket_siguiente(); }
    void btnUltimo_Click() { mueve_ultimo_ticket(); }
    void btnSalir_Click() { salir_ticket(); }
    // Parks a ticket with a total, then the reservations window.
    void btnReservas_Click();
    // The split window over the parked ticket on screen, which is shown again
    // with what the split left of it.
    void btnDividir_Click();

    // ---- Customer, loyalty balance, refund ----
    // The customer dialog; the customer accepted becomes the ticket's, with
    // its price level, discount table, discount and tip.
    void cambiar_cliente();
    // What the customer's own discount or tip (the field's value propia)
    // puts in header box caja (20 or 22): its figure, 0 where the customer
    // before had put its own (puesta) on this ticket, nothing to leave it.
    std::optional<QString> cifra_cliente_en_caja(int caja, const QVariant& propia, const QString& puesta) const;
    // While a payment is kept: true, and said, when choosing the customer
    // would change what it was taken for (its discount or tip, a balance
    // spent that is another customer's, or a sale at the invoice limit left
    // on the tickets' customer).
    bool cliente_cambia_pago_retenido(int32_t codigo);
    // The invoice limit a sale of the total shown reaches with the customer
    // (only the tickets' and the card's customer count); 0 when none.
    int32_t limite_factura_sin_cliente(int32_t cliente) const;
    void btnCliente_Click() { cambiar_cliente(); }
    // Spends the customer's loyalty balance as a discount line (once per ticket).
    void AplicarSaldo();
    // Reverses the sign of every line's quantity (under the waiter's Abono right).
    void abono_linea();
    void btnAbono_Click() { abono_linea(); }

    // ---- Parking, the parked list, moving and merging ----
    // Parks the ticket on screen and moves on to a new one; irSala lets the
    // follow-ups open the room map. False when the park was agreed to but
    // refused or failed: the ticket stays on screen and nothing follows.
    bool aplazar_ticket(bool irSala);
    // The park that other commands (the room map, the parked list, the
    // reservations, the kitchen order, leaving) make on their way: a charged
    // ticket is left as it is, without a question. False as aplazar_ticket:
    // the command that parks on its way then stops.
    bool aplaza_de_paso();
    // The parked tickets of the till; the one chosen is taken and shown.
    void ver_aplazados();
    // The waiter's own park (the command bar's button and F7, "Barra /
    // Aplazar"), under the waiter's right to park.
    void btnAplazarTicket_Click();
    void btnBarra_Click();
    void btnVerAplazados_Click();
    // Brings a parked ticket to the table on screen: it moves there when the
    // table has no parked ticket, otherwise its lines join the ticket on screen.
    void cambiar_mesa();
    // Lines of the screen put after the lines of the ticket just shown.
    void anade_lineas_traidas(const std::vector<QStringList>& filas);
    // The lines rung on a ticket never stored (none for a stored ticket):
    // what a table's parked ticket taking the screen carries with it.
    std::vector<QStringList> lineas_ticket_nuevo() const;
    // Before a stored ticket that is not a table's parked one takes the
    // screen (the moves, the search, the number typed): a new ticket with
    // lines is stored parked, a parked ticket's changes through its save.
    // False when the save refused or failed (and said why): the command
    // stops and the screen keeps its ticket.
    bool guarda_antes_de_otro();
    // The first half of it: only a new ticket with lines, stored parked.
    bool guarda_ticket_nuevo_con_lineas();
    // The lines of the stored ticket as its load showed them: what the
    // screen changed since is what a move of tickets must not drop.
    QStringList ImagenCargada;
    // Before a command that reads the stored parked ticket shown (the split,
    // the reprint of a parked ticket, another table opened): what the screen
    // changed on it since it was shown is stored through its own save. True
    // when nothing was to store or it is stored and still shown parked;
    // false when the save refused or failed (and said why).
    bool guarda_cambios_pantalla();
    // A payment whose save failed, or is not known, stays on the screen with
    // the ticket it was taken for: true, and said, when it is there, so that
    // no command puts another ticket on the screen over it.
    bool pago_retenido_en_pantalla();
    // What this terminal knows of the save of the payment kept on the screen:
    // not stored (failed, or the server said so), stored (the server said
    // so; Cobrar finishes it), or not known yet.
    enum class SaberCobro { NoGuardado, Guardado, SinSaber };
    SaberCobro saber_cobro_retenido() const;
    // The refusal of what waits for the kept payment ("el ticket no se puede
    // dejar"), in the words of what is known of its save now.
    QString texto_pago_retenido(const QString& espera) const;
    // A payment kept on the screen was taken for the total it shows: a
    // change to the lines, the discount or the tip would leave it short or
    // over (and a cash machine holding the money would be asked for it all
    // again). True, and said, while a payment is kept; otherwise as
    // refusa_cambio_por_guardado_incierto.
    bool refusa_cambio_de_importe();
    // The screen holds what the file does not: a new ticket with lines, or
    // a parked ticket changed since it was shown.
    bool cambios_sin_guardar() const;
    void btnAnadir_Click() { cambiar_mesa(); }
    // The waiter button: the waiter identification.
    void btnCamarero_Click() { identificar_camarero(); }
    // The room map: parks a ticket with a total, then opens the table touched.
    void btnComedor_Click();
    void btnMuestraSala_Click() { abrir_comedor(); }
    // The table touched takes the screen as a table typed does (mesa).
    void abrir_comedor();
    // The status texts of the table of comMesa (read: a failed read is an
    // error to the caller; what was read comes back), or of the one given.
    DatosMesa muestra_mesa_ticket();
    void muestra_mesa_ticket(int32_t codigo, const QVariant& salon, const QString& nombre);
    // A new ticket whose table could not be read: it has neither the table's
    // prices nor its texts, so it takes no line and is not stored until the
    // table is read (the next change or save reads it again).
    bool MesaNuevaSinLeer = false;
    // The level a new ticket was given before its table was read, and the
    // number it was given then.
    int16_t NivelTicketNuevo = 1;
    QString NumeroTicketNuevo;
    // The table of a new ticket read: its texts, its prices over the till's
    // default level, its persons. A failed read is an error to the caller.
    void lee_mesa_ticket_nuevo();
    // True when the ticket is not new or its table is read (now, if it was
    // left unread); otherwise says why the command is refused.
    bool mesa_ticket_nuevo_leida(bool otraVez = true);

    // The terminal lock.
    QString devolverFlags(QString& numero, bool& reservar);
    QString devolverFlags(const QString& numero, bool reservar)
    {
        QString n = numero;
        bool r = reservar;
        return devolverFlags(n, r);
    }
    void mensajeFlags(const QString& Estado);
    // Before a hold: whether this program still holds its terminal number
    // (taken again if the server forgot it); otherwise the screen goes on
    // without one, and asks for it again at the next hold.
    void sigue_terminal_propio();
    int16_t comprobarFlags(const QString&) { return 0; }
    // Takes the ticket for this terminal and shows it; otherwise tells who
    // holds it, or that it is of another till. True when it is shown.
    bool abre_ticket_reservado(int32_t numero);
    // Frees every ticket this terminal holds.
    void libera_bloqueos_terminal();
    // The screen shows stored ticket mostrado now (0: a new ticket, or
    // none): every other ticket it took is let go, each only while its mark
    // is still this terminal's, whether or not anything was stored. A
    // release that fails, or whose end is not known, is told as any failure
    // (a lost server once) and is made again when the server answers, at
    // the next ticket shown, or at Salir.
    void suelta_tickets_dejados(int32_t mostrado);
    // The stored ticket shown, as suelta_tickets_dejados last learnt it.
    int32_t TicketMostrado = 0;
    // The stored tickets whose mark this screen took and has not let go,
    // and those of them whose release is still to be made.
    QSet<int32_t> TicketsRetenidos;
    QSet<int32_t> SueltasPendientes;
    std::unique_ptr<QObject> ReceptorSueltas;
    void suelta_tickets(const QSet<int32_t>& numeros);
    // A ticket shown by navigation is not held: before its first change the
    // screen takes it for this terminal, once no other terminal holds it and
    // it is still the ticket shown. Otherwise the user
    // is told why, the stored ticket is shown again and the answer is false
    // (the change must not be made). otraVez checks a ticket already taken
    // once more (the charge, before the payment window takes any money);
    // then a file that cannot be read is thrown to it, not told here. A
    // charged ticket is never taken: the refusal says so, in its invoice's
    // words when its sale is an invoice's, and the screen shows it again as
    // stored.
    bool toma_ticket_para_cambio(bool otraVez = false);
    // Said on a charged ticket whose sale is an invoice's; true when said.
    bool dice_cobrado_de_factura();
    // The screen shows no ticket (emptied, its new one refused): it takes
    // no change until a ticket is started or loaded.
    bool SinTicket = false;
    // A charge, or a park that made an invoice, whose save could not learn
    // whether it was stored: the ticket takes no change until the server
    // tells (what it takes would be neither charged nor invoiced). Says so
    // and answers true while that is so.
    bool refusa_cambio_por_guardado_incierto();
    // The screen's own save of stored ticket numero whose end is unknown is
    // settled by its own commit before the ticket is compared with the file:
    // stored, the file holds what that save wrote, and the comparison is
    // with that. False (said) while the server cannot tell.
    bool asienta_guardado_propio(int32_t numero);
    // The fingerprint of the shown ticket as the screen loaded or last
    // stored it (huella_ticket_guardado), and its number.
    QByteArray HuellaTicket;
    int32_t NumeroHuella = 0;
    // The stored ticket taken for changes since it was shown (0: none).
    int32_t TicketTomado = 0;
    // The parked ticket split on this screen whose result the screen has not
    // shown yet (0: none): the split, not another terminal, changed it.
    int32_t DivisionSinMostrar = 0;
    // The ticket whose charge answered a question about the kitchen: what
    // is left to send goes once it is charged (0: none).
    int32_t ComandasTrasCobro = 0;
    // The recorded sends of ticket NumeroReimpresion answered "Sí" (print
    // them again), by key. Their records stay on file, asked about on every
    // other terminal, until the send that prints them again is over (its
    // own records take over those of the lines it carries); this screen's
    // sends of the ticket take them as answered meanwhile, the one its
    // charge promised included.
    int32_t NumeroReimpresion = 0;
    QStringList ClavesReimpresion;
    bool reimpresion_respondida(int32_t numero, const std::vector<EnvioSinMarcas>& envios) const;
    // Once a send of ticket numero is over: its records go, but those
    // answered "Sí" whose lines it left owed, still to print.
    void cierra_envios_ticket(int32_t numero);
    // The row of the screen that carries the key of a send's record for
    // its article (0: none).
    int fila_de_envio(const QString& clave, const QString& articulo) const;
    // What the ticket holds now of the line a recorded send names: the row
    // on screen when the screen shows the ticket (what a charge stores),
    // else the stored line; 0 for a line gone.
    double cantidad_en_ticket(int32_t numero, const EnvioSinMarcas& e);
    // The answers to the question about those sends, in the words of what
    // each prints and cancels.
    QString texto_respuestas_envios(int32_t numero, const std::vector<EnvioSinMarcas>& envios);
    // After a "No" stored the sends' marks: the rows of the ticket on
    // screen show them, and what a row holds below them (lowered or
    // deleted on screen since, not stored yet) is cancelled as any lowering
    // of sent units, its slip noted and printed with the save.
    void sigue_envios_en_pantalla(int32_t numero, const std::vector<EnvioSinMarcas>& envios);
    // What the last command learnt from the file before it ran: the refusal
    // of the closed shift this screen serves (empty: open), and the mark of
    // the terminal that holds the ticket numbered TicketEnOtroTerminal (0:
    // none). The commands' table reads them as the ticket's state.
    QString TurnoCerradoLeido;
    int32_t TicketEnOtroTerminal = 0;
    QString MarcaOtroTerminal;
    // What the last hold read of the stored ticket under its write lock, for
    // the check of the write that follows it (comprueba_ticket_guardado).
    std::optional<LecturaTicketGuardado> LecturaTomada;

    void borrar_ticket();

    void RestablecerSqlGeneral(int32_t& Ticket);
    void mueve_primer_ticket();
    void mueve_ticket_anterior();
    void mueve_ticket_siguiente();
    void mueve_ultimo_ticket();
    void buscar_ticket();
    void salir_ticket();
    // What leaving the screen now would lose, as the question before leaving
    // tells it; empty when the file holds what the screen shows.
    QString perdida_al_salir() const;
    // Whether what the kitchen printers took of the ticket is still only on
    // this screen: its hold is kept until the file has it.
    bool retenido_por_marcas(int32_t numero) const;

private:
    // The commands' table shows a refusal of the hold as the hold does.
    friend bool comando_rechazado(TicketPantalla& t, ComandoTicket comando);
    struct Articulo;
    bool lee_articulo(const QString& referencia, Articulo& a) const;
    void lee_cliente();
    bool oferta_valida(int32_t codigo, double& importe, double& cantidad1, double& cantidad2, double& descuento) const;
    double precio_nivel(const Articulo& a) const;
    void muestra_visor(const Articulo& a, double precio);
    void pon_descuento_linea(const Articulo& a);
    // What a new line of the article would get on row fila: its tax rates
    // as written in their cells, its price (in the ticket's currency) and
    // its discount. Nothing is written.
    struct LineaPrevista {
        QString iva;
        QString recargo; // written only for a customer with surcharge
        bool conRecargo = false;
        Currency precio;
        double descuento = 0;
    };
    LineaPrevista linea_prevista(const Articulo& a, double cantidad, bool combinar, int fila,
        const std::optional<Currency>& precioBascula) const;
    double descuento_tabla_linea(const Articulo& a) const;
    void aviso_stock(const Articulo& a, double cantidad);
    void toma_variables_articulo(const Articulo* a);
    bool hay_linea_y_entrada();
    void reanuda_balanza();
    void selecciona_ultima_linea();
    void escribe_celda_edicion(int fila, int columna);
    // A figure for row fila's cell under the waiter's rights: a new price
    // needs the right to change prices (unless the line's article asks for
    // its price), a lower quantity the right to lower quantities. Refused,
    // it says so.
    bool permite_cifra_camarero(int fila, int columna, const QString& texto);
    // A quantity typed into a line's cell or F9's box: refused as the
    // waiter's rights and the cell's rule say, or written, the kitchen told
    // of what it had beyond it. False when refused.
    bool pon_cantidad_tecleada(int fila, const QString& texto, const QString& tecleado);
    bool permite_precio_en_celda(int fila);
    // The edited text of a text column in the form it keeps.
    void escribe_texto_edicion(int columna, QString& texto) const;
    // Writes a figure into a line's cell, or leaves the cell as it was and
    // says why when the ticket cannot hold it. False when refused.
    bool pon_cifra_linea(int fila, int columna, const QString& texto, const QString& tecleado);
    // An entry of articles that the ticket cannot hold: the lines go back to
    // what they were, and the figure that did not fit is told.
    void rechaza_articulo_desbordado(const RejillaTexto& antes, const QString& codigo);
    void avanza_columna();
    QDate hoy() const;
    bool ajuste_tpv_si(const QString& clave) const;
    void mensaje(const QString& texto, int icono, const QString& titulo = {});

    // Stored tickets.
    struct EventoTicket;
    void muestra_ticket_vacio();
    // The modified mark with the charge and cancel buttons that follow it.
    void pon_ticket_modificado(bool modificado);
    void carga_cabecera(const QVariantMap& cabecera, EventoTicket& evento);
    void carga_lineas(int32_t numero, bool aplazado, EventoTicket& evento, CalculoHuellaTicket* huella = nullptr);
    void anade_lineas_evento(const EventoTicket& evento);
    // Fills the customer block; gives the customer's tariff (0 without one).
    int muestra_cliente_ticket(int32_t cliente);
    void dibuja_saldo_cliente(int32_t cliente);
    // A parked ticket loaded with a loyalty line has its balance applied.
    void saldo_de_lineas_cargadas();
    void selecciona_combo(QString& combo, QStringList& items, const QVariant& codigo);
    // The entry of the waiter or table list that shows a stored code, as a
    // load shows it: the list's own, or the code marked as missing (then
    // true in nueva).
    static QString entrada_guardada(const QStringList& items, const QVariant& codigo, bool* nueva = nullptr);
    // The price level of the table as read (its level when it has a price
    // list set, otherwise nivel), shown on the price button.
    int nivel_precio_mesa(int nivel, const DatosMesa& mesa);
    int32_t grabar_ticket(bool factura);
    // How the pending uncertain save ended, once the server can tell:
    // Ninguno, no save was left unknown; Pendiente, still unknown (said so);
    // Guardado, it was stored and the stored ticket is shown (nothing is
    // saved again); NoGuardado, it was not, and the screen may save it.
    // GuardadoConCambios: stored, and the screen changed since; it now
    // stands for the stored ticket with those changes still to save.
    enum class DesenlaceGuardado { Ninguno, Pendiente, Guardado, GuardadoConCambios, NoGuardado };
    DesenlaceGuardado resuelve_guardado_incierto();
    // What a save reads from the screen besides the number and the parked
    // state, to tell whether it changed since.
    QStringList imagen_guardado() const;
    // The charge is saving: a save left unknown is told by the charge.
    bool GuardandoCobro = false;
    // What the charge being saved moved on the customer's loyalty balance;
    // the save keeps it on the ticket.
    std::optional<Currency> FidelizacionCobro;
    bool ticket_sobre_limite() const;
    // The save being made finishes a sale over the invoice limit (a park
    // never does).
    bool venta_sobre_limite() const;
    QString texto_limite_factura() const;
    void tras_guardar();
    void muestra_ultimo_guardado(int32_t numero);
    // The ticket a save stored shown again; a reload that fails leaves the
    // screen on what was stored (parked or not, as stored).
    void muestra_guardado(int32_t numero, bool aplazado);
    // Said when a new ticket was stored under another number than the one
    // the screen showed for it.
    void avisa_numero_guardado(const QString& mostrado, int32_t numero);
    void abre_general();
    void mueve_ticket(int movimiento);
    int32_t numero_en_pantalla() const;
    // The money kind of the header amounts: the ticket's currency.
    int tipo_importe_cabecera() const;
    // Selects the waiter of that code in comCamarero (running its click);
    // nothing when the list lacks it.
    void selecciona_camarero(const QString& codigo);
    // The newest parked ticket of a table.
    std::optional<int32_t> aplazado_de_mesa(int32_t codigo);
    // Opens the table's parked ticket for this terminal, or a new ticket for
    // the table, and selects the table in the list. The lines rung on a new
    // ticket on screen go onto the parked ticket opened; a new ticket keeps
    // them when the table has none or another terminal holds it.
    // SinMesa: its parked ticket opened, the list lacks the table; NuevaSinMesa:
    // a new ticket for a table the list lacks; Rehusada: a new ticket was
    // needed and refused, the screen as it was.
    enum class AperturaMesa { Elegida, SinMesa, NuevaSinMesa, EnUso, Rehusada };
    AperturaMesa abre_ticket_mesa(std::optional<int32_t> codigo);
    // Makes the comMesa entry of the table its text (running its click,
    // with the table as the route read it when given); false when the list
    // has no such table, or the table could not be read (the list keeps its
    // entry then).
    bool selecciona_mesa(int32_t codigo, const std::optional<DatosMesa>& leida = std::nullopt);
    void aplica_mesa(const DatosMesa& mesa);
    // Shows a stored ticket of any till, already taken by this terminal.
    void carga_ticket_numero(int32_t numero);
    // Tells why a write refused the ticket on the screen and follows up: a
    // charged ticket gives way to a new one, a ticket changed elsewhere is
    // shown again as stored.
    void rechazo_ticket_pantalla(const EstadoTicketGuardado& estado);
    // The fingerprint a write of the shown ticket checks (empty: none).
    QByteArray huella_mostrada(int32_t numero) const { return numero == NumeroHuella ? HuellaTicket : QByteArray(); }

    // Charging and printing.
    bool cobro_guardado(Currency total);
    void imprime_tickets_finales(const ResultadoCobro& r, int32_t numero);
    void registra_impresion(int32_t numero, const QString& descripcion);
    void envia_comandas(int32_t numero, bool copiasCompletas);
    // The kitchen's sent marks of the stored ticket, put on the lines of the
    // screen when it shows that ticket: a later save writes them back as the
    // file holds them.
    void muestra_marcas_cocina(int32_t numero);
    void envia_comandas_impresoras(int32_t numero, bool copiasCompletas);
    // What the kitchen printers took is sent, whatever became of the write of
    // its marks: the lines of each printout are shown sent; those whose write
    // did not surely reach the file stay a change of the screen's (a park
    // stores them) and are kept here, told, and written before the next
    // order of their ticket goes (guarda_marcas_sin_guardar, false when that
    // write fails too: nothing is sent over marks the file may lack).
    QList<impresion::ComandaImpresa> MarcasSinGuardar;
    void muestra_comandas_impresas(int32_t numero);
    bool guarda_marcas_sin_guardar(int32_t numero);
    // A send of the ticket recorded on file whose marks the file lacks (its
    // terminal stopped or lost the server after the printer took it): asked
    // before anything is sent. Sí prints those lines again, No takes them as
    // sent without printing them, Cancelar sends nothing (false).
    bool resuelve_envios_sin_marcas(int32_t numero);
    // The records of sends this terminal knows printed nothing (their write
    // met a lost server, or the print failed and its record could not go):
    // taken back now when the file answers, else when the server is back and
    // before the next send.
    QList<impresion::NotaEnvio> NotasPorRetirar;
    std::unique_ptr<QObject> ReceptorNotas;
    void retira_notas_sin_impresion();
    // Those whose write's commit was left unknown, by that commit: how it
    // came out is told with what became of the record.
    std::map<db::UnknownCommit, impresion::NotaEnvio> NotasInciertas;
    std::optional<QString> texto_desenlace_nota(db::UnknownCommit commit, bool guardado);
    // A kitchen order goes out with its ticket held by this terminal, from
    // before it is printed until its marks are on file: no other terminal
    // opens or sends it meanwhile, also after this screen left it. False
    // (told) when another terminal holds it. RetenidosPorCocina: the tickets
    // the sending itself took, let go again once their marks are stored, as
    // suelta_tickets lets go of any ticket the screen left (when the server
    // answers again, after a loss).
    bool retiene_para_cocina(int32_t numero);
    void suelta_retenido_por_cocina(int32_t numero);
    QSet<int32_t> RetenidosPorCocina;
    // Every kept mark the file takes now is stored (when the server answers
    // again, before leaving); true when none is left.
    bool guarda_marcas_pendientes();
    // The sent marks the screen shows are now the file's: no change to store.
    void marcas_en_el_fichero();
    std::unique_ptr<QObject> ReceptorMarcas;
    // The printouts whose marks' commit was left unknown, by that commit:
    // how it came out is told as the file then holds their marks.
    std::map<db::UnknownCommit, impresion::ComandaImpresa> MarcasInciertas;
    std::optional<QString> texto_desenlace_marcas(db::UnknownCommit commit, bool guardado);
    void pon_marcas_en_pantalla(const QList<impresion::LineaComandaImpresa>& lineas);
    // The lines changed since antes only by marks the file holds: no change
    // of the screen's to store.
    void marcas_sin_cambio(const QStringList& antes);
    bool imprime(int32_t formato, int32_t numero, bool propia, bool barra, int impresora, bool marcar, bool todo);
    // A job on the second ticket printer: it is made the system printer for
    // the job, and the one before it comes back afterwards, whatever
    // happened. A job that did not print is said once (what it threw, or
    // the printer's refusal). True when the job printed.
    bool imprime_en_impresora2(const std::function<bool()>& trabajo);
    bool pendiente_cocina(int32_t numero, int codigo, bool combinados);
    // True when the print failed because the file could not record first
    // what it was to carry: nothing went out, and nothing more of the order
    // is to go. A printer whose failure was `dicho` already is not said
    // again; its cause is dropped.
    bool aviso_impresion(int impresora, bool dicho = false);
    void pasos_finales_cobro(bool identificar);
    // What follows a stored charge: the final tickets, the kitchen orders,
    // the next ticket and the change.
    void tras_cobro_guardado(const ResultadoCobro& r);

    ConfiguracionRejilla m_configuracion;
    bool m_enCambioCelda = false;
};

} // namespace vq::pos
