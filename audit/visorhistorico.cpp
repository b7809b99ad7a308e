/*
 * Reads a stored document version and turns it into the texts its viewer shows.
 * lee_version_historico loads header and lines as maps by column name, regla_version_historico
 * picks the totals rule, and calcula_totales_historico reckons with that rule and formats the
 * result. The helpers rebuild a document from the maps, so the arithmetic stays with the documents
 * module.
 */
#include "audit/visorhistorico.h"

#include "core/estado.h"
#include "core/formato.h"
#include "documents/documentos.h"
#include "platform/currency.h"
#include "platform/db/database.h"
#include "platform/vbruntime.h"

#include <algorithm>

namespace vq::auditoria {

namespace {

    QVariantMap fila(const db::Recordset& rs)
    {
        QVariantMap out;
        for (int i = 0; i < rs.fieldCount(); ++i)
            out.insert(rs.fieldName(i), rs.value(i));
        return out;
    }

    QVariant campo(const QVariantMap& m, const char* nombre) { return m.value(QString::fromLatin1(nombre)); }
    // Null and absent columns both count as zero, so an incomplete row can still be reckoned.
    double numero(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toDouble() : 0.0; }

    // The document a version stands for, as the totals read it.
    documentos::DocumentoEntrada documento_version(const VersionHistorico& v, documentos::ReglaTotales regla)
    {
        const QVariantMap& h = v.cabecera;
        documentos::DocumentoEntrada doc;
        doc.tipo = campo(h, "TipoDocumento").toString();
        doc.cabecera.numero = int32_t(numero(campo(h, "Numero")));
        doc.cabecera.descuento_pp = numero(campo(h, "DescuentoPP"));
        doc.cabecera.moneda = int(numero(campo(h, "Moneda")));
        doc.cabecera.gastos = Currency::fromDouble(numero(campo(h, "Gastos")));
        doc.cabecera.portes = Currency::fromDouble(numero(campo(h, "Portes")));
        doc.cabecera.regla = regla;
        for (const QVariantMap& l : v.lineas) {
            documentos::LineaDocumento d;
            d.articulo = campo(l, "Articulo").toString();
            d.cantidad = numero(campo(l, "Cantidad"));
            d.precio = numero(campo(l, "Precio"));
            d.descuento = numero(campo(l, "Descuento"));
            d.iva = numero(campo(l, "IVA"));
            d.re = numero(campo(l, "RE"));
            d.linea = int32_t(numero(campo(l, "Linea")));
            // A ticket adjustment line is recognised only under the taxes-included rule; under the
            // others it stays an ordinary line.
            d.ajuste = regla == documentos::ReglaTotales::ImpuestosIncluidos
                && documentos::es_linea_ajuste_ticket(
                    d.articulo, campo(l, "Descripcion").toString(), d.cantidad, d.descuento);
            doc.lineas.push_back(d);
        }
        return doc;
    }

    documentos::TotalesDocumento totales_version(const VersionHistorico& v, documentos::ReglaTotales regla)
    {
        // A line that stands for a delivery note adds that note, as the
        // document's own totals do.
        const documentos::ResolutorAlbaranes resolutor = [](const QString& tipo, int32_t n) {
            // Delivery notes are read from the company file at the time of the call, not from the
            // history, and the arguments change order here.
            return documentos::lee_documento(n, tipo);
        };
        return documentos::calcula_totales(documento_version(v, regla), documentos::reglas_empresa(), resolutor);
    }

    QString texto_tipo(double tipo) { return formatea_valor(tipo); }

} // namespace

std::optional<VersionHistorico> lee_version_historico(int32_t id)
{
    db::Database& base = base_empresa_abierta();
    auto rs = base.openRecordset(
        QStringLiteral("SELECT * FROM Historico_Cabecera WHERE ID = ?"), db::RecordsetType::Snapshot, { id });
    if (rs->eof())
        return std::nullopt;
    VersionHistorico v;
    v.cabecera = fila(*rs);
    // The order matters to the viewer, whose net amounts are placed by line number.
    auto rl = base.openRecordset(QStringLiteral("SELECT * FROM Historico_Lineas WHERE ID = ? ORDER BY Linea"),
        db::RecordsetType::Snapshot, { id });
    for (; !rl->eof(); rl->moveNext())
        v.lineas << fila(*rl);
    return v;
}

QString titulo_documento_historico(const QString& tipo)
{
    if (tipo == QLatin1String("Facturas de Venta"))
        return QStringLiteral("Factura");
    if (tipo == QLatin1String("Albaranes de Venta"))
        return QStringLiteral("Albaran");
    if (tipo == QLatin1String("Presupuestos de Venta"))
        return QStringLiteral("Presupuesto");
    return tipo;
}

QString numero_documento_visor(const QVariant& numero)
{
    if (!numero.isValid() || numero.isNull())
        return {};
    // Pads to seven digits and keeps the last five: 42 becomes 0000042 and shows 00042, while
    // 1234567 shows 34567.
    return QStringLiteral("%1").arg(numero.toLongLong(), 7, 10, QLatin1Char('0')).right(5);
}

QStringList textos_linea_visor(const QVariantMap& l, const QVariant& moneda)
{
    auto v = [&](const char* c) { return l.value(QString::fromLatin1(c)); };
    // A version without a currency passes no format type for the cost, rather than currency 0.
    const std::optional<int> tipo_moneda
        = moneda.isValid() && !moneda.isNull() ? std::optional<int>(moneda.toInt()) : std::nullopt;
    const QVariant precio = v("Precio");
    // The order is that of the grid columns. The empty text after the discount holds the place of
    // the net amount, and the price goes through vb::cstr, so it takes no currency format.
    return { formatea_valor(v("Articulo")), formatea_valor(v("Descripcion")), formatea_valor(v("Coste"), tipo_moneda),
        formatea_valor(v("Talla")), formatea_valor(v("Color")), formatea_valor(v("Cantidad"), tipo_valor::Cantidades),
        precio.isValid() && !precio.isNull() ? vb::cstr(precio) : QString(),
        formatea_valor(v("Descuento"), tipo_valor::Descuento), QString(), formatea_valor(v("IVA")),
        formatea_valor(v("RE")) };
}

documentos::ReglaTotales regla_version_historico(const VersionHistorico& version)
{
    using documentos::ReglaTotales;
    const QString tipo = campo(version.cabecera, "TipoDocumento").toString();
    const QVariant numero_doc = campo(version.cabecera, "Numero");
    db::Database& base = base_empresa_abierta();
    const QString cabecera = QStringLiteral("Cabecera ") + tipo;
    // The stored kind becomes part of a table name, which cannot be bound as a parameter, so the
    // table must exist before the name enters the SQL.
    if (!tipo.isEmpty() && base.tableExists(cabecera)) {
        if (!base.fieldExists(cabecera, documentos::kColumnaReglaTotales))
            return ReglaTotales::SinImpuestos;
        auto rs = base.openCursor(QStringLiteral("SELECT [%1] FROM [%2] WHERE [Numero] = ?")
                                      .arg(documentos::kColumnaReglaTotales, cabecera),
            { numero_doc });
        // While the document is still on file its own rule decides, and the stored total is not
        // consulted.
        if (!rs->eof())
            return documentos::regla_totales_de(rs->value(0));
    }
    // No longer on file: the rule that gives the total it was stored with.
    const QVariant guardado = campo(version.cabecera, "TotalDocumento");
    // Tries the rules in a fixed order and the first match wins: if the first and the third both
    // give 121.00, the first is returned. Comparing as Currency avoids the rounding noise of
    // doubles.
    if (guardado.isValid() && !guardado.isNull()) {
        const Currency total = Currency::fromDouble(guardado.toDouble());
        // In the document's own currency; a version stored before it was
        // kept so holds the figure of the main currency of its day.
        for (const ReglaTotales r : { ReglaTotales::SinImpuestos, ReglaTotales::ImpuestosIncluidos, ReglaTotales::Anterior }) {
            const documentos::TotalesDocumento t = totales_version(version, r);
            if (documentos::importe_total_propio(t) == total || documentos::importe_total(t) == total)
                return r;
        }
    }
    // Reached when no total was stored or no rule reproduces it.
    return ReglaTotales::SinImpuestos;
}

TotalesVisor calcula_totales_historico(const VersionHistorico& version, documentos::ReglaTotales regla)
{
    const documentos::TotalesDocumento t = totales_version(version, regla);
    const int principal = estado().MonedaPrincipal;
    const int moneda = t.moneda_documento;
    // The document's own currency: its amounts as it printed them.
    const int tipo = moneda == 1 || moneda == 2 ? moneda : principal;
    const int tipo_total = tipo == principal ? int(tipo_valor::Total) : tipo;
    // Currency holds four decimals, so more could not be shown.
    const int decimales = std::clamp(documentos::reglas_empresa().decimales(moneda), 0, 4);
    const auto texto = [](Currency v, int k) { return formatea_valor(QVariant::fromValue(v), k); };

    TotalesVisor r;
    for (const QVariantMap& l : version.lineas) {
        const int n = campo(l, "Linea").toInt();
        // Numbers start at 1; a lower one would index before the start of the list.
        if (n < 1)
            continue;
        while (r.netos.size() < n)
            r.netos << texto(Currency(), tipo);
        r.netos[n - 1] = texto(documentos::importe_linea_impreso(t, n, numero(campo(l, "Cantidad")),
                                   numero(campo(l, "Precio")), numero(campo(l, "Descuento")), decimales),
            tipo);
    }
    r.bruto = texto(t.imp_bruto, tipo);
    r.descuentos = texto(t.imp_dtoslin, tipo);
    r.pronto_pago = texto(t.imp_dtopp, tipo);
    r.neto = texto(t.imp_neto, tipo);
    // One row per tax rate; a surcharge on the row of its base, or a row of
    // its own.
    for (const documentos::SlotImpuesto& s : t.desglose.iva)
        r.desglose << FilaDesgloseVisor { texto(s.base, tipo), texto_tipo(s.tipo), texto(s.cuota, tipo), {}, {} };
    for (const documentos::SlotImpuesto& s : t.desglose.re) {
        // A slot with no surcharge rate must not take a row.
        if (s.tipo == 0)
            continue;
        const QString base = texto(s.base, tipo);
        FilaDesgloseVisor* fila = nullptr;
        // Bases are matched by their formatted text, and a row already holding a surcharge is
        // passed over. With two rows of base 100.00, the first surcharge on 100.00 goes to the
        // first row and the next to the second.
        for (FilaDesgloseVisor& d : r.desglose)
            if (d.base == base && d.tipo_re.isEmpty()) {
                fila = &d;
                break;
            }
        if (!fila) {
            // No IVA row is free for this base, so the surcharge gets one with the IVA cells
            // empty. The pointer is taken after the append, which may move the rows.
            r.desglose << FilaDesgloseVisor { base, {}, {}, {}, {} };
            fila = &r.desglose.last();
        }
        fila->tipo_re = texto_tipo(s.tipo);
        fila->cuota_re = texto(s.cuota, tipo);
    }
    r.suma_bases = texto(t.imp_baseim, tipo);
    r.suma_iva = texto(t.imp_iva, tipo);
    r.suma_re = texto(t.imp_re, tipo);
    // Only the grand total uses the total format, and only in the main currency; the sums above
    // keep the document's currency format.
    r.total = texto(t.imp_total, tipo_total);
    return r;
}

} // namespace vq::auditoria
