// The figures of one till on a small company: three tills, tickets paid in
// full and on account, settled and pending movements, one receipt in
// pesetas, and a second company file.
#include "cashclosing/estadisticascaja.h"
#include "core/estado.h"
#include "core/formato.h"
#include "tests/cashclosing/casos_dos_monedas.h"
#include "platform/db/database.h"
#include "tests/documents/empresa_documentos.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::caja;

namespace {

const QString kTV = QStringLiteral("Tickets de Venta");

using test::m;

PeticionEstadisticasCaja pide(const char* caja, bool con_fechas = false, const QString& desde = {},
    const QString& hasta = {}, bool otras = false)
{
    return { QString::fromUtf8(caja), con_fechas, desde, hasta, otras };
}

test::LineaPrueba l(double cantidad, double precio) { return { QStringLiteral("A"), cantidad, precio, 0, 0, 0, 0 }; }

class EstadisticasCaja : public test::EmpresaDocumentos {
protected:
    void SetUp() override
    {
        test::EmpresaDocumentos::SetUp();
        for (const auto& [codigo, nombre] : { std::pair { 1, "Barra" }, { 2, "Terraza" }, { 3, "Comedor" } })
            carpeta.añade_fila(QStringLiteral("Cajas"), m({ { "Codigo", codigo }, { "Nombre", QString::fromUtf8(nombre) } }));
        // Till 1: the change of ticket 1 is not collected, ticket 2 is on
        // account, ticket 3 falls outside March.
        documento(kTV, 100001, m({ { "Caja", 1 }, { "Cuenta", false }, { "Entrega", 20 }, { "Fecha", QDate(2024, 3, 1) } }),
            { l(1, 12.40) });
        documento(kTV, 100002, m({ { "Caja", 1 }, { "Cuenta", true }, { "Entrega", 5 }, { "Fecha", QDate(2024, 3, 31) } }),
            { l(1, 12.40) });
        documento(kTV, 100003, m({ { "Caja", 1 }, { "Cuenta", false }, { "Entrega", 10 }, { "Fecha", QDate(2024, 4, 1) } }),
            { l(2, 3) });
        documento(kTV, 200001, m({ { "Caja", 2 }, { "Cuenta", false }, { "Entrega", 50 }, { "Fecha", QDate(2024, 3, 5) } }),
            { l(1, 30) });
        // Receipts are chosen by their due date; a pending one never counts;
        // 1000 pesetas are 6,01 euros.
        pagado("Recibos de Clientes", "Numero Recibo", 1, 20, QDate(2024, 3, 31), "Pagado", 2, QDate(2024, 2, 1));
        pagado("Recibos de Clientes", "Numero Recibo", 2, 30, QDate(2024, 3, 10), "Pendiente");
        pagado("Recibos de Clientes", "Numero Recibo", 3, 1000, QDate(2024, 4, 2), "Pagado", 1);
        movimiento(QStringLiteral("Ingresos"), QStringLiteral("Numero Ingreso"), 1, 15.50,
            m({ { "Caja", 1 }, { "Fecha", QDate(2024, 3, 1) } }));
        pagado("Pagos a Proveedores", "Numero Pago", 1, 7.25, QDate(2024, 5, 1), "Pagado");
        pagado("Pagos a Camareros", "Numero Pago", 1, 3, QDate(2024, 3, 2), "Pagado");
        movimiento(QStringLiteral("Gastos"), QStringLiteral("Numero Gasto"), 1, 4.10,
            m({ { "Caja", 1 }, { "Fecha", QDate(2024, 2, 28) } }));
        pagado("Cobros de Notas de Venta", "Numero Cobro", 1, 2, QDate(2024, 3, 3), "Pagado");
        pagado("Cobros de Notas de Venta", "Numero Cobro", 2, 8, QDate(2024, 3, 3), "Pendiente");
        pagado("Pagos de Notas de Compra", "Numero Pago", 1, 1, QDate(2024, 3, 4), "Pagado");
    }
    void pagado(const char* tabla, const char* clave, int numero, double importe, const QDate& vence, const char* estado_,
        int moneda = 2, const QDate& libramiento = {}, int caja = 1)
    {
        QVariantMap resto = m({ { "Caja", caja }, { "Vencimiento", vence }, { "Estado", QString::fromUtf8(estado_) },
            { "Moneda", moneda } });
        if (libramiento.isValid())
            resto.insert(QStringLiteral("Fecha Libramiento"), libramiento);
        movimiento(QString::fromUtf8(tabla), QString::fromUtf8(clave), numero, importe, resto);
    }
    // The rows as "concept=value".
    static QStringList filas(const ResultadoEstadisticasCaja& r)
    {
        QStringList t;
        for (const auto& f : r.filas)
            t << f.concepto + u'=' + f.valor;
        return t;
    }
    static QStringList valores(const ResultadoEstadisticasCaja& r)
    {
        QStringList t;
        for (const auto& f : r.filas)
            t << f.valor;
        return t;
    }
};

} // namespace

TEST_F(EstadisticasCaja, EveryMovementOfTheTillWithItsConcepts)
{
    const auto r = calcula_estadisticas_caja(pide("1"));
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    // Tickets: 12,40 (change not collected) + 5,00 (on account) + 6,00.
    // Balance: 26,01 + 15,50 - 7,25 - 3,00 - 4,10; tickets are not in it.
    EXPECT_EQ(filas(r),
        QStringList({ "Saldo Actual=27,16", "Nº Total Tickets=3", "Importe Total Tickets=23,40", "Nº Total Recibos=2",
            "Importe Total Recibos=26,01", "Nº Total Ingresos=1", "Importe Total Ingresos=15,50",
            "Nº Total Pagos a Proveedores=1", "Importe Total Pagos a Proveedores=7,25",
            "Nº Total Pagos a Representantes=0", "Importe Total Pagos a Representantes=0,00",
            "Nº Total Pagos a Camareros=1", "Importe Total Pagos a Camareros=3,00", "Nº Total Gastos=1",
            "Importe Total Gastos=4,10" }));
}

TEST_F(EstadisticasCaja, TillsWithoutMovementsOrWithTicketsOnly)
{
    EXPECT_EQ(valores(calcula_estadisticas_caja(pide("3"))),
        QStringList({ "0,00", "0", "0,00", "0", "0,00", "0", "0,00", "0", "0,00", "0", "0,00", "0", "0,00", "0",
            "0,00" }));
    const auto r = calcula_estadisticas_caja(pide("2"));
    EXPECT_EQ(valores(r).mid(0, 5), QStringList({ "0,00", "1", "30,00", "0", "0,00" }));
}

TEST_F(EstadisticasCaja, NotesModeAddsTheNotesMovements)
{
    estado().ModoB = true;
    const auto r = calcula_estadisticas_caja(pide("1"));
    ASSERT_EQ(r.filas.size(), 19);
    EXPECT_EQ(filas(r).mid(15),
        QStringList({ "Nº Total Cobros Notas Venta=1", "Importe Total Cobros Notas Venta=2,00",
            "Nº Total Pagos Notas Compra=1", "Importe Total Pagos Notas Compra=1,00" }));
    EXPECT_EQ(r.filas[0].valor, QStringLiteral("28,16")); // + 2,00 - 1,00
    estado().ModoB = false;
    EXPECT_EQ(conceptos_estadisticas_caja(false).size(), 15);
}

// Tickets, incomes and expenses by their date, the rest by the due date;
// both bounds count.
TEST_F(EstadisticasCaja, DateRangeTable)
{
    struct Caso {
        const char* desde;
        const char* hasta;
        QStringList esperado; // tickets n, amount, receipts n, amount, incomes n, suppliers n, waiters n, expenses n
    };
    const Caso casos[] = {
        { "01-03-2024", "31-03-2024", { "2", "17,40", "1", "20,00", "1", "0", "1", "0" } },
        { "02-03-2024", "30-03-2024", { "0", "0,00", "0", "0,00", "0", "0", "1", "0" } },
        { "01-04-2024", "31-05-2024", { "1", "6,00", "1", "6,01", "0", "1", "0", "0" } },
        { "01-01-2024", "28-02-2024", { "0", "0,00", "0", "0,00", "0", "0", "0", "1" } },
    };
    for (const Caso& c : casos) {
        const auto r = calcula_estadisticas_caja(pide("1", true, QString::fromUtf8(c.desde), QString::fromUtf8(c.hasta)));
        ASSERT_TRUE(r.error.isEmpty()) << c.desde;
        const QStringList v = valores(r);
        EXPECT_EQ(QStringList({ v[1], v[2], v[3], v[4], v[5], v[7], v[11], v[13] }), c.esperado) << c.desde;
    }
}

// A range switched on with a missing or wrong date is refused before any
// figure, with the concepts left without values.
TEST_F(EstadisticasCaja, BadDatesAreRefusedBeforeAnyQuery)
{
    for (const auto& [desde, hasta] : { std::pair { "01-03-2024", "" }, { "", "31-03-2024" }, { "hoy", "31-03-2024" },
             { "01-03-2024", "32-13-2024" } }) {
        const auto r = calcula_estadisticas_caja(pide("1", true, QString::fromUtf8(desde), QString::fromUtf8(hasta)));
        EXPECT_EQ(r.error, kFaltanFechasCaja) << desde << "/" << hasta;
        EXPECT_EQ(r.filas.size(), 15);
        EXPECT_EQ(valores(r).join(QString()), QString());
        EXPECT_EQ(r.filas[0].concepto, QStringLiteral("Saldo Actual"));
    }
    // Unticked, the boxes are not read.
    EXPECT_TRUE(calcula_estadisticas_caja(pide("1", false, QStringLiteral("hoy"))).error.isEmpty());
}

// With the other companies included every company file is read and added
// up; a ticket's collected amount comes from its own file, even when the
// open company has a ticket of the same number.
TEST_F(EstadisticasCaja, OtherCompanyFilesAddUp)
{
    carpeta.añade_empresa(QStringLiteral("02.MDB"));
    documento(kTV, 100001, m({ { "Caja", 1 }, { "Cuenta", false }, { "Entrega", 100 }, { "Fecha", QDate(2024, 3, 1) } }),
        { l(1, 50) }, QStringLiteral("02.MDB"));
    documento(kTV, 100009, m({ { "Caja", 1 }, { "Cuenta", true }, { "Entrega", 2.5 }, { "Fecha", QDate(2024, 3, 1) } }),
        { l(1, 50) }, QStringLiteral("02.MDB"));
    carpeta.añade_fila(QStringLiteral("Ingresos"),
        m({ { "Numero Ingreso", 1 }, { "Importe", 5 }, { "Moneda", 2 }, { "Caja", 1 }, { "Fecha", QDate(2024, 3, 1) } }),
        QStringLiteral("02.MDB"));

    const auto solo = calcula_estadisticas_caja(pide("1"));
    const auto todas = calcula_estadisticas_caja(pide("1", false, {}, {}, true));
    ASSERT_TRUE(todas.error.isEmpty()) << todas.error.toStdString();
    EXPECT_EQ(valores(solo).mid(0, 7), QStringList({ "27,16", "3", "23,40", "2", "26,01", "1", "15,50" }));
    EXPECT_EQ(valores(todas).mid(0, 7), QStringList({ "32,16", "5", "75,90", "2", "26,01", "2", "20,50" }));
    // A second run starts again from the first file.
    EXPECT_EQ(valores(calcula_estadisticas_caja(pide("1", false, {}, {}, true))), valores(todas));
}

// A company file without one of the tables: the run says what failed and
// shows no figure at all.
TEST_F(EstadisticasCaja, AFailingFileLeavesNoHalfFilledFigures)
{
    carpeta.añade_empresa(QStringLiteral("02.MDB"));
    {
        auto otra = db::Database::open(carpeta.ruta(QStringLiteral("02.MDB")));
        otra->execute(QStringLiteral("DROP TABLE [Gastos]"));
    }
    const auto r = calcula_estadisticas_caja(pide("1", false, {}, {}, true));
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("No se han podido calcular las estadísticas de la caja: ")))
        << r.error.toStdString();
    EXPECT_NE(r.error, kFaltanFechasCaja);
    EXPECT_EQ(r.filas.size(), 15);
    EXPECT_EQ(valores(r).join(QString()), QString());
}

// Exact sums: ten amounts of 0,10 make 1,00; with dual amounts the other
// currency follows in brackets.
TEST_F(EstadisticasCaja, SumsAreExactAndShownInBothCurrencies)
{
    QList<QVariantMap> gastos;
    for (int i = 0; i < 10; ++i)
        gastos << m({ { "Numero Gasto", 10 + i }, { "Importe", 0.1 }, { "Moneda", 2 }, { "Caja", 3 }, { "Fecha", QDate(2024, 1, 1) } });
    carpeta.añade_filas(QStringLiteral("Gastos"), gastos);
    const auto r = calcula_estadisticas_caja(pide("3"));
    EXPECT_EQ(r.filas[14].valor, QStringLiteral("1,00"));
    EXPECT_EQ(r.filas[0].valor, QStringLiteral("-1,00"));
    estado().MonedaDual = true;
    const auto dual = calcula_estadisticas_caja(pide("3"));
    EXPECT_EQ(dual.filas[14].valor, QStringLiteral("1,00 (166 Pesetas)"));
}

// A ticket kept in the other currency is collected in the main one: 10 euros
// handed on a 5,50 ticket are its 915 pesetas, 5 on account are 832.
TEST_F(EstadisticasCaja, TicketsOfTheOtherCurrencyCountInTheMainOne)
{
    int numero = 900001;
    for (const test::CasoDosMonedas& k : test::casos_dos_monedas()) {
        SCOPED_TRACE(k.nombre);
        test::pon_moneda_principal(k);
        QVariantMap cabecera = k.cabecera;
        cabecera.insert(QStringLiteral("Moneda"), k.moneda);
        cabecera.insert(QStringLiteral("Caja"), 9);
        if (!cabecera.contains(QStringLiteral("Entrega")))
            cabecera.insert(QStringLiteral("Entrega"), k.precio);
        documento(kTV, ++numero, cabecera, { l(1, k.precio) });
        const auto t = tickets_cobrados(base_empresa_abierta(), QStringLiteral("M.[Numero]=?"), { numero }, false);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(formatea_valor(QVariant::fromValue(t[0].importe), k.principal), QString::fromUtf8(k.cobrado));
    }
    // The till's figures take the same amounts.
    test::pon_moneda_principal(test::casos_dos_monedas().front());
    EXPECT_EQ(calcula_estadisticas_caja(pide("9")).filas[2].valor, QStringLiteral("8.241"));
}

// A tip is collected with its ticket: 10,00 + 1,00 tip, 20 handed, collected
// 11,00; one on account collects what was handed; a ticket without a tip
// stays at its total.
TEST_F(EstadisticasCaja, ATicketCollectsItsTip)
{
    struct Caso {
        double entrega, propina;
        bool cuenta;
        const char* cobrado;
    } casos[] = { { 20, 1, false, "11,00" }, { 11, 1, false, "11,00" }, { 10.5, 1, false, "10,50" },
        { 5, 1, true, "5,00" }, { 20, 0, false, "10,00" } };
    int numero = 910000;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.cobrado);
        documento(kTV, ++numero,
            { { QStringLiteral("Caja"), 9 }, { QStringLiteral("Entrega"), k.entrega },
                { QStringLiteral("Importe Propina"), k.propina }, { QStringLiteral("Cuenta"), k.cuenta } },
            { l(1, 10) });
        const auto t = tickets_cobrados(base_empresa_abierta(), QStringLiteral("M.[Numero]=?"), { numero }, true);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(formatea_valor(QVariant::fromValue(t[0].importe), 2), QString::fromUtf8(k.cobrado));
    }
}
