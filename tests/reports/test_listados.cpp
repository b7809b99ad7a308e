/*
 * Checks the general listings from the request to the printed or exported result. A
 * PeticionListado names the table, the chosen fields, the criteria and the order;
 * construye_consulta turns it into SQL with bound parameters, and ejecuta_listado runs it and
 * gives back formatted rows and sums. The first tests call these functions directly, and the later
 * ones drive frmListados, which must be given its table or a saved file and then configured before
 * it can run. The settings in the shared estado() decide how amounts are read, converted and
 * written, so they are set beforehand. Dialogs, messages and opened documents go through env,
 * which holds the prepared answers and records what was shown.
 */
#include "core/estado.h"
#include "core/exportaexcel.h"
#include "core/ini.h"
#include "forms/formularios.h"
#include "core/dialogoimprimir.h"
#include "forms/impresioninformes.h"
#include "platform/paths.h"
#include "reports/frmlistados.h"
#include "reports/listados.h"
#include "reports/registro.h"
#include "tests/support/libroexcel.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QCheckBox>
#include <QDate>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

using namespace vq;
using namespace vq::informes;

namespace {

// Builds a table row from column names and values; the names are read as UTF-8 and a repeated one
// keeps its last value. Columns left out are absent from the map, and several tests rely on how
// such gaps are listed.
QVariantMap registro(std::initializer_list<std::pair<const char*, QVariant>> l)
{
    QVariantMap r;
    for (const auto& [k, v] : l)
        r.insert(QString::fromUtf8(k), v);
    return r;
}

// Gives each test an open company folder whose tables the tests fill themselves, euros as the main
// currency, and known tax rates.
class Listados : public ::testing::Test {
protected:
    void SetUp() override
    {
        carpeta.abre();
        estado().MonedaPrincipal = 2;
        estado().DecimalesEuros = 2;
        estado().DecimalesCantidades = 2;
        estado().MonedaDual = false;
        estado().RelacionMonedas = 166.386;
        // The rates matter by value, because names of calculated fields such as Base 5,2% are made
        // from them. The surcharge list ends in two zeros, which is why RE 0% appears twice among
        // the fields of an invoice.
        estado().PorcentajeIva = { 21, 10, 4, 0, 5.2 };
        estado().PorcentajeRe = { 5.2, 1.4, 0.5, 0, 0 };
    }
    // The database of the open company; valid only after SetUp has opened the folder, because it
    // dereferences the shared pointer.
    db::Database& bd() { return *estado().BaseDatosEmpresa; }

    // A request with the named entries of the field list chosen.
    PeticionListado peticion(const QString& tabla, const QString& tabla2, const QStringList& elegidos)
    {
        PeticionListado p;
        p.tabla = tabla;
        p.tabla2 = tabla2;
        const db::TableDef def = bd().tableDef(tabla);
        // Outside the customers table, Gastos and Portes are left out of the table's own fields.
        // Documents offer them again among the calculated ones, and listing both would make the
        // name ambiguous.
        for (const db::FieldDef& f : def.fields)
            if (tabla == QLatin1String("Clientes") || (f.name != QLatin1String("Gastos") && f.name != QLatin1String("Portes")))
                p.lista << f.name;
        // Marks where the table's own fields end. It has to be taken before the calculated names
        // are appended, since everything from this position on is treated as calculated.
        p.campos_propios = p.lista.size();
        p.lista << campos_calculados_tabla(tabla) << campos_calculados_documento(tabla2);
        // The choice runs parallel to the list, one flag per name at the same index. A name that
        // appears twice is marked in both places, and one that is not offered is ignored without a
        // warning.
        for (const QString& n : p.lista)
            p.elegidos << elegidos.contains(n);
        // Order by the table's first field unless a test changes it.
        p.orden = def.fields.first().name;
        return p;
    }

    // An active criterion with both bounds as a person would type them; their conversion to the
    // field's type is left to the query.
    static CriterioListado criterio(const QString& campo, const QString& desde, const QString& hasta)
    {
        CriterioListado c;
        c.activo = true;
        c.campo = campo;
        c.desde = desde;
        c.hasta = hasta;
        return c;
    }

    // The environment comes first because the folder is built from it and must be destroyed before
    // it.
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
};

// Checks the kind given to each calculated field and the lists of names offered for a table or a
// document.
TEST_F(Listados, KindsAndComputedNames)
{
    // An empty kind means that the name is not recognised. The match is exact and depends on upper
    // and lower case: Saldo Actual is an amount and saldo actual is nothing. Base 7% is also
    // unknown, as no rate of 7 is configured.
    const struct {
        const char* nombre;
        const char* tipo;
    } casos[] = {
        { "Saldo Actual", "importe" }, { "Base 5,2%", "importe" }, { "IVA 21%", "importe" },
        { "Stock Vendido", "cantidad" }, { "Personas", "cantidad" }, { "Tickets Incluidos", "fecha" },
        { "Hora", "hora" }, { "Total", "" }, { "Suma Bruto", "" }, { "saldo actual", "" }, { "Base 7%", "" },
        { "Importe Comision", "importe" },
    };
    for (const auto& c : casos)
        EXPECT_EQ(dime_tipo_campo_calculado(QString::fromUtf8(c.nombre)), QString::fromUtf8(c.tipo)) << c.nombre;

    // The mode changes what is offered: with it on, articles gain four more calculated fields,
    // from 19 to 23, the first of them right after Importe Total Compras.
    estado().ModoB = false;
    EXPECT_EQ(campos_calculados_tabla(QStringLiteral("Articulos")).size(), 19);
    estado().ModoB = true;
    const QStringList art = campos_calculados_tabla(QStringLiteral("Articulos"));
    ASSERT_EQ(art.size(), 23);
    EXPECT_EQ(art.indexOf(QStringLiteral("Stock Notas Venta")), art.indexOf(QStringLiteral("Importe Total Compras")) + 1);
    EXPECT_EQ(campos_calculados_tabla(QStringLiteral("Zonas")), campos_calculados_tabla(QStringLiteral("Clientes")));
    EXPECT_TRUE(campos_calculados_tabla(QStringLiteral("Reservas")).isEmpty());

    const QStringList fac = campos_calculados_documento(QStringLiteral("Facturas de Venta"));
    EXPECT_EQ(fac.first(), QStringLiteral("Importe Comision"));
    EXPECT_TRUE(fac.contains(QStringLiteral("Base 5,2%")));
    // A count of two shows that the names are not made unique: each of the two zero surcharges in
    // the settings gives its own entry.
    EXPECT_EQ(fac.count(QStringLiteral("RE 0%")), 2);
    const QStringList tic = campos_calculados_documento(QStringLiteral("Tickets de Venta"));
    EXPECT_FALSE(tic.contains(QStringLiteral("Suma Bruto")));
    EXPECT_FALSE(tic.contains(QStringLiteral("Gastos")));
}

// Checks the text of the query separately from the values bound to it, and then the messages for
// requests that cannot be turned into a query.
TEST_F(Listados, QueryBindsEveryBoundAndNamesItsBox)
{
    PeticionListado p = peticion(QStringLiteral("Clientes"), {}, { QStringLiteral("Codigo"), QStringLiteral("Razon Social") });
    // The quote and the brackets would break the statement if they were pasted into it. They must
    // reach the database unchanged as parameters, and the SQL may show only question marks.
    p.criterios[0] = criterio(QStringLiteral("Razon Social"), QStringLiteral("O'Brien [x]"), QStringLiteral("O'Brien [x]"));
    // The upper bound is written with a thousands dot and has to be bound as the number 1000, not
    // as 1.
    p.criterios[1] = criterio(QStringLiteral("Codigo"), QStringLiteral("1"), QStringLiteral("1.000"));
    p.orden = QStringLiteral("Razon Social");
    const db::TableDef def = bd().tableDef(QStringLiteral("Clientes"));
    const ConsultaListado c = construye_consulta(def, p);
    EXPECT_EQ(c.sql,
        QStringLiteral("SELECT [Codigo],[Razon Social] FROM [Clientes] WHERE [Razon Social] BETWEEN ? AND ? AND "
                       "[Codigo] BETWEEN ? AND ? ORDER BY [Razon Social]"));
    // Two parameters for each active criterion, lower bound first and in the order of the
    // criteria, so position 3 is the upper bound of Codigo.
    ASSERT_EQ(c.parametros.size(), 4);
    EXPECT_EQ(c.parametros[0].toString(), QStringLiteral("O'Brien [x]"));
    EXPECT_EQ(c.parametros[3].toDouble(), 1000.0);

    // Computed fields bring the key first, listed once.
    PeticionListado q = peticion(QStringLiteral("Clientes"), {}, { QStringLiteral("Codigo"), QStringLiteral("Saldo Actual") });
    const ConsultaListado k = construye_consulta(def, q);
    // The calculated balance needs the key of the record, which the request had chosen as well; it
    // must not be selected twice.
    EXPECT_EQ(k.campos, QStringList { QStringLiteral("Codigo") });
    EXPECT_EQ(k.calculados, QStringList { QStringLiteral("Saldo Actual") });

    // Model 8105 adds its stock condition after the criteria, or alone.
    const db::TableDef art = bd().tableDef(QStringLiteral("Articulos"));
    PeticionListado m = peticion(QStringLiteral("Articulos"), {}, { QStringLiteral("Referencia") });
    // The model adds a condition of its own to the query. With no criterion it has to open the
    // WHERE clause, and with one it has to be joined by AND; the two checks cover both forms.
    m.modelo = 8105;
    EXPECT_TRUE(construye_consulta(art, m).sql.contains(QStringLiteral(" FROM [Articulos] WHERE [Stock]<[Stock Minimo] ORDER BY")));
    m.criterios[0] = criterio(QStringLiteral("Familia"), QStringLiteral("0"), QStringLiteral("99"));
    EXPECT_TRUE(construye_consulta(art, m).sql.contains(
        QStringLiteral(" WHERE [Familia] BETWEEN ? AND ? AND [Stock]<[Stock Minimo] ORDER BY")));

    // Failures: an empty choice, a bound of the wrong type names its box.
    PeticionListado vacia = peticion(QStringLiteral("Clientes"), {}, {});
    // FAIL leaves the test if nothing is thrown, so the checks in the handler cannot be skipped
    // unnoticed.
    try {
        construye_consulta(def, vacia);
        FAIL();
    } catch (const ErrorListado& e) {
        EXPECT_EQ(e.mensaje(), kFaltaCampo);
    }
    // The request is the valid one from the beginning with a single bound spoiled, so the error
    // can only come from the upper box of Codigo, and the message must name both the box and the
    // field.
    p.criterios[1].hasta = QStringLiteral("abc");
    try {
        construye_consulta(def, p);
        FAIL();
    } catch (const ErrorListado& e) {
        EXPECT_TRUE(e.mensaje().contains(QStringLiteral("Hasta:"))) << e.mensaje().toStdString();
        EXPECT_TRUE(e.mensaje().contains(QStringLiteral("Codigo")));
    }
    // A document listing with nothing chosen lists its number.
    const db::TableDef cab = bd().tableDef(QStringLiteral("Cabecera Facturas de Venta"));
    PeticionListado d = peticion(QStringLiteral("Cabecera Facturas de Venta"), QStringLiteral("Facturas de Venta"),
        { QStringLiteral("Gastos"), QStringLiteral("Portes") });
    // The two chosen names are totals of the document and not columns of the header, so they leave
    // the field list empty. The number takes its place, and the names go to totales to be worked
    // out for each document.
    const ConsultaListado dc = construye_consulta(cab, d);
    EXPECT_EQ(dc.campos, QStringList { QStringLiteral("Numero") });
    EXPECT_EQ(dc.totales, (QStringList { QStringLiteral("Gastos"), QStringLiteral("Portes") }));
}

// A preset is looked up by model number and date; the date decides the bounds, and the kind of
// document can decide the title.
TEST_F(Listados, Presets)
{
    estado().ClienteTarjeta = 2;
    // The first day of a month, so that a range going backwards has to cross into February.
    const QDate marzo(2026, 3, 1);
    auto p = preset_listado(8702, {}, marzo);
    ASSERT_TRUE(p);
    // This preset covers the whole month of the given date, and its bounds write the month without
    // a leading zero.
    EXPECT_EQ(p->criterios.first().second.desde, QStringLiteral("01-3-2026"));
    EXPECT_EQ(p->criterios.first().second.hasta, QStringLiteral("31-3-2026"));
    // The last day follows the calendar: February 2024 ends on the 29th.
    EXPECT_EQ(preset_listado(8704, {}, QDate(2024, 2, 10))->criterios.first().second.hasta, QStringLiteral("29-2-2024"));
    // This range ends on the day before the given date, and here the month is written with two
    // digits, unlike in the monthly presets.
    EXPECT_EQ(preset_listado(8110, {}, marzo)->criterios.first().second.hasta, QStringLiteral("28-02-2026"));
    EXPECT_EQ(preset_listado(8207, {}, marzo)->criterios.first().second.desde, QStringLiteral("3"));
    EXPECT_EQ(preset_listado(8502, QStringLiteral("Presupuestos de Venta"), marzo)->titulo,
        QStringLiteral("Presupuestos de Venta Pendientes"));
    EXPECT_EQ(preset_listado(8507, QStringLiteral("Albaranes de Venta"), marzo)->titulo,
        QStringLiteral("Beneficio obtenido en Albaranes"));
    const auto r = preset_listado(8901, {}, marzo);
    // The ranking preset fixes the order so that it cannot be changed, asks for sums, and puts its
    // criterion in slot 3 and not in the first one.
    EXPECT_TRUE(r->orden_bloqueado);
    EXPECT_TRUE(r->sumas);
    EXPECT_EQ(r->criterios.first().first, 3);
    EXPECT_EQ(preset_listado(8510, {}, marzo)->campos.size(), 4 + 15);
    EXPECT_EQ(preset_listado(8801, {}, marzo)->criterios.size(), 2);
    // A model without a preset gives no value, which is why the earlier results are tested or
    // taken from models known to have one.
    EXPECT_FALSE(preset_listado(8109, {}, marzo));
    EXPECT_FALSE(preset_listado(0, {}, marzo));
    EXPECT_TRUE(admite_filtro_hora(8804));
    EXPECT_FALSE(admite_filtro_hora(8806));
}

// An amount of a table with a currency column is listed and added in the
// main currency: each row converted, the sum the sum of the rows shown.
TEST_F(Listados, AmountsOfTheOtherCurrencyAreListedAndAddedInTheMainOne)
{
    estado().DecimalesPesetas = 0;
    // The amounts expected are texts, because both the conversion and the format are under test:
    // two decimals in euros, none in pesetas.
    struct Caso {
        const char* nombre;
        int principal;
        std::vector<std::pair<int, double>> recibos; // currency, amount
        QStringList importes;
        const char* suma;
    };
    // 166 pesetas are 0.9977 euros and list as 1,00, so with one euro more the sum is 2,00. Under
    // pesetas, 1.50 euros are 249.579, listed as 250, and with 10 more the sum is 260, which is
    // what the rows shown add up to.
    const std::vector<Caso> casos {
        { "euros under euros", 2, { { 2, 12.5 } }, { "12,50" }, "12,50" },
        { "pesetas under euros", 2, { { 1, 16639 } }, { "100,00" }, "100,00" },
        { "both under euros", 2, { { 1, 166 }, { 2, 1 } }, { "1,00", "1,00" }, "2,00" },
        { "pesetas under pesetas", 1, { { 1, 16639 } }, { "16.639" }, "16.639" },
        { "euros under pesetas", 1, { { 2, 1.5 }, { 1, 10 } }, { "250", "10" }, "260" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        estado().MonedaPrincipal = c.principal;
        // The table is emptied at the start of each case, since receipt numbers begin again at 1
        // and rows left from the previous case would be listed too.
        bd().execute(QStringLiteral("DELETE FROM [Ingresos]"));
        int numero = 0;
        for (const auto& [moneda, importe] : c.recibos)
            carpeta.añade_fila(QStringLiteral("Ingresos"),
                registro({ { "Numero Ingreso", ++numero }, { "Importe", importe }, { "Moneda", moneda } }));
        PeticionListado p
            = peticion(QStringLiteral("Ingresos"), {}, { QStringLiteral("Numero Ingreso"), QStringLiteral("Importe") });
        p.sumas = true;
        const ResultadoListado r = ejecuta_listado(bd(), p);
        ASSERT_EQ(r.filas.size(), c.importes.size());
        QStringList importes;
        for (qsizetype i = 0; i < r.filas.size(); ++i)
            importes << r.filas[i][1];
        EXPECT_EQ(importes, c.importes);
        // The sums line up with the columns, so position 1 is the total of the amounts read just
        // above.
        EXPECT_EQ(r.sumas[1], QString::fromLatin1(c.suma));
    }
}

// Runs real queries: first one customer found by an awkward name, then articles with sums and a
// bound with decimals, and finally a failure of the database itself.
TEST_F(Listados, RunsRowsSumsAndTheExactBound)
{
    // The postal code is stored as 8001 and must be listed as 08001, with its leading zero
    // restored to make five digits.
    carpeta.añade_filas(QStringLiteral("Clientes"),
        { registro({ { "Codigo", 1 }, { "Razon Social", QStringLiteral("O'Brien [x]") }, { "Codigo Postal", QStringLiteral("8001") } }),
            registro({ { "Codigo", 2 }, { "Razon Social", QStringLiteral("Otro") } }) });
    carpeta.añade_filas(QStringLiteral("Articulos"),
        { registro({ { "Referencia", QStringLiteral("A") }, { "Stock", 1.25 }, { "PVP 1", 12.6 } }),
            registro({ { "Referencia", QStringLiteral("B") }, { "Stock", 2.5 }, { "PVP 1", 12.7 } }) });

    PeticionListado p = peticion(QStringLiteral("Clientes"), {}, { QStringLiteral("Codigo"), QStringLiteral("Razon Social"), QStringLiteral("Codigo Postal") });
    p.criterios[0] = criterio(QStringLiteral("Razon Social"), QStringLiteral("O'Brien [x]"), QStringLiteral("O'Brien [x]"));
    ResultadoListado r = ejecuta_listado(bd(), p);
    ASSERT_EQ(r.filas.size(), 1);
    EXPECT_EQ(r.filas[0][1], QStringLiteral("O'Brien [x]"));
    EXPECT_EQ(r.filas[0][2], QStringLiteral("08001"));
    EXPECT_EQ(linea_cuenta(p.tabla, p.tabla2, r.filas.size()), QStringLiteral("Clientes listados: 1"));

    PeticionListado a = peticion(QStringLiteral("Articulos"), {}, { QStringLiteral("Referencia"), QStringLiteral("Stock"), QStringLiteral("PVP 1") });
    a.sumas = true;
    // The lower bound is exactly the price of article A. Rounded to a whole number it would become
    // 13 and drop both articles, at 12.60 and 12.70.
    a.criterios[0] = criterio(QStringLiteral("PVP 1"), QStringLiteral("12,60"), QStringLiteral("100"));
    r = ejecuta_listado(bd(), a);
    ASSERT_EQ(r.filas.size(), 2); // 12,60 is not rounded up to 13
    // Finds a column by its name and gives -1 when it is missing. It captures the result by
    // reference, so it reads whichever listing ran last. The positions are checked before they are
    // used as indexes.
    auto columna = [&](const char* n) {
        for (int i = 0; i < r.columnas.size(); ++i)
            if (r.columnas[i].nombre == QLatin1String(n))
                return i;
        return -1;
    };
    const int stock = columna("Stock"), pvp = columna("PVP 1");
    ASSERT_GE(stock, 0);
    ASSERT_GE(pvp, 0);
    EXPECT_TRUE(r.columnas[stock].suma);
    // 1.25 + 2.50 = 3.75 in stock, and 12.60 + 12.70 = 25.30 in prices.
    EXPECT_EQ(r.sumas[stock], QStringLiteral("3,75"));
    EXPECT_EQ(r.sumas[pvp], QStringLiteral("25,30"));
    EXPECT_EQ(r.separadores[pvp], QString(15, u'-'));
    // A text column has no sum, and its cell stays empty instead of showing a zero.
    EXPECT_TRUE(r.sumas[columna("Referencia")].isEmpty());

    // A failure of the database is no message about the choice.
    PeticionListado falla = a;
    // Copies a request that works and changes only the table. The error must carry a number other
    // than zero, which tells a database failure from a faulty choice by the user.
    falla.tabla = QStringLiteral("No Existe");
    try {
        ejecuta_listado(bd(), falla);
        FAIL();
    } catch (const ErrorListado& e) {
        EXPECT_NE(e.numero(), 0);
        EXPECT_NE(e.mensaje(), kFaltaCampo);
    }
}

// Every calculated field a listing offers states the document's figure, for
// the rectifying invoices as for the invoices of the same number.
TEST_F(Listados, RectifyingInvoicesListTheirOwnCostAndReceipts)
{
    // The expected figures of both kinds of invoice, in the order of campos. The key column of the
    // payments table is part of the case because it is named differently for customers and
    // suppliers.
    struct Caso {
        const char* tipo;
        const char* tesoreria;
        const char* clave;
        QStringList campos;
        QStringList invoice, rectifying;
    };
    // Every document is one line of 100 with a cost of 30, hence a profit of 70. The money
    // received is 25 of 100 for the invoice and 60 of 100 for the rectifying one, so a mix of the
    // two would change the figures. Purchases have no cost fields to check.
    const std::vector<Caso> casos {
        { "Venta", "Recibos de Clientes", "Numero Recibo",
            { "Coste", "Beneficio", "Total Cobrado", "Pendiente Cobro" }, { "30,00", "70,00", "25,00", "75,00" },
            { "30,00", "70,00", "60,00", "40,00" } },
        { "Compra", "Pagos a Proveedores", "Numero Pago", { "Total Pagado", "Pendiente Pago" }, { "25,00", "75,00" },
            { "60,00", "40,00" } },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        const QString tipo = QString::fromUtf8(c.tipo);
        // Both kinds of document take the number 1 on purpose, so the number alone cannot tell
        // which of them a payment belongs to.
        for (const QString& kind : { QStringLiteral("Facturas de ") + tipo, QStringLiteral("Facturas Rectificativas de ") + tipo }) {
            carpeta.añade_fila(QStringLiteral("Cabecera ") + kind,
                registro({ { "Numero", 1 }, { "Fecha", QDate(2026, 3, 1) }, { "Moneda", 2 } }));
            carpeta.añade_fila(QStringLiteral("Lineas ") + kind,
                registro({ { "Numero", 1 }, { "Linea", 1 }, { "Articulo", QStringLiteral("A") }, { "Cantidad", 1 },
                    { "Precio", 100 }, { "Coste", 30 } }));
        }
        int n = 0;
        // All four payments point to invoice 1, and only the Rectificativa flag separates them.
        // The first element names the tuple type and the others are converted to it.
        for (const auto& [importe, estado_, rectificativa] : { std::tuple { 60, "Pagado", true }, { 40, "Pendiente", true },
                 { 25, "Pagado", false }, { 75, "Pendiente", false } })
            carpeta.añade_fila(QString::fromUtf8(c.tesoreria),
                registro({ { c.clave, ++n }, { "Factura", 1 }, { "Importe", importe }, { "Moneda", 2 },
                    { "Estado", QString::fromUtf8(estado_) }, { "Rectificativa", rectificativa } }));
        for (const bool rect : { false, true }) {
            const QString tabla2 = (rect ? QStringLiteral("Facturas Rectificativas de ") : QStringLiteral("Facturas de ")) + tipo;
            PeticionListado p = peticion(QStringLiteral("Cabecera ") + tabla2, tabla2, QStringList { QStringLiteral("Numero") } + c.campos);
            const ResultadoListado r = ejecuta_listado(bd(), p);
            ASSERT_EQ(r.filas.size(), 1) << tabla2.toStdString();
            QStringList figuras;
            // Walks the requested names and not the columns, so the figures come out in the order
            // of the case wherever the listing places them.
            for (const QString& campo : c.campos)
                for (int i = 0; i < r.columnas.size(); ++i)
                    if (r.columnas[i].nombre == campo)
                        figuras << r.filas[0][i];
            EXPECT_EQ(figuras, rect ? c.rectifying : c.invoice) << tabla2.toStdString();
        }
    }
}

// The tickets stand one second to either side of the time limits, to check that both limits are
// included.
TEST_F(Listados, TimeRangeKeepsBothTimes)
{
    const QDate d1(2026, 3, 1), d2(2026, 3, 2);
    // The date is stored at midnight and the time in a field of its own, on the day 30-12-1899,
    // which is the zero date of such time-only values.
    auto ticket = [](int n, QDate d, QTime h) {
        return registro({ { "Numero", n }, { "Fecha", QDateTime(d, QTime(0, 0)) }, { "Hora", QDateTime(QDate(1899, 12, 30), h) } });
    };
    carpeta.añade_filas(QStringLiteral("Cabecera Tickets de Venta"),
        { ticket(1, d1, QTime(0, 0, 0)), ticket(2, d1, QTime(9, 59, 59)), ticket(3, d1, QTime(10, 0, 0)),
            ticket(4, d2, QTime(18, 0, 0)), ticket(5, d2, QTime(18, 0, 1)), ticket(6, d2, QTime(23, 59, 59)) });
    PeticionListado p = peticion(QStringLiteral("Cabecera Tickets de Venta"), QStringLiteral("Tickets de Venta"), { QStringLiteral("Numero") });
    p.modelo = 8801;
    p.criterios[0] = criterio(QStringLiteral("Fecha"), QStringLiteral("01-03-2026"), QStringLiteral("02-03-2026"));
    // Runs the listing again with the current state of the request, so each call reflects the
    // changes made to it just before.
    auto numeros = [&] {
        QStringList r;
        for (const QStringList& f : ejecuta_listado(bd(), p).filas)
            r << f[0];
        return r.join(u',');
    };
    EXPECT_EQ(numeros(), QStringLiteral("1,2,3,4,5,6"));
    // With the times set, tickets 3 at 10:00:00 and 4 at 18:00:00 remain, while 2 at 09:59:59 and
    // 5 at 18:00:01 fall out.
    p.criterios[0].hora_desde = QStringLiteral("10:00:00");
    p.criterios[0].hora_hasta = QStringLiteral("18:00:00");
    EXPECT_EQ(numeros(), QStringLiteral("3,4"));
    // The times are still in the request, but this model does not take them, so all six tickets
    // must come back.
    p.modelo = 8806; // no time range there
    EXPECT_EQ(numeros(), QStringLiteral("1,2,3,4,5,6"));
}

// Checks how stored values are written, including those that are missing or hold a zero date.
TEST_F(Listados, PlainFieldsAsTheirValuesWrite)
{
    carpeta.añade_filas(QStringLiteral("Cabecera Tickets de Venta"),
        { registro({ { "Numero", 1 }, { "Fecha", QDateTime(QDate(2026, 3, 9), QTime(23, 59, 59)) }, { "Camarero", 3 } }),
            registro({ { "Numero", 2 } }),
            registro({ { "Numero", -1200345 }, { "Fecha", QDateTime(QDate(1899, 12, 30), QTime(0, 0)) }, { "Camarero", 0 } }) });
    PeticionListado p = peticion(QStringLiteral("Cabecera Tickets de Venta"), QStringLiteral("Tickets de Venta"),
        { QStringLiteral("Numero"), QStringLiteral("Fecha"), QStringLiteral("Camarero") });
    // Without associated data the waiter is listed by code and not replaced by anything read from
    // another table.
    p.asociados = false;
    QStringList filas;
    for (const QStringList& f : ejecuta_listado(bd(), p).filas)
        filas << f.join(u'|');
    // The negative number comes first, as it is ordered by value, and is written without thousands
    // dots. A missing date and the zero date both give an empty text, a missing waiter gives 0,
    // and the time 23:59:59 leaves no trace in the date.
    EXPECT_EQ(filas, (QStringList { QStringLiteral("-1200345||0"), QStringLiteral("1|09-03-2026|3"), QStringLiteral("2||0") }));
}

TEST_F(Listados, CancelledRunKeepsTheRowsRead)
{
    QList<QVariantMap> filas;
    // The references are padded to four digits, so their order as text is also their numeric
    // order.
    for (int i = 0; i < 1000; ++i)
        filas << registro({ { "Referencia", QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0')) } });
    carpeta.añade_filas(QStringLiteral("Articulos"), filas);
    PeticionListado p = peticion(QStringLiteral("Articulos"), {}, { QStringLiteral("Referencia") });
    qint64 visto = 0;
    // The callback receives the rows read and the total, and stops the run by returning false. It
    // does so at row 512, and that row is not kept: the result has the 511 before it and is marked
    // as cancelled.
    const ResultadoListado r = ejecuta_listado(bd(), p, [&](qint64 leidos, qint64 total) {
        visto = total;
        return leidos < 512;
    });
    EXPECT_TRUE(r.cancelado);
    EXPECT_EQ(visto, 1000);
    EXPECT_EQ(r.filas.size(), 511);
}

// Writes a listing to its file, reads it back and compares. The file works by sections and keys,
// so the reader must be told which field names to look for.
TEST_F(Listados, CustomFileRoundTrip)
{
    const QString ruta = env.path(QStringLiteral("Listado de Articulos.ini"));
    // Plants a field from an earlier listing in the file. Saving has to replace the old choice;
    // otherwise this field would come back as chosen the next time the file is opened.
    escribe_valor_ini(ruta, QStringLiteral("Campos"), QStringLiteral("Viejo"), QStringLiteral("SI"));
    ListadoPersonalizado l;
    l.tabla = QStringLiteral("Articulos");
    l.campos = QStringList { QStringLiteral("Referencia"), QStringLiteral("Nº Total Facturas") };
    // Only slot 2 is filled. Its position has to survive the round trip, and slots 0 and 1 must
    // neither be written nor come back active.
    l.criterios[2] = criterio(QStringLiteral("Descripcion"), QStringLiteral("Café"), QStringLiteral("Té"));
    l.orden = QStringLiteral("Descripcion");
    l.sumas = true;
    guarda_listado_personalizado(ruta, l);
    EXPECT_TRUE(lee_valor_ini(ruta, QStringLiteral("Campos"), QStringLiteral("Viejo")).isEmpty());
    EXPECT_TRUE(lee_valor_ini(ruta, QStringLiteral("Seleccion"), QStringLiteral("0CampoSeleccion")).isEmpty());
    // Descripcion is among the names offered but was not chosen, so it must not appear in the
    // fields read, although it serves as criterion and order.
    const ListadoPersonalizado v = lee_listado_personalizado(ruta,
        { QStringLiteral("Referencia"), QStringLiteral("Descripcion"), QStringLiteral("Nº Total Facturas") });
    EXPECT_EQ(v.tabla, QStringLiteral("Articulos"));
    EXPECT_EQ(v.campos, l.campos);
    EXPECT_TRUE(v.criterios[2].activo);
    EXPECT_EQ(v.criterios[2].desde, QStringLiteral("Café"));
    EXPECT_FALSE(v.criterios[0].activo);
    EXPECT_EQ(v.orden, QStringLiteral("Descripcion"));
    EXPECT_TRUE(v.sumas);
    EXPECT_FALSE(v.cabecera);
    // The value is compared exactly: the lower case text does not count as a yes.
    escribe_valor_ini(ruta, QStringLiteral("Opciones"), QStringLiteral("Sumas"), QStringLiteral("si"));
    EXPECT_FALSE(lee_listado_personalizado(ruta, {}).sumas);
    // Windows-1252 on disk.
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // BA is the single Windows-1252 byte of º. The key is the field name itself, so another
    // encoding would keep accented fields from being recognised.
    EXPECT_TRUE(f.readAll().contains(QByteArray("N\xba Total Facturas=SI")));
}

// Configures three windows: a plain table, a document with a preset, and a table that does not
// exist.
TEST_F(Listados, WindowSetUpRunAndMissingTable)
{
    registra_modulo();
    // The setting has to be stored before the window is configured, because that is when the
    // heading box takes its initial state from it.
    env.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("CabeceraEmpresa"), QStringLiteral("Si"));
    carpeta.añade_filas(QStringLiteral("Articulos"),
        { registro({ { "Referencia", QStringLiteral("A") }, { "Descripcion", QStringLiteral("Agua") } }) });
    auto* w = static_cast<frmListados*>(crea_formulario(QStringLiteral("frmListados")));
    // The table must be given before configura_listado, which takes the title, the fields and the
    // criteria from it.
    w->setTabla(QStringLiteral("Articulos"));
    ASSERT_TRUE(w->configura_listado());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Listado de Articulos"));
    // The count label ends in a blank until a run adds the number of rows.
    EXPECT_EQ(w->etiCampo[5]->text(), QStringLiteral("Articulos listados: "));
    EXPECT_TRUE(w->chkCabecera->isChecked());
    EXPECT_TRUE(w->chkAsociados->isChecked());
    EXPECT_EQ(w->comOrden->currentText(), QStringLiteral("Referencia"));
    w->listaCampos->item(0)->setSelected(true);
    w->ejecuta_listado();
    EXPECT_EQ(w->lvListados->topLevelItemCount(), 1);
    EXPECT_EQ(w->etiCampo[5]->text(), QStringLiteral("Articulos listados: 1"));
    // The windows created here belong to the test and are deleted by hand.
    delete w;

    auto* m = new frmListados;
    m->setTabla(QStringLiteral("Cabecera Facturas de Venta"));
    m->setTabla2(QStringLiteral("Facturas de Venta"));
    // The model has to be set before configuring as well. Its preset then replaces the usual title
    // and fills slot 3 with its criterion.
    m->setModelo(8506);
    ASSERT_TRUE(m->configura_listado());
    EXPECT_EQ(m->windowTitle(), QStringLiteral("Facturas Pendientes de Cobro"));
    EXPECT_TRUE(m->chkSeleccion[3]->isChecked());
    EXPECT_EQ(m->comSeleccion[3]->currentText(), QStringLiteral("Pendiente Cobro"));
    // A calculated field such as Gastos can serve as a criterion but not as the order, so it is
    // missing from one box and present in the other.
    EXPECT_EQ(m->comOrden->findText(QStringLiteral("Gastos")), -1);
    EXPECT_GE(m->comSeleccion[3]->findText(QStringLiteral("Gastos")), 0);
    delete m;

    auto* x = new frmListados;
    x->setTabla(QStringLiteral("No Existe"));
    env.windows().clear();
    // An unknown table is reported with a message and a false result, without an exception, and
    // the window does not count as loaded.
    EXPECT_FALSE(x->configura_listado());
    EXPECT_FALSE(x->FormularioCargado());
    ASSERT_FALSE(env.windows().shown().isEmpty());
    EXPECT_EQ(env.windows().shown().last().kind, QStringLiteral("message"));
    delete x;
}

// A listing without rows gives no workbook and opens none: the words say
// why; with its row it is written and opened.
TEST_F(Listados, AnEmptyListingIsNotPutIntoExcel)
{
    frmListados w;
    w.setTabla(QStringLiteral("Articulos"));
    ASSERT_TRUE(w.configura_listado());
    // The name of the workbook comes from the window title, so it can only be worked out after the
    // window has been configured.
    const QString libro = ruta_excel(QDir(programFolder()).filePath(w.windowTitle() + QStringLiteral(".xls")));
    env.windows().clear();
    w.toolListados_ButtonClick(QStringLiteral("Excel"));
    EXPECT_EQ(env.windows().messages(),
        QStringList { QStringLiteral("El listado no tiene ninguna fila: no se ha creado ningún fichero.") });
    // The message alone does not prove that nothing was opened, so everything shown is searched
    // for a document too.
    for (const auto& s : env.windows().shown())
        EXPECT_NE(s.kind, QStringLiteral("document")) << s.text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(libro));

    carpeta.añade_filas(QStringLiteral("Articulos"),
        { registro({ { "Referencia", QStringLiteral("A") }, { "Descripcion", QStringLiteral("Agua") } }) });
    // At least one field has to be selected for the run to have something to list.
    w.listaCampos->item(0)->setSelected(true);
    w.ejecuta_listado();
    ASSERT_EQ(w.lvListados->topLevelItemCount(), 1);
    env.windows().clear();
    w.toolListados_ButtonClick(QStringLiteral("Excel"));
    ASSERT_FALSE(env.windows().shown().isEmpty());
    EXPECT_EQ(env.windows().shown().last().kind, QStringLiteral("document"));
    EXPECT_TRUE(QFileInfo::exists(libro));
}

// A range typed as a person types it, in the listing window: a price's
// bounds as the main currency writes them (under pesetas "1.000" is a
// thousand), a quantity's with the decimal comma; a bound that is no figure
// of its currency is refused in words as the box is left, the box goes back
// and nothing is listed for it.
TEST_F(Listados, LosLimitesTecleadosSeLeenComoSeVen)
{
    // A, B and C are worth 1000, 1500 and 2500 and D only 1.5, so reading 1.000 as a thousand or
    // as one selects different articles. The stock figures lie on the bounds used below, 1.5 and
    // 3.
    carpeta.añade_filas(QStringLiteral("Articulos"),
        { registro({ { "Referencia", QStringLiteral("A") }, { "PVP 1", 1000 }, { "Stock", 1.5 } }),
            registro({ { "Referencia", QStringLiteral("B") }, { "PVP 1", 1500 }, { "Stock", 3 } }),
            registro({ { "Referencia", QStringLiteral("C") }, { "PVP 1", 2500 }, { "Stock", 1 } }),
            registro({ { "Referencia", QStringLiteral("D") }, { "PVP 1", 1.5 }, { "Stock", 0 } }) });
    struct Caso {
        int moneda;
        const char* campo;
        const char* desde; // the keys typed in each box
        const char* hasta;
        const char* desde_visto; // the box once left
        const char* hasta_visto;
        const char* listados; // the references listed; empty after a refusal
        const char* palabras = ""; // the refusal
    };
    // The same keys mean different things under each currency. In pesetas 1.000 to 2.000 takes A
    // and B; in euros the dot is a decimal point, the boxes show 1,00 and 2,00, and only D at 1.50
    // fits. The range from 1.5 to 1000 lists D before A because the order is by price. A quantity
    // is read the same way under both currencies.
    const Caso casos[] = {
        { 1, "PVP 1", "1.000", "2.000", "1.000", "2.000", "AB" },
        { 1, "PVP 1", "1000", "1500", "1.000", "1.500", "AB" },
        { 1, "PVP 1", "1,5", "2.000", "", "2.000", "",
            "La cifra «1,5» lleva decimales, y un importe en Pesetas no los tiene. La casilla vuelve a «»." },
        { 2, "PVP 1", "1.5", "1000", "1,50", "1.000,00", "DA" },
        { 2, "PVP 1", "1.000", "2.000", "1,00", "2,00", "D" },
        { 1, "Stock", "1.5", "3", "1,5", "3", "AB" },
        { 2, "Stock", "1.5", "3", "1,5", "3", "AB" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + ' ' + c.desde + ' ' + c.hasta + (c.moneda == 1 ? " pesetas" : " euros"));
        // The currency is set before the window exists, so its boxes are configured for it from
        // the start.
        estado().MonedaPrincipal = int16_t(c.moneda);
        estado().DecimalesPesetas = 0;
        frmListados w;
        w.setTabla(QStringLiteral("Articulos"));
        ASSERT_TRUE(w.configura_listado());
        // Only the reference is selected, which makes it the first column and lets the result be
        // read as a string of letters.
        for (int i = 0; i < w.listaCampos->count(); ++i)
            w.listaCampos->item(i)->setSelected(w.listaCampos->item(i)->text() == QLatin1String("Referencia"));
        w.comOrden->setCurrentText(QStringLiteral("PVP 1"));
        w.show();
        w.activateWindow();
        // Focus changes reach the boxes only in an active window, and the bounds are read and
        // rewritten when a box loses the focus. Without this wait the test would depend on the
        // speed of the desktop.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // The check box is clicked as a person would do it, and the field is chosen afterwards;
        // the boxes for the bounds must then be visible to receive keys.
        w.chkSeleccion[0]->click();
        w.comSeleccion[0]->setCurrentText(QString::fromUtf8(c.campo));
        ASSERT_TRUE(w.txtDesde[0]->isVisible());
        env.windows().clear();
        w.txtDesde[0]->setFocus();
        QTest::keyClicks(w.txtDesde[0], QString::fromUtf8(c.desde));
        // Moving to the second box is what makes the first one read its text. The later change to
        // the field list does the same for the second box.
        w.txtHasta[0]->setFocus();
        QTest::keyClicks(w.txtHasta[0], QString::fromUtf8(c.hasta));
        w.listaCampos->setFocus();
        EXPECT_EQ(w.txtDesde[0]->text(), QString::fromUtf8(c.desde_visto));
        EXPECT_EQ(w.txtHasta[0]->text(), QString::fromUtf8(c.hasta_visto));
        // An empty text means that no refusal is expected. After a refusal there is nothing to
        // list, so the case ends here.
        if (*c.palabras) {
            EXPECT_EQ(env.windows().messages(), QStringList { QString::fromUtf8(c.palabras) });
            continue;
        }
        EXPECT_TRUE(env.windows().messages().isEmpty()) << env.windows().messages().join(u'|').toStdString();
        w.ejecuta_listado();
        QString listados;
        for (int i = 0; i < w.lvListados->topLevelItemCount(); ++i)
            listados += w.lvListados->topLevelItem(i)->text(0);
        EXPECT_EQ(listados, QString::fromUtf8(c.listados));
    }
}

// Every file the listing writes says so, in words that name it, when it
// cannot be written; nothing is opened, and the workbook or the custom
// listing saved before stays as it was.
TEST_F(Listados, AFileThatCannotBeWrittenIsSaidByNameAndTheOldOneKept)
{
    carpeta.añade_filas(QStringLiteral("Articulos"),
        { registro({ { "Referencia", QStringLiteral("A") }, { "Descripcion", QStringLiteral("Agua") } }) });
    frmListados w;
    w.setTabla(QStringLiteral("Articulos"));
    ASSERT_TRUE(w.configura_listado());
    w.listaCampos->item(0)->setSelected(true);
    w.ejecuta_listado();
    ASSERT_EQ(w.lvListados->topLevelItemCount(), 1);
    // Gives the bytes of a file, or an empty array when it cannot be opened. That is why each
    // earlier version is first checked not to be empty: otherwise two missing files would compare
    // as equal.
    const auto contenido = [](const QString& ruta) {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Expects exactly one message, holding both the beginning of the sentence and the name of the
    // file, and no opened document. The ASSERT leaves only this lambda, so the test itself goes on
    // to compare the files.
    const auto dicho = [this](const QString& inicio, const QString& nombre) {
        ASSERT_EQ(env.windows().messages().size(), 1);
        const QString m = env.windows().messages()[0];
        EXPECT_TRUE(m.contains(inicio) && m.contains(nombre)) << m.toStdString();
        EXPECT_TRUE(test::documentos_abiertos(env.windows()).isEmpty());
    };

    const QString libro = env.path(w.windowTitle() + QStringLiteral(".xlsx"));
    // The first export succeeds and gives the earlier version whose bytes must survive the failed
    // second one.
    w.toolListados_ButtonClick(QStringLiteral("Excel"));
    const QByteArray anterior = contenido(libro);
    ASSERT_FALSE(anterior.isEmpty());
    test::impide_libro_excel(libro);
    // The first export opened its workbook, and that record has to be cleared or the check for
    // opened documents would find it.
    env.windows().clear();
    w.toolListados_ButtonClick(QStringLiteral("Excel"));
    dicho(QStringLiteral("No se ha podido guardar el libro de Excel"), QFileInfo(libro).fileName());
    EXPECT_EQ(contenido(libro), anterior);

    // The folder of the chosen path does not exist, so neither the text nor the web export can
    // create its file.
    for (const QString clave : { QStringLiteral("archivo"), QStringLiteral("web") }) {
        SCOPED_TRACE(clave.toStdString());
        const QString ruta = env.path(QStringLiteral("no existe/l.txt"));
        env.windows().clear();
        env.windows().answerFile(FileDialogResult { { ruta }, 1 });
        w.toolListados_ButtonClick(clave);
        dicho(QStringLiteral("No se ha podido escribir el fichero"), QDir::toNativeSeparators(ruta));
    }

    // A name as long as a folder takes: the new file cannot be written
    // beside it under a longer working name.
    const QString ini = env.path(QString(251, u'p') + QStringLiteral(".ini"));
    // 251 letters and .ini make 255 characters, the usual limit for a file name, so the file
    // itself can exist but no longer name beside it can. It receives another listing first, whose
    // bytes must still be there after the failed save.
    escribe_valor_ini(ini, QStringLiteral("Fichero"), QStringLiteral("Tabla"), QStringLiteral("Clientes"));
    const QByteArray viejo = contenido(ini);
    ASSERT_FALSE(viejo.isEmpty());
    env.windows().clear();
    env.windows().answerFile(FileDialogResult { { ini }, 1 });
    w.toolListados_ButtonClick(QStringLiteral("guardar"));
    dicho(QStringLiteral("No se ha podido guardar el listado personalizado"), QFileInfo(ini).fileName());
    EXPECT_EQ(contenido(ini), viejo);
    // The other way to fail: here there is no folder at all, and the message must give the whole
    // path and not only the name.
    const QString falta = env.path(QStringLiteral("no existe/p.ini"));
    env.windows().clear();
    env.windows().answerFile(FileDialogResult { { falta }, 1 });
    w.toolListados_ButtonClick(QStringLiteral("guardar"));
    dicho(QStringLiteral("No se ha podido guardar el listado personalizado"), QDir::toNativeSeparators(falta));
}

// Checks two listings that depend on a calculated amount: customers above their credit limit and
// customers ranked by turnover.
TEST_F(Listados, RiskFilterAndRanking)
{
    // Customer 1 will owe exactly its limit of 100 and customer 2 one more. Customer 3 has a zero
    // limit and a debt, and customer 4 has a zero limit and no debt.
    carpeta.añade_filas(QStringLiteral("Clientes"),
        { registro({ { "Codigo", 1 }, { "Razon Social", QStringLiteral("Igual") }, { "Riesgo", 100 } }),
            registro({ { "Codigo", 2 }, { "Razon Social", QStringLiteral("Encima") }, { "Riesgo", 100 } }),
            registro({ { "Codigo", 3 }, { "Razon Social", QStringLiteral("Sin riesgo") }, { "Riesgo", 0 } }),
            registro({ { "Codigo", 4 }, { "Razon Social", QStringLiteral("Nada") }, { "Riesgo", 0 } }) });
    const QDateTime dia(QDate(2026, 3, 1), QTime(0, 0));
    carpeta.añade_filas(QStringLiteral("Cabecera Facturas de Venta"),
        { registro({ { "Numero", 1 }, { "Fecha", dia }, { "Cliente", 1 }, { "Moneda", 2 } }),
            registro({ { "Numero", 2 }, { "Fecha", dia }, { "Cliente", 2 }, { "Moneda", 2 } }),
            registro({ { "Numero", 3 }, { "Fecha", dia }, { "Cliente", 3 }, { "Moneda", 2 } }) });
    // One line of one unit without tax, so the price is the whole total of the invoice.
    auto linea = [](int n, double precio) {
        return registro({ { "Numero", n }, { "Linea", 1 }, { "Articulo", QStringLiteral("X") }, { "Cantidad", 1 },
            { "Precio", precio }, { "IVA", 0 } });
    };
    carpeta.añade_filas(QStringLiteral("Lineas Facturas de Venta"), { linea(1, 100), linea(2, 101), linea(3, 50) });

    // Riesgo is read from the record even when it is not a column.
    PeticionListado p = peticion(QStringLiteral("Clientes"), {}, { QStringLiteral("Codigo"), QStringLiteral("Saldo Actual") });
    p.modelo = 8202;
    QStringList codigos;
    for (const QStringList& f : ejecuta_listado(bd(), p).filas)
        codigos << f[0];
    // The comparison is strict: 101 against 100 and 50 against 0 are listed, while 100 against 100
    // and 0 against 0 are not.
    EXPECT_EQ(codigos.join(u','), QStringLiteral("2,3"));

    PeticionListado r = peticion(QStringLiteral("Clientes"), {},
        { QStringLiteral("Codigo"), QStringLiteral("Importe Total Facturas") });
    r.modelo = 8902;
    // The lower bound of 1 drops customer 4, which has no invoices, and so three rows remain.
    r.criterios[3] = criterio(QStringLiteral("Importe Total Facturas"), QStringLiteral("1"), QStringLiteral("999999999"));
    const ResultadoListado res = ejecuta_listado(bd(), r);
    ASSERT_EQ(res.filas.size(), 3);
    EXPECT_EQ(res.columna_ranking, 1);
    EXPECT_EQ(res.columna_orden, -1);
    EXPECT_EQ(res.filas[0][0], QStringLiteral("2"));
    // The amount is padded to nine digits before the comma, so that sorting the column as text
    // gives the order by value: 101, 100, 50. Without the padding, 50 would come out above 100.
    EXPECT_EQ(res.filas[0][1], QStringLiteral("000000101,00"));
    EXPECT_EQ(res.filas[2][0], QStringLiteral("3"));
}

// Follows one window through printing, copies, sorting, the text export and the saved listing, and
// then opens that file in a second window.
TEST_F(Listados, WindowPrintsCopiesSortsByValueAndOpensACustomFile)
{
    carpeta.añade_filas(QStringLiteral("Articulos"),
        { registro({ { "Referencia", QStringLiteral("A") }, { "PVP 1", 12.6 } }),
            registro({ { "Referencia", QStringLiteral("B") }, { "PVP 1", 2 } }),
            registro({ { "Referencia", QStringLiteral("C") }, { "PVP 1", 100 } }) });
    struct Llamada {
        QString lista;
        PeticionLista peticion;
    };
    QList<Llamada> llamadas;
    // Printing is replaced by a function that only notes the list and the request. It holds a
    // reference to llamadas, so the guard below, declared later and therefore destroyed earlier,
    // removes it while the list still exists.
    instala_impresion_listas([&](QTreeWidget& l, const PeticionLista& p) { llamadas << Llamada { l.objectName(), p }; });
    const auto quita = qScopeGuard([] { instala_impresion_listas({}); });

    frmListados w;
    w.setTabla(QStringLiteral("Articulos"));
    ASSERT_TRUE(w.configura_listado());
    for (int i = 0; i < w.listaCampos->count(); ++i)
        w.listaCampos->item(i)->setSelected(
            w.listaCampos->item(i)->text() == QLatin1String("Referencia") || w.listaCampos->item(i)->text() == QLatin1String("PVP 1"));
    w.chkSumas->setChecked(true);
    // Slot 0 is used with the field it offers at first, which is the reference, as the subtitle
    // checked further down shows.
    w.chkSeleccion[0]->setChecked(true);
    w.txtDesde[0]->setText(QStringLiteral("A"));
    w.txtHasta[0]->setText(QStringLiteral("C"));
    // A child widget counts as visible only when its window is shown, and the visibility of the
    // sums list is checked below.
    w.show();
    w.ejecuta_listado();
    ASSERT_EQ(w.lvListados->topLevelItemCount(), 3);
    ASSERT_TRUE(w.lvSumas->isVisible());

    w.bdCampo0->setText(QStringLiteral("2"));
    w.imprime_listado();
    // Two copies of two lists make four calls. Within each copy the rows go first without closing
    // the document, and the sums follow without headings and close it, so both share one document.
    ASSERT_EQ(llamadas.size(), 4);
    EXPECT_EQ(llamadas[0].lista, QStringLiteral("lvListados"));
    EXPECT_FALSE(llamadas[0].peticion.fin_documento);
    EXPECT_EQ(llamadas[0].peticion.subtitulo1, QStringLiteral("Referencia Desde:A Hasta:C"));
    EXPECT_EQ(llamadas[0].peticion.cierre1, QStringLiteral("Articulos listados: 3"));
    EXPECT_EQ(llamadas[1].lista, QStringLiteral("lvSumas"));
    EXPECT_TRUE(llamadas[1].peticion.fin_documento);
    EXPECT_FALSE(llamadas[1].peticion.con_cabecera);
    llamadas.clear();
    // An empty number of copies prints nothing, and no copy is assumed.
    w.bdCampo0->setText(QString());
    w.imprime_listado();
    EXPECT_TRUE(llamadas.isEmpty());
    w.bdCampo0->setText(QStringLiteral("1"));
    w.chkCabecera->setChecked(true);
    // Printing the selection takes a single call, without the sums, and leaves out the company's
    // data even though the heading box is checked.
    w.imprime_seleccion_listado();
    ASSERT_EQ(llamadas.size(), 1);
    EXPECT_TRUE(llamadas[0].peticion.solo_seleccionadas);
    EXPECT_FALSE(llamadas[0].peticion.con_datos_empresa);

    // The up-down steps the copies, never below one; the printer set-up,
    // even cancelled, leaves its orientation on the current printer.
    auto* arriba = w.findChild<QToolButton*>(QStringLiteral("UpDown1_arriba"));
    auto* abajo = w.findChild<QToolButton*>(QStringLiteral("UpDown1_abajo"));
    ASSERT_TRUE(arriba && abajo);
    // From 1, two steps up give 3. Four steps down would reach -1, but the count stops at 1.
    arriba->click();
    arriba->click();
    EXPECT_EQ(w.bdCampo0->text(), QStringLiteral("3"));
    for (int i = 0; i < 4; ++i)
        abajo->click();
    EXPECT_EQ(w.bdCampo0->text(), QStringLiteral("1"));
    impresora_actual().orientacion = 1;
    // The dialog is cancelled and still carries orientation 2, which must stay on the printer
    // shared by the whole program. The test puts the 1 back afterwards.
    env.windows().answerPrinterSetup(false, 2);
    emit w.findChild<QPushButton*>(QStringLiteral("btnPropiedades"))->clicked();
    EXPECT_EQ(impresora_actual().orientacion, 2);
    impresora_actual().orientacion = 1;

    // A column of amounts sorts by value, not as text (under the company's
    // regional settings, as the program runs).
    const QLocale antes;
    // The amounts in the cells have a decimal comma, so the locale must be Spanish for them to be
    // read as numbers. The guard on the next line restores the earlier one however the test ends.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    const auto vuelve = qScopeGuard([&] { QLocale::setDefault(antes); });
    int pvp = -1;
    for (int c = 0; c < w.lvListados->columnCount(); ++c)
        if (w.lvListados->headerItem()->text(c) == QLatin1String("PVP 1"))
            pvp = c;
    ASSERT_GE(pvp, 0);
    // By value the order is 2,00, 12,60 and 100,00; as text 100,00 would come first and 2,00 last.
    // A second click on the same column reverses the order.
    w.lvListados_ColumnClick(pvp);
    EXPECT_EQ(w.lvListados->topLevelItem(0)->text(pvp), QStringLiteral("2,00"));
    EXPECT_EQ(w.lvListados->topLevelItem(2)->text(pvp), QStringLiteral("100,00"));
    w.lvListados_ColumnClick(pvp);
    EXPECT_EQ(w.lvListados->topLevelItem(0)->text(pvp), QStringLiteral("100,00"));

    // The text file holds the sums after the rows.
    const QString txt = env.path(QStringLiteral("l.txt"));
    env.windows().answerFile(FileDialogResult { { txt }, 1 });
    w.exporta_listado_texto();
    QFile f(txt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray texto = f.readAll();
    // The sum is 12.60 + 2.00 + 100.00 = 114.60. It has to stand after the rows, and the line with
    // the count after it.
    EXPECT_LT(texto.indexOf("100,00"), texto.indexOf("114,60"));
    EXPECT_GT(texto.indexOf("Articulos listados: 3"), texto.indexOf("114,60"));

    // Saved, then opened: the table comes from the file alone.
    const QString ini = env.path(QStringLiteral("p.ini"));
    env.windows().answerFile(FileDialogResult { { ini }, 1 });
    w.guarda_listado_personalizado();
    frmListados v;
    // The second window gets only the path, without a table. Once the file has been applied the
    // path is cleared, while the title, the sums box, the criterion and the two chosen fields come
    // from what was saved.
    v.setFicheropersonalizado(ini);
    ASSERT_TRUE(v.configura_listado());
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Listado de Articulos"));
    EXPECT_TRUE(v.ficheropersonalizado().isEmpty());
    EXPECT_TRUE(v.chkSumas->isChecked());
    EXPECT_TRUE(v.chkSeleccion[0]->isChecked());
    EXPECT_EQ(v.txtHasta[0]->text(), QStringLiteral("C"));
    QStringList elegidos;
    for (QListWidgetItem* i : v.listaCampos->selectedItems())
        elegidos << i->text();
    EXPECT_EQ(elegidos.size(), 2);
}

} // namespace
