/*
 * Answers a request for a derived figure of a stored record, given its table, key and field name,
 * and returns it as formatted text. dime_campo_calculado sends the request to one of four
 * branches: document headers, articles, families, or the parties described as data in ramas.
 * Composite figures such as balances and profits call dime_campo_calculado again for their parts
 * and read the text back with lee, so they are built from formatted figures. Two thread-local
 * pointers cut repeated queries: g_lote holds grouped line sums while a LoteCamposCalculados
 * lives, and g_tickets_saldo holds a party's tickets while its balance is worked out. An unknown
 * table or field gives an empty text.
 */
#include "documents/camposcalculados.h"
#include "documents/cobradoticket.h"

#include "core/estado.h"
#include "core/formato.h"
#include "documents/bloquesticket.h"
#include "documents/documentos.h"
#include "documents/totales.h"
#include "documents/valores.h"
#include "documents/ventafactura.h"
#include "platform/error.h"

#include <QHash>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace vq::documentos {

namespace {

    // These texts are also the tails of the table names: "Cabecera " or "Lineas " is put before
    // them to build the SQL, so each must match its tables letter for letter.
    const QString kFacturasVenta = QStringLiteral("Facturas de Venta");
    const QString kFacturasRectificativasVenta = QStringLiteral("Facturas Rectificativas de Venta");
    const QString kNotasVenta = QStringLiteral("Notas de Venta");
    const QString kFacturasCompra = QStringLiteral("Facturas de Compra");
    const QString kNotasCompra = QStringLiteral("Notas de Compra");
    const QString kAlbaranesVenta = QStringLiteral("Albaranes de Venta");
    const QString kAlbaranesCompra = QStringLiteral("Albaranes de Compra");

    // ---- result forms -------------------------------------------------------

    QString como_importe(double v) { return formatea_valor(v, estado().MonedaPrincipal); }
    QString como_cantidad(double v) { return formatea_valor(v, tipo_valor::Cantidades); }
    QString como_cuenta(int32_t n) { return formatea_valor(n); }
    // The way back from the como_ forms. A figure that has passed through text keeps only the
    // decimals its format shows, and the sums built on it inherit that.
    double lee(const QString& texto) { return texto_a_double(texto); }

    // Used among others where further calculated fields are asked for while the rows are still
    // being walked, as the cost of an invoice does.
    std::unique_ptr<db::Recordset> instantanea(const QString& sql, const db::Params& valores)
    {
        return base_empresa_abierta().openRecordset(sql, db::RecordsetType::Snapshot, valores);
    }

    // Rows read once, forward.
    std::unique_ptr<db::Cursor> lectura(const QString& sql, const db::Params& valores)
    {
        return base_empresa_abierta().openCursor(sql, valores);
    }

    // The first column of the first row; a Null aggregate (no rows) counts as 0.
    double agregado(const QString& sql, const db::Params& valores)
    {
        auto rs = lectura(sql, valores);
        return rs->eof() ? 0.0 : rs->number(0);
    }

    // Takes a number or its text, with blanks around it allowed: " 12 " gives 12. A null, an empty
    // text, "12a" or 3000000000 throws a type mismatch, so no query runs with a wrong key.
    int32_t clave_numerica(const QVariant& codigo)
    {
        bool ok = false;
        const qlonglong n = codigo.toString().trimmed().toLongLong(&ok);
        if (!ok || n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
            throw VqError(err::TypeMismatch, QStringLiteral("No coinciden los tipos"));
        return int32_t(n);
    }

    // A running count of whole units: the sum, read with the quantity decimals,
    // is added and the count rounded to whole units (halves to even).
    int32_t suma_unidades(int32_t cuenta, double suma)
    {
        // The rounding falls on the running count, not on the final sum, so the split into kinds
        // matters: two kinds of 0.5 units give 0 and then 0 again, where one kind of 1.0 gives 1.
        // The range is checked while the value is still a double, because converting an out of
        // range double to an integer is undefined.
        const double v = std::nearbyint(double(cuenta) + lee(como_cantidad(suma)));
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            throw VqError(err::Overflow, QStringLiteral("Desbordamiento"));
        return int32_t(v);
    }

    // ---- document headers ---------------------------------------------------

    struct CasoCabecera {
        QStringList tablas;
        // The fields this kind answers; campo_cabecera returns an empty text for the others.
        QStringList campos;
        // Empty where the treasury query is not reached: quotes, orders and delivery notes list no
        // collected amount, and a ticket's is answered before that query.
        QString tesoreria; // the settled rows of "Total Cobrado" / "Total Pagado"
        // The invoices' treasury tables hold the rows of both the invoices and
        // the rectifying invoices, each kind numbered on its own: a kind
        // counts only the rows of its own mark.
        enum class Marca { Ninguna, Factura, Rectificativa } marca = Marca::Ninguna;
    };

    // The first case that lists a table answers for it, so a table belongs in one case. Listing a
    // new field is not enough: campo_cabecera needs a step for it too, since a listed field it
    // does not test for ends in the treasury sum at its bottom.
    const std::vector<CasoCabecera>& casos_cabecera()
    {
        static const std::vector<CasoCabecera> casos = {
            { { QStringLiteral("Cabecera Presupuestos de Venta"), QStringLiteral("Cabecera Facturas ProForma"),
                  QStringLiteral("Cabecera Pedidos de Clientes"), QStringLiteral("Cabecera Albaranes de Venta") },
                { QStringLiteral("Coste"), QStringLiteral("Beneficio"), QStringLiteral("Total Cantidad") }, {} },
            { { QStringLiteral("Cabecera Tickets de Venta") },
                { QStringLiteral("Coste"), QStringLiteral("Beneficio"), QStringLiteral("Total Cobrado"),
                    QStringLiteral("Pendiente Cobro"), QStringLiteral("Total Cantidad") },
                {} },
            { { QStringLiteral("Cabecera Facturas de Venta") },
                { QStringLiteral("Coste"), QStringLiteral("Beneficio"), QStringLiteral("Total Cobrado"),
                    QStringLiteral("Pendiente Cobro"), QStringLiteral("Total Cantidad"), QStringLiteral("Tickets Incluidos") },
                QStringLiteral("Recibos de Clientes"), CasoCabecera::Marca::Factura },
            { { QStringLiteral("Cabecera Facturas Rectificativas de Venta") },
                { QStringLiteral("Coste"), QStringLiteral("Beneficio"), QStringLiteral("Total Cobrado"),
                    QStringLiteral("Pendiente Cobro"), QStringLiteral("Total Cantidad"), QStringLiteral("Tickets Incluidos") },
                QStringLiteral("Recibos de Clientes"), CasoCabecera::Marca::Rectificativa },
            { { QStringLiteral("Cabecera Notas de Venta") },
                { QStringLiteral("Coste"), QStringLiteral("Beneficio"), QStringLiteral("Total Cobrado"),
                    QStringLiteral("Pendiente Cobro"), QStringLiteral("Total Cantidad") },
                QStringLiteral("Cobros de Notas de Venta") },
            { { QStringLiteral("Cabecera Facturas de Compra") },
                { QStringLiteral("Total Pagado"), QStringLiteral("Pendiente Pago") }, QStringLiteral("Pagos a Proveedores"),
                CasoCabecera::Marca::Factura },
            { { QStringLiteral("Cabecera Facturas Rectificativas de Compra") },
                { QStringLiteral("Total Pagado"), QStringLiteral("Pendiente Pago") }, QStringLiteral("Pagos a Proveedores"),
                CasoCabecera::Marca::Rectificativa },
            { { QStringLiteral("Cabecera Notas de Compra") },
                { QStringLiteral("Total Pagado"), QStringLiteral("Pendiente Pago") },
                QStringLiteral("Pagos de Notas de Compra") },
        };
        return casos;
    }

    // Works down a chain of field names, each step returning. The order counts: the invoices' cost
    // comes before the general cost, and what is left at the end is taken to be the collected or
    // paid amount.
    QString campo_cabecera(const CasoCabecera& caso, const QString& tabla, const QVariant& codigo, const QString& campo)
    {
        if (!caso.campos.contains(campo))
            return {};
        // Drops the nine characters of "Cabecera ": "Cabecera Notas de Venta" leaves "Notas de
        // Venta", which names the lines table and is the kind the totals functions expect.
        const QString tipo = tabla.mid(9);
        const int32_t numero = clave_numerica(codigo);
        const QString lineas = QStringLiteral("FROM [Lineas ") + tipo + QStringLiteral("] AS M ");
        auto total = [&](const QString& dato) { return lee(dime_total_documento(numero, tipo, {}, dato)); };
        // Line costs are kept in the document's currency; the figures are in
        // the main one, as its totals.
        auto en_principal = [&](double v) {
            // A document without a header row has no currency to convert from, so its figure is
            // returned as it came.
            auto rs = instantanea(QStringLiteral("SELECT [Moneda] FROM [") + tabla + QStringLiteral("] WHERE [Numero]=?"),
                { numero });
            if (rs->eof())
                return v;
            return importe_en_moneda_principal(Currency::fromDouble(v), entero_de(rs->value(0))).toDouble();
        };

        // An invoice line may stand for a whole delivery note. Such a line adds the cost of that
        // note, asked for as a calculated field, in place of its own quantity by cost.
        if (campo == u"Coste" && (tipo == kFacturasVenta || tipo == kFacturasRectificativasVenta)) {
            // Kept apart from propias because it is already in the main currency: with notes
            // costing 50 and own lines costing 100 in the invoice's currency, only the 100 goes
            // through en_principal. One shared sum would convert the notes twice.
            double suma = 0; // the notes' costs, each in the main currency
            double propias = 0;
            auto rs = instantanea(QStringLiteral("SELECT M.[Articulo], (M.[Cantidad]*M.[Coste]) AS SumaCoste ") + lineas
                    + QStringLiteral("WHERE M.[Numero]=?"),
                { numero });
            // The snapshot stays open while the cost of each note runs queries of its own.
            for (; !rs->eof(); rs->moveNext()) {
                const QString articulo = rs->value(0).toString();
                if (dime_tipo_linea(articulo) == u"albaran")
                    suma += lee(dime_campo_calculado(QStringLiteral("Cabecera Albaranes de Venta"),
                        numero_albaran_referido(articulo), QStringLiteral("Coste")));
                else
                    propias += numero_de(rs->value(1));
            }
            return como_importe(suma + en_principal(propias));
        }
        // The lines share the header's currency, so they are summed first and converted once.
        if (campo == u"Coste")
            return como_importe(en_principal(agregado(
                QStringLiteral("SELECT SUM(M.[Cantidad]*M.[Coste]) AS SumaCoste ") + lineas + QStringLiteral("WHERE M.[Numero]=?"),
                { numero })));
        if (campo == u"Total Cantidad")
            return como_cantidad(agregado(
                QStringLiteral("SELECT SUM(M.[Cantidad]) AS SumaCantidad ") + lineas + QStringLiteral("WHERE M.[Numero]=?"),
                { numero }));
        // The cost is asked for through the public entry so that invoices get their delivery notes
        // counted. With a net total of 150.00 and a cost of 100.00 the profit is 50.00; a cost
        // above the net gives a negative one.
        if (campo == u"Beneficio")
            return como_importe(total(QStringLiteral("Suma Neto")) - lee(dime_campo_calculado(tabla, codigo, QStringLiteral("Coste"))));
        // Total less what was settled, both in the main currency: 121.00 with 100.00 collected
        // leaves 21.00. Nothing stops it at zero, so a document collected in excess shows a
        // negative amount.
        if (campo == u"Pendiente Cobro" || campo == u"Pendiente Pago") {
            const QString cobrado = campo == u"Pendiente Cobro" ? QStringLiteral("Total Cobrado") : QStringLiteral("Total Pagado");
            return como_importe(total(QStringLiteral("Total")) - lee(dime_campo_calculado(tabla, codigo, cobrado)));
        }
        if (campo == u"Tickets Incluidos") {
            // Tickets are invoiced by invoices; a rectifying invoice of the
            // same number includes none of them.
            if (tipo != kFacturasVenta)
                return {};
            // Joined in ticket order, as in "3,7,12"; an invoice without tickets gives an empty
            // text.
            QStringList tickets;
            auto rs = instantanea(QStringLiteral("SELECT * FROM [Tickets en Facturas de Venta] WHERE [Numero Factura]=? "
                                                 "ORDER BY [Numero Ticket]"),
                { numero });
            for (; !rs->eof(); rs->moveNext())
                tickets << formatea_valor(rs->value(QStringLiteral("Numero Ticket")));
            return tickets.join(u',');
        }
        if (tipo == kTickets) { // "Total Cobrado" of a ticket
            // What of its sale was collected: by its charge, or on the
            // receipts of the invoices that hold it.
            auto rs = lectura(QStringLiteral("SELECT ") + columnas_cobro_ticket()
                    + QStringLiteral(" FROM [Cabecera Tickets de Venta] AS M WHERE M.[Numero]=?"),
                { numero });
            // A ticket that does not exist is an error here, while the sums above just give 0 for
            // a document without lines.
            if (rs->eof())
                throw VqError(err::NoCurrentRecord, QStringLiteral("No hay un registro activo."));
            // The charge is taken out of the row first, so that the cursor can be closed before
            // the total and the sale are worked out.
            const CobroGuardado cobro = lee_cobro_guardado(*rs, 0, reglas_empresa());
            rs->close();
            const Currency total_ticket = Currency::fromDouble(total(QStringLiteral("Total")));
            return como_importe(venta_ticket(base_empresa_abierta(), numero, total_ticket, cobro).cobrado.toDouble());
        }
        // "Total Cobrado" / "Total Pagado": the settled rows of the document,
        // each in the main currency.
        double suma = 0;
        // The values fill the question marks by position: the document number comes first, and the
        // mark is appended after it just as its condition is appended to the text.
        db::Params valores { numero };
        QString de_su_marca;
        // A row with no mark counts as an invoice's. For number 12, a row with a Null mark is
        // added to invoice 12 and not to rectifying invoice 12, so no row is counted by both.
        if (caso.marca == CasoCabecera::Marca::Factura) {
            de_su_marca = QStringLiteral(" AND (M.[Rectificativa]=? OR M.[Rectificativa] IS NULL)");
            valores.positional << QVariant(false);
        } else if (caso.marca == CasoCabecera::Marca::Rectificativa) {
            de_su_marca = QStringLiteral(" AND M.[Rectificativa]=?");
            valores.positional << QVariant(true);
        }
        // Amount and currency are read row by row because the rows of one document need not share
        // a currency; a SUM in the query would mix them.
        auto rs = lectura(QStringLiteral("SELECT M.[Importe], M.[Moneda] FROM [") + caso.tesoreria
                + QStringLiteral("] AS M WHERE M.[Factura]=? AND M.[Estado]='Pagado'") + de_su_marca,
            valores);
        for (; !rs->eof(); rs->moveNext())
            suma += valor_importe_movimiento(rs->value(0), rs->value(1));
        return como_importe(suma);
    }

    // ---- parties: agents, customers, suppliers, zones, waiters, tables, tills

    enum class Op {
        // Saldo combines other fields of the same party. The NumDocs to CobradoTickets group
        // counts or adds up rows, and the Fecha, Importe and Comision ones ending in Ultima or
        // Primera pick a single document by date.
        Saldo,
        NumDocs,
        ImporteDocs,
        ComisionDocs,
        NumMovs,
        ImporteMovs,
        // Besides being a field, its presence in a branch tells campo_parte that the balance reads
        // the tickets twice and should share one reading.
        CobradoTickets,
        FechaUltima,
        ImporteUltima,
        ComisionUltima,
        FechaPrimera,
        ImportePrimera,
    };

    // One field a party's table answers. Fields are found by name and the first match wins, so a
    // name repeated within a branch would hide the later one.
    struct CampoParte {
        QString nombre;
        Op op;
        // Holds a kind such as "Notas de Venta" for document operations, where campo_parte adds
        // the "Cabecera " prefix, and the full table name for movements. A balance leaves it
        // empty.
        QString fuente; // document kind or treasury table
    };

    // One term of a balance: the signo, 1 or -1, multiplies the value of campo.
    struct TerminoSaldo {
        int signo;
        // Asked for by name from the same table, so it must be spelled as in the branch's campos;
        // a name not found there is answered with an empty text.
        QString campo;
    };

    // Describes a party's table as data: adding a field or a balance term means adding an entry in
    // ramas, not code in campo_parte.
    struct RamaParte {
        QString columna; // the party column of documents and movements
        // When set, filtro_parte leaves columna out of the condition and reaches the rows by way
        // of the customer.
        bool por_zona = false; // through the customer's zone
        std::vector<CampoParte> campos;
        // Left empty by a party that has no "Saldo Actual" among its campos, such as the tables.
        std::vector<TerminoSaldo> saldo;
    };

    // The field names hold characters outside ASCII, as in "Nº", so the literals are decoded as
    // UTF-8; a Latin-1 reading would produce names that match no request.
    QString ns(const char* s) { return QString::fromUtf8(s); }

    // Count and amount fields of documents or movements of one source.
    void par(std::vector<CampoParte>& v, const char* cuenta, const char* importe, Op op_cuenta, Op op_importe, const QString& fuente)
    {
        // The two fields get the same source, so the count and the amount cannot end up naming
        // different tables.
        v.push_back({ ns(cuenta), op_cuenta, fuente });
        v.push_back({ ns(importe), op_importe, fuente });
    }
    void docs(std::vector<CampoParte>& v, const char* cuenta, const char* importe, const QString& tipo)
    {
        par(v, cuenta, importe, Op::NumDocs, Op::ImporteDocs, tipo);
    }
    void movs(std::vector<CampoParte>& v, const char* cuenta, const char* importe, const char* tabla)
    {
        par(v, cuenta, importe, Op::NumMovs, Op::ImporteMovs, ns(tabla));
    }
    // A null primera_fecha leaves out both fields of the first document, and primera_importe is
    // then not looked at; the agents use it so.
    void extremos(std::vector<CampoParte>& v, const char* ultima_fecha, const char* ultima_importe,
        const char* primera_fecha, const char* primera_importe, const QString& tipo)
    {
        v.push_back({ ns(ultima_fecha), Op::FechaUltima, tipo });
        v.push_back({ ns(ultima_importe), Op::ImporteUltima, tipo });
        if (primera_fecha) {
            v.push_back({ ns(primera_fecha), Op::FechaPrimera, tipo });
            v.push_back({ ns(primera_importe), Op::ImportePrimera, tipo });
        }
    }

    // Invoices, receipts, notes and their collections of customers (of one
    // customer, or of the customers of a zone).
    void ventas_a_clientes(std::vector<CampoParte>& v)
    {
        docs(v, "Nº Total Facturas", "Importe Total Facturas", kFacturasVenta);
        movs(v, "Nº Total Recibos", "Importe Total Recibos", "Recibos de Clientes");
        docs(v, "Nº Total Notas", "Importe Total Notas", kNotasVenta);
        movs(v, "Nº Total Cobros de Notas", "Importe Total Cobros de Notas", "Cobros de Notas de Venta");
        extremos(v, "Fecha Ultima Factura", "Importe Ultima Factura", "Fecha Primera Factura", "Importe Primera Factura",
            kFacturasVenta);
    }

    // Keyed by table name, built on the first call and only read afterwards. In each branch campos
    // and saldo go together: a balance term has a value only if its name is also a field there.
    const QHash<QString, RamaParte>& ramas()
    {
        static const QHash<QString, RamaParte> r = [] {
            QHash<QString, RamaParte> h;
            const Op S = Op::Saldo;
            {
                // The initial list sets the column, the zone flag, the balance as first field and
                // no terms yet; the fields and the terms are added below, before the branch is
                // copied into the hash.
                RamaParte p { QStringLiteral("Representante"), false, { { ns("Saldo Actual"), S, {} } }, {} };
                docs(p.campos, "Nº Total Facturas", "Importe Total Facturas", kFacturasVenta);
                p.campos.push_back({ ns("Importe Comisiones Facturas"), Op::ComisionDocs, kFacturasVenta });
                movs(p.campos, "Nº Total Pagos", "Importe Total Pagos", "Pagos a Representantes");
                docs(p.campos, "Nº Total Notas", "Importe Total Notas", kNotasVenta);
                p.campos.push_back({ ns("Importe Comisiones Notas"), Op::ComisionDocs, kNotasVenta });
                extremos(p.campos, "Fecha Ultima Factura", "Importe Ultima Factura", nullptr, nullptr, kFacturasVenta);
                p.campos.push_back({ ns("Comision Ultima Factura"), Op::ComisionUltima, kFacturasVenta });
                // What the agent has earned and not been paid: commissions of 300 on invoices and
                // 50 on notes, less payments of 200, leave 150.
                p.saldo = { { 1, ns("Importe Comisiones Facturas") }, { 1, ns("Importe Comisiones Notas") },
                    { -1, ns("Importe Total Pagos") } };
                h.insert(QStringLiteral("Representantes"), p);
            }
            {
                RamaParte p { QStringLiteral("Cliente"), false, { { ns("Saldo Actual"), S, {} } }, {} };
                ventas_a_clientes(p.campos);
                p.campos.push_back({ ns("Importe Total Tickets"), Op::ImporteDocs, kTickets });
                p.campos.push_back({ ns("Importe Cobrado Tickets"), Op::CobradoTickets, kTickets });
                // Each amount charged is paired with what was collected of it: 1000 less 800 on
                // invoices, 200 less 150 on notes and 90 less 60 on tickets give a balance of 280.
                p.saldo = { { 1, ns("Importe Total Facturas") }, { -1, ns("Importe Total Recibos") },
                    { 1, ns("Importe Total Notas") }, { -1, ns("Importe Total Cobros de Notas") },
                    { 1, ns("Importe Total Tickets") }, { -1, ns("Importe Cobrado Tickets") } };
                h.insert(QStringLiteral("Clientes"), p);
            }
            {
                RamaParte p { QStringLiteral("Proveedor"), false, { { ns("Saldo Actual"), S, {} } }, {} };
                docs(p.campos, "Nº Total Facturas", "Importe Total Facturas", kFacturasCompra);
                movs(p.campos, "Nº Total Pagos", "Importe Total Pagos", "Pagos a Proveedores");
                docs(p.campos, "Nº Total Notas", "Importe Total Notas", kNotasCompra);
                movs(p.campos, "Nº Total Pagos de Notas", "Importe Total Pagos de Notas", "Pagos de Notas de Compra");
                extremos(p.campos, "Fecha Ultima Factura", "Importe Ultima Factura", "Fecha Primera Factura",
                    "Importe Primera Factura", kFacturasCompra);
                // What is still unpaid to the supplier, over invoices and notes alike: 500 less
                // 400 and 80 less 30 leave 150.
                p.saldo = { { 1, ns("Importe Total Facturas") }, { -1, ns("Importe Total Pagos") },
                    { 1, ns("Importe Total Notas") }, { -1, ns("Importe Total Pagos de Notas") } };
                h.insert(QStringLiteral("Proveedores"), p);
            }
            {
                // The same sales fields as a customer's, reached by zone. It has no ticket fields,
                // so a zone's balance covers invoices and notes only.
                RamaParte p { QStringLiteral("Cliente"), true, { { ns("Saldo Actual"), S, {} } }, {} };
                ventas_a_clientes(p.campos);
                p.saldo = { { 1, ns("Importe Total Facturas") }, { 1, ns("Importe Total Notas") },
                    { -1, ns("Importe Total Recibos") }, { -1, ns("Importe Total Cobros de Notas") } };
                h.insert(QStringLiteral("Zonas"), p);
            }
            {
                RamaParte p { QStringLiteral("Camarero"), false, { { ns("Saldo Actual"), S, {} } }, {} };
                docs(p.campos, "Nº Total Tickets", "Importe Total Tickets", kTickets);
                movs(p.campos, "Nº Total Pagos", "Importe Total Pagos", "Pagos a Camareros");
                extremos(p.campos, "Fecha Ultimo Ticket", "Importe Ultimo Ticket", "Fecha Primer Ticket",
                    "Importe Primer Ticket", kTickets);
                // One ticket term and no collected one, so this balance does not share a reading
                // of the tickets.
                p.saldo = { { 1, ns("Importe Total Tickets") }, { -1, ns("Importe Total Pagos") } };
                h.insert(QStringLiteral("Camareros"), p);
            }
            {
                // Neither a balance field nor terms: a request for "Saldo Actual" finds no match
                // and gives an empty text.
                RamaParte p { QStringLiteral("Mesa"), false, {}, {} };
                docs(p.campos, "Nº Total Tickets", "Importe Total Tickets", kTickets);
                h.insert(QStringLiteral("Mesas"), p);
            }
            {
                RamaParte p { QStringLiteral("Caja"), false, { { ns("Saldo Actual"), S, {} } }, {} };
                docs(p.campos, "Nº Total Tickets", "Importe Total Tickets", kTickets);
                movs(p.campos, "Nº Total Recibos", "Importe Total Recibos", "Recibos de Clientes");
                movs(p.campos, "Nº Total Ingresos", "Importe Total Ingresos", "Ingresos");
                movs(p.campos, "Nº Total Pagos a Proveedores", "Importe Total Pagos a Proveedores", "Pagos a Proveedores");
                movs(p.campos, "Nº Total Pagos a Representantes", "Importe Total Pagos a Representantes",
                    "Pagos a Representantes");
                movs(p.campos, "Nº Total Pagos a Camareros", "Importe Total Pagos a Camareros", "Pagos a Camareros");
                movs(p.campos, "Nº Total Gastos", "Importe Total Gastos", "Gastos");
                movs(p.campos, "Nº Total Cobros Notas Venta", "Importe Total Cobros Notas Venta", "Cobros de Notas de Venta");
                movs(p.campos, "Nº Total Pagos Notas Compra", "Importe Total Pagos Notas Compra", "Pagos de Notas de Compra");
                // Built from money movements alone: receipts, incomes and note collections add,
                // payments and expenses subtract. The till's tickets can be asked for as fields
                // but are no term of the balance.
                p.saldo = { { 1, ns("Importe Total Recibos") }, { 1, ns("Importe Total Ingresos") },
                    { 1, ns("Importe Total Cobros Notas Venta") }, { -1, ns("Importe Total Pagos a Proveedores") },
                    { -1, ns("Importe Total Pagos a Representantes") }, { -1, ns("Importe Total Pagos a Camareros") },
                    { -1, ns("Importe Total Gastos") }, { -1, ns("Importe Total Pagos Notas Compra") } };
                h.insert(QStringLiteral("Cajas"), p);
            }
            return h;
        }();
        return r;
    }

    // The rows of a table that belong to the party: FROM part and condition.
    FiltroDocumentos filtro_parte(const RamaParte& rama, const QString& tabla, int32_t clave)
    {
        // The pieces are joined to other SQL as they stand: desde ends in a blank so that "WHERE "
        // can follow it, and donde has none at its end, so what is added to it must bring its own
        // " AND".
        FiltroDocumentos f;
        if (rama.por_zona) {
            f.desde = QStringLiteral("FROM ([") + tabla
                + QStringLiteral("] AS M LEFT JOIN [Clientes] AS C ON M.[Cliente] = C.[Codigo]) "
                                 "LEFT JOIN [Zonas] AS Z ON C.[Zona] = Z.[Codigo] ");
            // The zone is the one the customer has now, not one stored with the document. Rows
            // without a customer or a zone come out of the outer joins with a Null code, which
            // this condition drops.
            f.donde = QStringLiteral("Z.[Codigo]=?");
        } else {
            f.desde = QStringLiteral("FROM [") + tabla + QStringLiteral("] AS M ");
            f.donde = QStringLiteral("M.[") + rama.columna + QStringLiteral("]=?");
        }
        // Fills the single question mark that either form of the condition holds.
        f.valores = db::Params { clave };
        return f;
    }

    // Incomes and expenses count whatever their state; receipts, collections
    // and payments only when settled.
    QString filtro_pagado(const QString& tabla)
    {
        // Starts with " AND" because it is appended to a condition that already exists.
        return tabla == u"Ingresos" || tabla == u"Gastos" ? QString() : QStringLiteral(" AND M.[Estado]='Pagado'");
    }

    // The tickets of a party, each totalled, with the header values its
    // collected amount needs; in the order the headers are read.
    struct TicketParte {
        // Filled in a second pass, once the totals of all the headers are back.
        Currency total;
        CobroGuardado cobro;
    };

    // Gets two lists from one reading: while calcula_documentos reads the headers, lee_columnas
    // stores the charge of each, and the totals it returns are then matched to them by position.
    std::vector<TicketParte> lee_tickets_parte(const FiltroDocumentos& filtro)
    {
        FiltroDocumentos f = filtro;
        std::vector<TicketParte> tickets;
        f.solo_totales = true;
        // Asks for the charge columns to be read along with each header, which saves a query per
        // ticket.
        f.columna = columnas_cobro_ticket();
        const ReglasRedondeo reglas = reglas_empresa();
        // The index i says where the added columns start in the row. The function refers to the
        // local list and rules, so it must not be kept beyond this call; f is a local copy, which
        // ensures the caller's filter does not carry it away.
        f.lee_columnas = [&](const db::Cursor& rs, int i) { tickets.push_back({ Currency(), lee_cobro_guardado(rs, i, reglas) }); };
        const std::vector<TotalesDocumento> totales = calcula_documentos(kTickets, f);
        for (size_t i = 0; i < totales.size() && i < tickets.size(); ++i)
            tickets[i].total = importe_total(totales[i]);
        // Should the two lists differ in length, what has no partner is dropped, so no ticket is
        // left with a charge and a zero total.
        tickets.resize(std::min(tickets.size(), totales.size()));
        return tickets;
    }

    // While a balance is worked out, its ticket terms (the total and what
    // was collected) share one reading of the party's tickets.
    struct TicketsSaldo {
        QString clave; // the filter they were read with
        // Empty until the first ticket term asks. This tells "not read yet" from "read, and the
        // party has no tickets", which needs no second query.
        std::optional<std::vector<TicketParte>> tickets;
    };
    // Null except while a balance that needs it is being worked out. It points to a local of
    // campo_parte, and being per thread it keeps balances of different threads apart.
    thread_local TicketsSaldo* g_tickets_saldo = nullptr;

    // The result refers either to the shared reading or to propios. The caller owns propios and
    // must keep it alive for as long as it walks the list.
    const std::vector<TicketParte>& tickets_saldo(const FiltroDocumentos& f, std::optional<std::vector<TicketParte>>& propios)
    {
        if (g_tickets_saldo) {
            // The FROM part, the condition and the first value, the party's code, identify the
            // reading; the line breaks keep the parts from running together.
            const QString clave = f.desde + u'\n' + f.donde + u'\n' + f.valores.positional.value(0).toString();
            // Only the latest reading is kept: a different filter replaces it, and references to
            // the earlier list are no longer valid.
            if (!g_tickets_saldo->tickets || g_tickets_saldo->clave != clave) {
                g_tickets_saldo->tickets = lee_tickets_parte(f);
                g_tickets_saldo->clave = clave;
            }
            return *g_tickets_saldo->tickets;
        }
        propios = lee_tickets_parte(f);
        return *propios;
    }

    // Finds the field in the branch and runs its operation. A balance goes back through
    // dime_campo_calculado once per term; the others build the party's filter and query the
    // source.
    QString campo_parte(const QString& tabla, const RamaParte& rama, const QVariant& codigo, const QString& campo)
    {
        const CampoParte* c = nullptr;
        for (const CampoParte& x : rama.campos)
            if (x.nombre == campo) {
                c = &x;
                break;
            }
        if (!c)
            return {};
        if (c->op == Op::Saldo) {
            TicketsSaldo tickets;
            // The earlier pointer is kept and put back by the guard on every way out, exceptions
            // included; otherwise g_tickets_saldo would go on pointing to a local that no longer
            // exists.
            TicketsSaldo* const antes = g_tickets_saldo;
            const bool cobrado = std::any_of(rama.campos.begin(), rama.campos.end(),
                [](const CampoParte& x) { return x.op == Op::CobradoTickets; });
            // Set to null for a branch with no collected amount of tickets, which would gain
            // nothing from sharing and uses the plain totals instead.
            g_tickets_saldo = cobrado ? &tickets : nullptr;
            const auto restaura = qScopeGuard([antes] { g_tickets_saldo = antes; });
            double v = 0;
            // The terms reach the shared tickets through the thread-local pointer, since the
            // public call takes only a table, a key and a field.
            for (const TerminoSaldo& t : rama.saldo)
                v += t.signo * lee(dime_campo_calculado(tabla, codigo, t.campo));
            return como_importe(v);
        }
        // Checked after the balance, whose terms each make the same check on their own.
        const int32_t clave = clave_numerica(codigo);
        // Every operation but these two reads document headers. A new operation on movements has
        // to be added here, or "Cabecera " would be put before its table name.
        const bool documento = c->op != Op::NumMovs && c->op != Op::ImporteMovs;
        const QString origen = documento ? QStringLiteral("Cabecera ") + c->fuente : c->fuente;
        FiltroDocumentos f = filtro_parte(rama, origen, clave);
        // A customer's tickets are added to its invoices in its balance; an
        // open table is not its sale until it is charged.
        if (c->fuente == kTickets && rama.columna == u"Cliente") {
            // Both ticket terms of a customer's balance pass here and end with the same filter, so
            // the second one finds the reading the first one left. Narrowing one of them alone
            // would break that match.
            f.donde += y_ticket_sin_venta_en_factura(base_empresa_abierta(), QStringLiteral("M"));
            sin_tickets_aplazados(f);
        }

        switch (c->op) {
        case Op::NumDocs:
            return como_cuenta(int32_t(agregado(QStringLiteral("SELECT COUNT(*) ") + f.desde + QStringLiteral("WHERE ") + f.donde, f.valores)));
        case Op::ImporteDocs:
        case Op::ComisionDocs: {
            // Shared by amounts and commissions. For a customer's tickets it starts from the
            // partly invoiced ones: a ticket of 100 whose invoiced articles take 60 starts the sum
            // at 40.
            double suma = 0;
            // A ticket invoices by article hold in part adds what its other
            // articles still charge (collected through no receipt yet).
            if (c->op == Op::ImporteDocs && c->fuente == kTickets && rama.columna == u"Cliente")
                for (const auto& [ticket, resto] : tickets_en_parte(base_empresa_abierta(), clave))
                    suma += resto.toDouble();
            // Within a balance the totals come from the shared reading, which the collected term
            // uses as well.
            if (c->op == Op::ImporteDocs && c->fuente == kTickets && g_tickets_saldo) {
                std::optional<std::vector<TicketParte>> propios;
                for (const TicketParte& t : tickets_saldo(f, propios))
                    suma += t.total.toDouble();
                return como_importe(suma);
            }
            // The short calculation is enough for totals; a commission needs the rest of the
            // document. Commissions are added as their formatted text reads, one document at a
            // time.
            f.solo_totales = c->op == Op::ImporteDocs;
            for (const TotalesDocumento& t : calcula_documentos(c->fuente, f))
                suma += c->op == Op::ImporteDocs ? valor_total(t) : lee(texto_comision(t));
            return como_importe(suma);
        }
        case Op::NumMovs:
            // The same settled condition as the amount below, so count and amount speak of the
            // same movements.
            return como_cuenta(int32_t(agregado(
                QStringLiteral("SELECT COUNT(*) ") + f.desde + QStringLiteral("WHERE ") + f.donde + filtro_pagado(c->fuente),
                f.valores)));
        case Op::ImporteMovs: {
            double suma = 0;
            auto rs = lectura(QStringLiteral("SELECT M.[Importe], M.[Moneda] ") + f.desde + QStringLiteral("WHERE ")
                    + f.donde + filtro_pagado(c->fuente),
                f.valores);
            // Converted row by row, as a party's movements may be in several currencies; the
            // format is applied once, to the sum.
            for (; !rs->eof(); rs->moveNext())
                suma += valor_importe_movimiento(rs->value(0), rs->value(1));
            return como_importe(suma);
        }
        case Op::CobradoTickets: {
            Currency suma;
            std::optional<std::vector<TicketParte>> propios;
            // Each ticket's collected amount is worked out from its own charge and total, so the
            // two must belong to the same ticket.
            for (const TicketParte& t : tickets_saldo(f, propios))
                suma += cobrado_ticket(t.cobro, t.total);
            return como_importe(suma.toDouble());
        }
        // The operations on the first and last document leave the switch here and share the query
        // below.
        default:
            break;
        }
        // The first or the last document by date; among the documents of one
        // date, the lowest number is the first and the highest the last.
        const bool ultima = c->op == Op::FechaUltima || c->op == Op::ImporteUltima || c->op == Op::ComisionUltima;
        auto rs = instantanea(QStringLiteral("SELECT TOP 1 M.[Numero], M.[Fecha] ") + f.desde + QStringLiteral("WHERE ")
                + f.donde
                + (ultima ? QStringLiteral(" ORDER BY M.[Fecha] DESC, M.[Numero] DESC")
                          : QStringLiteral(" ORDER BY M.[Fecha] ASC, M.[Numero] ASC")),
            f.valores);
        // A party without documents gets an empty text, not a zero, for amounts as well as for
        // dates.
        if (rs->eof())
            return {};
        // The date is already in the row; the amounts go on to compute the total of the document
        // found.
        if (c->op == Op::FechaUltima || c->op == Op::FechaPrimera)
            return formatea_valor(rs->value(1));
        // The number is taken out before the row set is closed, and the total is then worked out
        // with nothing left open.
        const int32_t numero = entero_de(rs->value(0));
        rs->close();
        if (c->op == Op::ComisionUltima)
            return como_importe(lee(dime_total_documento_moneda(numero, c->fuente, {})));
        return como_importe(lee(dime_total_documento(numero, c->fuente, {}, QStringLiteral("Total"))));
    }

    // ---- families and articles: document lines ----------------------------

    const QString kSumasLineas = QStringLiteral("SUM(M.[Cantidad]) AS SumaStock, "
                                                "SUM(M.[Cantidad]*M.[Precio]*(1-(M.[Descuento]/100))) AS SumaImporte ");
    // A ticket line whose sale an invoice took without naming its article
    // (an invoice of a customer's tickets by article) is counted as that
    // invoice counts it: at its price without the tax. Every other ticket
    // line, those of a ticket such invoices hold only in part included, at
    // the ticket's price.
    QString sumas_lineas_ticket()
    {
        // Gives the same two columns in the same order as kSumasLineas, so suma_lineas reads
        // either alike. A line of 2 units at 12.10 with 21 % tax adds 24.20, or 24.20 / 1.21 =
        // 20.00 when such an invoice holds it. The aliases C and M are the header and the lines of
        // the FROM part it is joined to.
        return QStringLiteral("SUM(M.[Cantidad]) AS SumaStock, SUM(M.[Cantidad]*M.[Precio]*(1-(M.[Descuento]/100))/IIf(")
            + linea_ticket_en_factura_por_articulo(base_empresa_abierta(), QStringLiteral("C"), QStringLiteral("M"))
            + QStringLiteral(", 1+(M.[IVA]/100), 1)) AS SumaImporte ");
    }

    // The result over all the kinds asked for: units rounded to whole ones after each kind, and an
    // amount in the main currency left unrounded.
    struct SumaLineas {
        int32_t unidades = 0;
        double importe = 0;
    };

    // The two sums of one kind's lines for one key, as the query gives them.
    struct SumasCrudas {
        double cantidad = 0;
        // Already in the main currency: each currency's sum is converted before it is added here.
        double importe = 0;
    };

    // While a LoteCamposCalculados lives: the sums of every key, read for
    // one kind in one grouped query the first time they are asked for, by
    // FROM part and kind. Keys compare as the text columns do (letter case
    // does not count).
    struct LoteSumas {
        // The outer key is the FROM text. It names the kind's tables, and the family join appears
        // in it only when the key column is the family's, so article and family sums do not mix.
        QHash<QString, QHash<QString, SumasCrudas>> por_consulta;
    };
    // Null outside a batch, and then each request queries its own key. The outermost
    // LoteCamposCalculados of the thread owns what it points to.
    thread_local LoteSumas* g_lote = nullptr;

    // Brings the key read from the query and the key asked for to one form: "abc" and "ABC" meet,
    // and so do a 5 held in integers of different sizes. A text is not read as a number, so the
    // references "007" and "7" stay apart.
    QString clave_lote(const QVariant& v)
    {
        if (v.typeId() == QMetaType::QString)
            return v.toString().toCaseFolded();
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        return ok ? QString::number(n) : v.toString().toCaseFolded();
    }

    // A sum of lines of documents kept in one currency (the header's, Null
    // for lines without a header: left as they are) in the main one.
    double importe_lineas(double v, const QVariant& moneda)
    {
        if (!moneda.isValid() || moneda.isNull())
            return v;
        return importe_en_moneda_principal(Currency::fromDouble(v), entero_de(moneda)).toDouble();
    }

    // The lines of the kinds that belong to the family or article: desde is
    // the FROM part over the lines as M (the article as A and the header as
    // C) for one kind, columna the key column it is filtered on. Summed by
    // the headers' currency, each sum taken into the main one.
    template <class Desde>
    SumaLineas suma_lineas(const QStringList& tipos, Desde&& desde, const QString& columna, const QVariant& clave)
    {
        // Goes kind by kind. In a batch it reads the sums of all keys once per FROM part and looks
        // this one up; otherwise it queries this key alone. Both ways end in the same raw sums.
        SumaLineas s;
        for (const QString& tipo : tipos) {
            SumasCrudas c;
            // Ticket lines are added to invoice lines here.
            const QString sin_factura
                = tipo == kTickets ? y_ticket_sin_venta_en_factura(base_empresa_abierta(), QStringLiteral("C"), QStringLiteral("M"))
                                   : QString();
            // The ticket form of the sums goes together with the ticket condition; the other kinds
            // take the plain one.
            const QString sumas = sin_factura.isEmpty() ? kSumasLineas : sumas_lineas_ticket();
            const QString origen = desde(tipo);
            if (g_lote) {
                auto it = g_lote->por_consulta.find(origen);
                if (it == g_lote->por_consulta.end()) {
                    it = g_lote->por_consulta.insert(origen, {});
                    // The condition comes ready to follow another one, with " AND " in front.
                    // There is no key condition in the grouped query, so those five characters are
                    // cut and "WHERE " takes their place.
                    const QString donde
                        = sin_factura.isEmpty() ? QString() : QStringLiteral("WHERE ") + sin_factura.mid(5) + u' ';
                    auto rs = lectura(QStringLiteral("SELECT ") + columna + QStringLiteral(", C.[Moneda], ") + sumas
                            + origen + donde + QStringLiteral("GROUP BY ") + columna + QStringLiteral(", C.[Moneda]"),
                        {});
                    // Added, not assigned, because a key can have several rows: one for each
                    // currency of its documents, and others for spellings that differ only in
                    // letter case.
                    for (; !rs->eof(); rs->moveNext()) {
                        SumasCrudas& x = (*it)[clave_lote(rs->value(0))];
                        x.cantidad += rs->number(2);
                        x.importe += importe_lineas(rs->number(3), rs->value(1));
                    }
                }
                // A key with no lines is missing from the hash and gives zeros, as an empty query
                // does.
                c = it->value(clave_lote(clave));
            } else {
                // No key column is selected here, so the currency, the quantity and the amount
                // each sit one place before where the grouped query has them.
                auto rs = lectura(QStringLiteral("SELECT C.[Moneda], ") + sumas + origen + QStringLiteral("WHERE ")
                        + columna + QStringLiteral("=?") + sin_factura + QStringLiteral(" GROUP BY C.[Moneda]"),
                    { clave });
                for (; !rs->eof(); rs->moveNext()) {
                    c.cantidad += rs->number(1);
                    c.importe += importe_lineas(rs->number(2), rs->value(0));
                }
            }
            // Units are rounded at every kind, while the amounts are added in full and only
            // formatted by the caller.
            s.unidades = suma_unidades(s.unidades, c.cantidad);
            s.importe += c.importe;
        }
        return s;
    }

    // The latest date over the kinds ("" when none), and the price of the line
    // that gave it (of one date, the document with the highest number); a
    // later kind wins only with a strictly later date.
    template <class Desde>
    std::pair<QString, QString> ultima_linea(const QStringList& tipos, Desde&& desde, const QString& donde, const QVariant& clave)
    {
        // Each kind gives at most one row, its latest line, and the loop keeps the best of them.
        // The order of tipos settles a tie: with an invoice and a delivery note of the same date,
        // the invoice's price stays, as kVentas lists invoices first.
        QString fecha;
        QString precio;
        for (const QString& tipo : tipos) {
            auto rs = instantanea(QStringLiteral("SELECT TOP 1 M.[Precio], C.[Fecha] ") + desde(tipo) + QStringLiteral("WHERE ")
                    + donde + QStringLiteral(" ORDER BY C.[Fecha] DESC, C.[Numero] DESC"),
                { clave });
            if (rs->eof())
                continue;
            const QString esta = formatea_valor(rs->value(1));
            // The texts are turned into dates to be compared, since formatted dates need not sort
            // as text. The first row found is taken even without a date, and a later kind's row
            // without one cannot replace a date already held.
            if (fecha.isEmpty() || (!esta.isEmpty() && texto_a_fecha(esta) > texto_a_fecha(fecha))) {
                fecha = esta;
                precio = como_importe(numero_de(rs->value(0)));
            }
        }
        return { fecha, precio };
    }

    // The inner join drops lines whose Articulo matches no article, such as an invoice line that
    // stands for a delivery note. The articles of that note are counted from the note's own lines.
    QString con_articulo(const QString& tipo)
    {
        return QStringLiteral("[Lineas ") + tipo + QStringLiteral("] AS M INNER JOIN [Articulos] AS A ON M.[Articulo] = A.[Referencia]");
    }
    QString con_familia(const QString& tipo)
    {
        return u'(' + con_articulo(tipo) + QStringLiteral(") INNER JOIN [Familias] AS F ON A.[Familia] = F.[Codigo]");
    }
    // An outer join, so a line without a header still counts in the sums, with a Null currency.
    // The header gives C its currency for the sums, and its date and number for the latest line.
    QString con_cabecera(const QString& lineas, const QString& tipo)
    {
        return QStringLiteral("FROM (") + lineas + QStringLiteral(") LEFT JOIN [Cabecera ") + tipo
            + QStringLiteral("] AS C ON M.[Numero] = C.[Numero] ");
    }
    QString desde_articulo_fechas(const QString& tipo) { return con_cabecera(con_articulo(tipo), tipo); }
    QString desde_familia_fechas(const QString& tipo) { return con_cabecera(con_familia(tipo), tipo); }

    // Must stay below the kind names they copy: objects of one source file are initialized in the
    // order they are defined.
    const QStringList kVentas { kFacturasVenta, kAlbaranesVenta };
    const QStringList kCompras { kFacturasCompra, kAlbaranesCompra };

    QString campo_familia(const QVariant& codigo, const QString& campo)
    {
        // The flag tells which half of the sums the field shows: true for units, false for the
        // amount. Families count invoices and delivery notes as sales, without tickets.
        static const QHash<QString, std::pair<QStringList, bool>> sumas {
            { QStringLiteral("Stock Vendido"), { kVentas, true } },
            { QStringLiteral("Importe Vendido"), { kVentas, false } },
            { QStringLiteral("Stock Comprado"), { kCompras, true } },
            { QStringLiteral("Importe Comprado"), { kCompras, false } },
            { QStringLiteral("Stock Notas Venta"), { { kNotasVenta }, true } },
            { QStringLiteral("Importe Notas Venta"), { { kNotasVenta }, false } },
            { QStringLiteral("Stock Notas Compra"), { { kNotasCompra }, true } },
            { QStringLiteral("Importe Notas Compra"), { { kNotasCompra }, false } },
        };
        const QString columna = QStringLiteral("F.[Codigo]");
        const QString donde = columna + QStringLiteral("=?");
        // Sales less purchases, with the notes of each side: 900 and 100 sold against 600 and 50
        // bought give 350.
        if (campo == u"Saldo Actual") {
            const QString t = QStringLiteral("Familias");
            return como_importe(lee(dime_campo_calculado(t, codigo, QStringLiteral("Importe Vendido")))
                + lee(dime_campo_calculado(t, codigo, QStringLiteral("Importe Notas Venta")))
                - lee(dime_campo_calculado(t, codigo, QStringLiteral("Importe Comprado")))
                - lee(dime_campo_calculado(t, codigo, QStringLiteral("Importe Notas Compra"))));
        }
        // The family code is a number, so a key that is not one throws here instead of matching
        // nothing.
        if (auto it = sumas.constFind(campo); it != sumas.constEnd()) {
            const SumaLineas s = suma_lineas(it->first, desde_familia_fechas, columna, clave_numerica(codigo));
            return it->second ? como_cuenta(s.unidades) : como_importe(s.importe);
        }
        if (campo == u"Fecha Ultima Venta" || campo == u"Fecha Ultima Compra") {
            const QStringList& tipos = campo == u"Fecha Ultima Venta" ? kVentas : kCompras;
            return ultima_linea(tipos, desde_familia_fechas, donde, clave_numerica(codigo)).first;
        }
        return {};
    }

    // What the price and stock value fields need of an article; the zeros stand when the article
    // does not exist.
    struct Articulo {
        bool encontrado = false;
        double stock = 0;
        double ultimo_precio = 0;
        // Kept as read, so that an article without a tax type can be told from one whose type has
        // the code 0.
        QVariant tipo_impuesto;
        // In the order of "PVP 1" to "PVP 3", which is what the indexes in campo_articulo's
        // precios refer to.
        double pvp[3] = { 0, 0, 0 };
    };

    Articulo lee_articulo(const QString& tabla, const QVariant& codigo)
    {
        Articulo a;
        auto rs = instantanea(QStringLiteral("SELECT [Stock], [Ultimo Precio Compra], [Tipo Impuesto], [PVP 1], [PVP 2], [PVP 3] "
                                             "FROM [")
                + tabla + QStringLiteral("] WHERE [Referencia]=?"),
            { codigo.toString() });
        if (rs->eof())
            return a;
        a.encontrado = true;
        a.stock = numero_de(rs->value(0));
        a.ultimo_precio = numero_de(rs->value(1));
        a.tipo_impuesto = rs->value(2);
        for (int i = 0; i < 3; ++i)
            a.pvp[i] = numero_de(rs->value(3 + i));
        return a;
    }

    // Tries the line sums first, then the figures derived from them, and reads the article's own
    // row last, for the fields that need it.
    QString campo_articulo(const QString& tabla, const QVariant& codigo, const QString& campo)
    {
        // Unlike a family's, an article's sales include tickets; suma_lineas leaves out those
        // whose sale an invoice already counts.
        static const QHash<QString, std::pair<QStringList, bool>> sumas {
            { QStringLiteral("Stock Vendido"), { { kFacturasVenta, kAlbaranesVenta, kTickets }, true } },
            { QStringLiteral("Importe Total Ventas"), { { kFacturasVenta, kAlbaranesVenta, kTickets }, false } },
            { QStringLiteral("Stock Comprado"), { kCompras, true } },
            { QStringLiteral("Importe Total Compras"), { kCompras, false } },
            { QStringLiteral("Stock Notas Venta"), { { kNotasVenta }, true } },
            { QStringLiteral("Importe Notas Venta"), { { kNotasVenta }, false } },
            { QStringLiteral("Stock Notas Compra"), { { kNotasCompra }, true } },
            { QStringLiteral("Importe Notas Compra"), { { kNotasCompra }, false } },
        };
        // Each of the three prices goes by two names; both give the same figure with tax.
        static const QHash<QString, int> precios {
            { QStringLiteral("PVP Barra"), 0 },
            { QStringLiteral("PVP1 con IVA"), 0 },
            { QStringLiteral("PVP Mesa"), 1 },
            { QStringLiteral("PVP2 con IVA"), 1 },
            { QStringLiteral("PVP Terraza"), 2 },
            { QStringLiteral("PVP3 con IVA"), 2 },
        };
        const QString referencia = codigo.toString();
        const QString columna = QStringLiteral("A.[Referencia]");
        const QString donde = columna + QStringLiteral("=?");
        // Another figure of the same article, read back from its text. Inside a batch these
        // repeated requests are served by the sums already read.
        auto termino = [&](const char* nombre) { return lee(dime_campo_calculado(tabla, codigo, ns(nombre))); };

        if (auto it = sumas.constFind(campo); it != sumas.constEnd()) {
            const SumaLineas s = suma_lineas(it->first, desde_articulo_fechas, columna, referencia);
            return it->second ? como_cuenta(s.unidades) : como_importe(s.importe);
        }
        // Sales less purchases, plus sale notes, less purchase notes: 500 - 300 + 80 - 20 gives
        // 260.
        if (campo == u"Beneficio Actual")
            return como_importe(((termino("Importe Total Ventas") - termino("Importe Total Compras")) + termino("Importe Notas Venta"))
                - termino("Importe Notas Compra"));
        // How much of this article went out inside others. If it enters one compound with 2 units
        // and another with 3, and these sold 10 and 4, the units are 2 × 10 + 3 × 4 = 32. Only the
        // compounds' own sales are asked for, so a compound inside another is not followed
        // further.
        if (campo == u"Stock Vendido en Compuestos" || campo == u"Importe Ventas en Compuestos") {
            const bool unidades = campo == u"Stock Vendido en Compuestos";
            std::vector<std::tuple<QString, double, double>> filas;
            {
                // The components are copied into a list and the row set is closed before the loop,
                // which runs at least one sales lookup per compound.
                auto rs = instantanea(QStringLiteral("SELECT M.[Articulo], M.[Cantidad], M.[Precio] FROM [Articulos Compuestos] AS M "
                                                     "WHERE M.[Referencia]=? ORDER BY M.[Articulo]"),
                    { referencia });
                for (; !rs->eof(); rs->moveNext())
                    filas.emplace_back(rs->value(0).toString(), numero_de(rs->value(1)), numero_de(rs->value(2)));
            }
            double total = 0;
            for (const auto& [compuesto, cantidad, precio] : filas) {
                // The quantity per compound is taken in whole units, halves to even: 1.5 counts as
                // 2 and 0.5 as 0, so a small fraction adds nothing.
                const double q = std::nearbyint(lee(como_cantidad(cantidad)));
                const double s = lee(dime_campo_calculado(tabla, compuesto, QStringLiteral("Stock Vendido")));
                // The amount uses the component's price in the compound, not the article's: 10
                // sold with 2 units at 1.50 add 10 × 3.00 = 30.00.
                if (unidades)
                    total = q * s + total;
                else
                    total = s * (q * lee(como_importe(precio))) + total;
            }
            return unidades ? como_cantidad(total) : como_importe(total);
        }
        if (campo == u"Fecha Ultima Venta" || campo == u"Ultimo Precio Venta")
            return campo == u"Fecha Ultima Venta" ? ultima_linea(kVentas, desde_articulo_fechas, donde, referencia).first
                                                  : ultima_linea(kVentas, desde_articulo_fechas, donde, referencia).second;
        if (campo == u"Fecha Ultima Compra")
            return ultima_linea(kCompras, desde_articulo_fechas, donde, referencia).first;
        // Purchases of 100.00 over 8 units give 12.50. Without units bought the answer is 0, which
        // avoids the division by zero.
        if (campo == u"Coste Promedio") {
            const double c = termino("Importe Total Compras");
            const double u = termino("Stock Comprado");
            return como_importe(u != 0 ? c / u : 0.0);
        }
        const auto precio = precios.constFind(campo);
        // Unknown fields leave here, before the article is read. From this point on the field is
        // one of the two stock values or a key of precios.
        if (campo != u"Valor Ultimo" && campo != u"Valor Promedio" && precio == precios.constEnd())
            return {};
        const Articulo a = lee_articulo(tabla, codigo);
        // A known field of an article that does not exist gives a formatted zero, unlike an
        // unknown field, which gives an empty text.
        if (!a.encontrado)
            return como_importe(0);
        // The price is brought to the currency's decimals before it is multiplied, so the value
        // agrees with the price as it is shown.
        if (campo == u"Valor Ultimo")
            return como_importe(lee(como_importe(a.ultimo_precio)) * a.stock);
        if (campo == u"Valor Promedio")
            return como_importe(a.stock * termino("Coste Promedio"));
        // Without a tax type, or with one that is not in the table, the rate stays 0 and the price
        // comes out as stored.
        double tipo = 0;
        if (a.tipo_impuesto.isValid() && !a.tipo_impuesto.isNull())
            tipo = agregado(QStringLiteral("SELECT [IVA] FROM [Tipos de Impuestos] WHERE [Codigo]=?"), { a.tipo_impuesto });
        // The iterator is valid here: the two fields without an entry in precios have returned
        // above.
        const double p = a.pvp[*precio];
        // The rate is a percentage: a price of 10 at 21 gives 10 + 10 × 21 / 100 = 12.10.
        return como_importe(p + p * tipo / 100.0);
    }

} // namespace

// Only the outermost batch of a thread creates the store; one made inside it keeps a null m_lote
// and uses the store already there. Sums once read are not refreshed, so lines written while the
// batch lives may be missing from its figures.
LoteCamposCalculados::LoteCamposCalculados()
    : m_lote(g_lote ? nullptr : new LoteSumas)
{
    if (m_lote)
        g_lote = static_cast<LoteSumas*>(m_lote);
}

// A nested batch has nothing to release and must not close the outer one's. The owner has to end
// on the thread that created it, because g_lote is separate for each thread.
LoteCamposCalculados::~LoteCamposCalculados()
{
    if (!m_lote)
        return;
    // Cleared before the store is deleted, so later requests go back to querying their own key.
    g_lote = nullptr;
    delete static_cast<LoteSumas*>(m_lote);
}

// Table and field names are compared exactly, letter case included. It is re-entered for the parts
// of composite figures, so a field must not depend on itself, directly or through another, or the
// calls would not end.
QString dime_campo_calculado(const QString& tabla, const QVariant& codigo, const QString& campo)
{
    for (const CasoCabecera& caso : casos_cabecera())
        if (caso.tablas.contains(tabla))
            return campo_cabecera(caso, tabla, codigo, campo);
    if (tabla == u"Articulos")
        return campo_articulo(tabla, codigo, campo);
    if (tabla == u"Familias")
        return campo_familia(codigo, campo);
    // Tables that are neither documents, articles nor families are looked up among the parties.
    const auto& r = ramas();
    if (auto it = r.constFind(tabla); it != r.constEnd())
        return campo_parte(tabla, it.value(), codigo, campo);
    return {};
}

} // namespace vq::documentos
