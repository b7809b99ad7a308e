// The predefined listings: one table of presets by model number.

#include "core/estado.h"
#include "core/formato.h"
#include "core/utilidades.h"
#include "reports/listados.h"

namespace vq::informes {

namespace {

    // Has to stay an aggregate: brace initialization then gives the arrays behind each campos list
    // the lifetime of the static table. With a constructor taking the list, those arrays would end
    // with the initialization and campos would dangle.
    struct FilaPreset {
        int modelo;
        const char* titulo; // nullptr: built from the kind
        std::initializer_list<const char*> campos;
        const char* orden; // nullptr: keep; "" locked
        bool sumas;
    };

    // Leaves hora_desde and hora_hasta at their defaults, 00:00:00 and 23:59:59, so a preset on a
    // single date covers that whole day.
    CriterioListado criterio(const QString& campo, const QString& desde, const QString& hasta, int longitud)
    {
        CriterioListado c;
        c.activo = true;
        c.campo = campo;
        c.desde = desde;
        c.hasta = hasta;
        c.longitud = longitud;
        return c;
    }

    // The literals hold signs such as the one in Nº Total Facturas, so they are read as UTF-8;
    // read as Latin-1, a name would no longer equal the field it has to select.
    QStringList nombres(std::initializer_list<const char*> l)
    {
        QStringList r;
        for (const char* s : l)
            r << QString::fromUtf8(s);
        return r;
    }

} // namespace

// Starts from the fixed row of the model, then adds what depends on the call: the title from
// tabla2, the tax names from the current rates, the bounds from hoy and estado(). A new model
// needs a row in filas first, since a case in the switch alone is never reached; a row without a
// case gives a preset with no criteria, as 8101 does.
std::optional<PresetListado> preset_listado(int modelo, const QString& tabla2, const QDate& hoy)
{
    using S = const char*;
    // Built on the first call and shared by later ones, so nothing that can change between calls
    // belongs here.
    static const FilaPreset filas[] = {
        { 8101, "Inventario valorado por coste promedio",
            { "Referencia", "Descripcion", "Ubicacion", "Stock", "Coste Promedio", "Valor Promedio" }, "Referencia",
            true },
        { 8102, "Inventario valorado por último precio coste",
            { "Referencia", "Descripcion", "Stock", "Ultimo Precio Compra", "Valor Ultimo" }, "Referencia", true },
        { 8103, "Ubicación de Artículos",
            { "Referencia", "Descripcion", "Ubicacion", "Stock", "PVP 1", "PVP 2", "Ultimo Precio Compra" },
            "Ubicacion", false },
        { 8104, "Tarifas de Precios",
            { "Referencia", "Descripcion", "Ubicacion", "Stock", "PVP 1", "PVP 2", "PVP 3", "PVP 4", "PVP 5",
                "PVP 6" },
            "Referencia", false },
        { 8105, "Artículos bajo mínimo por Familia",
            { "Referencia", "Descripcion", "Familia", "Stock", "Stock Minimo", "Ultimo Precio Compra" }, "Referencia",
            false },
        { 8106, "Artículos bajo mínimo por Proveedor",
            { "Referencia", "Descripcion", "Proveedor 1", "Stock", "Stock Minimo", "Ultimo Precio Compra" },
            "Referencia", false },
        { 8107, "Artículos sobre máximo por Familia",
            { "Referencia", "Descripcion", "Familia", "Stock", "Stock Maximo", "PVP 1", "PVP 2", "PVP 3" },
            "Referencia", false },
        { 8108, "Beneficio de Artículos por Familia", { "Referencia", "Descripcion", "Familia", "Beneficio Actual" },
            "Referencia", true },
        { 8110, "Artículos Caducados",
            { "Referencia", "Descripcion", "Stock", "Ultimo Precio Compra", "Valor Ultimo" }, "Referencia", true },
        { 8111, "Precios Local", { "Referencia", "Descripcion", "Stock", "PVP Barra", "PVP Mesa", "PVP Terraza" },
            "Referencia", false },
        { 8113, "Artículos con Stock", { "Referencia", "Descripcion", "Familia", "Stock", "Stock Minimo", "PVP 1" },
            "Referencia", false },
        { 8201, "Clientes Deudores", { "Codigo", "Razon Social", "Poblacion", "Telefono 1", "Saldo Actual" },
            "Codigo", true },
        { 8202, "Clientes que superan su Riesgo Máximo",
            { "Codigo", "Razon Social", "Poblacion", "Telefono 1", "Riesgo", "Saldo Actual" }, "Codigo", false },
        { 8204, "Tarifas de Clientes", { "Codigo", "Razon Social", "Poblacion", "Telefono 1", "Tarifa" }, "Tarifa",
            false },
        { 8205, "Clientes por Forma de Pago",
            { "Codigo", "Razon Social", "Poblacion", "Telefono 1", "Forma de Pago" }, "Forma de Pago", false },
        { 8206, "Clientes por Zona", { "Codigo", "Razon Social", "Poblacion", "Telefono 1", "Zona" }, "Zona",
            false },
        { 8207, "Tickets de Clientes", { "Numero", "Fecha", "Cliente", "Total", "Total Cobrado", "Pendiente Cobro" },
            "Numero", true },
        { 8208, "Personas por Fecha", { "Numero", "Fecha", "Cliente", "Total", "Personas" }, "Numero", true },
        { 8209, "Reservas para hoy", { "Numero", "Fecha", "Hora", "Nombre", "Mesa" }, nullptr, false },
        { 8210, "Tickets con desglose de IVA", { "Numero", "Fecha", "Cliente", "Total" }, "Numero", true },
        { 8301, "Proveedores Acreedores", { "Codigo", "Razon Social", "Poblacion", "Telefono 1", "Saldo Actual" },
            "Codigo", true },
        { 8302, "Proveedores que hemos superado su Riesgo",
            { "Codigo", "Razon Social", "Poblacion", "Telefono 1", "Riesgo", "Saldo Actual" }, "Codigo", false },
        { 8304, "Proveedores por Forma de Pago",
            { "Codigo", "Razon Social", "Poblacion", "Telefono 1", "Forma de Pago" }, "Forma de Pago", false },
        { 8402, "Situación de Camareros",
            { "Codigo", "Nombre", "Saldo Actual", "Importe Total Tickets", "Importe Total Pagos" }, "Codigo", true },
        { 8501, "Libro de Facturas Emitidas",
            { "Numero", "Fecha", "Cliente", "Base Imponible", "Importe IVA", "Importe RE", "Total" }, "Numero", true },
        { 8502, nullptr, { "Numero", "Fecha", "Cliente", "Facturado", "Total" }, "Numero", true },
        { 8503, nullptr, { "Numero", "Fecha", "Cliente", "Facturado", "Total" }, "Numero", true },
        { 8504, nullptr, { "Numero", "Fecha", "Cliente", "Facturado", "Total" }, "Numero", true },
        { 8505, nullptr, { "Numero", "Fecha", "Cliente", "Facturado", "Total" }, "Numero", true },
        { 8506, "Facturas Pendientes de Cobro",
            { "Numero", "Fecha", "Cliente", "Total", "Total Cobrado", "Pendiente Cobro" }, "Numero", true },
        { 8507, nullptr, { "Numero", "Fecha", "Cliente", "Suma Neto", "Coste", "Beneficio" }, "Numero", true },
        { 8508, nullptr, { "Numero", "Fecha", "Cliente", "Suma Neto", "Coste", "Beneficio" }, "Numero", true },
        { 8509, "Notas de Venta Pendientes de Cobro",
            { "Numero", "Fecha", "Cliente", "Total", "Total Cobrado", "Pendiente Cobro" }, "Numero", true },
        { 8510, "Facturas Emitidas con desglose de IVA y RE", { "Numero", "Fecha", "Cliente", "Total" }, "Numero",
            true },
        { 8601, "Libro de Facturas Recibidas",
            { "Numero", "Fecha", "Proveedor", "Base Imponible", "Importe IVA", "Total" }, "Numero", true },
        { 8602, nullptr, { "Numero", "Fecha", "Proveedor", "Facturado", "Total" }, "Numero", true },
        { 8603, nullptr, { "Numero", "Fecha", "Proveedor", "Facturado", "Total" }, "Numero", true },
        { 8604, "Facturas de Compra Pendientes de Pago",
            { "Numero", "Fecha", "Proveedor", "Total", "Total Pagado", "Pendiente Pago" }, "Numero", true },
        { 8605, "Notas de Compra Pendientes de Pago",
            { "Numero", "Fecha", "Proveedor", "Total", "Total Pagado", "Pendiente Pago" }, "Numero", true },
        { 8606, "Facturas Recibidas con desglose de IVA y RE", { "Numero", "Fecha", "Proveedor", "Total" }, "Numero",
            true },
        { 8701, "Situación de Cajas", { "Codigo", "Nombre", "Saldo Actual" }, "Codigo", true },
        { 8702, "Recibos de Clientes Mensual",
            { "Numero Recibo", "Importe", "Cliente", "Factura", "Vencimiento", "Estado" }, "Vencimiento", true },
        { 8703, "Recibos de Clientes Pendientes",
            { "Numero Recibo", "Importe", "Cliente", "Factura", "Vencimiento", "Estado" }, "Vencimiento", true },
        { 8704, "Pagos a Proveedores Mensual",
            { "Numero Pago", "Importe", "Proveedor", "Factura", "Vencimiento", "Estado" }, "Vencimiento", true },
        { 8705, "Pagos a Proveedores Pendientes",
            { "Numero Pago", "Importe", "Proveedor", "Factura", "Vencimiento", "Estado" }, "Vencimiento", true },
        { 8801, "Tickets en Efectivo",
            { "Numero", "Fecha", "Hora", "Cliente", "Forma de Pago", "Total", "Pendiente Cobro" }, "Numero", true },
        { 8802, "Tickets por Camarero", { "Numero", "Fecha", "Hora", "Cliente", "Camarero", "Total" }, "Numero",
            true },
        { 8803, "Tickets por Caja", { "Numero", "Fecha", "Hora", "Cliente", "Caja", "Total" }, "Numero", true },
        { 8804, "Tickets de Tarjeta",
            { "Numero", "Fecha", "Hora", "Cliente", "Forma de Pago", "Total", "Pendiente Cobro" }, "Numero", true },
        { 8805, "Histórico de Cierres de Caja", { "Numero", "Fecha", "Cliente", "Total", "Tickets Incluidos" },
            "Numero", true },
        { 8806, "Tickets por Mesa", { "Numero", "Fecha", "Hora", "Mesa", "Camarero", "Total" }, "Numero", true },
        { 8901, "Artículos más Vendidos",
            { "Referencia", "Descripcion", "Stock", "Stock Vendido", "Importe Total Ventas" }, "", true },
        { 8902, "Clientes que más compran",
            { "Codigo", "Razon Social", "Nº Total Facturas", "Importe Total Facturas" }, "", true },
        { 8903, "Proveedores a los que más se compra",
            { "Codigo", "Razon Social", "Nº Total Facturas", "Importe Total Facturas" }, "", true },
        { 8904, "Artículos más Comprados",
            { "Referencia", "Descripcion", "Stock", "Stock Comprado", "Importe Total Compras" }, "", true },
    };
    const FilaPreset* f = nullptr;
    // The loop has no early exit, so the last match stays in f. Model numbers are unique in the
    // table; with a duplicate, the later row would win.
    for (const FilaPreset& x : filas)
        if (x.modelo == modelo)
            f = &x;
    if (!f)
        return std::nullopt;

    PresetListado p;
    // With tabla2 "Notas de Venta", 8507 gives "Beneficio obtenido en Notas" and 8502 gives "Notas
    // de Venta Pendientes".
    if (f->titulo)
        p.titulo = QString::fromUtf8(f->titulo);
    else if (modelo == 8507 || modelo == 8508)
        // The kind's first word; a kind without a blank is no kind of these menus.
        p.titulo = QStringLiteral("Beneficio obtenido en ") + tabla2.section(u' ', 0, 0);
    else
        p.titulo = tabla2 + QStringLiteral(" Pendientes");
    p.campos = nombres(f->campos);
    // Fifteen names in groups of five: bases, IVA, then RE. Their text carries the rate, so they
    // are asked for on each call and appended to the fixed fields.
    const QStringList tasas = nombres_tasas();
    // The first ten names are the bases and the IVA amounts, which leaves the five RE columns out
    // of the ticket listing.
    if (modelo == 8210)
        p.campos << tasas.mid(0, 10);
    if (modelo == 8510 || modelo == 8606)
        p.campos << tasas;
    // The pointer is tested before the character, as 8209 has no text to look at. Both 8209 and
    // the locked rankings leave p.orden empty, so only orden_bloqueado tells them apart.
    if (f->orden && !*f->orden)
        p.orden_bloqueado = true;
    else if (f->orden)
        p.orden = QString::fromUtf8(f->orden);
    p.sumas = f->sumas;

    const QString txt_hoy = formatea_valor(hoy);
    // n must suit the field: a computed name such as Saldo Actual goes in row 3, since the other
    // rows are read against the table definition. A row that gets no call is absent from
    // p.criterios, not present as inactive. longitud is not checked here, so it must leave room
    // for the longer bound.
    auto fila = [&](int n, S campo, const QString& desde, const QString& hasta, int longitud) {
        p.criterios << std::make_pair(n, criterio(QString::fromUtf8(campo), desde, hasta, longitud));
    };
    auto L = [](S s) { return QString::fromUtf8(s); };
    switch (modelo) {
    case 8105:
    case 8107:
    case 8108:
        // A criterion sets one field against two fixed texts, so it cannot compare Stock with
        // Stock Minimo or Stock Maximo. For 8105 and 8107 this row only narrows the family, from 0
        // to 99.
        fila(0, "Familia", L("0"), L("99"), 2);
        break;
    case 8106:
        fila(0, "Proveedor 1", L("0"), L("999999"), 6);
        break;
    case 8110:
        // The upper bound is yesterday, so an article that expires today is not in the range yet:
        // on 1 March 2026 it ends at 28 February. Fecha Caducidad is not among the listed campos;
        // a criterion may use a field the listing does not show.
        fila(0, "Fecha Caducidad", L("01-01-1990"), formatea_valor(hoy.addDays(-1)), 10);
        break;
    case 8113:
        fila(0, "Stock", L("0.1"), L("999999999999"), 14);
        break;
    case 8201:
    case 8301:
        // From 1 up, so zero, negative balances and anything under one unit, such as 0,50, lie
        // outside the range. The upper bound is the largest number that nine digits can write, in
        // step with the length of 9.
        fila(3, "Saldo Actual", L("1"), L("999999999"), 9);
        break;
    case 8204:
        fila(0, "Tarifa", L("1"), L("9"), 1);
        break;
    case 8205:
    case 8304:
        fila(0, "Forma de Pago", L("0"), L("99"), 2);
        break;
    case 8206:
        fila(0, "Zona", L("0"), L("99"), 2);
        break;
    case 8207:
        // Starts just above the card customer, which leaves out that number and the lower ones:
        // with ClienteTarjeta 5 the range begins at 6. The value is widened before one is added,
        // so a 32-bit value at its limit cannot overflow.
        fila(0, "Cliente", formatea_valor(qlonglong(estado().ClienteTarjeta) + 1), L("999999"), 6);
        break;
    case 8208:
    case 8209:
        fila(0, "Fecha", txt_hoy, txt_hoy, 10);
        break;
    case 8502:
    case 8503:
    case 8504:
    case 8505:
    case 8602:
    case 8603:
        // Equal bounds turn the range into a match on a single value.
        fila(0, "Facturado", L("No"), L("No"), 2);
        break;
    case 8506:
    case 8509:
        fila(3, "Pendiente Cobro", L("1"), L("999999999"), 9);
        break;
    case 8604:
    case 8605:
        fila(3, "Pendiente Pago", L("1"), L("999999999"), 9);
        break;
    case 8702:
    case 8704: {
        // The month has no leading zero. For a day in February 2026 the range runs from
        // "01-2-2026" to "28-2-2026"; in December the text reaches ten characters, just the length
        // allowed. Asking dias_del_mes for the last day keeps an impossible date such as 31-2 out
        // of the box.
        const QString mes = QString::number(hoy.month()) + u'-' + QString::number(hoy.year());
        fila(0, "Vencimiento", QStringLiteral("01-") + mes,
            QString::number(dias_del_mes(hoy.month(), hoy.year())) + u'-' + mes, 10);
        break;
    }
    case 8703:
    case 8705:
        fila(0, "Estado", L("Pendiente"), L("Pendiente"), 15);
        break;
    case 8801:
        fila(0, "Fecha", txt_hoy, txt_hoy, 10);
        // Row 0 already holds the date, so the form of payment takes row 1. Presets 8801 and 8804
        // list the same fields and differ only in this text and in the title.
        fila(1, "Forma de Pago", L("Efectivo"), L("Efectivo"), 10);
        break;
    case 8802:
        fila(0, "Fecha", txt_hoy, txt_hoy, 10);
        fila(1, "Camarero", L("0"), L("999999"), 6);
        break;
    case 8803:
        fila(0, "Fecha", txt_hoy, txt_hoy, 10);
        fila(1, "Caja", L("0"), L("99"), 2);
        break;
    case 8804:
        fila(0, "Fecha", txt_hoy, txt_hoy, 10);
        fila(1, "Forma de Pago", L("Tarjeta"), L("Tarjeta"), 10);
        break;
    case 8805:
        // The length of 2 counts the minus sign; with 1 the preset's own bound would not fit the
        // box.
        fila(0, "Cierre Caja", L("-1"), L("-1"), 2);
        break;
    case 8806:
        fila(0, "Fecha", txt_hoy, txt_hoy, 10);
        fila(1, "Mesa", L("0"), L("999999"), 6);
        break;
    case 8901:
        // A lower bound of 1 keeps articles with nothing sold out of the ranking, which would
        // otherwise end in rows of zeros.
        fila(3, "Stock Vendido", L("1"), L("999999999"), 9);
        break;
    case 8902:
    case 8903:
        fila(3, "Importe Total Facturas", L("1"), L("999999999"), 9);
        break;
    case 8904:
        fila(3, "Stock Comprado", L("1"), L("999999999"), 9);
        break;
    default:
        break;
    }
    return p;
}

} // namespace vq::informes
