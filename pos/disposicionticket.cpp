/*
 * Works out the ticket screen's geometry, colours, command bar and keypad as plain values,
 * creating no widget. A window size in twips becomes a key in pixels, the key picks a width and a
 * height factor, and ajustar_pantalla places each rectangle from those already scaled. Settings
 * and command rows are read again at each call; only the table of known commands is kept, and it
 * decides which database rows are accepted.
 */
#include "pos/disposicionticket.h"

#include "core/estado.h"
#include "core/formato.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/settings.h"
#include "pos/menutpv.h"

#include <QSet>
#include <cmath>
#include <string_view>

namespace vq::pos {

namespace {
    // Whole pixels of a measure in twips, halves to the even neighbour.
    int pixeles_par(int32_t twips) { return int(std::nearbyint(double(twips) / kTwipsPorPixelTicket)); }

    // The product is rounded to single precision before the floor, unlike in botones_teclado. The
    // two can differ by one: 1000 by 0.89f gives 890 here, while the same product in double is
    // 889.99998 and floors to 889.
    int escala(int medida, float factor) { return int(std::floor(double(float(medida) * factor))); }
} // namespace

QString clave_pantalla(int32_t anchoTwips, int32_t altoTwips)
{
    // Rounding to whole pixels lets a window a fraction of a pixel off still match one of the
    // fixed keys.
    return QStringLiteral("%1x%2").arg(pixeles_par(anchoTwips)).arg(pixeles_par(altoTwips));
}

// Known keys with literal factors ignore the measures passed in; the others divide the window by
// the form. A height that a branch leaves unset keeps the default EscalaPantalla declares, as both
// do for 1280x800.
EscalaPantalla escala_pantalla(
    const QString& clave, int32_t anchoTwips, int32_t altoTwips, int32_t anchoForm, int32_t altoForm)
{
    EscalaPantalla e;
    // A zero form measure gives factor 1, which leaves the design size unscaled instead of
    // dividing by zero.
    const auto cociente = [](int32_t a, int32_t b) { return b == 0 ? 1.0f : float(double(a) / double(b)); };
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

// The rectangles start at their design values and are changed in place through references, so the
// order matters: each one reads the final left, width or top of those before it. Moving a block up
// would place it against a neighbour not yet scaled.
DisposicionTicket ajustar_pantalla(int32_t anchoTwips, int32_t altoTwips)
{
    DisposicionTicket d;
    // One measure that is not positive discards both. The frame is added because it is subtracted
    // again below, which leaves exactly the design height as client area.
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
    // The command and article tabs end 30 twips above this edge, so their heights come from the
    // space left and not from the height factor.
    const int superiorBarra = d.PanelTicket.top();

    QRect& g = d.gridArticulos;
    g.setSize({ escala(g.width(), fa), escala(g.height(), fh) });
    QRect& l = d.tabLineas;
    // The arguments are evaluated before the assignment, so l still gives its design top and size
    // here. Width plus left is used because QRect::right() is one less than that sum.
    l = QRect(g.width() + g.left() + 75, l.top(), escala(l.width(), fa), escala(l.height(), fh));
    QRect& n = d.tabNumeros;
    n = QRect(l.width() + l.left() + 75, n.top(), escala(n.width(), fa), escala(n.height(), fh));
    d.etiNumero = QRect(n.left(), d.etiNumero.top(), n.width() - 90, d.etiNumero.height());
    QRect& c = d.tabComandos;
    c = QRect(n.width() + n.left() + 45, c.top(), escala(c.width(), fa), superiorBarra - 30 - c.top());
    QRect& t = d.etiTotal;
    // Only moved for now, keeping its design width, which the people label needs below. Its final
    // size must wait until the tabs are placed.
    t.moveTo(g.width() - 3030, g.height() + g.top());
    QRect& p = d.etiPersonas;
    p = QRect(p.left(), t.top(), g.width() - t.width(), p.height());
    // Narrow screens get fewer: a factor of 0.79 gives 10.27, so 10. From factor 1 up the declared
    // default stays.
    if (fa < 1.0f)
        d.paginasArticulos = int(std::floor(double(13.0f * fa)));
    QRect& f = d.tabFamilias;
    f = QRect(f.left(), p.top() + p.height() + 310, escala(f.width(), fa), escala(f.height(), fh));
    QRect& a = d.tabArticulos;
    a = QRect(f.width() + f.left() + 75, f.top(), escala(a.width(), fa), superiorBarra - 30 - f.top());
    // Both tabs take the same rectangle, one over the other.
    d.tabOtros = a;
    // The total reaches down to the tabs; its right edge stays put.
    const int derecha = t.left() + t.width();
    // The right edge was saved first because this assignment replaces the left and width it comes
    // from. The height always comes to that of the people label plus 310, since the tabs start
    // that far below the shared top.
    t = QRect(d.tabOtros.left(), t.top(), derecha - d.tabOtros.left(), d.tabOtros.top() - t.top());
    return d;
}

// ---------------------------------------------------------------- colours

ColoresPantalla lee_colores_pantalla()
{
    ColoresPantalla c;
    const auto tpv = [](const char* clave) { return settings().get(kSeccionOpcionesTpv, QLatin1String(clave)); };
    const auto color = [&](const char* clave, int64_t defecto) {
        const QString t = tpv(clave);
        // An empty setting takes the default, while a stored 0 counts as a colour. The unsigned
        // step keeps the result from being negative: a long of -1 becomes 4294967295.
        return t.isEmpty() ? defecto : int64_t(uint32_t(texto_a_long(t)));
    };
    c.ColorTexto = color("ColorTextoTactil", 0);
    c.ColorFondo = color("ColorFondoTactil", kColorCaraBoton);
    c.ColorMarco = color("ColorMarcoTactil", kColorBlanco);
    c.ColorFondoBotones = color("ColorFondoBotones", kColorCaraBoton);
    c.ColorTextoBotones = color("ColorTextoBotones", 0);
    // Only the exact text "Si" turns these switches on; an empty or differently written value
    // leaves them off.
    c.BloquearBotonTarifa = tpv("BloquearBotonTarifa") == u"Si";
    c.VisorActivo = tpv("ActivarVisor") == u"Si";
    const QString secundaria = settings().get(QStringLiteral("Opciones"), QStringLiteral("TextoMonedaSecundaria"));
    c.NombreMonedaSecundaria = secundaria.isEmpty() ? QStringLiteral("Dólares") : secundaria;
    const QString principal = settings().get(QStringLiteral("Opciones"), QStringLiteral("TextoMonedaPrincipal"));
    c.NombreMonedaPrincipal = principal.isEmpty() ? QStringLiteral("Euros") : principal;
    return c;
}

// ---------------------------------------------------------------- command bar

const std::vector<ComandoBarra>& comandos_barra()
{
    // Each entry ties a command's name, as the database rows spell it, to its button and its
    // action. Being static, the table outlives every pointer busca_comando_barra hands out.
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

// The match is exact, case included. Null means an unknown command, which lee_comandos_barra uses
// to drop the row.
const ComandoBarra* busca_comando_barra(const QString& comando)
{
    for (const ComandoBarra& c : comandos_barra())
        if (comando == QLatin1String(c.comando))
            return &c;
    return nullptr;
}

// Rows and columns count from 1, and nine rows share the tab's height. With a height of 9000 and
// factor 1, a cell is 970 high and row 2, column 2 starts at top 1018 and left 1020; row 9 ends at
// 8974, inside the tab.
QRect celda_comando(int fila, int columna, int altoTab, float factorAncho)
{
    const double alto = double(altoTab) / 9.0 - 30.0;
    const int ancho = escala(970, factorAncho);
    const int arriba = int(std::floor(20.0 + double(fila - 1) * (alto + 28.0)));
    // The column step is rounded once and then multiplied, so the columns stay evenly spaced at
    // any factor.
    const int izquierda = escala(30, factorAncho) + (columna - 1) * escala(990, factorAncho);
    return { izquierda, arriba, ancho, int(std::floor(alto)) };
}

// Breaks after the last space among the first 12 characters, keeping that space: "Cambiar Cliente"
// becomes "Cambiar " over "Cliente". "Nuevo Ticket", with exactly 12, stays whole, as does a long
// text with no space that early.
QString rotulo_dos_lineas(const QString& texto)
{
    if (texto.size() < 13)
        return texto;
    const int blanco = texto.left(12).lastIndexOf(u' ');
    if (blanco < 0)
        return texto;
    return texto.left(blanco + 1) + u'\n' + texto.mid(blanco + 1);
}

std::vector<FilaComando> lee_comandos_barra()
{
    std::vector<FilaComando> filas;
    // With no open company database the list is empty, not an error.
    if (!estado().BaseDatosEmpresa || !estado().BaseDatosEmpresa->isOpen())
        return filas;
    auto c = estado().BaseDatosEmpresa->openCursor(
        QStringLiteral("SELECT * FROM [Comandos TPV] ORDER BY [Fila], [Columna]"));
    QSet<QString> vistos;
    const auto campo = [&](const char* nombre) {
        // A column the table lacks reads as an invalid QVariant, which turns into empty text or 0
        // below. The name goes through UTF-8 because of "Tamaño".
        const int i = c->fieldIndex(QString::fromUtf8(nombre));
        return i < 0 ? QVariant() : c->value(i);
    };
    for (; !c->eof(); c->moveNext()) {
        FilaComando f;
        f.Comando = campo("Comando").toString();
        // For a repeated command the first row by Fila and Columna wins, so the ORDER BY also
        // decides which duplicate is kept.
        if (!busca_comando_barra(f.Comando) || vistos.contains(f.Comando))
            continue;
        vistos.insert(f.Comando);
        f.Fila = campo("Fila").toInt();
        f.Columna = campo("Columna").toInt();
        f.Texto = campo("Texto").toString();
        f.Imagen = campo("Imagen").toString();
        f.Fuente = campo("Fuente").toString();
        f.Tamano = campo("Tamaño").toInt();
        f.Negrita = campo("Negrita").toInt() != 0;
        f.ColorFondo = campo("Color Fondo").toLongLong();
        f.ColorTexto = campo("Color Texto").toLongLong();
        filas.push_back(f);
    }
    return filas;
}

// A command shows unless a setting hides it: a missing or non-numeric mark leaves it visible, and
// only a value that reads as 1 hides it. "Terminar" has a second switch, and either of the two is
// enough.
bool comando_visible(const QString& comando)
{
    bool visible = true;
    bool ok = false;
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
    // Works the other way round from the "Si" switches: empty or "No" allows price changes, and
    // any other text blocks them.
    o.PrecioModificable = precio.isEmpty() || precio == u"No";
    o.DescuentoLineal = tpv("chkAtivarDescuentoLineal") == u"Si";
    o.Invitaciones = !settings().get(QStringLiteral("Opciones"), QStringLiteral("invitaciones")).isEmpty();
    o.NoEliminarLineas = tpv("NoEliminarLineas") == u"Si";
    o.CambioGrande = tpv("chkcambiogrande") == u"Si";
    return o;
}

// Returns 20 buttons in a fixed order: four side keys, eleven number keys, then five line keys
// marked EnLineas. Lefts and widths scale by fa, tops and heights by fl.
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
        // The side column starts at 3000, just past the digits, whose third column ends at 2930 in
        // design measures.
        b.Rect = QRect(a(3000), l(top), a(1090), l(860));
        b.Tamano = tamano;
        r.push_back(b);
    };
    lateral("btnArtCantidad", QStringLiteral("Cant."), 50, 10.0f * fa,
        QStringLiteral("Cambia la cantidad del artículo resaltado de la lista"), {});
    lateral("btnArtPrecio", o.PrecioModificable ? QStringLiteral("Precio") : QStringLiteral("-"), 950, 10.0f * fl,
        QStringLiteral("Cambia el precio del artículo resaltado de la lista"), {});
    // The caption is also stored as the Tag, so the button carries which of its two roles it has.
    // The longer "DTO" takes the smaller letter.
    const QString limpiar = o.DescuentoLineal ? QStringLiteral("DTO") : QStringLiteral("C");
    lateral("btnLimpiar", limpiar, 1850, (o.DescuentoLineal ? 10.0f : 24.0f) * fl, QStringLiteral(" "), limpiar);
    lateral("btnBorrar", QStringLiteral("<-"), 2750, 10.0f * fl, QStringLiteral(" "), {});

    static const char* const nombres[] = { "btnNumero0", "btnNumero1", "btnNumero2", "btnNumero3", "btnNumero4",
        "btnNumero5", "btnNumero6", "btnNumero7", "btnNumero8", "btnNumero9", "btnNumero10" };
    // Digits follow a calculator, with 7 to 9 on top: key 7 gives column 0, row 0, and key 1
    // column 0, row 2. Keys 0 and 10 share row 3, the latter in column 2.
    for (int i = 0; i <= 10; ++i) {
        int columna = 0;
        int fila = 3;
        if (i >= 1 && i <= 9) {
            columna = (i - 1) % 3;
            fila = 2 - (i - 1) / 3;
        } else if (i == 10) {
            columna = 2;
        }
        BotonTeclado b;
        b.nombre = nombres[i];
        b.Texto = i == 10 ? QStringLiteral(".") : QString::number(i);
        // The point key's Tag is "10", not its caption.
        b.Tag = QString::number(i);
        // The 0 key is 1930 wide, one column step of 990 plus a key of 940, so it fills the gap up
        // to the point key.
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
    // Red goes in the low byte, green in the next and blue above: 59, 176 and 193 make 12693563.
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
        // Tops are 870 apart and keys 850 high, which leaves a gap of 20 before scaling.
        b.Rect = QRect(0, l(x.top), a(985), l(850));
        b.Tamano = x.tamano * fl;
        b.Negrita = false;
        b.EnLineas = true;
        b.Fondo = x.fondo;
        b.Imagen = x.imagen;
        // The string_view makes this compare the text and not the pointers. The key is blanked and
        // disabled but still added, so the list keeps its length and order.
        if (o.NoEliminarLineas && b.nombre == std::string_view("btnArtEliminar")) {
            b.Texto.clear();
            b.Imagen = 0;
            b.Habilitado = false;
        }
        r.push_back(b);
    }
    return r;
}

} // namespace vq::pos
