/*
 * Runs the selection of sales and purchases and the period listings over a small company database,
 * first as plain functions and then through their windows. Each test writes document headers and
 * lines with the fixture's helpers, builds a request, and compares the rows as displayed texts
 * together with the totals. The main currency, the exchange rate and the decimals live in the
 * global estado(), which the fixture sets again before each test. The window tests add hooks that
 * record what would be printed, and answers for file and print dialogs, which have to be queued
 * before the action that asks for them.
 */
#include "core/consultas.h"
#include "core/estado.h"
#include "core/exportaexcel.h"
#include "core/formato.h"
#include "forms/formularios.h"
#include "forms/impresioninformes.h"
#include "platform/windowservices.h"
#include "platform/paths.h"
#include "controls/briskobutton.h"
#include "reports/frmlistadoventas.h"
#include "reports/frmseleccionventas.h"
#include "reports/seleccionventas.h"
#include "tests/support/libroexcel.h"
#include "reports/ventasperiodo.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScopeGuard>
#include <QTableWidget>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace vq;
using namespace vq::informes;

namespace {

// Turns a short list of column names and values into a row. A name given twice keeps the later
// value.
QVariantMap campos_sel(std::initializer_list<std::pair<const char*, QVariant>> l)
{
    QVariantMap r;
    for (const auto& [k, v] : l)
        r.insert(QString::fromUtf8(k), v);
    return r;
}

// Documents are dated at midnight; the time of a ticket goes in a column of its own.
QDateTime dia_sel(int mes, int d) { return QDateTime(QDate(2026, mes, d), QTime(0, 0)); }
// A bare time is stored on 30-12-1899, day zero of OLE dates, so that only its clock part counts.
QDateTime hora_sel(int h, int m, int s = 0) { return QDateTime(QDate(1899, 12, 30), QTime(h, m, s)); }

// Articles "1" Uno and "2" Dos of family 1 Bebidas, "12" Doce of family 2
// Comidas; customer 5 "Bar Cinco", supplier 3 "Prov Tres".
class SeleccionVentas : public ::testing::Test {
protected:
    // The folder is opened before any row is added or bd() is used. Currency 2 is the euro and 1
    // the peseta, at 166.386 pesetas to the euro, with two decimals for euros and none for
    // pesetas. Tests that switch the main currency leave it switched and rely on this to put it
    // back.
    void SetUp() override
    {
        carpeta.abre();
        estado().MonedaPrincipal = 2;
        estado().RelacionMonedas = 166.386;
        estado().DecimalesEuros = 2;
        estado().DecimalesPesetas = 0;
        estado().DecimalesCantidades = 2;
        carpeta.añade_filas(QStringLiteral("Familias"),
            { campos_sel({ { "Codigo", 1 }, { "Nombre", QStringLiteral("Bebidas") } }),
                campos_sel({ { "Codigo", 2 }, { "Nombre", QStringLiteral("Comidas") } }) });
        // The first prices matter to the listing by article, which compares them with what was
        // really charged; the 0 of "2" is there for its special case.
        carpeta.añade_filas(QStringLiteral("Articulos"),
            { campos_sel({ { "Referencia", QStringLiteral("1") }, { "Descripcion", QStringLiteral("Uno") },
                  { "Familia", 1 }, { "PVP 1", 1.0 } }),
                campos_sel({ { "Referencia", QStringLiteral("2") }, { "Descripcion", QStringLiteral("Dos") },
                    { "Familia", 1 }, { "PVP 1", 0.0 } }),
                campos_sel({ { "Referencia", QStringLiteral("12") }, { "Descripcion", QStringLiteral("Doce") },
                    { "Familia", 2 }, { "PVP 1", 2.5 } }) });
        carpeta.añade_fila(QStringLiteral("Clientes"), campos_sel({ { "Codigo", 5 }, { "Razon Social", QStringLiteral("Bar Cinco") } }));
        carpeta.añade_fila(
            QStringLiteral("Proveedores"), campos_sel({ { "Codigo", 3 }, { "Razon Social", QStringLiteral("Prov Tres") } }));
    }
    // Follows the pointer without a check, so it can be used only once the company is open.
    db::Database& bd() { return *estado().BaseDatosEmpresa; }

    // Writes the header only; the lines are added with linea() under the same number. By default
    // it is a ticket in euros for customer 5 at till 1.
    void ticket(int numero, const QDateTime& fecha, const QDateTime& hora, int cliente = 5, int caja = 1, int moneda = 2)
    {
        carpeta.añade_fila(QStringLiteral("Cabecera Tickets de Venta"),
            campos_sel({ { "Numero", numero }, { "Fecha", fecha }, { "Hora", hora }, { "Cliente", cliente },
                { "Caja", caja }, { "Camarero", 1 }, { "Moneda", moneda } }));
    }
    // The table name comes without its "Lineas " prefix, so the same text serves documento(). An
    // article such as "12+2" makes a combined line. On tickets the price includes tax and the
    // discount is a percentage: 2.2 at 10 % tax with 50 % off is listed at 2,00 and amounts to
    // 1,00. No currency is written here; it belongs to the header.
    void linea(const QString& tabla, int numero, int n, const QString& articulo, double cantidad, double precio,
        double iva = 0, double descuento = 0, double coste = 0, const QString& descripcion = {})
    {
        carpeta.añade_fila(QStringLiteral("Lineas ") + tabla,
            campos_sel({ { "Numero", numero }, { "Linea", n }, { "Articulo", articulo }, { "Cantidad", cantidad },
                { "Precio", precio }, { "IVA", iva }, { "Descuento", descuento }, { "Coste", coste },
                { "Descripcion", descripcion } }));
    }
    // The column for the other party is passed by name, "Cliente" for sales and "Proveedor" for
    // purchases. No time is written, which is why the time limits cannot apply to these documents.
    void documento(const QString& tabla, int numero, const QDateTime& fecha, const char* parte, int codigo, int moneda = 2)
    {
        QVariantMap f = campos_sel({ { "Numero", numero }, { "Fecha", fecha }, { "Moneda", moneda } });
        f.insert(QString::fromUtf8(parte), codigo);
        carpeta.añade_fila(QStringLiteral("Cabecera ") + tabla, f);
    }
    // The criteria go by position: 0 customer or supplier, 1 article or family, 2 dates, 3 times,
    // 4 till. Only the second is switched on here, and all three kinds of document are asked for;
    // tests change the rest afterwards. An empty model selects by article, "Familia" by family.
    static PeticionSeleccion peticion(const QString& tipo, const QString& modelo, const QString& desde, const QString& hasta)
    {
        PeticionSeleccion p;
        p.tipo = tipo;
        p.modelo = modelo;
        p.criterios[1] = { true, desde, hasta };
        p.tickets = p.albaranes = p.facturas = true;
        return p;
    }
    static QList<QStringList> textos(const ResultadoSeleccion& r, bool beneficio = false)
    {
        QList<QStringList> t;
        for (const FilaSeleccion& f : r.filas)
            t << textos_fila(f, beneficio);
        return t;
    }
    // Gives one column of the plain eight-column variant, so c runs from 0 to 7: kind, number,
    // date, customer or family, article, quantity, price and amount.
    static QStringList columna(const ResultadoSeleccion& r, int c)
    {
        QStringList t;
        for (const FilaSeleccion& f : r.filas)
            t << textos_fila(f, false)[c];
        return t;
    }

    // Must stay declared before carpeta, which is built from it: members are initialised in order
    // of declaration and destroyed in reverse.
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
};

// What is shown for customer 0, a code with no row in the customer table.
const QString kSinCliente = QStringLiteral("0 - ") + kNoExiste;

TEST_F(SeleccionVentas, SalesByArticleListsKindsInOrderWithExactAmountsAndTheCombinedBlock)
{
    ticket(300001, dia_sel(3, 2), hora_sel(10, 0));
    ticket(300002, dia_sel(3, 3), hora_sel(12, 30), 0);
    // Tax is taken off first: 1.21 at 21 % is 1,00, twice 2,00.
    linea(QStringLiteral("Tickets de Venta"), 300001, 1, QStringLiteral("1"), 2, 1.21, 21);
    linea(QStringLiteral("Tickets de Venta"), 300002, 1, QStringLiteral("1"), 1, 2.2, 10, 50);
    // Neither part lies in the range "1" to "1", yet the line is listed, in the block of combined
    // lines.
    linea(QStringLiteral("Tickets de Venta"), 300002, 2, QStringLiteral("12+2"), 1, 3, 0, 0, 0, QStringLiteral("Combo"));
    linea(QStringLiteral("Tickets de Venta"), 300002, 3, QStringLiteral("12"), 1, 2.5);
    documento(QStringLiteral("Albaranes de Venta"), 7, dia_sel(3, 1), "Cliente", 5);
    linea(QStringLiteral("Albaranes de Venta"), 7, 1, QStringLiteral("1"), 3, 0.335); // 1,005: half away from zero
    documento(QStringLiteral("Facturas de Venta"), 9, dia_sel(3, 4), "Cliente", 5, 1); // pesetas
    linea(QStringLiteral("Facturas de Venta"), 9, 1, QStringLiteral("1"), 1, 100);

    // "1" to "1" leaves out "12"; the combined line is listed once, in its block.
    const ResultadoSeleccion r = ejecuta_seleccion(bd(), peticion(QStringLiteral("Ventas"), {}, QStringLiteral("1"), QStringLiteral("1")));
    const QString uno = QStringLiteral("1 - Uno");
    // Kinds follow one another as tickets, delivery notes and invoices, with the newer ticket
    // first. The subtotal is 1,00 + 2,00 + 1,01 + 0,60 = 4,61, where 0,60 is 100 / 166.386.
    const QList<QStringList> esperado {
        { "Tickets de Venta", "300002", "03-03-2026 12:30:00", kSinCliente, uno, "1,00", "2,00", "1,00" },
        { "Tickets de Venta", "300001", "02-03-2026 10:00:00", "5 - Bar Cinco", uno, "2,00", "1,00", "2,00" },
        { "Albaranes de Venta", "7", "01-03-2026", "5 - Bar Cinco", uno, "3,00", "0,34", "1,01" },
        { "Facturas de Venta", "9", "04-03-2026", "5 - Bar Cinco", uno, "1,00", "100", "100" },
        // The pesetas invoice counts 0,60 of the main currency.
        { "Subtotal Artículo:", "", "", "", uno, "7,00", "", "4,61" },
        { "Tickets de Venta", "300002", "03-03-2026 12:30:00", kSinCliente, "Combo", "1,00", "3,00", "3,00" },
        { "Subtotal Artículo:", "", "", "", "Combinados.", "1,00", "", "3,00" },
    };
    EXPECT_EQ(textos(r), esperado);
    EXPECT_EQ(r.cantidad, 8.0);
    EXPECT_EQ(r.importe, Currency::fromDouble(7.61));
    // Rows are counted, not distinct documents: ticket 300002 counts twice, once for "1" and once
    // for the combined line.
    EXPECT_EQ(r.documentos(), 5);
    EXPECT_EQ(r.subtotales, 2);

    // Only subtotals: the same subtotal rows and totals, no documents.
    PeticionSeleccion p = peticion(QStringLiteral("Ventas"), {}, QStringLiteral("1"), QStringLiteral("1"));
    // Leaving out the documents must not change the sums, so the same subtotal rows are expected
    // word for word.
    p.solo_subtotales = true;
    const ResultadoSeleccion s = ejecuta_seleccion(bd(), p);
    EXPECT_EQ(textos(s), (QList<QStringList> { esperado[4], esperado[6] }));
    EXPECT_EQ(s.importe, r.importe);
    EXPECT_EQ(s.documentos(), 0);

    // No article in range: nothing at all, not even the combined block.
    const ResultadoSeleccion v = ejecuta_seleccion(bd(), peticion(QStringLiteral("Ventas"), {}, QStringLiteral("x"), QStringLiteral("y")));
    EXPECT_TRUE(v.filas.isEmpty());
    EXPECT_EQ(v.importe, Currency());
}

// Lines of the other currency show in it and count in the main one: their
// sum converted once into the subtotal, the total the sum of the subtotals.
TEST_F(SeleccionVentas, LinesOfTheOtherCurrencyCountInTheMainOne)
{
    struct Linea {
        const char* articulo;
        int moneda;
        double precio;
        double iva = 0;
    };
    struct Caso {
        const char* nombre;
        int principal;
        std::vector<Linea> lineas; // one ticket each
        QStringList importes; // the amount column, subtotals included
        const char* total;
    };
    // Amounts show in the currency of the ticket, subtotals in the main one. 166 pesetas are 0.998
    // euros, shown as 1,00; 1.5 euros are 249.58 pesetas, shown as 250. In the last case article
    // "2" sums 100 + 91 = 191 pesetas, which makes 1,15, and the total is 2,00 + 1,15. Tickets at
    // the same moment are listed with the higher number first.
    const std::vector<Caso> casos {
        { "euros under euros", 2, { { "1", 2, 1.5 } }, { "1,50", "1,50" }, "1.5" },
        { "pesetas under euros", 2, { { "1", 1, 166 } }, { "166", "1,00" }, "1" },
        { "euros under pesetas", 1, { { "1", 2, 1.5 } }, { "1,50", "250" }, "250" },
        { "pesetas under pesetas", 1, { { "1", 1, 166 } }, { "166", "166" }, "166" },
        // 1,00 + 1,00 euros are 333 pesetas, not twice 166.
        { "euros under pesetas, two rates", 1, { { "1", 2, 1.21, 21 }, { "1", 2, 1.1, 10 } }, { "1,00", "1,00", "333" },
            "333" },
        { "both currencies under euros, two articles", 2,
            { { "1", 1, 166 }, { "1", 2, 1 }, { "2", 1, 100 }, { "2", 1, 100, 10 } },
            { "1,00", "166", "2,00", "91", "100", "1,15" }, "3.15" },
    };
    // Keeps counting over all cases: only the lines are deleted between them, so the old headers
    // remain and a number used again would clash with one of those.
    int numero = 300100;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        estado().MonedaPrincipal = c.principal;
        bd().execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
        for (const Linea& l : c.lineas) {
            ticket(++numero, dia_sel(4, 1), hora_sel(10, 0), 5, 1, l.moneda);
            linea(QStringLiteral("Tickets de Venta"), numero, 1, QString::fromLatin1(l.articulo), 1, l.precio, l.iva);
        }
        PeticionSeleccion p = peticion(QStringLiteral("Ventas"), {}, QStringLiteral("1"), QStringLiteral("2"));
        p.albaranes = p.facturas = false;
        const ResultadoSeleccion r = ejecuta_seleccion(bd(), p);
        EXPECT_EQ(columna(r, 7), c.importes);
        EXPECT_EQ(r.importe, Currency::fromDouble(QString::fromLatin1(c.total).toDouble()));
    }
}

// Selecting by family takes in the articles "1" and "2". The lines of "2" cancel out at 5 - 5, and
// the combined line holds one part of family 1 and one of family 2. The total is 1 + 0 + 4 = 5.
TEST_F(SeleccionVentas, ByFamilyShowsTheFamilyOnTicketAndSubtotalRowsAndTheCustomerOnDocuments)
{
    ticket(300001, dia_sel(3, 2), hora_sel(10, 0));
    linea(QStringLiteral("Tickets de Venta"), 300001, 1, QStringLiteral("2"), 1, 5);
    linea(QStringLiteral("Tickets de Venta"), 300001, 2, QStringLiteral("2"), -1, 5); // sold and returned
    linea(QStringLiteral("Tickets de Venta"), 300001, 3, QStringLiteral("1+12"), 1, 4, 0, 0, 0, QStringLiteral("Menú"));
    documento(QStringLiteral("Albaranes de Venta"), 7, dia_sel(3, 1), "Cliente", 5);
    linea(QStringLiteral("Albaranes de Venta"), 7, 1, QStringLiteral("1"), 1, 1);
    linea(QStringLiteral("Albaranes de Venta"), 7, 2, QStringLiteral("12"), 1, 1); // family 2: out of range

    const ResultadoSeleccion r
        = ejecuta_seleccion(bd(), peticion(QStringLiteral("Ventas"), QStringLiteral("Familia"), QStringLiteral("1"), QStringLiteral("1")));
    const QString bebidas = QStringLiteral("1 - Bebidas");
    EXPECT_EQ(columna(r, 0),
        (QStringList { "Albaranes de Venta", "Subtotal Artículo:", "Tickets de Venta", "Tickets de Venta", "Tickets de Venta",
            "Subtotal Artículo:" }));
    // The third column changes meaning from row to row: the customer on the delivery note, the
    // family on tickets and on the subtotal of an article, and a fixed word in the combined block.
    EXPECT_EQ(columna(r, 3), (QStringList { "5 - Bar Cinco", bebidas, bebidas, bebidas, "Combinados.", "Combinados." }));
    EXPECT_EQ(columna(r, 4), (QStringList { "1 - Uno", "1 - Uno", "2 - Dos", "2 - Dos", "Menú", "Combinados." }));
    // The article that adds up to zero keeps its rows, which count, but has no subtotal.
    EXPECT_EQ(r.documentos(), 4);
    EXPECT_EQ(r.importe, Currency::fromInt(5));
}

// The starting time cuts only the first day and the closing time only the last. On the 2nd, 03:00
// and 23:00 are both listed although they lie outside 10:00 to 18:00. Both limits include their
// exact second.
TEST_F(SeleccionVentas, BoundaryTimesOfTheDateRangeAreIncludedAndApplyToTicketsOnly)
{
    struct Caso {
        int dia;
        QTime hora;
        bool listado;
    };
    const Caso casos[] = {
        { 1, QTime(9, 59, 59), false },
        { 1, QTime(10, 0, 0), true },
        { 1, QTime(10, 0, 1), true },
        { 2, QTime(3, 0, 0), true },
        { 2, QTime(23, 0, 0), true },
        { 3, QTime(17, 59, 59), true },
        { 3, QTime(18, 0, 0), true },
        { 3, QTime(18, 0, 1), false },
        { 4, QTime(1, 0, 0), false },
    };
    int numero = 300001;
    QStringList esperados;
    for (const Caso& c : casos) {
        ticket(numero, dia_sel(3, c.dia), QDateTime(QDate(1899, 12, 30), c.hora));
        linea(QStringLiteral("Tickets de Venta"), numero, 1, QStringLiteral("1"), 1, 1);
        // Prepended because the list shows the newest ticket first while the cases run from the
        // oldest.
        if (c.listado)
            esperados.prepend(QString::number(numero));
        ++numero;
    }
    documento(QStringLiteral("Albaranes de Venta"), 7, dia_sel(3, 1), "Cliente", 5);
    linea(QStringLiteral("Albaranes de Venta"), 7, 1, QStringLiteral("1"), 1, 1);
    documento(QStringLiteral("Albaranes de Venta"), 8, dia_sel(3, 3), "Cliente", 5);
    linea(QStringLiteral("Albaranes de Venta"), 8, 1, QStringLiteral("1"), 1, 1);
    // The delivery notes follow, newest first, and have no time to be measured against. The last
    // entry is empty because a subtotal row carries no number.
    esperados << QStringLiteral("8") << QStringLiteral("7") << QString();

    PeticionSeleccion p = peticion(QStringLiteral("Ventas"), {}, QStringLiteral("1"), QStringLiteral("1"));
    p.facturas = false;
    p.criterios[2] = { true, QStringLiteral("01-03-2026"), QStringLiteral("03-03-2026") };
    // These two times belong to the date range and are separate from criterion 3, which is left
    // off here.
    p.hora_desde = QStringLiteral("10:00:00");
    p.hora_hasta = QStringLiteral("18:00:00");
    EXPECT_EQ(columna(ejecuta_seleccion(bd(), p), 1), esperados);

    // A boundary time that is no time fails once a line falls on that day.
    p.hora_desde = QStringLiteral("las diez");
    EXPECT_THROW(ejecuta_seleccion(bd(), p), ErrorSeleccion);
}

// Tickets are asked for but none may appear, and the till range 50 to 60 must be ignored rather
// than empty the list. Supplier 9 has no row, so its name is replaced.
TEST_F(SeleccionVentas, PurchasesListNoTicketsIgnoreTicketCriteriaAndShowTheSupplier)
{
    ticket(300001, dia_sel(3, 2), hora_sel(10, 0));
    linea(QStringLiteral("Tickets de Venta"), 300001, 1, QStringLiteral("1"), 1, 1);
    documento(QStringLiteral("Albaranes de Compra"), 4, dia_sel(3, 1), "Proveedor", 3);
    linea(QStringLiteral("Albaranes de Compra"), 4, 1, QStringLiteral("1"), 2, 1.5, 21, 10);
    documento(QStringLiteral("Facturas de Compra"), 6, dia_sel(3, 5), "Proveedor", 9);
    linea(QStringLiteral("Facturas de Compra"), 6, 1, QStringLiteral("1"), 1, 1);
    linea(QStringLiteral("Facturas de Compra"), 6, 2, QStringLiteral("1"), -1000, 1234.5);

    PeticionSeleccion p = peticion(QStringLiteral("Compras"), QStringLiteral("Familia"), QStringLiteral("1"), QStringLiteral("1"));
    p.criterios[4] = { true, QStringLiteral("50"), QStringLiteral("60") }; // till: tickets only
    const ResultadoSeleccion r = ejecuta_seleccion(bd(), p);
    // Tax is not taken off purchases: 2 x 1.50 less 10 % is 2,70 although the line carries 21 %.
    // The subtotal is 2,70 + 1,00 - 1.234.500,00, which also exercises the thousands separator and
    // the sign.
    const QList<QStringList> esperado {
        { "Albaranes de Compra", "4", "01-03-2026", "3 - Prov Tres", "1 - Uno", "2,00", "1,50", "2,70" },
        { "Facturas de Compra", "6", "05-03-2026", QStringLiteral("9 - ") + kNoExiste, "1 - Uno", "1,00", "1,00", "1,00" },
        { "Facturas de Compra", "6", "05-03-2026", QStringLiteral("9 - ") + kNoExiste, "1 - Uno", "-1.000,00", "1.234,50",
            "-1.234.500,00" },
        { "Subtotal Artículo:", "", "", "1 - Bebidas", "1 - Uno", "-997,00", "", "-1.234.496,30" },
    };
    EXPECT_EQ(textos(r), esperado);
    // The list writes its numbers as the program's formatter does.
    EXPECT_EQ(formatea_valor(QVariant::fromValue(Currency::fromDouble(-1234496.3)), 2), esperado[3][7]);
    EXPECT_EQ(formatea_valor(QVariant(-1000.0), 3), esperado[2][5]);
    // Purchases keep the supplier as the heading even when selected by family.
    EXPECT_EQ(cabecera_tercero(QStringLiteral("Compras"), QStringLiteral("Familia")), QStringLiteral("Proveedor"));
}

// The line "1+2" appears in full under "1" and again under "2", so the subtotals 7 + 5 + 6 come to
// 18. The totals count it once: 6 + 1 + 5 = 12, and 2 + 1 + 1 = 4 units.
TEST_F(SeleccionVentas, ProfitVariantListsACombinedLineUnderEachPartOnceInTheTotals)
{
    ticket(300010, dia_sel(3, 2), hora_sel(10, 0));
    ticket(300011, dia_sel(3, 2), hora_sel(11, 0));
    ticket(300012, dia_sel(3, 2), hora_sel(12, 0));
    linea(QStringLiteral("Tickets de Venta"), 300010, 1, QStringLiteral("1"), 1, 1.21, 21, 0, 0.4);
    linea(QStringLiteral("Tickets de Venta"), 300011, 1, QStringLiteral("1+2"), 2, 3);
    linea(QStringLiteral("Tickets de Venta"), 300012, 1, QStringLiteral("12"), 1, 5); // holds "1" and "2" only as text, not as parts

    // Article bounds compare as text, so "12" falls between "1" and "2" and is listed between
    // them.
    PeticionSeleccion p = peticion(QStringLiteral("Ventas"), {}, QStringLiteral("1"), QStringLiteral("2"));
    p.beneficio = true;
    p.albaranes = p.facturas = false;
    const ResultadoSeleccion r = ejecuta_seleccion(bd(), p);
    const QString e;
    // After the amount come the cost, the unit price and the profit per unit, not multiplied by
    // the quantity: 1,00 - 0,40 = 0,60. The date shows no time in this variant, yet the later
    // ticket still comes first. The last four columns stay blank.
    const QList<QStringList> esperado {
        { "Tickets de Venta", "300011", "02-03-2026", "5 - Bar Cinco", "1 - Uno", "2,00", "3,00", "6,00", "0,00", "3,00", "3,00", e, e, e, e },
        { "Tickets de Venta", "300010", "02-03-2026", "5 - Bar Cinco", "1 - Uno", "1,00", "1,00", "1,00", "0,40", "1,00", "0,60", e, e, e, e },
        { "Subtotal Artículo:", e, e, e, "1 - Uno", "3,00", e, "7,00", e, e, e, e, e, e, e },
        { "Tickets de Venta", "300012", "02-03-2026", "5 - Bar Cinco", "12 - Doce", "1,00", "5,00", "5,00", "0,00", "5,00", "5,00", e, e, e, e },
        { "Subtotal Artículo:", e, e, e, "12 - Doce", "1,00", e, "5,00", e, e, e, e, e, e, e },
        { "Tickets de Venta", "300011", "02-03-2026", "5 - Bar Cinco", "2 - Dos", "2,00", "3,00", "6,00", "0,00", "3,00", "3,00", e, e, e, e },
        { "Subtotal Artículo:", e, e, e, "2 - Dos", "2,00", e, "6,00", e, e, e, e, e, e, e },
    };
    EXPECT_EQ(textos(r, true), esperado);
    EXPECT_EQ(r.cantidad, 4.0);
    EXPECT_EQ(r.importe, Currency::fromInt(12));
}

// Apart from articles, the bounds have to read as a number, a date or a time. Each case adds one
// bad criterion to a request that is otherwise valid, so the exception can come only from that
// criterion: a blank or a letter as customer, 31 February, blank dates, hour 25, a till "x".
TEST_F(SeleccionVentas, BadBoundsFailAndTypedTextNeverReachesTheQuery)
{
    struct Caso {
        int fila;
        const char* desde;
        const char* hasta;
    };
    for (const Caso& c : { Caso { 0, "", "9" }, Caso { 0, "a", "9" }, Caso { 2, "31-02-2026", "01-03-2026" },
             Caso { 2, "", "" }, Caso { 3, "25:00", "10:00" }, Caso { 4, "1", "x" } }) {
        PeticionSeleccion p = peticion(QStringLiteral("Ventas"), {}, QStringLiteral("1"), QStringLiteral("1"));
        p.criterios[size_t(c.fila)] = { true, QString::fromUtf8(c.desde), QString::fromUtf8(c.hasta) };
        EXPECT_THROW(ejecuta_seleccion(bd(), p), ErrorSeleccion) << c.fila << c.desde;
    }
    // The same position that takes free text for articles needs a number for families.
    PeticionSeleccion f = peticion(QStringLiteral("Ventas"), QStringLiteral("Familia"), QStringLiteral("1"), QStringLiteral("uno"));
    EXPECT_THROW(ejecuta_seleccion(bd(), f), ErrorSeleccion);
    const ResultadoSeleccion r
        = ejecuta_seleccion(bd(), peticion(QStringLiteral("Ventas"), {}, QStringLiteral("' OR ''='"), QStringLiteral("zz")));
    EXPECT_TRUE(r.filas.isEmpty());
}

TEST_F(SeleccionVentas, ACancelledRunKeepsItsRowsAndGivesNoTotals)
{
    ticket(300001, dia_sel(3, 2), hora_sel(10, 0));
    linea(QStringLiteral("Tickets de Venta"), 300001, 1, QStringLiteral("1"), 1, 1);
    linea(QStringLiteral("Tickets de Venta"), 300001, 2, QStringLiteral("2"), 1, 1);
    // Counts only the progress calls at 50 % or more, because the comparison before it
    // short-circuits. The first of those lets the run go on, the second stops it.
    int llamadas = 0;
    // Stops while the articles are walked, after the first.
    const ResultadoSeleccion r = ejecuta_seleccion(bd(), peticion(QStringLiteral("Ventas"), {}, QStringLiteral("1"), QStringLiteral("2")),
        [&](int porcentaje) { return porcentaje < 50 || ++llamadas < 2; });
    EXPECT_TRUE(r.cancelado);
    // Both rows belong to the first article: its ticket line and its subtotal.
    EXPECT_EQ(columna(r, 4), (QStringList { "1 - Uno", "1 - Uno" }));
    EXPECT_EQ(r.importe, Currency());
}

// Family 2 sells 3 x 0.335 = 1.005, rounded up to 1,01. Family 1 nets to zero and gets no row, the
// combined line goes to a row of its own, and the unknown article "NADA" is left out even of the
// total: 1,01 + 4 = 5,01. The last day counts in full, 23:59 included.
TEST_F(SeleccionVentas, SalesByFamilyOfAPeriod)
{
    ticket(300001, dia_sel(3, 1), hora_sel(10, 0));
    ticket(300002, dia_sel(3, 31), hora_sel(23, 59));
    ticket(300003, dia_sel(4, 1), hora_sel(0, 0)); // outside
    linea(QStringLiteral("Tickets de Venta"), 300001, 1, QStringLiteral("12"), 3, 0.335); // 1,005 -> 1,01
    linea(QStringLiteral("Tickets de Venta"), 300001, 2, QStringLiteral("1"), 1, 2);
    linea(QStringLiteral("Tickets de Venta"), 300002, 1, QStringLiteral("1"), -1, 2); // family 1 nets to zero
    linea(QStringLiteral("Tickets de Venta"), 300002, 2, QStringLiteral("1+12"), 1, 4);
    linea(QStringLiteral("Tickets de Venta"), 300002, 3, QStringLiteral("NADA"), 1, 100);
    linea(QStringLiteral("Tickets de Venta"), 300003, 1, QStringLiteral("12"), 1, 50);

    const VentasFamilias v = ventas_por_familia(bd(), QDate(2026, 3, 1), QDate(2026, 3, 31));
    ASSERT_EQ(v.filas.size(), 2);
    EXPECT_EQ(v.filas[0].nombre, QStringLiteral("Comidas"));
    EXPECT_EQ(v.filas[0].importe, Currency::fromDouble(1.01));
    EXPECT_EQ(v.filas[1].nombre, QStringLiteral("Combinados"));
    EXPECT_EQ(v.filas[1].importe, Currency::fromInt(4));
    EXPECT_EQ(v.total, Currency::fromDouble(5.01));
    EXPECT_TRUE(v.hay_familias);
    EXPECT_TRUE(ventas_por_familia(bd(), QDate(2026, 5, 1), QDate(2026, 5, 31)).filas.isEmpty());
}

// The period listings count tickets of the other currency in the main one:
// each row's sum of the other currency converted once, the total likewise.
TEST_F(SeleccionVentas, PeriodSalesCountTicketsOfTheOtherCurrencyInTheMainOne)
{
    struct Caso {
        const char* nombre;
        int principal;
        std::vector<std::pair<int, double>> tickets; // currency, price of one "1" at 10 %
        const char* fila;
    };
    // These listings keep the tax in: 1.5 at 10 % counts as 1.5, unlike the selection, which takes
    // it off. Two tickets of 1 euro give 2 x 166.386 = 332.77, rounded to 333; converting each one
    // first would give 332.
    const Caso casos[] {
        { "euros under euros", 2, { { 2, 1.5 } }, "1.5" },
        { "pesetas under euros", 2, { { 1, 166 } }, "1" },
        { "both under euros", 2, { { 1, 166 }, { 2, 1.5 } }, "2.5" },
        { "euros under pesetas", 1, { { 2, 1.5 } }, "250" },
        { "two euro tickets under pesetas", 1, { { 2, 1 }, { 2, 1 } }, "333" },
    };
    // Rises over all cases because deleting the lines leaves the headers of earlier cases in
    // place.
    int numero = 300200;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        estado().MonedaPrincipal = c.principal;
        bd().execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
        for (const auto& [moneda, precio] : c.tickets) {
            ticket(++numero, dia_sel(5, 1), hora_sel(10, 0), 5, 1, moneda);
            linea(QStringLiteral("Tickets de Venta"), numero, 1, QStringLiteral("1"), 1, precio, 10);
        }
        // One sale of one article means that a single figure must serve the row and the total of
        // both listings.
        const Currency esperado = Currency::fromDouble(QString::fromLatin1(c.fila).toDouble());
        const VentasFamilias f = ventas_por_familia(bd(), QDate(2026, 5, 1), QDate(2026, 5, 31));
        ASSERT_EQ(f.filas.size(), 1);
        EXPECT_EQ(f.filas[0].importe, esperado);
        EXPECT_EQ(f.total, esperado);
        const VentasArticulos a = ventas_por_articulo(bd(), QDate(2026, 5, 1), QDate(2026, 5, 31), false);
        ASSERT_EQ(a.filas.size(), 1);
        EXPECT_EQ(a.filas[0].total, esperado);
        EXPECT_EQ(a.total, esperado);
    }
}

// Rows are grouped by article and tax rate, and a combined line counts in full under each of its
// parts. An article that does not exist still gets a row, with blanks for everything that depends
// on its price.
TEST_F(SeleccionVentas, SalesByArticleOfAPeriodGroupsByTaxRateAndCountsEachLineOnce)
{
    ticket(300001, dia_sel(3, 1), hora_sel(10, 0));
    ticket(300002, dia_sel(3, 31), hora_sel(12, 0));
    // Three identical lines are three sales; they must not be merged into one as duplicates.
    for (int n = 1; n <= 3; ++n)
        linea(QStringLiteral("Tickets de Venta"), 300001, n, QStringLiteral("12"), 1, 3, 10);
    linea(QStringLiteral("Tickets de Venta"), 300001, 4, QStringLiteral("12"), 2, 3, 10);
    linea(QStringLiteral("Tickets de Venta"), 300001, 5, QStringLiteral("12"), 1, 3, 21);
    linea(QStringLiteral("Tickets de Venta"), 300002, 1, QStringLiteral("1+12"), 1, 4, 10);
    linea(QStringLiteral("Tickets de Venta"), 300002, 2, QStringLiteral("2"), 2, 1, 10); // first price 0
    linea(QStringLiteral("Tickets de Venta"), 300002, 3, QStringLiteral("NADA"), 1, 7, 10);

    const VentasArticulos v = ventas_por_articulo(bd(), QDate(2026, 3, 1), QDate(2026, 3, 31), false);
    QList<QStringList> filas;
    for (const VentaArticulo& a : v.filas)
        filas << textos_venta_articulo(a);
    // The columns are reference, name, first price with tax, that price times the units, units,
    // amount charged and the difference. For "12" at 10 %: 2.5 x 1.1 = 2,75, six units make 16,5,
    // and 15 plus the combined 4 make 19, so 2,5 is left. At 21 % the price is 3.025, shown as
    // 3,03, which leaves -0,03.
    const QList<QStringList> esperado {
        { "1", "Uno", "1,1", "1,1", "1", "4", "2,9" },
        { "12", "Doce", "2,75", "16,5", "6", "19", "2,5" },
        { "12", "Doce", "3,03", "3,03", "1", "3", "-0,03" },
        { "2", "Dos", "0", "0", "2", "0", "0" },
        { "", "", "", "", "1", "7", "" },
    };
    EXPECT_EQ(filas, esperado);
    // Each line once; the line under a zero first price shows 0 and is not summed.
    EXPECT_EQ(v.total, Currency::fromInt(4 + 15 + 3 + 7));

    const VentasArticulos o = ventas_por_articulo(bd(), QDate(2026, 3, 1), QDate(2026, 3, 31), true);
    // Passing true drops the article with a zero first price, "2", and leaves the other four rows.
    ASSERT_EQ(o.filas.size(), 4);
    EXPECT_EQ(o.filas[3].con_articulo, false); // the empty pbase stays
}

} // namespace

namespace {

// The windows over the same company: a ticket of till 3 with a line of "1"
// and a delivery note, this month.
class VentanasSeleccion : public SeleccionVentas {
protected:
    // The base set-up has to run first, since the rows added here need an open company. The
    // documents are dated the first of the current month because the period windows start out on
    // that month.
    void SetUp() override
    {
        SeleccionVentas::SetUp();
        const QDate hoy = QDate::currentDate();
        primero = QDate(hoy.year(), hoy.month(), 1);
        ticket(300018, QDateTime(primero, QTime(0, 0)), hora_sel(10, 0));
        linea(QStringLiteral("Tickets de Venta"), 300018, 1, QStringLiteral("1"), 2, 1.5);
        linea(QStringLiteral("Tickets de Venta"), 300018, 2, QStringLiteral("12"), 1, 2.5);
        documento(QStringLiteral("Albaranes de Venta"), 7, QDateTime(primero, QTime(0, 0)), "Cliente", 5);
        linea(QStringLiteral("Albaranes de Venta"), 7, 1, QStringLiteral("1"), 1, 1);
        // Replaces real printing: each print keeps its request and the first column of the rows
        // that would go on paper, honouring the flag for selected rows only. The texts are copied
        // because the list may be refilled later.
        instala_impresion_listas([this](QTreeWidget& l, const PeticionLista& p) {
            QStringList filas;
            for (int i = 0; i < l.topLevelItemCount(); ++i)
                if (!p.solo_seleccionadas || l.topLevelItem(i)->isSelected())
                    filas << l.topLevelItem(i)->text(0);
            impresos << std::make_pair(p, filas);
        });
    }
    // The hook captures this fixture, so it must be removed before the fixture is destroyed.
    void TearDown() override { instala_impresion_listas({}); }

    QDate primero;
    QList<std::pair<PeticionLista, QStringList>> impresos;
};

// Type and model are set before the window is prepared, as its captions depend on them. The family
// heading in column 3 appears only for sales; purchases keep the supplier. The profit variant has
// 15 columns and no Excel button.
TEST_F(VentanasSeleccion, SetUpFollowsTipoModeloAndTheVariant)
{
    struct Caso {
        const char* tipo;
        const char* modelo;
        bool beneficio;
        const char* fila0;
        const char* fila1;
        const char* columna3;
        const char* titulo;
        int columnas;
    };
    const Caso casos[] = {
        { "Ventas", "", false, "Cliente", "Artículo", "Cliente", "Selección de Ventas", 8 },
        { "Ventas", "Familia", false, "Cliente", "Familia", "Familia", "Selección de Ventas", 8 },
        { "Compras", "", false, "Prov.", "Artículo", "Proveedor", "Selección de Compras", 8 },
        { "Compras", "Familia", false, "Prov.", "Familia", "Proveedor", "Selección de Compras", 8 },
        { "Ventas", "Familia", true, "Cliente", "Familia", "Familia", "Selección de Ventas MODIFICADO", 15 },
    };
    for (const Caso& c : casos) {
        std::unique_ptr<frmSeleccionVentas> w(
            c.beneficio ? new frmSeleccionVentasMod : static_cast<frmSeleccionVentas*>(new frmSeleccionVentas));
        w->setTipo(QString::fromUtf8(c.tipo));
        w->setModelo(QString::fromUtf8(c.modelo));
        ASSERT_TRUE(w->prepara_seleccion_ventas());
        EXPECT_EQ(w->txtSeleccion[0]->text(), QString::fromUtf8(c.fila0));
        EXPECT_EQ(w->txtSeleccion[1]->text(), QString::fromUtf8(c.fila1));
        EXPECT_EQ(w->lvListados->headerItem()->text(3), QString::fromUtf8(c.columna3));
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(w->lvListados->columnCount(), c.columnas);
        EXPECT_EQ(w->toolListados->findChild<QAction*>(QStringLiteral("Excel")) != nullptr, !c.beneficio);
        // Every variant starts with one copy and with only the tickets ticked.
        EXPECT_EQ(w->bdCampo0->text(), QStringLiteral("1"));
        EXPECT_TRUE(w->chk_Tickets->isChecked() && !w->chk_Albaranes->isChecked() && !w->chk_Facturas->isChecked());
    }
}

// Goes through one window from start to end, and each step builds on the rows, ticks and copies
// left by the one before, so the order of the blocks matters.
TEST_F(VentanasSeleccion, OutputsPrintTheRangeAndTotalsWriteTheCountAndOpenTheRowsDocument)
{
    frmSeleccionVentas w;
    w.setTipo(QStringLiteral("Ventas"));
    ASSERT_TRUE(w.prepara_seleccion_ventas());
    // Printing before any run: the sum lines are their captions and a blank.
    w.imprime_seleccion_ventas();
    ASSERT_EQ(impresos.size(), 1);
    EXPECT_EQ(impresos[0].first.cierre1, QStringLiteral("Suma Cantidad: "));
    EXPECT_EQ(impresos[0].first.subtitulo1, QStringLiteral("Cliente Desde: Hasta:"));
    impresos.clear();

    w.chk_Albaranes->setChecked(true);
    w.chkSeleccion[1]->setChecked(true);
    w.txtDesde[1]->setText(QStringLiteral("1"));
    w.txtHasta[1]->setText(QStringLiteral("1"));
    w.txtDesde[0]->setText(QStringLiteral("5")); // row 0 unticked still prints its texts
    w.ejecuta_seleccion_ventas();
    // The ticket line of 2 x 1,50, the delivery note of 1,00 and their subtotal: 3 units and 4,00
    // in all.
    ASSERT_EQ(w.lvListados->topLevelItemCount(), 3);
    EXPECT_EQ(w.etiNombre50->text(), QStringLiteral("3,00"));
    EXPECT_EQ(w.etiNombre51->text(), QStringLiteral("4,00"));
    EXPECT_EQ(w.etiCampo5->text(), QStringLiteral("Documentos listados: 2"));

    // The number of copies: 3 gives three print calls with the same content, and 0 further down
    // gives none.
    w.bdCampo0->setText(QStringLiteral("3"));
    w.chkCabecera->setChecked(true);
    w.imprime_seleccion_ventas();
    ASSERT_EQ(impresos.size(), 3);
    for (const auto& [p, filas] : impresos) {
        EXPECT_EQ(p.subtitulo1, QStringLiteral("Cliente Desde:5 Hasta:"));
        EXPECT_EQ(p.cierre1, QStringLiteral("Suma Cantidad: 3,00"));
        EXPECT_EQ(p.cierre2, QStringLiteral("Suma Importe: 4,00"));
        EXPECT_TRUE(p.fin_documento && p.con_datos_empresa && !p.solo_seleccionadas);
        EXPECT_EQ(filas.size(), 3);
    }
    impresos.clear();
    w.bdCampo0->setText(QStringLiteral("1"));
    w.imprime_lineas_seleccionadas(); // right after a run: the subtotal rows
    ASSERT_EQ(impresos.size(), 1);
    EXPECT_EQ(impresos[0].second, QStringList { QStringLiteral("Subtotal Artículo:") });
    // The company heading stays off when only selected lines are printed, although its box is
    // still ticked.
    EXPECT_FALSE(impresos[0].first.con_datos_empresa);
    impresos.clear();
    w.bdCampo0->setText(QStringLiteral("0"));
    w.imprime_seleccion_ventas();
    w.imprime_lineas_seleccionadas();
    EXPECT_TRUE(impresos.isEmpty());

    // The text file holds the rows and the count line, not the totals.
    const QString ruta = env.path(QStringLiteral("sel.txt"));
    // The answer is queued beforehand because the export asks for the file name at once.
    env.windows().answerFile(FileDialogResult { { ruta } });
    w.exporta_seleccion_texto();
    EXPECT_EQ(env.windows().shown().last().text, QStringLiteral("Seleccion de Ventas.txt"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral("Documentos listados: 2")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Suma Importe")));

    // A subtotal row has no document; a ticket row opens on its till.
    QVariant caja, codigo;
    // Stands in for the ticket window. The zero timer runs only after the caller has filled in the
    // properties and returned to an event loop; it then copies them out and closes the form so
    // that the call can end.
    registra_formulario(QStringLiteral("frmTicket1024So"), [&] {
        auto* t = new QWidget;
        t->setProperty("CajaActual", 0);
        t->setProperty("CodigoBusqueda", QString());
        t->setProperty("NombreDocumento", QString());
        QTimer::singleShot(0, t, [t, &caja, &codigo] {
            caja = t->property("CajaActual");
            codigo = t->property("CodigoBusqueda");
            t->close();
        });
        return t;
    });
    env.windows().clear();
    w.lvListados->clearSelection();
    // Row 2 is the subtotal, so this must end in a message without opening any form.
    w.lvListados->setCurrentItem(w.lvListados->topLevelItem(2));
    w.abre_documento_seleccionado();
    ASSERT_EQ(env.windows().messages().size(), 1);
    EXPECT_EQ(env.windows().messages()[0], QStringLiteral("Error, falta por rellenar algún dato."));
    w.lvListados->setCurrentItem(w.lvListados->topLevelItem(0));
    w.abre_documento_seleccionado();
    EXPECT_EQ(env.windows().messages().size(), 1);
    // The till is 3, like the leading digit of the ticket number 300018, and not the 1 that
    // ticket() writes in the header by default.
    EXPECT_EQ(caja.toInt(), 3);
    EXPECT_EQ(codigo.toString(), QStringLiteral("300018"));

    // A header click sorts by the column's kind, then the other way round
    // (under the company's regional settings, as the program runs).
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    // Restores the locale even if a check returns early; the default locale is shared by the whole
    // process.
    const auto vuelve = qScopeGuard([&] { QLocale::setDefault(antes); });
    w.lvListados_ColumnClick(7);
    // The first click puts the largest amount on top, the second the smallest.
    EXPECT_EQ(w.lvListados->topLevelItem(0)->text(7), QStringLiteral("4,00"));
    w.lvListados_ColumnClick(7);
    EXPECT_EQ(w.lvListados->topLevelItem(0)->text(7), QStringLiteral("1,00"));
}

// The failed run must leave no figures behind: the message quotes the text that was typed, the
// count line is back to its caption and the total is blank.
TEST_F(VentanasSeleccion, ABadBoundShowsTheErrorBoxAndKeepsTheCountLine)
{
    frmSeleccionVentasMod w;
    w.setTipo(QStringLiteral("Ventas"));
    w.setModelo(QStringLiteral("Familia"));
    ASSERT_TRUE(w.prepara_seleccion_beneficio());
    w.chkSeleccion[2]->setChecked(true);
    w.txtDesde[2]->setText(QStringLiteral("ayer"));
    w.txtHasta[2]->setText(QStringLiteral("hoy"));
    env.windows().clear();
    w.ejecuta_seleccion_beneficio();
    ASSERT_EQ(env.windows().messages().size(), 1);
    EXPECT_TRUE(env.windows().messages()[0].contains(QStringLiteral("ayer")));
    EXPECT_EQ(w.etiCampo5->text(), QStringLiteral("Registros listados:"));
    EXPECT_TRUE(w.etiNombre51->text().isEmpty());
}

TEST_F(VentanasSeleccion, PeriodWindowsListTheMonthAndPrintTheDatesOfTheirFigures)
{
    AjustesPrinterFlex impreso;
    // The hook writes to a local variable, so the guard is declared after it and runs before that
    // variable goes away.
    instala_impresion_rejillas([&](QTableWidget&, const AjustesPrinterFlex& a) { impreso = a; });
    const auto quita = qScopeGuard([] { instala_impresion_rejillas({}); });
    // Stepping a month ahead and one day back finds the last day whatever the length of the month:
    // 1 February 2026 gives 28 February.
    const QDate ultimo = primero.addMonths(1).addDays(-1);

    listadoFamilias f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Seleccion de Ventas por Familias"));
    // The window lists its month on opening. Only the ticket counts: 2 x 1,50 for one family and
    // 2,50 for the other; the delivery note of 1,00 is left out.
    ASSERT_EQ(f.gridListados->rowCount(), 2);
    EXPECT_EQ(f.gridListados->item(0, 0)->text(), QStringLiteral("Bebidas"));
    EXPECT_EQ(f.gridListados->item(0, 1)->text(), QStringLiteral("3,00"));
    EXPECT_EQ(f.gridListados->item(1, 0)->text(), QStringLiteral("Comidas"));
    EXPECT_EQ(f.txtTotal->text(), QStringLiteral("5,50"));
    // New dates without "&Actualizar": the figures and the printed period stay.
    f.txtFechaInicio->setDate(primero.addMonths(-2));
    EXPECT_EQ(f.gridListados->rowCount(), 2);
    // Queued before the click, since printing asks for the printer first.
    env.windows().answerPrint(PrintDialogRequest {});
    f.cmdImprimir_Click();
    EXPECT_EQ(impreso.TextEncabezado1, QStringLiteral("Seleccion de Ventas por Familias"));
    // The heading names the period the figures were computed for, not the start date just typed
    // into the box.
    EXPECT_EQ(impreso.TextEncabezado2,
        QStringLiteral("       CORRESPONDIENTE ENTRE LAS FECHAS ") + primero.toString(QStringLiteral("dd/MM/yyyy"))
            + QStringLiteral(" Y ") + ultimo.toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(impreso.Orientacion, 2);

    listadoArticulos a;
    EXPECT_FALSE(a.chkOcultar->isChecked());
    ASSERT_EQ(a.gridListados->columnCount(), 7);
    EXPECT_EQ(a.gridListados->horizontalHeaderItem(3)->text(), QStringLiteral("Total PVP1"));
    ASSERT_EQ(a.gridListados->rowCount(), 2);
    EXPECT_EQ(a.gridListados->item(0, 0)->text(), QStringLiteral("1"));
    EXPECT_EQ(a.gridListados->item(0, 5)->text(), QStringLiteral("3"));
    EXPECT_EQ(a.txtTotal->text(), QStringLiteral("5,50"));
    a.cmdExcel_Click();
    ASSERT_FALSE(env.windows().shown().isEmpty());
    EXPECT_EQ(env.windows().shown().last().kind, QStringLiteral("document"));
    // Checking only the start lets both .xls and .xlsx pass.
    EXPECT_TRUE(QFileInfo(env.windows().shown().last().text).fileName().startsWith(
        QStringLiteral("Seleccion de Ventas por Articulos.xls")));
}

// A selection or a period without rows gives no workbook and opens none:
// the words say why.
TEST_F(VentanasSeleccion, AnEmptyListIsNotPutIntoExcel)
{
    const QString vacio = QStringLiteral("El listado no tiene ninguna fila: no se ha creado ningún fichero.");
    // Opened documents are recorded among the shown windows, so looking for that kind tells
    // whether a workbook was launched.
    const auto ningun_documento = [this] {
        for (const auto& s : env.windows().shown())
            EXPECT_NE(s.kind, QStringLiteral("document")) << s.text.toStdString();
    };
    frmSeleccionVentas w;
    w.setTipo(QStringLiteral("Ventas"));
    ASSERT_TRUE(w.prepara_seleccion_ventas());
    // Prepared but not run, so the list is empty.
    ASSERT_EQ(w.lvListados->topLevelItemCount(), 0);
    env.windows().clear();
    w.toolListados_ButtonClick(QStringLiteral("Excel"));
    EXPECT_EQ(env.windows().messages(), QStringList { vacio });
    ningun_documento();
    EXPECT_FALSE(QFileInfo::exists(ruta_excel(QDir(programFolder()).filePath(w.windowTitle() + QStringLiteral(".xls")))));

    listadoArticulos a;
    // A period without sales. Changing the dates alone does not refill the grid, hence the click
    // on the button before the count is checked.
    a.txtFechaInicio->setDate(QDate(2001, 1, 1));
    a.txtFechaFin->setDate(QDate(2001, 1, 31));
    QTest::mouseClick(a.cmdActualizar, Qt::LeftButton);
    ASSERT_EQ(a.gridListados->rowCount(), 0);
    env.windows().clear();
    QTest::mouseClick(a.cmdExcel, Qt::LeftButton);
    EXPECT_EQ(env.windows().messages(), QStringList { vacio });
    ningun_documento();
    EXPECT_FALSE(QFileInfo::exists(ruta_excel(QDir(programFolder()).filePath(a.windowTitle() + QStringLiteral(".xls")))));
}

// A workbook or a text file that cannot be written is said, in words that
// name it; nothing is opened and a workbook saved before stays.
TEST_F(VentanasSeleccion, AFileThatCannotBeWrittenIsSaidByName)
{
    // Exports once for real, keeps the bytes, makes the workbook impossible to write and exports
    // again. The second attempt must give one message with the file name, open nothing and leave
    // the first file byte for byte. The assertions return only from this lambda, so the test goes
    // on after a failure here.
    const auto guarda_y_luego_impide = [this](const QString& libro, const std::function<void()>& exporta) {
        exporta();
        QFile l(libro);
        ASSERT_TRUE(l.open(QIODevice::ReadOnly)) << libro.toStdString();
        const QByteArray anterior = l.readAll();
        // Closed so that the test itself does not hold the file during the second export; the same
        // object is opened again to compare.
        l.close();
        test::impide_libro_excel(libro);
        env.windows().clear();
        exporta();
        ASSERT_EQ(env.windows().messages().size(), 1);
        EXPECT_TRUE(env.windows().messages()[0].startsWith(QStringLiteral("No se ha podido guardar el libro de Excel")));
        EXPECT_TRUE(env.windows().messages()[0].contains(QFileInfo(libro).fileName()))
            << env.windows().messages()[0].toStdString();
        EXPECT_TRUE(test::documentos_abiertos(env.windows()).isEmpty());
        ASSERT_TRUE(l.open(QIODevice::ReadOnly));
        EXPECT_EQ(l.readAll(), anterior);
    };
    frmSeleccionVentas w;
    w.setTipo(QStringLiteral("Ventas"));
    ASSERT_TRUE(w.prepara_seleccion_ventas());
    w.chk_Albaranes->setChecked(true);
    w.chkSeleccion[1]->setChecked(true);
    w.txtDesde[1]->setText(QStringLiteral("1"));
    w.txtHasta[1]->setText(QStringLiteral("1"));
    w.ejecuta_seleccion_ventas();
    ASSERT_EQ(w.lvListados->topLevelItemCount(), 3);
    {
        // The braces end the trace with this block, so that a later failure is not labelled with
        // the wrong window.
        SCOPED_TRACE("selection");
        guarda_y_luego_impide(env.path(w.windowTitle() + QStringLiteral(".xlsx")),
            [&] { w.toolListados_ButtonClick(QStringLiteral("Excel")); });
    }
    listadoArticulos a;
    ASSERT_EQ(a.gridListados->rowCount(), 2);
    {
        SCOPED_TRACE("period");
        guarda_y_luego_impide(env.path(a.windowTitle() + QStringLiteral(".xlsx")), [&] { a.cmdExcel_Click(); });
    }

    // The folder in this path is not created, which is what makes the write fail.
    const QString txt = env.path(QStringLiteral("no existe/sel.txt"));
    env.windows().clear();
    env.windows().answerFile(FileDialogResult { { txt } });
    w.exporta_seleccion_texto();
    ASSERT_EQ(env.windows().messages().size(), 1);
    // The message shows the path with the separators of the platform, so the expected text is
    // converted too.
    EXPECT_TRUE(env.windows().messages()[0].contains(QDir::toNativeSeparators(txt)))
        << env.windows().messages()[0].toStdString();
}

// The window's keys reach it although the main window holds Ctrl+S (leave the
// program) as a shortcut.
TEST_F(VentanasSeleccion, CtrlSInABoxClosesTheWindowNotTheHostsShortcut)
{
    QWidget principal;
    int salidas = 0;
    auto* salir = new QAction(&principal);
    salir->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    principal.addAction(salir);
    QObject::connect(salir, &QAction::triggered, [&salidas] { ++salidas; });
    // A QPointer because closing may delete the window; it then turns null instead of dangling.
    // Otherwise the parent frees it.
    QPointer<frmSeleccionVentas> w = new frmSeleccionVentas(&principal);
    w->setTipo(QStringLiteral("Ventas"));
    principal.resize(900, 700);
    principal.show();
    w->show();
    // Shortcuts and focus need a window that is really on screen, so the test waits before sending
    // keys.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&principal));
    w->chkSeleccion[0]->click();
    w->txtDesde[0]->setFocus();
    QApplication::processEvents();
    QTest::keyClick(w->txtDesde[0], Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(salidas, 0);
    // Deleted and merely hidden both count as closed.
    EXPECT_TRUE(w.isNull() || !w->isVisible());
}

} // namespace
