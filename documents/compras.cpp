#include "documents/compras.h"

#include "core/codigos.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/referencias.h"
#include "core/stock.h"
#include "documents/documentos.h"
#include "documents/plazos.h"
#include "documents/totales.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/values.h"
#include "platform/error.h"

#include <QDateTime>
#include <QVariant>
#include <algorithm>
#include <map>

namespace vq::documentos {

namespace {
    namespace compra {
        QVariant largo(int64_t v) { return QVariant(qlonglong(v)); }

        int decimales_moneda()
        {
            const EstadoGlobal& g = estado();
            return g.MonedaPrincipal == 1 ? g.DecimalesPesetas : g.DecimalesEuros;
        }

        double redondea_cantidad(double q)
        {
            return Currency::fromDouble(q).roundHalfUp(std::clamp(int(estado().DecimalesCantidades), 0, 4)).toDouble();
        }

        QVariant fecha(const QDate& d) { return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant(); }

        // What a line needs of its article.
        struct Articulo {
            bool existe = false;
            bool mueve_stock = false;
            bool compuesto = false; // its components move with it
            bool con_tallas = false; // it has size and colour rows
            int32_t proveedores[3] = {};
            double margenes[9] = {};
        };

        // What a line needs of its article, as columns of the article A
        // (its Referencia last: Null when a left join found none).
        const QString kColumnasArticulo = QStringLiteral(
            "A.[No Actualizar Stock], A.[Proveedor 1], A.[Proveedor 2], A.[Proveedor 3], A.[Beneficio PVP 1], "
            "A.[Beneficio PVP 2], A.[Beneficio PVP 3], A.[Beneficio PVP 4], A.[Beneficio PVP 5], A.[Beneficio PVP 6], "
            "A.[Beneficio PVP 7], A.[Beneficio PVP 8], A.[Beneficio PVP 9], A.[Compuesto], "
            "(SELECT Count(*) FROM [Articulos por Tallas] AS T WHERE T.[Articulo]=A.[Referencia]), A.[Referencia]");

        Articulo articulo_de(db::Cursor& c, int desde)
        {
            Articulo a;
            if (c.value(desde + 15).isNull())
                return a; // no article of that reference
            a.existe = true;
            a.mueve_stock = !db::toBool(c.value(desde));
            for (int i = 0; i < 3; ++i)
                a.proveedores[i] = int32_t(db::toLong(c.value(desde + 1 + i)));
            for (int i = 0; i < 9; ++i)
                a.margenes[i] = db::toDouble(c.value(desde + 4 + i));
            a.compuesto = db::toBool(c.value(desde + 13));
            a.con_tallas = db::toLong(c.value(desde + 14)) > 0;
            return a;
        }

        // Whether a line names an article at all: reference lines and empty
        // ones move nothing.
        bool nombra_articulo(const QString& referencia)
        {
            return !referencia.isEmpty() && !es_linea_albaran(referencia);
        }

        Articulo lee_articulo(db::Database& base, const QString& referencia)
        {
            if (!nombra_articulo(referencia))
                return {};
            auto c = base.openCursor(QStringLiteral("SELECT ") + kColumnasArticulo
                    + QStringLiteral(" FROM [Articulos] AS A WHERE A.[Referencia]=?"),
                db::Params { referencia });
            return c->eof() ? Articulo {} : articulo_de(*c, 0);
        }

        // The articles of a document's stored lines 1..n, read in one query:
        // entry i is line i+1's (none for a line beyond n).
        std::vector<Articulo> lee_articulos_lineas(db::Database& base, const QString& tipo, int32_t numero, size_t n)
        {
            std::vector<Articulo> r(n);
            auto c = base.openCursor(QStringLiteral("SELECT L.[Linea], L.[Articulo], ") + kColumnasArticulo
                    + QStringLiteral(" FROM [Lineas ") + tipo
                    + QStringLiteral("] AS L INNER JOIN [Articulos] AS A ON A.[Referencia]=L.[Articulo] "
                                     "WHERE L.[Numero]=?"),
                db::Params { largo(numero) });
            for (; !c->eof(); c->moveNext()) {
                const int64_t linea = db::toLong(c->value(0));
                if (linea >= 1 && size_t(linea) <= n && nombra_articulo(db::toText(c->value(1)))
                    && !r[size_t(linea - 1)].existe)
                    r[size_t(linea - 1)] = articulo_de(*c, 2);
            }
            return r;
        }

        struct LineaConArticulo {
            LineaDocumentoCompra linea;
            Articulo articulo;
        };

        // The stored lines of a document in Linea order, each with its
        // article, in one query: only what their take-back needs (the
        // article, size, colour, quantity, price and discount of the line;
        // whether the article is on file, keeps stock, has components or
        // size rows).
        std::vector<LineaConArticulo> lee_lineas_con_articulos(db::Database& base, const QString& tipo, int32_t numero)
        {
            std::vector<LineaConArticulo> r;
            auto c = base.openCursor(
                QStringLiteral("SELECT L.[Linea], L.[Articulo], L.[Talla], L.[Color], L.[Cantidad], L.[Precio], "
                               "L.[Descuento], A.[Referencia], A.[No Actualizar Stock], A.[Compuesto], "
                               "(SELECT Count(*) FROM [Articulos por Tallas] AS T WHERE T.[Articulo]=A.[Referencia]) "
                               "FROM [Lineas ")
                    + tipo
                    + QStringLiteral("] AS L LEFT JOIN [Articulos] AS A ON A.[Referencia]=L.[Articulo] "
                                     "WHERE L.[Numero]=? ORDER BY L.[Linea]"),
                db::Params { largo(numero) });
            int64_t anterior = 0;
            for (; !c->eof(); c->moveNext()) {
                // One line, one row, whatever the join finds.
                const int64_t linea = db::toLong(c->value(0));
                if (!r.empty() && linea == anterior)
                    continue;
                anterior = linea;
                LineaConArticulo x;
                LineaDocumentoCompra& l = x.linea;
                l.articulo = db::toText(c->value(1));
                l.talla = db::toText(c->value(2));
                l.color = db::toText(c->value(3));
                l.cantidad = db::toDouble(c->value(4));
                l.precio = Currency::fromDouble(db::toDouble(c->value(5)));
                l.descuento = db::toDouble(c->value(6));
                if (nombra_articulo(l.articulo) && !c->value(7).isNull()) {
                    x.articulo.existe = true;
                    x.articulo.mueve_stock = !db::toBool(c->value(8));
                    x.articulo.compuesto = db::toBool(c->value(9));
                    x.articulo.con_tallas = db::toLong(c->value(10)) > 0;
                }
                r.push_back(std::move(x));
            }
            return r;
        }

        void comprueba_tipo(const QString& tipo)
        {
            if (tipo != kFacturasDeCompra && tipo != kNotasDeCompra && tipo != kFacturasRectificativasDeCompra)
                throw VqError(err::Generic, QStringLiteral("%1 no es un documento de compra.").arg(tipo));
        }

        const QString kAlbaranesCompra = QStringLiteral("Cabecera Albaranes de Compra");

        void libera_albaran(db::Database& base, int32_t numero)
        {
            base.execute(QStringLiteral("UPDATE [") + kAlbaranesCompra
                    + QStringLiteral("] SET [Facturado]=?, [Documento]=? WHERE [Numero]=?"),
                db::Params { false, QString(), largo(numero) });
        }
        // The payments of a new document, numbered under the write lock.
        // The payments of a deleted document: deleted, or kept naming no
        // document, so none that takes its number later has them as its own.
        // A purchase invoice and a rectifying one may share the number: only
        // the payments of this kind (a payment without the mark is an
        // invoice's).
        void quita_pagos(db::Database& base, const QString& tipo, int32_t numero, bool borra)
        {
            const QString tabla = tabla_pagos_compra(tipo);
            const bool rectificativa = tipo == kFacturasRectificativasDeCompra;
            const QString accion = borra ? QStringLiteral("DELETE FROM [") + tabla + u']'
                                         : QStringLiteral("UPDATE [") + tabla + QStringLiteral("] SET [Factura]=0");
            if (base.fieldExists(tabla, QStringLiteral("Rectificativa")))
                base.execute(accion + QStringLiteral(" WHERE [Factura]=? AND ")
                        + (rectificativa ? QStringLiteral("[Rectificativa]=?")
                                         : QStringLiteral("([Rectificativa]=? OR [Rectificativa] IS NULL)")),
                    db::Params { largo(numero), rectificativa });
            else
                base.execute(accion + QStringLiteral(" WHERE [Factura]=?"), db::Params { largo(numero) });
        }

        // Writes payments of one document, each under the next number after
        // the highest stored one, read once: the save's transaction holds the
        // write lock, so no other terminal can take them meanwhile.
        class EscritorPagos {
        public:
            EscritorPagos(db::Database& base, const QString& tabla, int32_t numero, int32_t proveedor,
                const QDate& fecha_doc, const QString& descripcion, bool rectificativa, int moneda)
                : m_base(base)
                , m_numero(numero)
                , m_proveedor(proveedor)
                , m_libramiento(fecha(fecha_doc))
                , m_descripcion(descripcion)
                , m_rectificativa(rectificativa)
                , m_moneda(moneda == 1 || moneda == 2 ? moneda : int(estado().MonedaPrincipal))
            {
                {
                    auto c = base.openCursor(QStringLiteral("SELECT [Poblacion] FROM [Datos Empresa]"));
                    if (!c->eof())
                        m_lugar = formatea_valor(c->value(0));
                }
                m_con_iban = base.fieldExists(tabla, QStringLiteral("IBAN"));
                m_con_marca = base.fieldExists(tabla, QStringLiteral("Rectificativa"));
                m_sql = QStringLiteral("INSERT INTO [") + tabla
                    + QStringLiteral("] ([Numero Pago], [Factura], [Orden], [Proveedor], [Caja], [Lugar Libramiento], "
                                     "[Fecha Libramiento], [Descripcion], [Clausulas], [Vencimiento], [Importe], "
                                     "[Estado], [Banco], [Domicilio Banco], [Entidad], [Sucursal], [DC], [Cuenta], "
                                     "[Moneda]");
                QString marcas = QStringLiteral("?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?");
                if (m_con_iban) {
                    m_sql += QStringLiteral(", [IBAN]");
                    marcas += QStringLiteral(",?");
                }
                if (m_con_marca) {
                    m_sql += QStringLiteral(", [Rectificativa]");
                    marcas += QStringLiteral(",?");
                }
                m_sql += QStringLiteral(") VALUES (") + marcas + QStringLiteral(")");
                m_siguiente = siguiente_codigo_en_transaccion(base, tabla);
            }
            QVariant libramiento() const { return m_libramiento; }
            void escribe(int orden, const PagoCompra& p)
            {
                const EstadoGlobal& g = estado();
                db::Params v { largo(m_siguiente++), largo(m_numero), QVariant(orden), largo(m_proveedor),
                    largo(g.CajaPagos), m_lugar, m_libramiento, m_descripcion, QStringLiteral(" "),
                    fecha(p.vencimiento), QVariant::fromValue(p.importe), p.estado, p.banco, p.domicilio_banco,
                    p.entidad, p.sucursal, p.dc, p.cuenta, QVariant(m_moneda) };
                if (m_con_iban)
                    v.positional << p.iban;
                if (m_con_marca)
                    v.positional << m_rectificativa;
                m_base.execute(m_sql, v);
            }

        private:
            db::Database& m_base;
            int32_t m_numero;
            int32_t m_proveedor;
            QVariant m_libramiento;
            QString m_descripcion;
            bool m_rectificativa;
            int m_moneda; // the document's: its payments are in it
            QString m_lugar;
            bool m_con_iban = false;
            bool m_con_marca = false;
            QString m_sql;
            int64_t m_siguiente = 1;
        };

        void escribe_pagos(db::Database& base, const QString& tabla, int32_t numero, int32_t proveedor,
            const QDate& fecha_doc, const QString& descripcion, const std::vector<PagoCompra>& pagos,
            bool rectificativa = false, int moneda = 0)
        {
            if (pagos.empty())
                return;
            EscritorPagos e(base, tabla, numero, proveedor, fecha_doc, descripcion, rectificativa, moneda);
            int orden = 0;
            for (const PagoCompra& p : pagos)
                e.escribe(++orden, p);
        }
    } // namespace compra
} // namespace

QString tabla_pagos_compra(const QString& tipo)
{
    return tipo == kFacturasDeCompra || tipo == kFacturasRectificativasDeCompra ? QStringLiteral("Pagos a Proveedores")
                                                                                : QStringLiteral("Pagos de Notas de Compra");
}

bool mueve_articulos_compra(const QString& tipo) { return tipo != kFacturasRectificativasDeCompra; }

QString columna_su_numero_compra(const QString& tipo)
{
    return tipo == kNotasDeCompra ? QStringLiteral("Su Nota") : QStringLiteral("Su Factura");
}

void guarda_datos_pago_compra(
    const QString& tipo, int32_t numero, const QString& su_numero, int32_t forma_pago, const QString& transportista,
    bool portes_pagados)
{
    compra::comprueba_tipo(tipo);
    db::Database& base = base_empresa_abierta();
    const int n = base.execute(QStringLiteral("UPDATE [Cabecera ") + tipo + QStringLiteral("] SET [")
            + columna_su_numero_compra(tipo)
            + QStringLiteral("]=?, [Forma de Pago]=?, [Transportista]=?, [Tipo Portes]=? WHERE [Numero]=?"),
        db::Params { su_numero, compra::largo(forma_pago), transportista,
            portes_pagados ? QStringLiteral("P") : QStringLiteral("D"), compra::largo(numero) });
    if (n == 0)
        throw VqError(err::NoCurrentRecord, QStringLiteral("No hay un registro activo"));
}

std::vector<PagoCompra> vencimientos_compra(
    int32_t forma_pago, const QDate& fecha, int32_t proveedor, Currency total, int moneda)
{
    db::Database& base = base_empresa_abierta();
    {
        // A payment method the schedule cannot follow is said so, rather
        // than proposing a part of it.
        auto f = base.openCursor(
            QStringLiteral("SELECT * FROM [Formas de Pago] WHERE [Codigo]=?"), db::Params { compra::largo(forma_pago) });
        if (!f->eof()) {
            const int64_t n = db::toLong(f->value(QStringLiteral("Numero Pagos")));
            if (n > 12)
                throw VqError(err::Generic,
                    QStringLiteral("La forma de pago %1 tiene %2 plazos; el máximo es 12.").arg(forma_pago).arg(n));
            for (int64_t i = 1; i <= n; ++i)
                if (f->value(QStringLiteral("Dias Pago %1").arg(i)).isNull()
                    || f->value(QStringLiteral("Porcentaje Pago %1").arg(i)).isNull())
                    throw VqError(err::Generic,
                        QStringLiteral("La forma de pago %1 no tiene los días o el porcentaje del plazo %2.")
                            .arg(forma_pago)
                            .arg(i));
        }
    }
    const std::optional<DiasPago> dias = lee_dias_pago(QStringLiteral("Proveedores"), proveedor);
    std::vector<PagoCompra> r;
    const EstadoGlobal& g = estado();
    const int decimales = moneda == 1 ? g.DecimalesPesetas : moneda == 2 ? g.DecimalesEuros : compra::decimales_moneda();
    for (const Plazo& p : calcula_plazos(forma_pago, fecha, dias.value_or(DiasPago {}), total, decimales)) {
        PagoCompra x;
        x.vencimiento = p.vencimiento;
        x.importe = p.importe;
        r.push_back(x);
    }
    if (!dias || r.empty())
        return r;
    const bool con_iban = base.fieldExists(QStringLiteral("Proveedores"), QStringLiteral("IBAN"));
    auto c = base.openCursor(QStringLiteral("SELECT [Banco], [Domicilio Banco], [Entidad], [Sucursal], [DC], [Cuenta]")
            + (con_iban ? QStringLiteral(", [IBAN]") : QString()) + QStringLiteral(" FROM [Proveedores] WHERE [Codigo]=?"),
        db::Params { compra::largo(proveedor) });
    if (c->eof())
        return r;
    for (PagoCompra& x : r) {
        x.estado = estado().EstadoEmpresa;
        x.banco = formatea_valor(c->value(0));
        x.domicilio_banco = formatea_valor(c->value(1));
        x.entidad = formatea_valor(c->value(2));
        x.sucursal = formatea_valor(c->value(3));
        x.dc = formatea_valor(c->value(4));
        x.cuenta = formatea_valor(c->value(5));
        if (con_iban)
            x.iban = formatea_valor(c->value(6));
    }
    return r;
}

Currency precio_entre_monedas(Currency v, int de, int a, int decimales)
{
    if ((de != 1 && de != 2) || (a != 1 && a != 2))
        return v;
    return convierte_entre(v, de, a, decimales, reglas_empresa());
}

int moneda_documento(db::Database& base, const QString& tipo, int32_t numero)
{
    auto c = base.openCursor(QStringLiteral("SELECT [Moneda] FROM [Cabecera ") + tipo + QStringLiteral("] WHERE [Numero]=?"),
        db::Params { compra::largo(numero) });
    return c->eof() || c->value(0).isNull() ? 0 : int(db::toLong(c->value(0)));
}

Currency precio_neto_compra(Currency precio, double descuento)
{
    return Currency::fromDouble(precio.toDouble() - precio.toDouble() * descuento / 100);
}

int32_t numero_albaran_referencia(const QString& articulo)
{
    if (!es_linea_albaran(articulo) || articulo.size() < 7)
        return 0;
    const int desde = articulo.startsWith(QStringLiteral("ALBARAN"), Qt::CaseInsensitive) ? 7 : 6;
    bool ok = false;
    const qlonglong n = articulo.mid(desde).trimmed().toLongLong(&ok);
    return ok && n > 0 && n <= INT32_MAX ? int32_t(n) : 0;
}

namespace {
    namespace compra {
        // Stock and average of a line's goods-in, bound to the quantity q
        // and the net price n as q, q, n, n, q, q. The right-hand sides read
        // the stored values before the change, so Stock there is the stock
        // before this line. A stock of exactly 0 after it gives average 0;
        // an average of 0 takes the net price. The new stock is kept to the
        // four decimals a quantity has at most, so what comes in and goes
        // out again leaves it exactly as it was and a stock that comes to
        // nothing is 0, not a binary remainder.
        const QString kStockMedio = QStringLiteral(
            "[Stock]=Round(Nz([Stock],0)+?,4), "
            "[Precio Medio Compra]=IIf(Round(Nz([Stock],0)+?,4)=0, 0, "
            "IIf(Nz([Precio Medio Compra],0)=0, ?, "
            "(Nz([Stock],0)*[Precio Medio Compra]+?*?)/Round(Nz([Stock],0)+?,4)))");

        db::Params valores_stock_medio(double q, Currency neto)
        {
            const double n = neto.toDouble();
            return db::Params { q, q, n, n, q, q };
        }

        // The goods-in UPDATE of one line, one text per shape: with or without
        // the stock and the average, the slots that name the supplier (bits
        // 0..2), with or without the nine sale prices. Texts are built once,
        // so the prepared statements are found again for every line.
        const QString& sql_entrada(bool stock, unsigned ranuras, bool pvp)
        {
            static QString textos[2][8][2];
            QString& s = textos[stock][ranuras & 7][pvp];
            if (!s.isEmpty())
                return s;
            s = QStringLiteral("UPDATE [Articulos] SET ");
            if (stock)
                s += kStockMedio + QStringLiteral(", ");
            s += QStringLiteral("[Ultimo Precio Compra]=?");
            static const char* const kRanuras[3]
                = { "Precio Compra Proveedor", "Precio Compra Proveedor 2", "Precio Compra Proveedor 3" };
            for (int i = 0; i < 3; ++i)
                if (ranuras & (1u << i))
                    s += QStringLiteral(", [%1]=?").arg(QLatin1String(kRanuras[i]));
            if (pvp)
                for (int i = 1; i <= 9; ++i)
                    s += QStringLiteral(", [PVP %1]=?").arg(i);
            s += QStringLiteral(" WHERE [Referencia]=?");
            return s;
        }

        // A figure of a document kept in currency moneda as the article
        // keeps it, in the main currency: converted once, to the four
        // decimals a price keeps.
        Currency en_moneda_articulo(Currency v, int moneda)
        {
            return precio_entre_monedas(v, moneda, estado().MonedaPrincipal, 4);
        }

        // The net unit price a line brings in, as the article keeps it. The
        // goods-in folds it into the average and the take-back takes out the
        // same figure times the same quantity, so a document saved and taken
        // back leaves the average where it was.
        Currency neto_linea(const LineaDocumentoCompra& l, int moneda)
        {
            return en_moneda_articulo(precio_neto_compra(l.precio, l.descuento), moneda);
        }

        void entra(db::Database& base, const LineaDocumentoCompra& l, const Articulo& a, int32_t proveedor, int moneda)
        {
            if (!a.existe)
                return;
            const Currency neto = neto_linea(l, moneda);
            const QVariant vneto = QVariant::fromValue(neto);
            const bool pvp = estado().ActualizarPvp;
            unsigned ranuras = 0;
            if (proveedor != 0)
                for (int i = 0; i < 3; ++i)
                    if (a.proveedores[i] == proveedor)
                        ranuras |= 1u << i;
            const double q = redondea_cantidad(l.cantidad);
            db::Params v = a.mueve_stock ? valores_stock_medio(q, neto) : db::Params {};
            v.positional << vneto;
            for (int i = 0; i < 3; ++i)
                if (ranuras & (1u << i))
                    v.positional << vneto;
            if (pvp)
                for (int i = 0; i < 9; ++i)
                    v.positional << QVariant::fromValue(neto + neto.mulDouble(a.margenes[i] / 100));
            v.positional << l.articulo;
            // Stock, average, last price, slot prices and sale prices in one
            // statement on the stored values.
            base.execute(sql_entrada(a.mueve_stock, ranuras, pvp), v);
            if (a.mueve_stock) {
                if (a.compuesto)
                    mueve_stock_compuesto(base, l.articulo, q);
                // Only an article with size rows can have one to move.
                if (a.con_tallas)
                    mueve_stock_talla_color(base, l.articulo, l.talla, l.color, q);
            }
        }

        void saca(db::Database& base, const LineaDocumentoCompra& l, const Articulo& a, int moneda)
        {
            if (!a.existe || !a.mueve_stock)
                return;
            const double q = redondea_cantidad(l.cantidad);
            const double n = neto_linea(l, moneda).toDouble();
            // Stock here is the stock before the take-back: the average leaves
            // what the goods-in added, the net price times the quantity, over
            // the stock that stays (0 when none stays), kept to four decimals
            // as the goods-in keeps it.
            base.execute(QStringLiteral("UPDATE [Articulos] SET [Stock]=Round(Nz([Stock],0)-?,4), "
                                        "[Precio Medio Compra]=IIf(Round(Nz([Stock],0)-?,4)=0, 0, "
                                        "(Nz([Precio Medio Compra],0)*Nz([Stock],0)-?*?)/Round(Nz([Stock],0)-?,4)) "
                                        "WHERE [Referencia]=?"),
                db::Params { q, q, n, q, q, l.articulo });
            if (a.compuesto)
                mueve_stock_compuesto(base, l.articulo, -q);
            if (a.con_tallas)
                mueve_stock_talla_color(base, l.articulo, l.talla, l.color, -q);
        }
    } // namespace compra
} // namespace

void entra_linea_compra(db::Database& base, const LineaDocumentoCompra& l, int32_t proveedor, int moneda)
{
    compra::entra(base, l, compra::lee_articulo(base, l.articulo), proveedor, moneda);
}

void entra_stock_medio_compra(db::Database& base, const LineaDocumentoCompra& l, int moneda)
{
    const compra::Articulo a = compra::lee_articulo(base, l.articulo);
    if (!a.existe || !a.mueve_stock)
        return;
    db::Params v = compra::valores_stock_medio(compra::redondea_cantidad(l.cantidad), compra::neto_linea(l, moneda));
    v.positional << l.articulo;
    base.execute(QStringLiteral("UPDATE [Articulos] SET ") + compra::kStockMedio
            + QStringLiteral(" WHERE [Referencia]=?"),
        v);
}

void saca_linea_compra(db::Database& base, const LineaDocumentoCompra& l, int moneda)
{
    compra::saca(base, l, compra::lee_articulo(base, l.articulo), moneda);
}

void saca_lineas_compra(db::Database& base, const QString& tipo, int32_t numero)
{
    const int moneda = moneda_documento(base, tipo, numero);
    for (const compra::LineaConArticulo& x : compra::lee_lineas_con_articulos(base, tipo, numero))
        compra::saca(base, x.linea, x.articulo, moneda);
}

void entra_lineas_compra(db::Database& base, const QString& tipo, int32_t numero,
    const std::vector<LineaDocumentoCompra>& lineas, int32_t proveedor)
{
    const int moneda = moneda_documento(base, tipo, numero);
    const std::vector<compra::Articulo> articulos = compra::lee_articulos_lineas(base, tipo, numero, lineas.size());
    for (size_t i = 0; i < lineas.size(); ++i)
        compra::entra(base, lineas[i], articulos[i], proveedor, moneda);
}

void escribe_lineas_compra(db::Database& base, const QString& tipo, int32_t numero, int32_t proveedor,
    const std::vector<LineaDocumentoCompra>& lineas)
{
    compra::comprueba_tipo(tipo);
    // The stored lines leave stock and the average first, so a save of an
    // unchanged document leaves both as they were. A rectifying invoice
    // moves no article.
    const bool mueve = mueve_articulos_compra(tipo);
    if (mueve)
        saca_lineas_compra(base, tipo, numero);
    const QString tabla = QStringLiteral("Lineas ") + tipo;
    base.execute(QStringLiteral("DELETE FROM [") + tabla + QStringLiteral("] WHERE [Numero]=?"),
        db::Params { compra::largo(numero) });
    const QString insercion = QStringLiteral("INSERT INTO [") + tabla
        + QStringLiteral("] ([Numero], [Linea], [Articulo], [Descripcion], [Coste], [Talla], [Color], "
                         "[Cantidad], [Precio], [Descuento], [IVA], [RE]) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
    std::vector<LineaDocumentoCompra> escritas;
    escritas.reserve(lineas.size());
    int32_t n = 0;
    for (LineaDocumentoCompra l : lineas) {
        ++n;
        // Stored, and taken in, as the quantity decimals show it: the take-back
        // of the next save then takes out exactly what went in.
        if (!es_linea_albaran(l.articulo))
            l.cantidad = compra::redondea_cantidad(l.cantidad);
        base.execute(insercion,
            db::Params { compra::largo(numero), compra::largo(n), l.articulo, l.descripcion,
                QVariant::fromValue(l.coste), l.talla, l.color, l.cantidad, QVariant::fromValue(l.precio), l.descuento,
                l.iva, l.re });
        escritas.push_back(std::move(l));
    }
    // Then every line taken in, in order, its article read with the others.
    if (mueve)
        entra_lineas_compra(base, tipo, numero, escritas, proveedor);
}

bool guarda_documento_compra(const DocumentoCompra& d, bool nuevo, const std::vector<PagoCompra>& pagos,
    const std::function<void()>& antes_de_confirmar, const std::vector<PagoCompra>* pagos_escritos)
{
    compra::comprueba_tipo(d.tipo);
    db::Database& base = base_empresa_abierta();
    const EstadoGlobal& g = estado();
    const QString cabecera = QStringLiteral("Cabecera ") + d.tipo;
    const QString su_numero = columna_su_numero_compra(d.tipo);
    db::Transaction t(base);
    {
        // The number is checked under the write lock: another terminal that
        // took it since the proposal is found here.
        auto c = base.openCursor(QStringLiteral("SELECT [Numero] FROM [") + cabecera + QStringLiteral("] WHERE [Numero]=?"),
            db::Params { compra::largo(d.numero) });
        if (nuevo && !c->eof())
            throw VqError(err::DuplicateKey, QStringLiteral("Este número ya existe."));
        if (!nuevo && c->eof())
            throw VqError(err::NoCurrentRecord, QStringLiteral("No hay un registro activo"));
    }
    const db::Params cab { compra::fecha(d.fecha), compra::largo(d.proveedor), d.su_numero, d.observaciones,
        compra::largo(d.forma_pago), d.transportista, d.portes_pagados ? QStringLiteral("P") : QStringLiteral("D"),
        d.descuento_pp, QVariant::fromValue(d.gastos), QVariant::fromValue(d.portes) };
    const QString campos = QStringLiteral("[Fecha], [Proveedor], [") + su_numero
        + QStringLiteral("], [Observaciones], [Forma de Pago], [Transportista], [Tipo Portes], [Descuento PP], "
                         "[Gastos], [Portes]");
    if (nuevo) {
        db::Params p = cab;
        p.positional.prepend(compra::largo(d.numero));
        p.positional << QVariant(int(g.MonedaPrincipal)) << false;
        base.execute(QStringLiteral("INSERT INTO [") + cabecera + QStringLiteral("] ([Numero], ") + campos
                + QStringLiteral(", [Moneda], [Facturado]) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            p);
    } else {
        db::Params p = cab;
        p.positional << compra::largo(d.numero);
        base.execute(QStringLiteral("UPDATE [") + cabecera
                + QStringLiteral("] SET [Fecha]=?, [Proveedor]=?, [") + su_numero
                + QStringLiteral("]=?, [Observaciones]=?, [Forma de Pago]=?, [Transportista]=?, [Tipo Portes]=?, "
                                 "[Descuento PP]=?, [Gastos]=?, [Portes]=? WHERE [Numero]=?"),
            p);
    }

    escribe_lineas_compra(base, d.tipo, d.numero, d.proveedor, d.lineas);
    // The payments are in the document's currency, as its header states it.
    const int moneda = moneda_documento(base, d.tipo, d.numero);

    const QString descripcion = QStringLiteral("Pago ")
        + (d.tipo == kNotasDeCompra ? QStringLiteral("Nota") : QStringLiteral("Factura")) + QStringLiteral(" nº ")
        + QString::number(d.numero) + QStringLiteral(" del ") + d.fecha.toString(QStringLiteral("dd-MM-yyyy"));
    const QString tabla_pagos = tabla_pagos_compra(d.tipo);
    const bool rectificativa = d.tipo == kFacturasRectificativasDeCompra;
    bool como_se_pidio = true;
    if (nuevo) {
        compra::escribe_pagos(
            base, tabla_pagos, d.numero, d.proveedor, d.fecha, descripcion, pagos, rectificativa, moneda);
    } else if (pagos_escritos) {
        TablaRecibos tr { tabla_pagos, QStringLiteral("Numero Pago"), QStringLiteral("Proveedor"), std::nullopt };
        if (base.fieldExists(tabla_pagos, QStringLiteral("Rectificativa")))
            tr.rectificativa = rectificativa;
        std::optional<compra::EscritorPagos> escritor;
        const CabeceraRecibos cr { d.numero, d.proveedor, compra::fecha(d.fecha), descripcion };
        como_se_pidio = rehace_recibos(base, tr, cr, *pagos_escritos, pagos, [&](int orden, const PlazoRecibo& p) {
            if (!escritor)
                escritor.emplace(
                    base, tabla_pagos, d.numero, d.proveedor, d.fecha, descripcion, rectificativa, moneda);
            escritor->escribe(orden, p);
        });
    }
    if (antes_de_confirmar)
        antes_de_confirmar();
    t.commit();
    return como_se_pidio;
}

bool tiene_referencias_albaran(db::Database& base, const QString& tipo, int32_t numero)
{
    auto c = base.openCursor(
        QStringLiteral("SELECT [Articulo] FROM [Lineas ") + tipo + QStringLiteral("] WHERE [Numero]=? ORDER BY [Linea]"),
        db::Params { compra::largo(numero) });
    for (; !c->eof(); c->moveNext())
        if (es_linea_albaran(c->value(0)))
            return true;
    return false;
}

void elimina_documento_compra(
    const QString& tipo, int32_t numero, bool borra_pagos, const std::function<void()>& antes_de_confirmar)
{
    compra::comprueba_tipo(tipo);
    db::Database& base = base_empresa_abierta();
    db::Transaction t(base);
    const int moneda = moneda_documento(base, tipo, numero);
    for (const compra::LineaConArticulo& x : compra::lee_lineas_con_articulos(base, tipo, numero)) {
        const LineaDocumentoCompra& l = x.linea;
        if (es_linea_albaran(l.articulo)) {
            if (const int32_t n = numero_albaran_referencia(l.articulo))
                compra::libera_albaran(base, n);
            continue;
        }
        if (mueve_articulos_compra(tipo))
            compra::saca(base, l, x.articulo, moneda);
    }
    compra::quita_pagos(base, tipo, numero, borra_pagos);
    base.execute(QStringLiteral("DELETE FROM [Lineas ") + tipo + QStringLiteral("] WHERE [Numero]=?"),
        db::Params { compra::largo(numero) });
    base.execute(QStringLiteral("DELETE FROM [Cabecera ") + tipo + QStringLiteral("] WHERE [Numero]=?"),
        db::Params { compra::largo(numero) });
    if (antes_de_confirmar)
        antes_de_confirmar();
    t.commit();
}

std::vector<AlbaranPendiente> albaranes_pendientes_proveedor(int32_t proveedor)
{
    // One query for the headers and one for all their lines; each note is
    // totalled once by the engine.
    FiltroDocumentos f;
    f.desde = QStringLiteral("FROM [Cabecera Albaranes de Compra] AS M ");
    f.donde = QStringLiteral("M.[Proveedor]=? AND M.[Facturado]=?");
    f.valores = db::Params { compra::largo(proveedor), false };
    f.columna = QStringLiteral("M.[Fecha]");
    std::vector<AlbaranPendiente> r;
    for (const TotalesDocumento& t : calcula_documentos(QStringLiteral("Albaranes de Compra"), f)) {
        AlbaranPendiente a;
        a.numero = t.numero;
        a.fecha = dia_extra(t);
        a.total = importe_total(t);
        r.push_back(a);
    }
    std::sort(r.begin(), r.end(), [](const AlbaranPendiente& a, const AlbaranPendiente& b) { return a.numero < b.numero; });
    return r;
}

int32_t registra_albaranes_proveedor(const RegistroAlbaranes& r, const std::function<void()>& antes_de_confirmar)
{
    db::Database& base = base_empresa_abierta();
    const EstadoGlobal& g = estado();
    db::Transaction t(base);
    // Each note again under the write lock: another terminal may have
    // registered it since it was listed.
    std::vector<int32_t> notas;
    for (int32_t n : r.albaranes) {
        // A note picked twice is registered once.
        if (std::find(notas.begin(), notas.end(), n) != notas.end())
            continue;
        auto c = base.openCursor(QStringLiteral("SELECT [Proveedor], [Facturado] FROM [Cabecera Albaranes de "
                                                "Compra] WHERE [Numero]=?"),
            db::Params { compra::largo(n) });
        if (c->eof() || db::toBool(c->value(1)) || db::toLong(c->value(0)) != r.proveedor)
            throw VqError(err::Generic,
                QStringLiteral("El albarán nº %1 ya no está pendiente de facturar para este proveedor.").arg(n));
        notas.push_back(n);
    }
    if (notas.empty())
        throw VqError(err::Generic, QStringLiteral("No hay ningún albarán de compra seleccionado para registrar."));
    if (r.comprueba_albaranes)
        r.comprueba_albaranes();

    const QString cabecera = QStringLiteral("Cabecera Facturas de Compra");
    int32_t numero = r.numero;
    const auto rellena = [&](db::Recordset& rs) {
        rs.setValue(QStringLiteral("Fecha"), compra::fecha(r.fecha));
        rs.setValue(QStringLiteral("Proveedor"), compra::largo(r.proveedor));
        rs.setValue(QStringLiteral("Su Factura"), r.su_numero);
        rs.setValue(QStringLiteral("Observaciones"), r.observaciones);
        rs.setValue(QStringLiteral("Forma de Pago"), compra::largo(r.forma_pago));
        rs.setValue(QStringLiteral("Transportista"), r.transportista);
        rs.setValue(QStringLiteral("Tipo Portes"), r.portes_pagados ? QStringLiteral("P") : QStringLiteral("D"));
        rs.setValue(QStringLiteral("Moneda"), QVariant(int(g.MonedaPrincipal)));
        rs.setValue(QStringLiteral("Facturado"), false);
    };
    if (numero == 0) {
        numero = int32_t(db::toLong(alta_con_siguiente_codigo(cabecera, rellena)));
    } else {
        auto c = base.openCursor(QStringLiteral("SELECT [Numero] FROM [") + cabecera + QStringLiteral("] WHERE [Numero]=?"),
            db::Params { compra::largo(numero) });
        if (!c->eof())
            throw VqError(err::DuplicateKey, QStringLiteral("Este número ya existe."));
        c.reset();
        auto rs = base.openRecordset(cabecera, db::RecordsetType::Table);
        rs->addNew();
        rs->setValue(QStringLiteral("Numero"), compra::largo(numero));
        rellena(*rs);
        rs->update();
    }

    int32_t linea = 0;
    const QString marca = QStringLiteral("En Factura Compra nº ") + QString::number(numero);
    for (int32_t n : notas) {
        ++linea;
        // The reference line carries the note's number alone: its amounts
        // stay on the note's own lines.
        base.execute(QStringLiteral("INSERT INTO [Lineas Facturas de Compra] ([Numero], [Linea], [Articulo]) "
                                    "VALUES (?,?,?)"),
            db::Params { compra::largo(numero), compra::largo(linea), QStringLiteral("ALBARA") + QString::number(n) });
        base.execute(QStringLiteral("UPDATE [Cabecera Albaranes de Compra] SET [Facturado]=?, [Documento]=? WHERE [Numero]=?"),
            db::Params { true, marca, compra::largo(n) });
    }

    compra::escribe_pagos(base, QStringLiteral("Pagos a Proveedores"), numero, r.proveedor, r.fecha,
        QStringLiteral("Pago Factura Compra nº ") + QString::number(numero) + QStringLiteral(" del ")
            + r.fecha.toString(QStringLiteral("dd-MM-yyyy")),
        r.pagos);
    if (antes_de_confirmar)
        antes_de_confirmar();
    t.commit();
    return numero;
}

} // namespace vq::documentos
