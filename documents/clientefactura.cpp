/*
 * Fills the customer part of a sales document header and picks the payment method that a sale's
 * invoice names. A customer row is read into DatosClienteCabecera, with delivery data preferred
 * over main data, and that struct is then copied into a header recordset or consulted for the
 * customer's own method. The choice of method goes from the sale's single payment form to the
 * customer's method and then to the lowest code paid at once. Its result has two empty cases: no
 * value leaves the invoice alone, while 0 is written to it.
 */
#include "documents/clientefactura.h"

#include "core/formato.h"
#include "documents/plazos.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QVariant>
#include <QVariantMap>
#include <algorithm>
#include <vector>

namespace vq::documentos {

namespace {

    // A column as a header shows it: Null and a missing column give "".
    QString texto_cliente(const QVariantMap& fila, const QString& columna)
    {
        // Keys of a QVariantMap are case-sensitive, so the row is scanned instead of looked up.
        for (auto it = fila.constBegin(); it != fila.constEnd(); ++it)
            if (it.key().compare(columna, Qt::CaseInsensitive) == 0)
                return formatea_valor(it.value());
        return {};
    }

    // A postal code with five digits; empty, 0 or no number gives "00000".
    QString postal_cliente(const QString& texto)
    {
        // Text that is no number counts as 0; "8001" becomes "08001".
        bool ok = false;
        const qlonglong n = texto.trimmed().toLongLong(&ok);
        return formatea_valor(QVariant(int32_t(ok ? n : 0)), tipo_valor::Codigo);
    }

    // No instalment of the method falls due after the day of the sale.
    bool sin_plazo_aplazado(const std::vector<TramoPago>& tramos)
    {
        // Also true for an empty list, so a caller that needs an instalment must check for one
        // itself.
        return std::all_of(tramos.begin(), tramos.end(), [](const TramoPago& t) { return t.dias == 0; });
    }

    // A method paid on the spot: at least one instalment, each due at once.
    bool forma_inmediata(int32_t codigo)
    {
        const std::optional<std::vector<TramoPago>> tramos = lee_tramos_forma_pago(codigo);
        return tramos && !tramos->empty() && sin_plazo_aplazado(*tramos);
    }

} // namespace

DatosClienteCabecera datos_cliente_de_fila(const QVariantMap& f)
{
    // The delivery field, or the main one where it is empty.
    const auto envio = [&](const char* columna) {
        // Each field falls back by itself: a delivery street without a delivery town is paired
        // with the main town.
        const QString nombre = QString::fromUtf8(columna);
        const QString t = texto_cliente(f, nombre + QStringLiteral(" Envio"));
        return t.isEmpty() ? texto_cliente(f, nombre) : t;
    };
    DatosClienteCabecera d;
    d.razon_social = texto_cliente(f, QStringLiteral("Razon Social"));
    d.domicilio = envio("Domicilio");
    d.codigo_postal = postal_cliente(texto_cliente(f, QStringLiteral("Codigo Postal Envio")));
    // A code of 0 counts as missing too, so the padded result is tested and envio is not used.
    if (d.codigo_postal == u"00000")
        d.codigo_postal = postal_cliente(texto_cliente(f, QStringLiteral("Codigo Postal")));
    d.poblacion = envio("Poblacion");
    d.provincia = envio("Provincia");
    d.pais = envio("Pais");
    d.telefono = texto_cliente(f, QStringLiteral("Telefono 1"));
    d.forma_pago = texto_cliente(f, QStringLiteral("Forma de Pago"));
    // Any other value, empty included, counts as not paid and ends up as "D" in the header.
    d.portes_pagados = texto_cliente(f, QStringLiteral("Portes")) == u"P";
    return d;
}

std::optional<DatosClienteCabecera> datos_cliente_cabecera(db::Database& base, int32_t cliente, const QString& tabla)
{
    // A table name cannot be a bound value, so it goes into the text; the table needs a Codigo
    // column.
    auto c = base.openCursor(QStringLiteral("SELECT * FROM [%1] WHERE [Codigo] = ?").arg(tabla), { cliente });
    if (c->eof())
        return std::nullopt;
    QVariantMap f;
    for (int i = 0; i < c->fieldCount(); ++i)
        f.insert(c->fieldName(i), c->value(i));
    return datos_cliente_de_fila(f);
}

void pon_cliente_en_cabecera(db::Recordset& rs, const std::optional<DatosClienteCabecera>& datos)
{
    // Without a customer the columns are still written, from a default struct, so no earlier
    // customer's data stays. No edit is opened or saved here.
    const DatosClienteCabecera d = datos.value_or(DatosClienteCabecera {});
    rs.setValue(QStringLiteral("Razon Social"), d.razon_social);
    rs.setValue(QStringLiteral("Domicilio"), d.domicilio);
    rs.setValue(QStringLiteral("Codigo Postal"), QVariant(qlonglong(texto_a_long(d.codigo_postal))));
    rs.setValue(QStringLiteral("Poblacion"), d.poblacion);
    rs.setValue(QStringLiteral("Provincia"), d.provincia);
    rs.setValue(QStringLiteral("Pais"), d.pais);
    rs.setValue(QStringLiteral("Telefono"), d.telefono);
    rs.setValue(QStringLiteral("Forma de Pago"), QVariant(qlonglong(texto_a_long(d.forma_pago))));
    rs.setValue(QStringLiteral("Tipo Portes"), d.portes_pagados ? QStringLiteral("P") : QStringLiteral("D"));
}

std::optional<int32_t> forma_pago_de_venta(
    db::Database& base, const CobroDeVenta& cobro, const std::optional<DatosClienteCabecera>& cliente)
{
    if (cobro.debe)
        return std::nullopt;
    // A sale split over several forms has no single name to match and goes on to the customer's
    // method.
    if (cobro.formas.size() == 1) {
        auto c = base.openCursor(QStringLiteral("SELECT [Codigo] FROM [Formas de Pago] WHERE [Nombre] = ?"),
            { cobro.formas.front().trimmed() });
        if (!c->eof()) {
            const int32_t codigo = int32_t(c->number(0));
            const std::optional<std::vector<TramoPago>> tramos = lee_tramos_forma_pago(codigo);
            // Unlike forma_inmediata, this accepts a method with an empty instalment list, since
            // the sale itself named it.
            if (tramos && sin_plazo_aplazado(*tramos))
                return codigo;
        }
    }
    if (cliente && !cliente->forma_pago.isEmpty()) {
        const int32_t codigo = texto_a_long(cliente->forma_pago);
        if (codigo != 0 && forma_inmediata(codigo))
            return codigo;
    }
    // The codes are collected first, so this cursor is gone before instalments are read. If code 1
    // falls due at 30 days and code 2 at 0, the result is 2.
    std::vector<int32_t> codigos;
    for (auto c = base.openCursor(QStringLiteral("SELECT [Codigo] FROM [Formas de Pago] ORDER BY [Codigo]"));
         !c->eof(); c->moveNext())
        codigos.push_back(int32_t(c->number(0)));
    for (const int32_t codigo : codigos)
        if (forma_inmediata(codigo))
            return codigo;
    return 0;
}

void nombra_forma_pago_de_venta(db::Database& base, int32_t factura, const CobroDeVenta& cobro,
    const std::optional<DatosClienteCabecera>& cliente)
{
    // Tests for the presence of a value, not for nonzero: a 0 still overwrites the invoice's
    // method.
    if (const std::optional<int32_t> forma = forma_pago_de_venta(base, cobro, cliente))
        base.execute(QStringLiteral("UPDATE [Cabecera Facturas de Venta] SET [Forma de Pago] = ? WHERE [Numero] = ?"),
            { QVariant(qlonglong(*forma)), QVariant(qlonglong(factura)) });
}

} // namespace vq::documentos
