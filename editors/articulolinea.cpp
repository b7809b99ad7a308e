/*
 * Turns an article code into the values of a sales or purchase document line, and warns when stock
 * would fall short. Sales loading reads the article's row, takes the price of the customer's
 * level, works a current offer into that price, then adds the matrix discount and the taxes.
 * Purchase loading takes the supplier's price instead and looks at neither offers nor stock. When
 * a quantity changes, separate functions raise it to the article's minimum, and on the sales side
 * work out the quantity offer and stock warning again. Warnings travel back inside the results, so
 * showing them is left to the caller.
 */
#include "editors/articulolinea.h"

#include "core/consultas.h"
#include "core/estado.h"
#include "core/formato.h"
#include "documents/valores.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/settings.h"
#include "platform/windowservices.h"

namespace vq::editores {

void muestra_aviso(const Aviso& aviso)
{
    if (aviso.pitido)
        services().beep();
    msgBox(aviso.texto, MsgIcon::Information, MsgButtons::Ok, aviso.titulo);
}

void muestra_avisos(const QList<Aviso>& avisos)
{
    for (const Aviso& a : avisos)
        muestra_aviso(a);
}

// The code goes through the supplier reference lookup only when the setting is exactly "Si"; with
// any other value it comes back unchanged.
QString resuelve_codigo_articulo(const QString& codigo)
{
    if (settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("UsarRefProveedor")) != u"Si")
        return codigo;
    return busca_referencia_articulo(codigo);
}

namespace {

    // What the lines take of one [Articulos] row.
    struct FichaArticuloLinea {
        QString referencia;
        QString descripcion;
        Currency coste;
        Currency pvp[10]; // levels 1 to 9
        // Code looked up in [Ofertas]; 0 means the article has no offer.
        int32_t oferta = 0;
        // The article's category in the discount matrix, the second digit of a column name such as
        // C23; it is not a percentage.
        int32_t tabla_descuento = 0;
        QVariant tipo_impuesto;
        StockArticulo stock;
    };

    // The cost column is a parameter so that a caller can take the cost from another column; the
    // other values come from fixed ones. Gives nullopt when no article has the code.
    std::optional<FichaArticuloLinea> lee_articulo_linea(
        const QString& codigo, const QString& columna_coste = QStringLiteral("Ultimo Precio Compra"))
    {
        auto c = base_empresa_abierta().openCursor(
            QStringLiteral("SELECT * FROM [Articulos] WHERE [Referencia] = ?"), { codigo });
        if (c->eof())
            return std::nullopt;
        // Looks columns up by name because the query is SELECT *. A column the table lacks gives a
        // null value instead of reading at index -1.
        auto campo = [&](const QString& nombre) {
            const int i = c->fieldIndex(nombre);
            return i < 0 ? QVariant() : c->value(i);
        };
        FichaArticuloLinea a;
        a.referencia = campo(QStringLiteral("Referencia")).toString();
        a.descripcion = campo(QStringLiteral("Descripcion")).toString();
        a.coste = documentos::importe_de(campo(columna_coste));
        for (int n = 1; n <= 9; ++n)
            a.pvp[n] = documentos::importe_de(campo(QStringLiteral("PVP %1").arg(n)));
        a.oferta = documentos::entero_de(campo(QStringLiteral("Oferta")));
        a.tabla_descuento = documentos::entero_de(campo(QStringLiteral("Tabla Descuento")));
        a.tipo_impuesto = campo(QStringLiteral("Tipo Impuesto"));
        a.stock.minimo_vender = documentos::numero_de(campo(QStringLiteral("Minimo Vender")));
        // The column says "do not warn", so its sense is turned round here: 0 means the warning is
        // wanted.
        a.stock.avisar = documentos::numero_de(campo(QStringLiteral("No Avisar Stock"))) == 0;
        a.stock.stock = documentos::numero_de(campo(QStringLiteral("Stock")));
        a.stock.stock_minimo = documentos::numero_de(campo(QStringLiteral("Stock Minimo")));
        return a;
    }

    // The price of the party's level; a level outside 2 to 9 prices at level 1.
    Currency precio_tarifa_linea(const FichaArticuloLinea& a, int tarifa)
    {
        return a.pvp[tarifa >= 2 && tarifa <= 9 ? tarifa : 1];
    }

    // The parts are independent and can add up on one line; a part left at 0 does not apply.
    struct OfertaLinea {
        Currency importe; // fixed unit price, 0 for none
        double cantidad1 = 0; // take so many...
        double cantidad2 = 0; // ...pay for so many
        double descuento = 0; // percent
    };

    // The article's offer when it holds on the document's date: within its
    // dates when it has them, otherwise on its weekday (Monday 1 to Sunday 7)
    // or every day.
    std::optional<OfertaLinea> oferta_valida_linea(int32_t codigo, const QDate& fecha)
    {
        if (codigo == 0)
            return std::nullopt;
        auto c = base_empresa_abierta().openCursor(
            QStringLiteral("SELECT [Validez], [Desde], [Hasta], [Dia Semana], [Importe], [Cantidad 1], "
                           "[Cantidad 2], [Descuento] FROM [Ofertas] WHERE [Codigo] = ?"),
            { codigo });
        if (c->eof())
            return std::nullopt;
        // An empty date field of the document is day zero.
        const QDate dia = fecha.isValid() ? fecha : QDate(1899, 12, 30);
        // A non-zero [Validez] selects the date range, both end days included, and the weekday is
        // then not looked at. Otherwise weekday 0 means every day, and 3 holds only on Wednesdays.
        if (documentos::numero_de(c->value(0)) != 0) {
            const QDate desde = c->value(1).toDate();
            const QDate hasta = c->value(2).toDate();
            if (!(desde <= dia && dia <= hasta))
                return std::nullopt;
        } else {
            const int dia_semana = documentos::entero_de(c->value(3));
            if (dia_semana != 0 && dia_semana != dia.dayOfWeek())
                return std::nullopt;
        }
        OfertaLinea o;
        o.importe = documentos::importe_de(c->value(4));
        o.cantidad1 = documentos::numero_de(c->value(5));
        o.cantidad2 = documentos::numero_de(c->value(6));
        o.descuento = documentos::numero_de(c->value(7));
        return o;
    }

    // Both quantities must be non-zero, which also keeps the division by cantidad1 in
    // precio_por_cantidad_linea from dividing by zero; call that one only after this test.
    bool oferta_por_cantidad_linea(const OfertaLinea& o, double cantidad)
    {
        return o.cantidad1 != 0 && o.cantidad2 != 0 && cantidad >= o.cantidad1;
    }

    // Take cantidad1, pay for cantidad2.
    Currency precio_por_cantidad_linea(const OfertaLinea& o, Currency precio)
    {
        // The saving is spread over the unit price, so the line keeps its full quantity. With take
        // 3, pay for 2 and a price of 9.00, the unit price becomes 6.00 and three units come to
        // 18.00.
        return precio.mulDouble(o.cantidad2 / o.cantidad1);
    }

    // The discount of the matrix's first row for the party's and the article's
    // categories; a category of 0, a pair the matrix has no column for, or an
    // empty value give 0. The columns are C11 to C99, one digit a category: a
    // category outside 1 to 9 names none (customer 11 with article 1 would
    // otherwise read C111, the column of customer 1 with article 11).
    double descuento_matriz_linea(int32_t categoria_cliente, int32_t categoria_articulo)
    {
        auto de_un_digito = [](int32_t c) { return c >= 1 && c <= 9; };
        if (!de_un_digito(categoria_cliente) || !de_un_digito(categoria_articulo))
            return 0;
        const QString tabla = QStringLiteral("Tabla Descuentos");
        // Customer category 2 with article category 3 reads column C23. A column name cannot be a
        // bound parameter, so it is put into the SQL text; the digit test above limits what can
        // get there.
        const QString columna = QStringLiteral("C%1%2").arg(categoria_cliente).arg(categoria_articulo);
        db::Database& base = base_empresa_abierta();
        if (!base.fieldExists(tabla, columna))
            return 0;
        auto c = base.openCursor(QStringLiteral("SELECT [%1] FROM [%2]").arg(columna, tabla));
        return c->eof() ? 0 : documentos::numero_de(c->value(0));
    }

    // IVA and surcharge of the article's tax type for the party's regime;
    // a tax type with no row gives none.
    void impuestos_linea(const QVariant& tipo, const QString& regimen, double& iva, double& re)
    {
        iva = 0;
        re = 0;
        // Regime "E" leaves both rates at 0 without a query. "R" gets IVA and surcharge, and any
        // other regime gets IVA alone.
        if (regimen == u"E")
            return;
        auto c = base_empresa_abierta().openCursor(
            QStringLiteral("SELECT [IVA], [Recargo] FROM [Tipos de Impuestos] WHERE [Codigo] = ?"),
            { tipo.isNull() ? QVariant(0) : tipo });
        if (c->eof())
            return;
        iva = documentos::numero_de(c->value(0));
        if (regimen == u"R")
            re = documentos::numero_de(c->value(1));
    }

    // The warning when selling the quantity (at the quantity decimals) would
    // leave less than the minimum. Compared exactly, at four decimals.
    std::optional<Aviso> aviso_stock_linea(
        const StockArticulo& s, double cantidad, const QString& referencia, const QString& descripcion)
    {
        if (!s.avisar)
            return std::nullopt;
        const double q = texto_a_single(formatea_valor(QVariant(cantidad), tipo_valor::Cantidades));
        // Being left with exactly the minimum does not warn. With stock 5 and minimum 2, selling 3
        // leaves 2 and passes, while selling 4 leaves 1 and warns.
        if (Currency::fromDouble(s.stock) - Currency::fromDouble(q) >= Currency::fromDouble(s.stock_minimo))
            return std::nullopt;
        return Aviso { kStockInferior, QStringLiteral("Artículo ") + referencia + QStringLiteral(" - ") + descripcion };
    }

} // namespace

// An empty code returns the line untouched, with no warning; an unknown one returns NoExiste with
// a warning that beeps. The offer ends up inside the price, while the matrix discount stays apart
// in descuento.
ArticuloLinea carga_articulo_en_linea(const QString& codigo, const ClienteLineas& cliente, const QDate& fecha,
    const QString& titulo_ventana, const QString& columna_coste)
{
    ArticuloLinea l;
    if (codigo.isEmpty())
        return l;
    const std::optional<FichaArticuloLinea> a = lee_articulo_linea(codigo, columna_coste);
    if (!a) {
        l.resultado = ArticuloLinea::NoExiste;
        l.aviso = Aviso { kArticuloNoExiste, titulo_ventana, true };
        return l;
    }
    l.resultado = ArticuloLinea::Cargado;
    l.referencia = a->referencia;
    l.descripcion = a->descripcion;
    l.coste = a->coste;
    l.stock = a->stock;
    // The starting quantity is the selling minimum, or 1 without one. It is set before the stock
    // warning and the offer because both depend on it.
    l.cantidad = a->stock.minimo_vender != 0 ? a->stock.minimo_vender : 1;
    l.aviso = aviso_stock_linea(l.stock, l.cantidad, codigo, a->descripcion);

    Currency p = precio_tarifa_linea(*a, cliente.tarifa);
    // The order matters: a fixed price replaces the level's price, the quantity offer scales the
    // result, and the percentage comes off last. From 10.00, a fixed 9.00, take 3 pay for 2 at
    // quantity 3, and 10 percent give 9.00, then 6.00, then 5.40.
    if (const std::optional<OfertaLinea> o = oferta_valida_linea(a->oferta, fecha)) {
        if (o->importe != Currency())
            p = o->importe;
        if (oferta_por_cantidad_linea(*o, l.cantidad))
            p = precio_por_cantidad_linea(*o, p);
        if (o->descuento != 0)
            p = p - p.mulDouble(o->descuento / 100);
    }
    l.precio = p;
    l.descuento = descuento_matriz_linea(cliente.tabla_descuento, a->tabla_descuento);
    impuestos_linea(a->tipo_impuesto, cliente.impuestos, l.iva, l.re);
    return l;
}

// An unknown code gives an empty stock record and the quantity as typed, with no warning. The
// price is set only when the quantity offer holds.
CantidadLinea busca_stock(const QString& codigo, double cantidad, const ClienteLineas& cliente, const QDate& fecha)
{
    CantidadLinea r;
    r.cantidad = cantidad;
    if (codigo.isEmpty())
        return r;
    const std::optional<FichaArticuloLinea> a = lee_articulo_linea(codigo);
    if (!a) {
        r.stock = StockArticulo {};
        return r;
    }
    r.stock = a->stock;
    // The quantity is raised first, so the offer and the stock warning see the corrected one. With
    // a minimum of 6, a typed 2 becomes 6, is flagged as corrected, and can reach a take 3 offer.
    if (a->stock.minimo_vender != 0 && r.cantidad < a->stock.minimo_vender) {
        r.cantidad = a->stock.minimo_vender;
        r.cantidad_corregida = true;
    }
    // Only the quantity part of the offer: its fixed price and discount were
    // applied when the article was loaded.
    if (const std::optional<OfertaLinea> o = oferta_valida_linea(a->oferta, fecha);
        o && oferta_por_cantidad_linea(*o, r.cantidad))
        r.precio = precio_por_cantidad_linea(*o, precio_tarifa_linea(*a, cliente.tarifa));
    r.aviso = aviso_stock_linea(a->stock, r.cantidad, codigo, a->descripcion);
    return r;
}

ArticuloLinea carga_articulo_compra(const QString& codigo, int32_t proveedor, const ClienteLineas& proveedor_lineas,
    const QString& titulo_ventana)
{
    ArticuloLinea l;
    if (codigo.isEmpty())
        return l;
    // The columns are read by position below: suppliers at 4 to 6 and their prices at 7 to 9, in
    // the same slot order. Changing the SELECT list means changing those indexes too.
    auto c = base_empresa_abierta().openCursor(
        QStringLiteral("SELECT [Referencia], [Descripcion], [Minimo Comprar], [Ultimo Precio Compra], [Proveedor 1], "
                       "[Proveedor 2], [Proveedor 3], [Precio Compra Proveedor], [Precio Compra Proveedor 2], "
                       "[Precio Compra Proveedor 3], [Tabla Descuento], [Tipo Impuesto] FROM [Articulos] "
                       "WHERE [Referencia] = ?"),
        { codigo });
    if (c->eof()) {
        l.resultado = ArticuloLinea::NoExiste;
        l.aviso = Aviso { kArticuloNoExiste, titulo_ventana, true };
        return l;
    }
    l.resultado = ArticuloLinea::Cargado;
    l.referencia = db::toText(c->value(0));
    l.descripcion = db::toText(c->value(1));
    const double minimo = documentos::numero_de(c->value(2));
    l.cantidad = minimo != 0 ? minimo : 1;
    const Currency ultimo = documentos::importe_de(c->value(3));
    l.coste = ultimo;
    // Slot 1 wins over slot 2, slot 2 over slot 3.
    Currency p;
    // Supplier 0 means none and is skipped, as it would match a slot holding 0. The loop runs
    // downwards so that the lowest matching slot writes last: a supplier in slot 1 at 3.00 and
    // slot 3 at 2.50 gets 3.00.
    if (proveedor != 0)
        for (int slot = 2; slot >= 0; --slot)
            if (documentos::entero_de(c->value(4 + slot)) == proveedor)
                p = documentos::importe_de(c->value(7 + slot));
    // When no slot matches, or the price found is zero, the line takes the last purchase price.
    l.precio = p == Currency() ? ultimo : p;
    l.descuento = descuento_matriz_linea(proveedor_lineas.tabla_descuento, documentos::entero_de(c->value(10)));
    impuestos_linea(c->value(11), proveedor_lineas.impuestos, l.iva, l.re);
    return l;
}

// Purchase counterpart of the minimum check in busca_stock, without price or stock. With a minimum
// of 12, a quantity of 5 becomes 12 and is flagged; an empty or unknown code, or a minimum of 0,
// leaves it as given.
CantidadLinea minimo_compra(const QString& codigo, double cantidad)
{
    CantidadLinea r;
    r.cantidad = cantidad;
    if (codigo.isEmpty())
        return r;
    auto c = base_empresa_abierta().openCursor(
        QStringLiteral("SELECT [Minimo Comprar] FROM [Articulos] WHERE [Referencia] = ?"), { codigo });
    if (c->eof())
        return r;
    const double minimo = documentos::numero_de(c->value(0));
    if (minimo != 0 && cantidad < minimo) {
        r.cantidad = minimo;
        r.cantidad_corregida = true;
    }
    return r;
}

} // namespace vq::editores
