// The example company of a first start: enough to ring up, park on a table,
// charge and print at once.
#include "schema/empresaejemplo.h"

#include "platform/db/cursor.h"
#include "platform/db/database.h"

#include <cmath>

#include <QStringList>
#include <QVariantMap>

namespace vq::schema {

namespace {
    // A colour as the company file keeps it: red in the lowest byte.
    constexpr qint64 rgb(int r, int g, int b) { return r + g * 256 + b * 65536; }

    // The tax type of the example articles: the reduced rate of the
    // hospitality trade, as the first start seeds it.
    constexpr int kIvaHosteleria = 2;

    // A row with the columns the file has: a file made with only some of
    // the upgrade steps gets what fits its layout.
    void inserta(db::Database& base, const QString& tabla, const QVariantMap& fila)
    {
        if (!base.tableExists(tabla))
            return;
        QStringList campos, marcas;
        QVariantList valores;
        for (auto it = fila.begin(); it != fila.end(); ++it) {
            if (!base.fieldExists(tabla, it.key()))
                continue;
            campos << QLatin1Char('[') + it.key() + QLatin1Char(']');
            marcas << QStringLiteral("?");
            valores << it.value();
        }
        base.execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                         .arg(tabla, campos.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))),
            db::Params(valores));
    }

    void cajas_y_camareros(db::Database& base)
    {
        // The seeded first shift names the till "1 - Caja Principal".
        inserta(base, QStringLiteral("Cajas"),
            { { QStringLiteral("Codigo"), 1 }, { QStringLiteral("Nombre"), QStringLiteral("Caja Principal") },
                { QStringLiteral("Saldo Inicial"), 0 } });
        // Waiters with the usual permissions of a waiter at the till; the
        // PIN is the column's default, the one the waiters' upgrade gives.
        const struct {
            int codigo;
            const char* nombre;
        } camareros[] = { { 1, "Ana" }, { 2, "Luis" } };
        for (const auto& c : camareros) {
            QVariantMap fila { { QStringLiteral("Codigo"), c.codigo },
                { QStringLiteral("Nombre"), QString::fromUtf8(c.nombre) } };
            for (const char* permiso : { "EliminarLinea", "CambiarDescripcion", "CambiarCantidad", "CambiarPrecio",
                     "EliminarTicket", "UsarNavegacion", "BlocTarifa" })
                fila.insert(QString::fromLatin1(permiso), true);
            inserta(base, QStringLiteral("Camareros"), fila);
            inserta(base, QStringLiteral("Camareros a Turnos"),
                { { QStringLiteral("Camarero"), c.codigo }, { QStringLiteral("Turno"), 1 } });
        }
    }

    void salones_y_mesas(db::Database& base)
    {
        // Room 0 is the one the schema always keeps; it becomes the dining
        // room, which the map shows first.
        if (base.tableExists(QStringLiteral("Salones"))
            && base.fieldExists(QStringLiteral("Salones"), QStringLiteral("Color Texto")))
            base.execute(QStringLiteral("UPDATE [Salones] SET [Nombre] = ?, [Color Fondo] = ?, [Color Texto] = ? "
                                        "WHERE [Codigo] = 0"),
                { QStringLiteral("Comedor"), rgb(255, 236, 179), rgb(0, 0, 0) });
        inserta(base, QStringLiteral("Salones"),
            { { QStringLiteral("Codigo"), 1 }, { QStringLiteral("Nombre"), QStringLiteral("Terraza") },
                { QStringLiteral("Color Fondo"), rgb(200, 230, 201) },
                { QStringLiteral("Color Texto"), rgb(0, 0, 0) } });
        // Dining-room tables at the table price, terrace tables at the
        // terrace price, every other cell of the map's grid.
        for (int i = 0; i < 6; ++i)
            inserta(base, QStringLiteral("Mesas"),
                { { QStringLiteral("Codigo"), i + 1 },
                    { QStringLiteral("Nombre"), QStringLiteral("Mesa %1").arg(i + 1) }, { QStringLiteral("Salon"), 0 },
                    { QStringLiteral("Horizontal"), 1 + 2 * (i % 3) }, { QStringLiteral("Vertical"), 1 + 2 * (i / 3) },
                    { QStringLiteral("Personas"), 4 }, { QStringLiteral("Precios"), QStringLiteral("Precios Mesa") } });
        for (int i = 0; i < 4; ++i)
            inserta(base, QStringLiteral("Mesas"),
                { { QStringLiteral("Codigo"), 11 + i },
                    { QStringLiteral("Nombre"), QStringLiteral("Terraza %1").arg(i + 1) },
                    { QStringLiteral("Salon"), 1 }, { QStringLiteral("Horizontal"), 1 + 2 * i },
                    { QStringLiteral("Vertical"), 1 }, { QStringLiteral("Personas"), 2 },
                    { QStringLiteral("Precios"), QStringLiteral("Precios Terraza") } });
    }

    void familias_y_articulos(db::Database& base)
    {
        struct Familia {
            int codigo;
            const char* nombre;
            qint64 fondo;
            qint64 texto;
            qint64 fondo_articulos;
        };
        const Familia familias[] = {
            { 1, "Bebidas", rgb(66, 133, 244), rgb(255, 255, 255), rgb(187, 222, 251) },
            { 2, "Cafés", rgb(121, 85, 72), rgb(255, 255, 255), rgb(215, 204, 200) },
            { 3, "Comidas", rgb(251, 140, 0), rgb(0, 0, 0), rgb(255, 224, 178) },
            { 4, "Postres", rgb(216, 27, 96), rgb(255, 255, 255), rgb(248, 187, 208) },
        };
        for (const Familia& f : familias)
            inserta(base, QStringLiteral("Familias"),
                { { QStringLiteral("Codigo"), f.codigo }, { QStringLiteral("Nombre"), QString::fromUtf8(f.nombre) },
                    { QStringLiteral("Orden"), f.codigo }, { QStringLiteral("Color Fondo"), f.fondo },
                    { QStringLiteral("Color Texto"), f.texto }, { QStringLiteral("Fuente"), QStringLiteral("Arial") },
                    { QStringLiteral("Tamaño"), 10 }, { QStringLiteral("Negrita"), true } });

        // Prices without tax at the bar, table and terrace levels; with the
        // 10 % tax they come to round amounts. Food goes to the kitchen
        // printer (code 1), the rest needs no order.
        struct Articulo {
            const char* referencia;
            const char* descripcion;
            int familia;
            double barra;
            double mesa;
            double terraza;
            int impresora;
        };
        const Articulo articulos[] = {
            { "1", "Agua mineral", 1, 1.50, 2.00, 2.50, 0 },
            { "2", "Refresco", 1, 2.00, 2.50, 3.00, 0 },
            { "3", "Caña de cerveza", 1, 1.50, 2.00, 2.50, 0 },
            { "4", "Copa de vino", 1, 2.00, 2.50, 3.00, 0 },
            { "5", "Café solo", 2, 1.00, 1.20, 1.50, 0 },
            { "6", "Café con leche", 2, 1.20, 1.50, 1.80, 0 },
            { "7", "Infusión", 2, 1.20, 1.50, 1.80, 0 },
            { "8", "Bocadillo mixto", 3, 4.00, 4.50, 5.00, 1 },
            { "9", "Ración de patatas", 3, 4.50, 5.00, 5.50, 1 },
            { "10", "Ensalada mixta", 3, 6.00, 7.00, 8.00, 1 },
            { "11", "Hamburguesa", 3, 8.00, 9.00, 10.00, 1 },
            { "12", "Flan casero", 4, 3.00, 3.50, 4.00, 1 },
            { "13", "Tarta de queso", 4, 4.00, 4.50, 5.00, 1 },
        };
        int orden = 0;
        for (const Articulo& a : articulos) {
            const Familia& f = familias[a.familia - 1];
            const QString descripcion = QString::fromUtf8(a.descripcion);
            inserta(base, QStringLiteral("Articulos"),
                { { QStringLiteral("Referencia"), QString::fromLatin1(a.referencia) },
                    { QStringLiteral("Descripcion"), descripcion },
                    { QStringLiteral("Descripcion Corta"), descripcion }, { QStringLiteral("orden"), ++orden },
                    { QStringLiteral("Familia"), a.familia }, { QStringLiteral("Tipo Impuesto"), kIvaHosteleria },
                    { QStringLiteral("PVP 1"), a.barra }, { QStringLiteral("PVP 2"), a.mesa },
                    { QStringLiteral("PVP 3"), a.terraza }, { QStringLiteral("impresora"), a.impresora },
                    { QStringLiteral("Stock"), 0 }, { QStringLiteral("No Actualizar Stock"), true },
                    { QStringLiteral("No Avisar Stock"), true }, { QStringLiteral("Color Fondo"), f.fondo_articulos },
                    { QStringLiteral("Color Texto"), rgb(0, 0, 0) },
                    { QStringLiteral("Fuente"), QStringLiteral("Arial") }, { QStringLiteral("Tamaño"), 9 } });
        }
    }

    // One item of a format: on a receipt format its line and column (a
    // right-aligned item ends on its column), on a page format its place in
    // cm from the page's top left corner (a right-aligned item ends there),
    // and for a rule its other end.
    struct Elemento {
        const char* campo;
        const char* texto;
        double columna;
        double linea;
        bool derecha = false;
        int tamaño = 8;
        bool negrita = false;
        double fin_columna = 0;
        double fin_linea = 0;
    };

    // The page of a format: a receipt format's strip, or an A4 sheet with
    // its header and foot bands (cm).
    struct Hoja {
        bool ticket = true;
        double ancho = 8, alto = 0, alto_cabecera = 0, alto_pie = 0;
        const char* fuente = "Courier New";
    };

    const char* const kRaya = "----------------------------------------";

    const QString kFicheroTickets = QStringLiteral("Tickets de Venta");

    // The items of one section of a format, numbered in their order.
    void inserta_elementos(db::Database& base, int codigo, const QString& seccion, const QList<Elemento>& elementos,
        const char* fuente)
    {
        int linea = 0;
        for (const Elemento& e : elementos)
            inserta(base, QStringLiteral("Campos Impresion Documentos"),
                { { QStringLiteral("Codigo"), codigo }, { QStringLiteral("Ubicacion"), seccion },
                    { QStringLiteral("Linea"), ++linea }, { QStringLiteral("Campo"), QString::fromUtf8(e.campo) },
                    { QStringLiteral("Texto"), QString::fromUtf8(e.texto) },
                    { QStringLiteral("Horizontal"), e.columna }, { QStringLiteral("Vertical"), e.linea },
                    { QStringLiteral("Alineacion"),
                        e.derecha ? QStringLiteral("Derecha") : QStringLiteral("Izquierda") },
                    { QStringLiteral("Fuente"), QString::fromLatin1(fuente) }, { QStringLiteral("Tamaño"), e.tamaño },
                    { QStringLiteral("Negrita"), e.negrita }, { QStringLiteral("Cursiva"), false },
                    { QStringLiteral("Subrayado"), false }, { QStringLiteral("FinHorizontal"), e.fin_columna },
                    { QStringLiteral("FinVertical"), e.fin_linea }, { QStringLiteral("Color"), QStringLiteral("Negro") } });
    }

    // A format of one document kind (its Fichero) with its sections, on its
    // sheet.
    void formato(db::Database& base, int codigo, const QString& descripcion, const QString& fichero, int longitud,
        const QList<std::pair<const char*, QList<Elemento>>>& secciones, const Hoja& hoja = {})
    {
        inserta(base, QStringLiteral("Formatos Impresion Documentos"),
            { { QStringLiteral("Codigo"), codigo }, { QStringLiteral("Descripcion"), descripcion },
                { QStringLiteral("Fichero"), fichero }, { QStringLiteral("Ticket"), hoja.ticket },
                { QStringLiteral("Ancho"), hoja.ancho }, { QStringLiteral("Alto"), hoja.alto },
                { QStringLiteral("Alto Cabecera"), hoja.alto_cabecera }, { QStringLiteral("Alto Pie"), hoja.alto_pie },
                { QStringLiteral("Pagina Predeterminada"), false }, { QStringLiteral("Detalle"), false },
                { QStringLiteral("Archivo Imagen"), QString() }, { QStringLiteral("Horizontal Imagen"), 0 },
                { QStringLiteral("Vertical Imagen"), 0 }, { QStringLiteral("Longitud Descripcion"), longitud } });
        for (const auto& [seccion, elementos] : secciones)
            inserta_elementos(base, codigo, QString::fromLatin1(seccion), elementos, hoja.fuente);
    }

    // The heading of the customer's receipts: the company, the ticket, its
    // table and waiter, and the column titles of the lines below.
    QList<Elemento> cabecera_cliente(const char* titulo)
    {
        QList<Elemento> r {
            { "Nombre Empresa", "", 1, 1, false, 8, true },
            { "Domicilio Empresa", "", 1, 2 },
            { "Poblacion Empresa", "", 1, 3 },
            { "Texto Fijo", "NIF:", 1, 4 },
            { "NIF Empresa", "", 6, 4 },
        };
        if (titulo)
            r << Elemento { "Texto Fijo", titulo, 1, 5, false, 8, true };
        r << QList<Elemento> {
            { "Texto Fijo", "Ticket:", 1, 6 },
            { "Numero", "", 11, 6 },
            { "Fecha", "", 40, 6, true },
            { "Texto Fijo", "Mesa:", 1, 7 },
            { "Nombre Mesa", "", 11, 7 },
            { "Hora", "", 40, 7, true },
            { "Texto Fijo", "Camarero:", 1, 8 },
            { "Nombre Camarero", "", 11, 8 },
            { "Texto Fijo", kRaya, 1, 9 },
            { "Texto Fijo", "Uds", 4, 10, true },
            { "Texto Fijo", "Descripción", 7, 10 },
            { "Texto Fijo", "Precio", 32, 10, true },
            { "Texto Fijo", "Importe", 40, 10, true },
            { "Texto Fijo", kRaya, 1, 11 },
        };
        return r;
    }

    // A line of a receipt: units, description, unit price and amount, in
    // the columns of the heading's titles. The receipt printer prints each
    // line as one printed line whatever its items' line; the PDF and the
    // HTML go down by the items' deepest line, so line 0 keeps the lines one
    // under another there too.
    const QList<Elemento> kDetalleCliente {
        { "Cantidad", "", 4, 0, true },
        { "Descripcion", "", 5, 0 },
        { "Precio", "", 32, 0, true },
        { "Importe", "", 40, 0, true },
    };
    // The columns of invoices and notes, printed by the document engine,
    // where a later left text starts on its own column: six for the units
    // (a quantity of 10 and more with its decimals, as the PDF prints it),
    // the description under its heading. On the receipt printer each line
    // is one printed line whatever its items' line; in the PDF and the HTML
    // the items' line 0 keeps the lines one under another.
    const QList<Elemento> kDetalleDocumento {
        { "Cantidad", "", 6, 0, true },
        { "Descripcion", "", 8, 0 },
        { "Precio", "", 32, 0, true },
        { "Importe", "", 40, 0, true },
    };

    // The feet of the receipt and the bill: the ticket discount, the tip,
    // the total charged, and the taxes the sale includes, so that the lines
    // less the discount and with the tip make the total.
    const QList<Elemento> kPieTicket {
        { "Texto Fijo", kRaya, 1, 1 },
        { "Texto Fijo", "Descuento", 1, 2 },
        { "% Dto. PP.", "", 20, 2, true },
        { "Texto Fijo", "%", 21, 2 },
        { "Importe Dto. PP.", "", 40, 2, true },
        { "Texto Fijo", "Propina", 1, 3 },
        { "Propina", "", 40, 3, true },
        { "Texto Fijo", "TOTAL", 1, 4, false, 8, true },
        { "Total con Propina", "", 40, 4, true, 8, true },
        { "Texto Fijo", "Entregado", 1, 5 },
        { "Entrega", "", 40, 5, true },
        { "Texto Fijo", "Cambio", 1, 6 },
        { "Cambio", "", 40, 6, true },
        { "Texto Fijo", "Base imponible", 1, 8 },
        { "Total Base Imponible", "", 40, 8, true },
        { "Texto Fijo", "IVA incluido", 1, 9 },
        { "Total IVA", "", 40, 9, true },
        { "Texto Fijo", "Gracias por su visita", 10, 11 },
    };
    const QList<Elemento> kPieComprobante {
        { "Texto Fijo", kRaya, 1, 1 },
        { "Texto Fijo", "Descuento", 1, 2 },
        { "% Dto. PP.", "", 20, 2, true },
        { "Texto Fijo", "%", 21, 2 },
        { "Importe Dto. PP.", "", 40, 2, true },
        { "Texto Fijo", "Propina", 1, 3 },
        { "Propina", "", 40, 3, true },
        { "Texto Fijo", "TOTAL", 1, 4, false, 8, true },
        { "Total con Propina", "", 40, 4, true, 8, true },
        { "Texto Fijo", "Base imponible", 1, 6 },
        { "Total Base Imponible", "", 40, 6, true },
        { "Texto Fijo", "IVA incluido", 1, 7 },
        { "Total IVA", "", 40, 7, true },
        { "Estado Cobro", "", 12, 9 },
    };

    // The receipts, and the kitchen's order.
    void formatos_ticket(db::Database& base)
    {
        formato(base, kFormatoTicketEjemplo, QStringLiteral("Ticket"), kFicheroTickets, 20,
            { { "Cabecera", cabecera_cliente(nullptr) }, { "Detalle", kDetalleCliente }, { "Pie", kPieTicket } });

        formato(base, kFormatoComprobanteEjemplo, QStringLiteral("Comprobante"), kFicheroTickets, 20,
            { { "Cabecera", cabecera_cliente("*** COMPROBANTE ***") }, { "Detalle", kDetalleCliente },
                { "Pie", kPieComprobante } });

        // The kitchen's copy: the table, the waiter and what to cook; the
        // foot ends the order, so the paper is cut after it.
        formato(base, kFormatoComandaEjemplo, QStringLiteral("Comanda Cocina"), kFicheroTickets, 40,
            { { "Cabecera",
                  {
                      { "Texto Fijo", "COMANDA", 1, 1, false, 12, true },
                      { "Texto Fijo", "Mesa:", 1, 2 },
                      { "Nombre Mesa", "", 11, 2 },
                      { "Texto Fijo", "Camarero:", 1, 3 },
                      { "Nombre Camarero", "", 11, 3 },
                      { "Texto Fijo", "Ticket:", 1, 4 },
                      { "Numero", "", 11, 4 },
                      { "Hora Impresion", "", 40, 4, true },
                      { "Texto Fijo", kRaya, 1, 5 },
                  } },
                { "Detalle",
                    {
                        { "Cantidad", "", 4, 0, true },
                        { "Descripcion", "", 5, 0 },
                    } },
                { "Pie", { { "Texto Fijo", kRaya, 1, 1 } } } });
    }

    // The foot of the receipt invoice and note: the discount the document
    // takes off its lines (its prompt-payment discount, or on an invoice of
    // a ticket what the ticket took off), the taxable base, the tax, the
    // equivalence surcharge of a customer who pays it, the document's
    // expenses and carriage, which the total adds after the taxes, and the
    // total; so that the lines less the discount make the base, and the
    // rows under it the total.
    const QList<Elemento> kPieDocumentoVenta {
        { "Texto Fijo", kRaya, 1, 1 },
        { "Texto Fijo", "Descuento", 1, 2 },
        { "% Dto. PP.", "", 20, 2, true },
        { "Texto Fijo", "%", 21, 2 },
        { "Importe Dto. PP.", "", 40, 2, true },
        { "Texto Fijo", "Base imponible", 1, 3 },
        { "Total Base Imponible", "", 40, 3, true },
        { "Texto Fijo", "IVA", 1, 4 },
        { "Total IVA", "", 40, 4, true },
        { "Texto Fijo", "R.E.", 1, 5 },
        { "Total RE", "", 40, 5, true },
        { "Texto Fijo", "Gastos", 1, 6 },
        { "Gastos", "", 40, 6, true },
        { "Texto Fijo", "Portes", 1, 7 },
        { "Portes", "", 40, 7, true },
        { "Texto Fijo", "TOTAL", 1, 8, false, 8, true },
        { "Total", "", 40, 8, true, 8, true },
    };

    // An invoice or a sales note on the receipt printer: the company, the
    // document with the customer's name and address as the document keeps
    // them and the customer's tax number, the lines at their prices without
    // tax, and the taxable base, the tax, the surcharge and the total at the
    // foot.
    void formato_documento_venta(
        db::Database& base, int codigo, const QString& descripcion, const QString& fichero, const char* titulo)
    {
        QList<Elemento> cabecera = cabecera_cliente(nullptr).mid(0, 5);
        cabecera << QList<Elemento> {
            { "Texto Fijo", titulo, 1, 6, false, 8, true },
            { "Texto Fijo", "Número:", 1, 7 },
            { "Numero", "", 11, 7 },
            { "Fecha", "", 40, 7, true },
            { "Texto Fijo", "Cliente:", 1, 8 },
            { "Razon Social", "", 1, 9 },
            { "Texto Fijo", "NIF:", 1, 10 },
            { "NIF Cliente", "", 6, 10 },
            { "Domicilio", "", 1, 11 },
            { "Codigo Postal", "", 1, 12 },
            { "Poblacion", "", 7, 12 },
            { "Texto Fijo", kRaya, 1, 13 },
            { "Texto Fijo", "Uds", 6, 14, true },
            { "Texto Fijo", "Descripción", 8, 14 },
            { "Texto Fijo", "Precio", 32, 14, true },
            { "Texto Fijo", "Importe", 40, 14, true },
            { "Texto Fijo", kRaya, 1, 15 },
        };
        formato(base, codigo, descripcion, fichero, 20,
            { { "Cabecera", cabecera }, { "Detalle", kDetalleDocumento }, { "Pie", kPieDocumentoVenta } });
    }

    // The foot of the A4 invoice and note: the breakdown's titles, a row for
    // each of the five tax slots a document can hold with its tax and its
    // equivalence surcharge (a free slot, and a slot without surcharge,
    // print nothing there on a page) and the payment method under the
    // breakdown. On the right, one under another: the discount the document
    // takes off its lines (see kPieDocumentoVenta) beside the titles, so
    // that the lines less it make the bases; its expenses and its carriage,
    // which the total adds to the bases and taxes (a zero prints nothing on
    // a page); and the total. Earlier first starts wrote it without the
    // surcharge's columns, then without the discount, and neither with the
    // expenses and carriage: the total stood beside the first row.
    QList<Elemento> pie_pagina_venta(bool recargo = true, bool descuento = true, bool cargos = true)
    {
        QList<Elemento> pie {
            { "Línea", "", 1.5, 0.3, false, 10, false, 19.5, 0.3 },
            { "Texto Fijo", "Base imponible", 1.5, 0.7, false, 10, true },
            { "Texto Fijo", "% IVA", 6, 0.7, false, 10, true },
            { "Texto Fijo", "Cuota IVA", 8, 0.7, false, 10, true },
        };
        if (recargo)
            pie << Elemento { "Texto Fijo", "% R.E.", 10.5, 0.7, false, 10, true }
                << Elemento { "Texto Fijo", "Cuota R.E.", 12.3, 0.7, false, 10, true };
        if (descuento)
            pie << Elemento { "Texto Fijo", "Descuento", 14.6, 0.7, false, 10 }
                << Elemento { "% Dto. PP.", "", 17.6, 0.7, true, 10 }
                << Elemento { "Texto Fijo", "%", 17.65, 0.7, false, 10 }
                << Elemento { "Importe Dto. PP.", "", 19.5, 0.7, true, 10 };
        static const char* const huecos[][5] = {
            { "Base Imponible 1", "IVA 1", "Importe IVA 1", "RE 1", "Importe RE 1" },
            { "Base Imponible 2", "IVA 2", "Importe IVA 2", "RE 2", "Importe RE 2" },
            { "Base Imponible 3", "IVA 3", "Importe IVA 3", "RE 3", "Importe RE 3" },
            { "Base Imponible 4", "IVA 4", "Importe IVA 4", "RE 4", "Importe RE 4" },
            { "Base Imponible 5", "IVA 5", "Importe IVA 5", "RE 5", "Importe RE 5" },
        };
        double fila = 1.3;
        for (const auto& h : huecos) {
            pie << Elemento { h[0], "", 4.5, fila, true, 10 } << Elemento { h[1], "", 7, fila, true, 10 }
                << Elemento { h[2], "", 10, fila, true, 10 };
            if (recargo)
                pie << Elemento { h[3], "", 11.7, fila, true, 10 } << Elemento { h[4], "", 14.2, fila, true, 10 };
            fila += 0.6;
        }
        if (cargos)
            pie << Elemento { "Texto Fijo", "Gastos", 14.6, 1.3, false, 10 }
                << Elemento { "Gastos", "", 19.5, 1.3, true, 10 }
                << Elemento { "Texto Fijo", "Portes", 14.6, 1.9, false, 10 }
                << Elemento { "Portes", "", 19.5, 1.9, true, 10 };
        const double total = cargos ? 2.5 : 1.3;
        pie << QList<Elemento> {
            { "Texto Fijo", "TOTAL", cargos ? 14.6 : recargo ? 15.0 : 13.0, total, false, 12, true },
            { "Total", "", 19.5, total, true, 12, true },
            { "Texto Fijo", "Forma de pago:", 1.5, 4.6, false, 10 },
            { "Nombre Forma de Pago", "", 4.5, 4.6, false, 10 },
        };
        return pie;
    }

    // An invoice or a sales note on an A4 sheet, alike on a page printer,
    // in the PDF and in HTML: the company with its address at the top left,
    // the title, number and date at the top right, the customer as the
    // document keeps it in a box, the lines in four columns (units and
    // amounts right-aligned, room for four-digit quantities), and at the
    // foot the tax breakdown, the total and the payment method.
    // Everything stands 1.5 cm or more from the left edge.
    void formato_pagina_venta(
        db::Database& base, int codigo, const QString& descripcion, const QString& fichero, const char* titulo)
    {
        const QList<Elemento> cabecera {
            { "Razon Social Empresa", "", 1.5, 1, false, 14, true },
            { "Texto Fijo", "NIF:", 1.5, 1.8, false, 10 },
            { "NIF Empresa", "", 2.6, 1.8, false, 10 },
            { "Domicilio Empresa", "", 1.5, 2.4, false, 10 },
            { "Codigo Postal Empresa", "", 1.5, 3, false, 10 },
            { "Poblacion Empresa", "", 2.9, 3, false, 10 },
            { "Provincia Empresa", "", 1.5, 3.6, false, 10 },
            { "Texto Fijo", titulo, 13, 1, false, 16, true },
            { "Texto Fijo", "Número:", 13, 2, false, 10 },
            { "Numero", "", 15.5, 2, false, 10 },
            { "Texto Fijo", "Fecha:", 13, 2.6, false, 10 },
            { "Fecha", "", 15.5, 2.6, false, 10 },
            { "Cuadro", "", 10.5, 4.2, false, 10, false, 19.5, 8.1 },
            { "Texto Fijo", "Cliente", 11, 4.4, false, 10, true },
            { "Razon Social", "", 11, 5, false, 10 },
            { "Texto Fijo", "NIF:", 11, 5.6, false, 10 },
            { "NIF Cliente", "", 12.1, 5.6, false, 10 },
            { "Domicilio", "", 11, 6.2, false, 10 },
            { "Codigo Postal", "", 11, 6.8, false, 10 },
            { "Poblacion", "", 12.4, 6.8, false, 10 },
            { "Provincia", "", 11, 7.4, false, 10 },
            { "Texto Fijo", "Cantidad", 3.5, 8.7, true, 10, true },
            { "Texto Fijo", "Descripción", 4, 8.7, false, 10, true },
            { "Texto Fijo", "Precio", 15.5, 8.7, true, 10, true },
            { "Texto Fijo", "Importe", 19.5, 8.7, true, 10, true },
            { "Línea", "", 1.5, 9.3, false, 10, false, 19.5, 9.3 },
        };
        const QList<Elemento> detalle {
            { "Cantidad", "", 3.5, 0, true, 10 },
            { "Descripcion", "", 4, 0, false, 10 },
            { "Precio", "", 15.5, 0, true, 10 },
            { "Importe", "", 19.5, 0, true, 10 },
        };
        formato(base, codigo, descripcion, fichero, 0,
            { { "Cabecera", cabecera }, { "Detalle", detalle }, { "Pie", pie_pagina_venta() } },
            Hoja { false, 21, 29.7, 9.5, 6, "Arial" });
    }

    void formatos_documentos_venta(db::Database& base)
    {
        formato_documento_venta(
            base, kFormatoFacturaEjemplo, QStringLiteral("Factura"), QStringLiteral("Facturas de Venta"), "FACTURA");
        formato_documento_venta(base, kFormatoNotaVentaEjemplo, QStringLiteral("Nota de Venta"),
            QStringLiteral("Notas de Venta"), "NOTA DE VENTA");
        formato_pagina_venta(base, kFormatoFacturaA4Ejemplo, QStringLiteral("Factura A4"),
            QStringLiteral("Facturas de Venta"), "FACTURA");
        formato_pagina_venta(base, kFormatoNotaVentaA4Ejemplo, QStringLiteral("Nota de Venta A4"),
            QStringLiteral("Notas de Venta"), "NOTA DE VENTA");
    }

    // The foot the A4 invoice and note had when earlier first starts wrote
    // them: two rows of the breakdown only.
    const QList<Elemento> kPiePaginaVentaDosHuecos {
        { "Línea", "", 1.5, 0.3, false, 10, false, 19.5, 0.3 },
        { "Texto Fijo", "Base imponible", 1.5, 0.7, false, 10, true },
        { "Texto Fijo", "% IVA", 6, 0.7, false, 10, true },
        { "Texto Fijo", "Cuota IVA", 8, 0.7, false, 10, true },
        { "Base Imponible 1", "", 4.5, 1.3, true, 10 },
        { "IVA 1", "", 7, 1.3, true, 10 },
        { "Importe IVA 1", "", 10, 1.3, true, 10 },
        { "Base Imponible 2", "", 4.5, 1.9, true, 10 },
        { "IVA 2", "", 7, 1.9, true, 10 },
        { "Importe IVA 2", "", 10, 1.9, true, 10 },
        { "Texto Fijo", "TOTAL", 13, 1.3, false, 12, true },
        { "Total", "", 19.5, 1.3, true, 12, true },
        { "Texto Fijo", "Forma de pago:", 1.5, 3, false, 10 },
        { "Nombre Forma de Pago", "", 4.5, 3, false, 10 },
    };

    // Whether the stored items of a section are exactly these, in this
    // order, in that font (places as the Single columns keep them).
    bool elementos_son(db::Database& base, int codigo, const QString& seccion, const QList<Elemento>& elementos,
        const char* fuente)
    {
        auto c = base.openCursor(QStringLiteral("SELECT [Campo], [Texto], [Horizontal], [Vertical], [Alineacion], "
                                                "[Fuente], [Tamaño], [Negrita] FROM [Campos Impresion Documentos] "
                                                "WHERE [Codigo] = ? AND [Ubicacion] = ? ORDER BY [Linea]"),
            { codigo, seccion });
        qsizetype i = 0;
        for (; !c->eof(); c->moveNext(), ++i) {
            if (i >= elementos.size())
                return false;
            const Elemento& e = elementos[i];
            auto cerca = [](const QVariant& v, double x) { return std::abs(v.toDouble() - x) < 1e-4; };
            if (c->value(0).toString() != QString::fromUtf8(e.campo)
                || c->value(1).toString() != QString::fromUtf8(e.texto) || !cerca(c->value(2), e.columna)
                || !cerca(c->value(3), e.linea)
                || c->value(4).toString() != (e.derecha ? QStringLiteral("Derecha") : QStringLiteral("Izquierda"))
                || c->value(5).toString() != QString::fromLatin1(fuente) || !cerca(c->value(6), e.tamaño)
                || c->value(7).toBool() != e.negrita)
                return false;
        }
        return i == elementos.size();
    }

    // The foot of the receipt invoice and note as earlier first starts wrote
    // it: the surcharge's line without the discount's (nor the expenses' and
    // carriage's), and before that neither.
    const QList<Elemento> kPieDocumentoVentaSinDescuento {
        { "Texto Fijo", kRaya, 1, 1 },
        { "Texto Fijo", "Base imponible", 1, 2 },
        { "Total Base Imponible", "", 40, 2, true },
        { "Texto Fijo", "IVA", 1, 3 },
        { "Total IVA", "", 40, 3, true },
        { "Texto Fijo", "R.E.", 1, 4 },
        { "Total RE", "", 40, 4, true },
        { "Texto Fijo", "TOTAL", 1, 5, false, 8, true },
        { "Total", "", 40, 5, true, 8, true },
    };
    const QList<Elemento> kPieDocumentoVentaSinRecargo {
        { "Texto Fijo", kRaya, 1, 1 },
        { "Texto Fijo", "Base imponible", 1, 2 },
        { "Total Base Imponible", "", 40, 2, true },
        { "Texto Fijo", "IVA", 1, 3 },
        { "Total IVA", "", 40, 3, true },
        { "Texto Fijo", "TOTAL", 1, 4, false, 8, true },
        { "Total", "", 40, 4, true, 8, true },
    };

    // One example format's foot: the format of that code still the
    // example's (its description as a first start gave it) and its foot
    // exactly `antes`, in its font, gets `despues`; a format or a foot the
    // person changed is theirs.
    void cambia_pie_ejemplo(db::Database& base, int codigo, const char* descripcion, const QList<Elemento>& antes,
        const QList<Elemento>& despues, const char* fuente)
    {
        const QString pie = QStringLiteral("Pie");
        {
            auto f = base.openCursor(
                QStringLiteral("SELECT [Descripcion] FROM [Formatos Impresion Documentos] WHERE [Codigo] = ?"),
                { codigo });
            if (f->eof() || f->value(0).toString() != QString::fromUtf8(descripcion))
                return;
        }
        if (!elementos_son(base, codigo, pie, antes, fuente))
            return;
        base.execute(QStringLiteral("DELETE FROM [Campos Impresion Documentos] WHERE [Codigo] = ? AND [Ubicacion] = ?"),
            { codigo, pie });
        inserta_elementos(base, codigo, pie, despues, fuente);
    }

    // The receipt and the bill as earlier first starts wrote them: no line
    // for the ticket discount, or the discount and a total without the tip.
    const QList<Elemento> kPieTicketSinDescuento {
        { "Texto Fijo", kRaya, 1, 1 },
        { "Texto Fijo", "TOTAL", 1, 2, false, 8, true },
        { "Total", "", 40, 2, true, 8, true },
        { "Texto Fijo", "Entregado", 1, 3 },
        { "Entrega", "", 40, 3, true },
        { "Texto Fijo", "Cambio", 1, 4 },
        { "Cambio", "", 40, 4, true },
        { "Texto Fijo", "Base imponible", 1, 6 },
        { "Total Base Imponible", "", 40, 6, true },
        { "Texto Fijo", "IVA incluido", 1, 7 },
        { "Total IVA", "", 40, 7, true },
        { "Texto Fijo", "Gracias por su visita", 10, 9 },
    };
    const QList<Elemento> kPieTicketSinPropina {
        { "Texto Fijo", kRaya, 1, 1 },
        { "Texto Fijo", "Descuento", 1, 2 },
        { "% Dto. PP.", "", 20, 2, true },
        { "Texto Fijo", "%", 21, 2 },
        { "Importe Dto. PP.", "", 40, 2, true },
        { "Texto Fijo", "TOTAL", 1, 3, false, 8, true },
        { "Total", "", 40, 3, true, 8, true },
        { "Texto Fijo", "Entregado", 1, 4 },
        { "Entrega", "", 40, 4, true },
        { "Texto Fijo", "Cambio", 1, 5 },
        { "Cambio", "", 40, 5, true },
        { "Texto Fijo", "Base imponible", 1, 7 },
        { "Total Base Imponible", "", 40, 7, true },
        { "Texto Fijo", "IVA incluido", 1, 8 },
        { "Total IVA", "", 40, 8, true },
        { "Texto Fijo", "Gracias por su visita", 10, 10 },
    };
    const QList<Elemento> kPieComprobanteSinPropina {
        { "Texto Fijo", kRaya, 1, 1 },
        { "Texto Fijo", "Descuento", 1, 2 },
        { "% Dto. PP.", "", 20, 2, true },
        { "Texto Fijo", "%", 21, 2 },
        { "Importe Dto. PP.", "", 40, 2, true },
        { "Texto Fijo", "TOTAL", 1, 3, false, 8, true },
        { "Total", "", 40, 3, true, 8, true },
        { "Texto Fijo", "Base imponible", 1, 5 },
        { "Total Base Imponible", "", 40, 5, true },
        { "Texto Fijo", "IVA incluido", 1, 6 },
        { "Total IVA", "", 40, 6, true },
        { "Texto Fijo", "Pendiente de cobro", 12, 8 },
    };
    const QList<Elemento> kPieComprobanteSinDescuento {
        { "Texto Fijo", kRaya, 1, 1 },
        { "Texto Fijo", "TOTAL", 1, 2, false, 8, true },
        { "Total", "", 40, 2, true, 8, true },
        { "Texto Fijo", "Base imponible", 1, 4 },
        { "Total Base Imponible", "", 40, 4, true },
        { "Texto Fijo", "IVA incluido", 1, 5 },
        { "Total IVA", "", 40, 5, true },
        { "Texto Fijo", "Pendiente de cobro", 12, 7 },
    };

    // The bill's foot as first starts wrote it until it said what the
    // ticket owes: "Pendiente de cobro" on every bill, charged or not.
    QList<Elemento> pie_comprobante_pendiente_fijo()
    {
        QList<Elemento> pie = kPieComprobante;
        pie.last() = Elemento { "Texto Fijo", "Pendiente de cobro", 12, 9 };
        return pie;
    }

    bool hay_formatos(db::Database& base)
    {
        return base.tableExists(QStringLiteral("Campos Impresion Documentos"))
            && base.tableExists(QStringLiteral("Formatos Impresion Documentos"));
    }

    // Two payment methods and two customers, so that a first invoice or
    // note can be issued from the back office: a walk-in customer paying on
    // the spot and a business paying at thirty days.
    void clientes_y_formas_pago(db::Database& base)
    {
        const struct {
            int codigo;
            const char* nombre;
            int dias;
        } formas[] = { { 2, "Contado", 0 }, { 3, "30 días", 30 } };
        for (const auto& f : formas)
            inserta(base, QStringLiteral("Formas de Pago"),
                { { QStringLiteral("Codigo"), f.codigo }, { QStringLiteral("Nombre"), QString::fromUtf8(f.nombre) },
                    { QStringLiteral("Numero Pagos"), 1 }, { QStringLiteral("Dias Pago 1"), f.dias },
                    { QStringLiteral("Porcentaje Pago 1"), 100 } });
        const struct {
            int codigo;
            const char* razon;
            const char* domicilio;
            int postal;
            const char* poblacion;
            const char* provincia;
            const char* telefono;
            const char* nif;
            int forma_pago;
        } clientes[] = {
            { 1, "Clientes Varios", "", 0, "", "", "", "", 2 },
            { 2, "Restaurante El Puerto S.L.", "Calle Mayor 1", 28013, "Madrid", "Madrid", "910 000 000", "B28123453",
                3 },
        };
        for (const auto& c : clientes) {
            QVariantMap fila { { QStringLiteral("Codigo"), c.codigo },
                { QStringLiteral("Razon Social"), QString::fromUtf8(c.razon) },
                { QStringLiteral("Domicilio"), QString::fromUtf8(c.domicilio) },
                { QStringLiteral("Poblacion"), QString::fromUtf8(c.poblacion) },
                { QStringLiteral("Provincia"), QString::fromUtf8(c.provincia) },
                { QStringLiteral("Pais"), QStringLiteral("España") },
                { QStringLiteral("Telefono 1"), QString::fromUtf8(c.telefono) },
                { QStringLiteral("NIF"), QString::fromLatin1(c.nif) },
                { QStringLiteral("Impuestos"), QStringLiteral("I") }, { QStringLiteral("Tarifa"), 1 },
                { QStringLiteral("Tabla Descuento"), 0 }, { QStringLiteral("Forma de Pago"), c.forma_pago },
                { QStringLiteral("Portes"), QStringLiteral("P") } };
            if (c.postal)
                fila.insert(QStringLiteral("Codigo Postal"), c.postal);
            inserta(base, QStringLiteral("Clientes"), fila);
        }
        // New receipts and payments belong to the example's till and wait to
        // be paid; tickets charged in cash or by card go to "Clientes Varios".
        if (base.fieldExists(QStringLiteral("Datos Empresa"), QStringLiteral("Caja Recibos")))
            base.execute(QStringLiteral("UPDATE [Datos Empresa] SET [Caja Recibos] = ?, [Estado] = ?"),
                { 1, QStringLiteral("Pendiente") });
        for (const char* c : { "Caja Pagos", "Cliente Tickets", "Cliente Tarjeta" })
            if (base.fieldExists(QStringLiteral("Datos Empresa"), QString::fromUtf8(c)))
                base.execute(QStringLiteral("UPDATE [Datos Empresa] SET [%1] = 1").arg(QString::fromUtf8(c)));
    }
}

void completa_huecos_iva_formatos_ejemplo(db::Database& base)
{
    if (!hay_formatos(base))
        return;
    db::Transaction tx(base);
    for (const auto& [codigo, descripcion] : { std::pair { kFormatoFacturaA4Ejemplo, "Factura A4" },
             std::pair { kFormatoNotaVentaA4Ejemplo, "Nota de Venta A4" } })
        cambia_pie_ejemplo(base, codigo, descripcion, kPiePaginaVentaDosHuecos, pie_pagina_venta(), "Arial");
    tx.commit();
}

void completa_recargo_formatos_ejemplo(db::Database& base)
{
    if (!hay_formatos(base))
        return;
    db::Transaction tx(base);
    for (const auto& [codigo, descripcion] : { std::pair { kFormatoFacturaEjemplo, "Factura" },
             std::pair { kFormatoNotaVentaEjemplo, "Nota de Venta" } })
        cambia_pie_ejemplo(
            base, codigo, descripcion, kPieDocumentoVentaSinRecargo, kPieDocumentoVenta, Hoja {}.fuente);
    for (const auto& [codigo, descripcion] : { std::pair { kFormatoFacturaA4Ejemplo, "Factura A4" },
             std::pair { kFormatoNotaVentaA4Ejemplo, "Nota de Venta A4" } })
        cambia_pie_ejemplo(
            base, codigo, descripcion, pie_pagina_venta(false, false, false), pie_pagina_venta(), "Arial");
    tx.commit();
}

void completa_descuento_formatos_ejemplo(db::Database& base)
{
    if (!hay_formatos(base))
        return;
    db::Transaction tx(base);
    const char* const recibo = Hoja {}.fuente;
    for (const QList<Elemento>* antes : { &kPieTicketSinDescuento, &kPieTicketSinPropina })
        cambia_pie_ejemplo(base, kFormatoTicketEjemplo, "Ticket", *antes, kPieTicket, recibo);
    for (const QList<Elemento>* antes : { &kPieComprobanteSinDescuento, &kPieComprobanteSinPropina })
        cambia_pie_ejemplo(base, kFormatoComprobanteEjemplo, "Comprobante", *antes, kPieComprobante, recibo);
    // The invoices and notes get the whole foot: the discount, and the
    // expenses and carriage.
    for (const auto& [codigo, descripcion] : { std::pair { kFormatoFacturaEjemplo, "Factura" },
             std::pair { kFormatoNotaVentaEjemplo, "Nota de Venta" } })
        cambia_pie_ejemplo(base, codigo, descripcion, kPieDocumentoVentaSinDescuento, kPieDocumentoVenta, recibo);
    for (const auto& [codigo, descripcion] : { std::pair { kFormatoFacturaA4Ejemplo, "Factura A4" },
             std::pair { kFormatoNotaVentaA4Ejemplo, "Nota de Venta A4" } })
        cambia_pie_ejemplo(
            base, codigo, descripcion, pie_pagina_venta(true, false, false), pie_pagina_venta(), "Arial");
    tx.commit();
}

void completa_estado_cobro_formatos_ejemplo(db::Database& base)
{
    if (!hay_formatos(base))
        return;
    db::Transaction tx(base);
    cambia_pie_ejemplo(base, kFormatoComprobanteEjemplo, "Comprobante", pie_comprobante_pendiente_fijo(),
        kPieComprobante, Hoja {}.fuente);
    tx.commit();
}

void rellena_empresa_ejemplo(db::Database& base)
{
    db::Transaction tx(base);
    cajas_y_camareros(base);
    salones_y_mesas(base);
    familias_y_articulos(base);
    formatos_ticket(base);
    formatos_documentos_venta(base);
    clientes_y_formas_pago(base);
    tx.commit();
}

} // namespace vq::schema
