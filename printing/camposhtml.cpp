// The names only the HTML export of a document knows, and how its detail and
// foot differ from the other engines.

#include "core/estado.h"
#include "core/formato.h"
#include "documents/documentos.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "printing/camposinternos.h"

#include <QDateTime>
#include <QSet>

namespace vq::impresion::detalle {

namespace {

    // Goes through de_maestro with the line's own "Articulo" code, so it needs a current line and
    // gives "" when no article has that code.
    QString articulo_html(Peticion& p, const QString& columna)
    {
        return de_maestro(p.linea, QStringLiteral("Articulo"), QStringLiteral("Articulos"), columna);
    }

    // The header's "Moneda" serves directly as the formatting kind. A Null there fails, which ends
    // the field with whatever text it had so far.
    int moneda_html(Peticion& p) { return tipo_de(p.cabecera.valor(QStringLiteral("Moneda"))); }

    // "Fichero" names the kind of document. The same text selects the document to read and its
    // totals, and completes the table name "Lineas " + tipo.
    QString tipo_formato_html(Peticion& p) { return sin_tipo(p.formato.valor(QStringLiteral("Fichero"))); }

    // The article's reference for the document's supplier: own lines of a
    // purchase document, or lines of an included purchase delivery note.
    void referencia_actual_html(Peticion& p)
    {
        // For an included line the table it came from decides, not the type of the format being
        // printed.
        const bool compra = p.contexto->linea_incluida
            ? p.contexto->tabla_lineas.compare(u"Lineas Albaranes de Compra", Qt::CaseInsensitive) == 0
            : documentos::es_tipo_compra(tipo_formato_html(p));
        if (!compra)
            return;
        const int32_t proveedor = texto_a_long(sin_tipo(p.cabecera.valor(QStringLiteral("Proveedor"))));
        // Stops at 0 because an article slot that reads as 0 would otherwise match a document
        // without supplier.
        if (proveedor == 0)
            return;
        // The first slot's reference column carries no number, unlike the other two.
        const std::pair<const char*, const char*> huecos[] = {
            { "Proveedor 1", "Referencia Proveedor" },
            { "Proveedor 2", "Referencia Proveedor 2" },
            { "Proveedor 3", "Referencia Proveedor 3" },
        };
        // The first match ends the search, so the lowest slot wins: a supplier in slots 1 and 3
        // prints the reference of slot 1.
        for (const auto& [columna, referencia] : huecos)
            if (texto_a_long(articulo_html(p, QString::fromLatin1(columna))) == proveedor) {
                p.texto = articulo_html(p, QString::fromLatin1(referencia));
                return;
            }
    }

    // True says the name was recognised, even when its handler leaves the text empty. False hands
    // the name back to the caller.
    bool detalle_html(Peticion& p, const QString& campo)
    {
        if (campo == u"Importe con IVA") {
            importe_con_iva(p, true);
        } else if (campo == u"Cantidad Cajas") {
            cantidad_cajas(p);
        } else if ((campo == u"Hora Inicio" || campo == u"Hora Fin") && !p.contexto->linea_incluida) {
            // Reached only for the document's own lines; on an included line both time names fall
            // through to false.
            p.texto = hora_corta(p.linea.valor(campo));
        } else if (campo == u"Notas Articulo") {
            notas_articulo(p);
        } else if (campo == u"Ref. Proveedor Actual") {
            referencia_actual_html(p);
        } else {
            return false;
        }
        return true;
    }

    // The names the foot resolves; any other is a column of the header.
    bool es_campo_pie_html(const QString& campo)
    {
        // Filled on the first call and kept, since the foot asks once for each name it does not
        // find among the shared ones.
        static const QSet<QString> nombres = [] {
            QSet<QString> n;
            for (const char* c : { "Texto Fijo", "Suma Bruto", "Dtos. Lineales", "Importe Dto. PP.", "Suma Neto",
                     "Total IVA", "Total RE", "Gastos", "Portes", "Total", "Total Base Imponible", "% Dto. PP.",
                     "Total Moneda 2", "Total Cantidad", "Nombre Forma de Pago", "Razon Social Cliente",
                     "Domicilio Cliente", "Codigo Postal Cliente", "Poblacion Cliente", "Provincia Cliente",
                     "Pais Cliente", "Telefono 1 Cliente", "Telefono 2 Cliente", "Fax Cliente", "E-Mail Cliente",
                     "Web Cliente", "NIF Cliente", "Zona Cliente", "Persona Contacto Cliente",
                     "Telefono Contacto Cliente", "Banco Cliente", "Domicilio Banco Cliente", "Poblacion Banco Cliente",
                     "Provincia Banco Cliente", "Entidad Banco Cliente", "Sucursal Banco Cliente", "DC Banco Cliente",
                     "Cuenta Banco Cliente", "IBAN Banco Cliente", "CC Para Imprimir Cliente", "Nombre Representante",
                     "Tipo Portes" })
                n.insert(QString::fromUtf8(c));
            // Adds the 25 numbered names of the five tax slots, from "Base Imponible 1" to
            // "Importe RE 5".
            for (int i = 1; i <= 5; ++i)
                for (const char* c : { "Base Imponible ", "IVA ", "Importe IVA ", "RE ", "Importe RE " })
                    n.insert(QString::fromUtf8(c) + QString::number(i));
            return n;
        }();
        return nombres.contains(campo);
    }

    bool es_recibo_html(const QString& campo)
    {
        // Covers four figures for instalments 1 to 6, so "Importe 3º Recibo" matches and "Importe
        // 7º Recibo" does not.
        for (const char* c : { "Numero ", "Importe ", "Importe Letra ", "Vencimiento " })
            for (int i = 1; i <= 6; ++i)
                if (campo == QString::fromUtf8(c) + QString::number(i) + QStringLiteral("º Recibo"))
                    return true;
        return false;
    }

    // The net (gross less line discounts) of the lines of one kind of an
    // attendance work order, through the totals engine.
    Currency neto_partes_html(Peticion& p, const QString& tipo_linea)
    {
        const QString tipo = tipo_formato_html(p);
        auto doc = documentos::lee_documento(p.numero, tipo);
        // A document that can't be read gives a zero amount, which the caller still prints as a
        // formatted 0.
        if (!doc)
            return {};
        // Only the lines are replaced. The rest of the document stays as read, so the totals are
        // still reckoned with its own settings.
        doc->lineas.clear();
        // A table name can't be a bound parameter, so the type is joined into the text; the only
        // caller has already checked that it is "Partes de Asistencia". Number and line kind are
        // bound.
        auto rs = estado().BaseDatosEmpresa->openRecordset(
            QStringLiteral("SELECT * FROM [Lineas ") + tipo
                + QStringLiteral("] WHERE [Numero] = ? AND [Tipo] = ? ORDER BY [Linea]"),
            db::RecordsetType::Snapshot, db::Params { p.numero, tipo_linea });
        for (; !rs->eof(); rs->moveNext()) {
            documentos::LineaDocumento l;
            l.articulo = sin_tipo(rs->value(QStringLiteral("Articulo")));
            l.cantidad = rs->value(QStringLiteral("Cantidad")).toDouble();
            l.precio = rs->value(QStringLiteral("Precio")).toDouble();
            l.descuento = rs->value(QStringLiteral("Descuento")).toDouble();
            l.iva = rs->value(QStringLiteral("IVA")).toDouble();
            l.re = rs->value(QStringLiteral("RE")).toDouble();
            doc->lineas.push_back(l);
        }
        const auto t = documentos::calcula_totales(*doc, documentos::reglas_empresa());
        // With a gross of 200 and line discounts of 20 the result is 180, converted from the
        // document's currency to the main one. Tax and other discounts stay out.
        return documentos::importe_en_moneda_principal(t.imp_bruto - t.imp_dtoslin, t.moneda_documento);
    }

    QString en_principal_html(Currency v) { return texto_importe(v, estado().MonedaPrincipal); }

    bool pie_html(Peticion& p, const QString& campo)
    {
        // The shared names must come first: "% IRPF" or "Suma Trabajos" are not in
        // es_campo_pie_html and would otherwise be read as header columns.
        if (pie_comun_html_pdf(p, campo)) {
            // Shared with the PDF renderer.
        } else if (!es_campo_pie_html(campo)) {
            // Any other name: the header's column.
            if (!p.cabecera.hay())
                return true;
            // Tells the caller whether the printed column is a memo.
            p.memo_impreso = p.cabecera.es_memo(campo);
            p.texto = sin_tipo(p.cabecera.valor(campo));
        } else {
            // A foot name that is known but not resolved here is left to the caller.
            return false;
        }
        return true;
    }

} // namespace

// True means the name belongs here even when the text stays as it was, as with "Suma Trabajos" on
// another kind of document. "Importe Retencion" counts only for the PDF vocabulary; in the HTML
// foot it goes on to the header's column.
bool pie_comun_html_pdf(Peticion& p, const QString& campo)
{
    if (campo == u"Suma Trabajos" || campo == u"Suma Materiales") {
        if (tipo_formato_html(p) == u"Partes de Asistencia")
            p.texto = en_principal_html(neto_partes_html(
                p, campo == u"Suma Trabajos" ? QStringLiteral("Trabajo") : QStringLiteral("Material")));
    } else if (campo == u"Bruto menos Dto.Lin.") {
        const QString tipo = tipo_formato_html(p);
        // The totals come from the context, so one must be present. A document they did not find
        // leaves the text untouched.
        const auto& t = p.contexto->totales(p.numero, tipo);
        if (t.encontrado)
            p.texto = en_principal_html(
                documentos::importe_en_moneda_principal(t.imp_bruto - t.imp_dtoslin, t.moneda_documento));
    } else if (campo == u"Dto. PP. Calculado" || es_recibo_html(campo)) {
        // Nothing the totals keep under these names.
    } else if (campo == u"% IRPF") {
        // The rate is read from the header's "Gastos" column and formatted without a kind, so it
        // gets no currency decimals.
        p.texto = sin_tipo(p.cabecera.valor(QStringLiteral("Gastos")));
    } else if (campo == u"Importe IRPF" || (campo == u"Importe Retencion" && p.contexto->es(Vocabulario::Pdf))) {
        // The withholding the header keeps in its carriage column.
        p.texto = con_tipo(p.cabecera.valor(QStringLiteral("Portes")), moneda_html(p));
    } else {
        return false;
    }
    return true;
}

QString hora_corta(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    // A bare time has to be taken before the conversion below, because Qt does not turn a QTime
    // into a QDateTime.
    if (v.metaType() == QMetaType::fromType<QTime>())
        return v.toTime().toString(QStringLiteral("HH:mm"));
    // Also accepts a date with time, or text that Qt can read as one; anything else gives "".
    const QDateTime dt = v.toDateTime();
    return dt.isValid() ? dt.time().toString(QStringLiteral("HH:mm")) : QString();
}

void cantidad_cajas(Peticion& p)
{
    const int32_t bulto = texto_a_long(articulo_html(p, QStringLiteral("Unidades Bulto")));
    const double cantidad = numero(p.linea.valor(QStringLiteral("Cantidad")));
    // 30 units in boxes of 12 print as 2.5 boxes. The test on bulto also keeps the division from
    // having a zero divisor.
    if (bulto != 0 && cantidad != 0)
        p.texto = formatea_valor(QVariant(cantidad / bulto), tipo_valor::Cantidades);
}

// The article's "Notas", or "Observaciones" in a company file whose articles
// keep their notes under that name.
void notas_articulo(Peticion& p)
{
    // Reads the whole row instead of using de_maestro, because hasField must first tell which
    // notes column exists.
    auto rs = estado().BaseDatosEmpresa->openRecordset(
        QStringLiteral("SELECT * FROM [Articulos] WHERE [Referencia] = ?"), db::RecordsetType::Snapshot,
        db::Params { sin_tipo(p.linea.valor(QStringLiteral("Articulo"))) });
    if (rs->eof())
        return;
    const QString columna
        = rs->hasField(QStringLiteral("Notas")) ? QStringLiteral("Notas") : QStringLiteral("Observaciones");
    // With neither column in the table the text stays as it was.
    if (rs->hasField(columna))
        p.texto = sin_tipo(rs->value(columna));
}

void importe_con_iva(Peticion& p, bool redondeados)
{
    const Currency neto = neto_linea(p, redondeados);
    // An empty rate counts as none.
    auto tasa = [&p](const char* c) {
        // Checked before numero, which fails on a Null.
        const QVariant v = p.linea.valor(QString::fromLatin1(c));
        return v.isValid() && !v.isNull() ? numero(v) : 0.0;
    };
    // Both rates apply to the same net, not one on top of the other: 100 with IVA 21 and RE 5.2
    // gives 126.20.
    const Currency v = neto + neto.mulDouble((tasa("IVA") + tasa("RE")) / 100.0);
    p.texto = importe_o_nada(v, moneda_html(p));
}

bool resuelve_campo_html(Peticion& p, const QString& campo)
{
    // Tried before the section is looked at, so this name resolves in the header block, detail and
    // foot alike.
    if (campo == u"Titular Cliente") {
        p.texto = de_maestro(p.cabecera, QStringLiteral("Cliente"), QStringLiteral("Clientes"), QStringLiteral("Titular"));
        return true;
    }
    // The header block has its own vocabulary, so its other names go back to the caller.
    if (p.contexto->reglas().bloque_cabecera)
        return false;
    // A current line means the detail is being printed; without one the name belongs to the foot.
    if (p.linea.hay()) {
        // The detail draws nothing: a line or box there is an empty block.
        if (campo == u"Línea" || campo == u"Cuadro" || campo == u"Cuadro Sombreado")
            return true;
        return detalle_html(p, campo);
    }
    return pie_html(p, campo);
}

} // namespace vq::impresion::detalle
