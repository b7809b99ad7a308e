/*
 * Works out where everything on the ticket screen goes, in twips, and gathers the tables and
 * settings that dress it, without touching a widget. ajustar_pantalla picks the scale factors for
 * the window size and places the main panels; its result then feeds disposicion_otros and
 * disposicion_cambio, which place the controls inside them. For the command bar, the database rows
 * are filtered against a fixed table, and separate functions give their cell, look, caption and
 * visibility. The picture numbers chosen for the bar and for the keypad are turned into picture
 * names by imagen_lista_ticket.
 */
#include "pos/pantalla/disposicionticket.h"
#include "core/monedas.h"

#include "core/estado.h"
#include "core/formato.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/settings.h"
#include "pos/pantalla/menutpv.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <string_view>

namespace vq::pos {

namespace {
    // Whole pixels of a measure in twips, halves to the even neighbour.
    int pixeles_par(int32_t twips) { return int(std::nearbyint(double(twips) / kTwipsPorPixelTicket)); }

    // A designed measure times a single-precision factor, rounded down; the
    // product is worked out in double (in single precision 3035 came out as
    // 3036).
    int escala(int medida, float factor) { return int(std::floor(double(medida) * double(factor))); }
} // namespace

// Builds a key such as 1024x768, which escala_pantalla compares literally. Rounding to whole
// pixels lets a size that is slightly off an exact multiple still find its entry.
QString clave_pantalla(int32_t anchoTwips, int32_t altoTwips)
{
    return QStringLiteral("%1x%2").arg(pixeles_par(anchoTwips)).arg(pixeles_par(altoTwips));
}

EscalaPantalla escala_pantalla(
    const QString& clave, int32_t anchoTwips, int32_t altoTwips, int32_t anchoForm, int32_t altoForm)
{
    EscalaPantalla e;
    // A zero divisor gives the neutral factor 1 instead of an infinite one. The quotient is taken
    // in double and narrowed only at the end.
    const auto cociente = [](int32_t a, int32_t b) { return b == 0 ? 1.0f : float(double(a) / double(b)); };
    // The listed resolutions have fixed factors or heights; the rest scale by the ratio of window
    // to form. A field that a branch does not set keeps its default from EscalaPantalla, as both
    // article heights do at 1280x800 and AltoBotonArticulo does in the last branch.
    if (clave == u"800x600" || clave == u"600x600") {
        e.FactorAncho = 0.79f;
        e.FactorAlto = 0.89f;
        e.AltoBotonArticulo = 1000;
        e.AltoFilaArticulo = 1060;
    } else if (clave == u"1024x768") {
        e.FactorAncho = 1.012f;
        e.FactorAlto = 1.141f;
        e.AltoBotonArticulo = 1230;
        e.AltoFilaArticulo = 1280;
    } else if (clave == u"1280x800") {
        e.FactorAncho = 1.266f;
        e.FactorAlto = 1.188f;
    } else if (clave == u"1366x768" || clave == u"1360x768") {
        e.FactorAncho = cociente(anchoTwips, anchoForm);
        e.FactorAlto = cociente(altoTwips, altoForm);
        e.AltoBotonArticulo = 1260;
        e.AltoFilaArticulo = 1280;
    } else {
        e.FactorAncho = cociente(anchoTwips, anchoForm);
        e.FactorAlto = cociente(altoTwips, altoForm);
        e.AltoFilaArticulo = 1270;
    }
    return e;
}

DisposicionTicket ajustar_pantalla(int32_t anchoTwips, int32_t altoTwips)
{
    DisposicionTicket d;
    // An unknown window size falls back to the designed size plus the window frame. The frame must
    // be included because its height is taken off again below to get the client area.
    if (anchoTwips <= 0 || altoTwips <= 0) {
        anchoTwips = kAnchoDisenoTicket + kAnchoMarcoVentana;
        altoTwips = kAltoDisenoTicket + kAltoMarcoVentana;
    }
    d.escala = escala_pantalla(clave_pantalla(anchoTwips, altoTwips), anchoTwips, altoTwips);
    const float fa = d.escala.FactorAncho;
    const float fh = d.escala.FactorAlto;
    // The status bar follows the bottom edge of the resized window.
    const int altoCliente = altoTwips - kAltoMarcoVentana;
    // The window is maximised: its client area spans the whole width.
    d.PanelTicket = QRect(0, altoCliente - kAltoBarraEstado, anchoTwips, kAltoBarraEstado);
    const int superiorBarra = d.PanelTicket.top();

    // The references change d in place, and each panel is placed from neighbours that are already
    // scaled, so the order of these steps matters: grid, lines, numbers, commands, then the total
    // and the tabs below. Edges are written as left plus width because QRect::right() is one less
    // than that.
    QRect& g = d.gridArticulos;
    g.setSize({ escala(g.width(), fa), escala(g.height(), fh) });
    QRect& l = d.tabLineas;
    l = QRect(g.width() + g.left() + 75, l.top(), escala(l.width(), fa), escala(l.height(), fh));
    QRect& n = d.tabNumeros;
    n = QRect(l.width() + l.left() + 75, n.top(), escala(n.width(), fa), escala(n.height(), fh));
    d.etiNumero = QRect(n.left(), d.etiNumero.top(), n.width() - 90, d.etiNumero.height());
    QRect& c = d.tabComandos;
    // The width follows the horizontal factor, but the height is whatever is left down to 30 twips
    // above the status bar, so the vertical factor plays no part in it.
    c = QRect(n.width() + n.left() + 45, c.top(), escala(c.width(), fa), superiorBarra - 30 - c.top());
    QRect& t = d.etiTotal;
    t.moveTo(g.width() - 3030, g.height() + g.top());
    QRect& p = d.etiPersonas;
    p = QRect(p.left(), t.top(), g.width() - t.width(), p.height());
    // Fewer article pages are set only when the screen is narrower than designed: at 0.79, 13 *
    // 0.79 is 10.27, so 10. From 1.0 up the default stays.
    if (fa < 1.0f)
        d.paginasArticulos = int(std::floor(double(13.0f * fa)));
    QRect& f = d.tabFamilias;
    f = QRect(f.left(), p.top() + p.height() + 310, escala(f.width(), fa), escala(f.height(), fh));
    QRect& a = d.tabArticulos;
    a = QRect(f.width() + f.left() + 75, f.top(), escala(a.width(), fa), superiorBarra - 30 - f.top());
    d.tabOtros = a;
    // The total reaches down to the tabs; its right edge stays put.
    const int derecha = t.left() + t.width();
    // The right edge was saved before t is overwritten, and the width is what lies between it and
    // the tabs' left. A total at 5000 with width 3000 ends at 8000; with the tabs at 4000 it
    // becomes 4000 wide.
    t = QRect(d.tabOtros.left(), t.top(), derecha - d.tabOtros.left(), d.tabOtros.top() - t.top());
    return d;
}

// Limits the given size to the screen, each side on its own: 20000 by 9000 on a screen of 15360 by
// 11520 gives 15360 by 9000. An empty screen size leaves the given one alone, and a given side of
// zero or less means the whole screen.
QSize sala_pantalla(int32_t anchoDado, int32_t altoDado, const QSize& pantallaTwips)
{
    if (pantallaTwips.isEmpty())
        return { anchoDado, altoDado };
    if (anchoDado <= 0 || altoDado <= 0)
        return pantallaTwips;
    return { std::min(anchoDado, pantallaTwips.width()), std::min(altoDado, pantallaTwips.height()) };
}

double factor_sala_tactil(const QSize& salaTwips)
{
    if (salaTwips.isEmpty())
        return 1.0;
    const double ancho = double(salaTwips.width()) / (1024.0 * kTwipsPorPixelTicket);
    const double alto = double(salaTwips.height()) / (768.0 * kTwipsPorPixelTicket);
    // The smaller of the two ratios is taken so that the enlarged content fits both ways, and it
    // never goes below 1. A room of 1920 by 1080 pixels gives 1.875 and 1.406, so 1.406; anything
    // under 1024 by 768 gives 1.
    return std::max(1.0, std::min(ancho, alto));
}

// ---------------------------------------------------------------- other data


const std::vector<BotonOtros>& botones_otros()
{
    // The first text is the control's name, which disposicion_otros also uses for its rectangle,
    // so a renaming must be made in both places. The caption can differ from what the name
    // suggests: btnTeclado reads "Gastos" and btnDestacado reads "Teclado".
    static const std::vector<BotonOtros> tabla {
        { "btnTeclado", "Gastos", 9, 82, 133 },
        { "btnDividir", "Dividir Ticket", 205, 88, 158 },
        { "btnCancelar", "Cancelar", 222, 147, 140 },
        { "btnEliminar", "Eliminar", 183, 26, 9 },
        { "btnEncontrar", "Buscar", 166, 101, 0 },
        { "btnAyuda", "F1 Ayuda", 66, 132, 211 },
        { "btnFicheroArticulos", "Fichero Articulos", 121, 0, 94 },
        { "btnFicheroDetalles", "Detalles", 99, 171, 213 },
        { "btnPrimero", "Primero", 95, 192, 206 },
        { "btnAnterior", "Anterior", 54, 187, 206 },
        { "btnSiguiente", "Siguiente", 3, 137, 156 },
        { "btnUltimo", "Ultimo", 31, 107, 117 },
        { "btnAbono", "Abono", 121, 49, 136 },
        { "btnAñadir", "Cambiar Mesa", 231, 115, 100 },
        { "btnDestacado", "Teclado", 245, 163, 31 },
        { "btnFicheroClientes", "Clientes", 131, 156, 37 },
    };
    return tabla;
}

QRect DisposicionOtros::rect(const char* nombre) const
{
    // Names are compared by content, not by pointer, so the argument may be any string but must
    // not be null. An unknown name gives an empty rectangle.
    for (const ControlOtros& c : controles)
        if (std::string_view(c.nombre) == nombre)
            return c.rect;
    return {};
}

DisposicionOtros disposicion_otros(const DisposicionTicket& d)
{
    const float fa = d.escala.FactorAncho;
    const float fl = d.escala.FactorAlto;
    DisposicionOtros o;
    // Each image button: top, left, then its scaled width and height. A
    // button right of another overlaps it by 15; rows touch.
    const auto boton = [&](const char* nombre, int arriba, int izquierda, int anchoDiseno) -> QRect {
        const QRect r(izquierda, arriba, escala(anchoDiseno, fa), escala(915, fl));
        // Controls are appended in the order they are placed, and the rectangle is also returned,
        // because the next button takes its left or top from it.
        o.controles.push_back({ nombre, r });
        return r;
    };
    const auto derecha = [](const QRect& r) { return r.left() + r.width() - 15; };
    const auto debajo = [](const QRect& r) { return r.top() + r.height(); };

    // With both factors at 1 this button starts at 1530 and is 1125 wide, so the next one starts
    // at 1530 + 1125 - 15 = 2640 and the one after it at 2640 + 1095 - 15 = 3720.
    const QRect teclado = boton("btnTeclado", escala(135, fl), escala(1530, fa), 1125);
    const QRect dividir = boton("btnDividir", escala(135, fl), derecha(teclado), 1095);
    QRect previo = dividir;
    for (const char* n : { "btnCancelar", "btnEliminar", "btnEncontrar", "btnAyuda" })
        previo = boton(n, dividir.top(), derecha(previo), 1095);
    const QRect articulos = boton("btnFicheroArticulos", debajo(teclado), teclado.left(), 1125);
    const QRect detalles = boton("btnFicheroDetalles", debajo(dividir), dividir.left(), 1095);
    previo = detalles;
    QRect primero;
    for (const char* n : { "btnPrimero", "btnAnterior", "btnSiguiente", "btnUltimo" }) {
        previo = boton(n, detalles.top(), derecha(previo), 1095);
        // btnPrimero is kept aside because previo moves on to the end of the row, while the last
        // row of buttons starts directly below btnPrimero.
        if (std::string_view(n) == "btnPrimero")
            primero = previo;
    }

    // The discount, tip and payment fields under the first column. Their
    // lefts and heights, and the labels' widths, stay as designed; the
    // on-account box keeps its distance with the horizontal factor.
    const auto campo = [&](const char* nombre, int izquierda, int arriba, int ancho) {
        o.controles.push_back({ nombre, QRect(izquierda, arriba, ancho, 360) });
    };
    // With both factors at 1 the second row ends at 1965, so the discount sits at 2040, its amount
    // at 2490, the tip at 2970 and the tip amount at 3420. The on-account box then takes the
    // larger of 3600 and 3810, so 3810.
    const int dto = articulos.top() + articulos.height() + 75;
    campo("Label5", 1035, dto, 930);
    campo("bdCampo20", 1980, dto, escala(1275, fa));
    const int importeDto = dto + 450;
    campo("Label13", 180, importeDto, 1740);
    campo("bdCampo21", 1980, importeDto, escala(1275, fa));
    const int propina = importeDto + 480;
    campo("Label15", 405, propina, 1515);
    campo("bdCampo22", 1980, propina, escala(1275, fa));
    const int importePropina = propina + 450;
    campo("Label14", 45, importePropina, 1875);
    campo("bdCampo23", 1980, importePropina, escala(1275, fa));
    // The on-account box under the tip amount, never over it (its designed
    // distance from the discount amount left it half over "Imp. Propina:").
    const int cuenta = std::max(importeDto + escala(1110, fa), importePropina + 360 + 30);
    campo("chkCuenta", 525, cuenta, 2850);
    campo("etiCampo3", 120, cuenta + 475, 1200);
    campo("etiImportes3", 1560, cuenta + 475, escala(1725, fa));
    campo("etiCampo9", 165, cuenta + 475 + 430, 1200);
    campo("etiImportes9", 1560, cuenta + 475 + 430, escala(1725, fa));

    const QRect abono = boton("btnAbono", debajo(primero), primero.left(), 1095);
    previo = abono;
    for (const char* n : { "btnAñadir", "btnDestacado", "btnFicheroClientes" })
        previo = boton(n, abono.top(), derecha(previo), 1095);

    // The customer box under row 3.
    const QRect label12(abono.left() + 90, abono.top() + abono.height() + 135, 1290, 210);
    o.controles.push_back({ "Label12", label12 });
    o.controles.push_back({ "etiCliente", QRect(abono.left(), label12.top() + label12.height() + 15, 4335, 1950) });
    // The thin band along the top of the page stays where it was drawn.
    o.controles.push_back({ "Label33", QRect(0, 0, 8205, 60) });

    // The direct tab fills the room between the family tab and the status
    // bar; its buttons stand apart by a scaled gap.
    const QRect& f = d.tabFamilias;
    o.tabDirecto = QRect(f.left(), f.top() + f.height(), f.width(), 1305);
    // With the family tab ending at 9000 and the status bar at 10500, the direct tab gets 1470 and
    // its buttons 1275. If the family tab already reaches past the limit the result is negative
    // and the height of 1305 stays.
    const int altoDirecto = d.PanelTicket.top() - 30 - o.tabDirecto.top();
    if (altoDirecto >= 0)
        o.tabDirecto.setHeight(altoDirecto);
    const int altoBotones = o.tabDirecto.height() - 195;
    const auto directo = [&](int izquierda, int arriba) {
        // A tab lower than 195 twips would give the buttons a negative height, so they take 1095
        // instead.
        return QRect(izquierda, arriba, escala(1140, fa), altoBotones >= 0 ? altoBotones : 1095);
    };
    o.btnPrecios = directo(225, escala(90, fl));
    // Each button starts where the one before ends plus the gap: with a factor of 1, at 225, then
    // 225 + 1140 + 390 = 1755, then 3285.
    o.btnComedor = directo(o.btnPrecios.left() + o.btnPrecios.width() + escala(390, fa), o.btnPrecios.top());
    o.btnBarra = directo(o.btnComedor.left() + o.btnComedor.width() + escala(390, fa), o.btnComedor.top());
    return o;
}

DisposicionCambio disposicion_cambio(const DisposicionTicket& d, bool grande)
{
    DisposicionCambio c;
    // Without the large change display the designed rectangles and letter sizes are returned
    // untouched.
    if (!grande)
        return c;
    // Worked unrounded, as the frame's labels take them; whole twips at the end.
    const double fa = d.escala.FactorAncho;
    const double fl = d.escala.FactorAlto;
    const auto twips = [](double v) { return int(std::lround(v)); };
    // The frame starts at the window's corner and reaches to the right edge of the number pad and
    // down to the family tab, so d must already be adjusted. The labels below take their width
    // from it.
    c.FrmCambio = QRect(0, 0, d.tabNumeros.width() + d.tabNumeros.left(), d.tabFamilias.top());
    const int ancho = c.FrmCambio.width();
    c.tamanoLabel38 = float(24 * fl);
    c.Label38 = QRect(c.Label38.left(), 0, ancho, twips(465 * fl));
    c.tamanoTotal = float(80 * fl);
    const double arribaTotal = 675 * fa;
    const double altoTotal = 1215 * fl + 1000;
    c.lblTotal = QRect(c.lblTotal.left(), twips(arribaTotal), ancho, twips(altoTotal));
    c.tamanoLabel36 = float(20 * fl);
    // Each label hangs from the unrounded bottom of the one above, which keeps rounding errors
    // from adding up. With both factors at 1 the total takes 675 to 2890, Label36 starts at 3090
    // and is 480 high, and lblCambio starts at 3770.
    const double arriba36 = arribaTotal + altoTotal + 200;
    const double alto36 = 480 * fl;
    c.Label36 = QRect(c.Label36.left(), twips(arriba36), ancho, twips(alto36));
    c.tamanoCambio = float(30 * fl);
    c.lblCambio = QRect(c.lblCambio.left(), twips(arriba36 + alto36 + 200), ancho, twips(465 * fl + 500));
    return c;
}

// ---------------------------------------------------------------- colours

ColoresPantalla lee_colores_pantalla()
{
    ColoresPantalla c;
    const auto tpv = [](const char* clave) { return settings().get(kSeccionOpcionesTpv, QLatin1String(clave)); };
    const auto color = [&](const char* clave, int64_t defecto) {
        const QString t = tpv(clave);
        // The cast to uint32_t turns a colour stored as a negative 32-bit number into its positive
        // value, so -2147483633 becomes 2147483663; without it the sign would be carried into the
        // 64-bit field. An empty setting gives the default.
        return t.isEmpty() ? defecto : int64_t(uint32_t(texto_a_long(t)));
    };
    c.ColorTexto = color("ColorTextoTactil", 0);
    c.ColorFondo = color("ColorFondoTactil", kColorCaraBoton);
    c.ColorMarco = color("ColorMarcoTactil", kColorBlanco);
    c.ColorFondoBotones = color("ColorFondoBotones", kColorCaraBoton);
    c.ColorTextoBotones = color("ColorTextoBotones", 0);
    c.BloquearBotonTarifa = tpv("BloquearBotonTarifa") == u"Si";
    c.VisorActivo = tpv("ActivarVisor") == u"Si";
    c.NombreMonedaSecundaria = texto_moneda_secundaria();
    c.NombreMonedaPrincipal = texto_moneda_principal();
    return c;
}

// ---------------------------------------------------------------- command bar

const std::vector<ComandoBarra>& comandos_barra()
{
    // The first text is the key that the rows of [Comandos TPV] must carry; a command missing here
    // is never read into the bar. The order in this table does not place anything, since Fila and
    // Columna come from the database.
    static const std::vector<ComandoBarra> tabla {
        { "Terminar", "btnTerminar", "btnTerminar_Click" },
        { "Imprimir", "btnImprimir", "btnImprimir_Click" },
        { "Mesa", "btnMesa", "mesa" },
        { "Sala", "btnMuestraSala", "abrir_comedor" },
        { "Personas", "btnPersonas", "btnPersonas_Click" },
        { "Camarero", "btnCamarero", "identificar_camarero" },
        { "Cajon", "btnCajon", "btnCajon_Click" },
        { "Comprobante", "btnComprobante", "btnComprobante_Click" },
        { "Nuevo Ticket", "btnNuevo", "nuevo_ticket" },
        { "Impresora 2", "btnImpresora2", "btnImpresora2_Click" },
        { "Reservas", "btnReservas", "btnReservas_Click" },
        { "Facturar Ticket", "btnFacturarTicket", "btnFacturarTicket_Click" },
        { "Cambiar Cliente", "btnCliente", "cambiar_cliente" },
        { "Calculadora", "btnCalculadora", "btnCalculadora_Click" },
        { "Cierre Caja", "btnCierreCaja", "btnCierreCaja_Click" },
        { "Aplazar Ticket", "btnAplazarTicket", "aplazar_ticket" },
        { "Notas", "btnNotas", "editar_notas_ticket" },
        { "Mesas Ocupadas", "btnVerAplazados", "btnVerAplazados_Click" },
        { "Otros Datos", "btnMasDatos", "btnMasDatos_Click" },
        { "Salir", "btnSalir", "salir_ticket" },
    };
    return tabla;
}

const ComandoBarra* busca_comando_barra(const QString& comando)
{
    // The match is exact, including case and blanks. The keys are read as Latin-1, which works
    // because they are plain ASCII; an accented key would not match. The pointer goes into the
    // static table, so it stays valid and must not be deleted.
    for (const ComandoBarra& c : comandos_barra())
        if (comando == QLatin1String(c.comando))
            return &c;
    return nullptr;
}

QRect celda_comando(int fila, int columna, int altoTab, float factorAncho)
{
    // The tab is divided into nine rows, counted from 1 like the columns. A tab 9000 high gives
    // cells of 970 with a step of 998, so row 2 starts at 1018 and row 9 ends at 8974, still
    // inside. The height stays unrounded until the end so that the rows do not drift.
    const double alto = double(altoTab) / 9.0 - 30.0;
    const int ancho = escala(970, factorAncho);
    const int arriba = int(std::floor(20.0 + double(fila - 1) * (alto + 28.0)));
    const int izquierda = escala(30, factorAncho) + (columna - 1) * escala(990, factorAncho);
    return { izquierda, arriba, ancho, int(std::floor(alto)) };
}

float tamano_letra_comando(int tamano, const EscalaPantalla& escala) { return float(tamano) * escala.FactorAlto; }

QRect rect_moneda_ticket(const QRect& etiTotal)
{
    // The strip lies along the foot of the total and never rises above its top: a total at 3000
    // with height 900 gives a strip at 3600, 300 high, and one only 200 high is covered whole.
    const int alto = std::min(300, etiTotal.height());
    return { etiTotal.left(), etiTotal.top() + etiTotal.height() - alto, etiTotal.width(), alto };
}

QString rotulo_dos_lineas(const QString& texto)
{
    if (texto.size() < 13)
        return texto;
    // Only the first 12 characters are searched, so the first line stays within that length; the
    // blank remains at its end. "Cambiar Cliente" breaks at position 7 into "Cambiar " and
    // "Cliente", while "Nuevo Ticket", with exactly 12 characters, stays on one line. A long text
    // without an early blank is not broken.
    const int blanco = texto.left(12).lastIndexOf(u' ');
    if (blanco < 0)
        return texto;
    return texto.left(blanco + 1) + u'\n' + texto.mid(blanco + 1);
}

std::vector<FilaComando> lee_comandos_barra()
{
    std::vector<FilaComando> filas;
    if (!estado().BaseDatosEmpresa || !estado().BaseDatosEmpresa->isOpen())
        return filas;
    auto c = estado().BaseDatosEmpresa->openCursor(
        QStringLiteral("SELECT * FROM [Comandos TPV] ORDER BY [Fila], [Columna]"));
    QSet<QString> vistos;
    const auto campo = [&](const char* nombre) {
        // A table without one of the columns gives an invalid QVariant, which reads as empty text
        // or 0, so the row is still accepted. The name is read as UTF-8 because of "Tamaño".
        const int i = c->fieldIndex(QString::fromUtf8(nombre));
        return i < 0 ? QVariant() : c->value(i);
    };
    for (; !c->eof(); c->moveNext()) {
        FilaComando f;
        f.Comando = campo("Comando").toString();
        // Rows with an unknown command are dropped, and a repeated command keeps its first row.
        // Since the query sorts by Fila and then Columna, that is the topmost one, or the leftmost
        // within the same row.
        if (!busca_comando_barra(f.Comando) || vistos.contains(f.Comando))
            continue;
        vistos.insert(f.Comando);
        f.Fila = campo("Fila").toInt();
        f.Columna = campo("Columna").toInt();
        f.Texto = campo("Texto").toString();
        f.Imagen = campo("Imagen").toString();
        f.Fuente = campo("Fuente").toString();
        f.Tamano = campo("Tamaño").toInt();
        // Any value other than 0 means bold, so a true stored as -1 counts as well as one stored
        // as 1.
        f.Negrita = campo("Negrita").toInt() != 0;
        f.ColorFondo = campo("Color Fondo").toLongLong();
        f.ColorTexto = campo("Color Texto").toLongLong();
        filas.push_back(f);
    }
    return filas;
}

AspectoComando aspecto_comando(const QString& imagen, bool fidelizacion)
{
    // Red goes in the lowest byte and blue in the third: rgb(25, 163, 51) is 25 + 41728 + 3342336
    // = 3384089. QRgb has red and blue the other way round, so the values cannot be exchanged
    // directly.
    const auto rgb = [](int r, int g, int b) { return int64_t(r) | (int64_t(g) << 8) | (int64_t(b) << 16); };
    const auto maquina = [](const char* clave) {
        return settings().get(QStringLiteral("Opciones"), QLatin1String(clave)) == u"Si";
    };
    const struct {
        const char* imagen;
        int64_t fondo;
        int icono;
    } aspectos[] = {
        { "Terminar", rgb(25, 163, 51), 25 }, { "Imprimir", rgb(126, 74, 149), 16 },
        { "Personas", rgb(21, 112, 117), 20 }, { "Camarero", 0, 20 }, { "Mesa", rgb(234, 118, 103), 17 },
        { "Comprobante", rgb(137, 201, 203), 13 }, { "Nuevo Ticket", rgb(64, 181, 190), 19 },
        { "Impresora 2", rgb(188, 53, 145), 15 }, { "Reservas", rgb(243, 165, 31), 1 },
        { "Facturar Ticket", rgb(23, 156, 51), 14 }, { "Cambiar Cliente", rgb(21, 112, 117), 12 },
        { "Calculadora", rgb(151, 101, 15), 11 }, { "Cierre Caja", -1, 7 }, { "Aplazar Ticket", rgb(49, 91, 165), 9 },
        { "Notas", rgb(188, 184, 25), 18 }, { "Mesas Ocupadas", rgb(234, 118, 103), 6 },
        { "Salir", rgb(169, 18, 23), 7 }, { "Otros Datos", rgb(4, 167, 224), 24 },
    };
    AspectoComando a;
    // The drawer button is handled apart from the table because its look depends on the settings.
    // They are tried in order and the first one set to "Si" wins, even when several are; with
    // none, the plain drawer look is used.
    if (imagen == u"Cajon") {
        a.ColorTexto = kColorBlanco;
        if (maquina("ActivarCashKeeper")) {
            a.Fondo = rgb(51, 51, 51);
            a.Imagen = 27;
        } else if (maquina("ActivarCashLogy")) {
            a.Fondo = kColorBlanco;
            a.Imagen = 28;
            a.ColorTexto = 0;
        } else if (maquina("ActivarCashdro")) {
            a.Fondo = rgb(26, 23, 27);
            a.Imagen = 29;
            a.ColorTexto = 0;
        } else {
            a.Fondo = rgb(101, 101, 103);
            a.Imagen = 10;
        }
        return a;
    }
    for (const auto& x : aspectos) {
        if (imagen != QString::fromUtf8(x.imagen))
            continue;
        a.Fondo = x.fondo;
        a.Imagen = x.icono;
        a.ImagenSinEscala = imagen == u"Camarero";
        a.ColorTexto = kColorBlanco;
        // The calculator button loses its picture here under the same flag that makes
        // rotulo_comando caption it "SALDO", so the two calls must be given the same value. Number
        // 0 has no picture in imagen_lista_ticket.
        if (imagen == u"Calculadora" && fidelizacion)
            a.Imagen = 0;
    }
    // A name that is not in the table gives the default look.
    return a;
}

QString rotulo_comando(const QString& texto, bool fidelizacion)
{
    const QString rotulo = rotulo_dos_lineas(texto);
    // The replacements below apply to one-line captions only, and only when the row's text is
    // exactly the usual one; a caption changed in the database is kept.
    if (rotulo.contains(u'\n'))
        return rotulo;
    if (rotulo == u"Cajon" && settings().get(QStringLiteral("Opciones"), QStringLiteral("ActivarCashKeeper")) == u"Si")
        return QStringLiteral("CashKeeper");
    if (rotulo == u"Calculadora" && fidelizacion)
        return QStringLiteral("SALDO");
    return rotulo;
}

bool comando_visible(const QString& comando)
{
    bool visible = true;
    bool ok = false;
    // The trimmed value must be the number 1 to hide the command; an empty or unreadable one
    // leaves it visible. Either setting can hide a button, and neither can bring back one the
    // other has hidden.
    const int marca = settings().get(kSeccionOpcionesTpv, clave_comando_oculto(comando)).trimmed().toInt(&ok);
    if (ok && marca == 1)
        visible = false;
    if (comando == u"Terminar" && settings().get(kSeccionOpcionesTpv, QStringLiteral("chkOcultarBotonCobrar")) == u"1")
        visible = false;
    return visible;
}

OpcionesTeclado lee_opciones_teclado()
{
    const auto tpv = [](const char* clave) { return settings().get(kSeccionOpcionesTpv, QLatin1String(clave)); };
    OpcionesTeclado o;
    const QString precio = tpv("chkNoModificarPrecio");
    // The price can be changed unless the setting says otherwise: empty and "No" allow it, and any
    // other text forbids it. The options compared with "Si" work the other way round and are off
    // by default.
    o.PrecioModificable = precio.isEmpty() || precio == u"No";
    o.DescuentoLineal = tpv("chkAtivarDescuentoLineal") == u"Si";
    o.Invitaciones = !settings().get(QStringLiteral("Opciones"), QStringLiteral("invitaciones")).isEmpty();
    o.NoEliminarLineas = tpv("NoEliminarLineas") == u"Si";
    o.CambioGrande = tpv("chkcambiogrande") == u"Si";
    return o;
}

std::vector<BotonTeclado> botones_teclado(float fa, float fl, const OpcionesTeclado& o)
{
    // Each product of a designed measure and a single-precision factor is
    // worked out in double and rounded down on its own.
    const auto a = [fa](int v) { return int(std::floor(double(v) * double(fa))); };
    const auto l = [fl](int v) { return int(std::floor(double(v) * double(fl))); };
    std::vector<BotonTeclado> r;
    const auto lateral = [&](const char* nombre, const QString& texto, int top, float tamano, const QString& ayuda,
                             const QString& tag) {
        BotonTeclado b;
        b.nombre = nombre;
        b.Texto = texto;
        b.Tag = tag;
        b.Ayuda = ayuda;
        // The side keys share one column and size and differ only in their top, in designed steps
        // of 900.
        b.Rect = QRect(a(3000), l(top), a(1090), l(860));
        b.Tamano = tamano;
        r.push_back(b);
    };
    lateral("btnArtCantidad", QStringLiteral("Cant."), 50, 10.0f * fa,
        QStringLiteral("Cambia la cantidad del artículo resaltado de la lista"), {});
    lateral("btnArtPrecio", o.PrecioModificable ? QStringLiteral("Precio") : QStringLiteral("-"), 950, 10.0f * fl,
        QStringLiteral("Cambia el precio del artículo resaltado de la lista"), {});
    const QString limpiar = o.DescuentoLineal ? QStringLiteral("DTO") : QStringLiteral("C");
    // The caption doubles as the tag, so "DTO" and "C" can be told apart by it. The longer caption
    // needs the smaller letter.
    lateral("btnLimpiar", limpiar, 1850, (o.DescuentoLineal ? 10.0f : 24.0f) * fl, QStringLiteral(" "), limpiar);
    lateral("btnBorrar", QStringLiteral("<-"), 2750, 10.0f * fl, QStringLiteral(" "), {});

    static const char* const nombres[] = { "btnNumero0", "btnNumero1", "btnNumero2", "btnNumero3", "btnNumero4",
        "btnNumero5", "btnNumero6", "btnNumero7", "btnNumero8", "btnNumero9", "btnNumero10" };
    for (int i = 0; i <= 10; ++i) {
        int columna = 0;
        int fila = 3;
        // Keys 1 to 9 fill three rows from the bottom up: 7 gives column 0, row 0 at the top, and
        // 1 gives column 0, row 2. 0 and the point keep row 3.
        if (i >= 1 && i <= 9) {
            columna = (i - 1) % 3;
            fila = 2 - (i - 1) / 3;
        } else if (i == 10) {
            columna = 2;
        }
        BotonTeclado b;
        b.nombre = nombres[i];
        b.Texto = i == 10 ? QStringLiteral(".") : QString::number(i);
        // The tag is the key's index, so the decimal point carries "10" and not its caption.
        b.Tag = QString::number(i);
        // Key 0 is 1930 wide, one column step of 990 plus a key of 940, so it covers two columns.
        // Step and offset are rounded apart, so at a vertical factor of 1.141 the last row starts
        // at 3135 while the side key next to it starts at 3137.
        b.Rect = QRect(a(990) * columna + a(10), l(900) * fila + l(50), i == 0 ? a(1930) : a(940), l(860));
        b.Tamano = 24.0f * fl;
        r.push_back(b);
    }

    struct Linea {
        const char* nombre;
        const char* texto;
        int top;
        int64_t fondo;
        float tamano;
        int imagen;
        const char* ayuda;
    };
    // Red is in the lowest byte here too, as in aspecto_comando.
    const int64_t turquesa = 59 | (176 << 8) | (193 << 16);
    const int64_t magenta = 190 | (51 << 8) | (144 << 16);
    const Linea lineas[] = {
        { "btnArtEliminar", "Eliminar", 0, turquesa, 8, 22, "Eliminar Artículo (F11, Ctrl+E)" },
        { "btnArtDescripcion", "Descripción", 870, magenta, 6, 5,
            "Cambia la descripción del artículo resaltado de la lista (Ctrl+F3)" },
        { "btnArtDetalle", "Detalle", 1740, magenta, 8, 8, "Cambia el detalle del artículo resaltado de la lista" },
        { "btnSubirLinea", "Subir", 2610, turquesa, 8, 4, "Activar la línea superior en la lista de Artículos" },
        { "btnBajarLinea", "Bajar", 3480, turquesa, 8, 2, "Activar la línea inferior en la lista de Artículos" },
    };
    for (const Linea& x : lineas) {
        BotonTeclado b;
        b.nombre = x.nombre;
        b.Texto = QString::fromUtf8(x.texto);
        b.Ayuda = QString::fromUtf8(x.ayuda);
        // These rectangles start again from 0, 0 and would overlap the digit keys if placed in the
        // same container; EnLineas tells the two groups apart. The designed step of 870 leaves 20
        // twips between buttons.
        b.Rect = QRect(0, l(x.top), a(985), l(850));
        b.Tamano = x.tamano * fl;
        b.Negrita = false;
        b.EnLineas = true;
        b.Fondo = x.fondo;
        b.Imagen = x.imagen;
        // When lines may not be deleted, the button stays in the list and keeps its place, but has
        // no caption or picture and is disabled, so the buttons below it do not move.
        if (o.NoEliminarLineas && b.nombre == std::string_view("btnArtEliminar")) {
            b.Texto.clear();
            b.Imagen = 0;
            b.Habilitado = false;
        }
        r.push_back(b);
    }
    return r;
}

QString imagen_lista_ticket(int numero)
{
    // One numbering serves both the line buttons of botones_teclado and the bar's aspecto_comando,
    // so a number must not be given a new meaning for one of them alone. 0 and unlisted numbers
    // give an empty name, which stands for no picture.
    switch (numero) {
    case 2:
        return QStringLiteral("tpvflechaabajo");
    case 4:
        return QStringLiteral("tpvflechaarriba");
    case 5:
    case 8:
        return QStringLiteral("tpvlapiz");
    case 22:
        return QStringLiteral("tpvflechaizquierda");
    // The command bar's pictures, from the icon theme.
    case 1:
        return QStringLiteral("view-calendar");
    case 6:
        return QStringLiteral("view-list-icons");
    case 7:
        return QStringLiteral("application-exit");
    case 9:
        return QStringLiteral("media-playback-pause");
    case 10:
        return QStringLiteral("wallet-open");
    case 11:
        return QStringLiteral("accessories-calculator");
    case 12:
        return QStringLiteral("user-identity");
    case 13:
        return QStringLiteral("document-print-preview");
    case 14:
    case 19:
        return QStringLiteral("document-new");
    case 15:
        return QStringLiteral("printer");
    case 16:
        return QStringLiteral("document-print");
    case 17:
        return QStringLiteral("table");
    case 18:
        return QStringLiteral("view-pim-notes");
    case 20:
        return QStringLiteral("im-user");
    case 21:
        return QStringLiteral("dialog-ok");
    case 24:
        return QStringLiteral("view-more-horizontal-symbolic");
    case 25:
        return QStringLiteral("dialog-cancel");
    case 27:
    case 28:
    case 29:
        return QStringLiteral("network-connect");
    default:
        return {};
    }
}

QRectF rect_imagen_linea(int anchoBoton, float factorAncho)
{
    // The square grows with the width factor and is centred, but its top stays at 70. On a button
    // 985 wide with a factor of 1 it starts at 332.5 and measures 320.
    const double lado = 320.0 * double(factorAncho);
    return { (double(anchoBoton) - lado) / 2.0, 70.0, lado, lado };
}

QRectF cuadro_imagen_sobre_rotulo(const QRectF& cuadro, double arriba_rotulo)
{
    const double tope = arriba_rotulo - 1;
    // A picture that already ends at least one unit above the caption is left as it is, and so is
    // an empty one.
    if (cuadro.bottom() <= tope || cuadro.isEmpty())
        return cuadro;
    // The square shrinks from below and keeps its top and its centre line. A box from 70 to 390
    // over a caption at 300 gets a side of 299 - 70 = 229. The minimum of 8 keeps a size that can
    // be drawn, even if it then reaches into the caption.
    const double lado = std::max(8.0, tope - cuadro.top());
    return QRectF(cuadro.center().x() - lado / 2, cuadro.top(), lado, lado);
}

} // namespace vq::pos
