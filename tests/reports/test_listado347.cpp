/*
 * Checks the yearly listing of parties whose invoices reach a threshold, split into quarters:
 * first the amounts, then the window that shows, exports and prints them. The fixture fills a
 * small company folder, and the tests that add invoices use years and numbers beyond the
 * fixture's, so their sums stay apart. Amounts go from the header and line tables through
 * calcula_listado_347 and are compared with figures worked out by hand or taken from the totals
 * the documents print. The main currency, the exchange rate and the decimals live in the shared
 * estado(), so they are set before anything is calculated. The window tests talk to simulated
 * dialogs in env: an answer is prepared before the click that needs it, and messages are read
 * after it.
 */
#include "core/estado.h"
#include "devices/impresoras.h"
#include "documents/documentos.h"
#include "forms/formularios.h"
#include "reports/frmlistados347.h"
#include "reports/listado347.h"
#include "reports/registro.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <map>
#include <random>

using namespace vq;
using namespace vq::informes;

namespace {

// Builds one table row from column names and values. The names are read as UTF-8, so accented
// columns can be written directly; a name given twice keeps the last value, because insert
// replaces. A column left out is simply absent from the map, which is how customer 3 comes to have
// no NIF.
QVariantMap fila(std::initializer_list<std::pair<const char*, QVariant>> l)
{
    QVariantMap r;
    for (const auto& [k, v] : l)
        r.insert(QString::fromUtf8(k), v);
    return r;
}

// Midnight of a day in 2025, the year most of the fixture's documents belong to. The one invoice
// of 2024 spells out its date instead.
QDateTime dia(int m, int d) { return QDateTime(QDate(2025, m, d), QTime(0, 0)); }

// Customers 1 to 4 and their documents of 2025:
//  1: Q1 invoice 100 x 1 at 21% (121,00) with 10% prompt payment off
//     (108,90), Q3 invoice naming delivery note 7 (two lines, 50 at 10% and
//     20 at 21%, 79,20 with the invoice's 10% off), a Q3 rectifying invoice
//     of 10 at 21% with 15% withholding on its base (12,10 - 1,50 = 10,60).
//  2: exactly the threshold; 3: below; 4: only a rectifying invoice.
// Every document in euros, the main currency.
class Listado347 : public ::testing::Test {
protected:
    // Runs before each test, so every test starts from the same rows and may change the currency
    // settings or add documents without affecting the next one's data.
    void SetUp() override
    {
        // The folder has to be open before the rows below can go into its tables.
        carpeta.abre();
        // The currency codes used throughout are 1 for pesetas and 2 for euros. The tests that
        // need the other main currency change this value after SetUp has run.
        estado().MonedaPrincipal = 2;
        estado().DecimalesEuros = 2;
        estado().DecimalesTotal = 2;
        carpeta.añade_filas(QStringLiteral("Clientes"),
            { fila({ { "Codigo", 1 }, { "Razon Social", QStringLiteral("Bar Uno") }, { "NIF", QStringLiteral("A1") } }),
                fila({ { "Codigo", 2 }, { "Razon Social", QStringLiteral("Dos & Cía") },
                    { "NIF", QStringLiteral("B2") } }),
                fila({ { "Codigo", 3 }, { "Razon Social", QStringLiteral("Tres") } }) });
        // The dates sit on the edges of the year: invoice 3 falls on 31 December 2025, so the
        // closing day must count, while invoice 5 falls on 31 December 2024, one day too early,
        // and must not.
        carpeta.añade_filas(QStringLiteral("Cabecera Facturas de Venta"),
            { fila({ { "Numero", 1 }, { "Fecha", dia(2, 10) }, { "Cliente", 1 }, { "Moneda", 2 },
                  { "Descuento PP", 10 } }),
                fila({ { "Numero", 2 }, { "Fecha", dia(8, 1) }, { "Cliente", 1 }, { "Moneda", 2 },
                    { "Descuento PP", 10 } }),
                fila({ { "Numero", 3 }, { "Fecha", dia(12, 31) }, { "Cliente", 2 }, { "Moneda", 2 } }),
                fila({ { "Numero", 4 }, { "Fecha", dia(5, 5) }, { "Cliente", 3 }, { "Moneda", 2 } }),
                fila({ { "Numero", 5 }, { "Fecha", QDateTime(QDate(2024, 12, 31), QTime(0, 0)) }, { "Cliente", 3 },
                    { "Moneda", 2 } }) });
        // Invoice 2 has a single line whose article is ALBARAN7. Its price of 9999 is there to be
        // ignored: the amount has to come from the lines of delivery note 7. Invoice 3 gives 3 x
        // 1000.50 = 3001.50 without tax.
        carpeta.añade_filas(QStringLiteral("Lineas Facturas de Venta"),
            { fila({ { "Numero", 1 }, { "Linea", 1 }, { "Articulo", QStringLiteral("CAFE") }, { "Cantidad", 1 },
                  { "Precio", 100 }, { "IVA", 21 } }),
                fila({ { "Numero", 2 }, { "Linea", 1 }, { "Articulo", QStringLiteral("ALBARAN7") }, { "Cantidad", 1 },
                    { "Precio", 9999 }, { "IVA", 21 } }),
                fila({ { "Numero", 3 }, { "Linea", 1 }, { "Articulo", QStringLiteral("X") }, { "Cantidad", 3 },
                    { "Precio", 1000.5 }, { "IVA", 0 } }),
                fila({ { "Numero", 4 }, { "Linea", 1 }, { "Articulo", QStringLiteral("X") }, { "Cantidad", 1 },
                    { "Precio", 3000 }, { "IVA", 0 } }),
                fila({ { "Numero", 5 }, { "Linea", 1 }, { "Articulo", QStringLiteral("X") }, { "Cantidad", 1 },
                    { "Precio", 5000 }, { "IVA", 0 } }) });
        // Delivery note 8 has the same customer and date as note 7, but no invoice names it. Its
        // 999 would show up in the third quarter if notes were picked by customer or date instead
        // of by the number in the invoice line.
        carpeta.añade_filas(QStringLiteral("Cabecera Albaranes de Venta"),
            { fila({ { "Numero", 7 }, { "Fecha", dia(7, 20) }, { "Cliente", 1 }, { "Moneda", 2 } }),
                fila({ { "Numero", 8 }, { "Fecha", dia(7, 20) }, { "Cliente", 1 }, { "Moneda", 2 } }) });
        carpeta.añade_filas(QStringLiteral("Lineas Albaranes de Venta"),
            { fila({ { "Numero", 7 }, { "Linea", 1 }, { "Articulo", QStringLiteral("A") }, { "Cantidad", 1 },
                  { "Precio", 50 }, { "IVA", 10 } }),
                fila({ { "Numero", 7 }, { "Linea", 2 }, { "Articulo", QStringLiteral("B") }, { "Cantidad", 2 },
                    { "Precio", 10 }, { "IVA", 21 } }),
                fila({ { "Numero", 8 }, { "Linea", 1 }, { "Articulo", QStringLiteral("C") }, { "Cantidad", 1 },
                    { "Precio", 999 }, { "IVA", 21 } }) });
        // The withholding stands only on the first rectifying invoice. The second is customer 4's
        // only document, 10000 at 21%, which makes 12100 to subtract from a party that has nothing
        // invoiced.
        carpeta.añade_filas(QStringLiteral("Cabecera Facturas Rectificativas de Venta"),
            { fila({ { "Numero", 1 }, { "Fecha", dia(9, 1) }, { "Cliente", 1 }, { "Moneda", 2 }, { "Retencion", 15 } }),
                fila({ { "Numero", 2 }, { "Fecha", dia(9, 1) }, { "Cliente", 4 }, { "Moneda", 2 } }) });
        carpeta.añade_filas(QStringLiteral("Lineas Facturas Rectificativas de Venta"),
            { fila({ { "Numero", 1 }, { "Linea", 1 }, { "Articulo", QStringLiteral("CAFE") }, { "Cantidad", 1 },
                  { "Precio", 10 }, { "IVA", 21 } }),
                fila({ { "Numero", 2 }, { "Linea", 1 }, { "Articulo", QStringLiteral("CAFE") }, { "Cantidad", 1 },
                    { "Precio", 10000 }, { "IVA", 21 } }) });
    }

    // The environment is declared before the folder because the folder is built from it. Members
    // are constructed in this order and destroyed in reverse, so the environment outlives the
    // folder.
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
    // The scope shared by the calculations: the party column of the headers and the side of the
    // trade that completes the table names.
    const Ambito347 clientes { QStringLiteral("Cliente"), QStringLiteral("Venta") };
};

// Turns a literal with a decimal point into a Currency, so expected amounts are not built from a
// double. A text that cannot be parsed marks the test as failed but lets it go on. Despite the
// name it carries no currency: the peseta figures further down, such as 20133, pass through it
// too.
Currency euros(const char* t)
{
    Currency c;
    EXPECT_TRUE(Currency::parse(QString::fromUtf8(t), c));
    return c;
}

} // namespace

// Goes from the parts to the whole: the amount of one quarter, the rectifying amount, a single
// delivery note, and then the complete listing, whose quarters must agree with those parts.
TEST_F(Listado347, QuarterlyAmountsWithDeliveryNotesAndRectifyingWithholding)
{
    auto& bd = *estado().BaseDatosEmpresa;
    // The first quarter holds only invoice 1: 100 x 1.21 = 121, less the 10% prompt payment
    // discount, gives 108.90.
    EXPECT_EQ(DevolverImporteTrimestral(bd, clientes, QStringLiteral("1"), QDate(2025, 1, 1), QDate(2025, 3, 31)),
        euros("108.9"));
    // Delivery note 7: (50 x 1.10 + 20 x 1.21) x 0.90 = 71.28, whatever the line's own price.
    EXPECT_EQ(DevolverImporteTrimestral(bd, clientes, QStringLiteral("1"), QDate(2025, 7, 1), QDate(2025, 9, 30)),
        euros("71.28"));
    // The rectifying amount comes back positive, 10 + 2.10 - 1.50 = 10.60. The subtraction happens
    // later, when the listing puts the quarter together.
    EXPECT_EQ(DevolverImporteTrimestralRec(bd, clientes, QStringLiteral("1"), QDate(2025, 7, 1), QDate(2025, 9, 30)),
        euros("10.6"));
    // The last argument is the discount percentage of the invoice that names the note. The base is
    // (50 + 20) x 0.90 = 63 before tax, and the total is the same 71.28 the invoice counts with.
    const ImporteAlbaran347 a = dime_importe_albaran_347(bd, QStringLiteral("Venta"), QStringLiteral("ALBARAN7"), 10);
    EXPECT_EQ(a.base, euros("63"));
    EXPECT_EQ(a.total, euros("71.28"));
    // An article that begins like a delivery note but has no number after the word gives a zero
    // amount instead of an error.
    EXPECT_EQ(dime_importe_albaran_347(bd, QStringLiteral("Venta"), QStringLiteral("ALBARAX"), 0).total, Currency());

    const QList<Fila347> filas = calcula_listado_347(bd, clientes, 2025, euros("3001.5"));
    ASSERT_EQ(filas.size(), 1); // customer 2 reaches the threshold exactly; 1, 3 and 4 do not
    EXPECT_EQ(filas[0].codigo, QStringLiteral("2"));
    EXPECT_EQ(filas[0].total, euros("3001.5"));
    // The quarters are indexed from zero, so the invoice of 31 December is in position 3.
    EXPECT_EQ(filas[0].trimestres[3], euros("3001.5"));

    // A threshold this far below zero lets every party through. Customer 4 would stand at -12100,
    // still above -100000, so its absence can only come from having no ordinary invoice in the
    // year.
    const QList<Fila347> todos = calcula_listado_347(bd, clientes, 2025, euros("-100000"));
    ASSERT_EQ(todos.size(), 3); // customer 4 has no invoice in the year
    EXPECT_EQ(todos[0].razon_social, QStringLiteral("Bar Uno"));
    EXPECT_EQ(todos[0].trimestres[0], euros("108.9"));
    // The third quarter joins both kinds of document: 71.28 from the invoice of the delivery note
    // less 10.60 of the rectifying one is 60.68. With the 108.90 of the first quarter the year
    // makes 169.58.
    EXPECT_EQ(todos[0].trimestres[2], euros("60.68"));
    EXPECT_EQ(todos[0].total, euros("169.58"));
    // Customer 3 was stored without a NIF, and the missing value must come out as an empty text.
    EXPECT_EQ(todos[2].nif, QString());
    EXPECT_EQ(todos[2].total, euros("3000")); // the 2024 invoice does not count

}

// Invoices of the other currency count in the main one: in their quarter,
// in the party's year and against the threshold. Each case a year of its
// own for customer 9.
TEST_F(Listado347, InvoicesOfTheOtherCurrencyCountInTheMainOne)
{
    // Pesetas per euro. With no decimals in pesetas, each amount converted into them is rounded to
    // a whole peseta.
    estado().RelacionMonedas = 166.386;
    estado().DecimalesPesetas = 0;
    // The last three members have defaults, so a plain invoice is written as month, currency and
    // price alone. Every invoice gets one line of one unit, which makes the price its taxable
    // base.
    struct Factura {
        int mes;
        int moneda;
        double precio;
        double iva = 0;
        bool rectificativa = false;
        double retencion = 0;
    };
    // What one year must list. The quarters and the total are compared only when listado is true;
    // for a party below the threshold they stay empty and are not read.
    struct Caso {
        const char* nombre;
        int principal;
        std::vector<Factura> facturas;
        const char* umbral;
        bool listado;
        std::array<const char*, 4> trimestres;
        const char* total;
    };
    // In the mixed case 16639 pesetas at 10% print 18303, which is 110.00 euros, and with the
    // 11.00 of the other May invoice the quarter is 121. The rectifying one is 16639 - 2496 =
    // 14143 pesetas, or 85.00 euros to subtract: 121 + 121 - 85 = 157. Under pesetas with two
    // rates, 121 euros become 20133 and 55 euros become 9151; with the 1000 of December that makes
    // 30284.
    const std::vector<Caso> casos {
        { "euros under euros", 2, { { 2, 2, 4000 } }, "3005.06", true, { "4000", "0", "0", "0" }, "4000" },
        { "pesetas under euros", 2, { { 2, 1, 665544 } }, "3005.06", true, { "4000", "0", "0", "0" }, "4000" },
        { "pesetas under euros, below the threshold", 2, { { 2, 1, 665544 } }, "5000", false, {}, "" },
        { "both currencies under euros, two rates", 2,
            { { 2, 2, 100, 21 }, { 5, 1, 16639, 10 }, { 5, 2, 10, 10 }, { 8, 1, 16639, 0, true, 15 } }, "0", true,
            { "121", "121", "-85", "0" }, "157" },
        // The invoice's stated total, in whole pesetas (3.494,19 of tax prints 3.494).
        { "pesetas under pesetas", 1, { { 11, 1, 16639, 21 } }, "10000", true, { "0", "0", "0", "20133" },
            "20133" },
        { "euros under pesetas", 1, { { 11, 2, 100, 21 } }, "10000", true, { "0", "0", "0", "20133" }, "20133" },
        { "euros under pesetas, two rates", 1, { { 11, 2, 100, 21 }, { 11, 2, 50, 10 }, { 12, 1, 1000 } }, "0", true,
            { "0", "0", "0", "30284" }, "30284" },
    };
    // Numbers run on through all the cases, because the rows of earlier ones remain in the folder
    // and a repeated number would join the lines of two invoices. They begin well above the
    // fixture's 1 to 5.
    int numero = 100;
    int anyo = 2030;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The main currency is set before the listing is calculated, since both the conversion of
        // each invoice and the meaning of the threshold depend on it.
        estado().MonedaPrincipal = c.principal;
        ++anyo;
        for (const Factura& f : c.facturas) {
            ++numero;
            // Header and lines share this ending, so one name selects both tables and the two rows
            // of an invoice cannot land in different kinds of document.
            const QString tabla = f.rectificativa ? QStringLiteral("Facturas Rectificativas de Venta")
                                                  : QStringLiteral("Facturas de Venta");
            carpeta.añade_fila(QStringLiteral("Cabecera ") + tabla,
                fila({ { "Numero", numero }, { "Fecha", QDateTime(QDate(anyo, f.mes, 1), QTime(0, 0)) },
                    { "Cliente", 9 }, { "Moneda", f.moneda }, { "Retencion", f.retencion } }));
            carpeta.añade_fila(QStringLiteral("Lineas ") + tabla,
                fila({ { "Numero", numero }, { "Linea", 1 }, { "Articulo", QStringLiteral("X") }, { "Cantidad", 1 },
                    { "Precio", f.precio }, { "IVA", f.iva } }));
        }
        const QList<Fila347> filas = calcula_listado_347(*estado().BaseDatosEmpresa, clientes, anyo, euros(c.umbral));
        EXPECT_EQ(filas.size(), c.listado ? 1 : 0);
        // Reading the first row of an empty list is not allowed, so the case ends here when no row
        // was expected or the count was wrong. The loop goes on and the remaining cases are still
        // checked.
        if (filas.size() != 1 || !c.listado)
            continue;
        for (size_t q = 0; q < 4; ++q)
            EXPECT_EQ(filas[0].trimestres[q], euros(c.trimestres[q])) << "quarter " << q + 1;
        EXPECT_EQ(filas[0].total, euros(c.total));
    }
}

// Each invoice counts with the total it states, as the engine totals and
// prints it: its surcharge, charges and carriage included and every row
// rounded to the cent, not its lines recomputed. Each case a year of its
// own for customer 9.
TEST_F(Listado347, EachInvoiceCountsWithItsStatedTotal)
{
    // An invoice with any number of lines, each given as price, tax and surcharge rate. Charges,
    // carriage and the prompt payment discount belong to the whole document and go into its
    // header.
    struct Factura {
        std::vector<std::array<double, 3>> lineas; // price, IVA, R.E.
        double gastos = 0;
        double portes = 0;
        double pp = 0;
    };
    struct Caso {
        const char* nombre;
        std::vector<Factura> facturas;
        const char* total;
    };
    // Charges and carriage are added untaxed: 121 + 5 + 2.50 = 128.50. In the last case the bases
    // after 2% off are 615.60 and 4.85; taxes of 129.28 and 0.49 and surcharges of 32.01 and 0.07
    // bring the total to 782.30. Without rounding each row the result would be 782.29, and the two
    // small invoices would add up to 6.05, so both cases tell the stated total from a recomputed
    // one.
    const std::vector<Caso> casos {
        { "surcharge included", { { { { 100, 21, 5.2 } } } }, "126.2" },
        { "charges and carriage included", { { { { 100, 21, 0 } }, 5, 2.5 } }, "128.5" },
        // 2,50 at 21 %: 0,525 of tax prints 0,53, so each invoice is 3,03
        { "two invoices each rounded to the cent", { { { { 2.5, 21, 0 } } }, { { { 2.5, 21, 0 } } } }, "6.06" },
        { "prompt-payment discount with surcharge", { { { { 628.16, 21, 5.2 }, { 4.95, 10, 1.4 } }, 0, 0, 2 } },
            "782.3" },
    };
    int numero = 300;
    int anyo = 2040;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ++anyo;
        for (const Factura& f : c.facturas) {
            ++numero;
            carpeta.añade_fila(QStringLiteral("Cabecera Facturas de Venta"),
                fila({ { "Numero", numero }, { "Fecha", QDateTime(QDate(anyo, 3, 1), QTime(0, 0)) }, { "Cliente", 9 },
                    { "Moneda", 2 }, { "Gastos", f.gastos }, { "Portes", f.portes }, { "Descuento PP", f.pp } }));
            // Line numbers start again at 1 for each invoice; the increment happens inside the row
            // built below.
            int linea = 0;
            for (const auto& [precio, iva, re] : f.lineas)
                carpeta.añade_fila(QStringLiteral("Lineas Facturas de Venta"),
                    fila({ { "Numero", numero }, { "Linea", ++linea }, { "Articulo", QStringLiteral("X") },
                        { "Cantidad", 1 }, { "Precio", precio }, { "IVA", iva }, { "RE", re } }));
        }
        // A default Currency is zero, so the threshold keeps no positive total out and the case is
        // about the amount alone.
        const QList<Fila347> filas = calcula_listado_347(*estado().BaseDatosEmpresa, clientes, anyo, Currency());
        ASSERT_EQ(filas.size(), 1);
        EXPECT_EQ(filas[0].total, euros(c.total));
        EXPECT_EQ(filas[0].trimestres[0], euros(c.total));
    }
}

// Generated invoices of three customers (1 to 3 rates, the surcharge,
// prompt-payment discounts, charges and carriage, in pesetas or euros) under
// either main currency: each customer's quarters are the sums of the totals
// its invoices print, each converted once, exactly, into the main currency.
TEST_F(Listado347, EachPartysQuartersAreTheSumsOfItsPrintedTotals)
{
    estado().RelacionMonedas = 166.386;
    estado().DecimalesPesetas = 0;
    // The fixed seed repeats the same sequence on every run with a given standard library, so a
    // failing invoice can be reproduced. Inserting or removing a draw changes all the invoices
    // after it.
    std::mt19937 azar(347);
    auto entre = [&azar](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
    // Divides and rounds half away from zero in integers, so the expected value has no floating
    // point error. For 7 / 2 it computes (14 + 2) / 4 = 4, and for -7 / 2 it gives -4. The
    // denominator must be positive; the 128-bit type leaves room for the products.
    const auto redondea = [](__int128 num, __int128 den) {
        const __int128 q = (2 * (num < 0 ? -num : num) + den) / (2 * den);
        return int64_t(num < 0 ? -q : q);
    };
    // Each tax rate goes with the surcharge at the same index of the next array; one draw selects
    // both, so the pairs stay together.
    const double tipos[3] = { 21, 10, 4 };
    const double recargos[3] = { 5.2, 1.4, 0.5 };
    int numero = 2000;
    int anyo = 2060;
    // Each main currency is taken twice. The generator is not seeded again between rounds, so the
    // second pass works on other invoices, in a year of its own.
    for (const int principal : { 2, 1, 2, 1 }) {
        SCOPED_TRACE(principal);
        estado().MonedaPrincipal = principal;
        ++anyo;
        // Per customer and quarter, in units of the main currency.
        std::map<int, std::array<int64_t, 4>> esperado;
        for (int k = 0; k < 30; ++k) {
            const int cliente = 20 + entre(0, 2);
            const int moneda = 1 + entre(0, 1);
            const bool pesetas = moneda == 1;
            const int mes = entre(1, 12);
            const bool recargo = entre(0, 1) == 1;
            ++numero;
            // The draws stand inside a braced list, which the language evaluates from left to
            // right, so their order is fixed. About one invoice in three has a discount of 1 to
            // 5%, and about one in four has charges or carriage. The divisor turns the same
            // integers into whole pesetas or cents of a euro.
            carpeta.añade_fila(QStringLiteral("Cabecera Facturas de Venta"),
                fila({ { "Numero", numero }, { "Fecha", QDateTime(QDate(anyo, mes, 1), QTime(0, 0)) },
                    { "Cliente", cliente }, { "Moneda", moneda },
                    { "Descuento PP", entre(0, 2) == 0 ? entre(1, 5) : 0 },
                    { "Gastos", entre(0, 3) == 0 ? entre(1, 900) / (pesetas ? 1.0 : 100.0) : 0.0 },
                    { "Portes", entre(0, 3) == 0 ? entre(1, 900) / (pesetas ? 1.0 : 100.0) : 0.0 } }));
            // The number of lines is drawn once, in the loop's start; drawn in the condition, it
            // would change at every step.
            for (int i = 0, nl = entre(1, 4); i < nl; ++i) {
                const int t = entre(0, 2);
                carpeta.añade_fila(QStringLiteral("Lineas Facturas de Venta"),
                    fila({ { "Numero", numero }, { "Linea", i + 1 }, { "Articulo", QStringLiteral("X") },
                        { "Cantidad", entre(1, 9) }, { "Precio", entre(5, 200000) / (pesetas ? 1.0 : 100.0) },
                        { "IVA", tipos[t] }, { "RE", recargo ? recargos[t] : 0.0 } }));
            }
            // The total the invoice prints, in its own currency, then converted once.
            const documentos::TotalesDocumento t = documentos::calcula_documento(numero, QStringLiteral("Facturas de Venta"));
            QString impreso = documentos::texto_total_propio(t, QStringLiteral("Total"));
            impreso.remove(u'.').replace(u',', u'.');
            // From here on the amounts are integers in the smallest unit of the invoice's
            // currency: whole pesetas, or cents of a euro.
            const int64_t propio = std::llround(impreso.toDouble() * (pesetas ? 1 : 100));
            int64_t principal_u = propio;
            // Pesetas into cents is x 100 / 166.386, written with whole numbers as 100000 /
            // 166386. For example, 16639 pesetas give 10000 cents. The branch below goes the other
            // way: 12100 cents are 20132.706 and round to 20133 pesetas.
            if (pesetas && principal == 2)
                principal_u = redondea(__int128(propio) * 100000, 166386);
            else if (!pesetas && principal == 1)
                principal_u = redondea(__int128(propio) * 166386, 100000);
            // Months 1 to 3 give index 0, 4 to 6 give 1, and so on. The map creates a customer's
            // four quarters as zeros the first time it is named, so customers without invoices
            // have no entry.
            esperado[cliente][size_t((mes - 1) / 3)] += principal_u;
        }
        const QList<Fila347> filas = calcula_listado_347(*estado().BaseDatosEmpresa, clientes, anyo, Currency());
        // The number of rows must match the customers that actually drew an invoice; one that drew
        // none may not appear.
        ASSERT_EQ(size_t(filas.size()), esperado.size());
        for (const Fila347& f : filas) {
            const auto& e = esperado[f.codigo.toInt()];
            int64_t suma = 0;
            for (size_t q = 0; q < 4; ++q) {
                // The listed amount goes back to units of the main currency, so the comparison is
                // between integers.
                EXPECT_EQ(std::llround(f.trimestres[q].toDouble() * (principal == 1 ? 1 : 100)), e[q])
                    << "customer " << f.codigo.toStdString() << " quarter " << q + 1;
                suma += e[q];
            }
            // The year has to be the exact sum of its four quarters, with no rounding of its own.
            EXPECT_EQ(std::llround(f.total.toDouble() * (principal == 1 ? 1 : 100)), suma);
        }
    }
}

// The threshold offered is 3.005,06 euros in the main currency.
TEST_F(Listado347, TheThresholdOfferedIsTheEuroFigureInTheMainCurrency)
{
    // With this rate 3005.06 euros make 499999.91 pesetas, which round to 500000 when pesetas have
    // no decimals.
    estado().RelacionMonedas = 166.386;
    estado().DecimalesPesetas = 0;
    estado().MonedaPrincipal = 2;
    EXPECT_EQ(texto_umbral_347(), QStringLiteral("3.005,06"));
    estado().MonedaPrincipal = 1;
    EXPECT_EQ(texto_umbral_347(), QStringLiteral("500.000"));
}

// The threshold is read with the program's regional settings, whatever the
// machine's locale says.
TEST_F(Listado347, TheThresholdIsReadWithTheProgramsRegionalSettings)
{
    // A default-constructed QLocale copies the current default, which is shared by the whole
    // process. It is kept here so that the last line can put it back.
    const QLocale antes;
    for (const QLocale sistema : { QLocale(QLocale::English, QLocale::UnitedStates), QLocale::c(),
             QLocale(QLocale::Spanish, QLocale::Spain) }) {
        QLocale::setDefault(sistema);
        struct Caso {
            const char* texto;
            // No value means that the text must be refused, which is different from a threshold of
            // zero.
            std::optional<const char*> importe;
        };
        // The dot is a thousands separator, so 3.005 is three thousand and five even under the
        // United States locale, where it would be a little over three. Surrounding blanks are
        // accepted; words and an empty text are not.
        for (const Caso& c : { Caso { "3005", "3005" }, Caso { "3.005", "3005" }, Caso { "3005,5", "3005.5" },
                 Caso { "3.005,50", "3005.5" }, Caso { " 1.234.567,25 ", "1234567.25" }, Caso { "-10,5", "-10.5" },
                 Caso { "tres mil", std::nullopt }, Caso { "", std::nullopt } }) {
            SCOPED_TRACE(sistema.name().toStdString() + " " + c.texto);
            const auto umbral = lee_umbral_347(QString::fromUtf8(c.texto));
            ASSERT_EQ(umbral.has_value(), c.importe.has_value());
            if (umbral)
                EXPECT_EQ(*umbral, euros(*c.importe));
        }
    }
    QLocale::setDefault(antes);
}

// Takes one window through the buttons of its toolbar in turn. The steps build on each other: the
// grid filled by the on-screen listing is what the files and the printer then receive.
TEST_F(Listado347, TheWindowListsPrintsAndExports)
{
    // The forms of the module have to be registered before one can be created by its name.
    registra_modulo();
    auto* ventana = qobject_cast<frmListados347*>(crea_formulario(QStringLiteral("frmListados347")));
    ASSERT_TRUE(ventana);
    // The window belongs to the test from here on, so it is also destroyed when an ASSERT leaves
    // early.
    std::unique_ptr<frmListados347> guarda(ventana);
    ventana->setTipo(QStringLiteral("Cliente"));
    ventana->setCompraVenta(QStringLiteral("Venta"));
    EXPECT_EQ(ventana->txtBaseImponible->text(), QStringLiteral("3.005,06"));
    ventana->txtAnyo->setText(QStringLiteral("2025"));
    // A minimum that is no number is answered with one message. The same box then gets a valid
    // figure and the listing goes on in the same window.
    ventana->txtBaseImponible->setText(QStringLiteral("mucho"));
    ventana->toolListados_ButtonClick(QStringLiteral("pantalla"));
    EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("El importe mínimo no es un número válido.") });

    // A minimum of 100 lets in customers 1 to 3, with 169.58, 3001.50 and 3000. Customer 4 still
    // has no invoice to be listed for.
    ventana->txtBaseImponible->setText(QStringLiteral("100"));
    ventana->toolListados_ButtonClick(QStringLiteral("pantalla"));
    auto* g = ventana->gridListados;
    ASSERT_EQ(g->columnCount(), 8);
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->horizontalHeaderItem(0)->text(), QStringLiteral("ID Cliente"));
    EXPECT_EQ(g->item(0, 3)->text(), QStringLiteral("169,58"));
    EXPECT_EQ(g->item(1, 3)->text(), QStringLiteral("3.001,50"));
    EXPECT_TRUE(g->item(0, 3)->textAlignment() & Qt::AlignRight);

    // The text file, byte for byte: tab-separated, Windows-1252, CR LF.
    ventana->toolListados_ButtonClick(QStringLiteral("texto"));
    const QString txt = ventana->fichero_salida(QStringLiteral(".txt"));
    QFile f(txt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // F3 and BA are the Windows-1252 bytes of ó and º. In UTF-8 each would take two bytes, so this
    // start also proves the encoding.
    EXPECT_TRUE(bytes.startsWith(
        QByteArray("ID Cliente\tRaz\xF3n Social\tNIF/CIF\tTotal\t1er Trimestre\t2\xBA Trimestre\t3er Trimestre\t4\xBA "
                   "Trimestre\r\n1\tBar Uno\tA1\t169,58\t108,90\t0,00\t60,68\t0,00\r\n")));
    EXPECT_EQ(env.windows().shown().last().kind, QStringLiteral("document"));
    EXPECT_TRUE(env.windows().shown().last().text.endsWith(QStringLiteral("Listados de Registros.txt")));

    // HTML escapes the company's "&"; Word is an RTF table, opened.
    ventana->toolListados_ButtonClick(QStringLiteral("web"));
    QFile h(ventana->fichero_salida(QStringLiteral(".htm")));
    ASSERT_TRUE(h.open(QIODevice::ReadOnly));
    // The literal is split after the escape because a hexadecimal escape takes in every hex digit
    // that follows, and the next letter of Cía is an a.
    EXPECT_TRUE(h.readAll().contains("<td><font color=#000000>Dos &amp; C\xED"
                                     "a</TD>"));
    ventana->toolListados_ButtonClick(QStringLiteral("word"));
    QFile w(ventana->fichero_salida(QStringLiteral(".rtf")));
    ASSERT_TRUE(w.open(QIODevice::ReadOnly));
    const QByteArray rtf = w.readAll();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    // One row for the headings and one for each of the three customers. In RTF the ampersand needs
    // no escape, while í is written as its code 237 with a question mark for readers without
    // Unicode.
    EXPECT_EQ(rtf.count("\\row"), 4);
    EXPECT_TRUE(rtf.contains("Dos & C\\u237?a"));

    // The font dialog.
    FontChoice elegida;
    elegida.family = QStringLiteral("Courier");
    elegida.pointSize = 14;
    elegida.bold = true;
    // The answer has to be waiting before the click, since the button opens the dialog at once and
    // applies what it returns to the grid.
    env.windows().answerFont(elegida);
    ventana->toolListados_ButtonClick(QStringLiteral("fuente"));
    EXPECT_TRUE(g->font().bold());
    EXPECT_EQ(g->font().pointSizeF(), 14);

    // Printing: the dialog, then the grid in landscape with the Part's headings.
    auto objeto = std::make_unique<ObjetoImpresoraFalso>();
    // The reference is taken before the ownership moves to the installer; afterwards the
    // unique_ptr is empty and this is the way to see what was printed.
    auto& p = *objeto;
    instala_objeto_impresora(std::move(objeto));
    instala_impresoras(std::make_unique<ImpresorasFalsas>(QStringList { QStringLiteral("Laser") }));
    env.windows().setPrinterNames({ QStringLiteral("Laser") });
    // No answer has been prepared for this print dialog, so it counts as cancelled and no document
    // may be started.
    ventana->toolListados_ButtonClick(QStringLiteral("impresora")); // cancelled
    EXPECT_TRUE(p.documentos.isEmpty());
    PrintDialogRequest acepta;
    acepta.printerName = QStringLiteral("Laser");
    env.windows().answerPrint(acepta);
    ventana->toolListados_ButtonClick(QStringLiteral("impresora"));
    ASSERT_EQ(p.documentos.size(), 1);
    EXPECT_EQ(p.documentos[0].orientacion, 2);
    QStringList textos;
    for (const auto& c : p.documentos[0].cajas)
        textos << c.texto;
    EXPECT_TRUE(textos.contains(QStringLiteral("LIBRO REGISTRO FACTURAS EMITIDAS DESDE EL 01/01/2025 AL 31/12/2025")));
    EXPECT_TRUE(textos.contains(QStringLiteral("IVA REPERCUTIDO POR COMPRAS COMUNITARIAS")));
    EXPECT_TRUE(textos.contains(QStringLiteral("3.001,50")));

    // A printer that is not among the installed ones is refused. The known one succeeds once the
    // set-up dialog is answered with acceptance.
    EXPECT_FALSE(ventana->Mostrar_Impresora(0, QStringLiteral("Otra")));
    env.windows().answerPrinterSetup(true);
    EXPECT_TRUE(ventana->Mostrar_Impresora(0, QStringLiteral("Laser")));
}

// A listing without rows, before it is shown or after a search that finds
// nobody, gives no file in any format and nothing is opened: the words say
// why.
TEST_F(Listado347, AnEmptyListingIsNotExportedAndTheWordsSayWhy)
{
    registra_modulo();
    auto* ventana = qobject_cast<frmListados347*>(crea_formulario(QStringLiteral("frmListados347")));
    ASSERT_TRUE(ventana);
    std::unique_ptr<frmListados347> guarda(ventana);
    ventana->setTipo(QStringLiteral("Cliente"));
    ventana->setCompraVenta(QStringLiteral("Venta"));
    ventana->txtAnyo->setText(QStringLiteral("2025"));
    const QString vacio = QStringLiteral("El listado no tiene ninguna fila: no se ha creado ningún fichero. Muéstrelo "
                                         "en pantalla con el año y el importe mínimo que busca.");
    // A local directory object that hides the fixture's member of the same name. The list of its
    // files is taken before any click, and each refused export must leave it unchanged.
    const QDir carpeta(estado().CarpetaTrabajo);
    const QStringList antes = carpeta.entryList(QDir::Files);
    // The first pass exports before anything has been shown. The second shows a listing with a
    // minimum of one million, which no customer reaches, so the grid has been filled but has no
    // rows.
    for (const bool mostrado : { false, true }) {
        if (mostrado) {
            ventana->txtBaseImponible->setText(QStringLiteral("1.000.000"));
            ventana->toolListados_ButtonClick(QStringLiteral("pantalla"));
            ASSERT_EQ(ventana->gridListados->rowCount(), 0);
        }
        for (const char* clave : { "texto", "web", "word", "excel" }) {
            SCOPED_TRACE(std::string(clave) + (mostrado ? ", shown" : ", never shown"));
            // Messages pile up between clicks; clearing them lets each format be checked for
            // exactly one.
            env.windows().clear();
            ventana->toolListados_ButtonClick(QString::fromLatin1(clave));
            EXPECT_EQ(env.windows().messages(), QStringList { vacio });
            for (const auto& s : env.windows().shown())
                EXPECT_NE(s.kind, QStringLiteral("document")) << s.text.toStdString();
            EXPECT_EQ(carpeta.entryList(QDir::Files), antes);
        }
    }
}
