// Line and article fields of the print formats.

#include "core/formato.h"
#include "documents/documentos.h"
#include "documents/totales.h"
#include "printing/camposinternos.h"

namespace vq::impresion::detalle {

namespace {

    // A Null "Moneda" fails here, so handlers that print money need a header with its currency
    // set.
    int moneda_documento(Peticion& p) { return tipo_de(p.cabecera.valor(QStringLiteral("Moneda"))); }

    // The line's quantity and discount as their texts read back.
    double cantidad_redondeada(Peticion& p)
    {
        // Rounded to the decimals that print, so an amount worked out from it agrees with the
        // quantity the reader sees.
        return redondea(numero(p.linea.valor(QStringLiteral("Cantidad"))), tipo_valor::Cantidades);
    }
    double descuento_redondeado(Peticion& p)
    {
        return redondea(numero(p.linea.valor(QStringLiteral("Descuento"))), tipo_valor::Descuento);
    }

    // Quantity x price less the line's discount.
    Currency neto(Currency precio, double cantidad, double descuento)
    {
        // 3 units at 10.00 with a discount of 10 give a gross of 30.00 and a net of 27.00. The
        // caller decides whether the figures arrive rounded.
        const Currency bruto = precio.mulDouble(cantidad);
        return bruto - bruto.mulDouble(descuento / 100.0);
    }

    void cantidad(Peticion& p)
    {
        const QVariant v = p.linea.valor(QStringLiteral("Cantidad"));
        // A quantity of 0 prints nothing, while a Null one fails in numero.
        if (numero(v) != 0)
            p.texto = con_tipo(v, tipo_valor::Cantidades);
    }

    // The printed amount of a make-up line of an invoice of tickets
    // (documentos::importe_ajuste), when the line is one.
    std::optional<Currency> ajuste_impreso(Peticion& p)
    {
        // An included line is never taken for a make-up line, so it prints from its own stored
        // figures.
        if (p.contexto && p.contexto->linea_incluida)
            return std::nullopt;
        // Only a document reckoned as a tax-included sale has them.
        const QString regla = documentos::kColumnaReglaTotales;
        // The column is tested before it is read, so a header that lacks it simply has no make-up
        // lines.
        if (!p.cabecera.tiene(regla)
            || documentos::regla_totales_de(p.cabecera.valor(regla)) != documentos::ReglaTotales::ImpuestosIncluidos)
            return std::nullopt;
        const QString articulo = QStringLiteral("Articulo");
        // These four columns are required to recognise the line; a row without one of them is
        // treated as ordinary. "Articulo" may be missing and then counts as "".
        for (const char* c : { "Descripcion", "Cantidad", "Descuento", "Linea" })
            if (!p.linea.tiene(QString::fromLatin1(c)))
                return std::nullopt;
        if (!documentos::es_linea_ajuste_ticket(p.linea.tiene(articulo) ? sin_tipo(p.linea.valor(articulo)) : QString(),
                sin_tipo(p.linea.valor(QStringLiteral("Descripcion"))), numero(p.linea.valor(QStringLiteral("Cantidad"))),
                numero(p.linea.valor(QStringLiteral("Descuento")))))
            return std::nullopt;
        const QString tipo = sin_tipo(p.formato.valor(QStringLiteral("Fichero")));
        // The line number arrives as a double and is rounded to the whole number that
        // importe_ajuste looks up.
        const int32_t linea = int32_t(std::llround(numero(p.linea.valor(QStringLiteral("Linea")))));
        // With a context the amount comes from the totals it supplies for the printout. Without
        // one the document is calculated here just for this line.
        if (p.contexto)
            return documentos::importe_ajuste(p.contexto->totales(p.numero, tipo), linea);
        return documentos::importe_ajuste(documentos::calcula_documento(p.numero, tipo, {}, false), linea);
    }

    void precio(Peticion& p)
    {
        // Asked first because a make-up line prints the amount the totals gave it, not its stored
        // price.
        if (const std::optional<Currency> a = ajuste_impreso(p)) {
            // One unit at the amount it prints.
            if (a->raw() != 0)
                p.texto = texto_importe(*a, moneda_documento(p));
            // Leaves even when that amount is 0, so the stored price never takes its place.
            return;
        }
        // The test is on the stored value, before rounding to the currency's decimals.
        const QVariant v = p.linea.valor(QStringLiteral("Precio"));
        if (numero(v) != 0)
            p.texto = con_tipo(v, moneda_documento(p));
    }

    void descuento(Peticion& p)
    {
        // A line with neither quantity nor price, such as one holding only text, shows no
        // discount.
        const bool vacia = numero(p.linea.valor(QStringLiteral("Cantidad"))) == 0
            && numero(p.linea.valor(QStringLiteral("Precio"))) == 0;
        if (!vacia)
            p.texto = con_tipo(p.linea.valor(QStringLiteral("Descuento")), tipo_valor::Descuento);
        // Judged on the text as it prints, so a discount that rounds to 0 disappears too.
        if (texto_a_single(p.texto) == 0)
            p.texto.clear();
    }

    // The price before tax, with all the decimals the price is stored with.
    Currency precio_base(Peticion& p)
    {
        const double precio = numero(p.linea.valor(QStringLiteral("Precio")));
        // The rate is read through its text, not with numero, which would fail on a Null.
        const double tipo = texto_a_single(sin_tipo(p.linea.valor(QStringLiteral("IVA"))));
        // A price of 121 with a rate of 21 gives 121 / 1.21 = 100.
        return Currency::fromDouble(precio / (tipo / 100.0 + 1.0));
    }

    void precio_sin_impuesto(Peticion& p)
    {
        const Currency base = precio_base(p);
        // Tests the unrounded base; rounding happens only when the text is made.
        if (base.raw() != 0)
            p.texto = texto_importe(base, moneda_documento(p));
    }

    void importe_base(Peticion& p)
    {
        const Currency base = precio_base(p);
        // Quantity and discount are taken as printed but the base price keeps its full decimals. A
        // price of 121 at 21, 2 units and a discount of 10 give 100 x 2 less 20, that is 180.
        const Currency v = neto(base, cantidad_redondeada(p), descuento_redondeado(p));
        p.texto = importe_o_nada(v, moneda_documento(p));
    }

    void descripcion(Peticion& p)
    {
        QString d = sin_tipo(p.linea.valor(QStringLiteral("Descripcion")));
        // Some vocabularies want the whole description, whatever length the format sets.
        if (p.contexto && p.contexto->reglas().descripcion_entera) {
            p.texto = d;
            return;
        }
        int32_t n = texto_a_long(sin_tipo(p.formato.valor(QStringLiteral("Longitud Descripcion"))));
        // A length of 0 means the format sets none, so 16 applies.
        if (n == 0)
            n = 16;
        // A negative length skips the cut and prints the full text.
        if (n > 0 && d.size() > n)
            d.truncate(n);
        p.texto = d;
    }

    // Named arrays because C++ does not accept a string literal as a template argument, and
    // columna_maestro takes its names that way.
    constexpr char16_t kArticulos[] = u"Articulos";
    constexpr char16_t kArticulo[] = u"Articulo";

    QString del_articulo(Peticion& p, const QString& columna)
    {
        return de_maestro(p.linea, QString::fromUtf16(kArticulo), QString::fromUtf16(kArticulos), columna);
    }

    // Each column makes its own plain function, which is what the table of handlers can hold. The
    // final true takes the article code from the line instead of the header.
    template <const char16_t* Columna> void columna_articulo(Peticion& p)
    {
        columna_maestro<kArticulos, kArticulo, Columna, true>(p);
    }

    void nombre_familia(Peticion& p)
    {
        // Two lookups in a row: the article gives the family's code, and that code, as a number,
        // finds the family's name.
        const int32_t familia = texto_a_long(del_articulo(p, QStringLiteral("Familia")));
        p.texto = busca(QStringLiteral("Familias"), QVariant(familia), QStringLiteral("Nombre"));
    }

    // The article's reference with the supplier of a purchase delivery note:
    // slot 1 wins over slot 2, slot 2 over slot 3.
    void referencia_proveedor_actual(Peticion& p)
    {
        // Goes only by the line table, so the field stays empty without a context or in any other
        // kind of document.
        if (!p.contexto || p.contexto->tabla_lineas.compare(u"Lineas Albaranes de Compra", Qt::CaseInsensitive) != 0)
            return;
        const int32_t proveedor = texto_a_long(sin_tipo(p.cabecera.valor(QStringLiteral("Proveedor"))));
        // No supplier in the header; going on could match an article slot that reads as 0.
        if (proveedor == 0)
            return;
        // The order matters: the loop does not stop at a match, so the last one written wins and
        // slot 1 must come last.
        const std::pair<const char*, const char*> huecos[] = {
            { "Proveedor 3", "Referencia Proveedor 3" },
            { "Proveedor 2", "Referencia Proveedor 2" },
            { "Proveedor 1", "Referencia Proveedor" },
        };
        // A later match overwrites an earlier one even with an empty reference: if slot 1 matches
        // without a reference, the text from slot 3 is lost.
        for (const auto& [columna, referencia] : huecos)
            if (texto_a_long(del_articulo(p, QString::fromLatin1(columna))) == proveedor)
                p.texto = del_articulo(p, QString::fromLatin1(referencia));
    }

    // Column names for the columna_articulo handlers in the table at the end. The reference of
    // slot 1 has no number in its name.
    constexpr char16_t kFamiliaArt[] = u"Familia";
    constexpr char16_t kUbicacionArt[] = u"Ubicacion";
    constexpr char16_t kReferencia1Art[] = u"Referencia Proveedor";
    constexpr char16_t kReferencia2Art[] = u"Referencia Proveedor 2";
    constexpr char16_t kReferencia3Art[] = u"Referencia Proveedor 3";
    constexpr char16_t kMedidaArt[] = u"Medida";
    constexpr char16_t kUnidadMedidaArt[] = u"Unidad Medida";
    constexpr char16_t kPesoArt[] = u"Peso";
    constexpr char16_t kColorArt[] = u"Color";
    constexpr char16_t kTallaArt[] = u"Talla";
    constexpr char16_t kFechaAltaArt[] = u"Fecha Alta";
    constexpr char16_t kFechaCaducidadArt[] = u"Fecha Caducidad";
    constexpr char16_t kDiasGarantiaArt[] = u"Dias Garantia";
    constexpr char16_t kUnidadesBultoArt[] = u"Unidades Bulto";

} // namespace

QString importe_o_nada(Currency v, int tipo)
{
    // The rounded amount only decides whether to print; the text is made from the original. With
    // two decimals 0.004 prints nothing and 0.006 prints 0.01.
    return redondea(v, tipo).raw() == 0 ? QString() : texto_importe(v, tipo);
}

Currency neto_linea(Peticion& p, bool redondeados)
{
    const QVariant precio = p.linea.valor(QStringLiteral("Precio"));
    // The stored figures need no currency, so this path works even when the header's "Moneda" is
    // Null.
    if (!redondeados)
        return neto(importe(precio), numero(p.linea.valor(QStringLiteral("Cantidad"))),
            numero(p.linea.valor(QStringLiteral("Descuento"))));
    // The price is rounded before it is multiplied, which can move the result: with two decimals
    // 0.335 becomes 0.34, and 100 units give 34.00 instead of 33.50.
    return neto(redondea(importe(precio), moneda_documento(p)), cantidad_redondeada(p), descuento_redondeado(p));
}

Currency importe_linea_documento(Peticion& p)
{
    // The line's amount as the document's totals count it: quantity, price
    // and discount as stored, rounded once to the document's currency, so
    // that the printed lines add up to "Suma Neto".
    const int moneda = moneda_documento(p);
    // A make-up line takes its amount from the totals, since quantity times price would not give
    // it. The clamp keeps the decimals within 0 to 4 for whatever kind the header holds.
    if (const std::optional<Currency> a = ajuste_impreso(p))
        return a->roundHalfUp(std::clamp(decimales_importe(moneda), 0, 4));
    // The stored figures go in unrounded; rounding them first, as neto_linea can, would break the
    // match with the totals.
    return documentos::importe_linea(numero(p.linea.valor(QStringLiteral("Cantidad"))),
        numero(p.linea.valor(QStringLiteral("Precio"))), numero(p.linea.valor(QStringLiteral("Descuento"))),
        decimales_importe(moneda));
}

void importe_linea(Peticion& p) { p.texto = importe_o_nada(importe_linea_documento(p), moneda_documento(p)); }

namespace {
    // The article's description, " ¡¡ NO EXISTE !! " for an article that
    // does not exist; never cut.
    QString descripcion_larga(Peticion& p)
    {
        const QString articulo = QStringLiteral("Articulo");
        // A line without the column looks up an empty key. The last argument asks busca for the
        // warning text when no article is found.
        return busca(QStringLiteral("Articulos"), p.linea.tiene(articulo) ? p.linea.valor(articulo) : QVariant(),
            QStringLiteral("Descripcion"), false, true);
    }

    // The format's description length, 16 when it gives none.
    int32_t longitud_descripcion(Peticion& p)
    {
        const QString campo = QStringLiteral("Longitud Descripcion");
        // Unlike descripcion, this tolerates a format that lacks the column. A negative length is
        // returned as it is, and the callers then leave the text whole.
        const int32_t n = p.formato.tiene(campo) ? texto_a_long(sin_tipo(p.formato.valor(campo))) : 0;
        return n == 0 ? 16 : n;
    }

    // Reads a figure as the receipt shows it into an exact amount.
    Currency como_importe(const QString& t) { return Currency::fromDoubleBankers(texto_a_single(t)); }
} // namespace

// Reuses the shared line handlers where the receipt prints the same figure, and treats a name it
// does not list as a column of the line.
void detalle_ticket(Peticion& p, const QString& campo)
{
    if (campo == u"Texto Fijo") {
        // Fixed text belongs to the element of the format, not to the line.
        p.texto = sin_tipo(p.elemento.valor(QStringLiteral("Texto")));
    } else if (campo == u"Descripcion Larga") {
        p.texto = descripcion_larga(p);
    } else if (campo == u"Cantidad") {
        // A pending quantity in the context replaces the line's own and prints even when it is 0.
        // This branch needs a context.
        if (p.contexto->cantidad_pendiente) {
            p.texto = con_tipo(QVariant(*p.contexto->cantidad_pendiente), tipo_valor::CantidadTicket);
            return;
        }
        const QVariant v = p.linea.valor(QStringLiteral("Cantidad"));
        if (numero(v) != 0)
            p.texto = con_tipo(v, tipo_valor::CantidadTicket);
    } else if (campo == u"Precio") {
        precio(p);
    } else if (campo == u"Precio Base") {
        precio_sin_impuesto(p);
    } else if (campo == u"Descuento") {
        descuento(p);
    } else if (campo == u"Importe" && p.contexto
        && p.contexto->tabla_lineas.compare(u"Lineas Tickets de Venta", Qt::CaseInsensitive) != 0) {
        // A document's line as its totals count it, so that the receipt's
        // lines add up to its total; shown with the decimals of a total.
        p.texto = importe_o_nada(importe_linea_documento(p), tipo_valor::Total);
    } else if (campo == u"Importe") {
        // From the quantity at the ticket decimals and the price as printed,
        // shown with the decimals of a document total.
        const double q = redondea(numero(p.linea.valor(QStringLiteral("Cantidad"))), tipo_valor::CantidadTicket);
        // Price and quantity are both rounded before the product: with two decimals, 3 units at
        // 0.335 count as 3 x 0.34 = 1.02.
        const Currency pr = redondea(importe(p.linea.valor(QStringLiteral("Precio"))), moneda_documento(p));
        p.texto = importe_o_nada(neto(pr, q, descuento_redondeado(p)), tipo_valor::Total);
    } else if (campo == u"Importe Base") {
        importe_base(p);
    } else {
        QString t = sin_tipo(p.linea.valor(campo));
        // Only the description is cut to the format's length; other columns print whole.
        if (campo == u"Descripcion") {
            const int32_t n = longitud_descripcion(p);
            if (n > 0 && t.size() > n)
                t.truncate(n);
        }
        p.texto = t;
    }
}

void detalle_ticket_tpv(Peticion& p, const QString& campo)
{
    // A missing column gives an empty value, which then reads as 0, so the till's lines may lack
    // columns that detalle_ticket would need.
    auto valor = [&p](const char* c) {
        const QString n = QString::fromUtf8(c);
        return p.linea.tiene(n) ? p.linea.valor(n) : QVariant();
    };
    const QString columna_moneda = QStringLiteral("Moneda");
    // Without a header or without its currency column the amounts print in euros.
    const int moneda = p.cabecera.hay() && p.cabecera.tiene(columna_moneda) ? p.cabecera.valor(columna_moneda).toInt()
                                                                            : tipo_valor::Euros;
    // These two raw figures only decide what is left blank. The amounts below start again from the
    // formatted texts.
    const double q = valor("Cantidad").toDouble();
    const double pr = valor("Precio").toDouble();
    if (campo == u"Texto Fijo") {
        p.texto = formatea_valor(p.elemento.valor(QStringLiteral("Texto")));
        return;
    }
    if (campo == u"Descripcion Larga") {
        p.texto = descripcion_larga(p);
        return;
    }
    if (campo == u"Cantidad") {
        // A pending quantity prints even at 0, while the line's own quantity of 0 gives an empty
        // text.
        if (p.contexto->cantidad_pendiente)
            p.texto = formatea_valor(*p.contexto->cantidad_pendiente, tipo_valor::CantidadTicket);
        else
            p.texto = q == 0 ? QString() : formatea_valor(valor("Cantidad"), tipo_valor::CantidadTicket);
        return;
    }
    if (campo == u"Precio") {
        p.texto = pr == 0 ? QString() : formatea_valor(valor("Precio"), moneda);
        return;
    }
    if (campo == u"Descuento") {
        // With both figures at 0 there is nothing to discount, so the text stays as it was.
        if (q == 0 && pr == 0)
            return;
        const QString t = formatea_valor(valor("Descuento"), tipo_valor::Descuento);
        // Compared as it prints, so a discount that rounds to 0 is left out.
        p.texto = texto_a_single(t) == 0 ? QString() : t;
        return;
    }
    // The price without its tax: the price as stored over 1 + rate / 100.
    auto precio_base = [&] {
        // Rate and price pass through their texts into exact amounts, so this lambda may differ in
        // the last decimals from the file's precio_base function, which it hides here and which
        // works in doubles.
        const Currency iva = como_importe(formatea_valor(valor("IVA")));
        const Currency divisor = Currency::fromInt(100) + iva;
        // A rate of -100 would make the divisor 0; the zero returned here prints as nothing.
        if (divisor == Currency())
            return Currency();
        // Multiplies by 100 first, so only the division can drop decimals: 12.10 at 21 is 1210 /
        // 121 = 10.
        return como_importe(formatea_valor(valor("Precio"))) * Currency::fromInt(100) / divisor;
    };
    // Price times the quantity less the line's discount, with the
    // document's decimals.
    auto importe = [&](Currency precio) {
        // Uses the general quantity decimals, not the ticket ones with which the "Cantidad" field
        // is shown.
        const Currency bruto = precio * como_importe(formatea_valor(valor("Cantidad"), tipo_valor::Cantidades));
        const Currency dto
            = bruto * como_importe(formatea_valor(valor("Descuento"), tipo_valor::Descuento)) / Currency::fromInt(100);
        const Currency neto = bruto - dto;
        // 2 units at 10.00 with a discount of 10 print 18.00. Only an exact 0 is left blank, as
        // the test comes before the formatting.
        return neto == Currency() ? QString() : formatea_valor(QVariant::fromValue(neto), moneda);
    };
    if (campo == u"Precio Base") {
        const Currency b = precio_base();
        p.texto = b == Currency() ? QString() : formatea_valor(QVariant::fromValue(b), moneda);
        return;
    }
    if (campo == u"Importe") {
        // Starts from the price as printed in the document's currency.
        p.texto = importe(como_importe(formatea_valor(valor("Precio"), moneda)));
        return;
    }
    if (campo == u"Importe Base") {
        // Here the base price goes in without being rounded to the currency first, so the amount
        // can differ from one reckoned with the printed "Precio Base".
        p.texto = importe(precio_base());
        return;
    }
    // Any other name: the line's column of that name, nothing when the line
    // has none.
    if (!p.linea.tiene(campo))
        return;
    QString t = formatea_valor(p.linea.valor(campo));
    // With a negative length the condition holds, but left() then returns the whole text, so
    // nothing is cut.
    if (campo == u"Descripcion" && t.size() > longitud_descripcion(p))
        t = t.left(longitud_descripcion(p));
    p.texto = t;
}

void añade_campos_linea(TablaCampos& t)
{
    // "Importe" is not listed because importe_linea is declared for use outside this table. The
    // two names "Ref. Proveedor Articulo" and "Ref. Proveedor 1 Articulo" share one handler.
    const TablaCampos campos = {
        { QStringLiteral("Precio"), precio },
        { QStringLiteral("Cantidad"), cantidad },
        { QStringLiteral("Descuento"), descuento },
        { QStringLiteral("Precio Base"), precio_sin_impuesto },
        { QStringLiteral("Importe Base"), importe_base },
        { QStringLiteral("Descripcion"), descripcion },
        { QStringLiteral("Familia Articulo"), columna_articulo<kFamiliaArt> },
        { QStringLiteral("Nombre Familia Articulo"), nombre_familia },
        { QStringLiteral("Ubicacion Articulo"), columna_articulo<kUbicacionArt> },
        { QStringLiteral("Ref. Proveedor Articulo"), columna_articulo<kReferencia1Art> },
        { QStringLiteral("Ref. Proveedor 1 Articulo"), columna_articulo<kReferencia1Art> },
        { QStringLiteral("Ref. Proveedor 2 Articulo"), columna_articulo<kReferencia2Art> },
        { QStringLiteral("Ref. Proveedor 3 Articulo"), columna_articulo<kReferencia3Art> },
        { QStringLiteral("Ref. Proveedor Actual"), referencia_proveedor_actual },
        { QStringLiteral("Medida Articulo"), columna_articulo<kMedidaArt> },
        { QStringLiteral("Unidad Medida Articulo"), columna_articulo<kUnidadMedidaArt> },
        { QStringLiteral("Peso Articulo"), columna_articulo<kPesoArt> },
        { QStringLiteral("Color Articulo"), columna_articulo<kColorArt> },
        { QStringLiteral("Talla Articulo"), columna_articulo<kTallaArt> },
        { QStringLiteral("Fecha Alta Articulo"), columna_articulo<kFechaAltaArt> },
        { QStringLiteral("Fecha Caducidad Articulo"), columna_articulo<kFechaCaducidadArt> },
        { QStringLiteral("Dias Garantia Articulo"), columna_articulo<kDiasGarantiaArt> },
        { QStringLiteral("Unidades Bulto Articulo"), columna_articulo<kUnidadesBultoArt> },
    };
    // Appended at the end, so the groups added earlier keep their place in the order in which
    // names are tried.
    t.insert(t.end(), campos.begin(), campos.end());
}

} // namespace vq::impresion::detalle
