#pragma once
// The ticket screen's layout without its window: the screen key and the scale
// factors it selects, the rectangles of the main areas for the room the
// opener gave, the cells of the command bar, and which commands the bar
// knows. All measures in twips; the window turns them into pixels.

#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <cstdint>
#include <vector>

namespace vq::pos {

// The designed client area of the ticket screen and the frame the platform
// adds around it (borders and caption) to make its outer size.
inline constexpr int kAnchoDisenoTicket = 15150;
inline constexpr int kAltoDisenoTicket = 10140;
inline constexpr int kAnchoMarcoVentana = 120;
inline constexpr int kAltoMarcoVentana = 450;
inline constexpr int kAltoBarraEstado = 300;
// The platform's twips per pixel of the terminal's screen.
inline constexpr int kTwipsPorPixelTicket = 15;

// "1024x768": the room in twips turned into whole pixels (halves to even).
QString clave_pantalla(int32_t anchoTwips, int32_t altoTwips);

struct EscalaPantalla {
    float FactorAncho = 1.0f;
    float FactorAlto = 1.0f;
    int16_t AltoBotonArticulo = 1250;
    int16_t AltoFilaArticulo = 1310;
    int16_t MargenInferiorTexto = 150;
    int16_t ElevacionTexto = 50;
};

// The factors for a screen key; anchoForm and altoForm are the window's
// outer size before it is resized (its designed size).
EscalaPantalla escala_pantalla(const QString& clave, int32_t anchoTwips, int32_t altoTwips,
    int32_t anchoForm = kAnchoDisenoTicket + kAnchoMarcoVentana,
    int32_t altoForm = kAltoDisenoTicket + kAltoMarcoVentana);

// The main areas, placed for the client height the window gets.
struct DisposicionTicket {
    EscalaPantalla escala;
    QRect gridArticulos { 90, 40, 7635, 3810 };
    QRect tabLineas { 7740, 0, 1005, 4350 };
    QRect tabNumeros { 8775, 750, 4185, 3675 };
    QRect etiNumero { 8865, 90, 4095, 570 };
    QRect tabComandos { 13005, 0, 2025, 9780 };
    QRect etiTotal { 4605, 3840, 3105, 540 }; // etiImportes(8)
    QRect etiPersonas { 0, 3840, 4485, 540 }; // etiImportes(20)
    QRect tabFamilias { 0, 4425, 4710, 4080 };
    QRect tabArticulos { 6300, 12300, 8235, 5385 };
    QRect tabOtros { 4725, 4500, 8235, 5310 };
    QRect PanelTicket { 0, 9840, 15150, kAltoBarraEstado };
    int paginasArticulos = 13;
    // The inset frame of an article page (the full-page frame is the tab).
    QRect marcoInterior() const { return { 50, 30, tabArticulos.width() - 100, tabArticulos.height() - 100 }; }
};

// Lays the screen out for the room in twips (AnchoPantallaTpv,
// AltoPantallaTpv); a room of 0 keeps the designed size.
DisposicionTicket ajustar_pantalla(int32_t anchoTwips, int32_t altoTwips);

// The room a touch window takes, in twips (its outer size): the size its
// opener gave, or, when none was given (0), the screen it opens on. It never
// exceeds the screen, so the status bar and the foot of the command bar stay
// in view (the main window's menu gives its own height plus 400 twips). An
// empty screen leaves the given size.
QSize sala_pantalla(int32_t anchoDado, int32_t altoDado, const QSize& pantallaTwips);

// How much larger than the 1024 x 768 screen the touch windows are drawn for
// a room in twips is (the smaller of the two ratios, never below 1): on a
// larger screen the same layout, bigger, so that what fits at 1024 x 768
// still fits and reads at a distance.
double factor_sala_tactil(const QSize& salaTwips);

// ---- The other-data tab, its header fields and the direct tab ----

// One control of the other-data tab or the direct tab: its name and its
// rectangle in twips relative to its tab.
struct ControlOtros {
    const char* nombre = "";
    QRect rect;
};

// One image button of the other-data tab: caption and face colour
// (red, green, blue) as the screen draws it.
struct BotonOtros {
    const char* nombre;
    const char* texto;
    int rojo, verde, azul;
};
// The sixteen image buttons in placing order: rows 1 and 2, then row 3.
const std::vector<BotonOtros>& botones_otros();

struct DisposicionOtros {
    // The sixteen image buttons, then the labels, fields and the on-account
    // box, then the customer box: all in tabOtros.
    std::vector<ControlOtros> controles;
    // The direct tab in the window and its three buttons inside it.
    QRect tabDirecto;
    QRect btnPrecios;
    QRect btnComedor;
    QRect btnBarra;
    // The rectangle of a control of `controles` (empty when it has none).
    QRect rect(const char* nombre) const;
};

// Places the other-data tab's buttons and fields and the direct tab for the
// screen's scale, below the family tab and down to the status bar. A height
// that would come out negative leaves the designed one.
DisposicionOtros disposicion_otros(const DisposicionTicket& d);

// The change frame and its four labels (FrmCambio in the window, the labels
// inside it) with their font sizes; enlarged ("chkcambiogrande") it spans the
// window's top left corner to the keypad's right edge and down to the family
// tab.
struct DisposicionCambio {
    QRect FrmCambio { 150, 825, 7215, 3090 };
    QRect Label38 { 75, 0, 7200, 465 };
    QRect lblTotal { 0, 675, 7200, 1215 };
    QRect Label36 { 75, 1950, 7050, 480 };
    QRect lblCambio { 0, 2400, 7200, 465 };
    float tamanoLabel38 = 12.0f;
    float tamanoTotal = 36.0f;
    float tamanoLabel36 = 12.0f;
    float tamanoCambio = 14.0f;
};
DisposicionCambio disposicion_cambio(const DisposicionTicket& d, bool grande);

// ---- Colours and option-driven state ----

// A colour number as the settings hold it: red in the low byte; with the top
// bit set, a system colour (here always the button face).
inline constexpr int64_t kColorCaraBoton = 0x8000000FLL;
inline constexpr int64_t kColorBlanco = 16777215;

struct ColoresPantalla {
    int64_t ColorTexto = 0;
    int64_t ColorFondo = kColorCaraBoton;
    int64_t ColorMarco = kColorBlanco;
    int64_t ColorFondoBotones = kColorCaraBoton;
    int64_t ColorTextoBotones = 0;
    bool BloquearBotonTarifa = false;
    bool VisorActivo = false;
    QString NombreMonedaPrincipal;
    QString NombreMonedaSecundaria;
};

// Reads "ColorTextoTactil", "ColorFondoTactil", "ColorMarcoTactil",
// "ColorFondoBotones", "ColorTextoBotones", "BloquearBotonTarifa",
// "ActivarVisor" and the two currency names.
ColoresPantalla lee_colores_pantalla();

// ---- Command bar ----

// A command the bar knows: its command text, the button's name and the
// ticket operation its press runs.
struct ComandoBarra {
    const char* comando;
    const char* boton;
    const char* accion;
};
const std::vector<ComandoBarra>& comandos_barra();
const ComandoBarra* busca_comando_barra(const QString& comando);

// The cell of a command button: 9 rows in the tab's height, two columns.
QRect celda_comando(int fila, int columna, int altoTab, float factorAncho);
// The point size of a command button's caption for the row's size: scaled
// by the screen's height factor, not rounded.
float tamano_letra_comando(int tamano, const EscalaPantalla& escala);

// The ticket's currency label: the lower 300 twips of the total's band,
// where the total's figures leave room.
QRect rect_moneda_ticket(const QRect& etiTotal);

// The picture of a drawn button of the screen (a square, in pixels) where it
// stands clear of the caption, whose first line starts at arriba_rotulo: the
// designed square when it ends above it, else a smaller square, centred on
// the designed one, that ends a pixel above the caption (the button grows
// wider than higher on a wide screen, and the picture grows with its width).
QRectF cuadro_imagen_sobre_rotulo(const QRectF& cuadro, double arriba_rotulo);

// A caption as the bar draws it: a text of 13 characters or more keeps in
// its first line the first 12 up to and including the last blank among
// them; the rest goes to the second line.
QString rotulo_dos_lineas(const QString& texto);

// One row of [Comandos TPV] as the bar draws it.
struct FilaComando {
    int Fila = 0;
    int Columna = 0;
    QString Comando;
    QString Texto;
    QString Imagen;
    QString Fuente;
    int Tamano = 8;
    bool Negrita = false;
    int64_t ColorFondo = 0;
    int64_t ColorTexto = 0;
};

// The rows of the company's [Comandos TPV] the bar builds, in row and column
// order: a command the bar does not know, or a second row of a command, is
// left out.
std::vector<FilaComando> lee_comandos_barra();

// The look of a command button by its `Imagen`: background, picture of the
// image list and caption colour; -1 leaves the button's own (ColorFondoBotones,
// the row's `Color Texto`), picture 0 is none. The drawer's look follows the
// active cash machine; with loyalty on the calculator has no picture.
struct AspectoComando {
    int64_t Fondo = -1;
    int Imagen = 0;
    bool ImagenSinEscala = false; // 680 x 680 twips whatever the factor
    int64_t ColorTexto = -1;
};
AspectoComando aspecto_comando(const QString& imagen, bool fidelizacion);

// The caption a command button draws: "CashKeeper" for "Cajon" with that
// machine, "SALDO" for "Calculadora" with loyalty, else the row's text in
// its two lines.
QString rotulo_comando(const QString& texto, bool fidelizacion);

// Whether the bar shows the command on this terminal: the company's hidden
// flag ("1" hides, a number is needed) and "chkOcultarBotonCobrar" for the
// charge button.
bool comando_visible(const QString& comando);

// ---- Drawn keypad and line buttons ----

// The five options the keypad reads once while it is built.
struct OpcionesTeclado {
    bool PrecioModificable = true; // "chkNoModificarPrecio" "No" or empty
    bool DescuentoLineal = false;  // "chkAtivarDescuentoLineal" "Si"
    bool Invitaciones = false;     // "Opciones"/"invitaciones" not empty
    bool NoEliminarLineas = false; // "NoEliminarLineas" "Si"
    bool CambioGrande = false;     // "chkcambiogrande" "Si"
};
OpcionesTeclado lee_opciones_teclado();

// One drawn button of the keypad (in tabNumeros) or of the line column (in
// tabLineas), in twips relative to its tab.
struct BotonTeclado {
    const char* nombre = "";
    QString Texto;
    QString Tag; // empty: not set
    QString Ayuda;
    QRect Rect;
    float Tamano = 10.0f;
    bool Negrita = true;
    bool EnLineas = false;
    int64_t Fondo = -1; // -1: the keypad colour (ColorFondoBotones)
    int Imagen = 0;     // the picture of a line button, 0: none
    bool Habilitado = true;
};

// The twenty buttons in build order: quantity, price, clear, backspace, the
// digits 0 to 10 ("10" is the decimal point), then the five line buttons.
std::vector<BotonTeclado> botones_teclado(float factorAncho, float factorAlto, const OpcionesTeclado& o);

// The name of picture n of the screen's image list: the system's own
// pictures for the line buttons' arrows and pencil, the icon theme's for the
// command bar; empty when it has none.
QString imagen_lista_ticket(int numero);

// Where a line button draws its picture and its caption line, in twips of
// the button: the square is 320 x FactorAncho, centred across, 70 below the
// top; the caption's bottom stands 50 above the button's bottom.
QRectF rect_imagen_linea(int anchoBoton, float factorAncho);
inline constexpr int kMargenRotuloLinea = 50;

} // namespace vq::pos
