/*
 * Turns a listing request into SQL, runs it and returns formatted rows with their sums, and also
 * stores and reloads custom listings. construye_consulta sorts the chosen names into table fields,
 * document totals, computed fields and hidden fields, and turns the first three criteria into SQL
 * conditions. ejecuta_listado reads the rows, obtains the computed values through the row's key,
 * applies the fourth criterion and the filters SQL cannot express, and keeps the text in
 * FilasListado. The name sets at the top decide how a computed field is compared, formatted and
 * added, so a new field has to be entered there too.
 */
#include "reports/listados.h"
#include "core/monedas.h"

#include "core/consultas.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/importetecleado.h"
#include "core/ini.h"
#include "documents/camposcalculados.h"
#include "documents/cobradoticket.h"
#include "documents/documentos.h"
#include "documents/textosimporte.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/error.h"
#include "platform/settings.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QSet>
#include <algorithm>
#include <utility>

namespace vq::informes {

namespace {

    // The literals are decoded as UTF-8 because names such as "Nº Total Facturas" are compared as
    // text later; another decoding would make them match nothing.
    QStringList lista(std::initializer_list<const char*> l)
    {
        QStringList r;
        for (const char* s : l)
            r << QString::fromUtf8(s);
        return r;
    }

    // The names of Table 1: before the notes, the notes, after them.
    struct CalculadosTabla {
        QStringList antes;
        QStringList notas;
        QStringList despues;
    };

    // The names are also what the calculators receive, so they must stay letter for letter the
    // same in these lists, in the sets below and in the calls. A table that is not named here
    // gives three empty lists.
    CalculadosTabla calculados_de(const QString& tabla)
    {
        if (tabla == QLatin1String("Articulos"))
            return { lista({ "PVP Barra", "PVP Mesa", "PVP Terraza", "PVP1 con IVA", "PVP2 con IVA", "PVP3 con IVA",
                         "Beneficio Actual", "Stock Vendido", "Importe Total Ventas", "Stock Vendido en Compuestos",
                         "Importe Ventas en Compuestos", "Stock Comprado", "Importe Total Compras" }),
                lista({ "Stock Notas Venta", "Importe Notas Venta", "Stock Notas Compra", "Importe Notas Compra" }),
                lista({ "Fecha Ultima Venta", "Ultimo Precio Venta", "Fecha Ultima Compra", "Valor Ultimo",
                    "Coste Promedio", "Valor Promedio" }) };
        if (tabla == QLatin1String("Clientes") || tabla == QLatin1String("Zonas"))
            return { lista({ "Saldo Actual", "Nº Total Facturas", "Importe Total Facturas", "Nº Total Recibos",
                         "Importe Total Recibos" }),
                lista({ "Nº Total Notas", "Importe Total Notas", "Nº Total Cobros de Notas",
                    "Importe Total Cobros de Notas" }),
                lista({ "Fecha Ultima Factura", "Importe Ultima Factura", "Fecha Primera Factura",
                    "Importe Primera Factura" }) };
        if (tabla == QLatin1String("Proveedores"))
            return { lista({ "Saldo Actual", "Nº Total Facturas", "Importe Total Facturas", "Nº Total Pagos",
                         "Importe Total Pagos" }),
                lista({ "Nº Total Notas", "Importe Total Notas", "Nº Total Pagos de Notas",
                    "Importe Total Pagos de Notas" }),
                lista({ "Fecha Ultima Factura", "Importe Ultima Factura", "Fecha Primera Factura",
                    "Importe Primera Factura" }) };
        if (tabla == QLatin1String("Representantes"))
            return { lista({ "Saldo Actual", "Nº Total Facturas", "Importe Total Facturas",
                         "Importe Comisiones Facturas", "Nº Total Pagos", "Importe Total Pagos" }),
                lista({ "Nº Total Notas", "Importe Total Notas", "Importe Comisiones Notas" }),
                lista({ "Fecha Ultima Factura", "Importe Ultima Factura", "Comision Ultima Factura" }) };
        if (tabla == QLatin1String("Familias"))
            return { lista({ "Saldo Actual", "Stock Vendido", "Importe Vendido", "Stock Comprado", "Importe Comprado" }),
                lista({ "Stock Notas Venta", "Importe Notas Venta", "Stock Notas Compra", "Importe Notas Compra" }),
                lista({ "Fecha Ultima Venta", "Fecha Ultima Compra" }) };
        if (tabla == QLatin1String("Camareros"))
            return { lista({ "Saldo Actual", "Nº Total Tickets", "Importe Total Tickets", "Nº Total Pagos",
                         "Importe Total Pagos", "Fecha Ultimo Ticket", "Importe Ultimo Ticket", "Fecha Primer Ticket",
                         "Importe Primer Ticket" }),
                {}, {} };
        if (tabla == QLatin1String("Mesas"))
            return { lista({ "Nº Total Tickets", "Importe Total Tickets" }), {}, {} };
        if (tabla == QLatin1String("Cajas"))
            return { lista({ "Saldo Actual", "Nº Total Tickets", "Importe Total Tickets", "Nº Total Recibos",
                         "Importe Total Recibos", "Nº Total Ingresos", "Importe Total Ingresos",
                         "Nº Total Pagos a Proveedores", "Importe Total Pagos a Proveedores",
                         "Nº Total Pagos a Representantes", "Importe Total Pagos a Representantes",
                         "Nº Total Pagos a Camareros", "Importe Total Pagos a Camareros", "Nº Total Gastos",
                         "Importe Total Gastos" }),
                lista({ "Nº Total Cobros Notas Venta", "Importe Total Cobros Notas Venta",
                    "Nº Total Pagos Notas Compra", "Importe Total Pagos Notas Compra" }),
                {} };
        return {};
    }

    // The totals that open the field list of most document types. es_total_documento uses the same
    // list, so what is offered and what is recognised as a total cannot drift apart.
    const QStringList& totales_fijos_inicio()
    {
        static const QStringList l = lista(
            { "Suma Bruto", "Dtos. Lineales", "Importe Dto. PP", "Suma Neto", "Base Imponible", "Importe IVA",
                "Importe RE" });
        return l;
    }

    // Names whose value is added and shown as an amount. The set is built at the first call and
    // kept, since it is consulted again for columns and criteria.
    const QSet<QString>& nombres_importe()
    {
        static const QSet<QString> s = [] {
            const QStringList l = lista({ "Beneficio Actual", "Importe Total Ventas", "Importe Ventas en Compuestos",
                "Importe Total Compras", "Importe Notas Venta", "Importe Notas Compra", "Ultimo Precio Venta",
                "Ultimo Precio Compra", "Saldo Actual", "Importe Total Facturas", "Importe Total Recibos",
                "Importe Total Notas", "Importe Total Cobros de Notas", "Importe Ultima Factura",
                "Importe Primera Factura", "Importe Total Pagos", "Importe Total Pagos de Notas",
                "Importe Comisiones Facturas", "Importe Comisiones Notas", "Comision Ultima Factura",
                "Importe Vendido", "Importe Comprado", "Saldo Tesoreria", "Importe Total Presupuestos",
                "Importe Total Facturas Venta", "Importe Total Facturas Compra", "Importe Total Tickets",
                "Importe Total Ingresos", "Importe Total Pagos a Proveedores", "Importe Total Pagos a Representantes",
                "Importe Total Pagos a Camareros", "Importe Total Gastos", "Importe Total Notas Venta",
                "Importe Total Notas Compra", "Importe Total Cobros Notas Venta", "Importe Total Pagos Notas Compra",
                "Importe Ultimo Ticket", "Importe Primer Ticket", "Valor Ultimo", "Coste Promedio", "Valor Promedio",
                "Coste", "Beneficio", "Total Cobrado", "Pendiente Cobro", "Total Pagado", "Pendiente Pago",
                "PVP Barra", "PVP Mesa", "PVP Terraza", "PVP1 con IVA", "PVP2 con IVA", "PVP3 con IVA",
                // The commission of a sales document: an amount by our choice.
                "Importe Comision" });
            return QSet<QString>(l.begin(), l.end());
        }();
        return s;
    }

    // Names whose value is a count or a quantity: they are added without rounding to the
    // currency's decimals and get the quantity format in the sum row.
    const QSet<QString>& nombres_cantidad()
    {
        static const QSet<QString> s = [] {
            const QStringList l = lista({ "Stock Vendido", "Stock Vendido en Compuestos", "Stock Comprado",
                "Stock Notas Venta", "Stock Notas Compra", "Nº Total Facturas", "Nº Total Recibos", "Nº Total Notas",
                "Nº Total Cobros de Notas", "Nº Total Pagos", "Nº Total Pagos de Notas", "Nº Total Presupuestos",
                "Nº Total Facturas Venta", "Nº Total Facturas Compra", "Nº Total Tickets", "Nº Total Ingresos",
                "Nº Total Pagos a Proveedores", "Nº Total Pagos a Representantes", "Nº Total Pagos a Camareros",
                "Nº Total Gastos", "Nº Total Notas Venta", "Nº Total Notas Compra", "Nº Total Cobros Notas Venta",
                "Nº Total Pagos Notas Compra", "Personas" });
            return QSet<QString>(l.begin(), l.end());
        }();
        return s;
    }

    // Names whose text is read as a date when the fourth criterion is applied.
    const QSet<QString>& nombres_fecha()
    {
        static const QSet<QString> s = [] {
            const QStringList l = lista({ "Fecha Ultima Venta", "Fecha Ultima Compra", "Fecha Ultima Factura",
                "Fecha Primera Factura", "Fecha Ultimo Ticket", "Fecha Primer Ticket", "Tickets Incluidos" });
            return QSet<QString>(l.begin(), l.end());
        }();
        return s;
    }

} // namespace

// Seven significant digits drop the noise of a rate held in single precision: 5.199999809 is
// written "5,2" and 21 is written "21". The text is part of the field names, so they all have to
// be built through here.
QString texto_tasa(double tasa) { return QString::number(tasa, 'g', 7).replace(u'.', u','); }

QStringList nombres_tasas()
{
    // The rates are read from the global state at each call, so the names follow the rates in
    // force. All bases come first, then the IVA amounts, then the RE amounts.
    const EstadoGlobal& e = estado();
    QStringList r;
    for (double t : e.PorcentajeIva)
        r << QStringLiteral("Base ") + texto_tasa(t) + u'%';
    for (double t : e.PorcentajeIva)
        r << QStringLiteral("IVA ") + texto_tasa(t) + u'%';
    for (double t : e.PorcentajeRe)
        r << QStringLiteral("RE ") + texto_tasa(t) + u'%';
    return r;
}

// The names that refer to notes are offered only when ModoB is on, and they keep their place
// between the other two groups.
QStringList campos_calculados_tabla(const QString& tabla)
{
    const CalculadosTabla c = calculados_de(tabla);
    QStringList r = c.antes;
    if (estado().ModoB)
        r << c.notas;
    return r << c.despues;
}

// The order given here is the order in which the fields are offered. A type that matches none of
// the groups gets an empty list.
QStringList campos_calculados_documento(const QString& tabla2)
{
    const QStringList fin = lista({ "Gastos", "Portes", "Total" });
    auto es = [&](std::initializer_list<const char*> l) { return lista(l).contains(tabla2); };
    // Tickets have a shorter set: base and tax without the discount, surcharge, charges or
    // carriage totals, followed by the names per rate.
    if (tabla2 == QLatin1String("Tickets de Venta"))
        return QStringList { QStringLiteral("Base Imponible"), QStringLiteral("Importe IVA") } + nombres_tasas()
            + lista({ "Total", "Coste", "Beneficio", "Total Cobrado", "Pendiente Cobro" });
    if (es({ "Facturas de Venta", "Notas de Venta", "Facturas Rectificativas de Venta" }))
        return QStringList { QStringLiteral("Importe Comision") } + totales_fijos_inicio() + nombres_tasas() + fin
            + lista({ "Coste", "Beneficio", "Total Cobrado", "Pendiente Cobro", "Tickets Incluidos" });
    if (es({ "Presupuestos de Venta", "Facturas ProForma", "Pedidos de Clientes", "Albaranes de Venta" }))
        return totales_fijos_inicio() + fin + lista({ "Coste", "Beneficio" });
    if (es({ "Facturas de Compra", "Notas de Compra", "Facturas Rectificativas de Compra" }))
        return totales_fijos_inicio() + nombres_tasas() + fin + lista({ "Total Pagado", "Pendiente Pago" });
    if (es({ "Pedidos a Proveedores", "Albaranes de Compra" }))
        return totales_fijos_inicio() + fin;
    return {};
}

bool es_total_documento(const QString& nombre)
{
    // True for the figures obtained from dime_total_documento. "Coste", "Beneficio" and the
    // collected or pending amounts are not among them and go the way of the computed fields.
    return totales_fijos_inicio().contains(nombre) || nombre == QLatin1String("Gastos")
        || nombre == QLatin1String("Portes") || nombre == QLatin1String("Total") || nombres_tasas().contains(nombre);
}

// Returns the word that drives comparison and format. Document totals such as "Total" or "Suma
// Bruto" give an empty text, while the names per rate give "importe"; callers that must know all
// amounts also ask es_total_documento.
QString dime_tipo_campo_calculado(const QString& nombre)
{
    if (nombres_importe().contains(nombre) || nombres_tasas().contains(nombre))
        return QStringLiteral("importe");
    if (nombres_cantidad().contains(nombre))
        return QStringLiteral("cantidad");
    if (nombres_fecha().contains(nombre))
        return QStringLiteral("fecha");
    if (nombre == QLatin1String("Hora"))
        return QStringLiteral("hora");
    return {};
}

// For these types construye_consulta always puts the key first. Other document types, such as
// "Tickets de Venta", get it first only when a computed field is chosen.
bool es_tipo_documento_listado(const QString& tabla2)
{
    static const QStringList tipos = lista({ "Presupuestos de Venta", "Facturas ProForma", "Pedidos de Clientes",
        "Albaranes de Venta", "Facturas de Venta", "Notas de Venta", "Pedidos a Proveedores", "Albaranes de Compra",
        "Facturas de Compra", "Notas de Compra" });
    return tipos.contains(tabla2);
}

// In these models a criterion on "Fecha" also takes a time range. construye_consulta notes its row
// in fila_hora and ejecuta_listado applies the times row by row.
bool admite_filtro_hora(int modelo)
{
    switch (modelo) {
    case 8207:
    case 8208:
    case 8210:
    case 8801:
    case 8802:
    case 8803:
    case 8804:
        return true;
    default:
        return false;
    }
}

bool criterio_importe(const db::TableDef& def, int fila, const QString& campo)
{
    // Row 3, counted from 0, is the criterion on a computed field, which has no table definition;
    // rows 0 to 2 name fields of the table. An unknown table field gives false.
    if (fila == 3)
        return dime_tipo_campo_calculado(campo) == QLatin1String("importe") || es_total_documento(campo);
    const db::FieldDef* f = def.field(campo);
    return f && es_columna_importe(f->name, f->type);
}

// The number of characters for a bound: 10 for a date such as 31-12-2024 and 9 for a number. An
// unknown field and a Memo field both give 0.
int longitud_criterio(const db::TableDef& def, int fila, const QString& campo)
{
    if (fila == 3)
        return dime_tipo_campo_calculado(campo) == QLatin1String("fecha") ? 10 : 9;
    const db::FieldDef* f = def.field(campo);
    if (!f)
        return 0;
    switch (f->type) {
    case db::FieldType::Boolean:
        return 2;
    case db::FieldType::Date:
        return 10;
    case db::FieldType::Integer:
    case db::FieldType::Long:
    case db::FieldType::Single:
    case db::FieldType::Double:
        return 9;
    case db::FieldType::Text:
        // A text field without a declared size falls back to 255.
        return f->size > 0 ? f->size : 255;
    case db::FieldType::Memo:
        return 0;
    default:
        return db::defaultFieldSize(f->type) > 0 ? db::defaultFieldSize(f->type) : 0;
    }
}

// ---- The query ---------------------------------------------------------------

namespace {

    // Used with the names of the table definition, not with those of the request; what the user
    // typed as a bound travels as a parameter.
    QString entre_corchetes(const QString& nombre) { return u'[' + nombre + u']'; }

    QString caja(int fila, bool desde) { return (desde ? QStringLiteral("Desde:") : QStringLiteral("Hasta:")); }

    // Declared noreturn because its callers go on to use the parsed value straight after the
    // check. Rows count from 0 in the code and from 1 in the message, so row 3 is shown as
    // selection 4.
    [[noreturn]] void bound_malo(const QString& campo, int fila, bool desde, const QString& texto)
    {
        throw ErrorListado(QStringLiteral("El valor \"") + texto + QStringLiteral("\" de ") + caja(fila, desde)
            + QStringLiteral(" (") + campo + QStringLiteral(", selección ") + QString::number(fila + 1)
            + QStringLiteral(") no es válido."));
    }

    // Tries the patterns in turn, with seconds and without: "8:05" is read as 8:05:00, while a
    // bare "8" matches none and gives nullopt.
    std::optional<QTime> lee_hora(const QString& texto)
    {
        const QString t = texto.trimmed();
        for (const char* f : { "H:mm:ss", "H:mm", "HH:mm:ss", "HH:mm" }) {
            const QTime h = QTime::fromString(t, QString::fromLatin1(f));
            if (h.isValid())
                return h;
        }
        return std::nullopt;
    }

    // Day before month, with dashes or bars, four-digit years tried first. A day that does not
    // exist, such as 30-2-2024, is refused, and so is an empty text.
    std::optional<QDate> lee_fecha(const QString& texto)
    {
        const QString t = texto.trimmed();
        if (t.isEmpty())
            return std::nullopt;
        for (const char* f : { "d-M-yyyy", "dd-MM-yyyy", "d/M/yyyy", "d-M-yy", "d/M/yy" }) {
            QDate d = QDate::fromString(t, QString::fromLatin1(f));
            if (d.isValid()) {
                if (d.year() < 1930 && QString::fromLatin1(f).endsWith(QLatin1String("-yy"))) // two-digit years
                    d = d.addYears(100);
                return d;
            }
        }
        return std::nullopt;
    }

    std::optional<double> lee_numero(const QString& texto)
    {
        QString t = texto.trimmed();
        if (t.isEmpty())
            return std::nullopt;
        // A single point followed by other than three digits is a decimal
        // point ("0.1"); otherwise points group thousands ("1.234").
        const int punto = int(t.indexOf(u'.'));
        // "12.50" has one point with two digits behind it, so the point stays and the result is
        // 12.5. In "1.234,5" the comma makes the point a thousands mark: it is removed, the comma
        // becomes a point and the result is 1234.5.
        const bool decimal = !t.contains(u',') && punto >= 0 && t.count(u'.') == 1 && t.size() - punto - 1 != 3;
        if (!decimal)
            t.remove(u'.');
        t.replace(u',', u'.');
        bool ok = false;
        const double v = t.toDouble(&ok);
        return ok ? std::optional<double>(v) : std::nullopt;
    }

    // A bound of an amount, as the main currency writes it.
    std::optional<Currency> limite_importe(const QString& texto)
    {
        return lee_importe_tecleado(texto, moneda_principal());
    }

    // A bound as a value of the field's type.
    QVariant valor_limite(const db::FieldDef& f, int fila, bool desde, const QString& texto)
    {
        // Converts by the field's declared type, so the database compares dates with dates and
        // numbers with numbers. Text goes through untouched, spaces included; a bound that cannot
        // be read ends in bound_malo.
        switch (f.type) {
        case db::FieldType::Text:
        case db::FieldType::Memo:
            return texto;
        case db::FieldType::Date:
            if (f.name == QLatin1String("Hora")) {
                const auto h = lee_hora(texto);
                if (!h)
                    bound_malo(f.name, fila, desde, texto);
                // 30 December 1899 is the zero day of Access dates, the day a pure time of day is
                // stored under. With another day the comparison would be decided by the date.
                return QDateTime(QDate(1899, 12, 30), *h);
            } else {
                const auto d = lee_fecha(texto);
                if (!d)
                    bound_malo(f.name, fila, desde, texto);
                return QDateTime(*d, QTime(0, 0));
            }
        case db::FieldType::Boolean: {
            // Accepts Spanish and English words in any case, and -1, which is how Access stores
            // true. Any other text is refused, not taken as false.
            const QString t = texto.trimmed().toLower();
            if (t == QLatin1String("si") || t == QLatin1String("sí") || t == QLatin1String("-1")
                || t == QLatin1String("true") || t == QLatin1String("yes") || t == QLatin1String("verdadero"))
                return true;
            if (t == QLatin1String("no") || t == QLatin1String("0") || t == QLatin1String("false")
                || t == QLatin1String("falso"))
                return false;
            bound_malo(f.name, fila, desde, texto);
        }
        default: {
            // Amount columns are read as typed money in the main currency, the rest as plain
            // numbers. A Currency field gets an exact Currency value; an amount kept in a floating
            // field gets a double.
            if (es_columna_importe(f.name, f.type)) {
                const std::optional<Currency> c = limite_importe(texto);
                if (!c)
                    bound_malo(f.name, fila, desde, texto);
                if (f.type == db::FieldType::Currency)
                    return QVariant::fromValue(*c);
                return c->toDouble();
            }
            const auto v = lee_numero(texto);
            if (!v)
                bound_malo(f.name, fila, desde, texto);
            if (f.type == db::FieldType::Currency)
                return QVariant::fromValue(Currency::fromDouble(*v));
            return *v;
        }
        }
    }

    // The request's list holds the table's own fields first and the computed ones from position
    // campos_propios on, so the position alone tells them apart.
    bool elegido_calculado(const PeticionListado& p, int i) { return i >= p.campos_propios; }

    // The summed fields that are amounts: in a table with a currency column
    // they are kept in their row's currency.
    const QStringList& campos_importe()
    {
        static const QStringList l = lista({ "PVP 1", "PVP 2", "PVP 3", "PVP 4", "PVP 5", "PVP 6", "PVP 7", "PVP 8",
            "PVP 9", "Ultimo Precio Compra", "Riesgo", "Precio Hora", "Precio", "Importe", "Entrega" });
        return l;
    }

} // namespace

// Builds the listing query and the count query from one request. It reads no rows, so a wrong
// field or bound is reported before a cursor is opened. The order of campos and then ocultos is
// the column order that ejecuta_listado relies on.
ConsultaListado construye_consulta(const db::TableDef& def, const PeticionListado& p)
{
    ConsultaListado c;
    if (def.fields.isEmpty())
        throw ErrorListado(kFaltaCampo);
    const QString clave = def.fields.first().name;
    bool hay_calculados = false;
    // This pass has to finish before the fields are sorted out, because one computed field
    // anywhere in the list moves the key to the front. Both sizes are checked, so a shorter
    // elegidos leaves the remaining names unchosen.
    for (int i = 0; i < p.lista.size() && i < p.elegidos.size(); ++i)
        if (p.elegidos[i] && elegido_calculado(p, i))
            hay_calculados = true;
    const bool documento = es_tipo_documento_listado(p.tabla2);
    // The calculators need the row's key, and ejecuta_listado takes it from column 0. Without this
    // the key could stand anywhere, or be missing if it was not chosen.
    const bool clave_primero = documento || hay_calculados;
    if (clave_primero)
        c.campos << clave;
    for (int i = 0; i < p.lista.size() && i < p.elegidos.size(); ++i) {
        if (!p.elegidos[i])
            continue;
        const QString& n = p.lista[i];
        // A total needs a document type to be computed for, so with an empty tabla2 the same name
        // is treated as an ordinary computed field.
        if (elegido_calculado(p, i) && es_total_documento(n) && !p.tabla2.isEmpty())
            c.totales << n;
        else if (n == clave) {
            // When the key already leads the list, choosing it as well must not select it twice.
            if (!clave_primero)
                c.campos << n;
        } else if (elegido_calculado(p, i))
            c.calculados << n;
        else
            c.campos << n;
        // The limit applies to totals and computed fields separately: 40 of each pass, the 41st of
        // either is refused.
        if (c.totales.size() > 40 || c.calculados.size() > 40)
            throw ErrorListado(QStringLiteral("No se pueden listar más de 40 campos calculados."));
    }
    // Reached when nothing was chosen and no key was put first. A document type always has its key
    // here, so it can be listed with no field marked.
    if (c.campos.isEmpty())
        throw ErrorListado(kFaltaCampo);

    QStringList condiciones;
    // Only the first three criteria go into the SQL. The fourth needs computed values and is
    // applied to each row in ejecuta_listado.
    for (int n = 0; n < 3; ++n) {
        const CriterioListado& cr = p.criterios[n];
        if (!cr.activo)
            continue;
        const db::FieldDef* f = def.field(cr.campo);
        if (!f)
            throw ErrorListado(QStringLiteral("El campo \"") + cr.campo + QStringLiteral("\" de la selección ")
                + QString::number(n + 1) + QStringLiteral(" no existe en ") + p.tabla + u'.');
        // If several active rows use "Fecha", the last one is kept as the row whose times count.
        if (admite_filtro_hora(p.modelo) && f->name == QLatin1String("Fecha"))
            c.fila_hora = n;
        // The two values are added together with their condition, so the parameters keep the order
        // of the question marks. BETWEEN includes both ends.
        c.parametros << valor_limite(*f, n, true, cr.desde) << valor_limite(*f, n, false, cr.hasta);
        condiciones << entre_corchetes(f->name) + QStringLiteral(" BETWEEN ? AND ?");
    }
    // These models compare two columns of the same row and so take no parameters.
    if (p.modelo == 8105 || p.modelo == 8106)
        condiciones << QStringLiteral("[Stock]<[Stock Minimo]");
    else if (p.modelo == 8107)
        condiciones << QStringLiteral("[Stock]>[Stock Maximo]");

    // What the row filters read besides the listed fields.
    auto oculto = [&](const QString& nombre) {
        if (!c.campos.contains(nombre) && !c.ocultos.contains(nombre) && def.field(nombre))
            c.ocultos << def.field(nombre)->name;
    };
    // The filter on the balance compares it with "Riesgo", so that field is read even when it is
    // not listed, and its absence from the table stops the listing here.
    if ((p.modelo == 8202 || p.modelo == 8302) && c.calculados.contains(QStringLiteral("Saldo Actual"))) {
        if (!def.field(QStringLiteral("Riesgo")))
            throw ErrorListado(QStringLiteral("Falta el campo Riesgo en ") + p.tabla + u'.');
        oculto(QStringLiteral("Riesgo"));
    }
    if (c.fila_hora >= 0) {
        oculto(QStringLiteral("Fecha"));
        oculto(QStringLiteral("Hora"));
    }
    // A listed amount is shown and added in the main currency: its row's
    // currency is read with it.
    if (def.field(QStringLiteral("Moneda"))
        && std::any_of(c.campos.begin(), c.campos.end(), [](const QString& n) { return campos_importe().contains(n); }))
        oculto(QStringLiteral("Moneda"));

    QString desde = QStringLiteral(" FROM ") + entre_corchetes(def.name);
    // The FROM and WHERE text is shared by both statements, so the count and the listing cover the
    // same rows and can take the same parameters.
    if (!condiciones.isEmpty())
        desde += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    QStringList select;
    for (const QString& n : c.campos + c.ocultos) {
        const db::FieldDef* f = def.field(n);
        if (!f)
            throw ErrorListado(QStringLiteral("El campo \"") + n + QStringLiteral("\" no existe en ") + p.tabla + u'.');
        select << entre_corchetes(f->name);
    }
    // An empty or unknown order field falls back to the table's first field, so the statement has
    // an ORDER BY in every case.
    const db::FieldDef* orden = def.field(p.orden);
    if (!orden)
        orden = &def.fields.first();
    c.sql = QStringLiteral("SELECT ") + select.join(u',') + desde + QStringLiteral(" ORDER BY ")
        + entre_corchetes(orden->name);
    c.sql_cuenta = QStringLiteral("SELECT COUNT(*)") + desde;
    return c;
}

// ---- The run ------------------------------------------------------------------

namespace {

    // Table fields that get a sum at the foot. Those also found in campos_importe are converted to
    // the main currency before they are added.
    const QStringList& campos_suma()
    {
        static const QStringList l = lista({ "Stock", "Stock Minimo", "Stock Maximo", "Stock Optimo", "PVP 1", "PVP 2",
            "PVP 3", "PVP 4", "PVP 5", "PVP 6", "PVP 7", "PVP 8", "PVP 9", "Ultimo Precio Compra", "Riesgo",
            "Precio Hora", "Horas", "Precio", "Importe", "Entrega", "Personas" });
        return l;
    }

    bool alineado_izquierda(const db::FieldDef& f, const PeticionListado& p)
    {
        switch (f.type) {
        case db::FieldType::Boolean:
        case db::FieldType::Text:
        case db::FieldType::Memo:
        case db::FieldType::Date:
            return true;
        default:
            break;
        }
        // Codes and document numbers are numeric but serve as labels, so they are aligned like
        // text.
        static const QStringList codigos = lista({ "Codigo", "Numero", "Numero Fabricacion", "Numero Recibo",
            "Numero Ingreso", "Numero Cobro", "Numero Pago", "Numero Gasto" });
        if (codigos.contains(f.name))
            return true;
        // With associated names on, these columns show a name in place of a code and are aligned
        // left for it. The exception for tickets matches Asociados, which looks up no name for
        // their "Forma de Pago".
        if (p.asociados) {
            static const QStringList asociados = lista({ "Familia", "Tipo Impuesto", "Proveedor 1", "Proveedor 2",
                "Proveedor 3", "Oferta", "Zona", "Representante", "Cliente", "Camarero", "Mesa", "Proveedor",
                "Caja" });
            if (asociados.contains(f.name))
                return true;
            if (f.name == QLatin1String("Forma de Pago") && p.tabla != QLatin1String("Cabecera Tickets de Venta"))
                return true;
        }
        return false;
    }

    int decimales_principal()
    {
        const EstadoGlobal& e = estado();
        return e.MonedaPrincipal == 1 ? e.DecimalesPesetas : e.DecimalesEuros;
    }

    // An amount as the listing shows it, and the exact figure it adds.
    struct Importe {
        QString texto;
        Currency valor;
    };

    // Produces the text to show and the figure to add from the same value. Null or empty input
    // adds zero and shows a blank, or whatever the two-currency format gives for it.
    Importe importe_de(const QVariant& v, bool dual)
    {
        Importe r;
        if (!v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty())) {
            r.texto = dual ? documentos::formatea_importe_dos_monedas(v) : QString();
            return r;
        }
        double d = 0;
        if (v.canConvert<Currency>() && v.typeId() == qMetaTypeId<Currency>())
            d = v.value<Currency>().toDouble();
        else if (v.typeId() == QMetaType::QString)
            d = texto_a_double(v.toString());
        else
            d = v.toDouble();
        // Rounded to the main currency's decimals before it is added, so the sum is that of the
        // rounded figures: with two decimals, 1.005 twice adds up to 2.02 and not 2.01.
        r.valor = Currency::fromDouble(d).roundHalfUp(decimales_principal());
        r.texto = dual ? documentos::formatea_importe_dos_monedas(d) : formatea_valor(d, estado().MonedaPrincipal);
        return r;
    }

    // A quantity text of the calculators as an exact figure.
    Currency cantidad_de(const QString& texto)
    {
        const auto v = lee_numero(texto);
        // A text that is no number, an empty one included, counts as zero in the sum.
        return v ? Currency::fromDouble(*v) : Currency();
    }

    QString texto_moneda(int moneda) { return texto_de_moneda(moneda); }

    // The associated names of one run, each code read once.
    class Asociados {
    public:
        // Keeps a reference to the request, which must outlive the object; ejecuta_listado creates
        // one per run, so no name is carried over from an earlier listing.
        explicit Asociados(const PeticionListado& p)
            : m_p(p)
        {
        }
        // nullopt: the field has no associated name.
        std::optional<QString> texto(const QString& campo, const QVariant& v)
        {
            struct Regla {
                const char* campo;
                const char* tabla;
                const char* nombre;
            };
            // The fields that need just a name from a table. "Cliente", "Proveedor" and "Forma de
            // Pago" depend on the model or the table and are handled before this list is searched.
            static const Regla reglas[] = {
                { "Familia", "Familias", "Nombre" },
                { "Tipo Impuesto", "Tipos de Impuestos", "Nombre" },
                { "Proveedor 1", "Proveedores", "Razon Social" },
                { "Proveedor 2", "Proveedores", "Razon Social" },
                { "Proveedor 3", "Proveedores", "Razon Social" },
                { "Oferta", "Ofertas", "Nombre" },
                { "Zona", "Zonas", "Nombre" },
                { "Representante", "Representantes", "Nombre" },
                { "Camarero", "Camareros", "Nombre" },
                { "Mesa", "Mesas", "Nombre" },
                { "Caja", "Cajas", "Nombre" },
            };
            // The null character separates field and value, since different fields can hold the
            // same code for different tables. A field without an associated name is remembered as
            // well, so its search is not repeated for that value.
            const QString clave = campo + QChar(0) + v.toString();
            if (auto it = m_cache.constFind(clave); it != m_cache.constEnd())
                return *it;
            std::optional<QString> r;
            if (campo == QLatin1String("Cliente"))
                r = con_nif(QStringLiteral("Clientes"), v, QStringLiteral(". NIF:"));
            else if (campo == QLatin1String("Proveedor"))
                r = m_p.modelo == 8601 ? con_nif(QStringLiteral("Proveedores"), v, QStringLiteral(".NIF:"))
                                       : dime_campo_tabla(QStringLiteral("Proveedores"), v,
                                           QStringLiteral("Razon Social"), true, true);
            else if (campo == QLatin1String("Forma de Pago"))
                r = m_p.tabla == QLatin1String("Cabecera Tickets de Venta")
                    ? formatea_valor(v)
                    : dime_campo_tabla(QStringLiteral("Formas de Pago"), v, QStringLiteral("Nombre"), true, true);
            else
                for (const Regla& g : reglas)
                    if (campo == QLatin1String(g.campo)) {
                        r = dime_campo_tabla(QString::fromUtf8(g.tabla), v, QString::fromUtf8(g.nombre), true, true);
                        break;
                    }
            m_cache.insert(clave, r);
            return r;
        }

    private:
        static QString con_nif(const QString& tabla, const QVariant& v, const QString& sep)
        {
            QString t = dime_campo_tabla(tabla, v, QStringLiteral("Razon Social"), false, true);
            const QString nif = dime_campo_tabla(tabla, v, QStringLiteral("NIF"), false, false);
            // The tax number and its separator are added only when there is one, so a party
            // without it does not end in a bare "NIF:".
            if (!nif.isEmpty())
                t += sep + nif;
            return t;
        }
        const PeticionListado& m_p;
        QHash<QString, std::optional<QString>> m_cache;
    };

    QString texto_fijo(const QString& campo, const QVariant& v)
    {
        if (campo == QLatin1String("Codigo Postal") || campo == QLatin1String("Codigo Postal Banco")) {
            // A postal code stored as text is formatted as a code when it is all digits; one with
            // letters, as some foreign codes have, is returned unchanged.
            if (v.typeId() == QMetaType::QString) {
                bool ok = false;
                const qlonglong n = v.toString().trimmed().toLongLong(&ok);
                return ok ? formatea_valor(n, tipo_valor::Codigo) : v.toString();
            }
            return formatea_valor(v, tipo_valor::Codigo);
        }
        if (campo == QLatin1String("Hora")) {
            if (!v.isValid() || v.isNull())
                return {};
            return v.toDateTime().time().toString(QStringLiteral("H:mm:ss"));
        }
        // A missing currency is shown as currency 2, and so is any value other than 1.
        if (campo == QLatin1String("Moneda")) {
            if (!v.isValid() || v.isNull())
                return texto_moneda(2);
            return texto_moneda(v.toInt() == 1 ? 1 : 2);
        }
        return formatea_valor(v);
    }

    // Seconds since midnight, so times compare as integers: 14:30:15 is 52215.
    int segundos(const QTime& t) { return t.hour() * 3600 + t.minute() * 60 + t.second(); }

} // namespace

// Copies the cells of one row into separate strings. celda avoids the copies and is the cheaper
// way to read single cells.
QStringList FilasListado::operator[](qsizetype fila) const
{
    QStringList r;
    r.reserve(m_columnas);
    for (int c = 0; c < m_columnas; ++c)
        r << celda(fila, c).toString();
    return r;
}

// All cells lie one after another in m_texto, and m_fin holds where each ends; a cell starts where
// the one before ended. With the cells "12", "Ana" and an empty one the ends are 2, 5 and 5, so
// the second covers positions 2 to 5 and the third has no length. The view points into the buffer
// and is valid only until the text changes.
QStringView FilasListado::celda(qsizetype fila, int columna) const
{
    const qsizetype k = indice(fila) * m_columnas + columna;
    const qsizetype inicio = k == 0 ? 0 : m_fin[size_t(k - 1)];
    return QStringView(m_texto).mid(inicio, m_fin[size_t(k)] - inicio);
}

// Must run before the first cell is added, since the column count fixes where each row begins. The
// expected number of rows only sizes the memory: more or fewer rows may follow.
void FilasListado::empieza(int columnas, qsizetype filas_previstas)
{
    m_columnas = columnas;
    m_filas = 0;
    m_texto.clear();
    m_fin.clear();
    m_orden.clear();
    m_fin.reserve(size_t(std::max<qsizetype>(0, filas_previstas)) * size_t(columnas));
    // About eight characters a cell, up to 16M characters at first.
    m_texto.reserve(std::min<qsizetype>(std::max<qsizetype>(0, filas_previstas) * columnas * 8, qsizetype(1) << 24));
}

// Cells have to be added from left to right, with an empty text for a blank one: leaving a cell
// out would shift all that follow.
void FilasListado::anade(QStringView texto)
{
    m_texto.append(texto);
    m_fin.push_back(m_texto.size());
}

void FilasListado::anade_entero(qint64 n)
{
    // The digits as QString::number writes them, straight into the buffer.
    QChar cifras[24];
    QChar* p = cifras + 24;
    // The sign is removed in unsigned arithmetic because the smallest 64-bit value has no positive
    // counterpart in the signed type.
    quint64 v = n < 0 ? quint64(0) - quint64(n) : quint64(n);
    // The digits are written from the end of the buffer backwards. The loop runs at least once, so
    // 0 gives "0", and the longest result, 19 digits with a sign, fits in the 24 places.
    do {
        *--p = QChar(u'0' + char16_t(v % 10));
        v /= 10;
    } while (v != 0);
    if (n < 0)
        *--p = QChar(u'-');
    m_texto.append(p, cifras + 24 - p);
    m_fin.push_back(m_texto.size());
}

// Makes the cells added since the last close count as a row. It does not check their number: the
// caller must have added exactly one per column.
void FilasListado::cierra_fila() { ++m_filas; }

void FilasListado::descarta_fila()
{
    // The number of cells in closed rows; anything beyond belongs to the open row. Cutting back to
    // it works for a half-filled row too, which is what a filter leaves when it stops in the
    // middle.
    const size_t hecho = size_t(m_filas) * size_t(m_columnas);
    if (m_fin.size() > hecho) {
        m_texto.truncate(hecho == 0 ? 0 : m_fin[hecho - 1]);
        m_fin.resize(hecho);
    }
}

void FilasListado::reordena(const std::vector<int>& orden)
{
    std::vector<int> nuevo(orden.size());
    // The text stays where it is and only row numbers change. Going through indice makes a second
    // reordering build on the first, as orden refers to the rows as currently shown.
    for (size_t i = 0; i < orden.size(); ++i)
        nuevo[i] = int(indice(orden[i]));
    m_orden = std::move(nuevo);
}

// Runs one listing from request to result. For each row it fills the cells from left to right,
// sets the contributions to the sums aside and tests the filters; only a row that passes is closed
// and added. Sorting by rank and the sum row come after the last row. Database and library
// failures during the read leave as ErrorListado.
ResultadoListado ejecuta_listado(db::Database& bd, const PeticionListado& p, const AvanceListado& avance)
{
    const db::TableDef def = [&] {
        try {
            return bd.tableDef(p.tabla);
        } catch (const VqError& e) {
            // Keeps the database's own text and number, with 3078 standing in when the error
            // carries none.
            throw ErrorListado(e.descripcion(), e.numero() != 0 ? e.numero() : 3078);
        }
    }();
    const ConsultaListado c = construye_consulta(def, p);
    ResultadoListado r;
    // The listing writes nothing: the line sums of its rows are read once.
    const documentos::LoteCamposCalculados lote;

    // Columns: table fields, totals, computed fields.
    const int F = c.campos.size();
    for (int i = 0; i < F; ++i) {
        const db::FieldDef* f = def.field(c.campos[i]);
        ColumnaListado col;
        col.nombre = f->name;
        // The columns are built in the order fields, totals, computed fields; the offsets F and D
        // used below depend on it.
        col.derecha = !alineado_izquierda(*f, p);
        col.suma = campos_suma().contains(f->name);
        if (f->name == p.orden && r.columna_orden < 0)
            r.columna_orden = i;
        r.columnas << col;
    }
    for (const QString& t : c.totales)
        r.columnas << ColumnaListado { t, true, true, QString() };
    const int D = c.totales.size();
    QString nombre_ranking;
    // Names the computed column these models are ranked by. If it was not chosen, columna_ranking
    // stays unset and the rows keep the order of the query.
    if (p.modelo == 8901)
        nombre_ranking = QStringLiteral("Stock Vendido");
    else if (p.modelo == 8902 || p.modelo == 8903)
        nombre_ranking = QStringLiteral("Importe Total Facturas");
    else if (p.modelo == 8904)
        nombre_ranking = QStringLiteral("Stock Comprado");
    for (const QString& n : c.calculados) {
        const QString tipo = dime_tipo_campo_calculado(n);
        const bool cifra = tipo == QLatin1String("importe") || tipo == QLatin1String("cantidad");
        r.columnas << ColumnaListado { n, cifra, cifra, tipo };
        if (n == nombre_ranking)
            r.columna_ranking = r.columnas.size() - 1;
    }
    // A ranking is not shown as ordered by the field the query sorted on, since the rows are
    // rearranged afterwards.
    if (p.modelo >= 8901 && p.modelo <= 8904)
        r.columna_orden = -1;

    const int total_columnas = r.columnas.size();
    std::vector<Currency> sumas(static_cast<size_t>(total_columnas));
    std::vector<double> claves_ranking; // the ranking value of each row kept

    // Row 3 and the time range.
    const CriterioListado& k = p.criterios[3];
    // With the fourth criterion off, K is empty and the comparisons by name further down do not
    // apply it.
    const QString K = k.activo ? k.campo : QString();
    const int fila_hora = c.fila_hora;
    std::optional<QDate> dia_desde, dia_hasta;
    int hora_desde = 0, hora_hasta = 24 * 3600;
    if (fila_hora >= 0) {
        const CriterioListado& h = p.criterios[size_t(fila_hora)];
        dia_desde = lee_fecha(h.desde);
        dia_hasta = lee_fecha(h.hasta);
        const auto hd = lee_hora(h.hora_desde);
        const auto hh = lee_hora(h.hora_hasta);
        // Both times have to be readable once a time range applies; an empty one is refused too
        // and does not mean the whole day.
        if (!hd || !hh)
            throw ErrorListado(QStringLiteral("La hora de la selección ") + QString::number(fila_hora + 1)
                + QStringLiteral(" no es válida."));
        hora_desde = segundos(*hd);
        hora_hasta = segundos(*hh);
    }
    // Puts a bound on the same scale as the row's value: a date as its Julian day number, an
    // amount in the main currency, anything else as a plain number. It is called while rows are
    // read, so a wrong bound shows up at the first row that is compared.
    auto limite = [&](const QString& texto, bool desde, const QString& tipo) -> double {
        if (tipo == QLatin1String("fecha")) {
            const auto d = lee_fecha(texto);
            if (!d)
                bound_malo(K, 3, desde, texto);
            return double(d->toJulianDay());
        }
        if (tipo == QLatin1String("importe")) {
            const std::optional<Currency> c = limite_importe(texto);
            if (!c)
                bound_malo(K, 3, desde, texto);
            return c->toDouble();
        }
        const auto v = lee_numero(texto);
        if (!v)
            bound_malo(K, 3, desde, texto);
        return *v;
    };

    try {
        qint64 total = 0;
        {
            // The count comes first to give the progress its total and the buffer its size. The
            // block closes this cursor before the listing's own is opened.
            auto cuenta = bd.openCursor(c.sql_cuenta, db::Params(c.parametros));
            if (!cuenta->eof())
                total = qint64(cuenta->number(0));
        }
        // This is the number of rows the query matches. The filters below can drop some, so it may
        // be larger than the number of rows in the result.
        r.total = total;
        r.filas.empieza(total_columnas, qsizetype(total));
        auto cur = bd.openCursor(c.sql, db::Params(c.parametros));
        const int i_riesgo = F + int(c.ocultos.indexOf(QStringLiteral("Riesgo")));
        const int i_fecha = c.campos.contains(QStringLiteral("Fecha")) ? int(c.campos.indexOf(QStringLiteral("Fecha")))
                                                                         : F + int(c.ocultos.indexOf(QStringLiteral("Fecha")));
        const int i_hora = c.campos.contains(QStringLiteral("Hora")) ? int(c.campos.indexOf(QStringLiteral("Hora")))
                                                                       : F + int(c.ocultos.indexOf(QStringLiteral("Hora")));
        // Unlike the positions above, this one is -1 when the query does not read the field;
        // en_moneda tests that before any conversion.
        const int i_moneda = c.campos.contains(QStringLiteral("Moneda"))
            ? int(c.campos.indexOf(QStringLiteral("Moneda")))
            : (c.ocultos.contains(QStringLiteral("Moneda")) ? F + int(c.ocultos.indexOf(QStringLiteral("Moneda")))
                                                            : -1);
        Asociados asociados(p);
        // What each listed field needs, decided once.
        struct PlanColumna {
            bool suma = false;
            bool cantidad = false;
            bool asociado = false;
            bool fijo = false;
            bool entero = false; // a whole-number field: its digits
            bool fecha = false; // a Date field: its day
            bool en_moneda = false; // an amount kept in its row's currency
        };
        static const QStringList con_asociado = lista({ "Familia", "Tipo Impuesto", "Proveedor 1", "Proveedor 2",
            "Proveedor 3", "Oferta", "Zona", "Representante", "Forma de Pago", "Cliente", "Camarero", "Mesa",
            "Proveedor", "Caja" });
        static const QStringList con_formato = lista({ "Codigo Postal", "Codigo Postal Banco", "Hora", "Moneda" });
        std::vector<PlanColumna> plan(static_cast<size_t>(F));
        for (int n = 0; n < F; ++n) {
            const QString& nombre = r.columnas[n].nombre;
            PlanColumna& pc = plan[size_t(n)];
            // Fills the first four marks in their declared order; the others keep false and are
            // set below.
            pc = { r.columnas[n].suma, dime_tipo_campo_calculado(nombre) == QLatin1String("cantidad"),
                p.asociados && con_asociado.contains(nombre), con_formato.contains(nombre) };
            pc.en_moneda = pc.suma && i_moneda >= 0 && campos_importe().contains(nombre);
            // The plain fields most listings are made of skip the QVariant.
            if (!pc.suma && !pc.asociado && !pc.fijo) {
                // Only fields with no sum, name or special format take the short way, because the
                // others need the value itself.
                const db::FieldType t = def.field(nombre)->type;
                pc.entero = t == db::FieldType::Long || t == db::FieldType::Integer || t == db::FieldType::Byte;
                pc.fecha = t == db::FieldType::Date;
            }
        }
        bool hay_sumas = false;
        for (const ColumnaListado& col : r.columnas)
            hay_sumas = hay_sumas || col.suma;
        qint64 leidos = 0;
        // The progress is reported every 256 rows when only table fields are listed, and after
        // each row as soon as one value has to be computed.
        const qint64 paso = c.totales.isEmpty() && c.calculados.isEmpty() ? 256 : 1;
        // What the current row would add to each sum. It is held apart because a filter may still
        // reject the row after several of its amounts are known.
        std::vector<Currency> aporte(static_cast<size_t>(total_columnas));
        // The rows' tickets share each invoice's debt, read once for all of
        // them; what runs while the progress is shown (another window's
        // figures, its writes) shares none of it.
        const documentos::RepartoEnCurso reparto;
        const auto sigue = [&](qint64 n) {
            const documentos::RepartoEnPausa pausa;
            return avance(n, total);
        };
        for (; !cur->eof(); cur->moveNext()) {
            ++leidos;
            // Rows with computed values are slow: ask after each of them.
            if (avance && (leidos % paso) == 0 && !sigue(leidos)) {
                // The row just read is left out, and the rows kept so far are still sorted and
                // summed, so a cancelled listing returns a consistent part of the whole.
                r.cancelado = true;
                break;
            }
            // Time range: both times included.
            if (fila_hora >= 0 && i_fecha >= 0 && i_hora >= 0) {
                const QDate dia = cur->value(i_fecha).toDateTime().date();
                const QVariant hv = cur->value(i_hora);
                // A row without a time counts as midnight.
                const int s = hv.isValid() && !hv.isNull() ? segundos(hv.toDateTime().time()) : 0;
                // The times limit only the first and the last day. From 1 May at 20:00 to 3 May at
                // 6:00, a row of 1 May at 19:59 is dropped, while one of 2 May stays whatever its
                // time. If both bounds are the same day, both tests apply.
                if ((dia_desde && dia == *dia_desde && s < hora_desde)
                    || (dia_hasta && dia == *dia_hasta && s > hora_hasta))
                    continue;
            }
            FilasListado& fila = r.filas;
            // Cleared for each row, so that nothing of a rejected row reaches the sums through the
            // next one.
            if (hay_sumas)
                std::fill(aporte.begin(), aporte.end(), Currency());
            for (int n = 0; n < F; ++n) {
                const PlanColumna& pc = plan[size_t(n)];
                if (pc.entero || pc.fecha) {
                    qint64 entero = 0;
                    QDate dia;
                    QTime hora;
                    // Exactly one cell is added in every branch. When the cursor cannot hand over
                    // the number or the date directly, the general format takes over.
                    if (cur->isNull(n))
                        fila.anade({});
                    else if (pc.entero && cur->wholeNumber(n, entero))
                        fila.anade_entero(entero);
                    else if (pc.fecha && cur->dateParts(n, dia, hora))
                        fila.anade(formatea_fecha(dia, hora));
                    else
                        fila.anade(formatea_valor(cur->value(n)));
                    continue;
                }
                QVariant v = cur->value(n);
                if (pc.en_moneda && !v.isNull() && v.isValid()) {
                    const QVariant moneda = cur->value(i_moneda);
                    // Converted before formatting, so the text shown and the sum are both in the
                    // main currency. A row without a currency passes 0 to the conversion.
                    const Currency leido = v.typeId() == qMetaTypeId<Currency>() ? v.value<Currency>()
                                                                                 : Currency::fromDouble(v.toDouble());
                    v = QVariant::fromValue(
                        documentos::importe_a_moneda_principal(leido, moneda.isNull() ? 0 : moneda.toInt()));
                }
                if (pc.suma) {
                    const Importe im = importe_de(v, p.dual);
                    fila.anade(im.texto);
                    // A quantity ("Personas") adds exactly, not rounded as an amount.
                    aporte[size_t(n)] = !pc.cantidad ? im.valor
                        : v.isNull() || !v.isValid() ? Currency()
                                                     : Currency::fromDouble(v.toDouble());
                } else if (pc.asociado) {
                    // A field without an associated name falls back to its normal format, so the
                    // cell is never left out.
                    const auto a = asociados.texto(r.columnas[n].nombre, v);
                    fila.anade((a ? *a : texto_fijo(r.columnas[n].nombre, v)));
                } else if (pc.fijo)
                    fila.anade(texto_fijo(r.columnas[n].nombre, v));
                else
                    fila.anade(formatea_valor(v));
            }
            bool fuera = false;
            // Column 0 is the key whenever there are totals or computed fields, because
            // construye_consulta put it there. Otherwise it may be any field and is not read.
            const QVariant clave = F > 0 && (D > 0 || !c.calculados.isEmpty()) ? cur->value(0) : QVariant();
            for (int m = 0; m < D && !fuera; ++m) {
                const QString& nombre = c.totales[m];
                // The slot is filled for this one call and cleared straight after it, so the next
                // total does not find it set.
                if (nombre == QLatin1String("Base 0%"))
                    estado().SlotLibreDesglose = Currency::fromInt(888);
                // The total arrives as text and is read back as a number, so the value compared
                // and added has the decimals of that text.
                const QString texto = documentos::dime_total_documento(clave.toInt(), p.tabla2, {}, nombre);
                estado().SlotLibreDesglose = Currency();
                const double valor = texto_a_double(texto);
                const Importe im = importe_de(valor, p.dual);
                if (nombre == K) {
                    // A document's total is an amount.
                    const double lo = limite(k.desde, true, QStringLiteral("importe"));
                    const double hi = limite(k.hasta, false, QStringLiteral("importe"));
                    // The two ends of the range are included. A rejected row still gets this cell,
                    // but the loops stop and descarta_fila removes all of it.
                    if (valor < lo || valor > hi)
                        fuera = true;
                }
                fila.anade(im.texto);
                aporte[size_t(F + m)] = im.valor;
            }
            double valor_ranking = 0;
            for (int m = 0; m < c.calculados.size() && !fuera; ++m) {
                const QString& nombre = c.calculados[m];
                const ColumnaListado& col = r.columnas[F + D + m];
                QString texto;
                double valor = 0;
                // The commission depends on the document type, so it is asked for with tabla2,
                // while the other computed fields are asked for with the table.
                if (nombre == QLatin1String("Importe Comision")) {
                    valor = texto_a_double(documentos::dime_total_documento_moneda(clave.toInt(), p.tabla2, {}));
                    const Importe im = importe_de(valor, p.dual);
                    texto = im.texto;
                    aporte[size_t(F + D + m)] = im.valor;
                } else if (col.tipo == QLatin1String("importe")) {
                    valor = texto_a_double(documentos::dime_campo_calculado(p.tabla, clave, nombre));
                    const Importe im = importe_de(valor, p.dual);
                    texto = im.texto;
                    aporte[size_t(F + D + m)] = im.valor;
                    // The ranking amount is filled with zeros to twelve characters, so 1234.5
                    // becomes "000001234,50" and equal widths make text order match number order
                    // for positive amounts. With two currencies the text keeps the dual format.
                    if ((p.modelo == 8902 || p.modelo == 8903) && nombre == nombre_ranking && !p.dual)
                        texto = QString::asprintf("%012.2f", valor).replace(u'.', u',');
                } else {
                    texto = documentos::dime_campo_calculado(p.tabla, clave, nombre);
                    if (col.tipo == QLatin1String("cantidad")) {
                        const Currency q = cantidad_de(texto);
                        valor = q.toDouble();
                        aporte[size_t(F + D + m)] = q;
                        // The ranking quantity is shown as a whole number with eight digits, 42 as
                        // "00000042". The sum and the sort still use the unrounded figure.
                        if ((p.modelo == 8901 || p.modelo == 8904) && nombre == nombre_ranking)
                            texto = QString::asprintf("%08lld", qRound64(valor));
                    } else if (col.tipo == QLatin1String("fecha")) {
                        const auto d = lee_fecha(texto);
                        // No date gives 0, which lies below the Julian day of any date a user
                        // would enter, so such a row fails a date criterion.
                        valor = d ? double(d->toJulianDay()) : 0;
                    }
                }
                if (nombre == K) {
                    const double lo = limite(k.desde, true, col.tipo);
                    const double hi = limite(k.hasta, false, col.tipo);
                    if (valor < lo || valor > hi)
                        fuera = true;
                }
                if ((p.modelo == 8202 || p.modelo == 8302) && nombre == QLatin1String("Saldo Actual")) {
                    const QVariant riesgo = cur->value(c.campos.contains(QStringLiteral("Riesgo"))
                            ? int(c.campos.indexOf(QStringLiteral("Riesgo")))
                            : i_riesgo);
                    // Keeps the rows whose balance exceeds their limit: with 1000 in "Riesgo", a
                    // balance of 1000 is dropped and 1000.01 stays. Comparing as Currency removes
                    // the noise of doubles. A row with no limit recorded is not filtered.
                    if (riesgo.isValid() && !riesgo.isNull()
                        && Currency::fromDouble(valor) <= Currency::fromDouble(riesgo.toDouble()))
                        fuera = true;
                }
                if (nombre == nombre_ranking)
                    valor_ranking = valor;
                fila.anade(texto);
            }
            if (fuera) {
                // The row may have fewer cells than columns at this point; without the removal its
                // text would run into the next row.
                fila.descarta_fila();
                continue;
            }
            // The sums grow only here, after all filters, so they cover the rows listed and no
            // others.
            if (hay_sumas)
                for (int n = 0; n < total_columnas; ++n)
                    if (r.columnas[n].suma)
                        sumas[size_t(n)] += aporte[size_t(n)];
            fila.cierra_fila();
            // Added in step with cierra_fila, so that position i holds the value of row i; the
            // sort below depends on that.
            if (r.columna_ranking >= 0)
                claves_ranking.push_back(valor_ranking);
        }
    } catch (const ErrorListado&) {
        // Caught ahead of the other handlers so that its own message and number reach the caller
        // unchanged.
        throw;
    } catch (const VqError& ex) {
        throw ErrorListado(ex.descripcion(), ex.numero() != 0 ? ex.numero() : 3146);
    } catch (const std::exception& ex) {
        throw ErrorListado(QString::fromStdString(ex.what()), 3146);
    }

    if (r.columna_ranking >= 0) {
        // Sorts row numbers, not rows, from the highest value to the lowest. The sort is stable,
        // so rows with equal values keep the order of the query.
        std::vector<int> orden(size_t(r.filas.size()));
        for (size_t i = 0; i < orden.size(); ++i)
            orden[i] = int(i);
        std::stable_sort(orden.begin(), orden.end(),
            [&](int a, int b) { return claves_ranking[size_t(a)] > claves_ranking[size_t(b)]; });
        r.filas.reordena(orden);
    }

    for (int n = 0; n < total_columnas; ++n) {
        const ColumnaListado& col = r.columnas[n];
        // A column without a sum still gets an empty entry in both lists, so their positions match
        // the columns.
        if (!col.suma) {
            r.separadores << QString();
            r.sumas << QString();
            continue;
        }
        const bool cantidad = dime_tipo_campo_calculado(col.nombre) == QLatin1String("cantidad");
        // Amounts in two currencies get a line twice as long as the rest; a quantity has one
        // figure even then.
        r.separadores << QString(p.dual && !cantidad ? 30 : 15, u'-');
        r.sumas << (cantidad ? formatea_valor(sumas[size_t(n)].toDouble(), tipo_valor::Cantidades)
                             : importe_de(sumas[size_t(n)].toDouble(), p.dual).texto);
    }
    return r;
}

// The document type, when there is one, names the listing better than the table it is read from.
QString nombre_listado(const QString& tabla, const QString& tabla2) { return tabla2.isEmpty() ? tabla : tabla2; }

QString linea_cuenta(const QString& tabla, const QString& tabla2, qint64 filas)
{
    return nombre_listado(tabla, tabla2) + QStringLiteral(" listados: ") + formatea_valor(qlonglong(filas));
}

QString linea_seleccion(const CriterioListado& c)
{
    // An inactive criterion gives an empty text. An active one on "Fecha" reads, for example,
    // "Fecha Desde:1-1-2024 Hasta:31-1-2024".
    if (!c.activo)
        return {};
    return c.campo + u' ' + QStringLiteral("Desde:") + c.desde + u' ' + QStringLiteral("Hasta:") + c.hasta;
}

// ---- Custom listing file ---------------------------------------------------------

bool guarda_listado_personalizado(const QString& ruta, const ListadoPersonalizado& l, QString* error)
{
    const QString si = QStringLiteral("SI");
    // The section names are shared in meaning with the two reading functions below; changing one
    // here makes the files already saved unreadable for that part.
    const QString fichero = QStringLiteral("Fichero"), campos = QStringLiteral("Campos"),
                  seleccion = QStringLiteral("Seleccion"), opciones = QStringLiteral("Opciones");
    QList<ValorIni> v { { fichero, QStringLiteral("Tabla"), l.tabla }, { fichero, QStringLiteral("Tabla2"), l.tabla2 } };
    for (const QString& c : l.campos)
        v.append({ campos, c, si });
    for (int n = 0; n < 4; ++n) {
        const CriterioListado& c = l.criterios[size_t(n)];
        // An inactive criterion is not written at all. Since the reader takes a missing field name
        // as inactive, this is what carries the state over.
        if (!c.activo)
            continue;
        // The row number leads the key, so the third criterion is stored under "2CampoSeleccion",
        // "2Desde" and "2Hasta".
        const QString s = QString::number(n);
        v.append({ seleccion, s + QStringLiteral("CampoSeleccion"), c.campo });
        v.append({ seleccion, s + QStringLiteral("Desde"), c.desde });
        v.append({ seleccion, s + QStringLiteral("Hasta"), c.hasta });
    }
    v.append({ opciones, QStringLiteral("Orden"), l.orden });
    // The marks are written only when set; a missing key is read back as not set.
    const std::pair<bool, const char*> marcas[] = { { l.cabecera, "Cabecera" }, { l.asociados, "Asociados" },
        { l.sumas, "Sumas" }, { l.dual, "Dual" } };
    for (const auto& [marcada, clave] : marcas)
        if (marcada)
            v.append({ opciones, QString::fromLatin1(clave), si });
    // Only what is written now is in the file, which takes the old one's
    // place once whole.
    return escribe_fichero_ini(ruta, v, error);
}

void lee_tablas_listado_personalizado(const QString& ruta, QString& tabla, QString& tabla2)
{
    // A missing or empty entry leaves the caller's variable as it was, so a value set before the
    // call serves as the default.
    const QString t = lee_valor_ini(ruta, QStringLiteral("Fichero"), QStringLiteral("Tabla"));
    if (!t.isEmpty())
        tabla = t;
    const QString t2 = lee_valor_ini(ruta, QStringLiteral("Fichero"), QStringLiteral("Tabla2"));
    if (!t2.isEmpty())
        tabla2 = t2;
}

ListadoPersonalizado lee_listado_personalizado(const QString& ruta, const QStringList& entradas)
{
    ListadoPersonalizado l;
    lee_tablas_listado_personalizado(ruta, l.tabla, l.tabla2);
    const QString si = QStringLiteral("SI");
    // Asks the file about each name offered, so the fields come out in the order of entradas and
    // not in that of the file. A saved name that is no longer offered is dropped without notice.
    for (const QString& e : entradas)
        if (lee_valor_ini(ruta, QStringLiteral("Campos"), e) == si)
            l.campos << e;
    for (int n = 0; n < 4; ++n) {
        const QString s = QString::number(n);
        CriterioListado& c = l.criterios[size_t(n)];
        c.campo = lee_valor_ini(ruta, QStringLiteral("Seleccion"), s + QStringLiteral("CampoSeleccion"));
        // The field name decides: without it the criterion stays inactive and its bounds are not
        // read.
        if (c.campo.isEmpty())
            continue;
        c.activo = true;
        c.desde = lee_valor_ini(ruta, QStringLiteral("Seleccion"), s + QStringLiteral("Desde"));
        c.hasta = lee_valor_ini(ruta, QStringLiteral("Seleccion"), s + QStringLiteral("Hasta"));
    }
    l.orden = lee_valor_ini(ruta, QStringLiteral("Opciones"), QStringLiteral("Orden"));
    // Only the exact text "SI" sets a mark; a missing key or any other text leaves it off.
    l.cabecera = lee_valor_ini(ruta, QStringLiteral("Opciones"), QStringLiteral("Cabecera")) == si;
    l.asociados = lee_valor_ini(ruta, QStringLiteral("Opciones"), QStringLiteral("Asociados")) == si;
    l.sumas = lee_valor_ini(ruta, QStringLiteral("Opciones"), QStringLiteral("Sumas")) == si;
    l.dual = lee_valor_ini(ruta, QStringLiteral("Opciones"), QStringLiteral("Dual")) == si;
    return l;
}

} // namespace vq::informes
