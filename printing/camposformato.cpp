/*
 * Turns one item of a print format into the text it prints, plus the rules, boxes and memo rows
 * that a page painter draws later. The entry point, dime_valor_campo_formato, packs the records
 * into a Peticion, follows the route that the context's vocabulary and section select, and applies
 * the footer's zero rule to the finished text. Handlers are found by exact name in a table; on the
 * general route a name without one is read as a column of the detail line or of the header.
 * Document totals are shared between items through ContextoFormato, while currency, decimals and
 * error handling come from the global state.
 */
#include "printing/camposformato.h"

#include "core/consultas.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "documents/documentos.h"
#include "documents/textosimporte.h"
#include "platform/context.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/vbruntime.h"
#include "printing/camposinternos.h"
#include "printing/paginaformato.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace vq::impresion {

using namespace detalle;

// ---------------------------------------------------------------- records

RegistroFormato RegistroFormato::de_valores(const QVariantMap& valores, const QStringList& memos)
{
    RegistroFormato r;
    // Marks the record as present even when valores is empty, so hay() is true and a missing
    // column fails as "not found" rather than as "no record".
    r.m_filas = true;
    // Keys are folded to lower case here and on each lookup. Two keys that differ only in case
    // collapse into one, and the later in the map's order wins.
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        r.m_valores.insert(it.key().toLower(), it.value());
    for (const QString& m : memos)
        r.m_memos.insert(m.toLower());
    return r;
}

bool RegistroFormato::tiene(const QString& campo) const
{
    // A recordset takes precedence over the stored values; a record with neither answers false
    // instead of failing, so callers can probe for optional columns.
    if (m_rs)
        return m_rs->hasField(campo);
    return m_filas && m_valores.contains(campo.toLower());
}

QVariant RegistroFormato::valor(const QString& campo) const
{
    if (m_rs)
        return m_rs->value(campo);
    if (!m_filas)
        throw VqError(err::NoCurrentRecord, QStringLiteral("No hay un registro activo"));
    // A lookup by constFind keeps a missing column, which throws, apart from a column that is
    // present with a Null value, which is returned as it is.
    const auto it = m_valores.constFind(campo.toLower());
    if (it == m_valores.cend())
        throw VqError(err::ItemNotFound, QStringLiteral("Elemento no encontrado en esta colección"));
    return *it;
}

bool RegistroFormato::es_memo(const QString& campo) const
{
    if (m_rs) {
        // An absent column gives a negative index and counts as not memo, so asking for its type
        // does not fail; reading its value is what reports the error.
        const int i = m_rs->fieldIndex(campo);
        return i >= 0 && m_rs->fieldType(i) == db::FieldType::Memo;
    }
    return m_memos.contains(campo.toLower());
}

ReglasVocabulario reglas_vocabulario(Vocabulario v, SeccionCampos s, bool linea_incluida)
{
    ReglasVocabulario r;
    // Every vocabulary but the till's counts as a document engine here, the HTML export and the
    // PDF renderer included.
    const bool motor_documento = v != Vocabulario::ReciboTpv;
    r.bloque_cabecera = motor_documento && s == SeccionCampos::Cabecera;
    // linea_incluida affects this rule alone: a line of an included delivery note leaves the
    // receipt's detail route and goes on to the general name table.
    r.detalle_recibo = s == SeccionCampos::Detalle && !linea_incluida
        && (v == Vocabulario::ReciboTpv || v == Vocabulario::DocumentoRecibo);
    r.descripcion_entera = motor_documento;
    r.pie_recibo_documento = v == Vocabulario::DocumentoRecibo && s == SeccionCampos::Pie;
    r.base_hueco_pagina
        = v == Vocabulario::DocumentoPagina || v == Vocabulario::DocumentoRecibo || v == Vocabulario::Html;
    if (s == SeccionCampos::Pie) {
        using Cero = ReglasVocabulario::Cero;
        // The till gets the page rule even though it may print on a receipt format;
        // dime_valor_campo_formato settles that case later by looking at the format's "Ticket"
        // column. Outside the footer the default SeImprime stays.
        r.cero_pie = v == Vocabulario::Pdf   ? Cero::Pdf
            : v == Vocabulario::Html         ? Cero::Html
            : v == Vocabulario::DocumentoRecibo ? Cero::SeImprime
                                                : Cero::FormatoPagina;
    }
    return r;
}

const documentos::TotalesDocumento& ContextoFormato::totales(int32_t numero, const QString& tipo)
{
    // The cache holds one document at a time, keyed by number and type. Asking for another
    // replaces it, so a reference returned earlier must not be kept across such a call.
    if (!m_totales || m_numero != numero || m_tipo != tipo) {
        // Emptied before computing, so that if calcula_documento throws, the next call computes
        // again instead of returning figures of the previous document under a stale key.
        m_totales.reset();
        m_totales = documentos::calcula_documento(numero, tipo);
        m_numero = numero;
        m_tipo = tipo;
        // As a computation of the document's totals leaves it.
        documentos::publica_desglose(m_totales->desglose);
    }
    return *m_totales;
}

// ---------------------------------------------------------------- shared steps

namespace detalle {

    QString sin_tipo(const QVariant& v) { return formatea_valor(v); }
    QString con_tipo(const QVariant& v, int tipo) { return formatea_valor(v, tipo); }

    int tipo_de(const QVariant& v)
    {
        // Null is an error here rather than 0, since 0 would pass for a real code and silently
        // choose a branch.
        if (!v.isValid() || v.isNull())
            throw VqError(vb::kInvalidUseOfNull, QStringLiteral("Uso no válido de Null"));
        return v.toInt();
    }

    double numero(const QVariant& v)
    {
        if (!v.isValid() || v.isNull())
            throw VqError(vb::kInvalidUseOfNull, QStringLiteral("Uso no válido de Null"));
        // Currency is tested first so that the value goes through its own conversion and not
        // through QVariant's generic one.
        if (v.metaType() == QMetaType::fromType<Currency>())
            return v.value<Currency>().toDouble();
        // Text that does not read as a number, an empty string included, ends in a type mismatch
        // instead of counting as 0.
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            throw VqError(err::TypeMismatch, QStringLiteral("No coinciden los tipos"));
        return d;
    }

    Currency importe(const QVariant& v)
    {
        // An amount that is already Currency is returned untouched, with no detour through double
        // that could disturb its decimals.
        if (v.metaType() == QMetaType::fromType<Currency>())
            return v.value<Currency>();
        return Currency::fromDouble(numero(v));
    }

    namespace {
        int decimales_tipo(int tipo)
        {
            // The decimals are read from the global state on each call, so a changed setting takes
            // effect at the next item. An unlisted type rounds to whole units.
            const EstadoGlobal& e = estado();
            switch (tipo) {
            case 1:
                return e.DecimalesPesetas;
            case 2:
                return e.DecimalesEuros;
            case 3:
                return e.DecimalesCantidades;
            case 4:
                return e.DecimalesDescuento;
            case 5:
                return e.DecimalesTotal;
            case 6:
                return e.DecimalesCantTicket;
            default:
                return 0;
            }
        }
    } // namespace

    // The setting is capped at 4 decimals before it reaches the rounding, the same limit
    // en_otra_moneda applies to its quotient.
    Currency redondea(Currency v, int tipo) { return v.roundHalfUp(std::min(decimales_tipo(tipo), 4)); }

    // Rounds by writing the number as it would print and reading it back, so the result matches
    // the printed figure exactly.
    double redondea(double v, int tipo) { return texto_a_double(formatea_valor(v, tipo)); }

    QString texto_importe(Currency v, int tipo) { return formatea_valor(QVariant::fromValue(v), tipo); }

    Currency lee_importe(const QString& texto) { return Currency::fromDouble(texto_a_double(texto)); }

    QString busca(const QString& tabla, const QVariant& clave, const QString& columna, bool con_codigo, bool con_aviso)
    {
        return dime_campo_tabla(tabla, clave, columna, con_codigo, con_aviso);
    }

    QString de_maestro(
        const RegistroFormato& registro, const QString& codigo, const QString& tabla, const QString& columna)
    {
        // A record without that code (a customer without a payment method)
        // names no row of the master: nothing prints, and nothing is asked.
        const QString clave = sin_tipo(registro.valor(codigo));
        if (clave.trimmed().isEmpty())
            return {};
        return busca(tabla, clave, columna);
    }

    QString codigo_postal_de(const RegistroFormato& registro, const QString& codigo, const QString& tabla)
    {
        // The code is read as a number and written again with the layout of a code, so the printed
        // text follows that layout and not the way the master stores it.
        const int32_t cp = texto_a_long(de_maestro(registro, codigo, tabla, QStringLiteral("Codigo Postal")));
        return formatea_valor(QVariant(cp), tipo_valor::Codigo);
    }

    namespace {
        // a x 10^4 / b, rounded halves away from zero to `decimales`, kept
        // exact in 128 bits.
        Currency cociente(Currency a, Currency b, int decimales)
        {
            if (b.raw() == 0)
                throw VqError(err::DivisionByZero, QStringLiteral("División por cero"));
            // Both operands are raw values with the same scale, which cancels out, so num / den
            // counts units of the last decimal wanted. 1000 / 166.386 with 2 decimals gives q =
            // 601, that is 6.01. The last step divides Scale by escala, so decimales must not
            // exceed the decimals Currency holds.
            __int128 escala = 1;
            for (int i = 0; i < decimales; ++i)
                escala *= 10;
            const __int128 num = __int128(a.raw()) * escala;
            const __int128 den = b.raw();
            __int128 q = num / den;
            const __int128 r = num % den;
            // The sign comes from the operands because q may be 0 after truncation and then
            // carries none: -1 / 2 with 0 decimals has q = 0 and must still round to -1.
            const bool negativo = (num < 0) != (den < 0);
            // Twice the remainder is compared with the divisor to find a half without fractions.
            // For 10 / 4 with 0 decimals, q is 2 and the remainder is half the divisor, so q
            // becomes 3; for -10 / 4 it becomes -3.
            const __int128 r2 = (r < 0 ? -r : r) * 2;
            if (r2 >= (den < 0 ? -den : den))
                q += negativo ? -1 : 1;
            return Currency::fromRaw(int64_t(q * (Currency::Scale / escala)));
        }
    } // namespace

    QString en_segunda_moneda(const QString& texto) { return en_otra_moneda(texto, estado().MonedaPrincipal); }

    QString en_otra_moneda(const QString& texto, int moneda)
    {
        const EstadoGlobal& e = estado();
        const Currency a = lee_importe(texto);
        const Currency relacion = Currency::fromDouble(e.RelacionMonedas);
        // Checked after the conversion to Currency, so a rate too small for its decimals also
        // counts as zero. Both directions fail on it, not just the one that divides here.
        if (relacion.raw() == 0)
            throw VqError(err::DivisionByZero, QStringLiteral("División por cero"));
        // moneda is the currency the text is in, not the one wanted: 1 divides by the rate and
        // writes with the decimals of type 2, and any other value converts the opposite way and
        // writes with type 1.
        if (moneda == 1)
            return texto_importe(cociente(a, relacion, std::min(decimales_tipo(2), 4)), 2);
        return texto_importe(convierte_moneda(a, false, decimales_tipo(1)), 1);
    }

    int moneda_impresa(Peticion& p)
    {
        const int principal = estado().MonedaPrincipal;
        if (!p.cabecera.tiene(QStringLiteral("Moneda")))
            return principal;
        const int moneda = tipo_de(p.cabecera.valor(QStringLiteral("Moneda")));
        // The header's currency counts when both it and the main one are 1 or 2. With main 1, a
        // header with 2 gives 2 and a header with 0 gives 1; with main 3 the result is 3 whatever
        // the header says. A Null in the header has already thrown in tipo_de.
        return (moneda == 1 || moneda == 2) && (principal == 1 || principal == 2) ? moneda : principal;
    }

    QString total_documento(Peticion& p, const QString& nombre)
    {
        const QString tipo = sin_tipo(p.formato.valor(QStringLiteral("Fichero")));
        // Without a context the document is computed again for each total asked, and its breakdown
        // is published each time, just as ContextoFormato::totales does after a computation.
        if (!p.contexto) {
            const documentos::TotalesDocumento t = documentos::calcula_documento(p.numero, tipo, {}, false);
            documentos::publica_desglose(t.desglose);
            return documentos::texto_total_propio(t, nombre);
        }
        return documentos::texto_total_propio(p.contexto->totales(p.numero, tipo), nombre);
    }

    HuecoDesglose hueco_desglose(Peticion& p, int i)
    {
        HuecoDesglose h;
        // With a context the slot comes from the cached totals of this very document. The index i
        // is used as given, so the caller must pass an existing slot.
        if (p.contexto) {
            const QString tipo = sin_tipo(p.formato.valor(QStringLiteral("Fichero")));
            const documentos::Desglose& d = p.contexto->totales(p.numero, tipo).desglose;
            h = { d.tipo_iva(i), d.base_iva(i), d.cuota_iva(i), d.tipo_re(i), d.cuota_re(i), false };
            h.libre = h.tipo_iva == documentos::kSlotLibre;
            return h;
        }
        // Without a context nothing is computed here: the slots are read from the global state as
        // they stand, so that state must already hold the breakdown of the document being printed.
        const EstadoGlobal& e = estado();
        const auto n = size_t(i);
        h = { e.TiposIvaDesglose[n], e.BasesIvaDesglose[n], e.CuotasIvaDesglose[n], e.TiposReDesglose[n],
            e.CuotasReDesglose[n], false };
        // A free slot is recognised by a marker stored in place of its rate. The comparison is
        // exact because the marker is assigned and never calculated here; a 0 % rate is not by
        // itself a free slot.
        h.libre = h.tipo_iva == e.SlotLibreDesglose.toDouble();
        return h;
    }

} // namespace detalle

// ---------------------------------------------------------------- memo columns

int caracteres_linea_memo()
{
    const QString ajuste = settings().get(QStringLiteral("Opciones"), QStringLiteral("ImprimirCaracteresLinea"));
    const int n = ajuste.isEmpty() ? 70 : texto_a_entero(ajuste);
    return std::max(n, 1);
}

QStringList trocea_memo(const QString& texto, int longitud)
{
    longitud = std::max(longitud, 1);
    QStringList piezas;
    QString resto = texto;
    // With a length of 10, "uno dos tres cuatro" gives "uno dos ", "tres " and "cuatro". Text of
    // exactly the length stays whole. Each round removes at least one character, even when the
    // blank is the first one, so the loop ends.
    while (resto.size() > longitud) {
        const int blanco = resto.left(longitud).lastIndexOf(u' ');
        // A word longer than the line is cut at the line's length.
        const int corte = blanco >= 0 ? blanco + 1 : longitud;
        piezas << resto.left(corte);
        resto.remove(0, corte);
    }
    piezas << resto;
    return piezas;
}

double fin_banda_memo(bool pie, double vertical, double alto_cabecera, double alto)
{
    if (alto <= 0)
        return 0;
    // The header test is skipped for a footer item because its vertical counts from the top of the
    // footer band, and a small value there would pass for a place in the header. With a header of
    // 10 and a page of 29.7, a header item at 8 stops at 10 and one at 12 stops at 29.7.
    if (!pie && vertical < alto_cabecera)
        return alto_cabecera;
    return alto;
}

int filas_memo_en_banda(int filas, double y, double paso, double fin, const QString& campo)
{
    // Besides covering the cases without a limit, this leaves filas at 2 or more below, which
    // std::clamp needs for its lower bound of 1 not to exceed the upper one.
    if (filas <= 1 || fin <= 0 || paso <= 0)
        return filas;
    // Row k takes from y + k * paso to the next row's top; a hair of
    // rounding does not cost a row that ends on the band's foot.
    const double caben = std::floor((fin - y) / paso + 1e-6);
    // From y = 8 to fin = 10 with rows of 0.5 there is room for 4, so a memo of 6 rows prints 4.
    // When y is already past the foot the quotient is negative and the clamp raises it to 1.
    const int n = int(std::clamp(caben, 1.0, double(filas)));
    if (n < filas) {
        try {
            escribe_linea_log(QStringLiteral("Formato de impresión: el texto de \"") + campo
                + QStringLiteral("\" no cabe en su zona de la página; se imprimen %1 de sus %2 líneas")
                      .arg(n)
                      .arg(filas));
        } catch (const std::exception&) {
            // No log: the page is cut all the same.
        }
    }
    return n;
}

namespace detalle {

    bool es_campo_bloque_cabecera(const QString& campo)
    {
        // Built once, on the first call. Matching is exact in case and accents. The rule and box
        // names are not listed because resuelve_campo decides on them separately, by the kind of
        // format.
        static const QSet<QString> nombres = [] {
            QSet<QString> n;
            for (const char* c : { "Texto Fijo", "Nombre Empresa", "Razon Social Empresa", "Actividad Empresa",
                     "Domicilio Empresa", "Codigo Postal Empresa", "Poblacion Empresa", "Provincia Empresa",
                     "Pais Empresa", "Telefono 1 Empresa", "Telefono 2 Empresa", "Fax Empresa", "E-Mail Empresa",
                     "Web Empresa", "NIF Empresa", "Código Turismo", "Registro Mercantil Empresa",
                     "Registro Mercantil Empres", "Observaciones Empresa", "Nombre Caja", "Razon Social Cliente",
                     "Domicilio Cliente", "Codigo Postal Cliente", "Poblacion Cliente", "Provincia Cliente",
                     "Pais Cliente", "Telefono 1 Cliente", "Telefono 2 Cliente", "Fax Cliente", "E-Mail Cliente",
                     "Web Cliente", "NIF Cliente", "Zona Cliente", "Persona Contacto Cliente",
                     "Telefono Contacto Cliente", "Banco Cliente", "Domicilio Banco Cliente", "Poblacion Banco Cliente",
                     "Provincia Banco Cliente", "Entidad Banco Cliente", "Sucursal Banco Cliente", "DC Banco Cliente",
                     "Cuenta Banco Cliente", "IBAN Banco Cliente", "CC Para Imprimir Cliente", "Razon Social Proveedor",
                     "Domicilio Proveedor", "Codigo Postal Proveedor", "Poblacion Proveedor", "Provincia Proveedor",
                     "Pais Proveedor", "Telefono 1 Proveedor", "Telefono 2 Proveedor", "Fax Proveedor",
                     "E-Mail Proveedor", "Web Proveedor", "NIF Proveedor", "Nombre Camarero", "Nombre Mesa", "Personas",
                     "Nombre Tipo de Trabajo", "Nombre Representante", "Nombre Forma de Pago", "Numero (3 digitos)",
                     "Hora", "Tipo Portes", "Codigo Postal", "Numero Pagina", "Importe", "Importe en Letra",
                     "Importe en Euros", "Importe Parte" })
                n.insert(QString::fromUtf8(c));
            return n;
        }();
        return nombres.contains(campo);
    }

} // namespace detalle

namespace {

    // ------------------------------------------------------------ fixed kinds

    void texto_fijo(Peticion& p) { p.texto = sin_tipo(p.elemento.valor(QStringLiteral("Texto"))); }

    bool formato_ticket(const Peticion& p)
    {
        // A missing column or a Null means a page format, so a format is a receipt only when it
        // says so.
        if (!p.formato.tiene(QStringLiteral("Ticket")))
            return false;
        const QVariant v = p.formato.valor(QStringLiteral("Ticket"));
        return v.isValid() && !v.isNull() && v.toBool();
    }

    // A measure of the format in cm; 0 for one it does not give.
    double medida_formato(const Peticion& p, const QString& campo)
    {
        if (!p.formato.tiene(campo))
            return 0;
        const QVariant v = p.formato.valor(campo);
        return v.isValid() && !v.isNull() ? v.toDouble() : 0;
    }

    // An item of the footer of a page format.
    bool en_pie_pagina(const Peticion& p)
    {
        return p.elemento.tiene(QStringLiteral("Ubicacion"))
            && sin_tipo(p.elemento.valor(QStringLiteral("Ubicacion"))) == u"Pie" && !formato_ticket(p);
    }

    // Where an item's Vertical and FinVertical count from: the top of the
    // footer band for a footer item of a page, the page's top otherwise.
    double origen_banda(const Peticion& p)
    {
        if (!en_pie_pagina(p))
            return 0;
        // With a page of 29.7 and a footer of 5 the origin is 24.7, so a footer item whose
        // FinVertical is 2 ends at 26.7 from the top of the page.
        return medida_formato(p, QStringLiteral("Alto")) - medida_formato(p, QStringLiteral("Alto Pie"));
    }

    void dibuja(Peticion& p, DibujoFormato d)
    {
        // Without a list the drawing is dropped silently. The item's columns have been read by
        // then, so a Null measure fails in the same way whether or not anyone paints.
        if (p.dibujos)
            p.dibujos->push_back(std::move(d));
    }

    void linea_recta(Peticion& p)
    {
        // Only the end point is stored, since the start is the print position the painter already
        // has. p.texto is left alone, so a rule returns no text.
        const double x = numero(p.elemento.valor(QStringLiteral("FinHorizontal")));
        const double y = origen_banda(p) + numero(p.elemento.valor(QStringLiteral("FinVertical")));
        dibuja(p, { DibujoFormato::Clase::Linea, x, y, 0, {}, false });
    }

    void cuadro(Peticion& p, bool relleno)
    {
        const double x = numero(p.elemento.valor(QStringLiteral("FinHorizontal")));
        const double y = origen_banda(p) + numero(p.elemento.valor(QStringLiteral("FinVertical")));
        const auto color = uint32_t(documentos::dime_color_qb(sin_tipo(p.elemento.valor(QStringLiteral("Color")))));
        dibuja(p,
            { relleno ? DibujoFormato::Clase::CuadroSombreado : DibujoFormato::Clase::Cuadro, x, y, color, {}, false });
    }
    void cuadro_vacio(Peticion& p) { cuadro(p, false); }
    void cuadro_sombreado(Peticion& p) { cuadro(p, true); }

    // ------------------------------------------------------------ default branch

    void imprime_memo(Peticion& p, const QString& texto)
    {
        const double horizontal = numero(p.elemento.valor(QStringLiteral("Horizontal")));
        const double vertical = numero(p.elemento.valor(QStringLiteral("Vertical")));
        const double tamaño = numero(p.elemento.valor(QStringLiteral("Tamaño")));
        const bool derecha = sin_tipo(p.elemento.valor(QStringLiteral("Alineacion"))) == u"Derecha";
        const QStringList piezas = trocea_memo(texto, caracteres_linea_memo());
        // The rows stay in the item's band: a long text is cut at the band's
        // last whole row rather than run over the lines or off the page.
        const double y0 = origen_banda(p) + vertical;
        // Row height in centimetres, in proportion to the font size: size 10 gives about 0.49. The
        // same step both places the rows and decides how many fit, so the two must stay equal.
        const double paso = tamaño * 28.0 / 567.0;
        const double fin = fin_banda_memo(en_pie_pagina(p), vertical,
            medida_formato(p, QStringLiteral("Alto Cabecera")), medida_formato(p, QStringLiteral("Alto")));
        const int filas = filas_memo_en_banda(
            int(piezas.size()), y0, paso, fin, sin_tipo(p.elemento.valor(QStringLiteral("Campo"))));
        for (qsizetype n = 0; n < filas; ++n) {
            const QString& pieza = piezas[n];
            dibuja(p, { DibujoFormato::Clase::FilaMemo, horizontal, y0 + double(n) * paso, 0, pieza, derecha });
            // The returned text ends up as the last row printed, not the whole memo; the full set
            // of rows travels in dibujos. An empty memo still gives one empty row.
            p.texto = pieza;
        }
    }

    void columna_cabecera(Peticion& p)
    {
        const QString campo = sin_tipo(p.elemento.valor(QStringLiteral("Campo")));
        if (p.contexto && p.contexto->es(Vocabulario::Html)) {
            // The HTML export's foot: none without a header; a memo column
            // whole, for the export to write in pieces.
            if (!p.cabecera.hay())
                return;
            p.memo_impreso = p.cabecera.es_memo(campo);
            p.texto = sin_tipo(p.cabecera.valor(campo));
            return;
        }
        // The footer of a page reads the header without the found flag; a
        // memo column prints in rows there too, inside the footer band, not
        // as one line off the page's edge.
        const bool pie = en_pie_pagina(p) && p.cabecera.hay();
        // Here a memo comes back whole, as plain text, and the memo flag is not touched.
        if (!p.cabecera_encontrada && !pie) {
            p.texto = sin_tipo(p.cabecera.valor(campo));
            return;
        }
        // Read before the flag changes, so a column the header lacks throws and leaves
        // memo_impreso as the caller passed it.
        const QVariant v = p.cabecera.valor(campo);
        if (!p.cabecera.es_memo(campo)) {
            p.memo_impreso = false;
            p.texto = sin_tipo(v);
            return;
        }
        p.memo_impreso = true;
        imprime_memo(p, sin_tipo(v));
    }

    // ------------------------------------------------------------ the header block

    // Any other name of the header block: the header's column, only when the
    // document was found; a memo column in pieces on a page, whole on a
    // receipt format.
    void columna_bloque_cabecera(Peticion& p, const QString& campo, bool ticket)
    {
        // Leaves the text empty without an error, so a header that was not found prints blanks for
        // these names instead of failing on each one.
        if (!p.cabecera_encontrada)
            return;
        const QVariant v = p.cabecera.valor(campo);
        if (!ticket && p.cabecera.es_memo(campo)) {
            p.memo_impreso = true;
            // The HTML export shares the header block with the document engines but needs the memo
            // whole, so it gets the text and no drawing rows.
            if (p.contexto && p.contexto->es(Vocabulario::Html))
                p.texto = sin_tipo(v);
            else
                imprime_memo(p, sin_tipo(v));
            return;
        }
        p.memo_impreso = false;
        p.texto = sin_tipo(v);
    }

    // ------------------------------------------------------------ the dispatch

    // The names in the order they are tried, and each name's first handler.
    struct DespachoCampos {
        // Kept as a sequence because the functions that add names append to it and because the
        // order settles duplicates.
        TablaCampos orden;
        QHash<QString, Manejador> por_nombre;
    };

    const DespachoCampos& despacho()
    {
        DespachoCampos& d = context().part<DespachoCampos>();
        // An empty list means the table has not been built for this context yet; later calls find
        // it filled and go straight to the return.
        if (d.orden.empty()) {
            d.orden = {
                { QStringLiteral("Texto Fijo"), texto_fijo },
                { QStringLiteral("Línea"), linea_recta },
                { QStringLiteral("Cuadro"), cuadro_vacio },
                { QStringLiteral("Cuadro Sombreado"), cuadro_sombreado },
            };
            añade_campos_empresa_cliente(d.orden);
            añade_campos_cabecera(d.orden);
            añade_campos_linea(d.orden);
            añade_campos_totales(d.orden);
            // When a name was added more than once the first entry wins, so the order of the calls
            // above is part of the behaviour: moving one can change which handler a repeated name
            // gets.
            for (const auto& [nombre, manejador] : d.orden)
                if (!d.por_nombre.contains(nombre))
                    d.por_nombre.insert(nombre, manejador);
        }
        return d;
    }

} // namespace

bool campo_formato_conocido(const QString& campo) { return despacho().por_nombre.contains(campo); }

namespace detalle {
    // An unknown name gives an empty handler, which the caller must test before calling.
    Manejador manejador_campo(const QString& campo) { return despacho().por_nombre.value(campo); }
} // namespace detalle

namespace {
    // The item's text as its vocabulary resolves it, before the footer's
    // zero rule.
    QString resuelve_campo(const RegistroFormato& formato, const RegistroFormato& elemento,
        const RegistroFormato& cabecera, const RegistroFormato& linea, const RegistroFormato& empresa, int32_t numero,
        bool& memo_impreso, bool cabecera_encontrada, ContextoFormato* contexto, std::vector<DibujoFormato>* dibujos)
    {
    Peticion p { formato, elemento, cabecera, linea, empresa, numero, memo_impreso, cabecera_encontrada, contexto, {},
        dibujos };
    // Everything from reading "Campo" onwards is inside, so a failure at any step keeps whatever
    // p.texto held at that moment, often nothing.
    try {
        const QString campo = sin_tipo(elemento.valor(QStringLiteral("Campo")));
        // Without a context all rules are off, so the item skips the special routes below and goes
        // straight to the name table.
        const ReglasVocabulario reglas = contexto ? contexto->reglas() : ReglasVocabulario {};
        if (reglas.pie_recibo_documento) {
            if (campo == u"Entrega1" || campo == u"Entrega2" || campo == u"Entrega3") {
                p.texto = con_tipo(cabecera.valor(campo), tipo_valor::Total);
                return p.texto;
            }
            static const QStringList clientes_ticket { QStringLiteral("Razon Social Cliente"),
                QStringLiteral("Domicilio Cliente"), QStringLiteral("Poblacion Cliente"),
                QStringLiteral("Telefono 1 Cliente"), QStringLiteral("NIF Cliente"), QStringLiteral("Zona Cliente") };
            // "Fax Cliente", for example, is not among the six and is read as a header column of
            // that name, although the name table may have a handler for it; "NIF Cliente" goes on
            // to the table.
            if (campo.endsWith(QStringLiteral(" Cliente")) && !clientes_ticket.contains(campo)) {
                columna_cabecera(p);
                return p.texto;
            }
        }
        // The HTML names are tried first and the item falls through to the shared routes when none
        // matches, whereas the PDF branch below always ends the search.
        if (contexto && contexto->es(Vocabulario::Html) && resuelve_campo_html(p, campo))
            return p.texto;
        if (contexto && contexto->es(Vocabulario::Pdf)) {
            resuelve_campo_pdf(p, campo);
            return p.texto;
        }
        const DespachoCampos& d = despacho();
        if (reglas.bloque_cabecera) {
            const bool ticket = formato_ticket(p);
            const bool dibujo = campo == u"Línea" || campo == u"Cuadro" || campo == u"Cuadro Sombreado";
            const Manejador m = d.por_nombre.value(campo);
            // On a receipt format "Línea" fails this test and is treated as a header column, as is
            // a name that has a handler but is not in the header vocabulary.
            if (m && (dibujo ? !ticket : es_campo_bloque_cabecera(campo)))
                m(p);
            else
                columna_bloque_cabecera(p, campo, ticket);
            return p.texto;
        }
        // A receipt's own detail line (the till lays a page format's detail
        // out as a page).
        if (reglas.detalle_recibo && (contexto->es(Vocabulario::DocumentoRecibo) || formato_ticket(p))) {
            if (contexto->es(Vocabulario::ReciboTpv))
                detalle_ticket_tpv(p, campo);
            else
                detalle_ticket(p, campo);
            return p.texto;
        }
        // The general route, in order of precedence: a handler, then the line's own column, then
        // the header's. A handler therefore hides a column of the same name, and once there is a
        // line the header is not consulted.
        const auto it = d.por_nombre.constFind(campo);
        if (it != d.por_nombre.cend())
            (*it)(p);
        else if (linea.hay()) // a detail line: its own column of that name
            p.texto = sin_tipo(linea.valor(campo));
        else
            columna_cabecera(p);
    } catch (const std::exception&) {
        // Read at the moment of the failure. With capture on the error is dropped and the partial
        // text is returned; with it off the same exception continues to the caller.
        if (!estado().CapturaErrores)
            throw;
    }
    return p.texto;
    }

    // A text that reads as the number zero, as the HTML reads it.
    bool es_cero_html(const QString& texto)
    {
        if (texto.trimmed().isEmpty())
            return false;
        // Dots are taken as thousands separators and the comma as the decimal one: "0,00" becomes
        // 0.00 and counts as zero, "1.234,50" becomes 1234.50. Swapping the two steps would remove
        // the decimal point as well. Text with anything else in it, such as a currency sign, does
        // not parse and is kept.
        QString t = texto.trimmed();
        t.remove(u'.');
        t.replace(u',', u'.');
        bool ok = false;
        const double v = t.toDouble(&ok);
        return ok && v == 0;
    }
} // namespace

QString dime_valor_campo_formato(const RegistroFormato& formato, const RegistroFormato& elemento,
    const RegistroFormato& cabecera, const RegistroFormato& linea, const RegistroFormato& empresa, int32_t numero,
    bool& memo_impreso, bool cabecera_encontrada, ContextoFormato* contexto, std::vector<DibujoFormato>* dibujos)
{
    // memo_impreso is not reset on entry and many handlers never write it, so the caller must
    // clear it before each item. A leftover true would make the next test return early and skip
    // the zero rule.
    QString t = resuelve_campo(
        formato, elemento, cabecera, linea, empresa, numero, memo_impreso, cabecera_encontrada, contexto, dibujos);
    if (!contexto || contexto->seccion != SeccionCampos::Pie || memo_impreso)
        return t;
    using Cero = ReglasVocabulario::Cero;
    switch (contexto->reglas().cero_pie) {
    case Cero::SeImprime:
        break;
    case Cero::FormatoPagina: {
        // Built only so that formato_ticket can be asked about the format; it carries no drawing
        // list. A receipt keeps its zeros, and this is where the till's two kinds of format part.
        const Peticion p { formato, elemento, cabecera, linea, empresa, numero, memo_impreso, cabecera_encontrada,
            contexto, {}, nullptr };
        if (!formato_ticket(p) && es_cero_pie(t))
            t.clear();
        break;
    }
    // The same zero test as on a page, but applied whatever the format's "Ticket" column says.
    case Cero::Pdf:
        if (es_cero_pie(t))
            t.clear();
        break;
    case Cero::Html:
        if (es_cero_html(t))
            t.clear();
        break;
    }
    return t;
}

} // namespace vq::impresion
