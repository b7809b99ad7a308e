/*
 * Turns a stored document into a new document of the same or another kind, in one transaction on
 * the company file. escribe_conversion reads the source header and lines into a Conversion, which
 * the later steps share, then writes the new header, the lines with their stock and purchase price
 * moves, the payment schedule where the kind has one, and last the mark on the source. The header
 * comes first because it settles the number that the lines and payments carry. Articles are looked
 * up through a cache that lives as long as the conversion. convierte_documento wraps this with the
 * user messages, and two smaller entry points move the stock or prices of a single line.
 */
#include "documents/conversion.h"
#include "documents/enlaceconversion.h"

#include "core/codigos.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/stock.h"
#include "documents/compras.h"
#include "documents/documentos.h"
#include "documents/plazos.h"
#include "documents/totales.h"
#include "documents/ventafactura.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/schema.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/windowservices.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QVariantMap>
#include <optional>

namespace vq::documentos {

namespace {

    // The name of a kind is also the tail of its table names: "Facturas de Venta" lives in
    // "Cabecera Facturas de Venta" and "Lineas Facturas de Venta", and the same text goes into the
    // mark left on a source. Changing a letter here points the code at other tables.
    const QString kTipoPresupuestos = QStringLiteral("Presupuestos de Venta");
    const QString kTipoProForma = QStringLiteral("Facturas ProForma");
    const QString kTipoPedidosClientes = QStringLiteral("Pedidos de Clientes");
    const QString kTipoAlbaranesVenta = QStringLiteral("Albaranes de Venta");
    const QString kTipoFacturasVenta = QStringLiteral("Facturas de Venta");
    const QString kTipoRectificativasVenta = QStringLiteral("Facturas Rectificativas de Venta");
    const QString kTipoNotasVenta = QStringLiteral("Notas de Venta");
    const QString kTipoPartes = QStringLiteral("Partes de Asistencia");
    const QString kTipoPedidosProveedores = QStringLiteral("Pedidos a Proveedores");
    const QString kTipoAlbaranesCompra = QStringLiteral("Albaranes de Compra");
    const QString kTipoFacturasCompra = QStringLiteral("Facturas de Compra");
    const QString kTipoRectificativasCompra = QStringLiteral("Facturas Rectificativas de Compra");
    const QString kTipoNotasCompra = QStringLiteral("Notas de Compra");

    // int64_t is plain long on some platforms, a type QVariant has no constructor for, so the
    // value is passed as qlonglong.
    QVariant largo(int64_t v) { return QVariant(qlonglong(v)); }

    // Code 1 as the main currency takes the peseta decimals; any other value takes the euro ones.
    int decimales_moneda()
    {
        const EstadoGlobal& g = estado();
        return g.MonedaPrincipal == 1 ? g.DecimalesPesetas : g.DecimalesEuros;
    }

    // The quantity as the company's quantity decimals show it.
    double cantidad_redondeada(double cantidad)
    {
        // Rounds half up through Currency: with two quantity decimals, 2.345 becomes 2.35.
        return Currency::fromDouble(cantidad).roundHalfUp(estado().DecimalesCantidades).toDouble();
    }

    // A row read by column name; a column the table lacks reads as Null.
    // The rows of one query share their column names.
    struct Fila {
        // Null in a default-built row, such as Conversion::cabecera before the header is read;
        // contains then answers false and value gives Null.
        std::shared_ptr<const QHash<QString, int>> columnas;
        QVariantList valores;
        bool contains(const QString& campo) const { return columnas && columnas->contains(campo); }
        QVariant value(const QString& campo) const
        {
            if (!columnas)
                return {};
            // The lookup is exact, so a column has to be named with the table's own spelling,
            // upper and lower case included.
            const auto it = columnas->constFind(campo);
            return it == columnas->constEnd() ? QVariant() : valores.value(it.value());
        }
    };
    QVariant de(const Fila& f, const char* campo) { return f.value(QString::fromUtf8(campo)); }

    // A value put into a column the table has; a column it lacks is left
    // out, as the two tables of a conversion need not share every column.
    class Destino {
    public:
        // Opens and owns a recordset on the table, for a writer that adds several rows through it.
        Destino(db::Database& base, const QString& tabla)
            : m_rs(base.openRecordset(tabla, db::RecordsetType::Table))
        {
        }
        // Borrows a recordset the caller has opened and put on a new row; it must outlive this
        // object, and the caller does the update.
        explicit Destino(db::Recordset& rs)
            : m_externo(&rs)
        {
        }
        db::Recordset& rs() { return m_externo ? *m_externo : *m_rs; }
        void pon(const QString& campo, const QVariant& valor)
        {
            // A missing column is skipped without an error, and so is a misspelt name: check the
            // spelling when a value does not arrive.
            const int i = indice(campo);
            if (i >= 0)
                rs().setValue(i, valor);
        }
        void pon(const char* campo, const QVariant& valor) { pon(QString::fromUtf8(campo), valor); }
        // The source's column of the same name, when both have it.
        void copia(const Fila& origen, const char* campo)
        {
            const QString c = QString::fromUtf8(campo);
            // Tests whether the column exists, not whether it holds something: a stored Null is
            // copied as Null, while a column the source lacks leaves the new row's own default.
            if (origen.contains(c))
                pon(c, origen.value(c));
        }

    private:
        int indice(const QString& campo)
        {
            // The index is kept per name, and -1 for a missing column is kept too, so writing many
            // lines looks up each column once.
            auto it = m_indices.constFind(campo);
            if (it != m_indices.constEnd())
                return it.value();
            const int i = rs().fieldIndex(campo);
            m_indices.insert(campo, i);
            return i;
        }
        std::unique_ptr<db::Recordset> m_rs;
        db::Recordset* m_externo = nullptr;
        QHash<QString, int> m_indices;
    };

    // Reads the whole result into memory. The cursor is gone when it returns, so the conversion
    // can write to the same tables while it walks the rows.
    std::vector<Fila> lee_filas(db::Database& base, const QString& sql, const db::Params& valores)
    {
        std::vector<Fila> filas;
        auto c = base.openCursor(sql, valores);
        auto columnas = std::make_shared<QHash<QString, int>>();
        const int n = c->fieldCount();
        for (int i = 0; i < n; ++i)
            columnas->insert(c->fieldName(i), i);
        for (; !c->eof(); c->moveNext()) {
            Fila f { columnas, {} };
            f.valores.reserve(n);
            for (int i = 0; i < n; ++i)
                f.valores << c->value(i);
            filas.push_back(std::move(f));
        }
        return filas;
    }

    // Table names are built from the kind and joined into the SQL text, so they are checked first
    // and a kind the company file has no table for fails with a message that names the table.
    void comprueba_tabla(db::Database& base, const QString& tabla)
    {
        if (!base.tableExists(tabla))
            throw VqError(err::TableNotFound, QStringLiteral("No existe la tabla %1.").arg(tabla));
    }

    // What the stock and price moves need of one article, read once per
    // conversion.
    struct DatosArticulo {
        // False in the record kept for a code with no article; the stock and price moves test it
        // and do nothing.
        bool existe = false;
        // The opposite of the stored column [No Actualizar Stock].
        bool mueve_stock = false;
        bool compuesto = false;
        double margenes[9] = {};
        // Kept as a variant so that a Null price can be told from a price of 0. It is the value
        // read before the conversion wrote anything and is not refreshed by mueve_precios; the one
        // target that uses it, an order to a supplier, moves no prices.
        QVariant ultimo_precio_compra;
    };

    // Articles by case-folded code, so "ab1" and "AB1" share one entry. Codes without an article
    // are kept as well, which saves asking for them again.
    class CacheArticulos {
    public:
        explicit CacheArticulos(db::Database& base)
            : m_base(base)
        {
        }
        // Answers from the cache, else with a query whose result is kept. The reference points
        // into the hash, and a later lookup that inserts may move it: finish with one article
        // before asking for the next.
        const DatosArticulo& datos(const QString& articulo)
        {
            auto it = m_datos.constFind(articulo.toCaseFolded());
            if (it != m_datos.constEnd())
                return it.value();
            // An empty code goes straight to the not-on-file record without a query, which is what
            // text-only lines need.
            if (!articulo.isEmpty()) {
                auto c = m_base.openCursor(
                    kSelect + QStringLiteral("FROM [Articulos] WHERE [Referencia]=?"), db::Params { articulo });
                if (!c->eof())
                    return guarda(*c);
            }
            return m_datos.insert(articulo.toCaseFolded(), DatosArticulo {}).value();
        }
        // The articles of many lines, a hundred codes a query; a code with
        // no article is known as such.
        void precarga(const QStringList& articulos)
        {
            // Keeps one spelling of each code that is neither empty nor known yet, so a document
            // that repeats an article asks for it once.
            QStringList pendientes;
            QSet<QString> vistos;
            for (const QString& a : articulos) {
                const QString clave = a.toCaseFolded();
                if (a.isEmpty() || m_datos.contains(clave) || vistos.contains(clave))
                    continue;
                vistos.insert(clave);
                pendientes << a;
            }
            constexpr int kPorConsulta = 100;
            // One placeholder per code keeps the values out of the SQL text. 250 different codes
            // take three queries, of 100, 100 and 50.
            for (int i = 0; i < pendientes.size(); i += kPorConsulta) {
                const QStringList parte = pendientes.mid(i, kPorConsulta);
                db::Params valores;
                for (const QString& a : parte)
                    valores.positional << a;
                auto c = m_base.openCursor(kSelect + QStringLiteral("FROM [Articulos] WHERE [Referencia] IN (")
                        + QStringList(parte.size(), QStringLiteral("?")).join(u',') + u')',
                    valores);
                for (; !c->eof(); c->moveNext())
                    guarda(*c);
                // A code the query returned no row for gets the empty record here; otherwise datos
                // would query it again on its line.
                for (const QString& a : parte)
                    if (!m_datos.contains(a.toCaseFolded()))
                        m_datos.insert(a.toCaseFolded(), DatosArticulo {});
            }
        }

    private:
        // guarda reads these columns by position: 0 is the code, 1 to 3 the flags and the last
        // price, 4 to 12 the nine margins. A column added in the middle shifts them, so change
        // both together.
        const QString kSelect = QStringLiteral("SELECT [Referencia], [No Actualizar Stock], [Compuesto], "
                                               "[Ultimo Precio Compra], [Beneficio PVP 1], [Beneficio PVP 2], "
                                               "[Beneficio PVP 3], [Beneficio PVP 4], [Beneficio PVP 5], "
                                               "[Beneficio PVP 6], [Beneficio PVP 7], [Beneficio PVP 8], "
                                               "[Beneficio PVP 9] ");
        const DatosArticulo& guarda(const db::Cursor& c)
        {
            DatosArticulo d;
            d.existe = true;
            d.mueve_stock = !db::toBool(c.value(1));
            d.compuesto = db::toBool(c.value(2));
            d.ultimo_precio_compra = c.value(3);
            for (int n = 0; n < 9; ++n)
                d.margenes[n] = db::toDouble(c.value(4 + n));
            // Filed under the code as the article table spells it, folded, which is the key datos
            // and precarga look for.
            return m_datos.insert(db::toText(c.value(0)).toCaseFolded(), d).value();
        }
        db::Database& m_base;
        QHash<QString, DatosArticulo> m_datos;
    };

    // Adds a signed quantity to the stock: a sale passes it negative. An article that is not on
    // file or keeps no stock is left alone, and so are its components.
    void mueve_stock(db::Database& base, const DatosArticulo& d, const QString& articulo, double cantidad)
    {
        if (!d.existe || !d.mueve_stock)
            return;
        // One rounding serves both moves, so a composite article and its components go by the same
        // quantity.
        const double q = cantidad_redondeada(cantidad);
        mueve_stock_articulo(base, articulo, q);
        if (d.compuesto)
            mueve_stock_compuesto(base, articulo, q);
    }

    // The goods-in stock of a line of a purchase invoice, note or delivery
    // note: the average takes the line in as saving the document does, so
    // saving it again or deleting it takes back what came in.
    void entra_stock_compra(db::Database& base, const DatosArticulo& d, const LineaCompra& l)
    {
        if (!d.existe || !d.mueve_stock)
            return;
        // Just the four fields the average needs are filled. The quantity goes in unrounded
        // because entra_stock_medio_compra rounds it itself.
        LineaDocumentoCompra x;
        x.articulo = l.articulo;
        x.cantidad = l.cantidad;
        x.precio = l.precio;
        x.descuento = l.descuento;
        entra_stock_medio_compra(base, x, l.moneda);
        // entra_stock_medio_compra leaves the components to its caller, so they are moved here,
        // with the quantity rounded the same way.
        if (d.compuesto)
            mueve_stock_compuesto(base, l.articulo, cantidad_redondeada(l.cantidad));
    }

    // Writes the last purchase price and, as the options and the company settings say, the average
    // and the nine sale prices, all in one UPDATE of the article. The stock flag is not tested: an
    // article that keeps no stock still gets its new prices.
    void mueve_precios(db::Database& base, const DatosArticulo& d, const LineaCompra& l, const OpcionesCompra& o)
    {
        if (!d.existe)
            return;
        // The price of a document of the other currency comes in converted
        // once, to the main currency's decimals; one of the main currency
        // is rounded to them.
        const int dec = decimales_moneda();
        // A line with currency 0 is not converted by precio_entre_monedas, just rounded here.
        Currency precio = precio_entre_monedas(l.precio, l.moneda, estado().MonedaPrincipal, dec).roundHalfUp(dec);
        // Applied when the caller asks for it and the setting is "Si" as well. The discounts
        // compound, the line's first and the header's on what is left: 100 with 10% and then 5%
        // gives 90 and then 85.50.
        if (o.descuentos_configurables
            && settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("DescuentoPrecioCompra")) == u"Si") {
            precio = Currency::fromDouble(precio.toDouble() - precio.toDouble() * l.descuento / 100);
            precio = Currency::fromDouble(precio.toDouble() * (1 - o.descuento_pp / 100));
        }
        QString sql = QStringLiteral("UPDATE [Articulos] SET [Ultimo Precio Compra]=?");
        db::Params valores;
        valores.positional << QVariant::fromValue(precio);
        // Replaces the average with this price outright, with no weighting by the stock held.
        // Purchases that weight it go through entra_stock_compra instead.
        if (o.precio_medio) {
            sql += QStringLiteral(", [Precio Medio Compra]=?");
            valores.positional << QVariant::fromValue(precio);
        }
        // Each margin is a percentage on top of the purchase price: 10 with a margin of 25 gives a
        // sale price of 12.50, and a margin of 0 gives the purchase price itself.
        if (estado().ActualizarPvp) {
            for (int n = 1; n <= 9; ++n) {
                const Currency margen = Currency::fromDouble(precio.toDouble() * d.margenes[n - 1] / 100);
                sql += QStringLiteral(", [PVP %1]=?").arg(n);
                valores.positional << QVariant::fromValue(precio + margen);
            }
        }
        // The values are positional, so the code has to be added last, after however many prices
        // the branches above put in.
        sql += QStringLiteral(" WHERE [Referencia]=?");
        valores.positional << l.articulo;
        base.execute(sql, valores);
    }

    // ------------------------------------------------------------ schedule

    struct VarianteVencimientos {
        // What differs between the payment tables, so that one writer serves sales and purchases.
        QString tabla;
        // Names a column twice over: the one read from the source header and the one written in
        // the payment row.
        QString campo_parte; // "Cliente" / "Proveedor"
        QString tabla_parte; // "Clientes" / "Proveedores"
        QString concepto;
        int32_t caja = 0;
        // Where the payment's Maquina comes from: the source header, the first source line
        // (purchase documents keep it on their lines), or nowhere, when the column is not written.
        enum class Maquina { Cabecera, PrimeraLinea, Ninguna } maquina = Maquina::Cabecera;
        bool rectificativa = false; // Obra, Forma Pago, IBAN (and Rectificativa where the table has it)
    };

    // The state the steps of one conversion share. It is filled by position in escribe_conversion,
    // so a new member goes at the end, with a default, or that initialiser has to change too.
    struct Conversion {
        db::Database& base;
        QString origen;
        int32_t numero_origen = 0;
        QString destino;
        // The source header and lines as read at the start of the transaction; the steps work from
        // this copy.
        Fila cabecera;
        std::vector<Fila> lineas;
        bool destino_compras = false;
        bool origen_compras_en_venta = false;
        // The number of the new document, 0 until its header is written. Lines and payments
        // written before that would belong to document 0.
        int32_t numero = 0;
        CacheArticulos articulos;
        // A rectifying sales invoice of a document made of tickets: it gives
        // back no stock and names the invoice it rectifies.
        bool rectifica_tickets = false;
    };

    // Splits the total of the source over the instalments of its payment method and writes one
    // payment row for each, numbered in sequence. Needs c.numero set, and the caller's transaction
    // open.
    void escribe_vencimientos_conversion(Conversion& c, const VarianteVencimientos& v)
    {
        db::Database& base = c.base;
        const EstadoGlobal& g = estado();
        comprueba_tabla(base, v.tabla);

        QString lugar;
        {
            // The place of issue is the town of the first company record by code, and stays empty
            // when there is none. This cursor hides the helper function of the same name, so the
            // braces have to end before the helper is called below.
            auto de = base.openCursor(QStringLiteral("SELECT [Poblacion] FROM [Datos Empresa] ORDER BY [Codigo]"));
            if (!de->eof())
                lugar = formatea_valor(de->value(0));
        }
        const int32_t forma = texto_a_long(formatea_valor(de(c.cabecera, "Forma de Pago")));
        // A payment method without a row or without instalments leaves the document with no
        // payments, which is not an error. Leaving here also matters for plazos.front() further
        // down, which counts on there being an instalment.
        const std::optional<std::vector<TramoPago>> tramos = lee_tramos_forma_pago(forma);
        if (!tramos || tramos->empty())
            return;
        QString nombre_forma;
        // The rectifying kinds are the ones that store the name of the payment method, so it is
        // looked up just for them.
        if (v.rectificativa) {
            auto f = base.openCursor(
                QStringLiteral("SELECT [Nombre] FROM [Formas de Pago] WHERE [Codigo]=?"), db::Params { largo(forma) });
            if (!f->eof())
                nombre_forma = db::toText(f->value(0));
        }

        // The party: its payment days and bank.
        const int32_t parte = texto_a_long(formatea_valor(de(c.cabecera, v.campo_parte.toUtf8().constData())));
        // Empty when the customer or supplier is not on file, which is a different case from one
        // on file with blank bank data.
        std::optional<Fila> datos_parte;
        {
            std::vector<Fila> f = lee_filas(base,
                QStringLiteral("SELECT * FROM [") + v.tabla_parte + QStringLiteral("] WHERE [Codigo]=?"),
                db::Params { largo(parte) });
            if (!f.empty())
                datos_parte = std::move(f.front());
        }
        // The instalments count from today, not from the date of the source. One value serves the
        // due dates, the issue date and the description, so they agree within the schedule.
        const QDate hoy = QDate::currentDate();
        DiasPago dias;
        if (datos_parte) {
            dias.dia1 = int(db::toLong(de(*datos_parte, "Dia Pago 1")));
            dias.dia2 = int(db::toLong(de(*datos_parte, "Dia Pago 2")));
        }
        // The source's total, in the main currency.
        const Currency total = importe_total(calcula_documento(c.numero_origen, c.origen));
        // The total is the source's because the new document may hold a single reference line with
        // zero amounts, as the invoice of a delivery note does.
        std::vector<Plazo> plazos = reparte_plazos(*tramos, hoy, dias, total, decimales_moneda());

        QString maquina;
        if (v.maquina == VarianteVencimientos::Maquina::Cabecera)
            maquina = formatea_valor(de(c.cabecera, "Maquina"));
        else if (v.maquina == VarianteVencimientos::Maquina::PrimeraLinea && !c.lineas.empty())
            maquina = formatea_valor(de(c.lineas.front(), "Maquina"));
        // For example "Cobro Factura nº 125 del " followed by today's day, month and year.
        const QString descripcion
            = v.concepto + formatea_valor(largo(c.numero)) + QStringLiteral(" del ") + hoy.toString(u"dd-MM-yyyy");

        // These columns have the same names in the party's table and in the payments table, so one
        // loop copies them.
        static const char* const kBanco[] = { "Banco", "Domicilio Banco", "Codigo Postal Banco", "Poblacion Banco",
            "Provincia Banco", "Entidad", "Sucursal", "DC", "Cuenta" };
        // Fills one payment row but neither adds it, numbers it nor updates it: the caller does
        // that, in one way for the first instalment and in another for the rest.
        auto rellena = [&](db::Recordset& rs, const Plazo& p, int orden) {
            Destino d(rs);
            d.pon("Factura", largo(c.numero));
            d.pon("Orden", QVariant(orden));
            if (v.maquina != VarianteVencimientos::Maquina::Ninguna)
                d.pon("Maquina", maquina);
            if (v.rectificativa)
                d.pon("Obra", de(c.cabecera, "Obra"));
            d.pon(v.campo_parte, de(c.cabecera, v.campo_parte.toUtf8().constData()));
            d.pon("Caja", largo(v.caja));
            d.pon("Lugar Libramiento", lugar);
            d.pon("Fecha Libramiento", hoy);
            d.pon("Descripcion", descripcion);
            d.pon("Clausulas", QStringLiteral(" "));
            d.pon("Estado", g.EstadoEmpresa);
            if (v.rectificativa) {
                d.pon("Rectificativa", true);
                d.pon("Forma Pago", nombre_forma);
            }
            // A party that is not on file: due the same day, no bank.
            d.pon("Vencimiento", datos_parte ? p.vencimiento : hoy);
            for (const char* campo : kBanco) {
                // The postal code is written as a number, 0 when there is no party, and the other
                // bank fields as text.
                const bool postal = qstrcmp(campo, "Codigo Postal Banco") == 0;
                if (!datos_parte)
                    d.pon(campo, postal ? QVariant(0) : QVariant(QString()));
                else
                    d.pon(campo,
                        postal ? QVariant(largo(db::toLong(de(*datos_parte, campo))))
                               : QVariant(formatea_valor(de(*datos_parte, campo))));
            }
            if (v.rectificativa)
                d.pon("IBAN", datos_parte ? formatea_valor(de(*datos_parte, "IBAN")) : QString());
            d.pon("Importe", QVariant::fromValue(p.importe));
            d.pon("Moneda", QVariant(int(g.MonedaPrincipal)));
        };
        // The first number is taken under the write lock the conversion
        // holds; the others follow it.
        const int64_t primero = db::toLong(
            alta_con_siguiente_codigo(v.tabla, [&](db::Recordset& rs) { rellena(rs, plazos.front(), 1); }));
        // If the first payment took number 40, three instalments are 40, 41 and 42, with Orden 1,
        // 2 and 3. Column 0 is written by position, so the code has to stay the first column of
        // these tables.
        if (plazos.size() > 1) {
            auto rs = base.openRecordset(v.tabla, db::RecordsetType::Table);
            for (size_t i = 1; i < plazos.size(); ++i) {
                rs->addNew();
                rs->setValue(0, largo(primero + int64_t(i)));
                rellena(*rs, plazos[i], int(i) + 1);
                rs->update();
            }
        }
    }

    // Picks the table, party, wording and cash box for a target. Call it for kinds that
    // con_vencimientos accepts: any kind that is not one of the three sales ones tested first
    // falls into the purchase branch.
    VarianteVencimientos variante(const QString& destino)
    {
        const EstadoGlobal& g = estado();
        VarianteVencimientos v;
        if (destino == kTipoFacturasVenta || destino == kTipoNotasVenta || destino == kTipoRectificativasVenta) {
            v.tabla = destino == kTipoNotasVenta ? QStringLiteral("Cobros de Notas de Venta")
                                                 : QStringLiteral("Recibos de Clientes");
            v.campo_parte = QStringLiteral("Cliente");
            v.tabla_parte = QStringLiteral("Clientes");
            v.concepto
                = destino == kTipoNotasVenta ? QStringLiteral("Cobro Nota nº ") : QStringLiteral("Cobro Factura nº ");
            v.caja = g.CajaRecibos;
        } else {
            v.tabla = destino == kTipoNotasCompra ? QStringLiteral("Pagos de Notas de Compra")
                                                  : QStringLiteral("Pagos a Proveedores");
            v.campo_parte = QStringLiteral("Proveedor");
            v.tabla_parte = QStringLiteral("Proveedores");
            // The rectifying purchase invoice's payments keep the wording of
            // a collection, as they always have.
            v.concepto = destino == kTipoRectificativasCompra ? QStringLiteral("Cobro Factura nº ")
                                                              : QStringLiteral("Pago Factura nº ");
            v.caja = g.CajaPagos;
            v.maquina = VarianteVencimientos::Maquina::PrimeraLinea;
        }
        // Comes after both branches because it overrides the Maquina choice they made. The
        // rectifying kinds share the payment table of the ordinary invoices and are told apart by
        // this flag.
        if (destino == kTipoRectificativasVenta || destino == kTipoRectificativasCompra) {
            v.rectificativa = true;
            v.maquina = VarianteVencimientos::Maquina::Ninguna;
        }
        return v;
    }

    // ------------------------------------------------------------ header

    void rellena_cabecera(Conversion& c, db::Recordset& rs)
    {
        // Fills everything in the new header but its number, on a row the caller has added and
        // will update. It must not read c.numero, which is still 0 when the next free number is
        // being assigned.
        const Fila& o = c.cabecera;
        Destino d(rs);
        const bool parte_origen = c.origen == kTipoPartes;
        // Three cases follow: a purchase target, a purchase delivery note or invoice turned into a
        // sale, and an ordinary sale. "Facturas de Compra" into "Facturas de Venta" is the second,
        // so the customer fields that the third one copies are blanked instead.
        const bool venta = !c.destino_compras && !c.origen_compras_en_venta;
        d.pon("Fecha", QDate::currentDate());
        if (c.destino_compras)
            d.copia(o, "Proveedor");
        // The source names a supplier and no customer, so the sale starts with customer 0 for the
        // user to fill in.
        if (c.origen_compras_en_venta) {
            d.pon("Maquina", QString());
            d.pon("Cliente", largo(0));
        }
        if (venta) {
            // The data of the visit is carried over when a work order is copied as another work
            // order, not when it becomes a different sales document.
            if (parte_origen && c.destino == kTipoPartes)
                for (const char* campo : { "Fecha Aviso", "Fecha Inicio", "Fecha Fin", "Persona Contacto", "Garantia",
                         "Nombre Asistencia", "Domicilio Asistencia", "Codigo Postal Asistencia",
                         "Poblacion Asistencia", "Telefono 1", "Telefono 2", "Fax" })
                    d.copia(o, campo);
            d.pon("Maquina", formatea_valor(de(o, "Maquina")));
            d.copia(o, "Cliente");
        }
        d.copia(o, "Observaciones");
        // Neither a purchase document nor a work order is treated as a source of agent and
        // commission, so these are reset rather than copied.
        const bool sin_agente = c.origen_compras_en_venta || (venta && parte_origen);
        if (sin_agente) {
            d.pon("Representante", largo(0));
            d.pon("Comision", 0.0);
            d.pon("Aplicar Comision", QStringLiteral("Total"));
        } else if (venta) {
            d.copia(o, "Representante");
            d.copia(o, "Comision");
            d.copia(o, "Aplicar Comision");
        }
        d.copia(o, "Forma de Pago");
        if (sin_agente) {
            // The zero day of OLE automation dates, that is, a stored date of value 0.
            d.pon("Fecha Caducidad", QDate(1899, 12, 30));
            d.pon("Realizado por", QString());
        } else if (venta) {
            d.copia(o, "Fecha Caducidad");
            d.copia(o, "Realizado por");
        }
        // The new document starts not invoiced and without a mark. These two are not copied
        // because the source may already carry the mark of an earlier conversion.
        d.pon("Facturado", false);
        d.pon("Documento", QString());
        if (c.origen_compras_en_venta) {
            for (const char* campo :
                { "Razon Social", "Domicilio", "Poblacion", "Provincia", "Pais", "Telefono", "Notas" })
                d.pon(campo, QString());
            // A numeric postal code keeps the table's default: it takes no text.
            const int cp = rs.fieldIndex(QStringLiteral("Codigo Postal"));
            if (cp >= 0 && rs.fieldType(cp) == db::FieldType::Text)
                d.pon("Codigo Postal", QString());
        } else if (venta) {
            for (const char* campo : { "Razon Social", "Domicilio", "Codigo Postal", "Poblacion", "Provincia" })
                d.copia(o, campo);
            if (parte_origen) {
                d.pon("Pais", QString());
                // A work order keeps its phone in "Telefono 1", so a copy by equal names would
                // miss it.
                d.pon("Telefono", de(o, "Telefono 1"));
                d.pon("Notas", QString());
            } else {
                d.copia(o, "Pais");
                d.copia(o, "Telefono");
                d.copia(o, "Notas");
            }
        }
        if (parte_origen) {
            d.pon("Transportista", QString());
            // "D" is what a document without prepaid carriage stores; "P" is the prepaid one.
            d.pon("Tipo Portes", QStringLiteral("D"));
        } else {
            d.copia(o, "Transportista");
            d.copia(o, "Tipo Portes");
        }
        // Charges and carriage are copied unconverted, which holds because the currency travels
        // with them. Changing Moneda here would mean converting these and every line price.
        for (const char* campo : { "Descuento PP", "Gastos", "Portes", "Moneda" })
            d.copia(o, campo);
        // What the rectified document was made of, kept as it was now.
        if (c.destino == kTipoRectificativasVenta)
            d.pon(kColumnaRectificaTickets, largo(c.rectifica_tickets ? c.numero_origen : 0));
        // The document it rectifies, which stays while it stands.
        if (c.destino == kTipoRectificativasVenta || c.destino == kTipoRectificativasCompra) {
            // A rectifying invoice copied into its own kind rectifies nothing by itself, so its
            // reference is stored empty with number 0.
            const bool otro = c.origen != c.destino;
            d.pon(kColumnaTipoRectificado, otro ? c.origen : QString());
            d.pon(kColumnaNumeroRectificado, largo(otro ? c.numero_origen : 0));
        }
        // An invoice of a ticket and its copies keep being reckoned as the
        // ticket, so a rectifying invoice undoes exactly what it charged; a
        // document of the earlier rule converted is a new reckoning.
        if (venta && !parte_origen
            && regla_totales_de(de(o, "Regla Totales")) == ReglaTotales::ImpuestosIncluidos)
            d.pon(kColumnaReglaTotales, int(ReglaTotales::ImpuestosIncluidos));
    }

    // ------------------------------------------------------------ lines

    enum class Copia {
        Simple, // the ten common fields
        ConTallas, // also Talla, Color, Numero Serie
    };

    // Writes the common fields of a source line.
    void copia_linea(Destino& d, const Fila& l, Copia copia)
    {
        // The document number and the line number are not among these fields: the caller sets
        // them, and also adds and updates the row.
        for (const char* campo : { "Articulo", "Descripcion", "Coste" })
            d.copia(l, campo);
        if (copia == Copia::ConTallas)
            for (const char* campo : { "Talla", "Color", "Numero Serie" })
                d.copia(l, campo);
        for (const char* campo : { "Cantidad", "Precio", "Descuento", "IVA", "RE" })
            d.copia(l, campo);
    }

    // The reference line that stands for a whole delivery note.
    void linea_referencia(Conversion& c, Destino& d, const QString& prefijo, bool con_tallas, bool con_maquina)
    {
        d.rs().addNew();
        d.pon("Numero", largo(c.numero));
        d.pon("Linea", largo(1));
        // Delivery note 125 gives "ALBARA125" or "ALBARAN125", by the prefix.
        // numero_albaran_referencia reads the number back from either, so nothing else may be
        // added to the code.
        d.pon("Articulo", prefijo + formatea_valor(largo(c.numero_origen)));
        d.pon("Descripcion", QString());
        if (con_tallas)
            for (const char* campo : { "Talla", "Color", "Numero Serie" })
                d.pon(campo, QString());
        for (const char* campo : { "Coste", "Cantidad", "Precio", "Descuento", "IVA", "RE" })
            d.pon(campo, 0);
        if (con_maquina)
            d.pon("Maquina", QString());
        d.rs().update();
    }

    // A code other than 1 or 2, such as the 0 of a header without a currency, is not converted
    // from or to.
    bool es_moneda(int moneda) { return moneda == 1 || moneda == 2; }

    double cantidad_de(const Fila& l) { return db::toDouble(de(l, "Cantidad")); }
    QString articulo_de(const Fila& l) { return db::toText(de(l, "Articulo")); }

    // The currency a header states (0 for none).
    int moneda_de(const Fila& cabecera)
    {
        // A header table without the column reads as Null too, so both cases give 0.
        const QVariant m = de(cabecera, "Moneda");
        return m.isNull() ? 0 : int(db::toLong(m));
    }

    LineaCompra linea_compra(const Fila& l, int moneda)
    {
        LineaCompra lc;
        lc.moneda = moneda;
        lc.articulo = articulo_de(l);
        lc.cantidad = cantidad_de(l);
        lc.precio = db::toCurrency(de(l, "Precio"));
        lc.descuento = db::toDouble(de(l, "Descuento"));
        return lc;
    }

    // Decides whether an order to a supplier keeps the prices of the source lines. Rectifying
    // purchase invoices are not in the list, so their lines are priced from the article, like
    // those of a sale.
    bool es_origen_compras(const QString& tipo)
    {
        return tipo == kTipoPedidosProveedores || tipo == kTipoAlbaranesCompra || tipo == kTipoFacturasCompra
            || tipo == kTipoNotasCompra;
    }

    // Writes the new lines in one of three ways: a single reference line for a delivery note being
    // invoiced, one INSERT that copies the stored lines as they are, or row by row when the target
    // renumbers or needs fields worked out. The last two then move stock and prices for each line.
    void escribe_lineas(Conversion& c)
    {
        db::Database& base = c.base;
        Destino d(base, QStringLiteral("Lineas ") + c.destino);
        const QString& destino = c.destino;
        const bool desde_parte = c.origen == kTipoPartes;

        // The delivery-note reference line instead of the lines.
        if ((destino == kTipoFacturasVenta || destino == kTipoNotasVenta) && c.origen == kTipoAlbaranesVenta) {
            linea_referencia(c, d, QStringLiteral("ALBARA"), false, false);
            return;
        }
        if (destino == kTipoRectificativasVenta && c.origen == kTipoAlbaranesVenta) {
            // The rectifying kinds use the longer prefix, and their line table has size, colour
            // and serial number, which are blanked.
            linea_referencia(c, d, QStringLiteral("ALBARAN"), true, false);
            return;
        }
        if (destino == kTipoRectificativasCompra && c.origen == kTipoAlbaranesCompra) {
            linea_referencia(c, d, QStringLiteral("ALBARAN"), true, false);
            return;
        }
        if ((destino == kTipoFacturasCompra || destino == kTipoNotasCompra) && c.origen == kTipoAlbaranesCompra) {
            linea_referencia(c, d, QStringLiteral("ALBARA"), false, true);
            return;
        }

        // The rectifying invoice of an invoice made of tickets gives back no
        // stock: the invoice took none, its tickets did.
        const bool rectifica_tickets = c.rectifica_tickets;
        // Quotes, pro formas and both kinds of order are in neither this list nor the next, so
        // converting into them moves nothing.
        const bool venta_con_stock = (destino == kTipoFacturasVenta || destino == kTipoNotasVenta
                                         || destino == kTipoRectificativasVenta || destino == kTipoAlbaranesVenta
                                         || destino == kTipoPartes)
            && !rectifica_tickets;
        // This also decides whether the article's purchase and sale prices follow the lines, even
        // for articles that keep no stock.
        const bool compra_con_stock = destino == kTipoFacturasCompra || destino == kTipoNotasCompra
            || destino == kTipoRectificativasCompra || destino == kTipoAlbaranesCompra;
        // Work-order lines become 1, 2, 3... in the order they are read,
        // except where a target keeps the source's numbers.
        const bool renumera = desde_parte
            && (destino == kTipoFacturasVenta || destino == kTipoNotasVenta || destino == kTipoAlbaranesVenta
                || destino == kTipoPresupuestos || destino == kTipoProForma || destino == kTipoPedidosClientes);
        const Copia copia = destino == kTipoRectificativasVenta || destino == kTipoRectificativasCompra
            ? Copia::ConTallas
            : Copia::Simple;

        // The new document keeps the source's currency (its header copies
        // it): the lines' prices stay in it.
        const int moneda = moneda_de(c.cabecera);
        // Stays at its defaults except for a rectifying purchase invoice, which takes the
        // discounts into the price and writes that price as the average.
        OpcionesCompra opciones;
        if (destino == kTipoRectificativasCompra) {
            opciones.descuentos_configurables = true;
            opciones.precio_medio = true;
            opciones.descuento_pp = db::toDouble(de(c.cabecera, "Descuento PP"));
        }

        {
            // Reads the articles of the whole document up front, so the loops below find them in
            // the cache instead of making a query per line.
            QStringList codigos;
            for (const Fila& l : c.lineas)
                codigos << articulo_de(l);
            c.articulos.precarga(codigos);
        }
        // Lines copied as stored, field by field under the same name: one
        // statement for all of them; the stock and prices follow line by line.
        const bool con_maquina
            = destino == kTipoFacturasCompra || destino == kTipoNotasCompra || destino == kTipoAlbaranesCompra;
        // The kinds kept out of the single statement need work on each row: new line numbers, the
        // extra columns of a work order, the prices of an order to a supplier, or the Maquina of a
        // purchase line.
        if (!renumera && destino != kTipoPartes && destino != kTipoPedidosProveedores && !con_maquina) {
            QStringList campos { QStringLiteral("Linea"), QStringLiteral("Articulo"), QStringLiteral("Descripcion"),
                QStringLiteral("Coste") };
            if (copia == Copia::ConTallas)
                campos << QStringLiteral("Talla") << QStringLiteral("Color") << QStringLiteral("Numero Serie");
            campos << QStringLiteral("Cantidad") << QStringLiteral("Precio") << QStringLiteral("Descuento")
                   << QStringLiteral("IVA") << QStringLiteral("RE");
            const QString tabla_origen = QStringLiteral("Lineas ") + c.origen;
            const QString tabla_destino = QStringLiteral("Lineas ") + destino;
            const db::TableDef def_origen = base.tableDef(tabla_origen);
            const db::TableDef def_destino = base.tableDef(tabla_destino);
            // Only columns both tables have are listed. The same list serves the INSERT and the
            // SELECT, so each value lands under its own name whatever the order of the columns in
            // either table.
            QStringList columnas;
            for (const QString& f : campos)
                if (def_origen.field(f) && def_destino.field(f))
                    columnas << u'[' + f + u']';
            const QString lista = columnas.join(QStringLiteral(", "));
            // The two values are the new number, selected as a constant for each row, and then the
            // source number that picks the rows. Swapped, they would copy from the new document
            // into the source.
            base.execute(QStringLiteral("INSERT INTO [") + tabla_destino + QStringLiteral("] ([Numero], ") + lista
                    + QStringLiteral(") SELECT ?, ") + lista + QStringLiteral(" FROM [") + tabla_origen
                    + QStringLiteral("] WHERE [Numero]=?"),
                db::Params { largo(c.numero), largo(c.numero_origen) });
            // These are the rows the statement has just copied: they were read in the same
            // transaction, so the stock moves match what was stored.
            for (const Fila& l : c.lineas) {
                const QString articulo = articulo_de(l);
                if (venta_con_stock) {
                    mueve_stock(base, c.articulos.datos(articulo), articulo, -cantidad_de(l));
                } else if (compra_con_stock) {
                    // Of the purchase kinds, the rectifying invoice is the one that comes this
                    // way. Its stock moves without the weighted average because mueve_precios
                    // writes the average itself.
                    const DatosArticulo& a = c.articulos.datos(articulo);
                    mueve_stock(base, a, articulo, cantidad_de(l));
                    mueve_precios(base, a, linea_compra(l, moneda), opciones);
                }
            }
            return;
        }

        // The next number for renumbered lines; the set holds the numbers already given, to detect
        // a repeated one in a work order.
        int32_t siguiente = 1;
        QSet<int32_t> usadas;
        for (const Fila& l : c.lineas) {
            d.rs().addNew();
            d.pon("Numero", largo(c.numero));
            int32_t linea = int32_t(db::toLong(de(l, "Linea")));
            if (renumera) {
                linea = siguiente;
            } else if (destino == kTipoPartes && usadas.contains(linea)) {
                // Two work-order lines of different types may share a
                // number; the second takes the next free one.
                linea = dime_ultima_linea(base, destino, c.numero);
            }
            usadas.insert(linea);
            siguiente = std::max(siguiente, linea + 1);
            d.pon("Linea", largo(linea));
            if (destino == kTipoPartes) {
                if (desde_parte) {
                    for (const char* campo : { "Tipo", "Empleado", "Nombre", "Hora Inicio", "Hora Fin" })
                        d.copia(l, campo);
                } else {
                    // Lines that do not come from a work order enter one as material, with no
                    // employee and with start and end times of zero.
                    d.pon("Tipo", QStringLiteral("Material"));
                    d.pon("Empleado", largo(0));
                    d.pon("Nombre", QString());
                    d.pon("Hora Inicio", QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
                    d.pon("Hora Fin", QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
                }
            }
            if (destino == kTipoPedidosProveedores) {
                for (const char* campo : { "Articulo", "Descripcion", "Coste", "Cantidad", "IVA", "RE" })
                    d.copia(l, campo);
                // A purchase source has a price from a supplier, so price and discount are kept.
                // The price on a sales source is what the customer pays, so the article's last
                // purchase price is used and the discount is set to 0.
                if (es_origen_compras(c.origen)) {
                    d.pon("Maquina", formatea_valor(de(l, "Maquina")));
                    d.copia(l, "Precio");
                    d.copia(l, "Descuento");
                } else {
                    d.pon("Maquina", QString());
                    // The article's last purchase price, in the main
                    // currency: into a document of the other one converted
                    // once, to the decimals of its currency, as a price is
                    // typed on it. An article not on file leaves the line
                    // without a price.
                    const DatosArticulo& a = c.articulos.datos(articulo_de(l));
                    // A Null price is stored as Null rather than turned into 0, and a document
                    // without a currency takes the article's price as it stands, unconverted.
                    if (a.existe && (a.ultimo_precio_compra.isNull() || !es_moneda(moneda)))
                        d.pon("Precio", a.ultimo_precio_compra);
                    else if (a.existe)
                        d.pon("Precio",
                            QVariant::fromValue(precio_entre_monedas(db::toCurrency(a.ultimo_precio_compra),
                                estado().MonedaPrincipal, moneda, reglas_empresa().decimales(moneda))));
                    d.pon("Descuento", 0);
                }
            } else {
                copia_linea(d, l, copia);
                if (con_maquina)
                    d.pon("Maquina", formatea_valor(de(l, "Maquina")));
            }
            // The row is stored before the stock moves. The order is not critical, as both belong
            // to one transaction, but the line number of a later row may depend on this one being
            // stored.
            d.rs().update();

            const QString articulo = articulo_de(l);
            if (venta_con_stock) {
                mueve_stock(base, c.articulos.datos(articulo), articulo, -cantidad_de(l));
            } else if (compra_con_stock) {
                const DatosArticulo& a = c.articulos.datos(articulo);
                const LineaCompra lc = linea_compra(l, moneda);
                // Invoices, notes and delivery notes weight the average with the net price of the
                // line, the way a later save or delete will take it back out.
                if (con_maquina)
                    entra_stock_compra(base, a, lc);
                else
                    mueve_stock(base, a, articulo, cantidad_de(l));
                // opciones.precio_medio has to stay off for these kinds: with it on, this call
                // would overwrite the average that entra_stock_compra has just worked out.
                mueve_precios(base, a, lc, opciones);
            }
        }
    }

    // Invoices and notes have a payment schedule; quotes, orders, delivery notes and work orders
    // do not. A sales invoice made from a purchase document gets none either, as it has no
    // customer yet.
    bool con_vencimientos(const Conversion& c)
    {
        const QString& t = c.destino;
        if (t == kTipoFacturasVenta || t == kTipoRectificativasVenta)
            return !c.origen_compras_en_venta;
        return t == kTipoNotasVenta || t == kTipoFacturasCompra || t == kTipoNotasCompra
            || t == kTipoRectificativasCompra;
    }

    QString texto_numero_tomado(const QString& tipo, int32_t numero)
    {
        return QStringLiteral("Ya existe un documento de %1 con el número %2.").arg(tipo).arg(numero);
    }

} // namespace

const std::vector<TipoDocumentoConversion>& tabla_tipos_documento()
{
    // The spaces on both sides are needed: the text is joined directly between "Se ha generado"
    // and the name of the kind.
    static const QString el = QStringLiteral(" el ");
    static const QString la = QStringLiteral(" la ");
    // One row per kind that can be a target. The first flag says whether it is a purchase kind and
    // the last whether converting into it marks the source as invoiced, which is so for ordinary
    // invoices and notes and not for the rectifying ones.
    static const std::vector<TipoDocumentoConversion> tabla {
        { kTipoPresupuestos, false, QStringLiteral("frmDocVentas"), el, false },
        { kTipoProForma, false, QStringLiteral("frmDocVentas"), la, false },
        { kTipoPedidosClientes, false, QStringLiteral("frmDocVentas"), el, false },
        { kTipoAlbaranesVenta, false, QStringLiteral("frmDocVentas"), el, false },
        { kTipoFacturasVenta, false, QStringLiteral("frmFacVentas"), la, true },
        { kTipoRectificativasVenta, false, QStringLiteral("frmFacRecVentas"), el, false },
        { kTipoNotasVenta, false, QStringLiteral("frmFacVentas"), el, true },
        { kTipoPartes, false, QStringLiteral("frmPartesAsistencia"), el, false },
        { kTipoPedidosProveedores, true, QStringLiteral("frmDocCompras"), el, false },
        { kTipoAlbaranesCompra, true, QStringLiteral("frmDocCompras"), el, false },
        { kTipoFacturasCompra, true, QStringLiteral("frmFacCompras"), la, true },
        { kTipoRectificativasCompra, true, QStringLiteral("frmFacComprasRec"), el, false },
        { kTipoNotasCompra, true, QStringLiteral("frmFacCompras"), el, true },
    };
    return tabla;
}

// Finds a kind by its exact name, or gives nullptr. The pointer goes into the static table, so
// callers may keep it.
const TipoDocumentoConversion* tipo_documento_conversion(const QString& nombre)
{
    for (const TipoDocumentoConversion& t : tabla_tipos_documento())
        if (t.nombre == nombre)
            return &t;
    return nullptr;
}

int32_t dime_ultima_linea(db::Database& base, const QString& tipo, int32_t numero)
{
    const QString tabla = QStringLiteral("Lineas ") + tipo;
    comprueba_tabla(base, tabla);
    auto c
        = base.openCursor(QStringLiteral("SELECT MAX([Linea]) FROM [") + tabla + QStringLiteral("] WHERE [Numero]=?"),
            db::Params { largo(numero) });
    if (c->eof() || db::isNull(c->value(0)))
        return 1;
    return int32_t(db::toLong(c->value(0)) + 1);
}

int32_t dime_ultima_linea(const QString& tipo, int32_t numero)
{
    return dime_ultima_linea(base_empresa_abierta(), tipo, numero);
}

// Takes the quantity out of stock: 3 lowers it by 3 and -3 raises it by 3. Each call reads the
// article afresh, so a caller with many lines makes a query for each.
void descuenta_stock_venta(db::Database& base, const QString& articulo, double cantidad)
{
    CacheArticulos a(base);
    mueve_stock(base, a.datos(articulo), articulo, -cantidad);
}

// Moves stock and prices for one line. The stock goes up or down by opciones.signo and is moved
// without weighting the average.
void actualiza_articulo_compra(db::Database& base, const LineaCompra& linea, const OpcionesCompra& opciones)
{
    CacheArticulos a(base);
    const DatosArticulo& d = a.datos(linea.articulo);
    if (opciones.stock)
        mueve_stock(base, d, linea.articulo, opciones.signo * linea.cantidad);
    // Taking a line back with a negative sign leaves the article's prices as they are, since the
    // earlier ones are not known here.
    if (opciones.precios && opciones.signo > 0)
        mueve_precios(base, d, linea, opciones);
}

// Returns the new number, or the reason in falta when the source has no header or no lines. An
// unknown target kind, a missing table or a taken number throws, and so may the callback; nothing
// is committed then.
ResultadoConversion escribe_conversion(const QString& tipo_origen, int32_t numero_origen, const QString& tipo_destino,
    int32_t numero_destino, const std::function<void()>& antes_de_confirmar)
{
    // Only the target has to be in the table of kinds; the source is accepted as long as its
    // tables exist.
    const TipoDocumentoConversion* td = tipo_documento_conversion(tipo_destino);
    if (!td)
        throw VqError(err::Generic, QStringLiteral("No se puede convertir en %1.").arg(tipo_destino));
    db::Database& base = base_empresa_abierta();
    const QString cab_origen = QStringLiteral("Cabecera ") + tipo_origen;
    const QString lin_origen = QStringLiteral("Lineas ") + tipo_origen;
    const QString cab_destino = QStringLiteral("Cabecera ") + tipo_destino;
    for (const QString& t : { cab_origen, lin_origen, cab_destino, QStringLiteral("Lineas ") + tipo_destino })
        comprueba_tabla(base, t);

    // Given in the order of the members: both flags start false and the number at 0, and the steps
    // below fill them in before they are used.
    Conversion c { base, tipo_origen, numero_origen, tipo_destino, {}, {}, false, false, 0, CacheArticulos(base) };
    ResultadoConversion r;
    // Opened before the source is read, so the copy, the stock moves and the mark on the source
    // rest on the same state of the file. Leaving by a return or a throw skips the commit at the
    // end.
    db::Transaction t(base);
    // Taken before the source is marked, and what it returns is run after the mark. It may be
    // empty, hence the test before the call.
    const CompruebaOrigen tras_marcar = comprueba_origen_conversion(base);
    {
        std::vector<Fila> cab
            = lee_filas(base, QStringLiteral("SELECT * FROM [") + cab_origen + QStringLiteral("] WHERE [Numero]=?"),
                db::Params { largo(numero_origen) });
        if (cab.empty()) {
            r.falta = FaltaOrigen::Documento;
            return r;
        }
        c.cabecera = std::move(cab.front());
    }
    // Lines of a work order come by type and then by number, since numbers can repeat between
    // types; the renumbering in escribe_lineas follows this order.
    c.lineas = lee_filas(base,
        QStringLiteral("SELECT * FROM [") + lin_origen + QStringLiteral("] WHERE [Numero]=?")
            + (tipo_origen == kTipoPartes ? QStringLiteral(" ORDER BY [Tipo],[Linea]")
                                          : QStringLiteral(" ORDER BY [Linea]")),
        db::Params { largo(numero_origen) });
    // A source without lines is not converted, and no header has been written at this point.
    if (c.lineas.empty()) {
        r.falta = FaltaOrigen::Lineas;
        return r;
    }
    // These flags steer both the header and the lines, so they are set before either is written.
    c.destino_compras = td->compras;
    // The tickets are looked up just for a rectifying sales invoice; for other targets the flag
    // stays false without a query.
    c.rectifica_tickets
        = tipo_destino == kTipoRectificativasVenta && documento_de_tickets(base, tipo_origen, numero_origen);
    c.origen_compras_en_venta = (tipo_destino == kTipoAlbaranesVenta || tipo_destino == kTipoFacturasVenta
                                    || tipo_destino == kTipoRectificativasVenta)
        && (tipo_origen == kTipoAlbaranesCompra || tipo_origen == kTipoFacturasCompra);

    // The new header, under the write lock: the typed number when it is
    // free, else the next one.
    if (numero_destino != 0) {
        auto existe = base.openCursor(
            QStringLiteral("SELECT [Numero] FROM [") + cab_destino + QStringLiteral("] WHERE [Numero]=?"),
            db::Params { largo(numero_destino) });
        // A typed number already in use refuses the conversion; it is not swapped for the next
        // free one.
        if (!existe->eof())
            throw VqError(err::DuplicateKey, texto_numero_tomado(tipo_destino, numero_destino));
        // Closes the reading cursor before the same table is opened for writing.
        existe.reset();
        auto rs = base.openRecordset(cab_destino, db::RecordsetType::Table);
        rs->addNew();
        rs->setValue(QStringLiteral("Numero"), largo(numero_destino));
        c.numero = numero_destino;
        rellena_cabecera(c, *rs);
        rs->update();
    } else {
        // Here the number is known once the row is stored, later than the call that fills the
        // header.
        const QVariant n = alta_con_siguiente_codigo(cab_destino, [&](db::Recordset& rs) { rellena_cabecera(c, rs); });
        c.numero = int32_t(db::toLong(n));
    }

    escribe_lineas(c);
    // Like the lines, the payments carry the new number, so they can follow the header and not
    // come before it.
    if (con_vencimientos(c))
        escribe_vencimientos_conversion(c, variante(tipo_destino));

    // The source is marked; a copy into its own kind leaves it as it was.
    if (tipo_origen != tipo_destino) {
        // For example "En Facturas de Venta nº 125".
        const QString documento
            = QStringLiteral("En ") + tipo_destino + QStringLiteral(" nº ") + formatea_valor(largo(c.numero));
        // A mark longer than the column is left out rather than cut: a cut
        // one would name another number.
        const db::TableDef def = base.tableDef(cab_origen);
        const db::FieldDef* campo = def.field(QStringLiteral("Documento"));
        // A column that states no size is taken as 255 characters wide.
        const int ancho = campo && campo->size > 0 ? campo->size : 255;
        QStringList asignaciones;
        db::Params valores;
        if (campo && documento.size() <= ancho) {
            asignaciones << QStringLiteral("[Documento]=?");
            valores.positional << documento;
        }
        // Needs both the target's flag and a source table with the column. A delivery note turned
        // into an invoice is flagged; an order turned into a delivery note just gets the text
        // mark.
        if (td->marca_facturado && def.field(QStringLiteral("Facturado"))) {
            asignaciones << QStringLiteral("[Facturado]=?");
            valores.positional << true;
        }
        // With neither column to write, the SET list would be empty and the UPDATE invalid, so it
        // is skipped.
        if (!asignaciones.isEmpty()) {
            valores.positional << largo(numero_origen);
            base.execute(QStringLiteral("UPDATE [") + cab_origen + QStringLiteral("] SET ")
                    + asignaciones.join(QStringLiteral(", ")) + QStringLiteral(" WHERE [Numero]=?"),
                valores);
        }
    }
    if (tras_marcar)
        tras_marcar(base);
    // Runs last before the commit, with everything written: a throw from here undoes the whole
    // conversion.
    if (antes_de_confirmar)
        antes_de_confirmar();
    t.commit();
    r.numero = c.numero;
    return r;
}

void convierte_documento(const QString& tipo_origen, int32_t numero_origen, const QString& tipo_destino,
    int32_t numero_destino, const AbreDocumento& abre)
{
    // The transaction is over before a message is shown, so other terminals are not kept waiting
    // while the user reads. Errors thrown by the conversion go on to the caller.
    const ResultadoConversion r = escribe_conversion(tipo_origen, numero_origen, tipo_destino, numero_destino);
    const QString titulo = QStringLiteral("Nuevo Documento");
    if (r.falta == FaltaOrigen::Documento) {
        msgBox(QStringLiteral("No existe el documento %1 nº %2: no se ha generado nada.")
                   .arg(tipo_origen)
                   .arg(numero_origen),
            MsgIcon::Information, MsgButtons::Ok, titulo);
        return;
    }
    if (r.falta == FaltaOrigen::Lineas) {
        msgBox(QStringLiteral("El documento %1 nº %2 no tiene líneas: no se ha generado nada.")
                   .arg(tipo_origen)
                   .arg(numero_origen),
            MsgIcon::Information, MsgButtons::Ok, titulo);
        return;
    }
    // Not null here: escribe_conversion throws for a kind that is not in the table.
    const TipoDocumentoConversion* td = tipo_documento_conversion(tipo_destino);
    const QString texto = QStringLiteral("Proceso terminado con éxito.\nSe ha generado") + td->articulo + tipo_destino
        + QStringLiteral(" con número ") + QString::number(r.numero) + QStringLiteral(".\n¿Desea comprobarlo ahora?");
    if (msgBox(texto, MsgIcon::Question, MsgButtons::YesNo, titulo) != MsgResult::Yes)
        return;
    // abre gets the form's name, the number as text and the kind. When there is no callback or it
    // returns false, the user is told the document is stored, since the conversion has already
    // been committed.
    if (!abre || !abre(td->formulario, formatea_valor(largo(r.numero)), tipo_destino))
        msgBox(QStringLiteral("El programa no tiene un editor de %1: el documento nº %2 está guardado.")
                   .arg(tipo_destino)
                   .arg(r.numero),
            MsgIcon::Information, MsgButtons::Ok, titulo);
}

} // namespace vq::documentos
