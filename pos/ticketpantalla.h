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

#include "pos/ticketrejilla.h"
#include "pos/ticketservicios.h"

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

namespace vq::pos {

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
    QString NombreMonedaPrincipal = QStringLiteral("Euros");
    QString NombreMonedaSecundaria = QStringLiteral("Dólares");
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
    void marca_ticket_modificado();
    void muestra_estado_aplazado();

    // ---- Totals ----
    void calcula_totales();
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
    void edita_celda_rejilla(int& caracter);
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
    void btnArtEliminar_Click() { eliminar_articulo(0); }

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
    QString texto_cantidad(double cantidad) const;
    QString texto_precio(double precio) const;

private:
    struct Articulo;
    bool lee_articulo(const QString& referencia, Articulo& a) const;
    void lee_cliente();
    bool oferta_valida(int32_t codigo, double& importe, double& cantidad1, double& cantidad2, double& descuento) const;
    double precio_nivel(const Articulo& a) const;
    void muestra_visor(const Articulo& a, double precio);
    void pon_descuento_linea(const Articulo& a);
    void aviso_stock(const Articulo& a, double cantidad);
    void toma_variables_articulo(const Articulo* a);
    bool hay_linea_y_entrada();
    void reanuda_balanza();
    void selecciona_ultima_linea();
    bool derecho_camarero(const QString& columna) const;
    void escribe_celda_edicion(int fila, int columna);
    void avanza_columna();
    QDate hoy() const;
    bool ajuste_tpv_si(const QString& clave) const;
    void mensaje(const QString& texto, int icono, const QString& titulo = {});

    ConfiguracionRejilla m_configuracion;
    bool m_enCambioCelda = false;
};

} // namespace vq::pos
