// The ticket screen's figures from the totals engine: tax taken out of
// tax-included line amounts, the ticket discount and tip, and the figures
// carried on as the screen shows them.
#include "documents/totalesticket.h"

#include <gtest/gtest.h>

using namespace vq;
using namespace vq::documentos;

namespace {

Currency tt_c(const char* texto)
{
    Currency r;
    EXPECT_TRUE(Currency::parse(QString::fromLatin1(texto), r)) << texto;
    return r;
}

ReglasRedondeo tt_euros()
{
    ReglasRedondeo r;
    r.decimales_euros = 2;
    r.moneda_principal = 2;
    return r;
}

struct FilaEsperada {
    double tipo;
    const char* base;
    const char* cuota;
};

struct CasoTotales {
    const char* nombre;
    std::vector<LineaTicketPantalla> lineas;
    double descuento;
    double propina;
    std::vector<const char*> importes;
    const char* bruto;
    const char* dtoslin;
    const char* dto_ticket;
    const char* neto;
    std::vector<FilaEsperada> bases;
    const char* propina_importe;
    const char* total;
};

LineaTicketPantalla tt_linea(double cantidad, const char* precio, double descuento, double iva)
{
    return { cantidad, tt_c(precio), descuento, iva };
}

} // namespace

TEST(TotalesTicket, CasosDePantalla)
{
    const std::vector<CasoTotales> casos = {
        { "descuento de ticket del 10 %", { tt_linea(1, "100", 0, 10) }, 10, 0, { "100" }, "100", "0", "10", "90",
            { { 10, "81.82", "8.18" } }, "0", "90" },
        { "propina del 10 %", { tt_linea(1, "100", 0, 10) }, 0, 10, { "100" }, "100", "0", "0", "100",
            { { 10, "90.91", "9.09" } }, "10", "110" },
        { "dos tipos en orden de aparicion",
            { tt_linea(1, "12.10", 0, 21), tt_linea(2, "1.10", 0, 10), tt_linea(1, "2.42", 0, 21) }, 0, 0,
            { "12.10", "2.20", "2.42" }, "16.72", "0", "0", "16.72", { { 21, "12", "2.52" }, { 10, "2", "0.20" } }, "0",
            "16.72" },
        { "ticket vacio", { tt_linea(0, "0", 0, 0) }, 0, 0, { "0" }, "0", "0", "0", "0", { { 0, "0", "0" } }, "0",
            "0" },
        { "descuento de linea del 50 %", { tt_linea(2, "3", 50, 0) }, 0, 0, { "3" }, "6", "3", "0", "3",
            { { 0, "3", "0" } }, "0", "3" },
        { "importe de linea redondeado antes de la base", { tt_linea(3, "0.335", 0, 10) }, 0, 0, { "1.01" }, "1.005",
            "0", "0", "1.01", { { 10, "0.92", "0.09" } }, "0", "1.01" },
    };
    for (const CasoTotales& k : casos) {
        SCOPED_TRACE(k.nombre);
        const TotalesTicketPantalla t = calcula_totales_ticket(k.lineas, k.descuento, k.propina, {}, tt_euros(), 2);
        ASSERT_EQ(t.importes.size(), k.importes.size());
        for (size_t i = 0; i < k.importes.size(); ++i)
            EXPECT_EQ(t.importes[i], tt_c(k.importes[i])) << i;
        EXPECT_EQ(t.bruto, tt_c(k.bruto));
        EXPECT_EQ(t.dtoslin, tt_c(k.dtoslin));
        EXPECT_EQ(t.dto_ticket, tt_c(k.dto_ticket));
        EXPECT_EQ(t.neto, tt_c(k.neto));
        ASSERT_EQ(t.bases.size(), k.bases.size());
        Currency bases, cuotas;
        for (size_t i = 0; i < k.bases.size(); ++i) {
            EXPECT_EQ(t.bases[i].tipo, k.bases[i].tipo) << i;
            EXPECT_EQ(t.bases[i].base, tt_c(k.bases[i].base)) << i;
            EXPECT_EQ(t.bases[i].cuota, tt_c(k.bases[i].cuota)) << i;
            bases += t.bases[i].base;
            cuotas += t.bases[i].cuota;
        }
        EXPECT_EQ(t.suma_bases, bases);
        EXPECT_EQ(t.suma_cuotas, cuotas);
        EXPECT_EQ(t.propina, tt_c(k.propina_importe));
        EXPECT_EQ(t.total, tt_c(k.total));
    }
}

// Every distinct rate has its row and reaches the total: an eleventh rate is
// not dropped from the bases.
TEST(TotalesTicket, OnceTiposLleganAlTotal)
{
    std::vector<LineaTicketPantalla> lineas;
    for (int i = 0; i < 11; ++i)
        lineas.push_back(tt_linea(1, "11", 0, i == 10 ? 10 : i * 0.5));
    const TotalesTicketPantalla t = calcula_totales_ticket(lineas, 0, 0, {}, tt_euros(), 2);
    ASSERT_EQ(t.bases.size(), 11u);
    EXPECT_EQ(t.bases[10].tipo, 10);
    EXPECT_EQ(t.bases[10].base, tt_c("10"));
    EXPECT_EQ(t.bases[10].cuota, tt_c("1"));
    // Each base plus its tax gives back the tax-included amount here.
    EXPECT_EQ(t.total, tt_c("121"));
}

// The surcharge label counts in the total, and the total keeps the
// decimals of its own kind.
TEST(TotalesTicket, RecargoYDecimalesDelTotal)
{
    const TotalesTicketPantalla t
        = calcula_totales_ticket({ tt_linea(1, "10", 0, 0) }, 0, 0, tt_c("0.55"), tt_euros(), 0);
    EXPECT_EQ(t.total, tt_c("11"));
}
