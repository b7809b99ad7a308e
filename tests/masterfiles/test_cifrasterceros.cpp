// The figures of customers and suppliers over one or both company files:
// the statistics rows and balance by ModoB and date range, month by month
// across a year end, and the documents with their balance, sums and
// "Entrega" (converted into the main currency).
#include "core/empresa.h"
#include "core/estado.h"
#include "masterfiles/cifrasterceros.h"
#include "platform/error.h"
#include "tests/masterfiles/empresa_terceros_cifras.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::maestros;

namespace {

// Each test asks for a request with pide, runs one of the three calculators and compares text. The
// fixture supplies the documents of files 01 and 02; a test that needs others adds them before its
// first calculation.
class CifrasTerceros : public test::EmpresaTercerosCifras {
protected:
    // A range is asked for as soon as desde is not null. An empty string is not null, so "" still
    // turns the range on and reaches the calculator as a bad date, while leaving the argument out
    // means no range.
    static PeticionCifras pide(FichaCifras f, const char* codigo = "1", bool otras = false, bool modo_b = false,
        const char* desde = nullptr, const char* hasta = nullptr)
    {
        PeticionCifras p;
        p.ficha = f;
        p.codigo = QString::fromUtf8(codigo);
        p.otras_empresas = otras;
        p.modo_b = modo_b;
        if (desde) {
            p.con_fechas = true;
            p.desde = QString::fromUtf8(desde);
            p.hasta = QString::fromUtf8(hasta);
        }
        return p;
    }
    static QStringList textos(const QVector<FilaCifra>& f)
    {
        QStringList t;
        for (const auto& x : f)
            t << x.concepto + u'=' + x.valor;
        return t;
    }
    static QStringList textos(const AcumuladosCifras& a)
    {
        QStringList t;
        for (const auto& x : a.filas)
            t << x.join(u'|');
        return t;
    }
    // Joins kind, number, date, amount and Entrega. A row without Entrega ends in a bar with
    // nothing after it, which keeps "no Entrega" apart from an Entrega of 0,00.
    static QStringList filas(const DocumentosCifras& d)
    {
        QStringList t;
        for (const auto& f : d.filas)
            t << QStringList { f.documento, f.numero, f.fecha, f.importe, f.entrega }.join(u'|');
        return t;
    }
    // The company files in the order the other-companies passes read them.
    static QStringList orden()
    {
        // Walks the companies with the same function and collects the file names alone; the
        // database handed to the callback is not used.
        QStringList r;
        recorre_empresas(true, [&](db::Database&, const QString& f) { r << f; });
        return r;
    }
    static QStringList l(std::initializer_list<const char*> v)
    {
        QStringList r;
        for (const char* s : v)
            r << QString::fromUtf8(s);
        return r;
    }
};

// The customer's balance is invoices less paid receipts, plus tickets less what was collected on
// them: 150,00 - 100,00 + 30,00 - 30,00 = 50,00. For January it is 100,00 + 20,00 - 20,00, and
// over both files 180,00 - 130,00 + 35,00 - 35,00.
TEST_F(CifrasTerceros, CustomerStatisticsByModeRangeAndFiles)
{
    const auto C = FichaCifras::Cliente;
    // When two files hold an invoice of the same latest date, the reading order decides whose
    // amount is shown. The test asks for that order instead of assuming it, and picks 50,00 or
    // 30,00 to match.
    const bool primero_01 = orden().first() == u"01.MDB";
    // The pesetas ticket's Entrega counts as 10,00 €, not 1.664.
    EXPECT_EQ(textos(calcula_estadisticas_cifras(pide(C))),
        l({ "Saldo Actual=50,00", "Nº Total Facturas=3", "Importe Total Facturas=150,00", "Nº Total Recibos=1",
            "Importe Total Recibos=100,00", "Nº Total Tickets=2", "Importe Total Tickets=30,00",
            "Importe Cobrado de Tickets=30,00", "Fecha Ultima Factura=29-02-2024", "Importe Ultima Factura=50,00",
            "Fecha Primera Factura=31-12-2023", "Importe Primera Factura=0,00" }));
    // The notes put four rows between receipts and tickets, at positions 5 to 8, so every later
    // row moves down by four.
    const QStringList b = textos(calcula_estadisticas_cifras(pide(C, "1", false, true)));
    // An ASSERT, as the lines after it index into the list.
    ASSERT_EQ(b.size(), 16);
    EXPECT_EQ(b.mid(5, 4), l({ "Nº Total Notas=1", "Importe Total Notas=15,00", "Nº Total Cobros de Notas=1",
                               "Importe Total Cobros de Notas=15,00" }));
    // The note of 15,00 and its collection of 15,00 cancel out, so the balance is the same in both
    // modes.
    EXPECT_EQ(b[0], QStringLiteral("Saldo Actual=50,00"));

    struct Caso {
        const char* que;
        PeticionCifras p;
        // Only the rows a case is about, by position in the list of twelve without notes: 0 is the
        // balance, 8 and 9 the date and amount of the last invoice, 10 and 11 those of the first.
        std::vector<std::pair<int, const char*>> esperado; // row and value
    };
    // A range whose start is after its end is no error: the counts are zero and the dates and
    // amounts of the first and last invoice are empty, just as for a customer without documents.
    const Caso casos[] = {
        // Receipts by due date: the paid one of February is outside January.
        { "enero", pide(C, "1", false, false, "01-01-2024", "31-01-2024"),
            { { 0, "100,00" }, { 1, "1" }, { 3, "0" }, { 5, "1" }, { 7, "20,00" }, { 8, "10-01-2024" }, { 10, "10-01-2024" } } },
        { "one day", pide(C, "1", false, false, "29-02-2024", "29-02-2024"), { { 1, "1" }, { 2, "50,00" }, { 5, "0" } } },
        { "start after end", pide(C, "1", false, false, "01-03-2024", "01-01-2024"),
            { { 0, "0,00" }, { 1, "0" }, { 2, "0,00" }, { 8, "" }, { 9, "" }, { 11, "" } } },
        { "no documents", pide(C, "2"), { { 0, "0,00" }, { 1, "0" }, { 7, "0,00" }, { 8, "" }, { 10, "" } } },
        // Of the two invoices of the same latest date the file read first
        // keeps its own.
        { "both files", pide(C, "1", true),
            { { 0, "50,00" }, { 1, "4" }, { 2, "180,00" }, { 3, "2" }, { 4, "130,00" }, { 5, "3" }, { 7, "35,00" },
                { 8, "29-02-2024" }, { 9, primero_01 ? "50,00" : "30,00" }, { 10, "31-12-2023" } } },
    };
    for (const Caso& c : casos) {
        const QVector<FilaCifra> f = calcula_estadisticas_cifras(c.p);
        // The twelve rows are there even when nothing was found. The test stops here otherwise,
        // since the positions read below would be wrong or out of bounds.
        ASSERT_EQ(f.size(), 12) << c.que;
        for (const auto& [fila, valor] : c.esperado)
            EXPECT_EQ(f[fila].valor, QString::fromUtf8(valor)) << c.que << " row " << fila;
    }
}

// Of the invoices of one date, the highest number is the last and the
// lowest the first, whatever order they were written in.
TEST_F(CifrasTerceros, TheLastOfOneDateIsTheHighestNumber)
{
    // Supplier 2 gets only the invoices written here, and customer 2 has no documents of his own,
    // so the two share one set of expectations.
    carpeta.añade_fila(QStringLiteral("Proveedores"), test::m({ { "Codigo", 2 }, { "Razon Social", QStringLiteral("Otro") } }));
    const QDate dia(2024, 6, 7);
    // Written with the middle number first and the lowest last. Taking the first row read would
    // give 12,00 and the last one read 9,00 as the latest amount; only comparing numbers gives
    // 24,00 for invoice 13 and 9,00 for invoice 11.
    for (const auto& [numero, precio] : { std::pair { 12, 12.0 }, { 13, 24.0 }, { 11, 9.0 } }) {
        documento(QStringLiteral("Facturas de Venta"), numero, test::m({ { "Fecha", dia }, { "Cliente", 2 } }),
            { { QStringLiteral("A"), 1, precio, 0, 0 } });
        documento(QStringLiteral("Facturas de Compra"), numero, test::m({ { "Fecha", dia }, { "Proveedor", 2 } }),
            { { QStringLiteral("A"), 1, precio, 0, 0 } });
    }
    for (FichaCifras f : { FichaCifras::Cliente, FichaCifras::Proveedor }) {
        const QStringList t = textos(calcula_estadisticas_cifras(pide(f, "2")));
        // Attaches the whole list to a failure of the four checks, which otherwise would only say
        // that a text is missing.
        SCOPED_TRACE(t.join(u' ').toStdString());
        EXPECT_TRUE(t.contains(QStringLiteral("Fecha Ultima Factura=07-06-2024")));
        EXPECT_TRUE(t.contains(QStringLiteral("Importe Ultima Factura=24,00")));
        EXPECT_TRUE(t.contains(QStringLiteral("Fecha Primera Factura=07-06-2024")));
        EXPECT_TRUE(t.contains(QStringLiteral("Importe Primera Factura=9,00")));
    }
}

// The supplier's balance is invoices less paid payments, 48,40 - 48,40 = 0,00. The latest invoice
// amounts to 0,00 and is still the latest: the date decides, not the amount.
TEST_F(CifrasTerceros, SupplierStatisticsAndTheLaterFileReplaces)
{
    const auto P = FichaCifras::Proveedor;
    EXPECT_EQ(textos(calcula_estadisticas_cifras(pide(P))),
        l({ "Saldo Actual=0,00", "Nº Total Facturas=2", "Importe Total Facturas=48,40", "Nº Total Pagos=1",
            "Importe Total Pagos=48,40", "Fecha Ultima Factura=31-01-2024", "Importe Ultima Factura=0,00",
            "Fecha Primera Factura=10-01-2024", "Importe Primera Factura=48,40" }));
    const QVector<FilaCifra> b = calcula_estadisticas_cifras(pide(P, "1", false, true));
    // Nine rows plus four of the notes. These follow the payments, so position 7 is the number of
    // payments of notes.
    ASSERT_EQ(b.size(), 13);
    EXPECT_EQ(b[7].concepto + u'=' + b[7].valor, QStringLiteral("Nº Total Pagos de Notas=1"));
    // A purchase note of 8,00 and its payment of 8,00 leave the balance at zero.
    EXPECT_EQ(b[0].valor, QStringLiteral("0,00"));
    // A strictly later invoice in 02 replaces 01's latest.
    const QVector<FilaCifra> ambas = calcula_estadisticas_cifras(pide(P, "1", true));
    // File 02 adds an invoice of 100,00 and no paid payment, so the balance rises by the full
    // amount.
    EXPECT_EQ(ambas[0].valor, QStringLiteral("100,00"));
    EXPECT_EQ(ambas[5].valor, QStringLiteral("15-03-2024"));
    EXPECT_EQ(ambas[6].valor, QStringLiteral("100,00"));
    // The first invoice is still the one of file 01: the later file replaces the last date without
    // touching the first.
    EXPECT_EQ(ambas[7].valor, QStringLiteral("10-01-2024"));

    // Bad dates and codes fail before any figure.
    for (FichaCifras f : { FichaCifras::Cliente, P }) {
        // The empty start has to be refused, not read as "no lower limit".
        EXPECT_THROW(calcula_estadisticas_cifras(pide(f, "1", false, false, "", "31-01-2024")), VqError);
        EXPECT_THROW(calcula_estadisticas_cifras(pide(f, "1", false, false, "1' OR 1=1", "31-01-2024")), VqError);
        // A customer or supplier code must be a number, so an empty one fails instead of finding
        // nobody.
        EXPECT_THROW(calcula_estadisticas_cifras(pide(f, "")), VqError);
        // The whole text has to be a number; one that merely begins with a digit is refused, and
        // the document list applies the rule as the statistics do.
        EXPECT_THROW(carga_documentos_cifras(pide(f, "1 OR 1=1"), { QStringLiteral("Facturas de Venta") }, false), VqError);
    }
}

// December to March are four months, and the means divide by four whether a month has documents or
// not: 150,00 / 4 = 37,50 and 3 / 4 = 0,75. The year belongs to the month, so December 2023 comes
// before January 2024.
TEST_F(CifrasTerceros, MonthsFromTheFirstDocumentAcrossTheYearEnd)
{
    const auto C = FichaCifras::Cliente;
    const AcumuladosCifras a = calcula_acumulados_cifras(pide(C), QDate(2024, 3, 10));
    // The texts are compared exactly, including the space that ends "Importe Recibos ".
    EXPECT_EQ(a.columnas, l({ "Mes y Año", "Nº Facturas", "Importe Facturas", "Nº Recibos", "Importe Recibos ", "Nº Tickets",
                              "Importe Tickets", "Cobrado de Tickets" }));
    // Three series for seven figure columns: invoices and receipts have a number and an amount
    // each, tickets also have what was collected.
    EXPECT_EQ(a.series, l({ "Facturas de Venta", "Recibos de Cliente", "Tickets de Venta" }));
    // The invoice without lines of 31 December opens the months; the
    // pending receipt of March never counts.
    EXPECT_EQ(textos(a),
        l({ "diciembre 2023|1|0,00|0|0,00|0|0,00|0,00", "enero 2024|1|100,00|0|0,00|1|20,00|20,00",
            "febrero 2024|1|50,00|1|100,00|1|10,00|10,00", "marzo 2024|0|0,00|0|0,00|0|0,00|0,00",
            "Suma|3|150,00|1|100,00|2|30,00|30,00", "Media Mensual|0,75|37,50|0,25|25,00|0,5|7,50|7,50" }));
    // February is month 2 counted from December. There is one amount per series, so the collected
    // column has no entry of its own here.
    EXPECT_EQ(a.importes[2], (QVector<Currency> { Currency::fromInt(50), Currency::fromInt(100), Currency::fromInt(10) }));
    // The last day of the month is in it.
    EXPECT_EQ(calcula_acumulados_cifras(pide(C), QDate(2024, 2, 29)).filas[2].value(2), QStringLiteral("50,00"));
    // Both files: 02's invoice in February, its receipt and a ticket later
    // in the current month in March.
    const AcumuladosCifras b = calcula_acumulados_cifras(pide(C, "1", true), QDate(2024, 3, 10));
    // 50,00 of file 01 and 30,00 of file 02, two invoices in the one February row.
    EXPECT_EQ(b.filas[2].mid(1, 2), l({ "2", "80,00" }));
    // The receipt and the ticket are dated after the 10 March passed as today, and still count:
    // the current month is taken up to its end.
    EXPECT_EQ(b.filas[3], l({ "marzo 2024", "0", "0,00", "1", "30,00", "1", "5,00", "5,00" }));
    // ModoB: the notes columns before the tickets'.
    const AcumuladosCifras n = calcula_acumulados_cifras(pide(C, "1", false, true), QDate(2024, 3, 10));
    // The eight columns plus number and amount for the notes and for their collections; the
    // tickets keep the last three places.
    ASSERT_EQ(n.columnas.size(), 12);
    EXPECT_EQ(n.series.size(), 5);
    EXPECT_EQ(n.filas[2], l({ "febrero 2024", "1", "50,00", "1", "100,00", "1", "15,00", "1", "15,00", "1", "10,00", "10,00" }));
    // Nothing: the current month alone.
    EXPECT_EQ(textos(calcula_acumulados_cifras(pide(C, "2"), QDate(2024, 3, 10))),
        l({ "marzo 2024|0|0,00|0|0,00|0|0,00|0,00", "Suma|0|0,00|0|0,00|0|0,00|0,00",
            "Media Mensual|0|0,00|0|0,00|0|0,00|0,00" }));

    // Two months, January and February, so the means are halves: 48,40 / 2 = 24,20 and 8,00 / 2 =
    // 4,00.
    const AcumuladosCifras p = calcula_acumulados_cifras(pide(FichaCifras::Proveedor, "1", false, true), QDate(2024, 2, 10));
    EXPECT_EQ(p.columnas, l({ "Mes y Año", "Nº Facturas", "Importe Facturas", "Nº Pagos", "Importe Pagos", "Nº Notas Compra",
                              "Importe Notas de Compra", "Nº Pagos de Notas", "Importe Pagos de Notas" }));
    // The series name the document kind and the columns the figure, so the two lists differ in
    // wording as well as in length.
    EXPECT_EQ(p.series, l({ "Facturas de Compra", "Pagos a Proveedores", "Notas de Compra", "Pagos de Notas" }));
    EXPECT_EQ(textos(p),
        l({ "enero 2024|2|48,40|1|48,40|0|0,00|0|0,00", "febrero 2024|0|0,00|0|0,00|1|8,00|1|8,00",
            "Suma|2|48,40|1|48,40|1|8,00|1|8,00", "Media Mensual|1|24,20|0,5|24,20|0,5|4,00|0,5|4,00" }));
}

// Here every receipt or payment counts, pending ones too, unlike in the statistics: the customer's
// receipts come to 140,00 and the balance to 10,00 where the statistics say 50,00. Within a kind
// the rows go from the highest number down, so invoice 2 of December stands before invoice 1 of
// January.
TEST_F(CifrasTerceros, DocumentsWithTheirBalanceAndEntrega)
{
    const auto C = FichaCifras::Cliente;
    QStringList todos = tipos_documentos_cifras(C, false);
    ASSERT_EQ(todos.takeFirst(), QStringLiteral("[Todos]"));
    const DocumentosCifras d = carga_documentos_cifras(pide(C), todos, true);
    EXPECT_TRUE(d.con_entrega);
    EXPECT_EQ(filas(d),
        l({ "Tickets de Venta|100002|15-02-2024|10,00|10,00", "Tickets de Venta|100001|31-01-2024|20,00|20,00",
            "Presupuestos de Venta|1|05-01-2024|30,00|", "Facturas de Venta|3|29-02-2024|50,00|",
            "Facturas de Venta|2|31-12-2023|0,00|", "Facturas de Venta|1|10-01-2024|100,00|",
            "Recibos de Clientes|2|10-03-2024|40,00|", "Recibos de Clientes|1|10-02-2024|100,00|" }));
    // 150 invoices + 30 tickets - 30 handed over - 140 receipts; the quote
    // is listed, not counted.
    EXPECT_EQ(d.total, Currency::fromInt(10));

    struct Caso {
        const char* que;
        PeticionCifras p;
        const char* tipo;
        // A default Currency is zero. For tickets that is a real result, 30,00 less 30,00 handed
        // over; for the customer without documents it is the empty sum, and the row count tells
        // the two apart.
        Currency total;
        int filas;
    };
    // Asked for alone, a kind counts with its plain sum: the quote gives 30,00 and the receipt
    // 100,00, although in the balance over all kinds the quote counts nothing and receipts are
    // subtracted.
    const Caso casos[] = {
        { "tickets less what was handed over", pide(C), "Tickets de Venta", Currency(), 2 },
        { "quotes", pide(C), "Presupuestos de Venta", Currency::fromInt(30), 1 },
        { "one day", pide(C, "1", false, false, "10-02-2024", "10-02-2024"), "Recibos de Clientes", Currency::fromInt(100), 1 },
        { "both files", pide(C, "1", true), "Facturas de Venta", Currency::fromInt(180), 4 },
        { "supplier invoices", pide(FichaCifras::Proveedor), "Facturas de Compra", Currency::fromDouble(48.40), 2 },
        { "nothing", pide(C, "2"), "Facturas de Venta", Currency(), 0 },
    };
    for (const Caso& c : casos) {
        const DocumentosCifras r = carga_documentos_cifras(c.p, { QString::fromUtf8(c.tipo) }, false);
        EXPECT_EQ(r.total, c.total) << c.que;
        EXPECT_EQ(r.filas.size(), c.filas) << c.que;
    }

    // Both files under "[Todos]": the other file's rows name their company.
    const DocumentosCifras ambas = carga_documentos_cifras(pide(C, "1", true), todos, true);
    // File 02 adds 30,00 invoiced and 5,00 in a ticket, and takes away 5,00 handed over and 30,00
    // of its receipt, so the balance does not move. The row count below is what shows its
    // documents were read: 8 + 3 = 11.
    EXPECT_EQ(ambas.total, Currency::fromInt(10));
    ASSERT_EQ(ambas.filas.size(), 11);
    // With several files the company text ends in the file name in brackets, on the rows of the
    // main file too.
    for (const FilaDocumentoCifras& f : ambas.filas)
        EXPECT_TRUE(f.empresa.endsWith(u'(' + f.fichero + u')')) << f.empresa.toStdString();
    // The invoice, the receipt and the ticket of file 02.
    EXPECT_EQ(std::count_if(ambas.filas.begin(), ambas.filas.end(), [](const auto& f) { return f.fichero == u"02.MDB"; }), 3);

    // Suppliers: orders and delivery notes listed only; no Entrega.
    QStringList compras = tipos_documentos_cifras(FichaCifras::Proveedor, false);
    compras.removeFirst();
    const DocumentosCifras p = carga_documentos_cifras(pide(FichaCifras::Proveedor), compras, true);
    EXPECT_FALSE(p.con_entrega);
    EXPECT_EQ(p.filas.size(), 5);
    // Invoices of 48,40 less payments of 58,40. The statistics count 48,40 paid, so the other
    // 10,00 are payments not yet made.
    EXPECT_EQ(p.total, Currency::fromInt(-10));
    // The sign is what a kind contributes to the balance over all kinds: 0 lists the document
    // without counting it, -1 subtracts it.
    EXPECT_EQ(signo_saldo_tercero(QStringLiteral("Albaranes de Compra")), 0);
    EXPECT_EQ(signo_saldo_tercero(QStringLiteral("Pagos de Notas de Compra")), -1);
}

} // namespace
