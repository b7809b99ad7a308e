// The figures of rooms, waiters, articles and families over the documents of
// one or both company files: statistics by date range, month by month, and
// the documents of an article or a waiter with their sums.
#include "core/estado.h"
#include "masterfiles/cifrasmaestras.h"
#include "platform/error.h"
#include "tests/masterfiles/empresa_cifras.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::maestros;

namespace {

// Helpers that let a case be one request and one list of strings: pide and entre build the
// request, textos flattens what the calculators return, and l builds the expected list. The
// helpers are static and keep nothing between calls, so the figures depend only on the request and
// on the documents the fixture and the test have written.
class CifrasMaestras : public test::EmpresaCifras {
protected:
    // Sets no date range, so a request straight from here counts every date; entre adds the range.
    // The defaults ask for the main file alone and leave the notes kinds out, which is what most
    // expectations below start from.
    static PeticionCifras pide(FichaCifras f, const char* codigo, bool otras = false, bool modo_b = false)
    {
        PeticionCifras p;
        p.ficha = f;
        p.codigo = QString::fromUtf8(codigo);
        p.otras_empresas = otras;
        p.modo_b = modo_b;
        return p;
    }
    // Takes the request by value and returns the changed copy, so calls nest around pide. The
    // dates travel as dd-MM-yyyy text and are not parsed here: that is what lets a test hand over
    // text that is no date and see the calculator refuse it.
    static PeticionCifras entre(PeticionCifras p, const char* desde, const char* hasta)
    {
        p.con_fechas = true;
        p.desde = QString::fromUtf8(desde);
        p.hasta = QString::fromUtf8(hasta);
        return p;
    }
    // One string per row, as "Stock Vendido=5,50". Comparing the whole list checks label,
    // formatted value and row order at once, so a concept that is added, renamed or moved breaks
    // the expectations even when its figure is right.
    static QStringList textos(const QVector<FilaCifra>& f)
    {
        QStringList t;
        for (const auto& x : f)
            t << x.concepto + u'=' + x.valor;
        return t;
    }
    // Month rows first, then "Suma" and "Media Mensual", each with its cells joined by a bar. The
    // column titles are not part of the text, so they need a check of their own.
    static QStringList textos(const AcumuladosCifras& a)
    {
        QStringList t;
        for (const auto& x : a.filas)
            t << x.join(u'|');
        return t;
    }
    // Decodes as UTF-8 because the labels hold letters outside ASCII, such as the "º" of "Nº" and
    // the "ñ" of "Año"; this source must stay saved as UTF-8 for the comparisons to hold.
    static QStringList l(std::initializer_list<const char*> v)
    {
        QStringList r;
        for (const char* s : v)
            r << QString::fromUtf8(s);
        return r;
    }
};

// The balances can be traced from the rows under them. Article COLA: 55,00 sold + 2,00 in
// compounds - 57,50 bought = -0,50; the notes add 10,00 - 8,00 and give 1,50. The family leaves
// the compounds out: 60,50 - 57,50 = 3,00. Over both files COLA gains 4,00 units and 50,00, so
// 105,00 + 2,00 - 57,50 = 49,50.
TEST_F(CifrasMaestras, StatisticsOfEachKindByFileAndRange)
{
    // The request is built in the table and only run in the loop further down, so the stray file
    // written in between is already in the folder when the first case is calculated.
    struct Caso {
        const char* nombre;
        PeticionCifras p;
        QStringList esperado;
    };
    const Caso casos[] = {
        { "room 1: its tables' tickets only", pide(FichaCifras::Salon, "1"),
            l({ "Nº Total Tickets=1", "Importe Total Tickets=41,41" }) },
        { "room 3", pide(FichaCifras::Salon, "3"), l({ "Nº Total Tickets=1", "Importe Total Tickets=11,00" }) },
        { "room 1 over both files", pide(FichaCifras::Salon, "1", true),
            l({ "Nº Total Tickets=2", "Importe Total Tickets=61,41" }) },
        { "waiter: tickets and paid payments only", pide(FichaCifras::Camarero, "4"),
            l({ "Nº Total Tickets=2", "Importe Total Tickets=52,41", "Nº Total Pagos=1", "Importe Total Pagos=50,00" }) },
        { "waiter over both files", pide(FichaCifras::Camarero, "4", true),
            l({ "Nº Total Tickets=3", "Importe Total Tickets=72,41", "Nº Total Pagos=1", "Importe Total Pagos=50,00" }) },
        { "waiter, one day", entre(pide(FichaCifras::Camarero, "4"), "02-05-2024", "02-05-2024"),
            l({ "Nº Total Tickets=1", "Importe Total Tickets=11,00", "Nº Total Pagos=0", "Importe Total Pagos=0,00" }) },
        { "a room without tickets", pide(FichaCifras::Salon, "8"),
            l({ "Nº Total Tickets=0", "Importe Total Tickets=0,00" }) },
        // Ticket lines net of their tax; quantities keep their decimals.
        { "article", pide(FichaCifras::Articulo, "COLA"),
            l({ "Beneficio Actual=-0,50", "Stock Vendido=5,50", "Importe Total Ventas=55,00",
                "Stock Vendido en Compuestos=1,00", "Importe Ventas en Compuestos=2,00", "Stock Comprado=11,50",
                "Importe Total Compras=57,50", "Fecha Ultima Venta=02-05-2024", "Ultimo Precio Venta=11,00",
                "Fecha Ultima Compra=15-03-2024", "Ultimo Precio Compra=5,00" }) },
        { "article with the notes kinds", pide(FichaCifras::Articulo, "COLA", false, true),
            l({ "Beneficio Actual=1,50", "Stock Vendido=5,50", "Importe Total Ventas=55,00",
                "Stock Vendido en Compuestos=1,00", "Importe Ventas en Compuestos=2,00", "Stock Comprado=11,50",
                "Importe Total Compras=57,50", "Stock Notas Venta=1,00", "Importe Notas Venta=10,00",
                "Stock Notas Compra=2,00", "Importe Notas Compra=8,00", "Fecha Ultima Venta=02-05-2024",
                "Ultimo Precio Venta=11,00", "Fecha Ultima Compra=15-03-2024", "Ultimo Precio Compra=5,00" }) },
        // The ticket's price as stored, tax included; the compound rows do
        // not follow the range.
        { "article, one day", entre(pide(FichaCifras::Articulo, "COLA"), "20-04-2024", "20-04-2024"),
            l({ "Beneficio Actual=22,00", "Stock Vendido=2,00", "Importe Total Ventas=20,00",
                "Stock Vendido en Compuestos=1,00", "Importe Ventas en Compuestos=2,00", "Stock Comprado=0,00",
                "Importe Total Compras=0,00", "Fecha Ultima Venta=20-04-2024", "Ultimo Precio Venta=12,10",
                "Fecha Ultima Compra=", "Ultimo Precio Compra=" }) },
        // The other file's AGUA line does not count: AGUA is not on that file.
        { "article over both files", pide(FichaCifras::Articulo, "COLA", true),
            l({ "Beneficio Actual=49,50", "Stock Vendido=9,50", "Importe Total Ventas=105,00",
                "Stock Vendido en Compuestos=1,00", "Importe Ventas en Compuestos=2,00", "Stock Comprado=11,50",
                "Importe Total Compras=57,50", "Fecha Ultima Venta=01-06-2024", "Ultimo Precio Venta=10,00",
                "Fecha Ultima Compra=15-03-2024", "Ultimo Precio Compra=5,00" }) },
        { "a reference with a quote matches literally", pide(FichaCifras::Articulo, "O'NEIL"),
            l({ "Beneficio Actual=1,00", "Stock Vendido=1,00", "Importe Total Ventas=1,00",
                "Stock Vendido en Compuestos=0,00", "Importe Ventas en Compuestos=0,00", "Stock Comprado=0,00",
                "Importe Total Compras=0,00", "Fecha Ultima Venta=20-04-2024", "Ultimo Precio Venta=1,21",
                "Fecha Ultima Compra=", "Ultimo Precio Compra=" }) },
        { "an article without lines", pide(FichaCifras::Articulo, "NADA"),
            l({ "Beneficio Actual=0,00", "Stock Vendido=0,00", "Importe Total Ventas=0,00",
                "Stock Vendido en Compuestos=0,00", "Importe Ventas en Compuestos=0,00", "Stock Comprado=0,00",
                "Importe Total Compras=0,00", "Fecha Ultima Venta=", "Ultimo Precio Venta=", "Fecha Ultima Compra=",
                "Ultimo Precio Compra=" }) },
        // COLA, AGUA and O'NEIL; not the deleted article, not MENU.
        { "family", pide(FichaCifras::Familia, "7"),
            l({ "Saldo Actual=3,00", "Stock Vendido=7,75", "Importe Vendido=60,50", "Stock Comprado=11,50",
                "Importe Comprado=57,50", "Fecha Ultima Venta=02-05-2024", "Fecha Ultima Compra=15-03-2024" }) },
        { "family with the notes kinds", pide(FichaCifras::Familia, "7", false, true),
            l({ "Saldo Actual=5,00", "Stock Vendido=7,75", "Importe Vendido=60,50", "Stock Comprado=11,50",
                "Importe Comprado=57,50", "Stock Notas Venta=1,00", "Importe Notas Venta=10,00",
                "Stock Notas Compra=2,00", "Importe Notas Compra=8,00", "Fecha Ultima Venta=02-05-2024",
                "Fecha Ultima Compra=15-03-2024" }) },
        { "family over both files", pide(FichaCifras::Familia, "7", true),
            l({ "Saldo Actual=53,00", "Stock Vendido=11,75", "Importe Vendido=110,50", "Stock Comprado=11,50",
                "Importe Comprado=57,50", "Fecha Ultima Venta=01-06-2024", "Fecha Ultima Compra=15-03-2024" }) },
    };
    // A file of the folder that is no company file name is never opened.
    QFile ajeno(carpeta.ruta(QStringLiteral("100.MDB")));
    // An ASSERT, because without the file on disk the cases over both files would pass and prove
    // nothing about skipping it.
    ASSERT_TRUE(ajeno.open(QIODevice::WriteOnly));
    // The content is plain text on purpose: a calculator that tried to read it as a company
    // database would find no tables there.
    ajeno.write("no es una base de datos");
    // Closing flushes the text to disk before any case looks through the folder.
    ajeno.close();
    // EXPECT and not ASSERT, so one wrong figure does not hide the cases after it; the name tells
    // which request failed.
    for (const Caso& c : casos)
        EXPECT_EQ(textos(calcula_estadisticas_cifras(c.p)), c.esperado) << c.nombre;
}

// An invoice kept in pesetas counts in euros: 1.664 pesetas are 10,00, its
// price too.
TEST_F(CifrasMaestras, LinesOfTheOtherCurrencyCountInTheMainOne)
{
    // Number 2, since the fixture already has an invoice 1 for this article. Its date is later
    // than the last sale of 02-05-2024, so the new line must supply the last date and the last
    // price as well as add to the sums.
    documento(QStringLiteral("Facturas de Venta"), 2, test::m({ { "Fecha", QDate(2024, 6, 20) }, { "Cliente", 1 }, { "Moneda", 1 } }),
        { { QStringLiteral("COLA"), 1, 1664, 0, 21 } });
    // One more unit gives 5,50 + 1 = 6,50 and 55,00 + 10,00 = 65,00. Added without conversion, the
    // line would make the sales 1.719,00. Only the four rows the invoice touches are looked up,
    // and the message prints the full list when one is missing.
    const QStringList t = textos(calcula_estadisticas_cifras(pide(FichaCifras::Articulo, "COLA")));
    for (const char* e : { "Stock Vendido=6,50", "Importe Total Ventas=65,00", "Fecha Ultima Venta=20-06-2024",
             "Ultimo Precio Venta=10,00" })
        EXPECT_TRUE(t.contains(QString::fromUtf8(e))) << e << "\n" << t.join(u'\n').toStdString();
    // The family figure must convert too: 60,50 + 10,00 = 70,50.
    const QStringList f = textos(calcula_estadisticas_cifras(pide(FichaCifras::Familia, "7")));
    EXPECT_TRUE(f.contains(QStringLiteral("Importe Vendido=70,50"))) << f.join(u'\n').toStdString();
}

// Three ways for a start date to be wrong: empty, text with a quote in it, and a day February does
// not have with a letter after it. The end date is a good one each time, so only the start can be
// the cause.
TEST_F(CifrasMaestras, ADateThatIsNoDateFailsBeforeAnyQuery)
{
    for (const char* desde : { "", "1' OR 1=1", "31-02-2024x" }) {
        EXPECT_FALSE(fechas_validas(true, QString::fromUtf8(desde), QStringLiteral("31-03-2024"))) << desde;
        // The code "7" is a number, so the family request cannot fail for its code and the
        // exception has to come from the date.
        for (FichaCifras f : { FichaCifras::Salon, FichaCifras::Articulo, FichaCifras::Familia })
            EXPECT_THROW(calcula_estadisticas_cifras(entre(pide(f, "7"), desde, "31-03-2024")), VqError) << desde;
    }
    // Without the range flag the two texts are not judged, so empty ones pass; the same empty
    // start with the flag on is refused above.
    EXPECT_TRUE(fechas_validas(false, QString(), QString()));
    EXPECT_TRUE(fechas_validas(true, QStringLiteral("01-03-2024"), QStringLiteral("31-03-2024")));
    // A family code that is no number fails; an article that names nothing
    // is no error.
    EXPECT_THROW(calcula_acumulados_cifras(pide(FichaCifras::Familia, ""), QDate(2024, 6, 10)), VqError);
    // An article reference is free text, unlike a family code, so an empty one is a search that
    // finds nothing and not a malformed request.
    EXPECT_NO_THROW(calcula_acumulados_cifras(pide(FichaCifras::Articulo, ""), QDate(2024, 6, 10)));
}

// A month table runs without gaps from the month of the first document that counts to the month of
// the date passed in. The means divide by that number of months, so moving the first month changes
// every mean: the waiter's 52,41 over April, May and June gives 17,47, and 2 tickets over 3 months
// give 0,666666666666667, as counts are not rounded to two decimals.
TEST_F(CifrasMaestras, MonthlyFromTheFirstDocumentToTheCurrentMonth)
{
    // The current day is an argument, so the expected months do not depend on when the test is
    // run.
    const QDate hoy(2024, 6, 10);
    // Waiter: payments in the month they fall due, the pending one never.
    EXPECT_EQ(textos(calcula_acumulados_cifras(pide(FichaCifras::Camarero, "4"), hoy)),
        l({ "abril 2024|1|41,41|1|50,00", "mayo 2024|1|11,00|0|0,00", "junio 2024|0|0,00|0|0,00", "Suma|2|52,41|1|50,00",
            "Media Mensual|0,666666666666667|17,47|0,333333333333333|16,67" }));
    // The other file's January ticket moves the first month back.
    const AcumuladosCifras ambas = calcula_acumulados_cifras(pide(FichaCifras::Camarero, "4", true), hoy);
    // January to June, both ends included; the same waiter has three months on the main file
    // alone.
    EXPECT_EQ(ambas.meses(), 6);
    EXPECT_EQ(ambas.filas.first(), l({ "enero 2024", "1", "20,00", "0", "0,00" }));

    // The current month takes what falls due in it after today; a ticket
    // of a later month is in no row.
    EXPECT_EQ(textos(calcula_acumulados_cifras(pide(FichaCifras::Camarero, "4"), QDate(2024, 4, 25))),
        l({ "abril 2024|1|41,41|1|50,00", "Suma|1|41,41|1|50,00", "Media Mensual|1|41,41|1|50,00" }));

    // Article: from its first invoice or ticket; the February purchase is
    // before it and in no row.
    const AcumuladosCifras a = calcula_acumulados_cifras(pide(FichaCifras::Articulo, "COLA"), hoy);
    // Two columns for each kind after the month, quantity and then amount. The expected means
    // below come from four months: 5,50 / 4 = 1,375 shows as 1,38, and 7,50 / 4 = 1,875 as 1,88.
    EXPECT_EQ(a.columnas, l({ "Mes y Año", "Stock Ventas", "Importe Ventas", "Stock Compras", "Importe Compras" }));
    EXPECT_EQ(textos(a),
        l({ "marzo 2024|2,00|20,00|1,50|7,50", "abril 2024|2,50|25,00|0,00|0,00", "mayo 2024|1,00|10,00|0,00|0,00",
            "junio 2024|0,00|0,00|0,00|0,00", "Suma|5,50|55,00|1,50|7,50", "Media Mensual|1,38|13,75|0,38|1,88" }));
    // The amounts are also kept as Currency beside the texts, indexed by month and then by series:
    // month 1 is April and series 0 the sales, whose cell reads "25,00".
    EXPECT_EQ(a.importes[1].value(0), Currency::fromDouble(25));
    // Both files: the other file's January ticket comes first, and its
    // purchase of February now has a row.
    const AcumuladosCifras b = calcula_acumulados_cifras(pide(FichaCifras::Articulo, "COLA", true), hoy);
    EXPECT_EQ(textos(b).mid(0, 2), l({ "enero 2024|1,00|20,00|0,00|0,00", "febrero 2024|0,00|0,00|10,00|50,00" }));
    // Row 5 is June counted from January, with the other file's 3 units for 30,00. On the main
    // file alone June is empty.
    EXPECT_EQ(b.filas[5], l({ "junio 2024", "3,00", "30,00", "0,00", "0,00" }));
    // With the notes kinds: nine columns, the January purchase note before
    // the first month.
    const AcumuladosCifras n = calcula_acumulados_cifras(pide(FichaCifras::Articulo, "COLA", false, true), hoy);
    // The month column plus quantity and amount for four kinds: 1 + 4 x 2 = 9. In the row checked
    // below, the sales note of May falls in the third pair, after sales and purchases.
    EXPECT_EQ(n.columnas.size(), 9);
    EXPECT_EQ(n.series.size(), 4);
    EXPECT_EQ(n.filas[2], l({ "mayo 2024", "1,00", "10,00", "0,00", "0,00", "1,00", "10,00", "0,00", "0,00" }));

    // Family: tickets never move its first month, the other file's January
    // ticket included.
    const AcumuladosCifras f = calcula_acumulados_cifras(pide(FichaCifras::Familia, "7", true), hoy);
    // That ticket is also missing from the sums, because no row holds its month. The statistics
    // over both files give 11,75 units and 110,50; less its 1,00 unit and 20,00 the months add up
    // to 10,75 and 90,50.
    EXPECT_EQ(f.filas.first().value(0), QStringLiteral("marzo 2024"));
    // The month rows come first, so the index meses() is the row just after them, "Suma". The
    // purchases read 1,50 and 7,50 because the 10,00 units bought in February precede March.
    EXPECT_EQ(f.filas[f.meses()], l({ "Suma", "10,75", "90,50", "1,50", "7,50" }));

    // Nothing anywhere: the current month only; across a year end.
    EXPECT_EQ(textos(calcula_acumulados_cifras(pide(FichaCifras::Salon, "8"), hoy)),
        l({ "junio 2024|0|0,00", "Suma|0|0,00", "Media Mensual|0|0,00" }));
    // The room's ticket is of May 2024, so the table runs from May to January: eight months of
    // 2024 and one of 2025.
    EXPECT_EQ(calcula_acumulados_cifras(pide(FichaCifras::Salon, "3"), QDate(2025, 1, 31)).meses(), 9);
}

// Checks the list of documents and the sum under it. The last argument of carga_documentos_cifras
// says whether the kinds are taken together: with true the kinds have signs and the sum is a
// balance, with false it is the plain sum of the one kind asked for.
TEST_F(CifrasMaestras, DocumentsOfAnArticleAndOfAWaiter)
{
    const QStringList tipos = tipos_documentos_cifras(FichaCifras::Articulo, false).mid(1);
    DocumentosCifras d = carga_documentos_cifras(pide(FichaCifras::Articulo, "COLA"), tipos, true);
    // The amount of an article row is the price of one unit, not of the line: the ticket of 2,00
    // units shows 10,00, while the month table counts 20,00 for it.
    QStringList filas;
    for (const auto& f : d.filas)
        filas << f.documento + u'|' + f.numero + u'|' + f.fecha + u'|' + f.cantidad + u'|' + f.importe;
    // Tickets without their tax; purchases minus sales over every kind.
    EXPECT_EQ(filas,
        l({ "Tickets de Venta|100002|02-05-2024|1,00|10,00", "Tickets de Venta|100001|20-04-2024|2,00|10,00",
            "Albaranes de Venta|1|10-04-2024|0,50|10,00", "Facturas de Venta|1|05-03-2024|2,00|10,00",
            "Albaranes de Compra|1|15-03-2024|1,50|5,00", "Facturas de Compra|1|10-02-2024|10,00|5,00" }));
    // The delivery note names customer 2, who is not on file. The row stays in the list with the
    // marker in place of the name, trailing space included, so a document with a lost customer is
    // still counted.
    EXPECT_EQ(d.filas[2].parte, QStringLiteral("2 - ¡¡ NO EXISTE !! "));
    EXPECT_EQ(d.filas[3].parte, QStringLiteral("1 - Bar Pepe"));
    EXPECT_EQ(d.filas[5].parte, QStringLiteral("1 - Distribuciones Sur"));
    // Units, not money: bought 1,50 + 10,00 = 11,50, sold 1,00 + 2,00 + 0,50 + 2,00 = 5,50, which
    // leaves 6.
    EXPECT_DOUBLE_EQ(d.suma, 6);
    EXPECT_FALSE(d.con_empresa);

    // One kind: the plain sum; a day; the other file's row with its own
    // customer and company.
    d = carga_documentos_cifras(pide(FichaCifras::Articulo, "COLA"), { QStringLiteral("Facturas de Venta") }, false);
    // The same invoice lowers the sum when every kind is taken together; asked for alone it counts
    // as +2.
    EXPECT_DOUBLE_EQ(d.suma, 2);
    d = carga_documentos_cifras(entre(pide(FichaCifras::Articulo, "COLA"), "20-04-2024", "20-04-2024"), tipos, true);
    ASSERT_EQ(d.filas.size(), 1);
    EXPECT_EQ(d.filas[0].numero, QStringLiteral("100001"));
    d = carga_documentos_cifras(pide(FichaCifras::Articulo, "COLA", true), { QStringLiteral("Facturas de Venta") }, false);
    ASSERT_EQ(d.filas.size(), 2);
    // Looked up by file name, so the test does not depend on which file's rows come first. The
    // ASSERT that follows is needed before the iterator is dereferenced.
    const auto otra = std::find_if(d.filas.begin(), d.filas.end(), [](const auto& f) { return f.fichero == u"02.MDB"; });
    ASSERT_NE(otra, d.filas.end());
    // Customer 1 is "Bar Pepe" in the main file and "Cafe Luna" in this one: the code has to be
    // resolved in the file the row came from.
    EXPECT_EQ(otra->parte, QStringLiteral("1 - Cafe Luna"));
    EXPECT_TRUE(otra->empresa.contains(QStringLiteral("Bar Luna"))) << otra->empresa.toStdString();
    EXPECT_EQ(carga_documentos_cifras(pide(FichaCifras::Articulo, "O'NEIL"), tipos, true).filas.size(), 1);

    // Waiter: tickets with their totals, payments of every state; the
    // balance is tickets minus payments.
    const QStringList kinds = tipos_documentos_cifras(FichaCifras::Camarero, false);
    EXPECT_EQ(kinds, l({ "[Todos]", "Tickets de Venta", "Pagos a Camareros" }));
    d = carga_documentos_cifras(pide(FichaCifras::Camarero, "4"), kinds.mid(1), true);
    filas.clear();
    for (const auto& f : d.filas)
        filas << f.documento + u'|' + f.numero + u'|' + f.fecha + u'|' + f.importe;
    EXPECT_EQ(filas,
        l({ "Tickets de Venta|100002|02-05-2024|11,00", "Tickets de Venta|100001|20-04-2024|41,41",
            "Pagos a Camareros|2|31-05-2024|30,00", "Pagos a Camareros|1|30-04-2024|50,00" }));
    // 11,00 + 41,41 - 30,00 - 50,00 = -27,59. The payment of 30,00 is the one the statistics and
    // the months leave out, so the two views differ by design of their rules. A tolerance, as the
    // sum is a double.
    EXPECT_NEAR(d.suma, -27.59, 1e-9);
}

// The notes add four concepts to each list, a quantity and an amount for sales and for purchases:
// 11 to 15 for the article, 7 to 11 for the family.
TEST_F(CifrasMaestras, KindsAndConceptsFollowModoB)
{
    EXPECT_EQ(conceptos_estadisticas(FichaCifras::Articulo, false).size(), 11);
    EXPECT_EQ(conceptos_estadisticas(FichaCifras::Articulo, true).size(), 15);
    EXPECT_EQ(conceptos_estadisticas(FichaCifras::Familia, false).size(), 7);
    EXPECT_EQ(conceptos_estadisticas(FichaCifras::Familia, true).size(), 11);
    EXPECT_EQ(tipos_documentos_cifras(FichaCifras::Articulo, false).size(), 10);
    // Taking the list from position 10 shows that the notes kinds go after the ten others, so the
    // positions of those do not change with the mode.
    EXPECT_EQ(tipos_documentos_cifras(FichaCifras::Articulo, true).mid(10), l({ "Notas de Venta", "Notas de Compra" }));
    // The waiter has no notes kinds, so asking for the mode leaves his series as they are.
    EXPECT_EQ(columnas_acumulados(FichaCifras::Camarero, true).series, l({ "Tickets de Venta", "Pagos a Camareros" }));
}

} // namespace
