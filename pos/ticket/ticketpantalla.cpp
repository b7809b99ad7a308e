/*
 * Keeps the lines of the ticket on screen: it takes in articles, typed figures, deletions and
 * picker choices, and totals the result. The grid cells, bdCampo, etiImportes and PanelTicket are
 * themselves the working state, so a step reads its numbers back from text with valor_texto and
 * writes formatted text again. An article enters through pulsar_articulo, which opens a row, has
 * insertar_articulo fill or merge it, and ends in calcula_totales. A typed line figure passes
 * cifra_de_casilla, which judges how it is written, and pon_cifra_linea, which tries it in its
 * cell and puts the old text back on refusal. Methods that write to the grid rely on
 * toma_ticket_para_cambio having agreed first, and a row's kitchen marks are shifted with
 * sigue_filas_anuladas before its cells move.
 */
#include "pos/ticket/ticketpantalla.h"
#include "core/monedas.h"

#include "core/cifrarechazada.h"
#include "core/controllog.h"
#include "core/consultas.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/importetecleado.h"
#include "core/referencias.h"
#include "core/utilidades.h"
#include "documents/documentos.h"
#include "documents/totalesticket.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/vbruntime.h"
#include "platform/windowservices.h"
#include "pos/dialogos/tecladonumerico.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>
#include <cmath>

namespace vq::pos {

using namespace col_ticket;

namespace {

    const QString kSeccionTpvTicket = QStringLiteral("OpcionesTPV");

    QString ajuste_tpv_ticket(const QString& clave) { return settings().get(kSeccionTpvTicket, clave); }

    // A yes/no column as the lookups read it: "Si" for a set flag.
    bool si_de_campo_ticket(const QVariant& v)
    {
        // Null and missing values count as not set. Text is set on the exact word "Si" alone, so
        // "SI" or "1" as text read as false, while a numeric column is set by anything but zero,
        // -1 included.
        if (!v.isValid() || v.isNull())
            return false;
        if (v.metaType().id() == QMetaType::QString)
            return v.toString() == QStringLiteral("Si");
        return v.toDouble() != 0;
    }

    // A null or missing column counts as zero, so the article, customer and offer readers need no
    // null check of their own.
    double numero_campo_ticket(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toDouble() : 0.0; }

    // The operation log keeps the main currency: a figure of the ticket's
    // own goes in converted once.
    Currency al_log_ticket(Currency v, int moneda) { return documentos::importe_a_moneda_principal(v, moneda); }

    Currency importe_campo_ticket(const QVariant& v)
    {
        // A value that is already an amount is passed on as it is; anything else goes through a
        // double, where decimals such as 0.1 are not exact, and is then brought to the amount's
        // decimals.
        if (v.metaType() == QMetaType::fromType<Currency>())
            return v.value<Currency>();
        return Currency::fromDouble(numero_campo_ticket(v));
    }

    // A percentage of an amount, exact to four decimals.
    Currency porcentaje_ticket(Currency importe, double por)
    {
        // Multiplying before dividing keeps the decimals: 21 percent of 12.50 is 262.50 / 100 =
        // 2.625. Dividing first would round 0.125 or the rate itself before the product was taken.
        return importe * Currency::fromDouble(por) / Currency::fromInt(100);
    }

    // "As a whole number": the value rounded half to even, in 16 bits.
    int16_t entero_log_ticket(const QString& texto)
    {
        // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4. The clamp has to come
        // before the cast, because converting a double outside the 16-bit range is undefined in
        // C++: 40000 is logged as 32767.
        const double v = std::nearbyint(TicketPantalla::valor_texto(texto));
        return int16_t(std::clamp(v, -32768.0, 32767.0));
    }

    QString numero_general_ticket(double v) { return vb::cstr(QVariant(v)); }
    QString numero_general_ticket(Currency v) { return vb::cstr(QVariant(v.toDouble())); }

    // The customer code in panel 6 ("Cliente: 12"); 0 without a number.
    int32_t cliente_de_panel_ticket(const QString& texto)
    {
        const int i = texto.indexOf(u':');
        if (i < 0)
            return 0;
        return int32_t(TicketPantalla::valor_texto(texto.mid(i + 1).trimmed()));
    }

    // The code in front of " - " of a combo text; 0 without one.
    int16_t codigo_combo_ticket(const QString& texto)
    {
        // The first hyphen of the text ends the code: "3 - Barra" gives 3. A text that begins with
        // a hyphen leaves nothing in front of it and gives 0.
        const int i = texto.indexOf(u'-');
        if (i < 0)
            return 0;
        return int16_t(TicketPantalla::valor_texto(texto.left(i).trimmed()));
    }

} // namespace

// One row of [Articulos] as lee_articulo read it, with null or missing columns already turned into
// 0 or false. Prices and cost are in the main currency; precio_en_moneda_ticket turns them into
// the ticket's own before they reach a cell.
struct TicketPantalla::Articulo {
    QString referencia;
    QString descripcion;
    QString descripcionCorta;
    QVariant tipoImpuesto;
    // Indexed by price level, so that pvp[n] is the column "PVP n" for n from 1 to 9. Slot 0 stays
    // zero, and precio_nivel never returns it.
    std::array<Currency, 10> pvp {};
    Currency precioMedioCompra;
    double stock = 0;
    double stockMinimo = 0;
    double minimoVender = 0;
    bool noAvisarStock = false;
    // Sends the cursor to the price cell after the article is entered, and lets
    // permite_precio_en_celda accept a new price without asking for the price right.
    bool preguntarPrecio = false;
    bool articuloBascula = false;
    bool noImpFinal = false;
    // Code of the offer looked up in [Ofertas] by oferta_valida. The offer's validity is judged
    // each time a line is priced, not when the article is read.
    int32_t oferta = 0;
    // The article's half of the discount column's name; the customer's half is
    // TablaDescuentoCliente. See descuento_tabla_linea.
    int32_t tablaDescuento = 0;
    // 0 makes a new line start as already printed in full, so it has nothing waiting to be sent;
    // any other value starts it unsent.
    int impresora = 0;
};

TicketPantalla::TicketPantalla()
    : gridArticulos(Total, 2)
    , gridBases(5, 2)
{
    // Counted up here and down in the destructor, so the two calls must stay paired for the count
    // of ticket screens to come back to where it was.
    cuenta_pantalla_ticket(1);
    // Row 0 of both grids holds the headings, which is why loops over lines start at 1 and the
    // line of row r is entry r - 1 of a calculated list.
    gridArticulos.Row = 1;
    gridBases.Row = 1;
    pon_estado(EstadoTicket::Abierto);
    PanelTicket[11] = QStringLiteral("Efectivo");
    etiNombre1 = NombreMonedaPrincipal;
}

TicketPantalla::~TicketPantalla() { cuenta_pantalla_ticket(-1); }

// ---------------------------------------------------------------- set-up

void TicketPantalla::configura_rejilla()
{
    m_configuracion = lee_configuracion_rejilla();
    gridArticulos.setCols(Total);
    for (int c = 0; c < Total; ++c) {
        gridArticulos.anchos[size_t(c)] = m_configuracion.anchos[size_t(c)];
        gridArticulos.alineaciones[size_t(c)] = m_configuracion.alineaciones[size_t(c)];
        gridArticulos.alineacionesCabecera[size_t(c)] = m_configuracion.alineacionesCabecera[size_t(c)];
        gridArticulos.setTextMatrix(0, c, m_configuracion.cabeceras[size_t(c)]);
    }
    gridBases.setCols(5);
    for (int c = 0; c < 5; ++c) {
        gridBases.anchos[size_t(c)] = m_configuracion.anchosBases[size_t(c)];
        gridBases.alineaciones[size_t(c)] = AlineacionCelda::DerechaCentro;
        gridBases.alineacionesCabecera[size_t(c)] = AlineacionCelda::Centro;
        gridBases.setTextMatrix(0, c, m_configuracion.cabecerasBases[size_t(c)]);
    }
}

void TicketPantalla::lee_ajustes_pantalla()
{
    MostrarReferencias = ajuste_tpv_si(QStringLiteral("MostrarReferenciaArticulos"));
    VisorActivo = ajuste_tpv_si(QStringLiteral("ActivarVisor"));
    NombreMonedaPrincipal = texto_moneda_principal();
    NombreMonedaSecundaria = texto_moneda_secundaria();
    // Depends on the two names read just above, so it must stay after them. A ticket in currency 1
    // shows the first name and one in currency 2 the second.
    etiNombre1 = moneda_ticket() == 1 ? NombreMonedaPrincipal : NombreMonedaSecundaria;
}

bool TicketPantalla::ajuste_tpv_si(const QString& clave) const
{
    return ajuste_tpv_ticket(clave) == QStringLiteral("Si");
}

void TicketPantalla::mensaje(const QString& texto, int icono, const QString& titulo)
{
    msgBox(texto, MsgIcon(icono), MsgButtons::Ok, titulo);
}

// A valid fechaHoy takes the place of the clock. Offer dates and weekdays are judged by this day,
// so they follow it too.
QDate TicketPantalla::hoy() const { return fechaHoy.isValid() ? fechaHoy : QDate::currentDate(); }

// ---------------------------------------------------------------- reading cells

double TicketPantalla::valor_texto(const QString& texto)
{
    // Reads a cell as a number and gives 0 for whatever is no number: an empty text, a lone "-",
    // letters, or a figure that fails to convert. Two leading minus signs cancel out, so "--5" is
    // 5. Code that must tell "no figure" from zero has to use lee_cifra_tecleada instead.
    if (texto.isEmpty() || texto == QStringLiteral("-"))
        return 0.0;
    const QString t = texto.startsWith(QStringLiteral("--")) ? texto.mid(2) : texto;
    if (!vb::isNumeric(QVariant(t)))
        return 0.0;
    try {
        return vb::cdbl(QVariant(t));
    } catch (const VqError&) {
        return 0.0;
    }
}

std::optional<Currency> TicketPantalla::lee_cifra_tecleada(const QString& texto, bool importe)
{
    // An empty box or a lone minus is a valid zero, while nullopt means the text is no figure. A
    // text lee_importe refuses gets a second reading when it has one point and no comma: "2.5" is
    // tried again as "2,5". Amounts do not get that second reading, because there the point may be
    // a thousands mark.
    const QString t = texto.trimmed();
    if (t.isEmpty() || t == QStringLiteral("-"))
        return Currency();
    if (std::optional<Currency> v = lee_importe(t))
        return v;
    if (importe || t.contains(u',') || t.count(u'.') != 1)
        return std::nullopt;
    return lee_importe(QString(t).replace(u'.', u','));
}

std::optional<QString> TicketPantalla::cifra_de_casilla(
    bool cabecera, int campo, const QString& tecleado, QString& regla) const
{
    // Works out the text the box would show for what was typed, without writing it anywhere.
    // Nullopt means refused, and regla then carries the reason; an empty regla on refusal stands
    // for a figure that is too large, as dice_cifra_rechazada expects. Header fields 21 and 23 are
    // amounts, the other header fields are percentages, and on a line the price alone is an
    // amount.
    const bool importe = cabecera ? campo == 21 || campo == 23 : campo == Precio;
    const std::optional<Currency> v = lee_cifra_tecleada(tecleado, importe);
    if (!v) {
        // Digits past what an amount holds are a figure that does not fit
        // (the words of a figure too large); anything else is no figure.
        QString entero = tecleado.trimmed().section(u',', 0, 0);
        // Takes the thousands points and one leading minus out, so that digits alone are counted:
        // "1.000.000.000.000.000" becomes 16 digits and is told as too large, while "12a" is told
        // as no number.
        entero.remove(u'.');
        if (entero.startsWith(u'-'))
            entero.remove(0, 1);
        const bool larga = entero.size() > 14
            && std::all_of(entero.cbegin(), entero.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        regla = larga ? QString() : QStringLiteral("no es un número");
        return std::nullopt;
    }
    // An emptied header box stays empty. An emptied line cell goes on below instead and is written
    // as a formatted zero.
    if (cabecera && tecleado.trimmed().isEmpty())
        return QString();
    const double d = v->toDouble();
    QString escrito;
    QString que;
    if (cabecera) {
        escrito = importe ? formatea_valor(QVariant::fromValue(*v), tipo_importe_cabecera())
                          : formatea_valor(QVariant(d), tipo_valor::Descuento);
        // The order follows header fields 20 to 23, since the entry is picked with campo - 20; the
        // clamp keeps another field number inside the array.
        static const char* const nombres[] = { "el descuento del ticket", "el importe del descuento",
            "la propina del ticket", "el importe de la propina" };
        que = QString::fromUtf8(nombres[std::clamp(campo - 20, 0, 3)]);
    } else {
        switch (campo) {
        case Cantidad:
            escrito = texto_cantidad(d);
            que = QStringLiteral("la cantidad de una línea");
            break;
        case Precio:
            escrito = texto_precio(d);
            que = QStringLiteral("el precio de una línea");
            break;
        case Descuento:
            escrito = formatea_valor(QVariant(d), tipo_valor::Descuento);
            que = QStringLiteral("el descuento de una línea");
            break;
        default:
            escrito = formatea_valor(QVariant(d));
            que = QStringLiteral("el IVA de una línea");
            break;
        }
    }
    // The figure is the one its box writes: a fraction the box would round
    // away (any in a currency without decimals) is said, never rounded.
    if (lee_importe(escrito) != v) {
        // The limit named in the message is counted from the text the formatter produced, so it
        // follows the settings. If a price of 1,255 is written with two decimals, reading it back
        // differs from what was typed, two characters stand after the comma, and the message says
        // at most 2 decimals.
        const qsizetype coma = escrito.indexOf(u',');
        const qsizetype decimales = coma < 0 ? 0 : escrito.size() - coma - 1;
        regla = decimales == 0 ? QStringLiteral("%1 va sin decimales").arg(que)
                               : QStringLiteral("%1 lleva como mucho %2 decimales").arg(que).arg(decimales);
        return std::nullopt;
    }
    return escrito;
}

QString TicketPantalla::texto_cantidad(double cantidad) const
{
    return formatea_valor(QVariant(cantidad), tipo_valor::CantidadTicket);
}

QString TicketPantalla::texto_precio(double precio) const
{
    return formatea_valor(QVariant::fromValue(Currency::fromDouble(precio)), moneda_ticket());
}

int TicketPantalla::moneda_ticket() const
{
    // Anything but 1 or 2 in MonedaTicket means the ticket has no currency of its own and takes
    // the main one.
    return MonedaTicket == 1 || MonedaTicket == 2 ? MonedaTicket : int(estado().MonedaPrincipal);
}

int TicketPantalla::tipo_total_ticket() const
{
    const int moneda = moneda_ticket();
    // Totals in the main currency have a format of their own. In the other currency the currency
    // number itself serves as the format kind, as it does in texto_precio.
    return moneda == estado().MonedaPrincipal ? tipo_valor::Total : moneda;
}

Currency TicketPantalla::precio_en_moneda_ticket(Currency precio) const
{
    // Takes a main-currency price and gives it in the ticket's currency, rounded to that
    // currency's decimals. The price comes back untouched when both are the same, or when the main
    // currency is neither 1 nor 2; past that check the two currencies are known to be different
    // ones.
    const EstadoGlobal& e = estado();
    const int moneda = moneda_ticket();
    if (moneda == e.MonedaPrincipal || (e.MonedaPrincipal != 1 && e.MonedaPrincipal != 2))
        return precio;
    // RelacionMonedas pesetas (currency 1) to the euro (currency 2).
    const Currency relacion = Currency::fromDouble(e.RelacionMonedas);
    // Tested for both directions, although only the way to currency 2 divides, so a relation of
    // zero or less stops the pricing instead of producing a price of zero or a negative one.
    if (relacion.raw() <= 0)
        throw VqError(err::DivisionByZero, QStringLiteral("División por cero"));
    const int decimales = std::clamp(int(moneda == 1 ? e.DecimalesPesetas : e.DecimalesEuros), 0, 4);
    // escala turns the result into units of the last decimal kept: 100 for two decimals. The clamp
    // to 4 decimals above keeps the later division of Currency::Scale by it from dropping to a
    // fraction.
    int64_t escala = 1;
    for (int i = 0; i < decimales; ++i)
        escala *= 10;
    // Exact quotient or product, rounded once, halves away from zero.
    const __int128 num = moneda == 2 ? __int128(precio.raw()) * escala : __int128(precio.raw()) * relacion.raw() * escala;
    // Both raw values carry Currency::Scale. In the quotient the two scales cancel; in the product
    // they multiply, so they are divided out twice. With a relation of 166,386, 1000 in currency 1
    // is 601,01 hundredths, thus 601 and 6,01. Back again, 6,01 gives 999,98 units, thus 1000
    // without decimals. The 128-bit type is needed because two 64-bit raws are multiplied.
    const __int128 den = moneda == 2 ? __int128(relacion.raw()) : __int128(Currency::Scale) * Currency::Scale;
    // The sign is taken off for the rounding and put back at the end, so that a negative price
    // rounds by the same amount as its positive twin.
    const __int128 a = num < 0 ? -num : num;
    __int128 q = a / den;
    if ((a % den) * 2 >= den)
        ++q;
    return Currency::fromRaw(int64_t((num < 0 ? -q : q) * (Currency::Scale / escala)));
}

// ---------------------------------------------------------------- screen state

bool TicketPantalla::marca_ticket_modificado()
{
    // The ticket must be taken before any flag or button changes: on refusal the method returns
    // with the screen as it was. Callers have to look at the result when they go on to write.
    if (!toma_ticket_para_cambio())
        return false;
    TicketModificado = true;
    bdCampo0Habilitado = false;
    btnTerminarHabilitado = true;
    if (CambiarBotonTerminar)
        CambiarBotonTerminar(true);
    btnCancelarHabilitado = true;
    return true;
}

void TicketPantalla::pon_estado(EstadoTicket e)
{
    Estado = e;
    // Any change of state drops a pending "store as parked", so a caller that wants it must set
    // AplazarAlGuardar after this call, as muestra_estado_aplazado does.
    AplazarAlGuardar = false;
    switch (e) {
    case EstadoTicket::Abierto:
        PanelTicket[4] = QStringLiteral("Abierto");
        break;
    case EstadoTicket::Aplazado:
        PanelTicket[4] = QStringLiteral("Aplazado");
        break;
    case EstadoTicket::Cerrado:
        PanelTicket[4] = QStringLiteral("Cerrado");
        break;
    case EstadoTicket::Cobrando:
        PanelTicket[4] = QStringLiteral("COBRANDO");
        break;
    }
}

void TicketPantalla::muestra_estado_aplazado()
{
    // Prepares the screen for leaving the ticket and does not touch the state panel. An open
    // ticket with lines is noted to be parked when it is saved; a ticket without lines loses its
    // new and modified flags. abre_ticket_mesa copies these three flags beforehand, because it
    // must put them back if the new ticket is refused.
    const bool hayLineas = hay_lineas_rejilla();
    gridArticulos.seleccionaFilaActual();
    if (hayLineas) {
        // A new ticket the screen leaves is stored parked by a later save;
        // the panel keeps telling what the file holds until then.
        if (Estado == EstadoTicket::Abierto)
            AplazarAlGuardar = true;
    } else {
        TicketNuevo = false;
        TicketModificado = false;
    }
    services().processEvents();
}

// ---------------------------------------------------------------- totals

void TicketPantalla::limpia_bases()
{
    // The rows are emptied before the grid shrinks, because the one line that stays would
    // otherwise keep the last ticket's tax base. Two rows remain: the headings and one blank line.
    for (int r = 1; r < gridBases.Rows(); ++r)
        gridBases.vaciaFila(r);
    gridBases.setRows(2);
}

namespace {

    // The ticket's figures as the screen holds them; a figure past what an
    // amount holds throws (err::Overflow).
    template <typename Valor>
    documentos::TotalesTicketPantalla totales_pantalla_ticket(const TicketPantalla& k, const Valor& valor)
    {
        // Reads the screen and writes nothing, so it also serves as a trial run. The reader is
        // passed in because calcula_totales uses a caching one. Fields 20 and 22 are the
        // percentages of discount and tip, and etiImportes[7] is the surcharge on the ticket. Grid
        // row r ends up as entry r - 1 of the result.
        const RejillaTexto& g = k.gridArticulos;
        std::vector<documentos::LineaTicketPantalla> lineas;
        lineas.reserve(size_t(g.Rows()));
        for (int r = 1; r < g.Rows(); ++r) {
            documentos::LineaTicketPantalla l;
            l.cantidad = valor(g.TextMatrix(r, Cantidad));
            l.precio = Currency::fromDouble(valor(g.TextMatrix(r, Precio)));
            l.descuento = valor(g.TextMatrix(r, Descuento));
            l.iva = valor(g.TextMatrix(r, Iva));
            lineas.push_back(l);
        }
        documentos::ReglasRedondeo reglas = documentos::reglas_empresa();
        // The ticket's figures are rounded in its own currency.
        reglas.moneda_principal = k.moneda_ticket();
        const Currency recargo = Currency::fromDouble(TicketPantalla::valor_texto(k.etiImportes[7]));
        return documentos::calcula_totales_ticket(lineas, TicketPantalla::valor_texto(k.bdCampo[20]),
            TicketPantalla::valor_texto(k.bdCampo[22]), recargo, reglas, estado().DecimalesTotal);
    }

    bool es_desbordamiento(const std::exception& e)
    {
        // Tells a figure that is too large, which the user can correct, from real failures such as
        // a lost database. Handlers that cannot deal with the second kind throw it on.
        const auto* v = dynamic_cast<const VqError*>(&e);
        return v && v->numero() == err::Overflow;
    }

    // The measure a line's figure keeps besides fitting the ticket: a tax
    // rate or a discount is a part of the price, never less than none nor
    // more than all of it. Empty when the figure keeps it.
    QString regla_cifra_linea(int columna, double valor)
    {
        // Both ends are allowed: 0 and 100 pass, 100,5 and -1 do not. Quantities and prices have
        // no rule here and may be negative.
        if (columna == Iva && (valor < 0 || valor > 100))
            return QStringLiteral("el IVA de una línea va de 0 a 100");
        if (columna == Descuento && (valor < 0 || valor > 100))
            return QStringLiteral("el descuento de una línea va de 0 a 100");
        return {};
    }

} // namespace

bool TicketPantalla::cifras_caben_sin_decir() const
{
    // Totals the whole ticket and throws the result away; what matters is whether the sum
    // overflows. Checking one line would not do, since figures that fit one by one can overflow
    // together. Other errors pass through to the caller.
    try {
        totales_pantalla_ticket(*this, [](const QString& t) { return valor_texto(t); });
        return true;
    } catch (const std::exception& e) {
        if (!es_desbordamiento(e))
            throw;
    }
    return false;
}

bool TicketPantalla::cifras_caben(const QString& tecleado)
{
    if (cifras_caben_sin_decir())
        return true;
    dice_cifra_rechazada(tecleado);
    return false;
}

void TicketPantalla::dice_cifra_rechazada(const QString& tecleado, const QString& regla)
{
    const QString despues = QStringLiteral("No se ha tomado; el ticket sigue como estaba.");
    if (regla.isEmpty()) {
        // The prefix is needed: without vq:: the name finds this very member function, which takes
        // other arguments.
        vq::dice_cifra_rechazada(tecleado, CifraRechazada::NoCabe, despues, TituloFormulario);
        return;
    }
    // The two-argument form of arg replaces both marks in one pass, so a "%2" typed by the user is
    // shown as typed and not filled with the rule.
    msgBox(QStringLiteral("La cifra «%1» no vale: %2. ").arg(tecleado.trimmed(), regla) + despues, MsgIcon::Exclamation,
        MsgButtons::Ok, TituloFormulario);
}

bool TicketPantalla::pon_cifra_linea(int fila, int columna, const QString& texto, const QString& tecleado)
{
    // The new text goes into the cell first, because the trial totals are read from the grid, and
    // the old one is put back if the ticket cannot hold it. True means the cell now has the new
    // text. The line amount and the totals are still the old ones then; calling calcula_totales is
    // up to the caller.
    const QString antes = gridArticulos.TextMatrix(fila, columna);
    gridArticulos.setTextMatrix(fila, columna, texto);
    bool cabe = false;
    try {
        cabe = cifras_caben(tecleado);
    } catch (...) {
        // A failure other than an overflow also puts the old text back before it travels on, so an
        // untested figure is not left on the ticket.
        gridArticulos.setTextMatrix(fila, columna, antes);
        throw;
    }
    // A figure that fits may still break its column's rule.
    const QString regla = cabe ? regla_cifra_linea(columna, valor_texto(texto)) : QString();
    // The rule is looked at after the size check has passed, so one refusal shows one message. A
    // discount of 120 fits the amounts, breaks the 0 to 100 rule, is told, and the cell gets its
    // old text back.
    if (!regla.isEmpty())
        dice_cifra_rechazada(tecleado, regla);
    if (!cabe || !regla.isEmpty())
        gridArticulos.setTextMatrix(fila, columna, antes);
    return cabe && regla.isEmpty();
}

void TicketPantalla::calcula_totales()
{
    RejillaTexto& g = gridArticulos;
    // The row, column and redraw flag are put back at the end, so a caller can total in the middle
    // of an edit without losing its place in the grid.
    const bool redibujo = g.Redraw;
    g.Redraw = false;
    const int fila = g.Row;
    const int columna = g.Col;

    // Lines repeat their figures: each text is read, and each amount
    // formatted, once per call.
    QHash<QString, double> leidos;
    // The cache is keyed by the cell's text, not by its position: ten lines showing "1,00" are
    // parsed once. It lives for this call alone, so a cell changed later is never read from it.
    const auto valor = [&leidos](const QString& texto) {
        const auto it = leidos.constFind(texto);
        return it != leidos.constEnd() ? *it : *leidos.insert(texto, valor_texto(texto));
    };
    // All figures are worked out before any total on the screen is written, so an overflow thrown
    // here leaves the old totals complete and not half of them new.
    const documentos::TotalesTicketPantalla t = totales_pantalla_ticket(*this, valor);
    // Copies header fields 20 to 23 as they went into this calculation. It has to happen here,
    // because fields 21 and 23 are overwritten with the calculated amounts further down.
    for (int i = 0; i < 4; ++i)
        CifrasCabeceraCalculadas[size_t(i)] = bdCampo[size_t(20 + i)];

    const int moneda = moneda_ticket();
    QHash<int64_t, QString> formateados;
    auto dinero = [moneda, &formateados](Currency v) {
        const auto it = formateados.constFind(v.raw());
        return it != formateados.constEnd() ? *it
                                            : *formateados.insert(v.raw(), formatea_valor(QVariant::fromValue(v), moneda));
    };
    // The grand total may use another format than the other amounts, so it has its own formatter
    // and stays out of the cache, which is keyed by value only.
    const int tipo_total = tipo_total_ticket();
    auto total = [tipo_total](Currency v) { return formatea_valor(QVariant::fromValue(v), tipo_total); };
    for (int r = 1; r < g.Rows(); ++r)
        g.setTextMatrix(r, Importe, dinero(t.importes[size_t(r - 1)]));
    etiImportes[1] = dinero(t.bruto);
    etiImportes[2] = dinero(t.dtoslin);
    bdCampo[21] = dinero(t.dto_ticket);
    etiImportes[4] = dinero(t.neto);

    limpia_bases();
    int n = 0;
    for (const documentos::BaseTicketPantalla& b : t.bases) {
        ++n;
        // limpia_bases left room for one base, so the grid grows as bases come: base n needs n + 1
        // rows, the heading counted. With a single tax rate it stays at two rows.
        if (gridBases.Rows() < n + 1)
            gridBases.setRows(n + 1);
        gridBases.setTextMatrix(n, 0, dinero(b.base));
        gridBases.setTextMatrix(n, 1, formatea_valor(QVariant(b.tipo)));
        gridBases.setTextMatrix(n, 2, dinero(b.cuota));
    }
    etiImportes[5] = dinero(t.suma_bases);
    etiImportes[6] = dinero(t.suma_cuotas);
    bdCampo[23] = dinero(t.propina);
    etiImportes[8] = total(t.total);
    // What the customer handed is the total until the ticket is charged; a
    // charged ticket (being stored or stored) keeps the amount of its charge,
    // whichever later refresh of the screen totals it again.
    if (Estado != EstadoTicket::Cerrado && Estado != EstadoTicket::Cobrando)
        etiImportes[3] = etiImportes[8];
    // Needs the total in etiImportes[8] and the amount handed over in etiImportes[3], so it must
    // run after both have been written.
    calcula_cambio();

    // Row and Col are assigned directly and not through pon_celda, so putting them back does not
    // set off gridArticulos_LeaveCell and an open edit box stays open.
    g.Row = fila;
    g.Col = columna;
    g.seleccionaFilaActual();
    g.Redraw = redibujo;
}

void TicketPantalla::calcula_cambio()
{
    // Change is what was handed over less the total: 20 for a total of 18,40 gives 1,60. Too
    // little handed over shows "0" and not a negative change, and so does a ticket with chkCuenta
    // set. The subtraction is done in Currency so that no binary remainder such as
    // 1.6000000000000014 reaches the format.
    const double totalTicket = valor_texto(etiImportes[8]);
    const double entregado = valor_texto(etiImportes[3]);
    if (totalTicket > entregado)
        etiImportes[9] = QStringLiteral("0");
    else
        etiImportes[9]
            = formatea_valor(QVariant::fromValue(Currency::fromDouble(entregado) - Currency::fromDouble(totalTicket)),
                tipo_total_ticket());
    if (chkCuenta)
        etiImportes[9] = QStringLiteral("0");
}

void TicketPantalla::refresca_boton_terminar()
{
    // The button goes off when the first line has no description and the cursor is on row 1 or 2,
    // that is, on a ticket with nothing entered yet. The callback may be unset, hence the test.
    btnTerminarHabilitado = true;
    if (gridArticulos.TextMatrix(1, Descripcion).isEmpty() && gridArticulos.Row <= 2)
        btnTerminarHabilitado = false;
    if (CambiarBotonTerminar)
        CambiarBotonTerminar(btnTerminarHabilitado);
}

void TicketPantalla::oculta_ultimo_ticket()
{
    if (MuestraTicketVisible)
        MuestraTicketVisible = false;
}

// ---------------------------------------------------------------- adding an article line

bool TicketPantalla::lee_articulo(const QString& referencia, Articulo& a) const
{
    // Returns false and leaves the caller's Articulo alone when no row has this reference. A
    // database failure is thrown, not returned, so "does not exist" and "could not be read" stay
    // apart; insertar_articulo treats them differently.
    db::Database& base = base_empresa_abierta();
    auto c = base.openCursor(QStringLiteral("SELECT * FROM [Articulos] WHERE [Referencia] = ?"), { referencia });
    if (c->eof())
        return false;
    // A column the table does not have gives an empty QVariant, which the helpers read as 0 or
    // false, so these fields cope with a table that lacks them.
    auto campo = [&](const char* nombre) {
        const int i = c->fieldIndex(QString::fromUtf8(nombre));
        return i < 0 ? QVariant() : c->value(i);
    };
    a.referencia = campo("Referencia").toString();
    a.descripcion = campo("Descripcion").toString();
    a.descripcionCorta = campo("Descripcion Corta").toString();
    a.tipoImpuesto = campo("Tipo Impuesto");
    for (int n = 1; n <= 9; ++n)
        a.pvp[size_t(n)] = importe_campo_ticket(c->value(QStringLiteral("PVP %1").arg(n)));
    a.precioMedioCompra = importe_campo_ticket(campo("Precio Medio Compra"));
    a.stock = numero_campo_ticket(campo("Stock"));
    a.stockMinimo = numero_campo_ticket(campo("Stock Minimo"));
    a.minimoVender = numero_campo_ticket(campo("Minimo Vender"));
    a.noAvisarStock = si_de_campo_ticket(campo("No Avisar Stock"));
    a.preguntarPrecio = si_de_campo_ticket(campo("Preguntar Precio"));
    a.articuloBascula = si_de_campo_ticket(campo("Articulo Bascula"));
    a.noImpFinal = si_de_campo_ticket(campo("noImpFinal"));
    a.oferta = int32_t(numero_campo_ticket(campo("Oferta")));
    a.tablaDescuento = int32_t(numero_campo_ticket(campo("Tabla Descuento")));
    a.impresora = int(numero_campo_ticket(campo("impresora")));
    return true;
}

void TicketPantalla::lee_cliente()
{
    // Refreshes what the pricing needs from the customer in panel 6. A customer that is not found
    // counts as tax kind "I" with discount table 0. While NivelPrecioFijado is set, by choosing a
    // table or a price level, the tax kind and the level are left alone and the discount table
    // alone is read again.
    const int32_t cliente = cliente_de_panel_ticket(PanelTicket[6]);
    db::Database& base = base_empresa_abierta();
    auto c = base.openCursor(
        QStringLiteral("SELECT [Impuestos], [Tarifa], [Tabla Descuento] FROM [Clientes] WHERE [Codigo] = ?"),
        { cliente });
    const bool existe = !c->eof();
    if (!NivelPrecioFijado) {
        const QString impuestos = existe ? c->value(0).toString() : QString();
        ImpuestosCliente = impuestos.isEmpty() ? QStringLiteral("I") : impuestos;
        // A tariff of its own (2 to 9) sets the level; 1, the ordinary one,
        // leaves the table's as the ticket's load does, so a table rings the
        // same prices however its ticket was begun. The price button names
        // the level the line takes.
        const int tarifa = existe ? int(numero_campo_ticket(c->value(1))) : 0;
        if (tarifa > 1 && tarifa != NivelPrecio) {
            NivelPrecio = int16_t(tarifa);
            muestra_nivel_precios();
        }
    }
    TablaDescuentoCliente = existe ? int32_t(numero_campo_ticket(c->value(2))) : 0;
}

bool TicketPantalla::oferta_valida(
    int32_t codigo, double& importe, double& cantidad1, double& cantidad2, double& descuento) const
{
    // The figures are filled in whenever the offer exists, even if it is not in force today, and
    // are left as they were when it does not exist. Callers therefore start them at 0 and must
    // test the result before using them.
    auto c
        = base_empresa_abierta().openCursor(QStringLiteral("SELECT * FROM [Ofertas] WHERE [Codigo] = ?"), { codigo });
    if (c->eof())
        return false;
    bool valida;
    if (si_de_campo_ticket(c->value(QStringLiteral("Validez")))) {
        const QDate desde = c->value(QStringLiteral("Desde")).toDate();
        const QDate hasta = c->value(QStringLiteral("Hasta")).toDate();
        // Both dates belong to the offer: one from the 1st to the 5th holds on the 5th as well.
        valida = hoy() >= desde && hoy() <= hasta;
    } else {
        const int dia = int(numero_campo_ticket(c->value(QStringLiteral("Dia Semana"))));
        // Day 0 means any day of the week; otherwise the count is Qt's, from 1 for Monday to 7 for
        // Sunday.
        valida = dia == 0 || dia == hoy().dayOfWeek();
    }
    importe = numero_campo_ticket(c->value(QStringLiteral("Importe")));
    cantidad1 = numero_campo_ticket(c->value(QStringLiteral("Cantidad 1")));
    cantidad2 = numero_campo_ticket(c->value(QStringLiteral("Cantidad 2")));
    descuento = numero_campo_ticket(c->value(QStringLiteral("Descuento")));
    return valida;
}

double TicketPantalla::precio_nivel(const Articulo& a) const
{
    // A level outside 2 to 9 takes the first price, which also keeps the index inside pvp.
    // texto_nivel_precio falls back in the same way, so the button names the price that is
    // charged.
    const int nivel = NivelPrecio >= 2 && NivelPrecio <= 9 ? NivelPrecio : 1;
    return a.pvp[size_t(nivel)].toDouble();
}

void TicketPantalla::aviso_stock(const Articulo& a, double cantidad)
{
    // Relies on toma_variables_articulo having run for this same article, because stock, minimum
    // and the warning switch come from members. The quantity is formatted and read back, so the
    // warning goes by what the cell shows. With stock 10 and a minimum of 5, selling 6 leaves 4
    // and warns, while selling 5 leaves exactly 5 and does not.
    const double q = valor_texto(texto_cantidad(cantidad));
    // Stock and quantities compared exactly, at their four decimals.
    if (AvisarStock
        && Currency::fromDouble(StockArticulo) - Currency::fromDouble(q) < Currency::fromDouble(StockMinimo))
        mensaje(QStringLiteral("Stock inferior al mínimo."), int(MsgIcon::Information),
            QStringLiteral("Artículo ") + a.referencia + QStringLiteral(" - ") + a.descripcion);
}

void TicketPantalla::muestra_visor(const Articulo& a, double precio)
{
    if (!visor)
        return;
    // The price arrives in the ticket's own currency. With two currencies in use the other one
    // follows in brackets: 10 in currency 2 at a relation of 166,386 is worked out as 1663,86
    // before formatting. The other way round divides, and a relation of zero shows a zero amount
    // and not a failure.
    const QString t = texto_precio(precio);
    const bool secundaria = moneda_ticket() == 2;
    // Each figure named by its currency's text in force.
    const QString esta = u' ' + (secundaria ? NombreMonedaSecundaria : NombreMonedaPrincipal);
    const QString otra = u' ' + (secundaria ? NombreMonedaPrincipal : NombreMonedaSecundaria);
    QString texto;
    if (!estado().MonedaDual) {
        texto = QStringLiteral("PVP: ") + t + esta;
    } else if (secundaria) {
        // Currency 2 in currency 1: RelacionMonedas units to the unit.
        const QString c = formatea_valor(
            QVariant::fromValue(Currency::fromDouble(precio).mulDouble(estado().RelacionMonedas)), tipo_valor::Pesetas);
        texto = t + esta + QStringLiteral(" (") + c + otra + QStringLiteral(")");
    } else {
        const double r = estado().RelacionMonedas;
        const QString c = formatea_valor(
            QVariant::fromValue(r == 0 ? Currency() : Currency::fromDouble(precio) / Currency::fromDouble(r)),
            tipo_valor::Euros);
        texto = t + esta + QStringLiteral(" (") + c + otra + QStringLiteral(")");
    }
    const bool invertir = ajuste_tpv_ticket(QStringLiteral("chkInvertirLinVisor")) == QStringLiteral("Si");
    visor->muestra_linea_visor(invertir ? texto : a.descripcion, 1);
    visor->muestra_linea_visor(invertir ? a.descripcion : texto, 2);
}

double TicketPantalla::descuento_tabla_linea(const Articulo& a) const
{
    // The column of the pair of discount tables; a pair the table does not
    // define gives no discount.
    const QString columna = QStringLiteral("C%1%2").arg(TablaDescuentoCliente).arg(a.tablaDescuento);
    // Customer table 2 and article table 3 look in column "C23". A column name cannot be a query
    // parameter and has to be put into the SQL text, so its existence is checked first; it is
    // built from two integers, never from typed text.
    db::Database& base = base_empresa_abierta();
    double valor = 0;
    if (base.fieldExists(QStringLiteral("Tabla Descuentos"), columna)) {
        auto c = base.openCursor(QStringLiteral("SELECT [%1] FROM [Tabla Descuentos]").arg(columna));
        if (!c->eof())
            valor = numero_campo_ticket(c->value(0));
    }
    // Minus zero also compares equal to 0, so it leaves here as plain 0 and cannot carry its sign
    // into the formatted discount.
    return valor == 0 ? 0.0 : valor;
}

void TicketPantalla::pon_descuento_linea(const Articulo& a)
{
    // Writes to the grid's current row, so the row of the new line must be the current one when
    // this is called.
    gridArticulos.setTextMatrix(
        gridArticulos.Row, Descuento, formatea_valor(QVariant(descuento_tabla_linea(a)), tipo_valor::Descuento));
}

TicketPantalla::LineaPrevista TicketPantalla::linea_prevista(const Articulo& a, double q, bool combinar, int fila,
    const std::optional<Currency>& precioBascula) const
{
    // Works out tax, price and discount of a line without touching the grid. That lets
    // insertar_articulo ask for them twice: first to see whether an earlier line has the same
    // figures, then to fill a new one. lee_cliente must have run before, since tax kind, price
    // level and discount table come from members.
    const RejillaTexto& g = gridArticulos;
    LineaPrevista l;
    // Tax rates by the customer's tax kind; "16" for a missing tax type.
    {
        auto c = base_empresa_abierta().openCursor(
            QStringLiteral("SELECT [IVA], [Recargo] FROM [Tipos de Impuestos] WHERE [Codigo] = ?"),
            { a.tipoImpuesto.isNull() ? QVariant(0) : a.tipoImpuesto });
        if (c->eof()) {
            l.iva = QStringLiteral("16");
        } else if (ImpuestosCliente == QStringLiteral("E")) {
            // Tax kind "E" charges no tax. "R" adds the surcharge rate to the normal tax, and any
            // other kind takes the tax alone.
            l.iva = QStringLiteral("0");
        } else {
            l.iva = formatea_valor(QVariant(numero_campo_ticket(c->value(0))));
            if (ImpuestosCliente == QStringLiteral("R")) {
                l.recargo = formatea_valor(QVariant(numero_campo_ticket(c->value(1))));
                l.conRecargo = true;
            }
        }
    }
    // Without a surcharge from the customer, the one already written in the row counts, so a line
    // keeps what its own cell says.
    const QString recargo = l.conRecargo ? l.recargo : g.TextMatrix(fila, Recargo);

    double oImporte = 0, oCant1 = 0, oCant2 = 0, oDto = 0;
    const bool ofertaValida = oferta_valida(a.oferta, oImporte, oCant1, oCant2, oDto);
    Currency p = Currency::fromDouble(precio_nivel(a));
    if (combinar && contiene_signo_mas(g.TextMatrix(fila, Referencia))) {
        // The cell already reads "A+B", with this article as the second part, so the first code is
        // read again to get its price at today's level. The current family decides how they join:
        // 3,00 and 2,00 give 5,00 if its amounts are summed and 3,00, the dearer one, if not. A
        // first article that no longer exists counts as 0.
        const QString primero = g.TextMatrix(fila, Referencia).section(u'+', 0, 0);
        Articulo a1;
        const Currency p1 = lee_articulo(primero, a1) ? Currency::fromDouble(precio_nivel(a1)) : Currency();
        auto f = base_empresa_abierta().openCursor(
            QStringLiteral("SELECT [Sumar Importes] FROM [Familias] WHERE [Codigo] = ?"), { FamiliaActual });
        const bool sumar = !f->eof() && si_de_campo_ticket(f->value(0));
        p = sumar ? p1 + p : std::max(p1, p);
    }
    // The order matters: a fixed offer price replaces the article's, the quantity offer then
    // spreads it, and the percentage comes off last. With 3 for the price of 2 and 3,00 a unit, a
    // quantity of 3 gives 3,00 * 2 / 3 = 2,00 a unit.
    if (ofertaValida) {
        if (oImporte != 0)
            p = Currency::fromDouble(oImporte);
        if (oCant1 != 0 && oCant2 != 0 && Currency::fromDouble(q) == Currency::fromDouble(oCant1))
            p = p * Currency::fromDouble(oCant2) / Currency::fromDouble(oCant1);
        if (oDto != 0)
            p = p - porcentaje_ticket(p, oDto);
    }
    p = p + porcentaje_ticket(p, valor_texto(l.iva));
    p = p + porcentaje_ticket(p, valor_texto(recargo));
    // A price read from the barcode replaces everything worked out above, offers and tax included,
    // because it is the final price on the label. An article with noImpFinal is still set to zero
    // after that.
    if (precioBascula)
        p = *precioBascula;
    if (a.noImpFinal)
        p = Currency();
    // The articles' prices are in the main currency; a reopened ticket of
    // the other one takes them in its own.
    l.precio = precio_en_moneda_ticket(p);
    // Kept apart from the price: the line stores price and discount in two cells, and the discount
    // is applied when the ticket is totalled.
    l.descuento = descuento_tabla_linea(a);
    return l;
}

void TicketPantalla::toma_variables_articulo(const Articulo* a)
{
    // Null resets the members to "no article", so a warning or a price question cannot run on the
    // figures of the article entered before.
    MinimoVender = a ? a->minimoVender : 0;
    AvisarStock = a && !a->noAvisarStock;
    PreguntarPrecio = a && a->preguntarPrecio;
    StockArticulo = a ? a->stock : 0;
    StockMinimo = a ? a->stockMinimo : 0;
}

bool TicketPantalla::insertar_articulo(QString codigo, bool combinar)
{
    // Turns the code in the current row into a complete line, or adds it to an earlier one. The
    // caller must already have written the code into the Referencia cell and set
    // InsertandoArticulo. True means a new line was filled; false covers a merge, an unknown code,
    // an empty one and a failed read, so it is no sign of an error by itself.
    RejillaTexto& g = gridArticulos;
    const bool redibujo = g.Redraw;
    g.Redraw = false;
    // Puts the redraw flag back on each way out, the early returns and the rethrown overflow
    // included.
    struct Repinta {
        RejillaTexto& g;
        bool r;
        ~Repinta() { g.Redraw = r; }
    } repinta { g, redibujo };

    try {
        // Must come before any pricing, as linea_prevista reads the tax kind, price level and
        // discount table it sets.
        lee_cliente();
        const int fila = g.Row;
        if (codigo.isEmpty() || !InsertandoArticulo) {
            g.setTextMatrix(fila, Talla, QString());
            g.setTextMatrix(fila, Detalle, QString());
            pon_columna(Referencia);
            return false;
        }

        // Price-embedded scale barcode.
        std::optional<Currency> precioBascula;
        // A scale label is recognised by its length alone; the settings then say where its parts
        // are. Positions are counted from 1 and mid counts from 0, hence the - 1. The max calls
        // keep a missing setting from giving a negative start or length.
        if (ajuste_tpv_si(QStringLiteral("ActivarBascula"))
            && codigo.size() == int(valor_texto(ajuste_tpv_ticket(QStringLiteral("Longitud1Bascula"))))) {
            const int inicioPrecio = int(valor_texto(ajuste_tpv_ticket(QStringLiteral("Digito3Bascula"))));
            const int largoPrecio = int(valor_texto(ajuste_tpv_ticket(QStringLiteral("Longitud3Bascula"))));
            const int decimales
                = std::clamp(int(valor_texto(ajuste_tpv_ticket(QStringLiteral("DecimalesBascula")))), 0, 4);
            // With the price at position 8, 5 digits long and 2 decimals, "2123450012507" gives
            // "01250": the whole part is "012", the fraction "50", and the price 12 + 50 / 100 =
            // 12,50.
            const QString cifras = codigo.mid(std::max(inicioPrecio - 1, 0), std::max(largoPrecio, 0));
            const QString entero = cifras.left(std::max(int(cifras.size()) - decimales, 0));
            const QString fraccion = decimales > 0 ? cifras.right(std::min(decimales, int(cifras.size()))) : QString();
            Currency precio = Currency::fromInt(entero.toLongLong());
            if (!fraccion.isEmpty())
                precio += Currency::fromInt(fraccion.toLongLong())
                    / Currency::fromInt(static_cast<int64_t>(std::pow(10, fraccion.size())));
            const int inicioId = int(valor_texto(ajuste_tpv_ticket(QStringLiteral("Digito2Bascula"))));
            const int largoId = int(valor_texto(ajuste_tpv_ticket(QStringLiteral("Longitud2Bascula"))));
            const QString id = codigo.mid(std::max(inicioId - 1, 0), std::max(largoId, 0));
            for (int n = 1; n <= 10; ++n) {
                // The code is taken as a label when its identifier is one of the ten configured;
                // it then becomes the article code and its price is kept. Without a match nothing
                // changes, and the full text is looked up as an ordinary reference.
                if (ajuste_tpv_ticket(QStringLiteral("Id%1Bascula").arg(n)) == id) {
                    codigo = id;
                    precioBascula = precio;
                    txtEdit.Text = id;
                    break;
                }
            }
        }

        Articulo a;
        // An unknown code empties the row, tells the user and leaves the row ready for another
        // try. The cells are emptied and the row is not deleted, so the other lines and their
        // kitchen marks do not move.
        if (!lee_articulo(codigo, a)) {
            for (int c : { Descripcion, Coste, Talla, Detalle, Precio, Descuento, Importe, Iva })
                g.setTextMatrix(fila, c, QString());
            toma_variables_articulo(nullptr);
            g.setTextMatrix(fila, Referencia, QString());
            services().beep();
            mensaje(QStringLiteral("Este Artículo no existe."), int(MsgIcon::Information), TituloFormulario);
            txtEdit.Text.clear();
            services().processEvents();
            pon_columna(Referencia);
            // The Down arrow the user would press next.
            if (g.Row < g.Rows() - 1)
                pon_fila(g.Row + 1);
            return false;
        }
        // Both the article's flag and the setting are needed. For such an article the quantity is
        // the weight shown in etiNumero, not a count of units.
        const bool pesado = a.articuloBascula && ajuste_tpv_si(QStringLiteral("ActivarBalanza"));
        double oImporte = 0, oCant1 = 0, oCant2 = 0, oDto = 0;
        const bool ofertaValida = oferta_valida(a.oferta, oImporte, oCant1, oCant2, oDto);

        // Accumulation into an earlier line of the same article, at the
        // price and discount a new line would get: a line at a price or
        // discount of its own (changed by hand, taken from a split, read
        // under another tariff) keeps its figures, and the article goes on
        // a line of its own. The quantity offer's price counts as the
        // line's once its quantity reached the offer. A combination is a
        // line of its own.
        if (!combinar && !ajuste_tpv_si(QStringLiteral("NoAcumularCantidades")) && g.Rows() > 2
            && fila == g.Rows() - 1) {
            // The quantity a new line would get: the weight, what the row already holds, or the
            // minimum to sell, with 1 when there is none. It is needed first because a quantity
            // offer makes the expected price depend on it.
            const double qNueva = pesado ? valor_texto(texto_cantidad(valor_texto(etiNumero)))
                : g.TextMatrix(fila, Cantidad).isEmpty()
                ? (a.minimoVender != 0 ? a.minimoVender : 1.0)
                : valor_texto(g.TextMatrix(fila, Cantidad));
            const LineaPrevista prevista = linea_prevista(a, qNueva, false, fila, precioBascula);
            const auto importe_de = [](const QString& t) { return Currency::fromDouble(valor_texto(t)); };
            // The expected price is formatted and read back before comparing, so it has the same
            // rounding as the text in the cells. Comparing the unrounded price would miss lines
            // that show the very same figure.
            const QString textoPrevisto = formatea_valor(QVariant::fromValue(prevista.precio), moneda_ticket());
            const Currency precioPrevisto = importe_de(textoPrevisto);
            // What a line costs once its quantity offer has taken effect. With 3 for 2 at 3,00
            // this is 2,00, so a line of 3 or more at 2,00 still counts as the same article at its
            // normal price, while a line of 1 at 2,00 was priced by hand and is left alone.
            const Currency precioOferta = ofertaValida && oCant1 != 0 && oCant2 != 0
                ? importe_de(texto_precio(
                      (precioPrevisto * Currency::fromDouble(oCant2) / Currency::fromDouble(oCant1)).toDouble()))
                : precioPrevisto;
            const Currency descuentoPrevisto
                = importe_de(formatea_valor(QVariant(prevista.descuento), tipo_valor::Descuento));
            const auto se_junta = [&](int r) {
                if (g.TextMatrix(r, Referencia) != codigo)
                    return false;
                if (importe_de(g.TextMatrix(r, Descuento)) != descuentoPrevisto)
                    return false;
                const Currency precio = importe_de(g.TextMatrix(r, Precio));
                return precio == precioPrevisto
                    || (precio == precioOferta
                        && Currency::fromDouble(valor_texto(g.TextMatrix(r, Cantidad))) >= Currency::fromDouble(oCant1));
            };
            // The first line from the top that matches takes the units. The search stops before
            // the last row, which is the one just opened for this article and would otherwise
            // match itself.
            int r = 1;
            while (r <= g.Rows() - 2 && !se_junta(r))
                ++r;
            if (r <= g.Rows() - 2) {
                double q = valor_texto(g.TextMatrix(r, Cantidad));
                if (pesado)
                    q = valor_texto(texto_cantidad(q + valor_texto(etiNumero)));
                else
                    q += a.minimoVender != 0 ? a.minimoVender : 1.0;
                g.setTextMatrix(r, Cantidad, texto_cantidad(q));
                Currency p = Currency::fromDouble(valor_texto(g.TextMatrix(r, Precio)));
                // The offer's price is set at the moment the quantity equals the offer's: two
                // units at 3,00 become three at 2,00. A fourth unit finds 4 different from 3 and
                // leaves the price at 2,00, so the reduction is not applied twice.
                if (ofertaValida && oCant1 != 0 && oCant2 != 0 && Currency::fromDouble(q) == Currency::fromDouble(oCant1))
                    p = p * Currency::fromDouble(oCant2) / Currency::fromDouble(oCant1);
                g.setTextMatrix(r, Precio, a.noImpFinal ? QStringLiteral("0") : texto_precio(p.toDouble()));
                // With its reference gone and no description yet, the row counts as blank in
                // eliminar_articulo, which then logs no deletion and cancels nothing in the
                // kitchen. Switching RegistrarBorrados off guards the user log as well.
                g.setTextMatrix(fila, Referencia, QString());
                if (!combinar) {
                    RegistrarBorrados = false;
                    eliminar_articulo(0);
                    RegistrarBorrados = true;
                }
                services().processEvents();
                return false;
            }
        }

        // A new line on the current row.
        toma_variables_articulo(&a);
        QString descripcion = combinar
            ? g.TextMatrix(fila, Descripcion).left(40) + QStringLiteral("+") + a.descripcionCorta
            : a.descripcionCorta;
        g.setTextMatrix(fila, Descripcion, descripcion.left(kLargoDescripcionLinea));
        g.setTextMatrix(fila, Coste, texto_precio(precio_en_moneda_ticket(a.precioMedioCompra).toDouble()));
        double q;
        if (pesado)
            q = valor_texto(texto_cantidad(valor_texto(etiNumero)));
        else
            q = (MinimoVender != 0 ? MinimoVender : 1.0) + valor_texto(g.TextMatrix(fila, Cantidad));
        // A quantity already in the cell wins over the one just worked out. When a second article
        // is combined into a line of 2, q is first 3 and goes back to 2, so joining an article
        // does not add a unit.
        if (g.TextMatrix(fila, Cantidad).isEmpty())
            g.setTextMatrix(fila, Cantidad, texto_cantidad(q));
        else
            q = valor_texto(g.TextMatrix(fila, Cantidad));
        aviso_stock(a, q);

        const LineaPrevista prevista = linea_prevista(a, q, combinar, fila, precioBascula);
        g.setTextMatrix(fila, Iva, prevista.iva);
        if (prevista.conRecargo)
            g.setTextMatrix(fila, Recargo, prevista.recargo);
        services().processEvents();
        const Currency p = prevista.precio;
        g.setTextMatrix(fila, Invitacion, QStringLiteral("0"));
        // The marks later tell anula_lo_enviado what was sent. Printer 0 starts as printed in full
        // and so has nothing left to send; the others start as "No" with 0 sent.
        g.setTextMatrix(fila, Impreso2, a.impresora == 0 ? QStringLiteral("Si") : QStringLiteral("No"));
        g.setTextMatrix(fila, CantidadImpresa2, a.impresora == 0 ? g.TextMatrix(fila, Cantidad) : QStringLiteral("0"));
        // A price already in the row is kept. A combination must be written again, because its
        // price depends on both articles and the cell still holds the first one's.
        if (combinar || g.TextMatrix(fila, Precio).isEmpty())
            g.setTextMatrix(fila, Precio, formatea_valor(QVariant::fromValue(p), moneda_ticket()));
        if (VisorActivo)
            muestra_visor(a, p.toDouble());
        pon_descuento_linea(a);
        pon_columna(PreguntarPrecio ? Precio : Cantidad);
        return true;
    } catch (const std::exception& e) {
        // An article that could not be read (the server gone) leaves no
        // line behind: a row with its code and no price would go on the
        // ticket at nothing.
        const int fila = g.Row;
        // A failed combination loses its second part alone: "A12+B7" goes back to "A12" and the
        // first article's line stays, the extra character chopped being the plus sign. A line of
        // its own is emptied completely.
        if (combinar) {
            QString celda = g.TextMatrix(fila, Referencia);
            if (celda.endsWith(u'+' + codigo))
                celda.chop(codigo.size() + 1);
            g.setTextMatrix(fila, Referencia, celda);
        } else {
            for (int c : { Referencia, Descripcion, Coste, Talla, Detalle, Precio, Descuento, Importe, Iva })
                g.setTextMatrix(fila, c, QString());
        }
        toma_variables_articulo(nullptr);
        txtEdit.Text.clear();
        pon_columna(Referencia);
        // A figure the ticket cannot hold is told by the entry that put it.
        if (es_desbordamiento(e))
            throw;
        // Lets pulsar_articulo know that the row it opened is still empty because of a failed
        // read, so that it can remove it. An unknown article does not set this.
        ArticuloSinLeer = true;
        muestra_error(e);
        return false;
    }
}

void TicketPantalla::rechaza_articulo_desbordado(const RejillaTexto& antes, const QString& codigo)
{
    // The figure named is the article's: the scale's reading for a weighed
    // one, its price otherwise.
    QString cifra = codigo;
    // The article is read again just to name its figure in the message. If that fails too, the
    // code itself is shown, and the refusal goes on.
    try {
        Articulo a;
        if (lee_articulo(codigo, a))
            cifra = a.articuloBascula && ajuste_tpv_si(QStringLiteral("ActivarBalanza"))
                ? etiNumero
                : formatea_valor(QVariant(precio_nivel(a)), moneda_ticket());
    } catch (const std::exception&) {
    }
    const bool redibujo = gridArticulos.Redraw;
    // Copying the whole grid back undoes the new row, a merged quantity and any price change at
    // once. The redraw flag is part of the copy, so the current one is saved around it.
    gridArticulos = antes;
    gridArticulos.Redraw = redibujo;
    toma_variables_articulo(nullptr);
    txtEdit.Visible = false;
    txtEdit.Text.clear();
    dice_cifra_rechazada(cifra);
    calcula_totales();
}

void TicketPantalla::busca_stock(const QString& cantidad)
{
    RejillaTexto& g = gridArticulos;
    try {
        // Checks a typed quantity against the article of the current row: it lifts it to the
        // minimum to sell, applies a quantity offer and warns about stock. The column moves to
        // Referencia to read the code and ends on Cantidad, which callers see as the current
        // column afterwards.
        double q = valor_texto(cantidad);
        pon_columna(Referencia);
        const QString referencia = g.Text();
        if (!referencia.isEmpty()) {
            Articulo a;
            const bool existe = lee_articulo(referencia, a);
            toma_variables_articulo(existe ? &a : nullptr);
            if (existe) {
                if (MinimoVender != 0 && q < MinimoVender) {
                    q = MinimoVender;
                    g.setTextMatrix(g.Row, Cantidad, texto_cantidad(q));
                }
                double oImporte = 0, oCant1 = 0, oCant2 = 0, oDto = 0;
                if (oferta_valida(a.oferta, oImporte, oCant1, oCant2, oDto) && oCant1 != 0 && oCant2 != 0
                    && q >= oCant1) {
                    // Here the offer holds from its quantity upwards, since the number is typed in
                    // one go and may jump past it. The price is rebuilt from the article's level
                    // price, not from the cell, so typing 3 and then 4 does not reduce it twice.
                    // At 3 for 2, 3,00 becomes 2,00, and 2,20 with 10 percent tax.
                    Currency p = Currency::fromDouble(precio_nivel(a)) * Currency::fromDouble(oCant2)
                        / Currency::fromDouble(oCant1);
                    p = p + porcentaje_ticket(p, valor_texto(g.TextMatrix(g.Row, Iva)));
                    p = p + porcentaje_ticket(p, valor_texto(g.TextMatrix(g.Row, Recargo)));
                    p = precio_en_moneda_ticket(p);
                    g.setTextMatrix(g.Row, Precio, formatea_valor(QVariant::fromValue(p), moneda_ticket()));
                }
                aviso_stock(a, q);
            }
        }
        pon_columna(Cantidad);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

// ---------------------------------------------------------------- entry by reference, barcode and scale

void TicketPantalla::pulsar_articulo(const QString& codigo)
{
    // A charged ticket left on screen is not written over: its lines stay
    // as they were charged.
    if (Estado == EstadoTicket::Cerrado) {
        dice_cobrado_de_factura();
        return;
    }
    if (refusa_cambio_de_importe() || !toma_ticket_para_cambio())
        return;
    RejillaTexto& g = gridArticulos;
    FrmCambioVisible = false;
    const bool redibujo = g.Redraw;
    g.Redraw = false;
    const bool insertando = InsertandoArticulo;
    // insertar_articulo ignores the code unless this is set. The value found is put back at the
    // end, whichever way the entry goes.
    InsertandoArticulo = true;
    // A full copy of the grid, taken before the first change, for rechaza_articulo_desbordado to
    // return to if the ticket cannot hold the new figure.
    const RejillaTexto antes = g;
    try {
        const int filasAntes = g.Rows();
        // Hidden before the column changes, so that gridArticulos_LeaveCell finds no open box and
        // does not write its text into the cell being left.
        txtEdit.Visible = false;
        pon_columna(Referencia);
        bool combinar = false;
        auto abre_linea = [&] {
            nuevo_articulo(false);
            pon_columna(Referencia);
            g.setText(codigo);
        };
        const QString celda = g.Text();
        // Decides whether the article gets its own line or joins the current one. In combined mode
        // the first article opens a line and permits the next to join: A and then B give "A+B". A
        // cell that already has a plus sign is complete, so C opens a new line. Combined articles
        // are therefore pairs.
        if (!ModoCombinado) {
            abre_linea();
        } else if (celda.isEmpty() || NuevaLineaCombinada) {
            abre_linea();
            PermitirCombinar = true;
            NuevaLineaCombinada = false;
        } else if (contiene_signo_mas(celda)) {
            abre_linea();
        } else if (!PermitirCombinar) {
            abre_linea();
            PermitirCombinar = true;
        } else {
            g.setText(celda + QStringLiteral("+") + codigo);
            combinar = true;
        }
        g.Redraw = !g.Redraw;
        ArticuloSinLeer = false;
        insertar_articulo(codigo, combinar);
        // exchange reads the flag and clears it, so it cannot affect the next article. The row
        // goes only if this touch really added one; an empty row that was there before, or a line
        // that was being combined, stays.
        if (std::exchange(ArticuloSinLeer, false) && !combinar && g.Rows() > filasAntes && g.Row > 1) {
            // The row opened for an article that could not be read goes
            // again: the ticket stays as it was before the touch.
            const int r = g.Row;
            // The kitchen marks are told first that rows from r move up by one; then the rows are
            // copied up from the top, and the spare last one is cut off.
            sigue_filas_anuladas(r, -1);
            for (int i = r; i < g.Rows() - 1; ++i)
                g.copiaFila(i + 1, i);
            g.setRows(g.Rows() - 1);
            pon_fila(r - 1);
        }
        InsertandoArticulo = insertando;
        pon_columna(Referencia);
        calcula_totales();
        if (g.Redraw != redibujo)
            g.Redraw = redibujo;
        refresca_boton_terminar();
        ultimalinea();
    } catch (const std::exception& e) {
        // Ends silently; what was done stays. A figure the ticket cannot
        // hold is taken back and told.
        if (es_desbordamiento(e)) {
            // Undoing also totals the ticket and could fail itself. A second failure is swallowed
            // so that the two flags below are put back in any case.
            try {
                rechaza_articulo_desbordado(antes, codigo);
            } catch (const std::exception&) {
            }
        }
    }
    g.Redraw = redibujo;
    InsertandoArticulo = insertando;
}

void TicketPantalla::nuevo_articulo(bool forzar)
{
    RejillaTexto& g = gridArticulos;
    if (Estado == EstadoTicket::Cerrado && !forzar)
        return;
    const bool redibujo = g.Redraw;
    g.Redraw = false;
    // A row without a description is still free and is used as it is, so repeated calls do not
    // pile up empty lines. Otherwise the new row goes right below the current one and not at the
    // end of the ticket.
    if (!g.TextMatrix(g.Row, Descripcion).isEmpty()) {
        const int anterior = g.Row;
        g.setRows(g.Rows() + 1);
        const int n = anterior + 1;
        sigue_filas_anuladas(n, 1);
        // Copied from the bottom up, because going down would overwrite each row before it had
        // been moved. Row n is left holding its old content twice over and is emptied below.
        for (int r = g.Rows() - 1; r > n; --r)
            g.copiaFila(r - 1, r);
        pon_fila(n);
        g.TopRow = n;
        g.vaciaFila(n);
        pon_columna(Referencia);
    }
    g.Redraw = redibujo;
}

void TicketPantalla::ultimalinea()
{
    RejillaTexto& g = gridArticulos;
    const int v = g.filasVisibles;
    // Scrolls so that the end of the ticket is in view with some room below it. With 12 visible
    // rows scrolling starts past row 9, and a grid of 15 rows then starts at row 6.
    if (g.Row > v - 3)
        g.TopRow = std::max(1, g.Rows() - (v - 3));
}

void TicketPantalla::seleccionarFila(int& fila)
{
    RejillaTexto& g = gridArticulos;
    // 999 stands for "the current row" and is replaced by its number in the caller's own variable.
    // The edit box is hidden before pon_celda, so selecting a line writes nothing into a cell.
    if (fila == 999)
        fila = g.Row;
    txtEdit.Visible = false;
    InsertandoArticulo = false;
    pon_celda(g.Row, Referencia);
    g.RowSel = g.Row;
    g.ColSel = g.Cols() - 1;
}

void TicketPantalla::txtEdit_LostFocus()
{
    try {
        // A figure is written into its cell before anything works with
        // it, and only when the ticket can hold it.
        if (txtEdit.Visible
            && (gridArticulos.Col == Cantidad || gridArticulos.Col == Precio || gridArticulos.Col == Descuento
                || gridArticulos.Col == Iva)) {
            // A stored ticket that takes no change keeps its cells (the
            // refusal shows it again as stored).
            if (!toma_ticket_para_cambio()) {
                txtEdit.Visible = false;
                txtEdit.Text.clear();
                return;
            }
            // If the figure is refused, the box gets the cell's own text back, so the stock check
            // and the totals below work with the figure the line really has.
            escribe_celda_edicion(gridArticulos.Row, gridArticulos.Col);
        }
        switch (gridArticulos.Col) {
        case Referencia:
            if (ajuste_tpv_si(QStringLiteral("UsarRefProveedor"))) {
                txtEdit.Text = busca_referencia_articulo(txtEdit.Text);
                services().processEvents();
            }
            // Leaving the reference box is what enters the article: the typed code takes the same
            // way as one touched on screen.
            pulsar_articulo(txtEdit.Text);
            break;
        case Cantidad:
            busca_stock(txtEdit.Text);
            calcula_totales();
            break;
        case Precio:
        case Descuento:
        case Iva:
            calcula_totales();
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void TicketPantalla::txtEdit_Change(const QString& texto)
{
    txtEdit.Text = texto;
    // A description typed is stored with a kept payment; any other figure
    // would change what it was taken for.
    const bool delImporte = gridArticulos.Col != Descripcion;
    // A ticket already new or changed is asked whether it may still change; an untouched one is
    // marked as changed with the first key. In both cases the ticket must then be taken. If any of
    // these fails, the box is closed and emptied, so no later focus change can write its text.
    if (((TicketModificado || TicketNuevo)
            && (delImporte ? refusa_cambio_de_importe() : refusa_cambio_por_guardado_incierto()))
        || (!TicketModificado && !TicketNuevo && !marca_ticket_modificado()) || !toma_ticket_para_cambio()) {
        // The ticket shown again as stored: what was typed goes nowhere.
        txtEdit.Visible = false;
        txtEdit.Text.clear();
    }
}

void TicketPantalla::Timer2_Timer()
{
    if (!balanza)
        return;
    // Stopped while the scale is being read, so that another tick cannot start a second reading.
    // After a failed reading it stays stopped and the error is not repeated at each tick;
    // btnLimpiar_Click or reanuda_balanza starts it again.
    Timer2 = false;
    const std::optional<QString> peso = balanza->lee_peso_balanza();
    if (!peso) {
        etiNumero.clear();
        mensaje(QStringLiteral("No Se ha podido conectar con la bascula"), int(MsgIcon::None));
        return;
    }
    // An empty or unreadable answer keeps the last weight on display, and the polling goes on.
    if (!peso->isEmpty() && vb::isNumeric(QVariant(*peso)) && *peso != etiNumero)
        etiNumero = *peso;
    Timer2 = true;
}

// ---------------------------------------------------------------- keypad

void TicketPantalla::btnNumero_Click(int tag)
{
    // The first key pressed while the scale is polling stops it and drops the weight, so the
    // digits do not get added to it. From the second key on the timer is already off and the
    // digits follow one another.
    if (ajuste_tpv_si(QStringLiteral("ActivarBalanza")) && Timer2) {
        Timer2 = false;
        etiNumero.clear();
    }
    teclear_numero(tag);
}

void TicketPantalla::teclear_numero(int numero)
{
    // Keys 0 to 9 add their digit, and 10 adds the decimal separator if there is none yet. Other
    // tags do nothing.
    if (numero >= 0 && numero <= 9) {
        etiNumero += QString::number(numero);
    } else if (numero == 10) {
        const QChar separador = separador_decimal();
        if (!etiNumero.contains(separador))
            etiNumero += separador;
    }
}

void TicketPantalla::btnBorrar_Click()
{
    if (ajuste_tpv_si(QStringLiteral("ActivarBalanza")) && Timer2)
        Timer2 = false;
    if (etiNumero.size() < 2)
        etiNumero.clear();
    else
        etiNumero.chop(1);
}

QString TicketPantalla::btnLimpiarTag() const
{
    return ajuste_tpv_si(QStringLiteral("chkAtivarDescuentoLineal")) ? QStringLiteral("DTO") : QStringLiteral("C");
}

void TicketPantalla::btnLimpiar_Click()
{
    // With a scale in use the key switches between weighing and typing: while polling it stops and
    // clears the weight, and otherwise it starts polling again.
    if (ajuste_tpv_si(QStringLiteral("ActivarBalanza"))) {
        if (Timer2) {
            Timer2 = false;
            etiNumero.clear();
        } else {
            Timer2 = true;
        }
    }
    // In discount mode the typed number becomes the discount of the current line. An empty entry
    // is tested first, so clearing nothing asks no permission and takes no ticket. The entry is
    // cleared afterwards, whether the discount was accepted or not.
    if (!etiNumero.isEmpty() && btnLimpiarTag() == QStringLiteral("DTO") && !refusa_cambio_de_importe()
        && toma_ticket_para_cambio() && pon_cifra_linea(gridArticulos.Row, Descuento, etiNumero, etiNumero))
        calcula_totales();
    etiNumero.clear();
}

// ---------------------------------------------------------------- grid keys and cell editing

void TicketPantalla::pon_celda(int fila, int columna)
{
    RejillaTexto& g = gridArticulos;
    fila = std::clamp(fila, 0, g.Rows() - 1);
    columna = std::clamp(columna, 0, g.Cols() - 1);
    // The cell being left is stored while Row and Col still point to it, so this must come before
    // they change. The guard stops a second round when storing the cell itself moves the cursor.
    // Code that assigns Row or Col directly skips this step on purpose or must hide the box first.
    if ((fila != g.Row || columna != g.Col) && !m_enCambioCelda) {
        m_enCambioCelda = true;
        gridArticulos_LeaveCell();
        m_enCambioCelda = false;
    }
    g.Row = fila;
    g.Col = columna;
    g.RowSel = fila;
    g.ColSel = columna;
}

void TicketPantalla::da_foco_rejilla()
{
    if (foco == FocoTicket::Rejilla)
        return;
    const bool desdeEdicion = foco == FocoTicket::Edicion;
    // Changed before the lost-focus handler runs, because that handler may give the grid the focus
    // again; the call then returns at the top and the cell is not stored twice.
    foco = FocoTicket::Rejilla;
    if (desdeEdicion)
        txtEdit_LostFocus();
    gridArticulos_GotFocus();
}

void TicketPantalla::da_foco_otro()
{
    const bool desdeEdicion = foco == FocoTicket::Edicion;
    foco = FocoTicket::Otro;
    if (desdeEdicion)
        txtEdit_LostFocus();
}

void TicketPantalla::escribe_celda_edicion(int fila, int columna)
{
    // Moves the text of the edit box into a cell. A figure is first judged by how it is written,
    // then by the waiter's rights and by whether the ticket holds it. Whenever it is refused, the
    // box is given the cell's text, so box and cell agree when this returns.
    QString texto = txtEdit.Text;
    const bool cifra = columna == Cantidad || columna == Precio || columna == Descuento || columna == Iva;
    try {
        if (cifra) {
            // Refused: the box holds the cell's figure again, so what follows
            // the edit works with the figure the line keeps. A text that is
            // no figure, or one the cell would round, is said, never taken
            // as another figure.
            const QString tecleado = txtEdit.Text.trimmed();
            QString regla;
            const std::optional<QString> escrito = cifra_de_casilla(false, columna, tecleado, regla);
            if (!escrito) {
                dice_cifra_rechazada(tecleado, regla);
                txtEdit.Text = gridArticulos.TextMatrix(fila, columna);
                return;
            }
            texto = *escrito;
        } else {
            escribe_texto_edicion(columna, texto);
        }
    } catch (const std::exception& e) {
        if (!es_desbordamiento(e))
            throw;
        // A figure past what an amount holds cannot even be written.
        dice_cifra_rechazada(txtEdit.Text);
        txtEdit.Text = gridArticulos.TextMatrix(fila, columna);
        return;
    }
    if (cifra) {
        // A quantity has its own way because lowering it may have to be cancelled in the kitchen.
        // For the others the right is asked before the figure is tried, so a waiter without it
        // sees no message about size.
        const bool escrita = columna == Cantidad
            ? pon_cantidad_tecleada(fila, texto, txtEdit.Text)
            : permite_cifra_camarero(fila, columna, texto) && pon_cifra_linea(fila, columna, texto, txtEdit.Text);
        if (!escrita)
            txtEdit.Text = gridArticulos.TextMatrix(fila, columna);
    } else {
        gridArticulos.setTextMatrix(fila, columna, texto);
    }
}

bool TicketPantalla::permite_cifra_camarero(int fila, int columna, const QString& texto)
{
    const double antes = valor_texto(gridArticulos.TextMatrix(fila, columna));
    // Writing the same price again needs no right, so opening the cell and leaving it is not a
    // price change. For a quantity the difference counts: from 5 to 3 asks for 2 units to be
    // removed, and raising it gives a negative number, which is allowed.
    if (columna == Precio && valor_texto(texto) != antes)
        return permite_precio_en_celda(fila);
    if (columna == Cantidad)
        return permite_quitar_unidades(fila, antes - valor_texto(texto));
    return true;
}

bool TicketPantalla::permite_precio_en_celda(int fila)
{
    // An article sold at the price the waiter gives asks for it.
    const QString derecho = QStringLiteral("btnArtPrecio");
    Articulo a;
    // The tests run from cheap to costly: a waiter who is not blocked needs no article read, and
    // permite_derecho is asked only if the article has no free price.
    return !BloqueadosCamarero.contains(derecho)
        || (lee_articulo(gridArticulos.TextMatrix(fila, Referencia), a) && a.preguntarPrecio)
        || permite_derecho(derecho);
}

void TicketPantalla::escribe_texto_edicion(int columna, QString& texto) const
{
    switch (columna) {
    case Descripcion:
        texto = texto.left(kLargoDescripcionLinea);
        break;
    case Detalle:
        texto = texto.left(kLargoDetalleLinea);
        break;
    default:
        break;
    }
}

void TicketPantalla::gridArticulos_LeaveCell()
{
    // A hidden box holds old text, so it must not be written. Hiding the box is therefore how
    // other methods give up an edit.
    if (!txtEdit.Visible)
        return;
    escribe_celda_edicion(gridArticulos.Row, gridArticulos.Col);
    txtEdit.Visible = false;
}

void TicketPantalla::avanza_columna()
{
    RejillaTexto& g = gridArticulos;
    if (g.Col == Descripcion)
        pon_columna(Talla);
    else if (g.Col < g.Cols() - 1)
        pon_columna(g.Col + 1);
}

void TicketPantalla::gridArticulos_GotFocus()
{
    try {
        if (InsertandoArticulo)
            avanza_columna();
        if (txtEdit.Visible) {
            escribe_celda_edicion(gridArticulos.Row, gridArticulos.Col);
            if (InsertandoArticulo)
                avanza_columna();
            InsertandoArticulo = false;
            txtEdit.Visible = false;
        }
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

bool TicketPantalla::edita_celda_rejilla(int& caracter)
{
    if (gridArticulos.Col == Precio && !permite_precio_en_celda(gridArticulos.Row))
        return false;
    // A control key or the space opens the box with the cell's present text for editing; any other
    // character replaces it, so typing 5 on a cell with 12 starts with "5". False means the price
    // right was denied and no box was opened.
    if (caracter >= 0 && caracter <= 32)
        txtEdit.Text = gridArticulos.Text();
    else
        txtEdit.Text = QString(QChar(caracter));
    txtEdit.Visible = true;
    foco = FocoTicket::Edicion;
    return true;
}

void TicketPantalla::gridArticulos_KeyPress(int caracter)
{
    try {
        const int c = gridArticulos.Col;
        auto numerica = [&] {
            // A price follows its currency (under pesetas the point is the
            // thousands mark), as the editor's own keys do.
            int k = c == Precio ? filtra_tecla_importe(caracter, true, gridArticulos.Text(), moneda_ticket() == 1 ? 1 : 2)
                                : filtra_tecla_decimal(caracter, true, gridArticulos.Text());
            txtEdit.MaxLength = 14;
            edita_celda_rejilla(k);
        };
        switch (c) {
        case Referencia:
            if (ajuste_tpv_si(QStringLiteral("MostrarReferenciaArticulos"))) {
                txtEdit.MaxLength = 13;
                edita_celda_rejilla(caracter);
            }
            break;
        case Descripcion:
        case Coste:
            if (caracter == '\r')
                pon_columna(c + 1);
            break;
        case Talla:
            txtEdit.MaxLength = 15;
            edita_celda_rejilla(caracter);
            break;
        case Detalle:
            txtEdit.MaxLength = 25;
            edita_celda_rejilla(caracter);
            break;
        case Cantidad:
        case Descuento:
            numerica();
            break;
        case Precio:
            // The flag belongs to the article last entered or looked up by
            // toma_variables_articulo, so the price cell takes keys directly only after an article
            // that asks for its price.
            if (PreguntarPrecio)
                numerica();
            break;
        case Importe:
            if (caracter == '\r')
                da_foco_otro();
            break;
        case Iva:
            if (caracter == '\r')
                da_foco_otro();
            else
                numerica();
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void TicketPantalla::gridArticulos_KeyDown(int tecla, int mayusculas)
{
    try {
        struct Caso {
            int columna;
            int tecla;
            int largo;
            bool soloConReferencias;
        };
        // Each entry gives a column, the key that opens its box, the length allowed and whether
        // references must be shown. A key not listed for the current column does nothing here.
        static constexpr Caso casos[] = { { Referencia, Qt::Key_F4, 13, true }, { Referencia, Qt::Key_F9, 13, false },
            { Talla, Qt::Key_F4, 15, false }, { Detalle, Qt::Key_F4, 15, false }, { Precio, Qt::Key_F4, 14, false },
            { Descuento, Qt::Key_F4, 14, false } };
        for (const Caso& c : casos) {
            if (gridArticulos.Col != c.columna || tecla != c.tecla)
                continue;
            if (c.soloConReferencias && !ajuste_tpv_si(QStringLiteral("MostrarReferenciaArticulos")))
                continue;
            txtEdit.MaxLength = c.largo;
            // A space makes edita_celda_rejilla open the box with the cell's own text. The key is
            // then handed on to txtEdit_KeyDown, which does the real work of F4 or F9.
            int espacio = 32;
            if (edita_celda_rejilla(espacio))
                txtEdit_KeyDown(tecla, mayusculas);
        }
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void TicketPantalla::txtEdit_KeyDown(int tecla, int mayusculas)
{
    procesa_tecla_rejilla(tecla, mayusculas);
    services().processEvents();
}

void TicketPantalla::txtEdit_KeyPress(int& caracter)
{
    const int c = gridArticulos.Col;
    if (c == Cantidad || c == Precio || c == Descuento || c == Iva) {
        // A price in a currency without decimals writes its thousands with
        // the point; everywhere else the point typed is the decimal comma.
        const bool puntoDeMiles = c == Precio && caracter == '.' && decimales_importe(moneda_ticket()) == 0;
        caracter = puntoDeMiles ? caracter : filtra_tecla_decimal(caracter, true, txtEdit.Text);
        // The sign belongs in front of the figure, wherever it is typed:
        // "-" on a box showing 0 and then 5 is -5, never "0-5".
        if (caracter == '-' && !txtEdit.Text.isEmpty()) {
            // The sign is put in front by hand and the key is swallowed: "12" becomes "-12", and a
            // second minus changes nothing.
            if (!txtEdit.Text.startsWith(u'-'))
                txtEdit.Text.prepend(u'-');
            caracter = 0;
        }
    }
    // Enter is dealt with in procesa_tecla_rejilla when the key goes down, so here it must not
    // reach the text as a character.
    if (caracter == '\r')
        caracter = 0;
}

void TicketPantalla::procesa_tecla_rejilla(int tecla, int)
{
    RejillaTexto& g = gridArticulos;
    // F4 (articles, sizes, prices chosen) and F9 (a quantity) change lines.
    if ((tecla == Qt::Key_F4 || tecla == Qt::Key_F9) && Estado == EstadoTicket::Cobrando) {
        refusa_cambio_de_importe();
        return;
    }
    try {
        switch (tecla) {
        case Qt::Key_F4: {
            InsertandoArticulo = false;
            const int columna = g.Col;
            auto muestra_edicion = [&](const QString& texto) {
                txtEdit.Text = texto;
                txtEdit.Visible = true;
                foco = FocoTicket::Edicion;
            };
            if (columna == Referencia) {
                if (Estado == EstadoTicket::Cerrado) {
                    dice_cobrado_de_factura();
                    break;
                }
                const std::optional<QStringList> elegidos = dialogos ? dialogos->busca_articulos() : std::nullopt;
                if (!elegidos || elegidos->isEmpty())
                    break;
                // One article goes into the edit box and is entered when the box is left, as if
                // typed. Several cannot pass through one box, so they are inserted right here,
                // each on a row of its own.
                if (elegidos->size() == 1) {
                    muestra_edicion(elegidos->first());
                    break;
                }
                const bool insertando = InsertandoArticulo;
                InsertandoArticulo = true;
                txtEdit.Visible = false;
                // The state before the first of them, so that an overflow on a later article
                // undoes the whole choice. entrando holds the code being inserted at that moment,
                // for the message to name.
                const RejillaTexto antes = g;
                QString entrando = elegidos->first();
                try {
                    pon_columna(Referencia);
                    g.setText(entrando);
                    foco = FocoTicket::Rejilla;
                    insertar_articulo(entrando, false);
                    services().processEvents();
                    for (int i = 1; i < elegidos->size(); ++i) {
                        entrando = elegidos->at(i);
                        nuevo_articulo(false);
                        // Set again for each article: one that merged into an earlier line went
                        // through eliminar_articulo and seleccionarFila, which clears it, and the
                        // next insertion would then be skipped.
                        InsertandoArticulo = true;
                        pon_columna(Referencia);
                        g.setText(entrando);
                        insertar_articulo(entrando, false);
                        services().processEvents();
                    }
                    calcula_totales();
                } catch (const std::exception& e) {
                    InsertandoArticulo = insertando;
                    estado().CodigosSeleccionados = QStringList { QString() };
                    if (!es_desbordamiento(e))
                        throw;
                    // None of the articles chosen goes on when one cannot.
                    rechaza_articulo_desbordado(antes, entrando);
                    break;
                }
                InsertandoArticulo = insertando;
                estado().CodigosSeleccionados = QStringList { QString() };
            } else if (columna != Talla && columna != Detalle && columna != Precio && columna != Descuento) {
                break;
            } else if (!toma_ticket_para_cambio()) {
                // Nothing is chosen for a line that takes no change.
                txtEdit.Visible = false;
                foco = FocoTicket::Rejilla;
            } else if (columna == Talla || columna == Detalle) {
                const QString referencia = g.TextMatrix(g.Row, Referencia);
                const auto r = dialogos ? dialogos->elige_tarifa(3, referencia, 0) : std::nullopt;
                if (!r)
                    break;
                // The picker returns size and detail together. The cell not being edited is
                // written at once, and the current one goes through the box, so both end up coming
                // from the same choice.
                if (columna == Talla) {
                    g.setTextMatrix(g.Row, Detalle, r->second.left(kLargoDetalleLinea));
                    muestra_edicion(r->first);
                } else {
                    g.setTextMatrix(g.Row, Talla, r->first);
                    muestra_edicion(r->second);
                }
            } else if (columna == Precio) {
                const auto r = dialogos ? dialogos->elige_tarifa(1, g.TextMatrix(g.Row, Referencia), 0) : std::nullopt;
                if (r)
                    muestra_edicion(r->second);
            } else if (columna == Descuento) {
                const auto r = dialogos ? dialogos->elige_tarifa(
                                   2, g.TextMatrix(g.Row, Referencia), cliente_de_panel_ticket(PanelTicket[6]))
                                        : std::nullopt;
                if (r)
                    muestra_edicion(r->second);
            }
            break;
        }
        case Qt::Key_F9: {
            // Asked only of a ticket that may change: a charged one says why
            // not, and its line keeps what is stored.
            if (!toma_ticket_para_cambio()) {
                txtEdit.Visible = false;
                foco = FocoTicket::Rejilla;
                break;
            }
            QString respuesta;
            // Asks again until the answer is a number. Cancelling gives an empty text, which ends
            // the loop and changes nothing.
            for (;;) {
                const std::optional<QString> r
                    = services().inputBox(QStringLiteral("Introduzca Cantidad: "), TituloFormulario, QString());
                respuesta = r.value_or(QString()).left(9);
                if (respuesta.isEmpty() || vb::isNumeric(QVariant(respuesta)))
                    break;
                mensaje(QStringLiteral("Solo se permiten números"), int(MsgIcon::Information), TituloFormulario);
            }
            // The line's amount and the totals follow the quantity at once.
            if (!respuesta.isEmpty() && pon_cantidad_tecleada(g.Row, respuesta, respuesta))
                calcula_totales();
            // The edit box only showed the cell's own text: it is closed
            // without entering it again (on the reference column that would
            // add one more unit of the article).
            txtEdit.Visible = false;
            foco = FocoTicket::Rejilla;
            gridArticulos_GotFocus();
            break;
        }
        case Qt::Key_Escape:
            // With the box hidden and the focus set directly, neither txtEdit_LostFocus nor
            // gridArticulos_GotFocus has anything to store, so the cell keeps what it had.
            txtEdit.Visible = false;
            foco = FocoTicket::Rejilla;
            gridArticulos_GotFocus();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The flag makes gridArticulos_GotFocus move on to the next column once the cell has
            // been stored, which is how Enter walks along the line.
            InsertandoArticulo = true;
            da_foco_rejilla();
            break;
        case Qt::Key_Up:
            // The focus change stores the open box while the row is still the old one. Moving the
            // row first would put the text on the wrong line.
            da_foco_rejilla();
            services().processEvents();
            if (g.Row > 1)
                pon_fila(g.Row - 1);
            break;
        case Qt::Key_Down:
            da_foco_rejilla();
            services().processEvents();
            if (g.Row < g.Rows() - 1)
                pon_fila(g.Row + 1);
            break;
        default:
            break;
        }
    } catch (const std::exception&) {
        // Ends without a message.
    }
}

void TicketPantalla::btnSubirLinea_Click()
{
    RejillaTexto& g = gridArticulos;
    // Row 1 is the first line; the test keeps the cursor off the headings. On the top line nothing
    // moves, and the line is just selected again.
    if (g.Rows() > 1 && g.Row - 1 >= 1) {
        pon_celda(g.Row - 1, Referencia);
        g.seleccionaFilaActual();
    }
    int fila = 999;
    seleccionarFila(fila);
}

void TicketPantalla::btnBajarLinea_Click()
{
    RejillaTexto& g = gridArticulos;
    if (g.Rows() > 1 && g.Row + 1 < g.Rows()) {
        pon_celda(g.Row + 1, Referencia);
        g.seleccionaFilaActual();
        calcula_totales();
    }
    int fila = 999;
    seleccionarFila(fila);
}

// ---------------------------------------------------------------- quantity, price and deletion

bool TicketPantalla::hay_linea_y_entrada()
{
    // Looks at the current cell, not at the reference column by name. seleccionarFila leaves the
    // cursor on Referencia, so after a line is selected this is its article code.
    if (gridArticulos.Text().isEmpty()) {
        mensaje(QStringLiteral("Tienes que introducir un Articulo"), int(MsgIcon::None));
        return false;
    }
    if (etiNumero.isEmpty()) {
        mensaje(QStringLiteral("Tienes que introducir el importe "), int(MsgIcon::None));
        return false;
    }
    return true;
}

void TicketPantalla::reanuda_balanza()
{
    // Once a typed figure has been used, polling starts again and the entry is cleared, so the
    // next number shown is a weight.
    if (ajuste_tpv_si(QStringLiteral("ActivarBalanza")) && !Timer2) {
        Timer2 = true;
        etiNumero.clear();
    }
}

void TicketPantalla::btnArtCantidad_Click()
{
    RejillaTexto& g = gridArticulos;
    if (!hay_linea_y_entrada())
        return;
    // Refused, the figure typed goes with the change it was for.
    if (refusa_cambio_de_importe() || !toma_ticket_para_cambio()) {
        etiNumero.clear();
        return;
    }
    const int columna = g.Col;
    if (!vb::isNumeric(QVariant(etiNumero)))
        etiNumero = QStringLiteral("0");
    const int fila = g.Row;
    const double entrada = valor_texto(etiNumero);
    // Kept as text so that a refusal further down restores exactly what the cell showed.
    const QString cantidadAntes = g.TextMatrix(fila, Cantidad);
    const double cantidad = valor_texto(cantidadAntes);
    // A quantity the ticket cannot hold is refused before anything is
    // logged or sent of it.
    const auto rechaza = [&] {
        g.Col = columna;
        etiNumero.clear();
    };
    // A fraction the ticket's quantities do not write is said, never
    // rounded to another quantity.
    QString regla;
    // Only a readable figure that the cell cannot write exactly is refused here. A text that
    // lee_cifra_tecleada cannot read at all goes on to the size check below.
    if (lee_cifra_tecleada(etiNumero, false) && !cifra_de_casilla(false, Cantidad, etiNumero, regla)) {
        dice_cifra_rechazada(etiNumero, regla);
        rechaza();
        return;
    }
    if (!pon_cifra_linea(fila, Cantidad, texto_cantidad(entrada), etiNumero)) {
        rechaza();
        return;
    }
    // Taking units off leaves a trace and raising the quantity does not. From 5 to 3 at 4,00, the
    // log gets 2 units and 8,00.
    if (entrada < cantidad) {
        const double quitadas = cantidad - entrada;
        const Currency precio = Currency::fromDouble(valor_texto(g.TextMatrix(fila, Precio)));
        Currency importe;
        try {
            // The value of the units removed can overflow even though the ticket holds the new
            // quantity. The cell then gets its old text back before anything is logged.
            importe = precio * Currency::fromDouble(quitadas);
        } catch (const std::exception& e) {
            if (!es_desbordamiento(e))
                throw;
            g.setTextMatrix(fila, Cantidad, cantidadAntes);
            dice_cifra_rechazada(etiNumero);
            rechaza();
            return;
        }
        const int16_t camarero = codigo_combo_ticket(comCamarero);
        const auto ticket = int32_t(valor_texto(bdCampo[0]));
        // The new quantity is already in the cell at this point, so a denied right has to put the
        // old one back and total again. The log and the kitchen come after this, so neither hears
        // of a change that was refused.
        if (!permite_quitar_unidades(fila, quitadas)) {
            g.setTextMatrix(fila, Cantidad, cantidadAntes);
            g.Col = columna;
            calcula_totales();
            etiNumero.clear();
            return;
        }
        escribe_linea_log(comCamarero + QStringLiteral(" ha quitado unidades de la línea en la FS: ") + bdCampo[0]
            + QStringLiteral(" el art: ") + g.TextMatrix(fila, Descripcion) + QStringLiteral(" cnt: ")
            + numero_general_ticket(quitadas) + QStringLiteral(" Precio: ") + g.TextMatrix(fila, Precio)
            + QStringLiteral(" total: ") + numero_general_ticket(importe));
        auditoria::registra_log_usuario(auditoria::operacion_log::CambiarUnidades, camarero, ticket,
            g.TextMatrix(fila, Referencia), g.TextMatrix(fila, Descripcion),
            entero_log_ticket(numero_general_ticket(quitadas)), al_log_ticket(precio, moneda_ticket()),
            al_log_ticket(precio, moneda_ticket()), al_log_ticket(importe, moneda_ticket()));
        anula_lo_enviado(fila, entrada, false);
    }
    const QString referencia = g.TextMatrix(fila, Referencia);
    if (!contiene_signo_mas(referencia)) {
        Articulo a;
        // An article without a kitchen printer keeps its printed count equal to its quantity, so
        // it never looks as if units were waiting to be sent. A combined reference names two
        // articles and is left out, as no single one can be looked up.
        if (lee_articulo(referencia, a) && a.impresora == 0)
            g.setTextMatrix(fila, CantidadImpresa2, texto_cantidad(entrada));
    }
    g.Col = columna;
    calcula_totales();
    etiNumero.clear();
    reanuda_balanza();
    int f = 999;
    seleccionarFila(f);
}

bool TicketPantalla::permite_quitar_unidades(int fila, double quitadas)
{
    // Raising or keeping the quantity is free, and so is lowering it with the permission. A
    // refusal shows a message and is itself logged, with a total of zero because nothing was taken
    // off.
    if (quitadas <= 0 || PermisoCambiarCantidad)
        return true;
    RejillaTexto& g = gridArticulos;
    mensaje(QStringLiteral("No puedes introducir menos cantidades de las que hay ya"), int(MsgIcon::None));
    const Currency precio = Currency::fromDouble(valor_texto(g.TextMatrix(fila, Precio)));
    auditoria::registra_log_usuario(auditoria::operacion_log::Varios, codigo_combo_ticket(comCamarero),
        int32_t(valor_texto(bdCampo[0])), QStringLiteral(" "), QStringLiteral("Intento Bloqueado de Reducir Cantidad"),
        entero_log_ticket(numero_general_ticket(quitadas)), al_log_ticket(precio, moneda_ticket()),
        al_log_ticket(precio, moneda_ticket()), Currency());
    return false;
}

void TicketPantalla::anula_lo_enviado(int fila, double cantidadNueva, bool comoLinea)
{
    RejillaTexto& g = gridArticulos;
    // A line of no article (a discount made up on a merge) goes to no
    // kitchen, whatever its marks.
    if (g.TextMatrix(fila, Referencia).isEmpty() || g.TextMatrix(fila, Impreso2) == QStringLiteral("No")
        || !vb::isNumeric(QVariant(g.TextMatrix(fila, CantidadImpresa2))))
        return;
    // The kitchen may have less than the mark says: a slip of the line this
    // terminal saw go out (stored now, when the file takes it), or, for a
    // line deleted, one that another terminal began and nobody knows how it
    // ended (its save keeps the rest of it to ask about). No more is
    // cancelled than the kitchen surely has.
    const std::optional<double> nivel = nivel_cocina(fila, comoLinea);
    const QString impresa = g.TextMatrix(fila, CantidadImpresa2);
    // Quantities keep a few decimals; a difference below this is none.
    constexpr double kMargen = 0.00005;
    double enviadas = valor_texto(impresa);
    // Example: 5 marked as sent, a kitchen level of 4 and 1 unit already waiting to be cancelled
    // give min(5, 4 - 1) = 3. Lowering the line to 2 then cancels 1 unit and not 3. Without the
    // subtraction, the unit already waiting would be cancelled twice.
    if (nivel)
        enviadas = std::min(enviadas, std::max(0.0, *nivel - unidades_por_anular(fila)));
    const double quedan = std::max(0.0, cantidadNueva);
    // Cancels what the kitchen has beyond the new quantity. Lowering 5 to 3 when only 2 were sent
    // gives a negative number, and the kitchen is told nothing.
    const double anuladas = enviadas - quedan;
    if (anuladas <= kMargen)
        return;
    // No slip, no word to the kitchen: it keeps what it was sent, and so
    // does the line's mark, so raising the line again orders nothing twice.
    if (!anulaciones || !anulaciones->se_imprimen())
        return;
    // What the kitchen still has stays marked sent, so the next order
    // neither cancels it again nor sends it twice.
    g.setTextMatrix(fila, CantidadImpresa2, texto_cantidad(quedan));
    // For a deleted line, row and units go as 0, because eliminar_articulo takes the row away
    // right afterwards and the notice must not point to it. A line that stays passes its row, so
    // the units can be followed with it.
    anula_en_cocina(g.TextMatrix(fila, Referencia),
        (comoLinea ? texto_cantidad(anuladas) : numero_general_ticket(anuladas)) + QStringLiteral(" - ")
            + g.TextMatrix(fila, Descripcion),
        comoLinea ? 0 : fila, comoLinea ? 0 : anuladas, anuladas);
}

bool TicketPantalla::pon_cantidad_tecleada(int fila, const QString& texto, const QString& tecleado)
{
    // The right is asked while the cell still shows the old quantity, because the units removed
    // are worked out from it. Both quantities are compared as read from the cell, so the kitchen
    // gets the difference that was really written.
    const double antes = valor_texto(gridArticulos.TextMatrix(fila, Cantidad));
    if (!permite_cifra_camarero(fila, Cantidad, texto) || !pon_cifra_linea(fila, Cantidad, texto, tecleado))
        return false;
    const double ahora = valor_texto(gridArticulos.TextMatrix(fila, Cantidad));
    if (ahora < antes)
        anula_lo_enviado(fila, ahora, false);
    return true;
}

void TicketPantalla::btnArtPrecio_Click()
{
    if (refusa_cambio_de_importe()) {
        etiNumero.clear();
        return;
    }
    if (!permite_derecho(QStringLiteral("btnArtPrecio")))
        return;
    if (!toma_ticket_para_cambio()) {
        etiNumero.clear();
        return;
    }
    RejillaTexto& g = gridArticulos;
    const int fila = g.Row;
    Articulo a;
    // Such an article is priced at zero by linea_prevista, so a price typed for it is refused.
    if (lee_articulo(g.TextMatrix(fila, Referencia), a) && a.noImpFinal) {
        mensaje(QStringLiteral("No se puede poner precio un artículo que no se imprime en  el ticket final"),
            int(MsgIcon::None));
        return;
    }
    const QString noModificar = ajuste_tpv_ticket(QStringLiteral("chkNoModificarPrecio"));
    // When prices may not be changed, the key only puts a minus in front of the entry: "5" becomes
    // "-5". Any old minus is removed first, so pressing twice does not give "--5".
    if (!noModificar.isEmpty() && noModificar != QStringLiteral("No")) {
        etiNumero = QStringLiteral("-") + QString(etiNumero).remove(u'-');
        return;
    }
    if (!hay_linea_y_entrada())
        return;
    const int columna = g.Col;
    // The column moves to the price while the change runs, and each way out below has to put it
    // back.
    g.Col = Precio;
    if (!vb::isNumeric(QVariant(etiNumero)))
        etiNumero = QStringLiteral("0");
    // A fraction of a currency without decimals (the keypad's point in
    // pesetas) is said, never rounded to another price.
    QString regla;
    if (lee_cifra_tecleada(etiNumero, true) && !cifra_de_casilla(false, Precio, etiNumero, regla)) {
        dice_cifra_rechazada(etiNumero, regla);
        g.Col = columna;
        etiNumero.clear();
        return;
    }
    const double entrada = valor_texto(etiNumero);
    Currency nuevo;
    try {
        nuevo = Currency::fromDouble(entrada);
    } catch (const std::exception& e) {
        if (!es_desbordamiento(e))
            throw;
        dice_cifra_rechazada(etiNumero);
        g.Col = columna;
        etiNumero.clear();
        return;
    }
    // The old price has to be read before pon_cifra_linea overwrites it, since the log needs both.
    const Currency precio = Currency::fromDouble(valor_texto(g.TextMatrix(fila, Precio)));
    if (!pon_cifra_linea(fila, Precio, formatea_valor(QVariant::fromValue(nuevo), moneda_ticket()), etiNumero)) {
        g.Col = columna;
        etiNumero.clear();
        return;
    }
    // Lowering a price is logged with what it costs: from 10,00 to 8,00 on 3 units is 6,00.
    // Raising it is not logged.
    if (nuevo < precio) {
        const double cantidad = valor_texto(g.TextMatrix(fila, Cantidad));
        const Currency perdido = (precio - nuevo) * Currency::fromDouble(cantidad);
        escribe_linea_log(comCamarero + QStringLiteral(" ha Reducido el prcio en la línea en la FS: ") + bdCampo[0]
            + QStringLiteral(" el art: ") + g.TextMatrix(fila, Descripcion) + QStringLiteral(" cnt: ")
            + g.TextMatrix(fila, Cantidad) + QStringLiteral(" Precio: ") + numero_general_ticket(nuevo)
            + QStringLiteral(" total: ") + numero_general_ticket(perdido));
        auditoria::registra_log_usuario(auditoria::operacion_log::CambiarPrecio, codigo_combo_ticket(comCamarero),
            int32_t(valor_texto(bdCampo[0])), g.TextMatrix(fila, Referencia), g.TextMatrix(fila, Descripcion),
            entero_log_ticket(g.TextMatrix(fila, Cantidad)), al_log_ticket(precio, moneda_ticket()),
            al_log_ticket(nuevo, moneda_ticket()), al_log_ticket(perdido, moneda_ticket()));
    }
    g.Col = columna;
    calcula_totales();
    etiNumero.clear();
    services().processEvents();
    reanuda_balanza();
    int f = 999;
    seleccionarFila(f);
}

void TicketPantalla::btnArtEliminar_Click()
{
    // The right is asked for the button only. insertar_articulo also calls eliminar_articulo to
    // drop its spare row, and that must not depend on the waiter.
    if (permite_derecho(QStringLiteral("btnArtEliminar")))
        eliminar_articulo(0);
}

void TicketPantalla::eliminar_articulo(int fila)
{
    RejillaTexto& g = gridArticulos;
    // Lines can be deleted only if the setting says exactly "No"; any other text, the empty one
    // included, blocks it without a message.
    if (ajuste_tpv_ticket(QStringLiteral("NoEliminarLineas")) != QStringLiteral("No"))
        return;
    if (Estado == EstadoTicket::Cerrado) {
        dice_cobrado_de_factura();
        return;
    }
    if (refusa_cambio_de_importe() || !toma_ticket_para_cambio())
        return;
    // Row 0, the headings, is never deleted, so 0 is free to mean the current row.
    if (fila != 0)
        pon_fila(fila);
    g.Redraw = false;
    const int r = g.Row;
    // A blank row (the empty line of a new ticket, or a row prepared for an
    // article that went into an earlier line) is no deleted line.
    const bool enBlanco = g.TextMatrix(r, Referencia).isEmpty() && g.TextMatrix(r, Descripcion).isEmpty();
    if (!enBlanco) {
        // Runs each log or notice on its own: with CapturaErrores on, one that fails does not keep
        // the next ones or the deletion from happening; otherwise the error goes to the caller.
        auto paso = [](const std::function<void()>& f) {
            try {
                f();
            } catch (const std::exception& e) {
                if (!estado().CapturaErrores)
                    throw;
            }
        };
        paso([&] {
            escribe_linea_logeli(comCamarero + QStringLiteral(" ha eliminado la línea en la FS: ") + bdCampo[0]
                + QStringLiteral(" el art: ") + g.TextMatrix(r, Descripcion) + QStringLiteral(" Total: ")
                + g.TextMatrix(r, Importe));
        });
        // Told to the kitchen once the ticket is stored without it.
        paso([&] { anula_lo_enviado(r, 0, true); });
        paso([&] {
            if (RegistrarBorrados && vb::isNumeric(QVariant(g.TextMatrix(r, Precio))))
                auditoria::registra_log_usuario(auditoria::operacion_log::EliminarLinea,
                    int16_t(extrae_codigo_texto(comCamarero)), int32_t(valor_texto(bdCampo[0])), g.TextMatrix(r, Referencia),
                    g.TextMatrix(r, Descripcion), entero_log_ticket(g.TextMatrix(r, Cantidad)),
                    al_log_ticket(Currency::fromDouble(valor_texto(g.TextMatrix(r, Precio))), moneda_ticket()),
                    al_log_ticket(Currency::fromDouble(valor_texto(g.TextMatrix(r, Importe))), moneda_ticket()),
                    al_log_ticket(Currency::fromDouble(valor_texto(g.TextMatrix(r, Importe))), moneda_ticket()));
        });
    }
    txtEdit.Visible = false;
    // A line the kitchen may have without its marks is asked about at the
    // next send, deleted or not.
    if (!enBlanco && !g.TextMatrix(r, EnvioCocina).isEmpty())
        ClavesQuitadas << g.TextMatrix(r, EnvioCocina);
    // Must be told before the rows move, so that the cancellations noted for the lines below
    // follow them to their new row numbers.
    sigue_filas_anuladas(r, -1);
    // A row in the middle is closed by copying the ones below up. The only row is emptied and
    // kept, because the grid needs one line to enter articles on. The last row of several is cut
    // off, after the cursor has stepped up so that it never points past the end.
    if (r < g.Rows() - 1) {
        for (int i = r; i < g.Rows() - 1; ++i)
            g.copiaFila(i + 1, i);
        g.setRows(g.Rows() - 1);
    } else if (r == 1) {
        g.vaciaFila(1);
    } else {
        g.Row = r - 1;
        g.setRows(g.Rows() - 1);
    }
    g.Row = g.Rows() - 1;
    g.Redraw = true;
    refresca_boton_terminar();
    calcula_totales();
    if (MostrarReferencias)
        g.Col = Referencia;
    int f = 999;
    seleccionarFila(f);
}

// ---------------------------------------------------------------- pickers

QString TicketPantalla::texto_nivel_precio(int nivel)
{
    switch (nivel) {
    case 2:
        return QStringLiteral("PVP Mesa");
    case 3:
        return QStringLiteral("PVP Terraza");
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
        return QStringLiteral("  Precio %1").arg(nivel);
    default:
        return QStringLiteral("PVP Barra");
    }
}

void TicketPantalla::muestra_nivel_precios() { btnPreciosCaption = texto_nivel_precio(NivelPrecio); }

void TicketPantalla::selecciona_ultima_linea()
{
    RejillaTexto& g = gridArticulos;
    txtEdit.Visible = false;
    // Assigned directly, which skips gridArticulos_LeaveCell; that is fine here because the box
    // was hidden first and has nothing to store.
    g.Row = g.Rows() - 1;
    g.Col = Referencia;
    g.RowSel = g.Row;
    g.ColSel = g.Cols() - 1;
}

void TicketPantalla::editar_notas_ticket()
{
    // Without dialogs, or when the user cancels, there is no text and the note stays. The ticket
    // is taken only once there is a text to store, so looking at the note changes nothing.
    const std::optional<QString> r = dialogos ? dialogos->pide_texto(NotasTicket, true) : std::nullopt;
    if (r && toma_ticket_para_cambio())
        NotasTicket = *r;
    services().processEvents();
}

void TicketPantalla::cambiar_descripcion_linea()
{
    try {
        if (!permite_derecho(QStringLiteral("btnArtDescripcion")))
            return;
        RejillaTexto& g = gridArticulos;
        if (g.TextMatrix(g.Row, Referencia).isEmpty()) {
            mensaje(QStringLiteral("Tiens que seleccionar una línea con articulo."), int(MsgIcon::None));
            return;
        }
        txtEdit.Visible = false;
        // The column must be set before the dialog opens, because g.Text() and g.setText() work on
        // the current cell.
        g.Col = Descripcion;
        const std::optional<QString> r = dialogos ? dialogos->pide_texto(g.Text(), false) : std::nullopt;
        if (r && toma_ticket_para_cambio())
            g.setText(r->left(kLargoDescripcionLinea));
        services().processEvents();
        selecciona_ultima_linea();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void TicketPantalla::elegir_detalle_linea()
{
    try {
        RejillaTexto& g = gridArticulos;
        if (g.TextMatrix(g.Row, Referencia).isEmpty()) {
            mensaje(QStringLiteral("Tiens que seleccionar una línea con articulo."), int(MsgIcon::None));
            return;
        }
        txtEdit.Visible = false;
        g.Col = Detalle;
        // The picker gets the first two columns of [Detalles], whatever they are called. value()
        // gives an empty name if there are fewer, where at() would fail.
        QStringList campos;
        for (const db::FieldDef& f : base_empresa_abierta().tableDef(QStringLiteral("Detalles")).fields)
            campos << f.name;
        const auto r = dialogos
            ? dialogos->elige_detalle(QStringLiteral("Detalles"), campos.value(0), campos.value(1), g.Text())
            : std::nullopt;
        if (r && toma_ticket_para_cambio())
            g.setText(r->second.left(kLargoDetalleLinea));
        services().processEvents();
        selecciona_ultima_linea();
        int f = 999;
        seleccionarFila(f);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void TicketPantalla::elegir_nivel_precio()
{
    try {
        if (!permite_derecho(QStringLiteral("btnPrecios")))
            return;
        const std::optional<int> r = dialogos ? dialogos->elige_nivel_precio() : std::nullopt;
        if (!r)
            return;
        // From now on lee_cliente no longer lets the customer's tariff replace the level chosen.
        // The new level counts for articles entered afterwards; lines already on the ticket keep
        // their price, as the grid is not touched here.
        NivelPrecioFijado = true;
        NivelPrecio = int16_t(*r);
        muestra_nivel_precios();
        etiImportes[20] = btnPreciosCaption;
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

} // namespace vq::pos
