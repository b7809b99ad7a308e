// The instalments of a document: amounts that add up to the total, due dates
// on the party's payment days, and the payment methods they come from.
#include "documents/plazos.h"
#include "platform/error.h"
#include "tests/documents/empresa_documentos.h"

#include <gtest/gtest.h>

using namespace vq;
using namespace vq::documentos;

namespace {

// Splits document totals into instalments, first as plain arithmetic and then from rows stored in
// a company. The table tests hand shares, days and payment days straight to reparte_plazos. The
// fixture tests store payment-method and party rows, which calcula_plazos, lee_tramos_forma_pago
// and lee_dias_pago look up by code. Amounts are parsed from text and compared as text, so no
// expected figure passes through a double; a text that does not parse fails the test but lets it
// go on.
Currency dinero_plazo(const char* texto)
{
    Currency c;
    EXPECT_TRUE(Currency::parse(QString::fromLatin1(texto), c)) << texto;
    return c;
}

QStringList importes_plazos(const std::vector<Plazo>& plazos)
{
    // Currency::toString writes no trailing zeros, so the expected lists hold "250.4" and "50",
    // not "250.40" and "50.00".
    QStringList r;
    for (const Plazo& p : plazos)
        r << p.importe.toString();
    return r;
}

TEST(Plazos, ImportesSumanElTotal)
{
    const struct {
        const char* caso;
        std::vector<double> porcentajes;
        const char* total;
        int decimales;
        // Each instalment but the last is its share of the total, rounded half away from zero; the
        // last takes what is left, whatever its own share says. Twelve shares of 8.33 of 1000 give
        // eleven of 83.3, which make 916.3, and 83.7 for the last. Shares of 60, 60 and 10 of 100
        // leave -20.
        QStringList esperados;
    } casos[] = {
        { "tres tercios", { 33.33, 33.33, 33.33 }, "100", 2, { "33.33", "33.33", "33.34" } },
        { "un plazo", { 100 }, "250.4", 2, { "250.4" } },
        { "faltan porcentajes", { 50, 40 }, "100", 2, { "50", "50" } },
        { "sobran porcentajes", { 60, 60, 10 }, "100", 2, { "60", "60", "-20" } },
        { "redondeo del ultimo", { 33.3333, 33.3333, 33.3333 }, "10", 2, { "3.33", "3.33", "3.34" } },
        { "medio centimo hacia arriba", { 50, 50 }, "0.05", 2, { "0.03", "0.02" } },
        { "negativo simetrico", { 50, 50 }, "-0.05", 2, { "-0.03", "-0.02" } },
        { "sin decimales", { 33.33, 33.33, 33.34 }, "1000", 0, { "333", "333", "334" } },
        { "total con mas decimales", { 100 }, "100.005", 2, { "100.01" } },
        { "porcentaje en simple precision", { double(33.33f), double(66.67f) }, "99.99", 2, { "33.33", "66.66" } },
        { "doce plazos", std::vector<double>(12, 8.33), "1000", 2,
            { "83.3", "83.3", "83.3", "83.3", "83.3", "83.3", "83.3", "83.3", "83.3", "83.3", "83.3", "83.7" } },
        { "ninguno", {}, "100", 2, {} },
    };
    for (const auto& c : casos) {
        std::vector<TramoPago> tramos;
        for (double p : c.porcentajes)
            tramos.push_back({ 0, p });
        const auto plazos = reparte_plazos(tramos, QDate(2024, 3, 1), {}, dinero_plazo(c.total), c.decimales);
        EXPECT_EQ(importes_plazos(plazos), c.esperados) << c.caso;
        Currency suma;
        for (const Plazo& p : plazos)
            suma += p.importe;
        // With no shares there are no instalments, and a sum of zero could not match the total of
        // 100.
        if (!plazos.empty()) {
            // The sum is held against the rounded total, since 100.005 is paid as 100.01.
            EXPECT_EQ(suma, dinero_plazo(c.total).roundHalfUp(c.decimales)) << c.caso;
        }
    }
}

TEST(Plazos, VencimientosEnLosDiasDePago)
{
    const struct {
        const char* caso;
        QDate fecha;
        int dias;
        DiasPago pago;
        // The due date is the document date plus the days, moved forward to the first payment day
        // on or after it; a payment day of 0 means none. 1 December plus 25 days is the 26th, past
        // day 5, so it falls on 5 January. An invalid date counts as 30 December 1899, so 30 days
        // later is 29 January 1900.
        QDate esperada;
    } casos[] = {
        { "sin dias de pago", QDate(2024, 3, 12), 0, { 0, 0 }, QDate(2024, 3, 12) },
        { "dias tras la fecha", QDate(2024, 3, 1), 30, { 0, 0 }, QDate(2024, 3, 31) },
        { "al segundo dia del mes", QDate(2024, 3, 12), 0, { 5, 20 }, QDate(2024, 3, 20) },
        { "al primero del mes siguiente", QDate(2024, 3, 25), 0, { 5, 20 }, QDate(2024, 4, 5) },
        { "el mismo dia", QDate(2024, 3, 5), 0, { 5, 20 }, QDate(2024, 3, 5) },
        { "solo el segundo dia, pasado", QDate(2024, 3, 20), 0, { 0, 15 }, QDate(2024, 4, 15) },
        { "diciembre a enero", QDate(2024, 12, 1), 25, { 5, 0 }, QDate(2025, 1, 5) },
        { "dia que el mes no tiene", QDate(2024, 1, 31), 10, { 31, 0 }, QDate(2024, 2, 28) },
        { "fecha vacia", QDate(), 30, { 0, 0 }, QDate(1900, 1, 29) },
    };
    for (const auto& c : casos) {
        const auto plazos = reparte_plazos({ { c.dias, 100 } }, c.fecha, c.pago, dinero_plazo("10"), 2);
        // The loop must stop here on a wrong size, because the next line reads the first element.
        ASSERT_EQ(plazos.size(), 1u) << c.caso;
        EXPECT_EQ(plazos[0].vencimiento, c.esperada) << c.caso;
    }
}

class PlazosEmpresa : public test::EmpresaDocumentos {
protected:
    // A negative numero_pagos stores the number of tramos given; an explicit one lets the stored
    // count disagree with the columns filled in. Those columns are numbered from 1.
    void forma_pago(int codigo, const std::vector<TramoPago>& tramos, int numero_pagos = -1)
    {
        QVariantMap fila { { QStringLiteral("Codigo"), codigo }, { QStringLiteral("Nombre"), QStringLiteral("FP") },
            { QStringLiteral("Numero Pagos"), numero_pagos < 0 ? int(tramos.size()) : numero_pagos } };
        for (size_t i = 0; i < tramos.size(); ++i) {
            fila.insert(QStringLiteral("Dias Pago %1").arg(i + 1), tramos[i].dias);
            fila.insert(QStringLiteral("Porcentaje Pago %1").arg(i + 1), tramos[i].porcentaje);
        }
        carpeta.añade_fila(QStringLiteral("Formas de Pago"), fila);
    }
};

TEST_F(PlazosEmpresa, FormaDePagoDelFichero)
{
    forma_pago(101, { { 0, 33.33 }, { 30, 33.33 }, { 60, 33.33 } });
    forma_pago(102, {}, 0);
    forma_pago(103, { { 30, 100 } }, 13); // more instalments than the table has columns for

    const auto plazos = calcula_plazos(101, QDate(2024, 3, 1), {}, dinero_plazo("100"), 2);
    ASSERT_EQ(plazos.size(), 3u);
    EXPECT_EQ(importes_plazos(plazos), (QStringList { "33.33", "33.33", "33.34" }));
    EXPECT_EQ(plazos[1].vencimiento, QDate(2024, 3, 31));
    // Days count from the document date, not from the instalment before: 1 March plus 60 is 30
    // April.
    EXPECT_EQ(plazos[2].vencimiento, QDate(2024, 4, 30));

    // A code with no row reads as nullopt, while 102, a row with zero payments, reads as an empty
    // list. calcula_plazos gives no instalments for both.
    EXPECT_FALSE(lee_tramos_forma_pago(109).has_value());
    EXPECT_TRUE(calcula_plazos(109, QDate(2024, 3, 1), {}, dinero_plazo("100"), 2).empty());
    ASSERT_TRUE(lee_tramos_forma_pago(102).has_value());
    EXPECT_TRUE(calcula_plazos(102, QDate(2024, 3, 1), {}, dinero_plazo("100"), 2).empty());
    EXPECT_THROW(lee_tramos_forma_pago(103), VqError);
}

TEST_F(PlazosEmpresa, DiasDePagoDeLaParte)
{
    carpeta.añade_fila(QStringLiteral("Clientes"),
        test::m({ { "Codigo", 7 }, { "Razon Social", "Bar Pepe" }, { "Dia Pago 1", 5 }, { "Dia Pago 2", 20 } }));
    // The same code 7 in both tables shows that the table name picks the row. The second payment
    // day is left out here and must read as 0.
    carpeta.añade_fila(QStringLiteral("Proveedores"),
        test::m({ { "Codigo", 7 }, { "Razon Social", "Bebidas" }, { "Dia Pago 1", 10 } }));
    const auto cliente = lee_dias_pago(QStringLiteral("Clientes"), 7);
    ASSERT_TRUE(cliente.has_value());
    EXPECT_EQ(cliente->dia1, 5);
    EXPECT_EQ(cliente->dia2, 20);
    const auto proveedor = lee_dias_pago(QStringLiteral("Proveedores"), 7);
    ASSERT_TRUE(proveedor.has_value());
    EXPECT_EQ(proveedor->dia1, 10);
    EXPECT_EQ(proveedor->dia2, 0);
    EXPECT_FALSE(lee_dias_pago(QStringLiteral("Clientes"), 8).has_value());
    EXPECT_THROW(lee_dias_pago(QStringLiteral("Clientes] WHERE 1=1 OR [Codigo"), 7), VqError);
}

} // namespace
