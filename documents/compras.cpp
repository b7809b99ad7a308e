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
            int32_t proveedores[3] = {};
            double margenes[9] = {};
        };

        Articulo lee_articulo(db::Database& base, const QString& referencia)
        {
            Articulo a;
            if (referencia.isEmpty() || es_linea_albaran(referencia))
                return a;
            QString sql = QStringLiteral("SELECT [No Actualizar Stock], [Proveedor 1], [Proveedor 2], [Proveedor 3]");
            for (int n = 1; n <= 9; ++n)
                sql += QStringLiteral(", [Beneficio PVP %1]").arg(n);
            sql += QStringLiteral(", [Compuesto]");
            auto c = base.openCursor(sql + QStringLiteral(" FROM [Articulos] WHERE [Referencia]=?"),
                db::Params { referencia });
            if (c->eof())
                return a;
            a.existe = true;
            a.mueve_stock = !db::toBool(c->value(0));
            for (int i = 0; i < 3; ++i)
                a.proveedores[i] = int32_t(db::toLong(c->value(1 + i)));
            for (int i = 0; i < 9; ++i)
                a.margenes[i] = db::toDouble(c->value(4 + i));
            a.compuesto = db::toBool(c->value(13));
            return a;
        }

        // The line's net amount as the delete takes it out of the average:
        // the price in the currency's decimals times the quantity, less the
        // discount, in the currency's decimals.
        Currency importe_linea(const LineaDocumentoCompra& l, double cantidad)
        {
            const int dec = decimales_moneda();
            const Currency bruto = l.precio.roundHalfUp(dec).mulDouble(cantidad);
            const double dto = Currency::fromDouble(l.descuento)
                                   .roundHalfUp(std::clamp(int(estado().DecimalesDescuento), 0, 4))
                                   .toDouble();
            return (bruto - bruto.mulDouble(dto / 100)).roundHalfUp(dec);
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
        void escribe_pagos(db::Database& base, const QString& tabla, int32_t numero, int32_t proveedor,
            const QDate& fecha_doc, const QString& descripcion, const std::vector<PagoCompra>& pagos,
            bool rectificativa = false)
        {
            if (pagos.empty())
                return;
            const EstadoGlobal& g = estado();
            QString lugar;
            {
                auto c = base.openCursor(QStringLiteral("SELECT [Poblacion] FROM [Datos Empresa]"));
                if (!c->eof())
                    lugar = formatea_valor(c->value(0));
            }
            const bool con_iban = base.fieldExists(tabla, QStringLiteral("IBAN"));
            const bool con_marca = base.fieldExists(tabla, QStringLiteral("Rectificativa"));
            int orden = 0;
            for (const PagoCompra& p : pagos) {
                ++orden;
                alta_con_siguiente_codigo(tabla, [&](db::Recordset& rs) {
                    rs.setValue(QStringLiteral("Factura"), largo(numero));
                    rs.setValue(QStringLiteral("Orden"), QVariant(orden));
                    rs.setValue(QStringLiteral("Proveedor"), largo(proveedor));
                    rs.setValue(QStringLiteral("Caja"), largo(g.CajaPagos));
                    rs.setValue(QStringLiteral("Lugar Libramiento"), lugar);
                    rs.setValue(QStringLiteral("Fecha Libramiento"), fecha(fecha_doc));
                    rs.setValue(QStringLiteral("Descripcion"), descripcion);
                    rs.setValue(QStringLiteral("Clausulas"), QStringLiteral(" "));
                    rs.setValue(QStringLiteral("Vencimiento"), fecha(p.vencimiento));
                    rs.setValue(QStringLiteral("Importe"), QVariant::fromValue(p.importe));
                    rs.setValue(QStringLiteral("Estado"), p.estado);
                    rs.setValue(QStringLiteral("Banco"), p.banco);
                    rs.setValue(QStringLiteral("Domicilio Banco"), p.domicilio_banco);
                    rs.setValue(QStringLiteral("Entidad"), p.entidad);
                    rs.setValue(QStringLiteral("Sucursal"), p.sucursal);
                    rs.setValue(QStringLiteral("DC"), p.dc);
                    rs.setValue(QStringLiteral("Cuenta"), p.cuenta);
                    if (con_iban)
                        rs.setValue(QStringLiteral("IBAN"), p.iban);
                    rs.setValue(QStringLiteral("Moneda"), QVariant(int(g.MonedaPrincipal)));
                    if (con_marca)
                        rs.setValue(QStringLiteral("Rectificativa"), rectificativa);
                });
            }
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

std::vector<PagoCompra> vencimientos_compra(int32_t forma_pago, const QDate& fecha, int32_t proveedor, Currency total)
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
    for (const Plazo& p : calcula_plazos(forma_pago, fecha, dias.value_or(DiasPago {}), total, compra::decimales_moneda())) {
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

void entra_linea_compra(db::Database& base, const LineaDocumentoCompra& l, int32_t proveedor)
{
    const compra::Articulo a = compra::lee_articulo(base, l.articulo);
    if (!a.existe)
        return;
    const Currency neto = precio_neto_compra(l.precio, l.descuento);
    const double n = neto.toDouble();

    if (a.mueve_stock) {
        // Stock and average in one statement: the right-hand sides read the
        // stored values before the change, so Stock there is the stock
        // before this line. A stock of exactly 0 after it gives average 0;
        // an average of 0 takes the net price.
        const double q = l.cantidad;
        const double rq = compra::redondea_cantidad(q);
        base.execute(QStringLiteral("UPDATE [Articulos] SET [Stock]=Nz([Stock],0)+?, "
                                    "[Precio Medio Compra]=IIf(Nz([Stock],0)+?=0, 0, "
                                    "IIf(Nz([Precio Medio Compra],0)=0, ?, "
                                    "(Nz([Stock],0)*[Precio Medio Compra]+?*?)/(Nz([Stock],0)+?))) "
                                    "WHERE [Referencia]=?"),
            db::Params { q, q, n, n, rq, q, l.articulo });
        if (a.compuesto)
            mueve_stock_compuesto(base, l.articulo, q);
        mueve_stock_talla_color(base, l.articulo, l.talla, l.color, compra::redondea_cantidad(q));
    }

    QString sql = QStringLiteral("UPDATE [Articulos] SET [Ultimo Precio Compra]=?");
    db::Params valores;
    valores.positional << QVariant::fromValue(neto);
    if (proveedor != 0) {
        static const char* const kSlots[3]
            = { "Precio Compra Proveedor", "Precio Compra Proveedor 2", "Precio Compra Proveedor 3" };
        for (int i = 0; i < 3; ++i)
            if (a.proveedores[i] == proveedor) {
                sql += QStringLiteral(", [%1]=?").arg(QLatin1String(kSlots[i]));
                valores.positional << QVariant::fromValue(neto);
            }
    }
    if (estado().ActualizarPvp) {
        for (int i = 0; i < 9; ++i) {
            const Currency pvp = neto + neto.mulDouble(a.margenes[i] / 100);
            sql += QStringLiteral(", [PVP %1]=?").arg(i + 1);
            valores.positional << QVariant::fromValue(pvp);
        }
    }
    sql += QStringLiteral(" WHERE [Referencia]=?");
    valores.positional << l.articulo;
    base.execute(sql, valores);
}

void saca_linea_compra(db::Database& base, const LineaDocumentoCompra& l)
{
    const compra::Articulo a = compra::lee_articulo(base, l.articulo);
    if (!a.existe || !a.mueve_stock)
        return;
    const double q = compra::redondea_cantidad(l.cantidad);
    const double importe = compra::importe_linea(l, q).toDouble();
    // Stock here is the stock before the take-back: the average leaves the
    // line's amount, over the stock that stays (0 when none stays).
    base.execute(QStringLiteral("UPDATE [Articulos] SET [Stock]=Nz([Stock],0)-?, "
                                "[Precio Medio Compra]=IIf(Nz([Stock],0)-?=0, 0, "
                                "(Nz([Precio Medio Compra],0)*Nz([Stock],0)-?)/(Nz([Stock],0)-?)) "
                                "WHERE [Referencia]=?"),
        db::Params { q, q, importe, q, l.articulo });
    if (a.compuesto)
        mueve_stock_compuesto(base, l.articulo, -q);
    mueve_stock_talla_color(base, l.articulo, l.talla, l.color, -q);
}

std::vector<LineaDocumentoCompra> lee_lineas_compra(db::Database& base, const QString& tipo, int32_t numero)
{
    std::vector<LineaDocumentoCompra> r;
    auto c = base.openCursor(QStringLiteral("SELECT [Articulo], [Descripcion], [Coste], [Talla], [Color], [Cantidad], "
                                            "[Precio], [Descuento], [IVA], [RE] FROM [Lineas ")
            + tipo + QStringLiteral("] WHERE [Numero]=? ORDER BY [Linea]"),
        db::Params { compra::largo(numero) });
    for (; !c->eof(); c->moveNext()) {
        LineaDocumentoCompra l;
        l.articulo = db::toText(c->value(0));
        l.descripcion = db::toText(c->value(1));
        l.coste = Currency::fromDouble(db::toDouble(c->value(2)));
        l.talla = db::toText(c->value(3));
        l.color = db::toText(c->value(4));
        l.cantidad = db::toDouble(c->value(5));
        l.precio = Currency::fromDouble(db::toDouble(c->value(6)));
        l.descuento = db::toDouble(c->value(7));
        l.iva = db::toDouble(c->value(8));
        l.re = db::toDouble(c->value(9));
        r.push_back(std::move(l));
    }
    return r;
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
        for (const LineaDocumentoCompra& g : lee_lineas_compra(base, tipo, numero))
            saca_linea_compra(base, g);
    const QString tabla = QStringLiteral("Lineas ") + tipo;
    base.execute(
        QStringLiteral("DELETE FROM [") + tabla + QStringLiteral("] WHERE [Numero]=?"), db::Params { compra::largo(numero) });
    int32_t n = 0;
    for (LineaDocumentoCompra l : lineas) {
        ++n;
        // Stored, and taken in, as the quantity decimals show it: the take-back
        // of the next save then takes out exactly what went in.
        if (!es_linea_albaran(l.articulo))
            l.cantidad = compra::redondea_cantidad(l.cantidad);
        base.execute(QStringLiteral("INSERT INTO [") + tabla
                + QStringLiteral("] ([Numero], [Linea], [Articulo], [Descripcion], [Coste], [Talla], [Color], "
                                 "[Cantidad], [Precio], [Descuento], [IVA], [RE]) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
            db::Params { compra::largo(numero), compra::largo(n), l.articulo, l.descripcion,
                QVariant::fromValue(l.coste), l.talla, l.color, l.cantidad, QVariant::fromValue(l.precio), l.descuento,
                l.iva, l.re });
        if (mueve)
            entra_linea_compra(base, l, proveedor);
    }
}

void guarda_documento_compra(const DocumentoCompra& d, bool nuevo, const std::vector<PagoCompra>& pagos,
    const std::function<void()>& antes_de_confirmar)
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

    if (nuevo)
        compra::escribe_pagos(base, tabla_pagos_compra(d.tipo), d.numero, d.proveedor, d.fecha,
            QStringLiteral("Pago ") + (d.tipo == kNotasDeCompra ? QStringLiteral("Nota") : QStringLiteral("Factura"))
                + QStringLiteral(" nº ") + QString::number(d.numero) + QStringLiteral(" del ")
                + d.fecha.toString(QStringLiteral("dd-MM-yyyy")),
            pagos, d.tipo == kFacturasRectificativasDeCompra);
    if (antes_de_confirmar)
        antes_de_confirmar();
    t.commit();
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
    for (const LineaDocumentoCompra& l : lee_lineas_compra(base, tipo, numero)) {
        if (es_linea_albaran(l.articulo)) {
            if (const int32_t n = numero_albaran_referencia(l.articulo))
                compra::libera_albaran(base, n);
            continue;
        }
        if (mueve_articulos_compra(tipo))
            saca_linea_compra(base, l);
    }
    if (borra_pagos) {
        const QString tabla = tabla_pagos_compra(tipo);
        // A purchase invoice and a rectifying one may share the number: only
        // the payments of this kind go (a payment without the mark is an
        // invoice's).
        const bool rectificativa = tipo == kFacturasRectificativasDeCompra;
        if (base.fieldExists(tabla, QStringLiteral("Rectificativa")))
            base.execute(QStringLiteral("DELETE FROM [") + tabla + QStringLiteral("] WHERE [Factura]=? AND ")
                    + (rectificativa ? QStringLiteral("[Rectificativa]=?")
                                     : QStringLiteral("([Rectificativa]=? OR [Rectificativa] IS NULL)")),
                db::Params { compra::largo(numero), rectificativa });
        else
            base.execute(QStringLiteral("DELETE FROM [") + tabla + QStringLiteral("] WHERE [Factura]=?"),
                db::Params { compra::largo(numero) });
    }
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
